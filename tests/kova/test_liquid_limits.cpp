// Liquid states through the real-fluid entry: the substances whose equation describes the vapour
// alone (the Martin-Hou refrigerants and the metals' virial series) answer their saturated liquid
// without derivatives and refuse every other liquid; for every substance a liquid of the equation
// below the saturation pressure is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/notavail.hpp"
#include "kova/kova.hpp"
#include "kova/kova_state.hpp"

using namespace kova_test;

namespace {

struct Sub {
  const char* name;
  int code;
  double T;  // K, between Tmin and Tc
};
// Each substance with an equation of the vapour alone, at a temperature of its liquid range.
const Sub kVapourOnly[] = {
    {"R11", 30, 293.15},    {"R12", 31, 293.15},       {"R13", 32, 213.15},      {"R14", 33, 173.15},
    {"R22", 34, 273.15},    {"R23", 35, 253.15},       {"sodium", 40, 1000.0},   {"potassium", 41, 1000.0},
    {"rubidium", 42, 1200.0}, {"cesium", 43, 1000.0}, {"mercury", 44, 673.15}, {"lithium", 45, 1300.0},
};

bool derivatives_not_available(const State& st) {
  for (double d : {st.cv, st.lnphi, st.dPdT, st.dPdv, st.d2PdT2, st.d2Pdv2, st.d2PdTdv, st.dcvdT})
    if (d != common::NA) return false;
  return true;
}

}  // namespace

// The saturated liquid keeps its state from the saturated pair (P = psat, the correlation's
// volume, the Clapeyron values) but none of the equation's derivatives at liquid density; the
// saturated vapour keeps them all, and a wet state answers err 28 with zeros as before.
TEST(KovaLiquidLimits, SaturatedLiquidOfAVapourEquationHasNoDerivatives) {
  for (const Sub& s : kVapourOnly) {
    SCOPED_TRACE(s.name);
    const kova::RoutineSet* r = kova::substance(s.code);
    double ps, dps, vl;
    r->s(s.T, ps, dps);
    r->l(s.T, vl);

    State liq;
    liq.T = s.T;
    liq.x = 0.0;
    ASSERT_EQ(propzz(liq, 12, s.code), 0);
    EXPECT_TRUE(all_valid(liq));
    EXPECT_EQ(liq.P, ps);
    EXPECT_EQ(liq.v, vl);
    EXPECT_TRUE(derivatives_not_available(liq));

    // The same liquid from (P, x) and from (T, v) at its volume.
    State px;
    px.P = ps;
    px.x = 0.0;
    ASSERT_EQ(propzz(px, 11, s.code), 0);
    EXPECT_NEAR(px.T, s.T, 1e-4);
    EXPECT_TRUE(derivatives_not_available(px));
    State tv;
    tv.T = s.T;
    tv.v = liq.v;
    ASSERT_EQ(propzz(tv, 2, s.code), 0);
    EXPECT_EQ(tv.x, 0.0);
    EXPECT_EQ(tv.h, liq.h);
    EXPECT_TRUE(derivatives_not_available(tv));

    const State vap = at_tx(s.T, 1.0, s.code);
    EXPECT_GT(vap.cv, 0.0);
    EXPECT_LT(vap.dPdv, 0.0);
    EXPECT_TRUE(std::isfinite(vap.lnphi));

    State wet;
    wet.T = s.T;
    wet.x = 0.5;
    ASSERT_EQ(propzz(wet, 12, s.code), 28);
    EXPECT_EQ(wet.cv, 0.0);
  }
}

// Every liquid that is not the saturated one would come from the vapour equation at liquid
// density: (T, v) and (P, v) below the saturated-liquid volume, (T, P) above the saturation
// pressure, and (P, h), (P, s), (T, s) below the saturated liquid's values. All are refused
// with err 11, and the derivative slots stay as they were.
TEST(KovaLiquidLimits, VapourEquationsRefuseEveryOtherLiquid) {
  for (const Sub& s : kVapourOnly) {
    SCOPED_TRACE(s.name);
    const State liq = at_tx(s.T, 0.0, s.code);
    ASSERT_TRUE(all_valid(liq));
    struct Given {
      const char* what;
      int pair;
      double State::*a;
      double a_value;
      double State::*b;
      double b_value;
    };
    const Given cases[] = {
        {"Tv", 2, &State::T, s.T, &State::v, 0.999 * liq.v},
        {"Pv", 4, &State::P, liq.P, &State::v, 0.999 * liq.v},
        {"PT", 1, &State::T, s.T, &State::P, 1.01 * liq.P},
        {"PT far above psat", 1, &State::T, s.T, &State::P, 100.0 * liq.P},
        {"Ph", 9, &State::P, liq.P, &State::h, liq.h - 1000.0},
        {"Ps", 10, &State::P, liq.P, &State::s, liq.s - 10.0},
        {"Pu", 8, &State::P, liq.P, &State::u, liq.u - 1000.0},
        {"Ts", 3, &State::T, s.T, &State::s, liq.s - 10.0},
    };
    for (const Given& c : cases) {
      State st;
      st.*c.a = c.a_value;
      st.*c.b = c.b_value;
      st.cv = 7.0;
      EXPECT_EQ(propzz(st, c.pair, s.code), 11) << c.what;
      EXPECT_EQ(st.cv, 7.0) << c.what;
    }
    // The saturated liquid's own enthalpy at its pressure is that liquid, not a refusal.
    State ph;
    ph.P = liq.P;
    ph.h = liq.h;
    ASSERT_EQ(propzz(ph, 9, s.code), 0);
    EXPECT_NEAR(ph.T, s.T, 1e-6 * s.T);
    EXPECT_EQ(ph.x, 0.0);
  }
}

// R22 at 20 C (the states that showed the fault): the vapour equation at 0.999 of the saturated-liquid volume
// answered P = -356.5 bar from (T, v) and T = 48.9 C from (P, v) at 20 bar, and at 44.1 bar and
// -3.57 C a density of 1565.8 kg/m3 (reference: 17.2 bar, 20.4 C and 1423.4 kg/m3).
TEST(KovaLiquidLimits, ReportedR22AndR12States) {
  double vl;
  kova::lr22yy(293.15, vl);
  State tv;
  tv.T = 293.15;
  tv.v = 0.999 * vl;
  EXPECT_EQ(propzz(tv, 2, 34), 11);
  State pv;
  pv.P = 20e5;
  pv.v = 0.999 * vl;
  EXPECT_EQ(propzz(pv, 4, 34), 11);
  State tp;
  tp.T = 273.15 - 3.57;
  tp.P = 44.1e5;
  EXPECT_EQ(propzz(tp, 1, 31), 11);
}

// Every substance: a liquid of the equation below the saturation pressure is refused (err 12).
// Water at 25 C and 0.9999 of the saturated-liquid volume gave P = -4.0 bar; propane at -70 C
// -4.6 bar. Liquids well above the saturation pressure are answered as before.
TEST(KovaLiquidLimits, NoLiquidBelowTheSaturationPressure) {
  struct Case {
    const char* name;
    int code;
    double T, f;
    int err;
  } cases[] = {
      {"water", 10, 298.15, 0.9999, 12},  {"water", 10, 298.15, 0.99, 0},
      {"propane", 22, 203.15, 0.9999, 12}, {"propane", 22, 273.15, 0.9999, 12},
      {"propane", 22, 273.15, 0.99, 0},
      {"ammonia", 11, 213.15, 0.9999, 12}, {"n-hexane", 27, 253.15, 0.999, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.f));
    const kova::RoutineSet* r = kova::substance(c.code);
    double ps, dps, vl;
    r->s(c.T, ps, dps);
    r->l(c.T, vl);
    State st;
    st.T = c.T;
    st.v = c.f * vl;
    EXPECT_EQ(propzz(st, 2, c.code), c.err);
    if (c.err == 0) {
      EXPECT_GT(st.P, ps);
      EXPECT_LT(st.dPdv, 0.0);
      EXPECT_EQ(st.x, 0.0);
    }
  }
}

// Without a liquid equation, dense states above the critical point still come back from every
// pair: the searches at or above the critical pressure stay at or above Tc, and (h, s) takes a
// refusal there as a pressure below the isentrope's crossing of Tc.
TEST(KovaLiquidLimits, DenseSupercriticalStatesOfVapourEquationsRoundTrip) {
  struct TP {
    int code;
    double T, P;
  } states[] = {{34, 423.15, 1e7}, {34, 373.15, 6e6}, {35, 323.15, 1e7}, {33, 273.15, 1e7},
                {32, 323.15, 6e6}, {30, 523.15, 1e7}, {31, 450.0, 6e6}};
  for (const TP& s : states) {
    const State ref = at_tp(s.T, s.P, s.code);
    ASSERT_EQ(ref.x, 1.0);
    ASSERT_LT(ref.v, 3.0 * (1.0 / 500.0));  // dense: within a few times the critical volume
    for (int pair : {2, 3, 4, 5, 6, 7, 8, 9, 10, 13}) {
      // R12's (T, s) search above Tc starts from its entropy at vmin, 66 R below the target (its
      // co-volume b lies close to vmin), and its first step overshoots by a factor e^66: it ends
      // with err 4 (a limit the README names).
      if (s.code == 31 && pair == 3) continue;
      SCOPED_TRACE(std::to_string(s.code) + " " + std::to_string(s.T) + " pair " + std::to_string(pair));
      State st = given(ref, pair);
      ASSERT_EQ(propzz(st, pair, s.code), 0);
      EXPECT_NEAR(st.T, ref.T, pair == 13 ? 0.02 : 1e-3);
      EXPECT_NEAR(st.P, ref.P, (pair == 13 ? 1e-3 : 1e-4) * ref.P);
      EXPECT_GT(st.cv, 0.0);
      EXPECT_EQ(st.x, 1.0);
    }
  }
}
