// Legacy pure-fluid phase equilibrium by the hybrid Powell solver: one solve
// and the continuation along the saturation curve of propane, against the
// current saturation pressure, with the acceptance rules and the step control.
#include <gtest/gtest.h>

#include <string>

#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/equilibrium/calc_psat_tsat.hpp"
#include "chainpolar/equilibrium/critical_point_module.hpp"
#include "chainpolar/legacy/legacy.hpp"
#include "chainpolar/states/range_module.hpp"
#include "chainpolar/real_fluids.hpp"

namespace {

using namespace chainpolar_test;
using namespace pcps_legacy;

double psat(double T) {
  double P = 0;
  std::string msg;
  calc_psat_tsat::calc_psat(T, P, msg);
  EXPECT_EQ(msg, "No errors");
  return P;
}

// Pure propane; the legacy state asks for the pressure (specvar "p") and steps the temperature.
void start_at(double T, double P, char step = 't') {
  load_real(Real::Propane);
  std::string msg;
  critical_point_module::critpoint(msg);
  range_module::calc_ptrange(msg);
  Systm& s = blocks.systm;
  Contrl& c = blocks.contrl;
  s.ncomp = 1;
  s.nphas = 2;
  c.nunk = 1;
  c.specvar[0] = 'p';
  c.specvar[1] = c.specvar[2] = ' ';
  c.specstep = step;
  double lnphi[2], eta[2];
  calc_lnphi_module::calc_lnphi_eta(T, P, lnphi, eta);
  for (double& v : c.vstart) v = 0;
  for (double& v : c.vconv) v = 0;
  c.vstart[1] = eta[0];
  c.vstart[2] = eta[1];
  c.vstart[3] = T;
  c.vstart[4] = P;
}

TEST(LegacyVle, SingleSolveFindsSaturationPressure) {
  EXPECT_EQ(blocks.iterat.rscale, 1);  // at load
  // From 80 % and 120 % of the saturation pressure at 250 K.
  for (double f : {0.8, 1.0, 1.2}) {
    start_at(250, f * 2.2e5);
    const double P = psat(250);
    blocks.contrl.vstart[4] = f * P;
    int flag = -1;
    objective_ctrl(flag);
    EXPECT_EQ(flag, 1) << f;
    EXPECT_NEAR(blocks.contrl.vconv[4] / P, 1, 1e-6) << f;
    EXPECT_EQ(blocks.contrl.vconv[3], 250);
    EXPECT_GT(blocks.contrl.vconv[1], 10 * blocks.contrl.vconv[2]);  // liquid and vapour packing fractions
    EXPECT_EQ(blocks.iterat.maxfev, 300);
    EXPECT_EQ(blocks.iterat.xtol, 1e-8);
    EXPECT_EQ(blocks.iterat.epsfcn, 1e-9);
  }
}

TEST(LegacyVle, ContinuationAlongSaturationCurve) {
  start_at(250, 2.2e5);
  blocks.contrl.vstart[4] = psat(250);
  int flag = -1;
  std::string msg = "untouched";
  phase_equilib(300, flag, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(flag, 1);
  EXPECT_DOUBLE_EQ(blocks.contrl.vstart[3], 300);
  EXPECT_NEAR(blocks.contrl.vstart[4] / psat(300), 1, 1e-6);
  EXPECT_NEAR(blocks.contrl.vconv[4] / psat(300), 1, 1e-6);
  // Start equal to the target: the first pass solves there and ends.
  msg = "untouched";
  phase_equilib(300, flag, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(flag, 1);
  EXPECT_NEAR(blocks.contrl.vstart[4] / psat(300), 1, 1e-6);
  // Downward to 200 K by the pressure: specstep 'p' steps P, the solve finds T.
  start_at(300, psat(300), 'p');
  blocks.contrl.specvar[0] = 't';
  phase_equilib(psat(260), flag, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(flag, 1);
  EXPECT_NEAR(blocks.contrl.vstart[3], 260, 1e-5);
}

TEST(LegacyVle, RejectedSolves) {
  // Above the critical temperature both roots are one: the collapse is rejected, and the
  // continuation toward it stops at the closest approach with flag 0.
  start_at(250, 2.2e5);
  blocks.contrl.vstart[4] = psat(250);
  const double Tc = fluid_module::store.tc;
  int flag = -1;
  std::string msg;
  phase_equilib(Tc + 20, flag, msg);
  EXPECT_EQ(msg, "Closest approach reached...");
  EXPECT_EQ(flag, 0);
  EXPECT_LT(blocks.contrl.vstart[3], Tc);  // the last accepted state
  EXPECT_GT(blocks.contrl.vstart[3], Tc - 5);
  start_at(Tc + 20, 5e6);
  objective_ctrl(flag);
  EXPECT_EQ(flag, 0);
}

TEST(LegacyVle, OneUnknownOnly) {
  // The residual has one equation: any other number of unknowns answers flag 0 without a solve.
  start_at(250, 2.2e5);
  blocks.contrl.vstart[4] = psat(250);
  blocks.contrl.nunk = 2;
  blocks.systm.p = -1;
  int flag = -1;
  objective_ctrl(flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(blocks.systm.p, -1);  // nothing evaluated
  std::string msg;
  phase_equilib(260, flag, msg);
  EXPECT_EQ(msg, "Closest approach reached...");
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(blocks.contrl.vstart[3], 250);
}

TEST(LegacyVle, ZeroTargetIsReached) {
  // A stepped variable other than T or P (element 1 of the start record) toward 0: absolute
  // arrival test, and the variable advances like any other.
  start_at(250, 2.2e5);
  blocks.contrl.vstart[4] = psat(250);
  blocks.contrl.specstep = 'x';
  blocks.contrl.vstart[0] = 0.5;
  int flag = -1;
  std::string msg;
  phase_equilib(0, flag, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(blocks.contrl.vstart[0], 0);
}

}  // namespace
