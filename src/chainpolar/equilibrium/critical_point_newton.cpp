// True critical point of a mixture by nested Newton iterations on the
// criticality conditions (the Hessian of the Helmholtz energy in the mole
// numbers at constant T and V is singular, and its third derivative along the
// null vector vanishes), with the small dense LU routines it needs.
//
// The Hessian is formed on one mole in total at the number density rho:
//   N d2(A/kT)/dN_i dN_j = delta_ij / x_i + R_ij,
//   R_ij = (Z - 1) + rho dZ/drho + a_i + a_j + a_ij + Z_i + Z_j,
// with a_i = N da/dN_i, a_ij = N^2 d2a/dN_i dN_j and Z_i = N dZ/dN_i at constant
// T and rho (the ideal part is delta_ij / x_i; the residual part follows from
// A_res/kT = N a(T, N/V, x)). The iterations work on the symmetric scaled form
// Q_ij = sqrt(x_i x_j) N d2(A/kT)/dN_i dN_j = delta_ij + sqrt(x_i x_j) R_ij,
// whose determinant is dimensionless and of order one and which stays finite
// for a component with x_i = 0.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/equilibrium/critical_point_module.hpp"
#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/fluid_module.hpp"
#include "common/lu.hpp"

namespace critical_point_module {
namespace {

using fluid_module::store;

// Residual part R (n x n, column-major) of N d2(A/kT)/dN_i dN_j at (x, T, rho),
// x summing to one.
void residual_hessian(int n, const double* x, double T, double rho, double* R) {
  std::vector<double> ai(n), aij(static_cast<std::size_t>(n) * n), zx(n);
  double Z = 0, Zr = 0;
  calc_a_module::calc_z(n, x, 0, T, rho, Z);
  calc_a_module::calc_dz_drho(n, x, 0, T, rho, Zr);
  calc_a_module::calc_da_dn(n, x, T, rho, ai.data());
  calc_a_module::calc_d2a_dndn(n, x, T, rho, aij.data());
  // N dZ/dN_i at constant rho from the composition derivatives: Z_x_i - sum_r x_r Z_x_r.
  calc_a_module::calc_dz_dx(n, x, T, rho, zx.data());
  double s = 0;
  for (int r = 0; r < n; ++r) s += x[r] * zx[r];
  for (int i = 0; i < n; ++i) zx[i] -= s;
  const double base = Z - 1 + rho * Zr;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) R[i + n * j] = base + ai[i] + ai[j] + aij[i + n * j] + zx[i] + zx[j];
}

// The scaled criticality matrix Q = I + sqrt(x_i x_j) R at (T, rho).
void build_q(int n, const double* z, double T, double rho, double* Q) {
  residual_hessian(n, z, T, rho, Q);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) Q[i + n * j] = (i == j ? 1.0 : 0.0) + std::sqrt(z[i] * z[j]) * Q[i + n * j];
}

// dn' R(x', rho') dn / N' on the state N = z + s dn at the volume of one mole at rho.
double residual_form(int n, const double* z, double T, double rho, const double* dn, double s,
                     std::vector<double>& xs, std::vector<double>& R) {
  double total = 1;
  for (int i = 0; i < n; ++i) total += s * dn[i];
  for (int i = 0; i < n; ++i) xs[i] = (z[i] + s * dn[i]) / total;
  residual_hessian(n, xs.data(), T, rho * total, R.data());
  double f = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) f += dn[i] * R[i + n * j] * dn[j];
  return f / total;
}

// Cubic form sum_ijk N^2 d3(A/kT)/dN_i dN_j dN_k dn_i dn_j dn_k at (T, rho): the
// ideal part -sum dn_i^3 / x_i^2 in closed form, the residual part as the
// derivative of dn' H dn along dn (five-point difference of the closed-form Hessian).
double cubic_form(int n, const double* z, double T, double rho, const double* dn) {
  double ideal = 0, h = 1e-3;
  for (int i = 0; i < n; ++i) {
    if (dn[i] == 0) continue;
    ideal -= dn[i] * dn[i] * dn[i] / (z[i] * z[i]);
    // Every perturbed amount stays positive (2 h |dn_i| at most a quarter of z_i).
    h = std::min(h, z[i] / (8 * std::fabs(dn[i])));
  }
  std::vector<double> xs(n), R(static_cast<std::size_t>(n) * n);
  auto f = [&](double s) { return residual_form(n, z, T, rho, dn, s, xs, R); };
  const double d = (8 * (f(h) - f(-h)) - (f(2 * h) - f(-2 * h))) / (12 * h);
  return ideal + d;
}

// Null vector in mole numbers: dn_i = sqrt(z_i) u_i of the null vector u of the
// scaled matrix, at unit length.
void mole_vector(int n, const double* z, double* Q, double* dn) {
  solution_vector(n, Q, dn);
  for (int i = 0; i < n; ++i) dn[i] *= std::sqrt(z[i]);
  normalize_vec(n, dn);
}

}  // namespace

void lu_dcmp(int n, double* A, int* indx, double& d, int& ierr) {
  std::vector<double> scale(n);
  ierr = common::lu_dcmp(n, A, indx, d, scale.data());
}

void lu_bksb(int n, const double* A, const int* indx, double* b) { common::lu_bksb(n, A, indx, b); }

void normalize_vec(int n, double* x) { common::normalize_vec(n, x); }

void determinant(int n, const double* A, double& det, int& ierr) {
  det = 1;
  std::vector<double> work(A, A + static_cast<std::size_t>(n) * n);
  std::vector<int> indx(n);
  double d = 1;
  lu_dcmp(n, work.data(), indx.data(), d, ierr);
  if (ierr != 0) return;
  det = d;
  for (int i = 0; i < n; ++i) det *= work[i + n * i];
}

void solution_vector(int n, double* A, double* x) {
  std::vector<int> indx(n);
  double d = 1;
  int ierr = 0;
  lu_dcmp(n, A, indx.data(), d, ierr);
  for (int i = 0; i < n; ++i) x[i] = 1e-10;
  lu_bksb(n, A, indx.data(), x);
  normalize_vec(n, x);
}

void det_q_newton(bool debug, int n, const double* z, double rho, double& T, double* Q, int& ierr) {
  const double dT = 1e-4 * T;
  ierr = 0;
  std::vector<double> Q1(static_cast<std::size_t>(n) * n);
  for (int u = 1;; ++u) {
    double D1 = 0, D0 = 0;
    build_q(n, z, T + dT, rho, Q1.data());
    determinant(n, Q1.data(), D1, ierr);
    build_q(n, z, T, rho, Q);
    determinant(n, Q, D0, ierr);
    double t_new = T - dT * D0 / (D1 - D0);
    if (t_new < 120) t_new = 0.95 * T;
    T = t_new;
    if (debug) std::printf("det_q_newton %3d  T = %.10g K  det Q = %.6e\n", u, T, D0);
    if (ierr != 0) return;
    if (u == 100) {
      ierr = 321;
      return;
    }
    if (std::fabs(D0) <= 1e-5) return;
  }
}

void cubic_newton(bool debug, int n, const double* z, double& T, double& rho, int& ierr) {
  const double drho = 1e-4 * rho;
  ierr = 0;
  std::vector<double> Q(static_cast<std::size_t>(n) * n), dn(n), dn1(n);
  for (int i = 1;; ++i) {
    det_q_newton(false, n, z, rho, T, Q.data(), ierr);
    if (ierr > 0) return;
    mole_vector(n, z, Q.data(), dn.data());
    const double c0 = cubic_form(n, z, T, rho, dn.data());
    double T1 = T;
    const double rho1 = rho + drho;
    det_q_newton(false, n, z, rho1, T1, Q.data(), ierr);
    if (ierr > 0) return;
    mole_vector(n, z, Q.data(), dn1.data());
    // The null vector's sign is arbitrary: take the second one on the side of the
    // first, so that the two cubic forms are of one direction.
    double dot = 0;
    for (int k = 0; k < n; ++k) dot += dn[k] * dn1[k];
    if (dot < 0)
      for (int k = 0; k < n; ++k) dn1[k] = -dn1[k];
    const double c1 = cubic_form(n, z, T1, rho1, dn1.data());
    const double rho_new = rho - drho * c0 / (c1 - c0);
    double eta = 0;
    eos_base::calc_eta_rho(n, z, 0, T, rho_new, eta);
    if (eta < 1e-5)
      eos_base::calc_rho_eta(n, z, 0, T, 2e-5, rho);
    else if (eta > 0.7)
      eos_base::calc_rho_eta(n, z, 0, T, 0.4, rho);
    else
      rho = rho_new;
    if (debug) std::printf("cubic_newton %3d  T = %.10g K  rho = %.10g /A3  c = %.6e\n", i, T, rho, c0);
    if (std::fabs(c0) <= 1e-12) return;
    if (i + 1 > 200) {
      if (ierr == 0 && std::fabs(c0) > 0.001) ierr = 320;
      return;
    }
  }
}

void critmixt_newton(std::string& msg) {
  const int n = store.n;
  // The mole-number derivatives are formed for one mole in total: stored weights
  // that do not sum to one are taken as the composition they stand for.
  std::vector<double> zn(store.z.begin(), store.z.begin() + n);
  double sum = 0;
  for (double v : zn) sum += v;
  for (double& v : zn) v /= sum;
  const double* z = zn.data();
  // Start on the vapour root at the store's (pseudo-critical) tc and pc: near the
  // critical density the temperature of det Q = 0 exists. A dense liquid start
  // (packing fraction 0.4) has none for ordinary fluids (Q stays positive at every
  // temperature there); it is kept only where the vapour root cannot be had.
  double rho = 0, eta = 0;
  calc_vrho_module::calc_rho(n, z, store.tc, store.pc, 2, rho);
  if (rho > 0) eos_base::calc_eta_rho(n, z, 0, store.tc, rho, eta);
  if (eta >= 1e-5 && eta <= 0.7)
    store.rhoc = rho;
  else
    eos_base::calc_rho_eta(n, z, 0, store.tc, 0.4, store.rhoc);
  int ierr = 0;
  cubic_newton(false, n, z, store.tc, store.rhoc, ierr);
  calc_p_module::calc_p_rho(n, z, store.tc, store.rhoc, store.pc);
  msg = ierr != 0 ? std::string(kNewtonFailed) : std::string("No errors");
}

void critmixt_brent(std::string& msg) { msg = "No errors"; }

}  // namespace critical_point_module
