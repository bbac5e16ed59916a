// Reading array descriptors and copying through their strides (the part of
// saturationline that no model of this build exercises with real data): the
// caller's elements reach the contiguous block and come back to exactly the
// places the descriptor gives, for strides of 8 and 16 bytes, never beyond an
// extent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scriptbind/descriptor.hpp"
#include "scriptbind/flat.hpp"

using sbtest::describe;

using scriptbind::DescribedArray;

namespace {

constexpr double kGuard = -1.0;

}  // namespace

TEST(FlatDescriptor, OneDimensionalStridesOf8And16) {
  for (long long stride : {8LL, 16LL}) {
    SCOPED_TRACE("stride " + std::to_string(stride));
    const long long step = stride / 8, extent = 6;
    std::vector<double> a(static_cast<std::size_t>(extent * step + 4), kGuard);
    for (long long i = 0; i < extent; ++i) a[i * step] = 10.0 + i;
    const scriptbind_descriptor d = describe(a, extent, stride);
    const DescribedArray arr(&d, false, 5000, 1);
    EXPECT_EQ(arr.points(false), extent);

    std::vector<double> block(12, 99.0);
    arr.copy_in(block.data(), 12, 12);
    for (long long i = 0; i < 12; ++i) EXPECT_EQ(block[i], i < extent ? 10.0 + i : 0.0) << i;

    for (long long i = 0; i < 12; ++i) block[i] = 100.0 + i;
    arr.copy_out(block.data(), 12);
    for (std::size_t k = 0; k < a.size(); ++k) {
      const bool described = k % step == 0 && static_cast<long long>(k) < extent * step;
      EXPECT_EQ(a[k], described ? 100.0 + static_cast<double>(k / step) : kGuard) << k;
    }
  }
}

TEST(FlatDescriptor, TwoDimensionalComponentsByPoints) {
  // 3 components by 4 points, with element strides 8 (contiguous, second stride
  // 3 x 8) and 16 (every second double, second stride 20 x 16).
  struct Case {
    long long s1, s2;
  };
  for (const Case c : {Case{8, 24}, Case{16, 320}}) {
    SCOPED_TRACE("strides " + std::to_string(c.s1) + ", " + std::to_string(c.s2));
    std::vector<double> a(static_cast<std::size_t>(3 * c.s2 / 8 + 8), kGuard);
    auto slot = [&](int i, int j) { return static_cast<std::size_t>((i * c.s1 + j * c.s2) / 8); };
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 3; ++i) a[slot(i, j)] = 10.0 * j + i;
    const scriptbind_descriptor d = describe(a, 3, c.s1, 4, c.s2);
    const DescribedArray arr(&d, true, 20, 5000);
    EXPECT_EQ(arr.points(true), 4);

    std::vector<double> block(20 * 5, 99.0);  // leading dimension 20, as the core's arrays
    arr.copy_in(block.data(), 20, 100);
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 20; ++i) EXPECT_EQ(block[i + 20 * j], (i < 3 && j < 4) ? 10.0 * j + i : 0.0);

    for (std::size_t k = 0; k < block.size(); ++k) block[k] = 500.0 + static_cast<double>(k);
    std::vector<double> expect(a.size(), kGuard);
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 3; ++i) expect[slot(i, j)] = 500.0 + i + 20 * j;
    arr.copy_out(block.data(), 20);
    EXPECT_EQ(a, expect);
  }
}

TEST(FlatDescriptor, ExtentsAreCutToTheBlockAndUnusableArraysGetNoRoom) {
  std::vector<double> a(64, kGuard);
  scriptbind_descriptor d = describe(a, 30, 8, 7000, 240);
  const DescribedArray big(&d, true, 20, 5000);
  EXPECT_EQ(big.n1, 20);
  EXPECT_EQ(big.n2, 5000);

  struct Case {
    std::string what;
    scriptbind_descriptor d;
  };
  scriptbind_descriptor four = describe(a, 10, 4);
  four.elem_len = 4;
  scriptbind_descriptor null = describe(a, 10, 8);
  null.base = 0;
  for (const Case& c : {Case{"element length 4", four}, Case{"no address", null},
                        Case{"negative extent", describe(a, -3, 8)}, Case{"zero extent", describe(a, 0, 8)}}) {
    const DescribedArray arr(&c.d, false, 5000, 1);
    EXPECT_EQ(arr.points(false), 0) << c.what;
    std::vector<double> block(8, 1.0);
    arr.copy_out(block.data(), 8);
    for (double v : a) ASSERT_EQ(v, kGuard) << c.what;
  }
}
