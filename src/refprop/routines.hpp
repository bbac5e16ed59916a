#pragma once
// The REFPROP routines as the suite calls them: C linkage, every argument by
// reference, each text's length after the other arguments (std::size_t by value).
// Each forwards to the user's library bound at run time (binding.hpp). While that
// library is not available, SETUP answers ierr 1 and "REFPROP library not
// available: " with the reason; every other routine writes -8888.8 into its
// numeric outputs (a function returns it) and, where it has them, ierr 1 and the
// same text. Compositions and phase compositions are arrays of 20 mole fractions.
#include <cstddef>

#include "common/export.hpp"

// nc components from hfiles (nc fields of hfiles_len characters, the component
// files' paths), the mixing-rule file hfmix and the reference-state code hrf.
ENTHALPIX_EXPORT void SETUP(int* nc, const char* hfiles, const char* hfmix, const char* hrf, int* ierr, char* herr,
                            std::size_t hfiles_len, std::size_t hfmix_len, std::size_t hrf_len,
                            std::size_t herr_len);
ENTHALPIX_EXPORT double WMOL(double* z);
ENTHALPIX_EXPORT void CRITP(double* z, double* Tc, double* Pc, double* Dc, int* ierr, char* herr,
                            std::size_t herr_len);
ENTHALPIX_EXPORT void LIMITS(const char* htyp, double* z, double* Tmin, double* Tmax, double* Dmax, double* Pmax,
                             std::size_t htyp_len);

#define ENTHALPIX_RP_FLASH(name)                                                                                \
  ENTHALPIX_EXPORT void name(double* a, double* b, double* z, double* o1, double* o2, double* o3, double* o4,    \
                             double* o5, double* o6, double* o7, double* o8, double* o9, double* o10, double* o11, \
                             double* o12, int* ierr, char* herr, std::size_t herr_len)
#define ENTHALPIX_RP_FLASHK(name)                                                                               \
  ENTHALPIX_EXPORT void name(double* a, double* b, double* z, int* k, double* o1, double* o2, double* o3,        \
                             double* o4, double* o5, double* o6, double* o7, double* o8, double* o9, double* o10, \
                             double* o11, double* o12, int* ierr, char* herr, std::size_t herr_len)
// TPFLSH(T, P, z, D, Dl, Dv, x, y, q, e, h, s, Cv, Cp, w, ierr, herr) and the others
// in the same documented order: the inputs, z, those of T, P, D that are not
// inputs, Dl, Dv, x, y, q, those of e, h, s that are not inputs, Cv, Cp, w.
ENTHALPIX_RP_FLASH(TPFLSH);
ENTHALPIX_RP_FLASH(PDFLSH);
ENTHALPIX_RP_FLASH(PHFLSH);
ENTHALPIX_RP_FLASH(PSFLSH);
ENTHALPIX_RP_FLASH(PEFLSH);
ENTHALPIX_RP_FLASH(TDFLSH);
ENTHALPIX_RP_FLASH(DHFLSH);
ENTHALPIX_RP_FLASH(DSFLSH);
ENTHALPIX_RP_FLASH(DEFLSH);
ENTHALPIX_RP_FLASH(HSFLSH);
// With the root flag after z.
ENTHALPIX_RP_FLASHK(THFLSH);
ENTHALPIX_RP_FLASHK(TSFLSH);
ENTHALPIX_RP_FLASHK(TEFLSH);
// With the quality basis after z; no q among the outputs.
ENTHALPIX_RP_FLASHK(PQFLSH);
ENTHALPIX_RP_FLASHK(TQFLSH);
#undef ENTHALPIX_RP_FLASH
#undef ENTHALPIX_RP_FLASHK

// One-phase state from the input pair ab ("PD", "PH", ..., "SH").
ENTHALPIX_EXPORT void ABFL1(const char* ab, double* a, double* b, double* z, int* kph, int* kguess, double* Dmin,
                            double* Dmax, double* T, double* P, double* D, int* ierr, char* herr, std::size_t ab_len,
                            std::size_t herr_len);
ENTHALPIX_EXPORT void THERM(double* T, double* D, double* z, double* P, double* e, double* h, double* s,
                            double* Cv, double* Cp, double* w, double* hjt);
// out: P, e, h, s, Cv, Cp, w, Z, hjt, A, G, xkappa, beta, dPdD, d2PdD2, dPdT,
// dDdT, dDdP, d2PdT2, d2PdTD, spare1, spare2.
ENTHALPIX_EXPORT void THERM2(double* T, double* D, double* z, double* out1, double* out2, double* out3,
                             double* out4, double* out5, double* out6, double* out7, double* out8, double* out9,
                             double* out10, double* out11, double* out12, double* out13, double* out14,
                             double* out15, double* out16, double* out17, double* out18, double* out19,
                             double* out20, double* out21, double* out22);
ENTHALPIX_EXPORT void TRNPRP(double* T, double* D, double* z, double* eta, double* tcx, int* ierr, char* herr,
                             std::size_t herr_len);
ENTHALPIX_EXPORT void SURFT(double* T, double* Dl, double* z, double* sigma, int* ierr, char* herr,
                            std::size_t herr_len);
ENTHALPIX_EXPORT void FGCTY(double* T, double* D, double* z, double* f);
ENTHALPIX_EXPORT double PHI0(int* itau, int* idel, double* T, double* D, double* z);
ENTHALPIX_EXPORT double PHIK(int* icomp, int* itau, int* idel, double* tau, double* delta);
ENTHALPIX_EXPORT double PHIX(int* itau, int* idel, double* tau, double* delta, double* z);
ENTHALPIX_EXPORT void REDX(double* z, double* Tred, double* Dred);
// Leaves the fluid's gas constant in the binding (refprop_binding::gas_constant).
ENTHALPIX_EXPORT void RMIX(double* z);

// Whether the user's library is bound (binding it now if it is not): available
// 1, or 0 and reason "REFPROP library not available: ..." with the cause.
ENTHALPIX_EXPORT void refprop_available(int* available, char* reason, std::size_t reason_len);
