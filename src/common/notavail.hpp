#pragma once
#include <cmath>

namespace common {

// Marks every numeric result that cannot be computed. Never converted by units.
inline constexpr double NA = -8888.8;

inline bool is_na(double x) { return x == NA; }

// A usable number: finite and not the not-available value.
inline bool is_valid(double x) { return std::isfinite(x) && x != NA; }

}  // namespace common
