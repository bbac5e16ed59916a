#pragma once
// Helpers of the Aerogen tests: mixtures as the entries receive them (8-character
// names), the shipped data set read once, and data-set fixtures in a temporary
// folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "aerogen/aerogen.hpp"
#include "aerogen/ag_fluiddata.hpp"
#include "common/textfield.hpp"

namespace agtest {

inline constexpr double NA = -8888.8;

// Every case starts from the species store as a new process has it: empty, the
// data set not read yet (the first look-up reads the shipped one) and no mixture
// index, whatever data set or failed set-up an earlier case left behind.
class FreshStore : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    ag_fluiddata::store = {};
    ag_fluiddata::mixture_index = {};
  }
};
inline const bool fresh_store_registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStore);
  return true;
}();

// A mixture with its names in 8-character fields, indexed in the store.
struct Mix {
  std::vector<char> names;
  std::vector<double> x;
  int n = 0;
  Mix(std::initializer_list<std::pair<const char*, double>> comps) {
    for (const auto& [name, frac] : comps) {
      std::string f(8, ' ');
      f.replace(0, std::string(name).size(), name);
      names.insert(names.end(), f.begin(), f.end());
      x.push_back(frac);
      ++n;
    }
  }
  ag_fluiddata::Mixture view() const { return {n, names.data(), 8, x.data()}; }
  // Makes this the mixture the lookups refer to.
  ag_fluiddata::Mixture index() const {
    ag_fluiddata::readgas();
    ag_fluiddata::storeidx(view());
    return view();
  }
};

// A temporary folder that is removed afterwards.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    char tmpl[] = "/tmp/aerogen_test_XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name) << text;
    return (path / name).string();
  }
  std::string folder() const { return path.string() + "/"; }
};

// The shipped data set as text (the source tree's copy).
inline std::string shipped_text() {
  std::ifstream in(std::string(ENTHALPIX_SOURCE_DIR) + "/data/fluids/Aerogen.Dat");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One species record in the file's layout: name, limits, molar mass, set 1 and
// set 2 (7 values each), sigma, eps.
inline std::string record(const std::string& name, double tmin, double tmax, double mmol, const double* set1,
                          const double* set2, double sigma = 3.0, double eps = 100.0) {
  char buf[400];
  std::string l1(name);
  l1.resize(24, ' ');
  l1 += "N  2                ";
  std::snprintf(buf, sizeof buf, " %10.3f%10.3f%12.8f", tmin, tmax, mmol);
  l1 += buf;
  double c[14];
  for (int i = 0; i < 7; ++i) {
    c[i] = set1[i];
    c[7 + i] = set2[i];
  }
  std::string out = l1 + "\n";
  for (int i = 0; i < 14; ++i) {
    std::snprintf(buf, sizeof buf, "%15.8E", c[i]);
    out += buf;
    if (i == 4 || i == 9) out += "\n";
  }
  std::snprintf(buf, sizeof buf, "%10.5f%10.5f\n", sigma, eps);
  out += buf;
  return out;
}

}  // namespace agtest
