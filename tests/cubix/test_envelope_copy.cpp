// The stored phase envelope handed out: crafted point lists of each branch layout.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "cubix/cubix_state.hpp"
#include "cubix/records.hpp"

using namespace cubix_test;

namespace {

// A binary at z = (0.4, 0.6) with the given points (K1, K2, T in K, P in bar).
struct Pt {
  double k1, k2, T, P;
};
// Writes the envelope straight into the shared state, so no tracing runs and the K values need not
// be physically consistent. Setup comes first because it loads the feed that the copy routines
// combine with these points. A failed ASSERT here leaves only this helper, not the calling test.
void store(const std::vector<Pt>& pts, int vap_idx) {
  Records r;
  r.code = 5;
  r.add("benzene", 0.4).add("toluene", 0.6).published("benzene", "toluene", 0.018);
  ASSERT_EQ(r.setup(), 0);
  auto& e = cx.phaseenv;
  e.npnt = static_cast<int>(pts.size());
  e.vap_idx = vap_idx;
  for (std::size_t j = 0; j < pts.size(); ++j) {
    // Each row holds logarithms in the order ln K1, ln K2, ln T, ln P.
    e.pnt_arr[j][0] = std::log(pts[j].k1);
    e.pnt_arr[j][1] = std::log(pts[j].k2);
    e.pnt_arr[j][2] = std::log(pts[j].T);
    e.pnt_arr[j][3] = std::log(pts[j].P);
  }
}

// The buffers start at -7, a value no expected result takes, so entries the call leaves untouched
// can be recognised. Compositions use 20 slots per point: component i of point j sits at i + 20 *
// j.
struct Out {
  int n = -1;
  std::vector<double> T = std::vector<double>(5000, -7), P = std::vector<double>(5000, -7);
  std::vector<double> X = std::vector<double>(20 * 5000, -7), Y = std::vector<double>(20 * 5000, -7);
  Out() { cx3_phaseenvelope(&n, T.data(), P.data(), X.data(), Y.data()); }
};

const std::vector<Pt> kPts = {{2.0, 0.5, 350, 1}, {1.5, 0.8, 400, 5}, {1, 1, 450, 50}, {0.7, 1.2, 420, 8}};

TEST(EnvelopeCopy, ABubbleOnlyListHasTheFeedAsLiquidEverywhere) {
  store(kPts, 0);
  Out o;
  ASSERT_EQ(o.n, 4);
  for (int j = 0; j < 4; ++j) {
    EXPECT_NEAR(o.T[j], kPts[j].T - 273.15, 1e-12);
    EXPECT_NEAR(o.P[j], kPts[j].P, 1e-12 * kPts[j].P);
    EXPECT_EQ(o.X[0 + 20 * j], 0.4);
    EXPECT_EQ(o.X[1 + 20 * j], 0.6);
    // The incipient phase is z * K without normalisation: the first point gives 0.8 and 0.3, which
    // sum to 1.1.
    EXPECT_NEAR(o.Y[0 + 20 * j], 0.4 * kPts[j].k1, 1e-15);
    EXPECT_NEAR(o.Y[1 + 20 * j], 0.6 * kPts[j].k2, 1e-15);
    EXPECT_EQ(o.X[2 + 20 * j], -7);  // beyond n nothing is written
  }
  EXPECT_EQ(o.T[4], -7);
  // The critical point (K = 1) has X = Y = z.
  EXPECT_NEAR(o.Y[0 + 20 * 2], 0.4, 1e-15);
  double t1, p1, t2, p2;
  cx_phaseenv::getminima(t1, p1, t2, p2);
  EXPECT_NEAR(t1, 350, 1e-12);
  EXPECT_NEAR(p2, 8, 1e-12);
}

TEST(EnvelopeCopy, AJoinedListHasTheFeedAsVapourFromTheDewSectionOn) {
  store(kPts, 3);
  Out o;
  for (int j = 0; j < 4; ++j) {
    // vap_idx counts from one, so 3 makes j = 2 the first dew point; from there y is the feed and
    // x = z / K.
    const bool dew = j >= 2;
    EXPECT_NEAR(o.X[0 + 20 * j], dew ? 0.4 / kPts[j].k1 : 0.4, 1e-15) << j;
    EXPECT_NEAR(o.Y[1 + 20 * j], dew ? 0.6 : 0.6 * kPts[j].k2, 1e-15) << j;
  }
}

TEST(EnvelopeCopy, ADewOnlyListGivesItsLastPointAsTheBubbleEnd) {
  store(kPts, 1);
  double t1, p1, t2, p2;
  cx_phaseenv::getminima(t1, p1, t2, p2);
  // With vap_idx 1 the ends swap: the last point fills the first pair, the first point the second.
  EXPECT_NEAR(t1, 420, 1e-12);
  EXPECT_NEAR(p1, 8, 1e-12);
  EXPECT_NEAR(t2, 350, 1e-12);
  EXPECT_NEAR(p2, 1, 1e-12);
  Out o;
  EXPECT_EQ(o.Y[0], 0.4);  // every point is a dew point
}

TEST(EnvelopeCopy, SmallHelpers) {
  // The second argument caps the magnitude and the sign survives.
  EXPECT_EQ(cx_phaseenv::smax(0.5, 1), 0.5);
  EXPECT_EQ(cx_phaseenv::smax(3, 1), 1);
  EXPECT_EQ(cx_phaseenv::smax(-3, 1), -1);
  const double X[4] = {std::log(2.0), std::log(0.5), std::log(300.0), std::log(10.0)}, z[2] = {0.5, 0.5};
  double K[2], T, P, x[2], y[2];
  cx_phaseenv::unwrap(2, z, 0.5, X, K, T, P, x, y);
  EXPECT_NEAR(T, 300, 1e-12);
  EXPECT_NEAR(P, 10, 1e-12);
  // x = z / (1 + beta * (K - 1)); K = 2 at beta 0.5 gives the divisor 1.5, K = 0.5 gives 0.75, and
  // y = K * x.
  EXPECT_NEAR(x[0], 0.5 / 1.5, 1e-15);
  EXPECT_NEAR(y[0], 1 / 1.5, 1e-15);
  EXPECT_NEAR(x[1] + x[0], 0.5 / 1.5 + 0.5 / 0.75, 1e-15);
}

TEST(EnvelopeCopy, TheListingGoesToTheCallersStream) {
  store(kPts, 3);
  std::ostringstream out;
  cx_phaseenv::write_phaseenv(out);
  const std::string s = out.str();
  EXPECT_NE(s.find("Phase Envelope\n"), std::string::npos);
  EXPECT_NE(s.find(" Number of Points   :    4\n"), std::string::npos);
  EXPECT_NE(s.find("    1   liq     2.00000     0.50000   350.00000    76.85000     1.00000\n"), std::string::npos);
  // Dew rows list reciprocal K values: 1 / 0.7 = 1.42857.
  EXPECT_NE(s.find("    4   vap     1.42857     0.83333   420.00000   146.85000     8.00000\n"), std::string::npos);
}

}  // namespace
