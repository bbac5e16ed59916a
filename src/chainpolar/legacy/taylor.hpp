#pragma once
// Truncated Taylor series in one variable: c[k] = f^(k)(t0) / k!, k < K. With
// K = 2 it is a dual number (a value and one directional derivative). The
// legacy equation of state evaluates its terms on these so that a pressure and
// its packing-fraction derivatives, or a Helmholtz energy and its composition
// derivative, come from one formula.
#include <cmath>

namespace pcps_legacy {

template <int K>
struct Taylor {
  double c[K] = {};
  Taylor() = default;
  constexpr Taylor(double v) { c[0] = v; }  // NOLINT: a constant promotes implicitly
  // The variable itself at t0 with derivative s.
  static Taylor variable(double t0, double s = 1) {
    Taylor r(t0);
    if constexpr (K > 1) r.c[1] = s;
    return r;
  }
  double value() const { return c[0]; }
  // The k-th derivative.
  double deriv(int k) const {
    double f = 1;
    for (int i = 2; i <= k; ++i) f *= i;
    return c[k] * f;
  }
  Taylor& operator+=(const Taylor& b) {
    for (int k = 0; k < K; ++k) c[k] += b.c[k];
    return *this;
  }
  Taylor& operator-=(const Taylor& b) {
    for (int k = 0; k < K; ++k) c[k] -= b.c[k];
    return *this;
  }
};

template <int K>
Taylor<K> operator+(Taylor<K> a, const Taylor<K>& b) { return a += b; }
template <int K>
Taylor<K> operator-(Taylor<K> a, const Taylor<K>& b) { return a -= b; }
template <int K>
Taylor<K> operator-(const Taylor<K>& a) {
  Taylor<K> r;
  for (int k = 0; k < K; ++k) r.c[k] = -a.c[k];
  return r;
}
template <int K>
Taylor<K> operator+(Taylor<K> a, double s) { a.c[0] += s; return a; }
template <int K>
Taylor<K> operator+(double s, Taylor<K> a) { a.c[0] += s; return a; }
template <int K>
Taylor<K> operator-(Taylor<K> a, double s) { a.c[0] -= s; return a; }
template <int K>
Taylor<K> operator-(double s, const Taylor<K>& a) { return (-a) + s; }
template <int K>
Taylor<K> operator*(Taylor<K> a, double s) {
  for (int k = 0; k < K; ++k) a.c[k] *= s;
  return a;
}
template <int K>
Taylor<K> operator*(double s, Taylor<K> a) { return a * s; }
template <int K>
Taylor<K> operator/(Taylor<K> a, double s) {
  for (int k = 0; k < K; ++k) a.c[k] /= s;
  return a;
}
template <int K>
Taylor<K> operator*(const Taylor<K>& a, const Taylor<K>& b) {
  Taylor<K> r;
  for (int k = 0; k < K; ++k) {
    double s = 0;
    for (int j = 0; j <= k; ++j) s += a.c[j] * b.c[k - j];
    r.c[k] = s;
  }
  return r;
}
template <int K>
Taylor<K> operator/(const Taylor<K>& a, const Taylor<K>& b) {
  Taylor<K> q;
  for (int k = 0; k < K; ++k) {
    double s = a.c[k];
    for (int j = 1; j <= k; ++j) s -= b.c[j] * q.c[k - j];
    q.c[k] = s / b.c[0];
  }
  return q;
}
template <int K>
Taylor<K> operator/(double s, const Taylor<K>& b) { return Taylor<K>(s) / b; }
template <int K>
Taylor<K>& operator*=(Taylor<K>& a, const Taylor<K>& b) { return a = a * b; }

// Natural logarithm: (ln a)' = a'/a.
template <int K>
Taylor<K> log(const Taylor<K>& a) {
  Taylor<K> r(std::log(a.c[0]));
  for (int k = 1; k < K; ++k) {
    double s = k * a.c[k];
    for (int j = 1; j < k; ++j) s -= j * r.c[j] * a.c[k - j];
    r.c[k] = s / (k * a.c[0]);
  }
  return r;
}

// Integer power.
template <int K>
Taylor<K> pow(const Taylor<K>& a, int n) {
  Taylor<K> r(1.0);
  for (int i = 0; i < n; ++i) r = r * a;
  return r;
}

// The derivative of the series (one order is lost at the top).
template <int K>
Taylor<K> deriv(const Taylor<K>& a) {
  Taylor<K> r;
  for (int k = 0; k + 1 < K; ++k) r.c[k] = (k + 1) * a.c[k + 1];
  return r;
}

}  // namespace pcps_legacy
