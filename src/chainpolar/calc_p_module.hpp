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
// dP/drho at constant T and x = k' T (Z + rho dZ/drho).
void calc_dp_drho(int n, const double* x, double T, double rho, double& out);

}  // namespace calc_p_module
