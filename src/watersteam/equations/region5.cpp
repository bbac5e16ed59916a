// IAPWS-IF97 region 5 in its 1997 edition: the basic equation (Gibbs free energy,
// Eqs. 32 to 34, with the five-term residual part of that edition) and the properties
// derived from it (Table 39).
#include "watersteam/equations/sums.hpp"
#include "watersteam/if97_equations.hpp"

#include <cmath>

namespace if97 {

namespace {

constexpr double R = r();  // kJ/(kg K)
// Region 5 has its own reducing temperature, so its tau cannot be exchanged with that of region 2:
// at 1500 K it is 0.667 here and 0.36 there.
constexpr double kTstar = 1000.0;

using detail::dsum;
using detail::dsum0;

// Same build as the ideal part of region 2, with the tau powers stored once per object. The pi
// derivatives are again left out and appear in closed form in the functions below.
struct Ideal {
  detail::PowersJ0<coeffreg5_0> t;
  explicit Ideal(double tau) : t(tau) {}
  double g(double pi) const { return std::log(pi) + dsum0<coeffreg5_0, 0>(t); }
  double g_t() const { return dsum0<coeffreg5_0, 1>(t); }
  double g_tt() const { return dsum0<coeffreg5_0, 2>(t); }
};

// Residual part in pi and tau itself (no shift).
struct Residual {
  detail::PowersI<coeffreg5_r, 0, 2> p;
  detail::PowersJ<coeffreg5_r, 0, 2> t;
  // tau enters the powers directly, so nothing has to be subtracted before a Residual is created,
  // unlike in region 2.
  Residual(double pi, double tau) : p(pi), t(tau) {}
  double g() const { return dsum<coeffreg5_r, 0, 0, 0>(p, t); }
  double g_p() const { return dsum<coeffreg5_r, 0, 1, 0>(p, t); }
  double g_pp() const { return dsum<coeffreg5_r, 0, 2, 0>(p, t); }
  double g_t() const { return dsum<coeffreg5_r, 0, 0, 1>(p, t); }
  double g_tt() const { return dsum<coeffreg5_r, 0, 0, 2>(p, t); }
  double g_pt() const { return dsum<coeffreg5_r, 0, 1, 1>(p, t); }
};

}  // namespace

double tau5(double T) { return kTstar / T; }

double gamma5_0(double pi, double tau) { return Ideal(tau).g(pi); }
// Derivatives of ln(pi), the one term of the ideal part that contains pi; the mixed derivative
// further down is zero for the same reason.
double gamma5_0_p(double pi, double) { return 1.0 / pi; }
double gamma5_0_pp(double pi, double) { return -1.0 / (pi * pi); }
double gamma5_0_t(double, double tau) { return Ideal(tau).g_t(); }
double gamma5_0_tt(double, double tau) { return Ideal(tau).g_tt(); }
double gamma5_0_pt(double, double) { return 0.0; }
double gamma5_r(double pi, double tau) { return Residual(pi, tau).g(); }
double gamma5_r_p(double pi, double tau) { return Residual(pi, tau).g_p(); }
double gamma5_r_pp(double pi, double tau) { return Residual(pi, tau).g_pp(); }
double gamma5_r_t(double pi, double tau) { return Residual(pi, tau).g_t(); }
double gamma5_r_tt(double pi, double tau) { return Residual(pi, tau).g_tt(); }
double gamma5_r_pt(double pi, double tau) { return Residual(pi, tau).g_pt(); }

// pi (1/pi + g_p) equals 1 + pi g_p in exact arithmetic, but rounding can differ in the last bit.
// At pi = 0 this form gives NaN, from 0 times infinity.
double v5(double pi, double tau) { return pi * (1.0 / pi + Residual(pi, tau).g_p()); }
double h5(double pi, double tau) { return tau * (Ideal(tau).g_t() + Residual(pi, tau).g_t()); }
double u5(double pi, double tau) {
  const Residual res(pi, tau);
  // The second product is v5 in the same grouping, so u5 is h5 - v5.
  return tau * (Ideal(tau).g_t() + res.g_t()) - pi * (1.0 / pi + res.g_p());
}
double s5(double pi, double tau) {
  const Ideal id(tau);
  const Residual res(pi, tau);
  return tau * (id.g_t() + res.g_t()) - (id.g(pi) + res.g());
}
double cp5(double pi, double tau) { return -tau * tau * (Ideal(tau).g_tt() + Residual(pi, tau).g_tt()); }
double cv5(double pi, double tau) {
  const Residual res(pi, tau);
  const double e = 1.0 + pi * res.g_p() - tau * pi * res.g_pt();
  // For small pi both e and the denominator tend to 1, leaving cp/R - 1.
  return -tau * tau * (Ideal(tau).g_tt() + res.g_tt()) - e * e / (1.0 - pi * pi * res.g_pp());
}
double w5(double pi, double tau) {
  const Residual res(pi, tau);
  const double gp = res.g_p();
  const double e = 1.0 + pi * gp - tau * pi * res.g_pt();
  // Equal to -cp5, so it is negative when cp is positive and e * e / tt lowers the denominator
  // below. With tt = -5 and no residual part, w^2/(R T) is 1/(1 - 0.2) = 1.25.
  const double tt = tau * tau * (Ideal(tau).g_tt() + res.g_tt());
  return (1.0 + 2.0 * pi * gp + pi * pi * gp * gp) / ((1.0 - pi * pi * res.g_pp()) + e * e / tt);
}
double k5(double pi, double tau) {
  const Residual res(pi, tau);
  const double gp = res.g_p();
  const double e = 1.0 + pi * gp - tau * pi * res.g_pt();
  const double tt = tau * tau * (Ideal(tau).g_tt() + res.g_tt());
  // w5 with one factor 1 + pi gp removed, which is the division by p v/(R T).
  return (1.0 + pi * gp) / ((1.0 - pi * pi * res.g_pp()) + e * e / tt);
}

// p in MPa is used as pi directly. R T/p in kJ/(kg MPa) times 0.001 is m^3/kg.
double v5_pt(double p, double T) { return R * T * v5(p, kTstar / T) / p * 0.001; }
double h5_pt(double p, double T) { return R * T * h5(p, kTstar / T); }
double u5_pt(double p, double T) { return R * T * u5(p, kTstar / T); }
// Entropy and the two heat capacities are scaled by R alone, while v, h and u need R T.
double s5_pt(double p, double T) { return R * s5(p, kTstar / T); }
double cp5_pt(double p, double T) { return R * cp5(p, kTstar / T); }
double cv5_pt(double p, double T) { return R * cv5(p, kTstar / T); }
// 1000 converts kJ/kg to m^2/s^2, so the speed of sound comes out in m/s.
double w5_pt(double p, double T) { return std::sqrt(w5(p, kTstar / T) * R * T * 1000.0); }
double k5_pt(double p, double T) { return k5(p, kTstar / T); }

}  // namespace if97
