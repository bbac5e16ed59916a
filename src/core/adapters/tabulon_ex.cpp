/*
 * Translates the core's property requests into calls of the table library and brings the answers
 * back to the core's units. A pair goes through map_pair, which picks the library's lower-case
 * pair and turns both inputs into SI; specifier then builds the six-character text, and the bound
 * procedure is called. A module-level copy of the last selection serves the comparison and
 * read-back routines without asking the library. Selection and property requests whose procedure
 * cannot be bound answer with that procedure's missing message. The core reaches the routines
 * through the ops table at the end.
 */
#include "core/adapters/tabulon_ex.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/data_file.hpp"
#include "common/api_list.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"
#include "core/interface/base.hpp"

namespace tabulon_ex {

using adapter_frame::NA;

namespace {

// The Tabulon model's procedures, bound by name (tabulon/api.def).
constexpr const char* kLibrary = "Tabulon";
// Each entry of the list expands to a binding object such as tbl_prop; get() gives the procedure
// or null, so every call below tests the pointer first.
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "tabulon/api.def"
#undef ENTHALPIX_API

constexpr std::size_t kNameLen = adapter_frame::name_length;
constexpr std::size_t kMsgLen = 256;
constexpr int kMax = adapter_frame::max_components;

// The adapter's copy of the last selection.
struct State {
  // Kept exactly as the caller gave it; loops over the arrays clamp it to 0 ... kMax before
  // indexing.
  int ncmp = 1;
  std::array<std::string, kMax> cmp;
  std::array<double, kMax> cnc{};
  std::array<char, 80> tableprop{};  // never filled: 80 NUL characters
  // Before the first selection the copy reads as one component "xxx" with fraction 1, so a
  // comparison with a real fluid name fails.
  State() {
    cmp.fill("xxx");
    cnc[0] = 1.0;
  }
};
State state;

// What the library receives of one request: its pair and the two inputs in SI.
// The quantity each input stands for selects the output slot it is written into.
using Q = adapter_frame::Quantity;
// The letters and the values are both in the library's terms, while first and second name the
// quantities, so that tabulon_allprops can find the slot each value belongs in.
struct Mapped {
  char pair[2];
  Q first, second;
  double a, b;
};

// The library's pair of each core pair ("": not taken); a density goes as its volume.
constexpr std::array<const char*, adapter_frame::pair_count> kLibraryPairs = {
    "pt", "pv", "pv", "ph", "ps", "pq", "pu", "tv", "tv", "ts", "tq", "vh", "vs", "", "vu", "vh", "vs", "", "vu", "hs"};

// The core's pair (first two characters; P and T also in lower case) to the library's;
// false for a pair the library does not take.
bool map_pair(const adapter_frame::InputPair& pair, double in1, double in2, Mapped& m) {
  // Only T is folded in second place, because no library pair has p there. The folded letters also
  // select the unit conversion further down.
  const char a = pair.letters[0] == 'p' ? 'P' : pair.letters[0] == 't' ? 'T' : pair.letters[0];
  const char b = pair.letters[1] == 't' ? 'T' : pair.letters[1];
  const int i = adapter_frame::pair_index(a, b);
  if (i < 0 || *kLibraryPairs[i] == '\0') return false;
  const char folded[2] = {a, b};
  // The caller's parse is reused only when it already carries the index found here. Otherwise the
  // folded letters are parsed afresh, so that the quantities and density flags belong to the pair
  // actually used.
  const adapter_frame::InputPair p = i == pair.index ? pair : adapter_frame::parse_pair(folded, 2);
  m.pair[0] = kLibraryPairs[i][0];
  m.pair[1] = kLibraryPairs[i][1];
  m.first = p.in1;
  m.second = p.in2;
  // A density becomes a specific volume, matching the "pv" or "tv" sent in its place: 1000 kg/m3
  // goes out as 0.001 m3/kg. Other inputs are converted by their letter, so 20 degrees Celsius
  // becomes 293.15 K.
  m.a = p.density1 ? adapter_frame::reciprocal(in1) : adapter_frame::to_si(a, in1);
  m.b = p.density2 ? adapter_frame::reciprocal(in2) : adapter_frame::to_si(b, in2);
  return true;
}

// The library's pair followed by the caller's characters 3 to 6 (blank beyond).
std::array<char, 6> specifier(const Mapped& m, const adapter_frame::InputPair& pair) {
  // A core pair "Pd" without further characters gives "pv" and four blanks. Characters 3 to 6 are
  // copied as they stand, neither folded nor checked.
  std::array<char, 6> s{m.pair[0], m.pair[1], ' ', ' ', ' ', ' '};
  for (std::size_t i = 2; i < 6 && i < pair.field.size(); ++i) s[i] = pair.field[i];
  return s;
}

void pair_refused(const adapter_frame::InputPair& pair, char* msg, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::pair_not_available("Tabulon", pair.trimmed));
}

// Has the library a table loaded?
bool table_loaded() {
  // Only the zone count matters here; the texts and numbers are scratch space the call needs. The
  // count starts at 0, so a library that leaves it alone counts as having no table, as does a
  // procedure that cannot be bound.
  auto* fn = tbl_tableinfo.get();
  if (fn == nullptr) return false;
  char t[6][32];
  double r[5];
  int nzones = 0;
  fn(t[0], t[1], t[2], t[3], t[4], t[5], &r[0], &r[1], &r[2], &r[3], &r[4], &nzones, 32, 32, 32, 32, 32, 32);
  return nzones > 0;
}

}  // namespace

void tabulon_ex_sub() {}

// Without the library the caller's record stays untouched, and no message tells of it.
void tabulon_getversion(int* version) {
  if (auto* fn = tbl_getversion.get()) fn(version);
}

// The copy is written before the library is asked and is not taken back if the library reports an
// error, so it describes the last selection requested, not the last one accepted.
void tabulon_setfluid(const char* sublibrary, const int* n, const char* names, const double* fractions, char* msg,
                      std::size_t sublibrary_len, std::size_t names_len, std::size_t msg_len) {
  const int count = std::clamp(*n, 0, kMax);
  state.ncmp = *n;
  for (int k = 0; k < count; ++k) {
    // Fields lie names_len characters apart, but at most kNameLen characters of each are read:
    // with fields of 255 characters the third name starts at offset 510. tabulon_issamefluid must
    // cut and trim the same way, or equal names would compare as different.
    state.cmp[k] = std::string(common::ftrim(names + k * names_len, std::min(names_len, kNameLen)));
    state.cnc[k] = fractions[k];
  }
  if (auto* fn = tbl_setfluid.get())
    fn(sublibrary, n, names, fractions, msg, sublibrary_len, names_len, msg_len);
  else
    common::fassign(msg, msg_len, tbl_setfluid.missing_message());
}

// Components are compared position by position, so the same mixture listed in another order counts
// as a different fluid.
bool tabulon_issamefluid(const int* n, const char* names, const double* fractions, std::size_t names_len) {
  if (*n != state.ncmp) return false;
  for (int k = 0; k < std::clamp(*n, 0, kMax); ++k) {
    if (common::ftrim(names + k * names_len, std::min(names_len, kNameLen)) != state.cmp[k]) return false;
    // No tolerance: a fraction computed as 0.1 + 0.2 does not equal a stored 0.3, and the fluid
    // then counts as changed.
    if (fractions[k] != state.cnc[k]) return false;
  }
  return true;
}

// Names come back trimmed and cut as they were stored. The caller's arrays need room for the
// stored count, since only the field length is passed.
void tabulon_getfluid(int* n, char* names, double* fractions, std::size_t names_len) {
  *n = state.ncmp;
  for (int k = 0; k < std::clamp(state.ncmp, 0, kMax); ++k) {
    common::fassign(names + k * names_len, names_len, state.cmp[k]);
    fractions[k] = state.cnc[k];
  }
}

// The core's table entries forward to the library the same way; one binding serves both.
void tabulon_settable(const char* tablefile, const char* tabletype, const char* interpolation, const char* meshname,
                      const char* search, char* msg, std::size_t tablefile_len, std::size_t tabletype_len,
                      std::size_t interpolation_len, std::size_t meshname_len, std::size_t search_len,
                      std::size_t msg_len) {
  enthalpix_base::settable(tablefile, tabletype, interpolation, meshname, search, msg, tablefile_len, tabletype_len,
                           interpolation_len, meshname_len, search_len, msg_len);
}

void tabulon_settable_new(const char* tablename, const char* tableprops, const double* xmin, const double* xmax,
                          const double* ymin, const double* ymax, const double* mesh, const char* tabletype,
                          const char* interpolation, const char* search, char* msg, std::size_t tablename_len,
                          std::size_t tableprops_len, std::size_t tabletype_len, std::size_t interpolation_len,
                          std::size_t search_len, std::size_t msg_len) {
  enthalpix_base::settable_new(tablename, tableprops, xmin, xmax, ymin, ymax, mesh, tabletype, interpolation, search,
                               msg, tablename_len, tableprops_len, tabletype_len, interpolation_len, search_len,
                               msg_len);
}

void tabulon_usetable(const char* tablefile, char* msg, std::size_t tablefile_len, std::size_t msg_len) {
  enthalpix_base::usetable(tablefile, msg, tablefile_len, msg_len);
}

// An unknown key is refused before the table test, so it gets 0.0 and its own message even with no
// table loaded. A known key without a table gives NA instead.
double tabulon_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len) {
  auto* fn = tbl_fluidinfo.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, tbl_fluidinfo.missing_message());
    return NA;
  }
  double mw = 0, tcr = 0, pcr = 0, tlow = 0, thigh = 0;
  fn(&mw, &tcr, &pcr, &tlow, &thigh);
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  const std::string_view k = common::ftrim(key, key_len);
  const int i = adapter_frame::info_index(k);
  if (i < 0) {
    common::fassign(msg, msg_len, adapter_frame::no_info_available("Tabulon", k));
    return 0.0;
  }
  // Without a table the header holds zeros, not the table's values.
  if (!table_loaded()) {
    common::fassign(msg, msg_len, "Tabulon: no look-up table loaded...");
    return NA;
  }
  // The index from info_index picks from this list, so the order molar mass, critical temperature,
  // critical pressure, lowest and highest temperature must stay in step with it.
  return adapter_frame::info_from_si(i, {mw, tcr, pcr, tlow, thigh});
}

void tabulon_alltableinfo(char* sublibrary, char* components, char* tabletype, char* interpolation, char* search,
                          char* tableprops, double* xmin, double* xmax, double* ymin, double* ymax, double* mesh,
                          int* nzones, std::size_t sublibrary_len, std::size_t components_len,
                          std::size_t tabletype_len, std::size_t interpolation_len, std::size_t search_len,
                          std::size_t tableprops_len) {
  // Every output gets a defined value without a library call. The zone count is an integer and
  // cannot hold -8888.8, hence -8888.
  common::fassign(sublibrary, sublibrary_len, "xxxx");
  common::fassign(components, components_len, "xxxx");
  common::fassign(tabletype, tabletype_len, "xxxx");
  common::fassign(interpolation, interpolation_len, "xxxx");
  common::fassign(search, search_len, "xxxx");
  common::fassign(tableprops, tableprops_len, "xxxx");
  *xmin = *xmax = *ymin = *ymax = *mesh = NA;
  *nzones = -8888;
}

// Known keys answer with the same placeholders as tabulon_alltableinfo and keep "No errors"; only
// an unknown key sets an error, together with 0.0.
double tabulon_gettablevalue(const char* key, char* msg, std::size_t key_len, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  const std::string_view k = common::ftrim(key, key_len);
  if (k == "x_min" || k == "x_max" || k == "y_min" || k == "y_max" || k == "mesh_spacing") return NA;
  if (k == "nzones") return -8888.0;
  common::fassign(msg, msg_len, "Error in Enthalpix: for Tabulon no table info available for " + common::printable_name(k) + ".");
  return 0.0;
}

void tabulon_gettableproperty(char* result, const char* key, char* msg, std::size_t result_len, std::size_t key_len,
                              std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  const std::string_view k = common::ftrim(key, key_len);
  if (k == "library" || k == "fluid" || k == "table_type" || k == "int_pol_method" || k == "search_alg" ||
      k == "table_props") {
    // The view is built with an explicit size because a view made from the pointer alone would end
    // at the first NUL character.
    common::fassign(result, result_len, std::string_view(state.tableprop.data(), state.tableprop.size()));
    return;
  }
  // An unknown key leaves a blank result rather than whatever the field held.
  common::fassign(result, result_len, "");
  common::fassign(msg, msg_len, "Error in Enthalpix: for Tabulon no table info available for " + common::printable_name(k) + ".");
}

void tabulon_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* mask,
                      const adapter_frame::PropOut& o, char* msg, std::size_t msg_len) {
  // The binding goes by position, so it must name the members of PropOut in their declared order;
  // a member added or moved there has to be followed here.
  const auto& [P, T, v, d, h, s, u, q, x, y, lnphi, cv, D, eta, lambda, extra] = o;
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  Mapped m{};
  if (!map_pair(pair, *in1, *in2, m)) {
    pair_refused(pair, msg, msg_len);
    return;
  }
  // The library takes its two inputs through the same arguments that carry its results, so each
  // input is first written into the slot of its quantity.
  auto slot = [&](Q k) -> double* {
    switch (k) {
      case Q::P: return P;
      case Q::T: return T;
      case Q::v: return v;
      case Q::h: return h;
      case Q::s: return s;
      case Q::u: return u;
      default: return q;
    }
  };
  *slot(m.first) = m.a;
  *slot(m.second) = m.b;
  auto* fn = tbl_allprops.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, tbl_allprops.missing_message());
    return;
  }
  const std::array<char, 6> sp = specifier(m, pair);
  // The library is given a copy of the flags, so the caller's mask cannot change.
  std::array<int, adapter_frame::output_mask_size> flags{};
  std::copy_n(mask, flags.size(), flags.begin());
  // The argument order differs from PropOut's: T comes before P, and u before h. All are pointers
  // to double, so a swap would compile without complaint.
  fn(sp.data(), flags.data(), T, P, v, u, h, s, q, cv, D[0], D[1], D[2], D[3], D[4], D[5], x, y, lnphi, eta, lambda,
     extra, msg, sp.size(), msg_len);
  // NA is a marker, not a quantity: scaled like a pressure, -8888.8 would become -0.088888 and no
  // longer be recognised by the caller.
  auto scale = [](double* p, double f) {
    if (*p != NA) *p *= f;
  };
  // The input slots hold SI values too, so they are converted back with the rest: 10 bar went in
  // as 1e6 Pa and returns as 10.
  if (*T != NA) *T -= 273.15;
  scale(P, 1e-5);
  *d = adapter_frame::reciprocal(*v);
  scale(u, 1e-3);
  scale(h, 1e-3);
  scale(s, 1e-3);
  // The entries of D, eta, lambda, lnphi and extra are left in the library's units.
  scale(cv, 1e-3);
}

double tabulon_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                    char* msg, std::size_t outname_len, std::size_t msg_len) {
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  Mapped m{};
  if (!map_pair(pair, *in1, *in2, m)) {
    pair_refused(pair, msg, msg_len);
    return NA;
  }
  auto* fn = tbl_prop.get();
  if (fn == nullptr) {
    common::fassign(msg, msg_len, tbl_prop.missing_message());
    return NA;
  }
  const std::array<char, 6> sp = specifier(m, pair);
  // Preset so that a library that reports an error without writing a result yields NA; the test
  // after the call then skips the conversion.
  double r = NA;
  fn(sp.data(), outname, &m.a, &m.b, &r, msg, sp.size(), outname_len, msg_len);
  if (r == NA) return r;
  const std::string_view name = common::ftrim(outname, outname_len);
  if (name == "P") return r * 1e-5;
  if (name == "T") return r - 273.15;
  // J becomes kJ, so 4186 turns into 4.186. Here cp is converted as well, a value the full
  // property set does not deliver.
  if (name == "h" || name == "s" || name == "u" || name == "cv" || name == "cp") return r * 1e-3;
  // The reverse of the pressure factor: 4.5e-10 per Pa becomes 4.5e-5 per bar.
  if (name == "kappa") return r * 1e5;
  return r;
}

// The text forms only parse the specifier; all mapping and conversion sits in the forms that take
// a parsed pair, so both give the same results.
void tabulon_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                      const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len) {
  tabulon_allprops(adapter_frame::parse_pair(spec, spec_len), in1, in2, mask, o, msg, msg_len);
}

double tabulon_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                    std::size_t spec_len, std::size_t outname_len, std::size_t msg_len) {
  return tabulon_prop(adapter_frame::parse_pair(spec, spec_len), in1, in2, outname, msg, outname_len, msg_len);
}

// Designated initialisers must follow the member order of AdapterOps, and members not named keep
// their defaults. For allprops and prop, the pointer type declared there decides which overload is
// stored.
const adapter_frame::AdapterOps ops = {
    .model = "Tabulon",
    .banner = tabulon_ex_sub,
    .getversion = tabulon_getversion,
    .setfluid = tabulon_setfluid,
    .getinfo = tabulon_getinfo,
    .allprops = tabulon_allprops,
    .prop = tabulon_prop,
    .alltableinfo = tabulon_alltableinfo,
    .flags =
        {
            .tables = true,
            .transport = adapter_frame::Transport::Own,
        },
};

}  // namespace tabulon_ex
