// Region determination for the pairs that hold the pressure or the temperature, and getregion,
// which hands every accepted pair to its finder. Each finder places the state in an IF97 region
// and returns the region's natural variables: (p, T) in regions 1, 2 and 5, (v, T) in region 3,
// (x, T) in region 4.
#include <algorithm>
#include <cmath>

#include "watersteam/if97_equations.hpp"
#include "watersteam/library/extremum.hpp"
#include "watersteam/library/if97_lib.hpp"
#include "watersteam/library/props.hpp"

namespace if97 {
namespace {

using Fn = double (*)(double, double);

// Temperature bands of the (p, T) and (T, y) finders.
enum class Band { A, B, C, D, E, none };

Band band_of(double T) {
  if (T >= t_min() && T <= t_max_r1()) return Band::A;
  if (T > t_max_r1() && T <= t_crit()) return Band::B;
  if (T > t_crit() && T <= t_max_r3()) return Band::C;
  if (T > t_max_r3() && T <= t_max_r2()) return Band::D;
  if (T > t_max_r2() && T <= t_max()) return Band::E;
  return Band::none;
}

// Saturated region-3 volumes at T and saturation pressure ps. The searches narrow their
// brackets; the ends they stop at are kept, since the (p, y) finders start from them.
struct SatVolumes {
  double v_liq, v_vap;
  double liq_hi;  // upper bracket end after the liquid search
  double vap_lo;  // lower bracket end after the vapour search
};

SatVolumes saturated_volumes(double T, double ps, double eps) {
  SatVolumes s{};
  double a = v_min_r3();
  s.liq_hi = v3sat_liquid_hi(T);
  s.v_liq = v3sat_liquid_stable(iter2(p3_vt, T, ps, a, s.liq_hi, eps), T, ps, eps);
  s.vap_lo = v3sat_vapour_lo(T);
  double b = v_max_r3();
  s.v_vap = v3sat_vapour_stable(iter2(p3_vt, T, ps, s.vap_lo, b, eps), T, ps, eps);
  return s;
}

// Vapour quality by the lever rule. At the critical point both saturated values coincide; the
// state is then taken as saturated liquid instead of dividing by zero.
double lever(double y, double y_liq, double y_vap) {
  const double d = y_vap - y_liq;
  return d != 0.0 ? (y - y_liq) / d : 0.0;
}

// Along a liquid isotherm below 623.15 K, h, s and u need not fall with pressure: h rises with
// it below about 250 degrees Celsius, s and u rise near the density maximum. A value above the
// saturated liquid's is then met both by a wet state and by compressed liquid; the liquid is
// the state such a value names in practice, and it is answered. Finds the liquid's pressure p
// in (ps, p_max] where y1(p, T) = y, if the isotherm reaches y; y1 rises at most once to an
// interior maximum.
bool liquid_above_saturation(Fn y1, double T, double ps, double y, double yl, double eps,
                             double& p) {
  const double span = p_max() - ps, probe = 1e-6 * span;
  double p_top = p_max(), y_top = y1(p_max(), T);
  if (y1(ps + probe, T) > yl && y1(p_max() - probe, T) > y_top) {
    // Rises from the saturated liquid and falls again before p_max: search the maximum.
    y_top = -golden_min([&](double p) { return -y1(p, T); }, ps, p_max(), p_top);
  }
  if (!(y_top >= y)) return false;
  double a = ps, b = p_top;
  p = iter2(y1, T, y, a, b, eps);
  return p > ps && p <= p_max();
}

// (T, y) for y = h, s or u (and v in the bands where its rules are the same).
State region_ty(double T, double y, double eps, const Props& f) {
  State st{6, 0.0, T};
  switch (band_of(T)) {
    case Band::A: {
      const double ps = p4_t(T);
      const double yl = f.y1(ps, T), yv = f.y2(ps, T);
      if (y < yl) {
        double a = ps, b = p_max();
        return {1, iter2(f.y1, T, y, a, b, eps), T};
      }
      if (y > yv) {
        double a = p_min(), b = ps;
        return {2, iter2(f.y2, T, y, a, b, eps), T};
      }
      double p_liquid;
      if (y > yl && liquid_above_saturation(f.y1, T, ps, y, yl, eps, p_liquid))
        return {1, p_liquid, T};
      return {4, lever(y, yl, yv), T};
    }
    case Band::B: {
      const double pb = pb23_t(T);
      if (y >= f.y2(pb, T)) {
        double a = p_min(), b = pb;
        return {2, iter2(f.y2, T, y, a, b, eps), T};
      }
      const double ps = p4_t(T);
      const SatVolumes sv = saturated_volumes(T, ps, eps);
      const double yl = f.y3(sv.v_liq, T), yv = f.y3(sv.v_vap, T);
      if (y < yl) {
        double a = v_min_r3(), b = sv.v_liq;
        return {3, iter2(f.y3, T, y, a, b, eps), T};
      }
      if (y > yv) {
        double a = sv.v_vap, b = v_max_r3();
        return {3, iter2(f.y3, T, y, a, b, eps), T};
      }
      return {4, lever(y, yl, yv), T};
    }
    case Band::C: {
      const double pb = pb23_t(T);
      if (y < f.y2(pb, T)) {
        double a = v_min_r3(), b = v_max_r3();
        return {3, iter2(f.y3, T, y, a, b, eps), T};
      }
      double a = p_min(), b = pb;
      return {2, iter2(f.y2, T, y, a, b, eps), T};
    }
    case Band::D: {
      double a = p_min(), b = p_max();
      return {2, iter2(f.y2, T, y, a, b, eps), T};
    }
    case Band::E: {
      double a = p_min(), b = p_max_r5();
      return {5, iter2(f.y5, T, y, a, b, eps), T};
    }
    case Band::none:
      break;
  }
  return st;
}

// Temperature at which y(p, T) = target on an isobar between t_lo and t_hi, where y rises with
// T. A start value from a backward equation (within some tens of mK of the root) starts a short
// secant walk that stops at the root finders' tolerance; when the walk leaves the bracket or
// does not settle, iter1 searches the bracket.
double refine_temperature(Fn y, double p, double target, double T0, double t_lo, double t_hi,
                          double eps) {
  const double tol = std::fabs(target * eps);
  if (T0 >= t_lo && T0 <= t_hi) {
    double f0 = y(p, T0) - target;
    if (std::fabs(f0) < tol) return T0;
    double T1 = T0 + (f0 > 0.0 ? -0.02 : 0.02);
    double f1 = y(p, T1) - target;
    for (int k = 0; k < 4 && T1 >= t_lo && T1 <= t_hi; ++k) {
      if (std::fabs(f1) < tol) return T1;
      if (f1 == f0) break;
      const double T2 = T1 - f1 * (T1 - T0) / (f1 - f0);
      T0 = T1;
      f0 = f1;
      T1 = T2;
      f1 = y(p, T1) - target;
    }
  }
  double a = t_lo, b = t_hi;
  return iter1(y, p, target, a, b, eps);
}

// Region-2 temperature of the (p, y) finders; `lower` is the saturation or B23 temperature.
// The IF97 backward equations of (p, h) and (p, s) agree with the basic equation only to 10-25
// mK (0.1 kJ/kg in h): their value starts the walk to the basic equation's own state, so that
// the answered state gives back the given h or s as the other regions' do.
using Region2Rule = double (*)(double p, double y, double lower, double eps);

double region2_ps(double p, double s, double lower, double eps) {
  double T0;
  if (p <= 4.0) T0 = t2a_ps(p, s);
  else T0 = s >= 5.85 ? t2b_ps(p, s) : t2c_ps(p, s);
  return refine_temperature(s2_pt, p, s, T0, lower, t_max_r2(), eps);
}

double region2_ph(double p, double h, double lower, double eps) {
  double T0;
  if (p <= 4.0) T0 = t2a_ph(p, h);
  else if (p <= 6.0) T0 = t2b_ph(p, h);
  else T0 = h < hb2bc_p(p) ? t2c_ph(p, h) : t2b_ph(p, h);
  return refine_temperature(h2_pt, p, h, T0, lower, t_max_r2(), eps);
}

double region2_pu(double p, double u, double lower, double eps) {
  double a = lower, b = t_max_r2();
  return iter1(u2_pt, p, u, a, b, eps);
}

// Region 3 at given pressure and y (h, s or u). The state sought is the one of the region-3
// equation with p3_vt(v, T) = p and y3(v, T) = y, v in [v_lo, v_hi] and T in [t_lo, t_hi].
// A two-dimensional Newton iteration on (delta, tau), started at (v0, T0), finds it in a few
// steps; it is accepted only inside the brackets, on the stable branch (dp/drho > 0) and with
// the residuals that the nested search of diter would leave (1e-10 relative in p, eps in y).
// Otherwise diter finds the state: it searches T in its bracket, solving p3_vt(v, T) = p for v
// in the v bracket at every trial T.
enum class Y3 { h, s, u };

bool newton_region3(Y3 kind, double y, double p, double v_lo, double v_hi, double t_lo,
                    double t_hi, double v0, double T0, double eps, double& v, double& T) {
  constexpr double Tc = t_crit(), R = r();
  const double d_lo = 1.0 / (322.0 * v_hi), d_hi = 1.0 / (322.0 * v_lo);
  const double t_lo_tau = Tc / t_hi, t_hi_tau = Tc / t_lo;
  double d = std::clamp(1.0 / (322.0 * v0), d_lo, d_hi);
  double tau = std::clamp(Tc / T0, t_lo_tau, t_hi_tau);
  const double tol_p = std::fabs(p) * std::pow(eps, 1.25), tol_y = std::fabs(y) * eps;
  for (int it = 0; it < 16; ++it) {
    const double fd = phi3_d(d, tau), fdd = phi3_dd(d, tau), ft = phi3_t(d, tau);
    const double ftt = phi3_tt(d, tau), fdt = phi3_dt(d, tau);
    const double c = 0.322 * R * Tc;
    const double pp = c * d * d * fd / tau;
    const double p_d = c * (2.0 * d * fd + d * d * fdd) / tau;
    const double p_t = c * d * d * (fdt / tau - fd / (tau * tau));
    double yy, y_d, y_t;
    switch (kind) {
      case Y3::h:
        yy = R * Tc * (ft + d * fd / tau);
        y_d = R * Tc * (fdt + (fd + d * fdd) / tau);
        y_t = R * Tc * (ftt + d * fdt / tau - d * fd / (tau * tau));
        break;
      case Y3::s:
        yy = R * (tau * ft - phi3(d, tau));
        y_d = R * (tau * fdt - fd);
        y_t = R * tau * ftt;
        break;
      default:
        yy = R * Tc * ft;
        y_d = R * Tc * fdt;
        y_t = R * Tc * ftt;
        break;
    }
    const double r1 = pp - p, r2 = yy - y;
    if (std::fabs(r1) < tol_p && std::fabs(r2) < tol_y) {
      if (!(p_d > 0.0)) return false;
      v = 1.0 / (322.0 * d);
      T = Tc / tau;
      return true;
    }
    const double det = p_d * y_t - p_t * y_d;
    if (!(std::fabs(det) > 0.0) || !std::isfinite(det)) return false;
    const double dd = (-r1 * y_t + r2 * p_t) / det;
    const double dt = (-r2 * p_d + r1 * y_d) / det;
    const double d_new = std::clamp(d + dd, d_lo, d_hi);
    const double t_new = std::clamp(tau + dt, t_lo_tau, t_hi_tau);
    if (d_new == d && t_new == tau) return false;  // held at a corner of the brackets
    d = d_new;
    tau = t_new;
  }
  return false;
}

State region3_py(Y3 kind, Fn y3, double y, double p, double v_lo, double v_hi, double t_lo,
                 double t_hi, double v0, double T0, double eps) {
  double v, T;
  if (newton_region3(kind, y, p, v_lo, v_hi, t_lo, t_hi, v0, T0, eps, v, T)) return {3, v, T};
  diter(y3, y, p3_vt, p, v_lo, v_hi, t_lo, t_hi, eps);
  return {3, v_lo, t_lo};
}

// The members of the (p, y) finders.
struct PyMember {
  Y3 kind;
  Props f;
  Fn t1_backward;  // region-1 backward equation T(p, y), where IF97 has one
  Region2Rule rule2;
  double t_upper_liquid;  // upper T of the liquid-like region-3 search above p_crit
};

// Region-1 temperature at (p, y) in [t_lo, t_hi]: from IF97's backward equation where it has
// one (within 25 mK of the root), refined on the basic equation; otherwise iter1 searches.
double region1_temperature(const PyMember& m, double p, double y, double t_lo, double t_hi,
                           double eps) {
  if (m.t1_backward != nullptr)
    return refine_temperature(m.f.y1, p, y, m.t1_backward(p, y), t_lo, t_hi, eps);
  double a = t_lo, b = t_hi;
  return iter1(m.f.y1, p, y, a, b, eps);
}

// (p, y) for y = h, s or u.
// On the 1073.15 K isotherm the equations of regions 2 and 5 differ by a few parts in a
// million. A value above region 2's there but not above region 5's lies in that step and is
// answered by the boundary state, which (p, T) places in region 2; region 5 exists only up to
// 10 MPa, so above that pressure the boundary state is all there is. A value equal to region
// 2's is found by the region-2 rules at 1073.15 K.
bool on_r25_boundary(double p, double y, double y2_top, const Props& f) {
  if (!(y > y2_top) || !(p >= p_min() && p <= p_max())) return false;
  return p > p_max_r5() || y <= f.y5(p, t_max_r2());
}

State region_py(double p, double y, double eps, const PyMember& m) {
  const Props& f = m.f;
  const double y2_top = f.y2(p, t_max_r2());
  if (on_r25_boundary(p, y, y2_top, f)) return {2, p, t_max_r2()};
  if (y > y2_top) {
    double a = t_max_r2(), b = t_max();
    return {5, p, iter1(f.y5, p, y, a, b, eps)};
  }
  if (p >= p_min() && p <= p_min_r3()) {
    const double Ts = t4_p(p);
    const double yl = f.y1(p, Ts);
    if (y < yl) return {1, p, region1_temperature(m, p, y, t_min(), Ts, eps)};
    const double yv = f.y2(p, Ts);
    if (y > yv) return {2, p, std::min(m.rule2(p, y, Ts, eps), t_max_r2())};
    return {4, lever(y, yl, yv), Ts};
  }
  if (!(p > p_min_r3())) return {};
  // The 623.15 K boundary state itself belongs to region 1, as (p, T) places it.
  if (y <= f.y1(p, t_max_r1())) return {1, p, region1_temperature(m, p, y, t_min(), t_max_r1(), eps)};
  if (p <= p_crit()) {
    const double Tb = tb23_p(p);
    if (y > f.y2(p, Tb)) return {2, p, std::min(m.rule2(p, y, Tb, eps), t_max_r2())};
    const double Ts = t4_p(p);
    const SatVolumes sv = saturated_volumes(Ts, p, eps);
    const double yl = f.y3(sv.v_liq, Ts), yv = f.y3(sv.v_vap, Ts);
    if (y < yl)
      return region3_py(m.kind, f.y3, y, p, v_min_r3(), sv.liq_hi, t_max_r1(), Ts, sv.v_liq, Ts, eps);
    if (y > yv)
      return region3_py(m.kind, f.y3, y, p, sv.vap_lo, v_max_r3(), Ts, Tb, sv.v_vap, Ts, eps);
    return {4, lever(y, yl, yv), Ts};
  }
  if (p <= p_max()) {
    const double Tb = tb23_p(p);
    if (y >= f.y2(p, Tb)) return {2, p, std::min(m.rule2(p, y, Tb, eps), t_max_r2())};
    if (y < f.y3(v_crit(), t_crit()))
      return region3_py(m.kind, f.y3, y, p, v_min_r3(), v_crit(), t_max_r1(), m.t_upper_liquid,
                        0.5 * (v_min_r3() + v_crit()), 0.5 * (t_max_r1() + m.t_upper_liquid), eps);
    return region3_py(m.kind, f.y3, y, p, v_min_r3(), 0.0072, t_crit(), Tb, v_crit(),
                      0.5 * (t_crit() + Tb), eps);
  }
  return {};
}

const PyMember kPs{Y3::s, kS, t1_ps, region2_ps, 763.15};
const PyMember kPh{Y3::h, kH, t1_ph, region2_ph, 733.15};
const PyMember kPu{Y3::u, kU, nullptr, region2_pu, 751.3};

}  // namespace

namespace {

// Bounds of the saturation pressure over the (p, T) band up to 623.15 K: ps rises with T, so
// between two nodes of this grid it lies between their values (widened by 1e-12 against
// rounding). A pressure clearly above or below them places the state without evaluating ps.
class SaturationBounds {
 public:
  static constexpr int kCells = 64;
  SaturationBounds() : t0_(t_min()), dt_((t_max_r1() - t_min()) / kCells) {
    for (int k = 0; k <= kCells; ++k) ps_[k] = p4_t(k == kCells ? t_max_r1() : t0_ + k * dt_);
  }
  // 1 for a state surely above the saturation pressure by more than eps p, 2 for one surely
  // below it by more, 0 when ps is needed to decide.
  int side(double p, double T, double eps) const {
    const int k = std::clamp(static_cast<int>((T - t0_) / dt_), 0, kCells - 1);
    if (p * (1.0 - eps) > ps_[k + 1] * (1.0 + 1e-12)) return 1;
    if (p * (1.0 + eps) < ps_[k] * (1.0 - 1e-12)) return 2;
    return 0;
  }

 private:
  double t0_, dt_;
  double ps_[kCells + 1];
};

const SaturationBounds& saturation_bounds() {
  static const SaturationBounds b;
  return b;
}

}  // namespace

State region_pt(double p, double T, double eps) {
  switch (band_of(T)) {
    case Band::A: {
      if (const int side = saturation_bounds().side(p, T, eps)) return {side, p, T};
      const double ps = p4_t(T);
      if (std::fabs(p - ps) < eps * p) return {4, 0.0, T};
      return {p > ps ? 1 : 2, p, T};
    }
    case Band::B: {
      const double ps = p4_t(T);
      if (std::fabs(p - ps) < eps * p) return {4, 0.0, T};
      if (p > ps) {
        double a = v_min_r3(), b = v3sat_liquid_hi(T);
        return {3, iter2(p3_vt, T, p, a, b, eps), T};
      }
      if (p > pb23_t(T)) {
        double a = v3sat_vapour_lo(T), b = v_max_r3();
        return {3, iter2(p3_vt, T, p, a, b, eps), T};
      }
      return {2, p, T};
    }
    case Band::C: {
      if (p < pb23_t(T)) return {2, p, T};
      double a = v_min_r3(), b = v_max_r3();
      return {3, iter2(p3_vt, T, p, a, b, eps), T};
    }
    case Band::D:
      return {2, p, T};
    case Band::E:
      return {5, p, T};
    case Band::none:
      break;
  }
  return {6, 0.0, T};
}

State region_ts(double T, double s, double eps) { return region_ty(T, s, eps, kS); }
State region_tu(double T, double u, double eps) { return region_ty(T, u, eps, kU); }
State region_th(double T, double h, double eps) { return region_ty(T, h, eps, kH); }

State region_tv(double T, double v, double eps) {
  switch (band_of(T)) {
    case Band::A:
    case Band::D:
    case Band::E:
      return region_ty(T, v, eps, kV);
    case Band::B: {
      const double pb = pb23_t(T);
      if (v >= v2_pt(pb, T)) {
        double a = p_min(), b = pb;
        return {2, iter2(v2_pt, T, v, a, b, eps), T};
      }
      const SatVolumes sv = saturated_volumes(T, p4_t(T), eps);
      if (v < sv.v_liq || v > sv.v_vap) return {3, v, T};
      return {4, lever(v, sv.v_liq, sv.v_vap), T};
    }
    case Band::C: {
      const double pb = pb23_t(T);
      if (v < v2_pt(pb, T)) return {3, v, T};
      double a = p_min(), b = pb;
      return {2, iter2(v2_pt, T, v, a, b, eps), T};
    }
    case Band::none:
      break;
  }
  return {6, 0.0, T};
}

State region_tx(double T, double x) {
  // IF97's saturation line starts at 273.15 K, the lower end of the temperature range.
  if (T >= t_min() && T <= t_crit()) return {4, x, T};
  return {6, 0.0, 0.0};
}

State region_ps(double p, double s, double eps) {
  return region_py(p, s, eps, kPs);
}
State region_ph(double p, double h, double eps) {
  return region_py(p, h, eps, kPh);
}
State region_pu(double p, double u, double eps) {
  return region_py(p, u, eps, kPu);
}

State region_pv(double p, double v, double eps) {
  const double v2_top = v2_pt(p, t_max_r2());
  if (on_r25_boundary(p, v, v2_top, kV)) return {2, p, t_max_r2()};
  if (v > v2_top) {
    double a = t_max_r2(), b = t_max();
    return {5, p, iter1(v5_pt, p, v, a, b, eps)};
  }
  if (p >= p_min() && p <= p_min_r3()) {
    const double Ts = t4_p(p);
    const double vl = v1_pt(p, Ts), vv = v2_pt(p, Ts);
    if (v < vl) {
      double a = t_min(), b = Ts;
      return {1, p, iter1(v1_pt, p, v, a, b, eps)};
    }
    if (v > vv) {
      double a = Ts, b = t_max_r2();
      return {2, p, iter1(v2_pt, p, v, a, b, eps)};
    }
    return {4, lever(v, vl, vv), Ts};
  }
  if (!(p > p_min_r3())) return {};
  if (v <= v1_pt(p, t_max_r1())) {
    double a = t_min(), b = t_max_r1();
    return {1, p, iter1(v1_pt, p, v, a, b, eps)};
  }
  if (p <= p_crit()) {
    const double Tb = tb23_p(p);
    if (v > v2_pt(p, Tb)) {
      double a = Tb, b = t_max_r2();
      return {2, p, iter1(v2_pt, p, v, a, b, eps)};
    }
    const double Ts = t4_p(p);
    const SatVolumes sv = saturated_volumes(Ts, p, eps);
    if (v < sv.v_liq) {
      double a = t_max_r1(), b = Ts;
      return {3, v, iter1(p3_vt, v, p, a, b, eps)};
    }
    if (v > sv.v_vap) {
      double a = Ts, b = Tb;
      return {3, v, iter1(p3_vt, v, p, a, b, eps)};
    }
    return {4, lever(v, sv.v_liq, sv.v_vap), Ts};
  }
  if (p <= p_max()) {
    const double Tb = tb23_p(p);
    if (v < v2_pt(p, Tb)) {
      double a = t_max_r1(), b = Tb;
      return {3, v, iter1(p3_vt, v, p, a, b, eps)};
    }
    double a = Tb, b = t_max_r2();
    return {2, p, iter1(v2_pt, p, v, a, b, eps)};
  }
  return {};
}

State region_px(double p, double x) {
  // Up to the saturation pressure at 623.15 K the saturated phases are those of regions 1 and
  // 2; the backward saturation temperature there may land a hair above 623.15 K.
  if (p >= p_min() && p <= p_min_r3()) return {4, x, std::min(t4_p(p), t_max_r1())};
  // Up to the top of the saturation line, which its equation puts a hair above the critical
  // pressure: (T, x) at 647.096 K answers that pressure, and (p, x) takes it back.
  if (p >= p_min() && p <= p4_top()) return {4, x, std::min(t4_p(p), t_crit())};
  return {6, 0.0, 0.0};
}

bool getregion(char name1, double value1, char name2, double value2, double eps, State& out) {
  const char a = tolowerchar(name1), b = tolowerchar(name2);
  // The pair in a fixed order, with the values in the finder's order.
  auto is = [&](char x, char y) { return (a == x && b == y) || (a == y && b == x); };
  auto val = [&](char name) { return a == name ? value1 : value2; };
  if (a == b) return false;
  if (is('p', 't')) out = region_pt(val('p'), val('t'), eps);
  else if (is('p', 'v')) out = region_pv(val('p'), val('v'), eps);
  else if (is('p', 'h')) out = region_ph(val('p'), val('h'), eps);
  else if (is('p', 's')) out = region_ps(val('p'), val('s'), eps);
  else if (is('p', 'u')) out = region_pu(val('p'), val('u'), eps);
  else if (is('p', 'x')) out = region_px(val('p'), val('x'));
  else if (is('t', 'v')) out = region_tv(val('t'), val('v'), eps);
  else if (is('t', 'h')) out = region_th(val('t'), val('h'), eps);
  else if (is('t', 's')) out = region_ts(val('t'), val('s'), eps);
  else if (is('t', 'u')) out = region_tu(val('t'), val('u'), eps);
  else if (is('t', 'x')) out = region_tx(val('t'), val('x'));
  else if (is('v', 'h')) out = region_vh(val('v'), val('h'), eps);
  else if (is('v', 's')) out = region_vs(val('v'), val('s'), eps);
  else if (is('v', 'u')) out = region_vu(val('v'), val('u'), eps);
  else if (is('v', 'x')) out = region_vx(val('v'), val('x'), eps);
  else if (is('h', 's')) out = region_hs(val('h'), val('s'), eps);
  else if (is('s', 'u')) out = region_su(val('s'), val('u'), eps);
  else if (is('s', 'x')) out = region_sx(val('s'), val('x'), eps);
  else return false;
  return true;
}

}  // namespace if97
