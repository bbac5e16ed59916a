// The library's entry: its C exports, the information entry, the version and the banner.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "kova/exports.hpp"
#include "kova/kova.hpp"

TEST(KovaEntry, RealFluidThroughTheCExport) {
  double s[15] = {373.15, 0, 0, 0, 0, 0, 1.0};
  const int pair = 12, code = 10;
  int err = -1;
  propzz(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &s[7], &s[8], &s[9], &s[10], &s[11],
         &s[12], &s[13], &s[14], &pair, &code, &err);
  EXPECT_EQ(err, 0);
  // (T, q) on the saturation line: P is the substance's own vapour-pressure equation at T.
  double psat = 0, dpsdt = 0;
  kova::substance(code)->s(373.15, psat, dpsdt);
  EXPECT_NEAR(s[1], psat, 1e-9 * psat);
  EXPECT_NEAR(s[1], 101325.0, 0.001 * 101325.0);  // the normal boiling point, to the model's accuracy
  EXPECT_EQ(s[8], -8888.8);  // ln phi is not available for water
  // A missing argument is refused, not followed.
  err = -1;
  propzz(&s[0], nullptr, &s[2], &s[3], &s[4], &s[5], &s[6], &s[7], &s[8], &s[9], &s[10], &s[11],
         &s[12], &s[13], &s[14], &pair, &code, &err);
  EXPECT_EQ(err, 21);
}

TEST(KovaEntry, Information) {
  struct Case {
    int code;
    int err;
    double M, Tc, Pc, Tmin, Tmax;
  } cases[] = {
      {10, 0, 8.31451 / 461.51, 647.286, 22089000.0, 273.0, 1073.15},
      {11, 0, 8.31451 / 488.20981, 406.8, 11627000.0, 200.0, 673.15},
      {1, 0, 8.31451 / 287.0686, 132.5, 3770000.0, 50.0, 1600.0},
      {2, 54, 8.31451 / (287.0686 / 1.01 + (1 - 1 / 1.01) * 461.51), -8888.8, -8888.8, 240.0, 600.0},
  };
  for (const Case& c : cases) {
    double w = 0.01, M, Tc, Pc, Tmin, Tmax;
    int err = -1;
    kova_info(&c.code, &w, &M, &Tc, &Pc, &Tmin, &Tmax, &err);
    EXPECT_EQ(err, c.err) << c.code;
    EXPECT_DOUBLE_EQ(M, c.M) << c.code;
    EXPECT_EQ(Tc, c.Tc) << c.code;
    EXPECT_EQ(Pc, c.Pc) << c.code;
    EXPECT_EQ(Tmin, c.Tmin) << c.code;
    EXPECT_EQ(Tmax, c.Tmax) << c.code;
  }
  for (int code : {0, 3, 9, 12, 19, 36, 39, 46, -5}) {
    double w = 0, M = 1, Tc = 2, Pc = 3, Tmin = 4, Tmax = 5;
    int err = -1;
    kova_info(&code, &w, &M, &Tc, &Pc, &Tmin, &Tmax, &err);
    EXPECT_EQ(err, 50) << code;
    EXPECT_EQ(M, -8888.8) << code;
    EXPECT_EQ(Tc, 2) << code;
    EXPECT_EQ(Pc, 3) << code;
    EXPECT_EQ(Tmin, 4) << code;
    EXPECT_EQ(Tmax, 5) << code;
  }
}

TEST(KovaEntry, VersionAndBanner) {
  int v[4] = {};
  libkova_getversion(v);
  EXPECT_EQ(v[0], 3);
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(v[2], 1);
  EXPECT_EQ(v[3], 20);
  testing::internal::CaptureStdout();
  kova_sub();
  uninit_kova();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " ****** Hello from the Kova        ******\n");
}

// The shared library shows its seven C procedures and nothing else of the library.
TEST(KovaEntry, SharedLibraryExports) {
  void* lib = dlopen(ENTHALPIX_BUILD_DIR "/lib/libKova.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* name : {"propzz", "progzz", "maprzz", "kova_info", "kova_sub", "libkova_getversion",
                           "uninit_kova"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  for (const char* name : {"proxzz", "getversion", "tpzz", "ph2oyy", "dfridr", "critzz", "blocks"})
    EXPECT_EQ(dlsym(lib, name), nullptr) << name;
  dlclose(lib);
}
