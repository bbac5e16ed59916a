// The interpolation kernels, and tables of nodal values (fixture (c)) evaluated
// by local bicubic fits and by Shepard weights.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tabulon/fixtures.hpp"
#include "tabulon/intlib.hpp"
#include "tabulon/tabulon.hpp"
#include "tabulon/tabulon_props.hpp"

namespace fx = tabulon_fixture;

namespace {

TEST(InterpolationKernels, FitsReproduceTheirBasis) {
  // f = x^2 y on a 4 x 4 grid of distinct x and y: reproduced anywhere.
  std::array<double, 16> x{}, y{}, f{};
  std::array<double, 256> a{};
  std::array<int, 16> ipiv{};
  const double gx[4] = {-1.0, 0.5, 2.0, 3.0}, gy[4] = {0.1, 0.7, 1.9, 2.5};
  for (int k = 0; k < 16; ++k) {
    x[k] = gx[k % 4];
    y[k] = gy[k / 4];
    f[k] = x[k] * x[k] * y[k];
  }
  ASSERT_EQ(intlib::bicubic_int_1(16, x.data(), y.data(), a.data(), ipiv.data()), 0);
  for (auto [px, py] : {std::pair{0.3, 1.1}, std::pair{2.7, -0.4}, std::pair{-2.0, 4.0}})
    EXPECT_NEAR(intlib::bicubic_int_2(16, a.data(), ipiv.data(), px, py, f.data()), px * px * py, 1e-10) << px;
  // The factors survive: a second property through the same fit (f = x y^3).
  for (int k = 0; k < 16; ++k) f[k] = x[k] * y[k] * y[k] * y[k];
  EXPECT_NEAR(intlib::bicubic_int_2(16, a.data(), ipiv.data(), 1.5, 2.0, f.data()), 12.0, 1e-9);

  // bicubic2 with f = x^3 y^3: the last coefficient alone.
  for (int k = 0; k < 16; ++k) f[k] = std::pow(x[k] * y[k], 3);
  std::array<double, 16> c{};
  intlib::bicubic2(x.data(), y.data(), f.data(), c.data());
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(c[k], k == 15 ? 1.0 : 0.0, 1e-9) << k;

  // bicubic1: f = 1 at the corners, every derivative 0.
  const double rx[4] = {1, 3, 3, 1}, ry[4] = {2, 2, 5, 5}, one[4] = {1, 1, 1, 1}, zero[4] = {};
  intlib::bicubic1(rx, ry, one, zero, zero, zero, c.data());
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(c[k], k == 0 ? 1.0 : 0.0, 1e-12) << k;
  // ... and f = x y with its derivatives: coefficient 6 (x y) alone.
  double fv[4], fx_[4], fy_[4];
  for (int k = 0; k < 4; ++k) fv[k] = rx[k] * ry[k], fx_[k] = ry[k], fy_[k] = rx[k];
  intlib::bicubic1(rx, ry, fv, fx_, fy_, one, c.data());
  for (int k = 0; k < 16; ++k) EXPECT_NEAR(c[k], k == 5 ? 1.0 : 0.0, 1e-10) << k;

  // biquadratic: f = x y^2 on a 3 x 3 grid -> coefficient 8 (x y^2).
  double qx[9], qy[9], qf[9], qc[9];
  for (int k = 0; k < 9; ++k) qx[k] = k % 3 - 1.0, qy[k] = k / 3 + 0.5, qf[k] = qx[k] * qy[k] * qy[k];
  intlib::biquadratic(qx, qy, qf, qc);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(qc[k], k == 7 ? 1.0 : 0.0, 1e-12) << k;

  // bilinear on the unit square with 0, 1, 2, 4: (0, 1, 2, 1).
  const double lx[4] = {0, 1, 0, 1}, ly[4] = {0, 0, 1, 1}, lf[4] = {0, 1, 2, 4};
  double lc[4];
  intlib::bilinear(lx, ly, lf, lc);
  const double want[4] = {0, 1, 2, 1};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(lc[k], want[k], 1e-14) << k;
}

TEST(InterpolationKernels, ShepardAndSingularFits) {
  const std::vector<double> w(16, 2.5), f = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_DOUBLE_EQ(intlib::shepard(w, f), 8.5);
  const std::vector<double> w2 = {3, 1}, f2 = {10, 20};
  EXPECT_DOUBLE_EQ(intlib::shepard(w2, f2), 12.5);
  // 16 points on three lines of constant x: the basis matrix is singular.
  std::array<double, 16> x{}, y{};
  std::array<double, 256> a{};
  std::array<int, 16> ipiv{};
  for (int k = 0; k < 16; ++k) x[k] = k % 3, y[k] = k;
  EXPECT_GT(intlib::bicubic_int_1(16, x.data(), y.data(), a.data(), ipiv.data()), 0);
}

// ---- fixture (c): nodal values of the analytic surface -----------------------------

constexpr double kSentinel = 123.0;

class NodalTable : public ::testing::Test {
 protected:
  void load(const std::string& type) {
    fixture = fx::non_consistent();
    fixture.table_type = type;
    const std::string file = (fx::scratch() / ("nc_" + type + ".tbl")).string();
    ASSERT_EQ(fx::write(fixture, file), 0);
    std::string msg;
    ASSERT_EQ(fx::load(file, msg), 0) << msg;
    ASSERT_EQ(tabulon_fluid::st.table_type, type);
  }
  tabulon_props::Outputs evaluate(const std::string& spec, double x, double y, std::array<int, 25>& mask,
                                  std::string& msg) {
    tabulon_props::Outputs o;
    o.fill(kSentinel);
    tabulon_props::calc_props(spec, mask.data(), x, y, o, msg);
    return o;
  }
  static std::array<int, 25> all() {
    std::array<int, 25> m;
    m.fill(1);
    return m;
  }
  fx::Fixture fixture;
};

TEST_F(NodalTable, BicubicFitReproducesTheSurfaceOffTheNodes) {
  load("non-consistent");
  const auto& S = fx::surface;
  // P, T, v, s, u and h are bicubics in (v, s) on this surface: exact off the nodes.
  for (auto [v, s] : {std::pair{0.93, 955.0}, std::pair{1.05, 1031.0}, std::pair{1.17, 1090.0}}) {
    std::array<int, 25> mask = all();
    std::string msg;
    const auto o = evaluate("vs", v, s, mask, msg);
    ASSERT_EQ(msg, "No errors");
    const double P = -S.u_v(v, s), u = S.u(v, s);
    EXPECT_NEAR(o.P, P, 1e-7 * P) << v;
    EXPECT_NEAR(o.T, S.u_s(v, s), 1e-7) << v;
    EXPECT_NEAR(o.u, u, 1e-9 * std::fabs(u)) << v;
    EXPECT_NEAR(o.h, u + P * v, 1e-9 * std::fabs(u + P * v)) << v;
    EXPECT_NEAR(o.q, 1.0, 1e-9);
    EXPECT_EQ(o.v, v);
    EXPECT_EQ(o.s, s);
    EXPECT_EQ(o.sigma, -8888.8);
    EXPECT_EQ(mask[2], 0);
    EXPECT_EQ(mask[4], 0);
  }
  // Another pair fits in its own coordinates: close to the surface, not exact.
  const double v = 1.05, s = 1031.0, P = -S.u_v(v, s), T = S.u_s(v, s);
  std::array<int, 25> mask = all();
  std::string msg;
  const auto o = evaluate("pt", P, T, mask, msg);
  ASSERT_EQ(msg, "No errors");
  EXPECT_NEAR(o.v, v, 1e-4 * v);
  EXPECT_NEAR(o.s, s, 1e-3 * s);
  EXPECT_EQ(o.P, P);
  EXPECT_EQ(o.T, T);
}

TEST_F(NodalTable, OnlyGivenInputsRequested) {
  for (const char* type : {"non-consistent", "non-consistent-shepard"}) {
    load(type);
    std::array<int, 25> mask{};
    mask[2] = 1;  // v only
    std::string msg;
    const auto o = evaluate("vs", 1.01, 1003.0, mask, msg);
    EXPECT_EQ(msg, "No errors") << type;
    EXPECT_EQ(o.v, 1.01) << type;
    EXPECT_EQ(o.s, 1003.0) << type;
    EXPECT_EQ(mask[2], 0) << type;
    EXPECT_EQ(o.P, kSentinel) << type;
    EXPECT_EQ(o.h, kSentinel) << type;
    EXPECT_EQ(o.sigma, -8888.8) << type;
  }
}

TEST_F(NodalTable, ShepardDependsOnTheNearestNodeOnly) {
  load("non-consistent-shepard");
  std::array<int, 25> m1 = all(), m2 = all();
  std::string msg;
  // Two states beside node 16: same nearest node, same outputs.
  const auto n16 = fixture.states[0][15];
  const auto a = evaluate("vs", n16[2] + 1e-4, n16[3] + 0.1, m1, msg);
  ASSERT_EQ(msg, "No errors");
  const auto b = evaluate("vs", n16[2] - 1e-4, n16[3] - 0.1, m2, msg);
  ASSERT_EQ(msg, "No errors");
  for (auto p : {&tabulon_props::Outputs::P, &tabulon_props::Outputs::T, &tabulon_props::Outputs::h,
                 &tabulon_props::Outputs::cv, &tabulon_props::Outputs::eta})
    EXPECT_EQ(a.*p, b.*p);
  EXPECT_NE(a.v, b.v);
  // Equal neighbour values come back exactly (q is 1 at every node).
  EXPECT_EQ(a.q, 1.0);
  // A weighted mean of nodal values: between their extremes.
  double lo = 1e300, hi = -1e300;
  for (const auto& n : fixture.states[0]) lo = std::min(lo, n[0]), hi = std::max(hi, n[0]);
  EXPECT_GT(a.P, lo);
  EXPECT_LT(a.P, hi);
}

TEST_F(NodalTable, ShepardNeighbourAtTheNearestNodesPosition) {
  load("non-consistent-shepard");
  // Node 2 moved onto node 1 in the mesh plane: of the two, the one in the
  // neighbourhood alone counts (its own values), not infinite weights.
  auto& m = ctable::st.msh[0];
  m.xy[2] = m.xy[0];
  m.xy[3] = m.xy[1];
  kdtree2_module::kdtree2_create(m.xy.data(), 2, m.nnodes, true, true, tabulon_table::st.itree[0]);
  const auto n1 = fixture.states[0][0], n2 = fixture.states[0][1];
  std::array<int, 25> mask = all();
  std::string msg;
  const auto o = evaluate("vs", n1[2], n1[3], mask, msg);
  ASSERT_EQ(msg, "No errors");
  auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::fabs(b); };
  const bool is1 = same(o.P, n1[0]) && same(o.T, n1[1]), is2 = same(o.P, n2[0]) && same(o.T, n2[1]);
  EXPECT_TRUE(is1 || is2) << o.P << " " << n1[0] << " " << n2[0];
  EXPECT_TRUE(std::isfinite(o.h));
}

TEST_F(NodalTable, RefusalsWriteNothing) {
  struct Case {
    const char* type;
    const char* spec;
    std::string salg;
    const char* msg;
  };
  const Case cases[] = {
      {"non-consistent", "xy", "kdtree", " Tabulon: Input specification xy not supported...."},
      {"non-consistent-shepard", "xy", "kdtree", " Tabulon: Input specification xy not supported...."},
      {"non-consistent", "vs", "brute", "Tabulon: no table node found for the input (search algorithm \"brute\")..."},
      {"non-consistent-shepard", "vs", "brute",
       "Tabulon: no table node found for the input (search algorithm \"brute\")..."},
      // No saturation records: the quality inversion's own message.
      {"non-consistent", "pq", "kdtree", nullptr},
  };
  for (const Case& c : cases) {
    load(c.type);
    search::st.salg = c.salg;
    std::array<int, 25> mask = all();
    std::string msg;
    const auto o = evaluate(c.spec, 1.0e5, 0.5, mask, msg);
    if (c.msg) {
      EXPECT_EQ(msg, c.msg) << c.type << c.spec;
    }
    EXPECT_NE(msg, "No errors");
    EXPECT_EQ(o.P, kSentinel) << c.type << c.spec;
    EXPECT_EQ(o.v, kSentinel) << c.type << c.spec;
    EXPECT_EQ(mask[0], 1) << c.type << c.spec;
  }
}

TEST_F(NodalTable, SingularLocalFit) {
  load("non-consistent");
  // Every node's v made equal after loading: the fit coordinates of "vs" collapse.
  auto& p = treegen::st.ptc[0];
  for (int j = 0; j < ctable::st.msh[0].nnodes; ++j) p.nodprops[static_cast<std::size_t>(j) * 24 + 2] = 1.0;
  std::array<int, 25> mask = all();
  std::string msg;
  const auto o = evaluate("vs", 1.02, 1010.0, mask, msg);
  EXPECT_EQ(msg, "Tabulon: singular local fit in the table...");
  EXPECT_EQ(o.P, -8888.8);
  EXPECT_EQ(o.h, -8888.8);
  EXPECT_EQ(o.v, 1.02);
}

TEST_F(NodalTable, LocalFitSingularToWorkingPrecision) {
  load("non-consistent");
  // Every node's s moved onto one of three values, a rounding's worth apart within
  // each: the fit's basis has no zero pivot but no four distinct s either.
  auto& p = treegen::st.ptc[0];
  for (int j = 0; j < ctable::st.msh[0].nnodes; ++j)
    p.nodprops[static_cast<std::size_t>(j) * 24 + 4] = 960.0 + 40.0 * (j % 3) + 1e-11 * j;
  std::array<int, 25> mask = all();
  std::string msg;
  const auto o = evaluate("vs", 1.02, 1010.0, mask, msg);
  EXPECT_EQ(msg, "Tabulon: singular local fit in the table...");
  EXPECT_EQ(o.P, -8888.8);
  EXPECT_EQ(o.T, -8888.8);
  EXPECT_EQ(o.s, 1010.0);
}

TEST_F(NodalTable, EntriesInterpolateBetaForTheSignOfDpdt) {
  load("non-consistent");
  double r = 0;
  char m[100];
  const double v = 1.05, s = 1031.0;
  tbl_prop("vs", "dpdt", &v, &s, &r, m, 2, 4, sizeof m);
  EXPECT_EQ(std::string(m, 9), "No errors");
  // The fixture's beta-like node value is 1/v > 0: dP/dT positive and finite.
  EXPECT_GT(r, 0.0);
  EXPECT_TRUE(std::isfinite(r));
}

}  // namespace
