// The Wong-Sandler interaction parameter k_ij of each pair: the value at which the
// equation of state gives the excess Gibbs energy of the activity model for the
// equimolar liquid at the pair's tbin and pbin.
#include <cmath>

#include "common/brent.hpp"
#include "cubix/cubix_eos.hpp"

using cubix::cx;

namespace cx_calc_kij {

namespace {

// ln phi of the two pure liquids, which do not depend on k.
struct PureTerms {
  double lnphi[2] = {};
  int err = 0;
};

PureTerms pure_terms() {
  PureTerms p;
  const auto& f = cx.fluid;
  const double T = f.tbin[0][1], P = f.pbin[0][1];
  for (int m = 0; m < 2 && p.err == 0; ++m) {
    double v = 0;
    p.lnphi[m] = cx_fugacity::calc_lnfi(m, P, T, 0, v, p.err);
  }
  return p;
}

double residual(double k, const PureTerms& pure, int& err) {
  auto& f = cx.fluid;
  f.k_ij[0][1] = f.k_ij[1][0] = k;
  if (pure.err != 0) {
    err = pure.err;
    return 0;
  }
  const double T = f.tbin[0][1], P = f.pbin[0][1];
  const double x[2] = {0.5, 0.5};
  double lnphi[2] = {};
  err = 0;
  cx_fugacity::calc_lnfimix(x, T, P, 0, lnphi, err);
  if (err != 0) return 0;
  double gert = 0;
  cx_ge_lngamma_module::calc_gert(x, gert);
  return gert - (x[0] * (lnphi[0] - pure.lnphi[0]) + x[1] * (lnphi[1] - pure.lnphi[1]));
}

}  // namespace

double k_ij_eqn(double k, int& err) { return residual(k, pure_terms(), err); }

void k_ij_brent(double k_lo, double k_hi, double tol, int& err) {
  const PureTerms pure = pure_terms();
  auto f = [&](double k, double& fk) {
    fk = residual(k, pure, err);
    return err == 0;
  };
  double a = k_lo, b = k_hi, fa = 0, fb = 0;
  if (!f(a, fa)) return;
  if (!f(b, fb)) return;
  if (fa * fb > 0) {
    err = 500;
    return;
  }
  const double root = common::brent(f, a, b, fa, fb, tol, err);
  if (err == 108) {
    err = 501;
    return;
  }
  if (err != 0) return;
  cx.fluid.k_ij[0][1] = cx.fluid.k_ij[1][0] = root;
}

void calc_kij(int& err) {
  auto& f = cx.fluid;
  if (f.n < 2) return;
  if (f.n == 2) {
    k_ij_brent(-1.5, 1.0, 1e-6, err);
    return;
  }
  // Three or more components: the store describes the pair (i, j) as a binary in
  // places 1 and 2 for the duration of its search, and is restored afterwards.
  for (int i = 0; i < f.n - 1; ++i)
    for (int j = i + 1; j < f.n; ++j) {
      const cx_fluid_module::Fluid saved = f;
      const int idx[2] = {i, j};
      f.n = 2;
      for (int p = 0; p < 2; ++p) {
        const int s = idx[p];
        f.tc[p] = saved.tc[s];
        f.pc[p] = saved.pc[s];
        f.omega[p] = saved.omega[s];
        f.k1[p] = saved.k1[s];
        f.r_uq[p] = saved.r_uq[s];
        f.q_uq[p] = saved.q_uq[s];
        for (int q = 0; q < 2; ++q) {
          const int t = idx[q];
          f.tau[p][q] = saved.tau[s][t];
          f.alfa[p][q] = saved.alfa[s][t];
          f.tbin[p][q] = saved.tbin[s][t];
          f.pbin[p][q] = saved.pbin[s][t];
          f.u_0ij[p][q] = saved.u_0ij[s][t];
          f.u_tij[p][q] = saved.u_tij[s][t];
          f.k_ij[p][q] = saved.k_ij[s][t];
        }
      }
      k_ij_brent(-1.5, 1.0, 1e-6, err);
      const double k = f.k_ij[0][1];
      f = saved;
      f.k_ij[i][j] = f.k_ij[j][i] = k;
      if (err != 0) return;
    }
}

}  // namespace cx_calc_kij
