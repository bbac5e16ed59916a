// Phase and saturation in the scaled model. The coexistence curve is the pair of
// lines theta = +1 (saturated liquid) and theta = -1 (saturated vapour): one r gives
// both coexisting phases, at one temperature and pressure.
#include <cmath>

#include "critix/cr_fluid.hpp"
#include "critix/model.hpp"

namespace critix {

using cr_fluid::store;

namespace {

// Density on the line theta at reduced temperature distance tau and coordinate r.
double rho_on_line(double tau, double r, double theta) {
  const auto& p = store.p;
  const double th2 = theta * theta;
  const double rD = std::pow(r, p.delta1);
  const double s0 = p.s00 + p.s20 * th2;
  const double s1 = p.s01 + p.s21 * th2;
  return p.rhoc * (1.0 + std::pow(r, p.beta) * (p.k0 + p.k1 * rD) * theta + p.p11 * tau +
                   p.c * p.a * std::pow(r, store.d.e1) * (p.k0 * s0 + p.k1 * rD * s1));
}

// Lever rule on specific volume between the saturated densities.
double quality(double rho, double rho_liq, double rho_vap) {
  if (rho >= rho_liq) return 0.0;
  if (rho_vap >= rho) return 1.0;
  return (rho_vap / rho) * (rho_liq - rho) / (rho_liq - rho_vap);
}

}  // namespace

void calc_rmax(double& rmax, const double& tol) {
  double r = 0.5, hi = 1.0, lo = 1e-16;
  int count = 1;
  if (tol < 0.9999999999999999) {
    do {
      if (count > 100) break;
      double rho = 0;
      if (calc_rho(r, -1.0, rho) > 0) {
        lo = r;
        r = (r + hi) / 2;
      } else {
        hi = r;
        r = (r + lo) / 2;
      }
      ++count;
    } while (hi - lo > tol);
  }
  rmax = r - 10.0 * tol;
}

void analytic_t(const double& T, double& r) { r = (1.0 - store.p.tc / T) / (1.0 - store.p.bsquare); }

double rho_sat_t_theta(const double& T, const double& theta) {
  const double tau = 1.0 - store.p.tc / T;
  const double r = tau / (1.0 - store.p.bsquare * theta * theta);
  return rho_on_line(tau, r, theta);
}

double rho_sat_p_theta(const double& P, const double& theta, double& r, std::int32_t& flag) {
  brent(p_p_theta_r, P, theta, 1e-16, 0.0, store.d.rmax, r, flag);
  return rho_on_line(r * (1.0 - store.p.bsquare * theta * theta), r, theta);
}

double rho_sat_e_theta(const double& u, const double& theta, double& r, std::int32_t& flag) {
  brent(e_e_theta_r, u, theta, 1e-16, 0.0, store.d.rmax, r, flag);
  return rho_on_line(r * (1.0 - store.p.bsquare * theta * theta), r, theta);
}

void phase_t(const double& T, const double& rho, double& rho_liq, double& rho_vap, double& q) {
  if (T > store.p.tc) {
    q = 1.0;
    return;
  }
  rho_liq = rho_sat_t_theta(T, 1.0);
  rho_vap = rho_sat_t_theta(T, -1.0);
  q = quality(rho, rho_liq, rho_vap);
}

void phase_p(const double& P, const double& rho, double& rho_liq, double& rho_vap, double& r, double& q) {
  if (P > store.p.pc) {
    q = 1.0;
    return;
  }
  r = store.d.rmax;
  std::int32_t flag = 0;
  rho_liq = rho_sat_p_theta(P, 1.0, r, flag);
  rho_vap = rho_sat_p_theta(P, -1.0, r, flag);
  q = quality(rho, rho_liq, rho_vap);
}

void phase_e(const double& u, const double& rho, double& rho_sat, double& q) {
  double r = 0.0;
  std::int32_t flag = 0;
  rho_sat = rho_sat_e_theta(u, 1.0, r, flag);
  if (flag > 0) rho_sat = rho_sat_e_theta(u, -1.0, r, flag);
  q = (rho <= rho_sat) ? 0.5 : 1.0;
}

}  // namespace critix
