#pragma once
// Helpers shared by the dispatching procedures of the core interface.
#include <cstddef>

#include "core/interface/state.hpp"

namespace enthalpix_base::detail {

// Does the model have an adapter at all (every model but NH3-H2O and Sorbixa)?
bool has_adapter(Model m);

// Writes "Error in Enthalpix: library <library of m> not available." into msg.
void library_missing(Model m, char* msg, std::size_t msg_len);

// Spreads values computed for the working list over the caller's components:
// dropped components get 0, the others the next model value in order. Writes
// usr_ncmp elements of caller_values.
void spread(const double* model_values, double* caller_values);

}  // namespace enthalpix_base::detail
