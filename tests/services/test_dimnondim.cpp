// Non-dimensional reference scales and the diagnostic routines they report through.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "common/fresh_process.hpp"
#include "core/services/dimnondim.hpp"
#include "core/services/zenvir.hpp"

using namespace dimnondim;

namespace {

// The status record is shared by the whole process, so a flag raised in one test stays up until
// something resets it.
void clear_status() { zenvir::state().status = {}; }

// A file that cannot be opened gives an empty string, so a missing log shows up as a text mismatch
// in the caller.
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// In a process that has set up no reference.
TEST(DimNondim, UnknownBeforeSetup) {
  // The scales outlive the test that sets them, so the unset state can only be seen in a process
  // of its own.
  EXPECT_IN_FRESH_PROCESS({
    clear_status();
    EXPECT_EQ(scaling_value("P"), 0.0);
    EXPECT_TRUE(zenvir::state().status.flag);
    EXPECT_EQ(zenvir::state().status.subname, "scaling_value");
  });
}

TEST(DimNondim, UnitReferencesGiveUnitScales) {
  clear_status();
  setup_reference({"P", "v", "T", "M"}, {1.0, 1.0, 1.0, 1.0});
  // Derived scales are products of powers of the four references, so with all of them 1 any result
  // other than 1 means a stray factor.
  for (const char* s : {"M", "L", "t", "T", "w", "e", "h", "s", "R", "P", "d", "v"}) {
    SCOPED_TRACE(s);
    EXPECT_NEAR(scaling_value(s), 1.0, 1e-14);
  }
  EXPECT_FALSE(zenvir::state().status.flag);
}

TEST(DimNondim, PressureVolumeTemperatureReferences) {
  clear_status();
  const double P = 1e5, v = 0.001, T = 300.0, M = 1.0;
  setup_reference({"P", "v", "T", "M"}, {P, v, T, M});
  struct Case {
    const char* symbol;
    double scale;
  };
  // With these references P * v is 100, so h and e scale by 100, s and R by 100 / 300, w by
  // sqrt(100) = 10, L by cbrt(0.001) = 0.1 and t by 0.1 / 10 = 0.01.
  for (const Case& c : {Case{"P", P}, Case{"v", v}, Case{"T", T}, Case{"M", M}, Case{"h", P * v},
                        Case{"e", P * v}, Case{"s", P * v / T}, Case{"R", P * v / T}, Case{"d", 1 / v},
                        Case{"L", std::cbrt(v * M)}, Case{"w", std::sqrt(P * v)},
                        Case{"t", std::cbrt(v * M) / std::sqrt(P * v)}}) {
    SCOPED_TRACE(c.symbol);
    // The tolerance is relative because the scales run from 0.001 to 1e5.
    EXPECT_NEAR(scaling_value(c.symbol), c.scale, 1e-12 * c.scale);
  }
  // Only the first character counts.
  EXPECT_NEAR(scaling_value("hxyz"), 100.0, 1e-12);
  // Going non-dimensional divides by the scale, 2.5 / 0.001; going back multiplies, 2 * 300.
  EXPECT_NEAR(nondim_value("v", 2.5), 2500.0, 1e-9);
  EXPECT_NEAR(dim_value("T", 2.0), 600.0, 1e-12);
  EXPECT_FALSE(zenvir::state().status.flag);
}

TEST(DimNondim, SingularAndUnknownReferencesKeepScales) {
  // A valid reference comes first, so that each refused one below has known scales to leave
  // untouched.
  setup_reference({"P", "v", "T", "M"}, {1e5, 0.001, 300.0, 1.0});
  clear_status();
  // "e" and "h" are one quantity.
  setup_reference({"e", "h", "T", "M"}, {2.0, 3.0, 4.0, 5.0});
  const auto& s = zenvir::state().status;
  EXPECT_TRUE(s.flag);
  EXPECT_EQ(s.modname, "adim");
  EXPECT_EQ(s.subname, "setup_reference");
  EXPECT_EQ(s.message, " singular matrix for reference ehTM");
  // Still 1e5 * 0.001 from the valid reference, not the 3.0 just offered.
  EXPECT_NEAR(scaling_value("h"), 100.0, 1e-12);

  // Density and specific volume are dependent as well.
  clear_status();
  setup_reference({"d", "v", "T", "M"}, {2.0, 3.0, 4.0, 5.0});
  EXPECT_TRUE(zenvir::state().status.flag);
  EXPECT_NEAR(scaling_value("T"), 300.0, 1e-12);

  clear_status();
  setup_reference({"P", "x", "T", "M"}, {2.0, 3.0, 4.0, 5.0});
  EXPECT_EQ(zenvir::state().status.message, " Unknown reference var x");
  EXPECT_NEAR(scaling_value("P"), 1e5, 1e-6);
}

TEST(DimNondim, UnknownSymbols) {
  setup_reference({"P", "v", "T", "M"}, {1e5, 0.001, 300.0, 1.0});
  struct Case {
    const char* routine;
    double (*call)();
    const char* message;
  };
  // Symbols are case-sensitive: "M" is known, "m" is not. An empty symbol is reported as a blank,
  // hence the two spaces ending its message.
  const Case cases[] = {
      {"scaling_value", [] { return scaling_value("m"); }, " Unknown variable m"},
      {"dim_value", [] { return dim_value("q", 3.0); }, " Unknown variable q"},
      {"nondim_value", [] { return nondim_value("", 3.0); }, " Unknown variable  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    // Without this reset, the flag from the previous case would satisfy the checks even if this
    // call reported nothing.
    clear_status();
    EXPECT_EQ(c.call(), 0.0);
    const auto& s = zenvir::state().status;
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.modname, "adim");
    EXPECT_EQ(s.subname, c.routine);
    EXPECT_EQ(s.message, c.message);
  }
}

TEST(Zenvir, LogReplaceAppendAndReport) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("enthalpix_zenvir_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string base = (dir / "diag").string();
  { std::ofstream(base + ".log") << "old content\n"; }

  auto& z = zenvir::state();
  // With false the existing log is replaced, so "old content" must not appear in the text compared
  // below; true, further down, appends.
  zenvir::imessage(12, false, base);
  EXPECT_EQ(z.idf, 12);
  z.msg = "first line";
  zenvir::xmessage();
  z.status = {true, "adim", "setup_reference", " Unknown reference var x"};
  zenvir::xerror(12);
  EXPECT_EQ(z.idf, 0);  // closed
  // A message line is one blank plus the text padded to 78 characters: 10 + 68 here. The status
  // lines pad the value to 72 after a six-character label, so "adim" takes 68 blanks and
  // "setup_reference" 57.
  const std::string pad78 = std::string(78 - 10, ' ');
  const std::string expect = " first line" + pad78 + "\n" + " MOD: adim" + std::string(68, ' ') + "\n" +
                             " SUB: setup_reference" + std::string(57, ' ') + "\n" +
                             " MSG:  Unknown reference var x" + std::string(48, ' ') + "\n";
  EXPECT_EQ(read_file(base + ".log"), expect);

  zenvir::imessage(12, true, base);
  z.status = {};
  // A cleared status gives a single unpadded line in place of the MOD, SUB and MSG lines.
  zenvir::xerror(12);
  EXPECT_EQ(read_file(base + ".log"), expect + " NO ERROR DETECTED\n");

  // A log that cannot be opened leaves logging off; lines go to standard output.
  zenvir::imessage(13, false, (dir / "missing" / "x").string());
  EXPECT_EQ(z.idf, 0);
  testing::internal::CaptureStdout();
  z.msg = "to stdout";
  zenvir::xmessage();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " to stdout" + std::string(69, ' ') + "\n");
  fs::remove_all(dir);
}
