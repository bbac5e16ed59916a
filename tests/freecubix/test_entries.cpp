// The small entries: banner, version, release hook, and the vapour pressure
// with a trial kappa1.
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
