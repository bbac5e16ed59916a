// IAPWS-IF97 region 3: the basic equation (Helmholtz free energy, Eq. 28) and the
// properties derived from it (Table 31).
#include "watersteam/equations/sums.hpp"
#include "watersteam/if97_equations.hpp"

#include <cmath>

namespace if97 {

namespace {

constexpr double R = r();  // kJ/(kg K)
constexpr double kRhoc = 322.0;
// Critical temperature in K and, above, critical density in kg/m^3. At the critical point tau and
// delta are both 1, with v = 1/322 = 0.003106 m^3/kg.
constexpr double kTc = 647.096;

using detail::dsum;

// Terms 2 to 40 are polynomial in delta and tau; term 1 is n1 ln(delta).
struct Phi {
  // The first argument 1 makes the tables and sums start at the second term, since the first is a
  // logarithm and is added by hand in f, f_d and f_dd.
  detail::PowersI<coeffreg3, 1, 2> d;
  detail::PowersJ<coeffreg3, 1, 2> t;
  double delta;
  Phi(double delta_, double tau) : d(delta_), t(tau), delta(delta_) {}

  // The term n1 ln(delta) does not contain tau, so it is missing from f_t, f_tt and f_dt. delta
  // has to be positive.
  static constexpr double n1 = coeffreg3.n[0];
  double f() const { return n1 * std::log(delta) + dsum<coeffreg3, 1, 0, 0>(d, t); }
  double f_d() const { return n1 / delta + dsum<coeffreg3, 1, 1, 0>(d, t); }
  double f_dd() const { return -n1 / (delta * delta) + dsum<coeffreg3, 1, 2, 0>(d, t); }
  double f_t() const { return dsum<coeffreg3, 1, 0, 1>(d, t); }
  double f_tt() const { return dsum<coeffreg3, 1, 0, 2>(d, t); }
  double f_dt() const { return dsum<coeffreg3, 1, 1, 1>(d, t); }

  // cp/R
  double cp(double tau) const {
    const double fd = f_d();
    const double e = delta * fd - delta * tau * f_dt();
    // The denominator is proportional to the slope of pressure over density at constant T. It
    // vanishes at the critical point and on the spinodal, where cp grows without bound.
    return -tau * tau * f_tt() + e * e / (2.0 * delta * fd + delta * delta * f_dd());
  }
  // w^2/(R T)
  double w(double tau) const {
    const double fd = f_d();
    const double e = delta * fd - delta * tau * f_dt();
    // f_tt is negative when cv is positive, so subtracting the last term raises w^2.
    return 2.0 * delta * fd + delta * delta * f_dd() - e * e / (tau * tau * f_tt());
  }
};

}  // namespace

double tau3(double T) { return kTc / T; }
double delta3(double v) { return 1.0 / (kRhoc * v); }

double phi3(double delta, double tau) { return Phi(delta, tau).f(); }
double phi3_d(double delta, double tau) { return Phi(delta, tau).f_d(); }
double phi3_dd(double delta, double tau) { return Phi(delta, tau).f_dd(); }
double phi3_t(double delta, double tau) { return Phi(delta, tau).f_t(); }
double phi3_tt(double delta, double tau) { return Phi(delta, tau).f_tt(); }
double phi3_dt(double delta, double tau) { return Phi(delta, tau).f_dt(); }

// Returns the dimensionless p v/(R T), not a pressure; p3_vt supplies the units.
double p3(double delta, double tau) { return delta * Phi(delta, tau).f_d(); }
double u3(double delta, double tau) { return tau * Phi(delta, tau).f_t(); }
double h3(double delta, double tau) {
  const Phi x(delta, tau);
  return tau * x.f_t() + delta * x.f_d();
}
double s3(double delta, double tau) {
  const Phi x(delta, tau);
  return tau * x.f_t() - x.f();
}
double cp3(double delta, double tau) { return Phi(delta, tau).cp(tau); }
double cv3(double delta, double tau) { return -tau * tau * Phi(delta, tau).f_tt(); }
double w3(double delta, double tau) { return Phi(delta, tau).w(tau); }
double k3(double delta, double tau) {
  const Phi x(delta, tau);
  // The quotient is w^2/(R T) over p v/(R T), so R T cancels and k3_vt needs no factor.
  return x.w(tau) / (delta * x.f_d());
}

double p3_vt(double v, double T) {
  const double delta = 1.0 / (kRhoc * v);
  // R T/v is in kJ/m^3, which is kPa, and 0.001 makes it MPa.
  return R * T * delta * Phi(delta, kTc / T).f_d() / v * 0.001;
}

double h3_vt(double v, double T) { return R * T * h3(1.0 / (kRhoc * v), kTc / T); }
double u3_vt(double v, double T) { return R * T * u3(1.0 / (kRhoc * v), kTc / T); }
double s3_vt(double v, double T) { return R * s3(1.0 / (kRhoc * v), kTc / T); }
double cp3_vt(double v, double T) { return R * cp3(1.0 / (kRhoc * v), kTc / T); }
double cv3_vt(double v, double T) { return R * cv3(1.0 / (kRhoc * v), kTc / T); }
double w3_vt(double v, double T) {
  // The factor 1000 turns kJ/kg into m^2/s^2 before the root is taken.
  return std::sqrt(w3(1.0 / (kRhoc * v), kTc / T) * R * T * 1000.0);
}
double k3_vt(double v, double T) { return k3(1.0 / (kRhoc * v), kTc / T); }

}  // namespace if97
