// Loaders of the PCP-SAFT component records (".saf") and the pair table
// "BIPs.mix" into the fluid store, and the core services they reach by name.
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "chainpolar/fluid_module.hpp"
#include "common/data_file.hpp"
#include "common/fortran_io.hpp"
#include "common/api_list.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"

namespace fluid_module {

Store store;

// Sizes the derivative caches for m components. A call with the size already held returns at once
// and keeps the contents; a change of size in either direction resets every array listed here to
// zero. cache_n is set last, so a failed allocation does not record the new size as reached.
void Store::size_caches(int m) {
  if (m == cache_n) return;
  const std::size_t n1 = static_cast<std::size_t>(m);
  const std::size_t s = kMaxSite;
  for (auto* v : {&xnhb_x, &xnhb_tx, &xnhb_rhox}) v->assign(n1 * s * n1, 0.0);
  xnhb_xx.assign(n1 * s * n1 * n1, 0.0);
  for (auto* v : {&deltaab_x, &deltaab_tx, &deltaab_rhox}) v->assign(n1 * n1 * s * s * n1, 0.0);
  deltaab_xx.assign(n1 * n1 * s * s * n1 * n1, 0.0);
  for (auto* v : {&j2_ij, &j2_ij_t, &j2_ij_rho, &j2_ij_rhorho, &j2_ij_rhorhorho, &j2_ij_trho})
    v->assign(3 * n1 * n1, 0.0);
  for (auto* v : {&j2_ij_x, &j2_ij_tx, &j2_ij_rhox}) v->assign(3 * n1 * n1 * n1, 0.0);
  j2_ij_xx.assign(3 * n1 * n1 * n1 * n1, 0.0);
  for (auto* v : {&j3_ijk, &j3_ijk_t, &j3_ijk_rho, &j3_ijk_rhorho, &j3_ijk_rhorhorho, &j3_ijk_trho})
    v->assign(3 * n1 * n1 * n1, 0.0);
  for (auto* v : {&j3_ijk_x, &j3_ijk_tx, &j3_ijk_rhox}) v->assign(3 * n1 * n1 * n1 * n1, 0.0);
  // The largest block grows with the fifth power of the component count: 3 * 10^5 = 300,000
  // doubles for 10 components, against 96 for 2.
  j3_ijk_xx.assign(3 * n1 * n1 * n1 * n1 * n1, 0.0);
  cache_n = m;
}

namespace {

constexpr int kRecordLines = 255;
constexpr int kLineLength = 255;
constexpr int kPathLength = 256;
constexpr std::string_view kNoErrors = "No errors";
constexpr std::string_view kOpenFluid = "Error opening fluid data file of ";
constexpr std::string_view kOpenBips = "Error opening mixture parameter file BIPs.mix...";
constexpr std::string_view kBadBips = "Unexpected data in mixture parameter file BIPs.mix...";

// libEnthalpix's procedures this library calls back, bound by name (core/callbacks.def).
namespace core_callbacks {
constexpr const char* kLibrary = "libEnthalpix";
// The included list is written in terms of ENTHALPIX_API; giving the macro the binding meaning for
// the include turns its entries into the objects used below, such as fluidpath and
// fluiddb_getfluid.
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "core/callbacks.def"
#undef ENTHALPIX_API
}  // namespace core_callbacks

// A name that stays a plain file name inside its folder.
bool plain_name(std::string_view name) {
  // The explicit length 3 keeps the NUL in the searched set; a plain literal would end before it.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}
// A full path without backslash, NUL or "..".
bool plain_path(std::string_view path) {
  return path.find_first_of(std::string_view("\\\0", 2)) == std::string_view::npos &&
         path.find("..") == std::string_view::npos;
}

std::string_view first32(std::string_view line) { return line.substr(0, std::min<std::size_t>(line.size(), kNameLength)); }

bool is_blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

// The first item of a value line: leading blanks skipped, ended by a blank, a comma or the line's end.
std::string_view first_item(std::string_view line) {
  // For "  350.5, upper limit" this yields "350.5", so text after the value is ignored. A blank
  // line yields an empty item.
  std::size_t b = line.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  std::size_t e = line.find_first_of(" \t,\r", b);
  return line.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b);
}

// Writes v only after the whole check has passed, so a bad line leaves the target as it was.
// Infinities and NaN are refused like unreadable text.
bool read_value(std::string_view line, double& v) {
  double t = 0;
  if (!common::fio::parse_real(first_item(line), t) || !std::isfinite(t)) return false;
  v = t;
  return true;
}
// A site count: an integer without decimal point.
bool read_count(std::string_view line, int& v) {
  int t = 0;
  if (!common::fio::parse_int(first_item(line), t)) return false;
  v = t;
  return true;
}

// Takes the name from compname, so start_component must have run for component i first.
std::string unexpected_message(int i) {
  // The name is the file's first line: quoted as printable text only.
  return "Unexpected data in fluid data file \"" + common::printable(common::rtrim(store.compname[i])) + ".saf\"...";
}

// The order of the pointers is the order of the values in a record; both readers fill them in
// sequence, so entries cannot be moved without changing the file layout.
std::array<double*, 12> fixed_targets(int i) {
  Store& s = store;
  return {&s.tmin[i], &s.tmax[i], &s.molmas[i], &s.omega[i], &s.mseg[i], &s.sigma[i],
          &s.epsil[i], &s.cp0_a[i], &s.cp0_b[i], &s.cp0_c[i], &s.cp0_d[i], &s.delhf0[i]};
}

void start_component(int i, std::string_view name_line) {
  store.parat[i] = 0.12;
  store.saftpar[i] = 0;
  // The stored name comes from the record itself, not from the name requested. readbips later
  // compares it with the pair table.
  store.compname[i] = std::string(common::rtrim(first32(name_line)));
}

// Run once after the twelve fixed values and before the sections. It scales the three higher heat
// capacity coefficients in place, so a second run would divide them again. The zeros make an
// absent section mean "no such contribution" and remove what the previous fluid left in the slot.
void finish_fixed(int i) {
  store.cp0_b[i] /= 1000;
  store.cp0_c[i] /= 1000000;
  store.cp0_d[i] /= 1000000000;
  store.polariz[i] = 0;
  store.dipole[i] = 0;
  store.quapole[i] = 0;
  store.nhb_typ[i] = 0;
}

enum class Section { Eof, Associating, Dipolar, Quadrupolar, Polarizable, Blank, Unknown };

Section keyword_of(std::string_view line) {
  // Case and trailing blanks do not matter, but leading blanks do: " Dipolar" is Unknown, and both
  // readers reject the record for it.
  const std::string kw = tolower_pcps(first32(line));
  std::string_view k = common::rtrim(kw);
  if (k == "eof") return Section::Eof;
  if (k == "associating") return Section::Associating;
  if (k == "dipolar") return Section::Dipolar;
  if (k == "quadrupolar") return Section::Quadrupolar;
  if (k == "polarizable") return Section::Polarizable;
  if (k.empty()) return Section::Blank;
  return Section::Unknown;
}

// Reads the value lines of one section from `next`; false on a missing or unreadable value.
template <class Next>
bool read_section(Section sec, int i, Next&& next) {
  std::string_view line;
  switch (sec) {
    case Section::Associating: {
      int t = 0;
      // The upper bound keeps the site indices below within the kMaxSite slots of the store.
      if (!next(line) || !read_count(line, t) || t < 0 || t > kMaxSite) return false;
      for (int k = 0; k < t; ++k) {
        int c = 0;
        if (!next(line) || !read_count(line, c)) return false;
        store.nhb_no(i, k) = c;
      }
      // Only the pairs k < l are in the record, and each is mirrored. With t = 3 they come as
      // (0,1), (0,2), (1,2), so the section has 1 count, 3 site numbers, 3 energies and 1 final
      // value: 8 lines.
      for (int k = 0; k < t; ++k)
        for (int l = k + 1; l < t; ++l) {
          double v = 0;
          if (!next(line) || !read_value(line, v)) return false;
          store.eps_hb(i, i, k, l) = v;
          store.eps_hb(i, i, l, k) = v;
        }
      for (int k = 0; k < t; ++k) store.eps_hb(i, i, k, k) = 0;
      double kap = 0;
      if (!next(line) || !read_value(line, kap)) return false;
      store.kap_hb(i, i) = kap;
      // Set last: if a line above fails, the site count stays at the 0 from finish_fixed.
      store.nhb_typ[i] = t;
      return true;
    }
    case Section::Dipolar:
      return next(line) && read_value(line, store.dipole[i]);
    case Section::Quadrupolar:
      return next(line) && read_value(line, store.quapole[i]);
    case Section::Polarizable:
      return next(line) && read_value(line, store.polariz[i]);
    default:
      return true;
  }
}

// Scratch of the loaders, reused by every call.
std::vector<char> record_buffer;

}  // namespace

// Returns false only when the lookup procedure is not available. A record that yields no lines
// still returns true with `lines` empty, so callers test both.
bool getfluid_lines(std::string_view folder, std::string_view name, std::vector<std::string>& lines,
                    std::string* missing) {
  lines.clear();
  auto* f = core_callbacks::fluiddb_getfluid.get();
  if (!f) {
    if (missing) *missing = core_callbacks::fluiddb_getfluid.missing_message();
    return false;
  }
  record_buffer.assign(static_cast<std::size_t>(kRecordLines) * kLineLength, ' ');
  const int cap = kRecordLines;
  // The text lengths follow the regular arguments, as Fortran character arguments expect; the
  // buffer is one block of fixed-width, blank-padded lines without terminators.
  int got = f(folder.data(), name.data(), record_buffer.data(), &cap, folder.size(), name.size(), kLineLength);
  // The buffer holds kRecordLines lines, so a larger returned count must not drive the loop past
  // its end.
  if (got > kRecordLines) got = kRecordLines;
  for (int l = 0; l < got; ++l)
    lines.emplace_back(common::rtrim(std::string_view(record_buffer.data() + l * kLineLength, kLineLength)));
  return true;
}

namespace {
std::string folder_of(decltype(core_callbacks::fluidpath)& proc, std::string_view name) {
  auto* f = proc.get();
  // An empty result can mean an absent procedure or a blank folder; readfluids asks the binding
  // again to tell them apart.
  if (!f) return {};
  char buf[kPathLength];
  f(buf, sizeof buf, name.data(), name.size());
  return std::string(common::ftrim(buf, sizeof buf));
}
}  // namespace

std::string fluidpath(std::string_view name) { return folder_of(core_callbacks::fluidpath, name); }
std::string modulepath(std::string_view name) { return folder_of(core_callbacks::modulepath, name); }

// Changes ASCII letters only, independent of the locale, and pads to kNameLength. Longer text is
// not cut here.
std::string tolower_pcps(std::string_view text) {
  std::string out(common::rtrim(text));
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (out.size() < static_cast<std::size_t>(kNameLength)) out.resize(kNameLength, ' ');
  return out;
}

void readfluidsdb(std::string_view folder, std::string_view recordname, int i, std::string& msg) {
  std::vector<std::string> lines;
  std::string missing;
  if (!getfluid_lines(folder, recordname, lines, &missing) || lines.empty()) {
    msg = std::string(kOpenFluid) + std::string(common::rtrim(recordname));
    return;
  }
  msg = kNoErrors;
  const int count = static_cast<int>(lines.size());
  // line(k): record line k (1-based), or nothing beyond the record.
  auto line_ok = [&](int k) { return k >= 1 && k <= count; };
  start_component(i, lines[0]);
  const int value_lines[12] = {3, 4, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16};
  auto targets = fixed_targets(i);
  for (int v = 0; v < 12; ++v) {
    if (!line_ok(value_lines[v]) || !read_value(lines[value_lines[v] - 1], *targets[v])) {
      msg = unexpected_message(i);
      return;
    }
  }
  finish_fixed(i);
  int k = 18;
  while (true) {
    if (!line_ok(k)) {
      msg = unexpected_message(i);
      return;
    }
    const Section sec = keyword_of(lines[k - 1]);
    if (sec == Section::Eof) break;
    if (sec == Section::Unknown) {
      msg = unexpected_message(i);
      return;
    }
    int last = k;
    auto next = [&](std::string_view& line) {
      if (!line_ok(last + 1)) return false;
      line = lines[++last - 1];
      return true;
    };
    if (!read_section(sec, i, next)) {
      msg = unexpected_message(i);
      return;
    }
    k = last + 2;
  }
}

void readfluidsfile(std::string_view filename, int i, std::string& msg) {
  common::DataFile in(plain_path(filename) ? std::string(filename) : std::string());
  if (!in.is_open()) {
    msg = std::string(kOpenFluid) + std::string(filename);
    return;
  }
  // Replaces the failure text that readfluids may still hold from the attempt with readfluidsdb.
  msg = kNoErrors;
  std::string line;
  auto getline = [&](std::string& l) {
    if (!std::getline(in, l)) return false;
    if (!l.empty() && l.back() == '\r') l.pop_back();
    return true;
  };
  if (!getline(line)) line.clear();
  start_component(i, line);
  std::string value_line;
  // Unlike the record reader, this one finds values by skipping blank lines, not by line number.
  // The returned view points into value_line and is valid only until the next call, so each value
  // is parsed before another is requested.
  auto next = [&](std::string_view& out) {
    do {
      if (!getline(value_line)) return false;
    } while (is_blank(value_line));
    out = value_line;
    return true;
  };
  auto targets = fixed_targets(i);
  for (double* t : targets) {
    std::string_view l;
    if (!next(l) || !read_value(l, *t)) {
      msg = unexpected_message(i);
      return;
    }
  }
  finish_fixed(i);
  while (true) {
    if (!getline(line)) {
      msg = unexpected_message(i);
      return;
    }
    const Section sec = keyword_of(line);
    if (sec == Section::Eof) break;
    if (sec == Section::Unknown || !read_section(sec, i, next)) {
      msg = unexpected_message(i);
      return;
    }
  }
}

void readfluids(const std::vector<std::string>& names, std::string& msg) {
  const std::string folder = fluidpath("PCP-SAFT");
  if (folder.empty() && !core_callbacks::fluidpath.get()) {
    msg = core_callbacks::fluidpath.missing_message();
    return;
  }
  for (int i = 0; i < store.n && i < kMaxComp && i < static_cast<int>(names.size()); ++i) {
    const std::string name(common::rtrim(names[i]));
    const std::string record = name + ".saf";
    // No separator is inserted, so the folder has to end with its own.
    const std::string file = folder + record;
    if (!plain_name(name)) {
      msg = std::string(kOpenFluid) + file;
      return;
    }
    readfluidsdb(folder, record, i, msg);
    // Any failure of the record, malformed data as well as absence, leads to the file of the same
    // name. Its message then replaces the first one, and the first component that fails both ways
    // ends the loading.
    if (msg != kNoErrors) {
      readfluidsfile(file, i, msg);
      if (msg != kNoErrors) return;
    }
  }
}

namespace {
// One line of the pair table; false when its value field is not a finite number.
bool parse_bip(std::string_view line, BipEntry& e) {
  // Columns 1-32 and 33-64 hold the names, 65-74 the value. The value is checked first, so a
  // rejected line leaves e untouched.
  double v = 0;
  if (!common::fio::read_fixed_real(common::fio::column(line, 65, 74), 5, v) || !std::isfinite(v)) return false;
  e.name1 = std::string(common::rtrim(common::fio::column(line, 1, 32)));
  e.name2 = std::string(common::rtrim(common::fio::column(line, 33, 64)));
  e.value = v;
  return true;
}

// Pairs of the record up to its first blank line; false with msg set on failure.
bool read_bip_record(std::string_view folder, std::string_view recordname, std::vector<BipEntry>& entries,
                     std::string& msg) {
  entries.clear();
  std::vector<std::string> lines;
  if (!getfluid_lines(folder, recordname, lines) || lines.empty()) {
    msg = kOpenBips;
    return false;
  }
  msg = kNoErrors;
  for (const std::string& l : lines) {
    if (is_blank(l)) break;
    BipEntry e;
    if (!parse_bip(l, e)) {
      // Drops the pairs already read, so a failure never leaves a partial table.
      entries.clear();
      msg = kBadBips;
      return false;
    }
    entries.push_back(std::move(e));
  }
  return true;
}

// Kept between calls to reuse its storage; read_bip_record clears it before each fill.
std::vector<BipEntry> pair_table;
}  // namespace

void readbipsdb(std::string_view folder, std::string_view recordname, std::vector<BipEntry>& entries,
                std::string& msg) {
  read_bip_record(folder, recordname, entries, msg);
}

void readbipsfile(std::string_view filename, int maxlines, std::vector<BipEntry>& entries, std::string& msg) {
  entries.clear();
  common::DataFile in(plain_path(filename) ? std::string(filename) : std::string());
  if (!in.is_open()) {
    msg = kOpenBips;
    return;
  }
  msg = kNoErrors;
  std::string line;
  for (int l = 0; l < maxlines && std::getline(in, line); ++l) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    BipEntry e;
    // An unreadable line becomes an empty entry instead of an error, so entries[l] still
    // corresponds to line l + 1 of the file. Blank lines do not end the reading here.
    if (!parse_bip(line, e)) e = BipEntry{};
    entries.push_back(std::move(e));
  }
}

void readbips(std::string& msg) {
  Store& s = store;
  const int n = std::min(s.n, kMaxComp);
  // Zeroed before the table is read, so neither a failed read nor the previous fluid leaves old
  // pair values behind.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) s.k_ij(i, j) = 0;
  // A single component has no pairs; msg is left as the caller set it.
  if (n <= 1) return;
  if (!read_bip_record(modulepath("PCP-SAFT"), "BIPs.mix", pair_table, msg)) return;
  for (int i = 0; i < n - 1; ++i)
    for (int j = i + 1; j < n; ++j) {
      double v = 0;
      // The names match in either order but must be equal to the letter. The first matching entry
      // wins, and a pair not in the table gets 0.
      for (const BipEntry& e : pair_table) {
        if ((e.name1 == s.compname[i] && e.name2 == s.compname[j]) ||
            (e.name1 == s.compname[j] && e.name2 == s.compname[i])) {
          v = e.value;
          break;
        }
      }
      s.k_ij(i, j) = v;
      s.k_ij(j, i) = v;
    }
}

void setfluid(int ncomp, const std::vector<std::string>& names, const double* x, std::string& msg) {
  msg = kNoErrors;
  store.n = ncomp;
  for (int i = 0; i < ncomp && i < kMaxComp; ++i) store.z[i] = x[i];
  // The components come first because readbips matches pairs by the compname values that this call
  // fills.
  readfluids(names, msg);
  if (msg == kNoErrors) readbips(msg);
}

}  // namespace fluid_module
