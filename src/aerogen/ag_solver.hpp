#pragma once
// Module `ag_solver`: the pressure and temperature of a mixture from an input pair.
// `get_p` gives P in Pa, `get_t` T in K; each solves its own variable, by a closed
// ideal-gas formula where one exists, else with the Brent root finder, directly on a
// property function or through a residual member that completes the state by an
// inner solution of the other variable.
//
// Inputs in bar, degrees Celsius, m3/kg, kg/m3, kJ/kg, kJ/(kg K). Error codes (only
// failures are stored, into the caller's variable): 2 pair not served, 4 no
// convergence, 5 no sign change over the bracket, 7 "Th"/"Tu" without water, 8 a
// property not available inside the search. A failed inner solution ends the outer
// search with the inner code.
#include <string_view>

#include "aerogen/ag_fluiddata.hpp"

namespace ag_solver {

using ag_fluiddata::Mixture;

// f(x1, x2, mixture, inner): x1 = P, x2 = T for the property functions; a residual
// member stores the code of a failed inner solution in `inner`.
using Fn = double (*)(double x1, double x2, const Mixture& mix, int& inner);

inline constexpr double TOLERANCE = 1e-6;
inline constexpr int MAX_STEPS = 100;

// Root of f(...) = target with the sought variable in place `position` (1: first,
// else second) within [a, b]; a and b hold the last two iterates on return.
double brent(Fn f, int position, double fixed, double target, double& a, double& b, double tolerance,
             const Mixture& mix, int& err);

double get_p(std::string_view code, double in1, double in2, const Mixture& mix, int& err);
double get_t(std::string_view code, double in1, double in2, const Mixture& mix, int& err);

// Residual members: the property at the state completed by the inner solution.
double h_pv(double P, double v, const Mixture& mix, int& inner);
double s_pv(double P, double v, const Mixture& mix, int& inner);
double u_pv(double P, double v, const Mixture& mix, int& inner);
double h_tv(double T, double v, const Mixture& mix, int& inner);
double s_tv(double T, double v, const Mixture& mix, int& inner);
double u_tv(double T, double v, const Mixture& mix, int& inner);
double h_ps(double P, double s, const Mixture& mix, int& inner);
double u_ps(double P, double s, const Mixture& mix, int& inner);
double v_ps(double P, double s, const Mixture& mix, int& inner);
double h_ts(double T, double s, const Mixture& mix, int& inner);
double u_ts(double T, double s, const Mixture& mix, int& inner);
double v_ts(double T, double s, const Mixture& mix, int& inner);

// The general forms: any property function of (P, T).
using PropFn = double (*)(double P, double T, const Mixture& mix);
double f_pv(PropFn f, double P, double v, const Mixture& mix, int& inner);
double f_tv(PropFn f, double T, double v, const Mixture& mix, int& inner);
double f_ps(PropFn f, double P, double s, const Mixture& mix, int& inner);
double f_ts(PropFn f, double T, double s, const Mixture& mix, int& inner);

// The ideal-gas relations.
double p_tv(double T, double v, const Mixture& mix);
double t_pv(double P, double v, const Mixture& mix);

}  // namespace ag_solver
