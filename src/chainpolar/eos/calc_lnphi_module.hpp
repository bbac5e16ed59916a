#pragma once
// Logarithmic fugacity coefficients of the PCP-SAFT fluid.
//
// Pure-fluid routines for the saturation solvers: the fluid is component 1 of
// the store (count 1, composition (1.0)); the store's n and z are not read. Its
// residual Helmholtz energy is assembled here in closed form so that the
// temperature terms serve both density roots. Units: T [K], P [Pa], rho
// [molecules per cubic angstrom]; Z = P / (rho k' T) from the given P.
namespace calc_lnphi_module {

// Both roots at (T, P): the one reached from eta 0.7 (liq) and from 1e-5 (vap),
// with ln phi at each. Where only one root exists both coincide.
void calc_lnphi_rho_pure(double T, double P, double& lnphi_liq, double& lnphi_vap, double& rho_liq,
                         double& rho_vap);
// How the two searches ended: the packing fraction and convergence of each
// (element 0 from 0.7, 1 from 1e-5) and c of their terms (prepared for the
// composition (1.0), so v = 6.022045e-7 / (eta c) is calc_v's volume of that
// search where the store's z(1) is exactly 1).
struct PureSearches {
  double eta[2] = {0, 0};
  bool converged[2] = {false, false};
  double c = 0;
};
void calc_lnphi_rho_pure(double T, double P, double& lnphi_liq, double& lnphi_vap, double& rho_liq,
                         double& rho_vap, PureSearches& searches);
// The same with one root given instead of searched for: known 0 the
// liquid-like (rho_liq := rho_known), 1 the vapour-like.
void calc_lnphi_rho_pure_known(double T, double P, int known, double rho_known, double& lnphi_liq,
                               double& lnphi_vap, double& rho_liq, double& rho_vap);
// The same with packing fractions: element 0 from 0.7, element 1 from 1e-5 (the
// entry values of eta are ignored).
void calc_lnphi_eta(double T, double P, double* lnphi, double* eta);
// d ln phi / dP = (Z - 1) / P at each given density [1/Pa].
void calc_dlnphi_dp_rho_pure(double T, double P, double rho_liq, double rho_vap, double& dliq, double& dvap);
// d ln phi / dT = da/dT - (Z - 1) / T at each given density [1/K].
void calc_dlnphi_dt_rho_pure(double T, double P, double rho_liq, double rho_vap, double& dliq, double& dvap);

// Association term of component 1 at rho, from the prefactors pre(A,B) (5 x 5,
// A + 5 B) and its contact value g; flag 1 when the site fractions did not
// converge in 1000 sweeps (tolerance by the packing fraction rho / c).
void calc_a_ass(double rho, double c, const double* pre, double g, double& a_ass, int& flag);
// Polar term of component 1 at (T, rho, eta) with its dispersion energy eps [K].
// A type whose A2 is 0 contributes its limit A2 + A3.
void calc_a_pol(double T, double rho, double eta, double eps, double& a_pol);


// ---- mixtures: root codes 1 (liquid), 2 (vapour), -1 (lower sum x ln phi); P [Pa];
// the composition is used as passed (not normalised).

// ln phi_k = a_k + a + (Z - 1) - sum_j x_j a_j - ln Z at (T, rho), Z of the model
// (a_k = da/dx_k with every x independent).
void calc_lnphi_rho(int n, const double* x, double T, double rho, double* lnphi);
// The same, with the a and da/dx_k it is formed from.
void calc_lnphi_rho(int n, const double* x, double T, double rho, double* lnphi, double& a, double* ak);
// ln phi at the root of (T, P), and at a given density of that state, with Z =
// P / (k' T rho) from the given P; for n = 1, a - 1 + Z - ln Z. n < 1 writes nothing.
void calc_lnphi(int n, const double* x, double T, double P, int root, double* lnphi);
void calc_lnphi_tprho(int n, const double* x, double T, double P, double rho, double* lnphi);

// With dln phi/dT at constant P and x [1/K], dln phi/dP at constant T and x [1/Pa]
// and n_T dln phi_k/dn_l at constant T and P (symmetric).
void calc_lnphi_tp(int n, const double* x, double T, double P, int root, double* lnphi, double* dlnphi_dT,
                   double* dlnphi_dP);
void calc_lnphi_n(int n, const double* x, double T, double P, int root, double* lnphi, double* dlnphi_dn);
void calc_lnphi_tpn(int n, const double* x, double T, double P, int root, double* lnphi, double* dlnphi_dT,
                    double* dlnphi_dP, double* dlnphi_dn);
// The four derivative sets at a known density (no ln phi): T, P, mole-fraction and mole-number forms.
void calc_lnphi_tpxn(int n, const double* x, double T, double P, double rho, double* dlnphi_dT, double* dlnphi_dP,
                     double* dlnphi_dx, double* dlnphi_dn);

// ---- derivatives of ln phi at given density (out(i, k...): ln phi_i by the variable of k ...)
void calc_dlnphi_drho_t(int n, const double* x, double T, double rho, double* out);     // A^3
void calc_dlnphi_dp_rho(int n, const double* x, double T, double rho, double* out);     // 1/Pa
void calc_dlnphi_dt_rho(int n, const double* x, double T, double rho, double* out);     // 1/K at constant rho
void calc_dlnphi_dx_rho(int n, const double* x, double T, double rho, double* out);     // (n,n)
void calc_dlnphi_dn_rho(int n, const double* x, double T, double rho, double* out);     // (n,n)
void calc_d2lnphi_dxdx_rho(int n, const double* x, double T, double rho, double* out);  // (n,n,n)
void calc_d2lnphi_dndn_rho(int n, const double* x, double T, double rho, double* out);  // (n,n,n)
// ... and at given pressure on a root.
void calc_dlnphi_dp(int n, const double* x, double T, double P, int root, double* out);
void calc_dlnphi_dt(int n, const double* x, double T, double P, int root, double* out);
void calc_dlnphi_dx(int n, const double* x, double T, double P, int root, double* out);
void calc_dlnphi_dn(int n, const double* x, double T, double P, int root, double* out);

}  // namespace calc_lnphi_module
