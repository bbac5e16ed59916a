// The saturation line: pressure, slope and temperature.
#include <gtest/gtest.h>

#include "enthalpix/ifc67.h"
#include "ifc67/fresh_blocks.hpp"
#include "ifc67/ifc67.hpp"
#include "ifc67/printed.hpp"

using ifc67_test::printed;

// Temperatures are in degrees Celsius and pressures in bar. The expected values are texts, so the
// comparison goes by their printed digits.
TEST(Ifc67SaturationPressure, CheckValues) {
  struct Row {
    double t;
    const char* ps;
  };
  const Row rows[] = {{0.01, "0.006112444"}, {100, "1.0132526"}, {350, "165.3512406"}};
  for (const Row& r : rows) EXPECT_TRUE(printed(pws_pt(&r.t), r.ps)) << r.t;
  const double tc = 374.15;
  // The critical point belongs to the valid range: the result is exactly the critical pressure and
  // no error is counted.
  EXPECT_EQ(pws_pt(&tc), 221.2);
  EXPECT_EQ(pwserr.count, 0);
}

TEST(Ifc67SaturationPressure, AboveTheCriticalTemperatureReportsAndGivesZero) {
  const double t = 380;
  // A marker value: if either routine stored a slope on the error path, the last check would no
  // longer find 5.0.
  pws_nt = 5.0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(pws_pt(&t), 0.0);
  EXPECT_EQ(psl1(&t), 0.0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            " *** PWSFTN-ERROR: Out of range, T=  3.80000000D+02 ***\n"
            " *** PWSFTN-ERROR: Out of range, T=  3.80000000D+02 ***\n");
  EXPECT_EQ(pwserr.count, 2);
  EXPECT_EQ(pws_nt, 5.0);  // no slope stored
}

TEST(Ifc67SaturationPressure, Psl1LeavesTheSlope) {
  const double t = 100;
  // psl1 returns the same pressure as pws_pt and leaves the slope at this temperature in pws_nt as
  // a side effect.
  EXPECT_EQ(psl1(&t), pws_pt(&t));
  EXPECT_TRUE(printed(pws_nt, "0.036173"));
  // The slope is dps/dT: against a central difference.
  const double ta = 99.999, tb = 100.001;
  // pws_nt must still hold the slope at 100 here, so the pws_pt calls at the two neighbouring
  // points must not overwrite it. The points lie 0.002 K apart, hence the divisor.
  EXPECT_NEAR(pws_nt, (pws_pt(&tb) - pws_pt(&ta)) / 0.002, 1e-9);
}

TEST(Ifc67SaturationTemperature, CheckValuesAndNumberOfCorrections) {
  struct Row {
    double p;
    const char* t;
    int corrections;
  };
  // The number of corrections is part of the expectation, so a change to the start value or to the
  // stopping test shows up here even if the temperatures still agree. It grows from 1 at 1.01325
  // bar to 4 at 221.0 bar, but is 1 at the critical pressure itself.
  const Row rows[] = {{221.2, "374.15", 1}, {1.01325, "99.99993", 1}, {200, "365.70165", 3}, {221.0, "374.07437", 4}};
  for (const Row& r : rows) {
    int n = 0;
    const double t = ifc67::saturation_temperature(r.p, &n);
    EXPECT_TRUE(printed(t, r.t)) << r.p;
    EXPECT_EQ(n, r.corrections) << r.p;
    // Exact equality: the C routine has to give the same result as the C++ function, not just a
    // close one.
    EXPECT_EQ(pws_tp(&r.p), t);
    // pws_nt holds the slope at the last iterate evaluated.
    EXPECT_GT(pws_nt, 0.0);
  }
  EXPECT_EQ(pwserr.count, 0);
}

TEST(Ifc67SaturationTemperature, AboveTheCriticalPressureReportsAndGivesZero) {
  const double p = 230;
  testing::internal::CaptureStdout();
  EXPECT_EQ(pws_tp(&p), 0.0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** PWSFTN-ERROR: Out of range, P=  2.30000000D+02 ***\n");
  EXPECT_EQ(pwserr.count, 1);
}

TEST(Ifc67SaturationTemperature, RoundTripOverTheLine) {
  // Steps of 7.3 from 0.01 end at 372.31, since the next point, 379.61, would lie above the
  // critical temperature.
  for (double t = 0.01; t <= 374.1; t += 7.3) {
    const double ps = pws_pt(&t);
    EXPECT_NEAR(pws_tp(&ps), t, 2e-3) << t;  // the tolerance is on the pressure: 1e-4 relative
    // The search by pws_it is held to a much tighter bound than pws_tp, because it narrows the
    // temperature itself.
    EXPECT_NEAR(pws_it(&ps), t, 1e-8) << t;
  }
  EXPECT_EQ(pwserr.count, 0);
}
