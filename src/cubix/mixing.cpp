// Wong-Sandler mixing: cross term, excess-Gibbs models, the Q and D sums and the
// mixture a and b with their temperature and mole-number derivatives.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/notavail.hpp"
#include "cubix/cubix_eos.hpp"

using cubix::cx;
using cubix::R;
using cx_fluid_module::nc;

// Kept values are compared with the inputs they came from bit for bit.
namespace {

bool same_bits(double u, double v) { return std::bit_cast<std::uint64_t>(u) == std::bit_cast<std::uint64_t>(v); }

// Whether the first n values of u and v are the same.
bool same_bits(const double* u, const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!same_bits(u[i], v[i])) return false;
  return true;
}

// Whether the n x n blocks of two pair arrays are the same: element by element for a
// few components, else as whole rows of the store (where a difference beyond column n
// only costs a needless evaluation); a copy of the first n rows.
bool same_block(const double (*u)[nc], const double (*v)[nc], int n) {
  if (n > 4) return std::memcmp(u, v, sizeof(u[0]) * static_cast<std::size_t>(n)) == 0;
  for (int k = 0; k < n; ++k)
    if (!same_bits(u[k], v[k], n)) return false;
  return true;
}
void copy_block(double (*to)[nc], const double (*from)[nc], int n) {
  std::memcpy(to, from, sizeof(to[0]) * static_cast<std::size_t>(n));
}

}  // namespace

// ---------------------------------------------------------------------------------
namespace cx_crossover_module {

void calc_cij(const double* a, const double* b, double T, double* c) {
  const int n = cx.fluid.n;
  const double rt = R * T;
  double p[nc];
  for (int i = 0; i < n; ++i) p[i] = b[i] - a[i] / rt;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) c[i + j * n] = (1 - cx.fluid.k_ij[i][j]) * 0.5 * (p[i] + p[j]);
}

void calc_dcij_dt(const double* a, const double* da, double T, double* dc) {
  const int n = cx.fluid.n;
  const double f = 1 / (2 * R * T);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double s = a[i] + a[j], s1 = da[i] + da[j];
      dc[i + j * n] = (1 - cx.fluid.k_ij[i][j]) * f * (s / T - s1);
    }
}

void calc_d2cij_dt2(const double* a, const double* da, const double* d2a, double T, double* d2c) {
  const int n = cx.fluid.n;
  const double f = 1 / (2 * R * T);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double s = a[i] + a[j], s1 = da[i] + da[j], s2 = d2a[i] + d2a[j];
      d2c[i + j * n] = (1 - cx.fluid.k_ij[i][j]) * f * (-s2 + 2 * s1 / T - 2 * s / (T * T));
    }
}

void calc_d3cij_dt3(const double* a, const double* da, const double* d2a, const double* d3a, double T,
                    double* d3c) {
  const int n = cx.fluid.n;
  const double f = 1 / (2 * R * T);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double s = a[i] + a[j], s1 = da[i] + da[j], s2 = d2a[i] + d2a[j], s3 = d3a[i] + d3a[j];
      d3c[i + j * n] =
          (1 - cx.fluid.k_ij[i][j]) * f * (-s3 + 3 * s2 / T - 6 * s1 / (T * T) + 6 * s / (T * T * T));
    }
}

}  // namespace cx_crossover_module

// ---------------------------------------------------------------------------------
namespace cx_ge_lngamma_module {
namespace {

// NRTL: G_ki = exp(-alpha_ki tau_ki), S_i = sum_k x_k G_ki, eps_i = sum_k x_k G_ki tau_ki / S_i.
// G is computed again only when a parameter has changed since the last call (compared
// bit for bit: G is a function of the bits of tau and alpha): every mixing call of every
// iteration needs it, and its n^2 exponentials are most of their cost.
// tau_zero tells whether every tau_ki of the n components is zero.
const double (*nrtl_g(int n, bool& tau_zero))[nc] {
  const auto& f = cx.fluid;
  auto& c = cx.ab;
  const bool same = c.g_n == n && same_block(f.tau, c.g_tau, n) && same_block(f.alfa, c.g_alfa, n);
  if (!same) {
    copy_block(c.g_tau, f.tau, n);
    copy_block(c.g_alfa, f.alfa, n);
    bool zero = true;
    for (int k = 0; k < n; ++k)
      for (int i = 0; i < n; ++i) {
        c.g[k][i] = std::exp(-f.alfa[k][i] * f.tau[k][i]);
        zero = zero && f.tau[k][i] == 0;
      }
    c.g_tau_zero = zero;
    c.g_n = n;
    ++c.kept_epoch;
  }
  tau_zero = c.g_tau_zero;
  return c.g;
}

struct Nrtl {
  int n;
  const double (*G)[nc];  // G[k][i] = G_ki
  double S[nc], eps[nc];
  // All tau zero (an ideal solution, as hydrocarbon records have it) at a finite
  // composition with positive sums: every term of ln gamma and its derivatives is a
  // finite factor times a zero bracket (tau - eps), so they are zero without the sums.
  bool ideal = true;
  explicit Nrtl(const double* x) : n(cx.fluid.n) {
    const auto& f = cx.fluid;
    bool tau_zero = false;
    G = nrtl_g(n, tau_zero);
    // The sums over k for every i at once, each still summed from 0 in the order of k
    // (the first term added to 0 as the running sum would).
    double s[nc], c[nc];
    if (n > 0) {
      for (int i = 0; i < n; ++i) s[i] = 0.0 + x[0] * G[0][i];
      for (int k = 1; k < n; ++k) {
        const double xk = x[k];
        for (int i = 0; i < n; ++i) s[i] += xk * G[k][i];
      }
      if (!tau_zero) {
        for (int i = 0; i < n; ++i) c[i] = 0.0 + x[0] * G[0][i] * f.tau[0][i];
        for (int k = 1; k < n; ++k) {
          const double xk = x[k];
          for (int i = 0; i < n; ++i) c[i] += xk * G[k][i] * f.tau[k][i];
        }
      }
    }
    ideal = tau_zero;
    for (int i = 0; i < n; ++i) {
      // With every tau zero and every term x_k G_ki finite (as a finite S_i shows, a
      // sum that an infinite or undefined term would leave infinite or undefined),
      // the sum of x_k G_ki tau_ki is +0 term by term; otherwise it is summed.
      double ci = tau_zero ? 0.0 : c[i];
      if (tau_zero && !std::isfinite(s[i]))
        for (int k = 0; k < n; ++k) ci += x[k] * G[k][i] * f.tau[k][i];
      S[i] = s[i];
      eps[i] = ci / s[i];
      ideal = ideal && std::isfinite(x[i]) && s[i] > 0 && std::isfinite(s[i]) && eps[i] == 0;
    }
  }
  // The sums that calc_abmix kept (see kept_nrtl).
  Nrtl(const cx_ab_module::Cache& c) : n(c.kept_n), G(c.g), ideal(c.nrtl_ideal) {
    for (int i = 0; i < n; ++i) {
      S[i] = c.nrtl_s[i];
      eps[i] = c.nrtl_eps[i];
    }
  }
  double t(int a, int b) const { return cx.fluid.tau[a][b]; }
};

double nrtl_gert(const Nrtl& m, const double* x) {
  double g = 0;
  for (int i = 0; i < m.n; ++i) g += x[i] * m.eps[i];
  return g;
}

void nrtl_lngamma(const Nrtl& m, const double* x, double* lngamma) {
  if (m.ideal) {
    for (int i = 0; i < m.n; ++i) lngamma[i] = 0;
    return;
  }
  for (int i = 0; i < m.n; ++i) {
    double s = m.eps[i];
    for (int j = 0; j < m.n; ++j) s += x[j] * m.G[i][j] / m.S[j] * (m.t(i, j) - m.eps[j]);
    lngamma[i] = s;
  }
}

void nrtl_dlngamma(const Nrtl& m, const double* x, double* dlngamma) {
  const int n = m.n;
  if (m.ideal) {
    for (int k = 0; k < n * n; ++k) dlngamma[k] = 0;
    return;
  }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      double v = m.G[j][i] / m.S[i] * (m.t(j, i) - m.eps[i]) + m.G[i][j] / m.S[j] * (m.t(i, j) - m.eps[j]);
      for (int k = 0; k < n; ++k)
        v -= x[k] * m.G[i][k] * m.G[j][k] / (m.S[k] * m.S[k]) * (m.t(i, k) + m.t(j, k) - 2 * m.eps[k]);
      dlngamma[i + j * n] = v;
    }
}

void nrtl_d2lngamma(const Nrtl& m, const double* x, double* d2lngamma) {
  const int n = m.n;
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        double v = -m.G[j][i] * m.G[k][i] / (m.S[i] * m.S[i]) * (m.t(j, i) + m.t(k, i) - 2 * m.eps[i]) -
                   m.G[i][j] * m.G[k][j] / (m.S[j] * m.S[j]) * (m.t(i, j) + m.t(k, j) - 2 * m.eps[j]) -
                   m.G[i][k] * m.G[j][k] / (m.S[k] * m.S[k]) * (m.t(i, k) + m.t(j, k) - 2 * m.eps[k]);
        for (int l = 0; l < n; ++l)
          v += 2 * x[l] * m.G[i][l] * m.G[j][l] * m.G[k][l] / (m.S[l] * m.S[l] * m.S[l]) *
               (m.t(i, l) + m.t(j, l) + m.t(k, l) - 3 * m.eps[l]);
        d2lngamma[i + j * n + k * n * n] = v;
      }
}

// UNIQUAC with the coordination number 10. The interaction factors are taken at
// the pair's parameter temperature tbin with R = 1.98721 (energies in cal/mol),
// so that gE/RT, like the NRTL form, does not depend on the state temperature.
struct Uniquac {
  int n;
  double X = 0, Rs = 0, Qs = 0;
  double phi[nc], th[nc], tau[nc][nc], S[nc];
  explicit Uniquac(const double* x) : n(cx.fluid.n) {
    const auto& f = cx.fluid;
    for (int i = 0; i < n; ++i) {
      X += x[i];
      Rs += f.r_uq[i] * x[i];
      Qs += f.q_uq[i] * x[i];
    }
    for (int i = 0; i < n; ++i) {
      phi[i] = f.r_uq[i] * x[i] / Rs;
      th[i] = f.q_uq[i] * x[i] / Qs;
    }
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        if (i == j) {
          tau[j][i] = 1;
          continue;
        }
        const double T = f.tbin[j][i];
        const double uji = f.u_0ij[j][i] + f.u_tij[j][i] * (T - 298.15);
        const double uii = f.u_0ij[i][i] + f.u_tij[i][i] * (T - 298.15);
        tau[j][i] = std::exp(-(uji - uii) / (1.98721 * T));
      }
    for (int i = 0; i < n; ++i) {
      double s = 0;
      for (int k = 0; k < n; ++k) s += th[k] * tau[k][i];
      S[i] = s;
    }
  }
  double L(const double* x, int i) const { return x[i] == 0 ? 0 : std::log(phi[i] * X / x[i]); }
  double M(int i) const { return th[i] == 0 ? 0 : std::log(phi[i] / th[i]); }
  double lnS(int i) const { return S[i] == 0 ? 0 : std::log(S[i]); }
};

}  // namespace

void calc_gert(const double* x, double& gert) {
  const auto& f = cx.fluid;
  switch (f.modelcode) {
    case 4:
      gert = nrtl_gert(Nrtl(x), x);
      return;
    case 5: {
      const double a12 = f.tau[0][1], a21 = f.tau[1][0];
      const double x1 = x[0], x2 = f.n > 1 ? x[1] : 0;
      const double s = a12 * x1 + a21 * x2;
      gert = s == 0 ? 0 : a12 * a21 * x1 * x2 / s;  // zero parameters: ideal solution
      return;
    }
    case 6: {
      const Uniquac m(x);
      double g = 0;
      for (int i = 0; i < m.n; ++i)
        g += x[i] * m.L(x, i) - 5 * f.q_uq[i] * x[i] * m.M(i) - f.q_uq[i] * x[i] * m.lnS(i);
      gert = g;
      return;
    }
    default:
      return;
  }
}

void calc_lngamma(const double* x, double* lngamma) {
  const auto& f = cx.fluid;
  switch (f.modelcode) {
    case 4:
      nrtl_lngamma(Nrtl(x), x, lngamma);
      return;
    case 5: {
      const double a12 = f.tau[0][1], a21 = f.tau[1][0];
      const double x1 = x[0], x2 = f.n > 1 ? x[1] : 0;
      const double s = a12 * x1 + a21 * x2;
      const double g1 = s == 0 ? 0 : a12 * (a21 * x2 / s) * (a21 * x2 / s);
      const double g2 = s == 0 ? 0 : a21 * (a12 * x1 / s) * (a12 * x1 / s);
      lngamma[0] = g1;
      if (f.n > 1) lngamma[1] = g2;
      return;
    }
    case 6: {
      const Uniquac m(x);
      for (int i = 0; i < m.n; ++i) {
        const double L = m.L(x, i), M = m.M(i), q = f.q_uq[i];
        const double comb = L + 1 - std::exp(L) - 5 * q * (1 - std::exp(M) + M);
        double res = 0;
        if (x[i] != 0) {
          double sum = 0;
          for (int j = 0; j < m.n; ++j)
            if (m.S[j] != 0) sum += m.th[j] * m.tau[i][j] / m.S[j];
          res = q * (1 - m.lnS(i) - sum);
        }
        lngamma[i] = comb + res;
      }
      return;
    }
    default:
      return;
  }
}

void calc_dlngamma(const double* x, double* dlngamma) {
  const auto& f = cx.fluid;
  const int n = f.n;
  switch (f.modelcode) {
    case 4:
      nrtl_dlngamma(Nrtl(x), x, dlngamma);
      return;
    case 5:
      for (int k = 0; k < n * n; ++k) dlngamma[k] = common::NA;
      return;
    case 6: {
      // d ln gamma_i/d n_j of both parts, with d Phi_k/d n_j = (r_k delta_kj - Phi_k r_j)/sum r x
      // and d theta_k/d n_j = (q_k delta_kj - theta_k q_j)/sum q x.
      const Uniquac m(x);
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const double ri = f.r_uq[i], qi = f.q_uq[i], rj = f.r_uq[j], qj = f.q_uq[j];
          const double eL = ri * m.X / m.Rs, eM = ri * m.Qs / (qi * m.Rs);
          const double comb = (1 / m.X - rj / m.Rs) * (1 - eL) - 5 * qi * (qj / m.Qs - rj / m.Rs) * (1 - eM);
          double sum = 1 - m.tau[j][i] / m.S[i] - m.tau[i][j] / m.S[j];
          for (int l = 0; l < n; ++l) sum += m.th[l] * m.tau[i][l] * m.tau[j][l] / (m.S[l] * m.S[l]);
          dlngamma[i + j * n] = comb + qi * qj / m.Qs * sum;
        }
      return;
    }
    default:
      return;
  }
}

void calc_d2lngamma(const double* x, double* d2lngamma) {
  const auto& f = cx.fluid;
  const int n = f.n;
  switch (f.modelcode) {
    case 4:
      nrtl_d2lngamma(Nrtl(x), x, d2lngamma);
      return;
    case 5:
    case 6:
      for (int k = 0; k < n * n * n; ++k) d2lngamma[k] = common::NA;
      return;
    default:
      return;
  }
}

namespace {

// For calc_abmix: gE/RT of x, keeping the NRTL sums for the composition derivatives
// that follow at the same x (calc_dabmix_dn and after).
void calc_gert_keeping(const double* x, double& gert) {
  if (cx.fluid.modelcode != 4) {
    calc_gert(x, gert);
    return;
  }
  auto& c = cx.ab;
  const Nrtl m(x);
  gert = nrtl_gert(m, x);
  for (int i = 0; i < m.n; ++i) {
    c.nrtl_s[i] = m.S[i];
    c.nrtl_eps[i] = m.eps[i];
  }
  c.nrtl_ideal = m.ideal;
  c.nrtl_kept = true;
}

// Whether calc_abmix kept the NRTL sums of this composition.
bool nrtl_kept_at(const double* x) {
  const auto& c = cx.ab;
  if (!c.nrtl_kept || cx.fluid.modelcode != 4 || c.kept_n != cx.fluid.n) return false;
  for (int i = 0; i < c.kept_n; ++i)
    if (!(x[i] == c.kept_x[i])) return false;
  return true;
}

// ln gamma and its composition derivatives from the kept sums where x is the
// composition of the last calc_abmix, else as calc_lngamma and calc_dlngamma.
void calc_lngamma_kept(const double* x, double* lngamma) {
  if (nrtl_kept_at(x))
    nrtl_lngamma(Nrtl(cx.ab), x, lngamma);
  else
    calc_lngamma(x, lngamma);
}

void calc_dlngamma_kept(const double* x, double* dlngamma) {
  if (nrtl_kept_at(x))
    nrtl_dlngamma(Nrtl(cx.ab), x, dlngamma);
  else
    calc_dlngamma(x, dlngamma);
}

// Whether the kept sums of x are those of an ideal solution (every ln gamma
// derivative zero).
bool ideal_kept_at(const double* x) { return nrtl_kept_at(x) && cx.ab.nrtl_ideal; }

void calc_d2lngamma_kept(const double* x, double* d2lngamma) {
  if (nrtl_kept_at(x))
    nrtl_d2lngamma(Nrtl(cx.ab), x, d2lngamma);
  else
    calc_d2lngamma(x, d2lngamma);
}

}  // namespace
}  // namespace cx_ge_lngamma_module

// ---------------------------------------------------------------------------------
namespace cx_qd_ws_module {

namespace {

// The sums below from the cross terms c (of calc_cij) or their T-derivative dc (of
// calc_dcij_dt), when those are at hand.
void qd_with(const double* x, const double* a, const double* b, double gert, double T, const double* c, double& q,
             double& d) {
  const int n = cx.fluid.n;
  double qs = 0, ds = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) qs += x[i] * x[j] * c[i + j * n];
    ds += x[i] * a[i] / (b[i] * R * T);
  }
  q = qs;
  d = ds + gert / C;
}

void dqd_dt_with(int n, const double* x, const double* a, const double* b, const double* da, double T,
                 const double* c, double& dq, double& dd) {
  double qs = 0, ds = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) qs += x[i] * x[j] * c[i + j * n];
    ds += x[i] / b[i] * (da[i] - a[i] / T);
  }
  dq = qs;
  dd = ds / (R * T);
}

// dq_j = sum_i 2 x_i c_ji, summed in the order of i (in local storage, which the
// compiler knows no other pointer reaches).
void two_x_c(int n, const double* x, const double* c, double* dq) {
  if (n <= 0) return;
  double s[nc];
  const double x0 = 2 * x[0];
  for (int j = 0; j < n; ++j) s[j] = 0.0 + x0 * c[j];  // the first term added to 0
  for (int i = 1; i < n; ++i) {
    const double xi = 2 * x[i];
    for (int j = 0; j < n; ++j) s[j] += xi * c[j + i * n];
  }
  for (int j = 0; j < n; ++j) dq[j] = s[j];
}

void dqd_dz_with(const double* x, const double* a, const double* b, const double* lngamma, double T,
                 const double* c, double* dq, double* dd) {
  const int n = cx.fluid.n;
  two_x_c(n, x, c, dq);
  for (int i = 0; i < n; ++i) dd[i] = a[i] / (b[i] * R * T) + lngamma[i] / C;
}

void d2qd_dzdt_with(int n, const double* x, const double* a, const double* b, const double* da, double T,
                    const double* c, double* dq, double* dd) {
  two_x_c(n, x, c, dq);
  for (int i = 0; i < n; ++i) dd[i] = (da[i] - a[i] / T) / (R * T * b[i]);
}

}  // namespace

void calc_qd(const double* x, const double* a, const double* b, double gert, double T, double& q, double& d) {
  double c[nc * nc];
  cx_crossover_module::calc_cij(a, b, T, c);
  qd_with(x, a, b, gert, T, c, q, d);
}

void calc_dqd_dt(int n, const double* x, const double* a, const double* b, const double* da, double T,
                 double& dq, double& dd) {
  double c[nc * nc];
  cx_crossover_module::calc_dcij_dt(a, da, T, c);
  dqd_dt_with(n, x, a, b, da, T, c, dq, dd);
}

void calc_d2qd_dt2(int n, const double* x, const double* a, const double* b, const double* da,
                   const double* d2a, double T, double& d2q, double& d2d) {
  double c[nc * nc];
  cx_crossover_module::calc_d2cij_dt2(a, da, d2a, T, c);
  double qs = 0, ds = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) qs += x[i] * x[j] * c[i + j * n];
    ds += x[i] / b[i] * (a[i] / (T * T) - da[i] / T + d2a[i] / 2);
  }
  d2q = qs;
  d2d = 2 / (R * T) * ds;
}

void calc_d3qd_dt3(int n, const double* x, const double* a, const double* b, const double* da,
                   const double* d2a, const double* d3a, double T, double& d3q, double& d3d) {
  double c[nc * nc];
  cx_crossover_module::calc_d3cij_dt3(a, da, d2a, d3a, T, c);
  double qs = 0, ds = 0;
  const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) qs += x[i] * x[j] * c[i + j * n];
    ds += x[i] * (T3 * d3a[i] - 3 * T2 * d2a[i] + 6 * T * da[i] - 6 * a[i]) / (T4 * R * b[i]);
  }
  d3q = qs;
  d3d = ds;
}

void calc_dqd_dz(const double* x, const double* a, const double* b, const double* lngamma, double T, double* dq,
                 double* dd) {
  double c[nc * nc];
  cx_crossover_module::calc_cij(a, b, T, c);
  dqd_dz_with(x, a, b, lngamma, T, c, dq, dd);
}

void calc_d2qd_dz2(const double* a, const double* b, const double* dlngamma, double T, double* d2q,
                   double* d2d) {
  const int n = cx.fluid.n;
  cx_crossover_module::calc_cij(a, b, T, d2q);
  for (int k = 0; k < n * n; ++k) {
    d2q[k] *= 2;
    d2d[k] = dlngamma[k] / C;
  }
}

void calc_d3d_dz3(const double* d2lngamma, double* d3d) {
  const int n = cx.fluid.n;
  for (int k = 0; k < n * n * n; ++k) d3d[k] = d2lngamma[k] / C;
}

void calc_d2qd_dzdt(int n, const double* x, const double* a, const double* b, const double* da, double T,
                    double* dq, double* dd) {
  double c[nc * nc];
  cx_crossover_module::calc_dcij_dt(a, da, T, c);
  d2qd_dzdt_with(n, x, a, b, da, T, c, dq, dd);
}

}  // namespace cx_qd_ws_module

// ---------------------------------------------------------------------------------
namespace cx_ab_module {

namespace {
// 0.457235 R^2 and 0.077796 R with R = 8.314, as the products are used.
constexpr double kA = 31.60527018206;
constexpr double kB = 0.6467959440000001;

// Whether the cross terms calc_abmix kept are those of a_i, b_i at T.
bool cross_terms_kept(double T) { return cx.ab.kept_n == cx.fluid.n && cx.ab.kept_T == T; }

// c_ij of a_i, b_i at T: those calc_abmix kept, else built into buf.
const double* cross_terms(double T, double* buf) {
  if (cross_terms_kept(T)) return cx.ab.cij;
  cx_crossover_module::calc_cij(cx.ab.aa, cx.ab.bb, T, buf);
  return buf;
}
}  // namespace

void calc_ab(int i, double T, double& a, double& b) {
  const auto& f = cx.fluid;
  b = kB * f.tc[i] / f.pc[i];
  double alpha = 0;
  cx_alpha_module::calc_alpha(i, T, alpha);
  cx.ab.ac[i] = kA * f.tc[i] * f.tc[i] / f.pc[i];
  a = cx.ab.ac[i] * alpha;
}

void calc_da_dt(int i, double T, double& da) {
  double d = 0;
  cx_alpha_module::calc_dalpha_dt(i, T, d);
  da = cx.ab.ac[i] * d;
}

void calc_d2a_dt2(int i, double T, double& d2a) {
  double d = 0;
  cx_alpha_module::calc_d2alpha_dt2(i, T, d);
  d2a = cx.ab.ac[i] * d;
}

void calc_d3a_dt3(int i, double T, double& d3a) {
  double d = 0;
  cx_alpha_module::calc_d3alpha_dt3(i, T, d);
  d3a = cx.ab.ac[i] * d;
}

void calc_abmix(const double* x, double T, double& am, double& bm) {
  const auto& f = cx.fluid;
  auto& c = cx.ab;
  auto& al = cx.alpha;
  bool kept = c.al_n == f.n && same_bits(c.al_T, T);
  for (int i = 0; kept && i < f.n; ++i) {
    const auto& k = c.al[i];
    kept = same_bits(k.tc, f.tc[i]) && same_bits(k.pc, f.pc[i]) && same_bits(k.omega, f.omega[i]) &&
           same_bits(k.k1, f.k1[i]);
  }
  if (kept) {
    for (int i = 0; i < f.n; ++i) {
      const auto& k = c.al[i];
      c.bb[i] = k.bb;
      c.ac[i] = k.ac;
      c.aa[i] = k.aa;
      al.tr[i] = k.tr;
      al.kk[i] = k.kk;
    }
  } else {
    for (int i = 0; i < f.n; ++i) {
      c.bb[i] = kB * f.tc[i] / f.pc[i];
      double alpha = 0;
      cx_alpha_module::calc_alpha(i, T, alpha);
      c.ac[i] = kA * f.tc[i] * f.tc[i] / f.pc[i];
      c.aa[i] = c.ac[i] * alpha;
      c.al[i] = {f.tc[i], f.pc[i], f.omega[i], f.k1[i], c.bb[i], c.ac[i], c.aa[i], al.tr[i], al.kk[i]};
    }
    c.al_n = f.n;
    c.al_T = T;
    ++c.kept_epoch;
  }
  c.kept_n = f.n;
  c.kept_T = T;
  for (int i = 0; i < f.n; ++i) c.kept_x[i] = x[i];
  c.nrtl_kept = c.dcij_kept = false;
  cx_ge_lngamma_module::calc_gert_keeping(x, c.ge_rt);
  const bool same_k = c.cij_n == f.n && same_block(c.cij_k, f.k_ij, f.n);
  if (!same_k) {
    copy_block(c.cij_k, f.k_ij, f.n);
    ++c.cij_k_gen;
    ++c.kept_epoch;
  }
  bool same_c = same_k && same_bits(c.cij_T, T);
  for (int i = 0; same_c && i < f.n; ++i) same_c = same_bits(c.cij_in[i].a, c.aa[i]) && same_bits(c.cij_in[i].b, c.bb[i]);
  if (!same_c) {
    cx_crossover_module::calc_cij(c.aa, c.bb, T, c.cij);
    c.cij_n = f.n;
    c.cij_T = T;
    ++c.kept_epoch;
    for (int i = 0; i < f.n; ++i) c.cij_in[i] = {c.aa[i], c.bb[i]};
  }
  cx_qd_ws_module::qd_with(x, c.aa, c.bb, c.ge_rt, T, c.cij, c.q, c.d);
  c.one_d = 1 / (1 - c.d);
  bm = c.q * c.one_d;
  am = 8.314 * T * c.d * bm;
}

void calc_dabmix_dt(int n, const double* x, double T, double& dam, double& dbm) {
  auto& c = cx.ab;
  {
    const auto& f = cx.fluid;
    auto& al = cx.alpha;
    bool kept = c.dal_n == n && same_bits(c.dal_T, T);
    for (int i = 0; kept && i < n; ++i) {
      const auto& k = c.dal[i];
      kept = same_bits(k.tr, al.tr[i]) && same_bits(k.kk, al.kk[i]) && same_bits(k.tc, f.tc[i]) &&
             same_bits(k.k1, f.k1[i]) && same_bits(k.ac, c.ac[i]);
    }
    if (kept) {
      for (int i = 0; i < n; ++i) {
        const auto& k = c.dal[i];
        c.daa_dt[i] = k.daa;
        al.dkk_dt[i] = k.dkk;
        al.tr1[i] = k.tr1;
        al.ttc[i] = k.ttc;
      }
    } else {
      for (int i = 0; i < n; ++i) {
        double d = 0;
        cx_alpha_module::calc_dalpha_dt(i, T, d);
        c.daa_dt[i] = c.ac[i] * d;
        c.dal[i] = {al.tr[i], al.kk[i], f.tc[i], f.k1[i], c.ac[i], c.daa_dt[i], al.dkk_dt[i], al.tr1[i], al.ttc[i]};
      }
      c.dal_n = n;
      c.dal_T = T;
      ++c.kept_epoch;
    }
  }
  // The cross terms' derivative is kept for calc_d2abmix_dndt at the temperature of
  // calc_abmix (and for the next call with the same inputs); elsewhere it is built
  // here for this call only.
  const auto& f = cx.fluid;
  double dc[nc * nc];
  c.dcij_kept = cross_terms_kept(T);
  double* dcij = dc;
  if (c.dcij_kept) {
    dcij = c.dcij;
    // The k_ij are those calc_abmix has just compared (cij_k_gen counts their changes).
    bool same_d = c.dcij_n == f.n && c.dcij_k_gen == c.cij_k_gen && same_bits(c.dcij_T, T);
    for (int i = 0; same_d && i < f.n; ++i)
      same_d = same_bits(c.dcij_in[i].a, c.aa[i]) && same_bits(c.dcij_in[i].da, c.daa_dt[i]);
    if (!same_d) {
      cx_crossover_module::calc_dcij_dt(c.aa, c.daa_dt, T, dcij);
      c.dcij_n = f.n;
      c.dcij_k_gen = c.cij_k_gen;
      c.dcij_T = T;
      ++c.kept_epoch;
      for (int i = 0; i < f.n; ++i) c.dcij_in[i] = {c.aa[i], c.daa_dt[i]};
    }
  } else {
    cx_crossover_module::calc_dcij_dt(c.aa, c.daa_dt, T, dcij);
  }
  cx_qd_ws_module::dqd_dt_with(n, x, c.aa, c.bb, c.daa_dt, T, dcij, c.dq_dt, c.dd_dt);
  const double u = c.one_d, bm = c.q * u;
  dbm = u * (c.dq_dt + bm * c.dd_dt);
  dam = R * (c.d * bm + T * c.dd_dt * bm + T * c.d * dbm);
}

void calc_d2abmix_dt2(int n, const double* x, double T, double& d2am, double& d2bm) {
  auto& c = cx.ab;
  for (int i = 0; i < n; ++i) {
    double d = 0;
    cx_alpha_module::calc_d2alpha_dt2(i, T, d);
    c.d2aa_dt2[i] = c.ac[i] * d;
  }
  cx_qd_ws_module::calc_d2qd_dt2(n, x, c.aa, c.bb, c.daa_dt, c.d2aa_dt2, T, c.d2q_dt2, c.d2d_dt2);
  const double u = c.one_d, Q = c.q, D = c.d, Q1 = c.dq_dt, D1 = c.dd_dt, Q2 = c.d2q_dt2, D2 = c.d2d_dt2;
  const double F = T * D * Q, F1 = D * Q + T * D1 * Q + T * D * Q1;
  const double F2 = 2 * D1 * Q + 2 * D * Q1 + T * (D2 * Q + 2 * D1 * Q1 + D * Q2);
  c.num1 = 2 * F * D1 * D1;
  c.num2 = F2;
  c.num3 = 2 * F1 * D1 + F * D2;
  c.num4 = 2 * Q * D1 * D1;
  c.num5 = 2 * Q1 * D1 + Q * D2;
  d2bm = u * (Q2 + u * c.num5 + u * u * c.num4);
  d2am = R * u * (c.num2 + u * c.num3 + u * u * c.num1);
}

void calc_d3abmix_dt3(int n, const double* x, double T, double& d3am, double& d3bm) {
  const auto& c = cx.ab;
  double d3aa[nc];
  for (int i = 0; i < n; ++i) {
    double d = 0;
    cx_alpha_module::calc_d3alpha_dt3(i, T, d);
    d3aa[i] = c.ac[i] * d;
  }
  double Q3 = 0, D3 = 0;
  cx_qd_ws_module::calc_d3qd_dt3(n, x, c.aa, c.bb, c.daa_dt, c.d2aa_dt2, d3aa, T, Q3, D3);
  const double u = c.one_d, Q = c.q, D = c.d, Q1 = c.dq_dt, D1 = c.dd_dt, Q2 = c.d2q_dt2, D2 = c.d2d_dt2;
  const double F = T * D * Q, F1 = D * Q + T * D1 * Q + T * D * Q1;
  const double F2 = c.num2;
  const double F3 = 3 * D2 * Q + 6 * D1 * Q1 + 3 * D * Q2 + T * (D3 * Q + 3 * D2 * Q1 + 3 * D1 * Q2 + D * Q3);
  d3bm = u * (Q3 + u * (3 * Q2 * D1 + 3 * Q1 * D2 + Q * D3) + u * u * (6 * Q1 * D1 * D1 + 6 * Q * D1 * D2) +
              6 * u * u * u * Q * D1 * D1 * D1);
  d3am = R * u *
         (F3 + u * (3 * F2 * D1 + 3 * F1 * D2 + F * D3) + u * u * (6 * F1 * D1 * D1 + 6 * F * D1 * D2) +
          6 * u * u * u * F * D1 * D1 * D1);
}

void calc_dabmix_dn(const double* x, double T, double bm, double* abar, double* bbar) {
  const int n = cx.fluid.n;
  auto& c = cx.ab;
  double lng[nc], cij[nc * nc];
  cx_ge_lngamma_module::calc_lngamma_kept(x, lng);
  cx_qd_ws_module::dqd_dz_with(x, c.aa, c.bb, lng, T, cross_terms(T, cij), c.dq_dn, c.dd_dn);
  for (int i = 0; i < n; ++i) {
    bbar[i] = c.one_d * (c.dq_dn[i] - bm * (1 - c.dd_dn[i]));
    abar[i] = R * T * (c.d * bbar[i] + bm * c.dd_dn[i]);
  }
}

void calc_d2abmix_dn2(int n, const double* x, double T, double bm, const double* bbar, double* d2a,
                      double* d2b) {
  const auto& c = cx.ab;
  double cbuf[nc * nc];
  const double* cij = cross_terms(T, cbuf);
  // Local copies: the stores below could alias the cache for all the compiler knows.
  double om[nc], dn[nc], bb[nc];
  for (int i = 0; i < n; ++i) {
    om[i] = 1 - c.dd_dn[i];
    dn[i] = c.dd_dn[i];
    bb[i] = bbar[i];
  }
  const double rt = R * T, one_d = c.one_d, d = c.d;
  // Q_ij = 2 c_ij and D_ij = d ln gamma_i/d n_j / C (as calc_d2qd_dz2 has them). An
  // ideal solution's D_ij are all 0/C = -0 (C < 0); with b_m positive and finite the
  // terms b_m D_ij are -0, and adding -0 changes no value: they are left out.
  if (cx_ge_lngamma_module::ideal_kept_at(x) && bm > 0 && std::isfinite(bm)) {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const int k = i + j * n;
        const double d2bk = one_d * (cij[k] * 2 - bb[i] * om[j] - bb[j] * om[i]);
        d2b[k] = d2bk;
        d2a[k] = rt * (bb[i] * dn[j] + bb[j] * dn[i] + d * d2bk);
      }
    return;
  }
  double D[nc * nc];
  cx_ge_lngamma_module::calc_dlngamma_kept(x, D);
  for (int k = 0; k < n * n; ++k) D[k] /= cx_qd_ws_module::C;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int k = i + j * n;
      const double qij = cij[k] * 2, dij = D[k];
      const double d2bk = one_d * (qij + bm * dij - bb[i] * om[j] - bb[j] * om[i]);
      d2b[k] = d2bk;
      d2a[k] = rt * (bm * dij + bb[i] * dn[j] + bb[j] * dn[i] + d * d2bk);
    }
}

void calc_d2abmix_dndt(int n, const double* x, double T, double bm, const double* bbar, double dbm_dt,
                       double* dabar, double* dbbar) {
  const auto& c = cx.ab;
  double dq[nc], dd[nc], dc[nc * nc];
  const double* dcij = c.dcij;
  if (!(c.dcij_kept && cross_terms_kept(T))) {
    cx_crossover_module::calc_dcij_dt(c.aa, c.daa_dt, T, dc);
    dcij = dc;
  }
  cx_qd_ws_module::d2qd_dzdt_with(n, x, c.aa, c.bb, c.daa_dt, T, dcij, dq, dd);
  const double u = c.one_d, Q = c.q, D = c.d, Q1 = c.dq_dt, D1 = c.dd_dt;
  for (int i = 0; i < n; ++i) {
    const double om = 1 - c.dd_dn[i];
    dbbar[i] = u * (dq[i] + u * (D1 * c.dq_dn[i] + Q * dd[i] - Q1 * om) - 2 * u * u * Q * D1 * om);
    dabar[i] = R * (D * bbar[i] + bm * c.dd_dn[i] +
                    T * (D1 * bbar[i] + D * dbbar[i] + dbm_dt * c.dd_dn[i] + bm * dd[i]));
  }
}

// Third mole-number derivatives of n b_m and (1/n) n^2 a_m, from
// (n b)(n - n D) = n^2 Q (whose third derivatives vanish) and n^2 a = R T (n D)(n b).
void calc_d3abmix_dn3(int n, const double* x, double T, double bm, const double* bbar, const double* d2b,
                      double* d3a, double* d3b) {
  const auto& c = cx.ab;
  double dlng[nc * nc], dij[nc * nc];
  static thread_local double d2lng[nc * nc * nc], dijk[nc * nc * nc];
  cx_ge_lngamma_module::calc_dlngamma_kept(x, dlng);
  for (int k = 0; k < n * n; ++k) dij[k] = dlng[k] / cx_qd_ws_module::C;
  cx_ge_lngamma_module::calc_d2lngamma_kept(x, d2lng);
  cx_qd_ws_module::calc_d3d_dz3(d2lng, dijk);
  const double* Dn = c.dd_dn;
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const int m = i + j * n + k * n * n;
        const double Bij = d2b[i + j * n], Bik = d2b[i + k * n], Bjk = d2b[j + k * n];
        const double Dij = dij[i + j * n], Dik = dij[i + k * n], Djk = dij[j + k * n];
        d3b[m] = -c.one_d * (Bij * (1 - Dn[k]) + Bik * (1 - Dn[j]) + Bjk * (1 - Dn[i]) - bbar[i] * Djk -
                             bbar[j] * Dik - bbar[k] * Dij - bm * dijk[m]);
        d3a[m] = R * T *
                 (bm * dijk[m] + bbar[k] * Dij + bbar[j] * Dik + bbar[i] * Djk + Dn[i] * Bjk + Dn[j] * Bik +
                  Dn[k] * Bij + c.d * d3b[m]);
      }
}

// ---------------------------------------------------------------- kept mixing terms

int kept_mixing(const double* x, double T) {
  const auto& f = cx.fluid;
  const auto& c = cx.ab;
  const int n = f.n;
  if (f.modelcode != 4) return -1;
  int s = -1;
  for (int k = 0; k < 2 && s < 0; ++k) {
    const auto& m = c.mix[k];
    if (!(m.valid && m.n == n && m.epoch == c.kept_epoch && same_bits(m.T, T))) continue;
    bool same_x = true;
    for (int i = 0; same_x && i < n; ++i) same_x = same_bits(m.comp[i].x, x[i]);
    if (same_x) s = k;
  }
  if (s < 0) return -1;
  // The kept values have not been rebuilt since the slot was kept, when they were those
  // of its parameters; they must still be those of the fluid's.
  if (!(c.al_n == n && same_bits(c.al_T, T) && c.g_n == n && c.cij_n == n)) return -1;
  for (int i = 0; i < n; ++i) {
    const auto& k = c.al[i];
    if (!(same_bits(k.tc, f.tc[i]) && same_bits(k.pc, f.pc[i]) && same_bits(k.omega, f.omega[i]) &&
          same_bits(k.k1, f.k1[i])))
      return -1;
  }
  if (!same_block(f.tau, c.g_tau, n) || !same_block(f.alfa, c.g_alfa, n) || !same_block(c.cij_k, f.k_ij, n))
    return -1;
  return s;
}

void restore_mixing(int slot, int stage) {
  auto& c = cx.ab;
  auto& al = cx.alpha;
  auto& m = c.mix[slot];
  const int n = m.n;
  switch (stage) {
    case 0:
      m.used = ++c.mix_uses;
      for (int i = 0; i < n; ++i) {
        const auto& k = c.al[i];
        c.bb[i] = k.bb;
        c.ac[i] = k.ac;
        c.aa[i] = k.aa;
        al.tr[i] = k.tr;
        al.kk[i] = k.kk;
      }
      c.kept_n = n;
      c.kept_T = m.T;
      for (int i = 0; i < n; ++i) {
        c.kept_x[i] = m.comp[i].x;
        c.nrtl_s[i] = m.comp[i].nrtl_s;
        c.nrtl_eps[i] = m.comp[i].nrtl_eps;
      }
      c.nrtl_ideal = m.nrtl_ideal;
      c.nrtl_kept = true;
      c.dcij_kept = false;
      c.ge_rt = m.ge_rt;
      c.q = m.q;
      c.d = m.d;
      c.one_d = m.one_d;
      return;
    case 1:
      for (int i = 0; i < n; ++i) {
        c.dq_dn[i] = m.comp[i].dq_dn;
        c.dd_dn[i] = m.comp[i].dd_dn;
      }
      return;
    default:
      for (int i = 0; i < n; ++i) {
        const auto& k = c.dal[i];
        c.daa_dt[i] = k.daa;
        al.dkk_dt[i] = k.dkk;
        al.tr1[i] = k.tr1;
        al.ttc[i] = k.ttc;
      }
      c.dcij_kept = true;
      c.dq_dt = m.dq_dt;
      c.dd_dt = m.dd_dt;
      cx.cx_hsumix[0] = m.m.a1;
      cx.cx_hsumix[1] = m.m.b1;
      return;
  }
}

int mixing_slot_to_fill() {
  auto& c = cx.ab;
  const int s = c.mix[0].used <= c.mix[1].used ? 0 : 1;
  c.mix[s].valid = false;
  c.mix[s].sums_formed = false;
  return s;
}

void keep_mixing(int slot, const double* x, double T) {
  auto& c = cx.ab;
  const int n = cx.fluid.n;
  // Only what a complete sequence at (x, T) leaves behind: every kept value built or
  // confirmed for the fluid, the NRTL sums of x and the cross terms' derivative kept.
  if (cx.fluid.modelcode != 4 || !c.nrtl_kept || !c.dcij_kept || c.kept_n != n || !same_bits(c.kept_T, T) ||
      c.al_n != n || c.dal_n != n || c.cij_n != n || c.dcij_n != n || c.g_n != n)
    return;
  auto& m = c.mix[slot];
  m.valid = true;
  m.n = n;
  m.epoch = c.kept_epoch;
  m.used = ++c.mix_uses;
  m.T = T;
  for (int i = 0; i < n; ++i) m.comp[i] = {x[i], c.nrtl_s[i], c.nrtl_eps[i], c.dq_dn[i], c.dd_dn[i]};
  m.ge_rt = c.ge_rt;
  m.q = c.q;
  m.d = c.d;
  m.one_d = c.one_d;
  m.dq_dt = c.dq_dt;
  m.dd_dt = c.dd_dt;
  m.nrtl_ideal = c.nrtl_ideal;
}

}  // namespace cx_ab_module
