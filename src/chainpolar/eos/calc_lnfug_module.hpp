#pragma once
// ln fugacities ln f_i = ln(x_i P) + ln phi_i [f in Pa] of composition x at T [K]
// and number density rho [molecules per cubic angstrom], and their first and
// second mole-number derivatives at constant T and volume for one mole in total
// (central differences with steps of 1e-5 mol). A mole fraction at or below 1e-5
// makes the backward state's amount non-positive: not guarded (ln of it).
namespace calc_lnfug_module {

void calc_lnfug_rho(int n, const double* x, double T, double rho, double* lnf);
// out(i,k) = d ln f_i / dn_k [1/mol], extent n.
void calc_dlnfug_dn_rho(int n, const double* x, double T, double rho, double* out);
// out(i,k,l) = d2 ln f_i / dn_k dn_l [1/mol^2], extent n.
void calc_d2lnfug_dndn_rho(int n, const double* x, double T, double rho, double* out);

}  // namespace calc_lnfug_module
