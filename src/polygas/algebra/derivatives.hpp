#pragma once
// Numerical derivatives by central differences; each step is relative to the larger of
// |x| and the caller's reference magnitude and takes the sign of x.
#include <functional>
#include <span>
#include <vector>

#include "polygas/algebra/lin_algebra.hpp"

namespace derivatives {

using Fn = std::function<double(double)>;
using FnPP = std::function<double(double, std::span<const double>)>;
using FnN = std::function<double(std::span<const double>)>;
using FnNPP = std::function<double(std::span<const double>, std::span<const double>)>;

double df_dx(const Fn& f, double x, double x_ref);
double df_dx_pp(const FnPP& f, double x, double x_ref, std::span<const double> pp);
double d2f_dx2(const Fn& f, double x, double x_ref);
std::vector<double> df_dxx(const FnN& f, std::span<const double> x, std::span<const double> x_ref);
std::vector<double> df_dxx_pp(const FnNPP& f, std::span<const double> x, std::span<const double> x_ref,
                              std::span<const double> pp);
lin_algebra::Matrix d2f_dxx2(const FnN& f, std::span<const double> x, std::span<const double> x_ref);

}  // namespace derivatives
