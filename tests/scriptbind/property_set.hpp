#pragma once
// The whole property set of one request through the flat interface, for the tests that
// compare it with the other routes to the same state.
#include <array>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

namespace sbtest {

// Every output of allprops in the order of its arguments (x and y apart).
struct AllProps {
  enum { P, T, v, d, h, s, u, q, cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, gamma, eta, lambda, N };
  std::array<double, N> o{};
  std::vector<double> x = std::vector<double>(20), y = std::vector<double>(20);
  double operator[](int i) const { return o[i]; }
};

inline AllProps all(const std::string& spec, double in1, double in2, Field& msg) {
  AllProps r;
  In s(spec);
  double* o = r.o.data();
  allprops(s.data(), &in1, &in2, o + 0, o + 1, o + 2, o + 3, o + 4, o + 5, o + 6, o + 7, r.x.data(), r.y.data(),
           o + 8, o + 9, o + 10, o + 11, o + 12, o + 13, o + 14, o + 15, o + 16, o + 17, o + 18, o + 19, o + 20,
           o + 21, o + 22, msg.data(), s.len(), msg.len());
  return r;
}

}  // namespace sbtest
