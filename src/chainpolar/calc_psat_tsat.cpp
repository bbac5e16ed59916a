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

// The Newton iteration shared by both solvers on the free variable x (P or T)
// from x0. While only one root exists (at most 25 times), a vapour-like root
// moves x halfway to `up_vap`, a liquid-like one halfway to `up_liq`; the 26th
// evaluation always takes the Newton step and then fails. deriv(x, rl, rv,
// dl, dv) gives the x-derivatives of ln phi at the two fixed roots.
template <class Eval, class Deriv>
bool saturation_newton(double x0, double up_vap, double up_liq, Eval eval, Deriv deriv, double& x) {
  const double rhoc = store.rhoc * kAvogadroA3;
  x = x0;
  for (int k = 1;; ++k) {
    double ll = 0, lv = 0, rl = 0, rv = 0;
    eval(x, ll, lv, rl, rv);
    if (std::fabs(rl - rv) < 1e-8 && k <= kMaxIter) {
      x = rv < rhoc ? (x + up_vap) / 2 : (x + up_liq) / 2;
      continue;
    }
    const double f = ll - lv;
    double dl = 0, dv = 0;
    deriv(x, rl, rv, dl, dv);
    const double step = f / (dl - dv);
    x -= step;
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
  // A vapour-like single root: the pressure is too low; a liquid-like one: too high.
  const bool ok = saturation_newton(
      kPmin, store.pc, kPmin,
      [T](double P, double& ll, double& lv, double& rl, double& rv) { calc_lnphi_rho_pure(T, P, ll, lv, rl, rv); },
      [T](double P, double rl, double rv, double& dl, double& dv) { calc_dlnphi_dp_rho_pure(T, P, rl, rv, dl, dv); },
      Psat);
  if (!ok) msg = kNoPsat;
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
  // A vapour-like single root: the temperature is too high; a liquid-like one: too low.
  const bool ok = saturation_newton(
      store.tlowest, store.tlowest, store.tc,
      [P](double T, double& ll, double& lv, double& rl, double& rv) { calc_lnphi_rho_pure(T, P, ll, lv, rl, rv); },
      [P](double T, double rl, double rv, double& dl, double& dv) { calc_dlnphi_dt_rho_pure(T, P, rl, rv, dl, dv); },
      Tsat);
  if (!ok) msg = kNoTsat;
}

}  // namespace calc_psat_tsat
