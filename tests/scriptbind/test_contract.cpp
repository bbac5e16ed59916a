// The edges of every request through the flat interface: inputs that are no values,
// selections no model can compute, a refused selection or unit set, and the corners
// of each model's range given in each unit set.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <tuple>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

struct Answer {
  std::string msg;
  double value;
};

using Single = double(const char*, const double*, const double*, char*, const int*, const int*);

Answer ask(Single* fn, const std::string& spec, double in1, double in2) {
  Field msg(200);
  In s(spec);
  const double v = fn(s.data(), &in1, &in2, msg.data(), s.len(), msg.len());
  EXPECT_TRUE(msg.guard_intact()) << spec;
  return {msg.text(), v};
}

std::string units(const std::string& set, const std::string& basis = "PerMass") {
  Field msg(200);
  In u(set), b(basis), p(""), l("");
  setunits(u.data(), b.data(), p.data(), l.data(), msg.data(), u.len(), b.len(), p.len(), l.len(), msg.len());
  return msg.text();
}

std::string choose(const std::string& model, const std::vector<std::string>& names,
                   const std::vector<double>& fractions) {
  Field msg(300);
  select(model, names, fractions, msg);
  return msg.text();
}

double mmol_now(std::string& msg_out) {
  Field msg(300);
  const double v = mmol(msg.data(), msg.len());
  msg_out = msg.text();
  return v;
}

const std::string kNotValue =
    "Error in Enthalpix: an input value is not a finite number or is the not-available value -8888.8";

class Contract : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(units("EX"), "No errors"); }
  void TearDown() override { units("EX"); }
};

// ---- inputs that are no values -----------------------------------------------

// The reported requests: a failed result fed back, or NaN, answered as a state.
TEST_F(Contract, ReportedInputsThatAreNoValues) {
  struct Case {
    std::string model;
    std::vector<std::string> names;
    std::vector<double> fractions;
    std::string set, basis;
    Single* fn;
    std::string spec;
    double in1, in2;
  };
  const std::vector<Case> cases = {
      {"freeCubix", {"benzene+toluene"}, {1.0}, "SI", "PerMole", enthalpy, "vh", 0.018353, NA},
      {"IF97", {"water"}, {1.0}, "Anglo-Saxon", "PerMole", density, "Tv", 914.305, NA},
      {"IF97", {"water"}, {1.0}, "Anglo-Saxon", "PerMass", enthalpy, "hs", NA, 0.749208},
      {"Aerogen", {"nitrogen", "oxygen", "water"}, {0.7, 0.2, 0.1}, "EX", "PerMass", temperature, "Ph", 10.0, nan},
  };
  for (const Case& c : cases) {
    const std::string what = c.model + " " + c.set + " " + c.basis + " " + c.spec;
    const std::string sel = choose(c.model, c.names, c.fractions);
    ASSERT_TRUE(sel == "No errors") << what << ": " << sel;
    ASSERT_EQ(units(c.set, c.basis), "No errors");
    const Answer a = ask(c.fn, c.spec, c.in1, c.in2);
    EXPECT_EQ(a.msg, kNotValue) << what;
    EXPECT_EQ(a.value, NA) << what;
  }
}

// Every kind of request, every unit set: -8888.8, NaN and infinities never reach a
// model.
TEST_F(Contract, EveryRequestRefusesInputsThatAreNoValues) {
  const std::vector<double> bad = {NA, nan, inf, -inf};
  const std::vector<std::pair<std::string, std::vector<std::string>>> models = {
      {"IF97", {"water"}}, {"Kova", {"water"}}, {"Cubix", {"propane"}}, {"Polygas", {"nitrogen"}},
      {"Aerogen", {"nitrogen"}}, {"PCP-SAFT", {"propane"}}, {"freeCubix", {"propane"}}};
  for (const auto& [model, names] : models) {
    ASSERT_EQ(choose(model, names, {1.0}), model == "IF97" ? "No errors" : "No errors") << model;
    for (const std::string set : {"EX", "SI", "Anglo-Saxon"}) {
      for (const std::string basis : {"PerMass", "PerMole"}) {
        ASSERT_EQ(units(set, basis), "No errors");
        for (double b : bad) {
          const std::string what = model + " " + set + " " + basis + " " + std::to_string(b);
          for (int slot = 0; slot < 2; ++slot) {
            const double in1 = slot == 0 ? b : 10.0, in2 = slot == 1 ? b : 300.0;
            for (Single* fn : {pressure, temperature, enthalpy, specvolume, heatcapp, viscosity}) {
              const Answer a = ask(fn, "PT", in1, in2);
              EXPECT_EQ(a.msg, kNotValue) << what;
              EXPECT_EQ(a.value, NA) << what;
            }
            Field msg(200);
            In s("PT"), name("h");
            double r = calcprop(name.data(), s.data(), &in1, &in2, msg.data(), name.len(), s.len(), msg.len());
            EXPECT_EQ(msg.text(), kNotValue) << "calcprop " << what;
            EXPECT_EQ(r, NA) << what;
            double o[23];
            std::vector<double> x(20, 0.5), y(20, 0.5);
            allprops(s.data(), &in1, &in2, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], x.data(),
                     y.data(), &o[8], &o[9], &o[10], &o[11], &o[12], &o[13], &o[14], &o[15], &o[16], &o[17], &o[18],
                     &o[19], &o[20], &o[21], &o[22], msg.data(), s.len(), msg.len());
            EXPECT_EQ(msg.text(), kNotValue) << "allprops " << what;
            for (int k = 0; k < 8; ++k) EXPECT_EQ(o[k], NA) << "allprops " << k << " " << what;
            std::vector<double> comp(20, 0.5);
            liquidcmp(s.data(), &in1, &in2, comp.data(), msg.data(), s.len(), msg.len());
            EXPECT_EQ(msg.text(), kNotValue) << "liquidcmp " << what;
            EXPECT_EQ(comp[0], NA) << "liquidcmp " << what;
            double P, T, h, sv, al, be, ch, fi_, ze, G;
            zflow_vu(&P, &T, &in1, &h, &sv, &in2, &al, &be, &ch, &fi_, &ze, &G, msg.data(), msg.len());
            EXPECT_EQ(msg.text(), kNotValue) << "zflow_vu " << what;
            EXPECT_EQ(P, NA) << "zflow_vu " << what;
            In f("h");
            const int target = 2;
            const double lo = 0.0, hi = 100.0;
            r = solve(f.data(), &in2, s.data(), &target, &in1, &lo, &hi, msg.data(), f.len(), s.len(), msg.len());
            EXPECT_EQ(msg.text(), kNotValue) << "solve " << what;
            EXPECT_EQ(r, NA) << "solve " << what;
          }
        }
      }
    }
  }
}

// A given pressure at or below 0 is no state of any model (Kova's air answered
// v = R T / P < 0 with "No errors").
TEST_F(Contract, PressuresAtOrBelowZero) {
  struct Sel {
    std::string model;
    std::vector<std::string> names;
    std::vector<double> fractions;
  };
  const std::vector<Sel> sels = {
      {"IF97", {"water"}, {1.0}},       {"Kova", {"water"}, {1.0}},           {"Kova", {"air"}, {1.0}},
      {"Kova", {"moist air"}, {0.01}},  {"Cubix", {"propane"}, {1.0}},        {"freeCubix", {"propane"}, {1.0}},
      {"PCP-SAFT", {"propane"}, {1.0}}, {"Polygas", {"nitrogen"}, {1.0}},     {"Aerogen", {"nitrogen"}, {1.0}}};
  // The other input of each pair (EX units), a value the model takes with P = 1 bar.
  const std::vector<std::pair<std::string, double>> pairs = {{"PT", 20.0}, {"Ph", 300.0}, {"Pu", 200.0},
                                                             {"Ps", 7.0},  {"Pv", 1.0}};
  for (const Sel& sel : sels) {
    ASSERT_EQ(choose(sel.model, sel.names, sel.fractions), "No errors") << sel.model;
    for (const auto& [spec, other] : pairs) {
      for (double p : {0.0, -1.0, -1e-300}) {
        for (Single* fn : {temperature, specvolume, enthalpy}) {
          const Answer a = ask(fn, spec, p, other);
          EXPECT_NE(a.msg, "No errors") << sel.model << " " << sel.names[0] << " " << spec << " P = " << p;
          EXPECT_EQ(a.value, NA) << sel.model << " " << sel.names[0] << " " << spec << " P = " << p;
        }
      }
    }
  }
}

// Kova's air holds its states to its smallest specific volume, 0.002 m3/kg, as the
// real fluids hold theirs: the ideal gas answered 933,536 kg/m3 at 1e6 bar.
TEST_F(Contract, KovaAirBelowItsSmallestVolume) {
  ASSERT_EQ(choose("Kova", {"air"}, {1.0}), "No errors");
  struct Row {
    const char* pair;
    double in1, in2;
    bool answered;
  };
  const Row rows[] = {
      {"PT", 1e6, 20.0, false}, {"PT", 1000.0, 20.0, false}, {"Tv", 20.0, 0.0019, false}, {"Td", 20.0, 600.0, false},
      {"Pv", 1000.0, 0.001, false}, {"vu", 0.001, 200.0, false}, {"Ph", 5000.0, 400.0, false},
      // At and above the smallest volume: answered.
      {"Tv", 20.0, 0.002, true}, {"Td", 20.0, 499.0, true}, {"PT", 300.0, 20.0, true}, {"Pv", 100.0, 0.01, true}};
  for (const Row& r : rows) {
    const Answer a = ask(density, r.pair, r.in1, r.in2);
    if (r.answered) {
      EXPECT_EQ(a.msg, "No errors") << r.pair << " " << r.in1 << " " << r.in2;
      EXPECT_LE(a.value, 500.0 * (1 + 1e-12)) << r.pair;
    } else {
      EXPECT_EQ(a.msg, "Error in Kova. v < vmin") << r.pair << " " << r.in1 << " " << r.in2 << ": " << a.value;
      EXPECT_EQ(a.value, NA) << r.pair;
    }
  }
}

// A reference state given by values that are no values is refused, and the units
// in force stay as they were.
TEST_F(Contract, ReferenceStateOfInputsThatAreNoValues) {
  ASSERT_EQ(choose("IF97", {"water"}, {1.0}), "No errors");
  ASSERT_EQ(units("SI"), "No errors");
  const Answer before = ask(enthalpy, "PT", 1e5, 300.0);
  ASSERT_EQ(before.msg, "No errors");
  for (const auto& [t, p] : std::vector<std::pair<double, double>>{{NA, 1e5}, {300.0, NA}, {nan, 1e5}, {300.0, inf}}) {
    Field msg(200);
    setrefstate(&t, &p, msg.data(), msg.len());
    EXPECT_NE(msg.text(), "No errors") << t << " " << p;
    const Answer after = ask(enthalpy, "PT", 1e5, 300.0);
    EXPECT_EQ(after.msg, "No errors");
    EXPECT_EQ(after.value, before.value) << t << " " << p;
  }
}

// A "No errors" answer of a state value is a value.
TEST_F(Contract, StateValuesWithNoErrorsAreValues) {
  ASSERT_EQ(choose("freeCubix", {"benzene+toluene"}, {1.0}), "No errors");
  for (const std::string set : {"EX", "SI", "Anglo-Saxon"}) {
    for (const std::string basis : {"PerMass", "PerMole"}) {
      ASSERT_EQ(units(set, basis), "No errors");
      for (Single* fn : {pressure, temperature, specvolume, density, enthalpy, entropy}) {
        for (const std::string spec : {"vh", "PT", "Ph", "hs", "Tq"}) {
          const Answer a = ask(fn, spec, 1.0, 100.0);
          if (a.msg == "No errors") {
            EXPECT_TRUE(std::isfinite(a.value) && a.value != NA) << set << " " << basis << " " << spec;
          } else {
            EXPECT_EQ(a.value, NA) << set << " " << basis << " " << spec;
          }
        }
      }
    }
  }
}

// ---- selections ---------------------------------------------------------------

// Selections that no model can compute are refused at setfluid, and every request
// after them answers the refusal and -8888.8.
TEST_F(Contract, SelectionsThatAreNotValid) {
  struct Case {
    std::string model;
    std::vector<std::string> names;
    std::vector<double> fractions;
    std::string msg;  // its start
  };
  const std::vector<Case> cases = {
      {"Polygas", {"nitrogen", "oxygen"}, {0.5, 0.5}, "Error in Enthalpix: Polygas computes pure fluids only"},
      {"Kova", {"water", "methane"}, {0.5, 0.5}, "Error in Enthalpix: Kova computes pure fluids only"},
      {"Critix", {"water", "water"}, {0.5, 0.5}, "Error in Enthalpix: Critix computes pure fluids only"},
      {"Aerogen", {"nitrogen", "oxygen"}, {0.0, 0.0}, "Error in Enthalpix: every mole fraction of the mixture is 0"},
      {"Kova", {"moist air"}, {-0.1}, "Error in Enthalpix: composition value 1 is negative"},
      {"Cubix", {"methanol", "water"}, {nan, 0.5}, "Error in Enthalpix: composition value 1 is negative or not"},
      {"Aerogen", {"nitrogen", "oxygen"}, {0.8, inf}, "Error in Enthalpix: composition value 2"},
      {"Aerogen", {"nitrogen", "oxygen"}, {1.2, -0.2}, "Error in Enthalpix: composition value 2 is negative"},
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.4}, "Error in PCP-SAFT. Sum of mole fractions does not equal 1"},
      {"sPCP-SAFT", {"methane", "propane"}, {0.5, 0.6}, "Error in sPCP-SAFT. Sum of mole fractions does not equal 1"},
      {"Aerogen", {"nitrogen", "oxygen"}, {0.3, 0.3}, "Error in Aerogen. Sum of mole fractions does not equal 1"},
      {"Aerogen", {"nitrogen", "oxygen"}, {0.5, 0.500002}, "Error in Aerogen. Sum of mole fractions does not"},
      {"PCP-SAFT", {"methane", "propane"}, {1.5, -0.5}, "Error in Enthalpix: composition value 2 is negative"},
      {"sPCP-SAFT", {"methane", "propane"}, {nan, 1.0}, "Error in Enthalpix: composition value 1"},
      // One component: its fraction is used as given (propane at 0.5 had half its molar mass).
      {"PCP-SAFT", {"propane"}, {0.5}, "Error in PCP-SAFT. Sum of mole fractions does not equal 1"},
      {"sPCP-SAFT", {"propane"}, {0.0}, "Error in sPCP-SAFT. Sum of mole fractions does not equal 1"},
      {"Aerogen", {"nitrogen"}, {2.0}, "Error in Aerogen. Sum of mole fractions does not equal 1"},
      // A blank name names no fluid (it matched the first blank cell of the fluids table).
      {"Aerogen", {""}, {1.0}, "Component(s), (blank name) not found..."},
      {"Aerogen", {"nitrogen", "   "}, {0.5, 0.5}, "Component(s), (blank name) not found..."},
      {"PCP-SAFT", {"propane", ""}, {0.5, 0.5}, "Component(s), (blank name) not found..."},
      // More names than the record has components: the surplus fractions were dropped.
      {"Cubix", {"propane", "methanol/water"}, {1.0, 1.0},
       "Error in Cubix: the fluid propane has 1 component; 2 names and fractions were given"},
      {"Cubix", {"methanol/water", "water", "methanol"}, {0.3, 0.3, 0.4},
       "Error in Cubix: the fluid methanol+water has 2 components; 3 names and fractions were given"},
      {"freeCubix", {"benzene+toluene", "toluene", "benzene"}, {0.3, 0.3, 0.4},
       "Error in freeCubix: the fluid benzene+toluene has 2 components; 3 names and fractions were given"},
      // One fluid named twice (propane/propane answered no bubble point).
      {"PCP-SAFT", {"propane", "propane"}, {0.5, 0.5}, "Error in Enthalpix: component propane is given twice"},
      {"sPCP-SAFT", {"methane", "ethane", "CH4"}, {0.2, 0.3, 0.5},
       "Error in Enthalpix: components methane and CH4 are the same fluid"},
      {"Aerogen", {"nitrogen", "oxygen", "N2"}, {0.4, 0.2, 0.4},
       "Error in Enthalpix: components nitrogen and N2 are the same fluid"},
  };
  for (const Case& c : cases) {
    // Each after a valid selection of the same model, so that nothing of it stays.
    const std::string ok_name = c.model == "Critix"  ? "water"
                                : c.model == "Cubix"   ? "propane"
                                : c.model == "Aerogen" ? "nitrogen"
                                                       : c.names[0];
    ASSERT_EQ(choose(c.model, {ok_name}, {c.model == "Kova" ? 0.01 : 1.0}), "No errors") << c.model;
    const std::string m = choose(c.model, c.names, c.fractions);
    EXPECT_EQ(m.rfind(c.msg, 0), 0u) << c.model << ": " << m;
    const Answer h = ask(enthalpy, "PT", 1.0, 380.0);
    EXPECT_EQ(h.msg, m) << c.model;
    EXPECT_EQ(h.value, NA) << c.model;
    std::string mm;
    EXPECT_EQ(mmol_now(mm), NA) << c.model;
    EXPECT_EQ(mm, m) << c.model;
  }
  // Sums within 1e-6 of 1 stand; IF97 takes any selection.
  EXPECT_EQ(choose("PCP-SAFT", {"methane", "propane"}, {0.5, 0.5000005}), "No errors");
  // A second name of a fluid with a negligible fraction is dropped before the model sees it.
  EXPECT_EQ(choose("PCP-SAFT", {"methane", "propane", "methane"}, {0.5, 0.5, 0.0}), "No errors");
  EXPECT_EQ(choose("IF97", {"nosuchfluid", "x"}, {-1.0, nan}), "No errors");
  EXPECT_EQ(ask(enthalpy, "PT", 1.0, 20.0).msg, "No errors");
  // A valid selection puts requests back in force.
  ASSERT_EQ(choose("Polygas", {"nitrogen"}, {1.0}), "No errors");
  EXPECT_EQ(ask(enthalpy, "PT", 1.0, 20.0).msg, "No errors");
}

// A refused selection, whether the first of the process (as under ctest) or after
// others, leaves nothing to compute with.
TEST_F(Contract, RefusedFirstSelection) {
  for (const std::string model :
       {"Aerogen", "Cubix", "PCP-SAFT", "sPCP-SAFT", "freeCubix", "Critix", "Kova", "Polygas"}) {
    const std::string m = choose(model, {"nosuchfluid"}, {1.0});
    ASSERT_NE(m, "No errors") << model;
    std::string mm;
    EXPECT_EQ(mmol_now(mm), NA) << model;
    EXPECT_EQ(mm, m) << model;
    for (Single* fn : {enthalpy, temperature, vaporqual}) {
      const Answer a = ask(fn, "PT", 1.0, 20.0);
      EXPECT_EQ(a.msg, m) << model;
      EXPECT_EQ(a.value, NA) << model;
    }
  }
}

// ---- unit sets ----------------------------------------------------------------

// A refused setunits leaves the previous set in force: texts and conversions.
TEST_F(Contract, RefusedSetunitsKeepsThePreviousSet) {
  ASSERT_EQ(choose("IF97", {"water"}, {1.0}), "No errors");
  ASSERT_EQ(units("SI"), "No errors");
  const Answer before = ask(enthalpy, "Tq", 373.15, 1.0);
  ASSERT_EQ(before.msg, "No errors");
  EXPECT_NEAR(before.value, 2675572.0, 100.0);  // J/kg, saturated vapour at 100 degrees C
  for (const auto& [set, basis] : std::vector<std::pair<std::string, std::string>>{
           {"SI", "PerKg"}, {"Imperial", "PerMass"}, {"si", "PerMass"}}) {
    EXPECT_NE(units(set, basis), "No errors") << set << " " << basis;
    const Answer after = ask(enthalpy, "Tq", 373.15, 1.0);
    EXPECT_EQ(after.msg, "No errors") << set << " " << basis;
    EXPECT_EQ(after.value, before.value) << set << " " << basis;
  }
}

// Units on the mole basis follow the selected fluid: set before any fluid, or under
// another fluid or composition, they converted with the molar mass then in force
// (1 before any selection: propane's h per mole came back as its h per kg).
TEST_F(Contract, MoleBasisFollowsTheFluid) {
  struct Sel {
    std::string model;
    std::vector<std::string> names;
    std::vector<double> fractions;
  };
  const std::vector<Sel> sels = {{"PCP-SAFT", {"propane"}, {1.0}},
                                 {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}},
                                 {"PCP-SAFT", {"methane", "propane"}, {0.2, 0.8}},
                                 {"Cubix", {"propane"}, {1.0}},
                                 {"Kova", {"water"}, {1.0}},
                                 {"Aerogen", {"nitrogen", "oxygen"}, {0.79, 0.21}}};
  const std::vector<std::pair<std::string, std::string>> overrides = {{"", ""}, {"h,s", "J/mol,J/mol/K"}};
  for (const auto& [props, list] : overrides) {
    for (const Sel& s : sels) {
      const std::string what = s.model + " " + s.names[0] + " " + std::to_string(s.names.size()) + " " + props;
      // The reference: the units set with the fluid selected.
      ASSERT_EQ(choose(s.model, s.names, s.fractions), "No errors") << what;
      Field msg(200);
      In u("SI"), b(props.empty() ? "PerMole" : "PerMass"), p(props), l(list);
      setunits(u.data(), b.data(), p.data(), l.data(), msg.data(), u.len(), b.len(), p.len(), l.len(), msg.len());
      ASSERT_EQ(msg.text(), "No errors") << what;
      const Answer ref = ask(enthalpy, "PT", 1e5, 300.0), sref = ask(entropy, "PT", 1e5, 300.0);
      ASSERT_EQ(ref.msg, "No errors") << what;
      // The same units set under every other selection, then this one selected.
      for (const Sel& before : sels) {
        ASSERT_EQ(choose(before.model, before.names, before.fractions), "No errors");
        setunits(u.data(), b.data(), p.data(), l.data(), msg.data(), u.len(), b.len(), p.len(), l.len(), msg.len());
        ASSERT_EQ(choose(s.model, s.names, s.fractions), "No errors") << what;
        EXPECT_EQ(ask(enthalpy, "PT", 1e5, 300.0).value, ref.value) << what << " after " << before.names[0];
        EXPECT_EQ(ask(entropy, "PT", 1e5, 300.0).value, sref.value) << what << " after " << before.names[0];
      }
      // Per mole is per kg times the molar mass.
      ASSERT_EQ(units("SI", "PerMass"), "No errors");
      std::string mm;
      ASSERT_EQ(choose(s.model, s.names, s.fractions), "No errors");
      const double per_kg = ask(enthalpy, "PT", 1e5, 300.0).value, M = mmol_now(mm);
      EXPECT_NEAR(ref.value, per_kg * M, 1e-9 * std::fabs(per_kg * M)) << what;
    }
  }
}

// A fitting evaluation leaves its trial parameter in the model's fluid for the
// requests that follow it; selecting the fluid again puts the fluid's own data back.
// The same selection was answered "Same fluid" and kept the trial (after a failed
// trial every request failed until another fluid was selected).
TEST_F(Contract, SelectingAgainUndoesAFittingTrial) {
  struct Row {
    std::string model;
    std::vector<std::string> names;
    std::vector<double> fractions;
    std::function<std::string()> trial;
    std::string spec;
    double in1, in2;
  };
  auto msg_of = [](auto&& call) {
    Field msg(200);
    call(msg);
    return msg.text();
  };
  const std::vector<Row> rows = {
      {"Cubix", {"propane"}, {1.0}, [&] {
         return msg_of([](Field& m) { double k = 0.5, t = 20.0, p; psat_k1(&k, &t, &p, m.data(), m.len()); });
       }, "Tq", 20.0, 0.0},
      {"Cubix", {"propane"}, {1.0}, [&] {
         return msg_of([](Field& m) { double k = 1e300, t = 20.0, p; psat_k1(&k, &t, &p, m.data(), m.len()); });
       }, "PT", 10.0, 20.0},
      {"freeCubix", {"propane"}, {1.0}, [&] {
         return msg_of([](Field& m) { double k = 0.5, t = 20.0, p; psat_k1(&k, &t, &p, m.data(), m.len()); });
       }, "PT", 10.0, 20.0},
      {"Cubix", {"methanol/water", "water"}, {0.3, 0.7}, [&] {
         return msg_of([](Field& m) {
           double a = 1e4, b = 1e4, al = 0.3, p = 1.0, t = 90.0, x[2], y[2];
           xy_a_alfa(&a, &b, &al, &p, &t, x, y, m.data(), m.len());
         });
       }, "PT", 1.0, 90.0},
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, [&] {
         return msg_of([](Field& m) {
           double k = 0.3, p = 10.0, t = -50.0, x[2], y[2];
           xy_kij(&k, &p, &t, x, y, m.data(), m.len());
         });
       }, "PT", 10.0, -50.0},
  };
  for (const Row& r : rows) {
    const std::string what = r.model + " " + r.names[0] + " " + r.spec;
    ASSERT_EQ(choose(r.model, r.names, r.fractions), "No errors") << what;
    std::vector<double> before(20, 0.0), after(20, 0.0);
    const Answer h0 = ask(enthalpy, r.spec, r.in1, r.in2);
    ASSERT_EQ(h0.msg, "No errors") << what;
    In s(r.spec);
    Field msg(200);
    liquidcmp(s.data(), &r.in1, &r.in2, before.data(), msg.data(), s.len(), msg.len());
    r.trial();
    // The trial is in force for the requests that follow it.
    EXPECT_NE(ask(enthalpy, r.spec, r.in1, r.in2).value, h0.value) << what;
    // Selected again, directly or after another model: the fluid's own answers.
    for (bool via_other : {false, true}) {
      r.trial();
      if (via_other) {
        ASSERT_EQ(choose("IF97", {"water"}, {1.0}), "No errors");
      }
      ASSERT_EQ(choose(r.model, r.names, r.fractions), "No errors") << what;
      const Answer h1 = ask(enthalpy, r.spec, r.in1, r.in2);
      EXPECT_EQ(h1.msg, "No errors") << what;
      EXPECT_EQ(h1.value, h0.value) << what << (via_other ? " via IF97" : "");
      liquidcmp(s.data(), &r.in1, &r.in2, after.data(), msg.data(), s.len(), msg.len());
      EXPECT_EQ(after, before) << what;
    }
  }
}

// An answer does not depend on what was asked before it: a valid request, then a
// refused one (or a switch of unit set or fluid and back), then the valid one again
// gives the same bits.
TEST_F(Contract, AnswersDoNotDependOnWhatWasAskedBefore) {
  struct Sel {
    std::string model;
    std::vector<std::string> names;
    std::vector<double> fractions;
    std::vector<std::tuple<std::string, double, double>> states;  // EX units
  };
  const std::vector<Sel> sels = {
      {"IF97", {"water"}, {1.0}, {{"PT", 10.0, 200.0}, {"Tq", 100.0, 0.5}, {"Ph", 10.0, 3000.0}}},
      {"Kova", {"water"}, {1.0}, {{"PT", 10.0, 200.0}, {"Tq", 100.0, 0.5}}},
      {"Kova", {"moist air"}, {0.01}, {{"PT", 1.0, 20.0}, {"Ph", 1.0, 50.0}}},
      {"Cubix", {"methanol/water", "water"}, {0.3, 0.7}, {{"PT", 1.0, 90.0}, {"Tq", 80.0, 0.5}}},
      {"freeCubix", {"benzene+toluene", "toluene"}, {0.4, 0.6}, {{"PT", 1.0, 100.0}, {"Tq", 100.0, 0.3}}},
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, {{"PT", 10.0, -50.0}, {"Tq", -50.0, 0.5}}},
      {"Polygas", {"nitrogen"}, {1.0}, {{"PT", 10.0, 20.0}, {"Ph", 10.0, 300.0}}},
      {"Aerogen", {"nitrogen", "oxygen", "water"}, {0.7, 0.2, 0.1}, {{"PT", 1.0, 20.0}, {"Ph", 1.0, 100.0}}},
      {"Critix", {"water"}, {1.0}, {{"Tv", 375.0, 1.0 / 300.0}}},
  };
  const std::vector<std::tuple<std::string, double, double>> refused = {
      {"PT", 1.0, -250.0}, {"Tq", 20.0, 2.0}, {"Pq", 1e4, 0.5}, {"Ph", 1.0, 1e7},  {"Td", 20.0, 1e5},
      {"hs", 0.0, 0.0},    {"XY", 1.0, 1.0},  {"PT", nan, 20.0}, {"Tq", -270.0, 0.5}, {"vu", 1e-9, 0.0}};
  // The bits of every answer to the selection's states: single values, the property
  // set, and the liquid composition.
  auto answers = [](const Sel& s) {
    std::vector<std::uint64_t> bits;
    auto keep = [&](double v) { bits.push_back(std::bit_cast<std::uint64_t>(v)); };
    for (const auto& [spec, a, b] : s.states) {
      for (Single* fn : {enthalpy, heatcapp, soundspeed, kappa, viscosity}) keep(ask(fn, spec, a, b).value);
      Field msg(200);
      In sp(spec);
      double o[23];
      std::vector<double> x(20, 0.0), y(20, 0.0);
      allprops(sp.data(), &a, &b, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], x.data(), y.data(), &o[8],
               &o[9], &o[10], &o[11], &o[12], &o[13], &o[14], &o[15], &o[16], &o[17], &o[18], &o[19], &o[20], &o[21],
               &o[22], msg.data(), sp.len(), msg.len());
      for (double v : o) keep(v);
      for (double v : x) keep(v);
      for (double v : y) keep(v);
    }
    return bits;
  };
  for (const Sel& s : sels) {
    const std::string what = s.model + " " + s.names[0];
    ASSERT_EQ(choose(s.model, s.names, s.fractions), "No errors") << what;
    const std::vector<std::uint64_t> first = answers(s);
    for (const auto& [spec, a, b] : refused) {
      for (Single* fn : {enthalpy, heatcapp, kappa}) ask(fn, spec, a, b);
      EXPECT_EQ(answers(s), first) << what << " after " << spec << " " << a << " " << b;
    }
    ASSERT_EQ(units("Anglo-Saxon", "PerMole"), "No errors");
    answers(s);
    ASSERT_EQ(units("EX"), "No errors");
    EXPECT_EQ(answers(s), first) << what << " after another unit set";
    ASSERT_EQ(choose("Kova", {"ammonia"}, {1.0}), "No errors");
    answers(s);
    ASSERT_EQ(choose(s.model, s.names, s.fractions), "No errors") << what;
    EXPECT_EQ(answers(s), first) << what << " after another fluid";
  }
}

// The requests after a fitting trial answer from the trial's parameters alone: a
// bubble point after xy_kij was answered from an envelope traced before the trial
// when an earlier request had traced one (different last digits).
TEST_F(Contract, RequestsAfterAFittingTrialDoNotDependOnWhatCameBefore) {
  auto after_trial = [](bool earlier_requests) {
    EXPECT_EQ(choose("IF97", {"water"}, {1.0}), "No errors");
    EXPECT_EQ(choose("PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}), "No errors");
    if (earlier_requests) {
      ask(pressure, "Tq", -50.0, 0.0);
      ask(temperature, "Pq", 10.0, 1.0);
    }
    Field msg(200);
    double k = 0.1, p = 10.0, t = -50.0, x[2], y[2];
    xy_kij(&k, &p, &t, x, y, msg.data(), msg.len());
    EXPECT_EQ(msg.text(), "No errors");
    return std::vector<double>{x[0], y[0], ask(pressure, "Tq", -50.0, 0.0).value,
                               ask(temperature, "Pq", 10.0, 1.0).value, ask(enthalpy, "PT", 10.0, -50.0).value};
  };
  const std::vector<double> plain = after_trial(false), after_others = after_trial(true);
  ASSERT_EQ(plain.size(), after_others.size());
  for (std::size_t i = 0; i < plain.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(plain[i]), std::bit_cast<std::uint64_t>(after_others[i]))
        << i << ": " << plain[i] << " " << after_others[i];
}

// A mixture's phase names come from one critical point whatever was asked first: a
// dense state above the cricondenbar and below the envelope's critical temperature
// (methane/propane at 100 bar, 40 C) was a vapour (q = 1) before any request had
// traced the envelope (the set-up's pseudo-critical point, 7 C, stood in for it) and
// a liquid (q = 0) after a critical-temperature or bubble-point request; an inverse
// solution through that state moved with it. The same after a fitting trial, whose
// envelope is traced anew.
TEST_F(Contract, MixturePhaseDoesNotDependOnWhetherTheEnvelopeWasTraced) {
  const std::vector<std::pair<std::string, std::function<void()>>> earlier = {
      {"nothing", [] {}},
      {"tcrit", [] {
         Field m(200);
         tcrit(m.data(), m.len());
       }},
      {"bubble point", [] { ask(pressure, "Tq", -50.0, 0.0); }},
  };
  for (const bool trial : {false, true}) {
    std::vector<std::vector<double>> answers;
    for (const auto& [what, request] : earlier) {
      ASSERT_EQ(choose("IF97", {"water"}, {1.0}), "No errors");
      ASSERT_EQ(choose("PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}), "No errors");
      Field msg(200);
      if (trial) {
        double k = 0.05, p = 30.0, t = 0.0, x[2], y[2];
        xy_kij(&k, &p, &t, x, y, msg.data(), msg.len());
        EXPECT_EQ(msg.text(), "No errors");
      }
      request();
      In f("h"), s("PT");
      double h = -382.26552542781815, p = 100.0, lo = -40.0, hi = 40.0;
      const int target = 2;
      const double t = solve(f.data(), &h, s.data(), &target, &p, &lo, &hi, msg.data(), f.len(), s.len(), msg.len());
      EXPECT_EQ(msg.text(), "No errors") << what;
      answers.push_back({ask(vaporqual, "PT", 100.0, 40.0).value, ask(enthalpy, "PT", 100.0, 40.0).value, t});
    }
    for (std::size_t k = 1; k < answers.size(); ++k)
      for (std::size_t i = 0; i < answers[0].size(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(answers[k][i]), std::bit_cast<std::uint64_t>(answers[0][i]))
            << (trial ? "after a trial, " : "") << "after " << earlier[k].first << ", answer " << i << ": "
            << answers[k][i] << " " << answers[0][i];
    EXPECT_EQ(answers[0][0], 0.0);  // liquid-like: below the envelope's critical temperature (47 C)
  }
}

// createobject checks a model name and renames the current model, nothing else: the
// selected fluid keeps its model for every request. A PCP-SAFT mixture after
// createobject("IF97") answered cp, c, alpha, beta with -8888.8 ("No errors": IF97's
// own derived quantities); the fitting entries went to the renamed model's library
// (psat_k1 of a PCP-SAFT fluid ran Cubix's, whose store holds none of the caller's;
// xy_kij of a PCP-SAFT binary was refused); and selecting the renamed model with the
// same components answered "Same fluid" while the old model still served them.
TEST_F(Contract, CreateobjectLeavesTheSelectedFluidsModel) {
  struct Row {
    std::string model;
    std::vector<std::string> names;
    std::vector<double> fractions;
    std::string renamed;
  };
  const std::vector<Row> rows = {
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, "IF97"},
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, "Cubix"},
      {"PCP-SAFT", {"propane"}, {1.0}, "Cubix"},
      {"Cubix", {"methanol/water", "water"}, {0.3, 0.7}, "PCP-SAFT"},
      {"IF97", {"water"}, {1.0}, "Kova"},
  };
  auto answers = [] {
    std::vector<double> v;
    Field m(200);
    for (Single* fn : {heatcapp, soundspeed, alpha, beta, enthalpy}) v.push_back(ask(fn, "PT", 1.0, 50.0).value);
    double k = 0.05, p = 30.0, t = 0.0, x[2] = {0, 0}, y[2] = {0, 0}, k1 = 0.05, psat = 0;
    xy_kij(&k, &p, &t, x, y, m.data(), m.len());
    v.insert(v.end(), {x[0], y[0]});
    v.push_back(m.text() == "No errors" ? 1.0 : 0.0);
    psat_k1(&k1, &t, &psat, m.data(), m.len());
    v.push_back(psat);
    v.push_back(m.text() == "No errors" ? 1.0 : 0.0);
    return v;
  };
  for (const Row& r : rows) {
    const std::string what = r.model + " " + r.names[0] + ", createobject " + r.renamed;
    ASSERT_EQ(choose("Kova", {"ammonia"}, {1.0}), "No errors");
    ASSERT_EQ(choose(r.model, r.names, r.fractions), "No errors") << what;
    const std::vector<double> plain = answers();
    ASSERT_EQ(choose("Kova", {"ammonia"}, {1.0}), "No errors");
    ASSERT_EQ(choose(r.model, r.names, r.fractions), "No errors") << what;
    Field m(200);
    In name(r.renamed);
    createobject(name.data(), m.data(), name.len(), m.len());
    ASSERT_EQ(m.text(), "No errors") << what;
    const std::vector<double> after = answers();
    for (std::size_t i = 0; i < plain.size(); ++i)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(after[i]), std::bit_cast<std::uint64_t>(plain[i]))
          << what << ", answer " << i << ": " << after[i] << " " << plain[i];
  }
  // Selecting the renamed model for the same components sets that model up.
  ASSERT_EQ(choose("Cubix", {"water"}, {1.0}), "No errors");
  const double cubix_h = ask(enthalpy, "PT", 1.0, 150.0).value;
  ASSERT_EQ(choose("Kova", {"water"}, {1.0}), "No errors");
  Field m(200);
  In name("Cubix");
  createobject(name.data(), m.data(), name.len(), m.len());
  m.set("No errors");  // a repeated selection may answer at once
  select("Cubix", {"water"}, {1.0}, m);
  EXPECT_EQ(m.text(), "No errors");
  EXPECT_EQ(ask(enthalpy, "PT", 1.0, 150.0).value, cubix_h);
  // Selecting the fluid in force again after a rename puts its model's name back.
  auto version_now = [] {
    Field v(200);
    In x("x");
    int ver[4] = {0, 0, 0, 0};
    version(x.data(), ver, v.data(), x.len(), v.len());
    return std::vector<int>(ver, ver + 4);
  };
  const std::vector<int> cubix_version = version_now();
  In kova("Kova");
  createobject(kova.data(), m.data(), kova.len(), m.len());
  EXPECT_NE(version_now(), cubix_version);
  m.set("No errors");
  select("Cubix", {"water"}, {1.0}, m);
  EXPECT_EQ(version_now(), cubix_version);
}

// Viscosity is no specific quantity: the same on the mass and the mole basis.
TEST_F(Contract, AngloSaxonViscosityOnTheMoleBasis) {
  ASSERT_EQ(choose("IF97", {"water"}, {1.0}), "No errors");
  ASSERT_EQ(units("Anglo-Saxon", "PerMass"), "No errors");
  const Answer mass = ask(viscosity, "PT", 145.0, 572.0);
  ASSERT_EQ(mass.msg, "No errors");
  EXPECT_NEAR(mass.value, 1.3564e-5, 1e-8);  // lb/(ft s)
  ASSERT_EQ(units("Anglo-Saxon", "PerMole"), "No errors");
  const Answer mole = ask(viscosity, "PT", 145.0, 572.0);
  ASSERT_EQ(mole.msg, "No errors");
  EXPECT_NEAR(mole.value, mass.value, 1e-12 * mass.value);
  // Specific quantities do change with the basis.
  EXPECT_NE(ask(enthalpy, "PT", 145.0, 572.0).value, NA);
}

// ---- ranges ---------------------------------------------------------------------

// A state in the core's internal units (bar, degrees C, m3/kg), given in each set.
struct Corner {
  std::string spec;
  double in1, in2;  // internal units
};

double to_set(char letter, double x, const std::string& set) {
  if (set == "SI") {
    if (letter == 'P') return x * 1e5;
    if (letter == 'T') return x + 273.15;
    return x;
  }
  if (set == "Anglo-Saxon") {
    if (letter == 'P') return x / 0.06894757;
    if (letter == 'T') return x * 1.8 + 32.0;
    if (letter == 'v') return x / 0.06242796057614462;
    if (letter == 'd') return x / 16.018463373960138;
    return x;
  }
  return x;
}

// Exact corners in SI: the values a caller types.
struct Model {
  std::string name;
  std::vector<std::string> names;
  std::vector<double> fractions;
  std::vector<Corner> corners;
};

void expect_corners_answer(const Model& m) {
  ASSERT_EQ(choose(m.name, m.names, m.fractions), "No errors") << m.name;
  for (const std::string set : {"EX", "SI", "Anglo-Saxon"}) {
    ASSERT_EQ(units(set), "No errors");
    for (const Corner& c : m.corners) {
      const double a = to_set(c.spec[0], c.in1, set), b = to_set(c.spec[1], c.in2, set);
      const Answer r = ask(c.spec[1] == 'q' ? temperature : enthalpy, c.spec, a, b);
      EXPECT_EQ(r.msg, "No errors") << m.name << " " << set << " " << c.spec << " (" << a << ", " << b << ")";
      EXPECT_TRUE(std::isfinite(r.value) && r.value != NA) << m.name << " " << set << " " << c.spec;
    }
  }
}

TEST_F(Contract, IF97CornersInEveryUnitSet) {
  // The reported SI requests, exactly as typed.
  ASSERT_EQ(choose("IF97", {"water"}, {1.0}), "No errors");
  ASSERT_EQ(units("SI"), "No errors");
  EXPECT_EQ(ask(enthalpy, "PT", 1e8, 300.0).msg, "No errors");
  EXPECT_EQ(ask(enthalpy, "PT", 1e7, 1500.0).msg, "No errors");
  EXPECT_EQ(ask(temperature, "Pq", 22.064e6, 0.0).msg, "No errors");
  const Answer beyond = ask(enthalpy, "PT", 1e8, 2273.15);  // beyond region 5's pressure
  EXPECT_NE(beyond.msg, "No errors");
  EXPECT_EQ(beyond.value, NA);
  expect_corners_answer({"IF97",
                         {"water"},
                         {1.0},
                         {{"PT", 1000.0, 0.0},
                          {"PT", 1000.0, 800.0},
                          {"PT", 100.0, 2000.0},
                          {"PT", 0.00611657, 2000.0},
                          {"PT", 0.00611657, 0.0},
                          {"Pq", 220.64, 0.0},
                          {"Pq", 220.64, 1.0},
                          {"Tq", 373.946, 0.0},
                          {"Tq", 0.0, 1.0}}});
}

// The corners of the range each model's information reports, at a low pressure.
TEST_F(Contract, ReportedRangeCornersInEveryUnitSet) {
  struct Sel {
    std::string name;
    std::vector<std::string> names;
    std::vector<double> fractions;
    double P;
    bool core_checks;  // the core refuses what lies beyond (else the model does)
  };
  const std::vector<Sel> sels = {
      {"Aerogen", {"nitrogen", "oxygen"}, {0.79, 0.21}, 1.0, true},
      {"Kova", {"moist air"}, {0.001}, 0.01, true},
      {"Cubix", {"nitrogen"}, {1.0}, 0.01, true},
      {"Polygas", {"nitrogen"}, {1.0}, 0.01, true},
      {"Polygas", {"water"}, {1.0}, 0.01, true},
      {"Kova", {"water"}, {1.0}, 0.001, false},
      {"Kova", {"air"}, {1.0}, 1.0, false},
      {"PCP-SAFT", {"propane"}, {1.0}, 0.01, false},
      {"freeCubix", {"propane"}, {1.0}, 0.01, false},
  };
  for (const Sel& s : sels) {
    ASSERT_EQ(choose(s.name, s.names, s.fractions), "No errors") << s.name;
    Field msg(200);
    const double lo = tmin(msg.data(), msg.len()), hi = tmax(msg.data(), msg.len());
    ASSERT_EQ(msg.text(), "No errors") << s.name;
    expect_corners_answer({s.name, s.names, s.fractions, {{"PT", s.P, lo}, {"PT", s.P, hi}}});
    // One kelvin beyond either end is outside the model's range.
    ASSERT_EQ(units("EX"), "No errors");
    for (double t : {lo - 1.0, hi + 1.0}) {
      const Answer a = ask(enthalpy, "PT", s.P, t);
      if (s.core_checks) {
        // The message gives the value and the limits that tmin and tmax report.
        auto g = [](double x) {
          char b[32];
          std::snprintf(b, sizeof b, "%.6g", x);
          return std::string(b);
        };
        EXPECT_EQ(a.msg, "Error in Enthalpix: temperature " + g(t) + " C outside the range of " + s.name + " (" +
                             g(lo) + " to " + g(hi) + " C)")
            << t;
      } else {
        EXPECT_NE(a.msg, "No errors") << s.name << " " << t;
      }
      EXPECT_EQ(a.value, NA) << s.name << " " << t;
    }
  }
}

TEST_F(Contract, CritixRange) {
  // The reported state: 150 bar, 370 degrees C lies at 643.15 K, but its density
  // (42 kg/m3) lies far outside the model's 200 to 420 kg/m3.
  ASSERT_EQ(choose("Critix", {"water"}, {1.0}), "No errors");
  Answer a = ask(density, "PT", 150.0, 370.0);
  EXPECT_EQ(a.msg, "Error in Enthalpix: density 42.2965 kg/m^3 outside the range of Critix (200 to 420 kg/m^3)");
  EXPECT_EQ(a.value, NA);
  a = ask(enthalpy, "PT", 150.0, 360.0);
  EXPECT_EQ(a.msg, "Error in Enthalpix: temperature 360 C outside the range of Critix (369.85 to 421.85 C)");
  EXPECT_EQ(a.value, NA);
  // A given density may lie beyond the one-phase range where the range's two-phase states do.
  a = ask(enthalpy, "Tv", 380.0, 1.0 / 100.0);
  EXPECT_EQ(a.msg, "Error in Enthalpix: density 100 kg/m^3 outside the range of Critix (199.775 to 452.87 kg/m^3)");
  // Two-phase states below 645.3 K whose mixture is denser than 420 kg/m3 lie in the
  // range (the state check is for states of one phase): given by their volume they are
  // answered as by their quality. A state of one phase that dense is not in the range.
  for (const double q : {0.005, 0.01}) {
    const double T = 371.85;  // 645 K
    const double v = ask(specvolume, "Tq", T, q).value, P = ask(pressure, "Tq", T, q).value;
    const double h = ask(enthalpy, "Tq", T, q).value, u = ask(intenergy, "Tq", T, q).value;
    ASSERT_GT(1.0 / v, 420.0) << q;
    const struct {
      const char* spec;
      double in1, in2;
    } given[] = {{"Tv", T, v}, {"Pv", P, v}, {"vu", v, u}};
    for (const auto& g : given) {
      a = ask(enthalpy, g.spec, g.in1, g.in2);
      EXPECT_EQ(a.msg, "No errors") << g.spec << " " << q;
      EXPECT_NEAR(a.value, h, 1e-9 * h) << g.spec << " " << q;
    }
  }
  a = ask(enthalpy, "Tv", 400.0, 1.0 / 440.0);
  EXPECT_EQ(a.msg, "Error in Enthalpix: density 440 kg/m^3 outside the range of Critix (200 to 420 kg/m^3)");
  EXPECT_EQ(a.value, NA);
  a = ask(enthalpy, "Tv", 371.85, 1.0 / 460.0);
  EXPECT_EQ(a.msg, "Error in Enthalpix: density 460 kg/m^3 outside the range of Critix (199.775 to 452.87 kg/m^3)");
  // States on the density limits, given by (T, v), come back from their (P, T): the
  // solved density's last digits (some 1e-14 of it) lie a little beyond the limit.
  for (const auto& [T, rho] : std::vector<std::pair<double, double>>{
           {373.75, 420.0}, {373.75, 200.0}, {373.95, 200.0}, {373.95, 420.0}, {374.85, 420.0}, {386.85, 200.0}}) {
    const double P = ask(pressure, "Tv", T, 1.0 / rho).value;
    a = ask(density, "PT", P, T);
    EXPECT_EQ(a.msg, "No errors") << T << " " << rho;
    EXPECT_NEAR(a.value, rho, 1e-12 * rho) << T << " " << rho;
  }
  // The corners of the range, by temperature and volume.
  expect_corners_answer({"Critix",
                         {"water"},
                         {1.0},
                         {{"Tv", 643.0 - 273.15, 1.0 / 200.0},
                          {"Tv", 643.0 - 273.15, 1.0 / 420.0},
                          {"Tv", 695.0 - 273.15, 1.0 / 200.0},
                          {"Tv", 695.0 - 273.15, 1.0 / 420.0}}});
}

// States no model computes: no volume, no density, below absolute zero.
TEST_F(Contract, StatesNoModelComputes) {
  struct Case {
    std::string model, name;
    std::string spec;
    double in1, in2;
    std::string msg;
  };
  const std::vector<Case> cases = {
      {"PCP-SAFT", "propane", "Td", 25.0, 0.0, "Error in Enthalpix: density at or below 0"},
      {"PCP-SAFT", "propane", "Td", 26.85, -490.0, "Error in Enthalpix: density at or below 0"},
      {"Cubix", "propane", "Tv", 25.0, -0.1, "Error in Enthalpix: specific volume at or below 0"},
      {"Aerogen", "nitrogen", "PT", 1.0, -300.0, "Error in Enthalpix: temperature at or below absolute zero"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(choose(c.model, {c.name}, {1.0}), "No errors") << c.model;
    for (Single* fn : {specvolume, pressure}) {
      const Answer a = ask(fn, c.spec, c.in1, c.in2);
      EXPECT_EQ(a.msg, c.msg) << c.model << " " << c.spec;
      EXPECT_EQ(a.value, NA) << c.model << " " << c.spec;
    }
  }
  // zflow_vu with a negative volume (Cubix and freeCubix take it to their own solver).
  for (const std::string model : {"Cubix", "freeCubix"}) {
    ASSERT_EQ(choose(model, {"propane"}, {1.0}), "No errors") << model;
    Field msg(200);
    double P, T, h, s, al, be, ch, fi_, ze, G;
    const double v = -0.01, u = 100.0;
    zflow_vu(&P, &T, &v, &h, &s, &u, &al, &be, &ch, &fi_, &ze, &G, msg.data(), msg.len());
    EXPECT_EQ(msg.text(), "Error in Enthalpix: specific volume at or below 0") << model;
    EXPECT_EQ(P, NA) << model;
    EXPECT_EQ(s, NA) << model;
  }
}


// A pair written in lower case names the same quantities, in the caller's units, for
// every model that takes it: IF97 read "Pt" under SI as 300 degrees C for the
// caller's 300 K ("No errors", h of 3.07 MJ/kg), Polygas "pt" as Pa and K.
TEST_F(Contract, LowerCasePairsInTheCallersUnits) {
  struct Sel {
    std::string model;
    std::vector<std::string> names;
    double P, T;  // internal units
  };
  const std::vector<Sel> sels = {{"IF97", {"water"}, 10.0, 200.0},
                                 {"Polygas", {"nitrogen"}, 10.0, 20.0},
                                 {"Tabulon", {ENTHALPIX_BUILD_DIR "/fluids/water_if97.tbl"}, 10.0, 200.0}};
  for (const Sel& s : sels) {
    ASSERT_EQ(choose(s.model, s.names, {1.0}), "No errors") << s.model;
    for (const std::string set : {"EX", "SI", "Anglo-Saxon"}) {
      ASSERT_EQ(units(set), "No errors");
      const double P = to_set('P', s.P, set), T = to_set('T', s.T, set);
      const Answer want = ask(enthalpy, "PT", P, T);
      ASSERT_EQ(want.msg, "No errors") << s.model << " " << set;
      for (const std::string pair : {"pt", "Pt", "pT"}) {
        const Answer got = ask(enthalpy, pair, P, T);
        if (got.msg == "No errors") {
          EXPECT_EQ(got.value, want.value) << s.model << " " << set << " " << pair;
        } else {
          EXPECT_EQ(got.value, NA) << s.model << " " << set << " " << pair;  // a model may refuse the case
        }
      }
    }
    ASSERT_EQ(units("EX"), "No errors");
  }
}

}  // namespace
