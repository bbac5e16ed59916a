// Fluid set-up through cx3_setfluid: record conversions, the sum test, interaction
// parameters given or computed, the refusals, and what every set-up clears.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cubix/cubix_state.hpp"
#include "cubix/records.hpp"

using namespace cubix_test;

namespace {

// The records carry temperatures in Celsius, pressures in bar and the higher heat capacity
// coefficients scaled by powers of 1000, while the store holds kelvin, pascal and plain values. So
// 100 becomes 373.15, 50 becomes 5e6, and 10, 5 and 2 become 0.01, 5e-6 and 2e-9.
TEST(Setup, RecordValuesAreConvertedToTheStoreUnits) {
  Records r = pure("propane");
  r.p(0, 0) = 7.9;  // the component code is truncated toward zero
  r.p(2, 0) = 100;
  r.p(3, 0) = 50;
  r.p(9, 0) = 30;
  r.p(10, 0) = 10;
  r.p(11, 0) = 5;
  r.p(12, 0) = 2;
  // Keeps this temperature at 0.45 of the critical temperature that was just replaced: 167.9175 K,
  // written as -105.2325 in Celsius.
  r.p(7, 0) = 0.45 * 373.15 - 273.15;
  r.p(13, 0) = 1.5;
  r.p(14, 0) = 2.5;
  ASSERT_EQ(r.setup(), 0);
  const auto& f = cx.fluid;
  EXPECT_EQ(f.fluidcode[0], 7);
  EXPECT_DOUBLE_EQ(f.tc[0], 373.15);
  EXPECT_DOUBLE_EQ(f.pc[0], 5e6);
  EXPECT_DOUBLE_EQ(f.cp0a[0], 30);
  EXPECT_DOUBLE_EQ(f.cp0b[0], 0.01);
  EXPECT_DOUBLE_EQ(f.cp0c[0], 5e-6);
  EXPECT_DOUBLE_EQ(f.cp0d[0], 2e-9);
  EXPECT_DOUBLE_EQ(f.tmax[0], 1000);
  EXPECT_DOUBLE_EQ(f.r_uq[0], 1.5);
  EXPECT_DOUBLE_EQ(f.q_uq[0], 2.5);
  // Both bounds are linear in omega, which keeps the value from the propane record. At omega 0
  // they would be 10.085 and 3.3568.
  EXPECT_DOUBLE_EQ(f.mlb[0], 12.428 * f.omega[0] + 10.085);
  EXPECT_DOUBLE_EQ(f.mub[0], 1.2444 * f.omega[0] + 3.3568);
  EXPECT_EQ(f.t0, 298.15);
  EXPECT_EQ(f.p0, 1e5);
  Records neg = pure("propane");
  // A negative code tells truncation from flooring: -2.5 must give -2, not -3.
  neg.p(0, 0) = -2.5;
  ASSERT_EQ(neg.setup(), 0);
  EXPECT_EQ(cx.fluid.fluidcode[0], -2);
}

// The sums miss one by 5e-11, 1e-7 and 0.1, so only the first pair lies within the tolerance; the
// other two answer 100.
TEST(Setup, MoleFractionsMustSumToOneWithin1e10) {
  struct Case {
    double x1, x2;
    int want;
  } cases[] = {{0.4, 0.60000000005, 0}, {0.4, 0.6000001, 100}, {0.5, 0.4, 100}};
  for (const auto& c : cases) {
    Records r;
    r.add("benzene", c.x1).add("toluene", c.x2).published("benzene", "toluene", 0.018);
    EXPECT_EQ(r.setup(), c.want) << c.x1 << " + " << c.x2;
  }
}

TEST(Setup, AZeroK21IsComputedAGivenOneKeepsEveryPairAsGiven) {
  Records r;
  r.add("methanol", 0.5).add("water", 0.5).published("methanol", "water");
  ASSERT_EQ(r.setup(), 0);
  // The computed k12 is compared with the published one only to 2e-4, but its two mirrored entries
  // must agree exactly.
  EXPECT_NEAR(cx.fluid.k_ij[0][1], pair("methanol", "water").k12, 2e-4);
  EXPECT_EQ(cx.fluid.k_ij[0][1], cx.fluid.k_ij[1][0]);

  Records g;
  g.add("methanol", 0.5).add("water", 0.5).published("methanol", "water");
  g.b(1, 0, 1) = 0.2;
  // This non-zero k21 is what turns the computation off. It differs from k12 so that mirroring
  // either value into the other entry would fail the test.
  g.b(1, 1, 0) = 0.1;
  ASSERT_EQ(g.setup(), 0);
  EXPECT_EQ(cx.fluid.k_ij[0][1], 0.2);
  EXPECT_EQ(cx.fluid.k_ij[1][0], 0.1);
  const auto& pr = pair("methanol", "water");
  // tau is the pair energy over 1.98721 times the pair temperature, each direction using its own
  // energy. The single alpha serves both directions, and the pair pressure goes from bar to
  // pascal.
  EXPECT_DOUBLE_EQ(cx.fluid.tau[0][1], pr.a12 / (1.98721 * pr.t12_k));
  EXPECT_DOUBLE_EQ(cx.fluid.tau[1][0], pr.a21 / (1.98721 * pr.t12_k));
  EXPECT_EQ(cx.fluid.pbin[0][1], pr.p12_bar * 1e5);
  EXPECT_EQ(cx.fluid.alfa[1][0], pr.alpha12);
}

TEST(Setup, DiagonalsStayZeroWhateverTheRecordsHold) {
  Records r;
  r.add("benzene", 0.5).add("toluene", 0.5).published("benzene", "toluene", 0.018);
  // Puts 9 on the diagonal of all five pair tables, so a set-up that copied a diagonal entry would
  // show up as a non-zero value below.
  for (int i = 0; i < 2; ++i)
    for (int p = 0; p < 5; ++p) r.b(p, i, i) = 9;
  ASSERT_EQ(r.setup(), 0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(cx.fluid.k_ij[i][i], 0);
    EXPECT_EQ(cx.fluid.tau[i][i], 0);
    EXPECT_EQ(cx.fluid.alfa[i][i], 0);
    EXPECT_EQ(cx.fluid.tbin[i][i], 0);
  }
}

// The entry at row 1, column 0 wins: 200 replaces 100 and 4 replaces 3. Averaging would give 150
// and 3.5.
TEST(Setup, UniquacEnergiesAreSymmetrisedFromTheLowerTriangle) {
  Records r;
  r.code = 6;
  r.add("benzene", 0.5).add("toluene", 0.5);
  r.b(0, 0, 1) = 100;
  r.b(0, 1, 0) = 200;
  r.b(2, 0, 1) = 3;
  r.b(2, 1, 0) = 4;
  // The non-zero k21 keeps set-up from computing the interaction parameters, and a positive pair
  // temperature is needed for the records to be accepted.
  for (auto [i, j] : {std::pair{0, 1}, std::pair{1, 0}}) {
    r.b(1, i, j) = 0.05;
    r.b(3, i, j) = 350;
  }
  ASSERT_EQ(r.setup(), 0);
  EXPECT_EQ(cx.fluid.u_0ij[0][1], 200);
  EXPECT_EQ(cx.fluid.u_0ij[1][0], 200);
  EXPECT_EQ(cx.fluid.u_tij[0][1], 4);
  EXPECT_EQ(cx.fluid.u_tij[1][0], 4);
  EXPECT_EQ(cx.fluid.tau[0][1], 0);  // not an NRTL form
}

TEST(Setup, TheTwoParameterFormTakesTauFromTheFirstPairValue) {
  Records r;
  r.code = 5;
  r.add("benzene", 0.5).add("toluene", 0.5).published("benzene", "toluene", 0.018);
  ASSERT_EQ(r.setup(), 0);
  const auto& pr = pair("benzene", "toluene");
  EXPECT_DOUBLE_EQ(cx.fluid.tau[0][1], pr.a12 / (1.98721 * pr.t12_k));
  // Here alfa stays 0, whereas the methanol and water records above store the pair's alpha.
  EXPECT_EQ(cx.fluid.alfa[0][1], 0);
}

TEST(Setup, RefusesCountsModelsAndPairTemperaturesItCannotUse) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    int code, n;
    double tbin;
  } cases[] = {{"n = 0", 4, 0, 350}, {"n = 21", 4, 21, 350},   {"model 3", 3, 2, 350}, {"model 7", 7, 2, 350},
               {"Tbin 0", 4, 2, 0},  {"Tbin -1", 6, 2, -1},    {"Tbin NaN", 5, 2, nan}};
  for (const auto& c : cases) {
    // Loading propane before each case gives the store a known content. A refusal must come before
    // the first write, or n and tcr would no longer be propane's.
    ASSERT_EQ(pure("propane").setup(), 0);
    const double tcr = cx.fluid.tcr;
    Records r;
    r.add("benzene", 0.5).add("toluene", 0.5).published("benzene", "toluene", 0.018);
    r.code = c.code;
    r.n = c.n;
    // One bad entry in the lower triangle is enough for a refusal. NaN compares false with
    // everything, so a check written only as "not above zero is bad" must be phrased to catch it
    // too.
    r.b(3, 1, 0) = c.tbin;
    EXPECT_EQ(r.setup(), cubix::kBadSetup) << c.what;
    // Nothing was stored: the previous fluid is still loaded.
    EXPECT_EQ(cx.fluid.n, 1) << c.what;
    EXPECT_EQ(cx.fluid.tcr, tcr) << c.what;
  }
}

TEST(Setup, APureFluidGetsItsCriticalPointAndRangeUnderEveryModel) {
  for (int code : {4, 5, 6}) {
    ASSERT_EQ(pure("propane", code).setup(), 0) << code;
    const auto& f = cx.fluid;
    const auto& c = component("propane");
    EXPECT_DOUBLE_EQ(f.tcr, c.tc_k);
    EXPECT_DOUBLE_EQ(f.pcr, c.pc_mpa * 1e6);
    EXPECT_DOUBLE_EQ(f.tlowest, 0.45 * c.tc_k);
    EXPECT_DOUBLE_EQ(f.thighest, 1000);
    double a = 0, b = 0, psat = 0;
    int err = 0;
    // The highest pressure is the one at the highest temperature and half the critical volume. The
    // parameter a depends on temperature, so it has to be evaluated at 1000 K as well.
    cx_ab_module::calc_ab(0, 1000, a, b);
    EXPECT_DOUBLE_EQ(f.phighest, cx_calc_p::calc_p(1000, 0.5 * f.vcr, a, b));
    EXPECT_GT(f.phighest, f.pcr);
    // The lowest pressure is the saturation pressure at tmin, and the same value is kept as pmin,
    // the lower bracket end for later saturation searches.
    cx_saturation::calc_psat_noavg(0, f.tmin[0], psat, err);
    EXPECT_EQ(err, 0);
    EXPECT_DOUBLE_EQ(f.plowest, psat);
    EXPECT_DOUBLE_EQ(f.pmin[0], psat);
    EXPECT_GT(f.vcr, 0);
  }
}

TEST(Setup, EverySetUpClearsTheCriticalPointRangeAndEnvelope) {
  ASSERT_EQ(pure("propane").setup(), 0);
  cx.phaseenv.npnt = 7;  // as if an earlier mixture had traced one
  Records r;
  r.code = 5;
  r.add("benzene", 0.5).add("toluene", 0.5).published("benzene", "toluene", 0.018);
  ASSERT_EQ(r.setup(), 0);
  double mw = 0, tcr = 0, pcr = 0, tlo = 0, thi = 0;
  cx3_fluidinfo(&mw, &tcr, &pcr, &tlo, &thi);
  EXPECT_DOUBLE_EQ(mw, 0.001 * (0.5 * component("benzene").mw + 0.5 * component("toluene").mw));
  // A mixture set-up leaves negative placeholders for the critical point and the temperature
  // range, so propane's limits cannot be mistaken for the mixture's.
  EXPECT_DOUBLE_EQ(tcr, -8615.65);
  EXPECT_DOUBLE_EQ(pcr, -888880000);
  EXPECT_DOUBLE_EQ(tlo, -8615.65);
  EXPECT_DOUBLE_EQ(thi, -8615.65);
  int np = -1;
  // Room for 5000 points, with 20 mole fractions per point in X and Y.
  std::vector<double> T(5000), P(5000), X(20 * 5000), Y(20 * 5000);
  cx3_phaseenvelope(&np, T.data(), P.data(), X.data(), Y.data());
  EXPECT_EQ(np, 0);
  // Every state request that needs them answers 305.
  int code = 1, err = 0;
  // An ordinary temperature and pressure, 350 K and 1e5 Pa, so the error comes from the cleared
  // limits and not from the request.
  double s[7] = {350, 1e5, 0, 0, 0, 0, 0}, d[7] = {}, x[20] = {}, y[20] = {}, lnphi[20] = {};
  cx3_tmdprop(&code, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &d[0], &d[1], &d[2], &d[3], &d[4], &d[5],
              &d[6], x, y, lnphi, &err);
  EXPECT_EQ(err, cubix::kNoLimits);
}

TEST(Setup, FluidInfoOfAPureFluid) {
  ASSERT_EQ(pure("methanol").setup(), 0);
  double mw = 0, tcr = 0, pcr = 0, tlo = 0, thi = 0;
  cx3_fluidinfo(&mw, &tcr, &pcr, &tlo, &thi);
  // Molar mass is reported in kg/mol: 32.042 g/mol gives 0.032042. The lowest temperature, 0.45 of
  // the critical one, is 230.67 K.
  EXPECT_DOUBLE_EQ(mw, 0.032042);
  EXPECT_DOUBLE_EQ(tcr, 512.6);
  EXPECT_DOUBLE_EQ(pcr, 8.09e6);
  EXPECT_DOUBLE_EQ(tlo, 0.45 * 512.6);
  EXPECT_DOUBLE_EQ(thi, 1000);
}

}  // namespace
