#pragma once
// Adapter of the model "Kova": 26 substances through libKova. The library keeps no fluid of
// its own (it takes a substance code with every call), so the selection lives here: the
// substance name and, for moist air, the humidity ratio. Requests go down one of three paths
// by the name: moist air ("Moist. Air", libKova's maprzz), ideal-gas air ("Air", progzz) and
// the real fluids (every other name, propzz). Values on this side are in the core's internal
// units; the library works in K, Pa, J/kg and J/(kg K).
#include <cstddef>
#include <string>

#include "core/adapters/frame.hpp"

namespace kova_ex {

inline constexpr std::size_t name_length = 256;

// The adapter's state: the selected name (blank-padded, "undefined" when nothing valid is
// selected) and the first composition value of the selection (the humidity ratio of moist air).
struct State {
  State();
  char fluidname[name_length];
  double moistmass = 0.0;
  // What requests read of the name, kept from the selection: its length without trailing
  // blanks and its substance code (0 outside the table).
  std::size_t fluid_len = 9;
  int code = 0;
};
extern State state;

// libKova's banner and version record.
void kova_ex_sub();
void kova_getversion(int* version);

// Selects cmp (one name field) with composition value cnc; the library is not called.
void kova_setfluid(const char* cmp, const double* cnc, char* msg, std::size_t cmp_len, std::size_t msg_len);

// The stored fluid into arrays of size elements: one name, "?" after it; 1.0 (moist air: the
// humidity ratio), 0 after it.
void kova_getfluid(int* ncmp, char* cmp, double* cnc, int size, std::size_t cmp_len);

// "M_mol", "T_crit", "P_crit", "T_min", "T_max" of the selected substance.
double kova_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len);

// The 26 names in list order (names: at least 26 fields).
void kova_getcompset(int* count, char* names, std::size_t names_len);

bool kova_issamefluid(const char* cmp, const double* cnc, std::size_t cmp_len);

// The library's substance code of a name, 0 for a name outside the table.
int kova_getfluidcode(const char* name, std::size_t name_len);

// The text of a library error code ("Unknown error." for a code without one).
void kova_errorstring(int code, char* msg, std::size_t msg_len);
std::string kova_errortext(int code);

// The full property set (the all-properties role; mask unused): x, y and lnphi have 20 elements.
void kova_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                   const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len);

// One named output.
double kova_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                 std::size_t spec_len, std::size_t outname_len, std::size_t msg_len);

// The three paths as routines (in the core's units, on the caller's slots).
void kova_moistair(const char* spec, const double* in1, const double* in2, double* T, double* P, double* v,
                   double* u, double* h, double* s, double* w, double* wl, double* phi, char* msg,
                   std::size_t spec_len, std::size_t msg_len);
void kova_ig(const char* spec, const double* in1, const double* in2, double* T, double* P, double* v, double* u,
             double* h, double* s, double* cv, char* msg, std::size_t spec_len, std::size_t msg_len);
void kova_meos(const char* spec, const double* in1, const double* in2, double* T, double* P, double* v, double* u,
               double* h, double* s, double* q, double* cv, double* lnphi, double* D1, double* D2, double* D3,
               double* D4, double* D5, double* D6, char* msg, std::size_t spec_len, std::size_t msg_len);

// The same five on a pair read by the core.
void kova_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* mask,
                   const adapter_frame::PropOut& o, char* msg, std::size_t msg_len);
double kova_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                 char* msg, std::size_t outname_len, std::size_t msg_len);
void kova_moistair(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* T, double* P,
                   double* v, double* u, double* h, double* s, double* w, double* wl, double* phi, char* msg,
                   std::size_t msg_len);
void kova_ig(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* T, double* P, double* v,
             double* u, double* h, double* s, double* cv, char* msg, std::size_t msg_len);
void kova_meos(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* T, double* P,
               double* v, double* u, double* h, double* s, double* q, double* cv, double* lnphi, double* D1,
               double* D2, double* D3, double* D4, double* D5, double* D6, char* msg, std::size_t msg_len);

// Internal units to the library's (degrees Celsius to K, bar to Pa, kJ to J) and back.
void kova_inputunitsconv(double* T, double* P, double* u, double* h, double* s);
void kova_outputunitsconv(double* T, double* P, double* u, double* h, double* s);

// The frame's role table of this adapter.
extern const adapter_frame::AdapterOps ops;

}  // namespace kova_ex
