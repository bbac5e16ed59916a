// Derivatives of the Helmholtz forms psi = psi0(T) + R T [ln rho + rho Q(rho, tau)], tau = c / T:
// Ridders' extrapolated differences and the closed forms from the derivatives of Q.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/fortran_io.hpp"
#include "common/notavail.hpp"
#include "kova/kova.hpp"

namespace kova {

namespace {

double ridders(Func1 func, double x, double h, double& err) {
  constexpr int ntab = 10;
  constexpr double con = 1.4, con2 = con * con, big = 1e30, safe = 2.0;
  if (h == 0.0) {
    // A zero step has no difference quotient: say so and give no derivative.
    common::fio::ListWriter w;
    w << "h must be nonzero in dfridr";
    std::puts(w.str().c_str());
    std::fflush(stdout);
    err = big;
    return 0.0;
  }
  double a[ntab][ntab];
  double hh = h;
  a[0][0] = (func(x + hh) - func(x - hh)) / (2.0 * hh);
  err = big;
  double ans = 0.0;
  for (int i = 1; i < ntab; ++i) {
    hh /= con;
    a[0][i] = (func(x + hh) - func(x - hh)) / (2.0 * hh);
    double fac = con2;
    for (int j = 1; j <= i; ++j) {
      a[j][i] = (a[j - 1][i] * fac - a[j - 1][i - 1]) / (fac - 1.0);
      fac *= con2;
      const double errt =
          std::max(std::fabs(a[j][i] - a[j - 1][i]), std::fabs(a[j][i] - a[j - 1][i - 1]));
      if (errt <= err) {
        err = errt;
        ans = a[j][i];
      }
    }
    if (std::fabs(a[i][i] - a[i - 1][i - 1]) >= safe * err) return ans;
  }
  return ans;
}

}  // namespace

double dfridr(Func1 func, double x, double h, double& err) { return ridders(func, x, h, err); }
double dfridr2(Func1 func, double x, double h, double& err) { return ridders(func, x, h, err); }

void ridders_derivatives(const AuxSet& aux, double T, double v, double x, double& cv,
                         double& lnphi, double& dPdT, double& dPdv, double& d2PdT2,
                         double& d2Pdv2, double& d2PdTdv, double& dcvdT, int& err) {
  if (x > 0.0 && x < 1.0) {
    cv = lnphi = dPdT = dPdv = d2PdT2 = d2Pdv2 = d2PdTdv = dcvdT = 0.0;
    err = 28;
    return;
  }
  err = 0;
  blocks.num_deriv = {T, v};
  const double hT = 0.001 * T, hv = 0.01 * v;
  double e;
  cv = 0.001 * dfridr(aux.u_t, T, hT, e);
  lnphi = common::NA;
  dPdv = dfridr(aux.p_v, v, hv, e);
  dPdT = dfridr(aux.p_t, T, hT, e);
  d2PdT2 = dfridr2(aux.dp_dt, T, hT, e);
  d2Pdv2 = dfridr2(aux.dp_dv, v, hv, e);
  d2PdTdv = dfridr2(aux.dp_dt_2, v, hv, e);
  blocks.num_deriv.v = v;
  dcvdT = dfridr2(aux.cv_t, T, hT, e);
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
