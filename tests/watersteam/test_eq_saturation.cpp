// Region 4: the saturation-pressure and saturation-temperature equations, their answer
// outside the saturation line, and the two-phase mixture routines.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

#include "common/notavail.hpp"
#include "watersteam/if97_equations.hpp"
#include "watersteam/same_digits.hpp"

using namespace if97;

namespace {

using if97_test::same_digits;

constexpr double kEps = 1e-8;

}  // namespace

TEST(Saturation, ReleaseTables35And36) {
  struct Case { double in, published; };
  for (const Case& c : {Case{300, 0.353658941e-2}, Case{500, 0.263889776e1}, Case{600, 0.123443146e2}}) {
    EXPECT_TRUE(same_digits(p4_t(c.in), c.published)) << "ps(" << c.in << " K)";
    EXPECT_EQ(p4(upsylon4(c.in)), p4_t(c.in));
  }
  for (const Case& c : {Case{0.1, 0.372755919e3}, Case{1, 0.453035632e3}, Case{10, 0.584149488e3}}) {
    EXPECT_TRUE(same_digits(t4_p(c.in), c.published)) << "Ts(" << c.in << " MPa)";
    EXPECT_EQ(t4(beta4(c.in)), t4_p(c.in));
  }
  EXPECT_EQ(beta4(16.0), 2.0);
}

TEST(Saturation, EndsOfTheLine) {
  EXPECT_NEAR(p4_t(647.096), 22.064, 1e-9);
  EXPECT_NEAR(t4_p(22.064), 647.096, 1e-8);
  EXPECT_NEAR(p4_t(273.16), 0.000611657, 5e-10);  // the triple point
  // Each equation inverts the other over the whole line, ends included.
  for (double T : {273.15, 273.16, 300.0, 450.0, 623.15, 640.0, 647.0, 647.096})
    EXPECT_NEAR(t4_p(p4_t(T)), T, 1e-7) << T;
}

TEST(Saturation, OutsideTheLineIsNotAvailable) {
  // No saturation state exists below 273.15 K or above the critical point; the
  // equations answer the not-available value there instead of an extrapolation or NaN.
  for (double T : {273.14, 200.0, 647.0961, 650.0, 1000.0, -5.0, std::nan("")})
    EXPECT_EQ(p4_t(T), common::NA) << T;
  for (double p : {22.0641, 25.0, 100.0, 0.0006, 0.0, -1.0, std::nan("")})
    EXPECT_EQ(t4_p(p), common::NA) << p;
  for (double T : {250.0, 700.0}) {
    EXPECT_EQ(v4_xt(0.5, T, kEps), common::NA);
    EXPECT_EQ(h4_xt(0.5, T, kEps), common::NA);
    EXPECT_EQ(u4_xt(0.5, T, kEps), common::NA);
    EXPECT_EQ(s4_xt(0.5, T, kEps), common::NA);
    EXPECT_EQ(cp4_xt(0.0, T, kEps), common::NA);
    EXPECT_EQ(w4_xt(1.0, T, kEps), common::NA);
  }
}

TEST(TwoPhase, EndsAreTheSaturatedPhasesOfRegions1And2) {
  for (double T : {300.0, 450.0, 623.15}) {
    SCOPED_TRACE(T);
    const double ps = p4_t(T);
    EXPECT_EQ(v4_xt(0, T, kEps), v1_pt(ps, T));
    EXPECT_EQ(v4_xt(1, T, kEps), v2_pt(ps, T));
    EXPECT_EQ(h4_xt(0, T, kEps), h1_pt(ps, T));
    EXPECT_EQ(h4_xt(1, T, kEps), h2_pt(ps, T));
    EXPECT_EQ(u4_xt(0, T, kEps), u1_pt(ps, T));
    EXPECT_EQ(u4_xt(1, T, kEps), u2_pt(ps, T));
    EXPECT_EQ(s4_xt(0, T, kEps), s1_pt(ps, T));
    EXPECT_EQ(s4_xt(1, T, kEps), s2_pt(ps, T));
    EXPECT_EQ(cp4_xt(0, T, kEps), cp1_pt(ps, T));
    EXPECT_EQ(cp4_xt(1, T, kEps), cp2_pt(ps, T));
    EXPECT_EQ(w4_xt(0, T, kEps), w1_pt(ps, T));
    EXPECT_NEAR(w4_xt(1, T, kEps), w2_pt(ps, T), 1e-10);
  }
  // 623.15 K is the release's 16.5291643 MPa.
  EXPECT_NEAR(p4_t(623.15), 16.5291643, 5e-8);
}

TEST(TwoPhase, AboveRegion1BothPhasesComeFromRegion3) {
  for (double T : {623.2, 630.0, 640.0, 647.0}) {
    SCOPED_TRACE(T);
    const double ps = p4_t(T);
    const double vl = v4_xt(0, T, kEps), vv = v4_xt(1, T, kEps);
    EXPECT_LT(vl, v_crit());
    EXPECT_GT(vv, v_crit());
    EXPECT_NEAR(p3_vt(vl, T), ps, 2 * kEps * ps);
    EXPECT_NEAR(p3_vt(vv, T), ps, 2 * kEps * ps);
    EXPECT_EQ(h4_xt(0, T, kEps), h3_vt(vl, T));
    EXPECT_EQ(h4_xt(1, T, kEps), h3_vt(vv, T));
    EXPECT_EQ(u4_xt(1, T, kEps), u3_vt(vv, T));
    EXPECT_EQ(s4_xt(0, T, kEps), s3_vt(vl, T));
    EXPECT_NEAR(cp4_xt(0, T, kEps), cp3_vt(vl, T), 1e-12 * cp3_vt(vl, T));
    EXPECT_NEAR(w4_xt(1, T, kEps), w3_vt(vv, T), 1e-9);
    // The saturated phases are in equilibrium: equal Gibbs free energy h - T s.
    const double gl = h4_xt(0, T, kEps) - T * s4_xt(0, T, kEps);
    const double gv = h4_xt(1, T, kEps) - T * s4_xt(1, T, kEps);
    EXPECT_NEAR(gl, gv, 2e-3);
  }
  // Just above and just below 623.15 K the two ways of finding the phases agree.
  EXPECT_NEAR(h4_xt(0, 623.15 + 1e-7, kEps), h4_xt(0, 623.15, kEps), 0.1);
  EXPECT_NEAR(h4_xt(1, 623.15 + 1e-7, kEps), h4_xt(1, 623.15, kEps), 0.5);
}

TEST(TwoPhase, MixtureIsLinearInQuality) {
  for (double T : {300.0, 640.0}) {
    SCOPED_TRACE(T);
    using Fn = double (*)(double, double, double);
    for (Fn f : {Fn{v4_xt}, Fn{h4_xt}, Fn{u4_xt}, Fn{s4_xt}}) {
      const double y0 = f(0, T, kEps), y1 = f(1, T, kEps);
      EXPECT_NEAR(f(0.5, T, kEps), 0.5 * (y0 + y1), 1e-12 * std::fabs(y1));
      // Outside 0..1 the line is extrapolated, not refused.
      EXPECT_NEAR(f(-0.1, T, kEps), y0 - 0.1 * (y1 - y0), 1e-12 * std::fabs(y1));
      EXPECT_NEAR(f(1.1, T, kEps), y0 + 1.1 * (y1 - y0), 1e-12 * std::fabs(y1));
    }
  }
}

TEST(TwoPhase, HeatCapacityAndSoundSpeedOnlyAtTheEnds) {
  struct Case { double x; bool available; bool liquid; };
  for (double T : {300.0, 640.0}) {
    for (const Case& c : {Case{0, true, true}, Case{1e-6, true, true}, Case{2e-6, false, false},
                          Case{0.5, false, false}, Case{0.999998, false, false}, Case{0.999999, true, false},
                          Case{1, true, false}, Case{-0.1, true, true}, Case{1.1, true, false}}) {
      SCOPED_TRACE(::testing::Message() << "T " << T << ", x " << c.x);
      const double cp = cp4_xt(c.x, T, kEps), w = w4_xt(c.x, T, kEps);
      if (!c.available) {
        EXPECT_EQ(cp, common::NA);
        EXPECT_EQ(w, common::NA);
        continue;
      }
      const double x_end = c.liquid ? 0.0 : 1.0;
      const double cp_end = cp4_xt(x_end, T, kEps), w_end = w4_xt(x_end, T, kEps);
      if (T <= 623.15) {
        EXPECT_EQ(cp, cp_end);
        EXPECT_EQ(w, w_end);
      } else {
        // Above 623.15 K the phase is taken at the mixture volume of the given x
        // (extrapolated for x outside 0..1).
        const double v = v4_xt(c.x, T, kEps);
        EXPECT_NEAR(cp, cp3_vt(v, T), 1e-12 * cp);
        EXPECT_NEAR(w, w3_vt(v, T), 1e-9);
        if (c.x >= 0 && c.x <= 1) {
          EXPECT_NEAR(cp, cp_end, 1e-3 * cp_end);
          EXPECT_NEAR(w, w_end, 1e-3 * w_end);
        }
      }
    }
  }
  EXPECT_GT(cp4_xt(0, 640, kEps), 4.0);
  EXPECT_LT(w4_xt(1, 300, kEps), w4_xt(0, 300, kEps));
}
