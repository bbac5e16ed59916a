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
  const double rhoc = store.rhoc * kAvogadroA3;
  double P = kPmin;
  for (int k = 1;; ++k) {
    double ll = 0, lv = 0, rl = 0, rv = 0;
    calc_lnphi_rho_pure(T, P, ll, lv, rl, rv);
    if (std::fabs(rl - rv) < 1e-8 && k <= kMaxIter) {
      // One root only: vapour-like means the pressure is too low.
      P = rv < rhoc ? (P + store.pc) / 2 : (P + kPmin) / 2;
      continue;
    }
    const double f = ll - lv;
    double dl = 0, dv = 0;
    calc_dlnphi_dp_rho_pure(T, P, rl, rv, dl, dv);
    const double step = f / (dl - dv);
    P -= step;
    if (k > kMaxIter) {
      Psat = P;
      msg = kNoPsat;
      return;
    }
    if (std::fabs(step) < 1e-9 || std::fabs(f) < 1e-6) {
      Psat = P;
      return;
    }
  }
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
  const double rhoc = store.rhoc * kAvogadroA3;
  double T = store.tlowest;
  for (int k = 1;; ++k) {
    double ll = 0, lv = 0, rl = 0, rv = 0;
    calc_lnphi_rho_pure(T, P, ll, lv, rl, rv);
    if (std::fabs(rl - rv) < 1e-8 && k <= kMaxIter) {
      // One root only: vapour-like means the temperature is too high.
      T = rv < rhoc ? (T + store.tlowest) / 2 : (T + store.tc) / 2;
      continue;
    }
    const double f = ll - lv;
    double dl = 0, dv = 0;
    calc_dlnphi_dt_rho_pure(T, P, rl, rv, dl, dv);
    const double step = f / (dl - dv);
    T -= step;
    if (k > kMaxIter) {
      Tsat = T;
      msg = kNoTsat;
      return;
    }
    if (std::fabs(step) < 1e-9 || std::fabs(f) < 1e-6) {
      Tsat = T;
      return;
    }
  }
}

}  // namespace calc_psat_tsat
