// The mixture list of libCubix from each source: the "*.cbx" files of the data
// folder, or the names of library "Cubix" in the folder's "Fluids" database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/textfield.hpp"
#include "cubix/entry.hpp"
#include "fluiddb/fixture.hpp"

namespace {

// Runs fluidsset on a temporary folder named by ENTHALPIX_DATA and reads the mixture names back
// from one flat buffer of fixed-width fields. Each test fills its own folder first, then makes the
// call and checks the count and the trimmed fields. The last test goes through the exported
// cx3_fluidsset, where the build picks the source.
constexpr std::size_t kLen = 256;

// The '#' fill tells a field that was never written from one that was blanked. Field k starts at k
// * kLen, so field 3 starts at 768.
struct Listing {
  std::string fields = std::string(500 * kLen, '#');
  int count = -1;
  std::string name(int k) const { return std::string(common::ftrim(fields.data() + k * kLen, kLen)); }
};

Listing list(cubix_entry::FluidSource source, const fluiddb_test::TempDir& dir) {
  setenv("ENTHALPIX_DATA", dir.path().c_str(), 1);
  Listing l;
  l.count = cubix_entry::fluidsset(source, l.fields.data(), kLen);
  return l;
}

TEST(FluidsSet, TheFolderSourceListsTheCbxFilesWithoutExtension) {
  fluiddb_test::TempDir dir;
  for (const char* f : {"methanol+water.cbx", "propane.cbx", "benzene+toluene.cbx", "water.cr", "notes.txt"})
    fluiddb_test::write_file(dir.path() / f, "x\n");
  std::filesystem::create_directory(dir.path() / "sub.cbx");  // a folder is no record
  const Listing l = list(cubix_entry::FluidSource::Folder, dir);
  ASSERT_EQ(l.count, 3);
  std::vector<std::string> names = {l.name(0), l.name(1), l.name(2)};
  // Directory iteration has no fixed order, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"benzene+toluene", "methanol+water", "propane"}));
  // The folder source blanks the field after the last name; an untouched one would still read as
  // '#'.
  EXPECT_EQ(l.name(3), "");
  EXPECT_EQ(cubix_entry::mixture_folder, dir.folder());
}

TEST(FluidsSet, TheDatabaseSourceListsTheCubixNames) {
  fluiddb_test::TempDir dir;
  {
    // The inner block destroys db before the listing reads the file.
    fluiddb_test::Db db(dir.path() / "Fluids");
    db.fluid("methanol+water.cbx", "Cubix");
    db.fluid("water.cr", "Critix");
    db.fluid("propane.cbx", "Cubix");
    db.fluid("noextension", "Cubix");
  }
  const Listing l = list(cubix_entry::FluidSource::Database, dir);
  // The Critix entry is left out, but the name without an extension still counts.
  ASSERT_EQ(l.count, 3);
  EXPECT_EQ(l.name(0), "methanol+water");
  EXPECT_EQ(l.name(1), "propane");
  EXPECT_EQ(l.name(2), "");  // a name without a '.' comes back blank
  EXPECT_EQ(l.fields[3 * kLen], '#');  // names beyond the count are left alone
}

TEST(FluidsSet, AnEmptyFolderListsNothing) {
  fluiddb_test::TempDir dir;
  for (auto source : {cubix_entry::FluidSource::Folder, cubix_entry::FluidSource::Database})
    EXPECT_EQ(list(source, dir).count, 0);
}

TEST(FluidsSet, TheExportUsesTheBuildsSource) {
  fluiddb_test::TempDir dir;
  fluiddb_test::write_file(dir.path() / "a.cbx", "x\n");
  {
    fluiddb_test::Db db(dir.path() / "Fluids");
    db.fluid("b.cbx", "Cubix");
    db.fluid("c.cbx", "Cubix");
  }
  setenv("ENTHALPIX_DATA", dir.path().c_str(), 1);
  Listing l;
  cx3_fluidsset(&l.count, l.fields.data(), kLen);
  // The folder holds one record and the database two, so the count alone shows which source was
  // read.
  EXPECT_EQ(l.count, CUBIX_FLUID_SOURCE_DATABASE ? 2 : 1);
}

}  // namespace
