// Property sets and the single-phase state solvers: every input pair round-trips
// the (T, P) states it accepts, for a pure fluid and a binary.
#include <gtest/gtest.h>

#include <cmath>

#include "cubix/fixture.hpp"

using namespace cubix_test;
namespace st = cx_tmdstate;

namespace {

void set_range() {
  auto& f = cx.fluid;
  f.tlowest = 200;
  f.thighest = 1000;
  f.plowest = 1000;
  f.phighest = 5e7;
}

struct State6 {
  double T, P, v, u, h, s;
};

State6 from_tp(double T, double P) {
  State6 r{T, P, 0, 0, 0, 0};
  EXPECT_EQ(st::tp_1ph(r.T, r.P, r.v, r.u, r.h, r.s), 0);
  return r;
}

// Solves the pair (a, b) of `ref` with `solver` from a record holding only the pair.
struct Pair {
  const char* name;
  st::Solver1ph solver;
  int a, b;  // slots of the given pair: 0 T, 1 P, 2 v, 3 u, 4 h, 5 s
};

const Pair kPairs[] = {
    {"Tv", st::tv_1ph, 0, 2}, {"vP", st::vp_1ph, 2, 1}, {"vu", st::vu_1ph, 2, 3}, {"vh", st::vh_1ph, 2, 4},
    {"vs", st::vs_1ph, 2, 5}, {"Pu", st::pu_1ph, 1, 3}, {"Ph", st::ph_1ph, 1, 4}, {"Ps", st::ps_1ph, 1, 5},
    {"Ts", st::ts_1ph, 0, 5}, {"hs", st::hs_1ph, 4, 5},
};

void round_trips(double T, double P, bool hs_ambiguous = false) {
  const State6 ref = from_tp(T, P);
  const double r[6] = {ref.T, ref.P, ref.v, ref.u, ref.h, ref.s};
  for (const auto& p : kPairs) {
    double x[6] = {0, 0, 0, 0, 0, 0};
    x[p.a] = r[p.a];
    x[p.b] = r[p.b];
    const int status = p.solver(x[0], x[1], x[2], x[3], x[4], x[5]);
    if (status != 0 && hs_ambiguous && p.solver == st::hs_1ph) {
      // Near the critical point the pressure search of hs closes on the jump between
      // the vapour-like and the liquid root: a failure, never a wrong state.
      EXPECT_EQ(status, 108);
      continue;
    }
    EXPECT_EQ(status, 0) << p.name << " at " << T << " K, " << P << " Pa";
    if (status != 0) continue;
    const double scale[6] = {T, P, ref.v, 1e3 + std::fabs(ref.u), 1e3 + std::fabs(ref.h), 10 + std::fabs(ref.s)};
    for (int k = 0; k < 6; ++k)
      EXPECT_NEAR(x[k], r[k], 1e-8 * scale[k]) << p.name << " slot " << k << " at " << T << " K, " << P << " Pa";
  }
}

}  // namespace

TEST(CubixSinglePhase, PureFluidRoundTrips) {
  load({"propane"}, {1.0});
  set_range();
  for (auto [T, P] : {std::pair{300.0, 1e5}, {250.0, 5e4}, {400.0, 5e6}, {600.0, 2e7}, {900.0, 1e6},
                      {210.0, 1.5e3}})
    round_trips(T, P);
  round_trips(370.0, 4.3e6, true);
}

TEST(CubixSinglePhase, BinaryRoundTrips) {
  load_pair("methanol", "water", 0.4);
  set_range();
  for (auto [T, P] : {std::pair{500.0, 1e5}, {700.0, 1e7}, {450.0, 2e5}, {950.0, 4e7}}) round_trips(T, P);
}

TEST(CubixSinglePhase, TvAndTpEdges) {
  load({"propane"}, {1.0});
  set_range();
  auto& f = cx.fluid;
  // A cubic pressure below plowest: P = plowest and the calorics there.
  double T = 300, P = 0, v = 10.0, u = 0, h = 0, s = 0;
  EXPECT_EQ(st::tv_1ph(T, P, v, u, h, s), 0);
  EXPECT_EQ(P, f.plowest);
  double a, b, h2, s2, u2;
  int e = 0;
  cx_ab_module::calc_ab(0, T, a, b);
  cx_hsu::calc_hsu(T, f.plowest, v, a, b, h2, s2, u2, e);
  EXPECT_EQ(h, h2);
  EXPECT_EQ(s, s2);
  // vP with the pressure of Tv at thighest: T = thighest exactly.
  double t1 = f.thighest, p1 = 0, v1 = 1e-3, u1, h1, s1;
  st::tv_1ph(t1, p1, v1, u1, h1, s1);
  double T2 = 0, u3 = 0, h3 = 0, s3 = 0;
  EXPECT_EQ(st::vp_1ph(T2, p1, v1, u3, h3, s3), 0);
  EXPECT_EQ(T2, f.thighest);
  EXPECT_EQ(h3, h1);
  // u above its value at (thighest, P): 107 and T = 0, nothing else written.
  double tt = 5, pp = 1e5, vv = 7, uu = 1e9, hh = 8, ss = 9;
  EXPECT_EQ(st::pu_1ph(tt, pp, vv, uu, hh, ss), 107);
  EXPECT_EQ(tt, 0);
  EXPECT_EQ(vv, 7);
  EXPECT_EQ(hh, 8);
  // A liquid state with three roots: the stable liquid root, not the vapour-like one.
  T = 250;
  P = 1e6;
  double vl = 0, vg = 0;
  cx_ab_module::calc_ab(0, T, a, b);
  cx_calc_v::calc_v(a, b, T, P, 0, vl, e);
  cx_calc_v::calc_v(a, b, T, P, 1, vg, e);
  ASSERT_GT(vg, 5 * vl);  // three roots
  EXPECT_EQ(st::tp_1ph(T, P, v, u, h, s), 0);
  EXPECT_EQ(v, vl);
  // P not positive: the root's status, outputs untouched.
  P = 0;
  v = 3;
  EXPECT_EQ(st::tp_1ph(T, P, v, u, h, s), 155);
  EXPECT_EQ(v, 3);
}

TEST(CubixPropertySets, PrimaryAndSecondarySets) {
  load({"propane"}, {1.0});
  double v = 1, h = 2, s = 3, u = 4;
  int status = -1;
  st::calc_allprimprops(300, 0, 1, v, h, s, u, status);
  EXPECT_EQ(status, 155);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(u, 4);
  st::calc_allprimprops(300, 1e5, 1, v, h, s, u, status);
  ASSERT_EQ(status, 0);
  double a, b;
  cx_ab_module::calc_ab(0, 300, a, b);
  double r1[7], r2[7];
  st::calc_allsecprops(0, 300, 1e5, v, a, b, r1[0], r1[1], r1[2], r1[3], r1[4], r1[5], r1[6], status);
  st::calc_allsecprops(0, 300, 1e5, v, a, b, r2[0], r2[1], r2[2], r2[3], r2[4], r2[5], r2[6], status);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(r1[k], r2[k]);
  EXPECT_NEAR(r1[0], cx_cp0_module::calc_cp0(0, 300) - 8.314, 1.0);  // cv near the ideal gas at 1 bar
  // Ideal-gas-like state: dP/dT -> R/v, d2P/dv2 -> 2RT/v^3.
  st::calc_allprimprops(900, 100, 1, v, h, s, u, status);
  cx_ab_module::calc_ab(0, 900, a, b);
  st::calc_allsecprops(0, 900, 100, v, a, b, r1[0], r1[1], r1[2], r1[3], r1[4], r1[5], r1[6], status);
  expect_rel(r1[1], 8.314 / v, 1e-4, "dP/dT");
  expect_rel(r1[4], 2 * 8.314 * 900 / (v * v * v), 1e-4, "d2P/dv2");
  // The mixture sets against the routines they bundle.
  load_pair("methanol", "water", 0.3);
  const double* z = cx.fluid.z;
  st::calc_allprimpropsmix(450, 2e5, z, -1, v, h, s, u, status);
  ASSERT_EQ(status, 0);
  cx_ab_module::calc_abmix(z, 450, a, b);
  double m[7];
  st::calc_allsecpropsmix(450, 2e5, v, a, b, m[0], m[1], m[2], m[3], m[4], m[5], m[6], status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(m[2], cx_calc_p::calc_dp_dv(a, b, 450, v));
  const double ht = 1e-3;
  auto p_at = [&](double t) {
    double aa, bb;
    cx_ab_module::calc_abmix(z, t, aa, bb);
    return cx_calc_p::calc_p(t, v, aa, bb);
  };
  expect_rel(m[1], (p_at(450 + ht) - p_at(450 - ht)) / (2 * ht), 1e-7, "dP/dT mix");
}
