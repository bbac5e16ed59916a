// (T, v), (T, s) and (v, P) against the (T, P) solver: one table of states of
// a pure fluid and a binary, one-phase and two-phase.
#include <cmath>
#include <initializer_list>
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
    for (auto [solver, slot] : {std::pair<Solver, int>{vu, kU}, {vh, kH}, {vs, kS}}) {
      Sv e{};
      e[kV] = ref[kV];
      e[slot] = ref[slot];
      st = solver(e);
      ASSERT_TRUE(ok(st)) << st << " slot " << slot;
      EXPECT_EQ(st, two_phase ? 28 : 0) << slot;
      EXPECT_NEAR(e[kT], c.T, 1e-8 * c.T) << slot;
      EXPECT_NEAR(e[kP], ref[kP], 1e-8 * ref[kP]) << slot;
      EXPECT_NEAR(e[kQ], ref[kQ], 1e-7) << slot;
    }
    Sv hsv{};
    hsv[kH] = ref[kH];
    hsv[kS] = ref[kS];
    st = hs(hsv);
    ASSERT_TRUE(ok(st)) << st << " hs";
    EXPECT_EQ(st, two_phase ? 28 : 0);
    EXPECT_NEAR(hsv[kT], c.T, 1e-8 * c.T);
    EXPECT_NEAR(hsv[kP], ref[kP], 1e-8 * ref[kP]);
    EXPECT_NEAR(hsv[kV], ref[kV], 1e-7 * ref[kV]);
    EXPECT_NEAR(hsv[kQ], ref[kQ], 1e-7);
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

// A liquid isochore meets pmaxmix at some T*: the (v, P) solver must find the
// states between P(T* - 1 mK, v) and pmaxmix too, the high ends of the
// isochoric solvers among them.
TEST(FreecubixStateSolvers, VpNearTheUpperPressureOnALiquidIsochore) {
  ASSERT_EQ(setup({{"benzene", 1}}), 0);
  const Fluid& f = g.fluid;
  Sv liq = state(350, 10e5);
  ASSERT_EQ(tp(liq), 0);
  const double v = liq[kV];
  for (double P : {f.pmaxmix, f.pmaxmix - 100, f.pmaxmix - f.pmaxmix * 1e-5, f.pmaxmix - 5e3}) {
    SCOPED_TRACE(P);
    Sv s{};
    s[kV] = v;
    s[kP] = P;
    ASSERT_EQ(vp(s), 0);
    Sv back = state(s[kT], P);
    ASSERT_EQ(tp(back), 0);
    EXPECT_NEAR(back[kV], v, 1e-9 * v);
    EXPECT_NEAR(back[kH], s[kH], 1e-6 * std::fabs(s[kH]));
  }
}

// The strict range codes of the isochoric solvers, at their bounds and past
// them: a liquid isochore (its high end on pmaxmix) and a vapour one (high end
// on tmaxmix).
TEST(FreecubixStateSolvers, IsochoricRangeCodes) {
  ASSERT_EQ(setup({{"benzene", 1}}), 0);
  const Fluid& f = g.fluid;
  Sv top = state(f.tmaxmix, f.pminmix), bottom = state(f.tminmix, f.pmaxmix), vm = state(f.tmaxmix, f.pmaxmix);
  ASSERT_TRUE(ok(tp(top)));
  ASSERT_TRUE(ok(tp(bottom)));
  ASSERT_TRUE(ok(tp(vm)));
  Sv liq = state(350, 10e5), gas = state(600, 1e5);
  ASSERT_EQ(tp(liq), 0);
  ASSERT_EQ(tp(gas), 0);
  ASSERT_GT(gas[kV], vm[kV]);
  ASSERT_LT(liq[kV], vm[kV]);
  struct Family {
    Solver solver;
    int slot;
    int codes[5];
    double p1, p2;
  } fams[] = {
      {vu, kU, {183, 184, 185, 186, 187}, f.pminmix + f.pminmix * 1e-5, f.pmaxmix - f.pmaxmix * 1e-5},
      {vh, kH, {188, 189, 190, 191, 192}, f.pminmix + f.pminmix / 1000, f.pmaxmix - 100},
      {vs, kS, {193, 194, 195, 196, 197}, f.pminmix + f.pminmix / 1000, f.pmaxmix - 100},
  };
  auto run = [](Solver solver, int slot, double v, double w) {
    Sv s{};
    s[kV] = v;
    s[slot] = w;
    return solver(s);
  };
  for (const auto& fam : fams) {
    SCOPED_TRACE(fam.slot);
    const double w_liq = liq[fam.slot];
    EXPECT_EQ(run(fam.solver, fam.slot, top[kV] * (1 + 1e-9), w_liq), fam.codes[0]);
    EXPECT_EQ(run(fam.solver, fam.slot, bottom[kV] * (1 - 1e-9), w_liq), fam.codes[1]);
    // The ends of each isochore and the values just past them.
    for (const Sv* st : {&liq, &gas}) {
      Sv lo{};
      lo[kV] = (*st)[kV];
      lo[kP] = fam.p1;
      ASSERT_TRUE(ok(vp(lo)));
      const double w1 = lo[fam.slot];
      const double step = 1e-6 * std::fabs(w1) + 1e-6;
      EXPECT_EQ(run(fam.solver, fam.slot, lo[kV], w1 - step), fam.codes[2]);
      EXPECT_TRUE(ok(run(fam.solver, fam.slot, lo[kV], w1 + step)));
      Sv hi{};
      hi[kV] = (*st)[kV];
      int code;
      if (st == &gas) {
        hi[kT] = f.tmaxmix;
        ASSERT_TRUE(ok(tv(hi)));
        code = fam.codes[3];
      } else {
        hi[kP] = fam.p2;
        ASSERT_TRUE(ok(vp(hi)));
        code = fam.codes[4];
      }
      const double w2 = hi[fam.slot];
      const double step2 = 1e-6 * std::fabs(w2) + 1e-6;
      EXPECT_EQ(run(fam.solver, fam.slot, hi[kV], w2 + step2), code);
      Sv in{};
      in[kV] = hi[kV];
      in[fam.slot] = w2 - step2;
      EXPECT_TRUE(ok(fam.solver(in)));
      EXPECT_NEAR(in[kT], hi[kT], 1e-3);
    }
  }
}

// (h, s): the range codes just past the four corners, a state whose upper
// pressure end comes from the isotherm tmaxmix, and the stored critical volume
// of a mixture after a call.
TEST(FreecubixStateSolvers, HsRangeAndEnds) {
  ASSERT_EQ(setup({{"benzene", 1}}), 0);
  const Fluid& f = g.fluid;
  // The lowest h of the range: the saturated liquid at tminmix (a cold liquid's h
  // rises with P).
  Sv hot = state(f.tmaxmix, f.pminmix), cold{};
  cold[kT] = f.tminmix;
  cold[kQ] = 0;
  ASSERT_TRUE(ok(tp(hot)));
  ASSERT_TRUE(ok(tvfrac(cold)));
  Sv mid = state(500, 5e5);
  ASSERT_EQ(tp(mid), 0);
  Sv lo{}, hi{};
  lo[kP] = f.pminmix;
  lo[kH] = mid[kH];
  hi[kP] = f.pmaxmix;
  hi[kH] = mid[kH];
  ASSERT_TRUE(ok(ph(lo)));
  ASSERT_TRUE(ok(ph(hi)));
  const struct {
    double h, s;
    int code;
  } cases[] = {
      {hot[kH] + 1e-3, mid[kS], 175},
      {cold[kH] - 1e-3, mid[kS], 176},
      {mid[kH], lo[kS] + 1e-6, 177},
      {mid[kH], hi[kS] - 1e-6, 178},
  };
  for (const auto& c : cases) {
    Sv s{};
    s[kH] = c.h;
    s[kS] = c.s;
    EXPECT_EQ(hs(s), c.code) << c.h << " " << c.s;
  }
  // Hot, thin gas: s above s(tmaxmix, pmaxmix), so the search starts on the
  // isotherm tmaxmix.
  Sv top = state(f.tmaxmix, f.pmaxmix), gas = state(f.tmaxmix - 20, 2e5);
  ASSERT_TRUE(ok(tp(top)));
  ASSERT_EQ(tp(gas), 0);
  ASSERT_GT(gas[kS], top[kS]);
  Sv s{};
  s[kH] = gas[kH];
  s[kS] = gas[kS];
  ASSERT_EQ(hs(s), 0);
  EXPECT_NEAR(s[kT], gas[kT], 1e-8 * gas[kT]);
  EXPECT_NEAR(s[kP], 2e5, 1e-8 * 2e5);
  // Its isenthalp leaves the range at tmaxmix before pmaxmix: an entropy below
  // what it reaches there fails, it is not answered.
  Sv under{};
  under[kH] = gas[kH];
  under[kS] = top[kS] - 1;
  EXPECT_FALSE(ok(hs(under)));
  // A mixture's stored critical volume becomes the vapour root at the stored
  // critical point.
  ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
  Sv c{};
  int st = 0;
  calc_allpropsmix(g.fluid.tcr, g.fluid.pcr, g.fluid.z.data(), 1, c[kV], c[kH], c[kS], c[kU], c[kCv], c[kCp],
                   c[kDpdt], c[kDpdv], c[kD2pdt2], c[kD2pdv2], c[kD2pdvdt], c[kDcvdt], st);
  ASSERT_EQ(st, 0);
  Sv m = state(450, 3e5);
  ASSERT_TRUE(ok(tp(m)));
  Sv back{};
  back[kH] = m[kH];
  back[kS] = m[kS];
  ASSERT_TRUE(ok(hs(back)));
  EXPECT_EQ(g.fluid.vcr, c[kV]);
  EXPECT_NEAR(back[kT], 450, 1e-6);
}

// Methanol/water at 7.55 MPa: the dew-temperature substitution collapses onto
// the feed there (its trivial solution), and the second attempt finds the dew
// point, a state of equal fugacities. A compressed liquid, a vapour between
// the dew point and the critical temperature, and a gas at or above it, which
// (T, P) takes as vapour without saturation, come back from (P, u), (P, h),
// (P, s) and (v, P).
TEST(FreecubixStateSolvers, StatesWithoutADewPoint) {
  ASSERT_EQ(setup({{"methanol", 0.5}, {"water", 0.5}}), 0);
  const double P = 7.5525e6;
  Sv dew{};
  dew[kP] = P;
  dew[kQ] = 1;
  ASSERT_EQ(pvfrac(dew), 0);
  EXPECT_GT(dew[kT], 525);
  EXPECT_LT(dew[kT], 535);
  {
    double pl[10], pv[10];
    int st = 0;
    const double* x = g.compositions.x.data();
    const double* y = g.fluid.z.data();
    calc_fimix(x, P, dew[kT], 0, pl, st);
    calc_fimix(y, P, dew[kT], 1, pv, st);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(std::log(x[i] * pl[i] / (y[i] * pv[i])), 0, 1e-8);
    EXPECT_GT(std::fabs(x[0] - y[0]), 0.1);
  }
  const struct {
    double T;
    int status;
  } cases[] = {{347.97, 0}, {450, 0}, {545, 0}, {g.fluid.tcr, 0}, {585, 0}, {637.95, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.T);
    Sv ref = state(c.T, P);
    ASSERT_EQ(tp(ref), 0);
    for (auto [solver, slot] : {std::pair<Solver, int>{pu, kU}, {ph, kH}, {ps, kS}, {vp, kV}}) {
      Sv e{};
      e[kP] = P;
      e[slot] = ref[slot];
      ASSERT_EQ(solver(e), c.status) << slot;
      if (c.status != 0) continue;
      EXPECT_NEAR(e[kT], c.T, 1e-8 * c.T) << slot;
      EXPECT_NEAR(e[kV], ref[kV], 1e-8 * ref[kV]) << slot;
      EXPECT_NEAR(e[kH], ref[kH], 1e-8 * std::fabs(ref[kH]) + 1e-6) << slot;
      EXPECT_EQ(e[kQ], ref[kQ]) << slot;
    }
  }
}

// Above a mixture's own critical pressure, which lies well below the pseudo-
// critical pcr for methanol/water (151 bar), a pressure has no bubble point: the
// isobaric solvers refused its liquids ("BubbleT: trivial solution") and now
// search them with (T, P) alone.
TEST(FreecubixStateSolvers, LiquidsWithoutABubblePoint) {
  ASSERT_EQ(setup({{"methanol", 0.5}, {"water", 0.5}}), 0);
  const double P = 14.5e6;
  ASSERT_LT(P, g.fluid.pcr);
  Sv bub{};
  bub[kP] = P;
  bub[kQ] = 0;
  ASSERT_FALSE(ok(pvfrac(bub)));
  for (double T : {348.0, 420.0}) {
    SCOPED_TRACE(T);
    Sv ref = state(T, P);
    ASSERT_EQ(tp(ref), 0);
    for (auto [solver, slot] : {std::pair<Solver, int>{pu, kU}, {ph, kH}, {ps, kS}}) {
      Sv e{};
      e[kP] = P;
      e[slot] = ref[slot];
      ASSERT_EQ(solver(e), 0) << slot;
      EXPECT_NEAR(e[kT], T, 1e-8 * T) << slot;
      EXPECT_NEAR(e[kV], ref[kV], 1e-8 * ref[kV]) << slot;
    }
  }
}

// The isobaric solvers hold the saturation ends of their pressure while they
// search the vapour fraction, and only then: after a two-phase (P, h) request
// another fluid's two-phase state at the same pressure is its own.
TEST(FreecubixStateSolvers, TwoPhaseIsobarEndsLastOneSearch) {
  const double P = 1.25e5;
  auto two_phase = [&](double q) {
    Sv r{};
    r[kP] = P;
    r[kQ] = q;
    EXPECT_EQ(pvfrac(r), 28);
    return r;
  };
  ASSERT_EQ(setup({{"methanol", 0.3}, {"water", 0.7}}), 0);
  const Sv fresh = two_phase(0.5);
  ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
  Sv e{};
  e[kP] = P;
  e[kH] = two_phase(0.3)[kH];
  ASSERT_EQ(ph(e), 28);
  EXPECT_NEAR(e[kQ], 0.3, 1e-7);
  ASSERT_EQ(setup({{"methanol", 0.3}, {"water", 0.7}}), 0);
  const Sv after = two_phase(0.5);
  EXPECT_EQ(after[kT], fresh[kT]);
  EXPECT_EQ(after[kH], fresh[kH]);
}

// (h, s) of cold liquids: near tminmix a liquid's h rises with P, so a liquid at
// a moderate pressure lies below h(tminmix, pmaxmix) and is still in the range.
// Each state comes back; an h below the liquid's lowest h on tminmix is refused.
TEST(FreecubixStateSolvers, HsColdLiquidsComeBack) {
  struct Case {
    const char* what;
    bool mixture;
    double dT;      // above tminmix
    double P;       // Pa; 0: the bubble point at T
    double factor;  // P = factor * bubble pressure when P is 0 and factor > 0
  } cases[] = {
      {"compressed", false, 1, 10e5, 0},    {"compressed", false, 1, 100e5, 0},
      {"compressed", false, 20, 50e5, 0},   {"just above the bubble point", false, 5, 0, 1.1},
      {"saturated", false, 1, 0, 0},        {"saturated", false, 20, 0, 0},
      {"compressed", true, 1, 10e5, 0},     {"compressed", true, 3, 100e5, 0},
      {"just above the bubble point", true, 5, 0, 1.1},
  };
  for (const auto& c : cases) {
    if (c.mixture)
      ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
    else
      ASSERT_EQ(setup({{"benzene", 1}}), 0);
    const Fluid& f = g.fluid;
    const double T = f.tminmix + c.dT;
    SCOPED_TRACE(std::string(c.what) + (c.mixture ? " mixture" : " pure") + " T " + std::to_string(T) + " P " +
                 std::to_string(c.P));
    Sv ref{};
    ref[kT] = T;
    if (c.P > 0 || c.factor > 0) {
      double P = c.P;
      if (P == 0) {
        Sv b{};
        b[kT] = T;
        b[kQ] = 0;
        ASSERT_TRUE(ok(tvfrac(b)));
        P = c.factor * b[kP];
      }
      ref[kP] = P;
      ASSERT_EQ(tp(ref), 0);
    } else {
      ref[kQ] = 0;
      ASSERT_TRUE(ok(tvfrac(ref)));
    }
    Sv cold = state(f.tminmix, f.pmaxmix);
    ASSERT_TRUE(ok(tp(cold)));
    ASSERT_LT(ref[kH], cold[kH]);  // below h(tminmix, pmaxmix): the case this is about
    Sv s{};
    s[kH] = ref[kH];
    s[kS] = ref[kS];
    const int st = hs(s);
    ASSERT_TRUE(ok(st)) << st;
    EXPECT_NEAR(s[kT], T, 1e-7 * T);
    EXPECT_NEAR(s[kP], ref[kP], 1e-6 * ref[kP]);
    EXPECT_NEAR(s[kV], ref[kV], 1e-7 * ref[kV]);
  }
  // Below the saturated liquid at tminmix (its lowest h there): refused.
  ASSERT_EQ(setup({{"benzene", 1}}), 0);
  Sv low{};
  low[kT] = g.fluid.tminmix;
  low[kQ] = 0;
  ASSERT_TRUE(ok(tvfrac(low)));
  Sv s{};
  s[kH] = low[kH] - 1;
  s[kS] = low[kS];
  EXPECT_EQ(hs(s), 176);
}

// A liquid just above tminmix: its isochore leaves the range at tminmix before its
// pressure falls to the range's lowest (the (v, u/h/s) solvers' lower end answered 170,
// "v smaller than vmin(P, Tmin)") or, above the critical pressure, before it rises to the
// critical pressure ((v, P) answered 107, "root not bracketed"). tminmix is then the end.
TEST(FreecubixStateSolvers, VolumePairsOfLiquidsJustAboveTheLowestTemperature) {
  for (const bool mixture : {false, true}) {
    if (mixture)
      ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
    else
      ASSERT_EQ(setup({{"benzene", 1}}), 0);
    const Fluid& f = g.fluid;
    for (double P : {0.1 * f.pcr, 0.9 * f.pcr, 2.0 * f.pcr, 5.0 * f.pcr})
      for (double dT : {0.01, 0.17}) {
        SCOPED_TRACE(std::string(mixture ? "mixture" : "pure") + " tminmix + " + std::to_string(dT) + " K, " +
                     std::to_string(P) + " Pa");
        Sv ref = state(f.tminmix + dT, P);
        ASSERT_EQ(tp(ref), 0);
        struct Pair {
          const char* name;
          int (*solver)(Sv&);
          int slot;
        } pairs[] = {{"vP", vp, kP}, {"vu", vu, kU}, {"vh", vh, kH}, {"vs", vs, kS}};
        for (const auto& p : pairs) {
          Sv x{};
          x[kV] = ref[kV];
          x[p.slot] = ref[p.slot];
          const int st = p.solver(x);
          ASSERT_TRUE(ok(st)) << p.name << " " << st;
          EXPECT_NEAR(x[kT], ref[kT], 1e-7 * ref[kT]) << p.name;
          EXPECT_NEAR(x[kP], ref[kP], 1e-6 * ref[kP]) << p.name;
        }
      }
  }
}

// Nitrogen by its h and s where the range test or the search's end missed it:
// - above its inversion temperature a gas's h at tmaxmix rises with P: at 999 K and 30
//   to 68 bar it lies above h(tmaxmix, pminmix), which (h, s) took for the highest h of
//   the range (175, "h is greater than h(Tmax, Pmin)");
// - a dense vapour (91.5 K at 3.4 bar, 128.7 K at 30.5 bar) has h above the critical
//   state's, whose search ran from the pressure where the isentrope meets tmaxmix, above
//   the pressure beyond which the isenthalp lies below tminmix ("Function Ph: h smaller
//   than hmin(Tmin, P)", 179).
TEST(FreecubixStateSolvers, HsOfNitrogenAtTheEndsOfTheSearch) {
  ASSERT_EQ(setup({{"nitrogen", 1}}), 0);
  const std::pair<double, double> states[] = {{999.0, 30.51e5},  {999.0, 37.29e5},   {999.0, 67.8e5},
                                              {990.0, 150e5},    {91.495, 3.39e5},   {113.58, 16.95e5},
                                              {128.724, 30.51e5}, {128.724, 37.29e5}};
  for (auto [T, P] : states) {
    SCOPED_TRACE(std::to_string(T) + " K " + std::to_string(P) + " Pa");
    Sv ref = state(T, P);
    ASSERT_EQ(tp(ref), 0);
    Sv x{};
    x[kH] = ref[kH];
    x[kS] = ref[kS];
    const int st = hs(x);
    ASSERT_TRUE(ok(st)) << st;
    EXPECT_NEAR(x[kT], T, 1e-7 * T);
    EXPECT_NEAR(x[kP], P, 1e-6 * P);
  }
}

// (h, s) of two-phase methanol/water: the search over P met an isobar between the
// mixture's own critical pressure and the pseudo-critical pcr, where it has no bubble
// point ("BubbleP: trivial solution"), although the states lie at 0.1 to 3 bar. The
// bracket is then scanned for evaluable ends around the state.
TEST(FreecubixStateSolvers, HsOfWetStatesPastIsobarsWithoutABubblePoint) {
  ASSERT_EQ(setup({{"methanol", 0.5}, {"water", 0.5}}), 0);
  for (auto [T, q] : {std::pair{315.34, 0.2}, {339.4, 0.8}, {387.51, 0.8}, {411.56, 0.5}}) {
    SCOPED_TRACE(std::to_string(T) + " K, q " + std::to_string(q));
    Sv ref{};
    ref[kT] = T;
    ref[kQ] = q;
    ASSERT_TRUE(ok(tvfrac(ref)));
    Sv x{};
    x[kH] = ref[kH];
    x[kS] = ref[kS];
    const int st = hs(x);
    ASSERT_TRUE(ok(st)) << st;
    EXPECT_NEAR(x[kT], T, 1e-6 * T);
    EXPECT_NEAR(x[kQ], q, 1e-6);
  }
}

// Below its critical temperature a component's alpha function carries the kappa1
// term, above it not: along an isobar h, s and u jump there. Where the jump rises
// (kappa1 < 0: methanol, water, ethanol) a value inside it belongs to no state of
// the isobar, and the isobaric searches closed in on the jump and answered the
// critical temperature with the given value beside the other properties of one
// side (methanol at 100 bar: h -283.8 kJ/kg given, s of the liquid); (h, s)
// answered states whose h and s were not the given ones (methanol 0.5 K below tc
// at 0.95 pc: h 20.0 for 30.4 kJ/kg). Every answer now has the given values; where
// the jump falls (propane, benzene) states on both sides have them.
TEST(FreecubixStateSolvers, AnswersNearTheJumpAtTheCriticalTemperatureHaveTheGivenValues) {
  struct Pair {
    const char* name;
    int (*solver)(Sv&);
    int slot;
  };
  const Pair pairs[] = {{"Ph", ph, kH}, {"Ps", ps, kS}, {"Pu", pu, kU}};
  for (const char* name : {"methanol", "water", "ethanol", "propane", "benzene"}) {
    ASSERT_EQ(setup({{name, 1}}), 0);
    const Fluid& f = g.fluid;
    int refused = 0;
    for (double r : {1.24, 2.0, 5.0}) {
      const double P = r * f.pcr;
      Sv below = state(f.tcr * (1 - 1e-9), P), above = state(f.tcr, P);
      ASSERT_EQ(tp(below), 0);
      ASSERT_EQ(tp(above), 0);
      for (const auto& p : pairs)
        for (double frac : {0.25, 0.5, 0.75}) {
          SCOPED_TRACE(std::string(name) + " " + p.name + " at " + std::to_string(r) + " pc, " +
                       std::to_string(frac) + " of the jump");
          const double w = below[p.slot] + frac * (above[p.slot] - below[p.slot]);
          Sv x{};
          x[kP] = P;
          x[p.slot] = w;
          if (!ok(p.solver(x))) {
            ++refused;
            continue;
          }
          Sv c = state(x[kT], P);
          ASSERT_EQ(tp(c), 0);
          EXPECT_NEAR(c[p.slot], w, 1e-7 * (std::fabs(w) + 1e3));
          EXPECT_NEAR(c[kV], x[kV], 1e-7 * x[kV]);
        }
    }
    if (f.k1[0] < 0) {
      EXPECT_EQ(refused, 27) << name;  // a rising jump: no state has the values
    }
    // (h, s) of states half a kelvin below tc, vapour and liquid.
    for (double r : {0.7, 0.95, 0.999, 1.05, 3.0})
      for (double dT : {-0.5, -0.05}) {
        SCOPED_TRACE(std::string(name) + " hs at tc " + std::to_string(dT) + " K, " + std::to_string(r) + " pc");
        Sv ref = state(f.tcr + dT, r * f.pcr);
        ASSERT_EQ(tp(ref), 0);
        Sv x{};
        x[kH] = ref[kH];
        x[kS] = ref[kS];
        if (!ok(hs(x))) continue;
        Sv c{};  // by (T, v): the answer may be two-phase
        c[kT] = x[kT];
        c[kV] = x[kV];
        ASSERT_TRUE(ok(tv(c)));
        EXPECT_NEAR(c[kP], x[kP], 1e-6 * x[kP]);
        EXPECT_NEAR(c[kH], ref[kH], 1e-5 * (std::fabs(ref[kH]) + 1e3));
        // (benzene 0.05 K below tc at 0.7 pc: 0.4 mK and 31 Pa off, s within 1.4e-6)
        EXPECT_NEAR(c[kS], ref[kS], 1e-5 * (std::fabs(ref[kS]) + 1));
      }
  }
}

// A state at the lowest or highest temperature given back by (v, P), (P, u/h/s) and
// (v, u/h/s): the given value differs from the end state's by the rounding of the
// caller's units (one ulp either way here), and one ulp beyond the end was refused
// ("Function vh: h smaller than hmin(Tmin, Pmin)", "Function vP: v smaller than
// vmin(P, Tmin)"). The end's state is the answer.
TEST(FreecubixStateSolvers, StatesAtTheLowestAndHighestTemperatureComeBack) {
  struct Pair {
    const char* name;
    int (*solver)(Sv&);
    int a, b;
  } pairs[] = {{"vP", vp, kV, kP}, {"Pu", pu, kP, kU}, {"Ph", ph, kP, kH}, {"Ps", ps, kP, kS},
               {"vu", vu, kV, kU}, {"vh", vh, kV, kH}, {"vs", vs, kV, kS}};
  for (const char* name : {"propane", "water", "methanol"}) {
    ASSERT_EQ(setup({{name, 1}}), 0);
    const Fluid& f = g.fluid;
    for (const double T : {f.tminmix, f.tmaxmix})
      for (double r : {0.1, 0.9, 2.0, 5.0}) {
        Sv ref = state(T, r * f.pcr);
        ASSERT_EQ(tp(ref), 0);
        for (const auto& p : pairs)
          for (const double dir : {-1.0, 1.0}) {
            SCOPED_TRACE(std::string(name) + " " + p.name + " at " + std::to_string(T) + " K, " +
                         std::to_string(r) + " pc, one ulp " + (dir < 0 ? "down" : "up"));
            Sv x{};
            x[p.a] = ref[p.a];
            x[p.b] = std::nextafter(ref[p.b], dir * 1e300);
            const int st = p.solver(x);
            EXPECT_TRUE(ok(st)) << st;
            if (!ok(st)) continue;
            EXPECT_NEAR(x[kT], T, 1e-9 * T);
            EXPECT_NEAR(x[kP], ref[kP], 1e-8 * ref[kP]);
            EXPECT_NEAR(x[kV], ref[kV], 1e-8 * ref[kV]);
            EXPECT_NEAR(x[kH], ref[kH], 1e-8 * (std::fabs(ref[kH]) + 1e3));
            EXPECT_EQ(x[kQ], ref[kQ]);
          }
      }
  }
}

// A binary record with a fraction of 0 is its other component alone, whose
// isotherm and isobar jump from the liquid to the vapour at the vapour pressure.
// A search ending there kept the state of the last point it evaluated: (T, s) of
// benzene's saturated liquid (benzene+toluene 1/0 at 365.43 K) answered the
// liquid's pressure with the vapour's volume and q = 1. Each saturated value
// comes back as its own phase.
TEST(FreecubixStateSolvers, SaturatedStatesOfABinaryWithAFractionOfZero) {
  const double T = 365.43;
  ASSERT_EQ(setup({{"benzene", 1}}), 0);
  Sv liq{}, vap{};
  liq[kT] = vap[kT] = T;
  liq[kQ] = 0;
  vap[kQ] = 1;
  ASSERT_TRUE(ok(tvfrac(liq)));
  ASSERT_TRUE(ok(tvfrac(vap)));
  ASSERT_EQ(setup({{"benzene", 1}, {"toluene", 0}}), 0);
  struct Pair {
    const char* name;
    int (*solver)(Sv&);
    int fixed, given;
  };
  const Pair pairs[] = {{"Ts", ts, kT, kS}, {"Ps", ps, kP, kS}, {"Ph", ph, kP, kH}};
  for (const auto& p : pairs)
    for (const Sv* sat : {&liq, &vap}) {
      SCOPED_TRACE(std::string(p.name) + (sat == &liq ? " liquid" : " vapour"));
      Sv x{};
      x[p.fixed] = (*sat)[p.fixed];
      x[p.given] = (*sat)[p.given];
      if (!ok(p.solver(x))) continue;
      EXPECT_NEAR(x[kP], (*sat)[kP], 1e-7 * (*sat)[kP]);
      EXPECT_NEAR(x[kV], (*sat)[kV], 1e-6 * (*sat)[kV]);
      EXPECT_EQ(x[kQ], (*sat)[kQ]);
    }
}

// (v, P) of a liquid between a mixture's own critical pressure and the pseudo-critical
// pcr: no bubble point exists at P, and the solver answered the bubble routine's
// refusal ("BubbleT: trivial solution": methanol/water at 508 K and 143 bar). The
// isobar is searched with (T, P) instead, as the isobaric solvers do.
TEST(FreecubixStateSolvers, VpOfLiquidsAboveTheMixturesOwnCriticalPressure) {
  struct Case {
    const char* other;
    double T, P;  // K, Pa
  } cases[] = {{"methanol", 480, 143e5}, {"methanol", 508, 143e5}, {"methanol", 508, 150e5},
               {"ethanol", 460, 125e5},  {"ethanol", 490, 135e5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.other) + "/water " + std::to_string(c.T) + " K " + std::to_string(c.P) + " Pa");
    ASSERT_EQ(setup({{c.other, 0.5}, {"water", 0.5}}), 0);
    ASSERT_LT(c.P, g.fluid.pcr);
    Sv ref = state(c.T, c.P);
    ASSERT_EQ(tp(ref), 0);
    ASSERT_EQ(ref[kQ], 0);
    Sv bub{};  // no bubble point at this pressure
    bub[kP] = c.P;
    ASSERT_FALSE(ok(pvfrac(bub)));
    Sv x{};
    x[kV] = ref[kV];
    x[kP] = ref[kP];
    const int st = vp(x);
    EXPECT_TRUE(ok(st)) << st;
    if (!ok(st)) continue;
    EXPECT_NEAR(x[kT], c.T, 1e-7 * c.T);
    EXPECT_NEAR(x[kH], ref[kH], 1e-7 * (std::fabs(ref[kH]) + 1e3));
    EXPECT_EQ(x[kQ], 0);
  }
}

namespace {

// Liquids of 0.5/0.5 binaries with water at (T, P).
struct LiquidCase {
  const char* other;
  double T, P;  // K, Pa
};
struct EnergyPair {
  const char* name;
  int (*solver)(Sv&);
  int slot;
};

// Each liquid, given through its slot `fixed` (v or P) and the pair's own slot, comes
// back at its temperature with its other one of v and P and its q.
void expect_liquids_come_back(std::initializer_list<LiquidCase> cases, std::initializer_list<EnergyPair> pairs,
                              int fixed) {
  const int other = fixed == kV ? kP : kV;
  for (const auto& c : cases) {
    ASSERT_EQ(setup({{c.other, 0.5}, {"water", 0.5}}), 0);
    Sv ref = state(c.T, c.P);
    ASSERT_EQ(tp(ref), 0);
    for (const auto& p : pairs) {
      SCOPED_TRACE(std::string(c.other) + "/water " + p.name + " " + std::to_string(c.T) + " K " +
                   std::to_string(c.P) + " Pa");
      Sv x{};
      x[fixed] = ref[fixed];
      x[p.slot] = ref[p.slot];
      const int st = p.solver(x);
      EXPECT_TRUE(ok(st)) << st;
      if (!ok(st)) continue;
      EXPECT_NEAR(x[kT], c.T, 1e-7 * c.T);
      EXPECT_NEAR(x[other], ref[other], 1e-6 * ref[other]);
      EXPECT_EQ(x[kQ], ref[kQ]);
    }
  }
}

}  // namespace

// (v, u/h/s) of the same liquids: their isochore meets the highest pressure inside
// the band below tcr without a bubble point, where (T, P) has no state, and the
// solvers answered that band's refusal ("BubbleP: trivial solution"). The isochore
// is scanned from tmaxmix down instead, the answer confirmed by (T, P).
TEST(FreecubixStateSolvers, IsochoricPairsOfLiquidsAboveTheMixturesOwnCriticalPressure) {
  expect_liquids_come_back({{"methanol", 480, 143e5},
                            {"methanol", 508, 143e5},
                            {"methanol", 508, 150e5},
                            {"ethanol", 460, 125e5},
                            {"ethanol", 490, 135e5}},
                           {{"vu", vu, kU}, {"vh", vh, kH}, {"vs", vs, kS}}, kV);
}

// (P, u/h/s) of the same liquids, also above pcr: the isobar's search from tmaxmix
// down crosses the band below tcr without a bubble point, where (T, P) has no state,
// and answered that band's refusal ("BubbleP: trivial solution": methanol/water at
// 508 K by (P, s) from 143 to 500 bar). The isobar is scanned for a change of sign
// between temperatures with a state.
TEST(FreecubixStateSolvers, IsobaricPairsOfLiquidsAcrossTheBandWithoutABubblePoint) {
  expect_liquids_come_back({{"methanol", 508, 143e5},
                            {"methanol", 508, 226e5},
                            {"methanol", 508, 453e5},
                            {"methanol", 480, 500e5},
                            {"ethanol", 490, 135e5},
                            {"ethanol", 490, 300e5}},
                           {{"Pu", pu, kU}, {"Ph", ph, kH}, {"Ps", ps, kS}}, kP);
}

// (v, P) of such liquids above pcr: the searches for the isochore's ends run along the
// isobars pmaxmix and pcr and met the band below tcr without a bubble point
// ("BubbleP: trivial solution": methanol/water at 509 K and 160 bar). The isobar P
// itself is scanned with (T, P) instead.
TEST(FreecubixStateSolvers, VpOfLiquidsAbovePcrAcrossTheBandWithoutABubblePoint) {
  struct Case {
    const char* other;
    double T, P;  // K, Pa
  } cases[] = {{"methanol", 509.66, 160e5}, {"methanol", 525.8, 300e5}, {"ethanol", 490, 200e5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.other) + "/water " + std::to_string(c.T) + " K " + std::to_string(c.P) + " Pa");
    ASSERT_EQ(setup({{c.other, 0.5}, {"water", 0.5}}), 0);
    ASSERT_GT(c.P, g.fluid.pcr);
    Sv ref = state(c.T, c.P);
    ASSERT_EQ(tp(ref), 0);
    Sv x{};
    x[kV] = ref[kV];
    x[kP] = ref[kP];
    const int st = vp(x);
    EXPECT_TRUE(ok(st)) << st;
    if (!ok(st)) continue;
    EXPECT_NEAR(x[kT], c.T, 1e-7 * c.T);
    EXPECT_NEAR(x[kH], ref[kH], 1e-7 * (std::fabs(ref[kH]) + 1e3));
    EXPECT_EQ(x[kQ], ref[kQ]);
  }
}

// A saturated state answered by an isochoric search is no unstable state: the
// retry below the cv < 0 states of a dense gas (acetone/methanol above about
// 880 K) ended on the dew point at 488 K evaluated as two phases (q rounds to 1,
// cv 0 by that convention) and was rejected as unstable, so (v, h) answered the
// 932 K state with cv -4246 in one order of the components and the 488 K one in
// the other.
TEST(FreecubixStateSolvers, IsochoricRetryAcceptsASaturatedState) {
  const double v = 4.3805578349742424e-4;
  int checked = 0;
  for (bool reversed : {false, true}) {
    if (reversed)
      ASSERT_EQ(setup({{"methanol", 0.5}, {"acetone", 0.5}}), 0);
    else
      ASSERT_EQ(setup({{"acetone", 0.5}, {"methanol", 0.5}}), 0);
    // the isochore's states from below its dew point into the vapour
    for (double T : {480.0, 485.0, 487.0, 487.9756, 488.0, 490.0, 500.0}) {
      SCOPED_TRACE(testing::Message() << (reversed ? "methanol first " : "acetone first ") << T << " K");
      Sv ref = state(T, 0);
      ref[kV] = v;
      const int st_ref = tv(ref);
      if (st_ref != 0 && st_ref != 28) continue;
      struct Pair {
        int (*solver)(Sv&);
        int slot;
      };
      for (const Pair& p : {Pair{vh, kH}, Pair{vs, kS}, Pair{vu, kU}}) {
        const int slot = p.slot;
        Sv s{};
        s[kV] = v;
        s[slot] = ref[slot];
        const int st = p.solver(s);
        ASSERT_TRUE(st == 0 || st == 28) << st;
        ++checked;
        EXPECT_NEAR(s[kT], T, 1e-4 * T) << "slot " << slot;
        EXPECT_TRUE(st == 28 || s[kCv] > 0) << "slot " << slot << " cv " << s[kCv];
      }
    }
  }
  EXPECT_GT(checked, 20);
}

// Saturated liquids of a mixture, given by the values of their own bubble point
// at T: the bubble point at their pressure lies 1e-8 to 1e-6 K away, so their h,
// s or u lies a vapour fraction of 1e-11 to 1e-9 inside the two-phase region, and
// the isobaric search over the fraction, whose relative tolerance a root that
// close to 0 never meets, ended "Bracket: no convergence" ((P, s) and (P, u) at
// 393 K; (h, s), whose search over P meets that isobar, at each of these).
TEST(FreecubixStateSolvers, SaturatedLiquidsOfAMixtureComeBack) {
  ASSERT_EQ(setup({{"methanol", 0.5}, {"water", 0.5}}), 0);
  const struct {
    const char* name;
    Solver solver;
    int slot;
  } pairs[] = {{"Ph", ph, kH}, {"Ps", ps, kS}, {"Pu", pu, kU}, {"hs", hs, kP}};
  for (double T : {320.0, 353.15, 393.15, 406.751}) {
    Sv ref{};
    ref[kT] = T;
    ref[kQ] = 0;
    ASSERT_TRUE(ok(tvfrac(ref))) << T;
    for (const auto& p : pairs) {
      SCOPED_TRACE(std::string(p.name) + " T " + std::to_string(T));
      Sv s{};
      if (p.solver == hs) {
        s[kH] = ref[kH];
        s[kS] = ref[kS];
      } else {
        s[kP] = ref[kP];
        s[p.slot] = ref[p.slot];
      }
      const int st = p.solver(s);
      ASSERT_TRUE(ok(st)) << st;
      EXPECT_NEAR(s[kT], T, 1e-8 * T);
      EXPECT_NEAR(s[kP], ref[kP], 1e-7 * ref[kP]);
      // The answer is the state of the given values, up to a vapour fraction of
      // about 1e-9 whose vapour has some 1e4 times the liquid's volume.
      EXPECT_NEAR(s[kV], ref[kV], 1e-4 * ref[kV]);
      EXPECT_NEAR(s[kQ], 0, 1e-8);
    }
  }
}
