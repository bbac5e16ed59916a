// The parameter file and the fluid set-up: water.cr as shipped, files that are short
// or hold no number, missing files and names that are not plain file names. The data
// folder of each case is a temporary folder of its own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "common/fresh_process.hpp"
#include "support.hpp"

namespace {

namespace fs = std::filesystem;

struct Info {
  double M, Tc, Pc, Tmin, Tmax;
};

Info fluidinfo() {
  Info i{};
  cr_fluidinfo(&i.M, &i.Tc, &i.Pc, &i.Tmin, &i.Tmax);
  return i;
}

std::string read_all(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class Reader : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "critix-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    data_ = root_ / "data";
    fs::create_directory(data_);
    setenv("ENTHALPIX_DATA", data_.c_str(), 1);
    water_ = read_all(crtest::data_file("water.cr"));
    write("water.cr", water_);
  }
  void TearDown() override {
    fs::remove_all(root_);
    if (saved_data_) setenv("ENTHALPIX_DATA", saved_data_->c_str(), 1);
    else unsetenv("ENTHALPIX_DATA");
  }
  void write(const std::string& name, const std::string& text, const fs::path* folder = nullptr) {
    std::ofstream f((folder ? *folder : data_) / name, std::ios::binary);
    f << text;
  }
  // water.cr with line `n` (counted from 1) replaced.
  std::string water_with(int n, const std::string& line) const {
    std::istringstream in(water_);
    std::string out, l;
    for (int i = 1; std::getline(in, l); ++i) out += (i == n ? line : l) + "\n";
    return out;
  }
  fs::path root_, data_;
  std::string water_;
  std::optional<std::string> saved_data_ =
      std::getenv("ENTHALPIX_DATA") ? std::optional<std::string>(std::getenv("ENTHALPIX_DATA")) : std::nullopt;
};

TEST_F(Reader, WaterAsShipped) {
  // Nothing loaded yet (a process that has read no fluid): every parameter is zero.
  EXPECT_IN_FRESH_PROCESS(EXPECT_EQ(fluidinfo().Tc, -273.15));
  EXPECT_EQ(crtest::setfluid("water"), "No errors");
  const auto& p = cr_fluid::store.p;
  EXPECT_EQ(p.compname, "water" + std::string(27, ' '));
  EXPECT_EQ(p.beta, 0.325);
  EXPECT_EQ(p.p00, 0.58653470323077947);
  EXPECT_EQ(p.s21, -0.84341133286748434);
  EXPECT_EQ(p.pc, 22046000.0);
  EXPECT_EQ(p.p11, 0.49177593767571772);
  EXPECT_EQ(p.mu3, -4.9332);
  EXPECT_EQ(p.mu4, 0.0);
  const Info i = fluidinfo();
  EXPECT_DOUBLE_EQ(i.M, 0.018015268);
  EXPECT_DOUBLE_EQ(i.Tc, 647.067 - 273.15);
  EXPECT_DOUBLE_EQ(i.Pc, 220.46);
  EXPECT_EQ(i.Tmin, 0.0);
  EXPECT_EQ(i.Tmax, 1000.0);
}

TEST_F(Reader, RecordLayout) {
  // A long first record keeps 32 characters; a blank line before a value passes the
  // read on to the next line, and text after a value is ignored.
  write("long.cr", water_with(1, "a fluid name that is longer than thirty-two characters"));
  EXPECT_EQ(crtest::setfluid("long"), "No errors");
  EXPECT_EQ(cr_fluid::store.p.compname, "a fluid name that is longer than");
  write("blank.cr", water_with(3, "\n0.325 , 9 9 ! beta"));
  EXPECT_EQ(crtest::setfluid("blank"), "No errors");
  EXPECT_EQ(cr_fluid::store.p.beta, 0.325);
  EXPECT_EQ(cr_fluid::store.p.delta, 4.82);
  EXPECT_EQ(cr_fluid::store.p.mu4, 0.0);
  // Leading blanks belong to the name: " water" names the file " water.cr".
  EXPECT_EQ(crtest::setfluid(" water"), "Critix error: fluid  water not available...");
}

TEST_F(Reader, AFailedLoadKeepsThePreviousFluid) {
  ASSERT_EQ(crtest::setfluid("water"), "No errors");
  const Info before = fluidinfo();
  const double rmax = cr_fluid::store.d.rmax;
  std::string shortfile = water_.substr(0, water_.find("647.067"));
  write("short.cr", shortfile);
  write("text.cr", water_with(20, "twenty-two MPa"));
  write("nan.cr", water_with(19, "NaN"));
  write("null.cr", water_with(21, ", 322.778"));
  write("onlyname.cr", "water\n");
  for (const char* name : {"short", "text", "nan", "null", "onlyname", "missing"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(crtest::setfluid(name), std::string("Critix error: fluid ") + name + " not available...");
    const Info after = fluidinfo();
    EXPECT_EQ(after.Tc, before.Tc);
    EXPECT_EQ(after.Pc, before.Pc);
    EXPECT_EQ(after.M, before.M);
    EXPECT_EQ(cr_fluid::store.d.rmax, rmax);
    EXPECT_EQ(cr_fluid::store.p.compname, "water" + std::string(27, ' '));
  }
}

TEST_F(Reader, NamesThatAreNotPlainFileNames) {
  // A parameter file outside the data folder exists but is never reached.
  write("outside.cr", water_, &root_);
  const fs::path sub = data_ / "sub";
  fs::create_directory(sub);
  write("inner.cr", water_, &sub);
  const double tc = fluidinfo().Tc;
  const std::vector<std::string> names = {"../outside", "sub/inner", "sub\\inner", "..", std::string("wa\0ter", 6)};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(crtest::setfluid(name), "Critix error: fluid " + name + " not available...");
  }
  EXPECT_EQ(fluidinfo().Tc, tc);
}

TEST(CritixLibrary, SmallProcedures) {
  int v[4] = {0, 0, 0, 0};
  cr_getversion(v);
  EXPECT_EQ(v[0], 2);
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(v[2], 1);
  EXPECT_EQ(v[3], 0);
  char out[10];
  cr_tolower(out, sizeof out, "WaTeR-H2O-XY", 12);
  EXPECT_EQ(std::string(out, 10), "water-h2  ");
  cr_tolower(out, sizeof out, "AB", 2);
  EXPECT_EQ(std::string(out, 10), "ab        ");
  testing::internal::CaptureStdout();
  critix_sub();
  uninit_critix();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " ****** Hello from the Critix      ******\n");
}

}  // namespace
