// The vapour-branch solvers: component 1 alone on the vapour root, without a
// phase-equilibrium test, so inside the dome the answer is the single vapour
// phase the equation of state gives at that volume (q = 1).
#include "freecubix/freecubix.hpp"

namespace freecubix {

int tv_vap(Sv& s) {
  const Fluid& f = g.fluid;
  s[kQ] = 1;
  const double T = s[kT], v = s[kV];
  double a, b;
  calc_ab(0, T, a, b);
  double P = calc_p(T, v, a, b);
  if (P < f.pminmix) P = f.pminmix;
  s[kP] = P;
  int st = 0;
  calc_hsu(0, T, P, v, a, b, s[kH], s[kS], s[kU], st);
  if (st != 0) return st;
  calc_cfdprops(0, T, P, v, a, b, s[kCv], s[kCp], s[kDpdt], s[kDpdv], s[kD2pdt2], s[kD2pdv2], s[kD2pdvdt],
                s[kDcvdt], st);
  return st;
}

int tp_vap(Sv& s) {
  s[kQ] = 1;
  int st = 0;
  calc_allprops(0, s[kT], s[kP], 1, s[kV], s[kH], s[kS], s[kU], s[kCv], s[kCp], s[kDpdt], s[kDpdv], s[kD2pdt2],
                s[kD2pdv2], s[kD2pdvdt], s[kDcvdt], st);
  return st;
}

int vu_vap(Sv& s) {
  const Fluid& f = g.fluid;
  DeltaVars& dv = g.deltavars1;
  dv.fixed = s[kV];
  dv.target = s[kU];
  dv.isearch = kT;
  dv.ifixed = kV;
  dv.itarget = kU;
  int st = 0;
  s[kT] = bracket1(delta1, tv_vap, f.tminmix + 10, f.tmaxmix, 0, st);
  if (st != 0) return st;
  for (int k : {kP, kH, kS, kQ, kCv, kDpdt, kDpdv, kD2pdt2, kD2pdv2, kD2pdvdt, kDcvdt}) s[k] = dv.st[k];
  return st;
}

}  // namespace freecubix
