/*
 * Holds the logic the adapters share: it turns a specifier text into an InputPair, places two
 * inputs into a state, converts between the core's units and SI, and composes refusal texts. A
 * table built at compile time from the twenty pair texts drives the parsing. parse_pair copies a
 * pair's quantities and density flags from it into the InputPair, and place_inputs then works from
 * those instead of the letters. The InputPair keeps views into the specifier, so the caller's text
 * must outlive it. The tables are constant and no function here keeps state between calls.
 */
#include "core/adapters/frame.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <tuple>

#include "common/data_file.hpp"
#include "common/textfield.hpp"

namespace adapter_frame {

std::string_view model_name(Model m) { return model_identities[static_cast<int>(m)].name; }

Model model_from_name(std::string_view name) {
  name = common::rtrim(name);
  if (name.empty()) return Model::None;
  // Starts at 1 because entry 0 is Model::None, whose name is empty.
  for (int i = 1; i < model_count; ++i)
    if (model_identities[i].name == name) return static_cast<Model>(i);
  return Model::None;
}

const char* library_name(Model m) { return model_identities[static_cast<int>(m)].library; }

bool is_no_errors(const char* msg, std::size_t msg_len) {
  // The same test as ftrim(msg) == "No errors", without walking the field's
  // blanks one by one: every request asks it of its message field several times.
  constexpr std::size_t k = no_errors.size();
  // The length is tested before memcmp so that a field shorter than the nine characters is not
  // read past its end; a null field counts as not "No errors".
  if (msg == nullptr || msg_len < k || std::memcmp(msg, no_errors.data(), k) != 0) return false;
  static constexpr std::array<char, 64> blanks = [] {
    std::array<char, 64> b{};
    b.fill(' ');
    return b;
  }();
  // Compares the rest in blocks of 64 blanks, the last one cut to what remains: a 255-character
  // field leaves 246, taken as 64, 64, 64 and 54. A field of exactly nine characters skips the
  // loop and passes.
  for (std::size_t i = k; i < msg_len; i += blanks.size()) {
    const std::size_t m = std::min(blanks.size(), msg_len - i);
    if (std::memcmp(msg + i, blanks.data(), m) != 0) return false;
  }
  return true;
}

namespace {

// Parallel arrays, one entry per pair, with the position in the enum Pair as the common index.
struct Pairs {
  char letters[pair_count][2];
  Quantity in1[pair_count], in2[pair_count];
  bool density1[pair_count], density2[pair_count];
};

constexpr Pairs make_pairs() {
  // The order must stay that of the enum Pair: the position found here becomes InputPair::index,
  // which also selects the entry in every PairCodes table such as solver_codes.
  constexpr const char* text[pair_count] = {"PT", "Pv", "Pd", "Ph", "Ps", "Pq", "Pu", "Tv", "Td", "Ts",
                                            "Tq", "vh", "vs", "vq", "vu", "dh", "ds", "dq", "du", "hs"};
  Pairs p{};
  auto quantity = [](char c) {
    switch (c) {
      case 'P': return Quantity::P;
      case 'T': return Quantity::T;
      case 'h': return Quantity::h;
      case 's': return Quantity::s;
      case 'u': return Quantity::u;
      case 'q': return Quantity::q;
      default: return Quantity::v;  // v, and d as its volume
    }
  };
  for (int i = 0; i < pair_count; ++i) {
    p.letters[i][0] = text[i][0];
    p.letters[i][1] = text[i][1];
    p.in1[i] = quantity(text[i][0]);
    p.in2[i] = quantity(text[i][1]);
    // The quantity alone no longer tells d from v, so the flag keeps the difference: "dh" gives
    // in1 = v with density1 set, and in2 = h.
    p.density1[i] = text[i][0] == 'd';
    p.density2[i] = text[i][1] == 'd';
  }
  return p;
}
constexpr Pairs pairs = make_pairs();

std::string in_model(std::string_view model) {
  std::string m = "Error in ";
  m += model;
  return m;
}

// Ends without a full stop, so that callers can either add one or pass the text on to for_fluid,
// which appends the fluid and then the stop.
std::string properties_of(std::string_view model, std::string_view name, std::string_view spec) {
  std::string m = in_model(model);
  m += ": calculation of ";
  m += common::printable_name(name);
  m += " as function of ";
  m += common::printable_name(spec);
  m += " not available";
  return m;
}

std::string for_fluid(std::string m, std::string_view fluid) {
  m += " for ";
  m += common::printable_name(fluid);
  m += ".";
  return m;
}

}  // namespace

// The order of the letters counts: "PT" gives 0, "TP" gives -1.
int pair_index(char a, char b) {
  for (int i = 0; i < pair_count; ++i)
    if (pairs.letters[i][0] == a && pairs.letters[i][1] == b) return i;
  return -1;
}

namespace {
constexpr std::string_view property_letters = "PTvdhsuq";
constexpr std::array<std::string_view, 8> suffixes = {"_liq", "_vap", "_1ph", "_Lph", "_Vph", "_new", "_old", "_all"};

bool well_formed(const InputPair& p) {
  const char a = p.letters[0], b = p.letters[1];
  // Letters missing from a short field are blanks, which are not property letters, so such a text
  // is refused here; substr(2) below needs at least two characters.
  if (a == b || property_letters.find(a) == std::string_view::npos ||
      property_letters.find(b) == std::string_view::npos || p.trimmed.size() < 2)
    return false;
  const std::string_view rest = p.trimmed.substr(2);
  return rest.empty() || std::find(suffixes.begin(), suffixes.end(), rest) != suffixes.end();
}
}  // namespace

InputPair parse_pair(const char* spec, std::size_t spec_len) {
  InputPair p;
  // A null specifier becomes an empty field, whatever length came with it.
  p.field = spec == nullptr ? std::string_view() : std::string_view(spec, spec_len);
  p.trimmed = common::rtrim(p.field);
  for (std::size_t i = 0; i < 2 && i < p.field.size(); ++i) p.letters[i] = p.field[i];
  p.index = pair_index(p.letters[0], p.letters[1]);
  // For an unknown pair in1 and in2 both keep their default P, so they mean something only when
  // known() is true.
  if (p.known()) {
    p.in1 = pairs.in1[p.index];
    p.in2 = pairs.in2[p.index];
    p.density1 = pairs.density1[p.index];
    p.density2 = pairs.density2[p.index];
  }
  // two() is padded with blanks, so the one-letter text "P" is compared with "P " and does not
  // count as alone.
  p.alone = p.trimmed == p.two();
  // Every accepted suffix has four characters, so a pair with its suffix has six. These flags look
  // only at fixed positions; whether the whole suffix is valid is decided by well_formed. "PT_Lph"
  // sets single_phase but neither one_phase nor phase.
  if (p.trimmed.size() >= 6) {
    p.one_phase = p.trimmed.substr(2, 4) == "_1ph";
    const std::string_view phase = p.trimmed.substr(3, 3);
    p.phase = phase == "liq" ? 'l' : phase == "vap" ? 'v' : 0;
    p.single_phase = p.trimmed.substr(4, 2) == "ph";
  }
  p.well_formed = well_formed(p);
  return p;
}

std::string pair_unknown(const InputPair& p) {
  return "Error in Enthalpix: input pair \"" + common::printable(p.trimmed, 40) + "\" unknown";
}

// The pair must be known, otherwise both values would go to at.P. Only the places the pair names
// are written, so only those pointers need to be valid. For "Pd" with d = 1000 and the default
// volume function, at.v receives 0.001.
void place_inputs(const InputPair& p, double in1, double in2, const StatePlaces& at, double (*volume)(double)) {
  if (volume == nullptr) volume = reciprocal;
  for (auto [q, density, value] : {std::tuple{p.in1, p.density1, in1}, std::tuple{p.in2, p.density2, in2}}) {
    if (density) value = volume(value);
    switch (q) {
      case Quantity::P:
        *at.P = value;
        break;
      case Quantity::T:
        *at.T = value;
        break;
      case Quantity::v:
        *at.v = value;
        break;
      case Quantity::h:
        *at.h = value;
        break;
      case Quantity::s:
        *at.s = value;
        break;
      case Quantity::u:
        *at.u = value;
        break;
      case Quantity::q:
        *at.q = value;
        break;
    }
  }
}

// Compares the name as given: trailing blanks must be removed beforehand, unlike in info_index.
int state_output_index(std::string_view name) {
  for (std::size_t i = 0; i < state_outputs.size(); ++i)
    if (state_outputs[i] == name) return static_cast<int>(i);
  return -1;
}

void phase_composition(bool liquid, double q, int n, const double* phase, const double* z, double* out) {
  // Must come first: comparisons with NaN are false, so the code below would report both phases as
  // present. At least one value is written even when n is 0.
  if (std::isnan(q)) {
    std::fill_n(out, std::max(n, 1), NA);
    return;
  }
  if (n <= 1) {
    // At q = 0.4 both phases give 1; at exactly q = 1 the liquid gives 0 and at exactly q = 0 the
    // vapour does.
    out[0] = liquid ? (q >= 1.0 ? 0.0 : 1.0) : (q <= 0.0 ? 0.0 : 1.0);
    return;
  }
  // The comparisons are strict, unlike those for one component: at exactly q = 0 or q = 1 both
  // phases still give their own fractions.
  for (int i = 0; i < n; ++i) out[i] = q < 0.0 ? (liquid ? z[i] : 0.0) : q > 1.0 ? (liquid ? 0.0 : z[i]) : phase[i];
}

int copy_envelope(int n, const double* t, const double* p, const double* x, const double* y, int columns,
                  std::ptrdiff_t components, const RealView& T, const RealView& P, const RealView& X,
                  const RealView& Y) {
  const std::ptrdiff_t room = std::min({T.extent[0], P.extent[0], X.extent[1], Y.extent[1]});
  // A negative extent is raised to 0 first, because std::clamp requires an upper bound not below
  // the lower one.
  const std::ptrdiff_t points = std::clamp<std::ptrdiff_t>(n, 0, std::max<std::ptrdiff_t>(room, 0));
  const std::ptrdiff_t comps =
      std::clamp<std::ptrdiff_t>(std::min<std::ptrdiff_t>({X.extent[0], Y.extent[0], components}), 0, columns);
  for (std::ptrdiff_t k = 0; k < points; ++k) {
    T.at(k) = t[k];
    P.at(k) = p[k];
    for (std::ptrdiff_t i = 0; i < comps; ++i) {
      // The source holds `columns` values per point even when fewer are copied, so the step is
      // columns, not comps: with 20 columns, i = 2 and k = 3 read element 62. The destination
      // follows the view's own strides.
      X.at(i, k) = x[i + columns * k];
      Y.at(i, k) = y[i + columns * k];
    }
  }
  return static_cast<int>(points);
}

double to_si(char letter, double x) {
  // The test is exact equality, so the missing value has to arrive here without any arithmetic
  // done on it.
  if (x == NA) return x;
  switch (letter) {
    case 'P': return x * 100000.0;
    case 'T': return x + 273.15;
    case 'u':
    case 'h':
    case 's': return x * 1000.0;
    default: return x;
  }
}

void to_molar_si(double& T, double& P, double& v, double& u, double& h, double& s, double M) {
  T = shifted(T, 273.15);
  P = scaled(P, 1e5);
  v = scaled(v, M);
  // kJ/kg times 1000 times kg/mol gives J/mol: with M = 0.018, 100 kJ/kg becomes 1800 J/mol.
  u = scaled(u, M * 1000.0);
  h = scaled(h, M * 1000.0);
  s = scaled(s, M * 1000.0);
}

void from_molar_si(double& T, double& P, double& v, double& u, double& h, double& s, double& cv, double* D, double M) {
  T = shifted(T, -273.15);
  P = scaled(P, 1e-5);
  v = scaled(v, 1.0 / M);
  u = scaled(u, 1.0 / (1000.0 * M));
  h = scaled(h, 1.0 / (1000.0 * M));
  s = scaled(s, 1.0 / (1000.0 * M));
  cv = scaled(cv, 1.0 / (1000.0 * M));
  // The molar volume is M times the specific one, so each derivative by v brings one factor M: one
  // for D[1] and D[4], two for D[3]. D[0] and D[2] contain no volume and stay as they are.
  D[1] = scaled(D[1], M);
  D[3] = scaled(D[3], M * M);
  D[4] = scaled(D[4], M);
  // Only the mole is removed: dcv/dT stays in J, while cv above goes to kJ. M must not be zero.
  D[5] = scaled(D[5], 1.0 / M);
}

double from_si(std::string_view name, double x) {
  if (x == NA) return x;
  if (name == "P") return x / 100000.0;
  if (name == "T") return x - 273.15;
  if (name == "u" || name == "h" || name == "s" || name == "cv") return x / 1000.0;
  return x;
}

int info_index(std::string_view key) {
  key = common::rtrim(key);
  for (std::size_t i = 0; i < info_keys.size(); ++i)
    if (info_keys[i] == key) return static_cast<int>(i);
  return -1;
}

// The index must be 0 to 4, as it also addresses si; the -1 of info_index has to be handled before
// this call. The default branch serves the three temperatures.
double info_from_si(int index, const InfoSI& si) {
  switch (static_cast<InfoKey>(index)) {
    case InfoKey::M_mol: return si[index];
    case InfoKey::P_crit: return divided(si[index], 100000.0);
    default: return shifted(si[index], -273.15);
  }
}

std::string pair_not_available(std::string_view model, std::string_view spec) {
  return properties_of(model, "properties", spec) + ".";
}

std::string pair_not_available(std::string_view model, std::string_view spec, std::string_view fluid) {
  return for_fluid(properties_of(model, "properties", spec), fluid);
}

std::string output_not_available(std::string_view model, std::string_view name, std::string_view spec) {
  return properties_of(model, name, spec) + ".";
}

std::string output_not_available(std::string_view model, std::string_view name, std::string_view spec,
                                 std::string_view fluid) {
  return for_fluid(properties_of(model, name, spec), fluid);
}

std::string fluid_not_available(std::string_view model, std::string_view name) {
  std::string m = in_model(model);
  m += ": fluid ";
  m += common::printable_name(name);
  m += " not available in ";
  m += model;
  return m;
}

std::string library_error(std::string_view model, std::string_view text) {
  std::string m = in_model(model);
  m += ". ";
  m += text;
  return m;
}

std::string no_info_available(std::string_view model, std::string_view key) {
  std::string m = "Error in Enthalpix: for ";
  m += model;
  m += " no info available for ";
  m += common::printable_name(common::rtrim(key));
  m += ".";
  return m;
}

}  // namespace adapter_frame
