// The saturation line between 0.01 and 374.15 C: pressure at a temperature (with
// its slope) and temperature at a pressure.
#include <algorithm>
#include <cmath>

#include "common/export.hpp"
#include "ifc67/coefficients.hpp"
#include "ifc67/ifc67.hpp"

namespace ifc67 {

// Evaluates the saturation pressure in closed form and inverts it by damped Newton corrections.
// saturation_start supplies the first temperature, and saturation_temperature corrects it with the
// slope from saturation_pressure until the relative pressure error is below a tolerance chosen by
// pressure. The iteration and psl1 leave the slope in the shared pws_nt.
double saturation_pressure(double t, double* slope) {
  if (t > kTcC) {
    report(kErrT, t);
    return 0.0;
  }
  const double* k = coef::k;
  const double theta = (t + kT0) / kTc;
  // y is zero at 374.15 C, which makes the exponent zero and the pressure 221.2 bar.
  const double y = 1.0 - theta;
  const double n = y * (k[0] + y * (k[1] + y * (k[2] + y * (k[3] + y * k[4]))));
  const double d1 = 1.0 + y * (k[5] + y * k[6]);
  const double d2 = k[7] * y * y + k[8];
  const double td1 = theta * d1;
  const double ps = kPc * std::exp(n / td1 - y / d2);
  if (slope != nullptr) {
    // d ln(ps/pc)/d theta, from the derivatives of N and D1 with respect to y.
    const double dn = k[0] + y * (2.0 * k[1] + y * (3.0 * k[2] + y * (4.0 * k[3] + y * 5.0 * k[4])));
    const double dd1 = k[5] + 2.0 * k[6] * y;
    const double g = (-dn * td1 - n * (d1 - theta * dd1)) / (td1 * td1) + (d2 - 2.0 * k[7] * y * y) / (d2 * d2);
    *slope = ps * g / kTc;
  }
  return ps;
}

double saturation_start(double p) {
  // Chebyshev series of Tc/T over the mapped logarithm of the pressure.
  static constexpr double a[12] = {1.52264682686,     -0.682309517937,   0.164114951723,
                                   -0.00202321648831, -0.00192391110748, -0.000574549418696,
                                   6.84115542402e-05, 3.36500068426e-05, -1.23422483951e-05,
                                   1.48265501702e-06, -1.02116445578e-06, -4.09080904092e-06};
  // Maps the pressure range to the interval of the series: 221.2 bar gives w = 0.3905 and z = 1,
  // and 0.006112444 bar gives z close to -1. Above 243.3196 bar the logarithm is negative and the
  // power is NaN.
  const double w = std::pow(std::log(243.3196 / p), 0.4);
  const double z = (w - 1.48047125) / (-1.089944006);
  double c0 = 1.0, c1 = z;
  double s = a[0] * c0 + a[1] * c1;
  for (int n = 2; n < 12; ++n) {
    const double c2 = 2.0 * z * c1 - c0;
    s += a[n] * c2;
    c0 = c1;
    c1 = c2;
  }
  // The cap keeps rounding in the series from producing a start temperature that
  // saturation_pressure would report as an error.
  return std::min(kTc / s - kT0, kTcC);
}

double saturation_temperature(double p, int* corrections) {
  int made = 0;
  double result;
  const double tol = p <= 186.1581 ? 1.0e-4 : (p <= 220.6318 ? 1.0e-9 : 1.0e-10);
  if (p > kPc) {
    report(kErrP, p);
    result = 0.0;
  } else {
    double t;
    if (p == kPc) {
      t = kTcC;
    } else {
      t = saturation_start(p);
    }
    double slope = 0.0;
    double ps = saturation_pressure(t, &slope);
    pws_nt = slope;
    t += (p - ps) / slope;
    made = 1;
    // ps belongs to the temperature before the correction, so the result is one Newton step beyond
    // the point tested.
    if (std::fabs(p - ps) / p < tol) {
      result = t;
    } else {
      int pass = 1;
      double damping = 1.0;
      double step = 0.01;
      for (;;) {
        if (pass > 29) {
          report(kNonConvP, p);
          result = t;
          break;
        }
        ++pass;
        // The factor shrinks from 0.99 to about 0.75 over the 29 passes allowed, which calms
        // oscillating corrections.
        damping *= 0.99;
        if (t < kTcC) {
          ps = saturation_pressure(t, &slope);
          pws_nt = slope;
        } else {
          // A temperature at or above 374.15 C is first pulled back, by 0.009 the first time and
          // 0.0081 the next, since the formula is not evaluated above that limit.
          step *= 0.9;
          t -= step;
          if (t > kTcC) {
            report(kErrT, t);  // ps and slope of the previous pass stay
          } else {
            ps = saturation_pressure(t, &slope);
            pws_nt = slope;
          }
        }
        t += damping * (p - ps) / slope;
        ++made;
        if (std::fabs(p - ps) / p < tol) {
          result = t;
          break;
        }
      }
    }
  }
  if (corrections != nullptr) *corrections = made;
  return result;
}

}  // namespace ifc67

// The null slope skips the derivative and leaves pws_nt unchanged.
ENTHALPIX_EXPORT double pws_pt(const double* t) { return ifc67::saturation_pressure(*t, nullptr); }

// Also leaves the slope in pws_nt (not when T is above 374.15 C).
ENTHALPIX_EXPORT double psl1(const double* t) { return ifc67::saturation_pressure(*t, &pws_nt); }

ENTHALPIX_EXPORT double pws_tp(const double* p) { return ifc67::saturation_temperature(*p, nullptr); }
