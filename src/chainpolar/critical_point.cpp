#include "chainpolar/critical_point_module.hpp"

#include <algorithm>
#include <cmath>

#include "chainpolar/calc_p_module.hpp"
#include "chainpolar/calc_vrho_module.hpp"
#include "chainpolar/eos_base.hpp"
#include "chainpolar/fluid_module.hpp"

namespace critical_point_module {
namespace {

using fluid_module::store;

constexpr double kNa = -8888.8;
constexpr double kAvogadroA3 = 6.022045e-7;  // molecules per A^3 -> mol/m3 divisor
constexpr double kDt = 0.1;                   // temperature difference of the slope [K]
constexpr int kMaxDensity = 60;
constexpr int kMaxTemperature = 60;

bool is_hydrogen(const std::string& name) {
  std::string_view v(name);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v == "hydrogen";
}

// Newton iteration on eta for the inflection point d2P/deta2 = 0 of the
// isotherm T of component icomp; eta carries over from call to call. False
// after the 60th evaluation (or where the step is not a number).
bool inflection(int icomp, double T, double& eta, double& P, double& P1) {
  const int n = store.n;
  for (int k = 1;; ++k) {
    double P2 = 0, P3 = 0;
    calc_p_module::calc_p_deta(n, icomp, T, eta, P, P1, P2, P3);
    eta -= P2 / P3;
    if (k == kMaxDensity || !std::isfinite(eta)) return false;
    if (std::fabs(P2) <= 0.2) return true;
  }
}

}  // namespace

void start_values(int icomp, double& T0, double& P0) {
  const int i = icomp - 1;
  if (is_hydrogen(store.compname[i])) {
    T0 = 50.0;
    P0 = 4e6;
  } else {
    T0 = std::min(800.0, 150.0 + 700.0 * store.omega[i]);
    P0 = 5e6;
  }
}

void critpure(int icomp, std::string& msg) {
  double T = 0, P0 = 0;
  start_values(icomp, T, P0);
  store.tc = T;
  store.pc = P0;
  msg = "No errors";
  double eta = 0.2;
  for (int r = 1; r <= kMaxTemperature; ++r) {
    const double t_lo = T - kDt;
    double P = 0, p1_lo = 0, p1_hi = 0, p_hi = 0;
    if (!inflection(icomp, t_lo, eta, P, p1_lo)) {
      msg = kDensity1;
      return;
    }
    const double t_hi = t_lo + kDt;
    if (!inflection(icomp, t_hi, eta, p_hi, p1_hi)) {
      msg = kDensity2;
      return;
    }
    const double slope = (p1_hi - p1_lo) / kDt;
    T = t_hi - p1_hi / slope;
    // A temperature that is not a positive number cannot be iterated further.
    if (!(T > 0) || !std::isfinite(T)) break;
    if (std::fabs(p1_hi) <= 0.01) {
      store.tc = T;
      store.pc = p_hi;
      double rho = 0;
      eos_base::calc_rho_eta(store.n, store.z.data(), icomp, T, eta, rho);
      store.rhoc = rho / kAvogadroA3;
      return;
    }
  }
  msg = kTemperature;
}

void critmixt_pseudo(std::string& msg) {
  const int n = store.n;
  for (int i = 0; i < n; ++i) store.tci[i] = store.pci[i] = kNa;
  store.tc = store.pc = store.rhoc = kNa;
  msg = "No errors";
  for (int i = 0; i < n && msg == "No errors"; ++i) {
    critpure(i + 1, msg);
    store.tci[i] = store.tc;
    store.pci[i] = store.pc;
  }
  if (msg != "No errors") return;
  double tc = 0, pc = 0;
  for (int i = 0; i < n; ++i) {
    tc += store.z[i] * store.tci[i];
    pc += store.z[i] * store.pci[i];
  }
  store.tc = tc;
  store.pc = pc;
  double v = 0;
  calc_vrho_module::calc_v(tc, pc, 2, v, msg);
  store.rhoc = 1.0 / v;
}

void critpoint(std::string& msg) {
  if (store.n == 1) {
    critpure(1, msg);
    store.tci[0] = store.tc;
    store.pci[0] = store.pc;
  } else {
    critmixt_pseudo(msg);
  }
}

}  // namespace critical_point_module
