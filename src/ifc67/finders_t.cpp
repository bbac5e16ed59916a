// Region finders with a given temperature: with entropy, specific volume,
// enthalpy and internal energy.
#include <algorithm>
#include <cmath>
#include <string>

#include "common/export.hpp"
#include "common/fortran_io.hpp"
#include "ifc67/finders.hpp"

namespace ifc67 {

// labels and values must each hold n entries; a label is followed directly by its value, and all
// pairs join one line. scaled picks fmt_es instead of fmt_e for the numbers.
void finder_record(const char* text, const char* const* labels, const double* values, int n, bool scaled) {
  std::string line = text;
  for (int i = 0; i < n; ++i) {
    line += labels[i];
    line += scaled ? common::fio::fmt_es(values[i], 16, 9, 0, 'D') : common::fio::fmt_e(values[i], 16, 9, 0, 0, 'D');
  }
  write_record(pwserr.channel, line);
}

namespace {

// Writes the region's pair: the temperature into the second argument, the
// result into the first.
int put(double* first, double* second, double t, double value, int code) {
  *second = t;
  *first = value;
  return code;
}

}  // namespace

}  // namespace ifc67

using namespace ifc67;

// For codes 1 and 2 the first argument receives the pressure, for 3 and 4 the volume, for 5 and 6
// the quality; the second receives the temperature. The inputs are copied first because put
// overwrites them. Within a temperature range, s is compared with the borders from the liquid side
// upward.
ENTHALPIX_EXPORT int pwsrts(double* t_arg, double* s_arg, const double* tol_arg) {
  const double t = *t_arg, s = *s_arg, tol = *tol_arg;
  if (t <= kT350) {
    const double ps = pws_pt(&t);
    const double sl = pws_e1(&ps, &t);
    if (s <= sl) return put(t_arg, s_arg, t, i2(pws_e1, t, s, ps, kPmax, tol), 1);
    const double sg = pws_e2(&ps, &t);
    // Linear in quality: sl = 2, sg = 7 and s = 4 give 0.4. At s = sg the state goes to sub-region
    // 2 instead.
    if (s < sg) return put(t_arg, s_arg, t, (s - sl) / (sg - sl), 6);
    return put(t_arg, s_arg, t, i2(pws_e2, t, s, kPmin, ps, tol), 2);
  }
  if (t <= kTcC) {
    const double ps = pws_pt(&t);
    const double vl = liquid_volume3(t, ps, tol);
    const double sl = pws_e3(&vl, &t);
    if (s <= sl) return put(t_arg, s_arg, t, i2(pws_e3, t, s, 0.00317, kV3min, tol), 4);
    const double vg = vapour_volume3(t, ps, tol);
    const double sg = pws_e3(&vg, &t);
    if (s <= sg) return put(t_arg, s_arg, t, (s - sl) / (sg - sl), 5);
  }
  // Reached above kTcC, and also at or below it when s exceeds the saturated vapour value: such
  // vapour can lie on either side of the boundary line.
  if (t <= kT3max) {
    const double pl = boundary_pressure(t);
    const double sb = pws_e2(&pl, &t);
    // An entropy up to 0.0002 above the boundary value still counts as sub-region 3. The second
    // start volume shrinks with temperature; at 400 C it is 0.00673.
    if (s - sb <= 0.0002) return put(t_arg, s_arg, t, i2(pws_e3, t, s, 0.00137, 0.01545 - 2.18e-5 * t, tol), 3);
    // Sub-region 2 below the boundary line: the pressure lies between the lowest
    // pressure and pL(T), where the root is the only one (from 1000 bar the
    // equation, far outside its range, can bracket none).
    return put(t_arg, s_arg, t, i2(pws_e2, t, s, pl, kPmin, tol), 2);
  }
  return put(t_arg, s_arg, t, i2(pws_e2, t, s, kPmax, kPmin, tol), 2);
}

// The volume is itself the variable of codes 3 and 4, so those returns move it into the first
// argument without a search.
ENTHALPIX_EXPORT int pwsrtv(double* t_arg, double* v_arg, const double* tol_arg) {
  const double t = *t_arg, v = *v_arg, tol = *tol_arg;
  if (t <= kT350) {
    const double ps = pws_pt(&t);
    const double vf = pws_c1(&ps, &t);
    if (v < vf) return put(t_arg, v_arg, t, i2(pws_c1, t, v, ps, kPmax, tol), 1);
    const double vg = pws_c2(&ps, &t);
    if (v <= vg) return put(t_arg, v_arg, t, (v - vf) / (vg - vf), 6);
    return put(t_arg, v_arg, t, i2(pws_c2, t, v, kPmin, ps, tol), 2);
  }
  if (t <= kTcC) {
    const double ps = pws_pt(&t);
    const double vf = liquid_volume3(t, ps, tol);
    const double vg = vapour_volume3(t, ps, tol);
    if (v <= vf) return put(t_arg, v_arg, t, v, 4);
    if (v <= vg) return put(t_arg, v_arg, t, (v - vf) / (vg - vf), 5);
  }
  if (t <= kT3max) {
    const double pl = boundary_pressure(t);
    const double vl = pws_c2(&pl, &t);
    // Sub-region 3 needs a volume at least 0.05 percent under the boundary one. For vl = 0.01, v =
    // 0.00999 gives about -10 and code 3; v = 0.009996 gives about -4 and code 2.
    if (deviation(v, vl) <= -5.0) return put(t_arg, v_arg, t, v, 3);
    // Below the boundary line, as in the finder for temperature and entropy.
    return put(t_arg, v_arg, t, i2(pws_c2, t, v, pl, 0.00611244, tol), 2);
  }
  return put(t_arg, v_arg, t, i2(pws_c2, t, v, kPmax, 0.00611244, tol), 2);
}

ENTHALPIX_EXPORT int pwsrth(double* t_arg, double* h_arg, const double* tol_arg) {
  const double t = *t_arg, h = *h_arg, tol = *tol_arg;
  if (t <= kT350) {
    // Refused before any property is computed: code 7 goes back with both arguments unchanged.
    // Past this test h exceeds 1400, so code 1 can occur only at temperatures where hl is above
    // 1400 too.
    if (h <= 1400.0) {
      static const char* const labels[] = {" T=", " H="};
      const double values[] = {t, h};
      finder_record("  SUB-REGION CAN NOT BE CALCULATED IN THIS STATE ", labels, values, 2, true);
      return 7;
    }
    const double ps = pws_pt(&t);
    const double hl = pws_d1(&ps, &t);
    if (h <= hl) return put(t_arg, h_arg, t, i2(pws_d1, t, h, ps, kPmax, tol), 1);
    const double hg = pws_d2(&ps, &t);
    if (h <= hg) return put(t_arg, h_arg, t, (h - hl) / (hg - hl), 6);
    return put(t_arg, h_arg, t, i2(pws_d2, t, h, 0.01, ps, tol), 2);
  }
  if (t <= kTcC) {
    const double ps = pws_pt(&t);
    const double vl = liquid_volume3(t, ps, tol);
    const double hl = pws_d3(&vl, &t);
    if (h <= hl) return put(t_arg, h_arg, t, i2(pws_d3, t, h, kV3min, 0.00317, tol), 4);
    const double vg = vapour_volume3(t, ps, tol);
    const double hg = pws_d3(&vg, &t);
    if (h <= hg) return put(t_arg, h_arg, t, (h - hl) / (hg - hl), 5);
  }
  if (t <= kT3max) {
    const double pl = boundary_pressure(t);
    const double hb = pws_d2(&pl, &t);
    // With hb = 2600, h = 2600.1 is still sub-region 3, while 2600.3 goes on to the last return.
    if (h - hb <= 0.2) return put(t_arg, h_arg, t, i2(pws_d3, t, h, kV3max, 0.00137, tol), 3);
  }
  // Serves both temperatures above kT3max and steam beyond the boundary line, so the start
  // pressures span kPmax to kPmin.
  return put(t_arg, h_arg, t, i2(pws_d2, t, h, kPmax, kPmin, tol), 2);
}

ENTHALPIX_EXPORT int pwsrtu(double* t_arg, double* u_arg, const double* tol_arg) {
  const double t = *t_arg, u = *u_arg, tol = *tol_arg;
  if (t <= kT350) {
    if (u <= 250.0) {
      static const char* const labels[] = {" T=", " U="};
      const double values[] = {t, u};
      finder_record("  SUB-REGION CANNOT BE CALCULATED IN THIS STATE", labels, values, 2, true);
      return 7;
    }
    const double ps = pws_pt(&t);
    const double ul = pws_f1(&ps, &t);
    if (u <= ul) return put(t_arg, u_arg, t, i2(pws_f1, t, u, ps, kPmax, tol), 1);
    const double ug = pws_f2(&ps, &t);
    if (u <= ug) return put(t_arg, u_arg, t, (u - ul) / (ug - ul), 6);
    return put(t_arg, u_arg, t, i2(pws_f2, t, u, ps, kPmin, tol), 2);
  }
  // Strictly below: at exactly kTcC the saturation tests are skipped and the boundary line alone
  // chooses between 3 and 2.
  if (t < kTcC) {
    const double ps = pws_pt(&t);
    const double vl = liquid_volume3(t, ps, tol);
    const double ul = pws_f3(&vl, &t);
    if (u <= ul) return put(t_arg, u_arg, t, i2(pws_f3, t, u, kV3min, 0.00317, tol), 4);
    const double vg = vapour_volume3(t, ps, tol);
    const double ug = pws_f3(&vg, &t);
    if (u <= ug) return put(t_arg, u_arg, t, (u - ul) / (ug - ul), 5);
  }
  if (t <= kT3max) {
    const double pl = boundary_pressure(t);
    const double ub = pws_f2(&pl, &t);
    if (u - ub <= 0.2) return put(t_arg, u_arg, t, i2(pws_f3, t, u, kV3max, 0.00137, tol), 3);
  }
  return put(t_arg, u_arg, t, i2(pws_f2, t, u, kPmin, kPmax, tol), 2);
}
