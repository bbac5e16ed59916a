// Ideal-gas heat capacity and its integrals, h, s and u at a density root, and the
// pure-fluid fugacity coefficients of the saturation solvers with their
// association and polar terms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/calc_hsu_module.hpp"
#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/eos/cp0_module.hpp"
#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/real_fluids.hpp"

namespace {

using namespace chainpolar_test;
using namespace cp0_module;
using V = std::vector<double>;
// In J/(mol K). It belongs with the two conversion factors used below: 8.31441 / 6.022045e-7 =
// 13806622.169, so changing one of the three alone would break the tight comparisons.
constexpr double R = 8.31441;

TEST(Cp0, IntegralsVanishAtTheReferenceTemperature) {
  load_real(Real::Binary, {0.3, 0.7});
  for (int i = 1; i <= 2; ++i) {
    // Compared exactly, without a tolerance: the integral runs from 298.15 K, so its two limits
    // coincide here and must cancel to the last bit.
    EXPECT_EQ(calc_icp0_dt(i, 298.15), 0);
    EXPECT_EQ(calc_icp0_t_dt(i, 298.15), 0);
  }
  EXPECT_EQ(calc_icp0mix_dt(2, store.z.data(), 298.15), 0);
  EXPECT_EQ(calc_icp0mix_t_dt(2, store.z.data(), 298.15), 0);
}

TEST(Cp0, DerivativesAndIntegralsAgree) {
  load_real(Real::Binary, {0.3, 0.7});
  for (double T : {200.0, 298.15, 450.0, 900.0})
    for (int i = 1; i <= 2; ++i) {
      // The step is relative. At 298.15 K it is about 0.03 K, so the two points lie on either side
      // of the reference temperature, where the integrals change sign.
      const double h = T * 1e-4;
      auto fd = [&](double (*f)(int, double)) { return (f(i, T + h) - f(i, T - h)) / (2 * h); };
      EXPECT_NEAR(calc_cp0(i, T), fd(calc_icp0_dt), 1e-7 * calc_cp0(i, T)) << T;
      EXPECT_NEAR(calc_cp0(i, T) / T, fd(calc_icp0_t_dt), 1e-7 * calc_cp0(i, T) / T) << T;
      // The tolerance takes the absolute value because the slope of cp0 may be negative, and
      // EXPECT_NEAR cannot pass with a negative tolerance.
      EXPECT_NEAR(calc_dcp0_dt(i, T), fd(calc_cp0), 1e-6 * std::fabs(calc_dcp0_dt(i, T))) << T;
    }
  // Propane's published polynomial (J/(mol K)): -4.224 + 0.3063 T - 1.586e-4 T^2 + 3.215e-8 T^3.
  const double T = 400;
  // At 400 K: -4.224 + 122.52 - 25.376 + 2.0576 = 94.9776 J/(mol K).
  EXPECT_NEAR(calc_cp0(1, T), -4.224 + 0.3063 * T - 1.586e-4 * T * T + 3.215e-8 * T * T * T, 1e-12);
  const double* z = store.z.data();
  EXPECT_DOUBLE_EQ(calc_cp0mix(2, z, T), 0.3 * calc_cp0(1, T) + 0.7 * calc_cp0(2, T));
  EXPECT_DOUBLE_EQ(calc_dcp0mix_dt(2, z, T), 0.3 * calc_dcp0_dt(1, T) + 0.7 * calc_dcp0_dt(2, T));
  EXPECT_DOUBLE_EQ(calc_icp0mix_dt(2, z, T), 0.3 * calc_icp0_dt(1, T) + 0.7 * calc_icp0_dt(2, T));
  EXPECT_DOUBLE_EQ(calc_icp0mix_t_dt(2, z, T), 0.3 * calc_icp0_t_dt(1, T) + 0.7 * calc_icp0_t_dt(2, T));
  // A component count of zero or below is an empty sum and gives exactly 0.
  for (int n : {0, -1}) {
    EXPECT_EQ(calc_cp0mix(n, z, T), 0);
    EXPECT_EQ(calc_dcp0mix_dt(n, z, T), 0);
    EXPECT_EQ(calc_icp0mix_dt(n, z, T), 0);
    EXPECT_EQ(calc_icp0mix_t_dt(n, z, T), 0);
  }
}

// One root and its caloric properties. With P in Pa and v in m^3/mol, u = h - P v comes out in
// J/mol like h.
struct Hsu {
  double h, s, u, v;
  std::string msg;
};

// h, s, u of root `phase` of the store's composition at (T, P).
Hsu hsu_at(double T, double P, int phase) {
  Hsu r{};
  // The root has to be found first, since calc_hsu takes r.v as input. Both calls write to the
  // same message, so the one from the density solver is checked before the second call can replace
  // it. Composition and parameters come from whatever load_real put in the store last.
  calc_vrho_module::calc_v(T, P, phase, r.v, r.msg);
  EXPECT_EQ(r.msg, "No errors");
  calc_hsu_module::calc_hsu(T, P, r.v, r.h, r.s, r.u, r.msg);
  return r;
}

// A state for the consistency test. An empty z goes with the one-component fluids; phase 1 asks
// for the liquid root and 2 for the vapour root.
struct CaloricCase {
  Real fluid;
  V z;
  double T, P;
  int phase;
};

TEST(Hsu, ThermodynamicConsistencyAtConstantPressureAndTemperature) {
  // (dh/dT)_P = T (ds/dT)_P and (dh/dP)_T = v - T (dv/dT)_P = v + T (ds/dP)_T ... the
  // Maxwell relation (ds/dP)_T = -(dv/dT)_P, on one root, over the fluid table.
  const CaloricCase cases[] = {
      {Real::Propane, {}, 300, 5e5, 2},   {Real::Propane, {}, 300, 3e6, 1},   {Real::Binary, {0.4, 0.6}, 330, 3e6, 1},
      {Real::Water, {}, 400, 1e5, 2},     {Real::Water, {}, 350, 1e6, 1},     {Real::Acetone, {}, 320, 2e6, 1},
      {Real::SimpPropane, {}, 300, 5e5, 2}, {Real::Ternary, {0.2, 0.5, 0.3}, 450, 2e5, 2},
  };
  for (const CaloricCase& c : cases) {
    SCOPED_TRACE(testing::Message() << real_name(c.fluid) << " T " << c.T << " P " << c.P);
    load_real(c.fluid, c.z);
    const Hsu m = hsu_at(c.T, c.P, c.phase);
    EXPECT_EQ(m.msg, "No errors");
    EXPECT_DOUBLE_EQ(m.u, m.h - c.P * m.v);
    // Relative steps, 0.003 K and 5 Pa at 300 K and 5e5 Pa. They must stay small enough for the
    // shifted states to remain on the root of the middle state, or the differences would span two
    // phases.
    const double dT = c.T * 1e-5, dP = c.P * 1e-5;
    const Hsu tp = hsu_at(c.T + dT, c.P, c.phase), tm = hsu_at(c.T - dT, c.P, c.phase);
    const Hsu pp = hsu_at(c.T, c.P + dP, c.phase), pm = hsu_at(c.T, c.P - dP, c.phase);
    const double cp = (tp.h - tm.h) / (2 * dT);
    EXPECT_NEAR(cp, c.T * (tp.s - tm.s) / (2 * dT), 1e-6 * cp);
    const double dsdp = (pp.s - pm.s) / (2 * dP), dvdt = (tp.v - tm.v) / (2 * dT);
    EXPECT_NEAR(dsdp, -dvdt, 1e-5 * std::fabs(dvdt));
    const double dhdp = (pp.h - pm.h) / (2 * dP);
    // The tolerance is scaled by the two terms and not by their difference: in a nearly ideal
    // vapour T (dv/dT)_P is almost v, so dh/dP is a small remainder of large numbers.
    EXPECT_NEAR(dhdp, m.v - c.T * dvdt, 1e-5 * (m.v + c.T * std::fabs(dvdt)));
  }
}

TEST(Hsu, ReferenceStateAndIdealGasLimit) {
  load_real(Real::Binary, {0.25, 0.75});
  store.delhf0[0] = -104680;
  store.delhf0[1] = -125790;
  // At 298.15 K the integrals vanish: h is the weighted heat of formation plus the
  // residual enthalpy, s the residual entropy minus R (ln(P/1e5) + sum z ln z).
  const double T = 298.15, P = 2e3;
  const Hsu r = hsu_at(T, P, 2);
  // Molar volume to number density. For an ideal gas at this state v = 8.31441 * 298.15 / 2000 =
  // 1.239 m^3/mol, which gives rho of about 4.86e-7.
  const double rho = 6.022045e-7 / r.v;
  double a = 0, at = 0;
  calc_a_module::calc_a(2, store.z.data(), T, rho, a);
  calc_a_module::calc_da_dt(2, store.z.data(), T, rho, at);
  const double Z = P * r.v / (R * T);
  const double mix = 0.25 * std::log(0.25) + 0.75 * std::log(0.75);
  // The formation part is -26170 - 94342.5 = -120512.5 J/mol. In the residual part, at is the
  // temperature derivative of a at constant density, so the volume work enters separately as Z -
  // 1.
  EXPECT_NEAR(r.h, 0.25 * -104680 + 0.75 * -125790 + R * T * (Z - 1 - T * at), 1e-8);
  // R ln Z moves the residual entropy from constant volume to constant pressure. Here ln(2e3 /
  // 1e5) = -3.912 adds about 32.5 J/(mol K), and the mixing sum of -0.562 adds about 4.7.
  EXPECT_NEAR(r.s, R * std::log(Z) - R * (a + T * at) - R * (std::log(P / 1e5) + mix), 1e-10);
  // Pure component near the ideal gas at T0 and 1e5 Pa scaled down: s near
  // -R ln(P/1e5) and h near delhf0.
  load_real(Real::Propane);
  store.delhf0[0] = -104680;
  const Hsu g = hsu_at(T, 1e5, 2);
  EXPECT_NEAR(g.h, -104680, 120);  // residual enthalpy of propane vapour at 1 bar, some 100 J/mol
  EXPECT_NEAR(g.s, 0, 0.3);
}

TEST(Hsu, NegativePressureOnTheLiquidRootAndZeroPressure) {
  load_real(Real::Propane);
  const double T = 250, P = -2e6;
  double v = 0;
  std::string msg;
  calc_vrho_module::calc_v(T, P, 1, v, msg);
  // A fatal assertion, since everything below depends on v being a real liquid root.
  ASSERT_EQ(msg, "No errors");
  double h, s, u;
  calc_hsu_module::calc_hsu(T, P, v, h, s, u, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_TRUE(std::isfinite(h) && std::isfinite(s) && std::isfinite(u));
  // -R ln(|P|/P0) + R ln|Z| = R ln(v P0 / (R T)).
  const double rho = 6.022045e-7 / v;
  double a = 0, at = 0;
  calc_a_module::calc_a(1, store.z.data(), T, rho, a);
  calc_a_module::calc_da_dt(1, store.z.data(), T, rho, at);
  // P and Z are both negative on this root, so their ratio Z / P = v / (R T) is positive. The
  // expected value is therefore written without P and needs no absolute values.
  EXPECT_NEAR(s, calc_icp0_t_dt(1, T) + R * std::log(v * 1e5 / (R * T)) - R * (a + T * at), 1e-9);
  // The volume is still the valid root found above, so the error comes from the pressure alone.
  // The three results are then set to the marker -8888.8 along with the message.
  calc_hsu_module::calc_hsu(T, 0.0, v, h, s, u, msg);
  EXPECT_EQ(h, -8888.8);
  EXPECT_EQ(s, -8888.8);
  EXPECT_EQ(u, -8888.8);
  EXPECT_EQ(msg, "Error in PCP-SAFT: h, s and u are undefined at zero pressure");
}

TEST(Hsu, ComponentOfZeroMoleFractionAddsNothing) {
  load_real(Real::Binary, {1.0, 0.0});
  const Hsu two = hsu_at(300, 5e5, 2);
  // Catches a mixing term z ln z evaluated at z = 0, where 0 times minus infinity would turn the
  // whole entropy into NaN.
  EXPECT_TRUE(std::isfinite(two.s));
  load_real(Real::Propane);
  const Hsu one = hsu_at(300, 5e5, 2);
  EXPECT_NEAR(two.s, one.s, 1e-9);
  EXPECT_NEAR(two.h, one.h, 1e-7);
}

// ---------------------------------------------------------------- pure fluid

const Real kPureTable[] = {Real::Propane, Real::Water, Real::Acetone, Real::SimpPropane};

struct PureState {
  Real fluid;
  double T, P;
};
// 450 K and 5e6 Pa lie above the critical point of propane, about 370 K and 4.2 MPa, so tests on
// this table should not assume that the liquid and vapour roots differ.
const PureState kPureStates[] = {
    {Real::Propane, 300, 5e5},  {Real::Propane, 300, 3e6},  {Real::Propane, 450, 5e6},
    {Real::Water, 373.15, 1e5}, {Real::Water, 500, 1e6},    {Real::Acetone, 330, 5e4},
    {Real::SimpPropane, 300, 5e5},
};

TEST(PureFugacity, BothRootsEqualTheMixtureFormsForOneComponent) {
  const double x[1] = {1.0};
  for (const PureState& c : kPureStates) {
    SCOPED_TRACE(testing::Message() << real_name(c.fluid) << " T " << c.T << " P " << c.P);
    load_real(c.fluid);
    double ll, lv, rl, rv;
    calc_lnphi_module::calc_lnphi_rho_pure(c.T, c.P, ll, lv, rl, rv);
    double rho1 = 0, rho2 = 0;
    calc_vrho_module::calc_rho(1, x, c.T, c.P, 1, rho1);
    calc_vrho_module::calc_rho(1, x, c.T, c.P, 2, rho2);
    EXPECT_NEAR(rl, rho1, 1e-12 * rho1);
    EXPECT_NEAR(rv, rho2, 1e-12 * rho2);
    for (auto [rho, lnphi] : {std::pair{rl, ll}, std::pair{rv, lv}}) {
      double a = 0;
      calc_a_module::calc_a(1, x, c.T, rho, a);
      const double Z = c.P / (rho * 13806622.169047227 * c.T);
      // The site fractions of the two evaluations converge to their own tolerances.
      EXPECT_NEAR(lnphi, a + Z - 1 - std::log(Z), 1e-8);
    }
    // The presets are no plausible results, so the check on eta[0] below fails if the routine
    // leaves its output untouched.
    double lnphi[2], eta[2] = {0.123, 0.456};
    calc_lnphi_module::calc_lnphi_eta(c.T, c.P, lnphi, eta);
    EXPECT_EQ(lnphi[0], ll);
    EXPECT_EQ(lnphi[1], lv);
    const double d = store.sigma[0] * (1 - store.parat[0] * std::exp(-3 * store.epsil[0] / c.T));
    // The literal must stay as it is: it differs from pi/6 by about 3.4e-14, and at a liquid eta
    // near 0.4 that shifts the product by some 2.6e-14, beyond the tolerance of 1e-15.
    EXPECT_NEAR(eta[0], rl * 0.5235987755983333 * store.mseg[0] * d * d * d, 1e-15);
  }
}

TEST(PureFugacity, DerivativesMatchDifferencesOnEachRoot) {
  for (const PureState& c : kPureStates) {
    SCOPED_TRACE(testing::Message() << real_name(c.fluid) << " T " << c.T << " P " << c.P);
    load_real(c.fluid);
    double ll, lv, rl, rv, dpl, dpv, dtl, dtv;
    calc_lnphi_module::calc_lnphi_rho_pure(c.T, c.P, ll, lv, rl, rv);
    // Both derivative routines take the densities as input, so rl and rv must come from the
    // preceding call at the same T and P.
    calc_lnphi_module::calc_dlnphi_dp_rho_pure(c.T, c.P, rl, rv, dpl, dpv);
    calc_lnphi_module::calc_dlnphi_dt_rho_pure(c.T, c.P, rl, rv, dtl, dtv);
    // Solves for the densities again at each shifted state, so the differences include the change
    // of rho with T or P. Index 0 is the liquid root, 1 the vapour root.
    auto at = [&](double T, double P, int k) {
      double l[2], r[2];
      calc_lnphi_module::calc_lnphi_rho_pure(T, P, l[0], l[1], r[0], r[1]);
      return l[k];
    };
    const double hp = c.P * 1e-5, ht = c.T * 1e-5;
    const double fdp[2] = {(at(c.T, c.P + hp, 0) - at(c.T, c.P - hp, 0)) / (2 * hp),
                           (at(c.T, c.P + hp, 1) - at(c.T, c.P - hp, 1)) / (2 * hp)};
    const double fdt[2] = {(at(c.T + ht, c.P, 0) - at(c.T - ht, c.P, 0)) / (2 * ht),
                           (at(c.T + ht, c.P, 1) - at(c.T - ht, c.P, 1)) / (2 * ht)};
    // The small absolute part keeps the tolerance from collapsing where a derivative is close to
    // zero.
    EXPECT_NEAR(dpl, fdp[0], 1e-5 * std::fabs(dpl) + 1e-13);
    EXPECT_NEAR(dpv, fdp[1], 1e-5 * std::fabs(dpv) + 1e-13);
    EXPECT_NEAR(dtl, fdt[0], 1e-5 * std::fabs(dtl) + 1e-9);
    EXPECT_NEAR(dtv, fdt[1], 1e-5 * std::fabs(dtv) + 1e-9);
  }
}

TEST(PureFugacity, SaturationOfPropaneByNewtonSteps) {
  // A few Newton steps in P on ln phi_liq - ln phi_vap at 300 K give the
  // saturation state, where the Gibbs energies of the two roots agree too.
  load_real(Real::Propane);
  const double T = 300;
  double P = 8e5, ll = 0, lv = 0, rl = 0, rv = 0;
  for (int it = 0; it < 20; ++it) {
    double dl, dv;
    calc_lnphi_module::calc_lnphi_rho_pure(T, P, ll, lv, rl, rv);
    calc_lnphi_module::calc_dlnphi_dp_rho_pure(T, P, rl, rv, dl, dv);
    // The slope of ll - lv in P is dl - dv, negative because d ln phi / dP = (Z - 1) / P and the
    // liquid has the smaller Z. Below saturation ll exceeds lv, so the step is negative and P
    // rises. The start needs two distinct roots, or the divisor vanishes.
    const double step = (ll - lv) / (dl - dv);
    P -= step;
    if (std::fabs(step) < 1e-9 * P) break;
  }
  // The loop leaves values that belong to the pressure before its last step, so they are evaluated
  // once more at the final P.
  calc_lnphi_module::calc_lnphi_rho_pure(T, P, ll, lv, rl, rv);
  EXPECT_NEAR(ll, lv, 1e-11);
  // Rules out the trivial solution: if both roots had merged into one density, ll would equal lv
  // at any pressure.
  EXPECT_GT(rl, 10 * rv);
  EXPECT_NEAR(P, 0.998e6, 0.03e6);  // measured vapour pressure of propane at 300 K: 0.998 MPa
  double hl, sl, ul, hv, sv, uv;
  std::string msg;
  calc_hsu_module::calc_hsu(T, P, 6.022045e-7 / rl, hl, sl, ul, msg);
  calc_hsu_module::calc_hsu(T, P, 6.022045e-7 / rv, hv, sv, uv, msg);
  EXPECT_NEAR(hl - T * sl, hv - T * sv, 1e-6);
  EXPECT_GT(hv - hl, 1.4e4);  // heat of vaporisation, about 14.8 kJ/mol measured
  EXPECT_LT(hv - hl, 1.6e4);
}

TEST(PureFugacity, OnlyComponentOneOfAMixtureStoreCounts) {
  load_real(Real::Propane);
  double a[4];
  calc_lnphi_module::calc_lnphi_rho_pure(300, 5e5, a[0], a[1], a[2], a[3]);
  // Component 1 of this mixture is propane too, so the results must be identical to the last bit
  // although its mole fraction is just 0.1.
  load_real(Real::Binary, {0.1, 0.9});
  double b[4];
  calc_lnphi_module::calc_lnphi_rho_pure(300, 5e5, b[0], b[1], b[2], b[3]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], b[i]);
  EXPECT_EQ(store.mmean, store.mseg[0]) << "the dispersion sets are component 1's";
}

TEST(PureFugacity, AssociationAndPolarTermsEqualThosePartsOfA) {
  // The term of calc_a_ass (calc_a_pol) is a with the flag on minus a with it off.
  const double x[1] = {1.0};
  for (Real r : {Real::Water, Real::Acetone})
    for (double eta : {0.005, 0.1, 0.4}) {
      SCOPED_TRACE(testing::Message() << real_name(r) << " eta " << eta);
      load_real(r);
      const double T = 350;
      calc_vrho_module::DensityTerms t;
      calc_vrho_module::prepare_terms(1, x, T, t);
      // t.c is the density per unit of packing fraction. The contact value g depends on eta alone;
      // at eta = 0.4 it is 0.8 / 0.216 = 3.70.
      const double rho = eta * t.c, g = (1 - eta / 2) / std::pow(1 - eta, 3);
      double on = 0, off = 0, term = 0;
      calc_a_module::calc_a(1, x, T, rho, on);
      if (r == Real::Water) {
        store.is_assoc = false;
        calc_a_module::calc_a(1, x, T, rho, off);
        // The switch lives in the shared store, so it is turned back on before the separate term
        // is evaluated.
        store.is_assoc = true;
        int flag = -1;
        calc_lnphi_module::calc_a_ass(rho, t.c, t.pre, g, term, flag);
        EXPECT_EQ(flag, 0);
        EXPECT_NEAR(term, on - off, 1e-9);
      } else {
        store.is_polar = false;
        calc_a_module::calc_a(1, x, T, rho, off);
        store.is_polar = true;
        calc_lnphi_module::calc_a_pol(T, rho, eta, t.eps[0], term);
        EXPECT_NEAR(term, on - off, 1e-13);
      }
      // Without this check two zeros would also agree, and the comparison above would prove
      // nothing.
      EXPECT_NE(term, 0);
    }
  // No site types: zero and flag 0; rho -> 0: both terms vanish.
  load_real(Real::Propane);
  // term starts at 1 and flag at -1, so the zeros expected below must have been written by the
  // routine.
  double term = 1, pre[25] = {};
  int flag = -1;
  calc_lnphi_module::calc_a_ass(0.001, 0.01, pre, 1.5, term, flag);
  EXPECT_EQ(term, 0);
  EXPECT_EQ(flag, 0);
  load_real(Real::Acetone);
  calc_lnphi_module::calc_a_pol(300, 0.0, 0.0, 200, term);
  EXPECT_EQ(term, 0);
  double small = 0, smaller = 0;
  // rho and eta fall by the same factor of ten between the two calls. A leading term in rho
  // squared would give a ratio of 100.
  calc_lnphi_module::calc_a_pol(300, 1e-8, 1e-6, 200, small);
  calc_lnphi_module::calc_a_pol(300, 1e-9, 1e-7, 200, smaller);
  EXPECT_NEAR(small / smaller, 10, 1e-4) << "proportional to rho as rho -> 0";
}

}  // namespace
