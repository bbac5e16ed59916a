// States given by specific volume with enthalpy, entropy or internal energy: the
// caloric property at a pressure and volume, and the finders that search the
// pressure at which it takes the given value.
#include <algorithm>
#include <cmath>

#include "common/export.hpp"
#include "ifc67/finders.hpp"

namespace ifc67 {

namespace {

enum class Prop { H, S, U };

// The property at (P, V) in the region that the pressure-volume finder finds.
double at_pressure_volume(Prop prop, double p, double v, double tol) {
  double a = p, b = v;
  const int code = pwsrpv(&a, &b, &tol);
  const double t = b;
  switch (code) {
    case 1: return prop == Prop::H ? pws_d1(&a, &t) : prop == Prop::S ? pws_e1(&a, &t) : pws_f1(&a, &t);
    case 2: return prop == Prop::H ? pws_d2(&a, &t) : prop == Prop::S ? pws_e2(&a, &t) : pws_f2(&a, &t);
    case 3:
    case 4: return prop == Prop::H ? pws_d3(&a, &t) : prop == Prop::S ? pws_e3(&a, &t) : pws_f3(&a, &t);
    case 5: {
      const double x = a;
      double vl, vg;
      if (prop == Prop::U) {  // the vapour volume first
        vg = vapour_volume3(t, p, tol);
        vl = liquid_volume3(t, p, tol);
      } else {
        vl = liquid_volume3(t, p, tol);
        vg = vapour_volume3(t, p, tol);
      }
      pws_function f = prop == Prop::H ? pws_d3 : prop == Prop::S ? pws_e3 : pws_f3;
      const double yl = f(&vl, &t);
      return yl + x * (f(&vg, &t) - yl);
    }
    default: {  // 6
      const double x = a;
      pws_function f1 = prop == Prop::H ? pws_d1 : prop == Prop::S ? pws_e1 : pws_f1;
      pws_function f2 = prop == Prop::H ? pws_d2 : prop == Prop::S ? pws_e2 : pws_f2;
      const double yl = f1(&p, &t);
      return yl + x * (f2(&p, &t) - yl);
    }
  }
}

}  // namespace

void volume_start_pressures(int which, pws_function3 f, double v, double y, double tol, double& pl, double& pu) {
  const Prop prop = which == 0 ? Prop::H : which == 1 ? Prop::S : Prop::U;
  pl = kPmin;
  if (v < 0.001000223493) {
    pl = (0.001000223493 - v) * 22851000.0;
    if (prop == Prop::S) pl = std::min(990.0, pl);
  }
  pu = kPmax;
  if (v > 0.004341059548) pu = 4.341059548 / v;
  if (pl < 1.0 && pu > 1.0) {
    const double one = 1.0;
    const double y1 = f(&one, &v, &tol);
    if (y1 < y) {
      pl = 1.0;
    } else if (y1 > y || prop != Prop::H) {
      pu = 1.0;
    }
  }
}

namespace {

// The pressure search of the finders with a given volume, then the
// classification of the pressure found.
int find_v_caloric(Prop prop, pws_function3 f, double* v_arg, double* y_arg, double tol) {
  const double v = *v_arg, y = *y_arg;
  double pl = 0.0, pu = 0.0;
  volume_start_pressures(prop == Prop::H ? 0 : prop == Prop::S ? 1 : 2, f, v, y, tol, pl, pu);
  const double p = prop == Prop::H ? i3(f, v, y, pu, pl, tol) : i3(f, v, y, pl, pu, tol);
  double pw = p;
  const int code = pwsrpv(&pw, v_arg, &tol);
  *y_arg = *v_arg;
  *v_arg = pw;
  return code;
}

}  // namespace

}  // namespace ifc67

using namespace ifc67;

ENTHALPIX_EXPORT double pws_hp(const double* p, const double* v, const double* tol) {
  return at_pressure_volume(Prop::H, *p, *v, *tol);
}

ENTHALPIX_EXPORT double pws_sp(const double* p, const double* v, const double* tol) {
  return at_pressure_volume(Prop::S, *p, *v, *tol);
}

ENTHALPIX_EXPORT double pws_up(const double* p, const double* v, const double* tol) {
  return at_pressure_volume(Prop::U, *p, *v, *tol);
}

ENTHALPIX_EXPORT int pwsrvh(double* v, double* h, const double* tol) { return find_v_caloric(Prop::H, pws_hp, v, h, *tol); }

ENTHALPIX_EXPORT int pwsrvs(double* v, double* s, const double* tol) { return find_v_caloric(Prop::S, pws_sp, v, s, *tol); }

ENTHALPIX_EXPORT int pwsrvu(double* v, double* u, const double* tol) { return find_v_caloric(Prop::U, pws_up, v, u, *tol); }
