// Property requests for water and steam (IF97) against the release's check values
// (IAPWS-IF97 1997, Tables 5, 15, 33, 35, 36 and 42), in the internal and the SI
// unit set; saturation sets, transport, information and version entries.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/notavail.hpp"
#include "core/interface/requests.hpp"
#include "water_support.hpp"

namespace {

using common::NA;
using water::calc;
using water::Msg;
using water::units;
namespace em = enthalpix_main;

struct Check {
  const char* region;
  const char* spec;
  double in1, in2;                 // MPa or K, K or kg/m3, as the release gives them
  double P_MPa, v, h, u, s, cp, w;  // release values (v from 1/rho for region 3)
};

// IAPWS-IF97 (1997): Table 5 (region 1), Table 15 (region 2), Table 33 (region 3,
// T and rho), Table 42 of the 1997 edition (region 5).
const Check kChecks[] = {
    {"1", "PT", 3.0, 300.0, 3.0, 0.100215168e-2, 0.115331273e3, 0.112324818e3, 0.392294792, 0.417301218e1,
     0.150773921e4},
    {"2", "PT", 30.0, 700.0, 30.0, 0.542946619e-2, 0.263149474e4, 0.246861076e4, 0.517540298e1, 0.103505092e2,
     0.480386523e3},
    {"3", "Td", 650.0, 500.0, 0.255837018e2, 1.0 / 500.0, 0.186343019e4, 0.181226279e4, 0.405427273e1,
     0.138935717e2, 0.502005554e3},
    {"5", "PT", 0.5, 1500.0, 0.5, 0.138455354e1, 0.521976332e4, 0.452748654e4, 0.965408431e1, 0.261610228e1,
     0.917071933e3},
};

void expect_rel(double actual, double expected, double rel, const std::string& what) {
  EXPECT_NEAR(actual, expected, rel * std::fabs(expected)) << what;
}

using WaterRequests = water::Water;

TEST_F(WaterRequests, ReleaseValuesInTheInternalAndSIUnitSets) {
  for (bool si : {false, true}) {
    ASSERT_EQ(units(si ? "SI" : "EX"), "No errors");
    for (const Check& c : kChecks) {
      const std::string tag = std::string("region ") + c.region + (si ? " SI" : " internal");
      // Inputs in the set's units.
      double a, b;
      if (std::string(c.spec) == "PT") {
        a = si ? c.in1 * 1e6 : c.in1 * 10.0;
        b = si ? c.in2 : c.in2 - 273.15;
      } else {
        a = si ? c.in1 : c.in1 - 273.15;
        b = c.in2;
      }
      const double kJ = si ? 1000.0 : 1.0;
      const auto P = calc("pressure", c.spec, a, b);
      ASSERT_EQ(P.msg, "No errors") << tag;
      expect_rel(P.value, si ? c.P_MPa * 1e6 : c.P_MPa * 10.0, 1e-8, tag + " P");
      const double TK = std::string(c.spec) == "PT" ? c.in2 : c.in1;
      expect_rel(calc("T", c.spec, a, b).value, si ? TK : TK - 273.15, 1e-12, tag + " T");
      expect_rel(calc("specvolume", c.spec, a, b).value, c.v, 1e-8, tag + " v");
      expect_rel(calc("d", c.spec, a, b).value, 1.0 / c.v, 1e-8, tag + " d");
      expect_rel(calc("Enthalpy", c.spec, a, b).value, c.h * kJ, 1e-8, tag + " h");
      expect_rel(calc("u", c.spec, a, b).value, c.u * kJ, 1e-8, tag + " u");
      expect_rel(calc("S", c.spec, a, b).value, c.s * kJ, 1e-8, tag + " s");
      expect_rel(calc("heatcapp", c.spec, a, b).value, c.cp * kJ, 1e-8, tag + " cp");
      expect_rel(calc("c", c.spec, a, b).value, c.w, 1e-8, tag + " w");
      // The single-property functions agree with calcprop.
      Msg m;
      expect_rel(em::enthalpy(c.spec, &a, &b, m.text, 2, 80), c.h * kJ, 1e-8, tag + " enthalpy()");
      expect_rel(em::heatcapp(c.spec, &a, &b, m.text, 2, 80), c.cp * kJ, 1e-8, tag + " heatcapp()");
      expect_rel(em::soundspeed(c.spec, &a, &b, m.text, 2, 80), c.w, 1e-8, tag + " soundspeed()");
    }
  }
}

// Every name of the calcprop table at one state, against the full set; the
// quantities that need the pressure derivatives, which IF97 does not deliver, are
// refused as the single functions refuse them (they answered -8888.8 with "No errors"),
// and chi and fi, which need only T, P and v, answer as the single functions do.
TEST_F(WaterRequests, EveryOutputNameInTwoUnitSets) {
  for (bool si : {false, true}) {
    ASSERT_EQ(units(si ? "SI" : "EX"), "No errors");
    const double a = si ? 3e6 : 30.0, b = si ? 300.0 : 26.85;
    double P, T, v, d, h, s, u, q, x[20], y[20], cv, cp, c, al, be, chi, fi, ksi, psi, ze, th, ka, ga, eta, la;
    Msg m;
    em::allprops("PT", &a, &b, &P, &T, &v, &d, &h, &s, &u, &q, x, y, &cv, &cp, &c, &al, &be, &chi, &fi, &ksi, &psi,
                 &ze, &th, &ka, &ga, &eta, &la, m.text, 2, 80);
    ASSERT_EQ(m.str(), "No errors");
    Msg mc, mf;
    const double chi1 = em::chi("PT", &a, &b, mc.text, 2, 80), fi1 = em::fi("PT", &a, &b, mf.text, 2, 80);
    ASSERT_EQ(mc.str(), "No errors");
    ASSERT_EQ(mf.str(), "No errors");
    struct Case {
      const char* name;
      double expected;
      std::string refusal;  // empty: "No errors"
    } cases[] = {{"pressure", P, ""},  {"p", P, ""},         {"temperature", T, ""}, {"t", T, ""},         {"specvolume", v, ""},
                 {"v", v, ""},         {"density", d, ""},   {"D", d, ""},           {"enthalpy", h, ""},  {"h", h, ""},
                 {"entropy", s, ""},   {"s", s, ""},         {"intenergy", u, ""},   {"u", u, ""},         {"vaporqual", q, ""},
                 {"q", q, ""},         {"heatcapv", cv, ""}, {"cv", cv, ""},         {"heatcapp", cp, ""}, {"CP", cp, ""},
                 {"soundspeed", c, ""}, {"c", c, ""},        {"viscosity", eta, ""}, {"eta", eta, ""},     {"thermcond", la, ""},
                 {"lambda", la, ""},   {"chi", chi1, ""}, {"fi", fi1, ""},
                 {"alpha", NA, "IF97: calculation of Alpha not available."},
                 {"beta", NA, "IF97: calculation of Beta not available."},
                 {"ksi", NA, "IF97: calculation of Ksi not available."},
                 {"psi", NA, "IF97: calculation of Psi not available."},
                 {"zeta", NA, "IF97: calculation of Zeta not available."},
                 {"theta", NA, "IF97: calculation of Theta not available."},
                 {"kappa", NA, "IF97: calculation of Kappa not available."},
                 {"gamma", NA, "IF97: calculation of Gamma not available."},
                 {"sigma", NA, "Error in Enthalpix: surftens not defined outside the two-phase region"},
                 {"surftens", NA, "Error in Enthalpix: surftens not defined outside the two-phase region"},
                 {"dpdt", NA, "IF97: calculation of dP_dT not available."},
                 {"dpdv", NA, "IF97: calculation of dP_dv not available."},
                 {"d2pdt2", NA, "IF97: calculation of d2P_dT2 not available."},
                 {"d2pdv2", NA, "IF97: calculation of d2P_dv2 not available."},
                 {"d2pdtdv", NA, "IF97: calculation of d2P_dTdv not available."},
                 {"dcvdt", NA, "IF97: calculation of dCv_dT not available."}};
    for (const Case& k : cases) {
      const auto r = calc(k.name, "PT", a, b);
      EXPECT_EQ(r.msg, k.refusal.empty() ? "No errors" : k.refusal) << k.name;
      EXPECT_DOUBLE_EQ(r.value, k.expected) << k.name << (si ? " SI" : " internal");
    }
    EXPECT_NE(chi1, NA);
    EXPECT_NEAR(q, 0.0, 1e-12);  // region 1: liquid
    EXPECT_GT(eta, 0.0);
    const auto unknown = calc("Temp", "PT", a, b);
    EXPECT_EQ(unknown.msg, "Unknown property specified...");
    EXPECT_EQ(unknown.value, NA);
  }
}

TEST_F(WaterRequests, FailedStateAnswersTheModelMessageNotAName) {
  const auto r = calc("Temp", "PT", -5.0, 20.0);
  EXPECT_EQ(r.value, NA);
  EXPECT_NE(r.msg, "No errors");
  EXPECT_NE(r.msg, "Unknown property specified...");
}

TEST_F(WaterRequests, InputLettersThatAreNoSymbolPassUnconverted) {
  ASSERT_EQ(units("SI"), "No errors");
  // "Pq": Pa converted, the quality not; the saturation temperature comes back in K.
  expect_rel(calc("T", "Pq", 1e6, 0.0).value, 0.453035632e3, 1e-8, "Ts(1 MPa), Table 36");
  expect_rel(calc("T", "Pq", 1e5, 1.0).value, 0.372755919e3, 1e-8, "Ts(0.1 MPa), Table 36");
  expect_rel(calc("P", "Tq", 500.0, 0.0).value, 0.263889776e1 * 1e6, 1e-8, "ps(500 K), Table 35");
}

// Saturation values at the state's pressure, whatever the state's own phase; IF97 has no
// pressure derivatives, so the density and enthalpy slopes are those of its saturated
// states along the line, the slope of the saturation temperature is Clapeyron's.
TEST_F(WaterRequests, SaturationSetOfWater) {
  for (bool si : {false, true}) {
    ASSERT_EQ(units(si ? "SI" : "EX"), "No errors");
    const double a = si ? 1e6 : 10.0, b = si ? 373.15 : 100.0;  // compressed liquid at 1 MPa
    double P, T, v, d, h, s, u, q, x[20], y[20], cv, cp, c, al, be, chi, fi, ksi, psi, ze, th, ka, ga, eta, la;
    double sat[10];
    Msg m;
    em::allpropssat("PT", &a, &b, &P, &T, &v, &d, &h, &s, &u, &q, x, y, &cv, &cp, &c, &al, &be, &chi, &fi, &ksi, &psi,
                    &ze, &th, &ka, &ga, &eta, &la, &sat[0], &sat[1], &sat[2], &sat[3], &sat[4], &sat[5], &sat[6],
                    &sat[7], &sat[8], &sat[9], m.text, 2, 80);
    ASSERT_EQ(m.str(), "No errors");
    expect_rel(sat[4], si ? 0.453035632e3 : 0.453035632e3 - 273.15, 1e-8, "T_sat, Table 36");
    EXPECT_DOUBLE_EQ(sat[0], calc("d", "Pq", a, 0.0).value);
    EXPECT_DOUBLE_EQ(sat[1], calc("d", "Pq", a, 1.0).value);
    EXPECT_DOUBLE_EQ(sat[2], calc("h", "Pq", a, 0.0).value);
    EXPECT_DOUBLE_EQ(sat[3], calc("h", "Pq", a, 1.0).value);
    // The slopes against central differences of the saturated states over 1e-4 P.
    const double step = a * 1e-4;
    const struct {
      int i;
      const char* name;
      double q;
    } slopes[] = {{5, "d", 0.0}, {6, "d", 1.0}, {7, "h", 0.0}, {8, "h", 1.0}};
    for (const auto& sl : slopes) {
      const double fd =
          (calc(sl.name, "Pq", a + step, sl.q).value - calc(sl.name, "Pq", a - step, sl.q).value) / (2 * step);
      expect_rel(sat[sl.i], fd, 1e-6, sl.name);
    }
    // dT_sat/dP (Clapeyron, from the saturated phases) against a central difference
    // of the saturation-temperature equation; IF97's saturation line and its
    // region 1 and 2 equations agree to a few parts in 1e5.
    const double dp = a * 1e-4;
    const double fd = (calc("T", "Pq", a + dp, 0.0).value - calc("T", "Pq", a - dp, 0.0).value) / (2 * dp);
    expect_rel(sat[9], fd, 1e-4, "dT_sat/dP");
  }
}

TEST_F(WaterRequests, NoSaturationValuesAtOrAboveTheCriticalPressure) {
  ASSERT_EQ(units("SI"), "No errors");
  double sat[10];
  for (double& x : sat) x = 1.0;
  Msg m;
  const double P = 25e6;  // above 22.064 MPa; compared in one set of units
  em::modelica_p(&P, &sat[0], &sat[1], &sat[2], &sat[3], &sat[4], &sat[5], &sat[6], &sat[7], &sat[8], &sat[9], m.text,
                 80);
  for (double x : sat) EXPECT_EQ(x, NA);
  // Below it, the release's saturation pressure at 500 K gives back 500 K.
  const double ps = 0.263889776e1 * 1e6;
  em::modelica_p(&ps, &sat[0], &sat[1], &sat[2], &sat[3], &sat[4], &sat[5], &sat[6], &sat[7], &sat[8], &sat[9], m.text,
                 80);
  EXPECT_EQ(m.str(), "No errors");
  expect_rel(sat[4], 500.0, 1e-8, "T_sat(ps(500 K)), Table 35");
}

TEST_F(WaterRequests, TransportSets) {
  ASSERT_EQ(units("SI"), "No errors");
  const double a = 3e6, b = 300.0;
  double t[7];
  Msg m;
  em::alltransprops("PT", &a, &b, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6], m.text, 2, 80);
  EXPECT_EQ(m.str(), "No errors");
  EXPECT_DOUBLE_EQ(t[0], calc("eta", "PT", a, b).value);
  EXPECT_DOUBLE_EQ(t[3], calc("lambda", "PT", a, b).value);
  for (int i : {1, 2, 4, 5, 6}) EXPECT_EQ(t[i], NA) << i;
  // The temperature-density form is served by RefProp only: not available here.
  const double T = 300.0, d = 996.0;
  em::alltransprops_old(&T, &d, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], m.text, 80);
  EXPECT_EQ(m.str(), "Error in Enthalpix: AllTransProps method not available for this library...");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t[i], NA) << i;
}

TEST_F(WaterRequests, StateFromVolumeAndEnergyHasNoDerivedValuesWithoutDerivatives) {
  double P, T, h, s, al, be, chi, fi, ze, G;
  const double v = 1.0 / 500.0, u = 0.181226279e4;  // Table 33, 650 K and 500 kg/m3
  Msg m;
  em::zflow_vu(&P, &T, &v, &h, &s, &u, &al, &be, &chi, &fi, &ze, &G, m.text, 80);
  if (m.str() == "No errors") {
    expect_rel(T, 650.0 - 273.15, 1e-6, "T");
    expect_rel(chi, -P * 1e5 * v * v / 650.0, 1e-6, "chi");
  }
  for (double x : {al, be, ze, G}) EXPECT_EQ(x, NA);
}

TEST_F(WaterRequests, InformationEntries) {
  double info[5];
  Msg m;
  em::allinfo(&info[0], &info[1], &info[2], &info[3], &info[4], m.text, 80);
  EXPECT_EQ(m.str(), "No errors");
  const double internal[5] = {0.018015257, 373.946, 220.64, 0.01000001, 2000.0};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(info[i], internal[i]) << i;
  ASSERT_EQ(units("SI"), "No errors");
  EXPECT_NEAR(em::tcrit(m.text, 80), 647.096, 1e-9);
  EXPECT_NEAR(em::pcrit(m.text, 80), 22.064e6, 1e-6);
  EXPECT_NEAR(em::mmol(m.text, 80), 0.018015257, 1e-15);
}

TEST(VersionEntries, CoreAndModelRecords) {
  struct Case {
    const char* name;
    int v[4];
  } cases[] = {{"Enthalpix", {3, 2, 4, 354}}, {"enthalpix", {-8, -8, -8, -8}}, {"IF97", {2, 1, 1, 15}},
               {"Sorbixa", {-9, -9, -9, -9}}, {"NoModel", {-8, -8, -8, -8}}};
  for (const Case& c : cases) {
    int v[4] = {0, 0, 0, 0};
    const std::string n = std::string(c.name) + "   ";
    em::ex_getversion(n.data(), v, n.size());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i], c.v[i]) << c.name << " " << i;
  }
}

// The set converts whenever any pair differs from the identity: an override of T
// in K on the internal set comes back in K.
TEST_F(WaterRequests, PhaseSetConvertsAnOffsetOnly) {
  ASSERT_EQ(units("EX", "PerMass", "T", "K"), "No errors");
  double P = 10, T = 100, v = 0.001, d = 1000, h = 400, s = 1.3, u = 399;
  double x[20] = {1.0}, y[20] = {1.0};
  double ph[10] = {0.001, 1000, 400, 1.3, 399, 0.2, 5, 2700, 6.5, 2500};
  em::RealView xv{x, {20, 1}, {1, 0}}, yv{y, {20, 1}, {1, 0}};
  Msg m;
  em::alloutputconvext(&P, &T, &v, &d, &h, &s, &u, xv, yv, &ph[0], &ph[1], &ph[2], &ph[3], &ph[4], &ph[5], &ph[6],
                       &ph[7], &ph[8], &ph[9], m.text, 80);
  EXPECT_DOUBLE_EQ(T, 373.15);
  EXPECT_DOUBLE_EQ(P, 10.0);
  EXPECT_DOUBLE_EQ(ph[7], 2700.0);
}

}  // namespace
