// Polygas gases through the flat interface: the records answer in the internal units,
// every input pair comes back to its state, and failures arrive as the library's texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"
#include "scriptbind/pairs_back.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

TEST(FlatPolygas, CarbonDioxideOverEveryPair) {
  Field msg(120);
  use_units("EX", msg);
  select("Polygas", {"carbon dioxide"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  const double P = 20.0, T = 60.0;
  expect_every_pair_back(P, T, {"Pv", "Pd", "Ph", "Ps", "Tv", "Td", "Ts", "vh", "vs", "vu", "dh", "ds", "du", "hs"},
                         1e-8 * P, 1e-8 * (T + 273.15), msg);
  EXPECT_EQ(prop("q", "PT", P, T, msg), 1.0);
}

TEST(FlatPolygas, FailuresAreTheLibrarysTexts) {
  Field msg(120);
  use_units("EX", msg);
  select("Polygas", {"nitrogen"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  EXPECT_EQ(prop("h", "Tu", 25.0, 300.0, msg), NA);
  EXPECT_EQ(msg.text(), "Polygas error: calculation as function of Tu not available.");
  // Inside the two-phase region h follows the lever rule between the saturated phases.
  const double h_liq = prop("h", "Tq", -190.0, 0.0, msg), h_vap = prop("h", "Tq", -190.0, 1.0, msg);
  EXPECT_NEAR(prop("h", "Tq", -190.0, 0.5, msg), (h_liq + h_vap) / 2, 1e-9 * std::fabs(h_vap));
  EXPECT_EQ(msg.text(), "No errors");
  EXPECT_GT(h_vap - h_liq, 100.0);  // kJ/kg: nitrogen's heat of vaporisation is near 200
  EXPECT_GT(prop("P", "Tq", -190.0, 0.5, msg), 0.0);
  EXPECT_EQ(msg.text(), "No errors");
  EXPECT_EQ(prop("h", "Pv", 1.0, 1e-9, msg), NA);
  EXPECT_EQ(msg.text(), "Polygas error: no solution found for the state (pv).");
  EXPECT_TRUE(msg.guard_intact());
}

// States beyond the gas's range that an inner solve of (P, s) or (P, h) cannot reach
// answered that solve's own text ("ERROR: in v__s_P"); they are states without a solution
// like any other pair's.
TEST(FlatPolygas, InnerSolveFailuresAreStatesWithoutASolution) {
  struct Row {
    const char* gas;
    const char* pair;
    double in1, in2;
  };
  const Row rows[] = {
      {"nitrogen", "Ps", 1.0, 8.0},   {"nitrogen", "Ps", 1.0, 12.0},  {"methane", "Ph", 1.0, -2000.0},
      {"methane", "Ph", 1.0, -1000.0}, {"methane", "Ph", 1.0, 1e5},
  };
  Field msg(120);
  use_units("EX", msg);
  for (const Row& r : rows) {
    select("Polygas", {r.gas}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const std::string what = std::string(r.gas) + " " + r.pair + " " + std::to_string(r.in2);
    EXPECT_EQ(prop("T", r.pair, r.in1, r.in2, msg), NA) << what;
    std::string lower = r.pair;
    lower[0] = 'p';
    EXPECT_EQ(msg.text(), "Polygas error: no solution found for the state (" + lower + ").") << what;
  }
}

// The states of a report: nitrogen's saturation states were refused at some temperatures,
// wet states fed back came out far below the triple point, and water's viscosity at
// 200 bar and 25 C was negative (the same at 100 C; 25 C now lies below water's range).
TEST(FlatPolygas, SaturationStatesAndTheirFeedBack) {
  Field msg(120);
  use_units("EX", msg);
  select("Polygas", {"nitrogen"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  const double h = prop("h", "Tq", -175.0, 0.5, msg);
  EXPECT_EQ(msg.text(), "No errors");
  const double v = prop("v", "Tq", -175.0, 0.5, msg), s = prop("s", "Tq", -175.0, 0.5, msg);
  for (double P : {2.0, 25.0, 30.0}) {
    EXPECT_NE(prop("h", "Pq", P, 0.0, msg), NA) << P;
    EXPECT_EQ(msg.text(), "No errors") << P;
  }
  EXPECT_EQ(prop("T", "vs", v, s, msg), NA);
  EXPECT_EQ(msg.text(), "Polygas error: calculation as function of vs not available in the two-phase region.");
  EXPECT_EQ(prop("T", "hs", h, s, msg), NA);
  EXPECT_EQ(msg.text(), "Polygas error: calculation as function of hs not available in the two-phase region.");

  use_units("SI", msg);
  ASSERT_EQ(msg.text(), "No errors");
  EXPECT_NEAR(prop("v", "Tq", 100.0, 0.0, msg), 0.0013249775444826818, 1e-8 * 0.0013249775444826818);
  EXPECT_EQ(msg.text(), "No errors");
  use_units("EX", msg);

  select("Polygas", {"water"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  const double P = 200.0, T = 100.0;
  const int len_spec = 2;
  EXPECT_EQ(viscosity("PT", &P, &T, msg.data(), &len_spec, msg.len()), NA);
  EXPECT_EQ(msg.text(), "Polygas error: state outside the range of the transport model.");
  EXPECT_TRUE(msg.guard_intact());
}

// The reported states beyond nitrogen's range (EX units), all answered with "No errors":
// h at 1 bar and 1e6 C (-1.04e14 kJ/kg), cv at 1 bar and 2000 C (-0.2399 kJ/(kg K), from the
// property set) and d at 1 bar and -272 C (1161.5 kg/m3, below the saturation curve's end).
TEST(FlatPolygas, StatesBeyondTheRangeAreRefused) {
  Field msg(120);
  use_units("EX", msg);
  select("Polygas", {"nitrogen"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  auto outside = [](const char* t) {
    return "Error in Enthalpix: temperature " + std::string(t) +
           " C outside the range of Polygas (-219.723 to 1657.69 C)";
  };
  struct Case {
    const char* out;
    double P, T;
    const char* t_text;
  } cases[] = {{"h", 1.0, 1e6, "1e+06"}, {"cv", 1.0, 2000.0, "2000"}, {"d", 1.0, -272.0, "-272"}};
  for (const Case& c : cases) {
    EXPECT_EQ(prop(c.out, "PT", c.P, c.T, msg), NA) << c.out;
    EXPECT_EQ(msg.text(), outside(c.t_text)) << c.out;
  }
  const double P = 1.0, T = 1e6;
  const int len_spec = 2;
  EXPECT_EQ(enthalpy("PT", &P, &T, msg.data(), &len_spec, msg.len()), NA);
  EXPECT_EQ(msg.text(), outside("1e+06"));
  // A pair in lower case is no pair: refused before the model reads it (it once passed
  // its values unconverted, so nitrogen was answered at 20 K).
  for (const char* pair : {"pt", "Pt", "pT", "tv"}) {
    EXPECT_EQ(prop("h", pair, 10.0, 20.0, msg), NA) << pair;
    EXPECT_EQ(msg.text(), "Error in Enthalpix: input pair \"" + std::string(pair) + "\" unknown") << pair;
  }
}

}  // namespace
