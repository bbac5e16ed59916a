// Ammonia (substance code 11): the Helmholtz form of water's equation with tau = 500 / T and a
// Q that is a double polynomial in density and (tau - tau0), without an exponential term.
#include <cmath>

#include "common/notavail.hpp"
#include "kova/kova.hpp"

namespace kova {

namespace {

// Evaluates the state, the saturation data and the derivatives of ammonia from an ideal-gas part
// and one polynomial Q. ammonia_q gives Q and its first derivatives to the pressure and caloric
// routines, while qnh3_jet rebuilds the same polynomial with derivatives up to third order for
// cnh3yy, so a change to A or kTau0 reaches both paths. Saturation pressure and the liquid and
// vapour volumes are separate fits in T alone and do not use Q. Nothing is kept between calls; v
// is turned into density as 1 / v, so it must not be zero.
constexpr double kR = 488.20981;
constexpr double kTc = 406.8;
constexpr double kTau0 = 1.2333498;

// A(k, j) by column j: row k multiplies rho^(k-1), column j multiplies (tau - tau0)^(j-1).
constexpr double A[6][9] = {
    {-0.006453022304053, 8.080094367688e-06, 1.032994880724e-09, -8.948264632008e-12, -6.692285882015e-14, 2.473417459954e-16, -3.06557885431e-19, 1.617910033375e-22, -2.782168879368e-26},
    {-0.0137199267705, 1.435692000561e-05, 5.584395580933e-08, -1.697777441391e-10, -1.75394377532e-15, 2.999839155475e-16, 2.411655109855e-20, -5.074780704643e-22, 2.988129173133e-25},
    {-0.008100620315713, -4.505297669943e-05, 4.920166508177e-07, -1.236532371672e-09, 2.085533713355e-13, 4.50908057879e-15, -9.323356799989e-18, 8.139470397409e-21, -2.772597352058e-24},
    {-0.004880096421085, -0.0001661889985705, 1.737835999473e-06, -7.812161168317e-09, 2.13489466144e-11, -3.798084988179e-14, 4.272409853059e-17, -2.745871062656e-20, 7.668928677925e-24},
    {-0.01202877562682, 3.790895022982e-05, -3.087491526377e-08, 1.77954826914e-12, 0, 0, 0, 0, 0},
    {0.006806345929616, -4.073020833373e-05, 7.148353041627e-08, -3.89746109585e-11, 0, 0, 0, 0, 0},
};

// Ideal-gas heat capacity cv0 = sum of B(i) T^(i-1).
constexpr double B[9] = {1469.259288,     0.2411085448,     -0.007038236532,
                         5.157906857e-05, -1.209815448e-07, 1.440829341e-10,
                         -9.429402197e-14, 3.229595395e-17, -4.528318341e-21};
constexpr double kT0 = 200.0;
constexpr double kU0 = 1381402.3, kS0 = 6209.2055;
// A literal tied to B[0] and kT0: changing either one means recomputing it, or s0_ammonia shifts
// by a constant.
constexpr double kB1LnT0 = 7784.6020015724025;  // B(1) ln T0

// sum B(i) T0^i / i and sum over i >= 2 of B(i) T0^(i-1) / (i-1): the lower ends of the
// integrals of cv0 and cv0 / T.
constexpr double u0_at_t0() {
  double sum = 0.0, p = 1.0;
  for (int i = 0; i < 9; ++i) {
    // p is raised before it is used, so term i carries T0^(i+1): i = 1 adds B[1] * 40000 / 2.
    p *= kT0;
    sum += B[i] * p / (i + 1);
  }
  return sum;
}
constexpr double s0_at_t0() {
  double sum = 0.0, p = 1.0;
  // Starts at 1 because B[0] / T integrates to a logarithm, which s0_ammonia adds on its own.
  for (int i = 1; i < 9; ++i) {
    p *= kT0;
    sum += B[i] * p / i;
  }
  return sum;
}
constexpr double kU0Low = u0_at_t0();
constexpr double kS0Low = s0_at_t0();

double u0_ammonia(double T) {
  double sum = 0.0, p = 1.0;
  for (int i = 0; i < 9; ++i) {
    p *= T;
    sum += B[i] * p / (i + 1);
  }
  // At T = 200 the sum cancels kU0Low and the result is kU0, apart from rounding.
  return sum - kU0Low + kU0;
}

double s0_ammonia(double T) {
  double sum = 0.0, p = 1.0;
  for (int i = 1; i < 9; ++i) {
    p *= T;
    sum += B[i] * p / i;
  }
  // The logarithm needs T > 0; at T = kT0 both differences vanish and kS0 remains.
  return B[0] * std::log(T) - kB1LnT0 + sum - kS0Low + kS0;
}

// Q, dQ/drho and dQ/dtau at (T, rho).
void ammonia_q(double T, double rho, double& tau, double& Q, double& Qt, double& Qr) {
  tau = 500.0 / T;
  const double y = tau - kTau0;
  double C[9] = {}, CP[9] = {};
  double yp = 1.0, ypm1 = 0.0;  // y^(j-1), y^(j-2)
  for (int j = 0; j < 6; ++j) {
    for (int k = 0; k < 9; ++k) {
      // The first index of A is the power of y and the second the power of rho, so C[k] collects
      // the coefficient of rho^k.
      C[k] += A[j][k] * yp;
      CP[k] += j * A[j][k] * ypm1;
    }
    // Must come before yp is advanced, since CP needs the power one below: at j = 2, ypm1 is y and
    // yp is y^2.
    ypm1 = yp;
    yp *= y;
  }
  Q = C[8];
  Qt = CP[8];
  Qr = 0.0;
  for (int k = 7; k >= 0; --k) {
    // Horner's scheme on the differentiated series: the first pass gives 8 * C[8], the next 8 *
    // C[8] * rho + 7 * C[7].
    Qr = Qr * rho + (k + 1) * C[k + 1];
    Q = Q * rho + C[k];
    Qt = Qt * rho + CP[k];
  }
}

double ammonia_pressure(double T, double v) {
  const double rho = 1.0 / v;
  double tau, Q, Qt, Qr;
  ammonia_q(T, rho, tau, Q, Qt, Qr);
  // This is rho^2 times the density derivative of R T (ln rho + rho Q); the 1 is the ideal-gas
  // share.
  return rho * kR * T * (1.0 + rho * Q + rho * rho * Qr);
}

double ammonia_energy(double T, double v) {
  const double rho = 1.0 / v;
  double tau, Q, Qt, Qr;
  ammonia_q(T, rho, tau, Q, Qt, Qr);
  return u0_ammonia(T) + rho * kR * T * tau * Qt;
}

}  // namespace

void wnh3yy(double& R, double& Tc, double& pc, double& vc, double& Tmin, double& Tmax,
            double& vmin) {
  R = kR;
  Tc = kTc;
  pc = 11627000.0;
  vc = 1.0 / 237.64;
  Tmin = 200.0;
  Tmax = 673.15;
  vmin = 0.00135;
}

void qnh3yy(double T, double rho, double& tau, double& Q, double& dQdtau, double& dQdrho) {
  ammonia_q(T, rho, tau, Q, dQdtau, dQdrho);
}

void pnh3yy(double T, double& P, double v, double& u, double& h, double& s) {
  const double rho = 1.0 / v;
  double tau, Q, Qt, Qr;
  ammonia_q(T, rho, tau, Q, Qt, Qr);
  P = rho * kR * T * (1.0 + rho * Q + rho * rho * Qr);
  u = u0_ammonia(T) + rho * kR * T * tau * Qt;
  // Minus the temperature derivative of the Helmholtz form at constant density; tau * Qt appears
  // because dtau/dT = -tau / T.
  s = s0_ammonia(T) - kR * std::log(rho) + kR * rho * (tau * Qt - Q);
  h = u + P * v;
}

void gnh3yy(double T, double& cv0, double& u0, double& s0) {
  cv0 = 0.0;
  for (int i = 8; i >= 0; --i) cv0 = cv0 * T + B[i];
  u0 = u0_ammonia(T);
  s0 = s0_ammonia(T);
}

void snh3yy(double T, double& ps, double& dpsdt) {
  double b = T / 300.0 - 1.0;
  // Within 0.0003 K of 300 K the series collapses to its constant terms, f = -6.7232038, which
  // gives ps of about 1.06e6.
  if (std::fabs(b) < 1e-6) b = 0.0;
  const double f =
      -6.7232038 +
      b * (-0.0014928492 +
           b * (-2.196635 +
                b * (0.18152441 +
                     b * (0.34255443 + b * (-12.772013 + b * (-58.344087 + b * -65.163169))))));
  // Term-by-term derivative of f with respect to b, not T; -350.064522 is 6 * -58.344087. Any
  // change to f must be repeated here.
  const double fp =
      -0.0014928492 +
      b * (-2.0 * 2.196635 +
           b * (3.0 * 0.18152441 +
                b * (4.0 * 0.34255443 +
                     b * (-5.0 * 12.772013 + b * (-350.064522 + b * -7.0 * 65.163169)))));
  ps = 11627120.0 * std::exp(f * (kTc - T) / T);
  // Chain rule on the exponent f * (kTc / T - 1); the 300 converts the b derivative to a T
  // derivative.
  dpsdt = ps * (fp * (kTc - T) / (300.0 * T) - kTc * f / (T * T));
}

void lnh3yy(double T, double& vl) {
  double y = std::cbrt(1.0 - T / kTc);
  // std::cbrt accepts negative arguments, so T above kTc gives a negative y, which is cut to 0 and
  // yields the density 237.63863.
  if (y < 1e-6) y = 0.0;
  const double rho =
      237.63863 +
      y * (220.3034 + y * (1199.9997 + y * (-1914.5612 + y * (1735.8862 + y * -555.87491))));
  vl = 1.0 / rho;
}

void vnh3yy(double T, double& vv) {
  // Needs T <= kTc: a negative base with a fractional exponent makes std::pow return NaN. At kTc,
  // z is 0 and vv is 1 / 237.64.
  const double z = std::pow(1.0 - T / kTc, 0.55);
  const double e =
      z * (-5.6708394898 +
           z * (-2.7868029427 +
                z * (42.488589208 + z * (-191.23823183 + z * (311.75290894 + z * -204.2437292)))));
  vv = std::exp(-e) / 237.64;
}

QJet qnh3_jet(double T, double rho) {
  const double y = 500.0 / T - kTau0;
  // C(k) and its first three derivatives in tau.
  double C[4][9] = {};
  double yp[6];
  yp[0] = 1.0;
  for (int j = 1; j < 6; ++j) yp[j] = yp[j - 1] * y;
  for (int j = 0; j < 6; ++j)
    for (int k = 0; k < 9; ++k) {
      const double a = A[j][k];
      C[0][k] += a * yp[j];
      // The guards on j keep the index into yp from going negative as well as dropping terms that
      // differentiate to zero.
      if (j >= 1) C[1][k] += j * a * yp[j - 1];
      if (j >= 2) C[2][k] += j * (j - 1) * a * yp[j - 2];
      if (j >= 3) C[3][k] += j * (j - 1) * (j - 2) * a * yp[j - 3];
    }
  // Sum over rows of C(k) times rho^(k-1) and its density derivatives.
  auto rsum = [&](const double* c, double& s0, double& s1, double& s2, double& s3) {
    s0 = s1 = s2 = s3 = 0.0;
    for (int k = 8; k >= 0; --k) {
      // Updated from the highest derivative down, because each line needs the lower one's value
      // from the previous pass. With only c[2] = 1 the passes end at s0 = rho^2, s1 = 2 rho, s2 =
      // 2.
      s3 = s3 * rho + 3.0 * s2;
      s2 = s2 * rho + 2.0 * s1;
      s1 = s1 * rho + s0;
      s0 = s0 * rho + c[k];
    }
  };
  QJet q{};
  double dummy;
  rsum(C[0], q.q, q.r, q.rr, q.rrr);
  rsum(C[1], q.t, q.rt, q.rrt, dummy);
  double d2, d3;
  rsum(C[2], q.tt, q.rtt, d2, d3);
  rsum(C[3], q.ttt, dummy, d2, d3);
  return q;
}

void cnh3yy(double T, double /*P*/, double v, double x, double& cv, double& lnphi, double& dPdT,
            double& dPdv, double& d2PdT2, double& d2Pdv2, double& d2PdTdv, double& dcvdT,
            int& ierr) {
  // Strictly inside the two-phase range there is no single-phase derivative; x of exactly 0 or 1
  // is evaluated as saturated liquid or vapour.
  if (x > 0.0 && x < 1.0) {
    cv = lnphi = dPdT = dPdv = d2PdT2 = d2Pdv2 = d2PdTdv = dcvdT = 0.0;
    ierr = 28;
    return;
  }
  ierr = 0;
  const double rho = 1.0 / v;
  const QJet q = qnh3_jet(T, rho);
  double cv0 = 0.0, dcv0 = 0.0;
  for (int i = 8; i >= 0; --i) {
    // Takes cv0 before its own update, which makes dcv0 the derivative of the same Horner sum.
    dcv0 = dcv0 * T + cv0;
    cv0 = cv0 * T + B[i];
  }
  derivatives_from_q(T, rho, 500.0 / T, kR, cv0, dcv0, q, cv, dPdT, dPdv, d2PdT2, d2Pdv2, d2PdTdv,
                     dcvdT);
  lnphi = common::NA;
}

double pnh3_pressure(double T, double v) { return ammonia_pressure(T, v); }
void cnh3yy_ridders(double T, double /*P*/, double v, double x, double& cv, double& lnphi,
                    double& dPdT, double& dPdv, double& d2PdT2, double& d2Pdv2, double& d2PdTdv,
                    double& dcvdT, int& ierr) {
  // Same outputs as cnh3yy but by numerical differences; 0.01 is the relative volume step of the
  // inner difference behind d2Pdv2.
  static constexpr RiddersSet set{ammonia_pressure, ammonia_energy, 0.01};
  ridders_derivatives(set, T, v, x, cv, lnphi, dPdT, dPdv, d2PdT2, d2Pdv2, d2PdTdv, dcvdT, ierr);
}

}  // namespace kova
