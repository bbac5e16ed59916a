// The IF97 adapter against libWaterSteam: input mapping, output names, the
// property set and the values that are not available.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iterator>
#include <string>

#include "core/adapters/if97_ex.hpp"
#include "support.hpp"

namespace {

using adapter_frame::NA;
using support::trimmed;

double prop(const char* spec, double in1, double in2, const char* name, std::string* msg = nullptr) {
  char m[80];
  const double r = if97_ex::if97_prop(spec, &in1, &in2, name, m, std::strlen(spec), std::strlen(name), sizeof m);
  if (msg) *msg = trimmed(m, sizeof m);
  return r;
}

struct Set {
  double P, T, v, d, h, s, u, q, cv, eta, lambda;
  std::array<double, 20> x, y;
  std::string msg;
};

Set allprops(const char* spec, double in1, double in2) {
  Set r;
  char m[80];
  std::array<double, 20> lnphi{};
  double D[6] = {}, extra = 0;
  const adapter_frame::PropOut out{.P = &r.P, .T = &r.T, .v = &r.v, .d = &r.d, .h = &r.h, .s = &r.s, .u = &r.u,
                                   .q = &r.q, .x = r.x.data(), .y = r.y.data(), .lnphi = lnphi.data(), .cv = &r.cv,
                                   .D = {&D[0], &D[1], &D[2], &D[3], &D[4], &D[5]}, .eta = &r.eta,
                                   .lambda = &r.lambda, .extra = &extra};
  if97_ex::if97_allprops(spec, &in1, &in2, nullptr, out, m, std::strlen(spec), sizeof m);
  r.msg = trimmed(m, sizeof m);
  return r;
}

TEST(IF97Adapter, DensityInputsAndOutputsGoThroughTheVolume) {
  // IF97 Table 33: T = 650 K, rho = 500 kg/m3 gives p = 25.5837018 MPa.
  std::string msg;
  EXPECT_NEAR(prop("Td", 650 - 273.15, 500, "P", &msg), 255.837018, 1e-6);
  EXPECT_EQ(msg, "No errors");
  EXPECT_NEAR(prop("PT", 30, 300 - 273.15, "d"), 1 / 0.100215168e-2, 1e-5);
  EXPECT_NEAR(prop("PT", 30, 300 - 273.15, "c"), 0.150773921e4, 1e-5);
  // The phase suffix plays no part.
  EXPECT_EQ(prop("PT_liq", 30, 26.85, "h"), prop("PT", 30, 26.85, "h"));
}

TEST(IF97Adapter, NamesTheLibraryDoesNotKnow) {
  std::string msg;
  EXPECT_EQ(prop("PT", 30, 26.85, "dP_dT", &msg), NA);
  EXPECT_EQ(msg, "dependent is more than two letters long");
  EXPECT_EQ(prop("PT", 30, 26.85, "zz", &msg), NA);
  EXPECT_EQ(msg, "zz is not a valid dependent variable");
  EXPECT_EQ(prop("QT", 30, 26.85, "h", &msg), NA);
  EXPECT_EQ(msg, "Q is not a valid independent variable");
}

TEST(IF97Adapter, PropertySetsByRegion) {
  const Set r1 = allprops("PT", 30, 26.85);
  EXPECT_EQ(r1.msg, "No errors");
  EXPECT_NEAR(r1.v, 0.100215168e-2, 1e-11);
  EXPECT_DOUBLE_EQ(r1.d, 1 / r1.v);
  EXPECT_EQ(r1.q, 0.0);
  EXPECT_EQ(r1.x[0], 1.0);
  EXPECT_EQ(r1.y[0], 0.0);
  for (int i = 1; i < 20; ++i) {
    EXPECT_EQ(r1.x[i], NA);
    EXPECT_EQ(r1.y[i], NA);
  }
  EXPECT_GT(r1.eta, 0.0);
  EXPECT_GT(r1.lambda, 0.0);

  // Region 3 gives no quality: x and y of the one component are not available either.
  const Set r3 = allprops("Td", 650 - 273.15, 500);
  EXPECT_EQ(r3.msg, "No errors");
  EXPECT_EQ(r3.q, NA);
  EXPECT_EQ(r3.x[0], NA);
  EXPECT_EQ(r3.y[0], NA);
  EXPECT_NEAR(r3.h, 0.186343019e4, 1e-5);

  const Set two = allprops("Tq", 150, 0.25);
  EXPECT_EQ(two.q, 0.25);
  EXPECT_EQ(two.x[0], 0.75);
  EXPECT_EQ(two.y[0], 0.25);
}

TEST(IF97Adapter, RefusedStateLeavesEverythingNotAvailable) {
  const Set r = allprops("PT", 30, -100);  // below the validity range
  EXPECT_EQ(r.msg, "Values of independents are not in range");
  for (double v : {r.P, r.T, r.v, r.d, r.h, r.s, r.u, r.q, r.cv, r.eta, r.lambda, r.x[0], r.y[0]}) EXPECT_EQ(v, NA);
}

TEST(IF97Adapter, ArrayFormOfTheRequest) {
  std::array<double, 4> out;
  out.fill(1.0);
  const int cap = 4;
  double in1 = 30, in2 = 26.85;
  char msg[80];
  if97_ex::if97_props("PT", &in1, &in2, "p,t,v", out.data(), &cap, msg, 2, 5, sizeof msg);
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
  EXPECT_NEAR(out[0], 30, 1e-12);
  EXPECT_NEAR(out[1], 26.85, 1e-9);
  EXPECT_EQ(out[3], NA);
  const int small = 2;
  if97_ex::if97_props("PT", &in1, &in2, "p,t,v", out.data(), &small, msg, 2, 5, sizeof msg);
  EXPECT_EQ(trimmed(msg, sizeof msg), "Error in IF97: more dependents than output elements");
}

// The property set also computes cp and w; the core's following requests of cp and c at the
// same inputs are answered from it. They must equal the library's own answer at those inputs,
// and a request at other inputs, or after a refused set, must not see them.
TEST(IF97Adapter, HeatCapacityAndSoundSpeedAfterAPropertySet) {
  auto direct = [](const char* spec, double in1, double in2) {
    std::array<double, 2> out{NA, NA};
    const int cap = 2;
    char msg[80];
    if97_ex::if97_props(spec, &in1, &in2, "cp,w", out.data(), &cap, msg, std::strlen(spec), 4, sizeof msg);
    return out;
  };
  struct Case { const char* spec; double in1, in2; };
  const Case cases[] = {{"PT", 30, 26.85}, {"PT", 0.35, 426.85}, {"Td", 650 - 273.15, 500}, {"Ph", 30, 115.331273}};
  for (const Case& a : cases) {
    const auto want = direct(a.spec, a.in1, a.in2);
    ASSERT_EQ(allprops(a.spec, a.in1, a.in2).msg, "No errors");
    std::string msg;
    EXPECT_EQ(prop(a.spec, a.in1, a.in2, "cp", &msg), want[0]) << a.spec << " " << a.in1;
    EXPECT_EQ(msg, "No errors");
    EXPECT_EQ(prop(a.spec, a.in1, a.in2, "c", &msg), want[1]) << a.spec << " " << a.in1;
    // Another state after the set: its own values.
    const Case& b = cases[(&a - cases + 1) % std::size(cases)];
    const auto other = direct(b.spec, b.in1, b.in2);
    EXPECT_EQ(prop(b.spec, b.in1, b.in2, "cp"), other[0]) << b.spec << " " << b.in1;
    EXPECT_EQ(prop(b.spec, b.in1, b.in2, "c"), other[1]) << b.spec << " " << b.in1;
  }
  // A refused set leaves nothing to answer from: the request is refused as well.
  ASSERT_NE(allprops("PT", 30, -100).msg, "No errors");
  std::string msg;
  EXPECT_EQ(prop("PT", 30, -100, "cp", &msg), NA);
  EXPECT_NE(msg, "No errors");
}

TEST(IF97Adapter, MessagesAreCutToTheCallersField) {
  double in1 = 30, in2 = 26.85;
  char msg[5];
  const double h = if97_ex::if97_prop("PT", &in1, &in2, "h", msg, 2, 1, sizeof msg);
  EXPECT_NEAR(h, 0.115331273e3, 1e-6);
  EXPECT_EQ(std::string(msg, 5), "No er");
}

}  // namespace
