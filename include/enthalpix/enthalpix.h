/*
 * Enthalpix core library (libEnthalpix.so): the public C interface.
 *
 * A caller selects a property model and a fluid (setfluid), optionally a unit set
 * (setunits), and asks for properties of states given by an input pair such as
 * "PT" or "Ph".
 *
 * Calling convention
 * - Every argument is passed by address, inputs included. Reals are 8-byte
 *   doubles, integers 4-byte signed integers, logicals 4-byte (0 false, 1 true).
 * - A text is a fixed-length, blank-padded character field without a
 *   terminating zero byte. The length of each text argument is passed by value
 *   (size_t) after all other arguments, in the order of the text arguments.
 *   ScriptBind's flat interface (scriptbind.h) has functions of the same names
 *   (setfluid, enthalpy, ...) that take each length as the address of an int
 *   instead: the two headers are not interchangeable, and a call made through
 *   the wrong one passes garbage lengths.
 *   Output texts are written over their whole field: blank-padded, or cut at the
 *   field's length. A function whose result is a text takes the result field
 *   and its length as its first two arguments.
 * - An array of texts is a sequence of fields of one length (the one length
 *   argument given for it). Component arrays hold 20 elements; arrays are
 *   contiguous and column-major, component index first.
 * - ErrorMsg reads "No errors" on success ("Same fluid" from setfluid when
 *   nothing changed); any other text is the reason of a failure. Give it room
 *   for at least 80 characters.
 * - -8888.8 (ENTHALPIX_NA) marks every numeric result that cannot be computed;
 *   it is never converted by units.
 * - Nothing is re-entrant: the fluid selection and the unit set are
 *   process-wide; callers serialise their calls.
 * - The model libraries (libWaterSteam, ...) are found by name at run time among
 *   the libraries loaded into the process; a request to a model whose library
 *   is not loaded answers -8888.8 and "Error in Enthalpix: library ... not
 *   available.".
 */
#ifndef ENTHALPIX_ENTHALPIX_H
#define ENTHALPIX_ENTHALPIX_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef ENTHALPIX_NA
#define ENTHALPIX_NA (-8888.8)
#endif

#define ENTHALPIX_MAX_COMPONENTS 20
#define ENTHALPIX_MAX_FLUIDNAMES 1000

/* ---- Fluid selection ------------------------------------------------------------ */

/* Selects model and fluid: ModelName ("IF97", "PCP-SAFT", ... in any case, or
 * "tbl_" + model for a table), nCmp (at most 20) component names of Cmp_len
 * characters each, side by side, and their mole fractions. ErrorMsg is read on
 * entry: when it holds "No errors" and nothing changed, the answer is "Same
 * fluid" and nothing is set up again. */
void setfluid(const char* ModelName, const int* nCmp, const char* Cmp, const double* Cnc, char* ErrorMsg,
              size_t ModelName_len, size_t Cmp_len, size_t ErrorMsg_len);

/* Checks that ModelName is exactly one of the canonical model names and stores it. */
void createobject(const char* ModelName, char* ErrorMsg, size_t ModelName_len, size_t ErrorMsg_len);

/* Calls the release hook of every loaded model library. */
void releaseobjects(void);

/* Version record of a model (exact canonical name): four integers; -9 four
 * times for "Sorbixa" or a model whose library is not loaded, -8 for any other
 * name. */
void exgetversion(const char* ModelName, int Version[4], size_t ModelName_len);

/* Position of the first *Length characters of Name in the list "Enthalpix" 0,
 * "freeCubix" 1, "Aerogen" 2, "IF97" 3, "Sorbixa" 4, "Tabulon" 5, "PCP-SAFT" 6,
 * "RefProp" 7, "Critix" 8, "Cubix" 9, "Kova" 10, "Polygas" 11; -1 otherwise
 * (also when *Length exceeds Name_len). */
void exgetindex(const char* Name, int* Index, const int* Length, size_t Name_len);

/* The selected model name and the fluid as the model holds it: 20 name fields of
 * Cmp_len characters and 20 fractions. */
void getfluid(char* ModelName, int* nCmp, char* Cmp, double* Cnc, size_t ModelName_len, size_t Cmp_len);

/* Generic names of the fluids a model offers. NameType: "long", "short" or "CAS"
 * (or "l", "s", "c"); ModelName: a model name, "all" or blank. FluidNames: 1000
 * fields of FluidNames_len characters. */
void getfluidnames(const char* NameType, const char* ModelName, int* nFluids, char* FluidNames, char* ErrorMsg,
                   size_t NameType_len, size_t ModelName_len, size_t FluidNames_len, size_t ErrorMsg_len);

/* The model's own names of the fluids it offers (1000 fields). */
void getcompset(const char* ModelName, int* nFluids, char* Names, char* ErrorMsg, size_t ModelName_len,
                size_t Names_len, size_t ErrorMsg_len);

/* Reads "FluidsTable.txt" of the fluid folder (a check of the file). */
void readfluidstable(char* ErrorMsg, size_t ErrorMsg_len);

/* ---- Units ----------------------------------------------------------------------- */

/* UnitSet: "SI", "Anglo-Saxon", or the internal set ("EX", "Enthalpix", "SI'" or
 * blank: bar, degrees Celsius, m3/kg, kg/m3, kJ/kg, kJ/(kg K), m/s, Pa s,
 * W/(m K), N/m, kg/mol). MassOrMole: "PerMass", "PerMole" or blank. Properties and
 * Units: comma-separated symbols and unit expressions that override single
 * symbols (for example "P,T" and "psia,F"). */
void setunits(const char* UnitSet, const char* MassOrMole, const char* Properties, const char* Units,
              char* ErrorMsg, size_t UnitSet_len, size_t MassOrMole_len, size_t Properties_len, size_t Units_len,
              size_t ErrorMsg_len);

/* The same with a given molar mass (kg/mol) for the per-mole units. */
void setunits_mmol(const char* UnitSet, const char* MassOrMole, const char* Properties, const char* Units,
                   const double* Mmol, char* ErrorMsg, size_t UnitSet_len, size_t MassOrMole_len,
                   size_t Properties_len, size_t Units_len, size_t ErrorMsg_len);

/* Re-applies the current unit settings with the molar mass of the selected fluid. */
void updateunits(char* ErrorMsg, size_t ErrorMsg_len);

/* The four texts of the current unit settings. */
void getunits(char* UnitSet, char* MassOrMole, char* Properties, char* Units, size_t UnitSet_len,
              size_t MassOrMole_len, size_t Properties_len, size_t Units_len);

/* Unit text (up to 16 characters) of a property symbol in the current set: the caller's
 * override of that symbol where there is one; "-" for a quantity made non-dimensional by the
 * reference state. */
void getunit(char* Result, size_t Result_len, const char* Symbol, char* ErrorMsg, size_t Symbol_len,
             size_t ErrorMsg_len);

/* Conv[0] = factor, Conv[1] = offset of a property symbol (internal value = user
 * value x factor + offset); (1, 0) for any other text. */
void getunitconvfact(const char* Symbol, double* Conv, size_t Symbol_len);

/* ---- Model information, fitting and tables (internal units) --------------------- */

/* Key: "M_mol" (kg/mol), "T_crit" (degrees Celsius), "P_crit" (bar), "T_min",
 * "T_max" (degrees Celsius); RefProp also "P_max", "rho_max". */
double getinfo(const char* Key, char* ErrorMsg, size_t Key_len, size_t ErrorMsg_len);

/* Vapour pressure (bar) of the first component at T (degrees Celsius) for a trial
 * value of its parameter k1 (Cubix, freeCubix). */
void psat_k1(const double* K1, const double* T, double* Psat, char* ErrorMsg, size_t ErrorMsg_len);

/* Liquid and vapour mole fractions (2 each) of a two-component mixture at P (bar)
 * and T (degrees Celsius) for trial interaction parameters (Cubix). */
void xy_a_alfa(const double* A12, const double* A21, const double* Alfa, const double* P, const double* T, double* X,
               double* Y, char* ErrorMsg, size_t ErrorMsg_len);

/* The same for a trial k_ij (PCP-SAFT). */
void xy_kij(const double* Kij, const double* P, const double* T, double* X, double* Y, char* ErrorMsg,
            size_t ErrorMsg_len);

/* PCP-SAFT: H (J/mol) and S (J/(mol K)) to kJ/kg and kJ/(kg K) in place; X and Y
 * (20 each) are set to -8888.8. A1 to A3 are not used. */
void hsxy_mp(const double* A1, const double* A2, const double* A3, double* H, double* S, double* X, double* Y,
             char* ErrorMsg, size_t ErrorMsg_len);

/* Tabulon property tables. */
void settable(const char* TableFile, const char* TableType, const char* InterpolationMethod, const char* MeshName,
              const char* SearchAlgorithm, char* ErrorMsg, size_t TableFile_len, size_t TableType_len,
              size_t InterpolationMethod_len, size_t MeshName_len, size_t SearchAlgorithm_len,
              size_t ErrorMsg_len);
void settable_new(const char* TableName, const char* TableProps, const double* XMin, const double* XMax,
                  const double* YMin, const double* YMax, const double* MeshSpacing, const char* TableType,
                  const char* InterpolationMethod, const char* SearchAlgorithm, char* ErrorMsg,
                  size_t TableName_len, size_t TableProps_len, size_t TableType_len,
                  size_t InterpolationMethod_len, size_t SearchAlgorithm_len, size_t ErrorMsg_len);
void usetable(const char* TableFile, char* ErrorMsg, size_t TableFile_len, size_t ErrorMsg_len);
void alltableinfo(char* Sublibrary, char* Components, char* TableType, char* InterpolationMethod,
                  char* SearchAlgorithm, char* TableProps, double* XMin, double* XMax, double* YMin, double* YMax,
                  double* MeshSpacing, int* NZones, size_t Sublibrary_len, size_t Components_len,
                  size_t TableType_len, size_t InterpolationMethod_len, size_t SearchAlgorithm_len,
                  size_t TableProps_len);

/* Overall (element 1), vapour (2) and liquid (3) values of a PCP-SAFT state, in
 * internal units: v, d, h, s, u, cv and the six pressure derivatives D1..D6
 * (dP/dT, dP/dv, d2P/dT2, d2P/dv2, d2P/dTdv, dCv/dT; SI) are arrays of 3, X and Y
 * 20 values; P, T, q, eta, lambda single values. */
void ex_allpropsallphases(const char* InputSpec, const double* Input1, const double* Input2, double* P, double* T,
                          double* v, double* d, double* h, double* s, double* u, double* q, double* X, double* Y,
                          double* cv, double* D1, double* D2, double* D3, double* D4, double* D5, double* D6,
                          double* eta, double* lambda, char* ErrorMsg, size_t InputSpec_len, size_t ErrorMsg_len);

/* ==== Property requests, derivatives, reference state and information ============ */
/* (declarations of the request interface follow below this line)                     */

/* All values in the caller's current units (setunits; non-dimensional after
 * setrefstate) unless a line says otherwise. InputSpec is an input pair ("PT",
 * "Ph", "Tq", ...), optionally with a suffix ("PT_liq", "PT_vap"). */

/* Array view: a record of twelve 8-byte words describing an array of doubles.
 * Element (i, j), counted from 1, lies at base + (i-1)*stride1 + (j-1)*stride2
 * bytes. Read: base, elem_len (must be 8), rank, extent1, stride1 and, for rank
 * 2, extent2, stride2; nothing is read or written outside the extents. */
typedef struct enthalpix_array {
  long long base;     /* address of the first element */
  long long elem_len; /* 8 */
  long long offset;   /* 0 */
  long long flags;    /* 1 */
  long long rank;     /* 1 or 2 */
  long long reserved; /* 0 */
  long long extent1;  /* elements of dimension 1 */
  long long stride1;  /* bytes between elements of dimension 1 */
  long long lbound1;  /* 1 */
  long long extent2;  /* rank 2 only */
  long long stride2;  /* rank 2 only */
  long long lbound2;  /* 1 */
} enthalpix_array;

/* ---- Property requests ------------------------------------------------------------- */

/* One property named by OutputName (any case): "pressure"/"p", "temperature"/"t",
 * "specvolume"/"v", "density"/"d", "enthalpy"/"h", "entropy"/"s",
 * "intenergy"/"u", "vaporqual"/"q", "heatcapv"/"cv", "heatcapp"/"cp",
 * "soundspeed"/"c", "alpha", "beta", "chi", "fi", "ksi", "psi", "zeta", "theta",
 * "kappa", "gamma", "viscosity"/"eta", "thermcond"/"lambda"; unconverted:
 * "surftens"/"sigma" (N/m), "dpdt" (Pa/K), "dpdv" (Pa kg/m3), "d2pdt2",
 * "d2pdv2", "d2pdtdv" (SI), "dcvdt" (J/(kg K2)). -8888.8 with the message on
 * failure or for an unknown name ("Unknown property specified..."). */
double calcprop(const char* OutputName, const char* InputSpec, const double* Input1, const double* Input2,
                char* ErrorMsg, size_t OutputName_len, size_t InputSpec_len, size_t ErrorMsg_len);

/* Single properties. vaporqual and the fundamental derivative are dimensionless;
 * specvolume, density, enthalpy, entropy, intenergy, gibbsenergy,
 * helmholtzenergy, heatcapv and heatcapp answer for the phase of a "liq" or
 * "vap" suffix. The fundamental derivative is exported as enthalpix_gamma (the
 * plain name belongs to the C library). */
#define ENTHALPIX_SINGLE_PROPERTY(name)                                                                    \
  double name(const char* InputSpec, const double* Input1, const double* Input2, char* ErrorMsg,          \
              size_t InputSpec_len, size_t ErrorMsg_len)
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
ENTHALPIX_SINGLE_PROPERTY(enthalpix_gamma);
ENTHALPIX_SINGLE_PROPERTY(viscosity);
ENTHALPIX_SINGLE_PROPERTY(thermcond);
ENTHALPIX_SINGLE_PROPERTY(surftens);
#undef ENTHALPIX_SINGLE_PROPERTY

/* Liquid and vapour mole fractions and ln fugacity coefficients (20 values). */
void liquidcmp(const char* InputSpec, const double* Input1, const double* Input2, double* x, char* ErrorMsg,
               size_t InputSpec_len, size_t ErrorMsg_len);
void vaporcmp(const char* InputSpec, const double* Input1, const double* Input2, double* y, char* ErrorMsg,
              size_t InputSpec_len, size_t ErrorMsg_len);
void fugacoef(const char* InputSpec, const double* Input1, const double* Input2, double* lnphi, char* ErrorMsg,
              size_t InputSpec_len, size_t ErrorMsg_len);

/* The full property vector; x and y 20 values; q, x, y and gamma unconverted. */
void allprops(const char* InputSpec, const double* Input1, const double* Input2, double* P, double* T, double* v,
              double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* cv, double* cp,
              double* c, double* alpha, double* beta, double* chi, double* fi, double* ksi, double* psi,
              double* zeta, double* theta, double* kappa, double* gamma, double* eta, double* lambda,
              char* ErrorMsg, size_t InputSpec_len, size_t ErrorMsg_len);
/* Reduced sets: c2 is the square of the speed of sound; r1..r4 are always 0. */
void allpropssu2(const char* InputSpec, const double* Input1, const double* Input2, double* P, double* T, double* d,
                 double* s, double* u, double* cv, double* c2, double* alpha, double* beta, char* ErrorMsg,
                 size_t InputSpec_len, size_t ErrorMsg_len);
void allpropsqor(const char* InputSpec, const double* Input1, const double* Input2, double* P, double* T, double* v,
                 double* d, double* h, double* s, double* u, double* cv, double* cp, double* c, double* alpha,
                 double* beta, double* zeta, double* eta, double* lambda, double* r1, double* r2, double* r3,
                 double* r4, char* ErrorMsg, size_t InputSpec_len, size_t ErrorMsg_len);

/* Transport properties with their temperature and density derivatives. */
void alltransprops(const char* InputSpec, const double* Input1, const double* Input2, double* eta, double* deta_dT,
                   double* deta_drho, double* lambda, double* dlambda_dT, double* dlambda_drho, double* sigma,
                   char* ErrorMsg, size_t InputSpec_len, size_t ErrorMsg_len);
void alltransprops_old(const double* T, const double* d, double* eta, double* deta_dT, double* deta_drho,
                       double* lambda, double* dlambda_dT, double* dlambda_drho, char* ErrorMsg,
                       size_t ErrorMsg_len);

/* State from specific volume and internal energy; G (fundamental derivative)
 * unconverted. */
void zflow_vu(double* P, double* T, const double* v, double* h, double* s, const double* u, double* alpha,
              double* beta, double* chi, double* fi, double* zeta, double* G, char* ErrorMsg, size_t ErrorMsg_len);

/* Conversions between the caller's units and the internal units. */
void inputconversion(const char* InputSpec, const double* Input1, const double* Input2, double* Input1Int,
                     double* Input2Int, size_t InputSpec_len);
void outputconversion(const char* Symbol, const double* Value, double* Result, size_t Symbol_len);
void outputconversion_cnc(const char* InputSpec, const enthalpix_array* Cnc, const char* Symbol,
                          const double* Value, double* Result, size_t InputSpec_len, size_t Symbol_len);
void alloutputconv(double* P, double* T, double* v, double* d, double* h, double* s, double* u, double* cv,
                   double* cp, double* c, double* alpha, double* beta, double* chi, double* fi, double* ksi,
                   double* psi, double* zeta, double* theta, double* kappa, double* eta, double* lambda);
void alloutputconvsu2(double* P, double* T, double* d, double* s, double* u, double* cv, double* c2, double* alpha,
                      double* beta);
void alloutputconvqor(double* P, double* T, double* v, double* d, double* h, double* s, double* u, double* cv,
                      double* cp, double* c, double* alpha, double* beta, double* zeta, double* eta,
                      double* lambda);
void alloutputconvext(double* P, double* T, double* v, double* d, double* h, double* s, double* u,
                      const enthalpix_array* x, const enthalpix_array* y, double* v_liq, double* d_liq,
                      double* h_liq, double* s_liq, double* u_liq, double* v_vap, double* d_vap, double* h_vap,
                      double* s_vap, double* u_vap, char* ErrorMsg, size_t ErrorMsg_len);

/* ---- Saturation property sets ---------------------------------------------------- */

/* allprops plus, at the state's pressure: saturated liquid and vapour densities
 * and enthalpies, saturation temperature and their pressure derivatives along the
 * saturation line (-8888.8 at or above the critical pressure, or where the model
 * gives no pressure derivatives). */
void allpropssat(const char* InputSpec, const double* Input1, const double* Input2, double* P, double* T, double* v,
                 double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* cv,
                 double* cp, double* c, double* alpha, double* beta, double* chi, double* fi, double* ksi,
                 double* psi, double* zeta, double* theta, double* kappa, double* gamma, double* eta,
                 double* lambda, double* d_liq, double* d_vap, double* h_liq, double* h_vap, double* T_sat,
                 double* dd_liq_dP, double* dd_vap_dP, double* dh_liq_dP, double* dh_vap_dP, double* dT_sat_dP,
                 char* ErrorMsg, size_t InputSpec_len, size_t ErrorMsg_len);
void modelica_p(const double* P, double* d_liq, double* d_vap, double* h_liq, double* h_vap, double* T_sat,
                double* dd_liq_dP, double* dd_vap_dP, double* dh_liq_dP, double* dh_vap_dP, double* dT_sat_dP,
                char* ErrorMsg, size_t ErrorMsg_len);
void modelica_p_mix(const double* P, const double* T, double* d_liq, double* d_vap, double* h_liq, double* h_vap,
                    double* T_sat, double* dd_liq_dP, double* dd_vap_dP, double* dh_liq_dP, double* dh_vap_dP,
                    double* dT_sat_dP, char* ErrorMsg, size_t ErrorMsg_len);
/* The state with v, d, h, s, u of its coexisting liquid and vapour. */
void allpropssatext(const char* InputSpec, const double* Input1, const double* Input2, double* P, double* T,
                    double* v, double* d, double* h, double* s, double* u, double* q, const enthalpix_array* x,
                    const enthalpix_array* y, double* v_liq, double* d_liq, double* h_liq, double* s_liq,
                    double* u_liq, double* v_vap, double* d_vap, double* h_vap, double* s_vap, double* u_vap,
                    char* ErrorMsg, size_t InputSpec_len, size_t ErrorMsg_len);
/* Phase envelope of a mixture: T and P rank 1 (up to 5000 points), X and Y rank 2
 * (components by points). */
void saturation_line(int* nPnt, const enthalpix_array* T, const enthalpix_array* P, const enthalpix_array* X,
                     const enthalpix_array* Y, char* ErrorMsg, size_t ErrorMsg_len);

/* ---- Two-phase and CAPE-OPEN derivatives ------------------------------------------ */

/* dV, dH, dS, dG rank 1 with at least 2 + 2n elements; LnPhi rank 2, n rows by at
 * least 2n + 2 columns (n components). */
void capeopenderiv(const char* InputSpec, const double* Input1, const double* Input2, const enthalpix_array* dV,
                   const enthalpix_array* dH, const enthalpix_array* dS, const enthalpix_array* dG,
                   const enthalpix_array* LnPhi, char* ErrorMsg, size_t InputSpec_len, size_t ErrorMsg_len);
/* Finite-difference derivatives of a two-phase state ("PT" or "Ph"); A at least
 * 12 + n, B at least 2 + n elements; 1 to 7 components. The fluid selection is
 * the caller's again on return. */
void mytwophasederiv(const char* InputSpec, const double* Input1, const double* Input2, const enthalpix_array* A,
                     const enthalpix_array* B, char* ErrorMsg, size_t InputSpec_len, size_t ErrorMsg_len);
void twophasederiv(const char* InputSpec, const double* Input1, const double* Input2, const enthalpix_array* A,
                   const enthalpix_array* B, char* ErrorMsg, size_t InputSpec_len, size_t ErrorMsg_len);

/* ---- Reference state ----------------------------------------------------------------- */

/* After setrefstate every input and output is non-dimensional (the SI value over
 * its reference scale). Tref, Pref (and vref) in the caller's current units. */
void setrefstate(const double* Tref, const double* Pref, char* ErrorMsg, size_t ErrorMsg_len);
void setrefstate_nondim(const double* Tref, const double* Pref, const double* vref, char* ErrorMsg,
                        size_t ErrorMsg_len);
void updaterefstate(char* ErrorMsg, size_t ErrorMsg_len);
void updaterefstate_nondim(char* ErrorMsg, size_t ErrorMsg_len);
/* The stored reference: Tref, Pref and vref in the units that were in force at the call that
 * set it (vref evaluated by setrefstate, given to setrefstate_nondim); updaterefstate and
 * updaterefstate_nondim read them in the units in force then. */
void getrefstate(double* Tref, double* Pref, double* vref, char* ErrorMsg, size_t ErrorMsg_len);
void releaserefstate(void);
int isrefstateset(void);
double dimnondimconvfact(const char* Symbol, size_t Symbol_len);

/* ---- Information, version, inverse solution, isolines ------------------------------- */

double mmol(char* ErrorMsg, size_t ErrorMsg_len);
double tcrit(char* ErrorMsg, size_t ErrorMsg_len);
double pcrit(char* ErrorMsg, size_t ErrorMsg_len);
double tmin(char* ErrorMsg, size_t ErrorMsg_len);
double tmax(char* ErrorMsg, size_t ErrorMsg_len);
void allinfo(double* Mmol, double* Tcrit, double* Pcrit, double* Tmin, double* Tmax, char* ErrorMsg,
             size_t ErrorMsg_len);
/* "Enthalpix": 3, 2, platform id, 354; otherwise the record of the named model.
 * Version has room for four integers. */
void ex_getversion(const char* Name, int Version[4], size_t Name_len);
/* Writes the banner line of every model library. */
void sublibtest(void);
/* The input number Target (1 or 2) of InputSpec in [MinVal, MaxVal] at which the
 * property FuncSpec equals FuncVal, the other input being FixedVal; -8888.8 and
 * the message when there is none. */
double solve(const char* FuncSpec, const double* FuncVal, const char* InputSpec, const int* Target,
             const double* FixedVal, const double* MinVal, const double* MaxVal, char* ErrorMsg,
             size_t FuncSpec_len, size_t InputSpec_len, size_t ErrorMsg_len);
/* CalcSpec at nPnt values of RunSpec from RunMin to RunMax along IsoSpec =
 * IsoValue, with the saturation points inserted. */
void isoline(const char* IsoSpec, const double* IsoValue, const char* RunSpec, const char* CalcSpec,
             const double* RunMin, const double* RunMax, const int* nPnt, double* RunValues, double* CalcValues,
             char* ErrorMsg, size_t IsoSpec_len, size_t RunSpec_len, size_t CalcSpec_len, size_t ErrorMsg_len);

#ifdef __cplusplus
}
#endif

#endif /* ENTHALPIX_ENTHALPIX_H */
