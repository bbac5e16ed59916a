#pragma once
// Temporary fluid folders with hand-made databases and plain files.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/fluiddb/cipher.hpp"
#include "core/fluiddb/fluiddb.hpp"

namespace fluiddb_test {

// A fresh folder below the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "fluiddb-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The folder as the reader takes it: with a trailing separator.
  std::string folder() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

inline void write_file(const std::filesystem::path& p, std::string_view content) {
  std::ofstream out(p, std::ios::binary);
  out << content;
}

inline std::string enciphered(std::string_view s) {
  std::string r(s);
  sqlite::encrypt(r.data(), r.size());
  return r;
}

// A "Fluids" database written directly, rows as given (names and lines enciphered
// here unless `plain` is set), so the reader is tested apart from the builder.
class Db {
 public:
  explicit Db(const std::filesystem::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    exec("CREATE TABLE Fluids (FluidName TEXT, LibraryName TEXT);"
         "CREATE TABLE FluidData (FluidName TEXT, Data TEXT);");
  }
  ~Db() { sqlite3_close(db_); }
  void exec(const char* sql) { EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
  void fluid(std::string_view name, std::string_view library) {
    insert("INSERT INTO Fluids VALUES (?1, ?2);", enciphered(name), std::string(library));
  }
  void line(std::string_view name, std::string_view data) {
    insert("INSERT INTO FluidData VALUES (?1, ?2);", enciphered(name), enciphered(data));
  }
  void null_line(std::string_view name) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "INSERT INTO FluidData VALUES (?1, NULL);", -1, &s, nullptr);
    const std::string n = enciphered(name);
    sqlite3_bind_text(s, 1, n.data(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
  }
  void record(std::string_view name, const std::vector<std::string>& lines, std::string_view library = "Test") {
    fluid(name, library);
    for (const auto& l : lines) line(name, l);
  }

 private:
  void insert(const char* sql, const std::string& a, const std::string& b) {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, sql, -1, &s, nullptr), SQLITE_OK);
    sqlite3_bind_text(s, 1, a.data(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
  }
  sqlite3* db_ = nullptr;
};

// A caller's line array of `count` fields of `len` characters, followed by
// `guard` fields that must never be written.
class Lines {
 public:
  Lines(std::size_t count, std::size_t len, std::size_t guard = 2)
      : count_(count), len_(len), buf_((count + guard) * len, '#') {}
  sqlite::TextArray array() { return sqlite::TextArray(buf_.data(), count_, len_); }
  char* data() { return buf_.data(); }
  // Field i (from 0) with trailing blanks removed.
  std::string operator[](std::size_t i) const {
    std::string s = buf_.substr(i * len_, len_);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::string raw(std::size_t i) const { return buf_.substr(i * len_, len_); }
  // True while field i and every field after it hold the initial filler.
  bool untouched_from(std::size_t i) const {
    return buf_.find_first_not_of('#', i * len_) == std::string::npos;
  }

 private:
  std::size_t count_, len_;
  std::string buf_;
};

}  // namespace fluiddb_test
