// The Kova refrigerants against the data folder's check table: normal boiling points,
// vapour pressures and saturated densities computed from the coefficient sets, each
// printed with the digits of the published value it was compared with. Asked for as a
// user asks: model "Kova", the refrigerant by name, SI units, calcprop of a saturated
// state from (P, q) or (T, q).
#include <gtest/gtest.h>

#include <string>

#include "scriptbind/check_values.hpp"
#include "scriptbind/flat.hpp"
#include "scriptbind/property_set.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

TEST(KovaCheckValues, RefrigerantSaturation) {
  struct Case {
    const char* fluid;
    const char* out;  // calcprop name
    const char* spec;
    double in1, q;
    double scale;  // SI value times scale = printed unit
    double printed;
    int decimals;
  };
  const Case cases[] = {
      // Normal boiling points, K.
      {"R12", "T", "Pq", 101325, 0, 1, 243.38, 2},
      {"R13", "T", "Pq", 101325, 0, 1, 191.70, 2},
      {"R14", "T", "Pq", 101325, 0, 1, 145.20, 2},
      {"R22", "T", "Pq", 101325, 0, 1, 232.41, 2},
      {"R23", "T", "Pq", 101325, 0, 1, 191.13, 2},
      // Vapour pressures, kPa or MPa.
      {"R12", "P", "Tq", 253.15, 0, 1e-3, 150.84, 2},
      {"R12", "P", "Tq", 273.15, 0, 1e-3, 308.44, 2},
      {"R12", "P", "Tq", 289.15, 0, 1e-3, 505.66, 2},
      {"R12", "P", "Tq", 293.15, 0, 1e-3, 567.02, 2},
      {"R13", "P", "Tq", 293.15, 0, 1e-6, 3.171, 3},
      {"R13", "P", "Tq", 294.15, 0, 1e-6, 3.243, 3},
      {"R14", "P", "Tq", 146.15, 0, 1e-3, 108.31, 2},
      {"R22", "P", "Tq", 293.15, 0, 1e-3, 909.7, 1},
      {"R23", "P", "Tq", 293.15, 0, 1e-6, 4.182, 3},
      {"R23", "P", "Tq", 298.15, 0, 1e-6, 4.728, 3},
      // Saturated vapour (Martin-Hou vapour root at psat) and liquid densities, kg/m3.
      {"R12", "d", "Tq", 243.3, 1, 1, 6.31, 2},
      {"R12", "d", "Tq", 243.3, 0, 1, 1487.7, 1},
      {"R23", "d", "Tq", 191.05, 1, 1, 4.656, 3},
      {"R23", "d", "Tq", 191.05, 0, 1, 1439.2, 1},
  };
  Field msg(120);
  for (const Case& c : cases) {
    select("Kova", {c.fluid}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors") << c.fluid;
    use_units("SI", msg);
    ASSERT_EQ(msg.text(), "No errors");
    const double got = prop(c.out, c.spec, c.in1, c.q, msg) * c.scale;
    EXPECT_EQ(msg.text(), "No errors") << c.fluid << " " << c.out << " at " << c.in1;
    EXPECT_TRUE(rounds_to_decimals(got, c.printed, c.decimals)) << c.fluid << " " << c.out << " at " << c.in1;
  }
}

// The refrigerant sets' own consistency, as the data folder's checks state it: the
// Martin-Hou pressure at the table's critical temperature and density and the saturation
// correlation at Tc, each to the pascal; and the reference state (h = s = 0 for the
// saturated liquid at T0). The saturated liquid's h and s follow from the vapour root by
// the Clapeyron relation, and the vapour root is searched only to 1e-5 in pressure, so
// they are compared within 1e-5 of the enthalpy of vaporisation (R12 answers -0.63 J/kg,
// the exact root gives 0.01 J/kg). R13 and R14 give no saturated state at Tc: their
// saturation correlations end above the isotherm's highest pressure there (3869991
// against 3869719 Pa, 3745119 against 3744956 Pa), so the vapour-root search finds no
// volume above vc.
TEST(KovaCheckValues, RefrigerantCriticalPointAndReferenceState) {
  struct Case {
    const char* fluid;
    double Tc, rho_c, P_crit, psat_Tc, T0;
  };
  const Case cases[] = {{"R11", 471.15, 553.76, NA, NA, 200},           {"R12", 385.17, 558.08, 4115746, 4115713, 200},
                        {"R13", 302, 577.79, 3869719, NA, 150},         {"R14", 227.5, 625.68, 3744956, NA, 125},
                        {"R22", 369.17, 524.77, 4977643, 4977301, 200}, {"R23", 299.07, 525.02, 4835819, 4835429, 150}};
  Field msg(120);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fluid);
    select("Kova", {c.fluid}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("SI", msg);
    if (c.P_crit != NA) {
      EXPECT_TRUE(rounds_to_decimals(prop("P", "Td", c.Tc, c.rho_c, msg), c.P_crit, 0));
      EXPECT_EQ(msg.text(), "No errors");
    }
    if (c.psat_Tc != NA) {
      EXPECT_TRUE(rounds_to_decimals(prop("P", "Tq", c.Tc, 0.0, msg), c.psat_Tc, 0));
      EXPECT_EQ(msg.text(), "No errors");
    }
    const AllProps liquid = all("Tq", c.T0, 0.0, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const AllProps vapour = all("Tq", c.T0, 1.0, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const double h_fg = vapour[AllProps::h] - liquid[AllProps::h];
    EXPECT_NEAR(liquid[AllProps::h], 0.0, 1e-5 * h_fg);
    EXPECT_NEAR(liquid[AllProps::s], 0.0, 1e-5 * h_fg / c.T0);
  }
}

// The eleven-constant P-v-T sets of the eight hydrocarbons added from published data: the
// pressure at the table's critical temperature and density, to the pascal the check table
// gives it with (the table's pc is this value rounded to 100 Pa).
TEST(KovaCheckValues, HydrocarbonPressureAtTheCriticalPoint) {
  struct Case {
    const char* fluid;
    double Tc, rho_c, P;
  };
  const Case cases[] = {{"ethane", 305.88, 217.59, 5010186},     {"propane", 369.82, 197.38, 4236154},
                        {"isobutane", 409.07, 194.51, 3684563},  {"n-pentane", 467, 196.67, 3239567},
                        {"isopentane", 460.98, 216.38, 3408865}, {"n-hexane", 506.13, 191.63, 2926519},
                        {"n-heptane", 537.68, 197.6, 2619878},   {"n-octane", 567.51, 181.05, 2399711}};
  Field msg(120);
  for (const Case& c : cases) {
    select("Kova", {c.fluid}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors") << c.fluid;
    use_units("SI", msg);
    const double P = prop("P", "Td", c.Tc, c.rho_c, msg);
    EXPECT_EQ(msg.text(), "No errors") << c.fluid;
    EXPECT_TRUE(rounds_to_decimals(P, c.P, 0)) << c.fluid;
  }
}

// The generic (Chung) viscosity of the fluids whose transport records were added with the
// refrigerant sets, at 300 K and 1 bar, in uPa s to the three decimals of the data folder's
// table (dilute gas and the density terms at that state). Carbon dioxide's record is
// reached through the cubic model, the others through Kova. The single function viscosity()
// is the route to the generic model: these models have no viscosity of their own, so
// allprops and calcprop answer the not-available value there.
TEST(KovaCheckValues, GenericViscosityOfTheAddedRecords) {
  struct Case {
    const char* model;
    const char* fluid;
    double eta_uPa_s;
  };
  const Case cases[] = {{"Kova", "R11", 11.143}, {"Kova", "R12", 12.845}, {"Kova", "R13", 15.200},
                        {"Kova", "R14", 18.491}, {"Kova", "R22", 13.276}, {"Kova", "R23", 16.026},
                        {"Kova", "air", 18.572}, {"Cubix", "carbon dioxide", 14.835}};
  Field msg(120);
  for (const Case& c : cases) {
    select(c.model, {c.fluid}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors") << c.fluid;
    use_units("SI", msg);
    In pt("PT");
    const double p = 1e5, T = 300.0;
    const double eta = viscosity(pt.data(), &p, &T, msg.data(), pt.len(), msg.len());
    EXPECT_EQ(msg.text(), "No errors") << c.fluid;
    EXPECT_TRUE(rounds_to_decimals(eta * 1e6, c.eta_uPa_s, 3)) << c.fluid;
  }
}

}  // namespace
