// The isothermal flash: Rachford-Rice cases, the trust-region step, the
// stability analysis, the second-order minimiser, splits of binary and ternary
// feeds (material balance, equal fugacities, lower Gibbs energy), bubble points
// of the same parameters, and the alternative drivers.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "chainpolar/eos/eos_bridge.hpp"
#include "chainpolar/fixtures.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/equilibrium/pt_flash.hpp"
#include "chainpolar/flash_fixtures.hpp"
#include "chainpolar/real_fluids.hpp"

namespace {

using namespace pt_flash;
using chainpolar_test::store;
using namespace flash_test;

// ---------------------------------------------------------------- Rachford-Rice

double rr_function(const std::vector<double>& z, const std::vector<double>& K, double q) {
  // The sum equals sum(y) - sum(x) for x = z / (1 + q (K - 1)) and y = K x, so a zero marks the
  // vapour fraction at which both phases close to one.
  double f = 0;
  for (size_t i = 0; i < z.size(); ++i) f += z[i] * (K[i] - 1) / (1 + q * (K[i] - 1));
  return f;
}

// The expected q picks the kind of check: 0 and 1 are single-phase answers with a normalised
// incipient phase beside the feed, anything else is a real split tested through its own equations.
TEST(PtFlash, RachfordRiceCases) {
  struct Case {
    const char* what;
    std::vector<double> z, K;
    double q_start;
    double q;  // expected; -1: a split checked by the identity
  };
  // The start values lie on either side of the roots or outside the range 0 to 1, as with 7. In
  // the third case z adds up to 0.6 only, which lets S_K = 0.36 + 0.27 = 0.63 and S_R = 0.25 +
  // 0.333 = 0.583 both fall below 1; the liquid answer then has to win. For the root at one half
  // the terms are 0.5 / 1.5 and -0.25 / 0.75, which cancel.
  const Case cases[] = {
      {"all K < 1, S_K < 1: liquid", {0.5, 0.5}, {0.5, 0.8}, 0.5, 0},
      {"all K > 1, S_R < 1: vapour", {0.5, 0.5}, {2, 3}, 0.5, 1},
      {"S_K < 1 and S_R < 1: the liquid answer", {0.3, 0.3}, {1.2, 0.9}, 0.5, 0},
      {"root at one half (r = 0)", {0.5, 0.5}, {2, 0.5}, 0.1, 0.5},
      {"split below one half", {0.3, 0.3, 0.4}, {3, 1.2, 0.2}, 0.2, -1},
      {"split above one half (liquid fraction iterated)", {0.5, 0.3, 0.2}, {3, 1.2, 0.2}, 0.7, -1},
      {"start outside the bracket", {0.5, 0.3, 0.2}, {3, 1.2, 0.2}, 0.01, -1},
      {"start outside the bracket (q > 1)", {0.3, 0.3, 0.4}, {3, 1.2, 0.2}, 7, -1},
      {"zero feed fraction", {0.4, 0, 0.6}, {4, 1.5, 0.3}, 0.5, -1},
      {"wide K", {0.1, 0.8, 0.1}, {1e3, 1.001, 1e-4}, 0.5, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int n = static_cast<int>(c.z.size());
    std::vector<double> lnK(n), x(n), y(n);
    for (int i = 0; i < n; ++i) lnK[i] = std::log(c.K[i]);
    // q goes in as the start value and comes back as the solution, so each case works on its own
    // copy.
    double q = c.q_start;
    solrac(n, x.data(), y.data(), c.z.data(), lnK.data(), q);
    if (c.q == 0) {
      // S_K is the sum of z K. Dividing by it normalises the incipient vapour, e.g. S_K = 0.25 +
      // 0.4 = 0.65 in the first case gives y = 0.385 and 0.615.
      double sk = 0;
      for (int i = 0; i < n; ++i) sk += c.z[i] * c.K[i];
      // Exact comparison on purpose: a single-phase answer is the limit itself and a copy of the
      // feed, not a value iterated close to it.
      EXPECT_EQ(q, 0);
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(x[i], c.z[i]);
        EXPECT_DOUBLE_EQ(y[i], c.z[i] * c.K[i] / sk);
      }
    } else if (c.q == 1) {
      // Mirror image of the liquid branch: the incipient liquid is z / K, normalised by S_R = sum
      // of z / K.
      double sr = 0;
      for (int i = 0; i < n; ++i) sr += c.z[i] / c.K[i];
      EXPECT_EQ(q, 1);
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(y[i], c.z[i]);
        EXPECT_DOUBLE_EQ(x[i], c.z[i] / (c.K[i] * sr));
      }
    } else {
      // Only the root at one half is known in closed form; the cases marked -1 skip this line and
      // rely on the checks that follow.
      if (c.q > 0) {
        EXPECT_NEAR(q, c.q, 1e-12);
      }
      EXPECT_GT(q, 0);
      EXPECT_LT(q, 1);
      EXPECT_NEAR(rr_function(c.z, c.K, q), 0, 1e-9);
      // The feeds of all split cases add up to 1, so both phases must do so as well once the
      // material balance holds and the Rachford-Rice function is zero.
      double sx = 0, sy = 0;
      for (int i = 0; i < n; ++i) {
        EXPECT_DOUBLE_EQ(y[i], c.K[i] * x[i]);
        EXPECT_NEAR((1 - q) * x[i] + q * y[i], c.z[i], 1e-12);
        if (c.z[i] == 0) {
          EXPECT_EQ(x[i], 0);
        }
        sx += x[i];
        sy += y[i];
      }
      EXPECT_NEAR(sx, 1, 1e-9);
      EXPECT_NEAR(sy, 1, 1e-9);
    }
  }
}

TEST(PtFlash, RachfordRiceStartDoesNotMatter) {
  const std::vector<double> z = {0.5, 0.3, 0.2}, lnK = {std::log(3.0), std::log(1.2), std::log(0.2)};
  std::vector<double> x(3), y(3);
  // The root is near 0.79, so the two starts approach it from opposite sides.
  double q1 = 0.55, q2 = 0.99;
  solrac(3, x.data(), y.data(), z.data(), lnK.data(), q1);
  solrac(3, x.data(), y.data(), z.data(), lnK.data(), q2);
  EXPECT_NEAR(q1, q2, 1e-10);
}

// ---------------------------------------------------------------- trust-region step

struct DiacorRun {
  // A receives the factors of the shifted matrix, p the step, mu the shift added to the diagonal
  // and plen the length of p. w1 and w2 are further output arrays; w1 repeats p when no shift is
  // needed.
  std::vector<double> A, p, w1, w2;
  double mu = 0, plen = 0;
};

// Copies the compact n by n matrix, stored by columns, into the 20-row storage that diacor is told
// to expect, then returns everything it delivers. h is the trust radius.
DiacorRun run_diacor(const std::vector<double>& B, const std::vector<double>& g, double h, int n) {
  DiacorRun r;
  r.A.assign(20 * 20, 0);
  r.p.assign(n, 0);
  r.w1.assign(n, 0);
  r.w2.assign(n, 0);
  // The column stride changes from n to 20: for n = 2 the element (1,1) moves from index 3 to
  // index 21.
  std::vector<double> Bf(20 * 20, 0);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) Bf[i + 20 * j] = B[i + n * j];
  diacor(n, 20, Bf.data(), r.A.data(), g.data(), h, 0.1, r.mu, r.p.data(), r.w1.data(), r.w2.data(), r.plen);
  return r;
}

// (B + mu I) p - g, largest element.
double residual(const std::vector<double>& B, const std::vector<double>& g, const DiacorRun& r, int n) {
  double m = 0;
  for (int i = 0; i < n; ++i) {
    double s = r.mu * r.p[i] - g[i];
    for (int j = 0; j < n; ++j) s += B[i + n * j] * r.p[j];
    m = std::max(m, std::fabs(s));
  }
  return m;
}

TEST(PtFlash, DiacorSteps) {
  const std::vector<double> pd = {4, 1, 1, 3};   // positive definite
  const std::vector<double> ind = {-1, 0.5, 0.5, 2};  // indefinite
  const std::vector<double> g = {1, 2};
  {
    SCOPED_TRACE("plain step inside the radius: mu = 0");
    // The determinant is 4 * 3 - 1 = 11, so p = ((3 - 2) / 11, (8 - 1) / 11) = (1/11, 7/11). Its
    // length of about 0.64 is far inside the radius 10, which is why no shift is due.
    const auto r = run_diacor(pd, g, 10, 2);
    EXPECT_EQ(r.mu, 0);
    EXPECT_LT(residual(pd, g, r, 2), 1e-14);
    EXPECT_NEAR(r.p[0], 1.0 / 11, 1e-15);
    EXPECT_NEAR(r.p[1], 7.0 / 11, 1e-15);
    EXPECT_EQ(r.w1[0], r.p[0]);
    EXPECT_NEAR(r.plen, std::hypot(r.p[0], r.p[1]), 1e-15);
  }
  for (const auto* B : {&pd, &ind}) {
    SCOPED_TRACE(B == &pd ? "positive definite, small radius" : "indefinite: shifted until positive definite");
    // Shorter than the unshifted step of 0.64 for the positive definite matrix, so that one needs
    // a shift too and mu has to be positive in both passes.
    const double h = 0.1;
    const auto r = run_diacor(*B, g, h, 2);
    EXPECT_GT(r.mu, B == &ind ? 1.0 : 0.0);  // the lowest eigenvalue of the indefinite B is below -1
    EXPECT_LT(residual(*B, g, r, 2), 1e-12);
    // The step need only match the radius roughly: the bound 0.1 allows plen / h between sqrt(0.8)
    // = 0.894 and sqrt(1.2) = 1.095.
    EXPECT_LE(std::fabs(0.5 * (r.plen * r.plen / (h * h) - 1)), 0.1);
    // A holds the factors of B + mu I with positive (reciprocal) pivots.
    EXPECT_GT(r.A[0], 0);
    // Index 21 is the second diagonal element, 1 + 20 * 1, because A keeps the stride of 20.
    EXPECT_GT(r.A[21], 0);
  }
}

// ---------------------------------------------------------------- splits

TEST(PtFlash, BinarySplit) {
  load_binary();
  std::vector<double> x(2), y(2);
  double q = -1;
  std::string msg;
  // calc_pt_flash takes the pressure in Pa, whereas expect_split, lnphi and the inner solvers work
  // in bar: 5e5 here is the 5 of the next check.
  calc_pt_flash(300, 5e5, x.data(), y.data(), q, msg);
  EXPECT_EQ(msg, "No errors");
  expect_split(x, y, q, 300, 5);
  EXPECT_GT(x[1], y[1]);  // n-butane gathers in the liquid
}

TEST(PtFlash, TernarySplitAndZeroFeedFraction) {
  load_ternary({0.2, 0.4, 0.4});
  std::vector<double> x(3), y(3);
  double q = 0;
  std::string msg;
  calc_pt_flash(300, 10e5, x.data(), y.data(), q, msg);
  EXPECT_EQ(msg, "No errors");
  expect_split(x, y, q, 300, 10);

  // Without methane the ternary is the propane/n-butane binary.
  load_binary();
  std::vector<double> xb(2), yb(2);
  double qb = 0;
  calc_pt_flash(300, 5e5, xb.data(), yb.data(), qb, msg);
  // Propane and n-butane move up one place behind the absent methane, so x[1] is compared with
  // xb[0]. The zero feed fraction must give exact zeros in both phases.
  load_ternary({0, 0.5, 0.5});
  calc_pt_flash(300, 5e5, x.data(), y.data(), q, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(x[0], 0);
  EXPECT_EQ(y[0], 0);
  EXPECT_NEAR(q, qb, 1e-7);
  EXPECT_NEAR(x[1], xb[0], 1e-7);
  EXPECT_NEAR(y[1], yb[0], 1e-7);
}

TEST(PtFlash, StableFeedsGiveNoSplit) {
  struct Case {
    double T, P;
    bool liquid;
  };
  for (const Case c : {Case{300, 50e5, true}, Case{300, 1e5, false}, Case{450, 20e5, false}}) {
    SCOPED_TRACE(c.P);
    load_binary(0.4);
    // Values no flash would return: they show that x, y and q are overwritten even when no split
    // is found.
    std::vector<double> x(2, 7), y(2, 7);
    double q = 0.3;
    std::string msg;
    calc_pt_flash(c.T, c.P, x.data(), y.data(), q, msg);
    EXPECT_EQ(msg, "Michelsen's Flash calculation: no phase split detected...");
    for (int i = 0; i < 2; ++i) {
      // The phase that exists is the feed itself, bit for bit, and the missing one is filled with
      // zeros, not with a trial composition.
      EXPECT_EQ(x[i], c.liquid ? store.z[i] : 0.0);
      EXPECT_EQ(y[i], c.liquid ? 0.0 : store.z[i]);
    }
    EXPECT_EQ(q, c.liquid ? 0.0 : 1.0);
  }
}

TEST(PtFlash, GivenStartPhases) {
  load_binary();
  std::vector<double> x(2), y(2);
  double q = 0;
  std::string msg;
  calc_pt_flash(300, 5e5, x.data(), y.data(), q, msg);
  // A rough start from the other side, marked by a negative x(1).
  std::vector<double> xs = {-0.3, 0.7}, ys = {0.75, 0.25};
  double qs = 0;
  calc_pt_flash(300, 5e5, xs.data(), ys.data(), qs, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_NEAR(qs, q, 1e-6);
  EXPECT_NEAR(xs[0], x[0], 1e-6);
  EXPECT_NEAR(ys[0], y[0], 1e-6);
}

// Pure propane: the flash tells liquid from vapour on either side of the
// saturation pressure where ln phi of both roots agree.
TEST(PtFlash, PureFluidAroundSaturation) {
  load({"propane"}, {1});
  const double T = 300, z = 1;
  double P = 10;  // bar
  // The phase argument 1 asks for the liquid root and -1 for the vapour root. A positive d means
  // that the liquid has the higher fugacity, so P must rise; 0.8 stands for Z_V, e.g. d = 0.08
  // raises P by a factor exp(0.1) = 1.105. The slope is approximate, hence the repetition, and the
  // check after the loop catches a run that did not settle.
  for (int it = 0; it < 30; ++it) {  // d(ln phiL - ln phiV)/d ln P = Z_L - Z_V ~ -Z_V
    const double d = lnphi(&z, T, P, 1)[0] - lnphi(&z, T, P, -1)[0];
    P *= std::exp(d / 0.8);
    if (std::fabs(d) < 1e-12) break;
  }
  EXPECT_NEAR(lnphi(&z, T, P, 1)[0], lnphi(&z, T, P, -1)[0], 1e-10);
  EXPECT_NEAR(P, 9.98, 0.3);  // about 0.998 MPa measured
  // One percent in pressure shifts the difference of the two ln phi by only about 0.008, so the
  // phase choice is tested close to the switch: vapour below, liquid above.
  for (const double f : {0.99, 1.01}) {
    double x = 0, y = 0, q = 0.5;
    std::string msg;
    calc_pt_flash(T, P * f * 1e5, &x, &y, q, msg);
    EXPECT_EQ(msg, "Michelsen's Flash calculation: no phase split detected...");
    EXPECT_EQ(q, f < 1 ? 1.0 : 0.0) << f;
  }
}

// Bubble points computed with the same parameters (pressure and vapour
// composition of the model; comp1 first): the flash at that T and P with a feed
// between x1 and y1 returns both within 0.002.
TEST(PtFlash, BubblePointsOfTheSameParameters) {
  // P is in Pa, x1 and y1 are the liquid and vapour mole fractions of c1, and kij is the
  // interaction parameter of the pair.
  struct Row {
    const char *c1, *c2;
    double T, P, x1, y1, kij;
  };
  const Row rows[] = {
      {"carbon dioxide", "propane", 294.26, 1369601, 0.0742, 0.3566, 0.109},
      {"carbon dioxide", "propane", 294.26, 2781583, 0.3048, 0.6844, 0.109},
      {"carbon dioxide", "propane", 294.26, 4183345, 0.5937, 0.8136, 0.109},
      {"carbon dioxide", "propane", 294.26, 5433559, 0.9046, 0.9360, 0.109},
      {"methane", "carbon dioxide", 250.00, 2339010, 0.0201, 0.1882, 0.065},
      {"methane", "carbon dioxide", 250.00, 4243281, 0.1041, 0.4868, 0.065},
      {"methane", "carbon dioxide", 250.00, 6386200, 0.2246, 0.5895, 0.065},
      {"methane", "n-butane", 344.26, 2072214, 0.0573, 0.5284, 0.022},
      {"methane", "n-butane", 344.26, 4156420, 0.1513, 0.7062, 0.022},
      {"methane", "n-butane", 344.26, 6904043, 0.2739, 0.7572, 0.022},
      {"methane", "ethane", 230.00, 1167613, 0.0585, 0.3805, 0},
      {"methane", "ethane", 230.00, 2773038, 0.2573, 0.7150, 0},
      {"methane", "ethane", 230.00, 5095418, 0.5392, 0.8147, 0},
      {"methane", "propane", 310.93, 2056087, 0.0460, 0.3097, 0},
      {"methane", "propane", 310.93, 3346260, 0.1235, 0.5180, 0},
      {"methane", "propane", 310.93, 5322223, 0.2418, 0.6279, 0},
      {"nitrogen", "methane", 144.26, 974735, 0.0360, 0.1834, 0},
      {"nitrogen", "methane", 144.26, 1515521, 0.1450, 0.4730, 0},
      {"nitrogen", "methane", 144.26, 2527983, 0.3520, 0.6845, 0},
      {"methane", "benzene", 421.05, 1816842, 0.0252, 0.6498, 0.037},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.c1) + "/" + r.c2 + " " + std::to_string(r.P));
    // At fixed T and P a binary split has the same two compositions for any feed between them. The
    // midpoint, e.g. 0.5 * (0.0742 + 0.3566) = 0.2154, keeps the feed well inside and gives a
    // vapour fraction near one half.
    const double z1 = 0.5 * (r.x1 + r.y1);
    load({r.c1, r.c2}, {z1, 1 - z1}, {{0, 1, r.kij}});
    std::vector<double> x(2), y(2);
    double q = 0;
    std::string msg;
    calc_pt_flash(r.T, r.P, x.data(), y.data(), q, msg);
    EXPECT_EQ(msg, "No errors");
    EXPECT_NEAR(x[0], r.x1, 0.002);
    EXPECT_NEAR(y[0], r.y1, 0.002);
    expect_split(x, y, q, r.T, r.P / 1e5);
  }
}

// ---------------------------------------------------------------- stability analysis

std::vector<double> feed_potentials(double T, double Pbar) {
  // Returns d_i = ln z_i + ln phi_i(z), the reference against which trial phases are measured. The
  // -50 replaces ln 0, which would be minus infinity and spoil later sums.
  auto f = lnphi(store.z.data(), T, Pbar);
  for (int i = 0; i < store.n; ++i) f[i] += store.z[i] == 0 ? -50 : std::log(store.z[i]);
  return f;
}

// The expected status is 1 when mode 0 can stop early at a clearly negative tm, and 2 when the
// trial runs on to a stationary point. The second flag tells separately whether the feed is
// unstable.
TEST(PtFlash, StabilityAnalysis) {
  load_binary();
  {
    SCOPED_TRACE("stable liquid feed, start near the feed: trivial solution");
    const auto d = feed_potentials(300, 50);
    std::vector<double> W = {0.45, 0.55};
    int st = -1, un = -1;
    double tm = 0;
    hebmin(2, 0, st, un, 300, 50, W.data(), store.z.data(), d.data(), tm, false);
    EXPECT_EQ(st, 2);
    EXPECT_EQ(un, 0);
  }
  // Potentials belong to one feed, temperature and pressure. This set serves the 5 bar blocks with
  // the binary; the ternary block computes its own.
  const auto d = feed_potentials(300, 5);
  {
    // The feed's lower-Gibbs root is its vapour root: the liquid-like trial shows the split.
    SCOPED_TRACE("unstable feed, liquid-like trial: found in the substitution stage");
    // Trial amounts need not be normalised: these add up to 1.21.
    std::vector<double> W = {0.25, 0.96};
    int st = -1, un = -1;
    double tm = 0;
    hebmin(2, 0, st, un, 300, 5, W.data(), store.z.data(), d.data(), tm, false);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(un, 1);
    EXPECT_LT(tm, -1e-7);
  }
  {
    SCOPED_TRACE("mode 1: minimised to a stationary point");
    std::vector<double> W = {0.25, 0.96};
    int st = -1, un = -1;
    double tm = 0;
    hebmin(2, 1, st, un, 300, 5, W.data(), store.z.data(), d.data(), tm, false);
    EXPECT_EQ(st, 2);
    EXPECT_EQ(un, 1);
    EXPECT_LT(tm, -1e-7);
    // One more substitution step barely moves: a stationary point of tm.
    std::vector<double> lnW = {std::log(W[0]), std::log(W[1])}, W2(2), u(2), e(2);
    double S = 0, emax = 0, tm2 = 0;
    stasub(2, 300, 5, store.z.data(), lnW.data(), W2.data(), u.data(), e.data(), d.data(), S, emax, tm2);
    EXPECT_LT(emax, 1e-6);
    EXPECT_NEAR(tm2, tm, 1e-9);
  }
  {
    SCOPED_TRACE("stasub with n = 0");
    double S = 5, emax = 5, tm = 5;
    // Without components no array may be touched, which the null pointers enforce. The sums are
    // empty, so S and emax become 0 and tm keeps its constant term 1.
    stasub(0, 300, 5, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, S, emax, tm);
    EXPECT_EQ(S, 0);
    EXPECT_EQ(emax, 0);
    EXPECT_EQ(tm, 1);
  }
  {
    SCOPED_TRACE("a component absent from the feed keeps W = 0");
    load_ternary({0, 0.5, 0.5});
    const auto d3 = feed_potentials(300, 5);
    for (const int mode : {0, 1}) {
      // Methane starts at 0.3 although the feed has none, so both modes have to clear it to an
      // exact zero.
      std::vector<double> W = {0.3, 0.25, 0.96};
      int st = -1, un = -1;
      double tm = 0;
      hebmin(3, mode, st, un, 300, 5, W.data(), store.z.data(), d3.data(), tm, false);
      EXPECT_EQ(W[0], 0);
      EXPECT_EQ(un, 1);
    }
  }
}

// ---------------------------------------------------------------- minimiser

TEST(PtFlash, SecondOrderMinimiser) {
  load_binary();
  std::vector<double> x(2), y(2);
  double q = 0;
  std::string msg;
  calc_pt_flash(300, 5e5, x.data(), y.data(), q, msg);
  const auto d = feed_potentials(300, 5);
  // Reduced Gibbs energy of the unsplit feed, sum of z (ln z + ln phi), handed to solmin as its
  // reference level.
  const double G0 = store.z[0] * d[0] + store.z[1] * d[1];
  {
    SCOPED_TRACE("already at the minimum: returned unchanged");
    // solmin works on amounts per mole of feed, not on mole fractions: l + v must equal z for each
    // component.
    std::vector<double> l = {(1 - q) * x[0], (1 - q) * x[1]}, v = {q * y[0], q * y[1]};
    const auto l0 = l, v0 = v;
    int st = -1;
    solmin(2, st, 300, 5, l.data(), v.data(), store.z.data(), G0, false);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(l, l0);
    EXPECT_EQ(v, v0);
  }
  for (const double y1 : {0.6, 0.66}) {
    SCOPED_TRACE(y1);
    // A split of the feed short of the equilibrium one (x1 = 0.342, y1 = 0.633).
    const double x1 = 0.86 - y1, V0 = (0.5 - x1) / (y1 - x1);
    // Taking the liquid as feed minus vapour closes the material balance from the outset, and all
    // four amounts are positive.
    std::vector<double> v = {V0 * y1, V0 * (1 - y1)}, l = {store.z[0] - v[0], store.z[1] - v[1]};
    int st = -1;
    solmin(2, st, 300, 5, l.data(), v.data(), store.z.data(), G0, false);
    EXPECT_EQ(st, 0);
    // The feed adds up to 1, so the vapour amount is also the vapour fraction and 1 - qm is the
    // liquid amount used below.
    const double qm = v[0] + v[1];
    EXPECT_NEAR(qm, q, 1e-6);
    EXPECT_NEAR(v[0] / qm, y[0], 1e-6);
    EXPECT_NEAR(l[0] / (1 - qm), x[0], 1e-6);
  }
}

// ---------------------------------------------------------------- drivers

TEST(PtFlash, AlternativeDrivers) {
  load_binary();
  std::vector<double> x(2), y(2);
  double q = 0;
  std::string msg;
  calc_pt_flash(300, 5e5, x.data(), y.data(), q, msg);
  {
    SCOPED_TRACE("flmain mode 0");
    std::vector<double> xf(2), yf(2);
    double qf = 0;
    int two = -1, st = 0;
    flmain(0, 2, 300, 5, store.z.data(), xf.data(), yf.data(), qf, two, false, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(two, 1);
    // Equality to the last bit: this driver must take the same numerical path as calc_pt_flash.
    // The drivers with another route or start are compared within tolerances.
    EXPECT_EQ(qf, q);
    EXPECT_EQ(xf, x);
    EXPECT_EQ(yf, y);
  }
  {
    SCOPED_TRACE("calc_flash_michelsen");
    std::vector<double> xm(2), ym(2);
    double qm = 0;
    int two = -1;
    std::string m;
    calc_flash_michelsen(300, 5e5, xm.data(), ym.data(), qm, two, m);
    EXPECT_EQ(m, "No errors");
    EXPECT_EQ(two, 1);
    EXPECT_EQ(qm, q);
    EXPECT_EQ(xm, x);
    EXPECT_EQ(ym, y);
  }
  {
    SCOPED_TRACE("calc_flash_dravek");
    std::vector<double> xd(2), yd(2);
    double qd = 0;
    int st = 0;
    // The two extra pressures set the start fraction, (8 - 5) / (8 - 3) = 0.6 here.
    calc_flash_dravek(300, 5e5, 8e5, 3e5, xd.data(), yd.data(), qd, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(qd, q, 1e-6);
    EXPECT_NEAR(xd[0], x[0], 1e-6);
    EXPECT_NEAR(yd[0], y[0], 1e-6);
  }
  {
    SCOPED_TRACE("flmain mode 2 from a good split: no stability test, no substitution cycle");
    // Mode 2 takes its start phases from these arrays, so copies are passed and the reference x
    // and y stay intact for the comparison.
    std::vector<double> xg = x, yg = y;
    double qg = 0;
    int two = -1, st = 7;
    // The diagnostic flag is on, so the stages that run report themselves; the missing DIST and
    // LOOP lines are the evidence that the stages were skipped.
    testing::internal::CaptureStdout();
    flmain(2, 2, 300, 5, store.z.data(), xg.data(), yg.data(), qg, two, true, st);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("DIST"), std::string::npos) << out;
    EXPECT_EQ(out.find("LOOP ="), std::string::npos) << out;
    EXPECT_EQ(st, 0);
    EXPECT_EQ(two, 1);
    EXPECT_NEAR(qg, q, 1e-7);
    EXPECT_NEAR(xg[0], x[0], 1e-7);
  }
  {
    SCOPED_TRACE("flmain mode 0 on a stable feed; michelsen leaves x and y to the caller");
    std::vector<double> xs(2), ys(2);
    double qs = 0;
    int two = -1, st = 0;
    flmain(0, 2, 300, 50, store.z.data(), xs.data(), ys.data(), qs, two, false, st);
    // Status 3 with two = 0 is the outcome for a stable feed, as distinct from status 0 with two =
    // 1 for a split.
    EXPECT_EQ(st, 3);
    EXPECT_EQ(two, 0);
    std::string m;
    calc_flash_michelsen(300, 50e5, xs.data(), ys.data(), qs, two, m);
    EXPECT_EQ(m, "Michelsen's Flash calculation: no phase split detected...");
    EXPECT_EQ(qs, 0);
    EXPECT_NE(ys[0], 0);  // the trial phase, not the completion of calc_pt_flash
  }
}

}  // namespace

// ---------------------------------------------------------------- failure codes, diagnostic lines

namespace {

TEST(PtFlash, FailureCodesAndDiagnosticLines) {
  load_binary();
  double x[2], y[2], q = 0;
  // calc_flash_dravek: a start fraction of -50 sends the first Newton step beyond
  // -10 (440); one of -1 pins q at 1 and never settles within 100 iterations (441).
  struct Case {
    double P1, P2;
    int status;
  };
  // The start fraction is (P1 - P) / (P1 - P2) with P = 5e5: -1 / 0.02 = -50, then -2 / 2 = -1,
  // and last 2 / 3.02 = 0.66, an ordinary start that converges.
  for (const Case& c : {Case{4e5, 3.98e5, 440}, Case{3e5, 1e5, 441}, Case{7e5, 3.98e5, 0}}) {
    SCOPED_TRACE(c.status);
    int status = 0;
    calc_flash_dravek(300, 5e5, c.P1, c.P2, x, y, q, status);
    EXPECT_EQ(status, c.status);
  }
  // The accelerated substitution's line: I3, F8.4, E12.4 here.
  load_ternary({0.3, 0.3, 0.4});
  double x3[3], y3[3];
  int two = 0, status = 0;
  testing::internal::CaptureStdout();
  flmain(0, 3, 300, 20, store.z.data(), x3, y3, q, two, true, status);
  const std::string out = testing::internal::GetCapturedStdout();
  // The blanks are part of the test: after the one behind each equals sign come the padding of the
  // field widths, two for I3, two for F8.4 and one for E12.4. The digits stay open, while the
  // negative sign and the exponent of OBFUN are fixed.
  EXPECT_TRUE(std::regex_search(out, std::regex(R"((^|\n) LOOP =   1 EIG\.VAL =   0\.0\d{3} OBFUN =  -0\.\d{4}E\+00\n)")))
      << out;
  // Parameters that are not numbers end in the NaN message.
  load_binary();
  // The damage is done after loading and stays in the shared store when the test ends, so a test
  // that runs later must load its own fluids first.
  store.tci[0] = std::nan("");
  std::string msg;
  calc_pt_flash(300, 5e5, x, y, q, msg);
  EXPECT_EQ(msg, kNaN);
}

}  // namespace
