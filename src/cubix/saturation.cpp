// Saturation pressure and temperature of one component treated as a pure fluid:
// the pressure at which the liquid and vapour roots of the cubic have equal
// fugacity, searched inside the pressure range in which the cubic has three roots.
#include <algorithm>
#include <cmath>

#include "common/ridders.hpp"
#include "cubix/cubix_eos.hpp"

using cubix::cx;

namespace cubix {

double cx_deltapsat(double T, int& err) {
  double psat = 0;
  cx_saturation::calc_psat(cx.cx_psatvars.i, T, psat, err);
  return err != 0 ? 0 : psat - cx.cx_psatvars.p;
}

double cx_deltalnfi(double P, int& err) {
  const auto& lv = cx.cx_lnfivars;
  double vl = 0, vv = 0;
  const double ll = cx_fugacity::calc_lnfi(lv.i, P, lv.t, 0, vl, err);
  const double lg = cx_fugacity::calc_lnfi(lv.i, P, lv.t, 1, vv, err);
  if (err != 0) return 0;
  // One real root: no coexistence at this pressure, counted as a positive residual.
  if (vl == vv && vl != cx.fluid.vc[lv.i]) return 1e6;
  return ll - lg;
}

}  // namespace cubix

namespace cx_saturation {

namespace {
// The bracket of the equal-fugacity search, before its narrowing: the two spinodal
// pressures, or the quartic's bound and the component's lower limit. 164 when the
// spinodal scan finds fewer than two intervals.
void bracket(int i, double T, double a, double b, double pc, double tc, double pmin, double tmin, double mlb,
             double mub, double& pup, double& plow, int& err) {
  const double tr = T / tc;
  if (tr > (mlb - 1) / mlb) {
    const double pl = pc * (1 + mlb * (tr - 1));
    const double ph = pc * (1 + mub * (tr - 1));
    cx.cx_detjvars = {T, a, b};
    err = 0;
    cubix::cx_findintervals(detj, pl, ph, 200, cx.pb1, cx.pb2, 2, err);
    if (err == 164) return;
    plow = cubix::cx_bracket2(detj, cx.pb1[0], cx.pb2[0], 1e-6, err);
    pup = cubix::cx_bracket2(detj, cx.pb1[1], cx.pb2[1], 1e-6, err);
  } else {
    calc_q(a, b, T);
    const double ps = cubix::cx_newtonroot(p_eqn, pc, 1.0, err);
    pup = std::fabs(pc - ps) <= 1 ? pc : ps;
    plow = T == tmin ? 1e-7 * pc : pmin;
  }
  (void)i;
}

// Newton's method on ln phi_liq - ln phi_vap = 0 in ln P, whose derivative is
// Z_liq - Z_vap, started from the acentric-factor estimate. It stands in for the
// bracketed search when it converges to a root inside the search's bracket, where
// that search finds the same root; anything else leaves the decision to the search.
bool newton_root(int i, double T, double a, double b, double plow, double pup, double& psat) {
  const auto& f = cx.fluid;
  if (!(plow > 0 && pup > plow)) return false;
  const double lo = std::log(plow), hi = std::log(pup);
  double x = std::log(f.pc[i]) + 5.373 * (1 + f.omega[i]) * (1 - f.tc[i] / T);
  if (!(x > lo && x < hi)) x = 0.5 * (lo + hi);
  for (int it = 0; it < 30; ++it) {
    const double P = std::exp(x);
    double vl = 0, vv = 0, ll = 0, lv = 0;
    int e = 0;
    cx_calc_v::calc_v(a, b, T, P, 0, vl, e);
    if (e != 0) return false;
    cx_calc_v::calc_v(a, b, T, P, 1, vv, e);
    if (e != 0 || vl == vv) return false;
    cx_fugacity::calc_lnfi_ptv(a, b, P, T, vl, ll, e);
    cx_fugacity::calc_lnfi_ptv(a, b, P, T, vv, lv, e);
    if (e != 0) return false;
    const double step = (ll - lv) / (P * (vl - vv) / (8.314 * T));
    x -= step;
    if (!(x > lo && x < hi)) return false;
    if (std::fabs(step) < 1e-13) {
      psat = std::exp(x);
      return true;
    }
  }
  return false;
}

bool g_fast = true;

// Steps shared by calc_psat and its variant; returns true when psat is final.
bool psat_search(int i, double T, double& psat, int& err, bool average) {
  const auto& f = cx.fluid;
  if (T > f.tc[i]) {
    err = 102;
    return true;
  }
  if (T < f.tmin[i] && f.n == 1) {
    err = 103;
    return true;
  }
  double a = 0, b = 0;
  cx_ab_module::calc_ab(i, T, a, b);
  double pup = 0, plow = 0;
  bracket(i, T, a, b, f.pc[i], f.tc[i], f.pmin[i], f.tmin[i], f.mlb[i], f.mub[i], pup, plow, err);
  if (err == 164) {
    psat = f.pc[i];
    err = 0;
    return true;
  }
  pup -= 5e-8 * f.pc[i];
  plow += 1e-13 * f.pc[i];
  cx.cx_lnfivars = {T, pup, plow, i};
  if (g_fast && newton_root(i, T, a, b, plow, pup, psat)) {
    err = 0;
    return true;
  }
  psat = cubix::cx_bracket2(cubix::cx_deltalnfi, pup, plow, 0.0, err);
  // The quartic's bracket ends below at the vapour pressure at tmin (pmin, 1e-7 pc at
  // tmin itself). Just above tmin the root lies within the narrowing's 1e-13 pc of that
  // end or below it (methanol up to 1e-7 K above tmin), and so does it under a trial
  // kappa1 that lowers the vapour pressure: no sign change, and the middle of the
  // bracket was answered (methanol 2.66 bar for 0.00159 bar). The search runs again
  // from 1e-7 pc, the end it has at tmin itself.
  constexpr double kLowest = 1e-7;
  if (err == 107 && !(T / f.tc[i] > (f.mlb[i] - 1) / f.mlb[i]) && plow > (kLowest + 1e-13) * f.pc[i]) {
    plow = (kLowest + 1e-13) * f.pc[i];
    cx.cx_lnfivars = {T, pup, plow, i};
    psat = cubix::cx_bracket2(cubix::cx_deltalnfi, pup, plow, 0.0, err);
  }
  if (average && err == 107 && T < f.tc[i]) {
    err = 0;
    psat = (pup + plow) / 2;
  }
  return true;
}

}  // namespace

double detj(double P, int& err) {
  const auto& d = cx.cx_detjvars;
  const double rt = 8.314 * d.t;
  const double A = d.a * P / (rt * rt), B = d.b * P / rt;
  const double c2 = B - 1, c1 = A - 2 * B - 3 * B * B, c0 = B * B * B + B * B - A * B;
  const double Q = (c2 * c2 - 3 * c1) / 9, Rr = (2 * c2 * c2 * c2 - 9 * c2 * c1 + 27 * c0) / 54;
  err = 0;
  return Q * Q * Q - Rr * Rr;
}

void p_eqn(double P, double& f, double& df) {
  const auto& c = cx.cx_p_coeff;
  f = (((P + c.c1) * P + c.c2) * P + c.c3) * P + c.c4;
  df = ((4 * P + 3 * c.c1) * P + 2 * c.c2) * P + c.c3;
}

void calc_q(double a, double b, double T) {
  auto& c = cx.cx_p_coeff;
  const double b2 = b * b, b3 = b2 * b, b4 = b3 * b, b5 = b4 * b, b6 = b5 * b;
  const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  c.c1 = a / (2 * b2) + 33.256 * T / b;
  c.c2 = 345.61298 * T2 / b2 - a * a / (4 * b4) - 7 * (8.314) * a * T / (2 * b3);
  c.c3 = 1149.370526288 * T3 / b3 + 5 * (8.314) * a * a * T / (4 * b5) - a * a * a / (8 * b6) -
         11 * (69.122596) * a * T2 / (4 * b4);
  c.c4 = 69.122596 * a * a * T2 / (32 * b6) - 574.685263144 * a * T3 / (4 * b5) +
         4777.933277779216 * T4 / (4 * b4);
}

void calc_psat(int i, double T, double& psat, int& err) { psat_search(i, T, psat, err, true); }

void calc_psat_bracketed(int i, double T, double& psat, int& err) {
  g_fast = false;
  psat_search(i, T, psat, err, true);
  g_fast = true;
}

void calc_psat_noavg(int i, double T, double& psat, int& err) { psat_search(i, T, psat, err, false); }

double ft(double T) {
  const auto& f = cx.fluid;
  const int i = cx.cx_psatvars.i;
  const double p = cx.cx_psatvars.p;
  if (T > f.tc[i] || (T < f.tmin[i] && f.n == 1)) return -p;
  double psat = 0;
  int err = 0;
  psat_search(i, T, psat, err, true);
  return psat - p;
}

double dfridr3(double (*f)(double), double x, double h, double& err) { return common::ridders(f, x, h, err); }

double dft(double T) {
  double e = 0;
  return dfridr3(ft, T, 0.1, e);
}

void functsat(double T, double& f, double& df) {
  f = ft(T);
  df = dft(T);
}

void calc_tsat(int i, double P, double& tsat, int& err) {
  const auto& f = cx.fluid;
  cx.cx_psatvars = {P, i};
  if (P > f.pc[i]) {
    err = 143;
    return;
  }
  tsat = cubix::cx_bracket2(cubix::cx_deltapsat, f.tc[i], f.tmin[i], 0.0, err);
  if (err == 107) tsat = cubix::cx_newtonroot(functsat, f.tmin[i], 0.001, err);
  // A search that ends at or below 0 K has found no saturation temperature.
  if (tsat <= 0 && err == 0) err = 106;
}

void calc_prange(double pc, double tc, double pmin, double tmin, double a, double b, double mlb, double mub,
                 double T, double& pup, double& plow, int& err) {
  double u = 0, l = 0;
  bracket(0, T, a, b, pc, tc, pmin, tmin, mlb, mub, u, l, err);
  if (err == 164) return;
  pup = u;
  plow = l;
}

}  // namespace cx_saturation
