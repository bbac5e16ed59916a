#pragma once
// The C procedures libKova exports, declared from the library's list (kova/api.def).
#include "common/api_list.hpp"

#define ENTHALPIX_API ENTHALPIX_API_DECLARE
#include "kova/api.def"
#undef ENTHALPIX_API
