// The entry of libPolygas: names of pairs and outputs, the quality restriction, the kept
// state, information, bad input, the loading of a gas (record, file, failures) and a round
// trip over every single-phase input pair.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "entry_support.hpp"
#include "polygas/thermo/gas_properties.hpp"
#include "polygas/thermo/thermodynamics.hpp"
#include "polygas_fixtures.hpp"

namespace {

using namespace polygas_test;
constexpr double NA = -8888.8;

// An ideal gas given by a reference state (300 K, 1 atm, 0.9 m3/kg) instead of critical data.
GasSpec reference_state_gas() {
  GasSpec ref;
  ref.name = "refgas";
  ref.critical = false;
  ref.gas_type = 1;
  ref.t_ref = 300.0;
  ref.p_ref_atm = 1.0;
  ref.v_ref = 0.9;
  ref.transport = {"1", "1.8e-5", "1", "0.026"};
  return ref;
}

TEST(PolygasEntry, PairAndOutputNamesFoldOverEightCharacters) {
  const double T = prop("nitrogen", "PT", 1e5, 300.0, "T").value;
  EXPECT_DOUBLE_EQ(T, 300.0);
  const double v = prop("nitrogen", "PT", 1e5, 300.0, "v").value;
  for (const char* pair : {"Pt", "pt", "pT"}) {
    const Answer a = prop("nitrogen", pair, 1e5, 300.0, "V");
    EXPECT_EQ(a.msg, "No errors") << pair;
    EXPECT_DOUBLE_EQ(a.value, v) << pair;
  }
  // Eight characters count: a longer output name answers as its first eight.
  EXPECT_DOUBLE_EQ(prop("nitrogen", "pt", 1e5, 300.0, "D2P_DTDVxyz").value,
                   prop("nitrogen", "pt", 1e5, 300.0, "d2p_dtdv").value);
  const Answer suffixed = prop("nitrogen", "PT_liq", 1e5, 300.0, "T");
  EXPECT_EQ(suffixed.value, NA);
  EXPECT_EQ(suffixed.msg, "Polygas error: calculation as function of PT_liq not available.");
}

TEST(PolygasEntry, UnknownPairOutputAndKey) {
  struct Case {
    const char* pair;
    const char* out;
    const char* msg;
  } cases[] = {
      {"Tp", "T", "Polygas error: calculation as function of Tp not available."},
      {"xy", "T", "Polygas error: calculation as function of xy not available."},
      {"PT", "cp", "Polygas error: calculation of cp not available."},
      {"PT", "q  ", "Polygas error: calculation of q   not available."},
  };
  for (const Case& c : cases) {
    const Answer a = prop("nitrogen", c.pair, 1e5, 300.0, c.out);
    EXPECT_EQ(a.value, NA) << c.pair << c.out;
    EXPECT_EQ(a.msg, c.msg);
  }
  const Answer k = info("nitrogen", "T_low   ");
  EXPECT_EQ(k.value, NA);
  EXPECT_EQ(k.msg, "Polygas error: no info available for T_low.");
}

TEST(PolygasEntry, InformationKeysInAnyCase) {
  struct Case {
    const char* key;
    double value;
  } cases[] = {{"M_mol", 0.028014}, {"m_MOL", 0.028014}, {"T_CRIT", 126.2}, {"t_crit", 126.2}, {"P_crit", 3.39e6},
               // Where the record's cv0 = R (2.746692326 - 1.632186673e-3 T + 3.223478470e-6 T^2
               // - 1.404859274e-9 T^3) falls to 3/2 R, solved apart from the library.
               {"T_max", 1930.8367010817474}};
  for (const Case& c : cases) {
    const Answer a = info("nitrogen", c.key);
    EXPECT_EQ(a.msg, "No errors") << c.key;
    EXPECT_NEAR(a.value, c.value, 1e-9 * c.value) << c.key;  // Pc stored in atm, 10 digits
  }
}

// The range the information reports: from the lowest temperature of the saturation curve
// (below it the model knows no liquid) to where the heat-capacity fit falls below the
// 3/2 R of translation; a gas whose fit holds at every temperature (argon's constant
// cv0, hydrogen's rising polynomial) reports no T_max.
TEST(PolygasEntry, TemperatureRange) {
  const Answer lo = info("nitrogen", "t_min");
  EXPECT_EQ(lo.msg, "No errors");
  double t = 0.0, v = 0.0;
  ASSERT_TRUE(polygas::get_tv("Tq", 100.0, 1.0, t, v));  // loads the tables
  EXPECT_DOUBLE_EQ(lo.value, thermodynamics::state.tts.back() * gas_properties::gas.t_ref);
  EXPECT_NEAR(lo.value, 53.43, 0.01);
  for (const char* gas : {"argon", "hydrogen", "helium"}) {
    const Answer hi = info(gas, "T_max");
    EXPECT_EQ(hi.value, NA) << gas;
    EXPECT_EQ(hi.msg, "Polygas error: no info available for T_max.") << gas;
    EXPECT_GT(info(gas, "T_min").value, 0.0) << gas;
  }
  // The library answers a given temperature beyond the range (the core refuses it by the
  // information), but a state it solves for is kept inside, and a heat capacity that is
  // not positive is never answered: nitrogen's cv0 turns negative near 2250 K.
  const Answer hot = prop("nitrogen", "PT", 1e5, 2273.15, "cv");
  EXPECT_EQ(hot.value, NA);
  EXPECT_EQ(hot.msg, "Polygas error: state outside the range of the gas data (cv not positive).");
  const Answer beyond = prop("nitrogen", "PT", 1e3, 2000.0, "h");
  ASSERT_EQ(beyond.msg, "No errors");
  for (const char* pair : {"Ph", "Ps"}) {
    const Answer a = prop("nitrogen", pair, 1e3, pair[1] == 'h' ? beyond.value : prop("nitrogen", "PT", 1e3, 2000.0, "s").value, "T");
    EXPECT_EQ(a.value, NA) << pair;
    EXPECT_EQ(a.msg, std::string("Polygas error: no solution found for the state (") + char(pair[0] + 32) + pair[1] + ").") << pair;
  }
}

TEST(PolygasEntry, QualityOtherThanOneAnswersOnlyStateVariables) {
  // Every output at quality 1.
  for (const char* out : {"h", "s", "cv", "eta", "lambda", "T"}) {
    const Answer a = prop("nitrogen", "Tq", 100.0, 1.0, out);
    EXPECT_EQ(a.msg, "No errors") << out;
    EXPECT_NE(a.value, NA) << out;
  }
  // At 0.5 only T, P, v and d, also when the same state is asked for again.
  for (int round = 0; round < 2; ++round) {
    for (const char* out : {"t", "P", "v", "D"}) {
      const Answer a = prop("nitrogen", "Tq", 100.0, 0.5, out);
      EXPECT_EQ(a.msg, "No errors") << out;
      EXPECT_GT(a.value, 0.0) << out;
    }
    const Answer h = prop("nitrogen", "TQ", 100.0, 0.5, "h");
    EXPECT_EQ(h.value, NA);
    EXPECT_EQ(h.msg, "Polygas error: calculation as function of q, while q /= 1, only available for P, T, v or d.");
  }
  // A two-phase state is at the saturation pressure, not at the model's pressure of its volume.
  EXPECT_NEAR(prop("nitrogen", "Tq", 100.0, 0.5, "P").value, prop("nitrogen", "Tq", 100.0, 1.0, "P").value, 1e-3);
  // The mixture volume lies between the saturated volumes.
  const double vl = prop("nitrogen", "Tq", 100.0, 0.0, "v").value;
  const double vg = prop("nitrogen", "Tq", 100.0, 1.0, "v").value;
  EXPECT_NEAR(prop("nitrogen", "Tq", 100.0, 0.5, "v").value, 0.5 * (vl + vg), 1e-12 * vg);
  EXPECT_NEAR(prop("nitrogen", "Pq", prop("nitrogen", "Tq", 100.0, 1.0, "P").value, 0.25, "T").value, 100.0, 1e-4);
}

TEST(PolygasEntry, OneSolutionServesSeveralOutputs) {
  ASSERT_EQ(prop("nitrogen", "ph", 2e5, 3.1e5, "T").msg, "No errors");
  // The kept state is used as it stands: a second output of the same request does not solve again.
  polygas::state.t *= 2.0;
  const double T2 = prop("nitrogen", "ph", 2e5, 3.1e5, "T").value;
  const double T1 = prop("nitrogen", "ph", 2e5, 3.1e5 + 1.0, "T").value;
  EXPECT_NEAR(T2, 2.0 * T1, 1e-3 * T1);
}

TEST(PolygasEntry, InputOutOfRange) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case {
    const char* pair;
    double in1, in2;
  } cases[] = {{"PT", 0.0, 300.0},  {"PT", -1e5, 300.0}, {"PT", 1e5, 0.0},  {"PT", nan, 300.0}, {"PT", 1e5, inf},
               {"Tv", 300.0, 0.0},  {"Td", 300.0, -1.0}, {"Tq", 100.0, 1.5}, {"Pq", 5e5, -0.1}, {"ph", 1e5, nan},
               {"hs", inf, 7000.0}, {"du", -2.0, 1e5}};
  for (const Case& c : cases) {
    const Answer a = prop("nitrogen", c.pair, c.in1, c.in2, "T");
    EXPECT_EQ(a.value, NA) << c.pair << " " << c.in1 << " " << c.in2;
    EXPECT_EQ(a.msg, "Polygas error: input out of range.");
  }
}

TEST(PolygasEntry, GasesAreKeptUnderTheirWholeName) {
  TempFolder dir;
  GasSpec a;
  a.name = "methane12";
  a.m_mole = 16.043;
  GasSpec b = a;
  b.name = "methane1";
  b.m_mole = 20.0;
  dir.write("methane12.pgd", pgd_of(a));
  dir.write("methane1.pgd", pgd_of(b));
  EXPECT_NEAR(info("methane12", "m_mol").value, 0.016043, 1e-15);
  EXPECT_NEAR(info("methane1", "m_mol").value, 0.020, 1e-15);
  EXPECT_NEAR(info("methane12", "m_mol").value, 0.016043, 1e-15);
  // A long name is loaded once: the kept state of its request stays.
  ASSERT_EQ(prop("methane12", "PT", 1e5, 300.0, "T").msg, "No errors");
  EXPECT_EQ(polygas::state.pg_fluid, "methane12");
  polygas::state.t *= 2.0;
  EXPECT_NEAR(prop("methane12", "PT", 1e5, 300.0, "T").value, 600.0, 1e-9);
}

TEST(PolygasLoading, RecordWinsOverTheFile) {
  TempFolder dir(true);
  GasSpec g;
  g.m_mole = 30.0;
  dir.write("nitrogen.pgd", pgd_of(g));
  g.name = "testgas";
  dir.write("testgas.pgd", pgd_of(g));
  EXPECT_NEAR(info("nitrogen", "M_mol").value, 0.028014, 1e-15);
  EXPECT_NEAR(info("testgas", "M_mol").value, 0.030, 1e-15);
  // Both listed, the database's names first, nitrogen once.
  int n = 0;
  static char names[500 * 256];
  polygas_fluids(&n, names, 256);
  std::vector<std::string> list;
  for (int i = 0; i < n; ++i) list.push_back(trimmed(names + 256 * i, 256));
  EXPECT_EQ(std::count(list.begin(), list.end(), "nitrogen"), 1);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back(), "testgas");
  EXPECT_EQ(n, 13);
}

TEST(PolygasLoading, MissingGasOrNameThatIsNoFileName) {
  TempFolder dir;
  GasSpec g;
  dir.write("nitrogen.pgd", pgd_of(g));
  for (const char* name : {"xenon", "../nitrogen", "sub/nitrogen", ""}) {
    const Answer a = prop(name, "PT", 1e5, 300.0, "T");
    EXPECT_EQ(a.value, NA) << name;
    EXPECT_EQ(a.msg, " IOSTAT returned 2") << name;
    // A failed load answers information requests with the not-available value too.
    const Answer i = info(name, "T_crit");
    EXPECT_EQ(i.value, NA);
    EXPECT_EQ(i.msg, " IOSTAT returned 2");
  }
  // The next request loads again.
  EXPECT_EQ(prop("nitrogen", "PT", 1e5, 300.0, "T").value, 300.0);
}

TEST(PolygasLoading, ReferenceStateGasAndCriticalDataGas) {
  TempFolder dir;
  GasSpec crit;  // nitrogen-like, Peng-Robinson
  crit.name = "critgas";
  dir.write("critgas.pgd", pgd_of(crit));
  dir.write("refgas.pgd", pgd_of(reference_state_gas()));
  ASSERT_EQ(prop("critgas", "PT", 1e5, 300.0, "T").msg, "No errors");
  const auto& g = gas_properties::gas;
  EXPECT_NEAR(g.p_ref, 33.45669874 * 101325.0, 1e-6);
  ASSERT_EQ(prop("refgas", "PT", 1e5, 300.0, "T").msg, "No errors");
  const double rgas = 8314.0 / 28.014;
  EXPECT_NEAR(g.t_ref, 300.0, 1e-12);
  // The ideal gas: P v = R T.
  const double v = prop("refgas", "PT", 2e5, 450.0, "v").value;
  EXPECT_NEAR(2e5 * v, rgas * 450.0, 1e-9 * rgas * 450.0);
  EXPECT_DOUBLE_EQ(prop("refgas", "PT", 2e5, 450.0, "eta").value, 1.8e-5);
}

// ---- saturated phases and solved states ---------------------------------------------------

// The saturated volumes that the quality pairs give, at their temperature, are one-phase
// states of the pair (T, v) at the saturation pressure, whether they came from (T, q) or
// from (P, q); the volume halfway between them is two-phase.
TEST(PolygasEntry, SaturatedVolumesAreStatesOfTheirPhase) {
  struct Case {
    const char* gas;
    double T;  // K
  } cases[] = {{"nitrogen", 100.0},       {"nitrogen", 64.0},  {"nitrogen", 126.0},  {"carbon dioxide", 150.0},
               {"carbon dioxide", 300.0}, {"methane", 111.6},  {"water", 373.15},    {"water", 640.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gas) + " at " + std::to_string(c.T) + " K");
    const double ps = prop(c.gas, "tq", c.T, 1.0, "p").value;
    for (const char* pair : {"tq", "pq"}) {
      const double in1 = pair[0] == 't' ? c.T : ps;
      const double T = prop(c.gas, pair, in1, 0.0, "t").value;
      const double vl = prop(c.gas, pair, in1, 0.0, "v").value;
      const double vg = prop(c.gas, pair, in1, 1.0, "v").value;
      EXPECT_NEAR(T, c.T, 1e-12 * c.T) << pair;
      for (double v : {vl, vg}) {
        const Answer p = prop(c.gas, "tv", T, v, "p");
        EXPECT_EQ(p.msg, "No errors") << pair << " v " << v;
        EXPECT_NEAR(p.value, ps, 1e-9 * ps) << pair << " v " << v;
      }
      const Answer mid = prop(c.gas, "tv", T, 0.5 * (vl + vg), "p");
      EXPECT_EQ(mid.value, NA);
      EXPECT_EQ(mid.msg, "Polygas error: calculation as function of tv not available in the two-phase region.");
    }
  }
}

// (P, q) at low pressures, where the Newton iteration of the saturation solver at given
// pressure circles its solution: carbon dioxide at 141.7 K (2529 Pa), ammonia at 193.65 K.
TEST(PolygasEntry, PressureQualityAtLowPressures) {
  for (const auto& [gas, T] : {std::pair<const char*, double>{"carbon dioxide", 141.7}, {"ammonia", 193.65}}) {
    const double ps = prop(gas, "tq", T, 0.5, "p").value;
    const Answer back = prop(gas, "pq", ps, 0.5, "t");
    EXPECT_EQ(back.msg, "No errors") << gas;
    EXPECT_NEAR(back.value, T, 1e-9 * T) << gas;
    EXPECT_NEAR(prop(gas, "pq", ps, 0.0, "v").value, prop(gas, "tq", T, 0.0, "v").value, 1e-9) << gas;
  }
}

// A state that a solver reaches below the lowest temperature of the gas's saturation
// curve (53.4 K for the nitrogen record), or with the pressure rising with the volume, is
// no state of the gas; a temperature that is given is the caller's.
TEST(PolygasEntry, UnphysicalRootsAreRefused) {
  const std::string none = "Polygas error: no solution found for the state (";
  // A dilute gas at 40 K.
  const double v = prop("nitrogen", "tv", 40.0, 1.0, "v").value;
  const double p = prop("nitrogen", "tv", 40.0, 1.0, "p").value;
  ASSERT_GT(p, 0.0);
  // Its pressure lies on the saturation curve, and its volume between the saturated phases'
  // there: the (P, v) that the 40 K root shares names a two-phase state, and is refused as one.
  for (const char* pair : {"pv", "pd"}) {
    const Answer a = prop("nitrogen", pair, p, pair[1] == 'v' ? v : 1.0 / v, "t");
    EXPECT_EQ(a.value, NA) << pair;
    EXPECT_EQ(a.msg, std::string("Polygas error: calculation as function of ") + pair +
                         " not available in the two-phase region.");
  }
  EXPECT_EQ(prop("nitrogen", "pt", p, 40.0, "v").msg, "No errors");
  // Between the spinodals at 40 K (no saturation curve there): dp/dv > 0.
  double v_unstable = 0.0;
  for (double x = 0.0015; x < 0.02 && v_unstable == 0.0; x *= 1.05) {
    if (thermodynamics::dp__dt_dv(40.0 / gas_properties::gas.t_ref, x / gas_properties::gas.v_ref)[1] > 0.0)
      v_unstable = x;
  }
  ASSERT_GT(v_unstable, 0.0);
  const Answer u = prop("nitrogen", "tv", 40.0, v_unstable, "p");
  EXPECT_EQ(u.value, NA);
  EXPECT_EQ(u.msg, none + "tv).");
}

// ---- round trips -----------------------------------------------------------------------

struct Props {
  double P, T, v, d, h, s, u;
};

Props state_of(const std::string& gas, double P, double T) {
  Props p{};
  p.P = P;
  p.T = T;
  p.v = prop(gas, "PT", P, T, "v").value;
  p.d = prop(gas, "PT", P, T, "d").value;
  p.h = prop(gas, "PT", P, T, "h").value;
  p.s = prop(gas, "PT", P, T, "s").value;
  p.u = prop(gas, "PT", P, T, "u").value;
  EXPECT_EQ(prop(gas, "PT", P, T, "P").msg, "No errors");
  EXPECT_NEAR(prop(gas, "PT", P, T, "P").value, P, 1e-9 * P);
  return p;
}

void round_trip(const std::string& gas, double P, double T) {
  const Props x = state_of(gas, P, T);
  struct Pair {
    const char* name;
    double in1, in2;
  };
  const Pair pairs[] = {{"Tv", x.T, x.v}, {"Td", x.T, x.d}, {"Pv", x.P, x.v}, {"Pd", x.P, x.d}, {"Ph", x.P, x.h},
                        {"Ps", x.P, x.s}, {"Ts", x.T, x.s}, {"vh", x.v, x.h}, {"vs", x.v, x.s}, {"vu", x.v, x.u},
                        {"dh", x.d, x.h}, {"ds", x.d, x.s}, {"du", x.d, x.u}, {"hs", x.h, x.s}};
  for (const Pair& p : pairs) {
    const Answer a = prop(gas, p.name, p.in1, p.in2, "P");
    const Answer b = prop(gas, p.name, p.in1, p.in2, "T");
    EXPECT_EQ(a.msg, "No errors") << gas << " " << p.name << " at " << P << " Pa, " << T << " K";
    EXPECT_NEAR(a.value, P, 1e-8 * P) << gas << " " << p.name << " at " << P << " Pa, " << T << " K";
    EXPECT_NEAR(b.value, T, 1e-8 * T) << gas << " " << p.name << " at " << P << " Pa, " << T << " K";
  }
}

TEST(PolygasRoundTrip, NitrogenOverGasLiquidAndSupercriticalStates) {
  // (P, T): dilute and dense gas, supercritical, vapour below the critical temperature,
  // compressed liquid, high pressure.
  const double states[][2] = {{1e5, 300.0},  {1e5, 1000.0}, {1e7, 300.0},  {5e6, 150.0},  {1e5, 100.0},
                              {1e4, 70.0},   {1e6, 80.0},   {5e7, 100.0},  {3e8, 500.0},  {1e3, 1900.0}};
  for (const auto& s : states) round_trip("nitrogen", s[0], s[1]);
}

// Dense and near-critical states of shipped gases whose (h, s) the isentrope's start from
// the ideal-gas-like pressure did not reach: the two-variable Newton then settled where the
// heat-capacity fit no longer holds and answered another state (methane at 92 MPa came
// back at 282 MPa, 186 K, with "No errors").
TEST(PolygasRoundTrip, DenseAndNearCriticalStatesOfShippedGases) {
  round_trip("methane", 9.2e7, 290.0);
  round_trip("oxygen", 5.04e6, 156.15);
  round_trip("carbon monoxide", 7.6e6, 146.5);
}

// States over the whole range of shipped gases where Newton's method from the solvers'
// ideal-gas-like starts ran beyond the range (where the heat-capacity fit turns over and h,
// u or s reach the given value a second time) or below it, and the state was refused: hot
// dilute gases at fixed volume, the isentrope near the top of the range, compressed liquids
// at the lowest temperature, dense states on the critical isotherm.
TEST(PolygasRoundTrip, StatesAtTheEndsOfTheRangeOfShippedGases) {
  struct State {
    const char* gas;
    double P, T;
  } const states[] = {
      {"methane", 1e5, 1300.0},          {"methane", 9.2e7, 1437.0},   {"methane", 1e3, 2727.0},
      {"ammonia", 1e5, 1890.0},          {"ammonia", 1e5, 2381.0},     {"water", 1e5, 3372.0},
      {"helium", 208.9, 1.501},          {"hydrogen", 1.2e3, 10.6},    {"nitrogen", 2.64e5, 53.44},
      {"carbon monoxide", 3.2e3, 56.27}, {"argon", 1.0586e7, 150.8},   {"carbon dioxide", 1.6e7, 304.1},
      {"oxygen", 4.6e3, 65.46},          {"propane", 1.09e5, 172.23},  {"ethane", 3.5e6, 431.0},
  };
  for (const State& s : states) round_trip(s.gas, s.P, s.T);
}

// Vapours close to the critical temperature, below or near the vapour pressure: the
// isotherm's tangent at the saturated vapour is shallow and Newton's method for the volume
// stepped far beyond the root and failed ("ERROR: in v__P_T"), for (P, T) itself and for
// the pairs whose searches go through it.
TEST(PolygasRoundTrip, VapoursNearTheCriticalTemperature) {
  struct State {
    const char* gas;
    double P, T;
  } const states[] = {
      {"nitrogen", 1.68e6, 126.0},   {"nitrogen", 1.0434e6, 104.37}, {"argon", 1.5758e6, 124.71},
      {"methane", 1.4642e6, 157.46}, {"ammonia", 1.0925e7, 403.33},  {"water", 6.3478e6, 552.59},
  };
  for (const State& s : states) round_trip(s.gas, s.P, s.T);
}

// (T, s) of a liquid: Newton's method for the volume started from the ideal-gas volume,
// which for the Martin-Hou model of nitrogen lies far below the smallest volume, and failed
// ("ERROR: in v__s_T") for every liquid state at 95 K.
TEST(PolygasRoundTrip, LiquidByTemperatureAndEntropy) {
  TempFolder dir;
  GasSpec g;
  g.name = "mhgas";
  g.gas_type = 3;
  dir.write("mhgas.pgd", pgd_of(g));
  const double states[][2] = {{339.0, 94.75}, {1e5, 94.75}, {2.2e7, 94.75}, {7.4e6, 124.6}, {2.2e7, 163.9}};
  for (const auto& st : states) {
    const double P = st[0], T = st[1];
    const Answer s = prop("mhgas", "PT", P, T, "s");
    ASSERT_EQ(s.msg, "No errors") << P << " Pa, " << T << " K";
    const double P0 = prop("mhgas", "PT", P, T, "P").value;
    const Answer p = prop("mhgas", "Ts", T, s.value, "P");
    EXPECT_EQ(p.msg, "No errors") << P << " Pa, " << T << " K";
    EXPECT_NEAR(p.value, P0, 1e-8 * P0) << P << " Pa, " << T << " K";
  }
}

// Gases at a few pascal: the volume at (P, T) was Newton's answer (residual 1e-9 of the
// reference pressure) with one more step, which at 4 Pa left 3e-5 of the volume, and (P, T),
// (P, h) and (P, s) came back 3e-5 away with "No errors".
TEST(PolygasRoundTrip, GasesAtAFewPascal) {
  round_trip("water", 3.954, 445.23);
  round_trip("water", 7.175, 459.41);
  round_trip("nitrogen", 0.3991, 69.18);
  round_trip("oxygen", 1.8, 123.84);
}

// Vapours below some 1e-4 Pa under the critical temperature: Newton's method from the
// saturated vapour stopped where its absolute residual (1e-9 of the reference pressure)
// was met, some 1e-3 Pa, and the steps after it only doubled the volume, so (P, T) came
// back with volumes 12 to 50 times below the gas law's (nitrogen at 1e-6 Pa and 101 K:
// 2.4e9 m3/kg for 3.0e10) and "No errors"; the other pairs then failed on those states.
TEST(PolygasRoundTrip, VapoursBelowAMillipascal) {
  struct State {
    const char* gas;
    double T;
  } const states[] = {{"nitrogen", 100.96}, {"water", 517.68}, {"methane", 152.44}, {"hydrogen", 26.56},
                      {"carbon dioxide", 243.28}, {"ammonia", 325.44}};
  for (const State& s : states) {
    const double R = 8314.0 / (1000.0 * info(s.gas, "m_mol").value);  // the record's gas constant
    for (const double P : {1e-4, 1e-6, 1e-9, 1e-12}) {
      const Answer v = prop(s.gas, "PT", P, s.T, "v");
      ASSERT_EQ(v.msg, "No errors") << s.gas << " at " << P << " Pa";
      // So far below the vapour pressure the gas is ideal to far better than 1e-9.
      EXPECT_NEAR(v.value, R * s.T / P, 1e-9 * R * s.T / P) << s.gas << " at " << P << " Pa";
      round_trip(s.gas, P, s.T);
    }
  }
}

// The ends of the range are states like any other. At the lowest temperature, given as
// the information reports it, the reduced temperature can come out one unit in the last
// place below the saturation table's first point: (P, T) then found no vapour pressure
// and took the vapour root above it (carbon dioxide at 7380 Pa), and the solved pairs
// refused the corner states as lying below the range. (P, q) refused the vapour pressure
// at the lowest temperature ("Pressure out of range": the table's first point is solved
// to 1e-6 only, the refined curve lies a little below it).
TEST(PolygasRoundTrip, StatesAtTheEndsOfTheRange) {
  for (const char* gas : {"carbon dioxide", "helium", "nitrogen", "methane", "ammonia"}) {
    const double lo = info(gas, "t_min").value;
    const Answer ps = prop(gas, "Tq", lo, 0.0, "p");
    ASSERT_EQ(ps.msg, "No errors") << gas;
    const double vl = prop(gas, "Tq", lo, 0.0, "v").value;
    const Answer v = prop(gas, "PT", 3.0 * ps.value, lo, "v");
    EXPECT_EQ(v.msg, "No errors") << gas;
    EXPECT_LT(v.value, vl) << gas << ": a liquid above the vapour pressure";
    for (const double q : {0.0, 1.0}) {
      const Answer t = prop(gas, "Pq", ps.value, q, "t");
      EXPECT_EQ(t.msg, "No errors") << gas << " " << q;
      EXPECT_NEAR(t.value, lo, 1e-9 * lo) << gas << " " << q;
    }
    for (const double f : {3.0, 0.3}) round_trip(gas, f * ps.value, lo);
    const Answer hi = info(gas, "t_max");
    if (hi.msg == "No errors")
      for (const double P : {1e3, 1e5, 1e7}) round_trip(gas, P, hi.value);
  }
}

TEST(PolygasRoundTrip, ReferenceStateIdealGas) {
  TempFolder dir;
  dir.write("refgas.pgd", pgd_of(reference_state_gas()));
  const double states[][2] = {{1e5, 300.0}, {1e3, 50.0}, {1e8, 1000.0}, {2e5, 500.0}};
  for (const auto& s : states) round_trip("refgas", s[0], s[1]);
}

}  // namespace
