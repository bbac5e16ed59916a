#include "core/adapters/kova_ex.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/api_list.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"

namespace kova_ex {

using adapter_frame::NA;

State::State() { common::fassign(fluidname, name_length, "undefined"); }
State state;

namespace {

// libKova's procedures, bound by name (kova/api.def).
constexpr const char* kLibrary = "libKova";
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "kova/api.def"
#undef ENTHALPIX_API

struct Substance {
  std::string_view name;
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
constexpr std::string_view kMoistAir = "Moist. Air";
constexpr std::string_view kAir = "Air";

std::string_view fluid() { return std::string_view(state.fluidname, state.fluid_len); }

int code_of(std::string_view name) {
  for (const Substance& s : kSubstances)
    if (s.name == name) return s.code;
  return 0;
}

// The slots an input fills; D is a density that fills v = 1 / value.
enum class Slot { P, T, v, D, h, s, q, u };
struct Pair {
  std::string_view text;
  int code;
  Slot in1, in2;
};
constexpr Pair kRealPairs[] = {
    {"PT", 1, Slot::P, Slot::T},  {"Pv", 4, Slot::P, Slot::v},  {"Pd", 4, Slot::P, Slot::D},
    {"Ph", 9, Slot::P, Slot::h},  {"Ps", 10, Slot::P, Slot::s}, {"Pq", 11, Slot::P, Slot::q},
    {"Pu", 8, Slot::P, Slot::u},  {"Tv", 2, Slot::T, Slot::v},  {"Td", 2, Slot::T, Slot::D},
    {"Ts", 3, Slot::T, Slot::s},  {"Tq", 12, Slot::T, Slot::q}, {"vh", 6, Slot::v, Slot::h},
    {"vs", 7, Slot::v, Slot::s},  {"vq", 15, Slot::v, Slot::q}, {"vu", 5, Slot::v, Slot::u},
    {"dh", 6, Slot::D, Slot::h},  {"ds", 7, Slot::D, Slot::s},  {"dq", 15, Slot::D, Slot::q},
    {"du", 5, Slot::D, Slot::u},  {"hs", 13, Slot::h, Slot::s},
};
constexpr Pair kAirPairs[] = {
    {"PT", 1, Slot::P, Slot::T}, {"Pv", 4, Slot::P, Slot::v}, {"Pd", 4, Slot::P, Slot::D},
    {"Ph", 9, Slot::P, Slot::h}, {"Ps", 10, Slot::P, Slot::s}, {"Pu", 8, Slot::P, Slot::u},
    {"Tv", 2, Slot::T, Slot::v}, {"Td", 2, Slot::T, Slot::D}, {"Ts", 3, Slot::T, Slot::s},
    {"vh", 6, Slot::v, Slot::h}, {"vs", 7, Slot::v, Slot::s}, {"vu", 5, Slot::v, Slot::u},
    {"dh", 6, Slot::D, Slot::h}, {"ds", 7, Slot::D, Slot::s}, {"du", 5, Slot::D, Slot::u},
};
constexpr Pair kMoistPairs[] = {
    {"PT", 1, Slot::P, Slot::T}, {"Ph", 4, Slot::P, Slot::h}, {"Ps", 5, Slot::P, Slot::s}, {"Ts", 3, Slot::T, Slot::s}};

// The pair of a spec: by its first two characters, or (whole) by the text without trailing blanks.
template <std::size_t N>
const Pair* find_pair(const Pair (&table)[N], const char* spec, std::size_t spec_len, bool whole) {
  std::string_view key;
  char two[2] = {' ', ' '};
  if (whole) {
    key = common::ftrim(spec, spec_len);
  } else {
    std::copy_n(spec, std::min<std::size_t>(spec_len, 2), two);
    key = std::string_view(two, 2);
  }
  for (const Pair& p : table)
    if (p.text == key) return &p;
  return nullptr;
}

// The caller's slots of one path.
struct Slots {
  double *T, *P, *v, *u, *h, *s, *q;
};

// Fills the two inputs. False (and the message of code 22) for a density of 0, which the
// library would receive as an infinite volume.
bool fill(const Pair& p, const Slots& sl, double in1, double in2, char* msg, std::size_t msg_len) {
  for (auto [slot, value] : {std::pair{p.in1, in1}, std::pair{p.in2, in2}}) {
    switch (slot) {
      case Slot::P: *sl.P = value; break;
      case Slot::T: *sl.T = value; break;
      case Slot::v: *sl.v = value; break;
      case Slot::D:
        if (value == 0.0) {
          common::fassign(msg, msg_len, "Error in Kova. " + kova_errortext(22));
          return false;
        }
        *sl.v = 1.0 / value;
        break;
      case Slot::h: *sl.h = value; break;
      case Slot::s: *sl.s = value; break;
      case Slot::q: *sl.q = value; break;
      case Slot::u: *sl.u = value; break;
    }
  }
  return true;
}

void pair_message(const char* spec, std::size_t spec_len, char* msg, std::size_t msg_len) {
  common::fassign(msg, msg_len,
                  "Error in Kova: calculation of properties as function of " + std::string(spec, spec_len) +
                      " not available for " + std::string(fluid()) + ".");
}

void library_error(int err, char* msg, std::size_t msg_len) {
  common::fassign(msg, msg_len, "Error in Kova. " + kova_errortext(err));
}

double reciprocal(double v) { return (v == NA || v == 0.0) ? NA : 1.0 / v; }

enum class Path { Moist, Air, Real };
Path path() {
  if (state.code == 2) return Path::Moist;
  if (state.code == 1) return Path::Air;
  return Path::Real;
}

}  // namespace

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
  common::fassign(state.fluidname, name_length, std::string_view(cmp, std::min(cmp_len, name_length)));
  state.fluid_len = common::ftrim(state.fluidname, name_length).size();
  state.moistmass = *cnc;
  state.code = code_of(fluid());
  if (state.code != 0) {
    common::fassign(msg, msg_len, adapter_frame::no_errors);
    return;
  }
  common::fassign(msg, msg_len, "Error in Kova: fluid " + std::string(fluid()) + " not available in Kova");
  common::fassign(state.fluidname, name_length, "undefined");
  state.fluid_len = 9;
  state.moistmass = 0.0;
}

void kova_getfluid(int* ncmp, char* cmp, double* cnc, int size, std::size_t cmp_len) {
  *ncmp = 1;
  for (int i = 0; i < size; ++i) {
    common::fassign(cmp + i * cmp_len, cmp_len, i == 0 ? fluid() : std::string_view("?"));
    cnc[i] = (i > 0) ? 0.0 : (fluid() == kMoistAir ? state.moistmass : 1.0);
  }
}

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
  if (err != 0 && err != 54) {
    kova_errorstring(err, msg, msg_len);
    return NA;
  }
  const std::string_view k = common::ftrim(key, key_len);
  if (code == 1 && k.size() >= 1 && k.substr(1) == "_crit") {
    kova_errorstring(err, msg, msg_len);
    return NA;
  }
  auto celsius = [](double T) { return T == NA ? NA : T - 273.15; };
  if (k == "M_mol") return M;
  if (k == "T_crit") return celsius(Tc);
  if (k == "P_crit") return Pc == NA ? NA : Pc / 100000.0;
  if (k == "T_min") return celsius(Tmin);
  if (k == "T_max") return celsius(Tmax);
  common::fassign(msg, msg_len, adapter_frame::no_info_available("Kova", k));
  return NA;
}

void kova_getcompset(int* count, char* names, std::size_t names_len) {
  *count = static_cast<int>(std::size(kSubstances));
  for (std::size_t i = 0; i < std::size(kSubstances); ++i)
    common::fassign(names + i * names_len, names_len, kSubstances[i].name);
}

bool kova_issamefluid(const char* cmp, const double* cnc, std::size_t cmp_len) {
  if (fluid() != common::ftrim(cmp, std::min(cmp_len, name_length))) return false;
  return fluid() != kMoistAir || std::fabs(state.moistmass - *cnc) < 1e-4;
}

void kova_inputunitsconv(double* T, double* P, double* u, double* h, double* s) {
  *T += 273.15;
  *P *= 100000.0;
  *u *= 1000.0;
  *h *= 1000.0;
  *s *= 1000.0;
}

void kova_outputunitsconv(double* T, double* P, double* u, double* h, double* s) {
  *T -= 273.15;
  *P /= 100000.0;
  *u /= 1000.0;
  *h /= 1000.0;
  *s /= 1000.0;
}

void kova_meos(const char* spec, const double* in1, const double* in2, double* T, double* P, double* v, double* u,
               double* h, double* s, double* q, double* cv, double* lnphi, double* D1, double* D2, double* D3,
               double* D4, double* D5, double* D6, char* msg, std::size_t spec_len, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  const Pair* p = find_pair(kRealPairs, spec, spec_len, false);
  if (p == nullptr) return pair_message(spec, spec_len, msg, msg_len);
  if (!fill(*p, {T, P, v, u, h, s, q}, *in1, *in2, msg, msg_len)) return;
  auto* fn = propzz.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, propzz.missing_message());
    return;
  }
  const int code = state.code;
  int err = 0;
  kova_inputunitsconv(T, P, u, h, s);
  fn(T, P, v, u, h, s, q, cv, lnphi, D1, D2, D3, D4, D5, D6, &p->code, &code, &err);
  kova_outputunitsconv(T, P, u, h, s);
  // A two-phase state is an answer: its cv, ln phi and derivatives are 0.
  if (err != 0 && err != 28) library_error(err, msg, msg_len);
}

void kova_ig(const char* spec, const double* in1, const double* in2, double* T, double* P, double* v, double* u,
             double* h, double* s, double* cv, char* msg, std::size_t spec_len, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  const Pair* p = find_pair(kAirPairs, spec, spec_len, true);
  if (p == nullptr) return pair_message(spec, spec_len, msg, msg_len);
  double q = NA;
  if (!fill(*p, {T, P, v, u, h, s, &q}, *in1, *in2, msg, msg_len)) return;
  auto* fn = progzz.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, progzz.missing_message());
    return;
  }
  const int code = 5;
  int err = 0;
  kova_inputunitsconv(T, P, u, h, s);
  fn(T, P, v, u, h, s, cv, &p->code, &code, &err);
  kova_outputunitsconv(T, P, u, h, s);
  if (err != 0) library_error(err, msg, msg_len);
}

void kova_moistair(const char* spec, const double* in1, const double* in2, double* T, double* P, double* v,
                   double* u, double* h, double* s, double* w, double* wl, double* phi, char* msg,
                   std::size_t spec_len, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  const Pair* p = find_pair(kMoistPairs, spec, spec_len, false);
  if (p == nullptr) return pair_message(spec, spec_len, msg, msg_len);
  double q = NA;
  if (!fill(*p, {T, P, v, u, h, s, &q}, *in1, *in2, msg, msg_len)) return;
  auto* fn = maprzz.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, maprzz.missing_message());
    return;
  }
  *w = state.moistmass;
  int err = 0;
  kova_inputunitsconv(T, P, u, h, s);
  fn(T, P, v, u, h, s, w, wl, phi, &p->code, &err);
  kova_outputunitsconv(T, P, u, h, s);
  if (err != 0) library_error(err, msg, msg_len);
}

void kova_allprops(const char* spec, const double* in1, const double* in2, double* P, double* T, double* v,
                   double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* lnphi,
                   double* cv, double* D1, double* D2, double* D3, double* D4, double* D5, double* D6,
                   double* eta, double* lambda, char* msg, std::size_t spec_len, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  constexpr int n = adapter_frame::max_components;
  std::fill_n(x, n, NA);
  std::fill_n(y, n, NA);
  std::fill_n(lnphi, n, NA);
  *eta = *lambda = *q = NA;
  for (double* D : {D1, D2, D3, D4, D5, D6}) *D = NA;
  switch (path()) {
    case Path::Moist: {
      double w = state.moistmass;
      kova_moistair(spec, in1, in2, T, P, v, u, h, s, &w, eta, lambda, msg, spec_len, msg_len);
      *cv = NA;
      break;
    }
    case Path::Air: kova_ig(spec, in1, in2, T, P, v, u, h, s, cv, msg, spec_len, msg_len); break;
    case Path::Real:
      kova_meos(spec, in1, in2, T, P, v, u, h, s, q, cv, lnphi, D1, D2, D3, D4, D5, D6, msg, spec_len, msg_len);
      break;
  }
  *d = reciprocal(*v);
}

double kova_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                 std::size_t spec_len, std::size_t outname_len, std::size_t msg_len) {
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
      kova_moistair(spec, in1, in2, &T, &P, &v, &u, &h, &s, &w, &wl, &phi, msg, spec_len, msg_len);
      break;
    }
    case Path::Air:
      kova_ig(spec, in1, in2, &T, &P, &v, &u, &h, &s, &cv, msg, spec_len, msg_len);
      q = 1.0;
      break;
    case Path::Real:
      kova_meos(spec, in1, in2, &T, &P, &v, &u, &h, &s, &q, &cv, lnphi, &D[0], &D[1], &D[2], &D[3], &D[4], &D[5],
                msg, spec_len, msg_len);
      break;
  }
  const double d = reciprocal(v);
  if (!adapter_frame::is_no_errors(msg, msg_len)) return NA;
  const std::string_view name = common::ftrim(outname, outname_len);
  struct Out {
    std::string_view name;
    const double* value;
  };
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
    const Out real_outs[] = {{"q", &q},          {"lnphi", &lnphi[0]}, {"cv", &cv},         {"dP_dT", &D[0]},
                             {"dP_dv", &D[1]},   {"d2P_dT2", &D[2]},   {"d2P_dv2", &D[3]},  {"d2P_dTdv", &D[4]},
                             {"dCv_dT", &D[5]}};
    for (const Out& o : real_outs)
      if (o.name == name) return *o.value;
  }
  common::fassign(msg, msg_len,
                  "Error in Kova: calculation of " + std::string(outname, outname_len) + " as function of " +
                      std::string(spec, spec_len) + " not available for " + std::string(fluid()) + ".");
  return NA;
}

namespace {

void setfluid_thunk(const char*, const int* /*n*/, const char* names, const double* fractions, char* msg,
                    std::size_t, std::size_t names_len, std::size_t msg_len) {
  kova_setfluid(names, fractions, msg, names_len, msg_len);
}

void getfluid_thunk(int* n, char* names, double* fractions, std::size_t names_len) {
  kova_getfluid(n, names, fractions, adapter_frame::max_components, names_len);
}

void allprops_thunk(const char* spec, const double* in1, const double* in2, const int* /*mask*/,
                    const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len) {
  kova_allprops(spec, in1, in2, o.P, o.T, o.v, o.d, o.h, o.s, o.u, o.q, o.x, o.y, o.lnphi, o.cv, o.D[0], o.D[1],
                o.D[2], o.D[3], o.D[4], o.D[5], o.eta, o.lambda, msg, spec_len, msg_len);
}

}  // namespace

const adapter_frame::AdapterOps ops = {
    .model = "Kova",
    .banner = kova_ex_sub,
    .getversion = kova_getversion,
    .setfluid = setfluid_thunk,
    .getfluid = getfluid_thunk,
    .getinfo = kova_getinfo,
    .allprops = allprops_thunk,
    .prop = kova_prop,
};

}  // namespace kova_ex
