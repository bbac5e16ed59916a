// The table generator on a small table: identical files from two runs, the
// saturation records (IF97's saturated states, spacing, ends), the Tecplot
// export, a state answered from the small table, and refused options.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tabulon/tabulon.hpp"
#include "tabulon/tables.hpp"
#include "tabulon/tabulon_props.hpp"
#include "watersteam/if97_equations.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path& scratch() {
  static const fs::path p = [] {
    fs::path d = fs::temp_directory_path() / ("tablegen_test_" + std::to_string(static_cast<long>(::getpid())));
    fs::create_directories(d);
    return d;
  }();
  return p;
}

// Runs the generator with the arguments; returns its exit status, its standard
// error in err.
int run(const std::string& args, std::string* err = nullptr) {
  const fs::path e = scratch() / "stderr.txt";
  const std::string cmd = std::string("\"") + ENTHALPIX_TABLEGEN + "\" " + args + " >/dev/null 2>\"" + e.string() + "\"";
  const int rc = std::system(cmd.c_str());
  if (err) {
    std::ifstream in(e);
    std::stringstream ss;
    ss << in.rdbuf();
    *err = ss.str();
  }
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// 400 to 450 K, coarse: a few seconds' worth of generation is not needed here.
const std::string kSmall = "--tmin 400 --tmax 450 --pmin-vapour 0.1e6 --pmax-liquid 5e6 --sat-dlnp 0.05 --quality-steps 6";

// Generates the small table as `name` in the scratch folder and selects it
// (call through ASSERT_NO_FATAL_FAILURE).
void select_small_table(const char* name) {
  const fs::path a = scratch() / name;
  ASSERT_EQ(run(kSmall + " --output " + a.string()), 0);
  char m[80];
  tbl_usetable(a.c_str(), m, a.string().size(), sizeof m);
  ASSERT_EQ(std::string(m, 9), "No errors");
}

// Every output of the selected table at (x, y) of `pair`; its message in msg.
tabulon_props::Outputs all_props(const char* pair, double x, double y, std::string& msg) {
  int mask[25];
  for (int& k : mask) k = 1;
  tabulon_props::Outputs o;
  tabulon_props::calc_props(pair, mask, x, y, o, msg);
  return o;
}

TEST(Tablegen, TwoRunsWriteIdenticalFiles) {
  const fs::path a = scratch() / "a.tbl", b = scratch() / "b.tbl";
  ASSERT_EQ(run(kSmall + " --output " + a.string()), 0);
  ASSERT_EQ(run(kSmall + " --output " + b.string()), 0);
  const std::string fa = slurp(a);
  EXPECT_GT(fa.size(), 1000u);
  EXPECT_TRUE(fa == slurp(b));
}

TEST(Tablegen, RecordsAreIf97SaturatedStatesAlongTheLine) {
  ASSERT_NO_FATAL_FAILURE(select_small_table("r.tbl"));
  const auto& c = checkph::st;
  const int n = c.n();
  // ln(Psat(450 K) / Psat(400 K)) = ln(0.93220 / 0.24577) = 1.333: 27 steps of at
  // most 0.05, 28 records.
  ASSERT_EQ(n, 28);
  EXPECT_EQ(c.nps, 2 * n);
  EXPECT_EQ(c.sat[0][1], 400.0);
  EXPECT_EQ(c.sat[n - 1][1], 450.0);
  for (int r = 0; r < n; ++r) {
    const auto& rec = c.sat[r];
    const double T = rec[1], p = if97::p4_t(T);
    SCOPED_TRACE("record " + std::to_string(r + 1));
    EXPECT_NEAR(rec[0], p * 1e6, 1e-9 * rec[0]);
    EXPECT_EQ(rec[23], T);
    EXPECT_EQ(rec[22], rec[0]);
    const auto l = if97::props1_pt(p, T), g = if97::props2_pt(p, T);
    // v, h, s, u, cv, cp, c of each half.
    const double want[14] = {l.v, l.h * 1e3, l.s * 1e3, l.u * 1e3, l.cv * 1e3, l.cp * 1e3, l.w,
                             g.v, g.h * 1e3, g.s * 1e3, g.u * 1e3, g.cv * 1e3, g.cp * 1e3, g.w};
    const int pos[7] = {2, 4, 5, 6, 7, 8, 9};
    for (int k = 0; k < 14; ++k) {
      const double got = rec[pos[k % 7] + (k < 7 ? 0 : 22)];
      EXPECT_NEAR(got, want[k], 1e-9 * std::fabs(want[k])) << "value " << pos[k % 7] + 1 + (k < 7 ? 0 : 22);
    }
    if (r > 0) {
      const double step = std::log(rec[0] / c.sat[r - 1][0]);
      EXPECT_GT(step, 0);
      EXPECT_LE(step, 0.05 + 1e-9);
    }
  }
}

TEST(Tablegen, SmallTableAnswersIf97States) {
  ASSERT_NO_FATAL_FAILURE(select_small_table("s.tbl"));
  const struct {
    double P, T;
    bool liquid;
  } cases[] = {{3e6, 420, true}, {1e6, 410, true}, {0.2e6, 430, false}, {0.15e6, 440, false}};
  for (const auto& c : cases) {
    const auto r = c.liquid ? if97::props1_pt(c.P * 1e-6, c.T) : if97::props2_pt(c.P * 1e-6, c.T);
    std::string msg;
    const tabulon_props::Outputs o = all_props("pt", c.P, c.T, msg);
    ASSERT_EQ(msg, "No errors") << c.P << " " << c.T;
    EXPECT_NEAR(o.v, r.v, 1e-4 * r.v) << c.P << " " << c.T;
    EXPECT_NEAR(o.h, r.h * 1e3, 20) << c.P << " " << c.T;
    EXPECT_NEAR(o.cp, r.cp * 1e3, 0.01 * r.cp * 1e3) << c.P << " " << c.T;
    EXPECT_EQ(o.q, c.liquid ? 0.0 : 1.0);
  }
}

// Every pair finds one-phase states of the small table. Its last record (450 K)
// holds the largest saturated-vapour enthalpy and energy of the table, so steam
// at low pressure has less of both than that record: such states must still be
// found in the vapour zone by "ph" and "pu".
TEST(Tablegen, SmallTableAnswersOnePhaseStatesByEveryPair) {
  ASSERT_NO_FATAL_FAILURE(select_small_table("p.tbl"));
  const double hv_last = checkph::st.sat[checkph::st.n() - 1][22 + 4];
  const struct {
    double P, T;
    bool liquid;
  } cases[] = {{3e6, 420, true}, {0.2e6, 405, false}, {0.12e6, 410, false}, {0.3e6, 420, false}, {0.5e6, 445, false}};
  for (const auto& c : cases) {
    const auto r = c.liquid ? if97::props1_pt(c.P * 1e-6, c.T) : if97::props2_pt(c.P * 1e-6, c.T);
    const double v = r.v, h = r.h * 1e3, s = r.s * 1e3, u = r.u * 1e3;
    if (!c.liquid && c.T < 430) {
      ASSERT_LT(h, hv_last) << c.P << " " << c.T;
    }
    const struct {
      const char* pair;
      double x, y;
    } pairs[] = {{"pt", c.P, c.T}, {"ph", c.P, h}, {"pu", c.P, u}, {"ps", c.P, s}, {"ts", c.T, s}, {"hs", h, s},
                 {"vs", v, s},     {"vh", v, h},   {"vu", v, u},   {"pv", c.P, v}, {"tv", c.T, v}};
    for (const auto& p : pairs) {
      SCOPED_TRACE(std::string(p.pair) + " at " + std::to_string(c.P) + " Pa, " + std::to_string(c.T) + " K");
      std::string msg;
      const tabulon_props::Outputs o = all_props(p.pair, p.x, p.y, msg);
      ASSERT_EQ(msg, "No errors");
      EXPECT_NEAR(o.T, c.T, 0.01);
      EXPECT_NEAR(o.P, c.P, 1e-3 * c.P);
      EXPECT_NEAR(o.v, v, 1e-4 * v);
      EXPECT_NEAR(o.h, h, 20);
      EXPECT_EQ(o.q, c.liquid ? 0.0 : 1.0);
    }
  }
}

// Saturated liquid and vapour between two records, by every pair but "pt": the
// outline is straight between records in P, the meshes in log P, so these states
// fall into the gap between the two and must be found in whichever zone's mesh
// holds them.
TEST(Tablegen, SmallTableAnswersSaturatedStatesByEveryPair) {
  ASSERT_NO_FATAL_FAILURE(select_small_table("q.tbl"));
  for (double T : {405.3, 417.7, 431.1, 443.9}) {
    const double P = if97::p4_t(T);
    for (bool liquid : {true, false}) {
      const auto r = liquid ? if97::props1_pt(P, T) : if97::props2_pt(P, T);
      const double Pa = P * 1e6, v = r.v, h = r.h * 1e3, s = r.s * 1e3, u = r.u * 1e3;
      const struct {
        const char* pair;
        double x, y;
      } pairs[] = {{"ph", Pa, h}, {"pu", Pa, u}, {"ps", Pa, s}, {"pv", Pa, v}, {"ts", T, s},
                   {"tv", T, v},  {"hs", h, s},  {"vs", v, s},  {"vh", v, h},  {"vu", v, u}};
      for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(p.pair) + (liquid ? " liquid at " : " vapour at ") + std::to_string(T) + " K");
        std::string msg;
        const tabulon_props::Outputs o = all_props(p.pair, p.x, p.y, msg);
        ASSERT_EQ(msg, "No errors");
        EXPECT_NEAR(o.T, T, 0.01);
        EXPECT_NEAR(o.v, v, 1e-3 * v);
      }
    }
  }
}

TEST(Tablegen, TecplotExportHoldsTheThreeZones) {
  const fs::path a = scratch() / "t.tbl", t = scratch() / "t.dat";
  ASSERT_EQ(run(kSmall + " --output " + a.string() + " --tecplot " + t.string()), 0);
  const std::string txt = slurp(t);
  std::size_t zones = 0;
  for (std::size_t p = txt.find("ZONE N="); p != std::string::npos; p = txt.find("ZONE N=", p + 1)) ++zones;
  EXPECT_EQ(zones, 3u);
}

TEST(Tablegen, RefusedOptions) {
  const std::string out = (scratch() / "x.tbl").string();
  const struct {
    std::string args;
    int rc;
    const char* err;
  } cases[] = {
      {"--tmin 400", 2, "usage:"},                               // no output
      {"--output " + out + " --colour red", 2, "usage:"},        // unknown option
      {"--output " + out + " --tmin warm", 2, "usage:"},          // not a number
      {"--output " + out + " --quality-steps 0", 2, "usage:"},
      {"--output " + out + " --tmax 700", 1, "ranges or steps"},  // above the critical point
      // Regions 1 and 2 do not reach the saturation line above 623.15 K.
      {"--output " + out + " --tmin 550 --tmax 645 --pmin-vapour 3e6 --pmax-liquid 3e7", 1, "ranges or steps"},
      {"--output " + out + " --tmin 500 --tmax 450", 1, "ranges or steps"},
      {"--output " + out + " --pmin-vapour 5e6", 1, "ranges or steps"},  // above Psat(tmin)
      {"--output " + out + " --sat-dlnp nan", 1, "ranges or steps"},
      {"--output " + (scratch() / "no" / "such" / "x.tbl").string() + " " + kSmall, 1, "cannot write"},
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(run(c.args, &err), c.rc) << c.args;
    EXPECT_NE(err.find(c.err), std::string::npos) << c.args << ": " << err;
  }
}

// A user's table of 300 to 500 K, liquid up to 5 MPa, vapour down to 3 kPa: every
// pair answers the states of its range on a 1 K grid, up to the top and down to
// the bottom pressure and 0.2 K from the end temperatures (states at least 0.1 K
// from saturation). The meshes' edges are straight between isotherms while an isobar
// is curved in most pairs' planes: with its far rows at the asked pressures the
// table refused (v, s) of the liquid from 2 % under the top at every temperature.
TEST(Tablegen, UserTableAnswersEveryPairUpToItsEdges) {
  const double tmin = 300, tmax = 500, pmin = 3000, pmax = 5e6;
  const fs::path a = scratch() / "user.tbl";
  ASSERT_EQ(run("--tmin 300 --tmax 500 --pmin-vapour 3000 --pmax-liquid 5e6 --sat-dlnp 0.05 --quality-steps 6"
                " --output " + a.string()),
            0);
  char m[80];
  tbl_usetable(a.c_str(), m, a.string().size(), sizeof m);
  ASSERT_EQ(std::string(m, 9), "No errors");
  std::vector<double> temps{tmin + 0.2};
  for (double T = tmin + 1; T < tmax; T += 1) temps.push_back(T);
  temps.push_back(tmax - 0.2);
  std::ostringstream fails;
  int n = 0;
  auto check = [&](double P, double T) {
    const double ps = if97::p4_t(T) * 1e6;
    const bool liquid = P > ps;
    // Within 0.1 K of saturation the guide lets the table refuse a state.
    if (std::fabs(T - if97::t4_p(P * 1e-6)) < 0.1) return;
    const auto r = liquid ? if97::props1_pt(P * 1e-6, T) : if97::props2_pt(P * 1e-6, T);
    const double v = r.v, h = r.h * 1e3, s = r.s * 1e3, u = r.u * 1e3;
    const struct {
      const char* pair;
      double x, y;
    } pairs[] = {{"pt", P, T}, {"ph", P, h}, {"pu", P, u}, {"ps", P, s}, {"ts", T, s}, {"hs", h, s},
                 {"vs", v, s}, {"vh", v, h}, {"vu", v, u}, {"pv", P, v}, {"tv", T, v}};
    for (const auto& p : pairs) {
      std::string msg;
      const tabulon_props::Outputs o = all_props(p.pair, p.x, p.y, msg);
      ++n;
      // (T, s) and (h, s) of a liquid less than 1.5 bar above its saturation
      // pressure may be refused or answered as the saturated liquid (the guide says
      // so), but never as another state: the phase check places such states in the
      // dome, whose surface answered a volume far below the liquid's (0.00035 m3/kg
      // at 366 K).
      const std::string pr = p.pair;
      if (liquid && P < ps + 1.5e5 && (pr == "ts" || pr == "hs")) {
        if (msg == "No errors" && !(std::fabs(o.v / v - 1) <= 1e-3 && std::fabs(o.T - T) <= 0.05))
          fails << p.pair << " at " << P << " Pa, " << T << " K: T " << o.T << " v " << o.v << '\n';
        continue;
      }
      // v and h rather than P: (T, s) of a cold liquid fixes P only to some kPa.
      if (msg != "No errors" || !(std::fabs(o.T - T) <= 0.01 && std::fabs(o.v / v - 1) <= 1e-4 && std::fabs(o.h - h) <= 20))
        fails << p.pair << " at " << P << " Pa, " << T << " K: " << msg << " T " << o.T << " v " << o.v << " h " << o.h
              << '\n';
    }
  };
  for (double T : temps) {
    for (double f : {1.0, 0.999, 0.98, 0.5}) check(f * pmax, T);
    for (double f : {1.0, 1.001, 1.02}) check(f * pmin, T);
  }
  for (double T : temps)
    for (int i = 0; i <= 100; ++i) check(pmin * std::pow(pmax / pmin, i / 100.0), T);
  EXPECT_GT(n, 4000);
  EXPECT_EQ(fails.str(), "");
}

}  // namespace
