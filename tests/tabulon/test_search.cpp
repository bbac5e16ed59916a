// Point location on the fixture meshes: the element found contains the state
// in the plane of its input pair, outside states get the range message, and the
// pair mapping is invertible.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "tabulon/fixtures.hpp"

namespace fx = tabulon_fixture;

namespace {

// The physical values of pair k (1..11) at (v, s) of the fixture surface.
std::array<double, 2> pair_values(int k, double v, double s) {
  const auto st = fx::surface.state(v, s);
  constexpr int props[11][2] = {{3, 4}, {1, 4}, {2, 4}, {6, 4}, {3, 6}, {3, 9}, {1, 3}, {2, 3}, {1, 6}, {1, 9}, {1, 2}};
  return {st[props[k - 1][0] - 1], st[props[k - 1][1] - 1]};
}

// Barycentric coordinates of the mapped point in element e of plane k.
std::array<double, 3> barycentric(int k, const double* q, int e, const ctable::zone_mesh& m,
                                  const treegen::zone_table& p) {
  const int s = m.ie2n[e - 1];
  double x[3], y[3];
  for (int i = 0; i < 3; ++i) {
    const int node = m.e2n[s - 1 + i];
    x[i] = p.nodv(k, node, 1, m.nnodes);
    y[i] = p.nodv(k, node, 2, m.nnodes);
  }
  const double det = (y[1] - y[2]) * (x[0] - x[2]) + (x[2] - x[1]) * (y[0] - y[2]);
  const double l1 = ((y[1] - y[2]) * (q[0] - x[2]) + (x[2] - x[1]) * (q[1] - y[2])) / det;
  const double l2 = ((y[2] - y[0]) * (q[0] - x[2]) + (x[0] - x[2]) * (q[1] - y[2])) / det;
  return {l1, l2, 1 - l1 - l2};
}

class Search : public testing::Test {
 protected:
  void SetUp() override {
    const std::string file = (fx::scratch() / "search.tbl").string();
    ASSERT_EQ(fx::write(fixture_, file), 0);
    std::string msg;
    ASSERT_EQ(fx::load(file, msg), 0) << msg;
  }
  fx::Fixture fixture_ = fx::consistent(9, 11);
};

}  // namespace

TEST_F(Search, InsideStatesOfEveryPairLieInTheElementFound) {
  std::mt19937 g(11);
  std::uniform_real_distribution<double> uv(0.81, 1.19), us(902.0, 1098.0);
  const auto& m = ctable::st.msh[0];
  const auto& p = treegen::st.ptc[0];
  for (int k = 1; k <= 11; ++k) {
    SCOPED_TRACE(tabulon_pairs::names[k - 1]);
    for (int i = 0; i < 200; ++i) {
      const double v = uv(g), s = us(g);
      const auto x = pair_values(k, v, s);
      int iel = -1;
      double x0[2] = {-1, -1};
      std::string msg = "No errors";
      search::qv2el(tabulon_pairs::names[k - 1], x.data(), m, p, iel, x0, msg);
      ASSERT_GT(iel, 0) << msg;
      EXPECT_EQ(msg, "No errors");
      double q[2] = {x[0], x[1]};
      search::setmap(k);
      search::pair2map(k, q);
      for (double l : barycentric(k, q, iel, m, p)) EXPECT_GE(l, -1e-12);
      if (k != 1) {
        // The start value is the element's centroid in (v, s): inside the domain.
        EXPECT_GT(x0[0], 0.8 - 1e-12);
        EXPECT_LT(x0[0], 1.2 + 1e-12);
        EXPECT_GT(x0[1], 900.0 - 1e-9);
        EXPECT_LT(x0[1], 1100.0 + 1e-9);
      }
    }
  }
}

TEST_F(Search, NodeStatesAndOutsideStates) {
  const auto& m = ctable::st.msh[0];
  const auto& p = treegen::st.ptc[0];
  // A "ps" state on node 12: the first element of the node's list, its centroid.
  const int node = 12;
  const double v = fx::grid_v(fixture_.grids[0], (node - 1) % 9), s = fx::grid_s(fixture_.grids[0], (node - 1) / 9);
  const auto x = pair_values(2, v, s);
  int iel = 0;
  double x0[2];
  std::string msg;
  search::qv2el("ps", x.data(), m, p, iel, x0, msg);
  EXPECT_EQ(iel, m.n2e[m.in2e[node - 1] - 1]);
  const int st = m.ie2n[iel - 1];
  double vs = 0, ss = 0;
  for (int i = 0; i < 3; ++i) {
    const auto nd = fixture_.states[0][m.e2n[st - 1 + i] - 1];
    vs += std::log10(nd[2]) / 3;
    ss += nd[3] / 3;
  }
  EXPECT_NEAR(x0[0], std::pow(10.0, vs), 1e-12);
  EXPECT_NEAR(x0[1], ss, 1e-9);
  // Outside the mesh, non-numbers and unknown pairs: the range message.
  struct Case {
    const char* pair;
    double a, b;
  };
  const std::vector<Case> outside = {
      {"vs", 1.3, 1000.0}, {"vs", 1.0, 1200.0}, {"ps", 1e5, 800.0}, {"pt", -1.0, 300.0},
      {"vs", std::nan(""), 1000.0}, {"xx", 1.0, 1000.0}, {"VS", 1.0, 1000.0},
  };
  for (const Case& c : outside) {
    SCOPED_TRACE(std::string(c.pair) + " " + std::to_string(c.a));
    const double xx[2] = {c.a, c.b};
    msg = "No errors";
    x0[0] = 7;
    search::qv2el(c.pair, xx, m, p, iel, x0, msg);
    EXPECT_EQ(iel, 0);
    EXPECT_EQ(msg, "Tabulon: input outside the range of the table...");
    EXPECT_EQ(x0[0], 7);
  }
}

TEST_F(Search, PairMappingRoundTripsAndNearestNodes) {
  for (int k = 1; k <= 11; ++k) {
    SCOPED_TRACE(k);
    const auto x = pair_values(k, 0.93, 1012.0);
    double q[2] = {x[0], x[1]};
    search::setmap(k);
    search::pair2map(k, q);
    EXPECT_GT(q[0], -1e-12);
    EXPECT_LT(q[0], 1 + 1e-12);
    search::map2pair(k, q);
    EXPECT_NEAR(q[0], x[0], 1e-12 * std::abs(x[0]));
    EXPECT_NEAR(q[1], x[1], 1e-12 * std::abs(x[1]));
  }
  EXPECT_EQ(search::setpair("pt"), 11);
  EXPECT_EQ(search::setpair("Pt"), 0);
  // The nearest node of a node's own state is that node.
  const auto& p = treegen::st.ptc[0];
  std::vector<kdtree2_module::kd_result> r(16);
  const auto nd = fixture_.states[0][30];
  double qv[2] = {nd[0], nd[5]};  // "ph"
  EXPECT_EQ(search::qv2nd(16, "ph", qv, p.trees, r), 16);
  EXPECT_EQ(r[0].index, 31);
  EXPECT_NEAR(r[0].dist2, 0.0, 1e-24);
  // An unknown pair writes its line and queries nothing.
  r[0].index = -7;
  double qx[2] = {1, 2};
  testing::internal::CaptureStdout();
  EXPECT_EQ(search::qv2nd(16, "zz", qx, p.trees, r), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " Pair not recognized zz\n");
  EXPECT_EQ(r[0].index, -7);
  // Another search word: silent, nothing found.
  search::st.salg = "linear";
  double qy[2] = {nd[0], nd[5]};
  testing::internal::CaptureStdout();
  EXPECT_EQ(search::qv2nd(16, "ph", qy, p.trees, r), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  search::st.salg = "kdtree";
}

TEST(SearchZones, PairTemperaturePressureInTheTwoPhaseZoneFindsNothing) {
  const fx::Fixture f = fx::three_zones();
  const std::string file = (fx::scratch() / "zones.tbl").string();
  ASSERT_EQ(fx::write(f, file), 0);
  std::string msg;
  ASSERT_EQ(fx::load(file, msg), 0) << msg;
  const auto& m = ctable::st.msh[0];
  const auto& p = treegen::st.ptc[0];
  ASSERT_EQ(p.nplanes, 10);
  const auto st = fx::surface.state(1.0, 1000.0);
  const double x[2] = {st[0], st[1]};
  int iel = 5;
  double x0[2];
  search::qv2el("pt", x, m, p, iel, x0, msg);
  EXPECT_EQ(iel, 0);
  EXPECT_EQ(msg, "Tabulon: input outside the range of the table...");
  std::vector<kdtree2_module::kd_result> r(16);
  double q[2] = {st[0], st[1]};
  EXPECT_EQ(search::qv2nd(16, "pt", q, p.trees, r), 0);
  // The same state in the two-phase zone at "vs" is found; the zone tree over xy exists.
  const double y[2] = {1.0, 1000.0};
  search::qv2el("vs", y, m, p, iel, x0, msg);
  EXPECT_GT(iel, 0);
  ASSERT_EQ(tabulon_table::st.itree.size(), 3u);
  EXPECT_EQ(tabulon_table::st.itree[0].point_count, m.nnodes);
}

TEST(SearchZones, NonConsistentPlanesComeFromTheNodeProperties) {
  const fx::Fixture f = fx::non_consistent();
  const std::string file = (fx::scratch() / "nc.tbl").string();
  ASSERT_EQ(fx::write(f, file), 0);
  std::string msg;
  ASSERT_EQ(fx::load(file, msg), 0) << msg;
  const auto& p = treegen::st.ptc[0];
  ASSERT_EQ(p.trees.size(), 11u);
  std::vector<kdtree2_module::kd_result> r(16);
  for (int node : {1, 7, 30}) {
    const auto nd = f.states[0][node - 1];
    double q[2] = {nd[0], nd[1]};  // "pt"
    ASSERT_EQ(search::qv2nd(16, "pt", q, p.trees, r), 16);
    EXPECT_EQ(r[0].index, node);
    EXPECT_NEAR(r[0].dist2, 0.0, 1e-24);
  }
}

TEST(Polygons, SameSideTestAgreesWithTheTriangleTest) {
  const double xv[3] = {0, 1, 0}, yv[3] = {0, 0, 1};
  EXPECT_TRUE(search::inpolygon(xv, yv, 0, 5, 5));
  std::mt19937 g(3);
  std::uniform_real_distribution<double> u(-0.5, 1.5);
  for (int i = 0; i < 1000; ++i) {
    const double x = u(g), y = u(g);
    EXPECT_EQ(search::inpolygon(xv, yv, 3, x, y), search::in_triangle(x, y, 0, 0, 1, 0, 0, 1));
  }
  // On an edge and on a vertex: inside.
  EXPECT_TRUE(search::in_triangle(0.5, 0.5, 0, 0, 1, 0, 0, 1));
  EXPECT_TRUE(search::in_triangle(1, 0, 0, 0, 1, 0, 0, 1));
  EXPECT_FALSE(search::in_triangle(0.6, 0.5, 0, 0, 1, 0, 0, 1));
}

// A plane whose elements cannot be bounded (a flat triangle accepts points along
// its whole line; a non-finite node, points anywhere) gets no usable grid, so
// the kd-tree search alone locates its points.
TEST(ElementGrid, OnlyPlanesWithBoundedElementsGetAUsableGrid) {
  struct Case {
    const char* what;
    std::array<double, 8> nodes;  // four nodes (x, y)
    std::array<int, 6> elements;  // two triangles
    bool usable;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"two triangles", {0, 0, 1, 0, 0, 1, 1, 1}, {1, 2, 3, 2, 4, 3}, true},
      {"a flat triangle", {0, 0, 1, 0, 0, 1, 2, 0}, {1, 2, 3, 1, 2, 4}, false},
      {"a non-finite node", {0, 0, 1, 0, 0, 1, nan, 1}, {1, 2, 3, 2, 4, 3}, false},
  };
  for (const Case& c : cases) {
    ctable::zone_mesh m;
    m.nnodes = 4;
    m.nelems = 2;
    m.ie2n = {1, 4};
    m.e2n.assign(c.elements.begin(), c.elements.end());
    treegen::zone_table p;
    p.nplanes = 1;
    p.nod.assign(c.nodes.begin(), c.nodes.end());
    search::buildtabletree(p, 4);
    search::buildelementgrids(p, m);
    ASSERT_EQ(p.grids.size(), 1u) << c.what;
    EXPECT_EQ(p.grids[0].usable, c.usable) << c.what;
    // Rebuilding the trees drops the grids of the old planes.
    search::buildtabletree(p, 4);
    EXPECT_TRUE(p.grids.empty()) << c.what;
  }
}
