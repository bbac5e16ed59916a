#include "portix/sysapi.hpp"

#include <dirent.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/data_file.hpp"

namespace portix {

namespace {

// The one directory listing of the process and the entry read last.
DIR* pDir = nullptr;
dirent* pDirEnt = nullptr;

std::string_view c_text(const char* p, std::size_t max_len) {
  if (p == nullptr) return {};
  return std::string_view(p, strnlen(p, max_len));
}

std::string_view c_text(const char* p) {
  if (p == nullptr) return {};
  return std::string_view(p);
}

// Blanks the field, then copies s, cut to leave room for the terminating NUL.
void put_terminated(char* out, std::size_t len, std::string_view s) {
  if (out == nullptr || len == 0) return;
  std::memset(out, ' ', len);
  std::size_t n = std::min(s.size(), len - 1);
  if (n > 0) std::memcpy(out, s.data(), n);
  out[n] = '\0';
}

enum class Source { Environment, File, None };

// Reads the matching line of one configuration file. False when it cannot be opened;
// only a regular file opens (a FIFO or a link to a device counts as a file that
// does not open), and its size and line lengths have the data-file limits.
bool read_config_file(const std::string& path, std::string_view name, std::string& value) {
  common::DataFile f(path);
  if (!f.is_open()) return false;
  std::string text;
  while (common::getline_limited(f, text)) {
    std::string_view line(text);
    std::size_t at = line.find(name);
    std::size_t eq = line.rfind('=');
    if (at == std::string_view::npos || eq == std::string_view::npos || eq != at + name.size()) continue;
    std::string_view v = line.substr(eq + 1);
    // A line end written as CR LF leaves a carriage return behind.
    if (!v.empty() && v.back() == '\r') v.remove_suffix(1);
    // The value is a C text: a NUL byte in the line ends it.
    value.assign(v.substr(0, std::min(v.size(), v.find('\0'))));
    break;
  }
  return true;
}

Source lookup(std::string_view name, std::string& value) {
  value.clear();
  std::string key(name);
  if (const char* env = std::getenv(key.c_str())) {
    value = env;
    return Source::Environment;
  }
  // The home file's path is built without a length limit; one the system cannot
  // open falls through to the system file like any home file that does not open.
  if (const char* home = std::getenv("HOME")) {
    if (read_config_file(std::string(home) + "/.enthalpixrc", name, value)) return Source::File;
  }
  if (read_config_file(kSystemConfig, name, value)) return Source::File;
  std::fwrite(kConfigMessage.data(), 1, kConfigMessage.size(), stderr);
  std::fflush(stderr);
  return Source::None;
}

}  // namespace

// ---------------------------------------------------------------- unbounded forms

void put_nul_filled(char* out, std::size_t len, std::string_view s) {
  if (out == nullptr || len == 0) return;
  std::size_t n = std::min(s.size(), len);
  if (n > 0) std::memcpy(out, s.data(), n);
  std::memset(out + n, '\0', len - n);
}

std::string config_value(std::string_view name) {
  std::string v;
  lookup(name, v);
  return v;
}

std::string module_path() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&dladdr_c), &info) == 0 || info.dli_fname == nullptr) return {};
  return info.dli_fname;
}

std::string_view dirname_of(std::string_view path) {
  std::size_t p = path.rfind('\\');
  if (p == std::string_view::npos) p = path.rfind('/');
  if (p == std::string_view::npos || p == 0) return {};
  return path.substr(0, p);
}

std::string_view ext_of(std::string_view path) {
  std::size_t p = path.rfind('.');
  if (p == std::string_view::npos) return {};
  return path.substr(p);
}

bool ext_matches(std::string_view name, std::string_view ext) {
  std::string_view e = ext_of(name);
  if (e.empty() || e.size() > ext.size()) return false;
  return ext.substr(0, e.size()) == e;
}

bool next_entry(std::string& name, int& type) {
  if (pDir == nullptr) {
    type = 0;
    return false;
  }
  pDirEnt = readdir(pDir);
  if (pDirEnt == nullptr) {
    type = 0;
    return false;
  }
  name.assign(pDirEnt->d_name);
  type = pDirEnt->d_type;
  return true;
}

// ---------------------------------------------------------------- C-level routines

void getenv_c(const char* name, char* value, std::size_t name_len, std::size_t value_len) {
  (void)name_len;
  if (value == nullptr || value_len == 0) return;
  std::memset(value, ' ', value_len);
  value[0] = '\0';
  std::string v;
  switch (lookup(c_text(name), v)) {
    case Source::Environment: put_terminated(value, value_len, v); break;
    case Source::File: put_nul_filled(value, value_len, v); break;
    case Source::None: break;
  }
}

void dladdr_c(char* path, std::size_t path_len) {
  if (path == nullptr || path_len == 0) return;
  std::memset(path, '\0', path_len);
  std::string p = module_path();
  if (!p.empty()) std::memcpy(path, p.data(), std::min(p.size(), path_len));
}

int opendir_c(const char* path) {
  closedir_c();
  if (path == nullptr || *path == '\0') return 0;
  pDir = opendir(path);
  return pDir != nullptr ? 1 : 0;
}

void closedir_c() {
  if (pDir != nullptr) closedir(pDir);
  pDir = nullptr;
  pDirEnt = nullptr;
}

int get_fname_c(char* name, int* type, std::size_t name_len) {
  std::string n;
  int t = 0;
  bool ok = next_entry(n, t);
  if (type != nullptr) *type = t;
  if (!ok) return 0;
  put_nul_filled(name, name_len, n);
  return 1;
}

void get_dirname_c(const char* path, char* folder, std::size_t path_len, std::size_t folder_len) {
  (void)path_len;
  put_terminated(folder, folder_len, dirname_of(c_text(path)));
}

void get_ext_c(const char* path, char* ext, std::size_t path_len, std::size_t ext_len) {
  put_terminated(ext, ext_len, ext_of(c_text(path, path_len)));
}

int check_ext_c(const char* name, const char* ext, std::size_t name_len, std::size_t ext_len) {
  return ext_matches(c_text(name, name_len), c_text(ext, ext_len)) ? 1 : 0;
}

}  // namespace portix
