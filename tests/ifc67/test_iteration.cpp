// The iteration routines on functions whose roots are known, and on the package's
// own property functions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enthalpix/ifc67.h"
#include "ifc67/fresh_blocks.hpp"
#include "ifc67/printed.hpp"

using ifc67_test::printed;

namespace {

int calls = 0;

// f(x, z) = z^3 - x: the root is the cube root of x. The same in the other order.
double cube_xz(const double* x, const double* z) {
  ++calls;
  return *z * *z * *z - *x;
}
double cube_zx(const double* z, const double* x) { return cube_xz(x, z); }
double cube_zxt(const double* z, const double* x, const double*) { return cube_xz(x, z); }
// A function without a root: always at least 1.
double no_root(const double* x, const double* z) {
  ++calls;
  return 1.0 + *z * *z + 0.0 * *x;
}
double no_root_zx(const double* z, const double* x) { return no_root(x, z); }
double no_root_zxt(const double* z, const double* x, const double*) { return no_root(x, z); }

const std::string kWarningI1 = " *** PWSFTN-WARNING: Maximum number of iterations exceeded (code: PWS_I1) ***\n";

}  // namespace

TEST(Ifc67Iteration, StartValueAtTheRootIsReturnedAtOnce) {
  const double x = 0, y = 8, tol = 1e-10;
  double a = 2, b = 5;
  calls = 0;
  EXPECT_EQ(pws_i1(cube_xz, &x, &y, &a, &b, &tol), 2.0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(b, 5.0);
  a = 0;
  b = 2;
  calls = 0;
  EXPECT_EQ(pws_i2(cube_zx, &x, &y, &a, &b, &tol), 2.0);  // the second start value
  EXPECT_EQ(calls, 2);
  a = 2;
  b = 7;
  EXPECT_EQ(pws_i3(cube_zxt, &x, &y, &a, &b, &tol), 2.0);
}

TEST(Ifc67Iteration, BracketSearchFindsTheRoot) {
  // Target y = 27 and 8 on z^3 - x, x = 0: roots 3 and 2.
  const double x = 0, y = 27, tol = 1e-10;
  double a = 0.5, b = 10;
  EXPECT_NEAR(pws_i1(cube_xz, &x, &y, &a, &b, &tol), 3.0, 1e-9);
  EXPECT_LT(std::fabs(a - b), 9.5);  // the bracket was narrowed in place
  a = 10;
  b = 0.5;
  EXPECT_NEAR(pws_i2(cube_zx, &x, &y, &a, &b, &tol), 3.0, 1e-9);
  a = 0.5;
  b = 10;
  EXPECT_NEAR(pws_i3(cube_zxt, &x, &y, &a, &b, &tol), 3.0, 1e-9);
}

TEST(Ifc67Iteration, SecantBranchWithoutASignChange) {
  // Both start values above the root of z^3 = 8: pws_i2 extrapolates by secants.
  const double x = 0, y = 8, tol = 1e-10;
  double a = 3, b = 4;
  const double z = pws_i2(cube_zx, &x, &y, &a, &b, &tol);
  EXPECT_NEAR(z, 2.0, 1e-9);
  // A linear function: the first secant point is the root, and A and B stay.
  auto linear = [](const double* z, const double* x) { return 2.0 * *z - *x; };
  const double x2 = -5;
  a = 5;
  b = 6;
  EXPECT_DOUBLE_EQ(pws_i2(linear, &x2, &y, &a, &b, &tol), 1.5);  // 2 z + 5 = 8
  EXPECT_EQ(a, 5.0);
  EXPECT_EQ(b, 6.0);
}

TEST(Ifc67Iteration, NoRootInReach) {
  const double x = 0, y = -1, tol = 1e-12;
  double a = -1, b = 2;
  calls = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(pws_i1(no_root, &x, &y, &a, &b, &tol), 0.0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kWarningI1);
  EXPECT_EQ(calls, 82);
  EXPECT_EQ(pwserr.count, 0);  // a warning is not an error
  a = -1;
  b = 2;
  testing::internal::CaptureStdout();
  const double z2 = pws_i2(no_root_zx, &x, &y, &a, &b, &tol);
  a = -1;
  b = 2;
  const double z3 = pws_i3(no_root_zxt, &x, &y, &a, &b, &tol);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  (void)z2;
  (void)z3;
}

TEST(Ifc67Iteration, TemperatureOfSubregion1Entropy) {
  const double p = 1, s = 0.2962775202, tol = 1e-8;
  double a = 50, b = 0.01;
  EXPECT_NEAR(pws_i1(pws_e1, &p, &s, &a, &b, &tol), 20.0, 1e-8);
  EXPECT_LT(std::fabs(a - b), 49.99);
}

TEST(Ifc67Iteration, VolumeAndTemperatureOfSubregion3) {
  const double h = 2000, p = 250, tol = 1e-8;
  double va = 0.0015, vb = 0.008, ta = 350, tb = 400;
  pws_id(pws_d3, &h, pws_a3, &p, &va, &vb, &ta, &tb, &tol);
  EXPECT_TRUE(printed(va, "0.0024504609"));
  EXPECT_EQ(va, vb);
  EXPECT_TRUE(printed(ta, "381.86425"));
  EXPECT_EQ(ta, tb);
  EXPECT_NEAR(pws_d3(&va, &ta), 2000, 2000 * 1e-8);
}

TEST(Ifc67Iteration, SaturationTemperatureBySearch) {
  struct Row {
    double p;
    const char* t;
  };
  const Row rows[] = {{1.01325, "99.999928"},        {10, "179.88443"},       {100, "310.96069"},
                      {165.3512406, "350.00000"}, {0.006112444, "0.0099999961"}};
  for (const Row& r : rows) EXPECT_TRUE(printed(pws_it(&r.p), r.t)) << r.p;
  const double pc = 221.2;
  EXPECT_EQ(pws_it(&pc), 374.15);
  EXPECT_EQ(pwserr.count, 0);
  const double low = 0.005;
  testing::internal::CaptureStdout();
  pws_it(&low);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** PWSFTN-ERROR: Out of range, P=  5.00000000D-03 ***\n");
}
