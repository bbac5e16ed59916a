#pragma once
// Pressure of the PCP-SAFT fluid and its derivatives from the compressibility
// factor: P = Z k' T rho with k' = 13806622.169047227 (Boltzmann's constant times
// 1e30, rho in molecules per cubic angstrom, P in Pa). Density derivatives are
// with respect to rho; composition derivatives treat every x_k as independent.
// The mixture is evaluated (icomp 0) except in calc_p_deta.
namespace calc_p_module {

// Pressure of the store's composition at T and molar volume v [m3/mol]
// (rho = 6.022045e-7 / v); written to P and returned.
double calc_p(double T, double v, double& P);
void calc_p_rho(int n, const double* x, double T, double rho, double& P);
// dP/drho at constant T and x = k' T (Z + rho dZ/drho) [Pa A^3].
void calc_dp_drho(int n, const double* x, double T, double rho, double& out);
// d2P/drho2 = k' T (2 Z_r + rho Z_rr) and d3P/drho3 = k' T (3 Z_rr + rho Z_rrr).
void calc_d2p_drho2(int n, const double* x, double T, double rho, double& out);
void calc_d3p_drho3(int n, const double* x, double T, double rho, double& out);
// dP/dT at constant rho and x = k' rho (Z + T Z_T) [Pa/K]; d2P/dT2 = k' rho (2 Z_T + T Z_TT).
void calc_dp_dt(int n, const double* x, double T, double rho, double& out);
void calc_d2p_dt2(int n, const double* x, double T, double rho, double& out);
// d2P/dT drho = k' [T (Z_T + rho Z_Tr) + Z + rho Z_r].
void calc_d2p_dtdrho(int n, const double* x, double T, double rho, double& out);
// dP/dx_k at constant T and rho = k' T rho dZ/dx_k [Pa]; dP/dn_k for one mole in
// total (the x-weighted mean of dP/dx removed); the second mole-number derivatives
// by central differences of 1e-6 mol at fixed volume, column l from component l.
void calc_dp_dx(int n, const double* x, double T, double rho, double* out);
void calc_dp_dn(int n, const double* x, double T, double rho, double* out);
void calc_d2p_dndn(int n, const double* x, double T, double rho, double* out);
// Pressure of component icomp alone (1-based; the composition is a vector of ones)
// at T and packing fraction eta, with its first three eta-derivatives [Pa].
void calc_p_deta(int n, int icomp, double T, double eta, double& P, double& dP, double& d2P, double& d3P);

}  // namespace calc_p_module
