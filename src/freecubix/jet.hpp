#pragma once
// Arithmetic on J3 (a value with its first three derivatives in one variable):
// the exact temperature derivatives of the mixing rule and of the residual
// Helmholtz energy are formed by these rules instead of by hand-expanded terms.
#include <cmath>

#include "freecubix/freecubix.hpp"

namespace freecubix::jet {

inline J3 cst(double c) { return {c, 0, 0, 0}; }
inline J3 var(double x) { return {x, 1, 0, 0}; }
inline J3 operator+(const J3& f, const J3& g) { return {f.v + g.v, f.d1 + g.d1, f.d2 + g.d2, f.d3 + g.d3}; }
inline J3 operator-(const J3& f, const J3& g) { return {f.v - g.v, f.d1 - g.d1, f.d2 - g.d2, f.d3 - g.d3}; }
inline J3 operator-(const J3& f) { return {-f.v, -f.d1, -f.d2, -f.d3}; }
inline J3 operator*(double c, const J3& f) { return {c * f.v, c * f.d1, c * f.d2, c * f.d3}; }
inline J3 operator+(double c, const J3& f) { return {c + f.v, f.d1, f.d2, f.d3}; }
inline J3 operator*(const J3& f, const J3& g) {
  return {f.v * g.v, f.d1 * g.v + f.v * g.d1, f.d2 * g.v + 2 * f.d1 * g.d1 + f.v * g.d2,
          f.d3 * g.v + 3 * f.d2 * g.d1 + 3 * f.d1 * g.d2 + f.v * g.d3};
}
inline J3 recip(const J3& g) {
  const double r = 1 / g.v, r2 = r * r, r3 = r2 * r, r4 = r3 * r;
  return {r, -g.d1 * r2, -g.d2 * r2 + 2 * g.d1 * g.d1 * r3,
          -g.d3 * r2 + 6 * g.d1 * g.d2 * r3 - 6 * g.d1 * g.d1 * g.d1 * r4};
}
inline J3 operator/(const J3& f, const J3& g) { return f * recip(g); }
inline J3 log(const J3& f) {
  const double q1 = f.d1 / f.v, q2 = f.d2 / f.v, q3 = f.d3 / f.v;
  return {std::log(f.v), q1, q2 - q1 * q1, q3 - 3 * q1 * q2 + 2 * q1 * q1 * q1};
}

}  // namespace freecubix::jet
