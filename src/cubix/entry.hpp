#pragma once
// The entry procedures of libCubix (C linkage, the only symbols the library shows)
// and the mixture listing behind cx3_fluidsset.
#include <cstddef>
#include <string>

#include "common/export.hpp"

#ifndef CUBIX_FLUID_SOURCE_DATABASE
#define CUBIX_FLUID_SOURCE_DATABASE 1
#endif

namespace cubix_entry {

// Where cx3_fluidsset takes the mixture names from: the "*.cbx" files of the data
// folder, or the names of library "Cubix" in the folder's "Fluids" database. The
// build chooses (CMake cache setting CUBIX_FLUID_SOURCE).
enum class FluidSource { Folder, Database };

// Lists the mixtures from `source` into 500 fields of names_len characters; returns
// the count. Each listed name is cut before its first '.' (blank without one).
int fluidsset(FluidSource source, char* names, std::size_t names_len);

// The data folder of the last listing.
extern std::string mixture_folder;

}  // namespace cubix_entry

ENTHALPIX_EXPORT void cubix_sub();
ENTHALPIX_EXPORT void cx3_getversion(int* version);
ENTHALPIX_EXPORT void cx3_setfluid(const int* modelcode, const double* par, const double* bin, const int* n,
                                   int* err);
ENTHALPIX_EXPORT void cx3_fluidinfo(double* mw, double* tcr, double* pcr, double* tlowest, double* thighest);
ENTHALPIX_EXPORT void cx3_fluidsset(int* count, char* names, std::size_t names_len);
ENTHALPIX_EXPORT void cx3_tmdprop(const int* code, double* T, double* P, double* v, double* u, double* h,
                                  double* s, double* q, double* cv, double* dpdt, double* dpdv, double* d2pdt2,
                                  double* d2pdv2, double* d2pdvdt, double* dcvdt, double* x, double* y,
                                  double* lnphi, int* err);
ENTHALPIX_EXPORT void cx3_tmdprop_1ph(const int* code, double* T, double* P, double* v, double* u, double* h,
                                      double* s, double* cv, double* dpdt, double* dpdv, double* d2pdt2,
                                      double* d2pdv2, double* d2pdvdt, double* dcvdt, int* err);
ENTHALPIX_EXPORT void cx3_phaseenvelope(int* npoints, double* T, double* P, double* x, double* y);
ENTHALPIX_EXPORT void cx3_psat_k1(const double* kappa1, const double* T, double* psat, int* err);
// Refits the NRTL pair of a loaded binary (a12, a21 in cal/mol, alfa), recomputes
// its k12 and flashes it at T (K), P (Pa): x and y the phases (the feed when one phase).
ENTHALPIX_EXPORT void cx3_xy_a_alfa(const double* a12, const double* a21, const double* alfa, const double* P,
                                    const double* T, double* x, double* y, int* err);
ENTHALPIX_EXPORT void uninit_cubix();
