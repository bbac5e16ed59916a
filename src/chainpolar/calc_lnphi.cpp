// Fugacity coefficients at given density and at given temperature and pressure
// from a, its composition derivatives and Z.
#include <cmath>
#include <vector>

#include "chainpolar/calc_a_module.hpp"
#include "chainpolar/calc_lnphi_module.hpp"
#include "chainpolar/calc_vrho_module.hpp"

namespace calc_lnphi_module {

using namespace calc_a_module;

namespace {

constexpr double kBoltzmann = 13806622.169047227;

// da/dx_k of one call, sized for n on first use and reused.
std::vector<double> ak;

}  // namespace

void calc_lnphi_rho(int n, const double* x, double T, double rho, double* lnphi) {
  if (n < 1) return;
  if (static_cast<int>(ak.size()) < n) ak.assign(n, 0.0);
  double a = 0, Z = 0;
  calc_a(n, x, T, rho, a);
  calc_da_dx(n, x, T, rho, ak.data());
  calc_z(n, x, 0, T, rho, Z);
  double s = 0;
  for (int j = 0; j < n; ++j) s += x[j] * ak[j];
  for (int k = 0; k < n; ++k) lnphi[k] = ak[k] + a + (Z - 1) - s - std::log(Z);
}

void calc_lnphi_tprho(int n, const double* x, double T, double P, double rho, double* lnphi) {
  if (n < 1) return;
  double a = 0;
  calc_a(n, x, T, rho, a);
  const double Z = P / (kBoltzmann * rho * T);
  if (n == 1) {
    lnphi[0] = a - 1 + Z - std::log(Z);
    return;
  }
  if (static_cast<int>(ak.size()) < n) ak.assign(n, 0.0);
  calc_da_dx(n, x, T, rho, ak.data());
  double s = 0;
  for (int j = 0; j < n; ++j) s += x[j] * ak[j];
  for (int k = 0; k < n; ++k) lnphi[k] = ak[k] + (Z - 1 + a) - s - std::log(Z);
}

void calc_lnphi(int n, const double* x, double T, double P, int root, double* lnphi) {
  if (n < 1) return;
  double rho = 0;
  calc_vrho_module::calc_rho(n, x, T, P, root, rho);
  calc_lnphi_tprho(n, x, T, P, rho, lnphi);
}

}  // namespace calc_lnphi_module
