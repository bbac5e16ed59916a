#pragma once
// Evaluation of the IF97 polynomial sums  sum_i n_i x^I_i y^J_i  and their derivatives
// without pow(): every integer power is built by repeated multiplication,
// x^k = x^(k/2) x^(k - k/2), negative powers from the reciprocal. The exponents are known at
// compile time, so each sum unrolls into straight-line code in which every power a term needs
// is formed once (the compiler merges the shared products) and no power is formed that no term
// needs. The terms are added one by one in the order of the coefficient table, so every value
// is the same, bit for bit, as that of a power table filled in a loop. A term whose
// derivative factor is zero is left out at compile time, so x^0 = 1 holds for every x, zero
// included, and no 0 x infinity arises.
#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace if97::detail {

// x^K for K >= 0.
template <int K>
[[gnu::always_inline]] inline double ipow(double x) {
  if constexpr (K == 0) {
    return 1.0;
  } else if constexpr (K == 1) {
    return x;
  } else {
    return ipow<K / 2>(x) * ipow<K - K / 2>(x);
  }
}

// Integer powers x^k for Lo <= k <= Hi (Lo <= 0 <= Hi), formed on demand.
template <int Lo, int Hi>
class Powers {
  static_assert(Lo <= 0 && Hi >= 0);

 public:
  explicit Powers(double x) : x_(x), r_(Lo < 0 ? 1.0 / x : 0.0) {}
  template <int K>
  [[gnu::always_inline]] double get() const {
    static_assert(K >= Lo && K <= Hi);
    if constexpr (K >= 0) {
      return ipow<K>(x_);
    } else {
      return ipow<-K>(r_);
    }
  }

 private:
  double x_;
  double r_;
};

// Falling factorial k (k - 1) ... (k - d + 1): the factor that the d-th derivative of
// x^k brings.
constexpr double falling(int k, int d) {
  double f = 1.0;
  for (int m = 0; m < d; ++m) f *= static_cast<double>(k - m);
  return f;
}

template <std::size_t N>
constexpr int min_exp(const std::array<int, N>& e, std::size_t first) {
  int m = 0;
  for (std::size_t i = first; i < N; ++i) m = std::min(m, e[i]);
  return m;
}

template <std::size_t N>
constexpr int max_exp(const std::array<int, N>& e, std::size_t first) {
  int m = 0;
  for (std::size_t i = first; i < N; ++i) m = std::max(m, e[i]);
  return m;
}

// Power table of the first (I) or second (J) base of record C, good for derivatives up
// to order D. Non-negative exponent sets never need negative powers: the terms that
// would reach below x^0 have a zero derivative factor and are skipped.
template <const auto& C, std::size_t First, int D>
using PowersI = Powers<(min_exp(C.I, First) < 0 ? min_exp(C.I, First) - D : 0), max_exp(C.I, First)>;
template <const auto& C, std::size_t First, int D>
using PowersJ = Powers<(min_exp(C.J, First) < 0 ? min_exp(C.J, First) - D : 0), max_exp(C.J, First)>;

// sum_i n_i (d^DI/dx^DI x^I_i) (d^DJ/dy^DJ y^J_i) over the terms First .. N-1 of a
// record with members n, I, J.
template <const auto& C, std::size_t First, int DI, int DJ, std::size_t i, class PA, class PB>
[[gnu::always_inline]] inline void add_term(double& s, const PA& a, const PB& b) {
  constexpr double coef = C.n[i] * falling(C.I[i], DI) * falling(C.J[i], DJ);
  if constexpr (coef != 0.0) s += coef * a.template get<C.I[i] - DI>() * b.template get<C.J[i] - DJ>();
}

template <const auto& C, std::size_t First, int DI, int DJ, class PA, class PB, std::size_t... k>
[[gnu::always_inline]] inline double dsum_impl(const PA& a, const PB& b, std::index_sequence<k...>) {
  double s = 0.0;
  (add_term<C, First, DI, DJ, First + k>(s, a, b), ...);
  return s;
}

template <const auto& C, std::size_t First, int DI, int DJ, class PA, class PB>
[[gnu::always_inline]] inline double dsum(const PA& a, const PB& b) {
  return dsum_impl<C, First, DI, DJ>(a, b, std::make_index_sequence<C.size - First>{});
}

// One-variable sums of an ideal-gas record (members n, J): sum_i n_i d^D/dt^D t^J_i.
template <const auto& C>
using PowersJ0 = Powers<(min_exp(C.J, 0) < 0 ? min_exp(C.J, 0) - 2 : 0), max_exp(C.J, 0)>;

template <const auto& C, int D, std::size_t i, class PT>
[[gnu::always_inline]] inline void add_term0(double& s, const PT& t) {
  constexpr double coef = C.n[i] * falling(C.J[i], D);
  if constexpr (coef != 0.0) s += coef * t.template get<C.J[i] - D>();
}

template <const auto& C, int D, class PT, std::size_t... k>
[[gnu::always_inline]] inline double dsum0_impl(const PT& t, std::index_sequence<k...>) {
  double s = 0.0;
  (add_term0<C, D, k>(s, t), ...);
  return s;
}

template <const auto& C, int D, class PT>
[[gnu::always_inline]] inline double dsum0(const PT& t) {
  return dsum0_impl<C, D>(t, std::make_index_sequence<C.size>{});
}

}  // namespace if97::detail
