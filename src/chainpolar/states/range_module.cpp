/*
 * Keeps the validity limits of the fluid in the shared store and forms the second-order properties
 * of a single-phase state. calc_ptrange writes the limits and t_in_range compares against them, so
 * they must be set for the present fluid first. calc_sectmdprop does not consult them: it combines
 * temperature and density derivatives of the reduced Helmholtz energy and of Z.
 */
#include "chainpolar/states/range_module.hpp"

#include <limits>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/cp0_module.hpp"
#include "chainpolar/fluid_module.hpp"

namespace range_module {
namespace {

using fluid_module::store;

constexpr double kR = 8.31441;                    // J/(mol K)
// The factor 1e30 turns molecules per cubic angstrom into molecules per m3, so k rho T comes out
// in Pa.
constexpr double kBoltzmann = 13806622.169047227;  // Boltzmann's constant [J/K] times 1e30
constexpr double kAvogadroA3 = 6.022045e-7;       // v = kAvogadroA3 / rho

}  // namespace

void calc_ptrange(std::string& msg) {
  const int n = store.n;
  double plow = 0;
  if (n == 1) {
    store.tlowest = store.tmin[0];
    store.thighest = store.tmax[0];
    plow = 1;
  } else {
    double lo = std::numeric_limits<double>::lowest(), hi = std::numeric_limits<double>::max();
    for (int i = 0; i < n; ++i) {
      // Intersects the ranges: components valid over 100-500 K and 150-400 K give 150-400 K.
      if (store.tmin[i] > lo) lo = store.tmin[i];
      if (store.tmax[i] < hi) hi = store.tmax[i];
    }
    store.tlowest = lo;
    store.thighest = hi;
    plow = 1000;
  }
  store.phighest = 5e7;
  store.plowest = plow;
  store.plowest_bub = plow;
  msg = "No errors";
}

bool t_in_range(double T, std::string& msg) {
  if (T < store.tlowest * (1 - kRangeMargin)) {
    msg = kTempLow;
    return false;
  }
  if (T > store.thighest * (1 + kRangeMargin)) {
    msg = kTempHigh;
    return false;
  }
  return true;
}

void calc_sectmdprop(int n, const double* x, double T, double rho, double& cv, double& dPdT, double& dPdv,
                     double& d2PdT2, double& d2Pdv2, double& d2PdTdv, double& dcvdT) {
  using namespace calc_a_module;
  double a_t = 0, a_tt = 0, a_ttt = 0;
  calc_da_dt(n, x, T, rho, a_t);
  calc_d2a_dt2(n, x, T, rho, a_tt);
  calc_d3a_dt3(n, x, T, rho, a_ttt);
  const double cp0 = cp0_module::calc_cp0mix(n, x, T);
  const double dcp0 = cp0_module::calc_dcp0mix_dt(n, x, T);
  // The residual internal energy is -R T^2 a_t; its temperature derivative is the last term, and
  // cp0 - R is the ideal-gas part.
  cv = cp0 - kR - kR * T * (2 * a_t + T * a_tt);
  dcvdT = dcp0 - kR * (2 * a_t + 4 * T * a_tt + T * T * a_ttt);

  double Z = 0, z_t = 0, z_tt = 0, z_r = 0, z_rr = 0, z_tr = 0;
  calc_z(n, x, 0, T, rho, Z);
  calc_dz_dt(n, x, T, rho, z_t);
  calc_d2z_dt2(n, x, T, rho, z_tt);
  calc_dz_drho(n, x, 0, T, rho, z_r);
  calc_d2z_drho2(n, x, 0, T, rho, z_rr);
  calc_d2z_dtdrho(n, x, T, rho, z_tr);

  const double k = kBoltzmann;
  const double g = rho * rho / kAvogadroA3;  // -drho/dv
  dPdT = k * rho * (Z + T * z_t);
  d2PdT2 = k * rho * (2 * z_t + T * z_tt);
  dPdv = -g * k * T * (Z + rho * z_r);
  // Chain rule through rho(v): g^2 d2P/drho2 plus dP/drho times d2rho/dv2, which equals 2 g^2 /
  // rho.
  d2Pdv2 = g * g * (k * T * (2 * z_r + rho * z_rr) + 2 * k * T * (Z + rho * z_r) / rho);
  d2PdTdv = -g * k * (Z + rho * z_r + T * (z_t + rho * z_tr));
}

}  // namespace range_module
