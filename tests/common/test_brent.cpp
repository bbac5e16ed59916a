#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "common/brent.hpp"

using namespace common;

namespace {

// Counts the evaluations of a plain residual.
struct Counted {
  double (*f)(double);
  int calls = 0;
  bool operator()(double x, double& fx) {
    ++calls;
    fx = f(x);
    return true;
  }
};

double cubic(double x) { return x * x * x - 2; }
double cosine(double x) { return std::cos(x) - x; }
double shifted_exp(double x) { return std::exp(x) - 10; }
double square(double x) { return x * x + 1; }

}  // namespace

TEST(Brent, RootWithinTheStepTolerance) {
  struct Case { double (*f)(double); double a, b, tol, root; };
  const Case cases[] = {
      {cubic, 0, 3, 1e-12, std::cbrt(2.0)},
      {cubic, 3, 0, 1e-12, std::cbrt(2.0)},  // ends in either order
      {cosine, 0, 1, 1e-14, 0.7390851332151607},
      {shifted_exp, -5, 5, 1e-10, std::log(10.0)},
  };
  for (const auto& c : cases) {
    Counted eval{c.f};
    BrentOptions o;
    o.tol = c.tol;
    const BrentResult r = brent_root(eval, c.a, c.b, o);
    EXPECT_EQ(r.status, BrentStatus::converged) << c.a << " " << c.b;
    EXPECT_NEAR(r.x, c.root, c.tol + 1e-15) << c.a << " " << c.b;
    EXPECT_LT(eval.calls, 30);
  }
}

TEST(Brent, NotBracketedAfterTheTwoEnds) {
  Counted eval{square};
  const BrentResult r = brent_root(eval, -1, 2, BrentOptions{});
  EXPECT_EQ(r.status, BrentStatus::not_bracketed);
  EXPECT_EQ(r.x, 0.0);
  EXPECT_EQ(eval.calls, 2);
  // A residual exactly 0 at an end is a bracket, and the iteration returns that end.
  Counted at_end{cubic};
  const BrentResult e = brent_root(at_end, std::cbrt(2.0) + 1, std::cbrt(2.0), BrentOptions{});
  EXPECT_EQ(e.status, BrentStatus::converged);
  EXPECT_EQ(e.x, std::cbrt(2.0));
}

TEST(Brent, StoppedByTheEvaluation) {
  // The third evaluation (the first of the iteration) refuses the point.
  int calls = 0;
  auto eval = [&](double x, double& fx) {
    fx = cubic(x);
    return ++calls < 3;
  };
  const BrentResult r = brent_root(eval, 0, 3, BrentOptions{});
  EXPECT_EQ(r.status, BrentStatus::stopped);
  EXPECT_EQ(calls, 3);
  // The short form gives 0 and leaves the error code alone.
  calls = 0;
  int err = 0;
  EXPECT_EQ(brent(eval, 0, 3, cubic(0), cubic(3), 0, err), 0.0);
  EXPECT_EQ(err, 0);
}

TEST(Brent, IterationLimitGivesTheLastEstimate) {
  const double tiny_tol = 0;
  for (int limit : {1, 3, 5}) {
    Counted eval{cosine};
    BrentOptions o;
    o.tol = tiny_tol;
    o.max_iter = limit;
    const BrentResult r = brent_iterate(eval, 0, 1, cosine(0), cosine(1), o);
    EXPECT_EQ(r.status, BrentStatus::no_convergence) << limit;
    EXPECT_EQ(eval.calls, limit);
    EXPECT_EQ(r.x, r.b);
    EXPECT_GT(r.x, 0);
    EXPECT_LT(r.x, 1);
  }
  // The short form: err 108 and the estimate after 100 evaluations (a step
  // function of a huge bracket cannot converge within them).
  auto step = [](double x, double& fx) {
    fx = x < 0.3 ? -1 : 1;
    return true;
  };
  int err = 0;
  const double x = brent(step, 0, 1e300, -1, 1, 0, err);
  EXPECT_EQ(err, 108);
  EXPECT_GT(x, 0);
}

// A point marked as failed steers the iteration but carries no root.
TEST(Brent, FailedPointsCarryNoRoot) {
  struct Case {
    double lo, hi;  // points in [lo, hi] are marked failed
    BrentStatus status;
  };
  const double root = std::cbrt(2.0);
  const Case cases[] = {
      {2.0, 3.0, BrentStatus::converged},               // failures far from the root
      {root - 0.5, root + 0.5, BrentStatus::failed_point},  // every point near the root failed
      {root, 3.0, BrentStatus::failed_point},           // the upper side of the root failed
  };
  for (const auto& c : cases) {
    std::vector<double> marked;
    auto eval = [&](double x, double& fx, bool& failed) {
      fx = cubic(x);
      failed = x >= c.lo && x <= c.hi;
      if (failed) marked.push_back(x);
      return true;
    };
    BrentOptions o;
    o.tol = 1e-12;
    const BrentResult r = brent_iterate(eval, 0, 3, cubic(0), cubic(3), o);
    EXPECT_EQ(r.status, c.status) << c.lo << " " << c.hi;
    EXPECT_NEAR(r.x, root, 1e-9) << c.lo << " " << c.hi;
    if (c.status == BrentStatus::failed_point) {
      EXPECT_FALSE(marked.empty());
    }
  }
}

// The arithmetic variants give the same root on an ordinary residual.
TEST(Brent, ArithmeticVariantsAgreeOnOrdinaryResiduals) {
  for (int bits = 0; bits < 8; ++bits) {
    BrentOptions o;
    o.tol = 1e-13;
    o.product_sign = bits & 1;
    o.copysign_step = bits & 2;
    o.first_min = bits & 4;
    Counted eval{shifted_exp};
    const BrentResult r = brent_root(eval, 0, 4, o);
    EXPECT_EQ(r.status, BrentStatus::converged) << bits;
    EXPECT_NEAR(r.x, std::log(10.0), 1e-12) << bits;
  }
}

TEST(BrentMinimum, FindsTheMinimumOrSaysItDidNot) {
  struct Case { double (*f)(double); double lo, hi, x0, at; };
  const Case cases[] = {
      {[](double x) { return (x - 3.1) * (x - 3.1); }, 1, 5, 3, 3.1},
      {[](double x) { return -x * std::exp(-x); }, 0.1, 6, 3, 1.0},
      {[](double x) { return std::cos(x); }, 2, 5, 2.5, std::numbers::pi},  // the start on one side
      {[](double x) { return std::fabs(x - 250); }, 200, 600, 400, 250},  // a kink, no parabola fits
  };
  for (const auto& c : cases) {
    const BrentMinResult r = brent_minimum(c.f, c.lo, c.hi, c.x0);
    EXPECT_TRUE(r.converged) << c.at;
    EXPECT_NEAR(r.x, c.at, 3e-6 * std::fabs(c.at) + 1e-9) << c.at;
    // Two evaluations are not enough: the best point so far, reported as such.
    BrentMinOptions few;
    few.max_iter = 2;
    const BrentMinResult s = brent_minimum(c.f, c.lo, c.hi, c.x0, few);
    EXPECT_FALSE(s.converged) << c.at;
    EXPECT_LE(c.f(s.x), c.f(c.x0)) << c.at;
  }
}
