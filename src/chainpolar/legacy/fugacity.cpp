// Legacy fugacity coefficients: of every phase of the legacy state, of one
// phase from the legacy equation of state, and of a mixture with the current
// model of the store.
#include <cmath>
#include <limits>
#include <string>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/legacy/eos_polar.hpp"
#include "chainpolar/legacy/eos_terms.hpp"
#include "chainpolar/legacy/legacy.hpp"
#include "chainpolar/legacy/taylor.hpp"

namespace pcps_legacy {

namespace {

using D2 = Taylor<2>;  // a value and its derivative by one mole fraction

// Copies of one phase's state for fugacity(), so that phi_eos gets plain arrays and the shared
// blocks are written only after it returns.
struct FugWork {
  double x[kNc];
  double table[kNc * kNcol];
  double lnphi[kNc];
  double mx[kNc * kNs];
} fug;

// Static scratch of phi_eos, rewritten at every call; results that must outlive the call go out
// through its arguments.
struct PhiWork {
  PertOut pp;
  double gij[kNc * kNc];
  double mpart[kNc], myres[kNc];
} phi;

// da/dx_k at constant T and rho (every mole fraction independent) at packing
// fraction eta with site fractions X.
double mpart(int k, int n, const double* x, double T, double eta, const double* table, const PertOut& pp,
             const PolarFactors& f, const double* X) {
  // rho is a plain number, held fixed while x_k varies. eta is not: it changes with x_k through
  // the moments seeded below.
  const double rho = eta / pp.zeta_r[3], pi6 = pp.pi / 6;
  D2 xs[kNc], zeta[4], ap[7], bp[7];
  // Only x_k gets slope 1, so the mole fractions do not keep their sum at 1 here. phi_eos corrects
  // for that by subtracting the weighted sum.
  for (int i = 0; i < n; ++i) xs[i] = D2::variable(x[i], i == k ? 1 : 0);
  const double dk = pp.d0[k], mk = pp.mseg[k];
  // A moment is pi/6 * rho * sum x_i m_i d_i^q, so its slope by x_k is the term of component k
  // without x_k.
  for (int q = 0; q < 4; ++q) zeta[q] = D2::variable(rho * pp.zeta_r[q], pi6 * rho * mk * std::pow(dk, q));
  // Restores the given eta, which rho * zeta_r[3] might miss by rounding.
  zeta[3].c[0] = eta;
  for (int q = 0; q < 7; ++q) {
    ap[q] = D2::variable(pp.apar[q], pp.dap_dx[k + kNc * q]);
    bp[q] = D2::variable(pp.bpar[q], pp.dbp_dx[k + kNc * q]);
  }
  // m2es3 and m2e2s3 are quadratic in the mole fractions, so x_k occurs in a row and in a column;
  // that gives the factor 2 on the single sums.
  double s1 = 0, s2 = 0;
  for (int j = 0; j < n; ++j) {
    const double e = pp.uij[k + kNc * j] / T, w = x[j] * pp.mseg[j] * std::pow(pp.sig_ij[k + kNc * j], 3);
    s1 += w * e;
    s2 += w * e * e;
  }
  const D2 m2es3 = D2::variable(pp.m2es3, 2 * mk * s1), m2e2s3 = D2::variable(pp.m2e2s3, 2 * mk * s2);
  const D2 mbar = D2::variable(6 * pp.zeta_r[0] / pp.pi, mk);
  double result = a_hard_chain_disp(n, xs, zeta, mbar, rho, ap, bp, m2es3, m2e2s3, pp).c[1];

  bool assoc = false;
  for (int i = 0; i < n; ++i) assoc = assoc || pp.nhb_typ[i] != 0;
  if (assoc) {
    // The site fractions make the association energy stationary, so their own slopes by x_k are
    // not needed. What remains is ln X of the sites of k and the explicit change of the
    // association strength through the contact value. This holds only for converged X.
    for (int a = 0; a < pp.nhb_typ[k]; ++a) result += pp.nhb_no[k + kNc * a] * std::log(X[k + kNc * a]);
    double s = 0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        if (pp.nhb_typ[i] == 0 || pp.nhb_typ[j] == 0) continue;
        const double dg = contact(pp.dij_ab[i + kNc * j], zeta[2], zeta[3]).c[1];
        for (int a = 0; a < pp.nhb_typ[i]; ++a)
          for (int b = 0; b < pp.nhb_typ[j]; ++b)
            s += x[i] * x[j] * pp.nhb_no[i + kNc * a] * pp.nhb_no[j + kNc * b] * X[i + kNc * a] * X[j + kNc * b] *
                 pp.ass_d[site4(i, j, a, b)] * dg;
      }
    result -= rho / 2 * s;
  }

  if (f.active[0] || f.active[1] || f.active[2]) {
    D2 A2[3], A3[3];
    polar_terms(n, xs, T, D2(rho), zeta[3], table, pp, f, A2, A3);
    for (int t = 0; t < 3; ++t) {
      const double a2 = A2[t].c[0], a3 = A3[t].c[0], da2 = A2[t].c[1], da3 = A3[t].c[1];
      if (!f.active[t] || a2 == 0 || a3 == 0 || da2 == 0 || da3 == 0) continue;
      // Quotient rule applied to A2^2 / (A2 - A3), the form f_eos adds to the energy.
      result += (a2 * a2 * da2 - 2 * a2 * a3 * da2 + a2 * a2 * da3) / ((a2 - a3) * (a2 - a3));
    }
  }
  return result;
}

}  // namespace

// The order matters: pertpar prepares the state, densitr finds eta at the wanted P, f_eos gives
// the energy and refills mx, and mpart then uses those site fractions.
void phi_eos(int ph, double* lnphi, const double* x, double T, double P, const double* table, const double* kij,
             int nc, double eta0, double& eta, double& dpdeta, double& d2pdeta2, double* mx, double& z_assoc) {
  PertOut& pp = phi.pp;
  pertpar(kij, nc, x, T, table, pp);
  double Pc;
  densitr(ph, Pc, dpdeta, d2pdeta2, phi.gij, mx, nc, x, T, P, table, pp, eta0, eta, z_assoc);
  // f_eos leaves a untouched when its site iteration fails, so the NaN survives as the sign of
  // that.
  double a = std::numeric_limits<double>::quiet_NaN();
  f_eos(a, phi.gij, mx, nc, x, T, table, pp, eta);
  if (std::isnan(a)) {  // the site fractions did not converge: no value for this state
    for (int k = 0; k < nc; ++k) lnphi[k] = -8888.8;
    return;
  }
  const double rho = eta / pp.zeta_r[3];
  // Formed from the requested P and not from Pc, so it is only as good as the density search. P
  // must be positive for the logarithm below.
  const double Z = P * 1e-30 / (pp.kboltz * rho * T);
  PolarFactors f;
  polar_factors(nc, T, table, pp, false, f);
  double sum = 0;
  for (int k = 0; k < nc; ++k) {
    phi.mpart[k] = mpart(k, nc, x, T, eta, table, pp, f, mx);
    sum += x[k] * phi.mpart[k];
  }
  for (int k = 0; k < nc; ++k) {
    // Residual chemical potential over kT at fixed T and rho. With a = -1, Z = 0.5, mpart = -2 and
    // sum = -1.5 it is -2, and ln phi = -2 + 0.693 = -1.307.
    phi.myres[k] = phi.mpart[k] + (Z - 1) + a - sum;
    lnphi[k] = phi.myres[k] - std::log(Z);
  }
}

void fugacity(double* lnphi) {
  Systm& s = blocks.systm;
  for (int ph = 0; ph < s.nphas; ++ph) {
    for (int i = 0; i < s.ncomp; ++i) fug.x[i] = s.x(ph, i);
    for (int k = 0; k < kNc * kNcol; ++k) fug.table[k] = blocks.compon.parsys[k];
    // The search divides by P and ln Z needs P > 0, so zero, negative or vanishing pressures are
    // raised to 1e-6. The shared state keeps the raised value.
    if (s.p < 1e-100) s.p = 1e-6;
    double eta, dp, d2p, zas;
    phi_eos(ph + 1, fug.lnphi, fug.x, s.t, s.p, fug.table, blocks.compon.kijsys, s.ncomp,
            blocks.contrl.dense_start[ph], eta, dp, d2p, fug.mx, zas);
    // Leaves the packing fraction found for this phase where si_dens_mol reads it.
    s.dense[ph] = eta;
    // Results are stored phase first, with a stride of 3 between components.
    for (int i = 0; i < s.ncomp; ++i) lnphi[ph + 3 * i] = fug.lnphi[i];
  }
}

void calc_lnphi_eta_tmp(int n, const double* x, double T, double P, int phase, double* lnphi, double& eta) {
  static std::string message;  // the density search's message stays here
  calc_vrho_module::DensityTerms t;
  calc_vrho_module::prepare_terms(n, x, T, t);
  // For other phase values the eta passed in serves as the starting point, so the caller must have
  // set it. On return eta holds the result of the search.
  if (phase == 1)
    eta = 0.7;
  else if (phase == 2)
    eta = 1e-5;
  calc_vrho_module::densiter(n, x, T, P, t.D, t.zeta0r, t.zeta1r, t.zeta2r, t.c, t.eps, t.m2es3, t.m2e2s3, t.pre,
                             eta, message);
  const double rho = t.c * eta;
  double a = 0, dadx[kNc];
  calc_a_module::calc_a(n, x, T, rho, a);
  const double Z = P / (13806622.169047227 * rho * T);
  // For a pure substance dadx[0] - x[0] * dadx[0] vanishes, so the composition derivatives need
  // not be computed.
  if (n == 1) {
    lnphi[0] = a + Z - 1 - std::log(Z);
    return;
  }
  calc_a_module::calc_da_dx(n, x, T, rho, dadx);
  double sum = 0;
  for (int j = 0; j < n; ++j) sum += x[j] * dadx[j];
  // Same relation as in phi_eos, with the energy and its derivatives taken from the current model.
  for (int i = 0; i < n; ++i) lnphi[i] = a + Z - 1 + dadx[i] - sum - std::log(Z);
}

}  // namespace pcps_legacy
