#pragma once
// The stand-in REFPROP library for the tests: a temporary fluid folder holding its
// component files, ENTHALPIX_REFPROP naming it, and its test hooks.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "refprop/fake/fake.hpp"

namespace rptest {

namespace fs = std::filesystem;

// A fluid folder with FAKEA.FLD, FAKEB.FLD and HMX.BNC, removed at the end.
class FakeFolder {
 public:
  FakeFolder() {
    dir_ = fs::temp_directory_path() / ("enthalpix_rp_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    for (const char* f : {"FAKEA.FLD", "FAKEB.FLD", "HMX.BNC"}) std::ofstream(dir_ / f) << "stand-in\n";
  }
  ~FakeFolder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

inline void use_fake() { ::setenv("ENTHALPIX_REFPROP", ENTHALPIX_FAKE_REFPROP, 1); }

// A hook of the stand-in, looked up in the library the binding opened.
template <class F>
F* hook(const char* name) {
  void* h = dlopen(ENTHALPIX_FAKE_REFPROP, RTLD_NOW | RTLD_NOLOAD);
  if (h == nullptr) return nullptr;
  return reinterpret_cast<F*>(dlsym(h, name));
}

inline int calls(const char* routine) { return hook<fake_calls_t>("fake_calls")(routine); }

// Blank-padded fields of `width` characters, one after the other.
inline std::string fields(const std::vector<std::string>& items, std::size_t width) {
  std::string s;
  for (const auto& i : items) {
    std::string f = i;
    f.resize(width, ' ');
    s += f;
  }
  return s;
}

inline std::string trimmed(const char* p, std::size_t n) {
  std::string s(p, n);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

}  // namespace rptest
