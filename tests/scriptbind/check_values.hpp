#pragma once
// Published check values compared to the digits they are printed with: a value counts as
// reproduced when it rounds to the printed number, i.e. lies within half a unit of the
// printed last digit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace sbtest {

// Half a unit in the last of `digits` significant digits of `printed`.
inline double half_unit(double printed, int digits) {
  const int e = static_cast<int>(std::floor(std::log10(std::fabs(printed))));
  return 0.5 * std::pow(10.0, e - digits + 1);
}

// `got` rounds to `printed` (given with `digits` significant digits); the slack of 1e-12
// relative covers the decimal-to-binary conversion of the printed number itself.
inline ::testing::AssertionResult rounds_to(double got, double printed, int digits) {
  const double tol = half_unit(printed, digits) + 1e-12 * std::fabs(printed);
  if (std::fabs(got - printed) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " does not round to " << printed << " (" << digits
                                       << " digits; off by " << got - printed << ", allowed " << tol << ")";
}

// Same, for a value printed with a fixed number of decimals.
inline ::testing::AssertionResult rounds_to_decimals(double got, double printed, int decimals) {
  const double tol = 0.5 * std::pow(10.0, -decimals) + 1e-12 * std::fabs(printed);
  if (std::fabs(got - printed) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " does not round to " << printed << " (" << decimals
                                       << " decimals; off by " << got - printed << ")";
}

}  // namespace sbtest
