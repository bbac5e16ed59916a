#pragma once
// Root finders of the water and steam library. Each solves f = target for one variable
// of a property function by false position combined with a bisection step (40 steps at
// most); they differ in where the sought variable sits in f's argument list:
//
//   iter1: f(fixed, sought)               no sign change: treated as a bracket; returns
//                                         the last false-position point after 40 steps
//   iter2: f(sought, fixed)               no sign change: secant phase; returns the last
//                                         point after 40 steps
//   iter3: f(fixed, sought, tolerance)    returns 0 after 40 steps
//   iter4: f(sought, fixed, tolerance)    returns 0 after 40 steps
//
// a and b are the ends of the search interval and are narrowed in place (pass copies
// if the ends are needed afterwards). The tolerance is relative: the absolute one on
// the function value is |target x tolerance|, and the interval counts as closed when
// |a| x tolerance > |a - b|. A false-position or secant step whose two function values
// are equal (zero denominator) takes the midpoint instead.
//
// diter and diter2 solve f1(a, b) = target1 and f2(a, b) = target2 together: an outer
// search over b in [b_lo, b_hi] on the residual of f1, with a found for every trial b
// from f2 by the iter2 scheme at the tighter tolerance tolerance^1.25. On success a_lo
// and a_hi both receive a, b_lo and b_hi both receive b. diter starts every inner
// search from the caller's [a_lo, a_hi]; diter2 moves that interval along with the
// outer one. After 40 outer steps without success b_lo and b_hi hold the last interval.
//
// The functions may be plain functions or any callables of the forms above.
#include <cmath>

namespace if97 {

namespace detail {

inline constexpr int kMaxSteps = 40;

// q between a and b from the false-position (or secant) formula; the midpoint when
// both function values are equal.
inline double false_position(double a, double b, double da, double db) {
  const double den = da - db;
  if (den == 0.0) return 0.5 * (a + b);
  return a - (a - b) * da / den;
}

enum class Limit { last_point, zero };

// The shared one-dimensional scheme. g(z) evaluates f - target with z in the place of
// the sought variable.
template <bool Secant, Limit OnLimit, class G>
double solve_1d(G&& g, double target, double& a, double& b, double tolerance) {
  const double tol = std::fabs(target * tolerance);
  double da = g(a);
  if (std::fabs(da) < tol) return a;
  double db = g(b);
  if (std::fabs(db) < tol) return b;

  double q = 0.0;
  if constexpr (Secant) {
    if (da * db > 0.0) {
      // No sign change: secant steps; b takes the old a, a the new point.
      for (int step = 0; step < kMaxSteps; ++step) {
        const double den = da - db;
        q = den == 0.0 ? 0.5 * (a + b) : a + (b - a) * da / den;
        const double dq = g(q);
        if (std::fabs(dq) < tol) return q;
        b = a;
        db = da;
        a = q;
        da = dq;
      }
      return q;
    }
  }

  for (int step = 0; step < kMaxSteps; ++step) {
    if (std::fabs(a) * tolerance > std::fabs(a - b)) return 0.5 * (a + b);
    q = false_position(a, b, da, db);
    const double dq = g(q);
    if (std::fabs(dq) < tol) return q;
    if (da * dq < 0.0) {
      const double m = 0.5 * (a + q);
      const double dm = g(m);
      if (da * dm < 0.0) {
        b = m;
        db = dm;
      } else {
        a = m;
        da = dm;
        b = q;
        db = dq;
      }
    } else {
      const double m = 0.5 * (q + b);
      const double dm = g(m);
      if (db * dm < 0.0) {
        a = m;
        da = dm;
      } else {
        a = q;
        da = dq;
        b = m;
        db = dm;
      }
    }
  }
  if constexpr (OnLimit == Limit::zero) {
    return 0.0;
  } else {
    return q;
  }
}

template <bool Moving, class F1, class F2>
void solve_2d(F1&& f1, double target1, F2&& f2, double target2, double& a_lo, double& a_hi,
              double& b_lo, double& b_hi, double tolerance) {
  const double tol1 = std::fabs(target1 * tolerance);
  const double t2 = std::pow(tolerance, 1.25);
  // Interval of the inner searches: the caller's, moved along in diter2.
  double ia_lo = a_lo;
  double ia_hi = a_hi;
  auto inner = [&](double b) {
    double lo = ia_lo;
    double hi = ia_hi;
    return solve_1d<true, Limit::last_point>([&](double a) { return f2(a, b) - target2; },
                                             target2, lo, hi, t2);
  };

  double cur_a = inner(b_lo);
  double cur_b = b_lo;
  double r_lo = f1(cur_a, b_lo) - target1;
  auto finish = [&] {
    a_lo = a_hi = cur_a;
    b_lo = b_hi = cur_b;
  };
  if (std::fabs(r_lo) < tol1) return finish();
  double r_hi = f1(inner(b_hi), b_hi) - target1;

  for (int step = 1; step <= kMaxSteps; ++step) {
    if (std::fabs(b_lo) * tolerance > std::fabs(b_lo - b_hi)) return finish();
    const double q = false_position(b_lo, b_hi, r_lo, r_hi);
    const double aq = inner(q);
    const double rq = f1(aq, q) - target1;
    cur_a = aq;
    cur_b = q;
    // Bisection on the part of the interval that holds the sign change; every moved
    // end takes the inner solution found there (used by diter2).
    double new_alo = ia_lo;
    double new_ahi = ia_hi;
    if (r_lo * rq < 0.0) {
      const double m = 0.5 * (b_lo + q);
      const double am = inner(m);
      const double rm = f1(am, m) - target1;
      if (r_lo * rm < 0.0) {
        b_hi = m;
        r_hi = rm;
        new_ahi = am;
      } else {
        b_lo = m;
        r_lo = rm;
        b_hi = q;
        r_hi = rq;
        new_alo = am;
        new_ahi = aq;
      }
    } else {
      const double m = 0.5 * (q + b_hi);
      const double am = inner(m);
      const double rm = f1(am, m) - target1;
      if (r_hi * rm < 0.0) {
        b_lo = m;
        r_lo = rm;
        new_alo = am;
      } else {
        b_lo = q;
        r_lo = rq;
        b_hi = m;
        r_hi = rm;
        new_alo = aq;
        new_ahi = am;
      }
    }
    if constexpr (Moving) {
      a_lo = ia_lo = new_alo;
      a_hi = ia_hi = new_ahi;
    }
    if (step == kMaxSteps) return;
    if (std::fabs(rq) < tol1) return finish();
  }
}

}  // namespace detail

template <class F>
double iter1(F&& f, double fixed, double target, double& a, double& b, double tolerance) {
  return detail::solve_1d<false, detail::Limit::last_point>(
      [&](double z) { return f(fixed, z) - target; }, target, a, b, tolerance);
}

template <class F>
double iter2(F&& f, double fixed, double target, double& a, double& b, double tolerance) {
  return detail::solve_1d<true, detail::Limit::last_point>(
      [&](double z) { return f(z, fixed) - target; }, target, a, b, tolerance);
}

template <class F>
double iter3(F&& f, double fixed, double target, double& a, double& b, double tolerance) {
  return detail::solve_1d<false, detail::Limit::zero>(
      [&](double z) { return f(fixed, z, tolerance) - target; }, target, a, b, tolerance);
}

template <class F>
double iter4(F&& f, double fixed, double target, double& a, double& b, double tolerance) {
  return detail::solve_1d<false, detail::Limit::zero>(
      [&](double z) { return f(z, fixed, tolerance) - target; }, target, a, b, tolerance);
}

template <class F1, class F2>
void diter(F1&& f1, double target1, F2&& f2, double target2, double& a_lo, double& a_hi,
           double& b_lo, double& b_hi, double tolerance) {
  detail::solve_2d<false>(f1, target1, f2, target2, a_lo, a_hi, b_lo, b_hi, tolerance);
}

template <class F1, class F2>
void diter2(F1&& f1, double target1, F2&& f2, double target2, double& a_lo, double& a_hi,
            double& b_lo, double& b_hi, double tolerance) {
  detail::solve_2d<true>(f1, target1, f2, target2, a_lo, a_hi, b_lo, b_hi, tolerance);
}

}  // namespace if97
