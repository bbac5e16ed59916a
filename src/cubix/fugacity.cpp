// Fugacity coefficients of a pure component and of the mixture, with the mixture's
// pressure, temperature and mole-number derivatives.
#include <cfloat>
#include <cmath>

#include "cubix/cubix_eos.hpp"

using cubix::cx;
using cubix::R;
using cx_fluid_module::nc;

namespace cx_fugacity {

namespace {
constexpr double c1 = 2.4142135623731, c2 = 0.4142135623731, k2s2 = 2.8284271247462;

// The parts of the terms below that depend on the mixture alone (not on its volume):
// e_i = abar_i/a - bbar_i/b, shared by all of them.
void e_terms(double a, double b, const double* abar, const double* bbar, double* e) {
  const int n = cx.fluid.n;
  for (int i = 0; i < n; ++i) e[i] = abar[i] / a - bbar[i] / b;
}

// ln phi_i of the mixture at a known root from its partial a and b (and e_i, formed
// here when not given).
void lnfimix_from(double am, double bm, double T, double P, double v, const double* abar, const double* bbar,
                  const double* e, double* lnphi, int& err, double* L_out = nullptr) {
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
  if (L_out != nullptr) *L_out = L;
  const double f = am / (k2s2 * bm * R * T);
  if (e == nullptr)
    for (int i = 0; i < n; ++i) lnphi[i] = (Z - 1) * bbar[i] / bm - lnh - f * (abar[i] / am - bbar[i] / bm) * L;
  else
    for (int i = 0; i < n; ++i) lnphi[i] = (Z - 1) * bbar[i] / bm - lnh - f * e[i] * L;
}

// ln phi_i of the mixture at a known root; needs calc_abmix(x, T) just before.
void lnfimix_at(const double* x, double am, double bm, double T, double P, double v, double* lnphi, int& err) {
  double abar[nc], bbar[nc];
  cx_ab_module::calc_dabmix_dn(x, T, bm, abar, bbar);
  lnfimix_from(am, bm, T, P, v, abar, bbar, nullptr, lnphi, err);
}

// What the derivatives below share at the root v: L = ln((v + c1 b)/(v - c2 b)), the
// product (v + c1 b)(v - c2 b) and dP/dv.
struct AtV {
  double L, prod, dpdv;
};

AtV at_v(double a, double b, double T, double v) {
  return {std::log((v + c1 * b) / (v - c2 * b)), (v + c1 * b) * (v - c2 * b), cx_calc_p::calc_dp_dv(a, b, T, v)};
}

// The derivatives below at a known root (a, b, v) with the partial a and b of
// calc_dabmix_dn, which they all share; calc_abmix(x, T) and calc_dabmix_dn(x, T, b)
// must be the last mixing calls before them.
void dp_from(double a, double b, double T, double P, double v, const double* bbar, const double* e,
             const AtV& w, double* dlnphi) {
  const int n = cx.fluid.n;
  const double vp = 1 / w.dpdv;
  const double rt = R * T;
  for (int i = 0; i < n; ++i)
    dlnphi[i] = (P * vp + v) / (b * rt) * bbar[i] - 1 / P - vp / (v - b) +
                a * vp / (rt * (v + c1 * b) * (v - c2 * b)) * e[i];
}

// The T-derivative's mixing part: a_m, b_m differentiated in T (a1, b1, also left in
// cx_hsumix) and, from the partial a and b differentiated in T, the terms of each
// component that do not depend on the volume.
void dt_terms(const double* x, double a, double b, double T, const double* abar, const double* bbar,
              const double* e, double& a1, double& b1, double* wt, double* yt) {
  const int n = cx.fluid.n;
  cx_ab_module::calc_dabmix_dt(n, x, T, cx.cx_hsumix[0], cx.cx_hsumix[1]);
  a1 = cx.cx_hsumix[0];
  b1 = cx.cx_hsumix[1];
  double dabar[nc], dbbar[nc];
  cx_ab_module::calc_d2abmix_dndt(n, x, T, b, bbar, b1, dabar, dbbar);
  for (int i = 0; i < n; ++i) {
    wt[i] = dbbar[i] - b1 * bbar[i] / b;
    yt[i] = 2 * b1 * bbar[i] / (b * b) - e[i] / T - (bbar[i] * a1 + abar[i] * b1) / (a * b) + dabar[i] / a -
            dbbar[i] / b;
  }
}

void dt_at(double a, double b, double T, double P, double v, const double* bbar, const double* e, double b1,
           const double* wt, const double* yt, const AtV& w, double* dlnphi) {
  const int n = cx.fluid.n;
  const double vt = -cx_calc_p::calc_dp_dtmix(a, b, T, v) / w.dpdv;
  const double rt = R * T, Z = P * v / rt, ZT = P / rt * (vt - v / T);
  const double L = w.L, prod = w.prod;
  const double g = a / (b * rt);
  for (int i = 0; i < n; ++i) {
    double d = 1 / T - (vt - b1) / (v - b);
    d += (ZT * bbar[i] + wt[i] * (Z - 1)) / b;
    d -= g * e[i] * (b1 * v - vt * b) / prod;
    d -= L / k2s2 * g * yt[i];
    dlnphi[i] = d;
  }
}

void dt_from(const double* x, double a, double b, double T, double P, double v, const double* abar,
             const double* bbar, const double* e, double* dlnphi) {
  double a1, b1, wt[nc], yt[nc];
  dt_terms(x, a, b, T, abar, bbar, e, a1, b1, wt, yt);
  dt_at(a, b, T, P, v, bbar, e, b1, wt, yt, at_v(a, b, T, v), dlnphi);
}

// The mole-number derivative's terms of each pair that do not depend on the volume,
// from the second derivatives of calc_d2abmix_dn2: bb_ij = B_ij - bbar_i bbar_j/b and
// xa_ij = (A_ij - abar_i abar_j/a)/a - bb_ij/b + e_i e_j.
void dn_terms(const double* x, double a, double b, double T, const double* abar, const double* bbar,
              const double* e, double* bb, double* xa) {
  const int n = cx.fluid.n;
  double A2[nc * nc], B2[nc * nc];
  cx_ab_module::calc_d2abmix_dn2(n, x, T, b, bbar, A2, B2);
  // abar_i abar_j/a and bbar_i bbar_j/b are the same for (i, j) and (j, i) (a product
  // does not depend on the order of its factors): each is divided once per pair.
  double pa[nc * nc], pb[nc * nc];
  for (int j = 0; j < n; ++j)
    for (int i = 0; i <= j; ++i) {
      pa[i + j * n] = abar[i] * abar[j] / a;
      pb[i + j * n] = bbar[i] * bbar[j] / b;
    }
  for (int j = 0; j < n; ++j)
    for (int i = j + 1; i < n; ++i) {
      pa[i + j * n] = pa[j + i * n];
      pb[i + j * n] = pb[j + i * n];
    }
  for (int k = 0; k < n * n; ++k) bb[k] = B2[k] - pb[k];
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int k = i + j * n;
      xa[k] = (A2[k] - pa[k]) / a - bb[k] / b + e[i] * e[j];
    }
}

// The factors of one index of the mole-number derivative at the root v, evaluated once
// per index instead of once per pair.
struct DnFactors {
  double ge[nc], tj[nc], pj[nc], wj[nc];
  double Lg, zm1, prod;
};

void dn_factors(double a, double b, double T, double P, double v, const double* abar, const double* bbar,
                const double* e, const AtV& w, DnFactors& f) {
  const int n = cx.fluid.n;
  double dpdn[nc], vbar[nc];
  cx_calc_p::calc_dp_dn_partial(a, b, T, v, abar, bbar, dpdn);
  const double dpdv = w.dpdv;
  for (int j = 0; j < n; ++j) vbar[j] = -dpdn[j] / dpdv;
  const double rt = R * T, Z = P * v / rt;
  const double L = w.L;
  f.prod = w.prod;
  const double g = a / (b * rt);
  for (int i = 0; i < n; ++i) {
    f.ge[i] = g * e[i];
    f.tj[i] = 1 + (bbar[i] - vbar[i]) / (v - b);
    f.pj[i] = P * vbar[i] / rt - 1;
    f.wj[i] = bbar[i] * v - vbar[i] * b;
  }
  f.Lg = L / k2s2 * g;
  f.zm1 = Z - 1;
}

void dn_pairs(double b, const double* bbar, const double* bb, const double* xa, const DnFactors& f,
              double* dlnphi) {
  const int n = cx.fluid.n;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int k = i + j * n;
      double d = f.tj[j];
      d += (f.zm1 * bb[k] + bbar[i] * f.pj[j]) / b;
      d -= f.ge[i] * f.wj[j] / f.prod;
      d -= f.Lg * xa[k];
      dlnphi[k] = d;
    }
}

// Whether every value dn_pairs would form is finite, shown without forming them: the
// same expression over sums of magnitudes (sum_bb, sum_xa those of bb and xa) bounds
// each term, and each partial result, of every pair (a rounded sum of non-negative
// terms is not below any of them, and rounding keeps the order of magnitudes); a
// finite bound leaves no room for an infinite or undefined value on the way.
bool dn_finite(double b, const double* bbar, double sum_bb, double sum_xa, const DnFactors& f) {
  const int n = cx.fluid.n;
  double st = 0, sbbar = 0, spj = 0, sge = 0, swj = 0;
  for (int i = 0; i < n; ++i) {
    st += std::fabs(f.tj[i]);
    sbbar += std::fabs(bbar[i]);
    spj += std::fabs(f.pj[i]);
    sge += std::fabs(f.ge[i]);
    swj += std::fabs(f.wj[i]);
  }
  const double bound = st + (std::fabs(f.zm1) * sum_bb + sbbar * spj) / std::fabs(b) +
                       sge * swj / std::fabs(f.prod) + std::fabs(f.Lg) * sum_xa;
  return bound < DBL_MAX;  // false for an infinite or undefined bound
}

void dn_at(double a, double b, double T, double P, double v, const double* abar, const double* bbar,
           const double* e, const double* bb, const double* xa, double* dlnphi) {
  DnFactors f;
  dn_factors(a, b, T, P, v, abar, bbar, e, at_v(a, b, T, v), f);
  dn_pairs(b, bbar, bb, xa, f, dlnphi);
}

void dn_from(const double* x, double a, double b, double T, double P, double v, const double* abar,
             const double* bbar, const double* e, double* dlnphi) {
  double bb[nc * nc], xa[nc * nc];
  dn_terms(x, a, b, T, abar, bbar, e, bb, xa);
  dn_at(a, b, T, P, v, abar, bbar, e, bb, xa, dlnphi);
}

// The mixture's a and b, its volume root and its partial a and b (e_i to be formed
// where the derivatives need them); false (err 155) without a root.
struct Root {
  double a = 0, b = 0, v = 0;
  double abar[nc], bbar[nc], e[nc];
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
  if (!at_root(x, T, P, phase, r, err)) return;
  e_terms(r.a, r.b, r.abar, r.bbar, r.e);
  dp_from(r.a, r.b, T, P, r.v, r.bbar, r.e, at_v(r.a, r.b, T, r.v), dlnphi);
}

void calc_dlnfimix_dt(const double* x, double T, double P, int phase, double* dlnphi, int& err) {
  Root r;
  if (!at_root(x, T, P, phase, r, err)) return;
  e_terms(r.a, r.b, r.abar, r.bbar, r.e);
  dt_from(x, r.a, r.b, T, P, r.v, r.abar, r.bbar, r.e, dlnphi);
}

void calc_dlnfimix_dn(const double* x, double T, double P, int phase, double* dlnphi, int& err) {
  Root r;
  if (!at_root(x, T, P, phase, r, err)) return;
  e_terms(r.a, r.b, r.abar, r.bbar, r.e);
  dn_from(x, r.a, r.b, T, P, r.v, r.abar, r.bbar, r.e, dlnphi);
}

void calc_lnfimix_derivs(const double* x, double T, double P, int phase, double* lnphi, double* dlnphidt,
                         double* dlnphidp, double* dlnphidn, int& err, bool* dn_finite_only) {
  if (dn_finite_only != nullptr) *dn_finite_only = false;
  if (dlnphidt == nullptr || dlnphidp == nullptr || dlnphidn == nullptr) {
    Root r;
    if (!at_root(x, T, P, phase, r, err)) return;
    const bool derivs = dlnphidt != nullptr || dlnphidp != nullptr || dlnphidn != nullptr;
    if (derivs) e_terms(r.a, r.b, r.abar, r.bbar, r.e);
    lnfimix_from(r.a, r.b, T, P, r.v, r.abar, r.bbar, derivs ? r.e : nullptr, lnphi, err);
    if (err != 0) return;
    // One mixture, one root: what the single requests would each compute again.
    if (dlnphidt != nullptr) dt_from(x, r.a, r.b, T, P, r.v, r.abar, r.bbar, r.e, dlnphidt);
    if (dlnphidp != nullptr) dp_from(r.a, r.b, T, P, r.v, r.bbar, r.e, at_v(r.a, r.b, T, r.v), dlnphidp);
    if (dlnphidn != nullptr) dn_from(x, r.a, r.b, T, P, r.v, r.abar, r.bbar, r.e, dlnphidn);
    return;
  }
  // Every derivative: the mixing terms, which do not depend on P, are those kept for
  // (x, T) when there are (a search at given T whose phase keeps its composition), with
  // the caches restored at each point the mixing calls would have left them; otherwise
  // they are built by those calls into a slot of the cache and kept there.
  const int kept = cx_ab_module::kept_mixing(x, T);
  const int slot = kept >= 0 ? kept : cx_ab_module::mixing_slot_to_fill();
  auto& m = cx.ab.mix[slot].m;
  if (kept >= 0)
    cx_ab_module::restore_mixing(slot, 0);
  else
    cx_ab_module::calc_abmix(x, T, m.a, m.b);
  double v = 0;
  cx_calc_v::calc_v(m.a, m.b, T, P, phase, v, err);
  if (err == 155) return;
  if (kept >= 0) {
    cx_ab_module::restore_mixing(slot, 1);
  } else {
    cx_ab_module::calc_dabmix_dn(x, T, m.b, m.abar, m.bbar);
    e_terms(m.a, m.b, m.abar, m.bbar, m.e);
  }
  AtV w;
  lnfimix_from(m.a, m.b, T, P, v, m.abar, m.bbar, m.e, lnphi, err, &w.L);
  if (err != 0) return;
  // The logarithm of lnfimix_from; the product and dP/dv formed once for the three.
  w.prod = (v + c1 * m.b) * (v - c2 * m.b);
  w.dpdv = cx_calc_p::calc_dp_dv(m.a, m.b, T, v);
  if (kept >= 0)
    cx_ab_module::restore_mixing(slot, 2);
  else
    dt_terms(x, m.a, m.b, T, m.abar, m.bbar, m.e, m.a1, m.b1, m.wt, m.yt);
  dt_at(m.a, m.b, T, P, v, m.bbar, m.e, m.b1, m.wt, m.yt, w, dlnphidt);
  dp_from(m.a, m.b, T, P, v, m.bbar, m.e, w, dlnphidp);
  if (kept < 0) {
    dn_terms(x, m.a, m.b, T, m.abar, m.bbar, m.e, m.bb, m.xa);
    cx_ab_module::keep_mixing(slot, x, T);
  }
  DnFactors f;
  dn_factors(m.a, m.b, T, P, v, m.abar, m.bbar, m.e, w, f);
  if (dn_finite_only != nullptr) {
    auto& k = cx.ab.mix[slot];
    if (!k.sums_formed) {
      const int n = cx.fluid.n;
      double sb = 0, sx = 0;
      for (int q = 0; q < n * n; ++q) {
        sb += std::fabs(m.bb[q]);
        sx += std::fabs(m.xa[q]);
      }
      k.sum_bb = sb;
      k.sum_xa = sx;
      k.sums_formed = true;
    }
    if (dn_finite(m.b, m.bbar, k.sum_bb, k.sum_xa, f)) {
      *dn_finite_only = true;
      return;
    }
  }
  dn_pairs(m.b, m.bbar, m.bb, m.xa, f, dlnphidn);
}

}  // namespace cx_fugacity
