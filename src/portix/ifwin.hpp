#pragma once
// The portability layer as the rest of the suite calls it (libPortix; linked
// into ScriptBind). Procedures of module `ifwin` carry Windows-style names and
// are exported with C linkage; every argument is passed by address and each
// text's length follows the visible arguments (std::size_t by value).
//
// Texts are fixed-length fields. Results are blank-padded, except the file
// names of a listing, which are the entry's name followed by NUL bytes up to the
// field's length (callers read them with common::ftrim_nul).
//
// Not re-entrant: the listing and the stored texts are process-wide.
#include <cstddef>

#include "common/export.hpp"

namespace ifwin {

// Keeps `name` (cut or blank-padded to 256) and answers 0. The name changes nothing.
ENTHALPIX_EXPORT int getmodulehandle(const char* name, std::size_t name_len);

// filename := the configured data folder (the value of ENTHALPIX_DATA, trailing
// blanks removed) followed by "/will_be_removed", blank-padded or cut to the
// field. Callers cut it after its last separator. handle and size are not used.
// Answers 0.
ENTHALPIX_EXPORT int getmodulefilename(const int* handle, char* filename, const int* size,
                                       std::size_t filename_len);

// filename := the path of the loaded image that holds the portability code
// (libPortix, or ScriptBind), as the dynamic loader reports it, blank-padded;
// blank when the loader cannot name it. handle and size are not used. Answers 0.
ENTHALPIX_EXPORT int getmodulefilename_2(const int* handle, char* filename, const int* size,
                                         std::size_t filename_len);

// Opens the listing of the pattern's folder (closing any listing still open) and
// answers 1 with the first regular file whose extension matches the pattern's,
// or -1 with a blank name. The pattern is a folder, "*." and an extension; a NUL
// inside the field ends it.
ENTHALPIX_EXPORT int findfirstfile(const char* pattern, char* filename, std::size_t pattern_len,
                                   std::size_t filename_len);

// The next matching file of the open listing: 1 (true) with its name, 0 (false)
// with a blank name when none is left or no listing is open.
ENTHALPIX_EXPORT int findnextfile(const int* handle, char* filename, std::size_t filename_len);

// Closes the listing; answers 1 (true).
ENTHALPIX_EXPORT int findclose(const int* handle);

}  // namespace ifwin

// The platform id that callers read in version records: 4.
ENTHALPIX_EXPORT int getplatformid();
