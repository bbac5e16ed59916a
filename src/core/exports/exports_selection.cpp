// The public C interface of the fluid selection, fluid lists, units, model
// information and fitting entries: thin wrappers over the core's C++ procedures.
#include "common/export.hpp"
#include "core/interface/base.hpp"
#include "core/interface/units.hpp"
#include "enthalpix/enthalpix.h"

namespace eb = enthalpix_base;
namespace eu = enthalpix_units;

// Forwards each exported C entry to the procedure of the same name in enthalpix_base or, for the
// unit entries, in enthalpix_units. Arguments go on in the order received. No pointer is tested or
// dereferenced here, so a null, a bad count or a failure is left to the core. Text travels as a
// pointer plus a size_t length passed by value; the lengths stand at the end in the order of their
// text arguments, except for the Result of getunit. The wrappers keep no state, so any effect of
// one call on a later one arises in the core.
ENTHALPIX_EXPORT void setfluid(const char* ModelName, const int* nCmp, const char* Cmp, const double* Cnc,
                               char* ErrorMsg, size_t ModelName_len, size_t Cmp_len, size_t ErrorMsg_len) {
  // The eb:: qualifier is needed: a plain setfluid would find this exported function itself, with
  // the same parameters, and call it without end. The other wrappers share their names with the
  // core in the same way.
  eb::setfluid(ModelName, nCmp, Cmp, Cnc, ErrorMsg, ModelName_len, Cmp_len, ErrorMsg_len);
}

ENTHALPIX_EXPORT void createobject(const char* ModelName, char* ErrorMsg, size_t ModelName_len, size_t ErrorMsg_len) {
  eb::createobject(ModelName, ErrorMsg, ModelName_len, ErrorMsg_len);
}

// With no return value and no ErrorMsg, this entry gives the caller no sign of how the release
// went.
ENTHALPIX_EXPORT void releaseobjects(void) { eb::releaseobjects(); }

// There is no ErrorMsg here, so Version is the one place where a result can reach the caller.
ENTHALPIX_EXPORT void exgetversion(const char* ModelName, int* Version, size_t ModelName_len) {
  eb::exgetversion(ModelName, Version, ModelName_len);
}

// Length comes by pointer as an ordinary argument, while Name_len is the by-value length that goes
// with Name. Both are passed on as given and are not compared here.
ENTHALPIX_EXPORT void exgetindex(const char* Name, int* Index, const int* Length, size_t Name_len) {
  eb::exgetindex(Name, Index, Length, Name_len);
}

// Takes the first four arguments of setfluid in the same order, but writable. Without an ErrorMsg,
// just the two text lengths follow.
ENTHALPIX_EXPORT void getfluid(char* ModelName, int* nCmp, char* Cmp, double* Cnc, size_t ModelName_len,
                               size_t Cmp_len) {
  eb::getfluid(ModelName, nCmp, Cmp, Cnc, ModelName_len, Cmp_len);
}

// nFluids stands between the text arguments but is a number, so the length list skips it:
// NameType, ModelName, FluidNames, ErrorMsg.
ENTHALPIX_EXPORT void getfluidnames(const char* NameType, const char* ModelName, int* nFluids, char* FluidNames,
                                    char* ErrorMsg, size_t NameType_len, size_t ModelName_len,
                                    size_t FluidNames_len, size_t ErrorMsg_len) {
  eb::getfluidnames(NameType, ModelName, nFluids, FluidNames, ErrorMsg, NameType_len, ModelName_len, FluidNames_len,
                    ErrorMsg_len);
}

ENTHALPIX_EXPORT void getcompset(const char* ModelName, int* nFluids, char* Names, char* ErrorMsg,
                                 size_t ModelName_len, size_t Names_len, size_t ErrorMsg_len) {
  eb::getcompset(ModelName, nFluids, Names, ErrorMsg, ModelName_len, Names_len, ErrorMsg_len);
}

ENTHALPIX_EXPORT void readfluidstable(char* ErrorMsg, size_t ErrorMsg_len) { eb::readfluidstable(ErrorMsg, ErrorMsg_len); }

ENTHALPIX_EXPORT void setunits(const char* UnitSet, const char* MassOrMole, const char* Properties,
                               const char* Units, char* ErrorMsg, size_t UnitSet_len, size_t MassOrMole_len,
                               size_t Properties_len, size_t Units_len, size_t ErrorMsg_len) {
  eu::setunits(UnitSet, MassOrMole, Properties, Units, ErrorMsg, UnitSet_len, MassOrMole_len, Properties_len,
               Units_len, ErrorMsg_len);
}

// Mmol sits between Units and ErrorMsg and has no length, so the five lengths are the same, and in
// the same order, as those of setunits.
ENTHALPIX_EXPORT void setunits_mmol(const char* UnitSet, const char* MassOrMole, const char* Properties,
                                    const char* Units, const double* Mmol, char* ErrorMsg, size_t UnitSet_len,
                                    size_t MassOrMole_len, size_t Properties_len, size_t Units_len,
                                    size_t ErrorMsg_len) {
  eu::setunits_mmol(UnitSet, MassOrMole, Properties, Units, Mmol, ErrorMsg, UnitSet_len, MassOrMole_len,
                    Properties_len, Units_len, ErrorMsg_len);
}

ENTHALPIX_EXPORT void updateunits(char* ErrorMsg, size_t ErrorMsg_len) { eu::updateunits(ErrorMsg, ErrorMsg_len); }

// The four texts of setunits come back in the same order, so each buffer must be writable and
// needs its own capacity in the matching length.
ENTHALPIX_EXPORT void getunits(char* UnitSet, char* MassOrMole, char* Properties, char* Units, size_t UnitSet_len,
                               size_t MassOrMole_len, size_t Properties_len, size_t Units_len) {
  eu::getunits(UnitSet, MassOrMole, Properties, Units, UnitSet_len, MassOrMole_len, Properties_len, Units_len);
}

// Result_len follows Result directly instead of joining the lengths at the end, which is how
// gfortran passes the result of a character function. Moving it to the end would shift every later
// argument for existing callers.
ENTHALPIX_EXPORT void getunit(char* Result, size_t Result_len, const char* Symbol, char* ErrorMsg, size_t Symbol_len,
                              size_t ErrorMsg_len) {
  eu::getunit(Result, Result_len, Symbol, ErrorMsg, Symbol_len, ErrorMsg_len);
}

ENTHALPIX_EXPORT void getunitconvfact(const char* Symbol, double* Conv, size_t Symbol_len) {
  eu::getunitconvfact(Symbol, Conv, Symbol_len);
}

// The one wrapper here that returns a value; the others return void and write through their
// pointers.
ENTHALPIX_EXPORT double getinfo(const char* Key, char* ErrorMsg, size_t Key_len, size_t ErrorMsg_len) {
  return eb::getinfo(Key, ErrorMsg, Key_len, ErrorMsg_len);
}

// K1 and T have the same pointer type, so the compiler would accept them exchanged; their order
// must be kept by hand.
ENTHALPIX_EXPORT void psat_k1(const double* K1, const double* T, double* Psat, char* ErrorMsg, size_t ErrorMsg_len) {
  eb::psat_k1(K1, T, Psat, ErrorMsg, ErrorMsg_len);
}

ENTHALPIX_EXPORT void xy_a_alfa(const double* A12, const double* A21, const double* Alfa, const double* P,
                                const double* T, double* X, double* Y, char* ErrorMsg, size_t ErrorMsg_len) {
  eb::xy_a_alfa(A12, A21, Alfa, P, T, X, Y, ErrorMsg, ErrorMsg_len);
}

ENTHALPIX_EXPORT void xy_kij(const double* Kij, const double* P, const double* T, double* X, double* Y,
                             char* ErrorMsg, size_t ErrorMsg_len) {
  eb::xy_kij(Kij, P, T, X, Y, ErrorMsg, ErrorMsg_len);
}

// The three const pointers are the inputs, and the four writable doubles after them receive
// results, so each must point to storage of the caller.
ENTHALPIX_EXPORT void hsxy_mp(const double* A1, const double* A2, const double* A3, double* H, double* S, double* X,
                              double* Y, char* ErrorMsg, size_t ErrorMsg_len) {
  eb::hsxy_mp(A1, A2, A3, H, S, X, Y, ErrorMsg, ErrorMsg_len);
}

ENTHALPIX_EXPORT void settable(const char* TableFile, const char* TableType, const char* InterpolationMethod,
                               const char* MeshName, const char* SearchAlgorithm, char* ErrorMsg,
                               size_t TableFile_len, size_t TableType_len, size_t InterpolationMethod_len,
                               size_t MeshName_len, size_t SearchAlgorithm_len, size_t ErrorMsg_len) {
  // All six lengths are size_t, so two of them exchanged would still compile but would pair a
  // buffer with the length of another.
  eb::settable(TableFile, TableType, InterpolationMethod, MeshName, SearchAlgorithm, ErrorMsg, TableFile_len,
               TableType_len, InterpolationMethod_len, MeshName_len, SearchAlgorithm_len, ErrorMsg_len);
}

// The five numeric pointers in the middle carry no length. TableType, for example, is the eighth
// argument, yet its length is the third in the list, after those of TableName and TableProps.
ENTHALPIX_EXPORT void settable_new(const char* TableName, const char* TableProps, const double* XMin,
                                   const double* XMax, const double* YMin, const double* YMax,
                                   const double* MeshSpacing, const char* TableType, const char* InterpolationMethod,
                                   const char* SearchAlgorithm, char* ErrorMsg, size_t TableName_len,
                                   size_t TableProps_len, size_t TableType_len, size_t InterpolationMethod_len,
                                   size_t SearchAlgorithm_len, size_t ErrorMsg_len) {
  eb::settable_new(TableName, TableProps, XMin, XMax, YMin, YMax, MeshSpacing, TableType, InterpolationMethod,
                   SearchAlgorithm, ErrorMsg, TableName_len, TableProps_len, TableType_len, InterpolationMethod_len,
                   SearchAlgorithm_len, ErrorMsg_len);
}

ENTHALPIX_EXPORT void usetable(const char* TableFile, char* ErrorMsg, size_t TableFile_len, size_t ErrorMsg_len) {
  eb::usetable(TableFile, ErrorMsg, TableFile_len, ErrorMsg_len);
}

// TableProps comes last of the six texts here, though it is second in settable_new, so an argument
// list cannot be copied from one to the other. There is no ErrorMsg.
ENTHALPIX_EXPORT void alltableinfo(char* Sublibrary, char* Components, char* TableType, char* InterpolationMethod,
                                   char* SearchAlgorithm, char* TableProps, double* XMin, double* XMax, double* YMin,
                                   double* YMax, double* MeshSpacing, int* NZones, size_t Sublibrary_len,
                                   size_t Components_len, size_t TableType_len, size_t InterpolationMethod_len,
                                   size_t SearchAlgorithm_len, size_t TableProps_len) {
  eb::alltableinfo(Sublibrary, Components, TableType, InterpolationMethod, SearchAlgorithm, TableProps, XMin, XMax,
                   YMin, YMax, MeshSpacing, NZones, Sublibrary_len, Components_len, TableType_len,
                   InterpolationMethod_len, SearchAlgorithm_len, TableProps_len);
}

ENTHALPIX_EXPORT void ex_allpropsallphases(const char* InputSpec, const double* Input1, const double* Input2,
                                           double* P, double* T, double* v, double* d, double* h, double* s,
                                           double* u, double* q, double* X, double* Y, double* cv, double* D1,
                                           double* D2, double* D3, double* D4, double* D5, double* D6, double* eta,
                                           double* lambda, char* ErrorMsg, size_t InputSpec_len,
                                           size_t ErrorMsg_len) {
  // The 19 pointers from P to lambda are all plain double*, so an exchanged pair compiles and puts
  // results in the wrong variables. Keep this list in step with the declaration.
  eb::ex_allpropsallphases(InputSpec, Input1, Input2, P, T, v, d, h, s, u, q, X, Y, cv, D1, D2, D3, D4, D5, D6, eta,
                           lambda, ErrorMsg, InputSpec_len, ErrorMsg_len);
}
