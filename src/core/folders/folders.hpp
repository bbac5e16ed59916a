#pragma once
// The data folder, the fluid folder and the listing of data files by extension.
//
// The data folder is the configured setting ENTHALPIX_DATA followed by "/"; the
// fluid folder is "fluids/" in the parent of the folder that holds the library
// with the portability code (build/lib -> build/fluids, prefix/lib ->
// prefix/fluids). Both fall back to kFixedFolder when their source gives nothing
// usable. Each call asks anew, so a changed setting takes effect at once.
//
// The C++ functions work on unbounded texts; the exported procedures cut only at
// the caller's field. libEnthalpix exports `modulepath`, `fluidpath` and
// `searchdirectory` for the model libraries, which reach them by name.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/export.hpp"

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

}  // namespace folders

// result := the data folder, blank-padded or cut to the field (256 characters).
ENTHALPIX_EXPORT void modulepath(char* result, std::size_t result_len, const char* name, std::size_t name_len);
// result := the fluid folder, blank-padded or cut to the field (256 characters).
ENTHALPIX_EXPORT void fluidpath(char* result, std::size_t result_len, const char* name, std::size_t name_len);
// names: exactly 500 entries of names_len characters. All are blanked, then
// entry k holds the k-th file found: its name followed by NUL bytes up to 256
// characters (as the listing gives names). pattern is "*." and an extension,
// normally passed with a terminating NUL inside its length.
ENTHALPIX_EXPORT void searchdirectory(const char* folder, const char* pattern, char* names, std::size_t folder_len,
                                      std::size_t pattern_len, std::size_t names_len);
