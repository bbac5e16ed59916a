/*
 * Declares the one-fluid terms of the model: functions of the packing fraction eta first, then the
 * averaged diameter and the packing fraction that feed them. A caller works from the bottom up:
 * d_avg from x and the segment diameters, its temperature and composition derivatives, the
 * matching eta derivatives, and then the a_hs, chi, Z_hs or g routine that takes those numbers.
 * Lower-order results are passed in as arguments, so they have to belong to the same state (T,
 * rho, x) as the rest of the call. Results come back through the last argument.
 */
#pragma once
// The simplified variant of PCP-SAFT: the one-fluid Carnahan-Starling hard-sphere term a_hs
// with its auxiliary variable chi = eta / (1 - eta) and compressibility contribution Z_hs, the one
// contact value g that serves every pair, and the averaged segment diameter with its packing
// fraction. Conventions as in eos_base.hpp: "deta" a derivative in eta alone, "drho" rho-scaled
// (eta^k times the deta form), "dt" plain in T at constant rho and x, "dx" every x_k independent;
// eta_x(k) = d eta / dx_k, eta_tx(k) = d2 eta / dT dx_k. Array results are symmetric, every element written.
namespace eos_base_simp {

// Carnahan-Starling closed form (4 eta - 3 eta^2) / (1 - eta)^2: at eta = 0.2 it is 0.68 / 0.64 =
// 1.0625. The pole at eta = 1 carries over to the derivatives, so eta has to stay below 1.
void calc_a_hs_simp(double eta, double& out);
void calc_da_hs_deta_simp(double eta, double& out);
void calc_d2a_hs_deta2_simp(double eta, double& out);
void calc_d3a_hs_deta3_simp(double eta, double& out);
void calc_d4a_hs_deta4_simp(double eta, double& out);
// Because eta is proportional to rho, eta^k d^k/deta^k equals rho^k d^k/drho^k, and no density is
// needed as input. Divide by rho^k to get a plain density derivative.
void calc_da_hs_drho_simp(double eta, double& out);
void calc_d2a_hs_drho2_simp(double eta, double& out);
void calc_d3a_hs_drho3_simp(double eta, double& out);
void calc_d4a_hs_drho4_simp(double eta, double& out);
// At eta = 0.2 chi is 0.25 and its slope 1 / (1 - eta)^2 is 1.5625.
void calc_chi_simp(double eta, double& out);
void calc_dchi_deta_simp(double eta, double& out);
void calc_d2chi_deta2_simp(double eta, double& out);
void calc_d3chi_deta3_simp(double eta, double& out);
void calc_d4chi_deta4_simp(double eta, double& out);
// Tied to the energy by Z_hs = eta da_hs/deta, so a k-th derivative of Z_hs draws on the (k+1)-th
// of a_hs; the two must be changed together.
void calc_z_hs_simp(double eta, double& out);
void calc_dz_hs_deta_simp(double eta, double& out);
void calc_d2z_hs_deta2_simp(double eta, double& out);
void calc_d3z_hs_deta3_simp(double eta, double& out);
void calc_dz_hs_drho_simp(double eta, double& out);
void calc_d2z_hs_drho2_simp(double eta, double& out);
void calc_d3z_hs_drho3_simp(double eta, double& out);
// With eta as the sole input g is one number per state, where eos_contact.cpp fills an n by n
// matrix from the individual diameters.
void calc_g_simp(double eta, double& out);
void calc_dg_deta_simp(double eta, double& out);
void calc_d2g_deta2_simp(double eta, double& out);
void calc_d3g_deta3_simp(double eta, double& out);
void calc_d4g_deta4_simp(double eta, double& out);
void calc_dg_drho_simp(double eta, double& out);
void calc_d2g_drho2_simp(double eta, double& out);
void calc_d3g_drho3_simp(double eta, double& out);
void calc_d4g_drho4_simp(double eta, double& out);
// At constant rho the temperature acts on eta through the diameter, so for f(eta) the chain rule
// gives f' eta_t, with eta_t from calc_deta_dt_simp.
void calc_da_hs_dt_simp(double eta, double eta_t, double& out);
void calc_d2a_hs_detadt_simp(double eta, double eta_t, double& out);
void calc_d3a_hs_deta2dt_simp(double eta, double eta_t, double& out);
// In the dtdrho forms the factor eta^k is differentiated too: the first order is eta_t (f' + eta
// f''), while detadt is eta_t f''. A factor of eta alone does not turn one into the other.
void calc_d2a_hs_dtdrho_simp(double eta, double eta_t, double& out);
void calc_d3a_hs_dtdrho2_simp(double eta, double eta_t, double& out);
void calc_dchi_dt_simp(double eta, double eta_t, double& out);
void calc_d2chi_detadt_simp(double eta, double eta_t, double& out);
void calc_d3chi_deta2dt_simp(double eta, double eta_t, double& out);
void calc_dz_hs_dt_simp(double eta, double eta_t, double& out);
void calc_d2z_hs_dtdrho_simp(double eta, double eta_t, double& out);
void calc_d2z_hs_detadt_simp(double eta, double eta_t, double& out);
void calc_dg_dt_simp(double eta, double eta_t, double& out);
void calc_d2g_dtdrho_simp(double eta, double eta_t, double& out);
void calc_d3g_dtdrho2_simp(double eta, double eta_t, double& out);
void calc_d2g_detadt_simp(double eta, double eta_t, double& out);
void calc_d3g_deta2dt_simp(double eta, double eta_t, double& out);
// Second order needs both inputs: f'' eta_t^2 + f' eta_tt.
void calc_d2a_hs_dt2_simp(double eta, double eta_t, double eta_tt, double& out);
void calc_d3a_hs_detadt2_simp(double eta, double eta_t, double eta_tt, double& out);
void calc_d3a_hs_dt2drho_simp(double eta, double eta_t, double eta_tt, double& out);
void calc_d2chi_dt2_simp(double eta, double eta_t, double eta_tt, double& out);
void calc_d3chi_detadt2_simp(double eta, double eta_t, double eta_tt, double& out);
void calc_d2z_hs_dt2_simp(double eta, double eta_t, double eta_tt, double& out);
void calc_d2g_dt2_simp(double eta, double eta_t, double eta_tt, double& out);
void calc_d3g_dt2drho_simp(double eta, double eta_t, double eta_tt, double& out);
void calc_d3g_detadt2_simp(double eta, double eta_t, double eta_tt, double& out);
// Third order is f''' eta_t^3 + 3 f'' eta_t eta_tt + f' eta_ttt; the detadt3 forms raise the order
// of f by one and so reach the fourth eta-derivative.
void calc_d3a_hs_dt3_simp(double eta, double eta_t, double eta_tt, double eta_ttt, double& out);
void calc_d4a_hs_detadt3_simp(double eta, double eta_t, double eta_tt, double eta_ttt, double& out);
void calc_d4a_hs_dt3drho_simp(double eta, double eta_t, double eta_tt, double eta_ttt, double& out);
void calc_d3chi_dt3_simp(double eta, double eta_t, double eta_tt, double eta_ttt, double& out);
void calc_d4chi_detadt3_simp(double eta, double eta_t, double eta_tt, double eta_ttt, double& out);
void calc_d3z_hs_dt3_simp(double eta, double eta_t, double eta_tt, double eta_ttt, double& out);
void calc_d3g_dt3_simp(double eta, double eta_t, double eta_tt, double eta_ttt, double& out);
void calc_da_hs_dx_simp(int n, double eta, const double* eta_x, double* out);
// No second composition derivative of eta is asked for: eta is proportional to sum x_i m_i d_i^3,
// which is linear in independent x_k, so that derivative vanishes. What remains is f'' eta_x(k)
// eta_x(l) in n*n values, and f''' times three factors in n*n*n, 27 for n = 3.
void calc_d2a_hs_dxdx_simp(int n, double eta, const double* eta_x, double* out);
void calc_d3a_hs_dxdxdx_simp(int n, double eta, const double* eta_x, double* out);
void calc_d2a_hs_detadx_simp(int n, double eta, const double* eta_x, double* out);
void calc_d3a_hs_detadxdx_simp(int n, double eta, const double* eta_x, double* out);
// The scaling factor eta depends on x as well, which gives eta_x(k) (f' + eta f'') here against
// eta_x(k) f'' for detadx.
void calc_d2a_hs_drhodx_simp(int n, double eta, const double* eta_x, double* out);
void calc_d3a_hs_drhodxdx_simp(int n, double eta, const double* eta_x, double* out);
void calc_dchi_dx_simp(int n, double eta, const double* eta_x, double* out);
void calc_d2chi_dxdx_simp(int n, double eta, const double* eta_x, double* out);
void calc_d3chi_dxdxdx_simp(int n, double eta, const double* eta_x, double* out);
void calc_d2chi_detadx_simp(int n, double eta, const double* eta_x, double* out);
void calc_d3chi_detadxdx_simp(int n, double eta, const double* eta_x, double* out);
void calc_dz_hs_dx_simp(int n, double eta, const double* eta_x, double* out);
void calc_d2z_hs_dxdx_simp(int n, double eta, const double* eta_x, double* out);
void calc_dg_dx_simp(int n, double eta, const double* eta_x, double* out);
void calc_d2g_dxdx_simp(int n, double eta, const double* eta_x, double* out);
void calc_d3g_dxdxdx_simp(int n, double eta, const double* eta_x, double* out);
void calc_d2g_drhodx_simp(int n, double eta, const double* eta_x, double* out);
void calc_d3g_drhodxdx_simp(int n, double eta, const double* eta_x, double* out);
void calc_d2g_detadx_simp(int n, double eta, const double* eta_x, double* out);
void calc_d3g_detadxdx_simp(int n, double eta, const double* eta_x, double* out);
// The cross term does not vanish, as eta_t still depends on x: f'' eta_t eta_x(k) + f' eta_tx(k).
void calc_d2a_hs_dtdx_simp(int n, double eta, double eta_t, const double* eta_x, const double* eta_tx, double* out);
void calc_d2chi_dtdx_simp(int n, double eta, double eta_t, const double* eta_x, const double* eta_tx, double* out);
void calc_d2g_dtdx_simp(int n, double eta, double eta_t, const double* eta_x, const double* eta_tx, double* out);

// Averaged segment diameter d_avg = cbrt(sum x_i m_i d_i^3 / sum x_i m_i) and its packing fraction.
void calc_d_avg_simp(int n, const double* x, const double* d, double& d_avg);
// With N = sum x_i m_i d_i^3 and M = sum x_i m_i, differentiating M d_avg^3 = N gives d_avg_t =
// N_t / (3 M d_avg^2). Higher orders repeat this step, which is why they take the lower ones;
// d_avg must not be zero.
void calc_dd_avg_dt_simp(int n, const double* x, const double* d, const double* dd, double d_avg, double& out);
void calc_d2d_avg_dt2_simp(int n, const double* x, const double* d, const double* dd, const double* d2d, double d_avg,
                           double d_avg_t, double& out);
void calc_d3d_avg_dt3_simp(int n, const double* x, const double* d, const double* dd, const double* d2d,
                           const double* d3d, double d_avg, double d_avg_t, double d_avg_tt, double& out);
// M varies along with N, so out(k) = m_k (d_k^3 - d_avg^3) / (3 M d_avg^2): zero for a component
// whose diameter equals the average, as in a pure fluid.
void calc_dd_avg_dx_simp(int n, const double* x, const double* d, double d_avg, double* out);
// The segment diameters are absent because N is linear in x: differentiating M d_avg^3 = N twice
// leaves d_avg, d_avg_x and the segment numbers.
void calc_d2d_avg_dxdx_simp(int n, const double* x, double d_avg, const double* d_avg_x, double* out);
void calc_d3d_avg_dxdxdx_simp(int n, const double* x, double d_avg, const double* d_avg_x, const double* d_avg_xx,
                              double* out);
void calc_d2d_avg_dtdx_simp(int n, const double* x, const double* d, const double* dd, double d_avg, double d_avg_t,
                            double* out);
// d_avg^3 sum x_i m_i restores sum x_i m_i d_i^3, so averaging the diameter leaves the packing
// fraction of the mixture unchanged.
void calc_eta_simp(int n, const double* x, double rho, double d_avg, double& eta);
// eta goes with d_avg^3, hence eta_t = 3 eta d_avg_t / d_avg; a d_avg smaller by 0.1 % lowers eta
// by about 0.3 %.
void calc_deta_dt_simp(int n, const double* x, double rho, double d_avg, double d_avg_t, double& out);
void calc_d2eta_dt2_simp(int n, const double* x, double rho, double d_avg, double d_avg_t, double d_avg_tt, double& out);
void calc_d3eta_dt3_simp(int n, const double* x, double rho, double d_avg, double d_avg_t, double d_avg_tt,
                         double d_avg_ttt, double& out);
// Composition acts twice, directly through sum x_i m_i and again through d_avg, so d_avg_x has to
// be computed first.
void calc_deta_dx_simp(int n, const double* x, double rho, double d_avg, const double* d_avg_x, double* out);
void calc_d2eta_dtdx_simp(int n, const double* x, double rho, double d_avg, double d_avg_t, const double* d_avg_x,
                          const double* d_avg_tx, double* out);

}  // namespace eos_base_simp
