#include "chainpolar/equilibrium/calc_psat_tsat.hpp"

#include <algorithm>
#include <cmath>

#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/states/range_module.hpp"
#include "common/brent.hpp"

namespace calc_psat_tsat {
namespace {

using fluid_module::store;
using namespace calc_lnphi_module;

constexpr double kNa = -8888.8;
constexpr double kAvogadroA3 = 6.022045e-7;  // mol/m3 -> molecules per A^3
constexpr double kPmin = 0.1;                // lowest saturation pressure [Pa]
constexpr int kMaxIter = 25;                 // halving allowed up to here; one more Newton step, then fail
constexpr double kWilson = 5.373;            // ln(Psat/pc) = kWilson (1 + omega) (1 - tc/T)

// The Newton iteration shared by both solvers on the free variable x (P or T)
// from x0. While only one root exists (at most 25 times), a vapour-like root
// moves x halfway to `up_vap`, a liquid-like one halfway to `up_liq`; the 26th
// evaluation always takes the Newton step and then fails. deriv(x, rl, rv,
// dl, dv) gives the x-derivatives of ln phi at the two fixed roots.
//
// fast: a start near the solution (from the Wilson estimate), no halving; a
// single root, an iterate outside (lo, hi) or 25 evaluations give up at once
// (false) and the caller runs the iteration from its own start.
template <class Eval, class Deriv>
bool saturation_newton(double x0, double up_vap, double up_liq, Eval eval, Deriv deriv, double& x, bool fast = false,
                       double lo = 0, double hi = 0) {
  const double rhoc = store.rhoc * kAvogadroA3;
  x = x0;
  for (int k = 1;; ++k) {
    double ll = 0, lv = 0, rl = 0, rv = 0;
    eval(x, ll, lv, rl, rv);
    if (fast && (std::fabs(rl - rv) < 1e-8 || k > kMaxIter)) return false;
    if (std::fabs(rl - rv) < 1e-8 && k <= kMaxIter) {
      x = rv < rhoc ? (x + up_vap) / 2 : (x + up_liq) / 2;
      continue;
    }
    const double f = ll - lv;
    double dl = 0, dv = 0;
    deriv(x, rl, rv, dl, dv);
    const double step = f / (dl - dv);
    x -= step;
    if (fast && !(x > lo && x < hi)) return false;
    if (k > kMaxIter) return false;
    // Converged where the step or the difference is small; the step in units of x
    // (Pa or K) relative to x as well, as a pressure far below 1 Pa takes steps
    // below 1e-9 Pa far from the solution. Both roots must be phases of their own
    // (either side of the critical density): an iteration whose liquid-like search
    // found no liquid ends on the vapour's own difference.
    if ((std::fabs(step) < 1e-9 && std::fabs(step) < 1e-9 * std::fabs(x)) || std::fabs(f) < 1e-6)
      return rl > rhoc && rv < rhoc;
  }
}

// ---- near the critical point
//
// There the pressure window in which both density roots exist narrows to
// nothing and the iteration above, which finds the roots by density searches
// from fixed starts, loses them. Close to tc the two coexisting packing
// fractions are solved for directly: equal pressure and equal chemical potential
// (ln phi + ln P) by Newton's method in (eta_l, eta_v), started on either side
// of the critical packing fraction at the width of the scaling law
// (rho_l - rho_v ~ (1 - T/tc)^0.325). The scaling law's exponent is smaller than
// the equation of state's own (mean-field) 1/2, so the start lies outside the
// coexisting pair, on the stable branches, where the steps move inwards.

constexpr double kBoltzmann = 13806622.169047227;  // Boltzmann's constant [J/K] times 1e30
constexpr double kBeta = 0.325;                    // scaling-law exponent of the start
constexpr double kWidth = 2.0;                     // (rho_l - rho_v)/(2 rho_c) = kWidth (1 - T/tc)^kBeta

struct Phase {
  double eta = 0, rho = 0, P = 0, P1 = 0, g = 0;
};

// P, dP/deta and ln phi + ln P (the chemical potential over kT, less a function
// of T) of component 1 at (T, eta). False when a value is not finite.
bool phase_at(double T, double eta, Phase& ph) {
  const double x[1] = {1.0};
  double P2 = 0, P3 = 0;
  ph.eta = eta;
  calc_p_module::calc_p_deta(1, 1, T, eta, ph.P, ph.P1, P2, P3);
  eos_base::calc_rho_eta(1, x, 1, T, eta, ph.rho);
  if (!(ph.P > 0) || !std::isfinite(ph.P1)) return false;
  double lnphi[1] = {0};
  calc_lnphi_module::calc_lnphi_rho(1, x, T, ph.rho, lnphi);
  ph.g = lnphi[0] + std::log(ph.P);
  return std::isfinite(ph.g);
}

// Coexisting pair at T < tc: Psat [Pa]. False when the iteration does not settle
// on two distinct, mechanically stable phases.
bool coexistence(double T, double& Psat) {
  if (!(T < store.tc) || !(store.rhoc > 0)) return false;
  const double x[1] = {1.0};
  double eta_c = 0;
  eos_base::calc_eta_rho(1, x, 1, T, store.rhoc * kAvogadroA3, eta_c);
  const double tau = 1 - T / store.tc;
  double w = kWidth * std::pow(tau, kBeta);
  Phase l, v;
  // Both starts on their stable branch (rising pressure), widened if needed.
  for (int k = 0;; ++k) {
    const double el = eta_c * (1 + w), ev = eta_c * std::max(1 - w, 1e-6);
    if (phase_at(T, el, l) && phase_at(T, ev, v) && l.P1 > 0 && v.P1 > 0) break;
    if (k == 20) return false;
    w *= 1.5;
  }
  const double kT = kBoltzmann * T;
  for (int it = 0; it < 100; ++it) {
    const double F1 = (l.P - v.P) / store.pc, F2 = l.g - v.g;
    // Jacobian in (eta_l, eta_v): d(ln phi + ln P)/deta = (dP/deta) / (k T rho).
    const double a = l.P1 / store.pc, b = -v.P1 / store.pc;
    const double c = l.P1 / (kT * l.rho), d = -v.P1 / (kT * v.rho);
    const double det = a * d - b * c;
    if (!(std::fabs(det) > 0) || !std::isfinite(det)) return false;
    const double dl = -(d * F1 - b * F2) / det, dv = -(a * F2 - c * F1) / det;
    // Shorten the step until both phases stay stable, distinct and positive.
    double lam = 1;
    Phase nl, nv;
    for (int k = 0;; ++k) {
      const double el = l.eta + lam * dl, ev = v.eta + lam * dv;
      if (ev > 0 && el > ev && phase_at(T, el, nl) && phase_at(T, ev, nv) && nl.P1 > 0 && nv.P1 > 0) break;
      if (k == 40) return false;
      lam /= 2;
    }
    l = nl;
    v = nv;
    const double step = std::fabs(lam * dl) + std::fabs(lam * dv);
    if (std::fabs((l.P - v.P) / store.pc) < 1e-12 && std::fabs(l.g - v.g) < 1e-12) break;
    if (step < 1e-15 * l.eta) return false;
    if (it == 99) return false;
  }
  if (!(l.eta > v.eta * (1 + 1e-9))) return false;  // the trivial pair
  Psat = v.P;
  return true;
}

// ---- far below the critical point
//
// There the saturation pressure lies far below the start 0.1 Pa (propane at a
// quarter of tc: 1e-4 Pa), where a Newton step in P from above overshoots to a
// negative pressure. The difference of ln phi is nearly linear in ln P (the liquid
// hardly feels the pressure, the vapour is nearly ideal): Newton's method in ln P,
// d(ln phi_l - ln phi_v)/d ln P = Z_l - Z_v. Each iterate must have a liquid-like
// and a vapour-like root (either side of the critical density): a missing liquid
// root raises, a missing vapour root lowers the pressure.
bool psat_low(double T, double p0, double& Psat) {
  const double rhoc = store.rhoc * kAvogadroA3;
  double y = std::log(p0);
  for (int k = 0; k < 60; ++k) {
    const double P = std::exp(y);
    double ll = 0, lv = 0, rl = 0, rv = 0;
    calc_lnphi_rho_pure(T, P, ll, lv, rl, rv);
    if (!(rl > rhoc)) {
      y += 1;
      continue;
    }
    if (!(rv < rhoc)) {
      y -= 1;
      continue;
    }
    const double f = ll - lv;
    const double dZ = P / (kBoltzmann * T * rl) - P / (kBoltzmann * T * rv);
    if (!std::isfinite(f) || !(dZ < 0)) return false;
    const double step = std::clamp(f / dZ, -10.0, 10.0);
    y -= step;
    if (std::fabs(step) < 1e-11 || std::fabs(f) < 1e-10) {
      Psat = std::exp(y);
      return Psat > 0 && Psat < store.pc;
    }
  }
  return false;
}

// Saturation pressure for the bracketed search: the Newton iteration from the
// Wilson estimate, else the coexisting pair. False when neither settles.
bool psat_of(double T, double& P) {
  std::string msg;
  calc_psat(T, P, msg);
  return msg == "No errors";
}

// Tsat at P below pc by Brent's method on ln(Psat(T)/P) between a temperature
// whose saturation pressure is below P and tc (where it is pc).
bool tsat_bracketed(double P, double& Tsat) {
  const double tc = store.tc;
  if (!(P < store.pc) || !(tc > store.tlowest)) return false;
  double t_hi = tc, f_hi = std::log(store.pc / P);
  // Below tc by steps that double, from the Wilson estimate's distance.
  const double t0 = tc / (1 - std::log(P / store.pc) / (kWilson * (1 + store.omega[0])));
  double dt = std::max(std::min(tc - t0, 0.1 * tc), 1e-6 * tc);
  double t_lo = tc, f_lo = f_hi;
  for (int k = 0; f_lo > 0; ++k) {
    if (k == 40) return false;
    t_lo = std::max(tc - dt, store.tlowest);
    double p = 0;
    if (!psat_of(t_lo, p) || !(p > 0)) return false;
    f_lo = std::log(p / P);
    if (f_lo > 0) {
      t_hi = t_lo;
      f_hi = f_lo;
      if (t_lo == store.tlowest) return false;
    }
    dt *= 2;
  }
  if (f_lo == 0) {
    Tsat = t_lo;
    return true;
  }
  auto f = [&](double T, double& fx) {
    double p = 0;
    if (!psat_of(T, p) || !(p > 0)) return false;
    fx = std::log(p / P);
    return true;
  };
  int err = 0;
  const double t = common::brent(f, t_lo, t_hi, f_lo, f_hi, 1e-12 * tc, err);
  if (err != 0 || !(t > 0)) return false;
  Tsat = t;
  return true;
}

}  // namespace

void calc_psat(double T, double& Psat, std::string& msg) {
  Psat = kNa;
  msg = "No errors";
  if (T < store.tlowest * (1 - range_module::kSolvedMargin)) {
    msg = kTempLow;
    return;
  }
  if (std::fabs(T - store.tc) < 1e-8) {
    Psat = store.pc;
    return;
  }
  if (T > store.tc) {
    msg = kTempHigh;
    return;
  }
  auto eval = [T](double P, double& ll, double& lv, double& rl, double& rv) {
    calc_lnphi_rho_pure(T, P, ll, lv, rl, rv);
  };
  auto deriv = [T](double P, double rl, double rv, double& dl, double& dv) {
    calc_dlnphi_dp_rho_pure(T, P, rl, rv, dl, dv);
  };
  // First from the Wilson estimate (the same root, far fewer evaluations).
  const double p0 = store.pc * std::exp(kWilson * (1 + store.omega[0]) * (1 - store.tc / T));
  if (p0 > kPmin && p0 < store.pc && saturation_newton(p0, 0, 0, eval, deriv, Psat, true, 0, store.pc)) return;
  // Far below tc (an estimate below the start 0.1 Pa): in ln P.
  double p = 0;
  const double p_low = std::max(std::min(p0, kPmin), 1e-200);
  const bool low = !(p0 > kPmin);
  if (low && psat_low(T, p_low, p)) {
    Psat = p;
    return;
  }
  // A vapour-like single root: the pressure is too low; a liquid-like one: too high.
  if (saturation_newton(kPmin, store.pc, kPmin, eval, deriv, Psat)) return;
  // Near the critical point: the coexisting densities directly.
  if (coexistence(T, p) || (!low && psat_low(T, p_low, p))) {
    Psat = p;
    return;
  }
  msg = kNoPsat;
}

void calc_tsat(double P, double& Tsat, std::string& msg) {
  Tsat = kNa;
  msg = "No errors";
  if (P < kPmin) {
    msg = kPresLow;
    return;
  }
  if (std::fabs(P - store.pc) < 1e-8) {
    Tsat = store.tc;
    return;
  }
  if (P > store.pc) {
    msg = kPresHigh;
    return;
  }
  auto eval = [P](double T, double& ll, double& lv, double& rl, double& rv) {
    calc_lnphi_rho_pure(T, P, ll, lv, rl, rv);
  };
  auto deriv = [P](double T, double rl, double rv, double& dl, double& dv) {
    calc_dlnphi_dt_rho_pure(T, P, rl, rv, dl, dv);
  };
  // First from the Wilson estimate (the same root, far fewer evaluations).
  const double t0 = store.tc / (1 - std::log(P / store.pc) / (kWilson * (1 + store.omega[0])));
  if (t0 >= store.tlowest && t0 < store.tc &&
      saturation_newton(t0, 0, 0, eval, deriv, Tsat, true, 0.5 * store.tlowest, store.tc))
    return;
  // A vapour-like single root: the temperature is too high; a liquid-like one: too low.
  if (saturation_newton(store.tlowest, store.tlowest, store.tc, eval, deriv, Tsat)) return;
  // Near the critical point: the temperature whose saturation pressure is P,
  // bracketed below tc.
  double t = 0;
  if (tsat_bracketed(P, t)) {
    Tsat = t;
    return;
  }
  msg = kNoTsat;
}

}  // namespace calc_psat_tsat
