#pragma once
// The procedures libEnthalpix exports for the model libraries, declared from their
// list (core/callbacks.def).
#include "common/api_list.hpp"

#define ENTHALPIX_API ENTHALPIX_API_DECLARE
#include "core/callbacks.def"
#undef ENTHALPIX_API
