#include "generator.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "common/notavail.hpp"
#include "tabulon/ctable.hpp"
#include "tabulon/table_file.hpp"
#include "tabulon/tables.hpp"
#include "tabulon/tplib.hpp"

extern "C" void dgels_(const char* trans, const int* m, const int* n, const int* nrhs, double* a, const int* lda,
                       double* b, const int* ldb, double* work, const int* lwork, int* info, std::size_t trans_len);

namespace tablegen {

namespace {

enum class Kind { twophase, liquid, vapour };

// A node in the zone's parameter plane: T and a second coordinate b, the fraction
// of the way in ln v from the saturated liquid to the saturated vapour volume
// (two-phase; equal steps in ln v keep the elements' edges in the scaled planes
// close to the lines of constant T), the fraction of the way from Psat(T) to the
// top pressure (liquid) or the fraction of the way in ln P from the bottom
// pressure to Psat(T) (vapour).
struct PNode {
  double T, b;
  double y;  // sampling coordinate: b (two-phase), P (liquid), ln P (vapour)
};

struct Zone {
  Kind kind;
  std::vector<PNode> nodes;
  std::vector<std::array<int, 3>> tris;  // 0-based node numbers
  // Single-phase zones: the edges of the far row (the liquid's top, the vapour's
  // bottom) as two nodes and a node of the next row, which lies inside.
  std::vector<std::array<int, 3>> far_edges;
};

class Sampler {
 public:
  Sampler(const PropertySource& src, const Options& o) : src_(src), o_(o) {}

  double pressure(Kind k, const PNode& n) const {
    const double ps = src_.psat(n.T);
    if (k == Kind::liquid) return n.b == 0.0 ? ps : ps + n.b * (o_.pmax_liquid - ps);
    if (k == Kind::vapour) {
      if (n.b == 1.0) return ps;
      const double lo = std::log(o_.pmin_vapour);
      return std::exp(lo + n.b * (std::log(ps) - lo));
    }
    return ps;
  }

  double coordinate(Kind k, const PNode& n) const {
    if (k == Kind::twophase) return n.b;
    const double P = pressure(k, n);
    return k == Kind::vapour ? std::log(P) : P;
  }

  // Quality at the point b of the way in ln v between the saturated volumes.
  static double quality(double vl, double vg, double b) {
    if (b == 0.0 || b == 1.0) return b;
    return (vl * std::pow(vg / vl, b) - vl) / (vg - vl);
  }
  double quality(const PNode& n) const {
    const double P = pressure(Kind::twophase, n);
    return quality(src_.state(Branch::liquid, P, n.T).v, src_.state(Branch::vapour, P, n.T).v, n.b);
  }

  // A sample at (T, sampling coordinate y).
  State sample(Kind k, double T, double y) const {
    if (k == Kind::liquid) return src_.state(Branch::liquid, y, T);
    if (k == Kind::vapour) return src_.state(Branch::vapour, std::exp(y), T);
    return state(k, {T, y, y});
  }

  // The state at a parameter point; in the two-phase zone the mixture of the
  // saturated states (b a little outside 0..1 extends the mixture linearly, as
  // the surface does), without transport values.
  State state(Kind k, const PNode& n) const {
    const double P = pressure(k, n);
    if (k == Kind::liquid) return src_.state(Branch::liquid, P, n.T);
    if (k == Kind::vapour) return src_.state(Branch::vapour, P, n.T);
    const State l = src_.state(Branch::liquid, P, n.T);
    const State g = src_.state(Branch::vapour, P, n.T);
    State m{};
    const double x = quality(l.v, g.v, n.b);
    m.P = P;
    m.T = n.T;
    m.v = l.v + x * (g.v - l.v);
    m.s = l.s + x * (g.s - l.s);
    m.h = l.h + x * (g.h - l.h);
    m.u = l.u + x * (g.u - l.u);
    m.cv = m.cp = m.c = m.eta = m.lambda = common::NA;
    return m;
  }

 private:
  const PropertySource& src_;
  const Options& o_;
};

// Least squares by LAPACK; a is m x n column-major, b m values; the first n of b
// receive the solution. Returns the LAPACK status.
int least_squares(int m, int n, std::vector<double>& a, std::vector<double>& b) {
  const int nrhs = 1;
  int info = 0;
  int lwork = -1;
  double wq = 0;
  dgels_("N", &m, &n, &nrhs, a.data(), &m, b.data(), &m, &wq, &lwork, &info, 1);
  lwork = static_cast<int>(wq);
  std::vector<double> work(static_cast<std::size_t>(std::max(lwork, 1)));
  dgels_("N", &m, &n, &nrhs, a.data(), &m, b.data(), &m, work.data(), &lwork, &info, 1);
  return info;
}

double binom(int n, int k) {
  double r = 1;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}

// c(i, j) of ((x - x0)/dx)^i ((y - y0)/dy)^j, at i + 4 j, expanded into the raw
// monomials x^i y^j at the same positions (long double keeps the cancellation of
// the expansion out of the stored digits).
std::array<double, 16> to_raw(const std::array<double, 16>& c, double x0, double dx, double y0, double dy) {
  std::array<long double, 16> r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const long double cij = c[i + 4 * j];
      if (cij == 0) continue;
      for (int a = 0; a <= i; ++a)
        for (int b = 0; b <= j; ++b) {
          long double t = cij * binom(i, a) * binom(j, b);
          t *= std::pow(-static_cast<long double>(x0), i - a) / std::pow(static_cast<long double>(dx), i);
          t *= std::pow(-static_cast<long double>(y0), j - b) / std::pow(static_cast<long double>(dy), j);
          r[a + 4 * b] += t;
        }
    }
  std::array<double, 16> out{};
  for (int k = 0; k < 16; ++k) out[k] = static_cast<double>(r[k]);
  return out;
}

struct Box {
  double x0, dx, y0, dy;
};

template <class FX, class FY>
Box box_of(const std::vector<State>& smp, FX fx, FY fy) {
  double xl = fx(smp[0]), xh = xl, yl = fy(smp[0]), yh = yl;
  for (const State& s : smp) {
    xl = std::min(xl, fx(s)), xh = std::max(xh, fx(s));
    yl = std::min(yl, fy(s)), yh = std::max(yh, fy(s));
  }
  Box b{0.5 * (xl + xh), 0.5 * (xh - xl), 0.5 * (yl + yh), 0.5 * (yh - yl)};
  if (b.dx <= 0) b.dx = 1;
  if (b.dy <= 0) b.dy = 1;
  return b;
}

double ipow(double x, int n) {
  double r = 1;
  for (int k = 0; k < n; ++k) r *= x;
  return r;
}

// u(v, s) from u, P = -u_v and T = u_s of every sample, in the scaled
// coordinates of the samples' box; every equation in J/kg.
std::array<double, 16> fit_u(const std::vector<State>& smp, int& info) {
  const Box bx = box_of(smp, [](const State& s) { return s.v; }, [](const State& s) { return s.s; });
  double umean = 0;
  for (const State& s : smp) umean += s.u;
  umean /= static_cast<double>(smp.size());
  const int m = static_cast<int>(3 * smp.size()), n = 16;
  std::vector<double> a(static_cast<std::size_t>(m) * n), b(static_cast<std::size_t>(m));
  for (std::size_t k = 0; k < smp.size(); ++k) {
    const State& s = smp[k];
    const double X = (s.v - bx.x0) / bx.dx, Y = (s.s - bx.y0) / bx.dy;
    const std::size_t r0 = 3 * k;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        const std::size_t col = static_cast<std::size_t>(i + 4 * j) * m;
        a[col + r0] = ipow(X, i) * ipow(Y, j);
        a[col + r0 + 1] = i > 0 ? i * ipow(X, i - 1) * ipow(Y, j) : 0.0;
        a[col + r0 + 2] = j > 0 ? j * ipow(X, i) * ipow(Y, j - 1) : 0.0;
      }
    b[r0] = s.u - umean;
    b[r0 + 1] = -s.P * bx.dx;
    b[r0 + 2] = s.T * bx.dy;
  }
  info = least_squares(m, n, a, b);
  std::array<double, 16> c{};
  for (int k = 0; k < 16; ++k) c[k] = b[k];
  c[0] += umean;
  return to_raw(c, bx.x0, bx.dx, bx.y0, bx.dy);
}

// A transport property as a bicubic in (v, u) through the samples' values.
template <class F>
std::array<double, 16> fit_vu(const std::vector<State>& smp, F value, int& info) {
  const Box bx = box_of(smp, [](const State& s) { return s.v; }, [](const State& s) { return s.u; });
  const int m = static_cast<int>(smp.size()), n = 16;
  std::vector<double> a(static_cast<std::size_t>(m) * n), b(static_cast<std::size_t>(m));
  for (std::size_t k = 0; k < smp.size(); ++k) {
    const double X = (smp[k].v - bx.x0) / bx.dx, Y = (smp[k].u - bx.y0) / bx.dy;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) a[static_cast<std::size_t>(i + 4 * j) * m + k] = ipow(X, i) * ipow(Y, j);
    b[k] = value(smp[k]);
  }
  info = least_squares(m, n, a, b);
  std::array<double, 16> c{};
  for (int k = 0; k < 16; ++k) c[k] = b[k];
  return to_raw(c, bx.x0, bx.dx, bx.y0, bx.dy);
}

// The samples of one element: a 6 x 6 grid over the box of its nodes in T and
// the sampling coordinate (quality parameter, P or ln P), widened by a twentieth
// on every side (by at least a quarter kelvin in T), so that the fit covers the
// element whole and neighbouring fits meet. Wider boxes cost accuracy: cv, cp
// and c are second derivatives of the fit.
std::vector<State> element_samples(const Sampler& sp, const Zone& z, const std::array<int, 3>& t) {
  double tl = z.nodes[t[0]].T, th = tl, bl = z.nodes[t[0]].y, bh = bl;
  for (int k = 1; k < 3; ++k) {
    tl = std::min(tl, z.nodes[t[k]].T), th = std::max(th, z.nodes[t[k]].T);
    bl = std::min(bl, z.nodes[t[k]].y), bh = std::max(bh, z.nodes[t[k]].y);
  }
  const double mt = std::max(0.05 * (th - tl), 0.25), mb = 0.05 * (bh - bl);
  tl -= mt, th += mt, bl -= mb, bh += mb;
  constexpr int ns = 6;
  std::vector<State> smp;
  smp.reserve(ns * ns);
  for (int i = 0; i < ns; ++i)
    for (int j = 0; j < ns; ++j) {
      smp.push_back(sp.sample(z.kind, tl + (th - tl) * i / (ns - 1), bl + (bh - bl) * j / (ns - 1)));
    }
  return smp;
}

// A structured zone: columns at the given temperatures, rows at b = k / rows,
// every cell cut into two triangles along alternating diagonals.
Zone structured(Kind kind, const std::vector<double>& temps, int rows) {
  Zone z{kind, {}, {}, {}};
  const int nc = static_cast<int>(temps.size());
  for (int c = 0; c < nc; ++c)
    for (int k = 0; k <= rows; ++k) {
      const double b = static_cast<double>(k) / rows;
      z.nodes.push_back({temps[c], b, b});
    }
  auto id = [&](int c, int k) { return c * (rows + 1) + k; };
  for (int c = 0; c + 1 < nc; ++c)
    for (int k = 0; k < rows; ++k) {
      const int a = id(c, k), b = id(c + 1, k), cc = id(c + 1, k + 1), d = id(c, k + 1);
      if ((c + k) % 2 == 0) {
        z.tris.push_back({a, b, cc});
        z.tris.push_back({a, cc, d});
      } else {
        z.tris.push_back({a, b, d});
        z.tris.push_back({b, cc, d});
      }
    }
  return z;
}

// A single-phase zone: isotherms at most dt apart (chosen among the record
// temperatures), each with rows from saturation to the zone's far pressure at
// most one step apart (in ln P for the vapour, in P for the liquid), and between
// two isotherms the records' saturation points as the edge towards the dome.
// Each strip is triangulated by zipping its two chains in the order of the
// pressure coordinate. rec_node receives the node of every record.
Zone single_zone(Kind kind, const Sampler& sp, const Options& o, const std::vector<double>& temps,
                 std::vector<int>& rec_node) {
  const bool vap = kind == Kind::vapour;
  Zone z{kind, {}, {}, {}};
  const int nr = static_cast<int>(temps.size());
  const double dt = vap ? o.vapour_dt : o.liquid_dt;
  std::vector<int> cols{0};
  for (int r = 0; r < nr - 1;) {
    int r2 = r + 1;
    while (r2 + 1 < nr && temps[r2 + 1] - temps[r] <= dt) ++r2;
    cols.push_back(r2);
    r = r2;
  }
  rec_node.assign(static_cast<std::size_t>(nr), -1);
  const double sat_b = vap ? 1.0 : 0.0;
  auto add = [&](double T, double b) {
    z.nodes.push_back({T, b, sp.coordinate(kind, {T, b, 0})});
    return static_cast<int>(z.nodes.size()) - 1;
  };
  std::vector<std::vector<int>> col_nodes;
  for (int c : cols) {
    const double ps = sp.pressure(kind, {temps[c], sat_b, 0});
    const double span = vap ? (std::log(ps) - std::log(o.pmin_vapour)) / o.vapour_dlnp : (o.pmax_liquid - ps) / o.liquid_dp;
    const int rows = std::max(1, static_cast<int>(std::ceil(span)));
    std::vector<int> ids;
    for (int k = 0; k <= rows; ++k) ids.push_back(add(temps[c], static_cast<double>(k) / rows));
    rec_node[c] = vap ? ids.back() : ids.front();
    col_nodes.push_back(std::move(ids));
  }
  for (std::size_t k = 0; k + 1 < col_nodes.size(); ++k) {
    const std::vector<int>& a = col_nodes[k];
    const std::vector<int>& b = col_nodes[k + 1];
    z.far_edges.push_back(vap ? std::array<int, 3>{a.front(), b.front(), a[1]}
                              : std::array<int, 3>{a.back(), b.back(), a[a.size() - 2]});
  }
  for (std::size_t k = 0; k + 1 < cols.size(); ++k) {
    std::vector<int> left = col_nodes[k], right;
    for (int r = cols[k] + 1; r < cols[k + 1]; ++r) {
      rec_node[r] = add(temps[r], sat_b);
      (vap ? left : right).push_back(rec_node[r]);
    }
    right.insert(right.end(), col_nodes[k + 1].begin(), col_nodes[k + 1].end());
    auto y = [&](int n) { return z.nodes[n].y; };
    std::size_t i = 0, j = 0;
    while (i + 1 < left.size() || j + 1 < right.size()) {
      const bool adv_left = j + 1 >= right.size() || (i + 1 < left.size() && y(left[i + 1]) <= y(right[j + 1]));
      if (adv_left) {
        z.tris.push_back({left[i], right[j], left[i + 1]});
        ++i;
      } else {
        z.tris.push_back({left[i], right[j], right[j + 1]});
        ++j;
      }
    }
  }
  return z;
}

// A state's coordinates in the planes of the eleven pairs, in the order of the
// table's pair list (vs, ps, ts, hs, vh, vu, pv, tv, ph, pu, pt), with ln v and
// ln P where the search takes logarithms: which side of a line a point lies on
// is the same in these and in the search's scaled coordinates.
std::array<std::array<double, 2>, 11> plane_coords(const State& s) {
  const double lv = std::log(s.v), lp = std::log(s.P);
  return {{{lv, s.s}, {lp, s.s}, {s.T, s.s}, {s.h, s.s}, {lv, s.h}, {lv, s.u},
           {lp, lv}, {s.T, lv}, {lp, s.h}, {lp, s.u}, {lp, s.T}}};
}

// True when, in every pair's plane, each far edge of the zone leaves the states
// of the isobar p between its two temperatures on the inner side: then every
// state of the zone's range up to (down to) p lies in one of its triangles.
bool far_edges_cover(const PropertySource& src, const Sampler& sp, const Zone& z, double p) {
  const Branch br = z.kind == Kind::liquid ? Branch::liquid : Branch::vapour;
  constexpr int steps = 16;
  for (const auto& e : z.far_edges) {
    const auto a = plane_coords(sp.state(z.kind, z.nodes[e[0]]));
    const auto b = plane_coords(sp.state(z.kind, z.nodes[e[1]]));
    const auto in = plane_coords(sp.state(z.kind, z.nodes[e[2]]));
    const double t1 = z.nodes[e[0]].T, t2 = z.nodes[e[1]].T;
    for (int i = 1; i < steps; ++i) {
      const auto q = plane_coords(src.state(br, p, t1 + (t2 - t1) * i / steps));
      for (int k = 0; k < 11; ++k) {
        const double ex = b[k][0] - a[k][0], ey = b[k][1] - a[k][1];
        const double inner = ex * (in[k][1] - a[k][1]) - ey * (in[k][0] - a[k][0]);
        const double side = ex * (q[k][1] - a[k][1]) - ey * (q[k][0] - a[k][0]);
        if (!(side / inner > 1e-6)) return false;
      }
    }
  }
  return true;
}

// The generator's node state (69 values) of a sampled state.
ctable::node_state node_of(const State& s, double q) {
  ctable::node_state r{};
  r[0] = s.P;
  r[1] = s.T;
  r[2] = s.v;
  r[3] = s.s;
  r[4] = 1 / s.v;
  r[5] = s.h;
  r[6] = q;
  r[8] = s.u;
  r[9] = s.c;
  r[10] = s.cp;
  r[11] = s.cv;
  r[63] = s.eta;
  r[64] = s.lambda;
  return r;
}

// alpha .. gamma (node positions 54..63 and 13) from the surface of one element at
// the node's (v, s), by the evaluation's own formulas.
void derived_from_surface(const std::array<double, 16>& coef, bool twophase, ctable::node_state& r) {
  tplib::SurfaceProps p;
  std::string msg = "No errors";
  double x[2] = {r[2], r[3]}, x0[2] = {r[2], r[3]};
  tplib::calctmdprops("vs", x, x0, coef.data(), p, msg);
  const double alpha = p.xd_e[0], beta = p.xe_d[0], chi = p.xd_e[1], phi = p.xe_d[1], zeta = p.xd_e[2];
  const double ksi = -1 / (alpha / beta + p.P * p.v * p.v);
  const double psi = -ksi * (1 / beta + p.v);
  const double gamma = -(p.v * p.v * p.v / (2 * p.c * p.c)) * p.d2e_vs[3];
  double kappa = common::NA, theta = common::NA;
  if (!twophase) {
    kappa = (-1 / p.v) / (p.d2e_vs[2] * p.d2e_vs[2] / p.d2e_vs[0] - p.d2e_vs[1]);
    theta = -(p.d2e_vs[2] / p.d2e_vs[0]) * kappa;
  }
  if (twophase) {  // cv and c of a mixture node come from the surface; cp has no value there
    r[9] = p.c;
    r[11] = p.cv;
  }
  r[53] = alpha;
  r[12] = beta;
  r[54] = chi;
  r[55] = phi;
  r[56] = ksi;
  r[57] = psi;
  r[58] = zeta;
  r[60] = theta;
  r[61] = kappa;
  r[62] = gamma;
}

// Half of a saturation record from a node state, in the record's order.
void record_half(const ctable::node_state& n, double* out) {
  constexpr int from[22] = {1, 2, 3, 5, 6, 4, 9, 12, 11, 10, 54, 13, 55, 56, 57, 58, 59, 61, 62, 63, 64, 65};
  for (int k = 0; k < 22; ++k) out[k] = n[from[k] - 1];
}

ctable::zone_mesh mesh_of(const Zone& z, const std::vector<ctable::node_state>& st, int zone) {
  ctable::zone_mesh m;
  m.zone = zone;
  m.nnodes = static_cast<int>(z.nodes.size());
  m.nelems = static_cast<int>(z.tris.size());
  for (const auto& t : z.tris)
    for (int k = 0; k < 3; ++k) m.e2n.push_back(t[k] + 1);
  for (int e = 0; e <= m.nelems; ++e) m.ie2n.push_back(3 * e + 1);
  std::vector<std::vector<int>> around(static_cast<std::size_t>(m.nnodes));
  for (int e = 0; e < m.nelems; ++e)
    for (int k = 0; k < 3; ++k) around[z.tris[e][k]].push_back(e + 1);
  m.in2e.push_back(1);
  for (const auto& l : around) {
    m.n2e.insert(m.n2e.end(), l.begin(), l.end());
    m.in2e.push_back(static_cast<int>(m.n2e.size()) + 1);
  }
  // Mesh coordinates: (v, T) scaled to the zone's ranges.
  double vl = st[0][2], vh = vl, tl = st[0][1], th = tl;
  for (const auto& s : st) {
    vl = std::min(vl, s[2]), vh = std::max(vh, s[2]);
    tl = std::min(tl, s[1]), th = std::max(th, s[1]);
  }
  m.bbox = {vh > vl ? vh - vl : 1.0, vl, th > tl ? th - tl : 1.0, tl};
  for (const auto& s : st) {
    m.xy.push_back((s[2] - m.bbox[1]) / m.bbox[0]);
    m.xy.push_back((s[1] - m.bbox[3]) / m.bbox[2]);
  }
  return m;
}

}  // namespace

int generate(const PropertySource& src, const Options& o, Summary& sum, std::string& msg) {
  if (!(o.tmin > 0 && o.tmax > o.tmin && o.tmax < src.tcr() && o.tmax <= src.tmax() && o.pmin_vapour > 0 &&
        o.pmin_vapour < src.psat(o.tmin) &&
        o.pmax_liquid > src.psat(o.tmax) && o.sat_dlnp > 0 && o.vapour_dlnp > 0 && o.vapour_dt > 0 &&
        o.liquid_dp > 0 && o.liquid_dt > 0 && o.quality_steps >= 1)) {
    msg = "ranges or steps do not describe a table below the critical point and within the source's range";
    return 1;
  }
  // The far rows of the single-phase zones go a little beyond the asked pressures:
  // an isobar is curved in most pairs' planes (v, h, u and s are not linear in T
  // along it), and between two isotherms the straight edge of the mesh would cut
  // off the states just inside the range (in the v-s plane of the liquid, by up
  // to several percent of the top pressure). The margin grows from nothing until
  // every edge passes outside the asked isobar in every plane.
  Options mesh_o = o;
  const Sampler sp(src, mesh_o);  // samples the zones as mesh_o bounds them

  // Records equally spaced in ln Psat, the ends at tmin and tmax exactly.
  const double l0 = std::log(src.psat(o.tmin)), l1 = std::log(src.psat(o.tmax));
  const int nint = std::max(1, static_cast<int>(std::ceil((l1 - l0) / o.sat_dlnp)));
  std::vector<double> temps;
  for (int k = 0; k <= nint; ++k) {
    if (k == 0) {
      temps.push_back(o.tmin);
    } else if (k == nint) {
      temps.push_back(o.tmax);
    } else {  // the temperature whose saturation pressure has this logarithm, by bisection
      const double target = l0 + (l1 - l0) * k / nint;
      double a = temps.back(), b = o.tmax;
      for (int it = 0; it < 200 && b - a > 1e-12 * b; ++it) {
        const double m = 0.5 * (a + b);
        (std::log(src.psat(m)) < target ? a : b) = m;
      }
      temps.push_back(0.5 * (a + b));
    }
  }
  const int nrec = static_cast<int>(temps.size());

  std::vector<int> liq_rec, vap_rec;
  std::array<Zone, 3> zones = {structured(Kind::twophase, temps, o.quality_steps), Zone{}, Zone{}};
  for (int zi = 1; zi <= 2; ++zi) {
    const Kind kind = zi == 1 ? Kind::liquid : Kind::vapour;
    const double p = zi == 1 ? o.pmax_liquid : o.pmin_vapour;
    std::vector<int>& rec = zi == 1 ? liq_rec : vap_rec;
    for (double m = 0;; m = m == 0 ? 1e-4 : 2 * m) {
      if (kind == Kind::liquid)
        mesh_o.pmax_liquid = o.pmax_liquid * (1 + m);
      else
        mesh_o.pmin_vapour = o.pmin_vapour / (1 + m);
      zones[zi] = single_zone(kind, sp, mesh_o, temps, rec);
      if (far_edges_cover(src, sp, zones[zi], p)) break;
      if (m > 0.5) {
        msg = std::string("no mesh of the ") + (zi == 1 ? "liquid" : "vapour") + " zone covers its pressure range";
        return 1;
      }
    }
  }

  // Header and module state that the writer and the surface evaluation read.
  auto& h = tabulon_fluid::st;
  h.sublibrary = src.model();
  h.comp[0] = src.fluid();
  h.mw = src.mw();
  h.tcr = src.tcr();
  h.pcr = src.pcr();
  h.tlowfluid = o.tmin;
  h.thighfluid = o.tmax;
  h.table_type = "consistent";
  h.intpol_method = "bicubic2";
  h.search_alg = "kdtree";
  h.table_props = "vs";
  h.mesh_spacing = o.sat_dlnp;
  h.is_twophase = {true, false, false};
  thermo::st.fn = "bc";

  ctable::zone_states states(3);
  std::array<treegen::zone_elems, 3> el_u, el_mu, el_lam;
  std::vector<ctable::zone_mesh> msh;
  for (int zi = 0; zi < 3; ++zi) {
    const Zone& z = zones[zi];
    auto& st = states[zi];
    for (const PNode& n : z.nodes) {
      const State s = sp.state(z.kind, n);
      st.push_back(node_of(s, z.kind == Kind::twophase ? sp.quality(n) : z.kind == Kind::liquid ? 0.0 : 1.0));
    }
    msh.push_back(mesh_of(z, st, zi + 1));
    auto& eu = el_u[zi];
    auto& em = el_mu[zi];
    auto& el = el_lam[zi];
    eu.resize(3), em.resize(3), el.resize(3);
    std::vector<std::array<double, 16>> coefs;
    for (std::size_t e = 0; e < z.tris.size(); ++e) {
      const std::vector<State> smp = element_samples(sp, z, z.tris[e]);
      int info = 0;
      const auto cu = fit_u(smp, info);
      if (info != 0) {
        msg = "least-squares fit failed in zone " + std::to_string(zi + 1) + ", element " + std::to_string(e + 1);
        return 1;
      }
      std::array<double, 16> cm{}, cl{};
      if (z.kind == Kind::twophase) {  // no transport values in the two-phase region
        cm[0] = cl[0] = common::NA;
      } else {
        cm = fit_vu(smp, [](const State& s) { return s.eta; }, info);
        if (info == 0) cl = fit_vu(smp, [](const State& s) { return s.lambda; }, info);
        if (info != 0) {
          msg = "transport fit failed in zone " + std::to_string(zi + 1) + ", element " + std::to_string(e + 1);
          return 1;
        }
      }
      // A sample the source could not give (NaN) leaves its fit not finite; such a
      // table would answer NaN, and the reader refuses it.
      auto finite = [](const std::array<double, 16>& a) {
        return std::all_of(a.begin(), a.end(), [](double x) { return std::isfinite(x); });
      };
      if (!finite(cu) || !finite(cm) || !finite(cl)) {
        msg = "no finite fit in zone " + std::to_string(zi + 1) + ", element " + std::to_string(e + 1);
        return 1;
      }
      coefs.push_back(cu);
      treegen::elem_record ru{}, rm{}, rl{};
      ru[0] = rm[0] = rl[0] = static_cast<double>(e + 1);
      for (int k = 0; k < 16; ++k) ru[k + 1] = cu[k], rm[k + 1] = cm[k], rl[k + 1] = cl[k];
      eu[zi].push_back(ru);
      em[zi].push_back(rm);
      el[zi].push_back(rl);
    }
    // Derived values of every node from the first element around it.
    const auto& m = msh.back();
    for (int j = 0; j < m.nnodes; ++j) {
      const int e = m.n2e[m.in2e[j] - 1];
      derived_from_surface(coefs[e - 1], z.kind == Kind::twophase, st[j]);
      if (z.kind == Kind::twophase) st[j][10] = common::NA;
    }
  }

  // Saturation records: the liquid zone's bottom row and the vapour zone's record
  // nodes, which hold the states of the two-phase zone's x = 0 and x = 1 nodes.
  auto& c = checkph::st;
  c.c1 = nrec;
  c.c2 = 0;
  c.nps = 2 * nrec;
  c.sat.assign(static_cast<std::size_t>(c.nps), checkph::sat_record{});
  for (int r = 0; r < nrec; ++r) {
    record_half(states[1][liq_rec[r]], c.sat[r].data());
    record_half(states[2][vap_rec[r]], c.sat[r].data() + 22);
  }
  c.generation += 1;

  ctable::st.nzones = 3;
  ctable::st.msh = msh;
  if (!o.tecplot.empty() && ctable::save_table_tec(2, o.tecplot, states) != 0) {
    msg = "cannot write " + o.tecplot;
    return 1;
  }
  ctable::zone_states mapped = states;
  std::array<double, 22> mfac{};
  ctable::mappingtable(3, mapped, mfac);
  h.x_min = std::pow(10.0, mfac[0]);
  h.x_max = std::pow(10.0, mfac[1]);
  h.y_min = mfac[2];
  h.y_max = mfac[3];
  std::vector<treegen::zone_table> ptc(3);
  for (int z = 1; z <= 3; ++z)
    if (treegen::buildtablelistumb(h.is_twophase, z, 0, mapped, el_u[z - 1], el_mu[z - 1], el_lam[z - 1],
                                   ptc[z - 1]) != 0) {
      msg = "zone " + std::to_string(z) + " lists do not fit its mesh";
      return 1;
    }
  if (treegen::saveformattedtable(2, o.output, "bc", ptc, msh, mfac) != 0) {
    msg = "cannot write " + o.output;
    return 1;
  }
  sum.records = nrec;
  sum.mesh_pmax_liquid = mesh_o.pmax_liquid;
  sum.mesh_pmin_vapour = mesh_o.pmin_vapour;
  for (int z = 0; z < 3; ++z) {
    sum.nodes[z] = msh[z].nnodes;
    sum.elements[z] = msh[z].nelems;
  }
  return 0;
}

}  // namespace tablegen
