#include "core/services/zsolve.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/brent.hpp"
#include "common/notavail.hpp"
#include "common/textfield.hpp"

namespace zfunctions {

namespace {

SwitchState sw;

constexpr int max_iterations = 100;
constexpr double eps2 = 6e-14;  // twice the relative precision 3e-14

constexpr std::string_view msg_invalid_ex = "Invalid order for function evaluation in ZFunction_EX";
constexpr std::string_view msg_invalid_xy = "Invalid order for function evaluation in ZFunction_xy";
constexpr std::string_view msg_not_bracketed = "Error Enthalpix Brent solver: root not bracketed...";
constexpr std::string_view msg_no_convergence = "Error Enthalpix Brent solver: no convergence...";
constexpr std::string_view msg_not_available = "Error Enthalpix Brent solver: property not available...";
constexpr std::string_view msg_jump = "Error Enthalpix Brent solver: no root, the property jumps across the value...";

bool counts_as_success(int status) { return status == status_ok || status == status_ok_28; }

// z - value; status 102 and result 0 when the property gave no usable value.
double target_minus(double value, int& status, char* msg, std::size_t msg_len) {
  if (!common::is_valid(value)) {
    common::fassign(msg, msg_len, msg_not_available);
    status = status_evaluation_failed;
    return 0.0;
  }
  return sw.z - value;
}

// Brent's method on a residual g(x, status) over [a, b] with the step tolerance
// 6e-14 |b| + tol / 2. Writes its own messages into msg.
template <class G>
double brent(G&& g, double a, double b, double tol, int& status, char* msg, std::size_t msg_len) {
  auto eval = [&](double x, double& fx) {
    fx = g(x, status);
    return counts_as_success(status);
  };
  common::BrentOptions o;
  o.rel_eps = eps2;
  o.tol = tol;
  o.max_iter = max_iterations;
  o.product_sign = true;
  o.copysign_step = true;
  const common::BrentResult r = common::brent_root(eval, a, b, o);
  switch (r.status) {
    case common::BrentStatus::converged:
      status = status_ok;
      return r.x;
    case common::BrentStatus::not_bracketed:
      common::fassign(msg, msg_len, msg_not_bracketed);
      status = status_not_bracketed;
      return 0.0;
    case common::BrentStatus::no_convergence:
      common::fassign(msg, msg_len, msg_no_convergence);
      status = status_no_convergence;
      return r.x;
    default:  // an evaluation failed: its status and message stand
      return 0.0;
  }
}

// Whether the converged point solves the equation. A property that jumps across
// the target inside the bracket (density or enthalpy at a given pressure across
// the saturation temperature, a quality of 0 or 1) has a sign change and no root:
// the search closes in on the jump, where the residual keeps the size of the
// jump. A continuous property leaves a residual of its slope times the step
// tolerance; the allowance is a millionth of the larger end residual plus 1e-9 of
// the property's size (for properties that come from iterative solvers).
bool holds(const std::vector<std::pair<double, double>>& seen, double root, double z) {
  if (seen.size() < 2) return true;
  double r_root = 0;
  for (auto it = seen.rbegin(); it != seen.rend(); ++it)
    if (it->first == root) {
      r_root = it->second;
      break;
    }
  const double ra = seen[0].second, rb = seen[1].second;
  const double allowance =
      1e-6 * std::max(std::fabs(ra), std::fabs(rb)) + 1e-9 * std::max(std::fabs(z - ra), std::fabs(z - rb));
  return std::fabs(r_root) <= allowance;
}

}  // namespace

const SwitchState& switch_state() { return sw; }

void setzfunction_ex(std::string_view inputspec, double y, double z, int order) {
  common::fassign(sw.inputspec, 2, inputspec.substr(0, 2));
  sw.y = y;
  sw.z = z;
  sw.order = order;
}

void setzfunction_xy(double y, double z, int order) {
  sw.y = y;
  sw.z = z;
  sw.order = order;
}

double zfunction_ex(double x, PropertyFunction* f, int& status, char* msg, std::size_t msg_len) {
  status = status_ok;
  if (sw.order != 1 && sw.order != 2) {
    common::fassign(msg, msg_len, msg_invalid_ex);
    status = status_invalid_order;
    return 0.0;
  }
  const double* in1 = sw.order == 1 ? &x : &sw.y;
  const double* in2 = sw.order == 1 ? &sw.y : &x;
  const double value = f(sw.inputspec, in1, in2, msg, 2, std::min(msg_len, msg_length));
  // A failed evaluation must not take part in the iteration.
  if (!common::fequal(common::ftrim(msg, std::min(msg_len, msg_length)), "No errors")) {
    status = status_evaluation_failed;
    return 0.0;
  }
  return target_minus(value, status, msg, msg_len);
}

double zfunction_xy(double x, XYFunction* f, int& status, char* msg, std::size_t msg_len) {
  status = status_ok;
  double value;
  if (sw.order == 1) {
    value = f(x, sw.y);
  } else if (sw.order == 2) {
    value = f(sw.y, x);
  } else {
    common::fassign(msg, msg_len, msg_invalid_xy);
    status = status_invalid_order;
    return 0.0;
  }
  return target_minus(value, status, msg, msg_len);
}

double zsolve(PropertyFunction* f, double z, std::string_view inputspec, double y, int order, double a, double b,
              char* msg, std::size_t msg_len) {
  setzfunction_ex(inputspec, y, z, order);
  // The evaluations and the finder's own messages use an 80-character field.
  char work[msg_length];
  common::fassign(work, msg_length, common::ftrim(msg, msg_len));
  int status = status_ok;
  // Every evaluation's residual, the two ends first: the root is one of them.
  std::vector<std::pair<double, double>> seen;
  seen.reserve(max_iterations + 2);
  auto g = [&](double x, int& s) {
    const double r = zfunction_ex(x, f, s, work, msg_length);
    seen.emplace_back(x, r);
    return r;
  };
  double root = brent(g, a, b, 1e-12, status, work, msg_length);
  if (status == status_ok && !holds(seen, root, z)) {
    common::fassign(work, msg_length, msg_jump);
    root = 0.0;
  }
  common::fassign(msg, msg_len, common::ftrim(work, msg_length));
  return root;
}

double zbracket(ResidualEx* residual, PropertyFunction* f, double a, double b, double tolerance, int& status,
                char* msg, std::size_t msg_len) {
  auto g = [&](double x, int& s) { return residual(x, f, s, msg, msg_len); };
  return brent(g, a, b, tolerance, status, msg, msg_len);
}

double zbracket(ResidualXY* residual, XYFunction* f, double a, double b, double tolerance, int& status,
                char* msg, std::size_t msg_len) {
  auto g = [&](double x, int& s) { return residual(x, f, s, msg, msg_len); };
  return brent(g, a, b, tolerance, status, msg, msg_len);
}

}  // namespace zfunctions
