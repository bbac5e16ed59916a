#pragma once
// Residual enthalpy and entropy with the phase split of the PCP-SAFT store's
// fluid at (T, P), optionally at model parameters given by the caller (for
// fitting them): the flash, the density roots and the residual Helmholtz
// energy of the current code. Units: T [K], P [Pa], v [m3/mol], h [J/mol],
// s [J/(mol K)].
#include <string>

namespace varneko_module {

// Flash and residual h, s with the store's parameters; a negative x[0] starts the flash from x and y.
void tp_varneko(double T, double P, double& h, double& s, double* x, double* y, std::string& msg);
// One phase of the store's composition at molar volume v.
void calc_hs_res(double T, double P, double v, double& h, double& s);

}  // namespace varneko_module
