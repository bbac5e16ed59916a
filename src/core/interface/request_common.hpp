#pragma once
// Helpers shared by the request entries of enthalpix_main: unit conversion of
// inputs and outputs, the phase suffix, the model answer that carries a state
// without its derivatives, and the per-phase unit pairs on the mole basis.
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>

#include "common/notavail.hpp"
#include "common/textfield.hpp"
#include "core/adapters/frame.hpp"
#include "core/interface/derivative_formulas.hpp"
#include "core/interface/state.hpp"

namespace enthalpix_main::detail {

using common::NA;
using enthalpix_derivative::unavailable;
using enthalpix_units::Conv;

inline constexpr std::size_t private_msg_len = 80;

inline bool ok(const char* msg, std::size_t len) { return adapter_frame::is_no_errors(msg, len); }

// A value answered with "No errors" that is not a number (a model's solver or
// formula that ran off to infinity) is a failure: the message says so and the
// value is not available.
inline constexpr std::string_view kNotFinite = "Error in Enthalpix: the model gave no finite value for these inputs";

// The core's own messages begin so; a quantity that has no value in two phases is refused
// with its name followed by the one text below, by every route that refuses it.
inline constexpr std::string_view kCorePrefix = "Error in Enthalpix: ";
inline constexpr std::string_view kNotDefinedTwoPhase = " not defined in the two-phase region";

// A request that ends in a message answers the not-available value, whatever
// the model or a formula left behind.
inline double finite_or_refused(double r, char* msg, std::size_t msg_len) {
  if (!ok(msg, msg_len)) return NA;
  if (std::isfinite(r)) return r;
  common::fassign(msg, msg_len, kNotFinite);
  return NA;
}

// A state value (P, T, v, d, h, s) answered with "No errors" must be a value: the
// not-available value there is a failure as well.
inline double state_value_or_refused(double r, char* msg, std::size_t msg_len) {
  r = finite_or_refused(r, msg, msg_len);
  if (r == NA && ok(msg, msg_len)) common::fassign(msg, msg_len, kNotFinite);
  return r;
}

inline std::string_view field(const char* p, std::size_t n) {
  return p == nullptr ? std::string_view() : std::string_view(p, n);
}

// Input conversion: the pairs of characters 1 and 2 of the input pair.
struct Inputs {
  double a, b;
};
// One input in internal units. The not-available value in the caller's units (a
// failed result fed back) is no value in any unit: it becomes NaN, which the
// dispatch refuses before a model sees it, like every input that is not finite.
inline double internal_input(double x, Conv c) {
  return x == NA ? std::numeric_limits<double>::quiet_NaN() : x * c.factor + c.offset;
}
inline Inputs to_internal(const adapter_frame::InputPair& pair, double in1, double in2) {
  const Conv c1 = enthalpix_units::conv_of_letter(pair.letters[0]);
  const Conv c2 = enthalpix_units::conv_of_letter(pair.letters[1]);
  return {internal_input(in1, c1), internal_input(in2, c2)};
}

// The complete result of the dispatcher and the derivative module at one state, in
// internal units.
struct FullState {
  double P = NA, T = NA, v = NA, d = NA, h = NA, s = NA, u = NA, q = NA;
  std::array<double, enthalpix_base::max_components> x{}, y{};
  double cv = NA, cp = NA, c = NA, alpha = NA, beta = NA, chi = NA, fi = NA, ksi = NA, psi = NA, zeta = NA,
         theta = NA, kappa = NA, gamma = NA, eta = NA, lambda = NA;
  double D[6] = {NA, NA, NA, NA, NA, NA};
  double extra = NA;
};

// The full state on internal inputs: the dispatcher's properties, then the derived
// quantities (for a model answer without derivatives only chi and fi).
void full_state(const adapter_frame::InputPair& pair, const Inputs& in, FullState& st, char* msg,
                std::size_t msg_len);

// Output conversion with the pair of a symbol position; not-available values stay.
inline double from_internal(int sym, double value) {
  if (unavailable(value)) return value;
  const Conv c = enthalpix_units::units.convfact[sym];
  return (value - c.offset) / c.factor;
}
inline void convert(int sym, double* value) { *value = from_internal(sym, *value); }

// The model delivered the primary state but not its derivatives.
inline bool exact_model_answer(const char* msg, std::size_t len) {
  constexpr std::string_view marker = "Error in RefProp: [CFD_PROP Error 101]";
  return len >= marker.size() && std::string_view(msg, marker.size()) == marker;
}

// What a request for the state with its coexisting phases answers for a model that
// has no such request: the dispatcher leaves the message as it came, so the entries
// put this text in place before they ask (the serving adapter overwrites it).
inline constexpr std::string_view no_satext_message =
    "Error in Enthalpix: AllPropsSatExt method not available for this library...";

// 'l' for a "liq", 'v' for a "vap" in characters 4 to 6 of the input pair where the
// selected model answers that phase for the pair, else 0 (the state is the whole state).
char phase_suffix(const adapter_frame::InputPair& pair);
inline char phase_suffix(const char* spec, std::size_t spec_len) {
  return phase_suffix(adapter_frame::parse_pair(spec, spec_len));
}

// Is the remembered basis of the unit set "PerMole"?
inline bool per_mole() { return common::trim(enthalpix_units::units.ex_massormole) == "PerMole"; }

// Do the pairs bring in a molar mass: the mole basis, or a per-mole unit asked for on
// either basis ("J/mol" for h)? The molar mass of a phase changes the pairs only then.
inline bool molar_pairs() { return enthalpix_units::units.mole_units; }

// Unit pairs for the molar mass of a composition of the caller's components, and
// back to the molar mass in force before (the fluid's own, or the one the caller gave
// setunits_mmol). Both are no-ops where no pair holds a molar mass, which
// it then changes in no pair (and a reference state's scaled pairs must survive).
void units_for_composition(const double* cnc);
void units_for_fluid();

// Contiguous copy of the first n elements of a one-dimensional view (at most 20).
std::array<double, enthalpix_base::max_components> gather(const adapter_frame::RealView& view, int n);
// Writes the first n values back through the view.
void scatter(const std::array<double, enthalpix_base::max_components>& values, const adapter_frame::RealView& view,
             int n);

// Number of components as the caller gave them, limited to the arrays' capacity.
inline int ncomponents() {
  const int n = enthalpix_base::selection.usr_ncmp;
  return n < 0 ? 0 : (n > enthalpix_base::max_components ? enthalpix_base::max_components : n);
}

}  // namespace enthalpix_main::detail
