// The isobaric state solvers (P, u), (P, h) and (P, s): one algorithm for a
// caloric property w in state slot `slot`.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "freecubix/freecubix.hpp"

namespace freecubix {

namespace {

bool ok(int st) { return st == 0 || st == 28; }

constexpr double kFractionTol = 2e-15;  // absolute, of a vapour-fraction search

// A request of an isobaric solver as its stages pass it on: the caller's state
// vector and the slot of the given property w.
struct IsobarRequest {
  Sv& s;
  const Fluid& f;
  int slot;
  double P, w;
};

// The search that places the state: the inner solver, its ends and tolerance.
struct IsobarSearch {
  Solver inner = tp;
  double tol = 0;
  double first = 0, second = 0;
  bool vapour_side = false;  // searching between the dew point and tmaxmix
};

// The answer of a stage that ends the request; empty where the request goes on.
using Answer = std::optional<int>;

// The state of an end itself (given back within rounding) is the answer.
int end_state(IsobarRequest& r, const Sv& e, int status) {
  g.isobaric_value = e[r.slot];
  r.s = e;
  r.s[r.slot] = r.w;
  return status;
}

Sv at_p(double P, int slot, double value) {
  Sv e{};
  e[kP] = P;
  e[slot] = value;
  return e;
}

// w against its values at tminmix (`below`) and tmaxmix (`above`) on the isobar.
Answer isobar_range(IsobarRequest& r, int below, int above) {
  Sv lo = at_p(r.P, kT, r.f.tminmix);
  int st = tp(lo);
  if (!ok(st)) return st;
  if (at_range_end(r.w, lo[r.slot])) return end_state(r, lo, st);
  if (r.w < lo[r.slot]) return below;
  Sv hi = at_p(r.P, kT, r.f.tmaxmix);
  st = tp(hi);
  if (!ok(st)) return st;
  if (at_range_end(r.w, hi[r.slot])) return end_state(r, hi, st);
  if (r.w > hi[r.slot]) return above;
  return std::nullopt;
}

// Between the bubble and the dew point of a mixture's isobar: the vapour fraction
// is searched with the (P, q) solver, the isobar's saturation ends held meanwhile.
void fraction_search(IsobarRequest& r, const Sv& bub, const Sv& dew, int dew_st, bool dew_own_start,
                     const Vec& xd, IsobarSearch& k) {
  k.inner = pvfrac;
  g.deltavars1.isearch = kQ;
  // A fraction within 1e-6 of 0 (a saturated liquid given by the values of
  // its own bubble point at T, which the bubble point at P matches to about
  // 1e-8 K: a fraction of 1e-11 to 1e-9) never meets a tolerance relative to
  // itself: the search ends at an absolute width instead.
  if (ok(dew_st) && std::fabs(r.w - bub[r.slot]) <= 1e-6 * std::fabs(dew[r.slot] - bub[r.slot]))
    k.tol = kFractionTol;
  k.first = 0;
  k.second = 1;
  if (r.f.ncomp > 1 && dew_own_start) {
    IsobarEnds& e = g.isobar;
    e = IsobarEnds{};
    e.P = r.P;
    e.td = dew[kT];
    e.tb = bub[kT];
    e.xd = xd;
    e.yb = g.compositions.y;
    e.active = true;
  }
}

// States at or below the dew point: the bubble point places a compressed liquid
// (search of T below it) or a state between the two (search of the vapour
// fraction); without a bubble point at P (above a mixture's own critical
// pressure, which may lie well below the pseudo-critical pcr: methanol/water's
// liquid at 350 K between about 130 and 151 bar was refused) the state lies below
// the dew point (or anywhere, without one), and (T, P) places every state of the
// isobar itself: the search runs with it from there down to tminmix.
Answer below_dew_point(IsobarRequest& r, const Sv& dew, int dew_st, bool dew_own_start, const Vec& xd,
                       IsobarSearch& k) {
  Sv b = at_p(r.P, kQ, 0);
  const int st = pvfrac(b);
  if (!ok(st)) {
    k.first = ok(dew_st) ? dew[kT] : r.f.tmaxmix;
    k.second = r.f.tminmix;
    return std::nullopt;
  }
  if (std::fabs(r.w - b[r.slot]) < 1e-8) return end_state(r, b, st);
  if (!ok(dew_st) && !(b[r.slot] > r.w)) return dew_st;
  if (b[r.slot] > r.w) {
    k.first = b[kT];
    k.second = r.f.tminmix;
    return std::nullopt;
  }
  fraction_search(r, b, dew, dew_st, dew_own_start, xd, k);
  return std::nullopt;
}

// Below pcr the saturation points of the isobar place the state. A dew point
// that cannot be found still leaves the states that need none: those at or above
// the critical temperature, which (T, P) takes as vapour, and a compressed liquid,
// which the bubble point alone bounds. Any other state ends with the dew point's
// status.
Answer saturation_ends(IsobarRequest& r, IsobarSearch& k) {
  Sv dew = at_p(r.P, kQ, 1);
  const int dew_st = pvfrac(dew);
  const bool dew_own_start = !g.dewt_start_from_caller;
  const Vec xd = g.compositions.x;
  bool above_tcr = false;
  if (!ok(dew_st)) {
    Sv crit = at_p(r.P, kT, r.f.tcr);
    above_tcr = ok(tp(crit)) && r.w >= crit[r.slot];
  }
  if (above_tcr) {
    k.first = r.f.tcr;
    k.second = r.f.tmaxmix;
    return std::nullopt;
  }
  if (ok(dew_st) && std::fabs(r.w - dew[r.slot]) < 1e-8) return end_state(r, dew, dew_st);
  if (ok(dew_st) && r.w > dew[r.slot]) {
    k.first = dew[kT];
    k.second = r.f.tmaxmix;
    k.vapour_side = true;
    return std::nullopt;
  }
  return below_dew_point(r, dew, dew_st, dew_own_start, xd, k);
}

// The search, with the fallbacks for the isobars that cross a band without states.
int isobar_search(IsobarRequest& r, const IsobarSearch& k) {
  DeltaVars& dv = g.deltavars1;
  Sv& s = r.s;
  int st = 0;
  s[dv.isearch] = bracket1(delta1, k.inner, k.first, k.second, k.tol, st);
  g.isobar.active = false;
  if (!ok(st) && st != 107 && k.inner == tp && !k.vapour_side) {
    // The isobar crosses a mixture's band below tcr without a bubble point, where
    // (T, P) has no state (methanol/water's liquid at 508 K and 143 to 500 bar by
    // (P, s)): scanned for a change of sign between temperatures with a state.
    const int failed = st;
    s[kT] = bracket1_scan_single(delta1, tp, k.first, k.second, 24, st);
    if (!ok(st)) st = failed;
  }
  if (!ok(st) && k.vapour_side) {
    // Between a mixture's own critical temperature and the pseudo-critical
    // tcr a temperature may have no bubble point, and a search from the dew
    // point that meets one fails; a state at or above tcr, vapour to (T, P),
    // lies between tcr and tmaxmix alone.
    Sv crit = at_p(r.P, kT, r.f.tcr);
    if (ok(tp(crit)) && r.w >= crit[r.slot]) s[kT] = bracket1(delta1, tp, r.f.tcr, r.f.tmaxmix, 0, st);
  }
  return st;
}

int isobaric(Sv& s, int slot, int below, int above) {
  const Fluid& f = g.fluid;
  std::copy(f.z.begin(), f.z.begin() + f.ncomp, g.compositions.x.begin());
  std::copy(f.z.begin(), f.z.begin() + f.ncomp, g.compositions.y.begin());
  IsobarRequest r{s, f, slot, s[kP], s[slot]};
  DeltaVars& dv = g.deltavars1;
  dv.fixed = r.P;
  dv.target = r.w;
  dv.ifixed = kP;
  dv.itarget = slot;
  int st = 0;
  checkprange(r.P, st);
  if (st != 0) return st;
  if (Answer a = isobar_range(r, below, above)) return *a;
  IsobarSearch k;
  k.first = f.tmaxmix;
  k.second = f.tminmix;
  dv.isearch = kT;
  if (r.P < f.pcr)
    if (Answer a = saturation_ends(r, k)) return *a;
  if (!ok(st = isobar_search(r, k))) return st;
  g.isobaric_value = dv.st[slot];
  for (int k2 : {kT, kV, kU, kH, kS, kQ, kCv, kCp, kDpdt, kDpdv, kD2pdt2, kD2pdv2, kD2pdvdt, kDcvdt})
    if (k2 != slot) s[k2] = dv.st[k2];
  return st;
}

}  // namespace

int pu(Sv& s) { return isobaric(s, kU, 181, 182); }
int ph(Sv& s) { return isobaric(s, kH, 179, 180); }
int ps(Sv& s) { return isobaric(s, kS, 198, 199); }

}  // namespace freecubix
