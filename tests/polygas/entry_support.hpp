#pragma once
// Requests through libPolygas's entry, and a fluid folder of the test's own: the program
// defines the fluid-folder procedure that the library looks up by name, so a test can
// point the library at a temporary folder of gas files (with or without a copy of the
// build's fluid database).
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/export.hpp"
#include "common/textfield.hpp"
#include "core/callbacks.hpp"
#include "polygas/polygas.hpp"

namespace polygas_test {

inline std::string& folder() {
  static std::string f = std::string(ENTHALPIX_BUILD_DIR) + "/fluids/";
  return f;
}

inline std::string trimmed(const char* p, std::size_t n) { return std::string(common::ftrim(p, n)); }

struct Answer {
  double value;
  std::string msg;
};

inline Answer prop(const std::string& fluid, const std::string& pair, double in1, double in2,
                   const std::string& out) {
  char m[256];
  const double r = polygas_prop(fluid.data(), pair.data(), &in1, &in2, out.data(), m, fluid.size(), pair.size(),
                                out.size(), sizeof m);
  return {r, trimmed(m, sizeof m)};
}

inline Answer info(const std::string& fluid, const std::string& key) {
  char m[256];
  const double r = polygas_info(fluid.data(), key.data(), m, fluid.size(), key.size(), sizeof m);
  return {r, trimmed(m, sizeof m)};
}

// A temporary fluid folder for one test; removed, and the build's folder restored, at the end.
class TempFolder {
 public:
  explicit TempFolder(bool with_database = false) {
    char tmpl[] = "/tmp/polygas_test_XXXXXX";
    path_ = mkdtemp(tmpl);
    if (with_database)
      std::filesystem::copy_file(folder() + "Fluids", path_ + "/Fluids");
    saved_ = folder();
    folder() = path_ + "/";
  }
  ~TempFolder() {
    folder() = saved_;
    std::filesystem::remove_all(path_);
  }
  void write(const std::string& name, const std::vector<std::string>& lines) const {
    std::ofstream out(path_ + "/" + name);
    for (const auto& l : lines) out << l << "\n";
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_, saved_;
};

}  // namespace polygas_test

// The library's fluid folder: the build's, or the folder a test put in place (this header
// goes into one source file per test program).
ENTHALPIX_EXPORT __attribute__((used)) void fluidpath(char* result, std::size_t result_len, const char*, std::size_t) {
  common::fassign(result, result_len, polygas_test::folder());
}
