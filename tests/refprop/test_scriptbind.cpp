// The model "RefProp" end to end: a copy of libScriptBind.so over the stand-in
// library, from the fluid selection through the requests of the flat interface.
// The stand-in's fluids are analytic, so values are checked against their formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/fresh_process.hpp"
#include "installed.hpp"

namespace {

using rptest::Installed;
using rptest::NA;

constexpr double R = 8.314462618;

template <class F>
F* fake(const char* name) {
  return rptest::hook<F>(name);
}
// Calls of a routine (none before the binding has loaded the stand-in).
int calls(const char* routine) {
  auto* fn = fake<fake_calls_t>("fake_calls");
  return fn != nullptr ? fn(routine) : 0;
}
void next_answer(const char* routine, int ierr, const char* herr, double q = NAN) {
  fake<fake_next_answer_t>("fake_next_answer")(routine, ierr, herr, q, nullptr, nullptr);
}

// The stand-in's pressure (kPa) of a pure component at T (K), D (mol/L).
double fake_pressure(double Tc, double Dc, double T, double D) {
  const double tau = Tc / T, delta = D / Dc;
  const double ard = (delta / 3) / (1 - delta / 3) - 9.0 / 8.0 * delta * std::pow(tau, 1.5);
  return D * R * T * (1 + ard);
}

// ---- selection ---------------------------------------------------------------------

struct SelectStep {
  std::vector<std::string> names;
  std::vector<double> fractions;
  std::string msg;
  int setups;  // SETUP calls the step makes
};

TEST(RefpropScriptBind, SelectionSetsUpOnlyWhatChanged) {
  Installed lib;
  const double a = 0.4, b = 0.6;
  const SelectStep steps[] = {
      // First a selection that fails, so that no fluid of an earlier case is in force.
      {{"fake-c"}, {1.0}, "Component(s) FAKEC.FLD not found...", 0},
      {{"fake-a"}, {1.0}, "No errors", 1},
      // The same pure fluid: the fraction is not compared.
      {{"fake-a"}, {0.5}, "No errors", 0},
      {{"fake-a", "fake-b"}, {a, b}, "No errors", 1},
      // Fractions within 1e-8 are the same mixture, 1e-8 or more apart are not.
      {{"fake-a", "fake-b"}, {a + 5e-9, b - 5e-9}, "No errors", 0},
      {{"fake-a", "fake-b"}, {a + 2e-8, b - 2e-8}, "No errors", 1},
      {{"fake-b", "fake-a"}, {b + 2e-8, a - 2e-8}, "No errors", 1},
      // Missing files: both names, in the order asked, and no SETUP.
      {{"fake-c", "fake-a", "fake-d"}, {0.2, 0.4, 0.4}, "Component(s) FAKEC.FLD, FAKED.FLD not found...", 0},
      {{"fake-c", "fake-a", "fake-d"}, {0.2, 0.4, 0.4}, "Component(s) FAKEC.FLD, FAKED.FLD not found...", 0},
      // A name without its extension, and one cut in the catalogue after "X.F".
      {{"fake-a bare"}, {1.0}, "Component(s) FAKEA not found...", 0},
      {{"fake-a dotted"}, {1.0}, "Component(s) FAKEA.X.FLD not found...", 0},
      // One fluid named twice, by the same name or by two of its names: no SETUP.
      {{"fake-a", "fake-a"}, {0.5, 0.5}, "Error in Enthalpix: component fake-a is given twice", 0},
      {{"fake-a", "fake-b", "FA"}, {0.4, 0.2, 0.4}, "Error in Enthalpix: components fake-a and FA are the same fluid", 0},
      // After a failed selection the same fluid is set up again.
      {{"fake-a"}, {1.0}, "No errors", 1},
      // A mixture file stands for its components; asked again it is the same fluid.
      {{"fake mix"}, {1.0}, "No errors", 1},
      {{"fake mix"}, {1.0}, "No errors", 0},
      // Mixture files that cannot be used: over 20 components, a path outside the
      // folder, a fraction missing.
      {{"fake mix wide"}, {1.0}, "Error in RefProp: mixture file WIDE.MIX cannot be used", 0},
      {{"fake mix outside"}, {1.0}, "Error in RefProp: mixture file OUTSIDE.MIX cannot be used", 0},
      {{"fake mix short"}, {1.0}, "Error in RefProp: mixture file SHORT.MIX cannot be used", 0},
  };
  for (const SelectStep& s : steps) {
    SCOPED_TRACE(s.names[0] + (s.names.size() > 1 ? " + " + s.names[1] : ""));
    const int before = calls("SETUP");
    EXPECT_EQ(lib.select(s.names, s.fractions), s.msg);
    EXPECT_EQ(calls("SETUP") - before, s.setups);
  }
}

TEST(RefpropScriptBind, MixtureFileGivesItsComponentsAndFractions) {
  Installed lib;
  ASSERT_EQ(lib.select({"fake mix"}, {1.0}), "No errors");
  const std::string files = fake<fake_last_text_t>("fake_last_text")("SETUP");
  EXPECT_EQ(files, lib.fluid_folder() + "FAKEA.FLD|" + lib.fluid_folder() + "FAKEB.FLD");
  std::string msg;
  // 0.25 x 50 g/mol + 0.75 x 30 g/mol.
  EXPECT_NEAR(lib.info(lib.mmol, msg), 0.035, 1e-15);
  EXPECT_EQ(msg, "No errors");
}

TEST(RefpropScriptBind, SetupWarningIsSuccessAndSetupErrorIsRetried) {
  Installed lib;
  next_answer("SETUP", -3, "[SETUP warning -3] stand-in warning");
  EXPECT_EQ(lib.select({"fake-a"}, {1.0}), "No errors");
  next_answer("SETUP", 105, "[SETUP error 105] stand-in failure");
  EXPECT_EQ(lib.select({"fake-b"}, {1.0}), "Error in RefProp: [SETUP error 105] stand-in failure");
  const int before = calls("SETUP");
  EXPECT_EQ(lib.select({"fake-b"}, {1.0}), "No errors");
  EXPECT_EQ(calls("SETUP") - before, 1);
}

// ---- constants ---------------------------------------------------------------------

TEST(RefpropScriptBind, ConstantsInInternalUnits) {
  Installed lib;
  struct Case {
    std::vector<std::string> names;
    std::vector<double> z;
    double M, Tc, Dc;  // of the mixture: sums of z M, z Tc and 1 / sum z/Dc
  };
  const Case cases[] = {
      {{"fake-a"}, {1.0}, 50.0, 400.0, 5.0},
      {{"fake-a", "fake-b"}, {0.4, 0.6}, 38.0, 340.0, 1.0 / (0.4 / 5.0 + 0.6 / 8.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names.size());
    ASSERT_EQ(lib.select(c.names, c.z), "No errors");
    std::string msg;
    EXPECT_NEAR(lib.info(lib.mmol, msg), c.M * 1e-3, 1e-15);
    EXPECT_NEAR(lib.info(lib.tcrit, msg), c.Tc - 273.15, 1e-12);
    EXPECT_NEAR(lib.info(lib.pcrit, msg), 3.0 / 8.0 * c.Dc * R * c.Tc / 100.0, 1e-10);
    EXPECT_NEAR(lib.info(lib.tmin, msg), 200.0 - 273.15, 1e-12);
    EXPECT_NEAR(lib.info(lib.tmax, msg), 1000.0 - 273.15, 1e-12);
    EXPECT_EQ(msg, "No errors");
  }
}

// ---- properties --------------------------------------------------------------------

TEST(RefpropScriptBind, StateValuesAgainstTheStandInsFormulas) {
  Installed lib;
  ASSERT_EQ(lib.select({"fake-a"}, {1.0}), "No errors");
  std::string msg;
  // 450 K and 100 kg/m3 = 2 mol/L of a 50 g/mol fluid.
  EXPECT_NEAR(lib.prop("P", "Td", 176.85, 100.0, msg), fake_pressure(400, 5, 450, 2) / 100.0, 1e-10);
  EXPECT_EQ(msg, "No errors");
  EXPECT_NEAR(lib.prop("v", "Td", 176.85, 100.0, msg), 0.01, 1e-15);
  EXPECT_NEAR(lib.prop("eta", "Td", 176.85, 100.0, msg), (10 + 0.02 * 450) * 1e-6, 1e-15);
  EXPECT_NEAR(lib.prop("lambda", "Td", 176.85, 100.0, msg), 0.01 + 5e-5 * 450, 1e-15);
  // Below the critical temperature the surface tension is the stand-in's.
  EXPECT_NEAR(lib.prop("sigma", "Td", 76.85, 200.0, msg), 0.06 * std::pow(1 - 350.0 / 400.0, 1.25), 1e-14);
  EXPECT_EQ(msg, "No errors");
  // The quality of a one-phase state (the stand-in's 2) is limited to 1.
  EXPECT_EQ(lib.prop("q", "Td", 176.85, 100.0, msg), 1.0);
  next_answer("TDFLSH", 0, "", -0.25);
  EXPECT_EQ(lib.prop("q", "Td", 176.85, 100.0, msg), 0.0);
}

TEST(RefpropScriptBind, HeatCapacityAgreesWithEnthalpyDifferences) {
  Installed lib;
  for (const auto& [names, z] : {std::pair<std::vector<std::string>, std::vector<double>>{{"fake-a"}, {1.0}},
                                 {{"fake-a", "fake-b"}, {0.4, 0.6}}}) {
    ASSERT_EQ(lib.select(names, z), "No errors");
    std::string msg;
    for (const double T : {126.85, 226.85}) {
      const double P = 30.0, dT = 0.01;
      const double cp = lib.prop("cp", "PT", P, T, msg);
      ASSERT_EQ(msg, "No errors");
      const double dh = (lib.prop("h", "PT", P, T + dT, msg) - lib.prop("h", "PT", P, T - dT, msg)) / (2 * dT);
      EXPECT_NEAR(cp, dh, 1e-6 * cp) << names.size() << " " << T;
      const double cv = lib.prop("cv", "PT", P, T, msg);
      const double du = (lib.prop("u", "Td", T + dT, lib.prop("d", "PT", P, T, msg), msg) -
                         lib.prop("u", "Td", T - dT, lib.prop("d", "PT", P, T, msg), msg)) /
                        (2 * dT);
      EXPECT_NEAR(cv, du, 1e-6 * cv) << names.size() << " " << T;
    }
  }
}

// Every input pair, also as a one-phase request, brings the state back.
TEST(RefpropScriptBind, EveryInputPairRoundTrips) {
  Installed lib;
  const char* pairs[] = {"PT", "Pv", "Pd", "Ph", "Ps", "Pu", "Tv", "Td", "Th", "Ts",
                         "Tu", "vh", "vs", "vu", "dh", "ds", "du", "hs"};
  struct State {
    double P, T;
  };
  const State states[] = {{1.0, 126.85}, {20.0, 176.85}, {80.0, 226.85}, {150.0, 426.85}};
  for (const auto& [names, z] : {std::pair<std::vector<std::string>, std::vector<double>>{{"fake-a"}, {1.0}},
                                 {{"fake-a", "fake-b"}, {0.4, 0.6}}}) {
    ASSERT_EQ(lib.select(names, z), "No errors");
    for (const State& st : states) {
      std::string msg;
      const std::string letters = "PTvdhsu";
      double at[7];
      for (int i = 0; i < 7; ++i) {
        at[i] = lib.prop(std::string(1, letters[i]), "PT", st.P, st.T, msg);
        ASSERT_EQ(msg, "No errors");
      }
      auto value = [&](char c) { return at[std::min<std::size_t>(letters.find(c), 6)]; };
      for (const char* pair : pairs) {
        for (const std::string suffix : {"", "_1ph"}) {
          const std::string spec = pair + suffix;
          SCOPED_TRACE(std::to_string(names.size()) + " " + spec + " P=" + std::to_string(st.P));
          const double in1 = value(pair[0]), in2 = value(pair[1]);
          EXPECT_NEAR(lib.prop("P", spec, in1, in2, msg), st.P, 1e-8 * st.P);
          EXPECT_EQ(msg, "No errors");
          EXPECT_NEAR(lib.prop("T", spec, in1, in2, msg), st.T, 1e-8 * (st.T + 273.15));
          EXPECT_NEAR(lib.prop("h", spec, in1, in2, msg), value('h'), 1e-8 * std::fabs(value('h')) + 1e-9);
          EXPECT_NEAR(lib.prop("v", spec, in1, in2, msg), value('v'), 1e-8 * value('v'));
        }
      }
    }
  }
}

TEST(RefpropScriptBind, RoutineArgumentsAsTheLibraryTakesThem) {
  Installed lib;
  ASSERT_EQ(lib.select({"fake-a"}, {1.0}), "No errors");
  std::string msg;
  double a = 0, b = 0;
  int k = 0;
  auto last = fake<fake_last_inputs_t>("fake_last_inputs");
  // v = 0.5 m3/kg reaches PDFLSH as D = 2/M mol/L; P in kPa.
  lib.prop("T", "Pv", 1.0, 0.5, msg);
  last("PDFLSH", &a, &b, &k);
  EXPECT_DOUBLE_EQ(a, 100.0);
  EXPECT_DOUBLE_EQ(b, 2.0 / 50.0);
  // "PT" goes to TPFLSH as (T, P).
  lib.prop("v", "PT", 20.0, 176.85, msg);
  last("TPFLSH", &a, &b, &k);
  EXPECT_DOUBLE_EQ(a, 450.0);
  EXPECT_DOUBLE_EQ(b, 2000.0);
  // The root flag of the temperature flashes and the molar basis of the quality flashes are 1.
  for (const char* spec : {"Th", "Ts", "Tu", "Tq", "Pq"}) {
    const double in1 = spec[0] == 'T' ? 176.85 : 20.0;
    const double in2 = spec[1] == 'q' ? 0.5 : lib.prop(std::string(1, spec[1]), "PT", 20.0, 176.85, msg);
    lib.prop("P", spec, in1, in2, msg);
    EXPECT_EQ(msg, "No errors") << spec;
    const std::string routine = std::string(spec[0] == 'T' ? "T" : "P") +
                                (spec[1] == 'h' ? "H" : spec[1] == 's' ? "S" : spec[1] == 'u' ? "E" : "Q") + "FLSH";
    last(routine.c_str(), &a, &b, &k);
    EXPECT_EQ(k, 1) << routine;
  }
  // One-phase "hs" asks ABFL1 with s first and h second.
  const double h = lib.prop("h", "PT", 20.0, 176.85, msg), s = lib.prop("s", "PT", 20.0, 176.85, msg);
  lib.prop("P", "hs_1ph", h, s, msg);
  last("ABFL1", &a, &b, &k);
  EXPECT_EQ(std::string(fake<fake_last_text_t>("fake_last_text")("ABFL1")), "SH");
  EXPECT_DOUBLE_EQ(a, s * 50.0);
  EXPECT_DOUBLE_EQ(b, h * 50.0);
  EXPECT_EQ(k, 2);
}

struct Failure {
  const char* routine;
  int ierr;
  const char* herr;
  std::string msg;  // "" : "No errors" with a value
};

TEST(RefpropScriptBind, RoutineFailuresBecomeMessages) {
  Installed lib;
  ASSERT_EQ(lib.select({"fake-a"}, {1.0}), "No errors");
  const Failure cases[] = {
      {"TPFLSH", 248, "[TPFLSH error 248] stand-in", "Error in RefProp: [TPFLSH error 248] stand-in"},
      {"TPFLSH", -238, "[TPFLSH warning -238] stand-in", ""},
      {"TPFLSH", -235, "[TPFLSH warning -235] stand-in",
       "Error in RefProp: saturation state routine failed to converge..."},
      {"TPFLSH", -7, "[TPFLSH warning -7] stand-in", "Error in RefProp: [TPFLSH warning -7] stand-in"},
  };
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.ierr);
    std::string msg;
    next_answer(c.routine, c.ierr, c.herr);
    const double v = lib.prop("v", "PT", 20.0, 176.85, msg);
    if (c.msg.empty()) {
      EXPECT_EQ(msg, "No errors");
      EXPECT_GT(v, 0.0);
    } else {
      EXPECT_EQ(msg, c.msg);
      EXPECT_EQ(v, NA);
    }
  }
  std::string msg;
  // A transport failure spoils only the transport properties.
  next_answer("TRNPRP", 1, "[TRNPRP error 1] stand-in range");
  EXPECT_EQ(lib.prop("eta", "PT", 20.0, 176.85, msg), NA);
  EXPECT_EQ(msg, "Error in RefProp: [TRNPRP error 1] stand-in range");
  // One-phase requests with a quality are refused; an unknown pair is named.
  EXPECT_EQ(lib.prop("T", "Pq_1ph", 20.0, 0.5, msg), NA);
  EXPECT_EQ(msg, "Error in RefProp: Pq cannot be used for single phase calculations...");
  EXPECT_EQ(lib.prop("P", "Tq_1ph", 100.0, 0.5, msg), NA);
  EXPECT_EQ(msg, "Error in RefProp: Tq cannot be used for single phase calculations...");
  EXPECT_EQ(lib.prop("P", "su", 20.0, 176.85, msg), NA);
  EXPECT_EQ(msg, "Error in RefProp: calculation of properties as function of su not available.");
}

TEST(RefpropScriptBind, CompositionsAndFugacities) {
  Installed lib;
  std::string msg;
  ASSERT_EQ(lib.select({"fake-a", "fake-b"}, {0.4, 0.6}), "No errors");
  // The stand-in's one-phase states report q = 2: all vapour.
  std::vector<double> x = lib.vector_of(lib.liquidcmp, "PT", 20.0, 176.85, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(x[0], 0.0);
  EXPECT_EQ(x[1], 0.0);
  std::vector<double> y = lib.vector_of(lib.vaporcmp, "PT", 20.0, 176.85, msg);
  EXPECT_DOUBLE_EQ(y[0], 0.4);
  EXPECT_DOUBLE_EQ(y[1], 0.6);
  // A one-phase request answers 1 in every entry.
  y = lib.vector_of(lib.vaporcmp, "PT_1ph", 20.0, 176.85, msg);
  EXPECT_EQ(y[0], 1.0);
  EXPECT_EQ(y[1], 1.0);
  // A mixture's ln(f/P) holds ln z: the difference of the two is ln(0.4/0.6).
  std::vector<double> lnphi = lib.vector_of(lib.fugacoef, "PT", 20.0, 176.85, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_NEAR(lnphi[0] - lnphi[1], std::log(0.4 / 0.6), 1e-12);
  // A pure fluid's is the logarithm of its fugacity coefficient, alpha_r + delta alpha_r,delta - ln Z.
  ASSERT_EQ(lib.select({"fake-a"}, {1.0}), "No errors");
  lnphi = lib.vector_of(lib.fugacoef, "Td", 176.85, 100.0, msg);
  const double tau = 400.0 / 450.0, delta = 0.4;
  const double ar = -std::log(1 - delta / 3) - 9.0 / 8.0 * delta * std::pow(tau, 1.5);
  const double ard = (delta / 3) / (1 - delta / 3) - 9.0 / 8.0 * delta * std::pow(tau, 1.5);
  EXPECT_NEAR(lnphi[0], ar + ard - std::log(1 + ard), 1e-12);
}

TEST(RefpropScriptBind, StateFromVolumeAndEnergy) {
  Installed lib;
  for (const auto& [names, z] : {std::pair<std::vector<std::string>, std::vector<double>>{{"fake-a"}, {1.0}},
                                 {{"fake-a", "fake-b"}, {0.4, 0.6}}}) {
    ASSERT_EQ(lib.select(names, z), "No errors");
    std::string msg;
    const double v = lib.prop("v", "PT", 20.0, 176.85, msg), u = lib.prop("u", "PT", 20.0, 176.85, msg);
    double P = 0, T = 0, h = 0, s = 0, alpha = 0, beta = 0, chi = 0, fi = 0, zeta = 0, g = 0;
    std::string m(255, ' ');
    const int lm = 255;
    lib.zflow_vu(&P, &T, &v, &h, &s, &u, &alpha, &beta, &chi, &fi, &zeta, &g, m.data(), &lm);
    EXPECT_EQ(rptest::trimmed(m.data(), m.size()), "No errors");
    EXPECT_NEAR(P, 20.0, 1e-8 * 20.0);
    EXPECT_NEAR(T, 176.85, 1e-8 * 450.0);
    EXPECT_NEAR(h, lib.prop("h", "PT", 20.0, 176.85, msg), 1e-8);
    EXPECT_NE(alpha, NA);
  }
}

// ---- without the library --------------------------------------------------------------

// In a process that has not bound the library: once bound, it stays bound.
void without_the_library() {
  Installed lib;
  const std::string missing = "/nonexistent/librefprop.so";
  setenv("ENTHALPIX_REFPROP", missing.c_str(), 1);
  EXPECT_EQ(lib.select({"fake-a"}, {1.0}), "Error in RefProp: REFPROP library not available: no file " + missing);
  std::string msg;
  EXPECT_EQ(lib.prop("P", "Td", 176.85, 100.0, msg), NA);
  EXPECT_NE(msg, "No errors");
  EXPECT_EQ(lib.info(lib.tcrit, msg), NA);
  std::vector<double> x = lib.vector_of(lib.liquidcmp, "PT", 20.0, 176.85, msg);
  EXPECT_NE(msg, "No errors");
  unsetenv("ENTHALPIX_REFPROP");
  EXPECT_EQ(lib.select({"fake-a"}, {1.0}),
            "Error in RefProp: REFPROP library not available: the setting ENTHALPIX_REFPROP is not set");
  // Once the setting names the library, the same selection succeeds.
  rptest::use_fake();
  EXPECT_EQ(lib.select({"fake-a"}, {1.0}), "No errors");
}

TEST(RefpropScriptBind, WithoutTheLibraryEveryRequestSaysWhy) {
  EXPECT_IN_FRESH_PROCESS(without_the_library());
}

}  // namespace
