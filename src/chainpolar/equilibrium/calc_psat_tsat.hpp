#pragma once
// Saturation pressure and temperature of a pure fluid (component 1 of the
// PCP-SAFT store): Newton iteration on the one free variable for equal ln
// fugacity coefficients of the liquid and the vapour root, raising or lowering
// it by halving while only one root exists. Reads the store's tc, pc, rhoc and
// tlowest (set by the fluid set-up); writes nothing but the results.
//
// Units: T [K], P [Pa]. Results start as -8888.8 with msg "No errors"; out of
// range they stay so with one of the four range texts; without convergence msg
// holds the no-convergence text and the result is the last Newton iterate.
#include <string>
#include <string_view>

#include "chainpolar/states/range_module.hpp"

namespace calc_psat_tsat {

inline constexpr std::string_view kTempLow = range_module::kTempLow;
inline constexpr std::string_view kTempHigh = "Temperature greater than critical temperature...";
inline constexpr std::string_view kPresLow = "Pressure less than minimum pressure...";
inline constexpr std::string_view kPresHigh = "Pressure greater than critical pressure...";
inline constexpr std::string_view kNoPsat = "No convergence calculating saturation pressure...";
inline constexpr std::string_view kNoTsat = "No convergence calculating saturation temperature...";

void calc_psat(double T, double& Psat, std::string& msg);
void calc_tsat(double P, double& Tsat, std::string& msg);

}  // namespace calc_psat_tsat
