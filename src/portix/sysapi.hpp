#pragma once
// The system-facing routines beneath module `ifwin`: configuration lookup, the
// path of the loaded image, and the one directory listing of the process.
// Internal to the portability code (not exported).
//
// The *_c routines keep the layer's C-level form: input texts NUL-terminated,
// lengths by value; an output text is first blanked and then receives a
// NUL-terminated copy, cut to fit. The upper level uses the unbounded forms below
// them, so that no path or value is cut before the caller's own field ends.
#include <cstddef>
#include <string>
#include <string_view>

namespace portix {

// Directory-entry type code of a regular file; only regular files are listed.
inline constexpr int kRegularFile = 8;

// The message written to standard error when no configuration source opens.
inline constexpr std::string_view kConfigMessage =
    "Enthalpix variable not set in /etc/enthalpix.conf, ~/.enthalpixrc or $ENTHALPIX_DATA\n";
inline constexpr const char* kSystemConfig = "/etc/enthalpix.conf";

// ---- C-level routines

// value := the setting `name` (config_value), at most value_len - 1 characters.
void getenv_c(const char* name, char* value, std::size_t name_len, std::size_t value_len);
// path := NUL bytes, then the file path of the image holding this code.
void dladdr_c(char* path, std::size_t path_len);
// Closes the open directory, if any, and opens `path`: 1 on success, 0 on failure.
int opendir_c(const char* path);
// Closes the open directory, if any.
void closedir_c();
// Next entry of the open directory: 1 with its name (NUL-filled to name_len) and
// type; 0 with type 0 when no directory is open or no entry is left.
int get_fname_c(char* name, int* type, std::size_t name_len);
// folder := the path before its last "\" (or, with none, its last "/"); empty
// when there is no separator or it is the first character.
void get_dirname_c(const char* path, char* folder, std::size_t path_len, std::size_t folder_len);
// ext := the path from its last "." to its end; empty without ".".
void get_ext_c(const char* path, char* ext, std::size_t path_len, std::size_t ext_len);
// 1 when the name's extension is non-empty and equals as many leading characters
// of `ext` (case-sensitive), else 0.
int check_ext_c(const char* name, const char* ext, std::size_t name_len, std::size_t ext_len);

// ---- Unbounded forms

// The value of a configuration setting: the environment (set but empty counts
// as set); else the first line of ~/.enthalpixrc (or, when HOME is unset or that
// file does not open, /etc/enthalpix.conf) in which the first occurrence of the
// name is followed directly by the line's last "=", the rest of the line being
// the value (one trailing carriage return removed). When neither file opens,
// kConfigMessage goes to standard error and the value is empty.
std::string config_value(std::string_view name);
// The path of the loaded image holding this code; empty when unknown.
std::string module_path();
std::string_view dirname_of(std::string_view path);
std::string_view ext_of(std::string_view path);
bool ext_matches(std::string_view name, std::string_view ext);
// Next entry of the open directory; false when none is open or none is left.
bool next_entry(std::string& name, int& type);
// Writes s into the field, cut to it, and fills the rest with NUL bytes (the
// form of a listing's file name).
void put_nul_filled(char* out, std::size_t len, std::string_view s);

}  // namespace portix
