// Critical point of the mixture by the criteria of Heidemann and Khalil: the matrix
// of second mole-number derivatives of the Helmholtz energy is singular, and the
// cubic form of its third derivatives along the null vector vanishes.
#include <cmath>

#include "common/brent.hpp"
#include "cubix/cubix_eos.hpp"

using cubix::cx;
using cx_fluid_module::nc;

namespace cx_helmholtz {

namespace {
constexpr double R = 8.314;
constexpr double C = -0.6232252401402305;
constexpr double delta1 = 2.414213562373095, delta2 = -0.414213562373095;
constexpr double k2s2 = 2.82842712474619, inv_s2 = 0.7071067811865476;

// The building blocks at (x, T, r) after calc_abmix(x, T).
struct Blocks {
  int n;
  double b, D;
  double W[nc], J[nc], B1[nc];
  double W2[nc * nc], B2[nc * nc];
  double f1, c, e, L;
};

void blocks(const double* x, const double* lngamma, const double* dlngamma, double T, double r, Blocks& k) {
  const int n = cx.fluid.n;
  k.n = n;
  double am = 0;
  cx_ab_module::calc_abmix(x, T, am, k.b);
  k.D = cx.ab.d;
  double alpha[nc], cij[nc * nc];
  for (int i = 0; i < n; ++i) alpha[i] = cx.ab.aa[i] / (cx.ab.bb[i] * R * T);
  calc_ji(n, alpha, lngamma, k.J);
  dnalfa_dn(n, alpha, lngamma, k.W);
  d2nalfa_dn2(n, dlngamma, k.W2);
  cx_crossover_module::calc_cij(cx.ab.aa, cx.ab.bb, T, cij);
  dnb_dn(n, x, k.b, k.D, k.J, cij, k.B1);
  d2nb_dn2(n, k.b, k.D, k.J, k.B1, cij, dlngamma, k.B2);
  k.f1 = 1 / (r - 1);
  k.c = delta1 / (r + delta1);
  k.e = delta2 / (r + delta2);
  k.L = std::log((r + delta1) / (r + delta2));
}

}  // namespace

void calc_ji(int n, const double* alpha, const double* lngamma, double* J) {
  for (int i = 0; i < n; ++i) J[i] = 1 - alpha[i] - lngamma[i] / C;
}
void dnalfa_dn(int n, const double* alpha, const double* lngamma, double* W) {
  for (int i = 0; i < n; ++i) W[i] = alpha[i] + lngamma[i] / C;
}
void d2nalfa_dn2(int n, const double* dlngamma, double* W2) {
  for (int k = 0; k < n * n; ++k) W2[k] = dlngamma[k] / C;
}
void d3nalfa_dn3(int n, const double* d2lngamma, double* W3) {
  for (int k = 0; k < n * n * n; ++k) W3[k] = d2lngamma[k] / C;
}
void dnb_dn(int n, const double* x, double b, double D, const double* J, const double* c, double* B1) {
  for (int i = 0; i < n; ++i) {
    double s = 0;
    for (int k = 0; k < n; ++k) s += x[k] * c[k + i * n];
    B1[i] = (2 * s - b * J[i]) / (1 - D);
  }
}
void d2nb_dn2(int n, double b, double D, const double* J, const double* B1, const double* c,
              const double* dlngamma, double* B2) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      B2[i + j * n] = (2 * c[i + j * n] + b * dlngamma[i + j * n] / C - J[i] * B1[j] - J[j] * B1[i]) / (1 - D);
}
void calc_f(double r, double* f) {
  const double c = delta1 / (r + delta1), e = delta2 / (r + delta2);
  f[0] = 1 / (r - 1);
  f[1] = (c - e) * inv_s2;
  f[2] = (c * c - e * e) / k2s2;
  f[3] = (c * c * c - e * e * e) / k2s2;
  f[4] = 2 * std::log((r + delta1) / (r + delta2)) / k2s2;
}

void d2_helm(const double* x, const double* lngamma, const double* dlngamma, double T, double r, double* Q) {
  Blocks k;
  blocks(x, lngamma, dlngamma, T, r, k);
  const int n = k.n;
  const double b = k.b, D = k.D, f1 = k.f1;
  const double ce = (k.c - k.e) / k2s2, ce2 = (k.c * k.c - k.e * k.e) / k2s2, L = k.L / k2s2;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double Bi = k.B1[i], Bj = k.B1[j];
      double q = (Bi + Bj) * f1 / b + Bi * Bj * (f1 * f1 + D * ce2) / (b * b) - k.W2[i + j * n] * L +
                 k.B2[i + j * n] * (f1 - D * ce) / b - (k.W[i] * Bj + k.W[j] * Bi) * ce / b;
      if (i == j && x[i] != 0) q += 1 / x[i];
      Q[i + j * n] = q * T / 100;
    }
  // A component with no amount in the mixture takes no part in the criteria: near
  // that limit its ideal term 1/x_i dominates its row, so the null vector has no
  // share of it and the determinant is the absent component's term times the
  // determinant of the others. Its unit row and column keep that limit exactly.
  for (int i = 0; i < n; ++i)
    if (x[i] == 0)
      for (int j = 0; j < n; ++j) Q[i + j * n] = Q[j + i * n] = i == j ? 1 : 0;
}

void d3_helm(const double* lngamma, const double* dlngamma, const double* d2lngamma, const double* dn, double T,
             double r, double& cubic) {
  const double* x = cx.fluid.z;
  Blocks k;
  blocks(x, lngamma, dlngamma, T, r, k);
  const int n = k.n;
  const double b = k.b, D = k.D, f1 = k.f1;
  double s = 0, b1 = 0, b2 = 0, w1 = 0, w2 = 0, w3 = 0;
  for (int i = 0; i < n; ++i) {
    s += dn[i];
    b1 += k.B1[i] * dn[i];
    w1 += k.W[i] * dn[i];
    for (int j = 0; j < n; ++j) {
      const double dd = dn[i] * dn[j];
      b2 += k.B2[i + j * n] * dd;
      w2 += k.W2[i + j * n] * dd;
      for (int l = 0; l < n; ++l) w3 += d2lngamma[i + j * n + l * n * n] / C * dd * dn[l];
    }
  }
  const double b3 = (b * w3 + 3 * (b1 * w2 - b2 * (s - w1))) / (1 - D);
  double I = 0;
  for (int i = 0; i < n; ++i)
    if (x[i] != 0) I -= dn[i] * dn[i] * dn[i] / (x[i] * x[i]);
  const double ce = (k.c - k.e) / k2s2, ce2 = (k.c * k.c - k.e * k.e) / k2s2;
  const double ce3 = (k.c * k.c * k.c - k.e * k.e * k.e) / k2s2;
  const double bb = b1 / b;
  const double sum = I + 3 * s * b2 * f1 / b + 3 * bb * bb * (s * f1 * f1 + w1 * ce2) +
                     3 * b1 * b2 * (f1 * f1 + D * ce2) / (b * b) + 2 * bb * bb * bb * (f1 * f1 * f1 - D * ce3) +
                     b3 * (f1 - D * ce) / b - w3 * k.L / k2s2 - 3 * (w2 * b1 + w1 * b2) * ce / b;
  cubic = (r - 1) / 2 * ((r - 1) / 2) * sum;
}

}  // namespace cx_helmholtz

namespace cx_critpoint {

namespace {

using common::brent;

// The composition derivatives of ln gamma at z, computed once per stage.
struct Work {
  int n = 0;
  double lng[nc] = {}, dlng[nc * nc] = {};
  double d2lng[nc * nc * nc] = {};
  double tpc = 0;
  double Q[nc * nc] = {};  // matrix of the last determinant evaluation
};

Work& work() {
  static Work w;
  return w;
}

// Set-up steps: vc of every component, ln gamma and its derivatives at z, Tpc.
void setup(Work& w) {
  auto& f = cx.fluid;
  w.n = f.n;
  for (int i = 0; i < f.n; ++i) {
    double a = 0, b = 0, v = 0;
    int e = 0;
    cx_ab_module::calc_ab(i, f.tc[i], a, b);
    cx_calc_v::calc_v(a, b, f.tc[i], f.pc[i], 1, v, e);
    f.vc[i] = v;
  }
  cx_ge_lngamma_module::calc_lngamma(f.z, w.lng);
  cx_ge_lngamma_module::calc_dlngamma(f.z, w.dlng);
  cx_ge_lngamma_module::calc_d2lngamma(f.z, w.d2lng);
  w.tpc = 0;
  for (int i = 0; i < f.n; ++i) w.tpc += f.z[i] * f.tc[i];
}

double det_q(Work& w, double T, double r, int& err) {
  cx_helmholtz::d2_helm(cx.fluid.z, w.lng, w.dlng, T, r, w.Q);
  double det = 0;
  cubix::cx_determinant(w.n, w.Q, det, err);
  return det;
}

double cubic_form(Work& w, double T, double r, const double* dn) {
  double c = 0;
  cx_helmholtz::d3_helm(w.lng, w.dlng, w.d2lng, dn, T, r, c);
  return c;
}

// The null direction of the matrix of the last determinant evaluation; an absent
// component (z_i = 0) has none of it.
void null_vector(Work& w, double* dn) {
  cubix::cx_solution_vector(w.n, w.Q, dn);
  for (int i = 0; i < w.n; ++i)
    if (cx.fluid.z[i] == 0) dn[i] = 0;
}

void result(double T, double r, double& tcr, double& pcr, double& vcr) {
  double a = 0, b = 0;
  cx_ab_module::calc_abmix(cx.fluid.z, T, a, b);
  tcr = T;
  vcr = r * b;
  pcr = cx_calc_p::calc_p(T, vcr, a, b);
}

// Bracketed temperature search for det Q = 0 at fixed r: 301, 302.
int det_q_brent(Work& w, double tlo, double& thi, double r, double tol, double& T) {
  int err = 0;
  double dlo = det_q(w, tlo, r, err);
  double upper = thi;
  double dhi = det_q(w, upper, r, err);
  for (int k = 0; k < 99 && dlo * dhi > 0; ++k) {
    upper *= 1.1;
    dhi = det_q(w, upper, r, err);
  }
  if (dlo * dhi > 0) return 301;
  int e = 0;
  auto eval = [&](double t, double& ft) {
    int de = 0;
    ft = det_q(w, t, r, de);
    return true;
  };
  T = brent(eval, tlo, upper, dlo, dhi, tol, e);
  return e == 108 ? 302 : 0;
}

// Bracketed search in r for the cubic form = 0 at fixed T and dn: 303, 304. The
// lower end contracts no further than r = 1, where the criteria lose their meaning.
int cubic_brent(Work& w, double T, const double* dn, double tol, double& r) {
  double rlo = 4.8, rhi = 5.0;
  double clo = cubic_form(w, T, rlo, dn), chi = cubic_form(w, T, rhi, dn);
  for (int k = 0; k < 100 && clo * chi > 0; ++k) {
    if (rlo / 1.05 <= 1) return 303;
    rlo /= 1.05;
    clo = cubic_form(w, T, rlo, dn);
  }
  if (clo * chi > 0) return 303;
  int e = 0;
  auto eval = [&](double x, double& fx) {
    fx = cubic_form(w, T, x, dn);
    return true;
  };
  r = brent(eval, rlo, rhi, clo, chi, tol, e);
  return e == 108 ? 304 : 0;
}

int brent_stage(Work& w, double& tcr, double& pcr, double& vcr) {
  setup(w);
  tcr = w.tpc;
  const double tlo = 0.5 * w.tpc;
  double thi = 1.5 * w.tpc;
  double r = 5.0;
  int status = 300;
  for (int k = 1; k <= 25; ++k) {
    const double rprev = r;
    double T = 0;
    const int st = det_q_brent(w, tlo, thi, r, 1e-6, T);
    if (st != 0) return st;
    tcr = T;
    if (k == 1) thi = tcr;
    double dn[nc];
    null_vector(w, dn);
    status = cubic_brent(w, tcr, dn, 1e-6, r);
    if (std::fabs(rprev - r) <= 1e-6) break;
    if (k == 25) status = 300;
  }
  result(tcr, r, tcr, pcr, vcr);
  return status;
}

// Temperature Newton for det Q = 0 at fixed r, from T; dn from the matrix of the
// last tested point. 321 after 100 iterations or at a zero difference quotient.
int det_q_newton(Work& w, double& T, double r, double* dn) {
  for (int it = 1; it <= 100; ++it) {
    int err = 0;
    const double d1 = det_q(w, T + 1e-4, r, err);
    if (err != 0) return err;
    const double d0 = det_q(w, T, r, err);
    if (err != 0) return err;
    if (d1 == d0) return 321;
    double tn = T - 1e-4 * d0 / (d1 - d0);
    if (tn < 120) tn = 0.95 * T;
    T = tn;
    if (it == 100) return 321;
    if (std::fabs(d0) <= 1e-8) {
      null_vector(w, dn);
      return 0;
    }
  }
  return 321;
}

// The outer Newton iteration in r: 320 after 200 iterations or at a zero difference.
int cubic_newton(Work& w, double& T, double& r) {
  for (int m = 1; m <= 200; ++m) {
    double dn[nc], dn1[nc];
    int err = det_q_newton(w, T, r, dn);
    if (err != 0) return err;
    const double c0 = cubic_form(w, T, r, dn);
    double t1 = T;
    err = det_q_newton(w, t1, r + 1e-5, dn1);
    if (err != 0) return err;
    const double c1 = cubic_form(w, t1, r + 1e-5, dn1);
    if (c1 == c0) return 320;
    const double rn = r - 1e-5 * c0 / (c1 - c0);
    r = rn <= 1 ? 1.1 : rn;
    if (std::fabs(c0) <= 1e-3) return 0;
  }
  return 320;
}

int newton_stage(Work& w, double& tcr, double& pcr, double& vcr) {
  setup(w);
  double T = 1.5 * w.tpc;
  tcr = T;
  double r = 5.0;
  const int err = cubic_newton(w, T, r);
  result(T, r, tcr, pcr, vcr);
  return err;
}

}  // namespace

void calc_critpoint_brent(double& tcr, double& pcr, double& vcr, int& err) {
  err = brent_stage(work(), tcr, pcr, vcr);
}

void calc_critpoint_newton(double& tcr, double& pcr, double& vcr, int& err) {
  err = newton_stage(work(), tcr, pcr, vcr);
}

void calc_critpoint_pseudo(double& tcr, double& pcr, double& vcr, int& err) {
  const auto& f = cx.fluid;
  tcr = 0;
  pcr = 0;
  for (int i = 0; i < f.n; ++i) {
    tcr += f.z[i] * f.tc[i];
    pcr += f.z[i] * f.pc[i];
  }
  double a = 0, b = 0;
  cx_ab_module::calc_abmix(f.z, tcr, a, b);
  cx_calc_v::calc_v(a, b, tcr, pcr, 1, vcr, err);
}

void cx_calc_critpoint(double& tcr, double& pcr, double& vcr, int& err) {
  auto& f = cx.fluid;
  if (f.n == 1) {
    tcr = f.tc[0];
    pcr = f.pc[0];
    double a = 0, b = 0;
    cx_ab_module::calc_ab(0, tcr, a, b);
    cx_calc_v::calc_v(a, b, tcr, pcr, 1, vcr, err);
    f.vc[0] = vcr;
    return;
  }
  Work& w = work();
  double t = 0, p = 0, v = 0;
  const int st = brent_stage(w, t, p, v);
  if (st == 0 && p >= 0 && p <= 1e8 && t >= 100) {
    tcr = t;
    pcr = p;
    vcr = v;
    err = 0;
    return;
  }
  err = newton_stage(w, t, p, v);
  if (err == 0) {
    tcr = t;
    pcr = p;
    vcr = v;
    return;
  }
  tcr = -8615.65;
  pcr = -888880000.0;
  vcr = -8888.8;
}

}  // namespace cx_critpoint
