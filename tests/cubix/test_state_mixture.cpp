// Phase-aware and quality state solvers of a binary (methanol/water 0.5/0.5 with the
// published pair): classification boxes, requested roots, round trips through every
// pair that a mixture answers, and dh = T ds along an isobar through the dome.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "cubix/cubix_state.hpp"
#include "cubix/records.hpp"

namespace {

using namespace cubix_test;
using cubix::cx;
using namespace cx_tmdstate;

class CubixMixtureState : public testing::Test {
 protected:
  void SetUp() override {
    Records r;
    r.add("methanol", 0.5).add("water", 0.5).published("methanol", "water", pair("methanol", "water").k12);
    ASSERT_EQ(r.setup(), 0);
  }
  // (T, P) -> record through tp_ph with a request.
  static int at(double T, double P, double* r, int request = 0) {
    r[0] = T;
    r[1] = P;
    return tp_ph(r[0], r[1], request, r[2], r[3], r[4], r[5], r[6]);
  }
};

TEST_F(CubixMixtureState, ClassificationBoxes) {
  const auto& f = cx.fluid;
  struct Case {
    double T, P;
    double q;
  };
  const Case cases[] = {
      {0.9 * f.tcr, 1.005 * f.pcribar, 0},   // flashed, stable, above pcr: liquid
      {0.9 * f.tcr, 1.02 * f.pcribar, 0},    // outside the box: liquid
      {1.02 * f.tcritherm, 0.5 * f.pcribar, 1},  // outside the box: vapour
      {700, 10e5, 1},                          // hot gas
      {300, 10e5, 0},                          // cold liquid
  };
  for (const auto& c : cases) {
    double r[7];
    ASSERT_EQ(at(c.T, c.P, r), 0) << c.T << " " << c.P;
    EXPECT_EQ(r[6], c.q) << c.T << " " << c.P;
  }
  // Just below the dew temperature at 1 atm: vapour (one phase or a vanishing liquid).
  double xd[2], tdew = 0;
  int err = -1;
  cx_phaseenv::calc_dew_t(2, f.z, 101325, xd, tdew, err);
  ASSERT_EQ(err, 0);
  double r[7];
  ASSERT_EQ(at(tdew - 5e-5, 101325, r), 0);
  EXPECT_GT(r[6], 0.999);
}

TEST_F(CubixMixtureState, RequestedRootsAndTheFeedAfterwards) {
  const double z0 = cx.fluid.z[0], z1 = cx.fluid.z[1];
  double r0[7], r1[7], r2[7];
  ASSERT_EQ(at(352, 101325, r0, 0), 0);
  ASSERT_GT(r0[6], 0);
  ASSERT_LT(r0[6], 1);
  ASSERT_EQ(at(352, 101325, r1, 1), 0);
  ASSERT_EQ(at(352, 101325, r2, 2), 0);
  EXPECT_EQ(cx.fluid.z[0], z0);
  EXPECT_EQ(cx.fluid.z[1], z1);
  const double q = r0[6];
  EXPECT_EQ(r1[6], q);
  EXPECT_EQ(r2[6], q);
  EXPECT_LT(r1[2], r2[2] / 100);  // a liquid and a vapour volume
  for (int k = 2; k <= 5; ++k) EXPECT_NEAR(r0[k], (1 - q) * r1[k] + q * r2[k], 1e-9 * std::fabs(r0[k]) + 1e-12);
  // The phases are those of the flash, left in the compositions block.
  EXPECT_GT(cx.cx_compositions.y[0], cx.cx_compositions.x[0]);
  // One phase: the request changes nothing.
  double a[7], b[7];
  ASSERT_EQ(at(700, 10e5, a, 0), 0);
  ASSERT_EQ(at(700, 10e5, b, 2), 0);
  for (int k = 2; k <= 6; ++k) EXPECT_EQ(a[k], b[k]);
}

TEST_F(CubixMixtureState, QualityRequests) {
  const auto& f = cx.fluid;
  const double T = 360, P = 101325;
  double pb = 0, pd = 0, tb = 0, td = 0, c[2];
  int err = 0;
  cx_phaseenv::calc_bubble_p(2, f.z, T, c, pb, err);
  cx_phaseenv::calc_dew_p(2, f.z, T, c, pd, err);
  cx_phaseenv::calc_bubble_t(2, f.z, P, c, tb, err);
  cx_phaseenv::calc_dew_t(2, f.z, P, c, td, err);
  ASSERT_EQ(err, 0);
  struct Case {
    double q;
  };
  for (double q : {0.0, 1e-12, 0.5, 1.0}) {
    SCOPED_TRACE(q);
    double r[7] = {T, 0, 0, 0, 0, 0, q};
    ASSERT_EQ(tq(r[0], r[1], r[2], r[3], r[4], r[5], r[6]), 0);
    if (q == 0 || q == 1e-12) {
      EXPECT_NEAR(r[1], pb, 1e-6 * pb);
    } else if (q == 1) {
      EXPECT_NEAR(r[1], pd, 1e-6 * pd);
    }
    double back[7];
    if (q > 0 && q < 1) {  // the state at that pressure has that vapour fraction
      ASSERT_EQ(at(T, r[1], back), 0);
      EXPECT_NEAR(back[6], q, 1e-7);
      EXPECT_NEAR(back[2], r[2], 1e-7 * r[2]);
    }
    double s[7] = {0, P, 0, 0, 0, 0, q};
    ASSERT_EQ(pq(s[0], s[1], s[2], s[3], s[4], s[5], s[6]), 0);
    // q = 1e-12 is found by a search on T (tolerance of the search).
    if (q == 0 || q == 1e-12) {
      EXPECT_NEAR(s[0], tb, 1e-5);
    } else if (q == 1) {
      EXPECT_NEAR(s[0], td, 1e-6);
    }
    if (q > 0 && q < 1) {
      ASSERT_EQ(at(s[0], P, back), 0);
      EXPECT_NEAR(back[6], q, 1e-7);
    }
  }
  struct Code {
    int (*fn)(double&, double&, double&, double&, double&, double&, double&);
    double T, P, v, q;
    int code;
  };
  const Code codes[] = {
      {pq, 0, P, 0, -0.1, 3270},
      {pq, 0, 1.01 * f.pcribar, 0, 0.5, 3271},
      {pq, 0, 0.5 * f.plowest, 0, 0.5, 3272},
      {tq, T, 0, 0, 1.5, 3275},
      {tq, 1.01 * f.tcritherm, 0, 0, 0.5, 3276},
      {tq, f.tlowest - 1, 0, 0, 0.5, 3277},
      {vq, 0, 0, 1e-3, -1, 3280},
      {vq, 0, 0, 1e3, 0.5, 3281},
      {vq, 0, 0, 1e-6, 0.5, 3282},
  };
  for (const auto& k : codes) {
    double r[7] = {k.T, k.P, k.v, 0, 0, 0, k.q};
    EXPECT_EQ(k.fn(r[0], r[1], r[2], r[3], r[4], r[5], r[6]), k.code) << k.code;
  }
}

TEST_F(CubixMixtureState, RoundTripsThroughEveryPairOfTheMixture) {
  struct S {
    double T, P;
  };
  // Two-phase states half-way between bubble and dew temperature at 1, 10 and 60 bar.
  auto middle = [](double P) {
    double c[2], tb = 0, td = 0;
    int e = 0;
    cx_phaseenv::calc_bubble_t(2, cx.fluid.z, P, c, tb, e);
    cx_phaseenv::calc_dew_t(2, cx.fluid.z, P, c, td, e);
    return S{0.5 * (tb + td), P};
  };
  // Liquid, two-phase, vapour, supercritical gas.
  const S states[] = {{320, 5e5}, middle(1e5), middle(10e5), middle(60e5), {420, 2e5}, {650, 150e5}};
  int two_phase = 0;
  for (const auto& st : states) {
    SCOPED_TRACE(testing::Message() << st.T << " K " << st.P << " Pa");
    double ref[7];
    ASSERT_EQ(at(st.T, st.P, ref), 0);
    const bool two = ref[6] > 0 && ref[6] < 1;
    two_phase += two;
    struct Pair {
      const char* name;
      int (*fn)(double&, double&, double&, double&, double&, double&, double&);
      int a, b;
    };
    const Pair pairs[] = {{"ts", ts, 0, 5}, {"tv", tv, 0, 2}, {"vp", vp, 2, 1}, {"pq", pq, 1, 6},
                          {"tq", tq, 0, 6}, {"vq", vq, 2, 6}, {"vu", vu, 2, 3}, {"vh", vh, 2, 4},
                          {"vs", vs, 2, 5}, {"pu", pu, 1, 3}, {"ph", ph, 1, 4}, {"ps", ps, 1, 5},
                          {"hs", hs, 4, 5}};
    for (const auto& p : pairs) {
      if ((p.fn == pq || p.fn == tq || p.fn == vq) && !two) continue;
      SCOPED_TRACE(p.name);
      double r[7] = {0, 0, 0, 0, 0, 0, 0};
      r[p.a] = ref[p.a];
      r[p.b] = ref[p.b];
      const int code = p.fn(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
      ASSERT_EQ(code, 0);
      EXPECT_NEAR(r[0], ref[0], 1e-6 * ref[0]);
      EXPECT_NEAR(r[1], ref[1], 1e-6 * ref[1]);
      EXPECT_NEAR(r[2], ref[2], 1e-6 * ref[2]);
      EXPECT_NEAR(r[4], ref[4], 1e-6 * std::fabs(ref[4]) + 1e-3);
      EXPECT_NEAR(r[6], ref[6], 1e-6);
    }
  }
  EXPECT_EQ(two_phase, 3);
}

// The entry answers a one-phase mixture state with the feed as both phase
// compositions, whatever the search of its pair tried on the way; a saturated
// state of a quality pair keeps its incipient phase. The searches of (v, h), (v, s),
// (v, u), (h, s) and (T, s) left the phases of the last two-phase state they had
// tried: benzene/toluene vapour at 587 K and 1 bar by (v, h) gave y 0.77 for a feed
// of 0.5, four hydrocarbons other values again.
TEST(CubixMixtureEntry, OnePhaseStatesHaveTheFeedAsBothPhases) {
  Records bt;
  bt.add("benzene", 0.5).add("toluene", 0.5).published("benzene", "toluene", pair("benzene", "toluene").k12);
  Records hc;
  hc.add("methane", 0.4).add("ethane", 0.3).add("propane", 0.2).add("n-butane", 0.1);
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) hc.nrtl(i, j, 0, 0, 0.01, 0.3, 150, 20);
  struct Fluid {
    Records* r;
    std::vector<std::pair<double, double>> states;  // (T, P) of one-phase states
  };
  const Fluid fluids[] = {{&bt, {{587.0, 1e5}, {587.0, 1e4}, {452.5, 61.3e5}, {330, 2e5}, {700, 10e5}}},
                          {&hc, {{400.0, 1e6}, {330.0, 4e6}, {600.0, 2e7}}}};
  auto call = [](int code, double* s, double* x, double* y) {
    double d[7], lnphi[20];
    int err = 0;
    cx3_tmdprop(&code, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &d[0], &d[1], &d[2], &d[3], &d[4], &d[5],
                &d[6], x, y, lnphi, &err);
    return err;
  };
  // pair code and its two given slots of (T, P, v, u, h, s, q)
  const int codes[][3] = {{2, 0, 2}, {3, 0, 5}, {4, 2, 1}, {5, 2, 3}, {6, 2, 4}, {7, 2, 5},
                          {8, 1, 3}, {9, 1, 4}, {10, 1, 5}, {13, 4, 5}};
  int checked = 0;
  for (const auto& fl : fluids) {
    ASSERT_EQ(fl.r->setup(), 0);
    const int n = cx.fluid.n;
    for (const auto& [T, P] : fl.states) {
      double ref[7] = {T, P, 0, 0, 0, 0, 0}, x[20], y[20];
      ASSERT_EQ(call(1, ref, x, y), 0) << n << " " << T << " " << P;
      ASSERT_TRUE(ref[6] == 0 || ref[6] == 1) << n << " " << T << " " << P;
      for (const auto& c : codes) {
        SCOPED_TRACE(testing::Message() << n << " components, " << T << " K, " << P << " Pa, code " << c[0]);
        double s[7] = {0, 0, 0, 0, 0, 0, 0};
        s[c[1]] = ref[c[1]];
        s[c[2]] = ref[c[2]];
        if (call(c[0], s, x, y) != 0 || !(s[6] == 0 || s[6] == 1)) continue;
        ++checked;
        for (int i = 0; i < n; ++i) {
          EXPECT_EQ(x[i], cx.fluid.z[i]) << i;
          EXPECT_EQ(y[i], cx.fluid.z[i]) << i;
        }
      }
    }
  }
  EXPECT_GT(checked, 60);
  // The bubble point by (T, q = 0) keeps the incipient vapour in y.
  ASSERT_EQ(bt.setup(), 0);
  double s[7] = {380, 0, 0, 0, 0, 0, 0}, x[20], y[20];
  ASSERT_EQ(call(12, s, x, y), 0);
  EXPECT_EQ(x[0], 0.5);
  EXPECT_GT(y[0], 0.6);
}

TEST_F(CubixMixtureState, EnthalpyAndEntropyAgreeAlongTheIsobar) {
  // dh = T ds at constant pressure, through the liquid, the dome and the vapour.
  const double P = 1e5;
  for (double T = 320; T < 400; T += 5) {
    SCOPED_TRACE(T);
    const double dT = 1e-3;
    double lo[7], hi[7];
    ASSERT_EQ(at(T - dT, P, lo), 0);
    ASSERT_EQ(at(T + dT, P, hi), 0);
    const double dh = hi[4] - lo[4], ds = hi[5] - lo[5];
    EXPECT_NEAR(dh / ds, T, 1e-4 * T);
  }
}


}  // namespace

namespace {

// Strongly non-ideal equimolar pairs (published NRTL pairs): between the dew and
// the bubble line the flash's stability test, started from Wilson's K values,
// finds the feed stable near the dew line, and ethanol/n-heptane's critical-point
// search ends far from its envelope (157 K, 3489 bar), which placed every stable
// feed (liquids below the bubble line too) on the vapour root. Each state between
// the lines is two-phase and (T, q) gives its pressure back; a liquid is liquid.
TEST(CubixNonIdealMixtureState, BetweenTheLinesTwoPhaseAndLiquidsLiquid) {
  const struct {
    const char* a;
    const char* b;
    double T;
  } pairs[] = {{"methanol", "benzene", 300}, {"benzene", "ethanol", 320}, {"ethanol", "n-heptane", 320}};
  for (const auto& c : pairs) {
    SCOPED_TRACE(std::string(c.a) + "/" + c.b);
    Records r;
    r.add(c.a, 0.5).add(c.b, 0.5).published(c.a, c.b, pair(c.a, c.b).k12);
    ASSERT_EQ(r.setup(), 0);
    const auto& f = cx.fluid;
    double y[2], x[2], pb = 0, pd = 0;
    int err = -1;
    cx_phaseenv::calc_bubble_p(2, f.z, c.T, y, pb, err);
    ASSERT_EQ(err, 0);
    cx_phaseenv::calc_dew_p(2, f.z, c.T, x, pd, err);
    ASSERT_EQ(err, 0);
    for (double frac : {0.02, 0.1, 0.3, 0.7}) {
      const double P = pd + frac * (pb - pd);
      SCOPED_TRACE(P);
      double s[7] = {c.T, P};
      ASSERT_EQ(tp_ph(s[0], s[1], 0, s[2], s[3], s[4], s[5], s[6]), 0);
      ASSERT_GT(s[6], 0);
      ASSERT_LT(s[6], 1);
      double t[7] = {c.T, 0, 0, 0, 0, 0, s[6]};
      ASSERT_EQ(tq(t[0], t[1], t[2], t[3], t[4], t[5], t[6]), 0);
      EXPECT_NEAR(t[1] / P, 1, 1e-6);
    }
    // A liquid above its bubble pressure, on the liquid root.
    double l[7] = {c.T, 2 * pb};
    ASSERT_EQ(tp_ph(l[0], l[1], 0, l[2], l[3], l[4], l[5], l[6]), 0);
    EXPECT_EQ(l[6], 0);
    EXPECT_LT(l[2], 2e-4);  // m3/mol: a liquid's volume
  }
}

// Ethanol/n-heptane at 250 K splits into two liquids: the second phase is a
// liquid on its root of lower Gibbs energy (its vapour root gave the state
// 5.8 kg/m3 at 1 bar).
TEST(CubixNonIdealMixtureState, LiquidLiquidSplitIsTwoLiquids) {
  Records r;
  r.add("ethanol", 0.5).add("n-heptane", 0.5).published("ethanol", "n-heptane", pair("ethanol", "n-heptane").k12);
  ASSERT_EQ(r.setup(), 0);
  for (double P : {0.5e5, 1e5, 5e5}) {
    SCOPED_TRACE(P);
    double all[7] = {250, P}, second[7] = {250, P};
    ASSERT_EQ(tp_ph(all[0], all[1], 0, all[2], all[3], all[4], all[5], all[6]), 0);
    ASSERT_GT(all[6], 0);
    ASSERT_LT(all[6], 1);
    EXPECT_LT(all[2], 2e-4);  // m3/mol: liquids
    ASSERT_EQ(tp_ph(second[0], second[1], 2, second[2], second[3], second[4], second[5], second[6]), 0);
    EXPECT_LT(second[2], 2e-4);
  }
}

}  // namespace

// Benzene/toluene at 283.35 K between 3180 and 3186 Pa (its dew and bubble pressures
// are about 2630 and 3830 Pa): the flash's substitution ended on a vapour fraction of 1
// or 0, which the state took as all vapour or all liquid (v 8.7 instead of 4.3 m3/kg,
// "No errors"; (v, h) of a gas at 700 K failed on it). Each state between the lines is
// two-phase, and the vapour fraction falls with P.
TEST(CubixNonIdealMixtureState, SubstitutionEndingOnAPhaseBoundIsNoAnswer) {
  Records r;
  r.add("benzene", 0.5).add("toluene", 0.5).published("benzene", "toluene", pair("benzene", "toluene").k12);
  ASSERT_EQ(r.setup(), 0);
  const double T = 283.350091665254;
  double last = 1;
  for (double P : {3150.0, 3180.0, 3185.0, 3185.84, 3185.845, 3185.85, 3186.0, 3190.0}) {
    SCOPED_TRACE(P);
    double s[7] = {T, P};
    ASSERT_EQ(tp_ph(s[0], s[1], 0, s[2], s[3], s[4], s[5], s[6]), 0);
    EXPECT_GT(s[6], 0);
    EXPECT_LT(s[6], last);
    last = s[6];
  }
}

// Acetone/methanol 0.5/0.5 near its azeotrope: at 377.32 K its dew and bubble
// pressures lie 117 Pa apart, and between them the flash ended with its phases named
// the other way round (its vapour on the liquid root, its liquid one whose root of
// lower Gibbs energy is the vapour root). The state had two liquids' volumes
// (0.0016 m3/kg) and a vapour fraction rising from 0 at the dew line to 1 at the
// bubble line; (T, q) found no pressure. Now the vapour fraction falls from the dew to
// the bubble line, the volume with it, and (T, q) gives the pressure back.
TEST(CubixNonIdealMixtureState, PhasesOfANearAzeotropicSplitAreNamedByTheirRoots) {
  Records r;
  r.add("acetone", 0.5).add("methanol", 0.5).published("acetone", "methanol", pair("acetone", "methanol").k12);
  ASSERT_EQ(r.setup(), 0);
  const auto& f = cx.fluid;
  const double T = 377.3168794593265;
  double y[2], x[2], pb = 0, pd = 0;
  int err = -1;
  cx_phaseenv::calc_bubble_p(2, f.z, T, y, pb, err);
  ASSERT_EQ(err, 0);
  cx_phaseenv::calc_dew_p(2, f.z, T, x, pd, err);
  ASSERT_EQ(err, 0);
  ASSERT_LT(pb - pd, 1e-3 * pb);  // a narrow loop: near the azeotrope
  double last_q = 1, last_v = 1e9;
  for (double frac : {0.05, 0.3, 0.5, 0.7, 0.95}) {
    const double P = pd + frac * (pb - pd);
    SCOPED_TRACE(P);
    double s[7] = {T, P};
    ASSERT_EQ(tp_ph(s[0], s[1], 0, s[2], s[3], s[4], s[5], s[6]), 0);
    EXPECT_GT(s[6], 0);
    EXPECT_LT(s[6], last_q);
    EXPECT_LT(s[2], last_v);
    last_q = s[6];
    last_v = s[2];
    double t[7] = {T, 0, 0, 0, 0, 0, s[6]};
    ASSERT_EQ(tq(t[0], t[1], t[2], t[3], t[4], t[5], t[6]), 0);
    EXPECT_NEAR(t[1] / P, 1, 1e-7);
  }
  double near_dew[7] = {T, pd + 0.05 * (pb - pd)};
  ASSERT_EQ(tp_ph(near_dew[0], near_dew[1], 0, near_dew[2], near_dew[3], near_dew[4], near_dew[5], near_dew[6]), 0);
  EXPECT_GT(near_dew[6], 0.9);
  EXPECT_GT(near_dew[2], 1e-3);  // m3/mol: mostly vapour
}

// Methanol/benzene 0.5/0.5: the search of (v, q) runs to the temperature at which q is
// reached at the lowest pressure; near tlowest the envelope's loop is narrow (0.06 K
// between the bubble and dew temperatures there) and (T, v) found no state at that end,
// so every (v, q) state answered "Bracket: no convergence". The end moves inwards until
// (T, v) has a state, and each (T, q) state comes back from its v and q.
TEST(CubixNonIdealMixtureState, VolumeAndQualityWithANarrowLoopAtTheLowestPressure) {
  Records r;
  r.add("methanol", 0.5).add("benzene", 0.5).published("methanol", "benzene", pair("methanol", "benzene").k12);
  ASSERT_EQ(r.setup(), 0);
  for (double T : {273.23, 330.0, 400.0}) {
    for (double q : {0.2, 0.5, 0.8}) {
      SCOPED_TRACE(testing::Message() << T << " K, q " << q);
      double t[7] = {T, 0, 0, 0, 0, 0, q};
      ASSERT_EQ(tq(t[0], t[1], t[2], t[3], t[4], t[5], t[6]), 0);
      double b[7] = {0, 0, t[2], 0, 0, 0, q};
      ASSERT_EQ(vq(b[0], b[1], b[2], b[3], b[4], b[5], b[6]), 0);
      EXPECT_NEAR(b[0], T, 1e-6 * T);
      EXPECT_NEAR(b[1] / t[1], 1, 1e-6);
    }
  }
}
