// The scaled equation of state at (r, theta).
//
// Field variables: ordering field m = a r^(beta delta) theta (1 - theta^2), thermal
// field t = r (1 - b^2 theta^2), reduced temperature distance tau = t - c m =
// 1 - Tc/T. Singular terms M (order parameter), S (= dPsing/dt) and Psing; reduced
// pressure, density and chemical potential with analytic backgrounds.
//
// Derivatives in the fields: for a term r^e f(theta), the derivative in t at
// constant m and in m at constant t follow from the Jacobian of (t, m) in (r, theta),
// whose determinant is a r^(beta delta) B(theta):
//   Dt[r^e f] = r^(e-1) (e (1 - 3 theta^2) f - beta delta theta (1 - theta^2) f') / B
//   Dm[r^e f] = r^(e-beta delta) (2 e b^2 theta f + (1 - b^2 theta^2) f') / (a B)
// Applied again to their own results (coefficient g with its theta-derivative) they
// give the second derivatives.
#include <cmath>

#include "critix/cr_fluid.hpp"
#include "critix/model.hpp"

namespace critix {

namespace {

using cr_fluid::store;

// Functions of theta that every derivative term shares.
struct ThetaFns {
  double th;
  double A, A1;  // 1 - 3 theta^2 and its derivative
  double C, C1;  // beta delta theta (1 - theta^2) and its derivative
  double W, W1;  // 1 - b^2 theta^2 and its derivative
  double B, B1;  // the Jacobian factor B(theta) and its derivative
};

// B is the expanded form of W A + 2 b^2 theta C, the determinant with a r^(beta delta) divided
// out. It is 1 at theta = 0 and 2 (b^2 - 1) at theta = +-1, where beta delta cancels. The
// derivative terms divide by it, so it must not vanish on [-1, 1]; at the ends that means b^2 must
// differ from 1.
ThetaFns theta_fns(double th) {
  const auto& p = store.p;
  const double bd = store.d.bd;
  const double th2 = th * th;
  const double b2coef = p.bsquare * (2.0 * bd - 1.0) - 3.0;
  const double b4coef = p.bsquare * (2.0 * bd - 3.0);
  ThetaFns z;
  z.th = th;
  z.A = 1.0 - 3.0 * th2;
  z.A1 = -6.0 * th;
  z.C = bd * th * (1.0 - th2);
  z.C1 = bd * (1.0 - 3.0 * th2);
  z.W = 1.0 - p.bsquare * th2;
  z.W1 = -2.0 * p.bsquare * th;
  z.B = 1.0 + b2coef * th2 - b4coef * th2 * th2;
  z.B1 = 2.0 * b2coef * th - 4.0 * b4coef * th2 * th;
  return z;
}

// A coefficient function of theta with its first derivative.
struct G {
  // Value and theta-derivative of the coefficient alone. The power of r is left out, so the caller
  // multiplies by it and keeps track of its exponent.
  double v, d;
};

// Dt of r^e f with f, f', f'': the new coefficient (exponent e - 1).
G dt1(const ThetaFns& z, double e, double f, double f1, double f2) {
  G g;
  g.v = (e * z.A * f - z.C * f1) / z.B;
  g.d = (e * (z.A1 * f + z.A * f1) - (z.C1 * f1 + z.C * f2) - g.v * z.B1) / z.B;
  return g;
}

// Dm of r^e f with f, f', f'': the new coefficient (exponent e - beta delta).
G dm1(const ThetaFns& z, double e, double f, double f1, double f2) {
  const double a = store.p.a, b2 = store.p.bsquare;
  G h;
  h.v = (2.0 * e * b2 * z.th * f + z.W * f1) / (a * z.B);
  h.d = (2.0 * e * b2 * (f + z.th * f1) + z.W1 * f1 + z.W * f2 - a * h.v * z.B1) / (a * z.B);
  return h;
}

// Second application, value only.
double dt0(const ThetaFns& z, double e, const G& g) { return (e * z.A * g.v - z.C * g.d) / z.B; }
// Here e is the exponent left by the first application, not that of the original term: after dt1
// on r^beta it is beta - 1, after dm1 it is beta - beta delta.
double dm0(const ThetaFns& z, double e, const G& g) {
  return (2.0 * e * store.p.bsquare * z.th * g.v + z.W * g.d) / (store.p.a * z.B);
}

// r^e; a general power at r = 0 (0 for e > 0, infinite for e < 0).
struct RPow {
  double r, lr;
  explicit RPow(double r_) : r(r_), lr(r_ > 0 ? std::log(r_) : 0.0) {}
  // The logarithm is taken once, so a further exponent costs one exp. At r = 0 the stored lr is
  // only a placeholder and std::pow supplies the limit.
  double operator()(double e) const { return r > 0 ? std::exp(e * lr) : std::pow(r, e); }
};

// The quantities shared by every evaluation at (r, theta).
struct Base {
  double tau, m, Pred, Dred, M, S, Psing;
  double rb, rbD, rbd;  // r^beta, r^(beta+Delta1), r^(beta delta)
};

// m is formed before tau, because tau = t - c m, and tau before the polynomials that use it. With
// positive exponents r = 0 gives m = tau = 0 and Pred = Dred = 1, which is the critical point
// itself: P = Pc, rho = rhoc, T = Tc. calc_jet repeats these formulas, so a change here has to be
// made there too.
Base base(double r, double th) {
  const auto& p = store.p;
  const auto& d = store.d;
  Base b;
  const double th2 = th * th;
  b.rbd = std::pow(r, d.bd);
  b.rb = std::pow(r, p.beta);
  const double rD = std::pow(r, p.delta1);
  b.rbD = b.rb * rD;
  const double rE2 = b.rb * b.rbd;  // r^(beta (delta + 1))
  const double rE1 = std::pow(r, d.e1);
  b.m = p.a * b.rbd * th * (1.0 - th2);
  b.tau = r * (1.0 - p.bsquare * th2) - p.c * b.m;
  const double p0 = p.p00 + th2 * (p.p20 + p.p40 * th2);
  const double p1t = p.p01 + th2 * (p.p21 + p.p41 * th2);
  const double s0 = p.s00 + p.s20 * th2;
  const double s1 = p.s01 + p.s21 * th2;
  b.M = th * (p.k0 * b.rb + p.k1 * b.rbD);
  b.S = p.a * rE1 * (p.k0 * s0 + p.k1 * rD * s1);
  b.Psing = p.a * rE2 * (p.k0 * p0 + p.k1 * rD * p1t);
  const double tau = b.tau;
  // Psing enters the pressure directly, while its field derivatives M and S enter the density
  // below. The three must stay consistent, or density is no longer the derivative of Pred in m at
  // constant tau.
  b.Pred = 1.0 + tau * (p.p1 + tau * (p.p2 + tau * p.p3)) + b.m * (1.0 + p.p11 * tau) + b.Psing;
  b.Dred = 1.0 + p.p11 * tau + b.M + p.c * b.S;
  return b;
}

// First tau-derivative of the chemical-potential background; the constant muc drops out, so it has
// no effect on u.
double mu0_1(double tau) {
  const auto& p = store.p;
  return p.mu1 + tau * (2.0 * p.mu2 + tau * (3.0 * p.mu3 + tau * 4.0 * p.mu4));
}

double ured(const Base& b) {
  const auto& p = store.p;
  const double tau = b.tau;
  const double Ptau = p.p1 + 2.0 * p.p2 * tau + 3.0 * p.p3 * tau * tau + p.p11 * b.m + b.S;
  return Ptau - b.Dred * mu0_1(tau);
}

}  // namespace

// theta comes before r here, while calc_t, calc_rho and calc_e take r first. Both are doubles, so
// swapped arguments compile without complaint. The derivative outputs need r > 0 wherever an
// exponent of r below is negative.
void calc_var(const double& theta, const double& r, double& P, double& rho, double& T, double& u, double& h,
              double& s, double& cv, double& dcvdT, double& dPdrho, double& dPdT, double& d2Pdrho2, double& d2PdT2,
              double& d2PdrhodT) {
  const auto& p = store.p;
  const auto& d = store.d;
  const double th = theta;
  const double th2 = th * th;
  const Base b = base(r, th);
  const double tau = b.tau;
  // Tred equals -Tc/T and is negative for a physical state. For tau = 0.01 it is -0.99, and T =
  // Tc/0.99, about 1.0101 Tc.
  const double Tred = tau - 1.0;

  // Chemical-potential background and its tau-derivatives.
  const double mu0 = p.muc + tau * (p.mu1 + tau * (p.mu2 + tau * (p.mu3 + tau * p.mu4)));
  const double mu0d1 = mu0_1(tau);
  const double mu0d2 = 2.0 * p.mu2 + tau * (6.0 * p.mu3 + tau * 12.0 * p.mu4);
  const double mu0d3 = 6.0 * p.mu3 + 24.0 * p.mu4 * tau;
  const double mured = mu0 + b.m;

  // First and second field derivatives of M and S, term by term.
  const ThetaFns z = theta_fns(th);
  const RPow rp(r);
  const double bd = d.bd;
  double Mt = 0, Mm = 0, Mtt = 0, Mtm = 0, Mmm = 0;
  {
    const double amps[2] = {p.k0, p.k1};
    const double exps[2] = {p.beta, p.beta + p.delta1};
    for (int i = 0; i < 2; ++i) {
      const double e = exps[i], k = amps[i];
      // M is theta times a power of r in both its terms, hence f = theta, f' = 1 and f'' = 0.
      const G g = dt1(z, e, th, 1.0, 0.0);
      const G hm = dm1(z, e, th, 1.0, 0.0);
      Mt += k * rp(e - 1.0) * g.v;
      Mm += k * rp(e - bd) * hm.v;
      Mtt += k * rp(e - 2.0) * dt0(z, e - 1.0, g);
      // The mixed derivative is taken as Dm of the Dt result, so the exponent passed on is e - 1
      // and the power of r falls by beta delta more.
      Mtm += k * rp(e - 1.0 - bd) * dm0(z, e - 1.0, g);
      Mmm += k * rp(e - 2.0 * bd) * dm0(z, e - bd, hm);
    }
  }
  // Only t-derivatives of S are formed. M and S are both first derivatives of Psing, so dS/dm = Mt
  // and d2S/dtdm = Mtt, which the sums below use.
  double St = 0, Stt = 0;
  {
    const double amps[2] = {p.a * p.k0, p.a * p.k1};
    const double exps[2] = {d.e1, d.e1 + p.delta1};
    const double c0[2] = {p.s00, p.s01};
    const double c2[2] = {p.s20, p.s21};
    for (int i = 0; i < 2; ++i) {
      const double e = exps[i], k = amps[i];
      const G g = dt1(z, e, c0[i] + c2[i] * th2, 2.0 * c2[i] * th, 2.0 * c2[i]);
      St += k * rp(e - 1.0) * g.v;
      Stt += k * rp(e - 2.0) * dt0(z, e - 1.0, g);
    }
  }

  const double c = p.c;
  const double Dred = b.Dred, Pred = b.Pred;
  const double Ptau = p.p1 + 2.0 * p.p2 * tau + 3.0 * p.p3 * tau * tau + p.p11 * b.m + b.S;
  const double Ured = Ptau - Dred * mu0d1;
  // Since t = tau + c m, a derivative in tau at constant m is Dt, and one in m at constant tau is
  // Dm + c Dt. Applied to M + c S these give Dtau and X, and applied again the factors 2 and 3 in
  // Xtau and Xm.
  const double Dtau = p.p11 + Mt + c * St;
  const double X = Mm + 2.0 * c * Mt + c * c * St;
  const double Dtautau = Mtt + c * Stt;
  const double Xtau = Mtm + 2.0 * c * Mtt + c * c * Stt;
  const double Xm = Mmm + 3.0 * c * Mtm + 3.0 * c * c * Mtt + c * c * c * Stt;
  const double Ptautau = 2.0 * p.p2 + 6.0 * p.p3 * tau + St;

  const double Pc = p.pc, Tc = p.tc, rhoc = p.rhoc;
  // Along a line of constant density m changes by -DX per unit of tau. This turns derivatives at
  // constant m into derivatives at constant rho.
  const double DX = Dtau / X;
  T = -Tc / Tred;
  P = -Pc * Pred / Tred;
  rho = rhoc * Dred;
  u = (Pc / rhoc) * Ured / Dred;
  // This is u + P/rho, with P/rho = -(Pc/rhoc) Pred / (Tred Dred).
  h = (Pc / rhoc) * (Ured - Pred / Tred) / Dred;
  // This is (h - mu)/T: the first part is h/T in reduced form and mured is the reduced mu/T.
  s = (Pc / (rhoc * Tc)) * ((Pred - Tred * Ured) / Dred - mured);
  const double C = Tred * Tred * (Ptautau - Dtau * DX - Dred * mu0d2);
  cv = (Pc / (rhoc * Tc)) * C / Dred;
  const double Tred4 = Tred * Tred * Tred * Tred;
  // dtau/dT = Tred^2/Tc. The first term comes from differentiating the Tred^2 inside C, and Tred^4
  // is that factor times the one from dtau/dT.
  dcvdT = (Pc / (rhoc * Tc * Tc)) *
          (2.0 * Tred * C / Dred +
           (Tred4 / Dred) * (((3.0 * Xtau - Xm * DX) * DX - 3.0 * Dtautau) * DX + Stt + 6.0 * p.p3 - Dred * mu0d3));
  // At constant tau dPred = Dred dm and dDred = X dm, so the slope is Dred/X. X must not be 0.
  dPdrho = -(Pc / rhoc) * Dred / (Tred * X);
  dPdT = -(Pc / Tc) * Tred * (Ptau - Pred / Tred - Dred * DX);
  d2Pdrho2 = -(Pc / (rhoc * rhoc)) * (X * X - Dred * Xm) / (X * X * X * Tred);
  d2PdT2 = -(Pc / (Tc * Tc)) * Tred * Tred * Tred *
           (Ptautau - Dtau * DX - Dred * Dtautau / X + (Dred * Dtau / (X * X)) * (2.0 * Xtau - Xm * DX));
  d2PdrhodT = (Pc / (rhoc * Tc)) * (Dred / X) * (1.0 + (Tred / X) * (Xtau - Xm * DX));
}

void cr_calc_p(const double& theta, const double& r, double& P, double& dPdrho, double& dPdT, double& d2Pdrho2,
               double& d2PdT2, double& d2PdrhodT, double& cv, double& dcvdT, double& rho, double& T, double& u,
               double& h, double& s, double& cp) {
  calc_var(theta, r, P, rho, T, u, h, s, cv, dcvdT, dPdrho, dPdT, d2Pdrho2, d2PdT2, d2PdrhodT);
  // w2 is the square of the speed of sound, and cp/cv = w2 / (dP/drho at constant T). This is the
  // same as cp = cv + T dPdT^2 / (rho^2 dPdrho), so cp grows without bound as dPdrho goes to 0.
  const double w2 = dPdrho + T * dPdT * dPdT / (rho * rho * cv);
  cp = cv * w2 / dPdrho;
}

double calc_t(const double& r, const double& theta, double& T) {
  const auto& p = store.p;
  const double th2 = theta * theta;
  // m and tau are formed here instead of through base, which needs one power of r rather than
  // several. The formulas must match those in base.
  const double m = p.a * std::pow(r, store.d.bd) * theta * (1.0 - th2);
  const double tau = r * (1.0 - p.bsquare * th2) - p.c * m;
  T = -p.tc / (tau - 1.0);
  return T;
}

double calc_rho(const double& r, const double& theta, double& rho) {
  rho = store.p.rhoc * base(r, theta).Dred;
  return rho;
}

double calc_e(const double& r, const double& theta, double& u) {
  const Base b = base(r, theta);
  // Uses the same Ured as calc_var and calc_jet, each of which writes it out again; the three have
  // to agree.
  u = (store.p.pc / store.p.rhoc) * ured(b) / b.Dred;
  return u;
}

namespace {

double pressure(double r, double theta) {
  const Base b = base(r, theta);
  return -store.p.pc * b.Pred / (b.tau - 1.0);
}

// dP/dtheta at constant r.
double dp_dtheta(double r, double th) {
  const auto& p = store.p;
  const Base b = base(r, th);
  const double th2 = th * th;
  const double rE2 = b.rb * b.rbd;
  // The ratio recovers r^Delta1 without another power, but would be 0/0 at r = 0.
  const double rD = r > 0 ? b.rbD / b.rb : std::pow(r, p.delta1);
  const double m_th = p.a * b.rbd * (1.0 - 3.0 * th2);
  const double tau_th = -2.0 * p.bsquare * r * th - p.c * m_th;
  const double p0d = th * (2.0 * p.p20 + 4.0 * p.p40 * th2);
  const double p1d = th * (2.0 * p.p21 + 4.0 * p.p41 * th2);
  const double tau = b.tau;
  const double Pred_th = (p.p1 + 2.0 * p.p2 * tau + 3.0 * p.p3 * tau * tau + p.p11 * b.m) * tau_th +
                         p.a * rE2 * (p.k0 * p0d + p.k1 * rD * p1d) + m_th * (1.0 + p.p11 * tau);
  const double Tred = tau - 1.0;
  // Quotient rule on P = -Pc Pred / Tred; Tc cancels between the two factors.
  return (p.pc / p.tc) * ((p.tc / (Tred * Tred)) * tau_th * b.Pred - (p.tc / Tred) * Pred_th);
}

}  // namespace

// The last argument is the unknown of the root search: theta here, r in p_p_theta_r. The bodies
// are otherwise the same, and the other residual pairs below follow this pattern.
double p_p_r_theta(const double& P, const double& r, const double& theta) { return P - pressure(r, theta); }
double p_p_theta_r(const double& P, const double& theta, const double& r) { return P - pressure(r, theta); }
// With c0 = 0 a root is a stationary point of P along theta at fixed r.
double p_dp_r_dtheta(const double& c0, const double& r, const double& theta) { return c0 - dp_dtheta(r, theta); }

double t_t_r_theta(const double& T, const double& r, const double& theta) {
  // calc_t also writes its result to a reference, so a local is needed to receive it.
  double t = 0;
  return T - calc_t(r, theta, t);
}
double t_t_theta_r(const double& T, const double& theta, const double& r) {
  double t = 0;
  return T - calc_t(r, theta, t);
}
double t_dt_r_dtheta(const double& c0, const double& r, const double& theta) {
  const auto& p = store.p;
  // dtau/dtheta is itself negative in both terms, hence the plus signs. dT/dtheta is this times
  // Tc/Tred^2, so for c0 = 0 the roots are the same, but a nonzero c0 is in units of tau, not K.
  return c0 + 2.0 * p.bsquare * r * theta + p.c * p.a * std::pow(r, store.d.bd) * (1.0 - 3.0 * theta * theta);
}

double rho_rho_r_theta(const double& rho, const double& r, const double& theta) {
  double v = 0;
  return rho - calc_rho(r, theta, v);
}
double rho_rho_theta_r(const double& rho, const double& theta, const double& r) {
  double v = 0;
  return rho - calc_rho(r, theta, v);
}
double e_e_theta_r(const double& u, const double& theta, const double& r) {
  double v = 0;
  return u - calc_e(r, theta, v);
}
double e_e_r_theta(const double& u, const double& r, const double& theta) {
  double v = 0;
  return u - calc_e(r, theta, v);
}
double e_de_theta_dr(const double& c0, const double& theta, const double& r) {
  // Evaluates the whole jet for one derivative.
  return c0 - calc_jet(r, theta).u_r;
}

// The forms of base and ured, differentiated by hand with the chain rule through tau and m. The
// Newton solvers take residuals and Jacobian from the same pass, so a value changed without its
// _th and _r partners spoils their convergence.
Jet calc_jet(double r, double th) {
  const auto& p = store.p;
  const auto& d = store.d;
  const double th2 = th * th;
  const double rb = std::pow(r, p.beta);
  const double rD = std::pow(r, p.delta1);
  const double rbd = std::pow(r, d.bd);
  const double rE1 = std::pow(r, d.e1);
  const double rE2 = rb * rbd;
  const double rbD = rb * rD;
  const double bd = d.bd;

  // Fields and their derivatives.
  const double m = p.a * rbd * th * (1.0 - th2);
  const double m_th = p.a * rbd * (1.0 - 3.0 * th2);
  // A term r^e has the r-derivative e times the term over r, which saves further powers. At r = 0
  // that would be 0/0, so 0 is used, as for the other r-derivatives below.
  const double m_r = (r > 0) ? bd * m / r : 0.0;
  const double tau = r * (1.0 - p.bsquare * th2) - p.c * m;
  const double tau_th = -2.0 * p.bsquare * r * th - p.c * m_th;
  const double tau_r = (1.0 - p.bsquare * th2) - p.c * m_r;
  const double Tred = tau - 1.0;

  // Singular terms.
  const double s0 = p.s00 + p.s20 * th2, s0d = 2.0 * p.s20 * th;
  const double s1 = p.s01 + p.s21 * th2, s1d = 2.0 * p.s21 * th;
  const double p0 = p.p00 + th2 * (p.p20 + p.p40 * th2), p0d = th * (2.0 * p.p20 + 4.0 * p.p40 * th2);
  const double p1t = p.p01 + th2 * (p.p21 + p.p41 * th2), p1d = th * (2.0 * p.p21 + 4.0 * p.p41 * th2);
  const double amp = p.k0 * rb + p.k1 * rbD;
  const double M = th * amp;
  const double M_th = amp;
  const double M_r = (r > 0) ? th * (p.k0 * p.beta * rb + p.k1 * (p.beta + p.delta1) * rbD) / r : 0.0;
  const double S = p.a * rE1 * (p.k0 * s0 + p.k1 * rD * s1);
  const double S_th = p.a * rE1 * (p.k0 * s0d + p.k1 * rD * s1d);
  const double S_r =
      (r > 0) ? p.a * rE1 * (p.k0 * d.e1 * s0 + p.k1 * (d.e1 + p.delta1) * rD * s1) / r : 0.0;
  const double Psing = p.a * rE2 * (p.k0 * p0 + p.k1 * rD * p1t);
  const double Psing_th = p.a * rE2 * (p.k0 * p0d + p.k1 * rD * p1d);
  // d.e2 has to equal beta + beta delta, the exponent of rE2, which is built as a product above;
  // likewise d.e1 is the exponent of rE1.
  const double Psing_r = (r > 0) ? p.a * rE2 * (p.k0 * d.e2 * p0 + p.k1 * (d.e2 + p.delta1) * rD * p1t) / r : 0.0;

  Jet j;
  const double Tc = p.tc;
  j.T = -Tc / Tred;
  j.T_th = Tc / (Tred * Tred) * tau_th;
  j.T_r = Tc / (Tred * Tred) * tau_r;

  const double Dred = 1.0 + p.p11 * tau + M + p.c * S;
  const double Dred_th = p.p11 * tau_th + M_th + p.c * S_th;
  const double Dred_r = p.p11 * tau_r + M_r + p.c * S_r;
  j.rho = p.rhoc * Dred;
  j.rho_th = p.rhoc * Dred_th;
  j.rho_r = p.rhoc * Dred_r;

  const double Pred = 1.0 + tau * (p.p1 + tau * (p.p2 + tau * p.p3)) + m * (1.0 + p.p11 * tau) + Psing;
  // The derivative of Pred in tau at constant m without S. Psing is differentiated directly in
  // theta and r here, so adding S would count the singular part twice.
  const double Pbg = p.p1 + 2.0 * p.p2 * tau + 3.0 * p.p3 * tau * tau + p.p11 * m;
  const double Pred_th = Pbg * tau_th + m_th * (1.0 + p.p11 * tau) + Psing_th;
  const double Pred_r = Pbg * tau_r + m_r * (1.0 + p.p11 * tau) + Psing_r;
  j.P = -p.pc * Pred / Tred;
  j.P_th = p.pc * (tau_th * Pred / (Tred * Tred) - Pred_th / Tred);
  j.P_r = p.pc * (tau_r * Pred / (Tred * Tred) - Pred_r / Tred);

  // u = (Pc/rhoc) Ured / Dred, Ured = Ptau - Dred mu0'(tau).
  const double mu0d1 = mu0_1(tau);
  const double mu0d2 = 2.0 * p.mu2 + tau * (6.0 * p.mu3 + tau * 12.0 * p.mu4);
  // Here S is added, because Ured needs the full tau-derivative of the pressure.
  const double Ured = Pbg + S - Dred * mu0d1;
  const double Ptau_tau = 2.0 * p.p2 + 6.0 * p.p3 * tau;
  // Ptau_tau covers the background only; the singular part comes in through S_th. The last two
  // terms are the product rule on Dred mu0'(tau).
  const double Ured_th = Ptau_tau * tau_th + p.p11 * m_th + S_th - Dred_th * mu0d1 - Dred * mu0d2 * tau_th;
  const double Ured_r = Ptau_tau * tau_r + p.p11 * m_r + S_r - Dred_r * mu0d1 - Dred * mu0d2 * tau_r;
  const double uf = p.pc / p.rhoc;
  j.u = uf * Ured / Dred;
  // Quotient rule for Ured / Dred, so Dred must not be 0.
  j.u_th = uf * (Ured_th * Dred - Ured * Dred_th) / (Dred * Dred);
  j.u_r = uf * (Ured_r * Dred - Ured * Dred_r) / (Dred * Dred);
  return j;
}

}  // namespace critix
