#include "tabulon/search.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "tabulon/table_file.hpp"

namespace thermo {

int inittable(int unit, std::string& errmsg) {
  if (kinds::debug) std::printf(" Reading look-up table...\n");
  if (readformattedtable(unit, treegen::st.ptc, ctable::st.msh, errmsg) != 0) return 1;
  if (kinds::debug) std::printf(" Look-up table read!\n");
  const int nz = ctable::st.nzones;
  auto& itree = tabulon_table::st.itree;
  itree.assign(static_cast<std::size_t>(nz), kdtree2_module::kd_tree{});
  for (int z = 0; z < nz; ++z) {
    const ctable::zone_mesh& m = ctable::st.msh[z];
    kdtree2_module::kdtree2_create(m.xy.data(), 2, m.nnodes, true, true, itree[z]);
  }
  for (int z = 0; z < nz; ++z) {
    if (kinds::debug) std::printf(" Building table tree for zone %d\n", z + 1);
    treegen::zone_table& p = treegen::st.ptc[z];
    const int nn = ctable::st.msh[z].nnodes;
    if (p.nod.empty()) search::planes_from_nodprops(p, nn);
    search::buildtabletree(p, nn);
    search::buildelementgrids(p, ctable::st.msh[z]);
  }
  if (kinds::debug) std::printf(" Table trees build!\n");
  return 0;
}

}  // namespace thermo

namespace search {

namespace {

// Which coordinates of a pair are decimal logarithms.
constexpr bool log_first[12] = {false, true, true, false, false, true, true, true, false, true, true, true};
constexpr bool log_second[12] = {false, false, false, false, false, false, false, true, true, false, false, false};
// mfac positions (1-based minimum) of the two coordinates of each pair.
constexpr int range_first[12] = {0, 1, 5, 7, 11, 1, 1, 5, 7, 5, 5, 5};
constexpr int range_second[12] = {0, 3, 3, 3, 3, 11, 9, 1, 1, 11, 9, 7};

// The kd-tree search takes the 8, 16, ... nearest nodes, up to this many.
constexpr int search_rounds = 6;
constexpr int most_nearest = 8 << (search_rounds - 1);

// Work state of the point location, kept between calls.
struct Work {
  std::array<kd_result, most_nearest> results;
  std::array<int, 3> nods_xb{};
  // Per element, the number of the last point location that tested it: an
  // element shared by several of the nearest nodes, or met again in a wider
  // round, is tested once per query. Its test gives the same answer every
  // time, so skipping the repeats never changes which element is found first.
  std::vector<unsigned> tested;
  unsigned query = 0;
};
Work work;

}  // namespace

bool in_triangle(double x, double y, double x1, double y1, double x2, double y2, double x3, double y3) {
  constexpr double tol = 2.220446049250313e-16;
  const double c1 = (y - y1) * (x2 - x1) - (x - x1) * (y2 - y1);
  const double c2 = (y - y2) * (x3 - x2) - (x - x2) * (y3 - y2);
  const double c3 = (y - y3) * (x1 - x3) - (x - x3) * (y1 - y3);
  bool pos = false;
  bool neg = false;
  for (double c : {c1, c2, c3}) {
    if (std::abs(c) < tol) continue;
    if (c > 0) pos = true;
    if (c < 0) neg = true;
  }
  return !(pos && neg);
}

void setmap(int ipair) {
  if (ipair < 1 || ipair > 11) return;
  const auto& mf = st.mfac;
  st.fac1 = {mf[range_first[ipair] - 1], mf[range_first[ipair]]};
  st.fac2 = {mf[range_second[ipair] - 1], mf[range_second[ipair]]};
}

int setpair(std::string_view pair) { return tabulon_pairs::index_of(pair.data(), pair.size()); }

void pair2map(int ipair, double* q) {
  const int k = (ipair >= 1 && ipair <= 11) ? ipair : 0;
  if (log_first[k]) q[0] = std::log10(q[0]);
  if (log_second[k]) q[1] = std::log10(q[1]);
  q[0] = (q[0] - st.fac1[0]) / (st.fac1[1] - st.fac1[0]);
  q[1] = (q[1] - st.fac2[0]) / (st.fac2[1] - st.fac2[0]);
}

void map2pair(int ipair, double* q) {
  const int k = (ipair >= 1 && ipair <= 11) ? ipair : 0;
  q[0] = st.fac1[0] + (st.fac1[1] - st.fac1[0]) * q[0];
  q[1] = st.fac2[0] + (st.fac2[1] - st.fac2[0]) * q[1];
  if (log_first[k]) q[0] = std::pow(10.0, q[0]);
  if (log_second[k]) q[1] = std::pow(10.0, q[1]);
}

int buildtabletree(treegen::zone_table& p, int nnodes) {
  p.grids.clear();
  p.trees.assign(static_cast<std::size_t>(p.nplanes), kdtree2_module::kd_tree{});
  int status = 0;
  for (int k = 1; k <= p.nplanes; ++k) {
    if (p.nod.size() < static_cast<std::size_t>(k) * nnodes * 2) return 1;
    status |= kdtree2_module::kdtree2_create(p.nod.data() + static_cast<std::size_t>(k - 1) * nnodes * 2, 2,
                                             nnodes, true, true, p.trees[k - 1]);
  }
  return status;
}

namespace {

// Cell of a coordinate along one axis of a grid. Monotone in v (a subtraction and
// a product by a positive factor never reverse an order under rounding), so a
// point between two bounds falls between their cells.
inline int cell_of(double v, double v0, double s, int n) {
  const double t = (v - v0) * s;
  if (!(t >= 0)) return 0;
  if (t >= n) return n - 1;
  return static_cast<int>(t);
}

// One plane's grid. in_triangle accepts a point when no two of its three edge
// products c1..c3 are beyond +-tol with opposite signs. The exact products sum to
// twice the signed area D, and rounding moves each by at most rho (bounded below
// from the plane's extent and the element's edges), so with |D| > 3 (tol + rho)
// an accepted point has barycentric coordinates >= -eps, eps = (tol + rho) / |D|,
// and lies within 3 eps times the element's width of its bounding box. Each
// element is entered in every cell that this widened box meets; an element too
// flat for the bound, a non-finite coordinate or a bad node number makes the
// plane's grid unusable. The widened box is kept: a point outside it is not
// accepted, so the triangle test is skipped there.
void build_grid(const double* plane, const ctable::zone_mesh& m, const kdtree2_module::kd_tree& tree,
                treegen::element_grid& g) {
  g = treegen::element_grid{};
  const int nn = m.nnodes;
  const int ne = m.nelems;
  if (tree.empty() || nn < 3 || ne < 1 || static_cast<int>(m.ie2n.size()) < ne) return;
  double bx0 = plane[0], bx1 = plane[0], by0 = plane[1], by1 = plane[1];
  for (int j = 0; j < nn; ++j) {
    const double x = plane[2 * j];
    const double y = plane[2 * j + 1];
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    bx0 = std::min(bx0, x), bx1 = std::max(bx1, x), by0 = std::min(by0, y), by1 = std::max(by1, y);
  }
  const double w = bx1 - bx0;
  const double h = by1 - by0;
  if (!(w > 0) || !(h > 0)) return;
  g.x0 = bx0 - 0.05 * w, g.x1 = bx1 + 0.05 * w, g.y0 = by0 - 0.05 * h, g.y1 = by1 + 0.05 * h;
  const double dw = g.x1 - g.x0;
  const double dh = g.y1 - g.y0;
  const double cells = 4.0 * ne;
  g.nx = std::clamp(static_cast<int>(std::sqrt(cells * dw / dh)), 1, 2048);
  g.ny = std::clamp(static_cast<int>(cells / g.nx), 1, 2048);
  g.sx = g.nx / dw;
  g.sy = g.ny / dh;
  constexpr double tol = 2.220446049250313e-16;  // in_triangle's
  constexpr double unit = 1.1102230246251565e-16;
  g.tri.assign(static_cast<std::size_t>(ne + 1) * 6, 0.0);
  g.box.assign(static_cast<std::size_t>(ne + 1) * 4, 0.0);
  g.reach2.assign(static_cast<std::size_t>(ne) + 1, 0.0);
  g.sure.assign(static_cast<std::size_t>(ne) + 1, 0);
  std::vector<std::array<int, 4>> span(static_cast<std::size_t>(ne) + 1);
  std::vector<int> count(static_cast<std::size_t>(g.nx) * g.ny + 1, 0);
  for (int e = 1; e <= ne; ++e) {
    const int s = m.ie2n[e - 1];
    if (s < 1 || static_cast<std::size_t>(s) + 2 > m.e2n.size()) return;
    double* t = g.tri.data() + static_cast<std::size_t>(e) * 6;
    for (int k = 0; k < 3; ++k) {
      const int node = m.e2n[s - 1 + k];
      if (node < 1 || node > nn) return;
      t[2 * k] = plane[static_cast<std::size_t>(node - 1) * 2];
      t[2 * k + 1] = plane[static_cast<std::size_t>(node - 1) * 2 + 1];
    }
    const double xlo = std::min({t[0], t[2], t[4]}), xhi = std::max({t[0], t[2], t[4]});
    const double ylo = std::min({t[1], t[3], t[5]}), yhi = std::max({t[1], t[3], t[5]});
    const double ex = xhi - xlo;
    const double ey = yhi - ylo;
    // A query inside the domain is within dw, dh of every node: each product's
    // rounding is below 4.1 unit (dh ex + dw ey); twice that is taken.
    const double tau = tol + 8.2 * unit * (dh * ex + dw * ey);
    const double d = (t[2] - t[0]) * (t[5] - t[1]) - (t[4] - t[0]) * (t[3] - t[1]);
    if (!(std::abs(d) > 8 * tau)) return;
    const double eps = tau / std::abs(d);
    const double mx = 3.5 * eps * ex + 1e-12 * dw;
    const double my = 3.5 * eps * ey + 1e-12 * dh;
    double* b = g.box.data() + static_cast<std::size_t>(e) * 4;
    b[0] = xlo - mx, b[1] = xhi + mx, b[2] = ylo - my, b[3] = yhi + my;
    span[e] = {cell_of(b[0], g.x0, g.sx, g.nx), cell_of(b[1], g.x0, g.sx, g.nx), cell_of(b[2], g.y0, g.sy, g.ny),
               cell_of(b[3], g.y0, g.sy, g.ny)};
    for (int j = span[e][2]; j <= span[e][3]; ++j)
      for (int i = span[e][0]; i <= span[e][1]; ++i) ++count[static_cast<std::size_t>(j) * g.nx + i + 1];
    // Every point the element accepts is within r = ex + ey + mx + my of each of
    // its nodes, so the nodes nearer to such a point than its nearest node of
    // the element lie within 2 r of the first node.
    const double r = 2.02 * (ex + ey + mx + my) + 1e-12 * (dw + dh);
    g.reach2[e] = r * r;
  }
  for (std::size_t c = 1; c < count.size(); ++c) count[c] += count[c - 1];
  g.start = count;
  g.elems.assign(static_cast<std::size_t>(count.back()), 0);
  for (int e = 1; e <= ne; ++e)
    for (int j = span[e][2]; j <= span[e][3]; ++j)
      for (int i = span[e][0]; i <= span[e][1]; ++i) g.elems[count[static_cast<std::size_t>(j) * g.nx + i]++] = e;
  g.nelems = ne;
  g.nnodes = nn;
  g.usable = true;
}

// True when a node of element e is surely among the nearest nodes the kd-tree
// search visits for any point e accepts: no more of them lie in e's reach.
bool within_reach(const treegen::element_grid& g, const kdtree2_module::kd_tree& tree, int e) {
  signed char& sure = g.sure[e];
  if (sure == 0) {
    const double* t = g.tri.data() + static_cast<std::size_t>(e) * 6;
    sure = kdtree2_module::kdtree2_r_count(tree, t, g.reach2[e]) <= most_nearest ? 1 : -1;
  }
  return sure > 0;
}

}  // namespace

void buildelementgrids(treegen::zone_table& p, const ctable::zone_mesh& m) {
  p.grids.assign(p.trees.size(), treegen::element_grid{});
  const std::size_t nn = static_cast<std::size_t>(m.nnodes);
  for (std::size_t k = 0; k < p.trees.size(); ++k) {
    if (p.nod.size() < (k + 1) * nn * 2) break;
    build_grid(p.nod.data() + k * nn * 2, m, p.trees[k], p.grids[k]);
  }
}

void planes_from_nodprops(treegen::zone_table& p, int nnodes) {
  // nodprops columns of the two properties of each pair: 1 P, 2 T, 3 v, 4 h, 5 s, 6 u.
  constexpr int cols[11][2] = {{3, 5}, {1, 5}, {2, 5}, {4, 5}, {3, 4}, {3, 6}, {1, 3}, {2, 3}, {1, 4}, {1, 6}, {1, 2}};
  if (p.nodprops.size() < static_cast<std::size_t>(24) * nnodes) return;
  if (p.nplanes < 1 || p.nplanes > 11) p.nplanes = 11;
  p.nod.assign(static_cast<std::size_t>(p.nplanes) * nnodes * 2, 0.0);
  const auto fac1 = st.fac1;
  const auto fac2 = st.fac2;
  for (int k = 1; k <= p.nplanes; ++k) {
    setmap(k);
    for (int j = 0; j < nnodes; ++j) {
      const double* r = p.nodprops.data() + static_cast<std::size_t>(j) * 24;
      double q[2] = {r[cols[k - 1][0] - 1], r[cols[k - 1][1] - 1]};
      pair2map(k, q);
      double* out = p.nod.data() + (static_cast<std::size_t>(k - 1) * nnodes + j) * 2;
      out[0] = q[0];
      out[1] = q[1];
    }
  }
  st.fac1 = fac1;
  st.fac2 = fac2;
}

int qv2nd(int nn, std::string_view pair, double* qv, const std::vector<kdtree2_module::kd_tree>& trees,
          std::span<kd_result> results) {
  const int ipair = setpair(pair);
  setmap(ipair);
  pair2map(ipair, qv);
  std::string_view alg = st.salg;
  while (!alg.empty() && alg.back() == ' ') alg.remove_suffix(1);
  if (alg != "kdtree") return 0;
  if (ipair == 0) {
    std::printf(" Pair not recognized %.*s\n", static_cast<int>(pair.size()), pair.data());
    return 0;
  }
  // A pair whose plane the zone lacks ("pt" in a two-phase zone) finds nothing.
  if (ipair > static_cast<int>(trees.size())) return 0;
  int found = 0;
  if (kdtree2_module::kdtree2_n_nearest(trees[ipair - 1], qv, nn, results, &found) != kdtree2_module::kd_ok)
    return 0;
  return found;
}

void qv2el(std::string_view pair, const double* x, const ctable::zone_mesh& m, const treegen::zone_table& p,
           int& iel, double* x0, std::string& errmsg) {
  static const std::string outside = "Tabulon: input outside the range of the table...";
  const int ipair = setpair(pair);
  setmap(ipair);
  double q[2] = {x[0], x[1]};
  pair2map(ipair, q);
  iel = 0;
  if (ipair == 0 || ipair > static_cast<int>(p.trees.size()) || !std::isfinite(q[0]) || !std::isfinite(q[1])) {
    errmsg = outside;
    return;
  }
  const kdtree2_module::kd_tree& tree = p.trees[ipair - 1];
  const int nn_nodes = m.nnodes;
  const double* plane = p.nod.data() + static_cast<std::size_t>(ipair - 1) * nn_nodes * 2;
  if (work.tested.size() < static_cast<std::size_t>(m.nelems) + 1) work.tested.resize(m.nelems + 1, 0u);
  if (++work.query == 0) {
    std::fill(work.tested.begin(), work.tested.end(), 0u);
    work.query = 1;
  }
  const unsigned stamp = work.query;
  // The element grid answers when its answer is the search's: no element accepts
  // the point (the search finds none either), or exactly one does and one of its
  // nodes is surely among the nearest nodes the search visits. Otherwise (shared
  // edges, overlaps, far elements, points outside the grid) the search decides.
  int grid_first = 0;  // the lowest-numbered element of the grid's cell that accepts the point
  bool grid_consulted = false;
  if (static_cast<std::size_t>(ipair) <= p.grids.size()) {
    const treegen::element_grid& g = p.grids[ipair - 1];
    // The grid's domain holds every element's widened box: beyond it no element
    // can accept the point.
    grid_consulted = g.usable && g.nelems == m.nelems && g.nnodes == nn_nodes;
    // Beyond the domain (5 % past every node) a usable grid's elements, none of
    // them flat, all lie on the far side of one of their edges by much more than
    // the test's rounding: the search would find none.
    if (grid_consulted && !(q[0] >= g.x0 && q[0] <= g.x1 && q[1] >= g.y0 && q[1] <= g.y1)) {
      errmsg = outside;
      return;
    }
    if (grid_consulted) {
      const std::size_t cell = static_cast<std::size_t>(cell_of(q[1], g.y0, g.sy, g.ny)) * g.nx +
                               cell_of(q[0], g.x0, g.sx, g.nx);
      int hit = 0;
      int hits = 0;
      for (int k = g.start[cell]; k < g.start[cell + 1]; ++k) {
        const int e = g.elems[k];
        const double* b = g.box.data() + static_cast<std::size_t>(e) * 4;
        if (q[0] < b[0] || q[0] > b[1] || q[1] < b[2] || q[1] > b[3]) continue;  // cannot accept the point
        const double* t = g.tri.data() + static_cast<std::size_t>(e) * 6;
        if (in_triangle(q[0], q[1], t[0], t[1], t[2], t[3], t[4], t[5])) {
          hit = e;
          ++hits;
          if (grid_first == 0 || e < grid_first) grid_first = e;
        }
      }
      if (hits == 0) {
        errmsg = outside;
        return;
      }
      if (hits == 1 && within_reach(g, tree, hit)) {
        iel = hit;
        const int s = m.ie2n[hit - 1];
        work.nods_xb = {m.e2n[s - 1], m.e2n[s], m.e2n[s + 1]};
      }
    }
  }
  for (int r = 1; r <= search_rounds && iel == 0; ++r) {
    const int nn = 8 << (r - 1);
    int found = 0;
    kdtree2_module::kdtree2_n_nearest(tree, q, nn, work.results, &found);
    for (int k = 0; k < found && iel == 0; ++k) {
      const int n = work.results[k].index;
      for (int pos = m.in2e[n - 1]; pos < m.in2e[n]; ++pos) {
        const int e = m.n2e[pos - 1];
        if (work.tested[e] == stamp) continue;
        work.tested[e] = stamp;
        const int s = m.ie2n[e - 1];
        const int a = m.e2n[s - 1];
        const int b = m.e2n[s];
        const int c = m.e2n[s + 1];
        const double* pa = plane + static_cast<std::size_t>(a - 1) * 2;
        const double* pb = plane + static_cast<std::size_t>(b - 1) * 2;
        const double* pc = plane + static_cast<std::size_t>(c - 1) * 2;
        if (in_triangle(q[0], q[1], pa[0], pa[1], pb[0], pb[1], pc[0], pc[1])) {
          iel = e;
          work.nods_xb = {a, b, c};
          break;
        }
      }
    }
  }
  // An element whose nodes all lie beyond the search's last round (a long, thin
  // element among dense rows of nodes, as the two-phase zone has in the h-s plane)
  // is not found by the search although it holds the point. The lowest-numbered
  // element that holds the point answers then: the grid's cell lists every element
  // that can (and none can beyond the grid's domain); without a grid every element
  // is tested.
  if (iel == 0 && !grid_consulted) {
    for (int e = 1; e <= m.nelems && grid_first == 0; ++e) {
      const int s = m.ie2n[e - 1];
      const double* pa = plane + static_cast<std::size_t>(m.e2n[s - 1] - 1) * 2;
      const double* pb = plane + static_cast<std::size_t>(m.e2n[s] - 1) * 2;
      const double* pc = plane + static_cast<std::size_t>(m.e2n[s + 1] - 1) * 2;
      if (in_triangle(q[0], q[1], pa[0], pa[1], pb[0], pb[1], pc[0], pc[1])) grid_first = e;
    }
  }
  if (iel == 0 && grid_first > 0) {
    iel = grid_first;
    const int s = m.ie2n[iel - 1];
    work.nods_xb = {m.e2n[s - 1], m.e2n[s], m.e2n[s + 1]};
  }
  if (iel == 0) {
    errmsg = outside;
    return;
  }
  if (ipair == 1) return;
  double mean1 = 0.0;
  double mean2 = 0.0;
  for (int node : work.nods_xb) {
    mean1 += p.nodv(1, node, 1, nn_nodes);
    mean2 += p.nodv(1, node, 2, nn_nodes);
  }
  mean1 /= 3.0;
  mean2 /= 3.0;
  setmap(1);
  const auto& mf = st.mfac;
  x0[0] = std::pow(10.0, mf[0] + (mf[1] - mf[0]) * mean1);
  x0[1] = mf[2] + (mf[3] - mf[2]) * mean2;
}

void nod2nodel_nodel2el(int inod, const ctable::zone_mesh& m, const double* q, std::span<const double> pxy,
                        int& iel) {
  iel = 0;
  const int nn = m.nnodes;
  if (inod < 1 || inod > nn || static_cast<int>(m.in2e.size()) < nn + 1 ||
      pxy.size() < static_cast<std::size_t>(nn) * 2)
    return;
  auto at = [&](int node, int c) { return pxy[static_cast<std::size_t>(node - 1) + static_cast<std::size_t>(nn) * (c - 1)]; };
  for (int pos = m.in2e[inod - 1]; pos < m.in2e[inod]; ++pos) {
    const int e = m.n2e[pos - 1];
    const int s = m.ie2n[e - 1];
    const int a = m.e2n[s - 1];
    const int b = m.e2n[s];
    const int c = m.e2n[s + 1];
    if (in_triangle(q[0], q[1], at(a, 1), at(a, 2), at(b, 1), at(b, 2), at(c, 1), at(c, 2))) {
      iel = e;
      return;
    }
  }
}

bool inpolygon(const double* xv, const double* yv, int n, double x, double y) {
  constexpr double tol = 2.220446049250313e-16;
  double prev = 0.0;
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    const double c = (y - yv[i]) * (xv[j] - xv[i]) - (x - xv[i]) * (yv[j] - yv[i]);
    if (std::abs(c) < tol) continue;
    if (prev != 0.0 && prev * c < 0) return false;
    prev = c;
  }
  return true;
}

void maplist2list(std::span<double> list) {
  constexpr int ranges[9] = {5, 7, 1, 11, 3, 9, 13, 19, 21};
  const auto& mf = st.mfac;
  for (std::size_t col = 0; col + 9 <= list.size(); col += 9)
    for (int r = 0; r < 9; ++r) {
      const double lo = mf[ranges[r] - 1];
      const double hi = mf[ranges[r]];
      list[col + r] = list[col + r] * (hi - lo) + lo;
    }
}

void xy2nwi(int inod, const ctable::zone_mesh& m, const treegen::zone_table& p, double* q) {
  if (inod < 1 || inod > m.nnodes || p.nod.size() < static_cast<std::size_t>(m.nnodes) * 2) return;
  q[0] = p.nodv(1, inod, 1, m.nnodes);
  q[1] = p.nodv(1, inod, 2, m.nnodes);
}

}  // namespace search
