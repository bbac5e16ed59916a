// Residual Helmholtz energy a and compressibility factor Z: the identity
// Z - 1 = rho da/drho over every fixture, main routine against preparation plus
// assembly, the low-density limit, one component evaluated alone (icomp) against
// the pure fluid, and the polar term of a type that the component lacks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/harness.hpp"

namespace {

using namespace chainpolar_test;
using namespace calc_a_module;

double a_of(int n, const V& x, double T, double rho) {
  double a = 0;
  calc_a(n, x.data(), T, rho, a);
  return a;
}
double z_of(int n, const V& x, int icomp, double T, double rho) {
  double Z = 0;
  calc_z(n, x.data(), icomp, T, rho, Z);
  return Z;
}

const Fix kAll[] = {Fix::NonPolar, Fix::Simp,  Fix::Assoc, Fix::Dipolar,  Fix::Quadrupolar,
                    Fix::Both,     Fix::Codes, Fix::Pure,  Fix::PureAssoc};

TEST(AZ, ZMinusOneIsRhoTimesDensityDerivativeOfA) {
  const State states[] = {{350, 0.005, {0.2, 0.3, 0.5}}, {250, 0.0012, {0.6, 0.1, 0.3}}};
  for (const State& st : states)
    for (Fix f : kAll) {
      Row r{"Z-1 = rho da/drho", f, Var::Rho,
            [](Base& b) { return V{a_of(b.n, b.x, b.T, b.rho)}; },
            [](Base& b) { return V{(z_of(b.n, b.x, 0, b.T, b.rho) - 1) / b.rho}; }};
      r.state = st;
      // The site fractions converge to an absolute tolerance.
      if (f == Fix::Assoc || f == Fix::PureAssoc) r.tol = 2e-6;
      SCOPED_TRACE(static_cast<int>(f));
      check_row(r);
    }
}

// a and its temperature derivatives of orders 1 to 3, by order.
using AFn = void (*)(int, const double*, double, double, double&);
const AFn kAT[] = {calc_a, calc_da_dt, calc_d2a_dt2, calc_d3a_dt3};

TEST(AZ, TemperatureDerivativesOfAMatchDifferences) {
  // Each order against the difference of the order below. The Codes fixture
  // carries temperature-dependent k_ij (reaching the dispersion part through the
  // T-derivatives of eps_ij); Both has components lacking one polar type (A2 = 0).
  const State states[] = {{350, 0.005, {0.2, 0.3, 0.5}}, {250, 0.0012, {0.6, 0.1, 0.3}}};
  for (int order = 1; order <= 3; ++order)
    for (const State& st : states)
      for (Fix f : kAll) {
        const AFn lower = kAT[order - 1], higher = kAT[order];
        Row r{"d^ka/dT^k", f, Var::T,
              [lower](Base& b) {
                double v = 0;
                lower(b.n, b.x.data(), b.T, b.rho, v);
                return V{v};
              },
              [higher](Base& b) {
                double v = 0;
                higher(b.n, b.x.data(), b.T, b.rho, v);
                return V{v};
              }};
        r.state = st;
        if (f == Fix::Assoc || f == Fix::PureAssoc) r.tol = 2e-6;
        SCOPED_TRACE(testing::Message() << "order " << order << " fixture " << static_cast<int>(f));
        check_row(r);
      }
}

// Z and its density derivatives of orders 1 to 3, by order.
using ZFn = void (*)(int, const double*, int, double, double, double&);
const ZFn kZRho[] = {calc_z, calc_dz_drho, calc_d2z_drho2, calc_d3z_drho3};

TEST(AZ, DensityDerivativesOfZMatchDifferences) {
  // Every order against the difference of the order below, for every icomp of
  // each fixture: the mixture and each component alone.
  const State states[] = {{350, 0.005, {0.2, 0.3, 0.5}}, {250, 0.0012, {0.6, 0.1, 0.3}}};
  for (int order = 1; order <= 3; ++order)
    for (const State& st : states)
      for (Fix f : kAll) {
        const int n = load(f);
        for (int icomp = 0; icomp <= n; ++icomp) {
          const int ic = icomp;
          const ZFn lower = kZRho[order - 1], higher = kZRho[order];
          Row r{"d^kZ/drho^k", f, Var::Rho,
                [ic, lower](Base& b) {
                  double v = 0;
                  lower(b.n, b.x.data(), ic, b.T, b.rho, v);
                  return V{v};
                },
                [ic, higher](Base& b) {
                  double v = 0;
                  higher(b.n, b.x.data(), ic, b.T, b.rho, v);
                  return V{v};
                }};
          r.state = st;
          if (f == Fix::Assoc || f == Fix::PureAssoc) r.tol = 2e-6;
          SCOPED_TRACE(testing::Message() << "order " << order << " fixture " << static_cast<int>(f) << " icomp "
                                          << icomp);
          check_row(r);
        }
      }
}

TEST(AZ, TemperatureDerivativesOfZMatchDifferences) {
  // dZ/dT against the difference of Z (the mixture), d2Z/dT2 against that of dZ/dT.
  using TFn = std::function<double(Base&)>;
  const TFn z = [](Base& b) { return z_of(b.n, b.x, 0, b.T, b.rho); };
  const TFn zt = [](Base& b) {
    double v = 0;
    calc_dz_dt(b.n, b.x.data(), b.T, b.rho, v);
    return v;
  };
  const TFn ztt = [](Base& b) {
    double v = 0;
    calc_d2z_dt2(b.n, b.x.data(), b.T, b.rho, v);
    return v;
  };
  const std::pair<TFn, TFn> orders[] = {{z, zt}, {zt, ztt}};
  const State states[] = {{350, 0.005, {0.2, 0.3, 0.5}}, {250, 0.0012, {0.6, 0.1, 0.3}}};
  for (int order = 0; order < 2; ++order)
    for (const State& st : states)
      for (Fix f : kAll) {
        const TFn lo = orders[order].first, hi = orders[order].second;
        Row r{"d^kZ/dT^k", f, Var::T, [lo](Base& b) { return V{lo(b)}; }, [hi](Base& b) { return V{hi(b)}; }};
        r.state = st;
        if (f == Fix::Assoc || f == Fix::PureAssoc) r.tol = 2e-6;
        SCOPED_TRACE(testing::Message() << "order " << order + 1 << " fixture " << static_cast<int>(f));
        check_row(r);
      }
}

TEST(AZ, MixedDerivativeOfZMatchesDifferencesBothWays) {
  // d2Z/dTdrho against dZ/drho differenced in T and dZ/dT differenced in rho.
  const auto mixed = [](Base& b) {
    double v = 0;
    calc_d2z_dtdrho(b.n, b.x.data(), b.T, b.rho, v);
    return V{v};
  };
  const auto zr = [](Base& b) {
    double v = 0;
    calc_dz_drho(b.n, b.x.data(), 0, b.T, b.rho, v);
    return V{v};
  };
  const auto zt = [](Base& b) {
    double v = 0;
    calc_dz_dt(b.n, b.x.data(), b.T, b.rho, v);
    return V{v};
  };
  const State states[] = {{350, 0.005, {0.2, 0.3, 0.5}}, {250, 0.0012, {0.6, 0.1, 0.3}}};
  for (const State& st : states)
    for (Fix f : kAll) {
      Row in_t{"d2Z/dTdrho from dZ/drho", f, Var::T, zr, mixed};
      Row in_rho{"d2Z/dTdrho from dZ/dT", f, Var::Rho, zt, mixed};
      for (Row* r : {&in_t, &in_rho}) {
        r->state = st;
        if (f == Fix::Assoc || f == Fix::PureAssoc) r->tol = 2e-6;
        SCOPED_TRACE(static_cast<int>(f));
        check_row(*r);
      }
    }
}

TEST(AZ, CompositionDerivativesOfAMatchDifferences) {
  // Each x_k alone, the others fixed and nothing renormalised. The pure fixtures
  // are left to the next test: their a ignores x(1), their derivative is that of
  // the single-component mixture formula.
  const State states[] = {{350, 0.005, {0.2, 0.3, 0.5}}, {250, 0.0012, {0.6, 0.1, 0.3}}};
  for (const State& st : states)
    for (Fix f : kAll) {
      if (f == Fix::Pure || f == Fix::PureAssoc) continue;
      Row r{"da/dx", f, Var::X, [](Base& b) { return V{a_of(b.n, b.x, b.T, b.rho)}; },
            [](Base& b) {
              V d(b.n);
              calc_da_dx(b.n, b.x.data(), b.T, b.rho, d.data());
              return d;
            }};
      r.state = st;
      if (f == Fix::Assoc || f == Fix::PureAssoc) r.tol = 2e-6;
      SCOPED_TRACE(static_cast<int>(f));
      check_row(r);
    }
}

TEST(AZ, CompositionDerivativeWherePolarTypeIsAbsent) {
  // x = (1, 0, 0) of the dipolar + quadrupolar fixture: the quadrupole types have
  // A2 = A3 = 0 but derivatives in x_2, x_3 (the Pade term takes its limit).
  Row r{"da/dx, absent polar types", Fix::Both, Var::X, [](Base& b) { return V{a_of(b.n, b.x, b.T, b.rho)}; },
        [](Base& b) {
          V d(b.n);
          calc_da_dx(b.n, b.x.data(), b.T, b.rho, d.data());
          return d;
        }};
  r.state = {320, 0.006, {1.0, 0.0, 0.0}};
  r.step = 1e-4;
  r.tol = 1e-6;
  check_row(r);
}

TEST(AZ, CompositionDerivativeOfPureFluidEqualsTwoIdenticalCopies) {
  // n = 1 at x = 1 against two copies of that component at several splits.
  for (Fix f : {Fix::Pure, Fix::PureAssoc}) {
    SCOPED_TRACE(static_cast<int>(f));
    load(f);
    double one = 0;
    calc_da_dx(1, V{1.0}.data(), 320, 0.006, &one);
    store.n = 2;
    component(1, store.mseg[0], store.sigma[0], store.epsil[0]);
    store.dipole[1] = store.dipole[0];
    if (store.nhb_typ[0] != 0) two_b(1, store.eps_hb(0, 0, 0, 1), store.kap_hb(0, 0));
    setup();
    for (double x1 : {0.5, 0.2, 0.9}) {
      double two[2];
      calc_da_dx(2, V{x1, 1 - x1}.data(), 320, 0.006, two);
      EXPECT_NEAR(two[0], one, 1e-9 * std::abs(one)) << x1;
      EXPECT_NEAR(two[1], one, 1e-9 * std::abs(one)) << x1;
    }
  }
}

TEST(AZ, MainEqualsPreparationAndAssembly) {
  const V x3 = {0.2, 0.3, 0.5};
  for (Fix f : kAll) {
    SCOPED_TRACE(static_cast<int>(f));
    const int n = load(f);
    const V x = n == 1 ? V{1.0} : x3;
    const double T = 330, rho = 0.006;
    double a1 = 0, a2 = 0;
    calc_a(n, x.data(), T, rho, a1);
    ABlocks ab;
    int flag = 0;
    calc_a_prep(n, x.data(), T, rho, ab, flag);
    calc_a_base(n, x.data(), rho, ab, a2);
    EXPECT_EQ(a1, a2);
    EXPECT_TRUE(std::isfinite(a1));
    double t1 = 0, t2 = 0;
    calc_da_dt(n, x.data(), T, rho, t1);
    DaDtBlocks tb;
    calc_da_dt_prep(n, x.data(), T, rho, tb, flag);
    calc_da_dt_base(n, x.data(), rho, tb, t2);
    EXPECT_EQ(t1, t2);
    EXPECT_TRUE(std::isfinite(t1));
    // a and da/dT from the one preparation of da/dT are those of the two mains.
    double a3 = 0, t3 = 0;
    calc_a_da_dt(n, x.data(), T, rho, a3, t3);
    EXPECT_EQ(a3, a1);
    EXPECT_EQ(t3, t1);
    double tt1 = 0, tt2 = 0;
    calc_d2a_dt2(n, x.data(), T, rho, tt1);
    D2aDt2Blocks ttb;
    calc_d2a_dt2_prep(n, x.data(), T, rho, ttb, flag);
    calc_d2a_dt2_base(n, x.data(), rho, ttb, tt2);
    EXPECT_EQ(tt1, tt2);
    EXPECT_TRUE(std::isfinite(tt1));
    double t31 = 0, t32 = 0;
    calc_d3a_dt3(n, x.data(), T, rho, t31);
    D3aDt3Blocks t3b;
    calc_d3a_dt3_prep(n, x.data(), T, rho, t3b, flag);
    calc_d3a_dt3_base(n, x.data(), rho, t3b, t32);
    EXPECT_EQ(t31, t32);
    EXPECT_TRUE(std::isfinite(t31));
    double zt1 = 0, zt2 = 0;
    calc_dz_dt(n, x.data(), T, rho, zt1);
    DzDtBlocks ztb;
    calc_dz_dt_prep(n, x.data(), T, rho, ztb, flag);
    calc_dz_dt_base(n, x.data(), rho, ztb, zt2);
    EXPECT_EQ(zt1, zt2);
    EXPECT_TRUE(std::isfinite(zt1));
    double ztt1 = 0, ztt2 = 0;
    calc_d2z_dt2(n, x.data(), T, rho, ztt1);
    D2zDt2Blocks zttb;
    calc_d2z_dt2_prep(n, x.data(), T, rho, zttb, flag);
    calc_d2z_dt2_base(n, x.data(), rho, zttb, ztt2);
    EXPECT_EQ(ztt1, ztt2);
    EXPECT_TRUE(std::isfinite(ztt1));
    double ztr1 = 0, ztr2 = 0;
    calc_d2z_dtdrho(n, x.data(), T, rho, ztr1);
    D2zDtDrhoBlocks ztrb;
    calc_d2z_dtdrho_prep(n, x.data(), T, rho, ztrb, flag);
    calc_d2z_dtdrho_base(n, x.data(), rho, ztrb, ztr2);
    EXPECT_EQ(ztr1, ztr2);
    EXPECT_TRUE(std::isfinite(ztr1));
    V ax1(n), ax2(n);
    calc_da_dx(n, x.data(), T, rho, ax1.data());
    DaDxBlocks axb;
    calc_da_dx_prep(n, x.data(), T, rho, axb, flag);
    calc_da_dx_base(n, x.data(), rho, axb, ax2.data());
    EXPECT_EQ(ax1, ax2);
    for (int icomp = 0; icomp <= n; ++icomp) {
      double z1 = 0, z2 = 0;
      calc_z(n, x.data(), icomp, T, rho, z1);
      ZBlocks zb;
      calc_z_prep(n, x.data(), icomp, T, rho, zb, flag);
      calc_z_base(n, x.data(), icomp, rho, zb, z2);
      EXPECT_EQ(z1, z2) << "icomp " << icomp;
      EXPECT_TRUE(std::isfinite(z1)) << "icomp " << icomp;
      double r1 = 0, r2 = 0;
      calc_dz_drho(n, x.data(), icomp, T, rho, r1);
      DzDrhoBlocks rb;
      calc_dz_drho_prep(n, x.data(), icomp, T, rho, rb, flag);
      calc_dz_drho_base(n, x.data(), icomp, rho, rb, r2);
      EXPECT_EQ(r1, r2) << "icomp " << icomp;
      EXPECT_TRUE(std::isfinite(r1)) << "icomp " << icomp;
      double s1 = 0, s2 = 0;
      calc_d2z_drho2(n, x.data(), icomp, T, rho, s1);
      D2zDrho2Blocks sb;
      calc_d2z_drho2_prep(n, x.data(), icomp, T, rho, sb, flag);
      calc_d2z_drho2_base(n, x.data(), icomp, rho, sb, s2);
      EXPECT_EQ(s1, s2) << "icomp " << icomp;
      EXPECT_TRUE(std::isfinite(s1)) << "icomp " << icomp;
      double u1 = 0, u2 = 0;
      calc_d3z_drho3(n, x.data(), icomp, T, rho, u1);
      D3zDrho3Blocks ub;
      calc_d3z_drho3_prep(n, x.data(), icomp, T, rho, ub, flag);
      calc_d3z_drho3_base(n, x.data(), icomp, rho, ub, u2);
      EXPECT_EQ(u1, u2) << "icomp " << icomp;
      EXPECT_TRUE(std::isfinite(u1)) << "icomp " << icomp;
    }
  }
}

// The diameters, energies and pair parameters kept with a temperature serve every
// composition at that temperature, and a component parameter written in place is
// followed: each case's values equal those formed after another temperature in
// between (nothing kept), bit for bit, for a, Z and their temperature derivatives.
TEST(AZ, TemperatureTermsKeptAcrossCompositionsFollowParameters) {
  const double T = 330, T2 = 290, rho = 0.006;
  auto values = [&](int n, const V& x, double t) {
    V v(6, 0.0);
    calc_a(n, x.data(), t, rho, v[0]);
    calc_da_dt(n, x.data(), t, rho, v[1]);
    calc_d2a_dt2(n, x.data(), t, rho, v[2]);
    calc_d3a_dt3(n, x.data(), t, rho, v[3]);
    calc_z(n, x.data(), 0, t, rho, v[4]);
    calc_dz_dt(n, x.data(), t, rho, v[5]);
    return v;
  };
  struct Change {
    const char* what;
    double* place;
    double by;
  };
  for (Fix f : {Fix::NonPolar, Fix::Codes, Fix::Assoc, Fix::Dipolar}) {
    SCOPED_TRACE(static_cast<int>(f));
    const int n = load(f);
    const V x1 = {0.2, 0.3, 0.5}, x2 = {0.6, 0.1, 0.3};
    values(n, x1, T2);
    const V fresh = values(n, x1, T);
    values(n, x2, T2);
    values(n, x2, T);
    EXPECT_EQ(values(n, x1, T), fresh) << "a new composition at a kept temperature";
    const Change changes[] = {{"sigma", &store.sigma[1], 0.05},  {"epsil", &store.epsil[2], 7.0},
                              {"mseg", &store.mseg[0], 0.1},     {"parat", &store.parat[1], -0.02},
                              {"saftpar", &store.saftpar[0], 5}, {"k_ij", &store.k_ij(1, 2), 0.03}};
    for (const Change& c : changes) {
      SCOPED_TRACE(c.what);
      const V before = values(n, x2, T);
      const double old = *c.place;
      *c.place = old + c.by;
      const V changed = values(n, x2, T);
      values(n, x2, T2);
      EXPECT_EQ(changed, values(n, x2, T));
      EXPECT_NE(changed, before);
      *c.place = old;
    }
  }
}

TEST(AZ, LowDensityLimit) {
  const V x3 = {0.2, 0.3, 0.5};
  for (Fix f : kAll) {
    SCOPED_TRACE(static_cast<int>(f));
    const int n = load(f);
    const V x = n == 1 ? V{1.0} : x3;
    // The associating fixtures have |B| of several thousand cubic angstrom at 300 K.
    for (int icomp = 0; icomp <= n; ++icomp) EXPECT_NEAR(z_of(n, x, icomp, 300, 1e-15), 1.0, 1e-10);
    EXPECT_NEAR(a_of(n, x, 300, 1e-15), 0.0, 1e-10);
    // Z - 1 and a both go as B rho: their ratio tends to 1 (B = lim (Z - 1)/rho).
    const double rho = 1e-10;
    EXPECT_NEAR(a_of(n, x, 300, rho) / (z_of(n, x, 0, 300, rho) - 1), 1.0, 1e-5);
    // dZ/drho tends to the same B.
    for (int icomp = 0; icomp <= n; ++icomp) {
      double dz = 0;
      calc_dz_drho(n, x.data(), icomp, 300, rho, dz);
      EXPECT_NEAR(dz / ((z_of(n, x, icomp, 300, rho) - 1) / rho), 1.0, 1e-5) << "icomp " << icomp;
      // d2Z/drho2 and d3Z/drho3 tend to finite limits (2 C and 6 D of the virial series).
      for (int order : {2, 3}) {
        double lo = 0, hi = 0;
        kZRho[order](n, x.data(), icomp, 300, rho, lo);
        kZRho[order](n, x.data(), icomp, 300, 100 * rho, hi);
        EXPECT_TRUE(std::isfinite(lo)) << "order " << order << " icomp " << icomp;
        EXPECT_NEAR(lo, hi, 1e-3 * std::abs(hi)) << "order " << order << " icomp " << icomp;
      }
    }
  }
}

// Puts component `src` of fixture f alone (n = 1) into the store.
void load_alone(Fix f, int src) {
  load(f);
  const double m = store.mseg[src], sg = store.sigma[src], ep = store.epsil[src];
  const double mu = store.dipole[src], q = store.quapole[src];
  const int typ = store.nhb_typ[src];
  load(Fix::NonPolar);
  store.n = 1;
  component(0, m, sg, ep);
  store.dipole[0] = mu;
  store.quapole[0] = q;
  ASSERT_EQ(typ, 0) << "association data are not copied";
  setup();
}

TEST(AZ, ComponentAloneEqualsPureFluid) {
  // (fixture, component): non-polar components, a component without sites in an
  // associating mixture, and components of a dipolar + quadrupolar mixture that
  // lack one of its polar types (their Pade term of that type is 0/0 without its limit).
  struct Case {
    Fix f;
    int k;
  };
  const Case cases[] = {{Fix::NonPolar, 1}, {Fix::NonPolar, 2}, {Fix::NonPolar, 3}, {Fix::Assoc, 3},
                        {Fix::Both, 1},     {Fix::Both, 2},     {Fix::Both, 3},     {Fix::Dipolar, 1}};
  const V x = {0.2, 0.3, 0.5};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.f) << " component " << c.k);
    for (double rho : {0.001, 0.006}) {
      load(c.f);
      const double zk = z_of(3, x, c.k, 320, rho);
      load_alone(c.f, c.k - 1);
      const double z1 = z_of(1, V{1.0}, 0, 320, rho);
      EXPECT_TRUE(std::isfinite(zk));
      EXPECT_NEAR(zk, z1, 1e-12 * std::abs(z1)) << "rho " << rho;
    }
  }
}

TEST(AZ, PolarTypeWithoutComponentsAddsNothing) {
  // Component 1 (dipolar only) of the mixed fixture at x = (1, 0, 0): every
  // quadrupole type has A2 = 0, and a must equal that of the pure dipolar fluid.
  load(Fix::Both);
  const double a3 = a_of(3, V{1.0, 0.0, 0.0}, 320, 0.006);
  load_alone(Fix::Both, 0);
  const double a1 = a_of(1, V{1.0}, 320, 0.006);
  EXPECT_TRUE(std::isfinite(a3));
  EXPECT_NEAR(a3, a1, 1e-12 * std::abs(a1));
}

}  // namespace
