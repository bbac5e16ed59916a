/*
 * Answers property requests for air, moist air and the other substances of its table by calling
 * libKova, which works in SI units, and returning the results in the core's units. kova_setfluid
 * must come first: it stores the fluid's name, code and moist-air value in the global state, and
 * path() picks one of three calculation routes from that code. Each route looks up the library's
 * code for the input pair, writes the two inputs into the result variables, converts units, calls
 * the library and converts back. Failures travel as text in msg, so kova_prop reads the message to
 * decide whether it has a result.
 */
#include "core/adapters/kova_ex.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <tuple>

#include "common/api_list.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"

namespace kova_ex {

using adapter_frame::NA;

// The placeholder matches no entry of kSubstances; kova_setfluid puts the same text back after a
// failed selection.
State::State() { common::fassign(fluidname, name_length, "undefined"); }
// One selection for the whole process, not one per thread: a selection made between another
// caller's set-up and its calculation changes the fluid of that calculation.
State state;

namespace {

// libKova's procedures, bound by name (kova/api.def).
constexpr const char* kLibrary = "libKova";
// Expanding the list here creates the bound procedures used below, such as propzz and kova_info.
// Their get() is tested for null before each call, because the library may not be there.
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "kova/api.def"
#undef ENTHALPIX_API

struct Substance {
  std::string_view name;
  // Kept in state.code. Codes 1 and 2 choose the air and moist-air routes, and 0 must stay unused
  // because code_of returns it for an unknown name.
  int code;
};
// In list order (the metals come in another order than their codes).
constexpr Substance kSubstances[] = {
    {"Air", 1},        {"Moist. Air", 2}, {"Water", 10},  {"Ammonia", 11},  {"Methane", 20},   {"Ethane", 21},
    {"Propane", 22},   {"Butane", 23},    {"Isobutane", 24}, {"Pentane", 25}, {"Isopentane", 26}, {"Hexane", 27},
    {"Heptane", 28},   {"Octane", 29},    {"R11", 30},    {"R12", 31},      {"R13", 32},       {"R14", 33},
    {"R22", 34},       {"R23", 35},       {"Mercury", 44}, {"Lithium", 45}, {"Sodium", 40},    {"Potassium", 41},
    {"Rubidium", 42},  {"Cesium", 43},
};
// Must be spelled exactly as in kSubstances: kova_getfluid and kova_issamefluid recognise moist
// air by this name, while path() goes by code 2.
constexpr std::string_view kMoistAir = "Moist. Air";
constexpr std::string_view kAir = "Air";

// A view into state.fluidname, not a copy: the next kova_setfluid changes the text behind it.
std::string_view fluid() { return std::string_view(state.fluidname, state.fluid_len); }

// The match is exact, including case and the full stop in "Moist. Air".
int code_of(std::string_view name) {
  for (const Substance& s : kSubstances)
    if (s.name == name) return s.code;
  return 0;
}

// For messages of a calculation, which name the model; kova_errorstring writes the bare text
// instead.
void library_error(int err, char* msg, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::library_error("Kova", kova_errortext(err)));
}

// The library's code of each pair on the three paths (0: the path does not take it).
using adapter_frame::PairCodes;
constexpr const PairCodes& kRealCodes = adapter_frame::solver_codes;
constexpr PairCodes kAirCodes = {1, 4, 4, 9, 10, 0, 8, 2, 2, 3, 0, 6, 7, 0, 5, 6, 7, 0, 5, 0};
// Moist air takes four pairs. For the others code_of gives 0, and the route returns before any
// slot is written or the library is called.
constexpr PairCodes kMoistCodes = {1, 0, 0, 4, 5, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The caller's slots of one path.
struct Slots {
  // The library reads its inputs from the same variables it writes results to, so these point
  // straight at the caller's outputs.
  double *T, *P, *v, *u, *h, *s, *q;
};

// Fills the two inputs. False (and the message of code 22) for a density of 0, which the
// library would receive as an infinite volume.
bool fill(const adapter_frame::InputPair& p, const Slots& sl, double in1, double in2, char* msg,
          std::size_t msg_len) {
  using adapter_frame::Quantity;
  // The first input is stored before the second is checked, so a refusal of the second leaves the
  // first already written to its slot.
  for (auto [q, density, value] : {std::tuple{p.in1, p.density1, in1}, std::tuple{p.in2, p.density2, in2}}) {
    if (density) {
      // Only an exact zero is refused; a negative density goes on as a negative volume.
      if (value == 0.0) {
        library_error(22, msg, msg_len);
        return false;
      }
      // The library knows only volume, so a density of 4 kg/m3 is stored in the v slot as 0.25
      // m3/kg.
      value = 1.0 / value;
    }
    switch (q) {
      case Quantity::P: *sl.P = value; break;
      case Quantity::T: *sl.T = value; break;
      case Quantity::v: *sl.v = value; break;
      case Quantity::h: *sl.h = value; break;
      case Quantity::s: *sl.s = value; break;
      case Quantity::q: *sl.q = value; break;
      case Quantity::u: *sl.u = value; break;
    }
  }
  return true;
}

// The pair's code on a path, or 0 and the message; the ideal-gas path takes the pair only
// when nothing follows it.
int code_of(const adapter_frame::InputPair& p, const PairCodes& codes, bool alone, char* msg, std::size_t msg_len) {
  // With alone set, a pair that has something after it is treated like one missing from the table,
  // even if its code there is not 0.
  const int code = (alone && !p.alone) ? 0 : p.code(codes);
  if (code == 0) common::fassign(msg, msg_len, adapter_frame::pair_not_available("Kova", p.field, fluid()));
  return code;
}

enum class Path { Moist, Air, Real };
// Any code other than 1 and 2 goes to Real, including the 0 left by a failed selection.
Path path() {
  if (state.code == 2) return Path::Moist;
  if (state.code == 1) return Path::Air;
  return Path::Real;
}

// Moist air has no heat capacity, vapour quality or pressure derivatives: of the derived
// quantities only chi and fi, which need T, P and v alone, exist; each other is refused by its
// symbol.
bool refuses_derived(std::string_view symbol, char* msg, std::size_t msg_len) {
  // False leaves msg untouched, so the caller's message survives when nothing is refused.
  if (path() != Path::Moist || symbol == "chi" || symbol == "fi") return false;
  std::string m = "Error in Kova: calculation of ";
  m += symbol;
  m += " not available for ";
  m += fluid();
  m += ".";
  common::fassign(msg, msg_len, m);
  return true;
}

}  // namespace

// Several codes share a text on purpose (22 and 23, 24 to 26). Code 22 is also raised by fill
// without a library call, so its text must fit a zero density as well.
std::string kova_errortext(int code) {
  switch (code) {
    case 1: return "v < vmin";
    case 2: return "T < Tmin";
    case 3: return "T > Tmax";
    case 4: return "No convergence.";
    case 5: return "Partial pressure of water greater than total pressure.";
    case 6: return "Vapor fraction greater than 1 and lower than 0.";
    case 7: return "P less than 0";
    case 8: return "Relative humidity less than 0 or greater than 1.";
    case 9: return "P > Pc and saturation requested.";
    case 10: return "P < Psat and saturation requested.";
    case 11: return "No liquid equation for this fluid.";
    case 12: return "No liquid state there (P < Psat or dP/dv >= 0).";
    case 21: return "Calculation type not supported (MEOS).";
    case 22:
    case 23: return "v outside limits.";
    case 24:
    case 25:
    case 26: return "Second input variable not supported (supported h,s,u).";
    case 27: return "T = Tc and saturation requested.";
    case 28: return "Calculation inside the vapor dome.";
    case 50: return "Fluid not found.";
    case 51: return "Fluid not included in the database (MEOS).";
    case 52: return "Fluid not included in the database (Ideal Gas).";
    case 53: return "Calculation type not supported (Moist. Air)";
    case 54: return "Critical point data not available for Moist. Air";
    case 60: return "Calculation type not supported (Air).";
    default: return "Unknown error.";
  }
}

void kova_errorstring(int code, char* msg, std::size_t msg_len) { common::fassign(msg, msg_len, kova_errortext(code)); }

void kova_ex_sub() {
  if (auto* fn = kova_sub.get()) fn();
}

void kova_getversion(int* version) {
  if (auto* fn = libkova_getversion.get()) fn(version);
}

int kova_getfluidcode(const char* name, std::size_t name_len) { return code_of(common::ftrim(name, name_len)); }

void kova_setfluid(const char* cmp, const double* cnc, char* msg, std::size_t cmp_len, std::size_t msg_len) {
  // A longer name is cut to name_length; kova_issamefluid cuts in the same way, so the two still
  // agree on it.
  common::fassign(state.fluidname, name_length, std::string_view(cmp, std::min(cmp_len, name_length)));
  state.fluid_len = common::ftrim(state.fluidname, name_length).size();
  // Stored for every fluid, though only moist air uses it as a composition; the first fraction is
  // the only one read.
  state.moistmass = *cnc;
  state.code = code_of(fluid());
  if (state.code != 0) {
    common::fassign(msg, msg_len, adapter_frame::no_errors);
    return;
  }
  // The message has to be written before the name is replaced, because fluid() still shows the
  // rejected name here.
  common::fassign(msg, msg_len, adapter_frame::fluid_not_available("Kova", fluid()));
  common::fassign(state.fluidname, name_length, "undefined");
  // The length of "undefined". It must follow the text, since fluid() relies on it and does not
  // trim again.
  state.fluid_len = 9;
  state.moistmass = 0.0;
}

// Fills size fields in both arrays: the first holds the fluid, the rest "?" with fraction 0.
void kova_getfluid(int* ncmp, char* cmp, double* cnc, int size, std::size_t cmp_len) {
  *ncmp = 1;
  for (int i = 0; i < size; ++i) {
    common::fassign(cmp + i * cmp_len, cmp_len, i == 0 ? fluid() : std::string_view("?"));
    // Moist air reports the value it was selected with, so the result can be passed to
    // kova_setfluid again; other fluids report 1.
    cnc[i] = (i > 0) ? 0.0 : (fluid() == kMoistAir ? state.moistmass : 1.0);
  }
}

// The library is asked for all five values before the key is looked at, so a library error takes
// precedence over an unknown key.
double kova_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  auto* fn = kova_info.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, kova_info.missing_message());
    return NA;
  }
  const int code = state.code;
  double M = NA, Tc = NA, Pc = NA, Tmin = NA, Tmax = NA;
  int err = 0;
  fn(&code, &state.moistmass, &M, &Tc, &Pc, &Tmin, &Tmax, &err);
  // Code 54 concerns the critical point alone and must not block a request for the molar mass or
  // the temperature limits.
  if (err != 0 && err != 54) {
    kova_errorstring(err, msg, msg_len);
    return NA;
  }
  const std::string_view k = common::ftrim(key, key_len);
  if (code == 1 && k.size() >= 1 && k.substr(1) == "_crit") {
    kova_errorstring(err, msg, msg_len);
    return NA;
  }
  if (const int i = adapter_frame::info_index(k); i >= 0) return adapter_frame::info_from_si(i, {M, Tc, Pc, Tmin, Tmax});
  common::fassign(msg, msg_len, adapter_frame::no_info_available("Kova", k));
  return NA;
}

// No capacity is passed: names must have room for 26 fields of names_len characters.
void kova_getcompset(int* count, char* names, std::size_t names_len) {
  *count = static_cast<int>(std::size(kSubstances));
  for (std::size_t i = 0; i < std::size(kSubstances); ++i)
    common::fassign(names + i * names_len, names_len, kSubstances[i].name);
}

// After a failed selection the stored name is "undefined", so repeating the rejected name counts
// as a different fluid.
bool kova_issamefluid(const char* cmp, const double* cnc, std::size_t cmp_len) {
  if (fluid() != common::ftrim(cmp, std::min(cmp_len, name_length))) return false;
  // The fraction matters for moist air only. Values closer than 1e-4 count as equal: 0.0100 and
  // 0.01005 are the same fluid, 0.0100 and 0.0102 are not.
  return fluid() != kMoistAir || std::fabs(state.moistmass - *cnc) < 1e-4;
}

// Converts all five in place, with no check for NA, so unset slots are shifted and scaled too. 25
// degC and 1 bar become 298.15 K and 100000 Pa; v is m3/kg on both sides and is not passed.
void kova_inputunitsconv(double* T, double* P, double* u, double* h, double* s) {
  *T += 273.15;
  *P *= 100000.0;
  *u *= 1000.0;
  *h *= 1000.0;
  *s *= 1000.0;
}

// The exact inverse of kova_inputunitsconv. Call the two as a pair around the library call, or the
// inputs come back to the caller in SI units.
void kova_outputunitsconv(double* T, double* P, double* u, double* h, double* s) {
  *T -= 273.15;
  *P /= 100000.0;
  *u /= 1000.0;
  *h /= 1000.0;
  *s /= 1000.0;
}

// Route for the real fluids. T to q are both input and output: the pair's two are set by fill, and
// the pair code tells the library which two to read.
void kova_meos(const adapter_frame::InputPair& p, const double* in1, const double* in2, double* T, double* P,
               double* v, double* u, double* h, double* s, double* q, double* cv, double* lnphi, double* D1,
               double* D2, double* D3, double* D4, double* D5, double* D6, char* msg, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  const int pair = code_of(p, kRealCodes, false, msg, msg_len);
  if (pair == 0 || !fill(p, {T, P, v, u, h, s, q}, *in1, *in2, msg, msg_len)) return;
  auto* fn = propzz.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, propzz.missing_message());
    return;
  }
  const int code = state.code;
  int err = 0;
  // Converted only once the library is known to be there, so the early returns above leave the
  // slots in the core's units.
  kova_inputunitsconv(T, P, u, h, s);
  fn(T, P, v, u, h, s, q, cv, lnphi, D1, D2, D3, D4, D5, D6, &pair, &code, &err);
  // Runs before the error check, so the slots are back in the core's units after a failed call as
  // well.
  kova_outputunitsconv(T, P, u, h, s);
  // A two-phase state is an answer: its cv, ln phi and derivatives are 0.
  if (err != 0 && err != 28) library_error(err, msg, msg_len);
}

// Ideal-gas route for dry air. It takes a pair only when nothing follows it in the request.
void kova_ig(const adapter_frame::InputPair& p, const double* in1, const double* in2, double* T, double* P, double* v,
             double* u, double* h, double* s, double* cv, char* msg, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  const int pair = code_of(p, kAirCodes, true, msg, msg_len);
  // The library call has no quality argument; this local only gives fill a complete set of slots.
  double q = NA;
  if (pair == 0 || !fill(p, {T, P, v, u, h, s, &q}, *in1, *in2, msg, msg_len)) return;
  auto* fn = progzz.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, progzz.missing_message());
    return;
  }
  // A fixed code for this procedure, not state.code, which is 1 on this route.
  const int code = 5;
  int err = 0;
  kova_inputunitsconv(T, P, u, h, s);
  fn(T, P, v, u, h, s, cv, &pair, &code, &err);
  kova_outputunitsconv(T, P, u, h, s);
  if (err != 0) library_error(err, msg, msg_len);
}

void kova_moistair(const adapter_frame::InputPair& p, const double* in1, const double* in2, double* T, double* P,
                   double* v, double* u, double* h, double* s, double* w, double* wl, double* phi, char* msg,
                   std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  const int mode = code_of(p, kMoistCodes, false, msg, msg_len);
  double q = NA;
  if (mode == 0 || !fill(p, {T, P, v, u, h, s, &q}, *in1, *in2, msg, msg_len)) return;
  auto* fn = maprzz.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, maprzz.missing_message());
    return;
  }
  *w = state.moistmass;
  int err = 0;
  kova_inputunitsconv(T, P, u, h, s);
  fn(T, P, v, u, h, s, w, wl, phi, &mode, &err);
  kova_outputunitsconv(T, P, u, h, s);
  if (err != 0) library_error(err, msg, msg_len);
}

void kova_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* /*mask*/,
                   const adapter_frame::PropOut& o, char* msg, std::size_t msg_len) {
  // The names bind by position, so they must follow the member order of PropOut, where P comes
  // before T. Swapping two of the same type would still compile and exchange their results.
  const auto& [P, T, v, d, h, s, u, q, x, y, lnphi, cv, D, eta, lambda, extra] = o;
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  constexpr int n = adapter_frame::max_components;
  // Preset because no route fills all of these; x and y stay NA for every fluid.
  std::fill_n(x, n, NA);
  std::fill_n(y, n, NA);
  std::fill_n(lnphi, n, NA);
  *eta = *lambda = *q = NA;
  for (double* p : D) *p = NA;
  switch (path()) {
    // Moist air has no transport values here, so eta carries wl and lambda carries phi;
    // own_values_in_transport_places in the table below tells the frame so.
    case Path::Moist: {
      double w = state.moistmass;
      kova_moistair(pair, in1, in2, T, P, v, u, h, s, &w, eta, lambda, msg, msg_len);
      *cv = NA;
      break;
    }
    case Path::Air: kova_ig(pair, in1, in2, T, P, v, u, h, s, cv, msg, msg_len); break;
    case Path::Real:
      kova_meos(pair, in1, in2, T, P, v, u, h, s, q, cv, lnphi, D[0], D[1], D[2], D[3], D[4], D[5], msg, msg_len);
      break;
  }
  *d = adapter_frame::reciprocal_nonzero(*v);
}

// Computes the whole state on the fluid's route and then picks one value by name, so each request
// costs a full library call.
double kova_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                 char* msg, std::size_t outname_len, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  double T = NA, P = NA, v = NA, u = NA, h = NA, s = NA, q = NA, cv = NA, wl = NA, phi = NA;
  double D[6];
  std::fill_n(D, 6, NA);
  double lnphi[adapter_frame::max_components];
  std::fill_n(lnphi, adapter_frame::max_components, NA);
  const Path pa = path();
  switch (pa) {
    case Path::Moist: {
      double w = state.moistmass;
      kova_moistair(pair, in1, in2, &T, &P, &v, &u, &h, &s, &w, &wl, &phi, msg, msg_len);
      break;
    }
    case Path::Air:
      kova_ig(pair, in1, in2, &T, &P, &v, &u, &h, &s, &cv, msg, msg_len);
      // kova_ig returns no quality; a gas counts as all vapour.
      q = 1.0;
      break;
    case Path::Real:
      kova_meos(pair, in1, in2, &T, &P, &v, &u, &h, &s, &q, &cv, lnphi, &D[0], &D[1], &D[2], &D[3], &D[4], &D[5],
                msg, msg_len);
      break;
  }
  const double d = adapter_frame::reciprocal_nonzero(v);
  // The routes return nothing, so the message is the only sign of failure; without this check a
  // partly filled state would be handed out as a result.
  if (!adapter_frame::is_no_errors(msg, msg_len)) return NA;
  const std::string_view name = common::ftrim(outname, outname_len);
  struct Out {
    std::string_view name;
    const double* value;
  };
  // Available on all three routes; the names are case-sensitive, so "P" is found and "p" is not.
  const Out common_outs[] = {{"P", &P}, {"T", &T}, {"v", &v}, {"d", &d}, {"h", &h}, {"s", &s}, {"u", &u}};
  for (const Out& o : common_outs)
    if (o.name == name) return *o.value;
  if (pa == Path::Moist) {
    if (name == "wl") return wl;
    if (name == "phi") return phi;
  } else if (pa == Path::Air) {
    if (name == "q") return q;
    if (name == "cv") return cv;
  } else {
    // One substance has one fugacity value, hence only the first element of lnphi.
    const Out real_outs[] = {{"q", &q},          {"lnphi", &lnphi[0]}, {"cv", &cv},         {"dP_dT", &D[0]},
                             {"dP_dv", &D[1]},   {"d2P_dT2", &D[2]},   {"d2P_dv2", &D[3]},  {"d2P_dTdv", &D[4]},
                             {"dCv_dT", &D[5]}};
    for (const Out& o : real_outs)
      if (o.name == name) return *o.value;
  }
  // Reached for an unknown name and also for one the route lacks, such as "cv" for moist air.
  common::fassign(msg, msg_len,
                  adapter_frame::output_not_available("Kova", std::string_view(outname, outname_len), pair.field,
                                                      fluid()));
  return NA;
}

// Reads the spec text into a pair and leaves the rest to the overload above; the four functions
// that follow work the same way.
void kova_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                   const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len) {
  kova_allprops(adapter_frame::parse_pair(spec, spec_len), in1, in2, mask, o, msg, msg_len);
}

double kova_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                 std::size_t spec_len, std::size_t outname_len, std::size_t msg_len) {
  return kova_prop(adapter_frame::parse_pair(spec, spec_len), in1, in2, outname, msg, outname_len, msg_len);
}

void kova_moistair(const char* spec, const double* in1, const double* in2, double* T, double* P, double* v,
                   double* u, double* h, double* s, double* w, double* wl, double* phi, char* msg,
                   std::size_t spec_len, std::size_t msg_len) {
  kova_moistair(adapter_frame::parse_pair(spec, spec_len), in1, in2, T, P, v, u, h, s, w, wl, phi, msg, msg_len);
}

void kova_ig(const char* spec, const double* in1, const double* in2, double* T, double* P, double* v, double* u,
             double* h, double* s, double* cv, char* msg, std::size_t spec_len, std::size_t msg_len) {
  kova_ig(adapter_frame::parse_pair(spec, spec_len), in1, in2, T, P, v, u, h, s, cv, msg, msg_len);
}

void kova_meos(const char* spec, const double* in1, const double* in2, double* T, double* P, double* v, double* u,
               double* h, double* s, double* q, double* cv, double* lnphi, double* D1, double* D2, double* D3,
               double* D4, double* D5, double* D6, char* msg, std::size_t spec_len, std::size_t msg_len) {
  kova_meos(adapter_frame::parse_pair(spec, spec_len), in1, in2, T, P, v, u, h, s, q, cv, lnphi, D1, D2, D3, D4, D5,
            D6, msg, msg_len);
}

namespace {

// Adapts kova_setfluid to the signature of the table. The count is ignored, and only the first
// name and first fraction take effect.
void setfluid_thunk(const char*, const int* /*n*/, const char* names, const double* fractions, char* msg,
                    std::size_t, std::size_t names_len, std::size_t msg_len) {
  kova_setfluid(names, fractions, msg, names_len, msg_len);
}

// Always fills max_components fields, whatever count comes back, so the caller's arrays must be
// that long.
void getfluid_thunk(int* n, char* names, double* fractions, std::size_t names_len) {
  kova_getfluid(n, names, fractions, adapter_frame::max_components, names_len);
}

}  // namespace

// The initialisers must keep the member order of AdapterOps. kova_allprops and kova_prop are
// overloaded, and the member's type selects the version. The flags that depend on the fluid are
// functions, because path() has to be read at each request: a value fixed here would miss later
// selections.
const adapter_frame::AdapterOps ops = {
    .model = "Kova",
    .banner = kova_ex_sub,
    .getversion = kova_getversion,
    .setfluid = setfluid_thunk,
    .getfluid = getfluid_thunk,
    .getinfo = kova_getinfo,
    .allprops = kova_allprops,
    .prop = kova_prop,
    .flags =
        {
            .single_substance = true,
            // Moist air has no range check of its own.
            .range_by_info = [] { return path() == Path::Moist; },
            // Moist air: wl and phi.
            .own_values_in_transport_places = [] { return path() == Path::Moist; },
            .refuses_derived = refuses_derived,
        },
};

}  // namespace kova_ex
