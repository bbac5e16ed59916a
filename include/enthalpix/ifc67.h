#ifndef ENTHALPIX_IFC67_H
#define ENTHALPIX_IFC67_H
/* IFC-67 water and steam routines exported by libScriptBind.so.

   Units throughout: pressure bar, temperature degrees Celsius, specific volume
   m3/kg, enthalpy and internal energy kJ/kg, entropy and heat capacity
   kJ/(kg K). Every argument goes by address; a text's length follows the
   visible arguments as a size_t by value.

   Region finders rewrite their two values into the pair of the region code
   they return: 1, 2 (P, T); 3, 4 (v, T); 5, 6 (quality, saturation T); 7 the
   input was rejected and the values are unchanged.

   Nothing is re-entrant: the evaluation caches and the blocks below are
   process-wide; callers serialise their calls. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Limits and constants, read-only (36 values). */
extern const double pws_lc[36];
/* Boundary line between sub-regions 2 and 3: L0, L1, L2, 2 L2. */
extern const double pws_cl[4];

/* Error reporting: read at every report, so a caller's change applies to the next one. */
struct pws_err_block {
  int32_t channel;    /* output channel of the reports: 6 standard output, any other standard error */
  int32_t max_print;  /* reports printed while the counter is at most this */
  int32_t max_errors; /* past this count the stop records are written (once) */
  int32_t reserved;
  int32_t count;      /* error counter; only the caller resets it */
};
extern struct pws_err_block pwserr;

/* State of the last evaluation: P (sub-regions 1, 2), T (all), v (sub-region 3); words 4, 5 unused. */
extern double pws_cu[5];
/* Slope dps/dT of the saturation line, bar/K, left by psl1 and pws_tp. */
extern double pws_nt;

typedef double (*pws_function)(const double*, const double*);
typedef double (*pws_function3)(const double*, const double*, const double*);
typedef int (*pws_finder)(double*, double*, const double*);

/* Error report: name (not printed), code, values. */
void pwser(const char* name, const int32_t* code, const double* x, const double* y, size_t name_len);

/* Saturation line. */
double pws_pt(const double* t);
double psl1(const double* t);
double pws_tp(const double* p);

/* Sub-region 1 (P, T). */
void comt1(const double* p, const double* t);
double pws_c1(const double* p, const double* t);
double pws_d1(const double* p, const double* t);
double pws_e1(const double* p, const double* t);
double pws_f1(const double* p, const double* t);
double pws_h1(const double* p, const double* t);

/* Sub-region 2 (P, T). */
void comt2(const double* p, const double* t);
double pws_c2(const double* p, const double* t);
double pws_d2(const double* p, const double* t);
double pws_e2(const double* p, const double* t);
double pws_f2(const double* p, const double* t);
double pws_h2(const double* p, const double* t);

/* Sub-region 3 (v, T). */
void comt3(const double* v, const double* t);
double pws_a3(const double* v, const double* t);
double pws_d3(const double* v, const double* t);
double pws_e3(const double* v, const double* t);
double pws_f3(const double* v, const double* t);
double pws_h3(const double* v, const double* t);
double cp3e(void);

/* Iteration routines. */
double pws_i1(pws_function f, const double* x, const double* y, double* a, double* b, const double* tol);
double pws_i2(pws_function f, const double* x, const double* y, double* a, double* b, const double* tol);
double pws_i3(pws_function3 f, const double* x, const double* y, double* a, double* b, const double* tol);
void pws_id(pws_function f, const double* y1, pws_function g, const double* y2, double* va, double* vb, double* ta,
            double* tb, const double* tol);
double pws_it(const double* p);

/* Transport: viscosity Pa s, thermal conductivity W/(m K). */
double pws_ci(const double* v, const double* t);
double pws_cj(const double* v, const double* t);

/* Property driver: names such as "P,T,V,H,S,X,CP,DV,TC." into result[k]. */
void pwsftn(pws_finder finder, const double* x1, const double* x2, const char* names, double* result,
            size_t names_len);

/* Region finders. */
int pwsrpt(double* p, double* t, const double* tol);
int pwsrpx(double* p, double* x, const double* tol);
int pwsrtx(double* t, double* x, const double* tol);
int pwsrts(double* t, double* s, const double* tol);
int pwsrtv(double* t, double* v, const double* tol);
int pwsrth(double* t, double* h, const double* tol);
int pwsrtu(double* t, double* u, const double* tol);
int pwsrph(double* p, double* h, const double* tol);
int pwsrps(double* p, double* s, const double* tol);
int pwsrpv(double* p, double* v, const double* tol);
int pwsrpu(double* p, double* u, const double* tol);
int pwsrsx(double* s, double* x, const double* tol);
int pwsrvh(double* v, double* h, const double* tol);
int pwsrvs(double* v, double* s, const double* tol);
int pwsrvu(double* v, double* u, const double* tol);
int pwsrhs(double* h, double* s, const double* tol);
int pwsrus(double* u, double* s, const double* tol);

/* Caloric properties at (P, v) and at (T, s), every region and the two-phase region included. */
double pws_hp(const double* p, const double* v, const double* tol);
double pws_sp(const double* p, const double* v, const double* tol);
double pws_up(const double* p, const double* v, const double* tol);
double pws_ht(const double* t, const double* s, const double* tol);
double pws_ut(const double* t, const double* s, const double* tol);

#ifdef __cplusplus
}
#endif
#endif
