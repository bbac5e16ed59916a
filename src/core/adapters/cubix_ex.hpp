#pragma once
// Adapter of the model "Cubix": the Peng-Robinson cubic with the Wong-Sandler mixing
// rule through libCubix. A fluid is one ".cbx" text (cbx_data) named by the caller's
// first component name; the adapter reads it and hands its arrays to the library,
// converts between the core's internal units (bar, degC, m3/kg, kJ/kg) and the
// library's molar SI units with the fluid's molar mass, and turns the library's error
// codes into texts. -8888.8 is the value of every output a failed request leaves.
#include <cstddef>
#include <string>

#include "core/adapters/frame.hpp"

namespace cubix_ex {

// Banner of libCubix (one line on standard output).
void cubix_ex_sub();
// The library's version record (3, 0, 1, 9).
void cubix_getversion(int* version);

// The text of a library error code ("Unknown error. Code =" and the code in 4
// characters for a code without one), blank-padded or cut to the field.
void cubix_errorstring(const int* code, char* msg, std::size_t msg_len);
std::string errortext(int code);

// Is (n, cmp(1), cnc(1..n)) the stored selection? Names 2 to n are not compared.
bool cubix_issamefluid(const int* n, const char* cmp, const double* cnc, std::size_t cmp_len);
// Selects the ".cbx" text named by cmp(1); with n > 1 the fractions replace the text's.
// "No errors", "Same fluid", the readers' texts or "Error in Cubix. " and the code's text.
void cubix_setfluid(const int* n, const char* cmp, const double* cnc, char* msg, std::size_t cmp_len,
                    std::size_t msg_len);
// The stored selection; with *n = -1 on input a mixture text is resolved into the
// names of the one-component texts that carry its component codes.
void cubix_getfluid(int* n, char* cmp, double* cnc, std::size_t cmp_len);
// The library's list of ".cbx" fluids: count and 500 fields of names_len characters.
void cubix_getcompset(int* count, char* names, std::size_t names_len);
// "M_mol" (kg/mol), "T_crit", "T_min", "T_max" (degC), "P_crit" (bar).
double cubix_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len);

// The full state of an input pair in internal units; x, y, lnphi 20 values each.
void cubix_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                    const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len);
// One named output of the state ("P", "T", "v", "d", "h", "s", "u", "q", "cv", "dP_dT", ...).
double cubix_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                  std::size_t spec_len, std::size_t outname_len, std::size_t msg_len);
// The single-phase state of (v, u); v and u are not changed.
void cubix_zflow_vu(double* P, double* T, const double* v, double* h, double* s, const double* u, double* cv,
                    double* dPdT, double* dPdv, double* d2PdT2, double* d2Pdv2, double* d2PdTdv, double* dcvdT,
                    char* msg, std::size_t msg_len);
// The conversions on their own: internal to library units and back, in place.
void cubix_inputunitsconv(double* T, double* P, double* v, double* u, double* h, double* s);
void cubix_outputunitsconv(double* T, double* P, double* v, double* u, double* h, double* s, double* cv,
                           double* dPdv, double* d2Pdv2, double* d2PdTdv, double* dcvdT);

// Liquid and vapour mole fractions and ln phi of the state: nc values of 20.
void cubix_liquidcmp(const char* spec, const double* in1, const double* in2, double* result, int* nc, char* msg,
                     std::size_t spec_len, std::size_t msg_len);
void cubix_vaporcmp(const char* spec, const double* in1, const double* in2, double* result, int* nc, char* msg,
                    std::size_t spec_len, std::size_t msg_len);
void cubix_fugacoef(const char* spec, const double* in1, const double* in2, double* result, int* nc, char* msg,
                    std::size_t spec_len, std::size_t msg_len);

// The same five on a pair read by the core.
void cubix_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* mask,
                    const adapter_frame::PropOut& o, char* msg, std::size_t msg_len);
double cubix_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                  char* msg, std::size_t outname_len, std::size_t msg_len);
void cubix_liquidcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* result,
                     int* nc, char* msg, std::size_t msg_len);
void cubix_vaporcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* result,
                    int* nc, char* msg, std::size_t msg_len);
void cubix_fugacoef(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* result,
                    int* nc, char* msg, std::size_t msg_len);

// The traced phase envelope (degC, bar), copied into the caller's views within their extents.
void cubix_phaseenvelope(int* npoints, const adapter_frame::RealView& T, const adapter_frame::RealView& P,
                         const adapter_frame::RealView& X, const adapter_frame::RealView& Y);
// Vapour pressure (bar) of component 1 at T (degC) for a trial kappa1.
void cubix_psat_k1(const double* kappa1, const double* T, double* psat, char* msg, std::size_t msg_len);
// Phase compositions of a binary at P (bar), T (degC) for trial a12, a21 (cal/mol) and alfa.
void cubix_xy_a_alfa(const double* a12, const double* a21, const double* alfa, const double* P, const double* T,
                     double* x, double* y, char* msg, std::size_t msg_len);

// The frame's role table of this adapter.
extern const adapter_frame::AdapterOps ops;

}  // namespace cubix_ex
