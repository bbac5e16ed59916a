#include "chainpolar/calc_psat_tsat.hpp"

#include <cmath>

#include "chainpolar/calc_lnphi_module.hpp"
#include "chainpolar/fluid_module.hpp"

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
    if (std::fabs(step) < 1e-9 || std::fabs(f) < 1e-6) return true;
  }
}

}  // namespace

void calc_psat(double T, double& Psat, std::string& msg) {
  Psat = kNa;
  msg = "No errors";
  if (T < store.tlowest) {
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
  // A vapour-like single root: the pressure is too low; a liquid-like one: too high.
  if (!saturation_newton(kPmin, store.pc, kPmin, eval, deriv, Psat)) msg = kNoPsat;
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
  if (!saturation_newton(store.tlowest, store.tlowest, store.tc, eval, deriv, Tsat)) msg = kNoTsat;
}

}  // namespace calc_psat_tsat
