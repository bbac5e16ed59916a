#pragma once
// A value with its first K derivatives in one variable (a truncated Taylor jet,
// K = 0..3): exact derivatives of closed forms that depend on the variable
// through several quantities at once. Products follow the Leibniz rule; every
// component of order k is formed the same way whatever K is, so a routine that
// needs only the lower orders takes a shorter jet and gets the same bits.
//
// A double converts to a constant jet (x, 0, ...): `jet + x` therefore adds 0
// to the derivatives (turning -0 into +0) while `x + jet` leaves them as they
// are, and `jet * x` is the product with the constant jet, not `x * jet`.
//
// The reciprocal has two forms that differ in rounding, and each user keeps
// the one its answers come from: `recip` by the recursion r a = 1 (each
// component from the ones before), `recip_powers` from the powers of 1 / a0
// (division `a / b` multiplies by it). Likewise the logarithm: `log` divides
// each derivative by a0, `log_recip` multiplies by 1 / a0.
#include <cmath>

namespace common {

template <int K>
struct Jet {
  static_assert(K >= 0 && K <= 3, "a value and up to three derivatives");
  double v[K + 1];

  constexpr Jet() : v{} {}
  // The components (a, b, c, d) up to order K.
  constexpr Jet(double a, double b = 0, double c = 0, double d = 0) requires(K == 3) : v{a, b, c, d} {}
  constexpr Jet(double a, double b = 0, double c = 0, double = 0) requires(K == 2) : v{a, b, c} {}
  constexpr Jet(double a, double b = 0, double = 0, double = 0) requires(K == 1) : v{a, b} {}
  constexpr Jet(double a, double = 0, double = 0, double = 0) requires(K == 0) : v{a} {}

  // The operations write every component of their result, order by order
  // (straight code: these are the innermost loops of the equations of state).
  struct Unset {};
  explicit Jet(Unset) {}

  friend Jet operator+(const Jet& a, const Jet& b) {
    Jet r(Unset{});
    r.v[0] = a.v[0] + b.v[0];
    if constexpr (K >= 1) r.v[1] = a.v[1] + b.v[1];
    if constexpr (K >= 2) r.v[2] = a.v[2] + b.v[2];
    if constexpr (K >= 3) r.v[3] = a.v[3] + b.v[3];
    return r;
  }
  friend Jet operator-(const Jet& a, const Jet& b) {
    Jet r(Unset{});
    r.v[0] = a.v[0] - b.v[0];
    if constexpr (K >= 1) r.v[1] = a.v[1] - b.v[1];
    if constexpr (K >= 2) r.v[2] = a.v[2] - b.v[2];
    if constexpr (K >= 3) r.v[3] = a.v[3] - b.v[3];
    return r;
  }
  friend Jet operator-(const Jet& a) {
    Jet r(Unset{});
    r.v[0] = -a.v[0];
    if constexpr (K >= 1) r.v[1] = -a.v[1];
    if constexpr (K >= 2) r.v[2] = -a.v[2];
    if constexpr (K >= 3) r.v[3] = -a.v[3];
    return r;
  }
  friend Jet operator*(double s, const Jet& a) {
    Jet r(Unset{});
    r.v[0] = s * a.v[0];
    if constexpr (K >= 1) r.v[1] = s * a.v[1];
    if constexpr (K >= 2) r.v[2] = s * a.v[2];
    if constexpr (K >= 3) r.v[3] = s * a.v[3];
    return r;
  }
  friend Jet operator+(double s, const Jet& a) {
    Jet r = a;
    r.v[0] = s + a.v[0];
    return r;
  }
  friend Jet operator*(const Jet& a, const Jet& b) {
    Jet r(Unset{});
    r.v[0] = a.v[0] * b.v[0];
    if constexpr (K >= 1) r.v[1] = a.v[1] * b.v[0] + a.v[0] * b.v[1];
    if constexpr (K >= 2) r.v[2] = a.v[2] * b.v[0] + 2 * a.v[1] * b.v[1] + a.v[0] * b.v[2];
    if constexpr (K >= 3) r.v[3] = a.v[3] * b.v[0] + 3 * a.v[2] * b.v[1] + 3 * a.v[1] * b.v[2] + a.v[0] * b.v[3];
    return r;
  }
  friend Jet operator/(const Jet& a, const Jet& b) { return a * recip_powers(b); }
};

using Jet3 = Jet<3>;

// 1 / a by the recursion r a = 1.
template <int K>
Jet<K> recip(const Jet<K>& a) {
  Jet<K> r{typename Jet<K>::Unset{}};
  const double r0 = 1 / a.v[0];
  r.v[0] = r0;
  if constexpr (K >= 1) r.v[1] = -(a.v[1] * r0) * r0;
  if constexpr (K >= 2) r.v[2] = -(a.v[2] * r0 + 2 * a.v[1] * r.v[1]) * r0;
  if constexpr (K >= 3) r.v[3] = -(a.v[3] * r0 + 3 * a.v[2] * r.v[1] + 3 * a.v[1] * r.v[2]) * r0;
  return r;
}

// 1 / a from the powers of 1 / a0.
template <int K>
Jet<K> recip_powers(const Jet<K>& a) {
  static_assert(K == 3, "written for the full jet");
  const double r = 1 / a.v[0], r2 = r * r, r3 = r2 * r, r4 = r3 * r;
  return {r, -a.v[1] * r2, -a.v[2] * r2 + 2 * a.v[1] * a.v[1] * r3,
          -a.v[3] * r2 + 6 * a.v[1] * a.v[2] * r3 - 6 * a.v[1] * a.v[1] * a.v[1] * r4};
}

// ln a with the derivatives divided by a0.
inline Jet3 log(const Jet3& a) {
  const double q1 = a.v[1] / a.v[0], q2 = a.v[2] / a.v[0], q3 = a.v[3] / a.v[0];
  return {std::log(a.v[0]), q1, q2 - q1 * q1, q3 - 3 * q1 * q2 + 2 * q1 * q1 * q1};
}

// ln a with the derivatives multiplied by 1 / a0.
inline Jet3 log_recip(const Jet3& a) {
  const double r = 1 / a.v[0], l1 = a.v[1] * r, l2 = a.v[2] * r, l3 = a.v[3] * r;
  return {std::log(a.v[0]), l1, l2 - l1 * l1, l3 - 3 * l1 * l2 + 2 * l1 * l1 * l1};
}

}  // namespace common
