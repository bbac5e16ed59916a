// The (T, P) flash: Rachford-Rice, the restricted step, the stability test, the
// Gibbs-energy minimisation and the driver on a four-component light-hydrocarbon
// mixture with an ideal-solution excess-Gibbs model (a test mixture, not data).
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "cubix/cubix_state.hpp"
#include "cubix/records.hpp"

namespace {

using namespace cubix_test;
using cubix::cx;

// methane, ethane, propane, n-butane at 0.4/0.3/0.2/0.1; NRTL energies 0, alpha 0.3,
// T_ij = 150 K, P_ij = 20 bar, k_ij left to the set-up.
void load_four(double z0 = 0.4, double z1 = 0.3, double z2 = 0.2, double z3 = 0.1) {
  Records r;
  r.add("methane", z0).add("ethane", z1).add("propane", z2).add("n-butane", z3);
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) r.nrtl(i, j, 0, 0, 0, 0.3, 150, 20);
  ASSERT_EQ(r.setup(), 0);
}

// ln fugacity / P of each component of phase w (bar, lower Gibbs energy root).
void lnf(int n, const double* w, double T, double Pbar, double* out) {
  double ln[20], dt[20], dp[20], dn[400];
  int ftype = 0, err = 0;
  cx_eos_bridge::fugacoeff(1, 0, n, w, T, Pbar, ln, dt, dp, dn, ftype, err);
  ASSERT_EQ(err, 0);
  for (int i = 0; i < n; ++i) out[i] = std::log(w[i]) + ln[i];
}

void expect_split(double T, double P, const double* x, const double* y, double beta) {
  const auto& f = cx.fluid;
  const int n = f.n;
  ASSERT_GT(beta, 0);
  ASSERT_LT(beta, 1);
  double fx[20], fy[20];
  lnf(n, x, T, P / 1e5, fx);
  lnf(n, y, T, P / 1e5, fy);
  double sx = 0, sy = 0;
  for (int i = 0; i < n; ++i) {
    // Substitution stops once no ln K changes by 1e-7 or more.
    EXPECT_NEAR(fx[i], fy[i], 1e-7) << "fugacity of component " << i;
    EXPECT_NEAR((1 - beta) * x[i] + beta * y[i], f.z[i], 1e-12) << "material balance of " << i;
    sx += x[i];
    sy += y[i];
  }
  EXPECT_NEAR(sx, 1, 1e-12);
  EXPECT_NEAR(sy, 1, 1e-12);
}

TEST(CubixFlash, FourComponentSplitHasEqualFugacitiesAndBalance) {
  load_four();
  struct Case {
    double T, P;
  };
  // Mid-dome, near the dew side and near the bubble side of the dome.
  for (const auto c : {Case{250, 20e5}, Case{220, 5e5}, Case{280, 40e5}, Case{200, 15e5}}) {
    SCOPED_TRACE(testing::Message() << c.T << " K " << c.P << " Pa");
    double x[4], y[4], beta = 0;
    int err = -1;
    cx_pt_flash::calc_pt_flash(c.T, c.P, x, y, beta, err);
    ASSERT_EQ(err, 0);
    expect_split(c.T, c.P, x, y, beta);
    EXPECT_GT(y[0], x[0]);  // methane gathers in the vapour, butane in the liquid
    EXPECT_LT(y[3], x[3]);
  }
}

TEST(CubixFlash, OnePhaseFeedsAnswerTheFeedAsBothPhases) {
  load_four();
  struct Case {
    double T, P;
    int err;
    double beta;
  };
  // A compressed cold liquid and a hot dilute gas: the stability test finds the
  // feed stable (447); the trial phases never come back as phases.
  for (const auto c : {Case{150, 100e5, 447, 0}, Case{500, 1e5, 447, 1}}) {
    SCOPED_TRACE(testing::Message() << c.T << " K " << c.P << " Pa");
    double x[4] = {9, 9, 9, 9}, y[4] = {9, 9, 9, 9}, beta = -1;
    int err = -1;
    cx_pt_flash::calc_pt_flash(c.T, c.P, x, y, beta, err);
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(beta, c.beta);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(x[i], cx.fluid.z[i]);
      EXPECT_EQ(y[i], cx.fluid.z[i]);
    }
  }
}

TEST(CubixFlash, ZeroFeedFractionStaysOutOfBothPhases) {
  load_four(0.45, 0.0, 0.35, 0.2);
  double x[4], y[4], beta = 0;
  int err = -1;
  cx_pt_flash::calc_pt_flash(250, 20e5, x, y, beta, err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(x[1], 0);
  EXPECT_EQ(y[1], 0);
  ASSERT_GT(beta, 0);
  ASSERT_LT(beta, 1);
  for (int i : {0, 2, 3}) EXPECT_NEAR((1 - beta) * x[i] + beta * y[i], cx.fluid.z[i], 1e-12);
}

TEST(CubixFlash, BinaryOfPublishedPairSplitsAtAtmosphericBoiling) {
  // Methanol/water 0.5/0.5 at 1 atm boils between about 346 and 362 K.
  auto r = Records{};
  r.add("methanol", 0.5).add("water", 0.5).published("methanol", "water", 0.0894);
  ASSERT_EQ(r.setup(), 0);
  double x[2], y[2], beta = 0;
  int err = -1;
  cx_pt_flash::calc_pt_flash(355, 101325, x, y, beta, err);
  ASSERT_EQ(err, 0);
  expect_split(355, 101325, x, y, beta);
  EXPECT_GT(y[0], x[0]);
}

TEST(CubixFlash, BridgeFailureEndsTheFlashWithItsCode) {
  load_four();
  double x[4], y[4], beta = 0;
  int err = 0;
  cx_pt_flash::calc_pt_flash(NAN, 20e5, x, y, beta, err);
  EXPECT_NE(err, 0);
  EXPECT_NE(err, 447);
  EXPECT_EQ(beta, -8888.8);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(x[i], cx.fluid.z[i]);
}

TEST(CubixFlash, RachfordRiceBranches) {
  const double z[3] = {0.5, 0.3, 0.2};
  struct Case {
    double lnk[3];
    double beta_in;
    double beta;  // expected; NAN: strictly inside, solve checked
  };
  const Case cases[] = {
      {{-0.1, -0.5, -1.0}, 0.5, 0.0},  // sum z K < 1: all liquid
      {{1.0, 0.5, 0.2}, 0.5, 1.0},     // sum z / K < 1: all vapour
      {{1.5, -0.3, -2.0}, 0.5, NAN},   // root above 0.5: iterates on the liquid fraction
      {{1.0, -0.8, -2.5}, 0.5, NAN},   // root below 0.5: iterates on beta
      {{1.0, -0.8, -2.5}, 0.9, NAN},   // start outside the bracket
      {{2.0, 0.0, -3.0}, 0.3, NAN},    // K = 1 for one component
  };
  for (const auto& c : cases) {
    double x[3], y[3], beta = c.beta_in;
    cx_pt_flash::solrac(3, x, y, z, c.lnk, beta);
    double F = 0, sx = 0, sy = 0;
    for (int i = 0; i < 3; ++i) {
      const double K = std::exp(c.lnk[i]);
      F += z[i] * (K - 1) / (1 + beta * (K - 1));
      sx += x[i];
      sy += y[i];
    }
    if (std::isnan(c.beta)) {
      EXPECT_GT(beta, 0);
      EXPECT_LT(beta, 1);
      EXPECT_NEAR(F, 0, 1e-8);
      EXPECT_NEAR(sx, 1, 1e-8);
      EXPECT_NEAR(sy, 1, 1e-8);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(y[i], std::exp(c.lnk[i]) * x[i], 1e-15);
    } else {
      EXPECT_EQ(beta, c.beta);
      // The feed is the phase of the answer; the other is normalised.
      const double* feed = c.beta == 0 ? x : y;
      for (int i = 0; i < 3; ++i) EXPECT_EQ(feed[i], z[i]);
      EXPECT_NEAR(c.beta == 0 ? sy : sx, 1, 1e-15);
    }
  }
}

TEST(CubixFlash, RestrictedStep) {
  // H = [[4, 1], [1, 3]]: positive definite, Newton step of g = (1, 2) is (1/11, 7/11).
  const double H[4] = {4, 1, 1, 3};
  const double g[2] = {1, 2};
  double Hw[4], dx[2], mu = 0, len = 0;
  cx_pt_flash::diacor(2, H, Hw, g, 1.0, 0.1, mu, dx, len);
  EXPECT_EQ(mu, 0);
  EXPECT_NEAR(dx[0], 1.0 / 11, 1e-15);
  EXPECT_NEAR(dx[1], 7.0 / 11, 1e-15);
  EXPECT_NEAR(len, std::hypot(dx[0], dx[1]), 1e-15);
  // A radius smaller than the Newton step: a shifted step of about that length.
  mu = 0;
  cx_pt_flash::diacor(2, H, Hw, g, 0.2, 0.1, mu, dx, len);
  EXPECT_GT(mu, 0);
  EXPECT_LE(std::fabs(len * len / 0.04 - 1) / 2, 0.1);
  EXPECT_NEAR((H[0] + mu) * dx[0] + H[2] * dx[1], g[0], 1e-12);
  EXPECT_NEAR(H[1] * dx[0] + (H[3] + mu) * dx[1], g[1], 1e-12);
  // An indefinite matrix gets a positive shift; H itself is never changed.
  const double Hi[4] = {1, 0, 0, -2};
  mu = 0;
  cx_pt_flash::diacor(2, Hi, Hw, g, 0.5, 0.1, mu, dx, len);
  EXPECT_GT(mu, 2);
  EXPECT_NEAR((1 + mu) * dx[0], g[0], 1e-12);
  EXPECT_NEAR((-2 + mu) * dx[1], g[1], 1e-12);
  EXPECT_EQ(Hi[3], -2);
}

TEST(CubixFlash, LdltSolvesSymmetricSystems) {
  double A[9] = {4, 2, -2, 2, 10, 4, -2, 4, 9};
  const double A0[9] = {4, 2, -2, 2, 10, 4, -2, 4, 9};
  double b[3] = {1, 2, 3};
  cx_pt_flash::ldldec(3, A, b, 0);
  for (int i = 0; i < 3; ++i) {
    double r = 0;
    for (int j = 0; j < 3; ++j) r += A0[i + 3 * j] * b[j];
    EXPECT_NEAR(r, 1.0 + i, 1e-14);
  }
  double b2[3] = {0, 1, 0};  // solve again with the stored factor
  cx_pt_flash::ldldec(3, A, b2, 2);
  double r1 = 0;
  for (int j = 0; j < 3; ++j) r1 += A0[1 + 3 * j] * b2[j];
  EXPECT_NEAR(r1, 1, 1e-14);
}

// Feed reference d = ln z + ln phi(z) of the loaded mixture.
void feed_reference(double T, double Pbar, double* d) {
  lnf(cx.fluid.n, cx.fluid.z, T, Pbar, d);
}

TEST(CubixFlash, StabilityTestOutcomes) {
  load_four();
  const int n = 4;
  const double* z = cx.fluid.z;
  double d[4];
  struct Case {
    double T, Pbar;
    int unstable;
  };
  // Inside the dome a vapour-like trial finds instability; a cold compressed liquid
  // is stable against both trials.
  for (const auto c : {Case{250, 20, 1}, Case{150, 100, 0}}) {
    SCOPED_TRACE(c.T);
    feed_reference(c.T, c.Pbar, d);
    int stable_trials = 0;
    for (double sign : {-1.0, 1.0}) {
      double w[4];
      for (int i = 0; i < n; ++i) {
        double tc = 0, pc = 0, om = 0;
        cx_eos_bridge::fluiddata(i, tc, pc, om);
        const double lnk = std::log(pc / c.Pbar) + 5.373 * (1 + om) * (1 - tc / c.T);
        w[i] = z[i] * std::exp(sign * lnk);
      }
      int conv = -1, unstable = -1;
      double tm = 0;
      cx_pt_flash::hebmin(n, 0, conv, unstable, c.T, c.Pbar, w, z, d, tm);
      EXPECT_NE(conv, 0);
      if (unstable) {
        EXPECT_LT(tm, -1e-7);
      } else {
        ++stable_trials;
      }
    }
    if (c.unstable)
      EXPECT_LT(stable_trials, 2);
    else
      EXPECT_EQ(stable_trials, 2);
  }
  // A trial at the feed itself is the trivial solution: converged, stable.
  feed_reference(250, 20, d);
  double w[4] = {0.4, 0.3, 0.2, 0.1};
  int conv = -1, unstable = -1;
  double tm = 1;
  cx_pt_flash::hebmin(n, 0, conv, unstable, 250, 20, w, z, d, tm);
  EXPECT_EQ(conv, 2);
  EXPECT_EQ(unstable, 0);
  EXPECT_NEAR(tm, 0, 1e-7);
}

TEST(CubixFlash, StabilityTestKeepsAbsentComponentAtZero) {
  load_four(0.45, 0.0, 0.35, 0.2);
  double d[4];
  feed_reference(250, 20, d);
  double w[4] = {2.0, 0.0, 0.1, 0.01};
  int conv = 0, unstable = 0;
  double tm = 0;
  cx_pt_flash::hebmin(4, 1, conv, unstable, 250, 20, w, cx.fluid.z, d, tm);
  EXPECT_EQ(w[1], 0);
  EXPECT_EQ(conv, 2);
  EXPECT_EQ(unstable, 1);
}

TEST(CubixFlash, MinimisationReachesTheSplitFromAPoorStart) {
  load_four();
  const double* z = cx.fluid.z;
  double x[4], y[4], beta = 0;
  int err = -1;
  cx_pt_flash::calc_pt_flash(250, 20e5, x, y, beta, err);
  ASSERT_EQ(err, 0);
  // Start half-way between the feed and the split.
  double l[4], v[4];
  for (int i = 0; i < 4; ++i) {
    v[i] = 0.5 * (beta * y[i] + 0.5 * z[i]);
    l[i] = z[i] - v[i];
  }
  int ifail = -1;
  cx_pt_flash::solmin(4, ifail, 250, 20, l, v, z);
  ASSERT_EQ(ifail, 0);
  const double V = std::accumulate(v, v + 4, 0.0);
  EXPECT_NEAR(V, beta, 1e-6);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(v[i] / V, y[i], 1e-6);
    EXPECT_NEAR(l[i] + v[i], z[i], 1e-15);
  }
}

}  // namespace

namespace {

TEST(CubixFitEntry, RefitsTheBinaryAndFlashes) {
  const auto& p = pair("methanol", "water");
  Records r;
  r.add("methanol", 0.5).add("water", 0.5).published("methanol", "water");  // k12 computed
  ASSERT_EQ(r.setup(), 0);
  const double k_setup = cx.fluid.k_ij[0][1];
  double fx[2], fy[2], beta = 0;
  int err = -1;
  cx_pt_flash::calc_pt_flash(352, 101325, fx, fy, beta, err);
  ASSERT_EQ(err, 0);
  // The same parameters again: the same k12 and the same split.
  const double a12 = p.a12, a21 = p.a21, alfa = p.alpha12, P = 101325, T = 352;
  double x[2], y[2];
  cx3_xy_a_alfa(&a12, &a21, &alfa, &P, &T, x, y, &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(cx.fluid.k_ij[0][1], k_setup);
  EXPECT_EQ(x[0], fx[0]);
  EXPECT_EQ(y[0], fy[0]);
  // Other parameters stay in the store and change k12.
  const double b12 = 0.8 * a12, b21 = 1.2 * a21;
  cx3_xy_a_alfa(&b12, &b21, &alfa, &P, &T, x, y, &err);
  EXPECT_EQ(err, 0);
  EXPECT_NE(cx.fluid.k_ij[0][1], k_setup);
  EXPECT_NEAR(cx.fluid.tau[0][1], b12 / (1.98721 * p.t12_k), 1e-15);
  // A one-phase state is no error; the phases are the feed.
  const double Thot = 700;
  cx3_xy_a_alfa(&a12, &a21, &alfa, &P, &Thot, x, y, &err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(x[0], 0.5);
  EXPECT_EQ(y[0], 0.5);
}

TEST(CubixFitEntry, RefusesWhatIsNotANrtlBinary) {
  const double a = 100, alfa = 0.3, P = 1e5, T = 300;
  double x[4] = {7, 7, 7, 7}, y[4] = {7, 7, 7, 7};
  int err = 0;
  ASSERT_EQ(pure("propane").setup(), 0);
  cx3_xy_a_alfa(&a, &a, &alfa, &P, &T, x, y, &err);
  EXPECT_EQ(err, 104);
  load_four();
  cx3_xy_a_alfa(&a, &a, &alfa, &P, &T, x, y, &err);
  EXPECT_EQ(err, 104);
  EXPECT_EQ(x[0], 7);
}

}  // namespace
