/*
 * ScriptBind: the whole Enthalpix suite as one shared library (libScriptBind.so)
 * with a flat C interface for a scripting language's foreign-function loader.
 *
 * Calling convention
 * - Every argument is passed by address, inputs included. Reals are 8-byte
 *   doubles, integers 4-byte signed integers.
 * - A text is a fixed-length, blank-padded character field without a
 *   terminating zero byte. Each text has a length argument: the address of an
 *   int holding the field's length. The length arguments follow all other
 *   arguments, one per text argument, in the order of the text arguments. A
 *   negative length counts as 0 (an empty text). libEnthalpix's C API
 *   (enthalpix.h) has functions of the same names that take each length by value
 *   (size_t) instead: the two headers are not interchangeable.
 * - Output texts (ErrorMsg, the names of getfluidnames) are written over the
 *   whole field: padded with blanks or cut at the field's length. ErrorMsg is
 *   "No errors" on success; any other text is the reason of a failure.
 * - Component arrays hold 20 elements, one per component slot.
 * - -8888.8 (ENTHALPIX_NA) marks every numeric result that cannot be computed.
 * - Nothing is re-entrant: the fluid selection, units and reference state are
 *   process-wide; callers serialise their calls.
 *
 * gamma shares its name with a function that the C library's <math.h>
 * declares. A C translation unit that includes <math.h> defines
 * ENTHALPIX_SCRIPTBIND_NO_GAMMA before including this header to leave that one
 * declaration out (and reaches gamma through the loader instead). In C++ the
 * declaration is always left out: <cmath>, which most of the standard library
 * includes, declares the C library's gamma with C linkage too, and two C
 * functions of one name cannot both be declared. C++ reaches the flat gamma with
 * dlsym on the handle of libScriptBind.so (dlopen("libScriptBind.so",
 * RTLD_LAZY | RTLD_NOLOAD) in a program linked with it), which finds the
 * library's own gamma whatever the link order.
 */
#ifndef ENTHALPIX_SCRIPTBIND_H
#define ENTHALPIX_SCRIPTBIND_H

#ifdef __cplusplus
extern "C" {
#endif

#ifndef ENTHALPIX_NA
#define ENTHALPIX_NA (-8888.8)
#endif

/* Number of characters of each of the 1000 fields of getfluidnames. */
#define SCRIPTBIND_FLUIDNAME_LEN 256
#define SCRIPTBIND_MAX_FLUIDNAMES 1000
/* Capacity of the arrays of saturationline (points; components). */
#define SCRIPTBIND_MAX_ENVELOPE_POINTS 5000
#define SCRIPTBIND_MAX_COMPONENTS 20

/* Array descriptor of saturationline: a record of twelve 8-byte words.
 * Element (i, j) (counted from 1) lies at base + (i-1)*stride1 + (j-1)*stride2
 * bytes. Words read: base, elem_len, extent1, stride1 and, for rank 2, extent2,
 * stride2. Element length must be 8 (double). The suite fills the other words
 * with offset 0, flags 1, reserved 0 and lower bounds 1. */
typedef struct scriptbind_descriptor {
  long long base;    /* word 0: address of the first element */
  long long elem_len; /* word 1: element length in bytes (8) */
  long long offset;  /* word 2: 0 */
  long long flags;   /* word 3: 1 */
  long long rank;    /* word 4: 1 or 2 */
  long long reserved; /* word 5: 0 */
  long long extent1; /* word 6: number of elements of dimension 1 */
  long long stride1; /* word 7: stride of dimension 1 in bytes */
  long long lbound1; /* word 8: 1 */
  long long extent2; /* word 9: rank 2 only */
  long long stride2; /* word 10: rank 2 only */
  long long lbound2; /* word 11: rank 2 only */
} scriptbind_descriptor;

/* Information and selection. */
/* version writes four integers into ver: give it room for four. */
void version(const char* name, int ver[4], char* errormsg, const int* len_name, const int* len_msg);
void createobject(const char* modelname, char* errormsg, const int* len_model, const int* len_msg);
/* fluidnames: a field of len_names characters, holding up to 1000 names of 256
 * characters side by side (256,000 characters for the whole list). Names that do
 * not fit are not written; nfluids counts the names written whole, and the
 * message says how many names there are when some did not fit. */
void getfluidnames(const char* nametype, const char* modelname, int* nfluids, char* fluidnames,
                   char* errormsg, const int* len_type, const int* len_model, const int* len_names,
                   const int* len_msg);
/* cmp: ncmp fields of len_cmp characters side by side; cnc: ncmp mole fractions.
 * A count below 1 answers an error message. */
void setfluid(const char* modelname, const int* ncmp, const char* cmp, const double* cnc,
              char* errormsg, const int* len_model, const int* len_cmp, const int* len_msg);
void setunits(const char* unitset, const char* massormole, const char* properties,
              const char* units, char* errormsg, const int* len_set, const int* len_basis,
              const int* len_props, const int* len_units, const int* len_msg);
void setrefstate(const double* tref, const double* pref, char* errormsg, const int* len_msg);

/* One named property at the state (inputspec, input1, input2). */
double calcprop(const char* outputname, const char* inputspec, const double* input1,
                const double* input2, char* errormsg, const int* len_output, const int* len_spec,
                const int* len_msg);

/* Single properties, all of the form (inputspec, input1, input2, errormsg, lengths). */
#define SCRIPTBIND_SINGLE(name)                                                             \
  double name(const char* inputspec, const double* input1, const double* input2,           \
              char* errormsg, const int* len_spec, const int* len_msg)
SCRIPTBIND_SINGLE(pressure);
SCRIPTBIND_SINGLE(temperature);
SCRIPTBIND_SINGLE(specvolume);
SCRIPTBIND_SINGLE(density);
SCRIPTBIND_SINGLE(enthalpy);
SCRIPTBIND_SINGLE(entropy);
SCRIPTBIND_SINGLE(intenergy);
SCRIPTBIND_SINGLE(vaporqual);
SCRIPTBIND_SINGLE(heatcapv);
SCRIPTBIND_SINGLE(heatcapp);
SCRIPTBIND_SINGLE(soundspeed);
SCRIPTBIND_SINGLE(alpha);
SCRIPTBIND_SINGLE(beta);
SCRIPTBIND_SINGLE(chi);
SCRIPTBIND_SINGLE(fi);
SCRIPTBIND_SINGLE(ksi);
SCRIPTBIND_SINGLE(psi);
SCRIPTBIND_SINGLE(zeta);
SCRIPTBIND_SINGLE(theta);
SCRIPTBIND_SINGLE(kappa);
#if !defined(ENTHALPIX_SCRIPTBIND_NO_GAMMA) && !defined(__cplusplus)
SCRIPTBIND_SINGLE(gamma);
#endif
SCRIPTBIND_SINGLE(viscosity);
SCRIPTBIND_SINGLE(thermcond);
SCRIPTBIND_SINGLE(surftens);
#undef SCRIPTBIND_SINGLE

/* Phase compositions (mole fractions) and the natural logarithms of the fugacity
 * coefficients, ln(phi_i), of the phase at the state: 20 reals out. */
void liquidcmp(const char* inputspec, const double* input1, const double* input2, double* x,
               char* errormsg, const int* len_spec, const int* len_msg);
void vaporcmp(const char* inputspec, const double* input1, const double* input2, double* y,
              char* errormsg, const int* len_spec, const int* len_msg);
void fugacoef(const char* inputspec, const double* input1, const double* input2, double* lnphi,
              char* errormsg, const int* len_spec, const int* len_msg);

/* Inverse solution: input number target (1 or 2) of inputspec in [minval, maxval]
 * at which funcspec equals funcval, the other input being fixedval. */
double solve(const char* funcspec, const double* funcval, const char* inputspec,
             const int* target, const double* fixedval, const double* minval,
             const double* maxval, char* errormsg, const int* len_func, const int* len_spec,
             const int* len_msg);

double mmol(char* errormsg, const int* len_msg);
double tcrit(char* errormsg, const int* len_msg);
double pcrit(char* errormsg, const int* len_msg);
double tmin(char* errormsg, const int* len_msg);
double tmax(char* errormsg, const int* len_msg);
void allinfo(double* mmol, double* tcrit, double* pcrit, double* tmin, double* tmax,
             char* errormsg, const int* len_msg);

void allprops(const char* inputspec, const double* input1, const double* input2, double* p,
              double* t, double* v, double* d, double* h, double* s, double* u, double* q,
              double* x, double* y, double* cv, double* cp, double* c, double* alpha,
              double* beta, double* chi, double* fi, double* ksi, double* psi, double* zeta,
              double* theta, double* kappa, double* gamma, double* eta, double* lambda,
              char* errormsg, const int* len_spec, const int* len_msg);
void allpropssat(const char* inputspec, const double* input1, const double* input2, double* p,
                 double* t, double* v, double* d, double* h, double* s, double* u, double* q,
                 double* x, double* y, double* cv, double* cp, double* c, double* alpha,
                 double* beta, double* chi, double* fi, double* ksi, double* psi, double* zeta,
                 double* theta, double* kappa, double* gamma, double* eta, double* lambda,
                 double* d_liq, double* d_vap, double* h_liq, double* h_vap, double* t_sat,
                 double* dd_liq_dp, double* dd_vap_dp, double* dh_liq_dp, double* dh_vap_dp,
                 double* dt_sat_dp, char* errormsg, const int* len_spec, const int* len_msg);
void alltransprops(const char* inputspec, const double* input1, const double* input2,
                   double* eta, double* deta_dt, double* deta_drho, double* lambda,
                   double* dlambda_dt, double* dlambda_drho, double* sigma, char* errormsg,
                   const int* len_spec, const int* len_msg);
void zflow_vu(double* p, double* t, const double* v, double* h, double* s, const double* u,
              double* alpha, double* beta, double* chi, double* fi, double* zeta, double* g,
              char* errormsg, const int* len_msg);

/* Phase envelope of the selected mixture. Nothing is written beyond the extents
 * of the descriptors; npnt counts the points written to all four arrays. */
void saturationline(int* npnt, const scriptbind_descriptor* t, const scriptbind_descriptor* p,
                    const scriptbind_descriptor* x, const scriptbind_descriptor* y,
                    char* errormsg, const int* len_msg);
void isoline(const char* isospec, const double* isovalue, const char* runspec,
             const char* calcspec, const double* runmin, const double* runmax, const int* npnt,
             double* runvalues, double* calcvalues, char* errormsg, const int* len_iso,
             const int* len_run, const int* len_calc, const int* len_msg);

/* Fitting entries. */
void psat_k1(const double* k1, const double* t, double* psat, char* errormsg, const int* len_msg);
void xy_a_alfa(const double* a12, const double* a21, const double* alfa, const double* p,
               const double* t, double* x, double* y, char* errormsg, const int* len_msg);
void xy_kij(const double* kij, const double* p, const double* t, double* x, double* y,
            char* errormsg, const int* len_msg);
/* Not available in this build: they answer -8888.8 and "No errors". */
void prho_mset(const double* m, const double* sigma, const double* epsk, const double* t,
               double* psat, double* rho, char* errormsg, const int* len_msg);
void prho_mseekt(const double* m, const double* sigma, const double* epsk, const double* eassoc,
                 const double* vassoc, const double* t, double* psat, double* rho,
                 char* errormsg, const int* len_msg);
void prho_msemut(const double* m, const double* sigma, const double* epsk, const double* moment,
                 const double* t, double* psat, double* rho, char* errormsg, const int* len_msg);
void p_kij(const double* kij, const double* t, const double* q, double* p, char* errormsg,
           const int* len_msg);
void t_kij(const double* kij, const double* p, const double* q, double* t, char* errormsg,
           const int* len_msg);

#ifdef __cplusplus
}
#endif

#endif /* ENTHALPIX_SCRIPTBIND_H */
