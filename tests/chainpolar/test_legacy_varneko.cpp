// The (h, s) state module: residual enthalpy and entropy of one phase against
// the residual Gibbs energy of the fugacity coefficients, the ideal-gas limit,
// and the flash-weighted two-phase values with the store's composition restored.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/flash_fixtures.hpp"
#include "chainpolar/legacy/legacy.hpp"
#include "chainpolar/legacy/varneko.hpp"
#include "chainpolar/equilibrium/pt_flash.hpp"
#include "chainpolar/real_fluids.hpp"

namespace {

using namespace chainpolar_test;
using V = std::vector<double>;
// The gas constant in J/(mol K); it makes (h - T s) / (R T) dimensionless, so that it compares
// with the sum of x ln phi.
constexpr double R = 8.31441;

// Phase 1 asks for the liquid root and 2 for the vapour root. No composition is passed: calc_v
// works on store.z, so a caller puts the phase's mole fractions there first. A failed solve is
// reported but does not stop the test, and v is returned as it stands.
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
    // Left empty for the pure fluids; the mixture gives one mole fraction per component.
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
    // The factor is Avogadro's number times 1e-30, which turns a volume in m3/mol into molecules
    // per cubic angstrom: v = 1e-4 gives 6.02e-3. Taking the density from the same v keeps both
    // sides on one root.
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
  // Nonzero starting values, so that outputs left unwritten fail the checks below.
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
    // Compared exactly, since the flash below takes its feed from store.z and would start from a
    // phase composition if x or y were left there.
    EXPECT_EQ(store.z[0], 0.5);  // restored
    EXPECT_EQ(store.z[1], 0.5);
    V fx(2), fy(2);
    double q = 0;
    std::string fmsg;
    pt_flash::calc_pt_flash(T, P, fx.data(), fy.data(), q, fmsg);
    // Without a split q is forced to 0, which leads to the one-phase branch whatever the flash
    // left in it.
    if (fmsg == pt_flash::kNoSplit) q = 0;
    double hl = 0, sl = 0, hv = 0, sv = 0;
    if (q > 0 && q < 1) {
      EXPECT_NEAR(x[0], fx[0], 1e-12);
      EXPECT_NEAR(y[0], fy[0], 1e-12);
      // Volume and residuals both follow store.z, so each phase's composition goes in before its
      // two calls, and the feed returns once both phases are done.
      store.z[0] = x[0];
      store.z[1] = x[1];
      varneko_module::calc_hs_res(T, P, volume(T, P, 1), hl, sl);
      store.z[0] = y[0];
      store.z[1] = y[1];
      varneko_module::calc_hs_res(T, P, volume(T, P, 2), hv, sv);
      store.z[0] = store.z[1] = 0.5;
    } else {
      // Only the higher pressure may come here; at 5e5 a missed split would otherwise pass
      // unnoticed as one phase.
      EXPECT_EQ(P, 2e6) << q;  // the compressed liquid is one phase
      varneko_module::calc_hs_res(T, P, volume(T, P, 1), hl, sl);
      // With equal phase values and q = 0 the weighted sums below reduce to hl and sl.
      hv = hl;
      sv = sl;
      q = 0;
    }
    EXPECT_NEAR(h, (1 - q) * hl + q * hv, 1e-9 * std::fabs(h));
    EXPECT_NEAR(s, (1 - q) * sl + q * sv, 1e-9 * std::fabs(s));
  }
}


// The store's own parameters as the (n, 9) matrix of pcps_hsxy_mp.
V own_parameters() {
  const int n = store.n;
  V p(9 * n);
  for (int i = 0; i < n; ++i) {
    const double row[9] = {store.molmas[i], store.mseg[i],    store.sigma[i],   store.epsil[i],  store.eps_hb(i, i, 0, 1),
                           store.kap_hb(i, i), store.dipole[i], store.quapole[i], store.polariz[i]};
    // Stored column by column: with n = 2, component 1 and column 2 land at index 1 + 2 * 2 = 5.
    for (int c = 0; c < 9; ++c) p[i + n * c] = row[c];
  }
  return p;
}

TEST(LegacyHs, GivenParametersEqualStoreEvaluation) {
  for (double P : {5e5, 2e6}) {
    SCOPED_TRACE(P);
    flash_test::load_binary();
    // The -7 entries and the "old" message show whether the second routine writes its outputs.
    V x(2), y(2), xm(2, -7), ym(2, -7);
    double h = 0, s = 0, hm = 0, sm = 0;
    std::string msg, msgm = "old";
    varneko_module::tp_varneko(300, P, h, s, x.data(), y.data(), msg);
    // Read from the store before pcps_hsxy_mp, which writes the matrix it is given back into the
    // store.
    const V par = own_parameters();
    varneko_module::pcps_hsxy_mp(300, P, par.data(), hm, sm, xm.data(), ym.data(), msgm);
    EXPECT_EQ(msgm, "No errors");
    EXPECT_NEAR(hm, h, 1e-9 * std::fabs(h));
    EXPECT_NEAR(sm, s, 1e-9 * std::fabs(s));
    EXPECT_NEAR(xm[0], x[0], 1e-12);
    EXPECT_NEAR(ym[0], y[0], 1e-12);
  }
}

TEST(LegacyHs, ParametersIntoStoreAndLegacyBlock) {
  using namespace pcps_legacy;
  load_real(Real::Water);
  double* t = blocks.compon.parsys;
  par(t, 0, 4) = 99;  // columns 4 and 5 are not written
  par(t, 0, 5) = 98;
  V p = own_parameters();
  // With one component the index i + n * c is just the column, so p[4] is the association energy
  // and p[5] the volume.
  const double eps = p[4], kap = p[5];
  ASSERT_GT(eps, 0);
  p[2] = 3.1;  // another segment diameter
  V x(1), y(1);
  double h, s;
  std::string msg;
  varneko_module::pcps_hsxy_mp(350, 1e5, p.data(), h, s, x.data(), y.data(), msg);
  EXPECT_EQ(store.sigma[0], 3.1);
  EXPECT_EQ(store.nhb_typ[0], 2);
  EXPECT_EQ(par(t, 0, 2), 3.1);
  EXPECT_EQ(par(t, 0, 4), 99);
  EXPECT_EQ(par(t, 0, 5), 98);
  // Columns 12 to 19 in order: number of site types, association volume, the 2 x 2 energies with
  // the cross energy in the middle two places, and one site of each type.
  const double expected[] = {2, kap, store.eps_hb(0, 0, 0, 0), eps, eps, store.eps_hb(0, 0, 1, 1), 1, 1};
  for (int c = 12; c <= 19; ++c) EXPECT_EQ(par(t, 0, c), expected[c - 12]) << c;
  EXPECT_EQ(blocks.compon.mmsys[0], store.molmas[0]);
  EXPECT_EQ(blocks.systm.ncomp, 1);
  // A zero association energy (or volume) makes the component non-associating.
  for (int zero : {4, 5}) {
    V q = p;
    q[zero] = 0;
    // Refilled for both cases, so that a zero can only come from the call clearing the association
    // columns.
    for (int c = 12; c <= 25; ++c) par(t, 0, c) = 5;
    varneko_module::pcps_hsxy_mp(350, 1e5, q.data(), h, s, x.data(), y.data(), msg);
    EXPECT_EQ(store.nhb_typ[0], 0);
    for (int c = 12; c <= 25; ++c) EXPECT_EQ(par(t, 0, c), 0) << c;
  }
}

}  // namespace
