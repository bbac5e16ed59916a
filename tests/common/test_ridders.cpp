#include <gtest/gtest.h>

#include <cmath>

#include "common/ridders.hpp"

using namespace common;

TEST(Ridders, DerivativesWithinTheirErrorEstimate) {
  struct Case { double (*f)(double); double (*df)(double); double x, h; };
  const Case cases[] = {
      {[](double x) { return std::sin(x); }, [](double x) { return std::cos(x); }, 1.0, 0.1},
      {[](double x) { return std::exp(2 * x); }, [](double x) { return 2 * std::exp(2 * x); }, -0.5, 0.05},
      {[](double x) { return std::log(x); }, [](double x) { return 1 / x; }, 3.0, 0.3},
  };
  for (const auto& c : cases) {
    double err = -1;
    const double d = ridders(c.f, c.x, c.h, err);
    EXPECT_NEAR(d, c.df(c.x), 1e-10) << c.x;
    EXPECT_GE(err, 0) << c.x;
    EXPECT_LT(err, 1e-8) << c.x;
  }
}

// The table belongs to the call: a derivative of a derivative nests one search in the
// other and both stay exact (a table shared between the levels mixes their entries).
TEST(Ridders, NestsForASecondDerivative) {
  auto first = [](double x) {
    double e;
    return ridders([](double t) { return std::sin(t); }, x, 0.1, e);
  };
  double err;
  EXPECT_NEAR(ridders(first, 0.7, 0.1, err), -std::sin(0.7), 1e-7);
}

TEST(Ridders, ZeroStepGivesNoDerivativeAndLeavesTheEstimate) {
  int calls = 0;
  double err = 42;
  EXPECT_EQ(ridders([&](double x) { return ++calls, x * x; }, 1.0, 0.0, err), 0.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(err, 42);
}
