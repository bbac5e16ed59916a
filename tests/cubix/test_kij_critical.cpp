// The interaction parameter k_ij from the excess Gibbs energy, and the critical
// point of pure fluids and mixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "cubix/fixture.hpp"

using namespace cubix_test;

TEST(CubixKij, ReproducesThePublishedK12OfEveryPair) {
  for (const auto& p : kNrtlPairs) {
    SCOPED_TRACE(std::string(p.comp1) + "/" + std::string(p.comp2));
    load_pair(p.comp1, p.comp2, 0.5, false);
    int err = -1;
    cx_calc_kij::calc_kij(err);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(cx.fluid.k_ij[0][1], p.k12, 2e-4);
    EXPECT_EQ(cx.fluid.k_ij[1][0], cx.fluid.k_ij[0][1]);
    // At the root the two excess Gibbs energies agree.
    int e = 0;
    EXPECT_NEAR(cx_calc_kij::k_ij_eqn(cx.fluid.k_ij[0][1], e), 0, 1e-5);
  }
}

TEST(CubixKij, ThreeComponentsRestoreTheStore) {
  load({"methanol", "water", "acetone"}, {0.3, 0.4, 0.3});
  const auto& mw = pair("methanol", "water");
  const auto& aw = pair("acetone", "water");
  const auto& am = pair("acetone", "methanol");
  set_nrtl(0, 1, mw.a12, mw.a21, mw.alpha12, mw.t12_k, mw.p12_bar);
  set_nrtl(2, 1, aw.a12, aw.a21, aw.alpha12, aw.t12_k, aw.p12_bar);
  set_nrtl(2, 0, am.a12, am.a21, am.alpha12, am.t12_k, am.p12_bar);
  cubix::State before = cx;
  int err = -1;
  cx_calc_kij::calc_kij(err);
  ASSERT_EQ(err, 0);
  EXPECT_NEAR(cx.fluid.k_ij[0][1], mw.k12, 2e-4);
  EXPECT_NEAR(cx.fluid.k_ij[1][2], aw.k12, 2e-4);
  EXPECT_NEAR(cx.fluid.k_ij[0][2], am.k12, 2e-4);
  // Everything but the pair parameters k_ij is exactly as before.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (i != j) before.fluid.k_ij[i][j] = cx.fluid.k_ij[i][j];
  EXPECT_EQ(std::memcmp(&before.fluid, &cx.fluid, sizeof before.fluid), 0);
}

TEST(CubixKij, OneComponentAndNoRoot) {
  load({"water"}, {1.0});
  int err = 77;
  cx_calc_kij::calc_kij(err);
  EXPECT_EQ(err, 77);
  // A pair whose residual keeps one sign over [-1.5, 1]: 500, k_ij left at 1.
  load_pair("methanol", "water", 0.5, false);
  cx.fluid.tau[0][1] = 40;
  cx.fluid.tau[1][0] = 40;
  cx.fluid.alfa[0][1] = cx.fluid.alfa[1][0] = 0;
  err = -1;
  cx_calc_kij::calc_kij(err);
  EXPECT_EQ(err, 500);
  EXPECT_EQ(cx.fluid.k_ij[0][1], 1.0);
}

TEST(CubixCritical, PureFluidAndTwinBinary) {
  load({"propane"}, {1.0});
  double t = 0, p = 0, v = 0;
  int err = -1;
  cx_critpoint::cx_calc_critpoint(t, p, v, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(t, 369.8);
  EXPECT_EQ(p, 4.25e6);
  EXPECT_EQ(cx.fluid.vc[0], v);
  // Two identical components without excess Gibbs energy behave as the pure fluid.
  load({"propane", "propane"}, {0.4, 0.6});
  cx.fluid.alfa[0][1] = cx.fluid.alfa[1][0] = 0.3;
  err = -1;
  cx_critpoint::cx_calc_critpoint(t, p, v, err);
  EXPECT_EQ(err, 0);
  EXPECT_NEAR(t, 369.8, 1e-3);
  EXPECT_NEAR(p, 4.25e6, 50);
  EXPECT_GT(cx.fluid.vc[0], 0);
  EXPECT_EQ(cx.fluid.vc[0], cx.fluid.vc[1]);
}

TEST(CubixCritical, BinaryPointSatisfiesBothCriteria) {
  load_pair("benzene", "toluene", 0.5);
  double t = 0, p = 0, v = 0;
  int err = -1;
  cx_critpoint::cx_calc_critpoint(t, p, v, err);
  ASSERT_EQ(err, 0);
  EXPECT_GT(t, 562.2);
  EXPECT_LT(t, 591.8);
  EXPECT_GT(p, 4.0e6);
  EXPECT_LT(p, 5.5e6);
  // det Q and the cubic form along the null vector vanish there.
  double lng[2], dlng[4], d2lng[8], Q[4], Qs[4], dn[2], det = 0, am, bm;
  const double* z = cx.fluid.z;
  cx_ge_lngamma_module::calc_lngamma(z, lng);
  cx_ge_lngamma_module::calc_dlngamma(z, dlng);
  cx_ge_lngamma_module::calc_d2lngamma(z, d2lng);
  cx_ab_module::calc_abmix(z, t, am, bm);
  const double r = v / bm;
  cx_helmholtz::d2_helm(z, lng, dlng, t, r, Q);
  std::memcpy(Qs, Q, sizeof Q);
  cubix::cx_determinant(2, Q, det, err);
  const double scale = std::fabs(Q[0] * Q[3]);
  EXPECT_LT(std::fabs(det), 1e-6 * scale);
  cubix::cx_solution_vector(2, Qs, dn);
  double cubic = 0;
  cx_helmholtz::d3_helm(lng, dlng, d2lng, dn, t, r, cubic);
  EXPECT_LT(std::fabs(cubic), 1e-3);
  expect_rel(cx_calc_p::calc_p(t, v, am, bm), p, 1e-12, "pcr = P(tcr, vcr)");
  // The cubic form is odd and of third degree in the direction.
  const double dn2[2] = {2 * dn[0], 2 * dn[1]}, dnm[2] = {-dn[0], -dn[1]};
  double c1 = 0, c2 = 0, cm = 0;
  cx_helmholtz::d3_helm(lng, dlng, d2lng, dn, t, 3.0, c1);
  cx_helmholtz::d3_helm(lng, dlng, d2lng, dn2, t, 3.0, c2);
  cx_helmholtz::d3_helm(lng, dlng, d2lng, dnm, t, 3.0, cm);
  expect_rel(c2, 8 * c1, 1e-12, "cubic form scales by 8");
  expect_rel(cm, -c1, 1e-12, "cubic form is odd");
}

TEST(CubixCritical, SecondAndThirdDerivativesOfTheHelmholtzEnergy) {
  // Q is (T/100) times the Hessian of A/RT in the mole numbers at constant T and V:
  // compare with differences of ln phi_i + ln x_i at constant T and total volume.
  load_pair("methanol", "water", 0.35);
  const double* z = cx.fluid.z;
  const double T = 520;
  double lng[2], dlng[4], Q[4], am, bm;
  cx_ge_lngamma_module::calc_lngamma(z, lng);
  cx_ge_lngamma_module::calc_dlngamma(z, dlng);
  cx_ab_module::calc_abmix(z, T, am, bm);
  const double r = 4.0, V = r * bm;
  cx_helmholtz::d2_helm(z, lng, dlng, T, r, Q);
  // mu_i/RT - ln(V...) = d(A/RT)/dn_i; with the residual from ln phi at (T, V, n):
  // d(A/RT)/dn_i = ln phi_i + ln(x_i P/(R T)) + const, P from the cubic at V/n.
  auto mu = [&](double n0, double n1, int i) {
    const double s = n0 + n1;
    const double y[2] = {n0 / s, n1 / s};
    double a, b;
    cx_ab_module::calc_abmix(y, T, a, b);
    const double v = V / s, p = cx_calc_p::calc_p(T, v, a, b);
    double ln[2];
    int e = 0;
    cx_fugacity::calc_lnfimix_ptv(y, a, b, T, p, v, ln, e);
    return ln[i] + std::log(y[i] * p * s / (8.314 * T * s));
  };
  const double h = 1e-6;
  for (int i = 0; i < 2; ++i) {
    const double dj0 = (mu(z[0] + h, z[1], i) - mu(z[0] - h, z[1], i)) / (2 * h);
    const double dj1 = (mu(z[0], z[1] + h, i) - mu(z[0], z[1] - h, i)) / (2 * h);
    expect_rel(Q[i + 0 * 2], T / 100 * dj0, 1e-6, "Q_i0");
    expect_rel(Q[i + 1 * 2], T / 100 * dj1, 1e-6, "Q_i1");
  }
  // A component absent from the composition adds no ideal term.
  cx.fluid.z[0] = 0;
  cx.fluid.z[1] = 1;
  cx_ge_lngamma_module::calc_lngamma(cx.fluid.z, lng);
  cx_ge_lngamma_module::calc_dlngamma(cx.fluid.z, dlng);
  cx_helmholtz::d2_helm(cx.fluid.z, lng, dlng, T, r, Q);
  for (double q : Q) EXPECT_TRUE(std::isfinite(q));
}

TEST(CubixCritical, FailedNewtonStageWritesFillValues) {
  // A mixture critical below 100 K: the bracketing result is discarded as implausible
  // and the temperature Newton, held above 120 K, cannot converge.
  load({"propane", "n-butane"}, {0.5, 0.5});
  cx.fluid.alfa[0][1] = cx.fluid.alfa[1][0] = 0.3;
  cx.fluid.tc[0] = 50;
  cx.fluid.tc[1] = 60;
  double t = 1, p = 1, v = 1;
  int err = -1;
  cx_critpoint::calc_critpoint_brent(t, p, v, err);
  EXPECT_EQ(err, 0);
  EXPECT_LT(t, 100);
  cx_critpoint::cx_calc_critpoint(t, p, v, err);
  EXPECT_EQ(err, 321);
  EXPECT_EQ(t, -8615.65);
  EXPECT_EQ(p, -888880000.0);
  EXPECT_EQ(v, -8888.8);
  EXPECT_GT(cx.fluid.vc[0], 0);  // written also when the point fails
  EXPECT_GT(cx.fluid.vc[1], 0);
  // The pseudo-critical point: mole-fraction means of Tc and Pc.
  load_pair("benzene", "toluene", 0.5);
  cx_critpoint::calc_critpoint_pseudo(t, p, v, err);
  EXPECT_DOUBLE_EQ(t, 0.5 * (562.2 + 591.8));
  EXPECT_DOUBLE_EQ(p, 0.5 * (4.89e6 + 4.1e6));
  EXPECT_GT(v, 0);
}
