// The isochoric state solvers (v, u), (v, h), (v, s): one algorithm for a
// caloric property w in state slot `slot`, searching T along the isochore.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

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

// A request of an isochoric solver as its stages pass it on: the caller's state
// vector, the slot of the given property w and the solver's five range codes.
struct IsochoreRequest {
  Sv& s;
  const Fluid& f;
  int slot;
  const int (&codes)[5];
  double v, w;
};

// The ends of the temperature search along the isochore, and whether an end has
// no state, so that the isochore is scanned for changes of sign instead.
struct SearchEnds {
  double t_lo = 0, t_hi = 0;
  bool scan_down = false;  // the lower end has no state
  bool scan_up = false;    // the upper end has no state
  int lo_status = 0, hi_status = 0;
};

// The answer of a stage that ends the request; empty where the request goes on.
using Answer = std::optional<int>;

bool range_code(int st) { return st == 170 || st == 171 || st == 165 || st == 166; }

int tp_at(double T, double P, Sv& out) {
  out = Sv{};
  out[kT] = T;
  out[kP] = P;
  return tp(out);
}

// A state of the isochore's ends (the lowest or highest temperature, the highest
// pressure) given back within rounding is the answer.
int end_state(IsochoreRequest& r, const Sv& e, int status) {
  r.s = e;
  r.s[r.slot] = r.w;
  return status;
}

// v against the largest volume, at (tmaxmix, pminmix), and the smallest, at (tminmix, pmaxmix).
Answer volume_range(IsochoreRequest& r) {
  Sv e{};
  int st = tp_at(r.f.tmaxmix, r.f.pminmix, e);
  if (!ok(st)) return st;
  if (r.v > e[kV]) return r.codes[0];
  st = tp_at(r.f.tminmix, r.f.pmaxmix, e);
  if (!ok(st)) return st;
  if (r.v < e[kV]) return r.codes[1];
  return std::nullopt;
}

// The low end: the state (v, p1), and w against it.
Answer lower_end(IsochoreRequest& r, double p1, SearchEnds& e) {
  Sv lo{};
  lo[kV] = r.v;
  lo[kP] = p1;
  int st = vp(lo);
  if (st == 170) {
    // A liquid's isochore near tminmix leaves the range at tminmix before its pressure falls
    // to p1 (the volume at (tminmix, p1) is larger than v): the lower end is then the state
    // at (tminmix, v), whose pressure lies above p1.
    lo = Sv{};
    lo[kT] = r.f.tminmix;
    lo[kV] = r.v;
    st = tv(lo);
  }
  // Where the flash finds no state at the low end (a strongly non-ideal mixture
  // below the temperatures its vapour-liquid flash converges at, such as a
  // liquid's isochore of ethanol/n-heptane at 243-265 K), the isochore is scanned
  // from its upper end instead for changes of sign, each searched until one gives
  // a stable state the (T, P) flash confirms (ethanol/n-heptane's caloric
  // properties meet the given value again near 840 K on gas isochores, where
  // cv < 0); the low end's status stands when the scan finds none.
  e.lo_status = st;
  e.scan_down = !ok(st) && !range_code(st);
  if (!ok(st) && !e.scan_down) return st;
  if (!e.scan_down && at_range_end(r.w, lo[r.slot])) return end_state(r, lo, st);
  if (!e.scan_down && r.w < lo[r.slot]) return r.codes[2];
  e.t_lo = e.scan_down ? r.f.tminmix : lo[kT];
  return std::nullopt;
}

// The high end: the isochore leaves the range at tmaxmix (w against w(tmaxmix,
// v)) or at pmaxmix (w against its value at (v, p2)).
Answer upper_end(IsochoreRequest& r, double p2, SearchEnds& e) {
  Sv m{};
  int st = tp_at(r.f.tmaxmix, r.f.pmaxmix, m);
  if (!ok(st)) return st;
  Sv hi{};
  hi[kV] = r.v;
  if (r.v > m[kV]) {
    hi[kT] = r.f.tmaxmix;
    st = tv(hi);
    if (!ok(st)) return st;
    if (at_range_end(r.w, hi[r.slot])) return end_state(r, hi, st);
    if (r.w > hi[r.slot]) return r.codes[3];
    e.t_hi = r.f.tmaxmix;
    return std::nullopt;
  }
  hi[kP] = p2;
  st = vp(hi);
  if (!ok(st) && !range_code(st)) {
    // A liquid's isochore can meet the highest pressure inside a mixture's band
    // below tcr without a bubble point, where (T, P) has no state (methanol/water's
    // liquid at 508 K and 143 bar): the isochore is scanned from tmaxmix down for
    // changes of sign, as where the lower end has none.
    e.scan_up = true;
    e.hi_status = st;
    e.t_hi = r.f.tmaxmix;
    return std::nullopt;
  }
  if (!ok(st)) return st;
  if (at_range_end(r.w, hi[r.slot])) return end_state(r, hi, st);
  if (r.w > hi[r.slot]) return r.codes[4];
  e.t_hi = hi[kT];
  return std::nullopt;
}

// An answer of the scans for a change of sign: a stable state the (T, P) flash
// gives back.
bool accepted(double v) { return confirmed_by_tp(v) && !unstable(g.deltavars1.st); }

// The search of T between t_hi and t_lo. Between a mixture's own critical
// temperature and the pseudo-critical tcr a temperature may have no bubble point,
// and a search that meets one fails although its state lies outside that band:
// the isochore is then scanned for evaluable ends around the state; then, where
// that finds none, for changes of sign between temperatures with a state.
double search_with_scans(double t_hi, double t_lo, const std::function<bool()>* accept, int& st) {
  double T = bracket1(delta1, tv, t_hi, t_lo, 0, st);
  if (ok(st) || st == 107) return T;
  const int failed = st;
  T = bracket1_scan(delta1, tv, t_hi, t_lo, kIsochoreScan, st);
  if (!ok(st)) {
    st = failed;
    T = bracket1_scan_single(delta1, tv, t_hi, t_lo, kIsochoreScan, st, 2, accept);
  }
  return T;
}

// The search along the isochore; where an end has no state, the scan for changes
// of sign whose answer is accepted.
int isochore_search(IsochoreRequest& r, const SearchEnds& e) {
  DeltaVars& dv = g.deltavars1;
  dv.fixed = r.v;
  dv.target = r.w;
  dv.isearch = kT;
  dv.ifixed = kV;
  dv.itarget = r.slot;
  const double v = r.v;
  const std::function<bool()> accept = [v] { return accepted(v); };
  int st = 0;
  if (e.scan_down || e.scan_up) {
    st = e.scan_down ? e.lo_status : e.hi_status;
    r.s[kT] = bracket1_scan_single(delta1, tv, e.t_hi, e.t_lo, kIsochoreScan, st, 2, &accept);
    return st;
  }
  r.s[kT] = search_with_scans(e.t_hi, e.t_lo, &accept, st);
  return st;
}

// The search ended where cv <= 0: no stable state (the mixing rule's temperature
// dependence makes the caloric properties of some records fall again along a gas
// isochore, methanol/benzene above about 845 K). It is repeated below the lowest
// such temperature; where that finds nothing the first answer stands.
void below_unstable(IsochoreRequest& r, const SearchEnds& e, int& st) {
  DeltaVars& dv = g.deltavars1;
  const Sv first = dv.st;
  const double t_first = r.s[kT];
  double t_top = 0;
  if (!last_stable_below(r.v, e.t_lo, t_first, t_top)) return;
  int st2 = 0;
  const double t2 = search_with_scans(t_top, e.t_lo, nullptr, st2);
  if (ok(st2) && !unstable(dv.st)) {
    r.s[kT] = t2;
    st = st2;
  } else {
    dv.st = first;
  }
}

int isochoric(Sv& s, int slot, const int (&codes)[5], double p1, double p2) {
  const Fluid& f = g.fluid;
  std::copy(f.z.begin(), f.z.begin() + f.ncomp, g.compositions.x.begin());
  std::copy(f.z.begin(), f.z.begin() + f.ncomp, g.compositions.y.begin());
  IsochoreRequest r{s, f, slot, codes, s[kV], s[slot]};
  SearchEnds e;
  if (Answer a = volume_range(r)) return *a;
  if (Answer a = lower_end(r, p1, e)) return *a;
  if (Answer a = upper_end(r, p2, e)) return *a;
  int st = isochore_search(r, e);
  if (!ok(st)) return st;
  if (unstable(g.deltavars1.st)) below_unstable(r, e, st);
  for (int k : {kP, kU, kH, kS, kQ, kCv, kCp, kDpdt, kDpdv, kD2pdt2, kD2pdv2, kD2pdvdt, kDcvdt})
    if (k != slot) s[k] = g.deltavars1.st[k];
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
