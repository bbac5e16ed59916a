// Forwarders from the suite's REFPROP calls to the user's library.
#include "refprop/refprop.hpp"

#include <array>
#include <string>

#include "common/notavail.hpp"
#include "common/textfield.hpp"
#include "refprop/binding.hpp"

namespace {

using common::NA;
using refprop_binding::Len;
using refprop_binding::Routines;

// Passes each call to the routine found by bind(), or fills the outputs with NA when there is
// none. Texts are first copied into fields of the library's fixed lengths, and messages return
// through a local buffer of the library's size. The flash routines share two helpers, one for each
// signature, chosen by a member pointer into the routine table. SETUP and RMIX also leave state in
// the binding, the component count and the gas constant, which other code reads later, so they
// must run before whatever depends on it.
constexpr int ncmax = 20;

// The library's message field: REFPROP writes all of it, the caller's may be shorter.
struct Herr {
  // Full library length, so the library can write its whole message whatever room the caller gave.
  // It starts blank, so a routine that writes nothing yields an empty message.
  char text[refprop_binding::herr_len];
  Herr() { common::fblank(text, sizeof text); }
  void copy_to(char* herr, std::size_t herr_len) const {
    common::fassign(herr, herr_len, common::ftrim_nul(text, sizeof text));
  }
};

// p must have room for 20 entries, whatever the number of components set up.
void na_array(double* p) {
  for (int i = 0; i < ncmax; ++i) p[i] = NA;
}

// Call it after bind() has returned null, as the message holds the reason of that failed attempt.
// ierr is 1, the same value SETUP uses for a bad component count.
void report_unavailable(int* ierr, char* herr, std::size_t herr_len) {
  *ierr = 1;
  common::fassign(herr, herr_len, refprop_binding::unavailable_message());
}

// Twelve flash outputs; x and y (20 entries each) sit at xpos and xpos + 1.
void flash_unavailable(const std::array<double*, 12>& out, int xpos, int* ierr, char* herr, std::size_t herr_len) {
  // The two composition arrays need 20 values each and the other ten outputs one. A wrong xpos
  // would write 20 values through a pointer to a single double.
  for (int i = 0; i < 12; ++i) {
    if (i == xpos || i == xpos + 1)
      na_array(out[i]);
    else
      *out[i] = NA;
  }
  report_unavailable(ierr, herr, herr_len);
}

// fn names a field of the routine table rather than a function, because the pointer in it exists
// only once bind() has succeeded. xpos matters only when the library is absent; otherwise the
// pointers go on in the caller's order.
void flash(refprop_binding::Flash* Routines::*fn, int xpos, double* a, double* b, double* z,
           const std::array<double*, 12>& o, int* ierr, char* herr, std::size_t herr_len) {
  const Routines* r = refprop_binding::bind();
  if (r == nullptr) return flash_unavailable(o, xpos, ierr, herr, herr_len);
  Herr h;
  (r->*fn)(a, b, z, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], o[9], o[10], o[11], ierr, h.text,
           refprop_binding::herr_len);
  h.copy_to(herr, herr_len);
}

// As flash, with the caller's flag k passed by address between z and the outputs. k is an input,
// so it is left alone when the library is not available.
void flashk(refprop_binding::FlashK* Routines::*fn, int xpos, double* a, double* b, double* z, int* k,
            const std::array<double*, 12>& o, int* ierr, char* herr, std::size_t herr_len) {
  const Routines* r = refprop_binding::bind();
  if (r == nullptr) return flash_unavailable(o, xpos, ierr, herr, herr_len);
  Herr h;
  (r->*fn)(a, b, z, k, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8], o[9], o[10], o[11], ierr, h.text,
           refprop_binding::herr_len);
  h.copy_to(herr, herr_len);
}

}  // namespace

ENTHALPIX_EXPORT void SETUP(int* nc, const char* hfiles, const char* hfmix, const char* hrf, int* ierr, char* herr,
                            std::size_t hfiles_len, std::size_t hfmix_len, std::size_t hrf_len, std::size_t herr_len) {
  const Routines* r = refprop_binding::bind();
  if (r == nullptr) return report_unavailable(ierr, herr, herr_len);
  // Checked before any path is read, since *nc decides how many fields of hfiles are walked. The
  // upper limit matches the 20-entry composition arrays.
  if (*nc < 1 || *nc > ncmax) {
    *ierr = 1;
    common::fassign(herr, herr_len, "[SETUP error] the number of components must be 1 to 20");
    return;
  }
  // The library takes the component paths as one text, joined by "|".
  std::string files;
  // Field i starts at i times hfiles_len, with no separator between fields. Trimming each one
  // first keeps its padding out of the joined text: "A.FLD" and "B.FLD" become "A.FLD|B.FLD".
  for (int i = 0; i < *nc; ++i) {
    if (i > 0) files += '|';
    files += common::ftrim_nul(hfiles + static_cast<std::size_t>(i) * hfiles_len, hfiles_len);
  }
  // On the heap because of its 10000 characters. The buffer must be exactly as long as the length
  // passed to the library.
  std::string fld(refprop_binding::setup_files_len, ' ');
  common::fassign(fld.data(), fld.size(), files);
  // The caller's fields may have other lengths than the library expects, so the mixing file and
  // reference code are copied into fields of 255 and 3 characters.
  char hmx[refprop_binding::path_len];
  common::fassign(hmx, sizeof hmx, common::ftrim_nul(hfmix, hfmix_len));
  char ref[refprop_binding::ref_len];
  common::fassign(ref, sizeof ref, common::ftrim_nul(hrf, hrf_len));
  // The library receives a copy, so the count stored below is the one the caller asked for, even
  // if the library were to write to its argument.
  int n = *nc;
  Herr h;
  r->SETUPdll(&n, fld.data(), hmx, ref, ierr, h.text, refprop_binding::setup_files_len, refprop_binding::path_len,
              refprop_binding::ref_len, refprop_binding::herr_len);
  h.copy_to(herr, herr_len);
  // Zero and negative codes count as success; only a positive one is an error. After an error the
  // previous count stays, and with it the pure or mixture choice of the derivative routines.
  if (*ierr <= 0) refprop_binding::set_component_count(*nc);
}

ENTHALPIX_EXPORT double WMOL(double* z) {
  const Routines* r = refprop_binding::bind();
  if (r == nullptr) return NA;
  // Starts as NA, so that value is returned if the library leaves the output unwritten.
  double wmm = NA;
  r->WMOLdll(z, &wmm);
  return wmm;
}

ENTHALPIX_EXPORT void CRITP(double* z, double* Tc, double* Pc, double* Dc, int* ierr, char* herr,
                            std::size_t herr_len) {
  const Routines* r = refprop_binding::bind();
  if (r == nullptr) {
    *Tc = *Pc = *Dc = NA;
    return report_unavailable(ierr, herr, herr_len);
  }
  // Only the message takes a detour through a local buffer; the numbers and ierr are written by
  // the library straight to the caller.
  Herr h;
  r->CRITPdll(z, Tc, Pc, Dc, ierr, h.text, refprop_binding::herr_len);
  h.copy_to(herr, herr_len);
}

// There is no ierr or message here, so NA in the four limits is the caller's only sign that the
// library is absent.
ENTHALPIX_EXPORT void LIMITS(const char* htyp, double* z, double* Tmin, double* Tmax, double* Dmax, double* Pmax,
                             std::size_t htyp_len) {
  const Routines* r = refprop_binding::bind();
  if (r == nullptr) {
    *Tmin = *Tmax = *Dmax = *Pmax = NA;
    return;
  }
  // The property code is fitted to the library's 3 characters, and the same constant is passed as
  // its length, so buffer and length must change together.
  char typ[refprop_binding::model_len];
  common::fassign(typ, sizeof typ, common::ftrim_nul(htyp, htyp_len));
  r->LIMITSdll(typ, z, Tmin, Tmax, Dmax, Pmax, refprop_binding::model_len);
}

// x sits after the outputs among T, P, D and the two phase densities.
#define FLASH(name, xpos)                                                                                             \
  ENTHALPIX_EXPORT void name(double* a, double* b, double* z, double* o1, double* o2, double* o3, double* o4,         \
                             double* o5, double* o6, double* o7, double* o8, double* o9, double* o10, double* o11,    \
                             double* o12, int* ierr, char* herr, std::size_t herr_len) {                              \
    flash(&Routines::name##dll, xpos, a, b, z, {o1, o2, o3, o4, o5, o6, o7, o8, o9, o10, o11, o12}, ierr, herr,       \
          herr_len);                                                                                                  \
  }
// name##dll forms the table field from the exported name, so TQFLSH reaches Routines::TQFLSHdll. A
// new routine therefore needs a field of that exact spelling.
#define FLASHK(name, xpos)                                                                                            \
  ENTHALPIX_EXPORT void name(double* a, double* b, double* z, int* k, double* o1, double* o2, double* o3,             \
                             double* o4, double* o5, double* o6, double* o7, double* o8, double* o9, double* o10,     \
                             double* o11, double* o12, int* ierr, char* herr, std::size_t herr_len) {                 \
    flashk(&Routines::name##dll, xpos, a, b, z, k, {o1, o2, o3, o4, o5, o6, o7, o8, o9, o10, o11, o12}, ierr,         \
           herr, herr_len);                                                                                           \
  }
// xpos is the zero-based place of x among the outputs: the number of T, P, D that are not inputs,
// plus two for Dl and Dv. TPFLSH returns D, Dl, Dv, x, giving 3; PHFLSH returns T, D, Dl, Dv, x,
// giving 4; HSFLSH returns all of T, P, D first, giving 5.
FLASH(TPFLSH, 3)
FLASH(PDFLSH, 3)
FLASH(TDFLSH, 3)
FLASH(PHFLSH, 4)
FLASH(PSFLSH, 4)
FLASH(PEFLSH, 4)
FLASH(DHFLSH, 4)
FLASH(DSFLSH, 4)
FLASH(DEFLSH, 4)
FLASH(HSFLSH, 5)
FLASHK(THFLSH, 4)
FLASHK(TSFLSH, 4)
FLASHK(TEFLSH, 4)
FLASHK(PQFLSH, 4)
FLASHK(TQFLSH, 4)
#undef FLASH
#undef FLASHK

ENTHALPIX_EXPORT void ABFL1(const char* ab, double* a, double* b, double* z, int* kph, int* kguess, double* Dmin,
                            double* Dmax, double* T, double* P, double* D, int* ierr, char* herr, std::size_t ab_len,
                            std::size_t herr_len) {
  const Routines* r = refprop_binding::bind();
  // Only T, P and D get NA; the density bounds Dmin and Dmax, the phase and the guess flag keep
  // the caller's values.
  if (r == nullptr) {
    *T = *P = *D = NA;
    return report_unavailable(ierr, herr, herr_len);
  }
  // The pair code is exactly two characters with no terminating NUL; its length travels
  // separately, ahead of the message length.
  char code[refprop_binding::abcode_len];
  common::fassign(code, sizeof code, common::ftrim_nul(ab, ab_len));
  Herr h;
  r->ABFL1dll(code, a, b, z, kph, kguess, Dmin, Dmax, T, P, D, ierr, h.text, refprop_binding::abcode_len,
              refprop_binding::herr_len);
  h.copy_to(herr, herr_len);
}

// No error code exists in this call, so an absent library shows only as NA in the eight outputs.
ENTHALPIX_EXPORT void THERM(double* T, double* D, double* z, double* P, double* e, double* h, double* s, double* Cv,
                            double* Cp, double* w, double* hjt) {
  const Routines* r = refprop_binding::bind();
  if (r == nullptr) {
    *P = *e = *h = *s = *Cv = *Cp = *w = *hjt = NA;
    return;
  }
  r->THERMdll(T, D, z, P, e, h, s, Cv, Cp, w, hjt);
}

ENTHALPIX_EXPORT void THERM2(double* T, double* D, double* z, double* o1, double* o2, double* o3, double* o4,
                             double* o5, double* o6, double* o7, double* o8, double* o9, double* o10, double* o11,
                             double* o12, double* o13, double* o14, double* o15, double* o16, double* o17, double* o18,
                             double* o19, double* o20, double* o21, double* o22) {
  const Routines* r = refprop_binding::bind();
  if (r == nullptr) {
    // Covers the two spare outputs too, so the caller must give valid pointers for all 22 even if
    // it ignores some.
    for (double* p : {o1, o2, o3, o4, o5, o6, o7, o8, o9, o10, o11, o12, o13, o14, o15, o16, o17, o18, o19, o20,
                      o21, o22})
      *p = NA;
    return;
  }
  r->THERM2dll(T, D, z, o1, o2, o3, o4, o5, o6, o7, o8, o9, o10, o11, o12, o13, o14, o15, o16, o17, o18, o19,
               o20, o21, o22);
}

// Both transport properties come from one call and share one ierr, so a nonzero code cannot be
// tied to eta or tcx alone.
ENTHALPIX_EXPORT void TRNPRP(double* T, double* D, double* z, double* eta, double* tcx, int* ierr, char* herr,
                             std::size_t herr_len) {
  const Routines* r = refprop_binding::bind();
  if (r == nullptr) {
    *eta = *tcx = NA;
    return report_unavailable(ierr, herr, herr_len);
  }
  Herr h;
  r->TRNPRPdll(T, D, z, eta, tcx, ierr, h.text, refprop_binding::herr_len);
  h.copy_to(herr, herr_len);
}

ENTHALPIX_EXPORT void SURFT(double* T, double* Dl, double* z, double* sigma, int* ierr, char* herr,
                            std::size_t herr_len) {
  const Routines* r = refprop_binding::bind();
  if (r == nullptr) {
    *sigma = NA;
    return report_unavailable(ierr, herr, herr_len);
  }
  // Declared only after the availability check, since the unavailable path writes the caller's
  // message directly.
  Herr h;
  r->SURFTdll(T, Dl, z, sigma, ierr, h.text, refprop_binding::herr_len);
  h.copy_to(herr, herr_len);
}

ENTHALPIX_EXPORT void FGCTY(double* T, double* D, double* z, double* f) {
  const Routines* r = refprop_binding::bind();
  // f is an array with one place per possible component, so 20 values are marked, not one.
  if (r == nullptr) return na_array(f);
  r->FGCTYdll(T, D, z, f);
}

// Takes T and D directly, whereas PHIK and PHIX expect the reduced tau and delta, which the caller
// gets from REDX.
ENTHALPIX_EXPORT double PHI0(int* itau, int* idel, double* T, double* D, double* z) {
  const Routines* r = refprop_binding::bind();
  if (r == nullptr) return NA;
  double phi = NA;
  r->PHI0dll(itau, idel, T, D, z, &phi);
  return phi;
}

// icomp picks one component's own function, so no composition is passed; PHIX below is the mixture
// form and needs z.
ENTHALPIX_EXPORT double PHIK(int* icomp, int* itau, int* idel, double* tau, double* delta) {
  const Routines* r = refprop_binding::bind();
  if (r == nullptr) return NA;
  double phi = NA;
  r->PHIKdll(icomp, itau, idel, tau, delta, &phi);
  return phi;
}

ENTHALPIX_EXPORT double PHIX(int* itau, int* idel, double* tau, double* delta, double* z) {
  const Routines* r = refprop_binding::bind();
  if (r == nullptr) return NA;
  // The library returns the value through its last argument; this local turns it into a function
  // result.
  double phi = NA;
  r->PHIXdll(itau, idel, tau, delta, z, &phi);
  return phi;
}

// Gives the reducing temperature and density for composition z. With the library absent both are
// NA, a negative number, so a caller that forms tau from them without checking gets a meaningless
// value.
ENTHALPIX_EXPORT void REDX(double* z, double* Tred, double* Dred) {
  const Routines* r = refprop_binding::bind();
  if (r == nullptr) {
    *Tred = *Dred = NA;
    return;
  }
  r->REDXdll(z, Tred, Dred);
}

ENTHALPIX_EXPORT void RMIX(double* z) {
  const Routines* r = refprop_binding::bind();
  if (r == nullptr) {
    // Overwrites the stored constant too, so that a value from an earlier composition is not taken
    // for the current one.
    refprop_binding::set_gas_constant(NA);
    return;
  }
  double R = NA;
  // The result goes to the binding instead of the caller, so gas_constant() reflects the last
  // composition passed here. Code that needs it for another z must call RMIX again first.
  r->RMIX2dll(z, &R);
  refprop_binding::set_gas_constant(R);
}

ENTHALPIX_EXPORT void refprop_available(int* available, char* reason, std::size_t reason_len) {
  // The query itself tries to bind, so a call after the setting has been corrected can answer 1
  // where an earlier one answered 0.
  if (refprop_binding::bind() != nullptr) {
    *available = 1;
    // Blanks the whole field, so no reason from an earlier failed query stays in the caller's
    // buffer.
    common::fblank(reason, reason_len);
    return;
  }
  *available = 0;
  // Read after bind() has failed, so the text describes this attempt rather than an older one.
  common::fassign(reason, reason_len, refprop_binding::unavailable_message());
}
