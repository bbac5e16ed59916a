// The state solvers through the real-fluid entry: round trips from (T, P) states through every
// input pair, the two-phase lever-rule states, the compressed liquids of the saturated-liquid
// model, the error codes, and the shared blocks after a rejected pair.
#include <gtest/gtest.h>

#include <cmath>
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
  double p_floor;  // saturation pressure at Tmin + 0.01 K
  const TP* states;
  std::size_t n;
};
const Substance kSubstances[] = {
    {"water", 10, 461.51, 604.7, kWaterStates, std::size(kWaterStates)},
    {"ammonia", 11, 488.20981, 8654.1, kAmmoniaStates, std::size(kAmmoniaStates)},
};

std::string where(const Substance& sub, const Pair& p, const State& ref) {
  return std::string(sub.name) + " " + p.name + " from T=" + std::to_string(ref.T) +
         " P=" + std::to_string(ref.P);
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
      for (const Pair& p : kPairs) {
        // The (h, s) search starts at the saturation pressure 0.01 K above Tmin and never goes
        // below it.
        if (p.code == 13 && ref.P < sub.p_floor) continue;
        State st;
        st.*p.a = ref.*p.a;
        st.*p.b = ref.*p.b;
        const int err = propzz(st, p.code, sub.code);
        EXPECT_EQ(err, 0) << where(sub, p, ref);
        if (err != 0) continue;
        EXPECT_TRUE(all_valid(st)) << where(sub, p, ref);
        const bool hs = p.code == 13;
        const double Ptol = 1e-4 * ref.P + (hs ? 2e-5 * std::fabs(ref.h) / ref.v : 0.0);
        EXPECT_NEAR(st.T, ref.T, hs ? 0.05 : 5e-3) << where(sub, p, ref);
        EXPECT_NEAR(st.P, ref.P, Ptol) << where(sub, p, ref);
        EXPECT_NEAR(st.v, ref.v, (hs ? 1e-4 : 2e-5) * ref.v) << where(sub, p, ref);
        EXPECT_NEAR(st.h, ref.h, (hs ? 1e-5 : 2e-5) * sub.R * ref.T + 1e-5 * std::fabs(ref.h))
            << where(sub, p, ref);
        EXPECT_NEAR(st.s, ref.s, 2e-4 * sub.R) << where(sub, p, ref);
        EXPECT_NEAR(st.u, st.h - st.P * st.v, hs ? 2e-5 * std::fabs(ref.h) : 2e-5 * sub.R * ref.T) << where(sub, p, ref);
        EXPECT_EQ(st.x, ref.x) << where(sub, p, ref);
        EXPECT_NEAR(st.dPdT, ref.dPdT, 1e-3 * std::fabs(ref.dPdT)) << where(sub, p, ref);
      }
    }
  }
}
