// The (T, v), (T, s) and (v, P) state solvers and the volume range check.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "freecubix/freecubix.hpp"

namespace freecubix {

namespace {

bool ok(int st) { return st == 0 || st == 28; }

void start(const Fluid& f) {
  std::copy(f.z.begin(), f.z.begin() + f.ncomp, g.compositions.x.begin());
  std::copy(f.z.begin(), f.z.begin() + f.ncomp, g.compositions.y.begin());
}

void take(Sv& s, const DeltaVars& dv, std::initializer_list<int> slots) {
  for (int k : slots) s[k] = dv.st[k];
}

void clear_derivatives(Sv& s) {
  for (int k = kDpdt; k <= kDcvdt; ++k) s[k] = kNotAvailable;
}

// h, s, u and the derivative set at a known (T, P, v) of the fluid.
void at_tpv(Sv& s, double a, double b, int& st) {
  const Fluid& f = g.fluid;
  const double T = s[kT], P = s[kP], v = s[kV];
  st = 0;
  if (f.ncomp == 1) {
    calc_hsu(0, T, P, v, a, b, s[kH], s[kS], s[kU], st);
    if (st != 0) return;
    calc_cfdprops(0, T, P, v, a, b, s[kCv], s[kCp], s[kDpdt], s[kDpdv], s[kD2pdt2], s[kD2pdv2], s[kD2pdvdt],
                  s[kDcvdt], st);
  } else {
    calc_hsumix(T, P, v, a, b, f.z.data(), s[kH], s[kS], s[kU], st);
    if (st != 0) return;
    calc_cfdpropsmix(T, P, v, a, b, f.z.data(), s[kCv], s[kCp], s[kDpdt], s[kDpdv], s[kD2pdt2], s[kD2pdv2],
                     s[kD2pdvdt], s[kDcvdt], st);
  }
}

Sv tp_state(double T, double P) {
  Sv s{};
  s[kT] = T;
  s[kP] = P;
  return s;
}

void set_level(DeltaVars& dv, double fixed, double target, int isearch, int ifixed, int itarget) {
  dv.fixed = fixed;
  dv.target = target;
  dv.isearch = isearch;
  dv.ifixed = ifixed;
  dv.itarget = itarget;
}

constexpr std::initializer_list<int> kAfterT = {kU, kH, kS, kQ, kCv, kCp, kDpdt, kDpdv, kD2pdt2, kD2pdv2, kD2pdvdt, kDcvdt};

// A mixture above the pseudo-critical temperature whose one phase at (T, v) splits
// at the equation's pressure there: the state of volume v is a split, found by a
// search of the pressure with (T, P), which tests every trial for a split. True
// with the search's status where the state is not the one phase.
bool splits_at_volume(Sv& s, int& st) {
  const Fluid& f = g.fluid;
  const double T = s[kT], v = s[kV];
  double a, b, y[kMaxComp], x[kMaxComp], q;
  calc_abmix(T, f.z.data(), a, b);
  const double P1 = calc_p(T, v, a, b);
  int fst = 0;
  if (!(P1 > 0) || !feed_unstable(T, P1, y, x, q, fst)) return false;
  // (T, P) answers such a mixture at any pressure (a natural gas's lowest pressure,
  // its bubble pressure at tminmix, lies above much of its dome): the search
  // starts from a dilute gas.
  DeltaVars& dv = g.deltavars;
  set_level(dv, T, v, kP, kT, kV);
  s[kP] = bracket1(delta, tp, std::min(f.pminmix, 1e3), f.pmaxmix, 0, st);
  if (ok(st) && !(std::fabs(dv.st[kV] - v) <= 1e-6 * v)) st = 108;
  if (ok(st)) take(s, dv, kAfterT);
  return true;
}

}  // namespace

void checkvrange(double T, double v, double& vmin, double& vmax, int& status) {
  Fluid& f = g.fluid;
  Sv hi = tp_state(T, f.pmaxmix);
  tp(hi);
  vmin = hi[kV];
  if (f.ncomp == 1 && T == f.tminmix) {
    Sv sat{};
    sat[kT] = T;
    sat[kQ] = 1;
    tvfrac(sat);
    vmax = sat[kV];
    f.pminmix = sat[kP];
  } else {
    Sv lo = tp_state(T, f.pminmix);
    tp(lo);
    vmax = lo[kV];
  }
  status = v <= vmax && v < vmin ? 161 : 0;
}

int tv(Sv& s) {
  const Fluid& f = g.fluid;
  start(f);
  const double T = s[kT], v = s[kV];
  int st = 0;
  checktrange(T, st);
  if (st != 0) return st;
  double vmin, vmax;
  checkvrange(T, v, vmin, vmax, st);
  if (st != 0) return st;
  start(f);
  double a, b;
  if (T >= f.tcr) {
    if (f.ncomp > 1 && splits_at_volume(s, st)) return st;
    s[kQ] = 1;
    if (f.ncomp == 1)
      calc_ab(0, T, a, b);
    else
      calc_abmix(T, f.z.data(), a, b);
    s[kP] = calc_p(T, v, a, b);
    at_tpv(s, a, b, st);
    return st;
  }
  if (f.ncomp == 1) {
    calc_ab(0, T, a, b);
    s[kP] = calc_p(T, v, a, b);
    double psat = 0, vv = 0, vl = 0;
    calc_psat(0, T, psat, st);
    if (st != 0) return st;
    calc_v(a, b, T, psat, 1, vv, st);
    calc_v(a, b, T, psat, 0, vl, st);
    if (st != 0) return st;
    if (v < vl || v > vv) {
      s[kQ] = v < vl ? 0 : 1;
      at_tpv(s, a, b, st);
      return st;
    }
    // Inside the dome: the lever rule between the saturated states.
    const double q = (v - vl) / (vv - vl);
    double hl, sl, ul, hv, sv, uv;
    calc_hsu(0, T, psat, vl, a, b, hl, sl, ul, st);
    if (st != 0) return st;
    calc_hsu(0, T, psat, vv, a, b, hv, sv, uv, st);
    if (st != 0) return st;
    s[kQ] = q;
    s[kP] = psat;
    s[kH] = (1 - q) * hl + q * hv;
    s[kS] = (1 - q) * sl + q * sv;
    s[kU] = (1 - q) * ul + q * uv;
    s[kCv] = s[kCp] = 0;
    clear_derivatives(s);
    return 28;
  }
  Compositions& c = g.compositions;
  double pb = 0, pd = 0, vb = 0, vd = 0;
  calc_bubblep(T, f.z.data(), c.y.data(), pb, st);
  if (st != 0) return st;
  calc_abmix(T, f.z.data(), a, b);
  calc_v(a, b, T, pb, 0, vb, st);
  if (st != 0) return st;
  if (v <= vb) {
    s[kQ] = 0;
    s[kP] = calc_p(T, v, a, b);
    at_tpv(s, a, b, st);
    return st;
  }
  calc_dewp(T, f.z.data(), c.x.data(), pd, st);
  if (st != 0) return st;
  calc_v(a, b, T, pd, 1, vd, st);
  if (st != 0) return st;
  if (v > vd) {
    s[kQ] = 1;
    calc_abmix(T, f.z.data(), a, b);
    s[kP] = calc_p(T, v, a, b);
    at_tpv(s, a, b, st);
    return st;
  }
  if (v > vmax) return 167;
  if (v == vmax) {
    calc_abmix(T, f.z.data(), a, b);
    s[kP] = f.pminmix;
    at_tpv(s, a, b, st);
    return st;
  }
  DeltaVars& dv = g.deltavars;
  set_level(dv, T, v, kP, kT, kV);
  s[kP] = bracket1(delta, tp, pb, std::max(pd, f.pminmix), 0, st);
  if (!ok(st)) return st;
  // The search can close on a pressure where the flash's volume jumps past v
  // (ethanol/n-heptane at 243.2 K: from the liquid's 0.00114 m3/kg at the bubble
  // point to a split of 81 m3/kg 0.3 Pa below it) and no state has the volume.
  if (!(std::fabs(dv.st[kV] - v) <= 1e-6 * v)) return 108;
  take(s, dv, kAfterT);
  return st;
}

int ts(Sv& s) {
  const Fluid& f = g.fluid;
  start(f);
  const double T = s[kT], sg = s[kS];
  int st = 0;
  checktrange(T, st);
  if (st != 0) return st;
  Sv hi = tp_state(T, f.pmaxmix);
  st = tp(hi);
  if (!ok(st)) return st;
  if (sg < hi[kS]) return 169;
  Sv lo = tp_state(T, f.pminmix);
  st = tp(lo);
  if (!ok(st)) return st;
  if (sg > lo[kS]) return 168;
  DeltaVars& dv = g.deltavars1;
  if (f.ncomp == 1) {
    set_level(dv, T, sg, kV, kT, kS);
    s[kV] = bracket1(delta1, tv, hi[kV], lo[kV], 0, st);
  } else {
    set_level(dv, T, sg, kP, kT, kS);
    s[kP] = bracket1(delta1, tp, f.pminmix, f.pmaxmix, 0, st);
  }
  if (!ok(st)) return st;
  take(s, dv, {kP, kV, kU, kH, kQ, kCv, kCp, kDpdt, kDpdv, kD2pdt2, kD2pdv2, kD2pdvdt, kDcvdt});
  return st;
}

namespace {

// A (v, P) request as its stages pass it on: the caller's state vector with the
// given volume and pressure.
struct VpRequest {
  Sv& s;
  const Fluid& f;
  double v, P;
};

// The ends of the temperature search along the isochore v, and how they were found.
struct IsochoreEnds {
  double first = 0, second = 0;
  bool below_pmax_isobar = false;  // first lies 1 mK below the isochore's crossing of pmaxmix
  bool vapour_side = false;        // searching between the dew point and tmaxmix
};

// The answer of a stage that ends the request; empty where the request goes on.
using Answer = std::optional<int>;

// The state of a range end given back within rounding is the answer.
int end_state(VpRequest& r, const Sv& e, int status) {
  r.s = e;
  r.s[kV] = r.v;
  return status;
}

// v against the volumes of the isobar at tmaxmix (171 above) and tminmix (170 below).
Answer isobar_range(VpRequest& r) {
  Sv top = tp_state(r.f.tmaxmix, r.P);
  int st = tp(top);
  if (!ok(st)) return st;
  if (at_range_end(r.v, top[kV])) return end_state(r, top, st);
  if (r.v > top[kV]) return 171;
  Sv bottom = tp_state(r.f.tminmix, r.P);
  st = tp(bottom);
  if (!ok(st)) return st;
  if (at_range_end(r.v, bottom[kV])) return end_state(r, bottom, st);
  if (r.v < bottom[kV]) return 170;
  return std::nullopt;
}

// The isobar P itself searched with (T, P) between t_first and t_second for the volume v.
int along_isobar_search(VpRequest& r, double t_first, double t_second, int& st) {
  set_level(g.deltavars1, r.P, r.v, kT, kP, kV);
  r.s[kT] = bracket1(delta1, tp, t_first, t_second, 0, st);
  return st;
}

// Above pcr, a search that met a mixture's band below tcr without a bubble point
// (no state of (T, P) there at any pressure; methanol/water's liquid at 508 K and
// 160 bar): the isobar P itself is scanned with (T, P) for a change of sign of
// the volume between temperatures with a state.
int scan_isobar(VpRequest& r, int failed) {
  DeltaVars& dv = g.deltavars1;
  set_level(dv, r.P, r.v, kT, kP, kV);
  int st2 = failed;
  r.s[kT] = bracket1_scan_single(delta1, tp, r.f.tmaxmix, r.f.tminmix, 24, st2);
  if (!ok(st2)) return failed;
  take(r.s, dv, kAfterT);
  return st2;
}

// No bubble point at P: above a mixture's own critical pressure, which may lie
// well below the pseudo-critical pcr (methanol/water: a liquid at 508 K and 143
// bar was refused). (T, P) places every state of the isobar itself: the search
// runs with it from the dew point (or tcr) down to tminmix, as the isobaric
// solvers' does; where it meets temperatures without a state (the band below tcr
// without a bubble point) the isobar is scanned for a change of sign between
// states it has.
int without_bubble_point(VpRequest& r, const Sv& dew, int dew_st, int failed) {
  DeltaVars& dv = g.deltavars1;
  const double t_hi = ok(dew_st) ? dew[kT] : r.f.tcr;
  int st = 0;
  along_isobar_search(r, t_hi, r.f.tminmix, st);
  if (!ok(st) && st != 107) {
    st = failed;
    r.s[kT] = bracket1_scan_single(delta1, tp, t_hi, r.f.tminmix, 24, st);
  }
  if (!ok(st)) return failed;
  take(r.s, dv, kAfterT);
  return st;
}

// Between the bubble and the dew point: a pure fluid by the lever rule, a
// mixture by a search of the vapour fraction along the isobar.
int inside_dome(VpRequest& r, const Sv& bub, const Sv& dew) {
  Sv& s = r.s;
  if (r.f.ncomp == 1) {
    const double q = (r.v - bub[kV]) / (dew[kV] - bub[kV]);
    s[kQ] = q;
    s[kT] = bub[kT];
    for (int k : {kU, kH, kS}) s[k] = (1 - q) * bub[k] + q * dew[k];
    s[kCv] = s[kCp] = 0;
    clear_derivatives(s);  // a two-phase state has no single-phase derivatives
    return 28;
  }
  DeltaVars& dv = g.deltavars1;
  int st = 0;
  set_level(dv, r.P, r.v, kQ, kP, kV);
  s[kQ] = bracket1(delta1, pvfrac, 1, 0, 0, st);
  if (!ok(st)) return st;
  take(s, dv, {kT, kU, kH, kS, kCv, kCp, kDpdt, kDpdv, kD2pdt2, kD2pdv2, kD2pdvdt, kDcvdt});
  return st;
}

// Below pcr: the saturation points of the isobar place the state. A vapour is
// searched along the isochore (ends into `e`); a compressed liquid along the
// isobar below the bubble point; a state between them inside the dome.
Answer ends_below_pcr(VpRequest& r, IsochoreEnds& e) {
  const Fluid& f = r.f;
  Sv dew{};
  dew[kP] = r.P;
  dew[kQ] = 1;
  // A failed dew evaluation leaves no dew volume to compare with: only a
  // state at or above the critical temperature (vapour to (T, P)) and a
  // compressed liquid, which the bubble point alone bounds, can be answered.
  const int dew_st = pvfrac(dew);
  Sv crit = tp_state(f.tcr, r.P);
  if (!ok(dew_st) && ok(tp(crit)) && r.v >= crit[kV]) {
    e.first = f.tmaxmix;
    e.second = f.tcr;
    return std::nullopt;
  }
  if (ok(dew_st) && r.v > dew[kV]) {
    e.first = f.tmaxmix;
    e.second = dew[kT];
    e.vapour_side = true;
    return std::nullopt;
  }
  Sv bub{};
  bub[kP] = r.P;
  bub[kQ] = 0;
  int st = pvfrac(bub);
  if (!ok(st)) return without_bubble_point(r, dew, dew_st, st);
  if (r.v < bub[kV]) {  // compressed liquid
    along_isobar_search(r, bub[kT], f.tminmix, st);
    if (!ok(st)) return st;
    take(r.s, g.deltavars1, kAfterT);
    return st;
  }
  if (!ok(dew_st)) return dew_st;
  return inside_dome(r, bub, dew);
}

// At or above pcr: the isochore's search runs from tmaxmix (or its crossing of
// pmaxmix) down to tcr (a gas-like volume), tminmix (a liquid denser than the one
// at (tminmix, pcr)) or its crossing of pcr.
Answer ends_above_pcr(VpRequest& r, IsochoreEnds& e) {
  const Fluid& f = r.f;
  DeltaVars& dv = g.deltavars1;
  int st = 0;
  Sv m = tp_state(f.tmaxmix, f.pmaxmix);
  tp(m);
  auto fail = [&r](int status) { return status != 107 ? scan_isobar(r, status) : status; };
  if (m[kV] <= r.v) {
    e.first = f.tmaxmix;
  } else {
    set_level(dv, f.pmaxmix, r.v, kT, kP, kV);
    e.first = bracket1(delta1, tp, f.tmaxmix, f.tminmix, 0, st) - 0.001;
    if (!ok(st)) return fail(st);
    e.below_pmax_isobar = true;
  }
  Sv cold = tp_state(f.tminmix, f.pcr);
  if (r.v > f.vcr) {
    e.second = f.tcr;
  } else if (ok(tp(cold)) && r.v < cold[kV]) {
    // A liquid denser than the one at (tminmix, pcr) meets pcr only below tminmix:
    // tminmix, where its pressure lies between pcr and P, is then the lower end.
    e.second = f.tminmix;
  } else {
    set_level(dv, f.pcr, r.v, kT, kP, kV);
    e.second = bracket1(delta1, tp, f.tcr, f.tminmix, 0, st);
    if (!ok(st)) return fail(st);
  }
  return std::nullopt;
}

// The temperature search along the isochore between the ends found, with the
// fallbacks for the states its bracket leaves out.
int along_isochore(VpRequest& r, const IsochoreEnds& e) {
  const Fluid& f = r.f;
  Sv& s = r.s;
  DeltaVars& dv = g.deltavars1;
  int st = 0;
  set_level(dv, r.v, r.P, kT, kV, kP);
  s[kT] = bracket1(delta1, tv, e.first, e.second, 0, st);
  if (st == 107 && e.below_pmax_isobar) {
    // P lies above P(first, v): within the last millikelvin below the
    // crossing of pmaxmix (about a kilopascal on a liquid isochore), which the
    // isochore's bracket leaves out. The isobar P holds that state: its volume
    // at tmaxmix is at least vM > v and at first below v.
    along_isobar_search(r, f.tmaxmix, e.first, st);
  }
  if (!ok(st) && e.vapour_side) {
    // Between a mixture's own critical temperature and the pseudo-critical
    // tcr a temperature may have no bubble point, and a search from the dew
    // point that meets one fails; a state at or above tcr, vapour to (T, P),
    // lies between tcr and tmaxmix alone.
    Sv crit = tp_state(f.tcr, r.P);
    if (ok(tp(crit)) && r.v >= crit[kV]) {
      set_level(dv, r.v, r.P, kT, kV, kP);
      s[kT] = bracket1(delta1, tv, f.tmaxmix, f.tcr, 0, st);
    }
  }
  if (!ok(st) && st != 107 && r.P >= f.pcr) return scan_isobar(r, st);
  if (!ok(st)) return st;
  take(s, dv, kAfterT);
  return st;
}

}  // namespace

int vp(Sv& s) {
  const Fluid& f = g.fluid;
  start(f);
  VpRequest r{s, f, s[kV], s[kP]};
  int st = 0;
  checkprange(r.P, st);
  if (st != 0) return st;
  if (Answer a = isobar_range(r)) return *a;
  IsochoreEnds e;
  if (Answer a = r.P < f.pcr ? ends_below_pcr(r, e) : ends_above_pcr(r, e)) return *a;
  return along_isochore(r, e);
}

}  // namespace freecubix
