// saturationline through array descriptors. With IF97 selected the core has no
// envelope to give, but it still converts the whole T and P arrays to the caller's
// units (SI here: T from degrees Celsius to K, P from bar to Pa), which shows
// exactly which elements were written. Every array carries guard values beyond
// the elements its descriptor gives; they must survive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

constexpr double kGuard = 7.0;

scriptbind_descriptor describe(std::vector<double>& a, long long extent1, long long stride1, long long extent2 = 0,
                               long long stride2 = 0) {
  scriptbind_descriptor d{};
  d.base = reinterpret_cast<long long>(a.data());
  d.elem_len = 8;
  d.flags = 1;
  d.rank = extent2 > 0 ? 2 : 1;
  d.extent1 = extent1;
  d.stride1 = stride1;
  d.lbound1 = 1;
  d.extent2 = extent2;
  d.stride2 = stride2;
  d.lbound2 = 1;
  return d;
}

class FlatSaturationLine : public ::testing::Test {
 protected:
  void SetUp() override {
    Field msg(80);
    select_if97(msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("SI", msg);
    ASSERT_EQ(msg.text(), "No errors");
  }

  // Calls saturationline; returns the message.
  std::string call(int* npnt, const scriptbind_descriptor& t, const scriptbind_descriptor& p,
                   const scriptbind_descriptor& x, const scriptbind_descriptor& y) {
    Field msg(80);
    saturationline(npnt, &t, &p, &x, &y, msg.data(), msg.len());
    EXPECT_TRUE(msg.guard_intact());
    return msg.text();
  }
};

const char* const kNoEnvelope = "Error in Enthalpix: phase envelope method for IF97not available.";

}  // namespace

TEST_F(FlatSaturationLine, StridesOf8And16WriteExactlyTheDescribedElements) {
  // stride (bytes), extent, room in the array, element step (stride / 8)
  struct Case {
    long long stride;
    long long extent;
  };
  for (const Case c : {Case{8, 5000}, Case{16, 5000}, Case{8, 10}, Case{16, 10}}) {
    const long long step = c.stride / 8;
    const std::size_t room = static_cast<std::size_t>(c.extent * step + 8);
    std::vector<double> t(room, kGuard), p(room, kGuard);
    for (long long i = 0; i < c.extent; ++i) {
      t[i * step] = 0.0;  // degrees Celsius
      p[i * step] = 2.0;  // bar
    }
    std::vector<double> x(20 * 5000 + 8, kGuard), y(20 * 5000 + 8, kGuard);
    int npnt = 0;
    const std::string m = call(&npnt, describe(t, c.extent, c.stride), describe(p, c.extent, c.stride),
                               describe(x, 20, 8, 5000, 160), describe(y, 20, 8, 5000, 160));
    EXPECT_EQ(m, kNoEnvelope);
    EXPECT_EQ(npnt, 0);
    for (std::size_t k = 0; k < room; ++k) {
      const bool described = k % static_cast<std::size_t>(step) == 0 && k < static_cast<std::size_t>(c.extent * step);
      SCOPED_TRACE("stride " + std::to_string(c.stride) + ", extent " + std::to_string(c.extent) + ", element " +
                   std::to_string(k));
      if (described) {
        EXPECT_NEAR(t[k], 273.15, 1e-12);
        EXPECT_NEAR(p[k], 2.0e5, 1e-9);
      } else {
        ASSERT_EQ(t[k], kGuard);
        ASSERT_EQ(p[k], kGuard);
      }
    }
    // X and Y are returned unconverted: unchanged, guards included.
    for (double v : x) ASSERT_EQ(v, kGuard);
    for (double v : y) ASSERT_EQ(v, kGuard);
  }
}

TEST_F(FlatSaturationLine, TwoDimensionalStridesAndShortExtentsAreHonoured) {
  // X: 3 components by 4 points, every second double, inside a larger array whose
  // other elements differ; Y: 20 by 2 contiguous. A write through the wrong stride
  // or past an extent would change an odd element or a guard.
  std::vector<double> x(2 * 20 * 4 + 8, kGuard), y(20 * 2 + 8, kGuard);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 3; ++i) x[2 * (i + 20 * j)] = 0.25 * (i + 1) + j;
  for (int k = 0; k < 40; ++k) y[k] = 0.5;
  const std::vector<double> x0 = x, y0 = y;
  std::vector<double> t(3 + 8, kGuard), p(3 + 8, kGuard);
  int npnt = 12345;
  const std::string m = call(&npnt, describe(t, 3, 8), describe(p, 3, 8), describe(x, 3, 16, 4, 320),
                             describe(y, 20, 8, 2, 160));
  EXPECT_EQ(m, kNoEnvelope);
  EXPECT_EQ(x, x0);
  EXPECT_EQ(y, y0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(t[k], 273.15 + kGuard, 1e-12);
  for (std::size_t k = 3; k < t.size(); ++k) EXPECT_EQ(t[k], kGuard);
  // The caller never learns of more points than every array could take.
  EXPECT_GE(npnt, 0);
  EXPECT_LE(npnt, 2);
}

TEST_F(FlatSaturationLine, ArraysThatCannotHoldDoublesAreLeftAlone) {
  // An element length other than 8, or an extent of 0 or below: no room at all.
  std::vector<double> t(16, kGuard), p(16, kGuard), x(16, kGuard), y(16, kGuard);
  scriptbind_descriptor dt = describe(t, 10, 4);
  dt.elem_len = 4;
  int npnt = 0;
  const std::string m = call(&npnt, dt, describe(p, -5, 8), describe(x, 0, 8, 4, 0), describe(y, 2, 8, -1, 16));
  EXPECT_EQ(m, kNoEnvelope);
  for (const auto* a : {&t, &p, &x, &y})
    for (double v : *a) EXPECT_EQ(v, kGuard);
  EXPECT_EQ(npnt, 0);
}
