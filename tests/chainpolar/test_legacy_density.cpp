// Legacy density solvers and fugacity coefficients against the current model
// (same fluids, the diameter factor 0.12 in the legacy table), the ln phi
// identity, and the handling of the legacy state.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/fixtures.hpp"
#include "chainpolar/fugacity_cases.hpp"
#include "chainpolar/legacy/legacy.hpp"
#include "chainpolar/legacy_setup.hpp"

namespace {

using namespace chainpolar_test;
using namespace pcps_legacy;
using V = std::vector<double>;

bool legacy_case(const Case& c) { return c.fluid != Real::SimpPropane; }  // the legacy path has no simplified form

TEST(LegacyDensity, RootsEqualCurrentModel) {
  for (const Case& c : kCases) {
    if (!legacy_case(c)) continue;
    SCOPED_TRACE(testing::Message() << real_name(c.fluid) << " T " << c.T << " P " << c.P << " root " << c.root);
    const At s = setup_case(c);
    legacy_from_store();
    double rho = 0;
    calc_rho_old(s.n, s.x.data(), c.T, c.P, c.root, rho);
    EXPECT_NEAR(rho / s.rho, 1, 1e-9);
    if (c.root == -1) continue;
    double v = 0, v_live = 0;
    std::string msg, msg_live;
    calc_v_old(c.T, c.P, c.root, v, msg);
    calc_vrho_module::calc_v(c.T, c.P, c.root, v_live, msg_live);
    EXPECT_EQ(msg, "No errors");
    EXPECT_NEAR(v / v_live, 1, 1e-9);
    // The pressure at that volume comes back.
    double P = 0;
    calc_p_old(c.T, v, c.root, P, msg);
    EXPECT_NEAR(P / c.P, 1, 1e-8);
    EXPECT_EQ(msg, "No errors");
    EXPECT_EQ(blocks.systm.nphas, 2);
    EXPECT_EQ(blocks.systm.t, c.T);
  }
}

TEST(LegacyDensity, StartValuesAndConversions) {
  load_real(Real::Propane);
  legacy_from_store();
  blocks.contrl.dense_start[0] = 0.33;
  blocks.contrl.dense_start[1] = 0.44;
  double v = 0;
  std::string msg;
  calc_v_old(300, 5e5, 2, v, msg);
  EXPECT_EQ(blocks.contrl.dense_start[0], 0.7);  // reset on every call
  EXPECT_EQ(blocks.contrl.dense_start[1], 1e-5);
  // Packing fraction <-> molar density of slot 2, and zeros stay zeros.
  double dens[3] = {0, 0, 0};
  si_dens_mol(dens);
  EXPECT_NEAR(dens[1] * v, 1, 1e-12);
  nondim_dens(dens);
  EXPECT_NEAR(dens[1] / blocks.systm.dense[1], 1, 1e-12);
  const double keep = blocks.systm.dense[1];
  blocks.systm.dense[1] = 0;
  si_dens_mol(dens);
  EXPECT_EQ(dens[1], 0);
  nondim_dens(dens);
  EXPECT_EQ(dens[1], 0);
  blocks.systm.dense[1] = keep;
}

TEST(LegacyDensity, NewtonIterationRules) {
  load_real(Real::Propane);
  legacy_from_store();
  static PertOut pp;
  static double g[kNc * kNc], mx[kNc * kNs];
  const V x{1.0};
  const double T = 300;
  pertpar(blocks.compon.kijsys, 1, x.data(), T, blocks.compon.parsys, pp);
  double P, dP, d2P, zas, eta;
  // Start on the vapour root: one more evaluation at most, and the same root.
  densitr(2, P, dP, d2P, g, mx, 1, x.data(), T, 5e5, blocks.compon.parsys, pp, 1e-5, eta, zas);
  const double root = eta;
  double Pr, dPr, d2Pr;
  p_eos(2, Pr, dPr, d2Pr, g, mx, 1, x.data(), T, blocks.compon.parsys, pp, root, zas);
  densitr(2, P, dP, d2P, g, mx, 1, x.data(), T, Pr, blocks.compon.parsys, pp, root, eta, zas);
  EXPECT_NEAR(eta, root, 1e-15);
  EXPECT_EQ(P, Pr);  // outputs of the evaluation before the last step
  // Liquid root from a start above it; a start at 0.95 puts the first step back inside (0, 0.9].
  for (double start : {0.7, 0.95}) {
    densitr(1, P, dP, d2P, g, mx, 1, x.data(), T, 5e6, blocks.compon.parsys, pp, start, eta, zas);
    EXPECT_NEAR(P / 5e6, 1, 1e-8) << start;
    EXPECT_GT(eta, 0.3);
  }
}

TEST(LegacyFugacity, EqualsCurrentModel) {
  for (const Case& c : kCases) {
    if (!legacy_case(c)) continue;
    SCOPED_TRACE(testing::Message() << real_name(c.fluid) << " T " << c.T << " P " << c.P << " root " << c.root);
    const At s = setup_case(c);
    legacy_from_store();
    const int n = s.n;
    V live(n), old(n), tmp(n), live_tmp(n);
    // phi_eos from the packing fraction of that root; the current model at the density each found.
    static PertOut pp;
    pertpar(blocks.compon.kijsys, n, s.x.data(), c.T, blocks.compon.parsys, pp);
    const double eta_root = s.rho * pp.zeta_r[3];
    double eta = 0, dp = 0, d2p = 0, zas = 0;
    static double mx[kNc * kNs];
    phi_eos(1, old.data(), s.x.data(), c.T, c.P, blocks.compon.parsys, blocks.compon.kijsys, n, eta_root, eta, dp,
            d2p, mx, zas);
    EXPECT_NEAR(eta / eta_root, 1, 1e-9);
    calc_lnphi_module::calc_lnphi_rho(n, s.x.data(), c.T, eta / pp.zeta_r[3], live.data());
    double eta_tmp = eta_root;
    calc_lnphi_eta_tmp(n, s.x.data(), c.T, c.P, 3, tmp.data(), eta_tmp);
    EXPECT_NEAR(eta_tmp / eta_root, 1, 1e-9);
    calc_lnphi_module::calc_lnphi_rho(n, s.x.data(), c.T, eta_tmp / pp.zeta_r[3], live_tmp.data());
    // In liquid water the current model's own routines (its Helmholtz energy with its composition
    // derivative against its ln phi at given density) differ by 1e-7 in their association parts;
    // the legacy ln phi agrees with the former to 1e-9.
    const bool wet = c.fluid == Real::Water || c.fluid == Real::Ternary;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(old[i], live[i], wet ? 2e-7 : 1e-9) << i;
      EXPECT_NEAR(tmp[i], live_tmp[i], wet ? 2e-7 : 1e-9) << i;
      EXPECT_NEAR(old[i], tmp[i], 1e-9) << i;
    }
    // From the root's own start value, calc_lnphi_eta_tmp finds it as well.
    if (c.root != -1) {
      calc_lnphi_eta_tmp(n, s.x.data(), c.T, c.P, c.root, tmp.data(), eta_tmp);
      EXPECT_NEAR(eta_tmp / eta_root, 1, 1e-9);
    }
  }
}

TEST(LegacyFugacity, SumIsResidualGibbsEnergy) {
  // sum_k x_k (ln phi_k + ln Z) = a + Z - 1 for every fixture, polar and associating included.
  const Fix kAll[] = {Fix::NonPolar, Fix::Assoc, Fix::Dipolar, Fix::Quadrupolar, Fix::Both, Fix::Pure};
  for (Fix f : kAll) {
    SCOPED_TRACE(static_cast<int>(f));
    const int n = load(f);
    legacy_from_store();
    const V x = n == 1 ? V{1.0} : V{0.2, 0.3, 0.5};
    const double T = 320, P = 2e5;
    V l(n);
    static double mx[kNc * kNs], g[kNc * kNc];
    double eta = 0, dp = 0, d2p = 0, zas = 0;
    phi_eos(2, l.data(), x.data(), T, P, blocks.compon.parsys, blocks.compon.kijsys, n, 1e-5, eta, dp, d2p, mx, zas);
    static PertOut pp;
    pertpar(blocks.compon.kijsys, n, x.data(), T, blocks.compon.parsys, pp);
    double a = 0;
    f_eos(a, g, mx, n, x.data(), T, blocks.compon.parsys, pp, eta);
    const double Z = P * 1e-30 / (pp.kboltz * eta / pp.zeta_r[3] * T);
    double sum = 0;
    for (int k = 0; k < n; ++k) sum += x[k] * (l[k] + std::log(Z));
    EXPECT_NEAR(sum, a + Z - 1, 1e-12);
  }
}

TEST(LegacyFugacity, CompositionDerivativeByDifference) {
  // ln phi_k - ln phi_j = da/dx_k - da/dx_j: against a difference of f_eos at constant T and rho.
  const Fix kAll[] = {Fix::NonPolar, Fix::Dipolar, Fix::Quadrupolar, Fix::Both, Fix::Assoc};
  for (Fix f : kAll) {
    SCOPED_TRACE(static_cast<int>(f));
    load(f);
    legacy_from_store();
    const V x{0.2, 0.3, 0.5};
    const double T = 320, P = 2e6;
    V l(3);
    static double mx[kNc * kNs], g[kNc * kNc];
    static PertOut pp;
    double eta = 0, dp = 0, d2p = 0, zas = 0;
    phi_eos(1, l.data(), x.data(), T, P, blocks.compon.parsys, blocks.compon.kijsys, 3, 0.5, eta, dp, d2p, mx, zas);
    pertpar(blocks.compon.kijsys, 3, x.data(), T, blocks.compon.parsys, pp);
    const double rho = eta / pp.zeta_r[3];
    auto a_at = [&](int k, double h) {
      V y = x;
      y[k] += h;
      pertpar(blocks.compon.kijsys, 3, y.data(), T, blocks.compon.parsys, pp);
      double a = 0;
      f_eos(a, g, mx, 3, y.data(), T, blocks.compon.parsys, pp, rho * pp.zeta_r[3]);
      return a;
    };
    const double h = 1e-6;
    double dadx[3];
    for (int k = 0; k < 3; ++k) dadx[k] = (a_at(k, h) - a_at(k, -h)) / (2 * h);
    EXPECT_NEAR(l[0] - l[2], dadx[0] - dadx[2], 1e-7);
    EXPECT_NEAR(l[1] - l[2], dadx[1] - dadx[2], 1e-7);
  }
}

TEST(LegacyFugacity, LegacyStatePhasesAndZeroPressure) {
  load_real(Real::Binary, {0.4, 0.6});
  legacy_from_store();
  Systm& s = blocks.systm;
  s.t = 300;
  s.p = 0;
  s.nphas = 2;
  s.x(0, 0) = 0.4;
  s.x(0, 1) = 0.6;
  s.x(1, 0) = 0.7;
  s.x(1, 1) = 0.3;
  blocks.contrl.dense_start[0] = 0.7;
  blocks.contrl.dense_start[1] = 1e-5;
  double lnphi[3 * kNc];
  fugacity(lnphi);
  EXPECT_EQ(s.p, 1e-6);  // evaluated at 1e-6 Pa and left there
  // At 1e-6 Pa the vapour slot is an ideal gas.
  EXPECT_NEAR(lnphi[1 + 3 * 0], 0, 1e-9);
  EXPECT_NEAR(lnphi[1 + 3 * 1], 0, 1e-9);
  EXPECT_LT(s.dense[1], 1e-10);
  // The liquid slot at a real pressure equals phi_eos of that phase.
  s.p = 5e6;
  fugacity(lnphi);
  V l(2);
  const V x{0.4, 0.6};
  static double mx[kNc * kNs];
  double eta, dp, d2p, zas;
  phi_eos(1, l.data(), x.data(), 300, 5e6, blocks.compon.parsys, blocks.compon.kijsys, 2, 0.7, eta, dp, d2p, mx, zas);
  EXPECT_EQ(lnphi[0], l[0]);
  EXPECT_EQ(lnphi[3], l[1]);
  EXPECT_EQ(s.dense[0], eta);
}

TEST(LegacyFugacity, NoHelmholtzEnergyGivesNotAvailable) {
  // Site fractions that never settle (a repulsive site pair): every ln phi is -8888.8.
  load(Fix::PureAssoc);
  two_b(0, -9000, 10);
  fluid_module::store.nhb_no(0, 1) = 2;
  setup();
  legacy_from_store();
  const V x{1.0};
  double l[1] = {0}, eta, dp, d2p, zas;
  static double mx[kNc * kNs];
  phi_eos(2, l, x.data(), 350, 1e5, blocks.compon.parsys, blocks.compon.kijsys, 1, 0.1, eta, dp, d2p, mx, zas);
  EXPECT_EQ(l[0], -8888.8);
}

TEST(LegacyFugacity, PureFormOfCurrentModel) {
  load_real(Real::Propane);
  const double x[1] = {1.0};
  double l[1], eta = 0;
  calc_lnphi_eta_tmp(1, x, 300, 5e5, 2, l, eta);
  double lv = 0, ll = 0, rl = 0, rv = 0;
  calc_lnphi_module::calc_lnphi_rho_pure(300, 5e5, ll, lv, rl, rv);
  EXPECT_NEAR(l[0], lv, 1e-9);
}

}  // namespace
