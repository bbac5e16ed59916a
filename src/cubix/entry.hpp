#pragma once
// The entry procedures of libCubix (C linkage, the only symbols the library shows)
// and the mixture listing behind cx3_fluidsset.
#include <cstddef>
#include <string>

#include "common/api_list.hpp"

#ifndef CUBIX_FLUID_SOURCE_DATABASE
#define CUBIX_FLUID_SOURCE_DATABASE 1
#endif

namespace cubix_entry {

// Where cx3_fluidsset takes the mixture names from: the "*.cbx" files of the data
// folder, or the names of library "Cubix" in the folder's "Fluids" database. The
// build chooses (CMake cache setting CUBIX_FLUID_SOURCE).
enum class FluidSource { Folder, Database };

// Lists the mixtures from `source` into 500 fields of names_len characters; returns
// the count. Each listed name is cut before its first '.' (blank without one).
int fluidsset(FluidSource source, char* names, std::size_t names_len);

// The data folder of the last listing.
extern std::string mixture_folder;

}  // namespace cubix_entry

// The C procedures, from the library's list.
#define ENTHALPIX_API ENTHALPIX_API_DECLARE
#include "cubix/api.def"
#undef ENTHALPIX_API
