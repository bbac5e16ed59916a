#pragma once
// Module `ag_basefuncs`: properties of one species from its record, per mole and
// divided by R: the NASA 7-coefficient polynomials of the range in force (enthalpy
// over R in K, entropy and heat capacity over R, the slope of the heat capacity),
// the ideal-gas molar volume and the molar volume of the condensed species with
// fixed densities. T in K, P in Pa. A species the mixture lookup does not find, or
// a pressure or temperature at which a logarithm or quotient is undefined, gives
// the not-available value.
#include <string_view>

namespace ag_basefuncs {

inline constexpr double R = 8.3143;        // J/(mol K)
inline constexpr double P_REF = 101325.0;  // Pa

double h_0(std::string_view name, double T);
double s_0(std::string_view name, double P, double T);
double cp_0(std::string_view name, double T);
double dcv_dt_0(std::string_view name, double T);
double v_0(double P, double T);
double v_sl(std::string_view name);

// The same for the species at store position pos (found by the caller).
double h_0_at(int pos, double T);
double s_0_at(int pos, double P, double T);
double cp_0_at(int pos, double T);
double dcv_dt_0_at(int pos, double T);
double v_sl_at(int pos);

bool isinit(double x);
bool isnotinit(double x);

}  // namespace ag_basefuncs
