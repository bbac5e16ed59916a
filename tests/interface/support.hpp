#pragma once
// Helpers of the core-interface tests: fixed-length fields, fixture fluids
// tables, and a stand-in adapter that records what the core hands it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/adapters/frame.hpp"
#include "core/interface/fluidstable.hpp"
#include "core/interface/state.hpp"
#include "fields.hpp"

namespace support {

// n names side by side in fields of len characters.
inline std::string names(const std::vector<std::string>& v, std::size_t len) {
  std::string s;
  for (const auto& n : v) s += field(n, len);
  return s;
}

// One row of the fluids table in its fixed columns (cells in file order).
inline std::string table_row(const std::vector<std::string>& cells) {
  static constexpr std::size_t widths[] = {32, 32, 16, 32, 32, 32, 32, 32, 32, 32};
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) line += field(cells[i], widths[i]);
  return line;
}

// Writes a table file in a folder of this test process and returns its path: test
// programs run side by side and must not read each other's half-written tables.
inline std::string write_table(const std::string& name, const std::vector<std::string>& lines) {
  struct ProcessFolder {
    std::string path = testing::TempDir() + "enthalpix-interface-" + std::to_string(::getpid()) + "/";
    ProcessFolder() { std::filesystem::create_directories(path); }
    ~ProcessFolder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const ProcessFolder folder;
  const std::string path = folder.path + name;
  std::ofstream out(path, std::ios::binary);
  for (const auto& l : lines) out << l << '\n';
  return path;
}

// Loads a table as the core's fluids table, as if it had been read from the fluid folder.
inline void use_table(const std::vector<std::string>& lines) {
  const std::string path = write_table("FluidsTable.txt", lines);
  ASSERT_EQ(enthalpix_base::read_fluids_table(path), "No errors");
  enthalpix_base::fluidstable.fluidstableread = true;
}

// The standard fixture: a comment and rows for water, methane, ethane, propane
// and a fluid that Polygas lacks / offers under a blank name.
inline void use_standard_table() {
  use_table({
      "Long name  Short name  CAS  ...",
      table_row({"water", "H2O", "7732-18-5", "water", "water", "H2O", "WATER", "h2o", "water-saf", "water"}),
      table_row({"methane", "CH4", "74-82-8", "methane", "methane", "CH4", "METHANE", "ch4", "methane-saf", "-"}),
      table_row({"ethane", "C2H6", "74-84-0", "ethane", "ethane", "C2H6", "ETHANE", "-", "ethane-saf", "-"}),
      table_row({"propane", "C3H8", "74-98-6", "propane", "propane", "C3H8", "PROPANE", "", "propane-saf", "-"}),
  });
}

// A stand-in for a model's adapter: records the set-up and answers requests
// with values that show where they came from.
struct Recorder {
  int setups = 0;
  std::string sublibrary;
  std::vector<std::string> names;
  std::vector<double> fractions;
  std::string answer = "No errors";  // what the set-up answers
  int allprops_calls = 0;
  std::string last_spec;
};
inline Recorder& recorder() {
  static Recorder r;
  return r;
}

inline void fake_setfluid(const char* sub, const int* n, const char* nm, const double* fr, char* msg,
                          std::size_t sub_len, std::size_t names_len, std::size_t msg_len) {
  Recorder& r = recorder();
  ++r.setups;
  r.sublibrary = trimmed(sub, sub_len);
  r.names.clear();
  r.fractions.clear();
  for (int i = 0; i < *n; ++i) {
    r.names.push_back(trimmed(nm + i * names_len, names_len));
    r.fractions.push_back(fr[i]);
  }
  const std::string a = field(r.answer, msg_len);
  std::copy(a.begin(), a.end(), msg);
}

// Model compositions: x(k) = 0.1 (k + 1), y(k) = 0.2 (k + 1) for the components it holds.
inline void fake_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int*,
                          const adapter_frame::PropOut& o, char* msg, std::size_t msg_len) {
  Recorder& r = recorder();
  ++r.allprops_calls;
  r.last_spec = std::string(pair.trimmed);
  *o.P = *in1;
  *o.T = *in2;
  *o.q = 0.5;
  for (int k = 0; k < static_cast<int>(r.names.size()); ++k) {
    o.x[k] = 0.1 * (k + 1);
    o.y[k] = 0.2 * (k + 1);
  }
  for (double* d : o.D) *d = 7.0;
  const std::string a = field("No errors", msg_len);
  std::copy(a.begin(), a.end(), msg);
}

inline void fake_cmp(const adapter_frame::InputPair&, const double*, const double*, double* values, int* n, char* msg,
                     std::size_t msg_len) {
  Recorder& r = recorder();
  for (int k = 0; k < static_cast<int>(r.names.size()); ++k) values[k] = 0.1 * (k + 1);
  *n = static_cast<int>(r.names.size());
  const std::string a = field("No errors", msg_len);
  std::copy(a.begin(), a.end(), msg);
}

// A molar mass of 0.044 kg/mol for every key but the temperature range, which
// holds every state the tests ask for.
inline double fake_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len) {
  const std::string a = field("No errors", msg_len);
  std::copy(a.begin(), a.end(), msg);
  const std::string k = trimmed(key, key_len);
  if (k == "T_min") return -200.0;
  if (k == "T_max") return 1000.0;
  return 0.044;
}

inline adapter_frame::AdapterOps fake_ops(const char* model) {
  adapter_frame::AdapterOps a;
  a.model = model;
  a.setfluid = fake_setfluid;
  a.allprops = fake_allprops;
  a.liquidcmp = fake_cmp;
  a.vaporcmp = fake_cmp;
  a.fugacoef = fake_cmp;
  a.getinfo = fake_getinfo;
  return a;
}

// Stands in for the adapters of PCP-SAFT, Cubix and Tabulon for one test, each
// with the role flags of the model it stands in for.
class FakeModels : public testing::Test {
 protected:
  void SetUp() override {
    recorder() = Recorder{};
    // No selection and the unit set as at load: nothing an earlier case chose.
    enthalpix_base::selection = enthalpix_base::Selection{};
    enthalpix_units::units = {};
    for (std::size_t i = 0; i < std::size(models_); ++i) {
      const adapter_frame::AdapterOps* real = adapter_frame::adapter_ops(models_[i]);
      if (real != nullptr) ops_[i].flags = real->flags;
      saved_.push_back({models_[i], adapter_frame::replace_adapter(models_[i], &ops_[i])});
    }
    use_standard_table();
  }
  void TearDown() override {
    for (auto [m, a] : saved_) adapter_frame::replace_adapter(m, a);
  }
  static constexpr adapter_frame::Model models_[] = {adapter_frame::Model::PCP_SAFT, adapter_frame::Model::Cubix,
                                                     adapter_frame::Model::Tabulon};
  adapter_frame::AdapterOps ops_[3] = {fake_ops("Fake"), fake_ops("Fake"), fake_ops("Fake")};
  std::vector<std::pair<adapter_frame::Model, const adapter_frame::AdapterOps*>> saved_;
};

}  // namespace support
