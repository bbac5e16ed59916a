// Residual enthalpy, entropy and phase compositions at (T, P), with or without
// model parameters handed in by the caller.
#include "chainpolar/legacy/varneko.hpp"

#include <cmath>

#include "chainpolar/calc_a_module.hpp"
#include "chainpolar/calc_vrho_module.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/pt_flash.hpp"

namespace varneko_module {

namespace {

using fluid_module::store;
constexpr double kR = 8.31441;

// Z, a_T and s_res of the root `phase` at (T, P) for the store's composition.
struct Phase {
  double Z, aT, s;
};
Phase residual(double T, double P, int phase, std::string& msg) {
  double v = 0;
  calc_vrho_module::calc_v(T, P, phase, v, msg);
  const double rho = 6.022045e-7 / v;
  double a = 0, aT = 0;
  calc_a_module::calc_a(store.n, store.z.data(), T, rho, a);
  calc_a_module::calc_da_dt(store.n, store.z.data(), T, rho, aT);
  const double Z = P * v / (kR * T);
  return {Z, aT, kR * std::log(Z) + kR * T * (-aT - a / T)};
}

}  // namespace

void calc_hs_res(double T, double P, double v, double& h, double& s) {
  const double rho = 6.022045e-7 / v;
  double a = 0, aT = 0;
  calc_a_module::calc_a(store.n, store.z.data(), T, rho, a);
  calc_a_module::calc_da_dt(store.n, store.z.data(), T, rho, aT);
  const double Z = P * v / (kR * T);
  h = kR * T * (Z - 1 - T * aT);
  s = kR * std::log(Z) + kR * T * (-aT - a / T);
}

void tp_varneko(double T, double P, double& h, double& s, double* x, double* y, std::string& msg) {
  double q = 0;
  pt_flash::calc_pt_flash(T, P, x, y, q, msg);
  if (msg == pt_flash::kNoSplit) {
    msg = pt_flash::kNoErrors;
    q = 0;
  }
  if (q >= 1 || q <= 0) {
    const Phase ph = residual(T, P, q >= 1 ? 2 : 1, msg);
    h = kR * T * (ph.Z - 1 - T * ph.aT);
    s = ph.s;
    return;
  }
  const int n = store.n;
  double z[fluid_module::kMaxComp];
  for (int i = 0; i < n; ++i) z[i] = store.z[i];
  for (int i = 0; i < n; ++i) store.z[i] = x[i];
  const Phase l = residual(T, P, 1, msg);
  for (int i = 0; i < n; ++i) store.z[i] = y[i];
  const Phase v = residual(T, P, 2, msg);
  for (int i = 0; i < n; ++i) store.z[i] = z[i];
  h = kR * T * ((1 - q) * (l.Z - 1 - T * l.aT) + q * (v.Z - 1 - T * v.aT));
  s = (1 - q) * l.s + q * v.s;
}

}  // namespace varneko_module
