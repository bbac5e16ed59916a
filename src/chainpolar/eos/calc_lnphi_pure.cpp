// Pure-fluid fugacity coefficients at both density roots, with their pressure
// and temperature derivatives, and the closed-form association and polar terms.
#include <cmath>
#include <string>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/eos/terms/eos_base_simp.hpp"
#include "chainpolar/fluid_module.hpp"

namespace calc_lnphi_module {

using fluid_module::store;

namespace {

// Evaluates ln phi of a pure fluid at its liquid-like and vapour-like densities for given T and P.
// The function passes prepares the terms once, searches the density from a dense and a dilute
// start, and sums the hard-sphere, chain, dispersion, association and polar parts of a at each
// packing fraction. The routines around it convert between packing fraction and number density.
// The two derivative routines do no search and take their densities from the caller. Since
// pure_terms and status are shared, calls must not overlap in time.
constexpr double kPi = 3.14159265359;
constexpr double kBoltzmann = 13806622.169047227;

calc_vrho_module::DensityTerms pure_terms;
// Written by densiter and liquid_side and read by passes. The exact text "No errors" is the only
// sign of success, so the comparisons depend on its spelling.
std::string status;  // the density search's message

// The liquid start's root as calc_v takes it: at low temperatures its search can
// end beyond close packing (then again from the dense retry start, and without a
// root below close packing status says so), or leave the dense side for a
// gas-like root or end unconverged (then the dense root, where there is one).
void liquid_side(double T, double P, const calc_vrho_module::DensityTerms& t, double& eta) {
  using namespace calc_vrho_module;
  const double x[1] = {1.0};
  if (eta < kGasLikeEta || status != "No errors") {
      const bool gas_like = eta < kGasLikeEta;
    // On success eta already holds the dense root, and status is reset so that passes reports the
    // search as converged. The fifth-from-start search value is the gas-like eta, or 0 when the
    // search merely failed to converge.
    if (dense_root(1, x, T, P, t, gas_like ? eta : 0.0, eta)) {
      status = "No errors";
      return;
    }
    // Without a dense root the gas-like one stands, so both passes may end on the same density. An
    // unconverged result goes on to the close-packing test instead.
    if (gas_like) return;
  }
  // The negated comparison also catches a NaN eta, which returns here with status unchanged.
  if (!(eta > kClosePackingEta)) return;
  std::string retry_msg;
  double retry = kDenseRetry;
  densiter(1, x, T, P, t.D, t.zeta0r, t.zeta1r, t.zeta2r, t.c, t.eps, t.m2es3, t.m2e2s3, t.pre, retry, retry_msg);
  // The retry counts only if it both converged and stayed at or below close packing. Otherwise eta
  // keeps its old value and status changes, so the pass is reported as not converged.
  if (retry <= kClosePackingEta && retry_msg == "No errors") {
    eta = retry;
    status = retry_msg;
    return;
  }
  status = kClosePacking;
}

// Both passes: packing fractions and ln phi of the roots from 0.7 and 1e-5;
// `searches`, when given, receives how each search ended. known = 0 or 1 takes
// the packing fraction of that pass from eta[known] instead of searching.
void passes(double T, double P, double* lnphi, double* eta, PureSearches* searches = nullptr, int known = -1) {
  const double x[1] = {1.0};
  calc_vrho_module::DensityTerms& t = pure_terms;
  calc_vrho_module::prepare_terms(1, x, T, t);
  const double m = store.mseg[0], mm = store.mmean;
  if (searches) searches->c = t.c;
  for (int i = 0; i < 2; ++i) {
    // A known pass skips both the search and liquid_side, leaving status as it was; the caller
    // that uses known therefore asks for no PureSearches.
    if (i != known) {
      eta[i] = i == 0 ? 0.7 : 1e-5;
      calc_vrho_module::densiter(1, x, T, P, t.D, t.zeta0r, t.zeta1r, t.zeta2r, t.c, t.eps, t.m2es3, t.m2e2s3,
                                 t.pre, eta[i], status);
      if (i == 0) liquid_side(T, P, t, eta[0]);
    }
    if (searches) {
      searches->eta[i] = eta[i];
      searches->converged[i] = status == "No errors";
    }
    const double h = eta[i], rho = t.c * h;
    // Contact value for equal hard spheres: at h = 0.4 it is 0.8 / 0.216 = 3.70, and it grows
    // without bound as h nears 1.
    const double g = (1 - h / 2) / ((1 - h) * (1 - h) * (1 - h));
    const double w = (1 - h) * (2 - h);
    const double X = (20 - 27 * h + 12 * h * h - 2 * h * h * h) / (w * w);
    const double u2 = (1 - h) * (1 - h), Y = 2 * (4 - h) / (u2 * u2);
    // X and Y are weighted by 1 - mm and mm, with one factor h taken out of both. For mm = 1 the X
    // part drops out.
    const double C1 = 1 / (1 + h * (X + (Y - X) * mm));
    double I1 = 0, I2 = 0, ahs = 0;
    eos_base::calc_intgpert(h, I1, I2);
    eos_base_simp::calc_a_hs_simp(h, ahs);
    // For a single segment, m = 1, the chain term with ln g vanishes.
    double a = mm * ahs - (m - 1) * std::log(g) - kPi * rho * (2 * I1 * t.m2es3 + mm * C1 * I2 * t.m2e2s3);
    if (store.is_assoc) {
      double aa = 0;
      int flag = 0;
      calc_a_ass(rho, t.c, t.pre, g, aa, flag);
      a += aa;
    }
    if (store.is_polar) {
      double ap = 0;
      calc_a_pol(T, rho, h, t.eps[0], ap);
      a += ap;
    }
    // Z follows from the given P and not from the model, so ln phi is consistent only where the
    // search ended on a true root.
    const double Z = P / (rho * kBoltzmann * T);
    lnphi[i] = a + Z - 1 - std::log(Z);
  }
}

}  // namespace

void calc_lnphi_eta(double T, double P, double* lnphi, double* eta) { passes(T, P, lnphi, eta); }

void calc_lnphi_rho_pure(double T, double P, double& lnphi_liq, double& lnphi_vap, double& rho_liq,
                         double& rho_vap) {
  PureSearches unused;
  calc_lnphi_rho_pure(T, P, lnphi_liq, lnphi_vap, rho_liq, rho_vap, unused);
}

void calc_lnphi_rho_pure_known(double T, double P, int known, double rho_known, double& lnphi_liq,
                               double& lnphi_vap, double& rho_liq, double& rho_vap) {
  const double d = store.sigma[0] * (1 - store.parat[0] * std::exp(-3 * store.epsil[0] / T));
  // Packing fraction per unit of number density, so 1 / f plays the part here that t.c has in
  // passes.
  const double f = fluid_module::kPi6 * store.mseg[0] * d * d * d;
  double lnphi[2], eta[2];
  // known must be 0 or 1. Only this element is set, since passes fills the other before reading
  // it.
  eta[known] = rho_known * f;
  passes(T, P, lnphi, eta, nullptr, known);
  lnphi_liq = lnphi[0];
  lnphi_vap = lnphi[1];
  rho_liq = eta[0] / f;
  rho_vap = eta[1] / f;
}

void calc_lnphi_rho_pure(double T, double P, double& lnphi_liq, double& lnphi_vap, double& rho_liq,
                         double& rho_vap, PureSearches& searches) {
  double lnphi[2], eta[2];
  passes(T, P, lnphi, eta, &searches);
  const double d = store.sigma[0] * (1 - store.parat[0] * std::exp(-3 * store.epsil[0] / T));
  const double f = fluid_module::kPi6 * store.mseg[0] * d * d * d;
  lnphi_liq = lnphi[0];
  lnphi_vap = lnphi[1];
  rho_liq = eta[0] / f;
  rho_vap = eta[1] / f;
}

void calc_dlnphi_dp_rho_pure(double T, double P, double rho_liq, double rho_vap, double& dliq, double& dvap) {
  const double zl = P / (rho_liq * kBoltzmann * T), zv = P / (rho_vap * kBoltzmann * T);
  dliq = (zl - 1) / P;
  dvap = (zv - 1) / P;
}

void calc_dlnphi_dt_rho_pure(double T, double P, double rho_liq, double rho_vap, double& dliq, double& dvap) {
  const double x[1] = {1.0};
  const double rho[2] = {rho_liq, rho_vap};
  double out[2];
  for (int i = 0; i < 2; ++i) {
    double a_t = 0;
    calc_a_module::calc_da_dt(1, x, T, rho[i], a_t);
    const double Z = P / (rho[i] * kBoltzmann * T);
    out[i] = a_t - (Z - 1) / T;
  }
  dliq = out[0];
  dvap = out[1];
}

void calc_a_ass(double rho, double c, const double* pre, double g, double& a_ass, int& flag) {
  constexpr int kS = fluid_module::kMaxSite;
  const int N = store.nhb_typ[0];
  double delta[kS * kS], X[kS], Xn[kS];
  for (int a = 0; a < N; ++a) {
    X[a] = 1;
    for (int b = 0; b < N; ++b) delta[a + kS * b] = pre[a + kS * b] * g;
  }
  const double eta = rho / c;
  // The sum of changes is held to a tighter limit in thin fluids: eta = 0.005 gives 1e-12, eta =
  // 0.1 gives 1e-11 and eta = 0.4 gives 1e-10.
  const double tol = eta < 0.01 ? 1e-12 : (eta < 0.2 ? 1e-11 : 1e-10);
  double err = 0;
  // With no site types the loop is skipped, err stays 0, and both flag and a_ass come out as 0.
  for (int it = 0; it < 1000 && N > 0; ++it) {
    for (int a = 0; a < N; ++a) {
      double S = 0;
      for (int b = 0; b < N; ++b) S += store.nhb_no(0, b) * X[b] * delta[a + kS * b];
      Xn[a] = 1 / (1 + rho * S);
    }
    err = 0;
    for (int a = 0; a < N; ++a) {
      err += std::fabs(Xn[a] - X[a]);
      // Damped update: from X = 1 and Xn = 0.5 the next value is 0.35 + 0.3 = 0.65. err has
      // already counted the undamped change of 0.5, and Xn was formed wholly from the previous
      // sweep.
      X[a] = 0.7 * Xn[a] + (1 - 0.7) * X[a];
    }
    if (err <= tol) break;
  }
  flag = err > tol ? 1 : 0;
  a_ass = 0;
  // A site type with X = 1, meaning unbonded, adds nothing; X = 0.5 adds -0.693 + 0.25 = -0.443
  // per site.
  for (int a = 0; a < N; ++a) a_ass += store.nhb_no(0, a) * (std::log(X[a]) + (1 - X[a]) / 2);
}

void calc_a_pol(double T, double rho, double eta, double eps, double& a_pol) {
  constexpr double C2 = -164806748.95831627, C3 = 3750053166155.6084;
  fluid_module::Store& s = store;
  a_pol = 0;
  for (int k = s.s; k <= s.e; ++k) {
    double j2 = 0, j3 = 0;
    // Horner's scheme for polynomials of degree 4 in eta, so p has to run from the highest
    // coefficient down.
    for (int p = 4; p >= 0; --p) {
      double a2, b2, a3;
      if (k == 1) {
        a2 = s.dd_a(0, 0, p), b2 = s.dd_b(0, 0, p), a3 = s.dd_c(0, 0, 0, p);
      } else if (k == 2) {
        a2 = s.qq_a(0, 0, p), b2 = s.qq_b(0, 0, p), a3 = s.qq_c(0, 0, 0, p);
      } else {
        a2 = s.dq_a(0, 0, p), b2 = s.dq_b(0, 0, p), a3 = s.dq_c(0, 0, 0, p);
      }
      j2 = j2 * eta + (a2 + b2 * eps / T);
      j3 = j3 * eta + a3;
    }
    double A2 = 0, A3 = 0;
    if (s.gamma2(k - 1, 0, 0) != 0) A2 = s.gamma2(k - 1, 0, 0) * j2;
    if (s.gamma3(k - 1, 0, 0, 0) != 0) A3 = s.gamma3(k - 1, 0, 0, 0) * j3;
    A2 = C2 * rho / (T * T) * A2;
    A3 = C3 * rho * rho / (T * T * T) * A3;
    // Padé form of the two-term series: A2 = -1 and A3 = 0.5 give -1 / 1.5 = -0.667. The test on
    // A2 avoids dividing by zero.
    a_pol += A2 != 0 ? A2 / (1 - A3 / A2) : A2 + A3;
  }
}

}  // namespace calc_lnphi_module
