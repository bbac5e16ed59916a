// Derivatives of the Helmholtz forms psi = psi0(T) + R T [ln rho + rho Q(rho, tau)], tau = c / T:
// Ridders' extrapolated differences and the closed forms from the derivatives of Q.
#include <cstdio>

#include "common/fortran_io.hpp"
#include "common/notavail.hpp"
#include "common/ridders.hpp"
#include "kova/kova.hpp"

namespace kova {

namespace {

// Ridders' difference as the library takes it: a zero step is reported and gives no
// derivative (err 1e30); the answer starts at 0.
template <class F>
double kova_ridders(F&& func, double x, double h, double& err) {
  if (h == 0.0) {
    common::fio::ListWriter w;
    w << "h must be nonzero in dfridr";
    std::puts(w.str().c_str());
    std::fflush(stdout);
    err = 1e30;
    return 0.0;
  }
  common::RiddersOptions o;
  o.first_difference = false;
  return common::ridders(func, x, h, err, o);
}

}  // namespace

double dfridr(Func1 func, double x, double h, double& err) { return kova_ridders(func, x, h, err); }
double dfridr2(Func1 func, double x, double h, double& err) { return kova_ridders(func, x, h, err); }

void ridders_derivatives(const RiddersSet& set, double T, double v, double x, double& cv,
                         double& lnphi, double& dPdT, double& dPdv, double& d2PdT2,
                         double& d2Pdv2, double& d2PdTdv, double& dcvdT, int& err) {
  if (x > 0.0 && x < 1.0) {
    cv = lnphi = dPdT = dPdv = d2PdT2 = d2Pdv2 = d2PdTdv = dcvdT = 0.0;
    err = 28;
    return;
  }
  err = 0;
  const double hT = 0.001 * T, hv = 0.01 * v;
  // P and u of the routine set along T at this v, and along v at this T.
  auto p_t = [&](double t) { return set.pressure(t, v); };
  auto p_v = [&](double w) { return set.pressure(T, w); };
  auto u_t = [&](double t) { return set.energy(t, v); };
  // The inner derivatives of the second ones.
  auto dp_dt = [&](double t) {
    double e;
    return kova_ridders(p_t, t, 0.001 * t, e);
  };
  auto dp_dv = [&](double w) {
    double e;
    return kova_ridders(p_v, w, set.inner_dv * w, e);
  };
  auto dp_dt_at = [&](double w) {
    double e;
    return kova_ridders([&](double t) { return set.pressure(t, w); }, T, 0.001 * T, e);
  };
  auto cv_t = [&](double t) {
    double e;
    return kova_ridders(u_t, t, 0.001 * t, e);
  };
  double e;
  cv = 0.001 * kova_ridders(u_t, T, hT, e);
  lnphi = common::NA;
  dPdv = kova_ridders(p_v, v, hv, e);
  dPdT = kova_ridders(p_t, T, hT, e);
  d2PdT2 = kova_ridders(dp_dt, T, hT, e);
  d2Pdv2 = kova_ridders(dp_dv, v, hv, e);
  d2PdTdv = kova_ridders(dp_dt_at, v, hv, e);
  dcvdT = kova_ridders(cv_t, T, hT, e);
}

void derivatives_from_q(double T, double rho, double tau, double R, double cv0, double dcv0dT,
                        const QJet& q, double& cv, double& dPdT, double& dPdv, double& d2PdT2,
                        double& d2Pdv2, double& d2PdTdv, double& dcvdT) {
  const double r2 = rho * rho, r3 = r2 * rho;
  // u = u0(T) + R c rho Q_tau with R T tau = R c constant, and d tau / dT = -tau / T.
  const double k = R * T * tau * rho;
  cv = 0.001 * (cv0 - k * q.tt * tau / T);
  dcvdT = dcv0dT + k * (q.ttt * tau * tau + 2.0 * q.tt * tau) / (T * T);
  // P = R T f, f = rho + rho^2 Q + rho^3 Q_rho.
  const double f = rho + r2 * q.q + r3 * q.r;
  const double ft = r2 * q.t + r3 * q.rt;
  const double ftt = r2 * q.tt + r3 * q.rtt;
  dPdT = R * (f - tau * ft);
  d2PdT2 = R * tau * tau * ftt / T;
  // dP/drho = R T g, g = 1 + 2 rho Q + 4 rho^2 Q_rho + rho^3 Q_rhorho.
  const double g = 1.0 + 2.0 * rho * q.q + 4.0 * r2 * q.r + r3 * q.rr;
  const double gt = 2.0 * rho * q.t + 4.0 * r2 * q.rt + r3 * q.rrt;
  const double gr = 2.0 * q.q + 10.0 * rho * q.r + 7.0 * r2 * q.rr + r3 * q.rrr;
  const double Prho = R * T * g;
  dPdv = -r2 * Prho;
  d2Pdv2 = 2.0 * r3 * Prho + r2 * r2 * R * T * gr;
  d2PdTdv = -r2 * R * (g - tau * gt);
}

}  // namespace kova
