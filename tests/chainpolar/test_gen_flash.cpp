// The general flash: the given pair P, T against the isothermal flash, round
// trips over the given pairs P-h, P-s, T-v and v-u for liquid, vapour,
// supercritical and two-phase states, the ideal-solution start, the step controls,
// the derivatives along the equilibrium, and the error codes with their messages.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "chainpolar/flash_fixtures.hpp"
#include "chainpolar/equilibrium/gen_flash.hpp"
#include "chainpolar/equilibrium/pt_flash.hpp"

namespace {

using namespace gen_flash;
using namespace flash_test;

constexpr double kR = 8.31441;

struct State {
  double T = 0, P = 0, v = 0, u = 0, h = 0, s = 0, q = 0;
  std::vector<double> x, y;
  std::string msg;
};

State ab_flash(int ispec, double in1, double in2) {
  State r;
  r.x.assign(store.n, 0);
  r.y.assign(store.n, 0);
  calc_ab_flash(ispec, in1, in2, r.T, r.P, r.v, r.u, r.h, r.s, r.q, r.x.data(), r.y.data(), r.msg);
  return r;
}

// ---------------------------------------------------------------- given P and T

TEST(GenFlash, PTEqualsTheIsothermalFlash) {
  struct Case {
    const char* name;
    bool ternary;
    double T, P;
  };
  const Case cases[] = {
      {"propane/n-butane 300 K 5 bar", false, 300, 5e5},
      {"propane/n-butane 320 K 9 bar", false, 320, 9e5},
      {"methane/propane/n-butane 300 K 10 bar", true, 300, 10e5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.ternary)
      load_ternary({0.1, 0.3, 0.6});
    else
      load_binary();
    std::vector<double> x(store.n), y(store.n);
    double q = 0;
    std::string msg;
    pt_flash::calc_pt_flash(c.T, c.P, x.data(), y.data(), q, msg);
    ASSERT_EQ(msg, "No errors");
    const State r = ab_flash(1, c.P, c.T);
    EXPECT_EQ(r.msg, "No errors");
    EXPECT_EQ(r.T, c.T);
    EXPECT_NEAR(r.P, c.P, 1e-9 * c.P);
    EXPECT_NEAR(r.q, q, 1e-7);
    for (int i = 0; i < store.n; ++i) {
      EXPECT_NEAR(r.x[i], x[i], 1e-7) << i;
      EXPECT_NEAR(r.y[i], y[i], 1e-7) << i;
    }
    // The Newton solvers report the phase amounts of their last iteration: the
    // balance holds to the size of the last step.
    expect_split(r.x, r.y, r.q, c.T, c.P / 1e5, 1e-7, 1e-9);
  }
}

// ---------------------------------------------------------------- round trips

TEST(GenFlash, RoundTripsOverEveryGivenPair) {
  struct Case {
    const char* name;
    double z1, T, P;
    int phases;
    bool ternary = false;
  };
  const Case cases[] = {
      {"compressed liquid", 0.5, 300, 30e5, 1},
      {"liquid near the bubble point", 0.5, 280, 10e5, 1},
      {"vapour", 0.5, 350, 2e5, 1},
      {"vapour at low pressure", 0.5, 300, 0.5e5, 1},
      {"vapour just past the dew point", 0.5, 300, 4e5, 1},
      {"supercritical", 0.5, 450, 60e5, 1},
      {"two-phase", 0.5, 300, 5e5, 2},
      {"two-phase, propane-rich", 0.8, 300, 8e5, 2},
      {"two-phase near the dew point", 0.5, 300, 4.2e5, 2},
      {"two-phase near the bubble point", 0.5, 300, 5.7e5, 2},
      {"cold liquid at low pressure", 0.5, 250, 3e5, 1},
      {"ternary two-phase", 0.1, 300, 10e5, 2, true},
      {"ternary two-phase, cold", 0.1, 260, 12e5, 2, true},
      {"ternary vapour", 0.1, 360, 5e5, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.ternary)
      load_ternary({c.z1, 0.3, 0.7 - c.z1});
    else
      load_binary(c.z1);
    const State a = ab_flash(1, c.P, c.T);
    ASSERT_EQ(a.msg, "No errors");
    EXPECT_EQ(a.q > 0 && a.q < 1, c.phases == 2) << a.q;
    EXPECT_NEAR(a.u, a.h - c.P * a.v, 1e-9 * std::fabs(a.h) + 1e-9);
    struct Spec {
      int ispec;
      double in1, in2;
    };
    const Spec specs[] = {{2, c.P, a.h}, {3, c.P, a.s}, {4, c.T, a.v}, {5, a.v, a.u}};
    for (const Spec& sp : specs) {
      SCOPED_TRACE("ispec " + std::to_string(sp.ispec));
      const State b = ab_flash(sp.ispec, sp.in1, sp.in2);
      EXPECT_EQ(b.msg, "No errors");
      EXPECT_NEAR(b.T, c.T, 1e-5 * c.T);
      EXPECT_NEAR(b.P, c.P, 1e-5 * c.P);
      EXPECT_NEAR(b.q, a.q, 1e-5);
      EXPECT_NEAR(b.h, a.h, 1e-4 * std::fabs(a.h) + 1e-2);
      EXPECT_NEAR(b.v, a.v, 1e-5 * a.v);
    }
  }
}

// ---------------------------------------------------------------- ideal-solution start

TEST(GenFlash, IdealSolutionStart) {
  load_binary();
  const double* Z = store.z.data();
  std::vector<double> x(2), y(2), lnf(2), dlnf(2);
  double T = 0, P = 0, q = 0, qL = 0, v = 0, h = 0, s = 0, u = 0;
  // Wilson vapour pressures with 5.373: at T = Tc the critical pressure.
  idfuga(2, store.tci[0], lnf.data(), dlnf.data());
  EXPECT_NEAR(lnf[0], std::log(store.pci[0] / 1e5), 1e-14);
  EXPECT_NEAR(dlnf[0], -5.373 * (1 + store.omega[0]) * store.tci[0], 1e-9);
  auto K = [&](int i, double T_, double P_) {
    idfuga(2, T_, lnf.data(), dlnf.data());
    return std::exp(lnf[i] - std::log(P_));
  };
  // ispec 1 all liquid (sum Z K <= 1) and all vapour (sum Z / K <= 1).
  simod(2, 1, Z, T, P, 250, 20, x.data(), y.data(), q, qL, v, h, s, u);
  EXPECT_EQ(T, 250);
  EXPECT_EQ(P, 20);
  EXPECT_EQ(q, 0);
  EXPECT_EQ(qL, 1);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(u, h);
  EXPECT_DOUBLE_EQ(x[0], 0.5);
  EXPECT_DOUBLE_EQ(y[0], 0.5 * K(0, 250, 20));
  simod(2, 1, Z, T, P, 400, 1, x.data(), y.data(), q, qL, v, h, s, u);
  EXPECT_EQ(q, 1);
  EXPECT_DOUBLE_EQ(v, 400);
  EXPECT_DOUBLE_EQ(u, h - 400);
  EXPECT_DOUBLE_EQ(y[0], 0.5);
  EXPECT_DOUBLE_EQ(x[0], 0.5 / K(0, 400, 1));
  // ispec 4: a large volume is all vapour at P = T / v*; a small one just boils at
  // the ideal bubble pressure sum Z Psat.
  simod(2, 4, Z, T, P, 300, 1000, x.data(), y.data(), q, qL, v, h, s, u);
  EXPECT_EQ(T, 300);
  EXPECT_DOUBLE_EQ(P, 0.3);
  EXPECT_EQ(q, 1);
  simod(2, 4, Z, T, P, 300, 1e-3, x.data(), y.data(), q, qL, v, h, s, u);
  idfuga(2, 300, lnf.data(), dlnf.data());
  const double bubble = 0.5 * std::exp(lnf[0]) + 0.5 * std::exp(lnf[1]);
  EXPECT_GT(q, 0);
  EXPECT_LT(q, 1e-4);
  EXPECT_NEAR(P, bubble, 1e-3 * bubble);
  // ispec 2 and 5 meet their target value within the loop tolerance; a
  // target beyond the model's range ends at the bracket's edge, the low
  // edge being 100 x 1.1 as a floating-point product.
  double hs = 0, us = 0;
  simod(2, 1, Z, T, P, 310, 5, x.data(), y.data(), q, qL, v, hs, s, us);
  simod(2, 2, Z, T, P, hs, 5, x.data(), y.data(), q, qL, v, h, s, u);
  EXPECT_NEAR(T, 310, 0.01);
  EXPECT_NEAR(h, hs, 0.05);
  simod(2, 2, Z, T, P, -1e6, 5, x.data(), y.data(), q, qL, v, h, s, u);
  EXPECT_NEAR(T, 110.00000000000001, 1e-5);
  EXPECT_GE(T, 110.00000000000001);
  simod(2, 2, Z, T, P, 1e6, 5, x.data(), y.data(), q, qL, v, h, s, u);
  EXPECT_NEAR(T, 900, 1e-5);
  simod(2, 1, Z, T, P, 320, 5, x.data(), y.data(), q, qL, v, h, s, us);
  const double vs = v;
  simod(2, 5, Z, T, P, us, vs, x.data(), y.data(), q, qL, v, h, s, u);
  EXPECT_NEAR(T, 320, 1e-3);
  simod(2, 5, Z, T, P, 1e7, vs, x.data(), y.data(), q, qL, v, h, s, u);
  EXPECT_NEAR(T, 900, 1e-5);
}

TEST(GenFlash, RachfordRiceOfTheStartModel) {
  struct Case {
    const char* name;
    std::vector<double> z, lnK;
    double start;
  };
  const Case cases[] = {
      {"split from one half", {0.5, 0.5}, {std::log(3.0), std::log(0.4)}, 0.5},
      {"candidate below 0 halves beta", {0.3, 0.7}, {std::log(20.0), std::log(0.6)}, 0.9},
      {"candidate above 1 moves half way to 1", {0.7, 0.3}, {std::log(1.6), std::log(0.05)}, 0.05},
      {"ternary", {0.2, 0.3, 0.5}, {std::log(8.0), std::log(1.2), std::log(0.1)}, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.z.size());
    std::vector<double> x(n), y(n);
    double beta = c.start;
    rr_solve(n, x.data(), y.data(), c.z.data(), c.lnK.data(), beta);
    ASSERT_GT(beta, 0);
    ASSERT_LT(beta, 1);
    double F = 0, sx = 0;
    for (int i = 0; i < n; ++i) {
      F += c.z[i] * (std::exp(c.lnK[i]) - 1) / (1 + beta * (std::exp(c.lnK[i]) - 1));
      sx += x[i];
      EXPECT_NEAR((1 - beta) * x[i] + beta * y[i], c.z[i], 1e-12);
    }
    EXPECT_NEAR(F, 0, 1e-7);
    EXPECT_NEAR(sx, 1, 1e-7);
  }
  // The single-phase exits: y (or x) is not normalised.
  std::vector<double> z{0.5, 0.5}, x(2), y(2), lnK{std::log(0.5), std::log(0.8)};
  double beta = 0.5;
  rr_solve(2, x.data(), y.data(), z.data(), lnK.data(), beta);
  EXPECT_EQ(beta, 0);
  EXPECT_DOUBLE_EQ(y[0], 0.25);
  lnK = {std::log(2.0), std::log(4.0)};
  rr_solve(2, x.data(), y.data(), z.data(), lnK.data(), beta);
  EXPECT_EQ(beta, 1);
  EXPECT_DOUBLE_EQ(x[1], 0.125);
}

// ---------------------------------------------------------------- step controls

TEST(GenFlash, StepControls) {
  // corrct: a liquid change of 0.2 is too long (factor 0.1485 / 0.2 = 0.7425); a
  // liquid of 0.1 losing 0.12 would vanish (factor 0.1 / 0.12); neither moves an amount.
  const std::vector<double> Z{0.5, 0.5}, lnK{std::log(3.0), std::log(1 / 3.0)};
  struct Case {
    const char* name;
    std::vector<double> XX, YY, dv;
    int code;
    double factor;
    bool plain;
  };
  const Case cases[] = {
      {"too long", {0.2, 0.3}, {0.3, 0.2}, {0.1, 0.1}, -1, 0.7425, false},
      {"liquid vanishes", {0.05, 0.05}, {0.45, 0.45}, {0.06, 0.06}, 1, 0.1 / 0.12, false},
      {"vapour vanishes", {0.45, 0.45}, {0.05, 0.05}, {-0.06, -0.06}, 2, 0.1 / 0.12, false},
      {"small step added", {0.2, 0.3}, {0.3, 0.2}, {0.05, -0.04}, 0, 1, true},
      {"one large step switches to K values", {0.2, 0.3}, {0.3, 0.2}, {0.11, -0.04}, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> XX = c.XX, YY = c.YY;
    const double L = XX[0] + XX[1], V = YY[0] + YY[1];
    int code = 9;
    double factor = 0;
    corrct(2, Z.data(), XX.data(), YY.data(), L, V, c.dv.data(), lnK.data(), code, factor);
    EXPECT_EQ(code, c.code);
    EXPECT_NEAR(factor, c.factor, 1e-15);
    if (code != 0) {
      EXPECT_EQ(XX, c.XX);
      EXPECT_EQ(YY, c.YY);
      continue;
    }
    const double dV = c.dv[0] + c.dv[1];
    if (c.plain) {
      EXPECT_NEAR(XX[0] + XX[1], L - dV, 1e-15);
      EXPECT_NEAR(YY[0] + YY[1], V + dV, 1e-15);
    }
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(XX[i] + YY[i], Z[i], 1e-15);
      EXPECT_GT(XX[i], 0);
      EXPECT_GT(YY[i], 0);
      if (c.plain) {
        EXPECT_DOUBLE_EQ(YY[i], c.YY[i] + c.dv[i]);
      }
    }
    if (!c.plain) {
      // The K-value update: ln K' = ln K + dv/v + dv/l - dV/V + dL/L.
      const double lnK0 = lnK[0] + c.dv[0] / c.YY[0] + c.dv[0] / c.XX[0] - dV / V - dV / L;
      EXPECT_NEAR(std::log(YY[0] / (V + dV)) - std::log(XX[0] / (L - dV)), lnK0, 1e-12);
    }
  }
  // The Newton step scale: a total vapour change of 0.3 scales all elements by 0.495.
  std::vector<double> d{0.2, 0.1, 0.04, -0.02};
  shorten_step(2, 4, d.data());
  EXPECT_DOUBLE_EQ(d[0], 0.2 * 0.495);
  EXPECT_DOUBLE_EQ(d[2], 0.04 * 0.495);
  EXPECT_DOUBLE_EQ(d[3], -0.02 * 0.495);
  // The nested iteration's step: 50 K cut to 20 K with the pressure step cut alike;
  // a pressure step above half the pressure cut to half of it.
  double dT = 0, dP = 0, lam = 0;
  lnTP_step(1, 0, 1, -50.0 / 300, -0.1, 300, 10, dT, dP, lam);
  EXPECT_DOUBLE_EQ(dT, 50);
  EXPECT_DOUBLE_EQ(lam * dT, 20);
  EXPECT_DOUBLE_EQ(lam * dP, 0.4);
  lnTP_step(1, 0, 1, -0.01, 0.8, 300, 10, dT, dP, lam);
  EXPECT_DOUBLE_EQ(lam * dP, -5);
  EXPECT_DOUBLE_EQ(lam, 5.0 / 8);
  // adjust: refused when a vapour amount would turn negative; else the new split.
  std::vector<double> x{0.3, 0.7}, y{0.7, 0.3};
  double bL = 0.5, bV = 0.5;
  int ierr = 0;
  const std::vector<double> big{0.0, -0.2};
  adjust(2, true, bL, bV, x.data(), y.data(), std::vector<double>{0.0, 0.2}.data(), ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(bL, 0.5);
  EXPECT_EQ(x[0], 0.3);
  adjust(2, true, bL, bV, x.data(), y.data(), std::vector<double>{0.05, -0.05}.data(), ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(bL, 0.5);
  EXPECT_DOUBLE_EQ(x[0], 0.4);
  EXPECT_DOUBLE_EQ(y[0], 0.6);
  adjust(2, false, bL, bV, x.data(), y.data(), big.data(), ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_DOUBLE_EQ(x[0], 0.4);
}

// ---------------------------------------------------------------- derivatives along the equilibrium

TEST(GenFlash, DerivativesAlongTheEquilibrium) {
  load_binary();
  // v* and h* of the equilibrium state at T, P (reduced units).
  auto state = [](double T, double Pbar, double& v, double& h, double& q) {
    const State r = ab_flash(1, Pbar * 1e5, T);
    v = r.v * 1e5 / kR;
    h = r.h / kR;
    q = r.q;
  };
  const double T = 300, P = 5, dt = 0.01, dp = 0.001;
  double v = 0, h = 0, q = 0;
  state(T, P, v, h, q);
  const State r = ab_flash(1, P * 1e5, T);
  std::vector<double> DERT(2), DERP(2);
  double G = 0, V = 0, H = 0, Vt = 0, Vp = 0, C = 0, Hp = 0;
  derivs(2, T, P, r.x.data(), r.y.data(), store.z.data(), q, 1 - q, G, V, H, Vt, Vp, C, Hp, DERT.data(),
         DERP.data());
  EXPECT_NEAR(V, v, 1e-9 * v);
  EXPECT_NEAR(H, h, 1e-6 * std::fabs(h));
  double v1, h1, v2, h2, q1, q2;
  state(T + dt, P, v1, h1, q1);
  state(T - dt, P, v2, h2, q2);
  EXPECT_NEAR(Vt, (v1 - v2) / (2 * dt), 1e-4 * std::fabs(Vt));
  EXPECT_NEAR(C, (h1 - h2) / (2 * dt), 1e-4 * std::fabs(C));
  // The liquid amount moves by DERT per K.
  EXPECT_NEAR(DERT[0] + DERT[1], -(q1 - q2) / (2 * dt), 1e-4 * std::fabs(q1 - q2) / (2 * dt));
  state(T, P + dp, v1, h1, q1);
  state(T, P - dp, v2, h2, q2);
  EXPECT_NEAR(Vp, (v1 - v2) / (2 * dp), 1e-4 * std::fabs(Vp));
  EXPECT_NEAR(Hp, (h1 - h2) / (2 * dp), 1e-4 * std::fabs(Hp));
  EXPECT_NEAR(DERP[0] + DERP[1], -(q1 - q2) / (2 * dp), 1e-4 * std::fabs(q1 - q2) / (2 * dp));
  // The phase change adds volume and heat to the frozen split.
  std::array<double, 10> aL{}, aV{};
  double ZL = 0, ZV = 0, p = P;
  eos_bridge::auxprop(2, r.x.data(), T, p, 1, ZL, aL.data());
  eos_bridge::auxprop(2, r.y.data(), T, p, -1, ZV, aV.data());
  EXPECT_LT(Vp, q / aV[7] + (1 - q) / aL[7]);
  // One phase: the liquid root of the feed, DERT untouched.
  DERT = {7, 7};
  derivs(2, T, 30, r.x.data(), r.y.data(), store.z.data(), 0, 1, G, V, H, Vt, Vp, C, Hp, DERT.data(),
         DERP.data());
  double Zc = 0;
  p = 30;
  eos_bridge::auxprop(2, store.z.data(), T, p, 1, Zc, aL.data());
  EXPECT_DOUBLE_EQ(V, Zc * T / 30);
  EXPECT_DOUBLE_EQ(Vp, 1 / aL[7]);
  EXPECT_EQ(DERT[0], 7);
}

// ---------------------------------------------------------------- single phase, stability

TEST(GenFlash, SinglePhaseSolution) {
  load_binary();
  const double* Z = store.z.data();
  // Targets from the feed as one phase at 300 K, 30 bar (liquid).
  double T = 300, P = 30, h = 0, u = 0, s = 0, v = 0, Zf = 0;
  int phase = 0, ierr = 9;
  sinfas(2, true, 1, Z, T, P, h, u, s, v, phase, Zf, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(phase, 1);
  EXPECT_DOUBLE_EQ(Zf, P * v / T);
  struct Case {
    int ispec;
    double target;
  };
  const double h0 = h, s0 = s, u0 = u, v0 = v;
  for (const Case& c : {Case{2, h0}, Case{3, s0}, Case{5, u0}}) {
    SCOPED_TRACE(c.ispec);
    double T1 = 290, P1 = 30, h1 = h0, u1 = u0, s1 = s0, v1 = v0;
    sinfas(2, true, c.ispec, Z, T1, P1, h1, u1, s1, v1, phase, Zf, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(T1, 300, 1e-5);
    EXPECT_NEAR(P1, 30, 1e-3);
  }
  double T4 = 300, P4 = 0, h4 = 0, u4 = 0, s4 = 0, v4 = v0;
  sinfas(2, true, 4, Z, T4, P4, h4, u4, s4, v4, phase, Zf, ierr);
  EXPECT_NEAR(P4, 30, 1e-6);
  EXPECT_NEAR(h4, h0, 1e-6);
  // Inside the metastable region at 1.2 times the liquid volume the pressure is
  // negative: the internal-energy iteration converges there with code 1.
  {
    double Tn = 300, Pn = 0, hn = 0, un = 0, sn = 0, vn = 1.2 * v0;
    sinfas(2, true, 4, Z, Tn, Pn, hn, un, sn, vn, phase, Zf, ierr);
    ASSERT_LT(Pn, 0);
    double T5 = 295, P5 = 0, h5 = 0, s5 = 0, u5 = un, v5 = vn;
    sinfas(2, true, 5, Z, T5, P5, h5, u5, s5, v5, phase, Zf, ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_NEAR(T5, 300, 1e-5);
    EXPECT_LT(P5, 0);
  }
  // Below the enthalpy at 100 K: code 2 once a 30 K step would pass 100 K.
  double T2 = 300, P2 = 30, h2 = h0 - 2e4, u2 = 0, s2 = 0, v2 = 0;
  sinfas(2, true, 2, Z, T2, P2, h2, u2, s2, v2, phase, Zf, ierr);
  EXPECT_EQ(ierr, 2);
  // Pure propane at 10 bar with an enthalpy between the saturated phases: the
  // iteration straddles the jump in a bracket under 0.5 K, code 4.
  load({"propane"}, {1.0});
  double TL = 290, PL = 10, hL = 0, uL = 0, sL = 0, vL = 0;
  sinfas(1, true, 1, store.z.data(), TL, PL, hL, uL, sL, vL, phase, Zf, ierr);
  double TV = 310, PV = 10, hV = 0, uV = 0, sV = 0, vV = 0;
  sinfas(1, true, 1, store.z.data(), TV, PV, hV, uV, sV, vV, phase, Zf, ierr);
  double Tm = 300, Pm = 10, hm = 0.5 * (hL + hV), um = 0, sm = 0, vm = 0;
  sinfas(1, true, 2, store.z.data(), Tm, Pm, hm, um, sm, vm, phase, Zf, ierr);
  EXPECT_EQ(ierr, 4);
}

TEST(GenFlash, StabilityOfTheGeneralFlash) {
  load_binary();
  const double* Z = store.z.data();
  std::vector<double> w{-1, -1}, x(2), y(2), lnK(2);
  int status = 9;
  // Liquid at 30 bar and vapour at 1 bar are stable; the split at 5 bar is not.
  stabin(2, 300, 30, Z, w.data(), status, false);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(w[0], -1);
  stabin(2, 300, 1, Z, w.data(), status, false);
  EXPECT_EQ(status, 0);
  stabin(2, 300, 5, Z, w.data(), status, false);
  EXPECT_EQ(status, 3);  // found by the second (liquid-like) trial phase
  EXPECT_GT(w[0] + w[1], 0);
  // The split of stabl (Wilson 5.37) is the isothermal flash's split; flash2
  // normalises its feed first.
  std::vector<double> xp(2), yp(2);
  double qp = 0, q = 0;
  std::string msg;
  pt_flash::calc_pt_flash(300, 5e5, xp.data(), yp.data(), qp, msg);
  const std::vector<double> moles{2.0, 2.0};
  flash2(2, 300, 5, moles.data(), x.data(), y.data(), q, status, 0, false);
  EXPECT_EQ(status, 1);
  EXPECT_NEAR(q, qp, 1e-7);
  EXPECT_NEAR(x[0], xp[0], 1e-7);
  EXPECT_NEAR(y[0], yp[0], 1e-7);
  stabl(0, 2, 300, 30, lnK.data(), Z, x.data(), y.data(), q, status, false);
  EXPECT_EQ(status, 0);
  // Mode 2 from the converged split takes it without a stability test (no line of
  // the analysis is written with diagnostics on).
  x = xp;
  y = yp;
  testing::internal::CaptureStdout();
  stabl(2, 2, 300, 5, lnK.data(), Z, x.data(), y.data(), q, status, true);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 1);
  EXPECT_NEAR(q, qp, 1e-7);
  EXPECT_EQ(out.find("OBF"), std::string::npos) << out;
  EXPECT_NEAR(lnK[0], std::log(yp[0] / xp[0]), 1e-6);
}

// ---------------------------------------------------------------- pure fluid, errors

TEST(GenFlash, ErrorCodesAndMessages) {
  load_binary();
  // An enthalpy far below the liquid's at 100 K: the single-phase solution stops
  // below 100 K and the nested iteration refuses to start there: code -2, with the
  // liquid of the start model.
  const State low = ab_flash(2, 5e5, -1e5);
  EXPECT_EQ(low.msg, "Michelsen's GenFlash calculation: error code = -2");
  EXPECT_EQ(low.q, 0);
  EXPECT_LT(low.T, 100);
  // Pure propane at 10 bar with an enthalpy between the saturated phases: the start
  // model never splits a pure fluid, the single-phase solution meets the jump, and
  // the nested iteration sees one phase on either side of the saturation
  // temperature (a stable feed is one phase, never a split of its trial phases), so
  // its Newton steps cannot settle: code -3 after 21 passes, one phase (the vapour)
  // reported.
  load({"propane"}, {1.0});
  const State liq = ab_flash(1, 10e5, 290), vap = ab_flash(1, 10e5, 310);
  ASSERT_EQ(liq.q, 0);
  ASSERT_EQ(vap.q, 1);
  const State mid = ab_flash(2, 10e5, 0.3 * vap.h + 0.7 * liq.h);
  EXPECT_EQ(mid.msg, "Michelsen's GenFlash calculation: error code = -3");
  EXPECT_EQ(mid.q, 1);
  EXPECT_EQ(mid.x[0], 1);
  EXPECT_EQ(mid.y[0], 1);
  // Parameters that are not numbers: the NaN message replaces the code's.
  store.tci[0] = std::nan("");
  EXPECT_EQ(ab_flash(1, 5e5, 300).msg, kNaN);
  load_binary();
  // ispec outside 1..5.
  for (int ispec : {0, 6}) {
    const State r = ab_flash(ispec, 5e5, 300);
    EXPECT_EQ(r.msg, "Error in PCP-SAFT: general flash input code " + std::to_string(ispec) + " not available");
    EXPECT_EQ(r.T, -8888.8);
    EXPECT_EQ(r.P, -8888.8);
    EXPECT_EQ(r.q, -8888.8);
    EXPECT_EQ(r.x[0], -8888.8);
    EXPECT_EQ(r.y[0], -8888.8);
  }
}

// ---------------------------------------------------------------- Newton solvers on the split

// The flash split of the binary at 300 K, 5 bar as amounts, moved by `shift` of
// propane from the liquid into the vapour.
struct Split {
  std::vector<double> XX, YY;
  double L = 0, V = 0;
};
Split split_300K_5bar(double shift) {
  load_binary();
  std::vector<double> x(2), y(2);
  double q = 0;
  std::string msg;
  pt_flash::calc_pt_flash(300, 5e5, x.data(), y.data(), q, msg);
  Split s;
  s.XX = {(1 - q) * x[0] - shift, (1 - q) * x[1]};
  s.YY = {q * y[0] + shift, q * y[1]};
  return s;
}

TEST(GenFlash, NewtonSolversOnTheSplit) {
  const State ref = [] {
    load_binary();
    return ab_flash(1, 5e5, 300);
  }();
  const double href = ref.h / kR, vref = ref.v * 1e5 / kR, sref = ref.s / kR, uref = ref.u / kR;
  struct Case {
    int ispec;
    double T0, P0, spec1, spec2;
    bool fixed_T, fixed_P;
  };
  const Case cases[] = {
      {1, 300, 5, 300, 5, true, true},       {2, 297, 5, href, 5, false, true},
      {3, 303, 5, sref, 5, false, true},     {4, 300, 5.2, 300, vref, true, false},
      {5, 298, 4.9, uref, vref, false, false},
  };
  for (bool full : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(full ? "allspc" : "simspc") + " ispec " + std::to_string(c.ispec));
      Split s = split_300K_5bar(0.01);
      double T = c.T0, P = c.P0, bL = 0, bV = 0;
      int icode = 9;
      if (full)
        allspc(2, c.ispec, store.z.data(), T, P, s.XX.data(), s.YY.data(), bL, bV, c.spec1, c.spec2, icode, false);
      else
        simspc(2, c.ispec, store.z.data(), T, P, s.XX.data(), s.YY.data(), bL, bV, c.spec1, c.spec2, 20, icode,
               false);
      EXPECT_EQ(icode, 0);
      if (c.fixed_T) {
        EXPECT_EQ(T, c.T0);
      }
      if (c.fixed_P) {
        EXPECT_EQ(P, c.P0);
      }
      EXPECT_NEAR(T, 300, 1e-6);
      EXPECT_NEAR(P, 5, 1e-7);
      EXPECT_NEAR(bV, ref.q, 1e-6);
      EXPECT_NEAR(s.YY[0] / (s.YY[0] + s.YY[1]), ref.y[0], 1e-7);
      EXPECT_NEAR(s.XX[0] + s.YY[0], 0.5, 1e-12);
    }
  }
  // A split of a feed that is one phase: the step empties the liquid (300 K, 3 bar,
  // vapour) or the vapour (30 bar, liquid): codes 1 and 2, T, P and the amounts kept.
  struct Vanish {
    double P;
    std::vector<double> XX, YY;
    int code;
  };
  for (bool full : {false, true}) {
    for (const Vanish& c : {Vanish{3, {0.06, 0.04}, {0.44, 0.46}, 1}, Vanish{30, {0.44, 0.46}, {0.06, 0.04}, 2}}) {
      SCOPED_TRACE(std::string(full ? "allspc" : "simspc") + " code " + std::to_string(c.code));
      load_binary();
      std::vector<double> XX = c.XX, YY = c.YY;
      double T = 300, P = c.P, bL = 0, bV = 0;
      int icode = 9;
      if (full)
        allspc(2, 1, store.z.data(), T, P, XX.data(), YY.data(), bL, bV, 300, c.P, icode, false);
      else
        simspc(2, 1, store.z.data(), T, P, XX.data(), YY.data(), bL, bV, 300, c.P, 5, icode, false);
      EXPECT_EQ(icode, c.code);
      EXPECT_EQ(T, 300);
      EXPECT_EQ(P, c.P);
      EXPECT_EQ(XX, c.XX);
      EXPECT_DOUBLE_EQ(bL, c.XX[0] + c.XX[1]);
      EXPECT_DOUBLE_EQ(bV, c.YY[0] + c.YY[1]);
    }
  }
  // With the T, P rows fixed the simple solver's first step solves
  // dv_i (1/l_i + 1/v_i) - (1/L + 1/V) sum dv = g_i exactly; an allowance of 0
  // returns -1 after applying it, the amounts still summing to the feed.
  Split s = split_300K_5bar(0.002);
  const std::vector<double> XX0 = s.XX, YY0 = s.YY;
  const double L = XX0[0] + XX0[1], V = YY0[0] + YY0[1];
  std::vector<double> x{XX0[0] / L, XX0[1] / L}, y{YY0[0] / V, YY0[1] / V};
  const auto fl = lnphi(x.data(), 300, 5, 1), fv = lnphi(y.data(), 300, 5, -1);
  double T = 300, P = 5, bL = 0, bV = 0;
  int icode = 9;
  simspc(2, 1, store.z.data(), T, P, s.XX.data(), s.YY.data(), bL, bV, 300, 5, 0, icode, false);
  EXPECT_EQ(icode, -1);
  EXPECT_NEAR(bL + bV, 1, 1e-14);
  const double d0 = s.YY[0] - YY0[0], d1 = s.YY[1] - YY0[1];
  for (int i = 0; i < 2; ++i) {
    const double di = i == 0 ? d0 : d1;
    const double g = fl[i] - (std::log(y[i]) - std::log(x[i])) - fv[i];
    EXPECT_NEAR(di * (1 / XX0[i] + 1 / YY0[i]) - (1 / L + 1 / V) * (d0 + d1), g, 1e-12) << i;
  }
}

// ---------------------------------------------------------------- phase properties, vector helpers

TEST(GenFlash, PhasePropertiesAndVectorHelpers) {
  load_binary();
  const double* Z = store.z.data();
  const State two = ab_flash(1, 5e5, 300);
  std::vector<double> XX{(1 - two.q) * two.x[0], (1 - two.q) * two.x[1]}, YY{two.q * two.y[0], two.q * two.y[1]};
  std::vector<double> x(2), y(2);
  double v = 0, h = 0, u = 0, s = 0, ZL = 0, ZV = 0;
  proper(2, 300, 5, Z, XX.data(), YY.data(), 1 - two.q, two.q, x.data(), y.data(), v, h, u, s, ZL, ZV);
  EXPECT_NEAR(v, ((1 - two.q) * ZL + two.q * ZV) * 300 / 5, 1e-12 * v);
  EXPECT_DOUBLE_EQ(u, h - 5 * v);
  EXPECT_NEAR(h * kR, two.h, 1e-6 * std::fabs(two.h));
  // Liquid alone: x renormalised from XX, y left as passed, ZV = 0; the liquid root.
  y = {-1, -1};
  const std::vector<double> twice{1.0, 1.0};
  proper(2, 300, 30, Z, twice.data(), YY.data(), 1, 0, x.data(), y.data(), v, h, u, s, ZL, ZV);
  EXPECT_DOUBLE_EQ(x[0], 0.5);
  EXPECT_EQ(y[0], -1);
  EXPECT_EQ(ZV, 0);
  double Zc = 0, p = 30;
  std::array<double, 10> aux{};
  eos_bridge::auxprop(2, Z, 300, p, 1, Zc, aux.data());
  EXPECT_DOUBLE_EQ(ZL, Zc);
  // gphase, scale, sumz, vcopy.
  const std::vector<double> w{0.0, 2.0, 0.0}, lnphi{5.0, -0.5, 7.0}, zero{0.0, 0.0, 0.0};
  EXPECT_DOUBLE_EQ(gphase(3, w.data(), lnphi.data()), 2 * (std::log(1.0) - 0.5));
  EXPECT_EQ(gphase(3, zero.data(), lnphi.data()), 0);
  std::vector<double> b{9, 9, 9};
  double sum = -1;
  scale(3, zero.data(), b.data(), sum);
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(b[0], 9);
  scale(3, w.data(), b.data(), sum);
  EXPECT_EQ(sum, 2);
  EXPECT_EQ(b[1], 1);
  std::vector<double> a{1, 3};
  sumz(2, a.data(), sum, false);
  EXPECT_EQ(sum, 4);
  EXPECT_EQ(a[1], 3);
  sumz(2, a.data(), sum, true);
  EXPECT_EQ(a[1], 0.75);
  vcopy(2, a.data(), b.data());
  EXPECT_EQ(b[0], 0.25);
}

TEST(GenFlash, TraceLines) {
  load_binary();
  const State r = ab_flash(1, 5e5, 300);
  double T = 0, P = 0, q = 0, qL = 0, h = 0, s = 0, u = 0, v = 0;
  std::vector<double> x(2), y(2);
  int icode = 9;
  testing::internal::CaptureStdout();
  genflash(2, r.h / kR, 5, 2, T, P, store.z.data(), q, qL, x.data(), y.data(), h, s, u, v, true, icode);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(icode, 0);
  EXPECT_NE(out.find("\nIdeal solution based result:\n\n  T =  "), std::string::npos) << out;
  EXPECT_NE(out.find("\nSuccessive substitution     \n"), std::string::npos);
  EXPECT_NE(out.find("\n ICODE = 0\n" + std::string(78, '-') + "\n"), std::string::npos);
  // simspc's line: " T = " F9.2, " P = " F9.2, " LIQ = " F9.4, " VAP = " F9.4.
  EXPECT_NE(out.find("\n T =    300.00 P =      5.00 LIQ =    0.4"), std::string::npos) << out;
  EXPECT_NE(out.find("  BETA=     0.54382"), std::string::npos);
  // The stability test's extrapolation line: I3, F6.2, E10.3.
  load_ternary({0.3, 0.3, 0.4});
  std::vector<double> x3(3), y3(3), lnK(3);
  int status = 9;
  testing::internal::CaptureStdout();
  stabl(0, 3, 300, 20, lnK.data(), store.z.data(), x3.data(), y3.data(), q, status, true);
  const std::string line = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(std::regex_search(line, std::regex(R"((^|\n) LOOP =   1 EIG\.VAL =   0\.\d\d OBFUN = -0\.\d{3}E\+00\n)")))
      << line;
  // The library's own call writes nothing.
  load_binary();
  testing::internal::CaptureStdout();
  ab_flash(2, 5e5, r.h);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
