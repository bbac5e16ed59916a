#pragma once
// Residual enthalpy and entropy with the phase split of the PCP-SAFT store's
// fluid at (T, P), optionally at model parameters given by the caller (for
// fitting them): the flash, the density roots and the residual Helmholtz
// energy of the current code. Units: T [K], P [Pa], v [m3/mol], h [J/mol],
// s [J/(mol K)].
#include <string>

namespace varneko_module {

// par: n rows (the store's count, also the leading dimension) and 9 columns:
// molar mass, segment number, segment diameter, dispersion energy, association
// energy, association volume, dipole, quadrupole, polarizability. The values
// replace the store's until a fluid set-up reads other components.
void pcps_hsxy_mp(double T, double P, const double* par, double& h, double& s, double* x, double* y,
                  std::string& msg);
// Flash and residual h, s with the store's parameters; a negative x[0] starts the flash from x and y.
void tp_varneko(double T, double P, double& h, double& s, double* x, double* y, std::string& msg);
// One phase of the store's composition at molar volume v.
void calc_hs_res(double T, double P, double v, double& h, double& s);

}  // namespace varneko_module
