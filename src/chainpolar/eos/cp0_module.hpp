#pragma once
// Ideal-gas heat capacity of each component of the PCP-SAFT store as a cubic in
// T, cp0_i = a + b T + c T^2 + d T^3 in J/(mol K) (coefficients cp0_a..cp0_d as
// the store holds them, SI), its T-derivative and its integrals from the
// reference temperature 298.15 K; the mixture forms return the x-weighted sums
// over components 1..n (0 for n < 1). The component index i counts from 1.
namespace cp0_module {

double calc_cp0(int i, double T);
double calc_dcp0_dt(int i, double T);
double calc_icp0_dt(int i, double T);    // integral of cp0_i dT from 298.15 K, J/mol
double calc_icp0_t_dt(int i, double T);  // integral of cp0_i / T dT from 298.15 K, J/(mol K)

double calc_cp0mix(int n, const double* x, double T);
double calc_dcp0mix_dt(int n, const double* x, double T);
double calc_icp0mix_dt(int n, const double* x, double T);
double calc_icp0mix_t_dt(int n, const double* x, double T);

}  // namespace cp0_module
