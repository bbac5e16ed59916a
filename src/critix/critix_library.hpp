#pragma once
// The procedures libCritix exports (C linkage), for the core's adapter, which reaches
// them by name, and for callers of the library's own Newton solvers.
//
// Units at cr_tmdprop: inputs and T, P, v, u, h, s, cv in the core's internal units
// (degrees Celsius, bar, m3/kg, kJ/kg, kJ/(kg K)); the six derivatives in SI (dP/dT
// Pa/K, dP/dv Pa kg/m3, d2P/dT2 Pa/K2, d2P/dv2 Pa kg2/m6, d2P/dvdT Pa kg/(m3 K), dcv/dT
// J/(kg K2)). The Newton solvers and the residual-and-Jacobian procedures work in K,
// Pa and kg/m3.
#include <cstddef>

#include "common/export.hpp"

// Banner line on standard output.
ENTHALPIX_EXPORT void critix_sub();
// Version record (2, 0, 1, 0).
ENTHALPIX_EXPORT void cr_getversion(int* version);
// Loads "<fluid>.cr" from the data folder. message: "No errors" or
// "Critix error: fluid <name> not available..." (the previous fluid stays in force).
ENTHALPIX_EXPORT void cr_setfluid(const char* fluid, char* message, std::size_t fluid_len, std::size_t message_len);
// Molar mass (kg/mol), Tc (degrees Celsius), Pc (bar), Tmin = 0, Tmax = 1000.
ENTHALPIX_EXPORT void cr_fluidinfo(double* mmol, double* tc, double* pc, double* tmin, double* tmax);
// The state of a pair "PT", "Tv", "Pv", "vu", "Pq", "Tq" or "rt" (r, theta).
ENTHALPIX_EXPORT void cr_tmdprop(const char* pair, const double* x, const double* y, double* T, double* P, double* v,
                                 double* u, double* h, double* s, double* q, double* cv, double* dPdT, double* dPdv,
                                 double* d2PdT2, double* d2Pdv2, double* d2PdvdT, double* dcvdT, char* message,
                                 std::size_t pair_len, std::size_t message_len);
// result := the first eight characters of text, A to Z lower-cased, blank-padded.
ENTHALPIX_EXPORT void cr_tolower(char* result, std::size_t result_len, const char* text, std::size_t text_len);
// Release hook: nothing to release.
ENTHALPIX_EXPORT void uninit_critix();

// Newton solvers for (theta, r) from start values; flag 0 on success, 2 after a
// failure. They write their progress to standard output.
ENTHALPIX_EXPORT void calc_theta_r_newton(const double* T, const double* rho, double* theta, double* r, int* flag);
ENTHALPIX_EXPORT void calc_theta_r_newton_p_rho2(const double* P, const double* rho, double* theta, double* r,
                                                 int* flag);
ENTHALPIX_EXPORT void calc_theta_r_newton_p_t2(const double* P, const double* T, double* theta, double* r, int* flag);
ENTHALPIX_EXPORT void calc_theta_r_newton_p_rho3(const double* P, const double* theta, double* r, int* flag);
// Residuals (model minus given) and the Jacobian J(2,2), column-major: derivatives
// in theta in the first column, in r in the second.
ENTHALPIX_EXPORT void calc_f_jac(const double* T, const double* rho, const double* theta, const double* r, double* f,
                                 double* jac);
ENTHALPIX_EXPORT void calc_f_jac_p_rho(const double* P, const double* rho, const double* theta, const double* r,
                                       double* f, double* jac);
ENTHALPIX_EXPORT void calc_f_jac_p_t(const double* P, const double* T, const double* theta, const double* r,
                                     double* f, double* jac);
ENTHALPIX_EXPORT void calc_f_jac_p(const double* P, const double* theta, const double* r, double* f, double* dfdr);
// LU decomposition of a(n, n) (column-major) in place with implicit partial pivoting;
// index(j) is the row (counted from 1) interchanged at column j, d the sign of the
// permutation, flag 1 for a row of zeros (singular), else 0.
ENTHALPIX_EXPORT void cr_lu_dcmp(const int* n, double* a, int* index, double* d, int* flag);
// Solves a x = b with the decomposition, x written over b.
ENTHALPIX_EXPORT void cr_lu_bksb(const int* n, const double* a, const int* index, double* b);
