// Fugacity coefficients of a pure component and of the mixture, with the mixture's
// pressure, temperature and mole-number derivatives.
#include <cmath>

#include "cubix/cubix_eos.hpp"

using cubix::cx;
using cubix::R;
using cx_fluid_module::nc;

namespace cx_fugacity {

namespace {
constexpr double c1 = 2.4142135623731, c2 = 0.4142135623731, k2s2 = 2.8284271247462;

// ln phi_i of the mixture at a known root from its partial a and b.
void lnfimix_from(double am, double bm, double T, double P, double v, const double* abar, const double* bbar,
                  double* lnphi, int& err) {
  const int n = cx.fluid.n;
  const double h = P * (v - bm) / (R * T);
  if (h <= 0) {
    err = 129;
    return;
  }
  const double m = (v + c1 * bm) / (v - c2 * bm);
  if (m <= 0) {
    err = 130;
    return;
  }
  const double Z = P * v / (R * T), L = std::log(m), lnh = std::log(h);
  const double f = am / (k2s2 * bm * R * T);
  for (int i = 0; i < n; ++i) lnphi[i] = (Z - 1) * bbar[i] / bm - lnh - f * (abar[i] / am - bbar[i] / bm) * L;
}

// ln phi_i of the mixture at a known root; needs calc_abmix(x, T) just before.
void lnfimix_at(const double* x, double am, double bm, double T, double P, double v, double* lnphi, int& err) {
  double abar[nc], bbar[nc];
  cx_ab_module::calc_dabmix_dn(x, T, bm, abar, bbar);
  lnfimix_from(am, bm, T, P, v, abar, bbar, lnphi, err);
}

// The derivatives below at a known root (a, b, v) with the partial a and b of
// calc_dabmix_dn, which they all share; calc_abmix(x, T) and calc_dabmix_dn(x, T, b)
// must be the last mixing calls before them.
void dp_from(double a, double b, double T, double P, double v, const double* abar, const double* bbar,
             double* dlnphi) {
  const int n = cx.fluid.n;
  const double vp = 1 / cx_calc_p::calc_dp_dv(a, b, T, v);
  const double rt = R * T;
  for (int i = 0; i < n; ++i)
    dlnphi[i] = (P * vp + v) / (b * rt) * bbar[i] - 1 / P - vp / (v - b) +
                a * vp / (rt * (v + c1 * b) * (v - c2 * b)) * (abar[i] / a - bbar[i] / b);
}

// The mixing part of the T-derivative: a_m, b_m (in cx_hsumix) and the partial a and b
// differentiated in T.
void dt_mixing(const double* x, double T, double b, const double* bbar, double& a1, double& b1, double* dabar,
               double* dbbar) {
  const int n = cx.fluid.n;
  cx_ab_module::calc_dabmix_dt(n, x, T, cx.cx_hsumix[0], cx.cx_hsumix[1]);
  a1 = cx.cx_hsumix[0];
  b1 = cx.cx_hsumix[1];
  cx_ab_module::calc_d2abmix_dndt(n, x, T, b, bbar, b1, dabar, dbbar);
}

void dt_at(double a, double b, double T, double P, double v, const double* abar, const double* bbar, double a1,
           double b1, const double* dabar, const double* dbbar, double* dlnphi) {
  const int n = cx.fluid.n;
  const double vt = -cx_calc_p::calc_dp_dtmix(a, b, T, v) / cx_calc_p::calc_dp_dv(a, b, T, v);
  const double rt = R * T, Z = P * v / rt, ZT = P / rt * (vt - v / T);
  const double L = std::log((v + c1 * b) / (v - c2 * b));
  const double prod = (v + c1 * b) * (v - c2 * b);
  const double g = a / (b * rt);
  for (int i = 0; i < n; ++i) {
    const double e = abar[i] / a - bbar[i] / b;
    double d = 1 / T - (vt - b1) / (v - b);
    d += (ZT * bbar[i] + (dbbar[i] - b1 * bbar[i] / b) * (Z - 1)) / b;
    d -= g * e * (b1 * v - vt * b) / prod;
    d -= L / k2s2 * g *
         (2 * b1 * bbar[i] / (b * b) - e / T - (bbar[i] * a1 + abar[i] * b1) / (a * b) + dabar[i] / a -
          dbbar[i] / b);
    dlnphi[i] = d;
  }
}

void dt_from(const double* x, double a, double b, double T, double P, double v, const double* abar,
             const double* bbar, double* dlnphi) {
  double a1, b1, dabar[nc], dbbar[nc];
  dt_mixing(x, T, b, bbar, a1, b1, dabar, dbbar);
  dt_at(a, b, T, P, v, abar, bbar, a1, b1, dabar, dbbar, dlnphi);
}

// The mole-number derivative from the second derivatives A2 = d2(n^2 a)/dn_i dn_j / n and
// B2 = d2(n b)/dn_i dn_j of calc_d2abmix_dn2.
void dn_at(double a, double b, double T, double P, double v, const double* abar, const double* bbar,
           const double* A2, const double* B2, double* dlnphi) {
  const int n = cx.fluid.n;
  double dpdn[nc], vbar[nc];
  cx_calc_p::calc_dp_dn_partial(a, b, T, v, abar, bbar, dpdn);
  const double dpdv = cx_calc_p::calc_dp_dv(a, b, T, v);
  for (int j = 0; j < n; ++j) vbar[j] = -dpdn[j] / dpdv;
  const double rt = R * T, Z = P * v / rt;
  const double L = std::log((v + c1 * b) / (v - c2 * b));
  const double prod = (v + c1 * b) * (v - c2 * b);
  const double g = a / (b * rt);
  // The factors of one index, evaluated once per index instead of once per pair.
  double e[nc], ge[nc], tj[nc], pj[nc], wj[nc];
  for (int i = 0; i < n; ++i) {
    e[i] = abar[i] / a - bbar[i] / b;
    ge[i] = g * e[i];
    tj[i] = 1 + (bbar[i] - vbar[i]) / (v - b);
    pj[i] = P * vbar[i] / rt - 1;
    wj[i] = bbar[i] * v - vbar[i] * b;
  }
  const double Lg = L / k2s2 * g, zm1 = Z - 1;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double Aij = A2[i + j * n], Bij = B2[i + j * n];
      const double bb = Bij - bbar[i] * bbar[j] / b;
      double d = tj[j];
      d += (zm1 * bb + bbar[i] * pj[j]) / b;
      d -= ge[i] * wj[j] / prod;
      d -= Lg * ((Aij - abar[i] * abar[j] / a) / a - bb / b + e[i] * e[j]);
      dlnphi[i + j * n] = d;
    }
}

void dn_from(const double* x, double a, double b, double T, double P, double v, const double* abar,
             const double* bbar, double* dlnphi) {
  double A2[nc * nc], B2[nc * nc];
  cx_ab_module::calc_d2abmix_dn2(cx.fluid.n, x, T, b, bbar, A2, B2);
  dn_at(a, b, T, P, v, abar, bbar, A2, B2, dlnphi);
}

// The mixture's a and b, its volume root and its partial a and b; false (err 155)
// without a root.
struct Root {
  double a = 0, b = 0, v = 0;
  double abar[nc], bbar[nc];
};

bool at_root(const double* x, double T, double P, int phase, Root& r, int& err) {
  cx_ab_module::calc_abmix(x, T, r.a, r.b);
  cx_calc_v::calc_v(r.a, r.b, T, P, phase, r.v, err);
  if (err == 155) return false;
  cx_ab_module::calc_dabmix_dn(x, T, r.b, r.abar, r.bbar);
  return true;
}

}  // namespace

void calc_lnfi_ptv(double a, double b, double P, double T, double v, double& lnphi, int& err) {
  if (v - b < 0) {
    err = 109;
    return;
  }
  const double f = (v + c1 * b) / (v - c2 * b);
  if (f < 0) {
    err = 132;
    return;
  }
  const double Z = P * v / (R * T);
  lnphi = Z - 1 - std::log(P * (v - b) / (R * T)) - a / (k2s2 * b * R * T) * std::log(f);
}

void calc_lnfimix_ptv(const double* x, double am, double bm, double T, double P, double v, double* lnphi,
                      int& err) {
  lnfimix_at(x, am, bm, T, P, v, lnphi, err);
}

double calc_lnfi(int i, double P, double T, int phase, double& v, int& err) {
  double a = 0, b = 0;
  cx_ab_module::calc_ab(i, T, a, b);
  cx_calc_v::calc_v(a, b, T, P, phase, v, err);
  if (err == 155) return 0;
  double lnphi = 0;
  const int before = err;
  calc_lnfi_ptv(a, b, P, T, v, lnphi, err);
  if (err != before) return 0;
  return lnphi;
}

void calc_lnfimix(const double* x, double T, double P, int phase, double* lnphi, int& err) {
  double am = 0, bm = 0, v = 0;
  cx_ab_module::calc_abmix(x, T, am, bm);
  cx_calc_v::calc_v(am, bm, T, P, phase, v, err);
  if (err == 155) return;
  lnfimix_at(x, am, bm, T, P, v, lnphi, err);
}

void calc_fimix(const double* x, double P, double T, int phase, double* phi, int& err) {
  double lnphi[nc];
  for (int i = 0; i < cx.fluid.n; ++i) lnphi[i] = 0;
  calc_lnfimix(x, T, P, phase, lnphi, err);
  if (err == 155 || err == 129 || err == 130) return;
  for (int i = 0; i < cx.fluid.n; ++i) phi[i] = std::exp(lnphi[i]);
}

void calc_dlnfimix_dp(const double* x, double T, double P, int phase, double* dlnphi, int& err) {
  Root r;
  if (at_root(x, T, P, phase, r, err)) dp_from(r.a, r.b, T, P, r.v, r.abar, r.bbar, dlnphi);
}

void calc_dlnfimix_dt(const double* x, double T, double P, int phase, double* dlnphi, int& err) {
  Root r;
  if (at_root(x, T, P, phase, r, err)) dt_from(x, r.a, r.b, T, P, r.v, r.abar, r.bbar, dlnphi);
}

void calc_dlnfimix_dn(const double* x, double T, double P, int phase, double* dlnphi, int& err) {
  Root r;
  if (at_root(x, T, P, phase, r, err)) dn_from(x, r.a, r.b, T, P, r.v, r.abar, r.bbar, dlnphi);
}

void calc_lnfimix_derivs(const double* x, double T, double P, int phase, double* lnphi, double* dlnphidt,
                         double* dlnphidp, double* dlnphidn, int& err) {
  if (dlnphidt == nullptr || dlnphidp == nullptr || dlnphidn == nullptr) {
    Root r;
    if (!at_root(x, T, P, phase, r, err)) return;
    lnfimix_from(r.a, r.b, T, P, r.v, r.abar, r.bbar, lnphi, err);
    if (err != 0) return;
    // One mixture, one root: what the single requests would each compute again.
    if (dlnphidt != nullptr) dt_from(x, r.a, r.b, T, P, r.v, r.abar, r.bbar, dlnphidt);
    if (dlnphidp != nullptr) dp_from(r.a, r.b, T, P, r.v, r.abar, r.bbar, dlnphidp);
    if (dlnphidn != nullptr) dn_from(x, r.a, r.b, T, P, r.v, r.abar, r.bbar, dlnphidn);
    return;
  }
  // Every derivative: the mixing terms, which do not depend on P, are those kept for
  // (x, T) when there are (a search at given T whose phase keeps its composition), with
  // the caches restored at each point the mixing calls would have left them; otherwise
  // they are built by those calls and kept.
  using Terms = cx_ab_module::Cache::MixTerms;
  const int slot = cx_ab_module::kept_mixing(x, T);
  Terms built;
  const Terms& m = slot >= 0 ? cx.ab.mix[slot].m : built;
  if (slot >= 0)
    cx_ab_module::restore_mixing(slot, 0);
  else
    cx_ab_module::calc_abmix(x, T, built.a, built.b);
  double v = 0;
  cx_calc_v::calc_v(m.a, m.b, T, P, phase, v, err);
  if (err == 155) return;
  if (slot >= 0)
    cx_ab_module::restore_mixing(slot, 1);
  else
    cx_ab_module::calc_dabmix_dn(x, T, built.b, built.abar, built.bbar);
  lnfimix_from(m.a, m.b, T, P, v, m.abar, m.bbar, lnphi, err);
  if (err != 0) return;
  if (slot >= 0)
    cx_ab_module::restore_mixing(slot, 2);
  else
    dt_mixing(x, T, built.b, built.bbar, built.a1, built.b1, built.dabar, built.dbbar);
  dt_at(m.a, m.b, T, P, v, m.abar, m.bbar, m.a1, m.b1, m.dabar, m.dbbar, dlnphidt);
  dp_from(m.a, m.b, T, P, v, m.abar, m.bbar, dlnphidp);
  if (slot < 0) {
    cx_ab_module::calc_d2abmix_dn2(cx.fluid.n, x, T, built.b, built.bbar, built.A2, built.B2);
    cx_ab_module::keep_mixing(x, T, built);
  }
  dn_at(m.a, m.b, T, P, v, m.abar, m.bbar, m.A2, m.B2, dlnphidn);
}

}  // namespace cx_fugacity
