/*
 * Fixes the fluid and unit set before each test of the fixture, then lets tests pass C++ strings
 * and get a value with its message. Text crosses as pointer plus length. Both settings persist
 * between calls, so calc depends on the latest ones.
 */
#pragma once
// Water and steam (IF97) through the core's C++ request procedures: selection,
// unit sets and short-hand calls with blank-padded fields.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "core/interface/base.hpp"
#include "core/interface/requests.hpp"
#include "core/interface/units.hpp"

namespace water {

inline std::string trimmed(const char* m, std::size_t n) {
  std::string s(m, n);
  const auto e = s.find_last_not_of(' ');
  // "ab  " has e = 1 and keeps two characters; an all-blank field gives "".
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

struct Msg {
  char text[80];
  // No terminating null is stored, so read text through str().
  Msg() { std::memset(text, ' ', sizeof text); }
  std::string str() const { return trimmed(text, sizeof text); }
};

inline void select_if97() {
  Msg m;
  const int one = 1;
  const double x = 1.0;
  // 4, 5 and 80 are the lengths of "IF97", "water" and m.text.
  enthalpix_base::setfluid("IF97", &one, "water", &x, m.text, 4, 5, 80);
  ASSERT_EQ(enthalpix_base::selection.modelname, "IF97") << m.str();
}

inline std::string units(const std::string& set, const std::string& basis = "PerMass", const std::string& props = "",
                         const std::string& list = "") {
  Msg m;
  enthalpix_units::setunits(set.data(), basis.data(), props.data(), list.data(), m.text, set.size(), basis.size(),
                            props.size(), list.size(), 80);
  return m.str();
}

// calcprop with the message returned beside the value.
struct Result {
  double value;
  std::string msg;
};
inline Result calc(const std::string& name, const std::string& spec, double a, double b) {
  Msg m;
  const double r = enthalpix_main::calcprop(name.data(), spec.data(), &a, &b, m.text, name.size(), spec.size(), 80);
  return {r, m.str()};
}

class Water : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure inside returns only from select_if97, so units still runs.
    select_if97();
    ASSERT_EQ(units("EX"), "No errors");
  }
};

}  // namespace water
