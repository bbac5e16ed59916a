#pragma once
// Helpers shared by the region finders: the iteration routines called by value,
// the boundary line L, and the saturated volumes of the sub-region 3 equation.
#include <algorithm>
#include <cmath>

#include "enthalpix/ifc67.h"
#include "ifc67/ifc67.hpp"

namespace ifc67 {

inline double i1(pws_function f, double x, double y, double a, double b, double tol) {
  return pws_i1(f, &x, &y, &a, &b, &tol);
}
inline double i2(pws_function f, double x, double y, double a, double b, double tol) {
  return pws_i2(f, &x, &y, &a, &b, &tol);
}
inline double i3(pws_function3 f, double x, double y, double a, double b, double tol) {
  return pws_i3(f, &x, &y, &a, &b, &tol);
}
// The (v, T) with f(v, T) = y1 and g(v, T) = y2; v in `v`, T in `t`.
inline void id(pws_function f, double y1, pws_function g, double y2, double va, double vb, double ta, double tb,
               double tol, double& v, double& t) {
  pws_id(f, &y1, g, &y2, &va, &vb, &ta, &tb, &tol);
  v = va;
  t = ta;
}

// Saturation temperature at p as pws_it gives it (the same residual test, |ps(T)
// - p| < |p| 1e-12), by Newton steps from the series start of pws_tp; the bracket
// search of pws_it where they do not meet the test (and for pressures off the
// line, which pws_it reports).
double ts_of(double p);

// Pressure of the boundary line L at T, bar.
inline double boundary_pressure(double t) {
  const double th = (t + kT0) / kTc;
  return kPc * (kL0 + kL1 * th + kL2 * th * th);
}

// Temperature of the boundary line L at p (the larger root), C.
inline double boundary_temperature(double p) {
  const double be = p / kPc;
  const double th = (-kL1 + std::sqrt(kL1 * kL1 - 4.0 * kL2 * (kL0 - be))) / (2.0 * kL2);
  return kTc * th - kT0;
}

// Near the critical temperature the sub-region 3 equation's searches, which start near the
// critical volume, can close on the root of the unstable branch between the saturated volumes
// (pressure rising with volume, cp negative). The saturated-vapour search did so from 373.5
// degrees Celsius on (about 306 kg/m3 for some 288); the liquid search of the (p, T) finder just
// above the saturation pressure from about 372 degrees Celsius on (about 303 kg/m3 where the
// liquid holds some 420). Given such a root v at T and the pressure p, returns the stable root
// of the phase: v itself, or the root beyond the loop's top (vapour, by bisection up to the
// largest volume of sub-region 3) or its trough (liquid, down to the smallest).
inline double stable_volume3(double v, double t, double p, double tol, bool vapour) {
  auto a3 = [t](double vv) { return pws_a3(&vv, &t); };
  const double dv = 1e-7 * v;
  if (!(a3(v + dv) > a3(v - dv))) return v;
  // The bracket's ends: a3 above p at lo, below p at hi.
  double lo = kV3min, hi = kV3max;
  double& near = vapour ? lo : hi;
  for (double step = 1e-4; step < 0.5; step *= 2.0) {
    near = v * (vapour ? 1.0 + step : 1.0 - step);
    if (vapour ? a3(near) > p : a3(near) < p) break;
  }
  if (!(a3(lo) > p) || !(a3(hi) < p)) return v;
  for (int k = 0; k < 200 && hi - lo > tol * hi; ++k) {
    const double mid = 0.5 * (lo + hi);
    (a3(mid) > p ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}
inline double stable_vapour_volume3(double v, double t, double p, double tol) {
  return stable_volume3(v, t, p, tol, true);
}
inline double stable_liquid_volume3(double v, double t, double p, double tol) {
  return stable_volume3(v, t, p, tol, false);
}

// Saturated liquid and vapour volumes of the sub-region 3 equation at T for the pressure p.
inline double liquid_volume3(double t, double p, double tol) {
  return i2(pws_a3, t, p, std::min(6.0e-5 * t - 0.01899, 0.00317), 0.00174, tol);
}
inline double vapour_volume3(double t, double p, double tol) {
  return stable_vapour_volume3(i2(pws_a3, t, p, std::max(0.08611 - 0.000222 * t, 0.00317), kV3max, tol), t, p,
                               tol);
}

// Relative deviation of V from v in parts per ten thousand of their mean.
inline double deviation(double big_v, double v) { return 20000.0 * (big_v - v) / (big_v + v); }

// Start pressures of the finders with a given volume (which: 0 enthalpy, 1
// entropy, 2 internal energy; f the property at pressure and volume).
void volume_start_pressures(int which, pws_function3 f, double v, double y, double tol, double& pl, double& pu);

// Start temperatures of the finders with a given entropy: with enthalpy, or with
// internal energy (`energy`).
void entropy_start_temperatures(bool energy, double s, double& t1, double& t2);

// A record of a finder's own on the error channel: the text with its values.
void finder_record(const char* text, const char* const* labels, const double* values, int n, bool scaled);

}  // namespace ifc67
