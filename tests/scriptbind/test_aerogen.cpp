// Aerogen mixtures through the flat interface: the generic names of the fluids
// table reach the model's species, every input pair comes back to its state, and
// the model's failures arrive as messages with the not-available value.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scriptbind/flat.hpp"
#include "scriptbind/pairs_back.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

TEST(FlatAerogen, HumidAirOverEveryPair) {
  Field msg(80);
  use_units("EX", msg);
  select("Aerogen", {"nitrogen", "oxygen", "argon", "water"}, {0.75, 0.2, 0.01, 0.04}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  const double P = 2.0, T = 60.0;
  expect_every_pair_back(P, T, {"Pv", "Pd", "Ph", "Ps", "Pu", "Tv", "Td", "Th", "Ts", "Tu", "vh", "vs", "vu", "dh",
                                "ds", "du", "hs", "su"},
                         1e-6 * P, 1e-6 * (T + 273.15), msg);
  // One phase: quality 1.
  EXPECT_EQ(prop("q", "PT", P, T, msg), 1.0);
}

// Graphite keeps its own volume; the gas fills the rest. (T, v) of nitrogen and
// graphite, 0.5 each, at 1 bar and 25 degrees C came back at 2 bar with "No errors"
// (the gas law of the whole mixture), and (v, s) at 87 degrees C.
TEST(FlatAerogen, GasAndGraphiteOverEveryPair) {
  Field msg(80);
  use_units("EX", msg);
  select("Aerogen", {"nitrogen", "graphite"}, {0.5, 0.5}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  for (const auto& [P, T] : {std::pair{1.0, 25.0}, std::pair{100.0, 25.0}, std::pair{0.02, 1200.0}})
    expect_every_pair_back(P, T, {"Pv", "Pd", "Ph", "Ps", "Pu", "Tv", "Td", "Ts", "vh", "vs", "vu", "dh", "ds", "du",
                                  "hs", "su"},
                           1e-6 * P, 1e-6 * (T + 273.15), msg);
}

// Nitrogen and argon have data to 6000 K; the volume pairs searched pressures up to the
// volume's at 5000 K only, and their states above it answered "no solution".
TEST(FlatAerogen, HotGasOverEveryPair) {
  Field msg(80);
  use_units("EX", msg);
  select("Aerogen", {"nitrogen", "argon"}, {0.5, 0.5}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  for (const auto& [P, T] : {std::pair{0.1, 5500.0}, std::pair{10.0, 5700.0}})
    expect_every_pair_back(P, T, {"Pv", "Pd", "Ph", "Ps", "Pu", "Tv", "Td", "Ts", "vh", "vs", "vu", "dh", "ds", "du",
                                  "hs", "su"},
                           2e-6 * P, 1e-6 * (T + 273.15), msg);
}

// Every species through the user's route against the check values of its data (cp, s at
// 1 atm and h on the formation scale, per mole, at 298.15 K and 1000 K, where the two
// polynomial ranges join; computed there with R = 8.314462618, the model's R is 8.3143),
// cp from the core's derived quantities; and h, s, cp continuous across 1000 K.
TEST(FlatAerogen, SpeciesAgainstTheirCheckValues) {
  struct Row {
    const char* name;
    double T, cp, s, h;  // K, J/(mol K), J/(mol K), kJ/mol
  } rows[] = {
      {"N2", 298.15, 29.124, 191.609, 0.000},
      {"N2", 1000, 32.696, 228.169, 21.462},
      {"O2", 298.15, 29.378, 205.148, 0.000},
      {"O2", 1000, 34.883, 243.586, 22.707},
      {"Ar", 298.15, 20.786, 154.846, 0.000},
      {"Ar", 1000, 20.786, 180.000, 14.589},
      {"CO2", 298.15, 37.135, 213.786, -393.508},
      {"CO2", 1000, 54.321, 269.286, -360.111},
      {"H2O(g)", 298.15, 33.588, 188.828, -241.825},
      {"H2O(g)", 1000, 41.295, 232.735, -215.822},
      {"CO", 298.15, 29.141, 197.656, -110.529},
      {"CO", 1000, 33.163, 234.545, -88.839},
      {"H2", 298.15, 28.836, 130.680, 0.000},
      {"H2", 1000, 30.163, 166.236, 20.687},
      {"He", 298.15, 20.786, 126.153, 0.000},
      {"He", 1000, 20.786, 151.308, 14.589},
      {"CH4", 298.15, 35.691, 186.370, -74.600},
      {"CH4", 1000, 73.617, 248.279, -35.948},
      {"C2H6", 298.15, 52.501, 229.220, -83.851},
      {"C2H6", 1000, 122.685, 331.605, -19.441},
      {"C3H8", 298.15, 73.588, 270.313, -104.679},
      {"C3H8", 1000, 174.613, 417.339, -12.210},
      {"NO", 298.15, 29.862, 210.744, 91.264},
      {"NO", 1000, 33.989, 248.531, 113.498},
      {"NO2", 298.15, 37.177, 240.170, 34.193},
      {"NO2", 1000, 53.013, 294.610, 66.921},
      {"N2O", 298.15, 38.627, 220.008, 81.600},
      {"N2O", 1000, 55.223, 276.984, 115.808},
      {"SO2", 298.15, 39.842, 248.220, -296.808},
      {"SO2", 1000, 54.291, 305.649, -262.463},
      {"NH3", 298.15, 35.652, 192.773, -45.898},
      {"NH3", 1000, 56.529, 246.467, -13.269},
      {"OH", 298.15, 29.886, 183.739, 39.347},
      {"OH", 1000, 30.694, 219.726, 60.266},
      {"H", 298.15, 20.786, 114.717, 217.997},
      {"H", 1000, 20.786, 139.872, 232.586},
      {"O", 298.15, 21.911, 161.060, 249.174},
      {"O", 1000, 20.924, 186.786, 264.032},
      {"N", 298.15, 20.786, 153.301, 472.677},
      {"N", 1000, 20.786, 178.456, 487.266},
      {"C", 298.15, 8.528, 5.734, 0.000},
      {"C", 1000, 21.611, 24.452, 11.795}};
  Field msg(120);
  use_units("EX", msg);
  const double scale = 8.3143 / 8.314462618;
  for (const Row& r : rows) {
    select("Aerogen", {r.name}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors") << r.name;
    const double M = mmol(msg.data(), msg.len());
    const double t = r.T - 273.15;
    EXPECT_NEAR(prop("cp", "PT", 1.01325, t, msg) * M * 1000, r.cp * scale, 1.5e-3) << r.name << " " << r.T;
    EXPECT_NEAR(prop("s", "PT", 1.01325, t, msg) * M * 1000, r.s * scale, 1.5e-3) << r.name << " " << r.T;
    EXPECT_NEAR(prop("h", "PT", 1.01325, t, msg) * M, r.h * scale, 1.5e-3) << r.name << " " << r.T;
    EXPECT_EQ(msg.text(), "No errors") << r.name << " " << r.T;
    if (r.T == 1000) {
      for (const char* out : {"h", "s", "cp"}) {
        const double below = prop(out, "PT", 1.01325, t - 1e-7, msg), above = prop(out, "PT", 1.01325, t + 1e-7, msg);
        EXPECT_NEAR(above, below, 2e-5 * std::fabs(below) + 1e-6) << r.name << " " << out;
      }
    }
  }
}

// Water alone is liquid above its vapour pressure and vapour below it, with no states
// between. Given values between the two, (P, h), (P, s), (P, v), (T, v) and (T, s) came
// back at the boiling point with the liquid's or the vapour's values and "No errors";
// (v, s) of the liquid at 50 bar and 25 degrees C as vapour at 1566 Pa.
TEST(FlatAerogen, WaterAloneBetweenLiquidAndVapourIsNoState) {
  Field msg(120);
  use_units("EX", msg);
  select("Aerogen", {"water"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  const double P = 1.0;
  const double hl = prop("h", "PT", P, 99.0, msg), hv = prop("h", "PT", P, 100.5, msg);
  const double sl = prop("s", "PT", P, 99.0, msg), sv = prop("s", "PT", P, 100.5, msg);
  ASSERT_EQ(msg.text(), "No errors");
  const double v50 = prop("v", "PT", 50.0, 25.0, msg), s50 = prop("s", "PT", 50.0, 25.0, msg);
  struct Row {
    const char* pair;
    double in1, in2;
  } rows[] = {{"Ph", P, 0.5 * (hl + hv)}, {"Ps", P, 0.5 * (sl + sv)}, {"Pv", P, 0.5}, {"Tv", 99.6, 0.5},
              {"Ts", 99.6, 0.5 * (sl + sv)}, {"vs", v50, s50}, {"ds", 1 / v50, s50}};
  for (const Row& r : rows) {
    const double T = prop("T", r.pair, r.in1, r.in2, msg);
    const std::string m = msg.text();
    if (m == "No errors") {  // then the state gives back what was given
      EXPECT_NEAR(prop(std::string(1, r.pair[0]).c_str(), r.pair, r.in1, r.in2, msg), r.in1, 1e-4 * std::fabs(r.in1))
          << r.pair << " at " << T;
      EXPECT_NEAR(prop(std::string(1, r.pair[1]).c_str(), r.pair, r.in1, r.in2, msg), r.in2, 1e-4 * std::fabs(r.in2))
          << r.pair << " at " << T;
    } else {
      EXPECT_EQ(T, NA) << r.pair;
      EXPECT_EQ(m, "Error in Aerogen: no solution for iterational computation.") << r.pair;
    }
  }
  // Between liquid and vapour at 1 bar there is no state at all.
  EXPECT_EQ(prop("T", "Ph", P, 0.5 * (hl + hv), msg), NA);
  EXPECT_EQ(prop("T", "Ps", P, 0.5 * (sl + sv), msg), NA);
}

TEST(FlatAerogen, FailuresAreMessages) {
  Field msg(80);
  use_units("EX", msg);
  select("Aerogen", {"nitrogen", "oxygen"}, {0.79, 0.21}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  EXPECT_EQ(prop("h", "Th", 25.0, 300.0, msg), NA);
  EXPECT_EQ(msg.text(), "Error in Aerogen: Th fixes no state of a mixture without water.");
  EXPECT_EQ(prop("h", "Tq", 25.0, 1.0, msg), NA);
  EXPECT_EQ(msg.text(), "Error in Aerogen: calculation of properties as function of Tq not available.");
  EXPECT_TRUE(msg.guard_intact());
  // A fluid the model does not have: n-butane has no Aerogen name.
  select("Aerogen", {"nitrogen", "n-butane"}, {0.5, 0.5}, msg);
  EXPECT_NE(msg.text(), "No errors");
}

// A state whose temperature the model solves lies in the range of its species data
// (the range its information reports): the temperature search runs from 1 K, and
// nitrogen at (P, s) came back at 1.3 K with "No errors". The states just inside
// the range, given by their own properties, still come back.
TEST(FlatAerogen, SolvedStatesBelowTheRangeAreRefused) {
  Field msg(120);
  use_units("EX", msg);
  select("Aerogen", {"nitrogen", "oxygen"}, {0.79, 0.21}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  const double tmin_c = tmin(msg.data(), msg.len());
  ASSERT_EQ(msg.text(), "No errors");
  const double P = 1.0;
  struct Row {
    const char* what;
    const char* pair;
    double in1, in2;
  };
  // Before: -226.8, -107.2, -74.0, -132.9, -238.4, -74.0 and -74.0 degrees C (the range begins at -73.15).
  const Row below[] = {{"s", "Ps", P, 5.0},     {"s", "Ps", P, 6.3}, {"h", "Ph", P, -100.0}, {"u", "Pu", P, -200.0},
                       {"v", "Pv", P, 0.1},     {"h, s", "hs", -100.0, 5.0}, {"v, h", "vh", 0.1, -100.0}};
  for (const Row& r : below) {
    EXPECT_EQ(prop("T", r.pair, r.in1, r.in2, msg), NA) << r.what << " " << r.pair;
    EXPECT_EQ(msg.text(), "Error in Aerogen: the state's temperature lies outside the range of the species data.")
        << r.pair;
    double o[23];
    std::vector<double> x(20), y(20);
    In s(r.pair);
    allprops(s.data(), &r.in1, &r.in2, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], x.data(), y.data(),
             &o[8], &o[9], &o[10], &o[11], &o[12], &o[13], &o[14], &o[15], &o[16], &o[17], &o[18], &o[19], &o[20],
             &o[21], &o[22], msg.data(), s.len(), msg.len());
    EXPECT_EQ(msg.text(), "Error in Aerogen: the state's temperature lies outside the range of the species data.")
        << "allprops " << r.pair;
    EXPECT_EQ(o[1], NA) << "allprops " << r.pair;
  }
  // At the lowest temperature of the range and just above it: back from each pair.
  for (const double T : {tmin_c, tmin_c + 0.01}) {
    const double h = prop("h", "PT", P, T, msg), s = prop("s", "PT", P, T, msg), u = prop("u", "PT", P, T, msg),
                 v = prop("v", "PT", P, T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const Row back[] = {{"", "Ph", P, h}, {"", "Ps", P, s}, {"", "Pu", P, u}, {"", "Pv", P, v}, {"", "hs", h, s}};
    for (const Row& r : back) {
      EXPECT_NEAR(prop("T", r.pair, r.in1, r.in2, msg), T, 1e-5) << r.pair << " at " << T;
      EXPECT_EQ(msg.text(), "No errors") << r.pair << " at " << T;
    }
  }
}

// Every single-property function writes its message, also those the core answers
// from the model's quality (vaporqual and the derivatives that test the phase):
// the answer never depends on what the caller's field held, and a field shorter
// than "No errors" receives the written text cut to its length.
TEST(FlatAerogen, EveryFunctionWritesItsMessage) {
  Field msg(80);
  use_units("EX", msg);
  select("Aerogen", {"nitrogen", "oxygen"}, {0.79, 0.21}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  using Fn = double(const char*, const double*, const double*, char*, const int*, const int*);
  struct Row {
    const char* name;
    Fn* fn;
  };
  const Row rows[] = {{"vaporqual", vaporqual}, {"alpha", alpha}, {"beta", beta},   {"ksi", ksi},
                      {"psi", psi},             {"zeta", zeta},   {"theta", theta}, {"kappa", kappa},
                      {"gamma", gamma_fn()},    {"pressure", pressure}};
  const double P = 2.0, T = 60.0, nan = std::nan("");
  for (const Row& r : rows) {
    for (const char* before : {"No errors", "Error in something else", ""}) {
      // A state the model solves: "No errors" over whatever the field held.
      In pt("PT");
      msg.set(before);
      const double good = r.fn(pt.data(), &P, &T, msg.data(), pt.len(), msg.len());
      EXPECT_EQ(msg.text(), "No errors") << r.name << " after \"" << before << "\"";
      EXPECT_NE(good, NA) << r.name;
      if (std::string_view(r.name) == "vaporqual") {
        EXPECT_EQ(good, 1.0);
      }
      // A pair the model does not take: its message and the not-available value.
      In xy("Pq");
      msg.set(before);
      EXPECT_EQ(r.fn(xy.data(), &P, &T, msg.data(), xy.len(), msg.len()), NA) << r.name;
      EXPECT_EQ(msg.text(), "Error in Aerogen: calculation of properties as function of Pq not available.")
          << r.name << " after \"" << before << "\"";
      // Inputs that are not numbers answer no number, whatever the field held.
      msg.set(before);
      EXPECT_EQ(r.fn(xy.data(), &nan, &nan, msg.data(), xy.len(), msg.len()), NA) << r.name;
      EXPECT_NE(msg.text(), "No errors") << r.name;
    }
    // Fields shorter than the message: the written text cut to the field, and the
    // outcome still read from the whole text.
    for (int n : {1, 5, 9}) {
      Field small(n);
      In pt("PT"), xy("XY");
      const double good = r.fn(pt.data(), &P, &T, small.data(), pt.len(), small.len());
      EXPECT_EQ(small.raw(), std::string("No errors").substr(0, n)) << r.name << " " << n;
      EXPECT_NE(good, NA) << r.name << " " << n;
      EXPECT_EQ(r.fn(xy.data(), &P, &T, small.data(), xy.len(), small.len()), NA) << r.name << " " << n;
      EXPECT_EQ(small.raw(), std::string("Error in Aerogen").substr(0, n)) << r.name << " " << n;
      EXPECT_TRUE(small.guard_intact()) << r.name << " " << n;
    }
  }
  // The compositions answer only at a state the model solves.
  std::vector<double> x(20, 7.0);
  In xy("Pq");
  liquidcmp(xy.data(), &P, &T, x.data(), msg.data(), xy.len(), msg.len());
  EXPECT_EQ(msg.text(), "Error in Aerogen: calculation of properties as function of Pq not available.");
  EXPECT_EQ(x[0], NA);
  In pt("PT");
  vaporcmp(pt.data(), &P, &T, x.data(), msg.data(), pt.len(), msg.len());
  EXPECT_EQ(msg.text(), "No errors");
  EXPECT_EQ(x[0], 0.79);
  EXPECT_EQ(x[1], 0.21);
}

}  // namespace
