#pragma once
// Ridders' extrapolated central difference: the derivative of f at x from the
// initial step h, shrunk by 1.4 up to nine times, with the Neville table of
// extrapolations toward step 0. The answer is the table entry with the smallest
// error estimate (err); the search ends once the latest diagonal has grown by
// more than twice that estimate. f is any callable of one double; the table is
// local, so derivatives nest (the derivative of a derivative).
//
// A zero step has no difference quotient: the result is 0 and err is left as it
// is (the libraries that must say so check the step first). The details in which
// the libraries' own forms differed are `RiddersOptions`.
#include <algorithm>
#include <cmath>

namespace common {

struct RiddersOptions {
  // The square of the step ratio 1.4 by which the extrapolation weights grow;
  // 1.4 * 1.4 is 1.9599999999999997, a form written 1.96 is another double.
  double con2 = 1.4 * 1.4;
  // The answer before any extrapolation beats err = 1e30: the first difference
  // (true) or 0 (false).
  bool first_difference = true;
  // The error estimate as std::fmax (a NaN difference ignored) rather than std::max.
  bool fmax = false;
};

template <class F>
double ridders(F&& f, double x, double h, double& err, const RiddersOptions& o = {}) {
  constexpr int ntab = 10;
  constexpr double con = 1.4, safe = 2.0;
  if (h == 0) return 0;
  double a[ntab][ntab];
  a[0][0] = (f(x + h) - f(x - h)) / (2 * h);
  err = 1e30;
  double ans = o.first_difference ? a[0][0] : 0.0;
  for (int i = 1; i < ntab; ++i) {
    h /= con;
    a[0][i] = (f(x + h) - f(x - h)) / (2 * h);
    double fac = o.con2;
    for (int j = 1; j <= i; ++j) {
      a[j][i] = (a[j - 1][i] * fac - a[j - 1][i - 1]) / (fac - 1);
      fac *= o.con2;
      const double d1 = std::fabs(a[j][i] - a[j - 1][i]), d2 = std::fabs(a[j][i] - a[j - 1][i - 1]);
      const double errt = o.fmax ? std::fmax(d1, d2) : std::max(d1, d2);
      if (errt <= err) {
        err = errt;
        ans = a[j][i];
      }
    }
    if (std::fabs(a[i][i] - a[i - 1][i - 1]) >= safe * err) break;
  }
  return ans;
}

}  // namespace common
