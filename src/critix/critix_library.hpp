#pragma once
// The procedures libCritix exports (C linkage), for the core's adapter, which reaches
// them by name, and for callers of the library's own Newton solvers: declared from the
// library's list (critix/api.def), which says what each does and in which units.
#include "common/api_list.hpp"

#define ENTHALPIX_API ENTHALPIX_API_DECLARE
#include "critix/api.def"
#undef ENTHALPIX_API
