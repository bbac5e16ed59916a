/*
 * Moves triangle meshes and their node states between text files and memory. read_table pulls
 * values through In, which turns each failed read into a Bad exception that read_table converts to
 * status 1. save_table_tec depends on st.nzones and st.msh being filled and on states given per
 * zone in the same order. mappingtable works on the states alone and leaves the bounds both in its
 * argument and in st.
 */
#include "tabulon/ctable.hpp"

#include <cmath>
#include <fstream>

#include "common/data_file.hpp"
#include "common/fortran_io.hpp"

namespace fio = common::fio;

namespace ctable {

namespace {

// Carries no data; it only unwinds from any depth of reading to the handler in read_table, so In
// and read_list must be used inside that try block.
struct Bad {};

// Record-wise reader over a stream. The line source given to lr_ captures this, so an In must stay
// where it was built: a copy or a move would still read through the old object.
class In {
 public:
  explicit In(std::istream& s) : s_(s), lr_([this](std::string& l) { return next(l); }) {}
  // Starts the next record and fails when there is none. Called without a following get, it passes
  // over a heading line.
  void skip() {
    if (!lr_.begin()) throw Bad{};
  }
  void begin() { skip(); }
  template <class T>
  void get(T& v) {
    const fio::Got g = lr_.read(v);
    if (g == fio::Got::End || g == fio::Got::Error) throw Bad{};
  }
  template <class T>
  T label() {
    // Reads a record made of a word and a value, such as "nodes 120", and returns the value. The
    // word is read but not compared, so the order of the records alone gives them their meaning.
    begin();
    std::string word;
    get(word);
    T v{};
    get(v);
    return v;
  }

 private:
  bool next(std::string& l) {
    if (!std::getline(s_, l)) return false;
    // Takes off the carriage return that files with CR LF line ends leave behind.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    return true;
  }
  std::istream& s_;
  fio::ListReader lr_;
};

// Reads `count` entries of one element's or node's list into a[start-1 .. next-2].
void read_list(In& in, std::vector<int>& target, const std::vector<int>& index, int k) {
  in.begin();
  int dropped = 0;
  in.get(dropped);
  const int from = index[k - 1];
  const int to = index[k] - 1;
  // The index holds 1-based starts: with 1, 4, 7, list 2 fills entries 4 to 6. An empty list has
  // to == from - 1 and is allowed. Starts come from the file, so this check must precede the
  // writes.
  if (from < 1 || to > static_cast<int>(target.size()) || to < from - 1) throw Bad{};
  for (int p = from; p <= to; ++p) in.get(target[p - 1]);
}

}  // namespace

// Fills a local vector zone by zone and hands it to st only at the end. The calls to skip mirror
// the headings in front of each block, so reads cannot be reordered without changing the file
// format.
int read_table(int /*unit*/) {
  const std::string& name = tabulon_fluid::st.meshname;
  if (name.empty() || name.find('\0') != std::string::npos) return 1;
  common::DataFile f(name, common::max_table_file_bytes);
  if (!f.is_open()) return 1;
  try {
    In in(f);
    in.skip();
    const int nz = in.label<int>();
    if (nz < 0 || nz > 3) return 1;
    std::vector<zone_mesh> msh(static_cast<std::size_t>(nz));
    for (zone_mesh& m : msh) {
      m.zone = in.label<int>();
      m.nelems = in.label<int>();
      m.nnodes = in.label<int>();
      if (m.nelems < 0 || m.nnodes < 0 || m.nelems > 50'000'000 || m.nnodes > 50'000'000) return 1;
      // Each element takes at least six values of the file (its index, three
      // nodes, two values) and each node three (its index, two coordinates), each
      // value at least one byte: counts the file cannot hold are refused before
      // anything is allocated for them.
      if (6ull * static_cast<unsigned>(m.nelems) + 3ull * static_cast<unsigned>(m.nnodes) > f.size()) return 1;
      // One start more than there are elements, because the end of a list is found from the start
      // of the next. The node lists together get three entries per element, one for each corner.
      m.ie2n.assign(static_cast<std::size_t>(m.nelems) + 1, 0);
      m.e2n.assign(static_cast<std::size_t>(m.nelems) * 3, 0);
      m.in2e.assign(static_cast<std::size_t>(m.nnodes) + 1, 0);
      m.n2e.assign(static_cast<std::size_t>(m.nelems) * 3, 0);
      in.skip();
      for (int& v : m.ie2n) {
        in.begin();
        in.get(v);
      }
      in.skip();
      for (int e = 1; e <= m.nelems; ++e) read_list(in, m.e2n, m.ie2n, e);
      in.skip();
      for (int& v : m.in2e) {
        in.begin();
        in.get(v);
      }
      in.skip();
      for (int k = 1; k <= m.nnodes; ++k) read_list(in, m.n2e, m.in2e, k);
      m.xy.assign(static_cast<std::size_t>(m.nnodes) * 2, 0.0);
      in.skip();
      for (int k = 0; k < m.nnodes; ++k) {
        in.begin();
        int dropped = 0;
        in.get(dropped);
        in.get(m.xy[2 * k]);
        in.get(m.xy[2 * k + 1]);
      }
      m.elem_vals.assign(static_cast<std::size_t>(m.nelems) * 2, 0.0);
      in.skip();
      for (int e = 0; e < m.nelems; ++e) {
        in.begin();
        int dropped = 0;
        in.get(dropped);
        in.get(m.elem_vals[2 * e]);
        in.get(m.elem_vals[2 * e + 1]);
      }
      in.skip();
      in.begin();
      in.get(m.bbox[0]);
      in.get(m.bbox[1]);
      in.begin();
      in.get(m.bbox[2]);
      in.get(m.bbox[3]);
    }
    // Nothing after this point can fail by reading, so the zone count and the meshes change
    // together.
    st.nzones = nz;
    st.msh = std::move(msh);
  } catch (const Bad&) {
    return 1;
  } catch (const std::bad_alloc&) {
    return 1;
  }
  return 0;
}

int save_table_tec(int /*unit*/, const std::string& filename, const zone_states& states) {
  const int nz = st.nzones;
  // All sizes are checked before the file is opened, since opening it truncates what was there.
  if (nz < 0 || static_cast<int>(st.msh.size()) < nz || static_cast<int>(states.size()) < nz) return 1;
  for (int z = 0; z < nz; ++z) {
    const zone_mesh& m = st.msh[z];
    if (static_cast<int>(states[z].size()) < m.nnodes || m.xy.size() < static_cast<std::size_t>(m.nnodes) * 2 ||
        static_cast<int>(m.ie2n.size()) < m.nelems + 1)
      return 1;
    // Each element's list must lie within e2n, as the export loop below indexes it without further
    // checks.
    for (int e = 0; e < m.nelems; ++e)
      if (m.ie2n[e] < 1 || m.ie2n[e + 1] - 1 > static_cast<int>(m.e2n.size())) return 1;
  }
  std::ofstream out(filename, std::ios::trunc);
  if (!out) return 1;
  out << (fio::ListWriter() << "VARIABLES = \"X\",  \"Y\",  \"P\",  \"T\",  \"D\",  \"V\", \"H\",  \"S\", \"U\", \"C\"").str()
      << '\n';
  // Node-state positions counted from 1, in the order of the names after X and Y in the heading:
  // P, T, D, V, H, S, U, C.
  constexpr int cols[8] = {1, 2, 5, 3, 6, 4, 9, 10};
  for (int z = 0; z < nz; ++z) {
    const zone_mesh& m = st.msh[z];
    out << (fio::ListWriter() << "ZONE N=" << m.nnodes << ", E=" << m.nelems << ", F=FEPOINT, ET=TRIANGLE").str()
        << '\n';
    for (int k = 0; k < m.nnodes; ++k) {
      out << fio::fmt_f(m.xy[2 * k], 17, 5) << fio::fmt_f(m.xy[2 * k + 1], 17, 5);
      for (int c : cols) out << fio::fmt_f(states[z][k][c - 1], 17, 5);
      out << '\n';
    }
    out << '\n';
    for (int e = 0; e < m.nelems; ++e) {
      // Starts a new line after three corner numbers, and closes a shorter last line, so each
      // element begins on its own line.
      int on_line = 0;
      for (int p = m.ie2n[e]; p <= m.ie2n[e + 1] - 1; ++p) {
        out << fio::fmt_i(m.e2n[p - 1], 10);
        if (++on_line == 3) {
          out << '\n';
          on_line = 0;
        }
      }
      if (on_line != 0) out << '\n';
    }
  }
  // Flushing first lets a write error that was still buffered show up in the returned status.
  out.flush();
  return out ? 0 : 1;
}

// Takes two passes, because the bounds must cover all zones before the first value is overwritten.
// Run it once per set of states: a second run would take logarithms of values already scaled.
void mappingtable(int n, zone_states& states, std::array<double, 22>& bounds) {
  // Columns v, s, P, T, u, h, cv, kp, th, cp, c and their node-state positions.
  constexpr int pos[11] = {3, 4, 1, 2, 9, 6, 12, 62, 61, 11, 10};
  constexpr bool logarithmic[11] = {true, false, true, false, false, false, false, false, false, false, false};
  // kp and th get their bounds recorded, but their node values stay unscaled.
  constexpr bool mapped[11] = {true, true, true, true, true, true, true, false, false, true, true};
  std::array<double, 11> lo;
  std::array<double, 11> hi;
  // Start values that ordinary data replaces at once; without any nodes they remain as the bounds.
  lo.fill(1e12);
  hi.fill(-1e12);
  const int nz = std::min(n, static_cast<int>(states.size()));
  auto value = [&](const node_state& s, int c) {
    const double v = s[pos[c] - 1];
    return logarithmic[c] ? std::log10(v) : v;
  };
  for (int z = 0; z < nz; ++z)
    for (const node_state& s : states[z])
      for (int c = 0; c < 11; ++c) {
        const double v = value(s, c);
        if (v < lo[c]) lo[c] = v;
        if (v > hi[c]) hi[c] = v;
      }
  for (int c = 0; c < 11; ++c) {
    bounds[2 * c] = lo[c];
    bounds[2 * c + 1] = hi[c];
  }
  st.minv = lo[0], st.maxv = hi[0], st.mins = lo[1], st.maxs = hi[1], st.minp = lo[2], st.maxp = hi[2];
  st.mint = lo[3], st.maxt = hi[3], st.minu = lo[4], st.maxu = hi[4], st.minh = lo[5], st.maxh = hi[5];
  st.mincv = lo[6], st.maxcv = hi[6], st.minkp = lo[7], st.maxkp = hi[7], st.minth = lo[8], st.maxth = hi[8];
  st.mincp = lo[9], st.maxcp = hi[9], st.minc = lo[10], st.maxc = hi[10];
  for (int z = 0; z < nz; ++z)
    for (node_state& s : states[z])
      for (int c = 0; c < 11; ++c) {
        if (!mapped[c]) continue;
        const double v = value(s, c);
        // For pressures from 1 to 100 the logarithms run from 0 to 2, so 10 becomes 0.5. Equal
        // bounds are caught first to avoid dividing by zero.
        s[pos[c] - 1] = hi[c] == lo[c] ? 0.0 : (v - lo[c]) / (hi[c] - lo[c]);
      }
}

}  // namespace ctable
