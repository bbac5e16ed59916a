#pragma once
// Scalar root finders. Failures never stop the program: their text goes to
// lin_algebra::linalg_errmsg and the result is 0.
#include <functional>
#include <optional>

namespace nonlinear_equations {

using Fn = std::function<double(double)>;

// Root of f(x) = f_sh by Newton's method from x0, relative step tolerance rel_tol.
// n_max (iteration limit) and f_sh (target) are kept from call to call when given;
// on success n_max receives the number of steps taken.
double newton(const Fn& f, const Fn& df, double x0, double rel_tol, int* n_max = nullptr,
              std::optional<double> f_sh = std::nullopt);

// Root of f(x) = f_sh in [a, b] by bisection; f_sh is kept from call to call when given.
double bisection(const Fn& f, double a, double b, double rel_tol, std::optional<double> f_sh = std::nullopt);

}  // namespace nonlinear_equations
