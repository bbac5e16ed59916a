#pragma once
// Brent root finders over a state routine of the state solvers. A state vector
// VARS holds the slots T [K], P [Pa], v [m3/mol], u [J/mol], h [J/mol], s
// [J/(mol K)] and, in the two-phase form, q [mol/mol] (0-based: kT = 0 .. kQ = 6).
// PTR[0] is the slot varied, PTR[1] the slot whose value on entry is the target
// the routine's result must match. The state routine is any callable:
//   single-phase: f(T, P, v, u, h, s, msg), every slot by reference;
//   two-phase:    f(T, P, v, u, h, s, q, x, y, msg) with the phase compositions
//                 x, y (double*) passed through untouched.
// It sets msg to "No errors" on success (trailing blanks do not matter) or to a
// text of its own. The finders keep no state, so a routine may call a finder
// itself (nesting). On every return the matched slot holds the target again.
//
//   f fails at a trial value     -> 0, the routine's message
//   no sign change at the ends   -> 0, "Brent_Root: root not bracketed..."
//                                   (an end within kEndTolerance of the target
//                                   is the root, its state in the slots)
//   100 passes, or a residual that is not a number
//                                -> the last estimate (0 for a NaN residual),
//                                   "Brent_Root: no convergence..."
//   converged / residual exactly 0 at an end -> the root, the routine's "No errors"
#include <cmath>
#include <string>
#include <string_view>

#include "common/brent.hpp"

namespace brent_root_module {

enum Slot { kT = 0, kP = 1, kV = 2, kU = 3, kH = 4, kS = 5, kQ = 6 };

inline constexpr std::string_view kNotBracketed = "Brent_Root: root not bracketed...";
inline constexpr std::string_view kNoConvergence = "Brent_Root: no convergence...";

// "No errors" as a blank-padded text.
inline bool no_errors(const std::string& msg) {
  constexpr std::string_view ok = "No errors";
  if (msg.size() < ok.size() || std::string_view(msg).substr(0, ok.size()) != ok) return false;
  for (std::size_t i = ok.size(); i < msg.size(); ++i)
    if (msg[i] != ' ') return false;
  return true;
}

// Relative distance from the target at which a bracket end counts as the root.
inline constexpr double kEndTolerance = 1e-12;

namespace detail {

// Residual target - computed of slot k after one call of `call`; 0 when the
// routine failed (ok false). The slot keeps its target.
template <class Call>
double residual(Call&& call, double* vars, int k, std::string& msg, bool& ok) {
  const double target = vars[k];
  call();
  ok = no_errors(msg);
  const double g = ok ? target - vars[k] : 0.0;
  vars[k] = target;
  return g;
}

template <class Call>
double find(Call&& call, double x1, double x2, double* vars, const int* ptr, std::string& msg) {
  bool nan = false;
  auto eval = [&](double t, double& g) {
    vars[ptr[0]] = t;
    bool ok = false;
    g = residual(call, vars, ptr[1], msg, ok);
    if (ok && std::isnan(g)) nan = true;
    return ok && !nan;
  };
  auto nan_end = [&]() {
    msg = kNoConvergence;
    return 0.0;
  };
  double ga = 0, gb = 0;
  if (!eval(x1, ga)) return nan ? nan_end() : 0.0;
  if (ga == 0) return x1;
  if (!eval(x2, gb)) return nan ? nan_end() : 0.0;
  if (gb == 0) return x2;
  if (common::same_sign(ga, gb)) {
    // An end on the target to rounding is the root: a state at the range's end
    // given back (through other units) differs from the end's own state in its
    // last bits, on either side.
    const double tol = kEndTolerance * std::fabs(vars[ptr[1]]);
    if (std::fabs(gb) <= tol && std::fabs(gb) <= std::fabs(ga)) return x2;  // the slots hold its state
    if (std::fabs(ga) <= tol) {
      if (!eval(x1, ga)) return nan ? nan_end() : 0.0;
      return x1;
    }
    msg = kNotBracketed;
    return 0.0;
  }
  int err = 0;
  const double root = common::brent(eval, x1, x2, ga, gb, 0.0, err);
  if (nan) return nan_end();
  if (err != 0) msg = kNoConvergence;
  return root;
}

}  // namespace detail

// The value of slot PTR[0] at which slot PTR[1] matches its target (single phase).
template <class F>
double brent_root_1ph(F&& f, double x1, double x2, double* vars, const int* ptr, std::string& msg) {
  auto call = [&]() { f(vars[0], vars[1], vars[2], vars[3], vars[4], vars[5], msg); };
  return detail::find(call, x1, x2, vars, ptr, msg);
}

// The same over a two-phase state routine (seven slots and the phase compositions).
template <class F>
double brent_root(F&& f, double x1, double x2, double* vars, double* x, double* y, const int* ptr,
                  std::string& msg) {
  auto call = [&]() { f(vars[0], vars[1], vars[2], vars[3], vars[4], vars[5], vars[6], x, y, msg); };
  return detail::find(call, x1, x2, vars, ptr, msg);
}

// Target minus computed value of slot k at the entry values of VARS (0 when f fails).
template <class F>
double delta_1ph(F&& f, double* vars, int k, std::string& msg) {
  bool ok = false;
  auto call = [&]() { f(vars[0], vars[1], vars[2], vars[3], vars[4], vars[5], msg); };
  return detail::residual(call, vars, k, msg, ok);
}

template <class F>
double ps_delta(F&& f, double* vars, double* x, double* y, int k, std::string& msg) {
  bool ok = false;
  auto call = [&]() { f(vars[0], vars[1], vars[2], vars[3], vars[4], vars[5], vars[6], x, y, msg); };
  return detail::residual(call, vars, k, msg, ok);
}

}  // namespace brent_root_module
