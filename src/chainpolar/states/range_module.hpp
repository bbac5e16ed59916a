#pragma once
// Validity range of the fluid in the PCP-SAFT store and the secondary
// properties of a single-phase state.
#include <string>
#include <string_view>

namespace range_module {

// Texts of a temperature outside [tlowest, thighest] (the first is the
// saturation solvers' own).
inline constexpr std::string_view kTempLow = "Temperature less than minimum temperature...";
inline constexpr std::string_view kTempHigh = "Temperature greater than maximum temperature...";

// Relative margins of the range's ends. A limit given back in other units (the
// fluid's own Tmin of 76.2 K read as -196.95 C, or as 76.19999999999999 K after
// the conversion through Celsius) lies an ulp or two outside it. A temperature
// solved for (the saturation temperature at the pressure of the limit's
// saturation state) lies within its search's tolerance of it.
inline constexpr double kRangeMargin = 1e-13;
inline constexpr double kSolvedMargin = 1e-9;

// True when tlowest <= T <= thighest within kRangeMargin (or T is not a number:
// left to the caller); otherwise false with msg kTempLow or kTempHigh.
bool t_in_range(double T, std::string& msg);

// tlowest/thighest [K] from the components' tmin/tmax (a mixture: the largest
// tmin and the smallest tmax, not checked for overlap), plowest = plowest_bub =
// 1 Pa (pure) or 1000 Pa (mixture), phighest = 5e7 Pa. msg is "No errors".
void calc_ptrange(std::string& msg);

// At composition x (n components), T [K] and number density rho [molecules per
// A^3]: cv [J/(mol K)], (dP/dT)_v [Pa/K], (dP/dv)_T [Pa mol/m3],
// (d2P/dT2)_v [Pa/K2], (d2P/dv2)_T [Pa mol2/m6], d2P/dTdv [Pa mol/(m3 K)],
// (dcv/dT)_v [J/(mol K2)].
void calc_sectmdprop(int n, const double* x, double T, double rho, double& cv, double& dPdT, double& dPdv,
                     double& d2PdT2, double& d2Pdv2, double& d2PdTdv, double& dcvdT);

}  // namespace range_module
