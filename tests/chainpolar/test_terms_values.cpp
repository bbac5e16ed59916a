// Published and closed-form values of the contribution terms and the edge cases
// of their branches: limits at eta = 0, the correlation codes, closed-form site
// fractions, the polar check values and which entries each procedure writes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chainpolar/eos/terms/eos_base.hpp"
#include "common/fresh_process.hpp"
#include "chainpolar/eos/terms/eos_base_simp.hpp"
#include "chainpolar/eos/terms/eos_const.hpp"
#include "chainpolar/fixtures.hpp"

namespace {

using namespace chainpolar_test;
using namespace eos_base;
using V = std::vector<double>;

// The store as the program loads it, before anything is set up.
TEST(StoreValues, ConstantsAtLoadAndEverythingElseZero) {
  EXPECT_IN_FRESH_PROCESS({
    EXPECT_EQ(store.n, 0);
    EXPECT_EQ(store.ap[0][0], 0.91056314451539);
    EXPECT_EQ(store.ap[2][6], -8.67284703679646);
    EXPECT_EQ(store.bp[0][6], -355.6023561220795);
    EXPECT_EQ(store.bp[2][6], -29.66690558514725);
    EXPECT_EQ(store.mseg[0], 0.0);
    EXPECT_EQ(store.k_ij(3, 4), 0.0);
    EXPECT_FALSE(store.is_simp);
    EXPECT_EQ(store.cache_n, 0);
    EXPECT_TRUE(store.deltaab_xx.empty());
    store.size_caches(20);
    EXPECT_EQ(store.j3_ijk_xx.size(), 3u * 20 * 20 * 20 * 20 * 20);
  });
}

TEST(TermValues, LimitsAtZeroPackingFraction) {
  // Contact values of one component: the packing-fraction forms and the rho-scaled forms.
  load(Fix::Pure);
  const double d[1] = {3.0};
  double out = 7;
  calc_gij(1, 0, d, 0, 0, &out);
  EXPECT_EQ(out, 1.0);
  void (*eta_forms[4])(int, int, const double*, double, double, double*) = {calc_dgij_deta, calc_d2gij_deta2,
                                                                           calc_d3gij_deta3, calc_d4gij_deta4};
  void (*rho_forms[4])(int, int, const double*, double, double, double*) = {calc_dgij_drho, calc_d2gij_drho2,
                                                                           calc_d3gij_drho3, calc_d4gij_drho4};
  const double expected[4] = {2.5, 9, 42, 240};
  for (int k = 0; k < 4; ++k) {
    eta_forms[k](1, 0, d, 0, 0, &out);
    EXPECT_EQ(out, expected[k]);
    rho_forms[k](1, 0, d, 0, 0, &out);
    EXPECT_EQ(out, 0.0);
    double s = 0;
    void (*simp[4])(double, double&) = {eos_base_simp::calc_dg_deta_simp, eos_base_simp::calc_d2g_deta2_simp,
                                        eos_base_simp::calc_d3g_deta3_simp, eos_base_simp::calc_d4g_deta4_simp};
    simp[k](0, s);
    EXPECT_EQ(s, expected[k]);
  }
  // C1 at eta = 0 for any m.
  for (double m : {1.0, 2.4, 5.0}) {
    store.mmean = m;
    double c1 = 0, c1p = 0;
    calc_c1(0, c1);
    calc_dc1_deta(0, c1, c1p);
    EXPECT_EQ(c1, 1.0);
    EXPECT_DOUBLE_EQ(c1p, -(5 + 3 * m));
  }
  // Perturbation integrals: the coefficients themselves.
  double x[1] = {1};
  set_mmean(1, x, 0);
  double i1 = 0, i2 = 0;
  calc_intgpert(0, i1, i2);
  EXPECT_EQ(i1, store.apar[0]);
  calc_dintgpert_deta(0, i1, i2);
  EXPECT_EQ(i2, store.bpar[0]);
  calc_d2intgpert_deta2(0, i1, i2);
  EXPECT_EQ(i1, 2 * store.apar[1]);
  calc_d3intgpert_deta3(0, i1, i2);
  EXPECT_EQ(i1, 6 * store.apar[2]);
  calc_d4intgpert_deta4(0, i1, i2);
  EXPECT_EQ(i2, 24 * store.bpar[3]);
  // Hard-sphere term of the simplified variant.
  using namespace eos_base_simp;
  double v = 0;
  const struct {
    void (*f)(double, double&);
    double eta, value;
  } simp_cases[] = {
      {calc_a_hs_simp, 0, 0},          {calc_da_hs_deta_simp, 0, 4},    {calc_d2a_hs_deta2_simp, 0, 10},
      {calc_d3a_hs_deta3_simp, 0, 36}, {calc_d4a_hs_deta4_simp, 0, 168}, {calc_dz_hs_deta_simp, 0, 4},
      {calc_d2z_hs_deta2_simp, 0, 20}, {calc_d3z_hs_deta3_simp, 0, 108}, {calc_z_hs_simp, 0, 0},
      {calc_chi_simp, 0.5, 1},         {calc_a_hs_simp, 0.5, 5},         {calc_da_hs_deta_simp, 0.5, 24},
      {calc_z_hs_simp, 0.5, 12},       {calc_g_simp, 0.5, 6},            {calc_dg_deta_simp, 0.5, 32},
      {calc_d2g_deta2_simp, 0.5, 240}, {calc_g_simp, 0, 1},
  };
  for (const auto& c : simp_cases) {
    c.f(c.eta, v);
    EXPECT_DOUBLE_EQ(v, c.value) << c.eta;
  }
}

TEST(TermValues, CorrelationCodes) {
  load(Fix::NonPolar);
  store.k_ij(0, 1) = store.k_ij(1, 0) = 1111;
  store.k_ij(0, 2) = store.k_ij(2, 0) = 1116;
  store.k_ij(1, 2) = store.k_ij(2, 1) = 999.99;
  V k(9), k1(9), k2(9), k3(9, 5);
  ps_calc_kij(3, 300, k.data());
  calc_dkij_dt(3, 300, k1.data());
  calc_d2kij_dt2(3, 300, k2.data());
  calc_d3kij_dt3(3, 300, k3.data());
  EXPECT_NEAR(k[3], -0.0902, 1e-15);
  EXPECT_NEAR(k1[3], 0.000732, 1e-18);
  EXPECT_EQ(k2[3], -4.96e-06);
  EXPECT_EQ(k[6], 1116.0);
  EXPECT_EQ(k1[6], 0.0);
  EXPECT_EQ(k[7], 999.99);
  for (double v : k3) EXPECT_EQ(v, 0.0);
  V eps(3), sig(9), e(9), de(9), d2e(9), d3e(9);
  calc_sigeps(3, 0, 300, eps.data(), sig.data(), e.data());
  EXPECT_DOUBLE_EQ(e[6], (1 - 1116) * std::sqrt(200.0 * 250.0));
  EXPECT_EQ(e[4], 230.0);  // the diagonal is eps_i whatever k_ii holds
  EXPECT_EQ(sig[4], 3.7);
  // 2222 with saftpar 0: second derivative 1.066e-05 sqrt(eps_i eps_j), third 0.
  store.k_ij(0, 1) = store.k_ij(1, 0) = 2222;
  calc_sigeps(3, 0, 300, eps.data(), sig.data(), e.data());
  calc_dsigeps_dt(3, 300, eps.data(), e.data(), de.data());
  calc_d2sigeps_dt2(3, 300, eps.data(), e.data(), de.data(), d2e.data());
  calc_d3sigeps_dt3(3, 300, eps.data(), e.data(), de.data(), d2e.data(), d3e.data());
  EXPECT_NEAR(d2e[3], 1.066e-05 * std::sqrt(200.0 * 230.0), 1e-18);
  EXPECT_EQ(d3e[3], 0.0);
  // A stored k_ij of 1: the pair energy is 0 and no derivative divides 0 by 0.
  store.k_ij(0, 1) = store.k_ij(1, 0) = 1;
  for (int i = 0; i < 3; ++i) store.saftpar[i] = 20;
  calc_sigeps(3, 0, 300, eps.data(), sig.data(), e.data());
  calc_dsigeps_dt(3, 300, eps.data(), e.data(), de.data());
  calc_d2sigeps_dt2(3, 300, eps.data(), e.data(), de.data(), d2e.data());
  calc_d3sigeps_dt3(3, 300, eps.data(), e.data(), de.data(), d2e.data(), d3e.data());
  EXPECT_EQ(e[3], 0.0);
  EXPECT_EQ(de[3], 0.0);
  EXPECT_EQ(d2e[3], 0.0);
  EXPECT_EQ(d3e[3], 0.0);
  // The diameter's third derivative of a component without dispersion energy.
  store.epsil[1] = 0;
  V d(3), dd(3), d2d(3), d3d(3, 9);
  calc_d(3, 0, 300, d.data());
  calc_dd_dt(3, 300, d.data(), dd.data());
  calc_d2d_dt2(3, 300, dd.data(), d2d.data());
  calc_d3d_dt3(3, 300, dd.data(), d2d.data(), d3d.data());
  EXPECT_EQ(d3d[1], 0.0);
}

TEST(TermValues, SelectorsWriteOnlyTheirEntries) {
  load(Fix::NonPolar);
  V d(3, -1);
  calc_d(3, 2, 300, d.data());
  EXPECT_EQ(d[0], -1.0);
  EXPECT_EQ(d[2], -1.0);
  EXPECT_NE(d[1], -1.0);
  calc_d(3, 0, 300, d.data());
  V g(9, -1);
  calc_gij(3, 2, d.data(), 0.1, 0.3, g.data());
  for (int e = 0; e < 9; ++e) {
    if (e == 4) {
      EXPECT_DOUBLE_EQ(g[e], (1 - 0.15) / std::pow(0.7, 3));
    } else {
      EXPECT_EQ(g[e], -1.0);
    }
  }
  V eps(3, -1), sig(9, -1), eij(9, -1);
  calc_sigeps(3, 2, 300, eps.data(), sig.data(), eij.data());
  EXPECT_EQ(eps[0], -1.0);
  EXPECT_EQ(sig[0], -1.0);
  EXPECT_EQ(eij[8], -1.0);
  EXPECT_EQ(eij[4], 230.0);
  // calc_zeta with n = 1 ignores x; calc_eta_rho weights by x.
  load(Fix::Pure);
  const double half[1] = {0.5}, full[1] = {1.0};
  calc_d(1, 0, 300, d.data());
  double z1 = 0, z2 = 0, e1 = 0, e2 = 0, r = 0;
  calc_zeta(1, half, 0, 0.01, d.data(), 3, z1);
  calc_zeta(1, full, 0, 0.01, d.data(), 3, z2);
  EXPECT_EQ(z1, z2);
  calc_eta_rho(1, half, 0, 300, 0.01, e1);
  calc_eta_rho(1, full, 0, 300, 0.01, e2);
  EXPECT_DOUBLE_EQ(2 * e1, e2);
  EXPECT_DOUBLE_EQ(e2, z2);
  calc_rho_eta(1, full, 0, 300, e2, r);
  EXPECT_DOUBLE_EQ(r, 0.01);
  // calc_d_dt123 equals the four procedures in sequence.
  load(Fix::NonPolar);
  V a(3), b(3), c(3), f(3), a2(3), b2(3), c2(3), f2(3);
  calc_d_dt123(3, 0, 300, a.data(), b.data(), c.data(), f.data());
  calc_d(3, 0, 300, a2.data());
  calc_dd_dt(3, 300, a2.data(), b2.data());
  calc_d2d_dt2(3, 300, b2.data(), c2.data());
  calc_d3d_dt3(3, 300, b2.data(), c2.data(), f2.data());
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(a[i], a2[i]);
    EXPECT_DOUBLE_EQ(b[i], b2[i]);
    EXPECT_NEAR(c[i], c2[i], 1e-13 * std::abs(c2[i]));
    EXPECT_NEAR(f[i], f2[i], 1e-12 * std::abs(f2[i]));
  }
  // Mean segment number.
  store.mseg[0] = 1;
  store.mseg[1] = 3;
  const double x[2] = {0.3, 0.7};
  set_mmean(2, x, 0);
  EXPECT_DOUBLE_EQ(store.mmean, 2.4);
  set_mmean(2, x, 2);
  EXPECT_EQ(store.mmean, 3.0);
  set_mmean(1, x, 0);
  EXPECT_EQ(store.mmean, 1.0);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(store.apar[i], store.ap[0][i]);
    EXPECT_DOUBLE_EQ(store.apar_x[i], store.ap[1][i] - store.ap[2][i]);
  }
}

// Site fractions of one component against their closed forms.
TEST(TermValues, SiteFractionsClosedForms) {
  load(Fix::PureAssoc);
  const double x[1] = {0.3};  // not read by the one-component form
  V delta(25, 0), X(5, 0);
  int flag = 7;
  const double D = 50, rho = 0.004;
  // One site type holding two sites.
  store.nhb_typ[0] = 1;
  store.nhb_no(0, 0) = 2;
  delta[0] = D;
  calc_xnhb(1, x, 0, rho, delta.data(), X.data(), flag);
  EXPECT_EQ(flag, 0);
  EXPECT_NEAR(X[0], (std::sqrt(1 + 8 * rho * D) - 1) / (4 * rho * D), 1e-11);
  // Two site types of one site each, bonding only to each other.
  store.nhb_typ[0] = 2;
  store.nhb_no(0, 0) = store.nhb_no(0, 1) = 1;
  delta.assign(25, 0);
  delta[0 + 1 * (0 + 5 * 1)] = D;  // (1,1,A=1,B=2)
  delta[0 + 1 * (1 + 5 * 0)] = D;  // (1,1,A=2,B=1)
  calc_xnhb(1, x, 0, rho, delta.data(), X.data(), flag);
  const double closed = (std::sqrt(1 + 4 * rho * D) - 1) / (2 * rho * D);
  EXPECT_NEAR(X[0], closed, 1e-11);
  EXPECT_NEAR(X[1], closed, 1e-11);
  // rho = 0: one sweep, X = 1.
  calc_xnhb(1, x, 0, 0, delta.data(), X.data(), flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(X[0], 1.0);
  // A strength that drives the iteration to overflow is reported as not converged.
  delta.assign(25, -1e6);
  calc_xnhb(1, x, 0, 0.1, delta.data(), X.data(), flag);
  EXPECT_EQ(flag, 1);
  // No component has site types: nothing is written, flag 0.
  store.nhb_typ[0] = 0;
  X.assign(5, 7);
  calc_xnhb(1, x, 0, rho, delta.data(), X.data(), flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(X[0], 7.0);
}

// Strong association (water, methanol and ethanol liquids at low temperature:
// rho Delta 1e3 to 1e5): in the one-component form the two site types are replaced
// in turn, and the difference of the two fractions decays by 1 - 0.7 X per sweep.
// The substitution ended 0.3 % on either side of the solution at rho Delta 5.4e4
// (methanol at 205 K, whose liquid at 1000 Pa then came back from (T, v) at
// -52 Pa), and its density derivative likewise. Both are the solution to rounding.
TEST(TermValues, SiteFractionsOfStrongAssociation) {
  load(Fix::PureAssoc);
  store.nhb_typ[0] = 2;
  store.nhb_no(0, 0) = store.nhb_no(0, 1) = 1;
  const double x[1] = {1.0}, rho = 0.0163;
  for (double u : {1e3, 1e4, 5.4e4, 2e5}) {
    SCOPED_TRACE(u);
    const double D = u / rho;
    V delta(25, 0), D1(25, 0), X(5, 0), X1(5, 0);
    delta[0 + 1 * (0 + 5 * 1)] = delta[0 + 1 * (1 + 5 * 0)] = D;
    int flag = 7;
    calc_xnhb(1, x, 0, rho, delta.data(), X.data(), flag);
    EXPECT_EQ(flag, 0);
    const double s = std::sqrt(1 + 4 * u), closed = (s - 1) / (2 * u);
    EXPECT_NEAR(X[0] / closed, 1, 1e-12);
    EXPECT_NEAR(X[1] / closed, 1, 1e-12);
    // dX/drho at constant Delta: D dX/du of the closed form.
    const double dX = D * (4 * u / s - 2 * (s - 1)) / (4 * u * u);
    flag = 7;
    calc_dxnhb_drho(1, x, 0, rho, delta.data(), D1.data(), X.data(), X1.data(), flag);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(X1[0] / dX, 1, 1e-10);
    EXPECT_NEAR(X1[1] / dX, 1, 1e-10);
  }
}

TEST(TermValues, SiteFractionsOfOneComponentInAMixture) {
  load(Fix::Assoc);
  const int n = 3;
  V d(n), g(n * n), Dl(n * n * 25, 0), X(n * 5, 0);
  const double x[3] = {0.2, 0.3, 0.5};
  V eps(n), sig(n * n), eij(n * n);
  calc_sigeps(n, 0, 350, eps.data(), sig.data(), eij.data());
  calc_d(n, 0, 350, d.data());
  calc_gij(n, 0, d.data(), 0.1, 0.3, g.data());
  calc_deltaab(n, 0, 350, sig.data(), g.data(), Dl.data());
  int flag = 0;
  calc_xnhb(n, x, 2, 0.005, Dl.data(), X.data(), flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(X[0], 1.0);   // component 1 keeps the start value
  EXPECT_LT(X[1], 1.0);   // component 2 solved alone
  EXPECT_EQ(X[2], 0.0);   // component 3 has no sites: untouched
  // The non-associating component's rows and columns of Delta are never written.
  V D2(n * n * 25, -3);
  calc_deltaab(n, 0, 350, sig.data(), g.data(), D2.data());
  for (int b = 0; b < 5; ++b)
    for (int a = 0; a < 5; ++a)
      for (int j = 0; j < n; ++j) {
        EXPECT_EQ(D2[2 + n * (j + n * (a + 5 * b))], -3.0);
        EXPECT_EQ(D2[j + n * (2 + n * (a + 5 * b))], -3.0);
      }
}

TEST(TermValues, PolarCoefficientsAndIntegrals) {
  // One dipolar component, m >= 2, eps = 200 K, T = 300 K, eta = 0.3.
  load(Fix::Pure);
  store.mseg[0] = 2.5;
  setup();
  EXPECT_DOUBLE_EQ(store.dd_a(0, 0, 0), 0.781082410505);
  const double eps[1] = {200};
  V j2(3, 0), j3(3, 0), r2(3, 0), r3(3, 0);
  calc_j2j3(1, 300, 0.3, eps, j2.data(), j3.data());
  calc_dj2j3_drho(1, 300, 0.3, eps, r2.data(), r3.data());
  EXPECT_NEAR(j2[0], 0.5036754142, 1e-10);
  EXPECT_NEAR(j3[0], -0.1974897542, 1e-10);
  EXPECT_NEAR(r2[0], -0.0819143468, 1e-10);
  EXPECT_NEAR(r3[0], 0.1933134523, 1e-10);
  EXPECT_EQ(j2[1], 0.0);  // types outside s..e are left alone
  // m = 1 gives the u0 column; a pair of m = 1 and m = 4 the effective m = sqrt(2).
  load(Fix::Dipolar);
  store.mseg[0] = 1;
  store.mseg[1] = 4;
  setup();
  EXPECT_EQ(store.dd_a(0, 0, 0), 0.30435038064);
  EXPECT_NEAR(store.dd_a(0, 1, 0), 0.724467430917, 1e-12);
  EXPECT_EQ(store.dd_b(0, 1, 3), 0.0);
  EXPECT_EQ(store.dd_c(0, 1, 2, 4), 0.0);
  // Quadrupole tables only where all members carry a moment.
  load(Fix::Quadrupolar);
  store.qq_a(2, 0, 0) = 99;
  setup();
  EXPECT_EQ(store.qq_a(2, 0, 0), 99.0);
  EXPECT_NE(store.qq_a(1, 0, 0), 0.0);
  EXPECT_EQ(store.s, 2);
  EXPECT_EQ(store.e, 2);
}

TEST(TermValues, PolarPrefactors) {
  // A dipole-only component D and a quadrupole-only component Q.
  load(Fix::NonPolar);
  store.n = 2;
  store.dipole[0] = 1.8;
  store.quapole[1] = 4.4;
  setup();
  EXPECT_EQ(store.s, 1);
  EXPECT_EQ(store.e, 3);
  EXPECT_GT(store.gamma2(2, 0, 1), 0.0);
  EXPECT_EQ(store.gamma2(2, 1, 0), 0.0);
  EXPECT_EQ(store.gamma2(2, 0, 0), 0.0);
  EXPECT_EQ(store.gamma2(2, 1, 1), 0.0);
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k)
        if (!(i == 0 && j == 1 && k == 1)) {
          EXPECT_EQ(store.gamma3(2, i, j, k), 0.0);
        }
  EXPECT_GT(store.gamma3(2, 0, 1, 1), 0.0);
  EXPECT_LT(store.gamma3(0, 0, 0, 0), 0.0);
  EXPECT_DOUBLE_EQ(store.gamma2(0, 0, 0), std::pow(1.8, 4) / (1.5 * 1.5 * std::pow(3.5, 3)));
  // A non-polar fluid afterwards: every entry zero, the type range kept.
  load(Fix::NonPolar);
  EXPECT_EQ(store.gamma2(2, 0, 1), 0.0);
  EXPECT_EQ(store.gamma3(2, 0, 1, 1), 0.0);
  EXPECT_EQ(store.s, 1);
  EXPECT_EQ(store.e, 3);
}

TEST(TermValues, PolarTermsPureFormAndTypes) {
  load(Fix::Dipolar);
  const int n = 3;
  const double eps[3] = {200, 230, 250};
  V j2(3 * n * n), j3(3 * n * n * n), a2(3, 5), a3(3, 5), b2(3), b3(3);
  calc_j2j3(n, 300, 0.3, eps, j2.data(), j3.data());
  const double x[3] = {0.2, 0.3, 0.5};
  calc_a2a3(n, x, 1, 300, 0.005, j2.data(), j3.data(), a2.data(), a3.data());
  EXPECT_DOUBLE_EQ(a2[0], -164806748.95831627 * 0.005 * store.gamma2(0, 0, 0) * j2[0] / (300.0 * 300));
  EXPECT_EQ(a2[1], 0.0);
  EXPECT_EQ(a3[2], 0.0);
  calc_a2a3(n, x, -4, 300, 0.005, j2.data(), j3.data(), b2.data(), b3.data());
  const double x0[3] = {0.2, 0.3, 0.5};
  V c2(3), c3(3);
  calc_a2a3(n, x0, 0, 300, 0.005, j2.data(), j3.data(), c2.data(), c3.data());
  EXPECT_EQ(b2[0], c2[0]);  // a negative selector is the mixture
}

}  // namespace
