#pragma once
// Synthetic look-up tables built in memory and written with the table writer.
//
// Every state comes from one analytic internal energy u(v, s), a bicubic in v
// and s with u_vv > 0, u_ss > 0 and u_vv u_ss > u_vs^2 on the domain, so that the
// element coefficients are exact and later evaluations have an exact oracle:
//   u = -P0 v + T0 s + A (v-1)^2 + B (s-s0)^2 + C (v-1)^3 + D (s-s0)^3 + E (v-1)(s-s0).
// (a) consistent: one zone, a grid in (v, s) cut into triangles;
// (b) consistent, three zones over three bands of s (liquid, two-phase, vapour)
//     with saturation records on the band edges, so the outline meets the meshes;
// (c) non-consistent: nodal values of the same surface, no coefficients needed,
//     the mesh in the (v, T) plane.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include "tabulon/ctable.hpp"
#include "tabulon/search.hpp"
#include "tabulon/table_file.hpp"

namespace tabulon_fixture {

struct Surface {
  double P0 = 1.0e5, T0 = 300.0, s0 = 1000.0;
  double A = 1.0e5, B = 0.5, C = 1.0e4, D = 1.0e-4, E = -100.0;
  double u(double v, double s) const {
    const double dv = v - 1, ds = s - s0;
    return -P0 * v + T0 * s + A * dv * dv + B * ds * ds + C * dv * dv * dv + D * ds * ds * ds + E * dv * ds;
  }
  double u_v(double v, double s) const { return -P0 + 2 * A * (v - 1) + 3 * C * (v - 1) * (v - 1) + E * (s - s0); }
  double u_s(double v, double s) const { return T0 + 2 * B * (s - s0) + 3 * D * (s - s0) * (s - s0) + E * (v - 1); }
  double u_vv(double v, double) const { return 2 * A + 6 * C * (v - 1); }
  double u_ss(double, double s) const { return 2 * B + 6 * D * (s - s0); }
  double u_vs() const { return E; }
  // The 16 raw monomial coefficients, c(i, j) of v^i s^j at 1 + i + 4 j.
  std::array<double, 16> coefficients() const {
    std::array<double, 16> c{};
    auto add = [&](double k, double a, int p, double b, int q) {  // k (v - a)^p (s - b)^q
      for (int i = 0; i <= p; ++i)
        for (int j = 0; j <= q; ++j)
          c[i + 4 * j] += k * binom(p, i) * std::pow(-a, p - i) * binom(q, j) * std::pow(-b, q - j);
    };
    add(-P0, 0, 1, 0, 0);
    add(T0, 0, 0, 0, 1);
    add(A, 1, 2, 0, 0);
    add(B, 0, 0, s0, 2);
    add(C, 1, 3, 0, 0);
    add(D, 0, 0, s0, 3);
    add(E, 1, 1, s0, 1);
    return c;
  }
  static double binom(int n, int k) {
    double r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
  }
  // The generator's 69-value node state at (v, s).
  ctable::node_state state(double v, double s) const {
    ctable::node_state r{};
    const double P = -u_v(v, s), T = u_s(v, s), uu = u(v, s);
    const double uvv = u_vv(v, s), uss = u_ss(v, s), uvs = u_vs();
    r[0] = P;
    r[1] = T;
    r[2] = v;
    r[3] = s;
    r[4] = 1 / v;
    r[5] = uu + P * v;
    r[6] = 1.0;  // quality: single phase
    r[8] = uu;
    r[9] = v * std::sqrt(uvv);                     // c
    r[10] = T * uvv / (uvv * uss - uvs * uvs);     // cp
    r[11] = T / uss;                               // cv
    r[12] = 1.0 / v;                               // beta-like, any value
    for (int k = 53; k < 63; ++k) r[k] = 0.001 * (k - 50) * P / T;
    r[63] = 1e-5 * T / 300;   // eta
    r[64] = 0.02 * T / 300;   // lambda
    return r;
  }
};

struct Fixture {
  std::string table_type = "consistent";
  std::string intpol_method = "bicubic2";
  std::array<bool, 3> twophase{false, true, false};
  double tcr = 0, pcr = 0;
  int nzones = 1;
  std::vector<ctable::zone_mesh> msh;
  std::vector<treegen::zone_table> ptc;
  ctable::zone_states states;   // raw node states per zone
  std::vector<checkph::sat_record> sat;
  std::array<double, 22> mfac{};
  // Grid of each zone: v from v_lo to v_hi, s from s_lo to s_hi.
  struct Grid {
    double v_lo, v_hi, s_lo, s_hi;
    int nx, ny;
  };
  std::vector<Grid> grids;
};

inline Surface surface;

// A grid mesh of nx x ny nodes (node j = ix + nx iy + 1), every cell cut into two
// triangles along alternating diagonals.
inline ctable::zone_mesh grid_mesh(const Fixture::Grid& g) {
  ctable::zone_mesh m;
  m.nnodes = g.nx * g.ny;
  auto node = [&](int ix, int iy) { return ix + g.nx * iy + 1; };
  for (int iy = 0; iy + 1 < g.ny; ++iy)
    for (int ix = 0; ix + 1 < g.nx; ++ix) {
      const int a = node(ix, iy), b = node(ix + 1, iy), c = node(ix + 1, iy + 1), d = node(ix, iy + 1);
      if ((ix + iy) % 2 == 0) {
        m.e2n.insert(m.e2n.end(), {a, b, c, a, c, d});
      } else {
        m.e2n.insert(m.e2n.end(), {a, b, d, b, c, d});
      }
    }
  m.nelems = static_cast<int>(m.e2n.size() / 3);
  for (int e = 0; e <= m.nelems; ++e) m.ie2n.push_back(3 * e + 1);
  std::vector<std::vector<int>> around(static_cast<std::size_t>(m.nnodes));
  for (int e = 0; e < m.nelems; ++e)
    for (int k = 0; k < 3; ++k) around[m.e2n[3 * e + k] - 1].push_back(e + 1);
  m.in2e.push_back(1);
  for (const auto& l : around) {
    m.n2e.insert(m.n2e.end(), l.begin(), l.end());
    m.in2e.push_back(static_cast<int>(m.n2e.size()) + 1);
  }
  m.bbox = {g.v_hi - g.v_lo, g.v_lo, g.s_hi - g.s_lo, g.s_lo};
  for (int iy = 0; iy < g.ny; ++iy)
    for (int ix = 0; ix < g.nx; ++ix) {
      m.xy.push_back(static_cast<double>(ix) / (g.nx - 1));
      m.xy.push_back(static_cast<double>(iy) / (g.ny - 1));
    }
  return m;
}

inline double grid_v(const Fixture::Grid& g, int ix) { return g.v_lo + (g.v_hi - g.v_lo) * ix / (g.nx - 1); }
inline double grid_s(const Fixture::Grid& g, int iy) { return g.s_lo + (g.s_hi - g.s_lo) * iy / (g.ny - 1); }

// Fills meshes, node states, ranges, planes and coefficients from the grids.
inline void finish(Fixture& f) {
  f.nzones = static_cast<int>(f.grids.size());
  f.msh.clear();
  f.states.clear();
  for (std::size_t z = 0; z < f.grids.size(); ++z) {
    const auto& g = f.grids[z];
    f.msh.push_back(grid_mesh(g));
    f.msh.back().zone = static_cast<int>(z) + 1;
    std::vector<ctable::node_state> st;
    // Nodal-value tables get their nodes moved off the grid lines: a local bicubic
    // through 16 grid nodes with five on one line has no unique solution.
    const bool jitter = f.table_type != "consistent";
    const double dv = (g.v_hi - g.v_lo) / (g.nx - 1), ds = (g.s_hi - g.s_lo) / (g.ny - 1);
    for (int iy = 0; iy < g.ny; ++iy)
      for (int ix = 0; ix < g.nx; ++ix) {
        const int j = ix + g.nx * iy;
        const double jv = jitter ? 0.15 * dv * std::sin(1.7 * j + 0.3) : 0.0;
        const double js = jitter ? 0.15 * ds * std::cos(2.3 * j + 0.1) : 0.0;
        st.push_back(surface.state(grid_v(g, ix) + jv, grid_s(g, iy) + js));
      }
    f.states.push_back(std::move(st));
  }
  if (f.table_type != "consistent") {
    // Tables of nodal values place their mesh in the (v, T) plane, normalised by bbox.
    for (std::size_t z = 0; z < f.grids.size(); ++z) {
      auto& m = f.msh[z];
      const auto& st = f.states[z];
      double tlo = st[0][1], thi = st[0][1];
      for (const auto& n : st) {
        tlo = std::min(tlo, n[1]);
        thi = std::max(thi, n[1]);
      }
      const auto& g = f.grids[z];
      m.bbox = {g.v_hi - g.v_lo, g.v_lo, thi - tlo, tlo};
      for (std::size_t j = 0; j < st.size(); ++j) {
        m.xy[2 * j] = (st[j][2] - m.bbox[1]) / m.bbox[0];
        m.xy[2 * j + 1] = (st[j][1] - m.bbox[3]) / m.bbox[2];
      }
    }
  }
  ctable::zone_states mapped = f.states;
  ctable::mappingtable(f.nzones, mapped, f.mfac);
  ctable::st.nzones = f.nzones;
  ctable::st.msh = f.msh;
  f.ptc.assign(static_cast<std::size_t>(f.nzones), treegen::zone_table{});
  const auto coef = surface.coefficients();
  for (int z = 1; z <= f.nzones; ++z) {
    treegen::zone_elems el(static_cast<std::size_t>(f.nzones));
    for (int e = 0; e < f.msh[z - 1].nelems; ++e) {
      treegen::elem_record r{};
      r[0] = e + 1;
      for (int i = 0; i < 16; ++i) r[i + 1] = coef[i];
      el[z - 1].push_back(r);
    }
    treegen::zone_elems el_mu = el, el_lam = el;
    for (auto& r : el_mu[z - 1]) {
      r.fill(0.0);
      r[1] = 1e-5;
      r[2] = 2e-6;
    }
    for (auto& r : el_lam[z - 1]) {
      r.fill(0.0);
      r[1] = 0.02;
      r[3] = 1e-4;
    }
    treegen::buildtablelistumb(f.twophase, z, 0, mapped, el, el_mu, el_lam, f.ptc[z - 1]);
    if (f.table_type != "consistent") {
      treegen::buildtablelist2umb(z, 0, f.states, f.ptc[z - 1]);
      f.ptc[z - 1].nod.clear();
    }
  }
  double tmax = 0, pmax = 0;
  for (const auto& zs : f.states)
    for (const auto& s : zs) {
      tmax = std::max(tmax, s[1]);
      pmax = std::max(pmax, s[0]);
    }
  for (const auto& r : f.sat) {
    tmax = std::max({tmax, r[1], r[23]});
    pmax = std::max({pmax, r[0], r[22]});
  }
  f.tcr = tmax + 1.0;
  f.pcr = pmax * 1.01;
}

// The 44-value saturation record from a liquid and a vapour state.
inline checkph::sat_record sat_record_of(const ctable::node_state& l, const ctable::node_state& v) {
  // Record order: P, T, v, d, h, s, u, cv, cp, c, alpha..gamma (10), eta, lambda.
  constexpr int from[22] = {1, 2, 3, 5, 6, 4, 9, 12, 11, 10, 54, 13, 55, 56, 57, 58, 59, 61, 62, 63, 64, 65};
  checkph::sat_record r{};
  for (int k = 0; k < 22; ++k) {
    r[k] = l[from[k] - 1];
    r[22 + k] = v[from[k] - 1];
  }
  return r;
}

// (a) One consistent zone.
inline Fixture consistent(int nx = 9, int ny = 11) {
  Fixture f;
  f.twophase = {false, true, false};
  f.grids = {{0.8, 1.2, 900.0, 1100.0, nx, ny}};
  finish(f);
  return f;
}

// (b) Three zones: zone 1 two-phase (s 960..1040), zone 2 liquid (s 900..960),
// zone 3 vapour (s 1040..1100); record k at v falling from 1.2 to 0.8.
inline Fixture three_zones(int nx = 9) {
  Fixture f;
  f.twophase = {true, false, false};
  f.grids = {{0.8, 1.2, 960.0, 1040.0, nx, 5}, {0.8, 1.2, 900.0, 960.0, nx, 4}, {0.8, 1.2, 1040.0, 1100.0, nx, 4}};
  for (int k = 0; k < nx; ++k) {
    const double v = grid_v(f.grids[0], nx - 1 - k);
    f.sat.push_back(sat_record_of(surface.state(v, 960.0), surface.state(v, 1040.0)));
  }
  finish(f);
  return f;
}

// (c) One non-consistent zone.
inline Fixture non_consistent(int nx = 6, int ny = 5) {
  Fixture f;
  f.table_type = "non-consistent";
  f.grids = {{0.8, 1.2, 900.0, 1100.0, nx, ny}};
  finish(f);
  return f;
}

// Puts the fixture into the module state as a loaded table would be.
inline void install(const Fixture& f) {
  auto& h = tabulon_fluid::st;
  h.sublibrary = "Synthetic";
  h.comp[0] = "testfluid";
  h.mw = 0.02;
  h.tcr = f.tcr;
  h.pcr = f.pcr;
  h.tlowfluid = 200.0;
  h.thighfluid = 500.0;
  h.table_type = f.table_type;
  h.intpol_method = f.intpol_method;
  h.search_alg = "kdtree";
  h.table_props = "vs";
  h.x_min = 0.8;
  h.x_max = 1.2;
  h.y_min = 900.0;
  h.y_max = 1100.0;
  h.mesh_spacing = 0.05;
  h.is_twophase = f.twophase;
  ctable::st.nzones = f.nzones;
  ctable::st.msh = f.msh;
  auto& c = checkph::st;
  c.c1 = static_cast<int>(f.sat.size());
  c.c2 = 0;
  c.nps = 2 * c.c1;
  c.sat = f.sat;
  c.sat.resize(static_cast<std::size_t>(c.nps));
  c.generation += 1;
  search::st.mfac = f.mfac;
  search::st.salg = "kdtree";
  thermo::st.fn = thermo::ncoef_of("bc") ? "bc" : "";
}

// Writes the fixture as a text table file.
inline int write(const Fixture& f, const std::string& path, const std::string& code = "bc") {
  install(f);
  return treegen::saveformattedtable(2, path, code, f.ptc, f.msh, f.mfac);
}

// Loads a table file through the initialisation.
inline int load(const std::string& path, std::string& msg) {
  thermo::st.tabfile = path;
  tabulon_fluid::st.tabfile = path;
  msg = "No errors";
  return thermo::inittable(2, msg);
}

// A scratch folder for the files of one test program.
inline std::filesystem::path scratch() {
  auto p = std::filesystem::temp_directory_path() /
           ("tabulon_test_" + std::to_string(static_cast<long>(::getpid())));
  std::filesystem::create_directories(p);
  return p;
}

}  // namespace tabulon_fixture
