#pragma once
// Comparison with a value printed in a published table: equal to within one unit
// of its last printed digit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <string>

namespace ifc67_test {

inline ::testing::AssertionResult printed(double value, const std::string& text) {
  const double published = std::strtod(text.c_str(), nullptr);
  std::string mant = text.substr(0, text.find_first_of("eE"));
  int exp10 = 0;
  if (auto e = text.find_first_of("eE"); e != std::string::npos) exp10 = std::atoi(text.c_str() + e + 1);
  const auto dot = mant.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mant.size() - dot - 1);
  const double unit = std::pow(10.0, exp10 - decimals);
  if (std::fabs(value - published) <= unit * (1.0 + 1e-9)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "computed " << std::setprecision(12) << value << ", printed " << text;
}

}  // namespace ifc67_test
