#pragma once
// What the programs of this folder share: they link no library of the suite and open
// ScriptBind, libEnthalpix and the model libraries of the build at run time.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace separate {

inline constexpr double NA = -8888.8;
inline const std::string lib_dir = ENTHALPIX_BUILD_DIR "/lib/";

inline std::string trimmed(const std::string& s) {
  const std::size_t n = s.find_last_not_of(' ');
  return n == std::string::npos ? std::string() : s.substr(0, n + 1);
}

inline std::string padded(const std::string& s, std::size_t n) {
  std::string r = s.substr(0, std::min(n, s.size()));
  r.resize(n, ' ');
  return r;
}

inline void* open_lib(const std::string& file, int mode) {
  void* h = dlopen((lib_dir + file).c_str(), mode);
  if (h == nullptr) ADD_FAILURE() << "cannot open " << file << ": " << dlerror();
  return h;
}

template <class F>
F* symbol(void* handle, const std::string& name) {
  return handle ? reinterpret_cast<F*>(dlsym(handle, name.c_str())) : nullptr;
}

}  // namespace separate
