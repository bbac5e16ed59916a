#pragma once
// The C procedures libKova exports: the real-fluid, ideal-gas air and moist-air entries, the
// information entry, the banner, the version and the release hook. Every argument by address,
// SI per kilogram.
#include "common/export.hpp"

ENTHALPIX_EXPORT void propzz(double* T, double* P, double* v, double* u, double* h, double* s,
                             double* x, double* cv, double* lnphi, double* dPdT, double* dPdv,
                             double* d2PdT2, double* d2Pdv2, double* d2PdTdv, double* dcvdT,
                             const int* pair, const int* code, int* err);
ENTHALPIX_EXPORT void progzz(double* T, double* P, double* v, double* u, double* h, double* s,
                             double* cv, const int* pair, const int* code, int* err);
ENTHALPIX_EXPORT void maprzz(double* T, double* P, double* v, double* u, double* h, double* s,
                             double* w, double* wl, double* phi, const int* mode, int* err);
ENTHALPIX_EXPORT void kova_info(const int* code, const double* w, double* M, double* Tc,
                                double* Pc, double* Tmin, double* Tmax, int* err);
ENTHALPIX_EXPORT void libkova_getversion(int* version);
ENTHALPIX_EXPORT void kova_sub();
ENTHALPIX_EXPORT void uninit_kova();
