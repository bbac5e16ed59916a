// Polygas through the public C interface of libEnthalpix: selection, information and
// properties in the internal unit set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "enthalpix/enthalpix.h"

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

TEST(PolygasCapi, NameOutsideTheList) {
  // The fluids table refuses it before the adapter sees it.
  EXPECT_EQ(select("xenon"), "Component(s), xenon not found...");
}

TEST(PolygasCapi, GenericNamesReachTheRecords) {
  ASSERT_EQ(select("CO2"), "No errors");
  char msg[120];
  EXPECT_NEAR(getinfo("T_crit", msg, 6, sizeof msg), 304.1 - 273.15, 1e-12);
}

}  // namespace
