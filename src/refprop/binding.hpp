#pragma once
// Run-time binding of the user's REFPROP shared library.
//
// The library is never linked, shipped or read by the build: the setting
// ENTHALPIX_REFPROP (environment) names its absolute path, and bind() opens it
// (RTLD_NOW | RTLD_LOCAL, never closed) and looks every routine up under its
// exported name, the routine's name followed by "dll". Until every routine is
// found the library counts as not available and bind() tries again at the next
// call. The forms below are declared here, after REFPROP 10's documented
// interface: every argument by reference, each text's length last as a 64-bit
// value, in the order of the texts.
#include <cstdint>
#include <string>

namespace refprop_binding {

using Len = std::int64_t;

// Texts of the library's interface.
inline constexpr Len setup_files_len = 10000;  // the component paths joined by "|"
inline constexpr Len path_len = 255;           // the mixing-rule file path
inline constexpr Len herr_len = 255;           // every message
inline constexpr Len ref_len = 3;              // reference-state code
inline constexpr Len model_len = 3;            // "ETA", "TCX" and the model codes
inline constexpr Len abcode_len = 2;           // the input pair of ABFL1

// Flash routines: the two inputs, z, then twelve outputs in the documented order
// (the quantities of T, P, D that are not inputs, Dl, Dv, x, y, q, the energies
// that are not inputs, Cv, Cp, w), ierr, herr.
using Flash = void(double*, double*, double*, double*, double*, double*, double*, double*, double*, double*,
                   double*, double*, double*, double*, double*, int*, char*, Len);
// The same with a flag after z (the root flag of THFLSH, TSFLSH, TEFLSH; the
// quality basis of PQFLSH, TQFLSH, which then return no q).
using FlashK = void(double*, double*, double*, int*, double*, double*, double*, double*, double*, double*,
                    double*, double*, double*, double*, double*, double*, int*, char*, Len);

using SetupF = void(int* nc, char* hfld, char* hhmx, char* href, int* ierr, char* herr, Len, Len, Len, Len);
using WmolF = void(double* z, double* wmm);
using CritpF = void(double* z, double* Tc, double* Pc, double* Dc, int* ierr, char* herr, Len);
using LimitsF = void(char* htyp, double* z, double* Tmin, double* Tmax, double* Dmax, double* Pmax, Len);
using Abfl1F = void(char* ab, double* a, double* b, double* z, int* kph, int* kguess, double* Dmin, double* Dmax,
                    double* T, double* P, double* D, int* ierr, char* herr, Len, Len);
using ThermF = void(double* T, double* D, double* z, double* P, double* e, double* h, double* s, double* Cv,
                    double* Cp, double* w, double* hjt);
// P, e, h, s, Cv, Cp, w, Z, hjt, A, G, xkappa, beta, dPdD, d2PdD2, dPdT, dDdT,
// dDdP, d2PdT2, d2PdTD and two spare values.
using Therm2F = void(double* T, double* D, double* z, double*, double*, double*, double*, double*, double*,
                     double*, double*, double*, double*, double*, double*, double*, double*, double*, double*,
                     double*, double*, double*, double*, double*, double*);
using TrnprpF = void(double* T, double* D, double* z, double* eta, double* tcx, int* ierr, char* herr, Len);
using SurftF = void(double* T, double* Dl, double* z, double* sigma, int* ierr, char* herr, Len);
using FgctyF = void(double* T, double* D, double* z, double* f);
using Phi0F = void(int* itau, int* idel, double* T, double* D, double* z, double* phi);
using PhikF = void(int* icomp, int* itau, int* idel, double* tau, double* delta, double* phi);
using PhixF = void(int* itau, int* idel, double* tau, double* delta, double* z, double* phi);
using RedxF = void(double* z, double* Tred, double* Dred);
using Rmix2F = void(double* z, double* R);
using InfoF = void(int* icomp, double* M, double* Ttrp, double* Tnbp, double* Tc, double* Pc, double* Dc,
                   double* Zc, double* omega, double* dipole, double* R);
using GetmodF = void(int* icomp, char* htype, char* hcode, char* hcite, Len, Len, Len);

// Every routine the suite uses, bound together or not at all.
struct Routines {
  SetupF* SETUPdll;
  WmolF* WMOLdll;
  CritpF* CRITPdll;
  LimitsF* LIMITSdll;
  Flash* TPFLSHdll;
  Flash* PDFLSHdll;
  Flash* PHFLSHdll;
  Flash* PSFLSHdll;
  FlashK* PQFLSHdll;
  Flash* PEFLSHdll;
  Flash* TDFLSHdll;
  FlashK* THFLSHdll;
  FlashK* TSFLSHdll;
  FlashK* TQFLSHdll;
  FlashK* TEFLSHdll;
  Flash* DHFLSHdll;
  Flash* DSFLSHdll;
  Flash* DEFLSHdll;
  Flash* HSFLSHdll;
  Abfl1F* ABFL1dll;
  ThermF* THERMdll;
  Therm2F* THERM2dll;
  TrnprpF* TRNPRPdll;
  SurftF* SURFTdll;
  FgctyF* FGCTYdll;
  Phi0F* PHI0dll;
  PhikF* PHIKdll;
  PhixF* PHIXdll;
  RedxF* REDXdll;
  Rmix2F* RMIX2dll;
  InfoF* INFOdll;
  GetmodF* GETMODdll;
};

// The bound routines, or nullptr while the library is not available (the
// binding is tried again at every call until it succeeds).
const Routines* bind();

// "REFPROP library not available: " followed by the reason of the last failed
// binding (empty once bound).
const std::string& unavailable_message();

// Component count of the last successful SETUP (0 before any).
int component_count();
void set_component_count(int nc);

// The gas constant of the fluid left by the last RMIX (J/(mol K)).
double gas_constant();
void set_gas_constant(double R);

}  // namespace refprop_binding
