// Pressure and its derivatives from Z and its derivatives.
#include "chainpolar/eos/calc_p_module.hpp"

#include <array>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/fluid_module.hpp"

namespace calc_p_module {

using fluid_module::store;

namespace {
// Forms the pressure P = Z k T rho and its derivatives by density, temperature, packing fraction
// and composition, applying the product rule to Z and the derivatives of Z from calc_a_module. The
// second mole-number derivative is the exception: it takes central differences of calc_dp_dn.
// calc_p reads the component count and composition from the store.
constexpr double kBoltzmann = 13806622.169047227;
}

double calc_p(double T, double v, double& P) {
  // Number density from volume, so v must not be zero; v = 1e-4 gives rho = 6.022045e-3.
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
  out = kBoltzmann * T * (Z + rho * Zr);
}

void calc_d2p_drho2(int n, const double* x, double T, double rho, double& out) {
  double Zr = 0, Zrr = 0;
  calc_a_module::calc_dz_drho(n, x, 0, T, rho, Zr);
  calc_a_module::calc_d2z_drho2(n, x, 0, T, rho, Zrr);
  // The n-th derivative of rho Z is n times the (n-1)th derivative of Z plus rho times the n-th,
  // hence the factor 2 here and 3 in calc_d3p_drho3.
  out = kBoltzmann * T * (2 * Zr + rho * Zrr);
}

void calc_d3p_drho3(int n, const double* x, double T, double rho, double& out) {
  double Zrr = 0, Zrrr = 0;
  calc_a_module::calc_d2z_drho2(n, x, 0, T, rho, Zrr);
  calc_a_module::calc_d3z_drho3(n, x, 0, T, rho, Zrrr);
  out = kBoltzmann * T * (3 * Zrr + rho * Zrrr);
}

void calc_dp_dt(int n, const double* x, double T, double rho, double& out) {
  double Z = 0, Zt = 0;
  calc_a_module::calc_z(n, x, 0, T, rho, Z);
  calc_a_module::calc_dz_dt(n, x, T, rho, Zt);
  out = kBoltzmann * rho * (Z + T * Zt);
}

void calc_d2p_dt2(int n, const double* x, double T, double rho, double& out) {
  double Zt = 0, Ztt = 0;
  calc_a_module::calc_dz_dt(n, x, T, rho, Zt);
  calc_a_module::calc_d2z_dt2(n, x, T, rho, Ztt);
  out = kBoltzmann * rho * (2 * Zt + T * Ztt);
}

void calc_d2p_dtdrho(int n, const double* x, double T, double rho, double& out) {
  double Z = 0, Zt = 0, Zr = 0, Ztr = 0;
  calc_a_module::calc_z(n, x, 0, T, rho, Z);
  calc_a_module::calc_dz_dt(n, x, T, rho, Zt);
  calc_a_module::calc_dz_drho(n, x, 0, T, rho, Zr);
  calc_a_module::calc_d2z_dtdrho(n, x, T, rho, Ztr);
  // Temperature derivative of T (Z + rho Zr): the factor T differentiates to Z + rho Zr, and the
  // bracket to Zt + rho Ztr.
  out = kBoltzmann * (T * (Zt + rho * Ztr) + Z + rho * Zr);
}

void calc_p_deta(int n, int icomp, double T, double eta, double& P, double& dP, double& d2P, double& d3P) {
  using namespace calc_a_module;
  // Unit weights: the store holds at most kMaxComp components (no allocation on this path).
  std::array<double, fluid_module::kMaxComp> ones;
  ones.fill(1.0);
  const double* x = ones.data();
  double rho = 0;
  eos_base::calc_rho_eta(n, x, icomp, T, eta, rho);
  double Z = 0, Z1 = 0, Z2 = 0, Z3 = 0;
  calc_z(n, x, icomp, T, rho, Z);
  calc_dz_drho(n, x, icomp, T, rho, Z1);
  calc_d2z_drho2(n, x, icomp, T, rho, Z2);
  calc_d3z_drho3(n, x, icomp, T, rho, Z3);
  // At fixed T the density is proportional to eta, so c is a constant and each derivative by eta
  // brings one more factor c. eta must not be zero.
  const double c = rho / eta, kt = kBoltzmann * T;
  P = rho * kt * Z;
  dP = kt * c * (Z + rho * Z1);
  d2P = kt * c * c * (2 * Z1 + rho * Z2);
  d3P = kt * c * c * c * (3 * Z2 + rho * Z3);
}


void calc_dp_dx(int n, const double* x, double T, double rho, double* out) {
  // out first receives dZ/dx and is then scaled in place, which is valid because T and rho are
  // held constant.
  calc_a_module::calc_dz_dx(n, x, T, rho, out);
  const double f = kBoltzmann * T * rho;
  for (int k = 0; k < n; ++k) out[k] *= f;
}

void calc_dp_dn(int n, const double* x, double T, double rho, double* out) {
  calc_dp_dx(n, x, T, rho, out);
  double s = 0;
  // The whole mean has to be summed before out is changed. When x sums to 1, the x-weighted sum of
  // the results is zero.
  for (int j = 0; j < n; ++j) s += x[j] * out[j];
  for (int k = 0; k < n; ++k) out[k] -= s;
}

void calc_d2p_dndn(int n, const double* x, double T, double rho, double* out) {
  constexpr int kN = fluid_module::kMaxComp;
  double xm[kN], xp[kN], qm[kN], qp[kN];
  for (int l = 0; l < n; ++l) {
    for (int k = 0; k < n; ++k) {
      // Fractions after taking 1e-6 mol of l from one mole, divided by the new total: x = 0.3 with
      // k = l becomes 0.299999 / 0.999999 = 0.2999993. The density passed on is scaled by the same
      // total.
      xm[k] = (x[k] - 1e-6 * store.del(k, l)) / 0.999999;
      xp[k] = (x[k] + 1e-6 * store.del(k, l)) / 1.000001;
    }
    calc_dp_dn(n, xm, T, 0.999999 * rho, qm);
    calc_dp_dn(n, xp, T, 1.000001 * rho, qp);
    // Each side is divided by its own total amount, and 2e-6 is the distance in moles between the
    // two states. Column l of out holds the derivatives by n_l.
    for (int k = 0; k < n; ++k) out[k + n * l] = (qp[k] / 1.000001 - qm[k] / 0.999999) / 2e-6;
  }
}

}  // namespace calc_p_module
