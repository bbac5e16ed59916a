#pragma once
// Module `sqlite`: the fluid database reader.
//
// Component data come from the SQLite database "Fluids" in a folder (tables
// "FluidData": FluidName, Data, one row per line; "Fluids": FluidName,
// LibraryName), with names and lines enciphered (cipher.hpp). When the database
// holds no record of a name, the plain file of that name in the same folder is
// read instead (the user-defined fluid file, not enciphered).
//
// Each folder gets its own read-only connection, opened at the first call for
// that folder and kept for the life of the process. A database that cannot be
// opened is reported once (" Database error during open <code>") and the folder is
// then served from its plain files.
//
// Line and name arrays are caller-supplied arrays of fixed-length, blank-padded
// fields; nothing is ever written past the array's element count.
//
// The model libraries reach the reader by name through fluiddb_getfluid and
// fluiddb_getfluidnames (declared from the core's list, core/callbacks.def).
#include <cstddef>
#include <string_view>

#include "core/callbacks.hpp"

namespace sqlite {

// A caller's array of `count` fixed-length fields of `len` characters each,
// stored one after the other.
class TextArray {
 public:
  TextArray(char* p, std::size_t count, std::size_t len) : p_(p), count_(p ? count : 0), len_(len) {}
  std::size_t count() const { return count_; }
  std::size_t len() const { return len_; }
  // Field i, counted from 0.
  char* field(std::size_t i) const { return p_ + i * len_; }
  std::string_view view(std::size_t i) const { return {field(i), len_}; }

 private:
  char* p_;
  std::size_t count_;
  std::size_t len_;
};

// Longest name the database is searched with: longer names are cut to it (the
// user-defined file is still sought under the whole name).
inline constexpr std::size_t name_length = 63;

// The lines of record `name` (trailing blanks ignored) from the database in
// `folder` (ending with a separator; trailing blanks ignored), in stored order,
// deciphered, one per field; else the lines of the user-defined file
// folder+name. Returns the number of fields filled; 0 when found nowhere, when
// the name is not a plain file name, or when the array has no field.
int getfluid(std::string_view folder, std::string_view name, TextArray lines);

// The deciphered names of the fluids whose library name begins with `library`
// (case-insensitive for ASCII letters; "%" and "_" match themselves). Returns
// the number of fields filled. No file fallback.
int getfluidnames(std::string_view folder, std::string_view library, TextArray names);

// The lines of the user-defined fluid file folder+name alone, as they stand.
// Returns the number of lines read; 0 and the array untouched when the file
// cannot be opened or the name is not a plain file name.
int getuserdefinedfluid(std::string_view folder, std::string_view name, TextArray lines);

// Writes the list-directed line " Database error during <step>" and the code
// (an integer in 11 columns after a blank) to standard output unless code is
// 0, 100 or 101 (SQLite's OK, ROW and DONE).
void checkerror(int code, std::string_view step);

// Length of a NUL-terminated text; 0 for a null pointer.
std::size_t FaKeNaMe(const char* text);

// True for a name that stays inside its folder when appended to it: not empty,
// and without "/", "\", NUL or "..".
inline bool is_plain_name(std::string_view name) {
  return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

}  // namespace sqlite
