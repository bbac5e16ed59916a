// The parameter-fitting entries through the flat interface as a fitting program
// calls them: trial values that are the fluid's own give back the states the
// property requests give, the check table's tie lines come back at their
// parameters, and what no trial can be evaluated on is refused without the trial
// reaching the model (the next request answers as before).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

struct Phases {
  double x[20], y[20];
  std::string msg;
};

// xy_kij into arrays of 20 places filled with 7 (only the first two are the
// routine's).
Phases fit_kij(double kij, double P, double T) {
  Phases r;
  std::fill_n(r.x, 20, 7.0);
  std::fill_n(r.y, 20, 7.0);
  Field msg(120);
  xy_kij(&kij, &P, &T, r.x, r.y, msg.data(), msg.len());
  r.msg = msg.text();
  return r;
}

Phases fit_a_alfa(double a12, double a21, double alfa, double P, double T) {
  Phases r;
  std::fill_n(r.x, 20, 7.0);
  std::fill_n(r.y, 20, 7.0);
  Field msg(120);
  xy_a_alfa(&a12, &a21, &alfa, &P, &T, r.x, r.y, msg.data(), msg.len());
  r.msg = msg.text();
  return r;
}

std::vector<double> liquid(double P, double T, Field& msg) {
  std::vector<double> x(20, 7.0);
  liquidcmp("PT", &P, &T, x.data(), msg.data(), In("PT").len(), msg.len());
  return x;
}

// Tie lines of the PCP-SAFT rows of the VLE check table: at the model's bubble
// pressure of the liquid x1 (the table's P_model), a feed between x1 and the
// model's y1 splits into those two phases at the pair's k_ij. The table's
// solver converged to about 1e-4. Methanol/cyclohexane's bubble line is flat
// there (0.0005 bar from x1 = 0.30 to 0.31): the printed pascal of P_model moves x1
// by 2e-4. The flash alone found that feed one liquid.
TEST(FlatFitting, XyKijGivesTheCheckTableTieLines) {
  struct Row {
    const char *c1, *c2;
    double T, P, x1, y1, kij;  // K, Pa, mole fractions of c1
    double tol_x = 1e-4;
  } rows[] = {
      {"carbon dioxide", "propane", 294.26, 1369601, 0.0742, 0.3566, 0.109},
      {"carbon dioxide", "propane", 294.26, 4183345, 0.5937, 0.8136, 0.109},
      {"methane", "carbon dioxide", 250.00, 4243281, 0.1041, 0.4868, 0.065},
      {"methane", "n-butane", 344.26, 4156420, 0.1513, 0.7062, 0.022},
      {"methane", "ethane", 230.00, 2773038, 0.2573, 0.7150, 0.0},
      {"nitrogen", "methane", 144.26, 1515521, 0.1450, 0.4730, 0.0},
      {"methane", "benzene", 421.05, 1816842, 0.0252, 0.6498, 0.037},
      {"methanol", "cyclohexane", 327.48, 96634, 0.3000, 0.5958, 0.051, 3e-4},
  };
  Field msg(120);
  for (const Row& r : rows) {
    const double z = 0.5 * (r.x1 + r.y1);
    select("PCP-SAFT", {r.c1, r.c2}, {z, 1 - z}, msg);
    ASSERT_EQ(msg.text(), "No errors") << r.c1 << "/" << r.c2;
    use_units("EX", msg);
    const Phases f = fit_kij(r.kij, r.P / 1e5, r.T - 273.15);
    ASSERT_EQ(f.msg, "No errors") << r.c1 << "/" << r.c2 << " " << r.P;
    EXPECT_NEAR(f.x[0], r.x1, r.tol_x) << r.c1 << "/" << r.c2 << " " << r.P;
    EXPECT_NEAR(f.y[0], r.y1, 1e-4) << r.c1 << "/" << r.c2 << " " << r.P;
    EXPECT_NEAR(f.x[0] + f.x[1], 1.0, 1e-12);
    EXPECT_NEAR(f.y[0] + f.y[1], 1.0, 1e-12);
  }
}

TEST(FlatFitting, XyKijOfTheFirstTwoOfThreeNames) {
  Field msg(120);
  select("PCP-SAFT", {"carbon dioxide", "propane"}, {0.2, 0.8}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  use_units("EX", msg);
  const Phases binary = fit_kij(0.109, 13.69601, 21.11);
  ASSERT_EQ(binary.msg, "No errors");
  select("PCP-SAFT", {"carbon dioxide", "propane", "n-butane"}, {0.2, 0.8, 0.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  const Phases three = fit_kij(0.109, 13.69601, 21.11);
  ASSERT_EQ(three.msg, "No errors");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(three.x[i], binary.x[i]);
    EXPECT_EQ(three.y[i], binary.y[i]);
  }
  EXPECT_EQ(three.x[2], 7.0);
}

// xy_kij answers the phases of the (T, P) state at its trial value (which stays in
// force for the requests after it): the flash alone answered one liquid inside the
// envelope where its stability test missed the split, a liquid for a feed below
// its dew pressure, and named feeds above the cricondenbar by the pseudo-critical
// point, not by the critical point of the envelope the state is placed with.
TEST(FlatFitting, XyKijAnswersThePhasesOfTheTPState) {
  struct Case {
    const char *c1, *c2;
    double z1, kij, P, T;  // bar, degrees Celsius
  } cases[] = {
      {"methanol", "cyclohexane", 0.35, 0.051, 0.96634, 54.33},   // two phases
      {"methanol", "cyclohexane", 0.4479, 0.051, 0.96634, 54.33},  // two phases
      {"methanol", "cyclohexane", 0.6, 0.051, 0.96634, 54.33},     // vapour
      {"methane", "n-butane", 0.5, 0.022, 113.0, 71.11},           // liquid above the cricondenbar
      {"methane", "n-butane", 0.3, 0.022, 117.0, 91.11},           // liquid above the cricondenbar
      {"carbon dioxide", "propane", 0.2, 5.0, 13.69601, 21.11},    // vapour
      {"carbon dioxide", "propane", 0.2, 0.109, 13.69601, 21.11},  // two phases
  };
  Field msg(120);
  for (const Case& c : cases) {
    const std::string what = std::string(c.c1) + "/" + c.c2 + " " + std::to_string(c.z1) + " at " +
                             std::to_string(c.P) + " bar";
    select("PCP-SAFT", {c.c1, c.c2}, {c.z1, 1 - c.z1}, msg);
    ASSERT_EQ(msg.text(), "No errors") << what;
    use_units("EX", msg);
    const Phases f = fit_kij(c.kij, c.P, c.T);
    ASSERT_EQ(f.msg, "No errors") << what;
    const std::vector<double> x = liquid(c.P, c.T, msg);
    ASSERT_EQ(msg.text(), "No errors") << what;
    std::vector<double> y(20, 7.0);
    double P = c.P, T = c.T;
    vaporcmp("PT", &P, &T, y.data(), msg.data(), In("PT").len(), msg.len());
    ASSERT_EQ(msg.text(), "No errors") << what;
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(f.x[i], x[i], 1e-9) << what << " x" << i;
      EXPECT_NEAR(f.y[i], y[i], 1e-9) << what << " y" << i;
    }
  }
}

// Outside the fluid's temperature range the (T, P) state is refused, and so is
// xy_kij (at 173 K methanol/cyclohexane split into two liquids of the equation of
// state's dense roots, "No errors"; at 1073 K it answered a vapour).
TEST(FlatFitting, XyKijOutsideTheTemperatureRangeIsRefused) {
  Field msg(120);
  select("PCP-SAFT", {"methanol", "cyclohexane"}, {0.4, 0.6}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  use_units("EX", msg);
  char info_msg[80];
  const int info_len = sizeof info_msg;
  const double tmin = ::tmin(info_msg, &info_len), tmax = ::tmax(info_msg, &info_len);
  struct Case {
    double P, T;
    const char* msg;
  } cases[] = {
      {1.0, -100.0, "Temperature less than minimum temperature..."},
      {1.0, tmin - 1.0, "Temperature less than minimum temperature..."},
      {1.0, tmax + 1.0, "Temperature greater than maximum temperature..."},
      {1.0, 800.0, "Temperature greater than maximum temperature..."},
  };
  for (const Case& c : cases) {
    prop("q", "PT", c.P, c.T, msg);
    EXPECT_EQ(msg.text(), c.msg) << c.T;
    EXPECT_EQ(fit_kij(0.051, c.P, c.T).msg, std::string("Error in PCP-SAFT. ") + c.msg) << c.T;
  }
  // Just inside the range both answer.
  const Phases f = fit_kij(0.051, 0.001, tmin + 1.0);
  EXPECT_EQ(f.msg, "No errors");
}

// Tie lines of the Cubix rows of the VLE check table whose equimolar record lies
// between x1 and the model's y1: xy_a_alfa with the record's own NRTL parameters
// (a12, a21 in cal/mol, alpha) at the table's P_model gives x1 and y1. The flash
// alone found ethanol/n-heptane at 0.235 bar one phase.
TEST(FlatFitting, XyAAlfaGivesTheCheckTableTieLines) {
  struct Row {
    const char* record;
    double a12, a21, alfa, T, P, x1, y1;  // cal/mol, -, K, Pa, mole fractions of component 1
  } rows[] = {
      {"methanol+water", -189.047, 792.804, 0.2999, 354.63, 102977, 0.2000, 0.5893},
      {"methanol+water", -189.047, 792.804, 0.2999, 403.15, 487035, 0.1960, 0.5273},
      {"methanol+water", -189.047, 792.804, 0.2999, 403.15, 650254, 0.4920, 0.7348},
      {"ethanol+water", -57.960, 1241.743, 0.2937, 353.05, 101754, 0.4925, 0.6463},
      {"ethanol+water", -57.960, 1241.743, 0.2937, 356.66, 103873, 0.1863, 0.5326},
      {"acetone+water", 814.146, 1324.981, 0.5663, 347.95, 115042, 0.0500, 0.6782},
      {"acetone+water", 814.146, 1324.981, 0.5663, 336.74, 104524, 0.2000, 0.7904},
      {"acetone+methanol", 118.081, 296.244, 0.3003, 328.15, 96271, 0.4010, 0.5002},
      {"methanol+benzene", 761.758, 1094.859, 0.4893, 318.15, 57079, 0.2250, 0.5522},
      {"methanol+benzene", 761.758, 1094.859, 0.4893, 318.15, 61041, 0.4721, 0.6147},
      {"ethanol+n-heptane", 1114.298, 1305.928, 0.4758, 313.15, 23526, 0.1451, 0.5241},
      {"ethanol+n-heptane", 1114.298, 1305.928, 0.4758, 313.15, 26057, 0.3327, 0.5974},
      {"benzene+ethanol", 1047.199, 255.360, 0.2970, 324.75, 51984, 0.4000, 0.5304},
  };
  Field msg(120);
  for (const Row& r : rows) {
    select("Cubix", {r.record}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors") << r.record;
    use_units("EX", msg);
    const Phases f = fit_a_alfa(r.a12, r.a21, r.alfa, r.P / 1e5, r.T - 273.15);
    ASSERT_EQ(f.msg, "No errors") << r.record << " " << r.P;
    EXPECT_NEAR(f.x[0], r.x1, 1e-4) << r.record << " " << r.P;
    EXPECT_NEAR(f.y[0], r.y1, 1e-4) << r.record << " " << r.P;
    EXPECT_NEAR(f.x[0] + f.x[1], 1.0, 1e-12);
    EXPECT_NEAR(f.y[0] + f.y[1], 1.0, 1e-12);
  }
}

// psat_k1 on a two-component record computes component 1 as a pure fluid: with its
// published kappa1 it gives the vapour pressure of component 1's own record. Below
// component 1's lowest temperature the saturation search of a mixture's component
// has no bracket and answered the middle of it (methanol at -100 degC 1.28 bar,
// ethanol 0.86 bar, "No errors"): refused there as for the pure record.
TEST(FlatFitting, PsatK1OfAMixturesFirstComponentIsThatOfItsRecord) {
  struct Row {
    const char *record, *pure;
    double kappa1;
  } rows[] = {
      {"methanol+water", "methanol", -0.16816},  {"ethanol+water", "ethanol", -0.03374},
      {"acetone+water", "acetone", -0.00888},    {"methanol+benzene", "methanol", -0.16816},
      {"benzene+toluene", "benzene", 0.07019},   {"ethanol+n-heptane", "ethanol", -0.03374},
  };
  Field msg(120);
  for (const char* model : {"Cubix", "freeCubix"}) {
    for (const Row& r : rows) {
      const std::string what = std::string(model) + " " + r.record;
      select(model, {r.pure}, {1.0}, msg);
      ASSERT_EQ(msg.text(), "No errors") << what;
      use_units("EX", msg);
      char tmin_msg[80];
      const int tmin_len = sizeof tmin_msg;
      const double tmin = ::tmin(tmin_msg, &tmin_len);
      for (double T : {25.0, 100.0, 200.0}) {
        select(model, {r.pure}, {1.0}, msg);
        const double own = prop("P", "Tq", T, 0.0, msg);
        ASSERT_EQ(msg.text(), "No errors") << what << " " << T;
        select(model, {r.record}, {1.0}, msg);
        ASSERT_EQ(msg.text(), "No errors") << what;
        double psat = 0;
        psat_k1(&r.kappa1, &T, &psat, msg.data(), msg.len());
        ASSERT_EQ(msg.text(), "No errors") << what << " " << T;
        EXPECT_NEAR(psat, own, 1e-9 * own) << what << " " << T;
      }
      for (double T : {tmin - 20.0, -100.0}) {
        select(model, {r.record}, {1.0}, msg);
        double psat = 7.0;
        psat_k1(&r.kappa1, &T, &psat, msg.data(), msg.len());
        EXPECT_EQ(msg.text(), std::string("Error in ") + model + ". Calc_Psat: T smaller than Tmin") << what << " " << T;
        EXPECT_EQ(psat, NA) << what << " " << T;
      }
    }
  }
}

// Near an azeotrope (acetone/methanol 0.5/0.5 at 377 K, bubble and dew pressures
// 103 Pa apart) the flash ended with the phases named the other way round: xy_a_alfa
// answered the vapour as x. The phases are those liquidcmp and vaporcmp give.
TEST(FlatFitting, XyAAlfaNamesThePhasesAsTheTPState) {
  Field msg(120);
  select("Cubix", {"acetone+methanol"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  use_units("EX", msg);
  const double T = 103.85;
  const double pb = prop("P", "Tq", T, 0.0, msg), pd = prop("P", "Tq", T, 1.0, msg);
  ASSERT_EQ(msg.text(), "No errors");
  ASSERT_GT(pb, pd);
  for (double w : {0.1, 0.5, 0.9}) {
    double P = pd + w * (pb - pd), t = T;
    const Phases f = fit_a_alfa(118.081, 296.244, 0.3003, P, T);
    ASSERT_EQ(f.msg, "No errors") << w;
    const std::vector<double> x = liquid(P, T, msg);
    ASSERT_EQ(msg.text(), "No errors") << w;
    std::vector<double> y(20, 7.0);
    vaporcmp("PT", &P, &t, y.data(), msg.data(), In("PT").len(), msg.len());
    ASSERT_EQ(msg.text(), "No errors") << w;
    ASSERT_NE(x[0], y[0]) << w;  // two phases
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(f.x[i], x[i], 1e-9) << w << " x" << i;
      EXPECT_NEAR(f.y[i], y[i], 1e-9) << w << " y" << i;
    }
  }
}

// A trial kappa1 that lowers the vapour pressure puts it below the saturation
// search's lower end, the vapour pressure at the lowest temperature found with the
// record's kappa1: the search found no sign change and answered the middle of its
// bracket (methanol at -40 degC, kappa1 0.5: 2.37 bar). Expected: the pressure of
// equal fugacity of the liquid and vapour roots of each model's equations (Cubix's
// smoothed kappa term, freeCubix's original one), solved independently to 1e-7.
// Where even the search's own end at the lowest temperature lies above the vapour
// pressure (kappa1 5) the answer is refused, not the middle of the bracket.
TEST(FlatFitting, PsatK1WithATrialKappa1BelowTheRecordsLowestVapourPressure) {
  struct Row {
    const char* model;
    double kappa1, T, psat;  // -, degrees Celsius, bar
  } rows[] = {
      {"Cubix", 0.5, -40.0, 0.0002849406},    {"Cubix", 1.0, -40.0, 6.0124e-05},
      {"freeCubix", 0.5, -40.0, 0.0003018201}, {"freeCubix", 1.0, -40.0, 6.787998e-05},
  };
  Field msg(120);
  for (const Row& r : rows) {
    select(r.model, {"methanol"}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("EX", msg);
    double psat = 0;
    psat_k1(&r.kappa1, &r.T, &psat, msg.data(), msg.len());
    ASSERT_EQ(msg.text(), "No errors") << r.model << " " << r.kappa1;
    EXPECT_NEAR(psat, r.psat, 1e-4 * r.psat) << r.model << " " << r.kappa1;
  }
  for (const char* model : {"Cubix", "freeCubix"}) {
    select(model, {"methanol"}, {1.0}, msg);
    const double k1 = 5.0, T = -40.0;
    double psat = 7.0;
    psat_k1(&k1, &T, &psat, msg.data(), msg.len());
    EXPECT_EQ(msg.text(), std::string("Error in ") + model + ". Bracket: root not bracketed") << model;
    EXPECT_EQ(psat, NA) << model;
  }
}

// The saturation search's lower end at the lowest temperature is the vapour pressure
// there, narrowed by 1e-13 pc: within some 1e-7 K above it the root lies below that
// end, and the vapour pressure answered was the middle of the bracket (methanol at
// tmin + 1e-9 K: 2.66 bar for 0.00159 bar; water 8.3 bar for 0.021 bar).
TEST(FlatFitting, VapourPressureJustAboveTheLowestTemperature) {
  Field msg(120);
  for (const char* model : {"Cubix", "freeCubix"}) {
    for (const char* fluid : {"methanol", "water", "propane", "n-decane", "nitrogen"}) {
      select(model, {fluid}, {1.0}, msg);
      ASSERT_EQ(msg.text(), "No errors") << model << " " << fluid;
      use_units("EX", msg);
      char info[80];
      const int info_len = sizeof info;
      const double tmin = ::tmin(info, &info_len);
      const double p0 = prop("P", "Tq", tmin, 0.0, msg);
      ASSERT_EQ(msg.text(), "No errors") << model << " " << fluid;
      for (double dT : {1e-12, 1e-10, 1e-9, 1e-8}) {
        const double p = prop("P", "Tq", tmin + dT, 0.0, msg);
        ASSERT_EQ(msg.text(), "No errors") << model << " " << fluid << " " << dT;
        EXPECT_NEAR(p, p0, 1e-6 * p0) << model << " " << fluid << " " << dT;
      }
    }
  }
}

// xy_kij evaluates the pair (1, 2) of a binary. A pure fluid (also one left when a
// second fraction is 0) has no pair: its second place held an earlier selection's
// fraction. Three components have more phase fractions than the caller's two
// places; three names whose first or second has the fraction 0 left the model a
// binary whose fractions came back in the caller's first two places, the places of
// other names. Each is refused, the trial value does not reach the model, and
// nothing is written past the two places. A third name of fraction 0 leaves the
// caller's first two as the binary: answered in their places.
TEST(FlatFitting, XyKijNeedsABinary) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<double> z;
  } cases[] = {
      {"pure propane", {"propane"}, {1.0}},
      {"a second fraction of 0", {"carbon dioxide", "propane"}, {0.0, 1.0}},
      {"three components", {"carbon dioxide", "propane", "n-butane"}, {0.2, 0.5, 0.3}},
      {"a first fraction of 0 of three", {"n-butane", "carbon dioxide", "propane"}, {0.0, 0.2, 0.8}},
      {"a second fraction of 0 of three", {"carbon dioxide", "n-butane", "propane"}, {0.2, 0.0, 0.8}},
  };
  const double P = 13.69601, T = 21.11;
  Field msg(120);
  for (const Case& c : cases) {
    // An earlier binary leaves its fractions in the store.
    select("PCP-SAFT", {"carbon dioxide", "propane"}, {0.2, 0.8}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    select("PCP-SAFT", c.names, c.z, msg);
    ASSERT_EQ(msg.text(), "No errors") << c.what;
    use_units("EX", msg);
    const std::vector<double> before = liquid(P, T, msg);
    ASSERT_EQ(msg.text(), "No errors") << c.what;
    const Phases f = fit_kij(0.5, P, T);
    EXPECT_EQ(f.msg, "Error in Enthalpix: xy_kij needs a mixture of two components") << c.what;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(f.x[i], NA) << c.what;
      EXPECT_EQ(f.y[i], NA) << c.what;
    }
    for (int i = 2; i < 20; ++i) {
      EXPECT_EQ(f.x[i], 7.0) << c.what << " place " << i;
      EXPECT_EQ(f.y[i], 7.0) << c.what << " place " << i;
    }
    const std::vector<double> after = liquid(P, T, msg);
    EXPECT_EQ(msg.text(), "No errors") << c.what;
    EXPECT_EQ(after, before) << c.what;
  }
}

// A pressure at or below 0 or a temperature at or below absolute zero is no state
// a trial can be evaluated at (xy_kij at P = 0 answered "No errors" with a liquid
// of no component). Refused before the trial value reaches the model: the next
// request answers as before the call.
TEST(FlatFitting, StatesNoModelHasAreRefusedBeforeTheTrial) {
  const std::string kP = "Error in Enthalpix: pressure at or below 0";
  const std::string kT = "Error in Enthalpix: temperature at or below absolute zero";
  enum Entry { Kij, AAlfa, Psat };
  struct Case {
    Entry entry;
    double P, T;  // bar, degrees Celsius
    std::string msg;
  } cases[] = {
      {Kij, 0.0, 21.11, kP},      {Kij, -1.0, 21.11, kP},      {Kij, 13.7, -273.15, kT}, {Kij, 13.7, -300.0, kT},
      {AAlfa, 0.0, 81.48, kP},    {AAlfa, -2.0, 81.48, kP},    {AAlfa, 1.03, -273.15, kT},
      {Psat, 1.0, -273.15, kT},   {Psat, 1.0, -400.0, kT},
  };
  Field msg(120);
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.entry) + " at " + std::to_string(c.P) + " bar, " +
                             std::to_string(c.T) + " degC";
    // The request whose answer the trial would change: the same state, or the
    // vapour pressure of component 1.
    double P = 13.69601, T = 21.11;
    switch (c.entry) {
      case Kij: select("PCP-SAFT", {"carbon dioxide", "propane"}, {0.2, 0.8}, msg); break;
      case AAlfa:
        select("Cubix", {"methanol+water"}, {1.0}, msg);
        P = 1.02977, T = 81.48;
        break;
      case Psat: select("Cubix", {"methanol"}, {1.0}, msg); break;
    }
    ASSERT_EQ(msg.text(), "No errors") << what;
    use_units("EX", msg);
    auto probe = [&] {
      if (c.entry == Psat) return std::vector<double>{prop("P", "Tq", 25.0, 0.0, msg)};
      return liquid(P, T, msg);
    };
    const std::vector<double> before = probe();
    ASSERT_EQ(msg.text(), "No errors") << what;
    Phases f;
    double psat = 7.0;
    switch (c.entry) {
      case Kij: f = fit_kij(0.5, c.P, c.T); break;
      case AAlfa: f = fit_a_alfa(1000.0, 1000.0, 0.1, c.P, c.T); break;
      case Psat: {
        const double k1 = 0.5;
        psat_k1(&k1, &c.T, &psat, msg.data(), msg.len());
        f.msg = msg.text();
        f.x[0] = f.x[1] = f.y[0] = f.y[1] = psat;
        break;
      }
    }
    EXPECT_EQ(f.msg, c.msg) << what;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(f.x[i], NA) << what;
      EXPECT_EQ(f.y[i], NA) << what;
    }
    const std::vector<double> after = probe();
    EXPECT_EQ(msg.text(), "No errors") << what;
    EXPECT_EQ(after, before) << what;
  }
}

}  // namespace
