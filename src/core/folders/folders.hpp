#pragma once
// The data folder, the fluid folder and the listing of data files by extension.
//
// The data folder is the configured setting ENTHALPIX_DATA followed by "/"; the
// fluid folder is "fluids/" in the parent of the folder that holds the library
// with the portability code (build/lib -> build/fluids, prefix/lib ->
// prefix/fluids). Both fall back to kFixedFolder when their source gives nothing
// usable. When the setting names no data folder and kFixedFolder holds no data
// (no such folder, or not one regular file in it), the data folder is the fluid
// folder: an installed prefix, or a build tree, then works without any setting.
// Each call asks anew, so a changed setting takes effect at once.
//
// The C++ functions work on unbounded texts; the exported procedures cut only at
// the caller's field. libEnthalpix exports `modulepath`, `fluidpath` and
// `searchdirectory` for the model libraries, which reach them by name (declared
// from the core's list, core/callbacks.def).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/callbacks.hpp"

namespace folders {

inline constexpr std::string_view kFixedFolder = "/opt/Enthalpix/fluids/";
// Entries of a file list and the length of each entry.
inline constexpr std::size_t kMaxFiles = 500;
inline constexpr std::size_t kFileNameLength = 256;

// The data folder, ending with a separator. `name` is handed to the portability
// layer and does not change the result.
std::string modulepath(std::string_view name);
// The fluid folder, ending with a separator. `name` as for modulepath.
std::string fluidpath(std::string_view name);
// Names (without folder) of the regular files in `folder` (trailing blanks
// ignored, ending with a separator) whose extension matches `pattern` ("*."
// and an extension), in listing order, at most kMaxFiles.
std::vector<std::string> searchdirectory(std::string_view folder, std::string_view pattern);

// The two folder rules on a given text: the data folder from a module file name
// (the configured value followed by a dummy file part), the fluid folder from
// the path of the library file.
std::string data_folder_from(std::string_view module_file_name);
std::string fluid_folder_from(std::string_view library_path);
// Whether the configured value in a module file name names a data folder (the
// rule of data_folder_from cuts it somewhere other than kFixedFolder's fallback).
bool names_data_folder(std::string_view module_file_name);
// Whether `folder` is a folder that holds at least one regular file.
bool holds_data(std::string_view folder);

}  // namespace folders
