#include "core/fluiddb/fluiddb.hpp"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/data_file.hpp"
#include "common/export.hpp"
#include "common/fortran_io.hpp"
#include "common/textfield.hpp"
#include "core/fluiddb/cipher.hpp"

namespace sqlite {

namespace {

// One folder's database: the connection and its two statements, prepared at
// their first use and reused (reset) by every later query. A step that failed
// (open or prepare) is reported once and remembered, so the folder is then
// served without the database.
struct Connection {
  std::string folder;
  sqlite3* dbhandle = nullptr;
  sqlite3_stmt* select_data = nullptr;
  sqlite3_stmt* select_fluids = nullptr;
  bool data_failed = false;
  bool fluids_failed = false;

  ~Connection() {
    sqlite3_finalize(select_data);
    sqlite3_finalize(select_fluids);
    sqlite3_close(dbhandle);
  }
};

struct ModuleState {
  std::vector<std::unique_ptr<Connection>> connections;
};

// Connections stay open for the life of the process (and are not torn down by
// exit-time destructors, so a late caller still finds a valid state).
ModuleState& state() {
  static ModuleState* s = new ModuleState;
  return *s;
}

constexpr const char* kSelectData = "SELECT Data FROM FluidData WHERE FluidName = ?1;";
constexpr const char* kSelectFluids = "SELECT FluidName FROM Fluids WHERE LibraryName LIKE ?1 ESCAPE '\\';";

// The database file as an SQLite URI that opens it read-only and immutable: SQLite
// then takes no locks and creates nothing beside it (no "-shm" or "-wal" file,
// even for a database left in WAL mode). The path's own "%", "?" and "#" are
// escaped, so that they stay part of the name.
std::string immutable_uri(const std::string& path) {
  // An absolute path follows an empty authority ("file:///..."), so that a path
  // beginning "//" is not read as a host name.
  std::string uri = path.starts_with('/') ? "file://" : "file:";
  for (char ch : path) {
    if (ch == '%' || ch == '?' || ch == '#') {
      static constexpr char hex[] = "0123456789ABCDEF";
      uri += '%';
      uri += hex[static_cast<unsigned char>(ch) >> 4];
      uri += hex[static_cast<unsigned char>(ch) & 15];
    } else {
      uri += ch;
    }
  }
  return uri + "?mode=ro&immutable=1";
}

// The connection of `folder`, opened read-only at the first call for it.
Connection& connection(std::string_view folder) {
  auto& conns = state().connections;
  for (auto& c : conns)
    if (c->folder == folder) return *c;
  auto c = std::make_unique<Connection>();
  c->folder = std::string(folder);
  const std::string path = c->folder + "Fluids";
  sqlite3* db = nullptr;
  // Only a regular file is a database: a FIFO or device in its place would block
  // or feed the reader without end. It fails as a database that cannot be opened.
  const int rc = common::is_regular_file(path)
                     ? sqlite3_open_v2(immutable_uri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                     : SQLITE_CANTOPEN;
  if (rc != SQLITE_OK) {
    checkerror(rc, "open");
    sqlite3_close(db);
    db = nullptr;
  }
  c->dbhandle = db;
  conns.push_back(std::move(c));
  return *conns.back();
}

// The prepared statement, or nullptr when the database or the statement is unusable.
sqlite3_stmt* statement(Connection& c, sqlite3_stmt*& stmt, bool& failed, const char* sql, const char* step) {
  if (stmt != nullptr) return stmt;
  if (c.dbhandle == nullptr || failed) return nullptr;
  const int rc = sqlite3_prepare_v2(c.dbhandle, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    checkerror(rc, step);
    sqlite3_finalize(stmt);
    stmt = nullptr;
    failed = true;
  }
  return stmt;
}

// Steps through the bound statement and stores column 0 of each row, deciphered,
// in the next field, up to the array's count. Returns the number of rows stored.
int store_rows(sqlite3_stmt* stmt, TextArray out, const char* step) {
  std::size_t count = 0;
  int rc = SQLITE_DONE;
  while (count < out.count()) {
    rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW) break;
    char* f = out.field(count++);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    common::fassign(f, out.len(), std::string_view(text ? text : "", FaKeNaMe(text)));
    decrypt(f, out.len());
  }
  if (rc != SQLITE_ROW) checkerror(rc, step);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return static_cast<int>(count);
}

}  // namespace

std::size_t FaKeNaMe(const char* text) { return text ? std::strlen(text) : 0; }

void checkerror(int code, std::string_view step) {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
  // One list-directed record: a leading blank, the texts, the code as a
  // list-directed integer.
  const std::string line = (common::fio::ListWriter() << "Database error during " << step << code).str();
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

int getuserdefinedfluid(std::string_view folder, std::string_view name, TextArray lines) {
  folder = common::rtrim(folder);
  name = common::rtrim(name);
  if (!is_plain_name(name) || lines.count() == 0) return 0;
  std::string path;
  path.reserve(folder.size() + name.size());
  path.append(folder).append(name);
  common::DataFile in(path);
  if (!in.is_open()) return 0;
  std::size_t count = 0;
  std::string line;
  while (count < lines.count() && common::getline_limited(in, line))
    common::fassign(lines.field(count++), lines.len(), line);
  return static_cast<int>(count);
}

int getfluid(std::string_view folder, std::string_view name, TextArray lines) {
  folder = common::rtrim(folder);
  name = common::rtrim(name);
  if (!is_plain_name(name) || lines.count() == 0) return 0;

  // The name is searched for as its first 63 characters, enciphered.
  std::array<char, name_length> key_name;
  common::fassign(key_name.data(), key_name.size(), name);
  encrypt(key_name.data(), key_name.size());
  const std::size_t key_len = cipher_extent(key_name.data(), key_name.size());

  Connection& c = connection(folder);
  int count = 0;
  if (sqlite3_stmt* st = statement(c, c.select_data, c.data_failed, kSelectData, "prepare select data")) {
    const int rc = sqlite3_bind_text(st, 1, key_name.data(), static_cast<int>(key_len), SQLITE_STATIC);
    if (rc == SQLITE_OK)
      count = store_rows(st, lines, "step select data");
    else
      checkerror(rc, "bind select data");
  }
  if (count > 0) return count;
  return getuserdefinedfluid(folder, name, lines);
}

int getfluidnames(std::string_view folder, std::string_view library, TextArray names) {
  folder = common::rtrim(folder);
  library = common::rtrim(library);
  if (names.count() == 0) return 0;
  Connection& c = connection(folder);
  sqlite3_stmt* st = statement(c, c.select_fluids, c.fluids_failed, kSelectFluids, "prepare select fluids");
  if (st == nullptr) return 0;
  // A prefix match: the library name's own "%", "_" and "\" match themselves.
  std::string pattern;
  pattern.reserve(library.size() + 8);
  for (char ch : library) {
    if (ch == '%' || ch == '_' || ch == '\\') pattern += '\\';
    pattern += ch;
  }
  pattern += '%';
  const int rc = sqlite3_bind_text(st, 1, pattern.data(), static_cast<int>(pattern.size()), SQLITE_STATIC);
  if (rc != SQLITE_OK) {
    checkerror(rc, "bind select fluids");
    return 0;
  }
  return store_rows(st, names, "step select fluids");
}

}  // namespace sqlite

namespace {
std::size_t capacity(const int* n) { return (n != nullptr && *n > 0) ? static_cast<std::size_t>(*n) : 0; }
}  // namespace

ENTHALPIX_EXPORT int fluiddb_getfluid(const char* folder, const char* name, char* lines, const int* nlines,
                                      std::size_t folder_len, std::size_t name_len, std::size_t line_len) {
  try {
    return sqlite::getfluid(common::ftrim(folder, folder_len), common::ftrim(name, name_len),
                            sqlite::TextArray(lines, capacity(nlines), line_len));
  } catch (...) {
    return 0;
  }
}

ENTHALPIX_EXPORT int fluiddb_getfluidnames(const char* folder, const char* library, char* names,
                                           const int* nnames, std::size_t folder_len, std::size_t library_len,
                                           std::size_t name_len) {
  try {
    return sqlite::getfluidnames(common::ftrim(folder, folder_len), common::ftrim(library, library_len),
                                 sqlite::TextArray(names, capacity(nnames), name_len));
  } catch (...) {
    return 0;
  }
}
