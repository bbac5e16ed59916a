// Fugacity coefficients, the interaction-parameter estimate, the numerical
// tools and the saturation of one component.
#include <cmath>
#include <string>

#include "freecubix/fixture.hpp"

using namespace fcx_test;

namespace {

// ln phi of the mixture x at (T, P) on a root: F + Z - 1 - ln Z with the
// reduced residual Helmholtz energy F of the cubic.
double lnphi_mix(const double* x, double T, double P, int root) {
  double a, b, v;
  int st = 0;
  calc_abmix(T, x, a, b);
  calc_v(a, b, T, P, root, v, st);
  EXPECT_EQ(st, 0);
  const double L = std::log((v + 2.4142135623731003 * b) / (v - 0.41421356237310003 * b));
  const double F = -std::log(1 - b / v) - a * L / (2.82842712474619 * b * R * T);
  const double Z = P * v / (R * T);
  return F + Z - 1 - std::log(Z);
}

}  // namespace

TEST(FreecubixFugacity, OneComponentMixtureIsThePureComponent) {
  ASSERT_EQ(setup({{"propane", 1}}), 0);
  const double x[10] = {1};
  for (auto [T, P, root] : {std::tuple{300.0, 5e5, 1}, {300.0, 20e5, 0}, {450.0, 60e5, 1}}) {
    double phi[10], v;
    int st = 0, st2 = 0;
    calc_fimix(x, P, T, root, phi, st);
    const double l = lnfi(0, P, T, root, v, st2);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(st2, 0);
    EXPECT_NEAR(std::log(phi[0]), l, 1e-12) << T << " " << P;
  }
}

// ln phi_i is the partial molar derivative of n ln phi of the mixture, and
// sum x_i ln phi_i = ln phi of the mixture (k_ij = k_ji).
TEST(FreecubixFugacity, PartialMolarConsistency) {
  struct Case {
    const char *c1, *c2;
    double x1, T, P;
    int root;
  } cases[] = {
      {"methanol", "water", 0.3, 350, 2e5, 0}, {"methanol", "water", 0.6, 450, 3e5, 1},
      {"benzene", "toluene", 0.4, 380, 10e5, 0}, {"benzene", "toluene", 0.4, 600, 30e5, 1},
      {"acetone", "water", 0.2, 340, 5e5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.c1) + "/" + c.c2 + " " + std::to_string(c.T));
    ASSERT_EQ(setup({{c.c1, c.x1}, {c.c2, 1 - c.x1}}), 0);
    const double x[10] = {c.x1, 1 - c.x1};
    double phi[10];
    int st = 0;
    calc_fimix(x, c.P, c.T, c.root, phi, st);
    ASSERT_EQ(st, 0);
    const double mix = lnphi_mix(x, c.T, c.P, c.root);
    EXPECT_NEAR(x[0] * std::log(phi[0]) + x[1] * std::log(phi[1]), mix, 1e-9);
    const double h = 1e-6;
    for (int i = 0; i < 2; ++i) {
      double np[2] = {x[0], x[1]}, nm[2] = {x[0], x[1]};
      np[i] += h;
      nm[i] -= h;
      const double xp[10] = {np[0] / (np[0] + np[1]), np[1] / (np[0] + np[1])};
      const double xm[10] = {nm[0] / (nm[0] + nm[1]), nm[1] / (nm[0] + nm[1])};
      const double d = ((np[0] + np[1]) * lnphi_mix(xp, c.T, c.P, c.root) -
                        (nm[0] + nm[1]) * lnphi_mix(xm, c.T, c.P, c.root)) / (2 * h);
      EXPECT_NEAR(std::log(phi[i]), d, 1e-7) << i;
    }
  }
}

// The estimate of k12 reproduces the published table's values computed with
// the original Stryjek-Vera kappa term (mixtures/wong-sandler-nrtl.tsv, column
// k12_sv_alpha).
TEST(FreecubixKij, EightBinariesReproduceTheTable) {
  struct Case {
    const char *c1, *c2;
    double k12;
  } cases[] = {
      {"methanol", "water", 0.0905},    {"ethanol", "water", 0.2570},     {"acetone", "water", 0.3057},
      {"acetone", "methanol", 0.1126},  {"methanol", "benzene", 0.3026},  {"ethanol", "n-heptane", 0.3796},
      {"benzene", "ethanol", 0.2140},   {"benzene", "toluene", 0.0181},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(setup({{c.c1, 0.5}, {c.c2, 0.5}}, false), 0) << c.c1 << "/" << c.c2;
    EXPECT_NEAR(g.fluid.k_ij[0][1], c.k12, 2e-4) << c.c1 << "/" << c.c2;
    EXPECT_EQ(g.fluid.k_ij[0][1], g.fluid.k_ij[1][0]);
    // The residual is zero there.
    Fluid saved = g.fluid;
    int st = 0;
    EXPECT_NEAR(k_ij_eqn(saved.k_ij[0][1], st), 0, 1e-6);
    EXPECT_EQ(st, 0);
  }
}

// Three components: each pair gets the estimate of its own binary, and the
// slots the pairs borrow are restored.
TEST(FreecubixKij, TernaryRestoresTheSlots) {
  const char* names[3] = {"acetone", "methanol", "water"};
  double k[3][3] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) {
      ASSERT_EQ(setup({{names[i], 0.5}, {names[j], 0.5}}, false), 0);
      k[i][j] = g.fluid.k_ij[0][1];
    }
  Data d = make({{names[0], 0.2}, {names[1], 0.3}, {names[2], 0.5}}, false);
  ASSERT_EQ(setup(d), 0);
  const Fluid& f = g.fluid;
  EXPECT_EQ(f.ncomp, 3);
  for (int i = 0; i < 3; ++i) {
    const auto& c = component(names[i]);
    EXPECT_DOUBLE_EQ(f.tc[i], c.tc_k);
    EXPECT_DOUBLE_EQ(f.pc[i], c.pc_mpa * 1e6);
    EXPECT_EQ(f.omega[i], c.omega);
    EXPECT_EQ(f.k1[i], c.kappa1);
    for (int j = 0; j < 3; ++j) {
      if (i == j) continue;
      const double* p = d.pcol(i, j);
      EXPECT_DOUBLE_EQ(f.tau[i][j], p[0] / (1.98721 * p[3]));
      EXPECT_EQ(f.alfa[i][j], p[2]);
      EXPECT_EQ(f.tbin[i][j], p[3]);
      EXPECT_DOUBLE_EQ(f.pbin[i][j], p[4] * 1e5);
      EXPECT_NEAR(f.k_ij[i][j], k[std::min(i, j)][std::max(i, j)], 1e-12) << i << j;
    }
  }
}

// A pair without a root of the residual between -1.5 and 1 fails the set-up
// (it used to keep the trial value 1.0 under success).
TEST(FreecubixKij, NoEstimateFailsTheSetUp) {
  Data d = make({{"benzene", 0.5}, {"toluene", 0.5}}, false);
  d.pcol(0, 1)[0] = d.pcol(1, 0)[0] = -3000;  // a large negative gE that no k_ij in range matches
  int err = 0;
  set_fluid(d.modelopt, d.comp, d.pair, d.tref_c, d.pref_bar, d.n, err);
  EXPECT_EQ(err, 502);
  int st = 0;
  k_ij_brent(-1.5, 1.0, 1e-6, st);
  EXPECT_EQ(st, 500);
}

TEST(FreecubixNumerics, RootFinders) {
  // bracket2 with tolerance 0 never takes an end whose residual is 0; bracket1 does.
  int st = 0;
  auto lin = +[](double x, int& s) { s = 0; return x - 2; };
  EXPECT_NEAR(bracket2(lin, 0, 5, 0, st), 2, 1e-15);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(bracket2(lin, 2, 5, 0, st), 2);
  EXPECT_EQ(st, 0);
  bracket2(lin, 3, 5, 0, st);
  EXPECT_EQ(st, 107);
  auto lin1 = +[](double x, Solver, int& s) { s = 28; return x - 2; };
  st = 0;
  EXPECT_EQ(bracket1(lin1, nullptr, 2, 7, 0, st), 2);
  EXPECT_EQ(st, 28);
  EXPECT_NEAR(bracket1(lin1, nullptr, 7, 0, 0, st), 2, 1e-15);
  EXPECT_EQ(st, 28);
  // A failing evaluation ends the search with its status and 0.
  auto bad = +[](double x, int& s) { s = x > 1 ? 99 : 0; return x - 2; };
  EXPECT_EQ(bracket2(bad, 0, 5, 0, st), 0);
  EXPECT_EQ(st, 99);
  // Newton: sqrt(2); a negative iterate fails.
  auto sq = +[](double x, double& f, double& df) { f = x * x - 2; df = 2 * x; };
  EXPECT_NEAR(newtonroot(sq, 1, 1e-14, st), std::sqrt(2.0), 1e-14);
  EXPECT_EQ(st, 0);
  auto neg = +[](double x, double& f, double& df) { f = x + 1; df = 1; };
  newtonroot(neg, 1, 1e-14, st);
  EXPECT_EQ(st, 106);
  // Interval scan.
  double lo[2], hi[2];
  auto s2 = +[](double x, int& s) { s = 0; return std::sin(x); };
  findintervals(s2, 1, 7, 60, lo, hi, 2, st);
  EXPECT_EQ(st, 0);
  EXPECT_LE(lo[0], M_PI);
  EXPECT_GE(hi[0], M_PI);
  EXPECT_LE(lo[1], 2 * M_PI);
  EXPECT_GE(hi[1], 2 * M_PI);
  findintervals(s2, 1, 4, 60, lo, hi, 2, st);
  EXPECT_EQ(st, 164);
  // Cubic roots: (x - 1)(x - 2)(x - 3) and x^3 - 1.
  const double c3[3] = {-6, 11, -6}, c1[3] = {0, 0, -1};
  double r[3];
  st = 0;
  calc_cubicroots(c3, r, st);
  std::sort(r, r + 3);
  EXPECT_NEAR(r[0], 1, 1e-9);
  EXPECT_NEAR(r[1], 2, 1e-9);
  EXPECT_NEAR(r[2], 3, 1e-9);
  calc_cubicroots(c1, r, st);
  EXPECT_NEAR(r[0], 1, 1e-9);
  EXPECT_EQ(sgn(0.0), 1.0);
  EXPECT_EQ(sgn(-1e-300), -1.0);
}

TEST(FreecubixNumerics, RiddersDerivative) {
  double err;
  auto f = +[](double x) { return std::sin(x); };
  EXPECT_NEAR(dfridr3(f, 1.0, 0.1, err), std::cos(1.0), 1e-11);
  EXPECT_LT(err, 1e-9);
  testing::internal::CaptureStdout();
  EXPECT_EQ(dfridr3(f, 1.0, 0.0, err), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "h must be nonzero in dfridr\n");
}

// Vapour pressures: equal fugacities of both roots, the saturation temperature
// inverts it, and the critical point closes the curve.
TEST(FreecubixSaturation, EqualFugacitiesAndInverse) {
  for (const char* name : {"propane", "water", "benzene", "methanol"}) {
    ASSERT_EQ(setup({{name, 1}}), 0);
    const double tc = g.fluid.tc[0];
    for (double tr : {0.5, 0.6, 0.7, 0.8, 0.9, 0.93, 0.95}) {
      SCOPED_TRACE(std::string(name) + " Tr " + std::to_string(tr));
      const double T = tr * tc;
      double ps = 0, vl, vv, t = 0;
      int st = 0;
      calc_psat(0, T, ps, st);
      ASSERT_EQ(st, 0);
      const double ll = lnfi(0, ps, T, 0, vl, st), lv = lnfi(0, ps, T, 1, vv, st);
      EXPECT_NEAR(ll, lv, 1e-9);
      EXPECT_LT(vl, 0.9 * vv);
      calc_tsat(0, ps, t, st);
      EXPECT_EQ(st, 0);
      EXPECT_NEAR(t, T, 1e-8 * T);
    }
    double ps = 0;
    int st = 0;
    calc_psat(0, tc, ps, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(ps, g.fluid.pc[0]);
  }
}

TEST(FreecubixSaturation, LimitsAndCodes) {
  ASSERT_EQ(setup({{"propane", 1}}), 0);
  const Fluid& f = g.fluid;
  double ps = -7, t = -7, vl, vv;
  int st = 0;
  calc_psat(0, f.tc[0] + 0.01, ps, st);
  EXPECT_EQ(st, 102);
  EXPECT_EQ(ps, -7);
  calc_psat(0, f.tmin[0] - 0.01, ps, st);
  EXPECT_EQ(st, 103);
  EXPECT_EQ(ps, -7);
  calc_tsat(0, f.pc[0] * 1.001, t, st);
  EXPECT_EQ(st, 143);
  // At tmin exactly: no 103, and the root has equal fugacities (lower end 1e-8 Pc).
  st = 0;
  calc_psat(0, f.tmin[0], ps, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(lnfi(0, ps, f.tmin[0], 0, vl, st), lnfi(0, ps, f.tmin[0], 1, vv, st), 1e-9);
  EXPECT_EQ(ps, f.psat_tmin[0]);
  EXPECT_EQ(ps, f.pminmix);
  // Below the vapour pressure at tmin the saturation temperature is extrapolated.
  calc_tsat(0, 0.5 * ps, t, st);
  EXPECT_EQ(st, 0);
  EXPECT_LT(t, f.tmin[0]);
  EXPECT_GT(t, 0.9 * f.tmin[0]);
  // calc_psat2: component 1 with a trial kappa1, kept.
  double p2 = 0;
  calc_psat2(0.2, 300, p2, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(f.k1[0], 0.2);
  calc_psat(0, 300, ps, st);
  EXPECT_EQ(ps, p2);
}

// A mixture component is evaluated below its own tmin, with equal fugacities.
TEST(FreecubixSaturation, MixtureComponentBelowItsTmin) {
  ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
  const double T = g.fluid.tmin[1] - 5;  // toluene below its own lowest temperature
  double ps = 0, vl, vv;
  int st = 0;
  calc_psat(1, T, ps, st);
  EXPECT_EQ(st, 0);
  EXPECT_LT(ps, g.fluid.psat_tmin[1]);
  EXPECT_NEAR(lnfi(1, ps, T, 0, vl, st), lnfi(1, ps, T, 1, vv, st), 1e-9);
}

// The phase of a pure-fluid (T, P) state without the vapour-pressure search:
// wherever it decides, it decides as P < calc_psat would, over the whole
// temperature range (both forms of the search's pressure bounds, the no-bound
// case at tc) and at pressures from far off to within 1e-9 of the vapour
// pressure; and it decides at ordinary states.
TEST(FreecubixSaturation, PureRootAsTheVapourPressureDecides) {
  for (const char* name : {"propane", "water", "methanol", "carbon dioxide", "benzene"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(setup({{name, 1}}), 0);
    const Fluid& f = g.fluid;
    int decided = 0, asked = 0;
    for (int k = 0; k <= 60; ++k) {
      const double T = k == 60 ? f.tc[0] : f.tmin[0] + (f.tc[0] - f.tmin[0]) * k / 60.0;
      double psat = 0;
      int st = 0;
      calc_psat(0, T, psat, st);
      ASSERT_EQ(st, 0) << T;
      for (double r : {1e-3, 0.3, 0.9, 1 - 1e-6, 1 - 1e-9, 1.0, 1 + 1e-9, 1 + 1e-6, 1.1, 3.0, 100.0}) {
        const double P = psat * r;
        int root = -1;
        const bool far = r < 0.95 || r > 1.05;
        asked += far;
        if (!pure_root(0, T, P, root)) continue;
        decided += far;
        EXPECT_EQ(root, P < psat ? 1 : 0) << "T " << T << " P/psat " << r;
      }
    }
    EXPECT_GT(decided, asked * 9 / 10);  // states away from saturation: without the search
  }
}

// Values kept between calls (the last vapour pressure of each component, the
// NRTL exponentials of the pairs) follow every change of the data they come
// from: another kappa1, another fluid in the same slot, other pair data.
TEST(FreecubixSaturation, KeptValuesFollowTheirData) {
  ASSERT_EQ(setup({{"propane", 1}}), 0);
  double p1 = 0, p2 = 0, fresh = 0;
  int st = 0;
  calc_psat(0, 300, p1, st);
  ASSERT_EQ(st, 0);
  calc_psat2(g.fluid.k1[0] + 0.2, 300, p2, st);
  ASSERT_EQ(st, 0);
  EXPECT_NE(p2, p1);
  calc_psat_noavg(0, 300, fresh, st);  // the search itself, nothing kept
  EXPECT_EQ(p2, fresh);
  ASSERT_EQ(setup({{"n-butane", 1}}), 0);
  calc_psat(0, 300, p1, st);
  calc_psat_noavg(0, 300, fresh, st);
  EXPECT_EQ(p1, fresh);
  // Near the critical temperature the search's bounds (the spinodal pressures of a
  // scan) are kept as well: with another kappa1 at the same temperature, and in the
  // (T, P) state of the pure fluid, the answers are those of a store with nothing kept.
  for (double T : {355.0, 365.0}) {
    ASSERT_EQ(setup({{"propane", 1}}), 0);
    calc_psat(0, T, p1, st);
    ASSERT_EQ(st, 0) << T;
    calc_psat2(g.fluid.k1[0] + 0.05, T, p2, st);
    ASSERT_EQ(st, 0) << T;
    EXPECT_NE(p2, p1) << T;
    Sv kept{};
    kept[kT] = T;
    kept[kP] = 0.999 * p2;
    const int kept_st = tp(kept);
    g.prange_memo = {};
    g.psat_memo = {};
    calc_psat(0, T, fresh, st);
    EXPECT_EQ(p2, fresh) << T;
    g.prange_memo = {};
    g.psat_memo = {};
    Sv want{};
    want[kT] = T;
    want[kP] = 0.999 * p2;
    EXPECT_EQ(tp(want), kept_st) << T;
    EXPECT_EQ(want, kept) << T;
  }

  ASSERT_EQ(setup({{"methanol", 0.5}, {"water", 0.5}}), 0);
  const double x[10] = {0.3, 0.7};
  double ge1 = 0, ge2 = 0;
  calc_gert(x, ge1);
  g.fluid.tau[0][1] *= 2;
  calc_gert(x, ge2);
  const double t12 = g.fluid.tau[0][1], t21 = g.fluid.tau[1][0];
  const double g12 = std::exp(-g.fluid.alfa[0][1] * t12), g21 = std::exp(-g.fluid.alfa[1][0] * t21);
  const double expected = x[0] * x[1] * (t21 * g21 / (x[0] + x[1] * g21) + t12 * g12 / (x[1] + x[0] * g12));
  EXPECT_NE(ge2, ge1);
  EXPECT_NEAR(ge2, expected, 1e-14);
}
