// The root finders on analytic functions: convergence, the argument layout of each
// finder, what each answers when 40 steps are not enough, and the zero-denominator
// fallback of the false-position and secant steps.
#include <gtest/gtest.h>

#include <cmath>

#include "watersteam/if97_equations.hpp"

using namespace if97;

namespace {

constexpr double kTol = 1e-8;

// A sign function of z - 0.3: every finder keeps a bracket around 0.3 but never meets
// a tolerance on the function value, so with a tiny relative tolerance it runs out of
// steps.
double step_at_03(double z) { return z < 0.3 ? -1.0 : 1.0; }

}  // namespace

TEST(RootFinders, ConvergeWithTheSoughtVariableInItsPlace) {
  // f = fixed * z^3 with root z = 2 for target 8 fixed.
  auto f_fixed_first = [](double fixed, double z) { return fixed * z * z * z; };
  auto f_sought_first = [](double z, double fixed) { return fixed * z * z * z; };
  double a = 1, b = 3;
  EXPECT_NEAR(iter1(f_fixed_first, 2.0, 16.0, a, b, kTol), 2.0, 1e-7);
  a = 1, b = 3;
  EXPECT_NEAR(iter2(f_sought_first, 2.0, 16.0, a, b, kTol), 2.0, 1e-7);
  // iter3 and iter4 hand the tolerance to f as its third argument.
  double seen = 0;
  auto f3 = [&](double fixed, double z, double tol) { seen = tol; return fixed * z * z * z; };
  auto f4 = [&](double z, double fixed, double tol) { seen = tol; return fixed * z * z * z; };
  a = 1, b = 3;
  EXPECT_NEAR(iter3(f3, 2.0, 16.0, a, b, kTol), 2.0, 1e-7);
  EXPECT_EQ(seen, kTol);
  seen = 0, a = 1, b = 3;
  EXPECT_NEAR(iter4(f4, 2.0, 16.0, a, b, 1e-9), 2.0, 1e-7);
  EXPECT_EQ(seen, 1e-9);
  // Plain functions of the library work as they are: the temperature of region 1 for
  // a given enthalpy, and the saturated-liquid volume of region 3 at 640 K.
  a = 300, b = 600;
  EXPECT_NEAR(iter1(h1_pt, 3.0, h1_pt(3.0, 450.0), a, b, kTol), 450.0, 1e-5);
  double lo = v_min_r3(), hi = v_crit();
  const double vl = iter2(p3_vt, 640.0, p4_t(640.0), lo, hi, kTol);
  EXPECT_NEAR(p3_vt(vl, 640.0), p4_t(640.0), 1e-7);
}

TEST(RootFinders, StartPointThatMeetsTheToleranceIsReturnedAtOnce) {
  int calls = 0;
  auto f = [&](double, double z) { ++calls; return z * z; };
  double a = 2, b = 10;
  EXPECT_EQ(iter1(f, 0.0, 4.0, a, b, kTol), 2.0);
  EXPECT_EQ(calls, 1);  // f is not evaluated at b
  calls = 0, a = 1, b = 2;
  EXPECT_EQ(iter1(f, 0.0, 4.0, a, b, kTol), 2.0);
  EXPECT_EQ(calls, 2);
}

TEST(RootFinders, TargetZeroEndsByTheIntervalTest) {
  // tol = |0 x tolerance| = 0: even an exact root does not end the search; the
  // interval test does.
  auto f = [](double, double z) { return z - 1.0; };
  double a = 0, b = 3;
  const double z = iter1(f, 0.0, 0.0, a, b, kTol);
  EXPECT_NEAR(z, 1.0, 1e-7);
  EXPECT_LE(std::fabs(a - b), 2 * kTol * std::fabs(a) + 1e-12);
}

TEST(RootFinders, SecantPhaseWithoutSignChangeMovesBothEnds) {
  // z^2 = 4 started on [3, 5]: no sign change; iter2 runs secant steps from outside.
  auto f = [](double z, double) { return z * z; };
  double a = 3, b = 5;
  EXPECT_NEAR(iter2(f, 0.0, 4.0, a, b, kTol), 2.0, 1e-7);
  EXPECT_NE(b, 5.0);  // b took an old a
  EXPECT_LT(a, 3.0);  // a left the start interval
}

TEST(RootFinders, AfterFortyStepsIter1And2GiveTheLastPointIter3And4Zero) {
  const double tiny = 1e-300;  // the interval test never ends the search
  double a = 0, b = 1;
  const double z1 = iter1([](double, double z) { return step_at_03(z); }, 0.0, 0.0, a, b, tiny);
  EXPECT_NEAR(z1, 0.3, 1e-6);
  a = 0, b = 1;
  const double z2 = iter2([](double z, double) { return step_at_03(z); }, 0.0, 0.0, a, b, tiny);
  EXPECT_NEAR(z2, 0.3, 1e-6);
  a = 0, b = 1;
  EXPECT_EQ(iter3([](double, double z, double) { return step_at_03(z); }, 0.0, 0.0, a, b, tiny), 0.0);
  a = 0, b = 1;
  EXPECT_EQ(iter4([](double z, double, double) { return step_at_03(z); }, 0.0, 0.0, a, b, tiny), 0.0);
  // The same finders converge normally with a usable tolerance.
  a = 0, b = 1;
  EXPECT_NEAR(iter3([](double, double z, double) { return step_at_03(z); }, 0.0, 0.0, a, b, kTol), 0.3, 1e-7);
}

TEST(RootFinders, EqualFunctionValuesFallBackToBisection) {
  // Secant phase: f(0) = f(2) = 2 with target 1 has no sign change and a zero
  // denominator; the midpoint z = 1 is the answer.
  auto f = [](double z, double) { return (z - 1) * (z - 1) + 1; };
  double a = 0, b = 2;
  EXPECT_EQ(iter2(f, 0.0, 1.0, a, b, kTol), 1.0);
  // Bracket: z (z - 1) (z - 2) on [0, 2] with target 0: both ends are roots, tol is 0
  // and f(a) = f(b); the search goes on from the midpoint and ends at a root.
  auto g = [](double, double z) { return z * (z - 1) * (z - 2); };
  a = 0, b = 2;
  const double z = iter1(g, 0.0, 0.0, a, b, kTol);
  EXPECT_TRUE(std::isfinite(z));
  EXPECT_NEAR(g(0, z), 0.0, 1e-7);
}

namespace {

// a b = 6 and a + b^2 = 11: a = 2, b = 3 (inside the start intervals below).
double f1(double a, double b) { return a + b * b; }
double f2(double a, double b) { return a * b; }

}  // namespace

TEST(RootFinders, TwoDimensionalFindersConverge) {
  for (bool moving : {false, true}) {
    SCOPED_TRACE(moving ? "diter2" : "diter");
    double a_lo = 1, a_hi = 4, b_lo = 2.5, b_hi = 3.8;
    if (moving)
      diter2(f1, 11.0, f2, 6.0, a_lo, a_hi, b_lo, b_hi, kTol);
    else
      diter(f1, 11.0, f2, 6.0, a_lo, a_hi, b_lo, b_hi, kTol);
    EXPECT_EQ(a_lo, a_hi);
    EXPECT_EQ(b_lo, b_hi);
    EXPECT_NEAR(a_lo, 2.0, 1e-6);
    EXPECT_NEAR(b_lo, 3.0, 1e-7);
  }
  // Region 3 by pressure and entropy: volume a, temperature b.
  const double v = 0.002, T = 650;
  double a_lo = v_min_r3(), a_hi = v_max_r3(), b_lo = 623.15, b_hi = 700;
  diter(s3_vt, s3_vt(v, T), p3_vt, p3_vt(v, T), a_lo, a_hi, b_lo, b_hi, kTol);
  EXPECT_NEAR(a_lo, v, 1e-7);
  EXPECT_NEAR(b_lo, T, 1e-4);
}

TEST(RootFinders, TwoDimensionalStartAtTheLowerEnd) {
  // A residual at b_lo that meets the tolerance ends the search at once; one at b_hi
  // does not.
  int inner_calls = 0;
  auto g2 = [&](double a, double b) { ++inner_calls; return f2(a, b); };
  double a_lo = 1, a_hi = 4, b_lo = 3, b_hi = 3.8;
  diter(f1, 11.0, g2, 6.0, a_lo, a_hi, b_lo, b_hi, kTol);
  EXPECT_NEAR(a_lo, 2.0, 1e-6);
  EXPECT_EQ(b_lo, 3.0);
  EXPECT_EQ(b_hi, 3.0);
  const int calls_at_low_end = inner_calls;
  inner_calls = 0;
  a_lo = 1, a_hi = 4, b_lo = 2.5, b_hi = 3;
  diter(f1, 11.0, g2, 6.0, a_lo, a_hi, b_lo, b_hi, kTol);
  EXPECT_NEAR(b_lo, 3.0, 1e-7);
  EXPECT_GT(inner_calls, calls_at_low_end);
}

TEST(RootFinders, TwoDimensionalWithoutConvergenceWritesNoAnswer) {
  // The outer residual jumps at b = 3.3 and the tolerance is too small for the
  // interval test: after 40 outer steps b_lo and b_hi hold the last interval; diter
  // leaves a_lo and a_hi at the caller's values, diter2 at the inner solutions of the
  // last ends.
  auto jump = [](double, double b) { return b < 3.3 ? -1.0 : 1.0; };
  const double tiny = 1e-300;
  double a_lo = 1, a_hi = 4, b_lo = 2.5, b_hi = 3.8;
  diter(jump, 0.0, f2, 6.0, a_lo, a_hi, b_lo, b_hi, tiny);
  EXPECT_EQ(a_lo, 1.0);
  EXPECT_EQ(a_hi, 4.0);
  EXPECT_LE(b_lo, 3.3);
  EXPECT_GE(b_hi, 3.3);
  EXPECT_NE(b_lo, b_hi);
  a_lo = 1, a_hi = 4, b_lo = 2.5, b_hi = 3.8;
  diter2(jump, 0.0, f2, 6.0, a_lo, a_hi, b_lo, b_hi, tiny);
  EXPECT_NE(b_lo, b_hi);
  EXPECT_NEAR(a_lo, 6.0 / b_lo, 1e-6);
  EXPECT_NEAR(a_hi, 6.0 / b_hi, 1e-6);
}
