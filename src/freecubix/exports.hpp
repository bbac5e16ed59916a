#pragma once
// The C procedures the freeCubix model exports, declared from its list
// (freecubix/api.def). The model's own state and routines are in
// freecubix/freecubix.hpp.
#include "common/api_list.hpp"

#define ENTHALPIX_API ENTHALPIX_API_DECLARE
#include "freecubix/api.def"
#undef ENTHALPIX_API
