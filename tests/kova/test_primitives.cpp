// The search primitives against small fake substances whose pressure is known in closed form,
// and the saturated pair on water.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kova/kova.hpp"

using namespace kova;

namespace {

// Every volume the fake P-v-T routines were evaluated at.
std::vector<double> visited;

// An ideal gas with R = 500: P = 500 T / v.
void ideal(double T, double& P, double v, double& u, double& h, double& s) {
  visited.push_back(v);
  P = 500.0 * T / v;
  u = 1000.0 * T;
  h = u + P * v;
  s = 0.0;
}
// A fluid whose pressure never rises above zero.
void nowhere(double T, double& P, double v, double& u, double& h, double& s) {
  visited.push_back(v);
  P = 0.0;
  u = h = s = T;
}

void set_blocks(double vmin) {
  blocks.critzz = {500.0, 600.0, 1e7, 0.003};
  blocks.limszz = {200.0, 1000.0, vmin};
}

}  // namespace

TEST(KovaVolumeSearch, StartClampsToTheBound) {
  set_blocks(1e-3);
  int err;
  double v = 0.5, u, h, s;
  visited.clear();
  tp1zz(400.0, 500.0 * 400.0 / 2.0, v, u, h, s, ideal, 1, 1.0, err);  // kind 1 below its bound
  ASSERT_FALSE(visited.empty());
  EXPECT_EQ(visited.front(), 1.02);
  EXPECT_EQ(err, 0);
  EXPECT_NEAR(v, 2.0, 2e-5);
  v = 5.0;
  visited.clear();
  tp1zz(400.0, 500.0 * 400.0 / 0.5, v, u, h, s, ideal, 2, 1.0, err);  // kind 2 above its bound
  EXPECT_EQ(visited.front(), 0.98);
  EXPECT_EQ(err, 0);
  EXPECT_NEAR(v, 0.5, 5e-6);
}

TEST(KovaVolumeSearch, StartAtTheTargetTakesOneEvaluation) {
  set_blocks(1e-3);
  int err = -1;
  double v = 2.0, u, h, s;
  visited.clear();
  tp1zz(400.0, 500.0 * 400.0 / 2.0 * (1 + 5e-6), v, u, h, s, ideal, 0, 0.0, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(visited.size(), 1u);
  EXPECT_EQ(u, 400000.0);
}

// A free search that keeps finding pressures at or below the target divides v by 1.02, 1.02^2,
// 1.02^4, ... until it stands at vmin exactly, and then answers 1.
TEST(KovaVolumeSearch, FreeSearchShrinksToVminThenStops) {
  set_blocks(0.1);
  int err = -1;
  double v = 1.0, u, h, s;
  visited.clear();
  tp1zz(400.0, 1e5, v, u, h, s, nowhere, 0, 0.0, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(v, 0.1);
  std::vector<double> expected;
  double w = 1.0, f = 1.02;
  while (true) {
    expected.push_back(w);
    if (w == 0.1) break;
    w = std::max(0.1, w / f);
    f *= f;
  }
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(expected[1], 1.0 / 1.02);
  EXPECT_EQ(expected[2], 1.0 / 1.02 / (1.02 * 1.02));
}

// Bounded by 42 evaluations.
TEST(KovaVolumeSearch, IterationLimit) {
  set_blocks(1e-30);
  int err = -1;
  double v = 1.0, u, h, s;
  visited.clear();
  tp1zz(400.0, 1e5, v, u, h, s, nowhere, 1, 1e-20, err);
  EXPECT_EQ(err, 4);
  EXPECT_EQ(visited.size(), 42u);
}

namespace {
int sat_calls = 0;
void counted_sh2oyy(double T, double& ps, double& dps) {
  ++sat_calls;
  sh2oyy(T, ps, dps);
}
void water_blocks() {
  Critzz& c = blocks.critzz;
  Limszz& l = blocks.limszz;
  wh2oyy(c.R, c.Tc, c.pc, c.vc, l.Tmin, l.Tmax, l.vmin);
}
}  // namespace

TEST(KovaSaturationSearch, ModesAndEdges) {
  water_blocks();
  struct Case {
    const char* what;
    int mode;
    double T, P;
    int err;
    double Tout;  // the temperature left, or 0 to skip
  } cases[] = {
      {"mode 1 above Tc", 1, 650.0, 0, 9, 0},
      {"mode 1 below Tmin", 1, 272.0, 0, 2, 0},
      {"mode 1 at Tmin", 1, 273.0, 0, 0, 273.0},
      {"above pc", 2, 400.0, 2.3e7, 9, 0},
      {"between psat(Tc) and pc", 2, 400.0, 2.20885e7, 27, 647.286},
      {"below psat(Tmin): held at Tmin", 2, 400.0, 100.0, 4, 273.0},
      {"start below Tmin", 2, 250.0, 10.0, 2, 0},
      {"one bar", 2, 400.0, 101343.201207, 0, 373.15},
  };
  for (const Case& c : cases) {
    double T = c.T, P = c.P, dp = 0;
    int err = -1;
    sat_calls = 0;
    satzz(T, P, dp, c.mode, counted_sh2oyy, err);
    EXPECT_EQ(err, c.err) << c.what;
    if (c.Tout != 0) {
      EXPECT_NEAR(T, c.Tout, 1e-5) << c.what;
    }
    if (c.err == 4) {
      EXPECT_EQ(sat_calls, 22) << c.what;
    }
    if (c.mode != 1) {
      EXPECT_EQ(P, c.P) << c.what << ": the given pressure is kept";
    }
  }
}

TEST(KovaChecks, LimitsAreInside) {
  water_blocks();
  EXPECT_EQ(ickvzz(0.00099), 0);
  EXPECT_EQ(ickvzz(0.00098), 1);
  EXPECT_EQ(icktzz(273.0), 0);
  EXPECT_EQ(icktzz(1073.15), 0);
  EXPECT_EQ(icktzz(272.9), 2);
  EXPECT_EQ(icktzz(1074.0), 3);
  double T;
  tseszz(T);
  EXPECT_EQ(T, (647.286 + 273.0) / 2);
}

namespace {
// A liquid-volume correlation that answers a vapour-like volume.
void wide_liquid(double, double& vl) { vl = 0.01; }
}  // namespace

TEST(KovaSaturatedPair, LiquidVolumeAndClapeyron) {
  water_blocks();
  SatPair sp;
  ASSERT_EQ(satpair(373.15, sp, ph2oyy, sh2oyy, lh2oyy, vh2oyy), 0);
  double vl;
  lh2oyy(373.15, vl);
  EXPECT_EQ(sp.vl, vl) << "a liquid-like correlation volume is used unchanged";
  double P, u, h, s;
  ph2oyy(373.15, P, sp.vg, u, h, s);
  EXPECT_NEAR(P, sp.psat, 1e-5 * sp.psat) << "the vapour is a root of the equation";
  EXPECT_NEAR(sp.hg - sp.hl, 373.15 * (sp.vg - sp.vl) * sp.dpsdt, 1e-6);
  EXPECT_NEAR(sp.sg - sp.sl, (sp.vg - sp.vl) * sp.dpsdt, 1e-9);
  EXPECT_NEAR(sp.ul, sp.hl - sp.psat * sp.vl, 1e-6);
  // A correlation volume no liquid can have is searched again on the liquid branch.
  ASSERT_EQ(satpair(500.0, sp, ph2oyy, sh2oyy, wide_liquid, vh2oyy), 0);
  EXPECT_LT(sp.vl, 1.0 / 317.0);
  ph2oyy(500.0, P, sp.vl, u, h, s);
  EXPECT_NEAR(P, sp.psat, 1e-5 * sp.psat);
}

// The saturated pair by temperature and by pressure, and the state at the lowest admissible
// temperature.
TEST(KovaSaturatedPair, ByTemperatureAndByPressure) {
  water_blocks();
  double T = 273.0, P, vl, ul, hl, sl, vg, ug, hg, sg;
  int err;
  fgtzz(T, P, vl, ul, hl, sl, vg, ug, hg, sg, ph2oyy, sh2oyy, lh2oyy, vh2oyy, err);
  ASSERT_EQ(err, 0);
  double T2 = 0, P2 = P, vl2, ul2, hl2, sl2, vg2, ug2, hg2, sg2;
  fgpzz(T2, P2, vl2, ul2, hl2, sl2, vg2, ug2, hg2, sg2, ph2oyy, sh2oyy, lh2oyy, vh2oyy, err);
  ASSERT_EQ(err, 0);
  EXPECT_NEAR(T2, 273.0, 1e-6);
  EXPECT_NEAR(hg2, hg, 1e-3 * std::fabs(hg));
  EXPECT_NEAR(vg2, vg, 1e-4 * vg);
  P2 = 2.3e7;
  fgpzz(T2, P2, vl2, ul2, hl2, sl2, vg2, ug2, hg2, sg2, ph2oyy, sh2oyy, lh2oyy, vh2oyy, err);
  EXPECT_EQ(err, 9);
  T = 300.0;
  P = 1e6;
  double v, u, h, s;
  pqmfzz(T, P, v, u, h, s, ph2oyy, sh2oyy, vh2oyy, lh2oyy, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(T, 273.0);
  double Pe, ue, he, se;
  ph2oyy(273.0, Pe, v, ue, he, se);
  EXPECT_NEAR(Pe, 1e6, 10.0);
  EXPECT_EQ(h, he) << "no saturated-liquid shift";
}
