// Composition, mole-number and density derivatives of a and Z: each routine
// against a central difference of the one below it (association and polar terms
// on and off), symmetry, main against preparation plus assembly, the pure fluid
// against two identical copies, the identities of functions of degree zero in the
// mole numbers, dZ/dP, and a failed allocation of the large blocks.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/harness.hpp"

namespace {

using namespace chainpolar_test;
using namespace calc_a_module;

using XFn = void (*)(int, const double*, double, double, double*);

// A routine with an array result as a harness function of the state.
std::function<V(Base&)> arr(XFn f, int power) {
  return [f, power](Base& b) {
    int size = 1;
    for (int i = 0; i < power; ++i) size *= b.n;
    V r(size);
    f(b.n, b.x.data(), b.T, b.rho, r.data());
    return r;
  };
}
V z_scalar(Base& b) {
  double z = 0;
  calc_z(b.n, b.x.data(), 0, b.T, b.rho, z);
  return {z};
}
V dadt_scalar(Base& b) {
  double v = 0;
  calc_da_dt(b.n, b.x.data(), b.T, b.rho, v);
  return {v};
}

const Fix kMixtures[] = {Fix::NonPolar, Fix::Simp, Fix::Assoc, Fix::Dipolar, Fix::Quadrupolar, Fix::Both, Fix::Codes};
const State kStates[] = {{350, 0.005, {0.2, 0.3, 0.5}}, {250, 0.0012, {0.6, 0.1, 0.3}}};

struct DiffCase {
  const char* name;
  Var var;
  std::function<V(Base&)> lower, higher;
};

TEST(Composition, DerivativesMatchDifferencesOfTheRoutineBelow) {
  const DiffCase cases[] = {
      {"d2a/dxdx from da/dx", Var::X, arr(calc_da_dx, 1), arr(calc_d2a_dxdx, 2)},
      {"d3a/dxdxdx from d2a/dxdx", Var::X, arr(calc_d2a_dxdx, 2), arr(calc_d3a_dxdxdx, 3)},
      {"d2a/dTdx from da/dx in T", Var::T, arr(calc_da_dx, 1), arr(calc_d2a_dtdx, 1)},
      {"d2a/dTdx from da/dT in x", Var::X, dadt_scalar, arr(calc_d2a_dtdx, 1)},
      {"dZ/dx from Z", Var::X, z_scalar, arr(calc_dz_dx, 1)},
      {"d2Z/dxdx from dZ/dx", Var::X, arr(calc_dz_dx, 1), arr(calc_d2z_dxdx, 2)},
      {"d2a/drhodx from da/drho in x", Var::X,
       [](Base& b) {
         double v = 0;
         calc_da_drho(b.n, b.x.data(), b.T, b.rho, v);
         return V{v};
       },
       arr(calc_d2a_drhodx, 1)},
  };
  for (const DiffCase& c : cases)
    for (const State& st : kStates)
      for (Fix f : kMixtures) {
        Row r{c.name, f, c.var, c.lower, c.higher};
        r.state = st;
        // The site fractions converge to an absolute tolerance.
        if (f == Fix::Assoc) r.tol = 2e-6;
        SCOPED_TRACE(static_cast<int>(f));
        check_row(r);
      }
}

TEST(Composition, AbsentPolarTypeTakesThePadeLimit) {
  // x = (1, 0, 0) of the dipolar + quadrupolar fixture: the quadrupole types have
  // A2 = A3 = 0 but nonzero derivatives in x_2 and x_3.
  const DiffCase cases[] = {
      {"d2a/dxdx", Var::X, arr(calc_da_dx, 1), arr(calc_d2a_dxdx, 2)},
      {"d3a/dxdxdx", Var::X, arr(calc_d2a_dxdx, 2), arr(calc_d3a_dxdxdx, 3)},
      {"d2a/dTdx", Var::T, arr(calc_da_dx, 1), arr(calc_d2a_dtdx, 1)},
      {"dZ/dx", Var::X, z_scalar, arr(calc_dz_dx, 1)},
      {"d2Z/dxdx", Var::X, arr(calc_dz_dx, 1), arr(calc_d2z_dxdx, 2)},
  };
  for (const DiffCase& c : cases) {
    Row r{c.name, Fix::Both, c.var, c.lower, c.higher};
    r.state = {320, 0.006, {1.0, 0.0, 0.0}};
    r.step = 1e-4;
    r.tol = 1e-6;
    // The dipole-quadrupole term A2^2/(A2 - A3) = A2 + A3 + A3^2/(A2 - A3) is not
    // three times differentiable where its A2 (linear in the absent fractions)
    // vanishes: the limit drops the last part, which is of third order there.
    if (c.name == std::string("d3a/dxdxdx")) r.tol = 1e-5;
    check_row(r);
    // Finite everywhere.
    load(Fix::Both);
    Base b(r.state);
    for (double v : c.higher(b)) EXPECT_TRUE(std::isfinite(v)) << c.name;
  }
}

TEST(Composition, MatricesAndTensorsAreSymmetric) {
  for (Fix f : kMixtures) {
    SCOPED_TRACE(static_cast<int>(f));
    const int n = load(f);
    const V x = {0.2, 0.3, 0.5};
    V a2(n * n), z2(n * n), a3(n * n * n), an2(n * n), an3(n * n * n), zn2(n * n);
    calc_d2a_dxdx(n, x.data(), 330, 0.006, a2.data());
    calc_d2z_dxdx(n, x.data(), 330, 0.006, z2.data());
    calc_d3a_dxdxdx(n, x.data(), 330, 0.006, a3.data());
    calc_d2a_dndn(n, x.data(), 330, 0.006, an2.data());
    calc_d3a_dndndn(n, x.data(), 330, 0.006, an3.data());
    calc_d2z_dndn(n, x.data(), 330, 0.006, zn2.data());
    auto near = [](double a, double b) { return std::abs(a - b) <= 1e-11 * (std::abs(a) + std::abs(b)) + 1e-14; };
    for (int k = 0; k < n; ++k)
      for (int l = 0; l < n; ++l) {
        for (const V* m : {&a2, &z2, &an2, &zn2}) EXPECT_TRUE(near((*m)[k + n * l], (*m)[l + n * k])) << k << l;
        for (int q = 0; q < n; ++q)
          for (const V* m : {&a3, &an3}) {
            const double v = (*m)[k + n * (l + n * q)];
            EXPECT_TRUE(near(v, (*m)[l + n * (k + n * q)]));
            EXPECT_TRUE(near(v, (*m)[q + n * (l + n * k)]));
            EXPECT_TRUE(near(v, (*m)[k + n * (q + n * l)]));
          }
      }
  }
}

TEST(Composition, MainEqualsPreparationAndAssembly) {
  // The blocks go to the assembly by name (struct members), so the two orders in
  // which the mixing-sum and integral blocks of d2Z/dxdx are listed cannot be
  // exchanged: the assembly of the preparation's blocks gives the main routine's values.
  for (Fix f : {Fix::NonPolar, Fix::Simp, Fix::Assoc, Fix::Both, Fix::Codes, Fix::Pure, Fix::PureAssoc}) {
    SCOPED_TRACE(static_cast<int>(f));
    const int n = load(f);
    const V x = n == 1 ? V{1.0} : V{0.2, 0.3, 0.5};
    const double T = 330, rho = 0.006;
    int flag = 0;
    V m(n * n * n), p(n * n * n);
    calc_d2a_dxdx(n, x.data(), T, rho, m.data());
    D2aDxDxBlocks b2;
    calc_d2a_dxdx_prep(n, x.data(), T, rho, b2, flag);
    calc_d2a_dxdx_base(n, x.data(), rho, b2, p.data());
    for (int e = 0; e < n * n; ++e) EXPECT_EQ(m[e], p[e]) << "d2a/dxdx " << e;
    calc_d3a_dxdxdx(n, x.data(), T, rho, m.data());
    D3aDxDxDxBlocks b3;
    calc_d3a_dxdxdx_prep(n, x.data(), T, rho, b3, flag);
    calc_d3a_dxdxdx_base(n, x.data(), rho, b3, p.data());
    for (int e = 0; e < n * n * n; ++e) EXPECT_EQ(m[e], p[e]) << "d3a/dxdxdx " << e;
    calc_d2a_dtdx(n, x.data(), T, rho, m.data());
    auto bt = std::make_unique<D2aDtDxBlocks>();
    calc_d2a_dtdx_prep(n, x.data(), T, rho, *bt, flag);
    calc_d2a_dtdx_base(n, x.data(), rho, *bt, p.data());
    for (int e = 0; e < n; ++e) EXPECT_EQ(m[e], p[e]) << "d2a/dTdx " << e;
    calc_dz_dx(n, x.data(), T, rho, m.data());
    auto bz = std::make_unique<DzDxBlocks>();
    calc_dz_dx_prep(n, x.data(), T, rho, *bz, flag);
    calc_dz_dx_base(n, x.data(), rho, *bz, p.data());
    for (int e = 0; e < n; ++e) EXPECT_EQ(m[e], p[e]) << "dZ/dx " << e;
    calc_d2z_dxdx(n, x.data(), T, rho, m.data());
    D2zDxDxBlocks bz2;
    calc_d2z_dxdx_prep(n, x.data(), T, rho, bz2, flag);
    calc_d2z_dxdx_base(n, x.data(), rho, bz2, p.data());
    for (int e = 0; e < n * n; ++e) EXPECT_EQ(m[e], p[e]) << "d2Z/dxdx " << e;
  }
}

// Two identical copies of the pure fixture's component.
void load_two_copies(Fix f) {
  load(f);
  store.n = 2;
  component(1, store.mseg[0], store.sigma[0], store.epsil[0]);
  store.dipole[1] = store.dipole[0];
  if (store.nhb_typ[0] != 0) two_b(1, store.eps_hb(0, 0, 0, 1), store.kap_hb(0, 0));
  setup();
}

TEST(Composition, PureFluidEqualsTwoIdenticalCopies) {
  struct Case {
    const char* name;
    XFn f;
    int power;
    bool any_split;  // else only at x = (1, 0)
  };
  const Case cases[] = {{"d2a/dxdx", calc_d2a_dxdx, 2, true},  {"d3a/dxdxdx", calc_d3a_dxdxdx, 3, false},
                        {"d2a/dTdx", calc_d2a_dtdx, 1, true},  {"dZ/dx", calc_dz_dx, 1, true},
                        {"d2Z/dxdx", calc_d2z_dxdx, 2, true}};
  const double T = 320, rho = 0.006;
  for (Fix f : {Fix::Pure, Fix::PureAssoc})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(static_cast<int>(f));
      load(f);
      double one = 0;
      c.f(1, V{1.0}.data(), T, rho, &one);
      EXPECT_NE(one, 0);
      load_two_copies(f);
      const int size = c.power == 1 ? 2 : c.power == 2 ? 4 : 8;
      for (double x1 : {1.0, 0.5, 0.2, 0.9}) {
        if (!c.any_split && x1 != 1.0) continue;
        V two(size);
        c.f(2, V{x1, 1 - x1}.data(), T, rho, two.data());
        if (c.any_split)
          for (double v : two) EXPECT_NEAR(v, one, 1e-9 * std::abs(one)) << x1;
        else
          EXPECT_NEAR(two[0], one, 1e-9 * std::abs(one));
      }
    }
}

TEST(Composition, MoleNumberDerivativesAreOfDegreeZero) {
  // sum_p x_p dadn(p) = 0, sum_p x_p d2adn2(p,q) = -dadn(q),
  // sum_p x_p d3adn3(p,q,t) = -2 d2adn2(q,t); sum_p x_p d2zdndn(p,q) =
  // -(dzdx(q) - sum_l x_l dzdx(l)); sum_k x_k dzdn(k) = rho dZ/drho.
  for (Fix f : kMixtures) {
    SCOPED_TRACE(static_cast<int>(f));
    const int n = load(f);
    const V x = {0.2, 0.3, 0.5};
    const double T = 330, rho = 0.006;
    V d1(n), d2(n * n), d3(n * n * n), zn(n), zn2(n * n), zx(n);
    calc_da_dn(n, x.data(), T, rho, d1.data());
    calc_d2a_dndn(n, x.data(), T, rho, d2.data());
    calc_d3a_dndndn(n, x.data(), T, rho, d3.data());
    calc_dz_dn(n, x.data(), T, rho, zn.data());
    calc_d2z_dndn(n, x.data(), T, rho, zn2.data());
    calc_dz_dx(n, x.data(), T, rho, zx.data());
    double scale1 = 0, scale2 = 0, s0 = 0, sz = 0, xz = 0;
    for (int p = 0; p < n; ++p) {
      s0 += x[p] * d1[p];
      sz += x[p] * zn[p];
      xz += x[p] * zx[p];
      scale1 = std::max(scale1, std::abs(d1[p]));
    }
    for (double v : d2) scale2 = std::max(scale2, std::abs(v));
    EXPECT_NEAR(s0, 0, 1e-13 * scale1);
    for (int q = 0; q < n; ++q) {
      double s1 = 0, sz2 = 0;
      for (int p = 0; p < n; ++p) {
        s1 += x[p] * d2[p + n * q];
        sz2 += x[p] * zn2[p + n * q];
      }
      EXPECT_NEAR(s1, -d1[q], 1e-12 * scale2);
      EXPECT_NEAR(sz2, -(zx[q] - xz), 1e-11 * (std::abs(zx[q]) + std::abs(xz)));
      for (int t = 0; t < n; ++t) {
        double s2 = 0;
        for (int p = 0; p < n; ++p) s2 += x[p] * d3[p + n * (q + n * t)];
        EXPECT_NEAR(s2, -2 * d2[q + n * t], 1e-11 * scale2);
      }
      // dzdn(k) = rho dZ/drho + dzdx(k) - sum_l x_l dzdx(l), to the difference's accuracy.
      double dzdrho = 0;
      calc_dz_drho(n, x.data(), 0, T, rho, dzdrho);
      EXPECT_NEAR(zn[q], rho * dzdrho + zx[q] - xz, 1e-7 * (std::abs(rho * dzdrho) + std::abs(zx[q])));
    }
    double dzdrho = 0;
    calc_dz_drho(n, x.data(), 0, T, rho, dzdrho);
    EXPECT_NEAR(sz, rho * dzdrho, 1e-7 * std::abs(rho * dzdrho));
  }
}

TEST(Composition, MoleNumberDerivativesOfOneComponent) {
  const double T = 320, rho = 0.006;
  for (Fix f : {Fix::Pure, Fix::PureAssoc}) {
    load(f);
    const V x = {1.0};
    double d1 = 1, d2 = 1, d3 = 1, zn2 = 1, zn = 0;
    calc_da_dn(1, x.data(), T, rho, &d1);
    calc_d2a_dndn(1, x.data(), T, rho, &d2);
    calc_d3a_dndndn(1, x.data(), T, rho, &d3);
    calc_d2z_dndn(1, x.data(), T, rho, &zn2);
    calc_dz_dn(1, x.data(), T, rho, &zn);
    EXPECT_EQ(d1, 0);
    EXPECT_EQ(d2, 0);
    EXPECT_EQ(d3, 0);
    EXPECT_EQ(zn2, 0);
    double zp = 0, zm = 0;
    calc_z(1, x.data(), 0, T, 1.000001 * rho, zp);
    calc_z(1, x.data(), 0, T, 0.999999 * rho, zm);
    EXPECT_DOUBLE_EQ(zn, (zp - zm) / 2e-6);
  }
}

TEST(Composition, UnnormalisedFractionsEnterUnchanged) {
  // P(p,r) = del(p,r) - x_r with the x passed: x scaled by 1.1 gives the
  // projection of the composition derivatives at that x, and the degree-zero
  // sum no longer vanishes.
  const int n = load(Fix::NonPolar);
  const V x = {0.22, 0.33, 0.55};
  double ar[3], dadn[3];
  calc_da_dx(n, x.data(), 330, 0.006, ar);
  calc_da_dn(n, x.data(), 330, 0.006, dadn);
  const double sx = x[0] * ar[0] + x[1] * ar[1] + x[2] * ar[2];
  for (int p = 0; p < n; ++p) EXPECT_NEAR(dadn[p], ar[p] - sx, 1e-14 * std::abs(sx));
  EXPECT_GT(std::abs(x[0] * dadn[0] + x[1] * dadn[1] + x[2] * dadn[2]), 1e-6);
}

TEST(Composition, DensityDerivativesOfA) {
  using SFn = void (*)(int, const double*, double, double, double&);
  const SFn chain[] = {calc_a, calc_da_drho, calc_d2a_drho2, calc_d3a_drho3, calc_d4a_drho4};
  const Fix fixes[] = {Fix::NonPolar, Fix::Assoc, Fix::Both, Fix::Pure, Fix::PureAssoc};
  for (int k = 1; k < 5; ++k)
    for (const State& st : kStates)
      for (Fix f : fixes) {
        const SFn lo = chain[k - 1], hi = chain[k];
        Row r{"d^k a/drho^k", f, Var::Rho,
              [lo](Base& b) {
                double v = 0;
                lo(b.n, b.x.data(), b.T, b.rho, v);
                return V{v};
              },
              [hi](Base& b) {
                double v = 0;
                hi(b.n, b.x.data(), b.T, b.rho, v);
                return V{v};
              }};
        r.state = st;
        r.tol = f == Fix::Assoc || f == Fix::PureAssoc ? 2e-6 : 1e-7;
        SCOPED_TRACE(k);
        SCOPED_TRACE(static_cast<int>(f));
        check_row(r);
      }
  // d2a/drho dx_k = dZ/dx_k / rho, and the low-density limit da/drho -> B stays finite.
  const int n = load(Fix::Assoc);
  const V x = {0.2, 0.3, 0.5};
  double dzdx[3], d2[3];
  calc_dz_dx(n, x.data(), 330, 0.006, dzdx);
  calc_d2a_drhodx(n, x.data(), 330, 0.006, d2);
  for (int k = 0; k < n; ++k) EXPECT_EQ(d2[k], dzdx[k] / 0.006);
  double B = 0, a1 = 0, a2 = 0;
  calc_dz_drho(n, x.data(), 0, 330, 1e-12, B);
  calc_da_drho(n, x.data(), 330, 1e-9, a1);
  calc_d2a_drho2(n, x.data(), 330, 1e-9, a2);
  EXPECT_NEAR(a1, B, 1e-5 * std::abs(B));
  EXPECT_TRUE(std::isfinite(a2));
}

TEST(Composition, PressureDerivativeOfZ) {
  // A propane-like component and a binary: dZ/dP against the central difference
  // of Z at the vapour roots, and the ideal-gas limit B/(k' T).
  for (Fix f : {Fix::Pure, Fix::NonPolar}) {
    SCOPED_TRACE(static_cast<int>(f));
    const int n = load(f);
    const V x = n == 1 ? V{1.0} : V{0.2, 0.3, 0.5};
    const double T = 400;
    auto z_at = [&](double P) {
      double rho = 0, Z = 0;
      calc_vrho_module::calc_rho(n, x.data(), T, P, 2, rho);
      calc_z(n, x.data(), 0, T, rho, Z);
      return Z;
    };
    for (double P : {1e5, 5e5}) {
      double dzdp = 0;
      calc_dz_dp(n, x.data(), T, P, dzdp);
      const double h = P * 1e-3;
      const double fd = (8 * (z_at(P + h) - z_at(P - h)) - (z_at(P + 2 * h) - z_at(P - 2 * h))) / (12 * h);
      EXPECT_NEAR(dzdp, fd, 1e-6 * std::abs(fd)) << P;
    }
    double B = 0, dzdp = 0;
    calc_dz_drho(n, x.data(), 0, T, 1e-14, B);
    calc_dz_dp(n, x.data(), T, 1e-3, dzdp);
    EXPECT_NEAR(dzdp, B / (13806622.169047227 * T), 1e-6 * std::abs(dzdp));
  }
}

// Eight components: the polar and associating fixtures repeated with other
// sizes, for the storage of the third derivatives.
int load_eight() {
  load(Fix::Both);
  store.n = 8;
  for (int i = 3; i < 8; ++i) {
    component(i, 1.2 + 0.3 * i, 3.3 + 0.1 * i, 180 + 10 * i);
    if (i % 2 == 0) store.dipole[i] = 1.0 + 0.2 * i;
    if (i == 5) two_b(i, 2200, 0.03);
  }
  setup();
  return 8;
}

TEST(Composition, EightComponentsWithAssociationAndPolarTerms) {
  const int n = load_eight();
  V x(n);
  for (int i = 0; i < n; ++i) x[i] = (i + 1) / 36.0;
  // The harness reloads its fixtures: the difference by hand, three columns.
  V d3(n * n * n), lo_p(n * n), lo_m(n * n);
  calc_d3a_dxdxdx(n, x.data(), 330, 0.004, d3.data());
  const double h = 1e-4;
  for (int m : {0, 5, 7}) {
    V xp = x, xm = x;
    xp[m] += h;
    xm[m] -= h;
    calc_d2a_dxdx(n, xp.data(), 330, 0.004, lo_p.data());
    calc_d2a_dxdx(n, xm.data(), 330, 0.004, lo_m.data());
    for (int e = 0; e < n * n; ++e) {
      const double fd = (lo_p[e] - lo_m[e]) / (2 * h);
      EXPECT_NEAR(d3[e + n * n * m], fd, 1e-5 * (std::abs(fd) + 1)) << e << " " << m;
    }
  }
}

// The child of the allocation test: caps its address space just above its
// current size and asks for the third derivatives of twenty components.
[[noreturn]] void exhaust_child(int n) {
  long pages = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  const rlim_t cap = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (4 << 20);
  const rlimit lim{cap, cap};
  setrlimit(RLIMIT_AS, &lim);
  try {
    for (int i = n; i < 20; ++i) component(i, 1.5, 3.5, 200);
    store.n = 20;
    setup();
    V xx(20, 0.05), r(8000);
    calc_d3a_dxdxdx(20, xx.data(), 330, 0.004, r.data());
    std::_Exit(2);
  } catch (const StorageError& e) {
    std::fputs(e.what(), stderr);
    std::_Exit(0);
  }
}

TEST(Composition, FailedAllocationIsReportedNotFatal) {
  // In a child process whose address space is capped just above its current
  // size, the third composition derivatives of eight components cannot get their
  // blocks: the routine throws StorageError, which carries a message, and the
  // process goes on.
  const int n = load_eight();
  V x(n, 1.0 / n), out(n * n * n, 7.0);
  EXPECT_EXIT(exhaust_child(n), ::testing::ExitedWithCode(0), "Error in PCP-SAFT: not enough memory");
  // The parent still computes with the blocks it has.
  load_eight();
  calc_d3a_dxdxdx(n, x.data(), 330, 0.004, out.data());
  for (double v : out) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
