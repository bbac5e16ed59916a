// The liquid metals sodium, potassium, rubidium, cesium, mercury and lithium: a virial series
// in density for the vapour (coefficients exponential in 1/T), an ideal gas with one
// electronic term, a saturation equation in ln P, and a liquid density.
#include <cmath>

#include "kova/forms.hpp"
#include "kova/kova.hpp"
#include "kova/vapour_fits_generated.hpp"

namespace kova {

namespace {

enum class Virial { Alkali, Lithium, Mercury };

struct MetalSet {
  Constants k;
  double g1, g2, theta_g;  // cv0 = g1 + g2 exp(-theta_g/T) / T2
  Virial form;
  // Alkali: A1 B1 A2 B2 C2 A3 B3 C3 E5; lithium: theta p20 p21 p22 p23 p30 p31 p32 p40 p41;
  // mercury: y0 y1 y2.
  double pvt[10];
  double f[4];  // ln psat = f1 + f2/T + f3 ln T + f4/T2
  bool rubidium_liquid;  // rho_l as a series in 1 - T/Tc instead of the polynomial in T - Tl
  double Tl, d[4];
  VapourFn vap;
};

// sign T^m exp(A/T - B + C/T2) and its first three temperature derivatives.
TJet exp_jet(double sign, double m, double A, double B, double C, double T, double Tm) {
  const double i1 = 1.0 / T, i2 = i1 * i1, i3 = i2 * i1, i4 = i2 * i2, i5 = i4 * i1;
  const double v = sign * Tm * std::exp(A * i1 - B + C * i2);
  const double L1 = m * i1 - A * i2 - 2.0 * C * i3;
  const double L2 = -m * i2 + 2.0 * A * i3 + 6.0 * C * i4;
  const double L3 = 2.0 * m * i3 - 6.0 * A * i4 - 24.0 * C * i5;
  return {v, v * L1, v * (L2 + L1 * L1), v * (L3 + 3.0 * L1 * L2 + L1 * L1 * L1)};
}

// A polynomial c0 + c1 T + ... in T and its derivatives.
TJet poly_jet(const double* c, int n, double T) {
  TJet j;
  for (int i = n - 1; i >= 0; --i) {
    j.v[3] = j.v[3] * T + 3.0 * j.v[2];
    j.v[2] = j.v[2] * T + 2.0 * j.v[1];
    j.v[1] = j.v[1] * T + j.v[0];
    j.v[0] = j.v[0] * T + c[i];
  }
  return j;
}

template <const MetalSet& S>
struct Metal {
  // V_n(T) rho^n for n = 2..5 (the unused ones zero).
  static constexpr int N = 4;
  static constexpr Constants k() { return S.k; }

  static void virial(double T, TJet V[N]) {
    const double* p = S.pvt;
    if constexpr (S.form == Virial::Alkali) {
      V[0] = exp_jet(-1.0, 2.0, p[0], p[1], 0.0, T, T * T);
      V[1] = exp_jet(1.0, 1.0, p[2], p[3], p[4], T, T);
      V[2] = exp_jet(-1.0, 1.0, p[5], p[6], p[7], T, T);
      V[3] = TJet(p[8] * T, p[8]);
    } else if constexpr (S.form == Virial::Lithium) {
      const TJet m = exp_jet(1.0, 1.0, p[0], 0.0, 0.0, T, T);  // T exp(theta/T)
      V[0] = m * poly_jet(p + 1, 4, T);
      V[1] = m * poly_jet(p + 5, 3, T);
      V[2] = m * poly_jet(p + 8, 2, T);
      V[3] = TJet{};
    } else {
      // -T^(1 + y2) exp(y0 + y1/T), the only term.
      constexpr double m = 1.0 + S.pvt[2];
      V[0] = exp_jet(-1.0, m, p[1], -p[0], 0.0, T, std::pow(T, m));
      V[1] = V[2] = V[3] = TJet{};
    }
  }

  template <bool Full>
  static void terms(double T, double v, Terms<N>& t) {
    TJet V[N];
    virial(T, V);
    const double rho = 1.0 / v;
    double rn[6];
    rn[0] = 1.0;
    for (int n = 1; n < 6; ++n) rn[n] = rn[n - 1] * rho;
    for (int j = 0; j < N; ++j) {
      const int n = j + 2;
      t.f[j] = V[j].v[0];
      t.phi[j] = rn[n];
      if constexpr (Full) {
        t.f1[j] = V[j].v[1];
        t.f2[j] = V[j].v[2];
        t.f3[j] = V[j].v[3];
        to_volume(rho, n * rn[n - 1], n * (n - 1) * rn[n - 2], t.phiv[j], t.phivv[j]);
        t.psi[j] = rn[n - 1] / (n - 1);
      }
    }
  }

  // cv0 = g1 + g2 eps/T2, eps = exp(-theta_g/T); g1 alone where g2 is 0 (mercury).
  static void ideal(double T, double& cv0, double& dcv0, double& u0, double& s0) {
    constexpr double T0 = S.k.T0, g1 = S.g1;
    cv0 = g1;
    dcv0 = 0.0;
    u0 = S.k.u_ref + g1 * (T - T0);
    s0 = S.k.s_ref + g1 * std::log(T / T0);
    if constexpr (S.g2 != 0.0) {
      constexpr double g2 = S.g2, th = S.theta_g;
      static const double e0 = std::exp(-th / T0);
      const double e = std::exp(-th / T);
      cv0 += g2 * e / (T * T);
      dcv0 = g2 * e * (th / (T * T * T * T) - 2.0 / (T * T * T));
      u0 += (g2 / th) * (e - e0);
      s0 += (g2 / th) * ((e - e0) / th + e / T - e0 / T0);
    }
  }

  static void saturation(double T, double& ps, double& dpsdt) {
    const double* f = S.f;
    ps = std::exp(f[0] + f[1] / T + f[2] * std::log(T) + f[3] / (T * T));
    dpsdt = ps * (-f[1] / (T * T) + f[2] / T - 2.0 * f[3] / (T * T * T));
  }

  static double liquid(double T) {
    if constexpr (S.rubidium_liquid) {
      const double X = 1.0 - T / S.k.Tc;
      return 370.25 + 4977.4057 * std::pow(X, 0.76) - 5059.1467 * X + 1496.5687 * X * X;
    } else {
      const double t = T - S.Tl;
      return S.d[0] + t * (S.d[1] + t * (S.d[2] + t * S.d[3]));
    }
  }

  static double vapour(double T) { return vapour_volume(S.vap, T, S.k.Tc, S.k.rhoc); }
};

// Constants: R, Tc, pc, rho_c, Tmin, Tmax, vmin, T0, u_ref, s_ref.
constexpr MetalSet kSodium{
    {361.634, 2573, 34100000, 206.2, 800, 3000, 0.001211, 800, 4113882.6, 3423.3272},
    524.6321,
    1.240918e12,
    24350,
    Virial::Alkali,
    {8641.474, 9.451051, 13865.4, 7.340161, 0, 17319.28, 12.0443, 0, 0},
    {26.90991, -12767.71, -0.61344, 0},
    false,
    255.372,
    {954.158, -0.2292363, -1.490566e-05, 5.63789e-09},
    {1.212888615,
     {-22.21470971, 61.92845887, -127.4804045, 68.99825933, 60.95316254, -102.0979838}}};
constexpr MetalSet kPotassium{
    {212.642, 2173, 16700000, 202, 800, 3000, 0.001389, 800, 1928931.6, 1918.9911},
    319.0816,
    2.274368e12,
    21875,
    Virial::Alkali,
    {6256.252, 9.423507, 8168.676, 6.167816, 0, 10059.48, 10.59937, 0, 0},
    {25.34696, -10406.79, -0.5356, 0},
    false,
    255.372,
    {845.2642, -0.2161777, -2.727342e-05, 4.652311e-09},
    fits::kPotassiumVapour};
constexpr MetalSet kRubidium{
    {97.2665, 2105.9, 13390000, 370.25, 1000, 3000, 0.00085, 1000, 748686.07, 871.77399},
    145.63,
    6.602e10,
    17738,
    Virial::Alkali,
    {5771.685, 10.74062, 776.7259, 5.476099, 4049067, -6148.542, 6.498737, 8432152,
     8.135142e-06},
    {61.540106, -19981.647, -4.7487641, 3098190.9},
    true,
    0,
    {0, 0, 0, 0},
    fits::kRubidiumVapour};
constexpr MetalSet kCesium{
    {62.5559, 2047.79, 11730000, 420.5, 800, 3000, 0.000639, 800, 477986.63, 600.99922},
    93.8671,
    1.804957e11,
    17383.33,
    Virial::Alkali,
    {5116.856, 11.27493, -6820.129, 3.46537, 7693051, 1125.708, 9.216489, 0, 1.826843e-06},
    {24.73601, -9006.562, -0.5329, 0},
    false,
    255.37,
    {1865.883, -0.5051594, -8.747735e-05, 0},
    fits::kCesiumVapour};
constexpr MetalSet kMercury{
    {41.4453, 1763, 153000000, 5500.6, 400, 1600, 7.52e-05, 400, 285335.57, 556.81521},
    62.168,
    0,
    0,
    Virial::Mercury,
    {10.333788, -312.09537, -2.079498},
    {23.63209, -7042.6208, -0.12074398, -58060.29},
    false,
    600,
    {12813.607, -2.4530519, -0.00026672681, 0},
    fits::kMercuryVapour};
constexpr MetalSet kLithium{
    {1198.03, 3800, 97000000, 100, 1200, 2200, 0.002268, 1200, 20172606, 10090.462},
    1799.1,
    1.679e12,
    21458,
    Virial::Lithium,
    {13600, -2.64858978, 0.00506645144, -3.62080009e-06, 7.65377978e-10, 2.69807364,
     0.00463946177, -2.62591228e-06, -24.1803055, 0.0114363},
    {66.203879, -31762.765, -4.9740144, 4531041.7},
    false,
    1200,
    {440.89743, -0.10458647, 7.118613e-06, 0},
    fits::kLithiumVapour};

}  // namespace

KOVA_DEFINE_ROUTINES(sod, Metal<kSodium>)
KOVA_DEFINE_ROUTINES(pot, Metal<kPotassium>)
KOVA_DEFINE_ROUTINES(rub, Metal<kRubidium>)
KOVA_DEFINE_ROUTINES(ces, Metal<kCesium>)
KOVA_DEFINE_ROUTINES(mer, Metal<kMercury>)
KOVA_DEFINE_ROUTINES(lit, Metal<kLithium>)

}  // namespace kova
