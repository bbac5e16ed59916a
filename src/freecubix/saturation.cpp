// Vapour pressure and saturation temperature of one component of the fluid, by
// equal fugacities of the liquid and vapour roots between the spinodal bounds.
#include <bit>
#include <cmath>
#include <cstdint>

#include "freecubix/freecubix.hpp"

namespace freecubix {

namespace {

bool ok(int st) { return st == 0 || st == 28; }

// check_tmin: a pure fluid below its own lowest temperature answers 103.
// average: a search without a sign change answers the middle of its ends.
void psat_core(int i, double T, double& psat, int& status, bool check_tmin, bool average) {
  const Fluid& f = g.fluid;
  if (T > f.tc[i]) {
    status = 102;
    return;
  }
  if (check_tmin && T < f.tmin[i] && f.ncomp == 1) {
    status = 103;
    return;
  }
  double a, b;
  calc_ab(i, T, a, b);
  double pup = 0, plow = 0;
  calc_prange(f.pc[i], f.tc[i], f.psat_tmin[i], f.tmin[i], a, b, f.mlb[i], f.mub[i], T, pup, plow, status);
  if (status == 164) {
    psat = f.pc[i];
    status = 0;
    return;
  }
  const double up = pup - 5e-8 * f.pc[i];
  double lo = plow + 1e-13 * f.pc[i];
  g.lnfivars = {T, up, lo, i};
  psat = bracket2(deltalnfi, up, lo, 0, status);
  // The quartic's range ends below at the vapour pressure at tmin. Just above tmin the
  // root lies within the narrowing's 1e-13 pc of that end or below it (methanol up to
  // 1e-7 K above tmin), and so does it under a trial kappa1 that lowers the vapour
  // pressure: no sign change, and the middle of the range was answered (methanol
  // 2.66 bar for 0.00156 bar). The search runs again from 1e-8 pc, the end it has at
  // and below tmin.
  constexpr double kLowest = 1e-8;
  if (status == 107 && !(T / f.tc[i] > (f.mlb[i] - 1) / f.mlb[i]) && lo > (kLowest + 1e-13) * f.pc[i]) {
    lo = (kLowest + 1e-13) * f.pc[i];
    g.lnfivars = {T, up, lo, i};
    psat = bracket2(deltalnfi, up, lo, 0, status);
  }
  if (average && status == 107 && T < f.tc[i]) {
    status = 0;
    psat = (up + lo) / 2;
  }
}

}  // namespace

double detj(double P, int& status) {
  const double T = g.detjvars.T, a = g.detjvars.a, b = g.detjvars.b;
  const double rt = R * T, A = a * P / (rt * rt), B = b * P / rt;
  const double c1 = A - 2 * B - 3 * B * B;
  const double q = ((B - 1) * (B - 1) - 3 * c1) / 9;
  const double r = (2 * (B - 1) * (B - 1) * (B - 1) - 9 * (B - 1) * c1 + 27 * B * (B * B + B - A)) / 54;
  status = 0;
  return q * q * q - r * r;
}

void calc_q(double a, double b, double T) {
  constexpr double r4 = 33.256, r2x5 = 345.61298, r2 = 69.122596, r3 = 574.685263144, r3x2 = 1149.370526288,
                   r4p = 4777.933277779216;
  const double b2 = b * b, b3 = b2 * b, b4 = b3 * b, b5 = b4 * b, b6 = b5 * b;
  const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  g.p_coeff.c1 = a / (2 * b2) + r4 * T / b;
  g.p_coeff.c2 = -a * a / (4 * b4) - 7 * R * a * T / (2 * b3) + r2x5 * T2 / b2;
  g.p_coeff.c3 = -a * a * a / (8 * b6) + 5 * R * a * a * T / (4 * b5) - 11 * r2 * a * T2 / (4 * b4) + r3x2 * T3 / b3;
  g.p_coeff.c4 = r2 * a * a * T2 / (32 * b6) - r3 * a * T3 / (4 * b5) + r4p * T4 / (4 * b4);
}

void p_eqn(double P, double& f, double& df) {
  const auto& c = g.p_coeff;
  f = (((P + c.c1) * P + c.c2) * P + c.c3) * P + c.c4;
  df = ((4 * P + 3 * c.c1) * P + 2 * c.c2) * P + c.c3;
}

void calc_prange(double Pc, double Tc, double Ptmin, double Tmin, double a, double b, double mlb, double mub, double T,
                 double& pup, double& plow, int& status) {
  const double tr = T / Tc;
  if (tr > (mlb - 1) / mlb) {
    g.detjvars = {T, a, b};
    // The scan and its two searches are a function of these inputs alone (bit for bit).
    auto same = [](double u, double v) { return std::bit_cast<std::uint64_t>(u) == std::bit_cast<std::uint64_t>(v); };
    for (const auto& m : g.prange_memo)
      if (m.valid && same(m.T, T) && same(m.a, a) && same(m.b, b) && same(m.Pc, Pc) && same(m.Tc, Tc) &&
          same(m.mlb, mlb) && same(m.mub, mub)) {
        status = m.status;
        if (status == 164) return;
        g.intervals = m.intervals;
        plow = m.plow;
        pup = m.pup;
        return;
      }
    auto& m = g.prange_memo[g.prange_next];
    g.prange_next = (g.prange_next + 1) % kMaxComp;
    m = {true, Pc, Tc, a, b, mlb, mub, T};
    const double p1 = Pc * (1 - mlb * (1 - tr)), p2 = Pc * (1 - mub * (1 - tr));
    double lo[2], hi[2];
    status = 0;
    findintervals(detj, p1, p2, 200, lo, hi, 2, status);
    m.status = status;
    if (status == 164) return;
    g.intervals = {lo[0], hi[0], lo[1], hi[1]};
    m.intervals = g.intervals;
    plow = bracket2(detj, lo[0], hi[0], 1e-6, status);
    pup = bracket2(detj, lo[1], hi[1], 1e-6, status);
    m.status = status;
    m.plow = plow;
    m.pup = pup;
    return;
  }
  calc_q(a, b, T);
  pup = newtonroot(p_eqn, Pc, 1.0, status);
  if (std::fabs(Pc - pup) <= 1.0) pup = Pc;
  // At and below the lowest temperature of the data the vapour pressure lies at
  // or below the one stored for that temperature: search down to 1e-8 Pc there.
  plow = T <= Tmin ? 1e-8 * Pc : Ptmin;
}

double deltalnfi(double P, int& status) {
  const int i = g.lnfivars.i;
  const double T = g.lnfivars.T;
  double vl = 0, vv = 0;
  const double l = lnfi(i, P, T, 0, vl, status);
  if (!ok(status)) return 0;
  const double v = lnfi(i, P, T, 1, vv, status);
  if (!ok(status)) return 0;
  if (vl == vv && vl != g.fluid.vc[i]) return 1e6;  // one real root
  return l - v;
}

void calc_psat(int i, double T, double& psat, int& status) {
  const Fluid& f = g.fluid;
  State::PsatMemo& m = g.psat_memo[i];
  if (m.valid && m.T == T && m.tc == f.tc[i] && m.pc == f.pc[i] && m.omega == f.omega[i] && m.k1 == f.k1[i] &&
      m.tmin == f.tmin[i] && m.psat_tmin == f.psat_tmin[i] && m.mlb == f.mlb[i] && m.mub == f.mub[i] &&
      m.vc == f.vc[i] && m.ncomp == f.ncomp) {
    psat = m.psat;
    status = m.status;
    return;
  }
  psat_core(i, T, psat, status, true, true);
  if (status == 0)
    m = {true, T, f.tc[i], f.pc[i], f.omega[i], f.k1[i], f.tmin[i], f.psat_tmin[i], f.mlb[i], f.mub[i], f.vc[i],
         f.ncomp, status, psat};
  else
    m.valid = false;
}

bool pure_root(int i, double T, double P, int& root) {
  const Fluid& f = g.fluid;
  if (T > f.tc[i] || (T < f.tmin[i] && f.ncomp == 1)) return false;
  double a, b;
  calc_ab(i, T, a, b);
  double pup = 0, plow = 0;
  int status = 0;
  calc_prange(f.pc[i], f.tc[i], f.psat_tmin[i], f.tmin[i], a, b, f.mlb[i], f.mub[i], T, pup, plow, status);
  if (status == 164) {  // the vapour pressure is pc
    root = P < f.pc[i] ? 1 : 0;
    return true;
  }
  const double up = pup - 5e-8 * f.pc[i], lo = plow + 1e-13 * f.pc[i];
  g.lnfivars = {T, up, lo, i};
  // The vapour-pressure search runs Brent on deltalnfi between up and lo; its root
  // is the one sign change of deltalnfi (ln phi_L - ln phi_V falls with P).
  const double fu = deltalnfi(up, status);
  if (!ok(status)) return false;
  const double fl = deltalnfi(lo, status);
  if (!ok(status)) return false;
  // No sign change: the vapour-pressure search decides (within some 1e-8 K above
  // the lowest temperature the root lies below lo, and the search runs again from
  // further down; the middle of up and lo took 1 bar of methanol for a vapour).
  if ((fu > 0 && fl > 0) || (fu < 0 && fl < 0)) return false;
  if (fu == 0 || fl == 0) return false;
  if (P <= lo || P >= up) {
    root = P <= lo ? 1 : 0;
    return true;
  }
  const double fp = deltalnfi(P, status);
  // Too near the root to tell the side from the search's own end point.
  if (!ok(status) || !(std::fabs(fp) >= 1e-9)) return false;
  root = (fp > 0) == (fl > 0) ? 1 : 0;
  return true;
}
void calc_psat_noavg(int i, double T, double& psat, int& status) { psat_core(i, T, psat, status, true, false); }

void calc_psat2(double kappa1, double T, double& psat, int& status) {
  g.fluid.k1[0] = kappa1;
  calc_psat(0, T, psat, status);
}

double deltapsat(double T, int& status) {
  double ps = 0;
  calc_psat(g.psatvars.i, T, ps, status);
  if (!ok(status)) return 0;
  return ps - g.psatvars.P;
}

// Psat(T) - P for the derivative routines of the saturation temperature. Below
// the lowest temperature of a pure fluid the vapour pressure is extrapolated by
// the same equal-fugacity search (the Newton path of calc_tsat goes there).
double ft(double T) {
  double ps = 0;
  int st = 0;
  psat_core(g.psatvars.i, T, ps, st, false, true);
  return ps - g.psatvars.P;
}

double dft(double T) {
  double err;
  return dfridr3(ft, T, 0.1, err);
}

void functsat(double T, double& f, double& df) {
  f = ft(T);
  df = dft(T);
}

void calc_tsat(int i, double P, double& tsat, int& status) {
  const Fluid& f = g.fluid;
  g.psatvars = {P, i};
  if (P > f.pc[i]) {
    status = 143;
    return;
  }
  tsat = bracket2(deltapsat, f.tc[i], f.tmin[i], 0, status);
  if (status == 107) tsat = newtonroot(functsat, f.tmin[i], 0.001, status);
}

}  // namespace freecubix
