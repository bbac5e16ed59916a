// The hydrocarbons: methane on its 32-term modified Benedict-Webb-Rubin equation, ethane to
// n-octane on the eleven-constant Benedict-Webb-Rubin equation with a polynomial ideal-gas heat
// capacity, a saturation-pressure series and a liquid-density series.
#include <cmath>

#include "kova/forms.hpp"
#include "kova/kova.hpp"
#include "kova/tables_generated.hpp"

namespace kova {

namespace {

// ---- Eleven-constant Benedict-Webb-Rubin form ------------------------------------------------

template <const BwrSet& S>
struct Bwr {
  // Each term is a product f[i](T) phi[i](rho), one for each of rho2, rho3, rho6 and the
  // exponential. The ideal part rho R T is not among them.
  static constexpr int N = 4;
  static constexpr Constants k() { return S.k; }

  // P = rho R T + (B0 R T - A0 - C0/T2 + D0/T3 - E0/T4) rho2 + (b R T - a - d/T) rho3
  //     + alpha (a + d/T) rho6 + (c rho3 / T2)(1 + gamma rho2) exp(-gamma rho2).
  template <bool Full>
  static void terms(double T, double v, Terms<N>& t) {
    constexpr double R = S.k.R;
    constexpr double A0 = S.c.pvt[0], B0 = S.c.pvt[1], C0 = S.c.pvt[2], D0 = S.c.pvt[3],
                     E0 = S.c.pvt[4], a = S.c.pvt[5], b = S.c.pvt[6], c = S.c.pvt[7],
                     d = S.c.pvt[8], alpha = S.c.pvt[9], gamma = S.c.pvt[10];
    const double rho = 1.0 / v, r2 = rho * rho, r3 = r2 * rho;
    const double i1 = 1.0 / T, i2 = i1 * i1, i3 = i2 * i1, i4 = i2 * i2;
    const double E = std::exp(-gamma * r2);
    t.f[0] = B0 * R * T - A0 - C0 * i2 + D0 * i3 - E0 * i4;
    t.f[1] = b * R * T - a - d * i1;
    t.f[2] = alpha * (a + d * i1);
    t.f[3] = c * i2;
    t.phi[0] = r2;
    t.phi[1] = r3;
    t.phi[2] = r3 * r3;
    t.phi[3] = r3 * (1.0 + gamma * r2) * E;
    // With Full false only f and phi are written, which is enough for a pressure. The derivative
    // arrays and psi must not be read after such a call.
    if constexpr (Full) {
      const double i5 = i4 * i1, i6 = i3 * i3, i7 = i6 * i1;
      // f1, f2 and f3 are the first three temperature derivatives of f. For example -C0/T2 gives 2
      // C0/T3, then -6 C0/T4, then 24 C0/T5, while the part linear in T survives only in f1.
      t.f1[0] = B0 * R + 2.0 * C0 * i3 - 3.0 * D0 * i4 + 4.0 * E0 * i5;
      t.f2[0] = -6.0 * C0 * i4 + 12.0 * D0 * i5 - 20.0 * E0 * i6;
      t.f3[0] = 24.0 * C0 * i5 - 60.0 * D0 * i6 + 120.0 * E0 * i7;
      t.f1[1] = b * R + d * i2;
      t.f2[1] = -2.0 * d * i3;
      t.f3[1] = 6.0 * d * i4;
      t.f1[2] = -alpha * d * i2;
      t.f2[2] = 2.0 * alpha * d * i3;
      t.f3[2] = -6.0 * alpha * d * i4;
      t.f1[3] = -2.0 * c * i3;
      t.f2[3] = 6.0 * c * i4;
      t.f3[3] = -24.0 * c * i5;
      const double g = gamma, g2 = g * g, r4 = r2 * r2, r5 = r4 * rho;
      // to_volume takes the first and second derivatives in rho and stores those in v. For phi =
      // rho2 they are 2 rho and 2.
      to_volume(rho, 2.0 * rho, 2.0, t.phiv[0], t.phivv[0]);
      to_volume(rho, 3.0 * r2, 6.0 * rho, t.phiv[1], t.phivv[1]);
      to_volume(rho, 6.0 * r5, 30.0 * r4, t.phiv[2], t.phivv[2]);
      // Product rule on rho3 (1 + g rho2) E with dE/drho = -2 g rho E. In the first derivative the
      // rho4 terms 5g and -2g combine to 3g.
      to_volume(rho, E * (3.0 * r2 + 3.0 * g * r4 - 2.0 * g2 * r3 * r3),
                E * (6.0 * rho + 6.0 * g * r3 - 18.0 * g2 * r5 + 4.0 * g2 * g * r5 * r2),
                t.phiv[3], t.phivv[3]);
      // psi is the integral of phi/rho2 from zero density to rho. For phi = rho6 the integrand is
      // rho4, hence rho5/5.
      t.psi[0] = rho;
      t.psi[1] = 0.5 * r2;
      t.psi[2] = 0.2 * r5;
      // J = 1/gamma - (1/gamma + rho2/2) E, with 1 - E formed without cancellation.
      t.psi[3] = -std::expm1(-gamma * r2) / gamma - 0.5 * r2 * E;
    }
  }

  // cv0 = g1/T + g2 + g3 T + g4 T2 + g5 T3 + g6 T4; the g5, g6 terms only where non-zero.
  static void ideal(double T, double& cv0, double& dcv0, double& u0, double& s0) {
    constexpr double T0 = S.k.T0;
    const double* g = S.c.g;
    cv0 = g[0] / T + g[1] + T * (g[2] + T * g[3]);
    dcv0 = -g[0] / (T * T) + g[2] + 2.0 * g[3] * T;
    // u0 integrates cv0 and s0 integrates cv0/T, both from T0. Every difference vanishes at T =
    // T0, which leaves exactly u_ref and s_ref. The g1/T term therefore gives a logarithm in u0
    // but a difference of reciprocals in s0.
    u0 = S.k.u_ref + g[0] * std::log(T / T0) + g[1] * (T - T0) + g[2] * (T * T - T0 * T0) / 2.0 +
         g[3] * (T * T * T - T0 * T0 * T0) / 3.0;
    s0 = S.k.s_ref + g[0] * (1.0 / T0 - 1.0 / T) + g[1] * std::log(T / T0) + g[2] * (T - T0) +
         g[3] * (T * T - T0 * T0) / 2.0;
    // The test is settled at compile time for each substance. Butane has both coefficients
    // non-zero and so takes this branch. A new term in cv0 needs its counterpart in dcv0, u0 and
    // s0.
    if constexpr (S.c.g[4] != 0.0 || S.c.g[5] != 0.0) {
      const double T2 = T * T, T3 = T2 * T, T4 = T2 * T2, T5 = T4 * T;
      constexpr double Q2 = T0 * T0, Q3 = Q2 * T0, Q4 = Q2 * Q2, Q5 = Q4 * T0;
      cv0 += g[4] * T3 + g[5] * T4;
      dcv0 += 3.0 * g[4] * T2 + 4.0 * g[5] * T3;
      u0 += g[4] * (T4 - Q4) / 4.0 + g[5] * (T5 - Q5) / 5.0;
      s0 += g[4] * (T3 - Q3) / 3.0 + g[5] * (T4 - Q4) / 4.0;
    }
  }

  // psat = Ps exp((Tc/T - 1) F(x)), x = T/Tp - 1 (exactly 0 within 1e-6).
  static void saturation(double T, double& ps, double& dpsdt) {
    constexpr double Tc = S.k.Tc, Tp = S.Tp;
    double x = T / Tp - 1.0;
    if (std::fabs(x) < 1e-6) x = 0.0;
    double F = 0.0, Fp = 0.0;
    // Horner's rule for F and its derivative together. Fp must be updated first because it needs
    // the F of the previous step: for f0 + f1 x, the last pass sets Fp = f1 and then F = f1 x +
    // f0.
    for (int i = 7; i >= 0; --i) {
      Fp = Fp * x + F;
      F = F * x + S.c.f[i];
    }
    // w is zero at Tc, so ps equals Ps there whatever F is. For propane that is 4235930 Pa,
    // slightly below its pc of 4236200.
    const double w = Tc / T - 1.0;
    ps = S.Ps * std::exp(w * F);
    // Chain rule on w F: dw/dT is -Tc/T2 and dF/dT is Fp/Tp, since x is scaled by Tp.
    dpsdt = ps * (-(Tc / (T * T)) * F + w * Fp / Tp);
  }

  // rho_l = sum d_i X^(i-1), X the real cube root of 1 - T/Tc, 0 below 1e-6 (so 1/d1 above Tc).
  static double liquid(double T) {
    // cbrt accepts the negative argument above Tc, where pow with exponent 1/3 would give NaN. The
    // cut at 1e-6 then acts only at or above Tc, because the smallest positive 1 - T/Tc in double
    // precision is near 1e-16, with a cube root near 5e-6.
    double X = std::cbrt(1.0 - T / S.k.Tc);
    if (X < 1e-6) X = 0.0;
    double r = 0.0;
    for (int i = 5; i >= 0; --i) r = r * X + S.c.d[i];
    return r;
  }

  static double vapour(double T) { return vapour_volume(S.c.vap, T, S.k.Tc, S.k.rhoc); }
};

// Constants: R, Tc, pc, rho_c, Tmin, Tmax, vmin, T0, u_ref, s_ref; then Tp, Ps.
constexpr BwrSet kEthane{{276.7735, 305.88, 5010200, 217.59, 150, 580, 0.001693, 150, 498616.17,
                          3193.4536},
                         200, 5010605.1, tables::kEthaneFile};
constexpr BwrSet kPropane{{188.7326, 369.82, 4236200, 197.38, 200, 623.15, 0.001661, 200,
                           420272.16, 2167.3997},
                          300, 4235930, tables::kPropaneFile};
// Written out in place, the last group shows the order the code relies on: eleven pvt constants,
// six g, eight f, six d, then the vapour function. pvt is unpacked by position in terms, so its
// order must hold.
constexpr BwrSet kButane{
    {143.0797, 423.95, 3718300, 204, 200, 623.15, 0.001511, 200, 427607.53, 1891.654},
    300,
    3718095.9,
    {{258.8747, 0.001681913, 33741530, 4.544053e8, 1.749633e9, 0.6081677, 1.054551e-05, 184601.3,
      172.8889, 4.968935e-09, 8.700251e-06},
     {9481.7634, 396.33418, 2.8576075, 0.0048802965, -6.4100047e-06, 2.0651236e-09},
     {-6.477378, -0.030579064, -2.0756011, 0.93845364, -5.7943269, -5.2770385, 26.036457,
      62.752788},
     {203.99757, 509.03116, 709.25596, -1995.9517, 1783.8737, -361.26335},
     {0.523268805,
      {-2.327418646, -32.59133149, 184.2743779, -521.3559868, 687.3434738, -368.1948912}}}};
// R equals that of butane because isomers share one molar mass; the other constants differ.
constexpr BwrSet kIsobutane{{143.0797, 409.07, 3684600, 194.51, 200, 580, 0.001524, 200,
                             393420.75, 1818.939},
                            300, 3684547, tables::kIsobutaneFile};
// The reference temperature 250 lies above Tmin = 200, unlike in the other sets here, so the
// integrals in ideal also run downward from T0.
constexpr BwrSet kPentane{{115.2638, 467, 3239600, 196.67, 200, 623.15, 0.001509, 250, 378305.02,
                           1474.1582},
                          400, 3239533.5, tables::kPentaneFile};
constexpr BwrSet kIsopentane{{115.2638, 460.98, 3408900, 216.38, 200, 623.15, 0.001398, 200,
                              387407.74, 1569.341},
                             300, 3408895.1, tables::kIsopentaneFile};
// Ps equals pc here, so the saturation curve ends exactly at the critical pressure.
constexpr BwrSet kHexane{{96.50393, 506.13, 2926500, 191.63, 250, 680, 0.001407, 250, 384366.64,
                          1366.9737},
                         400, 2926500, tables::kHexaneFile};
constexpr BwrSet kHeptane{{82.99504, 537.68, 2619900, 197.6, 300, 680, 0.001476, 300, 340584.39,
                           1108.0254},
                          400, 2619743.5, tables::kHeptaneFile};
constexpr BwrSet kOctane{{72.80376, 567.51, 2399700, 181.05, 300, 680, 0.00144, 300, 344689.13,
                          1049.4787},
                         400, 2399629.2, tables::kOctaneFile};

// ---- Methane: 32-term modified Benedict-Webb-Rubin form --------------------------------------

constexpr double kM[33] = {0,
                           -7.25929210183,         413.766054566,         -6321.67316855,
                           334015.577724,          -16825337.9982,        0.0187884851902,
                           -11.8673201223,         2090.62618015,         -407532.656958,
                           -5.73917603241e-05,     0.0437711441593,       -4.38766500673,
                           1.13524630779e-05,      -5.07028240949e-05,    0.0228002199522,
                           9.2561132959e-09,       1.33865662546e-10,     -1.65439044196e-07,
                           1.8103098011e-10,       545753.645958,         -36319228.1933,
                           4.81463473761,          156633.02262,          7.89977010972e-05,
                           0.013999388121,         -1.70656092212e-11,    -4.55256623445e-05,
                           -2.29314170748e-14,     8.31548197665e-12,     6.84673626259e-20,
                           -4.70845544152e-17,     5.21465091383e-16};
// Multiplies rho2 in the exponent; at the critical density of 160.43 the product is about 0.96.
constexpr double kMethaneGamma = 3.72992471469e-05;
constexpr double kMethaneTt = 90.68;

// Offers the same static members as Bwr (N, k, terms, ideal, saturation, liquid, vapour), so that
// one macro can build the routines of either form.
struct Methane {
  // Eight polynomial terms M_n rho^n (n = 2..9), six exponential terms N_k rho^(2k+1) E.
  static constexpr int N = 14;
  static constexpr Constants k() {
    return {518.253475866, 190.555, 4598800, 160.43, 90.68, 400, 0.002215, 90.68, 497160.32,
            5278.2638};
  }

  template <bool Full>
  static void terms(double T, double v, Terms<N>& t) {
    // kM starts with an unused zero, so m[n] is the n-th coefficient counted from one.
    const double* m = kM;
    const double i1 = 1.0 / T, i2 = i1 * i1, i3 = i2 * i1, i4 = i2 * i2;
    const double sq = std::sqrt(T);
    // T^p for the exponents that occur: 1, 1/2, 0, -1, -2, -3, -4.
    TJet M[8];
    TJet& M2 = M[0];
    // Each call adds one coefficient times a power of T to the sum. The last argument is that
    // power already evaluated, so it must agree with the exponent given before it.
    add_pow(M2, m[1], 1, T, T);
    add_pow(M2, m[2], 0.5, T, sq);
    add_pow(M2, m[3], 0, T, 1.0);
    add_pow(M2, m[4], -1, T, i1);
    add_pow(M2, m[5], -2, T, i2);
    add_pow(M[1], m[6], 1, T, T);
    add_pow(M[1], m[7], 0, T, 1.0);
    add_pow(M[1], m[8], -1, T, i1);
    add_pow(M[1], m[9], -2, T, i2);
    add_pow(M[2], m[10], 1, T, T);
    add_pow(M[2], m[11], 0, T, 1.0);
    add_pow(M[2], m[12], -1, T, i1);
    add_pow(M[3], m[13], 0, T, 1.0);
    add_pow(M[4], m[14], -1, T, i1);
    add_pow(M[4], m[15], -2, T, i2);
    add_pow(M[5], m[16], -1, T, i1);
    add_pow(M[6], m[17], -1, T, i1);
    add_pow(M[6], m[18], -2, T, i2);
    add_pow(M[7], m[19], -2, T, i2);
    TJet Nk[6];
    // Nk[k] multiplies rho^(2k+3) E when counted from zero. The second power of T alternates
    // between -3 and -4, and the last sum has both.
    add_pow(Nk[0], m[20], -2, T, i2);
    add_pow(Nk[0], m[21], -3, T, i3);
    add_pow(Nk[1], m[22], -2, T, i2);
    add_pow(Nk[1], m[23], -4, T, i4);
    add_pow(Nk[2], m[24], -2, T, i2);
    add_pow(Nk[2], m[25], -3, T, i3);
    add_pow(Nk[3], m[26], -2, T, i2);
    add_pow(Nk[3], m[27], -4, T, i4);
    add_pow(Nk[4], m[28], -2, T, i2);
    add_pow(Nk[4], m[29], -3, T, i3);
    add_pow(Nk[5], m[30], -2, T, i2);
    add_pow(Nk[5], m[31], -3, T, i3);
    add_pow(Nk[5], m[32], -4, T, i4);

    const double rho = 1.0 / v, r2 = rho * rho;
    constexpr double g = kMethaneGamma;
    const double E = std::exp(-g * r2);
    // The highest index used is 15: the last exponential term has n = 13 and its second derivative
    // reads rn[n + 2]. Another term would need a longer array.
    double rn[16];  // rho^n
    rn[0] = 1.0;
    for (int n = 1; n < 16; ++n) rn[n] = rn[n - 1] * rho;
    for (int j = 0; j < 8; ++j) {
      const int n = j + 2;
      t.f[j] = M[j].v[0];
      t.phi[j] = rn[n];
    }
    for (int j = 0; j < 6; ++j) {
      // The exponential terms follow the eight polynomial ones, so the offset 8 must be the same
      // in f, phi and all the derivative arrays.
      t.f[8 + j] = Nk[j].v[0];
      t.phi[8 + j] = rn[2 * j + 3] * E;
    }
    if constexpr (Full) {
      for (int j = 0; j < 8; ++j) {
        const int n = j + 2;
        t.f1[j] = M[j].v[1];
        t.f2[j] = M[j].v[2];
        t.f3[j] = M[j].v[3];
        to_volume(rho, n * rn[n - 1], n * (n - 1) * rn[n - 2], t.phiv[j], t.phivv[j]);
        // The integral of rho^n/rho2 from zero is rho^(n-1)/(n-1); n starts at 2, so the divisor
        // is never zero.
        t.psi[j] = rn[n - 1] / (n - 1);
      }
      // I_j = integral of rho^(2j+1) exp(-g rho2), by the recursion from I_0.
      double I = -std::expm1(-g * r2) / (2.0 * g);
      for (int j = 0; j < 6; ++j) {
        // Integration by parts gives each integral from the one before, so j must rise in steps of
        // one. For j = 1 it is (I0 - rho2 E/2)/g.
        if (j > 0) I = (j * I - 0.5 * rn[2 * j] * E) / g;
        const int n = 2 * j + 3;  // power of rho in the term
        t.f1[8 + j] = Nk[j].v[1];
        t.f2[8 + j] = Nk[j].v[2];
        t.f3[8 + j] = Nk[j].v[3];
        // Derivatives of rho^n E. The middle factor 2n + 1 in the second one joins n and n + 1
        // from the two passes of the product rule; for n = 3 it is 7.
        const double dr = E * (n * rn[n - 1] - 2.0 * g * rn[n + 1]);
        const double drr =
            E * (n * (n - 1) * rn[n - 2] - 2.0 * g * (2 * n + 1) * rn[n] + 4.0 * g * g * rn[n + 2]);
        to_volume(rho, dr, drr, t.phiv[8 + j], t.phivv[8 + j]);
        t.psi[8 + j] = I;
      }
    }
  }

  // cv0 = q1 + q2 T + q3 T^(1/3) + q4 T^(2/3) + q5 x2 e^x / (e^x - 1)2, x = theta/T.
  static constexpr double q1 = 1347.4061, q2 = 2.127746, q3 = 135.51206, q4 = -29.3910458,
                          q5 = 2446.50066, theta = 2009.152;
  // Antiderivative of cv0 with no fixed constant, so only differences of U mean anything. T^(1/3)
  // integrates to 3/4 T^(4/3), T^(2/3) to 3/5 T^(5/3), and the Einstein term to q5 theta/(e^x -
  // 1).
  static double U(double T) {
    const double em1 = std::expm1(theta / T);
    return q1 * T + q2 * T * T / 2.0 + 0.75 * q3 * std::pow(T, 4.0 / 3.0) +
           0.6 * q4 * std::pow(T, 5.0 / 3.0) + q5 * theta / em1;
  }
  // Antiderivative of cv0/T, again useful only as a difference. A change to cv0 has to be carried
  // into U, S and dcv0 alike.
  static double S(double T) {
    const double x = theta / T, em1 = std::expm1(x);
    return q1 * std::log(T) + q2 * T + 3.0 * q3 * std::cbrt(T) + 1.5 * q4 * std::pow(T, 2.0 / 3.0) +
           q5 * (x * (em1 + 1.0) / em1 - std::log(em1));
  }
  static void ideal(double T, double& cv0, double& dcv0, double& u0, double& s0) {
    // Evaluated once, on the first call. Subtracting them makes u0 and s0 equal u_ref and s_ref at
    // T0 = 90.68.
    static const double U0 = U(k().T0), S0 = S(k().T0);
    const double x = theta / T, em1 = std::expm1(x), ex = em1 + 1.0;
    const double ein = x * x * ex / (em1 * em1);
    // One cube root serves both fractional powers, since c3 squared is T^(2/3).
    const double c3 = std::cbrt(T);
    cv0 = q1 + q2 * T + q3 * c3 + q4 * c3 * c3 + q5 * ein;
    // d/dT of the Einstein term: dE/dx (-x/T), dE/dx = E (2/x + 1 - 2 e^x/(e^x - 1)).
    dcv0 = q2 + q3 / (3.0 * c3 * c3) + 2.0 * q4 / (3.0 * c3) +
           q5 * ein * (2.0 / x + 1.0 - 2.0 * ex / em1) * (-x / T);
    u0 = k().u_ref + (U(T) - U0);
    s0 = k().s_ref + (S(T) - S0);
  }

  // psat = Pt exp(X (e1 + e2 X + e3 X2 + e4 (1 - X)^1.5)), X = (1 - Tt/T)/(1 - Tt/Tc) held at 1.
  static void saturation(double T, double& ps, double& dpsdt) {
    constexpr double Pt = 11743.5675, Tt = kMethaneTt, Tc = 190.555, e1 = 4.7774858,
                     e2 = 1.76065363, e3 = -0.56788894, e4 = 1.32786231;
    // X runs from 0 at Tt, where ps is exactly Pt, to 1 at Tc.
    double X = (1.0 - Tt / T) / (1.0 - Tt / Tc);
    // Above Tc, 1 - X would turn negative and its square root would be NaN. Held at 1, ps stays at
    // Pt exp(e1 + e2 + e3), about 4.6 MPa.
    if (X > 1.0) X = 1.0;
    const double w = 1.0 - X, w5 = std::sqrt(w);
    ps = Pt * std::exp(X * (e1 + e2 * X + e3 * X * X + e4 * w * w5));
    // The bracket is the derivative of the exponent in X, and the trailing factor is dX/dT =
    // Tt/((1 - Tt/Tc) T2).
    dpsdt = ps * (e1 + 2.0 * e2 * X + 3.0 * e3 * X * X + e4 * (w * w5 - 1.5 * X * w5)) * Tt /
            ((1.0 - Tt / Tc) * T * T);
  }

  // rho_l = rho_c + l1 x^0.36 exp(l2 (1 - x2) + l3 (1 - x^(2/3)) + l4 (1 - x^(4/3))),
  // x = (Tc - T)/(Tc - Tt); no number above Tc.
  static double liquid(double T) {
    constexpr double l1 = 291.132, l2 = -0.01848987, l3 = -0.178860165, l4 = 0.04838475;
    // 99.875 is 190.555 - 90.68, so x is 1 at the lowest temperature. The exponential is then 1
    // and the density is 160.43 + 291.132 = 451.562.
    const double x = (190.555 - T) / 99.875;
    const double x23 = std::pow(x, 2.0 / 3.0);
    return 160.43 + l1 * std::pow(x, 0.36) *
                        std::exp(l2 * (1.0 - x * x) + l3 * (1.0 - x23) + l4 * (1.0 - x23 * x23));
  }

  static double vapour(double T) {
    constexpr VapourFn f{0.442055253,
                         {0.468817305, -45.91059422, 224.9217134, -556.795658, 659.5881427,
                          -315.5524613}};
    // Tc and the critical density are repeated here as literals, as they are in liquid; they have
    // to agree with k().
    return vapour_volume(f, T, 190.555, 160.43);
  }
};

}  // namespace

// The tags must match those declared in the header. Each Bwr instance is a separate type bound to
// its own constant set, so the substances share code but no data.
KOVA_DEFINE_ROUTINES(ch4, Methane)
KOVA_DEFINE_ROUTINES(eth, Bwr<kEthane>)
KOVA_DEFINE_ROUTINES(pro, Bwr<kPropane>)
KOVA_DEFINE_ROUTINES(but, Bwr<kButane>)
KOVA_DEFINE_ROUTINES(ibu, Bwr<kIsobutane>)
KOVA_DEFINE_ROUTINES(pen, Bwr<kPentane>)
KOVA_DEFINE_ROUTINES(isp, Bwr<kIsopentane>)
KOVA_DEFINE_ROUTINES(hex, Bwr<kHexane>)
KOVA_DEFINE_ROUTINES(hep, Bwr<kHeptane>)
KOVA_DEFINE_ROUTINES(oct, Bwr<kOctane>)

}  // namespace kova
