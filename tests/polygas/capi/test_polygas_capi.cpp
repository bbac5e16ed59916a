// Polygas through the public C interface of libEnthalpix: selection, information and
// properties in the internal unit set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "enthalpix/enthalpix.h"
#include "polygas/polygas.hpp"

namespace {

std::string trimmed(const char* p, std::size_t n) {
  std::string s(p, n);
  const auto e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

std::string select(const char* gas) {
  char msg[120];
  const int n = 1;
  const double one = 1.0;
  setfluid("Polygas", &n, gas, &one, msg, 7, std::strlen(gas), sizeof msg);
  return trimmed(msg, sizeof msg);
}

TEST(PolygasCapi, NitrogenAnswers) {
  ASSERT_EQ(select("nitrogen"), "No errors");
  char msg[120];
  const double P = 1.0, T = 25.0;
  const double h = calcprop("h", "PT", &P, &T, msg, 1, 2, sizeof msg);
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
  const double h2 = calcprop("h", "PT", &P, &T, msg, 1, 2, sizeof msg);
  EXPECT_EQ(h, h2);
  const double s = calcprop("s", "PT", &P, &T, msg, 1, 2, sizeof msg);
  // Back from (h, s) in the internal units.
  const double Tb = calcprop("T", "hs", &h, &s, msg, 1, 2, sizeof msg);
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
  EXPECT_NEAR(Tb, 25.0, 1e-7);
  const double Pb = calcprop("P", "hs", &h, &s, msg, 1, 2, sizeof msg);
  EXPECT_NEAR(Pb, 1.0, 1e-9);
  const double M = getinfo("M_mol", msg, 5, sizeof msg);
  EXPECT_NEAR(M, 0.028014, 1e-15);
  const double Tc = getinfo("T_crit", msg, 6, sizeof msg);
  EXPECT_NEAR(Tc, 126.2 - 273.15, 1e-12);
}

// The library answers its information keys in any case: each answers in the internal
// units of its key ("t_crit" gave the critical temperature in kelvin, "p_crit" the
// critical pressure in pascal, with "No errors").
TEST(PolygasCapi, InformationKeysInAnyCaseAnswerInTheInternalUnits) {
  ASSERT_EQ(select("nitrogen"), "No errors");
  struct Key {
    const char* key;
    double value;
  } keys[] = {{"T_crit", 126.2 - 273.15}, {"t_crit", 126.2 - 273.15}, {"T_CRIT", 126.2 - 273.15},
              {"P_crit", 33.9},           {"p_crit", 33.9},           {"M_mol", 0.028014},
              {"m_mol", 0.028014}};
  char msg[120];
  for (const Key& k : keys) {
    // The record holds the critical pressure to 1e-10 of its printed 33.9 bar.
    EXPECT_NEAR(getinfo(k.key, msg, std::strlen(k.key), sizeof msg), k.value, 1e-10 * std::fabs(k.value)) << k.key;
    EXPECT_EQ(trimmed(msg, sizeof msg), "No errors") << k.key;
  }
  const double tmin = getinfo("T_min", msg, 5, sizeof msg), tmax = getinfo("T_max", msg, 5, sizeof msg);
  EXPECT_EQ(getinfo("t_min", msg, 5, sizeof msg), tmin);
  EXPECT_EQ(getinfo("t_max", msg, 5, sizeof msg), tmax);
}

TEST(PolygasCapi, NameOutsideTheList) {
  // The fluids table refuses it before the adapter sees it.
  EXPECT_EQ(select("xenon"), "Component(s), xenon not found...");
}

TEST(PolygasCapi, GenericNamesReachTheRecords) {
  ASSERT_EQ(select("CO2"), "No errors");
  char msg[120];
  EXPECT_NEAR(getinfo("T_crit", msg, 6, sizeof msg), 304.1 - 273.15, 1e-12);
}

std::string units(const char* set) {
  char msg[80];
  setunits(set, "PerMass", "", "", msg, std::strlen(set), 7, 0, 0, sizeof msg);
  return trimmed(msg, sizeof msg);
}

class PolygasCapiUnits : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(units("EX"), "No errors"); }
  void TearDown() override { units("EX"); }
};

// The saturated liquid of nitrogen at 100 K in SI: the library's own volume (the fault
// gave 0.0013249775444826818 from libPolygas alone and -8888.8 through the interface).
TEST_F(PolygasCapiUnits, SaturatedLiquidInSI) {
  ASSERT_EQ(select("nitrogen"), "No errors");
  ASSERT_EQ(units("SI"), "No errors");
  char msg[120];
  const double T = 100.0, q = 0.0;
  const double v = calcprop("v", "Tq", &T, &q, msg, 1, 2, sizeof msg);
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
  char m[256];
  const double in1 = 100.0, in2 = 0.0;
  const double lib = polygas_prop("nitrogen", "tq", &in1, &in2, "v", m, 8, 2, 1, sizeof m);
  EXPECT_NEAR(v, lib, 1e-14 * lib);
  EXPECT_NEAR(v, 0.0013249775444826818, 1e-6 * v);
  const double h = calcprop("h", "Tq", &T, &q, msg, 1, 2, sizeof msg);
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
  EXPECT_NE(h, -8888.8);
}

// Water at 200 bar and 100 C: the dense-gas viscosity correlation gives a negative value
// there, and its conductivity 1.43 W/(m K) (liquid water: 0.68). Both are refused, by the
// single-property requests and by calcprop, which answered -8888.8 with "No errors" for the
// viscosity. (At 25 C the state lies below water's range, which starts at the lowest
// temperature of its saturation curve, 58 C.)
TEST_F(PolygasCapiUnits, NoNegativeViscosity) {
  ASSERT_EQ(select("water"), "No errors");
  char msg[120];
  const std::string outside = "Polygas error: state outside the range of the transport model.";
  const double P = 200.0, T = 100.0;
  EXPECT_EQ(viscosity("PT", &P, &T, msg, 2, sizeof msg), -8888.8);
  EXPECT_EQ(trimmed(msg, sizeof msg), outside);
  EXPECT_EQ(thermcond("PT", &P, &T, msg, 2, sizeof msg), -8888.8);
  EXPECT_EQ(trimmed(msg, sizeof msg), outside);
  for (const char* name : {"eta", "viscosity", "lambda", "thermcond"}) {
    const double r = calcprop(name, "PT", &P, &T, msg, std::strlen(name), 2, sizeof msg);
    EXPECT_EQ(r, -8888.8) << name;
    EXPECT_EQ(trimmed(msg, sizeof msg), outside) << name;
  }
  EXPECT_NE(calcprop("h", "PT", &P, &T, msg, 1, 2, sizeof msg), -8888.8);
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
  const double T25 = 25.0;
  EXPECT_EQ(viscosity("PT", &P, &T25, msg, 2, sizeof msg), -8888.8);
  EXPECT_EQ(trimmed(msg, sizeof msg),
            "Error in Enthalpix: temperature 25 C outside the range of Polygas (58.436 to 3099.38 C)");
}

}  // namespace
