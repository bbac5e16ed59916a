#include "core/adapters/polygas_ex.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/api_list.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"

namespace polygas_ex {

using adapter_frame::NA;

namespace {

// libPolygas's procedures, bound by name (polygas/api.def).
constexpr const char* kLibrary = "libPolygas";
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "polygas/api.def"
#undef ENTHALPIX_API

constexpr std::size_t kNameLen = adapter_frame::name_length;
constexpr std::size_t kMsgLen = 256;
constexpr int kMaxNames = 500;

struct State {
  std::array<char, kNameLen> fluidname{};
  std::vector<std::string> names;  // the library's list, refilled by every selection
  State() { common::fassign(fluidname.data(), fluidname.size(), "undefined"); }
};
State state;

// Internal to SI by a letter of the pair (case-sensitive), SI to internal by an output
// name; -8888.8 stays.
using adapter_frame::from_si;
using adapter_frame::to_si;

char letter(const adapter_frame::InputPair& pair, std::size_t i) { return pair.letters[i]; }

// The letter whose unit an input has: a pair in lower case ("pt") is read as the
// symbols it names, as the core converted it from the caller's units.
char unit_letter(const adapter_frame::InputPair& pair, std::size_t i) {
  const char c = letter(pair, i);
  return c == 'p' ? 'P' : c == 't' ? 'T' : c == 'H' ? 'h' : c == 'S' ? 's' : c == 'U' ? 'u' : c;
}

bool is_quality_pair(const adapter_frame::InputPair& pair) {
  const char c = letter(pair, 1);
  return c == 'q' || c == 'Q';
}

// One library request: the first two characters of spec, inputs in SI; the library's
// message goes into msg (the library-missing message when it is not loaded).
double request(const adapter_frame::InputPair& pair, double in1, double in2, std::string_view outname,
               char* msg, std::size_t msg_len) {
  auto* fn = polygas_prop.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, polygas_prop.missing_message());
    return NA;
  }
  const char two[2] = {letter(pair, 0), letter(pair, 1)};
  char m[kMsgLen];
  const double r = fn(state.fluidname.data(), two, &in1, &in2, outname.data(), m, kNameLen, 2, outname.size(),
                      kMsgLen);
  common::fassign(msg, msg_len, common::ftrim(m, kMsgLen));
  return r;
}

}  // namespace

void polygas_ex_sub() {
  if (auto* fn = polygas_sub.get()) fn();
}

void polygas_getversion(int* version) {
  if (auto* fn = libpolygas_getversion.get()) fn(version);
}

void polygas_getfluidnames(int* count, char* names, std::size_t names_len) {
  *count = 0;
  if (auto* fn = polygas_fluids.get()) fn(count, names, names_len);
}

void polygas_setfluid(const char* cmp, char* msg, std::size_t cmp_len, std::size_t msg_len) {
  common::fassign(state.fluidname.data(), kNameLen, std::string_view(cmp, std::min(cmp_len, kNameLen)));
  auto* fn = polygas_fluids.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, polygas_fluids.missing_message());
    return;
  }
  static std::vector<char> buffer(kMaxNames * kNameLen);
  int count = 0;
  fn(&count, buffer.data(), kNameLen);
  count = std::clamp(count, 0, kMaxNames);
  state.names.clear();
  for (int i = 0; i < count; ++i) state.names.emplace_back(common::ftrim(buffer.data() + i * kNameLen, kNameLen));
  const std::string_view name = common::ftrim(state.fluidname.data(), kNameLen);
  if (std::find(state.names.begin(), state.names.end(), name) != state.names.end())
    common::fassign(msg, msg_len, adapter_frame::no_errors);
  else
    common::fassign(msg, msg_len, adapter_frame::fluid_not_available("Polygas", name));
}

bool polygas_issamefluid(const char* cmp, std::size_t cmp_len) {
  return common::fequal(common::ftrim(cmp, cmp_len), common::ftrim(state.fluidname.data(), kNameLen));
}

void polygas_getfluid(int* ncmp, char* cmp, double* cnc, std::size_t cmp_len) {
  *ncmp = 1;
  for (int i = 0; i < adapter_frame::max_components; ++i) {
    common::fassign(cmp + i * cmp_len, cmp_len,
                    i == 0 ? common::ftrim(state.fluidname.data(), kNameLen) : std::string_view("?"));
    cnc[i] = (i == 0) ? 1.0 : 0.0;
  }
}

double polygas_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len) {
  auto* fn = polygas_info.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, polygas_info.missing_message());
    return NA;
  }
  char m[kMsgLen];
  double r = fn(state.fluidname.data(), key, m, kNameLen, key_len, kMsgLen);
  common::fassign(msg, msg_len, common::ftrim(m, kMsgLen));
  // The library answers its keys in any case ("t_crit" is T_crit in K): each is
  // converted as its key, whatever its case ("t_crit" answered 126.2 for nitrogen,
  // kelvin, with "No errors").
  std::string k(common::ftrim(key, key_len));
  for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (r != NA) {
    if (k == "t_crit" || k == "t_min" || k == "t_max") r -= 273.15;
    if (k == "p_crit") r /= 100000.0;
  }
  return r;
}

void polygas_inputunitsconv(const char* spec, double* in1, double* in2, std::size_t spec_len) {
  const adapter_frame::InputPair pair = adapter_frame::parse_pair(spec, spec_len);
  *in1 = to_si(unit_letter(pair, 0), *in1);
  *in2 = to_si(unit_letter(pair, 1), *in2);
}

void polygas_outputunitsconv(const char* name, double* value, std::size_t name_len) {
  *value = from_si(common::ftrim(name, name_len), *value);
}

namespace {

struct Slot {
  double* out;
  const char* name;
};

bool ok(const char* m) { return adapter_frame::is_no_errors(m, kMsgLen); }

bool is_transport(const Slot& sl) {
  const std::string_view name(sl.name);
  return name == "eta" || name == "lambda";
}

// One slot's library request into m. Viscosity and conductivity are no part of the
// state: where the model gives none (its correlations' range) the slot holds -8888.8 and
// m keeps the state's message, so the thermodynamic values stand. True unless a
// thermodynamic slot failed.
bool fill(const Slot& sl, const adapter_frame::InputPair& pair, double in1, double in2, char* m) {
  char own[kMsgLen];
  *sl.out = request(pair, in1, in2, sl.name, own, kMsgLen);
  if (is_transport(sl) && !ok(own)) {
    *sl.out = NA;
    return true;
  }
  std::memcpy(m, own, kMsgLen);
  return ok(own);
}

// The slots at the one-phase state (T, v) in SI, pair "Tv"; stops at the first failure,
// whose message stays in m.
bool at_tv(double T, double v, const Slot* slots, std::size_t n, char* m) {
  static const adapter_frame::InputPair tv = adapter_frame::parse_pair("Tv");
  for (std::size_t i = 0; i < n; ++i)
    if (!fill(slots[i], tv, T, v, m)) return false;
  return true;
}

// A quality pair away from the saturated vapour, after P, T, v and d came from the
// library (T in K): the library answers nothing else there, so the rest comes from the
// two saturated phases at that temperature, their volumes being the library's at
// qualities 0 and 1. At quality 0 every slot is the saturated liquid's; inside the
// two-phase region h, s and u follow the lever rule, and cv, the derivatives, eta and
// lambda keep -8888.8 (they are no one-phase values; the core forms the mixture's cv
// and derivatives from the saturated phases). This is more than the state needs: when
// any of it fails, every one of these slots is -8888.8 and the message stays that of
// P, T, v and d.
void saturated_rest(const adapter_frame::InputPair& pair, double in1, double q, double T, const Slot* rest,
                    std::size_t n) {
  char own[kMsgLen];
  const bool done = [&] {
    const double vl = request(pair, in1, 0.0, "v", own, kMsgLen);
    if (!ok(own)) return false;
    if (std::fabs(q) < 1e-6) return at_tv(T, vl, rest, n, own);
    const double vg = request(pair, in1, 1.0, "v", own, kMsgLen);
    if (!ok(own)) return false;
    double liquid[3], vapour[3];
    const Slot l[] = {{&liquid[0], "h"}, {&liquid[1], "s"}, {&liquid[2], "u"}};
    const Slot g[] = {{&vapour[0], "h"}, {&vapour[1], "s"}, {&vapour[2], "u"}};
    if (!at_tv(T, vl, l, 3, own) || !at_tv(T, vg, g, 3, own)) return false;
    for (int i = 0; i < 3; ++i) *rest[i].out = liquid[i] + q * (vapour[i] - liquid[i]);
    return true;
  }();
  if (!done)
    for (std::size_t i = 0; i < n; ++i) *rest[i].out = NA;
}

}  // namespace

void polygas_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* /*mask*/,
                      const adapter_frame::PropOut& o, char* msg, std::size_t msg_len) {
  const auto& [P, T, v, d, h, s, u, q, x, y, lnphi, cv, D, eta, lambda, extra] = o;
  std::fill_n(x, adapter_frame::max_components, NA);
  std::fill_n(y, adapter_frame::max_components, NA);
  const double a = to_si(unit_letter(pair, 0), *in1);
  const double b = to_si(unit_letter(pair, 1), *in2);
  // The requests write into a field of the library's length, so that a caller's short
  // message field never decides whether a call succeeded.
  char m[kMsgLen];
  *P = request(pair, a, b, "P", m, kMsgLen);
  *T = request(pair, a, b, "T", m, kMsgLen);
  *v = request(pair, a, b, "v", m, kMsgLen);
  *d = request(pair, a, b, "d", m, kMsgLen);
  // h, s and u first: the lever rule fills these three.
  const Slot rest[] = {{h, "h"},           {s, "s"},         {u, "u"},          {cv, "cv"},
                       {D[0], "dP_dT"},    {D[1], "dP_dv"},  {D[2], "d2P_dT2"}, {D[3], "d2P_dv2"},
                       {D[4], "d2P_dTdv"}, {D[5], "dCv_dT"}, {eta, "eta"},      {lambda, "lambda"}};
  constexpr std::size_t n = std::size(rest);
  if (is_quality_pair(pair) && std::fabs(*in2 - 1.0) >= 1e-6) {
    // The library serves a quality other than 1 for P, T, v and d only.
    *q = *in2;
    for (const Slot& sl : rest) *sl.out = NA;
    if (*q < -1e-6 || *q > 1.0) {
      // Its volume outside 0..1 would be an extrapolation past a saturated phase.
      for (double* o : {P, T, v, d}) *o = NA;
      common::fassign(m, kMsgLen, "Polygas error: the quality must lie between 0 and 1.");
    } else if (ok(m)) {
      saturated_rest(pair, a, *q, *T, rest, n);
    }
  } else {
    for (const Slot& sl : rest) fill(sl, pair, a, b, m);
    *q = 1.0;
  }
  *P = from_si("P", *P);
  *T = from_si("T", *T);
  *h = from_si("h", *h);
  *s = from_si("s", *s);
  *u = from_si("u", *u);
  *cv = from_si("cv", *cv);
  common::fassign(msg, msg_len, common::ftrim(m, kMsgLen));
}

double polygas_getprop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                       char* msg, std::size_t outname_len, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  const std::string_view name = common::ftrim(outname, outname_len);
  const double a = to_si(unit_letter(pair, 0), *in1);
  const double b = to_si(unit_letter(pair, 1), *in2);
  if (name == "q") {
    // The library has no quality output: a gas state's is 1, a quality pair's its given
    // quality. Both only for a state the library computes (its temperature), so that a
    // pair it does not take, a pressure at or below 0 or a quality outside 0..1 is not
    // answered "No errors"; the library keeps that state for the next request.
    char m[kMsgLen];
    request(pair, a, b, "T", m, kMsgLen);
    if (!ok(m)) {
      common::fassign(msg, msg_len, common::ftrim(m, kMsgLen));
      return NA;
    }
    return is_quality_pair(pair) ? *in2 : 1.0;
  }
  if ((name == "h" || name == "s" || name == "u") && is_quality_pair(pair) && std::fabs(*in2 - 1.0) >= 1e-6 &&
      *in2 >= -1e-6 && *in2 <= 1.0) {
    // Inside the two-phase region the library answers P, T, v and d only: h, s and u
    // come from the saturated phases as in the property set, so that both routes
    // answer the same state alike.
    char m[kMsgLen];
    const double T = request(pair, a, b, "T", m, kMsgLen);
    if (ok(m)) {
      double hsu[3] = {NA, NA, NA};
      const Slot slots[] = {{&hsu[0], "h"}, {&hsu[1], "s"}, {&hsu[2], "u"}};
      saturated_rest(pair, a, *in2, T, slots, 3);
      const double r = hsu[name == "h" ? 0 : name == "s" ? 1 : 2];
      if (common::is_valid(r)) return from_si(name, r);
    }
  }
  if (is_quality_pair(pair) && std::fabs(*in2) < 1e-6 && name != "P" && name != "T" && name != "v" && name != "d") {
    // Quality 0 is the saturated liquid, a one-phase state: every other output is that
    // liquid's at its temperature and volume, as in the property set (the library
    // answers a quality other than 1 for P, T, v and d only).
    char m[kMsgLen];
    const double T = request(pair, a, b, "T", m, kMsgLen);
    const double vl = ok(m) ? request(pair, a, b, "v", m, kMsgLen) : NA;
    if (!ok(m)) {
      common::fassign(msg, msg_len, common::ftrim(m, kMsgLen));
      return NA;
    }
    static const adapter_frame::InputPair tv = adapter_frame::parse_pair("Tv");
    const double r = request(tv, T, vl, std::string_view(outname, outname_len), msg, msg_len);
    if (!adapter_frame::is_no_errors(msg, msg_len)) return NA;
    return from_si(name, r);
  }
  const double r = request(pair, a, b, std::string_view(outname, outname_len), msg, msg_len);
  if (!adapter_frame::is_no_errors(msg, msg_len)) return NA;
  return from_si(name, r);
}

void polygas_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                      const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len) {
  polygas_allprops(adapter_frame::parse_pair(spec, spec_len), in1, in2, mask, o, msg, msg_len);
}

double polygas_getprop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                       std::size_t spec_len, std::size_t outname_len, std::size_t msg_len) {
  return polygas_getprop(adapter_frame::parse_pair(spec, spec_len), in1, in2, outname, msg, outname_len, msg_len);
}

namespace {

void setfluid_thunk(const char* /*sublibrary*/, const int* /*n*/, const char* names, const double* /*fractions*/,
                    char* msg, std::size_t /*sublibrary_len*/, std::size_t names_len, std::size_t msg_len) {
  polygas_setfluid(names, msg, names_len, msg_len);
}

}  // namespace

const adapter_frame::AdapterOps ops = {
    .model = "Polygas",
    .banner = polygas_ex_sub,
    .getversion = polygas_getversion,
    .setfluid = setfluid_thunk,
    .getfluid = polygas_getfluid,
    .getinfo = polygas_getinfo,
    .allprops = polygas_allprops,
    .prop = polygas_getprop,
    .flags =
        {
            .single_substance = true,
            .transport = adapter_frame::Transport::OwnValues,
            .range_by_info = [] { return true; },
        },
};

}  // namespace polygas_ex
