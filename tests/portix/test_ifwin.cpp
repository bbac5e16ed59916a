/*
 * Checks a portability layer that finds the configured data folder and lists the files in it by
 * extension. A configured value passes from the environment or a configuration file through
 * getmodulefilename into a fixed-length character field, and the helpers trim that field and take
 * the dummy part off again. The listing calls share one open folder within the process, so
 * findfirstfile has to come before findnextfile, and findclose ends the listing. The last group
 * calls the C-style routines directly and pins down how each terminates, fills and cuts its output
 * field.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/config_env.hpp"
#include "common/textfield.hpp"
#include "portix/ifwin.hpp"
#include "portix/sysapi.hpp"

namespace fs = std::filesystem;
using testenv::SystemConfig;
using testenv::TempHome;

namespace {

const std::string kMessage = "Enthalpix variable not set in /etc/enthalpix.conf, ~/.enthalpixrc or $ENTHALPIX_DATA\n";

// The answer of getmodulefilename in a field of `len` characters.
std::string module_file_name(std::size_t len = 1024) {
  // The '#' fill makes a position that the routine leaves unwritten show up in the comparisons.
  std::string f(len, '#');
  const int h = 0, size = static_cast<int>(len);
  EXPECT_EQ(ifwin::getmodulefilename(&h, f.data(), &size, f.size()), 0);
  return f;
}

// The configured value as getmodulefilename reports it (the dummy part removed).
std::string configured() {
  // Only blank padding may be trimmed before the suffix test: "/data/will_be_removed" plus blanks
  // gives "/data", and "/will_be_removed" alone gives "". An empty result therefore does not tell
  // an empty value from a missing one, which is why several tests also look at stderr.
  std::string f = std::string(common::rtrim(module_file_name()));
  const std::string dummy = "/will_be_removed";
  EXPECT_TRUE(f.size() >= dummy.size() && f.compare(f.size() - dummy.size(), dummy.size(), dummy) == 0) << f;
  return f.substr(0, f.size() - dummy.size());
}

}  // namespace

using ConfigFile = TempHome;

// The rule for a line of a configuration file, read from the home file.
TEST_F(ConfigFile, LineMatching) {
  struct Case { const char* text; const char* value; };
  // The first line that assigns the variable decides, even with an empty value, so "/late" is not
  // reached. Text before the name is tolerated, as "export " and "#" show, but the name must be
  // followed directly by "=".
  const Case cases[] = {
      {"ENTHALPIX_DATA=/data/fluids\n", "/data/fluids"},
      {"export ENTHALPIX_DATA=/data/fluids\n", "/data/fluids"},
      {"ENTHALPIX_DATA = /data\n", ""},        // a blank before "="
      {"ENTHALPIX_DATA=/a=b\n", ""},           // a later "="
      {"ENTHALPIX_DATA2=/x\n", ""},
      {"#ENTHALPIX_DATA=/x\n", "/x"},          // no comment syntax
      {"ENTHALPIX_DATA=/y\nENTHALPIX_DATA=/x\n", "/y"},
      {"OTHER=1\n\nENTHALPIX_DATA=/z", "/z"},  // no line end after the last line
      {"ENTHALPIX_DATA=/w\r\n", "/w"},         // Windows line end
      {"ENTHALPIX_DATA=\nENTHALPIX_DATA=/late\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    home_file(c.text);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(configured(), c.value) << c.text;
    // A home file is in place for each case, so a lookup that finds no value in it stays silent;
    // the message belongs to the case where no source exists at all.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.text;
  }
}

TEST_F(ConfigFile, ValueKeepsTrailingBlanksButFolderDropsThem) {
  home_file("ENTHALPIX_DATA=/v  \n");
  EXPECT_EQ(portix::config_value("ENTHALPIX_DATA"), "/v  ");
  EXPECT_EQ(configured(), "/v");
}

TEST_F(ConfigFile, LongLinesAreNotCut) {
  const std::string value = "/" + std::string(1500, 'p');
  home_file("ENTHALPIX_DATA=" + value + "\n");
  // The value has 1501 characters, more than the 1024 of the default field, so the full length can
  // only be checked through config_value.
  EXPECT_EQ(portix::config_value("ENTHALPIX_DATA"), value);
  // The field of 256 characters is cut at its end only.
  std::string f = module_file_name(256);
  // The value alone fills the field and leaves no room for the dummy part, so configured() would
  // not work here.
  EXPECT_EQ(f, value.substr(0, 256));
}

TEST_F(ConfigFile, LongHomePathIsUsed) {
  // A HOME path longer than 512 bytes is still followed.
  fs::path deep = dir();
  // Six names of 100 characters with their separators add 606 characters to the path, while each
  // single name stays within the usual limit of 255.
  for (int i = 0; i < 6; ++i) deep /= std::string(100, static_cast<char>('a' + i));
  fs::create_directories(deep);
  testenv::write_file(deep / ".enthalpixrc", "ENTHALPIX_DATA=/deep\n");
  ASSERT_GT(deep.string().size(), 512u);
  setenv("HOME", deep.c_str(), 1);
  EXPECT_EQ(configured(), "/deep");
}

TEST_F(ConfigFile, EnvironmentWinsEvenWhenEmpty) {
  home_file("ENTHALPIX_DATA=/home\n");
  setenv("ENTHALPIX_DATA", "/env", 1);
  EXPECT_EQ(configured(), "/env");
  // A variable that is set but empty still counts as a source: the lookup ends there and "/home"
  // from the home file is not used.
  setenv("ENTHALPIX_DATA", "", 1);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(configured(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // Not even a missing home file makes it look further.
  unsetenv("HOME");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(configured(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(ConfigFile, HomeFileWithoutLineHidesSystemFile) {
  home_file("SOMETHING_ELSE=1\n");
  SystemConfig etc("ENTHALPIX_DATA=/etc/value\n");
  if (!etc.ok()) GTEST_SKIP() << etc.reason();
  // The home file ends the search by existing, not by holding the variable, so "/etc/value" must
  // not come through.
  EXPECT_EQ(configured(), "");
}

TEST_F(ConfigFile, SystemFileWhenHomeFileMissingOrHomeUnset) {
  SystemConfig etc("ENTHALPIX_DATA=/etc/value\n");
  if (!etc.ok()) GTEST_SKIP() << etc.reason();
  EXPECT_EQ(configured(), "/etc/value");  // HOME set, no home file
  unsetenv("HOME");
  EXPECT_EQ(configured(), "/etc/value");
}

TEST_F(ConfigFile, NoSourceWritesMessageAtEveryLookup) {
  if (testenv::system_config_exists()) GTEST_SKIP() << "/etc/enthalpix.conf exists; the message case needs it absent";
  unsetenv("HOME");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(module_file_name(24), "/will_be_removed        ");
  EXPECT_EQ(configured(), "");
  // Two lookups give the message twice, so neither the failed result nor the warning may be
  // remembered between calls.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), kMessage + kMessage);
  EXPECT_EQ(kMessage.size(), 85u);
}

TEST(ModuleFileName, FormOfTheConfiguredFolder) {
  setenv("ENTHALPIX_DATA", "/data", 1);
  EXPECT_EQ(module_file_name(30), "/data/will_be_removed         ");
  EXPECT_EQ(module_file_name(8), "/data/wi");
  setenv("ENTHALPIX_DATA", "/data   ", 1);
  // The blanks behind "/data" go before the dummy part is attached: 5 + 16 characters fill the
  // field of 21 exactly.
  EXPECT_EQ(module_file_name(21), "/data/will_be_removed");
  setenv("ENTHALPIX_DATA", "", 1);
  EXPECT_EQ(module_file_name(20), "/will_be_removed    ");
}

TEST(ModuleFileName, PathOfThePortabilityLibrary) {
  const std::string lib = std::string(ENTHALPIX_BUILD_DIR) + "/lib/libPortix.so";
  void* h = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  // The entry is fetched from the loaded library itself, so the path it reports is that of
  // libPortix.so and not of the test program.
  auto proc = reinterpret_cast<int (*)(const int*, char*, const int*, std::size_t)>(dlsym(h, "getmodulefilename_2"));
  ASSERT_NE(proc, nullptr);
  std::string f(lib.size() + 10, '#');
  // The size argument is 0 on purpose: the result still fills the field, so the trailing length
  // argument is the one that counts.
  const int handle = 0, size = 0;
  EXPECT_EQ(proc(&handle, f.data(), &size, f.size()), 0);
  EXPECT_EQ(f, lib + std::string(10, ' '));
  // Cut to a short field.
  std::string s(5, '#');
  proc(&handle, s.data(), &size, s.size());
  EXPECT_EQ(s, lib.substr(0, 5));
  dlclose(h);
}

TEST(ModuleHandle, AlwaysZero) {
  EXPECT_EQ(ifwin::getmodulehandle("Cubix", 5), 0);
  EXPECT_EQ(ifwin::getmodulehandle(nullptr, 0), 0);
  EXPECT_EQ(getplatformid(), 4);
}

// ---------------------------------------------------------------- listing

class Listing : public TempHome {
 protected:
  static constexpr std::size_t kLen = 256;

  std::string pattern(const fs::path& folder, const std::string& ext) {
    // The NUL is added as a one-character string because appending the literal "\0" would add
    // nothing. It counts in size() and so lies within the length handed to findfirstfile.
    return folder.string() + "/*." + ext + std::string(1, '\0');
  }
  // Returns 1 with a name in the field, or -1 when the folder cannot be opened or holds no match;
  // findnextfile reports its end with 0 instead. Callers therefore compare with 1 and do not test
  // for nonzero.
  int first(const std::string& pat, std::string& name) {
    name.assign(kLen, '#');
    return ifwin::findfirstfile(pat.data(), name.data(), pat.size(), name.size());
  }
  int next(std::string& name) {
    name.assign(kLen, '#');
    const int h = 0;
    return ifwin::findnextfile(&h, name.data(), name.size());
  }
  // All names of a listing, each checked to be NUL-filled to the field's end.
  std::vector<std::string> list(const std::string& pat) {
    std::vector<std::string> names;
    std::string f;
    for (bool more = first(pat, f) == 1; more; more = next(f) == 1) {
      std::string n(common::ftrim_nul(f.data(), f.size()));
      EXPECT_EQ(f.find_first_not_of('\0', n.size()), std::string::npos) << n;
      names.push_back(n);
    }
    // The call that ends the loop leaves blanks in the field, whereas a found name is followed by
    // NULs.
    EXPECT_EQ(f, std::string(kLen, ' '));
    const int h = 0;
    EXPECT_EQ(ifwin::findclose(&h), 1);
    return names;
  }
};

TEST_F(Listing, RegularFilesMatchingTheExtension) {
  const fs::path d = dir() / "data";
  fs::create_directories(d / "e.cbx");
  for (const char* f : {"a.cbx", "b.CBX", "c.cb", "d", "g.", "h.cbxx", "i.pgd"}) testenv::write_file(d / f, "x");
  // The link points to a regular file with a matching extension and is still left out, as is the
  // folder e.cbx.
  fs::create_symlink(d / "a.cbx", d / "f.cbx");
  std::vector<std::string> got = list(pattern(d, "cbx"));
  // Directory order: the order in which the folder is read.
  std::vector<std::string> expected;
  for (const auto& e : fs::directory_iterator(d)) {
    std::string n = e.path().filename().string();
    // A file matches when its extension is a leading part of the one asked for: ".cb" and "." fit
    // ".cbx", while ".cbxx" is too long and ".CBX" differs in case.
    if (n == "a.cbx" || n == "c.cb" || n == "g.") expected.push_back(n);
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(got.size(), 3u);
  // Without the terminating NUL the pattern's field ends the pattern.
  std::string p = d.string() + "/*.pgd";
  std::string f;
  ASSERT_EQ(first(p, f), 1);
  EXPECT_EQ(common::ftrim_nul(f.data(), f.size()), "i.pgd");
  // "g." matches every extension: its own "." is a leading part of any.
  ASSERT_EQ(next(f), 1);
  EXPECT_EQ(common::ftrim_nul(f.data(), f.size()), "g.");
  EXPECT_EQ(next(f), 0);
}

TEST_F(Listing, FolderThatCannotBeOpened) {
  std::string f;
  for (const std::string& pat : {pattern(dir() / "missing", "cbx"), std::string("*.cbx"), std::string("/*.cbx"),
                                std::string()}) {
    EXPECT_EQ(first(pat, f), -1) << pat;
    EXPECT_EQ(f, std::string(kLen, ' '));
    EXPECT_EQ(next(f), 0);
    EXPECT_EQ(f, std::string(kLen, ' '));
  }
}

TEST_F(Listing, NoMatchLeavesListingOpenUntilClosed) {
  testenv::write_file(dir() / "x.txt", "x");
  std::string f;
  // The folder opens here, yet the answer is the same -1 as for a folder that cannot be opened.
  EXPECT_EQ(first(pattern(dir(), "cbx"), f), -1);
  EXPECT_EQ(f, std::string(kLen, ' '));
  EXPECT_EQ(next(f), 0);
  const int h = 0;
  EXPECT_EQ(ifwin::findclose(&h), 1);
  EXPECT_EQ(ifwin::findclose(&h), 1);  // closing twice is harmless
  EXPECT_EQ(next(f), 0);
}

TEST_F(Listing, SecondListingReplacesTheFirst) {
  const fs::path one = dir() / "one", two = dir() / "two";
  fs::create_directories(one);
  fs::create_directories(two);
  for (const char* n : {"a.cbx", "b.cbx", "c.cbx"}) testenv::write_file(one / n, "x");
  for (const char* n : {"p.cbx", "q.cbx"}) testenv::write_file(two / n, "x");
  std::string f;
  ASSERT_EQ(first(pattern(one, "cbx"), f), 1);
  // Two names of the first folder are still unread at this point; none of them may turn up in the
  // names collected below.
  ASSERT_EQ(first(pattern(two, "cbx"), f), 1);
  std::vector<std::string> seen{std::string(common::ftrim_nul(f.data(), f.size()))};
  while (next(f) == 1) seen.emplace_back(common::ftrim_nul(f.data(), f.size()));
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"p.cbx", "q.cbx"}));
}

// ---------------------------------------------------------------- system-facing routines

TEST(SystemRoutines, FolderAndExtensionOfAPath) {
  struct Case { const char* path; const char* dir; const char* ext; };
  const Case cases[] = {
      {"/a/b/*.cbx", "/a/b", ".cbx"}, {"a\\b/c.x", "a", ".x"},  // "\" wins over "/"
      {"/x.cbx", "", ".cbx"},         {"x", "", ""},
      {"dir/", "dir", ""},            {"a.b/c", "a.b", ".b/c"},  {"a.", "", "."},
  };
  for (const auto& c : cases) {
    char dirf[16], extf[16];
    // The path length is given as 0 and the folder is still found, so this routine reads the path
    // up to its NUL.
    portix::get_dirname_c(c.path, dirf, 0, sizeof dirf);
    portix::get_ext_c(c.path, extf, std::string_view(c.path).size(), sizeof extf);
    EXPECT_STREQ(dirf, c.dir) << c.path;
    EXPECT_STREQ(extf, c.ext) << c.path;
    // Blank-filled behind the terminating NUL.
    EXPECT_EQ(dirf[15], ' ');
  }
  char small[4];
  portix::get_dirname_c("abcdef/x", small, 0, sizeof small);
  // A field of four holds three characters and the NUL, so the folder "abcdef" is cut to "abc".
  EXPECT_STREQ(small, "abc");
}

TEST(SystemRoutines, ExtensionMatching) {
  struct Case { const char* name; int match; };
  // The last "." starts the extension, so "a.c.cbx" matches and "a.cbx.bak" does not. The length 5
  // passed for ".cbx" includes its NUL.
  const Case cases[] = {{"a.cbx", 1}, {"a.cb", 1},  {"a.", 1},   {"a.c.cbx", 1}, {"a.cbxx", 0},
                        {"a", 0},     {"b.CBX", 0}, {"a.cbx.bak", 0}, {"a.pgd", 0}};
  for (const auto& c : cases)
    EXPECT_EQ(portix::check_ext_c(c.name, ".cbx", std::string_view(c.name).size(), 5), c.match) << c.name;
}

TEST(SystemRoutines, EntryReadingWithoutDirectory) {
  // The open directory is shared by the whole process, so one left over from an earlier call has
  // to be closed first.
  portix::closedir_c();
  char name[8];
  int type = 99;
  EXPECT_EQ(portix::get_fname_c(name, &type, sizeof name), 0);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(portix::opendir_c("/nonexistent-enthalpix-folder"), 0);
  EXPECT_EQ(portix::opendir_c(""), 0);
}

TEST(SystemRoutines, EnvironmentValueIsTerminatedAndCut) {
  setenv("ENTHALPIX_DATA", "/abcdef", 1);
  char v[5];
  portix::getenv_c("ENTHALPIX_DATA", v, 14, sizeof v);
  // The explicit count keeps the NUL in the expected string. Of the five characters one goes to
  // the terminator, which leaves "/abc"; the field of ten below has room for the whole value, its
  // NUL and two blanks.
  EXPECT_EQ(std::string(v, sizeof v), std::string("/abc\0", 5));
  char w[10];
  portix::getenv_c("ENTHALPIX_DATA", w, 14, sizeof w);
  EXPECT_EQ(std::string(w, sizeof w), std::string("/abcdef\0  ", 10));
}

TEST(SystemRoutines, ImagePathIsNulFilled) {
  char p[4096];
  portix::dladdr_c(p, sizeof p);
  std::string path(p);
  EXPECT_FALSE(path.empty());
  // The last byte shows that the rest of this field is filled with NULs, not with blanks as behind
  // an environment value.
  EXPECT_EQ(p[sizeof p - 1], '\0');
  EXPECT_EQ(path, portix::module_path());
}
