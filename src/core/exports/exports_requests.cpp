// The public C interface of the property requests, saturation sets, derivative
// entries, reference state and information entries: thin wrappers over the core's
// C++ procedures. Array views arrive as twelve-word records and are checked before
// anything is read or written through them.
#include <cstdint>
#include <string_view>

#include "common/export.hpp"
#include "common/notavail.hpp"
#include "common/textfield.hpp"
#include "core/interface/refstate.hpp"
#include "core/interface/requests.hpp"
#include "enthalpix/enthalpix.h"

namespace em = enthalpix_main;
namespace er = enthalpix_refstate;
using adapter_frame::RealView;

namespace {

// A caller's array record as a view; false for a record that cannot be one (null,
// element length other than 8, wrong rank, negative extent, stride not a whole
// number of elements).
bool to_view(const enthalpix_array* a, int rank, RealView& v) {
  // The null test must come first, since the other tests read the record. Element length 8 admits
  // doubles only, and the rank must be exactly the one the entry expects.
  if (a == nullptr || a->base == 0 || a->elem_len != 8 || a->rank != rank) return false;
  // An extent of 0 passes as an empty array. A negative stride passes too if it is a whole number
  // of elements: -16 bytes gives -2, an array walked backwards.
  if (a->extent1 < 0 || a->stride1 % 8 != 0) return false;
  // The base address travels as an integer inside the record. The view only points at the caller's
  // memory and owns nothing, so it must not outlive the call.
  v.data = reinterpret_cast<double*>(static_cast<std::intptr_t>(a->base));
  v.extent[0] = static_cast<std::ptrdiff_t>(a->extent1);
  // Records count strides in bytes, views in elements: every third double has a byte stride of 24
  // and an element stride of 3.
  v.stride[0] = static_cast<std::ptrdiff_t>(a->stride1 / 8);
  // By now the first dimension is already stored, so a refusal here leaves the view half filled;
  // callers must not use a view after a false result.
  if (rank == 2) {
    if (a->extent2 < 0 || a->stride2 % 8 != 0) return false;
    v.extent[1] = static_cast<std::ptrdiff_t>(a->extent2);
    // A closely packed matrix with 5 rows, stored column by column, has byte strides 8 and 40,
    // which become 1 and 5.
    v.stride[1] = static_cast<std::ptrdiff_t>(a->stride2 / 8);
  } else {
    // A rank-1 array is described as one column, so the second dimension holds a single entry and
    // adds no offset.
    v.extent[1] = 1;
    v.stride[1] = 0;
  }
  return true;
}

// Sets the text only. Each entry decides for itself what its outputs hold after a refusal.
void bad_array(char* msg, std::size_t msg_len) {
  common::fassign(msg, msg_len, "Error in Enthalpix: invalid array descriptor.");
}

}  // namespace

// ---- property requests ------------------------------------------------------------------

ENTHALPIX_EXPORT double calcprop(const char* OutputName, const char* InputSpec, const double* Input1,
                                 const double* Input2, char* ErrorMsg, size_t OutputName_len, size_t InputSpec_len,
                                 size_t ErrorMsg_len) {
  // The namespace must stay in the call: the exported function has the same name, and an
  // unqualified call would reach this wrapper again and recurse. Text arguments travel without a
  // terminator; their lengths follow at the end in the order of the texts, so a new text argument
  // needs its length in the matching place.
  return em::calcprop(OutputName, InputSpec, Input1, Input2, ErrorMsg, OutputName_len, InputSpec_len, ErrorMsg_len);
}

// Generates the single-output entries, which share one signature: a specifier, two inputs, a
// message, and the result as return value. cname is the exported symbol and fn the core's
// procedure, so the two may differ.
#define ENTHALPIX_EXPORT_SINGLE(cname, fn)                                                                      \
  ENTHALPIX_EXPORT double cname(const char* InputSpec, const double* Input1, const double* Input2, char* ErrorMsg, \
                                size_t InputSpec_len, size_t ErrorMsg_len) {                                    \
    return em::fn(InputSpec, Input1, Input2, ErrorMsg, InputSpec_len, ErrorMsg_len);                            \
  }
// Each line here adds a public symbol, so renaming a first argument breaks programs linked against
// the library. Only enthalpix_gamma differs from the procedure it calls, which is gamma.
ENTHALPIX_EXPORT_SINGLE(pressure, pressure)
ENTHALPIX_EXPORT_SINGLE(temperature, temperature)
ENTHALPIX_EXPORT_SINGLE(specvolume, specvolume)
ENTHALPIX_EXPORT_SINGLE(density, density)
ENTHALPIX_EXPORT_SINGLE(enthalpy, enthalpy)
ENTHALPIX_EXPORT_SINGLE(entropy, entropy)
ENTHALPIX_EXPORT_SINGLE(intenergy, intenergy)
ENTHALPIX_EXPORT_SINGLE(gibbsenergy, gibbsenergy)
ENTHALPIX_EXPORT_SINGLE(helmholtzenergy, helmholtzenergy)
ENTHALPIX_EXPORT_SINGLE(vaporqual, vaporqual)
ENTHALPIX_EXPORT_SINGLE(heatcapv, heatcapv)
ENTHALPIX_EXPORT_SINGLE(heatcapp, heatcapp)
ENTHALPIX_EXPORT_SINGLE(soundspeed, soundspeed)
ENTHALPIX_EXPORT_SINGLE(alpha, alpha)
ENTHALPIX_EXPORT_SINGLE(beta, beta)
ENTHALPIX_EXPORT_SINGLE(chi, chi)
ENTHALPIX_EXPORT_SINGLE(fi, fi)
ENTHALPIX_EXPORT_SINGLE(ksi, ksi)
ENTHALPIX_EXPORT_SINGLE(psi, psi)
ENTHALPIX_EXPORT_SINGLE(zeta, zeta)
ENTHALPIX_EXPORT_SINGLE(theta, theta)
ENTHALPIX_EXPORT_SINGLE(kappa, kappa)
ENTHALPIX_EXPORT_SINGLE(enthalpix_gamma, gamma)
ENTHALPIX_EXPORT_SINGLE(viscosity, viscosity)
ENTHALPIX_EXPORT_SINGLE(thermcond, thermcond)
ENTHALPIX_EXPORT_SINGLE(surftens, surftens)
#undef ENTHALPIX_EXPORT_SINGLE

ENTHALPIX_EXPORT void liquidcmp(const char* InputSpec, const double* Input1, const double* Input2, double* x,
                                char* ErrorMsg, size_t InputSpec_len, size_t ErrorMsg_len) {
  // x is a bare pointer without an extent, so nothing here can check its size; the caller must
  // provide room for every component the core writes.
  em::liquidcmp(InputSpec, Input1, Input2, x, ErrorMsg, InputSpec_len, ErrorMsg_len);
}

// Same arrangement as liquidcmp, with the result in y, again without a size to check.
ENTHALPIX_EXPORT void vaporcmp(const char* InputSpec, const double* Input1, const double* Input2, double* y,
                               char* ErrorMsg, size_t InputSpec_len, size_t ErrorMsg_len) {
  em::vaporcmp(InputSpec, Input1, Input2, y, ErrorMsg, InputSpec_len, ErrorMsg_len);
}

// The message is the caller's only sign of failure, since the function returns nothing and phi
// carries no status.
ENTHALPIX_EXPORT void fugacoef(const char* InputSpec, const double* Input1, const double* Input2, double* phi,
                               char* ErrorMsg, size_t InputSpec_len, size_t ErrorMsg_len) {
  em::fugacoef(InputSpec, Input1, Input2, phi, ErrorMsg, InputSpec_len, ErrorMsg_len);
}

ENTHALPIX_EXPORT void allprops(const char* InputSpec, const double* Input1, const double* Input2, double* P,
                               double* T, double* v, double* d, double* h, double* s, double* u, double* q, double* x,
                               double* y, double* cv, double* cp, double* c, double* alpha, double* beta,
                               double* chi, double* fi, double* ksi, double* psi, double* zeta, double* theta,
                               double* kappa, double* gamma, double* eta, double* lambda, char* ErrorMsg,
                               size_t InputSpec_len, size_t ErrorMsg_len) {
  // All 25 outputs are pointers to double, so the compiler cannot notice two exchanged names.
  // Compare the order with the core's declaration whenever either side changes.
  em::allprops(InputSpec, Input1, Input2, P, T, v, d, h, s, u, q, x, y, cv, cp, c, alpha, beta, chi, fi, ksi, psi,
               zeta, theta, kappa, gamma, eta, lambda, ErrorMsg, InputSpec_len, ErrorMsg_len);
}

ENTHALPIX_EXPORT void allpropssu2(const char* InputSpec, const double* Input1, const double* Input2, double* P,
                                  double* T, double* d, double* s, double* u, double* cv, double* c2, double* alpha,
                                  double* beta, char* ErrorMsg, size_t InputSpec_len, size_t ErrorMsg_len) {
  // A reduced set: v, h and q are absent, and c2 takes the place that c has in allprops. The two
  // argument lists are therefore not interchangeable.
  em::allpropssu2(InputSpec, Input1, Input2, P, T, d, s, u, cv, c2, alpha, beta, ErrorMsg, InputSpec_len,
                  ErrorMsg_len);
}

ENTHALPIX_EXPORT void allpropsqor(const char* InputSpec, const double* Input1, const double* Input2, double* P,
                                  double* T, double* v, double* d, double* h, double* s, double* u, double* cv,
                                  double* cp, double* c, double* alpha, double* beta, double* zeta, double* eta,
                                  double* lambda, double* r1, double* r2, double* r3, double* r4, char* ErrorMsg,
                                  size_t InputSpec_len, size_t ErrorMsg_len) {
  // Follows allprops with some properties left out, then adds the four slots r1 to r4 between
  // lambda and the message.
  em::allpropsqor(InputSpec, Input1, Input2, P, T, v, d, h, s, u, cv, cp, c, alpha, beta, zeta, eta, lambda, r1, r2,
                  r3, r4, ErrorMsg, InputSpec_len, ErrorMsg_len);
}

ENTHALPIX_EXPORT void alltransprops(const char* InputSpec, const double* Input1, const double* Input2, double* eta,
                                    double* deta_dT, double* deta_drho, double* lambda, double* dlambda_dT,
                                    double* dlambda_drho, double* sigma, char* ErrorMsg, size_t InputSpec_len,
                                    size_t ErrorMsg_len) {
  // Takes any input pair through the specifier and also returns sigma, which alltransprops_old has
  // no argument for.
  em::alltransprops(InputSpec, Input1, Input2, eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho, sigma,
                    ErrorMsg, InputSpec_len, ErrorMsg_len);
}

ENTHALPIX_EXPORT void alltransprops_old(const double* T, const double* d, double* eta, double* deta_dT,
                                        double* deta_drho, double* lambda, double* dlambda_dT, double* dlambda_drho,
                                        char* ErrorMsg, size_t ErrorMsg_len) {
  // No specifier here: the state is fixed as temperature and density, in that order.
  em::alltransprops_old(T, d, eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho, ErrorMsg, ErrorMsg_len);
}

ENTHALPIX_EXPORT void zflow_vu(double* P, double* T, const double* v, double* h, double* s, const double* u,
                               double* alpha, double* beta, double* chi, double* fi, double* zeta, double* G,
                               char* ErrorMsg, size_t ErrorMsg_len) {
  // The input pair is fixed by the signature: v and u are the only constant arguments. P and T
  // stand first but can be written, so the caller must pass variables it is ready to see changed.
  em::zflow_vu(P, T, v, h, s, u, alpha, beta, chi, fi, zeta, G, ErrorMsg, ErrorMsg_len);
}

ENTHALPIX_EXPORT void inputconversion(const char* InputSpec, const double* Input1, const double* Input2,
                                      double* Input1Int, double* Input2Int, size_t InputSpec_len) {
  // The converted inputs go to separate slots, and the caller's own values stay as they were.
  em::inputconversion(InputSpec, Input1, Input2, Input1Int, Input2Int, InputSpec_len);
}

// Value and Result are separate here, unlike in the alloutputconv family, where one pointer serves
// for both.
ENTHALPIX_EXPORT void outputconversion(const char* Symbol, const double* Value, double* Result, size_t Symbol_len) {
  em::outputconversion(Symbol, Value, Result, Symbol_len);
}

ENTHALPIX_EXPORT void outputconversion_cnc(const char* InputSpec, const enthalpix_array* Cnc, const char* Symbol,
                                           const double* Value, double* Result, size_t InputSpec_len,
                                           size_t Symbol_len) {
  RealView c;
  // This entry has no message field, so a refused record cannot be reported. The conversion goes
  // on with an empty default view in place of the composition.
  if (!to_view(Cnc, 1, c)) c = RealView{};
  em::outputconversion_cnc(InputSpec, c, Symbol, Value, Result, InputSpec_len, Symbol_len);
}

ENTHALPIX_EXPORT void alloutputconv(double* P, double* T, double* v, double* d, double* h, double* s, double* u,
                                    double* cv, double* cp, double* c, double* alpha, double* beta, double* chi,
                                    double* fi, double* ksi, double* psi, double* zeta, double* theta, double* kappa,
                                    double* eta, double* lambda) {
  // There are no separate result arguments: each pointer brings a value in and takes the converted
  // one back. A caller that still needs the unconverted numbers has to copy them first.
  em::alloutputconv(P, T, v, d, h, s, u, cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, eta, lambda);
}

ENTHALPIX_EXPORT void alloutputconvsu2(double* P, double* T, double* d, double* s, double* u, double* cv, double* c2,
                                       double* alpha, double* beta) {
  // Works in place like alloutputconv, on the nine values that allpropssu2 delivers and in the
  // same order.
  em::alloutputconvsu2(P, T, d, s, u, cv, c2, alpha, beta);
}

ENTHALPIX_EXPORT void alloutputconvqor(double* P, double* T, double* v, double* d, double* h, double* s, double* u,
                                       double* cv, double* cp, double* c, double* alpha, double* beta, double* zeta,
                                       double* eta, double* lambda) {
  // The in-place counterpart of allpropsqor; r1 to r4 have no argument here and so keep their
  // values.
  em::alloutputconvqor(P, T, v, d, h, s, u, cv, cp, c, alpha, beta, zeta, eta, lambda);
}

ENTHALPIX_EXPORT void alloutputconvext(double* P, double* T, double* v, double* d, double* h, double* s, double* u,
                                       const enthalpix_array* x, const enthalpix_array* y, double* v_liq,
                                       double* d_liq, double* h_liq, double* s_liq, double* u_liq, double* v_vap,
                                       double* d_vap, double* h_vap, double* s_vap, double* u_vap, char* ErrorMsg,
                                       size_t ErrorMsg_len) {
  RealView xv, yv;
  // Both records must pass before anything is converted, so a refusal never leaves a
  // half-converted set: all values stay as the caller passed them, and only the message tells that
  // nothing was done.
  if (!to_view(x, 1, xv) || !to_view(y, 1, yv)) {
    bad_array(ErrorMsg, ErrorMsg_len);
    return;
  }
  em::alloutputconvext(P, T, v, d, h, s, u, xv, yv, v_liq, d_liq, h_liq, s_liq, u_liq, v_vap, d_vap, h_vap, s_vap,
                       u_vap, ErrorMsg, ErrorMsg_len);
}

// ---- saturation sets ---------------------------------------------------------------------

ENTHALPIX_EXPORT void allpropssat(const char* InputSpec, const double* Input1, const double* Input2, double* P,
                                  double* T, double* v, double* d, double* h, double* s, double* u, double* q,
                                  double* x, double* y, double* cv, double* cp, double* c, double* alpha,
                                  double* beta, double* chi, double* fi, double* ksi, double* psi, double* zeta,
                                  double* theta, double* kappa, double* gamma, double* eta, double* lambda,
                                  double* d_liq, double* d_vap, double* h_liq, double* h_vap, double* T_sat,
                                  double* dd_liq_dP, double* dd_vap_dP, double* dh_liq_dP, double* dh_vap_dP,
                                  double* dT_sat_dP, char* ErrorMsg, size_t InputSpec_len, size_t ErrorMsg_len) {
  // The first 25 outputs are those of allprops in the same order. Ten saturation values follow:
  // five properties, then their five derivatives with respect to pressure, again in matching
  // order.
  em::allpropssat(InputSpec, Input1, Input2, P, T, v, d, h, s, u, q, x, y, cv, cp, c, alpha, beta, chi, fi, ksi, psi,
                  zeta, theta, kappa, gamma, eta, lambda, d_liq, d_vap, h_liq, h_vap, T_sat, dd_liq_dP, dd_vap_dP,
                  dh_liq_dP, dh_vap_dP, dT_sat_dP, ErrorMsg, InputSpec_len, ErrorMsg_len);
}

ENTHALPIX_EXPORT void modelica_p(const double* P, double* d_liq, double* d_vap, double* h_liq, double* h_vap,
                                 double* T_sat, double* dd_liq_dP, double* dd_vap_dP, double* dh_liq_dP,
                                 double* dh_vap_dP, double* dT_sat_dP, char* ErrorMsg, size_t ErrorMsg_len) {
  // The same ten saturation values as at the end of allpropssat, from the pressure alone.
  em::modelica_p(P, d_liq, d_vap, h_liq, h_vap, T_sat, dd_liq_dP, dd_vap_dP, dh_liq_dP, dh_vap_dP, dT_sat_dP, ErrorMsg,
                 ErrorMsg_len);
}

ENTHALPIX_EXPORT void modelica_p_mix(const double* P, const double* T, double* d_liq, double* d_vap, double* h_liq,
                                     double* h_vap, double* T_sat, double* dd_liq_dP, double* dd_vap_dP,
                                     double* dh_liq_dP, double* dh_vap_dP, double* dT_sat_dP, char* ErrorMsg,
                                     size_t ErrorMsg_len) {
  // Adds a temperature input after the pressure; the outputs keep the order of modelica_p.
  em::modelica_p_mix(P, T, d_liq, d_vap, h_liq, h_vap, T_sat, dd_liq_dP, dd_vap_dP, dh_liq_dP, dh_vap_dP, dT_sat_dP,
                     ErrorMsg, ErrorMsg_len);
}

ENTHALPIX_EXPORT void allpropssatext(const char* InputSpec, const double* Input1, const double* Input2, double* P,
                                     double* T, double* v, double* d, double* h, double* s, double* u, double* q,
                                     const enthalpix_array* x, const enthalpix_array* y, double* v_liq,
                                     double* d_liq, double* h_liq, double* s_liq, double* u_liq, double* v_vap,
                                     double* d_vap, double* h_vap, double* s_vap, double* u_vap, char* ErrorMsg,
                                     size_t InputSpec_len, size_t ErrorMsg_len) {
  RealView xv, yv;
  // Unlike alloutputconvext, the scalars here are pure results, so the 18 of them are set to NA on
  // refusal instead of being left with old contents. x and y are not touched, since at least one
  // has no usable view. The output pointers themselves are not tested and must be valid.
  if (!to_view(x, 1, xv) || !to_view(y, 1, yv)) {
    // Refused before any request: every value the caller reads is not available.
    for (double* o : {P, T, v, d, h, s, u, q, v_liq, d_liq, h_liq, s_liq, u_liq, v_vap, d_vap, h_vap, s_vap, u_vap})
      *o = common::NA;
    bad_array(ErrorMsg, ErrorMsg_len);
    return;
  }
  // From here on the core fills the scalars and the two views; the extents go along inside the
  // views.
  em::allpropssatext(InputSpec, Input1, Input2, P, T, v, d, h, s, u, q, xv, yv, v_liq, d_liq, h_liq, s_liq, u_liq,
                     v_vap, d_vap, h_vap, s_vap, u_vap, ErrorMsg, InputSpec_len, ErrorMsg_len);
}

ENTHALPIX_EXPORT void saturation_line(int* nPnt, const enthalpix_array* T, const enthalpix_array* P,
                                      const enthalpix_array* X, const enthalpix_array* Y, char* ErrorMsg,
                                      size_t ErrorMsg_len) {
  RealView tv, pv, xv, yv;
  // T and P must be rank 1, X and Y rank 2. A rank-1 record for X is refused even when it would
  // hold enough values. The tests stop at the first bad record, and the message does not say which
  // one it was.
  if (!to_view(T, 1, tv) || !to_view(P, 1, pv) || !to_view(X, 2, xv) || !to_view(Y, 2, yv)) {
    *nPnt = 0;  // no point written: a caller must not read what its count held before
    bad_array(ErrorMsg, ErrorMsg_len);
    return;
  }
  // nPnt is passed as a pointer the core can write, so the caller should read the count from it
  // afterwards rather than assume the array size.
  em::saturation_line(nPnt, tv, pv, xv, yv, ErrorMsg, ErrorMsg_len);
}

// ---- two-phase and CAPE-OPEN derivatives ------------------------------------------------

ENTHALPIX_EXPORT void capeopenderiv(const char* InputSpec, const double* Input1, const double* Input2,
                                    const enthalpix_array* dV, const enthalpix_array* dH, const enthalpix_array* dS,
                                    const enthalpix_array* dG, const enthalpix_array* LnPhi, char* ErrorMsg,
                                    size_t InputSpec_len, size_t ErrorMsg_len) {
  RealView a, b, c, d, l;
  // Four vectors and one matrix: only LnPhi is rank 2. One bad record refuses the whole request,
  // even if the other four are usable.
  if (!to_view(dV, 1, a) || !to_view(dH, 1, b) || !to_view(dS, 1, c) || !to_view(dG, 1, d) ||
      !to_view(LnPhi, 2, l)) {
    // The output arrays keep their earlier contents after a refusal, so the caller has to look at
    // the message before reading them.
    bad_array(ErrorMsg, ErrorMsg_len);
    return;
  }
  // The views a, b, c, d and l stand for dV, dH, dS, dG and LnPhi. They share one type, so only
  // their order keeps the results apart.
  em::capeopenderiv(InputSpec, Input1, Input2, a, b, c, d, l, ErrorMsg, InputSpec_len, ErrorMsg_len);
}

ENTHALPIX_EXPORT void mytwophasederiv(const char* InputSpec, const double* Input1, const double* Input2,
                                      const enthalpix_array* A, const enthalpix_array* B, char* ErrorMsg,
                                      size_t InputSpec_len, size_t ErrorMsg_len) {
  // Checks and refusal are the same as in twophasederiv; the two entries differ only in the core
  // procedure they call.
  RealView a, b;
  if (!to_view(A, 1, a) || !to_view(B, 1, b)) {
    bad_array(ErrorMsg, ErrorMsg_len);
    return;
  }
  em::mytwophasederiv(InputSpec, Input1, Input2, a, b, ErrorMsg, InputSpec_len, ErrorMsg_len);
}

ENTHALPIX_EXPORT void twophasederiv(const char* InputSpec, const double* Input1, const double* Input2,
                                    const enthalpix_array* A, const enthalpix_array* B, char* ErrorMsg,
                                    size_t InputSpec_len, size_t ErrorMsg_len) {
  RealView a, b;
  // A and B must both be rank 1. On refusal neither is written, and only the message changes.
  if (!to_view(A, 1, a) || !to_view(B, 1, b)) {
    bad_array(ErrorMsg, ErrorMsg_len);
    return;
  }
  em::twophasederiv(InputSpec, Input1, Input2, a, b, ErrorMsg, InputSpec_len, ErrorMsg_len);
}

// ---- reference state -----------------------------------------------------------------------

ENTHALPIX_EXPORT void setrefstate(const double* Tref, const double* Pref, char* ErrorMsg, size_t ErrorMsg_len) {
  // The reference-state entries go to enthalpix_refstate rather than enthalpix_main. The state set
  // here is kept between calls, which is why separate entries exist to update, read and release
  // it.
  er::setrefstate(Tref, Pref, ErrorMsg, ErrorMsg_len);
}

ENTHALPIX_EXPORT void setrefstate_nondim(const double* Tref, const double* Pref, const double* vref, char* ErrorMsg,
                                         size_t ErrorMsg_len) {
  // Takes a reference volume in addition to temperature and pressure.
  er::setrefstate_nondim(Tref, Pref, vref, ErrorMsg, ErrorMsg_len);
}

// No values are passed, so the update can rest only on what the core has kept from before.
ENTHALPIX_EXPORT void updaterefstate(char* ErrorMsg, size_t ErrorMsg_len) { er::updaterefstate(ErrorMsg, ErrorMsg_len); }

ENTHALPIX_EXPORT void updaterefstate_nondim(char* ErrorMsg, size_t ErrorMsg_len) {
  er::updaterefstate_nondim(ErrorMsg, ErrorMsg_len);
}

ENTHALPIX_EXPORT void getrefstate(double* Tref, double* Pref, double* vref, char* ErrorMsg, size_t ErrorMsg_len) {
  // All three values are returned through pointers, vref included, so the caller needs a variable
  // for it even when only temperature and pressure are of interest.
  er::getrefstate(Tref, Pref, vref, ErrorMsg, ErrorMsg_len);
}

// Has neither a message nor a return value; isrefstateset is the way to ask for the state
// afterwards.
ENTHALPIX_EXPORT void releaserefstate(void) { er::releaserefstate(); }

ENTHALPIX_EXPORT int isrefstateset(void) { return er::isrefstateset(); }

// The factor is the return value and there is no message field, so no error text can reach the
// caller from this entry.
ENTHALPIX_EXPORT double dimnondimconvfact(const char* Symbol, size_t Symbol_len) {
  return er::dimnondimconvfact(Symbol, Symbol_len);
}

// ---- information, version, inverse solution, isolines ------------------------------------

ENTHALPIX_EXPORT double mmol(char* ErrorMsg, size_t ErrorMsg_len) { return em::mmol(ErrorMsg, ErrorMsg_len); }
// Like mmol, pcrit, tmin and tmax, this takes neither a state nor a fluid name, so the answer
// depends on the fluid selected beforehand.
ENTHALPIX_EXPORT double tcrit(char* ErrorMsg, size_t ErrorMsg_len) { return em::tcrit(ErrorMsg, ErrorMsg_len); }
ENTHALPIX_EXPORT double pcrit(char* ErrorMsg, size_t ErrorMsg_len) { return em::pcrit(ErrorMsg, ErrorMsg_len); }
ENTHALPIX_EXPORT double tmin(char* ErrorMsg, size_t ErrorMsg_len) { return em::tmin(ErrorMsg, ErrorMsg_len); }
ENTHALPIX_EXPORT double tmax(char* ErrorMsg, size_t ErrorMsg_len) { return em::tmax(ErrorMsg, ErrorMsg_len); }

ENTHALPIX_EXPORT void allinfo(double* Mmol, double* Tcrit, double* Pcrit, double* Tmin, double* Tmax, char* ErrorMsg,
                              size_t ErrorMsg_len) {
  // Gives the same five values as the single entries in one call, with one message for all of
  // them.
  em::allinfo(Mmol, Tcrit, Pcrit, Tmin, Tmax, ErrorMsg, ErrorMsg_len);
}

// Version is a bare pointer, so the caller must have room for the whole record; the Tabulon
// adapter's, for example, holds four integers.
ENTHALPIX_EXPORT void ex_getversion(const char* Name, int* Version, size_t Name_len) {
  em::ex_getversion(Name, Version, Name_len);
}

ENTHALPIX_EXPORT void sublibtest(void) { em::sublibtest(); }

ENTHALPIX_EXPORT double solve(const char* FuncSpec, const double* FuncVal, const char* InputSpec, const int* Target,
                              const double* FixedVal, const double* MinVal, const double* MaxVal, char* ErrorMsg,
                              size_t FuncSpec_len, size_t InputSpec_len, size_t ErrorMsg_len) {
  // Three text lengths close the list, in the order FuncSpec, InputSpec, ErrorMsg. The numbers,
  // Target included, are passed by address and are constant, so the solution comes back only as
  // the return value.
  return em::solve(FuncSpec, FuncVal, InputSpec, Target, FixedVal, MinVal, MaxVal, ErrorMsg, FuncSpec_len,
                   InputSpec_len, ErrorMsg_len);
}

ENTHALPIX_EXPORT void isoline(const char* IsoSpec, const double* IsoValue, const char* RunSpec, const char* CalcSpec,
                              const double* RunMin, const double* RunMax, const int* nPnt, double* RunValues,
                              double* CalcValues, char* ErrorMsg, size_t IsoSpec_len, size_t RunSpec_len,
                              size_t CalcSpec_len, size_t ErrorMsg_len) {
  // RunValues and CalcValues are bare pointers, and nPnt is the only size given, so both need room
  // for that many values. Here nPnt is constant, whereas saturation_line can write its count back.
  em::isoline(IsoSpec, IsoValue, RunSpec, CalcSpec, RunMin, RunMax, nPnt, RunValues, CalcValues, ErrorMsg,
              IsoSpec_len, RunSpec_len, CalcSpec_len, ErrorMsg_len);
}
