// Pressure on the packing fraction in one pass and the density roots at given
// temperature and pressure.
#include "chainpolar/states/calc_vrho_module.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/eos/terms/eos_base.hpp"
#include "common/jet.hpp"

namespace calc_vrho_module {

using Jet = common::Jet3;
using fluid_module::store;

namespace {

constexpr int kN = fluid_module::kMaxComp;
constexpr int kS = fluid_module::kMaxSite;
constexpr double kPi = 3.14159265359;  // pi as the dispersion term takes it
constexpr double kBoltzmann = 13806622.169047227;  // k 1e30: P [Pa] = Z k' T rho

// Contact value of one pair, g = e + 3 w e^2 + 2 w^2 e^3 with w = D zeta2, and its
// first three eta-derivatives (zeta2 proportional to eta: w = q eta). The powers
// of e = 1/(1 - eta) and the functions f = eta e^2 and h = eta^2 e^3 with their
// derivatives are the same for every pair at one eta.
struct EtaPowers {
  double e, e2, e3, e4, f0, f1, f2, f3, h0, h1, h2, h3;
};

inline EtaPowers eta_powers(double eta, double e) {
  EtaPowers t;
  const double e2 = e * e, e3 = e2 * e, e4 = e3 * e, e5 = e4 * e, e6 = e5 * e;
  t.e = e;
  t.e2 = e2;
  t.e3 = e3;
  t.e4 = e4;
  t.f0 = eta * e2, t.f1 = e2 + 2 * eta * e3, t.f2 = 4 * e3 + 6 * eta * e4, t.f3 = 18 * e4 + 24 * eta * e5;
  t.h0 = eta * eta * e3, t.h1 = 2 * eta * e3 + 3 * eta * eta * e4, t.h2 = 2 * e3 + 12 * eta * e4 + 12 * eta * eta * e5,
  t.h3 = 18 * e4 + 72 * eta * e5 + 60 * eta * eta * e6;
  return t;
}

inline void pair_g(double Dij, double zeta2, double eta, const EtaPowers& t, double& g, double& g1, double& g2,
                   double& g3) {
  const double q = eta > 0 ? Dij * zeta2 / eta : 0.0;
  const double a = 3 * q, b = 2 * q * q;
  g = t.e + a * t.f0 + b * t.h0;
  g1 = t.e2 + a * t.f1 + b * t.h1;
  g2 = 2 * t.e3 + a * t.f2 + b * t.h2;
  g3 = 6 * t.e4 + a * t.f3 + b * t.h3;
}

inline void pair_g(double Dij, double zeta2, double eta, double e, double& g, double& g1, double& g2, double& g3) {
  pair_g(Dij, zeta2, eta, eta_powers(eta, e), g, g1, g2, g3);
}

// The pure-fluid (one-fluid) contact value and its eta-derivatives.
inline void pure_g(double eta, double e, double& g, double& g1, double& g2, double& g3) {
  const double e3 = e * e * e, e4 = e3 * e, e5 = e4 * e, e6 = e5 * e;
  g = (1 - eta / 2) * e3;
  g1 = (2.5 - eta) * e4;
  g2 = 3 * (3 - eta) * e5;
  g3 = (42 - 12 * eta) * e6;
}

// Work storage of the polar term, sized for n on first use.
struct PolarWork {
  int n = -1;
  std::vector<double> j2, j3, j2r, j3r, j2rr, j3rr, j2rrr, j3rrr;
  double A2[3], A3[3], A2r[3], A3r[3], A2rr[3], A3rr[3], A2rrr[3], A3rrr[3];
  void size(int m) {
    if (m == n) return;
    const std::size_t n2 = 3 * static_cast<std::size_t>(m) * m, n3 = n2 * m;
    for (auto* v : {&j2, &j2r, &j2rr, &j2rrr}) v->assign(n2, 0.0);
    for (auto* v : {&j3, &j3r, &j3rr, &j3rrr}) v->assign(n3, 0.0);
    n = m;
  }
};
PolarWork polar;

// Prepared terms of calc_v and calc_rho (one search at a time).
DensityTerms terms;

}  // namespace

void prepare_terms(int n, const double* x, double T, DensityTerms& t) {
  using namespace eos_base;
  set_mmean(n, x, 0);
  // A mixture's diameters, energies, pair parameters and mixing sums from the
  // temperature level (the values of calc_d, calc_sigeps and calc_pertterm),
  // which the a and Z routines at the roots of this search then find formed; a
  // pure fluid's few values directly.
  double d[kN], sig[kN * kN], epsij[kN * kN];
  if (n > 1) {  // sig for the association prefactors only
    calc_a_module::temperature_terms(n, x, T, d, t.eps, store.is_assoc ? sig : nullptr, nullptr, t.m2es3, t.m2e2s3);
  } else {
    calc_d(n, 0, T, d);
    calc_sigeps(n, 0, T, t.eps, sig, epsij);
    calc_pertterm(n, x, 0, T, sig, epsij, t.m2es3, t.m2e2s3);
  }
  double s1 = 0, s2 = 0, s3 = 0;
  for (int i = 0; i < n; ++i) {
    const double w = (n == 1 ? 1.0 : x[i]) * store.mseg[i];
    s1 += w * d[i];
    s2 += w * d[i] * d[i];
    s3 += w * d[i] * d[i] * d[i];
  }
  if (n == 1) {  // the one component whatever x holds
    s1 = store.mseg[0] * d[0];
    s2 = s1 * d[0];
    s3 = s2 * d[0];
  }
  if (!store.is_simp) {
    calc_dij(n, d, t.D);
    t.zeta0r = fluid_module::kPi6 * store.mmean;
    t.zeta1r = fluid_module::kPi6 * s1;
    t.zeta2r = fluid_module::kPi6 * s2;
  }
  t.c = 1 / (fluid_module::kPi6 * s3);
  if (store.is_assoc)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const double s = sig[i + n * j];
        const double k = store.kap_hb(i, j) * s * s * s;
        for (int a = 0; a < store.nhb_typ[i]; ++a)
          for (int b = 0; b < store.nhb_typ[j]; ++b)
            t.pre[i + n * (j + n * (a + kS * b))] = k * (std::exp(store.eps_hb(i, j, a, b) / T) - 1);
      }
}

namespace {

inline void gij_eta123(int n, const double* D, double zeta2, double eta, double e, double* g, double* g1, double* g2,
                       double* g3) {
  if (store.is_simp || n == 1) {
    pure_g(eta, e, g[0], g1[0], g2[0], g3[0]);
    return;
  }
  const EtaPowers t = eta_powers(eta, e);
  if (!store.is_assoc) {  // the hard-chain term needs the diagonal only
    for (int i = 0; i < n; ++i) {
      const int p = i + kN * i;
      pair_g(D[i + n * i], zeta2, eta, t, g[p], g1[p], g2[p], g3[p]);
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    for (int j = i; j < n; ++j) {
      const int p = i + kN * j, q = j + kN * i;
      pair_g(D[i + n * j], zeta2, eta, t, g[p], g1[p], g2[p], g3[p]);
      g[q] = g[p];
      g1[q] = g1[p];
      g2[q] = g2[p];
      g3[q] = g3[p];
    }
  }
}

}  // namespace

void calc_gij_eta123(int n, const double* D, double zeta2, double eta, double* g, double* g1, double* g2,
                     double* g3) {
  gij_eta123(n, D, zeta2, eta, 1 / (1 - eta), g, g1, g2, g3);
}

namespace {

void rho123(int n, const double* D, double zeta2, double eta, double* g, double* g1, double* g2, double* g3,
            bool diagonal) {
  const double e = 1 / (1 - eta);
  auto scale = [&](int p) {
    g1[p] *= eta;
    g2[p] *= eta * eta;
    g3[p] *= eta * eta * eta;
  };
  if (n == 1) {
    pure_g(eta, e, g[0], g1[0], g2[0], g3[0]);
    scale(0);
    return;
  }
  for (int i = 0; i < n; ++i)
    for (int j = i; j < (diagonal ? i + 1 : n); ++j) {
      const int p = i + n * j, q = j + n * i;
      pair_g(D[p], zeta2, eta, e, g[p], g1[p], g2[p], g3[p]);
      scale(p);
      g[q] = g[p];
      g1[q] = g1[p];
      g2[q] = g2[p];
      g3[q] = g3[p];
    }
}

}  // namespace

void calc_gij_rho123(int n, const double* D, double zeta2, double eta, double* g, double* g1, double* g2,
                     double* g3) {
  rho123(n, D, zeta2, eta, g, g1, g2, g3, false);
}
void calc_gii_rho123(int n, const double* D, double zeta2, double eta, double* g, double* g1, double* g2,
                     double* g3) {
  rho123(n, D, zeta2, eta, g, g1, g2, g3, true);
}

void calc_g_rho123_simp(double eta, double& g, double& g1, double& g2, double& g3) {
  pure_g(eta, 1 / (1 - eta), g, g1, g2, g3);
  g1 *= eta;
  g2 *= eta * eta;
  g3 *= eta * eta * eta;
}

namespace {

// C1 and its eta-derivatives from iu = 1/(1 - eta) and iw = 1/(2 - eta). With
// 1/C1 = Q = 1 + m A + (1 - m) B, A = (8 eta - 2 eta^2)/(1 - eta)^4 and
// B = (20 eta - 27 eta^2 + 12 eta^3 - 2 eta^4)/((1 - eta)(2 - eta))^2 in partial
// fractions over u = 1 - eta, w = 2 - eta:
//   A = 6/u^4 - 4/u^3 - 2/u^2,   B = 3/u^2 - 4/w^2 - 2.
// Third = false leaves c1ppp untouched (the pressure and its first derivative need C1'' at most).
template <bool Third = true>
inline void c_eta123(double m, double iu, double iw, double& c1, double& c1p, double& c1pp, double& c1ppp) {
  const double u2 = iu * iu, u3 = u2 * iu, u4 = u3 * iu, u5 = u4 * iu, u6 = u5 * iu, u7 = u6 * iu;
  const double w2 = iw * iw, w3 = w2 * iw, w4 = w3 * iw, w5 = w4 * iw;
  const double A0 = 6 * u4 - 4 * u3 - 2 * u2, A1 = 24 * u5 - 12 * u4 - 4 * u3, A2 = 120 * u6 - 48 * u5 - 12 * u4,
               A3 = 720 * u7 - 240 * u6 - 48 * u5;
  const double B0 = 3 * u2 - 4 * w2 - 2, B1 = 6 * u3 - 8 * w3, B2 = 18 * u4 - 24 * w4, B3 = 72 * u5 - 96 * w5;
  const double q0 = 1 + m * A0 + (1 - m) * B0, q1 = m * A1 + (1 - m) * B1, q2 = m * A2 + (1 - m) * B2,
               q3 = m * A3 + (1 - m) * B3;
  const double r0 = 1 / q0;
  const double r1 = -(q1 * r0) * r0;
  const double r2 = -(q2 * r0 + 2 * q1 * r1) * r0;
  c1 = r0;
  c1p = r1;
  c1pp = r2;
  if constexpr (Third) c1ppp = -(q3 * r0 + 3 * q2 * r1 + 3 * q1 * r2) * r0;
}

}  // namespace

void calc_c_eta123(double eta, double& c1, double& c1p, double& c1pp, double& c1ppp) {
  c_eta123(store.mmean, 1 / (1 - eta), 1 / (2 - eta), c1, c1p, c1pp, c1ppp);
}

namespace {

// The derivative weights of the dispersion integrals times apar and bpar (k-th
// derivative: the falling factorial of i + 1 times a_i or b_i), formed as each
// term is summed ...
struct WeightsOnTheFly {
  const double* a;
  const double* b;
  double ka1(int i) const { return (i + 1.0) * a[i]; }
  double kb1(int i) const { return (i + 1.0) * b[i]; }
  double ka2(int i) const { return (i + 1.0) * i * a[i]; }
  double kb2(int i) const { return (i + 1.0) * i * b[i]; }
  double ka3(int i) const { return (i + 1.0) * i * (i - 1.0) * a[i]; }
  double kb3(int i) const { return (i + 1.0) * i * (i - 1.0) * b[i]; }
};

// ... or formed once for a density search (the same products, so the same bits),
// the a and b weights of one order side by side: the two sums of an order are
// formed together, each lane by the same products and additions in the same
// order as the sums one at a time.
using Pair = double __attribute__((vector_size(16)));
struct WeightsOfSearch {
  Pair w1[7], w2[7], w3[7];
  double b[7];
};

// eta^0 to eta^6 for the dispersion integrals' sums (short dependency chains), by
// the same products for one value or a pair of them.
template <class V>
inline void eta_powers(V eta, V one, V* p) {
  p[0] = one;
  p[1] = eta;
  p[2] = eta * eta;
  p[3] = p[2] * eta;
  p[4] = p[2] * p[2];
  p[5] = p[4] * eta;
  p[6] = p[3] * p[3];
}

// The dispersion integral I2 and the eta-derivatives of eta I1 and eta I2.
// Third = false leaves the third derivatives untouched.
template <bool Third, class Weights>
inline void intgpert_sums(const Weights& w, double eta, double& i2, double& ei1p, double& ei2p, double& ei1pp,
                          double& ei2pp, double& ei1ppp, double& ei2ppp) {
  const double* b = store.bpar.data();
  // Powers of eta once, then independent sums.
  double p[7];
  eta_powers(eta, 1.0, p);
  double s0 = 0, a1 = 0, b1 = 0, a2 = 0, b2 = 0, a3 = 0, b3 = 0;
  for (int i = 0; i < 7; ++i) {
    s0 += b[i] * p[i];
    a1 += w.ka1(i) * p[i];
    b1 += w.kb1(i) * p[i];
  }
  for (int i = 1; i < 7; ++i) {
    a2 += w.ka2(i) * p[i - 1];
    b2 += w.kb2(i) * p[i - 1];
  }
  if constexpr (Third) {
    for (int i = 2; i < 7; ++i) {
      a3 += w.ka3(i) * p[i - 2];
      b3 += w.kb3(i) * p[i - 2];
    }
    ei1ppp = a3;
    ei2ppp = b3;
  }
  i2 = s0;
  ei1p = a1;
  ei2p = b1;
  ei1pp = a2;
  ei2pp = b2;
}

template <bool Third>
inline void intgpert_sums(const WeightsOfSearch& w, double eta, double& i2, double& ei1p, double& ei2p,
                          double& ei1pp, double& ei2pp, double& ei1ppp, double& ei2ppp) {
  double p[7];
  eta_powers(eta, 1.0, p);
  double s0 = 0;
  Pair s1 = {0, 0}, s2 = {0, 0}, s3 = {0, 0};
  for (int i = 0; i < 7; ++i) {
    s0 += w.b[i] * p[i];
    s1 += w.w1[i] * Pair{p[i], p[i]};
  }
  for (int i = 1; i < 7; ++i) s2 += w.w2[i] * Pair{p[i - 1], p[i - 1]};
  if constexpr (Third) {
    for (int i = 2; i < 7; ++i) s3 += w.w3[i] * Pair{p[i - 2], p[i - 2]};
    ei1ppp = s3[0];
    ei2ppp = s3[1];
  }
  i2 = s0;
  ei1p = s1[0];
  ei2p = s1[1];
  ei1pp = s2[0];
  ei2pp = s2[1];
}

template <bool Third = true>
inline void intgpert_eta123(double eta, double& i2, double& ei1p, double& ei2p, double& ei1pp, double& ei2pp,
                            double& ei1ppp, double& ei2ppp) {
  intgpert_sums<Third>(WeightsOnTheFly{store.apar.data(), store.bpar.data()}, eta, i2, ei1p, ei2p, ei1pp, ei2pp,
                       ei1ppp, ei2ppp);
}

}  // namespace

void calc_intgpert_eta123(double eta, double& i2, double& ei1p, double& ei2p, double& ei1pp, double& ei2pp,
                          double& ei1ppp, double& ei2ppp) {
  intgpert_eta123(eta, i2, ei1p, ei2p, ei1pp, ei2pp, ei1ppp, ei2ppp);
}

namespace {

// What a pressure evaluation takes from its search rather than from eta, formed
// once per search by the expressions that each evaluation formed before, so that
// every evaluation gives the same bits: the hard-sphere factors of the mixture,
// k' T c and pi c, the chain weights and the weights of the dispersion integrals.
struct SearchConsts {
  double m = 0;  // the mean segment number of the search's composition
  double A = 0, B = 0, ktc = 0, pc = 0;
  double wchain[kN];
  WeightsOfSearch w;
};

void search_consts(int n, const double* x, double T, double zeta0r, double zeta1r, double zeta2r, double c,
                   SearchConsts& k) {
  const fluid_module::Store& s = store;
  if (!(s.is_simp || n == 1)) {
    k.A = zeta1r * zeta2r * c / zeta0r;
    k.B = zeta2r * zeta2r * zeta2r * c * c / zeta0r;
  }
  k.m = s.mmean;
  k.ktc = kBoltzmann * T * c;
  k.pc = kPi * c;
  for (int i = 0; i < n; ++i) k.wchain[i] = n == 1 ? s.mseg[0] - 1 : x[i] * (s.mseg[i] - 1);
  const WeightsOnTheFly f{s.apar.data(), s.bpar.data()};
  for (int i = 0; i < 7; ++i) {
    k.w.w1[i] = Pair{f.ka1(i), f.kb1(i)};
    k.w.w2[i] = Pair{f.ka2(i), f.kb2(i)};
    k.w.w3[i] = Pair{f.ka3(i), f.kb3(i)};
    k.w.b[i] = s.bpar[i];
  }
}

}  // namespace

void calc_z_ass_eta12(int n, const double* x, double rho, double c, const double* pre, const double* g,
                      const double* g1, const double* g2, const double* g3, double& z, double& z1, double& z2) {
  fluid_module::Store& s = store;
  auto dpos = [](int i, int j, int a, int b) { return i + kN * (j + kN * (a + kS * b)); };
  auto xpos = [](int i, int a) { return i + kN * a; };
  const bool single = s.is_simp || n == 1;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const int gp = single ? 0 : i + kN * j;
      for (int a = 0; a < s.nhb_typ[i]; ++a)
        for (int b = 0; b < s.nhb_typ[j]; ++b) {
          const double p = pre[i + n * (j + n * (a + kS * b))];
          const int d = dpos(i, j, a, b);
          s.deltaab[d] = g[gp] * p;
          s.deltaab_eta[d] = g1[gp] * p;
          s.deltaab_etaeta[d] = g2[gp] * p;
          s.deltaab_etaetaeta[d] = g3[gp] * p;
        }
    }
  for (int i = 0; i < n; ++i)
    for (int a = 0; a < s.nhb_typ[i]; ++a) {
      const int q = xpos(i, a);
      s.xnhb[q] = 1;
      s.xnhb_eta[q] = s.xnhb_etaeta[q] = s.xnhb_etaetaeta[q] = 0;
    }
  const double eta = rho / c;
  const double tol = eta < 0.01 ? 1e-12 : (eta < 0.2 ? 1e-11 : 1e-10);
  for (int sweep = 0; sweep < 1000; ++sweep) {
    for (int i = 0; i < n; ++i)
      for (int a = 0; a < s.nhb_typ[i]; ++a) {
        double S0 = 0, S1 = 0, S2 = 0, S3 = 0;
        for (int j = 0; j < n; ++j)
          for (int b = 0; b < s.nhb_typ[j]; ++b) {
            const double w = x[j] * s.nhb_no(j, b);
            const int d = dpos(i, j, a, b), q = xpos(j, b);
            const double D0 = s.deltaab[d], D1 = s.deltaab_eta[d], D2 = s.deltaab_etaeta[d],
                         D3 = s.deltaab_etaetaeta[d];
            const double X0 = s.xnhb[q], X1 = s.xnhb_eta[q], X2 = s.xnhb_etaeta[q], X3 = s.xnhb_etaetaeta[q];
            S0 += w * X0 * D0;
            S1 += w * (X0 * D1 + X1 * D0);
            S2 += w * (X0 * D2 + 2 * X1 * D1 + X2 * D0);
            S3 += w * (3 * (X1 * D2 + D1 * X2) + X3 * D0 + X0 * D3);
          }
        const double Dn = 1 + rho * S0, Dn2 = Dn * Dn;
        const double xn1 = -(c * S0 + rho * S1) / Dn2;
        const double xn2 = 2 * Dn * xn1 * xn1 - (2 * c * S1 + rho * S2) / Dn2;
        const double xn3 = 6 * Dn * xn1 * (xn2 - Dn * xn1 * xn1) - (rho * S3 + 3 * c * S2) / Dn2;
        const int q = xpos(i, a);
        s.xnhb_new[q] = 1 / Dn;
        s.xnhb_eta_new[q] = xn1;
        s.xnhb_etaeta_new[q] = xn2;
        s.xnhb_etaetaeta_new[q] = xn3;
      }
    double err = 0;
    for (int i = 0; i < n; ++i)
      for (int a = 0; a < s.nhb_typ[i]; ++a) {
        const int q = xpos(i, a);
        err += std::fabs(s.xnhb_new[q] - s.xnhb[q]) + std::fabs(s.xnhb_eta_new[q] - s.xnhb_eta[q]);
        s.xnhb[q] += 0.7 * (s.xnhb_new[q] - s.xnhb[q]);
        s.xnhb_eta[q] += 0.7 * (s.xnhb_eta_new[q] - s.xnhb_eta[q]);
        s.xnhb_etaeta[q] += 0.7 * (s.xnhb_etaeta_new[q] - s.xnhb_etaeta[q]);
        s.xnhb_etaetaeta[q] += 0.7 * (s.xnhb_etaetaeta_new[q] - s.xnhb_etaetaeta[q]);
      }
    if (err <= tol) break;
  }
  z = z1 = z2 = 0;
  for (int i = 0; i < n; ++i)
    for (int a = 0; a < s.nhb_typ[i]; ++a) {
      const int q = xpos(i, a);
      const double X = s.xnhb[q], X1 = s.xnhb_eta[q], X2 = s.xnhb_etaeta[q], X3 = s.xnhb_etaetaeta[q];
      const double w = x[i] * s.nhb_no(i, a), f = 1 / X - 0.5;
      z += w * f * X1;
      z1 += w * ((eta * X2 + X1) * f - eta * (X1 / X) * (X1 / X));
      z2 += w * ((2 * X2 + eta * X3) * f - (X1 / (X * X)) * (3 * eta * X2 + 2 * X1 * (1 - eta * X1 / X)));
    }
  z *= eta;
}

void calc_z_pol_eta12(int n, const double* x, double T, double rho, double eta, const double* eps, double& z,
                      double& z1, double& z2) {
  using namespace eos_base;
  PolarWork& w = polar;
  w.size(n);
  calc_j2j3(n, T, eta, eps, w.j2.data(), w.j3.data());
  calc_dj2j3_drho(n, T, eta, eps, w.j2r.data(), w.j3r.data());
  calc_d2j2j3_drho2(n, T, eta, eps, w.j2rr.data(), w.j3rr.data());
  calc_d3j2j3_drho3(n, T, eta, eps, w.j2rrr.data(), w.j3rrr.data());
  calc_a2a3(n, x, 0, T, rho, w.j2.data(), w.j3.data(), w.A2, w.A3);
  calc_da2a3_drho(n, x, 0, T, rho, w.j2.data(), w.j3.data(), w.j2r.data(), w.j3r.data(), w.A2r, w.A3r);
  calc_d2a2a3_drho2(n, x, 0, T, rho, w.j3.data(), w.j2r.data(), w.j3r.data(), w.j2rr.data(), w.j3rr.data(), w.A2rr,
                    w.A3rr);
  calc_d3a2a3_drho3(n, x, 0, T, rho, w.j3r.data(), w.j2rr.data(), w.j3rr.data(), w.j2rrr.data(), w.j3rrr.data(),
                    w.A2rrr, w.A3rrr);
  double zr = 0, dzr = 0, d2zr = 0;
  for (int m = store.s - 1; m <= store.e - 1; ++m) {
    const Jet A2(w.A2[m], w.A2r[m], w.A2rr[m], w.A2rrr[m]);
    const Jet A3(w.A3[m], w.A3r[m], w.A3rr[m], w.A3rrr[m]);
    // a = A2 / (1 - A3/A2) = A2^2 / (A2 - A3); where A2 = 0 its limit A2 + A3.
    const Jet a = w.A2[m] != 0 ? (A2 * A2) * common::recip(A2 - A3) : A2 + A3;
    zr += rho * a.v[1];
    dzr += a.v[1] + rho * a.v[2];
    d2zr += 2 * a.v[2] + rho * a.v[3];
  }
  const double c = rho / eta;
  z = zr;
  z1 = c * dzr;
  z2 = c * c * d2zr;
}

namespace {

// P and dP/deta, with d2P/deta2 when Second (left untouched otherwise). The store
// caches and the term evaluations are the same either way; P and dP are formed by
// the same expressions, so both forms give them bit for bit alike. The mean
// segment number is the store's, or with OwnM the search factors' (a search of
// another composition than the store's).
template <bool Second, int N = 0, bool OwnM = false>
inline void p_eta(int n_, const double* x, double T, double eta, const double* D, double zeta2r, double c,
                  const double* eps, double m2es3, double m2e2s3, const double* pre, const SearchConsts& k,
                  double& P, double& dP, double& d2P) {
  const int n = N > 0 ? N : n_;
  fluid_module::Store& s = store;
  const double rho = eta * c;
  const bool single = s.is_simp || n == 1;
  // 1/(1 - eta) and 1/(2 - eta) from one division.
  const double u = 1 - eta, w = 2 - eta, iuw = 1 / (u * w);
  const double e = w * iuw, iw = u * iuw;
  const double zeta2 = single ? 0.0 : zeta2r * rho;
  // Contact values: with association every pair into the store caches (the
  // association term reads them there); without, the hard-chain term needs the
  // diagonal only, held here, and g''' only with Second.
  double gd[kN], gd1[kN], gd2[kN], gd3[kN];
  const double *g0p, *g1p, *g2p, *g3p;
  int gstride;
  if (s.is_assoc) {
    gij_eta123(n, D, zeta2, eta, e, s.gij.data(), s.gij_eta.data(), s.gij_etaeta.data(), s.gij_etaetaeta.data());
    g0p = s.gij.data(), g1p = s.gij_eta.data(), g2p = s.gij_etaeta.data(), g3p = s.gij_etaetaeta.data();
    gstride = kN + 1;
  } else {
    if (single) {
      double g3 = 0;
      pure_g(eta, e, gd[0], gd1[0], gd2[0], g3);
      if constexpr (Second) gd3[0] = g3;
    } else {
      const EtaPowers t = eta_powers(eta, e);
      for (int i = 0; i < n; ++i) {
        double g3 = 0;
        pair_g(D[i + n * i], zeta2, eta, t, gd[i], gd1[i], gd2[i], g3);
        if constexpr (Second) gd3[i] = g3;
      }
    }
    g0p = gd, g1p = gd1, g2p = gd2, g3p = gd3;
    gstride = 1;
  }
  // Dispersion functions.
  double c1, c1p, c1pp, c1ppp = 0, i2, ei1p, ei2p, ei1pp, ei2pp, ei1ppp = 0, ei2ppp = 0;
  c_eta123<Second>(OwnM ? k.m : s.mmean, e, iw, c1, c1p, c1pp, c1ppp);
  intgpert_sums<Second>(k.w, eta, i2, ei1p, ei2p, ei1pp, ei2pp, ei1ppp, ei2ppp);
  // Hard-sphere part.
  const double m = OwnM ? k.m : s.mmean;
  double zhs, zhs1, zhs2;
  const double e2 = e * e, e3 = e2 * e, e4 = e3 * e, e5 = e4 * e;
  if (!single) {
    // zeta_k = (zeta_k/rho) c eta
    const double A = k.A, B = k.B;
    // eta e + 3 A eta e^2 + B (3 eta^2 - eta^3) e^3
    const double f0 = eta * e2, f1 = e2 + 2 * eta * e3, f2 = 4 * e3 + 6 * eta * e4;
    const double p = 3 * eta * eta - eta * eta * eta, p1 = 6 * eta - 3 * eta * eta, p2 = 6 - 6 * eta;
    const double q0 = p * e3, q1 = p1 * e3 + 3 * p * e4, q2 = p2 * e3 + 6 * p1 * e4 + 12 * p * e5;
    zhs = eta * e + 3 * A * f0 + B * q0;
    zhs1 = e2 + 3 * A * f1 + B * q1;
    zhs2 = 2 * e3 + 3 * A * f2 + B * q2;
  } else {
    const double p = 4 * eta - 2 * eta * eta;
    zhs = p * e3;
    zhs1 = (4 - 4 * eta) * e3 + 3 * p * e4;
    zhs2 = -4 * e3 + 6 * (4 - 4 * eta) * e4 + 12 * p * e5;
  }
  double zc = m * zhs, zc1 = m * zhs1, zc2 = m * zhs2;
  for (int i = 0; i < n; ++i) {
    const int p = single ? 0 : gstride * i;
    const double g = g0p[p], g1 = g1p[p], g2 = g2p[p];
    const double ig = 1 / g, r = g1 * ig;
    const double h = eta * r;
    const double h1 = (g1 + eta * g2) * ig - eta * r * r;
    const double w = k.wchain[i];
    zc -= w * h;
    zc1 -= w * h1;
    if constexpr (Second) {
      const double g3 = g3p[p];
      const double h2 = (eta * g3 + 2 * g2 + r * (2 * g1 * (eta * r - 1) - 3 * eta * g2)) * ig;
      zc2 -= w * h2;
    }
  }
  // Dispersion part: Z_disp = -pi rho K0 with rho = c eta, so Z_disp/eta = -pi c K0
  // and the eta-derivatives need no division by eta:
  //   Z_disp' = -pi c (K0 + eta K1),   Z_disp'' = -pi c (2 K1 + eta K2).
  const double K0 = 2 * ei1p * m2es3 + m * (c1 * ei2p + c1p * eta * i2) * m2e2s3;
  const double K1 = 2 * ei1pp * m2es3 + m * (eta * c1pp * i2 + 2 * c1p * ei2p + c1 * ei2pp) * m2e2s3;
  const double K2 =
      2 * ei1ppp * m2es3 + m * (eta * c1ppp * i2 + 3 * c1pp * ei2p + 3 * c1p * ei2pp + c1 * ei2ppp) * m2e2s3;
  const double pc = k.pc;
  const double zd = -pc * eta * K0;
  const double zd1 = -pc * (K0 + eta * K1);
  const double zd2 = -pc * (2 * K1 + eta * K2);
  double Z = 1 + zc + zd, Z1 = zc1 + zd1, Z2 = zc2 + zd2;
  if (s.is_assoc) {
    double za, za1, za2;
    calc_z_ass_eta12(n, x, rho, c, pre, s.gij.data(), s.gij_eta.data(), s.gij_etaeta.data(),
                     s.gij_etaetaeta.data(), za, za1, za2);
    Z += za;
    Z1 += za1;
    Z2 += za2;
  }
  if (s.is_polar) {
    double zp, zp1, zp2;
    calc_z_pol_eta12(n, x, T, rho, eta, eps, zp, zp1, zp2);
    Z += zp;
    Z1 += zp1;
    Z2 += zp2;
  }
  const double ktc = k.ktc;
  P = eta * Z * ktc;
  dP = (Z + eta * Z1) * ktc;
  if constexpr (Second) d2P = (2 * Z1 + eta * Z2) * ktc;
}


// What the pressure of p_eta<false> takes from its search, one value per lane: a
// pair or quadruple of searches evaluated side by side, each lane from its own
// terms (the lanes of one composition hold the same values).
template <class V>
struct LaneConsts {
  V m, zeta2r, c, m2es3, m2e2s3, A, B, pc, ktc;
  V D[kN], wchain[kN];  // D: the diagonal of the terms' D
  V b[7], a1[7], b1[7], a2[7], b2[7];
};

// Lanes j0 <= j < j1 of k from prepared terms and their search factors.
template <class V>
[[gnu::always_inline]] inline void fill_lanes(LaneConsts<V>& k, int j0, int j1, int n, const DensityTerms& t,
                                              const SearchConsts& f) {
  for (int j = j0; j < j1; ++j) {
    k.m[j] = f.m;
    k.zeta2r[j] = t.zeta2r;
    k.c[j] = t.c;
    k.m2es3[j] = t.m2es3;
    k.m2e2s3[j] = t.m2e2s3;
    k.A[j] = f.A;
    k.B[j] = f.B;
    k.pc[j] = f.pc;
    k.ktc[j] = f.ktc;
    for (int i = 0; i < n; ++i) {
      k.D[i][j] = t.D[i + n * i];
      k.wchain[i][j] = f.wchain[i];
    }
    for (int i = 0; i < 7; ++i) {
      k.b[i][j] = f.w.b[i];
      k.a1[i][j] = f.w.w1[i][0];
      k.b1[i][j] = f.w.w1[i][1];
      k.a2[i][j] = f.w.w2[i][0];
      k.b2[i][j] = f.w.w2[i][1];
    }
  }
}

// P and dP/deta at several packing fractions at once, one in each lane: the
// pressure of p_eta<false> for a mixture without association, polar terms or the
// simplified variant, by the same expressions (each lane is formed by the same
// operations in the same order as p_eta forms it alone, so it gives the same bits;
// independent searches then share their instructions and overlap their
// dependency chains).
template <int N, class V>
[[gnu::always_inline]] inline void p_eta_lanes(int n_, V eta, const LaneConsts<V>& k, V& P, V& dP) {
  const int n = N > 0 ? N : n_;
  const V zero{}, one = zero + 1.0;
  const V m = k.m;
  const V rho = eta * k.c;
  const V u = 1.0 - eta, w = 2.0 - eta, iuw = 1.0 / (u * w);
  const V e = w * iuw, iw = u * iuw;
  const V zeta2 = k.zeta2r * rho;
  // eta_powers (the orders p_eta<false> reads).
  const V e2 = e * e, e3 = e2 * e, e4 = e3 * e, e5 = e4 * e;
  const V tf0 = eta * e2, tf1 = e2 + 2.0 * eta * e3, tf2 = 4.0 * e3 + 6.0 * eta * e4;
  const V th0 = eta * eta * e3, th1 = 2.0 * eta * e3 + 3.0 * eta * eta * e4,
          th2 = 2.0 * e3 + 12.0 * eta * e4 + 12.0 * eta * eta * e5;
  // pair_g on the diagonal.
  V gd[kN], gd1[kN], gd2[kN];
  for (int i = 0; i < n; ++i) {
    const V Dij = k.D[i];
    const V q = eta > 0.0 ? Dij * zeta2 / eta : zero;
    const V a = 3.0 * q, b = 2.0 * q * q;
    gd[i] = e + a * tf0 + b * th0;
    gd1[i] = e2 + a * tf1 + b * th1;
    gd2[i] = 2.0 * e3 + a * tf2 + b * th2;
  }
  // c_eta123<false>(e, iw).
  V c1, c1p, c1pp;
  {
    const V u2 = e * e, u3 = u2 * e, u4 = u3 * e, u5 = u4 * e, u6 = u5 * e;
    const V w2 = iw * iw, w3 = w2 * iw, w4 = w3 * iw;
    const V A0 = 6.0 * u4 - 4.0 * u3 - 2.0 * u2, A1 = 24.0 * u5 - 12.0 * u4 - 4.0 * u3,
            A2 = 120.0 * u6 - 48.0 * u5 - 12.0 * u4;
    const V B0 = 3.0 * u2 - 4.0 * w2 - 2.0, B1 = 6.0 * u3 - 8.0 * w3, B2 = 18.0 * u4 - 24.0 * w4;
    const V q0 = 1.0 + m * A0 + (1.0 - m) * B0, q1 = m * A1 + (1.0 - m) * B1, q2 = m * A2 + (1.0 - m) * B2;
    const V r0 = 1.0 / q0;
    const V r1 = -(q1 * r0) * r0;
    const V r2 = -(q2 * r0 + 2.0 * q1 * r1) * r0;
    c1 = r0;
    c1p = r1;
    c1pp = r2;
  }
  // intgpert_sums<false>(k.w, eta).
  V i2 = zero, ei1p = zero, ei2p = zero, ei1pp = zero, ei2pp = zero;
  {
    V p[7];
    eta_powers(eta, one, p);
    for (int i = 0; i < 7; ++i) {
      i2 += k.b[i] * p[i];
      ei1p += k.a1[i] * p[i];
      ei2p += k.b1[i] * p[i];
    }
    for (int i = 1; i < 7; ++i) {
      ei1pp += k.a2[i] * p[i - 1];
      ei2pp += k.b2[i] * p[i - 1];
    }
  }
  // Hard-sphere part.
  const V A = k.A, B = k.B;
  const V f0 = eta * e2, f1 = e2 + 2.0 * eta * e3;
  const V pp = 3.0 * eta * eta - eta * eta * eta, pp1 = 6.0 * eta - 3.0 * eta * eta;
  const V q0 = pp * e3, q1 = pp1 * e3 + 3.0 * pp * e4;
  const V zhs = eta * e + 3.0 * A * f0 + B * q0;
  const V zhs1 = e2 + 3.0 * A * f1 + B * q1;
  V zc = m * zhs, zc1 = m * zhs1;
  for (int i = 0; i < n; ++i) {
    const V g = gd[i], g1 = gd1[i], g2 = gd2[i];
    const V ig = 1.0 / g, r = g1 * ig;
    const V h = eta * r;
    const V h1 = (g1 + eta * g2) * ig - eta * r * r;
    const V wc = k.wchain[i];
    zc -= wc * h;
    zc1 -= wc * h1;
  }
  const V K0 = 2.0 * ei1p * k.m2es3 + m * (c1 * ei2p + c1p * eta * i2) * k.m2e2s3;
  const V K1 = 2.0 * ei1pp * k.m2es3 + m * (eta * c1pp * i2 + 2.0 * c1p * ei2p + c1 * ei2pp) * k.m2e2s3;
  const V zd = -k.pc * eta * K0;
  const V zd1 = -k.pc * (K0 + eta * K1);
  const V Z = 1.0 + zc + zd, Z1 = zc1 + zd1;
  P = eta * Z * k.ktc;
  dP = (Z + eta * Z1) * k.ktc;
}

}  // namespace

void calc_p_eta12(int n, const double* x, double T, double eta, const double* D, double zeta0r, double zeta1r,
                  double zeta2r, double c, const double* eps, double m2es3, double m2e2s3, const double* pre,
                  double& P, double& dP, double& d2P) {
  SearchConsts k;
  search_consts(n, x, T, zeta0r, zeta1r, zeta2r, c, k);
  p_eta<true>(n, x, T, eta, D, zeta2r, c, eps, m2es3, m2e2s3, pre, k, P, dP, d2P);
}

namespace {

// Where a Newton step would end at or below zero the search goes on from
// kEtaFloor. From kEtaFloor itself such a step repeats the same evaluation to the
// end of the search: the pressure is below the ideal gas's at kEtaFloor (some
// 1e-3 Pa for a cold fluid, which a saturation far below tc reaches) and the
// attraction outweighs it in the step. There the ideal-gas scaling eta P/P(eta)
// puts the search below the root (a target pressure above zero; below it there is
// no such root).
constexpr double kEtaFloor = 1e-10;
inline double below_zero(double eta, double pc, double P) {
  return eta == kEtaFloor && P > 0 ? eta * (P / pc) : kEtaFloor;
}

// The Newton search of densiter with its per-search factors formed by the caller
// (taken into a local copy: the loop then reads them where no store write can reach).
template <int N>
void newton(int n, const double* x, double T, double P, const double* D, double zeta2r, double c, const double* eps,
            double m2es3, double m2e2s3, const double* pre, const SearchConsts& factors, double& eta,
            std::string& msg, double start, int k0) {
  const SearchConsts consts = factors;
  for (int k = k0;; ++k) {
    double pc = 0, p1 = 0, p2 = 0;
    // P'' is needed on the unstable branch only: evaluated again there in full.
    p_eta<false, N>(n, x, T, eta, D, zeta2r, c, eps, m2es3, m2e2s3, pre, consts, pc, p1, p2);
    const double r = pc / P - 1;
    if (p1 < 0 && k < 100) {  // mechanically unstable branch: move without a Newton step
      p_eta<true, N>(n, x, T, eta, D, zeta2r, c, eps, m2es3, m2e2s3, pre, consts, pc, p1, p2);
      if (r > 0 && p2 > 0)
        eta = 0.001;
      else if (r < 0 && p2 < 0)
        eta = 0.5;
      else if (eta == start)
        eta = eta + 0.1;
      else
        eta = (eta + start) / 2;
      continue;
    }
    const double step = (pc - P) / p1;  // r / (P1 / P)
    const double next = eta - step;
    eta = next > 0.9 ? 0.6 : (next <= 0 ? below_zero(eta, pc, P) : next);
    if (k > 100) {
      msg = kNoConvergence;
      return;
    }
    if (std::fabs(step) < 1e-12 || std::fabs(r) < 1e-9) {
      msg = "No errors";
      return;
    }
  }
}

}  // namespace

void densiter(int n, const double* x, double T, double P, const double* D, double zeta0r, double zeta1r,
              double zeta2r, double c, const double* eps, double m2es3, double m2e2s3, const double* pre,
              double& eta, std::string& msg) {
  SearchConsts consts;
  search_consts(n, x, T, zeta0r, zeta1r, zeta2r, c, consts);
  (n == 1 ? newton<1> : newton<0>)(n, x, T, P, D, zeta2r, c, eps, m2es3, m2e2s3, pre, consts, eta, msg, eta, 1);
}

namespace {

// The per-search factors of `terms` (both searches of calc_rho use the same).
SearchConsts terms_consts;

// terms and terms_consts for composition x at T.
void prepare_search(int n, const double* x, double T) {
  prepare_terms(n, x, T, terms);
  search_consts(n, x, T, terms.zeta0r, terms.zeta1r, terms.zeta2r, terms.c, terms_consts);
}

// One, two and three components with the count known to the compiler (the loops
// over the components unrolled; the same operations in the same order).
auto newton_of(int n) { return n == 1 ? newton<1> : n == 2 ? newton<2> : n == 3 ? newton<3> : newton<0>; }

// One search from `start` with the prepared terms; the packing fraction reached.
double search(int n, const double* x, double T, double P, double start, std::string& msg) {
  double eta = start;
  newton_of(n)(n, x, T, P, terms.D, terms.zeta2r, terms.c, terms.eps, terms.m2es3, terms.m2e2s3, terms.pre,
               terms_consts, eta, msg, start, 1);
  return eta;
}

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool same_bits(int n, const double* a, const double* b) {
  for (int i = 0; i < n; ++i)
    if (!same_bits(a[i], b[i])) return false;
  return true;
}

// How one search stands between its pressure evaluations (the state of newton's loop).
struct Lane {
  double eta, start;
  int k = 1;
  const char* msg = nullptr;  // set when the search has ended
};

// newton's loop body after the evaluation P(eta) = pc, P'(eta) = p1 of lane L
// searching on terms t with factors f; true when the search has ended (the same
// steps in the same order as newton).
template <int N>
[[gnu::noinline]] void unstable_step(Lane& L, int n, const double* x, double T, const DensityTerms& t,
                                     const SearchConsts& f, double r) {
  double pc = 0, p1 = 0, p2 = 0;
  p_eta<true, N, true>(n, x, T, L.eta, t.D, t.zeta2r, t.c, t.eps, t.m2es3, t.m2e2s3, t.pre, f, pc, p1, p2);
  if (r > 0 && p2 > 0)
    L.eta = 0.001;
  else if (r < 0 && p2 < 0)
    L.eta = 0.5;
  else if (L.eta == L.start)
    L.eta = L.eta + 0.1;
  else
    L.eta = (L.eta + L.start) / 2;
  ++L.k;
}

// newton's loop body for lane L after the evaluation P(eta) = pc, P'(eta) = p1 at
// its packing fraction, searching on terms t with factors f, with r = pc/P - 1,
// step = (pc - P)/p1 and the next packing fraction `next` (clamped) formed for
// every lane at once by the expressions of newton (the same operations, so the
// same bits); true when the search has ended.
template <int N>
[[gnu::always_inline]] inline bool lane_step(Lane& L, int n, const double* x, double T, const DensityTerms& t,
                                             const SearchConsts& f, double r, double p1, double step, double next) {
  if (p1 < 0 && L.k < 100) {  // mechanically unstable branch: move without a Newton step
    unstable_step<N>(L, n, x, T, t, f, r);
    return false;
  }
  L.eta = next;
  if (L.k > 100) {
    L.msg = kNoConvergence.data();
    return true;
  }
  if (std::fabs(step) < 1e-12 || std::fabs(r) < 1e-9) {
    L.msg = "No errors";
    return true;
  }
  ++L.k;
  return false;
}

// r, step and the clamped next packing fraction of lane_step for all lanes.
template <class V>
[[gnu::always_inline]] inline void lane_newton(V eta, V pc, V p1, double P, V& r, V& step, V& next) {
  const V zero{};
  r = pc / P - 1.0;
  step = (pc - P) / p1;
  const V e = eta - step;
  const V floor = P > 0 ? (eta == kEtaFloor ? eta * (P / pc) : zero + kEtaFloor) : zero + kEtaFloor;
  next = e > 0.9 ? zero + 0.6 : (e <= 0.0 ? floor : e);
}

// The searches from 0.7 and from 1e-5 with the prepared terms of a mixture without
// association, polar terms or the simplified variant: evaluated side by side (one
// lane each) while both run, the one left then alone. Each ends where its search
// alone ends, bit for bit.
template <int N>
void search_pair(int n, const double* x, double T, double P, double& eta_l, std::string& msg_l, double& eta_v,
                 std::string& msg_v) {
  Lane a{0.7, 0.7}, b{1e-5, 1e-5};
  LaneConsts<Pair> k;
  fill_lanes(k, 0, 2, n, terms, terms_consts);
  bool done_a = false, done_b = false;
  while (!done_a && !done_b) {
    const Pair eta{a.eta, b.eta};
    Pair pc, p1, r, step, next;
    p_eta_lanes<N>(n, eta, k, pc, p1);
    lane_newton(eta, pc, p1, P, r, step, next);
    done_a = lane_step<N>(a, n, x, T, terms, terms_consts, r[0], p1[0], step[0], next[0]);
    done_b = lane_step<N>(b, n, x, T, terms, terms_consts, r[1], p1[1], step[1], next[1]);
  }
  for (Lane* L : {&a, &b}) {
    std::string& msg = L == &a ? msg_l : msg_v;
    if (L->msg) {
      msg = L->msg;
    } else {
      newton<N>(n, x, T, P, terms.D, terms.zeta2r, terms.c, terms.eps, terms.m2es3, terms.m2e2s3, terms.pre,
                terms_consts, L->eta, msg, L->start, L->k);
    }
  }
  eta_l = a.eta;
  eta_v = b.eta;
}

// Searches made ahead of their calc_rho(-1) calls (prefetch_searches): both
// searches of each of two or three compositions at one (T, P), with how they ended.
struct Prefetched {
  bool filled = false;
  int n = 0;
  double x[kN];
  double T = 0, P = 0, c = 0;  // c of the composition's terms
  double eta[2] = {0, 0};
  const char* msg[2] = {nullptr, nullptr};
};
constexpr int kAhead = 3;
Prefetched prefetched[kAhead];
DensityTerms lane_terms[kAhead];  // each composition's terms (large: kept, not on the stack)
SearchConsts lane_consts[kAhead];

using Quad = double __attribute__((vector_size(32)));

// The 2 count searches L (L[2c] from the liquid start and L[2c + 1] from the
// vapour start for composition x[c]) side by side in the four lanes of a vector:
// the liquid-start searches (the longer ones) first, and a lane whose search has
// ended takes the next one waiting; a lane with none left is carried along
// unread. Each search ends where it ends alone, bit for bit.
template <int N>
[[gnu::target("avx")]] void search_quad(int n, int count, const double* const* x, double T, double P, Lane* L) {
  constexpr int kLanes = 4;
  int order[2 * kAhead], total = 0;
  for (int start = 0; start < 2; ++start)
    for (int c = 0; c < count; ++c) order[total++] = 2 * c + start;
  LaneConsts<Quad> k;
  Quad eta;
  int slot[kLanes], next = 0, running = 0;
  auto take = [&](int j) {  // lane j takes the next search waiting, or none
    if (next < total) {
      const int s = order[next++], c = s / 2;
      slot[j] = s;
      fill_lanes(k, j, j + 1, n, lane_terms[c], lane_consts[c]);
      eta[j] = L[s].eta;
      ++running;
    } else {
      slot[j] = -1;
    }
  };
  for (int j = 0; j < kLanes; ++j) {
    take(j);
    if (slot[j] < 0) {  // a copy of lane 0, never read
      fill_lanes(k, j, j + 1, n, lane_terms[0], lane_consts[0]);
      eta[j] = eta[0];
    }
  }
  while (running > 0) {
    Quad pc, p1, r, step, to;
    p_eta_lanes<N>(n, eta, k, pc, p1);
    lane_newton(eta, pc, p1, P, r, step, to);
    // Most steps of most lanes are plain Newton steps: no lane on the unstable
    // branch, none ending, none near the step limit. Then each lane takes its
    // step as lane_step would, without asking one by one. (|v| < t as two
    // comparisons: the same answer as fabs(v) < t, NaN included.)
    const auto other = (p1 < 0.0) | ((step < 1e-12) & (step > -1e-12)) | ((r < 1e-9) & (r > -1e-9));
    bool plain = true;
    for (int j = 0; j < kLanes; ++j)
      if (slot[j] >= 0 && (other[j] != 0 || L[slot[j]].k >= 99)) plain = false;
    if (plain) {
      eta = to;
      for (int j = 0; j < kLanes; ++j)
        if (slot[j] >= 0) {
          L[slot[j]].eta = to[j];
          ++L[slot[j]].k;
        }
      continue;
    }
    for (int j = 0; j < kLanes; ++j) {
      const int s = slot[j];
      if (s < 0) continue;
      Lane& lane = L[s];
      if (lane_step<N>(lane, n, x[s / 2], T, lane_terms[s / 2], lane_consts[s / 2], r[j], p1[j], step[j], to[j])) {
        --running;
        take(j);
      } else {
        eta[j] = lane.eta;
      }
    }
  }
}

const Prefetched* prefetched_of(int n, const double* x, double T, double P) {
  for (const Prefetched& f : prefetched)
    if (f.filled && f.n == n && same_bits(f.T, T) && same_bits(f.P, P) && same_bits(n, f.x, x)) return &f;
  return nullptr;
}

// Newton steps from kDenseRetry that keep to the dense side: given up where the
// pressure falls with density, where a step would reach `floor` or below, or after
// 100 evaluations; a step beyond close packing is halved towards it.
template <int N>
bool dense_newton(int n, const double* x, double T, double P, const DensityTerms& t, const SearchConsts& f,
                  double floor, double& eta) {
  double e = kDenseRetry;
  for (int k = 1; k <= 100; ++k) {
    double pc = 0, p1 = 0, p2 = 0;
    p_eta<false, N>(n, x, T, e, t.D, t.zeta2r, t.c, t.eps, t.m2es3, t.m2e2s3, t.pre, f, pc, p1, p2);
    if (!(p1 > 0)) return false;
    const double r = pc / P - 1, step = (pc - P) / p1;
    double next = e - step;
    if (!(next > floor)) return false;
    if (next > kClosePackingEta) next = (e + kClosePackingEta) / 2;
    e = next;
    if (std::fabs(step) < 1e-12 || std::fabs(r) < 1e-9) {
      eta = e;
      return true;
    }
  }
  return false;
}

// At low temperatures the equation of state forms a second loop beyond close
// packing, and the search from the liquid start can end on a root there. Such a
// root is no state of the fluid: the search runs again from kDenseRetry, below
// that loop. False (msg kClosePacking, eta the first search's) when no root
// below close packing is reached. Near that loop the pressure also flattens, and
// the first Newton step from the liquid start can leave the dense side for a
// gas-like root although the fluid has a liquid root, or wander on the unstable
// branch below that loop to the end of the search: a liquid-start search
// (`liquid`) that ends below kGasLikeEta or unconverged takes the dense root where
// there is one.
bool physical_after(int n, const double* x, double T, double P, double& eta, std::string& msg, bool liquid) {
  if (liquid && (eta < kGasLikeEta || msg != "No errors")) {
    const bool gas_like = eta < kGasLikeEta;
    if (dense_root(n, x, T, P, terms, gas_like ? eta : 0.0, eta)) {
      msg = "No errors";
      return true;
    }
    if (gas_like) return true;
  }
  if (!(eta > kClosePackingEta)) return true;
  std::string retry_msg;
  const double retry = search(n, x, T, P, kDenseRetry, retry_msg);
  if (retry <= kClosePackingEta && retry_msg == "No errors") {
    eta = retry;
    msg = retry_msg;
    return true;
  }
  msg = kClosePacking;
  return false;
}

// A search from `start` and that check.
bool physical_search(int n, const double* x, double T, double P, double start, double& eta, std::string& msg) {
  eta = search(n, x, T, P, start, msg);
  return physical_after(n, x, T, P, eta, msg, start == 0.7);
}

// How the two searches of the request's feed ended (see FeedSearches).
struct Feed {
  bool open = false, filled = false;
  int n = 0;
  double x[kN];
  double T = 0, P = 0, c = 0;
  double eta[2] = {0, 0};
  std::string msg[2];
  // ln phi of the same composition at (T, P) and the density rho.
  bool has_lnphi = false;
  double rho = 0;
  double lnphi[kN];
};
Feed feed;

// The kept search of `phase` for the store's composition at (T, P), or null.
const Feed* feed_of(double T, double P) {
  const Feed& f = feed;
  if (!f.filled || f.n != store.n || !same_bits(f.T, T) || !same_bits(f.P, P) ||
      !same_bits(f.n, f.x, store.z.data()))
    return nullptr;
  return &f;
}

}  // namespace

FeedSearches::FeedSearches() {
  feed.open = true;
  feed.filled = feed.has_lnphi = false;
}

FeedSearches::~FeedSearches() {
  feed.open = false;
  feed.filled = feed.has_lnphi = false;
}

void forget_feed_searches() { feed.filled = feed.has_lnphi = false; }

void keep_feed_lnphi(int n, const double* x, double T, double P, double rho, const double* lnphi) {
  Feed& f = feed;
  if (!f.filled || f.has_lnphi || f.n != n || !same_bits(f.T, T) || !same_bits(f.P, P) || !same_bits(n, f.x, x))
    return;
  f.has_lnphi = true;
  f.rho = rho;
  std::copy(lnphi, lnphi + n, f.lnphi);
}

bool feed_lnphi(int n, const double* x, double T, double P, double rho, double* lnphi) {
  const Feed& f = feed;
  if (!f.has_lnphi || f.n != n || !same_bits(f.rho, rho) || !same_bits(f.T, T) || !same_bits(f.P, P) ||
      !same_bits(n, f.x, x))
    return false;
  std::copy(f.lnphi, f.lnphi + n, lnphi);
  return true;
}

bool feed_searches_open() { return feed.open; }

bool prefetch_possible(int n) {
  static const bool quad = __builtin_cpu_supports("avx");
  return quad && n >= 2 && !store.is_assoc && !store.is_polar && !store.is_simp;
}

bool prefetch_searches(int n, int count, const double* const* x, double T, double P) {
  if (!prefetch_possible(n) || count < 1 || count > kAhead) return false;
  bool made = true;
  for (int c = 0; c < count; ++c) made = made && prefetched_of(n, x[c], T, P) != nullptr;
  if (made) return true;
  forget_prefetched_searches();
  // The first composition's terms formed last: its calc_rho comes first and finds
  // the temperature level of its composition formed.
  for (int c = count - 1; c >= 0; --c) {
    DensityTerms& t = lane_terms[c];
    prepare_terms(n, x[c], T, t);
    search_consts(n, x[c], T, t.zeta0r, t.zeta1r, t.zeta2r, t.c, lane_consts[c]);
  }
  Lane L[2 * kAhead];
  for (int j = 0; j < 2 * count; ++j) L[j] = j % 2 == 0 ? Lane{0.7, 0.7} : Lane{1e-5, 1e-5};
  (n == 2 ? search_quad<2> : n == 3 ? search_quad<3> : search_quad<0>)(n, count, x, T, P, L);
  for (int c = 0; c < count; ++c) {
    Prefetched& f = prefetched[c];
    f.filled = true;
    f.n = n;
    std::copy(x[c], x[c] + n, f.x);
    f.T = T;
    f.P = P;
    f.c = lane_terms[c].c;
    for (int j = 0; j < 2; ++j) {
      f.eta[j] = L[2 * c + j].eta;
      f.msg[j] = L[2 * c + j].msg;
    }
  }
  return true;
}

bool dense_root(int n, const double* x, double T, double P, const DensityTerms& t, double floor, double& eta) {
  SearchConsts f;
  search_consts(n, x, T, t.zeta0r, t.zeta1r, t.zeta2r, t.c, f);
  return (n == 1 ? dense_newton<1> : dense_newton<0>)(n, x, T, P, t, f, floor, eta);
}

void forget_prefetched_searches() {
  for (Prefetched& f : prefetched) f.filled = false;
}

void calc_v(double T, double P, int phase, double& v, std::string& msg) {
  if (phase != 1 && phase != 2) {
    v = -8888.8;
    msg = kUnknownPhase;
    return;
  }
  const int n = store.n;
  const double* z = store.z.data();
  if (const Feed* f = feed.open ? feed_of(T, P) : nullptr) {
    msg = f->msg[phase - 1];
    v = 6.022045e-7 / (f->eta[phase - 1] * f->c);
    return;
  }
  prepare_search(n, z, T);
  double eta = 0;
  physical_search(n, z, T, P, phase == 1 ? 0.7 : 1e-5, eta, msg);
  v = 6.022045e-7 / (eta * terms.c);
}

void calc_rho(int n, const double* x, double T, double P, int phase, double& rho) {
  RootParts parts;
  calc_rho(n, x, T, P, phase, rho, parts);
}

void calc_rho(int n, const double* x, double T, double P, int phase, double& rho, RootParts& parts) {
  parts.has_a = parts.has_ak = false;
  if (phase != 1 && phase != 2 && phase != -1) {
    rho = -8888.8;
    return;
  }
  std::string msg;
  // Searches made ahead need no terms here but for a search again beyond close
  // packing (the routines at the roots form what they need themselves).
  const Prefetched* ahead = phase == -1 ? prefetched_of(n, x, T, P) : nullptr;
  if (!ahead) prepare_search(n, x, T);
  double eta = 0;
  if (phase != -1) {
    physical_search(n, x, T, P, phase == 1 ? 0.7 : 1e-5, eta, msg);
    rho = eta * terms.c;
    return;
  }
  const double c = ahead ? ahead->c : terms.c;
  std::string msg2;
  double eta_v = 0;
  if (ahead) {
    eta = ahead->eta[0];
    msg = ahead->msg[0];
    eta_v = ahead->eta[1];
    msg2 = ahead->msg[1];
    if (eta > kClosePackingEta || eta_v > kClosePackingEta || eta < kGasLikeEta || msg != "No errors")
      prepare_search(n, x, T);
    physical_after(n, x, T, P, eta, msg, true);
    physical_after(n, x, T, P, eta_v, msg2, false);
  } else if (n >= 2 && !store.is_assoc && !store.is_polar && !store.is_simp) {
    // Both searches side by side, then the close-packing check of each.
    auto* pair = n == 2 ? search_pair<2> : n == 3 ? search_pair<3> : search_pair<0>;
    pair(n, x, T, P, eta, msg, eta_v, msg2);
    physical_after(n, x, T, P, eta, msg, true);
    physical_after(n, x, T, P, eta_v, msg2, false);
  } else {
    physical_search(n, x, T, P, 0.7, eta, msg);
    physical_search(n, x, T, P, 1e-5, eta_v, msg2);
  }
  const double eta1 = eta, r1 = eta * c;
  eta = eta_v;
  const double r2 = eta * c;
  if (feed.open && !feed.filled && n == store.n && same_bits(n, x, store.z.data())) {
    Feed& f = feed;
    f.filled = true;
    f.n = n;
    std::copy(x, x + n, f.x);
    f.T = T;
    f.P = P;
    f.c = c;
    f.eta[0] = eta1;
    f.eta[1] = eta;
    f.msg[0] = msg;
    f.msg[1] = msg2;
  }
  // Both searches ended on the same root (the same bits): it is the answer
  // whichever way the comparison below goes, so its Gibbs energy is not needed.
  if (std::bit_cast<std::uint64_t>(r1) == std::bit_cast<std::uint64_t>(r2)) {
    rho = r2;
    return;
  }
  // sum x_i ln phi_i at each root; for fractions that sum to 1 it is a + Z - 1 - ln Z
  // (the composition derivatives of a cancel), which needs no composition derivatives.
  double sx = 0;
  for (int i = 0; i < n; ++i) sx += x[i];
  // Each root's a (and da/dx where formed), handed on with the root chosen.
  RootParts at[2];
  auto gibbs = [&](double r, RootParts& part) {
    if (sx == 1) {
      // Z and a from one preparation: the blocks of a are among those of Z, with
      // I1 from the same integral routine (a is then the value calc_a returns).
      using namespace calc_a_module;
      ZBlocks zb;
      ABlocks ab;
      int flag = 0;
      double a = 0, Z = 0;
      calc_z_prep(n, x, 0, T, r, zb, flag);
      calc_z_base(n, x, 0, r, zb, Z);
      take_shared_blocks(n, zb, store.is_simp, store.is_assoc, ab);
      ab.I1 = zb.I1;
      ab.I2 = zb.I2;
      ab.A2 = zb.A2;
      ab.A3 = zb.A3;
      calc_a_base(n, x, r, ab, a);
      part.has_a = true;
      part.a = a;
      return a + Z - 1 - std::log(Z);
    }
    double l[fluid_module::kMaxComp], s = 0;
    calc_lnphi_module::calc_lnphi_rho(n, x, T, r, l, part.a, part.ak);
    part.has_a = part.has_ak = true;
    for (int i = 0; i < n; ++i) s += x[i] * l[i];
    return s;
  };
  const double s1 = gibbs(r1, at[0]), s2 = gibbs(r2, at[1]);
  rho = s2 <= s1 ? r2 : r1;  // a tie goes to the vapour-like root
  parts = at[s2 <= s1 ? 1 : 0];
}

}  // namespace calc_vrho_module
