#pragma once
// The C procedures libSorbixa exports, declared from its list (sorbixa/api.def).
#include "common/api_list.hpp"

#define ENTHALPIX_API ENTHALPIX_API_DECLARE
#include "sorbixa/api.def"
#undef ENTHALPIX_API
