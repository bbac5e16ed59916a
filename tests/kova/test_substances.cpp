// The water and ammonia routine sets: their correlations at the points where the formulas are
// exact, published property values, the reference state, thermodynamic identities and the
// closed-form derivatives against Ridders' extrapolated differences.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "kova/kova.hpp"
#include "kova/kova_state.hpp"

using namespace kova;
using kova_test::rel;

namespace {

struct Routines {
  const char* name;
  int code;
  PRout p;
  CRout c;
  CRout ridders;
};
const Routines kWaterSet{"water", 10, ph2oyy, ch2oyy, ch2oyy_ridders};
const Routines kAmmoniaSet{"ammonia", 11, pnh3yy, cnh3yy, cnh3yy_ridders};

// States (T, v) over liquid, vapour and supercritical regions of each substance.
struct TV {
  double T, v;
};
const TV kWaterGrid[] = {{280, 0.001}, {300, 0.00099}, {373.15, 0.00104}, {450, 0.0011},
                         {600, 0.0015}, {640, 0.0025}, {650, 0.0032}, {700, 0.004},
                         {373.15, 1.7},  {500, 0.05},   {800, 0.02},   {1073, 1.0}};
const TV kAmmoniaGrid[] = {{200, 0.00137}, {250, 0.0015}, {300, 0.0017}, {380, 0.0022},
                           {400, 0.004},   {420, 0.005},  {239.82, 1.1}, {350, 0.05},
                           {600, 0.1},     {673, 0.5}};

double pressure(PRout p, double T, double v) {
  double P, u, h, s;
  p(T, P, v, u, h, s);
  return P;
}
double energy(PRout p, double T, double v) {
  double P, u, h, s;
  p(T, P, v, u, h, s);
  return u;
}
double entropy(PRout p, double T, double v) {
  double P, u, h, s;
  p(T, P, v, u, h, s);
  return s;
}

}  // namespace

TEST(KovaWater, CorrelationsAtTheirExactPoints) {
  double ps, dps;
  sh2oyy(647.286, ps, dps);
  EXPECT_EQ(ps, 2.2088e7);  // X = 0 at the correlation's own critical temperature
  sh2oyy(338.15, ps, dps);  // b = 0: g = 741.9242
  EXPECT_DOUBLE_EQ(ps, 2.2088e7 * std::exp(0.01 * (338.15 - 647.286) * 741.9242 / 338.15));
  double vl;
  for (double T : {647.286, 650.0, 700.0}) {
    lh2oyy(T, vl);
    EXPECT_DOUBLE_EQ(vl, 1.0 / 317.0) << T;
  }
  double vv;
  vh2oyy(647.286, vv);
  EXPECT_DOUBLE_EQ(vv, 1.0 / 317.0);
  double R, Tc, pc, vc, Tmin, Tmax, vmin;
  wh2oyy(R, Tc, pc, vc, Tmin, Tmax, vmin);
  EXPECT_EQ(R, 461.51);
  EXPECT_EQ(Tc, 647.286);
  EXPECT_EQ(pc, 22089000.0);
  EXPECT_EQ(vc, 1.0 / 317.0);
  EXPECT_EQ(Tmin, 273.0);
  EXPECT_EQ(Tmax, 1073.15);
  EXPECT_EQ(vmin, 0.00099);
}

TEST(KovaAmmonia, CorrelationsAtTheirExactPoints) {
  double cv0, u0, s0;
  gnh3yy(200.0, cv0, u0, s0);
  EXPECT_NEAR(u0, 1381402.3, 1e-6);
  EXPECT_NEAR(s0, 6209.2055, 1e-9);
  double ps, dps;
  snh3yy(406.8, ps, dps);
  EXPECT_EQ(ps, 11627120.0);
  snh3yy(300.0, ps, dps);  // b = 0: f = -6.7232038
  EXPECT_DOUBLE_EQ(ps, 11627120.0 * std::exp(-6.7232038 * (406.8 - 300.0) / 300.0));
  double vl;
  for (double T : {406.8, 420.0}) {
    lnh3yy(T, vl);
    EXPECT_DOUBLE_EQ(vl, 1.0 / 237.63863) << T;
  }
  double R, Tc, pc, vc, Tmin, Tmax, vmin;
  wnh3yy(R, Tc, pc, vc, Tmin, Tmax, vmin);
  EXPECT_EQ(R, 488.20981);
  EXPECT_EQ(Tc, 406.8);
  EXPECT_EQ(pc, 11627000.0);
  EXPECT_EQ(vc, 1.0 / 237.64);
  EXPECT_EQ(Tmin, 200.0);
  EXPECT_EQ(Tmax, 673.15);
  EXPECT_EQ(vmin, 0.00135);
}

// The ideal-gas parts are the integrals of cv0: du0/dT = cv0 and ds0/dT = cv0 / T.
TEST(KovaSubstances, IdealGasPartsIntegrateTheirHeatCapacity) {
  for (GRout g : {gh2oyy, gnh3yy}) {
    for (double T : {210.0, 300.0, 500.0, 900.0}) {
      const double d = 1e-3;
      double cv0, ua, sa, ub, sb, c;
      g(T, cv0, c, c);
      g(T - d, c, ua, sa);
      g(T + d, c, ub, sb);
      EXPECT_NEAR((ub - ua) / (2 * d), cv0, 1e-5 * cv0) << T;
      EXPECT_NEAR((sb - sa) / (2 * d), cv0 / T, 1e-5 * cv0 / T) << T;
    }
  }
  // The P-v-T routine carries the same ideal-gas part: its dilute limit.
  double cv0, u0, s0, P, u, h, s;
  gh2oyy(500.0, cv0, u0, s0);
  ph2oyy(500.0, P, 1e10, u, h, s);
  EXPECT_NEAR(u, u0, 1e-5);
  EXPECT_NEAR(s, s0 - 461.51 * std::log(1e-10), 1e-8);
}

// The differences rho - 634, rho - 1000 and tau - 2.5 are zeroed when tiny: the results at
// those points agree with their neighbours.
TEST(KovaWater, ZeroedDifferencesAgreeWithNeighbours) {
  const double cases[][2] = {{400.0, 634.0}, {400.0, 1000.0}, {500.0, 634.0}, {350.0, 1000.0},
                             {400.0, 500.0}};
  for (const auto& c : cases) {
    const double T = c[0], v = 1.0 / c[1];
    double P0, u0, h0, s0, P1, u1, h1, s1;
    ph2oyy(T, P0, v, u0, h0, s0);
    ph2oyy(T * (1 + 1e-13), P1, v * (1 + 1e-13), u1, h1, s1);
    EXPECT_NEAR(P0, P1, 1e-9 * std::fabs(P1) + 1e-3) << T << " " << c[1];
    EXPECT_NEAR(u0, u1, 1e-9 * std::fabs(u1)) << T << " " << c[1];
    EXPECT_NEAR(s0, s1, 1e-9 * std::fabs(s1)) << T << " " << c[1];
  }
}

// Published saturation and single-phase values of water (within the equation's known
// deviations: 0.15 % in psat and v, 2 kJ/kg in h, 5 J/(kg K) in s) and of ammonia.
TEST(KovaSubstances, PublishedValues) {
  using kova_test::at_tp;
  using kova_test::at_tx;
  const auto wl = at_tx(373.15, 0.0, 10), wg = at_tx(373.15, 1.0, 10);
  EXPECT_NEAR(wg.P, 101418.0, 0.0015 * 101418.0);
  EXPECT_NEAR(wg.v, 1.67177, 0.0015 * 1.67177);
  EXPECT_NEAR(wg.h - wl.h, 2256.4e3, 2e3);
  EXPECT_NEAR(wg.s, 7354.1, 5.0);
  const auto w1 = at_tp(298.15, 1e5, 10);
  EXPECT_NEAR(w1.v, 0.00100296, 0.0015 * 0.00100296);
  EXPECT_NEAR(w1.h, 104.92e3, 2e3);
  const auto w2 = at_tp(573.15, 1e6, 10);
  EXPECT_NEAR(w2.v, 0.257988, 0.0015 * 0.257988);
  EXPECT_NEAR(w2.h, 3051.63e3, 2e3);
  EXPECT_NEAR(w2.s, 7124.62, 5.0);
  const auto al = at_tx(239.82, 0.0, 11), ag = at_tx(239.82, 1.0, 11);
  EXPECT_NEAR(ag.P, 101310.0, 0.001 * 101310.0);
  EXPECT_NEAR(ag.h - al.h, 1369.5e3, 0.001 * 1369.5e3);
}

// The saturated liquid at the reference temperature has u = 0 and s = 0: one check of the
// equation, the ideal-gas constants, the saturation slope and Clapeyron together.
TEST(KovaSubstances, ReferenceState) {
  for (auto [code, T] : {std::pair{10, 273.16}, std::pair{11, 200.0}}) {
    const auto l = kova_test::at_tx(T, 0.0, code);
    EXPECT_LT(std::fabs(l.u), 50.0) << code;
    EXPECT_LT(std::fabs(l.s), 0.1) << code;
  }
}

// 1000 cv = (du/dT)v, dcv/dT = d(1000 cv)/dT and (ds/dv)T = (dP/dT)v by central differences.
TEST(KovaSubstances, ThermodynamicIdentities) {
  auto check = [](const Routines& r, const TV* grid, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      const double T = grid[i].T, v = grid[i].v;
      double cv, lnphi, dPdT, dPdv, d2PdT2, d2Pdv2, d2PdTdv, dcvdT;
      int err;
      r.c(T, 0, v, 0.0, cv, lnphi, dPdT, dPdv, d2PdT2, d2Pdv2, d2PdTdv, dcvdT, err);
      ASSERT_EQ(err, 0);
      EXPECT_EQ(lnphi, -8888.8);
      const double dT = 1e-3 * T, dv = 1e-4 * v;
      const double dudT = (energy(r.p, T + dT, v) - energy(r.p, T - dT, v)) / (2 * dT);
      EXPECT_NEAR(1000 * cv, dudT, 1e-5 * dudT) << r.name << " " << T << " " << v;
      double cva, cvb, c;
      int e;
      const double dT2 = 1e-4 * T;
      r.c(T - dT2, 0, v, 0.0, cva, c, c, c, c, c, c, c, e);
      r.c(T + dT2, 0, v, 0.0, cvb, c, c, c, c, c, c, c, e);
      EXPECT_NEAR(dcvdT, 1000 * (cvb - cva) / (2 * dT2), 1e-4 * std::fabs(dcvdT) + 1e-6)
          << r.name << " " << T << " " << v;
      const double dsdv = (entropy(r.p, T, v + dv) - entropy(r.p, T, v - dv)) / (2 * dv);
      EXPECT_NEAR(dsdv, dPdT, 1e-5 * std::fabs(dPdT) + 1e-6) << r.name << " " << T << " " << v;
      const double dPdv_fd = (pressure(r.p, T, v + dv) - pressure(r.p, T, v - dv)) / (2 * dv);
      EXPECT_NEAR(dPdv, dPdv_fd, 1e-5 * std::fabs(dPdv)) << r.name << " " << T << " " << v;
    }
  };
  check(kWaterSet, kWaterGrid, std::size(kWaterGrid));
  check(kAmmoniaSet, kAmmoniaGrid, std::size(kAmmoniaGrid));
}

// The closed forms give Ridders' numbers within Ridders' own error: 1e-9 for first and 1e-6 for
// second derivatives, except in dense liquid ammonia, where the pressure is a small difference
// of large terms and rounding limits Ridders' differences to about 1e-8 and 1e-4.
TEST(KovaSubstances, ClosedFormDerivativesMatchRidders) {
  auto check = [](const Routines& r, const TV* grid, std::size_t n, double first, double second) {
    for (std::size_t i = 0; i < n; ++i) {
      const double T = grid[i].T, v = grid[i].v;
      double a[8], b[8];
      int ea, eb;
      r.c(T, 0, v, 1.0, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], ea);
      r.ridders(T, 0, v, 1.0, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], eb);
      ASSERT_EQ(ea, 0);
      ASSERT_EQ(eb, 0);
      const char* names[8] = {"cv", "lnphi", "dPdT", "dPdv", "d2PdT2", "d2Pdv2", "d2PdTdv", "dcvdT"};
      for (int k = 0; k < 8; ++k) {
        const double tol = (k < 4 ? first : second) * std::fabs(b[k]);
        EXPECT_NEAR(a[k], b[k], tol) << r.name << " " << names[k] << " at " << T << " " << v;
      }
    }
  };
  check(kWaterSet, kWaterGrid, std::size(kWaterGrid), 1e-9, 1e-6);
  check(kAmmoniaSet, kAmmoniaGrid + 2, std::size(kAmmoniaGrid) - 2, 1e-9, 1e-6);
  check(kAmmoniaSet, kAmmoniaGrid, 2, 1e-7, 1e-4);
}

TEST(KovaSubstances, DerivativeRoutinesAnswerTwoPhaseWithZeros) {
  for (const Routines* r : {&kWaterSet, &kAmmoniaSet}) {
    for (CRout c : {r->c, r->ridders}) {
      double o[8] = {1, 1, 1, 1, 1, 1, 1, 1};
      int err = 0;
      c(300.0, 0, 0.01, 0.5, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], err);
      EXPECT_EQ(err, 28) << r->name;
      for (double q : o) EXPECT_EQ(q, 0.0) << r->name;
    }
  }
}

namespace {
double quadratic(double x) { return 3.0 * x * x - 2.0 * x + 1.0; }
double constant(double) { return 5.0; }
int evaluations = 0;
double counted_quadratic(double x) {
  ++evaluations;
  return quadratic(x);
}
}  // namespace

TEST(KovaRidders, ExactOnAQuadraticAfterFourEvaluations) {
  for (auto f : {dfridr, dfridr2}) {
    double err = -1;
    evaluations = 0;
    EXPECT_EQ(f(counted_quadratic, 2.0, 0.5, err), 10.0);
    EXPECT_EQ(evaluations, 4);
    EXPECT_EQ(err, 0.0);
    EXPECT_EQ(f(constant, 2.0, 0.1, err), 0.0);
    EXPECT_EQ(err, 0.0);
  }
}

TEST(KovaRidders, ZeroStepSaysSoAndGivesNoDerivative) {
  testing::internal::CaptureStdout();
  double err = 0;
  const double d = dfridr(quadratic, 2.0, 0.0, err);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(err, 1e30);
  EXPECT_EQ(out, " h must be nonzero in dfridr\n");
}

// The module of closed-form derivatives of water's Q in rho and T, against differences of the
// evaluation with the guards.
TEST(KovaWater, QModuleDerivativesInDensityAndTemperature) {
  using namespace qh2o_module;
  for (auto [T, rho] : {std::pair{350.0, 900.0}, std::pair{600.0, 300.0}, std::pair{800.0, 50.0}}) {
    double tau, Q, Qt, Qr;
    qh2oyy(T, rho, tau, Q, Qt, Qr);
    double q;
    calc_q(T, rho, q);
    EXPECT_NEAR(q, Q, 1e-12 * std::fabs(Q));
    calc_dqdrho(T, rho, q);
    EXPECT_NEAR(q, Qr, 1e-12 * std::fabs(Qr));
    calc_dqdt(T, rho, q);
    EXPECT_NEAR(q, -tau / T * Qt, 1e-12 * std::fabs(q));
    // Each higher derivative against a central difference of the one below it.
    auto fd_T = [&](void (*f)(double, double, double&), double h) {
      double a, b;
      f(T + h, rho, a);
      f(T - h, rho, b);
      return (a - b) / (2 * h);
    };
    auto fd_rho = [&](void (*f)(double, double, double&), double h) {
      double a, b;
      f(T, rho + h, a);
      f(T, rho - h, b);
      return (a - b) / (2 * h);
    };
    const double hT = 1e-4 * T, hr = 1e-4 * rho;
    struct Pair {
      void (*f)(double, double, double&);
      double fd;
      const char* name;
    } pairs[] = {
        {calc_d2qdrho2, fd_rho(calc_dqdrho, hr), "d2qdrho2"},
        {calc_d3qdrho3, fd_rho(calc_d2qdrho2, hr), "d3qdrho3"},
        {calc_d2qdt2, fd_T(calc_dqdt, hT), "d2qdt2"},
        {calc_d3qdt3, fd_T(calc_d2qdt2, hT), "d3qdt3"},
        {calc_d2qdrhodt, fd_T(calc_dqdrho, hT), "d2qdrhodt"},
        {calc_d3qdrhodt2, fd_T(calc_d2qdrhodt, hT), "d3qdrhodt2"},
        {calc_d3qdrho2dt, fd_T(calc_d2qdrho2, hT), "d3qdrho2dt"},
    };
    for (const Pair& p : pairs) {
      double val;
      p.f(T, rho, val);
      EXPECT_NEAR(val, p.fd, 1e-5 * std::fabs(p.fd)) << p.name << " at " << T << " " << rho;
    }
  }
}

// Older names evaluate the same thing.
TEST(KovaWater, OlderNamesGiveTheSameResults) {
  double a[4], b[4];
  ph2oyy(500.0, a[0], 0.01, a[1], a[2], a[3]);
  ph2oyy_old(500.0, b[0], 0.01, b[1], b[2], b[3]);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k], b[k]);
  qh2oyy(500.0, 100.0, a[0], a[1], a[2], a[3]);
  qh2oyy_old(500.0, 100.0, b[0], b[1], b[2], b[3]);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k], b[k]);
}

// The P-v-T routines and the Q routines agree: P = rho R T (1 + rho Q + rho^2 dQ/drho).
TEST(KovaSubstances, PressureFromQ) {
  struct Case {
    PRout p;
    void (*q)(double, double, double&, double&, double&, double&);
    double R, T, rho;
  } cases[] = {{ph2oyy, qh2oyy, 461.51, 500.0, 20.0},
               {pnh3yy, qnh3yy, 488.20981, 300.0, 600.0}};
  for (const Case& c : cases) {
    double tau, Q, Qt, Qr, P, u, h, s;
    c.q(c.T, c.rho, tau, Q, Qt, Qr);
    c.p(c.T, P, 1.0 / c.rho, u, h, s);
    EXPECT_NEAR(P, c.rho * c.R * c.T * (1 + c.rho * Q + c.rho * c.rho * Qr), 1e-9 * P);
    EXPECT_NEAR(h, u + P / c.rho, 1e-9 * std::fabs(h));
  }
}
