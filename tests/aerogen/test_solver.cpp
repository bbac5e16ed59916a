// The Brent root finder and the input-pair solution.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "aerogen/ag_mixture.hpp"
#include "aerogen/ag_solver.hpp"
#include "support.hpp"

using namespace agtest;
namespace sv = ag_solver;
namespace td = ag_thermodyn;

// ---- Brent ---------------------------------------------------------------------

namespace {

int evaluations = 0;
double seen1 = 0, seen2 = 0;

double linear(double x1, double x2, const ag_fluiddata::Mixture&, int&) {
  ++evaluations;
  seen1 = x1;
  seen2 = x2;
  return 2.0 * x1 + x2;
}

double step(double x1, double, const ag_fluiddata::Mixture&, int&) {
  ++evaluations;
  return x1 > 0.5 ? 1.0 : -1.0;
}

const ag_fluiddata::Mixture none{};

}  // namespace

TEST(AerogenBrent, EarlyReturnsAndFailures) {
  int err = 0;
  double a = 1, b = 10;
  // At the lower end: one evaluation.
  evaluations = 0;
  EXPECT_EQ(sv::brent(linear, 1, 0.0, 2.0 + 5e-7, a, b, 1e-6, none, err), 1.0);
  EXPECT_EQ(evaluations, 1);
  // At the upper end: two evaluations.
  evaluations = 0;
  EXPECT_EQ(sv::brent(linear, 1, 0.0, 20.0, a, b, 1e-6, none, err), 10.0);
  EXPECT_EQ(evaluations, 2);
  EXPECT_EQ(err, 0);
  // No sign change, even 1.5e-6 from the target: code 5, the ends untouched.
  EXPECT_EQ(sv::brent(linear, 1, 0.0, 2.0 - 1.5e-6, a, b, 1e-6, none, err), NA);
  EXPECT_EQ(err, 5);
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(b, 10.0);
}

TEST(AerogenBrent, PositionsAndTheIterates) {
  int err = 0;
  double a = 0, b = 10;
  // Position 1: f(x, fixed); position 2: f(fixed, x).
  const double r1 = sv::brent(linear, 1, 3.0, 10.0, a, b, 1e-6, none, err);
  EXPECT_NEAR(r1, 3.5, 1e-6);
  EXPECT_EQ(seen2, 3.0);
  EXPECT_EQ(b, r1);  // b holds the root, a the estimate before it
  EXPECT_NE(a, b);
  a = 0;
  b = 10;
  const double r2 = sv::brent(linear, 2, 3.0, 10.0, a, b, 1e-6, none, err);
  EXPECT_NEAR(r2, 4.0, 1e-6);
  EXPECT_EQ(seen1, 3.0);
  EXPECT_EQ(err, 0);
}

TEST(AerogenBrent, IterationLimit) {
  int err = 0;
  double a = 0, b = 1e40;
  evaluations = 0;
  EXPECT_EQ(sv::brent(step, 1, 0.0, 0.0, a, b, 1e-6, none, err), 0.0);
  EXPECT_EQ(err, 4);
  EXPECT_EQ(evaluations, 102);
}

// ---- input pairs ------------------------------------------------------------------

namespace {

const std::vector<std::string> pairs = {"Pv", "Pd", "Ph", "Ps", "Pu", "Tv", "Td", "Th", "Ts", "Tu",
                                        "vh", "vs", "vu", "dh", "ds", "du", "hs", "su"};

// The input value of one letter at a state, in the entry's units.
double input(char letter, double P, double T, const ag_fluiddata::Mixture& mix) {
  switch (letter) {
    case 'P': return P / 1e5;
    case 'T': return T - 273.15;
    case 'v': return td::v_pt(P, T, mix);
    case 'd': return 1.0 / td::v_pt(P, T, mix);
    case 'h': return td::h_pt(P, T, mix) / 1000;
    case 's': return td::s_pt(P, T, mix) / 1000;
    case 'u': return td::u_pt(P, T, mix) / 1000;
  }
  return NA;
}

struct State {
  double P, T;
  // "Th"/"Tu" where water freezes out: h and u fall and rise again with P at fixed T
  // (more ice, then the compressed condensate), so two pressures share the value and
  // the bracket may hold no sign change: then code 5 and no value.
  bool two_roots_at_fixed_T = false;
};

void round_trip(const Mix& m, const std::vector<State>& states, bool water) {
  const auto mix = m.index();
  for (const State& st : states) {
    for (const std::string& pair : pairs) {
      if (!water && (pair == "Th" || pair == "Tu")) continue;
      const double in1 = input(pair[0], st.P, st.T, mix), in2 = input(pair[1], st.P, st.T, mix);
      int err = 0;
      const double P = sv::get_p(pair, in1, in2, mix, err);
      const double T = sv::get_t(pair, in1, in2, mix, err);
      if (st.two_roots_at_fixed_T && (pair == "Th" || pair == "Tu") && err != 0) {
        EXPECT_EQ(err, 5) << pair;
        EXPECT_EQ(P, NA) << pair;
        continue;
      }
      EXPECT_EQ(err, 0) << pair << " at " << st.P << " Pa, " << st.T << " K";
      EXPECT_NEAR(P, st.P, 1e-6 * st.P) << pair << " at " << st.P << " Pa, " << st.T << " K";
      EXPECT_NEAR(T, st.T, 1e-6 * st.T) << pair << " at " << st.P << " Pa, " << st.T << " K";
    }
  }
}

}  // namespace

TEST(AerogenSolver, EveryPairComesBackDry) {
  Mix m{{"N2", 0.7}, {"O2", 0.05}, {"AR", 0.01}, {"CO2", 0.12}, {"CO", 0.08}, {"H2", 0.04}};
  round_trip(m, {{1e5, 300}, {5e6, 800}, {1e3, 220}, {1e5, 1000}, {2e5, 1800}, {1e7, 290}, {50, 2500}}, false);
}

TEST(AerogenSolver, EveryPairComesBackWithWater) {
  // Vapour only, condensing (liquid and ice), above the critical and above IF97's temperatures.
  Mix m{{"N2", 0.7}, {"O2", 0.15}, {"H2O(IF)", 0.15}};
  round_trip(m, {{1e5, 350}, {1e5, 300}, {2e5, 260, true}, {5e5, 700}, {1e5, 1300}, {1e3, 250}}, true);
}

// Graphite takes up its own fixed volume: the gas alone fills the rest, at the
// ideal-gas pressure of that rest. The gas law of the whole mixture answered (T, v)
// of N2/graphite 0.5/0.5 at 1 bar and 298.15 K with 2 bar, and (v, s) with 360 K.
TEST(AerogenSolver, EveryPairComesBackWithGraphite) {
  round_trip(Mix{{"N2", 0.5}, {"C(S)", 0.5}}, {{1e5, 298.15}, {1e7, 298.15}, {1e8, 773.15}, {2e3, 1500}}, false);
  round_trip(Mix{{"N2", 0.1}, {"CO2", 0.1}, {"C(S)", 0.8}}, {{1e5, 400}, {1e7, 1200}}, false);
}

// A solid alone has the same volume at every pressure and temperature, and the same
// h, s at every pressure: the pairs with v or d, and (T, s) and (h, s), fix no state
// of it (they answered a pressure of 1 Pa, or of the gas law, as the state).
TEST(AerogenSolver, PairsThatFixNoStateOfASolid) {
  Mix m{{"C(S)", 1.0}};
  const auto mix = m.index();
  const double P = 1e5, T = 500;
  struct Case {
    const char* pair;
    bool p_fixed, t_fixed;  // which of the two drivers can answer
  };
  const Case cases[] = {{"Pv", true, false}, {"Pd", true, false}, {"Tv", false, true}, {"Td", false, true},
                        {"Ts", false, true}, {"vh", false, false}, {"vs", false, false}, {"vu", false, false},
                        {"dh", false, false}, {"ds", false, false}, {"du", false, false}, {"hs", false, false}};
  for (const Case& c : cases) {
    const double in1 = input(c.pair[0], P, T, mix), in2 = input(c.pair[1], P, T, mix);
    int ep = 0, et = 0;
    const double p = sv::get_p(c.pair, in1, in2, mix, ep);
    const double t = sv::get_t(c.pair, in1, in2, mix, et);
    if (c.p_fixed) {
      EXPECT_EQ(ep, 0) << c.pair;
      EXPECT_EQ(p, P) << c.pair;
    } else {
      EXPECT_EQ(ep, 5) << c.pair;
      EXPECT_EQ(p, NA) << c.pair;
    }
    if (c.t_fixed) {
      EXPECT_EQ(et, 0) << c.pair;
      EXPECT_NEAR(t, T, 1e-9) << c.pair;
    } else {
      EXPECT_EQ(et, 5) << c.pair;
      EXPECT_EQ(t, NA) << c.pair;
    }
  }
  // (P, h), (P, s) and (P, u) fix its temperature, also where graphite's polynomial,
  // extrapolated towards the search's 1 K, turns back (its entropy rises again below
  // some 100 K, so that (P, s) of graphite at 200-373 K found no sign change).
  for (double t : {T, 200.0, 298.15, 373.15}) {
    for (const char* pair : {"Ph", "Ps", "Pu"}) {
      int err = 0;
      EXPECT_NEAR(sv::get_t(pair, P / 1e5, input(pair[1], P, t, mix), mix, err), t, 1e-6 * t) << pair << " " << t;
      EXPECT_EQ(err, 0) << pair << " " << t;
    }
  }
}

// Where no water condenses and the gas is nearly ideal, h and u at fixed T stay
// within the solver's tolerance over the whole pressure bracket: (T, h) and (T, u)
// fix no pressure, and the bracket's lower end (1 Pa) was answered as the state
// (N2/H2O 0.9/0.1 at 1400 K and 1394 Pa came back at 1 Pa). No solution now. (u
// seemed to fix it while the water vapour below 611.657 Pa had the volume of that
// pressure: its P v was then no R T.)
TEST(AerogenSolver, TemperatureAndEnthalpyOfAnIdealGasFixNoPressure) {
  Mix m{{"N2", 0.9}, {"H2O(IF)", 0.1}};
  const auto mix = m.index();
  const double T = 1402.676, P = 1393.95;
  for (const char* pair : {"Th", "Tu"}) {
    int err = 0;
    EXPECT_EQ(sv::get_p(pair, T - 273.15, input(pair[1], P, T, mix), mix, err), NA) << pair;
    EXPECT_EQ(err, 5) << pair;
  }
}

TEST(AerogenSolver, CodesAndDirectValues) {
  Mix dry{{"N2", 1.0}};
  const auto mix = dry.index();
  const double M = ag_mixinfo::mmol(mix);
  int err = 0;
  // Direct values, either order.
  EXPECT_EQ(sv::get_p("PT", 2.0, 25.0, mix, err), 2e5);
  EXPECT_EQ(sv::get_t("PT", 2.0, 25.0, mix, err), 298.15);
  EXPECT_EQ(sv::get_p("TP", 25.0, 2.0, mix, err), 2e5);
  EXPECT_EQ(sv::get_t("TP", 25.0, 2.0, mix, err), 298.15);
  EXPECT_EQ(err, 0);
  // The closed ideal-gas forms without water.
  EXPECT_DOUBLE_EQ(sv::get_t("Pv", 1.0, 0.9, mix, err), 1e5 * 0.9 * M / 8.3143);
  EXPECT_DOUBLE_EQ(sv::get_p("Tv", 26.85, 0.9, mix, err), 8.3143 * 300 / (0.9 * M));
  EXPECT_EQ(err, 0);
  // "Th" and "Tu" need the water component.
  EXPECT_EQ(sv::get_p("Th", 25.0, 300.0, mix, err), 0.0);
  EXPECT_EQ(err, 7);
  EXPECT_EQ(sv::get_t("Th", 25.0, 300.0, mix, err), 298.15);
  // A pair one driver does not serve.
  err = 0;
  EXPECT_EQ(sv::get_p("Tq", 25.0, 0.5, mix, err), 0.0);
  EXPECT_EQ(err, 2);
  // Lower case matches nothing.
  for (const char* code : {"ph", "tv", "pt"}) {
    int e1 = 0, e2 = 0;
    EXPECT_EQ(sv::get_p(code, 1.0, 300.0, mix, e1), 0.0);
    EXPECT_EQ(sv::get_t(code, 1.0, 300.0, mix, e2), 0.0);
    EXPECT_EQ(e1, 2);
    EXPECT_EQ(e2, 2);
  }
}

// The upper end of the pressure bracket of the volume pairs is the ideal-gas pressure at
// 5000 K, 41571.5/(v M); nitrogen's data reach 6000 K, and its states above 5000 K had no
// sign change below that end (code 5): the search then reaches the pressure at the end
// of the mixture's range.
TEST(AerogenSolver, PressureBracketOfTheVolumePairs) {
  Mix m{{"N2", 1.0}};
  const auto mix = m.index();
  const double v = 0.9;
  for (double T : {4900.0, 5100.0, 5999.0, 6000.0}) {
    const double P = 8.3143 * T / (v * ag_mixinfo::mmol(mix));
    for (const char* pair : {"vh", "vs", "vu", "dh", "ds", "du"}) {
      const bool d = pair[0] == 'd';
      int err = 0;
      const double got = sv::get_p(pair, d ? 1 / v : v, input(pair[1], P, T, mix), mix, err);
      EXPECT_EQ(err, 0) << pair << " " << T;
      EXPECT_NEAR(got, P, 2e-6 * P) << pair << " " << T;
    }
  }
}

TEST(AerogenSolver, FailedInnerSolutionsAreNoRoots) {
  // An entropy no state of the bracket reaches: the inner solutions fail, and so does
  // the outer one, with their code and no value.
  Mix m{{"N2", 0.79}, {"O2", 0.21}};
  const auto mix = m.index();
  for (const char* pair : {"hs", "su"}) {
    int ep = 0, et = 0;
    const double in1 = std::string(pair) == "hs" ? 300.0 : 100.0, in2 = std::string(pair) == "hs" ? 100.0 : 300.0;
    const double P = sv::get_p(pair, in1, in2, mix, ep);
    const double T = sv::get_t(pair, in1, in2, mix, et);
    EXPECT_EQ(ep, 5) << pair;
    EXPECT_EQ(et, 5) << pair;
    EXPECT_EQ(P, NA) << pair;
    EXPECT_EQ(T, NA) << pair;
  }
}
