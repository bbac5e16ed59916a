// The region finders for the pairs other than (p, T), (p, x), (T, x): the
// published tables, band edges, start values, rejections and round trips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enthalpix/ifc67.h"
#include "ifc67/fresh_blocks.hpp"
#include "ifc67/finders.hpp"
#include "ifc67/printed.hpp"

using ifc67_test::printed;

namespace {

struct Out {
  int code;
  double first, second;
};

Out call(pws_finder f, double a, double b, double tol = 1e-8) {
  const int code = f(&a, &b, &tol);
  return {code, a, b};
}

// Runs a finder with its output channels captured.
Out quiet(pws_finder f, double a, double b, std::string* out = nullptr) {
  testing::internal::CaptureStdout();
  const Out r = call(f, a, b);
  const std::string o = testing::internal::GetCapturedStdout();
  if (out) *out = o;
  return r;
}

std::vector<double> props(pws_finder f, double a, double b, std::string* diag = nullptr) {
  std::vector<double> r(6, -1234.5);
  const char names[] = "P,T,V,H,S,X.";
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  pwsftn(f, &a, &b, names, r.data(), sizeof names - 1);
  const std::string d = testing::internal::GetCapturedStderr();
  testing::internal::GetCapturedStdout();
  if (diag) *diag = d;
  return r;
}

double ps_of(double t) { return pws_pt(&t); }

}  // namespace

TEST(Ifc67FinderTS, PublishedTable) {
  struct Row {
    double t, s;
    int code;
    const char* first;
  };
  const Row rows[] = {{20, 3.0, 6, "0.322941873"},   {100, 8.0, 2, "0.2619009"},     {300, 6.0, 2, "65.0584338"},
                      {360, 3.6, 4, "0.0014495111"}, {360, 4.4, 5, "0.420523652"},   {374, 5.0, 3, "0.00595369872"},
                      {380, 4.4, 3, "0.0028972858"}, {380, 6.0, 2, "116.101226"},    {700, 7.0, 2, "137.534998"}};
  for (const Row& r : rows) {
    const Out o = call(pwsrts, r.t, r.s);
    EXPECT_EQ(o.code, r.code) << r.t << " " << r.s;
    EXPECT_TRUE(printed(o.first, r.first)) << r.t << " " << r.s;
    EXPECT_EQ(o.second, r.t);
  }
  // (350 C, 3.6) is a pressure found by an entropy search: it holds to that search's tolerance.
  const Out o = call(pwsrts, 350, 3.6);
  EXPECT_EQ(o.code, 1);
  EXPECT_NEAR(o.first, 377.44427, 1e-3);
  const double t = 350;
  EXPECT_NEAR(pws_e1(&o.first, &t), 3.6, 3.6e-8);
  EXPECT_EQ(pwserr.count, 0);
}

TEST(Ifc67FinderTS, Edges) {
  // At or below 350 C the saturated-vapour entropy is sub-region 2 at ps; between
  // 350 and 374.15 C it is two-phase with x = 1.
  double t = 200, p = ps_of(t);
  const double sg = pws_e2(&p, &t);
  Out o = call(pwsrts, 200, sg);
  EXPECT_EQ(o.code, 2);
  EXPECT_NEAR(o.first, p, 1e-8 * p);
  t = 360;
  p = ps_of(t);
  const double vg = ifc67::vapour_volume3(t, p, 1e-8);
  o = call(pwsrts, 360, pws_e3(&vg, &t));
  EXPECT_EQ(o.code, 5);
  EXPECT_DOUBLE_EQ(o.first, 1.0);
  // The band above the boundary entropy counts as sub-region 3, up to 590 C.
  for (double tb : {400.0, 590.0}) {
    double pl = ifc67::boundary_pressure(tb);
    const double sb = pws_e2(&pl, &tb);
    testing::internal::CaptureStdout();
    EXPECT_EQ(call(pwsrts, tb, sb + 0.0001).code, 3) << tb;
    EXPECT_EQ(call(pwsrts, tb, sb + 0.0003).code, 2) << tb;
    testing::internal::GetCapturedStdout();
  }
  // Sub-region 2 below the boundary line from 400 to 470 C: the pressure below pL.
  for (double tt = 400; tt <= 470; tt += 10) {
    const double pl = ifc67::boundary_pressure(tt);
    for (double frac : {0.3, 0.7, 0.95}) {
      double pp = frac * pl;
      const double s = pws_e2(&pp, &tt);
      const Out r = call(pwsrts, tt, s);
      ASSERT_EQ(r.code, 2) << tt << " " << frac;
      EXPECT_NEAR(r.first, pp, 1e-6 * pp) << tt << " " << frac;
    }
  }
  EXPECT_EQ(pwserr.count, 0);
}

TEST(Ifc67FinderTV, PublishedTable) {
  struct Row {
    double t, v;
    int code;
    const char* first;
  };
  const Row rows[] = {
      {100, 0.001, 1, "998.3458"},       {100, 1.0, 6, "0.5974786"},       {100, 2.0, 2, "0.8498179"},
      {20, 100, 2, "0.01352056"},        {350, 0.0016, 1, "249.9842"},     {350, 0.005, 6, "0.4617295"},
      {350, 0.01, 2, "158.6251"},        {360, 0.0015, 4, "0.0015"},       {360, 0.005, 5, "0.6154135"},
      // 374 C, 0.00317: the quality between the saturated liquid and the stable saturated vapour
      // (288.5 kg/m3); with the root of the unstable branch (307 kg/m3) it was 0.7903074.
      {360, 0.0085, 3, "0.0085"},        {360, 0.009, 2, "174.0585"},      {374, 0.00317, 5, "0.5251628"},
      {374.15, 0.00317, 4, "0.00317"},   {374.15, 0.003171, 3, "0.003171"}, {400, 0.005, 3, "0.005"},
      {500, 0.02, 2, "155.1364"},        {590, 0.0025, 3, "0.0025"},       {590, 0.003, 2, "861.0697"},
      {600, 0.005, 2, "584.5734"},
  };
  for (const Row& r : rows) {
    const Out o = call(pwsrtv, r.t, r.v);
    EXPECT_EQ(o.code, r.code) << r.t << " " << r.v;
    EXPECT_TRUE(printed(o.first, r.first)) << r.t << " " << r.v;
    EXPECT_EQ(o.second, r.t);
  }
  EXPECT_EQ(pwserr.count, 0);
}

TEST(Ifc67FinderTV, Edges) {
  // A volume equal to the saturated liquid's: two-phase with x = 0 up to 350 C.
  double t = 200, p = ps_of(t);
  Out o = call(pwsrtv, 200, pws_c1(&p, &t));
  EXPECT_EQ(o.code, 6);
  EXPECT_EQ(o.first, 0.0);
  // Sub-region 2 below the boundary line from 400 to 470 C: (400 C, 0.02) is
  // about 125 bar, not the 628 bar of the equation far outside its range.
  o = call(pwsrtv, 400, 0.02);
  EXPECT_EQ(o.code, 2);
  EXPECT_LT(o.first, ifc67::boundary_pressure(400));
  for (double tt = 400; tt <= 470; tt += 10) {
    const double pl = ifc67::boundary_pressure(tt);
    for (double frac : {0.3, 0.7, 0.95}) {
      double pp = frac * pl;
      const double v = pws_c2(&pp, &tt);
      const Out r = call(pwsrtv, tt, v);
      ASSERT_EQ(r.code, 2) << tt << " " << frac;
      EXPECT_NEAR(r.first, pp, 1e-6 * pp) << tt << " " << frac;
    }
  }
  EXPECT_EQ(pwserr.count, 0);
}

TEST(Ifc67FinderPH, Edges) {
  // 165.3512406 bar is the low-pressure branch; equal to hL is code 1, to hG code 2, both at TS.
  const double p = 165.3512406;
  const double ts = ifc67::ts_of(p);
  const double hl = pws_d1(&p, &ts), hg = pws_d2(&p, &ts);
  Out o = call(pwsrph, p, hl);
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.first, p);
  EXPECT_EQ(o.second, ts);
  o = call(pwsrph, p, hg);
  EXPECT_EQ(o.code, 2);
  EXPECT_EQ(o.second, ts);
  o = call(pwsrph, p, 0.5 * (hl + hg));
  EXPECT_EQ(o.code, 6);
  EXPECT_NEAR(o.first, 0.5, 1e-12);
  EXPECT_EQ(o.second, ts);
  // Just above 165.35 bar, within 0.2 kJ/kg above h1(350 C): sub-region 1, slightly above 350 C.
  const double p2 = 170, t350 = 350;
  const double h350 = pws_d1(&p2, &t350);
  testing::internal::CaptureStdout();
  o = call(pwsrph, p2, h350 + 0.1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(o.code, 1);
  EXPECT_GT(o.second, 350.0);
  // Between 165.35 and 221.2 bar: equal to hL is two-phase with x = 0.
  const double p3 = 200, ts3 = ifc67::ts_of(p3);
  const double vl = ifc67::liquid_volume3(ts3, p3, 1e-8);
  o = call(pwsrph, p3, pws_d3(&vl, &ts3));
  EXPECT_EQ(o.code, 5);
  EXPECT_EQ(o.first, 0.0);
  // Above 221.2 bar: code 4 below the 374.15 C enthalpy, 3 or 2 by the band at L.
  o = call(pwsrph, 300, 1700);
  EXPECT_EQ(o.code, 4);
  EXPECT_GT(o.second, 350);
  EXPECT_LT(o.second, 374.15);
  const double p4 = 300, tl = ifc67::boundary_temperature(p4);
  const double hb = pws_d2(&p4, &tl);
  testing::internal::CaptureStdout();
  EXPECT_EQ(call(pwsrph, p4, hb - 0.1).code, 2);
  EXPECT_EQ(call(pwsrph, p4, hb - 0.3).code, 3);
  testing::internal::GetCapturedStdout();
  EXPECT_NEAR(ifc67::boundary_temperature(165.3512406), 350.0, 1e-3);
  EXPECT_NEAR(ifc67::boundary_temperature(1000), 590.0, 1e-3);
}

TEST(Ifc67FinderPS, Edges) {
  const double p = 100, ts = ifc67::ts_of(p);
  const double sl = pws_e1(&p, &ts), sg = pws_e2(&p, &ts);
  EXPECT_EQ(call(pwsrps, p, sl).code, 1);
  EXPECT_EQ(call(pwsrps, p, sl + 0.5e-8).code, 1);  // within TOL above sL: still liquid
  EXPECT_EQ(call(pwsrps, p, sl + 1e-6).code, 6);
  EXPECT_EQ(call(pwsrps, p, sg).code, 2);
  // Above 221.2 bar the band at L is on the sub-region 3 side.
  const double p4 = 300, tl = ifc67::boundary_temperature(p4);
  const double sb = pws_e2(&p4, &tl);
  testing::internal::CaptureStdout();
  EXPECT_EQ(call(pwsrps, p4, sb + 0.0001).code, 3);
  EXPECT_EQ(call(pwsrps, p4, sb + 0.0003).code, 2);
  testing::internal::GetCapturedStdout();
  const double p5 = 170, t350 = 350;
  testing::internal::CaptureStdout();
  EXPECT_EQ(call(pwsrps, p5, pws_e1(&p5, &t350) + 0.0001).code, 1);
  testing::internal::GetCapturedStdout();
}

TEST(Ifc67FinderPV, Edges) {
  const double p = 10, ts = ifc67::ts_of(p);
  const double vl = pws_c1(&p, &ts), vg = pws_c2(&p, &ts);
  Out o = call(pwsrpv, p, vl);
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.second, ts);
  o = call(pwsrpv, p, vg);
  EXPECT_EQ(o.code, 2);
  EXPECT_EQ(o.second, ts);
  // Within five parts in ten thousand above v1(350 C): sub-region 1.
  const double p2 = 170, t350 = 350;
  testing::internal::CaptureStdout();
  o = call(pwsrpv, p2, pws_c1(&p2, &t350) * 1.0004);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(o.code, 1);
  // Above 221.2 bar: at or below the 374.15 C volume, code 4 with the volume in P.
  o = call(pwsrpv, 300, 0.0016);
  EXPECT_EQ(o.code, 4);
  EXPECT_EQ(o.first, 0.0016);
  EXPECT_GT(o.second, 350);
  EXPECT_LT(o.second, 374.15);
}

TEST(Ifc67FinderPU, Edges) {
  const double p = 10, ts = ifc67::ts_of(p);
  const double ul = pws_f1(&p, &ts), ug = pws_f2(&p, &ts);
  EXPECT_EQ(call(pwsrpu, p, ul).code, 1);
  Out o = call(pwsrpu, p, ug);  // closed at the vapour end
  EXPECT_EQ(o.code, 6);
  EXPECT_EQ(o.first, 1.0);
  const double p3 = 200, ts3 = ifc67::ts_of(p3);
  const double vg = ifc67::vapour_volume3(ts3, p3, 1e-8);
  o = call(pwsrpu, p3, pws_f3(&vg, &ts3));
  EXPECT_EQ(o.code, 5);
  EXPECT_DOUBLE_EQ(o.first, 1.0);
  const double p4 = 300, tl = ifc67::boundary_temperature(p4);
  const double ub = pws_f2(&p4, &tl);
  testing::internal::CaptureStdout();
  EXPECT_EQ(call(pwsrpu, p4, ub + 0.1).code, 3);
  EXPECT_EQ(call(pwsrpu, p4, ub + 0.3).code, 2);
  testing::internal::GetCapturedStdout();
}

TEST(Ifc67FinderTH, EdgesAndRejection) {
  std::string out;
  Out o = quiet(pwsrth, 350, 1400, &out);
  EXPECT_EQ(o.code, 7);
  EXPECT_EQ(o.first, 350);
  EXPECT_EQ(o.second, 1400);
  EXPECT_EQ(out, "  SUB-REGION CAN NOT BE CALCULATED IN THIS STATE  T= 3.500000000D+02 H= 1.400000000D+03\n");
  EXPECT_EQ(pwserr.count, 0);
  EXPECT_EQ(quiet(pwsrth, 350, 1400.001).code, 1);
  const double t = 340, ps = ps_of(t);
  EXPECT_EQ(call(pwsrth, t, pws_d1(&ps, &t)).code, 1);
  o = call(pwsrth, t, pws_d2(&ps, &t));
  EXPECT_EQ(o.code, 6);
  EXPECT_DOUBLE_EQ(o.first, 1.0);
  // 374.15 C takes the near-critical branch; above 590 C every state is code 2.
  EXPECT_EQ(call(pwsrth, 374.15, 2000).code, 4);
  EXPECT_EQ(call(pwsrth, 374.1501, 2000).code, 3);
  EXPECT_EQ(call(pwsrth, 600, 2900).code, 2);
  double tb = 450, pl = ifc67::boundary_pressure(tb);
  const double hb = pws_d2(&pl, &tb);
  EXPECT_EQ(quiet(pwsrth, tb, hb + 0.2).code, 3);
  EXPECT_EQ(quiet(pwsrth, tb, hb + 0.21).code, 2);
}

TEST(Ifc67FinderTU, EdgesAndRejection) {
  std::string out;
  Out o = quiet(pwsrtu, 350, 250, &out);
  EXPECT_EQ(o.code, 7);
  EXPECT_EQ(o.first, 350);
  EXPECT_EQ(o.second, 250);
  EXPECT_EQ(out, "  SUB-REGION CANNOT BE CALCULATED IN THIS STATE T= 3.500000000D+02 U= 2.500000000D+02\n");
  EXPECT_EQ(pwserr.count, 0);
  EXPECT_EQ(quiet(pwsrtu, 350, 250.001).code, 1);
  // 374.15 C goes to the boundary test, never to the two-phase codes: u = 2000 kJ/kg
  // there is on the sub-region-3 side.
  EXPECT_EQ(call(pwsrtu, 374.15, 2000).code, 3);
  const double t = 200, ps = ps_of(t);
  o = call(pwsrtu, t, pws_f2(&ps, &t));
  EXPECT_EQ(o.code, 6);
  EXPECT_DOUBLE_EQ(o.first, 1.0);
}

TEST(Ifc67FinderUS, RejectionAndStartTemperatures) {
  std::string out;
  const Out o = quiet(pwsrus, 249.999, 5.0, &out);
  EXPECT_EQ(o.code, 7);
  EXPECT_EQ(o.first, 249.999);
  EXPECT_EQ(o.second, 5.0);
  EXPECT_EQ(out, " SUB-REGION CANNOT BE CALCULATED IN THIS STATE U= 0.249999000D+03 S= 0.500000000D+01\n");
  EXPECT_EQ(pwserr.count, 0);
  struct Row {
    bool energy;
    double s, t1, t2;
  };
  const Row rows[] = {
      {false, 3.392247892, 0.01, 351.0},
      {false, 3.585, 0.01, 372.15},
      {true, 3.585, 0.01, 375.0},
      {false, 5.091, 0.01, 590.0},
      {true, 5.091, 0.01, 647.3 * std::exp(1.506 / 5.06) - 273.15},
      {false, 6.04, 0.01, 800.0},
      {false, 9.15746, 0.01, 800.0},
      {true, 9.15746, -0.05, 800.0},
      {false, 12.0, 800.0, 800.0},
  };
  for (const Row& r : rows) {
    double t1 = 0, t2 = 0;
    ifc67::entropy_start_temperatures(r.energy, r.s, t1, t2);
    EXPECT_NEAR(t1, r.t1, 1e-9) << r.energy << " " << r.s;
    EXPECT_NEAR(t2, r.t2, 1e-9) << r.energy << " " << r.s;
  }
  double t1 = 0, t2 = 0;
  ifc67::entropy_start_temperatures(false, 3.3922479, t1, t2);  // just above the first band
  EXPECT_NEAR(t2, 350.03, 0.01);
}

TEST(Ifc67FinderV, StartPressures) {
  struct Row {
    int which;
    double v, y, pl, pu;
  };
  // y chosen so that the property at 1 bar lies below it (the lower start moves to 1 bar).
  const Row rows[] = {
      {0, 0.001, 500, 5.1070385429980565, 1000},
      {1, 0.00095, 1.0, 990.0, 1000},
      {2, 0.00095, 500, (0.001000223493 - 0.00095) * 22851000.0, 1000},
      {0, 1.0, 5000, 1.0, 4.341059548},
      {1, 1.0, 0.0, 0.006112444, 1.0},
      {0, 5.0, 2600, 0.006112444, 4.341059548 / 5.0},
  };
  pws_function3 f[] = {pws_hp, pws_sp, pws_up};
  testing::internal::CaptureStdout();
  for (const Row& r : rows) {
    double pl = 0, pu = 0;
    ifc67::volume_start_pressures(r.which, f[r.which], r.v, r.y, 1e-8, pl, pu);
    EXPECT_NEAR(pl, r.pl, 1e-9 * r.pl) << r.which << " " << r.v;
    EXPECT_NEAR(pu, r.pu, 1e-12) << r.which << " " << r.v;
  }
  testing::internal::GetCapturedStdout();
}

TEST(Ifc67FinderSX, SearchesAndRejections) {
  // Saturated liquid at 100 C and saturated vapour at 360 C.
  double t = 100, p = ps_of(t);
  Out o = call(pwsrsx, pws_e1(&p, &t), 0.0);
  EXPECT_EQ(o.code, 6);
  EXPECT_EQ(o.first, 0.0);
  EXPECT_NEAR(o.second, 100.0, 1e-3);
  t = 360;
  p = ps_of(t);
  const double vg = ifc67::vapour_volume3(t, p, 1e-8);
  o = call(pwsrsx, pws_e3(&vg, &t), 1.0);
  EXPECT_EQ(o.code, 5);
  EXPECT_NEAR(o.second, 360.0, 1e-3);
  // Below the liquid entropy at 0.01 C: 0.01 C.
  o = call(pwsrsx, -0.1, 0.0);
  EXPECT_EQ(o.code, 6);
  EXPECT_EQ(o.second, 0.01);
  // The rejected entropy, and the searches that never end as written.
  std::string out;
  o = quiet(pwsrsx, 4.44286488, 0.5, &out);
  EXPECT_EQ(o.code, 7);
  EXPECT_EQ(o.first, 4.44286488);
  EXPECT_EQ(o.second, 0.5);
  EXPECT_EQ(out, " POINT IS BELOW CRITICAL POINT  S= 0.444286488D+01\n");
  for (const auto& c : {std::pair{4.3792122, 0.5}, std::pair{9.1311, 1.0}}) {
    o = quiet(pwsrsx, c.first, c.second);
    EXPECT_EQ(o.code, 7) << c.first;
    EXPECT_EQ(o.first, c.first);
    EXPECT_EQ(o.second, c.second);
  }
  // A state the quality cannot reach below 374.15 C writes the wet-region record.
  quiet(pwsrsx, 4.3792122, 0.5, &out);
  EXPECT_NE(out.find(" POINT IS NOT IN WET-REGION  S= 0.437921220D+01 X= 0.500000000D+00\n"), std::string::npos);
  // The driver gives its illegal-region record for code 7 and stays alive.
  std::string diag;
  props(pwsrsx, 9.1311, 1.0, &diag);
  EXPECT_EQ(diag, " *** PWSFTN-ERROR: illegal region calculated: IREG =            7  ***\n");
}

TEST(Ifc67Caloric, TwoPhaseLeverRule) {
  // Up to 350 C: sub-regions 1 and 2 at the given pressure; above: the sub-region 3 volumes.
  for (double t : {150.0, 360.0}) {
    const double p = ps_of(t), x = 0.3, tol = 1e-8;
    double vl, vg, hl, hg, sl, sg, ul, ug;
    if (t <= 350) {
      vl = pws_c1(&p, &t);
      vg = pws_c2(&p, &t);
      hl = pws_d1(&p, &t);
      hg = pws_d2(&p, &t);
      sl = pws_e1(&p, &t);
      sg = pws_e2(&p, &t);
      ul = pws_f1(&p, &t);
      ug = pws_f2(&p, &t);
    } else {
      vl = ifc67::liquid_volume3(t, p, tol);
      vg = ifc67::vapour_volume3(t, p, tol);
      hl = pws_d3(&vl, &t);
      hg = pws_d3(&vg, &t);
      sl = pws_e3(&vl, &t);
      sg = pws_e3(&vg, &t);
      ul = pws_f3(&vl, &t);
      ug = pws_f3(&vg, &t);
    }
    const double v = vl + x * (vg - vl), s = sl + x * (sg - sl), h = hl + x * (hg - hl);
    EXPECT_NEAR(pws_hp(&p, &v, &tol), h, 1e-9 * h) << t;
    EXPECT_NEAR(pws_sp(&p, &v, &tol), s, 1e-9 * s) << t;
    EXPECT_NEAR(pws_up(&p, &v, &tol), ul + x * (ug - ul), 1e-9 * h) << t;
    EXPECT_NEAR(pws_ht(&t, &s, &tol), h, 1e-9 * h) << t;
    // pws_ut takes the saturation pressure in the p v term of both phases.
    EXPECT_NEAR(pws_ut(&t, &s, &tol), h - 100.0 * p * v, 1e-9 * h) << t;
  }
}

// Every state comes back through every finder: states over the sub-regions and
// the dome from (p, T) and (T, x), each pair of their properties fed back
// through its finder in the property driver.
TEST(Ifc67RoundTrip, EveryFinderGivesBackItsState) {
  struct Given {
    double p, t, x;  // x < 0: one-phase from (p, T)
  };
  std::vector<Given> states;
  // Not near 4 C: there the volume has its minimum and (p, v) or (T, v) name two states.
  for (double t : {20.0, 50.0, 150.0, 250.0, 340.0})
    for (double p : {2.0, 50.0, 200.0, 600.0, 950.0}) states.push_back({p, t, -1});
  for (double t : {120.0, 250.0, 360.0, 400.0, 430.0, 460.0, 500.0, 560.0, 650.0, 780.0})
    for (double p : {0.05, 1.0, 20.0, 100.0, 150.0, 250.0, 400.0, 700.0, 950.0}) states.push_back({p, t, -1});
  for (double t : {20.0, 50.0, 200.0, 300.0, 345.0, 355.0, 365.0, 372.0})
    for (double x : {0.0, 0.2, 0.7, 1.0}) states.push_back({0, t, x});
  struct Pair {
    const char* name;
    pws_finder f;
    int a, b;  // indices into P, T, V, H, S, U
  };
  const Pair pairs[] = {{"ts", pwsrts, 1, 4}, {"tv", pwsrtv, 1, 2}, {"ph", pwsrph, 0, 3}, {"ps", pwsrps, 0, 4},
                        {"pv", pwsrpv, 0, 2}, {"pu", pwsrpu, 0, 5}, {"vh", pwsrvh, 2, 3}, {"vs", pwsrvs, 2, 4},
                        {"vu", pwsrvu, 2, 5}, {"th", pwsrth, 1, 3}, {"tu", pwsrtu, 1, 5}, {"hs", pwsrhs, 3, 4},
                        {"us", pwsrus, 5, 4}};
  pwserr.max_print = 0;  // trial states of the searches may leave the range: counted, not printed
  int checked = 0;
  for (const Given& g : states) {
    const auto r = g.x < 0 ? props(pwsrpt, g.p, g.t) : props(pwsrtx, g.t, g.x);
    const double st[6] = {r[0], r[1], r[2], r[3], r[4], r[3] - 100.0 * r[0] * r[2]};
    const double x = r[5];
    const bool wet = g.x > 0 && g.x < 1;
    for (const Pair& pr : pairs) {
      // Rejected by their finders: low enthalpy or energy at or below 350 C.
      if (pr.f == pwsrth && st[1] <= 350 && st[3] <= 1400) continue;
      if (pr.f == pwsrtu && st[1] <= 350 && st[5] <= 250) continue;
      if (pr.f == pwsrus && st[5] < 250) continue;
      std::string diag;
      const auto back = props(pr.f, st[pr.a], st[pr.b], &diag);
      SCOPED_TRACE(testing::Message() << pr.name << " at P=" << st[0] << " T=" << st[1] << " x=" << g.x);
      ASSERT_EQ(diag.find("illegal region"), std::string::npos) << diag;
      // The state comes back: the temperature to 1e-4 K, the quality on the dome,
      // and the given pair's values at the returned state to the searches'
      // tolerance. Where a pair hardly depends on the pressure, the pressure
      // (and the volume with it) is fixed only as far as that tolerance allows:
      // in a compressed liquid for pairs without P, in dilute steam for (T, h)
      // and (T, u); (h, s) and (u, s) fix the temperature on the saturated-liquid
      // line to some 1e-4 K.
      const bool has_p = pr.a == 0;
      const bool liquid = st[2] < 0.0032 && st[1] <= 374.15 && !wet;
      const bool weak_p = (!has_p && liquid) || ((pr.f == pwsrth || pr.f == pwsrtu) && st[0] < 100);
      const bool entropy_pair = pr.f == pwsrhs || pr.f == pwsrus;
      // Just inside the dome the enthalpy hardly changes with the temperature
      // along an isentrope: (h, s) and (u, s) of a cold saturated liquid fix the
      // temperature only to some 0.01 K.
      const bool flat = entropy_pair && g.x == 0.0 && st[1] < 100;
      EXPECT_NEAR(back[1], st[1], flat ? 2e-2 : entropy_pair ? 1e-3 : 1e-4);
      const double prel = weak_p ? 3e-3 : entropy_pair ? 5e-6 : 1e-6;
      if (!flat) {
        EXPECT_NEAR(back[0], st[0], prel * st[0] + (weak_p ? 1e-3 : 1e-7));
        EXPECT_NEAR(back[2], st[2], prel * st[2]);
      }
      const double back_u = back[3] - 100.0 * back[0] * back[2];
      const double got[6] = {back[0], back[1], back[2], back[3], back[4], back_u};
      const double rel = flat || weak_p ? 1e-5 : entropy_pair ? 1e-6 : 1e-7;
      EXPECT_NEAR(got[pr.a], st[pr.a], rel * std::fabs(st[pr.a]) + 1e-9);
      EXPECT_NEAR(got[pr.b], st[pr.b], rel * std::fabs(st[pr.b]) + 1e-9);
      if (wet) {
        EXPECT_NEAR(back[5], x, 1e-6);
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 1500);
}

TEST(Ifc67FinderSaturation, NewtonStepsGiveTheBracketSearchsTemperature) {
  // The pressure finders take the saturation temperature by Newton steps; it must
  // be pws_it's to within their common residual test.
  int newton = 0;
  for (double p = 0.006112444; p <= 221.2; p *= 1.07) {
    const double a = ifc67::ts_of(p), b = pws_it(&p);
    EXPECT_NEAR(a, b, 1e-9 * b + 1e-11) << p;
    EXPECT_LT(std::fabs(pws_pt(&a) - p), p * 1e-12) << p;
    newton += a != b;
  }
  EXPECT_GT(newton, 0);
  // At the ends of the line the bracket search itself answers.
  for (double p : {221.2, 0.006112444}) EXPECT_EQ(ifc67::ts_of(p), pws_it(&p)) << p;
  EXPECT_EQ(pwserr.count, 0);
}
