#pragma once
// Module refprop: the REFPROP model's own routines beside the user's library. Its
// banner and version, the secondary derivatives of the state (pressure derivatives
// in molar volume, the derivatives of cv) from REFPROP's Helmholtz-energy routines,
// and the viscosity and conductivity of the Chung et al. (1988) correlation with
// their temperature and density derivatives, for a pure fluid whose REFPROP
// transport models are the Chung forms ("VS5", "TC5").
//
// REFPROP's units: K, mol/L, kPa, J/mol; z is 20 mole fractions. The routines read
// the fluid REFPROP is set up with. While the library is not available every
// numeric output is -8888.8 and ierr 1 with "REFPROP library not available: ...".
#include <cstddef>

#include "common/export.hpp"

namespace refprop {

// Writes " ****** Hello from the RefProp     ******" to standard output.
ENTHALPIX_EXPORT void refprop_sub();
// 10, 0, 1, 28.
ENTHALPIX_EXPORT void rp_getversion(int* version);

// cv (J/(mol K)), dP/dT (kPa/K), dP/dv (kPa per L/mol), d2P/dT2, d2P/dv2,
// d2P/dTdv, dCv/dT (J/(mol K2)) and dCv/dD (J/(mol K) per mol/L; -8888.8 unless
// D > 0) at (T, D, z). ierr 0 and a NUL first character of herr.
ENTHALPIX_EXPORT void sec_thermoprop(double* T, double* D, double* z, double* Cv, double* dPdT, double* dPdv,
                                     double* d2PdT2, double* d2Pdv2, double* d2PdTdv, double* dCvdT, double* dCvdD,
                                     int* ierr, char* herr, std::size_t herr_len);
ENTHALPIX_EXPORT void dcvdt(double* T, double* D, double* z, double* dCvdT);
ENTHALPIX_EXPORT void dcvdrho(double* T, double* D, double* z, double* dCvdD);

// eta (micro-Pa s) and lambda (W/(m K)) in/out, replaced by the Chung values;
// deta_dT (Pa s/K), deta_drho (Pa s per kg/m3), dlambda_dT (W/(m K2)),
// dlambda_drho (W/(m K) per kg/m3). Otherwise ierr 111 and the reason: the model
// codes are checked first, then the component count, then the density.
ENTHALPIX_EXPORT void sec_transprop(double* T, double* D, double* eta, double* deta_dT, double* deta_drho,
                                    double* lambda, double* dlambda_dT, double* dlambda_drho, int* ierr, char* herr,
                                    std::size_t herr_len);
// The same quantities in another order; the component count is checked first, and
// one Chung code of the two is enough.
ENTHALPIX_EXPORT void tp_chung(double* D, double* T, double* eta, double* deta_drho, double* deta_dT,
                               double* lambda, double* dlambda_drho, double* dlambda_dT, int* ierr, char* herr,
                               std::size_t herr_len);

// The release hook of the model (nothing to release).
ENTHALPIX_EXPORT void uninit_refprop();

}  // namespace refprop
