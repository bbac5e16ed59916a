// States from (T, P), (T, v), (T, s) and (P, v). On the liquid branch the equation of state's
// caloric values are shifted so that at the saturated-liquid volume they equal the
// Clapeyron-consistent values of the saturated pair.
#include <algorithm>
#include <cmath>

#include "common/brent.hpp"
#include "kova/kova.hpp"
#include "kova/solvers.hpp"

namespace kova {

void tpzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, LRout lrout, VRout vrout, int& err) {
  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  if (T < l.Tmin) {
    err = 2;
    return;
  }
  if (T > l.Tmax) {
    err = 3;
    return;
  }
  if (P <= 0.0) {
    err = 7;
    return;
  }
  int kind = 0;
  double vb = 0.0;
  if (T >= c.Tc) {
    x = 1.0;
    v = c.R * T / P;
  } else {
    double ps, dps;
    srout(T, ps, dps);
    if (P > ps) {
      if (blocks.vapour_only) {
        err = kNoLiquidEquation;
        return;
      }
      double vl0;
      lrout(T, vl0);
      if (vl0 < l.vmin) {
        err = 1;
        return;
      }
      x = 0.0;
      vb = std::min(c.vc, 1.02 * vl0);
      v = vl0;
      kind = 2;
    } else {
      double vg0;
      vrout(T, vg0);
      const double a = T / c.Tc > 0.95 ? 0.9 : 0.95;
      vb = std::max(c.vc, a * vg0);
      x = 1.0;
      const double videal = c.R * T / P;
      v = vb > videal ? 1.02 * vb : videal;
      kind = 1;
    }
  }
  tp1zz(T, P, v, u, h, s, prout, kind, vb, err);
  if (err != 0) return;
  if (kind == 0 && v < l.vmin) {
    // The free search above Tc starts at R T / P, which at high pressures lies below vmin, and
    // may end there: such a state lies outside the range every other pair keeps to (R13 at
    // 305 K and 774 bar was answered, and refused from its own (T, v), "v < vmin").
    err = 1;
    return;
  }
  if (kind == 2 && v > l.vmin && liquid_shifted(T)) {
    SatPair sp;
    err = satpair(T, sp, prout, srout, lrout, vrout);
    if (err != 0) return;
    shift_liquid(T, sp, prout, P, v, u, h, s);
  }
  err = 0;
}

void tvzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, LRout lrout, VRout vrout, int& err) {
  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  if (T < l.Tmin) {
    err = 2;
    return;
  }
  if (T > l.Tmax) {
    err = 3;
    return;
  }
  auto one_phase = [&] {
    if (v < l.vmin) {
      err = 1;
      return;
    }
    prout(T, P, v, u, h, s);
    x = 1.0;
    err = 0;
  };
  if (T >= c.Tc) return one_phase();
  double ps, dps, vg0;
  srout(T, ps, dps);
  vrout(T, vg0);
  // Clearly superheated vapour needs no saturated pair. The saturated vapour's volume here comes
  // from the substance's correlation, which may lie more than 5 % below the equation's (cesium
  // near 800 K): a vapour of the equation lies at or below the saturation pressure, and a volume
  // whose pressure comes out above it is wet after all (cesium's mixture of 0.99 vapour at
  // 803.7 K came back as a vapour 1 % above the saturation pressure).
  if (v > (1.05 + 0.2 * ps / c.pc) * vg0) {
    one_phase();
    if (err != 0 || P <= ps) return;
  }
  SatPair sp;
  err = satpair(T, sp, prout, srout, lrout, vrout);
  if (err != 0) return;
  if (v > sp.vg) return one_phase();
  if (v >= sp.vl) {
    P = sp.psat;
    x = (v - sp.vl) / (sp.vg - sp.vl);
    u = (1.0 - x) * sp.ul + x * sp.ug;
    h = (1.0 - x) * sp.hl + x * sp.hg;
    s = (1.0 - x) * sp.sl + x * sp.sg;
    err = 0;
    return;
  }
  if (v < l.vmin) {
    err = 1;
    return;
  }
  if (blocks.vapour_only) {
    err = kNoLiquidEquation;
    return;
  }
  prout(T, P, v, u, h, s);
  if (liquid_shifted(T)) shift_liquid(T, sp, prout, P, v, u, h, s);
  x = 0.0;
  err = 0;
}

void entropy_search(double T, double s, double& v, double& P, double& u, double& h, PRout prout,
                    const LiquidShift* shift, double vL, double sL, bool bracketed, double vU,
                    double sU, double F, int& err) {
  double Pprev = 0.0;
  for (int k = 0;; ++k) {
    double sk;
    prout(T, P, v, u, h, sk);
    if (shift != nullptr) {
      h += shift->dh;
      sk += shift->ds;
      u = h - P * v;
    }
    if (k > 0 && std::fabs(P - Pprev) < 1e-5 * P) {
      err = 0;
      return;
    }
    Pprev = P;
    if (k > 40) {
      err = 4;
      return;
    }
    if (sk > s) {
      vU = v;
      sU = sk;
      bracketed = true;
    } else {
      vL = v;
      sL = sk;
      if (!bracketed) {
        F *= F;
        v *= F;
        continue;
      }
    }
    const double w = vU - vL;
    double vN;
    if (w > 0.2 * vL) {
      vN = vL * std::exp((s - sL) * std::log(vU / vL) / (sU - sL));
    } else {
      if (w < 0.01 * vL) {
        const double vT = v + (s - sk) * w / (sU - sL);
        if (vL < vT && vT < vU) {
          v = vT;
          continue;
        }
      }
      vN = vL + (s - sL) * w / (sU - sL);
    }
    v = off_ends(vN, vL, vU);
  }
}

namespace {

// The volume of entropy s on the isotherm T (at or above Tc) by Brent's method in ln v, for when
// the entropy search fails: its start v = vmin exp((s - s0) / R) rests on the entropy at vmin,
// which an equation of the vapour alone gives far below any gas value (rubidium at 3000 K:
// -3.1e6 J/(kg K), an infinite start; R12 above Tc: 8e9 vmin), and its interpolation from there
// does not converge ("No convergence." for every supercritical R12, rubidium and cesium state).
// The entropy rises with v along an isotherm ((ds/dv)_T = (dP/dT)_v): a bracket from vmin up by
// decades from the volume R T / pc. True with v, P, u, h of the state.
bool isotherm_entropy_brent(double T, double s, double& v, double& P, double& u, double& h,
                            PRout prout) {
  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  auto at = [&](double lnv, double& f) {
    double Pk, uk, hk, sk;
    prout(T, Pk, std::exp(lnv), uk, hk, sk);
    f = sk - s;
    return std::isfinite(f);
  };
  double lo = std::log(l.vmin), flo, hi = std::log(std::max(l.vmin, c.R * T / c.pc)), fhi;
  if (!at(lo, flo) || flo > 0.0 || !at(hi, fhi)) return false;
  for (int k = 0; fhi < 0.0; ++k) {
    if (k == 30) return false;
    lo = hi;
    flo = fhi;
    hi += std::log(10.0);
    if (!at(hi, fhi)) return false;
  }
  common::BrentOptions o;
  o.rel_eps = 1e-15;
  const common::BrentResult r = common::brent_iterate(at, lo, hi, flo, fhi, o);
  if (r.status != common::BrentStatus::converged) return false;
  double sk;
  v = std::exp(r.x);
  prout(T, P, v, u, h, sk);
  return std::isfinite(P) && P > 0.0;
}

}  // namespace

void tszz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, LRout lrout, VRout vrout, int& err) {
  ts_search(T, P, v, u, h, s, x, prout, srout, lrout, vrout, err, true);
}

void ts_search(double& T, double& P, double& v, double& u, double& h, double& s, double& x,
               PRout prout, SRout srout, LRout lrout, VRout vrout, int& err,
               bool isotherm_fallback) {
  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  if (T < l.Tmin) {
    err = 2;
    return;
  }
  if (T > l.Tmax) {
    err = 3;
    return;
  }
  if (T >= c.Tc) {
    double s0;
    prout(T, P, l.vmin, u, h, s0);
    x = 1.0;
    const double F = std::max(2.0, std::exp((s - s0) / c.R));
    v = l.vmin * F;
    entropy_search(T, s, v, P, u, h, prout, nullptr, l.vmin, s0, false, 0.0, 0.0, F, err);
    if (err != 0 && isotherm_fallback && isotherm_entropy_brent(T, s, v, P, u, h, prout)) err = 0;
    return;
  }
  SatPair sp;
  err = satpair(T, sp, prout, srout, lrout, vrout);
  if (err != 0) return;
  if (s > sp.sg) {
    x = 1.0;
    const double F = std::max(2.0, std::exp((s - sp.sg) / c.R));
    v = sp.vg * F;
    entropy_search(T, s, v, P, u, h, prout, nullptr, sp.vg, sp.sg, false, 0.0, 0.0, F, err);
    return;
  }
  // Without a liquid equation an entropy just below the saturated liquid's, within the searches'
  // tolerance (the saturated liquid's own, given back in other units), is that liquid (it was
  // refused, "No liquid equation for this fluid.").
  const bool at_liquid = blocks.vapour_only && s < sp.sl && sp.sl - s < caloric_tolerance(3, T);
  if (s >= sp.sl || at_liquid) {
    P = sp.psat;
    x = at_liquid ? 0.0 : (s - sp.sl) / (sp.sg - sp.sl);
    v = (1.0 - x) * sp.vl + x * sp.vg;
    u = (1.0 - x) * sp.ul + x * sp.ug;
    h = (1.0 - x) * sp.hl + x * sp.hg;
    err = 0;
    return;
  }
  // Compressed liquid, bracketed between vmin and the saturated liquid.
  if (blocks.vapour_only) {
    err = kNoLiquidEquation;
    return;
  }
  const bool shifted = liquid_shifted(T);
  const LiquidShift sh = shifted ? liquid_shift(T, sp, prout) : LiquidShift{0.0, 0.0, 0.0};
  double P0, u0, h0, s0;
  prout(T, P0, l.vmin, u0, h0, s0);
  const double smin = s0 + sh.ds;
  if (smin > s) {
    err = 2;
    return;
  }
  // The unshifted liquid ends at the saturated liquid's volume with the equation's own entropy
  // there: an entropy above it (below the saturated liquid's) belongs to no state.
  double sU = sp.sl;
  if (!shifted) {
    double P1, u1, h1;
    prout(T, P1, sp.vl, u1, h1, sU);
    if (s > sU) {
      err = 4;
      return;
    }
  }
  x = 0.0;
  v = l.vmin + (sp.vl - l.vmin) * (s - smin) / (sU - smin);
  entropy_search(T, s, v, P, u, h, prout, shifted ? &sh : nullptr, l.vmin, smin, true, sp.vl, sU, 1.0, err);
  if (err != 0 && sp.sl - s < caloric_tolerance(3, T)) {
    // Within the searches' tolerance below the saturated liquid's entropy the search between
    // vmin and the saturated liquid may not settle (hexane's saturated liquid at 378 K given back
    // in kJ/(kg K): "No convergence."): the saturated liquid is the answer.
    P = sp.psat;
    v = sp.vl;
    u = sp.ul;
    h = sp.hl;
    err = 0;
  }
}

namespace {

// The temperature search of the (P, v) solver: tvzz at (T, v) until its pressure meets P.
// It stays at or above Tfloor and answers floor_err when the pressure there is still too high.
void vp_temperature_search(double& T, double P, double& v, double& u, double& h, double& s,
                           double& x, PRout prout, SRout srout, LRout lrout, VRout vrout,
                           bool haveL, double TL, double PL, bool haveU, double TU, double PU,
                           int& err, double Tfloor, int floor_err) {
  const Limszz& l = blocks.limszz;
  for (int k = 0;; ++k) {
    double PT = P;
    tvzz(T, PT, v, u, h, s, x, prout, srout, lrout, vrout, err);
    if (err != 0) return;
    if (std::fabs(PT - P) < 1e-6 * P) {
      err = 0;
      return;
    }
    if (k >= 41) {
      err = 4;
      return;
    }
    if (PT > P) {
      TU = T;
      PU = PT;
      haveU = true;
      if (!haveL) {
        if (T == Tfloor) {
          err = floor_err;
          return;
        }
        T = std::max(Tfloor, 0.8 * T);
        continue;
      }
    } else {
      TL = T;
      PL = PT;
      haveL = true;
      if (!haveU) {
        if (T == l.Tmax) {
          err = 3;
          return;
        }
        T = std::min(l.Tmax, 1.2 * T);
        continue;
      }
    }
    if (std::fabs(PT - P) < 0.01 * P) {
      const double TN = T - (PT - P) * (TU - TL) / (PU - PL);
      if (TL < TN && TN < TU) {
        T = TN;
        continue;
      }
    }
    const double TF = TL + (P - PL) * (TU - TL) / (PU - PL);
    T = off_ends(TF, TL, TU);
  }
}

}  // namespace

void vpzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, LRout lrout, VRout vrout, int& err) {
  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  if (P <= 0.0) {
    err = 7;
    return;
  }
  auto supercritical_path = [&] {
    if (v < l.vmin) {
      err = 1;
      return;
    }
    // Without a liquid equation a state at or above the critical pressure is searched at or
    // above Tc: below it the state would be a liquid.
    const bool above_tc = blocks.vapour_only && P >= c.pc && c.Tc > l.Tmin && c.Tc < l.Tmax;
    const double Tfloor = above_tc ? c.Tc : l.Tmin;
    T = std::clamp(P * v / c.R, Tfloor, l.Tmax);
    vp_temperature_search(T, P, v, u, h, s, x, prout, srout, lrout, vrout, false, 0.0, 0.0, false,
                          0.0, 0.0, err, Tfloor, above_tc ? kNoLiquidEquation : 2);
  };
  if (P >= c.pc) return supercritical_path();

  double Ts, dp, Pg = P;
  tseszz(Ts);
  int serr;
  satzz(Ts, Pg, dp, 2, srout, serr);
  // Between the vapour-pressure line's end at Tc and the critical pressure no saturated
  // state has the pressure: as at the critical pressure.
  if (serr == 27) return supercritical_path();
  auto vapour_branch = [&](double Tsat) {
    double P0, u0, h0, s0;
    prout(Tsat, P0, v, u0, h0, s0);
    const double Tid = P * v / c.R;
    T = std::min(l.Tmax, Tsat > Tid ? 1.2 * Tsat : Tid);
    vp_temperature_search(T, P, v, u, h, s, x, prout, srout, lrout, vrout, true, Tsat, P0, false,
                          0.0, 0.0, err, l.Tmin, 2);
  };
  if (serr == 2 || (serr == 4 && Ts == l.Tmin)) {
    // Below the saturation pressure at Tmin: a vapour at every admissible temperature.
    return vapour_branch(l.Tmin);
  }
  SatPair sp;
  if (serr != 0 || Ts > c.Tc || Ts < l.Tmin || Ts > l.Tmax ||
      satpair(Ts, sp, prout, srout, lrout, vrout) != 0)
    return supercritical_path();
  P = sp.psat;
  if (v > sp.vg) return vapour_branch(Ts);
  if (v >= sp.vl) {
    T = Ts;
    tvzz(T, P, v, u, h, s, x, prout, srout, lrout, vrout, err);
    return;
  }
  if (v >= l.vmin) {
    // A volume below the saturated liquid's at Ts by no more than the saturation temperature's
    // tolerance (1e-6 P in pressure) moves it is that liquid: a saturated liquid's own volume,
    // given back with its pressure, lies there when Ts comes out a little above its own (the
    // liquid's search then found no state, "No convergence.", and without a liquid equation
    // there is none).
    const double dT = 1e-6 * sp.psat / sp.dpsdt;
    double va, vb;
    lrout(Ts - dT, va);
    lrout(Ts + dT, vb);
    if (v >= std::min(va, vb)) {
      T = Ts;
      x = 0.0;
      u = sp.ul;
      h = sp.hl;
      s = sp.sl;
      err = 0;
      return;
    }
  }
  if (v < l.vmin) {
    err = 1;
    return;
  }
  if (blocks.vapour_only) {
    err = kNoLiquidEquation;
    return;
  }
  double P0, u0, h0, s0;
  prout(Ts, P0, v, u0, h0, s0);
  T = (l.Tmin + Ts) / 2.0;
  vp_temperature_search(T, P, v, u, h, s, x, prout, srout, lrout, vrout, false, 0.0, 0.0, true, Ts,
                        P0, err, l.Tmin, 2);
}

}  // namespace kova
