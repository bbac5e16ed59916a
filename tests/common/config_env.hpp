#pragma once
// Test helpers for code that reads the configuration and lists folders: a
// temporary HOME, and a guarded /etc/enthalpix.conf that a test may create only
// when no such file exists and that it always removes again.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace testenv {

namespace fs = std::filesystem;

inline void write_file(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
}

// A fresh temporary folder, set as HOME; ENTHALPIX_DATA is unset. Everything is
// restored and removed at the end of the test.
class TempHome : public ::testing::Test {
 protected:
  void SetUp() override {
    save("HOME", home_);
    save("ENTHALPIX_DATA", data_);
    std::string tmpl = (fs::temp_directory_path() / "enthalpix-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    setenv("HOME", dir_.c_str(), 1);
    unsetenv("ENTHALPIX_DATA");
  }
  void TearDown() override {
    restore("HOME", home_);
    restore("ENTHALPIX_DATA", data_);
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  void home_file(const std::string& text) { write_file(dir_ / ".enthalpixrc", text); }
  const fs::path& dir() const { return dir_; }

 private:
  static void save(const char* name, std::optional<std::string>& slot) {
    if (const char* v = getenv(name)) slot = v;
  }
  static void restore(const char* name, const std::optional<std::string>& slot) {
    if (slot) setenv(name, slot->c_str(), 1);
    else unsetenv(name);
  }
  fs::path dir_;
  std::optional<std::string> home_, data_;
};

inline constexpr const char* kSystemConfig = "/etc/enthalpix.conf";

// True when the system configuration file exists: tests that need it absent skip.
inline bool system_config_exists() {
  std::error_code ec;
  return fs::exists(kSystemConfig, ec);
}

// Creates /etc/enthalpix.conf with the given text for the scope of a test, when
// the file does not exist already and /etc can be written; removes it again.
class SystemConfig {
 public:
  explicit SystemConfig(const std::string& text) {
    if (system_config_exists()) {
      reason_ = "/etc/enthalpix.conf exists already; the test will not touch it";
      return;
    }
    std::ofstream f(kSystemConfig, std::ios::binary);
    if (!f) {
      reason_ = "/etc/enthalpix.conf cannot be created here (no write access to /etc)";
      return;
    }
    f << text;
    created_ = true;
  }
  ~SystemConfig() {
    if (created_) unlink(kSystemConfig);
  }
  SystemConfig(const SystemConfig&) = delete;
  SystemConfig& operator=(const SystemConfig&) = delete;
  bool ok() const { return created_; }
  const std::string& reason() const { return reason_; }

 private:
  bool created_ = false;
  std::string reason_;
};

}  // namespace testenv
