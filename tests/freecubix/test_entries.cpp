// The small entries: banner, version, release hook, and the vapour pressure
// with a trial kappa1.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "freecubix/exports.hpp"
#include "freecubix/fixture.hpp"

using namespace fcx_test;

TEST(FreecubixEntries, BannerAndVersion) {
  testing::internal::CaptureStdout();
  freecubix_sub();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " ****** Hello from the freeCubix   ******\n");
  int v[4] = {};
  fcx_getversion(v);
  EXPECT_EQ(v[0], 2);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], 1);
  EXPECT_EQ(v[3], 34);
  uninit_freecubix();
}

TEST(FreecubixEntries, VapourPressureWithATrialKappa1) {
  ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
  double ref = 0;
  int st = 0;
  calc_psat(0, 400, ref, st);
  const double k1 = g.fluid.k1[0], T = 400;
  double ps = 0, same = 0;
  const double trial = k1 + 0.05;
  fcx_psat_k1(&trial, &T, &ps, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(g.fluid.k1[0], trial);  // kept until the next set-up
  EXPECT_NE(ps, ref);
  fcx_psat_k1(&k1, &T, &same, &st);
  EXPECT_EQ(same, ref);
  // Above the critical temperature: 102.
  const double hot = 600;
  fcx_psat_k1(&k1, &hot, &ps, &st);
  EXPECT_EQ(st, 102);
}

namespace {

struct Call {
  double st[15] = {};
  double x[10], y[10];
  int err = -1;
  Call() {
    std::fill(std::begin(x), std::end(x), -1.0);
    std::fill(std::begin(y), std::end(y), -1.0);
  }
  int run(int code) {
    double* s = st;
    freecubixprops(&code, s, s + 1, s + 2, s + 3, s + 4, s + 5, s + 6, s + 7, s + 8, s + 9, s + 10, s + 11,
                   s + 12, s + 13, s + 14, x, y, &err);
    return err;
  }
};

}  // namespace

// Every state code reaches its solver: the same state comes back from each
// input pair of a binary in the two-phase region and of a compressed liquid.
TEST(FreecubixEntries, StateCodesReachTheirSolvers) {
  ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
  for (double q : {-1.0, 0.4}) {
    SCOPED_TRACE(q);
    Call ref;
    ref.st[kT] = 380;
    ref.st[kP] = 20e5;
    ref.st[kQ] = q;
    ASSERT_TRUE(ok(ref.run(q < 0 ? 1 : 12)));
    const struct {
      int code, a, b;
    } pairs[] = {{1, kT, kP}, {2, kT, kV}, {3, kT, kS},  {4, kV, kP}, {5, kV, kU},  {6, kV, kH}, {7, kV, kS},
                 {8, kP, kU}, {9, kP, kH}, {10, kP, kS}, {13, kH, kS}, {11, kP, kQ}, {12, kT, kQ}, {15, kV, kQ}};
    for (const auto& p : pairs) {
      if (q < 0 && p.code >= 11 && p.code != 13) continue;  // quality pairs: two-phase only
      Call c;
      c.st[p.a] = ref.st[p.a];
      c.st[p.b] = ref.st[p.b];
      EXPECT_EQ(c.run(p.code), q < 0 ? 0 : 28) << p.code;
      EXPECT_NEAR(c.st[kT], 380, 1e-6) << p.code;
      EXPECT_NEAR(c.st[kP], ref.st[kP], 1e-8 * ref.st[kP]) << p.code;
      EXPECT_NEAR(c.st[kH], ref.st[kH], 1e-6 * std::fabs(ref.st[kH]) + 1e-3) << p.code;
      for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(c.x[i], ref.x[i], 1e-6) << p.code;
        EXPECT_NEAR(c.y[i], ref.y[i], 1e-6) << p.code;
      }
      EXPECT_EQ(c.x[2], -1.0);  // past ncomp: untouched
    }
  }
}

TEST(FreecubixEntries, CompositionsOfTheStateEntry) {
  // A pure (T, P) state: x = y = 1.
  ASSERT_EQ(setup({{"benzene", 1}}), 0);
  Call pure;
  pure.st[kT] = 350;
  pure.st[kP] = 1e5;
  EXPECT_EQ(pure.run(1), 0);
  EXPECT_EQ(pure.x[0], 1);
  EXPECT_EQ(pure.y[0], 1);
  EXPECT_EQ(pure.x[1], -1.0);
  // A two-phase (T, P) state of a binary: 28 with the flash compositions.
  ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
  Call two;
  two.st[kT] = 380;
  two.st[kP] = 1.25e5;
  ASSERT_EQ(two.run(1), 28);
  EXPECT_GT(two.st[kQ], 0);
  EXPECT_LT(two.st[kQ], 1);
  EXPECT_GT(two.y[0], 0.4);  // benzene is the lighter component
  EXPECT_LT(two.x[0], 0.4);
  // Material balance of the flash.
  EXPECT_NEAR((1 - two.st[kQ]) * two.x[0] + two.st[kQ] * two.y[0], 0.4, 1e-9);
  // Codes without a solver: 500, no state written, the previous compositions.
  for (int code : {14, 0, 16, -3}) {
    Call c;
    c.st[kT] = 999;
    EXPECT_EQ(c.run(code), 500) << code;
    EXPECT_EQ(c.st[kT], 999);
    EXPECT_EQ(c.st[kV], 0);
    EXPECT_EQ(c.x[0], two.x[0]);
    EXPECT_EQ(c.y[1], two.y[1]);
  }
}

TEST(FreecubixEntries, VapourBranchFromVolumeAndEnergy) {
  auto zflow = [](double v, double u, double* out, int& err) {
    double* o = out;  // T, P, h, s, q, cv, six derivatives
    fcx_vu_zflow(o, o + 1, &v, &u, o + 2, o + 3, o + 4, o + 5, o + 6, o + 7, o + 8, o + 9, o + 10, o + 11, &err);
  };
  ASSERT_EQ(setup({{"benzene", 1}}), 0);
  const Fluid& f = g.fluid;
  // Inside the dome at 400 K: the vapour root of the equation of state at that
  // volume, not the two-phase mixture of tv.
  Sv mid{};
  mid[kT] = 400;
  mid[kQ] = 0.5;
  ASSERT_EQ(tvfrac(mid), 28);
  Sv want{};
  want[kT] = 400;
  want[kV] = mid[kV];
  ASSERT_EQ(tv_vap(want), 0);
  EXPECT_NE(want[kP], mid[kP]);
  double out[12];
  int err = -1;
  zflow(mid[kV], want[kU], out, err);
  ASSERT_EQ(err, 0);
  EXPECT_NEAR(out[0], 400, 1e-8 * 400);
  EXPECT_NEAR(out[1], want[kP], 1e-7 * std::fabs(want[kP]));
  EXPECT_NEAR(out[2], want[kH], 1e-6);
  EXPECT_EQ(out[4], 1);
  EXPECT_NEAR(out[7], want[kDpdv], 1e-6 * std::fabs(want[kDpdv]));
  // A large volume at a low temperature: the equation-of-state pressure is
  // below pminmix, so P is pminmix and the calorics are taken there.
  Sv low{};
  low[kT] = f.tminmix + 20;
  low[kV] = 1e3;
  ASSERT_EQ(tv_vap(low), 0);
  EXPECT_EQ(low[kP], f.pminmix);
  zflow(low[kV], low[kU], out, err);
  ASSERT_EQ(err, 0);
  EXPECT_NEAR(out[0], low[kT], 1e-6);
  EXPECT_EQ(out[1], f.pminmix);
  // u outside what the branch spans: 107, only T written (0).
  std::fill(std::begin(out), std::end(out), 5.0);
  zflow(mid[kV], 1e9, out, err);
  EXPECT_EQ(err, 107);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 5.0);
  // A mixture: component 1 alone.
  Sv pure = state(450, 2e5);
  ASSERT_EQ(tp(pure), 0);
  ASSERT_EQ(setup({{"benzene", 0.4}, {"toluene", 0.6}}), 0);
  zflow(pure[kV], pure[kU], out, err);
  ASSERT_EQ(err, 0);
  EXPECT_NEAR(out[0], 450, 1e-6);
  EXPECT_NEAR(out[1], 2e5, 1e-3);
  EXPECT_NEAR(out[2], pure[kH], 1e-6 * std::fabs(pure[kH]));
}
