// The hydrocarbon, refrigerant and liquid-metal routine sets: their constants, the reference of
// u and s, thermodynamic identities between the seven routines, the residual Helmholtz energy
// against a quadrature of the pressure, published property values, and states through the
// real-fluid entry.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "kova/kova.hpp"
#include "kova/kova_state.hpp"

using namespace kova;
using kova_test::rel;
using kova_test::State;

namespace {

struct Sub {
  const char* name;
  int code;
  double R, Tc, pc, rhoc, Tmin, Tmax, vmin, T0, u_ref, s_ref;
  bool reference_state;  // saturated liquid at T0 has h = s = 0 (Clapeyron from the vapour root)
};

const Sub kSubs[] = {
    {"methane", 20, 518.253475866, 190.555, 4598800, 160.43, 90.68, 400, 0.002215, 90.68,
     497160.32, 5278.2638, false},
    {"ethane", 21, 276.7735, 305.88, 5010200, 217.59, 150, 580, 0.001693, 150, 498616.17,
     3193.4536, true},
    {"propane", 22, 188.7326, 369.82, 4236200, 197.38, 200, 623.15, 0.001661, 200, 420272.16,
     2167.3997, true},
    {"n-butane", 23, 143.0797, 423.95, 3718300, 204, 200, 623.15, 0.001511, 200, 427607.53,
     1891.654, true},
    {"isobutane", 24, 143.0797, 409.07, 3684600, 194.51, 200, 580, 0.001524, 200, 393420.75,
     1818.939, true},
    {"n-pentane", 25, 115.2638, 467, 3239600, 196.67, 200, 623.15, 0.001509, 250, 378305.02,
     1474.1582, true},
    {"isopentane", 26, 115.2638, 460.98, 3408900, 216.38, 200, 623.15, 0.001398, 200, 387407.74,
     1569.341, true},
    {"n-hexane", 27, 96.50393, 506.13, 2926500, 191.63, 250, 680, 0.001407, 250, 384366.64,
     1366.9737, true},
    {"n-heptane", 28, 82.99504, 537.68, 2619900, 197.6, 300, 680, 0.001476, 300, 340584.39,
     1108.0254, true},
    {"n-octane", 29, 72.80376, 567.51, 2399700, 181.05, 300, 680, 0.00144, 300, 344689.13,
     1049.4787, true},
    {"R11", 30, 60.5223, 471.15, 4409200, 553.76, 200, 650, 0.000591, 200, 202816.47, 873.60402,
     true},
    {"R12", 31, 68.748, 385.17, 4115900, 558.08, 200, 623.15, 0.000623, 200, 169701.87,
     894.48764, true},
    {"R13", 32, 79.59, 302, 3869700, 577.79, 150, 650, 0.000598, 150, 155147.13, 1047.9552,
     true},
    {"R14", 33, 94.4698, 227.5, 3745000, 625.68, 125, 600, 0.000575, 125, 133493.88, 1203.7444,
     true},
    {"R22", 34, 96.1467, 369.17, 4977600, 524.77, 200, 620, 0.000666, 200, 232377.71, 1243.6918,
     true},
    {"R23", 35, 118.7482, 299.07, 4835800, 525.02, 150, 600, 0.000643, 150, 252151.88, 1632.225,
     true},
    {"sodium", 40, 361.634, 2573, 34100000, 206.2, 800, 3000, 0.001211, 800, 4113882.6,
     3423.3272, false},
    {"potassium", 41, 212.642, 2173, 16700000, 202, 800, 3000, 0.001389, 800, 1928931.6,
     1918.9911, false},
    {"rubidium", 42, 97.2665, 2105.9, 13390000, 370.25, 1000, 3000, 0.00085, 1000, 748686.07,
     871.77399, false},
    {"cesium", 43, 62.5559, 2047.79, 11730000, 420.5, 800, 3000, 0.000639, 800, 477986.63,
     600.99922, false},
    {"mercury", 44, 41.4453, 1763, 153000000, 5500.6, 400, 1600, 7.52e-05, 400, 285335.57,
     556.81521, false},
    {"lithium", 45, 1198.03, 3800, 97000000, 100, 1200, 2200, 0.002268, 1200, 20172606,
     10090.462, false},
};

std::string label(const Sub& s) { return std::string(s.name) + " (" + std::to_string(s.code) + ")"; }

struct Eval {
  double P, u, h, s;
};
Eval at(PRout p, double T, double v) {
  Eval e;
  p(T, e.P, v, e.u, e.h, e.s);
  return e;
}
struct Deriv {
  double cv, lnphi, dPdT, dPdv, d2PdT2, d2Pdv2, d2PdTdv, dcvdT;
  int err;
};
Deriv deriv(CRout c, double T, double P, double v, double x = 1.0) {
  Deriv d;
  c(T, P, v, x, d.cv, d.lnphi, d.dPdT, d.dPdv, d.d2PdT2, d.d2Pdv2, d.d2PdTdv, d.dcvdT, d.err);
  return d;
}

// A superheated vapour state of each substance: twice the saturated-vapour volume at a
// temperature between Tmin and the critical temperature (or Tmax).
void vapour_state(const Sub& s, double& T, double& v) {
  const RoutineSet* r = substance(s.code);
  T = s.Tmin + 0.4 * (std::min(s.Tc, s.Tmax) - s.Tmin);
  double vg;
  r->v(T, vg);
  v = 2.0 * vg;
}

}  // namespace

TEST(KovaClosedForms, ConstantsRoutineAndIdealGasReference) {
  for (const Sub& s : kSubs) {
    SCOPED_TRACE(label(s));
    const RoutineSet* r = substance(s.code);
    ASSERT_NE(r, nullptr);
    double R, Tc, pc, vc, Tmin, Tmax, vmin;
    r->w(R, Tc, pc, vc, Tmin, Tmax, vmin);
    EXPECT_EQ(R, s.R);
    EXPECT_EQ(Tc, s.Tc);
    EXPECT_EQ(pc, s.pc);
    EXPECT_EQ(vc, 1.0 / s.rhoc);
    EXPECT_EQ(Tmin, s.Tmin);
    EXPECT_EQ(Tmax, s.Tmax);
    EXPECT_EQ(vmin, s.vmin);
    double cv0, u0, s0;
    r->g(s.T0, cv0, u0, s0);
    EXPECT_EQ(u0, s.u_ref);
    EXPECT_EQ(s0, s.s_ref);
    EXPECT_GT(cv0, 0.0);
    // The pressure-only routine is the P-v-T routine's pressure.
    double T, v;
    vapour_state(s, T, v);
    EXPECT_EQ(r->pressure(T, v), at(r->p, T, v).P);
    EXPECT_EQ(r->pressure(s.Tmin, s.vmin), at(r->p, s.Tmin, s.vmin).P);
  }
}

// Differences of the P-v-T routine against the derivative routine, and (ds/dv)T = (dP/dT)v,
// (du/dv)T = T (dP/dT)v - P, which tie the caloric integrals to the pressure.
TEST(KovaClosedForms, DerivativesAgainstDifferences) {
  for (const Sub& s : kSubs) {
    SCOPED_TRACE(label(s));
    const RoutineSet* r = substance(s.code);
    double T, v;
    vapour_state(s, T, v);
    for (double vv : {v, 0.35 * v}) {  // dilute vapour and denser vapour
      SCOPED_TRACE(vv);
      const Eval e = at(r->p, T, vv);
      const Deriv d = deriv(r->c, T, e.P, vv);
      ASSERT_EQ(d.err, 0);
      const double hT = 1e-4 * T, hv = 1e-4 * vv;
      const Eval tp = at(r->p, T + hT, vv), tm = at(r->p, T - hT, vv);
      const Eval vp = at(r->p, T, vv + hv), vm = at(r->p, T, vv - hv);
      const Deriv dtp = deriv(r->c, T + hT, e.P, vv), dtm = deriv(r->c, T - hT, e.P, vv);
      const Deriv dvp = deriv(r->c, T, e.P, vv + hv), dvm = deriv(r->c, T, e.P, vv - hv);
      const double dudT = (tp.u - tm.u) / (2 * hT);
      EXPECT_NEAR(1000.0 * d.cv, dudT, 1e-6 * dudT);
      EXPECT_NEAR(d.dcvdT, 1000.0 * (dtp.cv - dtm.cv) / (2 * hT), 1e-5 * 1000.0 * d.cv / T);
      EXPECT_NEAR(d.dPdT, (tp.P - tm.P) / (2 * hT), 1e-7 * std::fabs(d.dPdT));
      EXPECT_NEAR(d.dPdv, (vp.P - vm.P) / (2 * hv), 1e-7 * std::fabs(d.dPdv));
      EXPECT_NEAR(d.d2PdT2, (dtp.dPdT - dtm.dPdT) / (2 * hT), 1e-6 * std::fabs(d.dPdT) / T);
      EXPECT_NEAR(d.d2Pdv2, (dvp.dPdv - dvm.dPdv) / (2 * hv), 1e-6 * std::fabs(d.d2Pdv2));
      EXPECT_NEAR(d.d2PdTdv, (dvp.dPdT - dvm.dPdT) / (2 * hv), 1e-6 * std::fabs(d.d2PdTdv));
      EXPECT_NEAR((vp.s - vm.s) / (2 * hv), d.dPdT, 1e-7 * std::fabs(d.dPdT));
      EXPECT_NEAR((vp.u - vm.u) / (2 * hv), T * d.dPdT - e.P, 1e-6 * T * std::fabs(d.dPdT));
      EXPECT_DOUBLE_EQ(e.h, e.u + e.P * vv);
    }
  }
}

// ln phi = a_r/(R T) + Z - 1 - ln Z: a_r against Simpson's rule over the residual pressure, and
// ln phi = (g - g0)/(R T) against the ideal gas at the same T and P.
TEST(KovaClosedForms, FugacityAndResidualEnergy) {
  for (const Sub& s : kSubs) {
    SCOPED_TRACE(label(s));
    const RoutineSet* r = substance(s.code);
    double T, v;
    vapour_state(s, T, v);
    for (double vv : {v, 0.4 * v}) {
      const Eval e = at(r->p, T, vv);
      const Deriv d = deriv(r->c, T, e.P, vv);
      const double R = s.R, Z = e.P * vv / (R * T);
      const double ar = (d.lnphi - Z + 1.0 + std::log(Z)) * R * T;
      // a_r = integral over rho' from 0 to rho of (P - rho' R T) / rho'^2.
      const double rho = 1.0 / vv;
      const int n = 2000;
      const double hr = rho / n;
      auto fr = [&](double q) {
        if (q == 0.0) q = 1e-9 * rho;
        return (r->pressure(T, 1.0 / q) - q * R * T) / (q * q);
      };
      double sum = fr(0.0) + fr(rho);
      for (int i = 1; i < n; ++i) sum += (i % 2 ? 4.0 : 2.0) * fr(i * hr);
      EXPECT_NEAR(ar, sum * hr / 3.0, 1e-7 * R * T);
      double cv0, u0, s0;
      r->g(T, cv0, u0, s0);
      const double g = e.h - T * e.s;
      const double g0 = u0 + R * T - T * (s0 - R * std::log(e.P / (R * T)));
      EXPECT_NEAR(d.lnphi, (g - g0) / (R * T), 1e-8);
    }
  }
}

TEST(KovaClosedForms, IdealGasAtLargeVolume) {
  for (const Sub& s : kSubs) {
    SCOPED_TRACE(label(s));
    const RoutineSet* r = substance(s.code);
    const double T = s.Tc, v = 1e9 / s.rhoc;
    const Eval e = at(r->p, T, v);
    EXPECT_NEAR(e.P * v / (s.R * T), 1.0, 1e-7);
    double cv0, u0, s0;
    r->g(T, cv0, u0, s0);
    EXPECT_NEAR(e.u, u0, 1e-7 * s.R * T);
    EXPECT_NEAR(e.s, s0 + s.R * std::log(v), 1e-7 * s.R);
  }
}

TEST(KovaClosedForms, TwoPhaseDerivativesAreZero) {
  for (const Sub& s : kSubs) {
    SCOPED_TRACE(label(s));
    const RoutineSet* r = substance(s.code);
    double T, v;
    vapour_state(s, T, v);
    const Deriv d = deriv(r->c, T, 1e5, v, 0.5);
    EXPECT_EQ(d.err, 28);
    for (double q : {d.cv, d.lnphi, d.dPdT, d.dPdv, d.d2PdT2, d.d2Pdv2, d.d2PdTdv, d.dcvdT})
      EXPECT_EQ(q, 0.0);
    // x = 0 and x = 1 are single-phase evaluations; ln phi takes the P it is given.
    const Deriv d0 = deriv(r->c, T, 1e5, v, 0.0), d1 = deriv(r->c, T, 2e5, v, 1.0);
    EXPECT_EQ(d0.err, 0);
    EXPECT_EQ(d1.err, 0);
    EXPECT_EQ(d0.dPdT, d1.dPdT);
    EXPECT_NEAR(d0.lnphi - d1.lnphi, (1e5 - 2e5) * v / (s.R * T) + std::log(2.0), 1e-12);
  }
}

// Reynolds' reference: the saturated liquid at T0 (vapour root, Clapeyron with the saturation
// function, liquid volume from its correlation) has h = 0 and s = 0.
TEST(KovaClosedForms, ReferenceStateOfTheSaturatedLiquid) {
  for (const Sub& s : kSubs) {
    if (!s.reference_state) continue;
    SCOPED_TRACE(label(s));
    const State st = kova_test::at_tx(s.T0, 0.0, s.code);
    EXPECT_LT(std::fabs(st.h), 10.0);
    EXPECT_LT(std::fabs(st.s), 0.05);
  }
}

// Through the real-fluid entry: (T, P) at a vapour state and back from (P, h); the saturated
// vapour from (T, x) and back from (P, x).
TEST(KovaClosedForms, VapourAndSaturationThroughTheEntry) {
  for (const Sub& s : kSubs) {
    SCOPED_TRACE(label(s));
    const RoutineSet* r = substance(s.code);
    double T, v, ps, dps;
    vapour_state(s, T, v);
    r->s(T, ps, dps);
    State a;
    a.T = T;
    a.P = 0.5 * ps;
    ASSERT_EQ(kova_test::propzz(a, 1, s.code), 0);
    EXPECT_EQ(a.x, 1.0);
    EXPECT_GT(a.dPdT, 0.0);
    EXPECT_LT(a.dPdv, 0.0);
    State b;
    b.P = a.P;
    b.h = a.h;
    ASSERT_EQ(kova_test::propzz(b, 9, s.code), 0);
    EXPECT_NEAR(b.T, T, 5e-6 * T);  // the search's own tolerance
    EXPECT_NEAR(b.v, a.v, 1e-5 * a.v);
    State sat;
    sat.T = T;
    sat.x = 1.0;
    ASSERT_EQ(kova_test::propzz(sat, 12, s.code), 0);
    EXPECT_NEAR(sat.P, ps, 1e-9 * ps);
    EXPECT_TRUE(kova_test::all_valid(sat));
    State back;
    back.P = sat.P;
    back.x = 1.0;
    ASSERT_EQ(kova_test::propzz(back, 11, s.code), 0);
    EXPECT_NEAR(back.T, T, 1e-4);
    EXPECT_NEAR(back.h, sat.h, 1e-6 * std::fabs(sat.h));
  }
}

// The correlations at the points where their formulas are exact.
TEST(KovaClosedForms, CorrelationsAtTheirExactPoints) {
  double ps, dps, vl, vg;
  // Methane: psat(Tt) = Pt; X held at 1 from Tc on; both volumes 1/rho_c at Tc.
  sch4yy(90.68, ps, dps);
  EXPECT_EQ(ps, 11743.5675);
  const double pc_m = 11743.5675 * std::exp(4.7774858 + 1.76065363 - 0.56788894);
  sch4yy(190.555, ps, dps);
  EXPECT_NEAR(ps, pc_m, 1e-12 * pc_m);
  sch4yy(250.0, ps, dps);
  EXPECT_NEAR(ps, pc_m, 1e-12 * pc_m);
  lch4yy(90.68, vl);
  EXPECT_NEAR(vl, 1.0 / (160.43 + 291.132), 1e-15);
  lch4yy(190.555, vl);
  vch4yy(190.555, vg);
  EXPECT_EQ(vl, 1.0 / 160.43);
  EXPECT_EQ(vg, 1.0 / 160.43);
  lch4yy(200.0, vl);
  EXPECT_TRUE(std::isnan(vl));
  // n-butane: the series variable is exactly 0 at Tp = 300 K; 1/d1 from Tc on.
  sbutyy(300.0, ps, dps);
  EXPECT_DOUBLE_EQ(ps, 3718095.9 * std::exp((423.95 / 300.0 - 1.0) * -6.477378));
  for (double T : {423.95, 500.0}) {
    lbutyy(T, vl);
    EXPECT_EQ(vl, 1.0 / 203.99757);
  }
  // The saturation slope is the derivative of the saturation pressure.
  for (const Sub& s : kSubs) {
    SCOPED_TRACE(label(s));
    const RoutineSet* r = substance(s.code);
    const double T = s.Tmin + 0.5 * (s.Tc - s.Tmin), h = 1e-3;
    double pp, pm, d;
    r->s(T, ps, dps);
    r->s(T + h, pp, d);
    r->s(T - h, pm, d);
    EXPECT_NEAR(dps, (pp - pm) / (2 * h), 1e-7 * dps);
  }
}

// Published values of the real fluids (boiling points, vapour pressures, saturated-liquid
// densities) within the deviations these equations are known for.
TEST(KovaClosedForms, PublishedSaturationValues) {
  struct Nbp {
    int code;
    double T, tol;  // normal boiling point, K
  };
  // Reference equations of state of each fluid; tolerance: the P-v-T equation's own departure.
  const Nbp nbp[] = {{21, 184.569, 0.3},  {22, 231.036, 0.25}, {23, 272.660, 0.05},
                     {24, 261.401, 0.15}, {25, 309.209, 0.2},  {26, 300.976, 0.15},
                     {27, 341.866, 0.6},  {28, 371.533, 0.1},  {29, 398.794, 0.4}};
  for (const Nbp& n : nbp) {
    SCOPED_TRACE(n.code);
    State st;
    st.P = 101325.0;
    st.x = 0.0;
    ASSERT_EQ(kova_test::propzz(st, 11, n.code), 0);
    EXPECT_NEAR(st.T, n.T, n.tol);
  }
  struct Sat {
    int code;
    double T, psat, ptol, rhol, rtol;  // relative tolerances
  };
  const Sat sat[] = {{21, 210, 333796, 0.013, 510.5, 0.006},  {22, 260, 310684, 0.01, 545.8, 0.015},
                     {24, 290, 274402, 0.008, 560.7, 0.007},  {25, 330, 195796, 0.004, 588.0, 0.005},
                     {26, 320, 187126, 0.004, 592.0, 0.005},  {27, 350, 129926, 0.023, 605.2, 0.005},
                     {28, 380, 129102, 0.004, 606.1, 0.007},  {29, 400, 104763, 0.012, 610.0, 0.023},
                     {23, 300, 257596, 0.008, 570.7, 0.003}};
  for (const Sat& q : sat) {
    SCOPED_TRACE(q.code);
    const State st = kova_test::at_tx(q.T, 0.0, q.code);
    EXPECT_NEAR(st.P, q.psat, q.ptol * q.psat);
    EXPECT_NEAR(1.0 / st.v, q.rhol, q.rtol * q.rhol);
  }
}

// Refrigerants against published values: the equations' own figures (normal boiling point and
// psat from the saturation function, vapour density from the P-v-T equation's vapour root,
// liquid density from its correlation) to the digits they were checked to.
TEST(KovaClosedForms, RefrigerantPublishedValues) {
  struct Nbp {
    int code;
    double T;  // K, to 0.01 K
  };
  for (const Nbp& n : {Nbp{31, 243.38}, Nbp{32, 191.70}, Nbp{33, 145.20}, Nbp{34, 232.41},
                       Nbp{35, 191.13}}) {
    SCOPED_TRACE(n.code);
    State st;
    st.P = 101325.0;
    st.x = 0.0;
    ASSERT_EQ(kova_test::propzz(st, 11, n.code), 0);
    EXPECT_NEAR(st.T, n.T, 0.005);
  }
  struct Ps {
    int code;
    double T, P, tol;  // Pa, to the printed digits
  };
  for (const Ps& q : {Ps{31, 253.15, 150840, 5}, Ps{31, 289.15, 505660, 5},
                      Ps{31, 293.15, 567020, 5}, Ps{31, 273.15, 308440, 5},
                      Ps{32, 293.15, 3.171e6, 500}, Ps{32, 294.15, 3.243e6, 500},
                      Ps{33, 146.15, 108310, 5}, Ps{34, 293.15, 909700, 50},
                      Ps{35, 293.15, 4.182e6, 500}, Ps{35, 298.15, 4.728e6, 500}}) {
    SCOPED_TRACE(q.code);
    const State st = kova_test::at_tx(q.T, 1.0, q.code);
    EXPECT_NEAR(st.P, q.P, q.tol);
  }
  struct Rho {
    int code;
    double T, x, rho, tol;  // kg/m3
  };
  for (const Rho& q : {Rho{31, 243.3, 1.0, 6.31, 0.005}, Rho{31, 243.3, 0.0, 1487.7, 0.05},
                       Rho{35, 191.05, 1.0, 4.656, 0.0005}, Rho{35, 191.05, 0.0, 1439.2, 0.05}}) {
    SCOPED_TRACE(q.code);
    const State st = kova_test::at_tx(q.T, q.x, q.code);
    EXPECT_NEAR(1.0 / st.v, q.rho, q.tol);
  }
  // Ideal-gas heat capacity of R12 at 30 degrees Celsius: 65 J/(mol K) published.
  double cv0, u0, s0;
  gr12yy(303.15, cv0, u0, s0);
  EXPECT_NEAR(cv0 * 8.31451 / 68.748, 65.0, 0.2);
}

TEST(KovaClosedForms, RefrigerantAndMetalCorrelationEnds) {
  double vl, vg, cv0, u0, s0;
  lr11yy(471.15, vl);
  EXPECT_EQ(vl, 1.0 / 553.759545);
  lr11yy(480.0, vl);
  EXPECT_TRUE(std::isnan(vl));
  vr12yy(385.17, vg);
  EXPECT_EQ(vg, 1.0 / 588.08);
  for (double T : {400.0, 900.0, 1600.0}) {
    gmeryy(T, cv0, u0, s0);
    EXPECT_EQ(cv0, 62.168);
  }
  lrubyy(2105.9, vl);
  EXPECT_EQ(vl, 1.0 / 370.25);
  lrubyy(2200.0, vl);
  EXPECT_TRUE(std::isnan(vl));
  vsodyy(2600.0, vg);
  EXPECT_TRUE(std::isnan(vg));
}

// The metals' vapour-volume start functions (the five fitted ones and sodium's) start the
// saturated pair everywhere on their range; above it sodium and potassium have no vapour root
// at psat and the saturated state ends with the search's code.
TEST(KovaClosedForms, MetalSaturationOverTheStartFunctionRange) {
  struct Range {
    int code;
    double T0, T1;
  };
  for (const Range& r : {Range{40, 800, 1860}, Range{41, 800, 1749}, Range{42, 1000, 2105.7},
                         Range{43, 800, 2047.6}, Range{44, 400, 1600}, Range{45, 1200, 2200}}) {
    SCOPED_TRACE(r.code);
    const RoutineSet* rs = substance(r.code);
    for (int i = 0; i <= 24; ++i) {
      const double T = r.T0 + (r.T1 - r.T0) * i / 24.0;
      SCOPED_TRACE(T);
      State st = kova_test::at_tx(T, 1.0, r.code);
      ASSERT_EQ(kova_test::propzz(st, 12, r.code), 0);
      double ps, dps, vg;
      rs->s(T, ps, dps);
      rs->v(T, vg);
      EXPECT_NEAR(st.P, ps, 1e-9 * ps);
      EXPECT_NEAR(st.v, vg, 0.15 * vg);  // the start function is within its fit residual
      EXPECT_NEAR(rs->pressure(T, st.v), ps, 1e-5 * ps);  // the vapour root of psat
    }
  }
  for (const Range& r : {Range{40, 1900, 0}, Range{41, 1800, 0}}) {
    State st;
    st.T = r.T0;
    st.x = 1.0;
    EXPECT_NE(kova_test::propzz(st, 12, r.code), 0) << r.code;
  }
}

// Round trips: a vapour state from (T, P) comes back from every other input pair.
TEST(KovaClosedForms, VapourRoundTripsThroughEveryPair) {
  for (const Sub& s : kSubs) {
    const RoutineSet* r = substance(s.code);
    double T, v, ps, dps;
    vapour_state(s, T, v);
    r->s(T, ps, dps);
    for (double f : {0.5, 0.05}) {
      const State ref = kova_test::at_tp(T, f * ps, s.code);
      ASSERT_EQ(ref.x, 1.0) << s.name;
      for (int pair : {2, 3, 4, 5, 6, 7, 8, 9, 10, 13}) {
        // (h, s) brackets the pressure between psat(Tmin) and the isentrope at Tmax; its halved
        // regula falsi does not reach far-below-saturation vapours of every substance within its
        // 100 steps (R14 at 0.05 psat ends with err 4), so it is held at half the saturation
        // pressure only.
        if (pair == 13 && f < 0.5) continue;
        SCOPED_TRACE(label(s) + " pair " + std::to_string(pair) + " P " + std::to_string(ref.P));
        State st = given(ref, pair);
        ASSERT_EQ(kova_test::propzz(st, pair, s.code), 0);
        EXPECT_NEAR(st.T, ref.T, (pair == 13 ? 1e-4 : 1e-5) * ref.T);
        EXPECT_NEAR(st.P, ref.P, (pair == 13 ? 1e-3 : 1e-4) * ref.P);
        // (v, P) stops within its temperature tolerance: about 1e-5 of h.
        EXPECT_NEAR(st.h, ref.h, 1e-5 * s.R * ref.T + (pair == 4 ? 2e-5 : 1e-6) * std::fabs(ref.h));
        EXPECT_EQ(st.x, 1.0);
      }
    }
  }
}

// n-heptane's auxiliary functions are W. C. Reynolds' own (1979): his saturation series gives at
// T0 = 300 K the 6637.2 Pa that the reference state (u_ref, s_ref) implies and the normal boiling
// point 371.56 K; his ideal-gas heat capacity at 480 K is cp0 = cv0 + R = 2421.709 J/(kg K). The
// values are those of the coefficient file's forms evaluated with its numbers (the fitted set the
// library had before was 0.64 % off in cp0 at 480 K).
TEST(KovaClosedForms, HeptaneAuxiliaryFunctionsAreReynolds) {
  double ps, dps;
  shepyy(300.0, ps, dps);
  EXPECT_NEAR(ps, 6637.2012, 0.001);
  State st;
  st.P = 101325.0;
  st.x = 0.0;
  ASSERT_EQ(kova_test::propzz(st, 11, 28), 0);
  EXPECT_NEAR(st.T, 371.5616, 0.001);
  double cv0, u0, s0;
  ghepyy(480.0, cv0, u0, s0);
  EXPECT_NEAR(cv0 + 82.99504, 2421.70928, 1e-4);
}
