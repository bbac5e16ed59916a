/*
 * Loads the species records into one process-wide store and answers lookups in it. readgas asks
 * the core for the record's lines and turns to the file in the fluid folder when it gets none;
 * both routes decode four lines per species with read_species. storeidx then maps the names of the
 * current mixture to store positions, and find, with the getters built on it, searches that map
 * rather than the whole store. The data must therefore be read first, the names checked with
 * iscomp next and storeidx called last, before a property is looked up.
 */
#include "aerogen/ag_fluiddata.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "common/api_list.hpp"
#include "common/data_file.hpp"
#include "common/fortran_io.hpp"
#include "common/notavail.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"

namespace ag_fluiddata {

Store store;
Index mixture_index;

namespace {

namespace fio = common::fio;

// libEnthalpix's procedures this model calls back, bound by name (core/callbacks.def).
namespace core_callbacks {
constexpr const char* kLibrary = "libEnthalpix";
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "core/callbacks.def"
#undef ENTHALPIX_API
}  // namespace core_callbacks

constexpr std::size_t kPathLength = 256;

// The fluid folder without trailing blanks ("/opt/Enthalpix/fluids/" without the core).
std::string fluid_folder() {
  auto* f = core_callbacks::fluidpath.get();
  if (f == nullptr) return "/opt/Enthalpix/fluids/";
  char buf[kPathLength];
  constexpr std::string_view name = "Aerogen";
  f(buf, sizeof buf, name.data(), name.size());
  return std::string(common::ftrim(buf, sizeof buf));
}

constexpr std::string_view kRecord = "Aerogen.Dat";

Key key_h2o() {
  static const Key k = make_key("H2O");
  return k;
}
Key key_h2o_l() {
  static const Key k = make_key("H2O(L)");
  return k;
}

// Judges by the last three characters alone: "C(S)" gives S, "H2O(L)" gives L, and a name without
// either suffix counts as a gas. The size test keeps the substr start from wrapping round on short
// names.
char phase_of(std::string_view n) {
  n = common::rtrim(n);
  if (n.size() > 2) {
    std::string_view tail = n.substr(n.size() - 3);
    if (tail == "(S)") return 'S';
    if (tail == "(L)") return 'L';
  }
  return 'G';
}

// The header: a line that begins with an integer.
bool read_header(std::string_view line) {
  fio::ListReader r(line);
  if (!r.begin()) return false;
  int n = 0;
  return r.read(n) == fio::Got::Value;
}

// Here first is the starting column and width the number of characters, so 46 and 10 cover columns
// 46 to 55.
bool real_field(std::string_view line, std::size_t first, std::size_t width, int d, double& v) {
  return fio::read_fixed_real(fio::column(line, first, first + width - 1), d, v);
}

// One species from its four lines into store position k; false when a field does
// not read as its format (the position is then not counted).
bool read_species(int k, std::string_view l1, std::string_view l2, std::string_view l3, std::string_view l4) {
  const std::string name = fio::field_a(l1, 1, 8);
  double tmin = 0, tmax = 0, mmol = 0, sigma = 0, eps = 0;
  int counts[4] = {0, 0, 0, 0};
  // The four atom counts stand in columns 27-28, 32-33, 37-38 and 42-43, each right after its
  // two-character symbol.
  for (int j = 0; j < 4; ++j)
    if (!fio::read_fixed_int(fio::column(l1, 27 + 5 * j, 28 + 5 * j), counts[j])) return false;
  if (!real_field(l1, 46, 10, 3, tmin) || !real_field(l1, 56, 10, 3, tmax) || !real_field(l1, 66, 12, 8, mmol))
    return false;
  std::array<double, 14> c{};
  const std::string_view coef_lines[3] = {l2, l3, l4};
  // Five coefficients of 15 characters fill a line: i = 7 is read from l3 at column 31. The last
  // line carries only four, up to column 60, which leaves columns 61 to 80 for sigma and eps.
  for (int i = 0; i < 14; ++i)
    if (!real_field(coef_lines[i / 5], 1 + 15 * (i % 5), 15, 8, c[i])) return false;
  if (!real_field(l4, 61, 10, 5, sigma) || !real_field(l4, 71, 10, 5, eps)) return false;

  // The store is written only after every numeric field has been read, so a rejected record leaves
  // position k untouched.
  store.key[k] = make_key(name);
  store.phase[k] = phase_of(name);
  for (int j = 0; j < 4; ++j) {
    const std::string sym = fio::field_a(l1, 25 + 5 * j, 2);
    store.namato[k * 4 + j] = {sym[0], sym[1]};
    store.numato[k * 4 + j] = counts[j];
  }
  store.tmin[k] = tmin;
  store.tmax[k] = tmax;
  store.mmol[k] = mmol;
  store.sigma[k] = sigma;
  store.eps[k] = eps;
  store.coef[k] = c;
  return true;
}

std::string_view strip_cr(std::string_view s) {
  if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
  return s;
}

}  // namespace

// Packs the name, padded with blanks, into the bits of a key, so trailing blanks make no
// difference while upper and lower case do. A name longer than name_length returns before valid is
// set instead of being cut to a different name.
Key make_key(std::string_view name) {
  name = common::rtrim(name);
  Key k;
  if (name.size() > name_length) return k;
  char buf[name_length];
  std::memset(buf, ' ', name_length);
  std::memcpy(buf, name.data(), name.size());
  std::memcpy(&k.bits, buf, name_length);
  k.valid = true;
  return k;
}

int parse_lines(const std::string_view* lines, int n) {
  store.ngas = 0;
  if (n < 1 || !read_header(strip_cr(lines[0]))) return 0;
  // The header takes one line and each species four, so 255 lines give at most 63 species and the
  // two lines left over are ignored.
  const int species = std::min((n - 1) / 4, max_species);
  for (int k = 0; k < species; ++k) {
    const std::string_view* l = lines + 1 + 4 * k;
    if (!read_species(k, strip_cr(l[0]), strip_cr(l[1]), strip_cr(l[2]), strip_cr(l[3]))) break;
    store.ngas = k + 1;
  }
  return store.ngas;
}

int readgasdb(std::string_view folder, std::string_view record) {
  // 255 lines of 255 characters: the reader never writes past them, so a longer
  // record is read as its first 255 lines.
  static std::vector<char> buffer(static_cast<std::size_t>(db_lines) * line_length);
  auto* getfluid = core_callbacks::fluiddb_getfluid.get();
  if (getfluid == nullptr) return 0;
  const int cap = db_lines;
  // The clamp keeps the loop below inside lines, whatever count the callback returns.
  const int n = std::clamp(getfluid(folder.data(), record.data(), buffer.data(), &cap, folder.size(), record.size(),
                                    line_length),
                           0, db_lines);
  std::string_view lines[db_lines];
  for (int i = 0; i < n; ++i) lines[i] = std::string_view(buffer.data() + static_cast<std::size_t>(i) * line_length, line_length);
  parse_lines(lines, n);
  // Returns the number of lines received, not of species kept; readgas opens the file only when
  // this is 0.
  return n;
}

void readgasfile(const std::string& path) {
  // Cleared before the file is opened, so a missing file or a bad header leaves an empty data set.
  store.ngas = 0;
  common::DataFile in(path);
  if (!in.is_open()) return;
  std::string header;
  if (!std::getline(in, header) || !read_header(strip_cr(header))) return;
  std::string l[4];
  for (int k = 0; k < max_species; ++k) {
    if (!std::getline(in, l[0])) break;
    // A species cut short by the end of the file, or one that does not read, ends
    // the data set; the species before it stay.
    if (!std::getline(in, l[1]) || !std::getline(in, l[2]) || !std::getline(in, l[3])) break;
    if (!read_species(k, strip_cr(l[0]), strip_cr(l[1]), strip_cr(l[2]), strip_cr(l[3]))) break;
    store.ngas = k + 1;
  }
}

void readgas() {
  if (store.dbhasbeenread) return;
  const std::string folder = fluid_folder();
  if (readgasdb(folder, kRecord) == 0) readgasfile(folder + std::string(kRecord));
  // Set whatever the outcome, so later calls do not read again.
  store.dbhasbeenread = true;
}

bool dbread() { return store.dbhasbeenread; }
void setdbread() { store.dbhasbeenread = true; }

// Searches the whole store, unlike find, and so can test a name before the mixture index is built.
bool iscomp(std::string_view name) {
  if (!store.dbhasbeenread) readgas();
  const Key k = make_key(name);
  for (int i = 0; i < store.ngas; ++i)
    if (store.key[i] == k) return true;
  return false;
}

// Fills idx with one position per component, followed by two water slots: with two components,
// "H2O" goes to idx[2] and "H2O(L)" to idx[3]. An entry is written only on a match, so the caller
// checks the names first, as prepare does with iscomp.
void storeidx(const Mixture& mix) {
  Index& ix = mixture_index;
  const int n = std::min(std::max(mix.count, 0), max_components);
  ix.ncmp = n;
  for (int i = 0; i < n; ++i) {
    ix.cmp[i] = make_key(mix.name(i));
    for (int k = 0; k < store.ngas; ++k) {
      if (store.key[k] == ix.cmp[i]) {
        ix.idx[i] = k;
        break;
      }
    }
  }
  // Water slots: every "H2O" up to the first "H2O(L)", which ends the scan.
  for (int k = 0; k < store.ngas; ++k) {
    if (store.key[k] == key_h2o()) ix.idx[n] = k;
    if (store.key[k] == key_h2o_l()) {
      ix.idx[n + 1] = k;
      break;
    }
  }
}

// Compares names and their order but not the fractions, so a change of composition alone keeps the
// index.
bool index_matches(const Mixture& mix) {
  const Index& ix = mixture_index;
  if (mix.count != ix.ncmp) return false;
  for (int i = 0; i < mix.count; ++i)
    if (!(make_key(mix.name(i)) == ix.cmp[i])) return false;
  return true;
}

// The water keys are answered from the two extra slots before the components are searched, so
// water can be looked up in a mixture that does not contain it. Any other species outside the
// mixture gives -1, even when the store holds it. Positions count from 0.
int find(const Key& key) {
  const Index& ix = mixture_index;
  if (key == key_h2o()) return ix.idx[ix.ncmp];
  if (key == key_h2o_l()) return ix.idx[ix.ncmp + 1];
  for (int i = 0; i < ix.ncmp; ++i)
    if (ix.cmp[i] == key) return ix.idx[i];
  return -1;
}

int find(std::string_view name) { return find(make_key(name)); }

namespace {
double lookup(std::string_view name, const std::array<double, max_species>& field) {
  const int k = find(name);
  return k < 0 ? common::NA : field[k];
}
}  // namespace

double gettmin(std::string_view name) { return lookup(name, store.tmin); }
double gettmax(std::string_view name) { return lookup(name, store.tmax); }
double getmmol(std::string_view name) { return lookup(name, store.mmol); }
double geteps(std::string_view name) { return lookup(name, store.eps); }
double getsigma(std::string_view name) { return lookup(name, store.sigma); }

// The first seven of the 14 coefficients serve temperatures above 1000 K, the last seven those up
// to and including 1000 K. When the chosen set starts with exactly 0 it counts as absent and the
// other one is used. The pointer leads into the store and is not a copy.
const double* coef_at(int pos, double T) {
  const double* c = store.coef[pos].data();
  const double* chosen = (T > 1000.0) ? c : c + 7;
  const double* other = (T > 1000.0) ? c + 7 : c;
  return chosen[0] == 0.0 ? other : chosen;
}

bool getcoef(std::string_view name, double T, double* coef) {
  const int k = find(name);
  if (k < 0) return false;
  std::memcpy(coef, coef_at(k, T), 7 * sizeof(double));
  return true;
}

char getphase(std::string_view name) { return phase_of(name); }

// The caller's array needs room for max_species fields of names_len characters, because the fields
// after the last species are blanked too.
void getcompset(int* count, char* names, std::size_t names_len) {
  *count = store.ngas;
  for (int i = 0; i < max_species; ++i) {
    char* f = names + static_cast<std::size_t>(i) * names_len;
    if (i < store.ngas) {
      char buf[name_length];
      std::memcpy(buf, &store.key[i].bits, name_length);
      common::fassign(f, names_len, common::rtrim(std::string_view(buf, name_length)));
    } else {
      common::fblank(f, names_len);
    }
  }
}

// Position in the whole store counted from 1, whereas getstoredidx goes through the mixture index;
// both give -8888 for a name they do not find.
int getidx(std::string_view name) {
  const Key k = make_key(name);
  for (int i = 0; i < store.ngas; ++i)
    if (store.key[i] == k) return i + 1;
  return -8888;
}

int getstoredidx(std::string_view name) {
  const int k = find(name);
  return k < 0 ? -8888 : k + 1;
}

}  // namespace ag_fluiddata
