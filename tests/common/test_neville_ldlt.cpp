// Neville's interpolation and the LDL^T solve of common/: exact for what they
// must reproduce, and a lane of a shared Neville pass gives the bits of its own.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "common/ldlt.hpp"
#include "common/neville.hpp"

using namespace common;

namespace {

double cubic(double x) { return 2 - 3 * x + 0.5 * x * x - 0.25 * x * x * x; }

double one_lane(const double* xa, const double* ya, int m, double x, double& dy) {
  double y = 0;
  neville<8, 1>(xa, m, x, 1, [ya](int i, int) { return ya[i]; }, [&](int, double v, double e) {
    y = v;
    dy = e;
  });
  return y;
}

}  // namespace

// Through four points a cubic comes back (to rounding), between the points, at
// them (the nearest point's ordinate, no correction) and beyond them, in
// increasing and decreasing abscissae.
TEST(Neville, CubicThroughFourPoints) {
  const std::array<std::array<double, 4>, 2> abscissae = {{{-1.0, 0.5, 1.25, 3.0}, {3.0, 1.25, 0.5, -1.0}}};
  for (const auto& xa : abscissae) {
    double ya[4];
    for (int i = 0; i < 4; ++i) ya[i] = cubic(xa[i]);
    for (const double x : {-1.5, -1.0, 0.0, 0.8, 1.25, 2.0, 3.5}) {
      double dy = 0;
      EXPECT_NEAR(one_lane(xa.data(), ya, 4, x, dy), cubic(x), 1e-12) << x;
    }
    double dy = 1;
    EXPECT_EQ(one_lane(xa.data(), ya, 4, xa[2], dy), ya[2]);
  }
  // One point: its ordinate, no correction.
  const double x1 = 2, y1 = 7;
  double dy = 1;
  EXPECT_EQ(one_lane(&x1, &y1, 1, 5.0, dy), 7.0);
  EXPECT_EQ(dy, 0.0);
}

// Three lanes of one pass against three passes of their own, bit for bit.
TEST(Neville, LanesAreIndependentPasses) {
  const double xa[4] = {0.1, 0.35, 0.5, 0.9};
  const double ya[3][4] = {{1, -2, 0.3, 5}, {std::exp(0.1), std::exp(0.35), std::exp(0.5), std::exp(0.9)},
                           {-1e-3, 4e-3, 2e-2, -7e-1}};
  for (const double x : {0.0, 0.2, 0.42, 0.7, 1.3}) {
    double y[3], dy[3];
    neville<4, 3>(xa, 4, x, 3, [&](int i, int l) { return ya[l][i]; }, [&](int l, double v, double e) {
      y[l] = v;
      dy[l] = e;
    });
    for (int l = 0; l < 3; ++l) {
      double e = 0;
      EXPECT_EQ(y[l], one_lane(xa, ya[l], 4, x, e)) << x << " lane " << l;
      EXPECT_EQ(dy[l], e);
    }
  }
}

// Both storage forms solve a symmetric positive definite system and an
// indefinite one (pivots used as they come), and report whether every pivot
// was positive; a second right-hand side is solved with the stored factors.
TEST(Ldlt, BothFormsSolveAndReportThePivots) {
  constexpr int n = 3;
  const double spd[n * n] = {4, 1, 2, 1, 3, 0.5, 2, 0.5, 5};      // column-major, symmetric
  const double indef[n * n] = {1, 2, 0, 2, 1, 1, 0, 1, -3};
  const double x_true[n] = {1, -2, 0.5};
  const LdltOptions forms[] = {{LdltOptions::Form::unit_lower},
                               {LdltOptions::Form::split, true},
                               {LdltOptions::Form::split, false}};
  for (const LdltOptions& o : forms) {
    for (const double* m : {spd, indef}) {
      double a[n * n], b[n] = {0, 0, 0}, b2[n];
      for (int k = 0; k < n * n; ++k) a[k] = m[k];
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) b[i] += m[i + n * j] * x_true[j];
      for (int i = 0; i < n; ++i) b2[i] = 2 * b[i];
      auto at = [&a](int i, int j) -> double& { return a[i + n * j]; };
      EXPECT_EQ(ldlt_factor(n, at, o), m == spd);
      ldlt_solve(n, at, b, o);
      ldlt_solve(n, at, b2, o);
      for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(b[i], x_true[i], 1e-13);
        EXPECT_NEAR(b2[i], 2 * x_true[i], 1e-13);
      }
    }
  }
}
