// ln fugacities at given density and their mole-number derivatives by central
// differences at constant temperature and volume.
#include "chainpolar/eos/calc_lnfug_module.hpp"

#include <cmath>
#include <vector>

#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/fluid_module.hpp"

namespace calc_lnfug_module {

using fluid_module::store;

namespace {

constexpr int kN = fluid_module::kMaxComp;

// The state with component k changed by -1e-5 (sign -1) or +1e-5 mol for one mole at fixed volume.
void perturbed(int n, const double* x, double rho, int k, int sign, double* xs, double& rhos) {
  const double total = sign > 0 ? 1.00001 : 0.99999;
  for (int m = 0; m < n; ++m) xs[m] = (x[m] + sign * store.del(m, k) * 1e-5) / total;
  rhos = total * rho;
}

}  // namespace

void calc_lnfug_rho(int n, const double* x, double T, double rho, double* lnf) {
  double P = 0;
  calc_p_module::calc_p_rho(n, x, T, rho, P);
  calc_lnphi_module::calc_lnphi_rho(n, x, T, rho, lnf);
  for (int i = 0; i < n; ++i) lnf[i] += std::log(x[i] * P);
}

void calc_dlnfug_dn_rho(int n, const double* x, double T, double rho, double* out) {
  double xs[kN], fm[kN], fp[kN], rs = 0;
  for (int k = 0; k < n; ++k) {
    perturbed(n, x, rho, k, -1, xs, rs);
    calc_lnfug_rho(n, xs, T, rs, fm);
    perturbed(n, x, rho, k, 1, xs, rs);
    calc_lnfug_rho(n, xs, T, rs, fp);
    for (int i = 0; i < n; ++i) out[i + n * k] = (fp[i] - fm[i]) / 2e-5;
  }
}

void calc_d2lnfug_dndn_rho(int n, const double* x, double T, double rho, double* out) {
  std::vector<double> gm(static_cast<std::size_t>(n) * n), gp(gm.size());
  double xs[kN], rs = 0;
  for (int l = 0; l < n; ++l) {
    perturbed(n, x, rho, l, -1, xs, rs);
    calc_dlnfug_dn_rho(n, xs, T, rs, gm.data());
    perturbed(n, x, rho, l, 1, xs, rs);
    calc_dlnfug_dn_rho(n, xs, T, rs, gp.data());
    for (int k = 0; k < n; ++k)
      for (int i = 0; i < n; ++i)
        out[i + n * (k + n * l)] = (gp[i + n * k] / 1.00001 - gm[i + n * k] / 0.99999) / 2e-5;
  }
}

}  // namespace calc_lnfug_module
