// Bad input through the flat interface, in one bounded test: every call answers a
// message other than "No errors" and, where it has a numeric result, the
// not-available value; nothing crashes, hangs or writes past a field. CI also runs
// this program under AddressSanitizer and UndefinedBehaviorSanitizer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iomanip>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

// Lives at namespace scope, so it is constructed before the test bodies here run and destroyed
// after main returns.
DataFolder data_folder;

// What one call left behind, held by value so that it can be checked after the message field
// itself is gone.
struct Outcome {
  std::string msg;
  double value;
  bool guard;
};

// Inputs go by pointer, and the lengths of the texts follow the message in the order of the text
// arguments: first the pair, then the message. Each call gets its own field, so a message from an
// earlier call cannot be taken for this one's.
Outcome enthalpy_at(const In& spec, double in1, double in2) {
  Field msg(120);
  double v = enthalpy(spec.data(), &in1, &in2, msg.data(), spec.len(), msg.len());
  return {msg.text(), v, msg.guard_intact()};
}

// Uses EXPECT throughout, so one refused case reports all its faults and the table loops go on to
// the next case. The empty check is needed because an empty message also differs from "No errors".
// A NaN result fails too, since NaN equals nothing, NA included.
void expect_refused(const Outcome& o, const std::string& what) {
  EXPECT_NE(o.msg, "No errors") << what;
  EXPECT_FALSE(o.msg.empty()) << what;
  EXPECT_EQ(o.value, NA) << what;
  EXPECT_TRUE(o.guard) << what;
}

}  // namespace

// The selected model persists from call to call, so the order of the blocks matters: each one
// relies on the selection made before it, and the property name checks further down need IF97 to
// be selected again after the Cubix block.
TEST(FlatBadInput, EveryCallAnswersAMessageAndTheNotAvailableValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();

  // Unknown model: the selection fails, requests after it have no model to go to.
  {
    Field msg(120);
    select("NoSuchModel", {"water"}, {1.0}, msg);
    EXPECT_NE(msg.text(), "No errors");
    EXPECT_TRUE(msg.guard_intact());
    // The pair and both inputs are ordinary ones, so the refusal has to come from the failed
    // selection.
    expect_refused(enthalpy_at(In("PT"), 1.0, 20.0), "no model selected");
  }

  // 20 components of a fluid nobody knows, for a model that reads component data.
  {
    Field msg(120);
    std::vector<std::string> names(20, "nosuchfluid");
    // 20 times 0.05 is 1, so the fractions add up and the unknown names are what is wrong with the
    // selection.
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
    // Has to be fatal: without a selected model every case below would be refused for the wrong
    // reason and the table would pass without testing IF97.
    ASSERT_EQ(msg.text(), "No errors");
  }
  // The inputs stand in the order of the letters in the pair: for "Tq", 100.0 and 1.5 mean a
  // temperature of 100 and a quality of 1.5. The text in what appears only when a check fails.
  struct Case {
    std::string what;
    In spec;
    double in1, in2;
  };
  // The first four rows keep the inputs 1.0 and 20.0 and spoil only the pair text or its length.
  // The others pass a pair that is known and spoil a value, so a row that fails points at one kind
  // of check.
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
      // IF97 was selected successfully before this loop. A refusal here therefore also shows that
      // a failed selection does not leave the previous model answering requests.
      expect_refused(enthalpy_at(In("PT"), 1.0, 20.0), std::string("Cubix after ") + name);
    }
    std::vector<std::string> names(20, "methanol/water");
    std::vector<double> fractions(20, 0.05);
    select("Cubix", names, fractions, msg);
    // Only the guard is checked: whether 20 names of a two-component record are accepted or
    // refused is left open, but the message must stay in its field.
    EXPECT_TRUE(msg.guard_intact());
    select("Cubix", {"propane"}, {1.0}, msg);
    // Fatal for the same reason as with IF97: the refusals below must come from the inputs, not
    // from a missing model.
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
    // Pair and inputs are valid for the selected IF97, which leaves the property name or its
    // length as the one thing to refuse.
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
    // Starts at -1, which no count can be, so the 0 expected below must have been written by the
    // call.
    int n = -1;
    In type("long"), model("all");
    getfluidnames(type.data(), model.data(), &n, names.data(), msg.data(), type.len(), model.len(), &names_len,
                  &msg_len);
    EXPECT_EQ(n, 0);

    std::vector<double> t(3), p(3), x(20 * 3), y(20 * 3);
    scriptbind_descriptor d[4] = {};
    const long long ext1[4] = {3, 3, 20, 20}, ext2[4] = {0, 0, 3, 3};
    std::vector<double>* arrays[4] = {&t, &p, &x, &y};
    // Strides are in bytes. In the 20 by 3 arrays an element is 8 bytes and a column 20 * 8 = 160,
    // so the last element starts at 19 * 8 + 2 * 160 = 472 and ends at 480, which is exactly 60
    // doubles. A wrong stride or extent here would make the test itself cause the overrun. A
    // second extent of 0 marks the one-dimensional t and p.
    for (int k = 0; k < 4; ++k) {
      d[k].base = reinterpret_cast<long long>(arrays[k]->data());
      d[k].elem_len = 8;
      d[k].rank = ext2[k] > 0 ? 2 : 1;
      d[k].extent1 = ext1[k];
      d[k].stride1 = 8;
      d[k].extent2 = ext2[k];
      d[k].stride2 = 160;
    }
    // Claims room for 1073741824 points while the descriptors say 3. The call has to go by the
    // extents and hand back a count of at most 3.
    int npnt = 1 << 30;
    saturationline(&npnt, &d[0], &d[1], &d[2], &d[3], msg.data(), &msg_len);
    // "No errors" has 9 characters. The comparison takes exactly that many because the field has a
    // fixed length and no terminating null to rely on.
    EXPECT_NE(std::string(msg.data(), 9), "No errors");
    EXPECT_LE(npnt, 3);

    int zero = 0;
    const int cmp_len = 256;
    In m("IF97");
    setfluid(m.data(), &zero, nullptr, nullptr, msg.data(), m.len(), &cmp_len, &msg_len);
    // The field holds 12 characters, so a longer message must arrive cut to its first 12, filling
    // the field to the end.
    EXPECT_EQ(std::string(msg.data(), 12), "Error in Ent");
  }

  // Fields of length 0 and below: nothing is written anywhere.
  for (int n : {0, -1}) {
    // The unknown pair makes a message due, but the field has no room for one. The refusal can
    // then be seen only in the numeric result, which must still be the not-available value.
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
  // The message is expected to be this prefix followed directly by the reason, which is why the
  // checks below split it at prefix.size().
  const std::string prefix = "Error in RefProp: REFPROP library not available: ";
  const std::string missing = "/nonexistent/librefprop.so";
  // Stands for a file that is there but is no shared library, so it passes the checks on the path
  // and is turned down by the loader.
  const std::string text_file = ENTHALPIX_BUILD_DIR "/fluids/FluidsTable.txt";
  struct Case {
    const char* setting;  // nullptr: unset
    std::string reason;   // the whole reason, or its start for the loader's own text
    bool whole;
  };
  // The settings point into the strings missing and text_file, which must therefore outlive this
  // table.
  const std::vector<Case> cases = {
      {nullptr, "the setting ENTHALPIX_REFPROP is not set", true},
      {"librefprop.so", "the setting ENTHALPIX_REFPROP is not an absolute path: librefprop.so", true},
      {missing.c_str(), "no file " + missing, true},
      {text_file.c_str(), text_file, false},  // the loader's text names the file
  };
  // The setting changes between selections within one process and each reason differs, so the test
  // also requires that the setting is read anew at each selection.
  for (const Case& c : cases) {
    // Building a std::string from a null pointer is undefined, so the unset case needs a label of
    // its own.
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
    // Must be fatal: for a message shorter than the prefix, the substr(prefix.size()) below would
    // throw std::out_of_range.
    ASSERT_EQ(m.substr(0, prefix.size()), prefix) << what << ": " << m;
    if (c.whole) {
      EXPECT_EQ(m.substr(prefix.size()), c.reason) << what;
    } else {
      EXPECT_NE(m.find(c.reason), std::string::npos) << what << ": " << m;
    }
    expect_refused(enthalpy_at(In("PT"), 1.0, 20.0), "enthalpy, " + what);
    // The same refusal for a call without an input pair, and into a field of 12 characters, where
    // even a cut message has to be there and differ from "No errors".
    Field small(12);
    double v = tcrit(small.data(), small.len());
    expect_refused({small.text(), v, small.guard_intact()}, "tcrit, " + what);
  }
  // The environment belongs to the whole process, so a setting left behind would reach the tests
  // that run later.
  unsetenv("ENTHALPIX_REFPROP");
}

// Tabulon selections whose table file cannot be read: empty, 256 characters,
// missing, a directory. Each gives a message; later requests answer -8888.8.
TEST(FlatBadInput, TabulonTablePaths) {
  // The last path is a directory: it names something that exists, so checking for existence alone
  // would not be enough to refuse it.
  for (const std::string& path : {std::string(), std::string(256, 'x'),
                                  std::string(ENTHALPIX_BUILD_DIR "/tests/tabulon/no_such_table.tbl"),
                                  std::string(ENTHALPIX_BUILD_DIR "/tests")}) {
    Field msg(120);
    select("Tabulon", {path}, {1.0}, msg);
    // Prints the length instead of the path, which is enough to tell the empty and the
    // 256-character path from the others.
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
  // One component more than the limit of 10. The fractions are 1/11 each and so add up to 1, which
  // leaves the count as the fault; the whole message is compared, so its wording and the number 11
  // are fixed by this test.
  select("freeCubix", std::vector<std::string>(11, "benzene+toluene"), std::vector<double>(11, 1.0 / 11), msg);
  EXPECT_EQ(msg.text(), "Error in freeCubix: too many components (11); at most 10 are allowed");
  EXPECT_TRUE(msg.guard_intact());
  select("freeCubix", {"../x"}, {1.0}, msg);
  EXPECT_NE(msg.text(), "No errors");
  EXPECT_TRUE(msg.guard_intact());
  // A selection that works, replacing the two refused ones. It has to succeed, or the cases below
  // would be refused for want of a model.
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

// ---------------------------------------------------------------------------
// A random sweep over every model: selections with random model names, component
// names (paths, quotes, over-long), counts, fractions and field lengths, then random
// requests with random input pairs, values, unit sets and output fields. The seed is
// fixed, so a failure repeats; ENTHALPIX_SWEEP_SEED and ENTHALPIX_SWEEP_ROUNDS change
// it for a longer search by hand. Every call runs under a watchdog: a call that takes
// longer than its bound ends the program with the call's description.
namespace sweep {

// The one source of randomness for the sweep. Each draw moves it on, so adding, removing or
// reordering draws changes everything that follows for the same seed, and a failure noted with an
// older seed may no longer appear.
std::mt19937_64 rng;
// Gives an index from 0 to n - 1. n must not be 0, since the remainder by zero is undefined.
std::size_t pick(std::size_t n) { return static_cast<std::size_t>(rng() % n); }
// The draw lies in 0..99, so chance(25) holds for 0 to 24, chance(0) for none and chance(100) for
// all.
bool chance(int percent) { return static_cast<int>(rng() % 100) < percent; }
// The vector must not be empty. The result refers into the vector, so a caller that passes a
// temporary list has to use or copy the element within the same full expression.
template <class T>
const T& one_of(const std::vector<T>& v) {
  return v[pick(v.size())];
}

// ---- watchdog
constexpr unsigned kCallSeconds = 60;  // generous: a sanitizer build is up to ten times slower
// A plain array rather than a std::string, so that the signal handler can read it without
// allocating. Watch fills it before the alarm is set.
char current_call[1024];

// Interrupts the call at an arbitrary point, perhaps inside the allocator, so it uses only
// functions that are allowed in a signal handler: write and strlen, not printf or streams. The
// negation and cast only consume the result of write.
extern "C" void on_watchdog(int) {
  static const char head[] = "\nwatchdog: no answer within the bound from: ";
  (void)!write(2, head, sizeof head - 1);
  (void)!write(2, current_call, strlen(current_call));
  (void)!write(2, "\n", 1);
  // Ends the process without running destructors or exit handlers, which could block on something
  // the interrupted call still holds. The status 3 makes the run count as failed.
  _exit(3);
}

// Ties the alarm to a scope, so it is cancelled on return and also when the call throws. A process
// has only one alarm: a Watch inside another would replace the outer bound and then cancel it, so
// they must not be nested. Copying is ruled out because a copy's destructor would cancel the alarm
// too.
struct Watch {
  explicit Watch(const std::string& what) {
    // Keeps at most 1023 characters, leaving one for the null that strlen in the handler depends
    // on.
    const std::size_t n = std::min(what.size(), sizeof current_call - 1);
    std::memcpy(current_call, what.data(), n);
    current_call[n] = '\0';
    alarm(kCallSeconds);
  }
  ~Watch() { alarm(0); }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;
};

// ---- pools
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// A quarter of the values are extremes: not numbers, infinite, signed zeros, the smallest and
// largest doubles and NA itself, as if a caller passed on an earlier refused result. The rest are
// everyday magnitudes, so that many requests get past the input checks into the models.
double value() {
  static const std::vector<double> odd = {nan,     inf,   -inf,   0.0,    -0.0,  -1.0,    -273.15, -300.0,
                                          1e300,   -1e300, 1e-300, 5e-324, 1e30,  -1e30,   NA,      1e6,
                                          std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
  static const std::vector<double> plain = {0.01, 0.5, 1.0, 1.5, 2.0, 5.0, 10.0, 20.0, 25.0, 50.0,
                                            100.0, 150.0, 200.0, 300.0, 400.0, 500.0, 1000.0, 2000.0, 3000.0, 0.001};
  if (chance(25)) return one_of(odd);
  double v = one_of(plain);
  // The factor runs from 0.5 to 1.499: a draw of 250 gives 0.75 and turns 20 into 15. This reaches
  // states between the listed values.
  if (chance(30)) v *= 0.5 + static_cast<double>(rng() % 1000) / 1000.0;
  if (chance(15)) v = -v;
  return v;
}

std::string long_text(std::size_t n, char c) { return std::string(n, c); }

// The first 13 entries are the plain model names, and the sweep relies on it by drawing most
// models with pick(13). A new model belongs among them, with that number raised. The explicit
// length in std::string("Kova\0x", 6) keeps the embedded null, which a plain literal would cut
// off.
const std::vector<std::string> model_names = {
    "IF97",   "Kova",  "Cubix",   "freeCubix", "PCP-SAFT", "sPCP-SAFT", "Polygas", "Aerogen", "Tabulon", "Critix",
    "RefProp", "Sorbixa", "NH3-H2O", "", "   ", "if97", "IF97 x", "Enthalpix", "../IF97", "IF97/..", "\"IF97\"",
    "'Kova'", long_text(300, 'K'), std::string("Kova\0x", 6), "\xff\xfe", "%s%s%n", "libKova", "PCP-SAFT/.."};

// The lengths 255, 256 and 257 lie on both sides of the usual 256-character name field. Entries
// with percent signs would show up if a name were ever used as a printf format.
const std::vector<std::string> bad_names = {
    "", " ", "/", "..", "../x", "../../etc/passwd", "a/b", "/etc/passwd", "\"water\"", "'water'", "wa\"ter",
    "water/", "./water", "water.cbx", "%s%n", "nosuchfluid", long_text(255, 'w'), long_text(256, 'w'),
    long_text(257, 'w'), long_text(1000, 'x'), std::string("water\0x", 7), "\xff\xfe\xfd", "WATER", " water",
    "*", "?", "water;rm", "methanol+", "+water", "methanol+water+ethanol"};

// Names that suit the model, so that selections have a fair chance; the sweep does not require
// that they are accepted. For Tabulon the component name is the path of a table file. Each branch
// must return at least one name, because one_of draws from the result.
std::vector<std::string> good_names(const std::string& model) {
  if (model == "IF97" || model == "Critix" || model == "Sorbixa" || model == "NH3-H2O") return {"water"};
  if (model == "Kova") return {"water", "methane", "propane", "air", "moist air", "ammonia", "R22"};
  if (model == "Cubix") return {"propane", "methanol/water", "methanol+water", "methanol", "water", "nitrogen"};
  if (model == "freeCubix") return {"benzene", "toluene", "benzene+toluene", "methanol+water", "propane"};
  if (model == "PCP-SAFT" || model == "sPCP-SAFT")
    return {"propane", "n-butane", "methane", "water", "nitrogen", "methanol", "ethane"};
  if (model == "Polygas") return {"nitrogen", "carbon dioxide", "methane", "water", "argon"};
  if (model == "Aerogen") return {"nitrogen", "oxygen", "argon", "water", "carbon dioxide", "n-butane"};
  if (model == "Tabulon")
    return {ENTHALPIX_BUILD_DIR "/tests/tabulon/fixture_a.tbl", ENTHALPIX_BUILD_DIR "/tests/tabulon/fixture_b.tbl"};
  if (model == "RefProp") return {"water", "WATER.FLD", "nitrogen"};
  return {"water", "propane"};
}

const std::vector<std::string> pairs = {"PT", "Ph", "Ps", "Pv", "Pd", "Pq", "Pu", "Tv", "Td", "Th", "Ts",
                                        "Tq", "Tu", "vh", "vs", "vq", "vu", "dh", "ds", "dq", "du", "hs"};
// Three empty entries in ten leave 30 percent of the well-formed pairs without a suffix. "liq",
// "_" and "_xyz" are malformed on purpose, so a pair such as "Phliq" also occurs.
const std::vector<std::string> suffixes = {"", "", "", "_liq", "_vap", "_1ph", "_all", "liq", "_", "_xyz"};
const std::vector<std::string> bad_specs = {"", "XY", "P", "T", "PTT", "pt", " PT", "P T", "\"PT\"",
                                            long_text(300, 'P'), std::string("PT\0h", 4), "Ph_liq_vap",
                                            "qq", "TT", "hh", "%n"};

std::string spec() {
  if (chance(12)) return one_of(bad_specs);
  return one_of(pairs) + one_of(suffixes);
}

const std::vector<std::string> output_names = {
    "p", "t", "v", "d", "h", "s", "u", "q", "cv", "cp", "c", "alpha", "beta", "chi", "fi", "ksi", "psi", "zeta",
    "theta", "kappa", "gamma", "eta", "lambda", "sigma", "dpdt", "dpdv", "d2pdt2", "d2pdv2", "d2pdtdv", "dcvdt",
    "enthalpy", "surftens", "", "x", "P", "nosuch", long_text(300, 'h'), "h ", " h"};

const std::vector<std::string> unit_sets = {"", "SI", "EX", "SI'", "Enthalpix", "Anglo-Saxon", "si", "Nonsense",
                                            long_text(300, 'S')};
const std::vector<std::string> bases = {"PerMass", "PerMole", "", "permass", "PerKg"};

// 256 makes up 4 of the 13 entries, so that most calls have a message worth reading. The checks
// read messages from 40 characters on; for 12, 9, 1, 0 and -1 little more than the guard is
// tested. 9 is exactly the length of "No errors".
int field_length() {
  static const std::vector<int> lengths = {256, 256, 256, 256, 120, 80, 40, 12, 9, 1, 0, -1, 300};
  return one_of(lengths);
}

// ---- checks
struct Sweep {
  // calls counts everything that went through timed, while answered and refused grow only where
  // check_answer or check_state judged the message. Their sum is therefore normally below calls.
  long calls = 0, answered = 0, refused = 0;
  double slowest = 0;
  std::string slowest_call;
};
Sweep stats;

// The one yardstick for inputs and results alike. NA is finite but still counts as no value, so a
// request that is given NA as an input has to be refused.
bool is_value(double x) { return std::isfinite(x) && x != NA; }

// A numeric answer: "No errors" with a number, or a message with the not-available value.
// A state value (P, T, v, d, h, s) with "No errors" is a value, never -8888.8; a
// request whose inputs are no values is refused.
void check_answer(const std::string& what, const Field& msg, int msg_len, double value, bool state_value = false,
                  bool inputs_are_values = true) {
  // ASSERT in a helper leaves only that helper. The loops of the sweep test look at
  // HasFatalFailure to stop after it.
  ASSERT_TRUE(msg.guard_intact()) << "written past the message field: " << what;
  if (msg_len < 40) return;  // too short to tell "No errors" from a cut message
  const std::string m = msg.text();
  ASSERT_FALSE(m.empty()) << "no message: " << what;
  if (!inputs_are_values) {
    EXPECT_NE(m, "No errors") << what << ": inputs that are no values were answered";
  }
  if (m == "No errors") {
    ++stats.answered;
    // NA passes this check, because a property other than a state value may be not available in a
    // state that was answered. The stricter check follows for state values.
    EXPECT_FALSE(std::isnan(value) || std::isinf(value)) << what << " -> " << value << " with \"No errors\"";
    if (state_value) {
      EXPECT_NE(value, NA) << what << ": a state value not available with \"No errors\"";
    }
  } else {
    ++stats.refused;
    EXPECT_EQ(value, NA) << what << " -> " << m;
  }
}

// A message that says something, inside its field.
void check_message(const std::string& what, const Field& msg, int msg_len) {
  ASSERT_TRUE(msg.guard_intact()) << "written past the message field: " << what;
  if (msg_len < 40) return;
  const std::string m = msg.text();
  ASSERT_FALSE(m.empty()) << "no message: " << what;
  // A '#' still in the text is taken as a sign that the call did not fill the field.
  EXPECT_EQ(m.find('#'), std::string::npos) << "message not written: " << what;
}

// A property set: with "No errors", numbers for p, T, v, h and s; with a message, the
// not-available value for each of them that is not one of the two inputs (a model
// may hand its inputs back).
// A failure of the derived quantities after a state that stands (the saturated
// phases a two-phase derivative needs) keeps the state and leaves the failed
// quantities not available.
void check_state(const std::string& what, const std::string& pair, const Field& msg, int msg_len,
                 const std::array<double, 5>& pTvhs, const std::vector<double>& derived,
                 bool refusal_has_no_values = true, double d = 1.0, bool inputs_are_values = true) {
  ASSERT_TRUE(msg.guard_intact()) << "written past the message field: " << what;
  if (msg_len < 40) return;
  const std::string m = msg.text();
  ASSERT_FALSE(m.empty()) << "no message: " << what;
  if (!inputs_are_values) {
    EXPECT_NE(m, "No errors") << what << ": inputs that are no values were answered";
  }
  if (m == "No errors") {
    // d is checked apart from the five values in pTvhs because the rule for refusals below does
    // not cover it.
    EXPECT_TRUE(is_value(d)) << what << ": d = " << d << " with \"No errors\"";
  }
  // Runs parallel to pTvhs. P and T are capitals here because the letters are looked up in the
  // input pair, which is written that way.
  const char letters[5] = {'P', 'T', 'v', 'h', 's'};
  const bool state_finite = std::all_of(pTvhs.begin(), pTvhs.end(), [](double x) { return std::isfinite(x) && x != NA; });
  // A refusal message together with five finite state values and at least one NA among the derived
  // ones means that the state stands and only the derived part failed. An empty list of derived
  // values can never give that.
  const bool derived_failed = state_finite && std::any_of(derived.begin(), derived.end(), [](double x) { return x == NA; });
  for (int k = 0; k < 5; ++k) {
    const double v = pTvhs[static_cast<std::size_t>(k)];
    if (m == "No errors") {
      EXPECT_TRUE(is_value(v)) << what << ": " << letters[k] << " = " << v << " with \"No errors\"";
    } else if (refusal_has_no_values && !derived_failed) {
      const std::string given = pair.substr(0, 2);
      // Only the two letters at the front count, so "Ph_liq" lets P and h come back while T, v and
      // s must be NA. A density given as input also fixes v, so for "Td" both T and v are excused.
      const bool input = given.find(letters[k]) != std::string::npos || (k == 2 && given.find('d') != std::string::npos);
      if (!input) {
        EXPECT_EQ(v, NA) << what << ": " << letters[k] << " with " << m;
      }
    }
  }
  if (m == "No errors") ++stats.answered; else ++stats.refused;
}

// Doubles on the heap, each array its own block, so the sanitizer sees a write past it.
struct Outs {
  // One shared array would hide a call that writes two numbers where one belongs, since the second
  // would land in the neighbour. The blocks start at 0, so an output left untouched by a refused
  // call also fails the comparison with NA.
  explicit Outs(std::size_t scalars) : s(scalars) {
    for (auto& v : s) v = std::make_unique<double[]>(1);
  }
  double* operator[](std::size_t i) { return s[i].get(); }
  std::vector<std::unique_ptr<double[]>> s;
};

// A component list: n fields of len characters, each name blank-padded or cut.
struct Components {
  // One block of characters without separators or nulls: name i starts at i * len. n and len are
  // handed to setfluid as they are and may be 0 or negative.
  std::vector<char> cmp;
  std::vector<double> cnc;
  int n = 0, len = 256;
};

// Small counts are the most frequent. 10 and 11 lie on both sides of the freeCubix limit, and 21
// and 25 exceed the 20 elements of the composition arrays that one_request passes.
Components components(const std::string& model) {
  static const std::vector<int> counts = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 4, 5, 10, 11, 19, 20, 21, 25, 0, -1};
  Components c;
  c.n = one_of(counts);
  c.len = chance(85) ? 256 : field_length();
  // The clamped copies only size the buffers. c.n and c.len keep their raw values, so setfluid
  // still sees a count or length of -1.
  const std::size_t n = static_cast<std::size_t>(std::max(c.n, 0));
  const std::size_t len = static_cast<std::size_t>(std::max(c.len, 0));
  c.cmp.assign(n * len, ' ');
  const auto good = good_names(model);
  for (std::size_t i = 0; i < n; ++i) {
    // About 85 percent suitable names, 10.5 percent from the bad list (70 of the remaining 15) and
    // 4.5 percent from Kova's list, which may be unknown to this model.
    std::string name = chance(85) ? one_of(good) : chance(70) ? one_of(bad_names) : one_of(good_names("Kova"));
    // A name longer than its field is cut and does not run into the next one: with len 12, "carbon
    // dioxide" is stored as "carbon dioxi" and the third name starts at character 24. Shorter
    // names keep the blanks the buffer was filled with.
    std::copy_n(name.begin(), std::min(name.size(), len), c.cmp.begin() + static_cast<std::ptrdiff_t>(i * len));
  }
  c.cnc.resize(n);
  if (chance(75)) {
    // Equal shares, 0.25 each for four components. With n = 0 the vector is empty, so the division
    // is not reached.
    for (auto& x : c.cnc) x = 1.0 / static_cast<double>(n);
  } else {
    static const std::vector<double> odd = {0.0, -0.5, 1.5, 0.3, 0.7, nan, inf, -inf, 1e300, 112.0, -1.0};
    for (auto& x : c.cnc) x = one_of(odd);
  }
  return c;
}

std::string describe_selection(const std::string& model, const Components& c) {
  std::ostringstream o;
  o << "setfluid(\"" << model << "\", n=" << c.n << ", len=" << c.len << ", names=";
  const std::size_t len = static_cast<std::size_t>(std::max(c.len, 0));
  // Three names of at most 40 characters are enough to recognise a selection. This text is
  // appended to the description of each request, of which the watchdog keeps 1023 characters.
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(c.n, 0)) && i < 3; ++i) {
    std::string s(c.cmp.data() + i * len, std::min<std::size_t>(len, 40));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    o << "'" << s << "' " << c.cnc[i] << "; ";
  }
  o << ")";
  return o.str();
}

// ---- requests
using Single = double(const char*, const double*, const double*, char*, const int*, const int*);

// A flat function with the name used in failure texts. fn may be null; one_request then returns
// without making a call.
struct NamedSingle {
  const char* name;
  Single* fn;
};

const std::vector<NamedSingle>& singles() {
  static const std::vector<NamedSingle> s = {
      {"pressure", pressure},   {"temperature", temperature}, {"specvolume", specvolume}, {"density", density},
      {"enthalpy", enthalpy},   {"entropy", entropy},         {"intenergy", intenergy},   {"vaporqual", vaporqual},
      {"heatcapv", heatcapv},   {"heatcapp", heatcapp},       {"soundspeed", soundspeed}, {"alpha", alpha},
      {"beta", beta},           {"chi", chi},                 {"fi", fi},                 {"ksi", ksi},
      {"psi", psi},             {"zeta", zeta},               {"theta", theta},           {"kappa", kappa},
      {"gamma", gamma_fn()},    {"viscosity", viscosity},     {"thermcond", thermcond},   {"surftens", surftens}};
  return s;
}

// The calls of the sweep run through here. The description must be complete beforehand, since the
// watchdog prints it while the call is still running. If the call throws, the alarm is cancelled
// but the statistics are not updated.
void timed(const std::string& what, const std::function<void()>& call) {
  Watch w(what);
  const auto t0 = std::chrono::steady_clock::now();
  call();
  const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ++stats.calls;
  if (dt > stats.slowest) {
    stats.slowest = dt;
    stats.slowest_call = what;
  }
}

// 17 significant digits are enough to read back exactly the same double, so an input copied from a
// failure text repeats the request: 0.1 is printed as 0.10000000000000001.
std::string num(double v) {
  std::ostringstream o;
  o << std::setprecision(17) << v;
  return o.str();
}

// Draws one of 20 numbers to choose the kind of request: 40 percent single properties, 15 percent
// calcprop, 10 percent allprops and 5 percent for each of the seven remaining kinds. The inputs
// are drawn before the choice, so every kind uses up the same leading draws.
void one_request(const std::string& selection) {
  const int kind = static_cast<int>(pick(20));
  // One request in ten passes a length of -1, 0 or 1 that need not match the text; with 1, "PT" is
  // offered as just "P".
  const In s = chance(10) ? In(spec(), one_of(std::vector<int>{-1, 0, 1})) : In(spec());
  const double in1 = value(), in2 = value();
  // Decides whether "No errors" is acceptable at all: with NaN, an infinity or NA among the
  // inputs, the checks demand a refusal.
  const bool values = is_value(in1) && is_value(in2);
  const int msg_len = field_length();
  Field msg(msg_len);
  const std::string state = "'" + s.text + "' (" + num(in1) + ", " + num(in2) + ") msg " + std::to_string(msg_len) +
                            " after " + selection;
  if (kind < 8) {
    const NamedSingle& f = one_of(singles());
    if (f.fn == nullptr) return;
    double r = 0;
    const std::string what = std::string(f.name) + state;
    timed(what, [&] { r = f.fn(s.data(), &in1, &in2, msg.data(), s.len(), msg.len()); });
    const std::string n = f.name;
    const bool state_value = n == "pressure" || n == "temperature" || n == "specvolume" || n == "density" ||
                             n == "enthalpy" || n == "entropy";
    check_answer(what, msg, msg_len, r, state_value, values);
  } else if (kind < 11) {
    const In name(one_of(output_names));
    double r = 0;
    const std::string what = "calcprop '" + name.text + "' " + state;
    timed(what, [&] {
      r = calcprop(name.data(), s.data(), &in1, &in2, msg.data(), name.len(), s.len(), msg.len());
    });
    const std::string& n = name.text;
    const bool state_value = n == "p" || n == "t" || n == "v" || n == "d" || n == "h" || n == "s" || n == "P";
    check_answer(what, msg, msg_len, r, state_value, values);
  } else if (kind < 13) {
    Outs o(27);
    std::vector<double> x(20), y(20);
    const std::string what = "allprops " + state;
    timed(what, [&] {
      allprops(s.data(), &in1, &in2, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], x.data(), y.data(), o[8],
               o[9], o[10], o[11], o[12], o[13], o[14], o[15], o[16], o[17], o[18], o[19], o[20], o[21], o[22],
               msg.data(), s.len(), msg.len());
    });
    // The indices follow the argument order of allprops: 0, 1, 2, 4 and 5 are P, T, v, h and s,
    // and 3 is the density, passed separately. 8 to 20 go in as the derived values whose failure
    // may leave the state standing. Changing the argument list means changing these indices too.
    check_state(what, s.text, msg, msg_len, {*o[0], *o[1], *o[2], *o[4], *o[5]},
                {*o[8], *o[9], *o[10], *o[11], *o[12], *o[13], *o[14], *o[15], *o[16], *o[17], *o[18], *o[19], *o[20]},
                true, *o[3], values);
  } else if (kind < 14) {
    Outs o(38);
    std::vector<double> x(20), y(20);
    const std::string what = "allpropssat " + state;
    timed(what, [&] {
      allpropssat(s.data(), &in1, &in2, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], x.data(), y.data(), o[8],
                  o[9], o[10], o[11], o[12], o[13], o[14], o[15], o[16], o[17], o[18], o[19], o[20], o[21], o[22],
                  o[23], o[24], o[25], o[26], o[27], o[28], o[29], o[30], o[31], o[32], msg.data(), s.len(),
                  msg.len());
    });
    // The saturation values that follow the state may fail on their own, after a
    // state that stands.
    check_state(what, s.text, msg, msg_len, {*o[0], *o[1], *o[2], *o[4], *o[5]}, {}, false, *o[3], values);
  } else if (kind < 15) {
    std::vector<double> a(20);
    // Drawn outside the call, so that the description and the function that is run agree.
    const int which = static_cast<int>(pick(3));
    const std::string what = std::string(which == 0 ? "liquidcmp " : which == 1 ? "vaporcmp " : "fugacoef ") + state;
    timed(what, [&] {
      if (which == 0) liquidcmp(s.data(), &in1, &in2, a.data(), msg.data(), s.len(), msg.len());
      if (which == 1) vaporcmp(s.data(), &in1, &in2, a.data(), msg.data(), s.len(), msg.len());
      if (which == 2) fugacoef(s.data(), &in1, &in2, a.data(), msg.data(), s.len(), msg.len());
    });
    // The values of a refused request are the model's (a one-component model answers
    // its composition from the quality, -8888.8 included): only the message is checked.
    check_message(what, msg, msg_len);
    if (msg_len >= 40 && !values) {
      EXPECT_NE(msg.text(), "No errors") << what << ": inputs that are no values";
    }
  } else if (kind < 16) {
    Outs o(7);
    const std::string what = "alltransprops " + state;
    timed(what, [&] {
      alltransprops(s.data(), &in1, &in2, o[0], o[1], o[2], o[3], o[4], o[5], o[6], msg.data(), s.len(), msg.len());
    });
    ASSERT_TRUE(msg.guard_intact()) << what;
    if (msg_len >= 40 && !values) {
      EXPECT_NE(msg.text(), "No errors") << what << ": inputs that are no values";
    }
  } else if (kind < 17) {
    const In f(spec());
    const int target = one_of(std::vector<int>{1, 2, 0, 3, -1});
    const double fixed = value(), lo = value(), hi = value();
    double r = 0;
    const std::string what = "solve '" + f.text + "' target " + std::to_string(target) + " fixed " + num(fixed) +
                             " [" + num(lo) + ", " + num(hi) + "] " + state;
    timed(what, [&] {
      r = solve(f.data(), &in1, s.data(), &target, &fixed, &lo, &hi, msg.data(), f.len(), s.len(), msg.len());
    });
    // in2 is printed in the description but not passed to solve, so only the four numbers that are
    // passed decide whether an answer is acceptable.
    check_answer(what, msg, msg_len, r, false, is_value(in1) && is_value(fixed) && is_value(lo) && is_value(hi));
  } else if (kind < 18) {
    Outs o(5);
    const std::string what = "allinfo msg " + std::to_string(msg_len) + " after " + selection;
    double r = 0;
    timed(what, [&] {
      // Drawn inside the call, so the description says "allinfo" for all six choices. allinfo
      // returns no number; setting r to NA sends it to the check of the message alone.
      switch (pick(6)) {
        case 0: r = mmol(msg.data(), msg.len()); break;
        case 1: r = tcrit(msg.data(), msg.len()); break;
        case 2: r = pcrit(msg.data(), msg.len()); break;
        case 3: r = tmin(msg.data(), msg.len()); break;
        case 4: r = tmax(msg.data(), msg.len()); break;
        default: allinfo(o[0], o[1], o[2], o[3], o[4], msg.data(), msg.len()); r = NA;  // message of any part
      }
    });
    if (r == NA) {
      check_message(what, msg, msg_len);
    } else {
      check_answer(what, msg, msg_len, r);
    }
  } else if (kind < 19) {
    // The envelope into small arrays: nothing may be written past their extents.
    const long long n = one_of(std::vector<long long>{0, 1, 3, 7});
    const long long ncmp = one_of(std::vector<long long>{0, 1, 2, 20});
    // With ncmp 0 the arrays x and y still get n elements, while their descriptors state the
    // extent 0.
    std::vector<double> t(static_cast<std::size_t>(n)), p(static_cast<std::size_t>(n)),
        x(static_cast<std::size_t>(n * std::max(ncmp, 1LL))), y(x.size());
    // Strides in bytes again: for n = 3 and ncmp = 2 the second column starts 24 bytes in, the
    // last element at 2 * 8 + 24 = 40, and the data ends at 48, the size of six doubles.
    scriptbind_descriptor dt = describe(t, n, 8), dp = describe(p, n, 8), dx = describe(x, n, 8, ncmp, 8 * n),
                          dy = describe(y, n, 8, ncmp, 8 * n);
    // On entry this is a claim that may be far beyond the arrays or negative; on return it must
    // not exceed the n elements that exist.
    int npnt = one_of(std::vector<int>{0, 1, 5, 5000, 1 << 30, -1});
    const std::string what = "saturationline n " + std::to_string(n) + " ncmp " + std::to_string(ncmp) + " npnt " +
                             std::to_string(npnt) + " after " + selection;
    timed(what, [&] { saturationline(&npnt, &dt, &dp, &dx, &dy, msg.data(), msg.len()); });
    ASSERT_TRUE(msg.guard_intact()) << what;
    EXPECT_LE(npnt, std::max<long long>(n, 0)) << what;
  } else {
    // isoline into arrays of exactly npnt points.
    const In iso(one_of(std::vector<std::string>{"P", "T", "h", "s", "q", "", "X"}));
    const In run(one_of(std::vector<std::string>{"T", "P", "h", "v", "", "Q"}));
    const In calc(one_of(std::vector<std::string>{"h", "s", "P", "T", "", "zz"}));
    const int npnt = one_of(std::vector<int>{0, 1, 2, 5, -1});
    // A count of -1 is clamped for the allocation only; isoline receives it unchanged and has no
    // element it may write.
    std::vector<double> rv(static_cast<std::size_t>(std::max(npnt, 0))), cv(rv.size());
    const std::string what = "isoline " + iso.text + "=" + num(in1) + " run " + run.text + " [" + num(in2) + ", " +
                             num(in1 + in2) + "] calc " + calc.text + " npnt " + std::to_string(npnt) + " after " +
                             selection;
    // The sum can stop being a value although both inputs are: the largest double added to itself
    // is infinite. That is why hi is tested on its own below. A negative in1 also gives a range
    // that runs backwards.
    const double lo = in2, hi = in1 + in2;
    timed(what, [&] {
      isoline(iso.data(), &in1, run.data(), calc.data(), &lo, &hi, &npnt, rv.data(), cv.data(), msg.data(),
              iso.len(), run.len(), calc.len(), msg.len());
    });
    ASSERT_TRUE(msg.guard_intact()) << what;
    if (msg_len >= 40 && !(is_value(in1) && is_value(lo) && is_value(hi))) {
      EXPECT_NE(msg.text(), "No errors") << what << ": inputs that are no values";
    }
  }
}

// The units persist, so later rounds run in whatever set was last accepted. The sweep can allow
// this because it compares no magnitudes, only messages and whether a result is a value.
void change_units() {
  const In set(one_of(unit_sets)), basis(one_of(bases)), props(""), units("");
  Field msg(field_length());
  const std::string what = "setunits '" + set.text + "' '" + basis.text + "'";
  timed(what, [&] {
    setunits(set.data(), basis.data(), props.data(), units.data(), msg.data(), set.len(), basis.len(), props.len(),
             units.len(), msg.len());
  });
  ASSERT_TRUE(msg.guard_intact()) << what;
}

}  // namespace sweep

TEST(FlatBadInput, RandomSweepOverEveryModel) {
  using namespace sweep;
  unsetenv("ENTHALPIX_REFPROP");  // the licensed library is not part of the build
  const char* seed_text = std::getenv("ENTHALPIX_SWEEP_SEED");
  const char* rounds_text = std::getenv("ENTHALPIX_SWEEP_ROUNDS");
  // Text that is not a number is read as 0. For the seed that is a valid start; for the rounds it
  // means that no selection is made.
  const unsigned long long seed = seed_text ? std::strtoull(seed_text, nullptr, 10) : 20261217ULL;
  const long rounds = rounds_text ? std::strtol(rounds_text, nullptr, 10) : 240;
  rng.seed(seed);
  // Must come before the first call through timed: without a handler SIGALRM ends the process with
  // no word about which call was running.
  std::signal(SIGALRM, on_watchdog);
  const auto t0 = std::chrono::steady_clock::now();

  // Stops at the first fatal failure, including one raised inside a helper, whereas EXPECT
  // failures let the sweep go on. A negative number of rounds runs nothing.
  for (long round = 0; round < rounds && !HasFatalFailure(); ++round) {
    if (chance(10)) change_units();
    // Mostly models that exist, so that the requests reach the models' own code.
    const std::string model = chance(80) ? model_names[pick(13)] : one_of(model_names);
    const Components c = components(model);
    // Passing the size explicitly keeps names with an embedded null whole. One time in twenty the
    // length is -1 instead.
    const In m(model, chance(5) ? -1 : static_cast<int>(model.size()));
    const int msg_len = chance(85) ? 256 : field_length();
    Field msg(msg_len);
    const std::string selection = describe_selection(model, c);
    timed(selection, [&] {
      // With a count below 1 both arrays are null, so reading a name or fraction in spite of the
      // count would crash.
      setfluid(m.data(), &c.n, c.n > 0 ? c.cmp.data() : nullptr, c.n > 0 ? c.cnc.data() : nullptr, msg.data(),
               m.len(), &c.len, msg.len());
    });
    ASSERT_TRUE(msg.guard_intact()) << selection;
    if (msg_len >= 40) {
      EXPECT_FALSE(msg.text().empty()) << selection;
      const std::string first = c.n == 1 && c.len == 256 ? std::string(c.cmp.data(), 256) : std::string();
      // For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
      // trimmed name is empty. The fraction is read only after the name matched "water", which is
      // possible only with exactly one component, so index 0 exists.
      const bool plain_water = first.substr(0, first.find_last_not_of(' ') + 1) == "water" && is_value(c.cnc[0]) &&
                               c.cnc[0] >= 0.0;
      // The expected start has 47 characters and would be cut in a field of 40, hence the higher
      // bound of 60. Other names, fractions or a negative model length may be refused earlier with
      // a different message and are left out.
      if (model == "RefProp" && msg_len >= 60 && m.n > 0 && plain_water) {
        EXPECT_EQ(msg.text().rfind("Error in RefProp: REFPROP library not available", 0), 0u) << msg.text();
      }
    }
    // Between 1 and 12 requests, made whether or not the selection succeeded, so requests after a
    // refused selection are covered as well.
    const int requests = 1 + static_cast<int>(pick(12));
    for (int k = 0; k < requests && !HasFatalFailure(); ++k) one_request(selection);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // The seed is printed on every completed run, so that the same sequence can be started again
  // through the environment.
  std::printf("sweep seed %llu: %ld calls in %.1f s (%ld answered, %ld refused); slowest %.3f s: %s\n", seed,
              stats.calls, seconds, stats.answered, stats.refused, stats.slowest, stats.slowest_call.c_str());
}
