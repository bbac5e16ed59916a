// One state, several routes: the property set, the single-property functions, calcprop
// and the phase-suffixed pairs answer the same values for the same state.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"
#include "scriptbind/property_set.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

using Single = double(const char*, const double*, const double*, char*, const int*, const int*);

double single(Single* fn, const std::string& spec, double in1, double in2, Field& msg) {
  In s(spec);
  return fn(s.data(), &in1, &in2, msg.data(), s.len(), msg.len());
}

// A one-phase state asked for as its liquid or its vapour ("PT_liq", "PT_vap") is the
// state itself, as every model answers it: a PCP-SAFT pure fluid refused both phases,
// and a one-phase mixture the phase it does not have, with "the model gave no finite
// value" (the phase's composition was 0: infinite volumes), while the single functions
// answered -8888.8 for v, h and cv with "No errors".
TEST(FlatRoutes, PhaseOfAOnePhaseStateIsTheState) {
  struct Case {
    const char* model;
    std::vector<std::string> names;
    std::vector<double> fractions;
    double P, T;  // bar, degC
  } cases[] = {
      {"PCP-SAFT", {"propane"}, {1.0}, 10.0, 20.0},                   // liquid
      {"PCP-SAFT", {"propane"}, {1.0}, 1.0, 20.0},                    // vapour
      {"sPCP-SAFT", {"propane"}, {1.0}, 10.0, 20.0},                  // liquid
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, 100.0, 0.0},  // liquid
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, 1.0, 50.0},   // vapour
      {"Cubix", {"propane"}, {1.0}, 10.0, 20.0},
  };
  const int members[] = {AllProps::P, AllProps::T, AllProps::v, AllProps::d, AllProps::h,
                         AllProps::s, AllProps::u, AllProps::q, AllProps::cv, AllProps::cp, AllProps::c};
  for (const Case& k : cases) {
    Field msg(120);
    select(k.model, k.names, k.fractions, msg);
    ASSERT_EQ(msg.text(), "No errors") << k.model;
    for (const char* basis : {"PerMass", "PerMole"}) {
      use_units("EX", basis, msg);
      ASSERT_EQ(msg.text(), "No errors");
      const AllProps state = all("PT", k.P, k.T, msg);
      ASSERT_EQ(msg.text(), "No errors");
      for (const char* spec : {"PT_liq", "PT_vap"}) {
        SCOPED_TRACE(std::string(k.model) + " " + k.names[0] + " " + std::to_string(k.names.size()) + " " + basis +
                     " " + spec + " " + std::to_string(k.P) + " bar " + std::to_string(k.T) + " C");
        const AllProps phase = all(spec, k.P, k.T, msg);
        ASSERT_EQ(msg.text(), "No errors");
        for (int i : members) EXPECT_EQ(phase[i], state[i]) << "member " << i;
        struct {
          Single* fn;
          int member;
        } singles[] = {{specvolume, AllProps::v}, {density, AllProps::d},  {enthalpy, AllProps::h},
                       {entropy, AllProps::s},    {intenergy, AllProps::u}, {heatcapv, AllProps::cv},
                       {heatcapp, AllProps::cp}};
        for (const auto& f : singles) {
          EXPECT_EQ(single(f.fn, spec, k.P, k.T, msg), state[f.member]) << "member " << f.member;
          EXPECT_EQ(msg.text(), "No errors");
        }
      }
    }
  }
  Field msg(120);
  use_units("EX", "PerMass", msg);
}

// A phase suffix on the pairs other than (P, T) of a PCP-SAFT two-phase state: the
// solvers answer the state as a whole, and the request gave that whole state per kg
// of the named phase, with the phase's cv at the whole state's volume (methane/propane
// 20 bar, 0 C: Tq_liq 0.0163 m3/kg, the liquid 0.0020, the mixture 0.0222; pure
// propane Tq_liq the two-phase state). The named phase is the one PT_liq / PT_vap
// (mixture) or the saturated state (pure fluid) answers.
TEST(FlatRoutes, PhaseOfATwoPhaseStateByEveryPair) {
  struct Case {
    const char* model;
    std::vector<std::string> names;
    std::vector<double> fractions;
    double P, T;  // bar, degC: a mixture's two-phase state; for a pure fluid P is found from (T, q)
  } cases[] = {
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, 20.0, 0.0},
      {"sPCP-SAFT", {"propane", "n-butane"}, {0.5, 0.5}, 10.0, 50.0},
      {"PCP-SAFT", {"propane"}, {1.0}, 0.0, 20.0},
  };
  const int members[] = {AllProps::P, AllProps::T, AllProps::v, AllProps::h, AllProps::s, AllProps::u,
                         AllProps::cv, AllProps::c};
  for (const Case& k : cases) {
    Field msg(120);
    select(k.model, k.names, k.fractions, msg);
    ASSERT_EQ(msg.text(), "No errors") << k.model;
    const bool pure = k.names.size() == 1;
    for (const char* basis : {"PerMass", "PerMole"}) {
      use_units("EX", basis, msg);
      const AllProps state = pure ? all("Tq", k.T, 0.4, msg) : all("PT", k.P, k.T, msg);
      ASSERT_EQ(msg.text(), "No errors");
      ASSERT_GT(state[AllProps::q], 0.0);
      ASSERT_LT(state[AllProps::q], 1.0);
      const double P = state[AllProps::P], T = state[AllProps::T];
      for (const char* suffix : {"_liq", "_vap"}) {
        const bool liquid = suffix[1] == 'l';
        const AllProps phase =
            pure ? all("Tq", T, liquid ? 0.0 : 1.0, msg) : all(std::string("PT") + suffix, P, T, msg);
        ASSERT_EQ(msg.text(), "No errors");
        struct {
          const char* pair;
          double in1, in2;
        } pairs[] = {{"Tq", T, state[AllProps::q]},
                     {"Pq", P, state[AllProps::q]},
                     {"Ph", P, state[AllProps::h]},
                     {"Ps", P, state[AllProps::s]},
                     {"hs", state[AllProps::h], state[AllProps::s]}};
        for (const auto& p : pairs) {
          const std::string spec = std::string(p.pair) + suffix;
          SCOPED_TRACE(std::string(k.model) + " " + k.names[0] + " " + basis + " " + spec);
          const AllProps r = all(spec, p.in1, p.in2, msg);
          ASSERT_EQ(msg.text(), "No errors");
          for (int i : members) {
            if (i == AllProps::T)
              EXPECT_NEAR(r[i], phase[i], 1e-9) << "member " << i;
            else
              EXPECT_NEAR(r[i], phase[i], 1e-9 * std::fabs(phase[i])) << "member " << i;
          }
          EXPECT_NEAR(single(specvolume, spec, p.in1, p.in2, msg), phase[AllProps::v],
                      1e-9 * phase[AllProps::v]);
        }
      }
    }
  }
  Field msg(120);
  use_units("EX", "PerMass", msg);
}

// A model that answers the whole state for a pair with a phase suffix (Cubix beyond
// "PT"; Kova, IF97, Polygas, Critix for every pair, "_1ph" included) answers the same as
// without it. The core took the whole two-phase state for the named phase: one-phase
// derived quantities at the two phases' mean volume (Cubix propane Tq_liq c 185 m/s, cp
// 2.14; Kova cv 0) and, on the mole basis, the phase's molar mass for the whole state.
TEST(FlatRoutes, SuffixAModelIgnoresChangesNothing) {
  struct Case {
    const char* model;
    std::vector<std::string> names;
    std::vector<double> fractions;
    const char* pair;
    double in1, in2;  // a two-phase state
    bool single_phase_ignored;  // the model ignores "_1ph" too (Cubix serves it)
  } cases[] = {
      {"Cubix", {"methanol/water", "water"}, {0.3, 0.7}, "Pq", 1.0, 0.5, false},
      {"Cubix", {"propane"}, {1.0}, "Tq", 20.0, 0.5, false},
      {"Kova", {"water"}, {1.0}, "Tq", 150.0, 0.5, true},
      {"IF97", {"water"}, {1.0}, "Tq", 150.0, 0.5, true},
      {"Polygas", {"nitrogen"}, {1.0}, "Tq", -180.0, 0.5, true},
      {"Critix", {"water"}, {1.0}, "Tq", 372.0, 0.5, true},
  };
  const int members[] = {AllProps::P,  AllProps::T,  AllProps::v,     AllProps::d,    AllProps::h,
                         AllProps::s,  AllProps::u,  AllProps::q,     AllProps::cv,   AllProps::cp,
                         AllProps::c,  AllProps::alpha, AllProps::beta, AllProps::zeta, AllProps::gamma};
  for (const Case& k : cases) {
    Field msg(120);
    select(k.model, k.names, k.fractions, msg);
    ASSERT_EQ(msg.text(), "No errors") << k.model;
    for (const char* basis : {"PerMass", "PerMole"}) {
      use_units("EX", basis, msg);
      const AllProps whole = all(k.pair, k.in1, k.in2, msg);
      ASSERT_EQ(msg.text(), "No errors");
      for (const char* suffix : {"_liq", "_vap", "_1ph"}) {
        if (suffix[1] == '1' && !k.single_phase_ignored) continue;
        const std::string spec = std::string(k.pair) + suffix;
        SCOPED_TRACE(std::string(k.model) + " " + k.names[0] + " " + basis + " " + spec);
        const AllProps r = all(spec, k.in1, k.in2, msg);
        ASSERT_EQ(msg.text(), "No errors");
        for (int i : members) EXPECT_EQ(r[i], whole[i]) << "member " << i;
        EXPECT_EQ(single(specvolume, spec, k.in1, k.in2, msg), whole[AllProps::v]);
        EXPECT_EQ(single(soundspeed, spec, k.in1, k.in2, msg), whole[AllProps::c]);
      }
    }
  }
  Field msg(120);
  use_units("EX", "PerMass", msg);
}

// Kova: the vapour-pressure line ends at Tc a little below the critical pressure
// (water 220.88 of 220.89 bar). A state at a pressure between them was refused from
// (P, h), (P, s), (P, u) and (P, v) with "T = Tc and saturation requested" whatever its
// temperature, so the critical pressure given in psia (a rounding below it in bar) was
// refused where the same state in bar was answered.
TEST(FlatRoutes, KovaStatesJustBelowTheCriticalPressure) {
  struct Case {
    const char* fluid;
    double pc, tc;  // bar, degC (the model's)
  } cases[] = {{"water", 220.89, 374.136}, {"propane", 42.362, 96.67}, {"n-butane", 37.183, 150.8}};
  const char* pairs[] = {"Ph", "Ps", "Pu", "Pv"};
  const int second[] = {AllProps::h, AllProps::s, AllProps::u, AllProps::v};
  for (const Case& k : cases) {
    Field msg(120);
    select("Kova", {k.fluid}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors") << k.fluid;
    for (double dT : {1.0, 50.0}) {
      // The same state in bar and degrees Celsius, and in psia and degrees Fahrenheit.
      struct Set {
        const char* units;
        double P, T;
      } sets[] = {{"EX", k.pc, k.tc + dT}, {"Anglo-Saxon", k.pc / 0.06894757, (k.tc + dT) * 1.8 + 32.0}};
      for (const Set& u : sets) {
        use_units(u.units, "PerMass", msg);
        const AllProps state = all("PT", u.P, u.T, msg);
        ASSERT_EQ(msg.text(), "No errors") << k.fluid << " " << u.units;
        for (double below : {0.0, 1e-9, 1e-5}) {
          for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(k.fluid) + " " + u.units + " " + pairs[i] + " T = Tc + " + std::to_string(dT) +
                         " P = pc (1 - " + std::to_string(below) + ")");
            const AllProps r = all(pairs[i], u.P * (1.0 - below), state[second[i]], msg);
            ASSERT_EQ(msg.text(), "No errors");
            EXPECT_NEAR(r[AllProps::T], state[AllProps::T], 0.05);
          }
        }
      }
    }
  }
  Field msg(120);
  use_units("EX", "PerMass", msg);
}

// Kova: the saturated states at the critical pressure are answered in every unit set. Given
// in Pa, methane's 45.988 bar arrives a rounding above it in bar and was refused, "P > Pc
// and saturation requested".
TEST(FlatRoutes, KovaSaturationAtTheCriticalPressureInEveryUnitSet) {
  Field msg(120);
  select("Kova", {"methane"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  struct Set {
    const char* units;
    double P, v_factor;  // the critical pressure; m3/kg per the set's volume unit
  } sets[] = {{"EX", 45.988, 1.0}, {"SI", 4598800.0, 1.0}, {"Anglo-Saxon", 45.988 / 0.06894757, 0.0624279605761446}};
  use_units("EX", "PerMass", msg);
  const AllProps liquid = all("Pq", 45.988, 0.0, msg), vapour = all("Pq", 45.988, 1.0, msg);
  ASSERT_EQ(msg.text(), "No errors");
  for (const Set& u : sets) {
    use_units(u.units, "PerMass", msg);
    for (double q : {0.0, 1.0}) {
      SCOPED_TRACE(std::string(u.units) + " q = " + std::to_string(q));
      const AllProps r = all("Pq", u.P, q, msg);
      ASSERT_EQ(msg.text(), "No errors");
      const double v = (q == 0.0 ? liquid : vapour)[AllProps::v];
      EXPECT_NEAR(r[AllProps::v] * u.v_factor, v, 1e-9 * v);
    }
  }
  use_units("EX", "PerMass", msg);
}

// Cubix "PT_liq"/"PT_vap" of a two-phase mixture: per kilogram of the phase, as
// PCP-SAFT answers, and per mole with the phase's molar mass. The phase was converted
// with the fluid's molar mass (methanol/water liquid 11 % too dense per kg, c 2459 for
// 2610 m/s), and a record selected by its name alone took methanol's on the mole basis.
TEST(FlatRoutes, CubixPhaseOfAMixturePerKilogramOfThePhase) {
  Field msg(120);
  double M[2];  // methanol, water (kg/mol)
  const char* pure[2] = {"methanol", "water"};
  for (int i = 0; i < 2; ++i) {
    select("Cubix", {pure[i]}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("EX", "PerMass", msg);
    M[i] = mmol(msg.data(), msg.len());
  }
  struct Case {
    std::vector<std::string> names;
    std::vector<double> fractions;
  } cases[] = {{{"methanol/water", "water"}, {0.3, 0.7}}, {{"methanol/water"}, {1.0}}};
  for (const Case& k : cases) {
    select("Cubix", k.names, k.fractions, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("EX", "PerMass", msg);
    const AllProps half = all("Pq", 1.0, 0.5, msg);  // a two-phase state at 1 bar
    ASSERT_EQ(msg.text(), "No errors");
    const double P = half[AllProps::P], T = half[AllProps::T];
    for (const char* spec : {"PT_liq", "PT_vap"}) {
      SCOPED_TRACE(std::string(spec) + " " + std::to_string(k.names.size()));
      use_units("EX", "PerMass", msg);
      const AllProps mass = all(spec, P, T, msg);
      ASSERT_EQ(msg.text(), "No errors");
      use_units("EX", "PerMole", msg);
      const AllProps mole = all(spec, P, T, msg);
      ASSERT_EQ(msg.text(), "No errors");
      const std::vector<double>& c = spec[3] == 'l' ? mass.x : mass.y;
      ASSERT_GT(c[0], 0.0);
      ASSERT_GT(c[1], 0.0);
      const double Mphase = c[0] * M[0] + c[1] * M[1];
      EXPECT_NEAR(mole[AllProps::v] / mass[AllProps::v], Mphase, 1e-12 * Mphase);
      EXPECT_NEAR(mole[AllProps::h] / mass[AllProps::h], Mphase, 1e-12 * Mphase);
      EXPECT_EQ(mole[AllProps::c], mass[AllProps::c]);
    }
    // The saturated liquid of allpropssat, per kg and per mole, alike.
    use_units("EX", "PerMass", msg);
    const AllProps liquid = all("PT_liq", P, T, msg);
    const double Mliq = liquid.x[0] * M[0] + liquid.x[1] * M[1];
    double out[2][38];
    for (int b = 0; b < 2; ++b) {
      use_units("EX", b == 0 ? "PerMass" : "PerMole", msg);
      double* o = out[b];
      std::vector<double> x(20), y(20);
      In s("PT");
      allpropssat(s.data(), &P, &T, o + 0, o + 1, o + 2, o + 3, o + 4, o + 5, o + 6, o + 7, x.data(), y.data(), o + 8,
                  o + 9, o + 10, o + 11, o + 12, o + 13, o + 14, o + 15, o + 16, o + 17, o + 18, o + 19, o + 20, o + 21,
                  o + 22, o + 23, o + 24, o + 25, o + 26, o + 27, o + 28, o + 29, o + 30, o + 31, o + 32, msg.data(),
                  s.len(), msg.len());
      ASSERT_EQ(msg.text(), "No errors");
    }
    EXPECT_NEAR(out[0][23], liquid[AllProps::d], 1e-12 * liquid[AllProps::d]);  // d_liq per kg
    EXPECT_NEAR(out[0][23] / out[1][23], Mliq, 1e-12 * Mliq);
  }
  use_units("EX", "PerMass", msg);
}

// Moist air carries the condensed water wl (kg per kg of dry air) and the relative humidity
// phi in the property set's places of viscosity and conductivity. They were converted as
// viscosity and conductivity (Anglo-Saxon: phi 0.578 for saturated air, wl / 1.488), and
// calcprop answered them as "viscosity" and "thermcond" with "No errors" while viscosity,
// thermcond and alltransprops refused: they are ratios in every unit set, and calcprop's
// transport values are those of the single functions.
TEST(FlatRoutes, MoistAirRatiosInEveryUnitSet) {
  Field msg(160);
  select("Kova", {"moist air"}, {0.01}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  struct Set {
    const char* name;
    double P, T;  // 1 bar, 5 C: saturated, with condensed water
  } sets[] = {{"EX", 1.0, 5.0}, {"SI", 1e5, 278.15}, {"Anglo-Saxon", 1.0 / 0.06894757, 41.0}};
  use_units("EX", "PerMass", msg);
  const AllProps ex = all("PT", 1.0, 5.0, msg);
  ASSERT_EQ(msg.text(), "No errors");
  ASSERT_GT(ex[AllProps::eta], 0.0);
  ASSERT_EQ(ex[AllProps::lambda], 1.0);
  for (const Set& u : sets) {
    for (const char* basis : {"PerMass", "PerMole"}) {
      SCOPED_TRACE(std::string(u.name) + " " + basis);
      use_units(u.name, basis, msg);
      ASSERT_EQ(msg.text(), "No errors");
      const AllProps r = all("PT", u.P, u.T, msg);
      ASSERT_EQ(msg.text(), "No errors");
      EXPECT_NEAR(r[AllProps::eta], ex[AllProps::eta], 1e-9 * ex[AllProps::eta]);
      EXPECT_EQ(r[AllProps::lambda], 1.0);
      for (const char* name : {"viscosity", "eta", "thermcond", "lambda"}) {
        const bool eta = name[0] == 'v' || name[0] == 'e';
        Field single_msg(160);
        const double expected = single(eta ? viscosity : thermcond, "PT", u.P, u.T, single_msg);
        const double value = prop(name, "PT", u.P, u.T, msg);
        EXPECT_EQ(msg.text(), single_msg.text()) << name;
        EXPECT_EQ(value, expected) << name;
      }
    }
  }
  use_units("EX", "PerMass", msg);
}

// Moist air given by pressure and enthalpy or entropy: states just above their dew point
// and a state at the highest temperature of the range came back "No convergence." and
// "T > Tmax" from their own property values; given by temperature and entropy, states
// just below their dew pressure, or far from 1 atm, "No convergence.".
TEST(FlatRoutes, MoistAirNearItsDewPointAndAtTheEndsComesBack) {
  Field msg(160);
  use_units("EX", "PerMass", msg);
  struct Case {
    double w, P, T;
  } cases[] = {{0.1, 1.01325, 54.6}, {0.2, 2.0, 83.8}, {0.5, 0.05, 25.4}, {0.01, 1.01325, 326.85}};
  for (const Case& c : cases) {
    select("Kova", {"moist air"}, {c.w}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    for (const char* given : {"h", "s"}) {
      const double value = prop(given, "PT", c.P, c.T, msg);
      ASSERT_EQ(msg.text(), "No errors");
      const std::string pair = std::string("P") + given;
      EXPECT_NEAR(prop("T", pair.c_str(), c.P, value, msg), c.T, 1e-3) << c.w << " " << c.T << " " << pair;
      EXPECT_EQ(msg.text(), "No errors") << c.w << " " << c.T << " " << pair;
    }
  }
  // And far from 1 atm, where the pressure search's 40 steps of 20 % bracketed nothing.
  for (const Case& c : {Case{0.5, 0.5, 62.74}, Case{10.0, 2.0, 118.91}, Case{0.01, 1e-4, 25.0}, Case{0.01, 3000.0, 25.0}}) {
    select("Kova", {"moist air"}, {c.w}, msg);
    const double s = prop("s", "PT", c.P, c.T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    EXPECT_NEAR(prop("P", "Ts", c.T, s, msg), c.P, 1e-4 * c.P) << c.w << " " << c.T;
    EXPECT_EQ(msg.text(), "No errors") << c.w << " " << c.T;
  }
}

// Kova's air at the ends of its range, given by pressure and density (or a volume in
// other units): T = P v / R a unit in the last place beyond the end was refused.
TEST(FlatRoutes, AirAtTheEndsOfItsRangeFromPressureAndVolume) {
  Field msg(160);
  select("Kova", {"Air"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  struct Case {
    const char* units;
    double P, T;
    const char* pair;
  } cases[] = {{"EX", 0.01, 1326.85, "Pd"}, {"EX", 0.3, -223.15, "Pd"}, {"SI", 1e5, 50.0, "Pv"},
               {"SI", 1e3, 1600.0, "Pd"}, {"Anglo-Saxon", 14.7, 2420.33, "Pv"}};
  for (const Case& c : cases) {
    use_units(c.units, "PerMass", msg);
    const double x = prop(c.pair[1] == 'd' ? "d" : "v", "PT", c.P, c.T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    EXPECT_NEAR(prop("T", c.pair, c.P, x, msg), c.T, 1e-9 * std::fabs(c.T)) << c.units << " " << c.T;
    EXPECT_EQ(msg.text(), "No errors") << c.units << " " << c.T;
  }
  use_units("EX", "PerMass", msg);
}

}  // namespace
