// The scaled equation of state of water.cr against reference values computed
// independently from the same parameter file, against its own finite differences,
// and on the coexistence curve.
#include <gtest/gtest.h>

#include <cmath>

#include "support.hpp"

namespace {

using namespace critix;

// One evaluated state in SI units: the pressure at the critical point reads 22046000 Pa here, not
// 220.46 bar. Derivatives are taken in density, not in specific volume.
struct Props {
  double P, rho, T, u, h, s, cv, dcvdT, dPdrho, dPdT, d2Pdrho2, d2PdT2, d2PdrhodT;
};

// Theta comes first and r second, the reverse of the reference table's columns. All outputs are
// plain doubles, so a swapped pair in the call below would still compile; the order must match
// calc_var exactly.
Props eval(double theta, double r) {
  Props p{};
  calc_var(theta, r, p.P, p.rho, p.T, p.u, p.h, p.s, p.cv, p.dcvdT, p.dPdrho, p.dPdT, p.d2Pdrho2, p.d2PdT2,
           p.d2PdrhodT);
  return p;
}

// The model functions take no parameter set as an argument; they work on the global store that
// load_water fills, so it is loaded before each test. If the file cannot be read, the fatal
// failure in SetUp keeps the test body from running.
class Water : public ::testing::Test {
 protected:
  void SetUp() override { crtest::load_water(); }
};

TEST_F(Water, ReferencePoints) {
  struct Ref {
    double r, theta;
    double T, P, rho, u, h, s, cv, dcvdT, dPdrho, dPdT, d2Pdrho2, d2PdT2, d2PdrhodT, cp;
  };
  // Saturated liquid and vapour at r = 0.01, and four single-phase points (r = 0.1 lies
  // outside the range of validity but is a valid evaluation of the model).
  const Ref refs[] = {
      {0.01, 1, 644.6450685, 21412395.21, 431.2328682, 1872490.794, 1922144.697, 4158.403696, 4026.608714,
       -136.7969371, 6141.277568, 352409.8821, 319.6761995, 6513.749828, 1797.046909, 74129.25048},
      {0.01, -1, 644.6450685, 21412395.21, 218.8260145, 2197005.826, 2294857.058, 4736.570473, 4931.016635,
       -259.4596178, 3627.104861, 206325.1286, -195.158343, -2651.486079, 1077.875028, 162934.5872},
      {0.02, 0.5, 655.8988312, 24912118.08, 388.3100761, 1967134.878, 2031290.098, 4313.107927, 3734.402248,
       -41.83900636, 10674.56151, 331245.437, 177.6598662, 1478.191118, 1056.53712, 48446.93813},
      {0.05, -0.3, 675.9701658, 28685446.27, 261.7811196, 2232982.791, 2342560.771, 4763.11842, 3452.559451,
       -18.28933395, 23942.86594, 227749.8515, -112.04371, -68.80860508, 871.7292321, 24821.89204},
      {0.1, 0, 718.9633333, 41504432.49, 310.4167197, 2286728.559, 2420434.09, 4810.744732, 2986.215465,
       -6.680066964, 63810.13922, 274689.8842, 95.33870101, 60.5862199, 1032.238296, 11809.13203},
      {0.03, 0.9, 645.0456299, 22025213.79, 465.2629195, 1835753.275, 1883092.559, 4095.734879, 3534.34304,
       -32.24213564, 22537.89949, 416011.1784, 616.8095193, 2920.759283, 1893.389899, 26416.13947},
  };
  for (const Ref& f : refs) {
    SCOPED_TRACE(testing::Message() << "r " << f.r << " theta " << f.theta);
    double P, dPdrho, dPdT, d2Pdrho2, d2PdT2, d2PdrhodT, cv, dcvdT, rho, T, u, h, s, cp;
    // The outputs come in another order than those of calc_var: the pressure and its derivatives
    // lead, and cp is added at the end. The table's cp equals cv + T dPdT^2 / (rho^2 dPdrho); the
    // first row gives 4026.6 + 70102.6 = 74129.2.
    cr_calc_p(f.theta, f.r, P, dPdrho, dPdT, d2Pdrho2, d2PdT2, d2PdrhodT, cv, dcvdT, rho, T, u, h, s, cp);
    // The table holds about ten significant digits, so its own rounding can reach 5e-10 relative;
    // a much tighter bound would fail on the table rather than on the model.
    const double rel = 1e-9;
    EXPECT_TRUE(crtest::close(T, f.T, rel)) << T;
    EXPECT_TRUE(crtest::close(P, f.P, rel)) << P;
    EXPECT_TRUE(crtest::close(rho, f.rho, rel)) << rho;
    EXPECT_TRUE(crtest::close(u, f.u, rel)) << u;
    EXPECT_TRUE(crtest::close(h, f.h, rel)) << h;
    EXPECT_TRUE(crtest::close(s, f.s, rel)) << s;
    EXPECT_TRUE(crtest::close(cv, f.cv, rel)) << cv;
    EXPECT_TRUE(crtest::close(dcvdT, f.dcvdT, rel)) << dcvdT;
    EXPECT_TRUE(crtest::close(dPdrho, f.dPdrho, rel)) << dPdrho;
    EXPECT_TRUE(crtest::close(dPdT, f.dPdT, rel)) << dPdT;
    EXPECT_TRUE(crtest::close(d2Pdrho2, f.d2Pdrho2, rel)) << d2Pdrho2;
    EXPECT_TRUE(crtest::close(d2PdT2, f.d2PdT2, rel)) << d2PdT2;
    EXPECT_TRUE(crtest::close(d2PdrhodT, f.d2PdrhodT, rel)) << d2PdrhodT;
    EXPECT_TRUE(crtest::close(cp, f.cp, rel)) << cp;
  }
}

}  // namespace

namespace {

TEST_F(Water, CriticalPointForEveryTheta) {
  for (double theta : {-1.0, -0.5, 0.0, 0.3, 0.5, 1.0}) {
    const Props p = eval(theta, 0.0);
    // Compared exactly: at r = 0 theta must have no influence, not even through rounding. Only u
    // and s below get a tolerance, as their expected values are rounded.
    EXPECT_EQ(p.T, 647.067) << theta;
    EXPECT_EQ(p.P, 22046000.0) << theta;
    EXPECT_EQ(p.rho, 322.778) << theta;
    EXPECT_NEAR(p.u, 2014819.4, 0.1) << theta;
    EXPECT_NEAR(p.s, 4405.0, 0.05) << theta;
  }
}

TEST_F(Water, CoexistingPhasesShareTAndPAndTheirGibbsEnergy) {
  const auto& f = cr_fluid::store.p;
  for (double r : {1e-4, 0.001, 0.01, 0.05, 0.2}) {
    SCOPED_TRACE(r);
    const Props l = eval(1.0, r), v = eval(-1.0, r);
    EXPECT_DOUBLE_EQ(l.T, v.T);
    EXPECT_DOUBLE_EQ(l.P, v.P);
    // On the coexistence curve T depends on r alone. For water 1 - bsquare is -0.3757, so r = 0.01
    // gives 647.067 / 1.003757 = 644.645 K, the saturated temperature of the reference table.
    EXPECT_DOUBLE_EQ(l.T, f.tc / (1.0 - r * (1.0 - f.bsquare)));
    // Whatever both phases share cancels in the difference, which leaves twice the part of the
    // density that changes sign with theta.
    const double diff = 2.0 * f.rhoc * std::pow(r, f.beta) * (f.k0 + f.k1 * std::pow(r, f.delta1));
    EXPECT_NEAR(l.rho - v.rho, diff, 1e-12 * diff);
    // Equal Gibbs energies h - T s: the chemical-potential background enters here.
    const double gl = l.h - l.T * l.s, gv = v.h - v.T * v.s;
    EXPECT_NEAR(gl, gv, 1e-9 * std::fabs(gl));
    // Clapeyron slope against the slope of the vapour pressure along r.
    const double dr = 1e-4 * r;
    // The step scales with r, so r - dr stays positive even for r = 1e-4, where dr is 1e-8. T and
    // P agree on both branches, so following the vapour side alone is enough.
    const Props a = eval(-1.0, r + dr), b = eval(-1.0, r - dr);
    const double slope = (a.P - b.P) / (a.T - b.T);
    double rho, s, u, h, cv, dPsdT;
    calc_var_2ph(r, 0.5, rho, s, u, h, cv, dPsdT);
    EXPECT_NEAR(dPsdT, slope, 1e-6 * slope);
  }
}

// The state at (T, rho), solved in the model coordinates.
Props at_T_rho(double T, double rho) {
  double theta = 0, r = 0;
  std::string msg = "No errors";
  calc_theta_r_brent_trho2(T, rho, theta, r, msg);
  // A fatal ASSERT needs a function returning void; this one returns the state, so a failed solve
  // is recorded and the evaluation still runs.
  EXPECT_EQ(msg, "No errors");
  return eval(theta, r);
}

TEST_F(Water, DerivativesAgainstFiniteDifferences) {
  struct Point {
    double T, rho;
  };
  const Point points[] = {{650, 250}, {655, 322.778}, {673.15, 400}, {690, 300}, {646, 420}};
  for (const Point& pt : points) {
    SCOPED_TRACE(testing::Message() << pt.T << " K " << pt.rho << " kg/m3");
    const Props c = at_T_rho(pt.T, pt.rho);
    // Confirms that the solver came back with the requested point; otherwise the differences below
    // would belong to another state.
    EXPECT_NEAR(c.T, pt.T, 1e-9 * pt.T);
    EXPECT_NEAR(c.rho, pt.rho, 1e-9 * pt.rho);
    const double hT = 1e-3, hr = 1e-3;
    const Props tp = at_T_rho(pt.T + hT, pt.rho), tm = at_T_rho(pt.T - hT, pt.rho);
    const Props dp = at_T_rho(pt.T, pt.rho + hr), dm = at_T_rho(pt.T, pt.rho - hr);
    // cv is checked along two routes at constant density, as du/dT and as T ds/dT, which also ties
    // the energy to the entropy.
    EXPECT_NEAR((tp.u - tm.u) / (2 * hT), c.cv, 1e-6 * c.cv);
    EXPECT_NEAR(pt.T * (tp.s - tm.s) / (2 * hT), c.cv, 1e-6 * c.cv);
    EXPECT_NEAR((tp.P - tm.P) / (2 * hT), c.dPdT, 1e-7 * c.dPdT);
    EXPECT_NEAR((dp.P - dm.P) / (2 * hr), c.dPdrho, 1e-7 * c.dPdrho);
    // Second-order quantities are compared with differences of the analytic first-order ones, not
    // with second differences of P, which would lose too many digits. The absolute term keeps the
    // bound usable where the derivative is close to zero.
    EXPECT_NEAR((tp.cv - tm.cv) / (2 * hT), c.dcvdT, 2e-4 * std::fabs(c.dcvdT) + 1e-3);
    EXPECT_NEAR((tp.dPdT - tm.dPdT) / (2 * hT), c.d2PdT2, 2e-4 * std::fabs(c.d2PdT2) + 1e-2);
    EXPECT_NEAR((dp.dPdrho - dm.dPdrho) / (2 * hr), c.d2Pdrho2, 2e-4 * std::fabs(c.d2Pdrho2) + 1e-3);
    EXPECT_NEAR((tp.dPdrho - tm.dPdrho) / (2 * hT), c.d2PdrhodT, 2e-4 * std::fabs(c.d2PdrhodT));
    // The mixed derivative again with the order exchanged: dPdT differenced in density must agree
    // with the same value as dPdrho differenced in temperature above.
    EXPECT_NEAR((dp.dPdT - dm.dPdT) / (2 * hr), c.d2PdrhodT, 2e-4 * std::fabs(c.d2PdrhodT));
  }
}

TEST_F(Water, UpperBoundOfR) {
  double rmax = 0;
  calc_rmax(rmax, 1e-16);
  EXPECT_NEAR(rmax, 0.3644724777 - 1e-15, 1e-10);
  double rho = 0;
  // The bound sits just on the positive side of the point where the saturated vapour density
  // changes sign; 1e-9 further on it is negative.
  EXPECT_GT(calc_rho(rmax, -1.0, rho), 0.0);
  EXPECT_LT(calc_rho(rmax + 1e-9, -1.0, rho), 0.0);
  // No bisection at all for a tolerance of (nearly) 1.
  calc_rmax(rmax, 1.0);
  // Ten tolerances are taken off the estimate: 1e-15 for the 1e-16 above, 10 here, so the starting
  // value 0.5 ends at -9.5.
  EXPECT_EQ(rmax, 0.5 - 10.0);
  double r = 0;
  analytic_t(640.0, r);
  // The inverse of T = tc / (1 - r (1 - bsquare)): at 640 K, -0.011042 / -0.3757 gives r =
  // 0.02939.
  EXPECT_DOUBLE_EQ(r, (1 - 647.067 / 640.0) / (-0.3757));
}

TEST_F(Water, BrentRootFinder) {
  // A residual whose zero is at the lower end: found at once.
  const Residual linear = [](const double& target, const double& fixed, const double& x) {
    // The zero lies at target / fixed, the second and third arguments of brent: 1 and 2 below give
    // x = 0.5.
    return target - fixed * x;
  };
  double x = -1;
  std::int32_t flag = -1;
  brent(linear, 0.0, 2.0, 1e-16, 0.0, 1.0, x, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(x, 0.0);
  brent(linear, 1.0, 2.0, 1e-16, 0.0, 1.0, x, flag);
  EXPECT_EQ(flag, 0);
  EXPECT_NEAR(x, 0.5, 1e-15);
  x = 42;
  // Over [0, 1] the residual only falls from 5 to 3, so there is no change of sign; the preset 42
  // reveals any write to x.
  brent(linear, 5.0, 2.0, 1e-16, 0.0, 1.0, x, flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(x, 42.0);  // not written when not bracketed
}

TEST_F(Water, PhaseTests) {
  const auto& f = cr_fluid::store.p;
  double rl = 0, rv = 0, q = -1;
  // At Tc both saturated densities are rhoc.
  phase_t(f.tc, f.rhoc, rl, rv, q);
  EXPECT_EQ(q, 0.0);
  EXPECT_EQ(rl, f.rhoc);
  phase_t(f.tc, f.rhoc - 1e-9, rl, rv, q);
  EXPECT_EQ(q, 1.0);
  // Equal to a saturated density: the saturated phase itself; between: the lever rule.
  phase_t(645.0, 0, rl, rv, q);
  // The call above with density 0 serves to fetch rl and rv at 645 K. The same temperature
  // reproduces them, which is why q can be compared exactly.
  phase_t(645.0, rl, rl, rv, q);
  EXPECT_EQ(q, 0.0);
  phase_t(645.0, rv, rl, rv, q);
  EXPECT_EQ(q, 1.0);
  const double rho = 0.5 * (rl + rv);
  phase_t(645.0, rho, rl, rv, q);
  // The quality is a mass share, so specific volumes mix linearly and densities do not. Halfway
  // between the densities q is rv / (rl + rv), below one half: 431.2 and 218.8 would give 0.337.
  EXPECT_NEAR(1 / rho, q / rv + (1 - q) / rl, 1e-15);
  // The same by pressure: the coexistence r comes back.
  double r = 0, rl2 = 0, rv2 = 0;
  analytic_t(645.0, r);
  double Ps = 0, T = 0, u = 0, h = 0, s = 0, cv = 0, dc = 0, a1 = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 0, d = 0;
  // Turns the r found for 645 K into its saturation pressure, so that phase_p starts from the
  // pressure alone and has to recover the same r and densities.
  calc_var(-1.0, r, Ps, d, T, u, h, s, cv, dc, a1, a2, a3, a4, a5);
  double r2 = 0;
  phase_p(Ps, rho, rl2, rv2, r2, q);
  EXPECT_NEAR(r2, r, 1e-12);
  EXPECT_NEAR(rl2, rl, 1e-9);
  EXPECT_NEAR(rv2, rv, 1e-9);
  phase_p(f.pc + 1, rho, rl2, rv2, r2, q);
  // Above pc there is no coexistence, so the state counts as one phase although rho lies between
  // the saturated densities of 645 K.
  EXPECT_EQ(q, 1.0);
}

}  // namespace
