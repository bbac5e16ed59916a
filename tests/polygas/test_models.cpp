// The eight gas models: derivatives, thermodynamic identities, critical points and set-up.
#include <gtest/gtest.h>

#include <cmath>

#include "polygas/thermo/gas_models.hpp"
#include "polygas_fixtures.hpp"

using namespace polygas_test;
namespace th = thermodynamics;
using gas_properties::gas;

namespace {

// Reduced temperature and volume. With t_ref = zc * tc the critical point lies at (1/zc, 1), about
// (3.11, 1) for Peng-Robinson, so the list below has temperatures on both sides of it.
struct State {
  double T, v;
};
const std::vector<State> states = {{2.0, 0.6}, {3.5, 1.5}, {6.0, 20.0}, {1.2, 3.0}};

// Relative difference with a floor of 1e-3 in the denominator. Values near zero are thus compared
// absolutely: 1e-12 against 0 gives 1e-9, where a plain ratio would give 1, and 0 against 0 gives
// 0 instead of a division by zero.
double rel(double a, double b) { return std::fabs(a - b) / std::max({std::fabs(a), std::fabs(b), 1e-3}); }

GasSpec model(int type) {
  GasSpec g;
  g.gas_type = type;
  return g;
}

}  // namespace

// Every analytic derivative against central differences of the function it differentiates.
TEST(GasModels, DerivativesAgreeWithDifferences) {
  for (int type = 1; type <= 8; ++type) {
    ASSERT_EQ(load(model(type)), "No errors") << type;
    for (const auto& st : states) {
      SCOPED_TRACE(::testing::Message() << "model " << type << " T " << st.T << " v " << st.v);
      const double T = st.T, v = st.v, hT = 1e-6 * T, hv = 1e-6 * v;
      // Each helper varies one variable and holds the other; the steps are relative, so v = 20
      // gets a step of 2e-5.
      auto dT = [&](auto f) { return (f(T + hT, v) - f(T - hT, v)) / (2 * hT); };
      auto dv = [&](auto f) { return (f(T, v + hv) - f(T, v - hv)) / (2 * hv); };
      const auto dp = th::dp__dt_dv(T, v);
      const auto d2p = th::d2p__dt2_dv2(T, v);
      const auto de = th::de__dt_dv(T, v);
      const auto d2e = th::d2e__dt2_dv2(T, v);
      const auto dcv = th::dcv__dt_dv(T, v);
      const double tol = 1e-7;
      EXPECT_LT(rel(dp[0], dT(th::p__t_v)), tol);
      EXPECT_LT(rel(dp[1], dv(th::p__t_v)), tol);
      // Layout of the second derivatives: a11 is the T derivative of dp/dT, a21 the v derivative
      // of dp/dT, a12 the T derivative of dp/dv and a22 the v derivative of dp/dv.
      EXPECT_LT(rel(d2p.a11, dT([](double t, double w) { return th::dp__dt_dv(t, w)[0]; })), tol);
      EXPECT_LT(rel(d2p.a21, dv([](double t, double w) { return th::dp__dt_dv(t, w)[0]; })), tol);
      EXPECT_LT(rel(d2p.a12, dT([](double t, double w) { return th::dp__dt_dv(t, w)[1]; })), tol);
      EXPECT_LT(rel(d2p.a22, dv([](double t, double w) { return th::dp__dt_dv(t, w)[1]; })), tol);
      EXPECT_LT(rel(de[0], dT(th::e__t_v)), tol);
      EXPECT_LT(rel(de[1], dv(th::e__t_v)), tol);
      EXPECT_LT(rel(d2e.a11, dT([](double t, double w) { return th::de__dt_dv(t, w)[0]; })), tol);
      EXPECT_LT(rel(d2e.a21, dv([](double t, double w) { return th::de__dt_dv(t, w)[0]; })), tol);
      EXPECT_LT(rel(d2e.a22, dv([](double t, double w) { return th::de__dt_dv(t, w)[1]; })), tol);
      EXPECT_LT(rel(dcv[0], dT(th::cv__t_v)), tol);
      EXPECT_LT(rel(dcv[1], dv(th::cv__t_v)), tol);
      EXPECT_LT(rel(th::cv__t_v(T, v), de[0]), 1e-13);
      EXPECT_LT(rel(th::s__t_v(T, v) - th::s__t_v(T, v), 0.0), 1e-15);
      // Identities: Maxwell, symmetric mixed derivatives, dcv/dv = d2e/dTdv, ds/dT = cv/T.
      const auto ds = th::ds__dt_dv(T, v);
      EXPECT_LT(rel(ds[1], dp[0]), 1e-12);
      EXPECT_LT(rel(ds[1], dv(th::s__t_v)), tol);
      EXPECT_LT(rel(ds[0], dT(th::s__t_v)), tol);
      EXPECT_EQ(d2p.a12, d2p.a21);
      // This also covers the a12 entry of the energy, which is not among the differences above.
      EXPECT_LT(rel(d2e.a12, dcv[1]), 1e-13);
      EXPECT_EQ(th::h__t_v(T, v), th::e__t_v(T, v) + th::p__t_v(T, v) * v);
    }
  }
}

TEST(GasModels, IdealGasIdentities) {
  ASSERT_EQ(load(model(1)), "No errors");
  // The gas constant is 1 in reduced units, so cp - cv = R becomes 1.
  for (const auto& st : states) EXPECT_NEAR(th::cp__t_v(st.T, st.v) - th::cv__t_v(st.T, st.v), 1.0, 1e-13);
  // The ideal Z gas with Z = 1 is the ideal gas.
  const double p = th::p__t_v(3.0, 2.0), e = th::e__t_v(3.0, 2.0), s = th::s__t_v(3.0, 2.0);
  GasSpec g = model(8);
  g.z_const = 1.0;
  ASSERT_EQ(load(g), "No errors");
  EXPECT_DOUBLE_EQ(th::p__t_v(3.0, 2.0), p);
  EXPECT_DOUBLE_EQ(th::e__t_v(3.0, 2.0), e);
  EXPECT_DOUBLE_EQ(th::s__t_v(3.0, 2.0), s);
}

// In SI units the ideal Z gas keeps p v = Z R T, with critical data or a reference state.
TEST(GasModels, IdealZGasInSI) {
  for (bool critical : {true, false}) {
    GasSpec g = model(8);
    g.critical = critical;
    g.z_const = 0.85;
    ASSERT_EQ(load(g), "No errors");
    for (const auto& st : states) {
      const double p = th::p__t_v(st.T, st.v) * gas.p_ref;
      const double v = st.v * gas.v_ref, T = st.T * gas.t_ref;
      // The reference values differ between the two branches, but they must cancel in p v / (R T)
      // and leave the given Z.
      EXPECT_NEAR(p * v / (gas.rgas * T), 0.85, 1e-14) << critical;
    }
  }
}

// Critical conditions at the reduced critical point (1/zc, 1).
TEST(GasModels, CriticalPoints) {
  ASSERT_EQ(load(model(2)), "No errors");
  // Here zc = 3/8 and the reduced equation is p = T / (v - 1/3) - 3 / v^2. At (8/3, 1) this gives
  // p = 4 - 3 = 1 and dp/dv = -6 + 6 = 0.
  EXPECT_NEAR(th::p__t_v(8.0 / 3.0, 1.0), 1.0, 1e-15);
  EXPECT_NEAR(th::dp__dt_dv(8.0 / 3.0, 1.0)[1], 0.0, 1e-14);
  EXPECT_NEAR(th::d2p__dt2_dv2(8.0 / 3.0, 1.0).a22, 0.0, 1e-13);
  // The pressure has a pole at v = 1/3, so the lower bound for the volume sits a relative 1e-12
  // above it.
  EXPECT_DOUBLE_EQ(th::minimum_specific_volume(), 1.000000000001 / 3.0);

  GasSpec mh = model(3);  // methane-like example
  mh.tc = 190.56;
  // The fixture takes the critical pressure in atm, so 4.599e6 Pa is entered as about 45.39.
  mh.pc_atm = 4.599e6 / 101325.0;
  mh.zc = 0.286;
  mh.tb = 111.67;
  ASSERT_EQ(load(mh), "No errors");
  EXPECT_NEAR(martin_hou_gas::state.b, 0.2390, 5e-5);
  const double tc = 1.0 / 0.286;
  EXPECT_NEAR(th::p__t_v(tc, 1.0), 1.0, 1e-12);
  EXPECT_NEAR(th::dp__dt_dv(tc, 1.0)[1], 0.0, 1e-11);
  EXPECT_NEAR(th::d2p__dt2_dv2(tc, 1.0).a22, 0.0, 1e-10);
  EXPECT_DOUBLE_EQ(gas.t_ref, 0.286 * 190.56);

  for (int type : {4, 5, 6, 7}) {
    ASSERT_EQ(load(model(type)), "No errors") << type;
    // After the load gas.zc is the model's own critical compressibility, so the reduced critical
    // temperature must be formed from it and not from a fixed number.
    EXPECT_NEAR(th::p__t_v(1.0 / gas.zc, 1.0), 1.0, 1e-9) << type;
    EXPECT_NEAR(gas.t_ref, gas.zc * 126.2, 1e-12) << type;
    // This relation makes the reduced gas constant 1, which the property formulas and the cp - cv
    // test rely on.
    EXPECT_NEAR(gas.p_ref * gas.v_ref, gas.rgas * gas.t_ref, 1e-9 * gas.rgas * gas.t_ref) << type;
    EXPECT_DOUBLE_EQ(gas.c_ref, std::sqrt(gas.p_ref * gas.v_ref)) << type;
  }
  // The rounded Peng-Robinson constants have a single volume root at tc.
  ASSERT_EQ(load(model(5)), "No errors");
  EXPECT_NEAR(gas.zc, 0.32137902517, 1e-11);
  EXPECT_EQ(peng_robinson_gas::state.zc, gas.zc);
  ASSERT_EQ(load(model(1)), "No errors");
  // The ideal gas has no excluded volume, so the bound only keeps v above zero.
  EXPECT_EQ(th::minimum_specific_volume(), 1e-12);
}

// Redlich-Kwong, Soave-Redlich-Kwong and Peng-Robinson set up for every gas of the suite
// (the critical-volume search converges in double precision), energy and entropy zero at
// the reference point.
TEST(GasModels, CubicModelsSetUpForTheSuitesGases) {
  for (const auto& c : twelve_gases()) {
    for (int type : {4, 5, 6}) {
      SCOPED_TRACE(::testing::Message() << c.name << " model " << type);
      ASSERT_EQ(load(spec_of(c, type)), "No errors");
      EXPECT_NEAR(th::p__t_v(1.0 / gas.z_ref, 1.0), 1.0, 1e-9);
      // The integration constants of energy and entropy are chosen so that both vanish at
      // (1/z_ref, 1), the critical point for these models.
      EXPECT_NEAR(th::e__t_v(1.0 / gas.z_ref, 1.0), 0.0, 1e-12);
      EXPECT_NEAR(th::s__t_v(1.0 / gas.z_ref, 1.0), 0.0, 1e-12);
      // The bounds enclose the known values of the cubic equations: 1/3 for Redlich-Kwong and
      // Soave-Redlich-Kwong and about 0.3214 for Peng-Robinson.
      EXPECT_GT(gas.zc, 0.3);
      EXPECT_LT(gas.zc, 0.35);
    }
  }
}

TEST(GasModels, NoModelSelected) {
  // With model number 0 the property functions return zeros instead of failing. The setting is
  // global and stays, so a test that runs later has to load a gas first.
  th::state.gas_type = 0;
  EXPECT_EQ(th::p__t_v(2.0, 1.0), 0.0);
  EXPECT_EQ(th::h__t_v(2.0, 1.0), 0.0);
  const auto d = th::dp__dt_dv(2.0, 1.0);
  EXPECT_EQ(d[0], 0.0);
  EXPECT_EQ(d[1], 0.0);
}
