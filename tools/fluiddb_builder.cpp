// enthalpix-fluiddb: builds the fluid database "Fluids" from plain record files.
//
//   enthalpix-fluiddb --output <database> [--library <.ext>=<LibraryName>]... <record file>...
//
// Every record file becomes one record named as the file (its name without the
// folder): one row in table "Fluids" (FluidName, LibraryName) and one row per
// line in table "FluidData" (FluidName, Data), in file order; names and lines are
// enciphered with the suite's cipher. The library name comes from the file's
// extension (the text from its last "."), as the --library options map it.
//
// Records must be 7-bit ASCII text without NUL characters, with lines of at most
// 255 characters, at most 255 lines, and a name of at most 63 characters that
// the reader can find (no "..", "\", leading or trailing blanks). Any violation
// stops the build with a message naming the file and line; the database is
// written to a temporary file and moved into place only when complete.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/fluiddb/cipher.hpp"
#include "core/fluiddb/fluiddb.hpp"

namespace {

constexpr std::size_t kMaxLineLength = 255;
constexpr std::size_t kMaxLines = 255;
constexpr const char* kProgram = "enthalpix-fluiddb";

struct Record {
  std::string path;
  std::string name;
  std::string library;
  std::vector<std::string> lines;
};

struct Failure {
  std::string text;
};

[[noreturn]] void fail(const std::string& text) { throw Failure{text}; }

std::string enciphered(std::string_view text) {
  std::string s(text.substr(0, sqlite::cipher_extent(text.data(), text.size())));
  sqlite::encrypt(s.data(), s.size());
  return s;
}

// Splits the file into lines as the reader's plain-file route reads them: a final
// line without a line end counts, a final line end opens no further line.
Record read_record(const std::string& path, const std::map<std::string, std::string>& libraries) {
  Record r;
  r.path = path;
  r.name = std::filesystem::path(path).filename().string();
  const std::string& n = r.name;
  if (n.size() > sqlite::name_length)
    fail(path + ": the record name has " + std::to_string(n.size()) + " characters; at most " +
         std::to_string(sqlite::name_length) + " are allowed");
  if (!sqlite::is_plain_name(n) || n.front() == ' ' || n.back() == ' ')
    fail(path + ": \"" + n + "\" cannot be a record name (no \"..\", \"\\\", leading or trailing blanks)");
  for (unsigned char ch : n)
    if (ch < 32 || ch > 126) fail(path + ": the record name holds a character that is not printable ASCII");
  const auto dot = n.rfind('.');
  const auto lib = libraries.find(dot == std::string::npos ? std::string() : n.substr(dot));
  if (lib == libraries.end())
    fail(path + ": no library name for the extension of \"" + n + "\" (give one with --library)");
  r.library = lib->second;

  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path + ": cannot be opened");
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) fail(path + ": read error");

  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string_view line(content.data() + start, end - start);
    const std::size_t number = r.lines.size() + 1;
    const std::string where = path + ", line " + std::to_string(number) + ": ";
    for (std::size_t i = 0; i < line.size(); ++i) {
      const auto ch = static_cast<unsigned char>(line[i]);
      if (ch > 127) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", ch);
        fail(where + "non-ASCII character (byte " + code + " in column " + std::to_string(i + 1) +
             "); records must be 7-bit ASCII");
      }
      if (ch == 0) fail(where + "NUL character in column " + std::to_string(i + 1));
    }
    if (line.size() > kMaxLineLength)
      fail(where + "the line has " + std::to_string(line.size()) + " characters; at most " +
           std::to_string(kMaxLineLength) + " are allowed");
    if (r.lines.size() == kMaxLines)
      fail(path + ": more than " + std::to_string(kMaxLines) + " lines; a record holds at most " +
           std::to_string(kMaxLines));
    r.lines.emplace_back(line);
    start = end + 1;
  }
  if (r.lines.empty()) fail(path + ": the record is empty");
  return r;
}

class Database {
 public:
  explicit Database(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      const std::string m = path + ": cannot create the database: " + sqlite3_errmsg(db_);
      sqlite3_close(db_);
      db_ = nullptr;
      fail(m);
    }
  }
  ~Database() {
    for (auto* s : stmts_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      std::string m = err ? err : sqlite3_errmsg(db_);
      sqlite3_free(err);
      fail(std::string("database error: ") + m);
    }
  }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK)
      fail(std::string("database error: ") + sqlite3_errmsg(db_));
    stmts_.push_back(s);
    return s;
  }
  // Binds the texts to ?1, ?2, ... and runs the statement once.
  void run(sqlite3_stmt* s, std::initializer_list<std::string_view> texts) {
    int i = 1;
    for (auto t : texts)
      if (sqlite3_bind_text(s, i++, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail(std::string("database error: ") + sqlite3_errmsg(db_));
    if (sqlite3_step(s) != SQLITE_DONE) fail(std::string("database error: ") + sqlite3_errmsg(db_));
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }

 private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> stmts_;
};

void write_database(const std::string& path, const std::vector<Record>& records) {
  Database db(path);
  db.exec(
      "PRAGMA journal_mode = OFF;"
      "CREATE TABLE Fluids (FluidName TEXT NOT NULL, LibraryName TEXT NOT NULL);"
      "CREATE TABLE FluidData (FluidName TEXT NOT NULL, Data TEXT);"
      "BEGIN;");
  sqlite3_stmt* fluid = db.prepare("INSERT INTO Fluids (FluidName, LibraryName) VALUES (?1, ?2);");
  sqlite3_stmt* data = db.prepare("INSERT INTO FluidData (FluidName, Data) VALUES (?1, ?2);");
  for (const auto& r : records) {
    const std::string name = enciphered(r.name);
    db.run(fluid, {name, r.library});
    for (const auto& line : r.lines) db.run(data, {name, enciphered(line)});
  }
  // Lines of one name are found through the index in the order they were stored.
  db.exec("CREATE INDEX FluidDataByName ON FluidData (FluidName); COMMIT;");
}

int usage() {
  std::fprintf(stderr, "usage: %s --output <database> [--library <.ext>=<LibraryName>]... <record file>...\n",
               kProgram);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output;
  std::map<std::string, std::string> libraries;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--output" && i + 1 < argc) {
      output = argv[++i];
    } else if (a == "--library" && i + 1 < argc) {
      const std::string_view m = argv[++i];
      const auto eq = m.find('=');
      if (eq == std::string_view::npos || eq == 0 || eq + 1 == m.size()) return usage();
      libraries[std::string(m.substr(0, eq))] = std::string(m.substr(eq + 1));
    } else if (a.starts_with("--")) {
      return usage();
    } else {
      files.emplace_back(a);
    }
  }
  if (output.empty()) return usage();

  const std::string temp = output + ".tmp";
  try {
    std::vector<Record> records;
    records.reserve(files.size());
    for (const auto& f : files) records.push_back(read_record(f, libraries));
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.name < b.name; });
    for (std::size_t i = 1; i < records.size(); ++i)
      if (records[i].name == records[i - 1].name)
        fail(records[i].path + ": a record named \"" + records[i].name + "\" is already given by " +
             records[i - 1].path);
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    write_database(temp, records);
    std::filesystem::rename(temp, output, ec);
    if (ec) fail(output + ": cannot be written: " + ec.message());
  } catch (const Failure& e) {
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    std::fprintf(stderr, "%s: %s\n", kProgram, e.text.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
    return 1;
  }
  return 0;
}
