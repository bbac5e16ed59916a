// Surface tension (IAPWS 1994), static dielectric constant (IAPWS 1997) and refractive index
// (IAPWS 1997) of ordinary water substance.
#include <cmath>

#include "watersteam/library/transport.hpp"

namespace if97 {
namespace {

// Static dielectric constant: the release's N_k, t_k (its j_k, real temperature exponents) and
// i_k (integer density exponents), k = 1..11, and N_12.
// Source: IAPWS, Release on the Static Dielectric Constant of Ordinary Water Substance for
// Temperatures from 238 K to 873 K and Pressures up to 1000 MPa, Erlangen, September 1997.
struct StatDiel {
  double N[12];
  double t[11];
  int i[11];
};
constexpr StatDiel coeffstatdiel = {
    {0.978224486826, -0.957771379375, 0.237511794148, 0.714692244396, -0.298217036956,
     -0.108863472196, 0.949327488264e-1, -0.980469816509e-2, 0.165167634970e-4,
     0.937359795772e-4, -0.123179218720e-9, 0.196096504426e-2},
    {0.25, 1, 2.5, 1.5, 1.5, 2.5, 2, 2, 5, 0.5, 10},
    {1, 1, 1, 2, 3, 3, 4, 5, 6, 7, 10},
};

// The physical constants enter only through four products (the factors of 1000 cancel):
// N_A mu^2 1000, M eps0 k and N_A alpha 1000, 3 M eps0, with N_A = 6.0221367e23 1/mol,
// mu = 6.138e-30 C m, alpha = 1.636e-40 C^2 m^2/J, k = 1.380658e-23 J/K,
// eps0 = 8.854187817e-12 C^2/(J m) and the molar mass M = 18.015257 g/mol used throughout the
// suite for water.
constexpr double kDipole = 2.268842651465148e-32;
constexpr double kDipoleDen = 2.2022940517697768e-33;
constexpr double kPolar = 9.852215641199998e-14;
constexpr double kPolarDen = 4.785314071485719e-10;

// Refractive index: a0..a7. Source: IAPWS, Release on the Refractive Index of Ordinary Water
// Substance as a Function of Wavelength, Temperature and Pressure, Erlangen, September 1997.
constexpr double coeffrefindex[8] = {0.244257733,    0.974634476e-2, -0.373234996e-2,
                                     0.268678472e-3, 0.158920570e-2, 0.245934259e-2,
                                     0.900704920,    -0.166626219e-1};
// Squares of the reduced ultraviolet and infrared resonance wavelengths (0.229202, 5.432937).
constexpr double kUV2 = 0.052533556803999994;
constexpr double kIR2 = 29.516804445968997;

inline double ipow(double x, int n) {
  double r = 1.0;
  for (int k = 0; k < n; ++k) r *= x;
  return r;
}

}  // namespace

double thetast(double T) { return T / 647.096; }

double sigmast_t(double T) {
  // Source: IAPWS, Release on Surface Tension of Ordinary Water Substance, September 1994:
  // B = 235.8 mN/m, b = -0.625, mu = 1.256, Tc = 647.096 K.
  const double x = 1.0 - T / 647.096;
  return 235.8 * std::pow(x, 1.256) * (1.0 - 0.625 * x);
}

double tausdc(double T) { return 647.096 / T; }
double deltasdc(double v) { return 1.0 / (322.0 * v); }

double gsdc_vt(double delta, double tau, double T) {
  const StatDiel& c = coeffstatdiel;
  double g = 1.0 + c.N[11] * delta * std::pow(T / 228.0 - 1.0, -1.2);
  for (int k = 0; k < 11; ++k) g += c.N[k] * ipow(delta, c.i[k]) * std::pow(tau, c.t[k]);
  return g;
}

double epsilonsdc_vt(double v, double T) {
  const double g = gsdc_vt(deltasdc(v), tausdc(T), T);
  const double A = g * kDipole / (kDipoleDen * v * T);
  const double B = kPolar / (kPolarDen * v);
  return (1.0 + A + 5.0 * B + std::sqrt((10.0 * A + 18.0 + 9.0 * B) * B + 9.0 + 2.0 * A + A * A)) /
         (4.0 - 4.0 * B);
}

double lambdari(double lambda) { return lambda / 0.589; }
double thetari(double T) { return T / 273.15; }
double deltari(double v) { return 1.0 / (1000.0 * v); }

double nri_vtl(double v, double T, double lambda) {
  const double* a = coeffrefindex;
  const double rb = deltari(v);
  const double tb = thetari(T);
  const double lr = lambdari(lambda);
  const double L = lr * lr;
  const double S = a[0] + a[1] * rb + a[2] * tb + a[3] * L * tb + a[4] / L + a[5] / (L - kUV2) +
                   a[6] / (L - kIR2) + a[7] * rb * rb;
  const double A = rb * S;
  return std::sqrt((1.0 + 2.0 * A) / (1.0 - A));
}

}  // namespace if97
