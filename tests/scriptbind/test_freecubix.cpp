// freeCubix through the flat interface: its records with their own and with the
// caller's fractions, every input pair back to its state in internal and SI
// units, the core's derived properties, information, the fitting entry and the
// library's texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"
#include "scriptbind/pairs_back.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

// The pairs a freeCubix state is fed back through (the library has no (T, h) or (T, u) solver).
const std::vector<std::string> kPairs = {"Pv", "Pd", "Ph", "Ps", "Pu", "Tv", "Td", "Ts",
                                         "vh", "vs", "vu", "dh", "ds", "du", "hs"};

struct Case {
  std::vector<std::string> names;
  std::vector<double> fractions;
  const char* units;
  double P, T;  // a one-phase state in the unit set
  double q_T;   // a temperature inside the two-phase region
};

// Every record is one of these shapes: a pure record, a binary by its name
// alone, a binary with the caller's fractions.
TEST(FlatFreecubix, EveryPairBackToItsState) {
  const Case cases[] = {
      {{"benzene"}, {1.0}, "EX", 30.0, 326.85, 106.85},
      {{"benzene+toluene"}, {1.0}, "EX", 30.0, 326.85, 106.85},
      {{"benzene+toluene", "toluene"}, {0.4, 0.6}, "EX", 30.0, 326.85, 106.85},
      {{"benzene+toluene", "toluene"}, {0.4, 0.6}, "SI", 30e5, 600.0, 380.0},
      {{"methanol+water", "water"}, {0.3, 0.7}, "EX", 2.0, 50.0, 95.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names[0] + " " + c.units + " " + std::to_string(c.names.size()));
    Field msg(200);
    use_units(c.units, msg);
    ASSERT_EQ(msg.text(), "No errors");
    select("freeCubix", c.names, c.fractions, msg);
    ASSERT_EQ(msg.text(), "No errors");
    expect_every_pair_back(c.P, c.T, kPairs, 1e-7 * c.P, 1e-6, msg);
    // The core's cp from the model's state against differences of h at constant P.
    const double dT = 1e-3;
    const double cp = prop("cp", "PT", c.P, c.T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const double dh = prop("h", "PT", c.P, c.T + dT, msg) - prop("h", "PT", c.P, c.T - dT, msg);
    EXPECT_NEAR(cp, dh / (2 * dT), 1e-5 * cp);
    // Two-phase: the quality pairs meet at the same state.
    const double Pq = prop("P", "Tq", c.q_T, 0.5, msg);
    ASSERT_EQ(msg.text(), "No errors");
    EXPECT_NEAR(prop("T", "Pq", Pq, 0.5, msg), c.q_T, 1e-6);
    if (c.names[0] != "methanol+water") {  // (v, q): see the next test
      const double vq = prop("v", "Tq", c.q_T, 0.5, msg);
      EXPECT_NEAR(prop("T", "vq", vq, 0.5, msg), c.q_T, 1e-6);
    }
    EXPECT_EQ(prop("q", "Tq", c.q_T, 0.5, msg), 0.5);
  }
}

TEST(FlatFreecubix, InformationVersionAndFitting) {
  Field msg(200);
  use_units("EX", msg);
  select("freeCubix", {"benzene+toluene", "toluene"}, {0.4, 0.6}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  // The weighted critical temperature (benzene 562.2 K, toluene 591.8 K).
  EXPECT_NEAR(tcrit(msg.data(), msg.len()), 0.4 * 562.2 + 0.6 * 591.8 - 273.15, 1e-9);
  EXPECT_EQ(msg.text(), "No errors");
  EXPECT_NEAR(mmol(msg.data(), msg.len()), (0.4 * 78.114 + 0.6 * 92.141) / 1000, 1e-9);
  std::array<int, 4> v{};
  In name("freeCubix");
  version(name.data(), v.data(), msg.data(), name.len(), msg.len());
  EXPECT_EQ(v, (std::array<int, 4>{2, 2, 1, 34}));
  // The vapour pressure of component 1 with a trial kappa1: benzene boils near
  // 80 degC; kappa1 changes it; above Tc the library's text.
  select("freeCubix", {"benzene"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  const double k1 = 0.07019, T = 80.0;
  double psat = 0;
  psat_k1(&k1, &T, &psat, msg.data(), msg.len());
  EXPECT_EQ(msg.text(), "No errors");
  EXPECT_NEAR(psat, 1.013, 0.03);
  const double other = 0.2;
  double psat2 = 0;
  psat_k1(&other, &T, &psat2, msg.data(), msg.len());
  EXPECT_LT(psat2, psat);
  const double hot = 300.0;
  psat_k1(&k1, &hot, &psat, msg.data(), msg.len());
  EXPECT_EQ(msg.text(), "Error in freeCubix. Calc_Psat: T > Tc and saturation requested");
  EXPECT_EQ(psat, NA);
}

TEST(FlatFreecubix, TextsOfTheAdapter) {
  Field msg(200);
  use_units("EX", msg);
  select("freeCubix", {"benzene"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  EXPECT_EQ(prop("h", "PT_liq", 1.0, 20.0, msg), NA);
  EXPECT_EQ(msg.text(), "Error in freeCubix: calculation of properties as function of PT_liq not available.");
  EXPECT_EQ(prop("h", "PT", 1.0, 1000.0, msg), NA);
  EXPECT_EQ(msg.text(), "Error in freeCubix. Temperature out of range for this fluid, T > Tmax (= 1000.00 K)...");
  EXPECT_TRUE(msg.guard_intact());
}

// A saturated or two-phase state given by a temperature below the fluid's lowest
// one is refused as (T, P) refuses it: a mixture's bubble and dew points there
// were extrapolated and answered.
TEST(FlatFreecubix, QualityStatesBelowTheLowestTemperature) {
  Field msg(200);
  use_units("EX", msg);
  for (const std::vector<std::string>& names :
       {std::vector<std::string>{"benzene+toluene"}, std::vector<std::string>{"methanol+water"},
        std::vector<std::string>{"propane"}}) {
    select("freeCubix", names, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors") << names[0];
    const double t_min = tmin(msg.data(), msg.len());
    ASSERT_EQ(msg.text(), "No errors");
    for (const double below : {0.01, 1.0}) {
      for (const double q : {0.0, 0.5, 1.0}) {
        EXPECT_EQ(prop("h", "Tq", t_min - below, q, msg), NA) << names[0] << " " << below << " " << q;
        EXPECT_EQ(msg.text().rfind("Error in freeCubix. Temperature out of range for this fluid, T < Tmin", 0), 0u)
            << names[0] << " " << below << " " << q << ": " << msg.text();
      }
    }
    // At the lowest temperature itself the saturated states stand.
    for (const double q : {0.0, 1.0}) {
      EXPECT_NE(prop("h", "Tq", t_min, q, msg), NA) << names[0] << " " << q;
      EXPECT_EQ(msg.text(), "No errors") << names[0] << " " << q;
    }
  }
}

}  // namespace

// Every record of the suite by its name alone answers a state above its
// critical temperature; for the pure records it comes back from every input
// pair (the binaries' pairs are in the tests above).
TEST(FlatFreecubix, EveryRecordOverEveryPair) {
  std::vector<std::string> records;
  for (const auto& e : std::filesystem::directory_iterator(ENTHALPIX_SOURCE_DIR "/data/fluids"))
    if (e.path().extension() == ".cbx") records.push_back(e.path().stem().string());
  ASSERT_EQ(records.size(), 29u);
  Field msg(200);
  use_units("EX", msg);
  for (const std::string& r : records) {
    SCOPED_TRACE(r);
    select("freeCubix", {r}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const double T = tcrit(msg.data(), msg.len()) + 30, P = pcrit(msg.data(), msg.len()) / 3;
    if (r.find('+') != std::string::npos) {
      EXPECT_FALSE(values_at(P, T, msg).empty());
      continue;
    }
    expect_every_pair_back(P, T, kPairs, 1e-7 * P, 1e-6, msg);
  }
}

// The binary records by name: a compressed liquid at 2 bar and 0.6 of the
// pseudo-critical temperature, and a gas 30 K above it at a third of the
// pseudo-critical pressure, come back from the pairs that need no dew point;
// at every state each pair answers either its state or an error with -8888.8
// (the dew-point searches of the strongly non-ideal pairs fail in much of the
// gas region), never another state.
TEST(FlatFreecubix, BinaryRecordsEveryPairBackOrAnError) {
  std::vector<std::string> records;
  for (const auto& e : std::filesystem::directory_iterator(ENTHALPIX_SOURCE_DIR "/data/fluids"))
    if (e.path().extension() == ".cbx" && e.path().stem().string().find('+') != std::string::npos)
      records.push_back(e.path().stem().string());
  ASSERT_EQ(records.size(), 8u);
  Field msg(200);
  use_units("EX", msg);
  const std::string bounded_pairs[] = {"Pv", "Pd", "Ph", "Ps", "Pu", "Tv", "Td"};
  for (const std::string& r : records) {
    select("freeCubix", {r}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors") << r;
    const double tc = tcrit(msg.data(), msg.len()) + 273.15, pc = pcrit(msg.data(), msg.len());
    const struct {
      double T, P;  // degC, bar
      bool without_dew_point;  // answered by the pairs that need none
    } states[] = {{0.6 * tc - 273.15, 2.0, true},
                  {tc + 30 - 273.15, pc / 3, true},
                  {0.8 * tc - 273.15, 0.02 * pc, false}};
    for (const auto& st : states) {
      SCOPED_TRACE(r + " T " + std::to_string(st.T) + " P " + std::to_string(st.P));
      const double h = prop("h", "PT", st.P, st.T, msg);
      if (!st.without_dew_point && msg.text() != "No errors") {  // below such a gas's dew pressure (T, P) fails too
        EXPECT_EQ(h, NA);
        EXPECT_EQ(msg.text().rfind("Error in freeCubix. ", 0), 0u) << msg.text();
        continue;
      }
      const std::map<char, double> at = values_at(st.P, st.T, msg);
      if (at.empty()) continue;
      for (const Back& b : feed_back(at, kPairs, msg)) {
        const std::string& pair = b.pair;
        if (b.msg_T == "No errors") {
          EXPECT_NEAR(b.T, st.T, 1e-6) << pair;
          EXPECT_EQ(b.msg_P, "No errors") << pair;
          EXPECT_NEAR(b.P, st.P, 1e-7 * st.P) << pair;
        } else {
          EXPECT_EQ(b.T, NA) << pair;
          EXPECT_EQ(b.P, NA) << pair;
          EXPECT_EQ(b.msg_T.rfind("Error in freeCubix. ", 0), 0u) << pair << ": " << b.msg_T;
        }
        if (st.without_dew_point &&
            std::find(std::begin(bounded_pairs), std::end(bounded_pairs), pair) != std::end(bounded_pairs)) {
          EXPECT_EQ(b.msg_T, "No errors") << pair;
        }
      }
    }
  }
}

// Liquids of ethanol/n-heptane from their volume and an energy: the flash of this
// strongly non-ideal pair finds no state below about 265 K and fails at single
// temperatures just inside its bubble line, where a liquid's isochore runs a
// fraction of a kelvin below the state. The searches failed at their lower end or
// inside their bracket ("Bracket: no convergence", "Calc_Flash: no convergence on
// internal loop") for liquids at 1 bar from -29 to 27 C and at 112 C, 40 bar; (h, s)
// the same where its search over P met the failing states below a liquid's pressure.
TEST(FlatFreecubix, LiquidsOfAStronglyNonIdealRecordFromVolumeAndEnergy) {
  Field msg(200);
  use_units("EX", msg);
  select("freeCubix", {"ethanol+n-heptane"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  const struct {
    double T, P;  // degC, bar
  } states[] = {{-29.15, 1}, {-3.15, 1}, {26.85, 1}, {111.967, 39.96}};
  for (const auto& st : states) {
    SCOPED_TRACE(std::to_string(st.T) + " C, " + std::to_string(st.P) + " bar");
    ASSERT_FALSE(values_at(st.P, st.T, msg).empty());
    expect_every_pair_back(st.P, st.T, {"vh", "vs", "vu", "hs"}, 1e-7 * st.P, 1e-6, msg);
  }
}

// Gases of records whose mixing rule makes h, u and s fall again along an isochore
// above about 850 K (cv < 0 there: no stable state): (v, h) and (v, u) answered the
// state there with the given v and h, methanol/benzene at 210 C, 32 bar as 615 C,
// 108 bar. The search is repeated below the first unstable temperature.
TEST(FlatFreecubix, IsochoricPairsAnswerTheStableState) {
  Field msg(200);
  use_units("EX", msg);
  const struct {
    const char* record;
    double T, P;  // degC, bar
  } states[] = {{"methanol+benzene", 210.51, 32.45}, {"methanol+benzene", 274.998, 71.39},
                {"benzene+ethanol", 211.095, 27.575}};
  for (const auto& st : states) {
    SCOPED_TRACE(std::string(st.record) + " " + std::to_string(st.T) + " C, " + std::to_string(st.P) + " bar");
    select("freeCubix", {st.record}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    ASSERT_FALSE(values_at(st.P, st.T, msg).empty());
    expect_every_pair_back(st.P, st.T, {"vh", "vu", "vs"}, 1e-7 * st.P, 1e-6, msg);
  }
}

// Wet states of ethanol/n-heptane from their volume and an energy: the isochore
// crosses the temperatures where the record's flash fails or converges on a split
// of no phase the model has, and the searches answered "Bracket: no convergence";
// so did (v, q).
TEST(FlatFreecubix, WetStatesOfAStronglyNonIdealRecordFromVolumeAndEnergy) {
  Field msg(200);
  use_units("EX", msg);
  select("freeCubix", {"ethanol+n-heptane"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  for (const double T : {17.31, 41.0}) {
    for (const double q : {0.2, 0.8}) {
      SCOPED_TRACE(std::to_string(T) + " C, q " + std::to_string(q));
      const double v = prop("v", "Tq", T, q, msg);
      ASSERT_EQ(msg.text(), "No errors");
      const std::pair<const char*, double> pairs[] = {
          {"vh", prop("h", "Tq", T, q, msg)}, {"vs", prop("s", "Tq", T, q, msg)}, {"vu", prop("u", "Tq", T, q, msg)}};
      for (const auto& [pair, w] : pairs) {
        EXPECT_NEAR(prop("T", pair, v, w, msg), T, 1e-6) << pair;
        EXPECT_EQ(msg.text(), "No errors") << pair;
        EXPECT_NEAR(prop("q", pair, v, w, msg), q, 1e-6) << pair;
      }
      // (v, q): its search started from the state at the lowest pressure, where the flash finds none.
      EXPECT_NEAR(prop("T", "vq", v, q, msg), T, 1e-6);
      EXPECT_EQ(msg.text(), "No errors");
    }
  }
}

// (T, v) of ethanol/n-heptane at 243.2 K between its bubble and dew volumes: the
// flash's volume jumps from the liquid's 0.00114 m3/kg at the bubble point to a
// split of 81 m3/kg 0.3 Pa below it, and the search closed on the jump: v 0.001237
// answered q 0.82 with a split's enthalpy and "No errors". No state has that volume.
TEST(FlatFreecubix, TvRefusesAVolumeOnTheFlashsJump) {
  Field msg(200);
  use_units("SI", msg);
  select("freeCubix", {"ethanol+n-heptane"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  EXPECT_EQ(prop("q", "Tv", 243.2, 0.0012371915552855028, msg), NA);
  EXPECT_EQ(msg.text(), "Error in freeCubix. Bracket: no convergence");
  // Volumes the flash reaches on either side still answer.
  for (const double v : {0.00114, 81.0}) {
    EXPECT_NE(prop("q", "Tv", 243.2, v, msg), NA) << v;
    EXPECT_EQ(msg.text(), "No errors") << v;
  }
}
