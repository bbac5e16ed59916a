// The traced phase envelope of binaries of published pairs, the bubble and dew points
// taken from it, and the parts of the tracer on crafted stored lists.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cubix/cubix_state.hpp"
#include "cubix/records.hpp"
#include "cubix/vle_points.hpp"

namespace {

using namespace cubix_test;
using cubix::cx;
using cx_phaseenv::nr;

int setup_pair(std::string_view a, std::string_view b, double x1) {
  Records r;
  r.add(a, x1).add(b, 1 - x1).published(a, b, pair(a, b).k12);
  return r.setup();
}

// Largest |F| of the envelope equations at stored point j (1-based), with the feed in
// the phase of its section; the equations hold with one of the two root selections.
double residual(int j) {
  const auto& e = cx.phaseenv;
  const int n = cx.fluid.n;
  const double beta = e.vap_idx != 0 && j >= e.vap_idx ? 1.0 : 0.0;
  double best = HUGE_VAL;
  for (int sel : {1, -1}) {
    double J[nr * nr], F[nr];
    int tx = 0, ty = 0, err = 0;
    cx_phaseenv::newton_prepare(n, cx.fluid.z, beta, e.pnt_arr[j - 1], sel, -sel, n, J, F, tx, ty, err);
    if (err != 0) continue;
    double m = 0;
    for (int i = 0; i <= n; ++i) m = std::max(m, std::fabs(F[i]));
    best = std::min(best, m);
  }
  return best;
}

TEST(CubixEnvelope, BinariesTraceThroughTheirCriticalPoint) {
  for (auto [a, b] : {std::pair{"methanol", "water"}, std::pair{"benzene", "toluene"}}) {
    SCOPED_TRACE(a);
    ASSERT_EQ(setup_pair(a, b, 0.5), 0);
    const auto& e = cx.phaseenv;
    const auto& f = cx.fluid;
    EXPECT_TRUE(cx.envelope);
    EXPECT_TRUE(cx.limits);
    ASSERT_GT(e.npnt, 20);
    EXPECT_EQ(e.vap_idx, 0);  // one pass from the bubble end round to the dew end
    ASSERT_GT(e.idx_cp, 1);
    const double* cp = e.pnt_arr[e.idx_cp - 1];
    EXPECT_EQ(cp[0], 0);
    EXPECT_EQ(cp[1], 0);
    EXPECT_DOUBLE_EQ(std::exp(cp[2]), f.tcr);
    EXPECT_DOUBLE_EQ(std::exp(cp[3]) * 1e5, f.pcr);
    EXPECT_GE(f.pcribar, f.pcr);
    EXPECT_GE(f.tcritherm, f.tcr);
    EXPECT_EQ(f.pcribar, e.pmaxpe * 1e5);
    EXPECT_EQ(f.tcritherm, e.tmaxpe);
    // Bubble side first (ln K of the lighter component positive), dew side after.
    EXPECT_GT(e.pnt_arr[0][0], 0);
    EXPECT_LT(e.pnt_arr[e.npnt - 1][0], 0);
    // The dew end lies below the start pressure, the first point below it.
    EXPECT_LT(e.pnt_arr[e.npnt - 1][3], e.pnt_arr[0][3]);
    EXPECT_GE(e.pnt_arr[e.npnt - 2][3], e.pnt_arr[0][3]);
    for (int j = 1; j <= e.npnt; ++j)
      if (j != e.idx_cp) {
        EXPECT_LE(residual(j), 1e-9) << "point " << j;
      }
    // End temperatures of both lines; the range of the mixture starts at the dew end.
    EXPECT_DOUBLE_EQ(e.tminbub, std::exp(e.pnt_arr[0][2]));
    EXPECT_DOUBLE_EQ(e.tmindew, std::exp(e.pnt_arr[e.npnt - 1][2]));
    EXPECT_DOUBLE_EQ(f.tlowest, e.tmindew);
    EXPECT_EQ(f.thighest, 1000);
    EXPECT_GT(f.plowest_b, f.plowest);
  }
}

// A feed of one component alone, or all but alone, traces that component's vapour
// pressure line up to near its critical point and back, as a feed with a trace of the
// other does: the clean-up keeps both sections whole.
TEST(CubixEnvelope, RecordEndsTraceTheWholeLine) {
  for (auto [a, b] : {std::pair{"methanol", "water"}, std::pair{"benzene", "toluene"}})
    for (double x1 : {1.0, 0.0, 1 - 1e-15, 1e-15, 1 - 1e-9}) {
      SCOPED_TRACE(std::string(a) + " " + std::to_string(x1));
      ASSERT_EQ(setup_pair(a, b, x1), 0);
      const auto& e = cx.phaseenv;
      EXPECT_TRUE(cx.limits);
      EXPECT_GT(e.npnt, 100);
      double tmax = 0;
      for (int j = 1; j <= e.npnt; ++j) tmax = std::max(tmax, std::exp(e.pnt_arr[j - 1][2]));
      EXPECT_GT(tmax, 0.99 * cx.fluid.tcr);
      EXPECT_NEAR(e.tminbub, e.tmindew, 1e-9 * e.tmindew);  // the two ends of one line
      EXPECT_DOUBLE_EQ(cx.fluid.tlowest, e.tmindew);
    }
}

// A feed with a trace of one component: past its last point before the critical point
// the corrector could land on the trivial solution (one phase twice, every ln K zero to
// rounding) at another temperature, and that point was stored on the line (methanol
// with 1e-12 water: 462 K, 79.2 bar next to 510 K, 77.8 bar and the critical point at
// 512.6 K). The stored line rises in T and P up to the critical point and falls after
// it, every point but the critical one with two phases.
TEST(CubixEnvelope, TraceFeedsStoreOnlyPointsOfTheirLine) {
  struct Case {
    const char* a;
    const char* b;
    double x1;
  };
  const Case cases[] = {
      {"methanol", "water", 1 - 1e-12}, {"methanol", "water", 1 - 1e-13}, {"acetone", "methanol", 1e-10},
      {"acetone", "methanol", 1e-9},    {"benzene", "toluene", 1e-14},    {"benzene", "toluene", 1 - 1e-12},
      {"benzene", "ethanol", 1e-12},    {"ethanol", "water", 1 - 1e-12},  {"methanol", "benzene", 1 - 1e-13},
  };
  for (const auto& c : cases) {
    char label[64];
    std::snprintf(label, sizeof label, "%s+%s x1 %.17g", c.a, c.b, c.x1);
    SCOPED_TRACE(label);
    ASSERT_EQ(setup_pair(c.a, c.b, c.x1), 0);
    const auto& e = cx.phaseenv;
    const int n = cx.fluid.n;
    if (!(e.npnt > 100 && e.idx_cp > 1 && e.idx_cp < e.npnt)) {
      ADD_FAILURE() << "a cut line: " << e.npnt << " points, critical point at " << e.idx_cp;
      continue;
    }
    for (int j = 1; j <= e.npnt; ++j) {
      const double* p = e.pnt_arr[j - 1];
      if (j != e.idx_cp) {
        double kmax = 0;
        for (int i = 0; i < n; ++i) kmax = std::max(kmax, std::fabs(p[i]));
        EXPECT_GT(kmax, 1e-6) << "point " << j << " T " << std::exp(p[n]);
      }
      if (j == 1) continue;
      const double* q = e.pnt_arr[j - 2];
      const double sign = j <= e.idx_cp ? 1 : -1;  // rising up to the critical point
      EXPECT_GT(sign * (p[n] - q[n]), 0) << "point " << j << " T " << std::exp(p[n]);
      EXPECT_GT(sign * (p[n + 1] - q[n + 1]), 0) << "point " << j << " P " << std::exp(p[n + 1]);
    }
  }
}

TEST(CubixEnvelope, EverySetUpRetracesOrClears) {
  ASSERT_EQ(setup_pair("methanol", "water", 0.5), 0);
  ASSERT_GT(cx.phaseenv.npnt, 0);
  Records r = pure("propane");
  ASSERT_EQ(r.setup(), 0);
  EXPECT_EQ(cx.phaseenv.npnt, 0);
  EXPECT_FALSE(cx.envelope);
}

TEST(CubixBubbleDew, PublishedPairsAtTheirCheckPoints) {
  for (const auto& c : kVlePoints) {
    SCOPED_TRACE(testing::Message() << c.comp1 << "/" << c.comp2 << " " << c.t_k << " K x1 " << c.x1);
    // A feed close to an azeotrope (methanol/benzene 0.4721) has its dew end below its
    // bubble end; its set-up continues the bubble line down to the dew end's temperature.
    ASSERT_EQ(setup_pair(c.comp1, c.comp2, c.x1), 0);
    ASSERT_GT(cx.phaseenv.npnt, 0);
    double y[2], P = 0;
    int err = -1;
    cx_phaseenv::calc_bubble_p(2, cx.fluid.z, c.t_k, y, P, err);
    ASSERT_EQ(err, 0);
    expect_rel(P, c.p_model_pa, 5e-4, "bubble pressure");
    EXPECT_NEAR(y[0], c.y1_model, 5e-4);
  }
}

// Largest difference of ln(w_i phi_i) between the liquid x and the vapour y at (T, P).
double fugacity_gap(const double* x, const double* y, double T, double P) {
  double lx[2], ly[2];
  int e1 = 0, e2 = 0;
  cx_fugacity::calc_lnfimix(x, T, P, 0, lx, e1);
  cx_fugacity::calc_lnfimix(y, T, P, 1, ly, e2);
  if (e1 != 0 || e2 != 0) return HUGE_VAL;
  double gap = 0;
  for (int i = 0; i < 2; ++i) gap = std::max(gap, std::fabs(std::log(x[i]) + lx[i] - std::log(y[i]) - ly[i]));
  return gap;
}

// Methanol/benzene around its azeotropic composition: the dew end of the trace lies below
// its bubble end for many of these feeds. Every feed sets up; the bubble line reaches the
// dew end's temperature, and the bubble points there and between the two ends are
// equilibria of the model, above the dew pressure.
TEST(CubixBubbleDew, MethanolBenzeneAcrossItsAzeotrope) {
  int below = 0;
  for (int k = 0; k <= 20; ++k) {
    const double x1 = 0.40 + 0.01 * k;
    SCOPED_TRACE(testing::Message() << "x1 " << x1);
    ASSERT_EQ(setup_pair("methanol", "benzene", x1), 0);
    const auto& f = cx.fluid;
    ASSERT_TRUE(cx.limits);
    double t1 = 0, p1 = 0, t2 = 0, p2 = 0;
    cx_phaseenv::getminima(t1, p1, t2, p2);
    EXPECT_EQ(f.tlowest, t2);
    if (t2 < t1) ++below;
    EXPECT_GT(f.plowest_b, f.plowest);
    const double x[2] = {f.z[0], f.z[1]};
    double y[2], P = 0, T = 0;
    int err = -1;
    cx_phaseenv::calc_bubble_p(2, f.z, f.tlowest, y, P, err);
    ASSERT_EQ(err, 0);
    EXPECT_NEAR(P, f.plowest_b, 1e-9 * P);
    EXPECT_LE(fugacity_gap(x, y, f.tlowest, P), 1e-9);
    // Half-way between the two ends, in temperature and in pressure.
    const double tm = 0.5 * (f.tlowest + std::max(t1, t2));
    cx_phaseenv::calc_bubble_p(2, f.z, tm, y, P, err);
    ASSERT_EQ(err, 0);
    EXPECT_LE(fugacity_gap(x, y, tm, P), 1e-9);
    cx_phaseenv::calc_bubble_t(2, f.z, P, y, T, err);
    ASSERT_EQ(err, 0);
    EXPECT_NEAR(T, tm, 1e-7);
    // The check-point temperature of the pair answers for every feed.
    cx_phaseenv::calc_bubble_p(2, f.z, 318.15, y, P, err);
    ASSERT_EQ(err, 0);
    EXPECT_LE(fugacity_gap(x, y, 318.15, P), 1e-9);
    EXPECT_GT(P, 60000);
    EXPECT_LT(P, 62000);
  }
  EXPECT_GT(below, 5);  // the case the continuation serves occurs in this span
}

TEST(CubixBubbleDew, AllFourSolversAgreeWithTheFlashAtTheDomeEdges) {
  ASSERT_EQ(setup_pair("methanol", "water", 0.4), 0);
  const double* z = cx.fluid.z;
  const double T = 360;
  double y[2], x[2], pb = 0, pd = 0, tb = 0, td = 0;
  int err = -1;
  cx_phaseenv::calc_bubble_p(2, z, T, y, pb, err);
  ASSERT_EQ(err, 0);
  cx_phaseenv::calc_dew_p(2, z, T, x, pd, err);
  ASSERT_EQ(err, 0);
  ASSERT_LT(pd, pb);
  // The temperature solvers invert the pressure solvers.
  double y2[2], x2[2];
  cx_phaseenv::calc_bubble_t(2, z, pb, y2, tb, err);
  ASSERT_EQ(err, 0);
  EXPECT_NEAR(tb, T, 1e-8);
  EXPECT_NEAR(y2[0], y[0], 1e-9);
  cx_phaseenv::calc_dew_t(2, z, pd, x2, td, err);
  ASSERT_EQ(err, 0);
  EXPECT_NEAR(td, T, 1e-8);
  EXPECT_NEAR(x2[0], x[0], 1e-9);
  // Just inside the dome the flash splits into nearly the feed and the incipient phase.
  double fx[2], fy[2], beta = 0;
  cx_pt_flash::calc_pt_flash(T, pb * (1 - 1e-5), fx, fy, beta, err);
  ASSERT_EQ(err, 0);
  EXPECT_LT(beta, 1e-3);
  EXPECT_GT(beta, 0);
  EXPECT_NEAR(fy[0], y[0], 1e-3);
  cx_pt_flash::calc_pt_flash(T, pd * (1 + 1e-5), fx, fy, beta, err);
  ASSERT_EQ(err, 0);
  EXPECT_GT(beta, 1 - 1e-3);
  EXPECT_LT(beta, 1);
  EXPECT_NEAR(fx[0], x[0], 1e-3);
}

TEST(CubixBubbleDew, RangeShortcutAndSearchCodes) {
  ASSERT_EQ(setup_pair("methanol", "water", 0.5), 0);
  const auto& e = cx.phaseenv;
  const auto& f = cx.fluid;
  const double* z = f.z;
  const double tbub_end = std::exp(e.pnt_arr[0][2]);
  const double tdew_end = std::exp(e.pnt_arr[e.npnt - 1][2]);
  double c[2], r = 0;
  int err = -1;
  // The critical temperature answers the critical pressure and the feed.
  cx_phaseenv::calc_bubble_p(2, z, f.tcr + 5e-7, c, r, err);
  EXPECT_EQ(err, 0);
  EXPECT_DOUBLE_EQ(r, f.pcr);  // through bar and back
  EXPECT_EQ(c[0], z[0]);
  cx_phaseenv::calc_dew_t(2, z, f.pcr + 0.05, c, r, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(r, f.tcr);
  // The end of a line is inside its range, one ulp above the cricondentherm is not.
  cx_phaseenv::calc_bubble_p(2, z, tbub_end, c, r, err);
  EXPECT_EQ(err, 0);
  EXPECT_NEAR(r / 1e5, std::exp(e.pnt_arr[0][3]), 1e-9);
  // A failed pressure is -8888.8 bar expressed in Pa; a failed temperature is -8888.8 K.
  const double no_pressure = -8888.8 * 1e5, no_temperature = -8888.8;
  struct Case {
    void (*fn)(int, const double*, double, double*, double&, int&);
    double given;
    int code;
    double result;
  };
  const double above = std::nextafter(e.tmaxpe, 1e9);
  const Case cases[] = {
      {cx_phaseenv::calc_bubble_p, above, 458, no_pressure},
      {cx_phaseenv::calc_dew_p, above, 460, no_pressure},
      {cx_phaseenv::calc_bubble_p, tbub_end - 1, 458, no_pressure},
      {cx_phaseenv::calc_dew_p, tdew_end - 1, 460, no_pressure},
      {cx_phaseenv::calc_bubble_t, e.pmaxpe * 1e5 * 1.001, 457, no_temperature},
      {cx_phaseenv::calc_dew_t, e.pmaxpe * 1e5 * 1.001, 459, no_temperature},
      {cx_phaseenv::calc_bubble_t, 1, 457, no_temperature},
  };
  for (const auto& k : cases) {
    double comp[2] = {7, 7}, res = 0;
    k.fn(2, z, k.given, comp, res, err);
    EXPECT_EQ(err, k.code) << k.given;
    EXPECT_EQ(comp[0], z[0]);
    EXPECT_EQ(res, k.result) << k.code << " at " << k.given;
  }
  // Between the critical temperature and the cricondentherm the bubble solver meets
  // the upper crossing first, the dew solver the lower one.
  const double tmid = 0.5 * (f.tcr + e.tmaxpe);
  double pb = 0, pd = 0;
  cx_phaseenv::calc_bubble_p(2, z, tmid, c, pb, err);
  ASSERT_EQ(err, 0);
  cx_phaseenv::calc_dew_p(2, z, tmid, c, pd, err);
  ASSERT_EQ(err, 0);
  EXPECT_GT(pb, pd);
}

TEST(CubixBubbleDew, EmptyOrTinyStore) {
  cx = cubix::State{};
  cx.fluid.n = 2;
  cx.fluid.tcr = 500;
  cx.fluid.pcr = 50e5;
  const double z[2] = {0.5, 0.5};
  double c[2], r = 0;
  int err = -1;
  // Nothing traced: every value is out of range, but the critical shortcut answers.
  cx_phaseenv::calc_bubble_p(2, z, 300, c, r, err);
  EXPECT_EQ(err, 458);
  cx_phaseenv::calc_dew_t(2, z, 1e5, c, r, err);
  EXPECT_EQ(err, 459);
  cx_phaseenv::calc_bubble_p(2, z, 500, c, r, err);
  EXPECT_EQ(err, 0);
  EXPECT_DOUBLE_EQ(r, 50e5);
  // Limits but fewer than two points: no bracket (461); fewer than four: no window (464).
  auto& e = cx.phaseenv;
  e.tmaxpe = 600;
  e.pmaxpe = 100;
  cx_phaseenv::calc_bubble_p(2, z, 300, c, r, err);
  EXPECT_EQ(err, 461);
  const double pts[3][2] = {{280, 1}, {320, 2}, {360, 4}};
  for (int j = 0; j < 3; ++j) {
    e.pnt_arr[j][0] = 0.5;
    e.pnt_arr[j][1] = -0.5;
    e.pnt_arr[j][2] = std::log(pts[j][0]);
    e.pnt_arr[j][3] = std::log(pts[j][1]);
  }
  e.npnt = 1;
  cx_phaseenv::calc_bubble_p(2, z, 300, c, r, err);
  EXPECT_EQ(err, 461);
  e.npnt = 3;
  cx_phaseenv::calc_bubble_p(2, z, 300, c, r, err);
  EXPECT_EQ(err, 464);
  double X[4];
  EXPECT_EQ(cx_phaseenv::estimatepoint(2, 1, 2, 300, X), 464);
}

// A crafted store of N points (ln K values, ln T, ln P) for the list routines.
void craft(const std::vector<std::vector<double>>& pts, int vap_idx) {
  cx = cubix::State{};
  cx.fluid.n = 2;
  auto& e = cx.phaseenv;
  e.npnt = static_cast<int>(pts.size());
  e.vap_idx = vap_idx;
  for (int j = 0; j < e.npnt; ++j)
    for (int i = 0; i < 4; ++i) e.pnt_arr[j][i] = pts[j][i];
}

TEST(CubixEnvelopeParts, StartValueWindows) {
  // ln T = 0.1 j, ln P = 0.1 j^2: monotonic; a cubic in ln T is reproduced exactly.
  std::vector<std::vector<double>> pts;
  for (int j = 1; j <= 8; ++j) {
    const double t = 0.1 * j;
    pts.push_back({1 - t * t * t, -t, t, 0.1 * j * j});
  }
  craft(pts, 0);
  double X[4];
  for (int idx : {1, 4, 7}) {  // first pair, middle, last pair
    ASSERT_EQ(cx_phaseenv::estimatepoint(2, idx, 2, std::exp(0.1 * idx + 0.05), X), 0);
    const double t = 0.1 * idx + 0.05;
    EXPECT_NEAR(X[0], 1 - t * t * t, 1e-13);
    EXPECT_NEAR(X[2], t, 1e-14);
  }
  // A maximum of the given variable at point 4: the centred window is not monotonic,
  // a one-sided one is used (and extrapolates).
  pts[4][2] = pts[2][2];
  pts[5][2] = pts[1][2];
  craft(pts, 0);
  EXPECT_EQ(cx_phaseenv::estimatepoint(2, 3, 2, std::exp(0.35), X), 0);
  // Two equal abscissae reject a window.
  craft({{0, 0, 0.1, 0}, {0, 0, 0.2, 0}, {0, 0, 0.2, 0}, {0, 0, 0.3, 0}}, 0);
  EXPECT_EQ(cx_phaseenv::estimatepoint(2, 1, 2, std::exp(0.15), X), 464);
}

TEST(CubixEnvelopeParts, JoinedListsNegateTheOtherSection) {
  // Points 1-3 bubble section (ln K_1 = +a), 4-6 dew section (feed as y, stored as -a).
  std::vector<std::vector<double>> pts;
  for (int j = 1; j <= 6; ++j) {
    const double a = 0.5 + 0.01 * j;
    pts.push_back({j < 4 ? a : -a, 0, 0.1 * j, 0});
  }
  craft(pts, 4);
  double X[4];
  ASSERT_EQ(cx_phaseenv::estimatepoint(2, 2, 2, std::exp(0.25), X), 0);  // bubble convention
  EXPECT_NEAR(X[0], 0.525, 1e-12);
  ASSERT_EQ(cx_phaseenv::estimatepoint(2, 4, 2, std::exp(0.45), X), 0);  // dew convention
  EXPECT_NEAR(X[0], -0.545, 1e-12);
}

TEST(CubixEnvelopeParts, CriticalPointInsertion) {
  struct Case {
    std::vector<std::vector<double>> pts;
    int vap_idx;
    int err, idx_cp, vap_after;
  };
  const double lt = std::log(500.0), lp = std::log(50.0);
  const Case cases[] = {
      // ln K change sign between points 2 and 3, which bracket Tc and Pc.
      {{{0.3, -0.3, lt - 0.2, lp - 0.2}, {0.1, -0.1, lt - 0.05, lp - 0.05},
        {-0.1, 0.1, lt + 0.05, lp + 0.05}, {-0.3, 0.3, lt - 0.1, lp - 0.1}},
       0, 0, 3, 0},
      // A joined list stopping short of the critical point: inserted at the seam, and
      // the seam moves up so the new point belongs to the bubble section.
      {{{0.3, -0.3, lt - 0.2, lp - 0.2}, {0.1, -0.1, lt - 0.05, lp - 0.05},
        {0.1, -0.1, lt + 0.05, lp + 0.05}, {0.3, -0.3, lt - 0.1, lp - 0.1}},
       3, 0, 3, 4},
      // Tc and Pc above every point: the hottest, highest point brackets them.
      {{{0.3, -0.3, lt - 0.2, lp - 0.2}, {0.1, -0.1, lt - 0.05, lp - 0.05},
        {0.2, -0.2, lt - 0.1, lp - 0.1}},
       0, 0, 2, 0},
      // No sign change, nothing brackets: 453, list untouched.
      {{{0.3, -0.3, lt + 0.2, lp + 0.2}, {0.2, -0.2, lt + 0.3, lp + 0.3}}, 0, 453, 0, 0},
      // Two sign changes, neither brackets: the smoother interval wins.
      {{{0.3, -0.3, lt + 0.2, lp + 0.2}, {0.3, -0.3, lt + 0.21, lp + 0.21}, {-0.3, 0.3, lt + 0.22, lp + 0.22},
        {-0.3, 0.3, lt + 0.6, lp + 0.6}, {0.3, -0.3, lt + 0.3, lp + 0.3}, {0.3, -0.3, lt + 0.31, lp + 0.31}},
       0, 0, 3, 0},
      // A candidate at the list's start has one neighbour only, which alone counts.
      {{{0.3, -0.3, lt + 0.2, lp + 0.2}, {-0.3, 0.3, lt + 0.25, lp + 0.25}, {-0.3, 0.3, lt + 0.6, lp + 0.6},
        {0.3, -0.3, lt + 0.3, lp + 0.3}, {0.3, -0.3, lt + 0.35, lp + 0.35}},
       0, 0, 2, 0},
  };
  for (const auto& c : cases) {
    craft(c.pts, c.vap_idx);
    cx.fluid.tcr = 500;
    cx.fluid.pcr = 50e5;
    const int n0 = cx.phaseenv.npnt;
    int err = -1;
    cx_phaseenv::insertcritpnt(err);
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(cx.phaseenv.idx_cp, c.idx_cp);
    EXPECT_EQ(cx.phaseenv.vap_idx, c.vap_after);
    if (c.err == 0) {
      EXPECT_EQ(cx.phaseenv.npnt, n0 + 1);
      const double* p = cx.phaseenv.pnt_arr[c.idx_cp - 1];
      EXPECT_EQ(p[0], 0);
      EXPECT_EQ(p[2], lt);
      EXPECT_EQ(p[3], lp);
    } else {
      EXPECT_EQ(cx.phaseenv.npnt, n0);
    }
  }
  // A full store cannot take the point.
  craft({{0.1, -0.1, lt - 0.05, lp - 0.05}, {-0.1, 0.1, lt + 0.05, lp + 0.05}}, 0);
  cx.fluid.tcr = 500;
  cx.fluid.pcr = 50e5;
  cx.phaseenv.npnt = cx_phaseenv::maxpnt;
  cx.phaseenv.pnt_arr[cx_phaseenv::maxpnt - 1][2] = lt - 1;
  int err = 0;
  cx_phaseenv::insertcritpnt(err);
  EXPECT_EQ(err, 453);
}

TEST(CubixEnvelopeParts, CleanUpCases) {
  // Dew pass ended normally: only its points remain, moved to the front.
  craft({{0.1, 0, 1, 1}, {0.2, 0, 2, 2}, {0.3, 0, 3, 3}, {0.4, 0, 4, 4}}, 3);
  int err = 0;
  cx_phaseenv::postprocphaseenv(2, 1.0, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(cx.phaseenv.npnt, 2);
  EXPECT_EQ(cx.phaseenv.vap_idx, 1);
  EXPECT_EQ(cx.phaseenv.pnt_arr[0][0], 0.3);
  // 451 of the dew pass stays, the list too.
  craft({{0.1, 0, 1, 1}, {0.2, 0, 2, 2}, {0.3, 0, 3, 3}}, 2);
  err = 451;
  cx_phaseenv::postprocphaseenv(2, 1.0, err);
  EXPECT_EQ(err, 451);
  EXPECT_EQ(cx.phaseenv.npnt, 3);
  // Bubble pass only: list kept, a stop code cleared.
  err = 452;
  cx_phaseenv::postprocphaseenv(2, 0.0, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(cx.phaseenv.npnt, 3);
  // Joined: a wrinkle in the bubble section's ln T (rise, fall, rise) cuts it before the
  // second rise; the dew section is reversed behind it.
  craft({{0.1, 0, 1.0, 0.1},
         {0.1, 0, 2.0, 0.2},
         {0.1, 0, 1.5, 0.3},
         {0.1, 0, 2.5, 0.4},
         {0.1, 0, 3.0, 0.5},
         {-0.1, 0, 6.0, 0.05},
         {-0.1, 0, 5.0, 0.1},
         {-0.1, 0, 4.0, 0.2}},
        6);
  err = 450;
  cx_phaseenv::postprocphaseenv(2, 1.0, err);
  EXPECT_EQ(err, 0);
  const auto& e = cx.phaseenv;
  ASSERT_EQ(e.vap_idx, 3);
  ASSERT_EQ(e.npnt, 5);
  EXPECT_EQ(e.pnt_arr[1][2], 2.0);
  EXPECT_EQ(e.pnt_arr[2][2], 4.0);  // reversed dew section starts at its high-pressure end
  EXPECT_EQ(e.pnt_arr[4][2], 6.0);
  // Steps of rounding size (a ln K that is 0 but for rounding) have no direction: no cut.
  craft({{1e-16, -1.3, 1.0, 0.1},
         {-1e-16, -1.2, 2.0, 0.2},
         {2e-16, -1.1, 3.0, 0.3},
         {-2e-16, -1.0, 4.0, 0.4},
         {1e-16, -1.0, 4.0, 0.4},
         {-1e-16, -1.1, 3.0, 0.3},
         {3e-16, -1.2, 2.0, 0.2},
         {0, -1.3, 1.0, 0.1}},
        5);
  err = 450;
  cx_phaseenv::postprocphaseenv(2, 1.0, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(cx.phaseenv.vap_idx, 5);
  EXPECT_EQ(cx.phaseenv.npnt, 8);
  // A dew pass that stored nothing leaves the bubble section as it is.
  craft({{0.1, 0, 1, 1}, {0.2, 0, 2, 2}}, 0);
  err = 450;
  cx_phaseenv::postprocphaseenv(2, 1.0, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(cx.phaseenv.npnt, 2);
}

TEST(CubixEnvelopeParts, OverlapOfTheJoinedSections) {
  // Bubble section rising to ln P = 3; the reversed dew section starts below it,
  // rises above it and falls: the dew points still below the bubble end, except the
  // last of them, are removed.
  craft({{0.1, 0, 1.0, 1.0},
         {0.1, 0, 2.0, 2.0},
         {0.1, 0, 3.0, 3.0},
         // dew section in trace order (low-pressure end first); reversed: 2.0, 2.5, 2.8, 3.5, 1.0
         {-0.1, 0, 1.0, 1.0},
         {-0.1, 0, 3.5, 3.5},
         {-0.1, 0, 2.8, 2.8},
         {-0.1, 0, 2.5, 2.5},
         {-0.1, 0, 2.0, 2.0}},
        4);
  int err = 450;
  cx_phaseenv::postprocphaseenv(2, 1.0, err);
  EXPECT_EQ(err, 0);
  const auto& e = cx.phaseenv;
  EXPECT_EQ(e.vap_idx, 4);
  ASSERT_EQ(e.npnt, 6);
  EXPECT_EQ(e.pnt_arr[3][3], 2.8);
  EXPECT_EQ(e.pnt_arr[4][3], 3.5);
  // Pressures that only rise on the bubble side and only fall on the reversed dew
  // side: no pattern, nothing removed.
  craft({{0.1, 0, 1, 1.0}, {0.1, 0, 2, 2.0}, {-0.1, 0, 1, 0.5}, {-0.1, 0, 2, 1.5}}, 3);
  err = 450;
  cx_phaseenv::postprocphaseenv(2, 1.0, err);
  EXPECT_EQ(cx.phaseenv.npnt, 4);
}

// The overlap rule by position on joined lists already reversed (bubble points 1..3,
// then the dew section from its high-pressure end at point 4): one list per branch.
TEST(CubixEnvelopeParts, OverlapByPositionBranches) {
  using Pts = std::vector<std::vector<double>>;
  // Bubble sections: ln K, ln T rising; ln P rising, or falling over its last step.
  const Pts rising = {{0.3, -0.3, 1.0, 1.0}, {0.2, -0.2, 2.0, 2.0}, {0.1, -0.1, 3.0, 3.0}};
  const Pts falling = {{0.3, -0.3, 1.0, 1.0}, {0.2, -0.2, 2.0, 3.0}, {0.1, -0.1, 3.0, 2.0}};
  auto joined = [](Pts bubble, const Pts& dew) {
    bubble.insert(bubble.end(), dew.begin(), dew.end());
    return bubble;
  };
  struct Case {
    const char* what;
    Pts pts;
    int npnt_after;
    double lnp_at_v_after;  // ln P of point 4 afterwards
  } cases[] = {
      // Point 4 lies between points 3 and 5 in every variable: no overlap.
      {"smooth join", joined(rising, {{-0.1, 0.1, 3.5, 3.5}, {-0.2, 0.2, 4.0, 4.0}, {-0.3, 0.3, 2.0, 2.0}}), 6, 3.5},
      // Off the line (ln T 2.5 behind point 3) and its ln T between bubble points 2 and 3.
      {"inside a bubble pair", joined(rising, {{-0.1, 0.1, 2.5, 2.5}, {-0.2, 0.2, 3.5, 3.5}, {-0.3, 0.3, 2.0, 2.0}}),
       5, 3.5},
      // Off the line, outside every bubble pair in every variable; the bubble section falls
      // over its last step and point 4 lies above every bubble pressure.
      {"falling end, point above", joined(falling, {{0.5, -0.5, 0.5, 3.5}, {0.6, -0.6, 0.4, 3.0}, {0.7, -0.7, 0.3, 2.0}}),
       5, 3.0},
      // The same, point 4 below every bubble pressure.
      {"falling end, point below", joined(falling, {{0.5, -0.5, 0.5, 0.5}, {0.6, -0.6, 0.4, 0.6}, {0.7, -0.7, 0.3, 0.7}}),
       6, 0.5},
      // The same position above, the bubble section rising at its end.
      {"rising end, point above", joined(rising, {{0.5, -0.5, 0.5, 3.5}, {0.6, -0.6, 0.4, 3.0}, {0.7, -0.7, 0.3, 2.0}}),
       6, 3.5},
      // No second dew point to judge the join by.
      {"one dew point", joined(rising, {{-0.1, 0.1, 2.5, 2.5}}), 4, 2.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    craft(c.pts, 4);
    const double last_lnp = c.pts.back()[3];
    int err = -1;
    cx_phaseenv::removeoverlap2(2, err);
    EXPECT_EQ(err, 0);
    const auto& e = cx.phaseenv;
    EXPECT_EQ(e.vap_idx, 4);
    ASSERT_EQ(e.npnt, c.npnt_after);
    EXPECT_EQ(e.pnt_arr[3][3], c.lnp_at_v_after);
    EXPECT_EQ(e.pnt_arr[e.npnt - 1][3], last_lnp);  // the low-pressure end stays
    EXPECT_EQ(e.pnt_arr[2][3], c.pts[2][3]);        // the bubble section stays
  }
}

TEST(CubixEnvelopeParts, PredictorOnACubic) {
  // X_i(t) = a + b t + c t^2 + d t^3 from two points with their slopes.
  cx = cubix::State{};
  cx.fluid.n = 2;
  auto& e = cx.phaseenv;
  auto f = [](double t) { return 1 + 0.5 * t - 0.3 * t * t + 0.2 * t * t * t; };
  auto df = [](double t) { return 0.5 - 0.6 * t + 0.6 * t * t; };
  double A[4][nr] = {};
  // Point 1 at s = 0, point 2 at s = 0.4; the specified variable is ln T (index 2).
  for (double s : {0.0, 0.4}) {
    const double X[4] = {f(s), -f(s), s, 2 * s};
    const double t[4] = {df(s), -df(s), 1, 2};
    const int j = e.npnt++;
    for (int i = 0; i < 4; ++i) {
      e.pnt_arr[j][i] = X[i];
      e.dpnt_arr[j][i] = t[i];
    }
    cx_phaseenv::updintpolarr(2, 2, X, t, A);
  }
  double Xo[4];
  cx_phaseenv::extrapolate(2, e.npnt, 2, A, 0.3, Xo);
  EXPECT_NEAR(Xo[0], f(0.7), 1e-14);
  EXPECT_NEAR(Xo[2], 0.7, 1e-15);
  EXPECT_NEAR(Xo[3], 1.4, 1e-14);
  // A specified variable that differs from the previous point's: linear prediction.
  cx_phaseenv::extrapolate(2, e.npnt, 0, A, 0.3, Xo);
  EXPECT_NEAR(Xo[2], 0.4 + A[1][2] * 0.3, 1e-15);
  // The same cubic straight from the stored points and tangents; the tangent line first.
  cx_phaseenv::estimatenext(2, 2, 2, false, 0.3, Xo);
  EXPECT_NEAR(Xo[0], f(0.7), 1e-14);
  EXPECT_NEAR(Xo[3], 1.4, 1e-14);
  cx_phaseenv::estimatenext(2, 2, 2, true, 0.3, Xo);
  EXPECT_NEAR(Xo[0], f(0.4) + 0.3 * df(0.4), 1e-15);
}

TEST(CubixEnvelopeParts, PolintAndDenseSolver) {
  const double xa[4] = {1, 2, 4, 5}, ya[4] = {1, 8, 64, 125};
  double dy = 0;
  EXPECT_NEAR(cx_phaseenv::polint(xa, ya, 4, 3, dy), 27, 1e-12);
  double a[9] = {0, 2, 1, 1, 1, 3, 2, 0, 1};  // needs a row exchange
  const double a0[9] = {0, 2, 1, 1, 1, 3, 2, 0, 1};
  int ipiv[3];
  double b[3] = {1, 2, 3};
  cx_phaseenv::lu(3, a, ipiv);
  cx_phaseenv::back(3, a, ipiv, b);
  for (int i = 0; i < 3; ++i) {
    double r = 0;
    for (int j = 0; j < 3; ++j) r += a0[i + 3 * j] * b[j];
    EXPECT_NEAR(r, 1.0 + i, 1e-14);
  }
}

// A Newton step's matrix where one phase is the feed (every dx_j zero at beta 0, every
// dy_j at beta 1), whose mole-number derivatives the step may leave unformed, is the
// one assembled from both phases' full derivatives, to the last bit; so is that of a
// point inside the dome (beta 0.5), where both are formed.
TEST(CubixEnvelopeParts, NewtonMatrixAsFromTheFullDerivatives) {
  auto setup_four = [] {
    Records r;
    r.add("propane", 0.3).add("n-butane", 0.2).add("methane", 0.4).add("ethane", 0.1);
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j) r.nrtl(i, j, 0, 0, 0, 0.3, 150, 20);
    return r.setup();
  };
  auto setup_methanol_water = [] { return setup_pair("methanol", "water", 0.5); };
  for (auto setup : {+setup_methanol_water, +setup_four}) {
    ASSERT_EQ(setup(), 0);
    const auto& e = cx.phaseenv;
    const int n = cx.fluid.n, m = n + 2;
    const double* z = cx.fluid.z;
    ASSERT_GT(e.npnt, 6);
    for (int j : {1, e.npnt / 3, 2 * e.npnt / 3, e.npnt})
      for (double beta : {0.0, 1.0, 0.5})
        for (int sel : {1, -1}) {
          const double* X = e.pnt_arr[j - 1];
          double J[nr * nr], F[nr];
          int tx = 0, ty = 0, err = 0;
          cx_phaseenv::newton_prepare(n, z, beta, X, sel, -sel, n, J, F, tx, ty, err);
          if (err != 0) continue;
          double x[20], y[20], dx[20], dy[20];
          for (int i = 0; i < n; ++i) {
            const double K = std::exp(X[i]), D = 1 - beta + beta * K;
            x[i] = z[i] / D;
            y[i] = K * x[i];
            dx[i] = -beta * z[i] * K / (D * D);
            dy[i] = (1 - beta) * z[i] * K / (D * D);
          }
          const double T = std::exp(X[n]), P = std::exp(X[n + 1]);
          double l[20], t[20], p[20], nx[400], ny[400];
          cx_eos_bridge::fugacoeff(6, sel, n, x, T, P, l, t, p, nx, tx, err);
          ASSERT_EQ(err, 0);
          cx_eos_bridge::fugacoeff(6, -sel, n, y, T, P, l, t, p, ny, ty, err);
          ASSERT_EQ(err, 0);
          for (int c = 0; c < n; ++c)
            for (int i = 0; i < n; ++i) {
              const double want = (i == c ? 1.0 : 0.0) + ny[i + c * n] * dy[c] - nx[i + c * n] * dx[c];
              EXPECT_EQ(std::bit_cast<std::uint64_t>(J[i + c * m]), std::bit_cast<std::uint64_t>(want))
                  << "n " << n << " point " << j << " beta " << beta << " sel " << sel << " (" << i << ", " << c
                  << "): " << J[i + c * m] << " want " << want;
            }
        }
  }
}

TEST(CubixEnvelopeParts, StepControl) {
  cx = cubix::State{};
  cx.fluid.n = 2;
  auto& e = cx.phaseenv;
  e.npnt = 2;
  e.pnt_arr[0][0] = 0.5;
  e.pnt_arr[1][0] = 0.52;
  e.pnt_arr[0][2] = 5.0;
  e.pnt_arr[1][2] = 5.01;
  const double X[4] = {0.52, -2.0, 5.01, 0};
  struct Case {
    int iters, spec;
    double ds;
  };
  // maxstep = 0.05 * 2 + 0.25 = 0.35; ln T steps are bounded by 0.35 / 2.5.
  for (const auto c : {Case{1, 0, 0.04}, Case{6, 0, 0.01}, Case{3, 2, 0.012}}) {
    double ds = 9, maxstep = 0;
    cx_phaseenv::calcstepsize(2, c.iters, false, X, c.spec, ds, maxstep);
    EXPECT_NEAR(maxstep, 0.35, 1e-15);
    EXPECT_NEAR(ds, c.ds, 1e-12);
  }
  e.pnt_arr[1][2] = 5.5;
  double ds = 0, maxstep = 0;
  cx_phaseenv::calcstepsize(2, 1, false, X, 2, ds, maxstep);
  EXPECT_NEAR(ds, 0.14, 1e-15);
  // The first step of a pass keeps its ds.
  ds = 1;
  cx_phaseenv::calcstepsize(2, 1, true, X, 2, ds, maxstep);
  EXPECT_EQ(ds, 1);
}

}  // namespace

namespace {

TEST(CubixBubbleDew, OneRoutineForAllFour) {
  ASSERT_EQ(setup_pair("methanol", "water", 0.4), 0);
  const double* z = cx.fluid.z;
  double c[2], c2[2], r = 0, pb = 0;
  int err = -1;
  cx_phaseenv::calc_bubble_p(2, z, 360, c2, pb, err);
  ASSERT_EQ(err, 0);
  cx_phaseenv::calc_bubdew(2, z, 'T', 'B', 360, c, r, err);
  ASSERT_EQ(err, 0);
  EXPECT_DOUBLE_EQ(r * 1e5, pb);  // pressures stay in bar
  EXPECT_EQ(c[0], c2[0]);
  cx_phaseenv::calc_bubdew(2, z, 'P', 'D', 1.0, c, r, err);
  EXPECT_EQ(err, 0);
  struct Case {
    char given, kind;
    double value;
    int code;
  };
  for (const auto k : {Case{'X', 'B', 360, 455}, Case{'T', 'Q', 360, 456}, Case{'P', 'B', 1e4, 457},
                       Case{'T', 'B', 1e4, 458}, Case{'P', 'D', 1e4, 459}, Case{'T', 'D', 1e4, 460}}) {
    cx_phaseenv::calc_bubdew(2, z, k.given, k.kind, k.value, c, r, err);
    EXPECT_EQ(err, k.code);
    EXPECT_EQ(r, -8888.8);
    EXPECT_EQ(c[0], z[0]);
  }
}

TEST(CubixFlashDrivers, SimpleSubstitutionAgreesWithTheStabilityTestedFlash) {
  ASSERT_EQ(setup_pair("methanol", "water", 0.5), 0);
  const double* z = cx.fluid.z;
  double c[2], pb = 0, pd = 0;
  int err = -1;
  const double T = 360;
  cx_phaseenv::calc_bubble_p(2, z, T, c, pb, err);
  cx_phaseenv::calc_dew_p(2, z, T, c, pd, err);
  ASSERT_EQ(err, 0);
  const double P = 0.5 * (pb + pd);
  double x[2], y[2], beta = 0, x2[2], y2[2], beta2 = 0;
  cx_pt_flash::calc_pt_flash(T, P, x, y, beta, err);
  ASSERT_EQ(err, 0);
  // Whatever the bubble and dew pressures, the first driver is the flash itself.
  cx_pt_flash::calc_flash(true, T, P, 1, 2, x2, y2, beta2, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(beta2, beta);
  EXPECT_EQ(x2[0], x[0]);
  cx_pt_flash::calc_flash(false, T, P, pb, pd, x2, y2, beta2, err);
  ASSERT_EQ(err, 0);
  EXPECT_NEAR(beta2, beta, 1e-6);
  EXPECT_NEAR(x2[0], x[0], 1e-6);
  EXPECT_NEAR(y2[0], y[0], 1e-6);
  // One phase: the feed in both phases.
  cx_pt_flash::calc_flash(false, 700, 1e5, pb, pd, x2, y2, beta2, err);
  EXPECT_EQ(x2[0], z[0]);
  EXPECT_EQ(y2[0], z[0]);
}

}  // namespace

namespace {

TEST(CubixBubbleDew, PointOfGivenVapourFraction) {
  ASSERT_EQ(setup_pair("methanol", "water", 0.4), 0);
  const double* z = cx.fluid.z;
  double c[2], pb = 0, x[2], y[2], r = 0;
  int err = -1;
  cx_phaseenv::calc_bubble_p(2, z, 360, c, pb, err);
  ASSERT_EQ(err, 0);
  cx_phaseenv::calc_prop_q(2, z, 'T', 0.0, 360, r, x, y, err);
  ASSERT_EQ(err, 0);
  EXPECT_NEAR(r, pb, 1e-8 * pb);
  EXPECT_NEAR(y[0], c[0], 1e-9);
  // Half vaporised: the flash at the answer splits the feed in halves.
  cx_phaseenv::calc_prop_q(2, z, 'T', 0.5, 360, r, x, y, err);
  ASSERT_EQ(err, 0);
  double fx[2], fy[2], beta = 0;
  cx_pt_flash::calc_pt_flash(360, r, fx, fy, beta, err);
  ASSERT_EQ(err, 0);
  EXPECT_NEAR(beta, 0.5, 1e-6);
  double T = 0;
  cx_phaseenv::calc_prop_q(2, z, 'P', 0.5, r, T, x, y, err);
  ASSERT_EQ(err, 0);
  EXPECT_NEAR(T, 360, 1e-6);
  cx_phaseenv::calc_prop_q(2, z, 'X', 0.5, r, T, x, y, err);
  EXPECT_EQ(err, 455);
  EXPECT_EQ(T, -8888.8);
}

// Where the start values slide onto the trivial solution (one phase twice, above the
// critical temperature) the point solver fails instead of answering it: every point it
// answers has two phases, different in composition or in density.
TEST(CubixBubbleDew, PointOfGivenVapourFractionIsNeverTheTrivialSolution) {
  for (auto [a, b] : {std::pair{"benzene", "toluene"}, std::pair{"methanol", "water"}}) {
    SCOPED_TRACE(a);
    ASSERT_EQ(setup_pair(a, b, 0.5), 0);
    const double* z = cx.fluid.z;
    int answered = 0, refused = 0;
    for (double T = 0.8 * cx.fluid.tcr; T < 1.2 * cx.fluid.tcr; T += 1)
      for (double q : {0.0, 1.0}) {
        double r = 0, x[2], y[2];
        int err = -1;
        cx_phaseenv::calc_prop_q(2, z, 'T', q, T, r, x, y, err);
        if (err != 0) {
          EXPECT_EQ(r, -8888.8);
          ++refused;
          continue;
        }
        ++answered;
        const double dk = std::max(std::fabs(std::log(y[0] / x[0])), std::fabs(std::log(y[1] / x[1])));
        double am = 0, bm = 0, vl = 0, vv = 0;
        int e = 0;
        cx_ab_module::calc_abmix(x, T, am, bm);
        cx_calc_v::calc_v(am, bm, T, r, 0, vl, e);
        cx_calc_v::calc_v(am, bm, T, r, 1, vv, e);
        EXPECT_TRUE(dk >= 1e-6 || std::fabs(vl - vv) > 1e-6 * vv) << "T " << T << " q " << q << " P " << r;
      }
    EXPECT_GT(answered, 100);
    EXPECT_GT(refused, 0);
  }
}

}  // namespace
