// The generated water table against IF97 as libWaterSteam's entry answers it:
// single-phase states asked at (p, T), (v, s) and (p, h), two-phase states at
// "pq", "tq" and "vs", saturated states, the round trip over every input pair,
// the vapour quality, the range messages, and the point location.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tabulon/search.hpp"
#include "tabulon/tables.hpp"
#include "tabulon/tabulon.hpp"
#include "tabulon/tabulon_props.hpp"
#include "watersteam/if97_library.hpp"

namespace {

struct Ref {
  double T, P, v, h, u, s, cv, cp, c;
};

// IF97 through libWaterSteam's entry; SI in and out. n1/n2 are "p" (Pa), "t" (K)
// or "x" (quality).
Ref if97(char n1, double x1, char n2, double x2) {
  auto to_lib = [](char n, double x) { return n == 'p' ? x * 1e-5 : n == 't' ? x - 273.15 : x; };
  const double a = to_lib(n1, x1), b = to_lib(n2, x2);
  const char deps[] = "t,p,v,h,u,s,cv,cp,w.";
  double out[9];
  char msg[80];
  if97_main(&n1, &a, &n2, &b, deps, out, msg, 1, 1, sizeof deps - 1, sizeof msg);
  EXPECT_EQ(std::string(msg, 9), "No errors");
  return {out[0] + 273.15, out[1] * 1e5, out[2], out[3] * 1e3, out[4] * 1e3, out[5] * 1e3,
          out[6] * 1e3,    out[7] * 1e3, out[8]};
}

double tsat(double P) {
  const double x = 0;
  return if97('p', P, 'x', x).T;
}

struct Answer {
  std::string msg;
  tabulon_props::Outputs o;
};

Answer ask(const char* pair, double x, double y) {
  Answer a;
  int mask[25];
  for (int& m : mask) m = 1;
  a.o.fill(-1.0);
  tabulon_props::calc_props(pair, mask, x, y, a.o, a.msg);
  return a;
}

// Limits of one kind of state; a negative limit is not checked.
struct Tol {
  double T, P_abs, P_rel, v_rel, hu, s, cv_rel, cp_rel, c_rel;
};
constexpr Tol liquid{0.01, 5e3, -1, 1e-5, 5, 0.01, 2e-3, 2e-3, 2e-3};
constexpr Tol vapour{0.01, -1, 1e-4, 1e-4, 10, 0.05, 1e-2, 1e-2, 1e-2};
constexpr Tol twophase{0.1, -1, 1e-3, 1e-3, 200, 0.2, -1, -1, -1};
constexpr Tol saturated{0.02, -1, 3e-4, 1e-3, 50, 0.1, -1, 5e-3, 5e-3};

// Compares the table's answer with the reference; every miss is one line.
void compare(const std::string& what, const Answer& a, const Ref& r, const Tol& t, std::ostringstream& fails) {
  if (a.msg != "No errors") {
    fails << what << ": " << a.msg << '\n';
    return;
  }
  auto check = [&](const char* name, double got, double want, double lim, bool rel) {
    if (lim < 0) return;
    const double err = rel ? std::fabs(got / want - 1) : std::fabs(got - want);
    if (!(err <= lim)) fails << what << ": " << name << " " << got << " (IF97 " << want << ", error " << err << ")\n";
  };
  check("T", a.o.T, r.T, t.T, false);
  if (t.P_abs >= 0) check("P", a.o.P, r.P, t.P_abs, false);
  check("P", a.o.P, r.P, t.P_rel, true);
  check("v", a.o.v, r.v, t.v_rel, true);
  check("h", a.o.h, r.h, t.hu, false);
  check("u", a.o.u, r.u, t.hu, false);
  check("s", a.o.s, r.s, t.s, false);
  check("cv", a.o.cv, r.cv, t.cv_rel, true);
  check("cp", a.o.cp, r.cp, t.cp_rel, true);
  check("c", a.o.c, r.c, t.c_rel, true);
}

struct Single {
  double P, T;
  bool liquid;
};

// T = 380, 400, ..., 620 K x the pressures, at least 2 K from saturation.
std::vector<Single> single_grid() {
  std::vector<Single> out;
  for (double P : {0.06e6, 0.1e6, 0.2e6, 0.5e6, 1e6, 2e6, 5e6, 10e6, 15e6, 19e6}) {
    const double ts = tsat(P);
    for (double T = 380; T <= 620; T += 20)
      if (std::fabs(T - ts) >= 2) out.push_back({P, T, T < ts});
  }
  return out;
}

constexpr double kTwoPhaseP[] = {0.15e6, 0.5e6, 1e6, 2e6, 5e6, 10e6, 15e6};

struct Located {
  int iel = 0;
  double x0[2] = {0, 0};
  std::string msg;
};

Located locate(const char* pair, const double* x, const ctable::zone_mesh& m, const treegen::zone_table& p) {
  Located r;
  r.msg = "No errors";
  search::qv2el(pair, x, m, p, r.iel, r.x0, r.msg);
  return r;
}

class WaterTable : public ::testing::Test {
 protected:
  void SetUp() override {
    char msg[80];
    const char* path = ENTHALPIX_WATER_TABLE;
    tbl_usetable(path, msg, std::strlen(path), sizeof msg);
    ASSERT_EQ(std::string(msg, 9), "No errors") << std::string(msg, sizeof msg);
  }
};

TEST_F(WaterTable, HeaderHoldsTheIf97Constants) {
  double mw, tcr, pcr, tlo, thi;
  tbl_fluidinfo(&mw, &tcr, &pcr, &tlo, &thi);
  EXPECT_EQ(mw, 0.018015257);
  EXPECT_EQ(tcr, 647.096);
  EXPECT_EQ(pcr, 22.064e6);
  EXPECT_EQ(tlo, 373.15);
  EXPECT_EQ(thi, 623.15);
  char sub[32], fluid[32], type[32], method[32], search[32], props[32];
  double xmin, xmax, ymin, ymax, spacing;
  int nzones = 0;
  tbl_tableinfo(sub, fluid, type, method, search, props, &xmin, &xmax, &ymin, &ymax, &spacing, &nzones, 32, 32, 32,
                32, 32, 32);
  auto word = [](const char* s) { return std::string(s, 32).substr(0, std::string(s, 32).find(' ')); };
  EXPECT_EQ(word(sub), "IF97");
  EXPECT_EQ(word(fluid), "water");
  EXPECT_EQ(word(type), "consistent");
  EXPECT_EQ(word(method), "bicubic2");
  EXPECT_EQ(word(search), "kdtree");
  EXPECT_EQ(nzones, 3);
}

TEST_F(WaterTable, SinglePhaseStatesAtPtVsAndPh) {
  std::ostringstream fails;
  int n = 0;
  for (const Single& g : single_grid()) {
    const Ref r = if97('p', g.P, 't', g.T);
    const Tol& t = g.liquid ? liquid : vapour;
    std::ostringstream at;
    at << (g.liquid ? "liquid" : "vapour") << " P = " << g.P << " T = " << g.T;
    compare(at.str() + " at pt", ask("pt", g.P, g.T), r, t, fails);
    compare(at.str() + " at vs", ask("vs", r.v, r.s), r, t, fails);
    compare(at.str() + " at ph", ask("ph", g.P, r.h), r, t, fails);
    ++n;
  }
  EXPECT_GT(n, 100);
  EXPECT_EQ(fails.str(), "");
}

TEST_F(WaterTable, TwoPhaseStatesAtPqTqAndVs) {
  std::ostringstream fails;
  for (double P : kTwoPhaseP)
    for (double q : {0.05, 0.5, 0.95}) {
      const Ref r = if97('p', P, 'x', q);
      std::ostringstream at;
      at << "P = " << P << " q = " << q;
      compare(at.str() + " at pq", ask("pq", P, q), r, twophase, fails);
      compare(at.str() + " at tq", ask("tq", r.T, q), r, twophase, fails);
      const Answer vs = ask("vs", r.v, r.s);
      compare(at.str() + " at vs", vs, r, twophase, fails);
      // The lever rule in entropy at the state's own temperature.
      if (!(std::fabs(vs.o.q - q) <= 2e-3)) fails << at.str() << " at vs: q " << vs.o.q << '\n';
    }
  EXPECT_EQ(fails.str(), "");
}

// Two-phase states by (h, s) whose element is long and thin among dense rows of
// nodes: none of its nodes is among the 256 nearest, so the search alone does not
// find it; the table holds them all the same.
TEST_F(WaterTable, TwoPhaseStatesInLongElementsOfTheHsPlane) {
  std::ostringstream fails;
  for (auto [T, q] : {std::pair{456.089379320115, 0.6941564722430175}, std::pair{406.9738344922538, 0.3299107095587366},
                      std::pair{402.37329976171156, 0.23703108174080767}}) {
    const Ref r = if97('t', T, 'x', q);
    std::ostringstream at;
    at << "T = " << T << " q = " << q;
    const Answer a = ask("hs", r.h, r.s);
    compare(at.str() + " at hs", a, r, twophase, fails);
    if (!(std::fabs(a.o.q - q) <= 2e-3)) fails << at.str() << " at hs: q " << a.o.q << '\n';
  }
  EXPECT_EQ(fails.str(), "");
}

// Just above the lowest record the tie line lies below the two-phase mesh's
// lowest row in the v-s plane (the row's chords in log v); such states are found
// by their temperature or pressure and entropy.
TEST_F(WaterTable, TwoPhaseStatesJustAboveTheLowestRecord) {
  std::ostringstream fails;
  for (double T : {373.16, 373.2, 373.3, 373.45})
    for (double q : {0.02, 0.5, 0.98}) {
      const Ref r = if97('t', T, 'x', q);
      std::ostringstream at;
      at << "T = " << T << " q = " << q;
      compare(at.str() + " at tq", ask("tq", T, q), r, twophase, fails);
      compare(at.str() + " at pq", ask("pq", r.P, q), r, twophase, fails);
    }
  EXPECT_EQ(fails.str(), "");
}

TEST_F(WaterTable, SaturatedStatesFromTheRecords) {
  std::ostringstream fails;
  for (double P : kTwoPhaseP)
    for (double q : {0.0, 1.0}) {
      const Ref r = if97('p', P, 'x', q);
      std::ostringstream at;
      at << "P = " << P << " q = " << q;
      compare(at.str() + " at pq", ask("pq", P, q), r, saturated, fails);
      compare(at.str() + " at tq", ask("tq", r.T, q), r, saturated, fails);
    }
  EXPECT_EQ(fails.str(), "");
}

// The end records' own pressure and temperature a rounding or two away, as a
// unit conversion leaves them: still the end records' saturated states.
TEST_F(WaterTable, SaturatedStatesAtTheEndRecordsWithinRoundings) {
  const auto& c = checkph::st;
  const auto& first = c.sat[0];
  const auto& last = c.sat[c.n() - 1];
  for (const auto* rec : {&first, &last}) {
    for (int col : {22, 23}) {
      const char* pair = col == 22 ? "pq" : "tq";
      const double x = (*rec)[col];
      for (double y : {std::nextafter(x, 0.0), x, std::nextafter(x, 1e300)})
        for (double q : {0.0, 1.0}) {
          const Answer a = ask(pair, y, q);
          EXPECT_EQ(a.msg, "No errors") << pair << " " << y << " q " << q;
          EXPECT_NEAR(a.o.h, (*rec)[q == 0.0 ? 4 : 26], 1e-6 * (*rec)[26]) << pair << " " << y << " q " << q;
        }
    }
  }
  // Beyond the roundings the range messages stand.
  EXPECT_EQ(ask("pq", last[22] * (1 + 1e-9), 0.0).msg, "Tabulon: input outside the range of the table...");
  EXPECT_EQ(ask("tq", first[23] * (1 - 1e-9), 1.0).msg,
            "Tabulon: error saturation data calculation, T out of range, T < Tmin...");
}

// Every state the table answers comes back to the same (v, s) from each input
// pair it accepts (eleven in single phase, ten in the two-phase zone).
TEST_F(WaterTable, EveryPairRoundTripsToTheSameState) {
  struct Case {
    const char* what;
    double v, s;
  };
  std::vector<Case> cases;
  for (const Single& g : single_grid()) {
    if (static_cast<int>(g.T) % 40 != 20) continue;  // every other isotherm
    const Ref r = if97('p', g.P, 't', g.T);
    cases.push_back({g.liquid ? "liquid" : "vapour", r.v, r.s});
  }
  for (double P : {0.15e6, 2e6, 15e6})
    for (double q : {0.05, 0.5, 0.95}) {
      const Ref r = if97('p', P, 'x', q);
      cases.push_back({"two-phase", r.v, r.s});
    }
  std::ostringstream fails;
  for (const Case& c : cases) {
    const Answer base = ask("vs", c.v, c.s);
    ASSERT_EQ(base.msg, "No errors") << c.what << " v = " << c.v << " s = " << c.s;
    const auto& o = base.o;
    const bool two = std::string(c.what) == "two-phase";
    const struct {
      const char* pair;
      double x, y;
    } asks[] = {{"vs", o.v, o.s}, {"ps", o.P, o.s}, {"ts", o.T, o.s}, {"hs", o.h, o.s},
                {"vh", o.v, o.h}, {"vu", o.v, o.u}, {"pv", o.P, o.v}, {"tv", o.T, o.v},
                {"ph", o.P, o.h}, {"pu", o.P, o.u}, {"pt", o.P, o.T}};
    for (const auto& a : asks) {
      if (two && std::string(a.pair) == "pt") continue;  // P and T do not fix a two-phase state
      const Answer got = ask(a.pair, a.x, a.y);
      std::ostringstream at;
      at << c.what << " v = " << c.v << " s = " << c.s << " at " << a.pair;
      if (got.msg != "No errors") {
        fails << at.str() << ": " << got.msg << '\n';
        continue;
      }
      if (!(std::fabs(got.o.v / o.v - 1) <= 1e-5 && std::fabs(got.o.s - o.s) <= 1e-5 * std::fabs(o.s) + 1e-3))
        fails << at.str() << ": v " << got.o.v << " s " << got.o.s << " (from vs " << o.v << ", " << o.s << ")\n";
      // Every answer carries the state's values.
      for (double x : {got.o.P, got.o.T, got.o.h})
        if (!(std::isfinite(x) && x > 0)) fails << at.str() << ": a value missing\n";
    }
  }
  EXPECT_EQ(fails.str(), "");
}

TEST_F(WaterTable, QualityIsZeroOrOneOutsideTheDome) {
  for (const Single& g : single_grid()) {
    const Answer a = ask("pt", g.P, g.T);
    ASSERT_EQ(a.msg, "No errors");
    EXPECT_EQ(a.o.q, g.liquid ? 0.0 : 1.0) << "P = " << g.P << " T = " << g.T;
  }
}

TEST_F(WaterTable, StatesBeyondTheRangeAnswerTheirMessages) {
  const struct {
    const char* pair;
    double x, y;
    const char* msg;
  } cases[] = {
      {"pt", 1e6, 700.0, "Tabulon: input outside the range of the table..."},       // above tmax
      {"pt", 30e6, 500.0, "Tabulon: input outside the range of the table..."},      // above the top pressure
      {"pt", 0.02e6, 450.0, "Tabulon: input outside the range of the table..."},    // below the bottom pressure
      {"pt", 1e6, 330.0, "Tabulon: input outside the range of the table..."},       // below tmin
      {"pq", 18e6, 0.5, "Tabulon: input outside the range of the table..."},        // above the top record
      {"pq", 18e6, 0.0, "Tabulon: input outside the range of the table..."},
      {"pq", 0.05e6, 0.5, "Tabulon: error saturation data calculation, P out of range, P < Pmin..."},
      {"tq", 700.0, 0.5, "Tabulon: error saturation data calculation, T > Tcr while saturation conditions requested..."},
  };
  for (const auto& c : cases) {
    const Answer a = ask(c.pair, c.x, c.y);
    EXPECT_EQ(a.msg, c.msg) << c.pair << " " << c.x << " " << c.y;
    if (a.msg != "No errors") {
      EXPECT_EQ(a.o.T, -8888.8) << c.pair << " " << c.x << " " << c.y;
    }
  }
}

// A dense scan over the whole table against IF97: single-phase states on a grid
// of 1 K (374.15 to 622.15 K, with 373.35 and 622.95 K, 0.2 K from the ends) by
// 300 pressures (0.05 to 20 MPa, log-spaced), at least 0.1 K from saturation,
// asked at (p, T), (v, s) and (p, h), and the liquid from 600 to 622.95 K and 12 to
// 20 MPa on a grid of 0.05 K by 0.05 MPa at (p, T); two-phase states at 300 pressures between
// the end records and q = 0.01 to 0.99 asked at "pq", "tq" and (from 3 % above the
// lowest record's pressure) "vs"; saturated states at the same pressures. None may
// be refused; the bounds are those the guide states (docs/tabulon.md, README);
// the largest errors found are printed.
TEST_F(WaterTable, DenseScanStaysWithinTheStatedBounds) {
  enum Region { kLiquid, kVapour, kTwoPhase, kSaturated };
  const char* region_names[] = {"liquid", "vapour", "two-phase", "saturated"};
  enum Quantity { kT, kP, kV, kH, kS, kCv, kCp, kC };
  const char* quantity_names[] = {"T", "P", "v", "h", "s", "cv", "cp", "c"};
  // T K, P relative (liquid: Pa), v relative, h and u J/kg, s J/(kg K), cv, cp, c
  // relative; negative: not compared.
  constexpr double bound[4][8] = {
      {0.001, 2500, 2.5e-6, 3.5, 0.004, 1.6e-3, 2e-4, 1e-3},  // liquid
      {0.0035, 1.2e-5, 1e-5, 7, 0.01, 2e-3, 1e-3, 1e-3},      // vapour
      {0.011, 1.5e-4, 2e-4, 65, 0.08, -1, -1, -1},            // two-phase
      {0.0035, 5e-5, 1.3e-4, 60, 0.08, -1, 7e-4, 1e-4},       // saturated
  };
  struct Worst {
    double err = 0;
    std::string where;
  };
  Worst worst[4][8];
  int refused[4] = {0, 0, 0, 0}, asked[4] = {0, 0, 0, 0};
  std::ostringstream refusals;
  auto note = [&](Region g, const std::string& where, const Answer& a, const Ref& r) {
    ++asked[g];
    if (a.msg != "No errors") {
      if (++refused[g] <= 10) refusals << region_names[g] << " " << where << ": " << a.msg << '\n';
      return;
    }
    // h stands for the larger of the errors in h and u.
    const double got[8] = {a.o.T, a.o.P, a.o.v, std::max(std::fabs(a.o.h - r.h), std::fabs(a.o.u - r.u)) + r.h,
                           a.o.s, a.o.cv, a.o.cp, a.o.c};
    const double want[8] = {r.T, r.P, r.v, r.h, r.s, r.cv, r.cp, r.c};
    const bool rel[8] = {false, g != kLiquid, true, false, false, true, true, true};
    for (int k = 0; k < 8; ++k) {
      if (bound[g][k] < 0) continue;
      const double e = rel[k] ? std::fabs(got[k] / want[k] - 1) : std::fabs(got[k] - want[k]);
      if (!(e <= worst[g][k].err)) worst[g][k] = {std::isfinite(e) ? e : 1e300, where};
    }
  };
  constexpr int np = 300;
  std::vector<double> temps{373.35};
  for (double T = 374.15; T <= 622.2; T += 1.0) temps.push_back(T);
  temps.push_back(622.95);
  for (int i = 0; i < np; ++i) {
    const double P = i == np - 1 ? 20e6 : 0.05e6 * std::pow(400.0, i / (np - 1.0));
    const double ts = tsat(P);
    for (double T : temps) {
      if (std::fabs(T - ts) < 0.1) continue;
      const Ref r = if97('p', P, 't', T);
      const Region g = T < ts ? kLiquid : kVapour;
      std::ostringstream at;
      at << "P = " << P << " T = " << T;
      note(g, at.str() + " at pt", ask("pt", P, T), r);
      note(g, at.str() + " at vs", ask("vs", r.v, r.s), r);
      note(g, at.str() + " at ph", ask("ph", P, r.h), r);
    }
  }
  // The liquid near the top of the range, where the single-phase errors are largest, on a
  // finer grid: 0.05 K (600 to 622.95 K) by 0.05 MPa (12 to 20 MPa), asked at (p, T).
  for (int i = 0; i <= 160; ++i) {
    const double P = 12e6 + 0.05e6 * i;
    const double ts = tsat(P);
    for (int j = 0; j <= 459; ++j) {
      const double T = 600.0 + 0.05 * j;
      if (!(T < ts - 0.1)) continue;
      std::ostringstream at;
      at << "P = " << P << " T = " << T;
      note(kLiquid, at.str() + " at pt", ask("pt", P, T), if97('p', P, 't', T));
    }
  }
  const auto& c = checkph::st;
  const double p_first = c.sat[0][0] * (1 + 1e-6), p_last = c.sat[c.n() - 1][0] * (1 - 1e-6);
  // Just above the lowest record (v, s) may not find a two-phase state (the test
  // of the lowest record above); those pressures are asked by "pq" and "tq" only.
  const double p_vs = c.sat[0][0] * 1.03;
  double p_vs_refused = 0;
  for (int i = 0; i < np; ++i) {
    const double P = p_first * std::pow(p_last / p_first, i / (np - 1.0));
    for (int k = 0; k <= 100; ++k) {
      const double q = k / 100.0;
      const Ref r = if97('p', P, 'x', q);
      const Region g = (k == 0 || k == 100) ? kSaturated : kTwoPhase;
      std::ostringstream at;
      at << "P = " << P << " q = " << q;
      note(g, at.str() + " at pq", ask("pq", P, q), r);
      note(g, at.str() + " at tq", ask("tq", r.T, q), r);
      if (g == kTwoPhase && P > p_vs) note(g, at.str() + " at vs", ask("vs", r.v, r.s), r);
      if (g == kTwoPhase && P <= p_vs && ask("vs", r.v, r.s).msg != "No errors")
        p_vs_refused = std::max(p_vs_refused, P);
    }
  }
  std::ostringstream report, fails;
  for (int g = 0; g < 4; ++g) {
    report << region_names[g] << ": " << asked[g] << " asked, " << refused[g] << " refused\n";
    for (int k = 0; k < 8; ++k) {
      if (bound[g][k] < 0) continue;
      report << "  " << quantity_names[k] << " " << worst[g][k].err << " (bound " << bound[g][k] << ") at "
             << worst[g][k].where << '\n';
      if (!(worst[g][k].err <= bound[g][k]))
        fails << region_names[g] << " " << quantity_names[k] << " " << worst[g][k].err << " at " << worst[g][k].where
              << '\n';
    }
  }
  report << "two-phase (v, s) refused up to " << p_vs_refused << " Pa\n";
  std::printf("%s", report.str().c_str());
  EXPECT_EQ(fails.str(), "");
  EXPECT_EQ(refusals.str(), "");
}

// Point location: the element grid built at load must give exactly the kd-tree
// search's answer (element, start value and message) for every point, in every
// zone and plane: at nodes and on shared edges (several elements accept the
// point), inside elements, and beyond the mesh.
TEST_F(WaterTable, ElementGridAnswersAsTheKdTreeSearch) {
  std::mt19937_64 g(20261217);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  int compared = 0;
  int inside = 0;
  for (int z = 0; z < ctable::st.nzones; ++z) {
    const ctable::zone_mesh& m = ctable::st.msh[z];
    treegen::zone_table& p = treegen::st.ptc[z];
    ASSERT_EQ(p.grids.size(), p.trees.size());
    for (int k = 1; k <= static_cast<int>(p.trees.size()); ++k) {
      const char* pair = tabulon_pairs::names[k - 1];
      EXPECT_TRUE(p.grids[k - 1].usable) << "zone " << z + 1 << " " << pair;
      const int nn = m.nnodes;
      auto node = [&](int j, int c) { return p.nodv(k, j, c, nn); };
      // Mapped points: every 3rd node, edge midpoints and centroids of every 5th
      // element, points just beside nodes, and points over the plane and beyond.
      std::vector<std::pair<double, double>> pts;
      for (int j = 1; j <= nn; j += 3) pts.emplace_back(node(j, 1), node(j, 2));
      for (int e = 1; e <= m.nelems; e += 5) {
        const int s = m.ie2n[e - 1];
        const int a = m.e2n[s - 1], b = m.e2n[s], c = m.e2n[s + 1];
        pts.emplace_back((node(a, 1) + node(b, 1)) / 2, (node(a, 2) + node(b, 2)) / 2);
        pts.emplace_back((node(a, 1) + node(b, 1) + node(c, 1)) / 3, (node(a, 2) + node(b, 2) + node(c, 2)) / 3);
      }
      for (int i = 0; i < 200; ++i) {
        const int j = 1 + static_cast<int>(u(g) * (nn - 1));
        pts.emplace_back(node(j, 1) + (u(g) - 0.5) * 1e-9, node(j, 2) + (u(g) - 0.5) * 1e-9);
        pts.emplace_back(-0.1 + 1.2 * u(g), -0.1 + 1.2 * u(g));
      }
      for (const auto& [qx, qy] : pts) {
        double x[2] = {qx, qy};
        search::setmap(k);
        search::map2pair(k, x);
        const Located fast = locate(pair, x, m, p);
        std::vector<treegen::element_grid> grids;
        std::swap(grids, p.grids);
        const Located slow = locate(pair, x, m, p);
        std::swap(grids, p.grids);
        ASSERT_EQ(fast.iel, slow.iel) << "zone " << z + 1 << " " << pair << " at " << qx << ", " << qy;
        ASSERT_EQ(fast.msg, slow.msg);
        if (k != 1) {
          ASSERT_EQ(fast.x0[0], slow.x0[0]);
          ASSERT_EQ(fast.x0[1], slow.x0[1]);
        }
        ++compared;
        if (slow.iel != 0) ++inside;
      }
    }
  }
  EXPECT_GT(inside, compared / 2);
}

// One output through the library entry equals the same output of the whole
// evaluation, transport properties included (the entry evaluates them only when
// asked for), in both single-phase zones and inside the dome.
TEST_F(WaterTable, SingleOutputsEqualTheWholeEvaluation) {
  const struct {
    const char* pair;
    double x, y;
  } states[] = {{"pt", 10e6, 450.0}, {"pt", 0.2e6, 500.0}, {"pq", 1e6, 0.3}};
  const char* names[] = {"h", "eta", "lambda", "cp", "t", "s"};
  for (const auto& st : states) {
    const Answer all = ask(st.pair, st.x, st.y);
    ASSERT_EQ(all.msg, "No errors") << st.pair;
    const double expect[] = {all.o.h, all.o.eta, all.o.lambda, all.o.cp, all.o.T, all.o.s};
    for (int k = 0; k < 6; ++k) {
      double r = 0;
      char msg[80];
      tbl_prop(st.pair, names[k], &st.x, &st.y, &r, msg, 2, std::strlen(names[k]), sizeof msg);
      EXPECT_EQ(std::string(msg, 9), "No errors") << st.pair << " " << names[k];
      EXPECT_EQ(r, expect[k]) << st.pair << " " << st.x << " " << names[k];
    }
  }
}

}  // namespace
