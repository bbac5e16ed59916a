// The (T, P) solver and the solvers at a given vapour fraction.
#include <algorithm>
#include <cmath>
#include <functional>

#include "freecubix/freecubix.hpp"

namespace freecubix {

namespace {

bool ok(int st) { return st == 0 || st == 28; }

void start(const Fluid& f) {
  std::copy(f.z.begin(), f.z.begin() + f.ncomp, g.compositions.x.begin());
  std::copy(f.z.begin(), f.z.begin() + f.ncomp, g.compositions.y.begin());
}

// The property set of one phase into the state vector.
void props(Sv& s, const double* x, int root, int& st) {
  const double T = s[kT], P = s[kP];
  if (g.fluid.ncomp == 1)
    calc_allprops(0, T, P, root, s[kV], s[kH], s[kS], s[kU], s[kCv], s[kCp], s[kDpdt], s[kDpdv], s[kD2pdt2],
                  s[kD2pdv2], s[kD2pdvdt], s[kDcvdt], st);
  else
    calc_allpropsmix(T, P, x, root, s[kV], s[kH], s[kS], s[kU], s[kCv], s[kCp], s[kDpdt], s[kDpdv], s[kD2pdt2],
                     s[kD2pdv2], s[kD2pdvdt], s[kDcvdt], st);
}

// A search for a vapour fraction ends on its target, unless the fraction
// jumps across it: where the overall composition is unstable as one liquid (a
// second liquid phase), the two-phase split changes abruptly, and the search
// closes in on the jump, which is no state of the requested fraction.
bool reached(const DeltaVars& dv, double q) { return std::fabs(dv.st[kQ] - q) <= 1e-6; }

// A two-phase state has no single-phase derivatives.
void clear_derivatives(Sv& s) {
  for (int k = kDpdt; k <= kDcvdt; ++k) s[k] = kNotAvailable;
}

// Lever rule between a liquid and a vapour state vector.
void lever(Sv& s, const Sv& l, const Sv& v, double q) {
  for (int k : {kV, kH, kS, kU}) s[k] = (1 - q) * l[k] + q * v[k];
}

// The results of a converged search at level dv into s.
void take(Sv& s, const DeltaVars& dv, std::initializer_list<int> slots) {
  for (int k : slots) s[k] = dv.st[k];
}

// Pure fluid at (T, P) on both roots: liquid l, vapour v; the first failure ends.
int pure_two_phase(Sv& s, double q) {
  Sv l = s, v = s;
  int st = 0;
  props(l, nullptr, 0, st);
  if (st != 0) return st;
  props(v, nullptr, 1, st);
  if (st != 0) return st;
  lever(s, l, v, q);
  s[kCv] = s[kCp] = kNotAvailable;
  clear_derivatives(s);
  return 28;
}

// (T, P) on the held isobar: the states at its dew and bubble temperatures
// are computed once per search.
int tp_isobar_ends(Sv& s) {
  IsobarEnds& e = g.isobar;
  const int k = s[kT] == e.td ? 0 : s[kT] == e.tb ? 1 : -1;
  if (k < 0) return tp(s);
  if (e.have[k]) {
    s = e.end[k];
    g.compositions = e.comp[k];
    return e.status[k];
  }
  const int st = tp(s);
  if (ok(st)) {
    e.have[k] = true;
    e.end[k] = s;
    e.comp[k] = g.compositions;
    e.status[k] = st;
  }
  return st;
}

// The two-phase state of a mixture at (T, P) from the phase compositions x, y and
// the vapour fraction q of its flash.
int two_phase(Sv& s, double q) {
  const Compositions& c = g.compositions;
  int st = 0;
  s[kQ] = q;
  Sv l = s, v = s;
  props(l, c.x.data(), 0, st);
  if (st != 0) return st;
  props(v, c.y.data(), 1, st);
  if (st != 0) return st;
  lever(s, l, v, q);
  s[kCv] = s[kCp] = 0;
  clear_derivatives(s);
  return 28;
}

}  // namespace

int tp(Sv& s) {
  const Fluid& f = g.fluid;
  start(f);
  int st = 0;
  const double T = s[kT], P = s[kP];
  checktrange(T, st);
  if (st != 0) return st;
  const double* z = f.z.data();
  if (T >= f.tcr) {
    if (f.ncomp > 1) {
      // The pseudo-critical temperature is no bound of a mixture's two-phase
      // region: a feed that splits there is answered by the split.
      Compositions& c = g.compositions;
      double q = 0;
      if (feed_unstable(T, P, c.y.data(), c.x.data(), q, st)) return two_phase(s, q);
      st = 0;
      start(f);
    }
    s[kQ] = 1;
    props(s, z, 1, st);
    return st;
  }
  if (f.ncomp == 1) {
    int root = 0;
    if (!pure_root(0, T, P, root)) {
      double psat = 0;
      calc_psat(0, T, psat, st);
      if (!ok(st)) return st;
      root = P < psat ? 1 : 0;
    }
    s[kQ] = root;
    props(s, z, root, st);
    return st;
  }
  Compositions& c = g.compositions;
  double pb = 0, pd = 0;
  calc_bubblep(T, z, c.y.data(), pb, st);
  if (st != 0) return st;
  if (P >= pb) {
    s[kQ] = 0;
    props(s, z, 0, st);
    return st;
  }
  calc_dewp(T, z, c.x.data(), pd, st);
  if (st != 0) return st;
  if (P <= pd) {
    s[kQ] = 1;
    props(s, z, 1, st);
    return st;
  }
  double q = 0;
  calc_flash(T, P, pb, pd, c.y.data(), c.x.data(), q, st);
  if (st != 0) return st;
  return two_phase(s, q);
}

int pvfrac(Sv& s) {
  const Fluid& f = g.fluid;
  start(f);
  const double P = s[kP], q = s[kQ];
  if (q < 0 || q > 1) return 120;
  if (P > f.pcr) return 162;
  if (P < f.pminmix) return 165;
  int st = 0;
  const double* z = f.z.data();
  Compositions& c = g.compositions;
  if (f.ncomp == 1) {
    double T = 0;
    calc_tsat(0, P, T, st);
    if (st != 0) return st;
    s[kT] = T;
    if (q == 0 || q == 1) {
      props(s, z, q == 0 ? 0 : 1, st);
      return st;
    }
    return pure_two_phase(s, q);
  }
  if (q == 0) {
    calc_bubblet(P, z, c.y.data(), s[kT], st);
    if (st != 0) return st;
    props(s, z, 0, st);
    return st;
  }
  if (std::fabs(1 - q) < 3e-14) {
    if (P == f.pcr) {
      s[kT] = f.tcr;
    } else {
      calc_dewt(P, z, c.x.data(), s[kT], st);
      if (st != 0) return st;
    }
    props(s, z, 1, st);
    return st;
  }
  double tb = s[kT], td = s[kT];
  const IsobarEnds& e = g.isobar;
  const bool on_isobar = e.active && e.P == P;
  if (on_isobar) {
    tb = e.tb;
    td = e.td;
    std::copy(e.yb.begin(), e.yb.begin() + f.ncomp, c.y.begin());
    std::copy(e.xd.begin(), e.xd.begin() + f.ncomp, c.x.begin());
  } else {
    calc_bubblet(P, z, c.y.data(), tb, st);
    if (st != 0) return st;
    calc_dewt(P, z, c.x.data(), td, st);
    if (st != 0) return st;
  }
  DeltaVars& dv = g.deltavars;
  dv.fixed = P;
  dv.target = q;
  dv.isearch = kT;
  dv.ifixed = kP;
  dv.itarget = kQ;
  s[kT] = bracket1(delta, on_isobar ? tp_isobar_ends : tp, td, tb, 0, st);
  if (!ok(st)) return st;
  if (!reached(dv, q)) return 108;
  take(s, dv, {kV, kU, kH, kS, kCv, kCp, kDpdt, kDpdv, kD2pdt2, kD2pdv2, kD2pdvdt, kDcvdt});
  return st;
}

int tvfrac(Sv& s) {
  const Fluid& f = g.fluid;
  start(f);
  const double T = s[kT], q = s[kQ];
  if (q < 0 || q > 1) return 200;
  if (T > f.tcr) return 163;
  // Below the fluid's lowest temperature there is no state of the model: a mixture's
  // bubble and dew points there were extrapolated and answered (benzene/toluene at
  // 1 K below it). The set-up's own call at the limit itself passes.
  if (T < f.tminmix) return 159;
  int st = 0;
  const double* z = f.z.data();
  Compositions& c = g.compositions;
  if (f.ncomp == 1) {
    double P = 0;
    calc_psat(0, T, P, st);
    if (st != 0) return st;
    s[kP] = P;
    if (q == 0 || q == 1) {
      props(s, z, q == 0 ? 0 : 1, st);
      return st;
    }
    return pure_two_phase(s, q);
  }
  if (q == 0 || q == 1) {
    if (q == 0)
      calc_bubblep(T, z, c.y.data(), s[kP], st);
    else
      calc_dewp(T, z, c.x.data(), s[kP], st);
    if (st != 0) return st;
    props(s, z, q == 0 ? 0 : 1, st);
    return st;
  }
  double pb = 0, pd = 0;
  calc_bubblep(T, z, c.y.data(), pb, st);
  if (st != 0) return st;
  calc_dewp(T, z, c.x.data(), pd, st);
  if (st != 0) return st;
  DeltaVars& dv = g.deltavars;
  dv.fixed = T;
  dv.target = q;
  dv.isearch = kP;
  dv.ifixed = kT;
  dv.itarget = kQ;
  s[kP] = bracket1(delta, tp, pb, std::max(pd, f.pminmix), 0, st);
  if (!ok(st)) return st;
  if (!reached(dv, q)) return 108;
  take(s, dv, {kV, kU, kH, kS, kCv, kCp, kDpdt, kDpdv, kD2pdt2, kD2pdv2, kD2pdvdt, kDcvdt});
  return st;
}

int vvfrac(Sv& s) {
  const Fluid& f = g.fluid;
  start(f);
  const double v = s[kV], q = s[kQ];
  if (q < 0 || q > 1) return 201;
  // The volumes of the given vapour fraction and of the bubble point at the
  // lowest pressure bound the search; the caller's slots serve as scratch.
  s[kP] = f.pminmix + 1;
  int st = pvfrac(s);
  DeltaVars& dv = g.deltavars1;
  const double first = f.ncomp == 1 ? f.tcr : 0.9 * f.tcr;
  if (!ok(st) && f.ncomp > 1 && st != 200 && st != 201) {
    // A strongly non-ideal mixture's flash finds no state at the lowest pressure
    // (ethanol/n-heptane below about 265 K): the temperatures down to tminmix are
    // scanned for changes of sign instead, each searched until the (T, P) flash
    // at the answer gives its vapour fraction and volume back; without one the
    // status of the lowest pressure's state stands.
    const int failed = st;
    s[kV] = v;
    s[kQ] = q;
    dv.fixed = q;
    dv.target = v;
    dv.isearch = kT;
    dv.ifixed = kQ;
    dv.itarget = kV;
    const std::function<bool()> accept = [v, q] {
      const Sv& a = g.deltavars1.st;
      Sv c{};
      c[kT] = a[kT];
      c[kP] = a[kP];
      return ok(tp(c)) && std::fabs(c[kQ] - q) <= 1e-6 && std::fabs(c[kV] - v) <= 1e-6 * v;
    };
    st = failed;
    s[kT] = bracket1_scan_single(delta1, tvfrac, first, f.tminmix, 24, st, 2, &accept);
    if (!ok(st)) return st;
    take(s, dv, {kP, kU, kH, kS, kCv, kCp, kDpdt, kDpdv, kD2pdt2, kD2pdv2, kD2pdvdt, kDcvdt});
    return st;
  }
  if (!ok(st)) return st;
  const double t1 = s[kT], vq = s[kV];
  if (v > vq) return 172;
  s[kQ] = 0;
  st = pvfrac(s);
  if (!ok(st)) return st;
  const double v0 = s[kV];
  s[kV] = v;
  s[kQ] = q;
  if (v0 > v) return 173;
  dv.fixed = q;
  dv.target = v;
  dv.isearch = kT;
  dv.ifixed = kQ;
  dv.itarget = kV;
  s[kT] = bracket1(delta1, tvfrac, first, t1, 0, st);
  if (st == 107) return 174;
  if (!ok(st)) return st;
  take(s, dv, {kP, kU, kH, kS, kCv, kCp, kDpdt, kDpdv, kD2pdt2, kD2pdv2, kD2pdvdt, kDcvdt});
  return st;
}

}  // namespace freecubix
