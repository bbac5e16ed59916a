// Transport derivatives in the caller's units: the density and temperature derivatives
// of viscosity and conductivity are those of the values the caller gets, in every unit
// set and basis.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "scriptbind/flat.hpp"
#include "scriptbind/property_set.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

// eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho, sigma
std::array<double, 7> transport(double T, double d, Field& msg, const std::string& spec = "Td") {
  std::array<double, 7> o{};
  In s(spec);
  alltransprops(s.data(), &T, &d, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], msg.data(), s.len(), msg.len());
  return o;
}

// Central differences of eta and lambda over the density and the temperature given in
// the caller's units. Anglo-Saxon per mole gave deta_drho per mass density (ft^2/s)
// beside a density in mol/ft^3: 7.64e-6 for 7.43e-7.
TEST(TransportUnits, DerivativesAreThoseOfTheCallersValues) {
  struct Set {
    const char *set, *basis;
    double T, d;  // Cubix propane liquid at 20 C, 500 kg/m3, in these units
  } sets[] = {
      {"EX", "PerMass", 20.0, 500.0},
      {"SI", "PerMass", 293.15, 500.0},
      {"SI", "PerMole", 293.15, 500.0 / 0.044097},
      {"Anglo-Saxon", "PerMass", 68.0, 500.0 / 16.01846337},
      {"Anglo-Saxon", "PerMole", 68.0, 500.0 / 0.044097 * 0.3048 * 0.3048 * 0.3048},
  };
  Field msg(120);
  select("Cubix", {"propane"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  for (const Set& c : sets) {
    SCOPED_TRACE(std::string(c.set) + " " + c.basis);
    use_units(c.set, c.basis, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const auto t = transport(c.T, c.d, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const double dd = 1e-4 * c.d, dT = 1e-3;
    const auto dp = transport(c.T, c.d + dd, msg), dm = transport(c.T, c.d - dd, msg);
    const auto tp = transport(c.T + dT, c.d, msg), tm = transport(c.T - dT, c.d, msg);
    EXPECT_NEAR(t[2], (dp[0] - dm[0]) / (2 * dd), 1e-6 * std::abs(t[2]));
    EXPECT_NEAR(t[5], (dp[3] - dm[3]) / (2 * dd), 1e-6 * std::abs(t[5]));
    EXPECT_NEAR(t[1], (tp[0] - tm[0]) / (2 * dT), 1e-6 * std::abs(t[1]));
    EXPECT_NEAR(t[4], (tp[3] - tm[3]) / (2 * dT), 1e-6 * std::abs(t[4]));
  }
  use_units("EX", "PerMass", msg);
}

// The density derivatives of a phase ("PT_liq", "PT_vap") per mole are per molar density
// of that phase, as its d per mole is: the mixture's molar mass gave them 23 % off for the
// liquid of methane/propane at 30 bar, 0 C.
TEST(TransportUnits, DensityDerivativesOfAPhasePerMoleOfThePhase) {
  Field msg(120);
  select("PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  const double P = 30e5, T = 273.15;  // two phases
  for (const char* spec : {"PT_liq", "PT_vap", "PT"}) {
    SCOPED_TRACE(spec);
    use_units("SI", "PerMass", msg);
    const auto mass = transport(P, T, msg, spec);
    ASSERT_EQ(msg.text(), "No errors");
    const double v_mass = all(spec, P, T, msg)[AllProps::v];
    use_units("SI", "PerMole", msg);
    const auto mole = transport(P, T, msg, spec);
    ASSERT_EQ(msg.text(), "No errors");
    const double Mp = all(spec, P, T, msg)[AllProps::v] / v_mass;  // the phase's molar mass
    EXPECT_EQ(mole[0], mass[0]);
    EXPECT_NEAR(mole[2], mass[2] * Mp, 1e-12 * std::abs(mass[2] * Mp));
    EXPECT_NEAR(mole[5], mass[5] * Mp, 1e-12 * std::abs(mass[5] * Mp));
  }
  use_units("EX", "PerMass", msg);
}

}  // namespace
