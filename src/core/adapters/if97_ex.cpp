#include "core/adapters/if97_ex.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>

#include "common/api_list.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"

namespace if97_ex {

using adapter_frame::NA;

namespace {

// libWaterSteam's procedures, bound by name (watersteam/api.def). Its entry,
// if97_main: two named independents, a dependents list ended by ".", the outputs
// (one per code) and an 80-character message.
constexpr const char* kLibrary = "libWaterSteam";
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "watersteam/api.def"
#undef ENTHALPIX_API

constexpr std::size_t kMsgLen = 80;   // the library always writes 80 characters
constexpr std::size_t kDepLen = 80;

// The two independents of a request, as the library takes them.
struct Inputs {
  char name1;
  char name2;
  double value1;
  double value2;
};

using adapter_frame::reciprocal;

Inputs map_inputs(const adapter_frame::InputPair& p, double in1, double in2) {
  Inputs r{p.letters[0], p.letters[1], in1, in2};
  if (r.name1 == 'd') {
    r.name1 = 'v';
    r.value1 = reciprocal(in1);
  }
  if (r.name2 == 'q') {
    r.name2 = 'x';
  } else if (r.name2 == 'd') {
    r.name2 = 'v';
    r.value2 = reciprocal(in2);
  }
  return r;
}

// Calls if97_main, or reports the missing library. Returns false when the library
// could not be reached (the outputs are then untouched).
bool call_main(const Inputs& in, std::string_view dependents, double* output, char* msg, std::size_t msg_len) {
  auto* fn = if97_main.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, if97_main.missing_message());
    return false;
  }
  // The list goes as it is (at most kDepLen characters, ended by "."). A caller's field of the
  // library's message length takes the message directly; any other goes through a copy.
  if (msg_len == kMsgLen) {
    fn(&in.name1, &in.value1, &in.name2, &in.value2, dependents.data(), output, msg, 1, 1, dependents.size(),
       kMsgLen);
    return true;
  }
  char m[kMsgLen];
  common::fassign(m, kMsgLen, adapter_frame::no_errors);
  fn(&in.name1, &in.value1, &in.name2, &in.value2, dependents.data(), output, m, 1, 1, dependents.size(), kMsgLen);
  common::fassign(msg, msg_len, common::ftrim(m, kMsgLen));
  return true;
}

// cp and w of the state of the last property set. The core follows a property set with
// requests of cp and c at the same inputs; the set computes them in the same library call
// and they are answered from here. The library keeps no state, so equal inputs give equal
// values.
struct LastSet {
  bool valid = false;
  Inputs in{};
  double cp = NA, w = NA;
  bool matches(const Inputs& other) const {
    // Bit for bit (-0.0 is not 0.0 here); only a set that answered "No errors" is kept.
    return valid && other.name1 == in.name1 && other.name2 == in.name2 &&
           std::bit_cast<std::uint64_t>(other.value1) == std::bit_cast<std::uint64_t>(in.value1) &&
           std::bit_cast<std::uint64_t>(other.value2) == std::bit_cast<std::uint64_t>(in.value2);
  }
};
thread_local LastSet last_set;

// The dependents text for one output name of the core.
void output_code(std::string_view name, char* buf, std::size_t cap, std::size_t* len) {
  std::string_view code;
  if (name == "d") code = "v";
  else if (name == "q") code = "x";
  else if (name == "c") code = "w";
  else if (name == "eta") code = "dv";
  else if (name == "lambda") code = "tc";
  else if (name == "sigma") code = "st";
  else code = name;
  std::size_t n = std::min(code.size(), cap - 1);
  std::copy_n(code.data(), n, buf);
  buf[n] = '.';
  *len = n + 1;
}

}  // namespace

void if97_ex_sub() {
  if (auto* fn = if97_sub.get()) fn();
}

void if97_getversion(int* version) {
  if (auto* fn = libwatersteam_getversion.get()) fn(version);
}

void if97_getfluid(int* n, char* names, double* fractions, std::size_t names_len) {
  *n = 1;
  for (int i = 0; i < adapter_frame::max_components; ++i) {
    common::fassign(names + i * names_len, names_len, i == 0 ? "H2O" : "?");
    fractions[i] = (i == 0) ? 1.0 : 0.0;
  }
}

double if97_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len) {
  // In the order of the information keys.
  static constexpr double water[] = {0.018015257, 373.946, 220.64, 0.01000001, 2000.0};
  std::string_view k = common::ftrim(key, key_len);
  if (const int i = adapter_frame::info_index(k); i >= 0) {
    common::fassign(msg, msg_len, adapter_frame::no_errors);
    return water[i];
  }
  common::fassign(msg, msg_len, adapter_frame::no_info_available("IF97", k));
  return 0.0;
}

void if97_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* /*mask*/,
                   const adapter_frame::PropOut& o, char* msg, std::size_t msg_len) {
  // The library gives no pressure derivatives: D keeps what the caller passed.
  const auto& [P, T, v, d, h, s, u, q, x, y, lnphi, cv, D, eta, lambda, extra] = o;
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  double out[12];
  std::fill_n(out, 12, NA);
  const Inputs in = map_inputs(pair, *in1, *in2);
  last_set.valid = false;
  if (call_main(in, "p,t,v,h,s,u,x,cv,dv,tc,cp,w.", out, msg, msg_len) && adapter_frame::is_no_errors(msg, msg_len)) {
    last_set.in = in;
    last_set.cp = out[10];
    last_set.w = out[11];
    last_set.valid = true;
  }
  *P = out[0];
  *T = out[1];
  *v = out[2];
  *h = out[3];
  *s = out[4];
  *u = out[5];
  *q = out[6];
  *cv = out[7];
  *eta = out[8];
  *lambda = out[9];
  *d = reciprocal(*v);
  x[0] = (*q == NA) ? NA : 1.0 - *q;
  y[0] = *q;
  std::fill_n(x + 1, adapter_frame::max_components - 1, NA);
  std::fill_n(y + 1, adapter_frame::max_components - 1, NA);
}

double if97_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                 char* msg, std::size_t outname_len, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  std::string_view name = common::ftrim(outname, outname_len);
  const Inputs in = map_inputs(pair, *in1, *in2);
  if ((name == "cp" || name == "c") && last_set.matches(in)) return name == "cp" ? last_set.cp : last_set.w;
  char deps[kDepLen];
  std::size_t n = 0;
  output_code(name, deps, kDepLen, &n);
  double result = NA;
  call_main(in, std::string_view(deps, n), &result, msg, msg_len);
  if (name == "d") result = reciprocal(result);
  return result;
}

void if97_props(const char* spec, const double* in1, const double* in2, const char* dependents, double* outputs,
                const int* capacity, char* msg, std::size_t spec_len, std::size_t dependents_len,
                std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  int cap = std::max(*capacity, 0);
  std::fill_n(outputs, cap, NA);
  std::string_view list = common::ftrim(dependents, dependents_len);
  // The library writes one element per code: never more than the caller's array holds.
  int codes = list.empty() ? 0 : 1 + static_cast<int>(std::count(list.begin(), list.end(), ','));
  if (codes > cap) {
    common::fassign(msg, msg_len, "Error in IF97: more dependents than output elements");
    return;
  }
  char deps[kDepLen];
  std::size_t n = 0;
  output_code(list, deps, kDepLen, &n);
  call_main(map_inputs(adapter_frame::parse_pair(spec, spec_len), *in1, *in2), std::string_view(deps, n), outputs,
            msg, msg_len);
}

void if97_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                   const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len) {
  if97_allprops(adapter_frame::parse_pair(spec, spec_len), in1, in2, mask, o, msg, msg_len);
}

double if97_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                 std::size_t spec_len, std::size_t outname_len, std::size_t msg_len) {
  return if97_prop(adapter_frame::parse_pair(spec, spec_len), in1, in2, outname, msg, outname_len, msg_len);
}

const adapter_frame::AdapterOps ops = {
    .model = "IF97",
    .banner = if97_ex_sub,
    .getversion = if97_getversion,
    .getfluid = if97_getfluid,
    .getinfo = if97_getinfo,
    .allprops = if97_allprops,
    .prop = if97_prop,
    .flags =
        {
            .single_substance = true,
            .transport = adapter_frame::Transport::Own,
            .own_surface_tension = true,
        },
};

}  // namespace if97_ex
