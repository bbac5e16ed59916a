// Saturation at given temperature or pressure, the tabulated curve it starts from, and the
// continuation that builds it.
#include <gtest/gtest.h>

#include <cmath>

#include "polygas/algebra/lin_algebra.hpp"
#include "polygas_fixtures.hpp"

using namespace polygas_test;
namespace th = thermodynamics;
namespace ish = ideal_specific_heat;
using gas_properties::gas;

namespace {

GasSpec model(int type) {
  GasSpec g;
  g.gas_type = type;
  g.heat = {"T", "1", "2.5"};
  return g;
}

double gibbs(double T, double v) { return th::e__t_v(T, v) - T * th::s__t_v(T, v) + th::p__t_v(T, v) * v; }

template <class F>
double bisect(F f, double a, double b) {
  double fa = f(a);
  for (int i = 0; i < 200 && b - a > 1e-15 * std::fabs(b); ++i) {
    const double m = 0.5 * (a + b), fm = f(m);
    if ((fm < 0) == (fa < 0)) {
      a = m;
      fa = fm;
    } else {
      b = m;
    }
  }
  return 0.5 * (a + b);
}

// Saturation pressure at T by bisection on the pressure for equal Gibbs energies of the
// smallest and largest volume roots (found by bisection between the spinodals).
double equal_fugacity_pressure(double T, double b, double vc) {
  auto dpdv = [&](double v) { return th::dp__dt_dv(T, v)[1]; };
  const double v_sl = bisect(dpdv, b * 1.0001, vc);
  const double v_sg = bisect(dpdv, vc, 1e4);
  auto dg = [&](double P) {
    const double vl = bisect([&](double v) { return th::p__t_v(T, v) - P; }, b * 1.0001, v_sl);
    const double vg = bisect([&](double v) { return P - th::p__t_v(T, v); }, v_sg, 1e8);
    return gibbs(T, vg) - gibbs(T, vl);
  };
  const double p_lo = std::max(1e-12, th::p__t_v(T, v_sl));
  return bisect(dg, p_lo, th::p__t_v(T, v_sg));
}

}  // namespace

// The classical reduced van der Waals saturation states.
TEST(Saturation, VanDerWaals) {
  ASSERT_EQ(load(model(2)), "No errors");
  struct Case {
    double T, P, vl, vg;
  };
  for (const Case c : {Case{0.9 * 8 / 3.0, 0.646998, 0.603402, 2.348842}, Case{0.8 * 8 / 3.0, 0.383362, 0.517409, 4.172457}}) {
    double P = 0, vg = 0, vl = 0;
    th::saturation__t(c.T, P, vg, vl);
    ASSERT_EQ(ish::state.errmsg, "No errors");
    EXPECT_NEAR(P, c.P, 1e-5);
    EXPECT_NEAR(vl, c.vl, 1e-5);
    EXPECT_NEAR(vg, c.vg, 1e-5);
    double T = 0;
    th::saturation__p(P, T, vg, vl);
    ASSERT_EQ(ish::state.errmsg, "No errors");
    EXPECT_NEAR(T, c.T, 1e-6);
    EXPECT_NEAR(vl, c.vl, 1e-5);
    EXPECT_NEAR(vg, c.vg, 1e-5);
  }
}

// The table: 256 points from the critical point, each step 1.05 times the one before, down
// to t_low = 0.75 Tc divided by 1.1 until the lowest pressure is at most 0.001.
TEST(Saturation, TableOfTheCurve) {
  ASSERT_EQ(load(model(2)), "No errors");
  double P = 0, vg = 0, vl = 0;
  th::saturation__t(2.0, P, vg, vl);
  ASSERT_EQ(ish::state.errmsg, "No errors");
  const auto& t = th::state.tts;
  ASSERT_EQ(t.size(), 256u);
  EXPECT_EQ(t[0], 8.0 / 3.0);
  EXPECT_EQ(th::state.pps[0], 1.0);
  EXPECT_EQ(th::state.vvgs[0], 1.0);
  EXPECT_EQ(th::state.vvls[0], 1.0);
  int reductions = 0;
  double t_low = 0.75 * 8 / 3.0;
  while (std::fabs(t.back() - t_low) > 1e-12 && reductions < 40) {
    t_low /= 1.1;
    ++reductions;
  }
  EXPECT_EQ(t.back(), t_low);
  EXPECT_GT(reductions, 0);
  EXPECT_LE(*std::min_element(th::state.pps.begin(), th::state.pps.end()), 0.001);
  EXPECT_GT(th::state.pps[254], 0.001);
  for (std::size_t i = 2; i + 1 < t.size(); ++i) EXPECT_NEAR((t[i] - t[i - 1]) / (t[i - 1] - t[i - 2]), 1.05, 1e-6);
  for (std::size_t i = 1; i < t.size(); ++i) {
    EXPECT_LT(th::state.pps[i], th::state.pps[i - 1]);
    EXPECT_GT(th::state.vvgs[i], th::state.vvgs[i - 1]);
    EXPECT_LT(th::state.vvls[i], th::state.vvls[i - 1]);
  }
  // A request at a tabulated temperature gives the tabulated state.
  th::saturation__t(t[100], P, vg, vl);
  EXPECT_EQ(P, th::state.pps[100]);
  EXPECT_EQ(vg, th::state.vvgs[100]);
  EXPECT_EQ(vl, th::state.vvls[100]);
  // At the critical temperature: the critical point itself.
  th::saturation__t(8.0 / 3.0, P, vg, vl);
  EXPECT_EQ(ish::state.errmsg, "No errors");
  EXPECT_EQ(vg, 1.0);
  EXPECT_EQ(vl, 1.0);
  EXPECT_EQ(P, th::p__t_v(8.0 / 3.0, 1.0));
  double T = 0;
  th::saturation__p(1.0, T, vg, vl);
  EXPECT_EQ(ish::state.errmsg, "No errors");
  EXPECT_EQ(T, 8.0 / 3.0);
  EXPECT_EQ(vg, 1.0);
  EXPECT_EQ(vl, 1.0);
}

TEST(Saturation, RequestsOutsideTheCurve) {
  ASSERT_EQ(load(model(2)), "No errors");
  double P = 7, vg = 8, vl = 9, T = 6;
  th::saturation__t(8.0 / 3.0 * (1 + 1e-12), P, vg, vl);
  EXPECT_EQ(ish::state.errmsg, "Saturation temperature higher than critical in saturation_T.");
  EXPECT_EQ(P, 7);
  EXPECT_EQ(vg, 8);
  EXPECT_EQ(vl, 9);
  EXPECT_TRUE(th::state.tts.empty());  // nothing built yet
  ish::state.errmsg = "No errors";
  th::saturation__p(1.0 + 1e-12, T, vg, vl);
  EXPECT_EQ(ish::state.errmsg, "Saturation pressure higher than critical in saturation_P.");
  EXPECT_EQ(T, 6);

  ish::state.errmsg = "No errors";
  th::saturation__t(0.1, P, vg, vl);
  const double k = 0.375 * gas.tc;  // K per reduced temperature
  const std::string lo = common::fio::fmt_f(th::state.tts.back() * k - 273.15, 7, 2);
  EXPECT_EQ(ish::state.errmsg, "Temperature out of range: " + lo + " < T < " +
                                   common::fio::fmt_f(8.0 / 3.0 * k - 273.15, 7, 2) + " \xB0" "C");
  EXPECT_EQ(lo.size(), 7u);
  EXPECT_EQ(ish::state.errmsg.back(), 'C');
  EXPECT_EQ(static_cast<unsigned char>(ish::state.errmsg[ish::state.errmsg.size() - 2]), 0xB0);
  ish::state.errmsg = "No errors";
  th::saturation__p(1e-9, T, vg, vl);
  const double kp = gas.pc / 1e5;
  EXPECT_EQ(ish::state.errmsg,
            "Pressure out of range: " +
                common::fio::fmt_f(*std::min_element(th::state.pps.begin(), th::state.pps.end()) * kp, 7, 2) +
                " < P < " + common::fio::fmt_f(kp, 7, 2) + " bar");
}

TEST(Saturation, GasesWithoutACurve) {
  GasSpec g = model(1);
  g.critical = false;
  g.name = "dry air";
  ASSERT_EQ(load(g), "No errors");
  double P = 0, vg = 0, vl = 0, T = 0;
  th::saturation__t(0.5, P, vg, vl);
  EXPECT_EQ(ish::state.errmsg, "The gas " + name32("dry air") + " is not a vapor: saturation is not applicable.");
  ish::state.errmsg = "No errors";
  th::saturation__p(0.5, T, vg, vl);
  EXPECT_EQ(ish::state.errmsg, "The gas " + name32("dry air") + " is not a vapor: saturation is not applicable.");
  // The ideal gas of a vapour has no two phases.
  ASSERT_EQ(load(model(1)), "No errors");
  th::saturation__t(0.8, P, vg, vl);
  EXPECT_EQ(ish::state.errmsg, "No solution has been found in subroutine init_saturation_curves.");
}

// For each model with a critical point and each gas of the suite under Peng-Robinson, a
// saturation state is either coexistence (equal pressure and Gibbs energy, liquid below and
// gas above the critical volume, positive pressure) or a failure text.
TEST(Saturation, ResultsAreCoexistenceOrAFailure) {
  std::vector<GasSpec> gases;
  for (int type : {2, 3, 4, 5, 6, 7}) gases.push_back(model(type));
  for (const auto& c : twelve_gases()) gases.push_back(spec_of(c, 5));
  for (const auto& g : gases) {
    SCOPED_TRACE(::testing::Message() << g.name << " model " << g.gas_type);
    ASSERT_EQ(load(g), "No errors");
    int solved = 0;
    for (double f : {0.999, 0.95, 0.9, 0.8, 0.7, 0.6, 0.5}) {
      const double T = f / gas.zc;
      double P = 0, vg = 0, vl = 0;
      ish::state.errmsg = "No errors";
      th::saturation__t(T, P, vg, vl);
      if (ish::state.errmsg != "No errors") {
        EXPECT_TRUE(ish::state.errmsg.rfind("Temperature out of range: ", 0) == 0 ||
                    ish::state.errmsg == "Newton method failed to converge in subroutine saturation_T.")
            << ish::state.errmsg;
        continue;
      }
      ++solved;
      EXPECT_GT(P, 0.0);
      EXPECT_LE(vl, th::state.vcs);
      EXPECT_GE(vg, th::state.vcs);
      EXPECT_NEAR(th::p__t_v(T, vl), P, 1e-6);
      EXPECT_NEAR(gibbs(T, vg), gibbs(T, vl), 1e-6);
      double Tp = 0, vg2 = 0, vl2 = 0;
      th::saturation__p(P, Tp, vg2, vl2);
      EXPECT_EQ(ish::state.errmsg, "No errors");
      EXPECT_NEAR(Tp, T, 1e-5);  // the pressure solver stops at residuals below 1e-5
    }
    EXPECT_GE(solved, 3);
  }
}

// Peng-Robinson saturation pressures against an independent equal-fugacity solve of the same
// model, at 0.7 and 0.9 of the model's own critical temperature.
TEST(Saturation, PengRobinsonAgainstEqualFugacity) {
  const auto& gases = twelve_gases();
  for (const char* name : {"nitrogen", "water"}) {
    const auto it = std::find_if(gases.begin(), gases.end(), [&](const Component& c) { return c.name == std::string(name); });
    ASSERT_EQ(load(spec_of(*it, 5)), "No errors");
    double P = 0, vg = 0, vl = 0;
    th::saturation__t(0.95 / gas.zc, P, vg, vl);  // builds the table and the model's critical point
    ASSERT_EQ(ish::state.errmsg, "No errors");
    EXPECT_LT(th::state.tcs, 1.0 / gas.zc);
    for (double f : {0.7, 0.9}) {
      SCOPED_TRACE(::testing::Message() << name << " at " << f << " Tc");
      const double T = f * th::state.tcs;
      th::saturation__t(T, P, vg, vl);
      ASSERT_EQ(ish::state.errmsg, "No errors");
      const double want = equal_fugacity_pressure(T, peng_robinson_gas::state.b, th::state.vcs);
      EXPECT_NEAR(P, want, 1e-8 * want);
    }
  }
}

TEST(Saturation, SeekInVector) {
  const std::vector<double> down = {5, 4, 3, 2, 1};
  const std::vector<double> up = {1, 2, 3, 4, 5};
  struct Case {
    const std::vector<double>* xx;
    double x;
    int i1, i2;
    double w;
  };
  const std::vector<Case> cases = {
      {&down, 3.0, 2, 3, 1.0},  {&down, 5.0, 1, 2, 0.0}, {&down, 1.0, 4, 5, 1.0}, {&down, 3.4, 2, 3, 0.6},
      {&down, 2.6, 3, 4, 0.4},  {&up, 3.0, 3, 4, 0.0},   {&up, 3.4, 3, 4, 0.4},   {&up, 1.0, 1, 2, 0.0},
      {&up, 5.0, 4, 5, 1.0},
  };
  for (const auto& c : cases) {
    ish::state.errmsg = "No errors";
    int i1 = 0, i2 = 0;
    double w = -1;
    th::seek_in_vector(c.x, *c.xx, i1, i2, w);
    EXPECT_EQ(i1, c.i1) << c.x;
    EXPECT_EQ(i2, c.i2) << c.x;
    EXPECT_NEAR(w, c.w, 1e-15) << c.x;
    EXPECT_EQ(ish::state.errmsg, "No errors");
  }
  int i1 = 7, i2 = 8;
  double w = 9;
  th::seek_in_vector(6.0, down, i1, i2, w);
  EXPECT_EQ(ish::state.errmsg, "x is not in xx.");
  EXPECT_EQ(i1, 7);
  EXPECT_EQ(w, 9);
}

// Continuation in pressure (no caller in the library) fills its table as well.
TEST(Saturation, CurveByPressure) {
  ASSERT_EQ(load(model(2)), "No errors");
  double P = 0, vg = 0, vl = 0;
  th::saturation__t(2.0, P, vg, vl);  // model critical point and tables
  ASSERT_EQ(ish::state.errmsg, "No errors");
  std::vector<double> pp(64), vvg(64), vvl(64), tt(64);
  th::state.pps.assign(64, 0.0);
  bool ok = true;
  // The solver reads its start values from the module's tables: hand it those.
  th::state.tts.assign(64, 0.0);
  th::state.vvgs.assign(64, 0.0);
  th::state.vvls.assign(64, 0.0);
  th::saturation_curves_p(th::state.pps, th::state.vvgs, th::state.vvls, th::state.tts, 0.1, &ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(ish::state.errmsg, "No errors");
  EXPECT_EQ(th::state.pps.back(), 0.1);
  double T = 0;
  th::saturation__t(th::state.tts.back(), P, vg, vl);
  EXPECT_NEAR(P, 0.1, 1e-6);
  (void)T;
}
