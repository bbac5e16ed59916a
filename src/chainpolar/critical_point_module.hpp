#pragma once
// Critical point of the fluid in the PCP-SAFT store, found once per fluid
// set-up: for a pure fluid the true critical point of the equation of state
// (dP/deta = d2P/deta2 = 0 on the isotherm), for a mixture the critical point of
// every component and the mole-fraction-weighted pseudo-critical point.
//
// Writes the store's tc [K], pc [Pa], rhoc [mol/m3] and tci, pci (per component).
// msg: "No errors" or the first failure text; after a failure tc, pc hold the
// failed component's start values (T0, P0).
#include <string>
#include <string_view>

namespace critical_point_module {

inline constexpr std::string_view kDensity1 = "Critical point: density iteration 1 not converged...";
inline constexpr std::string_view kDensity2 = "Critical point: density iteration 2 not converged...";
inline constexpr std::string_view kTemperature = "Critical point: : temperature-iteration not converged";

// Start temperature [K] and pressure [Pa] of component icomp (1-based):
// 50 K, 4e6 Pa for "hydrogen" (exact name, trailing blanks ignored), else
// min(800, 150 + 700 omega) K and 5e6 Pa.
void start_values(int icomp, double& T0, double& P0);

// n = 1: critpure(1), then tci(1), pci(1) := tc, pc; otherwise critmixt_pseudo.
void critpoint(std::string& msg);
// Critical point of component icomp (1-based) alone into tc, pc, rhoc.
void critpure(int icomp, std::string& msg);
// Every component's critical point into tci, pci, then the pseudo-critical
// tc = sum z tci, pc = sum z pci and rhoc from the vapour root at (tc, pc).
void critmixt_pseudo(std::string& msg);

}  // namespace critical_point_module
