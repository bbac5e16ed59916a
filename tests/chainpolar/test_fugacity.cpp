// Fugacity coefficients of mixtures at given density and at given temperature and
// pressure: the identity sum x ln phi = a + Z - 1 - ln Z, the routines against
// each other and against the pure-fluid forms, the root of lower Gibbs energy,
// and the fugacities at given density with their mole-number derivatives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/calc_lnfug_module.hpp"
#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/fugacity_cases.hpp"
#include "chainpolar/real_fluids.hpp"

namespace {

using namespace chainpolar_test;
using namespace calc_lnphi_module;
using V = std::vector<double>;
constexpr double kB = 13806622.169047227;


TEST(Fugacity, IdentityAndTheRoutinesAgainstEachOther) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << real_name(c.fluid) << " T " << c.T << " P " << c.P << " root " << c.root);
    const At s = setup_case(c);
    const int n = s.n;
    V l(n), l0(n), lr(n);
    calc_lnphi(n, s.x.data(), c.T, c.P, c.root, l.data());
    calc_lnphi_tprho(n, s.x.data(), c.T, c.P, s.rho, l0.data());
    calc_lnphi_rho(n, s.x.data(), c.T, s.rho, lr.data());
    double a = 0, Zm = 0;
    calc_a_module::calc_a(n, s.x.data(), c.T, s.rho, a);
    calc_a_module::calc_z(n, s.x.data(), 0, c.T, s.rho, Zm);
    const double Z = c.P / (kB * s.rho * c.T);
    double sum = 0;
    for (int k = 0; k < n; ++k) {
      sum += s.x[k] * l[k];
      EXPECT_EQ(l[k], l0[k]);
      // Z of the model against Z of the given P: the same state to the root's stop test.
      EXPECT_NEAR(lr[k], l[k], 1e-7 * (1 + std::fabs(l[k])));
    }
    EXPECT_NEAR(sum, a + Z - 1 - std::log(Z), 1e-12 * (1 + std::fabs(sum)));
    EXPECT_NEAR(Zm, Z, 1e-7 * Z);
  }
}

// ln phi at (T, P, root -1) takes a (and da/dx for fractions that do not sum to 1)
// from the comparison of the two roots: bit for bit ln phi at the chosen root
// formed anew, where the two searches end on different roots.
TEST(Fugacity, LowerGibbsRootLnPhiEqualsItsOwnEvaluation) {
  load_real(Real::Binary, {0.5, 0.5});
  const int n = 2;
  struct At {
    V x;
    double T, P;
  };
  const At states[] = {{{0.5, 0.5}, 300, 8e5}, {{0.1, 0.3}, 300, 8e5}, {{0.9, 0.3}, 300, 8e5},
                       {{0.5, 0.5}, 280, 3e5}, {{0.2, 0.3}, 280, 3e5}};
  int two_roots = 0;
  for (const At& s : states) {
    SCOPED_TRACE(testing::Message() << s.x[0] << " " << s.x[1] << " T " << s.T << " P " << s.P);
    double rho = 0, rl = 0, rv = 0;
    calc_vrho_module::calc_rho(n, s.x.data(), s.T, s.P, 1, rl);
    calc_vrho_module::calc_rho(n, s.x.data(), s.T, s.P, 2, rv);
    two_roots += rl != rv;
    calc_vrho_module::calc_rho(n, s.x.data(), s.T, s.P, -1, rho);
    V l(n), l0(n);
    calc_lnphi(n, s.x.data(), s.T, s.P, -1, l.data());
    calc_lnphi_tprho(n, s.x.data(), s.T, s.P, rho, l0.data());
    EXPECT_EQ(l, l0);
  }
  EXPECT_GE(two_roots, 3);
}

// The two density searches of calc_rho(-1) for a mixture without association or
// polar terms run side by side: its root is, bit for bit, that of one of the two
// searches run alone (calc_rho 1 and 2), for two, three and four components, at
// states with one root and with two.
TEST(Fugacity, BothSearchesTogetherEndAsEachAlone) {
  struct Mix {
    std::vector<std::string> names;
    V z;
  };
  const Mix mixes[] = {{{"propane", "n-butane"}, {0.5, 0.5}},
                       {{"methane", "ethane", "propane"}, {0.7, 0.2, 0.1}},
                       {{"methane", "ethane", "propane", "n-butane"}, {0.4, 0.3, 0.2, 0.1}}};
  for (const Mix& mix : mixes) {
    SCOPED_TRACE(mix.names.size());
    load_records(mix.names);
    const int n = store.n;
    for (int i = 0; i < n; ++i) store.z[i] = mix.z[i];
    setup();
    int one = 0, two = 0;
    for (double T : {180.0, 230.0, 280.0, 330.0, 380.0})
      for (double P : {1e5, 1e6, 5e6, 2e7}) {
        SCOPED_TRACE(testing::Message() << "T " << T << " P " << P);
        double r = 0, rl = 0, rv = 0;
        calc_vrho_module::calc_rho(n, mix.z.data(), T, P, 1, rl);
        calc_vrho_module::calc_rho(n, mix.z.data(), T, P, 2, rv);
        calc_vrho_module::calc_rho(n, mix.z.data(), T, P, -1, r);
        EXPECT_TRUE(r == rl || r == rv) << r << " " << rl << " " << rv;
        (rl == rv ? one : two) += 1;
      }
    EXPECT_GT(one, 0);
    EXPECT_GT(two, 0);
  }
}

TEST(Fugacity, PureFluidFormsAgreeAndTheLowerGibbsRootIsChosen) {
  const double x[1] = {1.0};
  for (Real r : {Real::Propane, Real::Water, Real::Acetone}) {
    load_real(r);
    for (double P : {2e5, 8e5, 2e6}) {
      const double T = r == Real::Water ? 420 : 300;
      SCOPED_TRACE(testing::Message() << real_name(r) << " P " << P);
      double ll, lv, rl, rv, l1[1], l2[1];
      calc_lnphi_rho_pure(T, P, ll, lv, rl, rv);
      calc_lnphi_tprho(1, x, T, P, rl, l1);
      calc_lnphi_tprho(1, x, T, P, rv, l2);
      EXPECT_NEAR(l1[0], ll, 1e-8);
      EXPECT_NEAR(l2[0], lv, 1e-8);
      double rho = 0;
      calc_vrho_module::calc_rho(1, x, T, P, -1, rho);
      const double want = ll < lv ? rl : rv;  // a tie goes to the vapour-like root
      EXPECT_NEAR(rho, want, 1e-12 * want);
    }
  }
  // A supercritical state: one root, the choice is the vapour-like search's.
  load_real(Real::Propane);
  double r1 = 0, r2 = 0, rc = 0;
  calc_vrho_module::calc_rho(1, x, 450, 5e6, 1, r1);
  calc_vrho_module::calc_rho(1, x, 450, 5e6, 2, r2);
  calc_vrho_module::calc_rho(1, x, 450, 5e6, -1, rc);
  EXPECT_NEAR(r1, r2, 1e-9 * r1);
  EXPECT_NEAR(rc, r2, 1e-9 * r2);
}

TEST(Fugacity, EdgeCompositions) {
  // A component of mole fraction 0 gets a finite (infinite-dilution) ln phi; a
  // composition given as mole numbers is used as passed.
  load_real(Real::Binary);
  const V x = {1.0, 0.0}, moles = {2.0, 3.0}, norm = {0.4, 0.6};
  V l(2), lm(2), ln(2);
  calc_lnphi(2, x.data(), 300, 5e5, 2, l.data());
  EXPECT_TRUE(std::isfinite(l[0]) && std::isfinite(l[1]));
  const double x1[1] = {1.0};
  double lp[1];
  load_real(Real::Propane);
  calc_lnphi(1, x1, 300, 5e5, 2, lp);
  EXPECT_NEAR(l[0], lp[0], 1e-9);
  load_real(Real::Binary);
  calc_lnphi_tprho(2, moles.data(), 300, 5e5, 1e-3, lm.data());
  calc_lnphi_tprho(2, norm.data(), 300, 5e5, 1e-3, ln.data());
  EXPECT_GT(std::fabs(lm[0] - ln[0]), 1e-6);
  V untouched = {7, 7};
  calc_lnphi(0, x.data(), 300, 5e5, 2, untouched.data());
  EXPECT_EQ(untouched[0], 7);
}

TEST(Fugacities, AtGivenDensity) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << real_name(c.fluid) << " T " << c.T << " P " << c.P);
    const At s = setup_case(c);
    const int n = s.n;
    V lnf(n), lnphi(n), d(n * n), dd(n * n * n);
    calc_lnfug_module::calc_lnfug_rho(n, s.x.data(), c.T, s.rho, lnf.data());
    calc_lnphi_rho(n, s.x.data(), c.T, s.rho, lnphi.data());
    double P = 0;
    calc_p_module::calc_p_rho(n, s.x.data(), c.T, s.rho, P);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(lnf[i], std::log(s.x[i] * P) + lnphi[i], 1e-12 * (1 + std::fabs(lnf[i])));
    calc_lnfug_module::calc_dlnfug_dn_rho(n, s.x.data(), c.T, s.rho, d.data());
    // Symmetric to the difference error; rows weighted by x give rho dln f/drho.
    V up(n), dn(n);
    const double h = s.rho * 1e-5;
    calc_lnfug_module::calc_lnfug_rho(n, s.x.data(), c.T, s.rho + h, up.data());
    calc_lnfug_module::calc_lnfug_rho(n, s.x.data(), c.T, s.rho - h, dn.data());
    for (int i = 0; i < n; ++i) {
      double row = 0;
      for (int k = 0; k < n; ++k) {
        row += s.x[k] * d[i + n * k];
        EXPECT_NEAR(d[i + n * k], d[k + n * i], 1e-4 * (std::fabs(d[i + n * k]) + 1));
      }
      EXPECT_NEAR(row, s.rho * (up[i] - dn[i]) / (2 * h), 1e-4 * (std::fabs(row) + 1));
    }
    if (n == 1) {
      // Both perturbed compositions stay (1): a difference in the density alone.
      EXPECT_NEAR(d[0], (up[0] - dn[0]) / (2 * h) * s.rho, 1e-4 * (std::fabs(d[0]) + 1));
    }
    if (n <= 2) {
      calc_lnfug_module::calc_d2lnfug_dndn_rho(n, s.x.data(), c.T, s.rho, dd.data());
      for (double v : dd) EXPECT_TRUE(std::isfinite(v));
    }
  }
}

}  // namespace
