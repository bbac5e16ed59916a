/*
 * Answers Windows-style module and file-search calls through the portix system routines.
 * findfirstfile splits the pattern into folder and extension, opens the folder and returns the
 * first match; findnextfile goes on from the same listing with the stored extension, and findclose
 * ends it. Handles are ignored, so a new search replaces the one in progress.
 */
#include "portix/ifwin.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "common/textfield.hpp"
#include "portix/sysapi.hpp"

namespace ifwin {

namespace {

// Module state of `ifwin`.
struct State {
  std::array<char, 256> stored_module_name;  // written, never read
  std::string stored_ext;                    // extension of the last findfirstfile pattern
  std::string folder;                        // folder of the last findfirstfile pattern
  State() { stored_module_name.fill(' '); }
};
State state;

constexpr std::string_view kDummyFilePart = "/will_be_removed";

// Reads the open listing up to the next regular file with the stored extension.
bool next_match(std::string& name) {
  int type = 0;
  while (portix::next_entry(name, type)) {
    // The entry's extension is compared with the start of the stored one, which may still carry
    // the field's trailing blanks: "a.gas" matches ".gas   ".
    if (type == portix::kRegularFile && portix::ext_matches(name, state.stored_ext)) return true;
  }
  return false;
}

}  // namespace

int getmodulehandle(const char* name, std::size_t name_len) {
  common::fassign(state.stored_module_name.data(), state.stored_module_name.size(),
                  name ? std::string_view(name, name_len) : std::string_view());
  return 0;
}

int getmodulefilename(const int* handle, char* filename, const int* size, std::size_t filename_len) {
  (void)handle;
  (void)size;
  std::string v = portix::config_value("ENTHALPIX_DATA");
  // As a blank-padded text: NULs read as blanks, trailing blanks removed.
  std::replace(v.begin(), v.end(), '\0', ' ');
  std::string path(common::rtrim(v));
  path += kDummyFilePart;
  common::fassign(filename, filename_len, path);
  return 0;
}

int getmodulefilename_2(const int* handle, char* filename, const int* size, std::size_t filename_len) {
  (void)handle;
  (void)size;
  common::fassign(filename, filename_len, portix::module_path());
  return 0;
}

int findfirstfile(const char* pattern, char* filename, std::size_t pattern_len, std::size_t filename_len) {
  std::string_view pat = pattern ? std::string_view(pattern, pattern_len) : std::string_view();
  // Without a NUL, find gives npos and min keeps the whole field.
  pat = pat.substr(0, std::min(pat.size(), pat.find('\0')));
  // Folder and extension are copied, since pat views the caller's buffer and findnextfile needs
  // the extension later.
  state.folder.assign(portix::dirname_of(pat));
  state.stored_ext.assign(portix::ext_of(pat));
  common::fblank(filename, filename_len);
  if (portix::opendir_c(state.folder.c_str()) == 0) return -1;
  std::string name;
  // The listing stays open after a search without a match, until findclose or the next
  // findfirstfile.
  if (!next_match(name)) return -1;
  portix::put_nul_filled(filename, filename_len, name);
  return 1;
}

int findnextfile(const int* handle, char* filename, std::size_t filename_len) {
  (void)handle;
  common::fblank(filename, filename_len);
  std::string name;
  if (!next_match(name)) return 0;
  portix::put_nul_filled(filename, filename_len, name);
  return 1;
}

int findclose(const int* handle) {
  (void)handle;
  portix::closedir_c();
  return 1;
}

}  // namespace ifwin
