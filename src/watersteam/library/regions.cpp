// Region determination for the pairs that hold the pressure or the temperature, and getregion,
// which hands every accepted pair to its finder. Each finder places the state in an IF97 region
// and returns the region's natural variables: (p, T) in regions 1, 2 and 5, (v, T) in region 3,
// (x, T) in region 4.
#include <algorithm>
#include <cmath>

#include "watersteam/if97_equations.hpp"
#include "watersteam/library/if97_lib.hpp"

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

// Bracket ends of the saturated region-3 volumes at temperature T.
double vsat_liquid_hi(double T) { return std::min(6e-05 * T - 0.03538, v_crit()); }
double vsat_vapour_lo(double T) { return std::max(0.14675 - 0.000222 * T, v_crit()); }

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
  s.liq_hi = vsat_liquid_hi(T);
  s.v_liq = iter2(p3_vt, T, ps, a, s.liq_hi, eps);
  s.vap_lo = vsat_vapour_lo(T);
  double b = v_max_r3();
  s.v_vap = iter2(p3_vt, T, ps, s.vap_lo, b, eps);
  return s;
}

// Vapour quality by the lever rule. At the critical point both saturated values coincide; the
// state is then taken as saturated liquid instead of dividing by zero.
double lever(double y, double y_liq, double y_vap) {
  const double d = y_vap - y_liq;
  return d != 0.0 ? (y - y_liq) / d : 0.0;
}

double identity_v(double v, double) { return v; }

// Property functions of one property in every region.
struct Props {
  Fn y1, y2, y3, y5;  // y3 takes (v, T)
};
constexpr Props kH{h1_pt, h2_pt, h3_vt, h5_pt};
constexpr Props kS{s1_pt, s2_pt, s3_vt, s5_pt};
constexpr Props kU{u1_pt, u2_pt, u3_vt, u5_pt};
constexpr Props kV{v1_pt, v2_pt, identity_v, v5_pt};

// (T, y) for y = h, s or u; `region7` adds the (T, h) rule of the first band.
State region_ty(double T, double y, double eps, const Props& f, bool region7) {
  State st{6, 0.0, T};
  switch (band_of(T)) {
    case Band::A: {
      if (region7 && y <= 1400.0) return {7, 0.0, T};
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

// Region-2 temperature of the (p, y) finders; `lower` is the saturation or B23 temperature.
using Region2Rule = double (*)(double p, double y, double lower, double eps);

double region2_ps(double p, double s, double, double) {
  if (p <= 4.0) return t2a_ps(p, s);
  return s >= 5.85 ? t2b_ps(p, s) : t2c_ps(p, s);
}

double region2_ph(double p, double h, double, double) {
  if (p <= 4.0) return t2a_ph(p, h);
  if (p <= 6.0) return t2b_ph(p, h);
  return h < hb2bc_p(p) ? t2c_ph(p, h) : t2b_ph(p, h);
}

double region2_pu(double p, double u, double lower, double eps) {
  double a = lower, b = t_max_r2();
  return iter1(u2_pt, p, u, a, b, eps);
}

// Region 3 from diter: T in [t_lo, t_hi] such that the volume with p3_vt(v, T) = p, found in
// [v_lo, v_hi], also gives y3(v, T) = y.
State region3_diter(Fn y3, double y, double p, double v_lo, double v_hi, double t_lo, double t_hi,
                    double eps) {
  diter(y3, y, p3_vt, p, v_lo, v_hi, t_lo, t_hi, eps);
  return {3, v_lo, t_lo};
}

// (p, y) for y = h, s or u.
State region_py(double p, double y, double eps, const Props& f, Region2Rule rule2,
                double t_upper_liquid) {
  if (y >= f.y2(p, t_max_r2())) {
    double a = t_max_r2(), b = t_max();
    return {5, p, iter1(f.y5, p, y, a, b, eps)};
  }
  if (p >= p_min() && p <= p_min_r3()) {
    const double Ts = t4_p(p);
    const double yl = f.y1(p, Ts), yv = f.y2(p, Ts);
    if (y < yl) {
      double a = t_min(), b = Ts;
      return {1, p, iter1(f.y1, p, y, a, b, eps)};
    }
    if (y > yv) return {2, p, rule2(p, y, Ts, eps)};
    return {4, lever(y, yl, yv), Ts};
  }
  if (!(p > p_min_r3())) return {};
  if (y < f.y1(p, t_max_r1())) {
    double a = t_min(), b = t_max_r1();
    return {1, p, iter1(f.y1, p, y, a, b, eps)};
  }
  if (p <= p_crit()) {
    const double Tb = tb23_p(p);
    if (y > f.y2(p, Tb)) return {2, p, rule2(p, y, Tb, eps)};
    const double Ts = t4_p(p);
    const SatVolumes sv = saturated_volumes(Ts, p, eps);
    const double yl = f.y3(sv.v_liq, Ts), yv = f.y3(sv.v_vap, Ts);
    if (y < yl) return region3_diter(f.y3, y, p, v_min_r3(), sv.liq_hi, t_max_r1(), Ts, eps);
    if (y > yv) return region3_diter(f.y3, y, p, sv.vap_lo, v_max_r3(), Ts, Tb, eps);
    return {4, lever(y, yl, yv), Ts};
  }
  if (p <= p_max()) {
    const double Tb = tb23_p(p);
    if (y >= f.y2(p, Tb)) return {2, p, rule2(p, y, Tb, eps)};
    if (y < f.y3(v_crit(), t_crit()))
      return region3_diter(f.y3, y, p, v_min_r3(), v_crit(), t_max_r1(), t_upper_liquid, eps);
    return region3_diter(f.y3, y, p, v_min_r3(), 0.0072, t_crit(), Tb, eps);
  }
  return {};
}

}  // namespace

State region_pt(double p, double T, double eps) {
  switch (band_of(T)) {
    case Band::A: {
      const double ps = p4_t(T);
      if (std::fabs(p - ps) < eps * p) return {4, 0.0, T};
      return {p > ps ? 1 : 2, p, T};
    }
    case Band::B: {
      const double ps = p4_t(T);
      if (std::fabs(p - ps) < eps * p) return {4, 0.0, T};
      if (p > ps) {
        double a = v_min_r3(), b = vsat_liquid_hi(T);
        return {3, iter2(p3_vt, T, p, a, b, eps), T};
      }
      if (p > pb23_t(T)) {
        double a = vsat_vapour_lo(T), b = v_max_r3();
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

State region_ts(double T, double s, double eps) { return region_ty(T, s, eps, kS, false); }
State region_tu(double T, double u, double eps) { return region_ty(T, u, eps, kU, false); }
State region_th(double T, double h, double eps) { return region_ty(T, h, eps, kH, true); }

State region_tv(double T, double v, double eps) {
  switch (band_of(T)) {
    case Band::A:
    case Band::D:
    case Band::E:
      return region_ty(T, v, eps, kV, false);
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
  if (T >= t_trip() && T <= t_crit()) return {4, x, T};
  return {6, 0.0, 0.0};
}

State region_ps(double p, double s, double eps) {
  return region_py(p, s, eps, kS, region2_ps, 763.15);
}
State region_ph(double p, double h, double eps) {
  return region_py(p, h, eps, kH, region2_ph, 733.15);
}
State region_pu(double p, double u, double eps) {
  return region_py(p, u, eps, kU, region2_pu, 751.3);
}

State region_pv(double p, double v, double eps) {
  if (v >= v2_pt(p, t_max_r2())) {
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
  if (v < v1_pt(p, t_max_r1())) {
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
  if (p >= p_min() && p <= p_crit()) return {4, x, t4_p(p)};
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
