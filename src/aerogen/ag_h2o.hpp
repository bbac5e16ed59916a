#pragma once
// Module `ag_h2o`: the water component "H2O(IF)" of a mixture with real-water
// properties. IAPWS-IF97 values come from libWaterSteam's if97_main; below the
// triple point a sublimation-pressure correlation and the "H2O(L)" and "H2O"
// polynomials take over, and above 1073.15 K the "H2O" polynomial extends the IF97
// values. The part of the water whose partial pressure would exceed the saturation
// pressure condenses. Results are per mole of water over R (h in K, s and cp
// dimensionless) and, for v, the molar volume in m3/mol scaled to the mixture's
// total pressure.
//
// xw is the water's mole fraction relative to the gas phase, P in Pa, T in K. A
// not-available value from IF97 (for example above 100 MPa) is passed on as the
// not-available value.
#include <string_view>

namespace ag_h2o {

// One IF97 property in the model's units (Pa, K, J/kg, J/(kg K), m3/kg): letters
// "P", "T", "X"; output names "P.", "H.", "S.", "CP.", "V.".
double h2o(char l1, double x1, char l2, double x2, std::string_view name);

double h_h2o(double xw, double P, double T);
double s_h2o(double xw, double P, double T);
double cp_h2o(double xw, double P, double T);
double v_h2o(double xw, double P, double T);

// The saturation (or, below 273.16 K, sublimation) pressure of water in Pa;
// -8888.8 above 647.096 K. The last temperature's value is kept.
double p_sat(double T);

}  // namespace ag_h2o
