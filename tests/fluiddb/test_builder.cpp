// The database builder program: plain record files in, a database that the reader
// serves line for line as the files' own plain-file route would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fluiddb/fixture.hpp"

// These tests run the builder as a separate process and then read its database back through the
// reader library, so both sides of the stored format are checked together. Record files are
// written to temporary folders, build() passes them on the command line, and expect_same_record()
// compares the database route with the plain-file route. Refused input is judged by exit status,
// message text and what is left in the output folder. The last test applies the same comparison to
// the fluid folder of the build tree.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using fluiddb_test::Lines;
using fluiddb_test::TempDir;
using fluiddb_test::write_file;

const std::string kBuilder = std::string(ENTHALPIX_BUILD_DIR) + "/bin/enthalpix-fluiddb";

// A status of -1 means that the builder did not start or did not exit normally, so it can't be
// mistaken for the exit codes 0 and 1 that the tests expect.
struct Outcome {
  int status = -1;
  std::string err;
};

// Runs the builder with the given arguments; its standard error is collected.
Outcome build(const std::vector<std::string>& args, const fs::path& errfile) {
  std::vector<std::string> all = {kBuilder};
  all.insert(all.end(), args.begin(), args.end());
  // The pointers refer to the strings in `all`, which must therefore neither change nor go away
  // before the spawn. The null pointer at the end is required by posix_spawn.
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Descriptor 2 is redirected in the child only. O_TRUNC lets a test reuse one error file, since
  // each run starts it empty.
  posix_spawn_file_actions_addopen(&fa, 2, errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  Outcome r;
  if (posix_spawn(&pid, kBuilder.c_str(), &fa, nullptr, argv.data(), environ) == 0) {
    int st = 0;
    // Waiting comes before the file is read, as the message is complete only once the child has
    // ended.
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  posix_spawn_file_actions_destroy(&fa);
  std::ifstream in(errfile);
  std::stringstream ss;
  ss << in.rdbuf();
  r.err = ss.str();
  return r;
}

// There is deliberately no entry for ".saf": the refusal case "nomap.saf" depends on it.
const std::vector<std::string> kLibraries = {"--library", ".ext=Enthalpix", "--library", ".cbx=Cubix",
                                             "--library", ".pgd=Polygas"};

std::vector<std::string> args_for(const fs::path& out, const std::vector<fs::path>& files) {
  std::vector<std::string> a = {"--output", out.string()};
  a.insert(a.end(), kLibraries.begin(), kLibraries.end());
  for (const auto& f : files) a.push_back(f.string());
  return a;
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The reader's database route (from `db`) against its plain-file route (from `src`).
void expect_same_record(const std::string& db, const std::string& src, const std::string& name) {
  Lines from_db(255, 255), from_file(255, 255);
  // getfluid can fall back to a plain file in its own folder, so `db` must not hold a plain file
  // of this name if the database is to be tested.
  const int n_db = sqlite::getfluid(db, name, from_db.array());
  const int n_file = sqlite::getuserdefinedfluid(src, name, from_file.array());
  // Without this check a record that neither route finds would pass as 0 equal to 0.
  ASSERT_GT(n_file, 0) << name;
  ASSERT_EQ(n_db, n_file) << name;
  // Raw fields are compared, so blanks at the end of a line and the padding count too.
  for (int i = 0; i < n_file; ++i) EXPECT_EQ(from_db.raw(i), from_file.raw(i)) << name << " line " << i + 1;
}

TEST(Builder, RecordsRoundTripThroughTheReader) {
  TempDir src, out, tmp;
  // A line of exactly 255 characters is the longest one accepted, and its leading blank must
  // survive.
  std::string long_line(255, 'L');
  long_line[0] = ' ';
  // The contents cover empty lines, a line of blanks, a last line without a line end, quotes and a
  // backslash. "blank-lines.ext" is three empty lines, which must count as 3 and not as an empty
  // record.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"methane.ext", "Methane\n\n1\n\n16.043\n\n190.564\t! K\n" + long_line + "\n   \nlast"},
      {"o'brien oil.cbx", "O'Brien's 'oil', quoted\n4 1\n  \"double\" and back\\slash\n"},
      {"nitrogen.pgd", "N2\n28.0134\n"},
      {"blank-lines.ext", "\n\n\n"},
  };
  std::vector<fs::path> paths;
  for (const auto& [name, content] : files) {
    write_file(src.path() / name, content);
    paths.push_back(src.path() / name);
  }
  const Outcome r = build(args_for(out.path() / "Fluids", paths), tmp.path() / "err");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const auto& [name, content] : files) expect_same_record(out.folder(), src.folder(), name);

  // Names and lines are stored enciphered, never as plain text.
  const std::string raw = slurp(out.path() / "Fluids");
  EXPECT_EQ(raw.find("methane"), std::string::npos);
  EXPECT_EQ(raw.find("16.043"), std::string::npos);
  EXPECT_EQ(raw.find("O'Brien"), std::string::npos);

  Lines names(500, 256);
  // The library was given as "Cubix"; the lower-case request relies on the reader ignoring case.
  ASSERT_EQ(sqlite::getfluidnames(out.folder(), "cubix", names.array()), 1);
  EXPECT_EQ(names[0], "o'brien oil.cbx");
  ASSERT_EQ(sqlite::getfluidnames(out.folder(), "Enthalpix", names.array()), 2);
  EXPECT_EQ(names[0], "blank-lines.ext");  // stored in name order
  EXPECT_EQ(names[1], "methane.ext");
}

struct Refusal {
  std::string name;
  std::string content;
  std::string message;  // part of the builder's message
};

TEST(Builder, RefusesRecordsTheReaderCouldNotServeExactly) {
  // Several cases sit one step past a limit: 256 characters against 255, 256 lines against 255,
  // and a name of 60 + 4 = 64 characters against 63. The explicit length 4 keeps the NUL inside
  // "a\0b\n".
  const std::vector<Refusal> cases = {
      {"cafe.ext", "caf\xC3\xA9\n", "cafe.ext, line 1: non-ASCII character (byte 0xC3 in column 4); records must be 7-bit ASCII"},
      {"high.ext", "ok\n\x80\n", "high.ext, line 2: non-ASCII character (byte 0x80 in column 1)"},
      {"nul.ext", std::string("a\0b\n", 4), "nul.ext, line 1: NUL character in column 2"},
      {"wide.ext", std::string(256, 'w') + "\n", "wide.ext, line 1: the line has 256 characters; at most 255"},
      {"tall.ext", [] { std::string s; for (int i = 0; i < 256; ++i) s += "x\n"; return s; }(),
       "tall.ext: more than 255 lines"},
      {std::string(60, 'n') + ".ext", "x\n", "the record name has 64 characters; at most 63"},
      {"a..b.ext", "x\n", "cannot be a record name"},
      {"trailing.ext ", "x\n", "cannot be a record name"},
      {"nomap.saf", "x\n", "no library name for the extension of \"nomap.saf\""},
      {"empty.ext", "", "empty.ext: the record is empty"},
  };
  TempDir src, out, tmp;
  write_file(src.path() / "good.ext", "kept\n");
  const fs::path db = out.path() / "Fluids";
  // A good database must exist first, so that the end of the test can show that the refused runs
  // left it alone.
  ASSERT_EQ(build(args_for(db, {src.path() / "good.ext"}), tmp.path() / "err").status, 0);
  for (const auto& c : cases) {
    write_file(src.path() / c.name, c.content);
    // The good file comes first, so the builder has valid input before it meets the bad one and
    // must still refuse the whole run.
    const Outcome r = build(args_for(db, {src.path() / "good.ext", src.path() / c.name}), tmp.path() / "err");
    EXPECT_EQ(r.status, 1) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_FALSE(fs::exists(out.path() / "Fluids.tmp")) << c.name;
    fs::remove(src.path() / c.name);
  }
  // The database of the last good build stays in place.
  Lines lines(255, 255);
  ASSERT_EQ(sqlite::getfluid(out.folder(), "good.ext", lines.array()), 1);
  EXPECT_EQ(lines[0], "kept");
}

TEST(Builder, RefusesTwoRecordsOfOneName) {
  TempDir a, b, out, tmp;
  write_file(a.path() / "same.ext", "a\n");
  write_file(b.path() / "same.ext", "b\n");
  // The files differ in folder and content but share a file name, and the record is named by the
  // file name alone.
  const Outcome r = build(args_for(out.path() / "Fluids", {a.path() / "same.ext", b.path() / "same.ext"}), tmp.path() / "err");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("a record named \"same.ext\" is already given by"), std::string::npos) << r.err;
  // No earlier build ran here, so a refused run must leave no database at all.
  EXPECT_FALSE(fs::exists(out.path() / "Fluids"));
}

// The build turned data/fluids into build/fluids: a file copied beside the
// database must equal its source; every other file is a record that the database
// serves line for line as its plain-file route reads the source.
TEST(Builder, BuildTreeFluidFolderHoldsTheProjectData) {
  const fs::path data = fs::path(ENTHALPIX_SOURCE_DIR) / "data" / "fluids";
  const fs::path fluids = fs::path(ENTHALPIX_BUILD_DIR) / "fluids";
  ASSERT_TRUE(fs::exists(fluids / "Fluids"));
  if (!fs::exists(data)) GTEST_SKIP() << "no data/fluids folder";
  for (const auto& e : fs::directory_iterator(data)) {
    const std::string name = e.path().filename().string();
    // Subfolders and names starting with a dot are not expected in the build's folder.
    if (!e.is_regular_file() || name.starts_with(".")) continue;
    if (fs::exists(fluids / name))
      EXPECT_EQ(slurp(fluids / name), slurp(e.path())) << name;
    else
      expect_same_record(fluids.string() + "/", data.string() + "/", name);
  }
}

}  // namespace
