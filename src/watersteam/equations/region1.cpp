// IAPWS-IF97 region 1: the basic equation (Gibbs free energy, Eq. 7), the properties
// derived from it (Table 3) and the backward equations T(p, h) (Eq. 11) and T(p, s)
// (Eq. 13).
#include "watersteam/equations/sums.hpp"
#include "watersteam/if97_equations.hpp"

#include <cmath>

namespace if97 {

namespace {

constexpr double R = r();  // kJ/(kg K)
// Reducing pressure in MPa and temperature in K. tau is the inverse reduced temperature, so it
// falls as T rises: T = 693 gives tau = 2.
constexpr double kPstar = 16.53;
constexpr double kTstar = 1386.0;

using detail::dsum;
using PA = detail::PowersI<coeffreg1, 0, 2>;
using PB = detail::PowersJ<coeffreg1, 0, 2>;

// The bases of Eq. 7: 7.1 - pi and tau - 1.222.
struct Bases {
  // Powers of both bases, built once per state so that several derivatives can share them.
  PA a;
  PB b;
  Bases(double pi, double tau) : a(7.1 - pi), b(tau - 1.222) {}
};

// gamma and its derivatives; the pi-derivatives change sign with the base 7.1 - pi.
inline double g(const Bases& x) { return dsum<coeffreg1, 0, 0, 0>(x.a, x.b); }
inline double g_p(const Bases& x) { return -dsum<coeffreg1, 0, 1, 0>(x.a, x.b); }
// Two pi-derivatives multiply the sign -1 twice, so no minus here; the mixed derivative has one
// and needs it.
inline double g_pp(const Bases& x) { return dsum<coeffreg1, 0, 2, 0>(x.a, x.b); }
inline double g_t(const Bases& x) { return dsum<coeffreg1, 0, 0, 1>(x.a, x.b); }
inline double g_tt(const Bases& x) { return dsum<coeffreg1, 0, 0, 2>(x.a, x.b); }
inline double g_pt(const Bases& x) { return -dsum<coeffreg1, 0, 1, 1>(x.a, x.b); }

// The derivatives of gamma that the property forms use.
struct Derivs {
  double gp, gpp, gtt, gpt;
};
inline Derivs derivs(const Bases& x) { return {g_p(x), g_pp(x), g_tt(x), g_pt(x)}; }

// Dimensionless property forms shared by the (p, T) and (pi, tau) routines.
inline double cv_r(double tau, const Derivs& d) {
  // The first term is cp / R. gamma_pipi is negative in a stable state, so the second term lowers
  // cv below cp.
  const double e = d.gp - tau * d.gpt;
  return -tau * tau * d.gtt + e * e / d.gpp;
}

// w^2/(R T)
inline double w_r(double tau, const Derivs& d) {
  const double e = d.gp - tau * d.gpt;
  return d.gp * d.gp / (e * e / (tau * tau * d.gtt) - d.gpp);
}

// Isentropic exponent, w^2 / (p v). Since p v = R T pi gamma_pi, this is w_r divided by pi
// gamma_pi.
inline double k_r(double pi, double tau, const Derivs& d) {
  const double e = d.gp - tau * d.gpt;
  return d.gp / (pi * e * e / (tau * tau * d.gtt) - pi * d.gpp);
}

}  // namespace

double pi1(double p) { return p / kPstar; }
double tau1(double T) { return kTstar / T; }

double gamma1(double pi, double tau) { return g(Bases(pi, tau)); }
double gamma1_p(double pi, double tau) { return g_p(Bases(pi, tau)); }
double gamma1_pp(double pi, double tau) { return g_pp(Bases(pi, tau)); }
double gamma1_t(double pi, double tau) { return g_t(Bases(pi, tau)); }
double gamma1_tt(double pi, double tau) { return g_tt(Bases(pi, tau)); }
double gamma1_pt(double pi, double tau) { return g_pt(Bases(pi, tau)); }

// The (pi, tau) forms are dimensionless: v1 is p v / (R T), h1 and u1 are divided by R T, s1, cp1
// and cv1 by R, and w1 is w^2 / (R T), not a speed.
double v1(double pi, double tau) { return pi * g_p(Bases(pi, tau)); }
double h1(double pi, double tau) { return tau * g_t(Bases(pi, tau)); }
double u1(double pi, double tau) {
  const Bases x(pi, tau);
  return tau * g_t(x) - pi * g_p(x);
}
double s1(double pi, double tau) {
  const Bases x(pi, tau);
  return tau * g_t(x) - g(x);
}
double cp1(double pi, double tau) { return -tau * tau * g_tt(Bases(pi, tau)); }
double cv1(double pi, double tau) { return cv_r(tau, derivs(Bases(pi, tau))); }
double w1(double pi, double tau) { return w_r(tau, derivs(Bases(pi, tau))); }
double k1(double pi, double tau) { return k_r(pi, tau, derivs(Bases(pi, tau))); }

double v1_pt(double p, double T) {
  const double pi = p / kPstar;
  // R T is in kJ/kg and p in MPa; their quotient is in 1e-3 m^3/kg, hence 0.001. p must not be 0,
  // where pi / p becomes 0 / 0.
  return R * T * pi * g_p(Bases(pi, kTstar / T)) / p * 0.001;
}

double h1_pt(double p, double T) {
  const double tau = kTstar / T;
  return R * T * tau * g_t(Bases(p / kPstar, tau));
}

double u1_pt(double p, double T) {
  const double pi = p / kPstar;
  const double tau = kTstar / T;
  const Bases x(pi, tau);
  // u = h - p v, with p v = R T pi gamma_pi.
  return R * T * (tau * g_t(x) - pi * g_p(x));
}

double s1_pt(double p, double T) {
  const double tau = kTstar / T;
  const Bases x(p / kPstar, tau);
  return R * (tau * g_t(x) - g(x));
}

double cp1_pt(double p, double T) {
  const double tau = kTstar / T;
  return -R * tau * tau * g_tt(Bases(p / kPstar, tau));
}

double cv1_pt(double p, double T) {
  const double tau = kTstar / T;
  return R * cv_r(tau, derivs(Bases(p / kPstar, tau)));
}

double w1_pt(double p, double T) {
  const double tau = kTstar / T;
  // The gas constant stands here in J/(kg K), a thousand times the value in kJ, so that the root
  // comes out in m/s.
  return std::sqrt(461.526 * T * w_r(tau, derivs(Bases(p / kPstar, tau))));
}

double k1_pt(double p, double T) {
  const double pi = p / kPstar;
  const double tau = kTstar / T;
  return k_r(pi, tau, derivs(Bases(pi, tau)));
}

// One set of powers and derivatives serves all eight properties. The formulas repeat those of the
// single routines above, so a change to one has to be made in both for the results to agree.
PTProps props1_pt(double p, double T) {
  const double pi = p / kPstar;
  const double tau = kTstar / T;
  const Bases x(pi, tau);
  const double g0 = g(x), gt = g_t(x);
  const Derivs d = derivs(x);
  PTProps r;
  r.v = R * T * pi * d.gp / p * 0.001;
  r.h = R * T * tau * gt;
  r.u = R * T * (tau * gt - pi * d.gp);
  r.s = R * (tau * gt - g0);
  r.cp = -R * tau * tau * d.gtt;
  r.cv = R * cv_r(tau, d);
  r.w = std::sqrt(461.526 * T * w_r(tau, d));
  r.k = k_r(pi, tau, d);
  return r;
}

// Backward equations: theta = sum n pi^I (eta + 1)^J and sum n pi^I (sigma + 2)^J.
double etha1(double h) { return h / 2500.0; }
// The reducing entropy is 1 kJ/(kg K), so sigma equals s in number.
double sigma1(double s) { return s; }

// The base is eta + 1: h = 500 gives eta = 0.2 and powers of 1.2.
double teta1_ph(double pi, double eta) {
  const detail::PowersI<coefftph1, 0, 0> a(pi);
  const detail::PowersJ<coefftph1, 0, 0> b(eta + 1.0);
  return dsum<coefftph1, 0, 0, 0>(a, b);
}

double teta1_ps(double pi, double sigma) {
  const detail::PowersI<coefftps1, 0, 0> a(pi);
  const detail::PowersJ<coefftps1, 0, 0> b(sigma + 2.0);
  return dsum<coefftps1, 0, 0, 0>(a, b);
}

// p goes in directly as pi because the backward equations reduce by 1 MPa, not by kPstar; passing
// pi1(p) would give a wrong temperature. The reducing temperature is 1 K, so theta is already T in
// K.
double t1_ph(double p, double h) { return teta1_ph(p, etha1(h)); }
double t1_ps(double p, double s) { return teta1_ps(p, sigma1(s)); }

}  // namespace if97
