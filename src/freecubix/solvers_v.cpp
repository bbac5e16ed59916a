// The isochoric state solvers (v, u), (v, h), (v, s): one algorithm for a
// caloric property w in state slot `slot`, searching T along the isochore.
#include <algorithm>
#include <cmath>
#include <functional>

#include "freecubix/freecubix.hpp"

namespace freecubix {

namespace {

bool ok(int st) { return st == 0 || st == 28; }

constexpr int kIsochoreScan = 24;  // intervals of the scan after a failed search

// An answer of the scans for changes of sign stands only where the (T, P) flash
// at its temperature and pressure gives its volume back: near the lowest
// temperature the flash of a strongly non-ideal mixture also converges on states
// of no phase split the model has (a liquid's volume with q = 0.82 and a vapour's
// enthalpy).
bool confirmed_by_tp(double v) {
  const Sv& at = g.deltavars1.st;
  Sv c{};
  c[kT] = at[kT];
  c[kP] = at[kP];
  return ok(tp(c)) && std::fabs(c[kV] - v) <= 1e-6 * v;
}

// A one-phase state with cv <= 0. A state evaluated as two phases has cv exactly 0
// by convention also where its vapour fraction rounds to 0 or 1 (a dew point of
// an isochore): it is no unstable state, and a search ending there has its answer.
bool unstable(const Sv& x) { return (x[kQ] <= 0 || x[kQ] >= 1) && !(x[kCv] > 0) && x[kCv] != 0; }

// The highest temperature of the isochore v between t_lo and t_bad (a state with
// cv <= 0) below which no state scanned is unstable: the scan up from t_lo to the
// first unstable state, then the gap to it halved. Temperatures without a state
// (a mixture's band without a bubble point) count as stable here; the search
// below steps around them.
bool last_stable_below(double v, double t_lo, double t_bad, double& t_top) {
  auto unstable_at = [v](double T) {
    Sv c{};
    c[kT] = T;
    c[kV] = v;
    return ok(tv(c)) && unstable(c);
  };
  if (unstable_at(t_lo)) return false;
  double good = t_lo, bad = t_bad;
  for (int k = 1; k < kIsochoreScan; ++k) {
    const double T = t_lo + (t_bad - t_lo) * k / kIsochoreScan;
    if (unstable_at(T)) {
      bad = T;
      break;
    }
    good = T;
  }
  for (int i = 0; i < 30; ++i) {
    const double m = 0.5 * (good + bad);
    (unstable_at(m) ? bad : good) = m;
  }
  t_top = good;
  return true;
}

int isochoric(Sv& s, int slot, const int (&codes)[5], double p1, double p2) {
  const Fluid& f = g.fluid;
  std::copy(f.z.begin(), f.z.begin() + f.ncomp, g.compositions.x.begin());
  std::copy(f.z.begin(), f.z.begin() + f.ncomp, g.compositions.y.begin());
  const double v = s[kV], w = s[slot];
  auto at_tp = [](double T, double P, Sv& out) {
    out = Sv{};
    out[kT] = T;
    out[kP] = P;
    return tp(out);
  };
  Sv e{};
  int st = at_tp(f.tmaxmix, f.pminmix, e);
  if (!ok(st)) return st;
  if (v > e[kV]) return codes[0];
  st = at_tp(f.tminmix, f.pmaxmix, e);
  if (!ok(st)) return st;
  if (v < e[kV]) return codes[1];
  Sv lo{};
  lo[kV] = v;
  lo[kP] = p1;
  st = vp(lo);
  if (st == 170) {
    // A liquid's isochore near tminmix leaves the range at tminmix before its pressure falls
    // to p1 (the volume at (tminmix, p1) is larger than v): the lower end is then the state
    // at (tminmix, v), whose pressure lies above p1.
    lo = Sv{};
    lo[kT] = f.tminmix;
    lo[kV] = v;
    st = tv(lo);
  }
  // Where the flash finds no state at the low end (a strongly non-ideal mixture
  // below the temperatures its vapour-liquid flash converges at, such as a
  // liquid's isochore of ethanol/n-heptane at 243-265 K), the isochore is scanned
  // from its upper end instead for changes of sign, each searched until one gives
  // a stable state the (T, P) flash confirms (ethanol/n-heptane's caloric
  // properties meet the given value again near 840 K on gas isochores, where
  // cv < 0); the low end's status stands when the scan finds none.
  const int lo_status = st;
  const bool scan_down = !ok(st) && st != 170 && st != 171 && st != 165 && st != 166;
  if (!ok(st) && !scan_down) return st;
  // A state of the isochore's ends (the lowest or highest temperature, the
  // highest pressure) given back within rounding is the answer.
  auto end_state = [&s, slot, w](const Sv& e, int status) {
    s = e;
    s[slot] = w;
    return status;
  };
  if (!scan_down && at_range_end(w, lo[slot])) return end_state(lo, st);
  if (!scan_down && w < lo[slot]) return codes[2];
  const double t_lo = scan_down ? f.tminmix : lo[kT];
  double t_hi;
  bool scan_up = false;  // the upper end has no state: the isochore is scanned instead
  int hi_status = 0;
  st = at_tp(f.tmaxmix, f.pmaxmix, e);
  if (!ok(st)) return st;
  if (v > e[kV]) {
    Sv hi{};
    hi[kT] = f.tmaxmix;
    hi[kV] = v;
    st = tv(hi);
    if (!ok(st)) return st;
    if (at_range_end(w, hi[slot])) return end_state(hi, st);
    if (w > hi[slot]) return codes[3];
    t_hi = f.tmaxmix;
  } else {
    Sv hi{};
    hi[kV] = v;
    hi[kP] = p2;
    st = vp(hi);
    if (!ok(st) && st != 170 && st != 171 && st != 165 && st != 166) {
      // A liquid's isochore can meet the highest pressure inside a mixture's band
      // below tcr without a bubble point, where (T, P) has no state (methanol/water's
      // liquid at 508 K and 143 bar): the isochore is scanned from tmaxmix down for
      // changes of sign, as where the lower end has none.
      scan_up = true;
      hi_status = st;
      t_hi = f.tmaxmix;
    } else {
      if (!ok(st)) return st;
      if (at_range_end(w, hi[slot])) return end_state(hi, st);
      if (w > hi[slot]) return codes[4];
      t_hi = hi[kT];
    }
  }
  DeltaVars& dv = g.deltavars1;
  dv.fixed = v;
  dv.target = w;
  dv.isearch = kT;
  dv.ifixed = kV;
  dv.itarget = slot;
  // An answer of the scans for a change of sign: a stable state the (T, P) flash
  // gives back.
  const std::function<bool()> accept = [v] { return confirmed_by_tp(v) && !unstable(g.deltavars1.st); };
  if (scan_down || scan_up) {
    st = scan_down ? lo_status : hi_status;
    s[kT] = bracket1_scan_single(delta1, tv, t_hi, t_lo, kIsochoreScan, st, 2, &accept);
    if (!ok(st)) return st;
  } else {
    s[kT] = bracket1(delta1, tv, t_hi, t_lo, 0, st);
  }
  if (!ok(st) && st != 107) {
    // Between a mixture's own critical temperature and the pseudo-critical
    // tcr a temperature may have no bubble point, and a search that meets one
    // fails although its state lies outside that band: the isochore is scanned
    // for evaluable ends around the state; then, where that finds none, for
    // changes of sign between temperatures with a state, as above.
    const int failed = st;
    s[kT] = bracket1_scan(delta1, tv, t_hi, t_lo, kIsochoreScan, st);
    if (!ok(st)) {
      st = failed;
      s[kT] = bracket1_scan_single(delta1, tv, t_hi, t_lo, kIsochoreScan, st, 2, &accept);
    }
  }
  if (!ok(st)) return st;
  if (unstable(dv.st)) {
    // The search ended where cv <= 0: no stable state (the mixing rule's
    // temperature dependence makes the caloric properties of some records fall
    // again along a gas isochore, methanol/benzene above about 845 K). It is
    // repeated below the lowest such temperature; where that finds nothing the
    // first answer stands.
    const Sv first = dv.st;
    const double t_first = s[kT];
    double t_top = 0;
    if (last_stable_below(v, t_lo, t_first, t_top)) {
      int st2 = 0;
      double t2 = bracket1(delta1, tv, t_top, t_lo, 0, st2);
      if (!ok(st2) && st2 != 107) {
        const int failed = st2;
        t2 = bracket1_scan(delta1, tv, t_top, t_lo, kIsochoreScan, st2);
        if (!ok(st2)) {
          st2 = failed;
          t2 = bracket1_scan_single(delta1, tv, t_top, t_lo, kIsochoreScan, st2);
        }
      }
      if (ok(st2) && !unstable(dv.st)) {
        s[kT] = t2;
        st = st2;
      } else {
        dv.st = first;
      }
    }
  }
  for (int k : {kP, kU, kH, kS, kQ, kCv, kCp, kDpdt, kDpdv, kD2pdt2, kD2pdv2, kD2pdvdt, kDcvdt})
    if (k != slot) s[k] = dv.st[k];
  return st;
}

}  // namespace

int vu(Sv& s) {
  const Fluid& f = g.fluid;
  return isochoric(s, kU, {183, 184, 185, 186, 187}, f.pminmix + f.pminmix * 1e-5, f.pmaxmix - f.pmaxmix * 1e-5);
}
int vh(Sv& s) {
  const Fluid& f = g.fluid;
  return isochoric(s, kH, {188, 189, 190, 191, 192}, f.pminmix + f.pminmix / 1000, f.pmaxmix - 100);
}
int vs(Sv& s) {
  const Fluid& f = g.fluid;
  return isochoric(s, kS, {193, 194, 195, 196, 197}, f.pminmix + f.pminmix / 1000, f.pmaxmix - 100);
}

}  // namespace freecubix
