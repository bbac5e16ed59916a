// Critical points of pure fluids and mixtures, pure-fluid saturation, the
// validity range and the secondary properties, on the shipped component records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chainpolar/eos/calc_hsu_module.hpp"
#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/equilibrium/calc_psat_tsat.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/eos/cp0_module.hpp"
#include "chainpolar/equilibrium/critical_point_module.hpp"
#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/fixtures.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/states/range_module.hpp"
#include "chainpolar/real_fluids.hpp"

namespace {

using namespace chainpolar_test;
using fluid_module::store;

constexpr double kNa = -8888.8;
constexpr double kC = 6.022045e-7;

// The records of `names` from data/fluids as the set-up puts them into the store
// (no pair parameters), composition z (equal fractions when empty).
void load(const std::vector<std::string>& names, std::vector<double> z = {}) {
  load_records(names);
  fluid_module::Store& s = store;
  s.is_simp = false;
  if (z.empty()) z.assign(s.n, 1.0 / s.n);
  for (int i = 0; i < s.n; ++i) s.z[i] = z[i];
  setup();
}

// Set-up of a pure fluid as the library does it: critical point, then range.
void setup_pure(const std::string& name) {
  load({name});
  std::string msg;
  critical_point_module::critpoint(msg);
  ASSERT_EQ(msg, "No errors") << name;
  range_module::calc_ptrange(msg);
}

// ---------------------------------------------------------------- critical points

struct CritCase {
  const char* name;
  double tc_exp, pc_exp;  // measured critical point [K, MPa] (RPP4); 0: not compared
  double tc_max, pc_tol;  // largest model/measured tc ratio, relative pc band
};
// PC-SAFT parameters fitted to vapour pressures and liquid densities put the
// model's critical point a few per cent above the measured one.
const CritCase kCrit[] = {
    {"methane", 190.4, 4.6, 1.05, 0.15},
    {"propane", 369.8, 4.25, 1.05, 0.15},
    {"n-butane", 425.2, 3.8, 1.05, 0.15},
    {"water", 647.3, 22.12, 1.09, 0.7},  // association: the 2B set overshoots most
    {"acetone", 508.1, 4.70, 1.05, 0.25},  // dipolar
    {"hydrogen", 0, 0, 0, 0},  // its parameter set gives about 24.6 K (measured 33.2 K)
};

TEST(CriticalPoint, InflectionWithZeroSlopeAtTcAndRhoc) {
  for (const CritCase& c : kCrit) {
    SCOPED_TRACE(c.name);
    setup_pure(c.name);
    EXPECT_EQ(store.tci[0], store.tc);
    EXPECT_EQ(store.pci[0], store.pc);
    double eta = 0;
    eos_base::calc_eta_rho(1, store.z.data(), 1, store.tc, store.rhoc * kC, eta);
    double P = 0, P1 = 0, P2 = 0, P3 = 0;
    calc_p_module::calc_p_deta(1, 1, store.tc, eta, P, P1, P2, P3);
    // Scale of the derivatives: pc / eta^k.
    EXPECT_LT(std::fabs(P1) * eta / store.pc, 1e-6);
    EXPECT_LT(std::fabs(P2) * eta * eta / store.pc, 1e-5);
    EXPECT_NEAR(P / store.pc, 1.0, 1e-6);
    // Away from the critical temperature the slope at the inflection changes sign.
    double Pa = 0, Pb = 0;
    calc_p_module::calc_p_deta(1, 1, store.tc - 2, eta, Pa, P1, P2, P3);
    calc_p_module::calc_p_deta(1, 1, store.tc + 2, eta, Pb, P2, P3, P3);
    EXPECT_LT(P1, 0);
    EXPECT_GT(P2, 0);
    if (c.tc_exp == 0) continue;
    EXPECT_GT(store.tc, c.tc_exp);
    EXPECT_LT(store.tc / c.tc_exp, c.tc_max);
    EXPECT_NEAR(store.pc / (c.pc_exp * 1e6), 1.0, c.pc_tol);
  }
}

TEST(CriticalPoint, StartValues) {
  load({"methane"});
  struct Case {
    const char* name;
    double omega, T0, P0;
  } cases[] = {
      {"hydrogen", 0.5, 50, 4e6},         {"hydrogen   ", 0.5, 50, 4e6},
      {"Hydrogen", 0.5, 500, 5e6},        {"hydrogenx", 0.0, 150, 5e6},
      {"methane", 0.011, 157.7, 5e6},     {"x", 0.928, 799.6, 5e6},
      {"x", 0.9286, 800, 5e6},            {"x", 2.0, 800, 5e6},
  };
  for (const Case& c : cases) {
    store.compname[0] = c.name;
    store.omega[0] = c.omega;
    double T0 = 0, P0 = 0;
    critical_point_module::start_values(1, T0, P0);
    EXPECT_NEAR(T0, c.T0, 1e-9) << c.name << " " << c.omega;
    EXPECT_EQ(P0, c.P0) << c.name;
  }
}

// A record whose iteration from its start values fails (m 1.5876, sigma 3.7106 A,
// eps/k 342.08 K: "density iteration 1 not converged" with omega 0 or 0.1), or
// settles on the inflection of the dense-branch loop of a low temperature
// (eps/k 330 K with omega 0: 149.8 K and 1447 MPa, reported as found). The
// search restarts by bracketing the temperature at which the isotherm's least
// slope vanishes. Without association or polar terms k tc/eps and
// pc sigma^3/eps depend on m alone, so every row gives the ratios of the row
// that converges from its start values.
TEST(CriticalPoint, SearchRestartsWhereTheIterationFails) {
  load({"propane"});
  auto crit = [](double omega, double eps) {
    store.mseg[0] = 1.5876;
    store.sigma[0] = 3.7106;
    store.epsil[0] = eps;
    store.omega[0] = omega;
    std::string msg;
    critical_point_module::critpoint(msg);
    EXPECT_EQ(msg, "No errors") << omega << " " << eps;
  };
  crit(0.2, 342.08);  // converges from its start values
  const double t_ref = store.tc / 342.08, p_ref = store.pc / 342.08;
  ASSERT_GT(store.tc, 500);
  struct Case {
    double omega, eps;
  } cases[] = {{0.0, 342.08}, {0.1, 342.08}, {0.0, 330}, {0.2, 330}, {0.0, 360}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "omega " << c.omega << " eps/k " << c.eps);
    crit(c.omega, c.eps);
    EXPECT_NEAR(store.tc / c.eps / t_ref, 1.0, 1e-8);
    EXPECT_NEAR(store.pc / c.eps / p_ref, 1.0, 1e-6);
    EXPECT_EQ(store.tci[0], store.tc);
    // The critical density: an inflection with zero slope (scaled as above).
    double eta = 0, P = 0, P1 = 0, P2 = 0, P3 = 0;
    eos_base::calc_eta_rho(1, store.z.data(), 1, store.tc, store.rhoc * kC, eta);
    EXPECT_LT(eta, 0.3);
    calc_p_module::calc_p_deta(1, 1, store.tc, eta, P, P1, P2, P3);
    EXPECT_LT(std::fabs(P1) * eta / store.pc, 1e-6);
    EXPECT_LT(std::fabs(P2) * eta * eta / store.pc, 1e-5);
    EXPECT_NEAR(P / store.pc, 1.0, 1e-6);
  }
}

// A component with repulsive dispersion has no critical point.
void break_component(int i) { store.epsil[i] = -100; }

TEST(CriticalPoint, FailedPureFluidKeepsItsStartValues) {
  load({"propane"});
  break_component(0);
  store.rhoc = 1234.5;
  std::string msg;
  critical_point_module::critpoint(msg);
  EXPECT_EQ(msg, critical_point_module::kDensity1);
  EXPECT_NEAR(store.tc, 150 + 700 * 0.153, 1e-9);
  EXPECT_EQ(store.pc, 5e6);
  EXPECT_EQ(store.tci[0], store.tc);
  EXPECT_EQ(store.pci[0], 5e6);
  EXPECT_EQ(store.rhoc, 1234.5);
}

TEST(CriticalPoint, MixtureWhoseSecondComponentFails) {
  setup_pure("methane");
  const double tc1 = store.tc, pc1 = store.pc, rhoc1 = store.rhoc;
  load({"methane", "propane", "n-butane"});
  break_component(1);
  std::string msg;
  critical_point_module::critpoint(msg);
  EXPECT_NE(msg, "No errors");
  EXPECT_EQ(store.tci[0], tc1);
  EXPECT_EQ(store.pci[0], pc1);
  EXPECT_NEAR(store.tci[1], 150 + 700 * 0.153, 1e-9);
  EXPECT_EQ(store.pci[1], 5e6);
  EXPECT_EQ(store.tci[2], kNa);
  EXPECT_EQ(store.pci[2], kNa);
  EXPECT_EQ(store.tc, store.tci[1]);
  EXPECT_EQ(store.pc, 5e6);
  EXPECT_EQ(store.rhoc, rhoc1);

  // The first component failing leaves rhoc at -8888.8.
  load({"propane", "methane"});
  break_component(0);
  critical_point_module::critpoint(msg);
  EXPECT_NE(msg, "No errors");
  EXPECT_EQ(store.rhoc, kNa);
  EXPECT_EQ(store.tci[1], kNa);
}

TEST(CriticalPoint, PseudoCriticalPointOfAMixture) {
  setup_pure("methane");
  const double tc1 = store.tc, pc1 = store.pc;
  setup_pure("propane");
  const double tc2 = store.tc, pc2 = store.pc;
  // Weights as stored, not normalised.
  for (const std::vector<double>& z : {std::vector<double>{0.5, 0.5}, {0.3, 0.6}}) {
    load({"methane", "propane"}, z);
    std::string msg;
    critical_point_module::critpoint(msg);
    EXPECT_EQ(msg, "No errors");
    EXPECT_EQ(store.tci[0], tc1);
    EXPECT_EQ(store.tci[1], tc2);
    EXPECT_EQ(store.pci[0], pc1);
    EXPECT_EQ(store.pci[1], pc2);
    EXPECT_DOUBLE_EQ(store.tc, z[0] * tc1 + z[1] * tc2);
    EXPECT_DOUBLE_EQ(store.pc, z[0] * pc1 + z[1] * pc2);
    double v = 0;
    calc_vrho_module::calc_v(store.tc, store.pc, 2, v, msg);
    EXPECT_DOUBLE_EQ(store.rhoc, 1 / v);
  }
}

// ---------------------------------------------------------------- saturation

TEST(Saturation, RangeTextsAndTheCriticalPoint) {
  setup_pure("propane");
  using namespace calc_psat_tsat;
  double r = 0;
  std::string msg;
  calc_psat(store.tlowest - 1e-6, r, msg);
  EXPECT_EQ(msg, kTempLow);
  EXPECT_EQ(r, kNa);
  calc_psat(store.tc + 1e-6, r, msg);
  EXPECT_EQ(msg, kTempHigh);
  EXPECT_EQ(r, kNa);
  calc_tsat(0.0999, r, msg);
  EXPECT_EQ(msg, kPresLow);
  EXPECT_EQ(r, kNa);
  calc_tsat(store.pc + 1e-6, r, msg);
  EXPECT_EQ(msg, kPresHigh);
  EXPECT_EQ(r, kNa);
  calc_psat(store.tc + 5e-9, r, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(r, store.pc);
  calc_tsat(store.pc - 5e-9, r, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(r, store.tc);
  // The lowest temperature itself is accepted.
  calc_psat(store.tlowest, r, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_GT(r, 0);
}

struct SatCase {
  const char* name;
  double tb;  // measured normal boiling point [K] (RPP4)
};
const SatCase kSat[] = {{"methane", 111.6}, {"propane", 231.1}, {"n-butane", 272.7}, {"water", 373.2},
                        {"acetone", 329.2}};

TEST(Saturation, EqualFugacitiesAndTheInverse) {
  for (const SatCase& c : kSat) {
    setup_pure(c.name);
    // From just above the lowest temperature to near tc (where the start at 0.1 Pa
    // has only the vapour-like root and the pressure rises by halving first).
    for (double f : {0.0, 0.3, 0.6, 0.9, 0.95, 0.99}) {
      const double T = store.tlowest + 1 + f * (store.tc - store.tlowest - 1);
      SCOPED_TRACE(std::string(c.name) + " T=" + std::to_string(T));
      double P = 0, Ts = 0;
      std::string msg;
      calc_psat_tsat::calc_psat(T, P, msg);
      ASSERT_EQ(msg, "No errors");
      double ll = 0, lv = 0, rl = 0, rv = 0;
      calc_lnphi_module::calc_lnphi_rho_pure(T, P, ll, lv, rl, rv);
      EXPECT_GT(rl, rv * (1 + 1e-6));
      EXPECT_NEAR(ll, lv, 1e-9);
      calc_psat_tsat::calc_tsat(P, Ts, msg);
      ASSERT_EQ(msg, "No errors");
      EXPECT_NEAR(Ts, T, 1e-7);
    }
  }
}

// Records whose lowest temperature lies far below tc: the published propane set
// (the shipped parameters) with Tmin 50 K, and 1-butene (m 2.2864, sigma 3.6431,
// eps/k 222.0) with 60 K. Near a quarter of tc the saturation pressure lies far
// below the start 0.1 Pa, and the liquid start of the density search can leave
// the dense side: propane's saturation pressure at 85.525 K was 0.0395 Pa (equal
// fugacities: 1.674e-4 Pa), at 91-93 K the two phases were one, and a scan of
// 1 K steps found 13 wrong and 16 refused temperatures (1-butene: 13 and 22).
struct FarRecord {
  const char* name;
  double m, sigma, eps, tmin, tmax;
};
const FarRecord kFar[] = {{"propane", 2.0020, 3.6184, 208.11, 50, 150}, {"1-butene", 2.2864, 3.6431, 222.0, 60, 170}};

void setup_far(const FarRecord& r) {
  load({"propane"});
  store.mseg[0] = r.m;
  store.sigma[0] = r.sigma;
  store.epsil[0] = r.eps;
  std::string msg;
  critical_point_module::critpoint(msg);
  ASSERT_EQ(msg, "No errors") << r.name;
  store.tmin[0] = r.tmin;
  store.tmax[0] = r.tmax;
  range_module::calc_ptrange(msg);
}

// Every temperature of the range: two distinct phases (either side of the
// critical density) with equal fugacities, at a pressure that rises with T.
TEST(Saturation, FarBelowTheCriticalPointEveryTemperatureIsAnEquilibrium) {
  const double x[1] = {1.0};
  for (const FarRecord& r : kFar) {
    setup_far(r);
    double last = 0;
    for (double T = r.tmin; T <= r.tmax; T += 1) {
      SCOPED_TRACE(testing::Message() << r.name << " " << T << " K");
      double P = 0, vl = 0, vv = 0;
      std::string msg;
      calc_psat_tsat::calc_psat(T, P, msg);
      ASSERT_EQ(msg, "No errors");
      EXPECT_GT(P, last);
      EXPECT_LT(P, store.pc);
      last = P;
      calc_vrho_module::calc_v(T, P, 1, vl, msg);
      EXPECT_EQ(msg, "No errors");
      calc_vrho_module::calc_v(T, P, 2, vv, msg);
      EXPECT_EQ(msg, "No errors");
      const double rl = kC / vl, rv = kC / vv, rc = kC * store.rhoc;
      EXPECT_GT(rl, rc);
      EXPECT_LT(rv, rc);
      double ll = 0, lv = 0;
      calc_lnphi_module::calc_lnphi_tprho(1, x, T, P, rl, &ll);
      calc_lnphi_module::calc_lnphi_tprho(1, x, T, P, rv, &lv);
      EXPECT_NEAR(ll, lv, 1e-8);
    }
  }
  // Propane at 85.525 K: 1.674e-4 Pa (equal fugacities on the library's own ln phi).
  setup_far(kFar[0]);
  double P = 0;
  std::string msg;
  calc_psat_tsat::calc_psat(85.525, P, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_NEAR(P, 1.674e-4, 0.001e-4);
}

// The liquid-like root far below tc: at 104 K and 1 bar the search from the
// liquid start left the dense side and answered the gas-like root (200.76
// mol/m3, the liquid's is some 16,300); both starts gave the same volume.
TEST(Saturation, FarBelowTheCriticalPointTheLiquidRootIsALiquid) {
  setup_far(kFar[0]);
  for (double T : {55.0, 80.0, 94.0, 104.0, 120.0, 150.0})
    for (double P : {1e-3, 1e3, 1e5, 1e7}) {
      SCOPED_TRACE(testing::Message() << T << " K " << P << " Pa");
      double vl = 0;
      std::string msg;
      calc_vrho_module::calc_v(T, P, 1, vl, msg);
      EXPECT_EQ(msg, "No errors");
      EXPECT_GT(1 / vl, 15000.0);
      EXPECT_LT(1 / vl, 18000.0);
      // The root of P (a liquid's pressure moves by some 4e9 Pa per unit packing
      // fraction: the search's step limit 1e-12 leaves a few mPa).
      double pl = 0;
      calc_p_module::calc_p(T, vl, pl);
      EXPECT_NEAR(pl, P, 1e-8 * P + 0.01);
      // The pure-fluid pair of ln phi takes the same liquid root.
      double ll = 0, lv = 0, rl = 0, rv = 0;
      calc_lnphi_module::calc_lnphi_rho_pure(T, P, ll, lv, rl, rv);
      EXPECT_NEAR(rl, kC / vl, 1e-9 * rl);
    }
}

TEST(Saturation, NormalBoilingPointsAgreeWithMeasurement) {
  for (const SatCase& c : kSat) {
    setup_pure(c.name);
    double Tb = 0;
    std::string msg;
    calc_psat_tsat::calc_tsat(101325, Tb, msg);
    EXPECT_EQ(msg, "No errors");
    EXPECT_NEAR(Tb / c.tb, 1.0, 0.01) << c.name << " " << Tb;
  }
}

TEST(Saturation, ClausiusClapeyron) {
  for (const char* name : {"propane", "water"}) {
    setup_pure(name);
    for (double f : {0.2, 0.7, 0.95}) {
      const double T = store.tlowest + f * (store.tc - store.tlowest);
      SCOPED_TRACE(std::string(name) + " T=" + std::to_string(T));
      const double dT = 1e-4 * T;
      double P = 0, Pp = 0, Pm = 0;
      std::string msg;
      calc_psat_tsat::calc_psat(T, P, msg);
      calc_psat_tsat::calc_psat(T + dT, Pp, msg);
      calc_psat_tsat::calc_psat(T - dT, Pm, msg);
      const double dPdT = (Pp - Pm) / (2 * dT);
      double vl = 0, vv = 0, hl = 0, hv = 0, s = 0, u = 0;
      calc_vrho_module::calc_v(T, P, 1, vl, msg);
      calc_vrho_module::calc_v(T, P, 2, vv, msg);
      calc_hsu_module::calc_hsu(T, P, vl, hl, s, u, msg);
      calc_hsu_module::calc_hsu(T, P, vv, hv, s, u, msg);
      EXPECT_NEAR(dPdT / ((hv - hl) / (T * (vv - vl))), 1.0, 1e-5);
    }
  }
}

// omega = -1 puts the Wilson estimate at pc (pressure) and at 0 K (temperature):
// both solvers then run from their own starts, 0.1 Pa and tlowest.
TEST(Saturation, WilsonStartGivesTheSameResultAsTheOwnStart) {
  for (const SatCase& c : kSat) {
    setup_pure(c.name);
    const double omega = store.omega[0];
    for (double f : {0.0, 0.5, 0.9}) {
      const double T = store.tlowest + 1 + f * (store.tc - store.tlowest - 1);
      SCOPED_TRACE(std::string(c.name) + " T=" + std::to_string(T));
      double P_fast = 0, P_own = 0, T_fast = 0, T_own = 0;
      std::string msg;
      store.omega[0] = omega;
      calc_psat_tsat::calc_psat(T, P_fast, msg);
      ASSERT_EQ(msg, "No errors");
      calc_psat_tsat::calc_tsat(P_fast, T_fast, msg);
      ASSERT_EQ(msg, "No errors");
      store.omega[0] = -1;
      calc_psat_tsat::calc_psat(T, P_own, msg);
      ASSERT_EQ(msg, "No errors");
      calc_psat_tsat::calc_tsat(P_fast, T_own, msg);
      ASSERT_EQ(msg, "No errors");
      store.omega[0] = omega;
      EXPECT_NEAR(P_fast / P_own, 1.0, 1e-9);
      EXPECT_NEAR(T_fast / T_own, 1.0, 1e-9);
    }
  }
}

TEST(Saturation, NearTheCriticalPoint) {
  setup_pure("propane");
  double P = 0, T = 0;
  std::string msg;
  calc_psat_tsat::calc_psat(store.tc - 0.5, P, msg);
  ASSERT_EQ(msg, "No errors");
  // From the Wilson estimate the temperature converges.
  calc_psat_tsat::calc_tsat(P, T, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_NEAR(T, store.tc - 0.5, 1e-7);
  // From tlowest the iteration spends its 26 evaluations between halving and
  // Newton steps; the temperature is then bracketed below tc on the saturation
  // pressure, and found.
  store.omega[0] = -1;
  calc_psat_tsat::calc_tsat(P, T, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_NEAR(T, store.tc - 0.5, 1e-7);
}

// Water: close to tc the pressure window in which both density roots exist
// narrows, and the iteration lost them from 0.998 tc on ("No convergence
// calculating saturation pressure..."). Up to 0.9999 tc: both roots at the
// answer have equal ln phi, the saturation temperature of the answer gives T
// back, and the slope of the line is the Clapeyron slope (s_v - s_l)/(v_v - v_l)
// of its two phases.
TEST(Saturation, WaterUpToTheCriticalPoint) {
  setup_pure("water");
  const double tc = store.tc;
  ASSERT_NEAR(tc, 697.378, 1e-3);
  double last = 0;
  std::string msg;
  for (double r : {0.99, 0.995, 0.998, 0.999, 0.9995, 0.9999}) {
    SCOPED_TRACE(r);
    const double T = r * tc;
    double P = 0;
    calc_psat_tsat::calc_psat(T, P, msg);
    ASSERT_EQ(msg, "No errors");
    EXPECT_GT(P, last);
    EXPECT_LT(P, store.pc);
    last = P;
    double ll = 0, lv = 0, rl = 0, rv = 0;
    calc_lnphi_module::calc_lnphi_rho_pure(T, P, ll, lv, rl, rv);
    EXPECT_GT(rl, 1.01 * rv);
    EXPECT_NEAR(ll, lv, 1e-8);
    double Ts = 0;
    calc_psat_tsat::calc_tsat(P, Ts, msg);
    ASSERT_EQ(msg, "No errors");
    EXPECT_NEAR(Ts / T, 1.0, 1e-9);
    const double dT = 1e-3;
    double Pa = 0, Pb = 0;
    calc_psat_tsat::calc_psat(T - dT, Pa, msg);
    calc_psat_tsat::calc_psat(T + dT, Pb, msg);
    double hl = 0, sl = 0, ul = 0, hv = 0, sv = 0, uv = 0;
    const double vl = kC / rl, vv = kC / rv;
    calc_hsu_module::calc_hsu(T, P, vl, hl, sl, ul, msg);
    calc_hsu_module::calc_hsu(T, P, vv, hv, sv, uv, msg);
    EXPECT_NEAR((Pb - Pa) / (2 * dT) / ((sv - sl) / (vv - vl)), 1.0, 1e-5);
  }
  // The reported state: 695.983 K (0.998 tc).
  double P = 0;
  calc_psat_tsat::calc_psat(695.983, P, msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_NEAR(P, 36.1e6, 0.1e6);
}

// ---------------------------------------------------------------- range, secondary properties

TEST(Range, PureAndMixtureLimits) {
  std::string msg = "x";
  load({"propane"});
  range_module::calc_ptrange(msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(store.tlowest, 147.9);
  EXPECT_EQ(store.thighest, 1000.0);
  EXPECT_EQ(store.plowest, 1.0);
  EXPECT_EQ(store.plowest_bub, 1.0);
  EXPECT_EQ(store.phighest, 5e7);
  load({"methane", "propane", "water"});
  store.tmax[2] = 900;
  range_module::calc_ptrange(msg);
  EXPECT_EQ(store.tlowest, std::max({store.tmin[0], store.tmin[1], store.tmin[2]}));
  EXPECT_EQ(store.thighest, 900.0);
  EXPECT_EQ(store.plowest, 1000.0);
  EXPECT_EQ(store.plowest_bub, 1000.0);
  EXPECT_EQ(store.phighest, 5e7);
  // Ranges that do not overlap are not refused.
  store.tmin[0] = 950;
  store.tmax[1] = 400;
  range_module::calc_ptrange(msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(store.tlowest, 950.0);
  EXPECT_EQ(store.thighest, 400.0);
}

TEST(Secondary, DerivativesAgreeWithDifferencesAndTheIdealGasLimit) {
  struct Case {
    std::vector<std::string> names;
    std::vector<double> x;
    double T, rho;
  } cases[] = {
      {{"propane"}, {1.0}, 300, 0.0085},          // liquid
      {{"propane"}, {1.0}, 300, 0.0003},          // vapour
      {{"water"}, {1.0}, 450, 0.028},             // associating liquid
      {{"methane", "propane"}, {0.3, 0.7}, 250, 0.008},
      {{"acetone", "n-butane"}, {0.4, 0.6}, 350, 0.001},
  };
  for (const Case& c : cases) {
    load(c.names, c.x);
    SCOPED_TRACE(c.names[0] + " T=" + std::to_string(c.T));
    const int n = static_cast<int>(c.x.size());
    const double* x = c.x.data();
    double cv, pT, pv, pTT, pvv, pTv, cvT;
    range_module::calc_sectmdprop(n, x, c.T, c.rho, cv, pT, pv, pTT, pvv, pTv, cvT);
    double cv_ref = 0;
    calc_hsu_module::calc_cv(n, x, c.T, c.rho, cv_ref);
    EXPECT_NEAR(cv / cv_ref, 1.0, 1e-12);
    // P(T, v) and cv(T, v) by central differences.
    auto P = [&](double T, double v) {
      double p = 0;
      calc_p_module::calc_p_rho(n, x, T, kC / v, p);
      return p;
    };
    auto CV = [&](double T) {
      double r = 0;
      calc_hsu_module::calc_cv(n, x, T, c.rho, r);
      return r;
    };
    const double v = kC / c.rho, hT = 1e-3 * c.T, hv = 1e-4 * v;
    const double p0 = P(c.T, v);
    const double scale = std::fabs(p0) + 1e5;
    EXPECT_NEAR(pT, (P(c.T + hT, v) - P(c.T - hT, v)) / (2 * hT), 1e-6 * std::fabs(pT));
    EXPECT_NEAR(pTT, (P(c.T + hT, v) - 2 * p0 + P(c.T - hT, v)) / (hT * hT), 1e-4 * std::fabs(pTT) + 1e-6 * scale / c.T / c.T);
    EXPECT_NEAR(pv, (P(c.T, v + hv) - P(c.T, v - hv)) / (2 * hv), 1e-6 * std::fabs(pv));
    EXPECT_NEAR(pvv, (P(c.T, v + hv) - 2 * p0 + P(c.T, v - hv)) / (hv * hv), 1e-4 * std::fabs(pvv));
    const double cross = (P(c.T + hT, v + hv) - P(c.T + hT, v - hv) - P(c.T - hT, v + hv) + P(c.T - hT, v - hv)) /
                         (4 * hT * hv);
    EXPECT_NEAR(pTv, cross, 1e-5 * std::fabs(pTv));
    EXPECT_NEAR(cvT, (CV(c.T + hT) - CV(c.T - hT)) / (2 * hT), 1e-4 * std::fabs(cvT) + 1e-8);
    double cvT_ref = 0;
    calc_hsu_module::calc_dcv_dt(n, x, c.T, c.rho, cvT_ref);
    EXPECT_NEAR(cvT, cvT_ref, 1e-9 * std::fabs(cvT_ref) + 1e-12);

    // Ideal-gas limit.
    const double rho = 1e-12, vi = kC / rho, T = c.T;
    range_module::calc_sectmdprop(n, x, T, rho, cv, pT, pv, pTT, pvv, pTv, cvT);
    double pi = 0;
    calc_p_module::calc_p_rho(n, x, T, rho, pi);
    EXPECT_NEAR(cv, cp0_module::calc_cp0mix(n, x, T) - 8.31441, 1e-6);
    EXPECT_NEAR(pT / (pi / T), 1.0, 1e-8);
    EXPECT_NEAR(pv / (-pi / vi), 1.0, 1e-8);
    EXPECT_NEAR(pvv / (2 * pi / (vi * vi)), 1.0, 1e-8);
    EXPECT_NEAR(pTv / (-pi / (T * vi)), 1.0, 1e-8);
    EXPECT_LT(std::fabs(pTT), 1e-7 * pi / (T * T));
  }
}

}  // namespace
