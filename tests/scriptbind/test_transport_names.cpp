// Transport properties of a fluid selected by any of its names. The generic transport
// model's component data are named by the fluids' long names; a fluid selected by its
// short name, its CAS number or a model's own name must get the same viscosity,
// conductivity and surface tension as under its long name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

struct Transport {
  double eta, lambda, sigma;
  std::string msg;
};

Transport transport_at(const std::string& spec, double in1, double in2) {
  Transport t{};
  In s(spec);
  SingleFn* fns[] = {viscosity, thermcond, surftens};
  double* out[] = {&t.eta, &t.lambda, &t.sigma};
  for (int k = 0; k < 3; ++k) {
    Field msg(200);
    *out[k] = fns[k](s.data(), &in1, &in2, msg.data(), s.len(), msg.len());
    if (t.msg.empty() || t.msg == "No errors") t.msg = msg.text();
  }
  return t;
}

TEST(FlatTransportNames, EveryNameOfAFluidGivesItsTransportProperties) {
  Field msg(200);
  use_units("SI", msg);
  ASSERT_EQ(msg.text(), "No errors");
  const struct Case {
    const char* model;
    std::vector<std::string> long_names, other_names;
    const char* spec;
    double in1, in2;  // SI
  } cases[] = {
      {"Kova", {"n-butane"}, {"butane"}, "PT", 1e5, 300.0},  // Kova's own name
      {"Kova", {"n-butane"}, {"C4H10"}, "PT", 1e5, 300.0},
      {"Kova", {"n-butane"}, {"106-97-8"}, "PT", 1e5, 300.0},
      {"Kova", {"n-octane"}, {"octane"}, "PT", 1e5, 350.0},
      {"PCP-SAFT", {"propane"}, {"C3H8"}, "PT", 1e5, 300.0},
      {"PCP-SAFT", {"methane", "propane"}, {"CH4", "74-98-6"}, "PT", 1e5, 300.0},
      {"Cubix", {"nitrogen"}, {"N2"}, "PT", 1e5, 300.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + c.other_names[0]);
    const std::vector<double> fractions(c.long_names.size(), 1.0 / c.long_names.size());
    select(c.model, c.long_names, fractions, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const Transport ref = transport_at(c.spec, c.in1, c.in2);
    ASSERT_EQ(ref.msg, "No errors");
    select(c.model, c.other_names, fractions, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const Transport t = transport_at(c.spec, c.in1, c.in2);
    EXPECT_EQ(t.msg, "No errors");
    EXPECT_EQ(t.eta, ref.eta);
    EXPECT_EQ(t.lambda, ref.lambda);
    EXPECT_EQ(t.sigma, ref.sigma);
  }
}

}  // namespace
