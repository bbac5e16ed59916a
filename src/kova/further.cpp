// Compressed liquids on the saturated-liquid model (the saturated liquid at T with only the
// enthalpy carried to the pressure: h = hl + vl (P - psat)), the saturated pair by
// temperature or by pressure, and the state at the lowest admissible temperature.
#include <cmath>

#include "kova/kova.hpp"
#include "kova/solvers.hpp"

namespace kova {

// Only h depends on P here: v, u and s are the saturated-liquid values at T.
void tpezz(double& T, double& P, double& v, double& u, double& h, double& s, PRout prout,
           SRout srout, LRout lrout, VRout vrout, int& err) {
  err = saturation_range(T);
  if (err != 0) return;
  SatPair sp;
  err = satpair(T, sp, prout, srout, lrout, vrout);
  if (err != 0) return;
  v = sp.vl;
  u = sp.ul;
  s = sp.sl;
  // Below psat(T) the state is not compressed liquid. The outputs still receive the saturated
  // liquid, with h left at hl, and err is 10.
  if (sp.psat > P) {
    h = sp.hl;
    err = 10;
    return;
  }
  h = sp.hl + sp.vl * (P - sp.psat);
  err = 0;
}

// Finds the liquid temperature at P for a given u, h or s (kind 1, 2, 3) by false position between
// Tmin and the saturation temperature of P.
void pqezz(double& T, double& P, double& v, double& u, double& h, double& s, int kind, PRout prout,
           SRout srout, LRout lrout, VRout vrout, int& err) {
  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  if (above_critical_pressure(P)) {
    err = 9;
    return;
  }
  double Tsat, dp;
  tseszz(Tsat);
  satzz(Tsat, P, dp, 2, srout, err);
  if (err != 0) return;
  err = saturation_range(Tsat);
  if (err != 0) return;
  SatPair hi;
  err = satpair(Tsat, hi, prout, srout, lrout, vrout);
  if (err != 0) return;
  // P takes satpair's own psat, so the term vl (P - psat) is exactly zero at the upper end. The
  // caller gets this P back.
  P = hi.psat;
  double THi = Tsat;
  if (l.Tmin > c.Tc) {
    err = 9;
    return;
  }
  if (l.Tmin > l.Tmax) {
    err = 3;
    return;
  }
  SatPair lo;
  err = satpair(l.Tmin, lo, prout, srout, lrout, vrout);
  if (err != 0) return;
  if (lo.psat > P) {
    err = 10;
    return;
  }
  double TLo = l.Tmin;
  if (kind < 1 || kind > 3) {
    err = 26;
    return;
  }
  auto value = [&](const SatPair& sp, double& uu, double& hh, double& ss) {
    uu = sp.ul;
    hh = sp.hl + sp.vl * (P - sp.psat);
    ss = sp.sl;
    return selected(kind, uu, hh, ss);
  };
  double uu, hh, ss;
  double yHi = value(hi, uu, hh, ss);
  double yLo = value(lo, uu, hh, ss);
  // The target is copied before the search; u, h and s are written only on convergence.
  const double Y = selected(kind, u, h, s);
  if (Y > yHi) {
    err = 3;
    return;
  }
  if (yLo > Y) {
    err = 2;
    return;
  }
  double y = yLo;
  T = TLo;
  for (int k = 0;;) {
    bool taken = false;
    // T is always one of the bracket ends here, so this is the same chord drawn from the latest
    // point. At 300 K it applies once the bracket is under 0.003 K, and the result counts only
    // strictly inside it.
    if (1e-5 * T > THi - TLo) {
      const double Tn = T + (Y - y) * (THi - TLo) / (yHi - yLo);
      if (TLo < Tn && Tn < THi) {
        T = Tn;
        taken = true;
      }
    }
    if (!taken) {
      const double Tn = TLo + (Y - yLo) * (THi - TLo) / (yHi - yLo);
      T = off_ends(Tn, TLo, THi);
    }
    err = saturation_range(T);
    if (err != 0) return;
    SatPair sp;
    err = satpair(T, sp, prout, srout, lrout, vrout);
    if (err != 0) return;
    v = sp.vl;
    if (sp.psat > P) {
      err = 10;
      return;
    }
    y = value(sp, uu, hh, ss);
    // The end on the same side of Y is replaced, so Y stays between yLo and yHi.
    if (y > Y) {
      THi = T;
      yHi = y;
    } else {
      TLo = T;
      yLo = y;
    }
    ++k;
    // The given property keeps its input value: for kind 2, h is untouched while u and s come from
    // the last trial.
    if (std::fabs(Y - y) < caloric_tolerance(kind, T)) {
      if (kind != 1) u = uu;
      if (kind != 2) h = hh;
      if (kind != 3) s = ss;
      err = 0;
      return;
    }
    // k was already raised, so err 4 follows the 41st trial that misses the tolerance.
    if (k > 40) {
      err = 4;
      return;
    }
  }
}

void fgtzz(double& T, double& P, double& vl, double& ul, double& hl, double& sl, double& vg,
           double& ug, double& hg, double& sg, PRout prout, SRout srout, LRout lrout, VRout vrout,
           int& err) {
  err = saturation_range(T);
  if (err != 0) return;
  SatPair sp;
  err = satpair(T, sp, prout, srout, lrout, vrout);
  if (err != 0) return;
  P = sp.psat;
  vl = sp.vl;
  ul = sp.ul;
  hl = sp.hl;
  sl = sp.sl;
  vg = sp.vg;
  ug = sp.ug;
  hg = sp.hg;
  sg = sp.sg;
}

void fgpzz(double& T, double& P, double& vl, double& ul, double& hl, double& sl, double& vg,
           double& ug, double& hg, double& sg, PRout prout, SRout srout, LRout lrout, VRout vrout,
           int& err) {
  if (above_critical_pressure(P)) {
    err = 9;
    return;
  }
  double dp;
  tseszz(T);
  satzz(T, P, dp, 2, srout, err);
  if (err != 0) return;
  // fgtzz overwrites P with psat at the temperature found, so P may return slightly changed.
  fgtzz(T, P, vl, ul, hl, sl, vg, ug, hg, sg, prout, srout, lrout, vrout, err);
}

// VRout precedes LRout in this signature but not in low_end. Both are the same function-pointer
// type, so the compiler does not catch a swap.
void pqmfzz(double& T, double& P, double& v, double& u, double& h, double& s, PRout prout,
            SRout srout, VRout vrout, LRout lrout, int& err) {
  double x = 0.0;
  low_end(T, P, v, u, h, s, x, prout, srout, lrout, vrout, err);
}

}  // namespace kova
