#pragma once
// Adapter of the model "freeCubix": a cubic equation of state for mixtures of
// at most 10 components. The library reads no files: this adapter reads the
// fluid's ".cbx" data set (cbx_data, the suite's component-data source), sets
// the library up with it and carries the property requests to its state entry,
// converting between the core's internal units (degC, bar, m3/kg, kJ/kg) and
// the library's molar SI units (K, Pa, m3/mol, J/mol).
//
// A fluid is selected by the data set's name as the first component name. With
// one component the data set's own composition is used; with more, the caller's
// fractions replace the data set's and the later names are labels only.
#include <cstddef>
#include <string>

#include "core/adapters/frame.hpp"

namespace freecubix_ex {

inline constexpr int max_components = 10;
inline constexpr std::size_t name_length = 256;

// The last selection as the caller gave it.
struct State {
  State();
  int ncmp = 1;
  char cmp[max_components][name_length];
  double cnc[max_components] = {1.0};
  char fluidname[name_length];  // the data set's name; "undefined" after a failed selection
  // A fitting evaluation put a trial parameter into the library's fluid: the next
  // selection sets the fluid up again, also when it names the same data.
  bool trial_values = false;
};
extern State state;

void freecubix_ex_sub();
void freecubix_getversion(int* version);

bool freecubix_issamefluid(const int* ncmp, const char* cmp, const double* cnc, std::size_t cmp_len);
// cmp: ncmp fields of cmp_len characters.
void freecubix_setfluid(const int* ncmp, const char* cmp, const double* cnc, char* msg, std::size_t cmp_len,
                        std::size_t msg_len);
// ncmp = -1 on entry: the data set's components under the names of the pure
// data sets that carry their component codes.
void freecubix_getfluid(int* ncmp, char* cmp, double* cnc, std::size_t cmp_len);
// names: 500 fields; the available data sets, each name cut at its first ".".
void freecubix_getcompset(int* n, char* names, std::size_t names_len);
double freecubix_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len);

// The text of a library code (without the "Error in freeCubix. " prefix), cut
// to the field and blank-padded.
void freecubix_errorstring(int code, char* msg, std::size_t msg_len);
std::string freecubix_errortext(int code);

// x and y: 20 values; only the fluid's components are written.
void freecubix_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                        const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len);
double freecubix_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                      std::size_t spec_len, std::size_t outname_len, std::size_t msg_len);
void freecubix_zflow_vu(double* P, double* T, const double* v, double* h, double* s, const double* u, double* cv,
                        double* dPdT, double* dPdv, double* d2PdT2, double* d2Pdv2, double* d2PdTdv, double* dcvdT,
                        char* msg, std::size_t msg_len);
// result: 20 values, nc the count to copy.
void freecubix_liquidcmp(const char* spec, const double* in1, const double* in2, double* result, int* nc, char* msg,
                         std::size_t spec_len, std::size_t msg_len);
void freecubix_vaporcmp(const char* spec, const double* in1, const double* in2, double* result, int* nc, char* msg,
                        std::size_t spec_len, std::size_t msg_len);

// The same four on a pair read by the core.
void freecubix_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* mask,
                        const adapter_frame::PropOut& o, char* msg, std::size_t msg_len);
double freecubix_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                      char* msg, std::size_t outname_len, std::size_t msg_len);
void freecubix_liquidcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* result,
                         int* nc, char* msg, std::size_t msg_len);
void freecubix_vaporcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* result,
                        int* nc, char* msg, std::size_t msg_len);
// Vapour pressure (bar) of component 1 at T (degC) with a trial kappa1, which
// stays with the fluid until the next selection is set up.
void freecubix_psat_k1(const double* kappa1, const double* T, double* psat, char* msg, std::size_t msg_len);

// Internal units to the library's and back, in place (M from the library);
// -8888.8 stays.
void freecubix_inputunitsconv(double* T, double* P, double* v, double* u, double* h, double* s);
void freecubix_outputunitsconv(double* T, double* P, double* v, double* u, double* h, double* s, double* cv,
                               double* dPdv, double* d2Pdv2, double* d2PdTdv, double* dcvdT);

extern const adapter_frame::AdapterOps ops;

}  // namespace freecubix_ex
