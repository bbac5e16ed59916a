// Saturation: the coexisting gas and liquid of the loaded gas at a given temperature or
// pressure, by Newton's method on the two phase volumes, started from a tabulated
// saturation curve that a continuation from the model's critical point builds at the
// first request.
#include <algorithm>
#include <cmath>

#include "common/fortran_io.hpp"
#include "polygas/thermo/gas_properties.hpp"
#include "polygas/thermo/ideal_specific_heat.hpp"
#include "polygas/thermo/thermodynamics.hpp"

namespace thermodynamics {

namespace {

namespace ish = ideal_specific_heat;
using gas_properties::gas;

// Being the largest double, it cannot become the minimum pressure that init_saturation_curves
// looks for, so entries the continuation did not reach do not count as low pressures.
constexpr double filler = 1.7976931348623157e308;
constexpr int max_t_low_reductions = 40;
const char* const no_solution = "No solution has been found in subroutine init_saturation_curves.";

// Testing one table is enough, because init_saturation_curves assigns all four together.
bool tables_exist() { return !state.tts.empty(); }

// Reduced Gibbs energy e - T s + p v.
double gibbs(double T, double v) { return e__t_v(T, v) - T * s__t_v(T, v) + p__t_v(T, v) * v; }

// "The gas <name> is not a vapor: saturation is not applicable." for a gas without
// critical data; true when the gas has them.
bool saturation_applies() {
  if (gas.is_vapor) return true;
  ish::state.errmsg = gas_properties::not_a_vapor() + "saturation is not applicable.";
  return false;
}

// The model's own critical point, where dp/dv and d2p/dv2 vanish together (its two volume
// roots meet): Newton from the reduced point (1/z_ref, 1), the third derivatives by central
// differences of the analytic second. Models whose isotherms never turn have none.
bool model_critical_point(double& tc, double& vc, double& pc) {
  if (state.gas_type < 2 || state.gas_type > 7) return false;
  // Temperatures are scaled by z_ref times tc, so the critical one is 1 / z_ref, for example 1 /
  // 0.375 = 2.667 for van der Waals.
  double T = 1.0 / gas.z_ref, v = 1.0;
  {
    // Models built on the reduced critical point meet it to rounding: keep it exact.
    const double pv = dp__dt_dv(T, v)[1], pvv = d2p__dt2_dv2(T, v).a22;
    if (std::fabs(pv) <= 1e-9 && std::fabs(pvv) <= 1e-8 && std::fabs(p__t_v(T, v) - 1.0) <= 1e-9) {
      tc = T;
      vc = 1.0;
      pc = 1.0;
      return true;
    }
  }
  for (int it = 0; it < 60; ++it) {
    const double pv = dp__dt_dv(T, v)[1];
    const Mat2 m = d2p__dt2_dv2(T, v);
    const double pvv = m.a22;
    if (std::fabs(pv) <= 1e-13 && std::fabs(pvv) <= 1e-11) {
      tc = T;
      vc = v;
      pc = p__t_v(T, v);
      // A converged root is accepted only near the expected point: for z_ref = 0.375, T must lie
      // between 1.333 and 4. This rejects other points where both derivatives happen to vanish.
      const bool sane = std::isfinite(pc) && pc > 0.0 && T > 0.5 / gas.z_ref && T < 1.5 / gas.z_ref &&
                        v > state.vmin && v < 2.0;
      return sane;
    }
    const double hT = 1e-6 * T, hv = 1e-6 * v;
    const double pvvT = (d2p__dt2_dv2(T + hT, v).a22 - d2p__dt2_dv2(T - hT, v).a22) / (2.0 * hT);
    const double pvvv = (d2p__dt2_dv2(T, v + hv).a22 - d2p__dt2_dv2(T, v - hv).a22) / (2.0 * hv);
    // The entries are listed unknown by unknown: the T derivatives of dp/dv and d2p/dv2, then
    // their v derivatives. The Newton matrices of the saturation solvers use the same order.
    const Mat2 Ji = lin_algebra::inverse(Mat2{m.a21, pvvT, pvv, pvvv});
    if (!lin_algebra::linalg_ok()) return false;
    const double dT = -(Ji.a11 * pv + Ji.a12 * pvv);
    const double dv = -(Ji.a21 * pv + Ji.a22 * pvv);
    T += dT;
    v += dv;
    if (!std::isfinite(T) || !std::isfinite(v) || T <= 0.0 || v <= state.vmin) return false;
  }
  return false;
}

// Keeps the gas volume above and the liquid volume below the critical volume vc.
void keep_sides(double& vg, double& vl, double vc) {
  // If only one volume is on the wrong side, it is replaced by the mirror image of the other about
  // vc: with vc = 1 and vl = 0.5, vg becomes 2. The last two lines handle the case where both are
  // wrong or one sits exactly on vc.
  if (vg <= vc && vl < vc) vg = vc * vc / vl;
  if (vg >= vc && vl > vc) vl = vc * vc / vg;
  if (vg <= vc) vg = 10.0 * vc;
  if (vl >= vc) vl = std::max(0.1 * vc, state.vmin);
}

// A solved pair of phases: positive pressure, liquid and gas on their sides of vc.
bool physical(double P, double vg, double vl) {
  // Equality is allowed because both volumes equal vcs at the critical point. A NaN pressure fails
  // the first comparison.
  return P > 0.0 && vl <= state.vcs && state.vcs <= vg;
}

std::string range_number(double x) { return common::fio::fmt_f(x, 7, 2); }

// x must lie within xx. Otherwise seek_in_vector leaves both indices at 0 and the reads below fall
// outside the spans, which is why the callers check the table range first.
void interpolate(double x, std::span<const double> xx, double& a, std::span<const double> aa, double& b,
                 std::span<const double> bb, double& c, std::span<const double> cc) {
  int i1 = 0, i2 = 0;
  double w = 0.0;
  seek_in_vector(x, xx, i1, i2, w);
  a = aa[i1 - 1] * (1.0 - w) + aa[i2 - 1] * w;
  b = bb[i1 - 1] * (1.0 - w) + bb[i2 - 1] * w;
  c = cc[i1 - 1] * (1.0 - w) + cc[i2 - 1] * w;
}

}  // namespace

// Finds the entry nearest to x, then picks the neighbour on the other side of x. It accepts
// ascending or descending order, which matters because the saturation tables fall from the
// critical point. Neighbouring entries must differ, or the weight divides by zero.
void seek_in_vector(double x, std::span<const double> xx, int& i1, int& i2, double& w) {
  const int n = static_cast<int>(xx.size());
  if (n == 0 || x > *std::max_element(xx.begin(), xx.end()) || x < *std::min_element(xx.begin(), xx.end())) {
    ish::state.errmsg = "x is not in xx.";
    return;
  }
  if (n == 1) {
    i1 = i2 = 1;
    w = 0.0;
    return;
  }
  int k = 1;
  double best = std::fabs(xx[0] - x);
  for (int j = 2; j <= n; ++j) {
    const double d = std::fabs(xx[j - 1] - x);
    if (d < best) {
      best = d;
      k = j;
    }
  }
  if (k == n) {
    i1 = n - 1;
    i2 = n;
  } else if (k == 1) {
    i1 = 1;
    i2 = 2;
  } else {
    const double xk = xx[k - 1], xn = xx[k];
    // For xx = {3, 2, 1} and x = 2.2 the nearest entry is k = 2, and x lies between entries 1 and
    // 2. The weight is then (2.2 - 3) / (2 - 3) = 0.8.
    if ((x < xk && xk < xn) || (x >= xk && xk >= xn)) {
      i1 = k - 1;
      i2 = k;
    } else {
      i1 = k;
      i2 = k + 1;
    }
  }
  w = (x - xx[i1 - 1]) / (xx[i2 - 1] - xx[i1 - 1]);
}

// Solves for T first, starting from the ideal estimate P v if no start is given, then inverts dP =
// p_T dT + p_v dv. Zeros are returned on failure, so callers must test ok().
Vec2 dt__dp_dv(double P, double v, std::optional<double> t0) {
  const double T = t__p_v(P, v, t0 ? *t0 : P * v);
  if (!ish::ok()) return {0.0, 0.0};
  const Vec2 dp = dp__dt_dv(T, v);
  return {1.0 / dp[0], -dp[1] / dp[0]};
}

// Differentiates mu = e - T s + p v term by term. Since e_T = cv and T s_v = p + e_v, the result
// reduces to {v p_T - s, v p_v}.
Vec2 dmu__dt_dv(double T, double v) {
  const Vec2 de = de__dt_dv(T, v);
  const Vec2 dp = dp__dt_dv(T, v);
  const double cv = cv__t_v(T, v), p = p__t_v(T, v), s = s__t_v(T, v);
  const double sT = cv / T, sv = (p + de[1]) / T;
  return {de[0] - T * sT - s + v * dp[0], de[1] - T * sv + p + v * dp[1]};
}

Vec2 dmu__dp_dv(double P, double v, std::optional<double> t0) {
  const double T = t__p_v(P, v, t0 ? *t0 : P * v);
  if (!ish::ok()) return {0.0, 0.0};
  const double s = s__t_v(T, v);
  const Vec2 dp = dp__dt_dv(T, v);
  const Vec2 de = de__dt_dv(T, v);
  // Chain rule from (T, v) to (P, v): T moves by 1 / p_T per unit of P, and by -p_v / p_T per unit
  // of v at constant P.
  const double de_dP = de[0] / dp[0];
  const double de_dv = de[1] - de[0] * dp[1] / dp[0];
  const double dT_dP = 1.0 / dp[0];
  const double dT_dv = -dp[1] / dp[0];
  const Vec2 ds = ds__dp_dv__t_v(T, v);
  return {de_dP + v - s * dT_dP - T * ds[0], de_dv + P - s * dT_dv - T * ds[1]};
}

void saturation__t(double T, double& P, double& vg, double& vl, bool* converged) {
  if (!saturation_applies()) return;
  // zc times the reduced T is T over the critical temperature: with zc = 0.375, T = 2.4 gives 0.9.
  if (gas.zc * T > 1.0) {
    ish::state.errmsg = "Saturation temperature higher than critical in saturation_T.";
    return;
  }
  // The table build calls this function for each of its points. It fills the tables before doing
  // so, hence this test is true there and the build does not start again.
  if (!tables_exist()) {
    init_saturation_curves();
    if (!ish::ok()) return;
  }
  const auto [lo, hi] = std::minmax_element(state.tts.begin(), state.tts.end());
  if (T < *lo || T > *hi) {
    const double k = gas.zc * gas.tc;
    ish::state.errmsg = "Temperature out of range: " + range_number(*lo * k - 273.15) + " < T < " +
                        range_number(*hi * k - 273.15) + " \xB0" "C";
    return;
  }
  interpolate(T, state.tts, P, state.pps, vg, state.vvgs, vl, state.vvls);
  // Only a failed Newton iteration sets this to false. Range errors and a singular matrix are
  // reported through errmsg alone, so callers need to check ok() as well.
  if (converged) *converged = true;
  bool ok = false;
  for (int k = 1; k <= 51; ++k) {
    // Equal Gibbs energy and equal pressure at the same T define coexistence. The unknowns are the
    // two volumes.
    const double F1 = gibbs(T, vg) - gibbs(T, vl);
    const double F2 = p__t_v(T, vg) - p__t_v(T, vl);
    if (std::max(std::fabs(F1), std::fabs(F2)) < 1e-6) {
      // Convergence first seen on pass 51 is not accepted.
      ok = k <= 50;
      break;
    }
    const Mat2 J{dmu__dt_dv(T, vg)[1], dp__dt_dv(T, vg)[1], -dmu__dt_dv(T, vl)[1], -dp__dt_dv(T, vl)[1]};
    const Mat2 Ji = lin_algebra::inverse(J);
    if (!lin_algebra::linalg_ok()) {
      ish::state.errmsg = lin_algebra::linalg_errmsg;
      return;
    }
    double vg1 = vg - (Ji.a11 * F1 + Ji.a12 * F2);
    double vl1 = std::max(vl - (Ji.a21 * F1 + Ji.a22 * F2), state.vmin);
    // Equal volumes also satisfy both equations, so the phases are kept on opposite sides of vcs
    // to stop the iteration from collapsing onto that trivial root.
    keep_sides(vg1, vl1, state.vcs);
    vg = vg1;
    vl = vl1;
  }
  P = p__t_v(T, vg);
  if (!ok || !physical(P, vg, vl)) {
    ish::state.errmsg = "Newton method failed to converge in subroutine saturation_T.";
    if (converged) *converged = false;
  }
}

void saturation__p(double P, double& T, double& vg, double& vl, bool* converged) {
  if (!saturation_applies()) return;
  if (P > 1.0) {
    ish::state.errmsg = "Saturation pressure higher than critical in saturation_P.";
    return;
  }
  if (!tables_exist()) {
    init_saturation_curves();
    if (!ish::ok()) return;
  }
  const auto [lo, hi] = std::minmax_element(state.pps.begin(), state.pps.end());
  if (P < *lo || P > *hi) {
    // Table pressures are in units of pc, so this factor turns them into bar.
    const double k = gas.pc / 100000.0;
    ish::state.errmsg =
        "Pressure out of range: " + range_number(*lo * k) + " < P < " + range_number(*hi * k) + " bar";
    return;
  }
  interpolate(P, state.pps, T, state.tts, vg, state.vvgs, vl, state.vvls);
  if (converged) *converged = true;
  bool ok = false;
  for (int k = 1; k <= 101; ++k) {
    // P is fixed here, so each phase gets its own temperature from its volume, and the second
    // equation asks that the two agree.
    const double Tg = t__p_v(P, vg, T);
    if (!ish::ok()) return;
    const double Tl = t__p_v(P, vl, T);
    if (!ish::ok()) return;
    const double F1 = gibbs(Tg, vg) - gibbs(Tl, vl);
    const double F2 = Tg - Tl;
    if (std::max(std::fabs(F2), std::fabs(F1)) < 1e-5) {
      ok = k <= 100;
      break;
    }
    const Vec2 mg = dmu__dp_dv(P, vg, T);
    if (!ish::ok()) return;
    const Vec2 ml = dmu__dp_dv(P, vl, T);
    if (!ish::ok()) return;
    const Vec2 tg = dt__dp_dv(P, vg, T);
    if (!ish::ok()) return;
    const Vec2 tl = dt__dp_dv(P, vl, T);
    if (!ish::ok()) return;
    // Only the volume derivatives at constant P are needed, hence index 1 of each pair.
    const Mat2 Ji = lin_algebra::inverse(Mat2{mg[1], tg[1], -ml[1], -tl[1]});
    if (!lin_algebra::linalg_ok()) {
      ish::state.errmsg = lin_algebra::linalg_errmsg;
      return;
    }
    vg = std::max(vg - (Ji.a11 * F1 + Ji.a12 * F2), state.vmin);
    vl = std::max(vl - (Ji.a21 * F1 + Ji.a22 * F2), state.vmin);
    T = t__p_v(P, vg, T);
    if (!ish::ok()) return;
    keep_sides(vg, vl, state.vcs);
  }
  if (!ok || !physical(P, vg, vl)) {
    ish::state.errmsg = "Newton method failed to converge in subroutine saturation_P.";
    if (converged) *converged = false;
  }
}

void saturation_curves_t(std::span<double> tt, std::span<double> vvg, std::span<double> vvl, std::span<double> pp,
                         double t_low, bool* converged) {
  const std::size_t n = tt.size();
  if (n == 0 || vvg.size() < n || vvl.size() < n || pp.size() < n) return;
  tt[0] = state.tcs;
  pp[0] = state.pcs;
  vvg[0] = vvl[0] = state.vcs;
  tt[n - 1] = t_low;
  if (n < 2) return;
  // The steps grow by 5 % each, which packs points near the critical point, where the volumes
  // change fastest. d makes the n - 1 steps add up to the whole range: for n = 3 and a range of
  // -0.41 they are -0.2 and -0.21. The last point is stored directly, so rounding cannot shift it.
  const double d = (t_low - tt[0]) * (1.05 - 1.0) / (std::pow(1.05, static_cast<double>(n - 1)) - 1.0);
  double step = d;
  for (std::size_t i = 0; i + 2 < n; ++i) {
    tt[i + 1] = tt[i] + step;
    step *= 1.05;
  }
  // The critical point itself cannot start the iteration: dp/dv is zero there, which makes the
  // matrix singular, so the first guess spreads the volumes by 20 %.
  double P = 0.0, vg = 1.2 * state.vcs, vl = 0.8 * state.vcs;
  for (std::size_t i = 1; i < n; ++i) {
    // When the spans are the state tables, as in init_saturation_curves, saturation__t
    // interpolates exactly at this entry and gets these predicted values back as its start. They
    // must therefore be stored before the call.
    pp[i] = P;
    vvg[i] = vg;
    vvl[i] = vl;
    saturation__t(tt[i], pp[i], vvg[i], vvl[i], converged);
    if (converged && !*converged) return;
    if (!ish::ok()) return;
    if (i == n - 1) return;
    // Start values of the next point along the saturation curve (Clapeyron slope).
    const double T = tt[i], D = tt[i] - tt[i + 1];
    vg = vvg[i];
    vl = vvl[i];
    const double hg = e__t_v(T, vg) + p__t_v(T, vg) * vg;
    const double hl = e__t_v(T, vl) + p__t_v(T, vl) * vl;
    // S is dP/dT along the curve, the enthalpy difference over T times the volume difference. Each
    // volume then follows from S = p_T + p_v dv/dT. D is positive for falling temperatures, hence
    // the minus signs below.
    const double S = (hg - hl) / (T * (vg - vl));
    const Vec2 dg = dp__dt_dv(T, vg);
    const Vec2 dl = dp__dt_dv(T, vl);
    P = pp[i] - D * S;
    vg = vvg[i] - D * (S - dg[0]) / dg[1];
    vl = std::max(state.vmin, vvl[i] - D * (S - dl[0]) / dl[1]);
  }
}

void saturation_curves_p(std::span<double> pp, std::span<double> vvg, std::span<double> vvl, std::span<double> tt,
                         double p_low, bool* converged) {
  const std::size_t n = pp.size();
  if (n == 0 || vvg.size() < n || vvl.size() < n || tt.size() < n) return;
  // The critical values are set by init_saturation_curves, which must have run before. The
  // requested pressures must also lie within its tables, or saturation__p reports a range error.
  tt[0] = state.tcs;
  pp[0] = state.pcs;
  vvg[0] = vvl[0] = state.vcs;
  pp[n - 1] = p_low;
  if (n < 2) return;
  const double d = (p_low - pp[0]) * (1.005 - 1.0) / (std::pow(1.005, static_cast<double>(n - 1)) - 1.0);
  double step = d;
  for (std::size_t i = 0; i + 2 < n; ++i) {
    pp[i + 1] = pp[i] + step;
    step *= 1.005;
  }
  double T = state.tcs, vg = 1.2 * state.vcs, vl = 0.8 * state.vcs;
  for (std::size_t i = 1; i < n; ++i) {
    tt[i] = T;
    vvg[i] = vg;
    vvl[i] = vl;
    saturation__p(pp[i], tt[i], vvg[i], vvl[i], converged);
    if (converged && !*converged) return;
    if (!ish::ok()) return;
    if (i == n - 1) return;
    const double D = pp[i] - pp[i + 1];
    T = tt[i];
    vg = vvg[i];
    vl = vvl[i];
    const double hg = e__t_v(T, vg) + p__t_v(T, vg) * vg;
    const double hl = e__t_v(T, vl) + p__t_v(T, vl) * vl;
    // Inverse Clapeyron slope dT/dP, as pressure is the marching variable here. The volume slopes
    // follow from tau = T_P + T_v dv/dP.
    const double tau = T * (vg - vl) / (hg - hl);
    const Vec2 tg = dt__dp_dv(pp[i], vg, tt[i]);
    if (!ish::ok()) return;
    const Vec2 tl = dt__dp_dv(pp[i], vl, tt[i]);
    if (!ish::ok()) return;
    T = tt[i] - D * tau;
    vg = vvg[i] - D * (tau - tg[0]) / tg[1];
    vl = std::max(state.vmin, vvl[i] - D * (tau - tl[0]) / tl[1]);
  }
}

void init_saturation_curves() {
  // This must come first: the curve starts from these values, and the phase checks in
  // saturation__t compare with vcs.
  if (!model_critical_point(state.tcs, state.vcs, state.pcs)) {
    ish::state.errmsg = no_solution;
    return;
  }
  std::size_t n = 256;
  double t_low = 0.75 / gas.zc;
  int reductions = 0;
  for (;;) {
    // A failed attempt leaves its message behind, and the next one would stop at its first ok()
    // test if it were not cleared.
    ish::state.errmsg = "No errors";
    for (auto* t : {&state.tts, &state.pps, &state.vvgs, &state.vvls}) t->assign(n, filler);
    bool ok = true;
    saturation_curves_t(state.tts, state.vvgs, state.vvls, state.pps, t_low, &ok);
    const double m = *std::min_element(state.pps.begin(), state.pps.end());
    // The tables must reach down to a thousandth of the pressure unit. Until they do, the end
    // temperature is lowered, first from 0.75 / zc to about 0.682 / zc, and the whole curve is
    // computed again.
    if (m > 0.001) {
      if (reductions == max_t_low_reductions) {
        ish::state.errmsg = no_solution;
        return;
      }
      t_low /= 1.1;
      ++reductions;
      continue;
    }
    if (ok) return;
    // If the curve is deep enough but a point failed to converge, shorter steps bring the
    // predicted start values closer. The sizes tried are 256, 512, 1024 and 2048.
    n *= 2;
    if (n > 2048) {
      ish::state.errmsg = no_solution;
      return;
    }
  }
}

}  // namespace thermodynamics
