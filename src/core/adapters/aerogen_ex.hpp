#pragma once
// Adapter of the model "Aerogen": ideal-gas mixtures of the species of the Aerogen
// model, which exists only in the single-image ScriptBind build and is reached by
// name (ag_prop, ag_allprops, ...). The model takes and gives the core's internal
// units and receives the mixture with every call, so the adapter keeps the mixture
// (names cut to 8 characters), checks its species at set-up and turns the model's
// error codes into messages. An ideal-gas mixture has one phase: quality 1, the
// vapour composition is the mixture, the liquid composition zeros.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/adapters/frame.hpp"

namespace aerogen_ex {

inline constexpr std::size_t name_length = 8;  // the model's species names

struct State {
  int ncmp = 0;
  char cmp[adapter_frame::max_components][name_length];  // initially "xxx"
  double cnc[adapter_frame::max_components] = {};
  State();
};
extern State state;

void aerogen_ex_sub();
void aerogen_getversion(int* version);
// names: n fields of names_len characters.
void aerogen_setfluid(const int* n, const char* names, const double* fractions, char* msg, std::size_t names_len,
                      std::size_t msg_len);
bool aerogen_issamefluid(const int* n, const char* names, const double* fractions, std::size_t names_len);
void aerogen_getfluid(int* n, char* names, double* fractions, std::size_t names_len);
double aerogen_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len);
// count and 250 names of names_len characters: the model's species.
void aerogen_getcompset(int* n, char* names, std::size_t names_len);
void aerogen_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                      const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len);
double aerogen_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                    std::size_t spec_len, std::size_t outname_len, std::size_t msg_len);
// The same two on a pair read by the core.
void aerogen_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* mask,
                      const adapter_frame::PropOut& o, char* msg, std::size_t msg_len);
double aerogen_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                    char* msg, std::size_t outname_len, std::size_t msg_len);
// 20 values each.
void aerogen_liquidcmp(double* x);
void aerogen_vaporcmp(double* y);
// From the core's units to SI (bar -> Pa, degrees Celsius -> K, kJ -> J) by the
// spec's letters, and back for one output name.
void aerogen_inputunitsconv(const char* spec, double* in1, double* in2, std::size_t spec_len);
void aerogen_outputunitsconv(const char* name, double* value, std::size_t name_len);
// The message of a model error code; name is the output name (blank in the
// all-properties request).
std::string aerogen_errorstring(int code, std::string_view spec, std::string_view name);

extern const adapter_frame::AdapterOps ops;

}  // namespace aerogen_ex
