#pragma once
#include <cmath>
// A value with its first three derivatives in one variable (a truncated Taylor
// jet), for the temperature derivatives of the closed forms that depend on
// temperature through several quantities at once (diameters, moments, packing
// fraction). Products and reciprocals follow the Leibniz rule exactly.
namespace eos_jet {

struct Jet {
  double v[4] = {0, 0, 0, 0};
  Jet() = default;
  constexpr Jet(double a, double b = 0, double c = 0, double d = 0) : v{a, b, c, d} {}
};

inline Jet operator+(const Jet& a, const Jet& b) { return {a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}; }
inline Jet operator-(const Jet& a, const Jet& b) { return {a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}; }
inline Jet operator*(double s, const Jet& a) { return {s * a.v[0], s * a.v[1], s * a.v[2], s * a.v[3]}; }
inline Jet operator+(double s, const Jet& a) { return {s + a.v[0], a.v[1], a.v[2], a.v[3]}; }
inline Jet operator*(const Jet& a, const Jet& b) {
  return {a.v[0] * b.v[0], a.v[1] * b.v[0] + a.v[0] * b.v[1], a.v[2] * b.v[0] + 2 * a.v[1] * b.v[1] + a.v[0] * b.v[2],
          a.v[3] * b.v[0] + 3 * a.v[2] * b.v[1] + 3 * a.v[1] * b.v[2] + a.v[0] * b.v[3]};
}
inline Jet recip(const Jet& a) {
  const double r0 = 1 / a.v[0];
  const double r1 = -(a.v[1] * r0) * r0;
  const double r2 = -(a.v[2] * r0 + 2 * a.v[1] * r1) * r0;
  const double r3 = -(a.v[3] * r0 + 3 * a.v[2] * r1 + 3 * a.v[1] * r2) * r0;
  return {r0, r1, r2, r3};
}

// ln of a jet.
inline Jet log_jet(const Jet& a) {
  const double r = 1 / a.v[0], l1 = a.v[1] * r, l2 = a.v[2] * r, l3 = a.v[3] * r;
  return {std::log(a.v[0]), l1, l2 - l1 * l1, l3 - 3 * l1 * l2 + 2 * l1 * l1 * l1};
}

}  // namespace eos_jet
