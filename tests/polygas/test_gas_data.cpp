// Reading a gas's thermodynamic data from a file and from database lines.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "polygas/thermo/gas_models.hpp"
#include "polygas_fixtures.hpp"

using namespace polygas_test;
namespace ish = ideal_specific_heat;
namespace th = thermodynamics;
using gas_properties::gas;

namespace {

// The thermodynamic record up to, but not including, the gas model number. The critical branch has
// 12 items and the reference-state branch 11, and the flag at index 5 tells the reader which of
// the two follows.
std::vector<std::string> record_part(bool critical) {
  if (critical)
    return {"heading", "nitrogen", "N2 for tests", "skipped", "28.014", "T",
            "126.2", "33.5", "0.29", "77.35", "0", "0"};
  return {"heading", "air", "reference state", "skipped", "28.96", "F", "300", "1", "0.86", "0", "0"};
}

}  // namespace

TEST(GasRecord, CriticalDataAsRecordAndAsFile) {
  for (bool as_file : {false, true}) {
    SCOPED_TRACE(as_file ? "file" : "record");
    // The message is global and would carry over from earlier work, so it is reset before a reader
    // is called directly.
    ish::state.errmsg = "No errors";
    const auto lines = record_part(true);
    int iline = 0;
    if (as_file) {
      std::istringstream in(file_of(lines));
      gas_data::DataReader r(in);
      ASSERT_TRUE(gas_properties::read_param_gas_properties(r));
    } else {
      ASSERT_TRUE(gas_properties::read_param_gas_propertiesdb(lines, iline));
      // iline is advanced past what was read, so from 0 it ends as the index of the next unread
      // item, here 12.
      EXPECT_EQ(iline, 12);
    }
    EXPECT_EQ(gas.name, name32("nitrogen"));
    EXPECT_EQ(gas.description, name32("N2 for tests"));
    EXPECT_DOUBLE_EQ(gas.rgas, 8314.0 / 28.014);
    EXPECT_TRUE(gas.is_vapor);
    EXPECT_DOUBLE_EQ(gas.pc, 33.5 * 101325.0);
    EXPECT_DOUBLE_EQ(gas.p_ref, gas.pc);
    // Temperature is reduced by zc * tc = 0.29 * 126.2 = 36.598 K rather than by tc itself, which
    // puts the critical point at the reduced temperature 1/zc.
    EXPECT_NEAR(gas.t_ref, 36.598, 1e-12);
    EXPECT_DOUBLE_EQ(gas.z_ref, 0.29);
    // The Edmister relation gives this acentric factor: 3/7 * log10(33.5) / (126.2 / 77.35 - 1) -
    // 1 = 1.034908 - 1, with the critical pressure in atm and the normal boiling point in kelvin.
    EXPECT_NEAR(gas.omega, 0.034908, 5e-7);
    EXPECT_EQ(ish::state.errmsg, "No errors");
  }
}

TEST(GasRecord, ReferenceStateBranch) {
  ish::state.errmsg = "No errors";
  const auto lines = record_part(false);
  int iline = 0;
  ASSERT_TRUE(gas_properties::read_param_gas_propertiesdb(lines, iline));
  EXPECT_EQ(iline, 11);
  EXPECT_FALSE(gas.is_vapor);
  EXPECT_DOUBLE_EQ(gas.p_ref, 101325.0);
  // In this branch z_ref is not read but derived as p v / (R T) of the reference state: 87139.5 /
  // 86125.7, about 1.0118.
  EXPECT_DOUBLE_EQ(gas.z_ref, 101325.0 * 0.86 / (8314.0 / 28.96 * 300.0));
}

TEST(GasRecord, NameKeepsItsFirst32Characters) {
  GasSpec g;
  g.name = "a gas whose name runs well beyond thirty-two characters";
  ASSERT_EQ(load(g), "No errors");
  EXPECT_EQ(gas.name, g.name.substr(0, 32));
  g.name = "short";
  ASSERT_EQ(load(g), "No errors");
  // The stored name has a fixed width: "short" has 5 characters, so 27 blanks fill it up to 32.
  // Comparisons with a plain short string would fail, hence name32 in the other tests.
  EXPECT_EQ(gas.name, "short" + std::string(27, ' '));
}

TEST(GasRecord, LogicalForms) {
  for (const char* t : {"T", ".TRUE.", ".T.", "true"}) {
    GasSpec g;
    auto l = lines_of(g);
    l[5] = t;
    ASSERT_EQ(load(l), "No errors") << t;
    EXPECT_TRUE(gas.is_vapor) << t;
  }
  GasSpec g;
  g.critical = false;
  // Model 1 works without critical data; models 2 to 7 would end this load with a "not a vapor"
  // message instead.
  g.gas_type = 1;
  auto l = lines_of(g);
  l[5] = ".FALSE.";
  ASSERT_EQ(load(l), "No errors");
  EXPECT_FALSE(gas.is_vapor);
}

// Where the thermodynamic part ends in a record, by branch, model and heat-capacity form.
TEST(GasData, RecordEndsAfterItsItems) {
  struct Case {
    const char* what;
    bool critical;
    int gas_type;
    std::vector<std::string> heat;
    // The count is 12 or 11 items for the gas, one for the model number, one more for z_const in
    // model 8, then the heat-capacity items. The ideal Z gas with critical data gives 12 + 1 + 1 +
    // 3 = 17. Form 4 with K = 2 has three items and then 3 + 4 groups, so 12 + 1 + 10 = 23.
    int last_line;
  };
  const std::vector<Case> cases = {
      {"critical data, PR, form 1", true, 5, {"T", "1", "2.5"}, 16},
      {"reference state, ideal gas, form 1", false, 1, {"T", "1", "2.5"}, 15},
      {"critical data, ideal Z gas, form 1", true, 8, {"T", "1", "2.5"}, 17},
      {"reference state, ideal Z gas, form 3 without terms", false, 8, {"T", "3", "0", "2.5", "", ""}, 19},
      {"form 4 with K = 2: 3 + 2K groups", true, 5,
       {"T", "4", "2", "0.5 2", "2.5 2.6", "1 2", "0.001", "1", "0.002 0.003", "1 2"}, 23},
      {"form 5", true, 2, {"F", "5", "20.8", "2", "3000 4000"}, 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GasSpec g;
    g.critical = c.critical;
    g.gas_type = c.gas_type;
    g.heat = c.heat;
    auto lines = lines_of(g);
    // An extra item after the end shows that the reader stops by its own count and not because the
    // record runs out.
    lines.push_back("transport part follows");
    ish::state.errmsg = "No errors";
    int iline = 0;
    EXPECT_TRUE(th::read_param_thermodynamicsdb(lines, iline));
    EXPECT_EQ(iline, c.last_line);
    EXPECT_EQ(ish::state.errmsg, "No errors");
  }
}

TEST(GasData, IdealZGasReadsItsCompressibility) {
  GasSpec g;
  g.gas_type = 8;
  g.z_const = 0.87;
  ASSERT_EQ(load(g), "No errors");
  EXPECT_DOUBLE_EQ(ideal_z_gas::state.z_const, 0.87);
  EXPECT_DOUBLE_EQ(gas.z_ref, 0.87);
}

// In a file a group may continue on the following lines; in a record it must stand on its line.
TEST(GasData, GroupsContinueInFilesOnly) {
  GasSpec g;
  // Three coefficients and three exponents are asked for, and both groups are split over two
  // lines. Commas and blanks both separate values.
  g.heat = {"T", "3", "3", "2.746692326", "-1.632186673E-03", "3.223478470E-06, -1.404859274E-09", "1 2", "3"};
  ish::state.errmsg = "No errors";
  std::istringstream in(file_of(lines_of(g)));
  gas_data::DataReader r(in);
  ASSERT_TRUE(th::read_param_thermodynamics(r));
  EXPECT_EQ(ish::state.a_i, (std::vector<double>{-1.632186673E-03, 3.223478470E-06, -1.404859274E-09}));
  EXPECT_EQ(ish::state.n_i, (std::vector<double>{1, 2, 3}));
  const std::string msg = load(g);
  // rfind at position 0 tests for a prefix only. The record has one coefficient on the line where
  // three are needed, and the two on the next line are not drawn on.
  EXPECT_EQ(msg.rfind("Polygas error: missing value of the coefficients a_i", 0), 0u) << msg;
}

TEST(GasData, FileAndRecordGiveTheSameGas) {
  GasSpec g;
  ASSERT_EQ(load(g), "No errors");
  // Loading overwrites the one global gas, so the values must be taken before the second load.
  // They are compared exactly, since both readers convert the same decimal texts.
  const double p = th::p__t_v(3.0, 1.5), h = th::h__t_v(3.0, 1.5), s = th::s__t_v(3.0, 1.5);
  ASSERT_EQ(load_file(file_of(lines_of(g))), "No errors");
  EXPECT_EQ(th::p__t_v(3.0, 1.5), p);
  EXPECT_EQ(th::h__t_v(3.0, 1.5), h);
  EXPECT_EQ(th::s__t_v(3.0, 1.5), s);
}

// The writer's layout reads back to the same gas (its heat capacity written dimensional).
// (The ideal Z gas's line puts a text before z_const, so only the models without
// parameters read their written data back.)
TEST(GasData, WrittenDataReadBack) {
  for (int type : {1, 5}) {
    GasSpec g;
    g.gas_type = type;
    ASSERT_EQ(load(g), "No errors");
    const double T = 2.5, v = 1.7;
    const double p = th::p__t_v(T, v), h = th::h__t_v(T, v), s = th::s__t_v(T, v);
    std::ostringstream out;
    th::write_param_thermodynamics(out);
    ASSERT_EQ(load_file("heading" + out.str()), "No errors") << out.str();
    EXPECT_NEAR(th::p__t_v(T, v), p, 1e-12 * std::fabs(p));
    // Enthalpy and entropy depend on the heat capacity, which is converted to dimensional form,
    // printed and converted back, so they get a wider tolerance than the pressure. The absolute
    // term for s keeps the tolerance above zero where s is near zero.
    EXPECT_NEAR(th::h__t_v(T, v), h, 1e-9 * std::fabs(h));
    EXPECT_NEAR(th::s__t_v(T, v), s, 1e-9 * std::fabs(s) + 1e-12);
  }
}

TEST(GasData, NotAVaporTexts) {
  struct Case {
    int gas_type;
    const char* text;
  };
  const std::vector<Case> cases = {
      {2, "van der Waals model is not applicable. In init_vdWG, module van_der_waals_gas."},
      {3, "Martin-Hou model is not applicable. In init_MHG, module martin_hou_gas."},
      {4, "Soave-Redlich-Kwong model is not applicable. In init_SRKG, module soave_redlich_kwong_gas."},
      {5, "Peng-Robinson model is not applicable. In init_PRG, module peng_robinson_gas."},
      {6, "Redlich-Kwong model is not applicable. In init_RKG, module redlich_kwong_gas."},
      {7, "Clausius-II model is not applicable. In init_CIIG, module clausius_II_gas."},
  };
  for (const auto& c : cases) {
    GasSpec g;
    g.name = "dry air";
    g.critical = false;
    g.gas_type = c.gas_type;
    EXPECT_EQ(load(g), "The gas " + name32("dry air") + " is not a vapor: " + c.text);
  }
  for (int type : {1, 8}) {
    GasSpec g;
    g.critical = false;
    g.gas_type = type;
    // The ideal gas and the ideal Z gas use no critical data, so a reference state is enough for
    // them.
    EXPECT_EQ(load(g), "No errors") << type;
  }
  GasSpec g;
  g.name = "dry air";
  g.critical = false;
  g.gas_type = 1;
  // Form 2 scales with T / tc, so it needs critical data even when the gas model itself does not.
  g.heat = {"T", "2", "2.5 0.3"};
  EXPECT_EQ(load(g), "The gas " + name32("dry air") +
                         " is not a vapor: Dense gas power law is not applicable. In init_ideal_specific_heat.");
}

// Malformed data end the load with a message; nothing is sized from a count out of range.
TEST(GasData, MalformedDataAreLoadFailures) {
  struct Case {
    const char* what;
    int line;  // 0-based line of the PR nitrogen fixture to replace; -1 cuts the record
    const char* text;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"model number 9", 12, "9", "Polygas error: gas model number 9 outside 1 to 8 in the gas data."},
      {"model number 0", 12, "0", "Polygas error: gas model number 0 outside 1 to 8 in the gas data."},
      {"form 6", 14, "6", "Polygas error: heat-capacity form 6 outside 1 to 5 in the gas data."},
      {"form 0", 14, "0", "Polygas error: heat-capacity form 0 outside 1 to 5 in the gas data."},
      {"count -1", 15, "-1",
       "Polygas error: the number of heat-capacity terms -1 outside 0 to 64 in line 16 of the gas data."},
      {"count 65", 15, "65",
       "Polygas error: the number of heat-capacity terms 65 outside 0 to 64 in line 16 of the gas data."},
      {"missing critical temperature", 6, "",
       "Polygas error: missing value of the critical temperature in line 7 of the gas data."},
      {"text for the molar mass", 4, "abc",
       "Polygas error: invalid value of the molar mass in line 5 of the gas data."},
      {"flag not logical", 5, "maybe",
       "Polygas error: invalid value of the critical-data flag in line 6 of the gas data."},
      {"real for an integer count", 15, "3.5",
       "Polygas error: invalid value of the number of heat-capacity terms in line 16 of the gas data."},
      {"too few exponents", 18, "1 2",
       "Polygas error: missing value of the exponents n_i in line 19 of the gas data."},
      {"record cut before the exponents", -1, "", "Polygas error: the gas data end before the exponents n_i."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto lines = lines_of(GasSpec{});
    if (c.line < 0) {
      // Keeping 18 items leaves indices 0 to 17 and drops the exponents at index 18.
      lines.resize(18);
    } else {
      lines[c.line] = c.text;
    }
    EXPECT_EQ(load(lines), c.message);
    // As a file, where a short line reads on into the next ones, the data still fail.
    const std::string m = load_file(file_of(lines));
    // Only the prefix is checked, because reading on can move the failure to a different item with
    // a different message.
    EXPECT_EQ(m.rfind("Polygas error: ", 0), 0u) << m;
  }
}

TEST(GasData, FormFourCountsAreChecked) {
  GasSpec g;
  // The count is refused before the breakpoints are read: the heat data stop right after 65, yet
  // the message is about the range and not about missing data.
  g.heat = {"T", "4", "65"};
  EXPECT_EQ(load(g),
            "Polygas error: the number of temperature intervals 65 outside 0 to 64 in line 16 of the gas data.");
  // Two intervals are within range here; it is the second interval's own number of terms, 65, that
  // is refused.
  g.heat = {"T", "4", "2", "0.5 2", "2.5 2.6", "1 65"};
  EXPECT_EQ(load(g), "Polygas error: number of terms 65 outside 0 to 64 in the gas data.");
  g.heat = {"T", "5", "2.5", "-2"};
  EXPECT_EQ(load(g), "Polygas error: the number of characteristic temperatures -2 outside 0 to 64 in line 17 of "
                     "the gas data.");
}
