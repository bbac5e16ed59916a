// Isolines in the caller's units: the iso value, the run bounds and the computed
// property are converted as the property they name, however the caller spells it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

struct Line {
  std::vector<double> run, calc;
};

Line line(const std::string& iso, double iso_value, const std::string& run, const std::string& calc, double lo,
          double hi, int n, Field& msg) {
  Line r{std::vector<double>(n, -1.0), std::vector<double>(n, -1.0)};
  In i(iso), u(run), c(calc);
  isoline(i.data(), &iso_value, u.data(), c.data(), &lo, &hi, &n, r.run.data(), r.calc.data(), msg.data(), i.len(),
          u.len(), c.len(), msg.len());
  return r;
}

// Every spelling the isoline takes (a letter in either case, the long names of the
// single functions) converts as its property. In Anglo-Saxon units a lower-case
// iso or run letter was taken in internal units (bar, degrees Celsius: the 14.5 psia
// isobar as 14.5 bar, 80 F as 80 C) and a computed property named otherwise than by
// its symbol ("H", "enthalpy", "heatcapp", "viscosity", "t") came back in internal
// units, all with "No errors".
TEST(IsolineUnits, EverySpellingConvertsAsItsProperty) {
  struct Case {
    const char *iso, *run, *calc;  // the spelling
    const char* symbol;            // the symbol it names
  } cases[] = {
      {"P", "T", "h", "h"},           {"p", "T", "h", "h"},          {"P", "t", "h", "h"},
      {"P", "T", "H", "h"},           {"P", "T", "enthalpy", "h"},   {"P", "T", "Enthalpy", "h"},
      {"P", "T", "heatcapp", "cp"},   {"P", "T", "viscosity", "eta"}, {"P", "T", "t", "T"},
      {"P", "T", "temperature", "T"}, {"P", "T", "density", "d"},     {"T", "P", "specvolume", "v"},
      {"t", "P", "s", "s"},
  };
  Field msg(120);
  select_if97(msg);
  ASSERT_EQ(msg.text(), "No errors");
  use_units("Anglo-Saxon", msg);
  ASSERT_EQ(msg.text(), "No errors");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.iso) + " " + c.run + " " + c.calc);
    const bool isobar = c.iso[0] == 'P' || c.iso[0] == 'p';
    // The 14.5 psia isobar from 80 to 200 F (liquid), or the 80 F isotherm from 20 to 100 psia.
    const double iso_value = isobar ? 14.5 : 80.0, lo = isobar ? 80.0 : 20.0, hi = isobar ? 200.0 : 100.0;
    const Line got = line(c.iso, iso_value, c.run, c.calc, lo, hi, 5, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const Line ref = line(isobar ? "P" : "T", iso_value, isobar ? "T" : "P", c.symbol, lo, hi, 5, msg);
    ASSERT_EQ(msg.text(), "No errors");
    for (int k = 0; k < 3; ++k) {  // three grid points, two places for saturation points
      EXPECT_NEAR(got.run[k], ref.run[k], 1e-12 * std::abs(ref.run[k])) << k;
      EXPECT_NEAR(got.calc[k], ref.calc[k], 1e-12 * std::abs(ref.calc[k])) << k;
    }
  }
  use_units("EX", msg);
}

// A line the model knows in neither order of its pair answers the message of the
// caller's own order and -8888.8 in both arrays: the arrays kept the caller's numbers,
// and an output the model does not have came back as "... as function of TP not
// available" for the line of P along T (the swapped order's message).
TEST(IsolineMessages, ALineInNeitherOrderSaysWhatTheCallerGave) {
  Field msg(120);
  select("Kova", {"water"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  use_units("EX", msg);
  struct Case {
    const char *iso, *run, *calc, *msg;
  } cases[] = {
      {"Z", "T", "h", "Error in Enthalpix: iso property \"Z\" unknown (one of P, T, v, d, h, s, u, q or its long name)"},
      {"P", "Z", "h", "Error in Enthalpix: run property \"Z\" unknown (one of P, T, v, d, h, s, u, q or its long name)"},
      {"P", "T", "zz", "Error in Kova: calculation of zz as function of PT not available for Water."},
  };
  for (const Case& c : cases) {
    const Line r = line(c.iso, 1.0, c.run, c.calc, 0.0, 100.0, 4, msg);
    EXPECT_EQ(msg.text(), c.msg) << c.iso << " " << c.run << " " << c.calc;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(r.run[i], NA) << c.iso << " " << c.run << " " << c.calc << " " << i;
      EXPECT_EQ(r.calc[i], NA) << c.iso << " " << c.run << " " << c.calc << " " << i;
    }
  }
}

// The iso and the run property are one property each, by its symbol or its long name
// in any case; anything else is refused with a message that names what was given,
// -8888.8 in every entry. Only the first two characters of iso and run were read: "PT"
// with an empty run, an empty iso with run "PT", and run "Tq" drew the isotherm P along
// T with "No errors"; "Pressure" with run "T" was refused as the pair "Pr".
TEST(IsolineMessages, IsoAndRunAreOnePropertyEach) {
  Field msg(160);
  select_if97(msg);
  ASSERT_EQ(msg.text(), "No errors");
  use_units("EX", msg);
  const std::string tail = "\" unknown (one of P, T, v, d, h, s, u, q or its long name)";
  struct Case {
    const char *iso, *run, *msg;
  } cases[] = {
      {"PT", "", "iso property \"PT"},
      {"", "PT", "iso property \""},
      {"P", "Tq", "run property \"Tq"},
      {"P", "", "run property \""},
      {"Pressure", "TT", "run property \"TT"},
      {"Pressures", "T", "iso property \"Pressures"},
      {"pr", "T", "iso property \"pr"},
      {"cp", "T", "iso property \"cp"},
      {"P", "heatcapp", "run property \"heatcapp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("iso \"") + c.iso + "\" run \"" + c.run + "\"");
    const Line r = line(c.iso, 10.0, c.run, "h", 100.0, 300.0, 6, msg);
    EXPECT_EQ(msg.text(), "Error in Enthalpix: " + std::string(c.msg) + tail);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(r.run[i], NA) << i;
      EXPECT_EQ(r.calc[i], NA) << i;
    }
  }
  // The same property twice, however spelt.
  for (const auto& [iso, run] : {std::pair{"P", "P"}, {"P", "pressure"}, {"Temperature", "t"}}) {
    const Line r = line(iso, 10.0, run, "h", 100.0, 300.0, 6, msg);
    EXPECT_EQ(msg.text(), std::string("Error in Enthalpix: iso property \"") + iso + "\" and run property \"" + run +
                              "\" are the same property");
    EXPECT_EQ(r.calc[0], NA);
  }
}

// A property named by its long name, in any case, draws the same line as its symbol,
// the saturation points included (run "Temperature" had none where run "T" put the
// saturated liquid and vapour at T_sat -/+ 1e-6).
TEST(IsolineMessages, LongNamesDrawTheSameLineAsSymbols) {
  Field msg(160);
  select_if97(msg);
  ASSERT_EQ(msg.text(), "No errors");
  use_units("EX", msg);
  struct Case {
    const char *iso, *run;
  } isobars[] = {{"Pressure", "T"}, {"P", "Temperature"}, {"pressure", "temperature"}, {"PRESSURE", "t"},
                 {"p", "T"}},
    isotherms[] = {{"Temperature", "P"}, {"T", "Pressure"}, {"t", "pressure"}};
  const Line isobar = line("P", 10.0, "T", "h", 100.0, 300.0, 12, msg);
  ASSERT_EQ(msg.text(), "No errors");
  const Line isotherm = line("T", 150.0, "P", "d", 1.0, 20.0, 12, msg);
  ASSERT_EQ(msg.text(), "No errors");
  // Both reference lines hold the two saturation points: no entry is left unfilled.
  for (int i = 0; i < 12; ++i) {
    ASSERT_NE(isobar.run[i], NA) << i;
    ASSERT_NE(isotherm.run[i], NA) << i;
  }
  for (const auto& [cases, ref, value, calc, lo, hi] :
       {std::tuple{std::vector<Case>(std::begin(isobars), std::end(isobars)), &isobar, 10.0, "h", 100.0, 300.0},
        std::tuple{std::vector<Case>(std::begin(isotherms), std::end(isotherms)), &isotherm, 150.0, "d", 1.0, 20.0}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string("iso ") + c.iso + " run " + c.run);
      const Line got = line(c.iso, value, c.run, calc, lo, hi, 12, msg);
      EXPECT_EQ(msg.text(), "No errors");
      for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(got.run[i], ref->run[i]) << i;
        EXPECT_EQ(got.calc[i], ref->calc[i]) << i;
      }
    }
  }
}

}  // namespace
