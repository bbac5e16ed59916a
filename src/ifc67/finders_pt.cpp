// Region finders for pressure and temperature, pressure and quality, and
// temperature and quality.
#include <cmath>

#include "common/export.hpp"
#include "ifc67/finders.hpp"
#include "ifc67/ifc67.hpp"
#include "ifc67/iteration.hpp"
#include "ifc67/subregions.hpp"

namespace ifc67 {

namespace {

double pressure3_at(double v, double t) {
  evaluate3(v, t);
  return pressure3();
}

// A volume search on the vapour side of sub-region 3 (or above 374.15 C). Where
// the start volumes bracket no root (from about 396 to 494 C above about 840 bar)
// the search can run off to a non-number or to a root below the sub-region; such
// a result is searched again between the limits of the sub-region, where the
// root above 374.15 C is the only one. A result that converged is kept.
double vapour_side_volume(double p, double t, double tol) {
  auto in_range = [](double v) { return std::isfinite(v) && v >= kV3min && v <= kV3max; };
  const double v = volume3_at(t, p, 5.6e-6 * t - 0.00073, 0.01545 - 2.18e-5 * t, tol);
  if (in_range(v) && std::fabs(pressure3_at(v, t) - p) <= std::fabs(p * tol)) return v;
  const double w = volume3_at(t, p, kV3min, kV3max, tol);
  return in_range(w) ? w : v;
}

}  // namespace

int find_pt(double& p, double& t, double tol) {
  const double pp = p, tt = t;
  if (tt <= kT350) {
    const double ps = saturation_pressure(tt, nullptr);
    if (std::fabs(pp - ps) < tol * pp) return 6;
    if (pp < ps) {
      evaluate2(pp, tt);
      return 2;
    }
    evaluate1(pp, tt);
    return 1;
  }
  if (tt <= kTcC) {
    const double ps = saturation_pressure(tt, nullptr);
    if (std::fabs(pp - ps) < tol * pp) return 5;
    if (pp > ps) {
      p = stable_liquid_volume3(volume3_at(tt, pp, 6.0e-5 * tt - 0.01899, kV3min, tol), tt, pp, tol);
      return 4;
    }
  }
  const double th = (tt + kT0) / kTc;
  if (pp / kPc < kL0 + kL1 * th + kL2 * th * th) return 2;
  p = vapour_side_volume(pp, tt, tol);
  return 3;
}

}  // namespace ifc67

using namespace ifc67;

ENTHALPIX_EXPORT int pwsrpt(double* p, double* t, const double* tol) { return find_pt(*p, *t, *tol); }

ENTHALPIX_EXPORT int pwsrpx(double* p, double* x, const double* /*tol*/) {
  if (*p > kPc) return 7;
  const double ts = pws_it(p);
  const double pp = *p;
  *p = *x;
  *x = ts;
  return pp <= kPs350 ? 6 : 5;
}

ENTHALPIX_EXPORT int pwsrtx(double* t, double* x, const double* /*tol*/) {
  const double tt = *t;
  if (tt <= kT350) {
    *t = *x;
    *x = tt;
    return 6;
  }
  if (tt > kTcC) return 7;
  *t = *x;
  *x = tt;
  return 5;
}
