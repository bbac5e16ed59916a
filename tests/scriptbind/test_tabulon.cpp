// Tabulon tables through the flat interface: a fixture table selected by its path
// answers in the unit set of the caller, saturated and two-phase states through the
// single-property functions, and a table that cannot be read gives its message.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

const std::string fixture_a = ENTHALPIX_BUILD_DIR "/tests/tabulon/fixture_a.tbl";
const std::string fixture_b = ENTHALPIX_BUILD_DIR "/tests/tabulon/fixture_b.tbl";

// The fixture's analytic surface at (v, s) in SI: u = -P0 v + T0 s + A (v-1)^2 + ...
// (tests/tabulon/fixtures.hpp), repeated here since this program links ScriptBind only.
struct Exact {
  double P, T, h, u;
};
Exact exact(double v, double s) {
  const double P0 = 1.0e5, T0 = 300.0, s0 = 1000.0, A = 1.0e5, B = 0.5, C = 1.0e4, D = 1.0e-4, E = -100.0;
  const double dv = v - 1, ds = s - s0;
  const double u = -P0 * v + T0 * s + A * dv * dv + B * ds * ds + C * dv * dv * dv + D * ds * ds * ds + E * dv * ds;
  const double P = P0 - 2 * A * dv - 3 * C * dv * dv - E * ds;
  const double T = T0 + 2 * B * ds + 3 * D * ds * ds + E * dv;
  return {P, T, u + P * v, u};
}

double single(double (*fn)(const char*, const double*, const double*, char*, const int*, const int*),
              const std::string& spec, double a, double b, Field& msg) {
  In s(spec);
  return fn(s.data(), &a, &b, msg.data(), s.len(), msg.len());
}

TEST(FlatTabulon, FixtureTableInTwoUnitSets) {
  Field msg(200);
  const double v = 1.03, s = 1012.0;
  const Exact e = exact(v, s);
  struct UnitCase {
    const char* set;
    double p_scale, t_offset, e_scale;  // internal value = SI * scale (+ offset)
  };
  for (const UnitCase& uc : {UnitCase{"SI", 1.0, 0.0, 1.0}, UnitCase{"EX", 1e-5, -273.15, 1e-3}}) {
    use_units(uc.set, msg);
    ASSERT_EQ(msg.text(), "No errors");
    select("Tabulon", {fixture_a}, {1.0}, msg);
    ASSERT_TRUE(msg.text() == "No errors" || msg.text() == "Same fluid") << msg.text();
    const double P = e.P * uc.p_scale, T = e.T + uc.t_offset, sv = s * uc.e_scale, h = e.h * uc.e_scale;
    EXPECT_NEAR(single(enthalpy, "PT", P, T, msg), h, 1e-6 * std::fabs(h)) << uc.set;
    EXPECT_EQ(msg.text(), "No errors");
    EXPECT_NEAR(single(pressure, "vs", v, sv, msg), P, 1e-9 * P) << uc.set;
    EXPECT_NEAR(single(temperature, "Ph", P, h, msg), T, 1e-5) << uc.set;
    EXPECT_NEAR(single(density, "Ts", T, sv, msg), 1 / v, 1e-6 / v) << uc.set;
    EXPECT_NEAR(single(intenergy, "vs", v, sv, msg), e.u * uc.e_scale, 1e-9 * std::fabs(e.u * uc.e_scale));
  }
  // The table's header through the information functions (EX: degrees Celsius).
  const double tc = tcrit(msg.data(), msg.len());
  EXPECT_EQ(msg.text(), "No errors");
  EXPECT_GT(tc, e.T - 273.15);
  EXPECT_TRUE(msg.guard_intact());
}

TEST(FlatTabulon, SaturatedAndTwoPhaseStatesThroughSingleProperties) {
  Field msg(200);
  use_units("SI", msg);
  select("Tabulon", {fixture_b}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  // Record 5 of fixture (b) holds the liquid state (v, s) = (1, 960) and the vapour
  // state (1, 1040); the range of the records is that of their vapour side. The
  // fixture's two sides differ in P and T, so only the vapour side is asked at q = 1;
  // inside the dome q = 0.5 lies at (1, 1000) on the two-phase surface.
  const Exact vap = exact(1.0, 1040.0), mid = exact(1.0, 1000.0);
  EXPECT_NEAR(single(enthalpy, "Tq", vap.T, 1.0, msg), vap.h, 1e-6 * std::fabs(vap.h));
  EXPECT_EQ(msg.text(), "No errors");
  EXPECT_NEAR(single(enthalpy, "Pq", vap.P, 1.0, msg), vap.h, 1e-6 * std::fabs(vap.h));
  EXPECT_NEAR(single(enthalpy, "Tq", vap.T, 0.5, msg), mid.h, 1e-6 * std::fabs(mid.h));
  EXPECT_NEAR(single(vaporqual, "Pq", vap.P, 0.5, msg), 0.5, 1e-12);
  EXPECT_EQ(msg.text(), "No errors");
  // A quality outside 0 to 1 is no state (it extrapolated along the tie line: "Pq" at
  // q = -0.5 answered a liquid and vaporqual -0.5 with "No errors").
  for (const double q : {-0.5, -1e-9, 1.0000001, 1.5}) {
    for (const char* pair : {"Pq", "Tq"}) {
      const double in1 = pair[0] == 'P' ? vap.P : vap.T;
      for (auto* fn : {enthalpy, vaporqual}) {
        EXPECT_EQ(single(fn, pair, in1, q, msg), NA) << pair << " " << q;
        EXPECT_EQ(msg.text(), "Tabulon: error saturation data calculation, vapour quality outside 0 to 1...")
            << pair << " " << q;
      }
    }
  }
  // allprops answers the quality pairs as the single properties do (it refused them).
  std::vector<double> out(40, 0.0), x(20), y(20);
  In spec("Pq");
  double a = vap.P, b = 0.5;
  double* o = out.data();
  allprops(spec.data(), &a, &b, o, o + 1, o + 2, o + 3, o + 4, o + 5, o + 6, o + 7, x.data(), y.data(), o + 8, o + 9,
           o + 10, o + 11, o + 12, o + 13, o + 14, o + 15, o + 16, o + 17, o + 18, o + 19, o + 20, o + 21, o + 22,
           msg.data(), spec.len(), msg.len());
  EXPECT_EQ(msg.text(), "No errors");
  EXPECT_EQ(o[4], prop("h", "Pq", a, b, msg));
  EXPECT_EQ(o[1], prop("T", "Pq", a, b, msg));
}

TEST(FlatTabulon, TablesThatCannotBeRead) {
  Field msg(200);
  const std::string missing = ENTHALPIX_BUILD_DIR "/tests/tabulon/no_such_table.tbl";
  select("Tabulon", {missing}, {1.0}, msg);
  EXPECT_EQ(msg.text(), "Tabulon: look-up table file not present: " + missing);
  // The same selection again is refused again (it answered "No errors", and every
  // request then "no look-up table loaded").
  select("Tabulon", {missing}, {1.0}, msg);
  EXPECT_EQ(msg.text(), "Tabulon: look-up table file not present: " + missing);
  // A FIFO or a link to /dev/zero in the table's place: refused at once (an alarm
  // ends the program if the selection blocks), and no table is selected.
  const std::string dir = ENTHALPIX_BUILD_DIR "/tests/tabulon/";
  const std::string fifo = dir + "fifo_" + std::to_string(getpid()) + ".tbl";
  const std::string zero = dir + "zero_" + std::to_string(getpid()) + ".tbl";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  alarm(30);
  for (const std::string& path : {fifo, zero}) {
    select("Tabulon", {path}, {1.0}, msg);
    EXPECT_EQ(msg.text(), "Tabulon: error reading look-up table file " + path + ": not a regular file");
    EXPECT_EQ(prop("T", "Pv", 1e5, 1.0, msg), NA);
  }
  alarm(0);
  unlink(fifo.c_str());
  unlink(zero.c_str());
}

}  // namespace

// A table has no phase compositions or fugacity coefficients: each request says so
// and answers -8888.8 for the selected component, leaving the elements above it.
TEST(FlatTabulon, CompositionsAreNotAvailable) {
  Field msg(200);
  select("Tabulon", {fixture_a}, {1.0}, msg);
  ASSERT_TRUE(msg.text() == "No errors" || msg.text() == "Same fluid") << msg.text();
  using Fn = void(const char*, const double*, const double*, double*, char*, const int*, const int*);
  const struct {
    Fn* fn;
    const char* name;
  } cases[] = {{liquidcmp, "liquidcmp"}, {vaporcmp, "vaporcmp"}, {fugacoef, "fugacoef"}};
  for (const auto& c : cases) {
    std::vector<double> a(20, 0.25);
    const In spec("PT");
    const double P = 1.0, T = 26.85;
    Field m(120);
    c.fn(spec.data(), &P, &T, a.data(), m.data(), spec.len(), m.len());
    EXPECT_EQ(m.text(), std::string("Error in Enthalpix: ") + c.name + " not available for specified model");
    EXPECT_TRUE(m.guard_intact());
    EXPECT_EQ(a[0], NA) << c.name;
    EXPECT_EQ(a[1], 0.25) << c.name;
  }
}
