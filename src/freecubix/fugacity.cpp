// Fugacity coefficients of a pure component and of the mixture, and the
// estimate of the Wong-Sandler interaction parameters.
#include <cmath>

#include "common/brent.hpp"
#include "freecubix/freecubix.hpp"

namespace freecubix {

namespace {
// Computes fugacity coefficients from closed-form expressions in the molar volume that calc_v
// returns, and uses them to fit binary k_ij values. For each pair, calc_kij runs a Brent search on
// k_ij_eqn, which compares an excess Gibbs term with the one implied by lnfi and calc_fimix. Trial
// values and pair data travel through the global g.fluid, so the search changes shared state while
// it runs. The constants are sqrt(2) - 1, sqrt(2) + 1 and 2 sqrt(2).
constexpr double kR1 = 0.41421356237310003, kR2 = 2.4142135623731003, kS8 = 2.82842712474619;
}

// Returns the logarithm of the fugacity coefficient, not of the fugacity. A returned 0 is a valid
// result only when status is 0 too.
double lnfi(int i, double P, double T, int root, double& v, int& status) {
  double a, b;
  calc_ab(i, T, a, b);
  calc_v(a, b, T, P, root, v, status);
  if (status != 0) return 0;  // no volume root: nothing to evaluate
  if (v - b < 0) {
    status = 109;
    return 0;
  }
  const double r = (v - kR1 * b) / (v + kR2 * b);
  if (r < 0) {
    status = 132;
    return 0;
  }
  const double rt = R * T;
  return P * v / rt - 1 - std::log(P * (v - b) / rt) + a / (kS8 * b * rt) * std::log(r);
}

// Writes the coefficients themselves, not their logarithms. calc_abmix must run first, because the
// loop reads the per-component ai, bi and the sums q and d from g.abmix.
void calc_fimix(const double* x, double P, double T, int root, double* phi, int& status) {
  const Fluid& f = g.fluid;
  const int n = f.ncomp;
  double a, b, v = 0;
  calc_abmix(T, x, a, b);
  calc_v(a, b, T, P, root, v, status);
  if (status != 0) return;
  calc_lngamma(x, g.lngamma.data());
  if (v - b < 0) {
    status = 129;
    return;
  }
  const double r = (v - kR1 * b) / (v + kR2 * b);
  if (r < 0) {
    status = 130;
    return;
  }
  const ABMix& m = g.abmix;
  const double rt = R * T, Q = m.q, D = m.d;
  const double z1 = P * v / rt - 1, lnvb = std::log(P * (v - b) / rt), lnr = std::log(r);
  for (int i = 0; i < n; ++i) {
    const double dbar = m.ai[i] / (m.bi[i] * rt) + (n == 1 ? 0 : g.lngamma[i]) / kCstar;
    double s = 0;
    for (int j = 0; j < n; ++j) {
      const double kij = i == j ? 0 : f.k_ij[i][j];
      // The pair term is half of (1 - kij) times this sum, and differentiating the quadratic form
      // in x doubles it, so no factor appears here.
      s += x[j] * (1 - kij) * ((m.bi[i] - m.ai[i] / rt) + (m.bi[j] - m.ai[j] / rt));
    }
    const double bbar = s / (1 - D) - Q * (1 - dbar) / ((1 - D) * (1 - D));
    // The product rule on a = b R T D gives rt * (dbar * b + D * bbar), the composition derivative
    // of a.
    const double lnphi =
        bbar / b * z1 - lnvb + a / (kS8 * b * rt) * (rt * (dbar * b + D * bbar) / a - bbar / b) * lnr;
    phi[i] = std::exp(lnphi);
  }
}

// Residual for the pair in slots 0 and 1 at equal mole fractions, at the temperature and pressure
// stored for that pair. It leaves k in both symmetric entries of the fluid's k_ij.
double k_ij_eqn(double k, int& status) {
  Fluid& f = g.fluid;
  const double T = f.tbin[0][1], P = f.pbin[0][1];
  double x[kMaxComp] = {0.5, 0.5};
  f.k_ij[0][1] = f.k_ij[1][0] = k;
  double v, phi[kMaxComp];
  status = 0;
  const double l1 = lnfi(0, P, T, 0, v, status);
  if (status != 0) return 0;
  const double l2 = lnfi(1, P, T, 0, v, status);
  if (status != 0) return 0;
  calc_fimix(x, P, T, 0, phi, status);
  if (status != 0) return 0;
  double ge = 0;
  calc_gert(x, ge);
  return ge - (x[0] * (std::log(phi[0]) - l1) + x[1] * (std::log(phi[1]) - l2));
}

double k_ij_brent(double k1, double k2, double tol, int& status) {
  const double fa = k_ij_eqn(k1, status);
  if (status != 0) return k1;
  const double fb = k_ij_eqn(k2, status);
  if (status != 0) return k2;
  // A zero at either end passes this test, since the product is then 0 and not positive.
  if (fa * fb > 0) {
    status = 500;
    return k2;
  }
  auto eval = [&](double k, double& fk) {
    fk = k_ij_eqn(k, status);
    return status == 0;
  };
  int err = 0;
  const double k = common::brent(eval, k1, k2, fa, fb, tol, err);
  // The evaluation that failed had already stored its trial, so this returns the last k tried.
  if (status != 0) return g.fluid.k_ij[0][1];
  status = err == 108 ? 501 : 0;
  return k;
}

void calc_kij(int& status) {
  Fluid& f = g.fluid;
  const int n = f.ncomp;
  bool failed = false;
  for (int i = 0; i < n - 1; ++i) {
    for (int j = i + 1; j < n; ++j) {
      // With three or more components the pair moves into slots 1 and 2.
      struct Saved {
        double tc[2], pc[2], omega[2], k1[2], tau[2], alfa[2], tbin[2], pbin[2], kij[2];
      } sv{};
      // A two-component fluid already has its pair in place and needs no copying or restoring.
      if (n >= 3) {
        for (int s = 0; s < 2; ++s) {
          sv.tc[s] = f.tc[s];
          sv.pc[s] = f.pc[s];
          sv.omega[s] = f.omega[s];
          sv.k1[s] = f.k1[s];
        }
        sv.tau[0] = f.tau[0][1], sv.tau[1] = f.tau[1][0];
        sv.alfa[0] = f.alfa[0][1], sv.alfa[1] = f.alfa[1][0];
        sv.tbin[0] = f.tbin[0][1], sv.tbin[1] = f.tbin[1][0];
        sv.pbin[0] = f.pbin[0][1], sv.pbin[1] = f.pbin[1][0];
        sv.kij[0] = f.k_ij[0][1], sv.kij[1] = f.k_ij[1][0];
        const int src[2] = {i, j};
        double tc[2], pc[2], om[2], k1[2];
        for (int s = 0; s < 2; ++s) tc[s] = f.tc[src[s]], pc[s] = f.pc[src[s]], om[s] = f.omega[src[s]], k1[s] = f.k1[src[s]];
        for (int s = 0; s < 2; ++s) f.tc[s] = tc[s], f.pc[s] = pc[s], f.omega[s] = om[s], f.k1[s] = k1[s];
        const double tau_ij = f.tau[i][j], tau_ji = f.tau[j][i], alfa_ij = f.alfa[i][j], alfa_ji = f.alfa[j][i];
        const double tbin_ij = f.tbin[i][j], tbin_ji = f.tbin[j][i], pbin_ij = f.pbin[i][j], pbin_ji = f.pbin[j][i];
        f.tau[0][1] = tau_ij, f.tau[1][0] = tau_ji, f.alfa[0][1] = alfa_ij, f.alfa[1][0] = alfa_ji;
        f.tbin[0][1] = tbin_ij, f.tbin[1][0] = tbin_ji, f.pbin[0][1] = pbin_ij, f.pbin[1][0] = pbin_ji;
        f.ncomp = 2;
      }
      int st = 0;
      const double k = k_ij_brent(-1.5, 1.0, 1e-6, st);
      if (st != 0 && st != 501) failed = true;
      status = st;
      // Later pairs read the original slots: after pair (0,2), slot 1 holds component 2, but pair
      // (1,2) needs component 1 there.
      if (n >= 3) {
        for (int s = 0; s < 2; ++s) {
          f.tc[s] = sv.tc[s];
          f.pc[s] = sv.pc[s];
          f.omega[s] = sv.omega[s];
          f.k1[s] = sv.k1[s];
        }
        f.tau[0][1] = sv.tau[0], f.tau[1][0] = sv.tau[1];
        f.alfa[0][1] = sv.alfa[0], f.alfa[1][0] = sv.alfa[1];
        f.tbin[0][1] = sv.tbin[0], f.tbin[1][0] = sv.tbin[1];
        f.pbin[0][1] = sv.pbin[0], f.pbin[1][0] = sv.pbin[1];
        f.k_ij[0][1] = sv.kij[0], f.k_ij[1][0] = sv.kij[1];
        f.ncomp = n;
      }
      // Stored after the restore, which would otherwise overwrite the result of pair (0,1) with
      // the old value.
      f.k_ij[i][j] = f.k_ij[j][i] = k;
    }
  }
  if (failed) status = 502;
}

}  // namespace freecubix
