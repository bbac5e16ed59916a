/*
 * Turns a value with a compound unit, given as factors of group, exponent and unit symbol, into
 * another unit by a pair: target = value x first + second. unitconvert first sums the dimensions
 * of both sides, then side_factor brings each side to base units through single_unit_cf, which
 * splits off metric prefixes and asks calc_unit_cf for the ratio; the quotient of the two sides is
 * the result. The tables are constant, so calls share no changing state. A group's position links
 * unit_table, conv_matrix and symbolset, so the three must keep the same order.
 */
#include "core/services/unitconverter.hpp"

#include <algorithm>
#include <cmath>

#include "common/textfield.hpp"

namespace unitconverter {

namespace {

// The offset is added after the factor and is in base units: 32 °F gives 32 x 0.5556 + 255.3722 =
// 273.15 K.
struct Unit {
  std::string_view symbol;  // empty: a blank slot
  double factor;
  double offset;
};

// The first unit must stay the base, with factor 1 and offset 0, because side_factor takes
// units[0] as its target.
struct Group {
  std::string_view symbol;
  std::array<Unit, nunits> units;
};

constexpr Unit blank{"", 1.0, 0.0};

// Each unit converts to its group's base unit (the first): base = value x factor + offset.
constexpr std::array<Group, ngroups> unit_table{{
    {"L", {{{"m", 1.0, 0.0}, {"in", 0.0254, 0.0}, {"ft", 0.3048, 0.0}, {"yd", 0.9144, 0.0},
            {"mi", 1609.344, 0.0}, blank}}},
    {"M", {{{"g", 1.0, 0.0}, {"mol", 1000.0, 0.0}, {"oz", 28.349523125, 0.0}, {"lb", 453.59237, 0.0}, blank,
            blank}}},
    {"t", {{{"s", 1.0, 0.0}, {"min", 60.0, 0.0}, {"h", 3600.0, 0.0}, {"d", 86400.0, 0.0}, {"y", 31536000.0, 0.0},
            blank}}},
    {"T", {{{"K", 1.0, 0.0}, {"\xB0" "C", 1.0, 273.15}, {"\xB0" "F", 0.5555555555555556, 255.3722222222222},
            {"\xB0" "R", 0.5555555555555556, 0.0}, blank, blank}}},
    {"dT", {{{"K", 1.0, 0.0}, {"\xB0" "C", 1.0, 0.0}, {"\xB0" "F", 0.5555555555555556, 0.0},
             {"\xB0" "R", 0.5555555555555556, 0.0}, blank, blank}}},
    {"A", {{{"m2", 1.0, 0.0}, {"a", 100.0, 0.0}, {"acre", 4046.8564224, 0.0}, {"sq in", 0.00064516, 0.0},
            {"sq ft", 0.09290304, 0.0}, {"sq yd", 0.83612736, 0.0}}}},
    {"V", {{{"m3", 1.0, 0.0}, {"L", 0.001, 0.0}, {"cc", 1e-6, 0.0}, {"cu in", 1.6387064e-5, 0.0},
            {"cu ft", 0.028316846592, 0.0}, {"cu yd", 0.764554857984, 0.0}}}},
    {"c", {{{"m/s", 1.0, 0.0}, {"ft/s", 0.3048, 0.0}, {"mph", 0.44704, 0.0}, {"kn", 0.514444, 0.0}, blank,
            blank}}},
    {"F", {{{"N", 1.0, 0.0}, {"gf", 0.00980665, 0.0}, {"lbf", 4.448222, 0.0}, blank, blank, blank}}},
    {"P", {{{"Pa", 1.0, 0.0}, {"bar", 100000.0, 0.0}, {"atm", 101325.0, 0.0}, {"mHg", 133322.0, 0.0},
            {"psia", 6894.757, 0.0}, blank}}},
    {"E", {{{"J", 1.0, 0.0}, {"Wh", 3600.0, 0.0}, {"Btu", 1055.056, 0.0}, {"cal", 4.1868, 0.0}, blank, blank}}},
    {"Pwr", {{{"W", 1.0, 0.0}, {"Btu/h", 0.293071, 0.0}, {"hp", 735.499, 0.0}, blank, blank, blank}}},
    {"N", {{{"mol", 1.0, 0.0}, blank, blank, blank, blank, blank}}},
}};

struct Prefix {
  std::string_view symbol;  // empty: no prefix
  double factor;
};

// The entry with the empty symbol must stay: it lets an unprefixed unit be looked up like any
// other and yield the factor 1. The order fixes the positions that is_prefix reports, 11 for the
// empty prefix.
constexpr std::array<Prefix, nprefixes> prefix_table{{
    {"y", 1e-24}, {"z", 1e-21}, {"a", 1e-18}, {"f", 1e-15}, {"p", 1e-12}, {"n", 1e-9}, {"mu", 1e-6},
    {"m", 1e-3},  {"c", 1e-2},  {"d", 1e-1},  {"", 1.0},    {"da", 10.0}, {"h", 100.0}, {"k", 1e3},
    {"M", 1e6},   {"G", 1e9},   {"T", 1e12},  {"P", 1e15},  {"E", 1e18},  {"Z", 1e21},  {"Y", 1e24},
}};

// Exponents of each group in length, mass, time, temperature, temperature
// difference and amount of substance.
constexpr std::array<std::array<int, ndims>, ngroups> conv_matrix{{
    {1, 0, 0, 0, 0, 0},    // L
    {0, 1, 0, 0, 0, 0},    // M
    {0, 0, 1, 0, 0, 0},    // t
    {0, 0, 0, 1, 0, 0},    // T
    {0, 0, 0, 0, 1, 0},    // dT
    {2, 0, 0, 0, 0, 0},    // A
    {3, 0, 0, 0, 0, 0},    // V
    {1, 0, -1, 0, 0, 0},   // c
    {1, 1, -2, 0, 0, 0},   // F
    {-1, 1, -2, 0, 0, 0},  // P
    {2, 1, -2, 0, 0, 0},   // E
    {2, 1, -3, 0, 0, 0},   // Pwr
    {0, 0, 0, 0, 0, 1},    // N
}};

std::string_view t(std::string_view s) { return common::rtrim(s); }

// Comparison is case-sensitive, since "t" and "T" are different groups. The pointer refers into
// unit_table, and prop_index subtracts the table's start from it to get the position.
const Group* find_group(std::string_view group) {
  group = t(group);
  for (const auto& g : unit_table)
    if (g.symbol == group) return &g;
  return nullptr;
}

// An empty unit matches the first blank slot, with factor 1 and offset 0, in the groups that have
// one; A and V are full and give null.
const Unit* find_unit(const Group& g, std::string_view unit) {
  unit = t(unit);
  for (const auto& u : g.units)
    if (u.symbol == unit) return &u;
  return nullptr;
}

const Prefix* find_prefix(std::string_view prefix) {
  prefix = t(prefix);
  for (const auto& p : prefix_table)
    if (p.symbol == prefix) return &p;
  return nullptr;
}

// The power a unit symbol carries itself ("m2", "m3"): a prefix before it
// scales the whole power, so "cm2" is 1e-4 m2 and "dm3" 1e-3 m3, while a prefix
// before "a" (are) scales once ("ha" is 1e4 m2).
int symbol_power(std::string_view unit) {
  unit = t(unit);
  if (unit == "m2") return 2;
  if (unit == "m3") return 3;
  return 1;
}

// Groups whose units are kilogram-based while the mass group's base is the gram.
bool kilogram_based(std::string_view group) {
  group = t(group);
  // These units contain one kilogram, to the first power, so one factor of 1000 turns them into
  // grams: 1 N is 1000 g m/s2. That makes N and kg m/s2 agree when they are compared across
  // groups.
  return group == "F" || group == "P" || group == "E" || group == "Pwr";
}

}  // namespace

const std::array<std::string_view, ngroups> symbolset{"L", "M", "t", "T", "dT", "A", "V",
                                                      "c", "F", "P", "E", "Pwr", "N"};

int prop_index(std::string_view group) {
  const Group* g = find_group(group);
  return g ? static_cast<int>(g - unit_table.data()) + 1 : 0;
}

bool is_prop(std::string_view group, int* position) {
  int k = prop_index(group);
  if (position) *position = k > 0 ? k : -1;
  return k > 0;
}

// Positions and slots count from 1, and the slot is -1 on failure. Prefixes are not split off
// here, so "km" is not a unit of L.
bool is_unit(int group_position, std::string_view unit, int* slot) {
  if (slot) *slot = -1;
  if (group_position < 1 || group_position > ngroups) return false;
  const Group& g = unit_table[group_position - 1];
  const Unit* u = find_unit(g, unit);
  if (!u) return false;
  if (slot) *slot = static_cast<int>(u - g.units.data()) + 1;
  return true;
}

// Looks the symbol up as it stands, without prefix handling; the pair is left untouched on
// failure.
void get_unit_cf(std::string_view group, std::string_view unit, Pair& pair, int& status) {
  const Group* g = find_group(group);
  if (!g) {
    status = unknown_group;
    return;
  }
  const Unit* u = find_unit(*g, unit);
  if (!u) {
    status = 2;
    return;
  }
  pair = {u->factor, u->offset};
  status = ok;
}

bool is_prefix(std::string_view prefix, int* position) {
  const Prefix* p = find_prefix(prefix);
  if (position) *position = p ? static_cast<int>(p - prefix_table.data()) + 1 : -1;
  return p != nullptr;
}

void get_prefix_cf(std::string_view prefix, double& factor, int& status) {
  const Prefix* p = find_prefix(prefix);
  if (!p) {
    status = 1;
    return;
  }
  factor = p->factor;
  status = ok;
}

void calc_prefix_cf(std::string_view source, std::string_view target, double& factor, int& status) {
  const Prefix* s = find_prefix(source);
  const Prefix* g = find_prefix(target);
  // The two failures add up: 1 for the source, 2 for the target, 3 for both. With both found, "k"
  // to "m" gives 1e3 / 1e-3 = 1e6.
  status = (s ? 0 : 1) + (g ? 0 : 2);
  factor = status == 0 ? s->factor / g->factor : 1.0;
}

// Gives only a candidate, without testing whether the rest is a unit: "min" yields "m". The size
// checks keep at least one character for the unit, so "m" alone has no prefix.
std::string_view get_prefix_symbol(std::string_view unit) {
  unit = t(unit);
  const std::size_t n = unit.size();
  // Two-letter prefixes go first, or "dam" would be read as "d" before "am" and "mum" as "m"
  // before "um".
  for (const auto& p : prefix_table)
    if (p.symbol.size() == 2 && n > 2 && unit.substr(0, 2) == p.symbol) return p.symbol;
  for (const auto& p : prefix_table)
    if (p.symbol.size() == 1 && n > 1 && unit[0] == p.symbol[0]) return p.symbol;
  return {};
}

void get_unit_symbol(std::string_view unit, std::string_view prefix, std::string_view& out) {
  unit = t(unit);
  prefix = t(prefix);
  if (prefix.empty()) {
    out = unit;
    return;
  }
  // When the unit does not begin with the prefix, out keeps its old value, so callers set it
  // beforehand.
  if (unit.substr(0, prefix.size()) == prefix) out = unit.substr(prefix.size());
}

void calc_unit_cf(std::string_view group, std::string_view source, std::string_view target, Pair& result,
                  int& status) {
  const Group* g = find_group(group);
  if (!g) {
    status = unknown_group;
    return;
  }
  const Unit* s = find_unit(*g, source);
  const Unit* d = find_unit(*g, target);
  if (!s && !d) {
    status = unknown_units;
  } else if (!s) {
    status = unknown_source_unit;
  } else if (!d) {
    status = unknown_target_unit;
  } else {
    // Solves source and target for the same base value. From °F to °C this gives 0.5556 and
    // 255.3722 - 273.15 = -17.7778, so 212 becomes 100.
    result = {s->factor / d->factor, (s->offset - d->offset) / d->factor};
    status = ok;
  }
}

void single_unit_cf(std::string_view group, std::string_view source, std::string_view target, Pair& result,
                    int& status) {
  // The prefixed reading is tried first. For "kPa" to "bar" the units "Pa" and "bar" give 1e-5,
  // and the prefix k raises it to 0.01.
  std::string_view sprefix = get_prefix_symbol(source);
  std::string_view tprefix = get_prefix_symbol(target);
  std::string_view sunit = t(source), tunit = t(target);
  get_unit_symbol(source, sprefix, sunit);
  get_unit_symbol(target, tprefix, tunit);

  calc_unit_cf(group, sunit, tunit, result, status);
  if (status == unknown_group) return;
  // A remainder that is not a unit of the group: the whole symbol, unprefixed
  // ("min", "mi", "Pa", "mol" begin with a prefix letter but carry no prefix).
  if (status == unknown_units || status == unknown_source_unit) {
    // Each side falls back on its own, so in "min" to "ms" only the source returns to its whole
    // symbol while the target keeps its prefix.
    sprefix = {};
    sunit = t(source);
  }
  if (status == unknown_units || status == unknown_target_unit) {
    tprefix = {};
    tunit = t(target);
  }
  if (status != ok) calc_unit_cf(group, sunit, tunit, result, status);
  if (status != ok) return;

  double sf = 1.0, tf = 1.0;
  int st = 0;
  // The status needs no check: each prefix is either empty or came out of prefix_table.
  get_prefix_cf(sprefix, sf, st);
  get_prefix_cf(tprefix, tf, st);
  // The power belongs to the symbol left after the split. For "dm3" to "L" the prefix gives 0.1^3
  // = 1e-3 and the units give 1000, together 1.
  sf = std::pow(sf, symbol_power(sunit));
  tf = std::pow(tf, symbol_power(tunit));
  // The offset is already in the target's unprefixed unit, so only the target's prefix divides it.
  result = {result[0] * (sf / tf), result[1] / tf};
}

namespace {

// Converts one side to the base units of its groups: base = value x F + O.
// False (status set) when a factor's unit is not found.
bool side_factor(int n, std::span<const std::string_view> group, std::span<const double> exps,
                 std::span<const std::string_view> unit, double& F, double& O, int& status) {
  F = 1.0;
  O = 0.0;
  for (int k = 0; k < n; ++k) {
    const Group* g = find_group(group[k]);
    Pair p{1.0, 0.0};
    // An unknown group passes an empty target here, and single_unit_cf then reports unknown_group
    // before it looks at units.
    single_unit_cf(group[k], unit[k], g ? g->units[0].symbol : std::string_view{}, p, status);
    if (status != ok) return false;
    double f = p[0];
    if (kilogram_based(group[k])) f *= 1000.0;
    // Exponents apply to the factor after prefix and gram scaling: "km" with 1 and "h" with -1
    // give 1000 / 3600 = 0.2778 m/s.
    F *= std::pow(f, exps[k]);
    // Only the units of group T have offsets other than 0; dT has the same symbols without them,
    // for temperature differences.
    O += p[1];
  }
  return true;
}

// Limits the count to the shortest of the three lists, so the loops cannot index past any of them;
// a negative count becomes 0.
int clamp_count(int n, std::size_t a, std::size_t b, std::size_t c) {
  std::size_t lim = std::min({a, b, c});
  if (n < 0) return 0;
  return static_cast<std::size_t>(n) > lim ? static_cast<int>(lim) : n;
}

}  // namespace

void unitconvert(int srcn, std::span<const std::string_view> srcgroup, std::span<const double> srcexp,
                 std::span<const std::string_view> srcunit, int tgtn, std::span<const std::string_view> tgtgroup,
                 std::span<const double> tgtexp, std::span<const std::string_view> tgtunit, Pair& result,
                 int& status) {
  srcn = clamp_count(srcn, srcgroup.size(), srcexp.size(), srcunit.size());
  tgtn = clamp_count(tgtn, tgtgroup.size(), tgtexp.size(), tgtunit.size());

  // Dimensions of both sides must agree exactly.
  std::array<double, ndims> dsrc{}, dtgt{};
  // Adds exponent times matrix row for each factor. E with 1 and L with -1 give length 1, mass 1,
  // time -2, the same as F.
  auto dims = [&](int n, std::span<const std::string_view> group, std::span<const double> exps,
                  std::array<double, ndims>& d) {
    for (int k = 0; k < n; ++k) {
      int i = prop_index(group[k]);
      if (i == 0) return false;
      for (int j = 0; j < ndims; ++j) d[j] += exps[k] * conv_matrix[i - 1][j];
    }
    return true;
  };
  if (!dims(srcn, srcgroup, srcexp, dsrc) || !dims(tgtn, tgtgroup, tgtexp, dtgt)) {
    status = unknown_group;
    return;
  }
  // T and dT are separate dimensions, so a quantity per T does not convert to one per dT. Two
  // empty sides agree and give the pair 1, 0.
  if (dsrc != dtgt) {
    status = dimension_mismatch;
    return;
  }

  double F = 1, O = 0, Ft = 1, Ot = 0;
  if (!side_factor(srcn, srcgroup, srcexp, srcunit, F, O, status)) return;
  if (!side_factor(tgtn, tgtgroup, tgtexp, tgtunit, Ft, Ot, status)) return;
  // Written only after both sides succeed, so a failure leaves the caller's pair as it was.
  result = {F / Ft, (O - Ot) / Ft};
  status = ok;
}

// Entry for raw arrays: names lie one after the other in fields of group_len or unit_len
// characters. Counts are held between 0 and 4, so factors after the fourth are not read.
void unitconvert(const int* srcn, const char* srcgroup, const double* srcexp, const char* srcunit, const int* tgtn,
                 const char* tgtgroup, const double* tgtexp, const char* tgtunit, double* result, int* status,
                 std::size_t group_len, std::size_t unit_len) {
  constexpr int max_factors = 4;
  std::array<std::string_view, max_factors> sg, su, tg, tu;
  const int ns = std::clamp(*srcn, 0, max_factors), nt = std::clamp(*tgtn, 0, max_factors);
  for (int k = 0; k < ns; ++k) {
    sg[k] = common::ftrim(srcgroup + k * group_len, group_len);
    su[k] = common::ftrim(srcunit + k * unit_len, unit_len);
  }
  for (int k = 0; k < nt; ++k) {
    tg[k] = common::ftrim(tgtgroup + k * group_len, group_len);
    tu[k] = common::ftrim(tgtunit + k * unit_len, unit_len);
  }
  // Seeded with the caller's values because the pair is copied back whatever the status; after a
  // failure result thus keeps its contents.
  Pair pair{result[0], result[1]};
  unitconvert(ns, std::span(sg).first(ns), std::span(srcexp, ns), std::span(su).first(ns), nt,
              std::span(tg).first(nt), std::span(tgtexp, nt), std::span(tu).first(nt), pair, *status);
  result[0] = pair[0];
  result[1] = pair[1];
}

}  // namespace unitconverter
