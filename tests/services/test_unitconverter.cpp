// Unit-expression converter: worked conversions, prefix rules, status codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/services/unitconverter.hpp"

using namespace unitconverter;

namespace {

// One factor of a compound unit, the unit raised to its exponent: kJ/kg is {"E", "kJ", 1} with
// {"M", "kg", -1}. Both names are views, so the text behind them has to outlive the conversion
// call.
struct Factor {
  std::string_view group;
  std::string_view unit;
  double exponent;
};

// Starts at -1 throughout, a value no row expects from a successful conversion, so a pair still at
// -1 afterwards shows that a failure wrote nothing.
struct Outcome {
  Pair pair{-1.0, -1.0};
  int status = -1;
};

Outcome convert(const std::vector<Factor>& src, const std::vector<Factor>& tgt) {
  std::vector<std::string_view> sg, su, tg, tu;
  std::vector<double> se, te;
  for (const auto& f : src) sg.push_back(f.group), su.push_back(f.unit), se.push_back(f.exponent);
  for (const auto& f : tgt) tg.push_back(f.group), tu.push_back(f.unit), te.push_back(f.exponent);
  Outcome o;
  unitconvert(static_cast<int>(src.size()), sg, se, su, static_cast<int>(tgt.size()), tg, te, tu, o.pair,
              o.status);
  return o;
}

// The literal is split because a hex escape takes in every hex digit that follows, and C and F are
// such digits: "\xB0C" would be one escape too large for a char. The degree sign is a single byte
// here, not UTF-8.
const std::string degC = "\xB0" "C";
const std::string degF = "\xB0" "F";
const std::string degR = "\xB0" "R";

// A converted value is value x factor + offset. Rows with a nonzero status carry -1 as a filler
// for both numbers, since the loop then compares the pair with -1 itself.
struct Case {
  const char* what;
  std::vector<Factor> src;
  std::vector<Factor> tgt;
  int status;
  double factor;
  double offset;
};

}  // namespace

TEST(UnitConvert, Table) {
  // By hand, degF to degC has the offset 255.3722 - 273.15 = -17.7778, so 32 gives 17.7778 -
  // 17.7778 = 0. In cm2 the prefix is squared, (1e-2)^2 = 1e-4, while ha takes it once, 100 x 100
  // m2 = 1e4.
  const std::vector<Case> cases = {
      {"kJ/kg to J/kg", {{"E", "kJ", 1}, {"M", "kg", -1}}, {{"E", "J", 1}, {"M", "kg", -1}}, 0, 1000, 0},
      {"degF to degC", {{"T", degF, 1}}, {{"T", degC, 1}}, 0, 5.0 / 9.0, 255.3722222222222 - 273.15},
      {"degC to K", {{"T", degC, 1}}, {{"T", "K", 1}}, 0, 1, 273.15},
      {"degF difference to K", {{"dT", degF, 1}}, {{"dT", "K", 1}}, 0, 5.0 / 9.0, 0},
      {"min to s", {{"t", "min", 1}}, {{"t", "s", 1}}, 0, 60, 0},
      {"mi to m (remainder i unknown, whole symbol found)", {{"L", "mi", 1}}, {{"L", "m", 1}}, 0, 1609.344, 0},
      {"micrometre: two-character prefix first", {{"L", "mum", 1}}, {{"L", "m", 1}}, 0, 1e-6, 0},
      {"decametre", {{"L", "dam", 1}}, {{"L", "m", 1}}, 0, 10, 0},
      {"millimetre", {{"L", "mm", 1}}, {{"L", "m", 1}}, 0, 1e-3, 0},
      {"mmHg: prefix m before mHg", {{"P", "mmHg", 1}}, {{"P", "Pa", 1}}, 0, 133.322, 0},
      {"mHg whole", {{"P", "mHg", 1}}, {{"P", "Pa", 1}}, 0, 133322, 0},
      {"kmol: prefix k before mol", {{"N", "kmol", 1}}, {{"N", "mol", 1}}, 0, 1000, 0},
      {"bar to Pa", {{"P", "bar", 1}}, {{"P", "Pa", 1}}, 0, 1e5, 0},
      {"MPa to bar", {{"P", "MPa", 1}}, {{"P", "bar", 1}}, 0, 10, 0},
      {"psia to kPa", {{"P", "psia", 1}}, {{"P", "kPa", 1}}, 0, 6.894757, 0},
      {"atm whole (a + tm unknown)", {{"P", "atm", 1}}, {{"P", "Pa", 1}}, 0, 101325, 0},
      {"mph", {{"c", "mph", 1}}, {{"c", "m/s", 1}}, 0, 0.44704, 0},
      {"kn whole", {{"c", "kn", 1}}, {{"c", "m/s", 1}}, 0, 0.514444, 0},
      {"kcal to kJ (prefix k before cal)", {{"E", "kcal", 1}}, {{"E", "kJ", 1}}, 0, 4.1868, 0},
      {"hp to kW", {{"Pwr", "hp", 1}}, {{"Pwr", "kW", 1}}, 0, 0.735499, 0},
      {"hectare: prefix before are scales once", {{"A", "ha", 1}}, {{"A", "m2", 1}}, 0, 1e4, 0},
      {"cm2 scales with the square of the prefix", {{"A", "cm2", 1}}, {{"A", "m2", 1}}, 0, 1e-4, 0},
      {"dm3 equals the litre", {{"V", "dm3", 1}}, {{"V", "L", 1}}, 0, 1, 0},
      {"cc whole", {{"V", "cc", 1}}, {{"V", "m3", 1}}, 0, 1e-6, 0},
      {"area from two lengths", {{"L", "ft", 2}}, {{"A", "m2", 1}}, 0, 0.09290304, 0},
      {"volume from length cubed", {{"L", "m", 3}}, {{"V", "L", 1}}, 0, 1000, 0},
      {"bar m3/kg to kJ/kg", {{"P", "bar", 1}, {"L", "m", 3}, {"M", "kg", -1}},
       {{"E", "kJ", 1}, {"M", "kg", -1}}, 0, 100, 0},
      {"Btu/lb/degR to kJ/kg/K",
       {{"E", "Btu", 1}, {"M", "lb", -1}, {"dT", degR, -1}},
       {{"E", "kJ", 1}, {"M", "kg", -1}, {"dT", "K", -1}}, 0, 1.055056 / 0.45359237 / (5.0 / 9.0), 0},
      {"force over area is pressure", {{"F", "N", 1}, {"L", "m", -2}}, {{"P", "Pa", 1}}, 0, 1, 0},
      {"per-mole mass unit counts as a kilogram", {{"M", "mol", 1}}, {{"M", "kg", 1}}, 0, 1, 0},
      {"blank unit is the group's base unit", {{"t", "", 1}}, {{"t", "s", 1}}, 0, 1, 0},
      {"zero factors on both sides", {}, {}, 0, 1, 0},
      {"pressure against energy", {{"P", "bar", 1}}, {{"E", "J", 1}}, 5, -1, -1},
      {"unknown group symbol", {{"X", "m", 1}}, {{"L", "m", 1}}, 1, -1, -1},
      {"group symbols are case-sensitive", {{"l", "m", 1}}, {{"L", "m", 1}}, 1, -1, -1},
      {"k alone is not a unit", {{"T", "k", 1}}, {{"T", "K", 1}}, 3, -1, -1},
      {"unknown unit in a later source factor", {{"E", "kJ", 1}, {"M", "kgx", -1}},
       {{"E", "J", 1}, {"M", "kg", -1}}, 3, -1, -1},
      {"unknown unit in the first factor, later ones convert", {{"E", "xJ", 1}, {"M", "kg", -1}},
       {{"E", "J", 1}, {"M", "kg", -1}}, 3, -1, -1},
      {"unknown target unit", {{"L", "m", 1}}, {{"L", "furl", 1}}, 3, -1, -1},
      {"blank unit in a group without a blank slot", {{"A", "", 1}}, {{"A", "m2", 1}}, 3, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome o = convert(c.src, c.tgt);
    EXPECT_EQ(o.status, c.status);
    if (c.status == 0) {
      // Relative to the factor, because the rows run from 1e-6 to 133322; the offset below gets an
      // absolute bound, since a relative one would shrink to nothing at an offset of 0.
      EXPECT_NEAR(o.pair[0], c.factor, 1e-12 * std::abs(c.factor));
      EXPECT_NEAR(o.pair[1], c.offset, 1e-11);
    } else {
      // The caller's pair is left as it was.
      EXPECT_EQ(o.pair[0], -1.0);
      EXPECT_EQ(o.pair[1], -1.0);
    }
  }
}

// Every unit of the table against its group's base unit (base value = value x
// factor + offset), so that a wrong digit in any entry shows.
TEST(UnitConvert, EveryUnitToItsBaseUnit) {
  struct Entry {
    std::string_view group;
    std::string unit;
    double factor, offset;
  };
  const std::vector<Entry> table = {
      {"L", "in", 0.0254, 0},
      {"L", "ft", 0.3048, 0},
      {"L", "yd", 0.9144, 0},
      {"L", "mi", 1609.344, 0},
      {"M", "mol", 1000, 0},
      {"M", "oz", 28.349523125, 0},
      {"M", "lb", 453.59237, 0},
      {"t", "min", 60, 0},
      {"t", "h", 3600, 0},
      {"t", "d", 86400, 0},
      {"t", "y", 31536000, 0},
      {"T", degC, 1, 273.15},
      {"T", degF, 0.5555555555555556, 255.3722222222222},
      {"T", degR, 0.5555555555555556, 0},
      {"dT", degC, 1, 0},
      {"dT", degF, 0.5555555555555556, 0},
      {"dT", degR, 0.5555555555555556, 0},
      {"A", "a", 100, 0},
      {"A", "acre", 4046.8564224, 0},
      {"A", "sq in", 0.00064516, 0},
      {"A", "sq ft", 0.09290304, 0},
      {"A", "sq yd", 0.83612736, 0},
      {"V", "L", 0.001, 0},
      {"V", "cc", 1e-6, 0},
      {"V", "cu in", 1.6387064e-5, 0},
      {"V", "cu ft", 0.028316846592, 0},
      {"V", "cu yd", 0.764554857984, 0},
      {"c", "ft/s", 0.3048, 0},
      {"c", "mph", 0.44704, 0},
      {"c", "kn", 0.514444, 0},
      {"F", "gf", 0.00980665, 0},
      {"F", "lbf", 4.448222, 0},
      {"P", "bar", 100000, 0},
      {"P", "atm", 101325, 0},
      {"P", "mHg", 133322, 0},
      {"P", "psia", 6894.757, 0},
      {"E", "Wh", 3600, 0},
      {"E", "Btu", 1055.056, 0},
      {"E", "cal", 4.1868, 0},
      {"Pwr", "Btu/h", 0.293071, 0},
      {"Pwr", "hp", 735.499, 0},
  };
  // One base per group, including N, which has no other unit in the table above. Every group named
  // there must appear here too, because the search below uses its result without comparing it with
  // end().
  const std::vector<std::pair<std::string_view, std::string_view>> bases = {
      {"L", "m"}, {"M", "g"}, {"t", "s"}, {"T", "K"}, {"dT", "K"}, {"A", "m2"}, {"V", "m3"},
      {"c", "m/s"}, {"F", "N"}, {"P", "Pa"}, {"E", "J"}, {"Pwr", "W"}, {"N", "mol"}};
  for (const auto& [group, base] : bases) {
    SCOPED_TRACE(std::string(group));
    Outcome o = convert({{group, base, 1}}, {{group, base, 1}});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.pair[0], 1.0);
  }
  for (const Entry& e : table) {
    SCOPED_TRACE(std::string(e.group) + " " + e.unit);
    const std::string_view base =
        std::find_if(bases.begin(), bases.end(), [&](const auto& b) { return b.first == e.group; })->second;
    Outcome o = convert({{e.group, e.unit, 1}}, {{e.group, base, 1}});
    EXPECT_EQ(o.status, 0);
    // A relative 1e-15 allows a few units in the last place, enough for rounding but not for a
    // changed digit in the table.
    EXPECT_NEAR(o.pair[0], e.factor, 1e-15 * e.factor);
    EXPECT_NEAR(o.pair[1], e.offset, 1e-13);
  }
}

// The internal description of the core against the "SI" and "Anglo-Saxon" ones:
// the pairs the core's unit sets rely on.
TEST(UnitConvert, CoreUnitSetPairs) {
  // Anglo-Saxon s: Btu/lb/degR into kJ/kg/K.
  Outcome s = convert({{"E", "Btu", 1}, {"M", "lb", -1}, {"dT", degR, -1}},
                      {{"E", "kJ", 1}, {"M", "kg", -1}, {"dT", "K", -1}});
  EXPECT_NEAR(s.pair[0], 4.186800585, 1e-9);
  // Anglo-Saxon eta: lb/ft/s into Pa s.
  Outcome eta = convert({{"M", "lb", 1}, {"L", "ft", -1}, {"t", "s", -1}}, {{"P", "Pa", 1}, {"t", "s", 1}});
  EXPECT_EQ(eta.status, 0);
  // Pa s is kg/(m s), so the two sides agree in dimension although they share just the time group;
  // the factor is 0.45359237 / 0.3048.
  EXPECT_NEAR(eta.pair[0], 1.488163944, 1e-9);
  // Anglo-Saxon sigma: lbf/ft into N/m.
  Outcome sig = convert({{"F", "lbf", 1}, {"L", "ft", -1}}, {{"F", "N", 1}, {"L", "m", -1}});
  EXPECT_NEAR(sig.pair[0], 14.5939042, 1e-7);
  // SI kappa: 1/Pa into 1/bar.
  Outcome kap = convert({{"P", "Pa", -1}}, {{"P", "bar", -1}});
  // A pascal is 1e-5 bar, and the exponent -1 inverts that to 1e5.
  EXPECT_NEAR(kap.pair[0], 1e5, 1e-7);
}

// Uses the overload that takes counts and status by pointer and text as packed fields without
// separators. The second factor is found by width alone, at offset 3 in the groups and offset 5 in
// the units, so the widths 3 and 5 must match the padding.
TEST(UnitConvert, FixedFieldForm) {
  // Two factors per side as 3- and 5-character fields.
  const char sg[] = "E  M  ", su[] = "kJ   kg   ", tg[] = "E  M  ", tu[] = "J    g    ";
  const double se[] = {1, -1}, te[] = {1, -1};
  const int n = 2;
  double result[2] = {0, 0};
  int status = -1;
  unitconvert(&n, sg, se, su, &n, tg, te, tu, result, &status, 3, 5);
  EXPECT_EQ(status, 0);
  // kJ/kg to J/g is 1000 / 1000 = 1, the two prefixes cancelling.
  EXPECT_DOUBLE_EQ(result[0], 1.0);
  EXPECT_EQ(result[1], 0.0);
}

TEST(UnitConvert, PrefixRecognition) {
  struct P {
    const char* unit;
    const char* prefix;
  };
  // A prefix must leave at least one character for the unit: mu gives m and da gives d, while a
  // lone m, h or d has none. The split goes by spelling alone, so min yields m although min is
  // itself a unit; a later lookup of the whole symbol has to settle that.
  for (const P& p : {P{"mum", "mu"}, P{"dam", "da"}, P{"mu", "m"}, P{"da", "d"}, P{"kJ", "k"}, P{"m", ""},
                     P{"h", ""}, P{"d", ""}, P{"y", ""}, P{"min", "m"}, P{"K", ""}, P{"Pa", "P"}, P{"", ""},
                     P{"kg   ", "k"}}) {
    SCOPED_TRACE(p.unit);
    EXPECT_EQ(get_prefix_symbol(p.unit), p.prefix);
  }
}

TEST(UnitConvert, SingleUnitLookupAgainWhole) {
  Pair r{0, 0};
  int status = -1;
  // Both remainders unknown: both units are looked up whole.
  single_unit_cf("L", "mi", "ft", r, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(r[0], 1609.344 / 0.3048, 1e-9);
  // A unit unknown also whole keeps its status.
  struct Failure {
    const char *group, *source, *target;
    int status;
  };
  // Status 3 means the source is unknown, 4 the target, 2 both and 1 the group. These codes belong
  // to this function: unitconvert answers 3 for an unknown target as well.
  for (const Failure& f : {Failure{"L", "mx", "m", 3}, Failure{"L", "m", "mx", 4}, Failure{"L", "qq", "mx", 2},
                           Failure{"Q", "m", "m", 1}}) {
    SCOPED_TRACE(std::string(f.group) + " " + f.source + " " + f.target);
    single_unit_cf(f.group, f.source, f.target, r, status);
    EXPECT_EQ(status, f.status);
  }
  // Offsets scale with the target's prefix only.
  single_unit_cf("T", degC, "kK", r, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(r[0], 1e-3, 1e-18);
  EXPECT_NEAR(r[1], 0.27315, 1e-15);
}

TEST(UnitConvert, Lookups) {
  // Group positions count from 1, leaving 0 to mean not found; is_prop reports positions in the
  // same way but sets -1 for a miss.
  EXPECT_EQ(prop_index("L"), 1);
  EXPECT_EQ(prop_index("Pwr"), 12);
  EXPECT_EQ(prop_index("N  "), 13);
  EXPECT_EQ(prop_index("pwr"), 0);
  int pos = 0;
  EXPECT_TRUE(is_prop("dT", &pos));
  EXPECT_EQ(pos, 5);
  EXPECT_FALSE(is_prop("x", &pos));
  EXPECT_EQ(pos, -1);

  int slot = 0;
  EXPECT_TRUE(is_unit(10, "psia", &slot));
  EXPECT_EQ(slot, 5);
  // Length has five units, m, in, ft, yd and mi, so its first blank slot is 6. Area, group 6, has
  // no blank slot, which is why the blank A row above expects status 3.
  EXPECT_TRUE(is_unit(1, "", &slot));  // first blank slot
  EXPECT_EQ(slot, 6);
  EXPECT_FALSE(is_unit(6, "", &slot));
  EXPECT_EQ(slot, -1);
  // Groups run from 1 to 13, so 0 and 14 are the nearest positions outside and must be refused.
  EXPECT_FALSE(is_unit(0, "m", &slot));
  EXPECT_FALSE(is_unit(14, "m", &slot));

  Pair p{7, 7};
  int status = -1;
  get_unit_cf("T", degF, p, status);
  EXPECT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(p[0], 0.5555555555555556);
  EXPECT_DOUBLE_EQ(p[1], 255.3722222222222);
  // Reset to a marker after the successful lookup, so that the check for 7 proves a failed one
  // leaves the pair alone.
  p = {7, 7};
  get_unit_cf("T", "C", p, status);  // the plain letter is not the degree unit
  EXPECT_EQ(status, 2);
  EXPECT_EQ(p[0], 7);
  get_unit_cf("Z", "m", p, status);
  EXPECT_EQ(status, 1);

  std::string_view out = "untouched";
  get_unit_symbol("kJ", "k", out);
  EXPECT_EQ(out, "J");
  get_unit_symbol("kJ", "", out);
  EXPECT_EQ(out, "kJ");
  out = "untouched";
  get_unit_symbol("kJ", "M", out);
  EXPECT_EQ(out, "untouched");

  EXPECT_TRUE(is_prefix("mu", &pos));
  EXPECT_EQ(pos, 7);
  // The empty prefix is an entry of its own at position 11, so a unit without a prefix is not
  // taken for one with an unknown prefix.
  EXPECT_TRUE(is_prefix("", &pos));
  EXPECT_EQ(pos, 11);
  EXPECT_FALSE(is_prefix("u", &pos));
  EXPECT_EQ(pos, -1);

  double f = 5;
  get_prefix_cf("k", f, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(f, 1e3);
  f = 5;
  get_prefix_cf("q", f, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(f, 5);

  calc_prefix_cf("k", "m", f, status);
  EXPECT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(f, 1e6);
  calc_prefix_cf("q", "m", f, status);
  EXPECT_EQ(status, 1);
  // A failure here sets the factor to 1, unlike get_prefix_cf, which keeps the caller's value.
  // Status 1 marks the source prefix, 2 the target and 3 both.
  EXPECT_EQ(f, 1);
  calc_prefix_cf("k", "q", f, status);
  EXPECT_EQ(status, 2);
  calc_prefix_cf("q", "q", f, status);
  EXPECT_EQ(status, 3);

  // The array itself counts from 0, so Pwr sits at 11 although prop_index answers 12.
  EXPECT_EQ(symbolset[11], "Pwr");
}
