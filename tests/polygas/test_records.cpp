// The twelve gas records of the fluid database: each loads and sets up; its heat capacity
// reproduces the published ideal-gas polynomial (catches a transcription slip); at 400 K
// and 1 bar every gas is nearly ideal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "entry_support.hpp"
#include "polygas/thermo/ideal_specific_heat.hpp"

namespace {

using namespace polygas_test;

// RPP4, Appendix A: M (kg/kmol), Tc (K), cp0 = a + bT + cT^2 + dT^3 in J/(mol K).
struct Record {
  const char* name;
  double M, Tc, a, b, c, d;
};
const Record records[] = {
    {"nitrogen", 28.014, 126.2, 31.15, -1.357E-02, 2.680E-05, -1.168E-08},
    {"oxygen", 31.998, 154.6, 28.11, -3.680E-06, 1.746E-05, -1.065E-08},
    {"argon", 39.948, 150.8, 20.8, 0, 0, 0},
    {"carbon dioxide", 44.009, 304.1, 19.8, 7.344E-02, -5.602E-05, 1.715E-08},
    {"carbon monoxide", 28.010, 132.9, 30.87, -1.285E-02, 2.789E-05, -1.272E-08},
    {"methane", 16.043, 190.4, 19.25, 5.213E-02, 1.197E-05, -1.132E-08},
    {"ethane", 30.070, 305.4, 5.409, 1.781E-01, -6.938E-05, 8.713E-09},
    {"propane", 44.097, 369.8, -4.224, 3.063E-01, -1.586E-04, 3.215E-08},
    {"hydrogen", 2.016, 33.2, 27.14, 9.274E-03, -1.381E-05, 7.645E-09},
    {"helium", 4.003, 5.19, 20.8, 0, 0, 0},
    {"water", 18.015, 647.3, 32.24, 1.924E-03, 1.055E-05, -3.596E-09},
    {"ammonia", 17.031, 405.5, 27.31, 2.383E-02, 1.707E-05, -1.185E-08},
};

TEST(PolygasRecords, EachLoadsWithItsPublishedConstants) {
  for (const Record& r : records) {
    const Answer m = info(r.name, "M_mol");
    ASSERT_EQ(m.msg, "No errors") << r.name;
    EXPECT_NEAR(m.value, r.M / 1000.0, 1e-15) << r.name;
    EXPECT_NEAR(info(r.name, "T_crit").value, r.Tc, 1e-12 * r.Tc) << r.name;
    for (double T : {300.0, 600.0, 1000.0}) {
      const double cv_molar = r.M * ideal_specific_heat::cv_oo__tdim(T) / 1000.0;
      const double cp0 = r.a + T * (r.b + T * (r.c + T * r.d));
      EXPECT_NEAR(cv_molar, cp0 - 8.314, 1e-9 * (cp0 - 8.314)) << r.name << " at " << T << " K";
    }
    // Z = P / (rho R T) within 3 % of 1.
    const Answer d = prop(r.name, "PT", 1e5, 400.0, "d");
    ASSERT_EQ(d.msg, "No errors") << r.name;
    const double Z = 1e5 / (d.value * 8314.0 / r.M * 400.0);
    EXPECT_NEAR(Z, 1.0, 0.03) << r.name;
    // And the properties an engineer asks for exist.
    for (const char* out : {"h", "s", "cv", "eta", "lambda"}) EXPECT_EQ(prop(r.name, "PT", 1e5, 400.0, out).msg, "No errors") << r.name << " " << out;
  }
}

TEST(PolygasRecords, ListedByTheLibrary) {
  int n = 0;
  static char names[500 * 256];
  polygas_fluids(&n, names, 256);
  EXPECT_EQ(n, 12);
  for (int i = 0; i < n; ++i) {
    const std::string name = trimmed(names + 256 * i, 256);
    bool known = false;
    for (const Record& r : records) known = known || name == r.name;
    EXPECT_TRUE(known) << name;
  }
}

}  // namespace
