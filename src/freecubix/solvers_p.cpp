// The isobaric state solvers (P, u), (P, h) and (P, s): one algorithm for a
// caloric property w in state slot `slot`.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "freecubix/freecubix.hpp"

namespace freecubix {

namespace {

bool ok(int st) { return st == 0 || st == 28; }

constexpr double kFractionTol = 2e-15;  // absolute, of a vapour-fraction search

int isobaric(Sv& s, int slot, int below, int above) {
  const Fluid& f = g.fluid;
  std::copy(f.z.begin(), f.z.begin() + f.ncomp, g.compositions.x.begin());
  std::copy(f.z.begin(), f.z.begin() + f.ncomp, g.compositions.y.begin());
  const double P = s[kP], w = s[slot];
  DeltaVars& dv = g.deltavars1;
  dv.fixed = P;
  dv.target = w;
  dv.ifixed = kP;
  dv.itarget = slot;
  int st = 0;
  checkprange(P, st);
  if (st != 0) return st;
  Sv lo{}, hi{};
  // The state of an end itself (given back within rounding) is the answer.
  auto end_state = [&s, slot, w](const Sv& e, int status) {
    g.isobaric_value = e[slot];
    s = e;
    s[slot] = w;
    return status;
  };
  lo[kT] = f.tminmix;
  lo[kP] = P;
  st = tp(lo);
  if (!ok(st)) return st;
  if (at_range_end(w, lo[slot])) return end_state(lo, st);
  if (w < lo[slot]) return below;
  hi[kT] = f.tmaxmix;
  hi[kP] = P;
  st = tp(hi);
  if (!ok(st)) return st;
  if (at_range_end(w, hi[slot])) return end_state(hi, st);
  if (w > hi[slot]) return above;
  Solver inner = tp;
  double fraction_tol = 0;
  double first = f.tmaxmix, second = f.tminmix;
  bool vapour_side = false;  // searching between the dew point and tmaxmix
  dv.isearch = kT;
  if (P < f.pcr) {
    Sv dew{};
    dew[kP] = P;
    dew[kQ] = 1;
    // A dew point that cannot be found still leaves the states that need
    // none: those at or above the critical temperature, which (T, P) takes as
    // vapour, and a compressed liquid, which the bubble point alone bounds.
    // Any other state ends with the dew point's status.
    const int dew_st = pvfrac(dew);
    const bool dew_own_start = !g.dewt_start_from_caller;
    const Vec xd = g.compositions.x;
    bool above_tcr = false;
    if (!ok(dew_st)) {
      Sv crit{};
      crit[kT] = f.tcr;
      crit[kP] = P;
      above_tcr = ok(tp(crit)) && w >= crit[slot];
    }
    if (above_tcr) {
      first = f.tcr;
      second = f.tmaxmix;
    } else if (ok(dew_st) && std::fabs(w - dew[slot]) < 1e-8) {
      const double keep = s[slot];
      g.isobaric_value = dew[slot];
      s = dew;
      s[slot] = keep;
      return dew_st;
    } else if (ok(dew_st) && w > dew[slot]) {
      first = dew[kT];
      second = f.tmaxmix;
      vapour_side = true;
    } else {
      Sv bub{};
      bub[kP] = P;
      bub[kQ] = 0;
      st = pvfrac(bub);
      if (!ok(st)) {
        // No bubble point at P: above a mixture's own critical pressure, which may
        // lie well below the pseudo-critical pcr (methanol/water: a liquid at 350 K
        // between about 130 and 151 bar was refused). The state lies below the dew
        // point (or anywhere, without one), and (T, P) places every state of the
        // isobar itself: the search runs with it from there down to tminmix.
        first = ok(dew_st) ? dew[kT] : f.tmaxmix;
        second = f.tminmix;
        st = 0;
      } else if (std::fabs(w - bub[slot]) < 1e-8) {
        const double keep = s[slot];
        g.isobaric_value = bub[slot];
        s = bub;
        s[slot] = keep;
        return st;
      } else if (!ok(dew_st) && !(bub[slot] > w)) {
        return dew_st;
      } else if (bub[slot] > w) {
        first = bub[kT];
        second = f.tminmix;
      } else {
        inner = pvfrac;
        dv.isearch = kQ;
        // A fraction within 1e-6 of 0 (a saturated liquid given by the values of
        // its own bubble point at T, which the bubble point at P matches to about
        // 1e-8 K: a fraction of 1e-11 to 1e-9) never meets a tolerance relative to
        // itself: the search ends at an absolute width instead.
        if (ok(dew_st) && std::fabs(w - bub[slot]) <= 1e-6 * std::fabs(dew[slot] - bub[slot]))
          fraction_tol = kFractionTol;
        first = 0;
        second = 1;
        if (f.ncomp > 1 && dew_own_start) {
          IsobarEnds& e = g.isobar;
          e = IsobarEnds{};
          e.P = P;
          e.td = dew[kT];
          e.tb = bub[kT];
          e.xd = xd;
          e.yb = g.compositions.y;
          e.active = true;
        }
      }
    }
  }
  s[dv.isearch] = bracket1(delta1, inner, first, second, fraction_tol, st);
  g.isobar.active = false;
  if (!ok(st) && st != 107 && inner == tp && !vapour_side) {
    // The isobar crosses a mixture's band below tcr without a bubble point, where
    // (T, P) has no state (methanol/water's liquid at 508 K and 143 to 500 bar by
    // (P, s)): scanned for a change of sign between temperatures with a state.
    const int failed = st;
    s[kT] = bracket1_scan_single(delta1, tp, first, second, 24, st);
    if (!ok(st)) st = failed;
  }
  if (!ok(st) && vapour_side) {
    // Between a mixture's own critical temperature and the pseudo-critical
    // tcr a temperature may have no bubble point, and a search from the dew
    // point that meets one fails; a state at or above tcr, vapour to (T, P),
    // lies between tcr and tmaxmix alone.
    Sv crit{};
    crit[kT] = f.tcr;
    crit[kP] = P;
    if (ok(tp(crit)) && w >= crit[slot]) s[kT] = bracket1(delta1, tp, f.tcr, f.tmaxmix, 0, st);
  }
  if (!ok(st)) return st;
  g.isobaric_value = dv.st[slot];
  for (int k : {kT, kV, kU, kH, kS, kQ, kCv, kCp, kDpdt, kDpdv, kD2pdt2, kD2pdv2, kD2pdvdt, kDcvdt})
    if (k != slot) s[k] = dv.st[k];
  return st;
}

}  // namespace

int pu(Sv& s) { return isobaric(s, kU, 181, 182); }
int ph(Sv& s) { return isobaric(s, kH, 179, 180); }
int ps(Sv& s) { return isobaric(s, kS, 198, 199); }

}  // namespace freecubix
