// Alpha function, cross term, excess-Gibbs models, Wong-Sandler sums and the a and
// b parameters: values, identities and every derivative against central differences.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "common/notavail.hpp"
#include "cubix/fixture.hpp"

using namespace cubix_test;
namespace ab = cx_ab_module;
namespace ge = cx_ge_lngamma_module;

namespace {

// Runs the routines from order 0 up to the one asked for and hands back what the last of them
// wrote into v. For order 2 that is three calls, and v ends as the second temperature derivative
// of alpha.
double alpha_at(int i, double T, int order) {
  double v = 0;
  cx_alpha_module::calc_alpha(i, T, v);
  if (order >= 1) cx_alpha_module::calc_dalpha_dt(i, T, v);
  if (order >= 2) cx_alpha_module::calc_d2alpha_dt2(i, T, v);
  if (order >= 3) cx_alpha_module::calc_d3alpha_dt3(i, T, v);
  return v;
}

// Starts from the propane record and overrides only three fields, so the critical pressure stays
// that of propane. With Tc at 500 K the reduced temperature is T / 500. The overrides last until
// the next load, so a test has to call this again after loading another fluid.
void synthetic_component(double omega, double k1) {
  load({"propane"}, {1.0});
  cx.fluid.tc[0] = 500;
  cx.fluid.omega[0] = omega;
  cx.fluid.k1[0] = k1;
}

}  // namespace

TEST(CubixAlpha, DerivativesAgreeWithCentralDifferences) {
  synthetic_component(0.3, 0.05);
  // The values lie on both sides of Tc: 0.96 gives 480 K and 1.2 gives 600 K. The step scales with
  // T, for example 0.002 K at 200 K.
  for (double tr : {0.4, 0.7, 0.96, 1.2}) {
    const double T = 500 * tr, h = 1e-5 * T;
    for (int order = 1; order <= 3; ++order) {
      // Each order is compared with a difference of the order just below it, so the numerical side
      // is always a single first difference. An error in one order therefore shows up at that
      // order and at the next one.
      const double num = central([&](double t) { return alpha_at(0, t, order - 1); }, T, h);
      expect_rel(alpha_at(0, T, order), num, 1e-6, "alpha derivative");
    }
    const double dk = central([&](double t) { return cx_k_sv_module::k_sv(0, t); }, T, h);
    expect_rel(cx_k_sv_module::dk_sv(0, T), dk, 1e-6, "kappa'");
    const double d2k = central([&](double t) { return cx_k_sv_module::dk_sv(0, t); }, T, h);
    expect_rel(cx_k_sv_module::d2k_sv(0, T), d2k, 1e-6, "kappa''");
    const double d3k = central([&](double t) { return cx_k_sv_module::d2k_sv(0, t); }, T, h);
    expect_rel(cx_k_sv_module::d3k_sv(0, T), d3k, 1e-5, "kappa'''");
  }
}

TEST(CubixAlpha, UnityAtTcAndKappa0WithoutKappa1) {
  for (double w : {0.0, 0.3, 0.6})
    for (double k1 : {-0.1, 0.0, 0.07}) {
      synthetic_component(w, k1);
      // Alpha is the square of 1 + kappa * (1 - sqrt(T/Tc)). At T = Tc the bracket is 1 whatever
      // kappa is, so omega and kappa1 must have no influence here.
      EXPECT_DOUBLE_EQ(alpha_at(0, 500, 0), 1.0);
    }
  synthetic_component(0.3, 0.0);
  // The cubic in omega is written out for omega = 0.3, with 0.09 and 0.027 as its square and cube.
  // The sum is about 0.81092.
  const double k0 = 0.378893 + 1.4897153 * 0.3 - 0.17131848 * 0.09 + 0.0196554 * 0.027;
  for (double T : {200.0, 450.0, 700.0}) {
    // With kappa1 zero the temperature-dependent part of kappa drops out. Kappa must then equal k0
    // below and above Tc, and its derivatives must be exactly zero, not merely small.
    EXPECT_DOUBLE_EQ(cx_k_sv_module::k_sv(0, T), k0);
    EXPECT_EQ(cx_k_sv_module::dk_sv(0, T), 0.0);
    EXPECT_EQ(cx_k_sv_module::d3k_sv(0, T), 0.0);
    // With constant kappa, alpha is u squared. Its derivative is 2 u times du/dT = -k0 / (2 * 500
    // * sqrt(tr)), which gives the closed form checked in the next line.
    const double tr = T / 500, u = 1 + k0 * (1 - std::sqrt(tr));
    EXPECT_NEAR(alpha_at(0, T, 1), -k0 * u / (500 * std::sqrt(tr)), 1e-15);
  }
}

TEST(CubixAb, StoredProductsAndOneComponentMixture) {
  load({"propane"}, {1.0});
  double a = 0, b = 0;
  ab::calc_ab(0, 300, a, b);
  // These two checks use exact equality, so they also pin the rounded constants and the order of
  // multiplication and division. Regrouping the product in the library can change the last bit and
  // fail here.
  EXPECT_EQ(b, 0.6467959440000001 * 369.8 / 4.25e6);
  EXPECT_EQ(cx.ab.ac[0], 31.60527018206 * 369.8 * 369.8 / 4.25e6);
  ab::calc_ab(0, 369.8, a, b);
  EXPECT_DOUBLE_EQ(a, cx.ab.ac[0]);  // alpha(Tc) = 1
  // The call at Tc overwrote a. It is taken at 300 K again because the mixture results below are
  // computed at that temperature.
  ab::calc_ab(0, 300, a, b);
  const double x[1] = {1.0};
  double am = 0, bm = 0, abar[1], bbar[1];
  ab::calc_abmix(x, 300, am, bm);
  expect_rel(bm, b, 1e-14, "b_m");
  expect_rel(am, a, 1e-13, "a_m");
  ab::calc_dabmix_dn(x, 300, bm, abar, bbar);
  // The barred quantities are mole-number derivatives at n = 1: bbar of n b and abar of n^2 a. For
  // one component these are b and 2 n a, hence the factor 2 on a only.
  expect_rel(bbar[0], b, 1e-13, "bbar");
  expect_rel(abar[0], 2 * a, 1e-13, "abar");
}

TEST(CubixCrossTerm, MeansZerosAndAsymmetry) {
  load({"methanol", "water"}, {0.5, 0.5});
  const double a[2] = {1.2, 0.6}, b[2] = {4e-5, 2e-5}, da[2] = {-3e-3, -1e-3}, T = 350;
  double c[4];
  cx_crossover_module::calc_cij(a, b, T, c);
  // The pure terms are b - a/(RT). With RT = 2909.9 they are about -3.724e-4 and -1.862e-4, so the
  // cross term without interaction parameter is their mean, about -2.793e-4. The matrix is stored
  // by columns, entry (i, j) at i + j * 2.
  const double p0 = b[0] - a[0] / (8.314 * T), p1 = b[1] - a[1] / (8.314 * T);
  EXPECT_DOUBLE_EQ(c[0 + 1 * 2], 0.5 * (p0 + p1));
  EXPECT_DOUBLE_EQ(c[0], p0);
  // The two halves of k_ij are set differently on purpose. A value of 1 must remove entry (0, 1)
  // and its temperature derivative exactly, while entry (1, 0) follows its own parameter and stays
  // different. A routine that mirrored one half onto the other would fail the last check.
  cx.fluid.k_ij[0][1] = 1;
  cx.fluid.k_ij[1][0] = 0.2;
  double dc[4];
  cx_crossover_module::calc_cij(a, b, T, c);
  cx_crossover_module::calc_dcij_dt(a, da, T, dc);
  EXPECT_EQ(c[0 + 1 * 2], 0.0);
  EXPECT_EQ(dc[0 + 1 * 2], 0.0);
  EXPECT_NE(c[1 + 0 * 2], c[0 + 1 * 2]);
}

// a_i(T) of the store for the cross-term and Q/D derivative checks.
struct ComponentA {
  // There are no temperature derivatives of b, because b depends on Tc and the critical pressure
  // alone.
  double a[2], da[2], d2a[2], d3a[2], b[2];
};
ComponentA component_a(double T) {
  ComponentA r{};
  for (int i = 0; i < 2; ++i) {
    ab::calc_ab(i, T, r.a[i], r.b[i]);
    ab::calc_da_dt(i, T, r.da[i]);
    ab::calc_d2a_dt2(i, T, r.d2a[i]);
    ab::calc_d3a_dt3(i, T, r.d3a[i]);
  }
  return r;
}

TEST(CubixCrossTerm, TemperatureDerivativesAgreeWithCentralDifferences) {
  load_pair("methanol", "water", 0.4);
  const double T = 350, h = 0.01;
  // The component terms are rebuilt at each t, so the difference includes the change of a(T) as
  // well as the explicit 1/T. With A held at the centre temperature the a' contribution would be
  // missing. The index k is the flat position in the 2 by 2 matrix.
  auto cij = [&](double t, int order, int k) {
    const auto A = component_a(t);
    double c[4];
    if (order == 0) cx_crossover_module::calc_cij(A.a, A.b, t, c);
    if (order == 1) cx_crossover_module::calc_dcij_dt(A.a, A.da, t, c);
    if (order == 2) cx_crossover_module::calc_d2cij_dt2(A.a, A.da, A.d2a, t, c);
    if (order == 3) cx_crossover_module::calc_d3cij_dt3(A.a, A.da, A.d2a, A.d3a, t, c);
    return c[k];
  };
  for (int k = 0; k < 4; ++k)
    for (int order = 1; order <= 3; ++order)
      expect_rel(cij(T, order, k), central([&](double t) { return cij(t, order - 1, k); }, T, h), 1e-6, "c_ij");
}

TEST(CubixNrtl, GibbsDuhemSymmetryScalingAndDerivatives) {
  load({"methanol", "water", "ethanol"}, {0.2, 0.5, 0.3});
  set_nrtl(0, 1, -189.047, 792.804, 0.2999, 350, 5);
  set_nrtl(1, 2, 1241.743, -57.960, 0.2937, 360, 5);
  set_nrtl(0, 2, 150, 80, 0.3, 340, 1);
  const int n = 3;
  // x2 is x doubled and is deliberately not normalised. The total excess Gibbs energy must double
  // with the amounts, while ln gamma depends on the composition only and must not change.
  const double x[3] = {0.2, 0.5, 0.3}, x2[3] = {0.4, 1.0, 0.6};
  double g = 0, g2 = 0, lng[3], lng2[3], d1[9], d2[27];
  ge::calc_gert(x, g);
  ge::calc_gert(x2, g2);
  ge::calc_lngamma(x, lng);
  ge::calc_lngamma(x2, lng2);
  ge::calc_dlngamma(x, d1);
  ge::calc_d2lngamma(x, d2);
  EXPECT_NEAR(g2, 2 * g, 1e-14);
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(lng2[i], lng[i], 1e-14);
    sum += x[i] * lng[i];
  }
  EXPECT_NEAR(sum, g, 1e-14);
  // ln gamma_i is the derivative of the total gE/RT with respect to n_i, so its own derivatives
  // form a symmetric matrix. The Gibbs-Duhem relation makes the sum of x_i times column j vanish
  // for every j.
  for (int j = 0; j < n; ++j) {
    double gd = 0;
    for (int i = 0; i < n; ++i) {
      gd += x[i] * d1[i + j * n];
      EXPECT_NEAR(d1[i + j * n], d1[j + i * n], 1e-13);
    }
    EXPECT_NEAR(gd, 0, 1e-13);
  }
  // Mole-number derivatives against central differences of ln gamma and its derivative.
  const double h = 1e-6;
  // Only amount j is moved and the others are not rescaled, since the derivatives are with respect
  // to mole numbers. The vector then sums to 1 + h or 1 - h, which the routines have to accept.
  for (int j = 0; j < n; ++j) {
    double xp[3] = {x[0], x[1], x[2]}, xm[3] = {x[0], x[1], x[2]};
    xp[j] += h;
    xm[j] -= h;
    double lp[3], lm[3], dp[9], dm[9];
    ge::calc_lngamma(xp, lp);
    ge::calc_lngamma(xm, lm);
    ge::calc_dlngamma(xp, dp);
    ge::calc_dlngamma(xm, dm);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(d1[i + j * n], (lp[i] - lm[i]) / (2 * h), 1e-8);
      // In the third-order array the last index j is the amount that is moved: entry (i, k, j)
      // sits at i + k * n + j * n * n.
      for (int k = 0; k < n; ++k) EXPECT_NEAR(d2[i + k * n + j * n * n], (dp[i + k * n] - dm[i + k * n]) / (2 * h), 1e-7);
    }
  }
}

TEST(CubixNrtl, OneComponentAndInfiniteDilution) {
  load({"water"}, {1.0});
  // The outputs start at 1 so that the zeros below prove that the routines wrote them.
  double g = 1, lng[1] = {1};
  const double x1[1] = {1};
  ge::calc_gert(x1, g);
  ge::calc_lngamma(x1, lng);
  EXPECT_EQ(g, 0.0);
  EXPECT_EQ(lng[0], 0.0);
  load_pair("methanol", "water", 0.0);
  const double x[2] = {0.0, 1.0};
  double l[2], d[4];
  ge::calc_lngamma(x, l);
  ge::calc_dlngamma(x, d);
  const auto& f = cx.fluid;
  // This is the NRTL limit for component 1 infinitely dilute in component 2. The value must come
  // out finite and correct at x = 0 itself, without a small fraction put in its place.
  EXPECT_NEAR(l[0], f.tau[1][0] + f.tau[0][1] * std::exp(-f.alfa[0][1] * f.tau[0][1]), 1e-14);
  for (double v : d) EXPECT_TRUE(std::isfinite(v));
}

// Parameters changed in place between calls (no new set-up) must be the ones used:
// each case against the same parameters in a fresh store.
TEST(CubixNrtl, ParametersChangedInPlaceAreUsed) {
  struct Case {
    double a12, a21, alpha;
  };
  // From an ideal solution to NRTL, to alpha 0 (the exponents stay zero while tau
  // changes) and back to the ideal solution.
  const Case cases[] = {{0, 0, 0.3}, {-189.047, 792.804, 0.2999}, {300, 100, 0.0}, {0, 0, 0.0}, {50, 20, 0.3}};
  const double x[2] = {0.3, 0.7};
  // Fills seven values: gE/RT at 0, the two ln gamma at 1 and 2, and their four mole-number
  // derivatives from 3 on. The index k in a failure message refers to this layout.
  auto values = [&](double* out) {
    ge::calc_gert(x, out[0]);
    ge::calc_lngamma(x, out + 1);
    ge::calc_dlngamma(x, out + 3);
  };
  load_pair("methanol", "water", 0.3, false);
  for (const auto& c : cases) {
    // From the second case on, the store was last evaluated with the parameters of the case
    // before. Terms kept from that evaluation must not survive this change, so the results are
    // compared exactly with those taken after a new load.
    set_nrtl(0, 1, c.a12, c.a21, c.alpha, 350, 5);
    double kept[7], fresh[7];
    values(kept);
    load_pair("methanol", "water", 0.3, false);
    set_nrtl(0, 1, c.a12, c.a21, c.alpha, 350, 5);
    values(fresh);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(kept[k], fresh[k]) << "a12 " << c.a12 << " alpha " << c.alpha << " k " << k;
    // Two equal but wrong results would pass the comparison above. Zero energies must therefore
    // give exactly zero throughout, and the other cases must give a nonzero ln gamma.
    if (c.a12 == 0 && c.a21 == 0)
      for (int k = 0; k < 7; ++k) EXPECT_EQ(kept[k], 0.0);
    else
      EXPECT_NE(kept[1], 0.0);
  }
}

TEST(CubixVanLaar, LimitsZeroParametersAndMarkers) {
  load({"acetone", "water"}, {0.5, 0.5}, 5);
  cx.fluid.tau[0][1] = 1.7;
  cx.fluid.tau[1][0] = 0.9;
  // At either end the dilute component takes its own parameter as ln gamma: 0.9 for component 2 at
  // x1 = 1, and 1.7 for component 1 at x1 = 0. The present component has ln gamma 0, so gE/RT, the
  // mole-fraction sum of both, is 0.
  struct Case {
    double x1, g1, g2;
  } cases[] = {{1, 0, 0.9}, {0, 1.7, 0}};
  for (auto c : cases) {
    const double x[2] = {c.x1, 1 - c.x1};
    double l[2], g = -1;
    ge::calc_lngamma(x, l);
    ge::calc_gert(x, g);
    EXPECT_DOUBLE_EQ(l[0], c.g1);
    EXPECT_DOUBLE_EQ(l[1], c.g2);
    EXPECT_EQ(g, 0.0);
  }
  double d1[4], d2[8];
  const double x[2] = {0.3, 0.7};
  ge::calc_dlngamma(x, d1);
  ge::calc_d2lngamma(x, d2);
  // For this model code the derivative routines fill each entry with the marker NA instead of a
  // number. A caller has to test for it before using the arrays.
  for (double v : d1) EXPECT_EQ(v, common::NA);
  for (double v : d2) EXPECT_EQ(v, common::NA);
  // A pure fluid of this code has zero parameters: an ideal solution, not NaN.
  load({"water"}, {1.0}, 5);
  const double xp[1] = {1.0};
  double g = -1, l[1] = {-1};
  ge::calc_gert(xp, g);
  ge::calc_lngamma(xp, l);
  EXPECT_EQ(g, 0.0);
  EXPECT_EQ(l[0], 0.0);
  // Other model codes leave the outputs alone.
  cx.fluid.modelcode = 9;
  g = 42;
  ge::calc_gert(xp, g);
  EXPECT_EQ(g, 42.0);
}

TEST(CubixUniquac, ZeroFractionDerivativesAndMarker) {
  load({"acetone", "water", "methanol"}, {0.3, 0.5, 0.2}, 6);
  auto& f = cx.fluid;
  const double r[3] = {2.5735, 0.92, 1.4311}, q[3] = {2.336, 1.4, 1.432};
  const double u[3][3] = {{0, 530.99, -50}, {-100.71, 0, 210}, {120, -80, 0}};
  for (int i = 0; i < 3; ++i) {
    f.r_uq[i] = r[i];
    f.q_uq[i] = q[i];
    for (int j = 0; j < 3; ++j) {
      f.u_0ij[i][j] = u[i][j];
      // The temperature coefficients are antisymmetric: -0.6 for (0, 2), 0.6 for (2, 0) and 0 on
      // the diagonal, where the energies u are zero too.
      f.u_tij[i][j] = 0.3 * (i - j);
      f.tbin[i][j] = 330;
    }
  }
  const int n = 3;
  const double x[3] = {0.3, 0.5, 0.2};
  double g = 0, lng[3], d1[9], d2[27];
  ge::calc_gert(x, g);
  ge::calc_lngamma(x, lng);
  ge::calc_dlngamma(x, d1);
  ge::calc_d2lngamma(x, d2);
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += x[i] * lng[i];
  EXPECT_NEAR(sum, g, 1e-14);
  // First derivatives are available for this model, but second ones are not: all 27 entries carry
  // the marker.
  for (double v : d2) EXPECT_EQ(v, common::NA);
  const double h = 1e-6;
  for (int j = 0; j < n; ++j) {
    double xp[3] = {x[0], x[1], x[2]}, xm[3] = {x[0], x[1], x[2]};
    xp[j] += h;
    xm[j] -= h;
    double lp[3], lm[3];
    ge::calc_lngamma(xp, lp);
    ge::calc_lngamma(xm, lm);
    double gd = 0;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(d1[i + j * n], (lp[i] - lm[i]) / (2 * h), 1e-8) << i << j;
      gd += x[i] * d1[i + j * n];
    }
    EXPECT_NEAR(gd, 0, 1e-13);
  }
  // A component absent from the composition: ln gamma 0, no share in gE/RT.
  const double x0[3] = {0.0, 0.6, 0.4};
  double l0[3], g0 = 0;
  ge::calc_lngamma(x0, l0);
  ge::calc_gert(x0, g0);
  // This differs from NRTL, which returns the infinite-dilution value at x = 0. Here ln gamma of
  // an absent component is set to zero, so it must not be read as a limit.
  EXPECT_EQ(l0[0], 0.0);
  EXPECT_NEAR(g0, 0.6 * l0[1] + 0.4 * l0[2], 1e-14);
}

TEST(CubixQd, EulerRelationsAndPureLimit) {
  load_pair("acetone", "methanol", 0.35);
  const int n = 2;
  const double x[2] = {0.35, 0.65}, T = 330;
  const auto A = component_a(T);
  double g = 0, lng[2], d1[4], Q = 0, D = 0, Qj[2], Dj[2], Qjk[4], Djk[4];
  ge::calc_gert(x, g);
  ge::calc_lngamma(x, lng);
  ge::calc_dlngamma(x, d1);
  cx_qd_ws_module::calc_qd(x, A.a, A.b, g, T, Q, D);
  cx_qd_ws_module::calc_dqd_dz(x, A.a, A.b, lng, T, Qj, Dj);
  cx_qd_ws_module::calc_d2qd_dz2(A.a, A.b, d1, T, Qjk, Djk);
  // Q is of second degree in the mole numbers and D of first degree. Euler's theorem then gives 2
  // Q and D for the sums over the gradients, and the second derivatives of Q must sum back to Q_j.
  expect_rel(x[0] * Qj[0] + x[1] * Qj[1], 2 * Q, 1e-13, "sum x Q_j");
  expect_rel(x[0] * Dj[0] + x[1] * Dj[1], D, 1e-13, "sum x D_i");
  for (int j = 0; j < n; ++j) {
    expect_rel(x[0] * Qjk[j + 0 * n] + x[1] * Qjk[j + 1 * n], Qj[j], 1e-13, "sum x Q_jk");
    EXPECT_DOUBLE_EQ(Djk[0 + 1 * n], Djk[1 + 0 * n]);
  }
  // One component without excess Gibbs energy: Q/(1 - D) = b.
  load({"propane"}, {1.0});
  double a = 0, b = 0;
  ab::calc_ab(0, 300, a, b);
  const double x1[1] = {1.0};
  cx_qd_ws_module::calc_qd(x1, &a, &b, 0.0, 300, Q, D);
  // For one component Q = b - a/(RT) and D = a/(b R T) when gE is zero. Q is then b (1 - D), and
  // the quotient returns b whatever a is.
  expect_rel(Q / (1 - D), b, 1e-14, "Q/(1-D)");
  // a proportional to T: the D derivatives vanish.
  const double ap[2] = {2.0 * T * 1e-3, 3.0 * T * 1e-3}, dap[2] = {2e-3, 3e-3}, z2[2] = {0, 0};
  double dQ = 0, dD = 1, d2Q, d2D = 1, d3Q, d3D = 1, QT[2], DT[2];
  // The store still holds pure propane from the check above, so the pair has to be loaded again.
  // A.b is from the earlier evaluation of the same pair and remains valid.
  load_pair("acetone", "methanol", 0.35);
  cx_qd_ws_module::calc_dqd_dt(2, x, ap, A.b, dap, T, dQ, dD);
  cx_qd_ws_module::calc_d2qd_dt2(2, x, ap, A.b, dap, z2, T, d2Q, d2D);
  cx_qd_ws_module::calc_d3qd_dt3(2, x, ap, A.b, dap, z2, z2, T, d3Q, d3D);
  cx_qd_ws_module::calc_d2qd_dzdt(2, x, ap, A.b, dap, T, QT, DT);
  EXPECT_NEAR(dD, 0, 1e-18);
  EXPECT_NEAR(d2D, 0, 1e-18);
  EXPECT_NEAR(d3D, 0, 1e-18);
  EXPECT_NEAR(DT[0], 0, 1e-18);
  EXPECT_NEAR(DT[1], 0, 1e-18);
}

namespace {
// a_m, b_m and the T-derivatives of the mixture at (x, T) in the calling order.
struct AbMix {
  double a, b, a1, b1, a2, b2, a3, b3;
};
// The component count comes from the store, so x must have as many entries as the mixture last
// loaded.
AbMix abmix(const double* x, double T) {
  AbMix r{};
  const int n = cx.fluid.n;
  ab::calc_abmix(x, T, r.a, r.b);
  ab::calc_dabmix_dt(n, x, T, r.a1, r.b1);
  ab::calc_d2abmix_dt2(n, x, T, r.a2, r.b2);
  ab::calc_d3abmix_dt3(n, x, T, r.a3, r.b3);
  return r;
}
}  // namespace

TEST(CubixAbMix, TemperatureDerivativesAgreeWithCentralDifferences) {
  load({"methanol", "water", "acetone"}, {0.3, 0.5, 0.2});
  set_nrtl(0, 1, -189.047, 792.804, 0.2999, 350, 5, 0.09);
  set_nrtl(0, 2, 296.244, 118.081, 0.3003, 328.15, 1.01325, 0.11);
  set_nrtl(1, 2, 1324.981, 814.146, 0.5663, 340, 5, 0.31);
  const double x[3] = {0.3, 0.5, 0.2};
  for (double T : {300.0, 420.0, 600.0}) {
    const double h = 1e-3;
    // m is a copy taken at the centre temperature, so the shifted evaluations that follow cannot
    // alter it.
    const auto m = abmix(x, T);
    auto at = [&](double t) { return abmix(x, t); };
    expect_rel(m.a1, (at(T + h).a - at(T - h).a) / (2 * h), 1e-7, "a'");
    expect_rel(m.b1, (at(T + h).b - at(T - h).b) / (2 * h), 1e-7, "b'");
    expect_rel(m.a2, (at(T + h).a1 - at(T - h).a1) / (2 * h), 1e-6, "a''");
    expect_rel(m.b2, (at(T + h).b1 - at(T - h).b1) / (2 * h), 1e-6, "b''");
    expect_rel(m.a3, (at(T + h).a2 - at(T - h).a2) / (2 * h), 1e-5, "a'''");
    expect_rel(m.b3, (at(T + h).b2 - at(T - h).b2) / (2 * h), 1e-5, "b'''");
  }
}

TEST(CubixAbMix, MoleNumberDerivativesAgreeWithCentralDifferences) {
  load({"methanol", "water", "acetone"}, {0.3, 0.5, 0.2});
  set_nrtl(0, 1, -189.047, 792.804, 0.2999, 350, 5, 0.09);
  set_nrtl(0, 2, 296.244, 118.081, 0.3003, 328.15, 1.01325, 0.11);
  set_nrtl(1, 2, 1324.981, 814.146, 0.5663, 340, 5, 0.31);
  const int n = 3;
  const double x[3] = {0.3, 0.5, 0.2}, T = 350;
  double am, bm, abar[3], bbar[3], A2[9], B2[9], a1, b1, dab[3], dbb[3], A3[27], B3[27];
  // The order matters because results feed later calls: bm goes into every mole-number derivative,
  // bbar into the second and mixed ones, b1 into the mixed one and B2 into the third.
  ab::calc_abmix(x, T, am, bm);
  ab::calc_dabmix_dt(n, x, T, a1, b1);
  ab::calc_dabmix_dn(x, T, bm, abar, bbar);
  ab::calc_d2abmix_dn2(n, x, T, bm, bbar, A2, B2);
  ab::calc_d2abmix_dndt(n, x, T, bm, bbar, b1, dab, dbb);
  ab::calc_d3abmix_dn3(n, x, T, bm, bbar, B2, A3, B3);
  // n b_m and n^2 a_m (with 1/n at n = 1) as functions of the mole numbers.
  auto nb = [&](const double* m) {
    const double s = m[0] + m[1] + m[2];
    // calc_abmix is given mole fractions, so the amounts are divided by their sum and the factors
    // s and s^2 are put back on the results. Without them the differences would miss the change in
    // total amount.
    const double y[3] = {m[0] / s, m[1] / s, m[2] / s};
    double a, b;
    ab::calc_abmix(y, T, a, b);
    return std::pair{s * b, s * s * a};
  };
  // Gives the analytic gradient at amounts that need not sum to 1. The derivative of n b depends
  // on composition only and needs no factor, whereas that of n^2 a grows with the total amount.
  auto grad = [&](const double* m, int j, double* gb, double* ga) {
    const double s = m[0] + m[1] + m[2];
    const double y[3] = {m[0] / s, m[1] / s, m[2] / s};
    double a, b, ab_[3], bb_[3];
    ab::calc_abmix(y, T, a, b);
    ab::calc_dabmix_dn(y, T, b, ab_, bb_);
    *gb = bb_[j];
    *ga = s * ab_[j];  // d(n^2 a)/dn_j = n abar_j
  };
  const double h = 1e-6;
  for (int j = 0; j < n; ++j) {
    double p[3] = {x[0], x[1], x[2]}, q[3] = {x[0], x[1], x[2]};
    p[j] += h;
    q[j] -= h;
    expect_rel(bbar[j], (nb(p).first - nb(q).first) / (2 * h), 1e-7, "bbar");
    expect_rel(abar[j], (nb(p).second - nb(q).second) / (2 * h), 1e-7, "abar");
    for (int i = 0; i < n; ++i) {
      double gbp, gap, gbm, gam;
      grad(p, i, &gbp, &gap);
      grad(q, i, &gbm, &gam);
      expect_rel(B2[i + j * n], (gbp - gbm) / (2 * h), 1e-6, "B_ij");
      expect_rel(A2[i + j * n], (gap - gam) / (2 * h), 1e-6, "A_ij");
      EXPECT_NEAR(B2[i + j * n], B2[j + i * n], 1e-12 * std::fabs(B2[i + j * n]));
    }
  }
  // Mixed derivatives against differences in T of abar and bbar.
  auto bars = [&](double t, int i) {
    // b is recomputed at t because calc_dabmix_dn takes it as input. Passing the value from the
    // centre temperature would mix two states.
    double a, b, ab_[3], bb_[3];
    ab::calc_abmix(x, t, a, b);
    ab::calc_dabmix_dn(x, t, b, ab_, bb_);
    return std::pair{ab_[i], bb_[i]};
  };
  for (int i = 0; i < n; ++i) {
    const double ht = 1e-3;
    expect_rel(dab[i], (bars(T + ht, i).first - bars(T - ht, i).first) / (2 * ht), 1e-6, "dabar/dT");
    expect_rel(dbb[i], (bars(T + ht, i).second - bars(T - ht, i).second) / (2 * ht), 1e-6, "dbbar/dT");
  }
  // Third derivatives of n b against differences of B_ij.
  auto b2at = [&](const double* m, int i, int k) {
    const double s = m[0] + m[1] + m[2];
    const double y[3] = {m[0] / s, m[1] / s, m[2] / s};
    double a, b, ab_[3], bb_[3], a2_[9], b2_[9];
    ab::calc_abmix(y, T, a, b);
    ab::calc_dabmix_dn(y, T, b, ab_, bb_);
    ab::calc_d2abmix_dn2(3, y, T, b, bb_, a2_, b2_);
    // Second derivatives of n b scale as 1/n and those of n^2 a do not depend on n, so only the
    // first is divided by s. The pair holds B first and A second.
    return std::pair{b2_[i + k * 3] / s, a2_[i + k * 3]};
  };
  for (int j = 0; j < n; ++j) {
    double p[3] = {x[0], x[1], x[2]}, q[3] = {x[0], x[1], x[2]};
    p[j] += h;
    q[j] -= h;
    for (int k = 0; k < n; ++k)
      for (int i = 0; i < n; ++i) {
        expect_rel(B3[i + k * n + j * n * n], (b2at(p, i, k).first - b2at(q, i, k).first) / (2 * h), 1e-5, "B_ijk");
        expect_rel(A3[i + k * n + j * n * n], (b2at(p, i, k).second - b2at(q, i, k).second) / (2 * h), 1e-5,
                   "A_ijk");
      }
  }
}

// The mixing calls keep what they build (the component terms and cross terms of a
// temperature, the NRTL sums of a composition) for the calls after them. A request
// after another one at a different composition or temperature, after parameters
// changed in place, or after a pure-component call in between, must give what a
// fresh store gives.
TEST(CubixAbMix, DerivativesAfterEarlierRequestsAreTheFreshOnes) {
  // a12, a21 and k12 apply to the pair of components 0 and 1 only; the other two pairs are the
  // same in every request.
  struct Request {
    double x0, x1, T;  // x2 = 1 - x0 - x1
    double a12, a21, k12;
    double dk1 = 0;  // change of component 1's kappa1
    bool pure_before = false;  // a pure-component a and b at another temperature first
  };
  auto setup = [](const Request& r) {
    set_nrtl(0, 1, r.a12, r.a21, 0.2999, 350, 5, r.k12);
    set_nrtl(0, 2, 296.244, 118.081, 0.3003, 328.15, 1.01325, 0.11);
    set_nrtl(1, 2, 1324.981, 814.146, 0.5663, 340, 5, 0.31);
    // The change is added to the tabulated value and not to the stored one, so repeated set-ups do
    // not accumulate.
    cx.fluid.k1[0] = component("methanol").kappa1 + r.dk1;
  };
  auto fresh_store = [] { load({"methanol", "water", "acetone"}, {0.3, 0.5, 0.2}); };
  // Every output of the mixing derivatives at the request's state, in the order the
  // fugacity derivatives call them.
  auto outputs = [](const Request& r) {
    const int n = 3;
    const double x[3] = {r.x0, r.x1, 1 - r.x0 - r.x1}, T = r.T;
    // The 88 values are a, b, a' and b' (0 to 3), abar (4), bbar (7), A_ij (10), B_ij (19), the
    // temperature derivatives of abar (28) and bbar (31), A_ijk (34) and B_ijk (61). Use these
    // offsets to place the output number in a failure message.
    std::vector<double> o(4 + 2 * 3 + 2 * 9 + 2 * 3 + 2 * 27);
    double* p = o.data();
    if (r.pure_before) {
      // The results are dropped; only what the call leaves in the store matters. For a request at
      // 350 K it evaluates component 0 at 390 K, just before the mixture call that needs its terms
      // at 350 K.
      double a = 0, b = 0;
      ab::calc_ab(0, T + 40, a, b);
    }
    ab::calc_abmix(x, T, p[0], p[1]);
    ab::calc_dabmix_dt(n, x, T, p[2], p[3]);
    double* abar = p + 4;
    double* bbar = abar + 3;
    ab::calc_dabmix_dn(x, T, p[1], abar, bbar);
    double* A2 = bbar + 3;
    double* B2 = A2 + 9;
    ab::calc_d2abmix_dn2(n, x, T, p[1], bbar, A2, B2);
    double* dab = B2 + 9;
    ab::calc_d2abmix_dndt(n, x, T, p[1], bbar, p[3], dab, dab + 3);
    ab::calc_d3abmix_dn3(n, x, T, p[1], bbar, B2, dab + 6, dab + 6 + 27);
    return o;
  };
  // Pairs of requests: the first leaves its terms behind, the second is checked.
  const Request ideal{0.3, 0.5, 350, 0, 0, 0}, base{0.3, 0.5, 350, -189.047, 792.804, 0.09};
  const std::pair<Request, Request> cases[] = {
      {base, {0.2, 0.3, 350, -189.047, 792.804, 0.09}},  // another composition
      {base, {0.3, 0.5, 420, -189.047, 792.804, 0.09}},  // another temperature
      {base, {0.3, 0.5, 350, 250.0, -40.0, 0.09}},       // NRTL energies changed in place
      {base, {0.3, 0.5, 350, -189.047, 792.804, 0.2}},   // k_ij changed in place
      {ideal, base},                                     // from all tau of one pair zero
      {base, ideal},
      {base, {0.3, 0.5, 350, -189.047, 792.804, 0.09, 0.05}},         // kappa1 changed in place
      {base, {0.3, 0.5, 350, -189.047, 792.804, 0.09, 0.0, true}},    // pure component between
      {base, {0.2, 0.3, 350, -189.047, 792.804, 0.09, 0.0, true}},
  };
  // There is no load between the two requests of the first run, so whatever the first one left is
  // still in place for the second. The reference run loads again and evaluates the second request
  // alone. Exact equality is required, since both runs should do the same arithmetic.
  for (const auto& [first, second] : cases) {
    fresh_store();
    setup(first);
    outputs(first);
    setup(second);
    const auto kept = outputs(second);
    fresh_store();
    setup(second);
    const auto want = outputs(second);
    for (std::size_t k = 0; k < want.size(); ++k)
      EXPECT_EQ(kept[k], want[k]) << "output " << k << " at x0 " << second.x0 << " T " << second.T << " a12 "
                                  << second.a12 << " k12 " << second.k12;
  }
}
