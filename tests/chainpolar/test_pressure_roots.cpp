// Pressure on the packing fraction and the density roots: the one-pass pressure
// against the pressure from Z and its density derivative, its eta-derivatives
// against differences, the term evaluations, the Newton search (roots, caps,
// unstable branch, non-convergence) and calc_v / calc_rho over the fluid table.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <string>
#include <vector>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/eos/terms/eos_base_simp.hpp"
#include "chainpolar/fixtures.hpp"
#include "chainpolar/real_fluids.hpp"

namespace {

using namespace chainpolar_test;
using namespace calc_vrho_module;
using V = std::vector<double>;

struct PEta {
  double P, dP, d2P, c;
};

// One-pass pressure at (T, eta) with freshly prepared terms for x.
PEta p_eta(int n, const V& x, double T, double eta) {
  static DensityTerms t;
  prepare_terms(n, x.data(), T, t);
  PEta r{};
  calc_p_eta12(n, x.data(), T, eta, t.D, t.zeta0r, t.zeta1r, t.zeta2r, t.c, t.eps, t.m2es3, t.m2e2s3, t.pre, r.P,
               r.dP, r.d2P);
  r.c = t.c;
  return r;
}

const Fix kFixtures[] = {Fix::NonPolar, Fix::Simp,  Fix::Assoc, Fix::Dipolar,  Fix::Quadrupolar,
                         Fix::Both,     Fix::Codes, Fix::Pure,  Fix::PureAssoc};

V composition(int n) { return n == 1 ? V{1.0} : V{0.2, 0.3, 0.5}; }

TEST(PressureEta, EqualsPressureFromZAndItsDensityDerivative) {
  // Every fixture (mixtures, association, polar types, simplified, codes, pure) at a
  // vapour-like, a moderate and a liquid-like packing fraction.
  for (Fix f : kFixtures)
    for (double eta : {1e-4, 0.05, 0.3, 0.45}) {
      const int n = load(f);
      const V x = composition(n);
      const double T = 320;
      const PEta pe = p_eta(n, x, T, eta);
      const double rho = eta * pe.c;
      double P = 0, dpdrho = 0;
      calc_p_module::calc_p_rho(n, x.data(), T, rho, P);
      calc_p_module::calc_dp_drho(n, x.data(), T, rho, dpdrho);
      // Site fractions converge to an absolute tolerance (1e-10 on eta-derivatives).
      const double tol = (f == Fix::Assoc || f == Fix::PureAssoc) ? 1e-8 : 1e-11;
      SCOPED_TRACE(testing::Message() << "fixture " << static_cast<int>(f) << " eta " << eta);
      EXPECT_NEAR(pe.P, P, tol * (std::fabs(P) + eta * pe.c * 1.38e7 * T));
      EXPECT_NEAR(pe.dP, pe.c * dpdrho, tol * (std::fabs(pe.c * dpdrho) + pe.c * 1.38e7 * T));
    }
}

TEST(PressureEta, DerivativesMatchDifferencesInEta) {
  for (Fix f : kFixtures)
    for (double eta : {0.02, 0.3, 0.45}) {
      const int n = load(f);
      const V x = composition(n);
      const double T = 320, h = eta * 1e-4;
      const PEta c0 = p_eta(n, x, T, eta);
      PEta s[4];
      const double m[4] = {1, -1, 2, -2};
      for (int k = 0; k < 4; ++k) s[k] = p_eta(n, x, T, eta + m[k] * h);
      const double d1 = (8 * (s[0].P - s[1].P) - (s[2].P - s[3].P)) / (12 * h);
      const double d2 = (8 * (s[0].dP - s[1].dP) - (s[2].dP - s[3].dP)) / (12 * h);
      const double tol = (f == Fix::Assoc || f == Fix::PureAssoc) ? 1e-5 : 1e-8;
      SCOPED_TRACE(testing::Message() << "fixture " << static_cast<int>(f) << " eta " << eta);
      EXPECT_NEAR(c0.dP, d1, tol * (std::fabs(c0.dP) + std::fabs(d1)));
      EXPECT_NEAR(c0.d2P, d2, tol * (std::fabs(c0.d2P) + std::fabs(c0.dP) / eta));
    }
}

TEST(PressureEta, TermEvaluationsMatchTheirDifferences) {
  // Contact values of a mixture pair, C1 and the perturbation integrals: each
  // derivative against the difference of the one below it.
  load(Fix::NonPolar);
  const V x = composition(3);
  eos_base::set_mmean(3, x.data(), 0);
  const double D[9] = {0.9, 0.85, 0.8, 0.85, 0.95, 0.9, 0.8, 0.9, 1.0};
  const double eta = 0.35, h = 1e-5, z2r = 1.7;  // zeta2 proportional to eta
  auto gij = [&](double e, int k) {
    double g[9], g1[9], g2[9], g3[9];
    calc_gij_rho123(3, D, z2r * e, e, g, g1, g2, g3);
    // back to plain eta-derivatives of the (1,2) pair
    const double v[4] = {g[3], g1[3] / e, g2[3] / (e * e), g3[3] / (e * e * e)};
    return v[k];
  };
  auto c1 = [&](double e, int k) {
    double v[4];
    calc_c_eta123(e, v[0], v[1], v[2], v[3]);
    return v[k];
  };
  auto intg = [&](double e, int k) {
    double i2, a1, b1, a2, b2, a3, b3, i1, j2;
    calc_intgpert_eta123(e, i2, a1, b1, a2, b2, a3, b3);
    eos_base::calc_intgpert(e, i1, j2);
    const double v[8] = {e * i1, a1, a2, a3, e * i2, b1, b2, b3};
    return v[k];
  };
  auto fd = [&](auto&& f, int k) { return (f(eta + h, k) - f(eta - h, k)) / (2 * h); };
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(gij(eta, k + 1), fd(gij, k), 1e-7 * std::fabs(gij(eta, k + 1))) << "g order " << k + 1;
    EXPECT_NEAR(c1(eta, k + 1), fd(c1, k), 1e-7 * std::fabs(c1(eta, k + 1))) << "C1 order " << k + 1;
    EXPECT_NEAR(intg(eta, k + 1), fd(intg, k), 1e-7 * std::fabs(intg(eta, k + 1))) << "eta I1 order " << k + 1;
    EXPECT_NEAR(intg(eta, k + 5), fd(intg, k + 4), 1e-7 * std::fabs(intg(eta, k + 5))) << "eta I2 order " << k + 1;
  }
  // C1 itself, the contact value and the simplified single value against the term procedures.
  double ref = 0;
  eos_base::calc_c1(eta, ref);
  EXPECT_NEAR(c1(eta, 0), ref, 1e-14);
  double gs, gs1, gs2, gs3, gref = 0, g1ref = 0;
  calc_g_rho123_simp(eta, gs, gs1, gs2, gs3);
  eos_base_simp::calc_g_simp(eta, gref);
  eos_base_simp::calc_dg_drho_simp(eta, g1ref);
  EXPECT_NEAR(gs, gref, 1e-14);
  EXPECT_NEAR(gs1, g1ref, 1e-13);
  double g[9], g1[9], g2[9], g3[9], gd[9], gd1[9], gd2[9], gd3[9];
  calc_gij_rho123(3, D, z2r * eta, eta, g, g1, g2, g3);
  calc_gii_rho123(3, D, z2r * eta, eta, gd, gd1, gd2, gd3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(gd[i * 4], g[i * 4]);
  EXPECT_EQ(g[1], g[3]);  // mirrored pairs
}

TEST(PressureEta, WithoutAssociationOrPolarTheirCachesStayUntouched) {
  load(Fix::NonPolar);
  store.xnhb.fill(-7);
  store.deltaab.fill(-7);
  p_eta(3, composition(3), 320, 0.3);
  EXPECT_EQ(store.xnhb[0], -7);
  EXPECT_EQ(store.deltaab[0], -7);
}

TEST(PressureEta, SiteFractionsRestartOnEveryCall) {
  load(Fix::Assoc);
  const V x = composition(3);
  const PEta a = p_eta(3, x, 320, 0.3);
  p_eta(3, x, 250, 0.45);
  const PEta b = p_eta(3, x, 320, 0.3);
  EXPECT_EQ(a.P, b.P);
  EXPECT_EQ(a.dP, b.dP);
  EXPECT_EQ(a.d2P, b.d2P);
}

// ---------------------------------------------------------------- density roots

struct RootCase {
  Real fluid;
  V z;
  double T, P;
  bool two_roots;  // a subcritical state between the spinodals
};

const RootCase kRoots[] = {
    {Real::Propane, {}, 300, 5e5, true},          // vapour stable, liquid metastable
    {Real::Propane, {}, 300, 3e6, false},         // above the vapour spinodal: liquid only
    {Real::Propane, {}, 450, 5e6, false},         // supercritical
    {Real::Binary, {0.5, 0.5}, 320, 6e5, true},
    {Real::Water, {}, 373.15, 1e5, true},
    {Real::Water, {}, 300, 5e7, false},           // compressed liquid only
    {Real::Acetone, {}, 330, 5e4, true},
    {Real::SimpPropane, {}, 300, 5e5, true},
    {Real::Ternary, {0.2, 0.5, 0.3}, 350, 1e5, true},
};

TEST(DensityRoots, BothRootsReproduceTheTargetPressure) {
  for (const RootCase& c : kRoots) {
    SCOPED_TRACE(testing::Message() << real_name(c.fluid) << " T " << c.T << " P " << c.P);
    const int n = load_real(c.fluid, c.z);
    const V x(store.z.begin(), store.z.begin() + n);
    double rl = 0, rv = 0;
    calc_rho(n, x.data(), c.T, c.P, 1, rl);
    calc_rho(n, x.data(), c.T, c.P, 2, rv);
    for (double rho : {rl, rv}) {
      double P = 0;
      calc_p_module::calc_p_rho(n, x.data(), c.T, rho, P);
      // Stop test |r| < 1e-9 (or a last step below 1e-12 in eta) on the one-pass
      // pressure; Z of the two evaluations differs by the site-fraction
      // tolerances, on the scale of the ideal-gas pressure rho k T.
      EXPECT_NEAR(P, c.P, 1e-8 * std::max(c.P, rho * 1.38e7 * c.T));
      double dp = 0;
      calc_p_module::calc_dp_drho(n, x.data(), c.T, rho, dp);
      EXPECT_GT(dp, 0) << "a mechanically stable root";
    }
    if (c.two_roots)
      EXPECT_GT(rl, 10 * rv);
    else
      EXPECT_NEAR(rl, rv, 1e-9 * rl);
    // calc_v on the store's composition gives the same roots.
    double vl = 0, vv = 0;
    std::string ml, mv;
    calc_v(c.T, c.P, 1, vl, ml);
    calc_v(c.T, c.P, 2, vv, mv);
    EXPECT_EQ(ml, "No errors");
    EXPECT_EQ(mv, "No errors");
    EXPECT_DOUBLE_EQ(6.022045e-7 / vl, rl);
    EXPECT_DOUBLE_EQ(6.022045e-7 / vv, rv);
    double P = 0;
    EXPECT_NEAR(calc_p_module::calc_p(c.T, vv, P) / c.P - 1, 0, 1e-8);
    EXPECT_EQ(P, calc_p_module::calc_p(c.T, vv, P));
  }
}

// The flash has the searches of two or three compositions (the feed, trial phases)
// made side by side ahead of their calc_rho calls, a lane whose search ends taking
// the next one waiting: each must end where its own search ends, bit for bit,
// whichever lane it ran in. Gas-like compositions send the liquid-start search
// through the unstable branch (which reads the lane's own mean segment number);
// the compositions of a case differ in m, and each case is also run with them
// swapped; three compositions add their mean.
struct AheadCase {
  std::vector<std::string> names;
  std::vector<double> xa, xb;
  double T, P;
};

const AheadCase kAhead[] = {
    {{"methane", "propane"}, {0.9, 0.1}, {0.2, 0.8}, 300, 1e6},      // vapour and a propane-rich trial
    {{"methane", "propane"}, {0.5, 0.5}, {0.05, 0.95}, 250, 3e6},    // liquid-like trial
    {{"methane", "propane"}, {0.999, 0.001}, {1e-6, 1 - 1e-6}, 200, 1e5},
    {{"propane", "n-butane"}, {0.3, 0.7}, {0.8, 0.2}, 330, 1.2e6},   // two roots each
    {{"methane", "ethane", "propane"}, {0.7, 0.2, 0.1}, {0.1, 0.3, 0.6}, 280, 4e6},
    {{"nitrogen", "methane", "ethane", "propane", "n-butane"},
     {0.1, 0.6, 0.15, 0.1, 0.05}, {0.01, 0.1, 0.2, 0.3, 0.39}, 260, 2e6},
};

TEST(DensityRoots, SearchesMadeAheadEndAsTheirOwn) {
  for (const AheadCase& c : kAhead)
    for (bool swap : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.names.size() << " components, T " << c.T << " P " << c.P
                                      << (swap ? " swapped" : ""));
      load_records(c.names);
      const int n = store.n;
      for (int i = 0; i < n; ++i) store.z[i] = c.xa[i];
      setup();
      const V& xa = swap ? c.xb : c.xa;
      const V& xb = swap ? c.xa : c.xb;
      V xm(n);
      for (int i = 0; i < n; ++i) xm[i] = (xa[i] + xb[i]) / 2;
      const double* xs[3] = {xa.data(), xb.data(), xm.data()};
      double own[3] = {0, 0, 0};
      for (int k = 0; k < 3; ++k) calc_rho(n, xs[k], c.T, c.P, -1, own[k]);
      for (int count : {2, 3}) {
        // Where the processor has no lanes for it nothing is made ahead, and the
        // calls below are the searches of their own again.
        prefetch_searches(n, count, xs, c.T, c.P);
        for (int k = 0; k < count; ++k) {
          double ahead = 0;
          calc_rho(n, xs[k], c.T, c.P, -1, ahead);
          EXPECT_GT(own[k], 0);
          EXPECT_EQ(std::bit_cast<std::uint64_t>(ahead), std::bit_cast<std::uint64_t>(own[k]))
              << count << " compositions, composition " << k << ": " << ahead << " for " << own[k];
        }
        forget_prefetched_searches();
      }
    }
}

TEST(DensityRoots, UnknownPhaseCodesAreRefused) {
  load_real(Real::Propane);
  double v = 0, rho = 0;
  std::string msg;
  calc_v(300, 1e5, 3, v, msg);
  EXPECT_EQ(v, -8888.8);
  EXPECT_EQ(msg, "Error in PCP-SAFT: unknown phase code");
  calc_v(300, 1e5, -1, v, msg);
  EXPECT_EQ(v, -8888.8);
  const double x[1] = {1};
  calc_rho(1, x, 300, 1e5, 0, rho);
  EXPECT_EQ(rho, -8888.8);
}

TEST(DensityRoots, PressureAtUnitDensity) {
  load_real(Real::Binary, {0.4, 0.6});
  double P = 0, Pr = 0;
  calc_p_module::calc_p(350, 6.022045e-7, P);
  calc_p_module::calc_p_rho(2, store.z.data(), 350, 1.0, Pr);
  EXPECT_EQ(P, Pr);
}

TEST(DensityRoots, DensityDerivativeOfPressureMatchesDifferences) {
  for (Real r : kRealTable) {
    const int n = load_real(r);
    const double T = 330;
    for (double rho : {1e-4, 0.004}) {
      double d = 0, pp = 0, pm = 0;
      const double h = rho * 1e-5;
      calc_p_module::calc_dp_drho(n, store.z.data(), T, rho, d);
      calc_p_module::calc_p_rho(n, store.z.data(), T, rho + h, pp);
      calc_p_module::calc_p_rho(n, store.z.data(), T, rho - h, pm);
      EXPECT_NEAR(d, (pp - pm) / (2 * h), 1e-6 * std::fabs(d) + 1e-3) << real_name(r) << " rho " << rho;
    }
  }
}

// The Newton search from explicit start values on prepared terms of pure propane.
struct Search {
  DensityTerms t;
  double T;
  const double x[1] = {1.0};
  explicit Search(double T_) : T(T_) {
    load_real(Real::Propane);
    prepare_terms(1, x, T, t);
  }
  double run(double P, double start, std::string& msg) {
    double eta = start;
    densiter(1, x, T, P, t.D, t.zeta0r, t.zeta1r, t.zeta2r, t.c, t.eps, t.m2es3, t.m2e2s3, t.pre, eta, msg);
    return eta;
  }
  PEta at(double eta) {
    PEta r{};
    calc_p_eta12(1, x, T, eta, t.D, t.zeta0r, t.zeta1r, t.zeta2r, t.c, t.eps, t.m2es3, t.m2e2s3, t.pre, r.P, r.dP,
                 r.d2P);
    return r;
  }
};

TEST(DensityRoots, StartOnTheUnstableBranchAboveTheTargetJumpsToTheVapour) {
  // A start inside the spinodal region where P > target and d2P/deta2 > 0 moves
  // to eta = 0.001 and ends on the vapour-like root whatever the phase asked.
  Search s(360);
  double start = 0.05, target = 0;
  for (; start < 0.4; start += 0.005) {
    const PEta p = s.at(start);
    if (p.dP < 0 && p.d2P > 0 && p.P > 0) {
      target = p.P / 2;
      break;
    }
  }
  ASSERT_GT(target, 0) << "no unstable point found";
  std::string msg;
  const double eta = s.run(target, start, msg);
  EXPECT_EQ(msg, "No errors");
  const double vap = s.run(target, 1e-5, msg);
  EXPECT_LT(vap, 0.05);
  EXPECT_NEAR(eta, vap, 1e-9 * vap);
}

TEST(DensityRoots, StartsAtTheEdgesAndHighTargetsReachTheRoots) {
  Search s(300);
  std::string msg;
  const double vap = s.run(1e5, 1e-5, msg);
  const double liq = s.run(1e5, 0.7, msg);
  EXPECT_NEAR(s.run(1e5, 1e-10, msg), vap, 1e-9 * vap);
  EXPECT_NEAR(s.run(1e5, 0.89, msg), liq, 1e-9 * liq);
  // A very high target: Newton steps from 0.7 overshoot beyond 0.9 (restart at
  // 0.6) before the dense root is reached.
  const double dense = s.run(5e9, 0.7, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_NEAR(s.at(dense).P / 5e9, 1, 1e-9);
  EXPECT_LE(dense, 0.9);
}

// Propane at 90 K (below its lowest temperature, 147.9 K): the isotherm has a
// second loop beyond close packing, and the search from eta 0.7 ends on a root
// there (eta about 0.79, 735 kg/m3 at 1 bar). Such a root is never taken: at
// 1 bar the liquid root below close packing (eta about 0.50) is found instead;
// at 1e9 Pa, above the physical branch's local maximum (about 5e8 Pa), there
// is none, and calc_v says so.
TEST(DensityRoots, NoRootBeyondClosePacking) {
  load_real(Real::Propane);
  const double T = 90;
  auto eta_of = [&](double rho) {
    double eta = 0;
    eos_base::calc_eta_rho(1, store.z.data(), 1, T, rho, eta);
    return eta;
  };
  Search s(T);
  std::string msg;
  ASSERT_GT(s.run(1e5, 0.7, msg), kClosePackingEta);  // the plain search's root
  struct Case {
    double P;
    bool physical;
  } cases[] = {{1e5, true}, {1e7, true}, {1e9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.P);
    for (int phase : {1, 2}) {
      double v = 0, rho = 0;
      calc_v(T, c.P, phase, v, msg);
      calc_rho(1, store.z.data(), T, c.P, phase, rho);
      if (c.physical) {
        EXPECT_EQ(msg, "No errors");
        const double eta = eta_of(6.022045e-7 / v);
        EXPECT_LT(eta, 0.55);
        EXPECT_GT(eta, 0.45);
        EXPECT_DOUBLE_EQ(6.022045e-7 / v, rho);
        double P = 0;
        EXPECT_NEAR(calc_p_module::calc_p(T, v, P) / c.P, 1, 1e-8);
      } else {
        EXPECT_EQ(msg, kClosePacking);
      }
    }
  }
  // calc_rho's lower-Gibbs choice never takes the dense root either.
  double rho = 0;
  calc_rho(1, store.z.data(), T, 1e5, -1, rho);
  EXPECT_LT(eta_of(rho), kClosePackingEta);
}

TEST(DensityRoots, SearchThatCannotConvergeStopsWithItsMessage) {
  // A negative target far below the liquid spinodal has no root: after 101
  // pressure evaluations the message says so and the last iterate is kept.
  Search s(300);
  std::string msg;
  const double eta = s.run(-1e9, 0.7, msg);
  EXPECT_EQ(msg, "No convergence calculating density from T and P");
  EXPECT_TRUE(eta > 0 && eta <= 0.9) << eta;
  double v = 0;
  calc_v(300, -1e9, 1, v, msg);
  EXPECT_EQ(msg, "No convergence calculating density from T and P");
  EXPECT_GT(v, 0);
}

}  // namespace
