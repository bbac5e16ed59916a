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
// solver converged to about 1e-4.
TEST(FlatFitting, XyKijGivesTheCheckTableTieLines) {
  struct Row {
    const char *c1, *c2;
    double T, P, x1, y1, kij;  // K, Pa, mole fractions of c1
  } rows[] = {
      {"carbon dioxide", "propane", 294.26, 1369601, 0.0742, 0.3566, 0.109},
      {"carbon dioxide", "propane", 294.26, 4183345, 0.5937, 0.8136, 0.109},
      {"methane", "carbon dioxide", 250.00, 4243281, 0.1041, 0.4868, 0.065},
      {"methane", "n-butane", 344.26, 4156420, 0.1513, 0.7062, 0.022},
      {"methane", "ethane", 230.00, 2773038, 0.2573, 0.7150, 0.0},
      {"nitrogen", "methane", 144.26, 1515521, 0.1450, 0.4730, 0.0},
      {"methane", "benzene", 421.05, 1816842, 0.0252, 0.6498, 0.037},
  };
  Field msg(120);
  for (const Row& r : rows) {
    const double z = 0.5 * (r.x1 + r.y1);
    select("PCP-SAFT", {r.c1, r.c2}, {z, 1 - z}, msg);
    ASSERT_EQ(msg.text(), "No errors") << r.c1 << "/" << r.c2;
    use_units("EX", msg);
    const Phases f = fit_kij(r.kij, r.P / 1e5, r.T - 273.15);
    ASSERT_EQ(f.msg, "No errors") << r.c1 << "/" << r.c2 << " " << r.P;
    EXPECT_NEAR(f.x[0], r.x1, 1e-4) << r.c1 << "/" << r.c2 << " " << r.P;
    EXPECT_NEAR(f.y[0], r.y1, 1e-4) << r.c1 << "/" << r.c2 << " " << r.P;
    EXPECT_NEAR(f.x[0] + f.x[1], 1.0, 1e-12);
    EXPECT_NEAR(f.y[0] + f.y[1], 1.0, 1e-12);
  }
}

// xy_kij evaluates the pair (1, 2) of a binary. A pure fluid (also one left when a
// second fraction is 0) has no pair: its second place held an earlier selection's
// fraction. Three components have more phase fractions than the caller's two
// places. Each is refused, the trial value does not reach the model, and nothing
// is written past the two places.
TEST(FlatFitting, XyKijNeedsABinary) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<double> z;
  } cases[] = {
      {"pure propane", {"propane"}, {1.0}},
      {"a second fraction of 0", {"carbon dioxide", "propane"}, {0.0, 1.0}},
      {"three components", {"carbon dioxide", "propane", "n-butane"}, {0.2, 0.5, 0.3}},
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
    EXPECT_EQ(f.msg, "Error in PCP-SAFT: xy_kij needs a mixture of two components") << c.what;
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
