// Unit overrides as callers meet them: a per-mole unit asked for on the mass basis
// ("J/mol" for h, "m^3/mol" for v) converts each value with the molar mass of what
// the value belongs to, as the mole basis does.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"
#include "scriptbind/property_set.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

void use_overrides(const std::string& set, const std::string& basis, const std::string& props,
                   const std::string& units, Field& msg) {
  In u(set), b(basis), p(props), l(units);
  setunits(u.data(), b.data(), p.data(), l.data(), msg.data(), u.len(), b.len(), p.len(), l.len(), msg.len());
}

// allpropssat: the 23 values of allprops besides x and y, then d_liq, d_vap, h_liq,
// h_vap, T_sat and the five slopes (places 23 to 32 of the result).
std::array<double, 33> sat(const std::string& spec, double in1, double in2, Field& msg) {
  std::array<double, 33> o{};
  std::vector<double> x(20), y(20);
  In s(spec);
  allpropssat(s.data(), &in1, &in2, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], x.data(), y.data(), &o[8],
              &o[9], &o[10], &o[11], &o[12], &o[13], &o[14], &o[15], &o[16], &o[17], &o[18], &o[19], &o[20], &o[21],
              &o[22], &o[23], &o[24], &o[25], &o[26], &o[27], &o[28], &o[29], &o[30], &o[31], &o[32], msg.data(), s.len(),
              msg.len());
  return o;
}

double single(SingleFn* fn, const std::string& spec, double in1, double in2, Field& msg) {
  In s(spec);
  return fn(s.data(), &in1, &in2, msg.data(), s.len(), msg.len());
}

// A phase of a two-phase mixture ("PT_liq", "PT_vap") and the saturated phases of
// allpropssat, with J/mol, J/mol/K, m^3/mol and mol/m^3 asked for on the mass basis:
// each value per mole of its phase, as "PerMole" gives it. The phase was converted
// with the mixture's molar mass (PCP-SAFT methane/propane liquid at 30 bar, 0 C:
// h -12624 J/mol for -16341, v 6.16e-5 m3/mol for 7.98e-5).
TEST(UnitOverrides, PerMoleUnitsOnTheMassBasisTakeThePhasesMolarMass) {
  struct Case {
    const char* model;
    std::vector<std::string> names;
    std::vector<double> fractions;
    double P, T;  // Pa, K: a two-phase state
  } cases[] = {
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, 30e5, 273.15},
      {"Cubix", {"methanol/water", "water"}, {0.3, 0.7}, 1e5, 358.15},
  };
  const std::string props = "h,s,v,d", units = "J/mol,J/mol/K,m^3/mol,mol/m^3";
  const int syms[] = {AllProps::h, AllProps::s, AllProps::v, AllProps::d};
  Field msg(120);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.model);
    select(k.model, k.names, k.fractions, msg);
    ASSERT_EQ(msg.text(), "No errors");
    for (const char* spec : {"PT_liq", "PT_vap"}) {
      SCOPED_TRACE(spec);
      use_units("SI", "PerMole", msg);
      const AllProps mole = all(spec, k.P, k.T, msg);
      ASSERT_EQ(msg.text(), "No errors");
      const double h_mole = single(enthalpy, spec, k.P, k.T, msg);
      const double v_mole = single(specvolume, spec, k.P, k.T, msg);
      use_overrides("SI", "PerMass", props, units, msg);
      ASSERT_EQ(msg.text(), "No errors");
      const AllProps over = all(spec, k.P, k.T, msg);
      ASSERT_EQ(msg.text(), "No errors");
      for (int s : syms) EXPECT_NEAR(over[s], mole[s], 1e-12 * std::abs(mole[s])) << s;
      EXPECT_NEAR(single(enthalpy, spec, k.P, k.T, msg), h_mole, 1e-12 * std::abs(h_mole));
      EXPECT_NEAR(single(specvolume, spec, k.P, k.T, msg), v_mole, 1e-12 * v_mole);
      // The state itself afterwards: the mixture's own molar mass again.
      const AllProps whole_over = all("PT", k.P, k.T, msg);
      use_units("SI", "PerMole", msg);
      const AllProps whole_mole = all("PT", k.P, k.T, msg);
      EXPECT_NEAR(whole_over[AllProps::h], whole_mole[AllProps::h], 1e-12 * std::abs(whole_mole[AllProps::h]));
    }
    // The saturated liquid and vapour of allpropssat: d_liq, d_vap, h_liq, h_vap.
    use_units("SI", "PerMole", msg);
    const auto mole = sat("PT", k.P, k.T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_overrides("SI", "PerMass", props, units, msg);
    const auto over = sat("PT", k.P, k.T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    for (int i = 23; i < 27; ++i) EXPECT_NEAR(over[i], mole[i], 1e-12 * std::abs(mole[i])) << i;
  }
  use_units("EX", "PerMass", msg);
}

}  // namespace

namespace {

// A mole with a prefix ("kJ/kmol", "m^3/kmol", "kmol/m^3", "J/mmol") is that many moles:
// it brings in the molar mass as "mol" does. It was read as 1000 kilograms (a mole in
// the mass group counts 1000 g), so IF97 water at 1 bar, 20 C answered h = 83915
// "kJ/kmol" (its J/kg) for 1512.
TEST(UnitOverrides, PrefixedMolesBringInTheMolarMass) {
  struct Case {
    const char* symbol;
    const char* unit;
    int place;      // in allprops
    double scale;   // the value in this unit = the SI per-mole value x scale
  } cases[] = {
      {"h", "kJ/kmol", AllProps::h, 1.0},       {"h", "J/mmol", AllProps::h, 1e-3},
      {"h", "MJ/kmol", AllProps::h, 1e-3},      {"s", "kJ/kmol/K", AllProps::s, 1.0},
      {"cp", "kJ/kmol/K", AllProps::cp, 1.0},   {"u", "kJ/kmol", AllProps::u, 1.0},
      {"v", "m^3/kmol", AllProps::v, 1e3},      {"v", "dm^3/mol", AllProps::v, 1e3},
      {"d", "kmol/m^3", AllProps::d, 1e-3},     {"d", "mol/dm^3", AllProps::d, 1e-3},
  };
  struct Fluid {
    const char* model;
    std::vector<std::string> names;
    std::vector<double> fractions;
    double P, T;  // Pa, K
  } fluids[] = {
      {"IF97", {"water"}, {1.0}, 1e5, 293.15},
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, 10e5, 300.0},
  };
  Field msg(120);
  for (const Fluid& f : fluids) {
    SCOPED_TRACE(f.model);
    select(f.model, f.names, f.fractions, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("SI", "PerMole", msg);
    const AllProps mole = all("PT", f.P, f.T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.symbol) + " in " + c.unit);
      for (const char* basis : {"PerMass", "PerMole"}) {
        use_overrides("SI", basis, c.symbol, c.unit, msg);
        ASSERT_EQ(msg.text(), "No errors");
        const AllProps over = all("PT", f.P, f.T, msg);
        ASSERT_EQ(msg.text(), "No errors");
        const double expected = mole[c.place] * c.scale;
        EXPECT_NEAR(over[c.place], expected, 1e-12 * std::abs(expected)) << basis;
      }
    }
  }
  use_units("EX", "PerMass", msg);
}

}  // namespace
