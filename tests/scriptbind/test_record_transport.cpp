// Transport properties of Cubix and freeCubix records through the flat interface. A
// record names a whole mixture; the generic transport model gets the record's
// components with the fractions the model uses. The reference is the same generic
// model under PCP-SAFT, which hands it the component names as given, at the same
// temperature and specific volume.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

struct Transport {
  std::array<double, 7> v{};  // eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho, sigma
  std::string msg;
};

Transport transport(const std::string& spec, double in1, double in2) {
  Transport t;
  Field msg(200);
  In s(spec);
  alltransprops(s.data(), &in1, &in2, &t.v[0], &t.v[1], &t.v[2], &t.v[3], &t.v[4], &t.v[5], &t.v[6], msg.data(),
                s.len(), msg.len());
  t.msg = msg.text();
  return t;
}

TEST(FlatRecordTransport, RecordsGiveTheGenericModelTheirComponents) {
  const struct Case {
    const char* model;
    std::vector<std::string> names;
    std::vector<double> fractions;
    std::vector<std::string> components;
    std::vector<double> component_fractions;
    double P, T;  // bar, degrees Celsius
  } cases[] = {
      // the caller's fractions replace the record's
      {"Cubix", {"methanol/water", "methanol"}, {0.3, 0.7}, {"methanol", "water"}, {0.3, 0.7}, 1.0, 120.0},
      {"Cubix", {"methanol+water", "methanol"}, {0.3, 0.7}, {"methanol", "water"}, {0.3, 0.7}, 20.0, 60.0},
      // a record by its name alone: its own composition
      {"freeCubix", {"benzene+toluene"}, {1.0}, {"benzene", "toluene"}, {0.5, 0.5}, 1.0, 150.0},
      {"freeCubix", {"methanol+water", "water"}, {0.4, 0.6}, {"methanol", "water"}, {0.4, 0.6}, 1.0, 120.0},
      // a pure record is its own component
      {"Cubix", {"water"}, {1.0}, {"water"}, {1.0}, 1.0, 150.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + c.names[0] + " " + std::to_string(c.P) + " bar");
    Field msg(200);
    use_units("EX", msg);
    ASSERT_EQ(msg.text(), "No errors");
    select(c.model, c.names, c.fractions, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const double v = prop("v", "PT", c.P, c.T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const Transport got = transport("PT", c.P, c.T);
    ASSERT_EQ(got.msg, "No errors");
    select("PCP-SAFT", c.components, c.component_fractions, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const Transport want = transport("Tv", c.T, v);
    ASSERT_EQ(want.msg, "No errors");
    for (int k = 0; k < 7; ++k) {
      EXPECT_NE(got.v[k], NA) << k;
      EXPECT_NEAR(got.v[k], want.v[k], 1e-9 * std::fabs(want.v[k])) << k;
    }
  }
}

}  // namespace
