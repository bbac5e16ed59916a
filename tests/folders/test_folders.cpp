#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/config_env.hpp"
#include "common/textfield.hpp"
#include "core/folders/folders.hpp"

namespace fs = std::filesystem;
using testenv::TempHome;

namespace {

const std::string kFixed = "/opt/Enthalpix/fluids/";

std::string call_modulepath(const std::string& name, std::size_t len = 256) {
  std::string r(len, '#');
  modulepath(r.data(), r.size(), name.data(), name.size());
  return r;
}

std::string call_fluidpath(const std::string& name, std::size_t len = 256) {
  std::string r(len, '#');
  fluidpath(r.data(), r.size(), name.data(), name.size());
  return r;
}

std::string padded(const std::string& s, std::size_t len = 256) { return s + std::string(len - s.size(), ' '); }

}  // namespace

using DataFolder = TempHome;

// The folder a value that names no data folder gives: the fixed folder where it
// holds data, else the fluid folder beside the libraries (build/fluids here).
std::string unnamed_data_folder() {
  return folders::holds_data(kFixed) ? kFixed : std::string(ENTHALPIX_BUILD_DIR) + "/fluids/";
}

TEST_F(DataFolder, FromTheConfiguredValue) {
  struct Case { const char* value; std::string folder; };
  const Case cases[] = {
      {"/data/fluids", "/data/fluids/"},
      {"/data/fluids/", "/data/fluids//"},  // a value ending with "/" gains a second one
      {"", unnamed_data_folder()},
      {"x", unnamed_data_folder()},         // one character: separator at position 2
      {"ab", "ab/"},
      {"C:\\data", "C:\\data/"},
      {"/opt/Enthalpix/fluids", kFixed},   // named, so kept whether it holds data or not
  };
  for (const auto& c : cases) {
    setenv("ENTHALPIX_DATA", c.value, 1);
    EXPECT_EQ(call_modulepath("Cubix"), padded(c.folder)) << c.value;
    EXPECT_EQ(folders::modulepath("Critix"), c.folder) << c.value;
  }
}

TEST_F(DataFolder, FromTheHomeFileAtEveryCall) {
  testenv::write_file(dir() / ".enthalpixrc", "ENTHALPIX_DATA=/first\n");
  EXPECT_EQ(folders::modulepath("PCP-SAFT"), "/first/");
  testenv::write_file(dir() / ".enthalpixrc", "ENTHALPIX_DATA=/second\n");
  EXPECT_EQ(folders::modulepath("PCP-SAFT"), "/second/");
}

// With no setting anywhere, the data folder is the fixed folder only where that
// holds data; on a machine without it (an installed prefix, a build tree) it is
// the fluid folder, so the Critix files and the "BIPs.mix" record are found there.
TEST_F(DataFolder, UnsetEverywhereGivesFluidFolderWithoutFixedDataAndMessage) {
  if (testenv::system_config_exists()) GTEST_SKIP() << "/etc/enthalpix.conf exists; this case needs it absent";
  if (folders::holds_data(kFixed)) GTEST_SKIP() << kFixed << " holds data; this case needs it empty or absent";
  unsetenv("HOME");
  const std::string fluids = std::string(ENTHALPIX_BUILD_DIR) + "/fluids/";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(call_modulepath("Cubix"), padded(fluids));
  EXPECT_EQ(folders::modulepath("Critix"), fluids);
  const std::string message = "Enthalpix variable not set in /etc/enthalpix.conf, ~/.enthalpixrc or $ENTHALPIX_DATA\n";
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), message + message);
  EXPECT_TRUE(fs::exists(fluids + "water.cr"));  // the Critix file; "BIPs.mix" is a record of "Fluids" there
}

// A home file without a matching line names no folder either.
TEST_F(DataFolder, HomeFileWithoutTheSettingGivesTheSameFolder) {
  testenv::write_file(dir() / ".enthalpixrc", "OTHER=/x\n");
  EXPECT_EQ(folders::modulepath("PCP-SAFT"), unnamed_data_folder());
}

TEST_F(DataFolder, HoldsDataOnlyWithARegularFile) {
  const fs::path empty = dir() / "empty";
  const fs::path nested = dir() / "nested";
  fs::create_directories(empty);
  fs::create_directories(nested / "sub");
  EXPECT_FALSE(folders::holds_data((dir() / "missing/").string()));
  EXPECT_FALSE(folders::holds_data(empty.string() + "/"));
  EXPECT_FALSE(folders::holds_data(nested.string() + "/"));  // a sub-folder is no data
  testenv::write_file(empty / "BIPs.mix", "x\n");
  EXPECT_TRUE(folders::holds_data(empty.string() + "/"));
  EXPECT_FALSE(folders::holds_data((empty / "BIPs.mix").string()));  // a file is no folder
}

TEST_F(DataFolder, LongValueIsCutOnlyAtTheField) {
  const std::string value = "/" + std::string(600, 'd');
  setenv("ENTHALPIX_DATA", value.c_str(), 1);
  EXPECT_EQ(folders::modulepath("x"), value + "/");
  EXPECT_EQ(call_modulepath("x"), value.substr(0, 256));
  EXPECT_EQ(call_modulepath("x", 8), "/ddddddd");
}

TEST(DataFolderRule, OnModuleFileNames) {
  struct Case { const char* text; std::string folder; };
  const Case cases[] = {
      {"/data/will_be_removed   ", "/data/"},
      {"/will_be_removed", kFixed},
      {"a/will_be_removed", kFixed},  // separator at position 2
      {"ab/will_be_removed", "ab/"},
      {"no separator", kFixed},
      {"", kFixed},
      {"/a\\b/c", "/a\\b/"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(folders::data_folder_from(c.text), c.folder) << c.text;
    EXPECT_EQ(folders::names_data_folder(c.text), c.folder != kFixed) << c.text;
  }
}

TEST(FluidFolderRule, OnLibraryPaths) {
  struct Case { const char* path; std::string folder; };
  const Case cases[] = {
      {"/opt/Enthalpix/lib/libPortix.dylib", "/opt/Enthalpix/fluids/"},
      {"/lib/libPortix.dylib", kFixed},  // cut position 1
      {"/libPortix.dylib", kFixed},
      {"lib/libPortix.dylib", "lib/fluids/"},  // single separator at position 4
      {"ab/libPortix.so", "ab/fluids/"},
      {"a/libPortix.so", kFixed},              // cut position 2
      {"libPortix.so", kFixed},
      {"", kFixed},
      {"      ", kFixed},
      {"/home/u/build/lib/libPortix.so   ", "/home/u/build/fluids/"},
      {"C:\\Enthalpix\\bin\\Portix.dll", "C:\\Enthalpix\\fluids/"},
  };
  for (const auto& c : cases) EXPECT_EQ(folders::fluid_folder_from(c.path), c.folder) << c.path;
}

TEST(FluidFolder, NextToTheLibraryFolderOfTheBuild) {
  // libPortix lies in build/lib, so the fluid folder is build/fluids.
  const std::string expected = std::string(ENTHALPIX_BUILD_DIR) + "/fluids/";
  EXPECT_EQ(folders::fluidpath("Enthalpix.dll"), expected);
  EXPECT_EQ(call_fluidpath("Cubix"), padded(expected));
  EXPECT_EQ(call_fluidpath("Polygas"), call_fluidpath("Cubix"));
  EXPECT_EQ(call_fluidpath("", 5), expected.substr(0, 5));
}

// ---------------------------------------------------------------- searchdirectory

class Search : public TempHome {
 protected:
  static constexpr std::size_t kEntries = 500;

  // Calls the exported procedure with entries of `len` characters, prefilled
  // with '#' so that every character written shows.
  std::vector<std::string> search(const std::string& folder, const std::string& pattern, std::size_t len = 256) {
    std::string buf(kEntries * len, '#');
    searchdirectory(folder.data(), pattern.data(), buf.data(), folder.size(), pattern.size(), len);
    std::vector<std::string> entries;
    for (std::size_t k = 0; k < kEntries; ++k) entries.push_back(buf.substr(k * len, len));
    return entries;
  }
  static const std::string& pat() {
    static const std::string p = std::string("*.cbx") + '\0';
    return p;
  }
};

TEST_F(Search, MissingFolderGivesBlankEntries) {
  auto entries = search((dir() / "missing/").string(), pat());
  for (const auto& e : entries) ASSERT_EQ(e, std::string(256, ' '));
}

TEST_F(Search, NamesAreNulFilledAndShortMatchesListed) {
  for (const char* n : {"a.cbx", "b.cb", "c.pgd", "d.CBX"}) testenv::write_file(dir() / n, "x");
  // Trailing blanks of the folder are ignored.
  auto entries = search(dir().string() + "/   ", pat());
  std::set<std::string> names;
  for (std::size_t k = 0; k < 2; ++k) {
    std::string n(common::ftrim_nul(entries[k].data(), entries[k].size()));
    EXPECT_EQ(entries[k], n + std::string(256 - n.size(), '\0'));
    names.insert(n);
  }
  EXPECT_EQ(names, (std::set<std::string>{"a.cbx", "b.cb"}));
  for (std::size_t k = 2; k < kEntries; ++k) ASSERT_EQ(entries[k], std::string(256, ' ')) << k;
}

TEST_F(Search, EntriesLongerThanTheListingField) {
  testenv::write_file(dir() / "a.cbx", "x");
  auto entries = search(dir().string() + "/", pat(), 300);
  EXPECT_EQ(entries[0], "a.cbx" + std::string(251, '\0') + std::string(44, ' '));
  EXPECT_EQ(entries[1], std::string(300, ' '));
  auto shorter = search(dir().string() + "/", pat(), 3);
  EXPECT_EQ(shorter[0], "a.c");
  EXPECT_EQ(shorter[1], "   ");
}

TEST_F(Search, AtMostFiveHundredNames) {
  const fs::path d = dir() / "many";
  fs::create_directories(d);
  for (int i = 0; i < 600; ++i) testenv::write_file(d / std::string("f").append(std::to_string(i)).append(".cbx"), "");
  auto entries = search(d.string() + "/", pat());
  std::set<std::string> names;
  for (const auto& e : entries) names.insert(std::string(common::ftrim_nul(e.data(), e.size())));
  EXPECT_EQ(names.size(), kEntries);
  EXPECT_EQ(names.count(""), 0u);
  EXPECT_EQ(folders::searchdirectory(d.string() + "/", pat()).size(), kEntries);
}

TEST_F(Search, ListingIsClosedAfterwards) {
  testenv::write_file(dir() / "a.cbx", "x");
  testenv::write_file(dir() / "b.cbx", "x");
  EXPECT_EQ(folders::searchdirectory(dir().string() + "/", pat()).size(), 2u);
  // A second search over the same folder starts afresh.
  EXPECT_EQ(folders::searchdirectory(dir().string() + "/", pat()).size(), 2u);
}
