// Legacy pressure with its packing-fraction derivatives and the legacy
// residual Helmholtz energy, at a packing fraction, from the prepared state.
#include <cmath>

#include "chainpolar/legacy/eos_polar.hpp"
#include "chainpolar/legacy/eos_terms.hpp"
#include "chainpolar/legacy/legacy.hpp"
#include "chainpolar/legacy/taylor.hpp"

namespace pcps_legacy {

namespace {

using T6 = Taylor<6>;  // carries every quantity to the 5th eta-derivative

// Association tolerance by packing fraction.
double assoc_tolerance(double eta) { return eta < 0.01 ? 1e-12 : eta < 0.2 ? 1e-11 : 1e-10; }

// Without sites the association sums are empty, so both callers skip the site iteration
// altogether.
bool any_sites(int n, const PertOut& pp) {
  for (int i = 0; i < n; ++i)
    if (pp.nhb_typ[i] != 0) return true;
  return false;
}

// Work arrays (static: the association strengths alone are 480 kB).
T6 g6[kNc * kNc];
// Indexed through site4 and refilled at every evaluation with sites. The arrays are shared, so two
// overlapping calls of pressure() would mix their states.
T6 delta6[kNc * kNc * kNs * kNs];
T6 X6[kNc * kNs], Xhat6[kNc * kNs];
double delta1[kNc * kNc * kNs * kNs];
double X1[kNc * kNs], Xhat1[kNc * kNs];

// P, P', P'', P''' at eta.
void pressure(double eta_v, double* out, double* gij, double* mx, int n, const double* x, double T,
              const double* table, const PertOut& pp, double& z_assoc) {
  // eta is the series variable and rho follows from it at fixed composition, so ordinary
  // arithmetic below carries the eta-derivatives along. Taking deriv() costs one order; five are
  // carried, which leaves enough for P'''.
  const T6 eta = T6::variable(eta_v);
  const T6 rho = eta / pp.zeta_r[3];
  const T6 z0 = rho * pp.zeta_r[0], z1 = rho * pp.zeta_r[1], z2 = rho * pp.zeta_r[2];
  const double pi = pp.pi, mbar = 6 * pp.zeta_r[0] / pi;
  const T6 dl = 1.0 - eta, dl2 = dl * dl;

  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      g6[i + kNc * j] = contact(pp.dij_ab[i + kNc * j], z2, eta);
      gij[i + kNc * j] = g6[i + kNc * j].value();
    }

  // Hard chain.
  const T6 zhs = eta / dl + 3.0 * z1 * z2 / (z0 * dl2) + (3.0 - eta) * z2 * z2 * z2 / (z0 * dl2 * dl);
  // Chain part of Z: the sum of x_i (1 - m_i) eta dln(g_ii)/deta, with the logarithmic derivative
  // written as g'/g. A component with m_i = 1 adds nothing.
  T6 chain;
  for (int i = 0; i < n; ++i) {
    const T6& g = g6[i + kNc * i];
    chain += x[i] * (1 - pp.mseg[i]) * eta * deriv(g) / g;
  }
  T6 Z = 1.0 + mbar * zhs + chain;

  // Dispersion.
  T6 ei1, ei2, pw = eta;
  // pw starts at eta and not at 1, so ei1 and ei2 are eta times the usual power series. The
  // compressibility factor needs the derivative of exactly these products.
  for (int k = 0; k < 7; ++k) {
    ei1 += pp.apar[k] * pw;
    ei2 += pp.bpar[k] * pw;
    pw = pw * eta;
  }
  // c1 depends on eta as well, so it has to stand inside deriv() together with ei2; pulling it out
  // would lose the term with its slope.
  const T6 c1 = c1_of(T6(mbar), eta);
  Z += rho * (-2.0 * pi * pp.m2es3 * deriv(ei1) - pi * mbar * pp.m2e2s3 * deriv(c1 * ei2));

  // Association.
  T6 zas;
  if (any_sites(n, pp)) {
    const double tol = assoc_tolerance(eta_v);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        for (int a = 0; a < pp.nhb_typ[i]; ++a)
          for (int b = 0; b < pp.nhb_typ[j]; ++b)
            delta6[site4(i, j, a, b)] = g6[i + kNc * j] * pp.ass_d[site4(i, j, a, b)];
    for (int i = 0; i < n; ++i)
      for (int a = 0; a < pp.nhb_typ[i]; ++a) X6[i + kNc * a] = T6(1.0);
    // Successive substitution for the site fractions X = 1/(1 + rho h). A sweep computes the new
    // values from the old X before any X is changed, then mixes them in with weight 0.7 to damp
    // oscillation. After 1000 sweeps the last X is used as it stands.
    for (int sweep = 1; sweep <= 1000; ++sweep) {
      double err = 0;
      for (int i = 0; i < n; ++i)
        for (int a = 0; a < pp.nhb_typ[i]; ++a) {
          T6 h;
          for (int j = 0; j < n; ++j)
            for (int b = 0; b < pp.nhb_typ[j]; ++b)
              h += x[j] * pp.nhb_no[j + kNc * b] * X6[j + kNc * b] * delta6[site4(i, j, a, b)];
          Xhat6[i + kNc * a] = 1.0 / (1.0 + rho * h);
        }
      for (int i = 0; i < n; ++i)
        for (int a = 0; a < pp.nhb_typ[i]; ++a) {
          T6& X = X6[i + kNc * a];
          const T6& Xh = Xhat6[i + kNc * a];
          // Only the value and the first eta-derivative are tested; the higher coefficients are
          // iterated along with them. A sweep is measured before its own damped update.
          err += std::fabs(Xh.c[0] - X.c[0]) + std::fabs(Xh.c[1] - X.c[1]);
          X = 0.7 * Xh + kOneMinusDamping * X;
        }
      if (err <= tol) break;
    }
    for (int i = 0; i < n; ++i) {
      T6 s;
      for (int a = 0; a < pp.nhb_typ[i]; ++a) {
        const T6& X = X6[i + kNc * a];
        // Contribution of one site type to eta da_assoc/deta, using the slope of X. mx hands the
        // converged values back, and is not written for components without sites.
        s += pp.nhb_no[i + kNc * a] * deriv(X) * (1.0 / X - 0.5);
        mx[i + kNc * a] = X.value();
      }
      zas += x[i] * eta * s;
    }
  }
  z_assoc = zas.value();
  Z += zas;

  // Polar terms.
  PolarFactors f;
  polar_factors(n, T, table, pp, true, f);
  if (f.active[0] || f.active[1] || f.active[2]) {
    T6 xs[kNc], A2[3], A3[3];
    for (int i = 0; i < n; ++i) xs[i] = T6(x[i]);
    polar_terms(n, xs, T, rho, eta, table, pp, f, A2, A3);
    for (int t = 0; t < 3; ++t) {
      // A zero A2 with a zero A3 would make the quotient below 0/0. Types with a zero value or
      // zero slope in either term are left out.
      if (!f.active[t] || A2[t].c[0] == 0 || A3[t].c[0] == 0 || A2[t].c[1] == 0 || A3[t].c[1] == 0) continue;
      // Padé form of the series A2 + A3 + ...: A2 = -0.5 and A3 = 0.1 give 0.25/(-0.6) = -0.417,
      // against -0.4 for the plain sum.
      const T6 A = A2[t] * A2[t] / (A2[t] - A3[t]);
      Z += eta * deriv(A);
    }
  }

  // rho counts molecules per cubic angstrom, so dividing by 1e-30 brings P to pascal. The
  // derivatives in out are by eta, not by density.
  const T6 P = rho * Z * (pp.kboltz * T / 1e-30);
  for (int k = 0; k < 4; ++k) out[k] = P.deriv(k);
}

}  // namespace

// The phase number has no influence. pressure() works out the third derivative as well, which is
// dropped here; p_eos3 is the variant that returns it.
void p_eos(int /*ph*/, double& P, double& dP, double& d2P, double* gij, double* mx, int n, const double* x, double T,
           const double* table, const PertOut& pp, double eta, double& z_assoc) {
  double out[4];
  pressure(eta, out, gij, mx, n, x, T, table, pp, z_assoc);
  P = out[0];
  dP = out[1];
  d2P = out[2];
}

void p_eos3(int /*ph*/, double& P, double& dP, double& d2P, double& d3P, double* gij, double* mx, int n,
            const double* x, double T, const double* table, const PertOut& pp, double eta, double& z_assoc) {
  double out[4];
  pressure(eta, out, gij, mx, n, x, T, table, pp, z_assoc);
  P = out[0];
  dP = out[1];
  d2P = out[2];
  d3P = out[3];
}

// Residual Helmholtz energy per molecule in units of kT. a is assigned only at the very end, so a
// caller can preset it and recognise a failed site iteration, as phi_eos does with NaN. gij and,
// where sites exist, mx are overwritten even then.
void f_eos(double& a, double* gij, double* mx, int n, const double* x, double T, const double* table,
           const PertOut& pp, double eta) {
  using T1 = Taylor<1>;
  const double rho = eta / pp.zeta_r[3], pi = pp.pi;
  const double zeta2 = rho * pp.zeta_r[2];
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) gij[i + kNc * j] = contact(pp.dij_ab[i + kNc * j], T1(zeta2), T1(eta)).value();

  // Taylor<1> carries the value alone, so the templates shared with the fugacity coefficients run
  // here as plain arithmetic.
  T1 xs[kNc], zeta[4], ap[7], bp[7];
  for (int i = 0; i < n; ++i) xs[i] = T1(x[i]);
  for (int k = 0; k < 3; ++k) zeta[k] = T1(rho * pp.zeta_r[k]);
  zeta[3] = T1(eta);
  for (int k = 0; k < 7; ++k) {
    ap[k] = T1(pp.apar[k]);
    bp[k] = T1(pp.bpar[k]);
  }
  const double mbar = pp.zeta_r[0] / (pi / 6);
  double value = a_hard_chain_disp(n, xs, zeta, T1(mbar), rho, ap, bp, T1(pp.m2es3), T1(pp.m2e2s3), pp).value();

  if (any_sites(n, pp)) {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        for (int a1 = 0; a1 < pp.nhb_typ[i]; ++a1)
          for (int b = 0; b < pp.nhb_typ[j]; ++b)
            delta1[site4(i, j, a1, b)] = gij[i + kNc * j] * pp.ass_d[site4(i, j, a1, b)];
    // Starts from unbonded sites on every call; nothing is reused from the previous state or from
    // pressure().
    for (int i = 0; i < n; ++i)
      for (int s = 0; s < pp.nhb_typ[i]; ++s) X1[i + kNc * s] = 1;
    const double tol = assoc_tolerance(eta);
    bool done = false;
    for (int sweep = 1; sweep <= 200 && !done; ++sweep) {
      double err = 0;
      for (int i = 0; i < n; ++i)
        for (int s = 0; s < pp.nhb_typ[i]; ++s) {
          double h = 0;
          for (int j = 0; j < n; ++j)
            for (int b = 0; b < pp.nhb_typ[j]; ++b)
              h += x[j] * pp.nhb_no[j + kNc * b] * X1[j + kNc * b] * delta1[site4(i, j, s, b)];
          Xhat1[i + kNc * s] = 1 / (1 + rho * h);
        }
      for (int i = 0; i < n; ++i)
        for (int s = 0; s < pp.nhb_typ[i]; ++s) {
          double& X = X1[i + kNc * s];
          // Same damped iteration as in pressure(), but testing values only and limited to 200
          // sweeps. mx follows X, so it ends with the fractions used in the sum below.
          err += std::fabs(Xhat1[i + kNc * s] - X);
          X = 0.7 * Xhat1[i + kNc * s] + kOneMinusDamping * X;
          mx[i + kNc * s] = X;
        }
      done = err <= tol;
    }
    if (!done) return;  // no value: the caller's a keeps what it held
    for (int i = 0; i < n; ++i)
      for (int s = 0; s < pp.nhb_typ[i]; ++s) {
        const double X = X1[i + kNc * s];
        // An unbonded site (X = 1) adds 0; X = 0.5 gives -0.693 - 0.25 + 0.5 = -0.443 per site.
        value += x[i] * pp.nhb_no[i + kNc * s] * (std::log(X) - X / 2 + 0.5);
      }
  }

  PolarFactors f;
  polar_factors(n, T, table, pp, true, f);
  if (f.active[0] || f.active[1] || f.active[2]) {
    T1 A2[3], A3[3];
    polar_terms(n, xs, T, T1(rho), T1(eta), table, pp, f, A2, A3);
    for (int t = 0; t < 3; ++t) {
      // Same Padé form as in pressure(). The slopes play no part because only the value is needed.
      const double a2 = A2[t].value(), a3 = A3[t].value();
      if (f.active[t] && a2 != 0 && a3 != 0) value += a2 * a2 / (a2 - a3);
    }
  }
  a = value;
}

}  // namespace pcps_legacy
