#pragma once
// Adapter of the model "Critix": the scaling-law model of one pure fluid near its
// critical point, through libCritix. The library reads the fluid's parameter file,
// checks the input pair and takes and gives the core's internal units itself, so the
// adapter forwards the set-up, calls the library's state procedure for every request
// and sorts the answers into the core's argument lists; what the model does not give
// (compositions, fugacity coefficients, transport properties) is -8888.8.
#include <cstddef>

#include "core/adapters/frame.hpp"

namespace critix_ex {

// The range the scaled equation is made for (data/README.md): 643 K to 695 K and
// 200 to 420 kg/m3, in the core's units. The model evaluates outside it with no
// error of its own, and `info` keeps answering its nominal 0 and 1000 degrees C.
// Its two-phase states at 643 K reach from the saturated vapour's 199.775 kg/m3
// (data/README.md) to the saturated liquid's 452.87 kg/m3 (the model's own, at 643 K).
inline constexpr adapter_frame::ModelRange range = {643.0 - 273.15, 695.0 - 273.15, 200.0, 420.0, 199.775, 452.87};

// Banner of libCritix (one line on standard output).
void critix_ex_sub();

// The adapter's own constant (2, 0, 0, 0); the library is not asked.
void critix_getversion(int* version);

// Keeps the name (a field of name_len characters) and loads its parameter file. The
// message is the library's: "No errors" or its set-up failure text.
void critix_setfluid(const char* name, char* msg, std::size_t name_len, std::size_t msg_len);

// Is name the fluid set up last (trailing blanks ignored)?
bool critix_issamefluid(const char* name, std::size_t name_len);

// Count 1, the fluid's name and "?" in the 19 further fields, fractions 1 and 0.
void critix_getfluid(int* n, char* names, double* fractions, std::size_t names_len);

// "M_mol", "T_crit", "P_crit", "T_min", "T_max" of the fluid loaded.
double critix_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len);

// The full property set at one state; x, y and lnphi have room for 20 values. After a
// library failure every output is -8888.8; after "no convergence..." the computed
// values stay beside the message. A value that is not a number is -8888.8.
void critix_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                     const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len);

// One named output at the state.
double critix_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                   std::size_t spec_len, std::size_t outname_len, std::size_t msg_len);
// The same two on a pair read by the core.
void critix_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* mask,
                     const adapter_frame::PropOut& o, char* msg, std::size_t msg_len);
double critix_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                   char* msg, std::size_t outname_len, std::size_t msg_len);

// The frame's role table of this adapter.
extern const adapter_frame::AdapterOps ops;

}  // namespace critix_ex
