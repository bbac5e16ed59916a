#pragma once
// Spinodal of the PCP-SAFT fluid in the store (the limit of mechanical
// stability, dP/deta = 0 on an isotherm) for the stored composition z: the
// spinodal volumes and pressures of the liquid and the vapour branch at T, and
// the spinodal temperatures of both branches at P. Branch mode 0 is the liquid,
// any other value the vapour. T [K], P [Pa], v [m3/mol].
#include <string>
#include <string_view>

#include "chainpolar/states/calc_vrho_module.hpp"

namespace spinodal {

inline constexpr std::string_view kNoVolume = "No convergence calculating specific volume for spinodal...";
inline constexpr std::string_view kAboveCritical = "T > Tc or T > Tcricondentherm, while saturation state expected...";
inline constexpr std::string_view kNotBracketed = "Brent method for spinodal: root not bracketed";
inline constexpr std::string_view kBrentNoConvergence = "Brent method for spinodal: no convergence";
inline constexpr std::string_view kBisecNoConvergence = "Bisection for spinodal: no convergence";

// Newton on dP/deta = 0 from eta0 (0.7 liquid, 1e-5 vapour) with the terms
// prepared at T; v from the last iterate also after a failure.
void calc_vspin_phase(double T, double eta0, const calc_vrho_module::DensityTerms& terms, double& v,
                      std::string& msg);
void calc_vspin(double T, double& vliq, double& vvap, std::string& msg);
// Above tc: kAboveCritical, Pliq and Pvap untouched; within 1e-8 K of tc: pc.
void calc_pspin(double T, double& Pliq, double& Pvap, std::string& msg);
// Spinodal temperature of branch mode at P on [a, b] (Ps rising with T): halving
// (a, b narrowed in place) to a relative width 1e-8 or |Ps - P| <= 1e-9 P, at
// most 200 halvings; Brent's method on the same kind of bracket (a, b not
// changed for the caller). A failed evaluation returns 0 with its message.
double bisec_spin(int mode, double P, double& a, double& b, int& iter, std::string& msg);
double brent_spin(int mode, double P, double a, double b, int& iter, std::string& msg);
// Both branches at P <= pc; writes the four search lines to standard output.
void calc_tspin(double P, double& Tliq, double& Tvap, std::string& msg);

}  // namespace spinodal
