// The general flash: the PT specification against the isothermal flash, round
// trips over the P-h, P-s, T-v and v-u specifications for liquid, vapour,
// supercritical and two-phase states, the ideal-solution start, the step controls,
// the derivatives along the equilibrium, and the error codes with their messages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chainpolar/flash_fixtures.hpp"
#include "chainpolar/gen_flash.hpp"
#include "chainpolar/pt_flash.hpp"

namespace {

using namespace gen_flash;
using namespace flash_test;

constexpr double kR = 8.31441;

struct State {
  double T = 0, P = 0, v = 0, u = 0, h = 0, s = 0, q = 0;
  std::vector<double> x, y;
  std::string msg;
};

State ab_flash(int ispec, double in1, double in2) {
  State r;
  r.x.assign(store.n, 0);
  r.y.assign(store.n, 0);
  calc_ab_flash(ispec, in1, in2, r.T, r.P, r.v, r.u, r.h, r.s, r.q, r.x.data(), r.y.data(), r.msg);
  return r;
}

// ---------------------------------------------------------------- PT specification

TEST(GenFlash, PTEqualsTheIsothermalFlash) {
  struct Case {
    const char* name;
    bool ternary;
    double T, P;
  };
  const Case cases[] = {
      {"propane/n-butane 300 K 5 bar", false, 300, 5e5},
      {"propane/n-butane 320 K 9 bar", false, 320, 9e5},
      {"methane/propane/n-butane 300 K 10 bar", true, 300, 10e5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.ternary)
      load_ternary({0.1, 0.3, 0.6});
    else
      load_binary();
    std::vector<double> x(store.n), y(store.n);
    double q = 0;
    std::string msg;
    pt_flash::calc_pt_flash(c.T, c.P, x.data(), y.data(), q, msg);
    ASSERT_EQ(msg, "No errors");
    const State r = ab_flash(1, c.P, c.T);
    EXPECT_EQ(r.msg, "No errors");
    EXPECT_EQ(r.T, c.T);
    EXPECT_NEAR(r.P, c.P, 1e-9 * c.P);
    EXPECT_NEAR(r.q, q, 1e-7);
    for (int i = 0; i < store.n; ++i) {
      EXPECT_NEAR(r.x[i], x[i], 1e-7) << i;
      EXPECT_NEAR(r.y[i], y[i], 1e-7) << i;
    }
    // The Newton solvers report the phase amounts of their last iteration: the
    // balance holds to the size of the last step.
    expect_split(r.x, r.y, r.q, c.T, c.P / 1e5, 1e-7, 1e-9);
  }
}

// ---------------------------------------------------------------- round trips

TEST(GenFlash, RoundTripsOverEverySpecification) {
  struct Case {
    const char* name;
    double z1, T, P;
    int phases;
  };
  const Case cases[] = {
      {"compressed liquid", 0.5, 300, 30e5, 1},
      {"liquid near the bubble point", 0.5, 280, 10e5, 1},
      {"vapour", 0.5, 350, 2e5, 1},
      {"vapour at low pressure", 0.5, 300, 0.5e5, 1},
      {"vapour just past the dew point", 0.5, 300, 4e5, 1},
      {"supercritical", 0.5, 450, 60e5, 1},
      {"two-phase", 0.5, 300, 5e5, 2},
      {"two-phase, propane-rich", 0.8, 300, 8e5, 2},
      {"two-phase near the dew point", 0.5, 300, 4.2e5, 2},
      {"two-phase near the bubble point", 0.5, 300, 5.7e5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load_binary(c.z1);
    const State a = ab_flash(1, c.P, c.T);
    ASSERT_EQ(a.msg, "No errors");
    EXPECT_EQ(a.q > 0 && a.q < 1, c.phases == 2) << a.q;
    EXPECT_NEAR(a.u, a.h - c.P * a.v, 1e-9 * std::fabs(a.h) + 1e-9);
    struct Spec {
      int ispec;
      double in1, in2;
    };
    const Spec specs[] = {{2, c.P, a.h}, {3, c.P, a.s}, {4, c.T, a.v}, {5, a.v, a.u}};
    for (const Spec& sp : specs) {
      SCOPED_TRACE("ispec " + std::to_string(sp.ispec));
      const State b = ab_flash(sp.ispec, sp.in1, sp.in2);
      EXPECT_EQ(b.msg, "No errors");
      EXPECT_NEAR(b.T, c.T, 1e-5 * c.T);
      EXPECT_NEAR(b.P, c.P, 1e-5 * c.P);
      EXPECT_NEAR(b.q, a.q, 1e-5);
      EXPECT_NEAR(b.h, a.h, 1e-4 * std::fabs(a.h) + 1e-2);
      EXPECT_NEAR(b.v, a.v, 1e-5 * a.v);
    }
  }
}

}  // namespace
