/*
 * Loads interpolation tables from a text or a binary file, writes them back in both forms, and
 * fills zone arrays from computed node and element records. Both readers collect a whole table in
 * a local Loaded and call commit after parsing has succeeded, so a refused file leaves the module
 * state as it was. The file's counts are checked before they size or index arrays, and check_zone
 * tests the finished connectivity. The text and binary forms hold the numbers in different orders,
 * but both end up in the same memory layout. A writer and its reader must therefore change
 * together, statement by statement or record by record.
 */
#include "tabulon/table_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <type_traits>

#include "common/data_file.hpp"
#include "common/fortran_io.hpp"
#include "portix/ifwin.hpp"

namespace fio = common::fio;

namespace tabulon_pairs {
// Returns the 1-based position of a pair name, or 0 when it is unknown. Trailing blanks are
// dropped first, so a four-character field holding two letters and two blanks still matches; the
// comparison is case-sensitive.
int index_of(const char* p, std::size_t n) {
  while (n > 0 && p[n - 1] == ' ') --n;
  if (n != 2) return 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (p[0] == names[i][0] && p[1] == names[i][1]) return static_cast<int>(i) + 1;
  }
  return 0;
}
}  // namespace tabulon_pairs

namespace thermo {

// The third entry is overwritten with the platform id on each call, so its initial 0 is never
// returned. The caller gets a copy of the static array.
std::array<int, 4> tblversion() {
  static std::array<int, 4> v{2, 3, 0, 10};
  v[2] = getplatformid();
  return v;
}

// Number of coefficients stored per element for an interpolation code. The result 0 means an
// unknown code, which read_binary uses to refuse a file.
int ncoef_of(std::string_view code) {
  if (code == "bc") return 16;
  if (code == "bq") return 9;
  if (code == "bl") return 4;
  return 0;
}

namespace {

// Everything one read produces; committed to the module state only when whole.
struct Loaded {
  std::string sublibrary, comp1, table_type, intpol_method, search_alg, table_props;
  double mw = 0, tcr = 0, pcr = 0, tlowfluid = 0, thighfluid = 0;
  double x_min = 0, x_max = 0, y_min = 0, y_max = 0, mesh_spacing = 0;
  int nzones = 0;
  bool twophase1 = false;
  std::string fn;
  int nps = 0, c1 = 0, c2 = 0;
  std::vector<checkph::sat_record> sat;
  std::vector<treegen::zone_table> ptc;
  std::vector<ctable::zone_mesh> msh;
  std::array<double, 22> mfac{};
  // Cleared by readtable before the read; commit then stops before the header texts, axis limits
  // and saturation records.
  bool has_sat = true;
};

struct ReadError {
  std::string what;
};

// Truncates first and trims afterwards, so blanks exposed by the cut go too: "ab   cd" cut to 4
// becomes "ab  " and then "ab".
std::string cut(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool is_consistent(const std::string& table_type) { return table_type == "consistent"; }

// Both bicubic variants share one code and thus one coefficient count. An empty result marks an
// unsupported method, and read_text turns it into an error.
std::string code_of_method(const std::string& m) {
  if (m == "bicubic1" || m == "bicubic2") return "bc";
  if (m == "biquadratic") return "bq";
  if (m == "bilinear") return "bl";
  return "";
}

// Text file reader: free-format statements through the suite's list-directed
// reader and fixed-field statements from the same line source.
class TextIn {
 public:
  // The list reader pulls its lines through next_line, as fixed does, so both kinds of statement
  // advance one position and one line counter. The lambda holds this object's address, so a copied
  // or moved TextIn would still read through the old one.
  explicit TextIn(common::DataFile& in)
      : in_(in), lr_([this](std::string& line) { return next_line(line); }) {}

  // Counts announced by the file claim values that each take at least one byte of
  // it: more values than the file has bytes is a file that lies, refused before
  // anything is allocated for them.
  void claim(long long values) {
    // The total runs over the whole file, not one zone: with 1000 bytes, a claim of 600 passes and
    // a further claim of 500 fails at 1100.
    claimed_ += values;
    if (values < 0 || static_cast<unsigned long long>(claimed_) > in_.size())
      throw ReadError{"counts announce more values than the file's " + std::to_string(in_.size()) + " bytes hold"};
  }

  void begin() {
    if (!lr_.begin()) throw ReadError{"unexpected end of file"};
  }
  template <class T>
  void get(T& v) {
    // A null value leaves v as the caller set it, so members of Loaded keep their initial values
    // and statement1 returns a zero or empty value.
    switch (lr_.read(v)) {
      case fio::Got::Value:
        if constexpr (std::is_floating_point_v<T>) {
          if (!std::isfinite(v)) throw non_finite(common::printable(lr_.record()));
        }
        return;
      case fio::Got::Null:
        return;
      case fio::Got::End:
        throw ReadError{"unexpected end of file"};
      case fio::Got::Error:
        throw ReadError{"unreadable value in line " + std::to_string(line_no_) + ": \"" +
                        common::printable(lr_.record()) + "\""};
    }
  }
  template <class T>
  T statement1() {
    T v{};
    begin();
    get(v);
    return v;
  }
  // A fixed-field (nE22.14) statement of `count` values, `per_line` per line.
  void fixed(double* out, int count, int per_line) {
    // Reads fields of 22 characters, fetching a new line whenever per_line values have been taken.
    // With six per line, value index 7 is the second field of the second line, columns 23 to 44.
    std::string line;
    for (int i = 0; i < count; ++i) {
      if (i % per_line == 0 && !next_line(line)) throw ReadError{"unexpected end of file"};
      const std::size_t col = static_cast<std::size_t>(i % per_line) * 22 + 1;
      const std::string_view field = fio::column(line, col, col + 21);
      if (!fio::read_fixed_real(field, 14, out[i]))
        throw ReadError{"unreadable number in line " + std::to_string(line_no_) + ": \"" +
                        common::printable(field) + "\""};
      if (!std::isfinite(out[i])) throw non_finite(common::printable(field));
    }
  }

 private:
  // Every quantity of a table is a finite number; a NaN or infinity would pass
  // through the evaluation into answers reported as good.
  ReadError non_finite(const std::string& text) const {
    return ReadError{"non-finite number in line " + std::to_string(line_no_) + ": \"" + text + "\""};
  }
  // False means a plain end of data, which the callers report in their own way. An overlong line
  // or a device error throws here, so neither can pass for the end of the file.
  bool next_line(std::string& line) {
    if (!common::getline_limited(in_, line)) {
      // The refused line has not been counted yet, hence the + 1.
      if (in_.line_too_long())
        throw ReadError{"line " + std::to_string(line_no_ + 1) + " longer than " +
                        std::to_string(common::max_line_bytes) + " characters"};
      if (in_.bad()) throw ReadError{"I/O error"};
      return false;
    }
    // Files with CR LF line ends would otherwise leave a carriage return in the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++line_no_;
    return true;
  }
  common::DataFile& in_;
  fio::ListReader lr_;
  long line_no_ = 0;
  long long claimed_ = 0;
};

// Counts and numbers that the zone arrays must fit before anything indexes them.
void check_zone(const Loaded& t, int z, const ctable::zone_mesh& m) {
  // Throws on the first rule broken. The readers also call it early when a count is already too
  // small; that call is certain to throw and serves to produce the message.
  const std::string where = "zone " + std::to_string(z) + ": ";
  const bool consistent = is_consistent(t.table_type);
  if (m.nelems < 0) throw ReadError{where + "negative element count"};
  const int min_nodes = consistent ? 2 : 17;
  if (m.nnodes < min_nodes)
    throw ReadError{where + "fewer than " + std::to_string(min_nodes) + " nodes"};
  const int le = static_cast<int>(m.e2n.size());
  const int ln = static_cast<int>(m.n2e.size());
  if (static_cast<int>(m.ie2n.size()) < m.nelems) throw ReadError{where + "element index shorter than the elements"};
  if (static_cast<int>(m.in2e.size()) < m.nnodes + 1) throw ReadError{where + "node index shorter than the nodes"};
  // ie2n holds 1-based starts into e2n, and three entries must follow from each start. With six
  // entries in e2n a start of 4 passes and 5 is refused.
  for (int e = 1; e <= m.nelems; ++e) {
    // Wide arithmetic: a start near the largest integer must not wrap past the test.
    const long long s = m.ie2n[e - 1];
    if (s < 1 || s + 2 > le) throw ReadError{where + "element " + std::to_string(e) + " has no three nodes"};
  }
  for (int n : m.e2n)
    if (n < 1 || n > m.nnodes) throw ReadError{where + "node number " + std::to_string(n) + " out of range"};
  // in2e needs one entry more than there are nodes, so that the last node's range has an end.
  // Entries are 1-based, must not decrease, and may reach one past the end of n2e: 7 for a list of
  // 6. Equal neighbours, an empty range, are accepted.
  for (int n = 1; n <= m.nnodes + 1; ++n) {
    const int s = m.in2e[n - 1];
    if (s < 1 || s > ln + 1 || (n > 1 && s < m.in2e[n - 2]))
      throw ReadError{where + "node-to-element index out of range at node " + std::to_string(n)};
  }
  for (int e : m.n2e)
    if (e < 1 || e > m.nelems) throw ReadError{where + "element number " + std::to_string(e) + " out of range"};
}

// The upper limit also protects the readers' three-entry twophase array, which is indexed by zone
// number minus one.
void check_header(const Loaded& t) {
  if (t.nzones < 1 || t.nzones > 3) throw ReadError{"zone count " + std::to_string(t.nzones) + " outside 1 to 3"};
}

void check_saturation(const Loaded& t) {
  if (t.c1 < 0 || t.c2 < 0) throw ReadError{"negative saturation record count"};
  // The sum is formed in 64 bits because c1 and c2 come straight from the file. Once this test
  // passes, twice the sum equals an int, so later code may add c1 and c2 as plain ints. For
  // example, 30 and 20 records require nps = 100.
  if (t.nps != 2LL * (static_cast<long long>(t.c1) + t.c2)) throw ReadError{"saturation outline size is not twice the record count"};
  if (t.nzones > 1 && t.c1 + t.c2 < 2) throw ReadError{"fewer than 2 saturation records in a table of several zones"};
}

// Moves the finished table into the module state and the caller's vectors. It must run after the
// last step that can refuse the file, since it overwrites the old table piece by piece; t is not
// usable as a table afterwards.
void commit(Loaded& t, std::vector<treegen::zone_table>& ptc, std::vector<ctable::zone_mesh>& msh) {
  auto& f = tabulon_fluid::st;
  f.mw = t.mw;
  f.tcr = t.tcr;
  f.pcr = t.pcr;
  f.tlowfluid = t.tlowfluid;
  f.thighfluid = t.thighfluid;
  f.table_type = t.table_type;
  f.search_alg = t.search_alg;
  // One flag describes all zones: exactly one of the first two is two-phase, and the third never
  // is. The readers derive their plane counts by the same rule.
  f.is_twophase = {t.twophase1, !t.twophase1, false};
  search::st.salg = t.search_alg.substr(0, 10);
  st.fn = t.fn;
  ctable::st.nzones = t.nzones;
  ptc = std::move(t.ptc);
  msh = std::move(t.msh);
  search::st.mfac = t.mfac;
  // After a binary read the fields set below, saturation data included, keep the values they had
  // before.
  if (!t.has_sat) return;  // the binary form has no header texts nor saturation records
  f.sublibrary = t.sublibrary;
  f.comp[0] = t.comp1;
  f.intpol_method = t.intpol_method;
  f.table_props = t.table_props;
  f.x_min = t.x_min;
  f.x_max = t.x_max;
  f.y_min = t.y_min;
  f.y_max = t.y_max;
  f.mesh_spacing = t.mesh_spacing;
  auto& c = checkph::st;
  c.nps = t.nps;
  c.c1 = t.c1;
  c.c2 = t.c2;
  c.sat = std::move(t.sat);
  // Changes whenever the saturation records are replaced, so a holder of an earlier number can
  // tell that its data is out of date.
  c.generation += 1;
}

std::string error_text(const std::string& name, const std::string& what) {
  return "Tabulon: error reading look-up table file " + common::printable_name(name) + ": " + what;
}

// A name that opens nothing: empty or holding a NUL.
bool unusable_name(const std::string& name) { return name.empty() || name.find('\0') != std::string::npos; }

// The error_code overload makes a failed lookup count as "not there" instead of throwing a
// filesystem exception.
bool file_exists(const std::string& name) {
  std::error_code ec;
  return !unusable_name(name) && std::filesystem::exists(name, ec);
}

// Reads the statements in exactly the order saveformattedtable writes them. The interpolation
// method and zone count are checked before the first array, because they decide how the rest of
// the file is cut into values.
void read_text(common::DataFile& in, Loaded& t) {
  TextIn r(in);
  int version[4] = {0, 0, 0, 0};
  r.begin();
  for (int& v : version) r.get(v);
  t.sublibrary = cut(r.statement1<std::string>(), 32);
  t.comp1 = cut(r.statement1<std::string>(), 256);
  r.begin();
  r.get(t.mw);
  r.get(t.tcr);
  r.get(t.pcr);
  r.get(t.tlowfluid);
  r.get(t.thighfluid);
  t.table_type = cut(r.statement1<std::string>(), 32);
  t.intpol_method = cut(r.statement1<std::string>(), 32);
  t.search_alg = cut(r.statement1<std::string>(), 32);
  t.table_props = cut(r.statement1<std::string>(), 32);
  r.begin();
  r.get(t.x_min);
  r.get(t.x_max);
  r.begin();
  r.get(t.y_min);
  r.get(t.y_max);
  t.mesh_spacing = r.statement1<double>();
  t.nzones = r.statement1<int>();
  t.twophase1 = r.statement1<bool>();
  t.fn = code_of_method(t.intpol_method);
  // The leading blank and "Tabulon: " matter: readformattedtable recognises this prefix and passes
  // the text on without adding the file name.
  if (t.fn.empty()) throw ReadError{" Tabulon: Interpolation method not supported " + common::printable(t.intpol_method)};
  check_header(t);
  r.begin();
  r.get(t.nps);
  r.get(t.c1);
  r.get(t.c2);
  check_saturation(t);
  // Claimed before the allocation, so a small file announcing a huge record count is refused
  // without reserving memory for it.
  r.claim(static_cast<long long>(t.c1 + t.c2) * std::tuple_size_v<checkph::sat_record>);
  // Allocates nps records, twice the number the file supplies; the loop fills the first c1 + c2
  // and the remainder stay value-initialised.
  t.sat.assign(static_cast<std::size_t>(t.nps), checkph::sat_record{});
  for (int k = 0; k < t.c1 + t.c2; ++k) {
    r.begin();
    for (double& v : t.sat[k]) r.get(v);
  }
  const int ncoef = ncoef_of(t.fn);
  const bool consistent = is_consistent(t.table_type);
  const std::array<bool, 3> twophase{t.twophase1, !t.twophase1, false};
  t.ptc.assign(static_cast<std::size_t>(t.nzones), treegen::zone_table{});
  t.msh.assign(static_cast<std::size_t>(t.nzones), ctable::zone_mesh{});
  for (int z = 1; z <= t.nzones; ++z) {
    ctable::zone_mesh& m = t.msh[z - 1];
    treegen::zone_table& p = t.ptc[z - 1];
    m.zone = z;
    r.begin();
    r.get(m.nelems);
    r.get(m.nnodes);
    if (kinds::debug) {
      std::printf(" zone:  %2d\n %s\n nelems:%10d\n nnodes:%10d\n", z, t.fn.c_str(), m.nelems, m.nnodes);
    }
    int len[4];
    // A negative length is treated as an empty list, so the casts to size_t below cannot turn it
    // into a huge allocation.
    for (int& l : len) l = std::max(r.statement1<int>(), 0);
    if (m.nelems < 0 || m.nnodes < 0) throw ReadError{"zone " + std::to_string(z) + ": negative count"};
    // Guard the allocations against absurd counts before the zone is checked.
    const long long limit = 200'000'000LL;
    // Bounds the values per array, using 24 per node and the largest coefficient count, 16, per
    // element. Thus 12,500,000 elements just pass, as 16 times that is exactly the limit. The
    // products are formed in 64 bits so that they cannot wrap.
    if (static_cast<long long>(m.nnodes) * 24 > limit || static_cast<long long>(m.nelems) * 16 > limit ||
        len[0] > limit || len[1] > limit || len[2] > limit || len[3] > limit)
      throw ReadError{"zone " + std::to_string(z) + ": counts too large"};
    // Too few nodes makes check_zone throw at its node test or earlier, before the arrays are
    // allocated and read.
    if (m.nnodes < (consistent ? 2 : 17)) check_zone(t, z, m);
    p.nplanes = twophase[z - 1] ? 10 : 11;
    p.ncoef = ncoef;
    // Node planes or node records, element coefficients, the four lists, the box
    // and the node positions.
    const long long nodes = m.nnodes, elems = m.nelems;
    // For a consistent zone with 11 planes, 100 nodes, 150 elements and 16 coefficients this gives
    // 2200 + 7200 + 4 + 200 = 9604 values, plus the four list lengths.
    r.claim((consistent ? 2LL * p.nplanes : 24LL) * nodes + 3LL * ncoef * elems +
            static_cast<long long>(len[0]) + len[1] + len[2] + len[3] + 4 + 2 * nodes);
    std::vector<double> buf;
    if (consistent) {
      p.nod.assign(static_cast<std::size_t>(p.nplanes) * m.nnodes * 2, 0.0);
      buf.resize(static_cast<std::size_t>(p.nplanes));
      // The file runs through all nodes for the first coordinate and then again for the second,
      // with one group of plane values per node. In memory a node's two coordinates sit side by
      // side and each plane is one contiguous block. With 100 nodes, plane 2, node 3, coordinate 2
      // goes to (100 + 2) * 2 + 1 = 205.
      for (int c = 1; c <= 2; ++c) {
        for (int j = 1; j <= m.nnodes; ++j) {
          r.fixed(buf.data(), p.nplanes, 6);
          for (int k = 1; k <= p.nplanes; ++k)
            p.nod[(static_cast<std::size_t>(k - 1) * m.nnodes + (j - 1)) * 2 + (c - 1)] = buf[k - 1];
        }
      }
    } else {
      p.nodprops.assign(static_cast<std::size_t>(24) * m.nnodes, 0.0);
      for (int j = 0; j < m.nnodes; ++j) r.fixed(p.nodprops.data() + static_cast<std::size_t>(j) * 24, 24, 24);
    }
    // Coefficients are stored element by element, ncoef in a row. At 16 per line, any supported
    // count fits on one line per element.
    for (std::vector<double>* a : {&p.cu, &p.cmu, &p.clam}) {
      a->assign(static_cast<std::size_t>(m.nelems) * ncoef, 0.0);
      for (int e = 0; e < m.nelems; ++e) r.fixed(a->data() + static_cast<std::size_t>(e) * ncoef, ncoef, 16);
    }
    std::vector<int>* arrays[4] = {&m.ie2n, &m.e2n, &m.in2e, &m.n2e};
    // The lists must be read in this order, which is also the order of their lengths above. The
    // begin runs for an empty list too, matching the line free_list writes for one.
    for (int a = 0; a < 4; ++a) {
      arrays[a]->assign(static_cast<std::size_t>(len[a]), 0);
      r.begin();
      for (int& v : *arrays[a]) r.get(v);
    }
    for (double& b : m.bbox) b = r.statement1<double>();
    m.xy.assign(static_cast<std::size_t>(2) * m.nnodes, 0.0);
    for (int j = 0; j < m.nnodes; ++j) {
      r.begin();
      r.get(m.xy[2 * j]);
      r.get(m.xy[2 * j + 1]);
    }
    // Only now are the lists filled, so this is the full check of the connectivity.
    check_zone(t, z, m);
  }
  r.begin();
  for (double& v : t.mfac) r.get(v);
}

// ---------------------------------------------------------------- binary records

class BinIn {
 public:
  // Reads records framed as in Fortran unformatted sequential files: a four-byte length, the data,
  // then the same length again.
  explicit BinIn(common::DataFile& in) : in_(in) {}
  // The next record's data; its length marker is checked against what is left of
  // the file before anything is allocated for it.
  std::vector<char> record() {
    const std::uint32_t n = u32();
    // The min keeps the unsigned subtraction from wrapping below zero should the consumed count
    // ever exceed the size.
    if (n > in_.size() - std::min(in_.size(), in_.consumed())) throw ReadError{"unexpected end of file (a record longer than the rest of the file)"};
    std::vector<char> data(n);
    if (n > 0 && !in_.read(data.data(), n)) throw ReadError{"unexpected end of file"};
    // The closing marker must be read even for an empty record, or the next record would start
    // four bytes early.
    if (u32() != n) throw ReadError{"record length markers differ"};
    return data;
  }
  template <class T>
  std::vector<T> values(std::size_t count, const char* what) {
    // The record must hold exactly count items, and the result is allocated only after that test,
    // so a count from the file cannot by itself cause a large allocation. The bytes are taken in
    // the machine's own byte order.
    const std::vector<char> d = record();
    if (d.size() != count * sizeof(T)) throw ReadError{std::string("record of unexpected length: ") + what};
    std::vector<T> v(count);
    // An empty vector may return a null data pointer, which memcpy need not accept even for zero
    // bytes.
    if (count > 0) std::memcpy(v.data(), d.data(), d.size());
    return v;
  }
  // Accepts any length up to max and drops trailing blanks, so a word padded to 32 characters by
  // savetable comes back without its padding.
  std::string text(const char* what, std::size_t max) {
    const std::vector<char> d = record();
    if (d.size() > max) throw ReadError{std::string("record of unexpected length: ") + what};
    return cut(std::string(d.begin(), d.end()), max);
  }

 private:
  std::uint32_t u32() {
    unsigned char b[4];
    if (!in_.read(reinterpret_cast<char*>(b), 4)) {
      if (in_.bad()) throw ReadError{"I/O error"};
      throw ReadError{"unexpected end of file"};
    }
    // Builds the number from its lowest byte up, whatever the host's byte order. The top byte is
    // widened to unsigned first, since shifting it as an int could run into the sign bit.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  }
  common::DataFile& in_;
};

// Follows the record order of savetable. The binary form has no box or node positions, so bbox and
// xy of each mesh keep their defaults.
void read_binary(common::DataFile& in, Loaded& t) {
  BinIn r(in);
  const auto hdr = r.values<double>(5, "header");
  t.mw = hdr[0];
  t.tcr = hdr[1];
  t.pcr = hdr[2];
  t.tlowfluid = hdr[3];
  t.thighfluid = hdr[4];
  t.search_alg = r.text("search algorithm", 32);
  t.fn = r.text("interpolation code", 32);
  if (kinds::debug) std::printf(" %s\n", t.fn.c_str());
  const int ncoef = ncoef_of(t.fn);
  if (ncoef == 0) throw ReadError{"interpolation code \"" + common::printable(t.fn) + "\" not supported"};
  t.table_type = r.text("table type", 32);
  t.nzones = r.values<std::int32_t>(1, "zone count")[0];
  check_header(t);
  // Only the lowest bit counts, so both -1, which savetable writes for true, and 1 are read as
  // true.
  t.twophase1 = (r.values<std::int32_t>(1, "two-phase flag")[0] & 1) != 0;
  const std::array<bool, 3> twophase{t.twophase1, !t.twophase1, false};
  const bool consistent = is_consistent(t.table_type);
  t.ptc.assign(static_cast<std::size_t>(t.nzones), treegen::zone_table{});
  t.msh.assign(static_cast<std::size_t>(t.nzones), ctable::zone_mesh{});
  for (int z = 1; z <= t.nzones; ++z) {
    ctable::zone_mesh& m = t.msh[z - 1];
    treegen::zone_table& p = t.ptc[z - 1];
    m.zone = z;
    const auto counts = r.values<std::int32_t>(2, "element and node counts");
    m.nelems = counts[0];
    m.nnodes = counts[1];
    int len[4];
    for (int& l : len) l = std::max(r.values<std::int32_t>(1, "array length")[0], 0);
    // Must come before the records below: their expected sizes are computed from these counts, and
    // a negative one would become a huge unsigned number. With such counts check_zone always
    // throws.
    if (m.nelems < 0 || m.nnodes < (consistent ? 2 : 17)) check_zone(t, z, m);
    p.nplanes = twophase[z - 1] ? 10 : 11;
    p.ncoef = ncoef;
    if (consistent) {
      const auto raw = r.values<double>(static_cast<std::size_t>(p.nplanes) * m.nnodes * 2, "node planes");
      p.nod.assign(raw.size(), 0.0);
      // In the record the plane runs fastest, then the node, then the coordinate. With 11 planes
      // and 100 nodes, plane 2, node 3, coordinate 2 moves from raw[1 + 11 * 102] = raw[1123] to
      // nod[205], the same place read_text uses.
      for (int c = 1; c <= 2; ++c)
        for (int j = 1; j <= m.nnodes; ++j)
          for (int k = 1; k <= p.nplanes; ++k)
            p.nod[(static_cast<std::size_t>(k - 1) * m.nnodes + (j - 1)) * 2 + (c - 1)] =
                raw[(k - 1) + static_cast<std::size_t>(p.nplanes) * ((j - 1) + static_cast<std::size_t>(m.nnodes) * (c - 1))];
    } else {
      p.nodprops = r.values<double>(static_cast<std::size_t>(24) * m.nnodes, "node properties");
    }
    for (std::vector<double>* a : {&p.cu, &p.cmu, &p.clam}) {
      const auto raw = r.values<double>(static_cast<std::size_t>(m.nelems) * ncoef, "coefficients");
      a->assign(raw.size(), 0.0);
      // The record keeps one coefficient of all elements together; memory keeps all coefficients
      // of one element together. With 150 elements and 16 coefficients, zero-based element 2 and
      // coefficient 3 move from raw[452] to position 35.
      for (int e = 0; e < m.nelems; ++e)
        for (int i = 0; i < ncoef; ++i)
          (*a)[static_cast<std::size_t>(e) * ncoef + i] = raw[e + static_cast<std::size_t>(m.nelems) * i];
    }
    std::vector<int>* arrays[4] = {&m.ie2n, &m.e2n, &m.in2e, &m.n2e};
    for (int a = 0; a < 4; ++a) {
      const auto v = r.values<std::int32_t>(static_cast<std::size_t>(len[a]), "connectivity");
      arrays[a]->assign(v.begin(), v.end());
    }
    check_zone(t, z, m);
  }
  const auto mf = r.values<double>(22, "ranges");
  std::copy(mf.begin(), mf.end(), t.mfac.begin());
}

}  // namespace

// Returns 0 on success. On 1, msg holds the reason, and ptc, msh and the module state are
// unchanged, because commit is reached only after the try block.
int readformattedtable(int /*unit*/, std::vector<treegen::zone_table>& ptc, std::vector<ctable::zone_mesh>& msh,
                       std::string& msg) {
  const std::string& name = st.tabfile;
  if (!file_exists(name)) {
    msg = "Tabulon: look-up table file not present: " + name;
    return 1;
  }
  common::DataFile in(name, common::max_table_file_bytes);
  if (!in.is_open()) {
    msg = error_text(name, in.status() == common::FileStatus::Missing ? "cannot open the file" : in.status_text());
    return 1;
  }
  Loaded t;
  try {
    read_text(in, t);
  } catch (const ReadError& e) {
    // A message that already carries the program prefix is passed on as it stands; others get the
    // file name in front.
    msg = e.what.rfind(" Tabulon: ", 0) == 0 ? e.what : error_text(name, e.what);
    return 1;
  } catch (const std::bad_alloc&) {
    msg = error_text(name, "not enough memory");
    return 1;
  }
  commit(t, ptc, msh);
  return 0;
}

int readtable(int /*unit*/, std::vector<treegen::zone_table>& ptc, std::vector<ctable::zone_mesh>& msh,
              std::string& msg) {
  const std::string name = st.tabfile + ".TbL";
  // The bare name has to be tested separately: with the suffix added it is never empty, so an
  // unset table name would otherwise go unnoticed.
  if (unusable_name(st.tabfile) || !file_exists(name)) {
    msg = "Tabulon: look-up table binary file not present: " + name;
    return 1;
  }
  common::DataFile in(name, common::max_table_file_bytes);
  if (!in.is_open()) {
    msg = error_text(name, in.status() == common::FileStatus::Missing ? "cannot open the file" : in.status_text());
    return 1;
  }
  Loaded t;
  t.has_sat = false;
  try {
    read_binary(in, t);
  } catch (const ReadError& e) {
    msg = error_text(name, e.what);
    return 1;
  } catch (const std::bad_alloc&) {
    msg = error_text(name, "not enough memory");
    return 1;
  }
  commit(t, ptc, msh);
  return 0;
}

}  // namespace thermo

namespace treegen {

namespace {

std::string e22(double v) { return fio::fmt_e(v, 22, 14); }

// Writes `count` values as (nE22.14) lines of `per_line`.
void fixed(std::ostream& out, const double* v, int count, int per_line) {
  // An empty group still takes up one line.
  if (count == 0) {
    out << '\n';
    return;
  }
  for (int i = 0; i < count; ++i) {
    out << e22(v[i]);
    // Ends the line after per_line values and after the last one, so 11 values at six per line
    // give lines of 6 and 5, without an empty line when the count divides evenly.
    if ((i + 1) % per_line == 0 || i + 1 == count) out << '\n';
  }
}

void line(std::ostream& out, const fio::ListWriter& w) { out << w.str() << '\n'; }

template <class T>
void free_list(std::ostream& out, const T* v, std::size_t n, std::size_t per_line) {
  // The blank line keeps an empty list visible as a statement of its own for the reader's begin.
  if (n == 0) {
    out << " \n";
    return;
  }
  for (std::size_t i = 0; i < n; i += per_line) {
    fio::ListWriter w;
    for (std::size_t k = i; k < std::min(n, i + per_line); ++k) w << v[k];
    line(out, w);
  }
}

// Keeps the text up to its first blank, so a two-word text is saved as its first word and one that
// starts with a blank as an empty word.
std::string first_word(const std::string& s) {
  const std::size_t b = s.find(' ');
  return b == std::string::npos ? s : s.substr(0, b);
}

}  // namespace

// Takes the header and saturation data from the module state but the zones and ranges from the
// arguments, so the caller must pass zones that belong to the table currently in that state.
// Returns 0 on success and 1 on failure.
int saveformattedtable(int /*unit*/, const std::string& name, const std::string& code,
                       const std::vector<zone_table>& ptc, const std::vector<ctable::zone_mesh>& msh,
                       const std::array<double, 22>& ranges) {
  const auto& f = tabulon_fluid::st;
  const auto& c = checkph::st;
  const int nz = ctable::st.nzones;
  if (nz < 0 || static_cast<int>(ptc.size()) < nz || static_cast<int>(msh.size()) < nz) return 1;
  if (c.n() < 0 || static_cast<int>(c.sat.size()) < c.n()) return 1;
  // Opening empties an existing file, so a return of 1 from here on means the file at name is
  // incomplete.
  std::ofstream out(name, std::ios::trunc);
  if (!out) return 1;
  const auto v = thermo::tblversion();
  {
    fio::ListWriter w;
    for (int x : v) w << x;
    line(out, w);
  }
  line(out, fio::ListWriter() << first_word(f.sublibrary));
  line(out, fio::ListWriter() << first_word(f.comp[0]));
  line(out, fio::ListWriter() << f.mw << f.tcr << f.pcr << f.tlowfluid << f.thighfluid);
  for (const std::string* s : {&f.table_type, &f.intpol_method, &f.search_alg, &f.table_props})
    line(out, fio::ListWriter() << first_word(*s));
  line(out, fio::ListWriter() << f.x_min << f.x_max);
  line(out, fio::ListWriter() << f.y_min << f.y_max);
  line(out, fio::ListWriter() << f.mesh_spacing);
  line(out, fio::ListWriter() << nz);
  line(out, fio::ListWriter() << f.is_twophase[0]);
  line(out, fio::ListWriter() << c.nps << c.c1 << c.c2);
  // 44 values at four per line make 11 lines per record.
  for (int k = 0; k < c.n(); ++k) free_list(out, c.sat[k].data(), 44, 4);
  // The code fixes the coefficients written per element; the file does not
  // record the count (the reader takes it from the method word).
  const int ncoef = thermo::ncoef_of(code);
  const bool consistent = f.table_type == "consistent";
  for (int z = 0; z < nz; ++z) {
    const ctable::zone_mesh& m = msh[z];
    const zone_table& p = ptc[z];
    line(out, fio::ListWriter() << m.nelems << m.nnodes);
    for (const std::vector<int>* a : {&m.ie2n, &m.e2n, &m.in2e, &m.n2e})
      line(out, fio::ListWriter() << static_cast<int>(a->size()));
    if (consistent) {
      // The plane count follows the zone's flag, as it does in read_text; a zone that stores fewer
      // planes is refused.
      const int planes = f.is_twophase[z] ? 10 : 11;
      if (p.nplanes < planes || p.nod.size() < static_cast<std::size_t>(p.nplanes) * m.nnodes * 2) return 1;
      std::vector<double> buf(static_cast<std::size_t>(planes));
      for (int cc = 1; cc <= 2; ++cc) {
        for (int j = 1; j <= m.nnodes; ++j) {
          for (int k = 1; k <= planes; ++k) buf[k - 1] = p.nodv(k, j, cc, m.nnodes);
          fixed(out, buf.data(), planes, 6);
        }
      }
    } else {
      if (p.nodprops.size() < static_cast<std::size_t>(24) * m.nnodes) return 1;
      for (int j = 0; j < m.nnodes; ++j) fixed(out, p.nodprops.data() + static_cast<std::size_t>(j) * 24, 24, 24);
    }
    std::vector<double> row(16, 0.0);
    for (const std::vector<double>* a : {&p.cu, &p.cmu, &p.clam}) {
      for (int e = 0; e < m.nelems; ++e) {
        for (int i = 0; i < ncoef; ++i) {
          // The stride is the zone's own coefficient count, while the row length follows code. If
          // the zone holds 9 per element and code asks for 16, the last 7 are written as 0;
          // without the i < p.ncoef test they would come from the next element.
          const std::size_t at = static_cast<std::size_t>(e) * p.ncoef + i;
          row[i] = (i < p.ncoef && at < a->size()) ? (*a)[at] : 0.0;
        }
        fixed(out, row.data(), ncoef, 16);
      }
    }
    for (const std::vector<int>* a : {&m.ie2n, &m.e2n, &m.in2e, &m.n2e}) free_list(out, a->data(), a->size(), 10);
    for (double b : m.bbox) line(out, fio::ListWriter() << b);
    if (m.xy.size() < static_cast<std::size_t>(2) * m.nnodes) return 1;
    for (int j = 0; j < m.nnodes; ++j) line(out, fio::ListWriter() << m.xy[2 * j] << m.xy[2 * j + 1]);
  }
  free_list(out, ranges.data(), 22, 4);
  // Flushing before testing the stream brings out write errors that would otherwise stay hidden in
  // the buffer.
  out.flush();
  return out ? 0 : 1;
}

namespace {

// Writes the lowest byte first on any host, as BinIn::u32 expects.
void put_u32(std::ostream& out, std::uint32_t n) {
  const unsigned char b[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                              static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
  out.write(reinterpret_cast<const char*>(b), 4);
}

// An empty record still gets both markers, because the reader always looks for two.
void put_record(std::ostream& out, const void* data, std::size_t n) {
  put_u32(out, static_cast<std::uint32_t>(n));
  if (n > 0) out.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
  put_u32(out, static_cast<std::uint32_t>(n));
}

// Copies the elements' bytes as they lie in memory, so T must be a plain number type with the size
// the reader expects.
template <class T>
void put_values(std::ostream& out, const std::vector<T>& v) {
  put_record(out, v.data(), v.size() * sizeof(T));
}

std::string padded(const std::string& s, std::size_t n) {
  std::string r = s.substr(0, n);
  r.resize(n, ' ');
  return r;
}

}  // namespace

// Writes the records in the order read_binary takes them. Apart from the search algorithm and
// table type, the header texts are left out, as are the saturation records, boxes and node
// positions. Returns 0 on success and 1 on failure.
int savetable(int /*unit*/, const std::string& name, const std::string& code, const std::vector<zone_table>& ptc,
              const std::vector<ctable::zone_mesh>& msh, const std::array<double, 22>& ranges) {
  const auto& f = tabulon_fluid::st;
  const int nz = ctable::st.nzones;
  if (nz < 0 || static_cast<int>(ptc.size()) < nz || static_cast<int>(msh.size()) < nz) return 1;
  std::ofstream out(name + "_unfmt", std::ios::binary | std::ios::trunc);
  if (!out) return 1;
  put_values(out, std::vector<double>{f.mw, f.tcr, f.pcr, f.tlowfluid, f.thighfluid});
  const std::string alg = padded(f.search_alg, 32);
  put_record(out, alg.data(), alg.size());
  put_record(out, code.data(), code.size());
  const std::string type = padded(f.table_type, 32);
  put_record(out, type.data(), type.size());
  put_values(out, std::vector<std::int32_t>{nz});
  put_values(out, std::vector<std::int32_t>{f.is_twophase[0] ? -1 : 0});
  const bool consistent = f.table_type == "consistent";
  const int ncoef = thermo::ncoef_of(code);
  for (int z = 0; z < nz; ++z) {
    const ctable::zone_mesh& m = msh[z];
    const zone_table& p = ptc[z];
    put_values(out, std::vector<std::int32_t>{m.nelems, m.nnodes});
    for (const std::vector<int>* a : {&m.ie2n, &m.e2n, &m.in2e, &m.n2e})
      put_values(out, std::vector<std::int32_t>{static_cast<std::int32_t>(a->size())});
    if (consistent) {
      // The reader works out 10 or 11 planes from the two-phase flag, so nplanes must agree with
      // is_twophase or the record will be refused for its length.
      const int planes = p.nplanes;
      if (p.nod.size() < static_cast<std::size_t>(planes) * m.nnodes * 2) return 1;
      std::vector<double> raw(static_cast<std::size_t>(planes) * m.nnodes * 2);
      // The exact inverse of the repacking in read_binary: plane fastest, then node, then
      // coordinate.
      for (int c = 1; c <= 2; ++c)
        for (int j = 1; j <= m.nnodes; ++j)
          for (int k = 1; k <= planes; ++k)
            raw[(k - 1) + static_cast<std::size_t>(planes) * ((j - 1) + static_cast<std::size_t>(m.nnodes) * (c - 1))] =
                p.nodv(k, j, c, m.nnodes);
      put_values(out, raw);
    } else {
      put_values(out, p.nodprops);
    }
    for (const std::vector<double>* a : {&p.cu, &p.cmu, &p.clam}) {
      std::vector<double> raw(static_cast<std::size_t>(m.nelems) * ncoef, 0.0);
      for (int e = 0; e < m.nelems; ++e)
        for (int i = 0; i < ncoef; ++i) {
          const std::size_t at = static_cast<std::size_t>(e) * p.ncoef + i;
          // Transposes to coefficient-by-coefficient order, filling with 0 where the zone stores
          // fewer coefficients than code calls for.
          raw[e + static_cast<std::size_t>(m.nelems) * i] = (i < p.ncoef && at < a->size()) ? (*a)[at] : 0.0;
        }
      put_values(out, raw);
    }
    for (const std::vector<int>* a : {&m.ie2n, &m.e2n, &m.in2e, &m.n2e})
      put_values(out, std::vector<std::int32_t>(a->begin(), a->end()));
  }
  put_values(out, std::vector<double>(ranges.begin(), ranges.end()));
  out.flush();
  return out ? 0 : 1;
}

namespace {
// Node-record positions of the two properties of each pair.
constexpr int pair_props[11][2] = {{3, 4}, {1, 4}, {2, 4}, {6, 4}, {3, 6}, {3, 9},
                                   {1, 3}, {2, 3}, {1, 6}, {1, 9}, {1, 2}};
}  // namespace

// Fills the zone's planes and coefficients from computed records, taking the node and element
// counts from the mesh in ctable::st. The sizes are checked before out is touched, so a return of
// 1 leaves it unchanged.
int buildtablelistumb(const std::array<bool, 3>& is_twophase, int zone, int /*unused*/,
                      const ctable::zone_states& nodes, const zone_elems& el_u, const zone_elems& el_mu,
                      const zone_elems& el_lam, zone_table& out) {
  const auto& msh = ctable::st.msh;
  if (zone < 1 || zone > 3 || zone > static_cast<int>(msh.size())) return 1;
  const int nn = msh[zone - 1].nnodes;
  const int ne = msh[zone - 1].nelems;
  const std::size_t zi = static_cast<std::size_t>(zone - 1);
  if (nodes.size() <= zi || static_cast<int>(nodes[zi].size()) < nn) return 1;
  for (const zone_elems* l : {&el_u, &el_mu, &el_lam})
    if (l->size() <= zi || static_cast<int>((*l)[zi].size()) < ne) return 1;
  // The eleventh pair combines node positions 1 and 2, pressure and temperature. In a two-phase
  // state these depend on each other and cannot fix the state, so such a zone has only the first
  // ten planes.
  out.nplanes = is_twophase[zi] ? 10 : 11;
  out.nod.assign(static_cast<std::size_t>(out.nplanes) * nn * 2, 0.0);
  for (int j = 1; j <= nn; ++j) {
    const ctable::node_state& r = nodes[zi][j - 1];
    // The positions in pair_props count from 1, hence the - 1. Plane 1 takes positions 3 and 4,
    // that is r[2] and r[3].
    for (int k = 1; k <= out.nplanes; ++k)
      for (int c = 0; c < 2; ++c)
        out.nod[(static_cast<std::size_t>(k - 1) * nn + (j - 1)) * 2 + c] = r[pair_props[k - 1][c] - 1];
  }
  // This builder always stores 16 coefficients per element, the count that belongs to code "bc".
  out.ncoef = 16;
  std::vector<double>* arrays[3] = {&out.cu, &out.cmu, &out.clam};
  const zone_elems* lists[3] = {&el_u, &el_mu, &el_lam};
  for (int a = 0; a < 3; ++a) {
    arrays[a]->assign(static_cast<std::size_t>(ne) * 16, 0.0);
    // Coefficients start at index 1 of an element record; index 0 is not copied.
    for (int e = 0; e < ne; ++e)
      for (int i = 0; i < 16; ++i) (*arrays[a])[static_cast<std::size_t>(e) * 16 + i] = (*lists[a])[zi][e][i + 1];
  }
  return 0;
}

// Fills only the 24-column node records; planes, coefficients and their counts in out stay as they
// are. A return of 1 leaves out unchanged.
int buildtablelist2umb(int zone, int /*unused*/, const ctable::zone_states& nodes, zone_table& out) {
  const auto& msh = ctable::st.msh;
  if (zone < 1 || zone > static_cast<int>(msh.size())) return 1;
  const int nn = msh[zone - 1].nnodes;
  const std::size_t zi = static_cast<std::size_t>(zone - 1);
  if (nodes.size() <= zi || static_cast<int>(nodes[zi].size()) < nn) return 1;
  // Column <- node-record position; columns 11 and 12 stay 0.
  constexpr int from[24] = {1, 2, 3, 6, 4, 9, 12, 11, 10, 7, 0, 0, 54, 13, 55, 56, 57, 58, 59, 61, 62, 63, 64, 65};
  out.nodprops.assign(static_cast<std::size_t>(24) * nn, 0.0);
  // The positions in from count from 1, with 0 meaning no source: column 4 takes position 6, which
  // is index 5 of the node record.
  for (int j = 0; j < nn; ++j)
    for (int k = 0; k < 24; ++k)
      if (from[k] > 0) out.nodprops[static_cast<std::size_t>(j) * 24 + k] = nodes[zi][j][from[k] - 1];
  return 0;
}

}  // namespace treegen
