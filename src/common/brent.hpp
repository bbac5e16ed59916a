#pragma once
// Brent's method on a bracketed root (inverse quadratic interpolation, secant or
// bisection): the one iteration of the suite, used by every root search of the
// model libraries and the core; and Brent's minimiser (below).
//
// `eval(x, fx)` writes the residual at x and returns false to stop the search
// (status `stopped`; the callable keeps its own reason). An `eval(x, fx, failed)`
// may also mark a point as failed: its value still steers the iteration, but no
// root rests on it (a converged root whose own point, or whose partner point
// when the residual is not exactly 0, failed gives status `failed_point`).
//
// The searches of the suite differ in small arithmetic details that matter only
// for signed zeros, underflow and NaN residuals; `BrentOptions` keeps each
// search's own form so that its answers do not change.
#include <algorithm>
#include <cmath>
#include <type_traits>

namespace common {

inline bool same_sign(double a, double b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }

enum class BrentStatus {
  converged,       // |c - b| / 2 within the step tolerance, or a residual exactly 0
  stopped,         // eval returned false
  not_bracketed,   // brent_root only: f(x1) f(x2) > 0
  no_convergence,  // max_iter evaluations without convergence
  failed_point,    // converged on or beside a point that eval marked as failed
};

struct BrentOptions {
  // Step tolerance tol1 = rel_eps |b| + tol / 2.
  double rel_eps = 4.440892098500626e-16;
  double tol = 0;
  // Evaluations inside the iteration (the end points not counted).
  int max_iter = 100;
  // The bracket is renewed when f(b) f(c) > 0 (product) rather than when the two
  // have the same strict sign (they differ when the product underflows).
  bool product_sign = false;
  // The smallest step takes the sign of xm by copysign (-0 and NaN keep their
  // sign bit) rather than by xm >= 0.
  bool copysign_step = false;
  // The interpolation limit min(m1, m2) as m1 < m2 ? m1 : m2 rather than
  // std::min (they differ when one of the two is NaN).
  bool first_min = false;
};

struct BrentResult {
  double x;  // the root; on stop or without convergence the last estimate b
  BrentStatus status;
  double a, b;  // the last two iterates
};

// The iteration from the ends x1, x2 with residuals fa, fb of opposite sign
// (or one of them 0).
template <class Eval>
BrentResult brent_iterate(Eval&& eval, double x1, double x2, double fa, double fb, const BrentOptions& o) {
  constexpr bool marks = std::is_invocable_v<Eval&, double, double&, bool&>;
  double a = x1, b = x2, c = x2, fc = fb, d = 0, e = 0;
  bool ma = false, mb = false, mc = false;  // failed points (marks only)
  for (int iter = 0; iter < o.max_iter; ++iter) {
    if (o.product_sign ? fb * fc > 0 : same_sign(fb, fc)) {
      c = a;
      fc = fa;
      if constexpr (marks) mc = ma;
      d = e = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
      if constexpr (marks) {
        ma = mb;
        mb = mc;
        mc = ma;
      }
    }
    const double tol1 = o.rel_eps * std::fabs(b) + 0.5 * o.tol;
    const double xm = 0.5 * (c - b);
    if (std::fabs(xm) <= tol1 || fb == 0) {
      if constexpr (marks)
        if (mb || (fb != 0 && mc)) return {b, BrentStatus::failed_point, a, b};
      return {b, BrentStatus::converged, a, b};
    }
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      const double s = fb / fa;
      double p, q;
      if (a == c) {
        p = 2 * xm * s;
        q = 1 - s;
      } else {
        const double qq = fa / fc, r = fb / fc;
        p = s * (2 * xm * qq * (qq - r) - (b - a) * (r - 1));
        q = (qq - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) q = -q;
      p = std::fabs(p);
      const double m1 = 3 * xm * q - std::fabs(tol1 * q), m2 = std::fabs(e * q);
      if (2 * p < (o.first_min ? (m1 < m2 ? m1 : m2) : std::min(m1, m2))) {
        e = d;
        d = p / q;
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    if constexpr (marks) ma = mb;
    if (std::fabs(d) > tol1)
      b += d;
    else if (o.copysign_step)
      b += std::copysign(tol1, xm);
    else
      b += xm >= 0 ? tol1 : -tol1;
    bool ok;
    if constexpr (marks) {
      mb = false;
      ok = eval(b, fb, mb);
    } else {
      ok = eval(b, fb);
    }
    if (!ok) return {b, BrentStatus::stopped, a, b};
  }
  return {b, BrentStatus::no_convergence, a, b};
}

// The search over [x1, x2]: evaluates x1, then x2 (a false eval stops it with
// x = 0), refuses ends whose residuals have a product above 0 (not_bracketed,
// x = 0) and iterates.
template <class Eval>
BrentResult brent_root(Eval&& eval, double x1, double x2, const BrentOptions& o) {
  double fa = 0, fb = 0;
  if (!eval(x1, fa)) return {0.0, BrentStatus::stopped, x1, x2};
  if (!eval(x2, fb)) return {0.0, BrentStatus::stopped, x1, x2};
  if (fa * fb > 0) return {0.0, BrentStatus::not_bracketed, x1, x2};
  return brent_iterate(eval, x1, x2, fa, fb, o);
}

// The short form of the model libraries' searches: the iteration with the
// default arithmetic and the tolerance tol; 0 when eval stops the search, the
// last estimate and err = 108 after 100 evaluations without convergence.
template <class Eval>
double brent(Eval&& eval, double x1, double x2, double fa, double fb, double tol, int& err) {
  BrentOptions o;
  o.tol = tol;
  const BrentResult r = brent_iterate(eval, x1, x2, fa, fb, o);
  if (r.status == BrentStatus::stopped) return 0;
  if (r.status == BrentStatus::no_convergence) err = 108;
  return r.x;
}

// Brent's minimiser (parabolic interpolation with golden-section steps) of f on
// [lo, hi] from the start x0: the smallest value's abscissa once the bracket
// around it is within 2 tol of it, tol = rel_tol |x| + abs_tol; after max_iter
// evaluations without that, the best point so far with converged false.
struct BrentMinOptions {
  double rel_tol = 1e-6;
  double abs_tol = 1e-10;
  int max_iter = 100;
};

struct BrentMinResult {
  double x;
  bool converged;
};

template <class F>
BrentMinResult brent_minimum(F&& f, double lo, double hi, double x0, const BrentMinOptions& o = {}) {
  constexpr double cgold = 0.381966;
  double x = x0, w = x, v = x;
  double fx = f(x), fw = fx, fv = fx;
  double d = 0, e = 0;
  for (int iter = 0; iter < o.max_iter; ++iter) {
    const double m = 0.5 * (lo + hi);
    const double tol = o.rel_tol * std::fabs(x) + o.abs_tol, t2 = 2 * tol;
    if (std::fabs(x - m) <= t2 - 0.5 * (hi - lo)) return {x, true};
    bool golden = true;
    if (std::fabs(e) > tol) {
      double r = (x - w) * (fx - fv);
      double qq = (x - v) * (fx - fw);
      double p = (x - v) * qq - (x - w) * r;
      qq = 2 * (qq - r);
      if (qq > 0) p = -p;
      qq = std::fabs(qq);
      const double etemp = e;
      e = d;
      if (!(std::fabs(p) >= std::fabs(0.5 * qq * etemp) || p <= qq * (lo - x) || p >= qq * (hi - x))) {
        d = p / qq;
        const double u = x + d;
        if (u - lo < t2 || hi - u < t2) d = std::copysign(tol, m - x);
        golden = false;
      }
    }
    if (golden) {
      e = x >= m ? lo - x : hi - x;
      d = cgold * e;
    }
    const double u = std::fabs(d) >= tol ? x + d : x + std::copysign(tol, d);
    const double fu = f(u);
    if (fu <= fx) {
      (u >= x ? lo : hi) = x;
      v = w;
      fv = fw;
      w = x;
      fw = fx;
      x = u;
      fx = fu;
    } else {
      (u < x ? lo : hi) = u;
      if (fu <= fw || w == x) {
        v = w;
        fv = fw;
        w = u;
        fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u;
        fv = fu;
      }
    }
  }
  return {x, false};
}

}  // namespace common
