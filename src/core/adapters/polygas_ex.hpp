#pragma once
// Adapter of the model "Polygas": simple models of one pure gas through libPolygas. The
// library takes the gas name with every call, loads that gas itself when the name
// changes and answers one named property per call in SI units; the adapter checks the
// selected name against the library's list, converts between the core's internal units
// and SI (by the letters of the pair and the output name: P bar, T degrees Celsius, h, s,
// u and cv per kJ) and builds the full property set from one library call per output.
// The library's messages pass unchanged. -8888.8 is never converted.
#include <cstddef>

#include "core/adapters/frame.hpp"

namespace polygas_ex {

// Banner of libPolygas (one line on standard output).
void polygas_ex_sub();

// The library's version record (1, 0, 1, 14).
void polygas_getversion(int* version);

// Keeps cmp(1) (a field of cmp_len characters) as the gas and checks it against the
// library's list: "No errors" or "Error in Polygas: fluid <name> not available in Polygas".
void polygas_setfluid(const char* cmp, char* msg, std::size_t cmp_len, std::size_t msg_len);

// Count 1, the gas name and "?" in the 19 further fields, fractions 1 and 0.
void polygas_getfluid(int* ncmp, char* cmp, double* cnc, std::size_t cmp_len);

// "M_mol" (kg/mol), "T_crit" (degrees Celsius), "P_crit" (bar) of the gas.
double polygas_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len);

// The full property set at one state; x and y have room for 20 values (-8888.8).
void polygas_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                      const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len);

// One named output at the state ("q" without a library call).
double polygas_getprop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                       std::size_t spec_len, std::size_t outname_len, std::size_t msg_len);
// The same two on a pair read by the core.
void polygas_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* mask,
                      const adapter_frame::PropOut& o, char* msg, std::size_t msg_len);
double polygas_getprop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                       char* msg, std::size_t outname_len, std::size_t msg_len);

// The library's gas names: count and 500 fields of names_len characters.
void polygas_getfluidnames(int* count, char* names, std::size_t names_len);

// Is cmp(1) the gas last given to the selection (fixed-length comparison)?
bool polygas_issamefluid(const char* cmp, std::size_t cmp_len);

// The unit conversions of the requests on their own: inputs by the letters of spec,
// a value by the output name.
void polygas_inputunitsconv(const char* spec, double* in1, double* in2, std::size_t spec_len);
void polygas_outputunitsconv(const char* name, double* value, std::size_t name_len);

// The frame's role table of this adapter.
extern const adapter_frame::AdapterOps ops;

}  // namespace polygas_ex
