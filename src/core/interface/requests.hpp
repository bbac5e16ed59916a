#pragma once
// enthalpix_main: the exported procedures through which callers ask the core for
// properties, in the caller's units: the property request interface, the
// saturation property sets, the two-phase and CAPE-OPEN derivative entries, and
// the information, version, inverse-solution and isoline entries.
//
// Each entry converts its inputs from the caller's units into the core's internal
// units with the pairs of the current unit set (internal = value x factor +
// offset), asks the dispatch, the single-property routing or the derivative module,
// and converts the results back ((value - offset) / factor). -8888.8 (not
// available) is never converted.
//
// Calling convention: all arguments by address; texts are fixed-length blank-padded
// fields whose lengths follow all other arguments, in the order of the texts. Arrays
// written x(20) are 20 contiguous reals; an array view (RealView) carries its
// extents and strides. Status texts read "No errors" on success.
#include <cstddef>

#include "core/adapters/frame.hpp"

namespace enthalpix_main {

using adapter_frame::RealView;

// ---- property request interface -------------------------------------------------------

// One property named by OutputName ("pressure"/"p" ... "dcvdt", any case).
double calcprop(const char* outputname, const char* inputspec, const double* input1, const double* input2,
                char* errormsg, std::size_t outputname_len, std::size_t inputspec_len, std::size_t errormsg_len);

// Single properties: result in the caller's unit of its symbol (vaporqual and gamma
// dimensionless). The phase-aware ones take the phase of a "liq"/"vap" suffix.
#define ENTHALPIX_SINGLE_PROPERTY(name)                                                                     \
  double name(const char* inputspec, const double* input1, const double* input2, char* errormsg,           \
              std::size_t inputspec_len, std::size_t errormsg_len)
ENTHALPIX_SINGLE_PROPERTY(pressure);
ENTHALPIX_SINGLE_PROPERTY(temperature);
ENTHALPIX_SINGLE_PROPERTY(specvolume);
ENTHALPIX_SINGLE_PROPERTY(density);
ENTHALPIX_SINGLE_PROPERTY(enthalpy);
ENTHALPIX_SINGLE_PROPERTY(entropy);
ENTHALPIX_SINGLE_PROPERTY(intenergy);
ENTHALPIX_SINGLE_PROPERTY(gibbsenergy);
ENTHALPIX_SINGLE_PROPERTY(helmholtzenergy);
ENTHALPIX_SINGLE_PROPERTY(vaporqual);
ENTHALPIX_SINGLE_PROPERTY(heatcapv);
ENTHALPIX_SINGLE_PROPERTY(heatcapp);
ENTHALPIX_SINGLE_PROPERTY(soundspeed);
ENTHALPIX_SINGLE_PROPERTY(alpha);
ENTHALPIX_SINGLE_PROPERTY(beta);
ENTHALPIX_SINGLE_PROPERTY(chi);
ENTHALPIX_SINGLE_PROPERTY(fi);
ENTHALPIX_SINGLE_PROPERTY(ksi);
ENTHALPIX_SINGLE_PROPERTY(psi);
ENTHALPIX_SINGLE_PROPERTY(zeta);
ENTHALPIX_SINGLE_PROPERTY(theta);
ENTHALPIX_SINGLE_PROPERTY(kappa);
ENTHALPIX_SINGLE_PROPERTY(gamma);
ENTHALPIX_SINGLE_PROPERTY(viscosity);
ENTHALPIX_SINGLE_PROPERTY(thermcond);
ENTHALPIX_SINGLE_PROPERTY(surftens);
#undef ENTHALPIX_SINGLE_PROPERTY

// Liquid and vapour mole fractions and ln fugacity coefficients, 20 values each,
// unconverted.
void liquidcmp(const char* inputspec, const double* input1, const double* input2, double* x, char* errormsg,
               std::size_t inputspec_len, std::size_t errormsg_len);
void vaporcmp(const char* inputspec, const double* input1, const double* input2, double* y, char* errormsg,
              std::size_t inputspec_len, std::size_t errormsg_len);
void fugacoef(const char* inputspec, const double* input1, const double* input2, double* phi, char* errormsg,
              std::size_t inputspec_len, std::size_t errormsg_len);

// The full property vector; x and y 20 values each.
void allprops(const char* inputspec, const double* input1, const double* input2, double* P, double* T, double* v,
              double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* cv, double* cp,
              double* c, double* alpha, double* beta, double* chi, double* fi, double* ksi, double* psi,
              double* zeta, double* theta, double* kappa, double* gamma, double* eta, double* lambda,
              char* errormsg, std::size_t inputspec_len, std::size_t errormsg_len);

// A reduced set; c2 is the square of the speed of sound.
void allpropssu2(const char* inputspec, const double* input1, const double* input2, double* P, double* T, double* d,
                 double* s, double* u, double* cv, double* c2, double* alpha, double* beta, char* errormsg,
                 std::size_t inputspec_len, std::size_t errormsg_len);

// A reduced set; r1 to r4 are always 0.
void allpropsqor(const char* inputspec, const double* input1, const double* input2, double* P, double* T, double* v,
                 double* d, double* h, double* s, double* u, double* cv, double* cp, double* c, double* alpha,
                 double* beta, double* zeta, double* eta, double* lambda, double* r1, double* r2, double* r3,
                 double* r4, char* errormsg, std::size_t inputspec_len, std::size_t errormsg_len);

// Viscosity, thermal conductivity, their temperature and density derivatives, and
// surface tension.
void alltransprops(const char* inputspec, const double* input1, const double* input2, double* eta, double* deta_dT,
                   double* deta_drho, double* lambda, double* dlambda_dT, double* dlambda_drho, double* sigma,
                   char* errormsg, std::size_t inputspec_len, std::size_t errormsg_len);

// The same without surface tension, for a state given by temperature and density.
void alltransprops_old(const double* T, const double* d, double* eta, double* deta_dT, double* deta_drho,
                       double* lambda, double* dlambda_dT, double* dlambda_drho, char* errormsg,
                       std::size_t errormsg_len);

// State from specific volume and internal energy, with what a flow solver needs; G
// is the fundamental derivative (dimensionless).
void zflow_vu(double* P, double* T, const double* v, double* h, double* s, const double* u, double* alpha,
              double* beta, double* chi, double* fi, double* zeta, double* G, char* errormsg,
              std::size_t errormsg_len);

// ---- conversions shared by the entries --------------------------------------------------

void inputconversion(const char* inputspec, const double* input1, const double* input2, double* input1int,
                     double* input2int, std::size_t inputspec_len);
void outputconversion(const char* symbol, const double* value, double* result, std::size_t symbol_len);
// As outputconversion, with the pairs for the molar mass of composition cnc when the
// input pair carries a "liq" or "vap" suffix.
void outputconversion_cnc(const char* inputspec, const RealView& cnc, const char* symbol, const double* value,
                          double* result, std::size_t inputspec_len, std::size_t symbol_len);
void alloutputconv(double* P, double* T, double* v, double* d, double* h, double* s, double* u, double* cv,
                   double* cp, double* c, double* alpha, double* beta, double* chi, double* fi, double* ksi,
                   double* psi, double* zeta, double* theta, double* kappa, double* eta, double* lambda);
void alloutputconvsu2(double* P, double* T, double* d, double* s, double* u, double* cv, double* c2, double* alpha,
                      double* beta);
void alloutputconvqor(double* P, double* T, double* v, double* d, double* h, double* s, double* u, double* cv,
                      double* cp, double* c, double* alpha, double* beta, double* zeta, double* eta,
                      double* lambda);
// In place, the liquid values with the liquid's molar mass, the vapour values with
// the vapour's, the state with the fluid's own.
void alloutputconvext(double* P, double* T, double* v, double* d, double* h, double* s, double* u, const RealView& x,
                      const RealView& y, double* v_liq, double* d_liq, double* h_liq, double* s_liq,
                      double* u_liq, double* v_vap, double* d_vap, double* h_vap, double* s_vap, double* u_vap,
                      char* errormsg, std::size_t errormsg_len);

// ---- saturation property sets ---------------------------------------------------------

// allprops plus, at the state's pressure, the saturated liquid and vapour densities
// and enthalpies, the saturation temperature and their pressure derivatives along
// the saturation line.
void allpropssat(const char* inputspec, const double* input1, const double* input2, double* P, double* T, double* v,
                 double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* cv,
                 double* cp, double* c, double* alpha, double* beta, double* chi, double* fi, double* ksi,
                 double* psi, double* zeta, double* theta, double* kappa, double* gamma, double* eta,
                 double* lambda, double* d_liq, double* d_vap, double* h_liq, double* h_vap, double* T_sat,
                 double* dd_liq_dP, double* dd_vap_dP, double* dh_liq_dP, double* dh_vap_dP, double* dT_sat_dP,
                 char* errormsg, std::size_t inputspec_len, std::size_t errormsg_len);

// The ten saturation values at pressure P (pure fluid).
void modelica_p(const double* P, double* d_liq, double* d_vap, double* h_liq, double* h_vap, double* T_sat,
                double* dd_liq_dP, double* dd_vap_dP, double* dh_liq_dP, double* dh_vap_dP, double* dT_sat_dP,
                char* errormsg, std::size_t errormsg_len);

// The ten saturation values at (P, T) (mixture).
void modelica_p_mix(const double* P, const double* T, double* d_liq, double* d_vap, double* h_liq, double* h_vap,
                    double* T_sat, double* dd_liq_dP, double* dd_vap_dP, double* dh_liq_dP, double* dh_vap_dP,
                    double* dT_sat_dP, char* errormsg, std::size_t errormsg_len);

// The state with the volumes, densities, enthalpies, entropies and internal
// energies of its coexisting phases; x and y hold at least the caller's
// components.
void allpropssatext(const char* inputspec, const double* input1, const double* input2, double* P, double* T,
                    double* v, double* d, double* h, double* s, double* u, double* q, const RealView& x,
                    const RealView& y, double* v_liq, double* d_liq, double* h_liq, double* s_liq, double* u_liq,
                    double* v_vap, double* d_vap, double* h_vap, double* s_vap, double* u_vap, char* errormsg,
                    std::size_t inputspec_len, std::size_t errormsg_len);

// The phase envelope of the selected mixture: T and P with room for up to 5000
// points, X and Y components by points.
void saturation_line(int* npnt, const RealView& T, const RealView& P, const RealView& X, const RealView& Y,
                     char* errormsg, std::size_t errormsg_len);

// ---- two-phase and CAPE-OPEN derivative entries ----------------------------------------

// dV, dH, dS, dG: at least 2 + 2n elements; LnPhi: n rows, at least 2n + 2 columns.
void capeopenderiv(const char* inputspec, const double* input1, const double* input2, const RealView& dV,
                   const RealView& dH, const RealView& dS, const RealView& dG, const RealView& lnphi,
                   char* errormsg, std::size_t inputspec_len, std::size_t errormsg_len);

// Finite-difference derivatives of a two-phase state ("PT" or "Ph"): A at least
// 12 + n elements, B at least 2 + n; at most 7 components.
void mytwophasederiv(const char* inputspec, const double* input1, const double* input2, const RealView& A,
                     const RealView& B, char* errormsg, std::size_t inputspec_len, std::size_t errormsg_len);
void twophasederiv(const char* inputspec, const double* input1, const double* input2, const RealView& A,
                   const RealView& B, char* errormsg, std::size_t inputspec_len, std::size_t errormsg_len);

// ---- information, version, inverse solution, isolines ----------------------------------

double mmol(char* errormsg, std::size_t errormsg_len);
double tcrit(char* errormsg, std::size_t errormsg_len);
double pcrit(char* errormsg, std::size_t errormsg_len);
double tmin(char* errormsg, std::size_t errormsg_len);
double tmax(char* errormsg, std::size_t errormsg_len);
void allinfo(double* mmol, double* tcrit, double* pcrit, double* tmin, double* tmax, char* errormsg,
             std::size_t errormsg_len);

// The version record of the core ("Enthalpix": 3, 2, platform id, 354) or of a model.
void ex_getversion(const char* name, int* version, std::size_t name_len);

// Runs the banner procedure of every model adapter.
void sublibtest();

// The value of input number Target (1 or 2) of InputSpec in [MinVal, MaxVal] at
// which property FuncSpec equals FuncVal, the other input being FixedVal.
double solve(const char* funcspec, const double* funcval, const char* inputspec, const int* target,
             const double* fixedval, const double* minval, const double* maxval, char* errormsg,
             std::size_t funcspec_len, std::size_t inputspec_len, std::size_t errormsg_len);

// Property CalcSpec at npnt values of RunSpec between RunMin and RunMax along the
// line IsoSpec = IsoValue.
void isoline(const char* isospec, const double* isovalue, const char* runspec, const char* calcspec,
             const double* runmin, const double* runmax, const int* npnt, double* runvalues, double* calcvalues,
             char* errormsg, std::size_t isospec_len, std::size_t runspec_len, std::size_t calcspec_len,
             std::size_t errormsg_len);

}  // namespace enthalpix_main
