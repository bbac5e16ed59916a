// The quality pairs' added values when the library fails them: the adapter takes the
// saturated phases' h, s and u (and at quality 0 every slot) through the pair "Tv", which
// is more than the state of the pair needs. A small stand-in for the library's entry,
// found by name before libPolygas's, forwards every request and fails "Tv" on demand.
#include <gtest/gtest.h>
#include <dlfcn.h>

#include <cstring>
#include <string>

#include "common/export.hpp"
#include "common/textfield.hpp"
#include "adapter_support.hpp"
#include "polygas/polygas.hpp"

namespace {

bool fail_tv = false;

using PropFn = double(const char*, const char*, const double*, const double*, const char*, char*, std::size_t,
                      std::size_t, std::size_t, std::size_t);

}  // namespace

ENTHALPIX_EXPORT double polygas_prop(const char* fluid, const char* inputspec, const double* in1, const double* in2,
                                     const char* outspec, char* errmsg, std::size_t fluid_len,
                                     std::size_t inputspec_len, std::size_t outspec_len, std::size_t errmsg_len) {
  if (fail_tv && inputspec_len >= 2 && (inputspec[0] == 'T' || inputspec[0] == 't') &&
      (inputspec[1] == 'v' || inputspec[1] == 'V')) {
    common::fassign(errmsg, errmsg_len, "Polygas error: calculation as function of Tv not available.");
    return -8888.8;
  }
  static PropFn* real = reinterpret_cast<PropFn*>(dlsym(RTLD_NEXT, "polygas_prop"));
  return real(fluid, inputspec, in1, in2, outspec, errmsg, fluid_len, inputspec_len, outspec_len, errmsg_len);
}

namespace {

using namespace polygas_adapter_test;

class QualityFallback : public testing::Test {
 protected:
  void SetUp() override {
    fail_tv = false;
    ASSERT_EQ(setfluid("nitrogen"), "No errors");
  }
  void TearDown() override { fail_tv = false; }
};

TEST_F(QualityFallback, StateOfThePairStandsWithNoErrors) {
  for (const char* spec : {"Tq", "Pq"}) {
    const double in1 = spec[0] == 'T' ? -180.0 : 5.0;
    for (double q : {0.0, 0.5}) {
      SCOPED_TRACE(std::string(spec) + " q " + std::to_string(q));
      const Set full = allprops(spec, in1, q);
      ASSERT_EQ(full.msg, "No errors");
      ASSERT_NE(full.h, NA);
      fail_tv = true;
      const Set part = allprops(spec, in1, q);
      fail_tv = false;
      EXPECT_EQ(part.msg, "No errors");
      EXPECT_EQ(part.P, full.P);
      EXPECT_EQ(part.T, full.T);
      EXPECT_EQ(part.v, full.v);
      EXPECT_EQ(part.d, full.d);
      EXPECT_EQ(part.q, q);
      for (double x : {part.h, part.s, part.u, part.cv, part.D[0], part.D[1], part.D[2], part.D[3], part.D[4],
                       part.D[5], part.eta, part.lambda})
        EXPECT_EQ(x, NA);
    }
  }
  // At quality 1 the library answers every slot itself; "Tv" is not asked.
  fail_tv = true;
  const Set vap = allprops("Tq", -180.0, 1.0);
  EXPECT_EQ(vap.msg, "No errors");
  EXPECT_NE(vap.h, NA);
}

}  // namespace
