// Bad input through the flat interface, in one bounded test: every call answers a
// message other than "No errors" and, where it has a numeric result, the
// not-available value; nothing crashes, hangs or writes past a field. CI also runs
// this program under AddressSanitizer and UndefinedBehaviorSanitizer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

struct Outcome {
  std::string msg;
  double value;
  bool guard;
};

Outcome enthalpy_at(const In& spec, double in1, double in2) {
  Field msg(120);
  double v = enthalpy(spec.data(), &in1, &in2, msg.data(), spec.len(), msg.len());
  return {msg.text(), v, msg.guard_intact()};
}

void expect_refused(const Outcome& o, const std::string& what) {
  EXPECT_NE(o.msg, "No errors") << what;
  EXPECT_FALSE(o.msg.empty()) << what;
  EXPECT_EQ(o.value, NA) << what;
  EXPECT_TRUE(o.guard) << what;
}

}  // namespace

TEST(FlatBadInput, EveryCallAnswersAMessageAndTheNotAvailableValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();

  // Unknown model: the selection fails, requests after it have no model to go to.
  {
    Field msg(120);
    select("NoSuchModel", {"water"}, {1.0}, msg);
    EXPECT_NE(msg.text(), "No errors");
    EXPECT_TRUE(msg.guard_intact());
    expect_refused(enthalpy_at(In("PT"), 1.0, 20.0), "no model selected");
  }

  // 20 components of a fluid nobody knows, for a model that reads component data.
  {
    Field msg(120);
    std::vector<std::string> names(20, "nosuchfluid");
    std::vector<double> fractions(20, 0.05);
    select("Kova", names, fractions, msg);
    EXPECT_NE(msg.text(), "No errors");
    EXPECT_TRUE(msg.guard_intact());
    select("PCP-SAFT", names, fractions, msg);
    EXPECT_NE(msg.text(), "No errors");
    EXPECT_TRUE(msg.guard_intact());
  }

  // Requests to IF97 that cannot be answered.
  {
    Field msg(120);
    select_if97(msg);
    ASSERT_EQ(msg.text(), "No errors");
  }
  struct Case {
    std::string what;
    In spec;
    double in1, in2;
  };
  const std::vector<Case> cases = {
      {"unknown input pair", In("XY"), 1.0, 20.0},
      {"empty input pair", In("", 0), 1.0, 20.0},
      {"blank input pair", In("      "), 1.0, 20.0},
      {"negative length", In("PT", -5), 1.0, 20.0},
      {"NaN pressure", In("PT"), nan, 20.0},
      {"NaN temperature", In("PT"), 1.0, nan},
      {"infinite pressure", In("PT"), inf, 20.0},
      {"minus infinite temperature", In("PT"), 1.0, -inf},
      {"NaN enthalpy", In("Ph"), 10.0, nan},
      {"below every region", In("PT"), 1.0, -100.0},
      {"above every region", In("PT"), 1.0, 5000.0},
      {"pressure above every region", In("PT"), 1e6, 300.0},
      {"negative pressure", In("PT"), -1.0, 300.0},
      {"enthalpy outside every region", In("Ph"), 10.0, 1e7},
      {"quality above 1", In("Tq"), 100.0, 1.5},
      {"saturation above the critical point", In("Tq"), 400.0, 0.5},
  };
  for (const auto& c : cases) expect_refused(enthalpy_at(c.spec, c.in1, c.in2), c.what);

  // Cubix: records that cannot be read, bad numbers and bad qualities, and more names
  // than a binary record has components.
  {
    Field msg(120);
    for (const char* name : {"nosuchrecord", "../x", "a/b"}) {
      select("Cubix", {name}, {1.0}, msg);
      EXPECT_NE(msg.text(), "No errors") << name;
      EXPECT_TRUE(msg.guard_intact()) << name;
      expect_refused(enthalpy_at(In("PT"), 1.0, 20.0), std::string("Cubix after ") + name);
    }
    std::vector<std::string> names(20, "methanol/water");
    std::vector<double> fractions(20, 0.05);
    select("Cubix", names, fractions, msg);
    EXPECT_TRUE(msg.guard_intact());
    select("Cubix", {"propane"}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const std::vector<Case> cubix_cases = {
        {"Cubix NaN pressure", In("PT"), nan, 20.0},
        {"Cubix NaN temperature", In("PT"), 1.0, nan},
        {"Cubix infinite enthalpy", In("Ph"), 10.0, inf},
        {"Cubix quality above 1", In("Tq"), 20.0, 1.5},
        {"Cubix quality below 0", In("Pq"), 5.0, -0.5},
        {"Cubix NaN quality", In("Tq"), 20.0, nan},
        {"Cubix density 0", In("Td"), 20.0, 0.0},
        {"Cubix single-phase quality pair", In("Tq_1ph"), 20.0, 0.5},
        {"Cubix lower-case pair", In("pt"), 1.0, 20.0},
    };
    for (const auto& c : cubix_cases) expect_refused(enthalpy_at(c.spec, c.in1, c.in2), c.what);
    select_if97(msg);  // the checks below are made with IF97
    ASSERT_EQ(msg.text(), "No errors");
  }

  // Property names and unit sets that do not exist; blank and empty texts.
  for (const In& name : {In("nosuchproperty"), In("", 0), In("    "), In("h", -1)}) {
    Field msg(120);
    In spec("PT");
    double p = 1.0, t = 20.0;
    double v = calcprop(name.data(), spec.data(), &p, &t, msg.data(), name.len(), spec.len(), msg.len());
    expect_refused({msg.text(), v, msg.guard_intact()}, "calcprop '" + name.text + "'");
  }
  {
    Field msg(120);
    In set("NoSuchUnits"), basis("PerMass"), props(""), units("");
    setunits(set.data(), basis.data(), props.data(), units.data(), msg.data(), set.len(), basis.len(), props.len(),
             units.len(), msg.len());
    EXPECT_NE(msg.text(), "No errors");
    EXPECT_TRUE(msg.guard_intact());
  }

  // Fields and arrays of exactly the size given (no guard bytes: AddressSanitizer
  // sees any write past them): a short name list, a short message, small
  // envelope arrays, and a component count below 1 with nothing to read.
  {
    std::vector<char> names(100), msg(12);
    const int names_len = 100, msg_len = 12;
    int n = -1;
    In type("long"), model("all");
    getfluidnames(type.data(), model.data(), &n, names.data(), msg.data(), type.len(), model.len(), &names_len,
                  &msg_len);
    EXPECT_EQ(n, 0);

    std::vector<double> t(3), p(3), x(20 * 3), y(20 * 3);
    scriptbind_descriptor d[4] = {};
    const long long ext1[4] = {3, 3, 20, 20}, ext2[4] = {0, 0, 3, 3};
    std::vector<double>* arrays[4] = {&t, &p, &x, &y};
    for (int k = 0; k < 4; ++k) {
      d[k].base = reinterpret_cast<long long>(arrays[k]->data());
      d[k].elem_len = 8;
      d[k].rank = ext2[k] > 0 ? 2 : 1;
      d[k].extent1 = ext1[k];
      d[k].stride1 = 8;
      d[k].extent2 = ext2[k];
      d[k].stride2 = 160;
    }
    int npnt = 1 << 30;
    saturationline(&npnt, &d[0], &d[1], &d[2], &d[3], msg.data(), &msg_len);
    EXPECT_NE(std::string(msg.data(), 9), "No errors");
    EXPECT_LE(npnt, 3);

    int zero = 0;
    const int cmp_len = 256;
    In m("IF97");
    setfluid(m.data(), &zero, nullptr, nullptr, msg.data(), m.len(), &cmp_len, &msg_len);
    EXPECT_EQ(std::string(msg.data(), 12), "Error in Ent");
  }

  // Fields of length 0 and below: nothing is written anywhere.
  for (int n : {0, -1}) {
    Field msg(n);
    In spec("XY");
    double p = 1.0, t = 20.0;
    double v = enthalpy(spec.data(), &p, &t, msg.data(), spec.len(), msg.len());
    EXPECT_EQ(v, NA);
    EXPECT_TRUE(msg.guard_intact());
  }
}

// The model "RefProp" without a usable REFPROP library: the selection says why,
// every request after it answers a message and the not-available value.
TEST(FlatBadInput, RefpropWithoutTheLibrary) {
  const std::string prefix = "Error in RefProp: REFPROP library not available: ";
  const std::string missing = "/nonexistent/librefprop.so";
  const std::string text_file = ENTHALPIX_BUILD_DIR "/fluids/FluidsTable.txt";
  struct Case {
    const char* setting;  // nullptr: unset
    std::string reason;   // the whole reason, or its start for the loader's own text
    bool whole;
  };
  const std::vector<Case> cases = {
      {nullptr, "the setting ENTHALPIX_REFPROP is not set", true},
      {"librefprop.so", "the setting ENTHALPIX_REFPROP is not an absolute path: librefprop.so", true},
      {missing.c_str(), "no file " + missing, true},
      {text_file.c_str(), text_file, false},  // the loader's text names the file
  };
  for (const Case& c : cases) {
    const std::string what = c.setting ? c.setting : "unset";
    if (c.setting) {
      setenv("ENTHALPIX_REFPROP", c.setting, 1);
    } else {
      unsetenv("ENTHALPIX_REFPROP");
    }
    Field msg(200);
    select("RefProp", {"water"}, {1.0}, msg);
    EXPECT_TRUE(msg.guard_intact()) << what;
    const std::string m = msg.text();
    ASSERT_EQ(m.substr(0, prefix.size()), prefix) << what << ": " << m;
    if (c.whole) {
      EXPECT_EQ(m.substr(prefix.size()), c.reason) << what;
    } else {
      EXPECT_NE(m.find(c.reason), std::string::npos) << what << ": " << m;
    }
    expect_refused(enthalpy_at(In("PT"), 1.0, 20.0), "enthalpy, " + what);
    Field small(12);
    double v = tcrit(small.data(), small.len());
    expect_refused({small.text(), v, small.guard_intact()}, "tcrit, " + what);
  }
  unsetenv("ENTHALPIX_REFPROP");
}

// Tabulon selections whose table file cannot be read: empty, 256 characters,
// missing, a directory. Each gives a message; later requests answer -8888.8.
TEST(FlatBadInput, TabulonTablePaths) {
  for (const std::string& path : {std::string(), std::string(256, 'x'),
                                  std::string(ENTHALPIX_BUILD_DIR "/tests/tabulon/no_such_table.tbl"),
                                  std::string(ENTHALPIX_BUILD_DIR "/tests")}) {
    Field msg(120);
    select("Tabulon", {path}, {1.0}, msg);
    EXPECT_NE(msg.text(), "No errors") << path.size();
    EXPECT_TRUE(msg.guard_intact());
    expect_refused(enthalpy_at(In("PT"), 1.0, 20.0), "Tabulon " + path);
  }
}

// freeCubix: too many components, a record name that leaves the fluid folder,
// inputs that are not numbers and qualities outside 0..1 on a binary.
TEST(FlatBadInput, FreecubixRefusals) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Field msg(200);
  select("freeCubix", std::vector<std::string>(11, "benzene+toluene"), std::vector<double>(11, 1.0 / 11), msg);
  EXPECT_EQ(msg.text(), "Error in freeCubix: too many components (11); at most 10 are allowed");
  EXPECT_TRUE(msg.guard_intact());
  select("freeCubix", {"../x"}, {1.0}, msg);
  EXPECT_NE(msg.text(), "No errors");
  EXPECT_TRUE(msg.guard_intact());
  select("freeCubix", {"benzene+toluene", "toluene"}, {0.4, 0.6}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  struct Case {
    std::string what;
    In spec;
    double in1, in2;
  };
  const std::vector<Case> cases = {
      {"NaN pressure", In("PT"), nan, 20.0},       {"NaN temperature", In("PT"), 1.0, nan},
      {"NaN volume", In("vu"), nan, 100.0},        {"NaN entropy", In("hs"), 100.0, nan},
      {"NaN quality", In("Tq"), 100.0, nan},       {"quality above 1", In("Tq"), 100.0, 1.5},
      {"quality below 0", In("Pq"), 1.0, -0.5},    {"quality above 1 at v", In("vq"), 0.01, 2.0},
      {"phase suffix", In("PT_liq"), 1.0, 20.0},   {"temperature below the range", In("PT"), 1.0, -250.0},
  };
  for (const auto& c : cases) expect_refused(enthalpy_at(c.spec, c.in1, c.in2), c.what);
}
