// Isothermal flash of the PCP-SAFT mixture (see pt_flash.hpp).
#include "chainpolar/equilibrium/pt_flash.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iostream>

#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/eos/eos_bridge.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/equilibrium/ldl_module.hpp"
#include "common/fortran_io.hpp"

namespace pt_flash {

namespace {

constexpr int kMax = 20;
using Vec = std::array<double, kMax>;
using Mat = std::array<double, kMax * kMax>;

// ln phi of trial phases evaluated ahead of the stability test's steps (TrialLookAhead).
struct Ahead {
  bool filled = false;
  int n = 0;
  double T = 0, P = 0;
  Vec w{}, lnphi{};
};
std::array<Ahead, 2> ahead;

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool same_ahead(const Ahead& a, int n, const double* w, double T, double P) {
  if (!a.filled || a.n != n || !same_bits(a.T, T) || !same_bits(a.P, P)) return false;
  for (int i = 0; i < n; ++i)
    if (!same_bits(a.w[i], w[i])) return false;
  return true;
}

// ln phi only, lower-Gibbs root.
void lnphi_of(int n, const double* w, double T, double P, double* lnphi) {
  for (const Ahead& a : ahead)
    if (same_ahead(a, n, w, T, P)) {
      std::copy(a.lnphi.begin(), a.lnphi.begin() + n, lnphi);
      return;
    }
  int type = 0, ierr = 0;
  eos_bridge::fugacoeff(1, 0, n, w, T, P, lnphi, nullptr, nullptr, nullptr, type, ierr);
}

// The density searches of lnphi_of at W[0..count) made side by side ahead
// (calc_vrho_module::prefetch_searches), at the fractions and pressure unit that
// eos_bridge::fugacoeff hands to the density search; false where not made.
bool searches_ahead(int n, int count, const Vec* W, double T, double P) {
  Vec x[3];
  const double* xs[3];
  for (int c = 0; c < count; ++c) {
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += W[c][i];
    if (!(sum > 0) || !std::isfinite(sum)) return false;
    for (int i = 0; i < n; ++i) x[c][i] = W[c][i] / sum;
    xs[c] = x[c].data();
  }
  return calc_vrho_module::prefetch_searches(n, count, xs, T, P * 1e5);
}

// The Wilson phases the stability test starts from: x = z/K, y = z K.
void wilson_phases(int n, const double* z, const double* wil, double* x, double* y) {
  for (int i = 0; i < n; ++i) {
    const double K = std::exp(wil[i]);
    x[i] = z[i] / K;
    y[i] = z[i] * K;
  }
}

// The composition of a trial's first step from its start W: lnW = ln W, then
// W = exp(lnW), as hebmin and trial_step form them.
void first_trial_step(int n, const double* z, const double* W, double* out) {
  for (int i = 0; i < n; ++i) out[i] = z[i] != 0 ? std::exp(std::log(W[i])) : 0.0;
}

// Drops the searches made ahead when it goes (nothing of them outlives a flash).
struct SearchesAhead {
  SearchesAhead() = default;
  ~SearchesAhead() { calc_vrho_module::forget_prefetched_searches(); }
  SearchesAhead(const SearchesAhead&) = delete;
  SearchesAhead& operator=(const SearchesAhead&) = delete;
};

// The stability test tries two phases, the second after the first, and each trial
// starts with two substitution steps that evaluate ln phi at a composition known
// from its start (the second step's from the first step's ln phi). Those four
// evaluations are made here ahead, the density searches of the two trials side by
// side; the trials' steps then find them (lnphi_of). They are the evaluations the
// steps make, on the compositions the steps form, so the steps get the same bits.
// Where a first trial ends the test, the second's are left unused. Nothing is made
// where the searches cannot run side by side.
class TrialLookAhead {
 public:
  // Trials starting from Wa and Wb (hebmin's W) for feed z with d = ln z + ln phi(z).
  TrialLookAhead(int n, double T, double P, const double* z, const double* d, const double* Wa, const double* Wb) {
    Vec W[2], lnphi[2];
    first_trial_step(n, z, Wa, W[0].data());
    first_trial_step(n, z, Wb, W[1].data());
    if (!searches_ahead(n, 2, W, T, P)) return;
    for (int c = 0; c < 2; ++c) {
      lnphi_of(n, W[c].data(), T, P, lnphi[c].data());
      ahead[c] = Ahead{true, n, T, P, W[c], lnphi[c]};
    }
    // The second step: lnW = u = d - ln phi of the first.
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < n; ++i) W[c][i] = z[i] != 0 ? std::exp(d[i] - lnphi[c][i]) : 0.0;
    searches_ahead(n, 2, W, T, P);
  }
  ~TrialLookAhead() {
    for (Ahead& a : ahead) a.filled = false;
    calc_vrho_module::forget_prefetched_searches();
  }
  TrialLookAhead(const TrialLookAhead&) = delete;
  TrialLookAhead& operator=(const TrialLookAhead&) = delete;
};

// ln phi with the mole-number derivatives (n by n, leading dimension n).
void lnphi_dn_of(int n, const double* w, double T, double P, double* lnphi, double* dn) {
  int type = 0, ierr = 0;
  eos_bridge::fugacoeff(3, 0, n, w, T, P, lnphi, nullptr, nullptr, dn, type, ierr);
}

// Rachford-Rice with single-phase exits, on K values.
void rachford_rice(int n, double* x, double* y, const double* z, const double* K, double& q) {
  double sk = 0, sr = 0, r = 0;
  for (int i = 0; i < n; ++i) {
    sk += z[i] * K[i];
    sr += z[i] / K[i];
    r += z[i] * (K[i] - 1) / (K[i] + 1);
  }
  if (sk < 1) {
    q = 0;
    for (int i = 0; i < n; ++i) {
      x[i] = z[i];
      y[i] = z[i] * K[i] / sk;
    }
    return;
  }
  if (sr < 1) {
    q = 1;
    for (int i = 0; i < n; ++i) {
      y[i] = z[i];
      x[i] = z[i] / (K[i] * sr);
    }
    return;
  }
  // Above one half the liquid fraction a = 1 - q is iterated, else q; both in [lower, 0.5].
  const bool liquid_var = r > 0;
  double lower = 0;
  for (int i = 0; i < n; ++i) {
    if (liquid_var && K[i] < 1) lower = std::max(lower, (z[i] - K[i]) / (1 - K[i]));
    if (!liquid_var && K[i] > 1) lower = std::max(lower, (K[i] * z[i] - 1) / (K[i] - 1));
  }
  double upper = 0.5;
  double v = liquid_var ? 1 - q : q;
  if (!(v > lower && v < 0.5)) v = lower;
  for (int it = 0; it < 25; ++it) {
    double F = 0, S = 0;
    for (int i = 0; i < n; ++i) {
      const double den = liquid_var ? v + (1 - v) * K[i] : 1 - v + v * K[i];
      const double km1 = K[i] - 1;
      F += z[i] * km1 / den;
      S += z[i] * km1 * km1 / (den * den);
    }
    if (liquid_var ? F < 0 : F > 0)
      lower = v;
    else
      upper = v;
    const double delta = S > 0 ? (liquid_var ? -F / S : F / S) : 0.0;
    double vn = v + delta;
    if (vn > upper || vn < lower) vn = 0.5 * (lower + upper);
    v = vn;
    if (std::fabs(F) + std::fabs(delta) <= 1e-8) break;
  }
  q = liquid_var ? 1 - v : v;
  for (int i = 0; i < n; ++i) {
    x[i] = z[i] / (1 - q + q * K[i]);
    y[i] = K[i] * x[i];
  }
}

// The substitution step of the stability analysis; also returns the ln phi used.
struct TrialStep {
  double tm = 1, S = 0, emax = 0;
};

TrialStep trial_step(int n, double T, double P, const double* z, const double* lnW, double* W, double* u, double* e,
                     const double* d) {
  Vec lnphi{};
  for (int i = 0; i < n; ++i) W[i] = z[i] != 0 ? std::exp(lnW[i]) : 0.0;
  lnphi_of(n, W, T, P, lnphi.data());
  TrialStep r;
  double s = 0;
  for (int i = 0; i < n; ++i) {
    u[i] = z[i] != 0 ? d[i] - lnphi[i] : 0.0;
    e[i] = u[i] - lnW[i];
    s += W[i] * (e[i] + 1);
    r.S += W[i] * e[i] * e[i];
    r.emax = std::max(r.emax, std::fabs(e[i]));
  }
  r.tm = 1 - s;
  return r;
}

}  // namespace

void solrac(int n, double* x, double* y, const double* z, const double* lnK, double& q) {
  Vec K{};
  for (int i = 0; i < n; ++i) K[i] = std::exp(lnK[i]);
  rachford_rice(n, x, y, z, K.data(), q);
}

void dirsub(int n, double T, double P, double* x, double* y, const double* z, const double* lnK_in, double* lnK_out,
            double& q, double* dlnK, double& sumsq, double& maxdev, const double* d, double& tpd_x, double& tpd_y,
            double& gmix) {
  sumsq = maxdev = tpd_x = tpd_y = gmix = 0;
  if (n <= 0) return;
  solrac(n, x, y, z, lnK_in, q);
  Vec lx{}, ly{};
  lnphi_of(n, x, T, P, lx.data());
  lnphi_of(n, y, T, P, ly.data());
  for (int i = 0; i < n; ++i) {
    lnK_out[i] = lx[i] - ly[i];
    dlnK[i] = lnK_out[i] - lnK_in[i];
    sumsq += z[i] * dlnK[i] * dlnK[i];
    maxdev = std::max(maxdev, std::fabs(dlnK[i]));
    if (z[i] > 0) {
      tpd_x += x[i] * (std::log(x[i]) + lx[i] - d[i]);
      tpd_y += y[i] * (std::log(y[i]) + ly[i] - d[i]);
    }
  }
  gmix = (1 - q) * tpd_x + q * tpd_y;
}

void diacor(int n, int ndim, const double* B, double* A, const double* g, double h, double tol, double& mu, double* p,
            double* w1, double* w2, double& plen) {
  double lo = 0, up = 0;
  bool has_lo = false, has_up = false;
  const double h2 = h * h;
  for (int pass = 1; pass <= 25; ++pass) {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) A[i + ndim * j] = B[i + ndim * j] + (i == j ? mu : 0.0);
    ldl_module::ldldec(ndim, n, A, w1, 1);
    for (int i = 0; i < n; ++i) w1[i] = g[i];
    ldl_module::ldldec(ndim, n, A, w1, 2);
    for (int i = 0; i < n; ++i) p[i] = w2[i] = w1[i];
    ldl_module::ldldec(ndim, n, A, w2, 2);
    bool posdef = true;
    double pp = 0, pq = 0;
    for (int i = 0; i < n; ++i) {
      if (!(A[i + ndim * i] > 0)) posdef = false;
      pp += p[i] * p[i];
      pq += p[i] * w2[i];
    }
    plen = std::sqrt(pp);
    if (!posdef) {
      lo = mu;
      has_lo = true;
      if (mu == 0)
        mu = std::fabs(1.25 * pp / pq);
      else if (has_up)
        mu = 0.5 * (mu + up);
      else
        mu = 3 * mu;
      if (pass < 25) continue;
    } else if (pp < h2) {
      up = mu;
      has_up = true;
    } else {
      lo = mu;
      has_lo = true;
    }
    if (mu == 0 && pp < h2) return;
    if (std::fabs(0.5 * (pp / h2 - 1)) <= tol) return;
    double mu_new = mu + pp / pq * (plen / h - 1);
    if (has_lo && has_up && (mu_new < lo || mu_new > up)) mu_new = 0.5 * (lo + up);
    if (mu_new <= 0) mu_new = 0;
    mu = mu_new;
  }
}

namespace {

// The change of the objective that the quadratic model B, b predicts for step s:
// s (B s / 2 - b).
double predicted_change(int n, const double* B, const double* s, const double* b) {
  double pred = 0;
  for (int i = 0; i < n; ++i) {
    double bs = 0;
    for (int j = 0; j < n; ++j) bs += B[i + kMax * j] * s[j];
    pred += s[i] * (0.5 * bs - b[i]);
  }
  return pred;
}

// The trust radius of the next step from the ratio of the achieved to the predicted
// change over a step of length len: halved below 0.25, kept to 0.75, doubled above
// where the step was bounded (mu > 0), else h as it was.
double next_radius(double ratio, double len, double mu, double h) {
  if (ratio < 0.25) return 0.5 * len;
  if (ratio <= 0.75) return len;
  if (mu > 0) return 2 * len;
  return h;
}

// The quadratic model of the split's Gibbs energy at (l, v) in the scaled
// variables s_i = D_i dv_i: phase amounts L, V, the scaling D, b = minus the
// gradient, the Hessian B (identity added), the Gibbs energy G and max |g_i|.
struct SplitModel {
  Vec D{}, b{};
  Mat B{};
  double L = 0, V = 0, G = 0, gmax = 0;
};

void split_model(int n, double T, double P, const double* l, const double* v, const double* z, SplitModel& m) {
  Vec lpl{}, lpv{};
  Mat PhiL{}, PhiV{};
  lnphi_dn_of(n, l, T, P, lpl.data(), PhiL.data());
  lnphi_dn_of(n, v, T, P, lpv.data(), PhiV.data());
  double L = 0, V = 0;
  for (int i = 0; i < n; ++i) {
    L += l[i];
    V += v[i];
  }
  double G = 0, gmax = 0;
  for (int i = 0; i < n; ++i) {
    if (z[i] > 0) {
      const double x = l[i] / L, y = v[i] / V;
      m.D[i] = std::sqrt(z[i] / (x * y));
      const double mx = std::log(x) + lpl[i], my = std::log(y) + lpv[i];
      const double gi = my - mx;
      G += l[i] * mx + v[i] * my;
      m.b[i] = -gi * L * V / m.D[i];
      gmax = std::max(gmax, std::fabs(gi));
    } else {
      m.D[i] = 1;
      m.b[i] = 0;
    }
  }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) m.B[i + kMax * j] = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j <= i; ++j)
      if (z[i] != 0 && z[j] != 0)
        m.B[i + kMax * j] = m.B[j + kMax * i] = (V * PhiL[i + n * j] + L * PhiV[i + n * j] - 1) / (m.D[i] * m.D[j]);
  for (int i = 0; i < n; ++i) m.B[i + kMax * i] += 1;
  m.L = L;
  m.V = V;
  m.G = G;
  m.gmax = gmax;
}

// The Gibbs energy of the split (l, v) (components with z = 0 left out).
double split_gibbs_of(int n, double T, double P, const double* l, const double* v, const double* z) {
  Vec lpl{}, lpv{};
  lnphi_of(n, l, T, P, lpl.data());
  lnphi_of(n, v, T, P, lpv.data());
  double L2 = 0, V2 = 0;
  for (int i = 0; i < n; ++i) {
    L2 += l[i];
    V2 += v[i];
  }
  double G = 0;
  for (int i = 0; i < n; ++i)
    if (z[i] > 0) G += l[i] * (std::log(l[i] / L2) + lpl[i]) + v[i] * (std::log(v[i] / V2) + lpv[i]);
  return G;
}

// One step of the minimiser from (lold, vold): trust-region steps of radius h
// (cut to a fifth of the last step's length while the Gibbs energy does not fall,
// at most 25 tries), each kept within half of a phase's amounts. Leaves the split
// in l, v and the scaled step taken in s.
struct SplitStep {
  double mu = 0, slen = 0, Gnew = 0;
  int tries = 0;
};

SplitStep split_step(int n, double T, double P, double* l, double* v, const double* z, const Vec& lold,
                     const Vec& vold, const SplitModel& m, double& h, Vec& s) {
  Vec w1{}, w2{};
  Mat A{};
  SplitStep r;
  const double target = m.G + 1e-10;
  for (;;) {
    diacor(n, kMax, m.B.data(), A.data(), m.b.data(), h, 0.1, r.mu, s.data(), w1.data(), w2.data(), r.slen);
    ++r.tries;
    for (int i = 0; i < n; ++i) {
      const double dv = s[i] / m.D[i];
      const double vn = vold[i] + dv, ln = lold[i] - dv;
      if (ln > vn) {
        v[i] = std::max(vn, 0.5 * vold[i]);
        l[i] = z[i] - v[i];
      } else {
        l[i] = std::max(ln, 0.5 * lold[i]);
        v[i] = z[i] - l[i];
      }
      s[i] = (v[i] - vold[i]) * m.D[i];
    }
    r.Gnew = split_gibbs_of(n, T, P, l, v, z);
    if (r.Gnew > target) {
      h = 0.2 * r.slen;
      if (r.tries < 25) continue;
    }
    break;
  }
  return r;
}

void print_solmin_line(int it, int tries, double V, double h, double ratio, double gmax, double dg) {
  std::cout << " IT" << common::fio::fmt_i(it, 4) << " LOOP" << common::fio::fmt_i(tries, 2) << " VAPF "
            << common::fio::fmt_f(V, 7, 4) << " SMX " << common::fio::fmt_f(h, 8, 5) << " C/P "
            << common::fio::fmt_f(ratio, 10, 2) << " GMAX " << common::fio::fmt_e(gmax, 10, 2) << " DG/RT "
            << common::fio::fmt_e(dg, 10, 3) << '\n';
}

}  // namespace

void solmin(int n, int& status, double T, double P, double* l, double* v, const double* z, double gfeed, bool diag,
            double tol0, int max_it) {
  status = 0;
  Vec lold{}, vold{}, s{};
  SplitModel m;
  double V0 = 0;
  for (int i = 0; i < n; ++i) V0 += v[i];
  double h = 0.5 * std::min(V0, 1 - V0);
  double tol = tol0;
  double ratio = 0, dg = 0;
  int tries = 0;
  for (int it = 1;; ++it) {
    if (it == 50 || it == 100 || it == 500 || it == 1000) tol *= 10;
    if (it > max_it) {
      status = 1;
      return;
    }
    for (int i = 0; i < n; ++i) {
      lold[i] = l[i];
      vold[i] = v[i];
    }
    split_model(n, T, P, l, v, z, m);
    if (m.gmax < tol) {
      if (diag) print_solmin_line(it, tries, m.V, h, ratio, m.gmax, dg);
      return;
    }
    const SplitStep r = split_step(n, T, P, l, v, z, lold, vold, m, h, s);
    tries = r.tries;
    ratio = (r.Gnew - m.G) / (predicted_change(n, m.B.data(), s.data(), m.b.data()) / (m.L * m.V));
    h = next_radius(ratio, r.slen, r.mu, h);
    dg = r.Gnew - gfeed;
    if (diag) print_solmin_line(it, tries, m.V, h, ratio, m.gmax, dg);
  }
}

void stasub(int n, double T, double P, const double* z, const double* lnW, double* W, double* lnW_new, double* dlnW,
            const double* d, double& sumsq, double& maxdev, double& tm) {
  if (n <= 0) {
    sumsq = maxdev = 0;
    tm = 1;
    return;
  }
  const TrialStep r = trial_step(n, T, P, z, lnW, W, lnW_new, dlnW, d);
  sumsq = r.S;
  maxdev = r.emax;
  tm = r.tm;
}

namespace {

// The verdict of one substitution step of the stability test (r from W, its ln W
// step e): true where the test ends there, with status and unstable set.
bool substitution_ends(int n, int mode, const TrialStep& r, const double* W, const double* z, const double* e,
                       bool diag, int& status, int& unstable) {
  if (mode == 0 && r.tm < -1e-7) {
    unstable = 1;
    status = 1;
    return true;
  }
  if (r.emax < 1e-7) {
    status = 2;
    unstable = r.tm < -1e-7 ? 1 : 0;
    return true;
  }
  double S1 = 0, S2 = 0;
  for (int i = 0; i < n; ++i) {
    S1 -= (W[i] - std::sqrt(W[i] * z[i])) * e[i];
    const double dq = std::sqrt(W[i]) - std::sqrt(z[i]);
    S2 += dq * dq;
  }
  const double rat = r.tm / S1, dist = std::sqrt(std::fabs(S2));
  if (diag)
    std::cout << " DIST " << common::fio::fmt_f(dist, 6, 2) << " RAT = " << common::fio::fmt_f(rat, 8, 2) << " OBF "
              << common::fio::fmt_e(r.tm, 10, 3) << '\n';
  // Approaching the feed itself: the trivial solution.
  if (dist < 0.1 && rat > 0.8) {
    status = 2;
    unstable = 0;
    return true;
  }
  return false;
}

// The substitution stage of the stability test from ln W: a first step, then up
// to four cycles of two steps and one step accelerated by the dominant eigenvalue,
// taken where it does not raise tm. True where the test ends here (status,
// unstable and tm set); else lnW holds the start of the second stage.
bool substitution_stage(int n, int mode, int& status, int& unstable, double T, double P, double* W, const double* z,
                        const double* d, double& tm, bool diag, Vec& lnW) {
  Vec u{}, e{}, acc{}, u2{}, e2{};
  TrialStep r = trial_step(n, T, P, z, lnW.data(), W, u.data(), e.data(), d);
  lnW = u;
  tm = r.tm;
  for (int cycle = 0; cycle < 4; ++cycle) {
    double Sk[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      r = trial_step(n, T, P, z, lnW.data(), W, u.data(), e.data(), d);
      tm = r.tm;
      if (substitution_ends(n, mode, r, W, z, e.data(), diag, status, unstable)) return true;
      Sk[k] = r.S;
      lnW = u;
    }
    const double tm2 = r.tm;
    double lambda = std::sqrt(Sk[1] / Sk[0]);
    if (!(lambda >= 0 && lambda < 1)) lambda = 0.95;
    for (int i = 0; i < n; ++i) acc[i] = u[i] + lambda / (1 - lambda) * e[i];
    const TrialStep ra = trial_step(n, T, P, z, acc.data(), W, u2.data(), e2.data(), d);
    if (ra.tm > tm2 + 1e-10) break;
    lnW = u2;
  }
  return false;
}

// The quadratic model of tm in alpha = 2 sqrt(W) at W: the gradient G (times
// -1/2 alpha), the Hessian B, tm and max |G_i|.
struct AlphaModel {
  Vec G{};
  Mat B{};
  double tm = 1, Gmax = 0;
};

void alpha_model(int n, double T, double P, const double* W, const double* z, const double* d, const Vec& alpha,
                 AlphaModel& m) {
  Vec lnphi{}, g{}, bb{};
  Mat Phi{};
  lnphi_dn_of(n, W, T, P, lnphi.data(), Phi.data());
  double Wt = 0, s = 0, Gmax = 0;
  for (int i = 0; i < n; ++i) {
    g[i] = z[i] > 0 ? std::log(W[i]) + lnphi[i] - d[i] : 0.0;
    bb[i] = alpha[i] / 2;
    m.G[i] = -bb[i] * g[i];
    Wt += W[i];
    s += W[i] * (g[i] - 1);
    Gmax = std::max(Gmax, std::fabs(m.G[i]));
  }
  m.tm = 1 + s;
  m.Gmax = Gmax;
  for (int j = 0; j < n; ++j)
    for (int k = 0; k <= j; ++k)
      m.B[j + kMax * k] = m.B[k + kMax * j] = (j == k ? 1.0 : 0.0) + bb[j] * bb[k] * Phi[j + n * k] / Wt;
}

// One step of the second stage from alpha_old: trust-region steps of radius h (cut
// to a third of the last step's length while tm rises, at most 25 tries), alpha
// kept positive. Leaves alpha, W and the step da; mode 0 marks instability where
// tm falls below -0.001.
struct AlphaStep {
  double mu = 0, len = 0, tm_new = 0;
};

AlphaStep alpha_step(int n, int mode, int& status, int& unstable, double T, double P, double* W, const double* d,
                     const Vec& alpha_old, Vec& alpha, const AlphaModel& m, double& h, Vec& da) {
  Vec lnphi{}, w1{}, w2{};
  Mat A{};
  AlphaStep r;
  r.tm_new = m.tm;
  for (int tries = 1; tries <= 25; ++tries) {
    diacor(n, kMax, m.B.data(), A.data(), m.G.data(), h, 0.1, r.mu, da.data(), w1.data(), w2.data(), r.len);
    for (int i = 0; i < n; ++i) {
      if (alpha_old[i] + da[i] <= 0) {
        da[i] = -0.9 * alpha_old[i];
        alpha[i] = 0.1 * alpha_old[i];
      } else {
        alpha[i] = alpha_old[i] + da[i];
      }
      W[i] = 0.25 * alpha[i] * alpha[i];
    }
    lnphi_of(n, W, T, P, lnphi.data());
    double t = 0;
    for (int i = 0; i < n; ++i)
      if (W[i] > 0) t += W[i] * (std::log(W[i]) + lnphi[i] - d[i] - 1);
    r.tm_new = 1 + t;
    if (mode == 0 && r.tm_new < -0.001) {
      unstable = 1;
      status = 1;
    }
    if (r.tm_new > m.tm + 1e-12) {
      h = 0.3333 * r.len;
      if (tries < 25) continue;
    }
    break;
  }
  return r;
}

// The second stage in alpha = 2 sqrt(W) from ln W: up to 20 trust-region Newton
// steps on tm, ending where the gradient falls below 1e-7.
void alpha_stage(int n, int mode, int& status, int& unstable, double T, double P, double* W, const double* z,
                 const double* d, double& tm, bool diag, const Vec& lnW) {
  Vec alpha{}, alpha_old{}, da{};
  AlphaModel m;
  for (int i = 0; i < n; ++i) {
    W[i] = z[i] > 0 ? std::exp(lnW[i]) : 0.0;
    alpha[i] = 2 * std::sqrt(W[i]);
  }
  double h = 0.25;
  for (int it = 0; it < 20; ++it) {
    alpha_old = alpha;
    alpha_model(n, T, P, W, z, d, alpha, m);
    tm = m.tm;
    if (m.Gmax < 1e-7) {
      status = 2;
      unstable = tm < -1e-7 ? 1 : 0;
      return;
    }
    const AlphaStep r = alpha_step(n, mode, status, unstable, T, P, W, d, alpha_old, alpha, m, h, da);
    const double ratio = (r.tm_new - tm) / predicted_change(n, m.B.data(), da.data(), m.G.data());
    h = next_radius(ratio, r.len, r.mu, h);
    tm = r.tm_new;
    if (diag)
      std::cout << " HVAL = " << common::fio::fmt_f(h, 7, 3) << " CALP = " << common::fio::fmt_f(ratio, 7, 3)
                << " GMAX = " << common::fio::fmt_e(m.Gmax, 10, 2) << " OBF = " << common::fio::fmt_e(r.tm_new, 10, 3)
                << '\n';
  }
}

}  // namespace

void hebmin(int n, int mode, int& status, int& unstable, double T, double P, double* W, const double* z,
            const double* d, double& tm, bool diag) {
  status = 0;
  unstable = 0;
  Vec lnW{};
  for (int i = 0; i < n; ++i) lnW[i] = z[i] != 0 ? std::log(W[i]) : 0.0;
  if (substitution_stage(n, mode, status, unstable, T, P, W, z, d, tm, diag, lnW)) return;
  alpha_stage(n, mode, status, unstable, T, P, W, z, d, tm, diag, lnW);
}

namespace {

// One run of the flash procedure: the feed, the phases and K values it works on,
// and its stages in the order flash_run calls them.
class FlashRun {
 public:
  enum class Next { Stability, Start, Substitute, Final };

  FlashRun(int mode, int n, double T, double P, const double* z, double* x, double* y, double& q, bool& two,
           bool diag, int& status, bool general, double* lnK_out)
      : mode_(mode), n_(n), T_(T), P_(P), z_(z), x_(x), y_(y), q_(q), two_(two), diag_(diag), status_(status),
        general_(general), lnK_out_(lnK_out) {}

  // Wilson's K values: the start, and the trial phases of the stability test.
  void wilson_start() {
    const double wilson = general_ ? 5.37 : 5.373;
    for (int i = 0; i < n_; ++i) {
      double Tc = 0, Pc = 0, om = 0;
      eos_bridge::fluiddata(i + 1, Tc, Pc, om);
      wil_[i] = std::log(Pc / P_) + wilson * (1 + om) * (1 - Tc / T_);
      lnK_[i] = wil_[i];
    }
  }

  // Where Rachford-Rice on the Wilson K values leaves (0, 1), the stability test
  // follows at once from the Wilson phases: the density searches of the feed and
  // of both trials' first steps are made side by side before the feed's.
  void searches_of_feed_and_trials() {
    if (!(mode_ == 0 && lnK_out_ == nullptr && calc_vrho_module::prefetch_possible(n_))) return;
    Vec xs{}, ys{}, W[3];
    double qs = 0.5;
    solrac(n_, xs.data(), ys.data(), z_, wil_.data(), qs);
    if (qs > 0 && qs < 1) return;
    wilson_phases(n_, z_, wil_.data(), xs.data(), ys.data());
    const bool vapour_first = !(qs > 0.5);
    std::copy(z_, z_ + n_, W[0].begin());
    first_trial_step(n_, z_, (vapour_first ? ys : xs).data(), W[1].data());
    first_trial_step(n_, z_, (vapour_first ? xs : ys).data(), W[2].data());
    searches_ahead(n_, 3, W, T_, P_);
  }

  // The feed potentials d = ln z + ln phi(z) (-50 for ln 0) and G0 = sum z d;
  // with given phases (mode >= 1) the start K values are theirs.
  void feed_and_given_phases() {
    int type = 0;
    eos_bridge::fugacoeff(1, 0, n_, z_, T_, P_, lnphi_.data(), nullptr, nullptr, nullptr, type, status_);
    for (int i = 0; i < n_; ++i) {
      d_[i] = (z_[i] == 0 ? -50.0 : std::log(z_[i])) + lnphi_[i];
      G0_ += z_[i] * d_[i];
    }
    q_ = 0.5;
    if (mode_ >= 1) {
      Vec lx{}, ly{};
      eos_bridge::fugacoeff(1, 0, n_, x_, T_, P_, lx.data(), nullptr, nullptr, nullptr, type, status_);
      eos_bridge::fugacoeff(1, 0, n_, y_, T_, P_, ly.data(), nullptr, nullptr, nullptr, type, status_);
      for (int i = 0; i < n_; ++i) lnK_[i] = lx[i] - ly[i];
    }
    two_ = false;
  }

  // First stage: substitution steps while Rachford-Rice gives a split, up to the
  // Gibbs energy of a split or a negative tangent-plane distance.
  //
  // Below mode 2, with Rachford-Rice on the start values outside (0, 1), nothing
  // reads the first step's phase evaluations: the stability test starts from the
  // Wilson phases, and the K values it leaves matter only to lnK_out. So the
  // fugacities of that step are evaluated only where they are read. (Rachford-Rice
  // starts from the q it is given: the step then starts from the same q.)
  Next first_stage() {
    bool first_step = true;
    if (mode_ < 2 && lnK_out_ == nullptr) {
      const double q0 = q_;
      solrac(n_, x_, y_, z_, lnK_.data(), q_);
      first_step = q_ > 0 && q_ < 1;
      if (first_step) q_ = q0;
    }
    if (first_step) {
      step(lnK_.data());
      lnK_ = lnKn_;
    }
    if (mode_ >= 2 && gmix_ < -1e-7) return Next::Final;
    if (!(q_ > 0 && q_ < 1)) return Next::Stability;
    for (int k = 0; k < 3; ++k) {
      step(lnK_.data());
      lnK_ = lnKn_;
      if (gmix_ < -1e-8) return Next::Substitute;
      if (tx_ < -1e-8 || ty_ < -1e-8) {
        tpd_l_ = tx_;
        tpd_v_ = ty_;
        return Next::Start;
      }
      solrac(n_, x_, y_, z_, lnK_.data(), q_);
      if (q_ <= 0 || q_ >= 1) break;
    }
    return Next::Stability;
  }

  // Stability test from the Wilson phases, the vapour-like one first where q is
  // at most 0.5. Returns the code that ends the run (2: analysis not converged,
  // 3: both trials stable), or -1 with an unstable trial phase in x or y.
  int stability_test() {
    wilson_phases(n_, z_, wil_.data(), x_, y_);
    const bool vapour_first = !(q_ > 0.5);
    const TrialLookAhead look_ahead(n_, T_, P_, z_, d_.data(), vapour_first ? y_ : x_, vapour_first ? x_ : y_);
    for (int t = 0; t < 2; ++t) {
      const bool vapour = (t == 0) == vapour_first;
      int st = 0, unst = 0;
      double tm = 0;
      hebmin(n_, 0, st, unst, T_, P_, vapour ? y_ : x_, z_, d_.data(), tm, diag_);
      (vapour ? tpd_v_ : tpd_l_) = tm;
      if (unst == 0) {
        if (st == 0 && !general_) return 2;
        continue;
      }
      two_ = true;
      if (st == 0 && !general_) return 2;
      return -1;
    }
    if (lnK_out_)
      for (int i = 0; i < n_; ++i) lnK_out_[i] = lnK_[i];
    return 3;
  }

  // K values from the phase of lower tangent-plane distance against the feed.
  void start_from_trial_phases() {
    q_ = 0.5;
    for (int i = 0; i < n_; ++i)
      lnK_[i] = z_[i] == 0 ? 0.0 : (tpd_v_ > tpd_l_ ? std::log(z_[i] / x_[i]) : std::log(y_[i] / z_[i]));
  }

  // Substitution in cycles of three plain steps and one step extrapolated by the
  // dominant eigenvalue, kept where it lowers the Gibbs energy of the split.
  void accelerated_substitution() {
    step(lnK_.data());
    lnK_ = lnKn_;
    Vec saved{}, acc{};
    for (int cycle = 1; cycle <= 3; ++cycle) {
      bool converged = false;
      for (int k = 1; k <= 3; ++k) {
        step(lnK_.data());
        lnK_ = lnKn_;
        if (k == 2) e2_ = sumsq_;
        if (k == 3) e3_ = sumsq_;
        if (maxdev_ < 1e-7) {
          converged = true;
          break;
        }
      }
      if (converged) continue;
      double lambda = std::sqrt(e3_ / e2_);
      if (!(lambda <= 0.95)) lambda = 0.95;
      const double gb = gmix_;
      saved = lnK_;
      for (int i = 0; i < n_; ++i) acc[i] = lnK_[i] + dlnK_[i] * lambda / (1 - lambda);
      step(acc.data());
      if (diag_)
        std::cout << " LOOP = " << common::fio::fmt_i(cycle, 3) << " EIG.VAL = "
                  << common::fio::fmt_f(lambda, general_ ? 6 : 8, general_ ? 2 : 4) << " OBFUN = "
                  << common::fio::fmt_e(gmix_, general_ ? 10 : 12, general_ ? 3 : 4) << '\n';
      if (gb + 1e-10 > gmix_) {
        lnK_ = lnKn_;
      } else {
        lnK_ = saved;
        break;
      }
    }
  }

  // The final Rachford-Rice solution; where the last step had not converged, the
  // second-order minimisation of the split from it. Returns the code 0 or 1.
  int final_split() {
    two_ = true;
    const double last = maxdev_;
    solrac(n_, x_, y_, z_, lnK_.data(), q_);
    if (lnK_out_)
      for (int i = 0; i < n_; ++i) lnK_out_[i] = lnK_[i];
    if (last < 1e-7) return 0;
    Vec l{}, v{};
    for (int i = 0; i < n_; ++i) {
      l[i] = (1 - q_) * x_[i];
      v[i] = q_ * y_[i];
    }
    int st = 0;
    solmin(n_, st, T_, P_, l.data(), v.data(), z_, G0_, diag_);
    q_ = 0;
    for (int i = 0; i < n_; ++i) q_ += v[i];
    for (int i = 0; i < n_; ++i) {
      x_[i] = l[i] / (1 - q_);
      y_[i] = v[i] / q_;
    }
    return st != 0 ? 1 : 0;
  }

 private:
  // One substitution step from the K values `from`.
  void step(const double* from) {
    dirsub(n_, T_, P_, x_, y_, z_, from, lnKn_.data(), q_, dlnK_.data(), sumsq_, maxdev_, d_.data(), tx_, ty_,
           gmix_);
  }

  const int mode_, n_;
  const double T_, P_;
  const double* z_;
  double *x_, *y_;
  double& q_;
  bool& two_;
  const bool diag_;
  int& status_;
  const bool general_;
  double* lnK_out_;
  Vec lnphi_{}, d_{}, wil_{}, lnK_{}, lnKn_{}, dlnK_{};
  double G0_ = 0, tpd_l_ = 0, tpd_v_ = 0, e2_ = 0, e3_ = 0;
  double sumsq_ = 0, maxdev_ = 0, tx_ = 0, ty_ = 0, gmix_ = 0;
};

}  // namespace

// The flash procedure shared by calc_pt_flash, flmain, calc_flash_michelsen and
// (general = true) the stability test of the general flash. Returns the code
// 0..3; `status` receives the bridge's 0 when given phases are evaluated
// (flmain's convention). The general variant starts from Wilson constant 5.37,
// looks only at the unstable flag of the stability analysis (an unconverged
// analysis is not a failure there), writes its extrapolation line with its own
// widths and leaves the last ln K in lnK_out when given.
int flash_run(int mode, int n, double T, double P, const double* z, double* x, double* y, double& q, bool& two,
              bool diag, int& status, bool general, double* lnK_out) {
  using Next = FlashRun::Next;
  FlashRun run(mode, n, T, P, z, x, y, q, two, diag, status, general, lnK_out);
  run.wilson_start();
  const SearchesAhead feed_and_trials;
  run.searches_of_feed_and_trials();
  run.feed_and_given_phases();
  Next next = run.first_stage();
  if (next == Next::Stability) {
    const int code = run.stability_test();
    if (code >= 0) return code;
    next = Next::Start;
  }
  if (next == Next::Start) {
    run.start_from_trial_phases();
    next = Next::Substitute;
  }
  if (next == Next::Substitute) run.accelerated_substitution();
  return run.final_split();
}

namespace {

// G of the split (1 - q) x + q y less that of the feed, in RT (lower-Gibbs roots).
double split_gibbs(int n, double T, double P, const double* z, const double* x, const double* y, double q) {
  Vec lz{}, lx{}, ly{};
  lnphi_of(n, z, T, P, lz.data());
  lnphi_of(n, x, T, P, lx.data());
  lnphi_of(n, y, T, P, ly.data());
  double g = 0;
  for (int i = 0; i < n; ++i)
    if (z[i] > 0)
      g += (1 - q) * x[i] * (std::log(x[i]) + lx[i]) + q * y[i] * (std::log(y[i]) + ly[i]) -
           z[i] * (std::log(z[i]) + lz[i]);
  return g;
}

// The second-order minimiser from the split (x, y, q) to a gradient of
// kTightGradient; true with the minimiser's split when it converged to two phases.
constexpr double kTightGradient = 1e-10;
// Next to the critical point the minimiser ends in some 10 steps; a start that
// needs more leads elsewhere (another start follows) and is given up early.
constexpr int kTightIterations = 30;

bool minimise_tight(int n, double T, double P, const double* z, double* x, double* y, double& q) {
  Vec l{}, v{};
  for (int i = 0; i < n; ++i) {
    l[i] = (1 - q) * x[i];
    v[i] = q * y[i];
  }
  int st = 0;
  solmin(n, st, T, P, l.data(), v.data(), z, 0, false, kTightGradient, kTightIterations);
  double V = 0;
  for (int i = 0; i < n; ++i) V += v[i];
  if (st != 0 || !(V > 0 && V < 1)) return false;
  q = V;
  for (int i = 0; i < n; ++i) {
    x[i] = l[i] / (1 - q);
    y[i] = v[i] / q;
  }
  return true;
}

// Next to the critical point the two phases differ little and the substitution
// contracts slowly (the ratio of its successive steps near 1), so its step falls
// below 1e-7 far from the solution: methane/ethane/propane/n-butane 0.4/0.3/0.2/0.1
// 0.5 K below tc ended at q 0.010 for 0.217, nitrogen/CO2/methane/ethane/propane
// at q 0.016 for 0.366, each with ln phi differences of a few 1e-8. A split whose
// ln K all lie within kNearCriticalLnK is finished by the minimiser to a tight
// gradient; elsewhere the substitution's end is taken as before.
constexpr double kNearCriticalLnK = 0.2;

void finish_near_critical(int n, double T, double P, const double* z, double* x, double* y, double& q) {
  if (!(q > 0 && q < 1)) return;
  for (int i = 0; i < n; ++i)
    if (z[i] > 0 && !(std::fabs(std::log(y[i] / x[i])) < kNearCriticalLnK)) return;
  Vec xs{}, ys{};
  std::copy(x, x + n, xs.begin());
  std::copy(y, y + n, ys.begin());
  double qs = q;
  if (!minimise_tight(n, T, P, z, xs.data(), ys.data(), qs)) return;
  std::copy(xs.begin(), xs.begin() + n, x);
  std::copy(ys.begin(), ys.begin() + n, y);
  q = qs;
}

std::string_view code_message(int code) {
  switch (code) {
    case 1: return kNoConvMinimizer;
    case 2: return kNoConvStability;
    case 3: return kNoSplit;
    default: return kNoErrors;
  }
}

bool any_nan(int n, const double* x, const double* y, double q) {
  if (std::isnan(q)) return true;
  for (int i = 0; i < n; ++i)
    if (std::isnan(x[i]) || std::isnan(y[i])) return true;
  return false;
}

}  // namespace

void flmain(int mode, int n, double T, double P, const double* z, double* x, double* y, double& q, int& twophase,
            bool diag, int& status) {
  twophase = 0;
  int bridge = 0;
  bool two = false;
  const int code = flash_run(mode, n, T, P, z, x, y, q, two, diag, bridge, false, nullptr);
  if (mode >= 1) status = 0;
  if (code != 0) status = code;
  twophase = two ? 1 : 0;
}

void calc_flash_michelsen(double T, double P, double* x, double* y, double& q, int& twophase, std::string& msg) {
  const fluid_module::Store& s = fluid_module::store;
  int mode = 0;
  if (x[0] < 0) {
    x[0] = -x[0];
    mode = 1;
  }
  int status = 0;
  flmain(mode, s.n, T, P / 1e5, s.z.data(), x, y, q, twophase, false, status);
  msg = code_message(status);
  if (any_nan(s.n, x, y, q)) msg = kNaN;
}

void calc_pt_flash(double T, double P, double* x, double* y, double& q, std::string& msg) {
  const fluid_module::Store& s = fluid_module::store;
  const int n = s.n;
  const double* z = s.z.data();
  int mode = 0;
  if (x[0] < 0) {
    x[0] = -x[0];
    mode = 1;
  }
  bool two = false;
  int bridge = 0;
  const int code = flash_run(mode, n, T, P / 1e5, z, x, y, q, two, false, bridge, false, nullptr);
  if (code == 0 && two) finish_near_critical(n, T, P / 1e5, z, x, y, q);
  msg = code_message(code);
  if (any_nan(n, x, y, q)) msg = kNaN;
  if (two) return;
  for (int i = 0; i < n; ++i) {
    if (q <= 0) {
      x[i] = z[i];
      y[i] = 0;
    } else if (q >= 1) {
      x[i] = 0;
      y[i] = z[i];
    } else {
      // A single phase with a first-stage fraction inside (0, 1): the feed in both.
      x[i] = y[i] = z[i];
    }
  }
}

bool split_from_lnk(double T, double P, const double* lnK, double* x, double* y, double& q) {
  const fluid_module::Store& s = fluid_module::store;
  const int n = s.n;
  const double* z = s.z.data();
  const double Pbar = P / 1e5;
  Vec lz{}, d{}, k{}, kn{}, dk{};
  lnphi_of(n, z, T, Pbar, lz.data());
  for (int i = 0; i < n; ++i) {
    d[i] = (z[i] == 0 ? -50.0 : std::log(z[i])) + lz[i];
    k[i] = lnK[i];
  }
  q = 0.5;
  double sumsq = 0, maxdev = 0, tx = 0, ty = 0, gmix = 0;
  // A few substitution steps bring the start near the split; the minimiser ends it.
  for (int it = 0; it < 10; ++it) {
    dirsub(n, T, Pbar, x, y, z, k.data(), kn.data(), q, dk.data(), sumsq, maxdev, d.data(), tx, ty, gmix);
    if (!(q > 0 && q < 1)) return false;
    k = kn;
    if (maxdev < 1e-6) break;
  }
  // The minimiser only descends: a split above the feed's Gibbs energy after the
  // substitution (gmix of its last step) is given up before it.
  if (!(gmix < 0)) return false;
  solrac(n, x, y, z, k.data(), q);
  if (!(q > 0 && q < 1) || !minimise_tight(n, T, Pbar, z, x, y, q)) return false;
  // Equal fugacities (the minimiser's gradient) and a Gibbs energy below the feed's.
  return split_gibbs(n, T, Pbar, z, x, y, q) < -kSplitGibbs;
}

void calc_flash_dravek(double T, double P, double P1, double P2, double* x, double* y, double& q, int& status) {
  const fluid_module::Store& s = fluid_module::store;
  const int n = s.n;
  const double* z = s.z.data();
  Vec K{}, lx{}, ly{}, xo{}, yo{};
  q = (P1 - P) / (P1 - P2);
  for (int i = 0; i < n; ++i) {
    x[i] = y[i] = 0;
    K[i] = std::exp(std::log(s.pci[i] / P) + 5.37 * (1 + s.omega[i]) * (1 - s.tci[i] / T));
  }
  for (int it = 0;; ++it) {
    double f = 0, fp = 0;
    for (int i = 0; i < n; ++i) {
      const double den = 1 + q * (K[i] - 1);
      f += z[i] * (K[i] - 1) / den;
      fp -= z[i] * (K[i] - 1) * (K[i] - 1) / (den * den);
    }
    const double qn = std::min(1.0, q - f / fp);
    if (qn < -10 || qn > 10) {
      status = 440;
      return;
    }
    double dx = 0, dy = 0;
    for (int i = 0; i < n; ++i) {
      xo[i] = x[i];
      yo[i] = y[i];
      x[i] = z[i] / (1 + qn * (K[i] - 1));
      y[i] = K[i] * x[i];
      dx += std::fabs(x[i] - xo[i]);
      dy += std::fabs(y[i] - yo[i]);
    }
    const double dq = std::fabs(qn - q);
    q = qn;
    if (dq < 1e-9 && dx < 1e-9 && dy < 1e-9) return;
    calc_lnphi_module::calc_lnphi(n, x, T, P, 1, lx.data());
    calc_lnphi_module::calc_lnphi(n, y, T, P, 2, ly.data());
    for (int i = 0; i < n; ++i) K[i] = std::exp(lx[i] - ly[i]);
    if (it + 1 >= 100) {
      status = 441;
      return;
    }
  }
}

}  // namespace pt_flash
