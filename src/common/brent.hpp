#pragma once
// Brent's method on a bracketed root (inverse quadratic interpolation, secant or
// bisection), shared by the root searches of the model libraries. `eval`(x, fx)
// returns false to abort the search (the caller keeps its own status and the
// result is 0). The step tolerance is 4.440892098500626e-16 |b| + tol / 2; after
// 100 passes without convergence err = 108 and the last estimate is returned.
#include <algorithm>
#include <cmath>

namespace common {

inline bool same_sign(double a, double b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }

template <class Eval>
double brent(Eval&& eval, double x1, double x2, double fa, double fb, double tol, int& err) {
  double a = x1, b = x2, c = x2, fc = fb, d = 0, e = 0;
  for (int iter = 0; iter < 100; ++iter) {
    if (same_sign(fb, fc)) {
      c = a;
      fc = fa;
      d = e = b - a;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tol1 = 4.440892098500626e-16 * std::fabs(b) + 0.5 * tol;
    const double xm = 0.5 * (c - b);
    if (std::fabs(xm) <= tol1 || fb == 0) return b;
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
      if (2 * p < std::min(3 * xm * q - std::fabs(tol1 * q), std::fabs(e * q))) {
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
    b += std::fabs(d) > tol1 ? d : (xm >= 0 ? tol1 : -tol1);
    if (!eval(b, fb)) return 0;
  }
  err = 108;
  return b;
}

}  // namespace common
