/*
 * Serves single-substance requests through libCritix. The library holds the selected fluid itself,
 * so critix_setfluid has to come before property and info requests; the state here keeps just the
 * name for later comparison and reporting. Both property functions go through tmdprop, which
 * returns all state outputs at once together with a message, and they judge success by comparing
 * that message with "No errors". Values that are missing or not finite leave as NA.
 */
#include "core/adapters/critix_ex.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "common/api_list.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"

namespace critix_ex {

using adapter_frame::NA;

namespace {

// libCritix's procedures, bound by name (critix/api.def).
constexpr const char* kLibrary = "libCritix";
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "critix/api.def"
#undef ENTHALPIX_API

constexpr std::string_view kModel = "Critix";
constexpr std::size_t kNameLen = adapter_frame::name_length;
// The library's messages: its own texts, or the not-available text that repeats the pair.
constexpr std::size_t kMsgLen = 256;

// The name as last given to critix_setfluid, without trailing blanks; "undefined" until then.
struct State {
  std::string fluidname = "undefined";
};
State state;

// The outputs of cr_tmdprop in the library's order.
struct Tmd {
  double T, P, v, u, h, s, q, cv, D[6];
};

// Calls the library's state procedure and returns its message (the library-missing
// message when it is not loaded).
std::string tmdprop(const adapter_frame::InputPair& pair, double in1, double in2, Tmd& o) {
  // Returning the missing-message as if it were the library's own lets callers treat an absent
  // library like any other failure.
  auto* fn = cr_tmdprop.get();
  if (fn == nullptr) return cr_tmdprop.missing_message();
  char m[kMsgLen];
  // Preset so that a library call that leaves the message alone counts as a success.
  common::fassign(m, kMsgLen, adapter_frame::no_errors);
  // in1 and in2 are this function's own copies, so the caller's inputs stay intact even if the
  // library converts them in place. The outputs must stand in the order the library expects, T
  // before P.
  fn(pair.field.data(), &in1, &in2, &o.T, &o.P, &o.v, &o.u, &o.h, &o.s, &o.q, &o.cv, &o.D[0], &o.D[1], &o.D[2], &o.D[3],
     &o.D[4], &o.D[5], m, pair.field.size(), kMsgLen);
  // Trimmed, because callers compare the whole text and trailing blanks would make "No errors"
  // look different.
  return std::string(common::ftrim(m, kMsgLen));
}

// The one failure after which critix_allprops still passes values on, together with this message;
// critix_prop answers NA for it. The text must equal the library's message exactly.
constexpr std::string_view kNoConvergence = "no convergence...";

}  // namespace

void critix_ex_sub() {
  if (auto* fn = critix_sub.get()) fn();
}

// Fixed numbers, given even when the library is absent; version needs room for four integers.
void critix_getversion(int* version) {
  version[0] = 2;
  version[1] = 0;
  version[2] = 0;
  version[3] = 0;
}

// The name is recorded before the library is asked and kept whatever it answers, so msg decides
// whether the selection worked.
void critix_setfluid(const char* name, char* msg, std::size_t name_len, std::size_t msg_len) {
  state.fluidname = std::string(common::ftrim(name, name_len));
  auto* fn = cr_setfluid.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, cr_setfluid.missing_message());
    return;
  }
  // The library takes the name as a field of 256 characters.
  std::array<char, kNameLen> field;
  // Bounded by both lengths: a shorter name is padded with blanks without reading past the
  // caller's field, a longer one is cut at the library's field size.
  common::fassign(field.data(), field.size(), std::string_view(name, std::min(name_len, kNameLen)));
  char m[kMsgLen];
  common::fassign(m, kMsgLen, adapter_frame::no_errors);
  fn(field.data(), m, field.size(), kMsgLen);
  common::fassign(msg, msg_len, common::ftrim(m, kMsgLen));
}

// Case-sensitive, with trailing blanks ignored. It compares names only and does not ask the
// library.
bool critix_issamefluid(const char* name, std::size_t name_len) {
  return common::fequal(common::ftrim(name, name_len), state.fluidname);
}

// Fills all max_components entries, so both arrays need that much room even though one substance
// is reported; the unused ones get "?" and 0.
void critix_getfluid(int* n, char* names, double* fractions, std::size_t names_len) {
  *n = 1;
  for (int i = 0; i < adapter_frame::max_components; ++i) {
    common::fassign(names + i * names_len, names_len, i == 0 ? std::string_view(state.fluidname) : "?");
    fractions[i] = (i == 0) ? 1.0 : 0.0;
  }
}

double critix_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len) {
  const std::string_view k = common::ftrim(key, key_len);
  // The key is checked before the library is looked up, so an unknown key gets the no-information
  // text in either case. A negative index means unknown; any other has to fit the five values
  // below.
  const int which = adapter_frame::info_index(k);
  if (which < 0) {
    common::fassign(msg, msg_len, adapter_frame::no_info_available(kModel, k));
    // An unknown key gives 0.0, while an absent library gives NA below; the message tells the two
    // apart from real values.
    return 0.0;
  }
  auto* fn = cr_fluidinfo.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, cr_fluidinfo.missing_message());
    return NA;
  }
  double values[5];
  fn(&values[0], &values[1], &values[2], &values[3], &values[4]);
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  return values[which];
}

void critix_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* /*mask*/,
                     const adapter_frame::PropOut& out, char* msg, std::size_t msg_len) {
  const auto& [P, T, v, d, h, s, u, q, x, y, lnphi, cv, D, eta, lambda, extra] = out;
  constexpr int n = adapter_frame::max_components;
  // Set before the call, so these outputs are NA on every path, failures included.
  std::fill_n(x, n, NA);
  std::fill_n(y, n, NA);
  std::fill_n(lnphi, n, NA);
  *eta = NA;
  *lambda = NA;
  Tmd o{};
  const std::string m = tmdprop(pair, *in1, *in2, o);
  common::fassign(msg, msg_len, m);
  // Target i receives values[i] further down, so the two lists must keep the same order and
  // length. That order differs from Tmd, which has T first and u before h.
  double* const outs[] = {P, T, v, d, h, s, u, q, cv, D[0], D[1], D[2], D[3], D[4], D[5]};
  // A failure that ended the library's request leaves nothing meaningful behind (its
  // outputs would still hold the inputs in Pa and K): nothing but -8888.8 goes out.
  if (m != adapter_frame::no_errors && m != kNoConvergence) {
    for (double* p : outs) *p = NA;
    return;
  }
  // Density is derived as 1 / v: a volume of 0.5 gives 2. A volume of 0 gives infinity, which the
  // loop below turns into NA.
  const double values[] = {o.P, o.T, o.v, 1.0 / o.v, o.h, o.s, o.u, o.q, o.cv,
                           o.D[0], o.D[1], o.D[2], o.D[3], o.D[4], o.D[5]};
  // A value that is not a number (cv at the critical point itself, for one) is not available.
  for (std::size_t i = 0; i < std::size(outs); ++i) *outs[i] = std::isfinite(values[i]) ? values[i] : NA;
}

// Solves the full state even for one output, and does so before looking at the name, so a failed
// state is reported ahead of an unknown output.
double critix_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                   char* msg, std::size_t outname_len, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  Tmd o{};
  const std::string m = tmdprop(pair, *in1, *in2, o);
  // Stricter than critix_allprops: a request that did not converge also ends here with NA.
  if (m != adapter_frame::no_errors) {
    common::fassign(msg, msg_len, m);
    return NA;
  }
  const std::string_view name = common::ftrim(outname, outname_len);
  // The order has to match the positions state_output_index returns; moving an entry would
  // silently answer with another property.
  const double values[] = {o.P,  o.T,    o.v,    1.0 / o.v, o.h,    o.s,    o.u,   o.q,
                           o.cv, o.D[0], o.D[1], o.D[2],    o.D[3], o.D[4], o.D[5]};
  // A value that is not finite becomes NA while the message stays "No errors", so callers must
  // check the value too.
  if (const int i = adapter_frame::state_output_index(name); i >= 0) return std::isfinite(values[i]) ? values[i] : NA;
  // Reached only for a name outside the state outputs; it replaces the "No errors" written at the
  // start.
  common::fassign(msg, msg_len,
                  adapter_frame::output_not_available(kModel, std::string_view(outname, outname_len), pair.field));
  return NA;
}

// Text form: parses the spec once and leaves the work to the overload taking a pair.
void critix_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                     const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len) {
  critix_allprops(adapter_frame::parse_pair(spec, spec_len), in1, in2, mask, o, msg, msg_len);
}

double critix_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                   std::size_t spec_len, std::size_t outname_len, std::size_t msg_len) {
  return critix_prop(adapter_frame::parse_pair(spec, spec_len), in1, in2, outname, msg, outname_len, msg_len);
}

namespace {

// names points at the first field, and critix_setfluid reads names_len characters from it, so
// further components are ignored along with the count and the fractions.
void setfluid_thunk(const char* /*sublibrary*/, const int* /*n*/, const char* names, const double* /*fractions*/,
                    char* msg, std::size_t /*sublibrary_len*/, std::size_t names_len, std::size_t msg_len) {
  // The first component names the fluid.
  critix_setfluid(names, msg, names_len, msg_len);
}

}  // namespace

// Operations not listed, the phase compositions among them, keep the table type's defaults. The
// range is given by address, so range must exist as long as this table is used.
const adapter_frame::AdapterOps ops = {
    .model = "Critix",
    .banner = critix_ex_sub,
    .getversion = critix_getversion,
    .setfluid = setfluid_thunk,
    .getfluid = critix_getfluid,
    .getinfo = critix_getinfo,
    .allprops = critix_allprops,
    .prop = critix_prop,
    .flags =
        {
            .single_substance = true,
            .fixed_range = &range,
        },
};

}  // namespace critix_ex
