// Derived quantities: the identities of an ideal gas through every route (property
// sets, calcprop, the single-quantity functions), the phase test, the two-phase
// branches, and the not-available rules of the formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "common/notavail.hpp"
#include "core/interface/derivative.hpp"
#include "core/interface/derivative_formulas.hpp"
#include "core/interface/requests.hpp"
#include "core/interface/units.hpp"
#include "fake_models.hpp"
#include "water_support.hpp"

namespace {

using common::NA;
namespace ed = enthalpix_derivative;
namespace em = enthalpix_main;

using water::trimmed;

struct All {
  double P, T, v, d, h, s, u, q, x[20], y[20], cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, gamma,
      eta, lambda;
  char msg[80];
};

All allprops(const char* spec, double in1, double in2) {
  All a{};
  std::string sp(spec);
  em::allprops(sp.data(), &in1, &in2, &a.P, &a.T, &a.v, &a.d, &a.h, &a.s, &a.u, &a.q, a.x, a.y, &a.cv, &a.cp, &a.c,
               &a.alpha, &a.beta, &a.chi, &a.fi, &a.ksi, &a.psi, &a.zeta, &a.theta, &a.kappa, &a.gamma, &a.eta,
               &a.lambda, a.msg, sp.size(), sizeof a.msg);
  return a;
}

using FakeGasDerivatives = fake::FakeGas;

// Ideal gas at 1 bar: theta = 1/T, kappa = 1 per bar, cp - cv = P v / T, fi = 1/T,
// c^2 = gamma R T, fundamental derivative (gamma + 1) / 2, zeta = 0.
TEST_F(FakeGasDerivatives, IdealGasIdentitiesOfTheFullSet) {
  const All a = allprops("PT", 1.0, 26.85);
  ASSERT_EQ(trimmed(a.msg, 80), "No errors");
  const double T_K = 300.0, k = fake::cpJ / fake::cvJ;
  EXPECT_NEAR(a.theta, 1.0 / T_K, 1e-15);
  EXPECT_NEAR(a.kappa, 1.0, 1e-13);
  EXPECT_NEAR(a.cp - a.cv, a.P * 1e5 * a.v / T_K / 1000.0, 1e-13);
  EXPECT_NEAR(a.cp, fake::cpJ / 1000.0, 1e-13);
  EXPECT_NEAR(a.fi, 1.0 / T_K, 1e-15);
  EXPECT_NEAR(a.c, std::sqrt(k * fake::R * T_K), 1e-9);
  EXPECT_NEAR(a.gamma, (k + 1.0) / 2.0, 1e-12);
  EXPECT_NEAR(a.zeta, 0.0, 1e-9);
  EXPECT_NEAR(a.beta, fake::R / a.v / fake::cvJ, 1e-12);
  EXPECT_NEAR(a.chi, -1e5 * a.v * a.v / T_K, 1e-12);
  EXPECT_NEAR(a.alpha, a.c * a.c - a.v * a.v * 1e5 * a.beta, 1e-7);
  EXPECT_NEAR(a.ksi, -a.beta * a.d * a.d / (a.d * a.d * a.alpha + 1e5 * a.beta), 1e-15);
  EXPECT_NEAR(a.psi, -a.ksi * (a.beta + a.d) / (a.beta * a.d), 1e-15);
}

// calcprop, the single-quantity functions and the full set agree, quantity by quantity.
TEST_F(FakeGasDerivatives, EveryRouteGivesTheSameValue) {
  const double P = 3.0, T = 150.0;
  const All a = allprops("PT", P, T);
  using Single = double(const char*, const double*, const double*, char*, std::size_t, std::size_t);
  struct Case {
    const char* name;
    Single* fn;
    double expected;
  } cases[] = {{"cp", &ed::ex_heatcapp, a.cp}, {"cv", &ed::ex_heatcapv, a.cv},  {"c", &ed::ex_soundspeed, a.c},
               {"alpha", &ed::ex_alpha, a.alpha}, {"beta", &ed::ex_beta, a.beta}, {"chi", &ed::ex_chi, a.chi},
               {"fi", &ed::ex_fi, a.fi},          {"ksi", &ed::ex_ksi, a.ksi},    {"psi", &ed::ex_psi, a.psi},
               {"zeta", &ed::ex_zeta, a.zeta},    {"theta", &ed::ex_theta, a.theta},
               {"kappa", &ed::ex_kappa, a.kappa}, {"gamma", &ed::ex_gamma, a.gamma}};
  for (const Case& c : cases) {
    char msg[80];
    const double single = c.fn("PT", &P, &T, msg, 2, 80);
    EXPECT_EQ(trimmed(msg, 80), "No errors") << c.name;
    EXPECT_NEAR(single, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected))) << c.name;
    const double byname = em::calcprop(c.name, "PT", &P, &T, msg, std::strlen(c.name), 2, 80);
    EXPECT_NEAR(byname, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected))) << c.name;
  }
}

// Counts of the stand-in's property-set and single-property calls.
int set_calls = 0, single_calls = 0;
void counted_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* mask,
                      const adapter_frame::PropOut& o, char* msg, std::size_t msg_len) {
  ++set_calls;
  fake::allprops(pair, in1, in2, mask, o, msg, msg_len);
}
double counted_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* name,
                    char* msg, std::size_t name_len, std::size_t msg_len) {
  ++single_calls;
  return fake::prop(pair, in1, in2, name, msg, name_len, msg_len);
}

// A derived quantity asked alone is the value of its state's property set, from one
// evaluation of that state (and of its two saturated phases in two phases), never
// assembled from single requests: alpha asked the model for q, P, v, c, beta and their
// inputs one at a time (8 evaluations of one state, 9 readings of the pair) and agreed
// with allprops only as far as the routes did. Same bits as the property set.
TEST_F(FakeGasDerivatives, SingleQuantityIsOneEvaluationOfItsState) {
  ops_.allprops = counted_allprops;
  ops_.prop = counted_prop;
  using Single = double(const char*, const double*, const double*, char*, std::size_t, std::size_t);
  struct Quantity {
    const char* name;
    Single* fn;
    double All::*member;
    bool from_T_P_v;  // chi and fi: the state alone, also in two phases
  } quantities[] = {
      {"cp", &ed::ex_heatcapp, &All::cp, false},  {"cv", &ed::ex_heatcapv, &All::cv, false},
      {"c", &ed::ex_soundspeed, &All::c, false},  {"alpha", &ed::ex_alpha, &All::alpha, false},
      {"beta", &ed::ex_beta, &All::beta, false},  {"chi", &ed::ex_chi, &All::chi, true},
      {"fi", &ed::ex_fi, &All::fi, true},         {"ksi", &ed::ex_ksi, &All::ksi, false},
      {"psi", &ed::ex_psi, &All::psi, false},     {"zeta", &ed::ex_zeta, &All::zeta, false},
      {"theta", &ed::ex_theta, &All::theta, false}, {"kappa", &ed::ex_kappa, &All::kappa, false},
      {"gamma", &ed::ex_gamma, &All::gamma, false},
  };
  struct State {
    const char* spec;
    double in1, in2;
    bool two_phase;
  } states[] = {{"PT", 3.0, 150.0, false}, {"Pv", 1.0, 0.9, false}, {"Tq", 100.0, 0.0, false},
                {"Tq", 100.0, 0.5, true}, {"Tq", 100.0, 1e-8, true}};
  for (const State& st : states) {
    const All a = allprops(st.spec, st.in1, st.in2);
    ASSERT_EQ(trimmed(a.msg, 80), "No errors") << st.spec;
    for (const Quantity& q : quantities) {
      SCOPED_TRACE(std::string(q.name) + " at " + st.spec + " " + std::to_string(st.in1) + ", " +
                   std::to_string(st.in2));
      set_calls = single_calls = 0;
      char msg[80];
      const double value = q.fn(st.spec, &st.in1, &st.in2, msg, 2, 80);
      EXPECT_EQ(trimmed(msg, 80), "No errors");
      EXPECT_EQ(single_calls, 0);
      EXPECT_EQ(set_calls, st.two_phase && !q.from_T_P_v ? 3 : 1);
      EXPECT_EQ(value, a.*(q.member));
    }
  }
}

TEST_F(FakeGasDerivatives, RawPressureDerivativesByNameAreUnconverted) {
  const double P = 2.0, T = 26.85;
  const double T_K = 300.0, v = fake::R * T_K / 2e5;
  char msg[80];
  struct Case {
    const char* name;
    double expected;
  } cases[] = {{"dpdt", fake::R / v},
               {"DPDV", -fake::R * T_K / (v * v)},
               {"d2pdt2", 0.0},
               {"d2pdv2", 2.0 * fake::R * T_K / (v * v * v)},
               {"d2pdtdv", -fake::R / (v * v)},
               {"dcvdt", 0.0}};
  for (const Case& c : cases) {
    const double r = em::calcprop(c.name, "PT", &P, &T, msg, std::strlen(c.name), 2, 80);
    EXPECT_NEAR(r, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected))) << c.name;
  }
}

// A model that delivers the state without its derivatives: success, with the
// derived quantities that need them not available and chi, fi computed.
TEST_F(FakeGasDerivatives, StateWithoutDerivativesCountsAsSuccess) {
  fake::answer_101 = true;
  const All a = allprops("PT", 1.0, 26.85);
  EXPECT_EQ(trimmed(a.msg, 80), "No errors");
  for (double x : {a.cp, a.c, a.alpha, a.beta, a.ksi, a.psi, a.zeta, a.theta, a.kappa, a.gamma}) EXPECT_EQ(x, NA);
  EXPECT_NEAR(a.fi, 1.0 / 300.0, 1e-15);
  EXPECT_NEAR(a.chi, -1e5 * a.v * a.v / 300.0, 1e-12);
  EXPECT_EQ(a.cv, fake::cvJ / 1000.0);
  const double P = 1.0, T = 26.85;
  char msg[80];
  EXPECT_NEAR(em::calcprop("fi", "PT", &P, &T, msg, 2, 2, 80), 1.0 / 300.0, 1e-15);
  EXPECT_EQ(em::calcprop("c", "PT", &P, &T, msg, 1, 2, 80), NA);
  // The reduced set keeps the model's message.
  double Po, To, d, s, u, cv, c2, alpha, beta;
  em::allpropssu2("PT", &P, &T, &Po, &To, &d, &s, &u, &cv, &c2, &alpha, &beta, msg, 2, 80);
  EXPECT_EQ(trimmed(msg, 80), "Error in RefProp: [CFD_PROP Error 101] derivatives missing");
  EXPECT_EQ(c2, NA);
  EXPECT_EQ(alpha, NA);
  EXPECT_EQ(beta, NA);
}

// A "liq" or "vap" suffix makes the state one phase only where the selected model answers
// that phase for the pair (PCP-SAFT, Cubix's "PT"), a "_1ph" only where it answers a single
// phase (Cubix, PCP-SAFT, RefProp); here no such model is selected, and the model's answer
// is the whole state (tests/scriptbind/test_routes.cpp has the models).
TEST(PhaseTest, SuffixesAndQualityLimits) {
  struct Case {
    const char* spec;
    double q;
    bool one_phase;
  } cases[] = {
      {"Tq", 0.5, false},         {"PT_liq", 0.5, false}, {"PT_vap", 0.5, false}, {"PT_1ph", 0.5, false},
      {"Tq", 1e-8, false},        {"Tq", 0.99999999, false}, {"Tq", 0.0, true},  {"Tq", 1.0, true},
      {"Tq", NA, true},           {"PT_LIQ", 0.5, false},    {"PT_l", 0.5, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ed::is_one_phase(c.spec, c.q), c.one_phase) << c.spec << " " << c.q;
}

// Two phases of a pure fluid: cp, theta, kappa not available, cv replaced by
// S / beta / 1000, chi and fi as in one phase.
TEST_F(FakeGasDerivatives, TwoPhasePureFluid) {
  const All a = allprops("Tq", 100.0, 0.5);
  ASSERT_EQ(trimmed(a.msg, 80), "No errors");
  EXPECT_EQ(a.cp, NA);
  EXPECT_EQ(a.theta, NA);
  EXPECT_EQ(a.kappa, NA);
  const double T_K = 373.15;
  EXPECT_NEAR(a.chi, -a.P * 1e5 * a.v * a.v / T_K, 1e-12);
  EXPECT_NEAR(a.fi, 1.0 / T_K, 1e-15);
  const double S = (6.8 - 1.2) * 1000.0 / (0.4 - 0.001);
  EXPECT_NE(a.cv, fake::saturated(100.0, 0.0).cv);
  EXPECT_NEAR(a.cv, S / a.beta / 1000.0, 1e-12 * std::fabs(a.cv));
  EXPECT_TRUE(common::is_valid(a.c));
  EXPECT_TRUE(common::is_valid(a.gamma));
  // The quality-only phase test of the reduced set agrees on this state.
  double P = NA, T = NA, v = NA, d = NA, h = NA, s = NA, u = NA, cv = NA, cp = NA, c = NA, alpha = NA, beta = NA,
         zeta = NA, eta = NA, lambda = NA, r[4];
  char msg[80];
  const double in1 = 100.0, in2 = 0.5;
  em::allpropsqor("Tq", &in1, &in2, &P, &T, &v, &d, &h, &s, &u, &cv, &cp, &c, &alpha, &beta, &zeta, &eta, &lambda,
                  &r[0], &r[1], &r[2], &r[3], msg, 2, 80);
  EXPECT_EQ(trimmed(msg, 80), "No errors");
  EXPECT_NEAR(c, a.c, 1e-9 * a.c);
  EXPECT_NEAR(beta, a.beta, 1e-9 * std::fabs(a.beta));
  EXPECT_NEAR(zeta, a.zeta, 1e-9 * std::fabs(a.zeta));
  EXPECT_EQ(cp, NA);
  for (double x : r) EXPECT_EQ(x, 0.0);
}

TEST_F(FakeGasDerivatives, TwoPhaseMixtureHasNoDerivedValues) {
  select(2);
  const All a = allprops("Tq", 100.0, 0.5);
  EXPECT_EQ(trimmed(a.msg, 80), "No errors");
  for (double x : {a.cp, a.c, a.alpha, a.beta, a.chi, a.fi, a.ksi, a.psi, a.zeta, a.theta, a.kappa, a.gamma})
    EXPECT_EQ(x, NA);
  EXPECT_EQ(a.cv, NA);  // the model's own is that of one homogeneous phase, not the mixture's
}

TEST_F(FakeGasDerivatives, FailedModelCallLeavesTheSetAlone) {
  const double in1 = 1.0, in2 = 2.0;
  char msg[80];
  const double r = em::calcprop("cp", "su", &in1, &in2, msg, 2, 2, 80);
  EXPECT_EQ(r, NA);
  EXPECT_EQ(trimmed(msg, 80), "Error in Fake: calculation of properties as function of su not available.");
  EXPECT_EQ(ed::ex_soundspeed("su", &in1, &in2, msg, 2, 80), NA);
  EXPECT_EQ(ed::ex_theta("su", &in1, &in2, msg, 2, 80), NA);
}

// A failed request answers the not-available value in every numeric output, not
// the caller's own numbers converted into the unit set (1 bar -> 1e5 "Pa").
TEST_F(FakeGasDerivatives, FailedRequestLeavesNoCallerValueBehind) {
  char msg[80];
  enthalpix_units::setunits("SI", "PerMass", "", "", msg, 2, 7, 0, 0, 80);
  ASSERT_EQ(trimmed(msg, 80), "No errors");
  const std::string failure = "Error in Fake: calculation of properties as function of su not available.";
  const double in1 = 1.0, in2 = 2.0;

  All a;
  for (double* p : {&a.P, &a.T, &a.v, &a.d, &a.h, &a.s, &a.u, &a.q, &a.cv, &a.cp, &a.c, &a.alpha, &a.beta, &a.chi,
                    &a.fi, &a.ksi, &a.psi, &a.zeta, &a.theta, &a.kappa, &a.gamma, &a.eta, &a.lambda})
    *p = 1.0;
  em::allprops("su", &in1, &in2, &a.P, &a.T, &a.v, &a.d, &a.h, &a.s, &a.u, &a.q, a.x, a.y, &a.cv, &a.cp, &a.c,
               &a.alpha, &a.beta, &a.chi, &a.fi, &a.ksi, &a.psi, &a.zeta, &a.theta, &a.kappa, &a.gamma, &a.eta,
               &a.lambda, a.msg, 2, sizeof a.msg);
  EXPECT_EQ(trimmed(a.msg, 80), failure);
  for (double x : {a.P, a.T, a.v, a.d, a.h, a.s, a.u, a.q, a.cv, a.cp, a.c, a.alpha, a.beta, a.chi, a.fi, a.ksi,
                   a.psi, a.zeta, a.theta, a.kappa, a.gamma, a.eta, a.lambda})
    EXPECT_EQ(x, NA);

  double q[19];
  for (double& x : q) x = 1.0;
  em::allpropsqor("su", &in1, &in2, &q[0], &q[1], &q[2], &q[3], &q[4], &q[5], &q[6], &q[7], &q[8], &q[9], &q[10],
                  &q[11], &q[12], &q[13], &q[14], &q[15], &q[16], &q[17], &q[18], msg, 2, 80);
  EXPECT_EQ(trimmed(msg, 80), failure);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(q[i], NA) << i;
  for (int i = 15; i < 19; ++i) EXPECT_EQ(q[i], 0.0) << i;

  double r[9];
  for (double& x : r) x = 1.0;
  em::allpropssu2("su", &in1, &in2, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7], &r[8], msg, 2, 80);
  EXPECT_EQ(trimmed(msg, 80), failure);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(r[i], NA) << i;
}

// The fundamental derivative of a gas whose d2P/dT2 and dcv/dT are not zero (an
// ideal gas leaves those two terms out): P = R T / v + A T^2 / v^2 with the
// entropy s = c0 ln T + c1 T + R ln v - 2 A T / v that belongs to it, against
// v^3 / (2 c^2) d2P/dv2 along the isentrope, found point by point.
TEST(DerivativeFormulas, FundamentalDerivativeOfANonIdealGas) {
  const double R = 287.0, A = 0.05, c0 = 700.0, c1 = 0.5;
  auto pressure = [&](double T, double v) { return R * T / v + A * T * T / (v * v); };
  auto entropy = [&](double T, double v) { return c0 * std::log(T) + c1 * T + R * std::log(v) - 2 * A * T / v; };
  auto cvJ = [&](double T, double v) { return c0 + c1 * T - 2 * A * T / v; };
  const double T = 300.0, v = 0.1;
  const double D[6] = {R / v + 2 * A * T / (v * v),
                       -R * T / (v * v) - 2 * A * T * T / (v * v * v),
                       2 * A / (v * v),
                       2 * R * T / (v * v * v) + 6 * A * T * T / (v * v * v * v),
                       -R / (v * v) - 4 * A * T / (v * v * v),
                       c1 - 2 * A / v};
  // P along the isentrope through (T, v).
  const double s0 = entropy(T, v);
  auto P_s = [&](double vx) {
    double Tx = T;
    for (int i = 0; i < 50; ++i) Tx -= (entropy(Tx, vx) - s0) / (cvJ(Tx, vx) / Tx);
    return pressure(Tx, vx);
  };
  const double h = v * 2e-4;
  const double dPdv_s = (P_s(v + h) - P_s(v - h)) / (2 * h);
  const double d2Pdv2_s = (P_s(v + h) - 2 * P_s(v) + P_s(v - h)) / (h * h);
  const double c2 = -v * v * dPdv_s;
  const double expected = v * v * v / (2 * c2) * d2Pdv2_s;

  const double cv = cvJ(T, v) / 1000.0;
  const double cp = ed::cp_1ph(T, cv, D[0], D[1]);
  const double c = ed::c_1ph(cp, cv, v, D[1]);
  EXPECT_NEAR(c * c, c2, 1e-6 * c2);
  EXPECT_NEAR(ed::gamma_1ph(T, v, c, cv, D[0], D[2], D[3], D[4], D[5]), expected, 1e-5 * std::fabs(expected));
}

// Degenerate states and missing inputs give the not-available value, never a
// division by zero or a square root of a negative number.
TEST(DerivativeFormulas, DegenerateAndMissingInputs) {
  const double D[6] = {1.0, 0.0, 0.0, 0.0, 0.0, 0.0};  // dP/dv = 0: a critical point
  const ed::OnePhase r = ed::one_phase(1.0, 20.0, 1.0, 1.0, 0.7, D);
  for (double x : {r.cp, r.c, r.theta, r.kappa, r.gamma, r.alpha, r.ksi, r.psi}) EXPECT_EQ(x, NA);
  EXPECT_TRUE(common::is_valid(r.beta));  // needs no dP/dv
  EXPECT_EQ(ed::c_1ph(1.0, 0.7, 1.0, +5.0), NA);   // negative square
  EXPECT_EQ(ed::beta_1ph(0.0, 1.0), NA);           // cv = 0
  EXPECT_EQ(ed::dpdt_sat(0.01, 0.01, 7.0, 1.0), NA);  // vV = vL
  EXPECT_EQ(ed::dvdp(1.0, -1.0, 0.0), NA);
  EXPECT_EQ(ed::ksi_of(1.0, 2.0, -0.25, 1.0), NA);  // d^2 alpha + P beta = 0
  EXPECT_EQ(ed::psi_of(1.0, 0.0, 2.0), NA);
  EXPECT_EQ(ed::cp_1ph(300.0, NA, 1.0, -1.0), NA);
  EXPECT_EQ(ed::calc_c_2f(0.5, 1.0, 2.0, 1.0, NA, 1.0, 1.0), NA);
  EXPECT_EQ(ed::gamma_1ph(300.0, 1.0, 0.0, 0.7, 1, 0, 1, 0, 0), NA);
  EXPECT_EQ(ed::unavailable(-8888.75), true);
  EXPECT_EQ(ed::unavailable(-8888.6), false);
}

}  // namespace
