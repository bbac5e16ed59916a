#pragma once
// Root finder of the inverse solution: the value of one input of an input pair
// at which a property takes a target value, by Brent's method (inverse
// quadratic interpolation with bisection safeguards) inside a bracket.
//
// Messages are fixed-length, blank-padded fields (pointer and length). The
// finder evaluates the property function with an 80-character message field
// and copies its own and the evaluations' messages into the caller's field, cut
// or blank-padded to its length.
#include <cstddef>
#include <string_view>

namespace zfunctions {

// A single-property function of the core: (input pair, first input, second
// input, message field) with the lengths of the two texts last. It writes
// "No errors" or an error text into the message.
using PropertyFunction = double(const char* inputspec, const double* in1, const double* in2, char* msg,
                                std::size_t inputspec_len, std::size_t msg_len);
// A plain function of two reals.
using XYFunction = double(double x1, double x2);

// Residual functions for zbracket: (unknown, function, status out, message).
using ResidualEx = double(double x, PropertyFunction* f, int& status, char* msg, std::size_t msg_len);
using ResidualXY = double(double x, XYFunction* f, int& status, char* msg, std::size_t msg_len);

inline constexpr std::size_t msg_length = 80;

// Status values.
inline constexpr int status_ok = 0;
inline constexpr int status_ok_28 = 28;             // an evaluation status that counts as success
inline constexpr int status_invalid_order = 101;
inline constexpr int status_evaluation_failed = 102;  // message not "No errors", or no usable value
inline constexpr int status_not_bracketed = 107;
inline constexpr int status_no_convergence = 108;

// Module state of the function switch.
struct SwitchState {
  char inputspec[2] = {' ', ' '};  // the input pair, first two characters
  double y = 0;                    // the known input
  double z = 0;                    // the target value of the property
  int order = 0;                   // 1: the unknown is the first input; 2: the second
};
const SwitchState& switch_state();

// The input (number `order` of `inputspec`) in [a, b] (either order) at which
// f equals z while the other input is y. Absolute tolerance 6e-14 |x| + 5e-13,
// at most 100 iterations after the two end-point evaluations. Failures: result
// 0 with the message of the failed evaluation, "Invalid order for function
// evaluation in ZFunction_EX" or "Error Enthalpix Brent solver: root not
// bracketed..."; no convergence: the last estimate and "Error Enthalpix Brent
// solver: no convergence...". An evaluation whose message is not "No errors"
// or whose value is not available fails the solution: no root is built on it.
// A converged point whose residual is not small (the property jumps across z
// inside the bracket) is no root: result 0 and "Error Enthalpix Brent solver:
// no root, the property jumps across the value...".
double zsolve(PropertyFunction* f, double z, std::string_view inputspec, double y, int order, double a, double b,
              char* msg, std::size_t msg_len);

// z - f at the unknown x with the stored input pair, y and order. Status 0, 101
// (invalid order: message written, result 0) or 102 (the evaluation failed).
double zfunction_ex(double x, PropertyFunction* f, int& status, char* msg, std::size_t msg_len);
void setzfunction_ex(std::string_view inputspec, double y, double z, int order);

// z - f(x, y) for order 1, z - f(y, x) for order 2; status 101 for another
// order, 102 when f gives no usable value.
double zfunction_xy(double x, XYFunction* f, int& status, char* msg, std::size_t msg_len);
void setzfunction_xy(double y, double z, int order);

// Brent's method with the tolerance given (tol1 = 6e-14 |b| + tolerance / 2)
// on a residual; the module state must be set first. Status 0, 107 (not
// bracketed, result 0), 108 (no convergence, last estimate) or the failing
// evaluation's status other than 28 (result 0).
double zbracket(ResidualEx* residual, PropertyFunction* f, double a, double b, double tolerance, int& status,
                char* msg, std::size_t msg_len);
double zbracket(ResidualXY* residual, XYFunction* f, double a, double b, double tolerance, int& status,
                char* msg, std::size_t msg_len);

}  // namespace zfunctions
