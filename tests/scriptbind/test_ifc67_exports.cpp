// The IFC-67 routines and blocks as libScriptBind.so shows them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "common/fresh_process.hpp"
#include "enthalpix/ifc67.h"

namespace {

void* library() {
  static void* h = dlopen(ENTHALPIX_BUILD_DIR "/lib/libScriptBind.so", RTLD_NOW | RTLD_NOLOAD);
  return h;
}

}  // namespace

TEST(ScriptBindIfc67, EveryRoutineAndBlockIsExported) {
  ASSERT_NE(library(), nullptr);
  const char* names[] = {"pws_lc", "pws_cl", "pwserr", "pws_cu", "pws_nt", "pwser",  "pws_pt", "psl1",
                         "pws_tp", "comt1",  "pws_c1", "pws_d1", "pws_e1", "pws_f1", "pws_h1", "comt2",
                         "pws_c2", "pws_d2", "pws_e2", "pws_f2", "pws_h2", "comt3",  "pws_a3", "pws_d3",
                         "pws_e3", "pws_f3", "pws_h3", "cp3e",   "pws_i1", "pws_i2", "pws_i3", "pws_id",
                         "pws_it", "pws_ci", "pws_cj", "pwsftn", "pwsrpt", "pwsrpx", "pwsrtx", "pwsrts",
                         "pwsrtv", "pwsrth", "pwsrtu", "pwsrph", "pwsrps", "pwsrpv", "pwsrpu", "pwsrsx",
                         "pwsrvh", "pwsrvs", "pwsrvu", "pwsrhs", "pwsrus", "pws_hp", "pws_sp", "pws_up",
                         "pws_ht", "pws_ut"};
  for (const char* n : names) EXPECT_NE(dlsym(library(), n), nullptr) << n;
  // The internal blocks and helpers stay hidden.
  for (const char* n : {"pws_t1", "pws_s1", "pws_t3", "evaluate1", "report"}) EXPECT_EQ(dlsym(library(), n), nullptr) << n;
}

TEST(ScriptBindIfc67, BlocksHaveTheirLoadTimeValuesAndTakeTheCallersSettings) {
  auto lc = static_cast<const double*>(dlsym(library(), "pws_lc"));
  ASSERT_NE(lc, nullptr);
  EXPECT_EQ(lc[2], 221.2);
  EXPECT_EQ(lc[12], 0.006112444);
  EXPECT_EQ(lc[35], 0.0);
  EXPECT_EQ(pws_cl[3], 38.62761414);
  // A program linked with the library reads and writes the block by its name
  // (through a copy relocation, which the library's code uses as well).
  pws_err_block* err = &pwserr;
  // The error block as loaded, in a process that has reported nothing yet.
  EXPECT_IN_FRESH_PROCESS({
    EXPECT_EQ(err->channel, 6);
    EXPECT_EQ(err->max_print, 1000000);
    EXPECT_EQ(err->max_errors, 1000000);
    EXPECT_EQ(err->count, 0);
  });
  const pws_err_block before = *err;
  err->max_print = 0;
  err->count = 0;
  const double t = 400;
  testing::internal::CaptureStdout();
  EXPECT_EQ(pws_pt(&t), 0.0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(err->count, 1);
  *err = before;
}

TEST(ScriptBindIfc67, DriverWithTheExportedFinders) {
  auto finder = reinterpret_cast<pws_finder>(dlsym(library(), "pwsrpt"));
  ASSERT_NE(finder, nullptr);
  // 0.5 bar at its saturation temperature is saturated vapour, not a 50 % mixture.
  const double p = 0.5, t = pws_tp(&p);
  double r[3] = {0, 0, 0};
  const char names[] = "X,V,P.";
  pwsftn(finder, &p, &t, names, r, sizeof names - 1);
  double a = p, b = t;
  const double tol = 1e-8;
  const int code = finder(&a, &b, &tol);
  if (code == 6) {
    const double ps = pws_pt(&t);
    EXPECT_EQ(r[0], p >= ps ? 0.0 : 1.0);
    EXPECT_EQ(r[1], p >= ps ? pws_c1(&ps, &t) : pws_c2(&ps, &t));
  } else {
    EXPECT_EQ(code, 2);
    EXPECT_EQ(r[0], 1.0);
  }
  const double h0 = 100, x0 = 0.5;
  pwsftn(pwsrtx, &h0, &x0, "P.", r, 2);
  EXPECT_NEAR(r[0], 1.0132526, 1e-7);
}
