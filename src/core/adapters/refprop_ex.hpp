#pragma once
// Adapter of the model "RefProp": the user's own REFPROP library (bound at run time
// inside ScriptBind, src/refprop) and the REFPROP bridge beside it. The adapter
// sets REFPROP up with component files of the fluid folder (REFPROP file names
// with their extension, or one mixture file ".MIX" that it reads itself), keeps
// the composition that every REFPROP call receives, converts between the core's
// internal units and REFPROP's (K, kPa, mol/L, J/mol) and completes each state with
// REFPROP's transport, surface-tension and fugacity routines and the bridge's
// pressure derivatives.
//
// Everything is reached by name (common::Proc, library "RefProp"): libEnthalpix on
// its own answers "Error in Enthalpix: library RefProp not available.", ScriptBind
// without the user's library "Error in RefProp: REFPROP library not available: ...".
#include <cstddef>
#include <string>
#include <vector>

#include "core/adapters/frame.hpp"

namespace refprop_ex {

inline constexpr int max_components = adapter_frame::max_components;
inline constexpr std::size_t name_length = 256;  // component and fluid names
inline constexpr int catalogue_size = 1000;      // names of the file catalogue

// Module state: the fluid of the last successful set-up.
struct State {
  std::string fluidname = "undefined";  // the one component's name, or "Mixture"
  int ncmp = 1;
  std::string cmp[max_components];      // REFPROP file names, initially "xxx"
  double cnc[max_components] = {1.0};   // mole fractions
  State();
};
extern State state;

void refprop_ex_sub();
void refprop_getversion(int* version);

// ncmp names (fields of cmp_len characters) and fractions; msg "Same fluid",
// "No errors", "Component(s) ... not found..." or "Error in RefProp: ...".
void refprop_setfluid(const int* ncmp, const char* cmp, const double* cnc, char* msg, std::size_t cmp_len,
                      std::size_t msg_len);
// ncmp = -1 on entry sets the stored fluid up again first.
void refprop_getfluid(int* ncmp, char* cmp, double* cnc, std::size_t cmp_len);
bool refprop_issamefluid(const int* ncmp, const char* cmp, const double* cnc, std::size_t cmp_len);
// The catalogue of the fluid folder's "*.FLD", "*.MIX" and "*.PPF" files into 1000
// fields of names_len characters; count: the names written.
void refprop_getcompset(int* count, char* names, std::size_t names_len);
double refprop_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len);
// The fluid folder, and the same followed by "fluids/".
std::string refprop_path();
void refprop_path_debug(char* path, std::size_t path_len);

// x, y, lnphi: 20 entries each; extra: the surface tension (N/m).
void refprop_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                      const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len);
double refprop_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                    std::size_t spec_len, std::size_t outname_len, std::size_t msg_len);
void refprop_zflow_vu(double* P, double* T, const double* v, double* h, double* s, const double* u, double* cv,
                      double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, char* msg,
                      std::size_t msg_len);
void refprop_alltransprops(const double* T, const double* d, double* eta, double* deta_dT, double* deta_drho,
                           double* lambda, double* dlambda_dT, double* dlambda_drho, char* msg, std::size_t msg_len);
// 20 entries each (only the stored count is written).
void refprop_liquidcmp(const char* spec, const double* in1, const double* in2, double* x, char* msg,
                       std::size_t spec_len, std::size_t msg_len);
void refprop_vaporcmp(const char* spec, const double* in1, const double* in2, double* y, char* msg,
                      std::size_t spec_len, std::size_t msg_len);
// n entries of lnphi (at most 20).
void refprop_fugacoef(const char* spec, const double* in1, const double* in2, double* lnphi, int n, char* msg,
                      std::size_t spec_len, std::size_t msg_len);
// The same five on a pair read by the core.
void refprop_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* mask,
                      const adapter_frame::PropOut& o, char* msg, std::size_t msg_len);
double refprop_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                    char* msg, std::size_t outname_len, std::size_t msg_len);
void refprop_liquidcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* x,
                       char* msg, std::size_t msg_len);
void refprop_vaporcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* y,
                      char* msg, std::size_t msg_len);
void refprop_fugacoef(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* lnphi,
                      int n, char* msg, std::size_t msg_len);

// Internal units to REFPROP's by symbol ("T", "P", "d", "u", "h", "s"; others unchanged).
void refprop_inputunitsconv(const char* sym1, double* val1, const char* sym2, double* val2, std::size_t sym1_len,
                            std::size_t sym2_len);
// REFPROP's units to internal by output name.
void refprop_outputunitsconv(const char* sym, double* value, std::size_t sym_len);
void refprop_alloutputunitsconv(double* P, double* T, double* d, double* h, double* s, double* u, double* cv,
                                double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, double* eta);

extern const adapter_frame::AdapterOps ops;

}  // namespace refprop_ex
