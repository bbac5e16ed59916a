// Surface tension from the generic transport model through the flat interface, for
// models without a surface tension of their own. The Sastri-Rao correlation depends on
// temperature alone, so a liquid whose density lies outside the range of the Chung
// viscosity and conductivity correlations (liquid water) still has its surface tension.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

struct Answer {
  double value;
  std::string msg;
};

Answer single(SingleFn* fn, const std::string& spec, double in1, double in2) {
  Field msg(200);
  In s(spec);
  const double value = fn(s.data(), &in1, &in2, msg.data(), s.len(), msg.len());
  return {value, msg.text()};
}

// Sastri and Rao, ordinary fluid, with the constants of the component record
// water.ext: Tc 647.3 K, Pc 22.12 MPa, Tb 373.2 K.
double sastri_rao_water(double T) {
  const double tc = 647.3, pc_bar = 221.2, tb = 373.2;
  return 0.158 * std::pow(pc_bar, 0.5) * std::pow(tb, -1.5) * std::pow(tc, 1.85) *
         std::pow((1.0 - T / tc) / (1.0 - tb / tc), 1.222) / 1000.0;
}

TEST(FlatGenericSurfaceTension, LiquidWaterOutsideTheViscosityRange) {
  Field msg(200);
  use_units("SI", msg);
  ASSERT_EQ(msg.text(), "No errors");
  const struct Case {
    const char* model;
    const char* spec;
    double in1, in2;  // SI
    double T;         // K
  } cases[] = {
      {"Kova", "Tq", 300.0, 0.0, 300.0},        {"Kova", "PT", 1e5, 300.0, 300.0},
      {"Cubix", "Tq", 350.0, 0.0, 350.0},       {"Cubix", "PT", 1e6, 400.0, 400.0},
      {"freeCubix", "Tq", 450.0, 0.0, 450.0},   {"PCP-SAFT", "PT", 1e5, 300.0, 300.0},
      {"sPCP-SAFT", "Tq", 500.0, 0.0, 500.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + c.spec + " " + std::to_string(c.in1) + " " + std::to_string(c.in2));
    select(c.model, {"water"}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const Answer sigma = single(surftens, c.spec, c.in1, c.in2);
    EXPECT_EQ(sigma.msg, "No errors");
    EXPECT_NEAR(sigma.value, sastri_rao_water(c.T), 1e-12);
    // The Chung correlations give no viscosity for such a liquid, and the
    // conductivity is not answered beside it.
    for (SingleFn* fn : {&viscosity, &thermcond}) {
      const Answer a = single(fn, c.spec, c.in1, c.in2);
      EXPECT_EQ(a.value, NA);
      EXPECT_EQ(a.msg, "Error in Enthalpix: state outside the range of the transport model");
    }
  }
  // Near room temperature the correlation stays within 4 % of the 1994 IAPWS value
  // that IF97 answers.
  select("IF97", {"water"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  const Answer iapws = single(surftens, "Tq", 300.0, 0.0);
  ASSERT_EQ(iapws.msg, "No errors");
  EXPECT_NEAR(sastri_rao_water(300.0) / iapws.value, 1.0, 0.04);
}

}  // namespace
