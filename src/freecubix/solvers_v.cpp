// The isochoric state solvers (v, u), (v, h), (v, s): one algorithm for a
// caloric property w in state slot `slot`, searching T along the isochore.
#include <algorithm>
#include <cmath>

#include "common/brent.hpp"
#include "freecubix/freecubix.hpp"

namespace freecubix {

namespace {

bool ok(int st) { return st == 0 || st == 28; }

constexpr int kIsochoreScan = 24;  // intervals of the scan after a failed search

// The isochore scanned from t_hi to t_lo for changes of sign of the residual
// between temperatures with a state. Where a temperature with a state is followed
// by one without, the boundary between them is halved down to the last temperature
// with a state (a liquid's isochore meets its bubble point a fraction of a kelvin
// below the state), and the sign tested there too. The answer is searched only
// when the scan finds one change: beside the state, the caloric properties of a
// strongly non-ideal mixture along an isochore can meet the given value again far
// from it (ethanol/n-heptane gases at about 840 K), and such a request stays
// refused. The flash of such a mixture also fails at single temperatures just
// inside its bubble line, so a search between two ends that fails is scanned again,
// finer, between them (depth levels). No answer: status keeps its value.
double scan_isochore(double t_hi, double t_lo, int& status, int depth = 2) {
  double ends[2][2];
  int found = 0;
  int st = 0;
  double xp = t_hi, fp = delta1(xp, tv, st);
  bool okp = ok(st);
  for (int k = 1; k <= kIsochoreScan && found < 2; ++k) {
    const double x = k == kIsochoreScan ? t_lo : t_hi + (t_lo - t_hi) * k / kIsochoreScan;
    const double fx = delta1(x, tv, st);
    const bool okx = ok(st);
    if (okp && okx && !common::same_sign(fp, fx)) {
      ends[found][0] = xp;
      ends[found++][1] = x;
    } else if (okp && !okx) {
      double a = x, b = xp, fb = fp;
      for (int i = 0; i < 30; ++i) {
        const double m = 0.5 * (a + b);
        const double fm = delta1(m, tv, st);
        if (!ok(st)) {
          a = m;
          continue;
        }
        if (!common::same_sign(fb, fm)) {
          ends[found][0] = b;
          ends[found++][1] = m;
          break;
        }
        b = m;
        fb = fm;
      }
    }
    xp = x;
    fp = fx;
    okp = okx;
  }
  if (found != 1) return 0;
  int st2 = 0;
  double root = bracket1(delta1, tv, ends[0][0], ends[0][1], 0, st2);
  if (!ok(st2) && depth > 0) {
    st2 = status;
    root = scan_isochore(ends[0][0], ends[0][1], st2, depth - 1);
  }
  if (ok(st2)) status = st2;
  return root;
}

// An answer of the scans above stands only where the (T, P) flash at its
// temperature and pressure gives its volume back: near the lowest temperature
// the flash of such a mixture also converges on states of no phase split the
// model has (a liquid's volume with q = 0.82 and a vapour's enthalpy).
bool confirmed_by_tp(double v) {
  const Sv& at = g.deltavars1.st;
  Sv c{};
  c[kT] = at[kT];
  c[kP] = at[kP];
  return ok(tp(c)) && std::fabs(c[kV] - v) <= 1e-6 * v;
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
  // down from its upper end instead; the low end's status stands when the scan
  // finds no state.
  const int lo_status = st;
  const bool scan_down = !ok(st) && st != 170 && st != 171 && st != 165 && st != 166;
  if (!ok(st) && !scan_down) return st;
  if (!scan_down && w < lo[slot]) return codes[2];
  const double t_lo = scan_down ? f.tminmix : lo[kT];
  double t_hi;
  st = at_tp(f.tmaxmix, f.pmaxmix, e);
  if (!ok(st)) return st;
  if (v > e[kV]) {
    Sv hi{};
    hi[kT] = f.tmaxmix;
    hi[kV] = v;
    st = tv(hi);
    if (!ok(st)) return st;
    if (w > hi[slot]) return codes[3];
    t_hi = f.tmaxmix;
  } else {
    Sv hi{};
    hi[kV] = v;
    hi[kP] = p2;
    st = vp(hi);
    if (!ok(st)) return st;
    if (w > hi[slot]) return codes[4];
    t_hi = hi[kT];
  }
  DeltaVars& dv = g.deltavars1;
  dv.fixed = v;
  dv.target = w;
  dv.isearch = kT;
  dv.ifixed = kV;
  dv.itarget = slot;
  if (scan_down) {
    st = lo_status;
    s[kT] = scan_isochore(t_hi, t_lo, st);
    if (ok(st) && !confirmed_by_tp(v)) st = lo_status;
    if (!ok(st)) return st;
  } else {
    s[kT] = bracket1(delta1, tv, t_hi, t_lo, 0, st);
  }
  if (!ok(st) && st != 107) {
    // Between a mixture's own critical temperature and the pseudo-critical
    // tcr a temperature may have no bubble point, and a search that meets one
    // fails although its state lies outside that band: the isochore is scanned
    // for evaluable ends around the state; then, where that finds none, for the
    // one change of sign between temperatures with a state.
    const int failed = st;
    s[kT] = bracket1_scan(delta1, tv, t_hi, t_lo, kIsochoreScan, st);
    if (!ok(st)) {
      st = failed;
      s[kT] = scan_isochore(t_hi, t_lo, st);
      if (ok(st) && !confirmed_by_tp(v)) st = failed;
    }
  }
  if (!ok(st)) return st;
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
