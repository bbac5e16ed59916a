// States that single models answered wrongly through the flat interface, asked the way a
// caller asks them: IF97 region 2 by (P, h), Critix at a quality outside 0..1, Polygas's
// transport by every route, Tabulon's saturation set.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <utility>

#include "scriptbind/flat.hpp"
#include "scriptbind/property_set.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

double single(double (*fn)(const char*, const double*, const double*, char*, const int*, const int*),
              const std::string& spec, double in1, double in2, Field& msg) {
  In s(spec);
  return fn(s.data(), &in1, &in2, msg.data(), s.len(), msg.len());
}

// IF97 region 2 by (P, h): the temperature of the state the enthalpy came from, and the
// enthalpy given back (the backward equation alone gave 400.01635 degrees Celsius and an
// enthalpy 0.104 kJ/kg high at 200 bar, 400 degrees Celsius).
TEST(ModelStates, If97RegionTwoByPressureAndEnthalpy) {
  Field msg(256);
  select_if97(msg);
  use_units("EX", msg);
  ASSERT_EQ(msg.text(), "No errors");
  const double h = single(enthalpy, "PT", 200.0, 400.0, msg);
  ASSERT_EQ(msg.text(), "No errors");
  EXPECT_NEAR(single(temperature, "Ph", 200.0, h, msg), 400.0, 1e-5);
  EXPECT_NEAR(single(enthalpy, "Ph", 200.0, h, msg), h, 1e-7 * h);
  EXPECT_EQ(msg.text(), "No errors");
}

// Critix refuses a vapour quality outside 0..1 as the other models do (it answered the
// saturated vapour: enthalpy("Tq", 370, 1.5) and ("Tq", 370, -0.5) 2336.756 kJ/kg).
TEST(ModelStates, CritixQualityOutsideZeroToOne) {
  Field msg(256);
  select("Critix", {"water"}, {1.0}, msg);
  use_units("EX", msg);
  ASSERT_EQ(msg.text(), "No errors");
  const struct {
    const char* spec;
    double in1, q;
  } cases[] = {{"Tq", 370.0, 1.5}, {"Tq", 370.0, -0.5}, {"Pq", 210.0, 1.5}, {"Pq", 210.0, -1e-9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.spec) + " q " + std::to_string(c.q));
    EXPECT_EQ(single(enthalpy, c.spec, c.in1, c.q, msg), NA);
    EXPECT_NE(msg.text(), "No errors");
    EXPECT_NE(msg.text().find("q < 0 or q > 1"), std::string::npos) << msg.text();
    EXPECT_EQ(single(density, c.spec, c.in1, c.q, msg), NA);
    EXPECT_EQ(all(c.spec, c.in1, c.q, msg)[AllProps::h], NA);
    EXPECT_NE(msg.text(), "No errors");
  }
  for (double q : {0.0, 1.0}) {
    single(enthalpy, "Tq", 370.0, q, msg);
    EXPECT_EQ(msg.text(), "No errors") << q;
  }
}

struct Transport {
  double eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho, sigma;
};

Transport transport(const std::string& spec, double in1, double in2, Field& msg) {
  Transport t{};
  In s(spec);
  alltransprops(s.data(), &in1, &in2, &t.eta, &t.deta_dT, &t.deta_drho, &t.lambda, &t.dlambda_dT, &t.dlambda_drho,
                &t.sigma, msg.data(), s.len(), msg.len());
  return t;
}

// Polygas's viscosity and conductivity are one value by every route: alltransprops gave the
// generic model's (nitrogen at 1 bar, 25 degrees Celsius: 1.7663e-5 against 1.6512e-5 Pa s),
// and at q = 0 viscosity() refused the saturated liquid that allprops and calcprop answered.
TEST(ModelStates, PolygasTransportByEveryRoute) {
  Field msg(256);
  use_units("EX", msg);
  const struct {
    const char* gas;
    const char* spec;
    double in1, in2;
  } cases[] = {{"nitrogen", "PT", 1.0, 25.0},  {"nitrogen", "PT", 100.0, -100.0}, {"water", "PT", 1.0, 150.0},
               {"nitrogen", "Tq", -180.0, 0.0}, {"nitrogen", "Tq", -180.0, 1.0},   {"nitrogen", "Pq", 10.0, 0.0},
               {"carbon dioxide", "Tq", 0.0, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.gas) + " " + c.spec + " " + std::to_string(c.in1) + " " + std::to_string(c.in2));
    select("Polygas", {c.gas}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const double eta = single(viscosity, c.spec, c.in1, c.in2, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const double lambda = single(thermcond, c.spec, c.in1, c.in2, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const Transport t = transport(c.spec, c.in1, c.in2, msg);
    EXPECT_EQ(msg.text(), "No errors");
    EXPECT_EQ(t.eta, eta);
    EXPECT_EQ(t.lambda, lambda);
    for (double d : {t.deta_dT, t.deta_drho, t.dlambda_dT, t.dlambda_drho}) EXPECT_EQ(d, NA);
    const AllProps a = all(c.spec, c.in1, c.in2, msg);
    EXPECT_EQ(a[AllProps::eta], eta);
    EXPECT_EQ(a[AllProps::lambda], lambda);
    EXPECT_EQ(prop("eta", c.spec, c.in1, c.in2, msg), eta);
    EXPECT_EQ(prop("lambda", c.spec, c.in1, c.in2, msg), lambda);
    // The saturated liquid's other quantities by the single route as in the set.
    EXPECT_EQ(prop("cv", c.spec, c.in1, c.in2, msg), a[AllProps::cv]);
  }
  // The surface tension of the set is the one surftens answers.
  select("Polygas", {"water"}, {1.0}, msg);
  EXPECT_EQ(transport("PT", 1.0, 150.0, msg).sigma, single(surftens, "PT", 1.0, 150.0, msg));
}

// Polygas states inside the saturation dome given by a pair the model answers only in one
// phase: refused as two-phase states (they answered "no solution found for the state").
TEST(ModelStates, PolygasWetStatesByOnePhasePairs) {
  Field msg(256);
  use_units("EX", msg);
  select("Polygas", {"nitrogen"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  for (double q : {0.01, 0.4, 0.9}) {
    const AllProps w = all("Tq", -180.0, q, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const struct {
      const char* pair;
      int a, b;
    } pairs[] = {{"vh", AllProps::v, AllProps::h}, {"vs", AllProps::v, AllProps::s}, {"vu", AllProps::v, AllProps::u},
                 {"dh", AllProps::d, AllProps::h}, {"ds", AllProps::d, AllProps::s}, {"du", AllProps::d, AllProps::u},
                 {"Ts", AllProps::T, AllProps::s}, {"Pv", AllProps::P, AllProps::v}, {"Pd", AllProps::P, AllProps::d}};
    for (const auto& p : pairs) {
      SCOPED_TRACE(std::string(p.pair) + " q " + std::to_string(q));
      EXPECT_EQ(single(temperature, p.pair, w[p.a], w[p.b], msg), NA);
      std::string lower(p.pair);
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_EQ(msg.text(), "Polygas error: calculation as function of " + lower +
                                " not available in the two-phase region.");
    }
  }
  // A one-phase state next to the dome is still answered.
  const AllProps g = all("PT", 4.0, -175.0, msg);
  ASSERT_EQ(msg.text(), "No errors");
  EXPECT_NEAR(single(temperature, "vh", g[AllProps::v], g[AllProps::h], msg), -175.0, 1e-6);
}

// Tabulon's saturation set: the state and the saturation values at its pressure (it refused
// every state with 'input pair = "pq" not supported', a pair the caller never gave).
TEST(ModelStates, TabulonSaturationSet) {
  Field msg(256);
  use_units("EX", msg);
  select("Tabulon", {std::string(ENTHALPIX_BUILD_DIR) + "/fluids/water_if97.tbl"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  for (const auto& st : {std::pair{10.0, 300.0}, {10.0, 100.0}, {1.02, 200.0}, {100.0, 250.0}}) {
    SCOPED_TRACE(std::to_string(st.first) + " bar, " + std::to_string(st.second) + " C");
    double o[23], x[20], y[20], sat[10];
    In s("PT");
    allpropssat(s.data(), &st.first, &st.second, o + 0, o + 1, o + 2, o + 3, o + 4, o + 5, o + 6, o + 7, x, y, o + 8,
                o + 9, o + 10, o + 11, o + 12, o + 13, o + 14, o + 15, o + 16, o + 17, o + 18, o + 19, o + 20, o + 21,
                o + 22, sat + 0, sat + 1, sat + 2, sat + 3, sat + 4, sat + 5, sat + 6, sat + 7, sat + 8, sat + 9,
                msg.data(), s.len(), msg.len());
    ASSERT_EQ(msg.text(), "No errors");
    const double P = o[0];
    const AllProps liq = all("Pq", P, 0.0, msg), vap = all("Pq", P, 1.0, msg);
    ASSERT_EQ(msg.text(), "No errors");
    // The saturated phases at the state's pressure as the table answers it.
    const double want[5] = {liq[AllProps::d], vap[AllProps::d], liq[AllProps::h], vap[AllProps::h], vap[AllProps::T]};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(sat[k], want[k], 1e-9 * std::fabs(want[k])) << k;
    for (int k = 5; k < 10; ++k) EXPECT_NE(sat[k], NA) << k;
    EXPECT_GT(sat[9], 0.0);  // T_sat rises with P
  }
}

}  // namespace
