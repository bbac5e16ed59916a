// The model "Kova" through the public C interface of libEnthalpix with libKova loaded:
// selection by the fluids table's names, water against IAPWS-95 within the accuracy of its
// equation of state, round trips, saturation of two more substances, air and moist air.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../fields.hpp"
#include "enthalpix/enthalpix.h"

namespace {

using support::trimmed;

std::string select(const char* name, double fraction = 1.0) {
  char msg[80];
  std::memset(msg, ' ', sizeof msg);
  const int n = 1;
  setfluid("Kova", &n, name, &fraction, msg, 4, std::strlen(name), sizeof msg);
  return trimmed(msg, sizeof msg);
}

class KovaCApi : public testing::Test {
 protected:
  void SetUp() override {
    char msg[80];
    setunits("EX", "PerMass", "", "", msg, 2, 7, 0, 0, sizeof msg);
    ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
  }
};

// IAPWS-95 values (Wagner and Pruss 2002): bar, degrees Celsius, m3/kg, kJ/kg, kJ/(kg K), m/s.
TEST_F(KovaCApi, WaterAgainstIapws95) {
  ASSERT_EQ(select("water"), "No errors");
  struct Ref {
    double P, T, v, h, cp, c;
  };
  const Ref refs[] = {{1.0, 25.0, 0.00100296, 104.92, 4.1813, 1496.7}, {10.0, 300.0, 0.257988, 3051.63, 2.1425, 578.49}};
  for (const Ref& r : refs) {
    SCOPED_TRACE(r.T);
    double P, T, v, d, h, s, u, q, x[20], y[20], cv, cp, c, al, be, ch, fi, ks, ps, ze, th, ka, ga, eta, la;
    char msg[80];
    allprops("PT", &r.P, &r.T, &P, &T, &v, &d, &h, &s, &u, &q, x, y, &cv, &cp, &c, &al, &be, &ch, &fi, &ks, &ps, &ze,
             &th, &ka, &ga, &eta, &la, msg, 2, sizeof msg);
    ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
    EXPECT_NEAR(v, r.v, 0.0015 * r.v);
    EXPECT_NEAR(h, r.h, 2.0);
    EXPECT_NEAR(cp, r.cp, 0.01 * r.cp);
    EXPECT_NEAR(c, r.c, 0.01 * r.c);
    EXPECT_DOUBLE_EQ(d, 1.0 / v);
    // Back from (P, h) and (P, s).
    EXPECT_NEAR(temperature("Ph", &r.P, &h, msg, 2, sizeof msg), r.T, 0.005);
    EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
    EXPECT_NEAR(temperature("Ps", &r.P, &s, msg, 2, sizeof msg), r.T, 0.005);
    EXPECT_NEAR(enthalpy("PT", &r.P, &r.T, msg, 2, sizeof msg), h, 1e-12);
  }
  char msg[80];
  EXPECT_NEAR(getinfo("T_crit", msg, 6, sizeof msg), 647.286 - 273.15, 1e-9);
  EXPECT_NEAR(tcrit(msg, sizeof msg), 647.286 - 273.15, 1e-9);
  EXPECT_NEAR(mmol(msg, sizeof msg), 8.31451 / 461.51, 1e-12);
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
}

// Normal boiling points from the saturation functions: R22 232.41 K (its equation), propane
// 231.04 K (reference equation of state; the eleven-constant equation is 0.21 K above it).
TEST_F(KovaCApi, BoilingPoints) {
  struct Case {
    const char* name;
    double T, tol;
  };
  for (const Case& c : {Case{"R22", 232.41 - 273.15, 0.005}, Case{"propane", 231.036 - 273.15, 0.25}}) {
    ASSERT_EQ(select(c.name), "No errors") << c.name;
    const double P = 1.01325, q = 0.0;
    char msg[80];
    EXPECT_NEAR(temperature("Pq", &P, &q, msg, 2, sizeof msg), c.T, c.tol) << c.name;
    EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
  }
}

// Ideal-gas air and moist air (w = 0.01) at 1 atm and 25 degrees Celsius: v = (Ra + w Rw) T / P
// per kilogram of dry air.
TEST_F(KovaCApi, AirAndMoistAir) {
  struct Case {
    const char* name;
    double w, v;
  };
  for (const Case& c : {Case{"air", 1.0, 287.0686 * 298.15 / 101325},
                        Case{"moist air", 0.01, (287.0686 + 0.01 * 461.51) * 298.15 / 101325}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(select(c.name, c.w), "No errors");
    const double Pin = 1.01325, Tin = 25.0;
    double P, T, v, d, h, s, u, q, x[20], y[20], cv, cp, cc, al, be, ch, fi, ks, ps, ze, th, ka, ga, eta, la;
    char msg[80];
    allprops("PT", &Pin, &Tin, &P, &T, &v, &d, &h, &s, &u, &q, x, y, &cv, &cp, &cc, &al, &be, &ch, &fi, &ks, &ps,
             &ze, &th, &ka, &ga, &eta, &la, msg, 2, sizeof msg);
    ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
    EXPECT_NEAR(v, c.v, 1e-9 * c.v);
    EXPECT_NEAR(T, 25.0, 1e-9);
    EXPECT_NEAR(temperature("Ph", &Pin, &h, msg, 2, sizeof msg), 25.0, 1e-3);
  }
  char msg[80];
  EXPECT_NEAR(mmol(msg, sizeof msg), 8.31451 / (287.0686 + 0.01 / 1.01 * (461.51 - 287.0686)), 1e-7);
}

}  // namespace
