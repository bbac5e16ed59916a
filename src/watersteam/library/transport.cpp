// Dynamic viscosity and thermal conductivity of water and steam after the IAPS Formulations 1985.
#include <cmath>
#include <cstdio>

#include "watersteam/if97_equations.hpp"
#include "watersteam/library/transport.hpp"

namespace if97 {
namespace {

// Reducing constants shared by both formulations.
constexpr double kTstar = 647.226;     // K
constexpr double kRhostar = 317.763;   // kg/m3
constexpr double kEtastar = 55.071e-6;  // Pa s
constexpr double kLambdastar = 0.4945;  // W/(m K)

// Viscosity. Source: IAPWS, Revised Release on the IAPS Formulation 1985 for the Viscosity of
// Ordinary Water Substance, Erlangen, September 1997.
// H0..H3 of the dilute-gas factor, in rising power of tau.
constexpr double coeffdynvis0[4] = {1.000000, 0.978197, 0.579829, -0.202354};
// The nineteen non-zero H_ij of the residual factor: n, then I (power of delta - 1), then
// J (power of tau - 1).
struct DynVis1 {
  double n[19];
  int I[19];
  int J[19];
};
constexpr DynVis1 coeffdynvis1 = {
    {0.5132047, 0.3205656, -0.7782567, 0.1885447, 0.2151778, 0.7317883, 1.241044, 1.476783,
     -0.2818107, -1.070786, -1.263184, 0.1778064, 0.4605040, 0.2340379, -0.4924179, -0.04176610,
     0.1600435, -0.01578386, -0.003629481},
    {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 4, 4, 5, 6},
    {0, 1, 4, 5, 0, 1, 2, 3, 0, 1, 2, 0, 1, 2, 3, 0, 3, 1, 3},
};

// Thermal conductivity. Source: IAPWS, Revised Release on the IAPS Formulation 1985 for the
// Thermal Conductivity of Ordinary Water Substance, London, September 1998.
// L0..L3 of the dilute-gas factor, in rising power of tau.
constexpr double coeffthermcon0[4] = {1.000000, 6.978267, 2.599096, -0.998254};
// L_ij, i (power of tau - 1, 0..4) fastest, j (power of delta - 1, 0..5) slowest; the empty
// places of the release's table are zero.
constexpr double coeffthermcon1[30] = {
    1.3293046,   1.7018363,   5.2246158,   8.7127675,   -1.8525999,  // j = 0
    -0.40452437, -2.2156845,  -10.124111,  -9.5000611,  0.93404690,  // j = 1
    0.24409490,  1.6511057,   4.9874687,   4.3786606,   0,           // j = 2
    0.018660751, -0.76736002, -0.27297694, -0.91783782, 0,           // j = 3
    -0.12961068, 0.37283344,  -0.43083393, 0,           0,           // j = 4
    0.044809953, -0.11203160, 0.13333849,  0,           0,           // j = 5
};

// Critical enhancement: Lambda, exponent of chi, coefficient of the temperature damping.
constexpr double kCritLambda = 0.0013848;
constexpr double kCritOmega = 0.4678;
constexpr double kCritA = 18.66;

// Specific gas constant of IF97, kJ/(kg K).
constexpr double kR = r();

// Residual viscosity sum S_eta; powers of (delta - 1) and (tau - 1) are formed once.
double s_eta(double delta, double tau) {
  double dp[7], tp[6];
  const double d1 = delta - 1.0, t1 = tau - 1.0;
  dp[0] = 1.0;
  for (int k = 1; k < 7; ++k) dp[k] = dp[k - 1] * d1;
  tp[0] = 1.0;
  for (int k = 1; k < 6; ++k) tp[k] = tp[k - 1] * t1;
  double s = 0.0;
  for (int k = 0; k < 19; ++k) s += coeffdynvis1.n[k] * dp[coeffdynvis1.I[k]] * tp[coeffdynvis1.J[k]];
  return s;
}

// Denominator of the dilute-gas viscosity factor, sqrt(tau) (H0 + H1 tau + H2 tau^2 + H3 tau^3).
double d_eta(double tau) {
  const double* H = coeffdynvis0;
  return std::sqrt(tau) * (((H[3] * tau + H[2]) * tau + H[1]) * tau + H[0]);
}

// Critical enhancement Lambda2 from the reduced pressure derivative X = (dp/dT)_rho and the
// reduced compressibility chi = rho (drho/dp)_T, both reduced by the formulation's constants.
double lambda2(double delta, double tau, double X, double chi) {
  const double psi = psidv(delta, tau);
  const double dt = delta * tau;
  const double tb = 1.0 / tau - 1.0;
  const double d1 = delta - 1.0;
  return kCritLambda / (dt * dt * psi) * X * X * std::sqrt(delta) * std::pow(chi, kCritOmega) *
         std::exp(-kCritA * tb * tb - d1 * d1 * d1 * d1);
}

}  // namespace

double taudv(double T) { return kTstar / T; }
double deltadv(double v) { return 1.0 / (kRhostar * v); }
double tautc(double T) { return kTstar / T; }
double deltatc(double v) { return 1.0 / (kRhostar * v); }

double psi_0(double tau) { return 1.0 / d_eta(tau); }
double psi_1(double delta, double tau) { return std::exp(delta * s_eta(delta, tau)); }
double psidv(double delta, double tau) { return std::exp(delta * s_eta(delta, tau)) / d_eta(tau); }

double etadv_vt(double v, double T) { return kEtastar * psidv(deltadv(v), taudv(T)); }

double lambdatc_0(double tau) {
  const double* L = coeffthermcon0;
  return 1.0 / (std::sqrt(tau) * (((L[3] * tau + L[2]) * tau + L[1]) * tau + L[0]));
}

double lambdatc_1(double delta, double tau) {
  double tp[5];
  const double t1 = tau - 1.0, d1 = delta - 1.0;
  tp[0] = 1.0;
  for (int i = 1; i < 5; ++i) tp[i] = tp[i - 1] * t1;
  double s = 0.0, dj = 1.0;
  for (int j = 0; j < 6; ++j) {
    double inner = 0.0;
    for (int i = 0; i < 5; ++i) inner += coeffthermcon1[i + 5 * j] * tp[i];
    s += dj * inner;
    dj *= d1;
  }
  return std::exp(delta * s);
}

double lambdatc(double delta, double tau) { return lambdatc_0(tau) * lambdatc_1(delta, tau); }

double lambdatc_2_1(double v, double p, double T) {
  const double delta = deltatc(v), tau = tautc(T);
  const double pi = pi1(p), t1 = tau1(T);
  const double gp = gamma1_p(pi, t1), gpp = gamma1_pp(pi, t1), gpt = gamma1_pt(pi, t1);
  // [16.53 x 647.226 / (1386 x 22.115)] and [317.763 x 1386]
  const double X = -0.34904276054038663 * t1 * (gp - t1 * gpt) / gpp;
  const double chi = -delta * (22.115 / (kR * 440419.518)) * (1000.0 * t1) * gpp / (gp * gp);
  return lambda2(delta, tau, X, chi);
}

double lambdatc_2_2(double v, double p, double T) {
  const double delta = deltatc(v), tau = tautc(T);
  const double pi = p, t2 = tau2(T);
  const double Gp = gamma2_0_p(pi, t2) + gamma2_r_p(pi, t2);
  const double Gpp = gamma2_0_pp(pi, t2) + gamma2_r_pp(pi, t2);
  const double gpt = gamma2_r_pt(pi, t2);
  // [647.226 / (540 x 22.115)] and [317.763 x 540]
  const double X = -0.05419700052754541 * t2 * (Gp - t2 * gpt) / Gpp;
  const double chi = -delta * (22.115 / (kR * 171592.02)) * (1000.0 * t2) * Gpp / (Gp * Gp);
  return lambda2(delta, tau, X, chi);
}

double lambdatc_2_5(double v, double p, double T) {
  const double delta = deltatc(v), tau = tautc(T);
  const double pi = p, t5 = tau5(T);
  const double Gp = gamma5_0_p(pi, t5) + gamma5_r_p(pi, t5);
  const double Gpp = gamma5_0_pp(pi, t5) + gamma5_r_pp(pi, t5);
  const double gpt = gamma5_r_pt(pi, t5);
  // [647.226 / (1000 x 22.115)] and [317.763 x 1000]
  const double X = -0.029266380284874518 * t5 * (Gp - t5 * gpt) / Gpp;
  const double chi = -delta * (22.115 / (kR * 317763.0)) * (1000.0 * t5) * Gpp / (Gp * Gp);
  return lambda2(delta, tau, X, chi);
}

double lambdatc_2_3(double v, double T) {
  const double delta = deltatc(v), tau = tautc(T);
  const double d3 = delta3(v), t3 = tau3(T);
  const double fd = phi3_d(d3, t3), fdt = phi3_dt(d3, t3), fdd = phi3_dd(d3, t3);
  // [322 x 647.226] and [317.763 x 647.096]
  const double X = (208406.772 * kR / 22.115) * 0.001 * d3 * d3 * (fd - t3 * fdt);
  const double chi = delta * 22115.0 * t3 / (205623.166248 * kR * d3 * (2.0 * fd + d3 * fdd));
  return lambda2(delta, tau, X, chi);
}

double lambdatc_vpt(double v, double p, double T, int region) {
  const double base = lambdatc(deltatc(v), tautc(T));
  switch (region) {
    case 1: return kLambdastar * (base + lambdatc_2_1(v, p, T));
    case 2: return kLambdastar * (base + lambdatc_2_2(v, p, T));
    case 3: return kLambdastar * (base + lambdatc_2_3(v, T));
    case 5: return kLambdastar * (base + lambdatc_2_5(v, p, T));
    default:
      std::fputs("  Thermal conductivity cannot be calculated\n", stdout);
      return 0.0;
  }
}

}  // namespace if97
