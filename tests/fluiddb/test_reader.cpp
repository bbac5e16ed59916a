// The fluid database reader against databases written directly by the fixture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/resolver.hpp"
#include "fluiddb/fixture.hpp"

namespace {

using fluiddb_test::Db;
using fluiddb_test::Lines;
using fluiddb_test::TempDir;
using fluiddb_test::write_file;

// The tests write small databases and plain files into temporary folders, call the reader, and
// check the returned count, the fields and the console output. A Db is closed by the end of its
// block before the reader opens the same file. The caller's array starts out filled with '#', so
// untouched_from() shows where the reader stopped writing. Later tests cover error reports,
// several folders, refused names and the procedures exported by name. The helper here makes
// distinct lines with an apostrophe, every third one indented by two blanks, so that order and
// leading blanks can be checked.
std::vector<std::string> numbered(int n) {
  std::vector<std::string> v;
  for (int i = 1; i <= n; ++i) v.push_back((i % 3 == 0 ? "  " : "") + std::to_string(i) + " 1.5E+02, x'y");
  return v;
}

TEST(Reader, RecordLinesComeInStoredOrderAndLeaveTheRestUntouched) {
  TempDir dir;
  const auto lines = numbered(80);
  {
    Db db(dir.path() / "Fluids");
    // A second record stored first shows that lines are chosen by record name and not just read
    // from the top of the table.
    db.record("other.ext", {"not this"});
    db.record("eighty.ext", lines);
  }
  // With no guard fields the array is exactly 255 fields, so the check from field 80 covers the
  // 175 unused fields of the array itself.
  Lines out(255, 255, 0);
  testing::internal::CaptureStdout();
  ASSERT_EQ(sqlite::getfluid(dir.folder(), "eighty.ext", out.array()), 80);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  for (int i = 0; i < 80; ++i) EXPECT_EQ(out[i], lines[i]) << "line " << i + 1;
  EXPECT_EQ(out.raw(0).size(), 255u);
  EXPECT_TRUE(out.untouched_from(80));
}

TEST(Reader, FieldsAreCutAndBlankPadded) {
  TempDir dir;
  {
    Db db(dir.path() / "Fluids");
    db.record("short.ext", {"abcdefghijkl", "ab", ""});
    db.null_line("short.ext");
  }
  // Fields of 8 characters cut the 12-character line to "abcdefgh" and pad "ab" with six blanks.
  Lines out(10, 8);
  ASSERT_EQ(sqlite::getfluid(dir.folder(), "short.ext", out.array()), 4);
  EXPECT_EQ(out.raw(0), "abcdefgh");
  EXPECT_EQ(out.raw(1), "ab      ");
  EXPECT_EQ(out.raw(2), "        ");
  EXPECT_EQ(out.raw(3), "        ");  // a NULL line is counted and left blank
  EXPECT_TRUE(out.untouched_from(4));
}

TEST(Reader, NeverWritesMoreFieldsThanTheArrayHolds) {
  TempDir dir;
  const auto lines = numbered(30);
  {
    Db db(dir.path() / "Fluids");
    db.record("thirty.ext", lines);
    db.record("a.cbx", {"1"}, "Cubix");
    db.record("b.cbx", {"1"}, "Cubix");
    db.record("c.cbx", {"1"}, "Cubix");
  }
  std::string file;
  for (const auto& l : lines) file += l + "\n";
  write_file(dir.path() / "plain30.ext", file);

  // The record has 30 lines but the array only 10 fields. The result is the number of fields
  // filled, not the number of lines stored, and the two guard fields behind them must keep their
  // filler.
  Lines rows(10, 40);
  EXPECT_EQ(sqlite::getfluid(dir.folder(), "thirty.ext", rows.array()), 10);
  EXPECT_EQ(rows[9], lines[9]);
  EXPECT_TRUE(rows.untouched_from(10));

  // "plain30.ext" is not in the database, so this checks the same limit on the plain-file route.
  Lines flines(5, 40);
  EXPECT_EQ(sqlite::getfluid(dir.folder(), "plain30.ext", flines.array()), 5);
  EXPECT_EQ(flines[4], lines[4]);
  EXPECT_TRUE(flines.untouched_from(5));

  Lines names(2, 256);
  EXPECT_EQ(sqlite::getfluidnames(dir.folder(), "Cubix", names.array()), 2);
  EXPECT_EQ(names[0], "a.cbx");
  EXPECT_EQ(names[1], "b.cbx");
  EXPECT_TRUE(names.untouched_from(2));

  // With a count of 0 the buffer consists of guard fields only, so any write at all would show.
  Lines none(0, 40);
  EXPECT_EQ(sqlite::getfluid(dir.folder(), "thirty.ext", none.array()), 0);
  EXPECT_TRUE(none.untouched_from(0));
}

TEST(Reader, FallsBackToThePlainFileReadAsItStands) {
  TempDir dir;
  { Db(dir.path() / "Fluids").record("other.ext", {"x"}); }
  write_file(dir.path() / "user.ext", "Methane\n\n  16.043  g/mol\nlast line, no line end");
  Lines out(255, 255);
  testing::internal::CaptureStdout();
  // The empty second line and the unterminated last line both count, which gives 4.
  ASSERT_EQ(sqlite::getfluid(dir.folder(), "user.ext", out.array()), 4);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(out[0], "Methane");
  EXPECT_EQ(out[1], "");
  EXPECT_EQ(out[2], "  16.043  g/mol");
  EXPECT_EQ(out[3], "last line, no line end");
  EXPECT_TRUE(out.untouched_from(4));

  // Called directly, the plain-file route gives the same count as the fallback above.
  Lines alone(255, 255);
  EXPECT_EQ(sqlite::getuserdefinedfluid(dir.folder(), "user.ext", alone.array()), 4);
  EXPECT_EQ(alone[2], "  16.043  g/mol");
}

TEST(Reader, NotFoundAnywhereGivesZeroAndNoOutput) {
  TempDir dir;
  { Db(dir.path() / "Fluids").record("other.ext", {"x"}); }
  Lines out(255, 255);
  testing::internal::CaptureStdout();
  EXPECT_EQ(sqlite::getfluid(dir.folder(), "nowhere.ext", out.array()), 0);
  // A record that is simply absent is an ordinary result, not a database error, so nothing may be
  // printed.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(out.untouched_from(0));
}

TEST(Reader, NamesWithApostrophesBlanksAndSqlTextAreLookedUpLiterally) {
  TempDir dir;
  // Pasted into a quoted SQL string, this name would close the quote and add a condition of its
  // own. As a literal name it matches no record, so the count must be 0.
  const std::string tricky = "x' OR '1'='1.ext";
  {
    Db db(dir.path() / "Fluids");
    db.record("o'brien oil.ext", {"apostrophe and blank"});
    db.record("x.ext", {"must not leak"});
  }
  Lines out(255, 255);
  // Trailing blanks of the requested name are dropped, while the blank inside it is part of the
  // name.
  ASSERT_EQ(sqlite::getfluid(dir.folder(), "o'brien oil.ext   ", out.array()), 1);
  EXPECT_EQ(out[0], "apostrophe and blank");
  Lines none(255, 255);
  EXPECT_EQ(sqlite::getfluid(dir.folder(), tricky, none.array()), 0);
  EXPECT_TRUE(none.untouched_from(0));
}

// The database is searched with the first 63 characters; the file with the whole name.
TEST(Reader, LongNamesAreCutForTheDatabaseOnly) {
  TempDir dir;
  // Each name has 66 + 4 = 70 characters, so a cut to 63 removes the extension and three letters
  // as well.
  const std::string name70 = std::string(66, 'n') + ".ext";
  const std::string file70 = std::string(66, 'f') + ".ext";
  {
    Db db(dir.path() / "Fluids");
    db.record(name70.substr(0, 63), {"stored under 63 characters"});
  }
  write_file(dir.path() / file70, "whole name\n");
  // This decoy has the cut name. Reading "cut name" below would mean that the shortened name had
  // been used for the file too.
  write_file(dir.path() / file70.substr(0, 63), "cut name\n");
  Lines out(255, 255);
  // No plain file has this name, so the line can only come from the database.
  ASSERT_EQ(sqlite::getfluid(dir.folder(), name70, out.array()), 1);
  EXPECT_EQ(out[0], "stored under 63 characters");
  ASSERT_EQ(sqlite::getfluid(dir.folder(), file70, out.array()), 1);
  EXPECT_EQ(out[0], "whole name");
}

struct NamesCase {
  const char* library;
  std::vector<std::string> expected;
};

TEST(Reader, FluidNamesMatchALiteralCaseInsensitivePrefix) {
  TempDir dir;
  {
    // The library texts are chosen to tell a prefix match from a pattern match: if "%" or "_"
    // acted as a wildcard, "Cu%" would also return the Cubix rows and "Cubi_" would return
    // "Cubix".
    Db db(dir.path() / "Fluids");
    db.record("n1.cbx", {"1"}, "Cubix");
    db.record("n2.pgd", {"1"}, "Polygas");
    db.record("n3.cbx", {"1"}, "cubix");
    db.record("n4.cbx", {"1"}, "CubixMix");
    db.record("n5.x", {"1"}, "Cu%bix");
    db.record("n6.x", {"1"}, "Cubi_x");
    db.record("n7.x", {"1"}, "C\\ubix");
  }
  // The expected names follow the order of insertion. Trailing blanks of the library are ignored,
  // and an empty library is a prefix of every row, so it returns all seven.
  const std::vector<NamesCase> cases = {
      {"Cubix", {"n1.cbx", "n3.cbx", "n4.cbx"}},
      {"CUBIX   ", {"n1.cbx", "n3.cbx", "n4.cbx"}},
      {"Polygas", {"n2.pgd"}},
      {"Cu%", {"n5.x"}},            // "%" is no wildcard
      {"Cubi_", {"n6.x"}},          // nor is "_"
      {"C\\u", {"n7.x"}},           // the escape character itself
      {"", {"n1.cbx", "n2.pgd", "n3.cbx", "n4.cbx", "n5.x", "n6.x", "n7.x"}},
      {"Kova", {}},
  };
  for (const auto& c : cases) {
    Lines out(500, 256);
    const int n = sqlite::getfluidnames(dir.folder(), c.library, out.array());
    // This must stop the test on a mismatch, because n is used below as an index into the expected
    // names.
    ASSERT_EQ(n, static_cast<int>(c.expected.size())) << c.library;
    for (int i = 0; i < n; ++i) EXPECT_EQ(out[i], c.expected[i]) << c.library;
    EXPECT_TRUE(out.untouched_from(n)) << c.library;
  }
}

TEST(Reader, MissingDatabaseIsReportedOnceNotCreatedAndFilesAreServed) {
  TempDir dir;
  write_file(dir.path() / "user.ext", "plain\n");
  Lines out(255, 255);
  testing::internal::CaptureStdout();
  EXPECT_EQ(sqlite::getfluid(dir.folder(), "user.ext", out.array()), 1);
  EXPECT_EQ(sqlite::getfluid(dir.folder(), "user.ext", out.array()), 1);
  EXPECT_EQ(sqlite::getfluid(dir.folder(), "absent.ext", out.array()), 0);
  EXPECT_EQ(sqlite::getfluidnames(dir.folder(), "Cubix", out.array()), 0);
  // Four calls on the folder give one line in total. Code 14 is SQLITE_CANTOPEN.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " Database error during open          14\n");
  EXPECT_EQ(out[0], "plain");
  // SQLite's plain open call creates a missing file, so the reader has to open the database in a
  // way that does not.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Fluids"));
}

TEST(Reader, UnreadableDatabaseIsReportedOncePerQuery) {
  TempDir dir;
  write_file(dir.path() / "Fluids", "this is not a database, just text long enough to be a header.........\n");
  write_file(dir.path() / "user.ext", "plain\n");
  Lines out(255, 255);
  testing::internal::CaptureStdout();
  // Each query runs twice and its error appears once, separately for data and for names. The
  // failure shows up at prepare and not at open because SQLite reads the file's header only when
  // it first needs the content. Code 26 is SQLITE_NOTADB.
  EXPECT_EQ(sqlite::getfluid(dir.folder(), "user.ext", out.array()), 1);
  EXPECT_EQ(sqlite::getfluid(dir.folder(), "user.ext", out.array()), 1);
  EXPECT_EQ(sqlite::getfluidnames(dir.folder(), "Cubix", out.array()), 0);
  EXPECT_EQ(sqlite::getfluidnames(dir.folder(), "Cubix", out.array()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " Database error during prepare select data          26\n"
            " Database error during prepare select fluids          26\n");
}

TEST(Reader, DatabaseWithoutTheTablesIsReportedWithSqlitesCode) {
  TempDir dir;
  { Db db(dir.path() / "Fluids"); db.exec("DROP TABLE FluidData;"); }
  write_file(dir.path() / "user.ext", "plain\n");
  Lines out(255, 255);
  testing::internal::CaptureStdout();
  // The file is a valid database this time, so the code is SQLite's general error 1, and the plain
  // file is still served.
  EXPECT_EQ(sqlite::getfluid(dir.folder(), "user.ext", out.array()), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " Database error during prepare select data           1\n");
}

// The error line is one list-directed record; SQLite's OK, ROW and DONE give none.
TEST(Reader, ErrorLineIsAListDirectedRecord) {
  struct Case { int code; const char* step; const char* line; };
  // The code is right-justified in 12 columns: 14 gets ten blanks before it, 1 gets eleven, and
  // the lowest 32-bit int, 11 characters long, gets one. That value is written as a difference
  // because 2147483648 does not fit an int.
  const Case cases[] = {
      {14, "open", " Database error during open          14\n"},
      {1, "step select fluids", " Database error during step select fluids           1\n"},
      {-2147483647 - 1, "open", " Database error during open -2147483648\n"},
      {0, "open", ""},
      {100, "step select data", ""},
      {101, "finalize select data", ""},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    sqlite::checkerror(c.code, c.step);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line) << c.code;
  }
}

TEST(Reader, EachFolderReadsItsOwnDatabase) {
  TempDir a, b;
  {
    Db da(a.path() / "Fluids");
    da.record("x.ext", {"from A"}, "Cubix");
    Db dbb(b.path() / "Fluids");
    // The same record name in both folders, with different text, would expose a reader that kept
    // using the first database it opened.
    dbb.record("x.ext", {"from B"}, "Cubix");
    dbb.record("y.cbx", {"only B"}, "Cubix");
  }
  write_file(b.path() / "z.ext", "file in B\n");
  Lines out(255, 255);
  ASSERT_EQ(sqlite::getfluid(a.folder(), "x.ext", out.array()), 1);
  EXPECT_EQ(out[0], "from A");
  ASSERT_EQ(sqlite::getfluid(b.folder(), "x.ext", out.array()), 1);
  EXPECT_EQ(out[0], "from B");
  // The file exists only in B, so the fallback must look in the folder of the call and nowhere
  // else.
  ASSERT_EQ(sqlite::getfluid(a.folder(), "z.ext", out.array()), 0);
  ASSERT_EQ(sqlite::getfluid(b.folder(), "z.ext", out.array()), 1);
  EXPECT_EQ(out[0], "file in B");
  EXPECT_EQ(sqlite::getfluidnames(a.folder(), "Cubix", out.array()), 1);
  EXPECT_EQ(sqlite::getfluidnames(b.folder(), "Cubix", out.array()), 2);
  // Going back to A after B must give A's record again, and blanks after the folder's separator
  // are ignored.
  EXPECT_EQ(sqlite::getfluid(a.folder() + "   ", "x.ext", out.array()), 1);
  EXPECT_EQ(out[0], "from A");
}

TEST(Reader, NamesThatWouldLeaveTheFolderAreNotFound) {
  TempDir dir;
  const auto sub = dir.path() / "sub";
  std::filesystem::create_directory(sub);
  write_file(dir.path() / "secret.ext", "outside\n");
  // On a POSIX system the backslash is an ordinary character, so this file really exists inside
  // the folder. A result of 0 therefore comes from refusing the name, not from a missing file.
  write_file(sub / "a\\b", "backslash\n");
  {
    Db db(sub / "Fluids");
    // Two of the names are also stored as records, so the name has to be refused for the database
    // lookup as well as for the file.
    db.record("../secret.ext", {"stored under a path"});
    db.record("..", {"dots"});
  }
  const std::string folder = sub.string() + "/";
  // The explicit lengths 11 and 16 keep the NUL characters in the names; built from the literal
  // alone, the strings would end at the first NUL.
  const std::vector<std::string> names = {"../secret.ext", "./../secret.ext", "..", "a\\b",
                                          std::string("secret.ext\0", 11), std::string("a\0/../secret.ext", 16),
                                          "", "   ", "sub/../../secret.ext"};
  for (const auto& n : names) {
    Lines out(255, 255);
    EXPECT_EQ(sqlite::getfluid(folder, n, out.array()), 0) << n;
    EXPECT_EQ(sqlite::getuserdefinedfluid(folder, n, out.array()), 0) << n;
    EXPECT_TRUE(out.untouched_from(0)) << n;
  }
}

// SQLite reads file names beginning with "file:" as URIs; a folder so named is still a folder.
TEST(Reader, FolderNamedLikeAUriIsAPath) {
  TempDir dir;
  // The folder text has to begin with "file:", which an absolute path can't, so the test moves
  // into the temporary folder and uses a relative one.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  std::filesystem::create_directory(dir.path() / "file:x");
  { Db(dir.path() / "file:x" / "Fluids").record("u.ext", {"relative"}); }
  Lines out(255, 255);
  ASSERT_EQ(sqlite::getfluid("file:x/", "u.ext", out.array()), 1);
  EXPECT_EQ(out[0], "relative");
}

// The model libraries reach the reader by name with blank-padded fields.
TEST(Reader, ExportedProceduresAreFoundByNameAndRespectTheFieldSizes) {
  TempDir dir;
  {
    Db db(dir.path() / "Fluids");
    db.record("m.ext", numbered(3), "Enthalpix");
    db.record("p.pgd", {"gas"}, "Polygas");
  }
  using GetFluid = int(const char*, const char*, char*, const int*, std::size_t, std::size_t, std::size_t);
  // Both procedures take the same parameters, so one function type serves for both. The three
  // sizes at the end are the lengths of the folder, of the name and of one output field.
  auto* getfluid = reinterpret_cast<GetFluid*>(common::resolve_symbol("fluiddb_getfluid"));
  auto* getnames = reinterpret_cast<GetFluid*>(common::resolve_symbol("fluiddb_getfluidnames"));
  ASSERT_NE(getfluid, nullptr);
  ASSERT_NE(getnames, nullptr);

  std::string folder = dir.folder();
  // Blanks fill the folder and the name to 256 characters, and that full size is passed as their
  // length.
  folder.resize(256, ' ');
  std::string name = "m.ext";
  name.resize(256, ' ');
  Lines out(255, 255);
  const int n255 = 255;
  EXPECT_EQ(getfluid(folder.data(), name.data(), out.data(), &n255, 256, 256, 255), 3);
  EXPECT_EQ(out[1], numbered(3)[1]);
  EXPECT_TRUE(out.untouched_from(3));

  Lines two(2, 255);
  const int n2 = 2;
  // The length 5 covers just "m.ext" in the padded buffer, so a name without padding works too.
  // The count of 2 limits the three stored lines.
  EXPECT_EQ(getfluid(folder.data(), name.data(), two.data(), &n2, 256, 5, 255), 2);
  EXPECT_TRUE(two.untouched_from(2));
  const int zero = 0;
  EXPECT_EQ(getfluid(folder.data(), name.data(), two.data(), &zero, 256, 5, 255), 0);
  // A null count is treated like a count of 0: nothing is written and the result is 0.
  EXPECT_EQ(getfluid(folder.data(), name.data(), two.data(), nullptr, 256, 5, 255), 0);

  std::string lib = "polygas";
  Lines names(500, 256);
  const int n500 = 500;
  // The library is passed unpadded with its own length, and its lower case still matches
  // "Polygas".
  EXPECT_EQ(getnames(folder.data(), lib.data(), names.data(), &n500, 256, lib.size(), 256), 1);
  EXPECT_EQ(names[0], "p.pgd");
}

}  // namespace
