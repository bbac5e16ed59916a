// (T, v), (T, s) and (v, P) against the (T, P) solver: one table of states of
// a pure fluid and a binary, one-phase and two-phase.
#include <cmath>
#include <string>

#include "freecubix/fixture.hpp"

using namespace fcx_test;

TEST(FreecubixStateSolvers, RoundTripsThroughTp) {
  struct Case {
    bool mixture;
    double T, P, q;  // q >= 0: the two-phase state (T, q) instead of (T, P)
  } cases[] = {
      {false, 350, 10e5, -1}, {false, 450, 1e5, -1}, {false, 650, 60e5, -1}, {false, 400, 0, 0.4},
      {true, 350, 10e5, -1},  {true, 450, 1e5, -1},  {true, 650, 60e5, -1},  {true, 400, 0, 0.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mixture ? "mixture" : "pure") + " T " + std::to_string(c.T) + " P " +
                 std::to_string(c.P) + " q " + std::to_string(c.q));
    if (c.mixture)
      ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
    else
      ASSERT_EQ(setup({{"benzene", 1}}), 0);
    Sv ref{};
    ref[kT] = c.T;
    if (c.q >= 0) {
      ref[kQ] = c.q;
      ASSERT_TRUE(ok(tvfrac(ref)));
    } else {
      ref[kP] = c.P;
      ASSERT_TRUE(ok(tp(ref)));
    }
    const bool two_phase = c.q > 0;
    Sv a{};
    a[kT] = c.T;
    a[kV] = ref[kV];
    int st = tv(a);
    ASSERT_TRUE(ok(st)) << st;
    EXPECT_EQ(st, two_phase ? 28 : 0);
    EXPECT_NEAR(a[kP], ref[kP], 1e-8 * ref[kP]);
    EXPECT_NEAR(a[kH], ref[kH], 1e-8 * std::fabs(ref[kH]) + 1e-6);
    EXPECT_NEAR(a[kQ], two_phase ? c.q : ref[kQ], 1e-8);
    if (two_phase && !c.mixture) {
      EXPECT_EQ(a[kCv], 0);
      for (int k = kDpdt; k <= kDcvdt; ++k) EXPECT_EQ(a[k], kNotAvailable);
    }
    Sv b{};
    b[kT] = c.T;
    b[kS] = ref[kS];
    st = ts(b);
    ASSERT_TRUE(ok(st)) << st;
    EXPECT_NEAR(b[kP], ref[kP], 1e-8 * ref[kP]);
    EXPECT_NEAR(b[kV], ref[kV], 1e-7 * ref[kV]);
    Sv d{};
    d[kV] = ref[kV];
    d[kP] = ref[kP];
    st = vp(d);
    ASSERT_TRUE(ok(st)) << st;
    EXPECT_NEAR(d[kT], c.T, 1e-8 * c.T);
    EXPECT_NEAR(d[kH], ref[kH], 1e-7 * std::fabs(ref[kH]) + 1e-5);
    for (auto [solver, slot] : {std::pair<Solver, int>{pu, kU}, {ph, kH}, {ps, kS}}) {
      Sv e{};
      e[kP] = ref[kP];
      e[slot] = ref[slot];
      st = solver(e);
      ASSERT_TRUE(ok(st)) << st << " slot " << slot;
      EXPECT_NEAR(e[kT], c.T, 1e-8 * c.T) << slot;
      EXPECT_NEAR(e[kV], ref[kV], 1e-7 * ref[kV]) << slot;
      EXPECT_NEAR(e[kQ], ref[kQ], 1e-7) << slot;
    }
  }
}

TEST(FreecubixStateSolvers, RangeCodes) {
  ASSERT_EQ(setup({{"benzene", 1}}), 0);
  const Fluid& f = g.fluid;
  Sv s{};
  s[kT] = 400;
  s[kV] = 1e-6;  // below the volume at pmaxmix
  EXPECT_EQ(tv(s), 161);
  double vmin, vmax;
  int st = -1;
  checkvrange(400, 10.0, vmin, vmax, st);
  EXPECT_EQ(st, 0);  // above the low-pressure volume passes
  s = Sv{};
  s[kT] = f.tmaxmix + 1;
  s[kS] = 0;
  EXPECT_EQ(ts(s), 158);
  s = Sv{};
  s[kP] = f.pminmix * 0.5;
  s[kV] = 1;
  EXPECT_EQ(vp(s), 165);
  s[kP] = f.pmaxmix * 1.01;
  EXPECT_EQ(vp(s), 166);
  s[kP] = 1e5;
  s[kV] = 1e3;
  EXPECT_EQ(vp(s), 171);
  // Isobaric range codes: below the value at tminmix, above the value at tmaxmix.
  struct {
    Solver solver;
    int slot;
    double w;
    int code;
  } cases[] = {{pu, kU, -1e9, 181}, {pu, kU, 1e9, 182}, {ph, kH, -1e9, 179},
               {ph, kH, 1e9, 180},  {ps, kS, -1e6, 198}, {ps, kS, 1e6, 199}};
  for (const auto& c : cases) {
    Sv e{};
    e[kP] = 1e5;
    e[c.slot] = c.w;
    EXPECT_EQ(c.solver(e), c.code) << c.slot << " " << c.w;
  }
  // At the saturated-vapour value: the dew state without a search.
  Sv d{};
  d[kP] = 2e5;
  d[kQ] = 1;
  ASSERT_EQ(pvfrac(d), 0);
  Sv e{};
  e[kP] = 2e5;
  e[kH] = d[kH];
  EXPECT_EQ(ph(e), 0);
  EXPECT_EQ(e[kQ], 1);
  EXPECT_EQ(e[kT], d[kT]);
}
