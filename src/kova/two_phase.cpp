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

// The two of u, h and s that were not given (kind 1, 2, 3 names the given one), from a state
// found.
void other_two(int kind, double& u, double& h, double& s, double uf, double hf, double sf) {
  if (kind != 1) u = uf;
  if (kind != 2) h = hf;
  if (kind != 3) s = sf;
}

// The ends of a search along an isoline (an isochore or an isobar in T, the isentrope in P) for
// a value: the newest point above it and the newest point at or below it.
struct Bracket {
  double lo = 0.0, ylo = 0.0, hi = 0.0, yhi = 0.0;
  void take(double t, double y, bool above) {
    if (above) {
      hi = t;
      yhi = y;
    } else {
      lo = t;
      ylo = y;
    }
  }
  bool holds(double Y) const { return lo < hi && ylo <= Y && Y <= yhi; }
};

// What a search along an isoline for a value of u, h or s holds: the seven state slots, the
// kind of the given value (1 u, 2 h, 3 s), the substance's routines, the error code, the value
// Y, scratch for the states evaluated and the bracket.
class IsolineSearch {
 protected:
  IsolineSearch(double& T, double& P, double& v, double& u, double& h, double& s, double& x,
                int kind, PRout prout, SRout srout, LRout lrout, VRout vrout, int& err)
      : T(T), P(P), v(v), u(u), h(h), s(s), x(x), kind(kind), prout(prout), srout(srout),
        lrout(lrout), vrout(vrout), err(err) {}

  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  double &T, &P, &v, &u, &h, &s, &x;
  const int kind;
  PRout prout;
  SRout srout;
  LRout lrout;
  VRout vrout;
  int& err;
  double Y = 0.0;
  double su = 0.0, sh = 0.0, ss = 0.0, sx = 0.0;
  Bracket b;

  double tolerance(double t) const { return caloric_tolerance(kind, t); }
};

// The (v, u/h/s) search along the isochore v for the temperature at which the selected value
// (kind 1 u, 2 h, 3 s) is Y: its ends at Tmin and Tmax, a scan where the value does not rise
// all the way to Tmax, then a slope-guided regula falsi, with Brent's method where that creeps.
// An equation of the vapour alone has no state on a wet isochore between T0, where the
// saturated liquid's volume reaches v, and Tc; the search steps around that gap.
class IsochoreSearch : IsolineSearch {
 public:
  IsochoreSearch(double& T, double& P, double& v, double& u, double& h, double& s, double& x,
                 int kind, PRout prout, SRout srout, LRout lrout, VRout vrout, int& err)
      : IsolineSearch(T, P, v, u, h, s, x, kind, prout, srout, lrout, vrout, err) {}

  void run(bool scan_first) {
    if (kind < 1 || kind > 3) {
      err = 24;
      return;
    }
    Y = selected(kind, u, h, s);
    if (!lower_end()) return;
    if (wet_side_answer()) return;
    if (!upper_set) {
      tvzz(b.hi, sP, v, su, sh, ss, sx, prout, srout, lrout, vrout, err);
      if (err == 0) b.yhi = selected(kind, su, sh, ss);
    }
    if (b.ylo > Y) {
      if (err == 0) err = 2;
      return;
    }
    if (err != 0 || Y > b.yhi || !(sP > 0.0) || scan_first) {
      if (!scan_for_bracket()) return;
      err = 0;
    }
    iterate();
  }

 private:
  double sP = 0.0;
  bool upper_set = false;

  // The state at t on the isochore into the slots (v and the given value stay).
  void answer(double t, double Pt, double xt, double ut, double ht, double st) {
    T = t;
    P = Pt;
    x = xt;
    other_two(kind, u, h, s, ut, ht, st);
  }

  // The low end: the state at Tmin. Without a liquid equation a volume below the saturated
  // liquid's at Tmin has no state there, but above Tc it is a dense fluid (a refrigerant just
  // above its critical temperature at several times its critical pressure): the search starts
  // at Tc, and a value below the one there belongs to a liquid. False: done, err set.
  bool lower_end() {
    b.lo = l.Tmin;
    b.hi = l.Tmax;
    tvzz(b.lo, sP, v, su, sh, ss, sx, prout, srout, lrout, vrout, err);
    if (err == kNoLiquidEquation && blocks.vapour_only && c.Tc > l.Tmin && c.Tc < l.Tmax) {
      b.lo = c.Tc;
      tvzz(b.lo, sP, v, su, sh, ss, sx, prout, srout, lrout, vrout, err);
      if (err != 0) return false;
      if (selected(kind, su, sh, ss) > Y) {
        err = kNoLiquidEquation;
        return false;
      }
    }
    if (err != 0) return false;
    b.ylo = selected(kind, su, sh, ss);
    return true;
  }

  // Without a liquid equation a volume that the saturated liquid reaches at T0 has no state
  // between T0 and Tc: a value up to the saturated liquid's there is searched on the wet side
  // (at Tmax there is no state, or above Tc the equation's dense fluid lies below it). True:
  // the saturated liquid at T0 holds the value and is the answer.
  bool wet_side_answer() {
    double T0;
    if (!(blocks.vapour_only && b.lo < c.Tc &&
          saturated_liquid_at_volume(v, b.lo, std::min(c.Tc, l.Tmax), lrout, T0)))
      return false;
    double P0, u0, h0, s0, x0;
    tvzz(T0, P0, v, u0, h0, s0, x0, prout, srout, lrout, vrout, err);
    const double y0 = selected(kind, u0, h0, s0);
    if (err == 0 && std::fabs(Y - y0) < tolerance(T0)) {
      answer(T0, P0, x0, u0, h0, s0);
      return true;
    }
    if (err == 0 && Y < y0) {
      b.hi = T0;
      b.yhi = y0;
      upper_set = true;
    }
    return false;
  }

  // The value at t on the isochore, false where t has no state of positive pressure.
  bool value_at(double t, double& y) {
    double Pi, ui, hi, si, xi;
    int ei;
    tvzz(t, Pi, v, ui, hi, si, xi, prout, srout, lrout, vrout, ei);
    if (ei != 0 || !(Pi > 0.0)) return false;
    y = selected(kind, ui, hi, si);
    return true;
  }

  // The isochore's value need not rise all the way to Tmax: the metals' wet isochores lose u and
  // s near the top of their saturated states or have none there, and above Tc their vapour
  // equation at a wet density gives negative pressures. The isochore is scanned upwards from the
  // low end for the first temperature whose state holds the value, which bounds the search;
  // where none does, the isochore's highest value near the scan's highest point may. False:
  // done (err set, or the answer given).
  bool scan_for_bracket() {
    const int failed = err != 0 ? err : 3;
    constexpr int kScan = 24;
    const double T0s = b.lo, T1s = b.hi, step = (T1s - T0s) / kScan, y0s = b.ylo;
    double Tbest = T0s, ybest = b.ylo;
    for (int i = 1; i < kScan; ++i) {
      const double Ti = T0s + step * i;
      double yi;
      if (!value_at(Ti, yi)) continue;
      if (yi > ybest) {
        Tbest = Ti;
        ybest = yi;
      }
      b.take(Ti, yi, !(yi < Y));
      if (!(yi < Y)) return true;
    }
    auto negative = [&](double t) {
      double yi;
      return value_at(t, yi) ? -yi : -b.ylo;
    };
    const double lo = std::max(T0s, Tbest - step), hi = std::min(T1s, Tbest + step);
    const double Tm = common::brent_minimum(negative, lo, hi, Tbest).x;
    double ym;
    if (!(value_at(Tm, ym) && ym > Y - tolerance(Tm))) {
      err = failed;
      return false;
    }
    if (ym < Y) {
      // The highest value is the given one within the tolerance: its state is the answer.
      T = Tm;
      tvzz(T, P, v, su, sh, ss, x, prout, srout, lrout, vrout, err);
      other_two(kind, u, h, s, su, sh, ss);
      return false;
    }
    // The colder side of the highest value: from the last scanned state below it.
    b.lo = Tbest < Tm ? Tbest : lo;
    if (!value_at(b.lo, b.ylo) || b.ylo > Y) {
      b.lo = T0s;
      b.ylo = y0s;
    }
    b.hi = Tm;
    b.yhi = ym;
    return true;
  }

  // The saturated liquid at T0 (between Tmin and Tupper) where the saturated liquid's volume
  // reaches v, into the slots when it holds the value within the tolerance.
  bool saturated_liquid_answer(double Tupper) {
    double T0, P0, u0, h0, s0, x0;
    int e0;
    if (!saturated_liquid_at_volume(v, l.Tmin, Tupper, lrout, T0)) return false;
    tvzz(T0, P0, v, u0, h0, s0, x0, prout, srout, lrout, vrout, e0);
    if (e0 != 0 || !(std::fabs(Y - selected(kind, u0, h0, s0)) < tolerance(T0))) return false;
    answer(T0, P0, x0, u0, h0, s0);
    return true;
  }

  // The next temperature from the last point (Tr, yr) along the slope sigma, kept inside the
  // bracket and, for a wide step, off its ends.
  double next_temperature(double Tr, double yr, double sigma) const {
    const double Tn = Tr + sigma * (Y - yr);
    if (Tn > b.hi) return (Tr + b.hi) / 2.0;
    if (Tn < b.lo) return (Tr + b.lo) / 2.0;
    const double d = 0.2 * (b.hi - b.lo);
    if (!(0.001 * Tn > d)) return Tn;
    double t = Tn - b.lo < d ? Tn + d : Tn;
    if (b.hi - t < d) t -= d;
    return t;
  }

  enum class Gap { none, answered, moved, refused };

  // Without a liquid equation an iterate at T below Tc may find no state: between T0, where
  // the saturated liquid's volume reaches v, and Tc there is none. A value up to the saturated
  // liquid's at T0 lies on the wet side below T0 (the saturated liquid itself, given back, went
  // on above Tc and met the equation's dense fluid there); otherwise, where the value at Tc lies
  // below the given one, the search goes on between Tc and the upper end.
  Gap step_around_gap(double& Tr, double& yr, double& sigma) {
    if (!(err == kNoLiquidEquation && blocks.vapour_only && T < c.Tc)) return Gap::none;
    double T0;
    if (b.lo < T && saturated_liquid_at_volume(v, b.lo, T, lrout, T0)) {
      double P0, u0, h0, s0, x0;
      int e0;
      tvzz(T0, P0, v, u0, h0, s0, x0, prout, srout, lrout, vrout, e0);
      const double y0 = selected(kind, u0, h0, s0);
      if (e0 == 0 && Y <= y0 + tolerance(T0)) {
        if (std::fabs(Y - y0) < tolerance(T0)) {
          answer(T0, P0, x0, u0, h0, s0);
          err = 0;
          return Gap::answered;
        }
        b.hi = Tr = T0;
        b.yhi = yr = y0;
        sigma = (b.hi - b.lo) / (b.yhi - b.ylo);
        return Gap::moved;
      }
    }
    if (!(b.lo < c.Tc && c.Tc < b.hi)) return Gap::none;
    double Tc = c.Tc, Pc, uc, hc, sc, xc;
    tvzz(Tc, Pc, v, uc, hc, sc, xc, prout, srout, lrout, vrout, err);
    if (err != 0) return Gap::refused;
    const double yc = selected(kind, uc, hc, sc);
    if (yc > Y) {
      err = kNoLiquidEquation;
      return Gap::refused;
    }
    b.lo = Tr = c.Tc;
    b.ylo = yr = yc;
    sigma = (b.hi - b.lo) / (b.yhi - b.ylo);
    return Gap::moved;
  }

  // A converged iterate. A liquid of the equation just above T0 lies below the saturation
  // pressure (the equation's liquid is less dense than the saturated liquid's correlation) and
  // is no state; where the saturated liquid at T0 has the value too, it is the answer.
  void converged() {
    other_two(kind, u, h, s, su, sh, ss);
    err = 0;
    if (x == 0.0 && T < c.Tc && !blocks.vapour_only) {
      double ps, dps;
      srout(T, ps, dps);
      if (P < ps - 1e-6 * ps) saturated_liquid_answer(T);
    }
  }

  // The iterations ran out. The search also waits for the pressure to settle between two
  // iterates, so the last one may hold the value: it is the answer (a saturated liquid given
  // back is that liquid instead, near T0 the equation's liquid pressure changes by bars per
  // millikelvin). Where the steps crept or cycled inside the bracket, Brent's method in it, to
  // the same tolerance on the value.
  void out_of_steps(double y) {
    if (std::fabs(Y - y) < tolerance(T) && answerable(T, P, x)) {
      other_two(kind, u, h, s, su, sh, ss);
      err = 0;
      return;
    }
    if (!blocks.vapour_only && saturated_liquid_answer(std::min(b.hi, c.Tc))) {
      err = 0;
      return;
    }
    b.take(T, y, y > Y);
    if (b.holds(Y) && brent_in_bracket()) return;
    err = 4;
  }

  // Whether an iterate that holds the value is the answer although the pressure has not settled
  // between two iterates: a wet state or a vapour, and a liquid at or above its saturation
  // pressure (near the critical point a liquid's isochore climbs by bars per kelvin: water's
  // (v, s) and (v, u) at 250 bar and 372 C found no state, "No convergence."), not a liquid of
  // the equation below it, which lies so near T0.
  bool answerable(double t, double p, double xt) const {
    if (xt > 0.0 || blocks.vapour_only || t >= c.Tc) return true;
    double ps, dps;
    srout(t, ps, dps);
    return p >= ps;
  }

  bool brent_in_bracket() {
    double Pb, ub, hb, sb, xb;
    auto eval = [&](double t, double& f) {
      int eb;
      tvzz(t, Pb, v, ub, hb, sb, xb, prout, srout, lrout, vrout, eb);
      if (eb != 0) return false;
      f = selected(kind, ub, hb, sb) - Y;
      return std::fabs(f) >= tolerance(t) || !answerable(t, Pb, xb);
    };
    common::BrentOptions o;
    o.rel_eps = 1e-14;
    o.max_iter = 60;
    const common::BrentResult r = common::brent_iterate(eval, b.lo, b.hi, b.ylo - Y, b.yhi - Y, o);
    double fr = std::numeric_limits<double>::quiet_NaN();
    if (!(!eval(r.b, fr) && std::fabs(fr) < tolerance(r.b) && answerable(r.b, Pb, xb))) return false;
    T = r.b;
    P = Pb;
    x = xb;
    other_two(kind, u, h, s, ub, hb, sb);
    err = 0;
    return true;
  }

  // Regula falsi along the slope of the bracket's nearer side, until the value is within the
  // tolerance and the pressure has settled between two iterates.
  void iterate() {
    double sigma = (b.hi - b.lo) / (b.yhi - b.ylo);
    double Tr = b.lo, yr = b.ylo, Pprev = 0.0;
    for (int k = 0;; ++k) {
      T = next_temperature(Tr, yr, sigma);
      tvzz(T, P, v, su, sh, ss, x, prout, srout, lrout, vrout, err);
      const Gap gap = step_around_gap(Tr, yr, sigma);
      if (gap == Gap::answered || gap == Gap::refused) return;
      if (gap == Gap::moved) continue;
      if (err != 0) {
        // Around T0 the iterates alternate between the wet side and the equation's liquid (its
        // pressure even negative) until the bracket collapses: the saturated liquid at T0 is
        // the answer where it holds the value.
        if (!blocks.vapour_only && saturated_liquid_answer(std::min(b.hi, c.Tc))) err = 0;
        return;
      }
      const double y = selected(kind, su, sh, ss);
      if (std::fabs(Y - y) < tolerance(T) && std::fabs(P - Pprev) < 1e-5 * P) return converged();
      if (k > 40) return out_of_steps(y);
      if (std::fabs(y - b.ylo) > std::fabs(b.yhi - y))
        sigma = (b.hi - T) / (b.yhi - y);
      else
        sigma = (T - b.lo) / (y - b.ylo);
      Pprev = P;
      b.take(T, y, y > Y);
      Tr = T;
      yr = y;
    }
  }
};

}  // namespace

void vqzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, int kind,
          PRout prout, SRout srout, LRout lrout, VRout vrout, int& err) {
  IsochoreSearch(T, P, v, u, h, s, x, kind, prout, srout, lrout, vrout, err).run(false);
  if (blocks.vapour_only && (err == 4 || err == kNoLiquidEquation)) {
    // An equation of the vapour alone has, along a wet isochore, no states between T0 and Tc and
    // garbage above Tc (pressures of 1e12 Pa at a metal's wet density), among which the search
    // over [Tmin, Tmax] can wander: it runs again from the first scanned state of the isochore
    // that holds the value.
    const int first = err;
    IsochoreSearch(T, P, v, u, h, s, x, kind, prout, srout, lrout, vrout, err).run(true);
    if (err != 0) err = first;
  }
}

namespace {

void pq_regula_falsi(double& T, double& P, double& v, double& u, double& h, double& s, double& x,
                     int kind, double Y, Bracket b, PRout prout, SRout srout, LRout lrout,
                     VRout vrout, int& err);

// The (P, u/h/s) search along the isobar P for the temperature at which the selected value
// (kind 1 u, 2 h, 3 s) is Y: below the critical pressure the saturated pair at the saturation
// temperature answers a wet state or bounds the liquid's or the vapour's search; otherwise the
// search runs between the lowest admissible state and Tmax (from Tc for an equation of the
// vapour alone). own_request: the request's own search rather than the (h, s) search's inner
// one, which reads the compressed liquid's search near the saturated liquid (a failed one's
// estimate included) as points of the isentrope and keeps that search as it always ran: only
// the request's own answers a value within the searches' tolerance of a saturated phase as
// that phase (an equation of the vapour alone does so for the liquid in both), and starts a
// vapour equation's search above the critical pressure at vmin where (Tc, P) lies below it.
class IsobarSearch : IsolineSearch {
 public:
  IsobarSearch(double& T, double& P, double& v, double& u, double& h, double& s, double& x,
               int kind, PRout prout, SRout srout, LRout lrout, VRout vrout, int& err,
               bool own_request)
      : IsolineSearch(T, P, v, u, h, s, x, kind, prout, srout, lrout, vrout, err),
        own_request(own_request) {}

  void run() {
    if (kind < 1 || kind > 3) {
      err = 24;
      return;
    }
    if (P <= 0.0) {
      err = 7;
      return;
    }
    Y = selected(kind, u, h, s);
    find_saturation();
    bool ends;
    if (saturation_at_P)
      ends = around_saturation();
    else if (blocks.vapour_only && c.Tc > l.Tmin && c.Tc < l.Tmax)
      ends = from_critical_temperature();
    else
      ends = lower_end() && upper_end();
    if (!ends) return;
    pq_regula_falsi(T, P, v, u, h, s, x, kind, Y, b, prout, srout, lrout, vrout, err);
    if (err != 0 && near_vapour) return mixture(1.0);
    if ((err == 2 || err == 4) && unshifted_liquid_end) from_shifted_liquid();
  }

 private:
  const bool own_request;
  double sv = 0.0;
  // Whether the low end is the equation's liquid at (Tmin, P), whose value lacks the
  // saturated-liquid shift that every liquid of the search carries.
  bool unshifted_liquid_end = false;
  double Tsat = 0.0;
  bool saturation_at_P = false;
  bool have_pair = false;
  bool near_vapour = false;
  SatPair sp{};

  // The low end: the state at (Tmin, P) on its liquid root, else at vmin.
  bool lower_end() {
    double Tl, Pl = P;
    low_end(Tl, Pl, sv, su, sh, ss, sx, prout, srout, lrout, vrout, err);
    if (err != 0) return false;
    b.lo = Tl;
    b.ylo = selected(kind, su, sh, ss);
    unshifted_liquid_end = Tl == l.Tmin && l.Tmin < c.Tc;
    return true;
  }

  // Where the saturated liquid's volume at Tmin lies below vmin (pentane), neither the liquid at
  // (Tmin, P) nor the state at (vmin, P) exists: the low end of a liquid's search is the liquid
  // at the lowest temperature whose saturated liquid reaches vmin, below Ttop.
  bool liquid_range_end(double Ttop) {
    double va, vb;
    lrout(l.Tmin, va);
    lrout(Ttop, vb);
    if (!(va < l.vmin && vb > l.vmin)) return false;
    double a = l.Tmin, bb = Ttop;
    while (bb - a > 1e-9 * bb) {
      const double m = 0.5 * (a + bb);
      double vm;
      lrout(m, vm);
      (vm < l.vmin ? a : bb) = m;
    }
    double Tl = bb, Pl = P;
    int e;
    tpzz(Tl, Pl, sv, su, sh, ss, sx, prout, srout, lrout, vrout, e);
    if (e != 0) return false;
    b.lo = Tl;
    b.ylo = selected(kind, su, sh, ss);
    err = 0;
    return true;
  }

  // The high end: the state at (Tmax, P).
  bool upper_end() {
    double Tu = l.Tmax, Pu = P;
    tpzz(Tu, Pu, sv, su, sh, ss, sx, prout, srout, lrout, vrout, err);
    if (err != 0) return false;
    b.hi = Tu;
    b.yhi = selected(kind, su, sh, ss);
    return true;
  }

  // The saturation temperature of P and its saturated pair. The vapour-pressure line ends at Tc
  // a little below the critical pressure (water 220.88 of 220.89 bar): between them no
  // saturated state has the pressure, and the state is searched as at the critical pressure (a
  // critical pressure given in psia arrives a rounding below it). Just below the critical
  // pressure the saturated pair may not be built (its vapour's volume search fails near Tc):
  // then no state of this pressure is wet that the library could give, and the same holds.
  void find_saturation() {
    saturation_at_P = P < c.pc;
    if (saturation_at_P) {
      double dp;
      tseszz(Tsat);
      satzz(Tsat, P, dp, 2, srout, err);
      if (err == 27) {
        saturation_at_P = false;
        err = 0;
      }
    }
    if (saturation_at_P && err == 0 && saturation_range(Tsat) == 0) {
      have_pair = satpair(Tsat, sp, prout, srout, lrout, vrout) == 0;
      if (!have_pair) saturation_at_P = false;
    }
  }

  // The mixture of vapour fraction xm at Tsat, into the slots (P is the saturation pressure).
  void mixture(double xm) {
    T = Tsat;
    x = xm;
    double vv, uu, hh, ssx;
    lever(sp, x, vv, uu, hh, ssx);
    v = vv;
    other_two(kind, u, h, s, uu, hh, ssx);
    err = 0;
  }

  // Below the critical pressure: a wet state, or the ends of the vapour's search (from Tsat to
  // Tmax) or the liquid's (from the low end to Tsat). False: done.
  bool around_saturation() {
    if (err == 2 || (err == 4 && Tsat == l.Tmin)) {
      // Below the saturation pressure at Tmin: a vapour at every admissible temperature,
      // searched between Tmin and Tmax like a superheated vapour.
      double Tl = l.Tmin, Pl = P;
      tpzz(Tl, Pl, sv, su, sh, ss, sx, prout, srout, lrout, vrout, err);
      if (err != 0) return false;
      b.lo = Tl;
      b.ylo = selected(kind, su, sh, ss);
      x = 1.0;
      return upper_end();
    }
    if (err != 0) return false;
    err = saturation_range(Tsat);
    if (err != 0) return false;
    if (!have_pair) err = satpair(Tsat, sp, prout, srout, lrout, vrout);
    if (err != 0) return false;
    P = sp.psat;
    double yl, yg;
    switch (kind) {
      case 1: yl = sp.ul; yg = sp.ug; break;
      case 2: yl = sp.hl; yg = sp.hg; break;
      default: yl = sp.sl; yg = sp.sg; break;
    }
    // A value just below the saturated liquid's, within the searches' tolerance, is that
    // liquid: a saturated liquid's own value, given back, lies there when the saturation
    // temperature found for P is a little above its own, and below Tsat the compressed liquid's
    // search would cross the jump between the equation's liquid and the saturated liquid (an
    // equation of the vapour alone has no liquid there).
    const bool at_liquid = Y < yl && yl - Y < tolerance(Tsat) &&
                           (own_request || blocks.vapour_only);
    if ((yl <= Y || at_liquid) && Y <= yg) {
      mixture(at_liquid ? 0.0 : (Y - yl) / (yg - yl));
      return false;
    }
    if (Y > yg) {
      // A value just above the saturated vapour's, within the searches' tolerance, is that
      // vapour where the superheated search from Tsat finds no state (near the critical point
      // the vapour's value rises steeply from Tsat).
      near_vapour = Y - yg < tolerance(Tsat) && own_request;
      b.lo = Tsat;
      b.ylo = yg;
      x = 1.0;
      if (upper_end()) return true;
      if (near_vapour) mixture(1.0);
      return false;
    }
    if (sp.vl < l.vmin) {
      err = 1;
      return false;
    }
    if (blocks.vapour_only) {
      err = kNoLiquidEquation;
      return false;
    }
    if (!lower_end() && !liquid_range_end(Tsat)) return false;
    x = 0.0;
    b.hi = Tsat;
    b.yhi = yl;
    return true;
  }

  // Without a liquid equation the search at or above the critical pressure starts at Tc: a
  // value below the one there belongs to a liquid. Where (Tc, P) lies below vmin (a refrigerant
  // at twenty times its critical pressure), the isobar's lowest admissible state is the one at
  // vmin, whose temperature lies above Tc, as for the low end of the other substances.
  bool from_critical_temperature() {
    double Tl = c.Tc, Pl = P;
    tpzz(Tl, Pl, sv, su, sh, ss, sx, prout, srout, lrout, vrout, err);
    bool at_vmin = false;
    if (err == 1 && own_request) {
      Tl = c.Tc;
      sv = l.vmin;
      vpzz(Tl, Pl, sv, su, sh, ss, sx, prout, srout, lrout, vrout, err);
      at_vmin = err == 0;
    }
    if (err != 0) return false;
    b.lo = Tl;
    b.ylo = selected(kind, su, sh, ss);
    if (b.ylo > Y) {
      err = at_vmin ? 1 : kNoLiquidEquation;
      return false;
    }
    return upper_end();
  }

  // The low end's value without the shift lies off the liquids' values near Tmin (water, propane
  // and ethane a few hundredths of a kelvin above Tmin): the search runs again from the liquid
  // at (Tmin, P) as the (T, P) solver gives it.
  void from_shifted_liquid() {
    double Tl = l.Tmin, Pl = P;
    int e;
    tpzz(Tl, Pl, sv, su, sh, ss, sx, prout, srout, lrout, vrout, e);
    if (e != 0 || sx != 0.0) return;
    x = 0.0;
    Bracket shifted = b;
    shifted.lo = l.Tmin;
    shifted.ylo = selected(kind, su, sh, ss);
    pq_regula_falsi(T, P, v, u, h, s, x, kind, Y, shifted, prout, srout, lrout, vrout, err);
  }
};

}  // namespace

void pqzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, int kind,
          PRout prout, SRout srout, LRout lrout, VRout vrout, int& err) {
  IsobarSearch(T, P, v, u, h, s, x, kind, prout, srout, lrout, vrout, err, true).run();
}

namespace {

// Regula falsi on T between the ends of a constant-pressure search.
void pq_regula_falsi(double& T, double& P, double& v, double& u, double& h, double& s, double& x,
                     int kind, double Y, Bracket b, PRout prout, SRout srout, LRout lrout,
                     VRout vrout, int& err) {
  const Critzz& c = blocks.critzz;
  double su, sh, ss;
  if (b.ylo > Y) {
    err = 2;
    return;
  }
  if (Y > b.yhi) {
    err = 3;
    return;
  }
  T = b.lo + (Y - b.ylo) * (b.hi - b.lo) / (b.yhi - b.ylo);
  // For the entropy near vc a state within 0.1 % of s is kept: where the volume merely passes
  // vc the ordinary tolerance may be out of reach. The search goes on to the ordinary tolerance
  // and falls back on the first such state where it cannot reach it.
  struct Loose {
    bool found = false;
    double T = 0, v = 0, u = 0, h = 0, s = 0, x = 0;
  } loose;
  auto answer = [&](double Ta, double va, double ua, double ha, double sa, double xa) {
    T = Ta;
    v = va;
    x = xa;
    other_two(kind, u, h, s, ua, ha, sa);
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
      other_two(kind, u, h, s, su, sh, ss);
      err = 4;
      return;
    }
    b.take(T, y, y > Y);
    double Tn = T + (Y - y) * (b.hi - b.lo) / (b.yhi - b.ylo);
    if (b.lo <= Tn && Tn <= b.hi) {
      T = Tn;
    } else {
      Tn = b.lo + (Y - b.ylo) * (b.hi - b.lo) / (b.yhi - b.ylo);
      T = off_ends(Tn, b.lo, b.hi);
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
// where the saturated states end first (near Tc, or sodium above 1872 K), the mixture of entropy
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

// The state of entropy s at pressure P on the isentrope, from the (P, s) search as the (h, s)
// searches run it; hk its enthalpy (not a number where the search wrote none).
struct IsentropePoint {
  double T = 0.0, P = 0.0, v = 0.0, u = 0.0, x = 0.0;
  double hk = std::numeric_limits<double>::quiet_NaN();
  int err = 0;
};

void isentrope_at(double s, IsentropePoint& q, PRout prout, SRout srout, LRout lrout,
                  VRout vrout) {
  double sk = s;
  IsobarSearch(q.T, q.P, q.v, q.u, q.hk, sk, q.x, 3, prout, srout, lrout, vrout, q.err, false)
      .run();
}

// The lower start of the pressure search along the isentrope: the saturated vapour just above
// Tmin (its pressure alone where the pair cannot be built), else zero.
void isentrope_lower_start(double& PL, double& hL, PRout prout, SRout srout, VRout vrout,
                           LRout lrout) {
  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  PL = 0.0;
  hL = 0.0;
  const double T1 = l.Tmin + 0.01;
  if (!(T1 <= c.Tc && T1 <= l.Tmax)) return;
  SatPair sp;
  if (satpair(T1, sp, prout, srout, lrout, vrout) == 0) {
    PL = sp.psat;
    hL = sp.hg;
  } else {
    double dp;
    srout(T1, PL, dp);
  }
}

// The upper start: the isentrope at Tmax; true where that state is admissible (PU, hU then
// bound the search). A liquid's entropy lies below the entropy at (Tmax, vmin): the isentrope
// then leaves the admissible range before Tmax, and the pressure at (Tmax, vmin) bounds the
// search without an enthalpy to interpolate with. An equation of the vapour alone can give a
// negative pressure there: a hundred times the critical pressure bounds it instead (pressures
// without a state above the answer move the bound down).
bool isentrope_upper_start(double s, double PL, double& PU, double& hU, PRout prout, SRout srout,
                           VRout vrout, LRout lrout) {
  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  double Tu = l.Tmax, vu = 0.0, uu, su = s, xu;
  int eu;
  ts_search(Tu, PU, vu, uu, hU, su, xu, prout, srout, lrout, vrout, eu, false);
  if (eu == 0 && vu >= l.vmin && std::isfinite(PU) && std::isfinite(hU)) return true;
  double uu2, hh2, ss2;
  prout(l.Tmax, PU, l.vmin, uu2, hh2, ss2);
  if (!(std::isfinite(PU) && PU > PL)) PU = 100.0 * c.pc;
  return false;
}

// The pressure search along the isentrope as the library has always run it: from the saturation
// pressure just above Tmin upwards, regula falsi on the enthalpy. Pressures without a state of
// this entropy bound it from above; so does, for an equation of the vapour alone, a pressure at
// or above the critical one whose isentrope lies below Tc, unless h lies on the isentrope's wet
// part (the enthalpy rises with the pressure along the isentrope).
void hs_search(double& T, double& P, double& v, double& u, double& h, double& s, double& x,
               PRout prout, SRout srout, VRout vrout, LRout lrout, int& err) {
  const Critzz& c = blocks.critzz;
  const Limszz& l = blocks.limszz;
  // The bracket in P with the enthalpies at its ends (where known).
  Bracket b;
  isentrope_lower_start(b.lo, b.ylo, prout, srout, vrout, lrout);
  // A stage that fails before it has a pressure leaves the critical pressure.
  b.hi = c.pc;
  b.yhi = b.ylo + c.R * l.Tmax;
  bool upper_known = isentrope_upper_start(s, b.lo, b.hi, b.yhi, prout, srout, vrout, lrout);
  const double Pfloor = b.lo + 0.01;
  P = Pfloor;
  bool lower_known = true;
  int wet_part = 0;  // 0 not known yet, 1 h on the isentrope's wet part, 2 not
  // A pressure that bounds the search from below (below) or above, without an enthalpy.
  auto bound = [&](bool below) {
    if (below) {
      b.lo = P;
      lower_known = false;
    } else {
      b.hi = P;
      upper_known = false;
    }
    P = 0.5 * (b.lo + b.hi);
  };
  for (int k = 0;; ++k) {
    double hk = std::numeric_limits<double>::quiet_NaN();
    IsobarSearch(T, P, v, u, hk, s, x, 3, prout, srout, lrout, vrout, err, false).run();
    if (blocks.vapour_only && err == kNoLiquidEquation && P >= c.pc && k > 0 && P < b.hi) {
      if (wet_part == 0) wet_part = wet_part_holds(h, s, prout, srout, vrout, lrout) ? 1 : 2;
      bound(wet_part != 1);
      if (k > 100) return;
      continue;
    }
    const bool vapour_only_beyond = blocks.vapour_only && (err == kNoLiquidEquation || err == 1);
    if ((err == 2 || err == 3 || vapour_only_beyond || (err == 4 && !std::isfinite(hk))) && k > 0 &&
        P > b.lo) {
      // No state of this entropy between Tmin (or vmin) and Tmax at this pressure: the
      // isentrope left the admissible range below it.
      bound(false);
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
    const bool above = !(hk < h);
    b.take(P, hk, above);
    (above ? upper_known : lower_known) = true;
    if (above ? T == l.Tmax : T == l.Tmin) {
      err = above ? 3 : 2;
      return;
    }
    if (!upper_known || !lower_known) {
      P = 0.5 * (b.lo + b.hi);
      continue;
    }
    const double Ps = P - (hk - h) * (b.hi - b.lo) / (b.yhi - b.ylo);
    // The secant step near the target is taken only inside the bracket: outside it (even
    // below zero, where the inner solve would refuse the pressure) it is no estimate at all.
    if (std::fabs(hk - h) < 0.01 * std::fabs(h) && l.Tmin + 0.01 < T && T < l.Tmax && Ps > b.lo &&
        Ps < b.hi) {
      P = Ps;
    } else {
      double PN = b.lo + 0.5 * (h - b.ylo) * (b.hi - b.lo) / (b.yhi - b.ylo);
      PN = off_ends(PN, b.lo, b.hi);
      if (PN < 0.0) PN = Pfloor;
      P = std::min(PN, b.hi);
    }
  }
}

// On the isentrope the enthalpy rises with the pressure (dh = v dP at constant s), so h fixes the
// pressure. The search above misses two kinds of state that the (P, s) solver finds: a vapour
// below the saturation pressure at Tmin lies under its floor, and on a liquid, whose enthalpy
// hardly changes with pressure, the regula falsi keeps its end in the two-phase region and creeps
// towards the answer from one side. Where it fails, the pressure is looked for again: a bracket
// by decades from the pressure where it stopped, then Brent's method in ln P to the stopping test
// of the search (|hk - h| < 1e-5 |h|). Near the saturated liquid the model's isentrope is not
// monotonic (the compressed liquid's shifted enthalpy lies below the wet state's at the same
// entropy), so a liquid can share its h and s with a wet state at a lower pressure: where the
// answer is wet and the liquid branch above it crosses h too, the liquid is taken (the search
// above finds such wet states itself).
class IsentropeFallback {
 public:
  IsentropeFallback(double h, double s, PRout prout, SRout srout, LRout lrout, VRout vrout)
      : h(h), s(s), prout(prout), srout(srout), lrout(lrout), vrout(vrout) {}

  // True with the state found.
  bool run(double P0, double& T, double& P, double& v, double& u, double& x) {
    double lo, hi, f_lo, f_hi;
    if (!bracket(P0, lo, hi, f_lo, f_hi)) return false;
    if (!done) brent(lo, hi, f_lo, f_hi);
    if (!done) {
      // No root in the bracket (a liquid near Tmin whose isentrope's wet part lies above h all
      // the way down to the range's end): the liquid branch above the bracket's wet top end may
      // still cross h.
      double f = 0.0;
      if (!at(hi, f, failed) || failed || !(last_x > 0.0 && last_x < 1.0) || !liquid_branch(hi))
        return false;
    } else if (found.x > 0.0 && found.x < 1.0) {
      // A wet state: the liquid branch above it is the answer where it crosses h as well.
      const IsentropePoint wet = found;
      if (!liquid_branch(std::log(wet.P))) found = wet;
    }
    T = found.T;
    P = found.P;
    v = found.v;
    u = found.u;
    x = found.x;
    return true;
  }

 private:
  const double h, s;
  PRout prout;
  SRout srout;
  LRout lrout;
  VRout vrout;
  const double decade = std::log(10.0);
  IsentropePoint found{};
  bool done = false;
  bool failed = false;
  double last_x = -1.0;
  // The highest ln P at which a state of this entropy lay below h.
  double highest_below = -std::numeric_limits<double>::infinity();

  // The residual hk - h at ln P; done once a state meets the stopping test. A pressure without a
  // state of this entropy between Tmin and Tmax (failed) lies below the answer (code 2: the
  // isentrope reaches Tmin) or above it (code 3). Above a pressure whose state lies below h,
  // code 2 says the lowest admissible state is the one at vmin and the isentrope would need a
  // denser one: the answer lies below.
  bool at(double lnP, double& f, bool& fail) {
    IsentropePoint q;
    q.P = std::exp(lnP);
    isentrope_at(s, q, prout, srout, lrout, vrout);
    last_x = q.x;
    fail = false;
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
    fail = true;
    const bool above = q.err == 3 || (std::isfinite(highest_below) && lnP > highest_below);
    f = above ? std::fabs(h) + 1.0 : -std::fabs(h) - 1.0;
    return true;
  }

  // Brent's method in ln P between lo and hi, until a state meets the stopping test.
  void brent(double lo, double hi, double f_lo, double f_hi) {
    common::BrentOptions o;
    o.max_iter = 100;
    auto eval = [&](double lnP, double& fx, bool& bad) { return at(lnP, fx, bad) && !done; };
    common::brent_iterate(eval, lo, hi, f_lo, f_hi, o);
  }

  // A bracket by decades from P0 (half the critical pressure where P0 is no pressure): down to a
  // pressure below the answer, then up to one above it.
  bool bracket(double P0, double& lo, double& hi, double& f_lo, double& f_hi) {
    const Critzz& c = blocks.critzz;
    lo = std::log(P0 > 0.0 && std::isfinite(P0) ? P0 : 0.5 * c.pc);
    hi = lo;
    f_lo = 0.0;
    if (!at(lo, f_lo, failed)) return false;
    f_hi = f_lo;
    if (done) return true;
    for (int k = 0; f_lo > 0.0; ++k) {
      if (k == 16) return false;
      hi = lo;
      f_hi = f_lo;
      lo -= decade;
      if (!at(lo, f_lo, failed)) return false;
    }
    bool hi_failed = failed;
    for (int k = 0; f_hi < 0.0 && !done; ++k) {
      if (k == 6) return false;
      lo = hi;
      f_lo = f_hi;
      const bool lo_failed = hi_failed;
      hi += decade;
      if (!at(hi, f_hi, hi_failed)) return false;
      if (lo_failed && hi_failed && f_hi < 0.0 && !look_through_decade(lo, hi, f_lo, f_hi, hi_failed))
        return false;
    }
    return true;
  }

  // Two pressures a decade apart without a state of this entropy: the isentrope's states may lie
  // between them (a liquid just above Tmin at a high pressure, whose isentrope reaches Tmin below
  // and needs a state denser than vmin above), so the decade is looked through in eighths; a
  // state below h found there makes the upper one an upper bound.
  bool look_through_decade(double& lo, double& hi, double& f_lo, double& f_hi, bool& hi_failed) {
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
    return !(f_hi < 0.0 && !done && !at(hi, f_hi, hi_failed));
  }

  bool liquid_done() const { return done && found.x == 0.0; }

  // The liquid branch above a wet point at ln P wet_lnP: a liquid above h by decades, the
  // branch's lowest pressure by bisection on the phase, then Brent's method on that branch.
  // True with found a liquid that meets the stopping test.
  bool liquid_branch(double wet_lnP) {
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
    brent(liq_lnP, top, f_liq, f_top);
    return liquid_done();
  }
};

}  // namespace

void hszz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, PRout prout,
          SRout srout, VRout vrout, LRout lrout, int& err) {
  const double h_given = h, s_given = s;
  hs_search(T, P, v, u, h, s, x, prout, srout, vrout, lrout, err);
  if (err != 2 && err != 3 && err != 4) return;
  double Tf = T, Pf = P, vf = v, uf = u, xf = x;
  if (!IsentropeFallback(h_given, s_given, prout, srout, lrout, vrout).run(P, Tf, Pf, vf, uf, xf))
    return;
  T = Tf;
  P = Pf;
  v = vf;
  u = uf;
  x = xf;
  err = 0;
}

}  // namespace kova
