#pragma once
// Helpers shared by the dispatching procedures of the core interface.
#include <cstddef>
#include <string_view>

#include "core/interface/state.hpp"

namespace enthalpix_base::detail {

inline constexpr std::string_view model_unknown = "Error in Enthalpix: model name unknown";

// Does the model have an adapter at all (every model but NH3-H2O and Sorbixa)?
bool has_adapter(Model m);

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

// Spreads values computed for the working list over the caller's components:
// dropped components get 0, the others the next model value in order. Writes
// usr_ncmp elements of caller_values.
void spread(const double* model_values, double* caller_values);

}  // namespace enthalpix_base::detail
