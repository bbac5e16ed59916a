#pragma once
// A state evaluated at (P, T) through the flat interface and fed back through input
// pairs from its own values: each pair must name the same state again.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

namespace sbtest {

// P, T, v, d, h, s and u at (P, T) in the current unit set, by their letters. Empty, with
// the refused letter and its message recorded as a failure, if any of them is refused.
inline std::map<char, double> values_at(double P, double T, Field& msg) {
  std::map<char, double> at;
  for (char l : std::string("PTvdhsu")) {
    at[l] = prop(std::string(1, l), "PT", P, T, msg);
    if (msg.text() != "No errors") {
      ADD_FAILURE() << l << " at (P, T) = (" << P << ", " << T << "): " << msg.text();
      return {};
    }
  }
  return at;
}

// What one pair answers for P and T when given the state's own two values.
struct Back {
  std::string pair;
  double P, T;
  std::string msg_P, msg_T;
};

inline std::vector<Back> feed_back(const std::map<char, double>& at, const std::vector<std::string>& pairs,
                                   Field& msg) {
  std::vector<Back> r;
  for (const std::string& pair : pairs) {
    const double in1 = at.at(pair[0]), in2 = at.at(pair[1]);
    Back b{pair, 0, 0, {}, {}};
    b.P = prop("P", pair, in1, in2, msg);
    b.msg_P = msg.text();
    b.T = prop("T", pair, in1, in2, msg);
    b.msg_T = msg.text();
    r.push_back(b);
  }
  return r;
}

// Every pair given the values of the state at (P, T) answers that state: "No errors" and
// P and T within their absolute tolerances.
inline void expect_every_pair_back(double P, double T, const std::vector<std::string>& pairs, double tol_P,
                                   double tol_T, Field& msg) {
  const std::map<char, double> at = values_at(P, T, msg);
  if (at.empty()) return;
  for (const Back& b : feed_back(at, pairs, msg)) {
    EXPECT_EQ(b.msg_P, "No errors") << b.pair;
    EXPECT_NEAR(b.P, P, tol_P) << b.pair;
    EXPECT_EQ(b.msg_T, "No errors") << b.pair;
    EXPECT_NEAR(b.T, T, tol_T) << b.pair;
  }
}

}  // namespace sbtest
