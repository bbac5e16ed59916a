// The L D L^T solver of the flash codes and the Brent root finders of the state
// solvers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chainpolar/states/brent_root.hpp"
#include "chainpolar/equilibrium/ldl_module.hpp"

namespace {

using namespace ldl_module;
using namespace brent_root_module;

TEST(Ldl, TwoByTwoFactorsAndSolution) {
  double a[4] = {4, 2, 99, 3};  // lower triangle given; 99 above the diagonal is ignored
  double b[2] = {2, 1};
  ldldec2(2, 2, a, b, 3);
  EXPECT_EQ(a[0], 4);    // d1
  EXPECT_EQ(a[1], 2);    // l21 d1
  EXPECT_EQ(a[2], 0.5);  // l21
  EXPECT_EQ(a[3], 2);    // d2
  EXPECT_DOUBLE_EQ(b[0], 0.5);
  EXPECT_DOUBLE_EQ(b[1], 0);
}

TEST(Ldl, IndefiniteMatrixIsSolvedWithItsNegativePivot) {
  double a[4] = {1, 2, 0, 1};
  double b[2] = {3, 3};  // x = (1, 1)
  ldldec2(2, 2, a, b, 3);
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(a[3], -3);
  EXPECT_DOUBLE_EQ(b[0], 1);
  EXPECT_DOUBLE_EQ(b[1], 1);
}

// A symmetric 4 x 4 system with leading dimension 6, as the flash codes pass it.
struct System {
  static constexpr int lda = 6, n = 4;
  double a[lda * n];
  double x[n] = {1, -2, 0.5, 3};
  double b[n];
  explicit System(double upper) {
    const double m[4][4] = {{10, 1, 2, -1}, {1, 8, 0.5, 2}, {2, 0.5, -6, 1}, {-1, 2, 1, 9}};
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < lda; ++i) a[i + lda * j] = i < n ? (i >= j ? m[i][j] : upper) : 1e300;
    for (int i = 0; i < n; ++i) {
      b[i] = 0;
      for (int j = 0; j < n; ++j) b[i] += m[i][j] * x[j];
    }
  }
};

TEST(Ldl, BothVariantsSolveAndSplitModesAgree) {
  using Fn = void (*)(int, int, double*, double*, int);
  for (Fn f : {Fn(ldldec2), Fn(ldldec)}) {
    System one(0), split(-55);  // entries above the diagonal have no effect
    f(System::lda, System::n, one.a, one.b, 3);
    f(System::lda, System::n, split.a, split.b, 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(split.b[i], System(-55).b[i]) << "mode 1 leaves b alone";
    f(System::lda, System::n, split.a, split.b, 2);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(one.b[i], one.x[i], 1e-13);
      EXPECT_EQ(split.b[i], one.b[i]);
    }
    // A second right-hand side with the same factors.
    double b2[4] = {10, 1, 2, -1};  // first column: x = e1
    f(System::lda, System::n, split.a, b2, 2);
    EXPECT_NEAR(b2[0], 1, 1e-14);
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(b2[i], 0, 1e-14);
    for (int i = 4; i < System::lda; ++i) EXPECT_EQ(split.a[i], 1e300) << "rows beyond n untouched";
  }
}

TEST(Ldl, ReciprocalVariantKeepsOneOverThePivots) {
  System p(0), r(0);
  ldldec2(System::lda, System::n, p.a, p.b, 1);
  ldldec(System::lda, System::n, r.a, r.b, 1);
  for (int k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(r.a[k + System::lda * k], 1 / p.a[k + System::lda * k]);
    for (int j = 0; j < 4; ++j) {
      if (j == k) continue;
      EXPECT_EQ(r.a[j + System::lda * k], p.a[j + System::lda * k]);
    }
  }
}

TEST(Ldl, EdgeOrders) {
  double a[1] = {4}, b[1] = {2};
  ldldec2(1, 1, a, b, 3);
  EXPECT_EQ(a[0], 4);
  EXPECT_EQ(b[0], 0.5);
  double z[4] = {0, 1, 0, 1}, bz[2] = {1, 1};
  ldldec2(2, 2, z, bz, 3);
  EXPECT_FALSE(std::isfinite(bz[0]) && std::isfinite(bz[1])) << "a zero pivot gives non-finite values";
  double u[1] = {3}, bu[1] = {5};
  ldldec2(1, 0, u, bu, 3);
  ldldec(1, -1, u, bu, 3);
  EXPECT_EQ(u[0], 3);
  EXPECT_EQ(bu[0], 5);
}

// ---------------------------------------------------------------- Brent

// A single-phase state routine: h = 1000 (T - 300) + 2 (T - 300)^2 + P / 1e5 at
// given (T, P), counting its calls; fails where T > fail_above.
struct Routine {
  int calls = 0;
  double fail_above = 1e300;
  bool nan_above_350 = false;
  void operator()(double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
    ++calls;
    if (T > fail_above) {
      msg = "state routine failed";
      return;
    }
    const double d = T - 300;
    h = 1000 * d + 2 * d * d + P / 1e5;
    v = 8.314 * T / P;
    u = h - P * v;
    s = std::log(T);
    if (nan_above_350 && T > 350) h = std::numeric_limits<double>::quiet_NaN();
    msg = "No errors   ";  // blank-padded success
  }
};

struct BrentCase {
  const char* name;
  double x1, x2, target;
  double fail_above = 1e300;
  bool nan = false;
  double root;  // expected result
  const char* msg;
  int calls = -1;  // expected evaluations (-1: not checked)
};

TEST(Brent, SinglePhaseCases) {
  // h(T) at P = 1e5: h(310) = 1000*10 + 200 + 1 = 10201.
  const BrentCase cases[] = {
      {"root inside", 250, 400, 10201, 1e300, false, 310, "No errors   "},
      {"reversed bracket", 400, 250, 10201, 1e300, false, 310, "No errors   "},
      {"zero at x1", 310, 400, 10201, 1e300, false, 310, "No errors   ", 1},
      {"zero at x2", 250, 310, 10201, 1e300, false, 310, "No errors   ", 2},
      {"equal signs", 320, 400, 10201, 1e300, false, 0, "Brent_Root: root not bracketed...", 2},
      {"fails at the first end", 400, 250, 10201, 380, false, 0, "state routine failed", 1},
      {"fails inside", 250, 400, 10201, 305, false, 0, "state routine failed"},
      {"not a number inside", 250, 400, 10201, 1e300, true, 0, "Brent_Root: no convergence..."},
      {"not a number at the first end", 400, 250, 10201, 1e300, true, 0, "Brent_Root: no convergence...", 1},
  };
  for (const BrentCase& c : cases) {
    SCOPED_TRACE(c.name);
    Routine f;
    f.fail_above = c.fail_above;
    f.nan_above_350 = c.nan;
    double vars[6] = {0, 1e5, 0, 0, c.target, 0};
    const int ptr[2] = {kT, kH};
    std::string msg = "untouched";
    const double r = brent_root_1ph(f, c.x1, c.x2, vars, ptr, msg);
    EXPECT_NEAR(r, c.root, 1e-9);
    EXPECT_EQ(msg, c.msg);
    EXPECT_EQ(vars[kH], c.target) << "the matched slot holds its target";
    EXPECT_EQ(vars[kP], 1e5);
    if (c.calls >= 0) {
      EXPECT_EQ(f.calls, c.calls);
    }
    EXPECT_LE(f.calls, 102);
    if (std::string(c.msg).rfind("No errors", 0) == 0) {
      EXPECT_NEAR(vars[kT], r, 1e-9) << "the slots belong to the last value tried";
      EXPECT_NEAR(vars[kV], 8.314 * vars[kT] / 1e5, 1e-12);
    }
  }
}

TEST(Brent, NoConvergenceInHundredPasses) {
  // A residual with its root at 0 and a flat cube root: the relative step
  // tolerance shrinks with the estimate, so 100 passes do not suffice.
  int calls = 0;
  auto f = [&](double& T, double&, double&, double&, double& h, double&, std::string& msg) {
    ++calls;
    h = std::cbrt(T - 1e-200);
    msg = "No errors";
  };
  double vars[6] = {0, 0, 0, 0, 0, 0};
  const int ptr[2] = {kT, kH};
  std::string msg;
  const double r = brent_root_1ph(f, -1, 2, vars, ptr, msg);
  EXPECT_EQ(msg, "Brent_Root: no convergence...");
  EXPECT_EQ(calls, 102);
  EXPECT_LT(std::fabs(r), 1e-3);
}

TEST(Brent, NestedFindersAndTheTwoPhaseForm) {
  // Outer: vary P until s matches; the state routine finds T for a given h with an
  // inner finder of its own (as the h-s solver does through the P-h routine).
  Routine tp;
  auto ph = [&](double& T, double& P, double& v, double& u, double& h, double& s, std::string& msg) {
    double inner[6] = {0, P, 0, 0, h, 0};
    const int ptr[2] = {kT, kH};
    T = brent_root_1ph(tp, 200, 500, inner, ptr, msg);
    v = inner[kV];
    u = inner[kU];
    s = inner[kS] - P / 1e7;  // a pressure-dependent entropy
  };
  // Target: T = 310 at P = 2e5: h = 10202, s = ln 310 - 0.02.
  double vars[6] = {0, 0, 0, 0, 10202, std::log(310.0) - 0.02};
  const int ptr[2] = {kP, kS};
  std::string msg;
  const double P = brent_root_1ph(ph, 1e5, 1e6, vars, ptr, msg);
  EXPECT_TRUE(no_errors(msg)) << msg;
  EXPECT_NEAR(P, 2e5, 1e-6);
  EXPECT_NEAR(vars[kT], 310, 1e-9);
  EXPECT_EQ(vars[kS], std::log(310.0) - 0.02);

  // Two-phase form: x and y pass through to the routine, q is matched.
  std::vector<double> x(2, 0), y(2, 0);
  auto flash = [](double& T, double&, double&, double&, double&, double&, double& q, double* xs, double* ys,
                  std::string& msg) {
    q = (T - 300) / 20;
    xs[0] = 1 - q;
    ys[0] = q;
    msg = "No errors";
  };
  double v7[7] = {0, 1e5, 0, 0, 0, 0, 0.25};
  const int p7[2] = {kT, kQ};
  const double T = brent_root(flash, 300, 320, v7, x.data(), y.data(), p7, msg);
  EXPECT_NEAR(T, 305, 1e-9);
  EXPECT_NEAR(x[0], 0.75, 1e-9);
  EXPECT_EQ(v7[kQ], 0.25);
  // The residual alone.
  v7[kT] = 310;
  EXPECT_NEAR(ps_delta(flash, v7, x.data(), y.data(), kQ, msg), 0.25 - 0.5, 1e-15);
  EXPECT_EQ(v7[kQ], 0.25);
  double v6[6] = {310, 1e5, 0, 0, 10000, 0};
  Routine r1;
  EXPECT_NEAR(delta_1ph(r1, v6, kH, msg), 10000 - 10201, 1e-9);
  EXPECT_EQ(v6[kH], 10000);
}

}  // namespace
