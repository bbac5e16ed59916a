// Pressure, volume root and fugacity coefficients of the cubic.
#include <gtest/gtest.h>

#include <cmath>

#include "cubix/fixture.hpp"

using namespace cubix_test;
namespace ab = cx_ab_module;
namespace P = cx_calc_p;
namespace fug = cx_fugacity;

TEST(CubixVolume, RootsReproducePressureOverPhasesAndCodes) {
  load({"propane"}, {1.0});
  struct Case {
    double T, P;
    int phase;
  } cases[] = {{300, 1e5, 1},  {300, 1e5, 0},  {300, 1e5, -1}, {300, 2e6, 0},  {300, 2e6, -1},
               {360, 4e6, 0},  {360, 4e6, 1},  {500, 1e7, 0},  {500, 1e5, 1},  {200, 1e3, 0},
               {200, 5e7, -1}, {369.8, 4.25e6, 1}};
  for (auto c : cases) {
    double a, b, v = 0;
    int err = -1;
    ab::calc_ab(0, c.T, a, b);
    cx_calc_v::calc_v(a, b, c.T, c.P, c.phase, v, err);
    EXPECT_EQ(err, 0) << c.T << " " << c.P;
    EXPECT_GT(v, b);
    expect_rel(P::calc_p(c.T, v, a, b), c.P, 1e-7, "P(v(T, P))");
  }
}

TEST(CubixVolume, CriticalPointPhaseSwitchAndBadInput) {
  load({"propane"}, {1.0});
  double a, b, v = 0;
  int err = -1;
  ab::calc_ab(0, 369.8, a, b);
  cx_calc_v::calc_v(a, b, 369.8, 4.25e6, 1, v, err);
  EXPECT_EQ(err, 0);
  EXPECT_NEAR(4.25e6 * v / (8.314 * 369.8), 0.311, 0.005);
  EXPECT_NEAR(v / b, 3.95, 0.05);
  // Two roots: each code gets its own side; the lower-Gibbs request never switches.
  ab::calc_ab(0, 300, a, b);
  double vl, vv;
  cx_calc_v::calc_v(a, b, 300, 8e5, 0, vl, err);
  EXPECT_FALSE(cx.cx_phase_switch);
  cx_calc_v::calc_v(a, b, 300, 8e5, 1, vv, err);
  EXPECT_FALSE(cx.cx_phase_switch);
  EXPECT_LT(vl, 3 * b);
  EXPECT_GT(vv, 3 * b);
  // One vapour-like root only: a liquid request gets it, with the switch set.
  ab::calc_ab(0, 500, a, b);
  cx_calc_v::calc_v(a, b, 500, 1e5, 0, v, err);
  EXPECT_GT(v, 3 * b);
  EXPECT_TRUE(cx.cx_phase_switch);
  double v2 = 0;
  cx_calc_v::calc_v(a, b, 500, 1e5, 1, v2, err);
  EXPECT_EQ(v, v2);
  EXPECT_FALSE(cx.cx_phase_switch);
  // P or T not positive: 155, v untouched.
  for (auto [T, p] : {std::pair{300.0, 0.0}, {0.0, 1e5}, {300.0, -1.0}}) {
    v = 123;
    cx_calc_v::calc_v(a, b, T, p, 0, v, err);
    EXPECT_EQ(err, 155);
    EXPECT_EQ(v, 123);
  }
}

TEST(CubixVolume, NewtonEdges) {
  int err = -1;
  // A first step below zero is returned at once without an error.
  const double x = cubix::cx_newtonroot([](double z, double& f, double& df) { f = z - 0.5; df = 0.1 * 0 + 0.01; }, 0.001,
                                        1e-8, err);
  EXPECT_LT(x, 0);
  EXPECT_EQ(err, 0);
  // A zero derivative is reported, never a non-finite step.
  const double y = cubix::cx_newtonroot([](double, double& f, double& df) { f = 1; df = 0; }, 2.0, 1e-8, err);
  EXPECT_EQ(err, 106);
  EXPECT_EQ(y, 2.0);
  // No convergence within 50 evaluations.
  int calls = 0;
  cubix::cx_newtonroot([&](double, double& f, double& df) { ++calls; f = -1; df = 1; }, 3.0, 1e-8, err);
  EXPECT_EQ(err, 106);
  EXPECT_EQ(calls, 50);
  // A polish that lands at or below the co-volume is no root: 106, not success.
  // (With R T = 1 and P = 1, a and b are A and B; three roots, the liquid start
  // B gives a first Newton step below zero.)
  double v = 0;
  cx_calc_v::calc_v(0.001, 0.00085571502795169689, 1 / 8.314, 1.0, 0, v, err);
  EXPECT_EQ(err, 106);
  EXPECT_LT(v, 0.00085571502795169689);
  cx_calc_v::calc_v(0.001, 0.00085571502795169689, 1 / 8.314, 1.0, 1, v, err);
  EXPECT_EQ(err, 0);
  EXPECT_GT(v, 0.00085571502795169689);
  // The unused safeguarded solver finds the same roots.
  load({"propane"}, {1.0});
  for (auto [T, p, ph] : {std::tuple{300.0, 1e5, 1}, {300.0, 2e6, 0}, {500.0, 1e7, 1}}) {
    double aa, bb, v1 = 0, v2 = 0;
    int e1 = -1, e2 = -1;
    ab::calc_ab(0, T, aa, bb);
    cx_calc_v::calc_v(aa, bb, T, p, ph, v1, e1);
    cx_calc_v::calc_v_nr(aa, bb, T, p, ph, v2, e2);
    EXPECT_EQ(e2, 0);
    EXPECT_NEAR(v2, v1, 1e-7 * v1);
  }
  EXPECT_DOUBLE_EQ(cx_calc_v::d2fz(0.5, 0.1), 6 * 0.5 + 2 * (0.1 - 1));
  double a, b;
  ab::calc_ab(0, 300, a, b);
  cx.cx_aabb[0] = a * 1e5 / std::pow(8.314 * 300, 2);
  cx.cx_aabb[1] = b * 1e5 / (8.314 * 300);
  double f, df;
  cx_calc_v::cx_funczz(0.5, f, df);
  EXPECT_DOUBLE_EQ(f, cx_calc_v::fz(0.5, cx.cx_aabb[0], cx.cx_aabb[1]));
  EXPECT_DOUBLE_EQ(df, cx_calc_v::dfz(0.5, cx.cx_aabb[0], cx.cx_aabb[1]));
}

TEST(CubixPressure, PureDerivativesAndMaxwellRelations) {
  load({"n-butane"}, {1.0});
  for (auto [T, v] : {std::pair{300.0, 1.2e-4}, {450.0, 4e-4}, {350.0, 5e-3}}) {
    double a, b, a1, a2;
    ab::calc_ab(0, T, a, b);
    ab::calc_da_dt(0, T, a1);
    ab::calc_d2a_dt2(0, T, a2);
    cx.cx_hsu[0] = a1;
    cx.cx_cv[0] = a2;
    const double hv = 1e-6 * v, ht = 1e-3;
    auto p_tv = [&](double t, double vv) {
      double aa, bb;
      ab::calc_ab(0, t, aa, bb);
      return P::calc_p(t, vv, aa, bb);
    };
    expect_rel(P::calc_dp_dv(a, b, T, v), (P::calc_p(T, v + hv, a, b) - P::calc_p(T, v - hv, a, b)) / (2 * hv),
               1e-7, "dP/dv");
    expect_rel(P::calc_d2p_dv2(a, b, T, v),
               (P::calc_dp_dv(a, b, T, v + hv) - P::calc_dp_dv(a, b, T, v - hv)) / (2 * hv), 1e-6, "d2P/dv2");
    expect_rel(P::calc_dp_dt(b, v), (p_tv(T + ht, v) - p_tv(T - ht, v)) / (2 * ht), 1e-7, "dP/dT");
    auto dpdt_t = [&](double t) {
      double aa, bb;
      ab::calc_ab(0, t, aa, bb);
      ab::calc_da_dt(0, t, cx.cx_hsu[0]);
      return P::calc_dp_dt(bb, v);
    };
    expect_rel(P::calc_d2p_dt2(b, v), (dpdt_t(T + ht) - dpdt_t(T - ht)) / (2 * ht), 1e-6, "d2P/dT2");
    cx.cx_hsu[0] = a1;
    expect_rel(P::calc_d2p_dvdt(b, v), (P::calc_dp_dt(b, v + hv) - P::calc_dp_dt(b, v - hv)) / (2 * hv), 1e-6,
               "d2P/dvdT");
  }
}

namespace {
void methanol_water(double x1) { load_pair("methanol", "water", x1); }

struct MixState {
  double a, b, a1, b1, a2, b2;
};
MixState mix_state(const double* x, double T) {
  MixState m{};
  ab::calc_abmix(x, T, m.a, m.b);
  ab::calc_dabmix_dt(cx.fluid.n, x, T, m.a1, m.b1);
  ab::calc_d2abmix_dt2(cx.fluid.n, x, T, m.a2, m.b2);
  cx.cx_hsumix[0] = m.a1;
  cx.cx_hsumix[1] = m.b1;
  cx.cx_cvmix[0] = m.a2;
  cx.cx_cvmix[1] = m.b2;
  cx.cx_cvmix[2] = 8.314 * T;
  return m;
}
}  // namespace

TEST(CubixPressure, MixtureDerivativesAgreeWithCentralDifferences) {
  methanol_water(0.4);
  const double x[2] = {0.4, 0.6};
  for (auto [T, v] : {std::pair{350.0, 3.5e-5}, {450.0, 2e-3}}) {
    const auto m = mix_state(x, T);
    const double dpdt = P::calc_dp_dtmix(m.a, m.b, T, v);
    const double d2pdt2 = P::calc_d2p_dt2mix(m.a, m.b, T, v);
    const double d2pdvdt = P::calc_d2p_dvdtmix(m.a, m.b, T, v);
    auto p_tv = [&](double t, double vv) {
      double a, b;
      ab::calc_abmix(x, t, a, b);
      return P::calc_p(t, vv, a, b);
    };
    auto dpdt_tv = [&](double t, double vv) {
      const auto s = mix_state(x, t);
      return P::calc_dp_dtmix(s.a, s.b, t, vv);
    };
    const double ht = 1e-3, hv = 1e-6 * v;
    expect_rel(dpdt, (p_tv(T + ht, v) - p_tv(T - ht, v)) / (2 * ht), 1e-7, "dP/dT mix");
    expect_rel(d2pdt2, (dpdt_tv(T + ht, v) - dpdt_tv(T - ht, v)) / (2 * ht), 1e-6, "d2P/dT2 mix");
    expect_rel(d2pdvdt, (dpdt_tv(T, v + hv) - dpdt_tv(T, v - hv)) / (2 * hv), 1e-6, "d2P/dvdT mix");
    // dP/dn_j at constant total volume against differences in the mole numbers.
    double dpdn[2];
    mix_state(x, T);
    P::calc_dp_dn(x, m.a, m.b, T, v, dpdn);
    for (int j = 0; j < 2; ++j) {
      const double h = 1e-6;
      auto p_n = [&](double dn) {
        double nn[2] = {x[0], x[1]};
        nn[j] += dn;
        const double s = nn[0] + nn[1];
        const double y[2] = {nn[0] / s, nn[1] / s};
        double a, b;
        ab::calc_abmix(y, T, a, b);
        return P::calc_p(T, v / s, a, b);  // total volume v kept
      };
      expect_rel(dpdn[j], (p_n(h) - p_n(-h)) / (2 * h), 1e-6, "dP/dn");
    }
  }
}

TEST(CubixFugacity, PureRoutineMixtureRoutineAndIdealGasLimit) {
  load({"propane"}, {1.0});
  const double x[1] = {1.0};
  for (auto [T, p, ph] : {std::tuple{300.0, 5e5, 1}, {300.0, 2e6, 0}, {400.0, 3e6, -1}}) {
    double v = 0, lnmix[1];
    int e1 = -1, e2 = -1;
    const double lnpure = fug::calc_lnfi(0, p, T, ph, v, e1);
    fug::calc_lnfimix(x, T, p, ph, lnmix, e2);
    EXPECT_EQ(e1, 0);
    EXPECT_EQ(e2, 0);
    EXPECT_NEAR(lnmix[0], lnpure, 1e-12);
  }
  methanol_water(0.3);
  const double y[2] = {0.3, 0.7};
  double ln[2];
  int err = -1;
  fug::calc_lnfimix(y, 400, 1e-2, 1, ln, err);
  EXPECT_EQ(err, 0);
  EXPECT_NEAR(ln[0], 0, 1e-8);
  EXPECT_NEAR(ln[1], 0, 1e-8);
  // v below b: 109, lnphi untouched; P or T not positive: 155 and nothing written.
  double a, b, lnphi = 7;
  ab::calc_ab(0, 300, a, b);
  err = 0;
  fug::calc_lnfi_ptv(a, b, 1e5, 300, 0.5 * b, lnphi, err);
  EXPECT_EQ(err, 109);
  EXPECT_EQ(lnphi, 7);
  ln[0] = ln[1] = 5;
  fug::calc_lnfimix(y, 400, 0, 1, ln, err);
  EXPECT_EQ(err, 155);
  EXPECT_EQ(ln[0], 5);
  double v = 0;
  EXPECT_EQ(fug::calc_lnfi(0, -1, 300, 0, v, err), 0.0);
  EXPECT_EQ(err, 155);
  double d[4] = {9, 9, 9, 9};
  fug::calc_dlnfimix_dn(y, 400, 0, 1, d, err);
  EXPECT_EQ(err, 155);
  EXPECT_EQ(d[0], 9);
}

TEST(CubixFugacity, DerivativesIdentitiesAndDifferences) {
  load({"methanol", "water", "acetone"}, {0.3, 0.5, 0.2});
  set_nrtl(0, 1, -189.047, 792.804, 0.2999, 350, 5, 0.09);
  set_nrtl(0, 2, 296.244, 118.081, 0.3003, 328.15, 1.01325, 0.11);
  set_nrtl(1, 2, 1324.981, 814.146, 0.5663, 340, 5, 0.31);
  const int n = 3;
  const double x[3] = {0.3, 0.5, 0.2};
  struct Case {
    double T, P;
    int phase;
  } cases[] = {{340, 1e5, 0}, {400, 1e5, 1}, {450, 5e6, -1}};
  for (auto c : cases) {
    double ln[3], dp[3], dt[3], dn[9];
    int err = -1;
    fug::calc_lnfimix(x, c.T, c.P, c.phase, ln, err);
    ASSERT_EQ(err, 0);
    fug::calc_dlnfimix_dp(x, c.T, c.P, c.phase, dp, err);
    fug::calc_dlnfimix_dt(x, c.T, c.P, c.phase, dt, err);
    fug::calc_dlnfimix_dn(x, c.T, c.P, c.phase, dn, err);
    double am, bm, v;
    ab::calc_abmix(x, c.T, am, bm);
    cx_calc_v::calc_v(am, bm, c.T, c.P, c.phase, v, err);
    const double Z = c.P * v / (8.314 * c.T);
    double sp = 0;
    for (int i = 0; i < n; ++i) sp += x[i] * dp[i];
    expect_rel(sp, (Z - 1) / c.P, 1e-9, "sum x dlnphi/dP");
    for (int j = 0; j < n; ++j) {
      double gd = 0;
      for (int i = 0; i < n; ++i) {
        gd += x[i] * dn[i + j * n];
        EXPECT_NEAR(dn[i + j * n], dn[j + i * n], 1e-9 * (1 + std::fabs(dn[i + j * n])));
      }
      EXPECT_NEAR(gd, 0, 1e-10);
    }
    auto lnat = [&](const double* xx, double T, double p, int i) {
      double l[3];
      int e = 0;
      fug::calc_lnfimix(xx, T, p, c.phase, l, e);
      return l[i];
    };
    for (int i = 0; i < n; ++i) {
      const double hp = 1e-5 * c.P, ht = 1e-3;
      EXPECT_NEAR(dp[i], (lnat(x, c.T, c.P + hp, i) - lnat(x, c.T, c.P - hp, i)) / (2 * hp),
                  1e-6 * std::fabs(dp[i]) + 1e-14);
      EXPECT_NEAR(dt[i], (lnat(x, c.T + ht, c.P, i) - lnat(x, c.T - ht, c.P, i)) / (2 * ht),
                  1e-6 * std::fabs(dt[i]) + 1e-10);
      for (int j = 0; j < n; ++j) {
        const double h = 1e-6;
        auto shifted = [&](double d) {
          double nn[3] = {x[0], x[1], x[2]};
          nn[j] += d;
          const double s = nn[0] + nn[1] + nn[2];
          const double y[3] = {nn[0] / s, nn[1] / s, nn[2] / s};
          return lnat(y, c.T, c.P, i);
        };
        EXPECT_NEAR(dn[i + j * n], (shifted(h) - shifted(-h)) / (2 * h), 1e-6 * (1 + std::fabs(dn[i + j * n])));
      }
    }
  }
}

// A fugacity request with every derivative keeps its mixing terms for the next one at
// the same composition and temperature (the feed phase of a bubble point). A request
// after earlier ones, with parameters changed in place, another composition or
// temperature in between, must give what a fresh store gives, and so must the mixing
// derivative that reads the caches the request leaves behind.
TEST(CubixFugacity, KeptMixingTermsFollowTheirInputs) {
  enum Change { kNone, kTau, kAlpha, kKij, kKappa1, kPc };
  struct Step {
    int comp;  // 0 or 1: one of two compositions
    double T;
    Change change;  // made in place before the request (and kept for the steps after it)
  };
  struct Case {
    const char* what;
    std::vector<Step> before;
    Step last;
  };
  const int n = 3;
  const double xs[2][3] = {{0.3, 0.5, 0.2}, {0.6, 0.1, 0.3}};
  auto fresh_store = [] {
    load({"methanol", "water", "acetone"}, {0.3, 0.5, 0.2});
    set_nrtl(0, 1, -189.047, 792.804, 0.2999, 350, 5, 0.09);
    set_nrtl(0, 2, 296.244, 118.081, 0.3003, 328.15, 1.01325, 0.11);
    set_nrtl(1, 2, 1324.981, 814.146, 0.5663, 340, 5, 0.31);
  };
  auto apply = [](Change c) {
    auto& f = cx.fluid;
    switch (c) {
      case kTau: f.tau[1][2] *= 1.5; break;
      case kAlpha: f.alfa[0][2] = f.alfa[2][0] = 0.45; break;
      case kKij: f.k_ij[0][1] = f.k_ij[1][0] = 0.2; break;
      case kKappa1: f.k1[1] += 0.05; break;
      case kPc: f.pc[2] *= 1.01; break;
      case kNone: break;
    }
  };
  // ln phi with every derivative (liquid root at 1 bar), then the mixing derivatives that
  // read what the request left in the caches (with the same b_m and partial b of their
  // own, so that only the caches can differ).
  auto request = [&](const Step& s) {
    std::vector<double> o(3 * n + n * n + 2 + 2 * n * n + 2 * n + 2 * n * n * n);
    double* p = o.data();
    const double* x = xs[s.comp];
    int type = 0, err = 0;
    cx_eos_bridge::fugacoeff(6, 1, n, x, s.T, 1.0, p, p + n, p + 2 * n, p + 3 * n, type, err);
    EXPECT_EQ(err, 0);
    p += 3 * n + n * n;
    ab::calc_d2abmix_dt2(n, x, s.T, p[0], p[1]);
    p += 2;
    const double bm = 3e-5, bbar[3] = {2e-5, 1.5e-5, 6e-5}, dbm = -2e-8;
    double* B2 = p + n * n;
    ab::calc_d2abmix_dn2(n, x, s.T, bm, bbar, p, B2);
    p += 2 * n * n;
    ab::calc_d2abmix_dndt(n, x, s.T, bm, bbar, dbm, p, p + n);
    p += 2 * n;
    ab::calc_d3abmix_dn3(n, x, s.T, bm, bbar, B2, p, p + n * n * n);
    return o;
  };
  const Step a{0, 330, kNone}, b{1, 330, kNone};
  const Case cases[] = {
      {"the same request again", {a}, a},
      {"again after another composition", {a, b}, a},
      {"NRTL tau changed", {a, b}, {0, 330, kTau}},
      {"NRTL alpha changed", {a}, {0, 330, kAlpha}},
      {"k_ij changed", {a}, {0, 330, kKij}},
      {"kappa1 changed", {a, b}, {0, 330, kKappa1}},
      {"Pc changed", {a}, {0, 330, kPc}},
      // The kept values rebuilt for the new parameters by a request in between.
      {"tau changed before another composition", {a, {1, 330, kTau}}, a},
      {"k_ij changed before another composition", {a, {1, 330, kKij}}, a},
      {"kappa1 changed before another composition", {a, {1, 330, kKappa1}}, a},
      {"another temperature in between", {a, {0, 345, kNone}}, a},
  };
  for (const auto& c : cases) {
    fresh_store();
    for (const auto& s : c.before) {
      apply(s.change);
      request(s);
    }
    apply(c.last.change);
    const auto kept = request(c.last);
    fresh_store();
    for (const auto& s : c.before) apply(s.change);
    apply(c.last.change);
    const auto want = request(c.last);
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(kept[k], want[k]) << c.what << ", output " << k;
  }
}
