// The (h, s) state module: residual enthalpy and entropy of one phase against
// the residual Gibbs energy of the fugacity coefficients, the ideal-gas limit,
// and the flash-weighted two-phase values with the store's composition restored.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chainpolar/calc_lnphi_module.hpp"
#include "chainpolar/calc_vrho_module.hpp"
#include "chainpolar/flash_fixtures.hpp"
#include "chainpolar/legacy/varneko.hpp"
#include "chainpolar/pt_flash.hpp"
#include "chainpolar/real_fluids.hpp"

namespace {

using namespace chainpolar_test;
using V = std::vector<double>;
constexpr double R = 8.31441;

double volume(double T, double P, int phase) {
  double v = 0;
  std::string msg;
  calc_vrho_module::calc_v(T, P, phase, v, msg);
  EXPECT_EQ(msg, "No errors");
  return v;
}

TEST(LegacyHs, OnePhaseAgainstResidualGibbsEnergy) {
  // h - T s = R T sum x ln phi at the same root.
  struct Case {
    Real fluid;
    V z;
    double T, P;
    int phase;
  } cases[] = {{Real::Propane, {}, 300, 5e5, 2},   {Real::Propane, {}, 250, 5e6, 1},
               {Real::Binary, {0.3, 0.7}, 340, 5e5, 2}, {Real::Water, {}, 373.15, 1e5, 1},
               {Real::Acetone, {}, 330, 5e4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << real_name(c.fluid) << " T " << c.T << " P " << c.P);
    const int n = load_real(c.fluid, c.z);
    const double v = volume(c.T, c.P, c.phase);
    double h = 0, s = 0;
    varneko_module::calc_hs_res(c.T, c.P, v, h, s);
    V lnphi(n);
    calc_lnphi_module::calc_lnphi_tprho(n, store.z.data(), c.T, c.P, 6.022045e-7 / v, lnphi.data());
    double g = 0;
    for (int i = 0; i < n; ++i) g += store.z[i] * lnphi[i];
    EXPECT_NEAR((h - c.T * s) / (R * c.T), g, 1e-9);
    EXPECT_LT(h, 0);  // attraction lowers the enthalpy
  }
}

TEST(LegacyHs, IdealGasLimit) {
  flash_test::load_binary();
  V x(2), y(2);
  double h = 1, s = 1;
  std::string msg;
  varneko_module::tp_varneko(400, 1.0, h, s, x.data(), y.data(), msg);
  EXPECT_EQ(msg, "No errors");  // no split
  EXPECT_NEAR(h, 0, 1e-3);
  EXPECT_NEAR(s, 0, 1e-5);
}

TEST(LegacyHs, FlashWeightedPhases) {
  // Propane/n-butane 50/50 at 300 K between its dew and bubble pressures, and a compressed liquid.
  for (double P : {5e5, 2e6}) {
    SCOPED_TRACE(P);
    flash_test::load_binary();
    const double T = 300;
    V x(2), y(2);
    double h = 0, s = 0;
    std::string msg;
    varneko_module::tp_varneko(T, P, h, s, x.data(), y.data(), msg);
    EXPECT_EQ(msg, "No errors");
    EXPECT_EQ(store.z[0], 0.5);  // restored
    EXPECT_EQ(store.z[1], 0.5);
    V fx(2), fy(2);
    double q = 0;
    std::string fmsg;
    pt_flash::calc_pt_flash(T, P, fx.data(), fy.data(), q, fmsg);
    if (fmsg == pt_flash::kNoSplit) q = 0;
    double hl = 0, sl = 0, hv = 0, sv = 0;
    if (q > 0 && q < 1) {
      EXPECT_NEAR(x[0], fx[0], 1e-12);
      EXPECT_NEAR(y[0], fy[0], 1e-12);
      store.z[0] = x[0];
      store.z[1] = x[1];
      varneko_module::calc_hs_res(T, P, volume(T, P, 1), hl, sl);
      store.z[0] = y[0];
      store.z[1] = y[1];
      varneko_module::calc_hs_res(T, P, volume(T, P, 2), hv, sv);
      store.z[0] = store.z[1] = 0.5;
    } else {
      EXPECT_EQ(P, 2e6) << q;  // the compressed liquid is one phase
      varneko_module::calc_hs_res(T, P, volume(T, P, 1), hl, sl);
      hv = hl;
      sv = sl;
      q = 0;
    }
    EXPECT_NEAR(h, (1 - q) * hl + q * hv, 1e-9 * std::fabs(h));
    EXPECT_NEAR(s, (1 - q) * sl + q * sv, 1e-9 * std::fabs(s));
  }
}

}  // namespace
