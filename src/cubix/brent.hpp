#pragma once
// Brent's method of the suite (common/brent.hpp) under the names libCubix's root
// searches use; 100 iterations, then err = 108.
#include "common/brent.hpp"

namespace cubix::detail {

using common::brent;
using common::same_sign;

}  // namespace cubix::detail
