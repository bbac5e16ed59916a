#include "chainpolar/equilibrium/critical_point_module.hpp"

#include <algorithm>
#include <cmath>

#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/fluid_module.hpp"
#include "common/brent.hpp"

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

// ---- bracketed search, used where the Newton iteration above fails or ends on
// an inflection of the dense branch (beyond the physical liquid).
//
// Along an isotherm below tc the slope dP/deta falls from the ideal-gas value to
// a negative minimum (the inflection point d2P/deta2 = 0 of the van der Waals
// loop) and rises again on the liquid branch; at tc that minimum is zero, above
// tc positive. The minimum is searched over packing fractions up to kEtaTop,
// below the dense-branch loop that the equation of state forms at very low
// temperatures; tc is the root of the minimum slope in T, bracketed first.

constexpr double kEtaTop = 0.5;        // upper end of the inflection search
constexpr int kGrid = 50;              // scan cells on (0, kEtaTop]
constexpr double kEtaPhysical = 0.3;   // a critical packing fraction beyond this is not the fluid's

// The inflection point of the isotherm T on (0, kEtaTop] where the slope has its
// minimum (first sign change of d2P/deta2 from - to +), P and the slope there.
// Without such a change the smallest slope of the scan. False when a value is
// not finite.
bool slope_minimum(int icomp, double T, double& eta, double& P, double& P1) {
  const int n = store.n;
  double prev_eta = 0, prev_p2 = 0;
  double best_eta = 0, best_p = 0, best_p1 = 0;
  bool have_best = false;
  for (int k = 1; k <= kGrid; ++k) {
    const double e = kEtaTop * k / kGrid;
    double p = 0, p1 = 0, p2 = 0, p3 = 0;
    calc_p_module::calc_p_deta(n, icomp, T, e, p, p1, p2, p3);
    if (!std::isfinite(p) || !std::isfinite(p1) || !std::isfinite(p2)) return false;
    if (!have_best || p1 < best_p1) {
      best_eta = e;
      best_p = p;
      best_p1 = p1;
      have_best = true;
    }
    if (k > 1 && prev_p2 < 0 && p2 >= 0) {
      auto f = [&](double x, double& fx) {
        double q = 0, q1 = 0, q3 = 0;
        calc_p_module::calc_p_deta(n, icomp, T, x, q, q1, fx, q3);
        return std::isfinite(fx);
      };
      int err = 0;
      eta = common::brent(f, prev_eta, e, prev_p2, p2, 1e-14, err);
      double p3b = 0, p2b = 0;
      calc_p_module::calc_p_deta(n, icomp, T, eta, P, P1, p2b, p3b);
      return std::isfinite(P1);
    }
    prev_eta = e;
    prev_p2 = p2;
  }
  eta = best_eta;
  P = best_p;
  P1 = best_p1;
  return true;
}

// Critical point of component icomp by the bracketed search from T0. False when
// no sign change of the minimum slope is found between 1 K and 1e5 K or the
// point lies beyond kEtaPhysical.
bool critpure_bracketed(int icomp, double T0, double& tc, double& pc, double& eta_c) {
  // Slope scaled by the ideal-gas slope k T / (volume per unit packing fraction):
  // a number of order 1 at any temperature.
  auto scaled = [&](double T, double& s, double& eta, double& P) {
    double P1 = 0;
    if (!slope_minimum(icomp, T, eta, P, P1)) return false;
    double p = 0, p1 = 0, p2 = 0, p3 = 0;
    calc_p_module::calc_p_deta(store.n, icomp, T, 1e-6, p, p1, p2, p3);
    if (!(p1 > 0)) return false;
    s = P1 / p1;
    return std::isfinite(s);
  };
  double t_lo = T0, t_hi = T0, s_lo = 0, s_hi = 0, eta = 0, P = 0;
  if (!scaled(T0, s_lo, eta, P)) return false;
  s_hi = s_lo;
  // Widen by factors of 1.25 until the minimum slope changes sign.
  while (s_lo >= 0) {
    t_hi = t_lo;
    s_hi = s_lo;
    t_lo /= 1.25;
    if (t_lo < 1 || !scaled(t_lo, s_lo, eta, P)) return false;
  }
  while (s_hi < 0) {
    t_lo = t_hi;
    s_lo = s_hi;
    t_hi *= 1.25;
    if (t_hi > 1e5 || !scaled(t_hi, s_hi, eta, P)) return false;
  }
  auto f = [&](double T, double& fx) { return scaled(T, fx, eta, P); };
  int err = 0;
  tc = common::brent(f, t_lo, t_hi, s_lo, s_hi, 1e-10 * t_hi, err);
  if (err != 0 || !(tc > 0)) return false;  // no convergence, or an evaluation failed (result 0)
  double P1 = 0;
  if (!slope_minimum(icomp, tc, eta_c, pc, P1)) return false;
  return eta_c < kEtaPhysical && pc > 0 && std::isfinite(pc);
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

namespace {

// The Newton iteration from the start values: true with tc, pc, rhoc written on
// convergence; false with msg set and tc, pc at the start values.
bool critpure_newton(int icomp, double& eta, std::string& msg) {
  double T = 0, P0 = 0;
  start_values(icomp, T, P0);
  store.tc = T;
  store.pc = P0;
  msg = "No errors";
  eta = 0.2;
  for (int r = 1; r <= kMaxTemperature; ++r) {
    const double t_lo = T - kDt;
    double P = 0, p1_lo = 0, p1_hi = 0, p_hi = 0;
    if (!inflection(icomp, t_lo, eta, P, p1_lo)) {
      msg = kDensity1;
      return false;
    }
    const double t_hi = t_lo + kDt;
    if (!inflection(icomp, t_hi, eta, p_hi, p1_hi)) {
      msg = kDensity2;
      return false;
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
      return true;
    }
  }
  msg = kTemperature;
  return false;
}

}  // namespace

void critpure(int icomp, std::string& msg) {
  const double rhoc_before = store.rhoc;
  double eta = 0;
  // An inflection beyond kEtaPhysical is the dense-branch loop of a low
  // temperature, not the critical point of the fluid.
  if (critpure_newton(icomp, eta, msg) && eta < kEtaPhysical) return;
  std::string newton_msg = msg == "No errors" ? std::string(kTemperature) : msg;
  double T0 = 0, P0 = 0;
  start_values(icomp, T0, P0);
  double tc = 0, pc = 0, eta_c = 0;
  if (critpure_bracketed(icomp, T0, tc, pc, eta_c)) {
    store.tc = tc;
    store.pc = pc;
    double rho = 0;
    eos_base::calc_rho_eta(store.n, store.z.data(), icomp, tc, eta_c, rho);
    store.rhoc = rho / kAvogadroA3;
    msg = "No errors";
    return;
  }
  // Both searches failed: the start values stand, rhoc as it was.
  store.tc = T0;
  store.pc = P0;
  store.rhoc = rhoc_before;
  msg = newton_msg;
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
