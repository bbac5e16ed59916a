// Basic equations of regions 1, 2, 3 and 5 and the metastable-vapour equation: the
// release's verification tables (to the nine digits it prints) and thermodynamic
// identities that catch a wrong derivative or a wrong combination of derivatives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iterator>
#include <utility>

#include "watersteam/if97_equations.hpp"
#include "watersteam/same_digits.hpp"

using namespace if97;

namespace {

using if97_test::same_digits;

// One verification state: inputs (p, T) or (v, T) and six printed values.
struct Check {
  // Rows are filled by position, so this order must match the columns of the tables below: p in
  // MPa (or v in m3/kg), T in K, then v or p, h and u in kJ/kg, s and cp in kJ/(kg K), w in m/s.
  double in1, T;
  double first, h, u, s, cp, w;  // first = v for (p, T) equations, p for region 3
};

using Fn = double (*)(double, double);
// The members share one pointer type, so two swapped entries still compile; the order has to
// follow the six value columns of Check.
struct Routines {
  Fn first, h, u, s, cp, w;
};

// Runs the six routines on each row and compares them with nine digits. For v = 0.100215168e-2 the
// decimal exponent is -3, so half a unit of the ninth digit, 0.5e-11, is the largest accepted
// deviation. A mismatch does not stop the loop, and the trace names the state it belongs to.
void expect_table(const Check* rows, std::size_t count, const Routines& f) {
  for (std::size_t i = 0; i < count; ++i) {
    const Check& c = rows[i];
    SCOPED_TRACE(::testing::Message() << "state " << c.in1 << ", " << c.T << " K");
    EXPECT_TRUE(same_digits(f.first(c.in1, c.T), c.first));
    EXPECT_TRUE(same_digits(f.h(c.in1, c.T), c.h));
    EXPECT_TRUE(same_digits(f.u(c.in1, c.T), c.u));
    EXPECT_TRUE(same_digits(f.s(c.in1, c.T), c.s));
    EXPECT_TRUE(same_digits(f.cp(c.in1, c.T), c.cp));
    EXPECT_TRUE(same_digits(f.w(c.in1, c.T), c.w));
  }
}

// Identities of a Gibbs equation g(p, T): cp = (dh/dT)_p; cv = cp - T (dv/dT)_p^2 /
// (-(dv/dp)_T); w^2 = v^2 (cp/cv) / (-(dv/dp)_T); the isentropic exponent is
// w^2/(p v); s = (h - g)/T with g = h - T s checked through (ds/dT)_p = cp/T.
// Derivatives by central differences; p in MPa becomes Pa where w is formed.
struct GibbsRoutines {
  // Also filled by position. There is no u here, because none of the identities below uses it.
  Fn v, h, s, cp, cv, w, k;
};

// Needs p and T above zero, since both steps scale with them, and a stable state, where v falls as
// p rises; otherwise the divisions by -dvdp lose their meaning.
void expect_gibbs_identities(const GibbsRoutines& f, double p, double T) {
  SCOPED_TRACE(::testing::Message() << "p " << p << " MPa, T " << T << " K");
  // The relative step is 1e-6, so 300 K moves by 0.0003 K. A larger step adds curvature error, a
  // smaller one loses digits in the subtraction.
  const double dT = 1e-3 * T * 1e-3;
  // Being relative, the step keeps p - dp positive even at p = 0.001 MPa, where dp is 1e-8 MPa.
  const double dp = 1e-5 * p;
  const double cp = f.cp(p, T);
  const double dhdT = (f.h(p, T + dT) - f.h(p, T - dT)) / (2 * dT);
  EXPECT_NEAR(dhdT, cp, 1e-6 * cp);
  const double dsdT = (f.s(p, T + dT) - f.s(p, T - dT)) / (2 * dT);
  EXPECT_NEAR(dsdT * T, cp, 1e-6 * cp);
  const double v = f.v(p, T);
  const double dvdT = (f.v(p, T + dT) - f.v(p, T - dT)) / (2 * dT);
  const double dvdp = (f.v(p + dp, T) - f.v(p - dp, T)) / (2 * dp) * 1e-6;  // per Pa
  // With dvdp per Pa the subtracted term comes out in J/(kg K), hence the factor 1e-3. Since -dvdp
  // is positive, cv cannot exceed cp.
  const double cv = cp - T * dvdT * dvdT / (-dvdp) * 1e-3;                   // kJ/(kg K)
  // The tolerance is ten times wider than for cp, as this value combines two difference quotients,
  // one of them squared.
  EXPECT_NEAR(f.cv(p, T), cv, 1e-5 * cv);
  // Already in m2/s2: v is in m3/kg, dvdp is per Pa, and the kJ cancel in cp / cv.
  const double w2 = v * v * (cp / cv) / (-dvdp);
  EXPECT_NEAR(f.w(p, T), std::sqrt(w2), 1e-5 * std::sqrt(w2));
  const double w = f.w(p, T);
  // Uses the routines' own w and v instead of differences, so just rounding error remains and the
  // tolerance can be 1e-12. The factor 1e6 turns MPa into Pa.
  EXPECT_NEAR(f.k(p, T), w * w / (p * 1e6 * v), 1e-12 * f.k(p, T));
}

}  // namespace

TEST(Region1, ReleaseTable5) {
  // The columns can be cross-checked through h - u = p v: in the first row 115.331273 - 112.324818
  // = 3.006455 kJ/kg, and 3000 kPa times 0.00100215168 m3/kg gives the same.
  const Check rows[] = {
      {3, 300, 0.100215168e-2, 0.115331273e3, 0.112324818e3, 0.392294792, 0.417301218e1, 0.150773921e4},
      {80, 300, 0.971180894e-3, 0.184142828e3, 0.106448356e3, 0.368563852, 0.401008987e1, 0.163469054e4},
      {3, 500, 0.120241800e-2, 0.975542239e3, 0.971934985e3, 0.258041912e1, 0.465580682e1, 0.124071337e4},
  };
  expect_table(rows, std::size(rows), {v1_pt, h1_pt, u1_pt, s1_pt, cp1_pt, w1_pt});
}

TEST(Region1, HeatCapacityRatioAndExponentAtCheckState) {
  // The table has no cv or exponent column. The exponent follows from its first row: w^2 / (p v) =
  // 1507.73921^2 / (3e6 x 0.00100215168) = 756.13. Both tolerances are half a unit of the last
  // digit written.
  EXPECT_NEAR(cv1_pt(3, 300), 4.1212, 5e-5);
  EXPECT_NEAR(k1_pt(3, 300), 756.13, 5e-3);
}

TEST(Region1, Identities) {
  const GibbsRoutines f{v1_pt, h1_pt, s1_pt, cp1_pt, cv1_pt, w1_pt, k1_pt};
  // The grid is filtered to liquid states, above the saturation pressure. At 400 K that pressure
  // is about 0.25 MPa, so 0.1 MPa is skipped and 3 MPa is kept.
  for (double p : {0.1, 3.0, 20.0, 80.0})
    for (double T : {280.0, 400.0, 550.0, 620.0})
      if (p > p4_t(T)) expect_gibbs_identities(f, p, T);
}

TEST(Region1, ReducedFormsMatchPhysicalOnes) {
  const double p = 3, T = 500;
  const double pi = pi1(p), tau = tau1(T), R = r();
  EXPECT_EQ(R, 0.461526);
  EXPECT_DOUBLE_EQ(pi, 3 / 16.53);
  EXPECT_DOUBLE_EQ(tau, 1386.0 / 500);
  // R T is in kJ/kg and p in MPa, so the quotient needs 1e-3 to become m3/kg. Here the factor is
  // 0.461526 x 500 / 3 x 1e-3 = 0.076921, and v1 is about 0.01563.
  EXPECT_NEAR(v1(pi, tau) * R * T / p * 1e-3, v1_pt(p, T), 1e-14);
  EXPECT_NEAR(h1(pi, tau) * R * T, h1_pt(p, T), 1e-10);
  EXPECT_NEAR(u1(pi, tau) * R * T, u1_pt(p, T), 1e-10);
  EXPECT_NEAR(s1(pi, tau) * R, s1_pt(p, T), 1e-13);
  EXPECT_NEAR(cp1(pi, tau) * R, cp1_pt(p, T), 1e-13);
  EXPECT_NEAR(cv1(pi, tau) * R, cv1_pt(p, T), 1e-13);
  // The reduced form stands for w^2 / (R T), so the root is taken after scaling; the 1000 turns kJ
  // into J to give m/s.
  EXPECT_NEAR(std::sqrt(w1(pi, tau) * R * 1000 * T), w1_pt(p, T), 1e-9);
  EXPECT_NEAR(k1(pi, tau), k1_pt(p, T), 1e-9);
  // The single derivatives against the property forms.
  EXPECT_NEAR(pi * gamma1_p(pi, tau), v1(pi, tau), 1e-15);
  // From here on the properties are rebuilt from gamma and its derivatives: h / (R T) = tau
  // gamma_t, s / R = tau gamma_t - gamma, cp / R = -tau^2 gamma_tt.
  EXPECT_NEAR(tau * gamma1_t(pi, tau), h1(pi, tau), 1e-13);
  EXPECT_NEAR(tau * gamma1_t(pi, tau) - gamma1(pi, tau), s1(pi, tau), 1e-13);
  EXPECT_NEAR(-tau * tau * gamma1_tt(pi, tau), cp1(pi, tau), 1e-13);
  // Second and mixed derivatives against differences of the first ones.
  const double d = 1e-6;
  EXPECT_NEAR(gamma1_pp(pi, tau), (gamma1_p(pi + d, tau) - gamma1_p(pi - d, tau)) / (2 * d), 1e-7);
  EXPECT_NEAR(gamma1_pt(pi, tau), (gamma1_p(pi, tau + d) - gamma1_p(pi, tau - d)) / (2 * d), 1e-7);
  // Ties gamma1_p to gamma1 itself. Without this, the two checks above would show just that the
  // second derivatives agree with gamma1_p, not that gamma1_p is right.
  EXPECT_NEAR(gamma1_p(pi, tau), (gamma1(pi + d, tau) - gamma1(pi - d, tau)) / (2 * d), 1e-7);
}

TEST(Region2, ReleaseTable15) {
  // The first state is nearly an ideal gas: R T / p is 39.559 m3/kg against the printed 39.491. At
  // 30 MPa and 700 K, R T / p is 0.01077 and the printed volume about half of it, so that row
  // exercises the residual part.
  const Check rows[] = {
      {0.0035, 300, 0.394913866e2, 0.254991145e4, 0.241169160e4, 0.852238967e1, 0.191300162e1, 0.427920172e3},
      {0.0035, 700, 0.923015898e2, 0.333568375e4, 0.301262819e4, 0.101749996e2, 0.208141274e1, 0.644289068e3},
      {30, 700, 0.542946619e-2, 0.263149474e4, 0.246861076e4, 0.517540298e1, 0.103505092e2, 0.480386523e3},
  };
  expect_table(rows, std::size(rows), {v2_pt, h2_pt, u2_pt, s2_pt, cp2_pt, w2_pt});
}

// The expected value follows from the first row of the table above: 427.920172^2 / (3500 Pa x
// 39.4913866 m3/kg) = 1.3248.
TEST(Region2, ExponentAtCheckState) { EXPECT_NEAR(k2_pt(0.0035, 300), 1.3248, 5e-5); }

TEST(Region2, Identities) {
  const GibbsRoutines f{v2_pt, h2_pt, s2_pt, cp2_pt, cv2_pt, w2_pt, k2_pt};
  // Keeps vapour states below saturation. The temperature is capped at 623.15 K, where the
  // region's upper limit passes from the saturation line to B23; the limit stays near 16.5 MPa
  // from there on, so 15 MPa is accepted at 650 K and 1000 K.
  for (double p : {0.001, 0.1, 3.0, 15.0})
    for (double T : {400.0, 650.0, 1000.0})
      if (p < p4_t(std::min(T, 623.15))) expect_gibbs_identities(f, p, T);
  // Called directly because the filter above would drop 60 MPa, although at 1000 K region 2
  // reaches up to 100 MPa.
  expect_gibbs_identities(f, 60.0, 1000.0);
}

TEST(Region2, ReducedFormsMatchPhysicalOnes) {
  const double p = 30, T = 700, R = r();
  // The reducing pressure is 1 MPa, so pi has the same number as p.
  const double pi = p, tau = tau2(T);
  EXPECT_DOUBLE_EQ(tau, 540.0 / 700);
  EXPECT_NEAR(v2(pi, tau) * R * T / p * 1e-3, v2_pt(p, T), 1e-15);
  EXPECT_NEAR(h2(pi, tau) * R * T, h2_pt(p, T), 1e-10);
  EXPECT_NEAR(u2(pi, tau) * R * T, u2_pt(p, T), 1e-10);
  EXPECT_NEAR(s2(pi, tau) * R, s2_pt(p, T), 1e-13);
  EXPECT_NEAR(cp2(pi, tau) * R, cp2_pt(p, T), 1e-13);
  EXPECT_NEAR(cv2(pi, tau) * R, cv2_pt(p, T), 1e-13);
  EXPECT_NEAR(std::sqrt(w2(pi, tau) * R * 1000 * T), w2_pt(p, T), 1e-9);
  EXPECT_NEAR(k2(pi, tau), k2_pt(p, T), 1e-12);
  // The ideal-gas part depends on pressure through ln(pi) alone, which gives these simple
  // derivatives and a zero mixed one; hence the exact comparisons.
  EXPECT_EQ(gamma2_0_p(pi, tau), 1 / pi);
  EXPECT_EQ(gamma2_0_pp(pi, tau), -1 / (pi * pi));
  EXPECT_EQ(gamma2_0_pt(pi, tau), 0.0);
  // The ideal part contributes pi x 1 / pi = 1 to the reduced volume, leaving the residual term as
  // the departure from an ideal gas.
  EXPECT_NEAR(1 + pi * gamma2_r_p(pi, tau), v2(pi, tau), 1e-15);
  EXPECT_NEAR(tau * (gamma2_0_t(pi, tau) + gamma2_r_t(pi, tau)), h2(pi, tau), 1e-13);
  EXPECT_NEAR(tau * (gamma2_0_t(pi, tau) + gamma2_r_t(pi, tau)) - gamma2_0(pi, tau) - gamma2_r(pi, tau),
              s2(pi, tau), 1e-13);
  EXPECT_NEAR(-tau * tau * (gamma2_0_tt(pi, tau) + gamma2_r_tt(pi, tau)), cp2(pi, tau), 1e-13);
  const double d = 1e-6;
  EXPECT_NEAR(gamma2_0_t(pi, tau), (gamma2_0(pi, tau + d) - gamma2_0(pi, tau - d)) / (2 * d), 1e-7);
  // Tolerances grow for derivatives in tau of higher order, where the difference quotient is less
  // accurate.
  EXPECT_NEAR(gamma2_0_tt(pi, tau), (gamma2_0_t(pi, tau + d) - gamma2_0_t(pi, tau - d)) / (2 * d), 1e-6);
  EXPECT_NEAR(gamma2_r_p(pi, tau), (gamma2_r(pi + d, tau) - gamma2_r(pi - d, tau)) / (2 * d), 1e-7);
  EXPECT_NEAR(gamma2_r_pp(pi, tau), (gamma2_r_p(pi + d, tau) - gamma2_r_p(pi - d, tau)) / (2 * d), 1e-7);
  EXPECT_NEAR(gamma2_r_pt(pi, tau), (gamma2_r_p(pi, tau + d) - gamma2_r_p(pi, tau - d)) / (2 * d), 1e-6);
  EXPECT_NEAR(gamma2_r_tt(pi, tau), (gamma2_r_t(pi, tau + d) - gamma2_r_t(pi, tau - d)) / (2 * d), 1e-5);
}

TEST(Region2Metastable, ReleaseTable18) {
  // These vapour states lie above the saturation pressure, which is about 0.93 MPa at 450 K, so
  // they are metastable.
  const Check rows[] = {
      {1, 450, 0.192516540, 0.276881115e4, 0.257629461e4, 0.656660377e1, 0.276349265e1, 0.498408101e3},
      {1, 440, 0.186212297, 0.274015123e4, 0.255393894e4, 0.650218759e1, 0.298166443e1, 0.489363295e3},
      {1.5, 450, 0.121685206, 0.272134539e4, 0.253881758e4, 0.629170440e1, 0.362795578e1, 0.481941819e3},
  };
  expect_table(rows, std::size(rows), {v2s_pt, h2s_pt, u2s_pt, s2s_pt, cp2s_pt, w2s_pt});
}

TEST(Region2Metastable, IdentitiesAndReducedForms) {
  const GibbsRoutines f{v2s_pt, h2s_pt, s2s_pt, cp2s_pt, cv2s_pt, w2s_pt, k2s_pt};
  // The states are given directly, without a saturation filter like the one in the region 2 test,
  // which would reject both of them.
  expect_gibbs_identities(f, 1.0, 450.0);
  expect_gibbs_identities(f, 0.01, 300.0);
  const double p = 1.5, T = 450, R = r(), pi = p, tau = 540 / T;
  EXPECT_NEAR(v2s(pi, tau) * R * T / p * 1e-3, v2s_pt(p, T), 1e-15);
  EXPECT_NEAR(h2s(pi, tau) * R * T, h2s_pt(p, T), 1e-10);
  EXPECT_NEAR(u2s(pi, tau) * R * T, u2s_pt(p, T), 1e-10);
  EXPECT_NEAR(s2s(pi, tau) * R, s2s_pt(p, T), 1e-13);
  EXPECT_NEAR(cp2s(pi, tau) * R, cp2s_pt(p, T), 1e-13);
  EXPECT_NEAR(cv2s(pi, tau) * R, cv2s_pt(p, T), 1e-13);
  EXPECT_NEAR(std::sqrt(w2s(pi, tau) * R * 1000 * T), w2s_pt(p, T), 1e-9);
  EXPECT_NEAR(k2s(pi, tau), k2s_pt(p, T), 1e-12);
  EXPECT_EQ(gamma2s_0_p(pi, tau), 1 / pi);
  EXPECT_EQ(gamma2s_0_pp(pi, tau), -1 / (pi * pi));
  EXPECT_EQ(gamma2s_0_pt(pi, tau), 0.0);
  EXPECT_NEAR(tau * (gamma2s_0_t(pi, tau) + gamma2s_r_t(pi, tau)) - gamma2s_0(pi, tau) - gamma2s_r(pi, tau),
              s2s(pi, tau), 1e-13);
  EXPECT_NEAR(-tau * tau * (gamma2s_0_tt(pi, tau) + gamma2s_r_tt(pi, tau)), cp2s(pi, tau), 1e-13);
  const double d = 1e-6;
  EXPECT_NEAR(gamma2s_r_p(pi, tau), (gamma2s_r(pi + d, tau) - gamma2s_r(pi - d, tau)) / (2 * d), 1e-7);
  EXPECT_NEAR(gamma2s_r_pp(pi, tau), (gamma2s_r_p(pi + d, tau) - gamma2s_r_p(pi - d, tau)) / (2 * d), 1e-7);
  EXPECT_NEAR(gamma2s_r_pt(pi, tau), (gamma2s_r_p(pi, tau + d) - gamma2s_r_p(pi, tau - d)) / (2 * d), 1e-6);
  // The readjusted ideal-gas coefficients make the two equations differ.
  EXPECT_NE(gamma2s_0(pi, tau), gamma2_0(pi, tau));
}

TEST(Region3, ReleaseTable33) {
  // The first input is a specific volume, written as the reciprocal of the density: 500 kg/m3
  // gives 0.002 m3/kg. The third column is therefore p in MPa.
  const Check rows[] = {
      {1 / 500.0, 650, 0.255837018e2, 0.186343019e4, 0.181226279e4, 0.405427273e1, 0.138935717e2, 0.502005554e3},
      {1 / 200.0, 650, 0.222930643e2, 0.237512401e4, 0.226365868e4, 0.485438792e1, 0.446579342e2, 0.383444594e3},
      {1 / 500.0, 750, 0.783095639e2, 0.225868845e4, 0.210206932e4, 0.446971906e1, 0.634165359e1, 0.760696041e3},
  };
  expect_table(rows, std::size(rows), {p3_vt, h3_vt, u3_vt, s3_vt, cp3_vt, w3_vt});
}

TEST(Region3, CriticalPointGivesCriticalPressure) {
  // At the critical point both reduced variables are 1. The volume passes through a reciprocal, so
  // a few units in the last place are allowed; the temperature ratio is exact.
  EXPECT_DOUBLE_EQ(delta3(v_crit()), 1.0);
  EXPECT_EQ(tau3(647.096), 1.0);
  // Written out as p = p3 x rho R T: 322 x 0.461526 x 647.096 is in kPa, and 1e-3 makes it 96.1658
  // MPa, so p3(1, 1) must be about 0.229437.
  EXPECT_NEAR(p3(1, 1) * 322 * 0.461526 * 647.096 * 1e-3, 22.064, 5e-9);
  EXPECT_NEAR(p3_vt(v_crit(), t_crit()), 22.064, 5e-9);
}

TEST(Region3, Identities) {
  // cv = (du/dT)_v; cp = cv + T (dp/dT)_v^2 / (-(dp/dv)_T); w^2 = v^2 (-(dp/dv)_T +
  // T (dp/dT)_v^2 / cv), p in Pa; kappa = w^2 / (p v).
  // Stable states of region 3 (outside the two-phase dome).
  for (double v : {0.0015, 0.002, 0.004, 0.007})
    for (double T : {650.0, 660.0, 750.0, 850.0}) {
      SCOPED_TRACE(::testing::Message() << "v " << v << ", T " << T);
      const double dT = 1e-3, dv = 1e-6 * v;
      // With v held fixed, the slope of u is cv itself, so unlike in the Gibbs check cv comes
      // first and cp is derived from it.
      const double cv = (u3_vt(v, T + dT) - u3_vt(v, T - dT)) / (2 * dT);
      EXPECT_NEAR(cv3_vt(v, T), cv, 1e-6 * cv);
      const double dpdT = (p3_vt(v, T + dT) - p3_vt(v, T - dT)) / (2 * dT) * 1e6;
      const double dpdv = (p3_vt(v + dv, T) - p3_vt(v - dv, T)) / (2 * dv) * 1e6;
      // Dividing by -dpdv needs it to be positive. All temperatures here exceed the critical
      // 647.096 K, so no state is two-phase. The 1e-3 turns J into kJ.
      const double cp = cv + T * dpdT * dpdT / (-dpdv) * 1e-3;
      EXPECT_NEAR(cp3_vt(v, T), cp, 1e-5 * cp);
      // cv goes back to J/(kg K) here so that both terms under the root are in SI units.
      const double w = std::sqrt(v * v * (-dpdv + T * dpdT * dpdT / (cv * 1e3)));
      EXPECT_NEAR(w3_vt(v, T), w, 1e-5 * w);
      const double ws = w3_vt(v, T);
      EXPECT_NEAR(k3_vt(v, T), ws * ws / (p3_vt(v, T) * 1e6 * v), 1e-12 * k3_vt(v, T));
      // h = u + p v
      EXPECT_NEAR(h3_vt(v, T), u3_vt(v, T) + p3_vt(v, T) * 1e3 * v, 1e-9);
    }
}

TEST(Region3, ReducedFormsMatchPhysicalOnes) {
  const double v = 0.002, T = 650, R = r();
  const double delta = delta3(v), tau = tau3(T);
  EXPECT_NEAR(cv3_vt(v, T), R * cv3(delta, tau), 1e-14);
  // The exponent is dimensionless and needs no scaling, so both forms have to agree exactly.
  EXPECT_EQ(k3_vt(v, T), k3(delta, tau));
  EXPECT_NEAR(p3(delta, tau) * R * T / v * 1e-3, p3_vt(v, T), 1e-12);
  EXPECT_NEAR(h3(delta, tau) * R * T, h3_vt(v, T), 1e-10);
  EXPECT_NEAR(u3(delta, tau) * R * T, u3_vt(v, T), 1e-10);
  EXPECT_NEAR(s3(delta, tau) * R, s3_vt(v, T), 1e-13);
  EXPECT_NEAR(delta * phi3_d(delta, tau), p3(delta, tau), 1e-14);
  EXPECT_NEAR(tau * phi3_t(delta, tau) - phi3(delta, tau), s3(delta, tau), 1e-13);
  // In this equation the variables are density and temperature, so the second tau derivative
  // yields cv, where in the Gibbs equations it yields cp.
  EXPECT_NEAR(-tau * tau * phi3_tt(delta, tau), cv3(delta, tau), 1e-12);
  const double d = 1e-6;
  EXPECT_NEAR(phi3_d(delta, tau), (phi3(delta + d, tau) - phi3(delta - d, tau)) / (2 * d), 1e-7);
  EXPECT_NEAR(phi3_dd(delta, tau), (phi3_d(delta + d, tau) - phi3_d(delta - d, tau)) / (2 * d), 1e-7);
  EXPECT_NEAR(phi3_dt(delta, tau), (phi3_d(delta, tau + d) - phi3_d(delta, tau - d)) / (2 * d), 1e-6);
  EXPECT_NEAR(phi3_t(delta, tau), (phi3(delta, tau + d) - phi3(delta, tau - d)) / (2 * d), 1e-7);
  EXPECT_NEAR(phi3_tt(delta, tau), (phi3_t(delta, tau + d) - phi3_t(delta, tau - d)) / (2 * d), 1e-5);
}

TEST(Region5, ReleaseTable42Of1997) {
  // Hot steam at low pressure is almost ideal: for the first row R T / p = 1.384578 m3/kg against
  // the printed 1.38455354.
  const Check rows[] = {
      {0.5, 1500, 0.138455354e1, 0.521976332e4, 0.452748654e4, 0.965408431e1, 0.261610228e1, 0.917071933e3},
      {8, 1500, 0.865156616e-1, 0.520609634e4, 0.451397105e4, 0.836546724e1, 0.264453866e1, 0.919708859e3},
      {8, 2000, 0.115743146, 0.658380291e4, 0.565785774e4, 0.915671044e1, 0.285306750e1, 0.105435806e4},
  };
  expect_table(rows, std::size(rows), {v5_pt, h5_pt, u5_pt, s5_pt, cp5_pt, w5_pt});
}

TEST(Region5, Identities) {
  const GibbsRoutines f{v5_pt, h5_pt, s5_pt, cp5_pt, cv5_pt, w5_pt, k5_pt};
  // No saturation filter is needed, as these temperatures are far above the critical one.
  for (double p : {0.01, 0.5, 8.0, 10.0})
    for (double T : {1100.0, 1500.0, 2200.0}) expect_gibbs_identities(f, p, T);
}

TEST(Region5, ReducedFormsMatchPhysicalOnes) {
  // The dimensionless forms, converted with R T / p x 0.001, R T and R, reproduce the
  // 1997 check values.
  for (auto [p, T] : {std::pair{0.5, 1500.0}, std::pair{8.0, 2000.0}}) {
    const double pi = p, tau = tau5(T), R = r();
    EXPECT_NEAR(v5(pi, tau) * R * T / p * 1e-3, v5_pt(p, T), 1e-14);
    EXPECT_NEAR(h5(pi, tau) * R * T, h5_pt(p, T), 1e-9);
    EXPECT_NEAR(u5(pi, tau) * R * T, u5_pt(p, T), 1e-9);
    EXPECT_NEAR(s5(pi, tau) * R, s5_pt(p, T), 1e-13);
    EXPECT_NEAR(cp5(pi, tau) * R, cp5_pt(p, T), 1e-13);
    EXPECT_NEAR(cv5(pi, tau) * R, cv5_pt(p, T), 1e-13);
    EXPECT_NEAR(std::sqrt(w5(pi, tau) * R * 1000 * T), w5_pt(p, T), 1e-9);
    EXPECT_NEAR(k5(pi, tau), k5_pt(p, T), 1e-12);
    EXPECT_EQ(gamma5_0_pt(pi, tau), 0.0);
    EXPECT_EQ(gamma5_0_p(pi, tau), 1 / pi);
    // The pressure derivatives of the ideal part must not depend on tau, so an arbitrary tau has
    // to give the identical result.
    EXPECT_EQ(gamma5_0_p(pi, 0.123), gamma5_0_p(pi, tau));
    EXPECT_EQ(gamma5_0_pp(pi, 0.123), -1 / (pi * pi));
    EXPECT_NEAR(pi * (1 / pi + gamma5_r_p(pi, tau)), v5(pi, tau), 1e-15);
    EXPECT_NEAR(tau * (gamma5_0_t(pi, tau) + gamma5_r_t(pi, tau)) - gamma5_0(pi, tau) - gamma5_r(pi, tau),
                s5(pi, tau), 1e-13);
    EXPECT_NEAR(-tau * tau * (gamma5_0_tt(pi, tau) + gamma5_r_tt(pi, tau)), cp5(pi, tau), 1e-13);
    const double d = 1e-6;
    EXPECT_NEAR(gamma5_r_p(pi, tau), (gamma5_r(pi + d, tau) - gamma5_r(pi - d, tau)) / (2 * d), 1e-8);
    EXPECT_NEAR(gamma5_r_pp(pi, tau), (gamma5_r_p(pi + d, tau) - gamma5_r_p(pi - d, tau)) / (2 * d), 1e-8);
    EXPECT_NEAR(gamma5_r_pt(pi, tau), (gamma5_r_p(pi, tau + d) - gamma5_r_p(pi, tau - d)) / (2 * d), 1e-8);
    EXPECT_NEAR(gamma5_0_t(pi, tau), (gamma5_0(pi, tau + d) - gamma5_0(pi, tau - d)) / (2 * d), 1e-7);
  }
}

TEST(Region2, ZeroResidualBaseGivesFiniteContinuousValues) {
  // At T = 1080 K the residual base tau - 0.5 is exactly 0: x^0 = 1 there, and the
  // derivative terms of exponent 0 vanish instead of giving 0 x infinity.
  const double T = 1080.0, p = 5.0;
  // 540 / 1080 is exactly 0.5 in binary. If that premise failed, the test would no longer reach
  // the zero base, so it stops here.
  ASSERT_EQ(tau2(T) - 0.5, 0.0);
  using Fn = double (*)(double, double);
  for (Fn f : {Fn{v2_pt}, Fn{h2_pt}, Fn{u2_pt}, Fn{s2_pt}, Fn{cp2_pt}, Fn{cv2_pt}, Fn{w2_pt}, Fn{k2_pt}}) {
    const double y = f(p, T);
    ASSERT_TRUE(std::isfinite(y));
    // The neighbours lie on both sides of the zero base, about 4.6e-10 away in tau. Their mean
    // cancels the slope, so a jump or a wrong term at the point itself would show.
    EXPECT_NEAR(y, 0.5 * (f(p, T - 1e-6) + f(p, T + 1e-6)), 1e-9 * std::fabs(y));
  }
}

// The property sets of regions 1 and 2 serve requests of several properties: each member must
// be the single routine's value bit for bit, over each region's range (and beyond, where the
// equation is still evaluated).
TEST(PropertySets, EqualTheSingleRoutines) {
  struct Region {
    // Computes the eight properties in one call; the pointers that follow are the single routines
    // it is compared with.
    PTProps (*set)(double, double);
    Fn v, h, u, s, cp, cv, w, k;
    double t_lo, t_hi;
  };
  const Region regions[] = {{props1_pt, v1_pt, h1_pt, u1_pt, s1_pt, cp1_pt, cv1_pt, w1_pt, k1_pt, 273.15, 623.15},
                            {props2_pt, v2_pt, h2_pt, u2_pt, s2_pt, cp2_pt, cv2_pt, w2_pt, k2_pt, 273.15, 1073.15}};
  // Beyond its range an equation may give NaN (w of liquid in the vapour field): then both must.
  auto same_bits = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  // Covers 2 regions x 9 pressures x 21 temperatures = 378 states, with no filter by phase. The
  // loop variable r hides the gas constant function r() in this scope.
  for (const Region& r : regions)
    for (double p : {611.212677e-6, 0.0035, 0.1, 1.0, 3.0, 10.0, 22.064, 50.0, 100.0})
      for (int i = 0; i <= 20; ++i) {
        // Both ends are included: i = 0 gives t_lo and i = 20 gives t_hi, in steps of 17.5 K for
        // region 1 and 40 K for region 2.
        const double T = r.t_lo + (r.t_hi - r.t_lo) * i / 20;
        SCOPED_TRACE(::testing::Message() << p << " MPa, " << T << " K");
        const PTProps x = r.set(p, T);
        EXPECT_TRUE(same_bits(x.v, r.v(p, T))) << "v";
        EXPECT_TRUE(same_bits(x.h, r.h(p, T))) << "h";
        EXPECT_TRUE(same_bits(x.u, r.u(p, T))) << "u";
        EXPECT_TRUE(same_bits(x.s, r.s(p, T))) << "s";
        EXPECT_TRUE(same_bits(x.cp, r.cp(p, T))) << "cp";
        EXPECT_TRUE(same_bits(x.cv, r.cv(p, T))) << "cv";
        EXPECT_TRUE(same_bits(x.w, r.w(p, T))) << "w";
        EXPECT_TRUE(same_bits(x.k, r.k(p, T))) << "k";
      }
}
