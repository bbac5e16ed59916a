#pragma once
// Adapter of the model "IF97": water and steam by IAPWS-IF97 through libWaterSteam.
// The library takes and gives the core's internal units itself, so nothing is
// converted here: input pairs and output names are mapped to the library's
// one-letter independents and two-letter dependents, and the answers sorted into
// the core's argument lists. Water needs no set-up and the adapter keeps no state.
#include <cstddef>

#include "core/adapters/frame.hpp"

namespace if97_ex {

// Banner of libWaterSteam (one line on standard output).
void if97_ex_sub();

// The library's version record (2, 1, 1, 15).
void if97_getversion(int* version);

// Always one component "H2O": names are 20 fields of names_len, fractions 20 reals.
void if97_getfluid(int* n, char* names, double* fractions, std::size_t names_len);

// "M_mol", "T_crit", "P_crit", "T_min", "T_max" of water without a library call.
double if97_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len);

// The full property set at one state; x and y have room for 20 values.
void if97_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                   const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len);

// One named output at the state.
double if97_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                 std::size_t spec_len, std::size_t outname_len, std::size_t msg_len);

// The same two on a pair read by the core.
void if97_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* mask,
                   const adapter_frame::PropOut& o, char* msg, std::size_t msg_len);
double if97_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                 char* msg, std::size_t outname_len, std::size_t msg_len);

// Array form of if97_prop: the dependents list ("p,t,v") is handed to the library;
// outputs has one element per code, capacity elements in all.
void if97_props(const char* spec, const double* in1, const double* in2, const char* dependents, double* outputs,
                const int* capacity, char* msg, std::size_t spec_len, std::size_t dependents_len,
                std::size_t msg_len);

// The frame's role table of this adapter.
extern const adapter_frame::AdapterOps ops;

}  // namespace if97_ex
