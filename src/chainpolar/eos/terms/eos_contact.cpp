// Hard-sphere contact values g_ij with their density, temperature, composition
// and mixed derivatives.
#include <array>

#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/fluid_module.hpp"
#include "common/jet.hpp"

namespace eos_base {

namespace {

// Size of the stack buffers of the density and composition routines; n has to stay within it.
constexpr int kMax = fluid_module::kMaxComp;

// The reduced diameter D through which a pair enters g. Equal diameters give d / 2: 4 and 4 give
// 16 / 8 = 2, as do 3 and 6 with 18 / 9.
double pair_d(const double* d, int i, int j) { return d[i] * d[j] / (d[i] + d[j]); }

// k-th eta-derivative (k = 1..4) of the one-component contact value s^3 (1 - eta/2).
double pure_eta_derivative(int k, double eta) {
  // Each case is the previous one differentiated and brought back to a single power of s: 4 s^5
  // (2.5 - eta) - s^4 = 3 s^5 (3 - eta). Any k outside 1..3 takes the fourth-order formula.
  const double s = 1 / (1 - eta);
  const double s2 = s * s, s4 = s2 * s2;
  switch (k) {
    case 1: return s4 * (2.5 - eta);
    case 2: return 3 * s4 * s * (3 - eta);
    case 3: return 6 * s4 * s2 * (7 - 2 * eta);
    default: return 60 * s4 * s2 * s * (4 - eta);
  }
}

// Packing-fraction form of order k into out (whole matrix, or the selected element).
void contact_eta(int n, int icomp, const double* d, double zeta2, double eta, int k, double* out) {
  // icomp counts from 1; 0 asks for the whole matrix. In the single-element case d and zeta2 go
  // unread, since zeta3 = d zeta2 in a pure fluid reduces g to a function of eta, and the other
  // elements of out stay untouched.
  if (n == 1 || icomp >= 1) {
    const int i = n == 1 ? 0 : icomp - 1;
    out[i + n * i] = pure_eta_derivative(k, eta);
    return;
  }
  const double s = 1 / (1 - eta);
  // Composition and temperature are fixed here, so zeta2 grows in proportion to eta and zeta2 /
  // eta is a constant. That is what lets one formula serve all orders k; it also requires eta > 0.
  const double c = zeta2 * s / eta;
  // a and b come from differentiating eta s^2 and eta^2 s^3 k times. For d = 1, zeta2 = eta = 0.2
  // and k = 1: c = 1.25, a = 3.6, b = 1.1 and pre = 1.5625, so v = (0.625 * 4.15 + 1) * 1.5625 =
  // 5.615, the same as s^4 (2.5 - eta).
  const double a = 3 * (eta + k);
  const double b = 2 * c * (eta * eta + 2 * k * eta + k * (k - 1) / 2.0);
  // Builds k! s^(k+1); for k = 3 the loop gives 6 s^3 and the last factor follows after it.
  double pre = 1;
  for (int j = 1; j <= k; ++j) pre *= j * s;
  pre *= s;
  for (int i = 0; i < n; ++i)
    for (int j = i; j < n; ++j) {
      const double D = i == j ? 0.5 * d[i] : pair_d(d, i, j);
      const double v = (c * D * (D * b + a) + 1) * pre;
      out[i + n * j] = v;
      out[j + n * i] = v;
    }
}

// Multiplies the eta-derivative by eta^k, which equals rho^k times the k-th density derivative
// because eta is proportional to rho.
void contact_rho(int n, int icomp, const double* d, double zeta2, double eta, int k, double* out) {
  std::array<double, kMax * kMax> w;
  contact_eta(n, icomp, d, zeta2, eta, k, w.data());
  double ek = 1;
  for (int j = 0; j < k; ++j) ek *= eta;
  if (n == 1 || icomp >= 1) {
    // w is uninitialised apart from this one element, so the full copy below must not run in this
    // case.
    const int i = n == 1 ? 0 : icomp - 1;
    out[i + n * i] = w[i + n * i] * ek;
    return;
  }
  for (int e = 0; e < n * n; ++e) out[e] = w[e] * ek;
}

// The temperature jets are common::Jet<K>, cut after the order K a routine
// returns.
template <int K>
using TJet = common::Jet<K>;

// Temperature jets of the inputs of one pair.
template <int K>
struct PairJets {
  // s is 1 / (1 - eta), z2 is zeta2 and D the reduced diameter of the pair, each carried with its
  // temperature derivatives.
  TJet<K> s, z2, eta, D;
};

// Null d2d or d3d count as zero derivatives, which is right as long as K stops below the order
// left out. The quotient and product rules for D and s are left to the jet arithmetic.
template <int K>
PairJets<K> pair_jets(const double* d, const double* dd, const double* d2d, const double* d3d, int i, int j,
                      const TJet<K>& z2, const TJet<K>& eta) {
  auto dj = [&](int k) { return TJet<K>(d[k], dd[k], d2d ? d2d[k] : 0, d3d ? d3d[k] : 0); };
  const TJet<K> di = dj(i), djj = dj(j);
  return {recip(1.0 + (-1.0) * eta), z2, eta, di * djj * recip(di + djj)};
}

template <int K>
TJet<K> g_jet(const PairJets<K>& p) {
  // Same expression as in calc_gij, multiplied out: s + 3 D zeta2 s^2 + 2 D^2 zeta2^2 s^3. A
  // change to one has to be made in the other.
  const TJet<K> s2 = p.s * p.s;
  return p.s + 3.0 * (p.D * p.z2 * s2) + 2.0 * (p.D * p.D * p.z2 * p.z2 * s2 * p.s);
}

// d g / d eta and d2 g / d eta2 at constant temperature, as jets in temperature.
template <int K>
TJet<K> g_eta_jet(const PairJets<K>& p) {
  // The k = 1 case of contact_eta in jet form. zeta2 / eta was held fixed for the eta-derivative
  // but does change with temperature, so c must be a jet too.
  const TJet<K> c = p.z2 * p.s * recip(p.eta);
  const TJet<K> cd = c * p.D;
  return p.s * p.s * (1.0 + 3.0 * (cd * (1.0 + p.eta)) + 2.0 * (cd * cd * p.eta * (2.0 + p.eta)));
}
template <int K>
TJet<K> g_etaeta_jet(const PairJets<K>& p) {
  // The k = 2 case of contact_eta; the leading 2 is its k!.
  const TJet<K> c = p.z2 * p.s * recip(p.eta);
  const TJet<K> a = 3.0 * (2.0 + p.eta);
  const TJet<K> b = 2.0 * (c * (p.eta * p.eta + 4.0 * p.eta + 1.0));
  return 2.0 * ((c * p.D * (p.D * b + a) + 1.0) * p.s * p.s * p.s);
}

template <int K, class F>
void fill_pairs_t(int n, const double* d, const double* dd, const double* d2d, const double* d3d, const TJet<K>& z2,
                  const TJet<K>& eta, double* out, F&& value) {
  // value is called for i >= j and the result mirrored, so matrices that the callers' lambdas
  // read, such as g_tt or P, are read in that triangle alone.
  for (int j = 0; j < n; ++j)
    for (int i = j; i < n; ++i) {
      const double v = value(pair_jets<K>(d, dd, d2d, d3d, i, j, z2, eta), i, j);
      out[i + n * j] = v;
      out[j + n * i] = v;
    }
}

}  // namespace

// Contact value itself. zeta3 is the packing fraction and must stay below 1; icomp follows the
// same rule as in contact_eta.
void calc_gij(int n, int icomp, const double* d, double zeta2, double zeta3, double* g) {
  const double eta = zeta3;
  const double s = 1 / (1 - eta);
  if (n == 1 || icomp >= 1) {
    const int i = n == 1 ? 0 : icomp - 1;
    g[i + n * i] = s * s * s * (1 - 0.5 * eta);
    return;
  }
  const double Z = zeta2 * s;
  for (int i = 0; i < n; ++i)
    for (int j = i; j < n; ++j) {
      const double D = i == j ? 0.5 * d[i] : pair_d(d, i, j);
      // For diameters 3 and 6 (D = 2), eta = 0.2 and Z = 0.1: (0.2 * 3.4 + 1) * 1.25 = 2.1.
      const double v = (Z * D * (2 * D * Z + 3) + 1) * s;
      g[i + n * j] = v;
      g[j + n * i] = v;
    }
}

// These four differ just in the order k handed to contact_eta.
void calc_dgij_deta(int n, int icomp, const double* d, double z2, double z3, double* out) { contact_eta(n, icomp, d, z2, z3, 1, out); }
void calc_d2gij_deta2(int n, int icomp, const double* d, double z2, double z3, double* out) { contact_eta(n, icomp, d, z2, z3, 2, out); }
void calc_d3gij_deta3(int n, int icomp, const double* d, double z2, double z3, double* out) { contact_eta(n, icomp, d, z2, z3, 3, out); }
void calc_d4gij_deta4(int n, int icomp, const double* d, double z2, double z3, double* out) { contact_eta(n, icomp, d, z2, z3, 4, out); }
// The rho-scaled counterparts; calc_dgij_drho and calc_d2gij_drho2 give the matrices that suit the
// P and Q inputs of the temperature routines further down.
void calc_dgij_drho(int n, int icomp, const double* d, double z2, double z3, double* out) { contact_rho(n, icomp, d, z2, z3, 1, out); }
void calc_d2gij_drho2(int n, int icomp, const double* d, double z2, double z3, double* out) { contact_rho(n, icomp, d, z2, z3, 2, out); }
void calc_d3gij_drho3(int n, int icomp, const double* d, double z2, double z3, double* out) { contact_rho(n, icomp, d, z2, z3, 3, out); }
void calc_d4gij_drho4(int n, int icomp, const double* d, double z2, double z3, double* out) { contact_rho(n, icomp, d, z2, z3, 4, out); }

void calc_dgij_dt(int n, const double* d, const double* dd, double zeta2, double zeta3, double zeta2_t,
                  double eta_t, double* out) {
  // K = 1 ends the jets at the first derivative, so the null second and third diameter derivatives
  // have no effect.
  fill_pairs_t(n, d, dd, nullptr, nullptr, TJet<1>(zeta2, zeta2_t), TJet<1>(zeta3, eta_t), out,
               [](const PairJets<1>& p, int, int) { return g_jet(p).v[1]; });
}

void calc_d2gij_dt2(int n, const double* d, const double* dd, const double* d2d, double zeta2, double zeta3,
                    double zeta2_t, double eta_t, double zeta2_tt, double eta_tt, double* out) {
  // Jet entries go in and come out as plain derivatives, so v[2] is returned without a factorial.
  fill_pairs_t(n, d, dd, d2d, nullptr, TJet<2>(zeta2, zeta2_t, zeta2_tt), TJet<2>(zeta3, eta_t, eta_tt), out,
               [](const PairJets<2>& p, int, int) { return g_jet(p).v[2]; });
}

void calc_d3gij_dt3(int n, const double* d, const double* dd, const double* d2d, const double* d3d, double zeta2,
                    double zeta3, double zeta2_t, double eta_t, double zeta2_tt, double eta_tt, double zeta2_ttt,
                    double eta_ttt, const double* g_tt, double* out) {
  // 2 s eta' g'' (g'' as passed) plus the remaining terms of the third derivative.
  fill_pairs_t(n, d, dd, d2d, d3d, TJet<3>(zeta2, zeta2_t, zeta2_tt, zeta2_ttt), TJet<3>(zeta3, eta_t, eta_tt, eta_ttt),
               out, [&](const PairJets<3>& p, int i, int j) {
                 const TJet<3> g = g_jet(p);
                 // The two f terms cancel when g_tt is the output of calc_d2gij_dt2 at the same
                 // state, leaving g.v[3]; a g_tt from another state would shift the result by f
                 // times the difference.
                 const double f = 2 * p.s.v[0] * eta_t;
                 return f * g_tt[i + n * j] + (g.v[3] - f * g.v[2]);
               });
}

// Chain rule over zeta2 and eta with the diameters fixed, as D does not depend on composition. The
// last index of out is the component differentiated.
void calc_dgij_dx(int n, const double* d, double zeta2, double zeta3, const double* z2_k, const double* eta_k,
                  double* out) {
  const double s = 1 / (1 - zeta3), Z = zeta2 * s;
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const double D = pair_d(d, i, j);
        out[i + n * (j + n * k)] =
            s * s * (eta_k[k] + D * (3 * z2_k[k] + 6 * Z * eta_k[k]) + D * D * Z * (4 * z2_k[k] + 6 * Z * eta_k[k]));
      }
}

// Diagonal part of calc_dgij_dx in the same n*n*n layout; elements with i != j are not written.
void calc_dgii_dx(int n, const double* d, double zeta2, double zeta3, const double* z2_k, const double* eta_k,
                  double* out) {
  const double s = 1 / (1 - zeta3), Z = zeta2 * s;
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i) {
      const double D = pair_d(d, i, i);
      out[i + n * (i + n * k)] =
          s * s * (eta_k[k] + D * (3 * z2_k[k] + 6 * Z * eta_k[k]) + D * D * Z * (4 * z2_k[k] + 6 * Z * eta_k[k]));
    }
}

// zeta2 and eta are linear in x, so products of their first derivatives suffice. p33 and p23 are
// symmetric in k and l, and so is the result.
void calc_d2gij_dxdx(int n, const double* d, double zeta2, double zeta3, const double* z2_k, const double* eta_k,
                     double* out) {
  const double s = 1 / (1 - zeta3), Z = zeta2 * s, s3 = s * s * s;
  for (int l = 0; l < n; ++l)
    for (int k = 0; k < n; ++k) {
      const double p33 = eta_k[k] * eta_k[l], p23 = z2_k[k] * eta_k[l] + z2_k[l] * eta_k[k];
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const double D = pair_d(d, i, j);
          out[i + n * (j + n * (k + n * l))] =
              s3 * (2 * p33 + 6 * D * (p23 + 3 * Z * p33) + 4 * D * D * (z2_k[k] * z2_k[l] + 3 * Z * (p23 + 2 * Z * p33)));
        }
    }
}

// Needs g_xx from calc_d2gij_dxdx at the same state. Writing g_xx as s^3 H, the derivative of s^3
// gives 3 s eta_k[m] g_xx and the rest comes from H, which changes with x_m through Z.
void calc_d3gij_dxdxdx(int n, const double* d, double zeta2, double zeta3, const double* z2_k, const double* eta_k,
                       const double* g_xx, double* out) {
  const double s = 1 / (1 - zeta3), Z = zeta2 * s, s3 = s * s * s;
  const int n2 = n * n, n4 = n2 * n2;
  for (int m = 0; m < n; ++m) {
    // dZ/dx_m without its factor s, which is contained in the 3 s of the final line.
    const double am = z2_k[m] + Z * eta_k[m];
    for (int l = 0; l < n; ++l)
      for (int k = 0; k < n; ++k) {
        const double p33 = eta_k[k] * eta_k[l], p23 = z2_k[k] * eta_k[l] + z2_k[l] * eta_k[k];
        for (int j = 0; j < n; ++j)
          for (int i = 0; i < n; ++i) {
            const double D = pair_d(d, i, j);
            // Offset of (i, j, k, l) in g_xx; adding n4 * m extends it to the n^5 values of out.
            const int kl = i + n * j + n2 * (k + n * l);
            out[kl + n4 * m] = 3 * s * (eta_k[m] * g_xx[kl] + s3 * am * D * (6 * p33 + 4 * D * (4 * Z * p33 + p23)));
          }
      }
  }
}

// Writes dg/dx_k as a polynomial in D, s^2 eta_k + C D + F D^2, and differentiates it in
// temperature. A, B and E are the temperature derivatives of its three coefficients, computed once
// per k.
void calc_d2gij_dtdx(int n, const double* d, const double* dd, double zeta2, double zeta3, double zeta2_t,
                     double eta_t, const double* z2_k, const double* eta_k, const double* z2_tk,
                     const double* eta_tk, double* out) {
  const double s = 1 / (1 - zeta3), s2 = s * s, s3 = s2 * s, s4 = s3 * s;
  for (int k = 0; k < n; ++k) {
    const double A = s2 * (eta_tk[k] + 2 * s * eta_t * eta_k[k]);
    const double B = 3 * s2 * (2 * s * eta_t * z2_k[k] + z2_tk[k]) +
                     6 * s3 * (zeta2_t * eta_k[k] + zeta2 * eta_tk[k] + 3 * s * eta_t * zeta2 * eta_k[k]);
    const double C = 3 * s2 * z2_k[k] + 6 * s3 * zeta2 * eta_k[k];
    const double E = 4 * s3 * (zeta2_t * z2_k[k] + zeta2 * z2_tk[k] + 3 * s * eta_t * zeta2 * z2_k[k]) +
                     6 * s4 * zeta2 * (zeta2 * eta_tk[k] + 2 * eta_k[k] * (2 * s * zeta2 * eta_t + zeta2_t));
    const double F = 4 * s3 * zeta2 * z2_k[k] + 6 * s4 * zeta2 * zeta2 * eta_k[k];
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const double D = pair_d(d, i, j);
        const double sum = d[i] + d[j];
        // Derivative of d_i d_j / (d_i + d_j); for equal diameters it reduces to half of dd.
        const double Dt = (d[i] * d[i] * dd[j] + dd[i] * d[j] * d[j]) / (sum * sum);
        // The last term is the polynomial's slope in D times Dt, the part due to the segments
        // changing size with temperature.
        out[i + n * (j + n * k)] = A + B * D + E * D * D + (C + 2 * F * D) * Dt;
      }
  }
}

// Composition derivative of eta dg/deta. The factor eta is differentiated as well, which turns the
// constant term into eta_k s^3 (1 + eta) where dg/dx has eta_k s^2.
void calc_d2gij_drhodx(int n, const double* d, double zeta2, double zeta3, const double* z2_k, const double* eta_k,
                       double* out) {
  const double eta = zeta3, s = 1 / (1 - eta), Z = zeta2 * s, s3 = s * s * s;
  std::array<double, kMax> w0, w1, w2;
  for (int k = 0; k < n; ++k) {
    w0[k] = eta_k[k] * (1 + eta);
    w1[k] = 3 * (1 + eta) * z2_k[k] + 6 * (2 + eta) * Z * eta_k[k];
    w2[k] = Z * (4 * (eta + 2) * z2_k[k] + 6 * (eta + 3) * Z * eta_k[k]);
  }
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const double D = pair_d(d, i, j);
        out[i + n * (j + n * k)] = s3 * (w0[k] + w1[k] * D + w2[k] * D * D);
      }
}

// G has to be the output of calc_d2gij_drhodx at the same state: that result is s^3 times a
// polynomial in D, so the derivative of s^3 is 3 s eta_k[l] G.
void calc_d3gij_drhodxdx(int n, const double* d, double zeta2, double zeta3, const double* z2_k,
                         const double* eta_k, const double* G, double* out) {
  const double eta = zeta3, s = 1 / (1 - eta), Z = zeta2 * s, s3 = s * s * s;
  std::array<double, kMax * kMax> W0, W1, W2;
  for (int l = 0; l < n; ++l)
    for (int k = 0; k < n; ++k) {
      const int kl = k + n * l;
      // W0, W1 and W2 are the x_l-derivatives of w0, w1 and w2 in calc_d2gij_drhodx, so a change
      // there has to be repeated here.
      W0[kl] = eta_k[k] * eta_k[l];
      W1[kl] = 3 * z2_k[k] * eta_k[l] + 6 * s * eta_k[k] * ((eta + 2) * (z2_k[l] + Z * eta_k[l]) + zeta2 * eta_k[l]);
      W2[kl] = s * (Z * ((4 * (eta + 2) * z2_k[k] + 12 * (eta + 3) * Z * eta_k[k]) * eta_k[l] +
                         6 * eta_k[k] * (2 * (eta + 3) * z2_k[l] + zeta2 * eta_k[l])) +
                    4 * z2_k[k] * ((eta + 2) * z2_k[l] + zeta2 * eta_k[l]));
    }
  const int n2 = n * n;
  for (int l = 0; l < n; ++l)
    for (int k = 0; k < n; ++k)
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const double D = pair_d(d, i, j);
          const int kl = k + n * l;
          out[i + n * j + n2 * kl] = 3 * s * eta_k[l] * G[i + n * j + n2 * k] + s3 * (W0[kl] + W1[kl] * D + W2[kl] * D * D);
        }
}

// Temperature derivative of dg/deta without rho scaling, hence no extra matrix input.
void calc_d2gij_dtdeta(int n, const double* d, const double* dd, double zeta2, double zeta3, double zeta2_t,
                       double eta_t, double* out) {
  fill_pairs_t(n, d, dd, nullptr, nullptr, TJet<1>(zeta2, zeta2_t), TJet<1>(zeta3, eta_t), out,
               [](const PairJets<1>& p, int, int) { return g_eta_jet(p).v[1]; });
}

// Temperature derivative of eta dg/deta by the product rule. With P from calc_dgij_drho the second
// term is eta_t dg/deta; eta must not be zero.
void calc_d2gij_dtdrho(int n, const double* d, const double* dd, double zeta2, double zeta3, double zeta2_t,
                       double eta_t, const double* P, double* out) {
  const double eta = zeta3;
  fill_pairs_t(n, d, dd, nullptr, nullptr, TJet<1>(zeta2, zeta2_t), TJet<1>(zeta3, eta_t), out,
               [&](const PairJets<1>& p, int i, int j) { return eta * g_eta_jet(p).v[1] + (eta_t / eta) * P[i + n * j]; });
}

void calc_d3gij_dtdeta2(int n, const double* d, const double* dd, double zeta2, double zeta3, double zeta2_t,
                        double eta_t, double* out) {
  fill_pairs_t(n, d, dd, nullptr, nullptr, TJet<1>(zeta2, zeta2_t), TJet<1>(zeta3, eta_t), out,
               [](const PairJets<1>& p, int, int) { return g_etaeta_jet(p).v[1]; });
}

// The same for eta^2 d2g/deta2, whose factor contributes 2 eta eta_t. Q has to hold the scaled
// second derivative from calc_d2gij_drho2, so that dividing by eta leaves one power.
void calc_d3gij_dtdrho2(int n, const double* d, const double* dd, double zeta2, double zeta3, double zeta2_t,
                        double eta_t, const double* Q, double* out) {
  const double eta = zeta3;
  fill_pairs_t(n, d, dd, nullptr, nullptr, TJet<1>(zeta2, zeta2_t), TJet<1>(zeta3, eta_t), out,
               [&](const PairJets<1>& p, int i, int j) {
                 return eta * eta * g_etaeta_jet(p).v[1] + (2 * eta_t / eta) * Q[i + n * j];
               });
}

void calc_d3gij_dt2deta(int n, const double* d, const double* dd, const double* d2d, double zeta2, double zeta3,
                        double zeta2_t, double eta_t, double zeta2_tt, double eta_tt, double* out) {
  fill_pairs_t(n, d, dd, d2d, nullptr, TJet<2>(zeta2, zeta2_t, zeta2_tt), TJet<2>(zeta3, eta_t, eta_tt), out,
               [](const PairJets<2>& p, int, int) { return g_eta_jet(p).v[2]; });
}

// Second temperature derivative of P = eta dg/deta. P comes from calc_dgij_drho and P_t from
// calc_d2gij_dtdrho, both at this state, so those two run first.
void calc_d3gij_dt2drho(int n, const double* d, const double* dd, const double* d2d, double zeta2, double zeta3,
                        double zeta2_t, double eta_t, double zeta2_tt, double eta_tt, const double* P,
                        const double* P_t, double* out) {
  const double eta = zeta3;
  fill_pairs_t(n, d, dd, d2d, nullptr, TJet<2>(zeta2, zeta2_t, zeta2_tt), TJet<2>(zeta3, eta_t, eta_tt), out,
               [&](const PairJets<2>& p, int i, int j) {
                 const int e = i + n * j;
                 // P_t already contains eta_t dg/deta; the -2 eta_t^2 / eta term takes it out
                 // again, leaving eta g_eta,TT + 2 eta_t g_eta,T + eta_tt g_eta.
                 return eta * g_eta_jet(p).v[2] + (2 * eta_t * P_t[e] + (eta_tt - 2 * eta_t * eta_t / eta) * P[e]) / eta;
               });
}

}  // namespace eos_base
