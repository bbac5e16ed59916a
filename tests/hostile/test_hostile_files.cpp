// Every reader of the suite's data files given files that never end or lie: a FIFO,
// a link to /dev/zero, a directory, a file cut short and, where the format has
// them, counts that promise more than the file holds. Each is answered at once
// (an alarm ends the program if a reader blocks), without reading without end and
// without allocating for what the file cannot hold; the same readers still read
// the good file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "aerogen/ag_fluiddata.hpp"
#include "common/data_file.hpp"
#include "chainpolar/fluid_module.hpp"
#include "core/adapters/cbx_data.hpp"
#include "core/fluiddb/fluiddb.hpp"
#include "core/interface/fluidstable.hpp"
#include "core/services/transport.hpp"
#include "critix/cr_fluid.hpp"
#include "polygas/polygas.hpp"
#include "polygas/thermo/ideal_specific_heat.hpp"
#include "portix/sysapi.hpp"
#include "tabulon/ctable.hpp"
#include "tabulon/search.hpp"
#include "tabulon/table_file.hpp"
#include "tabulon/tables.hpp"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Peak resident memory of the process, in bytes.
long long peak_rss() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<long long>(u.ru_maxrss) * 1024;
}

const fs::path kData = fs::path(ENTHALPIX_SOURCE_DIR) / "data" / "fluids";
const fs::path kTable = fs::path(ENTHALPIX_BUILD_DIR) / "fluids" / "water_if97.tbl";

enum class Kind { Good, Fifo, ZeroLink, Directory, Truncated };

const char* kind_name(Kind k) {
  switch (k) {
    case Kind::Good: return "good file";
    case Kind::Fifo: return "FIFO";
    case Kind::ZeroLink: return "link to /dev/zero";
    case Kind::Directory: return "directory";
    case Kind::Truncated: return "truncated file";
  }
  return "";
}

class HostileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "enthalpix-hostile-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    alarm(60);
  }
  void TearDown() override {
    alarm(0);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Puts a file of the given kind at dir/name; `good` is the content that reads.
  void make(Kind kind, const std::string& name, const std::string& good) {
    const fs::path p = dir_ / name;
    std::error_code ec;
    fs::remove_all(p, ec);
    switch (kind) {
      case Kind::Good: put(p, good); break;
      case Kind::Fifo: ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); break;
      case Kind::ZeroLink: fs::create_symlink("/dev/zero", p); break;
      case Kind::Directory: fs::create_directory(p); break;
      case Kind::Truncated: put(p, good.substr(0, good.size() / 2)); break;
    }
  }
  std::string folder() const { return dir_.string() + "/"; }
  fs::path dir_;
};

// One reader: the file name it reads in the folder, good content, whether a file
// cut in half still reads (line lists without a count), and the call: true when
// the reader accepted the file.
struct Reader {
  std::string what;
  std::string name;
  std::string good;
  bool truncated_reads;
  std::function<bool(const std::string& folder, const std::string& name)> reads;
};

std::vector<Reader> readers() {
  std::vector<Reader> r;
  r.push_back({"user-defined fluid file", "user.ext", slurp(kData / "argon.ext"), true,
               [](const std::string& folder, const std::string& name) {
                 std::vector<char> buf(255 * 255, ' ');
                 return sqlite::getuserdefinedfluid(folder, name, sqlite::TextArray(buf.data(), 255, 255)) > 0;
               }});
  r.push_back({"\".ext\" transport record", "argon.ext", slurp(kData / "argon.ext"), false,
               [](const std::string& folder, const std::string&) {
                 const std::string_view names[] = {"argon"};
                 const double one[] = {1.0};
                 char msg[256];
                 testing::internal::CaptureStdout();  // the folder has no database: one line says so
                 transportprop_module::transport_setfluid_in(folder, names, one, msg, sizeof msg);
                 testing::internal::GetCapturedStdout();
                 return std::string(msg, 9) == "No errors";
               }});
  r.push_back({"\".cbx\" fluid file", "acetone.cbx", slurp(kData / "acetone.cbx"), false,
               [](const std::string& folder, const std::string& name) {
                 cbx_data::Data d;
                 return cbx_data::load_file("Cubix", folder + name, d) == "No errors";
               }});
  r.push_back({"\".saf\" component file", "argon.saf", slurp(kData / "argon.saf"), false,
               [](const std::string& folder, const std::string& name) {
                 std::string msg;
                 fluid_module::readfluidsfile(folder + name, 0, msg);
                 return msg == "No errors";
               }});
  r.push_back({"\"BIPs.mix\"", "BIPs.mix", slurp(kData / "BIPs.mix"), true,
               [](const std::string& folder, const std::string& name) {
                 std::string msg;
                 std::vector<fluid_module::BipEntry> entries;
                 fluid_module::readbipsfile(folder + name, 255, entries, msg);
                 return msg == "No errors" && !entries.empty();
               }});
  r.push_back({"\".pgd\" gas file", "argon.pgd", slurp(kData / "argon.pgd"), false,
               [](const std::string& folder, const std::string& name) {
                 ideal_specific_heat::state.errmsg = "No errors";
                 polygas::read_init_fluiddatafile(folder + name);
                 return ideal_specific_heat::ok();
               }});
  r.push_back({"\"Aerogen.Dat\"", "Aerogen.Dat", slurp(kData / "Aerogen.Dat"), true,
               [](const std::string& folder, const std::string& name) {
                 ag_fluiddata::readgasfile(folder + name);
                 return ag_fluiddata::store.ngas > 0;
               }});
  r.push_back({"\"FluidsTable.txt\"", "FluidsTable.txt", slurp(kData / "FluidsTable.txt"), true,
               [](const std::string& folder, const std::string& name) {
                 return enthalpix_base::read_fluids_table(folder + name) == "No errors";
               }});
  r.push_back({"Critix parameter file", "water.cr", slurp(kData / "water.cr"), false,
               [](const std::string& folder, const std::string& name) {
                 cr_fluid::Parameters p;
                 return cr_fluid::read_parameter_file(folder + name, p);
               }});
  r.push_back({"Tabulon text table", "water.tbl", slurp(kTable), false,
               [](const std::string& folder, const std::string& name) {
                 thermo::st.tabfile = folder + name;
                 std::vector<treegen::zone_table> ptc;
                 std::vector<ctable::zone_mesh> msh;
                 std::string msg;
                 return thermo::readformattedtable(1, ptc, msh, msg) == 0;
               }});
  r.push_back({"Tabulon mesh file", "mesh.tbl",
               "mesh of one zone\nnzones 1\nzone 1\nnelems 2\nnnodes 4\nie2n\n1\n4\n7\ne2n\n1 1 2 3\n2 1 3 4\n"
               "in2e\n1\n3\n4\n6\n7\nn2e\n1 1 2\n2 1\n3 1 2\n4 2\nxy\n1 0.0 0.0\n2 1.0 0.0\n3 1.0 1.0\n4 0.0 1.0\n"
               "elem\n1 0.5 0.25\n2 0.75 0.125\nscale\n2.0 1.0\n3.0 -1.0\n",
               false,
               [](const std::string& folder, const std::string& name) {
                 tabulon_fluid::st.meshname = folder + name;
                 return ctable::read_table(2) == 0;
               }});
  return r;
}

TEST_F(HostileFiles, EveryReaderRefusesFilesThatNeverEnd) {
  ASSERT_TRUE(fs::exists(kTable)) << "the build writes " << kTable;
  for (const Reader& r : readers()) {
    for (Kind k : {Kind::Good, Kind::Fifo, Kind::ZeroLink, Kind::Directory, Kind::Truncated}) {
      make(k, r.name, r.good);
      const long long before = peak_rss();
      const auto t0 = std::chrono::steady_clock::now();
      const bool read = r.reads(folder(), r.name);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      const bool expected = k == Kind::Good || (k == Kind::Truncated && r.truncated_reads);
      EXPECT_EQ(read, expected) << r.what << ", " << kind_name(k);
      // Files that never end are refused without reading; reading a good or cut
      // table takes what its size takes (seconds under the sanitizers).
      if (k == Kind::Fifo || k == Kind::ZeroLink || k == Kind::Directory) {
        EXPECT_LT(seconds, 5.0) << r.what << ", " << kind_name(k);
      }
      EXPECT_LT(peak_rss() - before, 256ll << 20) << r.what << ", " << kind_name(k);
    }
  }
}

// The configuration file: a FIFO or a link to /dev/zero in its place counts as a
// file that does not open, so the next source is asked.
TEST_F(HostileFiles, ConfigurationFileThatNeverEnds) {
  std::optional<std::string> home, data;
  if (const char* v = getenv("HOME")) home = v;
  if (const char* v = getenv("ENTHALPIX_DATA")) data = v;
  setenv("HOME", dir_.c_str(), 1);
  unsetenv("ENTHALPIX_DATA");
  const std::string good = "ENTHALPIX_DATA=/some/folder\n";
  for (Kind k : {Kind::Good, Kind::Fifo, Kind::ZeroLink, Kind::Directory}) {
    make(k, ".enthalpixrc", good);
    testing::internal::CaptureStderr();
    const std::string value = portix::config_value("ENTHALPIX_DATA");
    testing::internal::GetCapturedStderr();
    if (k == Kind::Good)
      EXPECT_EQ(value, "/some/folder");
    else
      EXPECT_NE(value, "/some/folder") << kind_name(k);
  }
  // A line without end in a regular file is read up to the line limit only.
  put(dir_ / ".enthalpixrc", std::string(common::max_line_bytes + 10, 'x') + "\nENTHALPIX_DATA=/after\n");
  testing::internal::CaptureStderr();
  const std::string value = portix::config_value("ENTHALPIX_DATA");
  testing::internal::GetCapturedStderr();
  EXPECT_NE(value, "/after");
  if (home) setenv("HOME", home->c_str(), 1);
  else unsetenv("HOME");
  if (data) setenv("ENTHALPIX_DATA", data->c_str(), 1);
}

// The fluid database: a FIFO or a link to /dev/zero named "Fluids" fails as a
// database that cannot be opened, and the plain files beside it are still served;
// a database left in WAL mode is read without creating any file beside it.
TEST_F(HostileFiles, FluidDatabaseThatNeverEndsOrWouldCreateFiles) {
  std::vector<char> buf(255 * 255, ' ');
  put(dir_ / "user.ext", "plain\n");
  for (Kind k : {Kind::Fifo, Kind::ZeroLink, Kind::Directory}) {
    // One folder per kind: the reader keeps one connection per folder.
    const fs::path sub = dir_ / ("kind" + std::to_string(static_cast<int>(k)));
    fs::create_directory(sub);
    put(sub / "user.ext", "plain\n");
    const fs::path db = sub / "Fluids";
    if (k == Kind::Fifo) {
      ASSERT_EQ(mkfifo(db.c_str(), 0600), 0);
    } else if (k == Kind::ZeroLink) {
      fs::create_symlink("/dev/zero", db);
    } else {
      fs::create_directory(db);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(sqlite::getfluid(sub.string() + "/", "user.ext", sqlite::TextArray(buf.data(), 255, 255)), 1)
        << kind_name(k);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " Database error during open          14\n") << kind_name(k);
  }
  // WAL mode, written by SQLite itself.
  const fs::path wal = dir_ / "wal";
  fs::create_directory(wal);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((wal / "Fluids").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE Fluids (FluidName TEXT, LibraryName TEXT);"
                           "CREATE TABLE FluidData (FluidName TEXT, Data TEXT);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  ASSERT_FALSE(fs::exists(wal / "Fluids-shm"));
  put(wal / "user.ext", "plain\n");
  EXPECT_EQ(sqlite::getfluid(wal.string() + "/", "user.ext", sqlite::TextArray(buf.data(), 255, 255)), 1);
  EXPECT_EQ(sqlite::getfluidnames(wal.string() + "/", "Cubix", sqlite::TextArray(buf.data(), 255, 255)), 0);
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(wal)) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"Fluids", "user.ext"}));
}

// Counts in a table's header that promise more than the file holds: refused before
// anything is allocated for them, with a message that quotes file text only as
// printable characters.
TEST_F(HostileFiles, TableCountsThatLie) {
  const std::string good = slurp(kTable);
  ASSERT_FALSE(good.empty());
  struct Row {
    const char* what;
    std::string from, to;
    const char* message;
  };
  const Row rows[] = {
      {"zone counts", "       10200        5376", "    12000000     8000000", "counts announce more values"},
      {"saturation counts", "         512         256           0", "   600000000   300000000           0",
       "counts announce more values"},
      {"binary bytes in a value", "       10200        5376", "       10200        5\x01\x1b\xff",
       "unreadable value in line"},
  };
  for (const Row& r : rows) {
    const std::size_t at = good.find(r.from);
    ASSERT_NE(at, std::string::npos) << r.what;
    std::string bad = good;
    bad.replace(at, r.from.size(), r.to);
    put(dir_ / "lying.tbl", bad);
    thermo::st.tabfile = (dir_ / "lying.tbl").string();
    std::vector<treegen::zone_table> ptc;
    std::vector<ctable::zone_mesh> msh;
    std::string msg;
    const long long before = peak_rss();
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_NE(thermo::readformattedtable(1, ptc, msh, msg), 0) << r.what;
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 10.0) << r.what;
    EXPECT_LT(peak_rss() - before, 256ll << 20) << r.what;
    EXPECT_NE(msg.find(r.message), std::string::npos) << r.what << ": " << msg;
    for (char c : msg) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << r.what << ": " << msg;
  }
}

// The binary table: a record whose length marker is larger than the rest of the
// file, and the text table's FIFO and /dev/zero forms under the binary name.
TEST_F(HostileFiles, BinaryTableRecordsThatLie) {
  const std::string base = (dir_ / "t").string();
  thermo::st.tabfile = base;
  std::vector<treegen::zone_table> ptc;
  std::vector<ctable::zone_mesh> msh;
  std::string msg;
  // First record: five reals (40 bytes), then a marker of 1.5e9 bytes.
  std::string bin;
  auto u32 = [&](std::uint32_t n) {
    for (int i = 0; i < 4; ++i) bin += static_cast<char>((n >> (8 * i)) & 0xff);
  };
  u32(40);
  bin += std::string(40, '\0');
  u32(40);
  u32(1'500'000'000u);
  bin += "kdtree";
  put(base + ".TbL", bin);
  const long long before = peak_rss();
  EXPECT_NE(thermo::readtable(1, ptc, msh, msg), 0);
  EXPECT_LT(peak_rss() - before, 256ll << 20);
  EXPECT_NE(msg.find("record longer than the rest of the file"), std::string::npos) << msg;
  for (Kind k : {Kind::Fifo, Kind::ZeroLink, Kind::Directory}) {
    make(k, "t.TbL", "");
    EXPECT_NE(thermo::readtable(1, ptc, msh, msg), 0) << kind_name(k);
    EXPECT_NE(msg.find("not a regular file"), std::string::npos) << kind_name(k) << ": " << msg;
  }
  // The mesh file: element and node counts larger than the file can hold.
  put(dir_ / "mesh.tbl", "mesh\nnzones 1\nzone 1\nnelems 40000000\nnnodes 40000000\nie2n\n1\n");
  tabulon_fluid::st.meshname = (dir_ / "mesh.tbl").string();
  const long long before_mesh = peak_rss();
  EXPECT_NE(ctable::read_table(2), 0);
  EXPECT_LT(peak_rss() - before_mesh, 256ll << 20);
}

// File text that reaches a message (a component name read from its file, a value
// that does not read) arrives as printable characters only.
TEST_F(HostileFiles, MessagesQuoteFileTextAsPrintableCharacters) {
  put(dir_ / "evil.saf", std::string("\x1b]0;name\x07\x1b[2J\x01\xff\n") + "not a number\n");
  std::string msg;
  fluid_module::readfluidsfile((dir_ / "evil.saf").string(), 0, msg);
  EXPECT_NE(msg, "No errors");
  EXPECT_NE(msg.find("Unexpected data in fluid data file"), std::string::npos) << msg;
  for (char c : msg) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << common::printable(msg);
}

}  // namespace
