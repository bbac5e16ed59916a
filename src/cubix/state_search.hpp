#pragma once
// What the phase-aware state solvers share: the readiness test of the loaded fluid
// and the root search over the slot of a state record.
#include <cmath>

#include "cubix/cubix_state.hpp"

namespace cx_tmdstate::detail {

using Routine = int (*)(double&, double&, double&, double&, double&, double&, double&);

// 0 when the phase-aware road can answer for the loaded fluid, else 305: a pure
// fluid needs its critical point and range, a mixture its traced envelope.
int ready();

inline int call(Routine f, double* r) { return f(r[0], r[1], r[2], r[3], r[4], r[5], r[6]); }

// The search over slot `vary` of the record `rec` for the value at which `inner`
// writes the target held in slot `match`. On success the record holds the state of
// the returned root itself (it is evaluated once more there), and a bracket that
// closed on a jump of the residual is reported as 108, never as a state.
int search(Routine inner, double x1, double x2, double* rec, int vary, int match, double& root);

// Whether a given value is that of a range end's state up to the rounding of the
// caller's units: a state at the lowest or highest temperature given back by
// another pair lies on the end, not beyond it, and the end's state is the answer.
inline bool at_range_end(double given, double end) { return std::fabs(given - end) <= 1e-13 * std::fabs(end); }

}  // namespace cx_tmdstate::detail
