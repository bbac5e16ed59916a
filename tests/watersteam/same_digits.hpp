#pragma once
// Comparison with a published check value to the digits the release prints.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

namespace if97_test {

// True when value, rounded to the significant digits of the published number, equals it.
inline ::testing::AssertionResult same_digits(double value, double published, int digits = 9) {
  const double exponent = std::floor(std::log10(std::fabs(published)));
  const double half_unit = 0.5 * std::pow(10.0, exponent - digits + 1);
  if (std::fabs(value - published) <= half_unit * (1.0 + 1e-9)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "computed " << std::setprecision(12) << value << ", published "
                                       << published << " (" << digits << " digits)";
}

}  // namespace if97_test
