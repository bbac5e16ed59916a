/*
 * Turns paths reported by the portability layer into folder texts and collects the names from its
 * file listing. The path rules are plain text functions; modulepath and fluidpath feed them
 * through ask, which leaves its answer in the shared static state. The first usable source wins in
 * modulepath: the configured value, then kFixedFolder, then fluidpath. The exported procedures at
 * the end convert between pointer-and-length fields and the C++ functions.
 */
#include "core/folders/folders.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/textfield.hpp"
#include "portix/ifwin.hpp"

namespace folders {

namespace {

// Working texts of the folder procedures.
struct State {
  std::string module_file;  // what the portability layer answered last
  std::string entry;        // the current listing entry (its 256-character field)
};
State state;

using FileNameProc = int(const int*, char*, const int*, std::size_t);

// Asks the portability layer for a file-name text in a field large enough that
// nothing is cut: the field grows until its last character stays blank.
std::string_view ask(FileNameProc* proc, std::string_view name) {
  ifwin::getmodulehandle(name.data(), name.size());
  const int handle = 0;
  std::size_t cap = 512;
  for (;;) {
    // Refilled with blanks each round, since the test below reads a blank last character as proof
    // that the text fitted. A path of 600 characters fills 512, so 1024 is tried next.
    state.module_file.assign(cap, ' ');
    const int size = static_cast<int>(std::min<std::size_t>(cap, 0x7fffffff));
    proc(&handle, state.module_file.data(), &size, cap);
    // The cap of 2^24 characters ends the loop even if the last character never stays blank.
    if (state.module_file.back() == ' ' || cap >= (std::size_t{1} << 24)) break;
    cap *= 2;
  }
  // The result is a view into state.module_file and holds only until the next call of ask.
  return common::rtrim(state.module_file);
}

constexpr std::string_view kSeparators = "/\\";

}  // namespace

bool names_data_folder(std::string_view module_file_name) {
  std::string_view t = common::rtrim(module_file_name);
  std::size_t p = t.find_last_of(kSeparators);
  // At least two characters must precede the last separator: "/x" (position 0) is refused,
  // "/data/x" (position 5) is accepted.
  return p != std::string_view::npos && p >= 2;
}

std::string data_folder_from(std::string_view module_file_name) {
  if (!names_data_folder(module_file_name)) return std::string(kFixedFolder);
  std::string_view t = common::rtrim(module_file_name);
  return std::string(t.substr(0, t.find_last_of(kSeparators) + 1));
}

bool holds_data(std::string_view folder) {
  // Read with the file system library, not the portability layer: its one
  // listing may be open in a caller.
  namespace fs = std::filesystem;
  // With an error code instead of exceptions, a folder that cannot be opened skips the loop and
  // counts as holding no data.
  std::error_code ec;
  fs::directory_iterator it(fs::path(std::string(folder)), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) return true;
  }
  return false;
}

std::string fluid_folder_from(std::string_view library_path) {
  std::string_view t = common::rtrim(library_path);
  if (t.empty()) return std::string(kFixedFolder);
  std::size_t last = t.find_last_of(kSeparators);
  if (last == std::string_view::npos) return std::string(kFixedFolder);
  std::size_t cut = last;
  // Guards the subtraction below: with last at 0, last - 1 would wrap round and search the whole
  // text again.
  if (last > 0) {
    std::size_t before = t.find_last_of(kSeparators, last - 1);
    if (before != std::string_view::npos) cut = before;
  }
  // "/opt/app/lib/libX.so" has cut 8 and gives "/opt/app/fluids/"; "/lib/libX.so" has cut 0 and
  // falls back.
  if (cut < 2) return std::string(kFixedFolder);
  std::string r(t.substr(0, cut + 1));
  r += "fluids/";
  return r;
}

std::string modulepath(std::string_view name) {
  std::string_view configured = ask(&ifwin::getmodulefilename, name);
  // Must be used up before fluidpath runs, because that overwrites the text configured points
  // into.
  if (names_data_folder(configured)) return data_folder_from(configured);
  if (holds_data(kFixedFolder)) return std::string(kFixedFolder);
  return fluidpath(name);
}

std::string fluidpath(std::string_view name) { return fluid_folder_from(ask(&ifwin::getmodulefilename_2, name)); }

std::vector<std::string> searchdirectory(std::string_view folder, std::string_view pattern) {
  std::vector<std::string> names;
  std::string search(common::rtrim(folder));
  // Joined without adding a separator, so the folder has to bring its own.
  search += pattern;
  state.entry.assign(kFileNameLength, ' ');
  const int handle = 0;
  bool found = ifwin::findfirstfile(search.data(), state.entry.data(), search.size(), state.entry.size()) == 1;
  while (found && names.size() < kMaxFiles) {
    names.emplace_back(common::ftrim_nul(state.entry.data(), state.entry.size()));
    // Leaves before fetching an entry that could not be stored.
    if (names.size() == kMaxFiles) break;
    found = ifwin::findnextfile(&handle, state.entry.data(), state.entry.size()) != 0;
  }
  // Reached on every normal path, even when nothing matched, so the layer's single listing is not
  // left open.
  ifwin::findclose(&handle);
  return names;
}

}  // namespace folders

ENTHALPIX_EXPORT void modulepath(char* result, std::size_t result_len, const char* name, std::size_t name_len) {
  common::fassign(result, result_len, folders::modulepath(name ? std::string_view(name, name_len) : std::string_view()));
}

ENTHALPIX_EXPORT void fluidpath(char* result, std::size_t result_len, const char* name, std::size_t name_len) {
  common::fassign(result, result_len, folders::fluidpath(name ? std::string_view(name, name_len) : std::string_view()));
}

ENTHALPIX_EXPORT void searchdirectory(const char* folder, const char* pattern, char* names, std::size_t folder_len,
                                      std::size_t pattern_len, std::size_t names_len) {
  if (names == nullptr || names_len == 0) return;
  // Blanks all kMaxFiles fields, so the caller's array must have that full size however few files
  // are found.
  std::memset(names, ' ', folders::kMaxFiles * names_len);
  std::vector<std::string> found =
      folders::searchdirectory(folder ? std::string_view(folder, folder_len) : std::string_view(),
                               pattern ? std::string_view(pattern, pattern_len) : std::string_view());
  // Each name as the listing gives it: NUL bytes up to 256 characters, blanks beyond.
  const std::size_t nul_end = std::min(names_len, folders::kFileNameLength);
  for (std::size_t k = 0; k < found.size(); ++k) {
    char* e = names + k * names_len;
    // With names_len 300, a 9-character name is followed by NUL up to byte 255 and blanks from
    // 256; with names_len 100, longer names are cut at 100.
    std::size_t n = std::min(found[k].size(), nul_end);
    std::memcpy(e, found[k].data(), n);
    std::memset(e + n, '\0', nul_end - n);
  }
}
