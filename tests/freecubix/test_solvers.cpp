// The (T, P) solver, the solvers at a given vapour fraction, and the set-up
// with its validity limits.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "freecubix/fixture.hpp"

using namespace fcx_test;

namespace {

Sv tq(double T, double q) {
  Sv s{};
  s[kT] = T;
  s[kQ] = q;
  return s;
}
Sv pq(double P, double q) {
  Sv s{};
  s[kP] = P;
  s[kQ] = q;
  return s;
}

bool finite_outputs(const Sv& s) {
  for (int k : {kT, kP, kV, kU, kH, kS}) {
    if (!std::isfinite(s[k]) || s[k] == kNotAvailable) return false;
  }
  return true;
}

}  // namespace

TEST(FreecubixTp, PhaseDecisions) {
  // Pure fluid: at Psat liquid, just below vapour; above Tc vapour root.
  ASSERT_EQ(setup({{"propane", 1}}), 0);
  double ps = 0;
  int st = 0;
  calc_psat(0, 300, ps, st);
  Sv s = state(300, ps);
  EXPECT_EQ(tp(s), 0);
  EXPECT_EQ(s[kQ], 0);
  EXPECT_LT(s[kV], 2e-4);
  s = state(300, ps * (1 - 1e-9));
  EXPECT_EQ(tp(s), 0);
  EXPECT_EQ(s[kQ], 1);
  EXPECT_GT(s[kV], 1e-3);
  s = state(400, 200e5);
  EXPECT_EQ(tp(s), 0);
  EXPECT_EQ(s[kQ], 1);
  EXPECT_EQ(g.compositions.x[0], 1);
  EXPECT_EQ(g.compositions.y[0], 1);
  s = state(g.fluid.tminmix - 1, 1e5);
  EXPECT_EQ(tp(s), 159);
  s = state(g.fluid.tmaxmix + 1, 1e5);
  EXPECT_EQ(tp(s), 158);

  // Mixture: at the bubble pressure liquid (the incipient vapour left in y), at
  // the dew pressure vapour, between them the flash.
  ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
  const double* z = g.fluid.z.data();
  double yb[10] = {}, xd[10] = {}, pb = 0, pd = 0;
  calc_bubblep(380, z, yb, pb, st);
  calc_dewp(380, z, xd, pd, st);
  s = state(380, pb);
  EXPECT_EQ(tp(s), 0);
  EXPECT_EQ(s[kQ], 0);
  EXPECT_NEAR(g.compositions.y[0], yb[0], 1e-12);
  EXPECT_EQ(g.compositions.x[0], 0.4);
  s = state(380, 20e5);
  EXPECT_EQ(tp(s), 0);
  EXPECT_NEAR(g.compositions.y[0], yb[0], 1e-12);  // compressed liquid: the bubble point's vapour
  s = state(380, pd);
  EXPECT_EQ(tp(s), 0);
  EXPECT_EQ(s[kQ], 1);
  EXPECT_NEAR(g.compositions.x[0], xd[0], 1e-12);
  s = state(380, 0.5 * (pb + pd));
  for (int k = kV; k <= kDcvdt; ++k) s[k] = 12345;
  EXPECT_EQ(tp(s), 28);
  EXPECT_GT(s[kQ], 0);
  EXPECT_LT(s[kQ], 1);
  EXPECT_EQ(s[kCv], 0);
  EXPECT_EQ(s[kCp], 0);
  for (int k = kDpdt; k <= kDcvdt; ++k) EXPECT_EQ(s[k], kNotAvailable) << k;  // never a trial state's
  const Compositions& c = g.compositions;
  for (int i = 0; i < 2; ++i) EXPECT_NEAR((1 - s[kQ]) * c.x[i] + s[kQ] * c.y[i], z[i], 1e-9);
  // Above the pseudo-critical temperature: vapour root, no bubble point.
  s = state(600, 30e5);
  EXPECT_EQ(tp(s), 0);
  EXPECT_EQ(s[kQ], 1);
  EXPECT_EQ(g.compositions.y[0], 0.4);
}

// A compressed liquid within 1e-8 K above a pure fluid's lowest temperature,
// where the vapour pressure lies below the lower end of its first search
// bracket: (T, P) answered a vapour (methanol at 1 bar: 0.57 m3/kg), and the
// (v, P) search for a liquid near that temperature, which passes through such
// states, answered the lowest temperature as a vapour with the liquid's volume.
TEST(FreecubixTp, LiquidsJustAboveTheLowestTemperature) {
  for (const char* name : {"methanol", "water", "propane", "benzene"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(setup({{name, 1}}), 0);
    const Fluid& f = g.fluid;
    Sv away = state(f.tminmix + 1e-6, 1e5);
    ASSERT_EQ(tp(away), 0);
    ASSERT_EQ(away[kQ], 0);
    for (double dT : {1e-12, 1e-10, 1e-9, 1e-8})
      for (double P : {1e5, 1e6}) {
        SCOPED_TRACE("tminmix + " + std::to_string(dT) + " K, " + std::to_string(P) + " Pa");
        double psat = 0;
        int st = 0;
        calc_psat(0, f.tminmix + dT, psat, st);
        ASSERT_EQ(st, 0);
        ASSERT_GT(P, 10 * psat);
        Sv s = state(f.tminmix + dT, P);
        ASSERT_EQ(tp(s), 0);
        EXPECT_EQ(s[kQ], 0);
        EXPECT_NEAR(s[kV], away[kV], 1e-3 * away[kV]);
      }
    for (double dT : {0.01, 1.0}) {
      const double T = f.tminmix + dT;
      double psat = 0;
      int st = 0;
      calc_psat(0, T, psat, st);
      ASSERT_EQ(st, 0);
      for (double r : {1 + 1e-6, 1 + 1e-3, 10.0}) {
        SCOPED_TRACE("tminmix + " + std::to_string(dT) + " K, P/psat " + std::to_string(r));
        Sv ref = state(T, r * psat);
        ASSERT_EQ(tp(ref), 0);
        ASSERT_EQ(ref[kQ], 0);
        Sv s{};
        s[kV] = ref[kV];
        s[kP] = ref[kP];
        ASSERT_TRUE(ok(vp(s)));
        EXPECT_NEAR(s[kT], T, 1e-6);
        EXPECT_EQ(s[kQ], 0);
        EXPECT_NEAR(s[kH], ref[kH], 1e-6 * std::fabs(ref[kH]));
      }
    }
  }
}

TEST(FreecubixVapourFraction, RangeCodes) {
  struct Case {
    const char* what;
    Solver solver;
    Sv in;
    int code;
  };
  for (bool mixture : {false, true}) {
    if (mixture)
      ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
    else
      ASSERT_EQ(setup({{"benzene", 1}}), 0);
    const Fluid& f = g.fluid;
    Case cases[] = {
        {"pvfrac q < 0", pvfrac, pq(1e5, -0.1), 120},
        {"pvfrac q > 1", pvfrac, pq(1e5, 1.1), 120},
        {"pvfrac P > pcr", pvfrac, pq(f.pcr * 1.001, 0.5), 162},
        {"pvfrac P < pmin", pvfrac, pq(f.pminmix * 0.999, 0.5), 165},
        {"tvfrac q < 0", tvfrac, tq(400, -0.1), 200},
        {"tvfrac T > tcr", tvfrac, tq(f.tcr + 0.01, 0.5), 163},
        {"vvfrac q < 0", vvfrac, tq(400, -0.1), 201},
    };
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (mixture ? " mixture" : " pure"));
      EXPECT_EQ(c.solver(c.in), c.code);
    }
  }
}

TEST(FreecubixVapourFraction, EdgesOfTheSaturatedStates) {
  // Pure fluid: q = 1 - 1e-15 is two-phase by the lever rule; no heat
  // capacities and no derivatives there.
  ASSERT_EQ(setup({{"benzene", 1}}), 0);
  for (Solver solver : {pvfrac, tvfrac}) {
    Sv s = solver == pvfrac ? pq(2e5, 1 - 1e-15) : tq(420, 1 - 1e-15);
    EXPECT_EQ(solver(s), 28);
    EXPECT_EQ(s[kCv], kNotAvailable);
    EXPECT_EQ(s[kCp], kNotAvailable);
    for (int k = kDpdt; k <= kDcvdt; ++k) EXPECT_EQ(s[k], kNotAvailable);
    EXPECT_TRUE(finite_outputs(s));
    Sv v = solver == pvfrac ? pq(2e5, 1) : tq(420, 1);
    EXPECT_EQ(solver(v), 0);
    EXPECT_NEAR(s[kV], v[kV], 1e-12 * v[kV]);
  }
  // Mixture: the same q is the dew point; at P = pcr and q = 1 the stored
  // critical point without a dew-point calculation.
  ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
  Sv s = pq(2e5, 1 - 1e-15);
  EXPECT_EQ(pvfrac(s), 0);
  Sv d = pq(2e5, 1);
  EXPECT_EQ(pvfrac(d), 0);
  EXPECT_EQ(s[kT], d[kT]);
  s = pq(g.fluid.pcr, 1);
  g.compositions.x[0] = -1;
  EXPECT_EQ(pvfrac(s), 0);
  EXPECT_EQ(s[kT], g.fluid.tcr);
  EXPECT_EQ(g.compositions.x[0], 0.4);
}

// Round trips through the dome: (T, q) -> P -> (P, q) -> T, (v, q) -> T, and
// tp at the found state gives q back.
TEST(FreecubixVapourFraction, RoundTrips) {
  for (bool mixture : {false, true}) {
    if (mixture)
      ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
    else
      ASSERT_EQ(setup({{"benzene", 1}}), 0);
    for (double T : {350.0, 450.0, 530.0}) {
      for (double q : {0.0, 0.3, 1.0}) {
        SCOPED_TRACE((mixture ? "mixture T " : "pure T ") + std::to_string(T) + " q " + std::to_string(q));
        Sv a = tq(T, q);
        ASSERT_TRUE(ok(tvfrac(a)));
        EXPECT_TRUE(finite_outputs(a));
        Sv b = pq(a[kP], q);
        ASSERT_TRUE(ok(pvfrac(b)));
        // A mixture's bubble and dew temperatures converge to |1 - sum| < 1e-6.
        const double tol = mixture && (q == 0 || q == 1) ? 1e-7 : 1e-8;
        EXPECT_NEAR(b[kT], T, tol * T);
        EXPECT_NEAR(b[kV], a[kV], 10 * tol * a[kV]);
        EXPECT_NEAR(b[kH], a[kH], 1e-6 * std::fabs(a[kH]) + 1e-6);
        // (v, q): its range test admits no saturated liquid above the lowest
        // temperature (v above the liquid volume at Pmin + 1 Pa gives 172), and
        // a mixture's search starts at 0.9 tcr.
        if (q > 0 && !(mixture && T > 0.9 * g.fluid.tcr)) {
          Sv c{};
          c[kV] = a[kV];
          c[kQ] = q;
          const int st = vvfrac(c);
          ASSERT_TRUE(ok(st)) << st;
          EXPECT_NEAR(c[kT], T, 1e-7 * T);
          EXPECT_NEAR(c[kP], a[kP], 1e-6 * a[kP]);
        }
        if (q > 0 && q < 1) {
          Sv d = state(T, a[kP]);
          EXPECT_EQ(tp(d), mixture ? 28 : 0);
          if (mixture) {
            EXPECT_NEAR(d[kQ], q, 1e-9);
          }
        }
      }
    }
  }
}

TEST(FreecubixVapourFraction, VolumeOutsideTheDome) {
  ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
  Sv a = pq(g.fluid.pminmix + 1, 0.5);
  ASSERT_TRUE(ok(pvfrac(a)));
  Sv s{};
  s[kV] = a[kV] * 1.01;
  s[kQ] = 0.5;
  EXPECT_EQ(vvfrac(s), 172);
  Sv l = pq(g.fluid.pminmix + 1, 0);
  ASSERT_TRUE(ok(pvfrac(l)));
  s = Sv{};
  s[kV] = l[kV] * 0.99;
  s[kQ] = 0.5;
  EXPECT_EQ(vvfrac(s), 173);
}

// h and s of a binary along an isobar through its dome: dh = T ds (needs the
// ideal mixing entropy, and consistent phase splits).
TEST(FreecubixTp, GibbsAlongAnIsobarThroughTheDome) {
  ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
  const double P = 1.28e5;
  Sv b = pq(P, 0), d = pq(P, 1);
  ASSERT_EQ(pvfrac(b), 0);
  ASSERT_EQ(pvfrac(d), 0);
  const int n = 60;
  const double t0 = b[kT] - 0.5, t1 = d[kT] + 0.5, dt = (t1 - t0) / n;
  Sv prev = state(t0, P);
  ASSERT_TRUE(ok(tp(prev)));
  int two_phase = 0;
  int prev_st = 0;
  for (int k = 1; k <= n; ++k) {
    Sv cur = state(t0 + k * dt, P);
    const int st = tp(cur);
    ASSERT_TRUE(ok(st));
    two_phase += st == 28;
    // Steps across the bubble or dew point hold a kink of h(T): the trapezoid
    // rule is judged inside the phases only.
    if (st == prev_st) {
      const double dh = cur[kH] - prev[kH], tds = 0.5 * (cur[kT] + prev[kT]) * (cur[kS] - prev[kS]);
      EXPECT_NEAR(dh, tds, 2e-5 * std::fabs(dh)) << cur[kT];
    }
    prev = cur;
    prev_st = st;
  }
  EXPECT_GT(two_phase, 40);
}

TEST(FreecubixSetUp, FractionsCountsAndCodes) {
  Data d = make({{"benzene", 0.4}, {"toluene", 0.6}});
  int err = 0;
  struct Case {
    const char* what;
    double z1, z2;
    int n, modelopt;
    double code1;
    int want;
  } cases[] = {
      {"sum 1 + 2e-10", 0.4 + 2e-10, 0.6, 2, 4, 10, 100},
      {"sum 1 + 5e-11", 0.4 + 5e-11, 0.6, 2, 4, 10, 0},
      {"no component", 0.4, 0.6, 0, 4, 10, 101},
      {"11 components", 0.4, 0.6, 11, 4, 10, 101},
      {"mixing option 3", 0.4, 0.6, 2, 3, 10, 101},
      {"van Laar", 0.4, 0.6, 2, 5, 10, 0},
      {"code 1.5", 0.4, 0.6, 2, 4, 1.5, 101},
      {"code NaN", 0.4, 0.6, 2, 4, std::nan(""), 101},
  };
  for (const auto& c : cases) {
    Data e = d;
    e.col(0)[1] = c.z1;
    e.col(1)[1] = c.z2;
    e.col(0)[0] = c.code1;
    set_fluid(c.modelopt, e.comp, e.pair, e.tref_c, e.pref_bar, c.n, err);
    EXPECT_EQ(err, c.want) << c.what;
  }
  // A given k_ij(1,2) with k_ij(2,1) = 0 still asks for the estimate.
  Data k = make({{"benzene", 0.5}, {"toluene", 0.5}});
  k.pcol(1, 0)[1] = 0;
  ASSERT_EQ(setup(k), 0);
  EXPECT_NEAR(g.fluid.k_ij[0][1], 0.0181, 2e-4);
  EXPECT_EQ(g.fluid.k_ij[1][0], g.fluid.k_ij[0][1]);
}

TEST(FreecubixSetUp, PureFluidLimits) {
  Data d = make({{"propane", 1}});
  d.col(0)[4] = 0.2;  // omega 0.2
  ASSERT_EQ(setup(d), 0);
  const Fluid& f = g.fluid;
  EXPECT_NEAR(f.mlb[0], 12.5706, 1e-12);
  EXPECT_NEAR(f.mub[0], 3.60568, 1e-12);
  EXPECT_DOUBLE_EQ(f.tminmix, 0.45 * 369.8);
  EXPECT_DOUBLE_EQ(f.tmaxmix, 1000);
  double ps = 0;
  int st = 0;
  calc_psat(0, f.tminmix, ps, st);
  EXPECT_EQ(f.pminmix, ps);
  double a, b, vc;
  calc_ab(0, f.tc[0], a, b);
  calc_v(a, b, f.tc[0], f.pc[0], 1, vc, st);
  EXPECT_EQ(f.vc[0], vc);
  EXPECT_DOUBLE_EQ(f.pmaxmix, calc_p(1000, vc / 2, a, b));
  EXPECT_DOUBLE_EQ(f.rspec[0], 8314 / 44.097);
  // Mixture limits: the narrower of the components' ranges, the bubble pressure at tmin.
  ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
  EXPECT_DOUBLE_EQ(g.fluid.tminmix, 0.45 * 591.8);
  double y[10], pb = 0;
  calc_bubblep(g.fluid.tminmix, g.fluid.z.data(), y, pb, st);
  EXPECT_EQ(g.fluid.pminmix, pb);
  EXPECT_DOUBLE_EQ(g.fluid.rmix, 0.4 * 8314 / 78.114 + 0.6 * 8314 / 92.141);
}

// A mixture's highest pressure is the cubic's at tmaxmix and half the largest
// critical volume, with the a and b of the component that volume belongs to,
// whatever the order of the components. With those of the last component,
// methanol/water reached 686 bar and water/methanol 1156 bar, so a compressed
// liquid at 900 bar was a state in one order and refused in the other.
TEST(FreecubixSetUp, MixturePressureLimitDoesNotDependOnTheOrder) {
  using Comps = std::vector<std::pair<std::string_view, double>>;
  const std::vector<Comps> mixtures = {
      {{"methanol", 0.3}, {"water", 0.7}},
      {{"acetone", 0.5}, {"methanol", 0.5}},
      {{"benzene", 0.4}, {"toluene", 0.6}},
      {{"methane", 0.4}, {"ethane", 0.3}, {"propane", 0.2}, {"n-butane", 0.1}},
      {{"methanol", 0.3}, {"water", 0.5}, {"ethanol", 0.2}},
  };
  auto limit_of = [](const Comps& c) {
    EXPECT_EQ(setup(make(c)), 0) << c[0].first;
    return g.fluid.pmaxmix;
  };
  for (Comps c : mixtures) {
    std::sort(c.begin(), c.end());
    const double first = limit_of(c);
    // the component with the largest critical volume gives the limit
    const Fluid& f = g.fluid;
    int big = 0;
    for (int i = 1; i < f.ncomp; ++i)
      if (f.vc[i] > f.vc[big]) big = i;
    double a, b;
    calc_ab(big, f.tc[big], a, b);
    EXPECT_EQ(first, calc_p(f.tmaxmix, f.vc[big] / 2, a, b)) << c[0].first;
    do {
      EXPECT_EQ(limit_of(c), first) << c[0].first << " first of " << c.size();
    } while (std::next_permutation(c.begin(), c.end()));
  }
  // The compressed liquid at 900 bar, 300 K by (P, h) in both orders.
  for (Comps c : {Comps{{"methanol", 0.3}, {"water", 0.7}}, Comps{{"water", 0.7}, {"methanol", 0.3}}}) {
    limit_of(c);
    Sv ref = state(300, 900e5);
    ASSERT_EQ(tp(ref), 0) << c[0].first;
    Sv s{};
    s[kP] = 900e5;
    s[kH] = ref[kH];
    EXPECT_EQ(ph(s), 0) << c[0].first;
    EXPECT_NEAR(s[kT], 300, 1e-6) << c[0].first;
  }
}
