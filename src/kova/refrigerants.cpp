// The refrigerants R11, R12, R13, R14, R22 and R23 on the Martin-Hou equation: pressure as a
// series in 1/(v - b) with temperature functions in exp(-k T/Tc), and one term exponential in v.
#include <cmath>

#include "kova/forms.hpp"
#include "kova/kova.hpp"
#include "kova/tables_generated.hpp"

namespace kova {

namespace {

template <const MartinHouSet& S>
struct MartinHou {
  // Term 0: R T (w - 1/v), the part of R T w beyond the ideal gas; terms 1-4: i = 2..5;
  // term 5: the exponential term (absent where the substance has none).
  static constexpr int N = 6;
  static constexpr Constants k() { return S.k; }
  static constexpr bool kExp = S.alpha != 0.0;

  template <bool Full>
  static void terms(double T, double v, Terms<N>& t) {
    constexpr double R = S.k.R, b = S.b, kt = S.kk / S.k.Tc, alpha = S.alpha;
    const double w = 1.0 / (v - b), iv = 1.0 / v;
    const double e = std::exp(-kt * T);
    const double E = kExp ? std::exp(-alpha * v) : 0.0;
    t.f[0] = R * T;
    t.phi[0] = w - iv;
    double wi = w;
    for (int i = 2; i <= 5; ++i) {
      wi *= w;
      t.f[i - 1] = S.c.A[i] + S.c.B[i] * T + S.c.C[i] * e;
      t.phi[i - 1] = wi;
    }
    t.f[5] = S.c.A[6] + S.c.B[6] * T + S.c.C[6] * e;
    t.phi[5] = E;
    if constexpr (Full) {
      t.f1[0] = R;
      t.f2[0] = t.f3[0] = 0.0;
      t.phiv[0] = -w * w + iv * iv;
      t.phivv[0] = 2.0 * (w * w * w - iv * iv * iv);
      t.psi[0] = -std::log1p(-b * iv);  // ln(v/(v - b))
      double wm = 1.0;                   // w^(i-1)
      for (int i = 2; i <= 6; ++i) {
        const double ce = S.c.C[i] * e;
        t.f1[i - 1] = S.c.B[i] - kt * ce;
        t.f2[i - 1] = kt * kt * ce;
        t.f3[i - 1] = -kt * kt * kt * ce;
        if (i == 6) break;
        wm *= w;
        t.phiv[i - 1] = -i * wm * w * w;
        t.phivv[i - 1] = i * (i + 1) * wm * w * w * w;
        t.psi[i - 1] = wm / (i - 1);
      }
      if constexpr (kExp) {
        t.phiv[5] = -alpha * E;
        t.phivv[5] = alpha * alpha * E;
        t.psi[5] = E / alpha;
      } else {
        t.f1[5] = t.f2[5] = t.f3[5] = 0.0;
        t.phiv[5] = t.phivv[5] = t.psi[5] = 0.0;
      }
    }
  }

  // cv0 = g1 + g2 T + g3 T2 + g4 T3 + g5 / T2.
  static void ideal(double T, double& cv0, double& dcv0, double& u0, double& s0) {
    constexpr double T0 = S.k.T0;
    const double* g = S.c.g;
    const double T2 = T * T, T3 = T2 * T;
    constexpr double Q2 = T0 * T0, Q3 = Q2 * T0, Q4 = Q2 * Q2;
    cv0 = g[0] + g[1] * T + g[2] * T2 + g[3] * T3 + g[4] / T2;
    dcv0 = g[1] + 2.0 * g[2] * T + 3.0 * g[3] * T2 - 2.0 * g[4] / T3;
    u0 = S.k.u_ref + g[0] * (T - T0) + g[1] * (T2 - Q2) / 2.0 + g[2] * (T3 - Q3) / 3.0 +
         g[3] * (T2 * T2 - Q4) / 4.0 - g[4] * (1.0 / T - 1.0 / T0);
    s0 = S.k.s_ref + g[0] * std::log(T / T0) + g[1] * (T - T0) + g[2] * (T2 - Q2) / 2.0 +
         g[3] * (T3 - Q3) / 3.0 - g[4] * (1.0 / T2 - 1.0 / Q2) / 2.0;
  }

  // ln psat = f1 + f2/T + f3 ln T + f4 T + f5 (Tg - T) ln(Tg - T)/T + f6 T2 + f7 T3.
  static void saturation(double T, double& ps, double& dpsdt) {
    const double* f = S.c.f;
    double lnp = f[0] + f[1] / T + f[2] * std::log(T) + f[3] * T + f[5] * T * T + f[6] * T * T * T;
    double d = -f[1] / (T * T) + f[2] / T + f[3] + 2.0 * f[5] * T + 3.0 * f[6] * T * T;
    if constexpr (S.c.f[4] != 0.0) {
      constexpr double Tg = S.Tg;
      const double lg = std::log(Tg - T);
      lnp += f[4] * (Tg - T) * lg / T;
      d -= (f[4] / T) * ((Tg / T) * lg + 1.0);
    }
    ps = std::exp(lnp);
    dpsdt = ps * d;
  }

  // rho_l = d1 + d2 X^(1/3) + d3 X^(2/3) + d4 X + d5 X^(4/3) + d6 X^(1/2) + d7 X2, X = 1 - T/Tc
  // (the terms with a zero coefficient absent).
  static double liquid(double T) {
    const double* d = S.c.d;
    const double X = 1.0 - T / S.k.Tc;
    const double c = std::cbrt(X);
    double r = d[0] + d[1] * c + d[3] * X + d[6] * X * X;
    if constexpr (S.c.d[2] != 0.0) r += d[2] * std::pow(X, 2.0 / 3.0);
    if constexpr (S.c.d[4] != 0.0) r += d[4] * std::pow(X, 4.0 / 3.0);
    if constexpr (S.c.d[5] != 0.0) r += d[5] * std::sqrt(X);
    return r;
  }

  static double vapour(double T) { return vapour_volume(S.c.vap, T, S.k.Tc, S.rhov); }
};

// Constants: R, Tc, pc, rho_c, Tmin, Tmax, vmin, T0, u_ref, s_ref; then b, k, alpha, Tg, rho_v.
constexpr MartinHouSet kR11{
    {60.5223, 471.15, 4409200, 553.76, 200, 650, 0.000591, 200, 202816.47, 873.60402},
    0.000118612854,
    4.5,
    9290.73,
    478.93,
    553.76,
    {{0, 0, -84.0175225, -0.0425086552, 0.000176692517, -1.54214418e-07, 7.29123628e11},
     {0, 0, 0.0637728282, 0.000147201258, -3.40248641e-07, 2.88102877e-10, -1.17554178e9},
     {0, 0, -961.156884, 2.04712363, 0, -9.66486318e-07, -6.53078769e8},
     {99.708642, 2.10926018, -0.00288089444, 1.46480528e-06, -435229.529},
     {98.316515149, -5548.5169388, -12.84596753, 0.016613313807, 0.0313605356, 0, 0},
     {553.759545, 923.276065, 698.922396, -685.969196, 587.985153, 0, 0},
     {0.600764307,
      {-7.654590875, 11.35412639, -4.198712953, -118.3930197, 264.4910925, -200.3632481}}}};
constexpr MartinHouSet kR12{
    {68.748, 385.17, 4115900, 558.08, 200, 623.15, 0.000623, 200, 169701.87, 894.48764},
    0.000406366926, 5.475, 0.0, 0.0, 588.08, tables::kR12File};
constexpr MartinHouSet kR13{
    {79.59, 302, 3869700, 577.79, 150, 650, 0.000598, 150, 155147.13, 1047.9552},
    0.00029965352561, 4, 10011.5625, 303.33, 577.79, tables::kR13File};
constexpr MartinHouSet kR14{
    {94.4698, 227.5, 3745000, 625.68, 125, 600, 0.000575, 125, 133493.88, 1203.7444},
    9.36417268e-05, 4, 10591.4322, 235.56, 625.68, tables::kR14File};
constexpr MartinHouSet kR22{
    {96.1467, 369.17, 4977600, 524.77, 200, 620, 0.000666, 200, 232377.71, 1243.6918},
    0.000124855636, 4.2, 8781.3417, 381.17, 524.77, tables::kR22File};
constexpr MartinHouSet kR23{
    {118.7482, 299.07, 4835800, 525.02, 150, 600, 0.000643, 150, 252151.88, 1632.225},
    7.80347723e-05, 5.5, 8329.62, 0.0, 525.02, tables::kR23File};

}  // namespace

KOVA_DEFINE_ROUTINES(r11, MartinHou<kR11>)
KOVA_DEFINE_ROUTINES(r12, MartinHou<kR12>)
KOVA_DEFINE_ROUTINES(r13, MartinHou<kR13>)
KOVA_DEFINE_ROUTINES(r14, MartinHou<kR14>)
KOVA_DEFINE_ROUTINES(r22, MartinHou<kR22>)
KOVA_DEFINE_ROUTINES(r23, MartinHou<kR23>)

}  // namespace kova
