#pragma once
// Helpers shared by the dispatching procedures of the core interface.
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "core/interface/state.hpp"

namespace enthalpix_base::detail {

inline constexpr std::string_view model_unknown = "Error in Enthalpix: model name unknown";

// The answer to a request whose input is no value: not a finite number, or the
// not-available value (a failed result fed back).
inline constexpr std::string_view input_not_value =
    "Error in Enthalpix: an input value is not a finite number or is the not-available value -8888.8";

// With a refused selection in force (the last setfluid failed), no request reaches
// a model: false, with the refusal's message written. True otherwise.
bool selection_usable(char* msg, std::size_t msg_len);

// The gate of every request before a model sees it: a usable selection and inputs
// that are values (finite and not -8888.8). False with the message written.
bool request_allowed(std::initializer_list<double> inputs, char* msg, std::size_t msg_len);
// The same for a request of a state: also a pair text (a text that is none is refused
// with a message that names it, before any model reads it).
bool request_allowed(const adapter_frame::InputPair& pair, std::initializer_list<double> inputs, char* msg,
                     std::size_t msg_len);

// Does the model have an adapter at all (every model but those that no library
// computes: NH3-H2O, Sorbixa)?
bool has_adapter(Model m);

// The model whose canonical name (core/models.def) the name is, in any case (the
// first 32 characters compared, as `tolower` gives them); Model::None for none.
Model normalised_model(std::string_view name);

// The role table of m, read for its flags: a table without roles or flags when m has
// no adapter.
const adapter_frame::AdapterOps& roles(Model m);

// Writes "Error in Enthalpix: library <library of m> not available." into msg.
void library_missing(Model m, char* msg, std::size_t msg_len);

// The adapter of m when it has the role (a member of AdapterOps); otherwise null
// with "library ... not available." written into msg.
template <class Role>
const adapter_frame::AdapterOps* adapter_with(Model m, Role adapter_frame::AdapterOps::*role, char* msg,
                                              std::size_t msg_len) {
  const adapter_frame::AdapterOps* a = adapter_frame::adapter_ops(m);
  if (a == nullptr || a->*role == nullptr) {
    library_missing(m, msg, msg_len);
    return nullptr;
  }
  return a;
}

// Inputs that no model or not the selected one can compute: a specific volume or
// density at or below 0, a temperature at or below absolute zero, a temperature
// (or, for Critix, a density) outside the selected model's range. False with the
// message written.
bool inputs_in_range(const adapter_frame::InputPair& pair, double in1, double in2, char* msg, std::size_t msg_len);

// A state the selected model answered, against the range the core checks on its
// results (Critix's documented range of temperature, and of density for a state
// of one phase). False with the message written.
bool state_in_range(const adapter_frame::InputPair& pair, double T, double d, double q, char* msg,
                    std::size_t msg_len);

// Sets the selection's range from the model just selected (after its set-up).
void set_model_range();

// A temperature input (a 'T' of the input pair) within 8 units in the last place
// of the model's reported T_min or T_max becomes that limit: a limit given in other
// units comes back from the conversion a little off, and the model compares with
// the value it reports.
void at_reported_limits(const adapter_frame::InputPair& pair, double& in1, double& in2);

// Spreads values computed for the working list over the caller's components:
// dropped components get 0, the others the next model value in order. Writes
// usr_ncmp elements of caller_values.
void spread(const double* model_values, double* caller_values);

}  // namespace enthalpix_base::detail
