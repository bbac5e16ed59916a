/*
 * Estimates first and second derivatives of caller-supplied functions from values on both sides of
 * the point. The one- and several-variable routines share one rule for the increment, and the
 * gradient without parameters is routed through the one that takes them. The several-variable
 * routines displace a working copy one or two coordinates at a time and put each back before the
 * next, so the caller's point is never altered.
 */
#include "polygas/algebra/derivatives.hpp"

#include <algorithm>
#include <cmath>

namespace derivatives {

namespace {

constexpr double first_step = 1e-7;
// Second differences divide by h squared, so the step is larger here: h * h is then 1e-7 of the
// squared scale, which keeps rounding in f from swamping the quotient.
constexpr double second_step = 3.1622776601683794e-4;  // the square root of 1e-7

// The reference magnitude keeps the step from vanishing near zero: x = 0 with x_ref = 300 and rel
// = 1e-7 gives 3e-5. It must be positive wherever x can be 0, as h is a divisor.
double step(double x, double x_ref, double rel) {
  return std::max(std::fabs(x), x_ref) * rel * (x < 0.0 ? -1.0 : 1.0);
}

}  // namespace

double df_dx(const Fn& f, double x, double x_ref) {
  const double h = step(x, x_ref, first_step);
  return (f(x + h) - f(x - h)) / (2.0 * h);
}

double df_dx_pp(const FnPP& f, double x, double x_ref, std::span<const double> pp) {
  const double h = step(x, x_ref, first_step);
  return (f(x + h, pp) - f(x - h, pp)) / (2.0 * h);
}

double d2f_dx2(const Fn& f, double x, double x_ref) {
  const double h = step(x, x_ref, second_step);
  return (f(x - h) - 2.0 * f(x) + f(x + h)) / (h * h);
}

std::vector<double> df_dxx_pp(const FnNPP& f, std::span<const double> x, std::span<const double> x_ref,
                              std::span<const double> pp) {
  const std::size_t n = x.size();
  std::vector<double> g(n);
  std::vector<double> xp(x.begin(), x.end());
  for (std::size_t j = 0; j < n; ++j) {
    const double h = step(x[j], x_ref[j], first_step);
    xp[j] = x[j] + h;
    const double fp = f(xp, pp);
    xp[j] = x[j] - h;
    const double fm = f(xp, pp);
    // Copying the coordinate back, rather than subtracting h, leaves no rounding residue in the
    // next partial derivative.
    xp[j] = x[j];
    g[j] = (fp - fm) / (2.0 * h);
  }
  return g;
}

std::vector<double> df_dxx(const FnN& f, std::span<const double> x, std::span<const double> x_ref) {
  return df_dxx_pp([&f](std::span<const double> y, std::span<const double>) { return f(y); }, x, x_ref, {});
}

lin_algebra::Matrix d2f_dxx2(const FnN& f, std::span<const double> x, std::span<const double> x_ref) {
  const int n = static_cast<int>(x.size());
  lin_algebra::Matrix H(n, n);
  std::vector<double> h(x.size());
  for (std::size_t j = 0; j < x.size(); ++j) h[j] = step(x[j], x_ref[j], second_step);
  std::vector<double> y(x.begin(), x.end());
  const double f0 = f(y);
  for (int i = 0; i < n; ++i) {
    y[i] = x[i] + h[i];
    const double fp = f(y);
    y[i] = x[i] - h[i];
    const double fm = f(y);
    y[i] = x[i];
    H(i + 1, i + 1) = (fm - 2.0 * f0 + fp) / (h[i] * h[i]);
    // Entries (i, j) and (j, i) are evaluated separately, four calls of f each; n = 3 costs 1 + 6
    // + 24 = 31 calls in all.
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      auto at = [&](double si, double sj) {
        y[i] = x[i] + si * h[i];
        y[j] = x[j] + sj * h[j];
        const double v = f(y);
        y[i] = x[i];
        y[j] = x[j];
        return v;
      };
      H(i + 1, j + 1) = (at(1, 1) - at(1, -1) - at(-1, 1) + at(-1, -1)) / (4.0 * h[i] * h[j]);
    }
  }
  return H;
}

}  // namespace derivatives
