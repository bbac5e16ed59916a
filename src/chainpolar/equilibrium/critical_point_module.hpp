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

// ---- true critical point of a mixture: the Hessian of the Helmholtz energy in
// the mole numbers at constant T and V is singular and its cubic form along the
// null vector vanishes. Matrices n x n column-major; rho in molecules per A^3.
// Q is the scaled Hessian sqrt(x_i x_j) N d2(A/kT)/dN_i dN_j (one mole in total).
// Codes: 310 a zero row, 320 density and 321 temperature iteration not converged.
inline constexpr std::string_view kNewtonFailed = "Critical point calulation failed...";

// Critical point of the stored mixture started from tc at packing fraction 0.4:
// tc [K], rhoc [molecules per A^3] and pc [Pa] (pc also after a failure).
void critmixt_newton(std::string& msg);
// Placeholder: msg = "No errors", nothing else.
void critmixt_brent(std::string& msg);
// Density (and temperature) for a vanishing cubic form; debug prints one line per step.
void cubic_newton(bool debug, int n, const double* z, double& T, double& rho, int& ierr);
// Temperature for det Q = 0 at rho; Q is the scaled matrix at the last T evaluated
// before the final step. debug prints one line per step.
void det_q_newton(bool debug, int n, const double* z, double rho, double& T, double* Q, int& ierr);
// Normalised approximate null vector of A by one inverse-iteration step (A overwritten).
void solution_vector(int n, double* A, double* x);
// Crout LU with implicit partial pivoting (the last of equal pivots wins); a zero
// row gives 310 and leaves A and indx untouched. indx 0-based.
void lu_dcmp(int n, double* A, int* indx, double& d, int& ierr);
void lu_bksb(int n, const double* A, const int* indx, double* b);
void normalize_vec(int n, double* x);
// det A (A unchanged); a zero row gives det = 1 and 310.
void determinant(int n, const double* A, double& det, int& ierr);

}  // namespace critical_point_module
