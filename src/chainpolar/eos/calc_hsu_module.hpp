#pragma once
// Molar enthalpy h and internal energy u [J/mol] and entropy s [J/(mol K)] of the
// store's composition z (count n) at T [K], P [Pa] and the molar volume v
// [m3/mol] of a density root at that (T, P). Reference: every pure component as
// an ideal gas at 298.15 K has the enthalpy delhf0 and entropy 0 at 1e5 Pa.
// Residual parts from a and da/dT at rho = 6.022045e-7 / v; Z = P v / (R T). The
// pressure logarithms take |P| and |Z|, so a metastable liquid root at negative
// pressure has finite values. A component with z_i = 0 adds nothing to the
// mixing term. P = 0 makes both logarithms unbounded: h, s and u are -8888.8
// with kZeroPressure. msg is "No errors" otherwise.
#include <string>
#include <string_view>

namespace calc_hsu_module {

inline constexpr std::string_view kZeroPressure = "Error in PCP-SAFT: h, s and u are undefined at zero pressure";

void calc_hsu(double T, double P, double v, double& h, double& s, double& u, std::string& msg);

}  // namespace calc_hsu_module

namespace calc_hsu_module {

// Isochoric heat capacity cv = cp0mix - R - R T (2 a_T + T a_TT) [J/(mol K)] of
// composition x at (T, rho), and its T-derivative at constant rho and x.
void calc_cv(int n, const double* x, double T, double rho, double& cv);
void calc_dcv_dt(int n, const double* x, double T, double rho, double& dcvdt);

}  // namespace calc_hsu_module
