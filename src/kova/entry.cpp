// The entry of libKova: the substance table, the property driver, the real-fluid entry, the
// information entry, the version and the banner, and their C exports.
#include <array>
#include <cstdio>
#include <initializer_list>

#include "common/export.hpp"
#include "common/fortran_io.hpp"
#include "common/notavail.hpp"
#include "kova/exports.hpp"
#include "kova/kova.hpp"
#include "kova/solvers.hpp"

namespace kova {

namespace {

// Turns a substance code and an input-pair number into a full set of properties, and exposes this
// through C functions. propzz looks up the routine set for the code and hands its function
// pointers to proxzz, which loads the substance constants into the shared blocks, runs the solver
// for the pair, adds derivatives and checks liquid answers. The constants must be loaded before
// the solver runs, since blocks is where the current substance is described. The exported wrappers
// check pointers and then forward to the functions of the same purpose in namespace kova.
constexpr int kFirstCode = 10;
constexpr int kLastCode = 45;

// Members are filled by position: constants, P-v-T, ideal gas, saturation, liquid, vapour,
// derivatives, pressure alone. The liquid and vapour routines share a signature, so swapping those
// two would still compile.
constexpr RoutineSet kWater{wh2oyy, ph2oyy, gh2oyy, sh2oyy, lh2oyy, vh2oyy, ch2oyy, ph2o_pressure};
constexpr RoutineSet kAmmonia{wnh3yy, pnh3yy, gnh3yy, snh3yy, lnh3yy, vnh3yy, cnh3yy,
                                pnh3_pressure};

// Builds one set by pasting the tag into the routine names, so each tag needs all eight functions
// declared under this pattern.
#define KOVA_SET(tag)                                                                     \
  RoutineSet {                                                                            \
    w##tag##yy, p##tag##yy, g##tag##yy, s##tag##yy, l##tag##yy, v##tag##yy, c##tag##yy,   \
        p##tag##_pressure                                                                 \
  }
// Position carries meaning: make_table maps indices 0 to 15 to codes 20 to 35 and 16 to 21 to
// codes 40 to 45, and vapour_equation_only relies on index 10 being code 30. Inserting an entry
// shifts all of these.
constexpr RoutineSet kSets[] = {
    KOVA_SET(ch4), KOVA_SET(eth), KOVA_SET(pro), KOVA_SET(but), KOVA_SET(ibu),  // 20-24
    KOVA_SET(pen), KOVA_SET(isp), KOVA_SET(hex), KOVA_SET(hep), KOVA_SET(oct),  // 25-29
    KOVA_SET(r11), KOVA_SET(r12), KOVA_SET(r13), KOVA_SET(r14), KOVA_SET(r22),  // 30-34
    KOVA_SET(r23),                                                              // 35
    KOVA_SET(sod), KOVA_SET(pot), KOVA_SET(rub), KOVA_SET(ces), KOVA_SET(mer),  // 40-44
    KOVA_SET(lit),                                                              // 45
};
#undef KOVA_SET

// Routine sets by substance code, from code 10; a null entry is a code the library does
// not serve.
constexpr std::array<const RoutineSet*, kLastCode - kFirstCode + 1> make_table() {
  // Value-initialised, so the codes not assigned below, 12 to 19 and 36 to 39, stay null.
  std::array<const RoutineSet*, kLastCode - kFirstCode + 1> t{};
  t[10 - kFirstCode] = &kWater;
  t[11 - kFirstCode] = &kAmmonia;
  for (int i = 0; i < 16; ++i) t[20 + i - kFirstCode] = &kSets[i];
  for (int i = 0; i < 6; ++i) t[40 + i - kFirstCode] = &kSets[16 + i];
  return t;
}
constexpr auto kTable = make_table();

// True for the P-v-T routine of a substance whose equation describes the vapour alone: the
// Martin-Hou refrigerants and the metals (codes 30 to 45).
bool vapour_equation_only(PRout prout) {
  // Compares function pointers because proxzz receives routines, not a code; water and ammonia are
  // not in kSets and give false.
  for (int i = 10; i < 22; ++i)
    if (kSets[i].p == prout) return true;
  return false;
}

// The molar gas constant of the library, J/(mol K).
constexpr double kMolarR = 8.31451;

}  // namespace

const RoutineSet* substance(int code) {
  // The range test must precede the subtraction and indexing. Callers get null both for codes out
  // of range and for gaps inside it, and have to test for it.
  if (code < kFirstCode || code > kLastCode) return nullptr;
  return kTable[code - kFirstCode];
}

void proxzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, double& cv,
            double& lnphi, double& dPdT, double& dPdv, double& d2PdT2, double& d2Pdv2,
            double& d2PdTdv, double& dcvdT, int pair, PRout prout, SRout srout, LRout lrout,
            VRout vrout, WRout wrout, CRout crout, int& err) {
  Critzz& c = blocks.critzz;
  Limszz& l = blocks.limszz;
  // Writes straight into the shared blocks through c and l; c.Tc is read again in the liquid check
  // at the end.
  wrout(c.R, c.Tc, c.pc, c.vc, l.Tmin, l.Tmax, l.vmin);
  blocks.vapour_only = vapour_equation_only(prout);
  switch (pair) {
    case 1: tpzz(T, P, v, u, h, s, x, prout, srout, lrout, vrout, err); break;
    case 2: tvzz(T, P, v, u, h, s, x, prout, srout, lrout, vrout, err); break;
    case 3: tszz(T, P, v, u, h, s, x, prout, srout, lrout, vrout, err); break;
    case 4: vpzz(T, P, v, u, h, s, x, prout, srout, lrout, vrout, err); break;
    case 5:
    case 6:
    // Three consecutive pair numbers share one solver, told apart by a selector from 1 to 3: pair
    // 6 calls vqzz with 2, and pair 10 calls pqzz with 3.
    case 7: vqzz(T, P, v, u, h, s, x, pair - 4, prout, srout, lrout, vrout, err); break;
    case 8:
    case 9:
    case 10: pqzz(T, P, v, u, h, s, x, pair - 7, prout, srout, lrout, vrout, err); break;
    // From here to pair 15 the solvers take vrout before lrout, the reverse of the cases above.
    case 11: pxzz(T, P, v, u, h, s, x, prout, srout, vrout, lrout, err); break;
    case 12: txzz(T, P, v, u, h, s, x, prout, srout, vrout, lrout, err); break;
    case 13: hszz(T, P, v, u, h, s, x, prout, srout, vrout, lrout, err); break;
    case 15: vxzz(T, P, v, u, h, s, x, prout, srout, vrout, lrout, err); break;
    case 30:
      tpezz(T, P, v, u, h, s, prout, srout, lrout, vrout, err);
      // These solvers have no x argument, so x is read from blocks after the call; the derivative
      // step and the liquid test below depend on it.
      x = blocks.unstzz;
      break;
    case 31:
    case 32:
    case 33:
      pqezz(T, P, v, u, h, s, pair - 30, prout, srout, lrout, vrout, err);
      x = blocks.unstzz;
      break;
    // Also catches the gaps, such as 14 and 16 to 29; the state and derivative arguments are left
    // as the caller passed them.
    default: err = 21; return;
  }
  // Code 28 is let through so that the derivative routine can zero its outputs for a two-phase x,
  // as cnh3yy does. After other errors the derivatives keep their previous values.
  if (err == 0 || err == 28)
    crout(T, P, v, x, cv, lnphi, dPdT, dPdv, d2PdT2, d2Pdv2, d2PdTdv, dcvdT, err);
  if (err != 0 || x != 0.0) return;
  // A liquid answer (x = 0).
  if (blocks.vapour_only) {
    // The saturated liquid of an equation of the vapour alone: its state comes from the
    // saturated pair, but the equation's derivatives at liquid density mean nothing.
    for (double* d : {&cv, &lnphi, &dPdT, &dPdv, &d2PdT2, &d2Pdv2, &d2PdTdv, &dcvdT}) *d = common::NA;
    // Leaving here also keeps the placeholder just stored in dPdv out of the slope test below.
    return;
  }
  // No liquid lies below the saturation pressure, nor where the pressure rises with volume.
  if (T < c.Tc) {
    double ps, dps;
    srout(T, ps, dps);
    // The relative margin of 1e-6 accepts a saturated liquid whose P falls just under ps by
    // rounding: with ps = 1000000, P = 999999.5 passes. The computed values stay in place; only
    // err changes.
    if (P < ps - 1e-6 * ps) err = kNoValidLiquid;
  }
  // Written as a negation so that a NaN slope is rejected along with zero and positive ones.
  if (!(dPdv < 0.0)) err = kNoValidLiquid;
}

void propzz(double& T, double& P, double& v, double& u, double& h, double& s, double& x, double& cv,
            double& lnphi, double& dPdT, double& dPdv, double& d2PdT2, double& d2Pdv2,
            double& d2PdTdv, double& dcvdT, int pair, int code, int& err) {
  const RoutineSet* r = substance(code);
  if (r == nullptr) {
    err = 51;
    return;
  }
  // Set before proxzz runs, which does not set it itself; it pairs the full P-v-T routine with the
  // pressure-only one of the same substance.
  blocks.fast = {r->p, r->pressure};
  proxzz(T, P, v, u, h, s, x, cv, lnphi, dPdT, dPdv, d2PdT2, d2Pdv2, d2PdTdv, dcvdT, pair, r->p,
         r->s, r->l, r->v, r->w, r->c, err);
}

void kova_info(int code, double w, double& M, double& Tc, double& Pc, double& Tmin, double& Tmax,
               int& err) {
  double R, vc, vmin;
  if (code == 1) {
    wairyy(R, Tc, Pc, vc, Tmin, Tmax, vmin);
    err = 0;
  } else if (code == 2) {
    // Moist air has no critical point.
    wmayy(w, R, Tc, Pc, Tmin, Tmax);
    // A status rather than a failure: R has been set, so M is still computed below.
    err = 54;
  } else if (const RoutineSet* r = substance(code); r != nullptr) {
    r->w(R, Tc, Pc, vc, Tmin, Tmax, vmin);
    err = 0;
  } else {
    // No constants routine has run: there is no gas constant for a molar mass.
    M = common::NA;
    // Tc, Pc, Tmin and Tmax are not written on this path.
    err = 50;
    return;
  }
  // R is per kilogram, so M comes out in kg/mol: for ammonia 8.31451 / 488.20981 is about 0.01703.
  M = kMolarR / R;
}

void getversion(int* version) {
  // The caller's array must have room for four ints.
  version[0] = 3;
  version[1] = 0;
  version[2] = 1;
  version[3] = 20;
}

void kova_sub() {
  common::fio::ListWriter w;
  w << "****** Hello from the Kova        ******";
  std::puts(w.str().c_str());
  std::fflush(stdout);
}

}  // namespace kova

ENTHALPIX_EXPORT void propzz(double* T, double* P, double* v, double* u, double* h, double* s,
                             double* x, double* cv, double* lnphi, double* dPdT, double* dPdv,
                             double* d2PdT2, double* d2Pdv2, double* d2PdTdv, double* dcvdT,
                             const int* pair, const int* code, int* err) {
  // Without err there is nowhere to report a problem, so the call returns with nothing written.
  if (err == nullptr) return;
  // A null argument gives 21, the same code proxzz uses for an unknown pair.
  if (!T || !P || !v || !u || !h || !s || !x || !cv || !lnphi || !dPdT || !dPdv || !d2PdT2 ||
      !d2Pdv2 || !d2PdTdv || !dcvdT || !pair || !code) {
    *err = 21;
    return;
  }
  kova::propzz(*T, *P, *v, *u, *h, *s, *x, *cv, *lnphi, *dPdT, *dPdv, *d2PdT2, *d2Pdv2, *d2PdTdv,
               *dcvdT, *pair, *code, *err);
}

ENTHALPIX_EXPORT void kova_info(const int* code, const double* w, double* M, double* Tc,
                                double* Pc, double* Tmin, double* Tmax, int* err) {
  if (err == nullptr) return;
  if (!code || !M || !Tc || !Pc || !Tmin || !Tmax) {
    *err = 50;
    return;
  }
  // w is the one optional input; it matters only for code 2, and null counts as 0.
  kova::kova_info(*code, w != nullptr ? *w : 0.0, *M, *Tc, *Pc, *Tmin, *Tmax, *err);
}

ENTHALPIX_EXPORT void progzz(double* T, double* P, double* v, double* u, double* h, double* s,
                             double* cv, const int* pair, const int* code, int* err) {
  if (err == nullptr) return;
  if (!T || !P || !v || !u || !h || !s || !cv || !pair || !code) {
    *err = 60;
    return;
  }
  kova::progzz(*T, *P, *v, *u, *h, *s, *cv, *pair, *code, *err);
}

ENTHALPIX_EXPORT void maprzz(double* T, double* P, double* v, double* u, double* h, double* s,
                             double* w, double* wl, double* phi, const int* mode, int* err) {
  if (err == nullptr) return;
  if (!T || !P || !v || !u || !h || !s || !w || !wl || !phi || !mode) {
    *err = 53;
    return;
  }
  kova::maprzz(*T, *P, *v, *u, *h, *s, *w, *wl, *phi, *mode, *err);
}

ENTHALPIX_EXPORT void libkova_getversion(int* version) {
  if (version != nullptr) kova::getversion(version);
}

ENTHALPIX_EXPORT void kova_sub() { kova::kova_sub(); }

// Release hook: the library holds nothing to release.
ENTHALPIX_EXPORT void uninit_kova() {}
