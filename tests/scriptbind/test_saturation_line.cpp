// saturationline through array descriptors, with IF97 selected: the core has no
// envelope to give, and the caller's arrays (strides of 8 and 16 bytes, short
// extents, guard values beyond them) must come back exactly as they went in.
// How the descriptors are read and copied is tested in test_descriptor.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

constexpr double kGuard = 7.0;

class FlatSaturationLine : public ::testing::Test {
 protected:
  void SetUp() override {
    Field msg(80);
    select_if97(msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("SI", msg);  // T and P would be converted, were there an envelope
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

TEST_F(FlatSaturationLine, NoEnvelopeLeavesEveryArrayAsItWas) {
  struct Case {
    long long stride;
    long long extent;
  };
  for (const Case c : {Case{8, 5000}, Case{16, 5000}, Case{8, 10}, Case{16, 10}}) {
    SCOPED_TRACE("stride " + std::to_string(c.stride) + ", extent " + std::to_string(c.extent));
    const long long step = c.stride / 8;
    const std::size_t room = static_cast<std::size_t>(c.extent * step + 8);
    std::vector<double> t(room, kGuard), p(room, kGuard);
    for (long long i = 0; i < c.extent; ++i) {
      t[i * step] = 20.0 + i;
      p[i * step] = 2.0;
    }
    std::vector<double> x(2 * 20 * c.extent + 8, kGuard), y(20 * c.extent + 8, kGuard);
    for (std::size_t k = 0; k < x.size(); k += 2) x[k] = 0.25;
    const auto t0 = t, p0 = p, x0 = x, y0 = y;
    int npnt = 99999;
    const std::string m = call(&npnt, describe(t, c.extent, c.stride), describe(p, c.extent, c.stride),
                               describe(x, 20, 16, c.extent, 320), describe(y, 20, 8, c.extent, 160));
    EXPECT_EQ(m, kNoEnvelope);
    EXPECT_EQ(t, t0);
    EXPECT_EQ(p, p0);
    EXPECT_EQ(x, x0);
    EXPECT_EQ(y, y0);
    // No envelope, no points: the caller's count (99999) read as room-sized garbage before.
    EXPECT_EQ(npnt, 0);
  }
}

TEST_F(FlatSaturationLine, ArraysThatCannotHoldDoublesAreLeftAlone) {
  // An element length other than 8, or an extent of 0 or below: no room at all.
  std::vector<double> t(16, kGuard), p(16, kGuard), x(16, kGuard), y(16, kGuard);
  scriptbind_descriptor dt = describe(t, 10, 4);
  dt.elem_len = 4;
  int npnt = 5;
  const std::string m = call(&npnt, dt, describe(p, -5, 8), describe(x, 0, 8, 4, 0), describe(y, 2, 8, -1, 16));
  EXPECT_EQ(m, kNoEnvelope);
  for (const auto* a : {&t, &p, &x, &y})
    for (double v : *a) EXPECT_EQ(v, kGuard);
  EXPECT_EQ(npnt, 0);
}
