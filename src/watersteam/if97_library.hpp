#pragma once
// C entry points of libWaterSteam, as the core's IF97 adapter and ScriptBind reach them:
// declared from the library's list (watersteam/api.def), which says what each does.
#include "common/api_list.hpp"

#define ENTHALPIX_API ENTHALPIX_API_DECLARE
#include "watersteam/api.def"
#undef ENTHALPIX_API
