/*
 * Connects the core's adapter table to the Aerogen procedures, which take the mixture anew with
 * each property call. Set-up stores names and fractions in the global state, and property and info
 * requests pass them on from there, so aerogen_setfluid has to run before them. A request that
 * finds its procedure unbound writes that procedure's missing-message and gives up. Model error
 * codes become texts in aerogen_errorstring. The overloads taking a spec text parse it and hand on
 * to the ones taking a pair.
 */
#include "core/adapters/aerogen_ex.hpp"

#include <algorithm>
#include <cstring>

#include "common/data_file.hpp"
#include "common/fortran_io.hpp"
#include "common/api_list.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"

namespace aerogen_ex {

using adapter_frame::NA;

// Pads "xxx" with blanks to eight characters and adds no NUL, the same form set-up writes; ncmp
// stays 0, so these entries belong to no mixture.
State::State() {
  for (auto& c : cmp) common::fassign(c, name_length, "xxx");
}
State state;

namespace {

constexpr int kMax = adapter_frame::max_components;

// The Aerogen model's procedures, bound by name (aerogen/api.def).
constexpr const char* kLibrary = "Aerogen";
// The list is expanded inside the unnamed namespace, so what it declares stays private to this
// adapter.
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "aerogen/api.def"
#undef ENTHALPIX_API

// The names lie back to back, eight characters each, so the address of the first character stands
// for the whole array. No entry has a NUL; the model finds them by position and length.
const char* stored_names() { return &state.cmp[0][0]; }

// i must be below max_components. The result is a view into state, so the next set-up changes what
// it shows.
std::string_view stored_name(int i) { return common::ftrim(state.cmp[i], name_length); }

// Solves the request's state ("P" asks for the same pair solution as every other
// output) and writes the outcome into the message.
bool state_solved(const adapter_frame::InputPair& pair, const double* in1, const double* in2, char* msg,
                  std::size_t msg_len);

}  // namespace

// spec and name enter only the texts that quote them, so callers can pass both for any code. A
// code without a case, 12 for example, is reported by its number.
std::string aerogen_errorstring(int code, std::string_view spec, std::string_view name) {
  switch (code) {
    case 0: return std::string(adapter_frame::no_errors);
    case 1: return "Error in Aerogen: unknown component(s) in composition.";
    case 2: return "Error in Aerogen: calculation of properties as function of " + common::printable_name(spec) +
             " not available.";
    case 3:
      return "Error in Aerogen: calculation of " + common::printable_name(name) + " as function of " +
             common::printable_name(spec) +
             " not available.";
    case 4: return "Error in Aerogen: iterational computation did not converge.";
    case 5: return "Error in Aerogen: no solution for iterational computation.";
    // Codes the table of texts leaves as a bare number: a text that says what is wrong.
    case 7:
      return "Error in Aerogen: " + common::printable_name(spec) + " fixes no state of a mixture without water.";
    case 8: return "Error in Aerogen: the model gives no finite value at this state.";
    case 9: return "Error in Aerogen: the state's temperature lies outside the range of the species data.";
    default: return "Error in Aerogen, error code " + common::fio::fmt_i(code, 3);
  }
}

// Does nothing when the procedure is not bound: there is no message argument to report it in.
void aerogen_ex_sub() {
  if (auto* fn = aerogen_sub.get()) fn();
}

// Leaves version untouched when the procedure is not bound.
void aerogen_getversion(int* version) {
  if (auto* fn = ag_getversion.get()) fn(version);
}

// The mixture is stored before its species are checked and stays stored whatever the check finds,
// so msg alone tells the caller whether it can be used.
void aerogen_setfluid(const int* n, const char* names, const double* fractions, char* msg, std::size_t names_len,
                      std::size_t msg_len) {
  // Keeps the loops inside the state's arrays: a negative count becomes 0, and names beyond
  // max_components are dropped.
  const int count = std::clamp(*n, 0, kMax);
  state.ncmp = count;
  for (int i = 0; i < count; ++i) {
    common::fassign(state.cmp[i], name_length, common::ftrim(names + i * names_len, names_len));
    // A single component is pure whatever fraction comes with it: 0.7 is stored as 1.0.
    state.cnc[i] = (count == 1) ? 1.0 : fractions[i];
  }
  auto* prop = ag_prop.get();
  if (prop == nullptr) {
    common::fassign(msg, msg_len, ag_prop.missing_message());
    return;
  }
  // Each species alone: "P" at 1 bar and 1 degree Celsius; code 1 marks it missing.
  std::string missing;
  const double in1 = 1.0, in2 = 1.0, one = 1.0;
  const int single = 1;
  for (int i = 0; i < count; ++i) {
    const std::string_view name = common::ftrim(names + i * names_len, names_len);
    int ierr = 0;
    // A trial call for one species with fraction 1. The last three arguments are the lengths of
    // the texts "PT", name and "P", needed because name is a view without a NUL. The returned
    // pressure is ignored.
    prop("PT", &in1, &in2, &single, name.data(), &one, "P", &ierr, 2, name.size(), 1);
    // Any other code, such as 9 for a temperature outside the species data, still means the model
    // knows the name, so only code 1 counts here.
    if (ierr != 1) continue;
    if (missing.empty()) {
      missing = name;
    } else {
      missing += ", ";
      missing += stored_name(i);
    }
  }
  if (missing.empty())
    common::fassign(msg, msg_len, adapter_frame::no_errors);
  else
    common::fassign(msg, msg_len, "Error in Aerogen: component(s) " + common::printable_name(missing) + " not available.");
}

// Compares with the stored form of the mixture, in the same component order: the same species
// listed in another order count as a different fluid.
bool aerogen_issamefluid(const int* n, const char* names, const double* fractions, std::size_t names_len) {
  if (*n != state.ncmp) return false;
  for (int i = 0; i < state.ncmp; ++i) {
    if (!common::fequal(common::ftrim(names + i * names_len, names_len), stored_name(i))) return false;
    // Exact comparison, so a fraction recomputed with a rounding difference does not match. A
    // one-component fluid matches only with 1.0, the value set-up stored.
    if (fractions[i] != state.cnc[i]) return false;
  }
  return true;
}

// Writes the first ncmp entries only; the caller's fields after them keep their contents. Names
// come back in their stored form, at most eight characters.
void aerogen_getfluid(int* n, char* names, double* fractions, std::size_t names_len) {
  *n = state.ncmp;
  for (int i = 0; i < state.ncmp; ++i) {
    common::fassign(names + i * names_len, names_len, stored_name(i));
    fractions[i] = state.cnc[i];
  }
}

double aerogen_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len) {
  auto* fn = ag_info.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, ag_info.missing_message());
    return NA;
  }
  int ierr = 0;
  // name_length and key_len at the end are the text lengths: one for every stored name, one for
  // the key.
  const double r = fn(&state.ncmp, stored_names(), state.cnc, key, &ierr, name_length, key_len);
  if (ierr != 0)
    common::fassign(msg, msg_len, adapter_frame::no_info_available("Aerogen", common::ftrim(key, key_len)));
  else
    common::fassign(msg, msg_len, adapter_frame::no_errors);
  return r;
}

void aerogen_getcompset(int* n, char* names, std::size_t names_len) {
  if (auto* fn = ag_compset.get()) fn(n, names, names_len);
}

// x, y and q are filled before the procedure is looked up, so they hold the one-phase answer even
// when the request fails. lnphi and extra are not written here.
void aerogen_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* /*mask*/,
                      const adapter_frame::PropOut& o, char* msg, std::size_t msg_len) {
  const auto& [P, T, v, d, h, s, u, q, x, y, lnphi, cv, D, eta, lambda, extra] = o;
  aerogen_liquidcmp(x);
  // The stored fractions of the mixture, zeros beyond it.
  std::fill_n(y, kMax, 0.0);
  // Zeroing comes first because the copy covers only ncmp entries: with two components, y[2]
  // onward must read 0 and not an earlier result.
  std::copy_n(state.cnc, state.ncmp, y);
  *q = 1.0;
  auto* fn = ag_allprops.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, ag_allprops.missing_message());
    return;
  }
  int ierr = 0;
  // The argument order is fixed by the model's procedure, with the six D outputs passed as
  // separate pointers. The closing 2 and name_length are the lengths of the pair letters and of
  // each name.
  fn(pair.letters, in1, in2, &state.ncmp, stored_names(), state.cnc, P, T, v, d, h, s, u, cv, D[0], D[1], D[2], D[3], D[4],
     D[5], eta, lambda, &ierr, 2, name_length);
  common::fassign(msg, msg_len, aerogen_errorstring(ierr, pair.trimmed, " "));
}

double aerogen_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                    char* msg, std::size_t outname_len, std::size_t msg_len) {
  // A view into the caller's text, so its length has to travel with it in the call below. The
  // match with "q" is case-sensitive.
  const std::string_view name = common::ftrim(outname, outname_len);
  // An ideal gas is all vapour: "q" is 1 at every state the model solves, and the
  // message says whether it solved it (a pair it does not take, inputs it cannot
  // meet), so no caller reads a message it wrote itself or a previous call left.
  if (name == "q") return state_solved(pair, in1, in2, msg, msg_len) ? 1.0 : NA;
  auto* fn = ag_prop.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, ag_prop.missing_message());
    return NA;
  }
  int ierr = 0;
  const double r = fn(pair.letters, in1, in2, &state.ncmp, stored_names(), state.cnc, name.data(), &ierr, 2, name_length,
                      name.size());
  common::fassign(msg, msg_len, aerogen_errorstring(ierr, pair.trimmed, name));
  // With a non-zero code the model's return value is discarded, so callers can recognise a failure
  // by comparing with NA.
  return ierr == 0 ? r : NA;
}

// Takes the pair as text; spec_len is used for parsing alone.
void aerogen_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                      const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len) {
  aerogen_allprops(adapter_frame::parse_pair(spec, spec_len), in1, in2, mask, o, msg, msg_len);
}

double aerogen_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                    std::size_t spec_len, std::size_t outname_len, std::size_t msg_len) {
  return aerogen_prop(adapter_frame::parse_pair(spec, spec_len), in1, in2, outname, msg, outname_len, msg_len);
}

namespace {

// Declared ahead because it and aerogen_prop call each other. The recursion ends after one step,
// since it asks for "P" and only "q" leads back here.
bool state_solved(const adapter_frame::InputPair& pair, const double* in1, const double* in2, char* msg,
                  std::size_t msg_len) {
  // This call also fills msg, with the model's error text or "No errors", so callers need not
  // write one.
  const double p = aerogen_prop(pair, in1, in2, "P", msg, 1, msg_len);
  // NA is returned as the very same constant on failure, which makes the exact comparison valid.
  return p != NA;
}

}  // namespace

void aerogen_liquidcmp(double* x) { std::fill_n(x, kMax, 0.0); }

void aerogen_vaporcmp(double* y) { std::copy_n(state.cnc, state.ncmp, y); }

// Converts both inputs in place, each by its own letter: for "PT", 1 bar and 25 degrees Celsius
// become 100000 Pa and 298.15 K. Calling it twice would convert twice.
void aerogen_inputunitsconv(const char* spec, double* in1, double* in2, std::size_t spec_len) {
  const adapter_frame::InputPair p = adapter_frame::parse_pair(spec, spec_len);
  *in1 = adapter_frame::to_si(p.letters[0], *in1);
  *in2 = adapter_frame::to_si(p.letters[1], *in2);
}

void aerogen_outputunitsconv(const char* name, double* value, std::size_t name_len) {
  *value = adapter_frame::from_si(common::ftrim(name, name_len), *value);
}

namespace {

// Fits aerogen_setfluid to the table's signature by dropping the leading text and its length,
// which this model has no use for.
void setfluid_thunk(const char*, const int* n, const char* names, const double* fractions, char* msg, std::size_t,
                    std::size_t names_len, std::size_t msg_len) {
  aerogen_setfluid(n, names, fractions, msg, names_len, msg_len);
}

// The compositions of an ideal gas do not depend on the state, but a request for
// them answers only at a state the model solves.
template <void (*Fill)(double*)>
void composition_thunk(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* values, int*,
                       char* msg, std::size_t msg_len) {
  // On failure all max_components values become NA, so no composition is left that looks valid;
  // msg was already written by state_solved.
  if (state_solved(pair, in1, in2, msg, msg_len))
    Fill(values);
  else
    std::fill_n(values, kMax, NA);
}

}  // namespace

// Functions with two overloads are picked by the type of the table's field. The species list, the
// same-fluid test and the unit converters are not in the table and are called directly.
const adapter_frame::AdapterOps ops = {
    .model = "Aerogen",
    .banner = aerogen_ex_sub,
    .getversion = aerogen_getversion,
    .setfluid = setfluid_thunk,
    .getfluid = aerogen_getfluid,
    .getinfo = aerogen_getinfo,
    .allprops = aerogen_allprops,
    .prop = aerogen_prop,
    .liquidcmp = composition_thunk<aerogen_liquidcmp>,
    .vaporcmp = composition_thunk<aerogen_vaporcmp>,
    .flags =
        {
            .fractions_sum_to_one = true,
            .caller_composition = true,
            .transport = adapter_frame::Transport::Own,
            .range_by_info = [] { return true; },
        },
};

}  // namespace aerogen_ex
