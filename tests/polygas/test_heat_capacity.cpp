// The five forms of the ideal-gas heat capacity and their reduced integrals.
#include <gtest/gtest.h>

#include <cmath>

#include "polygas_fixtures.hpp"

using namespace polygas_test;
namespace ish = ideal_specific_heat;
using gas_properties::gas;

namespace {

// Ideal gas with nitrogen's critical data: t_ref = tc = 126.2 K after the set-up.
GasSpec ideal_with(std::vector<std::string> heat) {
  GasSpec g;
  g.gas_type = 1;
  g.heat = std::move(heat);
  return g;
}

struct Form {
  const char* what;
  // The first item is the units flag, "F" for dimensional data and "T" for data per gas constant
  // and per t_ref; the second is the form number.
  std::vector<std::string> heat;
  // Form 4's heat capacity may jump at a breakpoint, and a central difference taken across the
  // jump would not match the derivative on either side.
  std::vector<double> kelvin;  // evaluation temperatures (away from form 4's breakpoints)
};

const std::vector<Form>& forms() {
  // The order matters: other tests take form 4 as forms()[3].
  static const std::vector<Form> f = {
      {"form 1", {"F", "1", "742.0"}, {150, 300, 1500}},
      {"form 2", {"F", "2", "700 0.3"}, {150, 300, 1500}},
      {"form 3", {"F", "3", "2", "600", "0.2 -1e-4", "1 2"}, {150, 300, 1500}},
      {"form 4", {"F", "4", "3", "100 400 900", "650 900 700", "2 1 2", "0.3 -2e-4", "1 2", "-1e5", "-1.5",
                  "0.5 -3e-5", "1 2"},
       {150, 350, 450, 800, 1000, 3000}},
      {"form 5", {"F", "5", "600", "2", "1500 3300"}, {150, 300, 1500}},
  };
  return f;
}

}  // namespace

// phip is the derivative of phi, phipp that of phip, and d psi/dt = phip/t (gas constant 1).
TEST(HeatCapacity, DerivativesAgreeInEveryForm) {
  for (const auto& f : forms()) {
    SCOPED_TRACE(f.what);
    ASSERT_EQ(load(ideal_with(f.heat)), "No errors");
    for (double T : f.kelvin) {
      SCOPED_TRACE(T);
      const double t = T / gas.t_ref, h = 1e-5 * t;
      const double dphi = (ish::phi__t(t + h) - ish::phi__t(t - h)) / (2 * h);
      const double dphip = (ish::phip__t(t + h) - ish::phip__t(t - h)) / (2 * h);
      const double dpsi = (ish::psi__t(t + h) - ish::psi__t(t - h)) / (2 * h);
      EXPECT_NEAR(dphi, ish::phip__t(t), 1e-8 * std::fabs(ish::phip__t(t)));
      // The error is scaled by phip / t and not by phipp, which is zero in form 1 and would leave
      // no tolerance at all.
      EXPECT_NEAR(dphip, ish::phipp__t(t), 1e-6 * std::fabs(ish::phip__t(t)) / t);
      EXPECT_NEAR(dpsi, ish::phip__t(t) / t, 1e-8 * std::fabs(ish::phip__t(t) / t));
      EXPECT_NEAR(ish::phip__t(t), ish::cv_oo__tdim(T) / gas.rgas, 1e-13 * ish::cv_oo__tdim(T) / gas.rgas);
    }
  }
}

TEST(HeatCapacity, FormValuesInKelvin) {
  struct Case {
    const char* what;
    std::vector<std::string> heat;
    double T;
    double cv;  // J/(kg K)
  };
  const double R = 8314.0 / 28.014;
  // A breakpoint of form 4 belongs to the interval above it, so 400 K gives 900 - 1e5 / 8000 =
  // 887.5. Above 900 K the last interval is simply extrapolated, at 1e5 K to 700 + 50000 - 300000
  // = -249300. In form 5 a characteristic temperature adds nearly nothing when cold and nearly R
  // when hot, so two of them approach 600 + 2 R.
  const std::vector<Case> cases = {
      {"form 1 per gas constant", {"T", "1", "2.5"}, 500.0, 2.5 * R},
      {"form 2 at tc", {"F", "2", "700 0.3"}, 126.2, 700.0},
      {"form 2 at 2 tc", {"F", "2", "700 0.3"}, 252.4, 700.0 * std::pow(2.0, 0.3)},
      {"form 3", {"F", "3", "2", "600", "0.2 -1e-4", "1 2"}, 300.0, 600 + 0.2 * 300 - 1e-4 * 9e4},
      {"form 4 below its first breakpoint", forms()[3].heat, 99.0, 0.0},
      {"form 4 at its second breakpoint: interval 2", forms()[3].heat, 400.0, 900 - 1e5 * std::pow(400.0, -1.5)},
      {"form 4 far above its last breakpoint", forms()[3].heat, 1e5, 700 + 0.5 * 1e5 - 3e-5 * 1e10},
      {"form 5 without temperatures is form 1", {"F", "5", "600", "0", ""}, 300.0, 600.0},
      {"form 5 far below its temperatures", {"F", "5", "600", "2", "1500 3300"}, 10.0, 600.0},
      {"form 5 far above its temperatures", {"F", "5", "600", "2", "1500 3300"}, 1e7, 600.0 + 2 * R},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(load(ideal_with(c.heat)), "No errors");
    // The floor of 1 keeps an absolute tolerance of 1e-6 where the expected value is zero.
    EXPECT_NEAR(ish::cv_oo__tdim(c.T), c.cv, 1e-6 * std::max(1.0, std::fabs(c.cv)));
  }
}

TEST(HeatCapacity, FormOneEdgeCase) {
  ASSERT_EQ(load(ideal_with({"T", "1", "2.5"})), "No errors");
  for (double t : {0.5, 1.0, 7.0}) {
    EXPECT_NEAR(ish::phip__t(t), 2.5 * gas.rgas * gas.t_ref / (gas.p_ref * gas.v_ref), 1e-14);
    EXPECT_DOUBLE_EQ(ish::phip__t(t), 2.5);
    EXPECT_EQ(ish::phipp__t(t), 0.0);
    // psi takes the logarithm of the temperature in kelvin, not of the reduced one: at t = 1 it is
    // 2.5 * ln(126.2), about 12.09, and not 0.
    EXPECT_NEAR(ish::psi__t(t), 2.5 * std::log(t * gas.t_ref), 1e-13);
  }
}

// With the same terms in every interval, form 4 is form 3 from its first breakpoint on.
TEST(HeatCapacity, FormFourWithEqualIntervalsIsFormThree) {
  ASSERT_EQ(load(ideal_with({"F", "3", "2", "600", "0.2 -1e-4", "1 2"})), "No errors");
  // The list holds the breakpoints 100, 400 and 900 themselves and points between and beyond them.
  // Nothing lies below 100 K, where form 4 is zero and form 3 is not.
  const std::vector<double> kelvin = {100, 250, 400, 401, 900, 5000};
  std::vector<std::array<double, 4>> three;
  for (double T : kelvin) {
    const double t = T / gas.t_ref;
    // The form 3 values are stored because the next load replaces the global heat-capacity state.
    three.push_back({ish::phi__t(t), ish::phip__t(t), ish::phipp__t(t), ish::psi__t(t)});
  }
  ASSERT_EQ(load(ideal_with({"F", "4", "3", "100 400 900", "600 600 600", "2 2 2", "0.2 -1e-4", "1 2", "0.2 -1e-4",
                             "1 2", "0.2 -1e-4", "1 2"})),
            "No errors");
  for (std::size_t i = 0; i < kelvin.size(); ++i) {
    SCOPED_TRACE(kelvin[i]);
    const double t = kelvin[i] / gas.t_ref;
    EXPECT_NEAR(ish::phi__t(t), three[i][0], 1e-12 * std::fabs(three[i][0]));
    EXPECT_NEAR(ish::phip__t(t), three[i][1], 1e-13 * std::fabs(three[i][1]));
    EXPECT_NEAR(ish::phipp__t(t), three[i][2], 1e-13 * std::fabs(three[i][2]));
    EXPECT_NEAR(ish::psi__t(t), three[i][3], 1e-12 * std::fabs(three[i][3]));
  }
}

// The integration constants make phi and psi continuous at form 4's breakpoints, also when
// the breakpoints are given per t_ref.
TEST(HeatCapacity, FormFourIsContinuousAtItsBreakpoints) {
  for (const char* flag : {"F", "T"}) {
    SCOPED_TRACE(flag);
    auto heat = forms()[3].heat;
    heat[0] = flag;
    // The breakpoints become 100.96, 403.84 and 883.4 K. The set-up stores them in kelvin, which
    // is why t_k is divided by t_ref below for either flag.
    if (std::string(flag) == "T") heat[3] = "0.8 3.2 7";  // per t_ref = 126.2 K
    ASSERT_EQ(load(ideal_with(heat)), "No errors");
    // The first breakpoint is left out: below it both functions are zero, as checked after the
    // loop, so continuity is only expected between intervals.
    for (std::size_t k = 1; k < 3; ++k) {
      const double tb = ish::state.t_k[k] / gas.t_ref;
      // The nearest double below the breakpoint evaluates the lower interval's expression at
      // practically the same temperature.
      const double below = std::nextafter(tb, 0.0);
      EXPECT_NEAR(ish::phi__t(below), ish::phi__t(tb), 1e-12 * std::fabs(ish::phi__t(tb)));
      EXPECT_NEAR(ish::psi__t(below), ish::psi__t(tb), 1e-12 * std::fabs(ish::psi__t(tb)));
    }
    EXPECT_EQ(ish::phi__t(0.5 * ish::state.t_k[0] / gas.t_ref), 0.0);
    EXPECT_EQ(ish::psi__t(0.5 * ish::state.t_k[0] / gas.t_ref), 0.0);
  }
}

TEST(HeatCapacity, CoefficientsPerGasConstantAreConverted) {
  const double R = 8314.0 / 28.014;
  ASSERT_EQ(load(ideal_with({"T", "5", "2.5", "1", "20"})), "No errors");  // tv = 20 t_ref
  const double e = std::exp(1.0);  // x = tv / T = 1 at T = 20 t_ref
  // The vibrational term is R x^2 e^x / (e^x - 1)^2. At x = 1 it is about 0.9207 R, so the total
  // is about 3.4207 R.
  EXPECT_NEAR(ish::cv_oo__tdim(20 * 126.2), 2.5 * R + R * e / ((e - 1) * (e - 1)), 1e-12 * R);
  ASSERT_EQ(load(ideal_with({"T", "2", "3 0.5"})), "No errors");
  EXPECT_NEAR(ish::cv_oo__tdim(126.2), 3 * R, 1e-12 * R);
}
