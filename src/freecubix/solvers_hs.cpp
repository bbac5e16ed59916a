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

}  // namespace

int hs(Sv& s) {
  Fluid& f = g.fluid;
  std::copy(f.z.begin(), f.z.begin() + f.ncomp, g.compositions.x.begin());
  std::copy(f.z.begin(), f.z.begin() + f.ncomp, g.compositions.y.begin());
  const double h = s[kH], sg = s[kS];
  auto at = [](Solver solver, int i1, double x1, int i2, double x2, Sv& out) {
    out = Sv{};
    out[i1] = x1;
    out[i2] = x2;
    return solver(out);
  };
  // Range: a corner evaluation that fails leaves nothing to compare with, so it
  // ends the solver with its status.
  Sv e{};
  int st = at(tp, kT, f.tmaxmix, kP, f.pminmix, e);
  if (!ok(st)) return st;
  // Above its inversion temperature a gas's h at tmaxmix rises with P (nitrogen at
  // 999 K and 30 bar lies above h(tmaxmix, pminmix)): the highest h of the range is
  // then the one at pmaxmix, and the isenthalp meets tmaxmix at the pressure p_min,
  // below which no state of the range has h. The searches keep above it.
  double p_min = f.pminmix;
  if (h > e[kH]) {
    st = at(tp, kT, f.tmaxmix, kP, f.pmaxmix, e);
    if (!ok(st)) return st;
    if (h > e[kH]) return 175;
    set_level2(f.tmaxmix, h, kP, kT, kH);
    const double p_h = bracket1(delta2, tp, f.pminmix, f.pmaxmix, 0, st);
    if (!ok(st)) return st;
    p_min = p_h * (1 + 1e-6);
  }
  st = at(tp, kT, f.tminmix, kP, f.pmaxmix, e);
  if (!ok(st)) return st;
  // The highest pressure of the searches: pmaxmix, unless the isenthalp meets
  // tminmix below it. A cold liquid's h at tminmix rises with P, so its h may lie
  // below h(tminmix, pmaxmix) and still be in the range: the lowest h there is the
  // liquid's at its lowest pressure on tminmix (the bubble point, or pminmix where
  // that lies below pminmix). The searches then end just below the pressure at
  // which the liquid at tminmix has the given h, so that ph never meets an isobar
  // whose states all lie above h.
  double p_max = f.pmaxmix;
  if (h < e[kH]) {
    double p_low = f.pminmix;
    Sv b{};
    b[kT] = f.tminmix;
    b[kQ] = 0;
    if (ok(tvfrac(b)) && b[kP] > f.pminmix) p_low = b[kP];
    if (p_low == f.pminmix) {
      st = at(tp, kT, f.tminmix, kP, f.pminmix, b);
      if (!ok(st)) return st;
    }
    if (!(h >= b[kH])) return 176;
    set_level2(f.tminmix, h, kP, kT, kH);
    const double p_h = bracket1(delta2, tp, p_low, f.pmaxmix, 0, st);
    if (!ok(st)) return st;
    p_max = p_h * (1 - 1e-6);
  }
  // s against its values where the isenthalp meets pminmix and pmaxmix. These
  // are early answers only: where such an evaluation fails (the isenthalp leaves
  // the temperature range before it meets that isobar, 179/180, or a saturation
  // search at the very edge of the range steps past tminmix, 159) there is no
  // value to compare, and the final search, which only succeeds on a state with
  // the given h and s, decides.
  st = at(ph, kP, p_min, kH, h, e);
  if (ok(st) && sg > e[kS]) return 177;
  st = at(ph, kP, p_max, kH, h, e);
  if (ok(st) && sg < e[kS]) return 178;

  // The critical state, vapour root; its volume becomes the stored vcr.
  Sv c{};
  st = 0;
  if (f.ncomp == 1)
    calc_allprops(0, f.tcr, f.pcr, 1, c[kV], c[kH], c[kS], c[kU], c[kCv], c[kCp], c[kDpdt], c[kDpdv], c[kD2pdt2],
                  c[kD2pdv2], c[kD2pdvdt], c[kDcvdt], st);
  else
    calc_allpropsmix(f.tcr, f.pcr, f.z.data(), 1, c[kV], c[kH], c[kS], c[kU], c[kCv], c[kCp], c[kDpdt], c[kDpdv],
                     c[kD2pdt2], c[kD2pdv2], c[kD2pdvdt], c[kDcvdt], st);
  if (st != 0) return st;
  f.vcr = c[kV];
  const double hc = c[kH];

  double first, second;
  if (h >= hc) {
    st = at(tp, kT, f.tmaxmix, kP, f.pmaxmix, e);
    if (!ok(st)) return st;
    double p_top = f.pmaxmix;
    if (sg > e[kS]) {
      st = at(ts, kT, f.tmaxmix, kS, sg, e);
      if (!ok(st)) return st;
      p_top = e[kP];
    }
    // Not above p_max either: beyond it the isenthalp lies below tminmix.
    first = std::min(p_top, p_max) - 1;
    second = std::max(f.pminmix + 10, p_min);
  } else {
    st = at(pvfrac, kP, f.pminmix, kQ, 1, e);
    if (!ok(st)) return st;
    if (h <= e[kH]) {
      first = p_max - 1;
      second = f.pminmix + 10;
    } else {
      // The dew state of enthalpy h, then (if s lies below its entropy) the
      // bubble state of enthalpy h.
      set_level2(1, h, kP, kQ, kH);
      s[kP] = bracket1(delta2, pvfrac, f.pcr, f.pminmix, 0, st);
      // A mixture has no dew point above its own highest dew pressure, which
      // may lie below the pseudo-critical pcr: a search that meets such a
      // pressure scans for evaluable ends around the state.
      if (!ok(st) && st != 107) s[kP] = bracket1_scan(delta2, pvfrac, f.pcr, f.pminmix, kSaturationScan, st);
      if (!ok(st)) return st;
      const double p_d = s[kP], s_d = g.deltavars2.st[kS];
      if (sg > s_d) {
        first = p_d - 1;
        second = f.pminmix + 10;
      } else {
        set_level2(0, h, kP, kQ, kH);
        s[kP] = bracket1(delta2, pvfrac, f.pcr, f.pminmix, 0, st);
        if (!ok(st) && st != 107) s[kP] = bracket1_scan(delta2, pvfrac, f.pcr, f.pminmix, kSaturationScan, st);
        if (!ok(st)) return st;
        const double p_b = s[kP], s_b = g.deltavars2.st[kS];
        if (s_b > sg) {
          first = p_max;
          second = p_b;
        } else {
          first = p_b;
          second = p_d;
        }
      }
    }
  }
  set_level2(h, sg, kP, kH, kS);
  s[kP] = bracket1(delta2, ph, first, second, 0, st);
  // Between a mixture's own critical pressure and the pseudo-critical pcr an isobar may
  // have no bubble point, and a search that meets one fails although the state lies
  // elsewhere (methanol/water at 26 kPa and 315 K, a trial at 13 MPa): the bracket is
  // scanned for evaluable ends around the state.
  if (!ok(st) && st != 107) {
    const int failed = st;
    s[kP] = bracket1_scan(delta2, ph, first, second, kSaturationScan, st);
    // The flash of a strongly non-ideal mixture fails below the temperatures it
    // converges at and at single states just inside its bubble line, which a
    // liquid's isenthalp meets a little below the liquid's pressure (ethanol/
    // n-heptane liquids at 1 bar): the scan for changes of sign halves the gaps
    // to such states. An answer stands where the (T, P) flash gives h and s back
    // (the flash also converges on split states the model has not).
    if (!ok(st)) {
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
    }
  }
  if (!ok(st)) return st;
  // The (P, h) state the search ended on has the entropy; its own search (run
  // inside this one, where a search closing on a jump of h is left as it ends)
  // may have closed on a jump of h along its isobar (a pure fluid's critical
  // temperature), so that no state has both values there.
  if (!(std::fabs(g.isobaric_value - h) <= 1e-6 * (std::fabs(h) + 1e3))) return 108;
  for (int k : {kT, kP, kV, kU, kQ, kCv, kCp, kDpdt, kDpdv, kD2pdt2, kD2pdv2, kD2pdvdt, kDcvdt})
    s[k] = g.deltavars2.st[k];
  return st;
}

}  // namespace freecubix
