/*
 * Solves a monic cubic by substituting x = y - a/3, which leaves y^3 + p y + q = 0. The sign of D
 * selects radicals or the cosine form, and the shift is undone at the end.
 */
#include "polygas/algebra/non_lin_algebra.hpp"

#include <cmath>
#include <numbers>

namespace non_lin_algebra {

std::array<std::complex<double>, 3> solve_eq_3(double a, double b, double c) {
  const double p = (3.0 * b - a * a) / 3.0;
  const double q = (2.0 * a * a * a - 9.0 * a * b + 27.0 * c) / 27.0;
  const double D = p * p * p / 27.0 + q * q / 4.0;
  double y_re[3];
  double y_im[3] = {0.0, 0.0, 0.0};
  // D above 0 gives one real root and a conjugate pair; at D = 0, u equals v and the imaginary
  // parts vanish.
  if (D >= 0.0) {
    const double s = std::sqrt(D);
    const double x1 = -q / 2.0 + s;
    const double x2 = -q / 2.0 - s;
    const double u = (x1 < 0.0 ? -1.0 : 1.0) * std::cbrt(std::fabs(x1));
    const double v = (x2 < 0.0 ? -1.0 : 1.0) * std::cbrt(std::fabs(x2));
    y_re[0] = u + v;
    y_re[1] = -(u + v) / 2.0;
    y_re[2] = -(u + v) / 2.0;
    y_im[1] = std::sqrt(3.0) * (u - v) / 2.0;
    y_im[2] = -std::sqrt(3.0) * (u - v) / 2.0;
  } else {
    // D below 0 forces p below 0, so the root is real. For a = -6, b = 11, c = -6: p = -1, q = 0,
    // and the roots come out as 3, 1, 2.
    const double m = 2.0 * std::sqrt(-p / 3.0);
    const double theta = std::acos(3.0 * q / (p * m));
    const double pi = std::numbers::pi;
    y_re[0] = m * std::cos(theta / 3.0);
    y_re[1] = m * std::cos(theta / 3.0 + 2.0 * pi / 3.0);
    y_re[2] = m * std::cos(theta / 3.0 + 4.0 * pi / 3.0);
  }
  std::array<std::complex<double>, 3> r;
  for (int k = 0; k < 3; ++k) r[k] = {y_re[k] - a / 3.0, y_im[k]};
  return r;
}

}  // namespace non_lin_algebra
