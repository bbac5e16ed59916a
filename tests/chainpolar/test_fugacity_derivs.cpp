// Derivatives of the fugacity coefficients of mixtures: the identities (sum x ln
// phi, Gibbs-Duhem, symmetry), the members of one family against each other, the
// derivatives against differences of the routine below them, the pressure's
// composition derivatives and the model bridge's fugacoeff.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/calc_lnfug_module.hpp"
#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/eos/eos_bridge.hpp"
#include "chainpolar/fugacity_cases.hpp"
#include "chainpolar/real_fluids.hpp"

namespace {

using namespace chainpolar_test;
using namespace calc_lnphi_module;
using V = std::vector<double>;
// The factor in Z = P / (kB rho T). It is scaled so that P in Pa, the densities of the test cases
// and T in K give a dimensionless Z.
constexpr double kB = 13806622.169047227;


// Each case runs the whole family of routines on one state and compares the overlapping outputs.
// Most comparisons are exact, so a change that only reorders floating-point operations in one
// member can fail here.
TEST(FugacityDerivatives, IdentitiesOverTheFluidTable) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << real_name(c.fluid) << " T " << c.T << " P " << c.P);
    const At s = setup_case(c);
    const int n = s.n;
    V lnphi(n), dT(n), dP(n), dn(n * n), l2(n), dT2(n), dP2(n), l3(n), dn3(n * n), dx(n * n), dn4(n * n), dT4(n),
        dP4(n), l1(n), l0(n);
    calc_lnphi_tpn(n, s.x.data(), c.T, c.P, c.root, lnphi.data(), dT.data(), dP.data(), dn.data());
    calc_lnphi_tp(n, s.x.data(), c.T, c.P, c.root, l2.data(), dT2.data(), dP2.data());
    calc_lnphi_n(n, s.x.data(), c.T, c.P, c.root, l3.data(), dn3.data());
    calc_lnphi(n, s.x.data(), c.T, c.P, c.root, l1.data());
    // These two calls take the density from the setup instead of a root number. The exact
    // comparisons below therefore also need that density to be the one the root-based routines
    // arrive at.
    calc_lnphi_tprho(n, s.x.data(), c.T, c.P, s.rho, l0.data());
    calc_lnphi_tpxn(n, s.x.data(), c.T, c.P, s.rho, dT4.data(), dP4.data(), dx.data(), dn4.data());
    double a = 0, aT = 0;
    calc_a_module::calc_a(n, s.x.data(), c.T, s.rho, a);
    calc_a_module::calc_da_dt(n, s.x.data(), c.T, s.rho, aT);
    // Z comes from the given pressure, not from the model's pressure at this density.
    const double Z = c.P / (kB * s.rho * c.T);
    double sl = 0, sP = 0, sT = 0;
    for (int k = 0; k < n; ++k) {
      sl += s.x[k] * lnphi[k];
      sP += s.x[k] * dP[k];
      sT += s.x[k] * dT[k];
      EXPECT_EQ(lnphi[k], l2[k]);
      EXPECT_EQ(lnphi[k], l3[k]);
      EXPECT_EQ(dT[k], dT2[k]);
      EXPECT_EQ(dP[k], dP2[k]);
      // A tolerance is needed only between the value-only routines and those that also return
      // derivatives. Within each of the two groups the values must agree to the last bit.
      EXPECT_NEAR(l1[k], lnphi[k], 1e-12 * (1 + std::fabs(lnphi[k])));
      EXPECT_EQ(l1[k], l0[k]);
      EXPECT_EQ(dT4[k], dT[k]);
      EXPECT_EQ(dP4[k], dP[k]);
    }
    EXPECT_NEAR(sl, a + Z - 1 - std::log(Z), 1e-12 * (1 + std::fabs(sl)));
    // Follows from the sum above at constant T and x: the density's response cancels and (Z - 1) /
    // P is left. The absolute term keeps the check usable where Z is close to 1.
    EXPECT_NEAR(sP, (Z - 1) / c.P, 1e-10 * std::fabs((Z - 1) / c.P) + 1e-20);
    // aT is taken at constant density while the sum of dT is at constant pressure. The density's
    // response to temperature adds exactly -(Z - 1) / T.
    EXPECT_NEAR(sT, aT - (Z - 1) / c.T, 1e-10 * std::fabs(aT) + 1e-14);
    double big = 0;  // the brackets cancel in the sums below
    for (double v : dx) big = std::max(big, std::fabs(v));
    for (int l = 0; l < n; ++l) {
      double g = 0, scale = big;
      for (int k = 0; k < n; ++k) {
        // Matrices are stored by columns: entry k + n * l is the derivative of ln phi of component
        // k with respect to the mole number of l.
        g += s.x[k] * dn[k + n * l];
        EXPECT_EQ(dn[k + n * l], dn[l + n * k]) << "exactly symmetric";
        EXPECT_EQ(dn[k + n * l], dn3[k + n * l]);
        EXPECT_EQ(dn4[k + n * l], dn[k + n * l]);
      }
      EXPECT_NEAR(g, 0, 1e-12 * (scale + 1)) << "Gibbs-Duhem, column " << l;
      for (int k = 0; k < n; ++k) {
        double row = 0;
        // Chain rule for one mole in total: adding component l also dilutes all the others, so
        // d/dn_l is d/dx_l minus the sum of x_j d/dx_j.
        for (int j = 0; j < n; ++j) row += s.x[j] * dx[k + n * j];
        // The other triangle needs no check of its own, because dn4 equals dn and dn was just
        // shown to be symmetric.
        if (l < k) continue;
        EXPECT_NEAR(dn4[k + n * l], dx[k + n * l] - row, 1e-12 * (1 + std::fabs(row)));
      }
    }
    if (n == 1) {
      // ln phi of a pure fluid does not depend on the amount, so the result must be a true zero,
      // not rounding noise.
      EXPECT_EQ(dn[0], 0);
    }
  }
}

TEST(FugacityDerivatives, TemperatureAndPressureDerivativesMatchDifferencesOnOneRoot) {
  for (const Case& c : kCases) {
    // A central difference means something only if both displaced states lie on the same root, so
    // cases with root -1 are left out.
    if (c.root == -1) continue;
    SCOPED_TRACE(testing::Message() << real_name(c.fluid) << " T " << c.T << " P " << c.P);
    const At s = setup_case(c);
    const int n = s.n;
    V l(n), dT(n), dP(n), p(n), m(n);
    calc_lnphi_tp(n, s.x.data(), c.T, c.P, c.root, l.data(), dT.data(), dP.data());
    const double hT = c.T * 1e-5, hP = c.P * 1e-5;
    // Pass 0 moves only T and pass 1 only P; the other variable keeps its value through the zero
    // in the conditional.
    for (int var = 0; var < 2; ++var) {
      const double h = var == 0 ? hT : hP;
      calc_lnphi(n, s.x.data(), c.T + (var == 0 ? h : 0), c.P + (var == 1 ? h : 0), c.root, p.data());
      calc_lnphi(n, s.x.data(), c.T - (var == 0 ? h : 0), c.P - (var == 1 ? h : 0), c.root, m.data());
      for (int k = 0; k < n; ++k) {
        const double d = (p[k] - m[k]) / (2 * h), v = var == 0 ? dT[k] : dP[k];
        // The absolute floor is far smaller for pressure because a derivative per Pa is itself
        // tiny.
        EXPECT_NEAR(v, d, 2e-5 * std::fabs(v) + (var == 0 ? 1e-8 : 1e-13)) << "variable " << var << " k " << k;
      }
    }
  }
}

TEST(FugacityDerivatives, DensityFormsMatchDifferencesAndThePressureForms) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << real_name(c.fluid) << " T " << c.T << " P " << c.P);
    const At s = setup_case(c);
    const int n = s.n;
    const double T = c.T, rho = s.rho;
    // Evaluates ln phi at a fixed density, so differences of it test the density forms without a
    // density solver in between. The composition is passed on as it is, even if it does not sum to
    // 1.
    auto lnphi_at = [&](const V& x, double t, double r) {
      V l(n);
      calc_lnphi_rho(n, x.data(), t, r, l.data());
      return l;
    };
    V drho(n), dtr(n), dxr(n * n), dnr(n * n), dpr(n), d2(n * n * n), dndn(n * n * n);
    calc_dlnphi_drho_t(n, s.x.data(), T, rho, drho.data());
    calc_dlnphi_dt_rho(n, s.x.data(), T, rho, dtr.data());
    calc_dlnphi_dx_rho(n, s.x.data(), T, rho, dxr.data());
    calc_dlnphi_dn_rho(n, s.x.data(), T, rho, dnr.data());
    calc_dlnphi_dp_rho(n, s.x.data(), T, rho, dpr.data());
    calc_d2lnphi_dxdx_rho(n, s.x.data(), T, rho, d2.data());
    calc_d2lnphi_dndn_rho(n, s.x.data(), T, rho, dndn.data());
    const bool assoc = c.fluid == Real::Water || c.fluid == Real::Ternary;
    // A relative tolerance for all the difference checks below; the comparison with the pressure
    // forms sets its own.
    const double tol = assoc ? 1e-5 : 1e-7;
    {
      // Small steps: in a liquid at low pressure Z is small and ln Z curves sharply.
      const double h = rho * 1e-7, t = T * 1e-7;
      const V p = lnphi_at(s.x, T, rho + h), m = lnphi_at(s.x, T, rho - h);
      const V tp = lnphi_at(s.x, T + t, rho), tm = lnphi_at(s.x, T - t, rho);
      for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(drho[i], (p[i] - m[i]) / (2 * h), tol * std::fabs(drho[i]) + 1e-6);
        EXPECT_NEAR(dtr[i], (tp[i] - tm[i]) / (2 * t), tol * std::fabs(dtr[i]) + 1e-9);
      }
    }
    // Mole-fraction derivatives (x_k alone, no renormalising) and the second ones.
    // Five-point differences (in a liquid at low pressure Z is small and the
    // second derivatives carry Z_k Z_l / Z^2). Not for one component: the pure
    // path of a ignores x(1).
    const double hx = 1e-6;
    for (int k = 0; k < n && n > 1; ++k) {
      // Moves x_k by m steps and leaves the rest alone, so the sum becomes 1 + m * 1e-6.
      auto shifted = [&](double m) {
        V xs = s.x;
        xs[k] += m * hx;
        return xs;
      };
      // The weights cancel the cubic error term. For f = x the differences are 2 hx and 4 hx,
      // giving (16 - 4) hx / (12 hx) = 1; for f = x^3 about 0 they give 16 - 16 = 0.
      auto fd5 = [&](const V& p1, const V& m1, const V& p2, const V& m2, int e) {
        return (8 * (p1[e] - m1[e]) - (p2[e] - m2[e])) / (12 * hx);
      };
      const V p1 = lnphi_at(shifted(1), T, rho), m1 = lnphi_at(shifted(-1), T, rho);
      const V p2 = lnphi_at(shifted(2), T, rho), m2 = lnphi_at(shifted(-2), T, rho);
      V dp1(n * n), dm1(n * n), dp2(n * n), dm2(n * n);
      calc_dlnphi_dx_rho(n, shifted(1).data(), T, rho, dp1.data());
      calc_dlnphi_dx_rho(n, shifted(-1).data(), T, rho, dm1.data());
      calc_dlnphi_dx_rho(n, shifted(2).data(), T, rho, dp2.data());
      calc_dlnphi_dx_rho(n, shifted(-2).data(), T, rho, dm2.data());
      for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(dxr[i + n * k], fd5(p1, m1, p2, m2, i), tol * std::fabs(dxr[i + n * k]) + 1e-6);
        // The second derivatives are checked against differences of the analytic first ones, so an
        // error in dxr would show up here too. Index i + n * (j + n * k) means component i, then
        // x_j, then x_k.
        for (int j = 0; j < n; ++j)
          EXPECT_NEAR(d2[i + n * (j + n * k)], fd5(dp1, dm1, dp2, dm2, i + n * j),
                      tol * std::fabs(d2[i + n * (j + n * k)]) + 1e-5);
      }
    }
    // The pressure forms at the root equal the density forms.
    V dpp(n), dtp(n), dxp(n * n), dnp(n * n);
    if (c.root != -1) {
      calc_dlnphi_dp(n, s.x.data(), T, c.P, c.root, dpp.data());
      calc_dlnphi_dt(n, s.x.data(), T, c.P, c.root, dtp.data());
      calc_dlnphi_dx(n, s.x.data(), T, c.P, c.root, dxp.data());
      calc_dlnphi_dn(n, s.x.data(), T, c.P, c.root, dnp.data());
      V l(n), dT(n), dP(n), dn(n * n);
      calc_lnphi_tpn(n, s.x.data(), T, c.P, c.root, l.data(), dT.data(), dP.data(), dn.data());
      for (int i = 0; i < n; ++i) {
        // Exact equality holds only if the density solver returns the same density as the setup.
        EXPECT_EQ(dpp[i], dpr[i]);
        // Z of the model here, Z of the given P in the one-pass family.
        EXPECT_NEAR(dtp[i], dT[i], 1e-7 * std::fabs(dT[i]) + 1e-9);
        EXPECT_NEAR(dpp[i], dP[i], 1e-7 * std::fabs(dP[i]) + 1e-15);
        for (int k = 0; k < n; ++k) EXPECT_NEAR(dnp[i + n * k], dn[i + n * k], 1e-6 * (1 + std::fabs(dn[i + n * k])));
      }
    }
    if (n == 1) {
      // Here the zero is checked only to rounding, unlike the exact zero asked of the
      // pressure-based routines.
      EXPECT_NEAR(dnr[0], 0, 1e-12);
      EXPECT_NEAR(dndn[0], 0, 1e-10);
    }
  }
}

TEST(PressureComposition, MoleFractionAndMoleNumberDerivatives) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << real_name(c.fluid) << " T " << c.T << " P " << c.P);
    const At s = setup_case(c);
    const int n = s.n;
    V px(n), pn(n), pnn(n * n);
    calc_p_module::calc_dp_dx(n, s.x.data(), c.T, s.rho, px.data());
    calc_p_module::calc_dp_dn(n, s.x.data(), c.T, s.rho, pn.data());
    calc_p_module::calc_d2p_dndn(n, s.x.data(), c.T, s.rho, pnn.data());
    double sum = 0, scale = 0;
    for (int k = 0; k < n; ++k) {
      // The mole-number derivatives weighted by x must cancel, since scaling all amounts at fixed
      // density leaves the pressure unchanged.
      sum += s.x[k] * pn[k];
      // The size of the terms that cancel in the sum; the tolerance has to grow with them, not
      // with the sum, which is near 0.
      scale += std::fabs(s.x[k] * px[k]);
      V xp = s.x, xm = s.x;
      xp[k] += 1e-6;
      xm[k] -= 1e-6;
      double pp = 0, pm = 0;
      calc_p_module::calc_p_rho(n, xp.data(), c.T, s.rho, pp);
      calc_p_module::calc_p_rho(n, xm.data(), c.T, s.rho, pm);
      // (One component: the pure path of Z ignores x(1).)
      if (n > 1) {
        EXPECT_NEAR(px[k], (pp - pm) / 2e-6, 1e-5 * std::fabs(px[k]) + 1e-3);
      }
    }
    EXPECT_NEAR(sum, 0, 1e-12 * scale + 1e-9);
    if (n == 1) {
      EXPECT_EQ(pn[0], 0);
    }
    // The second mole-number derivatives are checked only for being finite, not for their values.
    for (double v : pnn) EXPECT_TRUE(std::isfinite(v));
    // Here up and dn are dp/drho at T raised and lowered by a factor of 1e-5, so their distance in
    // temperature is 2e-5 T. This dn has nothing to do with mole numbers.
    double d = 0, up = 0, dn = 0;
    calc_p_module::calc_d2p_dtdrho(n, s.x.data(), c.T, s.rho, d);
    calc_p_module::calc_dp_drho(n, s.x.data(), c.T * (1 + 1e-5), s.rho, up);
    calc_p_module::calc_dp_drho(n, s.x.data(), c.T * (1 - 1e-5), s.rho, dn);
    EXPECT_NEAR(d, (up - dn) / (2e-5 * c.T), 1e-5 * std::fabs(d) + 1e-3);
  }
}

TEST(Bridge, FugacoeffAgainstTheRoutinesItCalls) {
  load_real(Real::Binary, {0.4, 0.6});
  const V z = {4.0, 6.0};  // mole numbers: normalised by the bridge
  const V x = {0.4, 0.6};
  const double T = 320, P = 20;  // bar
  struct Req {
    int icode, phase, root;
  };
  // The bridge's phase codes pair with the root numbers of the direct routines: 1 with 1, -1 with
  // 2, and 0 with -1.
  for (Req q : {Req{1, 1, 1}, Req{2, -1, 2}, Req{3, 1, 1}, Req{6, 0, -1}, Req{6, -1, 2}}) {
    SCOPED_TRACE(testing::Message() << "icode " << q.icode << " phase " << q.phase);
    // The outputs start at 7 so that an array the bridge should leave alone can be told from one
    // it has written. In the same way ierr starts at 5, so that 0 proves it was set.
    V l(2, 7), dT(2, 7), dP(2, 7), dn(4, 7), rl(2), rT(2), rP(2), rn(4);
    int type = 0, ierr = 5;
    eos_bridge::fugacoeff(q.icode, q.phase, 2, z.data(), T, P, l.data(), dT.data(), dP.data(), dn.data(), type, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(type, q.phase == 0 ? 2 : 1);
    // The bridge takes bar, the direct routines Pa.
    calc_lnphi_tpn(2, x.data(), T, P * 1e5, q.root, rl.data(), rT.data(), rP.data(), rn.data());
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(l[i], rl[i], 1e-14);
      // Code 2 asks for the T and P derivatives, code 3 for the composition derivatives, code 6
      // for both and code 1 for neither.
      if (q.icode == 2 || q.icode == 6) {
        EXPECT_NEAR(dT[i], rT[i], 1e-15);
        // The bridge's derivative is per bar, which is 1e5 times the one per Pa.
        EXPECT_NEAR(dP[i], 1e5 * rP[i], 1e-15);
      } else {
        EXPECT_EQ(dT[i], 7);
        EXPECT_EQ(dP[i], 7);
      }
    }
    for (int i = 0; i < 4; ++i) {
      if (q.icode == 3 || q.icode == 6) {
        EXPECT_NEAR(dn[i], rn[i], 1e-14);
      } else {
        EXPECT_EQ(dn[i], 7);
      }
    }
  }
  V l(2, 7), d(4, 7);
  int type = 0, ierr = 5;
  // With code 4 ln phi is overwritten with 0 and the derivative array stays as it was.
  eos_bridge::fugacoeff(4, 1, 2, z.data(), T, P, l.data(), d.data(), d.data(), d.data(), type, ierr);
  EXPECT_EQ(l[0], 0);
  EXPECT_EQ(l[1], 0);
  EXPECT_EQ(d[0], 7);
  EXPECT_EQ(z[0], 4.0) << "the caller's composition is not changed";
  // This switch is shared by the whole program and changes the type reported for phase 0 from 2 to
  // -2. It must be set back afterwards, or later calls in the same run would see it.
  eos_bridge::phase_switch = true;
  eos_bridge::fugacoeff(1, 0, 2, z.data(), T, P, l.data(), d.data(), d.data(), d.data(), type, ierr);
  EXPECT_EQ(type, -2);
  eos_bridge::phase_switch = false;
  // A feed without any moles cannot be normalised; ln phi then holds the marker value -8888.8.
  const V zero = {0, 0};
  eos_bridge::fugacoeff(1, 1, 2, zero.data(), T, P, l.data(), d.data(), d.data(), d.data(), type, ierr);
  EXPECT_EQ(l[0], -8888.8);
}

}  // namespace
