// The general flash of the PCP-SAFT mixture (see gen_flash.hpp).
#include "chainpolar/equilibrium/gen_flash.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>

#include "chainpolar/eos/cp0_module.hpp"
#include "chainpolar/eos/eos_bridge.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/equilibrium/ldl_module.hpp"
#include "chainpolar/equilibrium/pt_flash.hpp"
#include "common/fortran_io.hpp"

namespace gen_flash {

namespace {

// Capacity of the fixed work arrays. Nothing here compares n with it, so callers must keep n at 20
// or below; the matrices use kMax or kMax + 3 as their leading dimension.
constexpr int kMax = 20;
// Gas constant in J/(mol K). Inside the solvers h and u are divided by it and are in kelvin, s and
// cp are dimensionless, P is in bar, and v is V/R scaled so that an ideal gas has v = T/P.
constexpr double kR = 8.31441;
using Vec = std::array<double, kMax>;
using common::fio::fmt_f;
using common::fio::fmt_i;

// Asks for ln phi alone, without derivatives. Phase 1 requests the liquid root and -1 the vapour
// root, while 0 leaves the choice to the equation of state. The root type and error code it
// reports are dropped.
void lnphi_of(int n, const double* w, double T, double P, int phase, double* lnphi) {
  int type = 0, ierr = 0;
  eos_bridge::fugacoeff(1, phase, n, w, T, P, lnphi, nullptr, nullptr, nullptr, type, ierr);
}

// Ideal-gas h* (with the formation enthalpies) and s* at 1 bar of composition X.
double h_ideal(int n, const double* X, double T) {
  double hf = 0;
  for (int i = 0; i < n; ++i) hf += X[i] * fluid_module::store.delhf0[i];
  return (cp0_module::calc_icp0mix_dt(n, X, T) + hf) / kR;
}
double s_ideal(int n, const double* X, double T) { return cp0_module::calc_icp0mix_t_dt(n, X, T) / kR; }

// The bracket and secant of the temperature iterations: the sign of F at T
// narrows [lo, hi]; the first point is only stored, each later one gives the
// secant slope through the previous point, and becomes the previous point.
struct Bracket {
  double lo, hi, Told = 0, Fold = 0;
  // Assumes that F rises with T, so a positive F makes T the new upper bound. Returns false on
  // pass 1, when there is no earlier point, and the caller must then move T by a fixed step
  // itself. Two calls at the same T would divide by zero.
  bool secant(int pass, double T, double F, double& slope) {
    if (F > 0)
      hi = T;
    else
      lo = T;
    const bool have = pass > 1;
    if (have) slope = (F - Fold) / (T - Told);
    Told = T;
    Fold = F;
    return have;
  }
};

// sum w ln w over w > 0.
double xlogx(int n, const double* w) {
  // Zero entries are skipped because log(0) would turn the sum into NaN, whereas the limit of w ln
  // w is 0.
  double s = 0;
  for (int i = 0; i < n; ++i)
    if (w[i] > 0) s += w[i] * std::log(w[i]);
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------------
// Stability test and phase split

void stabl(int mode, int n, double T, double P, double* lnK, const double* z, double* x, double* y, double& q,
           int& status, bool diag) {
  bool two = false;
  int bridge = 0;
  // Code 3 from the flash run becomes status 0, and every other code becomes 1. The nested
  // iteration reads 0 as a stable feed and then picks the phase itself.
  const int code = pt_flash::flash_run(mode, n, T, P, z, x, y, q, two, diag, bridge, true, lnK);
  status = code == 3 ? 0 : 1;
}

void flash2(int n, double T, double P, const double* z, double* x, double* y, double& q, int& status, int mode,
            bool diag) {
  Vec zc{}, lnK{};
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += z[i];
  // The split works on a feed that sums to 1. An all-zero feed is passed on unchanged rather than
  // divided by zero.
  for (int i = 0; i < n; ++i) zc[i] = sum != 0 ? z[i] / sum : z[i];
  stabl(mode, n, T, P, lnK.data(), zc.data(), x, y, q, status, diag);
}

// Tests the feed z against two trial phases, first a vapour-like and then a liquid-like one.
// Status 0 means that neither lowered the Gibbs energy, 2 that the vapour-like trial did and 3
// that the liquid-like one did. The trial composition is copied to w in the last two cases;
// otherwise w is left as it was.
void stabin(int n, double T, double P, const double* z, double* w, int& status, bool diag) {
  status = 0;
  Vec lnphi{}, d{}, X{}, Y{};
  lnphi_of(n, z, T, P, 0, lnphi.data());
  double sx = 0, sy = 0;
  for (int i = 0; i < n; ++i) {
    // d is ln z + ln phi of the feed, the reference both trials are compared with. An absent
    // component gets -50 in place of log(0), so its trial amount is practically zero but still
    // finite.
    d[i] = (z[i] <= 0 ? -50.0 : std::log(z[i])) + lnphi[i];
    double Tc = 0, Pc = 0, om = 0;
    eos_bridge::fluiddata(i + 1, Tc, Pc, om);
    // Wilson's estimate of the K-value. exp(d) is the composition an ideal gas would need to match
    // the feed's fugacities, and dividing it by K gives the matching liquid guess.
    const double lnK = std::log(Pc / P) + 5.37 * (1 + om) * (1 - Tc / T);
    Y[i] = std::exp(d[i]);
    X[i] = std::exp(d[i] - lnK);
    sy += Y[i];
    sx += X[i];
  }
  // Both guesses are sums of unnormalised amounts, so they are brought to mole fractions before
  // the minimisation starts.
  for (int i = 0; i < n; ++i) {
    Y[i] /= sy;
    X[i] /= sx;
  }
  int st = 0, unstable = 0;
  double tm = 0;
  pt_flash::hebmin(n, 0, st, unstable, T, P, Y.data(), z, d.data(), tm, diag);
  if (unstable) {
    status = 2;
    for (int i = 0; i < n; ++i) w[i] = Y[i];
    return;
  }
  pt_flash::hebmin(n, 0, st, unstable, T, P, X.data(), z, d.data(), tm, diag);
  if (unstable) {
    status = 3;
    for (int i = 0; i < n; ++i) w[i] = X[i];
  }
}

// Wilson vapour pressures: lnf is ln Psat and dlnf is its derivative with respect to 1/T. With an
// ideal vapour that derivative is the liquid's enthalpy relative to the ideal gas, divided by R.
// For Tc = 500 and om = 0.2 it is -5.373 * 1.2 * 500 = -3223.8 K, whatever T is.
void idfuga(int n, double T, double* lnf, double* dlnf) {
  for (int i = 0; i < n; ++i) {
    double Tc = 0, Pc = 0, om = 0;
    eos_bridge::fluiddata(i + 1, Tc, Pc, om);
    lnf[i] = std::log(Pc) + 5.373 * (1 + om) * (1 - Tc / T);
    dlnf[i] = -5.373 * (1 + om) * Tc;
  }
}

// ---------------------------------------------------------------------------------
// Ideal-solution start

void rr_solve(int n, double* x, double* y, const double* z, const double* lnK, double& beta) {
  if (n < 1) {
    beta = 0;
    return;
  }
  Vec K{};
  double s1 = 0, s2 = 0;
  for (int i = 0; i < n; ++i) {
    K[i] = std::exp(lnK[i]);
    s1 += z[i] * K[i];
    s2 += z[i] / K[i];
  }
  // sum z K <= 1 means the feed is at or below its bubble point. It stays liquid, and y = K z is
  // the incipient vapour, whose sum may be below 1.
  if (s1 <= 1) {
    beta = 0;
    for (int i = 0; i < n; ++i) {
      x[i] = z[i];
      y[i] = K[i] * z[i];
    }
    return;
  }
  // sum z / K <= 1 is the dew-point counterpart: all vapour, with x the unnormalised incipient
  // liquid. Past both tests the root lies strictly between 0 and 1.
  if (s2 <= 1) {
    beta = 1;
    for (int i = 0; i < n; ++i) {
      x[i] = z[i] / K[i];
      y[i] = z[i];
    }
    return;
  }
  // Newton, at most 100 steps; the last candidate within 1e-8 is not taken.
  for (int it = 0; it < 100; ++it) {
    double num = 0, den = 0;
    for (int i = 0; i < n; ++i) {
      const double t = (K[i] - 1) / (beta * K[i] + 1 - beta);
      num += z[i] * t;
      den += z[i] * t * t;
    }
    // The derivative of the Rachford-Rice sum is -den, hence the plus sign. A step that leaves (0,
    // 1) is replaced by half the distance to the bound it crossed, which keeps the denominators
    // positive.
    double bn = beta + num / den;
    if (bn <= 0)
      bn = beta / 2;
    else if (bn >= 1)
      bn = (1 + beta) / 2;
    if (!(std::fabs(bn - beta) >= 1e-8)) break;
    beta = bn;
  }
  for (int i = 0; i < n; ++i) {
    x[i] = z[i] / (beta * K[i] + 1 - beta);
    y[i] = K[i] * x[i];
  }
}

// Finds the vapour fraction at given volume, where the pressure is not known in advance. With w =
// v/T, component i has x[i] = z[i] / (psat[i] w + 1 - beta), and beta is fixed by making these sum
// to 1. The caller has already ruled out an all-vapour feed.
void getbet(int n, const double* z, const double* psat, double w, double& beta, double* x) {
  Vec facts{};
  double f = 1;
  for (int i = 0; i < n; ++i) {
    facts[i] = psat[i] * w;
    // This start keeps each denominator at z[i] or more and puts g at zero or above. As g rises
    // with f and is convex, Newton then walks down to the root without overshooting.
    f = std::min(f, 1 - z[i] + facts[i]);
  }
  for (int it = 0; it < 100; ++it) {
    double g = -1, gp = 0;
    for (int i = 0; i < n; ++i) {
      const double den = facts[i] + 1 - f;
      g += z[i] / den;
      gp += z[i] / (den * den);
    }
    const double step = g / gp;
    f -= step;
    if (!(std::fabs(step) > 1e-8)) break;
  }
  beta = f;
  for (int i = 0; i < n; ++i) x[i] = z[i] / (facts[i] + 1 - beta);
}

// Ideal-gas h, s and cp in the reduced units. The entropy is the 1 bar value and holds neither the
// mixing term nor ln P; callers that need those add them.
void ideal(int n, const double* x, double T, double& h, double& s, double& cp) {
  h = h_ideal(n, x, T);
  s = s_ideal(n, x, T);
  cp = cp0_module::calc_cp0mix(n, x, T) / kR;
}

namespace {

// The model's h* and s* of the split at T, P (Z the feed, lnK = ln Psat - ln P).
void model_hs(int n, const double* Z, double T, double P, const double* x, const double* y, const double* lnK,
              const double* hfac, double q, double qL, double& h, double& s) {
  h = h_ideal(n, Z, T);
  // Turns the 1 bar entropy into the value at P, which works because P is in bar.
  s = s_ideal(n, Z, T) - std::log(P);
  if (qL > 0) {
    double sh = 0, ss = 0;
    for (int i = 0; i < n; ++i) {
      sh += x[i] * hfac[i];
      // In the ideal solution ln phi of the liquid equals lnK, so its residual entropy is hfac/T -
      // lnK. The sum collects the negative of that together with x ln x, and is therefore
      // subtracted.
      if (x[i] > 0) ss += x[i] * (std::log(x[i]) + lnK[i] - hfac[i] / T);
    }
    h += qL * sh;
    s -= qL * ss;
  }
  if (q > 0) s -= q * xlogx(n, y);
}

}  // namespace

// Ideal-solution estimate of the whole flash, used as the start of the rigorous solvers. ispec
// names the given pair: 1 is T and P, 2 is h and P, 3 is s and P, 4 is T and v, 5 is u and v.
// Vapour is an ideal gas and the liquid's volume is neglected.
void simod(int n, int ispec, const double* Z, double& T, double& P, double spec1, double spec2, double* x, double* y,
           double& q, double& qL, double& v, double& h, double& s, double& u) {
  Vec lnps{}, hfac{}, lnK{}, psat{};
  q = 0.5;
  constexpr double kTlo = 100 * 1.1;  // 110.00000000000001
  constexpr int kPasses = 200;
  if (ispec == 1) {
    T = spec1;
    P = spec2;
  } else if (ispec < 4) {
    P = spec2;
    T = 300;
    Bracket br{kTlo, 900};
    for (int pass = 1; pass <= kPasses; ++pass) {
      idfuga(n, T, lnps.data(), hfac.data());
      for (int i = 0; i < n; ++i) lnK[i] = lnps[i] - std::log(P);
      double beta = 0.5;
      rr_solve(n, x, y, Z, lnK.data(), beta);
      q = beta;
      qL = 1 - beta;
      double hm = 0, sm = 0;
      model_hs(n, Z, T, P, x, y, lnK.data(), hfac.data(), q, qL, hm, sm);
      const double F = ispec == 2 ? hm - spec1 : sm - spec1;
      double slope = 0;
      if (!br.secant(pass, T, F, slope)) {
        // There is no slope yet on the first pass, so T moves by a factor 1.1 towards the target.
        // From 300 K it goes to 272.7 K if the property is too high, else to 330 K.
        T = F > 0 ? T / 1.1 : 1.1 * T;
        continue;
      }
      // One secant step may change T by at most a tenth, since the slope can be very different on
      // the other side of a bubble or dew point.
      const double lim = 0.10000000000000009 * T;
      const double d = std::clamp(-F / slope, -lim, lim);
      const double Tn = T + d;
      // A step that leaves the bracket is replaced by bisection, so a misleading slope cannot
      // throw away what the signs of F have established.
      T = (Tn > br.hi || Tn < br.lo) ? (br.lo + br.hi) / 2 : Tn;
      if (!(std::fabs(d) > 0.01)) break;
      if (br.hi - br.lo < 1e-6) break;  // the bracket has closed on a target out of reach
    }
  } else {
    v = spec2;
    T = ispec == 4 ? spec1 : 300;
    Bracket br{kTlo, 900};
    for (int pass = 1; pass <= kPasses; ++pass) {
      const double hig = h_ideal(n, Z, T);
      idfuga(n, T, lnps.data(), hfac.data());
      double sum = 0;
      for (int i = 0; i < n; ++i) {
        psat[i] = std::exp(lnps[i]);
        sum += Z[i] / psat[i];
      }
      const double w = v / T;
      // sum / w is sum z P / Psat at the all-vapour pressure P = T/v. Below 1 the feed is above
      // its dew point and no liquid forms, so the ideal-gas P and u = h - T apply.
      if (sum / w < 1) {
        P = T / v;
        u = hig - T;
      } else {
        double beta = 0;
        getbet(n, Z, psat.data(), w, beta, x);
        const double L = 1 - beta;
        double sh = 0;
        for (int i = 0; i < n; ++i) {
          // The liquid composition is rebuilt from the final beta because it weights the heat of
          // condensation in u.
          x[i] = Z[i] / (psat[i] * w + L);
          sh += x[i] * hfac[i];
        }
        // Just the vapour fraction fills the volume, so P v = beta T, and the same product is what
        // separates u from h.
        P = beta * T / v;
        u = hig + L * sh - beta * T;
      }
      // With T given, a single pass already determines P, and no temperature search is needed.
      if (ispec == 4) break;
      const double F = u - spec1;
      double slope = 0;
      if (!br.secant(pass, T, F, slope)) {
        T = F > 0 ? T - 1 : T + 1;
        continue;
      }
      const double d = std::clamp(-F / slope, -50.0, 50.0);
      const double Tn = T + d;
      T = (Tn > br.hi || Tn < br.lo) ? (br.lo + br.hi) / 2 : Tn;
      if (!(std::fabs(d) > 1e-4)) break;
      if (br.hi - br.lo < 1e-6) break;
    }
  }
  // Final evaluation at T, P.
  idfuga(n, T, lnps.data(), hfac.data());
  for (int i = 0; i < n; ++i) lnK[i] = lnps[i] - std::log(P);
  // The split is solved again because T moved after the last property evaluation. For given volume
  // q is still 0.5 here, so this is also where the phase amounts of ispec 4 and 5 are set.
  double beta = q;
  rr_solve(n, x, y, Z, lnK.data(), beta);
  q = beta;
  qL = 1 - beta;
  model_hs(n, Z, T, P, x, y, lnK.data(), hfac.data(), q, qL, h, s);
  // Volume of the vapour alone; an all-liquid estimate therefore returns v = 0 and u = h.
  v = q * T / P;
  u = h - P * v;
}

// ---------------------------------------------------------------------------------
// Phase properties and single-phase solution

void proper(int n, double T, double P, const double* Z, const double* XX, const double* YY, double qL, double q,
            double* x, double* y, double& v, double& h, double& u, double& s, double& ZL, double& ZV) {
  ZL = ZV = 0;
  h = h_ideal(n, Z, T);
  s = s_ideal(n, Z, T) - std::log(P);
  v = 0;
  std::array<double, 10> aux{};
  if (qL > 0) {
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += XX[i];
    for (int i = 0; i < n; ++i) x[i] = XX[i] / sum;
    double p = P;
    eos_bridge::auxprop(n, x, T, p, 1, ZL, aux.data());
    h += qL * aux[2];
    // aux[2] and aux[3] serve as the residual enthalpy and entropy. The mixing term belongs to
    // each phase's own composition, so it is weighted here and cannot be taken once from the feed.
    s += qL * (aux[3] - xlogx(n, x));
    v += qL * ZL * T / P;
  }
  if (q > 0) {
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += YY[i];
    for (int i = 0; i < n; ++i) y[i] = YY[i] / sum;
    double p = P;
    eos_bridge::auxprop(n, y, T, p, -1, ZV, aux.data());
    h += q * aux[2];
    s += q * (aux[3] - xlogx(n, y));
    v += q * ZV * T / P;
  }
  u = h - P * v;
}

// Treats the feed as one phase and meets the specification of ispec. For 2, 3 and 5 the target is
// read from h, s or u on entry and then overwritten; for 4 and 5, v is an input. ierr 1 is a
// negative pressure at the u, v solution, 2 and 3 a temperature leaving 100 to 1000 K, and 4 a
// failed search.
void sinfas(int n, bool tgiven, int ispec, const double* Z, double& T, double& P, double& h, double& u, double& s,
            double& v, int& phase, double& Zf, int& ierr) {
  ierr = 0;
  phase = 1;
  Vec X{}, lnphi{}, dT{}, dP{};
  std::array<double, 10> aux{};
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += Z[i];
  for (int i = 0; i < n; ++i) X[i] = Z[i] / sum;
  const double sigma = xlogx(n, X.data());
  if (ispec == 1) {
    const double H0 = h_ideal(n, X.data(), T), S0 = s_ideal(n, X.data(), T);
    int type = 0;
    eos_bridge::fugacoeff(2, 0, n, X.data(), T, P, lnphi.data(), dT.data(), dP.data(), nullptr, type, ierr);
    // The root type reported for the feed becomes the phase flag, 1 for liquid and -1 otherwise.
    phase = type > 0 ? 1 : -1;
    double Zc = 0, p = P;
    eos_bridge::auxprop(n, X.data(), T, p, 0, Zc, aux.data());
    v = Zc * T / P;
    h = aux[2] + H0;
    s = aux[3] - sigma + S0 - std::log(P);
    u = h - P * v;
  } else if (ispec == 4) {
    const double H0 = h_ideal(n, X.data(), T), S0 = s_ideal(n, X.data(), T);
    P = 0;
    eos_bridge::auxprop_v(n, X.data(), T, P, v, aux.data());
    h = aux[2] + H0;
    s = aux[3] - sigma + S0 - std::log(P);
    u = h - P * v;
  } else if (ispec == 2 || ispec == 3 || ispec == 5) {
    if (!tgiven) T = 300;
    // The target must be saved first, because evaluate writes into the same h, s and u.
    const double F0 = ispec == 2 ? h : ispec == 3 ? s : u;
    Bracket br{90, 1100};
    bool converged = false;
    // The feed as one phase at T: at the volume v (ispec 5, P computed) or at P.
    auto evaluate = [&] {
      const double H0 = h_ideal(n, X.data(), T), S0 = s_ideal(n, X.data(), T);
      if (ispec == 5) {
        P = 0;
        eos_bridge::auxprop_v(n, X.data(), T, P, v, aux.data());
      } else {
        double Zc = 0, p = P;
        eos_bridge::auxprop(n, X.data(), T, p, 0, Zc, aux.data());
        v = Zc * T / P;
      }
      h = H0 + aux[2];
      u = h - P * v;
      s = aux[3] - sigma + S0 - std::log(P);
    };
    for (int pass = 1; pass <= 200; ++pass) {
      const double C0 = cp0_module::calc_cp0mix(n, X.data(), T);
      evaluate();
      const double F = (ispec == 2 ? h : ispec == 3 ? s : u) - F0;
      double slope = 0;
      if (!br.secant(pass, T, F, slope)) {
        // The first move is 30 K, the same size as the limit on later steps, and it goes in the
        // direction that brings F towards zero.
        T = F > 0 ? T - 30 : T + 30;
        continue;
      }
      double d = -F / slope;
      // T ds/dT is a heat capacity, so multiplying the entropy slope by T lets one test serve
      // entropy as well as enthalpy and energy.
      const double test = ispec == 3 ? slope * T : slope;
      // C0 is not divided by kR while the slope is in reduced units. As 1.20273 * 8.31441 = 10,
      // the test fires when the apparent heat capacity exceeds ten times the ideal-gas one, and it
      // waits until the bracket is under 0.5 K wide.
      if (br.hi - br.lo < 0.5 && test > 1.2027311619224936 * C0) {
        ierr = 4;  // a jump of the property (a phase change) inside the bracket
        break;
      }
      d = std::clamp(d, -30.0, 30.0);
      const double Tn = T + d;
      // A target outside the bracket is replaced by going half the way from T to the bound it
      // crossed. The 100 and 1000 K limits below still look at the original target Tn.
      if (Tn > br.hi) d = (br.hi - T) / 2;
      if (Tn < br.lo) d = (br.lo - T) / 2;
      if (Tn < 100) {
        ierr = 2;
        break;
      }
      if (Tn > 1000) {
        ierr = 3;
        break;
      }
      T += d;
      if (!(std::fabs(d) > 1e-4)) {
        converged = true;
        break;
      }
    }
    if (converged) {
      // The properties belong to the temperature returned (a liquid's pressure
      // at given volume moves by bars per kelvin even over the last 1e-4 K step).
      evaluate();
      ierr = ispec == 5 && P < 0 ? 1 : 0;
    }
    else if (ierr == 0)
      ierr = 4;  // 200 passes without convergence
    phase = 1;
  }
  Zf = P * v / T;
}

// Gibbs energy of one phase over RT, without the pure ideal-gas part. w may hold amounts or
// fractions because the logarithm uses w / W; with amounts the result scales with W. An empty
// phase gives 0.
double gphase(int n, const double* w, const double* lnphi) {
  double W = 0;
  for (int i = 0; i < n; ++i) W += w[i];
  if (W <= 0) return 0;
  double g = 0;
  for (int i = 0; i < n; ++i)
    if (w[i] > 0) g += w[i] * (std::log(w[i] / W) + lnphi[i]);
  return g;
}

// Writes the normalised a into b and reports the sum. When the sum is zero, b is not written at
// all.
void scale(int n, const double* a, double* b, double& sum) {
  sum = 0;
  for (int i = 0; i < n; ++i) sum += a[i];
  if (sum != 0)
    for (int i = 0; i < n; ++i) b[i] = a[i] / sum;
}

// In-place counterpart of scale: the sum is reported in each case, but a is divided by it just
// when flag is set and the sum is not zero.
void sumz(int n, double* a, double& sum, bool flag) {
  sum = 0;
  for (int i = 0; i < n; ++i) sum += a[i];
  if (flag && sum != 0)
    for (int i = 0; i < n; ++i) a[i] /= sum;
}

void vcopy(int n, const double* a, double* b) {
  for (int i = 0; i < n; ++i) b[i] = a[i];
}

// ---------------------------------------------------------------------------------
// Newton solvers

namespace {

// One phase evaluated with ln phi, its T and P derivatives, optionally the
// mole-number derivatives (n x n, leading dimension n), and the residual properties.
struct PhaseEval {
  Vec lnphi{}, dT{}, dP{};
  std::array<double, kMax * kMax> dn{};
  std::array<double, 10> aux{};
  double Z = 0;
  // Composition derivatives are filled for request 6 alone; with another request dn keeps its
  // former content and must not be read. w has to be normalised, and phase is 1 for liquid or -1
  // for vapour.
  void eval(int request, int phase, int n, const double* w, double T, double P) {
    int type = 0, ierr = 0;
    eos_bridge::fugacoeff(request, phase, n, w, T, P, lnphi.data(), dT.data(), dP.data(),
                          request == 6 ? dn.data() : nullptr, type, ierr);
    double p = P;
    eos_bridge::auxprop(n, w, T, p, phase, Z, aux.data());
  }
};

// Right-hand sides of the temperature and pressure rows of the Newton solvers.
void energy_rows(int n, int ispec, const double* Z, double T, double P, const double* XX, const double* YY,
                 const double* x, const double* y, double L, double V, const PhaseEval& liq, const PhaseEval& vap,
                 double spec1, double spec2, double& rT, double& rP) {
  // Rows that the specification does not use stay zero. Together with the unit diagonal the
  // solvers put there, this gives a zero step in the variable that is held fixed.
  rT = rP = 0;
  if (ispec == 2 || ispec == 3 || ispec == 5) {
    const double H = L * liq.aux[2] + V * vap.aux[2] + h_ideal(n, Z, T);
    if (ispec == 2) rT = (spec1 - H) / T;
    // At given u and v the enthalpy target is u + P v with the current P, so it shifts as the
    // pressure iterates.
    if (ispec == 5) rT = (spec1 + P * spec2 - H) / T;
    if (ispec == 3) {
      double S = L * liq.aux[3] + V * vap.aux[3] + s_ideal(n, Z, T) - std::log(P);
      for (int i = 0; i < n; ++i) {
        // XX[i] ln x[i] is already weighted by the phase amount, so no factor L or V is needed.
        // Absent components are skipped to avoid log(0).
        if (XX[i] > 0) S -= XX[i] * std::log(x[i]);
        if (YY[i] > 0) S -= YY[i] * std::log(y[i]);
      }
      rT = spec1 - S;
    }
  }
  // The volume error multiplied by P/T, which makes it dimensionless like the other rows.
  if (ispec == 4 || ispec == 5) rP = L * liq.Z + V * vap.Z - P * spec2 / T;
}

// T is unknown for h, s and u specifications and P for volume specifications. With ispec 5 both
// move; with ispec 1 neither does.
bool varies_T(int ispec) { return ispec == 2 || ispec == 3 || ispec == 5; }
bool varies_P(int ispec) { return ispec == 4 || ispec == 5; }

// Restores XX + YY = Z for each component by recomputing the larger amount. The smaller one is
// kept because forming it as a difference of nearly equal numbers would lose its digits.
void balance(int n, const double* Z, double* XX, double* YY) {
  for (int i = 0; i < n; ++i) {
    if (YY[i] > XX[i])
      YY[i] = Z[i] - XX[i];
    else
      XX[i] = Z[i] - YY[i];
  }
}

// An empty phase has no composition, so its fractions keep their former values rather than
// becoming 0/0.
void fractions(int n, const double* XX, const double* YY, double* x, double* y, double& L, double& V) {
  L = V = 0;
  for (int i = 0; i < n; ++i) {
    L += XX[i];
    V += YY[i];
  }
  if (L != 0)
    for (int i = 0; i < n; ++i) x[i] = XX[i] / L;
  if (V != 0)
    for (int i = 0; i < n; ++i) y[i] = YY[i] / V;
}

// Applies the vapour-amount step dv: plain when every step is below half of both
// amounts of its component, else the K-value update that keeps amounts positive.
void update_amounts(int n, const double* Z, double* XX, double* YY, double L, double V, double Ln, double Vn,
                    const double* dv, const double* lnK) {
  // For XX = 0.1, YY = 0.4 and dv = 0.06 the doubled step 0.12 exceeds 0.1, so the K-value form is
  // taken although the plain update would still leave 0.04 of liquid.
  const double dV = Vn - V, dL = Ln - L;
  bool plain = true;
  for (int i = 0; i < n; ++i)
    if (2 * std::fabs(dv[i]) > XX[i] || 2 * std::fabs(dv[i]) > YY[i]) plain = false;
  if (plain) {
    for (int i = 0; i < n; ++i) {
      YY[i] += dv[i];
      XX[i] -= dv[i];
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    // The exponent is ln K plus its first-order change under the same step. Splitting Z with this
    // K and the new totals keeps both amounts between 0 and Z.
    const double K = std::exp(lnK[i] + dv[i] / YY[i] + dv[i] / XX[i] - dV / V + dL / L);
    XX[i] = Ln * Z[i] / (Ln + Vn * K);
    YY[i] = Vn * K * Z[i] / (Ln + Vn * K);
  }
}

}  // namespace

// Limits the net transfer between the phases to 0.15 mol per mol of feed. The sum runs over the n
// amounts, but all m entries are scaled, so the T and P steps shrink along and the direction is
// kept.
void shorten_step(int n, int m, double* d) {
  for (;;) {
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += d[i];
    if (!(std::fabs(sum) > 0.15)) return;
    // Aiming at 0.1485 rather than 0.15 keeps rounding from failing the test again. A sum of 0.3
    // gives f = 0.495.
    const double f = 0.1485 / std::fabs(sum);
    for (int i = 0; i < m; ++i) d[i] *= f;
  }
}

// Solves the symmetric 2 x 2 Newton system in ln T and ln P, then converts to steps in T and P.
// The steps come back at full length, and lambda is the fraction the caller should apply: at most
// 20 K and half of P. With dT = 50 and a small dP it is 0.4.
void lnTP_step(double H11, double H12, double H22, double g1, double g2, double T, double P, double& dT, double& dP,
               double& lambda) {
  const double det = H11 * H22 - H12 * H12;
  dT = T * -(H22 * g1 - H12 * g2) / det;
  dP = P * -(H11 * g2 - H12 * g1) / det;
  const double lT = std::fabs(dT) > 20 ? 20 / std::fabs(dT) : 1;
  const double lP = std::fabs(dP) > 0.5 * P ? 0.5 * P / std::fabs(dP) : 1;
  lambda = std::min(lT, lP);
}

namespace {

void trace_step(double T, double P, double L, double V) {
  std::cout << " T = " << fmt_f(T, 9, 2) << " P = " << fmt_f(P, 9, 2) << " LIQ = " << fmt_f(L, 9, 4)
            << " VAP = " << fmt_f(V, 9, 4) << '\n';
}

}  // namespace

// Full Newton iteration on the n transfers plus ln T and ln P, using composition derivatives. XX
// and YY must hold a two-phase start with positive amounts. icode 0 is convergence, 1 or 2 a
// vanishing phase, 4 a growing step and -1 the end of ten passes.
void allspc(int n, int ispec, const double* Z, double& T, double& P, double* XX, double* YY, double& bL, double& bV,
            double spec1, double spec2, int& icode, bool debug) {
  constexpr int lda = kMax + 3;
  PhaseEval liq, vap;
  Vec x{}, y{}, lnK{};
  std::array<double, lda * lda> J{};
  std::array<double, lda> r{};
  const int m = n + 2;
  double Sprev = 0;
  for (int k = 1;; ++k) {
    // Round-off in the previous update would otherwise accumulate in the component balances.
    balance(n, Z, XX, YY);
    double L = 0, V = 0;
    fractions(n, XX, YY, x.data(), y.data(), L, V);
    liq.eval(6, 1, n, x.data(), T, P);
    vap.eval(6, -1, n, y.data(), T, P);
    for (int i = 0; i < n; ++i) {
      lnK[i] = std::log(y[i]) - std::log(x[i]);
      // The difference of the log fugacities between liquid and vapour. A positive value means the
      // component should move to the vapour, so the solved r[i] is added to YY and taken from XX.
      r[i] = liq.lnphi[i] - vap.lnphi[i] - lnK[i];
    }
    energy_rows(n, ispec, Z, T, P, XX, YY, x.data(), y.data(), L, V, liq, vap, spec1, spec2, r[n], r[n + 1]);
    J.fill(0);
    // Derivative of the fugacity differences with respect to the transfers. The -1 terms come from
    // the totals L and V inside the mole fractions, and the diagonal added next comes from the
    // amounts themselves.
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        J[i + lda * j] = (liq.dn[i + n * j] - 1) / L + (vap.dn[i + n * j] - 1) / V;
    for (int i = 0; i < n; ++i) J[i + lda * i] += 1 / XX[i] + 1 / YY[i];
    J[n + lda * n] = J[(n + 1) + lda * (n + 1)] = 1;
    if (varies_T(ispec)) {
      // The unknown in this column is the negative of the ln T step. That choice makes the row and
      // the column equal, which the symmetric LDL solver relies on.
      for (int i = 0; i < n; ++i) J[i + lda * n] = J[n + lda * i] = T * (liq.dT[i] - vap.dT[i]);
      J[n + lda * n] = -(L * liq.aux[4] + V * vap.aux[4] + cp0_module::calc_cp0mix(n, Z, T) / kR);
    }
    if (varies_P(ispec)) {
      for (int i = 0; i < n; ++i) J[i + lda * (n + 1)] = J[(n + 1) + lda * i] = P * (liq.dP[i] - vap.dP[i]);
      J[(n + 1) + lda * (n + 1)] = (L / liq.aux[7] + V / vap.aux[7]) * P * P / T;
    }
    if (ispec == 5) J[n + lda * (n + 1)] = J[(n + 1) + lda * n] = P * (L * liq.aux[8] + V * vap.aux[8]);
    // Mode 1 factorises the matrix and mode 2 solves with the factors, so the order of the two
    // calls matters.
    ldl_module::ldldec2(lda, m, J.data(), r.data(), 1);
    ldl_module::ldldec2(lda, m, J.data(), r.data(), 2);
    shorten_step(n, m, r.data());
    double dV = 0;
    for (int i = 0; i < n; ++i) dV += r[i];
    const double Ln = L - dV, Vn = V + dV;
    // The step would empty a phase. The amounts are left as they were and the last valid totals
    // are returned, from which the driver picks the single phase to try.
    if (Ln <= 0 || Vn <= 0) {
      bL = L;
      bV = V;
      icode = Ln < 0 ? 1 : 2;
      return;
    }
    update_amounts(n, Z, XX, YY, L, V, Ln, Vn, r.data(), lnK.data());
    bL = L;
    bV = V;
    const double T0 = T, P0 = P;
    // r[n] and r[n + 1] are the negated changes of ln T and ln P, hence the minus signs.
    T *= 1 - r[n];
    P *= 1 - r[n + 1];
    double S = 0;
    for (int i = 0; i < m; ++i) S += r[i] * r[i];
    // A step larger than the one before means the iteration is diverging, so T and P go back to
    // the values before this step.
    if (k >= 2 && S > Sprev) {
      T = T0;
      P = P0;
      icode = 4;
      return;
    }
    if (k >= 10) {
      icode = -1;
      return;
    }
    icode = 0;
    Sprev = S;
    if (debug) trace_step(T, P, L, V);
    if (!(S > 1e-14)) return;
  }
}

// Returns G/RT, V and H of the equilibrium mixture and their T and P derivatives, including the
// effect of material moving between the phases. DERT and DERP receive the change of the liquid
// amounts per kelvin and per bar; with one phase they are not written.
void derivs(int n, double T, double P, const double* x, const double* y, const double* Z, double bV, double bL,
            double& G, double& V, double& H, double& Vt, double& Vp, double& C, double& Hp, double* DERT,
            double* DERP) {
  const double cp0 = cp0_module::calc_cp0mix(n, Z, T) / kR;
  const double h0 = h_ideal(n, Z, T);
  G = h0 / T - s_ideal(n, Z, T) + std::log(P);
  if (bV == 0 || bL == 0) {
    // The missing amount decides which root is used: no vapour means liquid, otherwise vapour. The
    // feed itself is then the phase composition.
    const int phase = bV == 0 ? 1 : -1;
    PhaseEval ph;
    ph.eval(6, phase, n, Z, T, P);
    G += gphase(n, Z, ph.lnphi.data());
    V = ph.Z * T / P;
    H = h0 + ph.aux[2];
    Vt = ph.aux[8];
    Vp = 1 / ph.aux[7];
    C = cp0 + ph.aux[4];
    Hp = ph.aux[6];
    return;
  }
  PhaseEval liq, vap;
  liq.eval(6, 1, n, x, T, P);
  vap.eval(6, -1, n, y, T, P);
  G += bL * gphase(n, x, liq.lnphi.data()) + bV * gphase(n, y, vap.lnphi.data());
  std::array<double, kMax * kMax> E{};
  Vec a{}, b{};
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) E[i + kMax * j] = (liq.dn[i + n * j] - 1) / bL + (vap.dn[i + n * j] - 1) / bV;
  for (int i = 0; i < n; ++i) {
    // Divides by the amount of each component in both phases, so x and y must be positive for all
    // n components here.
    E[i + kMax * i] += 1 / (bL * x[i]) + 1 / (bV * y[i]);
    a[i] = liq.dT[i] - vap.dT[i];
    b[i] = liq.dP[i] - vap.dP[i];
    DERT[i] = -a[i];
    DERP[i] = -b[i];
  }
  // The matrix is factorised once and used for both right-hand sides, which is why DERP needs just
  // the mode 2 call.
  ldl_module::ldldec2(kMax, n, E.data(), DERT, 1);
  ldl_module::ldldec2(kMax, n, E.data(), DERT, 2);
  ldl_module::ldldec2(kMax, n, E.data(), DERP, 2);
  double sPb = 0, sTb = 0, sTa = 0, sPa = 0;
  for (int i = 0; i < n; ++i) {
    sPb += DERP[i] * b[i];
    sTb += DERT[i] * b[i];
    sTa += DERT[i] * a[i];
    sPa += DERP[i] * a[i];
  }
  V = T / P * (bV * vap.Z + bL * liq.Z);
  H = h0 + bV * vap.aux[2] + bL * liq.aux[2];
  // The first two terms are the phases at fixed composition. The last is the volume change caused
  // by the phase shift, and the same structure follows for Vt, C and Hp.
  Vp = bV / vap.aux[7] + bL / liq.aux[7] + T * sPb;
  Vt = bV * vap.aux[8] + bL * liq.aux[8] + T * sTb;
  C = cp0 + bV * vap.aux[4] + bL * liq.aux[4] - T * T * sTa;
  Hp = bV * vap.aux[6] + bL * liq.aux[6] - T * T * sPa;
}

namespace {

// Tests and update of corrct for a step whose liquid change is within the limit.
void corrct_apply(int n, const double* Z, double* XX, double* YY, double L, double V, const double* dv,
                  const double* lnK, int& code, double& factor) {
  double dV = 0;
  for (int i = 0; i < n; ++i) dV += dv[i];
  const double Ln = L - dV, Vn = V + dV;
  if (Ln < 0) {
    code = 1;
    // The fraction of the step at which the liquid would just run out. With L = 0.1 and a transfer
    // of 0.14 it is 0.1 / 0.14 = 0.71. The amounts are not changed.
    factor = L / (L - Ln);
    return;
  }
  if (Ln == 0 || Vn <= 0) {
    code = 2;
    factor = V / (V - Vn);
    return;
  }
  factor = 1;
  code = 0;
  update_amounts(n, Z, XX, YY, L, V, Ln, Vn, dv, lnK);
}

}  // namespace

// Applies a transfer step if it is acceptable. Code -1 reports a net change above 0.15 and returns
// the factor to shorten it by; nothing is updated then, and the caller has to scale the step and
// apply it.
void corrct(int n, const double* Z, double* XX, double* YY, double L, double V, const double* dv, const double* lnK,
            int& code, double& factor) {
  double dL = 0;
  for (int i = 0; i < n; ++i) dL -= dv[i];
  if (std::fabs(dL) > 0.15) {
    code = -1;
    factor = 0.1485 / std::fabs(dL);
    return;
  }
  corrct_apply(n, Z, XX, YY, L, V, dv, lnK, code, factor);
}

// Works like allspc but leaves out the composition derivatives of ln phi, which makes each pass
// cheaper and the convergence slower. The remaining matrix is diagonal plus a constant, so the n +
// 2 unknowns reduce to a 3 x 3 system.
void simspc(int n, int ispec, const double* Z, double& T, double& P, double* XX, double* YY, double& bL, double& bV,
            double spec1, double spec2, int allowance, int& icode, bool debug) {
  icode = 0;
  balance(n, Z, XX, YY);
  PhaseEval liq, vap;
  Vec x{}, y{}, lnK{}, D{}, g{};
  std::array<double, kMax * 3> R{};
  std::array<double, kMax + 3> dv{};
  for (int k = 1;; ++k) {
    double L = 0, V = 0;
    fractions(n, XX, YY, x.data(), y.data(), L, V);
    liq.eval(2, 1, n, x.data(), T, P);
    vap.eval(2, -1, n, y.data(), T, P);
    const double c = 1 / L + 1 / V;
    const bool vt = varies_T(ispec), vp = varies_P(ispec);
    for (int i = 0; i < n; ++i) {
      D[i] = 1 / XX[i] + 1 / YY[i];
      lnK[i] = std::log(y[i]) - std::log(x[i]);
      g[i] = liq.lnphi[i] - lnK[i] - vap.lnphi[i];
      R[i] = vt ? T * (liq.dT[i] - vap.dT[i]) : 0;
      R[i + kMax] = vp ? P * (liq.dP[i] - vap.dP[i]) : 0;
      // The third column stands for the auxiliary unknown c * sum(dv), which carries the constant
      // part -(1/L + 1/V) of the matrix. What is left for the components is the diagonal D.
      R[i + 2 * kMax] = -1;
    }
    std::array<double, 9> S{};
    std::array<double, 3> b{};
    // A variable that is held fixed has a zero column and a unit diagonal, so its step comes out
    // as zero.
    S[0] = vt ? -(L * liq.aux[4] + V * vap.aux[4] + cp0_module::calc_cp0mix(n, Z, T) / kR) : 1;
    S[4] = vp ? (L / liq.aux[7] + V / vap.aux[7]) * P * P / T : 1;
    S[1] = S[3] = ispec == 5 ? P * (L * liq.aux[8] + V * vap.aux[8]) : 0;
    S[8] = 1 / c;
    energy_rows(n, ispec, Z, T, P, XX, YY, x.data(), y.data(), L, V, liq, vap, spec1, spec2, b[0], b[1]);
    for (int a = 0; a < 3; ++a) {
      for (int bb = a; bb < 3; ++bb) {
        double sum = 0;
        for (int i = 0; i < n; ++i) sum += R[i + kMax * a] * R[i + kMax * bb] / D[i];
        // Eliminates the transfers through the diagonal D. Each pair is computed once and mirrored
        // to keep S symmetric.
        S[a + 3 * bb] -= sum;
        S[bb + 3 * a] = S[a + 3 * bb];
      }
      for (int i = 0; i < n; ++i) b[a] -= R[i + kMax * a] * g[i] / D[i];
    }
    ldl_module::ldldec2(3, 3, S.data(), b.data(), 1);
    ldl_module::ldldec2(3, 3, S.data(), b.data(), 2);
    for (int i = 0; i < n; ++i)
      dv[i] = (g[i] - R[i] * b[0] - R[i + kMax] * b[1] - R[i + 2 * kMax] * b[2]) / D[i];
    dv[n] = b[0];
    dv[n + 1] = b[1];
    dv[n + 2] = b[2];
    double factor = 1;
    corrct(n, Z, XX, YY, L, V, dv.data(), lnK.data(), icode, factor);
    if (icode == -1) {
      // The T and P steps are scaled by the same factor as the transfers, so the shortened step
      // keeps its direction.
      for (int i = 0; i < n + 2; ++i) dv[i] *= factor;
      shorten_step(n, n + 2, dv.data());
      corrct_apply(n, Z, XX, YY, L, V, dv.data(), lnK.data(), icode, factor);
    }
    bV = bL = 0;
    for (int i = 0; i < n; ++i) {
      bV += YY[i];
      bL += XX[i];
    }
    // A phase would vanish, so T and P are not moved; the amounts are those before the step.
    if (icode == 1 || icode == 2) return;
    T *= 1 - dv[n];
    P *= 1 - dv[n + 1];
    double S2 = 0;
    for (int i = 0; i < n + 2; ++i) S2 += dv[i] * dv[i];
    // Reports that the allowance is used up, which sends the driver on to the full Newton solver.
    // An allowance of 5 ends the iteration on the sixth pass, with that pass's step applied.
    if (k > allowance) {
      icode = -1;
      return;
    }
    if (debug) trace_step(T, P, L, V);
    if (!(S2 > 1e-14)) return;
  }
}

// ---------------------------------------------------------------------------------
// Driver

void adjust(int n, bool flag, double& bL, double& bV, double* x, double* y, const double* dn, int& ierr) {
  ierr = 0;
  if (!flag) return;
  Vec FL{}, FV{};
  for (int i = 0; i < n; ++i) {
    FL[i] = x[i] * bL + dn[i];
    FV[i] = y[i] * bV - dn[i];
    if (FL[i] < 0 || FV[i] < 0) {
      ierr = 1;
      return;
    }
  }
  bL = bV = 0;
  for (int i = 0; i < n; ++i) {
    bL += FL[i];
    bV += FV[i];
  }
  for (int i = 0; i < n; ++i) {
    x[i] = FL[i] / bL;
    y[i] = FV[i] / bV;
  }
}

namespace {

void trace_state(double T, double P, double q, double v, double h, double s, double u, bool full) {
  std::cout << '\n'
            << "  T =  " << fmt_f(T, 12, 3) << "  P =  " << fmt_f(P, 12, 3) << "  BETA=" << fmt_f(q, 12, 5)
            << "  V =  ";
  if (full) {
    std::cout << fmt_f(v, 12, 6) << '\n'
              << "  H =  " << fmt_f(h, 12, 4) << "  S =  " << fmt_f(s, 10, 6) << "  U =  " << fmt_f(u, 12, 4);
  }
  std::cout << "\n\n";
}

void trace_comps(int n, const double* a, const double* b) {
  for (int i = 0; i < n; ++i) std::cout << fmt_i(i + 1, 3) << fmt_f(a[i], 10, 5) << fmt_f(b[i], 10, 5) << '\n';
}

void trace_rule() { std::cout << std::string(78, '-') << "\n\n"; }

void trace_code(int icode) {
  std::cout << "\n ICODE = " << icode << '\n';
  trace_rule();
}

// A stable feed at T, P: one phase, x = y = Z, vapour when its root has the lower
// sum z ln phi (a tie counts as vapour).
void single_phase_of_stable_feed(int n, const double* Z, double T, double P, double* x, double* y, double& q) {
  Vec fl{}, fv{};
  lnphi_of(n, Z, T, P, 1, fl.data());
  lnphi_of(n, Z, T, P, -1, fv.data());
  double gl = 0, gv = 0;
  for (int i = 0; i < n; ++i) {
    gl += Z[i] * fl[i];
    gv += Z[i] * fv[i];
    x[i] = y[i] = Z[i];
  }
  // Both roots have the feed's composition, so the z ln z terms cancel and comparing sum z ln phi
  // is enough.
  q = gv <= gl ? 1 : 0;
}

// The nested Newton iteration on ln T and ln P around the PT split; icode 0, -2, -3.
void nested(int ispec, int n, const double* Z, double Hs, double Ss, double Vs, double Us, double& T, double& P,
            double& q, double& qL, double* x, double* y, double& h, double& s, double& u, double& v, bool debug,
            int& icode) {
  if (P > 2000) {
    icode = -2;
    return;
  }
  double Qprev = 1e6, Tprev = 0, Pprev = 0;
  Vec DERT{}, DERP{}, XX{}, YY{};
  for (int pass = 0;; ) {
    // Checked before each flash, so steps and step-backs that leave 100 to 1000 K both end here.
    if (T < 100 || T > 1000) {
      icode = -2;
      return;
    }
    if (pass > 20) {
      icode = -3;
      return;
    }
    ++pass;
    int status = 0;
    flash2(n, T, P, Z, x, y, q, status, 0, false);
    if (status == 0) single_phase_of_stable_feed(n, Z, T, P, x, y, q);
    qL = 1 - q;
    if (ispec == 1) break;
    double g = 0, V = 0, H = 0, Vt = 0, Vp = 0, C = 0, Hp = 0;
    derivs(n, T, P, x, y, Z, q, qL, g, V, H, Vt, Vp, C, Hp, DERT.data(), DERP.data());
    double H11 = 1, H12 = 0, H22 = 1, g1 = 0, g2 = 0, Q = 0;
    switch (ispec) {
      // Each case sets up a function Q of ln T and ln P whose gradient g1, g2 vanishes when the
      // specification is met. H11, H12 and H22 are its curvature at the solution, and unused
      // directions keep a unit diagonal with zero gradient, so T or P stays put.
      case 2:
        Q = Hs / T - g;
        g1 = (H - Hs) / T;
        H11 = C;
        break;
      case 3:
        s = H / T - g;
        // The factor T/300 multiplies the value, gradient and curvature alike and so does not move
        // the solution.
        Q = -(g + Ss) * T / 300;
        g1 = (s - Ss) * T / 300;
        H11 = C * T / 300;
        break;
      case 4:
        Q = Vs * P / T - g;
        g2 = (Vs - V) * P / T;
        H22 = -Vp * P * P / T;
        break;
      default:
        Q = (Us + Vs * P) / T - g;
        g1 = (H - Us - Vs * P) / T;
        g2 = (Vs - V) * P / T;
        H11 = C;
        H12 = -Vt * P;
        H22 = -Vp * P * P / T;
        break;
    }
    // Q has to fall from step to step. If it rises, the point goes two thirds of the way back to
    // the last accepted one: from 300 to 330 K the retry is at 310 K. Retries count as passes too.
    if (Q > Qprev + 1e-8) {
      T = (2 * Tprev + T) / 3;
      P = (2 * Pprev + P) / 3;
      if (P > 2000) {
        icode = -2;
        return;
      }
      continue;
    }
    double dT = 0, dP = 0, lam = 1;
    lnTP_step(H11, H12, H22, g1, g2, T, P, dT, dP, lam);
    Qprev = Q;
    Tprev = T;
    Pprev = P;
    T += lam * dT;
    P += lam * dP;
    if (q * qL > 0) {
      // First-order change of the liquid amounts over the step just taken. On the last pass no
      // further PT flash follows, so this correction is what fits the split to the returned T and
      // P.
      for (int i = 0; i < n; ++i) DERT[i] = DERT[i] * (T - Tprev) + DERP[i] * (P - Pprev);
      int ierr = 0;
      adjust(n, true, qL, q, x, y, DERT.data(), ierr);
    }
    // Tests the full Newton step, not the shortened one, so a step cut down by lam cannot pass for
    // convergence.
    if (std::fabs(dT) + std::fabs(dP) <= 0.001) break;
    if (P > 2000) {
      icode = -2;
      return;
    }
  }
  for (int i = 0; i < n; ++i) {
    XX[i] = x[i] * qL;
    YY[i] = y[i] * q;
  }
  double ZL = 0, ZV = 0;
  proper(n, T, P, Z, XX.data(), YY.data(), qL, q, x, y, v, h, u, s, ZL, ZV);
  icode = 0;
  if (debug) {
    std::cout << "\nPT-FLASH based result:\n";
    trace_state(T, P, q, v, h, s, u, true);
    if (q > 0 && q < 1) trace_comps(n, x, y);
    trace_rule();
  }
}

}  // namespace

// Runs the solvers from cheap to robust: the ideal estimate, successive substitution, full Newton,
// then a single phase with a stability test, and last the nested iteration. icode 0 is success; a
// negative code comes from the nested iteration.
void genflash(int ispec, double spec1, double spec2, int n, double& T, double& P, const double* z, double& q,
              double& qL, double* x, double* y, double& h, double& s, double& u, double& v, bool debug, int& icode) {
  Vec Z{}, XX{}, YY{};
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += z[i];
  for (int i = 0; i < n; ++i) Z[i] = z[i] / sum;
  const double Hs = ispec == 2 ? spec1 : 0, Ss = ispec == 3 ? spec1 : 0;
  const double Vs = ispec == 4 || ispec == 5 ? spec2 : 0, Us = ispec == 5 ? spec1 : 0;
  icode = 0;

  simod(n, ispec, Z.data(), T, P, spec1, spec2, x, y, q, qL, v, h, s, u);
  const double T0 = T, P0 = P;
  if (debug) {
    std::cout << "\nIdeal solution based result:\n";
    trace_state(T, P, q, v, h, s, u, true);
    if (q > 0 && q < 1) trace_comps(n, x, y);
    trace_rule();
    std::cout << '\n';
  }
  for (int i = 0; i < n; ++i) {
    XX[i] = x[i] * qL;
    YY[i] = y[i] * q;
  }
  // If the ideal estimate has one phase there are no two amounts to iterate on, and the
  // single-phase branch is tried directly.
  bool single = q * qL == 0;
  if (!single) {
    simspc(n, ispec, Z.data(), T, P, XX.data(), YY.data(), qL, q, spec1, spec2, 5, icode, debug);
    if (debug) {
      std::cout << "\nSuccessive substitution     \n";
      trace_state(T, P, q, v, h, s, u, false);
      if (q > 0 && q < 1) trace_comps(n, XX.data(), YY.data());
      trace_code(icode);
    }
    // -1 means successive substitution ran out of passes. The full Newton solver then continues
    // from the T, P and amounts reached so far.
    if (icode == -1) allspc(n, ispec, Z.data(), T, P, XX.data(), YY.data(), qL, q, spec1, spec2, icode, debug);
    if (debug) trace_code(icode);
    if (icode == 0) {
      double ZL = 0, ZV = 0;
      proper(n, T, P, Z.data(), XX.data(), YY.data(), qL, q, x, y, v, h, u, s, ZL, ZV);
      if (debug) {
        trace_state(T, P, q, v, h, s, u, true);
        trace_comps(n, x, y);
      }
      return;
    }
    // A positive code means a phase vanished or the steps grew, so one phase is tried. Otherwise
    // Newton ran out of passes, and T and P return to the ideal estimate for the nested iteration.
    single = icode > 0;
    if (!single) {
      T = T0;
      P = P0;
    }
  }
  if (single) {
    // The larger phase amount decides which single phase is reported.
    if (q > qL) {
      q = 1;
      qL = 0;
    } else {
      q = 0;
      qL = 1;
    }
    if (ispec >= 1 && ispec <= 5) {
      // The single-phase solution aims at the specified value itself.
      if (ispec == 2) h = spec1;
      if (ispec == 3) s = spec1;
      if (ispec == 4 || ispec == 5) v = spec2;
      if (ispec == 5) u = spec1;
      int phase = 0;
      double Zf = 0;
      sinfas(n, true, ispec, Z.data(), T, P, h, u, s, v, phase, Zf, icode);
    } else {
      icode = 0;
    }
    if (icode == 0) {
      int istab = 0;
      Vec w{};
      // A single-phase solution is accepted if the feed is stable there. If it is not, the nested
      // iteration starts from the T and P just found.
      stabin(n, T, P, Z.data(), w.data(), istab, debug);
      if (debug) std::cout << " ISTAB,SINFAS =  " << istab << '\n';
      if (istab == 0) return;
    }
  }
  nested(ispec, n, Z.data(), Hs, Ss, Vs, Us, T, P, q, qL, x, y, h, s, u, v, debug, icode);
}

// Entry point in SI units for the feed held in the fluid store. in1 is P in Pa for ispec 1 to 3, T
// for 4 and v for 5; in2 is T, h, s, v and u in turn. An unknown ispec fills all results with
// -8888.8 and sets an error text.
void calc_ab_flash(int ispec, double in1, double in2, double& T, double& P, double& v, double& u, double& h,
                   double& s, double& q, double* x, double* y, std::string& msg) {
  const fluid_module::Store& st = fluid_module::store;
  const int n = st.n;
  if (ispec < 1 || ispec > 5) {
    T = P = v = u = h = s = q = -8888.8;
    for (int i = 0; i < n; ++i) x[i] = y[i] = -8888.8;
    msg = "Error in PCP-SAFT: general flash input code " + std::to_string(ispec) + " not available";
    return;
  }
  double spec1 = 0, spec2 = 0;
  switch (ispec) {
    case 1: spec1 = in2; spec2 = in1 / 1e5; break;
    case 2:
    case 3: spec1 = in2 / kR; spec2 = in1 / 1e5; break;
    // Molar volume in m3/mol becomes the reduced v. An ideal gas at 300 K and 1 bar has v = 300,
    // which converts back below to 300 * 8.31441 / 1e5 = 0.0249 m3/mol.
    case 4: spec1 = in1; spec2 = in2 * 1e5 / kR; break;
    default: spec1 = in2 / kR; spec2 = in1 * 1e5 / kR; break;
  }
  double Tr = 0, Pr = 0, qL = 0, hr = 0, sr = 0, ur = 0, vr = 0;
  int icode = 0;
  genflash(ispec, spec1, spec2, n, Tr, Pr, st.z.data(), q, qL, x, y, hr, sr, ur, vr, false, icode);
  T = Tr;
  P = Pr * 1e5;
  h = hr * kR;
  s = sr * kR;
  u = ur * kR;
  v = vr * kR / 1e5;
  msg = icode != 0 ? std::string(kCodePrefix) + common::fio::fmt_i(icode, 2) : std::string(pt_flash::kNoErrors);
  bool nan = std::isnan(q);
  for (int i = 0; i < n; ++i) nan = nan || std::isnan(x[i]) || std::isnan(y[i]);
  // Tested last so that a NaN in q, x or y replaces both the success text and an icode message.
  if (nan) msg = kNaN;
}

}  // namespace gen_flash
