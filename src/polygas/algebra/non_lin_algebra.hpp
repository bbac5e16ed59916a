#pragma once
// Roots of a cubic by Cardano's method.
#include <array>
#include <complex>

namespace non_lin_algebra {

// The three roots of x^3 + a x^2 + b x + c = 0 (real roots with imaginary part 0).
std::array<std::complex<double>, 3> solve_eq_3(double a, double b, double c);

}  // namespace non_lin_algebra
