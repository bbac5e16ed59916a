// The ".cbx" readers: the layout, the two forms, the value syntax and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/adapters/cbx_data.hpp"
#include "fluiddb/fixture.hpp"

namespace {

using cbx_data::Data;
using fluiddb_test::Db;
using fluiddb_test::TempDir;
using fluiddb_test::write_file;

// Distinct values for every cell, so a misplaced column, line or group shows.
double comp_value(int k, int i) { return k * 100 + i + 0.125; }
// Row i ends at i*10 + 10 and row i + 1 starts one higher (group 1: 1020.5 at i=1, j=10, then
// 1021.5 at i=2, j=1), so no two cells agree. The .5 also sets these apart from the .125 of the
// component values.
double pair_value(int p, int i, int j) { return p * 1000 + i * 10 + j + 0.5; }

// std::to_string writes six decimals, so .125 and .5 pass through the text without loss.
std::string row(double (*f)(int, int), int k) {
  std::string s;
  for (int i = 1; i <= 10; ++i) {
    if (i > 1) s += ' ';
    s += std::to_string(f(k, i));
  }
  return s;
}

// The 79-line text of the layout, model code 4 with `count` components; blank
// separator lines unless `separator` holds text.
std::vector<std::string> text(int count = 3, std::string separator = "") {
  std::vector<std::string> l;
  l.push_back("test fluid");
  l.push_back("4 ");
  l.back() += std::to_string(count);
  l.push_back("heading a");
  l.push_back("heading b");
  for (int k = 1; k <= 16; ++k) l.push_back(row(comp_value, k));
  l.push_back("pairs");
  l.push_back("-----");
  for (int p = 1; p <= 5; ++p) {
    if (p > 1) l.push_back(separator);
    for (int i = 1; i <= 10; ++i) {
      std::string s;
      for (int j = 1; j <= 10; ++j) {
        // Commas here and blanks in the component lines, so that a full text exercises both ways
        // of parting values.
        if (j > 1) s += ", ";
        s += std::to_string(pair_value(p, i, j));
      }
      l.push_back(s);
    }
  }
  l.push_back("reference");
  l.push_back("T P");
  l.push_back("25.5 1.01325");
  return l;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// ASSERT leaves this helper at the first wrong cell, which spares the log hundreds of follow-up
// failures; the calling test itself goes on.
void expect_layout(const Data& d, int count = 3) {
  EXPECT_EQ(d.model_code, 4);
  EXPECT_EQ(d.count, count);
  for (int k = 1; k <= 16; ++k)
    for (int i = 1; i <= 10; ++i) ASSERT_DOUBLE_EQ(d.param(k, i), comp_value(k, i)) << k << "," << i;
  for (int p = 1; p <= 5; ++p)
    for (int i = 1; i <= 10; ++i)
      for (int j = 1; j <= 10; ++j) ASSERT_DOUBLE_EQ(d.pair(p, i, j), pair_value(p, i, j)) << p << i << j;
  EXPECT_DOUBLE_EQ(d.t_ref, 25.5);
  EXPECT_DOUBLE_EQ(d.p_ref, 1.01325);
}

// A Data filled with a marker, to see that a refused read leaves it alone.
Data marked() {
  // -7 occurs nowhere in the test text, so a cell that was written cannot pass for the marker.
  Data d;
  d.model_code = -7;
  d.count = -7;
  d.comp.fill(-7.0);
  d.pairs.fill(-7.0);
  d.t_ref = d.p_ref = -7.0;
  return d;
}

// Exact comparison is right here: the marker is only stored, never computed with. A single changed
// cell gives false, so a read that stops halfway and has already filled its output is caught as
// well.
bool untouched(const Data& d) {
  for (double v : d.comp)
    if (v != -7.0) return false;
  for (double v : d.pairs)
    if (v != -7.0) return false;
  return d.model_code == -7 && d.count == -7 && d.t_ref == -7.0 && d.p_ref == -7.0;
}

// A "Fluids" database in `dir` holding the records, written in one transaction.
void write_db(const TempDir& dir, const std::vector<std::pair<std::string, std::vector<std::string>>>& records) {
  // The database object is destroyed when this function returns, before the test starts reading
  // the file.
  Db db(dir.path() / "Fluids");
  db.exec("BEGIN");
  for (const auto& [name, lines] : records) db.record(name, lines, "Cubix");
  db.exec("COMMIT");
}

TEST(CbxData, FileAndRecordOfTheSameTextGiveTheSameData) {
  TempDir dir;
  const auto lines = text();
  write_file(dir.path() / "mix.cbx", joined(lines));
  write_db(dir, {{"rec.cbx", lines}});
  // One result for each way in: plain file, database record, and plain file through the record
  // reader. Parsing the same text must give identical bits, hence EXPECT_EQ on whole arrays.
  Data f, r, fb;
  EXPECT_EQ(cbx_data::load_file("Cubix", (dir.path() / "mix.cbx").string(), f), "No errors");
  EXPECT_EQ(cbx_data::load_record("Cubix", dir.folder(), "rec.cbx", r), "No errors");
  // the database reader's fallback to the plain file of the record's name
  EXPECT_EQ(cbx_data::load_record("Cubix", dir.folder(), "mix.cbx", fb), "No errors");
  expect_layout(f);
  EXPECT_EQ(f.comp, r.comp);
  EXPECT_EQ(f.pairs, r.pairs);
  EXPECT_EQ(f.comp, fb.comp);
  EXPECT_EQ(f.pairs, fb.pairs);
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.model_code, 4);
  EXPECT_DOUBLE_EQ(r.t_ref, 25.5);
}

TEST(CbxData, RecordNeedsAll79LinesAndIgnoresMore) {
  // Separators that hold text show that the record form passes over these lines by their position;
  // taken as values, "sep" would be refused.
  const auto full = text(2, "sep");
  struct Case {
    std::size_t lines;
    bool read;
  } cases[] = {{78, false}, {79, true}, {80, true}};
  for (const auto& c : cases) {
    auto lines = full;
    // At 78 the reference values are cut off, at 79 nothing changes, and at 80 the filler becomes
    // an extra last line that must not be parsed.
    lines.resize(c.lines, "9 9 9 junk x");
    TempDir dir;
    write_db(dir, {{"r.cbx", lines}});
    Data d = marked();
    const std::string msg = cbx_data::load_record("Cubix", dir.folder(), "r.cbx", d);
    if (c.read) {
      EXPECT_EQ(msg, "No errors") << c.lines;
      expect_layout(d, 2);
    } else {
      // A record with too few lines is reported as an opening error; one with enough lines but
      // unfit contents gives a reading error, as the refusal test below expects.
      EXPECT_EQ(msg, "Error in Cubix: error opening fluid r.cbx") << c.lines;
      EXPECT_TRUE(untouched(d));
    }
  }
}

TEST(CbxData, SeventyFiveLinesWithoutSeparatorsAreAFileButNoRecord) {
  auto lines = text();
  // drop the four blank separators (lines 33, 44, 55, 66)
  for (int n : {66, 55, 44, 33}) lines.erase(lines.begin() + (n - 1));
  ASSERT_EQ(lines.size(), 75u);
  TempDir dir;
  write_file(dir.path() / "short.cbx", joined(lines));
  Data f;
  EXPECT_EQ(cbx_data::load_file("Cubix", (dir.path() / "short.cbx").string(), f), "No errors");
  expect_layout(f);
  Data r = marked();
  // No database is written here, so the text comes from the plain file, yet the record form's rule
  // of 79 lines still applies to its 75. The program name given by the caller appears in the
  // message.
  EXPECT_EQ(cbx_data::load_record("freeCubix", dir.folder(), "short.cbx", r),
            "Error in freeCubix: error opening fluid short.cbx");
  EXPECT_TRUE(untouched(r));
}

TEST(CbxData, ValueSyntax) {
  // line index (0-based) 5 holds parameter 2 (the mole fractions)
  struct Case {
    const char* line;
    std::vector<double> want;
  } cases[] = {
      {"4*0.5, 6*0", {0.5, 0.5, 0.5, 0.5, 0, 0, 0, 0, 0, 0}},
      {"1 2 3 4 5 6 7 8 9 10 11 12", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"1.5d0 2E-1 .3 4. -5 +6 7e+1 8,9,10", {1.5, 0.2, 0.3, 4, -5, 6, 70, 8, 9, 10}},
      // "/" leaves the rest as the preset zero; a null value too
      {"0.25 0.75 /", {0.25, 0.75, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"1,,3 4 5 6 7 8 9 10", {1, 0, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const auto& c : cases) {
    auto lines = text(2, "");  // blank separators: the file form's
    lines[5] = c.line;
    Data r, f;
    EXPECT_TRUE(cbx_data::read_record(lines, r)) << c.line;
    std::size_t n = 0;
    // The line source hands out one line per call and answers false once the vector is used up.
    EXPECT_TRUE(cbx_data::read_sequential(
        [&](std::string& l) { return n < lines.size() ? (l = lines[n++], true) : false; }, f))
        << c.line;
    for (int i = 1; i <= 10; ++i) {
      EXPECT_DOUBLE_EQ(r.param(2, i), c.want[i - 1]) << c.line << " column " << i;
      EXPECT_DOUBLE_EQ(f.param(2, i), c.want[i - 1]) << c.line << " column " << i;
    }
    // The next parameter still reads 301.125: surplus values such as 11 and 12, or a line closed
    // by "/", do not shift the line after it.
    EXPECT_DOUBLE_EQ(r.param(3, 1), comp_value(3, 1));
  }
}

TEST(CbxData, TextsThatDoNotFitAreRefusedAndLeaveTheOutputsAlone) {
  struct Case {
    const char* what;
    std::size_t line;  // 1-based line replaced
    const char* text;
  } cases[] = {
      {"non-numeric value", 7, "1 2 abc 4 5 6 7 8 9 10"},
      {"short record line", 30, "1 2 3"},
      {"integer with a decimal point", 2, "4.0 2"},
      {"count 0", 2, "4 0"},
      {"count 11", 2, "4 11"},
      {"model code 3", 2, "3 2"},
      {"model code 7", 2, "7 2"},
      {"no reference values", 79, "25.5"},
  };
  TempDir dir;
  std::vector<std::pair<std::string, std::vector<std::string>>> records;
  // The index n ties a case to its record, bad0.cbx to bad7.cbx; the second loop rebuilds the same
  // name and text.
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    auto lines = text(2, "x");
    lines[cases[n].line - 1] = cases[n].text;
    records.emplace_back("bad" + std::to_string(n) + ".cbx", lines);
  }
  write_db(dir, records);
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    const auto& c = cases[n];
    auto lines = text(2, "x");
    lines[c.line - 1] = c.text;
    // The same marked Data passes through both refused reads, the direct one and the one by way of
    // the database, and is checked after each.
    Data d = marked();
    EXPECT_FALSE(cbx_data::read_record(lines, d)) << c.what;
    EXPECT_TRUE(untouched(d)) << c.what;
    const std::string name = "bad" + std::to_string(n) + ".cbx";
    EXPECT_EQ(cbx_data::load_record("Cubix", dir.folder(), name, d), "Error in Cubix: error reading fluid " + name)
        << c.what;
    EXPECT_TRUE(untouched(d)) << c.what;
  }
}

TEST(CbxData, FileThatEndsEarlyOrHoldsTextIsRefused) {
  TempDir dir;
  auto lines = text();
  lines.resize(70);
  write_file(dir.path() / "cut.cbx", joined(lines));
  auto bad = text();
  bad[9] = "1 2 3 x";
  write_file(dir.path() / "bad.cbx", joined(bad));
  for (const char* name : {"cut.cbx", "bad.cbx"}) {
    const std::string path = (dir.path() / name).string();
    Data d = marked();
    EXPECT_EQ(cbx_data::load_file("Cubix", path, d), "Error in Cubix: error reading fluid " + path);
    EXPECT_TRUE(untouched(d));
  }
}

TEST(CbxData, FileValuesRunOverLinesAndSkipBlankOnes) {
  // In the file form a read takes its values from the following lines when its
  // own line holds fewer: a component line split in two reads as one.
  auto lines = text();
  lines[4] = "1 2 3 4 5";
  lines.insert(lines.begin() + 5, "");
  lines.insert(lines.begin() + 6, "6 7 8 9 10");
  TempDir dir;
  write_file(dir.path() / "split.cbx", joined(lines));
  Data d;
  ASSERT_EQ(cbx_data::load_file("Cubix", (dir.path() / "split.cbx").string(), d), "No errors");
  for (int i = 1; i <= 10; ++i) EXPECT_DOUBLE_EQ(d.param(1, i), i);
  // Parameter 2 and the last value of the text are still in place, so the split line used up
  // exactly its own ten values.
  EXPECT_DOUBLE_EQ(d.param(2, 3), comp_value(2, 3));
  EXPECT_DOUBLE_EQ(d.p_ref, 1.01325);
}

TEST(CbxData, FilesThatCannotBeOpened) {
  TempDir dir;
  Data d = marked();
  const std::string missing = (dir.path() / "none.cbx").string();
  EXPECT_EQ(cbx_data::load_file("Cubix", missing, d), "Error in Cubix: error opening file " + missing);
  // A folder has to be refused too, although on Linux fopen can open a directory for reading.
  EXPECT_EQ(cbx_data::load_file("Cubix", dir.folder(), d), "Error in Cubix: error opening file " + dir.folder());
  EXPECT_TRUE(untouched(d));
  // names that leave the folder are not plain file names
  for (const char* name : {"../x", "a/b", ".."}) {
    EXPECT_EQ(cbx_data::load_record("Cubix", dir.folder(), std::string(name) + ".cbx", d),
              std::string("Error in Cubix: error opening fluid ") + name + ".cbx");
    const std::string msg = cbx_data::load_from_file("Cubix", name, d);
    // rfind with position 0 tests for a prefix. The folder part of the path is left unchecked,
    // only the start and the file name are compared.
    EXPECT_EQ(msg.rfind("Error in Cubix: error opening file ", 0), 0u) << msg;
    EXPECT_NE(msg.find(std::string(name) + ".cbx"), std::string::npos) << msg;
  }
  EXPECT_TRUE(untouched(d));
}

TEST(CbxData, LongFileNamesAreOpenedWithTheirFirst255Characters) {
  TempDir dir;
  std::string base = dir.folder();
  // With a folder path of 20 characters the stem gets 231, and ".cbx" makes 255. The path must not
  // exceed 251 characters, or the unsigned subtraction wraps round.
  const std::string stem(251 - base.size(), 'n');
  const std::string opened = base + stem + ".cbx";  // 255 characters
  ASSERT_EQ(opened.size(), 255u);
  write_file(opened, joined(text()));
  Data d;
  EXPECT_EQ(cbx_data::load_file("Cubix", opened + "zzz", d), "No errors");
  expect_layout(d);
}

TEST(CbxData, NamesOfTheTwoForms) {
  EXPECT_EQ(cbx_data::record_name("methanol+water   "), "methanol+water.cbx");
  const std::string f = cbx_data::file_name("Cubix", "propane  ");
  EXPECT_EQ(f.substr(f.size() - 12), "/propane.cbx");
  // only the first 255 characters of a fluid name count; names are held in 256
  const std::string longname(300, 'a');
  // The 300 letters are cut to 255, and of the ".cbx" added to them only the point fits into the
  // 256 characters held.
  EXPECT_EQ(cbx_data::record_name(longname), std::string(255, 'a') + ".");
}

TEST(CbxData, LibraryArraysOfTwentyColumnsHoldZerosBeyondTheText) {
  Data d;
  ASSERT_TRUE(cbx_data::read_record(text(1, ""), d));
  // The count does not limit the copy: with one component, columns 2 to 10 still carry the text's
  // values below.
  EXPECT_EQ(d.count, 1);
  // Filled with -1 so that the zeros beyond column 10 are seen to be written, not merely left
  // over.
  std::vector<double> par(16 * 20, -1.0), bin(5 * 20 * 20, -1.0);
  cbx_data::to_columns(d, 20, par.data(), bin.data());
  for (int i = 1; i <= 20; ++i)
    for (int k = 1; k <= 16; ++k)
      EXPECT_EQ(par[(k - 1) + 16 * (i - 1)], i <= 10 ? comp_value(k, i) : 0.0) << k << "," << i;
  // The group index runs fastest, then i, then j: p=1, i=2, j=3 lies at 5*(1 + 20*2) = 205 and
  // holds 1023.5.
  for (int j = 1; j <= 20; ++j)
    for (int i = 1; i <= 20; ++i)
      for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(bin[(p - 1) + 5 * ((i - 1) + 20 * (j - 1))], i <= 10 && j <= 10 ? pair_value(p, i, j) : 0.0)
            << p << "," << i << "," << j;
  // ten columns are the text's arrays as they stand
  std::vector<double> par10(160), bin10(500);
  cbx_data::to_columns(d, 10, par10.data(), bin10.data());
  EXPECT_TRUE(std::equal(par10.begin(), par10.end(), d.comp.begin()));
  EXPECT_TRUE(std::equal(bin10.begin(), bin10.end(), d.pairs.begin()));
}

}  // namespace
