// Absolute caloric properties of the PCP-SAFT fluid at a density root.
#include "chainpolar/eos/calc_hsu_module.hpp"

#include <cmath>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/cp0_module.hpp"
#include "chainpolar/fluid_module.hpp"

namespace calc_hsu_module {

using fluid_module::store;

// Adds ideal-gas parts, taken from heat-capacity integrals, to residual parts built from a and its
// temperature derivatives. calc_hsu reads the composition from the store, while calc_cv and
// calc_dcv_dt take composition and density from the caller and need derivatives up to second and
// third order.
void calc_hsu(double T, double P, double v, double& h, double& s, double& u, std::string& msg) {
  constexpr double R = 8.31441;
  if (P == 0) {
    h = s = u = -8888.8;
    msg = kZeroPressure;
    return;
  }
  const int n = store.n;
  const double* z = store.z.data();
  const double ih = cp0_module::calc_icp0mix_dt(n, z, T);
  double hf = 0;
  for (int i = 0; i < n; ++i) hf += z[i] * store.delhf0[i];
  const double is = cp0_module::calc_icp0mix_t_dt(n, z, T);
  const double lp = std::log(std::fabs(P) / 1e5);
  double mixing = 0;
  // Skipping zero fractions avoids 0 * log(0), which is NaN and would spoil s.
  for (int i = 0; i < n; ++i)
    if (z[i] != 0) mixing += z[i] * std::log(z[i]);
  // Molecules per cubic angstrom: v = 1e-3 m3/mol gives 6.022045e-4.
  const double rho = 6.022045e-7 / v;
  double a = 0, a_t = 0;
  calc_a_module::calc_a_da_dt(n, z, T, rho, a, a_t);
  const double Z = P * v / (R * T);
  h = ih + hf + R * T * (Z - 1 - T * a_t);
  // R ln|Z| converts the residual entropy from fixed density to fixed pressure.
  s = is - R * (lp + mixing) + R * std::log(std::fabs(Z)) - R * (a + T * a_t);
  u = h - P * v;
  msg = "No errors";
}

}  // namespace calc_hsu_module

namespace calc_hsu_module {

void calc_cv(int n, const double* x, double T, double rho, double& cv) {
  constexpr double R = 8.31441;
  double a_t = 0, a_tt = 0;
  calc_a_module::calc_da_dt(n, x, T, rho, a_t);
  calc_a_module::calc_d2a_dt2(n, x, T, rho, a_tt);
  // The last term is the T-derivative of the residual energy -R T^2 a_T.
  cv = cp0_module::calc_cp0mix(n, x, T) - R - R * T * (2 * a_t + T * a_tt);
}

void calc_dcv_dt(int n, const double* x, double T, double rho, double& dcvdt) {
  constexpr double R = 8.31441;
  double a_t = 0, a_tt = 0, a_ttt = 0;
  calc_a_module::calc_da_dt(n, x, T, rho, a_t);
  calc_a_module::calc_d2a_dt2(n, x, T, rho, a_tt);
  calc_a_module::calc_d3a_dt3(n, x, T, rho, a_ttt);
  // Differentiating 2 T a_T + T^2 a_TT gives 2 a_T + 4 T a_TT + T^2 a_TTT.
  dcvdt = cp0_module::calc_dcp0mix_dt(n, x, T) - R * (2 * a_t + (4 * a_tt + T * a_ttt) * T);
}

}  // namespace calc_hsu_module
