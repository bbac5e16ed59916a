#pragma once
// Reference scales for non-dimensional property values. Four reference
// variables (the core uses pressure, specific volume, temperature and a mass
// reference) are combined into the scale of each of ten physical quantities by
// solving for the powers of the references over mass, length, time and
// temperature. Errors are recorded in zenvir's status record (module "adim").
#include <array>
#include <string_view>

namespace dimnondim {

inline constexpr int nvars = 12;  // known variable symbols
inline constexpr int nexps = 10;  // distinct quantities

// Fills the symbol table and the exponents of the ten quantities in mass,
// length, time and temperature.
void setup_table();

// Computes the scale of every quantity from four reference symbols (only their
// first character counts) and their values in SI units. An unknown symbol or a
// set of references that does not span the four base dimensions leaves the
// scales as they were and records the error.
void setup_reference(const std::array<std::string_view, 4>& symbols, const std::array<double, 4>& values);

// The scale of the quantity that the symbol's first character stands for; 0 and
// a recorded error when the symbol is unknown.
double scaling_value(std::string_view symbol);
// value x scale / value / scale; 0 and a recorded error when the symbol is unknown.
double dim_value(std::string_view symbol, double value);
double nondim_value(std::string_view symbol, double value);

}  // namespace dimnondim
