#pragma once
// The package's one-dimensional searches, as templates over the function so that
// the routines inside the package call them without a function pointer. The
// exported pws_i1, pws_i2, pws_i3 and pws_id wrap them.
#include <cmath>

namespace ifc67 {

inline constexpr int kIterationCap = 40;

enum class SearchEnd { Width, Residual, Cap };

// Regula falsi followed by a bisection step in the part that keeps the sign
// change, at most 40 iterations on the bracket [a, b] with residuals fa, fb
// (updated in place). `zero_opposite` says whether a product of residuals that is
// exactly zero counts as a sign change. `c` receives the last regula-falsi point.
template <class F>
SearchEnd bracket_search(F&& f, double& a, double& b, double& fa, double& fb, double res_tol, double rel_tol,
                         bool zero_opposite, double& c) {
  auto opposite = [zero_opposite](double x, double y) { return zero_opposite ? x * y <= 0.0 : x * y < 0.0; };
  for (int it = 0; it < kIterationCap; ++it) {
    if (std::fabs(a) * rel_tol > std::fabs(a - b)) return SearchEnd::Width;
    c = a - (a - b) * fa / (fa - fb);
    const double fc = f(c);
    if (std::fabs(fc) < res_tol) return SearchEnd::Residual;
    if (opposite(fa, fc)) {
      const double m = (c + a) / 2.0;
      const double fm = f(m);
      if (opposite(fa, fm)) {
        b = m;
        fb = fm;
      } else {
        a = m;
        fa = fm;
        b = c;
        fb = fc;
      }
    } else {
      const double m = (c + b) / 2.0;
      const double fm = f(m);
      if (opposite(fb, fm)) {
        a = m;
        fa = fm;
      } else {
        a = c;
        fa = fc;
        b = m;
        fb = fm;
      }
    }
  }
  return SearchEnd::Cap;
}

// The Z with f(Z) = y from the start values a, b (a first), updated in place:
// residual tolerance |y tol|, secant extrapolation when the start values bracket
// no sign change. Never writes a warning.
template <class F>
double search_i2(F&& f, double y, double& a, double& b, double tol) {
  const double res_tol = std::fabs(y * tol);
  double fa = f(a) - y;
  if (std::fabs(fa) <= res_tol) return a;
  double fb = f(b) - y;
  if (std::fabs(fb) <= res_tol) return b;
  if (fa * fb > 0.0) {
    double c = a;
    for (int it = 0; it < kIterationCap; ++it) {
      fa = f(a) - y;
      c = a + (b - a) * fa / (fa - fb);
      if (std::fabs(f(c) - y) < res_tol) return c;
      b = a;
      a = c;
      fb = fa;
    }
    return c;
  }
  auto g = [&](double z) { return f(z) - y; };
  double c = a;
  const SearchEnd end = bracket_search(g, a, b, fa, fb, res_tol, tol, true, c);
  return end == SearchEnd::Residual ? c : (a + b) / 2.0;
}

// The sub-region 3 volume at which the pressure is p at temperature t.
double volume3_at(double t, double p, double a, double b, double tol);

}  // namespace ifc67
