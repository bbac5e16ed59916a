// The equation of state: alpha function, pure and mixture parameters with their
// temperature derivatives, excess Gibbs models and the volume root.
#include <cmath>

#include "common/fresh_process.hpp"
#include "freecubix/exports.hpp"
#include "freecubix/fixture.hpp"

using namespace fcx_test;

namespace {

double cd(double (*f)(int, double), int i, double T, double h) { return (f(i, T + h) - f(i, T - h)) / (2 * h); }

double a_of(int i, double T) {
  double a, b;
  calc_ab(i, T, a, b);
  return a;
}
double da_of(int i, double T) {
  double a, b, d;
  calc_ab(i, T, a, b);
  calc_da_dt(i, T, d);
  return d;
}
double d2a_of(int i, double T) {
  double a, b, d;
  calc_ab(i, T, a, b);
  calc_d2a_dt2(i, d);
  return d;
}
double d3a_of(int i, double T) {
  double a, b, d;
  calc_ab(i, T, a, b);
  calc_d3a_dt3(i, d);
  return d;
}

void expect_rel(double got, double want, double tol, const char* what) {
  EXPECT_NEAR(got, want, tol * std::fabs(want) + 1e-300) << what;
}

}  // namespace

// kappa and a(T) of a pure component against central differences, on both
// sides of Tr = 0.7 (where the kappa1 term changes sign) and above Tr = 1
// (where it is switched off), for a component with a large kappa1.
TEST(FreecubixEos, PureDerivativesAgainstDifferences) {
  ASSERT_EQ(setup({{"methanol", 1}}), 0);
  const double tc = g.fluid.tc[0];
  for (double tr : {0.45, 0.6, 0.69, 0.71, 0.85, 0.97, 1.2, 1.8}) {
    SCOPED_TRACE(tr);
    const double T = tr * tc, h = 1e-4 * T;
    expect_rel(dk_sv(0, T), cd(k_sv, 0, T, h), 1e-7, "dkappa");
    expect_rel(d2k_sv(0, T), cd(dk_sv, 0, T, h), 1e-7, "d2kappa");
    expect_rel(d3k_sv(0, T), cd(d2k_sv, 0, T, h), 1e-7, "d3kappa");
    expect_rel(da_of(0, T), cd(a_of, 0, T, h), 1e-8, "da/dT");
    expect_rel(d2a_of(0, T), cd(da_of, 0, T, h), 1e-7, "d2a/dT2");
    if (tr < 1) expect_rel(d3a_of(0, T), cd(d2a_of, 0, T, h), 1e-6, "d3a/dT3");
  }
  // Tr = 1 exactly: kappa0 alone, no slope of kappa.
  const double w = g.fluid.omega[0];
  EXPECT_DOUBLE_EQ(k_sv(0, tc), 0.378893 + 1.4897153 * w - 0.17131848 * w * w + 0.0196554 * w * w * w);
  EXPECT_EQ(dk_sv(0, tc), 0);
  // The constants with their digits: a_c and b at the critical point.
  double a, b;
  calc_ab(0, tc, a, b);
  EXPECT_DOUBLE_EQ(a, 31.60527018206 * tc * tc / g.fluid.pc[0]);
  EXPECT_DOUBLE_EQ(b, 0.646795944 * tc / g.fluid.pc[0]);
}

namespace {
struct MixFn {
  static inline const double* x = nullptr;
  static double am(int, double T) {
    double a, b;
    calc_abmix(T, x, a, b);
    return a;
  }
  static double bm(int, double T) {
    double a, b;
    calc_abmix(T, x, a, b);
    return b;
  }
  static double dam(int, double T) {
    double a, b;
    calc_dabmix_dt(T, x, a, b);
    return a;
  }
  static double dbm(int, double T) {
    double a, b;
    calc_dabmix_dt(T, x, a, b);
    return b;
  }
  static double d2am(int, double T) {
    double a, b;
    calc_d2abmix_dt2(T, x, a, b);
    return a;
  }
  static double d2bm(int, double T) {
    double a, b;
    calc_d2abmix_dt2(T, x, a, b);
    return b;
  }
  static double d3am(int, double T) {
    double a, b;
    calc_d3abmix_dt3(T, x, a, b);
    return a;
  }
  static double d3bm(int, double T) {
    double a, b;
    calc_d3abmix_dt3(T, x, a, b);
    return b;
  }
};
}  // namespace

// Wong-Sandler a_m and b_m of binaries with a large excess Gibbs energy: first
// to third T-derivatives against central differences of the lower order.
TEST(FreecubixEos, MixtureDerivativesAgainstDifferences) {
  struct Case {
    const char *c1, *c2;
    double x1, T;
  } cases[] = {
      {"methanol", "water", 0.3, 300}, {"methanol", "water", 0.7, 450}, {"acetone", "water", 0.5, 350},
      {"benzene", "toluene", 0.4, 380}, {"benzene", "toluene", 0.4, 600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.c1) + "/" + c.c2 + " T " + std::to_string(c.T));
    ASSERT_EQ(setup({{c.c1, c.x1}, {c.c2, 1 - c.x1}}), 0);
    MixFn::x = g.fluid.z.data();
    const double T = c.T, h = 1e-4 * T;
    expect_rel(MixFn::dam(0, T), cd(MixFn::am, 0, T, h), 1e-7, "da_m");
    expect_rel(MixFn::dbm(0, T), cd(MixFn::bm, 0, T, h), 1e-6, "db_m");
    expect_rel(MixFn::d2am(0, T), cd(MixFn::dam, 0, T, h), 1e-6, "d2a_m");
    expect_rel(MixFn::d2bm(0, T), cd(MixFn::dbm, 0, T, h), 1e-6, "d2b_m");
    expect_rel(MixFn::d3am(0, T), cd(MixFn::d2am, 0, T, h), 1e-5, "d3a_m");
    expect_rel(MixFn::d3bm(0, T), cd(MixFn::d2bm, 0, T, h), 1e-5, "d3b_m");
  }
}

TEST(FreecubixEos, MixingRuleEdges) {
  // One component: the mixture routine is the pure one.
  ASSERT_EQ(setup({{"propane", 1}}), 0);
  double a1, b1, am, bm;
  calc_ab(0, 250, a1, b1);
  calc_abmix(250, g.fluid.z.data(), am, bm);
  EXPECT_EQ(am, a1);
  EXPECT_EQ(bm, b1);

  // Wong-Sandler b_m is not the mole-fraction mean of b_i even without k_ij and gE.
  Data d = make({{"propane", 0.5}, {"n-butane", 0.5}});
  ASSERT_EQ(setup(d), 0);
  double x[10] = {0.5, 0.5};
  double ge = -1;
  calc_gert(x, ge);
  EXPECT_EQ(ge, 0);  // tau = 0
  double lng[10] = {-1, -1};
  calc_lngamma(x, lng);
  EXPECT_EQ(lng[0], 0);
  EXPECT_EQ(lng[1], 0);
  calc_abmix(300, x, am, bm);
  const double bmean = 0.5 * (g.abmix.bi[0] + g.abmix.bi[1]);
  EXPECT_GT(std::fabs(bm - bmean), 1e-3 * bmean);
}

// NRTL activity coefficients are the composition derivatives of n gE/RT;
// van Laar at the pure ends gives the infinite-dilution values.
TEST(FreecubixEos, ExcessGibbsModels) {
  ASSERT_EQ(setup({{"methanol", 0.3}, {"water", 0.7}}), 0);
  auto nge = [](double n1, double n2) {
    double x[10] = {n1 / (n1 + n2), n2 / (n1 + n2)}, ge;
    calc_gert(x, ge);
    return (n1 + n2) * ge;
  };
  double x[10] = {0.3, 0.7}, lng[10];
  calc_lngamma(x, lng);
  const double h = 1e-6;
  EXPECT_NEAR(lng[0], (nge(0.3 + h, 0.7) - nge(0.3 - h, 0.7)) / (2 * h), 1e-8);
  EXPECT_NEAR(lng[1], (nge(0.3, 0.7 + h) - nge(0.3, 0.7 - h)) / (2 * h), 1e-8);

  Data d = make({{"benzene", 0.5}, {"toluene", 0.5}});
  d.modelopt = 5;
  d.pcol(0, 1)[0] = 0.4 * 1.98721 * d.pcol(0, 1)[3];  // A12 = 0.4
  d.pcol(1, 0)[0] = 0.7 * 1.98721 * d.pcol(1, 0)[3];  // A21 = 0.7
  ASSERT_EQ(setup(d), 0);
  struct {
    double x1, ge, lng1, lng2;
  } cases[] = {
      {0.0, 0.0, 0.4, 0.0},
      {1.0, 0.0, 0.0, 0.7},
      {0.5, 0.4 * 0.7 * 0.25 / (0.5 * 0.4 + 0.5 * 0.7), 0.4 * std::pow(0.35 / 0.55, 2), 0.7 * std::pow(0.2 / 0.55, 2)},
  };
  for (const auto& c : cases) {
    double xx[10] = {c.x1, 1 - c.x1}, ge, l[10];
    calc_gert(xx, ge);
    calc_lngamma(xx, l);
    EXPECT_NEAR(ge, c.ge, 1e-12) << c.x1;
    EXPECT_NEAR(l[0], c.lng1, 1e-12) << c.x1;
    EXPECT_NEAR(l[1], c.lng2, 1e-12) << c.x1;
  }
}

TEST(FreecubixEos, VolumeRoot) {
  ASSERT_EQ(setup({{"propane", 1}}), 0);
  double a, b, v = 123, vl = 0, vv = 0;
  int err = 0;
  calc_ab(0, 300, a, b);
  // P or T not above zero: 155 and v untouched; a phase code other than 0/1: 157.
  calc_v(a, b, 300, 0, 0, v, err);
  EXPECT_EQ(err, 155);
  EXPECT_EQ(v, 123);
  calc_v(a, b, -1, 1e5, 1, v, err);
  EXPECT_EQ(err, 155);
  calc_v(a, b, 300, 1e5, 2, v, err);
  EXPECT_EQ(err, 157);
  EXPECT_EQ(v, 123);
  // Both roots satisfy the equation of state.
  calc_v(a, b, 300, 1e6, 0, vl, err);
  ASSERT_EQ(err, 0);
  calc_v(a, b, 300, 1e6, 1, vv, err);
  ASSERT_EQ(err, 0);
  EXPECT_LT(vl, vv);
  EXPECT_NEAR(calc_p(300, vl, a, b), 1e6, 1e-3);
  EXPECT_NEAR(calc_p(300, vv, a, b), 1e6, 1e-3);
  // At the component's own critical point the two roots meet.
  const double tc = g.fluid.tc[0], pc = g.fluid.pc[0];
  calc_ab(0, tc, a, b);
  calc_v(a, b, tc, pc, 0, vl, err);
  EXPECT_EQ(err, 0);
  calc_v(a, b, tc, pc, 1, vv, err);
  EXPECT_EQ(err, 0);
  EXPECT_NEAR(vl, vv, 2e-3 * vv);
  // Zc = 0.3074 of the cubic, within the rounding of its two constants
  EXPECT_NEAR(pc * vv / (R * tc), 0.3074, 5e-3);
}

// A Newton iterate below zero is no root: 106, never success with a negative
// volume (A = 0.001, B = 0.000855715 on the liquid start: the second iterate
// is -4.94e-5).
TEST(FreecubixEos, NegativeIterateIsAFailure) {
  const double T = 300, P = 1e5, rt = R * T;
  const double a = 0.001 * rt * rt / P, b = 0.000855715 * rt / P;
  double v = 0;
  int err = 0;
  calc_v(a, b, T, P, 0, v, err);
  EXPECT_EQ(err, 106) << v;
}

TEST(FreecubixState, AccessorsBeforeAndAfterSetUp) {
  // Before any set-up (a process that has made none): zeros.
  EXPECT_IN_FRESH_PROCESS({
    double t1 = -1, t2 = -1, p1 = -1, p2 = -1;
    int err = -1;
    EXPECT_EQ(wmol(), 0);
    ptminmax(t1, t2, p1, p2, err);
    EXPECT_EQ(t1, 0);
    EXPECT_EQ(t2, 0);
    EXPECT_EQ(p1, 0);
    EXPECT_EQ(p2, 0);
    EXPECT_EQ(err, 0);
  });
  double t1 = -1, p1 = -1, vc = -1;
  int err = -1;

  Data d = make({{"carbon dioxide", 1}});
  d.col(0)[6] = 44.01;
  d.tref_c = 50;
  d.pref_bar = 20;
  set_fluid(d.modelopt, d.comp, d.pair, d.tref_c, d.pref_bar, d.n, err);
  ASSERT_EQ(err, 0);
  EXPECT_DOUBLE_EQ(wmol(), 0.04401);
  EXPECT_DOUBLE_EQ(fcx_wmol(), 0.04401);
  // Before the critical-point routine: the reference state in K and Pa.
  fcx_critpoint(&t1, &p1, &vc, &err);
  EXPECT_DOUBLE_EQ(t1, 323.15);
  EXPECT_DOUBLE_EQ(p1, 20e5);
  double a, b, v;
  calc_ab(0, 323.15, a, b);
  calc_v(a, b, 323.15, 20e5, 1, v, err);
  EXPECT_DOUBLE_EQ(vc, v);
  fcx_calc_critpoint(&t1, &p1, &err);
  EXPECT_EQ(err, 0);
  EXPECT_DOUBLE_EQ(t1, 304.1);
  EXPECT_DOUBLE_EQ(p1, 73.8e5);
  // Reducing values: R v_r p_r relations.
  set_refstate(0.01, 2);
  const double r = 8314 / 44.01;
  EXPECT_DOUBLE_EQ(g.refstate[0], 2);
  EXPECT_DOUBLE_EQ(g.refstate[1], 1e5 * 2 * 0.01 / r);
  EXPECT_DOUBLE_EQ(g.refstate[5], r / 1000);
  EXPECT_DOUBLE_EQ(g.refstate[6], std::sqrt(2000.0));
}
