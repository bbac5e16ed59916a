// Region determination for the pairs without pressure or temperature: (v, s), (v, u), (v, h),
// (s, u), (h, s), (s, x) and (v, x). Each finds the temperature (or the pressure, for (v, h))
// by a one-dimensional search over a property routine that places its own state, and then
// places the state with a finder of a (T, y) or (p, y) pair.
#include <algorithm>
#include <cmath>

#include "watersteam/if97_equations.hpp"
#include "watersteam/library/if97_lib.hpp"
#include "watersteam/library/props.hpp"

namespace if97 {
namespace {

// Value of a property at a placed state, y4 the two-phase mixture's; 0 when the state has no
// region.
double value_at(const State& st, const Props& f, double (*y4)(double, double, double), double eps) {
  switch (st.region) {
    case 1: return f.y1(st.first, st.second);
    case 2: return f.y2(st.first, st.second);
    case 3: return f.y3(st.first, st.second);
    case 4: return y4(st.first, st.second, eps);
    case 5: return f.y5(st.first, st.second);
    default: return 0.0;
  }
}

// Lowest and highest temperature that a line of constant s (or u) reaches in the domain.
struct TLimits {
  double lo, hi;
};

TLimits isoline_limits(double y, double eps, const Props& f, State (*finder)(double, double, double)) {
  TLimits t{};
  if (y <= f.y2(p_max(), t_max_r2()))
    t.hi = finder(p_max(), y, eps).second;
  else if (y <= f.y2(p_max_r5(), t_max_r2()))
    t.hi = t_max_r2();
  else if (y > f.y5(p_max_r5(), t_max()))
    t.hi = t_max();
  else
    t.hi = finder(p_max_r5(), y, eps).second;
  t.lo = finder(p_min(), y, eps).second;
  if (!(t.lo > t_min())) t.lo = t_min();
  return t;
}

TLimits isentrope_limits(double s, double eps) { return isoline_limits(s, eps, kS, region_ps); }

// Whether the result z of a search of g(z) = target over [lo, hi], which ended on the
// interval [a, b], is an answer. The searches stop at a relative residual of eps or when their
// interval has closed. z answers when its residual meets the target, or when the interval
// closed inside [lo, hi] across a small step of g over the target: such a step is where the
// IF97 equations of neighbouring regions meet, since they differ slightly on their common
// boundary (h, s and u by up to 5e-5 of their value along B23, the saturated-vapour volume
// by 1e-4 at 623.15 K); a state given by two properties that fall in that step is answered on
// the boundary. Anything else holds no root: an interval closed without a sign change, outside
// the bracket, or across a larger jump.
template <class G>
bool answered(G g, double target, double z, double a, double b, double lo, double hi,
              double eps) {
  const double scale = std::max(std::fabs(target), 1.0);
  const double gz = g(z);
  if (std::fabs(gz - target) <= 1e-6 * scale) return true;
  if (!(std::fabs(a) * eps > std::fabs(a - b))) return false;
  if (!(std::min(a, b) >= lo && std::max(a, b) <= hi)) return false;
  const double ga = g(a), gb = g(b);
  return (ga - target) * (gb - target) <= 0.0 && std::fabs(ga - gb) <= 3e-4 * scale;
}

// Temperature at which f(T, fixed, eps) = target. A search that did not converge answers 0,
// which the (T, y) finders place in no region.
template <class F>
double search_temperature(F f, double fixed, double target, TLimits lim, double eps) {
  double a = lim.lo, b = lim.hi;
  const double T = iter4(f, fixed, target, a, b, eps);
  if (T == 0.0 || !answered([&](double z) { return f(z, fixed, eps); }, target, T, a, b, lim.lo,
                            lim.hi, eps))
    return 0.0;
  return T;
}

// Longest secant walk of the (s, x) finder; a walk that has not settled by then places no state.
constexpr int kSecantSteps = 100;

}  // namespace

double h_pv(double p, double v, double eps) { return value_at(region_pv(p, v, eps), kH, h4_xt, eps); }
double s_tv(double T, double v, double eps) { return value_at(region_tv(T, v, eps), kS, s4_xt, eps); }
double u_tv(double T, double v, double eps) { return value_at(region_tv(T, v, eps), kU, u4_xt, eps); }
double h_ts(double T, double s, double eps) { return value_at(region_ts(T, s, eps), kH, h4_xt, eps); }
double u_ts(double T, double s, double eps) { return value_at(region_ts(T, s, eps), kU, u4_xt, eps); }

State region_vs(double v, double s, double eps) {
  const double T = search_temperature(s_tv, v, s, isentrope_limits(s, eps), eps);
  return region_tv(T, v, eps);
}

State region_vu(double v, double u, double eps) {
  const TLimits lim = isoline_limits(u, eps, kU, region_pu);
  const double T = search_temperature(u_tv, v, u, lim, eps);
  return region_tv(T, v, eps);
}

State region_su(double s, double u, double eps) {
  const double T = search_temperature(u_ts, s, u, isentrope_limits(s, eps), eps);
  return region_ts(T, s, eps);
}

State region_hs(double h, double s, double eps) {
  const double T = search_temperature(h_ts, s, h, isentrope_limits(s, eps), eps);
  return region_ts(T, s, eps);
}

State region_vh(double v, double h, double eps) {
  // Upper pressure: where the isochore leaves the domain at high pressure.
  double phi;
  if (v <= v2_pt(p_max(), t_max_r2())) {
    phi = p_max();
  } else if (v > v2_pt(p_max_r5(), t_max_r2())) {
    phi = p_max_r5();
  } else {
    double a = p_max_r5(), b = p_max();
    phi = iter2(v2_pt, t_max_r2(), v, a, b, eps) - 100.0 * eps;
  }
  // Lower pressure: below the saturated-liquid volume at 273.15 K the isochore needs about
  // 2050000 MPa per m3/kg of compression.
  const double vL = v4_xt(0.0, t_min(), eps);
  double plo = v < vL ? std::max(2050000.0 * (vL - v), p_min()) : p_min();
  // Narrow the bracket with a probe at 1 MPa.
  if (plo < 1.0 && 1.0 < phi) {
    const double h1 = h_pv(1.0, v, eps);
    if (h <= h1)
      phi = 1.0;
    else
      plo = 1.0;
  }
  double a = plo, b = phi;
  const double p = iter4(h_pv, v, h, a, b, eps);
  // A search that did not converge places no state (it answers 0, or a pressure whose
  // enthalpy misses the target).
  if (p == 0.0 || !answered([&](double z) { return h_pv(z, v, eps); }, h, p, a, b, plo, phi, eps))
    return {};
  return region_pv(p, v, eps);
}

State region_sx(double s, double x, double eps) {
  // Secant walk over the saturation temperature, kept inside the saturation line (below
  // 273.15 K the two-phase entropy does not exist).
  auto f = [&](double T) { return s - s4_xt(x, T, eps); };
  double T0 = s < s_crit() ? 473.15 : t_trip();
  double f0 = f(T0);
  double T1 = T0 + 1.0;
  double f1 = f(T1);
  int steps = 0;
  while (std::fabs(T1 - T0) >= eps && std::fabs(f1 - f0) >= eps) {
    if (++steps > kSecantSteps) return {};
    const double T2 = T1 - f1 * (T1 - T0) / (f1 - f0);
    if (!std::isfinite(T2)) return {};
    T0 = T1;
    f0 = f1;
    T1 = std::clamp(T2, t_min(), t_crit());
    f1 = f(T1);
  }
  // A walk that stalled at a clip far from the given entropy has no answer. (At the critical
  // temperature every quality has nearly the critical entropy: a walk held there by the clip
  // answers the critical point.)
  if (!(std::fabs(f1) <= 1e-4 * std::max(1.0, std::fabs(s)))) return {};
  return {4, x, T1};
}

State region_vx(double v, double x, double eps) {
  if (v < v_crit()) return {0, x, common::NA};
  double a = t_trip(), b = t_crit();
  const double T = iter3(v4_xt, x, v, a, b, eps);
  // A search that did not converge places no state (it answers 0, or a temperature whose
  // volume misses the target).
  if (!(T >= t_trip() && T <= t_crit()) ||
      !answered([&](double z) { return v4_xt(x, z, eps); }, v, T, a, b, t_trip(), t_crit(), eps))
    return {};
  return {4, x, T};
}

}  // namespace if97
