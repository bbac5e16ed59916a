// States from pairs with the vapour fraction, from v or P with u, h or s, and from (h, s):
// searches that may cross the saturation dome, built on the saturated pair.
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/brent.hpp"
#include "kova/kova.hpp"
#include "kova/solvers.hpp"

namespace kova {

void low_end(double& T, double& P, double& v, double& u, double& h, double& s, double& x,
             PRout prout, SRout srout, LRout lrout, VRout vrout, int& err) {
  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  T = l.Tmin;
  int kind = 0;
  double vb = 0.0;
  if (l.Tmin < c.Tc) {
    lrout(l.Tmin, v);
    vb = 1.02 * v;
    kind = 2;
  } else {
    v = c.R * l.Tmin / P;
  }
  tp1zz(l.Tmin, P, v, u, h, s, prout, kind, vb, err);
  if (err == 0) return;
  v = l.vmin;
  vpzz(T, P, v, u, h, s, x, prout, srout, lrout, vrout, err);
}

void txzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, VRout vrout, LRout lrout, int& err) {
  if (x < 0.0 || x > 1.0) {
    err = 6;
    return;
  }
  err = saturation_range(T);
  if (err != 0) return;
  SatPair sp;
  err = satpair(T, sp, prout, srout, lrout, vrout);
  if (err != 0) return;
  P = sp.psat;
  lever(sp, x, v, u, h, s);
}

void pxzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, VRout vrout, LRout lrout, int& err) {
  if (x < 0.0 || x > 1.0) {
    err = 6;
    return;
  }
  if (above_critical_pressure(P)) {
    err = 9;
    return;
  }
  double dp;
  tseszz(T);
  satzz(T, P, dp, 2, srout, err);
  if (err != 0) return;
  err = saturation_range(T);
  if (err != 0) return;
  SatPair sp;
  err = satpair(T, sp, prout, srout, lrout, vrout);
  if (err != 0) return;
  P = sp.psat;
  lever(sp, x, v, u, h, s);
}

namespace {

// The temperature T0 of the saturated liquid whose correlated volume is v, between Tw (v at or
// above the liquid's volume there: wet) and Tl (v below it), by bisection; false when v does not
// lie between the two. T0 is the wet side's end, where the (T, v) solver still answers the
// mixture.
bool saturated_liquid_at_volume(double v, double Tw, double Tl, LRout lrout, double& T0) {
  double vw, vt;
  lrout(Tw, vw);
  lrout(Tl, vt);
  if (!(Tw < Tl && vw <= v && v < vt)) return false;
  while (Tl - Tw > 1e-12 * Tl) {
    const double Tm = 0.5 * (Tw + Tl);
    double vm;
    lrout(Tm, vm);
    if (vm <= v)
      Tw = Tm;
    else
      Tl = Tm;
  }
  T0 = Tw;
  return true;
}

}  // namespace

namespace {
void vq_search(double& T, double& P, double& v, double& u, double& h, double& s, double& x, int kind,
               PRout prout, SRout srout, LRout lrout, VRout vrout, int& err, bool scan_first);
}  // namespace

void vqzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, int kind,
          PRout prout, SRout srout, LRout lrout, VRout vrout, int& err) {
  vq_search(T, P, v, u, h, s, x, kind, prout, srout, lrout, vrout, err, false);
  if (blocks.vapour_only && (err == 4 || err == kNoLiquidEquation)) {
    // An equation of the vapour alone has, along a wet isochore, states without a liquid
    // equation between T0 and Tc and garbage above Tc (pressures of 1e12 Pa at a metal's wet
    // density); the search over [Tmin, Tmax] wandered among them (cesium's mixture of 0.01
    // vapour at 1346 K: "No convergence."). It runs again from the first scanned state of the
    // isochore that holds the value.
    const int first = err;
    vq_search(T, P, v, u, h, s, x, kind, prout, srout, lrout, vrout, err, true);
    if (err != 0) err = first;
  }
}

namespace {
void vq_search(double& T, double& P, double& v, double& u, double& h, double& s, double& x, int kind,
               PRout prout, SRout srout, LRout lrout, VRout vrout, int& err, bool scan_first) {
  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  if (kind < 1 || kind > 3) {
    err = 24;
    return;
  }
  const double Y = selected(kind, u, h, s);
  double su, sh, ss, sx, sP;
  double TLo = l.Tmin, THi = l.Tmax;
  tvzz(TLo, sP, v, su, sh, ss, sx, prout, srout, lrout, vrout, err);
  if (err == kNoLiquidEquation && blocks.vapour_only && c.Tc > l.Tmin && c.Tc < l.Tmax) {
    // Without a liquid equation a volume below the saturated liquid's at Tmin has no state
    // there, but above Tc it is a dense fluid (a refrigerant just above its critical
    // temperature at several times its critical pressure): the search starts at Tc, and a value
    // below the one there belongs to a liquid.
    TLo = c.Tc;
    tvzz(TLo, sP, v, su, sh, ss, sx, prout, srout, lrout, vrout, err);
    if (err != 0) return;
    if (selected(kind, su, sh, ss) > Y) {
      err = kNoLiquidEquation;
      return;
    }
  }
  if (err != 0) return;
  double yLo = selected(kind, su, sh, ss);
  double yHi = 0.0, T0;
  bool upper_set = false;
  if (blocks.vapour_only && TLo < c.Tc &&
      saturated_liquid_at_volume(v, TLo, std::min(c.Tc, l.Tmax), lrout, T0)) {
    // Without a liquid equation a volume that the saturated liquid reaches at T0 has no state
    // between T0 and Tc: a value up to the saturated liquid's there is searched on the wet
    // side (the upper end at Tmax refused it, "No liquid equation for this fluid." or, above
    // Tc, the equation's dense fluid there lies below it, "T > Tmax").
    double P0, u0, h0, s0, x0;
    tvzz(T0, P0, v, u0, h0, s0, x0, prout, srout, lrout, vrout, err);
    const double y0 = selected(kind, u0, h0, s0);
    if (err == 0 && std::fabs(Y - y0) < caloric_tolerance(kind, T0)) {
      T = T0;
      P = P0;
      x = x0;
      if (kind != 1) u = u0;
      if (kind != 2) h = h0;
      if (kind != 3) s = s0;
      return;
    }
    if (err == 0 && Y < y0) {
      THi = T0;
      yHi = y0;
      upper_set = true;
    }
  }
  if (!upper_set) {
    tvzz(THi, sP, v, su, sh, ss, sx, prout, srout, lrout, vrout, err);
    if (err == 0) yHi = selected(kind, su, sh, ss);
  }
  if (yLo > Y) {
    if (err == 0) err = 2;
    return;
  }
  if (err != 0 || Y > yHi || !(sP > 0.0) || scan_first) {
    // The isochore's value need not rise all the way to Tmax: the metals' wet isochores lose u
    // and s near the top of their saturated states (lithium, whose range ends below Tc) or have
    // no saturated states there (sodium above 1890 K), and above Tc their vapour equation at a
    // wet state's density gives garbage (negative pressures). A wet state below was refused ("T >
    // Tmax", "No convergence."). The isochore is scanned upwards from TLo for the first
    // temperature whose state holds the value, which bounds the search.
    // Where no scanned state holds it, the isochore's highest value near the scan's highest
    // point may (lithium just below its Tmax).
    const int failed = err != 0 ? err : 3;
    bool found = false;
    constexpr int kScan = 24;
    const double T0s = TLo, T1s = THi, step = (T1s - T0s) / kScan, y0s = yLo;
    auto value_at = [&](double Ti, double& yi) {
      double Pi, ui, hi, si, xi;
      int ei;
      tvzz(Ti, Pi, v, ui, hi, si, xi, prout, srout, lrout, vrout, ei);
      if (ei != 0 || !(Pi > 0.0)) return false;
      yi = selected(kind, ui, hi, si);
      return true;
    };
    double Tbest = T0s, ybest = yLo;
    for (int i = 1; i < kScan && !found; ++i) {
      const double Ti = T0s + step * i;
      double yi;
      if (!value_at(Ti, yi)) continue;
      if (yi > ybest) {
        Tbest = Ti;
        ybest = yi;
      }
      if (yi < Y) {
        TLo = Ti;
        yLo = yi;
      } else {
        THi = Ti;
        yHi = yi;
        found = true;
      }
    }
    if (!found) {
      auto negative = [&](double t) {
        double yi;
        return value_at(t, yi) ? -yi : -yLo;
      };
      const double lo = std::max(T0s, Tbest - step), hi = std::min(T1s, Tbest + step);
      const double Tm = common::brent_minimum(negative, lo, hi, Tbest).x;
      double ym;
      if (value_at(Tm, ym) && ym > Y - caloric_tolerance(kind, Tm)) {
        if (ym < Y) {
          // The highest value is the given one within the tolerance: its state is the answer.
          T = Tm;
          tvzz(T, P, v, su, sh, ss, x, prout, srout, lrout, vrout, err);
          if (kind != 1) u = su;
          if (kind != 2) h = sh;
          if (kind != 3) s = ss;
          return;
        }
        // The colder side of the highest value: from the last scanned state below it.
        TLo = Tbest < Tm ? Tbest : lo;
        if (!value_at(TLo, yLo) || yLo > Y) {
          TLo = T0s;
          yLo = y0s;
        }
        THi = Tm;
        yHi = ym;
        found = true;
      }
    }
    if (!found) {
      err = failed;
      return;
    }
    err = 0;
  }
  double sigma = (THi - TLo) / (yHi - yLo);
  double Tr = TLo, yr = yLo, Pprev = 0.0;
  // The saturated liquid at T0 (between Tmin and Tupper) where the saturated liquid's volume
  // reaches v, into the slots when it holds the value within the tolerance.
  auto saturated_liquid_answer = [&](double Tupper) {
    double T0, P0, u0, h0, s0, x0;
    int e0;
    if (!saturated_liquid_at_volume(v, l.Tmin, Tupper, lrout, T0)) return false;
    tvzz(T0, P0, v, u0, h0, s0, x0, prout, srout, lrout, vrout, e0);
    if (e0 != 0 || !(std::fabs(Y - selected(kind, u0, h0, s0)) < caloric_tolerance(kind, T0))) return false;
    T = T0;
    P = P0;
    x = x0;
    if (kind != 1) u = u0;
    if (kind != 2) h = h0;
    if (kind != 3) s = s0;
    return true;
  };
  for (int k = 0;; ++k) {
    const double Tn = Tr + sigma * (Y - yr);
    if (Tn > THi) {
      T = (Tr + THi) / 2.0;
    } else if (Tn < TLo) {
      T = (Tr + TLo) / 2.0;
    } else {
      const double d = 0.2 * (THi - TLo);
      if (0.001 * Tn > d) {
        T = Tn - TLo < d ? Tn + d : Tn;
        if (THi - T < d) T -= d;
      } else {
        T = Tn;
      }
    }
    tvzz(T, P, v, su, sh, ss, x, prout, srout, lrout, vrout, err);
    if (err == kNoLiquidEquation && blocks.vapour_only && T < c.Tc && TLo < T) {
      // Between the temperature T0 where the saturated liquid's volume reaches v and Tc there is
      // no state. A value up to the saturated liquid's at T0 lies on the wet side, below T0 (the
      // saturated liquid itself, given back, went on above Tc and met the equation's dense
      // fluid there: R13's at 151 K answered 305 K and 707 bar).
      double T0;
      if (saturated_liquid_at_volume(v, TLo, T, lrout, T0)) {
        double P0, u0, h0, s0, x0;
        int e0;
        tvzz(T0, P0, v, u0, h0, s0, x0, prout, srout, lrout, vrout, e0);
        const double y0 = selected(kind, u0, h0, s0);
        if (e0 == 0 && Y <= y0 + caloric_tolerance(kind, T0)) {
          if (std::fabs(Y - y0) < caloric_tolerance(kind, T0)) {
            T = T0;
            P = P0;
            x = x0;
            if (kind != 1) u = u0;
            if (kind != 2) h = h0;
            if (kind != 3) s = s0;
            err = 0;
            return;
          }
          THi = Tr = T0;
          yHi = yr = y0;
          sigma = (THi - TLo) / (yHi - yLo);
          continue;
        }
      }
    }
    if (err == kNoLiquidEquation && blocks.vapour_only && T < c.Tc && TLo < c.Tc && c.Tc < THi) {
      // A volume that is wet at low temperatures has no state between the temperature where
      // the saturated liquid reaches it and Tc. Above Tc it is a dense fluid: where the value at
      // Tc lies below the given one, the search goes on between Tc and the upper end.
      double Tc = c.Tc, Pc, uc, hc, sc, xc;
      tvzz(Tc, Pc, v, uc, hc, sc, xc, prout, srout, lrout, vrout, err);
      if (err != 0) return;
      const double yc = selected(kind, uc, hc, sc);
      if (yc > Y) {
        err = kNoLiquidEquation;
        return;
      }
      TLo = Tr = c.Tc;
      yLo = yr = yc;
      sigma = (THi - TLo) / (yHi - yLo);
      continue;
    }
    if (err != 0) {
      // Around T0 the iterates alternate between the wet side and the equation's liquid (its
      // pressure even negative) until the bracket collapses: the saturated liquid at T0 is the
      // answer where it holds the value.
      if (!blocks.vapour_only && saturated_liquid_answer(std::min(THi, c.Tc))) err = 0;
      return;
    }
    const double y = selected(kind, su, sh, ss);
    if (std::fabs(Y - y) < caloric_tolerance(kind, T) && std::fabs(P - Pprev) < 1e-5 * P) {
      if (kind != 1) u = su;
      if (kind != 2) h = sh;
      if (kind != 3) s = ss;
      err = 0;
      if (x == 0.0 && T < c.Tc && !blocks.vapour_only) {
        // A liquid of the equation just above T0, where the saturated liquid's volume reaches v,
        // lies below the saturation pressure (the equation's liquid is less dense than the
        // saturated liquid's correlation) and is no state; where the saturated liquid at T0 has
        // the value too (the saturated liquid given back), it is the answer.
        double ps, dps;
        srout(T, ps, dps);
        if (P < ps - 1e-6 * ps) saturated_liquid_answer(T);
      }
      return;
    }
    if (k > 40) {
      // The search also waits for the pressure to settle between two iterates, and ran out of
      // steps with the last one holding the value (water's mixture of 0.99 vapour at 343 K from
      // (v, s): T right to 1e-5 K, "No convergence."): that state is the answer. Near T0 the
      // equation's liquid pressure changes by bars per millikelvin: a saturated liquid given
      // back is that liquid where it holds the value.
      if (std::fabs(Y - y) < caloric_tolerance(kind, T) && (x > 0.0 || blocks.vapour_only)) {
        if (kind != 1) u = su;
        if (kind != 2) h = sh;
        if (kind != 3) s = ss;
        err = 0;
        return;
      }
      if (!blocks.vapour_only && saturated_liquid_answer(std::min(THi, c.Tc))) {
        err = 0;
        return;
      }
      // Its steps may also creep or cycle inside the bracket (water's mixture of 0.99 vapour at
      // 295 K and 367 K): Brent's method in the bracket, to the same tolerance on the value.
      if (y > Y) {
        THi = T;
        yHi = y;
      } else {
        TLo = T;
        yLo = y;
      }
      if (TLo < THi && yLo <= Y && Y <= yHi) {
        double Pb, ub, hb, sb, xb;
        auto eval = [&](double t, double& f) {
          int eb;
          tvzz(t, Pb, v, ub, hb, sb, xb, prout, srout, lrout, vrout, eb);
          if (eb != 0) return false;
          f = selected(kind, ub, hb, sb) - Y;
          return std::fabs(f) >= caloric_tolerance(kind, t) || !(xb > 0.0 || blocks.vapour_only);
        };
        common::BrentOptions o;
        o.rel_eps = 1e-14;
        o.max_iter = 60;
        const common::BrentResult r = common::brent_iterate(eval, TLo, THi, yLo - Y, yHi - Y, o);
        double fr = std::numeric_limits<double>::quiet_NaN();
        if (!eval(r.b, fr) && std::fabs(fr) < caloric_tolerance(kind, r.b) && (xb > 0.0 || blocks.vapour_only)) {
          T = r.b;
          P = Pb;
          x = xb;
          if (kind != 1) u = ub;
          if (kind != 2) h = hb;
          if (kind != 3) s = sb;
          err = 0;
          return;
        }
      }
      err = 4;
      return;
    }
    if (std::fabs(y - yLo) > std::fabs(yHi - y))
      sigma = (THi - T) / (yHi - y);
    else
      sigma = (T - TLo) / (y - yLo);
    Pprev = P;
    if (y > Y) {
      THi = T;
      yHi = y;
    } else {
      TLo = T;
      yLo = y;
    }
    Tr = T;
    yr = y;
  }
}
}  // namespace

namespace {
void pq_regula_falsi(double& T, double& P, double& v, double& u, double& h, double& s, double& x,
                     int kind, double Y, double TLo, double yLo, double THi, double yHi,
                     PRout prout, SRout srout, LRout lrout, VRout vrout, int& err);

// The (P, u/h/s) search. own_request: the request's own search rather than the (h, s) search's
// inner one, which reads the compressed liquid's search near the saturated liquid (a failed
// one's estimate included) as points of the isentrope and keeps the search as it always ran:
// only the request's own answers a value within the searches' tolerance of a saturated phase
// as that phase (an equation of the vapour alone does so for the liquid in both), and starts a
// vapour equation's search above the critical pressure at vmin where (Tc, P) lies below it.
void pq_search(double& T, double& P, double& v, double& u, double& h, double& s, double& x, int kind,
               PRout prout, SRout srout, LRout lrout, VRout vrout, int& err,
               bool own_request);
}  // namespace

void pqzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, int kind,
          PRout prout, SRout srout, LRout lrout, VRout vrout, int& err) {
  pq_search(T, P, v, u, h, s, x, kind, prout, srout, lrout, vrout, err, true);
}

namespace {
void pq_search(double& T, double& P, double& v, double& u, double& h, double& s, double& x, int kind,
               PRout prout, SRout srout, LRout lrout, VRout vrout, int& err,
               bool own_request) {
  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  if (kind < 1 || kind > 3) {
    err = 24;
    return;
  }
  if (P <= 0.0) {
    err = 7;
    return;
  }
  const double Y = selected(kind, u, h, s);
  double TLo, yLo, THi, yHi;
  double su, sh, ss, sv, sx;
  // The low end: the state at (Tmin, P) on its liquid root, else at vmin.
  // Whether the low end is the equation's liquid at (Tmin, P), whose value lacks the
  // saturated-liquid shift that every liquid of the search carries.
  bool unshifted_liquid_end = false;
  auto lower_end = [&]() -> bool {
    double Tl, Pl = P;
    low_end(Tl, Pl, sv, su, sh, ss, sx, prout, srout, lrout, vrout, err);
    if (err != 0) return false;
    TLo = Tl;
    yLo = selected(kind, su, sh, ss);
    unshifted_liquid_end = Tl == l.Tmin && l.Tmin < c.Tc;
    return true;
  };
  // Where the saturated liquid's volume at Tmin lies below vmin (pentane), neither the liquid at
  // (Tmin, P) nor the state at (vmin, P) exists ("No convergence." for liquids from (P, u/h/s)):
  // the low end of a liquid's search is the liquid at the lowest temperature whose saturated
  // liquid reaches vmin, below Ttop.
  auto liquid_range_end = [&](double Ttop) -> bool {
    double va, vb;
    lrout(l.Tmin, va);
    lrout(Ttop, vb);
    if (!(va < l.vmin && vb > l.vmin)) return false;
    double a = l.Tmin, b = Ttop;
    while (b - a > 1e-9 * b) {
      const double m = 0.5 * (a + b);
      double vm;
      lrout(m, vm);
      (vm < l.vmin ? a : b) = m;
    }
    double Tl = b, Pl = P;
    int e;
    tpzz(Tl, Pl, sv, su, sh, ss, sx, prout, srout, lrout, vrout, e);
    if (e != 0) return false;
    TLo = Tl;
    yLo = selected(kind, su, sh, ss);
    err = 0;
    return true;
  };
  auto upper_end = [&]() -> bool {
    double Tu = l.Tmax, Pu = P;
    tpzz(Tu, Pu, sv, su, sh, ss, sx, prout, srout, lrout, vrout, err);
    if (err != 0) return false;
    THi = Tu;
    yHi = selected(kind, su, sh, ss);
    return true;
  };
  double Tsat = 0.0, dp;
  bool saturation_at_P = P < c.pc;
  bool near_vapour = false;
  SatPair sp;
  if (saturation_at_P) {
    tseszz(Tsat);
    satzz(Tsat, P, dp, 2, srout, err);
    // The vapour-pressure line ends at Tc a little below the critical pressure (water
    // 220.88 of 220.89 bar): between them no saturated state has the pressure, and the
    // state is searched as at the critical pressure (it was refused, "T = Tc and
    // saturation requested", whatever u, h or s: a critical pressure given in psia
    // arrives a rounding below it).
    if (err == 27) {
      saturation_at_P = false;
      err = 0;
    }
  }
  bool have_pair = false;
  if (saturation_at_P && err == 0 && saturation_range(Tsat) == 0) {
    // Just below the critical pressure the saturated pair at Tsat may not be built (its
    // vapour's volume search fails near Tc): then no state of this pressure is wet that the
    // library could give, and the state is searched as at the critical pressure (ammonia's
    // liquid at 303 K and 116.06 bar, 0.2 % below its critical pressure, was refused from
    // (P, s): "No convergence.").
    have_pair = satpair(Tsat, sp, prout, srout, lrout, vrout) == 0;
    if (!have_pair) saturation_at_P = false;
  }
  if (saturation_at_P) {
    if (err == 2 || (err == 4 && Tsat == l.Tmin)) {
      // Below the saturation pressure at Tmin: a vapour at every admissible temperature,
      // searched between Tmin and Tmax like a superheated vapour.
      double Tl = l.Tmin, Pl = P;
      tpzz(Tl, Pl, sv, su, sh, ss, sx, prout, srout, lrout, vrout, err);
      if (err != 0) return;
      TLo = Tl;
      yLo = selected(kind, su, sh, ss);
      x = 1.0;
      if (!upper_end()) return;
      return pq_regula_falsi(T, P, v, u, h, s, x, kind, Y, TLo, yLo, THi, yHi, prout, srout, lrout,
                             vrout, err);
    }
    if (err != 0) return;
    err = saturation_range(Tsat);
    if (err != 0) return;
    if (!have_pair) err = satpair(Tsat, sp, prout, srout, lrout, vrout);
    if (err != 0) return;
    P = sp.psat;
    double yl, yg;
    switch (kind) {
      case 1: yl = sp.ul; yg = sp.ug; break;
      case 2: yl = sp.hl; yg = sp.hg; break;
      default: yl = sp.sl; yg = sp.sg; break;
    }
    // A value just below the saturated liquid's, within the searches' tolerance, is that
    // liquid: a saturated liquid's own value, given back, lies there when the saturation
    // temperature found for P is a little above its own. Below Tsat the compressed liquid's
    // search crossed the jump between the equation's liquid and the saturated liquid ("No
    // convergence.", or a liquid up to 0.1 K colder with another entropy), and an equation of
    // the vapour alone has no liquid there.
    const bool at_liquid = Y < yl && yl - Y < caloric_tolerance(kind, Tsat) &&
                           (own_request || blocks.vapour_only);
    auto mixture = [&](double xm) {
      T = Tsat;
      x = xm;
      double vv, uu, hh, ssx;
      lever(sp, x, vv, uu, hh, ssx);
      v = vv;
      if (kind != 1) u = uu;
      if (kind != 2) h = hh;
      if (kind != 3) s = ssx;
      err = 0;
    };
    if ((yl <= Y || at_liquid) && Y <= yg) return mixture(at_liquid ? 0.0 : (Y - yl) / (yg - yl));
    if (Y > yg) {
      // A value just above the saturated vapour's, within the searches' tolerance, is that
      // vapour where the superheated search from Tsat finds no state (near the critical point
      // the vapour's value rises steeply from Tsat: "No convergence.").
      near_vapour = Y - yg < caloric_tolerance(kind, Tsat) && own_request;
      TLo = Tsat;
      yLo = yg;
      x = 1.0;
      if (!upper_end()) return near_vapour ? mixture(1.0) : void();
    } else {
      if (sp.vl < l.vmin) {
        err = 1;
        return;
      }
      if (blocks.vapour_only) {
        err = kNoLiquidEquation;
        return;
      }
      if (!lower_end() && !liquid_range_end(Tsat)) return;
      x = 0.0;
      THi = Tsat;
      yHi = yl;
    }
  } else if (blocks.vapour_only && c.Tc > l.Tmin && c.Tc < l.Tmax) {
    // Without a liquid equation the search at or above the critical pressure starts at Tc: a
    // value below the one there belongs to a liquid.
    double Tl = c.Tc, Pl = P;
    tpzz(Tl, Pl, sv, su, sh, ss, sx, prout, srout, lrout, vrout, err);
    bool at_vmin = false;
    if (err == 1 && own_request) {
      // At (Tc, P) the state lies below vmin (a refrigerant at twenty times its critical
      // pressure): the isobar's lowest admissible state is the one at vmin, whose temperature
      // lies above Tc, as for the low end of the other substances (the search refused every
      // state of the pressure, "v < vmin").
      Tl = c.Tc;
      sv = l.vmin;
      vpzz(Tl, Pl, sv, su, sh, ss, sx, prout, srout, lrout, vrout, err);
      at_vmin = err == 0;
    }
    if (err != 0) return;
    TLo = Tl;
    yLo = selected(kind, su, sh, ss);
    if (yLo > Y) {
      err = at_vmin ? 1 : kNoLiquidEquation;
      return;
    }
    if (!upper_end()) return;
  } else {
    if (!lower_end()) return;
    if (!upper_end()) return;
  }
  pq_regula_falsi(T, P, v, u, h, s, x, kind, Y, TLo, yLo, THi, yHi, prout, srout, lrout, vrout,
                  err);
  if (err != 0 && near_vapour) {
    T = Tsat;
    x = 1.0;
    double vv, uu, hh, ssx;
    lever(sp, x, vv, uu, hh, ssx);
    v = vv;
    if (kind != 1) u = uu;
    if (kind != 2) h = hh;
    if (kind != 3) s = ssx;
    err = 0;
    return;
  }
  if ((err == 2 || err == 4) && unshifted_liquid_end) {
    // The low end's value without the shift lies off the liquids' values near Tmin (water at
    // 273.05 K: 'T < Tmin'; propane and ethane 0.05 K above Tmin: 'No convergence.'): the
    // search runs again from the liquid at (Tmin, P) as the (T, P) solver gives it.
    double Tl = l.Tmin, Pl = P;
    int e;
    tpzz(Tl, Pl, sv, su, sh, ss, sx, prout, srout, lrout, vrout, e);
    if (e == 0 && sx == 0.0) {
      x = 0.0;
      pq_regula_falsi(T, P, v, u, h, s, x, kind, Y, l.Tmin, selected(kind, su, sh, ss), THi, yHi,
                      prout, srout, lrout, vrout, err);
    }
  }
}

}  // namespace

namespace {

// Regula falsi on T between the ends (TLo, yLo) and (THi, yHi) of a constant-pressure search.
void pq_regula_falsi(double& T, double& P, double& v, double& u, double& h, double& s, double& x,
                     int kind, double Y, double TLo, double yLo, double THi, double yHi,
                     PRout prout, SRout srout, LRout lrout, VRout vrout, int& err) {
  const Critzz& c = blocks.critzz;
  double su, sh, ss;
  if (yLo > Y) {
    err = 2;
    return;
  }
  if (Y > yHi) {
    err = 3;
    return;
  }
  T = TLo + (Y - yLo) * (THi - TLo) / (yHi - yLo);
  // For the entropy near vc a state within 0.1 % of s is taken: where the volume merely passes vc
  // (propane at 618 K and 212 bar) that left T 0.3 K off. The search goes on to the ordinary
  // tolerance and falls back on the first such state where it cannot reach it.
  struct Loose {
    bool found = false;
    double T = 0, v = 0, u = 0, h = 0, s = 0, x = 0;
  } loose;
  auto answer = [&](double Ta, double va, double ua, double ha, double sa, double xa) {
    T = Ta;
    v = va;
    x = xa;
    if (kind != 1) u = ua;
    if (kind != 2) h = ha;
    if (kind != 3) s = sa;
    if (P > c.pc) x = T > c.Tc ? 1.0 : 0.0;
    err = 0;
  };
  for (int k = 0;; ++k) {
    tpzz(T, P, v, su, sh, ss, x, prout, srout, lrout, vrout, err);
    if (err != 0) {
      if (loose.found) answer(loose.T, loose.v, loose.u, loose.h, loose.s, loose.x);
      return;
    }
    const double y = selected(kind, su, sh, ss);
    if (std::fabs(Y - y) < caloric_tolerance(kind, T)) return answer(T, v, su, sh, ss, x);
    if (!loose.found && kind == 3 && std::fabs(v - c.vc) / c.vc < 0.01 &&
        std::fabs(Y - y) < 0.001 * std::fabs(Y))
      loose = {true, T, v, su, sh, ss, x};
    if (k > 40) {
      if (loose.found) return answer(loose.T, loose.v, loose.u, loose.h, loose.s, loose.x);
      // The last iterate's other two properties go with the failure, as an estimate.
      if (kind != 1) u = su;
      if (kind != 2) h = sh;
      if (kind != 3) s = ss;
      err = 4;
      return;
    }
    if (y > Y) {
      THi = T;
      yHi = y;
    } else {
      TLo = T;
      yLo = y;
    }
    double Tn = T + (Y - y) * (THi - TLo) / (yHi - yLo);
    if (TLo <= Tn && Tn <= THi) {
      T = Tn;
    } else {
      Tn = TLo + (Y - yLo) * (THi - TLo) / (yHi - yLo);
      T = off_ends(Tn, TLo, THi);
    }
  }
}

}  // namespace

void vxzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, VRout vrout, LRout lrout, int& err) {
  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  if (x < 0.0 || x > 1.0) {
    err = 6;
    return;
  }
  // The mixture at t into T, P, u, h, s and vm; the code of a failure.
  auto mixture = [&](double t, double& vm) {
    int e = saturation_range(t);
    if (e != 0) return e;
    SatPair sp;
    e = satpair(t, sp, prout, srout, lrout, vrout);
    if (e != 0) return e;
    T = t;
    P = sp.psat;
    lever(sp, x, vm, u, h, s);
    return 0;
  };
  double fLo;
  T = l.Tmin;
  err = mixture(l.Tmin, fLo);
  if (err != 0) return;
  if (fLo == v) return;
  // The mixture volume falls as T rises, except near x = 0, where it rises from the liquid
  // volume at Tmin to vc.
  const bool rising = fLo < c.vc;
  if (rising ? v < fLo : v > fLo) {
    err = 2;
    return;
  }
  // The upper end: the critical point, or Tmax where the range ends below Tc (lithium,
  // mercury).
  double THi = c.Tc, fHi = c.vc;
  if (l.Tmax < c.Tc) {
    THi = l.Tmax;
    err = mixture(l.Tmax, fHi);
    if (err != 0) return;
    if (fHi == v) return;
  }
  if (rising ? v > fHi : v < fHi) {
    // Beyond the upper end's volume on the far side: the mixture volume of a fraction away from
    // 0 and 1 turns back near the critical point (towards vc), and mercury's of a little vapour
    // near 1450 K, below its Tmax. A volume between the turning point and the end belongs to
    // two mixtures; the colder one is answered, below the turning point, which a scan of the
    // range and Brent's minimiser around its extreme find.
    const double sign = rising ? -1.0 : 1.0;
    auto turned = [&](double t) {
      double vm;
      return mixture(t, vm) == 0 ? sign * vm : sign * c.vc;
    };
    constexpr int kScan = 24;
    const double step = (THi - l.Tmin) / kScan;
    double Tbest = THi - step, fbest = turned(Tbest);
    for (int i = 1; i < kScan - 1; ++i) {
      const double ti = l.Tmin + step * i, fi = turned(ti);
      if (fi < fbest) {
        Tbest = ti;
        fbest = fi;
      }
    }
    const double Tt = common::brent_minimum(turned, std::max(l.Tmin, Tbest - step),
                                            std::min(THi, Tbest + step), Tbest)
                          .x;
    const double ft = sign * turned(Tt);
    if (rising ? v > ft : v < ft) {
      err = l.Tmax < c.Tc ? 3 : 9;
      return;
    }
    THi = Tt;
    fHi = ft;
  }
  // Brent's method in ln v. A temperature without a saturated pair (sodium and potassium have
  // none below their critical point) steers the search like the upper end; no answer rests
  // on it. The search runs to rounding: within 0.1 % in volume the temperature of a mixture
  // near the liquid (which changes its volume little with T) was kelvins off.
  const double gHi = std::log(fHi / v);
  auto eval = [&](double t, double& g, bool& failed) {
    double vm;
    if (mixture(t, vm) != 0) {
      failed = true;
      g = gHi;
    } else {
      g = std::log(vm / v);
    }
    return true;
  };
  common::BrentOptions o;
  o.rel_eps = 1e-13;
  const common::BrentResult r = common::brent_iterate(eval, l.Tmin, THi, std::log(fLo / v), gHi, o);
  double vm = 0.0;
  if (r.status != common::BrentStatus::converged || mixture(r.x, vm) != 0 ||
      std::fabs(vm - v) >= 0.001 * v) {
    err = 4;
    return;
  }
  err = 0;
}

namespace {

// For an equation of the vapour alone: whether (h, s) lies on the wet part of the isentrope s,
// at or below the enthalpy where that part ends: the saturated liquid whose entropy is s, or,
// where the saturated states end first (near Tc, or sodium above 1890 K), the mixture of entropy
// s at the last of them. The saturated liquid's entropy rises with T from Tmin, but a metal's
// Clapeyron liquid can turn back below Tc: the first temperature of a scan whose liquid's entropy
// exceeds s, or that has no saturated pair, bounds a bisection for that end.
bool wet_part_holds(double h, double s, PRout prout, SRout srout, VRout vrout, LRout lrout) {
  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  SatPair sp, last;
  if (satpair(l.Tmin, last, prout, srout, lrout, vrout) != 0 || !(last.sl <= s)) return false;
  double a = l.Tmin, b = 0.0;
  constexpr int kScan = 24;
  const double top = std::min(c.Tc, l.Tmax), step = (top - l.Tmin) / kScan;
  for (int i = 1; i <= kScan && b == 0.0; ++i) {
    const double t = i == kScan ? top * (1.0 - 1e-9) : l.Tmin + step * i;
    if (satpair(t, sp, prout, srout, lrout, vrout) == 0 && sp.sl <= s) {
      a = t;
      last = sp;
    } else {
      b = t;
    }
  }
  for (int i = 0; b != 0.0 && i < 60 && b - a > 1e-9 * b; ++i) {
    const double m = 0.5 * (a + b);
    if (satpair(m, sp, prout, srout, lrout, vrout) == 0 && sp.sl <= s) {
      a = m;
      last = sp;
    } else {
      b = m;
    }
  }
  const double xm = std::clamp((s - last.sl) / (last.sg - last.sl), 0.0, 1.0);
  return h <= last.hl + xm * (last.hg - last.hl) + caloric_tolerance(2, a);
}

// The pressure search along the isentrope as the library has always run it: from the saturation
// pressure just above Tmin upwards, regula falsi on the enthalpy.
void hs_search(double& T, double& P, double& v, double& u, double& h, double& s, double& x,
               PRout prout, SRout srout, VRout vrout, LRout lrout, int& err) {
  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  // Lower start: the saturated vapour just above Tmin.
  double PL = 0.0, hL = 0.0;
  const double T1 = l.Tmin + 0.01;
  if (T1 <= c.Tc && T1 <= l.Tmax) {
    SatPair sp;
    if (satpair(T1, sp, prout, srout, lrout, vrout) == 0) {
      PL = sp.psat;
      hL = sp.hg;
    } else {
      double dp;
      srout(T1, PL, dp);
    }
  }
  // Upper start: the isentrope at Tmax. Its failures are not returned; a stage that fails
  // before it has a pressure leaves the critical pressure. A liquid's entropy lies below the
  // entropy at (Tmax, vmin): then the isentrope leaves the admissible range before Tmax, the
  // stage ends below vmin, and its pressure bounds the search without an enthalpy to
  // interpolate with.
  double PU = c.pc, hU = hL + c.R * l.Tmax;
  bool upper_known = false;
  {
    double Tu = l.Tmax, vu = 0.0, uu, su = s, xu;
    int eu;
    ts_search(Tu, PU, vu, uu, hU, su, xu, prout, srout, lrout, vrout, eu, false);
    upper_known = eu == 0 && vu >= l.vmin && std::isfinite(PU) && std::isfinite(hU);
    if (!upper_known) {
      // No admissible state lies above the pressure at (Tmax, vmin).
      double uu2, hh2, ss2;
      prout(l.Tmax, PU, l.vmin, uu2, hh2, ss2);
      // An equation that describes the vapour alone (Martin-Hou, the metals' virial series)
      // can give a negative pressure there: a hundred times the critical pressure then bounds
      // the search instead (pressures without a state above it move the bound down).
      if (!(std::isfinite(PU) && PU > PL)) PU = 100.0 * c.pc;
    }
  }
  const double Pfloor = PL + 0.01;
  P = Pfloor;
  bool lower_known = true;
  int wet_part = 0;  // 0 not known yet, 1 h on the isentrope's wet part, 2 not
  for (int k = 0;; ++k) {
    double hk = std::numeric_limits<double>::quiet_NaN();
    pq_search(T, P, v, u, hk, s, x, 3, prout, srout, lrout, vrout, err, false);
    if (blocks.vapour_only && err == kNoLiquidEquation && P >= c.pc && k > 0 && P < PU) {
      // At or above the critical pressure an equation of the vapour alone refuses the entropy
      // when the isentrope lies below Tc there: it reaches Tc at a higher pressure, so this
      // one bounds the search from below (without an enthalpy to interpolate with), unless h
      // lies on the isentrope's wet part, which ends at the saturated liquid of entropy s below
      // the critical pressure (the enthalpy rises with the pressure along the isentrope; the
      // wet states of R11-R23 and the metals went up here and did not converge).
      if (wet_part == 0) wet_part = wet_part_holds(h, s, prout, srout, vrout, lrout) ? 1 : 2;
      if (wet_part == 1) {
        PU = P;
        upper_known = false;
        P = 0.5 * (PL + PU);
        if (k > 100) return;
        continue;
      }
      PL = P;
      lower_known = false;
      P = 0.5 * (PL + PU);
      if (k > 100) return;
      continue;
    }
    const bool vapour_only_beyond = blocks.vapour_only && (err == kNoLiquidEquation || err == 1);
    if ((err == 2 || err == 3 || vapour_only_beyond || (err == 4 && !std::isfinite(hk))) && k > 0 &&
        P > PL) {
      // No state of this entropy between Tmin (or vmin) and Tmax at this pressure (or, for an
      // equation of the vapour alone, only a liquid or a volume below vmin at Tc): the
      // isentrope left the admissible range below it, so it bounds the search from above.
      PU = P;
      upper_known = false;
      P = 0.5 * (PL + PU);
      if (k > 100) {
        err = 4;
        return;
      }
      continue;
    }
    if (err != 0 && err != 4) return;
    if (std::fabs(hk - h) < 1e-5 * std::fabs(h)) return;
    if (k > 100) {
      err = 4;
      return;
    }
    if (hk < h) {
      PL = P;
      hL = hk;
      lower_known = true;
      if (T == l.Tmin) {
        err = 2;
        return;
      }
    } else {
      PU = P;
      hU = hk;
      upper_known = true;
      if (T == l.Tmax) {
        err = 3;
        return;
      }
    }
    if (!upper_known || !lower_known) {
      P = 0.5 * (PL + PU);
      continue;
    }
    const double Ps = P - (hk - h) * (PU - PL) / (hU - hL);
    // The secant step near the target is taken only inside the bracket: outside it (even
    // below zero, where the inner solve would refuse the pressure) it is no estimate at all.
    if (std::fabs(hk - h) < 0.01 * std::fabs(h) && l.Tmin + 0.01 < T && T < l.Tmax && Ps > PL &&
        Ps < PU) {
      P = Ps;
    } else {
      double PN = PL + 0.5 * (h - hL) * (PU - PL) / (hU - hL);
      PN = off_ends(PN, PL, PU);
      if (PN < 0.0) PN = Pfloor;
      P = std::min(PN, PU);
    }
  }
}

// On the isentrope the enthalpy rises with the pressure (dh = v dP at constant s), so h fixes the
// pressure. The search above misses two kinds of state that the (P, s) solver finds: a vapour
// below the saturation pressure at Tmin lies under its floor, and on a liquid, whose enthalpy
// hardly changes with pressure, the regula falsi keeps its end in the two-phase region and creeps
// towards the answer from one side. Where it fails, the pressure is looked for again: a bracket
// by decades from the pressure where it stopped, then Brent's method in ln P to the stopping test of the
// search (|hk - h| < 1e-5 |h|). Near the saturated liquid the model's isentrope is not monotonic
// (the compressed liquid's shifted enthalpy lies below the wet state's at the same entropy), so
// a liquid can share its h and s with a wet state at a lower pressure: where the answer is wet
// and the liquid branch above it crosses h too, the liquid is taken (the search above finds such
// wet states itself). True with the state found.
bool hs_fallback(double P0, double& T, double& P, double& v, double& u, double h, double s, double& x,
                 PRout prout, SRout srout, LRout lrout, VRout vrout) {
  const Critzz& c = blocks.critzz;
  struct Point {
    double T, P, v, u, x, hk;
    int err;
  } found{};
  bool done = false;
  double last_x = -1.0;
  // The residual at ln P: hk - h; a pressure without a state of this entropy between Tmin and
  // Tmax lies below the answer (err 2: the isentrope reaches Tmin) or above it (err 3).
  // The highest ln P at which a state of this entropy lay below h.
  double highest_below = -std::numeric_limits<double>::infinity();
  auto at = [&](double lnP, double& f, bool& failed) -> bool {
    Point q{0.0, std::exp(lnP), 0.0, 0.0, 0.0, std::numeric_limits<double>::quiet_NaN(), 0};
    double sk = s;
    pq_search(q.T, q.P, q.v, q.u, q.hk, sk, q.x, 3, prout, srout, lrout, vrout, q.err, false);
    last_x = q.x;
    failed = false;
    if ((q.err == 0 || q.err == 4) && std::isfinite(q.hk)) {
      f = q.hk - h;
      if (q.err == 0 && std::fabs(f) < 1e-5 * std::fabs(h)) {
        found = q;
        done = true;
      }
      if (f < 0.0) highest_below = std::max(highest_below, lnP);
      return true;
    }
    if (q.err != 2 && q.err != 3) return false;
    failed = true;
    // Code 2 says the entropy lies below the lowest admissible state's at this pressure: at low
    // pressures the isentrope reaches Tmin there (the answer lies above), but above a pressure
    // whose state lies below h the lowest admissible state is the one at vmin, and the isentrope
    // would need a denser one (the answer lies below: ammonia's liquid at 200.62 K and 93 bar
    // was refused, "T < Tmin").
    const bool above = q.err == 3 || (std::isfinite(highest_below) && lnP > highest_below);
    f = above ? std::fabs(h) + 1.0 : -std::fabs(h) - 1.0;
    return true;
  };
  const double decade = std::log(10.0);
  double lo = std::log(P0 > 0.0 && std::isfinite(P0) ? P0 : 0.5 * c.pc), hi = lo, f_lo = 0.0, f_hi = 0.0;
  bool failed = false;
  if (!at(lo, f_lo, failed)) return false;
  f_hi = f_lo;
  if (!done) {
    for (int k = 0; f_lo > 0.0; ++k) {  // down to a pressure below the answer
      if (k == 16) return false;
      hi = lo;
      f_hi = f_lo;
      lo -= decade;
      if (!at(lo, f_lo, failed)) return false;
    }
    bool hi_failed = failed;
    for (int k = 0; f_hi < 0.0 && !done; ++k) {  // up to one above it
      if (k == 6) return false;
      lo = hi;
      f_lo = f_hi;
      const bool lo_failed = hi_failed;
      hi += decade;
      if (!at(hi, f_hi, hi_failed)) return false;
      if (lo_failed && hi_failed && f_hi < 0.0) {
        // Two pressures a decade apart without a state of this entropy: the isentrope's states
        // may lie between them (a liquid just above Tmin at a high pressure, whose isentrope
        // reaches Tmin below and needs a state denser than vmin above), so the decade is looked
        // through in eighths; a state below h found there makes the upper one an upper bound.
        for (int j = 1; j < 8 && !done; ++j) {
          const double x = lo + decade * j / 8.0;
          double fx;
          bool fl;
          if (!at(x, fx, fl)) return false;
          if (fl) continue;
          if (fx < 0.0) {
            lo = x;
            f_lo = fx;
          } else {
            hi = x;
            f_hi = fx;
            hi_failed = false;
            break;
          }
        }
        if (f_hi < 0.0 && !done && !at(hi, f_hi, hi_failed)) return false;
      }
    }
  }
  if (!done) {
    common::BrentOptions o;
    o.max_iter = 100;
    auto eval = [&](double lnP, double& fx, bool& bad) { return at(lnP, fx, bad) && !done; };
    common::brent_iterate(eval, lo, hi, f_lo, f_hi, o);
  }
  // The liquid branch above a wet point at ln P wet_lnP: a liquid above h by decades, the
  // branch's lowest pressure by bisection on the phase, then Brent's method on that
  // branch. True with found a liquid that meets the stopping test.
  auto liquid_done = [&]() { return done && found.x == 0.0; };
  auto liquid_branch = [&](double wet_lnP) {
    double liq_lnP = wet_lnP, f_liq = 0.0, f = 0.0;
    done = false;
    last_x = -1.0;
    for (int k = 0; k < 4 && !(last_x == 0.0 && f_liq > 0.0); ++k) {
      liq_lnP += decade;
      done = false;
      if (!at(liq_lnP, f_liq, failed) || failed || liquid_done()) break;
    }
    if (liquid_done()) return true;
    if (!(last_x == 0.0 && f_liq > 0.0)) return false;
    const double top = liq_lnP, f_top = f_liq;
    for (int k = 0; k < 60 && liq_lnP - wet_lnP > 1e-13 * std::fabs(liq_lnP); ++k) {
      const double mid = 0.5 * (wet_lnP + liq_lnP);
      done = false;
      if (!at(mid, f, failed) || failed) break;
      if (liquid_done()) return true;
      if (last_x == 0.0) {
        liq_lnP = mid;
        f_liq = f;
      } else {
        wet_lnP = mid;
      }
    }
    if (!(f_liq < 0.0)) return false;
    done = false;
    common::BrentOptions o;
    o.max_iter = 100;
    auto eval = [&](double lnP, double& fx, bool& bad) { return at(lnP, fx, bad) && !done; };
    common::brent_iterate(eval, liq_lnP, top, f_liq, f_top, o);
    return liquid_done();
  };
  if (!done) {
    // No root in the bracket (a liquid near tlowest whose isentrope's wet part lies above
    // h all the way down to the range's end): the liquid branch above the bracket's wet
    // top end may still cross h.
    double f = 0.0;
    if (!at(hi, f, failed) || failed || !(last_x > 0.0 && last_x < 1.0) || !liquid_branch(hi)) return false;
  } else if (found.x > 0.0 && found.x < 1.0) {
    // A wet state: the liquid branch above it is the answer where it crosses h as well.
    const Point wet = found;
    if (!liquid_branch(std::log(wet.P))) found = wet;
  }
  T = found.T;
  P = found.P;
  v = found.v;
  u = found.u;
  x = found.x;
  return true;
}

}  // namespace

void hszz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, VRout vrout, LRout lrout, int& err) {
  const double h_given = h, s_given = s;
  hs_search(T, P, v, u, h, s, x, prout, srout, vrout, lrout, err);
  if (err != 2 && err != 3 && err != 4) return;
  double Tf = T, Pf = P, vf = v, uf = u, xf = x;
  if (!hs_fallback(P, Tf, Pf, vf, uf, h_given, s_given, xf, prout, srout, lrout, vrout)) return;
  T = Tf;
  P = Pf;
  v = vf;
  u = uf;
  x = xf;
  err = 0;
}

}  // namespace kova
