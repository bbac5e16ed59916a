// Aerogen mixtures through the flat interface: the generic names of the fluids
// table reach the model's species, every input pair comes back to its state, and
// the model's failures arrive as messages with the not-available value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

TEST(FlatAerogen, HumidAirOverEveryPair) {
  Field msg(80);
  use_units("EX", msg);
  select("Aerogen", {"nitrogen", "oxygen", "argon", "water"}, {0.75, 0.2, 0.01, 0.04}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  const double P = 2.0, T = 60.0;
  const std::string letters = "PTvdhsu";
  std::vector<double> at(letters.size());
  for (std::size_t i = 0; i < letters.size(); ++i) {
    at[i] = prop(std::string(1, letters[i]), "PT", P, T, msg);
    ASSERT_EQ(msg.text(), "No errors") << letters[i];
  }
  auto value = [&](char c) { return at[letters.find(c)]; };
  for (const char* pair : {"Pv", "Pd", "Ph", "Ps", "Pu", "Tv", "Td", "Th", "Ts", "Tu", "vh", "vs", "vu", "dh",
                           "ds", "du", "hs", "su"}) {
    const double in1 = value(pair[0]), in2 = value(pair[1]);
    EXPECT_NEAR(prop("P", pair, in1, in2, msg), P, 1e-6 * P) << pair;
    EXPECT_EQ(msg.text(), "No errors") << pair;
    EXPECT_NEAR(prop("T", pair, in1, in2, msg), T, 1e-6 * (T + 273.15)) << pair;
  }
  // One phase: quality 1.
  EXPECT_EQ(prop("q", "PT", P, T, msg), 1.0);
}

TEST(FlatAerogen, FailuresAreMessages) {
  Field msg(80);
  use_units("EX", msg);
  select("Aerogen", {"nitrogen", "oxygen"}, {0.79, 0.21}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  EXPECT_EQ(prop("h", "Th", 25.0, 300.0, msg), NA);
  EXPECT_EQ(msg.text(), "Error in Aerogen, error code   7");
  EXPECT_EQ(prop("h", "Tq", 25.0, 1.0, msg), NA);
  EXPECT_EQ(msg.text(), "Error in Aerogen: calculation of properties as function of Tq not available.");
  EXPECT_TRUE(msg.guard_intact());
  // A fluid the model does not have: n-butane has no Aerogen name.
  select("Aerogen", {"nitrogen", "n-butane"}, {0.5, 0.5}, msg);
  EXPECT_NE(msg.text(), "No errors");
}

}  // namespace
