// Pure-component saturation, the model bridge, and the root finders and linear
// algebra beneath them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cubix/fixture.hpp"
#include "watersteam/if97_equations.hpp"

using namespace cubix_test;
namespace sat = cx_saturation;

namespace {
double lnphi_gap(int i, double T, double P) {
  double vl, vv;
  int e1 = 0, e2 = 0;
  const double l = cx_fugacity::calc_lnfi(i, P, T, 0, vl, e1);
  const double g = cx_fugacity::calc_lnfi(i, P, T, 1, vv, e2);
  EXPECT_EQ(e1, 0);
  EXPECT_EQ(e2, 0);
  EXPECT_LT(vl, vv);
  return l - g;
}
}  // namespace

TEST(CubixSaturation, EqualFugacityAndRoundTripOverTheCurve) {
  for (auto name : {"propane", "water", "n-heptane"}) {
    SCOPED_TRACE(name);
    load({name}, {1.0});
    const double tc = cx.fluid.tc[0];
    // Quartic bracket below Tr = (mlb - 1)/mlb, spinodal bracket above it.
    for (double tr : {0.45, 0.6, 0.8, 0.9, 0.95, 0.99, 0.999}) {
      const double T = tr * tc;
      double ps = 0, ts = 0;
      int err = -1;
      sat::calc_psat(0, T, ps, err);
      ASSERT_EQ(err, 0) << tr;
      EXPECT_GT(ps, 0);
      EXPECT_LT(ps, cx.fluid.pc[0]);
      EXPECT_NEAR(lnphi_gap(0, T, ps), 0, 1e-9) << tr;
      err = -1;
      sat::calc_tsat(0, ps, ts, err);
      EXPECT_EQ(err, 0);
      EXPECT_NEAR(ts, T, 1e-7 * T) << tr;
    }
    double ps = 0;
    int err = -1;
    sat::calc_psat(0, tc, ps, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(ps, cx.fluid.pc[0]);
    double ts = 0;
    sat::calc_tsat(0, cx.fluid.pc[0], ts, err);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(ts, tc, 1e-6 * tc);
  }
}

TEST(CubixSaturation, WaterMatchesTheCheckedDeviationsFromIf97) {
  // Deviation of the saturation pressure from IF97 in percent at Tr 0.5 .. 0.9.
  load({"water"}, {1.0});
  const double expected[] = {0.29, 0.12, 0.69, 1.46, 1.61};
  for (int k = 0; k < 5; ++k) {
    const double T = (0.5 + 0.1 * k) * 647.3;
    double ps = 0;
    int err = -1;
    sat::calc_psat(0, T, ps, err);
    ASSERT_EQ(err, 0);
    const double ref = if97::p4_t(T) * 1e6;
    EXPECT_NEAR(100 * (ps / ref - 1), expected[k], 0.05) << "Tr " << 0.5 + 0.1 * k;
  }
}

TEST(CubixSaturation, StatusCodes) {
  load({"propane"}, {1.0});
  auto& f = cx.fluid;
  double ps = 5, ts = 5;
  int err = 0;
  sat::calc_psat(0, f.tc[0] + 0.01, ps, err);
  EXPECT_EQ(err, 102);
  EXPECT_EQ(ps, 5);
  sat::calc_psat(0, f.tmin[0] - 1, ps, err);
  EXPECT_EQ(err, 103);
  sat::calc_psat_noavg(0, f.tmin[0] - 1, ps, err);
  EXPECT_EQ(err, 103);
  sat::calc_tsat(0, f.pc[0] * 1.001, ts, err);
  EXPECT_EQ(err, 143);
  EXPECT_EQ(ts, 5);
  // For a component of a mixture a temperature below its tmin is accepted.
  load({"propane", "n-butane"}, {0.5, 0.5});
  err = -1;
  sat::calc_psat(0, cx.fluid.tmin[0] - 1, ps, err);
  EXPECT_EQ(err, 0);
  // A lower bracket end above the saturation pressure (a stored pmin that no longer
  // belongs to the component, as under a trial kappa1): the search finds no sign
  // change there and runs again from 1e-7 pc (its end at tmin); both routines find the saturation
  // pressure (the plain one answered the middle of the bracket, 2.2 bar for 1.5 bar).
  load({"propane"}, {1.0});
  const double T = 250;
  double p0 = 0;
  sat::calc_psat(0, T, p0, err);
  cx.fluid.pmin[0] = 1.5 * p0;
  sat::calc_psat_noavg(0, T, ps, err);
  EXPECT_EQ(err, 0);
  EXPECT_NEAR(ps, p0, 1e-9 * p0);
  sat::calc_psat(0, T, ps, err);
  EXPECT_EQ(err, 0);
  EXPECT_NEAR(ps, p0, 1e-9 * p0);
  // At T = tmin the lower end is 1e-7 pc whatever pmin holds.
  double p1 = 0;
  sat::calc_psat(0, cx.fluid.tmin[0], p1, err);
  EXPECT_EQ(err, 0);
  EXPECT_NEAR(lnphi_gap(0, cx.fluid.tmin[0], p1), 0, 1e-9);
}

TEST(CubixSaturation, TemperatureSearchEndingBelowZeroIsAFailure) {
  // tmin so low that its saturation pressure is below the search's lower bracket
  // end: the bracketed search in T finds no sign change and Newton's method from
  // tmin runs below 0 K. That is reported as 106, never as a saturation temperature.
  load({"water"}, {1.0});
  cx.fluid.tmin[0] = 0.3 * cx.fluid.tc[0];
  double ps = 0, ts = 0;
  int err = -1;
  sat::calc_psat(0, 0.45 * cx.fluid.tc[0], ps, err);
  ASSERT_EQ(err, 0);
  sat::calc_tsat(0, ps, ts, err);
  EXPECT_EQ(err, 106);
}

TEST(CubixSaturation, ResidualsAndDerivative) {
  load({"propane"}, {1.0});
  cx.cx_lnfivars = {300, 0, 0, 0};
  int err = -1;
  EXPECT_EQ(cubix::cx_deltalnfi(1e8, err), 1e6);  // one real root
  EXPECT_EQ(err, 0);
  double p300 = 0;
  sat::calc_psat(0, 300, p300, err);
  cx.cx_lnfivars = {300, 0, 0, 0};
  EXPECT_GT(cubix::cx_deltalnfi(0.8 * p300, err), 0);
  EXPECT_LT(cubix::cx_deltalnfi(1.2 * p300, err), 0);
  cx.cx_psatvars = {1e6, 0};
  EXPECT_EQ(sat::ft(400), -1e6);  // above Tc the saturation pressure counts as 0
  double ps = 0;
  sat::calc_psat(0, 300, ps, err);
  double f = 0, df = 0;
  sat::functsat(300, f, df);
  EXPECT_NEAR(f, ps - 1e6, 1e-6);
  const double num = (sat::ft(300.01) - sat::ft(299.99)) / 0.02;
  expect_rel(df, num, 1e-5, "dpsat/dT");
  double e = 0;
  EXPECT_EQ(sat::dfridr3(sat::ft, 300, 0, e), 0.0);
  // The stand-alone bracket of a component below its spinodal range.
  double a, b, pup = -1, plow = -1;
  cx_ab_module::calc_ab(0, 300, a, b);
  const auto& c = cx.fluid;
  sat::calc_prange(c.pc[0], c.tc[0], 1234.0, c.tmin[0], a, b, c.mlb[0], c.mub[0], 300, pup, plow, err);
  EXPECT_EQ(plow, 1234.0);
  EXPECT_GT(pup, ps);
  EXPECT_LT(pup, c.pc[0]);
  cx_ab_module::calc_ab(0, c.tc[0], a, b);
  pup = plow = -1;
  sat::calc_prange(c.pc[0], c.tc[0], 0, c.tmin[0], a, b, c.mlb[0], c.mub[0], c.tc[0], pup, plow, err);
  EXPECT_EQ(err, 164);
  EXPECT_EQ(pup, -1);
}

TEST(CubixBridge, UnitsCodesAndUntouchedOutputs) {
  load({"methanol", "water", "acetone"}, {0.3, 0.5, 0.2});
  set_nrtl(0, 1, -189.047, 792.804, 0.2999, 350, 5, 0.09);
  set_nrtl(0, 2, 296.244, 118.081, 0.3003, 328.15, 1.01325, 0.11);
  set_nrtl(1, 2, 1324.981, 814.146, 0.5663, 340, 5, 0.31);
  const double z[3] = {0.3, 0.5, 0.2}, z7[3] = {2.1, 3.5, 1.4};
  double ln[3], dt[3], dp[3], dn[9], ln7[3], dt7[3], dp7[3], dn7[9];
  int ftype = 0, err = -1;
  cx_eos_bridge::fugacoeff(6, 1, 3, z, 340, 1.0, ln, dt, dp, dn, ftype, err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(ftype, 1);
  cx_eos_bridge::fugacoeff(6, 1, 3, z7, 340, 1.0, ln7, dt7, dp7, dn7, ftype, err);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(ln7[i], ln[i]);
    EXPECT_DOUBLE_EQ(dt7[i], dt[i]);
    EXPECT_DOUBLE_EQ(dp7[i], dp[i]);
  }
  double dpa[3];
  cx_fugacity::calc_dlnfimix_dp(z, 340, 1e5, 0, dpa, err);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(dp[i], 1e5 * dpa[i]);
  // Outputs not requested stay as passed.
  double t1[3] = {7, 7, 7}, p1[3] = {7, 7, 7}, n1[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
  cx_eos_bridge::fugacoeff(1, 1, 3, z, 340, 1.0, ln, t1, p1, n1, ftype, err);
  EXPECT_EQ(t1[0], 7);
  EXPECT_EQ(p1[2], 7);
  EXPECT_EQ(n1[8], 7);
  cx_eos_bridge::fugacoeff(3, 1, 3, z, 340, 1.0, ln, t1, p1, n1, ftype, err);
  EXPECT_EQ(t1[0], 7);
  EXPECT_EQ(p1[0], 7);
  EXPECT_DOUBLE_EQ(n1[4], dn[4]);
  // Lower Gibbs energy: ftype 2; liquid asked where only a vapour root exists: -1.
  cx_eos_bridge::fugacoeff(1, 0, 3, z, 340, 1.0, ln, t1, p1, n1, ftype, err);
  EXPECT_EQ(ftype, 2);
  cx_eos_bridge::fugacoeff(1, 1, 3, z, 600, 0.5, ln, t1, p1, n1, ftype, err);
  EXPECT_EQ(ftype, -1);
  cx_eos_bridge::fugacoeff(1, -1, 3, z, 600, 0.5, ln, t1, p1, n1, ftype, err);
  EXPECT_EQ(ftype, 1);
  // Zero pressure fails; ftype and the derivative arrays stay as they were.
  ftype = 99;
  cx_eos_bridge::fugacoeff(6, 1, 3, z, 340, 0.0, ln, t1, p1, n1, ftype, err);
  EXPECT_EQ(err, 155);
  EXPECT_EQ(ftype, 99);
  EXPECT_EQ(t1[0], 7);
  double tc, pc, w;
  cx_eos_bridge::fluiddata(1, tc, pc, w);
  EXPECT_EQ(tc, 647.3);
  EXPECT_EQ(pc, 221.2);
  EXPECT_EQ(w, 0.344);
}

namespace {
int g_calls = 0;
double sq2(double x, int& err) {
  ++g_calls;
  err = 0;
  return x * x - 2;
}
double sq2_28(double x, int& err) {
  err = 28;
  return x * x - 2;
}
double linear(double x, int& err) {
  err = 0;
  return x - 1;
}
// A state routine whose "property" in slot 4 is T^2 - 2 of slot 0.
int state_sq(double& T, double&, double&, double&, double& h, double&, double&) {
  ++g_calls;
  h = T * T - 2;
  return 0;
}
int state_fail(double&, double&, double&, double&, double& h, double&, double&) {
  h = 1e9;
  return 28;
}
}  // namespace

TEST(CubixRootFinders, BracketedSearchesAndTheirCodes) {
  int err = -1;
  g_calls = 0;
  double r = cubix::cx_bracket2(sq2, 0, 2, 0, err);
  EXPECT_NEAR(r, std::sqrt(2.0), 1e-15);
  EXPECT_EQ(err, 0);
  // Same signs: 107 and 0.
  r = cubix::cx_bracket2(sq2, 2, 3, 0, err);
  EXPECT_EQ(err, 107);
  EXPECT_EQ(r, 0);
  // A root at the first end: found after the second evaluation and one pass.
  EXPECT_EQ(cubix::cx_bracket2(linear, 1, 3, 0, err), 1.0);
  // Status 28 lets the plain search run on.
  r = cubix::cx_bracket2(sq2_28, 0, 2, 0, err);
  EXPECT_NEAR(r, std::sqrt(2.0), 1e-15);
  EXPECT_EQ(err, 28);
  // The state search: target h = 0 in slot 4 by varying T in slot 0.
  double state[7] = {0, 0, 0, 0, 0, 0, 0};
  const int idx[2] = {0, 4};
  err = -1;
  r = cubix::cx_brent_root(state_sq, 0, 2, err, state, idx);
  EXPECT_EQ(err, 0);
  EXPECT_NEAR(r, std::sqrt(2.0), 1e-15);
  EXPECT_EQ(state[4], 0.0);  // the target is put back
  state[4] = -1;             // T^2 - 2 = -1 at T = 1
  g_calls = 0;
  r = cubix::cx_brent_root(state_sq, 1, 3, err, state, idx);
  EXPECT_EQ(r, 1.0);
  EXPECT_EQ(g_calls, 1);
  state[4] = 0;
  r = cubix::cx_brent_root(state_fail, 0, 2, err, state, idx);
  EXPECT_EQ(err, 28);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(state[4], 0.0);
  // cx_delta restores the target, also when the routine fails.
  state[4] = 5;
  EXPECT_EQ(cubix::cx_delta(state_fail, err, state, 4), 0.0);
  EXPECT_EQ(state[4], 5);
}

namespace {
double g_zero_at(double x, int& err) {
  err = 0;
  return x - 0.5;
}
double g_const(double, int& err) {
  err = 0;
  return 1;
}
}  // namespace

TEST(CubixRootFinders, IntervalScan) {
  double lo[2] = {}, hi[2] = {};
  int err = -1;
  // A zero on a grid point fills two intervals.
  cubix::cx_findintervals(g_zero_at, 0, 1, 4, lo, hi, 2, err);
  EXPECT_EQ(err, 0);
  EXPECT_DOUBLE_EQ(lo[0], 0.25);
  EXPECT_DOUBLE_EQ(hi[0], 0.5);
  EXPECT_DOUBLE_EQ(lo[1], 0.5);
  EXPECT_DOUBLE_EQ(hi[1], 0.75);
  cubix::cx_findintervals(g_const, 0, 1, 10, lo, hi, 2, err);
  EXPECT_EQ(err, 164);
  cubix::cx_findintervals(g_const, 0.3, 0.3, 10, lo, hi, 2, err);
  EXPECT_EQ(err, 164);
}

TEST(CubixLinearAlgebra, DecompositionDeterminantAndNullVector) {
  struct Case {
    std::vector<double> a;  // column-major
    double det;
    int err;
  } cases[] = {
      {{0, 1, 1, 0}, -1, 0},
      {{2, 0, 0, 3}, 6, 0},
      {{1, 2, 3, 4}, -2, 0},
      {{1, 0, 2, 0}, 1, 310},  // second row zero
  };
  for (auto& c : cases) {
    double det = 0;
    int err = -1;
    const auto copy = c.a;
    cubix::cx_determinant(2, c.a.data(), det, err);
    EXPECT_EQ(err, c.err);
    EXPECT_NEAR(det, c.det, 1e-14);
    EXPECT_EQ(c.a, copy);
  }
  // Exactly singular without a zero row: a tiny determinant, not 0.
  const double sing[4] = {1, 2, 2, 4};
  double det = 0;
  int err = -1;
  cubix::cx_determinant(2, sing, det, err);
  EXPECT_EQ(err, 0);
  EXPECT_NE(det, 0.0);
  EXPECT_LT(std::fabs(det), 1e-18);
  // Equal scaled pivot candidates: the later row is taken.
  double a[4] = {2, 3, 1, 3};  // rows (2, 1) and (3, 3): both scaled candidates 1
  int indx[2];
  double d = 0;
  cubix::cx_lu_dcmp(2, a, indx, d, err);
  EXPECT_EQ(indx[0], 1);
  EXPECT_EQ(d, -1);
  // Solve with the decomposition.
  double m[9] = {4, 2, 1, 1, 5, 2, 0, 1, 3}, b[3] = {1, 2, 3};
  const double m0[9] = {4, 2, 1, 1, 5, 2, 0, 1, 3};
  int ix[3];
  cubix::cx_lu_dcmp(3, m, ix, d, err);
  cubix::cx_lu_bksb(3, m, ix, b);
  for (int i = 0; i < 3; ++i) {
    double s = 0;
    for (int j = 0; j < 3; ++j) s += m0[i + j * 3] * b[j];
    EXPECT_NEAR(s, i + 1.0, 1e-14);
  }
  // The null direction of a nearly singular matrix, of unit length.
  double q[4] = {1, 2, 2, 4 + 1e-12}, x[2];
  cubix::cx_solution_vector(2, q, x);
  EXPECT_NEAR(std::hypot(x[0], x[1]), 1, 1e-14);
  EXPECT_NEAR(std::fabs(x[0] + 2 * x[1]), 0, 1e-6);
  // A zero row: the unit vector of that row.
  double z[4] = {1, 0, 2, 0};
  cubix::cx_solution_vector(2, z, x);
  EXPECT_EQ(x[0], 0);
  EXPECT_EQ(x[1], 1);
  double v[3] = {3, 0, 4};
  cubix::cx_normalize_vec(3, v);
  EXPECT_DOUBLE_EQ(v[0], 0.6);
}

TEST(CubixSaturation, NewtonShortcutReturnsTheRootOfTheBracketedSearch) {
  for (auto name : {"propane", "water", "methanol", "n-heptane", "methane", "carbon dioxide"}) {
    load({name}, {1.0});
    const double tc = cx.fluid.tc[0];
    std::vector<double> trs;
    for (double tr = 0.41; tr < 1.0; tr += 0.0237) trs.push_back(tr);
    for (double tr : {0.99, 0.995, 0.999, 0.9999}) trs.push_back(tr);
    for (double tr : trs) {
      double fast = 0, ref = 0;
      int e1 = -1, e2 = -1;
      sat::calc_psat(0, tr * tc, fast, e1);
      sat::calc_psat_bracketed(0, tr * tc, ref, e2);
      EXPECT_EQ(e1, e2) << name << " " << tr;
      EXPECT_NEAR(fast, ref, 1e-12 * ref) << name << " " << tr;
    }
  }
}
