// Bubble and dew points and the flash of binaries: equal fugacities, the
// trivial solution, the critical shortcut, bounded fallbacks, and measured
// vapour-liquid equilibria.
#include <cmath>
#include <string>

#include "freecubix/fixture.hpp"

using namespace fcx_test;

namespace {

// max_i |ln(x_i phiL_i) - ln(y_i phiV_i)| at (T, P)
double fugacity_mismatch(const double* x, const double* y, double T, double P) {
  double pl[10], pv[10];
  int st = 0;
  calc_fimix(x, P, T, 0, pl, st);
  EXPECT_EQ(st, 0);
  calc_fimix(y, P, T, 1, pv, st);
  EXPECT_EQ(st, 0);
  double m = 0;
  for (int i = 0; i < g.fluid.ncomp; ++i) m = std::max(m, std::fabs(std::log(x[i] * pl[i] / (y[i] * pv[i]))));
  return m;
}

double sum2(const double* c) { return c[0] + c[1]; }

}  // namespace

TEST(FreecubixPhaseEquilibria, BubbleAndDewPoints) {
  struct Case {
    const char *c1, *c2;
    double x1, T, P;
  } cases[] = {
      {"benzene", "toluene", 0.4, 380, 1.2e5},  {"benzene", "toluene", 0.4, 500, 15e5},
      {"methanol", "water", 0.3, 350, 0.8e5},   {"methanol", "water", 0.7, 400, 6e5},
      {"acetone", "water", 0.2, 340, 0},      {"acetone", "methanol", 0.4, 328.15, 0.9e5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.c1) + "/" + c.c2 + " " + std::to_string(c.T));
    ASSERT_EQ(setup({{c.c1, c.x1}, {c.c2, 1 - c.x1}}), 0);
    const double* z = g.fluid.z.data();
    double y[10] = {}, x[10] = {}, pb = 0, pd = 0, tb = 0, td = 0;
    int st = 0;
    calc_bubblep(c.T, z, y, pb, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(sum2(y), 1, 2e-6);
    EXPECT_LT(fugacity_mismatch(z, y, c.T, pb), 2e-6);
    calc_dewp(c.T, z, x, pd, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(sum2(x), 1, 2e-6);
    EXPECT_LT(fugacity_mismatch(x, z, c.T, pd), 2e-6);
    EXPECT_GE(pb, pd);
    // The temperature routines invert the pressure routines.
    calc_bubblet(pb, z, y, tb, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(tb, c.T, 2e-3);
    calc_dewt(pd, z, x, td, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(td, c.T, 2e-3);
    EXPECT_LT(fugacity_mismatch(x, z, td, pd), 1e-5);
    // The unreached Brent form of the dew temperature agrees (its search runs
    // dew pressures from tminmix to tcr, which this ideal-like pair allows).
    if (std::string(c.c1) == "benzene") {
      double tbr = 0;
      calc_dewt_brent(pd, z, 0, x, tbr, st);
      EXPECT_EQ(st, 0);
      EXPECT_NEAR(tbr, c.T, 2e-3);
    }
    // The flash between them: material balance and equal fugacities (P = 0:
    // no flash case).
    if (c.P < pb && c.P > pd) {
      double beta = 0;
      calc_flash(c.T, c.P, pb, pd, y, x, beta, st);
      ASSERT_EQ(st, 0);
      EXPECT_GT(beta, 0);
      EXPECT_LT(beta, 1);
      for (int i = 0; i < 2; ++i) EXPECT_NEAR((1 - beta) * x[i] + beta * y[i], z[i], 1e-9);
      EXPECT_LT(fugacity_mismatch(x, y, c.T, c.P), 1e-8);
    }
  }
}

// Two copies of one component: every substitution converges to the given
// composition itself and says so.
TEST(FreecubixPhaseEquilibria, TrivialSolutionCodes) {
  Data d = make({{"benzene", 0.4}, {"benzene", 0.6}});
  int err = 0;
  set_fluid(d.modelopt, d.comp, d.pair, d.tref_c, d.pref_bar, d.n, err);
  EXPECT_EQ(err, 111);  // the lower pressure limit is a bubble point
  double tc, pc;
  calc_critpoint(tc, pc, err);
  const double* z = g.fluid.z.data();
  double y[10] = {}, x[10] = {}, p = 0, t = 0;
  int st = 0;
  calc_bubblep(400, z, y, p, st);
  EXPECT_EQ(st, 111);
  calc_dewp(400, z, x, p, st);
  EXPECT_EQ(st, 125);
  calc_bubblet(2e5, z, y, t, st);
  EXPECT_EQ(st, 124);
  calc_dewt(2e5, z, x, t, st);
  EXPECT_EQ(st, 432);
}

// A component of intermediate volatility has K = 1 somewhere along the bubble
// line of three or more components; the point there is no trivial solution. The
// test took one component within 1e-5 of the other phase for the trivial solution
// and refused the bubble points in a band around that temperature (n-butane of
// propane/n-butane/n-heptane). With a trace of a fourth component the same.
TEST(FreecubixPhaseEquilibria, IntermediateComponentWithKOneIsNoTrivialSolution) {
  for (double trace : {0.0, 3e-6}) {
    SCOPED_TRACE(trace);
    if (trace == 0)
      ASSERT_EQ(setup({{"propane", 0.3}, {"n-butane", 0.4}, {"n-heptane", 0.3}}), 0);
    else
      ASSERT_EQ(setup({{"propane", 0.3}, {"n-butane", 0.4}, {"n-heptane", 0.3 - trace}, {"benzene", trace}}), 0);
    const Fluid& f = g.fluid;
    const double* z = f.z.data();
    auto k_minus_one = [&](double T, int& st) {
      double y[10] = {}, P = 0;
      st = 0;
      calc_bubblep(T, z, y, P, st);
      if (st == 0) EXPECT_LT(fugacity_mismatch(z, y, T, P), 1e-6) << T;
      return y[1] - z[1];
    };
    // n-butane's K falls through 1 between two bubble points of the scan
    double lo = 0, hi = 0;
    double prev_T = 0, prev_d = 0;
    for (double T = f.tminmix + 1; T < f.tcr - 1 && hi == 0; T += 2) {
      int st = 0;
      const double d = k_minus_one(T, st);
      if (st != 0) continue;
      if (prev_T > 0 && (d > 0) != (prev_d > 0)) {
        lo = prev_T;
        hi = T;
      }
      prev_T = T;
      prev_d = d;
    }
    ASSERT_GT(hi, 0) << "no temperature where n-butane's K is 1";
    // every bubble point closing in on that temperature is answered
    int st = 0;
    const double d_lo = k_minus_one(lo, st);
    for (int i = 0; i < 50; ++i) {
      const double m = 0.5 * (lo + hi);
      const double d = k_minus_one(m, st);
      ASSERT_EQ(st, 0) << m << " K, y - x of n-butane " << d;
      ((d > 0) == (d_lo > 0) ? lo : hi) = m;
    }
    k_minus_one(lo, st);
    EXPECT_EQ(st, 0);
  }
}

TEST(FreecubixPhaseEquilibria, CriticalShortcutAndBoundedMarches) {
  ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
  const Fluid& f = g.fluid;
  const double* z = f.z.data();
  double x[10] = {}, y[10] = {}, p = 0, t = 0;
  int st = 0;
  calc_dewp(f.tcr, z, x, p, st);
  EXPECT_EQ(p, f.pcr);
  EXPECT_EQ(x[0], z[0]);
  EXPECT_EQ(x[1], z[1]);
  x[0] = x[1] = 0;
  calc_dewt(f.pcr, z, x, t, st);
  EXPECT_EQ(t, f.tcr);
  EXPECT_EQ(x[0], z[0]);
  // Above the pseudo-critical temperature the direct solve fails for this feed
  // and the march from below could never reach T: each search ends at once with
  // its outer-loop code instead of marching, and no second attempt is made there.
  calc_bubblep(f.tcr + 8, z, y, p, st);
  EXPECT_EQ(st, 105);
  calc_dewp(f.tcr + 8, z, x, p, st);
  EXPECT_EQ(st, 117);
}

// Measured bubble points (mixtures/vle-checkpoints.tsv, rows of the cubic
// model): the bubble pressure at the measured T and liquid composition within
// 15 % of the measured pressure and the vapour composition within 0.05.
TEST(FreecubixPhaseEquilibria, MeasuredBubblePoints) {
  struct Row {
    const char *c1, *c2;
    double T, P, x1, y1;
  } rows[] = {
      {"methanol", "water", 339.29, 101330, 0.9000, 0.9597},
      {"methanol", "water", 346.31, 101330, 0.5000, 0.7834},
      {"methanol", "water", 354.63, 101330, 0.2000, 0.5870},
      {"methanol", "water", 365.54, 101330, 0.0500, 0.2797},
      {"methanol", "water", 403.15, 472000, 0.1960, 0.5060},
      {"methanol", "water", 403.15, 631000, 0.4920, 0.7230},
      {"methanol", "water", 403.15, 748000, 0.7930, 0.8810},
      {"ethanol", "water", 351.27, 101330, 0.8950, 0.8950},
      {"ethanol", "water", 353.05, 101330, 0.4925, 0.6454},
      {"ethanol", "water", 356.66, 101330, 0.1863, 0.5171},
      {"ethanol", "water", 369.25, 101330, 0.0150, 0.1425},
      {"acetone", "water", 347.95, 101330, 0.0500, 0.6381},
      {"acetone", "water", 336.74, 101330, 0.2000, 0.7916},
      {"acetone", "water", 333.10, 101330, 0.5000, 0.8387},
      {"acetone", "water", 329.83, 101330, 0.9000, 0.9335},
      {"acetone", "water", 423.15, 1168278, 0.5780, 0.6770},
      {"acetone", "water", 423.15, 1200702, 0.8180, 0.8210},
      {"acetone", "methanol", 328.15, 78140, 0.0920, 0.1860},
      {"acetone", "methanol", 328.15, 94500, 0.4010, 0.5110},
      {"acetone", "methanol", 328.15, 100290, 0.7560, 0.7620},
      {"acetone", "methanol", 328.15, 98330, 0.9540, 0.9450},
      {"acetone", "methanol", 423.15, 1420300, 0.1760, 0.1810},
      {"acetone", "methanol", 423.15, 1372100, 0.5810, 0.5150},
      {"methanol", "benzene", 318.15, 46703, 0.0514, 0.3775},
      {"methanol", "benzene", 318.15, 58942, 0.2250, 0.5325},
      {"methanol", "benzene", 318.15, 60808, 0.4721, 0.5765},
      {"methanol", "benzene", 318.15, 57715, 0.8680, 0.7177},
      {"ethanol", "n-heptane", 313.15, 24878, 0.1451, 0.5235},
      {"ethanol", "n-heptane", 313.15, 26118, 0.3327, 0.5524},
      {"ethanol", "n-heptane", 313.15, 26145, 0.7262, 0.5885},
      {"ethanol", "n-heptane", 313.15, 20798, 0.9615, 0.8017},
      {"benzene", "ethanol", 329.45, 53330, 0.1000, 0.3200},
      {"benzene", "ethanol", 324.75, 53330, 0.4000, 0.5470},
      {"benzene", "ethanol", 324.45, 53330, 0.7000, 0.6230},
      {"benzene", "ethanol", 325.95, 53330, 0.9000, 0.6990},
      {"benzene", "toluene", 379.37, 101330, 0.1000, 0.2060},
      {"benzene", "toluene", 365.40, 101330, 0.5000, 0.7140},
      {"benzene", "toluene", 355.34, 101330, 0.9000, 0.9600},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.c1) + "/" + r.c2 + " T " + std::to_string(r.T) + " x1 " + std::to_string(r.x1));
    ASSERT_EQ(setup({{r.c1, r.x1}, {r.c2, 1 - r.x1}}), 0);
    double y[10] = {}, p = 0;
    int st = 0;
    calc_bubblep(r.T, g.fluid.z.data(), y, p, st);
    ASSERT_EQ(st, 0);
    EXPECT_NEAR(p, r.P, 0.15 * r.P);
    EXPECT_NEAR(y[0], r.y1, 0.05);
  }
}

// A mixture of light and heavy components whose bubble pressure exceeds the
// pseudo-critical pressure below the pseudo-critical temperature: between that
// temperature and the pseudo-critical one every (T, P) state is refused with the
// bubble point's trivial solution (111), at any pressure; below and above the band
// the states are answered.
TEST(FreecubixPhaseEquilibria, LightAndHeavyMixtureRefusesTheBandBelowThePseudoCriticalTemperature) {
  ASSERT_EQ(setup({{"methane", 0.4}, {"ethane", 0.3}, {"propane", 0.2}, {"n-butane", 0.1}}), 0);
  ASSERT_GT(g.fluid.tcr, 284);
  for (double P : {1e5, 10e5, 50e5, 100e5}) {
    for (double T : {268.0, 275.0, 283.0}) {
      Sv s = state(T, P);
      EXPECT_EQ(tp(s), 111) << T << " K " << P << " Pa";
    }
    for (double T : {255.0, 286.0}) {
      Sv s = state(T, P);
      EXPECT_TRUE(ok(tp(s))) << T << " K " << P << " Pa";
    }
  }
}
