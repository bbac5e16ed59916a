// The model "Cubix" through the public C interface of libEnthalpix with libCubix loaded:
// a pure record and a binary record selected by the fluids table's names, in the
// internal and SI unit sets, the information keys and the vapour-pressure fit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <utility>
#include <functional>

#include "../capi_state.hpp"
#include "enthalpix/enthalpix.h"

namespace {

using support::all;
using support::State;
using support::trimmed;
using support::units;

std::string select(const char* name) {
  char msg[120];
  std::memset(msg, ' ', sizeof msg);
  const int n = 1;
  const double x = 1.0;
  setfluid("Cubix", &n, name, &x, msg, 5, std::strlen(name), sizeof msg);
  return trimmed(msg, sizeof msg);
}

class CubixCApi : public testing::Test {
 protected:
  void SetUp() override {
    setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_DIR "/fluids", 1);
    // Another fluid than the cases select, so that each case's selection is read
    // anew and not answered "Same fluid" because an earlier case made it.
    ASSERT_EQ(select("nitrogen"), "No errors");
  }
};

TEST_F(CubixCApi, PureRecordInTwoUnitSets) {
  ASSERT_EQ(select("water"), "No errors");
  units("EX");
  const State ex = all("PT", 1.0, 150.0);
  ASSERT_EQ(ex.msg, "No errors");
  EXPECT_DOUBLE_EQ(ex.d, 1.0 / ex.v);
  units("SI");
  const State si = all("PT", 1e5, 423.15);
  ASSERT_EQ(si.msg, "No errors");
  EXPECT_NEAR(si.v, ex.v, 1e-12 * ex.v);
  EXPECT_NEAR(si.h, 1000 * ex.h, 1e-9 * std::fabs(si.h));
  EXPECT_NEAR(si.s, 1000 * ex.s, 1e-9 * std::fabs(si.s));
  EXPECT_NEAR(si.cp, 1000 * ex.cp, 1e-9 * si.cp);
  EXPECT_NEAR(si.c, ex.c, 1e-9 * si.c);
  // Steam at 1 bar, 150 degC: P v / (R T / M) = 0.99 for this cubic (IAPWS: 0.9923).
  EXPECT_NEAR(1e5 * si.v / (8.314 * 423.15 / 0.018015), 0.99, 0.005);
  char msg[80];
  EXPECT_NEAR(getinfo("T_crit", msg, 6, sizeof msg), 374.15, 1e-6);
  EXPECT_NEAR(getinfo("P_crit", msg, 6, sizeof msg), 221.2, 1e-8);  // internal units (bar), as every model
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
}

TEST_F(CubixCApi, BinaryRecordAndItsComponents) {
  ASSERT_EQ(select("methanol/water"), "No errors");
  units("EX");
  char msg[80];
  EXPECT_NEAR(getinfo("M_mol", msg, 5, sizeof msg), 0.5 * (32.042 + 18.015) / 1000, 1e-15);
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
  const State one = all("PT_1ph", 10.0, 426.85);
  ASSERT_EQ(one.msg, "No errors");
  EXPECT_NEAR(10e5 * one.v / (8.314 * 700.0 / 0.0250285), 1.0, 0.05);
}

// A molar mass the caller gave setunits_mmol stays in force after a request that
// converts a phase with its own molar mass: the pairs were put back with the fluid's
// molar mass instead (h per mole of methanol/water at 1 bar, 355 K: -8692 J/mol for
// 0.05 kg/mol before, -4351 after an allprops "PT_liq").
TEST_F(CubixCApi, GivenMolarMassOutlivesAPhaseRequest) {
  ASSERT_EQ(select("methanol/water"), "No errors");
  char msg[120];
  const double mmol = 0.05, P = 1e5, T = 355.0;
  setunits_mmol("SI", "PerMole", "", "", &mmol, msg, 2, 7, 0, 0, sizeof msg);
  ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
  auto h_of_fluid = [&] {
    const double h = calcprop("h", "PT", &P, &T, msg, 1, 2, sizeof msg);
    EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
    return h;
  };
  const double h0 = h_of_fluid();
  EXPECT_NEAR(h0, support::all("PT", P, T).h, 0.0);
  const std::vector<std::pair<const char*, std::function<void()>>> phase_requests = {
      {"allprops PT_liq", [&] { EXPECT_EQ(support::all("PT_liq", P, T).msg, "No errors"); }},
      {"allprops PT_vap", [&] { EXPECT_EQ(support::all("PT_vap", P, T).msg, "No errors"); }},
      {"calcprop h PT_liq", [&] { calcprop("h", "PT_liq", &P, &T, msg, 1, 6, sizeof msg); }},
      {"density PT_vap", [&] { density("PT_vap", &P, &T, msg, 6, sizeof msg); }},
  };
  for (const auto& [what, request] : phase_requests) {
    request();
    EXPECT_EQ(h_of_fluid(), h0) << "after " << what;
  }
}

}  // namespace
