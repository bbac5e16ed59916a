// The three sub-region equations against the formulation's check values, their
// thermodynamic consistency, and the evaluation caches with their range reports.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "enthalpix/ifc67.h"
#include "ifc67/fresh_blocks.hpp"
#include "ifc67/printed.hpp"

using ifc67_test::printed;

namespace {

// One row of check values. The expected results are text and go to printed() as such, so the
// digits written in a table are part of the check. In the sub-region 3 table p holds the specific
// volume and v the expected pressure. A null cp leaves the heat capacity out.
struct PT {
  double p, t;
  const char *v, *h, *s, *u, *cp;
};

using Fn = double (*)(const double*, const double*);

// The functions are passed in the order of the text columns: v (or p in sub-region 3), h, s, u,
// cp. n is given by hand at each call, so a row added without raising it goes untested.
void check_table(const PT* rows, int n, Fn first, Fn d, Fn e, Fn f, Fn h) {
  for (int i = 0; i < n; ++i) {
    const PT& r = rows[i];
    SCOPED_TRACE(testing::Message() << r.p << ", " << r.t);
    EXPECT_TRUE(printed(first(&r.p, &r.t), r.v));
    EXPECT_TRUE(printed(d(&r.p, &r.t), r.h));
    EXPECT_TRUE(printed(e(&r.p, &r.t), r.s));
    EXPECT_TRUE(printed(f(&r.p, &r.t), r.u));
    if (r.cp != nullptr) {
      EXPECT_TRUE(printed(h(&r.p, &r.t), r.cp));
    }
  }
}

// Counts newline characters, so a last line without one would not be counted.
int lines(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

}  // namespace

TEST(Ifc67Subregion1, CheckValues) {
  // Columns are p, T, v, h, s, u, cp, and each row can be checked by h = u + 100 p v: at 1 bar and
  // 20 C, 83.853389 + 100 * 1 * 0.0010016801 = 83.953557.
  const PT rows[] = {
      {1, 20, "0.0010016801", "83.953557", "0.29627752", "83.853389", "4.1818484"},
      {100, 150, "0.0010843213", "638.09538", "1.8312113", "627.25217", "4.2807598"},
      {500, 300, "0.0012874352", "1323.6862", "3.1212683", "1259.3144", "4.7732049"},
      {1000, 349, "0.0013124232", "1546.1350", "3.3850774", "1414.8927", "4.4649617"},
  };
  check_table(rows, 4, pws_c1, pws_d1, pws_e1, pws_f1, pws_h1);
}

TEST(Ifc67Subregion1, TriplePointHasZeroInternalEnergyAndEntropy) {
  const double p = 0.006112444, t = 0.01;
  EXPECT_NEAR(pws_f1(&p, &t), 0.0, 1e-10);
  EXPECT_NEAR(pws_e1(&p, &t), 0.0, 1e-10);
  // With u at zero only the p v term is left of h: 100 * 0.006112444 * 0.0010002235 = 0.00061138.
  EXPECT_TRUE(printed(pws_d1(&p, &t), "0.00061138"));
  EXPECT_TRUE(printed(pws_c1(&p, &t), "0.0010002235"));
  EXPECT_EQ(pwserr.count, 0);
}

TEST(Ifc67Subregion2, CheckValues) {
  const PT rows[] = {
      {1, 200, "2.172328254", "2875.3573", "7.834945623", "2658.124474", "1.978952289"},
      {100, 400, "0.02640815959", "3099.925973", "6.218180019", "2835.844377", "3.085572949"},
      {1000, 800, "0.004341059549", "3714.263478", "6.039661373", "3280.157523", "3.655870999"},
      {0.006112444, 0.01, "206.1628754", "2501.569631", "9.157460783", "2375.553728", "1.85423381"},
  };
  check_table(rows, 4, pws_c2, pws_d2, pws_e2, pws_f2, pws_h2);
  EXPECT_EQ(pwserr.count, 0);
}

TEST(Ifc67Subregion3, CheckValues) {
  // (v, T) -> p, h, s, u, cp; the 350 C rows below the critical volume carry the
  // terms in y, the 400 and 500 C rows do not.
  const PT rows[] = {
      {0.008799105448, 350, "165.3508855", "2567.707215", "5.217666735", "2422.213227", "16.75558869"},
      {0.001314782578, 350, "999.6309968", "1550.495105", "3.392506665", "1419.065363", "4.454399726"},
      {0.0016, 350, "250.040229", "1624.988807", "3.682491664", "1584.98237", "6.98029392"},
      {0.0018, 360, "207.2119186", "1734.319336", "3.86791493", "1697.021191", "10.29811249"},
      {0.005, 400, "263.799355", "2481.462701", "4.984848185", "2349.563023", "18.76818789"},
      {0.006, 500, "384.7838723", "2935.436007", "5.524670596", "2704.565684", "5.439228711"},
      {0.00317, 374.15, "221.2000001", "2107.373234", "4.442864888", "2037.252834", nullptr},
  };
  // pws_a3 stands where the other tables pass the volume function, since here the pressure is the
  // result.
  check_table(rows, 7, pws_a3, pws_d3, pws_e3, pws_f3, pws_h3);
  EXPECT_EQ(pwserr.count, 0);
}

TEST(Ifc67Subregion3, HeatCapacityAtTheCriticalPointIsTheHugeRoundingResult) {
  // The divisor vanishes there in exact arithmetic; double precision leaves about 6.7e9.
  const double v = 0.00317, t = 374.15;
  const double cp = pws_h3(&v, &t);
  // The value is made of rounding residue, so a band is tested and not digits; a change in the
  // order of arithmetic may shift it.
  EXPECT_GT(cp, 6.0e9);
  EXPECT_LT(cp, 7.5e9);
}

TEST(Ifc67Subregion3, Cp3eAnswersForTheLastEvaluatedState) {
  // Must come before any sub-region 3 evaluation in this test: -8888.8 is the answer while there
  // is no state.
  EXPECT_EQ(cp3e(), -8888.8);  // nothing evaluated yet
  const double v = 0.0018, t = 360, v2 = 0.005, t2 = 400;
  comt3(&v, &t);
  EXPECT_EQ(cp3e(), pws_h3(&v, &t));
  EXPECT_TRUE(printed(pws_d3(&v2, &t2), "2481.462701"));
  // pws_d3 has already moved the remembered state to (v2, t2), so the result does not depend on
  // which of the two arguments the compiler evaluates first.
  EXPECT_EQ(cp3e(), pws_h3(&v2, &t2));
}

// cp is the temperature derivative of h at constant pressure, in every sub-region;
// in sub-region 3 along the isobar through (v, T), with v following from p.
TEST(Ifc67Consistency, HeatCapacityIsTheIsobaricSlopeOfTheEnthalpy) {
  // Half the step of the central differences below; their truncation error falls with its square,
  // while a much smaller step would let rounding in h dominate.
  const double dt = 1e-3;
  const double pt1[][2] = {{1, 20}, {100, 150}, {500, 300}, {1000, 349}, {0.01, 5}};
  for (const auto& s : pt1) {
    const double p = s[0], ta = s[1] - dt, tb = s[1] + dt;
    const double num = (pws_d1(&p, &tb) - pws_d1(&p, &ta)) / (2 * dt);
    EXPECT_NEAR(pws_h1(&p, &s[1]), num, 2e-6 * num) << p << " " << s[1];
  }
  const double pt2[][2] = {{1, 200}, {100, 400}, {1000, 800}, {0.05, 10}, {200, 450}};
  for (const auto& s : pt2) {
    const double p = s[0], ta = s[1] - dt, tb = s[1] + dt;
    const double num = (pws_d2(&p, &tb) - pws_d2(&p, &ta)) / (2 * dt);
    EXPECT_NEAR(pws_h2(&p, &s[1]), num, 2e-6 * num) << p << " " << s[1];
  }
  const double vt3[][2] = {{0.0016, 350}, {0.0018, 360}, {0.005, 400}, {0.006, 500}, {0.0025, 380}};
  for (const auto& s : vt3) {
    // The pressure of the centre state is held fixed while h_at shifts the temperature; a fixed
    // volume would give a slope along the isochore instead.
    const double p = pws_a3(&s[0], &s[1]);
    auto h_at = [&](double t) {
      // The bracket encloses the volumes of vt3. The tolerance is this tight because an error in h
      // is divided by 2 dt = 0.002, which makes it 500 times larger in the slope.
      double a = 0.001, b = 0.02, tol = 1e-13;
      double v = pws_i2(pws_a3, &t, &p, &a, &b, &tol);
      return pws_d3(&v, &t);
    };
    const double num = (h_at(s[1] + dt) - h_at(s[1] - dt)) / (2 * dt);
    EXPECT_NEAR(pws_h3(&s[0], &s[1]), num, 1e-5 * num) << s[0] << " " << s[1];
  }
}

// Maxwell relations: (ds/dp)_T = -100 (dv/dT)_p in sub-regions 1 and 2 (bar m3 = 100 kJ),
// and (ds/dv)_T = 100 (dp/dT)_v in sub-region 3.
TEST(Ifc67Consistency, MaxwellRelations) {
  // s and v must come from the same sub-region, as the relation holds between derivatives of one
  // equation.
  struct Case {
    Fn s, v;
    double p, t;
  };
  const Case cases[] = {{pws_e1, pws_c1, 1, 20},    {pws_e1, pws_c1, 500, 300}, {pws_e1, pws_c1, 100, 150},
                        {pws_e2, pws_c2, 1, 200},   {pws_e2, pws_c2, 100, 400}, {pws_e2, pws_c2, 1000, 800},
                        {pws_e2, pws_c2, 250, 500}};
  for (const Case& c : cases) {
    // The pressure step scales with p: 0.0001 bar at 1 bar, 0.1 bar at 1000 bar. The latter
    // reaches 1000.1 bar, past the 1000.01 bar accepted in the range tests below, and this test
    // makes no claim about pwserr.count.
    const double dp = 1e-4 * c.p, dt = 1e-3;
    const double pa = c.p - dp, pb = c.p + dp, ta = c.t - dt, tb = c.t + dt;
    const double dsdp = (c.s(&pb, &c.t) - c.s(&pa, &c.t)) / (2 * dp);
    const double dvdt = (c.v(&c.p, &tb) - c.v(&c.p, &ta)) / (2 * dt);
    // The small constant keeps the tolerance above zero if the slope itself comes close to zero.
    EXPECT_NEAR(dsdp, -100.0 * dvdt, 1e-5 * std::fabs(dsdp) + 1e-12) << c.p << " " << c.t;
  }
  const double vt3[][2] = {{0.0016, 350}, {0.0018, 360}, {0.005, 400}, {0.006, 500}, {0.0025, 380}};
  for (const auto& s : vt3) {
    const double v = s[0], t = s[1], dv = 1e-6 * v, dt = 1e-3;
    const double va = v - dv, vb = v + dv, ta = t - dt, tb = t + dt;
    const double dsdv = (pws_e3(&vb, &t) - pws_e3(&va, &t)) / (2 * dv);
    const double dpdt = (pws_a3(&v, &tb) - pws_a3(&v, &ta)) / (2 * dt);
    EXPECT_NEAR(dsdv, 100.0 * dpdt, 1e-5 * std::fabs(dsdv)) << v << " " << t;
  }
}

TEST(Ifc67Caches, RangeEdgesOfSubregion1) {
  // The accepted values lie one part in 100000 above 1000 bar and 350 C: 1000 * 1.00001 = 1000.01
  // and 350 * 1.00001 = 350.0035.
  const double p_in = 1000.01, t_in = 350.0035, p_out = 1000.02, t_out = 351;
  comt1(&p_in, &t_in);
  EXPECT_EQ(pwserr.count, 0);
  testing::internal::CaptureStdout();
  comt1(&p_out, &t_out);
  comt1(&p_out, &t_out);  // the cache answers: no report
  const std::string out = testing::internal::GetCapturedStdout();
  // Pressure and temperature are both outside, and each gives a report with the same text. Both
  // lines therefore come from the first call.
  EXPECT_EQ(pwserr.count, 2);
  EXPECT_EQ(out,
            " *** PWSFTN-ERROR: Out of range, P=  1.00002000D+03, T=  3.51000000D+02 ***\n"
            " *** PWSFTN-ERROR: Out of range, P=  1.00002000D+03, T=  3.51000000D+02 ***\n");
}

TEST(Ifc67Caches, RangeEdgesOfSubregions2And3) {
  const double p_in = 1000.01, t_in = 800.008, p_out = 1000.02, t_out = 800.009;
  // The volume has a lower limit, so its margin goes downwards, while the temperature's goes up to
  // 590.0059 C.
  const double v_in = 0.001314782578 * 0.99999, t3_in = 590 * 1.00001;
  testing::internal::CaptureStdout();
  comt2(&p_in, &t_in);
  comt3(&v_in, &t3_in);
  EXPECT_EQ(pwserr.count, 0);
  // From here each new pair breaks one limit only, which makes four reports; the repeated last
  // call adds none.
  comt2(&p_out, &t_in);
  comt2(&p_in, &t_out);
  const double v_out = 0.00131, t3_out = 590.01;
  comt3(&v_out, &t3_in);
  comt3(&v_in, &t3_out);
  comt3(&v_in, &t3_out);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(pwserr.count, 4);
}

TEST(Ifc67Caches, StateBlockShowsTheLastRealEvaluation) {
  const double p = 100, t = 400, v = 0.005, t3 = 450, p1 = 10, t1 = 20;
  pws_d2(&p, &t);
  EXPECT_EQ(pws_cu[0], 100);
  EXPECT_EQ(pws_cu[1], 400);
  pws_a3(&v, &t3);
  EXPECT_EQ(pws_cu[0], 100);  // sub-region 3 leaves the pressure
  EXPECT_EQ(pws_cu[1], 450);
  EXPECT_EQ(pws_cu[2], 0.005);
  // The sub-region 3 evaluation in between has not displaced this pair, so sub-region 2 keeps its
  // own. After a hit pws_cu may thus describe another state than the one just answered for.
  pws_c2(&p, &t);  // a cache hit writes nothing
  EXPECT_EQ(pws_cu[1], 450);
  pws_e1(&p1, &t1);
  EXPECT_EQ(pws_cu[0], 10);
  EXPECT_EQ(pws_cu[1], 20);
  EXPECT_EQ(pws_cu[3], 0.0);
  EXPECT_EQ(pws_cu[4], 0.0);
}

TEST(Ifc67Caches, OutOfRangePairReportsAgainOnlyAfterAnotherPair) {
  const double p = 1200, t = 20, p2 = 10;
  testing::internal::CaptureStdout();
  pws_d1(&p, &t);
  pws_c1(&p, &t);
  EXPECT_EQ(pwserr.count, 1);
  // One other pair is enough to displace the first, so pws_h1 has to evaluate 1200 bar again and
  // reports a second time. pws_c1 above shared the evaluation of pws_d1 and stayed silent.
  pws_d1(&p2, &t);
  pws_h1(&p, &t);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(pwserr.count, 2);
  EXPECT_EQ(lines(out), 2);
}

TEST(Ifc67Caches, NaNVolumeNeverHitsTheCache) {
  const double v = std::nan(""), t = 400, v2 = 0.005;
  EXPECT_TRUE(std::isnan(pws_a3(&v, &t)));
  // A marker: a cache hit would leave 1.0 here. NaN compares unequal even to itself, so the stored
  // volume can't match and the block is written again.
  pws_cu[2] = 1.0;
  pws_a3(&v, &t);
  EXPECT_TRUE(std::isnan(pws_cu[2]));  // evaluated again
  // Comparisons with NaN are false, and no range report is counted for it.
  EXPECT_EQ(pwserr.count, 0);
  // A valid state after the NaN gives its table value, so nothing of the NaN lingers in the cache.
  EXPECT_TRUE(printed(pws_a3(&v2, &t), "263.799355"));
}
