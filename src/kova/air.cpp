// Air as an ideal gas of nitrogen, oxygen and argon with temperature-dependent heat capacities,
// its five ideal-gas state solvers, and moist air (dry air, water vapour and condensed water per
// kilogram of dry air) in five modes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "kova/kova.hpp"
#include "kova/solvers.hpp"

namespace kova {

namespace {

// Ideal-gas functions of nitrogen and oxygen: a polynomial part and one vibrational mode.
struct Diatomic {
  double c0, c1, c2, c3, c4, c5, c6, Rv, theta, Tt, lnTt, Pt, ut, Soff, eyt;
  double u_const, s_const;  // the reference terms folded into one constant each
};
constexpr Diatomic kN2{743.17599919043,      -0.00514605623546025, -165.50472165724,
                       10157.3580096247,     -218203.473713518,    5.18347156760489e-06,
                       -1.05922170493616e-09, 298.389393363817,    3353.4061,
                       63.15,                4.1455128487965,      46788.24732893814,
                       196622.81,            3286.9160072727964,   1.1534728067125426e+23,
                       150520.66462122844,   206.0703537116915};
constexpr Diatomic kO2{655.2361769004,       -0.011313125213157,   -897.850772730944,
                       59823.1747005341,     -1294427.11174062,    3.49810702442228e-06,
                       4.21065222886885e-09, 267.997030050139,     2239.18105,
                       54.35,                3.9954446135672184,   34713.97426064107,
                       228267.4,             3263.020682835152,    7.809467406742102e+17,
                       197140.73877305395,   645.0608292240718};
// Mass fractions of dry air: nitrogen, oxygen, argon.
constexpr double kX[3] = {0.7553, 0.23146, 0.01324};
constexpr double kArCv = 312.192, kArT0 = 83.8, kArU0 = 149355.4, kArS0 = 2270.67;
constexpr double kAirSOffset = 174.519;

constexpr double RA = 287.0686;  // dry air, J/(kg K)
constexpr double RW = 461.51;    // water vapour, J/(kg K)
constexpr double VL = 0.001;     // liquid water, m3/kg
constexpr double kMoistTmin = 240.0, kMoistTmax = 600.0;

// The separate form: reference terms at Tt written out.
void diatomic(const Diatomic& g, double T, double& cv, double& u, double& s) {
  const double y = g.theta / T, ey = std::exp(y), yt = g.theta / g.Tt;
  const double T2 = T * T;
  cv = g.c0 + g.c1 * T + g.c2 / T + g.c3 / T2 + g.c4 / (T2 * T) + g.c5 * T2 + g.c6 * T2 * T +
       g.Rv * y * y * ey / ((ey - 1.0) * (ey - 1.0));
  u = g.c0 * T + g.c1 * T2 / 2.0 + g.c2 * (std::log(T) - g.lnTt) - g.c3 / T - g.c4 / (2.0 * T2) +
      g.c5 * T2 * T / 3.0 + g.c6 * T2 * T2 / 4.0 + g.Rv * g.theta / (ey - 1.0) -
      (g.Rv * g.theta / (g.eyt - 1.0) + g.Pt - g.ut);
  s = g.c0 * (std::log(T) - g.lnTt) + g.c1 * T - g.c2 / T - g.c3 / (2.0 * T2) -
      g.c4 / (3.0 * T2 * T) + g.c5 * T2 / 2.0 + g.c6 * T2 * T / 3.0 +
      g.Rv * (y / (ey - 1.0) - std::log(1.0 - 1.0 / ey)) -
      g.Rv * (yt / (g.eyt - 1.0) - std::log(1.0 - 1.0 / g.eyt)) + g.Soff;
}

// The folded form that dry air evaluates, with ln T.
void diatomic_folded(const Diatomic& g, double T, double lnT, double& cv, double& u, double& s) {
  const double y = g.theta / T, ey = std::exp(y);
  const double T2 = T * T;
  cv = g.c0 + g.c1 * T + g.c2 / T + g.c3 / T2 + g.c4 / (T2 * T) + g.c5 * T2 + g.c6 * T2 * T +
       g.Rv * y * y * ey / ((ey - 1.0) * (ey - 1.0));
  u = g.c0 * T + g.c1 * T2 / 2.0 + g.c2 * lnT - g.c3 / T - g.c4 / (2.0 * T2) + g.c5 * T2 * T / 3.0 +
      g.c6 * T2 * T2 / 4.0 + g.Rv * g.theta / (ey - 1.0) + g.u_const;
  s = g.c0 * lnT + g.c1 * T - g.c2 / T - g.c3 / (2.0 * T2) - g.c4 / (3.0 * T2 * T) +
      g.c5 * T2 / 2.0 + g.c6 * T2 * T / 3.0 + g.Rv * (y / (ey - 1.0) - std::log(1.0 - 1.0 / ey)) +
      g.s_const;
}

// d cv / dT of the diatomic form.
double diatomic_dcv(const Diatomic& g, double T) {
  const double y = g.theta / T, ey = std::exp(y), em = ey - 1.0;
  const double T2 = T * T;
  const double dfdy = y * ey * (2.0 * em - y * (ey + 1.0)) / (em * em * em);
  return g.c1 - g.c2 / T2 - 2.0 * g.c3 / (T2 * T) - 3.0 * g.c4 / (T2 * T2) + 2.0 * g.c5 * T +
         3.0 * g.c6 * T2 + g.Rv * dfdy * (-y / T);
}

// The ideal-gas state at T with v or P given (kind1 1 or 2): writes P or v and u, h, s.
void ideal_state(double T, int kind1, double& P, double& v, double& u, double& h, double& s,
                 GRout grout) {
  const double R = blocks.critzz.R;
  double cv, s0;
  grout(T, cv, u, s0);
  if (kind1 == 1)
    P = R * T / v;
  else
    v = R * T / P;
  h = P * v + u;
  s = s0 + R * std::log(v);
}

}  // namespace

void wairyy(double& R, double& Tc, double& pc, double& vc, double& Tmin, double& Tmax,
            double& vmin) {
  R = RA;
  Tc = 132.5;
  pc = 3770000.0;
  vc = 1.0 / 343.3;
  Tmin = 50.0;
  Tmax = 1600.0;
  vmin = 0.002;
}

void gxn2yy(double T, double& cv, double& u, double& s) { diatomic(kN2, T, cv, u, s); }
void gxo2yy(double T, double& cv, double& u, double& s) { diatomic(kO2, T, cv, u, s); }
void gxaryy(double T, double& cv, double& u, double& s) {
  cv = kArCv;
  u = kArCv * (T - kArT0) + kArU0;
  s = kArCv * std::log(T / kArT0) + kArS0;
}

void gairyy(double T, double& cv, double& u, double& s) {
  const double lnT = std::log(T);
  double cn, un, sn, co, uo, so, ca, ua, sa;
  diatomic_folded(kN2, T, lnT, cn, un, sn);
  diatomic_folded(kO2, T, lnT, co, uo, so);
  gxaryy(T, ca, ua, sa);
  cv = kX[0] * cn + kX[1] * co + kX[2] * ca;
  u = kX[0] * un + kX[1] * uo + kX[2] * ua;
  s = kX[0] * sn + kX[1] * so + kX[2] * sa + kAirSOffset;
}

void cairyy(double T, double P, double v, double x, double& cv, double& lnphi, double& dPdT,
            double& dPdv, double& d2PdT2, double& d2Pdv2, double& d2PdTdv, double& dcvdT, int& err) {
  if (x > 0.0 && x < 1.0) {
    cv = lnphi = dPdT = dPdv = d2PdT2 = d2Pdv2 = d2PdTdv = dcvdT = 0.0;
    err = 28;
    return;
  }
  err = 0;
  double c, u, s;
  gairyy(T, c, u, s);
  cv = 0.001 * c;
  lnphi = 0.0;
  dPdT = P / T;
  dPdv = -P / v;
  d2PdT2 = 0.0;
  d2Pdv2 = 2.0 * P / (v * v);
  d2PdTdv = -P / (T * v);
  // The heat capacity depends on temperature: its derivative, not 0.
  dcvdT = kX[0] * diatomic_dcv(kN2, T) + kX[1] * diatomic_dcv(kO2, T);
}

void tpigzz(double& T, double& P, double& v, double& u, double& h, double& s, GRout grout,
            int& err) {
  err = icktzz(T);
  if (err != 0) return;
  ideal_state(T, 2, P, v, u, h, s, grout);
}

void tvigzz(double& T, double& P, double& v, double& u, double& h, double& s, GRout grout,
            int& err) {
  err = icktzz(T);
  if (err != 0) return;
  ideal_state(T, 1, P, v, u, h, s, grout);
}

void tsigzz(double& T, double& P, double& v, double& u, double& h, double& s, GRout grout,
            int& err) {
  err = icktzz(T);
  if (err != 0) return;
  const double R = blocks.critzz.R;
  double cv, s0;
  grout(T, cv, u, s0);
  v = std::exp((s - s0) / R);
  P = R * T / v;
  h = P * v + u;
  s = s0 + R * std::log(v);
}

void pvigzz(double& T, double& P, double& v, double& u, double& h, double& s, GRout grout,
            int& err) {
  T = P * v / blocks.critzz.R;
  // At an end of the range the rounding of the given volume (1/d, or a value in other
  // units) puts T a few units in the last place beyond it: such a T is the end.
  constexpr double kUlps = 8 * std::numeric_limits<double>::epsilon();
  const Limszz& l = blocks.limszz;
  if (T < l.Tmin && T >= l.Tmin * (1 - kUlps)) T = l.Tmin;
  if (T > l.Tmax && T <= l.Tmax * (1 + kUlps)) T = l.Tmax;
  err = icktzz(T);
  if (err != 0) return;
  ideal_state(T, 1, P, v, u, h, s, grout);
}

void qqigzz(double& T, double& P, double& v, double& u, double& h, double& s, int kind1, int kind2,
            GRout grout, int& err) {
  const Limszz& l = blocks.limszz;
  const double F = selected(kind2, u, h, s);
  // Scratch states at the ends keep the given slots.
  auto value_at = [&](double Tk, double& Pk, double& vk, double& uk, double& hk, double& sk) {
    Pk = P;
    vk = v;
    ideal_state(Tk, kind1, Pk, vk, uk, hk, sk, grout);
    return selected(kind2, uk, hk, sk);
  };
  double TL = l.Tmin, TH = l.Tmax, Pk, vk, uk, hk, sk;
  double FH = value_at(TH, Pk, vk, uk, hk, sk);
  double FL = value_at(TL, Pk, vk, uk, hk, sk);
  if (FL > F) {
    err = 2;
    return;
  }
  if (F > FH) {
    err = 3;
    return;
  }
  double Tk = TL, Fk = FL;  // the state at TL is the one evaluated last
  for (int k = 0;; ++k) {
    // A bracket closed on one value (the given property equals the value at an end, for
    // example at Tmax) has its root there: the step would be 0 / 0.
    const double dT = FH == FL ? 0.0 : (TH - TL) * (F - Fk) / (FH - FL);
    if (std::fabs(dT) < 0.01) {
      T = Tk;
      if (kind1 == 1)
        P = Pk;
      else
        v = vk;
      if (kind2 != 1) u = uk;
      if (kind2 != 2) h = hk;
      if (kind2 != 3) s = sk;
      err = 0;
      return;
    }
    if (k == 21) {
      err = 4;
      return;
    }
    Tk += dT;
    if (TH - TL > 0.01 * Tk) {
      const double d = 0.1 * (TH - TL);
      if (d > Tk - TL)
        Tk += d;
      else if (d > TH - Tk)
        Tk -= d;
    }
    T = Tk;
    Fk = value_at(Tk, Pk, vk, uk, hk, sk);
    if (Fk > F) {
      TH = Tk;
      FH = Fk;
    } else {
      TL = Tk;
      FL = Fk;
    }
  }
}

// ---- Moist air -------------------------------------------------------------------------------

void wmayy(double w, double& R, double& Tc, double& pc, double& Tmin, double& Tmax) {
  R = RA / (1.0 + w) + (1.0 - 1.0 / (1.0 + w)) * RW;
  Tc = -8888.8;
  pc = -8888.8;
  Tmin = kMoistTmin;
  Tmax = kMoistTmax;
}

namespace {

void moist_blocks() {
  blocks.critzz = {RW, 647.3, 2.2089e7, 1.0 / 317.0};
  blocks.limszz.Tmin = kMoistTmin;
  blocks.limszz.Tmax = kMoistTmax;
}

// Mode 1 without the entry's slot rules: the state at (T, P, w).
void moist_state(double T, double P, double w, double& v, double& u, double& h, double& s,
                 double& wl, double& phi) {
  double cva, ua, sa0, cvw, uw, sw, ps, dps;
  gairyy(T, cva, ua, sa0);
  gh2oyy(T, cvw, uw, sw);
  sh2oyy(T, ps, dps);
  const double ws = RA * ps / (RW * (P - ps));
  double pv = 0.0, hv = 0.0, sv = 0.0, hl = 0.0, sl = 0.0, wv;
  if (P > ps && w > ws) {
    pv = ps;
    const double vv = RW * T / ps;
    hv = ps * vv + uw;
    sv = RW * std::log(vv) + sw;
    wl = w - ws;
    const double r = (vv - VL) * dps;
    hl = hv - T * r + (P - ps) * VL;
    sl = sv - r;
    phi = 1.0;
    wv = ws;
  } else {
    wl = 0.0;
    if (w > 0.0) {
      const double a = w * RW / RA;
      pv = P * a / (1.0 + a);
      const double vv = RW * T / pv;
      hv = pv * vv + uw;
      sv = RW * std::log(vv) + sw;
    }
    phi = pv / ps;
    wv = w;
  }
  const double pa = P - pv;
  const double va = RA * T / pa;
  const double ha = pa * va + ua;
  const double sa = RA * std::log(va) + sa0;
  v = va + wl * VL;
  h = ha + wv * hv + wl * hl;
  s = sa + wv * sv + wl * sl;
  u = h - P * v;
}

// Regula falsi on the bracket [ta, tb] (residuals ga <= 0 < gb) of an increasing function,
// the residual of an end that stays twice halved (Illinois); ends with the state evaluated
// last, at x, when the bracket is narrower than `width` (or the residual is 0). `evaluate`
// computes the state at x and returns the function's value there, F is the target. The
// searches of modes 3 to 5 fall back on it: their secant through the bracket's ends keeps
// one end where the kink of the dew point lies between them, and its steps may shrink too
// slowly for their 40 steps.
template <class Evaluate>
bool close_bracket(double ta, double ga, double tb, double gb, double width, double& x, Evaluate&& evaluate,
                   double F) {
  int kept = 0;  // +1: the lower end stayed, -1: the upper end stayed
  for (int i = 0; i < 200; ++i) {
    x = (ta * gb - tb * ga) / (gb - ga);
    if (!(x > ta && x < tb)) x = 0.5 * (ta + tb);
    const double g = evaluate() - F;
    if (g == 0.0 || tb - ta < width) return true;
    if (g < 0.0) {
      ta = x;
      ga = g;
      if (kept == -1) gb *= 0.5;
      kept = -1;
    } else {
      tb = x;
      gb = g;
      if (kept == 1) ga *= 0.5;
      kept = 1;
    }
  }
  return false;
}

}  // namespace

void mtpwzz(double& T, double& P, double& v, double& u, double& h, double& s, double& w,
            double& wl, double& phi, int& err) {
  moist_blocks();
  if (P <= 0.0) {
    err = 7;
    return;
  }
  moist_state(T, P, w, v, u, h, s, wl, phi);
  err = 0;
}

void mtpyzz(double& T, double& P, double& v, double& u, double& h, double& s, double& w,
            double& wl, double& phi, int& err) {
  moist_blocks();
  if (P <= 0.0) {
    err = 7;
    return;
  }
  if (phi < 0.0 || phi > 1.0) {
    err = 8;
    return;
  }
  double ps, dps;
  sh2oyy(T, ps, dps);
  const double pv = phi * ps;
  if (pv >= P) {
    err = 5;
    return;
  }
  w = (RA / RW) * pv / (P - pv);
  double phi_out;
  moist_state(T, P, w, v, u, h, s, wl, phi_out);
  err = 0;
}

void mtswzz(double& T, double& P, double& v, double& u, double& h, double& s, double& w,
            double& wl, double& phi, int& err) {
  moist_blocks();
  const double sg = s;
  double PA = 0, sA = 0, PB = 0, sB = 0, slope = 0.0, step = 0.0;
  bool haveA = false, haveB = false;
  P = 101325.0;
  double sP, Plast = P;
  moist_state(T, P, w, v, u, h, sP, wl, phi);
  for (int k = 0;; ++k) {
    if (sP < sg) {
      PA = P;
      sA = sP;
      haveA = true;
      if (!haveB) step = -0.2 * P;
    } else {
      PB = P;
      sB = sP;
      haveB = true;
      if (!haveA) step = 0.2 * P;
    }
    if (haveA && haveB) {
      if (std::fabs(PA - PB) > 1e-5 * P) slope = (sA - sB) / (PA - PB);
      if (slope != 0.0) step = (sg - sP) / slope;
      if (std::fabs(step) < 1e-5 * P) {
        err = 0;
        return;
      }
    }
    P = Plast + step;
    if (k == 40) {
      auto evaluate = [&] {
        moist_state(T, P, w, v, u, h, sP, wl, phi);
        return -sP;
      };
      // No bracket after the 40 steps of 20 % (a pressure below some 1e3 Pa or above
      // some 1e8 Pa): decades further on, from the last point, until one lies beyond.
      for (int j = 0; j < 40 && !(haveA && haveB); ++j) {
        P = haveA ? 0.1 * PA : 10 * PB;
        if (evaluate() > -sg) {  // s below the given one: a high point
          PA = P;
          sA = sP;
          haveA = true;
        } else {
          PB = P;
          sB = sP;
          haveB = true;
        }
      }
      // Not converged with a bracket in hand: it closes by regula falsi on -s(P),
      // increasing from the low point PB to the high point PA.
      err = haveA && haveB && close_bracket(PB, sg - sB, PA, sg - sA, 1e-5 * PB, P, evaluate, -sg) ? 0 : 4;
      return;
    }
    // A trial pressure at or below zero is not evaluated: the step is halved from the last
    // evaluated state instead.
    while (P <= 0.0) {
      step *= 0.5;
      P = Plast + step;
    }
    moist_state(T, P, w, v, u, h, sP, wl, phi);
    Plast = P;
  }
}

namespace {

// Modes 4 and 5: the temperature at which h (kind 2) or s (kind 3) at (P, w) is the given one.
void moist_temperature_search(double& T, double& P, double& v, double& u, double& h, double& s,
                              double& w, double& wl, double& phi, int kind, int& err) {
  moist_blocks();
  if (P <= 0.0) {
    err = 7;
    return;
  }
  const double F = kind == 2 ? h : s;
  double TH = 0, FH = 0, TL = 0, FL = 0, slope = 0.0, step = 0.0;
  bool haveH = false, haveL = false;
  T = 300.0;
  double hh, ss;
  double Tprev = T, Fprev = 0.0;  // the point evaluated before T
  auto evaluate = [&] {
    moist_state(T, P, w, v, u, hh, ss, wl, phi);
    if (kind == 2)
      s = ss;
    else
      h = hh;
    return kind == 2 ? hh : ss;
  };
  // At an end of the range with no point beyond it: the given value lies within the
  // search's 0.001 K of the end by the slope from the point before it (a state at the
  // end itself, which nothing beyond can bracket).
  auto at_the_end = [&](double Fk) {
    if (T == Tprev) return false;
    const double sl = (Fk - Fprev) / (T - Tprev);
    return sl > 0.0 && std::fabs(F - Fk) < 0.001 * sl;
  };
  double Fk = evaluate();
  for (int k = 0;; ++k) {
    if (Fk > F) {
      TH = T;
      FH = Fk;
      haveH = true;
      if (!haveL) {
        if (T <= kMoistTmin) {
          err = at_the_end(Fk) ? 0 : 2;
          return;
        }
        step = -10.0;
      }
    } else {
      TL = T;
      FL = Fk;
      haveL = true;
      if (!haveH) {
        if (T >= kMoistTmax) {
          err = at_the_end(Fk) ? 0 : 3;
          return;
        }
        step = 10.0;
      }
    }
    if (haveH && haveL) {
      if (std::fabs(TH - TL) > 0.001) slope = (FH - FL) / (TH - TL);
      if (slope != 0.0) step = (F - Fk) / slope;
      if (std::fabs(step) < 0.001) {
        err = 0;
        return;
      }
    }
    Tprev = T;
    Fprev = Fk;
    T = std::min(std::max(T + step, kMoistTmin), kMoistTmax);
    if (k == 40) {
      // Not converged with a bracket in hand: it closes by regula falsi.
      err = haveH && haveL && close_bracket(TL, FL - F, TH, FH - F, 0.001, T, evaluate, F) ? 0 : 4;
      return;
    }
    Fk = evaluate();
  }
}

}  // namespace

void mphwzz(double& T, double& P, double& v, double& u, double& h, double& s, double& w,
            double& wl, double& phi, int& err) {
  moist_temperature_search(T, P, v, u, h, s, w, wl, phi, 2, err);
}

void mpswzz(double& T, double& P, double& v, double& u, double& h, double& s, double& w,
            double& wl, double& phi, int& err) {
  moist_temperature_search(T, P, v, u, h, s, w, wl, phi, 3, err);
}

namespace {

// Liquid water at (T, P) from the saturated vapour by Clapeyron, carried to P.
void liquid_water(double T, double P, double& v, double& u, double& h, double& s) {
  double cvw, uw, sw, ps, dps, vl;
  gh2oyy(T, cvw, uw, sw);
  sh2oyy(T, ps, dps);
  lh2oyy(T, vl);
  const double vv = RW * T / ps;
  const double r = (vv - vl) * dps;
  v = vl;
  h = ps * vv + uw + (P - ps) * vl - T * r;
  s = RW * std::log(vv) + sw - r;
  u = h - P * vl;
}

}  // namespace

void pwtpzz(double T, double P, double& v, double& u, double& h, double& s) {
  if (P <= 0.0) return;
  liquid_water(T, P, v, u, h, s);
}

void pilwzz(double& T, double P, double& v, double& u, double& h, double& s, int kind, int& err) {
  blocks.critzz.R = RW;
  blocks.critzz.Tc = 647.286;
  blocks.critzz.pc = 2.2089e7;
  blocks.limszz.Tmin = 260.0;
  blocks.limszz.Tmax = 600.0;
  if (P <= 0.0) {
    err = 7;
    return;
  }
  if (kind == 1) {
    err = icktzz(T);
    if (err != 0) return;
    liquid_water(T, P, v, u, h, s);
    return;
  }
  double Ts = 300.0, Pg = P, dp;
  satzz(Ts, Pg, dp, 2, sh2oyy, err);
  if (err != 0) return;
  const bool by_s = kind == 2;
  const double F = by_s ? s : h;
  const double tol = by_s ? 1e-5 * RW : 0.003 * RW;
  double vv, uu, hh, ss;
  auto value_at = [&](double Tk) {
    liquid_water(Tk, P, vv, uu, hh, ss);
    return by_s ? ss : hh;
  };
  double TL = 260.0, FL = value_at(TL), TH = Ts, FH = value_at(TH);
  if (F < FL) {
    err = 2;
    return;
  }
  if (F > FH) {
    err = 3;
    return;
  }
  double Tk = TL, Fk = FL;
  // The routine has no limit of its own; 100 steps end it with no convergence.
  for (int k = 0; k < 100; ++k) {
    double Tn = Tk + (F - Fk) * (TH - TL) / (FH - FL);
    if (!(TL < Tn && Tn < TH)) Tn = off_ends(TL + (F - FL) * (TH - TL) / (FH - FL), TL, TH);
    Tk = Tn;
    Fk = value_at(Tk);
    if (std::fabs(F - Fk) < tol) {
      T = Tk;
      v = vv;
      u = uu;
      if (by_s)
        h = hh;
      else
        s = ss;
      err = 0;
      return;
    }
    if (Fk > F) {
      TH = Tk;
      FH = Fk;
    } else {
      TL = Tk;
      FL = Fk;
    }
  }
  err = 4;
}

// ---- Entries -----------------------------------------------------------------------------------

void progzz(double& T, double& P, double& v, double& u, double& h, double& s, double& cv, int pair,
            int code, int& err) {
  if (code != 5) {
    err = 52;
    return;
  }
  Critzz& c = blocks.critzz;
  Limszz& l = blocks.limszz;
  wairyy(c.R, c.Tc, c.pc, c.vc, l.Tmin, l.Tmax, l.vmin);
  // A given pressure must be positive, as for moist air and the real fluids: the
  // ideal-gas relations would answer v = R T / P < 0 (or infinite) as a state.
  const bool p_given = pair == 1 || pair == 4 || (pair >= 8 && pair <= 10);
  if (p_given && !(P > 0.0)) {
    err = 7;
    return;
  }
  switch (pair) {
    case 1: tpigzz(T, P, v, u, h, s, gairyy, err); break;
    case 2: tvigzz(T, P, v, u, h, s, gairyy, err); break;
    case 3: tsigzz(T, P, v, u, h, s, gairyy, err); break;
    case 4: pvigzz(T, P, v, u, h, s, gairyy, err); break;
    case 5:
    case 6:
    case 7: qqigzz(T, P, v, u, h, s, 1, pair - 4, gairyy, err); break;
    case 8:
    case 9:
    case 10: qqigzz(T, P, v, u, h, s, 2, pair - 7, gairyy, err); break;
    default: err = 60; return;
  }
  // Air's smallest volume bounds its states as it bounds a real fluid's (err 1): the
  // ideal gas would answer any density (933,536 kg/m3 at 1e6 bar).
  if (err == 0 && v < l.vmin) err = 1;
  if (err != 0 && err != 28) return;
  double scratch[7];
  cairyy(T, P, v, 1.0, cv, scratch[0], scratch[1], scratch[2], scratch[3], scratch[4], scratch[5],
         scratch[6], err);
}

void maprzz(double& T, double& P, double& v, double& u, double& h, double& s, double& w, double& wl,
            double& phi, int mode, int& err) {
  switch (mode) {
    case 1: mtpwzz(T, P, v, u, h, s, w, wl, phi, err); break;
    case 2: mtpyzz(T, P, v, u, h, s, w, wl, phi, err); break;
    case 3: mtswzz(T, P, v, u, h, s, w, wl, phi, err); break;
    case 4: mphwzz(T, P, v, u, h, s, w, wl, phi, err); break;
    case 5: mpswzz(T, P, v, u, h, s, w, wl, phi, err); break;
    default: err = 53; break;
  }
}

}  // namespace kova
