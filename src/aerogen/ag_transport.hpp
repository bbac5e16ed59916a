#pragma once
// Module `ag_transport`: dilute-gas viscosity (Chapman-Enskog with Neufeld's
// collision integral) and thermal conductivity (Eucken) of each species from its
// Lennard-Jones parameters, mixed by Wilke-type rules. T in K, P in Pa; Pa s and
// W/(m K). Components at or below a mole fraction of 1e-6, and species whose sigma
// or eps is 0, carry no value of their own.
#include <string_view>

#include "aerogen/ag_fluiddata.hpp"

namespace ag_transport {

using ag_fluiddata::Mixture;

// Neufeld's reduced collision integral at T* = T / eps.
double omega(double tstar);

double eta_t(double T, const Mixture& mix);
double lambda_pt(double P, double T, const Mixture& mix);

// One species of the current mixture (or "H2O"/"H2O(L)").
double viscosity(double T, std::string_view name);
double thermcond(double P, double T, std::string_view name);

}  // namespace ag_transport
