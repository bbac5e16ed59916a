// Unit sets: the conversion pairs of every symbol, override lists, the mole basis.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/interface/state.hpp"
#include "core/interface/units.hpp"
#include "fields.hpp"

namespace {

using namespace enthalpix_units;
using support::trimmed;

std::string setunits_mm(const std::string& set, const std::string& basis, const std::string& props,
                        const std::string& unitlist, double mmol = 1.0) {
  char msg[120];
  setunits_mmol(set.data(), basis.data(), props.data(), unitlist.data(), &mmol, msg, set.size(), basis.size(),
                props.size(), unitlist.size(), sizeof msg);
  return trimmed(msg, sizeof msg);
}

Conv pair(std::string_view symbol) {
  double c[2];
  getunitconvfact(symbol.data(), c, symbol.size());
  return {c[0], c[1]};
}

void expect_identity() {
  for (auto s : symbolset) {
    EXPECT_EQ(pair(s).factor, 1.0) << s;
    EXPECT_EQ(pair(s).offset, 0.0) << s;
  }
}

// Every case starts from the unit set as at load (the internal set, identity
// pairs), whatever set an earlier case left in force.
class UnitSets : public ::testing::Test {
 protected:
  void SetUp() override { enthalpix_units::units = {}; }
};

// Factors (internal = value x factor + offset) of the published unit tables.
struct Row {
  const char* symbol;
  double si;
  double anglo;
};
constexpr Row kFactors[] = {
    {"P", 1e-05, 0.06894757},          {"T", 1, 0.5555555556},           {"v", 1, 0.06242796058},
    {"d", 1, 16.01846337},             {"h", 0.001, 2.326000325},        {"s", 0.001, 4.186800585},
    {"u", 0.001, 2.326000325},         {"cp", 0.001, 4.186800585},       {"cv", 0.001, 4.186800585},
    {"c", 1, 0.3048},                  {"alpha", 1, 0.09290304},         {"beta", 1, 16.01846337},
    {"chi", 1, 0.3358824624},          {"fi", 1, 1.8},                   {"ksi", 1, 5.359017519},
    {"psi", 1, 10.76391042},           {"zeta", 1, 8.899146319},         {"theta", 1, 1.8},
    {"kappa", 100000, 14.50377439},    {"eta", 1, 1.488163944},          {"deta_dT", 1, 2.678695098},
    {"deta_drho", 1, 0.09290304},      {"lambda", 1, 1.730734252},       {"dlambda_dT", 1, 3.115321654},
    {"dlambda_drho", 1, 0.1080462096}, {"sigma", 1, 14.5939042},         {"Mmol", 1, 0.45359237},
};

TEST_F(UnitSets, TheTwentySevenPairsOfSIAndAngloSaxon) {
  ASSERT_EQ(std::size(kFactors), static_cast<std::size_t>(nsymbols));
  for (bool anglo : {false, true}) {
    ASSERT_EQ(setunits_mm(anglo ? "Anglo-Saxon" : "SI", "PerMass", "", ""), "No errors");
    for (const Row& r : kFactors) {
      const double want = anglo ? r.anglo : r.si;
      const Conv c = pair(r.symbol);
      EXPECT_NEAR(c.factor, want, 1e-9 * want) << r.symbol << (anglo ? " Anglo-Saxon" : " SI");
      const double offset = std::string_view(r.symbol) == "T" ? (anglo ? -17.77777778 : -273.15) : 0.0;
      EXPECT_NEAR(c.offset, offset, 1e-8) << r.symbol;
    }
  }
}

TEST_F(UnitSets, InternalSetUnderEveryName) {
  for (const char* name : {"", "SI'", "EX", "Enthalpix"}) {
    ASSERT_EQ(setunits_mm("SI", "PerMass", "", ""), "No errors");
    EXPECT_EQ(setunits_mm(name, "", "", ""), "No errors") << name;
    expect_identity();
  }
}

TEST_F(UnitSets, RefusedSetsAndBases) {
  // Names are case-sensitive; the set name is quoted at the length passed.
  EXPECT_EQ(setunits_mm("si  ", "PerMass", "", ""), "Error in Enthalpix: Unit set \"si  \" unknown");
  EXPECT_EQ(setunits_mm("SI", "permass", "", ""),
            "Error in Enthalpix: units not specified as \"PerMass\" or \"PerMole\".");
  expect_identity();
}

// A refused set leaves the previous one in force: the texts getunits reports and
// the pairs every request converts with, whichever step refused it.
TEST_F(UnitSets, FailureKeepsThePreviousSetInForce) {
  const double M = 0.018;
  const std::string refusals[][4] = {
      {"Imperial", "PerMass", "", ""},         // unknown set
      {"SI", "PerKg", "", ""},                 // unknown basis
      {"SI", "PerMass", "P,T", "bar"},         // counts differ
      {"SI", "PerMass", "h", "BTU/lb"},        // unknown unit, at the converter
      {"SI", "PerMass", "xyz", "K"},           // unknown symbol
  };
  for (const auto& r : refusals) {
    ASSERT_EQ(setunits_mm("SI", "PerMole", "P", "psia", M), "No errors");
    EXPECT_NE(setunits_mm(r[0], r[1], r[2], r[3], M), "No errors") << r[0] << " " << r[1] << " " << r[2];
    char set[16], basis[16], props[16], ulist[16];
    getunits(set, basis, props, ulist, 16, 16, 16, 16);
    EXPECT_EQ(std::string(set, 16), "SI              ");
    EXPECT_EQ(std::string(basis, 16), "PerMole         ");
    EXPECT_EQ(std::string(props, 16), "P               ");
    EXPECT_EQ(std::string(ulist, 16), "psia            ");
    EXPECT_NEAR(pair("P").factor, 0.06894757, 1e-12) << r[0] << " " << r[1];
    EXPECT_NEAR(pair("T").offset, -273.15, 1e-12) << r[0] << " " << r[1];
    EXPECT_NEAR(pair("h").factor, 0.001 / M, 1e-12) << r[0] << " " << r[1];
  }
}

struct OverrideCase {
  const char* set;
  const char* props;
  const char* units;
  const char* symbol;
  double factor;
  double offset;
  const char* msg;
};

TEST_F(UnitSets, Overrides) {
  const OverrideCase cases[] = {
      {"", "P, T", "psia,F", "P", 0.06894757, 0, "No errors"},
      {"", "P, T", "psia,F", "T", 5.0 / 9.0, -17.77777777777778, "No errors"},
      {"", "v", "m^3/kg", "v", 1, 0, "No errors"},
      {"", "v", "cm^3/g", "v", 0.001, 0, "No errors"},
      {"", "v", "m^+3/kg", "v", 1, 0, "No errors"},
      {"", "v", "m^003/kg", "v", 1, 0, "No errors"},
      {"", "s", "J/kg.K^-1", "s", 0.001, 0, "No errors"},
      {"", "h", "kJ/kmol", "h", 0.001, 0, "No errors"},  // the molar mass is 1 here
      {"SI", "T", "C", "T", 1, 0, "No errors"},
      // A bare "^" is the first power; a further "^" overwrites the exponent text
      // from its first character on ("13" then "3" reads 33).
      {"", "sigma", "mN^/m^", "sigma", 0.001, 0, "No errors"},
      {"", "v", "m^3^/kg", "v", 1, 0, "No errors"},
      {"", "v", "cm^5^3/g", "v", 0.001, 0, "No errors"},
      {"", "v", "cm^13^3/g", "v", 1, 0, "Error in Enthalpix: unable to convert unit"},
      {"", "P,T", "bar", "P", 1, 0, "Error in Enthalpix: number of properties does not equal number units."},
      {"", "P", "1/s", "P", 1, 0, "Error in Enthalpix: unable to convert string into an array"},
      {"", "deta_dT", "Pa.s/K", "P", 1, 0, "Error in Enthalpix: unable to convert string into an array"},
      {"", "v", "m3/kg", "v", 1, 0, "Error in Enthalpix: unable to convert unit"},
      {"", "v", "kg", "v", 1, 0, "Error in Enthalpix: unable to convert unit"},
      {"", "h", "BTU/lb", "h", 1, 0, "Error in Enthalpix: unknown source unit"},
      {"", "P", "bbar", "P", 1, 0, "Error in Enthalpix: unknown source unit"},
      {"", "v", "m^3x/kg", "v", 1, 0, "Error in Enthalpix: unable to convert unit: m^3x/kg"},
      {"", "v", "m^99999999999/kg", "v", 1, 0,
       "Error in Enthalpix: unable to convert unit: m^99999999999/kg"},
      {"", "x", "K", "T", 1, 0, "Error in Enthalpix: property symbol \"x                             \" unknown."},
      // More factors than the symbol's unit has: refused before the converter.
      {"", "P", "N/m/m", "P", 1, 0, "Error in Enthalpix: more unit factors than the property's unit has: N/m/m"},
      {"", "chi", "N.m^4/kg/kg/K", "chi", 1, 0,
       "Error in Enthalpix: more unit factors than the property's unit has: N.m^4/kg/kg/K"},
      // A factor without a unit name is no unit: it matched the blank slot of its
      // group, the group's base unit (an empty T entry read kelvin, "kJ/" kJ per gram).
      {"", "P,T", "bar,", "T", 1, 0, "Error in Enthalpix: a unit factor without a unit name in \"\""},
      {"", "h", "kJ/", "h", 1, 0, "Error in Enthalpix: a unit factor without a unit name in \"kJ/\""},
      {"", "h", "kJ/^2", "h", 1, 0, "Error in Enthalpix: a unit factor without a unit name in \"kJ/^2\""},
      {"", "s", "kJ/kg.", "s", 1, 0, "Error in Enthalpix: a unit factor without a unit name in \"kJ/kg.\""},
  };
  for (const OverrideCase& c : cases) {
    // From the internal set: a refused override leaves it, the identity, in force.
    ASSERT_EQ(setunits_mm("", "", "", ""), "No errors");
    EXPECT_EQ(setunits_mm(c.set, "PerMass", c.props, c.units), c.msg) << c.props << " = " << c.units;
    const Conv p = pair(c.symbol);
    EXPECT_NEAR(p.factor, c.factor, 1e-12 * c.factor) << c.props << " = " << c.units;
    EXPECT_NEAR(p.offset, c.offset, 1e-9) << c.props << " = " << c.units;
  }
}

TEST_F(UnitSets, OverlongListsAreRefused) {
  std::string props, ulist;
  for (int i = 0; i < 28; ++i) {
    props += i ? ",P" : "P";
    ulist += i ? ",bar" : "bar";
  }
  EXPECT_EQ(setunits_mm("", "", props, ulist), "Error in Enthalpix: list of more than 27 entries");
  EXPECT_EQ(setunits_mm("", "", "P", std::string(31, 'k')), "Error in Enthalpix: list entry of more than 30 characters");
  EXPECT_EQ(setunits_mm("", "", "P", std::string(300, 'k')), "Error in Enthalpix: list of more than 256 characters");
  expect_identity();
}

// A molar mass that is no positive number is refused and the set in force stays.
TEST_F(UnitSets, MolarMassThatIsNoPositiveNumber) {
  ASSERT_EQ(setunits_mm("SI", "PerMole", "", "", 0.018), "No errors");
  const double before = pair("h").factor;
  for (const double M : {std::nan(""), 0.0, -0.018, static_cast<double>(INFINITY), -8888.8, -0.0}) {
    EXPECT_EQ(setunits_mm("SI", "PerMole", "", "", M), "Error in Enthalpix: molar mass not a positive finite number")
        << M;
    EXPECT_EQ(pair("h").factor, before) << M;
    EXPECT_EQ(setunits_mm("", "PerMass", "h", "J/mol", M), "Error in Enthalpix: molar mass not a positive finite number")
        << M;
  }
}

TEST_F(UnitSets, MoleBasisBringsInTheMolarMass) {
  const double M = 0.018;
  // J/mol for h on the mass basis.
  ASSERT_EQ(setunits_mm("", "PerMass", "h", "J/mol", M), "No errors");
  EXPECT_NEAR(pair("h").factor, 0.001 / M, 1e-12);
  // A prefixed mole is that many moles (kJ/kmol is J/mol; it was read as 1000 kg).
  ASSERT_EQ(setunits_mm("", "PerMass", "h,v", "kJ/kmol,m^3/kmol", M), "No errors");
  EXPECT_NEAR(pair("h").factor, 0.001 / M, 1e-12);
  EXPECT_NEAR(pair("v").factor, 0.001 / M, 1e-12);
  // SI per mole: every kg became mol.
  ASSERT_EQ(setunits_mm("SI", "PerMole", "", "", M), "No errors");
  EXPECT_NEAR(pair("h").factor, 0.001 / M, 1e-12);
  EXPECT_NEAR(pair("s").factor, 0.001 / M, 1e-12);
  EXPECT_NEAR(pair("v").factor, 1 / M, 1e-9);
  EXPECT_NEAR(pair("d").factor, M, 1e-15);
  EXPECT_NEAR(pair("chi").factor, 1 / (M * M), 1e-6);
  EXPECT_NEAR(pair("ksi").factor, M * M, 1e-15);
  EXPECT_NEAR(pair("deta_drho").factor, 1 / M, 1e-9);
  EXPECT_NEAR(pair("Mmol").factor, M, 1e-15);  // mol/mol: 1 in the caller's unit
  EXPECT_EQ(pair("P").factor, 1e-5);
  // Anglo-Saxon per mole: lb became mol, but not in the viscosity, which is no
  // specific quantity and keeps its per-mass pair on every basis.
  ASSERT_EQ(setunits_mm("Anglo-Saxon", "PerMole", "", "", M), "No errors");
  EXPECT_NEAR(pair("eta").factor, 1.488163944, 1e-9);
  EXPECT_NEAR(pair("h").factor, 1055.056 / M * 1e-3, 1e-9);
  EXPECT_NEAR(pair("deta_dT").factor, 2.678695098, 1e-9);
  // Its density derivative is per molar density, as on the SI set: (lb/ft/s)/(mol/ft^3)
  // (it was ft^2/s, per mass density, beside a density in mol/ft^3).
  EXPECT_NEAR(pair("deta_drho").factor, 0.09290304 * 0.45359237 / M, 1e-12);
  EXPECT_NEAR(pair("Mmol").factor, M, 1e-15);
}

TEST_F(UnitSets, PhaseMolarMassReappliesTheRememberedTexts) {
  ASSERT_EQ(setunits_mm("SI", "PerMole", "", "", 0.018), "No errors");
  char msg[80];
  const double m2 = 0.044;
  setunits_phase(&m2, msg, sizeof msg);
  EXPECT_EQ(std::string(msg, 9), "No errors");
  EXPECT_NEAR(pair("h").factor, 0.001 / m2, 1e-12);
}

struct UnitText {
  const char* set;
  const char* basis;
  const char* symbol;
  const char* text;
};

TEST_F(UnitSets, UnitTexts) {
  const UnitText cases[] = {
      {"", "", "s", "kJ/kg/K"},          {"", "", "chi", "N.m^4/kg^2/K"},   {"", "", "fi", "K^-1"},
      {"", "", "kappa", "bar^-1"},       {"", "", "alpha", "m^2/s^2"},     {"", "", "Mmol", "kg/mol"},
      {"", "", "h", "kJ/kg"},            {"Anglo-Saxon", "", "eta", "lb/ft/s"},
      {"SI", "PerMole", "h", "J/mol"},   {"Anglo-Saxon", "", "T", "\xB0" "F"},
      {"Anglo-Saxon", "PerMole", "eta", "lb/ft/s"},     {"Anglo-Saxon", "PerMole", "h", "Btu/mol"},
      {"", "", "dlambda_drho", "W.m^2/kg/K"},   {"Anglo-Saxon", "", "deta_drho", "ft^2/s"},
      {"Anglo-Saxon", "PerMole", "deta_drho", "ft^2/s.lb/mol"}, {"SI", "PerMole", "deta_drho", "Pa.s.m^3/mol"},
  };
  for (const UnitText& c : cases) {
    ASSERT_EQ(setunits_mm(c.set, c.basis, "", ""), "No errors");
    char result[16], msg[80];
    getunit(result, sizeof result, c.symbol, msg, std::strlen(c.symbol), sizeof msg);
    EXPECT_EQ(trimmed(result, sizeof result), c.text) << c.symbol;
  }
  char result[16], msg[80];
  getunit(result, sizeof result, "xyz", msg, 3, sizeof msg);
  EXPECT_EQ(result[0], '?');
  EXPECT_EQ(std::string(msg, 50), "Error in Enthalpix: property symbol \"xyz\" unknown.");
}

// The unit text of a symbol is the unit its values are in: an override replaces the
// set's unit (getunit answered "kJ/kg" for h given in J/mol, and "bar" for P in kPa).
TEST_F(UnitSets, UnitTextsFollowOverrides) {
  struct Case {
    const char* set;
    const char* basis;
    const char* props;
    const char* units;
    const char* symbol;
    const char* text;
  } cases[] = {
      {"SI", "PerMass", "h,T,P", "J/mol,C,kPa", "h", "J/mol"},
      {"SI", "PerMass", "h,T,P", "J/mol,C,kPa", "T", "\xB0" "C"},
      {"SI", "PerMass", "h,T,P", "J/mol,C,kPa", "P", "kPa"},
      {"SI", "PerMass", "h,T,P", "J/mol,C,kPa", "s", "J/kg/K"},  // not overridden
      {"", "PerMole", "v", "cm^3/mol", "v", "cm^3/mol"},
      {"Anglo-Saxon", "", "s", "kJ/kg/K", "s", "kJ/kg/K"},
      {"", "", "P, T", "psia, F", "T", "\xB0" "F"},
      {"", "", "sigma", "mN/m", "sigma", "mN/m"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(setunits_mm(c.set, c.basis, c.props, c.units, 0.018), "No errors") << c.props;
    char result[16], msg[80];
    getunit(result, sizeof result, c.symbol, msg, std::strlen(c.symbol), sizeof msg);
    EXPECT_EQ(trimmed(result, sizeof result), c.text) << c.props << " = " << c.units << ": " << c.symbol;
    EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
  }
}

TEST_F(UnitSets, ConversionPairLookUp) {
  ASSERT_EQ(setunits_mm("Anglo-Saxon", "", "", ""), "No errors");
  EXPECT_EQ(pair("q").factor, 1.0);
  EXPECT_EQ(pair("p").factor, 1.0);  // symbols are case-sensitive
  EXPECT_NEAR(pair("dlambda_drho   ").factor, 0.1080462096, 1e-10);
  EXPECT_NEAR(conv_of_letter('P').factor, 0.06894757, 1e-12);
  EXPECT_EQ(conv_of_letter('q').factor, 1.0);
}

TEST_F(UnitSets, ListSplitting) {
  char items[max_items * item_length];
  int count = -1;
  char msg[80];
  strtoarr("P, T,", items, &count, msg, 5, item_length, sizeof msg);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::string(items, 1), "P");
  EXPECT_EQ(std::string(items + item_length, 1), "T");
  EXPECT_EQ(std::string(items + 2 * item_length, item_length), std::string(item_length, ' '));
  strtoarr("", items, &count, msg, 0, item_length, sizeof msg);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(std::string(msg, 9), "No errors");

  int v = 0;
  char status[16];
  strtoint("-007", &v, status, 4, sizeof status);
  EXPECT_EQ(v, -7);
  EXPECT_EQ(std::string(status, 9), "string-ok");
  strtoint("2147483648", &v, status, 10, sizeof status);
  EXPECT_EQ(std::string(status, 12), "string-noint");
  EXPECT_TRUE(isdigitstr("123  ", 5));
  EXPECT_FALSE(isdigitstr(" 12", 3));
  EXPECT_FALSE(isdigitstr("   ", 3));
}

}  // namespace
