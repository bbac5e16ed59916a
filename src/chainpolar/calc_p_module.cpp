// Pressure and its derivatives from Z and its derivatives.
#include "chainpolar/calc_p_module.hpp"

#include "chainpolar/calc_a_module.hpp"
#include "chainpolar/fluid_module.hpp"

namespace calc_p_module {

using fluid_module::store;

namespace {
constexpr double kBoltzmann = 13806622.169047227;
}

double calc_p(double T, double v, double& P) {
  // A molar volume of 0.001 m3/mol gives rho = 6.022045e-4 molecules per cubic angstrom. v must
  // not be zero, since it divides here.
  const double rho = 6.022045e-7 / v;
  double Z = 0;
  calc_a_module::calc_z(store.n, store.z.data(), 0, T, rho, Z);
  P = Z * kBoltzmann * T * rho;
  return P;
}

void calc_p_rho(int n, const double* x, double T, double rho, double& P) {
  double Z = 0;
  calc_a_module::calc_z(n, x, 0, T, rho, Z);
  P = Z * kBoltzmann * T * rho;
}

void calc_dp_drho(int n, const double* x, double T, double rho, double& out) {
  double Z = 0, Zr = 0;
  calc_a_module::calc_z(n, x, 0, T, rho, Z);
  calc_a_module::calc_dz_drho(n, x, 0, T, rho, Zr);
  // Product rule on P = k' T (rho Z): rho Z differentiates to Z + rho dZ/drho, so both calls above
  // must use the same T, x and rho.
  out = kBoltzmann * T * (Z + rho * Zr);
}

}  // namespace calc_p_module
