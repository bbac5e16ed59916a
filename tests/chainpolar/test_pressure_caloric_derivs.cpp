// Temperature and density derivatives of the pressure, the pure-component
// pressure on the packing fraction, cv and its temperature derivative, and the
// bridge's residual properties against differences of the routines below them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/calc_hsu_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/eos/cp0_module.hpp"
#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/eos/eos_bridge.hpp"
#include "chainpolar/real_fluids.hpp"

namespace {

using namespace chainpolar_test;
using namespace calc_p_module;
// Compares the pressure derivatives, the heat capacity and the bridge's residual properties with
// numerical differences or with an independent route to the same quantity. Each test first loads a
// fluid into the shared store, whose component count and composition are then passed to the
// routines or read by them. The pressure and cv tests share the five-point helper fd, while the
// bridge tests go through aux_at. Densities and molar volumes are linked by 6.022045e-7 / rho, and
// the bridge works in bar with a volume reduced by R.
constexpr double R = 8.31441;

using Fn = void (*)(int, const double*, double, double, double&);

// Reads n and z from the store at each call, so a fluid must have been loaded before.
double call(Fn f, double T, double rho) {
  double v = 0;
  f(store.n, store.z.data(), T, rho, v);
  return v;
}

// Five-point difference of f in T (var 0) or rho (var 1).
double fd(Fn f, double T, double rho, int var) {
  // The step is relative, 0.034 at T = 340 and 2e-8 at rho = 2e-4, so one rule serves both
  // variables.
  const double h = (var == 0 ? T : rho) * 1e-4;
  auto at = [&](double m) { return var == 0 ? call(f, T + m * h, rho) : call(f, T, rho + m * h); };
  return (8 * (at(1) - at(-1)) - (at(2) - at(-2))) / (12 * h);
}

TEST(PressureDerivatives, MatchDifferencesOverTheFluidTable) {
  struct Row {
    const char* name;
    Fn higher, lower;
    int var;
  };
  const Row rows[] = {
      {"dP/dT", calc_dp_dt, calc_p_rho, 0},         {"d2P/dT2", calc_d2p_dt2, calc_dp_dt, 0},
      {"dP/drho", calc_dp_drho, calc_p_rho, 1},     {"d2P/drho2", calc_d2p_drho2, calc_dp_drho, 1},
      {"d3P/drho3", calc_d3p_drho3, calc_d2p_drho2, 1}, {"d2P/dTdrho", calc_d2p_dtdrho, calc_dp_drho, 0},
  };
  for (Real r : kRealTable)
    for (double rho : {2e-4, 0.004})
      for (const Row& w : rows) {
        // Loading inside the innermost loop gives each comparison a freshly filled store,
        // independent of the rows before it.
        load_real(r);
        const double T = 340, v = call(w.higher, T, rho), d = fd(w.lower, T, rho, w.var);
        // The two fluids with water get a wider tolerance: their site fractions are iterated, and
        // a difference divides the leftover error by a small step.
        const double tol = (r == Real::Water || r == Real::Ternary) ? 1e-5 : 1e-7;
        EXPECT_NEAR(v, d, tol * (std::fabs(v) + std::fabs(d)) + 1e-12)
            << real_name(r) << " rho " << rho << " " << w.name;
      }
}

TEST(PressureDerivatives, PureComponentOnThePackingFraction) {
  // Component 2 of the ternary alone, and pure propane: P and dP/deta against the
  // density forms, the higher eta-derivatives against differences.
  for (auto [r, icomp] : {std::pair{Real::Ternary, 2}, std::pair{Real::Propane, 1}, std::pair{Real::Ternary, 3}}) {
    const int n = load_real(r);
    const double T = 350, eta = 0.3;
    double P, d1, d2, d3;
    calc_p_deta(n, icomp, T, eta, P, d1, d2, d3);
    // The pure component as a one-component fluid.
    const double one[1] = {1.0};
    double rho = 0;
    // The composition is all ones because icomp selects the component. The temporary vector lives
    // until the call returns, so its pointer stays valid throughout.
    eos_base::calc_rho_eta(n, std::vector<double>(n, 1.0).data(), icomp, T, eta, rho);
    // Density is proportional to eta at fixed T, so this ratio is constant and dP/deta equals c *
    // dP/drho.
    const double c = rho / eta;
    double Z = 0;
    calc_a_module::calc_z(n, std::vector<double>(n, 1.0).data(), icomp, T, rho, Z);
    EXPECT_NEAR(P, Z * 13806622.169047227 * T * rho, 1e-9 * std::fabs(P));
    // calc_dp_drho takes no component index, so the density form can be compared only when the
    // loaded fluid itself has one component.
    if (n == 1) {
      double dp = 0;
      calc_dp_drho(1, one, T, rho, dp);
      EXPECT_NEAR(d1, c * dp, 1e-12 * std::fabs(d1));
    }
    const double h = 1e-5;
    double p[4][4];
    const double m[4] = {1, -1, 2, -2};
    // The first index of p is the stencil point, the second the derivative order; d(j) therefore
    // differences order j and is compared with order j + 1.
    for (int k = 0; k < 4; ++k) calc_p_deta(n, icomp, T, eta + m[k] * h, p[k][0], p[k][1], p[k][2], p[k][3]);
    auto d = [&](int j) { return (8 * (p[0][j] - p[1][j]) - (p[2][j] - p[3][j])) / (12 * h); };
    const double tol = r == Real::Ternary && icomp == 2 ? 1e-5 : 1e-7;  // water associates
    EXPECT_NEAR(d1, d(0), tol * std::fabs(d1)) << real_name(r) << icomp;
    EXPECT_NEAR(d2, d(1), tol * std::fabs(d2)) << real_name(r) << icomp;
    EXPECT_NEAR(d3, d(2), tol * std::fabs(d3)) << real_name(r) << icomp;
  }
}

TEST(HeatCapacity, CvIsTheTemperatureDerivativeOfUAtConstantVolume) {
  for (Real r : kRealTable)
    for (double rho : {2e-4, 0.004}) {
      SCOPED_TRACE(testing::Message() << real_name(r) << " rho " << rho);
      load_real(r);
      const double T = 340, v = 6.022045e-7 / rho;
      auto u_at = [&](double t) {
        double P = 0, h, s, u;
        std::string msg;
        // The pressure is recomputed at each t with v held fixed. Keeping the value from 340 K
        // would hand calc_hsu a T, P and v that do not belong to one state.
        calc_p(t, v, P);
        calc_hsu_module::calc_hsu(t, P, v, h, s, u, msg);
        return u;
      };
      const double dT = 1e-3;
      const double du = (8 * (u_at(T + dT) - u_at(T - dT)) - (u_at(T + 2 * dT) - u_at(T - 2 * dT))) / (12 * dT);
      double cv = 0, dcv = 0;
      calc_hsu_module::calc_cv(store.n, store.z.data(), T, rho, cv);
      EXPECT_NEAR(cv, du, 1e-6 * cv);
      calc_hsu_module::calc_dcv_dt(store.n, store.z.data(), T, rho, dcv);
      const double d = fd(calc_hsu_module::calc_cv, T, rho, 0);
      const double tol = (r == Real::Water || r == Real::Ternary) ? 1e-5 : 1e-6;  // site fractions
      // The absolute part keeps the bound meaningful where dcv/dT is close to zero.
      EXPECT_NEAR(dcv, d, tol * (std::fabs(dcv) + 1e-2));
    }
}

// ---------------------------------------------------------------- model bridge

struct Aux {
  // Element k of e is aux(k + 1) in the messages below. With P in bar, vstar is Z * T / P: at 300
  // K, 5 bar and Z = 1 it is 60, which times R / 1e5 gives v = 4.99e-3.
  double P, Z, vstar;
  double e[10];
};

Aux aux_at(double T, double P, int phase) {
  Aux a{};
  a.P = P;
  // A recognisable fill value reveals which elements auxprop leaves alone; the bridge test expects
  // the first two to keep it.
  for (double& v : a.e) v = 12345;
  eos_bridge::auxprop(store.n, store.z.data(), T, a.P, phase, a.Z, a.e);
  a.vstar = a.Z * T / a.P;
  return a;
}

TEST(Bridge, ResidualPropertiesMatchTheCaloricRoutinesAndTheirDifferences) {
  struct Case {
    Real fluid;
    std::vector<double> z;
    double T, P;  // bar
    int phase;
  };
  const Case cases[] = {{Real::Propane, {}, 300, 5, -1},         {Real::Propane, {}, 300, 30, 1},
                        {Real::Binary, {0.4, 0.6}, 330, 30, 1},  {Real::Water, {}, 400, 1, -1},
                        {Real::Water, {}, 350, 10, 1},           {Real::Acetone, {}, 320, 20, 1},
                        {Real::Ternary, {0.2, 0.5, 0.3}, 450, 2, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << real_name(c.fluid) << " T " << c.T << " P " << c.P);
    load_real(c.fluid, c.z);
    const Aux a = aux_at(c.T, c.P, c.phase);
    EXPECT_EQ(a.P, c.P) << "a given pressure is not changed";
    EXPECT_EQ(a.e[0], 12345);
    EXPECT_EQ(a.e[1], 12345);
    // Element 3 is h minus its ideal-gas part, over R; v* is v 1e5 / R.
    double v = 0, h, s, u;
    std::string msg;
    // The bridge codes phases as 1 and -1 where calc_v uses 1 and 2, and it takes bar where calc_v
    // takes Pa, so both are converted here.
    calc_vrho_module::calc_v(c.T, c.P * 1e5, c.phase == 1 ? 1 : 2, v, msg);
    EXPECT_NEAR(a.vstar, v * 1e5 / R, 1e-9 * a.vstar);
    calc_hsu_module::calc_hsu(c.T, c.P * 1e5, a.vstar * R / 1e5, h, s, u, msg);
    double hf = 0;
    for (int i = 0; i < store.n; ++i) hf += store.z[i] * store.delhf0[i];
    // The ideal-gas part must include the formation enthalpies, since calc_hsu's h contains them
    // and the residual does not.
    const double hid = cp0_module::calc_icp0mix_dt(store.n, store.z.data(), c.T) + hf;
    EXPECT_NEAR(a.e[2], (h - hid) / R, 1e-8 * std::fabs(a.e[2]) + 1e-9);
    // Pressure derivatives at constant T and the temperature derivatives at constant P.
    const double dP = c.P * 1e-5, dT = c.T * 1e-5;
    // All four shifted states ask for the same phase as the base state, so the differences follow
    // one density root.
    const Aux pp = aux_at(c.T, c.P + dP, c.phase), pm = aux_at(c.T, c.P - dP, c.phase);
    const Aux tp = aux_at(c.T + dT, c.P, c.phase), tm = aux_at(c.T - dT, c.P, c.phase);
    const double d4 = (pp.e[3] - pm.e[3]) / (2 * dP), d3 = (pp.e[2] - pm.e[2]) / (2 * dP);
    EXPECT_NEAR(a.e[5], d4, 1e-5 * std::fabs(a.e[5]) + 1e-9);
    EXPECT_NEAR(a.e[6], d3, 1e-5 * std::fabs(a.e[6]) + 1e-7);
    EXPECT_NEAR(a.e[4], (tp.e[2] - tm.e[2]) / (2 * dT), 1e-5 * std::fabs(a.e[4]) + 1e-7);
    EXPECT_NEAR(a.e[8], (tp.vstar - tm.vstar) / (2 * dT), 1e-5 * std::fabs(a.e[8]));
    // (dP/dv*)_T through the volume form.
    const double hv = a.vstar * 1e-5;
    // Zero pressures ask auxprop_v to compute P from the volume; a nonzero start would be taken as
    // the given pressure and spoil the difference.
    double pv1 = 0, pv2 = 0, scratch[10];
    eos_bridge::auxprop_v(store.n, store.z.data(), c.T, pv1, a.vstar + hv, scratch);
    eos_bridge::auxprop_v(store.n, store.z.data(), c.T, pv2, a.vstar - hv, scratch);
    EXPECT_NEAR(a.e[7], (pv1 - pv2) / (2 * hv), 1e-5 * std::fabs(a.e[7]));
    EXPECT_DOUBLE_EQ(a.e[9], a.e[7] / c.T);
    // The volume form at the same v* and P gives the same elements.
    double P = c.P, e[10];
    eos_bridge::auxprop_v(store.n, store.z.data(), c.T, P, a.vstar, e);
    // The comparison starts at index 2 because a.e[0] and a.e[1] still hold the fill value.
    for (int k = 2; k < 10; ++k) EXPECT_NEAR(e[k], a.e[k], 1e-12 * std::fabs(a.e[k])) << "element " << k + 1;
    // P = 0 is replaced by the pressure of the state.
    P = 0;
    eos_bridge::auxprop_v(store.n, store.z.data(), c.T, P, a.vstar, e);
    EXPECT_NEAR(P, c.P, 1e-7 * c.P);
  }
}

TEST(Bridge, IdealGasLimitsAndRefusedPhaseCodes) {
  load_real(Real::Binary, {0.5, 0.5});
  const double P = 1e-6;  // bar
  const Aux a = aux_at(400, P, -1);
  EXPECT_NEAR(a.Z, 1, 1e-6);
  // From v* = Z * T / P with Z = 1 the slope is 1 / P, here 1e6, so the product with P tends to
  // one.
  EXPECT_NEAR(a.e[8] * P, 1, 1e-6) << "(dv*/dT)_P -> 1/P";
  EXPECT_LT(std::fabs(a.e[5]) * P, 1e-6) << "aux(6) -> 0 against 1/P";
  EXPECT_LT(std::fabs(a.e[6]), 1e-5 * a.vstar) << "aux(7) -> 0 against v*";
  double Pc = P, Z = 0, e[10];
  // Code 2 means vapour to calc_v but is refused by the bridge, which marks Z and the elements
  // with -8888.8.
  eos_bridge::auxprop(2, store.z.data(), 400, Pc, 2, Z, e);
  EXPECT_EQ(Z, -8888.8);
  EXPECT_EQ(e[2], -8888.8);
  EXPECT_EQ(e[9], -8888.8);
}

TEST(Bridge, FluidDataInBar) {
  load_real(Real::Binary);
  // The critical data are written directly into the store at index 1, which fluiddata addresses as
  // component 2; the expected values thus do not depend on the loaded records.
  store.tci[1] = 425.2;
  store.pci[1] = 3.8e6;
  store.omega[1] = 0.199;
  double Tc, Pc, w;
  eos_bridge::fluiddata(2, Tc, Pc, w);
  EXPECT_EQ(Tc, 425.2);
  EXPECT_EQ(Pc, 38);
  EXPECT_EQ(w, 0.199);
  // Component numbers start at one, so zero and negative numbers are refused, as is 21; all three
  // outputs then carry the error value.
  for (int i : {0, 21, -3}) {
    eos_bridge::fluiddata(i, Tc, Pc, w);
    EXPECT_EQ(Tc, -8888.8);
    EXPECT_EQ(Pc, -8888.8);
    EXPECT_EQ(w, -8888.8);
  }
  EXPECT_FALSE(eos_bridge::phase_switch);
}

}  // namespace
