// The property driver with the finders for (p, T), (p, x) and (T, x): regions,
// two-phase mixing, names, diagnostics, and the repaired cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "enthalpix/ifc67.h"
#include "ifc67/fresh_blocks.hpp"
#include "ifc67/printed.hpp"

using ifc67_test::printed;

namespace {

constexpr double kUnset = -1234.5;

std::vector<double> run(pws_finder f, double x1, double x2, const std::string& names, std::string* diag = nullptr,
                        std::string* out = nullptr) {
  std::vector<double> r(10, kUnset);
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  pwsftn(f, &x1, &x2, names.data(), r.data(), names.size());
  const std::string o = testing::internal::GetCapturedStdout();
  const std::string d = testing::internal::GetCapturedStderr();
  if (diag) *diag = d;
  if (out) *out = o;
  return r;
}

int finder(pws_finder f, double& a, double& b) {
  const double tol = 1e-8;
  return f(&a, &b, &tol);
}

}  // namespace

TEST(Ifc67FinderPT, Regions) {
  struct Row {
    double p, t;
    int code;
    double vmin, vmax;  // volume range for codes 3 and 4
  };
  const double ps100 = [] {
    const double t = 100;
    return pws_pt(&t);
  }();
  const Row rows[] = {
      {1.01325, 20, 1, 0, 0},     {1.01325, 150, 2, 0, 0},   {300, 360, 4, 0.0013, 0.0021},
      {100, 400, 2, 0, 0},        {400, 400, 3, 0.001, 0.01}, {ps100, 100, 6, 0, 0},
      {165.3512406, 350, 6, 0, 0}, {500, 350, 1, 0, 0},       {100, 350, 2, 0, 0},
      {221.2, 374.15, 5, 0, 0},   {250, 374.15, 4, 0.0013, 0.0031}, {150, 360, 2, 0, 0},
      {200, 600, 2, 0, 0},        {1000, 560, 3, 0.001, 0.01},
  };
  for (const Row& r : rows) {
    double a = r.p, b = r.t;
    const int code = finder(pwsrpt, a, b);
    EXPECT_EQ(code, r.code) << r.p << " " << r.t;
    EXPECT_EQ(b, r.t);
    if (code == 3 || code == 4) {
      EXPECT_GT(a, r.vmin);
      EXPECT_LT(a, r.vmax);
      EXPECT_NEAR(pws_a3(&a, &b), r.p, 1e-8 * r.p) << r.p << " " << r.t;
    } else {
      EXPECT_EQ(a, r.p);
    }
  }
}

TEST(Ifc67FinderPT, VapourSideSearchThatTheStartVolumesCannotBracket) {
  // From about 396 to 494 C above about 840 bar the start volumes bracket no
  // root; the volume found must still be the state's.
  const double cases[][2] = {{1000, 400}, {1000, 420}, {950, 430}, {896.439, 459.553}, {962.1, 386.2}, {843.7, 428.9}};
  testing::internal::CaptureStdout();
  for (const auto& c : cases) {
    double v = c[0], t = c[1];
    EXPECT_EQ(finder(pwsrpt, v, t), 3);
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_GE(v, 0.001314782578);
    EXPECT_LE(v, 0.008799105448);
    EXPECT_NEAR(pws_a3(&v, &t), c[0], 1e-8 * c[0]) << c[0] << " " << c[1];
  }
  testing::internal::GetCapturedStdout();
  double v = 1000, t = 420;
  testing::internal::CaptureStdout();
  finder(pwsrpt, v, t);
  testing::internal::GetCapturedStdout();
  EXPECT_NEAR(v, 0.001511125209, 1e-11);
}

TEST(Ifc67FinderPX, Regions) {
  double a = 1.01325, b = 0.3;
  EXPECT_EQ(finder(pwsrpx, a, b), 6);
  EXPECT_EQ(a, 0.3);
  EXPECT_NEAR(b, 100.0, 1e-3);
  a = 200;
  b = 0.3;
  EXPECT_EQ(finder(pwsrpx, a, b), 5);
  a = 230;
  b = 0.3;
  EXPECT_EQ(finder(pwsrpx, a, b), 7);
  EXPECT_EQ(a, 230);
  EXPECT_EQ(b, 0.3);
  EXPECT_EQ(pwserr.count, 0);
  a = 0.005;
  b = 0.3;
  testing::internal::CaptureStdout();
  EXPECT_EQ(finder(pwsrpx, a, b), 6);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " *** PWSFTN-ERROR: Out of range, P=  5.00000000D-03 ***\n");
}

TEST(Ifc67FinderTX, Regions) {
  double a = 300, b = 0.5;
  EXPECT_EQ(finder(pwsrtx, a, b), 6);
  EXPECT_EQ(a, 0.5);
  EXPECT_EQ(b, 300);
  a = 360;
  b = 0.5;
  EXPECT_EQ(finder(pwsrtx, a, b), 5);
  EXPECT_EQ(a, 0.5);
  a = 380;
  b = 0.5;
  EXPECT_EQ(finder(pwsrtx, a, b), 7);
  EXPECT_EQ(a, 380);
  a = 350;
  b = 0.5;
  EXPECT_EQ(finder(pwsrtx, a, b), 6);
  a = 374.15;
  b = 0.5;
  EXPECT_EQ(finder(pwsrtx, a, b), 5);
}

TEST(Ifc67Driver, CompressedLiquid) {
  const auto r = run(pwsrpt, 1.01325, 20, "P,T,V,H,S,X.");
  const double p = 1.01325, t = 20;
  EXPECT_EQ(r[0], 1.01325);
  EXPECT_EQ(r[1], 20);
  EXPECT_EQ(r[2], pws_c1(&p, &t));
  EXPECT_EQ(r[3], pws_d1(&p, &t));
  EXPECT_EQ(r[4], pws_e1(&p, &t));
  EXPECT_EQ(r[5], 0.0);
  EXPECT_EQ(r[6], kUnset);
}

TEST(Ifc67Driver, EveryRegionCodeGivesEveryName) {
  // One state per region code, through the finder that reaches it.
  struct Row {
    pws_finder f;
    double x1, x2;
    int code;
  };
  const Row rows[] = {{pwsrpt, 100, 150, 1}, {pwsrpt, 10, 400, 2}, {pwsrpt, 400, 400, 3},
                      {pwsrpt, 300, 360, 4}, {pwsrtx, 360, 0.3, 5}, {pwsrtx, 100, 0.5, 6}};
  for (const Row& row : rows) {
    std::string diag;
    const auto r = run(row.f, row.x1, row.x2, "P,T,V,H,S,X,CP,DV,TC.", &diag);
    for (int k = 0; k < 9; ++k) {
      EXPECT_NE(r[k], kUnset) << row.code << " " << k;
      EXPECT_TRUE(std::isfinite(r[k])) << row.code << " " << k;
    }
    double a = row.x1, b = row.x2;
    const int code = finder(row.f, a, b);
    ASSERT_EQ(code, row.code);
    if (code <= 4) {
      EXPECT_GT(r[6], 0.0);
      EXPECT_GT(r[7], 0.0);
      EXPECT_GT(r[8], 0.0);
      EXPECT_EQ(diag, "");
      // Enthalpy and volume agree with the sub-region's own routines at the pair.
      if (code == 1) {
        EXPECT_EQ(r[3], pws_d1(&a, &b));
      }
      if (code == 2) {
        EXPECT_EQ(r[3], pws_d2(&a, &b));
      }
      if (code >= 3) {
        EXPECT_EQ(r[2], a);
        EXPECT_EQ(r[3], pws_d3(&a, &b));
        EXPECT_EQ(r[0], pws_a3(&a, &b));
        EXPECT_EQ(r[7], pws_ci(&a, &b));
        EXPECT_EQ(r[8], 0.001 * pws_cj(&a, &b));
      }
    } else {
      EXPECT_EQ(r[5], a);
      EXPECT_EQ(r[6], 0.0);
      EXPECT_EQ(r[7], 0.0);
      EXPECT_EQ(r[8], 0.0);
      EXPECT_EQ(diag, " *** PWSFTN-ERROR: CP, DV, TC cannot be calculated in wet region ***\n");
    }
  }
}

TEST(Ifc67Driver, TwoPhaseBelow350MixesSubregions1And2) {
  const auto r = run(pwsrtx, 100, 0.5, "P,X,V.");
  const double t = 100, ps = pws_pt(&t);
  EXPECT_EQ(r[0], ps);
  EXPECT_EQ(r[1], 0.5);
  const double vl = pws_c1(&ps, &t), vg = pws_c2(&ps, &t);
  EXPECT_DOUBLE_EQ(r[2], vl + 0.5 * (vg - vl));
  // Qualities within 1e-6 of the ends are the saturated phases.
  EXPECT_EQ(run(pwsrtx, 100, 1.0e-7, "X,V.")[0], 0.0);
  EXPECT_EQ(run(pwsrtx, 100, 1.0e-7, "X,V.")[1], vl);
  EXPECT_EQ(run(pwsrtx, 100, 0.9999995, "X,V.")[0], 1.0);
  EXPECT_EQ(run(pwsrtx, 100, 0.9999995, "X,V.")[1], vg);
}

TEST(Ifc67Driver, TwoPhaseAbove350MixesSubregion3) {
  const auto r = run(pwsrtx, 360, 0.3, "H,P,V.");
  double t = 360, ps = pws_pt(&t);
  double a = 0.08611 - 0.000222 * 360, b = 0.008799105448, tol = 1e-8;
  double vg = pws_i2(pws_a3, &t, &ps, &a, &b, &tol);
  a = 0.00261;
  b = 0.00174;
  double vl = pws_i2(pws_a3, &t, &ps, &a, &b, &tol);
  EXPECT_GT(vg, 0.004);
  EXPECT_LT(vl, 0.002);
  const double h = pws_d3(&vl, &t) + 0.3 * (pws_d3(&vg, &t) - pws_d3(&vl, &t));
  EXPECT_NEAR(r[0], h, 1e-12 * h);
  EXPECT_EQ(r[1], ps);
  EXPECT_NEAR(r[2], vl + 0.3 * (vg - vl), 1e-12 * vg);
}

// From 373.5 C to the critical point the saturated-vapour search closed on the root of the
// unstable branch of the sub-region 3 equation (about 306 kg/m3, pressure rising with volume,
// cp -1025 to -65000 kJ/(kg K)); every wet state there mixed with it. The saturated vapour is
// the stable root above it, through the driver and through the finders alike.
TEST(Ifc67Driver, NearCriticalSaturatedVapourIsTheStableRoot) {
  for (double t : {373.5, 373.8, 374.0, 374.1, 374.14}) {
    SCOPED_TRACE(t);
    const auto vap = run(pwsrtx, t, 1.0, "P,V,CP,H,S.");
    const auto liq = run(pwsrtx, t, 0.0, "P,V,CP,H,S.");
    double tt = t, v = vap[1], vp = v * (1 + 1e-6), vm = v * (1 - 1e-6);
    EXPECT_LT(pws_a3(&vp, &tt), pws_a3(&vm, &tt));  // pressure falls with volume
    EXPECT_GT(vap[2], 0.0);
    EXPECT_GT(vap[1], liq[1]);
    EXPECT_GT(vap[3], liq[3]);
    // The mixture lies between the saturated phases.
    const auto mid = run(pwsrtx, t, 0.5, "V,H.");
    EXPECT_NEAR(mid[0], 0.5 * (liq[1] + vap[1]), 1e-12);
    EXPECT_NEAR(mid[1], 0.5 * (liq[3] + vap[3]), 1e-9);
    // The finders of (p, x) and (T, s) find the same vapour.
    EXPECT_NEAR(run(pwsrpx, vap[0], 1.0, "V.")[0], vap[1], 1e-10);
    EXPECT_NEAR(run(pwsrts, t, vap[4], "V.")[0], vap[1], 1e-10);
  }
  // 374 C: 288.5 kg/m3.
  EXPECT_NEAR(1.0 / run(pwsrtx, 374.0, 1.0, "V.")[0], 288.52, 0.01);
}

// Just above the saturation pressure from about 372 C the (p, T) liquid search closed on the
// unstable root (about 303 kg/m3, cp -300 to -1134 kJ/(kg K)) instead of the liquid.
TEST(Ifc67Driver, NearCriticalCompressedLiquidIsTheStableRoot) {
  for (double t : {372.0, 373.0, 373.5}) {
    double tt = t;
    const double ps = pws_pt(&tt);
    const double vl = run(pwsrtx, t, 0.0, "V.")[0];
    for (double f : {1e-6, 1e-5, 1e-4}) {
      SCOPED_TRACE(std::to_string(t) + " " + std::to_string(f));
      double a = ps * (1 + f), b = t;
      EXPECT_EQ(finder(pwsrpt, a, b), 4);
      const auto r = run(pwsrpt, ps * (1 + f), t, "V,CP.");
      EXPECT_NEAR(r[0], vl, 1e-2 * vl);  // compressed a hair: near the saturated liquid's volume
      EXPECT_GT(r[1], 0.0);
    }
  }
}

TEST(Ifc67Driver, NamesAndDiagnostics) {
  std::string diag;
  auto r = run(pwsrpt, 10, 20, "P,Q,T.", &diag);
  EXPECT_EQ(r[0], 10);
  EXPECT_EQ(r[1], kUnset);
  EXPECT_EQ(r[2], 20);
  EXPECT_EQ(diag, " *** PWSFTN-ERROR: illegal dependend property: Q    ***\n");
  r = run(pwsrpt, 10, 20, "P,,T.", &diag);
  EXPECT_EQ(r[0], 10);
  EXPECT_EQ(r[1], kUnset);
  EXPECT_EQ(r[2], 20);
  EXPECT_EQ(diag, " *** PWSFTN-ERROR: illegal dependend property:      ***\n");
  // A name of five letters ends the list after its first four.
  r = run(pwsrpt, 10, 20, "PRESS,T.", &diag);
  EXPECT_EQ(r[0], kUnset);
  EXPECT_EQ(r[1], kUnset);
  EXPECT_EQ(diag, " *** PWSFTN-ERROR: illegal dependend property: PRES ***\n");
  // The list ends at a blank, and at the end of the text without a terminator.
  r = run(pwsrpt, 10, 20, "T,P H", &diag);
  EXPECT_EQ(r[0], 20);
  EXPECT_EQ(r[1], 10);
  EXPECT_EQ(r[2], kUnset);
  r = run(pwsrpt, 10, 20, "T,P", &diag);
  EXPECT_EQ(r[1], 10);
  EXPECT_EQ(r[2], kUnset);
  EXPECT_EQ(diag, "");
  // Names are upper case only.
  r = run(pwsrpt, 10, 20, "t.", &diag);
  EXPECT_EQ(r[0], kUnset);
  EXPECT_EQ(diag, " *** PWSFTN-ERROR: illegal dependend property: t    ***\n");
}

TEST(Ifc67Driver, NamesAreReadOnlyWithinTheirLength) {
  // "T,P" followed by ",H" beyond the length given: H must not be read.
  const char names[] = "T,P,H.";
  std::vector<double> r(4, kUnset);
  const double x1 = 10, x2 = 20;
  pwsftn(pwsrpt, &x1, &x2, names, r.data(), 3);
  EXPECT_EQ(r[0], 20);
  EXPECT_EQ(r[1], 10);
  EXPECT_EQ(r[2], kUnset);
}

TEST(Ifc67Driver, IllegalRegionLeavesTheResultsAlone) {
  std::string diag;
  const auto r = run(pwsrtx, 400, 0.5, "P,T.", &diag);
  EXPECT_EQ(r[0], kUnset);
  EXPECT_EQ(r[1], kUnset);
  EXPECT_EQ(diag, " *** PWSFTN-ERROR: illegal region calculated: IREG =            7  ***\n");
}

TEST(Ifc67Driver, TransportAtTheStateOfTheRegion) {
  const auto r = run(pwsrpt, 10, 20, "DV,TC,V.");
  const double v = r[2], t = 20;
  EXPECT_EQ(r[0], pws_ci(&v, &t));
  EXPECT_EQ(r[1], 0.001 * pws_cj(&v, &t));
  double a = 400, b = 400;
  finder(pwsrpt, a, b);
  const auto r3 = run(pwsrpt, 400, 400, "DV,TC.");
  EXPECT_EQ(r3[0], pws_ci(&a, &b));
  EXPECT_EQ(r3[1], 0.001 * pws_cj(&a, &b));
}

TEST(Ifc67Driver, SaturationLineThroughThePressureFinderIsASaturatedPhase) {
  // The pressure finder puts a state within its tolerance of the saturation line
  // on the line: the pair then holds the pressure, which is no quality. Up to
  // 350 C the line is that of sub-regions 1 and 2 (code 6), above it that of
  // sub-region 3 (code 5).
  const double t = 100, ps = pws_pt(&t);
  struct Row {
    double p, t, x;
    int code;
  };
  const double t360 = 360, ps360 = pws_pt(&t360);
  const Row rows[] = {{ps, 100, 0.0, 6},
                      {ps * (1 - 5e-9), 100, 1.0, 6},
                      {0.5, [] {
                         const double p = 0.5;
                         return pws_tp(&p);
                       }(),
                       -1, 6},
                      {ps360, 360, 0.0, 5},
                      {ps360 * (1 - 5e-9), 360, 1.0, 5}};
  for (const Row& row : rows) {
    const double tt = row.t;
    double a = row.p, b = tt;
    const int code = finder(pwsrpt, a, b);
    ASSERT_EQ(code, row.code) << row.p;  // 0.5 bar at its saturation temperature lands on the line too
    const double x_expected = row.x >= 0 ? row.x : (row.p >= pws_pt(&tt) ? 0.0 : 1.0);
    const auto r = run(pwsrpt, row.p, tt, "X,V,P.");
    EXPECT_EQ(r[0], x_expected) << row.p << " " << tt;
    const double psat = pws_pt(&tt);
    double v_expected;
    if (code == 6) {
      v_expected = x_expected == 0.0 ? pws_c1(&psat, &tt) : pws_c2(&psat, &tt);
    } else {
      double a3 = x_expected == 0.0 ? std::min(6.0e-5 * tt - 0.01899, 0.00317) : std::max(0.08611 - 0.000222 * tt, 0.00317);
      double b3 = x_expected == 0.0 ? 0.00174 : 0.008799105448;
      const double tol = 1e-8;
      v_expected = pws_i2(pws_a3, &tt, &psat, &a3, &b3, &tol);
    }
    EXPECT_EQ(r[1], v_expected) << row.p << " " << tt;
  }
  // The finder's own result stays as it is: the pressure in the first value.
  double a = ps, b = 100;
  EXPECT_EQ(finder(pwsrpt, a, b), 6);
  EXPECT_EQ(a, ps);
}

TEST(Ifc67Driver, SaturationTemperatureAboveTheCriticalPointIsReported) {
  // A finder of our own that returns a two-phase code above 374.15 C.
  auto odd = [](double* a, double* b, const double*) {
    *a = 0.5;
    *b = 380;
    return 6;
  };
  std::string diag, out;
  const auto r = run(odd, 0, 0, "P,T.", &diag, &out);
  EXPECT_EQ(r[0], 0.0);
  EXPECT_EQ(r[1], 380);
  EXPECT_EQ(out, " *** PWSFTN-ERROR: Out of range, T=  3.80000000D+02 ***\n");
}

// Every state the finders accept comes back: from (P, T) over all regions to the
// properties, and back to P and T; from (P, x) and (T, x) along the line.
TEST(Ifc67RoundTrip, PressureTemperatureAndQualityPairs) {
  const double temps[] = {0.01, 1, 20, 99.6, 150, 250, 340, 350, 352, 360, 370, 374, 374.15, 380, 400,
                          450, 500, 590, 650, 800};
  const double pressures[] = {0.006112444, 0.01, 0.1, 1, 10, 50, 100, 165, 200, 221.2, 250, 300, 500, 800, 1000};
  int checked = 0;
  for (double t : temps) {
    for (double p : pressures) {
      const auto r = run(pwsrpt, p, t, "P,T,V,H,S,X.");
      for (int k = 0; k < 6; ++k) ASSERT_TRUE(std::isfinite(r[k])) << p << " " << t << " " << k;
      EXPECT_EQ(r[1], t);
      double a = p, b = t;
      const int code = finder(pwsrpt, a, b);
      if (code == 5 || code == 6) {
        EXPECT_NEAR(r[0], p, 1e-8 * p);
      } else {
        EXPECT_NEAR(r[0], p, 1e-8 * p) << p << " " << t;
      }
      EXPECT_GT(r[2], 0.0);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 300);
  // Saturation: (P, x) and (T, x) agree and give back P and T.
  for (double t : {0.01, 20.0, 100.0, 200.0, 300.0, 350.0, 355.0, 365.0, 374.0}) {
    for (double x : {0.0, 0.25, 0.5, 1.0}) {
      const auto rt = run(pwsrtx, t, x, "P,T,X,V,H,S.");
      const auto rp = run(pwsrpx, rt[0], x, "P,T,X,V,H,S.");
      EXPECT_EQ(rt[1], t);
      EXPECT_EQ(rt[2], x);
      // The saturated phases above 350 C give the sub-region 3 pressure at the volume
      // found, within the search tolerance of the saturation pressure.
      EXPECT_NEAR(rp[1], t, 1e-5) << t << " " << x;
      EXPECT_NEAR(rp[0], rt[0], 2e-8 * rt[0]);
      EXPECT_NEAR(rp[3], rt[3], 1e-6 * rt[3]) << t << " " << x;
      EXPECT_NEAR(rp[4], rt[4], 1e-6 * std::fabs(rt[4]) + 1e-9) << t << " " << x;
    }
  }
}

// A given value that is no number is out of every range: reported once, counted,
// and no result written. The range tests let NaN through: the (h, s) finder placed
// h = NaN at the triple point, (p, x) took an infinite quality as steam, and most
// pairs answered NaN without a report.
TEST(Ifc67Driver, ValuesThatAreNoNumbersAreReported) {
  const double nan = std::nan(""), inf = INFINITY;
  struct Case {
    const char* pair;
    pws_finder finder;
    double x1, x2;  // a state the pair takes
    const char* labels;  // the variable names of the report, in order
  };
  const Case cases[] = {
      {"pt", pwsrpt, 10, 200, ", P=, T="},   {"px", pwsrpx, 10, 0.5, ", P=    "},
      {"tx", pwsrtx, 100, 0.5, ", T=    "},  {"ts", pwsrts, 200, 6.7, ", T=, S="},
      {"tv", pwsrtv, 200, 0.2, ", T=, V="},  {"th", pwsrth, 200, 2800, ", T=, H="},
      {"tu", pwsrtu, 200, 2600, ", T=    "}, {"ph", pwsrph, 10, 2800, ", P=, H="},
      {"ps", pwsrps, 10, 6.7, ", P=, S="},   {"pv", pwsrpv, 10, 0.2, ", P=, V="},
      {"pu", pwsrpu, 10, 2600, ", P=    "},  {"sx", pwsrsx, 6, 0.5, ", S=    "},
      {"vh", pwsrvh, 0.2, 2800, ", V=, H="}, {"vs", pwsrvs, 0.2, 6.7, ", V=, S="},
      {"vu", pwsrvu, 0.2, 2600, ", V=    "}, {"hs", pwsrhs, 2800, 6.7, ", H=, S="},
      {"us", pwsrus, 2600, 6.7, "    , S="},
  };
  for (const Case& c : cases) {
    for (double bad : {nan, inf, -inf}) {
      for (int slot = 0; slot < 2; ++slot) {
        const double x1 = slot == 0 ? bad : c.x1, x2 = slot == 1 ? bad : c.x2;
        const int before = pwserr.count;
        std::string out;
        const auto r = run(c.finder, x1, x2, "P,T,V,H,S,X.", nullptr, &out);
        const std::string what = std::string(c.pair) + " " + std::to_string(x1) + " " + std::to_string(x2);
        EXPECT_EQ(pwserr.count, before + 1) << what;
        for (int k = 0; k < 6; ++k) EXPECT_EQ(r[k], kUnset) << what << " result " << k;
        const std::string labels(c.labels);
        EXPECT_EQ(out.rfind(" *** PWSFTN-ERROR: Out of range" + labels.substr(0, 4), 0), 0u) << what << ": " << out;
        EXPECT_NE(out.find(labels.substr(4, 4)), std::string::npos) << what << ": " << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << what << ": " << out;
      }
    }
    // The state itself still answers.
    const int before = pwserr.count;
    const auto r = run(c.finder, c.x1, c.x2, "T.");
    EXPECT_EQ(pwserr.count, before) << c.pair;
    EXPECT_NE(r[0], kUnset) << c.pair;
  }
}

// (h, s) and (u, s) search the temperature from a start pair that need not enclose
// the answer: in cold liquid (0.1 bar and 1 C by its h and s) the (h, s) search ended
// on 389 bar with an enthalpy ten times the given one and reported nothing. A search
// that misses the given value is now reported as not converged; states it finds are
// not (their trial states may still be reported out of range, as always).
TEST(Ifc67Driver, EntropySearchThatMissesIsReported) {
  pwserr.max_print = 1000;
  const std::string non_converged = " *** PWSFTN-ERROR: Non converg.";
  const struct {
    double p, t;
    bool missed;
  } cases[] = {{0.1, 1.0, true}, {10.0, 300.0, false}, {1.0, 150.0, false}, {100.0, 500.0, false}};
  for (const auto& c : cases) {
    const auto st = run(pwsrpt, c.p, c.t, "H,S,V.");
    const double h = st[0], s = st[1], u = h - 100.0 * c.p * st[2];
    const struct {
      const char* pair;
      pws_finder finder;
      double y;
    } pairs[] = {{"hs", pwsrhs, h}, {"us", pwsrus, u}};
    for (const auto& p : pairs) {
      if (p.finder == pwsrus && u < 250) continue;  // refused by its finder
      SCOPED_TRACE(testing::Message() << p.pair << " of " << c.p << " bar, " << c.t << " C");
      std::string out;
      const auto back = run(p.finder, p.y, s, "P,T.", nullptr, &out);
      if (c.missed) {
        EXPECT_EQ(out.rfind(non_converged + (p.finder == pwsrhs ? ", H=" : "    "), 0), 0u) << out;
      } else {
        EXPECT_EQ(out.find(non_converged), std::string::npos) << out;
        EXPECT_NEAR(back[1], c.t, 1e-3);
      }
    }
  }
}
