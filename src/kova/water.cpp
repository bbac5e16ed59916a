// Water (substance code 10): a Helmholtz form psi = psi0(T) + R T [ln rho + rho Q(rho, tau)],
// tau = 1000 / T, with Q a sum over seven temperature columns of density polynomials and an
// exponential term; correlations of the saturation pressure and the saturated volumes.
#include <cmath>

#include "common/notavail.hpp"
#include "kova/kova.hpp"

namespace kova {

namespace {

constexpr double kR = 461.51;
constexpr double kTc = 647.286;
constexpr double kTauC = 1.544912;  // 1000 / Tc rounded to seven digits
constexpr double kTauA = 2.5;
constexpr double kE = 0.0048;

// A(i, j) by column j: rows 1 to 8 multiply powers of (rho - rho_a(j)), rows 9 and 10 the
// exponential term.
constexpr double A[7][10] = {
    {0.029492937, -0.00013213917, 2.7464632e-07, -3.6093828e-10, 3.4218431e-13, -2.4450042e-16, 1.5518535e-19, 5.9728487e-24, -0.41030848, -0.0004160586},
    {-0.005198586, 7.7779182e-06, -3.3301902e-08, -1.6254622e-11, -1.7731074e-13, 1.2748742e-16, 1.3746153e-19, 1.5597836e-22, 0.3373118, -0.00020988866},
    {0.0068335354, -2.6149751e-05, 6.5326396e-08, -2.6181978e-11, 0, 0, 0, 0, -0.13746618, -0.00073396848},
    {-0.0001564104, -7.2546108e-07, -9.2734289e-09, 4.312584e-12, 0, 0, 0, 0, 0.0067874983, 1.0401717e-05},
    {-0.0063972405, 2.6409282e-05, -4.7740374e-08, 5.632313e-11, 0, 0, 0, 0, 0.13687317, 0.0006458188},
    {-0.0039661401, 1.5453061e-05, -2.914247e-08, 2.9568796e-11, 0, 0, 0, 0, 0.07984797, 0.0003991757},
    {-0.00069048554, 2.7407416e-06, -5.102807e-09, 3.9636085e-12, 0, 0, 0, 0, 0.013041253, 7.1531353e-05},
};
// Row limits: row i takes part in column j only while j <= JM(i); the entries skipped are
// the zeros of rows 5 to 8.
constexpr int JM[10] = {7, 7, 7, 7, 2, 2, 2, 2, 7, 7};
constexpr double rho_a(int j) { return j == 0 ? 634.0 : 1000.0; }
// Number of polynomial rows of column j (0-based) under the row limits.
constexpr int rows_of(int j) {
  int n = 0;
  for (int i = 0; i < 8; ++i)
    if (j + 1 <= JM[i]) n = i + 1;
  return n;
}

// Ideal-gas heat capacity cv0 = sum of these times 1/T, 1, T, T^2, T^3, T^4 (first term apart).
constexpr double kC0 = 1011.249, kCm1 = 46000.0, kC1 = 0.83893, kC2 = -2.19989e-4,
                 kC3 = 2.46619e-7, kC4 = -9.7047e-11;
constexpr double kLn27316 = 5.610057704092888;
constexpr double kU0 = 2068669.83121119, kS0 = 6642.48187899818;

// Q, dQ/drho and dQ/dtau at (T, rho), with the tiny differences zeroed.
void water_q(double T, double rho, double& tau, double& Q, double& Qt, double& Qr) {
  tau = 1000.0 / T;
  const double x = kE * rho;
  const double e = x < 70.0 ? std::exp(-x) : 0.0;
  double t = tau - kTauA;
  if (std::fabs(t) < 2.5e-8) t = 0.0;
  const double c = tau - kTauC;
  Q = Qt = Qr = 0.0;
  double tp = 1.0;     // t^(j-2)
  double tpm1 = 0.0;   // t^(j-3)
  for (int j = 0; j < 7; ++j) {
    double d = rho - rho_a(j);
    if (std::fabs(d) < 1e-8 * rho_a(j)) d = 0.0;
    const double* a = A[j];
    const int n = rows_of(j);
    double p = a[n - 1], dp = 0.0;
    for (int i = n - 2; i >= 0; --i) {
      dp = dp * d + p;
      p = p * d + a[i];
    }
    const double ex = a[8] + a[9] * rho;
    p += e * ex;
    dp += e * (a[9] - kE * ex);
    double L, M;
    if (j == 0) {
      L = 1.0;
      M = 0.0;
    } else {
      const int m = j - 1;  // power of t in column j + 1
      L = c * tp;
      M = tp + m * c * tpm1;
      tpm1 = tp;
      tp *= t;
    }
    Q += L * p;
    Qr += L * dp;
    Qt += M * p;
  }
}

// The pressure alone, for the searches: the same Q and dQ/drho, with the columns that share
// rho_a = 1000 evaluated on one set of powers of (rho - 1000) and the temperature multipliers
// c t^(j-2) nested.
double water_pressure(double T, double v) {
  const double rho = 1.0 / v;
  const double tau = 1000.0 / T;
  const double x = kE * rho;
  const double e = x < 70.0 ? std::exp(-x) : 0.0;
  double t = tau - kTauA;
  if (std::fabs(t) < 2.5e-8) t = 0.0;
  const double c = tau - kTauC;
  // Column 1 on (rho - 634), column 2 on (rho - 1000) with eight rows, columns 3 to 7 on
  // (rho - 1000) with four.
  auto column8 = [&](const double* a, double d, double& p, double& dp) {
    p = a[7];
    dp = 0.0;
    for (int i = 6; i >= 0; --i) {
      dp = dp * d + p;
      p = p * d + a[i];
    }
    const double ex = a[8] + a[9] * rho;
    p += e * ex;
    dp += e * (a[9] - kE * ex);
  };
  double d0 = rho - 634.0;
  if (std::fabs(d0) < 634e-8) d0 = 0.0;
  double d = rho - 1000.0;
  if (std::fabs(d) < 1000e-8) d = 0.0;
  const double d2 = d * d, d3 = d2 * d;
  double p0, dp0, p1, dp1;
  column8(A[0], d0, p0, dp0);
  column8(A[1], d, p1, dp1);
  double sp = 0.0, sdp = 0.0;  // sum over columns 3 to 7 of t^(j-3) P(j), nested in t
  for (int j = 6; j >= 2; --j) {
    const double* a = A[j];
    const double ex = a[8] + a[9] * rho;
    const double p = a[0] + a[1] * d + a[2] * d2 + a[3] * d3 + e * ex;
    const double dp = a[1] + 2.0 * a[2] * d + 3.0 * a[3] * d2 + e * (a[9] - kE * ex);
    sp = sp * t + p;
    sdp = sdp * t + dp;
  }
  const double Q = p0 + c * (p1 + t * sp);
  const double Qr = dp0 + c * (dp1 + t * sdp);
  return rho * kR * T * (1.0 + rho * Q + rho * rho * Qr);
}

double u0_water(double T) {
  const double T2 = T * T;
  return kC0 * T + kC1 * T2 / 2.0 + kC2 * T2 * T / 3.0 + kC3 * T2 * T2 / 4.0 +
         (kC4 / 5.0) * T2 * T2 * T + kCm1 * std::log(T) - 258062.65438827287 + kU0;
}

double water_energy(double T, double v) {
  const double rho = 1.0 / v;
  double tau, Q, Qt, Qr;
  water_q(T, rho, tau, Q, Qt, Qr);
  return u0_water(T) + rho * kR * T * tau * Qt;
}

}  // namespace

void wh2oyy(double& R, double& Tc, double& pc, double& vc, double& Tmin, double& Tmax,
            double& vmin) {
  R = kR;
  Tc = kTc;
  pc = 22089000.0;
  vc = 1.0 / 317.0;
  Tmin = 273.0;
  Tmax = 1073.15;
  vmin = 0.00099;
}

void qh2oyy(double T, double rho, double& tau, double& Q, double& dQdtau, double& dQdrho) {
  water_q(T, rho, tau, Q, dQdtau, dQdrho);
}

void ph2oyy(double T, double& P, double v, double& u, double& h, double& s) {
  const double rho = 1.0 / v;
  double tau, Q, Qt, Qr;
  water_q(T, rho, tau, Q, Qt, Qr);
  P = rho * kR * T * (1.0 + rho * Q + rho * rho * Qr);
  const double lnT = std::log(T);
  const double T2 = T * T;
  const double u0 = kC0 * T + kC1 * T2 / 2.0 + kC2 * T2 * T / 3.0 + kC3 * T2 * T2 / 4.0 +
                    (kC4 / 5.0) * T2 * T2 * T + kCm1 * lnT - 258062.65438827287 + kU0;
  const double s0 = kC0 * lnT - 5673.165243206229 + kC1 * T + kC2 * T2 / 2.0 + kC3 * T2 * T / 3.0 +
                    kC4 * T2 * T2 / 4.0 - kCm1 / T + kS0;
  u = u0 + rho * kR * T * tau * Qt;
  s = s0 - kR * std::log(rho) + kR * rho * (tau * Qt - Q);
  h = u + P * v;
}

void gh2oyy(double T, double& cv0, double& u0, double& s0) {
  const double L0 = std::log(T) - kLn27316;
  const double T2 = T * T;
  cv0 = kC0 + kCm1 / T + kC1 * T + kC2 * T2 + kC3 * T2 * T + kC4 * T2 * T2;
  u0 = kC0 * T + kC1 * T2 / 2.0 + kC2 * T2 * T / 3.0 + kC3 * T2 * T2 / 4.0 +
       kC4 * T2 * T2 * T / 5.0 + kCm1 * L0 + kU0;
  s0 = kC0 * L0 + kC1 * T + kC2 * T2 / 2.0 + kC3 * T2 * T / 3.0 + kC4 * T2 * T2 / 4.0 - kCm1 / T +
       kS0;
}

void sh2oyy(double T, double& ps, double& dpsdt) {
  double b = 0.01 * (T - 338.15);
  if (std::fabs(b) < 3.3815e-8) b = 0.0;
  const double g =
      741.9242 +
      b * (-29.721 +
           b * (11.55286 +
                b * (-0.8685635 +
                     b * (-0.1094098 + b * (0.439993 + b * (-0.2520658 + b * 0.05218684))))));
  const double gp =
      -29.721 +
      b * (2.0 * 11.55286 +
           b * (-3.0 * 0.8685635 +
                b * (-4.0 * 0.1094098 +
                     b * (5.0 * 0.439993 + b * (-1.5123948 + b * 7.0 * 0.05218684)))));
  const double dT = T - kTc;
  ps = 2.2088e7 * std::exp(0.01 * dT * g / T);
  dpsdt = ps * ((g + 0.01 * gp * dT) * 0.01 / T - g * 0.01 * dT / (T * T));
}

void lh2oyy(double T, double& vl) {
  double rho;
  if (T == kTc) {
    rho = 317.0;
  } else {
    double y = std::cbrt(1.0 - T / kTc);
    if (y < 1e-6) y = 0.0;
    rho = 317.0 * (1.0 + y * (3.6711257 +
                              y * (-28.512396 +
                                   y * (222.6524 +
                                        y * (-882.43852 +
                                             y * (2000.2765 +
                                                  y * (-2612.2557 +
                                                       y * (1829.7674 + y * -533.5052))))))));
  }
  vl = 1.0 / rho;
}

void vh2oyy(double T, double& vv) {
  const double z = std::pow(1.0 - T / kTc, 0.66666667);
  const double e =
      z * (-10.679788265 +
           z * (9.9433846555 +
                z * (62.430300968 + z * (-388.83727692 + z * (673.14052326 + z * -425.22815121)))));
  vv = std::exp(-e) / 317.0;
}

QJet qh2o_jet(double T, double rho, bool guards) {
  const double tau = 1000.0 / T;
  const double x = kE * rho;
  const double e = (!guards || x < 70.0) ? std::exp(-x) : 0.0;
  double t = tau - kTauA;
  if (guards && std::fabs(t) < 2.5e-8) t = 0.0;
  const double c = tau - kTauC;
  // Per column the density polynomial and its first three density derivatives.
  double p[7][4];
  for (int j = 0; j < 7; ++j) {
    double d = rho - rho_a(j);
    if (guards && std::fabs(d) < 1e-8 * rho_a(j)) d = 0.0;
    const double* a = A[j];
    double p0 = 0.0, p1 = 0.0, p2 = 0.0, p3 = 0.0;
    for (int i = rows_of(j) - 1; i >= 0; --i) {
      p3 = p3 * d + 3.0 * p2;
      p2 = p2 * d + 2.0 * p1;
      p1 = p1 * d + p0;
      p0 = p0 * d + a[i];
    }
    const double ex = a[8] + a[9] * rho, b = a[9];
    p[j][0] = p0 + e * ex;
    p[j][1] = p1 + e * (b - kE * ex);
    p[j][2] = p2 + e * (-2.0 * kE * b + kE * kE * ex);
    p[j][3] = p3 + e * (3.0 * kE * kE * b - kE * kE * kE * ex);
  }
  // Q = P(1) + c S(t), S the sum over columns 2 to 7 of t^(j-2) P(j). As t and c both move with
  // tau at unit rate, the tau derivatives of c S are S + c S', 2 S' + c S'' and 3 S'' + c S'''.
  // S[k][n]: the n-th t derivative of S over the k-th density derivative of the columns.
  double S[4][4];
  for (int k = 0; k < 4; ++k) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (int j = 6; j >= 1; --j) {
      s3 = s3 * t + 3.0 * s2;
      s2 = s2 * t + 2.0 * s1;
      s1 = s1 * t + s0;
      s0 = s0 * t + p[j][k];
    }
    S[k][0] = s0;
    S[k][1] = s1;
    S[k][2] = s2;
    S[k][3] = s3;
  }
  QJet q{};
  q.q = p[0][0] + c * S[0][0];
  q.r = p[0][1] + c * S[1][0];
  q.rr = p[0][2] + c * S[2][0];
  q.rrr = p[0][3] + c * S[3][0];
  q.t = S[0][0] + c * S[0][1];
  q.rt = S[1][0] + c * S[1][1];
  q.rrt = S[2][0] + c * S[2][1];
  q.tt = 2.0 * S[0][1] + c * S[0][2];
  q.rtt = 2.0 * S[1][1] + c * S[1][2];
  q.ttt = 3.0 * S[0][2] + c * S[0][3];
  return q;
}

void ch2oyy(double T, double /*P*/, double v, double x, double& cv, double& lnphi, double& dPdT,
            double& dPdv, double& d2PdT2, double& d2Pdv2, double& d2PdTdv, double& dcvdT,
            int& ierr) {
  if (x > 0.0 && x < 1.0) {
    cv = lnphi = dPdT = dPdv = d2PdT2 = d2Pdv2 = d2PdTdv = dcvdT = 0.0;
    ierr = 28;
    return;
  }
  ierr = 0;
  const double rho = 1.0 / v;
  const QJet q = qh2o_jet(T, rho, true);
  const double T2 = T * T;
  const double cv0 = kC0 + kCm1 / T + kC1 * T + kC2 * T2 + kC3 * T2 * T + kC4 * T2 * T2;
  const double dcv0 = -kCm1 / T2 + kC1 + 2.0 * kC2 * T + 3.0 * kC3 * T2 + 4.0 * kC4 * T2 * T;
  derivatives_from_q(T, rho, 1000.0 / T, kR, cv0, dcv0, q, cv, dPdT, dPdv, d2PdT2, d2Pdv2,
                     d2PdTdv, dcvdT);
  lnphi = common::NA;
}

double ph2o_pressure(double T, double v) { return water_pressure(T, v); }
void ch2oyy_ridders(double T, double /*P*/, double v, double x, double& cv, double& lnphi,
                    double& dPdT, double& dPdv, double& d2PdT2, double& d2Pdv2, double& d2PdTdv,
                    double& dcvdT, int& ierr) {
  static constexpr RiddersSet set{water_pressure, water_energy, 0.001};
  ridders_derivatives(set, T, v, x, cv, lnphi, dPdT, dPdv, d2PdT2, d2Pdv2, d2PdTdv, dcvdT, ierr);
}

namespace qh2o_module {
namespace {
// d tau / dT = -tau / T.
struct TauT {
  double tau, t1, t2, t3;  // tau and its first three temperature derivatives
};
TauT tau_of(double T) {
  const double tau = 1000.0 / T;
  return {tau, -tau / T, 2.0 * tau / (T * T), -6.0 * tau / (T * T * T)};
}
}  // namespace

void calc_q(double T, double rho, double& r) { r = qh2o_jet(T, rho, false).q; }
void calc_dqdrho(double T, double rho, double& r) { r = qh2o_jet(T, rho, false).r; }
void calc_d2qdrho2(double T, double rho, double& r) { r = qh2o_jet(T, rho, false).rr; }
void calc_d3qdrho3(double T, double rho, double& r) { r = qh2o_jet(T, rho, false).rrr; }
void calc_dqdt(double T, double rho, double& r) {
  const TauT d = tau_of(T);
  r = qh2o_jet(T, rho, false).t * d.t1;
}
void calc_d2qdt2(double T, double rho, double& r) {
  const TauT d = tau_of(T);
  const QJet q = qh2o_jet(T, rho, false);
  r = q.tt * d.t1 * d.t1 + q.t * d.t2;
}
void calc_d3qdt3(double T, double rho, double& r) {
  const TauT d = tau_of(T);
  const QJet q = qh2o_jet(T, rho, false);
  r = q.ttt * d.t1 * d.t1 * d.t1 + 3.0 * q.tt * d.t1 * d.t2 + q.t * d.t3;
}
void calc_d2qdrhodt(double T, double rho, double& r) {
  const TauT d = tau_of(T);
  r = qh2o_jet(T, rho, false).rt * d.t1;
}
void calc_d3qdrhodt2(double T, double rho, double& r) {
  const TauT d = tau_of(T);
  const QJet q = qh2o_jet(T, rho, false);
  r = q.rtt * d.t1 * d.t1 + q.rt * d.t2;
}
void calc_d3qdrho2dt(double T, double rho, double& r) {
  const TauT d = tau_of(T);
  r = qh2o_jet(T, rho, false).rrt * d.t1;
}
}  // namespace qh2o_module

}  // namespace kova
