#pragma once
// Coefficient sets of the closed-form substances (hydrocarbons, refrigerants, liquid metals)
// and the one evaluator they share.
//
// Every P-v-T form here is P = R T / v + sum_k f_k(T) phi_k(v): a residual term is a function of
// temperature times a function of volume. Each form fills one Terms record with the f_k and
// their first three temperature derivatives, phi_k with its first two volume derivatives and
// psi_k = integral of phi_k dv' from v to infinity; pressure, caloric values, heat capacity, the
// residual Helmholtz energy and every derivative follow from that record by the same sums.
#include <cmath>

#include "common/jet.hpp"

namespace kova {

// The vapour-volume start function: vg = exp(-sum z_i tau^i) / rho_v, tau = (1 - T/Tc)^beta.
struct VapourFn {
  double beta;
  double z[6];
};

// Constants of one substance: what its constants routine writes, and its reference state.
struct Constants {
  double R, Tc, pc, rhoc, Tmin, Tmax, vmin, T0, u_ref, s_ref;
};

// ---- Eleven-constant Benedict-Webb-Rubin hydrocarbons ----------------------------------------

// What the coefficient files hold for one substance.
struct BwrFileSet {
  double pvt[11];  // A0 B0 C0 D0 E0 a b c d alpha gamma
  double g[6];     // cv0 = g1/T + g2 + g3 T + ... + g6 T^4
  double f[8];     // saturation series
  double d[6];     // liquid-density series
  VapourFn vap;
};

struct BwrSet {
  Constants k;
  double Tp, Ps;
  BwrFileSet c;
};

// ---- Martin-Hou refrigerants ---------------------------------------------------------------------

struct MartinHouFileSet {
  double A[7], B[7], C[7];  // index 2..6
  double g[5];              // cv0 = g1 + g2 T + g3 T^2 + g4 T^3 + g5 / T^2
  double f[7];              // ln psat
  double d[7];              // liquid density
  VapourFn vap;
};

struct MartinHouSet {
  Constants k;
  double b, kk, alpha, Tg, rhov;  // alpha 0: no exponential term; Tg 0: no logarithmic term
  MartinHouFileSet c;
};

// ---- Generic residual terms ------------------------------------------------------------------

template <int N>
struct Terms {
  double f[N], f1[N], f2[N], f3[N];      // temperature functions and d/dT, d2/dT2, d3/dT3
  double phi[N], phiv[N], phivv[N], psi[N];  // volume functions, d/dv, d2/dv2, integral v..inf
};

// Volume derivatives of a density function phi(rho) with rho = 1/v, from its rho derivatives.
inline void to_volume(double rho, double dr, double drr, double& dv, double& dvv) {
  const double r2 = rho * rho;
  dv = -r2 * dr;
  dvv = r2 * r2 * drr + 2.0 * r2 * rho * dr;
}

// The state values of a Terms record at (T, v) with gas constant R.
template <int N>
double terms_pressure(const Terms<N>& t, double R, double T, double v) {
  double P = R * T / v;
  for (int k = 0; k < N; ++k) P += t.f[k] * t.phi[k];
  return P;
}

// P, u - u0, s - s0 + R ln rho... : the residual caloric sums.
template <int N>
void terms_caloric(const Terms<N>& t, double T, double& du, double& ds) {
  du = 0.0;
  ds = 0.0;
  for (int k = 0; k < N; ++k) {
    du += (t.f[k] - T * t.f1[k]) * t.psi[k];
    ds -= t.f1[k] * t.psi[k];
  }
}

// The derivative set at (T, v): cv in kJ/(kg K), ln phi at the given P, the five pressure
// derivatives and dcv/dT in J/(kg K2).
template <int N>
void terms_derivatives(const Terms<N>& t, double R, double T, double P, double v, double cv0,
                       double dcv0dT, double& cv, double& lnphi, double& dPdT, double& dPdv,
                       double& d2PdT2, double& d2Pdv2, double& d2PdTdv, double& dcvdT) {
  double s2 = 0, s3 = 0, ar = 0;
  dPdT = R / v;
  dPdv = -R * T / (v * v);
  d2PdT2 = 0.0;
  d2Pdv2 = 2.0 * R * T / (v * v * v);
  d2PdTdv = -R / (v * v);
  for (int k = 0; k < N; ++k) {
    s2 += t.f2[k] * t.psi[k];
    s3 += t.f3[k] * t.psi[k];
    ar += t.f[k] * t.psi[k];
    dPdT += t.f1[k] * t.phi[k];
    dPdv += t.f[k] * t.phiv[k];
    d2PdT2 += t.f2[k] * t.phi[k];
    d2Pdv2 += t.f[k] * t.phivv[k];
    d2PdTdv += t.f1[k] * t.phiv[k];
  }
  const double cvj = cv0 - T * s2;
  cv = 0.001 * cvj;
  dcvdT = dcv0dT - s2 - T * s3;
  const double Z = P * v / (R * T);
  lnphi = ar / (R * T) + Z - 1.0 - std::log(Z);
}

// The vapour-volume start function of a substance.
inline double vapour_volume(const VapourFn& f, double T, double Tc, double rhov) {
  const double tau = std::pow(1.0 - T / Tc, f.beta);
  double sum = 0.0;
  for (int i = 5; i >= 0; --i) sum = (sum + f.z[i]) * tau;
  return std::exp(-sum) / rhov;
}

// A temperature function with its first three derivatives.
using TJet = common::Jet3;
// Adds c T^p and its derivatives to j, from Tp = T^p.
inline void add_pow(TJet& j, double c, double p, double T, double Tp) {
  const double a = c * Tp;
  j.v[0] += a;
  j.v[1] += a * p / T;
  j.v[2] += a * p * (p - 1.0) / (T * T);
  j.v[3] += a * p * (p - 1.0) * (p - 2.0) / (T * T * T);
}

// ---- The seven routines of a form ---------------------------------------------------------------
//
// F provides: N; k() (its Constants); terms<Full>(T, v, Terms<N>&) (Full false: f and phi only);
// ideal(T, cv0, dcv0dT, u0, s0); saturation(T, ps, dpsdt); liquid(T) (density); vapour(T) (volume).

template <class F>
void w_routine(double& R, double& Tc, double& pc, double& vc, double& Tmin, double& Tmax,
               double& vmin) {
  constexpr Constants k = F::k();
  R = k.R;
  Tc = k.Tc;
  pc = k.pc;
  vc = 1.0 / k.rhoc;
  Tmin = k.Tmin;
  Tmax = k.Tmax;
  vmin = k.vmin;
}

template <class F>
double pressure_routine(double T, double v) {
  Terms<F::N> t;
  F::template terms<false>(T, v, t);
  return terms_pressure(t, F::k().R, T, v);
}

template <class F>
void p_routine(double T, double& P, double v, double& u, double& h, double& s) {
  constexpr double R = F::k().R;
  Terms<F::N> t;
  F::template terms<true>(T, v, t);
  double cv0, dcv0, u0, s0;
  F::ideal(T, cv0, dcv0, u0, s0);
  double du, ds;
  terms_caloric(t, T, du, ds);
  P = terms_pressure(t, R, T, v);
  u = u0 + du;
  s = s0 + R * std::log(v) + ds;
  h = u + P * v;
}

template <class F>
void g_routine(double T, double& cv0, double& u0, double& s0) {
  double dcv0;
  F::ideal(T, cv0, dcv0, u0, s0);
}

template <class F>
void c_routine(double T, double P, double v, double x, double& cv, double& lnphi, double& dPdT,
               double& dPdv, double& d2PdT2, double& d2Pdv2, double& d2PdTdv, double& dcvdT,
               int& err) {
  if (x > 0.0 && x < 1.0) {
    cv = lnphi = dPdT = dPdv = d2PdT2 = d2Pdv2 = d2PdTdv = dcvdT = 0.0;
    err = 28;
    return;
  }
  err = 0;
  Terms<F::N> t;
  F::template terms<true>(T, v, t);
  double cv0, dcv0, u0, s0;
  F::ideal(T, cv0, dcv0, u0, s0);
  terms_derivatives(t, F::k().R, T, P, v, cv0, dcv0, cv, lnphi, dPdT, dPdv, d2PdT2, d2Pdv2,
                    d2PdTdv, dcvdT);
}

}  // namespace kova

// The named routines of one substance (tag: three-letter substance tag) bound to its form F.
#define KOVA_DEFINE_ROUTINES(tag, F)                                                          \
  void w##tag##yy(double& R, double& Tc, double& pc, double& vc, double& Tmin, double& Tmax,  \
                  double& vmin) {                                                             \
    w_routine<F>(R, Tc, pc, vc, Tmin, Tmax, vmin);                                            \
  }                                                                                           \
  void p##tag##yy(double T, double& P, double v, double& u, double& h, double& s) {           \
    p_routine<F>(T, P, v, u, h, s);                                                           \
  }                                                                                           \
  void g##tag##yy(double T, double& cv0, double& u0, double& s0) {                            \
    g_routine<F>(T, cv0, u0, s0);                                                             \
  }                                                                                           \
  void s##tag##yy(double T, double& ps, double& dpsdt) { F::saturation(T, ps, dpsdt); }       \
  void l##tag##yy(double T, double& vl) { vl = 1.0 / F::liquid(T); }                          \
  void v##tag##yy(double T, double& vv) { vv = F::vapour(T); }                                \
  void c##tag##yy(double T, double P, double v, double x, double& cv, double& lnphi,          \
                  double& dPdT, double& dPdv, double& d2PdT2, double& d2Pdv2,                 \
                  double& d2PdTdv, double& dcvdT, int& err) {                                 \
    c_routine<F>(T, P, v, x, cv, lnphi, dPdT, dPdv, d2PdT2, d2Pdv2, d2PdTdv, dcvdT, err);     \
  }                                                                                           \
  double p##tag##_pressure(double T, double v) { return pressure_routine<F>(T, v); }
