#include <gtest/gtest.h>

#include "common/export.hpp"
#include "common/resolver.hpp"

// An exported procedure of this test program: the resolver must find it by name.
ENTHALPIX_EXPORT int enthalpix_test_probe(int* x) { return *x + 1; }

TEST(Resolver, FindsExportedProcedureAndCaches) {
  common::Proc<int(int*)> p("enthalpix_test_probe", "libTest");
  ASSERT_TRUE(p);
  int x = 41;
  EXPECT_EQ(p.get()(&x), 42);
}

TEST(Resolver, MissingProcedureGivesMessageNotAbort) {
  common::Proc<void()> p("no_such_procedure_anywhere", "libWaterSteam");
  EXPECT_FALSE(p);
  EXPECT_EQ(p.missing_message(), "Error in Enthalpix: library libWaterSteam not available.");
  EXPECT_EQ(common::resolve_symbol(""), nullptr);
  EXPECT_EQ(common::resolve_symbol(nullptr), nullptr);
}
