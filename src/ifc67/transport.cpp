// Viscosity (the 1975 form without critical enhancement) and thermal conductivity
// of water and steam at a specific volume and temperature.
#include <cmath>

#include "common/export.hpp"
#include "ifc67/ifc67.hpp"
#include "ifc67/transport.hpp"

namespace ifc67 {

// Both properties are closed-form correlations that keep no state and never touch the cached
// sub-region evaluations, so the exported wrappers can be called in any order. Viscosity
// multiplies a factor of temperature alone by an exponential in density. Both functions divide by
// v, so it must be nonzero.
double viscosity(double v, double t) {
  static constexpr double b[6][5] = {
      {0.501938, 0.235622, -0.274637, 0.145831, -0.0270448},
      {0.162888, 0.789393, -0.743539, 0.263129, -0.0253093},
      {-0.130356, 0.673665, -0.959456, 0.347247, -0.0267758},
      {0.907919, 1.207552, -0.687343, 0.213486, -0.0822904},
      {-0.551119, 0.0670665, -0.497089, 0.100754, 0.0602253},
      {0.146543, -0.084337, 0.195286, -0.032932, -0.0202595},
  };
  const double rr = 1.0 / (317.763 * v);
  const double tr = (t + 273.15) / 647.27;
  const double itr = 1.0 / tr;
  const double mu0 = 1.0e-6 * std::sqrt(tr) / (0.0181583 + itr * (0.0177624 + itr * (0.0105287 - 0.0036744 * itr)));
  const double dr = rr - 1.0;
  const double dt = itr - 1.0;
  double e = 0.0;
  // Horner in both directions: rows are powers of dt, columns powers of dr. At rr = tr = 1 only
  // b[0][0] survives, giving mu0 * exp(0.501938).
  for (int i = 5; i >= 0; --i) {
    const double bi = b[i][0] + dr * (b[i][1] + dr * (b[i][2] + dr * (b[i][3] + dr * b[i][4])));
    e = e * dt + bi;
  }
  return mu0 * std::exp(rr * e);
}

double conductivity(double v, double t) {
  const double rho = 1.0 / v;
  // Cubed below, so that term varies as rho^3 (1000 - rho)^9 and changes sign above 1000 kg/m3.
  const double a = rho * (1000.0 - rho) * (1000.0 - rho) * (1000.0 - rho);
  double lambda = 0.0179 + (5.53e-5 + (1.13e-7 - 5.2e-11 * t) * t) * t + (3.5e-4 + 5.5e-7 * rho) * rho +
                  a * a * a * (8.56e-33 * std::exp(-0.01371 * t) + 2.55e-29 * std::exp(-0.0433 * t));
  // Each term is dropped once its exponential has decayed below 0.005, leaving only a small step:
  // about exp(-5.45) at 450. At t = 200 two terms apply, at 100 all three.
  if (t <= 450.0) {
    const double t2 = t * t;
    lambda -= 1.03e-4 * rho * std::exp(-1.33e-10 * t2 * t2);
    if (t <= 300.0) {
      lambda -= 1.73e-4 * rho * std::exp(-6.8e-5 * t2);
      if (t <= 150.0) lambda -= 6.8e-5 * rho * std::exp(-0.0422 * t);
    }
  }
  return lambda;
}

}  // namespace ifc67

ENTHALPIX_EXPORT double pws_ci(const double* v, const double* t) { return ifc67::viscosity(*v, *t); }

ENTHALPIX_EXPORT double pws_cj(const double* v, const double* t) { return ifc67::conductivity(*v, *t); }
