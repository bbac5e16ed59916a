#pragma once
// Properties of a mixture at given pressure (Pa) and temperature (K), per kilogram
// of mixture in SI units. Modules `ag_mixinfo` (molar mass, temperature limits),
// `ag_thermodyn` (h, s, cv, v, u and the gas-phase amount) and `ag_derivative`
// (ideal-gas pressure derivatives, dcv/dT).
//
// Gases follow the ideal-gas law and their polynomials, solid and liquid species
// ("(S)", "(L)") their polynomials and fixed molar volumes, and the water component
// "H2O(IF)" the water functions of ag_h2o. Components at or below a mole fraction
// of 1e-10 add nothing to h, s, cv, v and u. The names must be those of the mixture
// last indexed (ag_fluiddata::storeidx); a species the lookup does not find, or a
// not-available value of a species or water function, makes the result
// not-available.
#include "aerogen/ag_fluiddata.hpp"

namespace ag_mixinfo {
using ag_fluiddata::Mixture;
double mmol(const Mixture& mix);  // kg/mol
double tmin(const Mixture& mix);  // K, largest lower limit (from 0)
double tmax(const Mixture& mix);  // K, smallest upper limit (from 1e10)
// True when a component is named "H2O(IF)" (whatever its fraction).
bool has_water(const Mixture& mix);

// The volume law of a mixture whose water is not the water component: v M = xg R T / P
// + vc, with xg the amount of its gas species and vc the fixed molar volume of its solid
// and liquid species (m3 per mole of mixture), the components above 1e-10 as v_pt takes
// them. `condensed` tells whether any solid or liquid species takes part; without one
// the mixture is an ideal gas of molar mass M (v M = R T / P). `ok` is false when a
// species is not found or a condensed one has no volume.
struct VolumeLaw {
  bool ok = true;
  bool condensed = false;
  double M = 0;   // kg/mol, as mmol
  double xg = 0;  // mol of gas per mol of mixture
  double vc = 0;  // m3/mol
};
VolumeLaw volume_law(const Mixture& mix);
}  // namespace ag_mixinfo

namespace ag_thermodyn {
using ag_fluiddata::Mixture;
double x_gas(double P, double T, const Mixture& mix);
double h_pt(double P, double T, const Mixture& mix);  // J/kg
double s_pt(double P, double T, const Mixture& mix);  // J/(kg K)
double cv_pt(double P, double T, const Mixture& mix); // J/(kg K)
double v_pt(double P, double T, const Mixture& mix);  // m3/kg
double u_pt(double P, double T, const Mixture& mix);  // J/kg
}  // namespace ag_thermodyn

namespace ag_derivative {
using ag_fluiddata::Mixture;
double dp_dt(double P, double T);
double dp_dv(double P, double T, const Mixture& mix);
double d2p_dt2();
double d2p_dv2(double P, double T, const Mixture& mix);
double d2p_dtdv(double P, double T, const Mixture& mix);
double dcv_dt(double T, const Mixture& mix);
}  // namespace ag_derivative
