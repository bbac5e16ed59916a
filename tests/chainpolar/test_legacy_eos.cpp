// The legacy equation of state: the per-state preparation, the pressure with
// its packing-fraction derivatives and the residual Helmholtz energy, checked
// against the published constants, differences and the current model.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/fixtures.hpp"
#include "chainpolar/legacy/legacy.hpp"
#include "chainpolar/legacy_setup.hpp"

namespace {

using namespace chainpolar_test;
using namespace pcps_legacy;
using V = std::vector<double>;

V composition(int n) { return n == 1 ? V{1.0} : V{0.2, 0.3, 0.5}; }

struct PState {
  double P, dP, d2P, d3P, zas;
};

PertOut pp;  // large: one instance
double g_work[kNc * kNc], mx_work[kNc * kNs];

void prepare(const V& x, double T) {
  pertpar(blocks.compon.kijsys, static_cast<int>(x.size()), x.data(), T, blocks.compon.parsys, pp);
}

PState pressure3(const V& x, double T, double eta) {
  PState r{};
  p_eos3(1, r.P, r.dP, r.d2P, r.d3P, g_work, mx_work, static_cast<int>(x.size()), x.data(), T,
         blocks.compon.parsys, pp, eta, r.zas);
  return r;
}
PState pressure(const V& x, double T, double eta) {
  PState r{};
  r.d3P = -1;
  p_eos(1, r.P, r.dP, r.d2P, g_work, mx_work, static_cast<int>(x.size()), x.data(), T, blocks.compon.parsys, pp,
        eta, r.zas);
  return r;
}
double helmholtz(const V& x, double T, double eta, double start = 0) {
  double a = start;
  f_eos(a, g_work, mx_work, static_cast<int>(x.size()), x.data(), T, blocks.compon.parsys, pp, eta);
  return a;
}

// Store fixture into the legacy table; its composition.
V use(Fix f, double col5 = 0.12) {
  const int n = load(f);
  legacy_from_store(col5, true);
  return composition(n);
}

// ---------------------------------------------------------------- per-state preparation

TEST(LegacyPertpar, ConstantsAndDiameters) {
  V x = use(Fix::NonPolar, 0);
  const double T = 300;
  prepare(x, T);
  EXPECT_EQ(pp.pi, 3.14159265359);
  EXPECT_EQ(pp.kboltz, 1.3806622169047228e-23);
  EXPECT_EQ(pp.eta_cp, 0.7404804896931098);
  EXPECT_EQ(pp.avogadro, 6.022045e23);
  // Columns 4 and 5 zero: d = sigma, u = eps.
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(pp.d0[i], par(blocks.compon.parsys, i, 2));
    EXPECT_DOUBLE_EQ(pp.uij[i + kNc * i], par(blocks.compon.parsys, i, 3));
    EXPECT_DOUBLE_EQ(pp.mseg[i], par(blocks.compon.parsys, i, 1));
  }
  // Column 5 = 0.12, column 4 = 30 K: d = sigma (1 - 0.12 exp(-3 eps/T)), u = eps (1 + 30/T), the
  // pair energy with the store's k_ij.
  x = use(Fix::NonPolar, 0.12);
  par(blocks.compon.parsys, 1, 4) = 30;
  prepare(x, T);
  EXPECT_DOUBLE_EQ(pp.d0[1], 3.7 * (1 - 0.12 * std::exp(-3 * 230.0 / T)));
  const double u0 = 200, u1 = 230 * (1 + 30 / T);
  EXPECT_DOUBLE_EQ(pp.uij[0 + kNc * 1], std::sqrt(u0 * u1) * (1 - 0.02));
  EXPECT_DOUBLE_EQ(pp.sig_ij[0 + kNc * 2], (3.5 + 3.9) / 2);
  EXPECT_DOUBLE_EQ(pp.dij_ab[0 + kNc * 1], pp.d0[0] * pp.d0[1] / (pp.d0[0] + pp.d0[1]));
  double s3 = 0;
  for (int i = 0; i < 3; ++i) s3 += x[i] * pp.mseg[i] * std::pow(pp.d0[i], 3);
  EXPECT_DOUBLE_EQ(pp.zeta_r[3], 3.14159265359 / 6 * s3);
}

TEST(LegacyPertpar, DispersionSetsAndSums) {
  const auto& st = fluid_module::store;
  struct Case {
    const char* what;
    double m;
  } cases[] = {{"one chain component", 2.3}, {"spherical (m = 1)", 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(Fix::Pure);
    fluid_module::store.mseg[0] = c.m;
    fluid_module::store.dipole[0] = 0;
    legacy_from_store(0);
    const double T = 280;
    const V x{1.0};
    prepare(x, T);
    const double m = c.m, sig = 3.5, eps = 200;
    EXPECT_DOUBLE_EQ(6 * pp.zeta_r[0] / pp.pi, m);
    EXPECT_DOUBLE_EQ(pp.m2es3, m * m * (eps / T) * sig * sig * sig);
    EXPECT_DOUBLE_EQ(pp.m2e2s3, m * m * (eps / T) * (eps / T) * sig * sig * sig);
    for (int k = 0; k < 7; ++k) {
      const double f1 = 1 - 1 / m, f2 = f1 * (1 - 2 / m);
      EXPECT_NEAR(pp.apar[k], st.ap[0][k] + f1 * st.ap[1][k] + f2 * st.ap[2][k], 1e-14 * std::fabs(st.ap[0][k]) + 1e-15);
      EXPECT_NEAR(pp.bpar[k], st.bp[0][k] + f1 * st.bp[1][k] + f2 * st.bp[2][k], 1e-14 * std::fabs(st.bp[0][k]) + 1e-15);
      EXPECT_NEAR(pp.dap_dx[kNc * k], st.ap[1][k] * m / (m * m) + st.ap[2][k] * (3 * m / (m * m) - 4 * m / (m * m * m)),
                  1e-13);
      if (m == 1) {
        EXPECT_EQ(pp.apar[k], st.ap[0][k]);
        EXPECT_NEAR(pp.dap_dx[kNc * k], st.ap[1][k] - st.ap[2][k], 1e-13);
      }
    }
  }
}

TEST(LegacyPertpar, PolarCoefficientsFromPublishedTables) {
  // Two dipolar components, m = 1 and m = 3 (capped at 2): the pair of the first with itself has
  // h = 0 (the first column), the capped one h = 1/2, g = 0.
  load(Fix::Dipolar);
  fluid_module::store.mseg[0] = 1;
  fluid_module::store.mseg[2] = 3;
  legacy_from_store();
  const V x{0.2, 0.3, 0.5};
  prepare(x, 300);
  const Qqpar2& q = blocks.qqpar2;
  EXPECT_DOUBLE_EQ(q.ddp2[pair_slot(0, 0, 0)], 0.30435038064);
  EXPECT_DOUBLE_EQ(q.ddp2[pair_slot(2, 2, 0)], 0.30435038064 + 0.5 * 0.95346405973);
  // A component with m > 2 has the coefficients of m = 2.
  fluid_module::store.mseg[2] = 2;
  legacy_from_store();
  const double capped = q.ddp3[triplet_slot(2, 2, 2, 1)];
  fluid_module::store.mseg[2] = 5;
  legacy_from_store();
  prepare(x, 300);
  EXPECT_EQ(q.ddp3[triplet_slot(2, 2, 2, 1)], capped);
  EXPECT_DOUBLE_EQ(q.ddp4[pair_slot(0, 0, 2)], 1.16268885692);
  EXPECT_EQ(q.ddp4[pair_slot(0, 0, 3)], 0);  // no b_3 in the table

  // Quadrupolar: only pairs of quadrupolar components are written.
  load(Fix::Quadrupolar);
  legacy_from_store();
  const_cast<Qqpar2&>(q).qqp2[pair_slot(0, 2, 0)] = 77;
  prepare(x, 300);
  EXPECT_EQ(q.qqp2[pair_slot(0, 2, 0)], 77);
  const double mq = std::sqrt(std::min(1.5, 2.0) * std::min(2.3, 2.0)), h = (mq - 1) / mq, g = h * (mq - 2) / mq;
  EXPECT_NEAR(q.qqp2[pair_slot(0, 1, 0)], 1.237830788 + 1.285410878 * h + 1.794295401 * g, 1e-14);
  EXPECT_NEAR(q.qqp3[triplet_slot(1, 1, 1, 3)],
              14.42597018 - 10.89598394 * (std::min(2.3, 2.0) - 1) / std::min(2.3, 2.0), 1e-13);
}

TEST(LegacyPertpar, AssociationSchemes) {
  // Two components with two site types each (eps^(AB) 2500 K and 2000 K).
  load(Fix::NonPolar);
  two_b(0, 2500, 0.035);
  two_b(1, 2000, 0.02);
  setup();
  legacy_from_store();
  V x{0.2, 0.3, 0.5};
  const double T = 350;
  prepare(x, T);
  const double* E = pertpar_eps_hb();
  const double* K = pertpar_kap_hb();
  EXPECT_EQ(pp.nhb_typ[0], 2);
  EXPECT_EQ(pp.nhb_typ[2], 0);
  EXPECT_DOUBLE_EQ(E[site4(0, 1, 0, 1)], (2500.0 + 2000.0) / 2);
  EXPECT_EQ(E[site4(0, 1, 0, 0)], 0);  // like site types across components stay 0
  EXPECT_EQ(E[site4(0, 1, 1, 1)], 0);
  const double kap01 = std::sqrt(0.035 * 0.02) * std::pow(std::sqrt(3.5 * 3.7), 3) / std::pow(3.6, 3);
  EXPECT_DOUBLE_EQ(K[0 + kNc * 1], kap01);
  EXPECT_DOUBLE_EQ(pp.ass_d[site4(0, 1, 0, 1)], std::pow(3.6, 3) * kap01 * (std::exp(2250 / T) - 1));
  EXPECT_EQ(pp.ass_d[site4(0, 1, 0, 0)], 0);
  EXPECT_EQ(pp.nhb_no[0 + kNc * 1], 1);

  // Column 12 is rounded: 1.5 counts as two site types, 0.4 as none.
  par(blocks.compon.parsys, 0, 12) = 1.5;
  par(blocks.compon.parsys, 1, 12) = 0.4;
  prepare(x, T);
  EXPECT_EQ(pp.nhb_typ[0], 2);
  EXPECT_EQ(pp.nhb_typ[1], 0);

  // Three site types on component 1 (index 1): its rule overwrites eps_21^(31) and eps_12^(13).
  load(Fix::Assoc);
  legacy_from_store();
  x = {0.2, 0.3, 0.5};
  prepare(x, T);
  const double expected = (E[site4(1, 1, 2, 0)] + E[site4(0, 0, 0, 1)]) / 2;
  EXPECT_DOUBLE_EQ(E[site4(1, 0, 2, 0)], expected);
  EXPECT_DOUBLE_EQ(E[site4(0, 1, 0, 2)], expected);
  EXPECT_DOUBLE_EQ(expected, (1800.0 + 2500.0) / 2);
}

TEST(LegacyPertpar, NonPolarNonAssociatingLeavesTablesAlone) {
  load(Fix::NonPolar);
  legacy_from_store();
  Qqpar2& q = blocks.qqpar2;
  q.ddp2[pair_slot(1, 1, 0)] = 11;
  q.qqp3[triplet_slot(1, 1, 1, 0)] = 12;
  q.dqp4[pair_slot(0, 1, 0)] = 13;
  pp.ass_d[site4(0, 0, 0, 1)] = 14;
  pp.nhb_no[0] = 15;
  pp.nhb_typ[1] = 9;
  const V x{0.2, 0.3, 0.5};
  prepare(x, 300);
  EXPECT_EQ(q.ddp2[pair_slot(1, 1, 0)], 11);
  EXPECT_EQ(q.qqp3[triplet_slot(1, 1, 1, 0)], 12);
  EXPECT_EQ(q.dqp4[pair_slot(0, 1, 0)], 13);
  EXPECT_EQ(pp.ass_d[site4(0, 0, 0, 1)], 14);
  EXPECT_EQ(pp.nhb_no[0], 15);
  EXPECT_EQ(pp.nhb_typ[1], 0);
}

// ---------------------------------------------------------------- pressure

struct FixCase {
  Fix f;
  const char* name;
};
const FixCase kFixtures[] = {{Fix::NonPolar, "non-polar"},   {Fix::Assoc, "associating"},
                             {Fix::Dipolar, "dipolar"},      {Fix::Quadrupolar, "quadrupolar"},
                             {Fix::Both, "dipolar+quadrupolar"}, {Fix::Codes, "k_ij codes"},
                             {Fix::Pure, "pure dipolar"},    {Fix::PureAssoc, "pure associating"}};

TEST(LegacyPressure, DerivativesMatchDifferences) {
  for (const FixCase& c : kFixtures)
    for (double eta : {0.02, 0.25, 0.45}) {
      SCOPED_TRACE(std::string(c.name) + " eta " + std::to_string(eta));
      const V x = use(c.f);
      const double T = 320;
      prepare(x, T);
      const PState s = pressure3(x, T, eta);
      const double h = 1e-5 * eta;
      const PState up = pressure3(x, T, eta + h), dn = pressure3(x, T, eta - h);
      // Association iterations converge to 1e-10 on the site fractions only.
      const double tol = (c.f == Fix::Assoc || c.f == Fix::PureAssoc) ? 2e-6 : 1e-7;
      EXPECT_NEAR((up.P - dn.P) / (2 * h) / s.dP, 1, tol);
      EXPECT_NEAR((up.dP - dn.dP) / (2 * h) / s.d2P, 1, tol * 10);
      EXPECT_NEAR((up.d2P - dn.d2P) / (2 * h) / s.d3P, 1, tol * 100);
      // p_eos agrees with p_eos3 in every common output and leaves the fourth alone.
      const PState p = pressure(x, T, eta);
      EXPECT_DOUBLE_EQ(p.P, s.P);
      EXPECT_DOUBLE_EQ(p.dP, s.dP);
      EXPECT_DOUBLE_EQ(p.d2P, s.d2P);
      EXPECT_EQ(p.d3P, -1);
    }
}

TEST(LegacyPressure, EqualsCurrentModel) {
  // Column 5 at the store's diameter factor (0.12) and column 4 at its temperature coefficient:
  // the legacy and the current pressure are one model for these fluids.
  const FixCase cases[] = {{Fix::NonPolar, "non-polar"},     {Fix::Codes, "k_ij codes"},
                           {Fix::PureAssoc, "pure associating"}, {Fix::Dipolar, "dipolar"},
                           {Fix::Quadrupolar, "quadrupolar"}, {Fix::Pure, "pure dipolar"}};
  for (const FixCase& c : cases)
    for (double eta : {1e-4, 0.05, 0.3, 0.45}) {
      SCOPED_TRACE(std::string(c.name) + " eta " + std::to_string(eta));
      const V x = use(c.f);
      const double T = 320;
      prepare(x, T);
      const PState s = pressure(x, T, eta);
      double P = 0;
      calc_p_module::calc_p_rho(static_cast<int>(x.size()), x.data(), T, eta / pp.zeta_r[3], P);
      EXPECT_NEAR(s.P / P, 1, c.f == Fix::PureAssoc ? 1e-8 : 1e-10);
      // Z_assoc is reported only with association; site fractions untouched otherwise.
      if (c.f != Fix::PureAssoc) {
        EXPECT_EQ(s.zas, 0);
      }
    }
}

TEST(LegacyPressure, NonAssociatingLeavesSiteFractions) {
  use(Fix::NonPolar);
  const V x{0.2, 0.3, 0.5};
  prepare(x, 300);
  mx_work[0] = 42;
  pressure(x, 300, 0.3);
  EXPECT_EQ(mx_work[0], 42);
  double a = 0;
  f_eos(a, g_work, mx_work, 3, x.data(), 300, blocks.compon.parsys, pp, 0.3);
  EXPECT_EQ(mx_work[0], 42);
}

TEST(LegacyPressure, PolarActivation) {
  // Component 0 dipolar, component 1 with a polarizability: the partner's alpha enters the dipole
  // term through Z1DD_i Z1DD_j - Z2DD_i Z2DD_j; alone, a polarizable component is non-polar.
  const V x{0.2, 0.3, 0.5};
  const double T = 320, eta = 0.3;
  auto P_of = [&](double mu0, double alpha1) {
    load(Fix::NonPolar);
    fluid_module::store.dipole[0] = mu0;
    fluid_module::store.polariz[1] = alpha1;
    legacy_from_store();
    prepare(x, T);
    return pressure(x, T, eta).P;
  };
  const double plain = P_of(0, 0);
  EXPECT_EQ(P_of(0, 2.0), plain);
  const double dipolar = P_of(1.8, 0);
  EXPECT_NE(dipolar, plain);
  EXPECT_NE(P_of(1.8, 2.0), dipolar);
  // Quadrupoles without dipoles: no dipole-quadrupole term (the current model agrees), both:
  // all three terms, the dipole-quadrupole one changing the pressure.
  load(Fix::Both);
  legacy_from_store();
  prepare(x, T);
  const double both = pressure(x, T, eta).P;
  blocks.qqpar2.dqp2[pair_slot(0, 1, 0)] *= 1.1;
  EXPECT_NE(pressure(x, T, eta).P, both);
}

// ---------------------------------------------------------------- Helmholtz energy

TEST(LegacyHelmholtz, DifferenceReproducesCompressibility) {
  for (const FixCase& c : kFixtures)
    for (double eta : {0.02, 0.25, 0.45}) {
      SCOPED_TRACE(std::string(c.name) + " eta " + std::to_string(eta));
      const V x = use(c.f);
      const double T = 320;
      prepare(x, T);
      const double h = 1e-5 * eta;
      const double dadeta = (helmholtz(x, T, eta + h) - helmholtz(x, T, eta - h)) / (2 * h);
      const PState s = pressure(x, T, eta);
      const double rho = eta / pp.zeta_r[3];
      const double Z = s.P * 1e-30 / (pp.kboltz * rho * T);
      EXPECT_NEAR(eta * dadeta, Z - 1, 1e-7 * std::fabs(Z - 1) + 1e-7);
    }
}

TEST(LegacyHelmholtz, SphericalHardSpheres) {
  // m = 1, no dispersion energy and no diameter factor: a = (4 eta - 3 eta^2) / (1 - eta)^2.
  load(Fix::Pure);
  fluid_module::store.mseg[0] = 1;
  fluid_module::store.epsil[0] = 0;
  fluid_module::store.dipole[0] = 0;
  legacy_from_store(0);
  const V x{1.0};
  prepare(x, 300);
  for (double eta : {1e-8, 0.1, 0.4}) {
    const double expected = (4 * eta - 3 * eta * eta) / ((1 - eta) * (1 - eta));
    EXPECT_NEAR(helmholtz(x, 300, eta), expected, 1e-14 + 1e-13 * expected) << eta;
  }
}

TEST(LegacyHelmholtz, UnsettledSiteFractionsLeaveValue) {
  // A site energy of 9000 K at 350 K (one site A, two sites B) settles within the 200 sweeps at
  // every packing fraction. A repulsive pair (-9000 K, kappa 10) has no fixed point
  // (rho Delta < -1/4): the sweeps never settle and the caller's value stays.
  const V x{1.0};
  const double T = 350;
  struct Case {
    double eps, kappa, eta;
    bool settles;
  } cases[] = {{9000, 0.035, 0.005, true}, {9000, 0.035, 0.1, true},   {9000, 0.035, 0.2, true},
               {-9000, 10, 0.005, true},   {-9000, 10, 0.1, false},    {-9000, 10, 0.15, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.eps) + " K, eta " + std::to_string(c.eta));
    load(Fix::PureAssoc);
    two_b(0, c.eps, c.kappa);
    fluid_module::store.nhb_no(0, 1) = 2;
    setup();
    legacy_from_store();
    prepare(x, T);
    const double a = helmholtz(x, T, c.eta, 123.0);
    if (c.settles) {
      EXPECT_NE(a, 123.0);
      EXPECT_TRUE(std::isfinite(a));
    } else {
      EXPECT_EQ(a, 123.0);
    }
  }
}

}  // namespace
