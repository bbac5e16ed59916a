// Model bridge of the flash and phase-envelope codes.
#include "chainpolar/eos/eos_bridge.hpp"

#include <cmath>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/fluid_module.hpp"

namespace eos_bridge {

using fluid_module::store;

bool phase_switch = false;

namespace {

constexpr double R = 8.31441;
// Times 6.022045e-7 this gives R, which keeps P v* / T consistent with P = Z k' T rho.
constexpr double kBoltzmann = 13806622.169047227;

// Root code of a bridge phase code; 0 for a code the bridge does not know.
int root_code(int phase) { return phase == 1 ? 1 : (phase == -1 ? 2 : (phase == 0 ? -1 : 0)); }

// Elements 3..10 at (T, rho) with the given or computed P (bar); returns Z.
double fill_aux(int n, const double* z, double T, double& P, double vstar, double* aux) {
  using namespace calc_a_module;
  // Undoes v* = v 1e5 / R: v* = 300 K/bar is v = 0.02494 m3/mol, so rho is about 2.414e-5 per
  // cubic angstrom.
  const double rho = 6.022045e-7 / vstar / R * 1e5;
  double a = 0, at = 0, att = 0, zt = 0, zr = 0;
  calc_a_da_dt(n, z, T, rho, a, at);
  calc_d2a_dt2(n, z, T, rho, att);
  calc_dz_dt(n, z, T, rho, zt);
  calc_dz_drho(n, z, 0, T, rho, zr);
  // Zero asks for the pressure at rho; it goes back to the caller through the reference.
  if (P == 0) {
    double p = 0;
    calc_p_module::calc_p_rho(n, z, T, rho, p);
    P = p * 1e-5;
  }
  // Z comes from P, not from the model, so a nonzero P must belong to vstar or the derivatives
  // below are inconsistent.
  const double Z = P * vstar / T;
  const double dpdt = kBoltzmann * rho * (Z + T * zt);
  // Chain rule through rho = 6.022045e-7 / v, whose slope is -rho^2 / 6.022045e-7.
  const double dpdv = -kBoltzmann * T * (Z + rho * zr) * rho * rho / 6.022045e-7;
  // (dv/dT)_P = -(dP/dT)_v / (dP/dv)_T; it diverges where dP/dv reaches zero.
  aux[8] = -dpdt / dpdv / R * 1e5;
  // For an ideal gas v* = T / P, so this and aux[6] vanish.
  aux[5] = 1 / P - aux[8];
  aux[6] = vstar - T * aux[8];
  // One factor 1e-5 turns Pa into bar, the other belongs to v = v* R / 1e5.
  aux[7] = dpdv * R * 1e-10;
  aux[9] = aux[7] / T;
  aux[2] = T * (Z - 1 - T * at);
  // ln Z moves the residual entropy from fixed volume to fixed pressure; Z must be positive.
  aux[3] = std::log(Z) - a - T * at;
  // Residual cv, then the cp - cv term less its ideal-gas value of 1.
  aux[4] = -T * (2 * at + T * att) - 1 - (T / R) * dpdt * dpdt / dpdv;
  return Z;
}

}  // namespace

void fluiddata(int i, double& Tc, double& Pc, double& omega) {
  if (i < 1 || i > fluid_module::kMaxComp) {
    Tc = Pc = omega = -8888.8;
    return;
  }
  Tc = store.tci[i - 1];
  Pc = store.pci[i - 1] / 1e5;
  omega = store.omega[i - 1];
}

void auxprop(int n, const double* z, double T, double& P, int phase, double& Z, double* aux) {
  const int root = root_code(phase);
  if (root == 0) {
    Z = -8888.8;
    for (int k = 2; k < 10; ++k) aux[k] = -8888.8;
    return;
  }
  double rho = 0;
  calc_vrho_module::calc_rho(n, z, T, P * 1e5, root, rho);
  const double vstar = 6.022045e-7 / rho / R * 1e5;
  Z = fill_aux(n, z, T, P, vstar, aux);
}

void auxprop_v(int n, const double* z, double T, double& P, double vstar, double* aux) {
  fill_aux(n, z, T, P, vstar, aux);
}

void fugacoeff(int icode, int phase, int n, const double* z, double T, double P, double* lnphi, double* dlnphi_dT,
               double* dlnphi_dP, double* dlnphi_dn, int& phase_type, int& ierr) {
  ierr = 0;
  const int root = root_code(phase);
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += z[i];
  // Set before the checks, so the early returns report it too.
  phase_type = phase == 0 ? 2 : 1;
  if (phase_switch) phase_type = -phase_type;
  // Guards the fixed-size x below; the output arrays stay untouched.
  if (n < 1 || n > fluid_module::kMaxComp) return;
  // The negated test also catches a NaN sum.
  if (root == 0 || !(sum > 0) || !std::isfinite(sum)) {  // no caller passes these
    for (int i = 0; i < n; ++i) lnphi[i] = -8888.8;
    return;
  }
  double x[fluid_module::kMaxComp];
  for (int i = 0; i < n; ++i) x[i] = z[i] / sum;
  const double pa = P * 1e5;
  for (int i = 0; i < n; ++i) lnphi[i] = 0;
  // Derivative arrays are touched only under the codes that request them.
  if (icode == 2 || icode == 6)
    for (int i = 0; i < n; ++i) dlnphi_dT[i] = dlnphi_dP[i] = 0;
  if (icode == 3 || icode == 6)
    for (int i = 0; i < n * n; ++i) dlnphi_dn[i] = 0;
  using namespace calc_lnphi_module;
  switch (icode) {
    case 1: calc_lnphi(n, x, T, pa, root, lnphi); break;
    case 2: calc_lnphi_tp(n, x, T, pa, root, lnphi, dlnphi_dT, dlnphi_dP); break;
    case 3: calc_lnphi_n(n, x, T, pa, root, lnphi, dlnphi_dn); break;
    case 6: calc_lnphi_tpn(n, x, T, pa, root, lnphi, dlnphi_dT, dlnphi_dP, dlnphi_dn); break;
    default: break;
  }
  // A slope per Pa is 1e5 times larger per bar.
  if (icode == 2 || icode == 6)
    for (int i = 0; i < n; ++i) dlnphi_dP[i] *= 1e5;
}

}  // namespace eos_bridge
