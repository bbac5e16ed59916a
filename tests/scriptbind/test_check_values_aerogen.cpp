// The species data of the Aerogen model against the data set's check table: each species
// selected alone by its long name, SI units per mole, at the model's reference pressure
// of 101325 Pa, where the ideal-gas cp, s and h (formation scale) are those of the
// species polynomials. The table was computed with R = 8.314462618 J/(mol K) and is
// printed with three decimals; the model's R is 8.3143, so its values are compared after
// scaling by the ratio of the two. The dilute-gas viscosities (Neufeld collision
// integral with the file's Lennard-Jones data) are compared in uPa s, three decimals.
#include <gtest/gtest.h>

#include <string>

#include "scriptbind/check_values.hpp"
#include "scriptbind/flat.hpp"
#include "scriptbind/property_set.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

struct Values {
  double cp, s, h;  // J/(mol K), J/(mol K), kJ/mol
};

struct Species {
  const char* name;
  Values at298, at1000;
  double eta300, eta1000;  // uPa s; NA for the condensed species
};

const Species kSpecies[] = {
    {"nitrogen", {29.124, 191.609, 0.000}, {32.696, 228.169, 21.462}, 18.073, 41.460},
    {"oxygen", {29.378, 205.148, 0.000}, {34.883, 243.586, 22.707}, 20.634, 47.883},
    {"argon", {20.786, 154.846, 0.000}, {20.786, 180.000, 14.589}, 23.129, 55.582},
    {"carbon dioxide", {37.135, 213.786, -393.508}, {54.321, 269.286, -360.111}, 15.071, 41.026},
    {"carbon monoxide", {29.141, 197.656, -110.529}, {33.163, 234.545, -88.839}, 17.758, 40.766},
    {"hydrogen", {28.836, 130.680, 0.000}, {30.163, 166.236, 20.687}, 9.000, 19.682},
    {"helium", {20.786, 126.153, 0.000}, {20.786, 151.308, 14.589}, 19.843, 43.334},
    {"methane", {35.691, 186.370, -74.600}, {73.617, 248.279, -35.948}, 11.449, 27.677},
    {"ethane", {52.501, 229.220, -83.851}, {122.685, 331.605, -19.441}, 9.380, 25.756},
    {"propane", {73.588, 270.313, -104.679}, {174.613, 417.339, -12.210}, 8.241, 22.962},
    {"ammonia", {35.652, 192.773, -45.898}, {56.529, 246.467, -13.269}, 10.954, 35.203},
    {"sulfur dioxide", {39.842, 248.220, -296.808}, {54.291, 305.649, -262.463}, 12.964, 38.373},
    {"nitric oxide", {29.862, 210.744, 91.264}, {33.989, 248.531, 113.498}, 18.705, 42.909},
    {"nitrogen dioxide", {37.177, 240.170, 34.193}, {53.013, 294.610, 66.921}, 19.482, 50.511},
    {"nitrous oxide", {38.627, 220.008, 81.600}, {55.223, 276.984, 115.808}, 14.901, 40.065},
    {"hydroxyl", {29.886, 183.739, 39.347}, {30.694, 219.726, 60.266}, 25.638, 57.694},
    {"atomic hydrogen", {20.786, 114.717, 217.997}, {20.786, 139.872, 232.586}, 9.502, 23.070},
    {"atomic oxygen", {21.911, 161.060, 249.174}, {20.924, 186.786, 264.032}, 24.866, 55.958},
    {"atomic nitrogen", {20.786, 153.301, 472.677}, {20.786, 178.456, 487.266}, 16.594, 37.027},
    {"water vapour (ideal gas)", {33.588, 188.828, -241.825}, {41.295, 232.735, -215.822}, 12.960, 42.728},
    {"graphite", {8.528, 5.734, 0.000}, {21.611, 24.452, 11.795}, NA, NA},
};

TEST(AerogenCheckValues, SpeciesHeatCapacityEntropyEnthalpyAndViscosity) {
  constexpr double kRatio = 8.3143 / 8.314462618;
  constexpr double kP0 = 101325.0;
  for (const Species& sp : kSpecies) {
    SCOPED_TRACE(sp.name);
    Field msg(120);
    select("Aerogen", {sp.name}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("SI", "PerMole", msg);
    ASSERT_EQ(msg.text(), "No errors");
    for (const auto& [T, want] : {std::pair{298.15, sp.at298}, std::pair{1000.0, sp.at1000}}) {
      const AllProps st = all("PT", kP0, T, msg);
      ASSERT_EQ(msg.text(), "No errors") << T;
      EXPECT_TRUE(rounds_to_decimals(st[AllProps::cp] / kRatio, want.cp, 3)) << "cp at " << T;
      EXPECT_TRUE(rounds_to_decimals(st[AllProps::s] / kRatio, want.s, 3)) << "s at " << T;
      EXPECT_TRUE(rounds_to_decimals(st[AllProps::h] / kRatio / 1e3, want.h, 3)) << "h at " << T;
    }
    if (sp.eta300 == NA) continue;
    for (const auto& [T, want] : {std::pair{300.0, sp.eta300}, std::pair{1000.0, sp.eta1000}}) {
      const double eta = prop("viscosity", "PT", kP0, T, msg);
      EXPECT_EQ(msg.text(), "No errors") << T;
      EXPECT_TRUE(rounds_to_decimals(eta * 1e6, want, 3)) << "eta at " << T;
    }
  }
}

// cp near the lower limit of the gas records (200 K), the data set's low-temperature
// table, three decimals after the same R scaling.
TEST(AerogenCheckValues, HeatCapacityNearTheLowerLimit) {
  constexpr double kRatio = 8.3143 / 8.314462618;
  struct Case {
    const char* name;
    double T, cp;
  };
  const Case cases[] = {{"nitrogen", 200, 29.145},       {"nitrogen", 250, 29.117},
                        {"argon", 200, 20.786},          {"argon", 250, 20.786},
                        {"oxygen", 200, 29.140},         {"oxygen", 250, 29.185},
                        {"propane", 200, 55.766},        {"propane", 250, 64.498},
                        {"methane", 200, 33.439},        {"methane", 250, 34.202},
                        {"water vapour (ideal gas)", 200, 33.350}, {"water vapour (ideal gas)", 250, 33.409},
                        {"sulfur dioxide", 200, 36.313}, {"sulfur dioxide", 250, 38.102}};
  Field msg(120);
  for (const Case& c : cases) {
    select("Aerogen", {c.name}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors") << c.name;
    use_units("SI", "PerMole", msg);
    const double cp = prop("cp", "PT", 101325.0, c.T, msg);
    EXPECT_EQ(msg.text(), "No errors") << c.name << " " << c.T;
    EXPECT_TRUE(rounds_to_decimals(cp / kRatio, c.cp, 3)) << c.name << " at " << c.T;
  }
}

}  // namespace
