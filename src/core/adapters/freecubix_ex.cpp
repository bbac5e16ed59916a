/*
 * Connects a calling frame to the freeCubix property library: it selects a fluid, computes states
 * from a pair of inputs and turns status codes into messages. freecubix_setfluid comes first; it
 * loads a data set, hands it to the library and records the name and fractions in the shared
 * state. The property and composition calls then check the pair and go through evaluate(), which
 * converts units, calls the library and converts back. One fluid is active at a time, and it and
 * several scratch arrays are static, so concurrent calls would mix their results. The ops table at
 * the end offers the functions to the frame.
 */
#include "core/adapters/freecubix_ex.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/api_list.hpp"
#include "common/fortran_io.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"
#include "core/adapters/cbx_data.hpp"
#include "core/fluiddb/fluiddb.hpp"
#include "core/folders/folders.hpp"

namespace freecubix_ex {

using adapter_frame::NA;

// "undefined" is also the name freecubix_setfluid stores after a failure, so a fresh state and a
// failed one look alike to the same-fluid test.
State::State() {
  for (auto& c : cmp) common::fassign(c, name_length, "xxx");
  common::fassign(fluidname, name_length, "undefined");
}
State state;

namespace {

// The freeCubix model's procedures, bound by name (freecubix/api.def).
constexpr const char* kLibrary = "freeCubix";
// The macro decides what each entry of the .def file expands to, so it must be defined before the
// include. The bound procedures are fetched with get() and tested for null before each call,
// because a procedure may be absent from the library.
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "freecubix/api.def"
#undef ENTHALPIX_API

constexpr std::string_view kModel = "freeCubix";
// Components of the fluid set up in the library (the data set's count).
int library_count = 1;

// Returns a view into state.fluidname, not a copy: its text changes as soon as the name is
// assigned again.
std::string_view fluid() { return common::ftrim(state.fluidname, name_length); }

// ---------------------------------------------------------------- error texts
struct Text {
  int code;
  std::string_view text;
};
// Searched from the top by freecubix_errortext, so the order is free but a code listed twice would
// show its first text. Codes 158, 159, 161, 162 and 163 are left out here because their messages
// contain limits of the current fluid and are built at run time.
constexpr Text kTexts[] = {
    {100, "Sum of mole fractions does not equal 1"},
    {101, "Set_fluid: component count, model code or component code not valid"},
    {102, "Calc_Psat: T > Tc and saturation requested"},
    {103, "Calc_Psat: T smaller than Tmin"},
    {104, "BubbleP: no convergence on internal loop"},
    {105, "BubbleP: no convergence on external loop"},
    {106, "NewtonRoot: no convergence"},
    {107, "Bracket: root not bracketed"},
    {108, "Bracket: no convergence"},
    {109, "LNfi: v smaller than b."},
    {111, "BubbleP: trivial solution"},
    {116, "DewP: no convergence on internal loop"},
    {117, "DewP: no convergence on external loop"},
    {118, "Calc_Flash: no convergence on external loop"},
    {120, "Function PVfrac: vapor fraction greater than 1 and smaller than 0"},
    {122, "BubbleT: no convergence on internal loop"},
    {123, "BubbleT: no convergence on external loop"},
    {124, "BubbleT: trivial solution"},
    {125, "DewP: trivial solution"},
    {126, "DewT: no convergence on internal loop"},
    {127, "DewT: no convergence on external loop"},
    {128, "DewT: trivial solution"},
    {129, "Calc_fimix: v smaller than b."},
    {130, "Calc_fimix: negative argument in logarithm"},
    {132, "LNfi: negative argument in Logarithm"},
    {135, "BubbleT: no convergence on first loop"},
    {136, "DewT: no convergence on first loop"},
    {143, "Calc_Tsat: P > Pc and saturation requested"},
    {144, "Calc_Tsat: P smaller than minimum P"},
    {150, "Calc_hsu: negative P"},
    {151, "Calc_hsu: negative argument in logarithm"},
    {152, "Calc_hsumix: negative P"},
    {153, "Calc_hsumix: negative argument in logarithm"},
    {154, "CubicRoots: numerical error: acos(arg); arg > 1 or arg < -1."},
    {155, "Calc_v: P or T smaller than 0"},
    {156, "Calc_Flash: no convergence on internal loop"},
    {157, "Calc_v: phase is not 0 or 1"},
    {164, "zbrak: cannot find interval for roots"},
    {165, "Function PVfrac:P smaller than Pmin"},
    {166, "P greater than Pmax"},
    {167, "Function Tv: v greater than vmax(T, Pmin)"},
    {168, "Function Ts: s greater than smax(T, Pmin)"},
    {169, "Function Ts: s smaller than smin(T, Pmax)"},
    {170, "Function vP: v smaller than vmin(P, Tmin)"},
    {171, "Function vP: v greater than vmax(P, Tmax)"},
    {172, "Function vVfrac: v greater than vmax(Pmin, Vfrac)"},
    {173, "Function vVfrac:v smaller than vmin (Pmin, Vfrac = 0)"},
    {174, "Function vVfrac:v root not Bracket. For some combinations of v and Vfrac there can be 2 points with "
          "same overall v"},
    {175, "Function hs: h is greater than h(Tmax, Pmin)"},
    {176, "Function hs: h is lower than h(Tmin, Pmax)"},
    {177, "Function hs: s is greater than s(Pmin,h)"},
    {178, "Function hs: s is smaller than s(Pmax, h)"},
    {179, "Function Ph: h smaller than hmin(Tmin, P)"},
    {180, "Function Ph: h greater than hmax(Tmax, P)"},
    {181, "Function Pu: u smaller than umin(Tmin, P)"},
    {182, "Function Pu: u greater than umax(Tmax, P)"},
    {183, "Function vu: v greater than vmax(Pmin, Tmax)"},
    {184, "Function vu: v smaller than vmin(Pmax, Tmin)"},
    {185, "Function vu: u smaller than umin(Tmin, Pmin)"},
    {186, "Function vu: u greater than umax(Tmax, v)"},
    {187, "Function vu: u greater than umax(Pmax, v)"},
    {188, "Function vh: v greater than vmax(Pmin, Tmax)"},
    {189, "Function vh: v smaller than vmin(Pmax, Tmin)"},
    {190, "Function vh: h smaller than hmin(Tmin, Pmin)"},
    {191, "Function vh: h greater than hmax(Tmax, v)"},
    {192, "Function vh: h greater than hmax(Pmax, v)"},
    {193, "Function vs: v greater than vmax(Pmin, Tmax)"},
    {194, "Function vs: v smaller than vmin(Pmax, Tmin)"},
    {195, "Function vs: s smaller than smin(Tmin, Pmin)"},
    {196, "Function vs: s greater than smax(Tmax, v)"},
    {197, "Function vs: s greater than smax(Pmax, v)"},
    {198, "Function Ps: s smaller than smin(Tmin, P)"},
    {199, "Function Ps: s greater than smax(Tmax, P)"},
    {200, "Function TVfrac: vapor fraction greater than 1 or smaller than 0"},
    {201, "Function vVfrac: vapor fraction greater than 1 or smaller than 0"},
    {400, "Internal server error"},
    {502, "Calc_kij: no interaction parameter between -1.5 and 1; give k_ij in the data set"},
    {503, "Input value is not a number"},
};

// The outputs are zeroed first, so an unbound procedure gives zeros rather than indeterminate
// values. The status is dropped; callers see only the numbers. Temperatures are in K and pressures
// in Pa, as the messages in freecubix_errortext show.
void limits(double& tmin, double& tmax, double& pmin, double& pmax) {
  tmin = tmax = pmin = pmax = 0;
  int err = 0;
  if (auto* fn = fcx_ptminmax.get()) fn(&tmin, &tmax, &pmin, &pmax, &err);
}

// Works like limits(): zeros when the procedure is not bound, status dropped, temperature in K and
// pressure in Pa.
void critical(double& tc, double& pc, double& vc) {
  tc = pc = vc = 0;
  int err = 0;
  if (auto* fn = fcx_critpoint.get()) fn(&tc, &pc, &vc, &err);
}

std::string library_error(int code) { return adapter_frame::library_error(kModel, freecubix_errortext(code)); }

// ---------------------------------------------------------------- data sets
// The data set `name` (its first 255 characters) from the component-data source.
std::string load(std::string_view name, cbx_data::Data& d) { return cbx_data::load(kModel, name, d); }

// The names of the available data sets, each cut at its first "." (a name
// without one is blank).
std::vector<std::string> data_set_names() {
  const std::string folder(common::rtrim(folders::fluidpath(kModel)));
  // One flat block of kMaxFiles fixed-width slots, filled with blanks so that ftrim finds the end
  // of each name.
  std::vector<char> buf(folders::kMaxFiles * name_length, ' ');
  const int n = sqlite::getfluidnames(folder, "Cubix", sqlite::TextArray(buf.data(), folders::kMaxFiles, name_length));
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) {
    // Cutting at the first dot turns "abc.xyz" into "abc". Blank names are kept in the list, so
    // readers of it must be ready for empty entries; freecubix_getfluid skips them.
    const std::string_view entry = common::ftrim(buf.data() + i * name_length, name_length);
    const std::size_t dot = entry.find('.');
    names.emplace_back(dot == std::string_view::npos ? std::string_view() : entry.substr(0, dot));
  }
  return names;
}

// ---------------------------------------------------------------- requests
// The pair of a specifier, nothing (not known) when more than the two letters follow.
adapter_frame::InputPair find_pair(adapter_frame::InputPair p) {
  // An index of -1 makes known() false, which is what the callers test before they evaluate
  // anything.
  if (!p.alone) p.index = -1;
  return p;
}

// One state in internal units on the caller's side; the library's view of it
// is formed and taken back by evaluate().
struct StateVals {
  // Every value starts as NA, so a field that neither the inputs nor the library fill stays
  // recognisable as not available.
  double T = NA, P = NA, v = NA, u = NA, h = NA, s = NA, q = NA, cv = NA, cp = NA;
  // The order is dP/dT, dP/dv, d2P/dT2, d2P/dv2, d2P/dTdv, dcv/dT. The library calls,
  // freecubix_zflow_vu and freecubix_outputunitsconv rely on these positions.
  double D[6] = {NA, NA, NA, NA, NA, NA};
};

// The molar mass belongs to the fluid now set in the library, so it is asked for at each use and
// not cached across a change of fluid.
double wmol() {
  auto* fn = fcx_wmol.get();
  return fn ? fn() : NA;
}

using adapter_frame::scaled;

// Works in place, so a state must pass through it exactly once before the library call. The
// derivatives and cv are not touched, since they are results only.
void to_library(StateVals& st, double M) { adapter_frame::to_molar_si(st.T, st.P, st.v, st.u, st.h, st.s, M); }

// The way back for a state the library has filled; unlike to_library it also converts cv and the
// six derivatives.
void to_internal(StateVals& st, double M) {
  adapter_frame::from_molar_si(st.T, st.P, st.v, st.u, st.h, st.s, st.cv, st.D, M);
}

// The library's evaluation of a pair: "No errors" (also for a two-phase state)
// or the message; x and y receive the library's compositions. After a library
// error every value is -8888.8: what the library left carries no meaning.
std::string evaluate(const adapter_frame::InputPair& p, double in1, double in2, StateVals& st, double* x,
                     double* y) {
  // The pointers stand in the order P, T, v, h, s, u, q, while the library call below takes T, P,
  // v, u, h, s, q. The two lists are not interchangeable.
  adapter_frame::place_inputs(p, in1, in2, {&st.P, &st.T, &st.v, &st.h, &st.s, &st.u, &st.q});
  const int code = p.code(adapter_frame::solver_codes);
  auto* fn = freecubixprops.get();
  // This return comes before any conversion, so st still holds the two inputs in the caller's
  // units and NA elsewhere.
  if (fn == nullptr || !fcx_wmol) return freecubixprops.missing_message();
  const double M = wmol();
  to_library(st, M);
  int err = 0;
  fn(&code, &st.T, &st.P, &st.v, &st.u, &st.h, &st.s, &st.q, &st.cv, &st.cp, &st.D[0], &st.D[1], &st.D[2],
     &st.D[3], &st.D[4], &st.D[5], x, y, &err);
  // Status 28 counts as success next to 0, so its values are converted and returned. Any other
  // status resets the whole state, the two inputs included, which is why a failed call does not
  // echo them.
  if (err != 0 && err != 28) {
    st = StateVals{};
    return library_error(err);
  }
  to_internal(st, wmol());
  return std::string(adapter_frame::no_errors);
}


// The composition result of a state, by q (liquid: the liquid phase).
void composition(bool liquid, const adapter_frame::InputPair& pair, const double* in1, const double* in2,
                 double* result, int* nc, char* msg, std::size_t msg_len) {
  // Static scratch for the library's compositions of both phases; only the one asked for is used
  // below.
  static double x[max_components], y[max_components];
  StateVals st;
  std::string m;
  if (const adapter_frame::InputPair p = find_pair(pair); p.known()) {
    m = evaluate(p, *in1, *in2, st, x, y);
  } else {
    m = adapter_frame::pair_not_available(kModel, pair.field);
  }
  common::fassign(msg, msg_len, m);
  // q is NA when the pair was refused or the library reported an error. The code still goes on, so
  // nc and the overall fractions are set after a failure too.
  const double q = st.q;
  // The fractions that stand for the whole fluid: the data set's own for a
  // fluid selected by its name alone, else the caller's.
  static char names[max_components * name_length];
  static double fractions[max_components];
  int n;
  // A fluid chosen by one name may still be a mixture in its data set. Asking with n = -1 makes
  // freecubix_getfluid expand it: a record of three components gives n = 3 although state.ncmp is
  // 1. The clamp keeps n within the arrays and at least 1.
  if (state.ncmp == 1) {
    n = -1;
    freecubix_getfluid(&n, names, fractions, name_length);
    n = std::clamp(n, 1, max_components);
  } else {
    n = std::min(state.ncmp, max_components);
    std::copy_n(state.cnc, n, fractions);
  }
  *nc = n;
  adapter_frame::phase_composition(liquid, q, n, liquid ? x : y, fractions, result);
}

}  // namespace

// The fixed table is tried first; the switch handles the codes whose text needs current numbers.
// The limits are those of the fluid set in the library at the time of the call, so the text must
// be built before another fluid is set.
std::string freecubix_errortext(int code) {
  for (const Text& t : kTexts)
    if (t.code == code) return std::string(t.text);
  double tmin, tmax, pmin, pmax, tc, pc, vc;
  switch (code) {
    case 158:
      limits(tmin, tmax, pmin, pmax);
      return "Temperature out of range for this fluid, T > Tmax (= " + common::fio::fmt_f(tmax, 7, 2) + " K)...";
    case 159:
      limits(tmin, tmax, pmin, pmax);
      return "Temperature out of range for this fluid, T < Tmin (= " + common::fio::fmt_f(tmin, 7, 2) + " K)...";
    case 161:
      limits(tmin, tmax, pmin, pmax);
      // Pressures come in Pa and are shown in bar: 5.0e7 Pa times 1e-5 prints as 500.00.
      return "Specific volume out of range for this fluid, v < vmin(T,Pmax) (Pmax = " +
             common::fio::fmt_f(pmax * 1e-5, 7, 2) + " bar)...";
    case 162:
      critical(tc, pc, vc);
      return "Saturation conditions not available for P > Pcrit (=" + common::fio::fmt_f(pc * 1e-5, 7, 2) + " bar)...";
    case 163:
      critical(tc, pc, vc);
      return "Saturation conditions not available for T > Tcrit (=" + common::fio::fmt_f(tc, 7, 2) + " K)...";
    default:
      return "Unknown error. Code =" + common::fio::fmt_i(code, 4);
  }
}

void freecubix_errorstring(int code, char* msg, std::size_t msg_len) {
  common::fassign(msg, msg_len, freecubix_errortext(code));
}

void freecubix_ex_sub() {
  if (auto* fn = freecubix_sub.get()) fn();
}

// Leaves *version as the caller set it when the procedure is not bound.
void freecubix_getversion(int* version) {
  if (auto* fn = fcx_getversion.get()) fn(version);
}

// Tells whether the library already holds this fluid, so that the data set need not be read again.
// After a trial by freecubix_psat_k1 the answer is no, even for equal names, because a parameter
// in the library has changed. Only the first name is compared, as it alone names the data set.
bool freecubix_issamefluid(const int* ncmp, const char* cmp, const double* cnc, std::size_t cmp_len) {
  if (state.trial_values) return false;
  if (*ncmp != state.ncmp) return false;
  if (!common::fequal(common::ftrim(cmp, std::min(cmp_len, name_length)), fluid())) return false;
  // Fractions are compared exactly: 0.3 against 0.3000001 counts as a new fluid and leads to a
  // reload. The bound keeps the loop inside state.cnc for a larger count.
  for (int i = 0; i < std::min(*ncmp, max_components); ++i)
    if (cnc[i] != state.cnc[i]) return false;
  return true;
}

// Takes one data set name, or that name plus further entries whose only use is to carry fractions.
// The request is stored in state first and then checked step by step; each failure turns the
// stored name to "undefined", so repeating the same call tries again instead of reporting the same
// fluid.
void freecubix_setfluid(const int* ncmp, const char* cmp, const double* cnc, char* msg, std::size_t cmp_len,
                        std::size_t msg_len) {
  const int n = *ncmp;
  if (n > max_components) {
    // Every array of the adapter and the library holds 10 components.
    common::fassign(state.fluidname, name_length, "undefined");
    common::fassign(msg, msg_len,
                    "Error in freeCubix: too many components (" + std::to_string(n) + "); at most 10 are allowed");
    return;
  }
  if (freecubix_issamefluid(ncmp, cmp, cnc, cmp_len)) {
    common::fassign(msg, msg_len, adapter_frame::same_fluid);
    return;
  }
  // Cleared because the parameters are about to be set afresh, which replaces the trial value.
  state.trial_values = false;
  state.ncmp = n;
  common::fassign(state.fluidname, name_length, common::ftrim(cmp, std::min(cmp_len, name_length)));
  for (int i = 0; i < n; ++i) {
    common::fassign(state.cmp[i], name_length, common::ftrim(cmp + i * cmp_len, std::min(cmp_len, name_length)));
    state.cnc[i] = cnc[i];
  }
  // Each message is complete before this runs, which matters for the one that quotes fluid(): the
  // name is overwritten here.
  auto fail = [&](const std::string& m) {
    common::fassign(state.fluidname, name_length, "undefined");
    common::fassign(msg, msg_len, m);
  };
  cbx_data::Data d;
  const std::string read = load(common::ftrim(cmp, std::min(cmp_len, name_length - 1)), d);
  if (read != adapter_frame::no_errors) return fail(read);
  // Further names carry the fractions of the record's components: more of them than
  // the record has components are no composition of it (their fractions were dropped).
  if (n > d.count) return fail(cbx_data::too_many_names("freeCubix", fluid(), d.count, n));
  auto* set_fluid = fcx_set_fluid.get();
  if (set_fluid == nullptr) return fail(fcx_set_fluid.missing_message());
  // Replaces the fractions of the record with the caller's; param counts components from 1. With n
  // = 2 and fractions 0.3 and 0.7, param(2, 1) becomes 0.3 and param(2, 2) becomes 0.7. With a
  // single name the record's own fractions stay.
  if (n > 1)
    for (int i = 0; i < n; ++i) d.param(2, i + 1) = cnc[i];
  // The library takes these two as 16-bit integers by address, so they need variables of that
  // type; passing the int fields would not match.
  const std::int16_t code = static_cast<std::int16_t>(d.model_code), count = static_cast<std::int16_t>(d.count);
  int err = 0;
  set_fluid(&code, d.comp.data(), d.pairs.data(), &d.t_ref, &d.p_ref, &count, &err);
  // For fractions given by the caller the critical point is calculated here. The numbers are
  // discarded and only the status counts, so a composition for which the calculation fails is
  // refused now. Here every nonzero status is a failure, 28 included.
  if (err == 0 && n > 1) {
    double tc = 0, pc = 0;
    if (auto* fn = fcx_calc_critpoint.get()) fn(&tc, &pc, &err);
  }
  if (err != 0) return fail(library_error(err));
  // Updated only on success. It is the data set's count, which can exceed n: one name for a record
  // of three components gives 3.
  library_count = d.count;
  common::fassign(msg, msg_len, adapter_frame::no_errors);
}

// The caller's array must have room for folders::kMaxFiles names of names_len characters, because
// every slot is blanked first, however few data sets there are.
void freecubix_getcompset(int* n, char* names, std::size_t names_len) {
  const std::vector<std::string> list = data_set_names();
  for (std::size_t i = 0; i < folders::kMaxFiles; ++i) common::fblank(names + i * names_len, names_len);
  for (std::size_t i = 0; i < list.size(); ++i) common::fassign(names + i * names_len, names_len, list[i]);
  *n = static_cast<int>(list.size());
}

// *ncmp is both input and output, so the request is saved before it is overwritten. With -1 on
// entry a mixture is expanded into its components; with other values only the stored selection is
// returned.
void freecubix_getfluid(int* ncmp, char* cmp, double* cnc, std::size_t cmp_len) {
  const int asked = *ncmp;
  *ncmp = state.ncmp;
  const int stored = std::clamp(state.ncmp, 0, max_components);
  for (int i = 0; i < stored; ++i) {
    // Only the first entry names something, the data set itself; the others get "?" as they merely
    // carry fractions.
    common::fassign(cmp + i * cmp_len, cmp_len, i == 0 ? fluid() : std::string_view("?"));
    cnc[i] = state.cnc[i];
  }
  // When expanding, cmp and cnc must have room for the record's full count, which may be larger
  // than state.ncmp.
  if (asked != -1) return;
  cbx_data::Data d;
  // A record that cannot be read, or has one component, leaves the stored selection as the answer.
  if (load(fluid(), d) != adapter_frame::no_errors || d.count <= 1) return;
  const std::vector<std::string> list = data_set_names();
  // Each listed data set read once: its component code when it holds exactly one.
  std::vector<double> codes(list.size(), NA);
  // Kept apart from codes so that a skipped entry, whose code is still NA, can never match a
  // component.
  std::vector<bool> pure(list.size(), false);
  for (std::size_t j = 0; j < list.size(); ++j) {
    cbx_data::Data c;
    if (!list[j].empty() && load(list[j], c) == adapter_frame::no_errors && c.count == 1) {
      pure[j] = true;
      codes[j] = c.param(1, 1);
    }
  }
  // Each component is named after the first listed pure data set with the same component code; the
  // break keeps later duplicates from replacing it.
  for (int k = 1; k <= d.count; ++k) {
    for (std::size_t j = 0; j < list.size(); ++j) {
      if (!pure[j] || codes[j] != d.param(1, k)) continue;
      common::fassign(cmp + (k - 1) * cmp_len, cmp_len, list[j]);
      // With several names cnc already holds the caller's fractions, which must not be replaced by
      // those of the record.
      if (state.ncmp == 1) cnc[k - 1] = d.param(2, k);
      break;
    }
  }
  *ncmp = d.count;
}

// An unknown key returns 0.0, not NA, so the caller has to read msg to tell it from a value.
double freecubix_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  const std::string_view k = common::ftrim(key, key_len);
  double tmin, tmax, pmin, pmax, tc, pc, vc;
  using adapter_frame::InfoKey;
  switch (const int i = adapter_frame::info_index(k); static_cast<InfoKey>(i)) {
    case InfoKey::M_mol: return wmol();
    case InfoKey::T_crit:
    case InfoKey::P_crit:
      critical(tc, pc, vc);
      // The slots are molar mass, critical temperature, critical pressure, lowest and highest
      // temperature. Slots not needed for this key are filled with NA.
      return adapter_frame::info_from_si(i, {NA, tc, pc, NA, NA});
    case InfoKey::T_min:
    case InfoKey::T_max:
      limits(tmin, tmax, pmin, pmax);
      return adapter_frame::info_from_si(i, {NA, NA, NA, tmin, tmax});
    default: break;
  }
  common::fassign(msg, msg_len, adapter_frame::no_info_available(kModel, k));
  return 0.0;
}

// Evaluates once and spreads the state over the caller's outputs. Density is formed here as 1/v,
// with a test for NA first: the reciprocal of -8888.8 would be about -0.000112 and would no longer
// be recognised as missing.
void freecubix_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2,
                        const int* /*mask*/, const adapter_frame::PropOut& o, char* msg, std::size_t msg_len) {
  const auto& [P, T, v, d, h, s, u, q, x, y, lnphi, cv, D, eta, lambda, extra] = o;
  // eta and lambda get their only value here, since the evaluation gives no transport properties.
  // The loop variable hides the parameter o, whose members were already unpacked above.
  for (double* o : {P, T, v, h, s, u, q, eta, lambda}) *o = NA;
  const adapter_frame::InputPair p = find_pair(pair);
  if (!p.known()) {
    common::fassign(msg, msg_len, adapter_frame::pair_not_available(kModel, pair.field));
    return;
  }
  StateVals st;
  const std::string m = evaluate(p, *in1, *in2, st, x, y);
  common::fassign(msg, msg_len, m);
  // x and y are the caller's own arrays and were passed straight to the library, so they may hold
  // leftovers. They need room for library_count entries, not just for the number of names given.
  if (m != adapter_frame::no_errors) {
    // A failed state has no compositions either.
    std::fill_n(x, library_count, NA);
    std::fill_n(y, library_count, NA);
  }
  *P = st.P;
  *T = st.T;
  *v = st.v;
  *d = st.v == NA ? NA : 1.0 / st.v;
  *h = st.h;
  *s = st.s;
  *u = st.u;
  *q = st.q;
  *cv = st.cv;
  for (int i = 0; i < 6; ++i) *D[i] = st.D[i];
}

// The state is evaluated before outname is looked up, so a library error is reported ahead of an
// unknown output name, and an unknown name still costs a full evaluation.
double freecubix_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                      char* msg, std::size_t outname_len, std::size_t msg_len) {
  static double x[max_components], y[max_components];
  const adapter_frame::InputPair p = find_pair(pair);
  if (!p.known()) {
    common::fassign(msg, msg_len, adapter_frame::pair_not_available(kModel, pair.field));
    return NA;
  }
  StateVals st;
  const std::string m = evaluate(p, *in1, *in2, st, x, y);
  common::fassign(msg, msg_len, m);
  if (m != adapter_frame::no_errors) return NA;
  const std::string_view name = common::ftrim(outname, outname_len);
  // The order has to agree with the numbering of state_output_index: P is 0, density 3, q 7, cv 8,
  // and the derivatives 9 to 14. A new output must be added in both places.
  const double values[] = {st.P,    st.T,    st.v,    adapter_frame::reciprocal(st.v),
                           st.h,    st.s,    st.u,    st.q,
                           st.cv,   st.D[0], st.D[1], st.D[2],
                           st.D[3], st.D[4], st.D[5]};
  if (const int i = adapter_frame::state_output_index(name); i >= 0) return values[i];
  common::fassign(msg, msg_len,
                  adapter_frame::output_not_available(kModel, std::string_view(outname, outname_len), pair.field));
  return NA;
}

void freecubix_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                        const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len) {
  freecubix_allprops(adapter_frame::parse_pair(spec, spec_len), in1, in2, mask, o, msg, msg_len);
}

double freecubix_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                      std::size_t spec_len, std::size_t outname_len, std::size_t msg_len) {
  return freecubix_prop(adapter_frame::parse_pair(spec, spec_len), in1, in2, outname, msg, outname_len, msg_len);
}

// Computes a state from v and u through a library procedure of its own instead of evaluate(). When
// that procedure is not available only msg is set and the outputs keep their former contents.
void freecubix_zflow_vu(double* P, double* T, const double* v, double* h, double* s, const double* u, double* cv,
                        double* dPdT, double* dPdv, double* d2PdT2, double* d2Pdv2, double* d2PdTdv, double* dcvdT,
                        char* msg, std::size_t msg_len) {
  auto* fn = fcx_vu_zflow.get();
  if (fn == nullptr || !fcx_wmol) {
    common::fassign(msg, msg_len, fcx_vu_zflow.missing_message());
    return;
  }
  const double M = wmol();
  // The inputs go into separate constants, not into st, so st.v and st.u stay NA and only the
  // library's results are converted back. With M = 44, u is scaled by 44000 and v by 44.
  const double vm = scaled(*v, M), um = scaled(*u, M * 1000);
  StateVals st;
  int err = 0;
  fn(&st.T, &st.P, &vm, &um, &st.h, &st.s, &st.q, &st.cv, &st.D[0], &st.D[1], &st.D[2], &st.D[3], &st.D[4],
     &st.D[5], &err);
  if (err != 0 && err != 28) {
    st = StateVals{};
    common::fassign(msg, msg_len, library_error(err));
  } else {
    to_internal(st, M);
    common::fassign(msg, msg_len, adapter_frame::no_errors);
  }
  *P = st.P;
  *T = st.T;
  *h = st.h;
  *s = st.s;
  *cv = st.cv;
  // Lists the outputs in the order of StateVals::D, so that one loop can copy them.
  double* D[6] = {dPdT, dPdv, d2PdT2, d2Pdv2, d2PdTdv, dcvdT};
  for (int i = 0; i < 6; ++i) *D[i] = st.D[i];
}

void freecubix_liquidcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* result,
                         int* nc, char* msg, std::size_t msg_len) {
  composition(true, pair, in1, in2, result, nc, msg, msg_len);
}

void freecubix_vaporcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* result,
                        int* nc, char* msg, std::size_t msg_len) {
  composition(false, pair, in1, in2, result, nc, msg, msg_len);
}

void freecubix_liquidcmp(const char* spec, const double* in1, const double* in2, double* result, int* nc, char* msg,
                         std::size_t spec_len, std::size_t msg_len) {
  composition(true, adapter_frame::parse_pair(spec, spec_len), in1, in2, result, nc, msg, msg_len);
}

void freecubix_vaporcmp(const char* spec, const double* in1, const double* in2, double* result, int* nc, char* msg,
                        std::size_t spec_len, std::size_t msg_len) {
  composition(false, adapter_frame::parse_pair(spec, spec_len), in1, in2, result, nc, msg, msg_len);
}

// Finds the saturation pressure for a trial kappa1 at T in degrees Celsius and returns it in bar.
// *psat remains NA unless the calculation succeeds.
void freecubix_psat_k1(const double* kappa1, const double* T, double* psat, char* msg, std::size_t msg_len) {
  *psat = NA;
  auto* fn = fcx_psat_k1.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, fcx_psat_k1.missing_message());
    return;
  }
  // The library works in K and Pa: 25 becomes 298.15 on the way in, and 101325 Pa becomes 1.01325
  // bar on the way out.
  const double tk = *T + 273.15;
  double pa = 0;
  int status = 0;
  fn(kappa1, &tk, &pa, &status);
  // Set before the status is examined, because a failed trial has changed the library as well. The
  // next freecubix_setfluid then reloads the data set even for the same name.
  state.trial_values = true;  // kappa1 of component 1 is the trial's now
  if (status != 0 && status != 28) {
    common::fassign(msg, msg_len, library_error(status));
    return;
  }
  *psat = pa / 100000.0;
  common::fassign(msg, msg_len, adapter_frame::no_errors);
}

// Converts the six values in place for the fluid now set; calling it twice on the same variables
// would scale them twice.
void freecubix_inputunitsconv(double* T, double* P, double* v, double* u, double* h, double* s) {
  StateVals st;
  st.T = *T, st.P = *P, st.v = *v, st.u = *u, st.h = *h, st.s = *s;
  to_library(st, wmol());
  *T = st.T, *P = st.P, *v = st.v, *u = st.u, *h = st.h, *s = st.s;
}

// Takes no dP/dT and no d2P/dT2, so D[0] and D[2] stay NA during the conversion and are not
// returned.
void freecubix_outputunitsconv(double* T, double* P, double* v, double* u, double* h, double* s, double* cv,
                               double* dPdv, double* d2Pdv2, double* d2PdTdv, double* dcvdT) {
  StateVals st;
  st.T = *T, st.P = *P, st.v = *v, st.u = *u, st.h = *h, st.s = *s, st.cv = *cv;
  st.D[1] = *dPdv, st.D[3] = *d2Pdv2, st.D[4] = *d2PdTdv, st.D[5] = *dcvdT;
  to_internal(st, wmol());
  *T = st.T, *P = st.P, *v = st.v, *u = st.u, *h = st.h, *s = st.s, *cv = st.cv;
  *dPdv = st.D[1], *d2Pdv2 = st.D[3], *d2PdTdv = st.D[4], *dcvdT = st.D[5];
}

namespace {

// Fits freecubix_setfluid to the signature the table needs: the first text and the first length
// are dropped, and the rest is passed on in a different order.
void setfluid_thunk(const char*, const int* n, const char* names, const double* fractions, char* msg, std::size_t,
                    std::size_t names_len, std::size_t msg_len) {
  freecubix_setfluid(n, names, fractions, msg, names_len, msg_len);
}

}  // namespace

// Several of these names are overloaded, with a specifier text or a parsed pair; the type of each
// member picks the matching version. Changing a signature here or in the frame therefore shows up
// as a compile error at this table.
const adapter_frame::AdapterOps ops = {
    .model = "freeCubix",
    .banner = freecubix_ex_sub,
    .getversion = freecubix_getversion,
    .setfluid = setfluid_thunk,
    .getfluid = freecubix_getfluid,
    .getinfo = freecubix_getinfo,
    .allprops = freecubix_allprops,
    .prop = freecubix_prop,
    .zflow_vu = freecubix_zflow_vu,
    .liquidcmp = freecubix_liquidcmp,
    .vaporcmp = freecubix_vaporcmp,
    .psat_k1 = freecubix_psat_k1,
    .flags =
        {
            .record_fluid = true,
        },
};

}  // namespace freecubix_ex
