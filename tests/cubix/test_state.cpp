// Phase-aware state solvers of a pure fluid set up from its records: every pair
// round-trips states on both sides of and inside the saturation dome, the range and
// quality codes, Clapeyron along the saturation line, and the state entry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <limits>

#include "cubix/cubix_state.hpp"
#include "cubix/records.hpp"

using namespace cubix_test;
namespace st = cx_tmdstate;

namespace {

struct S7 {
  double T = 0, P = 0, v = 0, u = 0, h = 0, s = 0, q = 0;
  double* r() { return &T; }
};

using Solver = int (*)(double&, double&, double&, double&, double&, double&, double&);
int run(Solver f, S7& x) { return f(x.T, x.P, x.v, x.u, x.h, x.s, x.q); }

class PureState : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pure("propane").setup(), 0); }
  static S7 tp(double T, double P) {
    S7 x;
    x.T = T;
    x.P = P;
    EXPECT_EQ(run(st::tp, x), 0) << T << " K " << P << " Pa";
    return x;
  }
  static S7 tq(double T, double q) {
    S7 x;
    x.T = T;
    x.q = q;
    EXPECT_EQ(run(st::tq, x), 0) << T << " K q " << q;
    return x;
  }
};

void expect_same(const S7& got, const S7& want, const char* what) {
  auto near = [&](double g, double w, double floor, const char* name) {
    EXPECT_LE(std::fabs(g - w), 1e-8 * std::max(std::fabs(w), floor))
        << what << " " << name << ": got " << g << " want " << w << " at T " << want.T << " P " << want.P
        << " q " << want.q;
  };
  near(got.T, want.T, 1, "T");
  near(got.P, want.P, 1, "P");
  near(got.v, want.v, 0, "v");
  near(got.u, want.u, 1e3, "u");
  near(got.h, want.h, 1e3, "h");
  near(got.s, want.s, 10, "s");
  EXPECT_NEAR(got.q, want.q, 1e-8) << what << " q at T " << want.T << " P " << want.P;
}

struct Pair {
  const char* name;
  Solver solver;
  int a, b;  // given slots of (T, P, v, u, h, s, q)
  bool two_phase_only;
};
const Pair kPairs[] = {
    {"Tv", st::tv, 0, 2, false}, {"Ts", st::ts, 0, 5, false}, {"vP", st::vp, 2, 1, false},
    {"Pq", st::pq, 1, 6, true},  {"Tq", st::tq, 0, 6, true},  {"vq", st::vq, 2, 6, true},
    {"vu", st::vu, 2, 3, false}, {"vh", st::vh, 2, 4, false}, {"vs", st::vs, 2, 5, false},
    {"Pu", st::pu, 1, 3, false}, {"Ph", st::ph, 1, 4, false}, {"Ps", st::ps, 1, 5, false},
    {"hs", st::hs, 4, 5, false},
};

void round_trip(const S7& ref, bool saturated) {
  for (const auto& p : kPairs) {
    if (p.two_phase_only && !saturated) continue;
    S7 x;
    S7 src = ref;
    x.r()[p.a] = src.r()[p.a];
    x.r()[p.b] = src.r()[p.b];
    const int status = run(p.solver, x);
    if (p.solver == st::hs && ref.T <= 180 && ref.q == 1 && status == 107) {
      // Near the lowest temperature a saturated vapour sits on the seam between two
      // brackets (107). A code, never a wrong state.
      continue;
    }
    EXPECT_EQ(status, 0) << p.name << " at T " << ref.T << " P " << ref.P << " q " << ref.q;
    if (status == 0) expect_same(x, ref, p.name);
  }
}

TEST_F(PureState, EveryPairRoundTripsOneAndTwoPhaseStates) {
  const struct {
    double T, P;
  } one_phase[] = {{170, 1e5},  {250, 5e6}, {300, 1e5}, {350, 1e6},  {360, 4e6},
                   {400, 1e7},  {380, 4.5e6}, {800, 5e7}, {999, 2e5}, {200, 2.5e3}};
  for (const auto& c : one_phase) round_trip(tp(c.T, c.P), false);
  for (double T : {180.0, 250.0, 300.0, 350.0, 362.0})
    for (double q : {0.0, 0.3, 0.5, 1.0}) round_trip(tq(T, q), true);
}

// Near thighest the isenthalp of a hot gas meets thighest inside the pressure range:
// where a gas's h falls with P, below phighest ((h, s) answered "Function Ph: h >
// hmax(Tmax,P)" for water, methanol, n-decane and the mixtures near 1000 K); above its
// inversion temperature, where h rises with P, above plowest (nitrogen at 999 K and 30
// to 68 bar lay above h(thighest, plowest), taken for the highest h of the range:
// "Function hs: h > hmax(Tmax,Pmin)").
TEST(CubixHotGas, HsNearTheHighestTemperature) {
  const struct {
    const char* fluid;
    double dT, P;  // below thighest, K; Pa
  } cases[] = {{"water", 10, 1e5},      {"water", 5, 50e5},      {"water", 23, 6e5},      {"water", 1, 200e5},
               {"methanol", 10, 1e5},   {"methanol", 5, 50e5},   {"methanol", 23, 6e5},   {"methanol", 1, 200e5},
               {"nitrogen", 1, 30.51e5}, {"nitrogen", 1, 37.29e5}, {"nitrogen", 1, 67.8e5}, {"nitrogen", 10, 150e5}};
  for (const auto& c : cases) {
    ASSERT_EQ(pure(c.fluid).setup(), 0);
    const double T = cubix::cx.fluid.thighest - c.dT;
    SCOPED_TRACE(std::string(c.fluid) + " " + std::to_string(T) + " K " + std::to_string(c.P) + " Pa");
    S7 ref;
    ref.T = T;
    ref.P = c.P;
    ASSERT_EQ(run(st::tp, ref), 0);
    S7 x;
    x.h = ref.h;
    x.s = ref.s;
    ASSERT_EQ(run(st::hs, x), 0);
    expect_same(x, ref, "hs");
  }
}

// The state at (T, P) comes back from each one-phase pair with the volume given.
void volume_pairs_come_back(double T, double P) {
  S7 ref;
  ref.T = T;
  ref.P = P;
  ASSERT_EQ(run(st::tp, ref), 0);
  for (const auto& p : kPairs) {
    if (p.a != 2 || p.two_phase_only) continue;
    S7 x;
    x.r()[p.a] = ref.r()[p.a];
    x.r()[p.b] = ref.r()[p.b];
    ASSERT_EQ(run(p.solver, x), 0) << p.name;
    expect_same(x, ref, p.name);
  }
}

// A gas at a pressure just above the range's lowest pressure and a high temperature
// has a volume beyond the range's volume at plowest at its saturation temperature, where
// the (v, P) search started: (v, P), and (v, u), (v, h), (v, s) through it, answered
// "Function Tv: v > vmax(T,Pmin)" (propane at 2000 Pa and 480 K, water at 6000 Pa and 999 K).
TEST(CubixLowPressureGas, VolumeAndPressureFromAboveTheLowestPressure) {
  for (const char* fluid : {"propane", "water", "carbon dioxide"}) {
    ASSERT_EQ(pure(fluid).setup(), 0);
    const auto& f = cubix::cx.fluid;
    for (double factor : {1.05, 2.0, 3.0})
      for (double T : {400.0, 480.74, 700.0, 999.0}) {
        SCOPED_TRACE(std::string(fluid) + " " + std::to_string(T) + " K, " + std::to_string(factor) + " plowest");
        volume_pairs_come_back(T, factor * f.plowest);
      }
  }
}

// A liquid just above the lowest temperature: its isochore leaves the range at tlowest
// before its pressure falls to the range's lowest (the (v, u/h/s) solvers' lower end,
// "Function vP: v < vmin(P,Tmin)") or, above the critical pressure, before it rises to
// the critical pressure ((v, P)'s lower end, "Bracket: root not bracketed"). tlowest is
// then the end, and the state comes back.
TEST(CubixColdLiquid, VolumePairsJustAboveTheLowestTemperature) {
  for (const char* fluid : {"propane", "water", "carbon dioxide"}) {
    ASSERT_EQ(pure(fluid).setup(), 0);
    const auto& f = cubix::cx.fluid;
    for (double P : {0.1 * f.pcr, 0.9 * f.pcr, 2.0 * f.pcr, 5.0 * f.pcr})
      for (double dT : {0.01, 0.17, 1.0}) {
        SCOPED_TRACE(std::string(fluid) + " tlowest + " + std::to_string(dT) + " K, " + std::to_string(P) + " Pa");
        volume_pairs_come_back(f.tlowest + dT, P);
      }
  }
}

// A state at the lowest or highest temperature given back by (v, P), (P, u/h/s) and
// (v, u/h/s): the given value differs from the end state's by the rounding of the
// caller's units (one ulp either way here), and one ulp beyond the end was refused
// ("Function vh: h < hmin(Tmin,Pmin)", "Function vP: v < vmin(P,Tmin)", "Function Pu:
// u > umax(Tmax,P)"). The end's state is the answer.
TEST(CubixRangeEnds, StatesAtTheLowestAndHighestTemperatureComeBack) {
  for (const char* fluid : {"propane", "water", "methanol"}) {
    ASSERT_EQ(pure(fluid).setup(), 0);
    const auto& f = cubix::cx.fluid;
    for (const double T : {f.tlowest, f.thighest})
      for (double P : {0.1 * f.pcr, 0.9 * f.pcr, 2.0 * f.pcr, 5.0 * f.pcr}) {
        S7 ref;
        ref.T = T;
        ref.P = P;
        ASSERT_EQ(run(st::tp, ref), 0);
        for (const auto& p : kPairs) {
          if (p.two_phase_only || (p.a != 1 && p.a != 2) || p.b == 0) continue;
          for (const double dir : {-1.0, 1.0}) {
            SCOPED_TRACE(std::string(fluid) + " " + p.name + " at " + std::to_string(T) + " K, " +
                         std::to_string(P) + " Pa, one ulp " + (dir < 0 ? "down" : "up"));
            S7 x;
            x.r()[p.a] = ref.r()[p.a];
            x.r()[p.b] = std::nextafter(ref.r()[p.b], dir * 1e300);
            const int status = run(p.solver, x);
            EXPECT_EQ(status, 0);
            if (status == 0) expect_same(x, ref, p.name);
          }
        }
      }
  }
}

TEST_F(PureState, NearlySaturatedLiquidTakesTheTwoPhaseRoad) {
  // q = 1e-12 is a two-phase state: Pq and Tq return it; its volume lies above the
  // volume that vq admits for that q (the two-phase volume at the lowest pressure),
  // and vq answers a code for it, never a wrong state.
  for (double T : {250.0, 300.0}) {
    const S7 ref = tq(T, 1e-12), sat = tq(T, 0);
    EXPECT_GT(ref.v, sat.v);
    EXPECT_NEAR(ref.h, sat.h, 1e-6);
    S7 p;
    p.P = ref.P;
    p.q = 1e-12;
    ASSERT_EQ(run(st::pq, p), 0);
    expect_same(p, ref, "Pq");
    S7 v;
    v.v = ref.v;
    v.q = 1e-12;
    EXPECT_EQ(run(st::vq, v), 3281);
  }
}

TEST_F(PureState, TpPlacesTheStateOnTheSideOfTheSaturationCurve) {
  double psat = 0;
  int err = 0;
  cx_saturation::calc_psat(0, 300, psat, err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(tp(300, psat).q, 0);  // exactly at psat: liquid
  EXPECT_EQ(tp(300, psat * (1 - 1e-9)).q, 1);
  EXPECT_EQ(tp(370, 1e8).q, 1);  // above the critical temperature: vapour whatever P
  const S7 l = tp(300, psat), l1 = tq(300, 0), v1 = tq(300, 1);
  EXPECT_DOUBLE_EQ(l.v, l1.v);
  EXPECT_LT(l1.v, v1.v);
  // The requested root changes nothing for a pure fluid.
  for (int request : {1, 2}) {
    S7 x;
    x.T = 300;
    x.P = psat;
    ASSERT_EQ(st::tp_ph(x.T, x.P, request, x.v, x.u, x.h, x.s, x.q), 0);
    EXPECT_EQ(x.v, l.v);
  }
}

TEST_F(PureState, InsideTheDomeTheLeverRuleHoldsAtThePressureOfSaturation) {
  const S7 l = tq(300, 0), v = tq(300, 1);
  S7 x;
  x.T = 300;
  x.v = l.v;  // the saturated liquid volume itself
  ASSERT_EQ(run(st::tv, x), 0);
  EXPECT_EQ(x.P, l.P);
  EXPECT_EQ(x.q, 0);
  x = S7{};
  x.T = 300;
  x.v = 0.25 * l.v + 0.75 * v.v;
  ASSERT_EQ(run(st::tv, x), 0);
  EXPECT_EQ(x.P, l.P);
  EXPECT_NEAR(x.q, 0.75, 1e-12);
  EXPECT_NEAR(x.h, 0.25 * l.h + 0.75 * v.h, 1e-9 * std::fabs(v.h - l.h));
  // vP between the saturated volumes: T = Tsat(P) without a search.
  S7 y;
  y.P = l.P;
  y.v = x.v;
  ASSERT_EQ(run(st::vp, y), 0);
  double tsat = 0;
  int err = 0;
  cx_saturation::calc_tsat(0, l.P, tsat, err);
  EXPECT_EQ(y.T, tsat);
  EXPECT_NEAR(y.q, 0.75, 1e-6);
}

TEST_F(PureState, ClapeyronAlongTheSaturationLine) {
  for (double T : {200.0, 280.0, 340.0}) {
    const S7 l = tq(T, 0), v = tq(T, 1);
    const double dT = 1e-3;
    const double dpdt = (tq(T + dT, 0).P - tq(T - dT, 0).P) / (2 * dT);
    EXPECT_NEAR(dpdt, (v.h - l.h) / (T * (v.v - l.v)), 2e-6 * dpdt) << T;
    // The two saturated phases have one Gibbs energy.
    EXPECT_NEAR(l.h - T * l.s, v.h - T * v.s, 1e-6 * std::fabs(v.h - l.h)) << T;
  }
}

TEST_F(PureState, RangeAndQualityCodes) {
  const auto& f = cx.fluid;
  const S7 l = tq(300, 0);
  struct Case {
    const char* what;
    Solver solver;
    S7 in;
    int want;
  } cases[] = {
      {"Pq q < 0", st::pq, {0, 1e6, 0, 0, 0, 0, -0.1}, 3270},
      {"Pq q > 1", st::pq, {0, 1e6, 0, 0, 0, 0, 1.1}, 3270},
      {"Pq above pcr", st::pq, {0, f.pcr * 1.001, 0, 0, 0, 0, 0.5}, 3271},
      {"Pq below plowest", st::pq, {0, f.plowest * 0.99, 0, 0, 0, 0, 0.5}, 3272},
      {"Tq q < 0", st::tq, {300, 0, 0, 0, 0, 0, -1e-9}, 3275},
      {"Tq above tcr", st::tq, {f.tcr + 1e-6, 0, 0, 0, 0, 0, 0.5}, 3276},
      {"Tq below tlowest", st::tq, {f.tlowest - 1e-6, 0, 0, 0, 0, 0, 0.5}, 3277},
      {"vq q > 1", st::vq, {0, 0, 1e-3, 0, 0, 0, 2}, 3280},
      {"vq above the largest volume", st::vq, {0, 0, 1e3, 0, 0, 0, 0.5}, 3281},
      {"vq below the smallest volume", st::vq, {0, 0, 1e-5, 0, 0, 0, 0.5}, 3282},
      {"Ts above thighest", st::ts, {1000.001, 0, 0, 0, 0, 50, 0}, 3180},
      {"Ts below the entropy at phighest", st::ts, {300, 0, 0, 0, 0, l.s - 500, 0}, 3200},
      {"Ts above the entropy at plowest", st::ts, {300, 0, 0, 0, 0, 500, 0}, 3201},
      {"Tv below tlowest", st::tv, {f.tlowest - 1, 0, 1e-3, 0, 0, 0, 0}, 3181},
      {"Tv above vmax", st::tv, {300, 0, 1e6, 0, 0, 0, 0}, 3190},
      {"Tv below vmin", st::tv, {300, 0, 1e-5, 0, 0, 0, 0}, 3191},
      {"vP above phighest", st::vp, {0, f.phighest * 1.01, 1e-4, 0, 0, 0, 0}, 3185},
      {"vP below plowest", st::vp, {0, f.plowest * 0.99, 1e-4, 0, 0, 0, 0}, 3186},
      {"vP above v(thighest, P)", st::vp, {0, 1e5, 1.0, 0, 0, 0, 0}, 3205},
      {"vP below v(tlowest, P)", st::vp, {0, 1e5, 1e-5, 0, 0, 0, 0}, 3206},
  };
  for (auto c : cases) EXPECT_EQ(run(c.solver, c.in), c.want) << c.what;
}

TEST_F(PureState, RangeChecksIncludeTheirLimits) {
  const auto& f = cx.fluid;
  int s = -1;
  cx_range::cx_checktrange(f.thighest, s);
  EXPECT_EQ(s, 0);
  cx_range::cx_checktrange(f.tlowest, s);
  EXPECT_EQ(s, 0);
  cx_range::cx_checktrange(f.thighest + 1e-9, s);
  EXPECT_EQ(s, 3180);
  cx_range::cx_checkprange(f.phighest, s);
  EXPECT_EQ(s, 0);
  cx_range::cx_checkprange(f.plowest, s);
  EXPECT_EQ(s, 0);
  double vmin = 0, vmax = 0;
  cx_range::cx_checkvrange(300, 1e-3, vmin, vmax, s);
  EXPECT_EQ(s, 0);
  cx_range::cx_checkvrange(300, 0.9999995 * vmin, vmin, vmax, s);
  EXPECT_EQ(s, 0);
  cx_range::cx_checkvrange(300, 0.999998 * vmin, vmin, vmax, s);
  EXPECT_EQ(s, 3191);
  cx_range::cx_checkvrange(300, vmax * (1 + 1e-12), vmin, vmax, s);
  EXPECT_EQ(s, 3190);
  // At the lowest temperature the upper volume is that of the saturated vapour.
  cx_range::cx_checkvrange(f.tlowest, 1e-3, vmin, vmax, s);
  EXPECT_EQ(vmax, tq(f.tlowest, 1).v);
}

TEST_F(PureState, VqBracketsBelowTheCriticalTemperature) {
  // The saturated-liquid volume just below the critical point is outside the search
  // that starts at 0.999 tcr: such a volume is a code, never a wrong state.
  const S7 l = tq(0.9995 * cx.fluid.tcr, 0);
  S7 x;
  x.v = l.v;
  EXPECT_EQ(run(st::vq, x), 3283);
}

// The state entry of the library.
struct Entry {
  int code = 1, err = 0;
  double s[7] = {};
  double d[7], x[20], y[20], lnphi[20];
  Entry() {
    for (double& e : d) e = -1;
    for (double& e : x) e = -2;
    for (double& e : y) e = -3;
    for (double& e : lnphi) e = -4;
  }
  void call() {
    cx3_tmdprop(&code, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &d[0], &d[1], &d[2], &d[3], &d[4], &d[5],
                &d[6], x, y, lnphi, &err);
  }
};

TEST_F(PureState, TheStateEntryDispatchesAndAddsTheSecondaryProperties) {
  Entry e;
  e.s[0] = 300;
  e.s[1] = 1e5;
  e.call();
  ASSERT_EQ(e.err, 0);
  const S7 ref = tp(300, 1e5);
  EXPECT_EQ(e.s[2], ref.v);
  EXPECT_EQ(e.s[6], 1);
  EXPECT_EQ(e.x[0], 1);
  EXPECT_EQ(e.y[0], 1);
  EXPECT_EQ(e.x[1], -2);  // beyond n nothing is written
  double a = 0, b = 0, lnphi = 0;
  int err = 0;
  cx_ab_module::calc_ab(0, 300, a, b);
  cx_fugacity::calc_lnfi_ptv(a, b, 1e5, 300, ref.v, lnphi, err);
  EXPECT_EQ(e.lnphi[0], lnphi);
  EXPECT_LT(e.d[2], 0);  // dP/dv
  // A negative code other than -1 and -2 is code 1.
  Entry m;
  m.code = -5;
  m.s[0] = 300;
  m.s[1] = 1e5;
  m.call();
  EXPECT_EQ(m.err, 0);
  EXPECT_EQ(std::memcmp(m.s, e.s, sizeof e.s), 0);
  EXPECT_EQ(std::memcmp(m.d, e.d, sizeof e.d), 0);
}

TEST_F(PureState, Code14EvaluatesAtTheGivenStateOrKeepsTheCallersError) {
  const S7 ref = tp(320, 2e5);
  Entry e;
  e.code = 14;
  e.s[0] = ref.T;
  e.s[1] = ref.P;
  e.s[2] = ref.v;
  e.call();
  EXPECT_EQ(e.err, 0);
  EXPECT_EQ(e.x[0], 1);
  EXPECT_GT(e.d[0], 0);  // cv
  Entry f;
  f.code = 14;
  f.err = 5;
  f.call();
  EXPECT_EQ(f.err, 5);
  EXPECT_EQ(f.d[0], -1);
  Entry g;
  g.code = 16;
  g.err = 7;
  g.call();
  EXPECT_EQ(g.err, 7);
}

TEST_F(PureState, AFailingRequestLeavesTheCallersOutputs) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    int code;
    double T, P, v, q;
    int want;
  } cases[] = {
      {"Tq above tcr", 12, 400, 0, 0, 0.5, 3276}, {"Tv below vmin", 2, 300, 0, 1e-6, 0, 3191},
      {"NaN T", 1, nan, 1e5, 0, 0, 155},         {"NaN v", 4, 0, 1e5, nan, 0, 155},
      {"NaN q", 11, 0, 1e5, 0, nan, 155},        {"infinite P", 1, 300, INFINITY, 0, 0, 155},
  };
  for (const auto& c : cases) {
    Entry e;
    e.code = c.code;
    e.s[0] = c.T;
    e.s[1] = c.P;
    e.s[2] = c.v;
    e.s[6] = c.q;
    e.call();
    EXPECT_EQ(e.err, c.want) << c.what;
    for (double d : e.d) EXPECT_EQ(d, -1) << c.what;
    EXPECT_EQ(e.x[0], -2) << c.what;
    EXPECT_EQ(e.y[0], -3) << c.what;
    EXPECT_EQ(e.lnphi[0], -4) << c.what;
  }
}

TEST_F(PureState, TheSinglePhaseEntry) {
  int code = 1, err = 0;
  double s[6] = {300, 1e5, 0, 0, 0, 0}, d[7] = {};
  cx3_tmdprop_1ph(&code, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &d[0], &d[1], &d[2], &d[3], &d[4], &d[5],
                  &d[6], &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(s[2], tp(300, 1e5).v);
  for (int c : {11, 12, 14, 0}) {
    int e2 = 9;
    cx3_tmdprop_1ph(&c, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6],
                    &e2);
    EXPECT_EQ(e2, 9) << c;
  }
  code = 9;
  s[4] = NAN;
  cx3_tmdprop_1ph(&code, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &d[0], &d[1], &d[2], &d[3], &d[4], &d[5], &d[6],
                  &err);
  EXPECT_EQ(err, 155);
}

TEST_F(PureState, SaturationPressureWithANewKappa1) {
  const double k1 = component("propane").kappa1;
  double p0 = 0, p1 = 0, T = 300;
  int err = 0;
  cx3_psat_k1(&k1, &T, &p0, &err);
  ASSERT_EQ(err, 0);
  EXPECT_DOUBLE_EQ(p0, tq(300, 0).P);
  const double k2 = k1 + 0.05;
  cx3_psat_k1(&k2, &T, &p1, &err);
  EXPECT_EQ(err, 0);
  // A larger kappa1 raises alpha (and a) below Tc: a lower saturation pressure,
  // and the new value stays in the store.
  EXPECT_LT(p1, p0);
  EXPECT_EQ(cx.fluid.k1[0], k2);
  double keep = 123, Thot = 400;
  cx3_psat_k1(&k1, &Thot, &keep, &err);
  EXPECT_EQ(err, 102);
  EXPECT_EQ(keep, 123);
}

TEST(Entry, VersionAndBanner) {
  int v[4] = {};
  cx3_getversion(v);
  EXPECT_EQ(v[0], 3);
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(v[2], 1);
  EXPECT_EQ(v[3], 9);
  testing::internal::CaptureStdout();
  cubix_sub();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " ****** Hello from the Cubix       ******\n");
  uninit_cubix();
}

}  // namespace
