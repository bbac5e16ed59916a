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

#include "common/export.hpp"

ENTHALPIX_EXPORT void aerogen_sub();
ENTHALPIX_EXPORT void ag_getversion(int* version);
ENTHALPIX_EXPORT double ag_prop(const char* spec, const double* in1, const double* in2, const int* count,
                                const char* names, const double* fractions, const char* outname, int* ierr,
                                std::size_t spec_len, std::size_t names_len, std::size_t outname_len);
// Outputs in the order P, T, v, d, h, s, u, cv, dP/dT, dP/dv, d2P/dT2, d2P/dv2,
// d2P/dTdv, dCv/dT, eta, lambda.
ENTHALPIX_EXPORT void ag_allprops(const char* spec, const double* in1, const double* in2, const int* count,
                                  const char* names, const double* fractions, double* P, double* T, double* v,
                                  double* d, double* h, double* s, double* u, double* cv, double* dpdt,
                                  double* dpdv, double* d2pdt2, double* d2pdv2, double* d2pdtdv, double* dcvdt,
                                  double* eta, double* lambda, int* ierr, std::size_t spec_len,
                                  std::size_t names_len);
// "M_mol" (kg/mol), "T_min", "T_max" (degrees Celsius).
ENTHALPIX_EXPORT double ag_info(const int* count, const char* names, const double* fractions, const char* key,
                                int* ierr, std::size_t names_len, std::size_t key_len);
// count := number of species; names: 250 fields of names_len characters.
ENTHALPIX_EXPORT void ag_compset(int* count, char* names, std::size_t names_len);
// Release hook: the model holds nothing to release.
ENTHALPIX_EXPORT void uninit_aerogen();
