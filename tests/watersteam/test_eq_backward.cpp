// Backward equations T(p, h) and T(p, s) of regions 1 and 2, and the B23 and B2bc
// boundaries: the release's check values, the consistency of backward and basic
// equations that the release states, and the answer below the boundaries' ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iomanip>

#include "common/notavail.hpp"
#include "watersteam/if97_equations.hpp"
#include "watersteam/same_digits.hpp"

using namespace if97;

namespace {

using if97_test::same_digits;

using Fn = double (*)(double, double);
struct Case {
  const char* name;
  Fn f;
  double x, y, published;
};

void expect_cases(std::initializer_list<Case> cases) {
  for (const Case& c : cases)
    EXPECT_TRUE(same_digits(c.f(c.x, c.y), c.published)) << c.name << "(" << c.x << ", " << c.y << ")";
}

// Subregion choice of the release for region 2 states.
double t2_ph(double p, double h) {
  if (p <= 4.0) return t2a_ph(p, h);
  if (p <= 6.0 || h >= hb2bc_p(p)) return t2b_ph(p, h);
  return t2c_ph(p, h);
}

double t2_ps(double p, double s) {
  if (p <= 4.0) return t2a_ps(p, s);
  return s < 5.85 ? t2c_ps(p, s) : t2b_ps(p, s);
}

}  // namespace

TEST(Backward, Region1Tables7And9) {
  expect_cases({
      {"t1_ph", t1_ph, 3, 500, 0.391798509e3},
      {"t1_ph", t1_ph, 80, 500, 0.378108626e3},
      {"t1_ph", t1_ph, 80, 1500, 0.611041229e3},
      {"t1_ps", t1_ps, 3, 0.5, 0.307842258e3},
      {"t1_ps", t1_ps, 80, 0.5, 0.309979785e3},
      {"t1_ps", t1_ps, 80, 3, 0.565899909e3},
  });
}

TEST(Backward, Region2Table24) {
  expect_cases({
      {"t2a_ph", t2a_ph, 0.001, 3000, 0.534433241e3},
      {"t2a_ph", t2a_ph, 3, 3000, 0.575373370e3},
      {"t2a_ph", t2a_ph, 3, 4000, 0.101077577e4},
      {"t2b_ph", t2b_ph, 5, 3500, 0.801299102e3},
      {"t2b_ph", t2b_ph, 5, 4000, 0.101531583e4},
      {"t2b_ph", t2b_ph, 25, 3500, 0.875279054e3},
      {"t2c_ph", t2c_ph, 40, 2700, 0.743056411e3},
      {"t2c_ph", t2c_ph, 60, 2700, 0.791137067e3},
      {"t2c_ph", t2c_ph, 60, 3200, 0.882756860e3},
  });
}

TEST(Backward, Region2Table29) {
  expect_cases({
      {"t2a_ps", t2a_ps, 0.1, 7.5, 0.399517097e3},
      {"t2a_ps", t2a_ps, 0.1, 8, 0.514127081e3},
      {"t2a_ps", t2a_ps, 2.5, 8, 0.103984917e4},
      {"t2b_ps", t2b_ps, 8, 6, 0.600484040e3},
      {"t2b_ps", t2b_ps, 8, 7.5, 0.106495556e4},
      {"t2b_ps", t2b_ps, 90, 6, 0.103801126e4},
      {"t2c_ps", t2c_ps, 20, 5.75, 0.697992849e3},
      {"t2c_ps", t2c_ps, 80, 5.25, 0.854011484e3},
      {"t2c_ps", t2c_ps, 80, 5.75, 0.949017998e3},
  });
}

TEST(Backward, ReducedFormsMatchPhysicalOnes) {
  EXPECT_EQ(etha1(500), 0.2);
  EXPECT_EQ(sigma1(0.5), 0.5);
  EXPECT_EQ(teta1_ph(3, etha1(500)), t1_ph(3, 500));
  EXPECT_EQ(teta1_ps(3, 0.5), t1_ps(3, 0.5));
  EXPECT_EQ(eta2(3000), 1.5);
  EXPECT_EQ(sigma2a(7.5), 3.75);
  EXPECT_EQ(sigma2b(6), 6 / 0.7853);
  EXPECT_EQ(sigma2c(5.75), 5.75 / 2.9251);
  EXPECT_EQ(teta2a_ph(3, eta2(3000)), t2a_ph(3, 3000));
  EXPECT_EQ(teta2b_ph(5, eta2(3500)), t2b_ph(5, 3500));
  EXPECT_EQ(teta2c_ph(40, eta2(2700)), t2c_ph(40, 2700));
  EXPECT_EQ(teta2a_ps(0.1, sigma2a(7.5)), t2a_ps(0.1, 7.5));
  EXPECT_EQ(teta2b_ps(8, sigma2b(6)), t2b_ps(8, 6));
  EXPECT_EQ(teta2c_ps(20, sigma2c(5.75)), t2c_ps(20, 5.75));
}

// The release's permissible inconsistencies: region 1 |dT| <= 25 mK, region 2 10 mK.
TEST(Backward, Region1ConsistentWithBasicEquation) {
  double worst_h = 0, worst_s = 0;
  for (double T = 273.15; T <= 623.15; T += 5.0)
    for (double p = 0.001; p <= 100.0; p *= 1.25) {
      const double pp = std::max(p, p4_t(T) * 1.0001);
      worst_h = std::max(worst_h, std::fabs(t1_ph(pp, h1_pt(pp, T)) - T));
      worst_s = std::max(worst_s, std::fabs(t1_ps(pp, s1_pt(pp, T)) - T));
    }
  EXPECT_LE(worst_h, 0.025);
  EXPECT_LE(worst_s, 0.025);
}

TEST(Backward, Region2ConsistentWithBasicEquation) {
  // Permissible: 10 mK in subregions 2a and 2b, 25 mK in 2c.
  double worst_h[3] = {0, 0, 0}, worst_s[3] = {0, 0, 0};
  for (double T = 273.15; T <= 1073.15; T += 2.0)
    for (double p = 0.0006; p <= 100.0; p *= 1.05) {
      // Region 2: below the saturation line, and below the B23 line above 623.15 K.
      const double limit = T <= 623.15 ? p4_t(T) : (T <= 863.15 ? pb23_t(T) : 100.0);
      if (p >= limit) continue;
      const double h = h2_pt(p, T), s = s2_pt(p, T);
      const int sub_h = p <= 4.0 ? 0 : (p <= 6.0 || h >= hb2bc_p(p) ? 1 : 2);
      const int sub_s = p <= 4.0 ? 0 : (s < 5.85 ? 2 : 1);
      double& wh = worst_h[sub_h];
      double& ws = worst_s[sub_s];
      wh = std::max(wh, std::fabs(t2_ph(p, h) - T));
      ws = std::max(ws, std::fabs(t2_ps(p, s) - T));
    }
  const double permitted[3] = {0.010, 0.010, 0.025};
  for (int sub = 0; sub < 3; ++sub) {
    EXPECT_LE(worst_h[sub], permitted[sub]) << "T(p, h), subregion 2" << "abc"[sub];
    EXPECT_LE(worst_s[sub], permitted[sub]) << "T(p, s), subregion 2" << "abc"[sub];
    EXPECT_GT(worst_h[sub], 0.0);
  }
}

TEST(Boundaries, B23AndB2bcCheckPoints) {
  EXPECT_TRUE(same_digits(pb23_t(623.15), 0.165291643e2));
  EXPECT_TRUE(same_digits(tb23_p(16.5291643), 0.62315e3, 5));
  EXPECT_EQ(pib23(623.15), pb23_t(623.15));
  EXPECT_EQ(tetab23(16.5291643), tb23_p(16.5291643));
  EXPECT_TRUE(same_digits(pb2bc_h(3516.004323), 0.100000000e3));
  EXPECT_TRUE(same_digits(hb2bc_p(100), 0.3516004323e4, 10));
  EXPECT_EQ(pib2bc(3516.004323), pb2bc_h(3516.004323));
  EXPECT_EQ(etab2bc(100), hb2bc_p(100));
  // Each pair inverts the other along the boundary.
  for (double T : {623.15, 700.0, 863.15}) EXPECT_NEAR(tb23_p(pb23_t(T)), T, 1e-8);
  for (double h : {2800.0, 3000.0, 3516.0}) EXPECT_NEAR(hb2bc_p(pb2bc_h(h)), h, 1e-7);
}

TEST(Boundaries, BelowSquareRootRangeIsNotAvailable) {
  // n5 of B23 is 13.91883977887 MPa, n5 of B2bc 4.5257578905948 MPa: below them the
  // equations have no real value and answer the not-available value, never NaN.
  EXPECT_EQ(tb23_p(13.9), common::NA);
  EXPECT_EQ(tetab23(0.0), common::NA);
  EXPECT_EQ(tb23_p(std::nan("")), common::NA);
  EXPECT_NEAR(tb23_p(13.91883977887), 572.54459862746, 1e-3);
  EXPECT_EQ(hb2bc_p(4.5), common::NA);
  EXPECT_EQ(etab2bc(-1.0), common::NA);
  EXPECT_NEAR(hb2bc_p(4.5257578905949), 2652.6571908428, 0.5);
}
