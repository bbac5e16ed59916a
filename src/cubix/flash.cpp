// The isothermal (T, P) flash of the loaded mixture: Wilson start values, successive
// substitution with a Rachford-Rice solution for the phase amounts, a tangent-plane
// stability test of two trial phases, accelerated substitution and, when that
// stalls, a second-order minimisation of the Gibbs energy of the split.
//
// Inside, pressures are in bar and the equation of state is reached through the
// model bridge only (always the root of lower Gibbs energy). Gibbs energies and
// tangent-plane distances are reduced, G/(RT) per mole of feed. Work storage is
// module-level and fixed-size: nothing is allocated, nothing is re-entrant.
//
// A bridge call that leaves no ln phi ends the flash with the bridge's code: the
// iteration would otherwise go on with zeros as fugacity coefficients.
#include <algorithm>
#include <cmath>

#include "common/ldlt.hpp"
#include "cubix/cubix_state.hpp"

using cubix::cx;
using cx_fluid_module::nc;

namespace cx_pt_flash {

namespace {

// Module-level work storage: the K values of the latest Rachford-Rice solution and
// the first bridge failure of the running flash.
double kstore[nc];
int bridge_err = 0;

// ln phi (mt 1) or ln phi with its mole-number derivatives (mt 3) of the phase w at
// the lower Gibbs energy root; false (and the code kept) when the bridge fails.
bool lnphi_of(int mt, int n, const double* w, double T, double P, double* lnphi, double* dn) {
  double dt[nc], dp[nc];
  int ftype = 0, err = 0;
  cx_eos_bridge::fugacoeff(mt, 0, n, w, T, P, lnphi, dt, dp, dn, ftype, err);
  if (err != 0) {
    if (bridge_err == 0) bridge_err = err;
    return false;
  }
  return true;
}

// LDLT without pivoting of the n x n matrix a (leading dimension n), in place:
// the strict lower triangle gets the unit factor, the diagonal the reciprocal
// pivots. True when every reciprocal pivot is positive and finite.
constexpr common::LdltOptions kLdlt{common::LdltOptions::Form::unit_lower};

bool ldl_factor(int n, double* a) {
  return common::ldlt_factor(n, [a, n](int i, int j) -> double& { return a[i + j * n]; }, kLdlt);
}

void ldl_solve(int n, const double* a, double* b) {
  common::ldlt_solve(n, [a, n](int i, int j) -> const double& { return a[i + j * n]; }, b, kLdlt);
}

// Trust radius after an accepted step from the ratio of actual to predicted change.
double next_radius(double rho, double mu, double steplen, double h) {
  if (rho < 0.25) return 0.5 * steplen;
  if (rho > 0.75) return mu > 0 ? 2 * steplen : h;
  return steplen;
}

}  // namespace

void ldldec(int n, double* A, double* b, int mode) {
  if (mode != 2) ldl_factor(n, A);
  if (mode != 1) ldl_solve(n, A, b);
}

void diacor(int n, const double* H, double* Hw, const double* g, double h, double tol, double& mu, double* dx,
            double& steplen) {
  double q[nc];
  double mu_lo = 0, mu_hi = 0;
  bool lo_known = false, hi_known = false;
  const double h2 = h * h;
  // The Hebden iteration converges in a few steps; 100 is a bound against a
  // degenerate radius, after which the last step is returned.
  for (int iter = 0; iter < 100; ++iter) {
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) Hw[i + j * n] = H[i + j * n] + (i == j ? mu : 0.0);
    const bool pd = ldl_factor(n, Hw);
    for (int i = 0; i < n; ++i) dx[i] = g[i];
    ldl_solve(n, Hw, dx);
    for (int i = 0; i < n; ++i) q[i] = dx[i];
    ldl_solve(n, Hw, q);
    double s2 = 0, sq = 0;
    for (int i = 0; i < n; ++i) {
      s2 += dx[i] * dx[i];
      sq += dx[i] * q[i];
    }
    steplen = std::sqrt(s2);
    if (!pd) {
      mu_lo = mu;
      lo_known = true;
      if (mu == 0) {
        mu = std::fabs(1.25 * s2 / sq);
        if (!std::isfinite(mu) || mu == 0) mu = 1.0;  // no usable estimate from a singular factor
      } else if (hi_known) {
        mu = (mu + mu_hi) / 2;
      } else {
        mu = 3 * mu;
      }
      continue;
    }
    if (s2 < h2) {
      mu_hi = mu;
      hi_known = true;
    } else {
      mu_lo = mu;
      lo_known = true;
    }
    if (mu == 0 && s2 < h2) return;
    if (std::fabs((s2 / h2 - 1) / 2) <= tol) return;
    double mu_new = mu + (s2 / sq) * (steplen / h - 1);
    if (lo_known && hi_known && (mu_new < mu_lo || mu_new > mu_hi)) mu_new = (mu_lo + mu_hi) / 2;
    if (!(mu_new > 0)) mu_new = 0;
    mu = mu_new;
  }
}

void solrac(int n, double* x, double* y, const double* z, const double* lnk, double& beta) {
  double* K = kstore;
  double s1 = 0, s2 = 0, s3 = 0;
  for (int i = 0; i < n; ++i) {
    K[i] = std::exp(lnk[i]);
    s1 += z[i] * K[i];
    s2 += z[i] / K[i];
    s3 += z[i] * (K[i] - 1) / (K[i] + 1);
  }
  if (s1 < 1) {
    beta = 0;
    for (int i = 0; i < n; ++i) {
      x[i] = z[i];
      y[i] = z[i] * K[i] / s1;
    }
    return;
  }
  if (s2 < 1) {
    beta = 1;
    for (int i = 0; i < n; ++i) {
      y[i] = z[i];
      x[i] = z[i] / (K[i] * s2);
    }
    return;
  }
  // Iterate on the smaller phase fraction, so that the variable stays in [0, 0.5].
  const bool on_liquid = s3 > 0;
  double lo = 0;
  const double hi0 = 0.5;
  for (int i = 0; i < n; ++i) {
    if (on_liquid && K[i] < 1) lo = std::max(lo, (z[i] - K[i]) / (1 - K[i]));
    if (!on_liquid && K[i] > 1) lo = std::max(lo, (K[i] * z[i] - 1) / (K[i] - 1));
  }
  double hi = hi0;
  double var = on_liquid ? 1 - beta : beta;
  if (!(lo < var && var < 0.5)) var = lo;
  for (int iter = 0; iter < 250; ++iter) {
    const double b = on_liquid ? 1 - var : var;
    double F = 0, D = 0;
    for (int i = 0; i < n; ++i) {
      const double g = (K[i] - 1) / (1 + b * (K[i] - 1));
      F += z[i] * g;
      D += z[i] * g * g;
    }
    const double step = D > 0 ? (on_liquid ? -F / D : F / D) : 0.0;
    if (on_liquid ? F < 0 : F > 0)
      lo = var;
    else
      hi = var;
    double next = var + step;
    if (!(next >= lo && next <= hi)) next = (lo + hi) / 2;
    var = next;
    if (std::fabs(F) + std::fabs(step) <= 1e-8) break;
  }
  beta = on_liquid ? 1 - var : var;
  for (int i = 0; i < n; ++i) {
    x[i] = z[i] / (1 + beta * (K[i] - 1));
    y[i] = K[i] * x[i];
  }
}

bool dirsub(int n, double T, double P, double* x, double* y, const double* z, const double* lnk, double* lnknew,
            double& beta, double* dlnk, double& ssq, double& dmax, const double* d, double& tpdx, double& tpdy,
            double& dg) {
  solrac(n, x, y, z, lnk, beta);
  double lx[nc], ly[nc];
  if (!lnphi_of(1, n, x, T, P, lx, nullptr) || !lnphi_of(1, n, y, T, P, ly, nullptr)) return false;
  ssq = 0;
  dmax = 0;
  tpdx = 0;
  tpdy = 0;
  for (int i = 0; i < n; ++i) {
    lnknew[i] = lx[i] - ly[i];
    dlnk[i] = lnknew[i] - lnk[i];
    ssq += z[i] * dlnk[i] * dlnk[i];
    dmax = std::max(dmax, std::fabs(dlnk[i]));
    if (z[i] > 0) {
      tpdx += x[i] * (std::log(x[i]) + lx[i] - d[i]);
      tpdy += y[i] * (std::log(y[i]) + ly[i] - d[i]);
    }
  }
  // A non-finite change is no convergence: it must never pass the dmax test.
  if (!std::isfinite(ssq)) dmax = HUGE_VAL;
  dg = (1 - beta) * tpdx + beta * tpdy;
  return true;
}

namespace {

// The tangent-plane test of one trial phase W against the feed z, with
// d_i = ln z_i + ln phi_i(z): its working state and its outcome (conv 0 when the
// bridge failed, 1 when the test stopped at the first sign of instability, 2 when it
// converged; unstable 1 when the distance tm is negative).
struct Trial {
  int n, icheck;
  double T, P;
  const double* z;
  const double* d;
  double lnw[nc] = {}, W[nc] = {}, lnphi[nc] = {};
  double tm = 0;
  int conv = 0, unstable = 0;

  void set_w(const double* lw) {
    for (int i = 0; i < n; ++i) W[i] = z[i] != 0 ? std::exp(lw[i]) : 0.0;
  }
};

enum class Stage { decided, failed, go_on };

// One substitution step from ln W: the new ln W, its change e and the sums that
// decide the test. `decided` when the step settles the outcome.
Stage substitution_step(Trial& t, double* lnw_new, double* e, double& ss1) {
  const int n = t.n;
  const double* z = t.z;
  t.set_w(t.lnw);
  if (!lnphi_of(1, n, t.W, t.T, t.P, t.lnphi, nullptr)) return Stage::failed;
  double s2 = 0, sw = 0, a = 0, b = 0;
  ss1 = 0;
  for (int i = 0; i < n; ++i) {
    if (z[i] != 0) {
      lnw_new[i] = t.d[i] - t.lnphi[i];
      e[i] = lnw_new[i] - t.lnw[i];
    } else {
      lnw_new[i] = 0;
      e[i] = 0;
    }
    ss1 += t.W[i] * e[i] * e[i];
    s2 = std::max(s2, std::fabs(e[i]));
    sw += t.W[i] * (1 + e[i]);
    a += (std::sqrt(t.W[i] * z[i]) - t.W[i]) * e[i];
    const double r = std::sqrt(t.W[i]) - std::sqrt(z[i]);
    b += r * r;
  }
  t.tm = 1 - sw;
  if (t.icheck == 0 && t.tm < -1e-7) {
    t.unstable = 1;
    t.conv = 1;
    return Stage::decided;
  }
  if (s2 < 1e-7) {
    t.conv = 2;
    t.unstable = t.tm < -1e-7 ? 1 : 0;
    return Stage::decided;
  }
  const double r = t.tm / a, sb = std::sqrt(std::fabs(b));
  if (sb < 0.1 && r > 0.8) {  // heading for the feed: the trivial solution
    t.conv = 2;
    t.unstable = 0;
    return Stage::decided;
  }
  return Stage::go_on;
}

// Stage 1: successive substitution on ln W, two steps at a time, each pair followed by
// an extrapolation that is kept when it lowers tm. `go_on` hands over to the
// minimisation (an extrapolation that raised tm, or four cycles done).
Stage substitute(Trial& t) {
  const int n = t.n;
  t.set_w(t.lnw);
  if (!lnphi_of(1, n, t.W, t.T, t.P, t.lnphi, nullptr)) return Stage::failed;
  for (int i = 0; i < n; ++i) t.lnw[i] = t.z[i] != 0 ? t.d[i] - t.lnphi[i] : 0.0;
  double lnw_new[nc], e[nc];
  for (int cycle = 0; cycle < 4; ++cycle) {
    double s1[2] = {0, 0}, tm2 = 0;
    for (int k = 0; k < 2; ++k) {
      const Stage st = substitution_step(t, lnw_new, e, s1[k]);
      if (st != Stage::go_on) return st;
      tm2 = t.tm;
      for (int i = 0; i < n; ++i) t.lnw[i] = lnw_new[i];
    }
    double lambda = std::sqrt(s1[1] / s1[0]);
    if (!(lambda >= 0 && lambda < 1)) lambda = 0.95;
    double ext[nc];
    for (int i = 0; i < n; ++i) ext[i] = t.lnw[i] + lambda / (1 - lambda) * e[i];
    t.set_w(ext);
    if (!lnphi_of(1, n, t.W, t.T, t.P, t.lnphi, nullptr)) return Stage::failed;
    double sw = 0;
    double x1[nc];
    for (int i = 0; i < n; ++i) {
      x1[i] = t.z[i] != 0 ? t.d[i] - t.lnphi[i] : 0.0;
      const double ei = t.z[i] != 0 ? x1[i] - ext[i] : 0.0;
      sw += t.W[i] * (1 + ei);
    }
    const double tm_e = 1 - sw;
    if (tm_e > tm2 + 1e-10) return Stage::go_on;  // keep ln W of the second tested step
    for (int i = 0; i < n; ++i) t.lnw[i] = x1[i];
  }
  return Stage::go_on;
}

// The second-order model of tm in alpha = 2 sqrt(W) at the current W: gradient,
// Hessian (made exactly symmetric), tm itself and the largest gradient component.
bool second_order_model(Trial& t, const double* alfa, double* grad, double* H, double& tm_cur, double& gmax) {
  const int n = t.n;
  double dn[nc * nc];
  if (!lnphi_of(3, n, t.W, t.T, t.P, t.lnphi, dn)) return false;
  double S = 0, tt = 1;
  gmax = 0;
  for (int i = 0; i < n; ++i) {
    const double g = t.z[i] > 0 ? std::log(t.W[i]) + t.lnphi[i] - t.d[i] : 0.0;
    grad[i] = -(alfa[i] / 2) * g;
    S += t.W[i];
    tt += t.W[i] * (g - 1);
    gmax = std::max(gmax, std::fabs(grad[i]));
  }
  tm_cur = tt;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      H[i + j * n] = (i == j ? 1.0 : 0.0) + (alfa[i] / 2) * (alfa[j] / 2) * dn[i + j * n] / S;
  for (int j = 0; j < n; ++j)  // symmetric by construction of the model; make it exactly so
    for (int i = j + 1; i < n; ++i) H[i + j * n] = H[j + i * n] = (H[i + j * n] + H[j + i * n]) / 2;
  return true;
}

// tm at alpha_old + dalfa (a component that would leave alpha > 0 is cut to 10 % of
// its value); sets W and alpha. Flags instability on the way when icheck is 0.
bool tm_at_step(Trial& t, const double* alfa_old, double* dalfa, double* alfa, double& tm_new) {
  const int n = t.n;
  for (int i = 0; i < n; ++i) {
    if (alfa_old[i] + dalfa[i] <= 0) dalfa[i] = -0.9 * alfa_old[i];
    alfa[i] = alfa_old[i] + dalfa[i];
    t.W[i] = (alfa[i] / 2) * (alfa[i] / 2);
  }
  if (!lnphi_of(1, n, t.W, t.T, t.P, t.lnphi, nullptr)) return false;
  tm_new = 1;
  for (int i = 0; i < n; ++i)
    if (t.z[i] > 0) tm_new += t.W[i] * (std::log(t.W[i]) + t.lnphi[i] - t.d[i] - 1);
  if (t.icheck == 0 && tm_new < -0.001) {
    t.unstable = 1;
    t.conv = 1;
  }
  return true;
}

// The predicted change of tm along dalfa of the second-order model.
double predicted_change(int n, const double* H, const double* dalfa, const double* grad) {
  double pred = 0;
  for (int i = 0; i < n; ++i) {
    double hd = 0;
    for (int j = 0; j < n; ++j) hd += H[i + j * n] * dalfa[j];
    pred += dalfa[i] * (0.5 * hd - grad[i]);
  }
  return pred;
}

// Stage 2: trust-region minimisation of tm in alpha = 2 sqrt(W), at most 20 steps.
// `failed` on a bridge failure; otherwise the outcome is in t (tm the last accepted).
Stage minimise(Trial& t) {
  const int n = t.n;
  double alfa[nc], alfa_old[nc], dalfa[nc], grad[nc], H[nc * nc], Hw[nc * nc];
  for (int i = 0; i < n; ++i) {
    t.W[i] = t.z[i] > 0 ? std::exp(t.lnw[i]) : 0.0;
    alfa[i] = 2 * std::sqrt(t.W[i]);
  }
  double h = 0.25;
  double tm_acc = t.tm;
  for (int iter = 0; iter < 20; ++iter) {
    double tm_cur = 0, gmax = 0;
    if (!second_order_model(t, alfa, grad, H, tm_cur, gmax)) return Stage::failed;
    for (int i = 0; i < n; ++i) alfa_old[i] = alfa[i];
    if (gmax < 1e-7) {
      t.conv = 2;
      t.unstable = tm_cur < -1e-7 ? 1 : 0;
      t.tm = tm_cur;
      return Stage::decided;
    }
    double mu = 0, steplen = 0;
    diacor(n, H, Hw, grad, h, 0.1, mu, dalfa, steplen);
    double tm_new = 0;
    // A rejected step shrinks the radius by 0.3333; the bound only guards against a
    // model that cannot lower tm at all along the step (it returns unconverged).
    for (int tries = 0;; ++tries) {
      if (!tm_at_step(t, alfa_old, dalfa, alfa, tm_new)) return Stage::failed;
      if (!(tm_new > tm_cur + 1e-12)) break;
      if (tries >= 60) {
        t.tm = tm_acc;
        return Stage::decided;
      }
      h = 0.3333 * steplen;
      diacor(n, H, Hw, grad, h, 0.1, mu, dalfa, steplen);
    }
    h = next_radius((tm_new - tm_cur) / predicted_change(n, H, dalfa, grad), mu, steplen, h);
    tm_acc = tm_new;
    t.tm = tm_new;
  }
  t.tm = tm_acc;
  return Stage::decided;
}

}  // namespace

void hebmin(int n, int icheck, int& conv, int& unstable, double T, double P, double* w, const double* z,
            const double* d, double& tm) {
  Trial t{n, icheck, T, P, z, d};
  for (int i = 0; i < n; ++i) t.lnw[i] = z[i] != 0 ? std::log(w[i]) : 0.0;
  Stage st = substitute(t);
  if (st == Stage::go_on) st = minimise(t);
  tm = t.tm;
  if (st == Stage::failed) {  // the bridge left no ln phi: no outcome, w as given
    conv = 0;
    unstable = 0;
    return;
  }
  conv = t.conv;
  unstable = t.unstable;
  for (int i = 0; i < n; ++i) w[i] = t.W[i];
}

namespace {

// The split of the feed z into liquid amounts l and vapour amounts v (per mole of
// feed) whose Gibbs energy solmin lowers, with ln phi of both phases.
struct Split {
  int n;
  double T, P;
  const double* z;
  double* l;
  double* v;
  double lpl[nc] = {}, lpv[nc] = {};
};

// The reduced Gibbs energy of the split from the ln phi it holds.
double split_gibbs(const Split& sp) {
  const int n = sp.n;
  double L = 0, Vt = 0;
  for (int i = 0; i < n; ++i) {
    L += sp.l[i];
    Vt += sp.v[i];
  }
  double G = 0;
  for (int i = 0; i < n; ++i)
    if (sp.z[i] > 0)
      G += sp.v[i] * (std::log(sp.v[i] / Vt) + sp.lpv[i]) + sp.l[i] * (std::log(sp.l[i] / L) + sp.lpl[i]);
  return G;
}

// The second-order model of G at the split in the scaled variables u_i = f_i v_i:
// scale f, gradient, Hessian FH (made exactly symmetric), G itself, the largest
// difference of the phases' chemical potentials E, and the phase totals L and V.
bool split_model(Split& sp, double* f, double* grad, double* FH, double& G, double& E, double& L, double& V) {
  const int n = sp.n;
  const double* z = sp.z;
  double dl[nc * nc], dv[nc * nc];
  if (!lnphi_of(3, n, sp.l, sp.T, sp.P, sp.lpl, dl) || !lnphi_of(3, n, sp.v, sp.T, sp.P, sp.lpv, dv)) return false;
  L = 0;
  V = 0;
  for (int i = 0; i < n; ++i) {
    L += sp.l[i];
    V += sp.v[i];
  }
  G = 0;
  E = 0;
  for (int i = 0; i < n; ++i) {
    if (z[i] > 0) {
      const double xi = sp.l[i] / L, yi = sp.v[i] / V;
      f[i] = std::sqrt(z[i] / (xi * yi));
      const double gy = std::log(yi) + sp.lpv[i], gx = std::log(xi) + sp.lpl[i];
      const double g = gy - gx;
      grad[i] = -L * V * g / f[i];
      G += sp.v[i] * gy + sp.l[i] * gx;
      E = std::max(E, std::fabs(g));
    } else {
      f[i] = 1;
      grad[i] = 0;
    }
  }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      FH[i + j * n] = (i == j ? 1.0 : 0.0) + (z[i] > 0 && z[j] > 0
                                                  ? (V * dl[i + j * n] + L * dv[i + j * n] - 1) / (f[i] * f[j])
                                                  : 0.0);
  for (int j = 0; j < n; ++j)
    for (int i = j + 1; i < n; ++i) FH[i + j * n] = FH[j + i * n] = (FH[i + j * n] + FH[j + i * n]) / 2;
  return true;
}

// Moves the amounts from (l_old, v_old) by du / f, each component's larger phase
// taking the step and losing at most half of it; du becomes the step taken.
void move_amounts(Split& sp, const double* l_old, const double* v_old, const double* f, double* du) {
  for (int i = 0; i < sp.n; ++i) {
    const double dvi = du[i] / f[i];
    const double tv = v_old[i] + dvi, tl = l_old[i] - dvi;
    if (tl > tv) {
      sp.v[i] = std::max(tv, 0.5 * v_old[i]);
      sp.l[i] = sp.z[i] - sp.v[i];
    } else {
      sp.l[i] = std::max(tl, 0.5 * l_old[i]);
      sp.v[i] = sp.z[i] - sp.l[i];
    }
    du[i] = (sp.v[i] - v_old[i]) * f[i];
  }
}

}  // namespace

void solmin(int n, int& ifail, double T, double P, double* l, double* v, const double* z) {
  ifail = 0;
  Split sp{n, T, P, z, l, v};
  int c = 0;
  double tol = 1e-7;
  double V = 0;
  for (int i = 0; i < n; ++i) V += v[i];
  double h = 0.5 * std::min(V, 1 - V);
  double f[nc], grad[nc], FH[nc * nc], Hw[nc * nc], l_old[nc], v_old[nc], du[nc];
  for (;;) {
    ++c;
    if (c == 50) {
      tol *= 10;
    } else if (c > 2000) {
      ifail = 1;
      return;
    }
    double G = 0, E = 0, L = 0;
    if (!split_model(sp, f, grad, FH, G, E, L, V)) {
      ifail = 1;
      return;
    }
    for (int i = 0; i < n; ++i) {
      l_old[i] = l[i];
      v_old[i] = v[i];
    }
    if (E < tol) return;
    double mu = 0, steplen = 0;
    const double Gref = G + 1e-10;
    double G_new = 0;
    for (;;) {
      diacor(n, FH, Hw, grad, h, 0.1, mu, du, steplen);
      ++c;
      move_amounts(sp, l_old, v_old, f, du);
      if (!lnphi_of(1, n, l, T, P, sp.lpl, nullptr) || !lnphi_of(1, n, v, T, P, sp.lpv, nullptr)) {
        ifail = 1;
        return;
      }
      G_new = split_gibbs(sp);
      if (!(G_new > Gref)) break;
      if (c > 2000) {  // the budget counts step computations too
        ifail = 1;
        return;
      }
      h = 0.2 * steplen;
    }
    const double pred = predicted_change(n, FH, du, grad) / (L * V);
    h = next_radius((G_new - G) / pred, mu, steplen, h);
  }
}

namespace {

// The running flash: feed, phases, K values and what the latest substitution step
// measured (ssq and dmax of the change of ln K, the trial phases' tangent-plane
// distances tpdx and tpdy, the split's reduced Gibbs energy change dg); s is the
// status that ier reports (0 converged, 1 minimisation failed, 2 stability test
// unconverged, 3 stable).
struct Flash {
  int n;
  double T, P;
  const double* z;
  double* x;
  double* y;
  double& beta;
  double d[nc] = {}, lnkw[nc] = {}, lnk[nc] = {}, lnknew[nc] = {}, dlnk[nc] = {};
  double ssq = 0, dmax = 0, tpdx = 0, tpdy = 0, dg = 0, tmx = 0, tmy = 0;
  int s = 0;
  int split = 0;
};

enum class Next { stability, trial_start, accelerate, minimise, result };

// One substitution step: phases from ln K, then ln K from the phases.
bool substitution(Flash& f) {
  if (!dirsub(f.n, f.T, f.P, f.x, f.y, f.z, f.lnk, f.lnknew, f.beta, f.dlnk, f.ssq, f.dmax, f.d, f.tpdx, f.tpdy,
              f.dg))
    return false;
  for (int i = 0; i < f.n; ++i) f.lnk[i] = f.lnknew[i];
  return true;
}

// d_i = ln z_i + ln phi_i(z), Wilson's K values, and (mode > 0) the K values of the
// caller's phases x and y as the start.
bool start_values(Flash& f, int mode) {
  const int n = f.n;
  double lnphi[nc];
  if (!lnphi_of(1, n, f.z, f.T, f.P, lnphi, nullptr)) return false;
  for (int i = 0; i < n; ++i) f.d[i] = (f.z[i] > 0 ? std::log(f.z[i]) : -50.0) + lnphi[i];
  for (int i = 0; i < n; ++i) {
    double tc = 0, pc = 0, omega = 0;
    cx_eos_bridge::fluiddata(i, tc, pc, omega);
    f.lnkw[i] = std::log(pc / f.P) + 5.373 * (1 + omega) * (1 - tc / f.T);
    f.lnk[i] = f.lnkw[i];
  }
  if (mode > 0) {
    double lx[nc], ly[nc];
    if (!lnphi_of(1, n, f.x, f.T, f.P, lx, nullptr) || !lnphi_of(1, n, f.y, f.T, f.P, ly, nullptr)) return false;
    for (int i = 0; i < n; ++i) f.lnk[i] = lx[i] - ly[i];
  }
  return true;
}

// After the first step: a split that lowers G (mode > 1) goes straight to the
// minimisation, or is the result when converged already; a two-phase start takes up to
// three more steps, leaving for acceleration when G falls or for a trial phase when a
// tangent-plane distance is negative. Sets done when the flash is finished.
bool first_steps(Flash& f, int mode, Next& next, bool& done) {
  next = Next::stability;
  done = false;
  if (mode > 1 && f.dg < -1e-7) {
    f.split = 1;
    const double dmax1 = f.dmax;
    solrac(f.n, f.x, f.y, f.z, f.lnk, f.beta);
    if (dmax1 < 1e-7) {
      done = true;
      return true;
    }
    next = Next::minimise;
  } else if (f.beta > 0 && f.beta < 1) {
    for (int k = 0; k < 3; ++k) {
      if (!substitution(f)) return false;
      if (f.dg < -1e-8) {
        next = Next::accelerate;
        break;
      }
      if (f.tpdx < -1e-8 || f.tpdy < -1e-8) {
        f.tmx = f.tpdx;
        f.tmy = f.tpdy;
        next = Next::trial_start;
        break;
      }
      solrac(f.n, f.x, f.y, f.z, f.lnk, f.beta);
      if (f.beta <= 0 || f.beta >= 1) break;
    }
  }
  return true;
}

// The stability test of the feed from Wilson's liquid and vapour trial phases, the
// likelier phase first: stable is the result, an unstable trial starts a split.
bool stability(Flash& f, Next& next) {
  const int n = f.n;
  for (int i = 0; i < n; ++i) {
    const double K = std::exp(f.lnkw[i]);
    f.x[i] = f.z[i] / K;
    f.y[i] = f.z[i] * K;
  }
  next = Next::result;
  f.s = 3;
  const bool x_first = f.beta > 0.5;
  for (int k = 0; k < 2; ++k) {
    const bool on_x = (k == 0) == x_first;
    int conv = 0, unstable = 0;
    double tm = 0;
    hebmin(n, 0, conv, unstable, f.T, f.P, on_x ? f.x : f.y, f.z, f.d, tm);
    if (bridge_err != 0) return false;
    (on_x ? f.tmx : f.tmy) = tm;
    if (conv == 0) {
      f.s = 2;
      break;
    }
    if (unstable) {
      f.s = 0;
      next = Next::trial_start;
      break;
    }
  }
  return true;
}

// K values of a split from the trial phase of lower tangent-plane distance.
void trial_start(Flash& f) {
  f.split = 1;
  f.beta = 0.5;
  for (int i = 0; i < f.n; ++i) {
    if (f.z[i] == 0)
      f.lnk[i] = 0;
    else
      f.lnk[i] = f.tmy > f.tmx ? std::log(f.z[i] / f.x[i]) : std::log(f.y[i] / f.z[i]);
  }
}

// Substitution in cycles of three steps, each followed by an extrapolation of ln K that
// is kept while it lowers G; the minimisation follows unless the steps converged.
bool accelerate(Flash& f, Next& next) {
  const int n = f.n;
  if (!substitution(f)) return false;
  double ss2 = 0, ss3 = 0;
  bool stop = false;
  for (int cycle = 0; cycle < 3 && !stop; ++cycle) {
    bool full = true;
    for (int k = 1; k <= 3; ++k) {
      if (!substitution(f)) return false;
      if (k == 2) ss2 = f.ssq;
      if (k == 3) ss3 = f.ssq;
      if (f.dmax < 1e-7) {
        full = false;
        break;
      }
    }
    if (!full) continue;
    const double lambda = std::min(0.95, std::sqrt(ss3 / ss2));
    const double g0 = f.dg;
    double keep[nc];
    for (int i = 0; i < n; ++i) {
      keep[i] = f.lnk[i];
      f.lnk[i] += lambda / (1 - lambda) * f.dlnk[i];
    }
    if (!dirsub(n, f.T, f.P, f.x, f.y, f.z, f.lnk, f.lnknew, f.beta, f.dlnk, f.ssq, f.dmax, f.d, f.tpdx, f.tpdy,
                f.dg))
      return false;
    if (f.dg < g0 + 1e-10) {
      for (int i = 0; i < n; ++i) f.lnk[i] = f.lnknew[i];
    } else {
      for (int i = 0; i < n; ++i) f.lnk[i] = keep[i];
      stop = true;
    }
  }
  solrac(n, f.x, f.y, f.z, f.lnk, f.beta);
  next = f.dmax < 1e-7 ? Next::result : Next::minimise;
  return true;
}

// The second-order minimisation of the split's Gibbs energy; the phases from its amounts.
bool minimise_split(Flash& f) {
  const int n = f.n;
  double l[nc], v[nc];
  for (int i = 0; i < n; ++i) {
    l[i] = f.x[i] * (1 - f.beta);
    v[i] = f.y[i] * f.beta;
  }
  int ifail = 0;
  solmin(n, ifail, f.T, f.P, l, v, f.z);
  if (bridge_err != 0) return false;
  if (ifail != 0) f.s = 1;
  f.beta = 0;
  for (int i = 0; i < n; ++i) f.beta += v[i];
  for (int i = 0; i < n; ++i) {
    f.x[i] = l[i] / (1 - f.beta);
    f.y[i] = v[i] / f.beta;
  }
  return true;
}

}  // namespace

int flmain(int mode, int n, double T, double P, const double* z, double* x, double* y, double& beta, int& split,
           int& ier) {
  bridge_err = 0;
  split = 0;
  Flash f{n, T, P, z, x, y, beta};
  if (!start_values(f, mode)) return bridge_err;
  beta = 0.5;
  if (!substitution(f)) return bridge_err;
  Next next = Next::stability;
  bool done = false;
  const bool ok = first_steps(f, mode, next, done);
  split = f.split;
  if (!ok) return bridge_err;
  if (done) return 0;
  if (next == Next::stability && !stability(f, next)) return bridge_err;
  if (next == Next::trial_start) {
    trial_start(f);
    split = f.split;
    next = Next::accelerate;
  }
  if (next == Next::accelerate && !accelerate(f, next)) return bridge_err;
  // A split that substitution collapsed to one phase has no amounts to minimise over.
  if (next == Next::minimise && beta > 0 && beta < 1 && !minimise_split(f)) return bridge_err;
  if (f.s != 0) ier = f.s;
  return 0;
}

namespace {

// Whether a split's two phases are one: every K = y_i/x_i equal to 1 within 1e-6.
// Both phases take the root of lower Gibbs energy, so equal compositions have equal
// densities too; such a split is a collapsed iteration, not a two-phase state.
bool identical_phases(int n, const double* x, const double* y) {
  for (int i = 0; i < n; ++i)
    if (!(std::fabs(y[i] - x[i]) <= 1e-6 * x[i])) return false;
  return true;
}

}  // namespace

namespace {

void pt_flash(int mode, double T, double P, double* x, double* y, double& beta, int& err) {
  const auto& f = cx.fluid;
  const int n = f.n;
  int split = 0, ier = 0;
  err = flmain(mode, n, T, P / 1e5, f.z, x, y, beta, split, ier);
  if (err != 0) {  // the bridge left no fugacity coefficients: no phases to report
    beta = -8888.8;
    for (int i = 0; i < n; ++i) x[i] = y[i] = f.z[i];
    return;
  }
  err = ier == 1 ? 445 : ier == 2 ? 446 : ier == 3 ? 447 : 0;
  // A split inside (0, 1) whose phases coincide did not converge to a split.
  if (err == 0 && beta > 0 && beta < 1 && identical_phases(n, x, y)) err = 445;
  // A one-phase answer carries the feed as both phases; so does the stable feed
  // (the trial phases of the stability test are no phase of the state).
  if (beta <= 0 || beta >= 1 || err == 447)
    for (int i = 0; i < n; ++i) x[i] = y[i] = f.z[i];
}

}  // namespace

void calc_pt_flash(double T, double P, double* x, double* y, double& beta, int& err) {
  pt_flash(0, T, P, x, y, beta, err);
}

void calc_pt_flash_from(double T, double P, double* x, double* y, double& beta, int& err) {
  pt_flash(1, T, P, x, y, beta, err);
}

void calc_flash_michelsen(double T, double P, double* x, double* y, double& beta, int& err) {
  calc_pt_flash(T, P, x, y, beta, err);
}

void calc_flash_dravek(double T, double P, double pbub, double pdew, double* x, double* y, double& beta,
                       int& err) {
  const auto& f = cx.fluid;
  const int n = f.n;
  err = 0;
  // Equal bubble and dew pressures give no start value of their own: start half-way.
  beta = pbub != pdew ? (pbub - P) / (pbub - pdew) : 0.5;
  double K[nc], phil[nc], phiv[nc];
  for (int i = 0; i < n; ++i) {
    x[i] = y[i] = 0;
    K[i] = std::exp(std::log(f.pc[i] / P) + 5.37 * (1 + f.omega[i]) * (1 - f.tc[i] / T));
  }
  for (int updates = 0;;) {
    double F = 0, D = 0;
    for (int i = 0; i < n; ++i) {
      const double g = (K[i] - 1) / (1 + beta * (K[i] - 1));
      F += f.z[i] * g;
      D -= f.z[i] * g * g;
    }
    const double next = std::min(1.0, beta - F / D);
    if (!(next >= -10 && next <= 10)) {
      err = 440;
      return;
    }
    double sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) {
      const double xi = f.z[i] / (1 + next * (K[i] - 1)), yi = K[i] * xi;
      sx += std::fabs(xi - x[i]);
      sy += std::fabs(yi - y[i]);
      x[i] = xi;
      y[i] = yi;
    }
    const bool done = std::fabs(beta - next) < 1e-9 && sx < 1e-9 && sy < 1e-9;
    beta = next;
    if (done) {
      // Liquid and vapour roots of one composition: a trivial split, not a result.
      if (beta > 0 && beta < 1 && identical_phases(n, x, y)) {
        double vl = 0, vv = 0, a = 0, b = 0;
        cx_ab_module::calc_abmix(x, T, a, b);
        cx_calc_v::calc_v(a, b, T, P, 0, vl, err);
        if (err == 0) cx_calc_v::calc_v(a, b, T, P, 1, vv, err);
        if (err != 0) return;
        if (std::fabs(vl - vv) <= 1e-6 * vv) err = 441;
      }
      return;
    }
    cx_fugacity::calc_fimix(x, P, T, 0, phil, err);
    if (err != 0) return;
    cx_fugacity::calc_fimix(y, P, T, 1, phiv, err);
    if (err != 0) return;
    for (int i = 0; i < n; ++i) K[i] = phil[i] / phiv[i];
    if (++updates >= 100) {
      err = 441;
      return;
    }
  }
}

void calc_flash(bool michelsen, double T, double P, double pbub, double pdew, double* x, double* y, double& beta,
                int& err) {
  if (michelsen) {
    calc_pt_flash(T, P, x, y, beta, err);
    return;
  }
  calc_flash_dravek(T, P, pbub, pdew, x, y, beta, err);
  if (beta <= 0 || beta >= 1)
    for (int i = 0; i < cx.fluid.n; ++i) x[i] = y[i] = cx.fluid.z[i];
}

}  // namespace cx_pt_flash
