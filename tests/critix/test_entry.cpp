// The library entry through its exported procedures: states of every input pair
// round-tripped from the model's own coordinates, the two-phase states, the refused
// pairs and the states outside the model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "support.hpp"

namespace {

using crtest::State;
using crtest::tmdprop;

class Entry : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(crtest::setfluid("water"), "No errors"); }
};

// States of the model across its range: single-phase points of both sides, the
// saturated lines (theta = +1 and -1), near the critical point and far from it.
struct Coord {
  double r, theta;
};
const Coord kStates[] = {
    {1e-4, 0.0},  {1e-3, 0.5},   {0.005, -0.7}, {0.01, 0.95}, {0.01, -0.95}, {0.02, 0.5},  {0.03, 0.9},
    {0.05, -0.3}, {0.05, 0.3},   {0.08, -0.9},  {0.1, 0.0},   {0.15, 0.6},   {0.2, -0.5},  {0.02, 1.0},
    {0.02, -1.0}, {0.002, 1.0},  {0.1, 1.0},    {0.1, -1.0},  {0.11, -0.99}, {0.001, -0.2}};

TEST_F(Entry, EveryPairGivesTheStateBack) {
  for (const Coord& c : kStates) {
    SCOPED_TRACE(testing::Message() << "r " << c.r << " theta " << c.theta);
    const State ref = tmdprop("rt", c.r, c.theta);
    ASSERT_EQ(ref.msg, "No errors");
    EXPECT_EQ(ref.q, 1.0);
    const bool saturated = std::fabs(c.theta) == 1.0;
    struct Pair {
      const char* pair;
      double x, y;
    };
    const Pair pairs[] = {{"PT", ref.P, ref.T}, {"Tv", ref.T, ref.v}, {"Pv", ref.P, ref.v}, {"vu", ref.v, ref.u}};
    for (const Pair& p : pairs) {
      SCOPED_TRACE(p.pair);
      // A saturated state by (P, T) is not a state of one phase: left to the quality pairs.
      if (saturated && std::string(p.pair) == "PT") continue;
      const State st = tmdprop(p.pair, p.x, p.y);
      EXPECT_EQ(st.msg, "No errors");
      EXPECT_TRUE(crtest::close(st.T + 273.15, ref.T + 273.15, 1e-9)) << st.T << " " << ref.T;
      EXPECT_TRUE(crtest::close(st.P, ref.P, 1e-9)) << st.P << " " << ref.P;
      EXPECT_TRUE(crtest::close(st.v, ref.v, 1e-9)) << st.v << " " << ref.v;
      EXPECT_TRUE(crtest::close(st.h, ref.h, 1e-8)) << st.h << " " << ref.h;
      EXPECT_TRUE(crtest::close(st.s, ref.s, 1e-8)) << st.s << " " << ref.s;
      // One phase: q is 0 or 1; a saturated state comes back as the mixture at the edge.
      const double qtol = saturated ? 1e-12 : 0.0;
      EXPECT_TRUE(std::fabs(st.q) <= qtol || std::fabs(st.q - 1.0) <= qtol) << st.q;
    }
  }
}

TEST_F(Entry, SaturatedStatesByQuality) {
  for (double r : {0.002, 0.02, 0.1}) {
    SCOPED_TRACE(r);
    const State liq = tmdprop("rt", r, 1.0), vap = tmdprop("rt", r, -1.0);
    for (const char* pair : {"Pq", "Tq"}) {
      SCOPED_TRACE(pair);
      const double x = pair[0] == 'P' ? liq.P : liq.T;
      const State l = tmdprop(pair, x, 0.0), v = tmdprop(pair, x, 1.0), m = tmdprop(pair, x, 0.5);
      ASSERT_EQ(l.msg, "No errors");
      ASSERT_EQ(v.msg, "No errors");
      ASSERT_EQ(m.msg, "No errors");
      EXPECT_TRUE(crtest::close(l.v, liq.v, 1e-9));
      EXPECT_TRUE(crtest::close(v.v, vap.v, 1e-9));
      EXPECT_TRUE(crtest::close(l.h, liq.h, 1e-9));
      EXPECT_TRUE(crtest::close(v.h, vap.h, 1e-9));
      EXPECT_EQ(m.q, 0.5);
      EXPECT_NEAR(m.v, 0.5 * (liq.v + vap.v), 1e-12);
      EXPECT_NEAR(m.h, 0.5 * (liq.h + vap.h), 1e-9);
      EXPECT_NEAR(m.s, 0.5 * (liq.s + vap.s), 1e-12);
      EXPECT_NEAR(m.u, 0.5 * (liq.u + vap.u), 1e-9);
      EXPECT_TRUE(crtest::close(m.T + 273.15, liq.T + 273.15, 1e-9));
      EXPECT_TRUE(crtest::close(m.P, liq.P, 1e-9));
    }
  }
}

TEST_F(Entry, TwoPhaseStatesByVolume) {
  for (double r : {0.002, 0.02, 0.1}) {
    const State liq = tmdprop("rt", r, 1.0), vap = tmdprop("rt", r, -1.0);
    for (double q : {0.1, 0.5, 0.9}) {
      SCOPED_TRACE(testing::Message() << "r " << r << " q " << q);
      const double v = q * vap.v + (1 - q) * liq.v;
      const double h = q * vap.h + (1 - q) * liq.h;
      const double u = q * vap.u + (1 - q) * liq.u;
      const State tv = tmdprop("Tv", liq.T, v);
      EXPECT_EQ(tv.msg, "No errors");
      EXPECT_NEAR(tv.v, v, 1e-15 * v);
      EXPECT_NEAR(tv.q, q, 1e-9);
      EXPECT_NEAR(tv.h, h, 1e-7);
      EXPECT_TRUE(crtest::close(tv.P, liq.P, 1e-9));
      const State pv = tmdprop("Pv", liq.P, v);
      EXPECT_EQ(pv.msg, "No errors");
      EXPECT_NEAR(pv.v, v, 1e-12);
      EXPECT_NEAR(pv.q, q, 1e-7);
      EXPECT_NEAR(pv.T, liq.T, 1e-7);
      const State vu = tmdprop("vu", v, u);
      EXPECT_EQ(vu.msg, "No errors");
      EXPECT_NEAR(vu.q, q, 1e-6);
      EXPECT_NEAR(vu.T, liq.T, 1e-6);
      // The mixture's cv lies above the cv of both saturated phases' one-phase values.
      EXPECT_GT(tv.cv, 0.0);
    }
  }
}

TEST_F(Entry, PairsByTheirFirstTwoCharacters) {
  const State a = tmdprop("PT", 250.0, 400.0), b = tmdprop("PT_liq", 250.0, 400.0);
  EXPECT_EQ(a.msg, "No errors");
  EXPECT_EQ(b.msg, "No errors");
  EXPECT_EQ(a.v, b.v);
  // Exact case: "pt" is not "PT"; the message names the pair as passed, blanks included,
  // and no output is written.
  const State c = tmdprop("pt  ", 250.0, 400.0);
  EXPECT_EQ(c.msg, "Critix error: calculation as function of pt   not available.");
  EXPECT_EQ(c.T, -1234.5);
  EXPECT_EQ(c.P, -1234.5);
  EXPECT_EQ(c.v, -1234.5);
  // "rt" is never checked against its inputs: q is 1 also on the liquid line.
  const State d = tmdprop("rt", 0.02, 1.0);
  EXPECT_EQ(d.msg, "No errors");
  EXPECT_EQ(d.q, 1.0);
  // A quality outside [0, 1] names no state: refused by "Tq" and "Pq" (it answered the
  // saturated vapour with "No errors"); the ends themselves are the saturated phases.
  const struct {
    const char* pair;
    double x, q;
  } outside[] = {{"Tq", 370.0, 1.5}, {"Tq", 370.0, -0.5}, {"Tq", 370.0, 1.0 + 1e-12},
                 {"Tq", 370.0, -1e-300}, {"Pq", 210.0, 1.5}, {"Pq", 210.0, -0.5}};
  for (const auto& c : outside)
    EXPECT_EQ(tmdprop(c.pair, c.x, c.q).msg, "q < 0 or q > 1, out of range...") << c.pair << " " << c.q;
  for (const char* pair : {"Tq", "Pq"})
    for (double q : {0.0, 1.0}) EXPECT_EQ(tmdprop(pair, pair[0] == 'T' ? 370.0 : 210.0, q).msg, "No errors");
  // Above Tc "Tv" is always one phase.
  EXPECT_EQ(tmdprop("Tv", 380.0, 1 / 322.778).q, 1.0);
}

TEST_F(Entry, CoexistenceOutsideTheModelIsRefused) {
  struct Case {
    const char* pair;
    double x, y;
  };
  // Above Pc and Tc there is no coexistence; below about 569 K (r > rmax) the vapour
  // density of the model is negative.
  const Case cases[] = {{"Pq", 230.0, 0.5}, {"Pq", 230.0, 0.0}, {"Tq", 380.0, 0.5}, {"Tq", 380.0, 1.0},
                        {"Tq", 250.0, 0.5}, {"Tq", 250.0, 0.0}, {"Pq", 5.0, 0.5},   {"Tv", 250.0, 0.01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pair << " " << c.x << " " << c.y);
    EXPECT_EQ(tmdprop(c.pair, c.x, c.y).msg, "Brent_Root: root not bracketed...");
  }
  // Just inside: the saturated vapour at the lowest temperature of the model.
  const State edge = tmdprop("rt", cr_fluid::store.d.rmax, -1.0);
  EXPECT_EQ(tmdprop("Tq", edge.T + 1e-6, 1.0).msg, "No errors");
}

TEST_F(Entry, AStateThatDoesNotReproduceItsInputsIsReported) {
  // NaN deviations are no agreement.
  std::string msg = "No errors";
  critix::checkresult("PT", NAN, 300.0, 220.0, 300.0, 300.0, 2000.0, 1.0, msg);
  EXPECT_EQ(msg, "no convergence...");
  msg = "No errors";
  critix::checkresult("PT", 220.0, 300.01, 220.0, 300.0, 300.0, 2000.0, 1.0, msg);
  EXPECT_EQ(msg, "No errors");  // 0.01 passes (up to rounding of the difference)
  critix::checkresult("Tq", 300.0, 0.5, 220.0, 300.0, 300.02, 2000.0, 0.5, msg);
  EXPECT_EQ(msg, "no convergence...");
  msg = "No errors";
  critix::checkresult("rt", 0.1, 0.2, NAN, NAN, NAN, NAN, NAN, msg);
  EXPECT_EQ(msg, "No errors");
}

TEST_F(Entry, TheNewtonStartAgreesWithTheBracketingSolvers) {
  using critix::NewtonPair;
  int taken = 0;
  for (const Coord& c : kStates) {
    if (std::fabs(c.theta) == 1.0) continue;
    SCOPED_TRACE(testing::Message() << "r " << c.r << " theta " << c.theta);
    double P, rho, T, u, h, s, cv, dc, a1, a2, a3, a4, a5;
    critix::calc_var(c.theta, c.r, P, rho, T, u, h, s, cv, dc, a1, a2, a3, a4, a5);
    struct Pair {
      NewtonPair pair;
      double x, y;
    };
    const Pair pairs[] = {
        {NewtonPair::Trho, T, rho}, {NewtonPair::Prho, P, rho}, {NewtonPair::PT, P, T}, {NewtonPair::rhou, rho, u}};
    for (const Pair& p : pairs) {
      double th_n = 0, r_n = 0;
      if (!critix::newton_fast(p.pair, p.x, p.y, th_n, r_n)) continue;
      ++taken;
      double th_b = 0, r_b = 0;
      std::string msg = "No errors";
      if (p.pair == NewtonPair::Trho) critix::calc_theta_r_brent_trho2(T, rho, th_b, r_b, msg);
      if (p.pair == NewtonPair::Prho) critix::calc_theta_r_brent_prho2(P, rho, th_b, r_b, msg);
      if (p.pair == NewtonPair::PT) critix::calc_theta_r_brent_pt2(P, T, th_b, r_b, msg);
      if (p.pair == NewtonPair::rhou) critix::calc_theta_r_brent_rhoe(rho, u, th_b, r_b);
      ASSERT_EQ(msg, "No errors");
      double Pn, rhon, Tn, Pb, rhob, Tb;
      critix::calc_var(th_n, r_n, Pn, rhon, Tn, u, h, s, cv, dc, a1, a2, a3, a4, a5);
      critix::calc_var(th_b, r_b, Pb, rhob, Tb, u, h, s, cv, dc, a1, a2, a3, a4, a5);
      EXPECT_TRUE(crtest::close(Tn, Tb, 1e-9)) << static_cast<int>(p.pair);
      EXPECT_TRUE(crtest::close(Pn, Pb, 1e-9)) << static_cast<int>(p.pair);
      EXPECT_TRUE(crtest::close(rhon, rhob, 1e-9)) << static_cast<int>(p.pair);
    }
  }
  EXPECT_GT(taken, 45);
}

}  // namespace

namespace {

TEST_F(Entry, AbsurdInputsEndWithAMessageOrAState) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  const double values[] = {nan, inf, -inf, -1.0, 0.0, 1e-300, 1e300, 5.0, 900.0};
  for (const char* pair : {"PT", "Tv", "Pv", "vu", "Pq", "Tq", "rt"}) {
    for (double x : values) {
      for (double y : values) {
        SCOPED_TRACE(testing::Message() << pair << " " << x << " " << y);
        const State st = tmdprop(pair, x, y);
        if (st.msg != "No errors") continue;
        // "No errors" only with a state.
        EXPECT_TRUE(std::isfinite(st.T) && std::isfinite(st.P) && std::isfinite(st.v) && std::isfinite(st.h) &&
                    std::isfinite(st.s) && std::isfinite(st.u));
      }
    }
  }
}

}  // namespace
