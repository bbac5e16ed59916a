// Inverse state functions: round trips over every model and their edge cases.
#include <gtest/gtest.h>

#include <cmath>

#include "polygas/algebra/lin_algebra.hpp"
#include "polygas_fixtures.hpp"

using namespace polygas_test;
namespace th = thermodynamics;
namespace ish = ideal_specific_heat;
using gas_properties::gas;

namespace {

struct Point {
  double t_over_tc;  // T in units of the reduced critical temperature 1/z_ref
  double v;
  bool unique;  // a single volume root at (p, T): solvable from the ideal-gas start
};
const std::vector<Point> points = {
    {1.5, 0.8, true}, {1.2, 3.0, true}, {2.0, 50.0, true}, {0.7, 0.45, false}, {0.9, 8.0, false}};

GasSpec model(int type) {
  GasSpec g;
  g.gas_type = type;
  return g;
}

}  // namespace

// Every state comes back from each of the ten inverse functions started near it. From their
// own (ideal-gas) start the functions may end on the failure text, but a value they accept
// is the state (the states below have a single root for each pair).
TEST(InverseFunctions, RoundTripsOverEveryModel) {
  for (int type = 1; type <= 8; ++type) {
    ASSERT_EQ(load(model(type)), "No errors");
    for (const auto& pt : points) {
      const double T = pt.t_over_tc / gas.z_ref, v = pt.v;
      SCOPED_TRACE(::testing::Message() << "model " << type << " T " << T << " v " << v);
      const double p = th::p__t_v(T, v), e = th::e__t_v(T, v), h = th::h__t_v(T, v), s = th::s__t_v(T, v);
      const double c = th::c__t_v(T, v);
      if (p <= 0.0) continue;  // no liquid-like state of this model there
      // The residual tolerance 1e-9 bounds the error of x by 1e-9 / |dF/dx| (large at low pressure).
      const auto dp = th::dp__dt_dv(T, v);
      const auto de = th::de__dt_dv(T, v);
      const auto ds = th::ds__dt_dv(T, v);
      auto tol = [](double x, double dF) { return 1e-9 * std::fabs(x) + 2e-9 / std::fabs(dF); };
      const double v_tol = tol(v, std::min(std::fabs(dp[1]), std::fabs(ds[1])));
      const double Ts = 1.02 * T, vs = 1.005 * v;
      struct Check {
        const char* what;
        double got, want, tol;
      };
      for (bool start : {true, false}) {
        if (!start && !pt.unique) continue;
        // From the ideal-gas start a model may also reach another root of the pair: then
        // the value must reproduce the pair.
        SCOPED_TRACE(start ? "with start values" : "without start values");
        auto opt = [&](double x) { return start ? std::optional<double>(x) : std::nullopt; };
        // reproduces(x): the solved value gives back the pair (2-D: with T solved at x).
        auto run = [&](const char* what, auto&& solve, double want, double tol, auto&& reproduces) {
          ish::state.errmsg = "No errors";
          const double got = solve();
          if (!start && ish::state.errmsg != "No errors") {
            EXPECT_EQ(ish::state.errmsg.rfind("ERROR: in ", 0), 0u) << what;
            return;
          }
          EXPECT_EQ(ish::state.errmsg, "No errors") << what;
          if (start || !reproduces(got) || std::fabs(got - want) <= tol) {
            EXPECT_NEAR(got, want, tol) << what;
          }
        };
        auto close = [](double a, double b) { return std::fabs(a - b) < 1e-8 * std::max(1.0, std::fabs(b)); };
        // The (h, s) pair can also hold at a far hotter, denser state: T sought from several starts.
        auto t_at = [&](double x) {
          for (double k : {1.0, 3.0, 10.0, 30.0}) {
            const double t = th::t__s_v(s, x, k * T);
            if (ish::state.errmsg == "No errors" && close(th::h__t_v(t, x), h)) return t;
            ish::state.errmsg = "No errors";
          }
          return th::t__s_v(s, x);
        };
        auto no_other = [](double) { return false; };
        run("t__e_v", [&] { return th::t__e_v(e, v, opt(Ts)); }, T, tol(T, de[0]), no_other);
        run("t__h_v", [&] { return th::t__h_v(h, v, opt(Ts)); }, T, tol(T, de[0] + v * dp[0]), no_other);
        run("t__s_v", [&] { return th::t__s_v(s, v, opt(Ts)); }, T, tol(T, ds[0]), no_other);
        run("t__p_v", [&] { return th::t__p_v(p, v, opt(Ts)); }, T, tol(T, dp[0]), no_other);
        run("t__c_v", [&] { return th::t__c_v(c, v, opt(Ts)); }, T, 1e-8 * T, no_other);
        run("v__p_t", [&] { return th::v__p_t(p, T, opt(vs)); }, v, tol(v, dp[1]),
            [&](double x) { return close(th::p__t_v(T, x), p); });
        run("v__s_t", [&] { return th::v__s_t(s, T, opt(vs)); }, v, tol(v, ds[1]), no_other);
        run("v__h_p", [&] { return th::v__h_p(h, p, opt(Ts), opt(vs)); }, v, v_tol,
            [&](double x) { return close(th::h__t_v(th::t__p_v(p, x), x), h); });
        run("v__s_p", [&] { return th::v__s_p(s, p, opt(Ts), opt(vs)); }, v, v_tol,
            [&](double x) { return close(th::p__t_v(th::t__s_v(s, x), x), p); });
        run("v__h_s", [&] { return th::v__h_s(h, s, opt(Ts), opt(vs)); }, v, v_tol,
            [&](double x) { return close(th::h__t_v(t_at(x), x), h); });
      }
    }
  }
}

TEST(InverseFunctions, IdealGasEstimatesAreExact) {
  ASSERT_EQ(load(model(1)), "No errors");
  EXPECT_EQ(th::v__p_t(0.5, 2.0), 2.0 / 0.5);
  // p = 0: T starts at 0, is raised to tmin and p(tmin, v) < 1e-9 for v above 1000.
  EXPECT_EQ(th::t__p_v(0.0, 2000.0), th::state.tmin);
  EXPECT_EQ(th::t__p_v(0.0, 2000.0, -5.0), th::state.tmin);
  EXPECT_DOUBLE_EQ(th::v__p_t(0.5, 2.0, -1.0), 4.0);  // a start below vmin is raised first
  EXPECT_EQ(ish::state.errmsg, "No errors");
}

TEST(InverseFunctions, SolveAtGivenEntropyReturnsItsTemperature) {
  ASSERT_EQ(load(model(5)), "No errors");
  const double T = 4.0, s = th::s__t_v(T, 2.0);
  const double v = th::v__s_t(s, T);
  EXPECT_NEAR(th::t__s_v(s, v), T, 1e-9);
  EXPECT_EQ(ish::state.errmsg, "No errors");
}

TEST(InverseFunctions, UnreachableTargetFailsAfterFiftySteps) {
  ASSERT_EQ(load(model(2)), "No errors");
  // van der Waals at v = 1/2: p = 6 T - 12 never reaches -20 at T >= tmin.
  const double T = th::t__p_v(-20.0, 0.5);
  EXPECT_EQ(ish::state.errmsg, "ERROR: in T__P_v");
  EXPECT_LT(T, 0.0);  // the last step, unbounded
}

// A heat capacity of -R makes the first row of the (h, p) Jacobian of the ideal gas zero.
TEST(InverseFunctions, SingularJacobian) {
  GasSpec g = model(1);
  g.heat = {"T", "1", "-1"};
  ASSERT_EQ(load(g), "No errors");
  const double v = th::v__h_p(0.5, 1.0, 2.0, 3.0);
  EXPECT_EQ(ish::state.errmsg, "ERROR: in v__h_P");
  EXPECT_EQ(lin_algebra::linalg_errmsg, " Matrix A is singular. In FUNCTION inverse, MODULE lin_algebra. STOP");
  EXPECT_EQ(v, 3.0);
}

TEST(InverseFunctions, FailureTextsWithoutAModel) {
  th::state.gas_type = 0;
  struct Case {
    double (*f)();
    const char* text;
  };
  const std::vector<Case> cases = {
      {[] { return th::t__e_v(1, 1); }, "ERROR: in T__e_v"}, {[] { return th::t__h_v(1, 1); }, "ERROR: in T__h_v"},
      {[] { return th::t__s_v(1, 1); }, "ERROR: in T__s_v"}, {[] { return th::t__p_v(1, 1); }, "ERROR: in T__P_v"},
      {[] { return th::t__c_v(1, 1); }, "ERROR: in T__c_v"}, {[] { return th::v__p_t(1, 1); }, "ERROR: in v__P_T"},
      {[] { return th::v__s_t(1, 1); }, "ERROR: in v__s_T"}, {[] { return th::v__h_p(1, 1); }, "ERROR: in v__h_P"},
      {[] { return th::v__s_p(1, 1); }, "ERROR: in v__s_P"}, {[] { return th::v__h_s(1, 1); }, "ERROR: in v__h_s"},
  };
  for (const auto& c : cases) {
    ish::state.errmsg = "No errors";
    EXPECT_EQ(c.f(), -8888.8);
    EXPECT_EQ(ish::state.errmsg, c.text);
  }
}
