#pragma once
// Module `aerogen`: the entry procedures of the Aerogen ideal-gas mixture model,
// which the core's Aerogen adapter reaches by name. Every call brings the mixture
// (count, names of names_len characters, mole fractions); the model reads its
// species data at the first call, checks the names, keeps its mixture index
// current, solves the input pair for P and T and answers in the core's internal
// units (bar, degrees Celsius, m3/kg, kg/m3, kJ/kg, kJ/(kg K); the derivatives in
// Pa, K and m3/kg; eta in Pa s, lambda in W/(m K)).
//
// Error codes: 1 a name that is not a species of the data set (or more than 20
// components), 2 input pair not served, 3 output name not served, 4 no
// convergence, 5 no solution in the search interval, 6 information key not
// served, 7 "Th"/"Tu" for a mixture without "H2O(IF)", 8 a value that cannot be
// computed at the state (a pressure or temperature at or below zero, a species
// value or a water value that is not available). Any result that comes with a
// code other than 0 is -8888.8.
#include <cstddef>

#include "common/api_list.hpp"

// The C procedures, from the library's list.
#define ENTHALPIX_API ENTHALPIX_API_DECLARE
#include "aerogen/api.def"
#undef ENTHALPIX_API
