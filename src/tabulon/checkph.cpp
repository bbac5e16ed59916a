/*
 * Answers saturation questions from the records of the loaded table. Positions and phase go
 * through pair_index to a closed outline per input pair, which checkphase probes with edge, while
 * pressure and temperature lookups go through sat_interp or index_sat. The outlines and the key
 * order are kept in file-level objects that are rebuilt on the first use after st.generation
 * changes, so whoever changes st.sat must also change the generation. Failures are reported in two
 * ways: a message in errmsg, mostly together with common::NA, or a neutral answer such as -1, 0 or
 * false.
 */
#include "tabulon/checkph.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/notavail.hpp"
#include "tabulon/search.hpp"

namespace checkph {

namespace {

// Record positions (1-based, within a half) of the outline's x and y per pair.
constexpr int outline_props[11][2] = {{3, 6}, {1, 6}, {2, 6}, {5, 6}, {3, 5}, {3, 7},
                                      {1, 3}, {2, 3}, {1, 5}, {1, 7}, {1, 2}};
// Column offsets of the two halves of a record: position 3 is column 2 on the liquid side and
// column 24 on the vapour side.
constexpr int liq = 0;
constexpr int vap = 22;

// Record and position both count from 1, and neither is range-checked here, so callers make sure
// that 1 <= rec <= st.n() first.
inline double val(int rec, int half, int pos) { return st.sat[rec - 1][half + pos - 1]; }

// Trailing blanks are dropped before the lookup, so a blank-padded pair name is found as well.
// Callers take 0 as "no such pair" and must test for it before they index outline_props or
// outlines, which hold 11 entries.
int pair_index(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return tabulon_pairs::index_of(s.data(), s.size());
}

// Walks up the liquid side and back down the vapour side so that the vertices run round the dome.
// With n = 3, vertices 0, 1, 2 are liquid records 1, 2, 3 and vertices 3, 4, 5 are vapour records
// 3, 2, 1. Edge 2 then crosses at the top and edge 5 closes the polygon at the bottom. ipair must
// be 1 to 11.
void fill_outline(int ipair, std::vector<double>& x, std::vector<double>& y) {
  const int n = st.n();
  const int px = outline_props[ipair - 1][0];
  const int py = outline_props[ipair - 1][1];
  x.assign(static_cast<std::size_t>(2 * n), 0.0);
  y.assign(static_cast<std::size_t>(2 * n), 0.0);
  for (int k = 1; k <= n; ++k) {
    x[k - 1] = val(k, liq, px);
    y[k - 1] = val(k, liq, py);
    x[n + k - 1] = val(n + 1 - k, vap, px);
    y[n + k - 1] = val(n + 1 - k, vap, py);
  }
}

// One pair's outline with its slab index.
struct Outline {
  long generation = -1;
  bool exact = false;  // non-finite vertices: use the full test
  std::vector<double> x, y;
  std::vector<double> xs;        // sorted distinct abscissae
  std::vector<int> slab_start;   // CSR over slabs (xs[s], xs[s+1]]
  std::vector<int> slab_edges;   // edge i joins vertex i and i+1 (last to first)
};
std::array<Outline, 11> outlines;

// Returns the stored outline of a pair, rebuilding it when its generation is out of date. The
// reference points into the shared array, so its contents change at the next rebuild of the same
// pair.
const Outline& outline(int ipair) {
  Outline& o = outlines[ipair - 1];
  if (o.generation == st.generation) return o;
  // Starting from a fresh object clears the exact flag and the slab vectors, which the early
  // return below would otherwise leave over from the previous table.
  o = Outline{};
  o.generation = st.generation;
  fill_outline(ipair, o.x, o.y);
  const int m = static_cast<int>(o.x.size());
  for (int i = 0; i < m; ++i)
    if (!std::isfinite(o.x[i]) || !std::isfinite(o.y[i])) o.exact = true;
  // A NaN has no place in the ordering that sort and lower_bound rely on, so such outlines get no
  // slabs and checkphase runs pnpoly over all vertices instead.
  if (o.exact || m == 0) return o;
  o.xs = o.x;
  std::sort(o.xs.begin(), o.xs.end());
  o.xs.erase(std::unique(o.xs.begin(), o.xs.end()), o.xs.end());
  const int slabs = std::max(static_cast<int>(o.xs.size()) - 1, 0);
  std::vector<int> count(static_cast<std::size_t>(slabs) + 1, 0);
  // Gives the slabs lo to hi - 1 that edge i covers. Each vertex abscissa is itself in xs, so
  // lower_bound finds its exact place. With xs = {1, 2, 4}, an edge from x = 4 to x = 1 gives lo =
  // 0 and hi = 2, hence slabs 0 and 1. A vertical edge gives lo == hi and belongs to no slab,
  // which fits edge(), where it never counts as a crossing.
  auto span_of = [&](int i, int& lo, int& hi) {
    const int j = (i + 1) % m;
    const double a = std::min(o.x[i], o.x[j]);
    const double b = std::max(o.x[i], o.x[j]);
    lo = static_cast<int>(std::lower_bound(o.xs.begin(), o.xs.end(), a) - o.xs.begin());
    hi = static_cast<int>(std::lower_bound(o.xs.begin(), o.xs.end(), b) - o.xs.begin());
  };
  for (int i = 0; i < m; ++i) {
    int lo, hi;
    span_of(i, lo, hi);
    // Counts are stored one place further on so that the running sum turns them into start
    // offsets: slabs with 2 and 3 edges give {0, 2, 3} and then {0, 2, 5}.
    for (int s = lo; s < hi; ++s) count[s + 1] += 1;
  }
  for (int s = 0; s < slabs; ++s) count[s + 1] += count[s];
  o.slab_start = count;
  o.slab_edges.resize(static_cast<std::size_t>(count[slabs]));
  // A separate write cursor per slab, because slab_start must keep the offsets unchanged while the
  // edges are filled in.
  std::vector<int> fill(count.begin(), count.end() - 1);
  for (int i = 0; i < m; ++i) {
    int lo, hi;
    span_of(i, lo, hi);
    for (int s = lo; s < hi; ++s) o.slab_edges[fill[s]++] = i;
  }
  return o;
}

// One edge of the crossing test: false when the test ends on the boundary.
inline bool edge(double xi, double yi, double xj, double yj, double px, double py, int& result) {
  const double ai = xi - px;
  const double bi = yi - py;
  const double aj = xj - px;
  const double bj = yj - py;
  // A vertex exactly above the point counts as lying to the right. An outline passing through that
  // vertex is therefore crossed once and not twice, and the slabs are open on the left and closed
  // on the right for the same reason.
  const bool mx = ai >= 0;
  const bool nx = aj >= 0;
  const bool my = bi >= 0;
  const bool ny = bj >= 0;
  // Skips edges that lie wholly below the point or wholly to one side of it. What remains has one
  // end on each side, so aj - ai below cannot be zero.
  if (!((my || ny) && (mx || nx)) || (mx && nx)) return true;
  if (my && ny) {
    result = -result;
    return true;
  }
  // Height of the edge above the point at the point's own abscissa. Ends at (-1, 2) and (1, -1)
  // give (2 * 1 - (-1) * (-1)) / 2 = 0.5, a crossing above; a negative height is no crossing and
  // zero puts the point on the edge.
  const double w = (bi * aj - ai * bj) / (aj - ai);
  if (w < 0) return true;
  if (w == 0) {
    result = 0;
    return false;
  }
  result = -result;
  return true;
}

// Whether the records' saturation pressures (key 1) and temperatures (key 2)
// rise strictly, found once per loaded table, and for rising keys a start index
// per equal step of the key's range (the last record at or below the step).
struct KeyOrder {
  long generation = -1;
  bool rising[2] = {false, false};
  double first[2] = {0, 0};
  double scale[2] = {0, 0};
  std::vector<int> start[2];
};
KeyOrder key_order;

// Refreshes both keys together when the generation has changed. Fewer than two records, an equal
// neighbour or a NaN makes a key count as not rising, and sat_interp then scans the records
// instead.
const KeyOrder& key_order_now() {
  if (key_order.generation != st.generation) {
    key_order.generation = st.generation;
    const int n = st.n();
    for (int k = 1; k <= 2; ++k) {
      bool rising = n >= 2;
      for (int i = 2; i <= n && rising; ++i) rising = val(i - 1, vap, k) < val(i, vap, k);
      key_order.rising[k - 1] = rising;
      key_order.start[k - 1].clear();
      if (!rising) continue;
      // Four steps per record keep the walk from a start index short for evenly spread keys. The
      // width is positive because the keys rise strictly, so the scale is finite for ordinary
      // finite keys.
      const int steps = 4 * n;
      const double lo = val(1, vap, k);
      const double width = val(n, vap, k) - lo;
      key_order.first[k - 1] = lo;
      key_order.scale[k - 1] = steps / width;
      std::vector<int>& start = key_order.start[k - 1];
      start.resize(static_cast<std::size_t>(steps));
      int i = 1;
      for (int b = 0; b < steps; ++b) {
        // The record index only moves forward as the step edge grows, so the whole fill is a
        // single pass. Keys 1, 2, 5 give 12 steps of 1/3; step 9 begins at 4, and its start is
        // record 2.
        const double edge = lo + width * b / steps;
        while (i < n && val(i + 1, vap, k) <= edge) ++i;
        start[b] = i;
      }
    }
  }
  return key_order;
}

// Linear interpolation between neighbouring records, using the vapour half for both key and
// result. A value below the first record, or an empty table, gives NA and the "low" message; one
// above the critical value gives NA and the "high" message. Exactly the critical value returns the
// critical partner.
double sat_interp(bool by_t, double value, std::string& errmsg) {
  // by_t: P from T (sat_p), else T from P (sat_t).
  const int key = by_t ? 2 : 1;
  const int out = by_t ? 1 : 2;
  const double crit_in = by_t ? tabulon_fluid::st.tcr : tabulon_fluid::st.pcr;
  const double crit_out = by_t ? tabulon_fluid::st.pcr : tabulon_fluid::st.tcr;
  const int n = st.n();
  const char* low = by_t ? "Tabulon: error Psat calculation, T out of range, T < Tmin..."
                         : "Tabulon: error Tsat calculation, P out of range, P < Pmin...";
  const char* high = by_t ? "Tabulon: error Psat calculation, T > Tcr while saturation conditions are requested..."
                          : "Tabulon: error Tsat calculation, P > Pcr while saturation conditions are requested...";
  if (n < 1 || value < val(1, vap, key)) {
    errmsg = low;
    return common::NA;
  }
  if (value < crit_in) {
    const KeyOrder& order = key_order_now();
    if (order.rising[key - 1]) {
      // Rising keys: the first interval k0 <= value < k1 is the only one: the
      // last record at or below value (from the step's start, walked to it) and
      // the next (none when value is at or past the last key).
      const std::vector<int>& start = order.start[key - 1];
      const int steps = static_cast<int>(start.size());
      // Step number of the value. It is limited to the existing steps before it is used as an
      // index, since a value between the last record and the critical point lies beyond them. The
      // walks below also correct a step that rounding has put one too high or too low.
      const double f = (value - order.first[key - 1]) * order.scale[key - 1];
      int lo = start[f >= 0 ? (f < steps ? static_cast<int>(f) : steps - 1) : 0];
      while (lo > 1 && val(lo, vap, key) > value) --lo;
      while (lo < n && val(lo + 1, vap, key) <= value) ++lo;
      const int hi = lo + 1;
      if (hi > n) return 0.0;
      const double k0 = val(hi - 1, vap, key);
      const double k1 = val(hi, vap, key);
      const double t = (value - k0) / (k1 - k0);
      return (1 - t) * val(hi - 1, vap, out) + t * val(hi, vap, out);
    }
    // Keys that do not rise strictly can bracket a value more than once; the first interval in
    // record order is taken.
    for (int i = 2; i <= n; ++i) {
      const double k0 = val(i - 1, vap, key);
      const double k1 = val(i, vap, key);
      if (k0 <= value && value < k1) {
        const double t = (value - k0) / (k1 - k0);
        return (1 - t) * val(i - 1, vap, out) + t * val(i, vap, out);
      }
    }
    return 0.0;
  }
  if (value == crit_in) return crit_out;
  errmsg = high;
  return common::NA;
}

// Bisection for the interval that contains w, closed at its upper end: for keys 1, 2, 4, 8 and w =
// 3 the first mid is 3 and 2 < 3 <= 4 ends the search. A w equal to key k thus gives k, whereas
// sat_interp puts it in the interval that starts at k.
int index_sat(int key, double w) {
  const int n = st.n();
  if (n < 2) return 0;
  // Written as a negation so that a NaN also takes this branch.
  if (!(w > val(1, vap, key))) return 2;
  if (w > val(n, vap, key)) return n;
  int lo = 2;
  int hi = n + 1;
  // Ordered keys need fewer than 64 halvings for any int count; the limit ends the loop when
  // unordered keys stop the bounds from closing in.
  for (int guard = 0; guard < 64; ++guard) {
    const int mid = (lo + hi) / 2;
    if (mid < 2 || mid > n) break;
    if (val(mid - 1, vap, key) < w && w <= val(mid, vap, key)) return mid;
    if (w <= val(mid - 1, vap, key)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  // Records out of order: the first bracketing interval, else the last one.
  for (int i = 2; i <= n; ++i)
    if (val(i - 1, vap, key) < w && w <= val(i, vap, key)) return i;
  return n;
}

}  // namespace

// Starts as outside and lets edge() flip the answer. When edge() returns false it has already set
// 0, so the loop must stop before another edge changes the sign. With no points the answer stays
// -1.
void pnpoly(double px, double py, const double* xx, const double* yy, int n, int& inout) {
  inout = -1;
  if (n < 1) return;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    if (!edge(xx[i], yy[i], xx[j], yy[j], px, py, inout)) return;
  }
}

void checkphase(std::string_view inputspec, const double* xy, int& phase) {
  std::string_view spec = inputspec.substr(0, std::min<std::size_t>(inputspec.size(), 2));
  // Quality is the second input here: strictly between 0 and 1 is two-phase, the two end values
  // are on the outline, and everything else, NaN included, is outside.
  if (spec.size() == 2 && spec[1] == 'q') {
    const double q = xy[1];
    phase = (q > 0 && q < 1) ? 1 : ((q == 0 || q == 1) ? 0 : -1);
    return;
  }
  const int ipair = pair_index(spec);
  phase = -1;
  if (ipair == 0 || st.n() < 1) return;
  const Outline& o = outline(ipair);
  const int m = static_cast<int>(o.x.size());
  const double px = xy[0];
  const double py = xy[1];
  if (o.exact) {
    pnpoly(px, py, o.x.data(), o.y.data(), m, phase);
    return;
  }
  // At or left of the smallest abscissa all vertices count as being on the right, and beyond the
  // largest all are on the left, so the full test would find no crossing either. A NaN abscissa
  // also leaves here with -1.
  if (o.xs.size() < 2 || !(px > o.xs.front()) || !(px <= o.xs.back())) return;
  // The first abscissa at or above px closes the slab. With xs = {1, 2, 4}, px = 2 falls in slab 0
  // and px = 3 in slab 1; the check above keeps s within range.
  const int s = static_cast<int>(std::lower_bound(o.xs.begin(), o.xs.end(), px) - o.xs.begin()) - 1;
  int result = -1;
  for (int k = o.slab_start[s]; k < o.slab_start[s + 1]; ++k) {
    const int i = o.slab_edges[k];
    const int j = (i + 1) % m;
    if (!edge(o.x[i], o.y[i], o.x[j], o.y[j], px, py, result)) break;
  }
  phase = result;
}

bool is_vaporphase(std::string_view inputspec, const double* xy) {
  const int n = st.n();
  if (n < 1) return false;
  const int ipair = pair_index(inputspec.substr(0, std::min<std::size_t>(inputspec.size(), 2)));
  // A pair of P or T and s, h or u: the state's side is that of the saturation
  // line at its own pressure or temperature. The last record's vapour value is no
  // bound where the vapour line is not monotonic (its enthalpy has a maximum; the
  // entropy of some fluids rises with temperature), and liquid and vapour states at
  // one P or T lie on either side of the middle of the liquid and vapour values.
  // Beyond the last record the last record's vapour value decides.
  if (ipair == 2 || ipair == 3 || ipair == 9 || ipair == 10) {
    const int key = ipair == 3 ? 2 : 1;
    const int pos = ipair == 9 ? 5 : ipair == 10 ? 7 : 6;
    const double w = xy[0];
    if (n >= 2 && !(w > val(n, vap, key))) {
      // At or below the first record its own two values serve as the bounds, without
      // extrapolation.
      double l = val(1, liq, pos), g = val(1, vap, pos);
      if (w > val(1, vap, key)) {
        const int i = index_sat(key, w);
        const double span = val(i, vap, key) - val(i - 1, vap, key);
        // Two records with the same key leave no width to divide by; the weight 1 then picks
        // record i.
        const double t = span > 0 ? std::clamp((w - val(i - 1, vap, key)) / span, 0.0, 1.0) : 1.0;
        l = (1 - t) * val(i - 1, liq, pos) + t * val(i, liq, pos);
        g = (1 - t) * val(i - 1, vap, pos) + t * val(i, vap, pos);
      }
      // The midpoint itself counts as vapour: with 1 for liquid and 7 for vapour, 4 is vapour and
      // 3.9 is not.
      return xy[1] >= 0.5 * (l + g);
    }
  }
  // Pairs 2, 3, 9 and 10 get here only when the first input lies above the last record or the
  // table has a single record. Cases are grouped by which input is compared: the second for
  // entropy, enthalpy and energy, and volume wherever the pair holds it.
  switch (ipair) {
    case 1:
    case 2:
    case 3:
    case 4:
      return xy[1] >= val(n, vap, 6);
    case 5:
    case 6:
      return xy[0] >= val(n, vap, 3);
    case 7:
    case 8:
      return xy[1] >= val(n, vap, 3);
    case 9:
      return xy[1] >= val(n, vap, 5);
    case 10:
      return xy[1] >= val(n, vap, 7);
    // Pressure and temperature: at or below the saturation pressure of the given temperature the
    // state is vapour. The message from sat_interp is not passed on.
    case 11: {
      std::string ignored;
      return xy[0] <= sat_interp(true, xy[1], ignored);
    }
    default:
      return false;
  }
}

double sat_p(double t, std::string& errmsg) { return sat_interp(true, t, errmsg); }
double sat_t(double p, std::string& errmsg) { return sat_interp(false, p, errmsg); }

int index_psat(const double* xy) { return index_sat(1, xy[0]); }
int index_tsat(const double* xy) { return index_sat(2, xy[0]); }

// The weight is not limited, so temperatures outside the table extend the first or last interval
// in a straight line: between 300 and 310, t = 295 gives w = -0.5.
void calc_ssat_t(double t, double& s_liq, double& s_vap) {
  const int n = st.n();
  if (n < 1) {
    s_liq = s_vap = common::NA;
    return;
  }
  if (n < 2) {
    s_liq = val(1, liq, 6);
    s_vap = val(1, vap, 6);
    return;
  }
  const double x[2] = {t, 0.0};
  const int i = index_tsat(x);
  const double t0 = val(i - 1, vap, 2);
  const double t1 = val(i, vap, 2);
  const double w = (t - t0) / (t1 - t0);
  s_liq = (1 - w) * val(i - 1, liq, 6) + w * val(i, liq, 6);
  s_vap = (1 - w) * val(i - 1, vap, 6) + w * val(i, vap, 6);
}

// Unlike index_sat this has no fallback: a value at or below the first record or above the last
// one matches no interval and gives 0 with the message. Any kind not starting with 't' is taken as
// pressure.
int idxsatpoint(std::string_view kind, double value, std::string& errmsg) {
  const int key = (!kind.empty() && kind[0] == 't') ? 2 : 1;
  const int n = st.n();
  for (int i = 2; i <= n; ++i)
    if (val(i - 1, vap, key) < value && value <= val(i, vap, key)) return i;
  errmsg = "Error Tabulon: index saturation point not found...";
  return 0;
}

// Only the first character of each specification decides; the full text, less trailing blanks,
// appears in the messages. Specifications are checked before the table is touched, so a bad one is
// reported even without records.
double satdata(std::string_view inspec, std::string_view outspec, std::string_view satstate, double value,
               std::string& errmsg) {
  auto trimmed = [](std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
  };
  const char in = inspec.empty() ? ' ' : inspec[0];
  const char out = outspec.empty() ? ' ' : outspec[0];
  const char state = satstate.empty() ? ' ' : satstate[0];
  if (in != 'p' && in != 't') {
    errmsg = "Tabulon: error saturation data calculation, input spec \"" + trimmed(inspec) + "\" not supported...";
    return common::NA;
  }
  if (state != 'L' && state != 'V') {
    errmsg = "Tabulon: error saturation data calculation, sat state \"" + trimmed(satstate) + "\" not supported...";
    return common::NA;
  }
  // Record position of the wanted quantity. It stays 0 for an unknown letter and for asking a
  // quantity from itself, such as pressure from pressure, and both are refused below.
  int m = 0;
  switch (out) {
    case 't': m = in == 'p' ? 2 : 0; break;
    case 'p': m = in == 't' ? 1 : 0; break;
    case 'v': m = 3; break;
    case 'h': m = 5; break;
    case 's': m = 6; break;
    case 'u': m = 7; break;
    default: m = 0;
  }
  if (m == 0) {
    errmsg = "Tabulon: error saturation data calculation, output spec \"" + trimmed(outspec) + "\" not supported...";
    return common::NA;
  }
  const int half = state == 'L' ? liq : vap;
  const int k = in == 'p' ? 1 : 2;
  const double crit = in == 'p' ? tabulon_fluid::st.pcr : tabulon_fluid::st.tcr;
  const int n = st.n();
  if (n < 1) {
    errmsg = "Error Tabulon: index saturation point not found...";
    return common::NA;
  }
  if (value < val(1, half, k)) {
    errmsg = in == 'p' ? "Tabulon: error saturation data calculation, P out of range, P < Pmin..."
                       : "Tabulon: error saturation data calculation, T out of range, T < Tmin...";
    return common::NA;
  }
  if (value < crit) {
    // The interval is chosen on the vapour half's key, while the weight below uses the keys of the
    // requested half.
    const int i = idxsatpoint(in == 't' ? "t" : "p", value, errmsg);
    if (i == 0) return common::NA;
    const double k0 = val(i - 1, half, k);
    const double k1 = val(i, half, k);
    const double t = (value - k0) / (k1 - k0);
    return (1 - t) * val(i - 1, half, m) + t * val(i, half, m);
  }
  // Only values at or above the critical one get here, so this accepts a slight overshoot: for a
  // critical value of 100, 100.005 passes and 100.02 does not. Quantities other than pressure and
  // temperature come from the last record.
  if (std::abs(value - crit) / crit < 1e-4) {
    if (in == 'p' && out == 't') return tabulon_fluid::st.tcr;
    if (in == 't' && out == 'p') return tabulon_fluid::st.pcr;
    return val(n, half, m);
  }
  errmsg = in == 'p' ? "Tabulon: error saturation data calculation, P > Pcr while saturation conditions requested..."
                     : "Tabulon: error saturation data calculation, T > Tcr while saturation conditions requested...";
  return common::NA;
}

// Builds the full outline and then cuts it to st.nps points, or pads it with zeros when the
// outline is shorter. An unknown pair empties both vectors.
void selectsatline(std::string_view inputspec, std::vector<double>& x, std::vector<double>& y) {
  const int ipair = pair_index(inputspec.substr(0, std::min<std::size_t>(inputspec.size(), 2)));
  if (ipair == 0) {
    x.clear();
    y.clear();
    return;
  }
  fill_outline(ipair, x, y);
  x.resize(static_cast<std::size_t>(std::max(st.nps, 0)), 0.0);
  y.resize(static_cast<std::size_t>(std::max(st.nps, 0)), 0.0);
}

// The same-side test of the point location, with this module's argument names.
bool inpolygon(const double* x, const double* y, int n, double px, double py) {
  return search::inpolygon(x, y, n, px, py);
}

void satline() {}
void satline_new() {}

}  // namespace checkph
