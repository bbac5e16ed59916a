// Unit sets: each of the 27 property symbols is described as up to four unit
// factors (group, exponent, unit) in the caller's set and in the internal set;
// the unit-expression converter turns each pair of descriptions into the
// conversion pair (factor, offset) that every request applies.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/data_file.hpp"
#include "common/textfield.hpp"
#include "core/interface/base.hpp"
#include "core/interface/units.hpp"
#include "core/services/unitconverter.hpp"

namespace enthalpix_units {

UnitState units;

namespace {

constexpr char kDeg = '\xB0';
#define DEG "\xB0"

struct Factor {
  std::string_view group;
  double exponent;
  std::string_view unit;
};
// One symbol's unit: n factors; positions beyond n hold the filler.
struct Description {
  int n = 0;
  std::array<std::string, max_factors> group;
  std::array<double, max_factors> exponent{};
  std::array<std::string, max_factors> unit;
};
using SetDescription = std::array<Description, nsymbols>;

struct SymbolUnit {
  int n;
  Factor f[max_factors];
};
using SetTable = std::array<SymbolUnit, nsymbols>;

// The internal set, "SI" and "Anglo-Saxon" on the mass basis, in symbol order.
constexpr SetTable kInternal = {{
    {1, {{"P", 1, "bar"}}},                                                       // P
    {1, {{"T", 1, DEG "C"}}},                                                     // T
    {2, {{"L", 3, "m"}, {"M", -1, "kg"}}},                                        // v
    {2, {{"M", 1, "kg"}, {"L", -3, "m"}}},                                        // d
    {2, {{"E", 1, "kJ"}, {"M", -1, "kg"}}},                                       // h
    {3, {{"E", 1, "kJ"}, {"M", -1, "kg"}, {"dT", -1, "K"}}},                      // s
    {2, {{"E", 1, "kJ"}, {"M", -1, "kg"}}},                                       // u
    {3, {{"E", 1, "kJ"}, {"M", -1, "kg"}, {"dT", -1, "K"}}},                      // cp
    {3, {{"E", 1, "kJ"}, {"M", -1, "kg"}, {"dT", -1, "K"}}},                      // cv
    {1, {{"c", 1, "m/s"}}},                                                       // c
    {2, {{"L", 2, "m"}, {"t", -2, "s"}}},                                         // alpha
    {2, {{"M", 1, "kg"}, {"L", -3, "m"}}},                                        // beta
    {4, {{"F", 1, "N"}, {"L", 4, "m"}, {"M", -2, "kg"}, {"dT", -1, "K"}}},        // chi
    {1, {{"dT", -1, "K"}}},                                                       // fi
    {3, {{"M", 2, "kg"}, {"F", -1, "N"}, {"L", -4, "m"}}},                        // ksi
    {2, {{"t", 2, "s"}, {"L", -2, "m"}}},                                         // psi
    {3, {{"M", 1, "kg"}, {"dT", 1, "K"}, {"L", -3, "m"}}},                        // zeta
    {1, {{"dT", -1, "K"}}},                                                       // theta
    {1, {{"P", -1, "bar"}}},                                                      // kappa
    {2, {{"P", 1, "Pa"}, {"t", 1, "s"}}},                                         // eta
    {3, {{"P", 1, "Pa"}, {"t", 1, "s"}, {"dT", -1, "K"}}},                        // deta_dT
    {4, {{"P", 1, "Pa"}, {"t", 1, "s"}, {"L", 3, "m"}, {"M", -1, "kg"}}},         // deta_drho
    {3, {{"Pwr", 1, "W"}, {"L", -1, "m"}, {"dT", -1, "K"}}},                      // lambda
    {3, {{"Pwr", 1, "W"}, {"L", -1, "m"}, {"dT", -2, "K"}}},                      // dlambda_dT
    {4, {{"Pwr", 1, "W"}, {"L", 2, "m"}, {"M", -1, "kg"}, {"dT", -1, "K"}}},      // dlambda_drho
    {2, {{"F", 1, "N"}, {"L", -1, "m"}}},                                         // sigma
    {2, {{"M", 1, "kg"}, {"N", -1, "mol"}}},                                      // Mmol
}};

constexpr SetTable kSI = [] {
  SetTable t = kInternal;
  t[sym_P] = {1, {{"P", 1, "Pa"}}};
  t[sym_T] = {1, {{"T", 1, "K"}}};
  for (int s : {sym_h, sym_s, sym_u, sym_cp, sym_cv}) t[s].f[0].unit = "J";
  t[sym_kappa] = {1, {{"P", -1, "Pa"}}};
  return t;
}();

constexpr SetTable kAngloSaxon = {{
    {1, {{"P", 1, "psia"}}},                                                      // P
    {1, {{"T", 1, DEG "F"}}},                                                     // T
    {2, {{"L", 3, "ft"}, {"M", -1, "lb"}}},                                       // v
    {2, {{"M", 1, "lb"}, {"L", -3, "ft"}}},                                       // d
    {2, {{"E", 1, "Btu"}, {"M", -1, "lb"}}},                                      // h
    {3, {{"E", 1, "Btu"}, {"M", -1, "lb"}, {"dT", -1, DEG "R"}}},                 // s
    {2, {{"E", 1, "Btu"}, {"M", -1, "lb"}}},                                      // u
    {3, {{"E", 1, "Btu"}, {"M", -1, "lb"}, {"dT", -1, DEG "R"}}},                 // cp
    {3, {{"E", 1, "Btu"}, {"M", -1, "lb"}, {"dT", -1, DEG "R"}}},                 // cv
    {1, {{"c", 1, "ft/s"}}},                                                      // c
    {2, {{"L", 2, "ft"}, {"t", -2, "s"}}},                                        // alpha
    {2, {{"M", 1, "lb"}, {"L", -3, "ft"}}},                                       // beta
    {4, {{"F", 1, "lbf"}, {"L", 4, "ft"}, {"M", -2, "lb"}, {"dT", -1, DEG "R"}}}, // chi
    {1, {{"dT", -1, DEG "R"}}},                                                   // fi
    {3, {{"M", 2, "lb"}, {"F", -1, "lbf"}, {"L", -4, "ft"}}},                     // ksi
    {2, {{"t", 2, "s"}, {"L", -2, "ft"}}},                                        // psi
    {3, {{"M", 1, "lb"}, {"dT", 1, DEG "R"}, {"L", -3, "ft"}}},                   // zeta
    {1, {{"dT", -1, DEG "R"}}},                                                   // theta
    {1, {{"P", -1, "psia"}}},                                                     // kappa
    {3, {{"M", 1, "lb"}, {"L", -1, "ft"}, {"t", -1, "s"}}},                       // eta
    {4, {{"M", 1, "lb"}, {"L", -1, "ft"}, {"t", -1, "s"}, {"dT", -1, DEG "F"}}},  // deta_dT
    {2, {{"L", 2, "ft"}, {"t", -1, "s"}}},                                        // deta_drho
    {3, {{"Pwr", 1, "Btu/h"}, {"L", -1, "ft"}, {"dT", -1, DEG "F"}}},             // lambda
    {3, {{"Pwr", 1, "Btu/h"}, {"L", -1, "ft"}, {"dT", -2, DEG "F"}}},             // dlambda_dT
    {4, {{"Pwr", 1, "Btu/h"}, {"L", 2, "ft"}, {"M", -1, "lb"}, {"dT", -1, DEG "F"}}},  // dlambda_drho
    {2, {{"F", 1, "lbf"}, {"L", -1, "ft"}}},                                      // sigma
    {2, {{"M", 1, "lb"}, {"N", -1, "mol"}}},                                      // Mmol
}};
#undef DEG

enum class Set { Internal, SI, AngloSaxon, Unknown };

Set set_of(std::string_view name) {
  name = common::rtrim(name);
  if (name.empty() || name == "SI'" || name == "EX" || name == "Enthalpix") return Set::Internal;
  if (name == "SI") return Set::SI;
  if (name == "Anglo-Saxon") return Set::AngloSaxon;
  return Set::Unknown;
}

const SetTable& table_of(Set s) {
  switch (s) {
    case Set::SI: return kSI;
    case Set::AngloSaxon: return kAngloSaxon;
    default: return kInternal;
  }
}

// The Anglo-Saxon density derivative of the viscosity on the mole basis: per molar
// density, as on the other sets, (lb/ft/s)/(mol/ft^3); its unit on the mass basis, ft^2/s,
// has no mass factor to become a mole.
constexpr SymbolUnit kAngloSaxonMolarDetaDrho = {4, {{"L", 2, "ft"}, {"t", -1, "s"}, {"M", 1, "lb"}, {"M", -1, "mol"}}};

// The description of a set on a basis: on "PerMole" every kg (lb for
// Anglo-Saxon) becomes mol.
void describe(Set set, bool per_mole, SetDescription& out) {
  const SetTable& t = table_of(set);
  const std::string_view mass = (set == Set::AngloSaxon) ? "lb" : "kg";
  for (int j = 0; j < nsymbols; ++j) {
    Description& d = out[j];
    const bool molar_deta_drho = per_mole && set == Set::AngloSaxon && j == sym_deta_drho;
    const SymbolUnit& su = molar_deta_drho ? kAngloSaxonMolarDetaDrho : t[j];
    d.n = su.n;
    for (int k = 0; k < max_factors; ++k) {
      if (k < su.n) {
        d.group[k] = su.f[k].group;
        d.exponent[k] = su.f[k].exponent;
        // Viscosity is no specific quantity: the mass in the Anglo-Saxon unit of
        // eta (lb/ft/s) and of its temperature derivative stays a mass on every basis.
        const bool specific = j != sym_eta && j != sym_deta_dT && !molar_deta_drho;
        d.unit[k] = (per_mole && specific && su.f[k].unit == mass) ? "mol" : su.f[k].unit;
      } else {
        d.group[k] = "xxx";
        d.exponent[k] = 0.0;
        d.unit[k] = "xxxxx";
      }
    }
  }
}

void fill_description(Set set, const char* massormole, int* n, char* group, double* exponent, char* unit,
                      std::size_t massormole_len, std::size_t group_len, std::size_t unit_len) {
  SetDescription d;
  describe(set, common::ftrim(massormole, massormole_len) == "PerMole", d);
  for (int j = 0; j < nsymbols; ++j) {
    n[j] = d[j].n;
    for (int k = 0; k < max_factors; ++k) {
      const int i = k + max_factors * j;
      common::fassign(group + i * group_len, group_len, d[j].group[k]);
      exponent[i] = d[j].exponent[k];
      common::fassign(unit + i * unit_len, unit_len, d[j].unit[k]);
    }
  }
}

std::string msg_of_status(int status) {
  switch (status) {
    case unitconverter::unknown_group: return "Error in Enthalpix: unknown property";
    case unitconverter::unknown_units: return "Error in Enthalpix: unknown source and target unit";
    case unitconverter::unknown_source_unit: return "Error in Enthalpix: unknown source unit";
    case unitconverter::unknown_target_unit: return "Error in Enthalpix: unknown target unit";
    default: return "Error in Enthalpix: unable to convert unit";
  }
}

// Splits a list into items (see strtoarr); "" on success, else the message.
std::string split_list(std::string_view text, std::array<std::string, max_items>& items, int& count) {
  for (auto& i : items) i.clear();
  count = 0;
  std::string t;
  for (char c : text)
    if (c != ' ') t += c;
  if (t.empty()) return {};
  if (t.size() > 256) return "Error in Enthalpix: list of more than 256 characters";
  auto first_ok = [](char c) { return isalfa(c); };
  if (!first_ok(t[0])) return "Error in Enthalpix: unable to convert string into an array";
  for (std::size_t i = 1; i + 1 < t.size(); ++i) {
    const char c = t[i];
    if (c == ',') {
      if (!first_ok(t[i + 1])) return "Error in Enthalpix: unable to convert string into an array";
    } else if (!isvalid(c)) {
      return "Error in Enthalpix: unable to convert string into an array";
    }
  }
  const int n = 1 + static_cast<int>(std::count(t.begin(), t.end(), ','));
  if (n > max_items) return "Error in Enthalpix: list of more than 27 entries";
  std::size_t start = 0;
  for (int k = 0; k < n; ++k) {
    std::size_t end = t.find(',', start);
    if (end == std::string::npos) end = t.size();
    if (end - start > item_length) return "Error in Enthalpix: list entry of more than 30 characters";
    items[k] = t.substr(start, end - start);
    start = end + 1;
  }
  count = n;
  return {};
}

bool read_int(std::string_view text, int& value) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  while (text.size() > 1 && text[0] == '0') text.remove_prefix(1);
  if (text.size() > 10 || (text.size() == 10 && text > "2147483647")) return false;
  long long v = 0;
  for (char c : text) v = v * 10 + (c - '0');
  value = static_cast<int>(negative ? -v : v);
  return true;
}

// Parses one unit entry into d (groups kept); "" on success, else the message.
// max_n: the number of factors of the chosen set's description of the symbol.
std::string parse_unit(std::string_view entry, int max_n, Description& d) {
  const std::string cell = [&] {
    std::string c(entry.substr(0, std::min(entry.size(), item_length)));
    c.resize(item_length, ' ');
    return c;
  }();
  const std::string_view e = common::rtrim(entry);
  struct Parsed {
    std::string unit;
    int exponent;
  };
  std::array<Parsed, max_factors> parsed;
  int n = 0;
  std::size_t pos = 0;
  bool divide = false;
  while (true) {
    std::size_t end = e.find_first_of("./", pos);
    if (end == std::string_view::npos) end = e.size();
    std::string_view factor = e.substr(pos, end - pos);
    std::string name, exptext;
    bool in_exp = false;
    std::size_t epos = 0;  // where the next exponent character is written
    for (char c : factor) {
      if (c == '^') {
        // A further "^" writes the exponent text again from its first character
        // on, over what the earlier one left ("^12^3" reads 32).
        in_exp = true;
        epos = 0;
      } else if (in_exp) {
        if (epos < exptext.size())
          exptext[epos] = c;
        else
          exptext += c;
        ++epos;
      } else {
        name += c;
      }
    }
    // A factor without a unit name ("kJ/", an empty entry of "bar,") would match the
    // blank slot of its group, the group's base unit: kelvin for T, gram for kg.
    if (common::rtrim(name).empty())
      return "Error in Enthalpix: a unit factor without a unit name in \"" + common::printable_name(e) + "\"";
    // No exponent text (also a bare "^") is the first power.
    int exponent = 1;
    if (!exptext.empty() && !read_int(exptext, exponent)) return "Error in Enthalpix: unable to convert unit: " + common::printable_name(cell);
    if (n >= max_factors || n >= max_n)
      return "Error in Enthalpix: more unit factors than the property's unit has: " + common::printable_name(e);
    if (name == "C" || name == "F" || name == "R") name = std::string(1, kDeg) + name;
    if (name.size() > unit_length) name.resize(unit_length);
    parsed[n++] = {name, divide ? -exponent : exponent};
    if (end >= e.size()) break;
    divide = e[end] == '/';
    pos = end + 1;
  }
  d.n = n;
  for (int k = 0; k < max_factors; ++k) {
    if (k < n) {
      d.unit[k] = parsed[k].unit;
      d.exponent[k] = parsed[k].exponent;
    } else {
      d.unit[k] = "xxxxx";
      d.exponent[k] = 0.0;
    }
  }
  return {};
}

void reset_pairs() { units.convfact.fill(Conv{}); }

// A mole, with or without a prefix ("mol", "kmol", "mmol"), as the converter reads a
// unit of the mass group: the prefix first, then the whole name.
bool is_mole(std::string_view unit) {
  unit = common::rtrim(unit);
  if (unit == "mol") return true;
  const std::string_view prefix = unitconverter::get_prefix_symbol(unit);
  return !prefix.empty() && unit.substr(prefix.size()) == "mol";
}

// The whole run of setunits_mmol; returns the message.
std::string build_pairs(std::string_view unitset_field, std::string_view massormole, std::string_view properties,
                        std::string_view unitlist, double mmol, std::array<bool, nsymbols>& molar) {
  reset_pairs();
  molar.fill(false);
  // Check mass or mole.
  const std::string_view basis = common::rtrim(massormole);
  if (!(basis.empty() || basis == "PerMass" || basis == "PerMole"))
    return "Error in Enthalpix: units not specified as \"PerMass\" or \"PerMole\".";
  const bool per_mole = basis == "PerMole";

  // General unit settings.
  const Set set = set_of(unitset_field);
  if (set == Set::Unknown) return "Error in Enthalpix: Unit set \"" + common::printable_name(unitset_field) + "\" unknown";
  static SetDescription target, source;
  describe(Set::Internal, false, target);
  describe(set, per_mole, source);

  // Check specific unit settings.
  static std::array<std::string, max_items> unit_items, symbol_items;
  int nunits = 0, nsyms = 0;
  if (std::string m = split_list(unitlist, unit_items, nunits); !m.empty()) return m;
  if (std::string m = split_list(properties, symbol_items, nsyms); !m.empty()) return m;
  if (nunits != nsyms) return "Error in Enthalpix: number of properties does not equal number units.";

  // Store specific unit settings.
  std::string msg;
  for (int i = 0; i < nsyms; ++i) {
    const int j = symbol_index(symbol_items[i]);
    if (j < 0) {
      std::string cell = symbol_items[i];
      cell.resize(item_length, ' ');
      msg = "Error in Enthalpix: property symbol \"" + common::printable_name(cell) + "\" unknown.";
      continue;
    }
    if (msg.empty()) msg = parse_unit(unit_items[i], table_of(set)[j].n, source[j]);
  }
  if (!msg.empty()) return msg;

  // Unit conversion factors.
  for (int j = 0; j < nsymbols; ++j) {
    const Description& s = source[j];
    const Description& t = target[j];
    std::array<std::string_view, max_factors> sg, su, tg, tu;
    for (int k = 0; k < max_factors; ++k) {
      sg[k] = s.group[k];
      su[k] = s.unit[k];
      tg[k] = t.group[k];
      tu[k] = t.unit[k];
    }
    unitconverter::Pair pair{1.0, 0.0};
    int status = 0;
    unitconverter::unitconvert(s.n, sg, s.exponent, su, t.n, tg, t.exponent, tu, pair, status);
    if (status != unitconverter::ok) return msg_of_status(status);
    units.convfact[j] = Conv{pair[0], pair[1]};
  }

  // Mass to mole: a "mol" in the mass group (the converter counts it as 1000 g)
  // brings in the molar mass. This covers the mole basis and a caller's J/mol
  // alike, also where the caller's set has a mass factor that the internal unit
  // has not (Anglo-Saxon viscosity, lb/ft/s against Pa s). A prefixed mole
  // ("kJ/kmol") is that many moles: the converter has taken its prefix.
  for (int j = 0; j < nsymbols; ++j)
    for (int k = 0; k < source[j].n; ++k)
      if (source[j].group[k] == "M" && is_mole(source[j].unit[k])) {
        units.convfact[j].factor *= std::pow(mmol, source[j].exponent[k]);
        molar[j] = true;
      }
  return std::string(adapter_frame::no_errors);
}

}  // namespace

int symbol_index(std::string_view symbol) {
  symbol = common::rtrim(symbol);
  for (int i = 0; i < nsymbols; ++i)
    if (symbolset[i] == symbol) return i;
  return -1;
}

void setunits_mmol(const char* unitset, const char* massormole, const char* properties, const char* unitlist,
                   const double* mmol, char* errormsg, std::size_t unitset_len, std::size_t massormole_len,
                   std::size_t properties_len, std::size_t unitlist_len, std::size_t errormsg_len) {
  const std::string_view us(unitset ? unitset : "", unitset ? unitset_len : 0);
  // A refused set leaves the previous one in force: the pairs as well as the texts
  // that getunits reports.
  const std::array<Conv, nsymbols> previous = units.convfact;
  // A molar mass is a positive number: NaN, 0, a negative value or -8888.8 (a failed
  // molar mass handed on) gave "No errors" and pairs that answered h = 0 or h < 0.
  if (!(std::isfinite(*mmol) && *mmol > 0.0)) {
    common::fassign(errormsg, errormsg_len, "Error in Enthalpix: molar mass not a positive finite number");
    return;
  }
  std::array<bool, nsymbols> molar{};
  const std::string msg = build_pairs(us, common::ftrim(massormole, massormole_len),
                                      common::ftrim(properties, properties_len), common::ftrim(unitlist, unitlist_len),
                                      *mmol, molar);
  if (msg == adapter_frame::no_errors) {
    units.molar = molar;
    units.scaled.fill(false);
    units.mole_units = std::any_of(molar.begin(), molar.end(), [](bool b) { return b; });
    units.mmol = *mmol;
    units.ex_unitset = enthalpix_base::cut_text(us, 256);
    units.ex_massormole = enthalpix_base::cut_text(common::ftrim(massormole, massormole_len), 256);
    units.ex_propsymbol = enthalpix_base::cut_text(common::ftrim(properties, properties_len), 256);
    units.ex_propunit = enthalpix_base::cut_text(common::ftrim(unitlist, unitlist_len), 256);
  } else {
    units.convfact = previous;
  }
  common::fassign(errormsg, errormsg_len, msg);
}

void setunits(const char* unitset, const char* massormole, const char* properties, const char* unitlist,
              char* errormsg, std::size_t unitset_len, std::size_t massormole_len, std::size_t properties_len,
              std::size_t unitlist_len, std::size_t errormsg_len) {
  char m[256];
  double mmol = enthalpix_base::ex_mmol(m, sizeof m);
  if (!adapter_frame::is_no_errors(m, sizeof m)) mmol = 1.0;
  setunits_mmol(unitset, massormole, properties, unitlist, &mmol, errormsg, unitset_len, massormole_len,
                properties_len, unitlist_len, errormsg_len);
}

void setunits_phase(const double* mmol, char* errormsg, std::size_t errormsg_len) {
  // Copies: setunits_mmol replaces the remembered texts it is given.
  const std::string us = units.ex_unitset, mm = units.ex_massormole, ps = units.ex_propsymbol,
                    pu = units.ex_propunit;
  setunits_mmol(us.data(), mm.data(), ps.data(), pu.data(), mmol, errormsg, us.size(), mm.size(), ps.size(),
                pu.size(), errormsg_len);
}

void follow_fluid() {
  if (!units.mole_units) return;
  char m[256];
  double mmol = enthalpix_base::ex_mmol(m, sizeof m);
  if (!adapter_frame::is_no_errors(m, sizeof m)) mmol = 1.0;
  if (mmol == units.mmol) return;
  setunits_phase(&mmol, m, sizeof m);
}

void updateunits(char* errormsg, std::size_t errormsg_len) {
  const std::string us = units.ex_unitset, mm = units.ex_massormole, ps = units.ex_propsymbol,
                    pu = units.ex_propunit;
  setunits(us.data(), mm.data(), ps.data(), pu.data(), errormsg, us.size(), mm.size(), ps.size(), pu.size(),
           errormsg_len);
}

void getunits(char* unitset, char* massormole, char* properties, char* unitlist, std::size_t unitset_len,
              std::size_t massormole_len, std::size_t properties_len, std::size_t unitlist_len) {
  common::fassign(unitset, unitset_len, units.ex_unitset);
  common::fassign(massormole, massormole_len, units.ex_massormole);
  common::fassign(properties, properties_len, units.ex_propsymbol);
  common::fassign(unitlist, unitlist_len, units.ex_propunit);
}

void getunit(char* result, std::size_t result_len, const char* symbol, char* errormsg, std::size_t symbol_len,
             std::size_t errormsg_len) {
  const std::string_view sym(symbol ? symbol : "", symbol ? symbol_len : 0);
  const int j = symbol_index(sym);
  if (j < 0) {
    common::fassign(errormsg, errormsg_len,
                    "Error in Enthalpix: property symbol \"" + common::printable_name(sym) + "\" unknown.");
    common::fassign(result, result_len, "?");
    return;
  }
  common::fassign(errormsg, errormsg_len, adapter_frame::no_errors);
  // Under a reference state the value is the SI value over its reference scale.
  if (units.scaled[j]) {
    common::fassign(result, result_len, "-");
    return;
  }
  Set set = set_of(units.ex_unitset);
  if (set == Set::Unknown) set = Set::Internal;
  static SetDescription d;
  describe(set, units.ex_massormole == "PerMole", d);
  // The caller's overrides are the units its values are in: the remembered lists, which
  // the last successful setunits accepted, replace the set's unit of their symbols.
  static std::array<std::string, max_items> unit_items, symbol_items;
  int nunits = 0, nsyms = 0;
  if (split_list(units.ex_propunit, unit_items, nunits).empty() &&
      split_list(units.ex_propsymbol, symbol_items, nsyms).empty() && nunits == nsyms)
    for (int i = 0; i < nsyms; ++i)
      if (symbol_index(symbol_items[i]) == j) {
        Description o = d[j];
        if (parse_unit(unit_items[i], table_of(set)[j].n, o).empty()) d[j] = o;
      }
  const Description& u = d[j];
  std::string text;
  for (int k = 0; k < u.n; ++k) {
    const long e = std::lround(u.exponent[k]);
    if (k == 0) {
      text += u.unit[k];
      if (e != 1) {
        text += '^';
        text += std::to_string(e);
      }
    } else {
      text += e < 0 ? "/" : ".";
      text += u.unit[k];
      if (std::labs(e) != 1) {
        text += '^';
        text += std::to_string(std::labs(e));
      }
    }
  }
  if (text.size() > 16) text.resize(16);
  common::fassign(result, result_len, text);
}

void getunitconvfact(const char* symbol, double* conv, std::size_t symbol_len) {
  const Conv c = conv_of(common::ftrim(symbol, symbol_len));
  conv[0] = c.factor;
  conv[1] = c.offset;
}

void getunits_ex(const char* massormole, int* n, char* group, double* exponent, char* unit,
                 std::size_t massormole_len, std::size_t group_len, std::size_t unit_len) {
  fill_description(Set::Internal, massormole, n, group, exponent, unit, massormole_len, group_len, unit_len);
}

void getunits_si(const char* massormole, int* n, char* group, double* exponent, char* unit,
                 std::size_t massormole_len, std::size_t group_len, std::size_t unit_len) {
  fill_description(Set::SI, massormole, n, group, exponent, unit, massormole_len, group_len, unit_len);
}

void getunits_as(const char* massormole, int* n, char* group, double* exponent, char* unit,
                 std::size_t massormole_len, std::size_t group_len, std::size_t unit_len) {
  fill_description(Set::AngloSaxon, massormole, n, group, exponent, unit, massormole_len, group_len, unit_len);
}

void strtoarr(const char* text, char* items, int* count, char* errormsg, std::size_t text_len,
              std::size_t items_len, std::size_t errormsg_len) {
  std::array<std::string, max_items> list;
  int n = 0;
  std::string msg = split_list(common::ftrim(text, text_len), list, n);
  for (int i = 0; i < max_items; ++i) common::fassign(items + i * items_len, items_len, list[i]);
  *count = msg.empty() ? n : 0;
  common::fassign(errormsg, errormsg_len, msg.empty() ? std::string(adapter_frame::no_errors) : msg);
}

void strtoint(const char* text, int* value, char* status, std::size_t text_len, std::size_t status_len) {
  int v = 0;
  if (read_int(common::ftrim(text, text_len), v)) {
    *value = v;
    common::fassign(status, status_len, "string-ok");
  } else {
    common::fassign(status, status_len, "string-noint");
  }
}

bool isdigitstr(const char* text, std::size_t text_len) {
  const std::string_view t = common::ftrim(text, text_len);
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return isdigit(c); });
}

bool isdigit(char c) { return c >= '0' && c <= '9'; }

bool isalfa(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == kDeg; }

bool isvalid(char c) {
  return isalfa(c) || isdigit(c) || c == '+' || c == '-' || c == '^' || c == '.' || c == '/';
}

}  // namespace enthalpix_units
