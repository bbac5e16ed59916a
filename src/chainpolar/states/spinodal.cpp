// Spinodal limits of the PCP-SAFT fluid and the metastable state solvers (see
// spinodal.hpp, tmdstate.hpp).
#include "chainpolar/states/spinodal.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chainpolar/eos/calc_hsu_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/equilibrium/calc_psat_tsat.hpp"
#include "chainpolar/states/tmdstate.hpp"
#include "chainpolar/states/tmdstate_1ph.hpp"
#include "chainpolar/states/tmdstate_detail.hpp"
#include "common/brent.hpp"

namespace spinodal {

using fluid_module::store;
using tmdstate::detail::no_errors;

namespace {

constexpr double kAvogadroScale = 6.022045e-7;  // v [m3/mol] = this / rho [1/A^3]

// Spinodal pressure of branch mode at T, with the solver's message.
double branch_pressure(int mode, double T, std::string& msg) {
  // These zeros go back to the caller when calc_pspin refuses a T above tc, so msg has to be
  // tested before the value is used.
  double pl = 0, pv = 0;
  calc_pspin(T, pl, pv, msg);
  return mode == 0 ? pl : pv;
}

void search_line(const char* label, double T, int iter) { std::printf(" %s%25.16E%12d\n", label, T, iter); }

}  // namespace

// Takes Newton steps P1/P2 on eta. The start value alone selects the branch; nothing later tests
// which extremum of the isotherm was reached.
void calc_vspin_phase(double T, double eta0, const calc_vrho_module::DensityTerms& t, double& v, std::string& msg) {
  msg = "No errors";
  double eta = eta0;
  for (int k = 1;; ++k) {
    double P = 0, P1 = 0, P2 = 0;
    calc_vrho_module::calc_p_eta12(store.n, store.z.data(), T, eta, t.D, t.zeta0r, t.zeta1r, t.zeta2r, t.c, t.eps,
                                   t.m2es3, t.m2e2s3, t.pre, P, P1, P2);
    const double step = P1 / P2;
    const double eta_new = eta - step;
    // Keeps the iterate in a usable range: from 0.7 a step of -0.3 would give 1.0, so the search
    // goes on from 0.6 instead. A value at or below zero restarts at 1e-10, since the density must
    // stay positive.
    if (eta_new > 0.9)
      eta = 0.6;
    else if (eta_new <= 0)
      eta = 1e-10;
    else
      eta = eta_new;
    // Tested ahead of convergence, so the 101st evaluation counts as a failure whatever its step.
    // A P1 that is not a number meets neither tolerance below and ends here too.
    if (k > 100) {
      msg = kNoVolume;
      break;
    }
    if (std::fabs(step) < 1e-12 || std::fabs(P1) < 1e-9) break;
  }
  v = kAvogadroScale / (eta * t.c);
}

void calc_vspin(double T, double& vliq, double& vvap, std::string& msg) {
  calc_vrho_module::DensityTerms terms;
  // The terms depend on T and composition but not on eta, so one set serves both branches.
  calc_vrho_module::prepare_terms(store.n, store.z.data(), T, terms);
  calc_vspin_phase(T, 0.7, terms, vliq, msg);
  calc_vspin_phase(T, 1e-5, terms, vvap, msg);
}

void calc_pspin(double T, double& Pliq, double& Pvap, std::string& msg) {
  if (T > store.tc) {
    msg = kAboveCritical;
    return;
  }
  // The two branches merge at the critical point, where dP/deta and its derivative vanish together
  // and the Newton step tends to 0/0. msg is not written on this path, so a caller that tests it
  // sets it beforehand, as calc_tspin does.
  if (std::fabs(T - store.tc) < 1e-8) {
    Pliq = Pvap = store.pc;
    return;
  }
  double vl = 0, vv = 0;
  calc_vspin(T, vl, vv, msg);
  calc_p_module::calc_p(T, vl, Pliq);
  calc_p_module::calc_p(T, vv, Pvap);
}

double bisec_spin(int mode, double P, double& a, double& b, int& iter, std::string& msg) {
  iter = 0;
  double w = 1;
  while (w > 1e-8) {
    if (iter >= 200) {
      msg = kBisecNoConvergence;
      break;
    }
    const double T = 0.5 * (a + b);
    const double ps = branch_pressure(mode, T, msg);
    if (!no_errors(msg)) return 0;
    // NaN compares false both ways below and would leave the bracket unchanged on every pass.
    if (std::isnan(ps)) {
      msg = kBisecNoConvergence;
      break;
    }
    // With P = 1e6 Pa and a spinodal pressure of 2e6 Pa at the midpoint, the root lies at a lower
    // temperature, so the midpoint becomes the upper end.
    if (ps > P)
      b = T;
    else if (ps < P)
      a = T;
    ++iter;
    w = std::fabs(b - a) / T;
    // The tolerance is relative to P, which therefore has to be positive.
    if (std::fabs(ps - P) / P <= 1e-9) break;
  }
  return 0.5 * (a + b);
}

double brent_spin(int mode, double P, double a, double b, int& iter, std::string& msg) {
  iter = 0;
  auto f = [&](double T, double& r) {
    r = P - branch_pressure(mode, T, msg);
    return no_errors(msg);
  };
  double fa = 0, fb = 0;
  if (!f(a, fa)) return 0;
  // A root exactly at an end is answered before the sign test, with iter still 0.
  if (fa == 0) return a;
  if (!f(b, fb)) return 0;
  if (fb == 0) return b;
  if (common::same_sign(fa, fb)) {
    msg = kNotBracketed;
    return 0;
  }
  // Brent's iteration with the step tolerance 4.44e-16 |T| alone and at most
  // 100 evaluations after the two ends.
  auto counted = [&](double T, double& r) {
    ++iter;
    return f(T, r);
  };
  int err = 0;
  const double root = common::brent(counted, a, b, fa, fb, 0.0, err);
  if (err != 0) msg = kBrentNoConvergence;
  return root;
}

void calc_tspin(double P, double& Tliq, double& Tvap, std::string& msg) {
  msg = "No errors";
  double tsat = 0;
  std::string smsg;
  calc_psat_tsat::calc_tsat(P, tsat, smsg);
  int iter = 0;
  // A superheated liquid reaches its spinodal above tsat, a subcooled vapour below it, and each
  // bracket reaches a tenth past tsat on the other side. With tsat = 300 K and tc = 400 K the
  // liquid is searched over 270 to 400 K and the vapour up to 330 K.
  double a = 0.9 * tsat, b = store.tc;
  Tliq = bisec_spin(0, P, a, b, iter, msg);
  search_line("Tliq Bisec: ", Tliq, iter);
  // The bisection has narrowed a and b, so the full bracket is given anew. This result replaces
  // the bisection's, which survives only in the printed line.
  Tliq = brent_spin(0, P, 0.9 * tsat, store.tc, iter, msg);
  search_line("Tliq Brent: ", Tliq, iter);
  // Capped at tc because calc_pspin gives no pressure above it; at tc itself it gives pc.
  const double t_up = std::min(store.tc, 1.1 * std::fabs(tsat));
  a = 1;
  b = t_up;
  Tvap = bisec_spin(1, P, a, b, iter, msg);
  search_line("Tvap Bisec: ", Tvap, iter);
  Tvap = brent_spin(1, P, 50, t_up, iter, msg);
  search_line("Tvap Brent: ", Tvap, iter);
}

}  // namespace spinodal

namespace tmdstate {

using fluid_module::store;
using detail::no_errors;

void pm(double& T, double& P, double& v, double& u, double& h, double& s, double& m, double*, double*,
        std::string& msg) {
  if (m != 0 && m != 1) {
    msg = "Function Pm: metastable state m = 0 (liquid) or m = 1 (vapor)";
    return;
  }
  if (store.n == 1 ? P > store.pc : P > store.pcribar) {
    msg = "Function Pm: P > Pcr or P > Pcricondenbar while saturation state requested";
    return;
  }
  msg = "No errors";
  if (store.n != 1) {
    msg = "Function Pm: multicomponent mixtures not allowed yet....";
    return;
  }
  double tl = 0, tv = 0;
  spinodal::calc_tspin(P, tl, tv, msg);
  if (!no_errors(msg)) return;
  T = m == 0 ? tl : tv;
  if (m == 0)
    tmdstate_1ph::tp_lph(T, P, v, u, h, s, msg);
  else
    tmdstate_1ph::tp_vph(T, P, v, u, h, s, msg);
  if (std::fabs(store.tc - T) < 1e-8) return;
  double vl = 0, vv = 0;
  spinodal::calc_vspin(T, vl, vv, msg);
  // dP/dv vanishes at the spinodal, so a volume solved from P is poorly determined there; the
  // volume from the stability condition replaces it, while u, h and s stay as evaluated above.
  v = m == 0 ? vl : vv;
}

void tm(double& T, double& P, double& v, double& u, double& h, double& s, double& m, double*, double*,
        std::string& msg) {
  if (m != 0 && m != 1) {
    msg = "Function Tm: metastable state m = 0 (liquid) or m = 1 (vapor)";
    return;
  }
  if (store.n == 1 ? T > store.tc : T > store.tcritherm) {
    msg = "Function Tm: T > Tcr or T > Tcricondentherm while saturation state requested";
    return;
  }
  msg = "No errors";
  if (store.n != 1) {
    msg = "Function Tm: multicomponent mixtures not allowed yet....";
    return;
  }
  if (std::fabs(store.tc - T) < 1e-8) {
    v = 1 / store.rhoc;
  } else {
    double vl = 0, vv = 0;
    spinodal::calc_vspin(T, vl, vv, msg);
    v = m == 0 ? vl : vv;
  }
  // The pressure follows from the spinodal volume, the reverse of pm, so no temperature search is
  // needed.
  calc_p_module::calc_p(T, v, P);
  // calc_hsu takes |P| in its logarithms: negative pressures of a stretched
  // liquid have caloric values; at P = 0 they are -8888.8 with its message.
  std::string hmsg;
  calc_hsu_module::calc_hsu(T, P, v, h, s, u, hmsg);
  // A message from the volume search takes precedence over that of the caloric evaluation.
  if (no_errors(msg)) msg = hmsg;
}

}  // namespace tmdstate
