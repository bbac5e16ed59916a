// Region finders with a given pressure: with enthalpy, entropy, specific volume
// and internal energy.
#include <algorithm>
#include <cmath>

#include "common/export.hpp"
#include "ifc67/finders.hpp"

namespace ifc67 {

namespace {

// The caloric property that a pressure finder is given: enthalpy or entropy.
// Both finders share one decision tree; they differ in the functions, the bands
// and three tests.
struct Caloric {
  // f1 and f2 take pressure and temperature, f3 takes volume and temperature; the tree below hands
  // each one its arguments accordingly.
  pws_function f1, f2, f3;
  bool entropy;
};

// Both arguments are overwritten: the second with the temperature, the first with the quality
// (codes 5 and 6) or the volume (3 and 4), while for 1 and 2 the pressure stays. y is compared
// with its border values at p from the liquid side upward, so a later test presumes that the
// earlier ones failed.
int find_p_caloric(const Caloric& k, double* p_arg, double* y_arg, double tol) {
  const double p = *p_arg, y = *y_arg;
  // Slack at the borders of sub-region 3, in the property's own unit. An enthalpy 0.15 above the
  // 350 C value still counts as sub-region 1; one 0.25 above it does not.
  const double band = k.entropy ? 0.0002 : 0.2;
  if (p <= kPs350) {
    const double ts = ts_of(p);
    const double yl = k.f1(&p, &ts);
    const double yg = k.f2(&p, &ts);
    const bool liquid = k.entropy ? y - yl <= tol : y <= yl;
    if (liquid) {
      *y_arg = i1(k.f1, p, y, kTmin, ts, tol);
      return 1;
    }
    // Linear in quality: yl = 1000, yg = 3000 and y = 1500 give 0.25. A y equal to yg is left to
    // sub-region 2.
    if (y < yg) {
      *p_arg = (y - yl) / (yg - yl);
      *y_arg = ts;
      return 6;
    }
    *y_arg = i1(k.f2, p, y, ts, kT2max, tol);
    return 2;
  }
  const double t350 = kT350;
  const double y350 = k.f1(&p, &t350);
  if (y - y350 < band) {
    *y_arg = i1(k.f1, p, y, kT350, kTmin, tol);
    return 1;
  }
  double v = 0.0, t = 0.0;
  if (p > kPc) {
    const double t374 = kTcC;
    const double v374 = i2(pws_a3, kTcC, p, 0.00317, kV3min, tol);
    const double y374 = k.f3(&v374, &t374);
    if (y <= y374) {
      // Volume and temperature are both unknown, so two equations are solved together: f3 = y and
      // pressure = p. The start values are the ends of the isobar within code 4, at kTcC and at
      // 350 C.
      id(k.f3, y, pws_a3, p, v374, pws_c1(&p, &t350), kTcC, kT350, tol, v, t);
      *p_arg = v;
      *y_arg = t;
      return 4;
    }
    const double tl = boundary_temperature(p);
    const double yb = k.f2(&p, &tl);
    // The slack runs in opposite directions: an enthalpy 0.1 below the boundary value is already
    // sub-region 2, whereas an entropy 0.0001 above it is still sub-region 3.
    const bool steam = k.entropy ? y - yb > band : y - yb > -band;
    if (steam) {
      *y_arg = i1(k.f2, p, y, tl, kT2max, tol);
      return 2;
    }
    id(k.f3, y, pws_a3, p, pws_c2(&p, &tl), v374, tl, kTcC, tol, v, t);
    *p_arg = v;
    *y_arg = t;
    return 3;
  }
  const double ts = ts_of(p);
  // Between kPs350 and kPc both saturated states come from the sub-region 3 equation, so their
  // volumes must be found before the property can be evaluated.
  const double vl = liquid_volume3(ts, p, tol);
  const double yl = k.f3(&vl, &ts);
  if (y < yl) {
    id(k.f3, y, pws_a3, p, pws_c1(&p, &t350), vl, kT350, ts, tol, v, t);
    *p_arg = v;
    *y_arg = t;
    return 4;
  }
  const double vg = vapour_volume3(ts, p, tol);
  const double yg = k.f3(&vg, &ts);
  if (y < yg) {
    *p_arg = (y - yl) / (yg - yl);
    *y_arg = ts;
    return 5;
  }
  const double tl = boundary_temperature(p);
  const double yb = k.f2(&p, &tl);
  const bool steam = k.entropy ? y - yb >= band : y - yb > -band;
  if (steam) {
    *y_arg = i1(k.f2, p, y, tl, kT2max, tol);
    return 2;
  }
  id(k.f3, y, pws_a3, p, pws_c2(&p, &tl), vg, tl, ts, tol, v, t);
  *p_arg = v;
  *y_arg = t;
  return 3;
}

}  // namespace

}  // namespace ifc67

using namespace ifc67;

ENTHALPIX_EXPORT int pwsrph(double* p, double* h, const double* tol) {
  static const Caloric k{pws_d1, pws_d2, pws_d3, false};
  return find_p_caloric(k, p, h, *tol);
}

ENTHALPIX_EXPORT int pwsrps(double* p, double* s, const double* tol) {
  static const Caloric k{pws_e1, pws_e2, pws_e3, true};
  return find_p_caloric(k, p, s, *tol);
}

// Tests the same borders as the finders above, but the volume is given, so sub-region 3 needs a
// search for the temperature alone.
ENTHALPIX_EXPORT int pwsrpv(double* p_arg, double* v_arg, const double* tol_arg) {
  const double p = *p_arg, v = *v_arg, tol = *tol_arg;
  auto temperature = [&](double t, int code) {
    *v_arg = t;
    return code;
  };
  auto sub3 = [&](double t, int code) {
    *p_arg = v;
    *v_arg = t;
    return code;
  };
  if (p <= kPs350) {
    const double ts = ts_of(p);
    const double vl = pws_c1(&p, &ts);
    const double vg = pws_c2(&p, &ts);
    if (v <= vl) return temperature(i1(pws_c1, p, v, kTmin, ts, tol), 1);
    if (v < vg) {
      *p_arg = (v - vl) / (vg - vl);
      return temperature(ts, 6);
    }
    return temperature(i1(pws_c2, p, v, ts, kT2max, tol), 2);
  }
  const double t350 = kT350;
  // deviation counts parts in ten thousand, so 5.0 is 0.05 percent. With a border volume of
  // 0.00174, v = 0.0017405 gives about 2.9 and stays in sub-region 1.
  if (deviation(v, pws_c1(&p, &t350)) < 5.0) return temperature(i1(pws_c1, p, v, kTmin, kT350, tol), 1);
  if (p > kPc) {
    const double v374 = i2(pws_a3, kTcC, p, kV3min, 0.00317, tol);
    if (v <= v374) return sub3(i1(pws_a3, v, p, kT350, kTcC, tol), 4);
    const double tl = boundary_temperature(p);
    if (deviation(v, pws_c2(&p, &tl)) >= -5.0) return temperature(i1(pws_c2, p, v, tl, kT2max, tol), 2);
    return sub3(i1(pws_a3, v, p, kTcC, tl, tol), 3);
  }
  const double ts = ts_of(p);
  const double vl = liquid_volume3(ts, p, tol);
  const double vg = vapour_volume3(ts, p, tol);
  if (vl < v && v < vg) {
    *p_arg = (v - vl) / (vg - vl);
    return temperature(ts, 5);
  }
  if (v <= vl) return sub3(i1(pws_a3, v, p, kT350, kTcC, tol), 4);
  const double tl = boundary_temperature(p);
  if (deviation(v, pws_c2(&p, &tl)) <= -5.0) return sub3(i1(pws_a3, v, p, kTcC, tl, tol), 3);
  return temperature(i1(pws_c2, p, v, tl, kT2max, tol), 2);
}

ENTHALPIX_EXPORT int pwsrpu(double* p_arg, double* u_arg, const double* tol_arg) {
  const double p = *p_arg, u = *u_arg, tol = *tol_arg;
  double v = 0.0, t = 0.0;
  // Captures v and t by reference, so id must have filled them before this runs.
  auto sub3 = [&](int code) {
    *p_arg = v;
    *u_arg = t;
    return code;
  };
  if (p <= kPs350) {
    const double ts = ts_of(p);
    const double ul = pws_f1(&p, &ts);
    const double ug = pws_f2(&p, &ts);
    if (u <= ul) {
      *u_arg = i1(pws_f1, p, u, kTmin, ts, tol);
      return 1;
    }
    // A u equal to ug ends here with quality 1, where the enthalpy and entropy finders would
    // answer 2.
    if (u <= ug) {
      *p_arg = (u - ul) / (ug - ul);
      *u_arg = ts;
      return 6;
    }
    *u_arg = i1(pws_f2, p, u, ts, kT2max, tol);
    return 2;
  }
  const double t350 = kT350;
  if (u - pws_f1(&p, &t350) <= 0.2) {
    *u_arg = i1(pws_f1, p, u, kTmin, kT350, tol);
    return 1;
  }
  if (p > kPc) {
    const double t374 = kTcC;
    const double v374 = i2(pws_a3, kTcC, p, 0.00317, kV3min, tol);
    if (u <= pws_f3(&v374, &t374)) {
      id(pws_f3, u, pws_a3, p, v374, pws_c1(&p, &t350), kTcC, kT350, tol, v, t);
      return sub3(4);
    }
    const double tl = boundary_temperature(p);
    // Up to 0.2 above the boundary value is still sub-region 3 here, while the enthalpy finder
    // already answers 2 from just under 0.2 below it.
    if (u - pws_f2(&p, &tl) <= 0.2) {
      id(pws_f3, u, pws_a3, p, pws_c2(&p, &tl), v374, tl, kTcC, tol, v, t);
      return sub3(3);
    }
    *u_arg = i1(pws_f2, p, u, tl, kT2max, tol);
    return 2;
  }
  const double ts = ts_of(p);
  const double vl = liquid_volume3(ts, p, tol);
  const double ul = pws_f3(&vl, &ts);
  if (u <= ul) {
    id(pws_f3, u, pws_a3, p, pws_c1(&p, &t350), vl, kT350, ts, tol, v, t);
    return sub3(4);
  }
  const double vg = vapour_volume3(ts, p, tol);
  const double ug = pws_f3(&vg, &ts);
  if (u <= ug) {
    *p_arg = (u - ul) / (ug - ul);
    *u_arg = ts;
    return 5;
  }
  const double tl = boundary_temperature(p);
  if (u - pws_f2(&p, &tl) <= 0.2) {
    id(pws_f3, u, pws_a3, p, pws_c2(&p, &tl), vg, tl, ts, tol, v, t);
    return sub3(3);
  }
  *u_arg = i1(pws_f2, p, u, tl, kT2max, tol);
  return 2;
}
