// The fluids table: reading its fixed columns, translation of component names,
// and the fluid-name lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/interface/base.hpp"
#include "core/interface/fluidstable.hpp"
#include "support.hpp"

namespace {

using enthalpix_base::fluidstable;
using support::table_row;
using support::trimmed;

// The first line that is not blank is the table's comment, and each line after it is a row, blank
// or not. Of the seven lines written here, two blank ones and the comment are skipped, which
// leaves rows 0 to 3: water, the blank line, "short" and the ten letters.
TEST(FluidsTableReading, CommentAfterBlankLinesAndFixedColumns) {
  // The last line fills ten cells with a to j and then runs on. Its cell_critix must read "j"
  // alone, so text beyond the fixed columns must not leak into the last cell.
  const std::string path = support::write_table(
      "t1.txt", {"", "   ", "comment line", table_row({"water", "H2O", "7732-18-5", "w-kova"}),
                 "", "short", table_row({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}) + "ignored beyond"});
  ASSERT_EQ(enthalpix_base::read_fluids_table(path), "No errors");
  ASSERT_EQ(fluidstable.nfluids, 4);
  EXPECT_EQ(fluidstable.cells[0][enthalpix_base::cell_long], "water");
  EXPECT_EQ(fluidstable.cells[0][enthalpix_base::cell_cas], "7732-18-5");
  EXPECT_EQ(fluidstable.cells[0][enthalpix_base::cell_kova], "w-kova");
  EXPECT_EQ(fluidstable.cells[0][enthalpix_base::cell_pcpsaft], "");  // short line: blank cells
  EXPECT_EQ(fluidstable.cells[1][enthalpix_base::cell_long], "");     // a blank line is a row
  EXPECT_EQ(fluidstable.cells[2][enthalpix_base::cell_long], "short");
  EXPECT_EQ(fluidstable.cells[3][enthalpix_base::cell_critix], "j");
}

// Rows beyond the thousandth are dropped without an error. The first ones are kept, so of fluid0
// to fluid1004 the last in the table is fluid999.
TEST(FluidsTableReading, AtMostAThousandRows) {
  std::vector<std::string> lines = {"comment"};
  for (int i = 0; i < 1005; ++i) lines.push_back(table_row({"fluid" + std::to_string(i)}));
  ASSERT_EQ(enthalpix_base::read_fluids_table(support::write_table("t2.txt", lines)), "No errors");
  EXPECT_EQ(fluidstable.nfluids, 1000);
  EXPECT_EQ(fluidstable.cells[999][0], "fluid999");
}

// A file of blank lines counts as empty and gets the same answer as a missing one. A comment line
// is enough to make a valid table, which then has no rows.
TEST(FluidsTableReading, MissingOrEmptyFile) {
  const std::string msg = "Error in Enthalpix: file FluidsTable.txt not found or empty";
  EXPECT_EQ(enthalpix_base::read_fluids_table(testing::TempDir() + "no-such-table.txt"), msg);
  EXPECT_EQ(enthalpix_base::read_fluids_table(support::write_table("t3.txt", {"", "  "})), msg);
  ASSERT_EQ(enthalpix_base::read_fluids_table(support::write_table("t4.txt", {"only a comment"})), "No errors");
  EXPECT_EQ(fluidstable.nfluids, 0);
}

// Translates names for the model named by `model` (as createobject stores it).
std::string translate(const char* model, const std::vector<std::string>& in, std::vector<std::string>& out) {
  char msg[120];
  // The translation works for the model name stored here, so the name must be spelt canonically.
  // The message of this call is overwritten by the next one and never reaches the test.
  enthalpix_base::createobject(model, msg, std::strlen(model), sizeof msg);
  const std::string names = support::names(in, 256);
  // A result byte that the call leaves unwritten stays "#" and spoils the comparison, so the blank
  // padding is checked as well.
  std::string result(in.size() * 256, '#');
  const int n = static_cast<int>(in.size());
  // The field widths follow the other arguments in the order of the texts: names, results,
  // message.
  enthalpix_base::ex_to_libname(&n, names.data(), result.data(), msg, 256, 256, sizeof msg);
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) out.push_back(trimmed(result.data() + 256 * i, 256));
  return trimmed(msg, sizeof msg);
}

// The four inputs use the long name, the CAS number and the short name, in differing case. The
// answers keep the order of the request, whichever column matched.
TEST(FluidsTableTranslation, AnyGenericOrModelNameFindsTheRow) {
  support::use_standard_table();
  std::vector<std::string> out;
  EXPECT_EQ(translate("PCP-SAFT", {"METHANE", "74-84-0", "C3H8", "WATER"}, out), "No errors");
  EXPECT_EQ(out, (std::vector<std::string>{"methane-saf", "ethane-saf", "propane-saf", "water-saf"}));
  EXPECT_EQ(translate("Kova", {"h2o"}, out), "No errors");
  EXPECT_EQ(out, std::vector<std::string>{"water"});
  EXPECT_EQ(translate("Critix", {"water"}, out), "No errors");
  EXPECT_EQ(out, std::vector<std::string>{"water"});
  // Only the first 32 characters count, and blanks ending them are trailing blanks.
  EXPECT_EQ(translate("PCP-SAFT", {"METHANE" + std::string(25, ' ') + "x"}, out), "No errors");
  // Seven letters and 25 blanks fill the 32 characters, so the x is the 33rd and is ignored.
  EXPECT_EQ(out, std::vector<std::string>{"methane-saf"});
}

TEST(FluidsTableTranslation, DashMeansNotOffered) {
  support::use_standard_table();
  std::vector<std::string> out;
  EXPECT_EQ(translate("Polygas", {"ethane"}, out), "Component(s), ethane not found...");
  // All refused names are listed, in the order of the request. Water is found and so is not
  // mentioned.
  EXPECT_EQ(translate("Polygas", {"xenon", "ethane", "water"}, out), "Component(s), xenon, ethane not found...");
  EXPECT_EQ(translate("Critix", {"methane"}, out), "Component(s), methane not found...");
  // "-" itself names nothing (it named moist air, whose CAS cell holds it).
  EXPECT_EQ(translate("Kova", {"-"}, out), "Component(s), - not found...");
  EXPECT_EQ(translate("PCP-SAFT", {"-"}, out), "Component(s), - not found...");
  // A blank cell is a blank name, not a mark.
  EXPECT_EQ(translate("Polygas", {"propane"}, out), "No errors");
  // Propane is accepted though its translation is blank, so "No errors" does not promise a name
  // that can be used.
  EXPECT_EQ(out, std::vector<std::string>{""});
}

// Names after the first are neither looked up nor refused: "anything" and "else" come back
// unchanged without an error.
TEST(FluidsTableTranslation, CubixTranslatesTheMixtureNameOnly) {
  support::use_standard_table();
  std::vector<std::string> out;
  EXPECT_EQ(translate("Cubix", {"CH4", "anything", "else"}, out), "No errors");
  EXPECT_EQ(out, (std::vector<std::string>{"methane", "anything", "else"}));
}

TEST(FluidsTableTranslation, ModelsWithoutAColumn) {
  support::use_standard_table();
  std::vector<std::string> out;
  EXPECT_EQ(translate("Sorbixa", {"H2O"}, out), "No errors");
  EXPECT_EQ(out, std::vector<std::string>{"H2O"});
  EXPECT_EQ(translate("Tabulon", {"my-table.tbl"}, out), "No errors");  // no look-up at all
  EXPECT_EQ(out, std::vector<std::string>{"my-table.tbl"});
}

TEST(FluidsTableTranslation, MessageIsCutToTheCallersField) {
  support::use_standard_table();
  char msg[16];
  enthalpix_base::createobject("Polygas", msg, 7, sizeof msg);
  const std::string names = support::names({"ethane"}, 32);
  char out[32];
  const int n = 1;
  enthalpix_base::ex_to_libname(&n, names.data(), out, msg, 32, 32, sizeof msg);
  // The 16 characters fill the field exactly and no terminator follows, so the text is compared by
  // length.
  EXPECT_EQ(std::string(msg, sizeof msg), "Component(s), et");
}

// The buffer is static and keeps the names of the call before. The blank expected at entry n shows
// that a shorter list does not end in old names. That check needs n below 1000, the number of
// fields.
std::vector<std::string> list(const char* type, const char* model, std::string& msg) {
  static char names[1000 * 40];
  char m[120];
  int n = -1;
  enthalpix_base::getfluidnames(type, model, &n, names, m, std::strlen(type), std::strlen(model), 40, sizeof m);
  msg = trimmed(m, sizeof m);
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back(trimmed(names + 40 * i, 40));
  EXPECT_EQ(trimmed(names + 40 * n, 40), "");
  return v;
}

// The type may be given in full or by its first letter, in either case. Polygas leaves out ethane,
// which is marked "-", but keeps propane, whose cell is only blank.
TEST(FluidNameLists, GenericNamesOfAModel) {
  support::use_standard_table();
  std::string msg;
  EXPECT_EQ(list("long", "all", msg), (std::vector<std::string>{"water", "methane", "ethane", "propane"}));
  EXPECT_EQ(list("S", "polygas", msg), (std::vector<std::string>{"H2O", "CH4", "C3H8"}));
  EXPECT_EQ(list("cas", "Critix", msg), (std::vector<std::string>{"7732-18-5"}));
  EXPECT_EQ(list("C", "IF97", msg), (std::vector<std::string>{"7732-18-5"}));
  EXPECT_EQ(list("l", "sorbixa", msg), (std::vector<std::string>{"lithiumbromide/water"}));
  EXPECT_EQ(list("s", "NH3-H2O", msg), (std::vector<std::string>{"NH3/H2O"}));
  EXPECT_EQ(msg, "No errors");
  EXPECT_TRUE(list("x", "IF97", msg).empty());
  EXPECT_EQ(msg, "Error in Enthalpix: type of name ('long', 'short', 'CAS') not recognized...");
  // The tbl_ prefix is not taken here, although setfluid accepts it.
  EXPECT_TRUE(list("long", "tbl_cubix", msg).empty());
  EXPECT_EQ(msg, "Error in Enthalpix: invalid model name");
}

TEST(FluidNameLists, ModelsOwnNames) {
  support::use_standard_table();
  static char names[1000 * 20];
  char m[120];
  int n = -1;
  enthalpix_base::getcompset("PCP-SAFT", &n, names, m, 8, 20, sizeof m);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(trimmed(names + 20 * 3, 20), "propane-saf");
  enthalpix_base::getcompset("polygas", &n, names, m, 7, 20, sizeof m);
  // The row marked "-" is skipped and the blank cell is counted, so propane moves from index 3 to
  // index 2.
  EXPECT_EQ(n, 3);
  EXPECT_EQ(trimmed(names + 20 * 2, 20), "");  // propane's blank cell
  enthalpix_base::getcompset("IF97", &n, names, m, 4, 20, sizeof m);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(trimmed(m, sizeof m), "Warning: for IF97 only component H2O available; no need to specify...");
  // "all" is valid for getfluidnames but not here, where the names come from one model's column.
  enthalpix_base::getcompset("all", &n, names, m, 3, 20, sizeof m);
  EXPECT_EQ(trimmed(m, sizeof m), "Error in Enthalpix: invalid model name");
}

// The table of the fluid folder, as the build installs it.
TEST(FluidsTableFile, OurTableReadsAndMapsWater) {
  char msg[120];
  // This replaces whatever table an earlier test left in the shared fluidstable.
  enthalpix_base::readfluidstable(msg, sizeof msg);
  ASSERT_EQ(trimmed(msg, sizeof msg), "No errors") << enthalpix_base::fluids_table_path();
  ASSERT_GT(fluidstable.nfluids, 30);
  EXPECT_EQ(fluidstable.cells[0][enthalpix_base::cell_long], "water");
  EXPECT_EQ(fluidstable.cells[0][enthalpix_base::cell_short], "H2O");
  EXPECT_EQ(fluidstable.cells[0][enthalpix_base::cell_cas], "7732-18-5");
  // Every generic name names one fluid only (mixtures have no CAS number: a blank cell names nothing).
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < fluidstable.nfluids; ++r)
      for (int k = r + 1; k < fluidstable.nfluids; ++k)
        if (!fluidstable.lower[r][c].empty()) {
          // Each row is compared with later rows only, so a clash is reported once per pair, with
          // the cell of the earlier row.
          EXPECT_NE(fluidstable.lower[r][c], fluidstable.lower[k][c]) << fluidstable.cells[r][c];
        }
}

}  // namespace
