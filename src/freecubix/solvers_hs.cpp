// The (h, s) state solver: the pressure is searched with the (P, h) solver as
// inner solver (level 2, since (P, h) searches at level 1), between ends found
// from the critical point, the saturation lines or the isotherm tmaxmix.
#include <algorithm>
#include <cmath>
#include <functional>

#include "freecubix/freecubix.hpp"

namespace freecubix {

namespace {

bool ok(int st) { return st == 0 || st == 28; }

constexpr int kSaturationScan = 24;  // intervals of the scan after a failed saturation search

void set_level2(double fixed, double target, int isearch, int ifixed, int itarget) {
  DeltaVars& dv = g.deltavars2;
  dv.fixed = fixed;
  dv.target = target;
  dv.isearch = isearch;
  dv.ifixed = ifixed;
  dv.itarget = itarget;
}

// The state of `solver` from a fresh vector with x1 in slot i1 and x2 in slot i2.
int state_at(Solver solver, int i1, double x1, int i2, double x2, Sv& out) {
  out = Sv{};
  out[i1] = x1;
  out[i2] = x2;
  return solver(out);
}

// The pressure at which the isotherm T has the enthalpy h, between p_lo and pmaxmix.
int isotherm_pressure(double T, double h, double p_lo, double& p) {
  int st = 0;
  set_level2(T, h, kP, kT, kH);
  p = bracket1(delta2, tp, p_lo, g.fluid.pmaxmix, 0, st);
  return st;
}

// The lowest pressure of the searches: pminmix, unless h lies above h(tmaxmix,
// pminmix). Above its inversion temperature a gas's h at tmaxmix rises with P, so
// the highest h of the range is then the one at pmaxmix, and the isenthalp meets
// tmaxmix at a pressure below which no state of the range has h.
int lowest_pressure(double h, double& p_min) {
  const Fluid& f = g.fluid;
  Sv e{};
  p_min = f.pminmix;
  int st = state_at(tp, kT, f.tmaxmix, kP, f.pminmix, e);
  if (!ok(st) || !(h > e[kH])) return st;
  st = state_at(tp, kT, f.tmaxmix, kP, f.pmaxmix, e);
  if (!ok(st)) return st;
  if (h > e[kH]) return 175;
  double p_h = 0;
  st = isotherm_pressure(f.tmaxmix, h, f.pminmix, p_h);
  p_min = p_h * (1 + 1e-6);
  return st;
}

// The highest pressure of the searches: pmaxmix, unless h lies below
// h(tminmix, pmaxmix). A cold liquid's h at tminmix rises with P, so the lowest h
// of the range is the liquid's at its lowest pressure on tminmix (the bubble
// point, or pminmix where that lies below it); above the pressure at which the
// liquid at tminmix has h, (P, h) would meet isobars whose states all lie above h.
int highest_pressure(double h, double& p_max) {
  const Fluid& f = g.fluid;
  Sv e{};
  p_max = f.pmaxmix;
  int st = state_at(tp, kT, f.tminmix, kP, f.pmaxmix, e);
  if (!ok(st) || !(h < e[kH])) return st;
  double p_low = f.pminmix;
  Sv b{};
  b[kT] = f.tminmix;
  b[kQ] = 0;
  if (ok(tvfrac(b)) && b[kP] > f.pminmix) p_low = b[kP];
  if (p_low == f.pminmix && !ok(st = state_at(tp, kT, f.tminmix, kP, f.pminmix, b))) return st;
  if (!(h >= b[kH])) return 176;
  double p_h = 0;
  st = isotherm_pressure(f.tminmix, h, p_low, p_h);
  p_max = p_h * (1 - 1e-6);
  return st;
}

// s against its values where the isenthalp meets the lowest and highest pressure.
// Early answers only: where an evaluation fails (the isenthalp leaves the
// temperature range before that isobar, or a saturation search at the very edge of
// the range steps past tminmix) there is nothing to compare, and the final search,
// which only succeeds on a state with both values, decides.
int entropy_range(double h, double sg, double p_min, double p_max) {
  Sv e{};
  if (ok(state_at(ph, kP, p_min, kH, h, e)) && sg > e[kS]) return 177;
  if (ok(state_at(ph, kP, p_max, kH, h, e)) && sg < e[kS]) return 178;
  return 0;
}

// The enthalpy of the critical state (vapour root), whose volume becomes the stored vcr.
int critical_enthalpy(double& hc) {
  Fluid& f = g.fluid;
  Sv c{};
  int st = 0;
  if (f.ncomp == 1)
    calc_allprops(0, f.tcr, f.pcr, 1, c[kV], c[kH], c[kS], c[kU], c[kCv], c[kCp], c[kDpdt], c[kDpdv], c[kD2pdt2],
                  c[kD2pdv2], c[kD2pdvdt], c[kDcvdt], st);
  else
    calc_allpropsmix(f.tcr, f.pcr, f.z.data(), 1, c[kV], c[kH], c[kS], c[kU], c[kCv], c[kCp], c[kDpdt], c[kDpdv],
                     c[kD2pdt2], c[kD2pdv2], c[kD2pdvdt], c[kDcvdt], st);
  if (st != 0) return st;
  f.vcr = c[kV];
  hc = c[kH];
  return 0;
}

// The pressure of the saturated state of vapour fraction q with enthalpy h, and its
// entropy. A mixture has no dew point above its own highest dew pressure, which may
// lie below the pseudo-critical pcr: a search that meets such a pressure scans for
// evaluable ends around the state. The caller's P slot receives the search's value.
int saturated_pressure(double q, double h, Sv& s, double& p, double& s_sat) {
  const Fluid& f = g.fluid;
  int st = 0;
  set_level2(q, h, kP, kQ, kH);
  s[kP] = bracket1(delta2, pvfrac, f.pcr, f.pminmix, 0, st);
  if (!ok(st) && st != 107) s[kP] = bracket1_scan(delta2, pvfrac, f.pcr, f.pminmix, kSaturationScan, st);
  p = s[kP];
  s_sat = g.deltavars2.st[kS];
  return st;
}

// Ends of the final search above the critical enthalpy: from the isotherm tmaxmix
// (where s lies above s(tmaxmix, pmaxmix)) or pmaxmix, not above p_max either.
int ends_above_critical(double sg, double p_min, double p_max, double& first, double& second) {
  const Fluid& f = g.fluid;
  Sv e{};
  int st = state_at(tp, kT, f.tmaxmix, kP, f.pmaxmix, e);
  if (!ok(st)) return st;
  double p_top = f.pmaxmix;
  if (sg > e[kS]) {
    if (!ok(st = state_at(ts, kT, f.tmaxmix, kS, sg, e))) return st;
    p_top = e[kP];
  }
  first = std::min(p_top, p_max) - 1;
  second = std::max(f.pminmix + 10, p_min);
  return st;
}

// Ends below the critical enthalpy: the whole range where h lies at or below the
// dew state's at pminmix, else from the dew state of enthalpy h and (where s lies
// below its entropy) the bubble state of enthalpy h.
int ends_below_critical(double h, double sg, double p_max, Sv& s, double& first, double& second) {
  const Fluid& f = g.fluid;
  Sv e{};
  int st = state_at(pvfrac, kP, f.pminmix, kQ, 1, e);
  if (!ok(st)) return st;
  first = p_max - 1;
  second = f.pminmix + 10;
  if (h <= e[kH]) return st;
  double p_d, s_d, p_b, s_b;
  if (!ok(st = saturated_pressure(1, h, s, p_d, s_d))) return st;
  first = p_d - 1;
  if (sg > s_d) return st;
  if (!ok(st = saturated_pressure(0, h, s, p_b, s_b))) return st;
  first = s_b > sg ? p_max : p_b;
  second = s_b > sg ? p_b : p_d;
  return st;
}

// The final search over P with (P, h) inside. Where a trial meets an isobar without
// a bubble point or a state the flash cannot split, the bracket is scanned for
// evaluable ends, then for each change of sign whose answer the (T, P) flash gives
// back (the flash also converges on split states the model has not).
int final_search(double h, double sg, double first, double second, Sv& s) {
  int st = 0;
  set_level2(h, sg, kP, kH, kS);
  s[kP] = bracket1(delta2, ph, first, second, 0, st);
  if (ok(st) || st == 107) return st;
  const int failed = st;
  s[kP] = bracket1_scan(delta2, ph, first, second, kSaturationScan, st);
  if (ok(st)) return st;
  st = failed;
  const std::function<bool()> accept = [h, sg] {
    const Sv& a = g.deltavars2.st;
    Sv c{};
    c[kT] = a[kT];
    c[kP] = a[kP];
    return ok(tp(c)) && std::fabs(c[kH] - h) <= 1e-6 * (std::fabs(h) + 1e3) &&
           std::fabs(c[kS] - sg) <= 1e-6 * (std::fabs(sg) + 1);
  };
  s[kP] = bracket1_scan_single(delta2, ph, first, second, kSaturationScan, st, 2, &accept);
  return st;
}

}  // namespace

int hs(Sv& s) {
  const Fluid& f = g.fluid;
  std::copy(f.z.begin(), f.z.begin() + f.ncomp, g.compositions.x.begin());
  std::copy(f.z.begin(), f.z.begin() + f.ncomp, g.compositions.y.begin());
  const double h = s[kH], sg = s[kS];
  double p_min, p_max, hc, first, second;
  int st = lowest_pressure(h, p_min);
  if (!ok(st) || !ok(st = highest_pressure(h, p_max))) return st;
  if ((st = entropy_range(h, sg, p_min, p_max)) != 0 || (st = critical_enthalpy(hc)) != 0) return st;
  st = h >= hc ? ends_above_critical(sg, p_min, p_max, first, second)
               : ends_below_critical(h, sg, p_max, s, first, second);
  if (!ok(st) || !ok(st = final_search(h, sg, first, second, s))) return st;
  // The (P, h) state the search ended on has the entropy; its own search, left as
  // it ends inside this one, may have closed on a jump of h along its isobar (a
  // pure fluid's critical temperature), so that no state has both values there.
  if (!(std::fabs(g.isobaric_value - h) <= 1e-6 * (std::fabs(h) + 1e3))) return 108;
  for (int k : {kT, kP, kV, kU, kQ, kCv, kCp, kDpdt, kDpdv, kD2pdt2, kD2pdv2, kD2pdvdt, kDcvdt})
    s[k] = g.deltavars2.st[k];
  return st;
}

}  // namespace freecubix
