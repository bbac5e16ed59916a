#include <gtest/gtest.h>

#include <cstring>

#include "common/export.hpp"
#include "common/resolver.hpp"

// This program plays the single-image build: it defines the table of linked
// procedures, and the resolver must bind through it instead of the loader.
namespace {
int linked_probe(int* x) { return *x * 2; }
}  // namespace

// Exported and visible to dlsym, but absent from the table: must not be found.
ENTHALPIX_EXPORT int enthalpix_test_unlisted(int* x) { return *x; }

extern "C" void* enthalpix_linked_symbol(const char* name) {
  if (std::strcmp(name, "linked_probe") == 0) return reinterpret_cast<void*>(&linked_probe);
  return nullptr;
}

TEST(ResolverLinked, BindsThroughTheImageTable) {
  common::Proc<int(int*)> p("linked_probe", "libTest");
  ASSERT_TRUE(p);
  int x = 21;
  EXPECT_EQ(p.get()(&x), 42);
}

TEST(ResolverLinked, NameOutsideTheTableIsMissing) {
  common::Proc<int(int*)> p("enthalpix_test_unlisted", "libKova");
  EXPECT_FALSE(p);
  EXPECT_EQ(p.missing_message(), "Error in Enthalpix: library libKova not available.");
  EXPECT_EQ(common::resolve_symbol(""), nullptr);
}
