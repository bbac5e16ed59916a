// The state solvers through the real-fluid entry: round trips from (T, P) states through every
// input pair, the two-phase lever-rule states, the compressed liquids of the saturated-liquid
// model, the error codes, and the shared blocks after a rejected pair.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "kova/kova.hpp"
#include "kova/kova_state.hpp"

using namespace kova_test;

namespace {

struct Pair {
  int code;
  const char* name;
  double State::*a;
  double State::*b;
};
// Every pair the entry serves for one-phase states, with the two slots it reads.
const Pair kPairs[] = {
    {2, "Tv", &State::T, &State::v},  {3, "Ts", &State::T, &State::s},
    {4, "Pv", &State::P, &State::v},  {5, "vu", &State::v, &State::u},
    {6, "vh", &State::v, &State::h},  {7, "vs", &State::v, &State::s},
    {8, "Pu", &State::P, &State::u},  {9, "Ph", &State::P, &State::h},
    {10, "Ps", &State::P, &State::s}, {13, "hs", &State::h, &State::s},
};

struct TP {
  double T, P;
};
// One-phase states of water: compressed liquid, vapour from the triple point up, near-critical
// and supercritical, and the corners of the range. Liquids stand well above the saturation
// pressure: the saturated-liquid volume is a correlation whose pressure on the equation of state
// differs from psat by up to about 1 MPa, and the (T, v) solver takes a volume between it and
// the equation's own liquid root as two-phase. Below 277 K (the density maximum) the entropy of
// the liquid rises with pressure, so (T, s) has no liquid answer there.
const TP kWaterStates[] = {
    {300.0, 1e7},   {300.0, 2e7},  {373.15, 1e7},  {450.0, 2e7},  {600.0, 2.5e7}, {640.0, 3e7},
    {650.0, 2.5e7}, {700.0, 3e7},  {273.5, 500.0}, {400.0, 1e4},  {573.15, 1e6},  {800.0, 1e7},
    {1000.0, 1e5},  {1073.0, 5e7}, {1073.0, 1e3},  {640.0, 1.5e7},
};
const TP kAmmoniaStates[] = {
    {210.0, 5e6},  {250.0, 5e6},  {300.0, 1e7}, {380.0, 1.5e7}, {239.82, 5e4}, {350.0, 1e6},
    {400.0, 1.2e7}, {420.0, 2e7}, {500.0, 1e5}, {673.0, 1e7},   {201.0, 1e3},  {673.0, 1e3},
};

struct Substance {
  const char* name;
  int code;
  double R;
  const TP* states;
  std::size_t n;
};
const Substance kSubstances[] = {
    {"water", 10, 461.51, kWaterStates, std::size(kWaterStates)},
    {"ammonia", 11, 488.20981, kAmmoniaStates, std::size(kAmmoniaStates)},
};

std::string where(const Substance& sub, const Pair& p, const State& ref) {
  return std::string(sub.name) + " " + p.name + " from T=" + std::to_string(ref.T) +
         " P=" + std::to_string(ref.P);
}

// The request of pair p from the two values of the (T, P) state ref finds ref again within the
// solvers' tolerances (pressure searches 1e-5 P, temperature searches 1e-5 R T in u and h, 1e-5 R
// in s; the (h, s) search stops at 1e-5 |h|, which on a liquid leaves P good to about 1e-5 h / v).
void expect_found_again(const Substance& sub, const State& ref, const Pair& p) {
  State st;
  st.*p.a = ref.*p.a;
  st.*p.b = ref.*p.b;
  const int err = propzz(st, p.code, sub.code);
  EXPECT_EQ(err, 0) << where(sub, p, ref);
  if (err != 0) return;
  EXPECT_TRUE(all_valid(st)) << where(sub, p, ref);
  const bool hs = p.code == 13;
  const double Ptol = 1e-4 * ref.P + (hs ? 2e-5 * std::fabs(ref.h) / ref.v : 0.0);
  EXPECT_NEAR(st.T, ref.T, hs ? 0.05 : 5e-3) << where(sub, p, ref);
  EXPECT_NEAR(st.P, ref.P, Ptol) << where(sub, p, ref);
  // v follows P: on a vapour the (h, s) stop leaves P/v good to about 2e-5 h / (P v).
  EXPECT_NEAR(st.v, ref.v, (hs ? 1e-4 + 2e-5 * std::fabs(ref.h) / (ref.P * ref.v) : 2e-5) * ref.v)
      << where(sub, p, ref);
  EXPECT_NEAR(st.h, ref.h, (hs ? 1e-5 : 2e-5) * sub.R * ref.T + 1e-5 * std::fabs(ref.h))
      << where(sub, p, ref);
  EXPECT_NEAR(st.s, ref.s, 2e-4 * sub.R) << where(sub, p, ref);
  EXPECT_NEAR(st.u, st.h - st.P * st.v, hs ? 2e-5 * std::fabs(ref.h) : 2e-5 * sub.R * ref.T) << where(sub, p, ref);
  EXPECT_EQ(st.x, ref.x) << where(sub, p, ref);
  EXPECT_NEAR(st.dPdT, ref.dPdT, 1e-3 * std::fabs(ref.dPdT)) << where(sub, p, ref);
}

}  // namespace

// A state the entry accepts from (T, P) comes back from every other pair within the solvers'
// tolerances (pressure searches 1e-5 P, temperature searches 1e-5 R T in u and h, 1e-5 R in s;
// the (h, s) search stops at 1e-5 |h|, which on a liquid leaves P good to about 1e-5 h / v).
TEST(KovaSolvers, RoundTripsThroughEveryPair) {
  for (const Substance& sub : kSubstances) {
    for (std::size_t i = 0; i < sub.n; ++i) {
      const State ref = at_tp(sub.states[i].T, sub.states[i].P, sub.code);
      ASSERT_EQ(ref.dPdT != 0.0 && all_valid(ref), true) << sub.name << " " << ref.T << " " << ref.P;
      for (const Pair& p : kPairs) expect_found_again(sub, ref, p);
    }
  }
}

// Water near its critical point (647.286 K, 220.89 bar), liquid and vapour sides, below and above
// the critical pressure and temperature: every pair finds the (T, P) state. Liquids between 0.997 Tc
// (645.34 K) and Tc came back 6.15 kJ/kg high from (T, v) and (P, v) (the saturated-liquid shift,
// which (T, P) does not apply there), 1.27 K cold from (v, h) and "No convergence." from (v, s)
// and (v, u) (250 bar, 646.65 K), and so did the dense states just above Tc. Within about 2 K
// below to 3 K above 0.997 Tc the shift's step leaves a second state with the same values on the
// other side of it (the guide says so); the grid keeps clear of that band.
TEST(KovaSolvers, NearCriticalWaterRoundTripsThroughEveryPair) {
  const Substance& sub = kSubstances[0];
  for (double T : {638.0, 640.0, 642.5, 646.65, 649.0, 650.0, 660.0}) {
    for (double P : {1.9e7, 2.05e7, 2.15e7, 2.25e7, 2.5e7, 3e7}) {
      const State ref = at_tp(T, P, sub.code);
      ASSERT_TRUE(all_valid(ref)) << T << " " << P;
      for (const Pair& p : kPairs) expect_found_again(sub, ref, p);
    }
  }
}

// States that the (h, s) search missed: vapours below the saturation pressure at Tmin + 0.01 K
// (under its floor) and liquids, on which the regula falsi crept towards the answer from one
// side until its iteration limit. Each comes back from its own h and s.
TEST(KovaSolvers, EnthalpyAndEntropyFindVapoursBelowTheFloorAndLiquids) {
  struct Case {
    const char* what;
    int code;
    double T, P;
  } cases[] = {
      {"water vapour", 10, 300.0, 100.0},      {"water vapour", 10, 500.0, 100.0},
      {"water vapour", 10, 280.0, 500.0},      {"water liquid", 10, 280.5, 5.0e3},
      {"water liquid", 10, 310.4, 1.0e5},      {"methane vapour", 20, 92.7, 100.0},
      {"methane liquid", 20, 120.6, 3.0e5},    {"propane vapour", 22, 203.4, 20.0},
      {"propane liquid", 22, 217.0, 1.0e5},    {"ammonia liquid", 11, 204.1, 1.0e4},
      {"ammonia vapour", 11, 204.1, 100.0},
      // Near tlowest the isentrope's wet part lies above this liquid's h down to the
      // range's end: the liquid branch above it holds the answer.
      {"n-octane liquid", 29, 305.35, 5513.0},   {"n-octane liquid", 29, 305.35, 2.0e4},
  };
  for (const Case& c : cases) {
    const State ref = at_tp(c.T, c.P, c.code);
    const std::string what = std::string(c.what) + " T=" + std::to_string(c.T) + " P=" + std::to_string(c.P);
    ASSERT_TRUE(all_valid(ref)) << what;
    State st;
    st.h = ref.h;
    st.s = ref.s;
    EXPECT_EQ(propzz(st, 13, c.code), 0) << what;
    // The search stops at |h - hk| < 1e-5 |h|; on a liquid that leaves P good to about 1e-5 h / v.
    EXPECT_NEAR(st.T, ref.T, 0.05) << what;
    EXPECT_NEAR(st.P, ref.P, 1e-3 * ref.P + 2e-5 * std::fabs(ref.h) / ref.v) << what;
    EXPECT_EQ(st.x, ref.x) << what;
    EXPECT_EQ(st.h, ref.h) << what;
    EXPECT_EQ(st.s, ref.s) << what;
  }
}

// A refrigerant (an equation of the vapour alone) just above its critical temperature and at
// several times its critical pressure is a dense fluid: its (v, u), (v, h) and (v, s) come back
// (the temperature search met the temperatures below Tc where that volume would be a liquid,
// which such an equation does not have, and answered "no liquid equation").
TEST(KovaSolvers, DenseRefrigerantAboveItsCriticalTemperatureFromVolume) {
  struct Case {
    const char* what;
    int code;
    double T, P;
  } cases[] = {{"R13", 32, 302.302, 1.16091e7}, {"R13", 32, 317.1, 3.8697e7}, {"R22", 34, 369.539, 1.49328e7},
               {"R22", 34, 387.629, 4.9776e7}};
  const Pair vpairs[] = {{5, "vu", &State::v, &State::u}, {6, "vh", &State::v, &State::h},
                         {7, "vs", &State::v, &State::s}};
  for (const Case& c : cases) {
    const State ref = at_tp(c.T, c.P, c.code);
    const std::string base = std::string(c.what) + " T=" + std::to_string(c.T) + " P=" + std::to_string(c.P);
    ASSERT_TRUE(all_valid(ref)) << base;
    for (const Pair& p : vpairs) {
      State st;
      st.*p.a = ref.*p.a;
      st.*p.b = ref.*p.b;
      EXPECT_EQ(propzz(st, p.code, c.code), 0) << base << " " << p.name;
      EXPECT_NEAR(st.T, ref.T, 5e-3) << base << " " << p.name;
      EXPECT_NEAR(st.P, ref.P, 1e-4 * ref.P) << base << " " << p.name;
    }
  }
}

namespace {

// A two-phase state's answer from any pair: the lever-rule state of the saturated pair, err 28
// and zero derivatives.
void expect_two_phase(const State& st, const State& ref, double Ttol, double Ptol,
                      const std::string& what) {
  EXPECT_NEAR(st.T, ref.T, Ttol) << what;
  EXPECT_NEAR(st.P, ref.P, Ptol * ref.P) << what;
  EXPECT_NEAR(st.x, ref.x, 1e-3) << what;
  EXPECT_NEAR(st.v, ref.v, 2e-3 * ref.v) << what;
  EXPECT_NEAR(st.h, ref.h, 1e-3 * std::fabs(ref.h)) << what;
  for (double d : {st.cv, st.lnphi, st.dPdT, st.dPdv, st.d2PdT2, st.d2Pdv2, st.d2PdTdv, st.dcvdT})
    EXPECT_EQ(d, 0.0) << what;
}

}  // namespace

TEST(KovaSolvers, TwoPhaseStatesFromEveryPair) {
  struct Case {
    int code;
    double T, x;
  } cases[] = {{10, 373.15, 0.3}, {10, 550.0, 0.8}, {11, 300.0, 0.6}, {11, 220.0, 0.05}};
  const Pair more[] = {{11, "Px", &State::P, &State::x}, {15, "vx", &State::v, &State::x}};
  for (const Case& c : cases) {
    State ref;
    ref.T = c.T;
    ref.x = c.x;
    ASSERT_EQ(propzz(ref, 12, c.code), 28);
    double ps, dps;
    (c.code == 10 ? kova::sh2oyy : kova::snh3yy)(c.T, ps, dps);
    EXPECT_EQ(ref.P, ps);  // the correlation's pressure, not a root of the equation
    const std::string base = std::to_string(c.code) + " T=" + std::to_string(c.T);
    for (const Pair& p : kPairs) {
      if (p.code == 13) continue;  // (h, s) answers with the inner (P, s) solve: checked below
      State st;
      st.*p.a = ref.*p.a;
      st.*p.b = ref.*p.b;
      EXPECT_EQ(propzz(st, p.code, c.code), 28) << base << " " << p.name;
      expect_two_phase(st, ref, 1e-3, 1e-5, base + " " + p.name);
    }
    for (const Pair& p : more) {
      State st;
      st.*p.a = ref.*p.a;
      st.*p.b = ref.*p.b;
      EXPECT_EQ(propzz(st, p.code, c.code), 28) << base << " " << p.name;
      // (v, x) converges to 0.1 % in volume only.
      expect_two_phase(st, ref, 0.05, p.code == 15 ? 2e-3 : 1e-5, base + " " + p.name);
    }
    State hs;
    hs.h = ref.h;
    hs.s = ref.s;
    EXPECT_EQ(propzz(hs, 13, c.code), 28) << base << " hs";
    EXPECT_NEAR(hs.T, ref.T, 0.05) << base << " hs";
    EXPECT_NEAR(hs.x, ref.x, 1e-3) << base << " hs";
  }
}

// The saturated liquid and vapour (x = 0 and 1) are single-phase answers with derivatives, from
// the vapour-fraction pairs and from (T, v) at their volumes.
TEST(KovaSolvers, SaturatedPhasesCarryDerivatives) {
  for (int code : {10, 11}) {
    const double T = code == 10 ? 400.0 : 250.0;
    for (double x : {0.0, 1.0}) {
      const State sat = at_tx(T, x, code);
      EXPECT_GT(sat.cv, 0.0);
      EXPECT_LT(sat.dPdv, 0.0);
      State px;
      px.P = sat.P;
      px.x = x;
      EXPECT_EQ(propzz(px, 11, code), 0) << code << " x=" << x;
      EXPECT_NEAR(px.T, T, 1e-4);
      EXPECT_NEAR(px.P, sat.P, 1e-6 * sat.P);  // replaced by psat at the temperature found
      EXPECT_NEAR(px.h, sat.h, 1e-5 * std::fabs(sat.h) + 1.0);
      State tv;
      tv.T = T;
      tv.v = sat.v;
      // The ends of the dome belong to the two-phase branch: P = psat and x exactly 0 or 1.
      EXPECT_EQ(propzz(tv, 2, code), 0);
      EXPECT_EQ(tv.x, x);
      EXPECT_EQ(tv.P, sat.P);
      EXPECT_EQ(tv.h, sat.h);
    }
  }
}

// Pairs 30 to 33: the saturated liquid at T carried to P by h = hl + vl (P - psat), x = 0.
TEST(KovaSolvers, CompressedLiquidOnTheSaturatedLiquidModel) {
  for (int code : {10, 11}) {
    const double T = code == 10 ? 350.0 : 250.0, P = 2e6;
    const State sat = at_tx(T, 0.0, code);
    State st;
    st.T = T;
    st.P = P;
    st.x = 0.7;
    ASSERT_EQ(propzz(st, 30, code), 0);
    EXPECT_EQ(st.x, 0.0);
    EXPECT_EQ(st.v, sat.v);
    EXPECT_EQ(st.u, sat.u);
    EXPECT_EQ(st.s, sat.s);
    EXPECT_DOUBLE_EQ(st.h, sat.h + sat.v * (P - sat.P));
    EXPECT_GT(st.cv, 0.0);
    for (int pair : {31, 32, 33}) {
      State q;
      q.P = P;
      q.u = st.u;
      q.h = st.h;
      q.s = st.s;
      q.x = 0.5;
      EXPECT_EQ(propzz(q, pair, code), 0) << code << " " << pair;
      EXPECT_NEAR(q.T, T, 0.01) << code << " " << pair;
      EXPECT_EQ(q.x, 0.0);
      EXPECT_NEAR(q.h, st.h, 1e-4 * std::fabs(st.h)) << code << " " << pair;
    }
    // Below the saturation pressure: err 10, the saturated liquid's h, no derivatives.
    State below;
    below.T = T;
    below.P = sat.P - 1.0;
    below.cv = 42.0;
    EXPECT_EQ(propzz(below, 30, code), 10);
    EXPECT_EQ(below.h, sat.h);
    EXPECT_EQ(below.x, 0.0);
    EXPECT_EQ(below.cv, 42.0);
  }
}

// (v, x) at x = 0: the mixture volume rises with T from the liquid volume at Tmin up to vc, and
// the search orients its bracket that way (saturated liquids from "vq" and "dq").
TEST(KovaSolvers, SaturatedLiquidFromVolumeAndFraction) {
  for (int code : {10, 11}) {
    const double water[] = {300.0, 373.15, 600.0}, ammonia[] = {220.0, 300.0, 380.0};
    for (double T : code == 10 ? water : ammonia) {
      const State sat = at_tx(T, 0.0, code);
      State st;
      st.v = sat.v;
      st.x = 0.0;
      ASSERT_EQ(propzz(st, 15, code), 0) << code << " " << T;
      EXPECT_EQ(st.v, sat.v);
      // Converged to 0.1 % in volume: the state found belongs to the mixture volume there.
      const State found = at_tx(st.T, 0.0, code);
      EXPECT_LT(std::fabs(found.v - sat.v), 1e-3 * sat.v) << code << " " << T;
      EXPECT_NEAR(st.h, found.h, 1e-9 * std::fabs(found.h) + 1e-6);
      EXPECT_NEAR(st.P, found.P, 1e-9 * found.P);
    }
    // A volume below the liquid's at Tmin has no saturated liquid.
    State low;
    low.v = code == 10 ? 0.00099 : 0.00135;
    low.x = 0.0;
    EXPECT_EQ(propzz(low, 15, code), 2);
  }
}

// (v, x) back to the temperature of the mixture: the search runs until the mixture volume
// meets the given one, not to 0.1 % (water's saturated liquid at 300 K came back 0.7 K low, at
// 373.15 K 1.9 K low); it stays below the temperatures without a saturated pair (sodium near
// 1872 K, which stopped it) and below Tmax where the range ends below Tc (lithium, mercury:
// "T > Tmax" for every wet state); and it leaves the far end of a bracket that regula falsi
// kept (butane's saturated vapour at 311.975 K: no convergence).
TEST(KovaSolvers, MixtureFromVolumeAndFractionAtItsTemperature) {
  struct Case {
    const char* what;
    int code;
    double T, x;
  } cases[] = {
      {"water liquid 300 K", 10, 300.0, 0.0},     {"water liquid 373.15 K", 10, 373.15, 0.0},
      {"water 0.3 at 500 K", 10, 500.0, 0.3},     {"ammonia liquid 250 K", 11, 250.0, 0.0},
      {"propane 0.3 at 300 K", 22, 300.0, 0.3},   {"butane vapour 311.975 K", 23, 311.975, 1.0},
      {"R22 0.3 at 250 K", 34, 250.0, 0.3},       {"sodium 0.3 at 977.3 K", 40, 977.3, 0.3},
      {"sodium vapour 1331.9 K", 40, 1331.9, 1.0}, {"potassium 0.3 at 1211.9 K", 41, 1211.9, 0.3},
      {"mercury 0.3 at 1000 K", 44, 1000.0, 0.3}, {"mercury vapour 1500 K", 44, 1500.0, 1.0},
      {"lithium 0.3 at 1500 K", 45, 1500.0, 0.3}, {"lithium vapour 2199 K", 45, 2199.0, 1.0},
  };
  for (const Case& c : cases) {
    const State sat = at_tx(c.T, c.x, c.code);
    State st;
    st.v = sat.v;
    st.x = c.x;
    const int err = propzz(st, 15, c.code);
    ASSERT_TRUE(err == 0 || err == 28) << c.what << ": err " << err;
    EXPECT_EQ(st.v, sat.v) << c.what;
    EXPECT_NEAR(st.T, c.T, 1e-6 * c.T) << c.what;
    EXPECT_NEAR(st.P, sat.P, 1e-5 * sat.P) << c.what;
    EXPECT_NEAR(st.h, sat.h, 1e-6 * std::fabs(sat.h) + 1e-3) << c.what;
    // The state returned is the mixture of the given volume at its own temperature.
    const State found = at_tx(st.T, c.x, c.code);
    EXPECT_NEAR(found.v, st.v, 1e-9 * st.v) << c.what;
  }
}

// A saturated liquid given back by its pressure and volume, internal energy, enthalpy or
// entropy is that liquid. The saturation temperature found for P lies a little off its own, so
// the value given may fall just below the saturated liquid's there; the compressed liquid's
// search below it crossed the jump to the equation's liquid ("No convergence."), and an
// equation of the vapour alone refused it ("No liquid equation for this fluid.").
TEST(KovaSolvers, SaturatedLiquidFromPressureAndOneMore) {
  struct Case {
    const char* what;
    int code;
    double T;
  } cases[] = {
      {"water 274 K", 10, 274.0},          {"water 310.43 K", 10, 310.4286},
      {"water 591.14 K", 10, 591.1431},    {"ammonia 262.04 K", 11, 262.04},
      {"ammonia 375.78 K", 11, 375.78},    {"methane 100.67 K", 20, 100.6675},
      {"methane 185.56 K", 20, 185.5613},  {"propane 216.98 K", 22, 216.982},
      {"propane 250.95 K", 22, 250.946},   {"octane 380.25 K", 29, 380.253},
      {"R22 250.75 K", 34, 250.751},       {"mercury 760 K", 44, 760.0},
  };
  for (const Case& c : cases) {
    const State sat = at_tx(c.T, 0.0, c.code);
    for (int pair : {4, 8, 9, 10}) {
      State st = given(sat, pair);
      const int err = propzz(st, pair, c.code);
      ASSERT_EQ(err, 0) << c.what << " pair " << pair;
      EXPECT_EQ(st.x, 0.0) << c.what << " pair " << pair;
      EXPECT_NEAR(st.T, c.T, 1e-6 * c.T) << c.what << " pair " << pair;
      EXPECT_NEAR(st.P, sat.P, 1e-5 * sat.P) << c.what << " pair " << pair;
      EXPECT_NEAR(st.v, sat.v, 1e-6 * sat.v) << c.what << " pair " << pair;
      EXPECT_NEAR(st.h, sat.h, 1e-5 * kova::blocks.critzz.R * c.T) << c.what << " pair " << pair;
      EXPECT_NEAR(st.s, sat.s, 1e-5 * kova::blocks.critzz.R) << c.what << " pair " << pair;
    }
  }
}

// A saturated liquid given back by its volume and internal energy, enthalpy or entropy is that
// liquid. Along its isochore the mixture below T0, where the saturated liquid's volume reaches
// v, meets the given value at T0; above T0 an equation's liquid lies below the saturation
// pressure ("No liquid state there ...") and an equation of the vapour alone has none ("No
// liquid equation for this fluid."): the search went on to Tmax ("T > Tmax") or above Tc to
// the equation's dense fluid (R13 at 151 K answered 305 K and 707 bar, rubidium at 1110.59 K
// 2428 K and 3.8e8 bar, with "No errors").
TEST(KovaSolvers, SaturatedLiquidFromVolumeAndOneMore) {
  struct Case {
    const char* what;
    int code;
    double T;
  } cases[] = {
      {"water 385.29 K", 10, 385.2858},     {"water 591.14 K", 10, 591.1431},
      {"ammonia 375.78 K", 11, 375.78},     {"methane 120.64 K", 20, 120.6425},
      {"isobutane 377.71 K", 24, 377.7095}, {"R11 201 K", 30, 201.0},
      {"R12 201 K", 31, 201.0},             {"R13 151 K", 32, 151.0},
      {"R22 201 K", 34, 201.0},             {"R23 151 K", 35, 151.0},
      {"sodium 801 K", 40, 801.0},          {"rubidium 1110.59 K", 42, 1110.59},
      {"cesium 801 K", 43, 801.0},          {"mercury 401 K", 44, 401.0},
      {"lithium 1201 K", 45, 1201.0},
      // The search, which waits for the pressure to settle too, ran out of steps near T0.
      {"methane 121.89 K", 20, 121.8909},  {"propane 284.91 K", 22, 284.91},
      {"propane 359.21 K", 22, 359.2062},
      // Its iterates alternated between the wet side and the equation's liquid at a negative
      // pressure until the bracket collapsed.
      {"pentane 333.5 K", 25, 333.5},      {"isopentane 314.18 K", 26, 314.1788},
      {"hexane 362.06 K", 27, 362.0569},
  };
  for (const Case& c : cases) {
    const State sat = at_tx(c.T, 0.0, c.code);
    for (int pair : {5, 6, 7}) {
      State st = given(sat, pair);
      const int err = propzz(st, pair, c.code);
      ASSERT_TRUE(err == 0 || err == 28) << c.what << " pair " << pair << ": err " << err;
      EXPECT_NEAR(st.x, 0.0, 1e-6) << c.what << " pair " << pair;
      EXPECT_NEAR(st.T, c.T, 1e-5 * c.T) << c.what << " pair " << pair;
      EXPECT_NEAR(st.P, sat.P, 1e-4 * sat.P) << c.what << " pair " << pair;
      EXPECT_NEAR(st.h, sat.h, 1e-5 * kova::blocks.critzz.R * c.T) << c.what << " pair " << pair;
      EXPECT_NEAR(st.s, sat.s, 1e-5 * kova::blocks.critzz.R) << c.what << " pair " << pair;
    }
  }
}

// (T, s) at or above Tc for the equations of the vapour alone: the entropy search starts from
// vmin exp((s - s0) / R) with s0 the entropy at vmin, which these equations give far below a gas
// value (rubidium at 2999 K: an infinite start), and did not converge ("No convergence." for
// every supercritical R12, rubidium and cesium state tried, and for potassium and sodium far
// above Tc).
TEST(KovaSolvers, SupercriticalVapourEquationFromTemperatureAndEntropy) {
  struct Case {
    const char* what;
    int code;
    double T, P;
  } cases[] = {
      {"R12 just above Tc", 31, 385.94, 4.1159e5},  {"R12 at 1.2 Tc, 3 pc", 31, 462.204, 123.477e5},
      {"R12 near Tmax", 31, 622.15, 0.41159e5},     {"sodium 2999 K", 40, 2999.0, 3.41e5},
      {"potassium 2281.65 K", 41, 2281.65, 83.5e5}, {"rubidium 2110.11 K", 42, 2110.11, 133.9e5},
      {"rubidium 2999 K", 42, 2999.0, 1.339e5},     {"cesium 2457.35 K", 43, 2457.35, 11.73e5},
  };
  for (const Case& c : cases) {
    const State ref = at_tp(c.T, c.P, c.code);
    State st = given(ref, 3);
    ASSERT_EQ(propzz(st, 3, c.code), 0) << c.what;
    EXPECT_EQ(st.x, 1.0) << c.what;
    // The (T, P) state holds P to its isotherm search's 1e-5.
    EXPECT_NEAR(st.P, c.P, 1e-5 * c.P) << c.what;
    EXPECT_NEAR(st.v, ref.v, 1e-5 * ref.v) << c.what;
    EXPECT_NEAR(st.h, ref.h, 1e-6 * std::fabs(ref.h)) << c.what;
  }
}

// Pentane's saturated liquid at Tmin lies below vmin, so the low end of a liquid's search at
// constant pressure (the liquid at (Tmin, P), else the state at (vmin, P)) does not exist: its
// liquids from (P, u/h/s) and (h, s) answered "No convergence.". The low end is the liquid at
// the lowest temperature whose saturated liquid reaches vmin.
TEST(KovaSolvers, PentaneLiquidsFromPressureAndOneMore) {
  const int pentane = 25;
  struct Case {
    double T, ratio;  // temperature and pressure over the saturation pressure
  } cases[] = {{280.1, 1.1}, {280.1, 2.0}, {280.1, 10.0}, {333.5, 1.01}, {333.5, 2.0}, {386.9, 1.1}};
  for (const Case& c : cases) {
    const double ps = at_tx(c.T, 0.0, pentane).P;
    const State ref = at_tp(c.T, c.ratio * ps, pentane);
    ASSERT_EQ(ref.x, 0.0);
    for (int pair : {8, 9, 10, 13}) {
      if (pair == 13 && c.ratio < 2.0) continue;  // the isentrope's jump near the saturated liquid
      State st = given(ref, pair);
      ASSERT_EQ(propzz(st, pair, pentane), 0) << c.T << " K, " << c.ratio << " psat, pair " << pair;
      EXPECT_EQ(st.x, 0.0);
      EXPECT_NEAR(st.T, c.T, 1e-3) << c.T << " K, " << c.ratio << " psat, pair " << pair;
    }
  }
}

// (h, s) of wet states and saturated liquids of the equations of the vapour alone. Above the
// critical pressure the isentrope of such an entropy has no state (a liquid without equation);
// the search took that pressure for a lower bound (the isentrope reaching Tc higher up) and went
// on upwards: "No convergence.". The enthalpy rises with the pressure along the isentrope, so an
// h at or below the saturated liquid's of entropy s lies on the wet part, below.
TEST(KovaSolvers, WetStatesOfVapourEquationsFromEnthalpyAndEntropy) {
  struct Case {
    const char* what;
    int code;
    double T, x;
  } cases[] = {
      {"R11 0.3 at 281.345 K", 30, 281.345, 0.3}, {"R12 0.3 at 255.551 K", 31, 255.551, 0.3},
      {"R12 liquid 255.551 K", 31, 255.551, 0.0}, {"R14 0.3 at 176.25 K", 33, 176.25, 0.3},
      {"R22 0.3 at 250.751 K", 34, 250.751, 0.3}, {"R23 0.3 at 194.721 K", 35, 194.721, 0.3},
      {"mercury 0.3 at 760 K", 44, 760.0, 0.3},   {"rubidium 0.3 at 1331.77 K", 42, 1331.77, 0.3},
      // A metal's Clapeyron liquid whose entropy turns back below Tc: the saturated liquid of
      // entropy s was searched by bisection as if it rose all the way.
      {"cesium 0.5 at 803.74 K", 43, 803.743, 0.5}, {"cesium 0.5 at 1189.9 K", 43, 1189.9, 0.5},
      {"rubidium 0.5 at 1207.4 K", 42, 1207.4, 0.5},
  };
  for (const Case& c : cases) {
    const State sat = at_tx(c.T, c.x, c.code);
    State st = given(sat, 13);
    const int err = propzz(st, 13, c.code);
    ASSERT_TRUE(err == 0 || err == 28) << c.what << ": err " << err;
    // The search holds h to 1e-5 |h|; along the isentrope near the saturated liquid h changes
    // with the pressure by v dP only, so the liquid's T and P are held more loosely.
    const bool liquid = c.x == 0.0;
    EXPECT_NEAR(st.T, c.T, liquid ? 0.1 : 0.02) << c.what;
    EXPECT_NEAR(st.x, c.x, 2e-3) << c.what;
    EXPECT_NEAR(st.P, sat.P, (liquid ? 5e-3 : 2e-3) * sat.P) << c.what;
  }
}

// Liquids just above Tmin from (P, u/h/s): the low end of the search is the equation's liquid
// at (Tmin, P) without the saturated-liquid shift that the search's other liquids carry, so near
// Tmin the given value lay outside the bracket or in its jump (water 0.05 K above Tmin: "T <
// Tmin"; propane, ethane: "No convergence."). The search runs again from the shifted liquid.
TEST(KovaSolvers, LiquidsJustAboveTminFromPressureAndOneMore) {
  struct Case {
    const char* what;
    int code;
    double dT;  // above Tmin
  } cases[] = {
      {"water", 10, 0.001}, {"water", 10, 0.05},   {"ammonia", 11, 0.001},
      {"ethane", 21, 0.05}, {"propane", 22, 0.001}, {"propane", 22, 0.05},
  };
  for (const Case& c : cases) {
    double R, Tc, pc, vc, Tmin, Tmax, vmin;
    kova::substance(c.code)->w(R, Tc, pc, vc, Tmin, Tmax, vmin);
    const double T = Tmin + c.dT;
    const State ref = at_tp(T, 2.0 * at_tx(T, 0.0, c.code).P, c.code);
    ASSERT_EQ(ref.x, 0.0) << c.what;
    for (int pair : {8, 9, 10}) {
      State st = given(ref, pair);
      ASSERT_EQ(propzz(st, pair, c.code), 0) << c.what << " " << c.dT << " K above Tmin, pair " << pair;
      EXPECT_NEAR(st.T, T, 1e-3) << c.what << " " << c.dT << " K above Tmin, pair " << pair;
    }
  }
}

// A saturated vapour given back by its pressure and internal energy, enthalpy or entropy is
// that vapour. Its value may lie just above the saturated vapour's at the saturation temperature
// found for P, and near the critical point the superheated search from there found no state
// ("No convergence.", R22 "No liquid equation for this fluid.").
TEST(KovaSolvers, SaturatedVapourFromPressureAndOneMore) {
  struct Case {
    const char* what;
    int code;
    double T;
  } cases[] = {
      {"water 643.54 K", 10, 643.5431},    {"propane 361.33 K", 22, 361.329},
      {"isopentane 458.37 K", 26, 458.3702}, {"R11 468.44 K", 30, 468.4377},
      {"R14 222.38 K", 33, 222.375},       {"R22 360.71 K", 34, 360.7115},
      {"rubidium 1331.77 K", 42, 1331.77}, {"mercury 1588 K", 44, 1588.0},
  };
  for (const Case& c : cases) {
    const State sat = at_tx(c.T, 1.0, c.code);
    for (int pair : {8, 9, 10}) {
      State st = given(sat, pair);
      const int err = propzz(st, pair, c.code);
      ASSERT_TRUE(err == 0 || err == 28) << c.what << " pair " << pair << ": err " << err;
      EXPECT_NEAR(st.x, 1.0, 1e-3) << c.what << " pair " << pair;
      EXPECT_NEAR(st.T, c.T, 1e-5 * c.T) << c.what << " pair " << pair;
      EXPECT_NEAR(st.v, sat.v, 1e-3 * sat.v) << c.what << " pair " << pair;
    }
  }
}

// Just below the critical pressure the saturated pair at the saturation temperature of P may not
// be built (the vapour's volume search fails near Tc); the (P, u/h/s) search stopped there with
// "No convergence." for every state of that pressure, liquids far below Tc included. It searches
// as at the critical pressure instead.
TEST(KovaSolvers, StatesJustBelowTheCriticalPressureFromPressureAndOneMore) {
  struct Case {
    const char* what;
    int code;
    double T, P;
  } cases[] = {
      {"ammonia liquid 250 K", 11, 250.0, 116.0e5},    {"ammonia liquid 303.4 K", 11, 303.4, 116.0e5},
      {"ammonia liquid 380 K", 11, 380.0, 116.26e5},   {"ammonia vapour 500 K", 11, 500.0, 116.0e5},
      {"ethane liquid 305.268 K", 21, 305.268, 49.937e5},
  };
  for (const Case& c : cases) {
    const State ref = at_tp(c.T, c.P, c.code);
    for (int pair : {8, 9, 10}) {
      State st = given(ref, pair);
      ASSERT_EQ(propzz(st, pair, c.code), 0) << c.what << " pair " << pair;
      EXPECT_EQ(st.x, ref.x) << c.what << " pair " << pair;
      EXPECT_NEAR(st.T, c.T, 1e-3) << c.what << " pair " << pair;
    }
  }
}

// (T, v) of a wet state near the saturated vapour: the shortcut for a clearly superheated vapour
// compares v with the saturated vapour's volume from the substance's correlation, which for cesium
// near 800 K lies more than 5 % below the equation's; the mixture of 0.99 vapour came back as a
// vapour 1 % above the saturation pressure, with "No errors" (and (P, v) with another pressure).
TEST(KovaSolvers, WetStateNearTheSaturatedVapourFromVolume) {
  const int cesium = 43;
  for (double T : {803.743, 824.956}) {
    const State wet = at_tx(T, 0.99, cesium);
    for (int pair : {2, 4}) {
      State st = given(wet, pair);
      const int err = propzz(st, pair, cesium);
      ASSERT_EQ(err, 28) << T << " K, pair " << pair;
      EXPECT_NEAR(st.x, 0.99, 1e-6) << T << " K, pair " << pair;
      EXPECT_NEAR(st.P, wet.P, 1e-6 * wet.P) << T << " K, pair " << pair;
      EXPECT_NEAR(st.T, T, 1e-5 * T) << T << " K, pair " << pair;
    }
  }
}

// (v, u/h/s) of the metals' wet states: along a wet isochore the value need not rise up to Tmax
// (lithium's loses u and s near its Tmax; sodium and potassium have no saturated states near their
// critical point, and above Tc their vapour equation at such a density gives negative pressures),
// so the upper end at Tmax refused wet states far below it ("T > Tmax", "No convergence.").
TEST(KovaSolvers, MetalWetStatesFromVolumeAndOneMore) {
  struct Case {
    const char* what;
    int code;
    double T, x;
    bool two;  // the isochore's value rises and falls: a colder mixture holds it too, or the
               // value is the highest one, where T is held loosely
  } cases[] = {
      {"sodium 0.01 at 1354.1 K", 40, 1354.1, 0.01, false},
      {"sodium 0.01 at 1686.5 K", 40, 1686.5, 0.01, false},
      {"potassium 0.01 at 1486.5 K", 41, 1486.5, 0.01, false},
      {"rubidium 0.01 at 1066.4 K", 42, 1066.4, 0.01, false},
      {"cesium 0.01 at 1111.9 K", 43, 1111.9, 0.01, false},
      // The end at Tmax holds the value, but the search wandered among states without a liquid
      // equation and the garbage above Tc.
      {"cesium 0.01 at 1345.9 K", 43, 1345.9, 0.01, false},
      {"lithium 0.01 at 1887.5 K", 45, 1887.5, 0.01, false},
      {"lithium 0.3 at 2190 K (the isochore's highest u)", 45, 2190.0, 0.3, true},
      {"lithium 0.01 at 2137.5 K", 45, 2137.5, 0.01, true},
  };
  for (const Case& c : cases) {
    const State wet = at_tx(c.T, c.x, c.code);
    for (int pair : {5, 6, 7}) {
      State st = given(wet, pair);
      const int err = propzz(st, pair, c.code);
      ASSERT_EQ(err, 28) << c.what << " pair " << pair;
      if (!c.two) {
        EXPECT_NEAR(st.T, c.T, 1e-4 * c.T) << c.what << " pair " << pair;
        EXPECT_NEAR(st.x, c.x, 1e-3) << c.what << " pair " << pair;
      }
      // The answer is the mixture of the given volume and value at its own temperature.
      const State own = at_tx(st.T, st.x, c.code);
      EXPECT_NEAR(own.v, wet.v, 1e-6 * wet.v) << c.what << " pair " << pair;
      const double given_value = pair == 5 ? wet.u : (pair == 6 ? wet.h : wet.s);
      const double own_value = pair == 5 ? own.u : (pair == 6 ? own.h : own.s);
      EXPECT_NEAR(own_value, given_value, 1e-5 * std::fabs(given_value)) << c.what << " pair " << pair;
    }
  }
}

// (P, u/h/s) of the refrigerants far above their critical pressure: the search of an equation of
// the vapour alone starts at (Tc, P), which at twenty times the critical pressure lies below vmin;
// every state of the pressure was refused ("v < vmin"). It starts at the isobar's state at vmin.
TEST(KovaSolvers, DenseRefrigerantsFromPressureAndOneMore) {
  struct Case {
    const char* what;
    int code;
    double T, P;
  } cases[] = {
      {"R11 612.5 K", 30, 612.495, 881.84e5},
      {"R23 388.8 K", 35, 388.791, 967.16e5},
      {"R23 595 K", 35, 595.0, 967.16e5},
  };
  for (const Case& c : cases) {
    const State ref = at_tp(c.T, c.P, c.code);
    ASSERT_EQ(ref.x, 1.0) << c.what;
    for (int pair : {8, 9, 10}) {
      State st = given(ref, pair);
      ASSERT_EQ(propzz(st, pair, c.code), 0) << c.what << " pair " << pair;
      EXPECT_NEAR(st.T, c.T, 1e-3) << c.what << " pair " << pair;
    }
  }
}

// (v, x) where the mixture volume turns back below the upper end: mercury's mixture of 0.01
// vapour has its smallest volume near 1450 K, below its Tmax ("T > Tmax" for 1375-1582 K), and
// sodium's falls below vc before its saturated states end near 1872 K ("P > Pc and saturation
// requested"). The colder of two mixtures of the volume is answered.
TEST(KovaSolvers, MixtureVolumeTurningBelowTheUpperEnd) {
  struct Case {
    const char* what;
    int code;
    double T, x;
    bool colder;  // a colder mixture has the volume too
  } cases[] = {
      {"mercury 0.01 at 1375 K", 44, 1375.0, 0.01, false},
      {"mercury 0.01 at 1525 K", 44, 1525.0, 0.01, true},
      {"sodium 0.01 at 1686.5 K", 40, 1686.5, 0.01, false},
      {"sodium 0.01 at 1797.3 K", 40, 1797.3125, 0.01, false},
  };
  for (const Case& c : cases) {
    const State wet = at_tx(c.T, c.x, c.code);
    State st;
    st.v = wet.v;
    st.x = c.x;
    ASSERT_EQ(propzz(st, 15, c.code), 28) << c.what;
    if (c.colder)
      EXPECT_LT(st.T, c.T) << c.what;
    else
      EXPECT_NEAR(st.T, c.T, 1e-6 * c.T) << c.what;
    EXPECT_NEAR(at_tx(st.T, c.x, c.code).v, wet.v, 1e-9 * wet.v) << c.what;
  }
}

// (P, s) where the volume merely passes vc: the search accepts a state within 0.1 % of s while
// the volume lies within 1 % of vc, which at 618 K and 212 bar left propane 0.3 K off. It goes
// on to the ordinary tolerance.
TEST(KovaSolvers, EntropyNearTheCriticalVolumeToTheOrdinaryTolerance) {
  const int propane = 22;
  const State ref = at_tp(618.15, 211.81e5, propane);
  State st = given(ref, 10);
  ASSERT_EQ(propzz(st, 10, propane), 0);
  EXPECT_NEAR(st.T, 618.15, 1e-3);
  EXPECT_NEAR(st.h, ref.h, 1e-6 * std::fabs(ref.h));
}

// (T, P) above Tc keeps to vmin like every other pair: the free volume search starts at R T / P
// and ended below vmin for R13 at 305 K and 774 bar, a state its own (T, v) refuses.
TEST(KovaSolvers, SupercriticalStateBelowVminRefusedByTemperatureAndPressure) {
  const int r13 = 32;
  State st;
  State tv;
  tv.T = 305.0;
  tv.v = 0.00052119;  // the volume (T, P) answered
  EXPECT_EQ(propzz(tv, 2, r13), 1);
  st.T = 305.0;
  st.P = 773.94e5;
  EXPECT_EQ(propzz(st, 1, r13), 1);
  // Just inside the range both answer.
  State in = at_tp(305.0, 400e5, r13);
  EXPECT_EQ(in.x, 1.0);
  State back;
  back.T = 305.0;
  back.v = in.v;
  EXPECT_EQ(propzz(back, 2, r13), 0);
  EXPECT_NEAR(back.P, 400e5, 1e-5 * 400e5);
}

// (h, s) of a liquid just above Tmin at a high pressure: below the answer the isentrope reaches
// Tmin and above it the isentrope needs a state denser than vmin; the (P, s) solve gives code 2 in
// both, and the second search took both for pressures below the answer ("T < Tmin").
TEST(KovaSolvers, LiquidJustAboveTminAtHighPressureFromEnthalpyAndEntropy) {
  const int ammonia = 11;
  for (double P : {93.016e5, 174.41e5, 348.81e5}) {
    const State ref = at_tp(200.62, P, ammonia);
    State st = given(ref, 13);
    ASSERT_EQ(propzz(st, 13, ammonia), 0) << P;
    EXPECT_NEAR(st.T, 200.62, 2e-3) << P;
    EXPECT_NEAR(st.P, P, 0.01 * P) << P;  // h held to 1e-5 |h|: v dP
  }
}

// (v, u/h/s) of wet states where the temperature search's own steps creep or cycle: it also waits
// for the pressure to settle between two iterates and ran out of steps ("No convergence.") with
// the last one right to 1e-5 K (water's mixture of 0.99 vapour at 343 K) or far off (at 295 K).
TEST(KovaSolvers, WetStatesWhereTheTemperatureSearchCreeps) {
  struct Case {
    const char* what;
    int code, pair;
    double T, x;
  } cases[] = {
      {"water 0.99 at 295.46 K (v, s)", 10, 7, 295.45716, 0.99},
      {"water 0.99 at 343.18 K (v, s)", 10, 7, 343.178625, 0.99},
      {"water 0.99 at 366.57 K (v, s)", 10, 7, 366.5715, 0.99},
      {"methane 0.5 at 165.59 K (v, h)", 20, 6, 165.58625, 0.5},
  };
  for (const Case& c : cases) {
    const State wet = at_tx(c.T, c.x, c.code);
    State st = given(wet, c.pair);
    ASSERT_EQ(propzz(st, c.pair, c.code), 28) << c.what;
    EXPECT_NEAR(st.T, c.T, 1e-4) << c.what;
    EXPECT_NEAR(st.x, c.x, 1e-4) << c.what;
  }
}

// (T, s) of a saturated liquid given back a rounding below its own entropy (as from kJ/(kg K)): that
// liquid, not "No liquid equation for this fluid." (an equation of the vapour alone) nor "No
// convergence." (hexane).
TEST(KovaSolvers, VapourEquationSaturatedLiquidFromTemperatureAndEntropy) {
  struct Case {
    const char* what;
    int code;
    double T;
  } cases[] = {{"R14 200 K", 33, 200.0}, {"mercury 1000 K", 44, 1000.0}, {"cesium 1200 K", 43, 1200.0},
               // With a liquid equation the compressed liquid's search from vmin did not settle.
               {"hexane 378.065 K", 27, 378.065}};
  for (const Case& c : cases) {
    const State sat = at_tx(c.T, 0.0, c.code);
    State st;
    st.T = c.T;
    st.s = sat.s - 1e-9 * std::fabs(sat.s);
    ASSERT_EQ(propzz(st, 3, c.code), 0) << c.what;
    EXPECT_EQ(st.x, 0.0) << c.what;
    EXPECT_EQ(st.P, sat.P) << c.what;
    EXPECT_EQ(st.v, sat.v) << c.what;
  }
}

TEST(KovaSolvers, ErrorCodes) {
  struct Case {
    const char* what;
    int code, pair;
    double T, P, v, x;
    int err;
  } cases[] = {
      {"T below Tmin", 10, 1, 250.0, 1e5, 0, 0, 2},
      {"T above Tmax", 10, 1, 1100.0, 1e5, 0, 0, 3},
      {"T above Tmax, ammonia", 11, 2, 700.0, 0, 0.1, 0, 3},
      {"P zero", 10, 1, 300.0, 0.0, 0, 0, 7},
      {"P negative with v", 10, 4, 0, -1.0, 1.0, 0, 7},
      {"v below vmin", 10, 2, 300.0, 0, 0.0009, 0, 1},
      {"v below vmin above pc", 10, 4, 0, 3e7, 0.0009, 0, 1},
      {"x above 1", 10, 12, 300.0, 0, 0, 1.5, 6},
      {"x just below 0", 10, 12, 300.0, 0, 0, -1e-12, 6},
      {"x just above 1", 11, 11, 0, 1e6, 0, 1 + 1e-12, 6},
      {"saturation above Tc", 10, 12, 650.0, 0, 0, 0.5, 9},
      {"saturation above pc", 10, 11, 0, 2.3e7, 0, 0.5, 9},
      {"saturation search reaches Tc", 10, 11, 0, 2.20885e7, 0, 0.5, 27},
      {"no pressure check in (P, x)", 10, 11, 0, -1.0, 0, 0.5, 4},
      {"compressed liquid below psat", 10, 30, 350.0, 1e3, 0, 0, 10},
      {"compressed liquid above Tc", 10, 30, 650.0, 3e7, 0, 0, 9},
      {"compressed liquid above pc", 11, 32, 0, 1.2e7, 0, 0, 9},
      {"pair 14", 10, 14, 300.0, 1e5, 0, 0, 21},
      {"pair 20", 11, 20, 300.0, 1e5, 0, 0, 21},
      {"pair 0", 10, 0, 300.0, 1e5, 0, 0, 21},
      {"code 12", 12, 1, 300.0, 1e5, 0, 0, 51},
      {"code 36", 36, 1, 300.0, 1e5, 0, 0, 51},
      {"code 0", 0, 1, 300.0, 1e5, 0, 0, 51},
      {"code 46", 46, 1, 300.0, 1e5, 0, 0, 51},
  };
  for (const Case& c : cases) {
    State st;
    st.T = c.T;
    st.P = c.P;
    st.v = c.v;
    st.x = c.x;
    st.cv = 7.0;
    EXPECT_EQ(propzz(st, c.pair, c.code), c.err) << c.what;
    EXPECT_EQ(st.cv, 7.0) << c.what << ": a failure leaves the derivative slots";
  }
  // The kind selectors outside 1 to 3, which no pair reaches.
  double T = 400, P = 0, v = 0.01, u = 0, h = 2e6, s = 0, x = 0;
  int err;
  kova::blocks.critzz = {461.51, 647.286, 22089000.0, 1 / 317.0};
  kova::blocks.limszz = {273.0, 1073.15, 0.00099};
  kova::pqzz(T, P, v, u, h, s, x, 4, kova::ph2oyy, kova::sh2oyy, kova::lh2oyy, kova::vh2oyy, err);
  EXPECT_EQ(err, 24) << "the kind is checked before the pressure";
  kova::vqzz(T, P, v, u, h, s, x, 0, kova::ph2oyy, kova::sh2oyy, kova::lh2oyy, kova::vh2oyy, err);
  EXPECT_EQ(err, 24);
  P = 1e6;
  kova::pqezz(T, P, v, u, h, s, 4, kova::ph2oyy, kova::sh2oyy, kova::lh2oyy, kova::vh2oyy, err);
  EXPECT_EQ(err, 26);
  P = 3e7;
  kova::pqezz(T, P, v, u, h, s, 4, kova::ph2oyy, kova::sh2oyy, kova::lh2oyy, kova::vh2oyy, err);
  EXPECT_EQ(err, 9);
}

TEST(KovaSolvers, UnknownSubstanceTouchesNoSlot) {
  State st;
  st.T = 1;
  st.P = 2;
  st.v = 3;
  st.h = 4;
  st.cv = 5;
  st.dcvdT = 6;
  for (int code : {12, 36}) {
    State copy = st;
    EXPECT_EQ(propzz(copy, 1, code), 51);
    EXPECT_EQ(std::memcmp(&copy, &st, sizeof st), 0) << code;
  }
}

TEST(KovaSolvers, BlocksHoldTheSubstanceAfterARejectedPair) {
  State st = at_tp(300.0, 1e6, 11);
  State before = st;
  EXPECT_EQ(propzz(st, 14, 10), 21);
  EXPECT_EQ(std::memcmp(&before, &st, sizeof st), 0);
  EXPECT_EQ(kova::blocks.critzz.Tc, 647.286);
  EXPECT_EQ(kova::blocks.critzz.pc, 22089000.0);
  EXPECT_EQ(kova::blocks.limszz.Tmin, 273.0);
  EXPECT_EQ(kova::blocks.limszz.vmin, 0.00099);
  EXPECT_EQ(propzz(st, 20, 11), 21);
  EXPECT_EQ(kova::blocks.critzz.R, 488.20981);
}

// (T, P): x = 1 at and above Tc whatever the pressure; below Tc 0 or 1 by the saturation
// pressure, never between. The liquid's caloric values are shifted onto the saturated pair up to
// 0.997 Tc and left as the equation gives them above.
TEST(KovaSolvers, TemperaturePressurePhases) {
  EXPECT_EQ(at_tp(647.286, 5e7, 10).x, 1.0);
  EXPECT_EQ(at_tp(700.0, 1e5, 10).x, 1.0);
  EXPECT_EQ(at_tp(300.0, 1e7, 10).x, 0.0);
  EXPECT_EQ(at_tp(300.0, 1e3, 10).x, 1.0);
  // Shifted: at the saturated-liquid volume the liquid's h and s are the pair's.
  const State sat = at_tx(300.0, 0.0, 10);
  double P1, u1, h1, s1, P2, u2, h2, s2;
  const State liq = at_tp(300.0, 1e7, 10);
  kova::ph2oyy(300.0, P1, sat.v, u1, h1, s1);
  kova::ph2oyy(300.0, P2, liq.v, u2, h2, s2);
  EXPECT_NEAR(liq.h - h2, sat.h - h1, 1e-6);
  EXPECT_NEAR(liq.s - s2, sat.s - s1, 1e-9);
  EXPECT_NEAR(liq.u, liq.h - liq.P * liq.v, 1e-6);
  // Unshifted above 0.997 Tc.
  const double T = 0.998 * 647.286;
  const State near = at_tp(T, 2.5e7, 10);
  kova::ph2oyy(T, P1, near.v, u1, h1, s1);
  EXPECT_EQ(near.h, h1);
  EXPECT_EQ(near.s, s1);
}

// The (T, P) solver's volume search stops where the equation's pressure at the volume is within
// 1e-5 of the given one, so v, h and s belong to a pressure a little off P, an error that varies
// smoothly with T and P. Differences of the answers then obey the Maxwell relations
// (ds/dP)_T = -(dv/dT)_P and (dh/dP)_T = v - T (dv/dT)_P only to about 1e-4 to 2e-3 relative
// (water at 100 bar and 587 K, 300 bar and 897 K; n-butane at 2 bar and 308 K, 50 bar and
// 452 K). The equation itself holds them: at the exact root of the pressure they agree to about 1e-8.
TEST(KovaSolvers, MaxwellRelationsOfTemperaturePressureAnswers) {
  struct Case {
    int code;
    double T, P;
  } cases[] = {{10, 587.0, 100e5}, {10, 897.0, 300e5}, {23, 308.0, 2e5}, {23, 452.0, 50e5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.T) + " K " + std::to_string(c.P) + " Pa");
    const kova::RoutineSet* r = kova::substance(c.code);
    // The answer at (T, P), or the state at the exact root of the equation's pressure.
    auto state = [&](double T, double P, bool exact) {
      State st = at_tp(T, P, c.code);
      if (exact) {
        for (int i = 0; i < 20; ++i) {
          double Pk, P2, u, h, s;
          const double dv = 1e-7 * st.v;
          r->p(T, Pk, st.v, u, h, s);
          r->p(T, P2, st.v + dv, u, h, s);
          st.v -= (Pk - P) * dv / (P2 - Pk);
        }
        double Pk;
        r->p(T, Pk, st.v, st.u, st.h, st.s);
      }
      return st;
    };
    const State st = state(c.T, c.P, false);
    ASSERT_EQ(st.x, 1.0);
    double Pv, u, h, s;
    r->p(c.T, Pv, st.v, u, h, s);
    EXPECT_LT(rel(Pv, c.P), 1e-5);
    for (bool exact : {false, true}) {
      const double dT = 1e-5 * c.T, dP = 1e-5 * c.P;
      const double dsdP = (state(c.T, c.P + dP, exact).s - state(c.T, c.P - dP, exact).s) / (2 * dP);
      const double dhdP = (state(c.T, c.P + dP, exact).h - state(c.T, c.P - dP, exact).h) / (2 * dP);
      const double dvdT = (state(c.T + dT, c.P, exact).v - state(c.T - dT, c.P, exact).v) / (2 * dT);
      const double v = state(c.T, c.P, exact).v;
      const double bound = exact ? 2e-8 : 2e-3;
      EXPECT_LT(rel(dsdP, -dvdT), bound) << exact;
      EXPECT_LT(rel(dhdP, v - c.T * dvdT), bound) << exact;
    }
  }
}
