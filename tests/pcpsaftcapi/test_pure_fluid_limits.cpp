// Pure PCP-SAFT fluids at the edges of their range through the public C
// interface, in SI units: the saturation pressure of water up to 0.9999 of the
// model's critical temperature, and (T, P) below the record's lowest or above
// its highest temperature.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "enthalpix/enthalpix.h"
#include "interface/capi_state.hpp"

namespace {

constexpr double kNa = -8888.8;

using support::all;
using support::State;
using support::trimmed;
using support::units;

std::string select(const std::vector<std::string>& names) {
  char msg[120];
  std::memset(msg, ' ', sizeof msg);
  const int n = static_cast<int>(names.size());
  std::string fields;
  for (const std::string& s : names) fields += s + std::string(32 - s.size(), ' ');
  const std::vector<double> z(names.size(), 1.0 / names.size());
  setfluid("PCP-SAFT", &n, fields.data(), z.data(), msg, 8, 32, sizeof msg);
  return trimmed(msg, sizeof msg);
}

struct Answer {
  double value;
  std::string msg;
};

Answer single(double (*f)(const char*, const double*, const double*, char*, size_t, size_t), const char* spec,
              double in1, double in2) {
  char msg[120];
  const double v = f(spec, &in1, &in2, msg, std::strlen(spec), sizeof msg);
  return {v, trimmed(msg, sizeof msg)};
}

class PcpSaftPureLimits : public testing::Test {
 protected:
  void SetUp() override { setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_DIR "/fluids", 1); }
};

// "Tq" of water answered "No convergence calculating saturation pressure..."
// from 695.983 K (0.998 of the model's tc, 697.378 K) on. Up to 0.9999 tc the
// saturated liquid and vapour are distinct phases at one pressure, below pc,
// and the pressure rises towards it.
TEST_F(PcpSaftPureLimits, WaterSaturationUpToTheCriticalPoint) {
  ASSERT_EQ(select({"water"}), "No errors");
  units("SI");
  char msg[80];
  const double tc = tcrit(msg, sizeof msg);
  const double pc = pcrit(msg, sizeof msg);
  ASSERT_NEAR(tc, 697.378, 1e-3);
  const Answer reported = single(pressure, "Tq", 695.983, 0.0);
  EXPECT_EQ(reported.msg, "No errors");
  EXPECT_NEAR(reported.value, 36.14e6, 0.02e6);
  double last = 0;
  for (double r : {0.998, 0.999, 0.9995, 0.9999}) {
    SCOPED_TRACE(r);
    const State l = all("Tq", r * tc, 0.0), v = all("Tq", r * tc, 1.0);
    ASSERT_EQ(l.msg, "No errors");
    ASSERT_EQ(v.msg, "No errors");
    EXPECT_EQ(l.P, v.P);
    EXPECT_GT(l.P, last);
    EXPECT_LT(l.P, pc);
    EXPECT_GT(l.d, 1.01 * v.d);
    last = l.P;
    // The pressure gives the temperature back.
    const State back = all("Pq", l.P, 0.0);
    ASSERT_EQ(back.msg, "No errors");
    EXPECT_NEAR(back.T / (r * tc), 1.0, 1e-9);
  }
}

// Propane's record holds 147.9 K .. 1000 K. At 90 K and 1 bar "PT" answered
// 734.8 kg/m3 with "No errors", a root beyond close packing (packing fraction
// about 0.8). Outside the range (T, P) is refused with the range texts; the
// ends answer.
TEST_F(PcpSaftPureLimits, TemperatureOutsideTheRecordsRange) {
  ASSERT_EQ(select({"propane"}), "No errors");
  units("SI");
  struct Case {
    double T;
    const char* text;
  } cases[] = {
      {90, "Temperature less than minimum temperature..."},
      {147.8, "Temperature less than minimum temperature..."},
      {147.9, "No errors"},
      {1000, "No errors"},
      {1000.1, "Temperature greater than maximum temperature..."},
  };
  // The single-phase forms keep the range of the pair: "PT_Lph" at 104 K answered
  // 200.76 mol/m3 (a gas-like root) and at 1200 K 10.02 mol/m3, both "No errors".
  for (const char* spec : {"PT", "PT_Lph", "PT_Vph"})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << spec << " " << c.T);
      const Answer d = single(density, spec, 1e5, c.T);
      EXPECT_EQ(d.msg, c.text);
      if (std::string(c.text) == "No errors")
        EXPECT_GT(d.value, 0);
      else
        EXPECT_EQ(d.value, kNa);
    }
  units("SI");
  for (double T : {104.0, 1200.0}) {
    EXPECT_EQ(single(density, "PT_Lph", 1e5, T).value, kNa) << T;
    EXPECT_EQ(all("Tv_Lph", T, 0.01).msg, T < 500 ? "Temperature less than minimum temperature..."
                                                   : "Temperature greater than maximum temperature...");
  }
  // A mixture: the range of its components.
  ASSERT_EQ(select({"propane", "n-butane"}), "No errors");
  EXPECT_EQ(single(density, "PT", 1e5, 160.0).msg, "Temperature less than minimum temperature...");
  EXPECT_EQ(single(density, "PT", 1e5, 170.1).msg, "No errors");
}

// A given density at or beyond close packing (packing fraction 0.74, the bound the
// density roots keep to) is no state: nitrogen at 0 degC and 5000 kg/m3 (packing
// fraction 2.15) answered P = -1.13e14 Pa with "No errors", at 2200 kg/m3 (0.95)
// 2.95e12 Pa; sPCP-SAFT at 1e-8 m3/kg -2.79e43 Pa. The pairs that solve for the
// temperature refuse it with the same text; 1000 kg/m3 (0.43) is a state.
TEST_F(PcpSaftPureLimits, DensitiesBeyondClosePackingAreRefused) {
  const std::string text = "Density at or beyond close packing (packing fraction 0.74)...";
  for (const char* model : {"PCP-SAFT", "sPCP-SAFT"}) {
    char msg[120];
    std::memset(msg, ' ', sizeof msg);
    const int n = 1;
    const double z = 1;
    std::string name = "nitrogen";
    name.resize(32, ' ');
    setfluid(model, &n, name.data(), &z, msg, std::strlen(model), 32, sizeof msg);
    ASSERT_EQ(trimmed(msg, sizeof msg), "No errors") << model;
    units("SI");
    for (double d : {5000.0, 2200.0, 1e8}) {
      SCOPED_TRACE(testing::Message() << model << " " << d << " kg/m3");
      for (const char* spec : {"Td", "Td_Lph", "Td_Vph"}) {
        const State st = all(spec, 273.15, d);
        EXPECT_EQ(st.msg, text) << spec;
        EXPECT_EQ(st.P, kNa) << spec;
        EXPECT_EQ(st.h, kNa) << spec;
      }
      EXPECT_EQ(all("Tv", 273.15, 1 / d).msg, text);
      EXPECT_EQ(all("Pd", 1e7, d).msg, text);
      for (const char* spec : {"dh", "ds", "du"}) EXPECT_EQ(all(spec, d, 0.0).msg, text) << spec;
      EXPECT_EQ(all("dq", d, 0.5).msg, text);
    }
    const State ok = all("Td", 273.15, 1000.0);
    ASSERT_EQ(ok.msg, "No errors") << model;
    EXPECT_GT(ok.P, 1e8);
  }
}

// The limits a fluid reports come back through Celsius (EX) or through the
// conversion to and from it (SI: methane's 76.2 K reads 76.19999999999999 K),
// an ulp below the record's value: (T, P) and the saturated states at the
// reported lowest temperature were refused "Temperature less than minimum
// temperature..." (methane, ethane, carbon monoxide), as were two-phase property
// sets at the saturation pressure of the lowest temperature, whose (P, q) answers
// a temperature an ulp below it.
TEST_F(PcpSaftPureLimits, TheReportedTemperatureLimitsAreInTheRange) {
  for (const char* fluid : {"methane", "ethane", "carbon monoxide", "water"})
    for (const char* set : {"SI", "EX"}) {
      SCOPED_TRACE(testing::Message() << fluid << " " << set);
      ASSERT_EQ(select({fluid}), "No errors");
      units(set);
      char msg[80];
      const double lo = tmin(msg, sizeof msg), hi = tmax(msg, sizeof msg);
      const double P = std::string(set) == "SI" ? 1e5 : 1.0;
      EXPECT_EQ(all("PT", P, lo).msg, "No errors");
      EXPECT_EQ(all("PT", P, hi).msg, "No errors");
      const State l = all("Tq", lo, 0.0), v = all("Tq", lo, 1.0);
      ASSERT_EQ(l.msg, "No errors");
      ASSERT_EQ(v.msg, "No errors");
      EXPECT_EQ(all("Tq", lo, 0.5).msg, "No errors");
      // Two phases at that pressure: the temperature found is the limit's.
      const State wet = all("Pq", l.P, 0.5);
      ASSERT_EQ(wet.msg, "No errors");
      EXPECT_NEAR(wet.T, lo, 1e-9 * std::fabs(lo) + 1e-9);
      EXPECT_NEAR(wet.h, 0.5 * (l.h + v.h), 1e-6 * std::fabs(v.h - l.h));
    }
}

}  // namespace

namespace {

// Cold liquids just above a fluid's lowest temperature, from the pairs with the volume
// given: (v, P) above the critical pressure searched where the isochore meets it below
// tlowest, (v, u/h/s) took their lower end from (v, P) at the lowest pressure, and their
// upper end from a one-phase search that keeps above 150 K ("Brent_Root: root not
// bracketed..." for all of them).
TEST_F(PcpSaftPureLimits, ColdLiquidsComeBackFromTheirVolume) {
  const struct {
    const char* fluid;
    double dT;    // above tlowest, K
    double P_pc;  // P / pc
  } cases[] = {{"propane", 0.148, 1.1}, {"propane", 0.148, 2.0}, {"carbon dioxide", 0.122, 0.5},
               {"carbon dioxide", 0.122, 0.9}, {"carbon dioxide", 0.122, 2.0}, {"n-decane", 0.247, 1.1}};
  for (const auto& c : cases) {
    ASSERT_EQ(select({c.fluid}), "No errors");
    units("SI");
    char msg[80];
    const double T = tmin(msg, sizeof msg) + c.dT, P = c.P_pc * pcrit(msg, sizeof msg);
    SCOPED_TRACE(testing::Message() << c.fluid << " " << T << " K " << P << " Pa");
    const State ref = all("PT", P, T);
    ASSERT_EQ(ref.msg, "No errors");
    ASSERT_EQ(ref.q, 0);
    const struct {
      const char* spec;
      double in2;
    } pairs[] = {{"Pv", ref.v}, {"vu", ref.u}, {"vh", ref.h}, {"vs", ref.s}};
    for (const auto& p : pairs) {
      const State st = p.spec[0] == 'P' ? all(p.spec, P, ref.v) : all(p.spec, ref.v, p.in2);
      ASSERT_EQ(st.msg, "No errors") << p.spec;
      EXPECT_NEAR(st.T, T, 1e-6 * T) << p.spec;
      EXPECT_NEAR(st.P, P, 1e-5 * P) << p.spec;
    }
  }
}

// Methanol's and ethanol's liquids near their lowest temperatures: the site
// fractions of the one-component form ended their sweeps short of the solution
// (see TermValues.SiteFractionsOfStrongAssociation), so the pressure at a volume
// was not the pressure the density search had found it at: methanol's liquid at
// 205.01 K and 1000 Pa came back from (T, v) at -52 Pa, ethanol's at 976 Pa.
TEST_F(PcpSaftPureLimits, ColdAssociatingLiquidsComeBackFromTheirVolume) {
  for (const char* fluid : {"methanol", "ethanol"}) {
    ASSERT_EQ(select({fluid}), "No errors");
    units("SI");
    char msg[80];
    const double lo = tmin(msg, sizeof msg);
    for (double dT : {0.01, 0.5, 15.0})
      for (double P : {1e3, 1e5, 1e7}) {
        SCOPED_TRACE(testing::Message() << fluid << " " << lo + dT << " K " << P << " Pa");
        const State ref = all("PT", P, lo + dT);
        ASSERT_EQ(ref.msg, "No errors");
        ASSERT_EQ(ref.q, 0);
        const State back = all("Tv", lo + dT, ref.v);
        ASSERT_EQ(back.msg, "No errors");
        EXPECT_NEAR(back.P, P, 1.0 + 1e-8 * P);
        EXPECT_NEAR(back.h, ref.h, 1e-9 * std::fabs(ref.h));
      }
  }
}

// States at the ends of the temperature range, fed back: the given value (h of a
// gas at 1000 K after the conversion to the library's units) lies on the limit
// state's own value to rounding, above or below it. Such states were refused by
// the limit tests ("Input Ph: h > h(Tmax,P)", "Input vu: u < u(Pmin,v)") or, by
// a search whose bracket end is the state, "Brent_Root: root not bracketed...":
// 962 of 3120 requests over 26 fluids. (h, s) kept its pressures below the
// isenthalp's end and refused them too.
TEST_F(PcpSaftPureLimits, StatesAtTheRangeEndsComeBack) {
  const struct {
    const char* fluid;
    bool cold;  // at the reported lowest temperature, else the highest
    double P;
    bool hs;    // (h, s) answers too (not where h at the end is not monotonic in P)
  } cases[] = {{"methane", true, 2.33755562e6, true}, {"ethane", true, 1e5, true},   {"propane", true, 1e7, true},
               {"n-butane", true, 2.0, true},         {"methane", false, 2, false}, {"propane", false, 1e3, true},
               {"n-butane", false, 1e5, true},        {"water", false, 1e7, true},  {"acetone", false, 4.9e7, false}};
  for (const auto& c : cases) {
    ASSERT_EQ(select({c.fluid}), "No errors");
    units("SI");
    char msg[80];
    const double T = c.cold ? tmin(msg, sizeof msg) : tmax(msg, sizeof msg);
    SCOPED_TRACE(testing::Message() << c.fluid << " " << T << " K " << c.P << " Pa");
    const State ref = all("PT", c.P, T);
    ASSERT_EQ(ref.msg, "No errors");
    const struct {
      const char* spec;
      double in1, in2;
    } pairs[] = {{"Pv", c.P, ref.v}, {"Ph", c.P, ref.h},   {"Ps", c.P, ref.s},   {"Pu", c.P, ref.u},
                 {"Tv", T, ref.v},   {"Ts", T, ref.s},     {"vh", ref.v, ref.h}, {"vs", ref.v, ref.s},
                 {"vu", ref.v, ref.u}, {"hs", ref.h, ref.s}};
    for (const auto& p : pairs) {
      if (std::string(p.spec) == "hs" && !c.hs) continue;
      const State st = all(p.spec, p.in1, p.in2);
      ASSERT_EQ(st.msg, "No errors") << p.spec;
      EXPECT_NEAR(st.T, T, 1e-9 * T) << p.spec;
      EXPECT_NEAR(st.P, c.P, 1e-7 * c.P) << p.spec;
      EXPECT_NEAR(st.h, ref.h, 1e-9 * std::fabs(ref.h)) << p.spec;
    }
  }
}

// Saturated states within 1 % of the critical temperature by (v, q): the search
// kept to 0.99 tc and refused them "Input vq: v root not bracketed. Multiple v
// roots exist for q." (every pure fluid at tc - 0.5 K), though the saturated
// liquid's and vapour's volumes are one-to-one with T.
TEST_F(PcpSaftPureLimits, SaturatedStatesNearTheCriticalPointComeBackFromTheirVolume) {
  for (const char* fluid : {"propane", "water", "acetone"}) {
    ASSERT_EQ(select({fluid}), "No errors");
    units("SI");
    char msg[80];
    const double tc = tcrit(msg, sizeof msg);
    for (double dT : {3.0, 0.5, 0.05})
      for (double q : {0.0, 1.0}) {
        SCOPED_TRACE(testing::Message() << fluid << " tc - " << dT << " K, q " << q);
        const State ref = all("Tq", tc - dT, q);
        ASSERT_EQ(ref.msg, "No errors");
        const State st = all("vq", ref.v, q);
        ASSERT_EQ(st.msg, "No errors");
        EXPECT_NEAR(st.T, tc - dT, 1e-6 * tc);
        EXPECT_NEAR(st.P, ref.P, 1e-6 * ref.P);
      }
  }
}

}  // namespace
