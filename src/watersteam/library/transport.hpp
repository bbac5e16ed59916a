#pragma once
// Transport and further properties of water and steam:
//  - dynamic viscosity, IAPS Formulation 1985 (IAPWS revised release 1997, industrial form:
//    no critical factor);
//  - thermal conductivity, IAPS Formulation 1985 (IAPWS revised release 1998) with its critical
//    enhancement, whose derivatives come from the IF97 basic equation of the state's region;
//  - surface tension (IAPWS 1994), static dielectric constant (IAPWS 1997), refractive index
//    (IAPWS 1997).
// Units: v m3/kg, p MPa, T K, viscosity Pa s, conductivity W/(m K), surface tension mN/m,
// wavelength in micrometres. None of the routines checks its arguments: the property evaluation
// calls them only for states that the region determination has placed.

namespace if97 {

// Viscosity and its factors (delta = rho/317.763 kg/m3, tau = 647.226 K/T).
double etadv_vt(double v, double T);
double taudv(double T);
double deltadv(double v);
double psi_0(double tau);
double psi_1(double delta, double tau);
double psidv(double delta, double tau);

// Thermal conductivity. region selects the IF97 equation that supplies the derivatives of the
// critical enhancement: 1, 2, 3 or 5. Any other value prints
// " Thermal conductivity cannot be calculated" and gives 0.
double lambdatc_vpt(double v, double p, double T, int region);
double tautc(double T);
double deltatc(double v);
double lambdatc_0(double tau);
double lambdatc_1(double delta, double tau);
double lambdatc(double delta, double tau);
double lambdatc_2_1(double v, double p, double T);
double lambdatc_2_2(double v, double p, double T);
double lambdatc_2_3(double v, double T);
double lambdatc_2_5(double v, double p, double T);

// Surface tension in mN/m and its reduced temperature T/647.096.
double sigmast_t(double T);
double thetast(double T);

// Static dielectric constant, its g factor and reduced variables (322 kg/m3, 647.096 K).
double epsilonsdc_vt(double v, double T);
double gsdc_vt(double delta, double tau, double T);
double tausdc(double T);
double deltasdc(double v);

// Refractive index at a wavelength in micrometres, and its reduced variables.
double nri_vtl(double v, double T, double lambda);
double lambdari(double lambda);
double thetari(double T);
double deltari(double v);

}  // namespace if97
