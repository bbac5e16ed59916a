// Region determination: round trips through every input pair from states spread over every
// region and temperature band, and the boundary cases of the finders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "watersteam/if97_equations.hpp"
#include "watersteam/if97_library.hpp"
#include "watersteam/library/if97_lib.hpp"

namespace {

using namespace if97;
constexpr double kEps = 1e-8;

// A request through the C entry: names and values in the caller's units (bar, degrees Celsius).
struct Answer {
  std::string message;
  double p, t, v, h, s, u, x;  // bar, degrees Celsius, ...
};

Answer ask(char n1, double v1, char n2, double v2) {
  const char deps[] = "p,t,v,h,s,u,x.";
  double out[7];
  for (double& o : out) o = 1e300;
  char msg[80];
  if97_main(&n1, &v1, &n2, &v2, deps, out, msg, 1, 1, sizeof deps - 1, sizeof msg);
  std::string m(msg, sizeof msg);
  m.erase(m.find_last_not_of(' ') + 1);
  return {m, out[0], out[1], out[2], out[3], out[4], out[5], out[6]};
}

double value_of(const Answer& a, char name) {
  switch (name) {
    case 'p': return a.p;
    case 't': return a.t;
    case 'v': return a.v;
    case 'h': return a.h;
    case 's': return a.s;
    case 'u': return a.u;
    default: return a.x;
  }
}

// A state given by (p, T) in MPa and K, or by (x, T) for the two-phase region.
struct Start {
  const char* where;
  double p_or_x, T;
  bool two_phase;
};

const Start kStates[] = {
    {"region 1, low pressure", 0.1, 300.0, false},
    {"region 1, 5 MPa", 5.0, 400.0, false},
    {"region 1, 90 MPa", 90.0, 600.0, false},
    {"region 1, near 623.15 K", 20.0, 620.0, false},
    {"region 2, 2a low pressure", 0.01, 400.0, false},
    {"region 2, 2a", 3.0, 500.0, false},
    {"region 2, 2b", 5.0, 700.0, false},
    {"region 2, 2c", 40.0, 750.0, false},
    {"region 2, band B", 15.0, 640.0, false},
    {"region 2, band D", 20.0, 900.0, false},
    {"region 2, band D high pressure", 80.0, 1000.0, false},
    {"region 3, liquid-like above ps", 19.0, 630.0, false},
    {"region 3, vapour-like below ps", 20.0, 640.0, false},
    {"region 3, supercritical", 25.0, 650.0, false},
    {"region 3, 50 MPa", 50.0, 700.0, false},
    {"region 3, 90 MPa", 90.0, 800.0, false},
    {"region 5, low pressure", 0.5, 1500.0, false},
    {"region 5, 8 MPa", 8.0, 2000.0, false},
    {"region 5, 10 MPa", 10.0, 1200.0, false},
    {"region 4, 300 K", 0.9, 300.0, true},
    {"region 4, 400 K", 0.3, 400.0, true},
    {"region 4, 600 K", 0.5, 600.0, true},
    {"region 4, 640 K", 0.6, 640.0, true},
};

// Tolerances of a recovered state: the searches stop at a relative residual of 1e-8 in the
// given property.
struct Tol {
  double T;  // K
  double p;  // relative
};

Tol tolerance_of() { return {2e-4, 2e-5}; }

TEST(RoundTrip, EveryPairRecoversTheState) {
  const char* pairs[] = {"pt", "tp", "ph", "hp", "ps", "pu", "pv", "tv", "th", "ts", "tu",
                         "vh", "vs", "vu", "uv", "hs", "su", "px", "tx", "vx", "sx"};
  for (const Start& st : kStates) {
    const Answer ref = st.two_phase ? ask('t', st.T - 273.15, 'x', st.p_or_x)
                                    : ask('p', st.p_or_x * 10.0, 't', st.T - 273.15);
    ASSERT_EQ(ref.message, "No errors") << st.where;
    for (const char* pair : pairs) {
      const std::string pr(pair);
      const bool with_x = pr.find('x') != std::string::npos;
      if (with_x != st.two_phase) continue;
      if (st.two_phase && pr == "pt") continue;
      // The (s, x) range excludes entropies between 3.47 and 4.63 kJ/(kg K).
      if (pr == "sx" && ref.s > 3.47 && ref.s < 4.63) continue;
      const Answer got = ask(pair[0], value_of(ref, pair[0]), pair[1], value_of(ref, pair[1]));
      SCOPED_TRACE(std::string(st.where) + ", pair " + pr);
      ASSERT_EQ(got.message, "No errors");
      const Tol tol = tolerance_of();
      if (pr == "su" && ref.x == 0.0) {
        // In the compressed liquid s and u hardly depend on pressure: the pair fixes the
        // temperature and the pair itself, not the pressure.
        EXPECT_NEAR(got.t, ref.t, 1e-3);
        EXPECT_NEAR(got.s, ref.s, 1e-8 * std::fabs(ref.s) + 1e-10);
        EXPECT_NEAR(got.u, ref.u, 1e-8 * std::fabs(ref.u) + 1e-10);
        continue;
      }
      EXPECT_NEAR(got.t, ref.t, tol.T);
      EXPECT_NEAR(got.p, ref.p, tol.p * ref.p + 1e-9);
      if (st.two_phase) EXPECT_NEAR(got.x, ref.x, 1e-6);
      else EXPECT_EQ(got.x, ref.x);  // the same region
    }
  }
}


void expect_state(const State& st, int region, double first, double second, double tol = 1e-9) {
  EXPECT_EQ(st.region, region);
  EXPECT_NEAR(st.first, first, tol * std::max(1.0, std::fabs(first)));
  EXPECT_NEAR(st.second, second, tol * std::max(1.0, std::fabs(second)));
}

TEST(RegionPT, SaturationLineWithinTheTolerance) {
  // Both below and above 623.15 K the state is taken as saturated liquid.
  for (double T : {300.0, 500.0, 623.15, 640.0}) {
    SCOPED_TRACE(T);
    const double ps = p4_t(T);
    expect_state(region_pt(ps * (1 + 5e-9), T, kEps), 4, 0.0, T);
    expect_state(region_pt(ps * (1 - 5e-9), T, kEps), 4, 0.0, T);
    EXPECT_NE(region_pt(ps * (1 + 2e-8), T, kEps).region, 4);
  }
}

// Up to 623.15 K region_pt decides most states from bounds of the saturation pressure on a
// temperature grid, without evaluating it. Every decision must be the one of the saturation
// pressure itself: region 4 within the tolerance, else 1 above and 2 below. Temperatures on
// and beside grid nodes, pressures from far off the line to just outside the tolerance.
TEST(RegionPT, SaturationBoundsDecideAsTheSaturationPressure) {
  std::vector<double> temps = {273.15, 273.15 + 1e-9, 300.0, 373.15, 500.0, 623.15 - 1e-9, 623.15};
  const double step = (623.15 - 273.15) / 64;
  for (int k = 1; k < 64; k += 7)
    for (double d : {-1e-9, 0.0, 1e-9}) temps.push_back(273.15 + k * step + d);
  for (int k = 0; k < 400; ++k) temps.push_back(273.15 + 350.0 * (k + 0.5) / 400);
  const double factors[] = {0.01, 0.5, 0.99, 1 - 1e-6, 1 - 1.01e-8, 1 - 0.99e-8, 1.0,
                            1 + 0.99e-8, 1 + 1.01e-8, 1 + 1e-6, 1.01, 2.0, 100.0};
  for (double T : temps) {
    const double ps = p4_t(T);
    for (double f : factors) {
      const double p = ps * f;
      const int expected = std::fabs(p - ps) < kEps * p ? 4 : (p > ps ? 1 : 2);
      EXPECT_EQ(region_pt(p, T, kEps).region, expected) << "T " << T << " K, p/ps " << f;
    }
  }
}

TEST(RegionPT, BandEdgesAndB23) {
  struct Case { double p, T; int region; };
  const Case cases[] = {
      {20.0, 623.15, 1},   {10.0, 623.15, 2},  // 623.15 K: by the saturation pressure only
      {30.0, 647.096, 3},  {10.0, 647.096, 2},  // band B rules at the critical temperature
      {100.0, 860.0, 3},   {50.0, 863.15, 2},   // band C; B23 meets 100 MPa at 863.15 K,
      {100.0, 863.15, 2},                       // where pb23 is a hair above 100 MPa
      {50.0, 1073.15, 2},  {5.0, 2273.15, 5},   {5.0, 1073.16, 5},
      {5.0, 2273.16, 6},   {1.0, 273.14, 6},    {1.0, 273.15, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(region_pt(c.p, c.T, kEps).region, c.region) << c.p << " " << c.T;
  // Exactly on the B23 line: region 2 up to the critical temperature, region 3 above.
  EXPECT_EQ(region_pt(pb23_t(640.0), 640.0, kEps).region, 2);
  EXPECT_EQ(region_pt(pb23_t(700.0), 700.0, kEps).region, 3);
  // Region 3 answers the volume of the region-3 equation at the given pressure.
  const State st = region_pt(25.5837018185, 650.0, kEps);
  EXPECT_EQ(st.region, 3);
  EXPECT_NEAR(st.first, 0.002, 1e-10);
}

TEST(RegionTY, SaturatedValuesAndB23) {
  // y equal to the saturated-liquid or saturated-vapour value: region 4 with x = 0 or 1.
  const double ps = p4_t(400.0);
  expect_state(region_ts(400.0, s1_pt(ps, 400.0), kEps), 4, 0.0, 400.0);
  expect_state(region_ts(400.0, s2_pt(ps, 400.0), kEps), 4, 1.0, 400.0);
  expect_state(region_tu(400.0, u2_pt(ps, 400.0), kEps), 4, 1.0, 400.0);
  // y equal to the value at the B23 pressure: region 2 in bands B and C.
  for (double T : {640.0, 700.0}) {
    const double pb = pb23_t(T);
    expect_state(region_ts(T, s2_pt(pb, T), kEps), 2, pb, T, 1e-7);
    EXPECT_EQ(region_tv(T, v2_pt(pb, T), kEps).region, 2);
  }
  // (T, h) in the liquid band: a wet state between h' and h''; compressed liquid above h'
  // where the isotherm reaches it (h rises with pressure below about 250 degrees Celsius).
  const double ps300 = p4_t(300.0), hl = h1_pt(ps300, 300.0), hv = h2_pt(ps300, 300.0);
  expect_state(region_th(300.0, 500.0, kEps), 4, (500.0 - hl) / (hv - hl), 300.0);
  EXPECT_EQ(region_th(300.0, 2000.0, kEps).region, 4);
  const State liquid = region_th(300.0, h1_pt(80.0, 300.0), kEps);
  EXPECT_EQ(liquid.region, 1);
  EXPECT_NEAR(liquid.first, 80.0, 1e-4);
  // A temperature outside every band has no region but keeps T.
  expect_state(region_ts(2300.0, 9.0, kEps), 6, 0.0, 2300.0);
}

TEST(RegionPY, BoundaryCases) {
  // On the 1073.15 K isotherm: y equal to y2(p, 1073.15 K) is the boundary state of region 2;
  // y in the small step up
  // to region 5's value there is answered on the boundary; above 10 MPa region 5 does not
  // exist. Beyond the step the region-5 equation is searched.
  for (double p : {5.0, 22.0, 100.0}) {
    SCOPED_TRACE(p);
    const State ph = region_ph(p, h2_pt(p, 1073.15), kEps);
    EXPECT_EQ(ph.region, 2);
    EXPECT_NEAR(ph.second, 1073.15, 1e-6);
    const State pu = region_pu(p, u2_pt(p, 1073.15), kEps);
    EXPECT_EQ(pu.region, 2);
    EXPECT_NEAR(pu.second, 1073.15, 1e-6);
    const State pv = region_pv(p, v2_pt(p, 1073.15), kEps);
    EXPECT_EQ(pv.region, 2);
    EXPECT_NEAR(pv.second, 1073.15, 1e-6);
  }
  ASSERT_GT(h5_pt(5.0, 1073.15), h2_pt(5.0, 1073.15));
  expect_state(region_ph(5.0, 0.5 * (h2_pt(5.0, 1073.15) + h5_pt(5.0, 1073.15)), kEps), 2, 5.0,
               1073.15);
  const State r5 = region_ph(5.0, h5_pt(5.0, 1200.0), kEps);
  EXPECT_EQ(r5.region, 5);
  EXPECT_NEAR(r5.second, 1200.0, 1e-5);
  // At p_min_r3 the split uses the region-1 and region-2 equations; just above it the
  // region-3 saturated volumes. Either way a mid-dome entropy is two-phase at Ts(p).
  for (double p : {p_min_r3(), 16.6, p_crit()}) {
    const State st = region_ps(p, 4.0, kEps);
    EXPECT_EQ(st.region, p == p_crit() ? 3 : 4) << p;
    if (st.region == 4) {
      EXPECT_NEAR(st.second, t4_p(p), 1e-9) << p;
    }
  }
  EXPECT_NE(region_ph(p_crit(), 2000.0, kEps).region, 6);
  // y exactly at the B23 value: region 3 (or 4) below the critical pressure, 2 above.
  EXPECT_EQ(region_ps(20.0, s2_pt(20.0, tb23_p(20.0)), kEps).region, 3);
  EXPECT_EQ(region_ps(30.0, s2_pt(30.0, tb23_p(30.0)), kEps).region, 2);
  // At the subregion limits of the region-2 backward equations (2a up to 4 MPa, 2b up to 6 MPa
  // without B2bc), whose value starts the search: the state of the basic equation.
  const double s4 = s2_pt(4.0, 700.0);
  expect_state(region_ps(4.0, s4, kEps), 2, 4.0, 700.0, 2e-8);
  const double h6 = h2_pt(6.0, 600.0);
  expect_state(region_ph(6.0, h6, kEps), 2, 6.0, 600.0, 2e-8);
  // Region 3 from (p, h) finds the state of the region-3 equation.
  const State st3 = region_ph(25.5837018185, 1863.43018983, kEps);
  EXPECT_EQ(st3.region, 3);
  EXPECT_NEAR(st3.first, 0.002, 1e-9);
  EXPECT_NEAR(st3.second, 650.0, 1e-5);
}

TEST(RegionX, QualityPairs) {
  // The saturation line starts at 273.15 K.
  expect_state(region_tx(273.15, 0.5), 4, 0.5, 273.15);
  expect_state(region_tx(273.14, 0.5), 6, 0.0, 0.0);
  expect_state(region_tx(273.16, 0.5), 4, 0.5, 273.16);
  expect_state(region_px(p_crit(), 0.5), 4, 0.5, t4_p(p_crit()));
  expect_state(region_px(23.0, 0.5), 6, 0.0, 0.0);
  // (v, x) below the critical volume: region 0 with -8888.8.
  expect_state(region_vx(0.002, 0.5, kEps), 0, 0.5, -8888.8);
  // (s, x) starts at the triple point from the critical entropy on, at 473.15 K below it.
  struct Case { double s, x; };
  for (const Case c : {Case{2.0, 0.2}, Case{3.0, 0.05}, Case{5.0, 0.9}, Case{8.0, 0.9}}) {
    const State st = region_sx(c.s, c.x, kEps);
    EXPECT_EQ(st.region, 4) << c.s;
    EXPECT_EQ(st.first, c.x);
    EXPECT_NEAR(s4_xt(st.first, st.second, kEps), c.s, 1e-8) << c.s;
  }
  // On both sides of the critical entropy a walk ends at the critical temperature.
  for (double s : {4.412, 4.4119999}) {
    const State st = region_sx(s, 0.8, kEps);
    EXPECT_EQ(st.region, 4) << s;
    EXPECT_NEAR(st.second, t_crit(), 1e-6) << s;
  }
}

// Searches that cannot meet their target place no state: never region 4 at a temperature of
// 0 or at one whose property misses the given value, and never an endless walk.
TEST(RegionX, UnreachableStatesHaveNoRegion) {
  EXPECT_EQ(region_vx(1e6, 1.0, kEps).region, 6);
  EXPECT_EQ(region_vx(0.004, 0.0, kEps).region, 6);
  EXPECT_EQ(region_sx(20.0, 0.5, kEps).region, 6);
  EXPECT_EQ(region_sx(-5.0, 0.5, kEps).region, 6);
  EXPECT_EQ(region_vh(0.001, 5000.0, kEps).region, 6);
  EXPECT_EQ(region_vh(100.0, -100.0, kEps).region, 6);
}

// Where the equations of two regions meet they differ slightly (h, s and u of regions 1 and 3
// by some 1e-5 at 623.15 K): a state whose two given properties fall in that step is answered
// on the boundary, not refused.
TEST(RegionNoPT, StatesInTheStepBetweenRegionsAreAnswered) {
  struct Case {
    char n1, n2;
    double p, T;
    int region;  // the region of the answer (either side of the step meets both values)
  };
  const Case cases[] = {
      {'v', 'u', 100.0, 623.15, 1},       // region 1 on the boundary, answered there
      {'s', 'u', 54.9540874, 623.15, 3},  // region 1 on the boundary, answered by region 3
      {'v', 'h', 20.0, 623.151, 1},       // region 3 next to it, answered by region 1
  };
  auto prop = [](char name, const State& st) {
    const Dep code = name == 'v' ? Dep::v : name == 'h' ? Dep::h : name == 's' ? Dep::s : Dep::u;
    return evaluate(code, st.region, st.first, st.second, kEps);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.n1) + c.n2 + " at " + std::to_string(c.p) + " MPa");
    const State ref = region_pt(c.p, c.T, kEps);
    const double y1 = prop(c.n1, ref), y2 = prop(c.n2, ref);
    State st;
    ASSERT_TRUE(getregion(c.n1, y1, c.n2, y2, kEps, st));
    EXPECT_EQ(st.region, c.region);
    EXPECT_NEAR(st.second, c.T, 0.01);
    EXPECT_NEAR(prop(c.n1, st), y1, 1e-4 * std::fabs(y1));
    EXPECT_NEAR(prop(c.n2, st), y2, 1e-4 * std::fabs(y2));
  }
  // Saturated liquid at 623.15 K given by (v, s): the isochore steps from the region-1 to the
  // region-3 saturated liquid there.
  const double vl = v4_xt(1e-6, 623.15, kEps), sl = s4_xt(1e-6, 623.15, kEps);
  const State liq = region_vs(vl, sl, kEps);
  EXPECT_EQ(liq.region, 3);
  EXPECT_NEAR(liq.second, 623.15, 0.01);
  EXPECT_NEAR(evaluate(Dep::s, liq.region, liq.first, liq.second, kEps), sl, 1e-4 * sl);
}

TEST(GetRegion, PairCodeIgnoresCaseAndOrder) {
  const State ref = region_ts(500.0, 6.0, kEps);
  for (auto [a, b] : {std::pair{'T', 'S'}, {'t', 's'}, {'s', 'T'}, {'S', 't'}}) {
    State st;
    const bool t_first = a == 'T' || a == 't';
    ASSERT_TRUE(getregion(a, t_first ? 500.0 : 6.0, b, t_first ? 6.0 : 500.0, kEps, st));
    EXPECT_EQ(st.region, ref.region);
    EXPECT_EQ(st.first, ref.first);
    EXPECT_EQ(st.second, ref.second);
  }
  // (v, u) and (u, v) give the same result.
  State vu, uv;
  ASSERT_TRUE(getregion('v', 0.5, 'u', 2600.0, kEps, vu));
  ASSERT_TRUE(getregion('u', 2600.0, 'v', 0.5, kEps, uv));
  EXPECT_EQ(vu.region, uv.region);
  EXPECT_EQ(vu.second, uv.second);
  // A pair outside the eighteen writes nothing.
  State untouched{42, 1.0, 2.0};
  EXPECT_FALSE(getregion('h', 1.0, 'u', 2.0, kEps, untouched));
  EXPECT_EQ(untouched.region, 42);
}

}  // namespace
