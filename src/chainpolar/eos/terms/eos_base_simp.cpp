// The simplified variant: one-fluid hard-sphere term, its chi and Z forms, the
// single contact value, and the averaged segment diameter with its packing fraction.
#include "chainpolar/eos/terms/eos_base_simp.hpp"

#include <array>
#include <cmath>

#include "chainpolar/fluid_module.hpp"

namespace eos_base_simp {

using fluid_module::kMaxComp;
using fluid_module::store;

namespace {

// chi and its eta-derivatives at eta.
struct Chi {
  // c must stay the first member: members initialise in declaration order, and chi and d1 to d4
  // all divide by it. eta has to stay below 1, since c reaches zero there. At eta = 0.5, c = 0.5,
  // chi = 1, d1 = 4, d2 = 16, d3 = 96 and d4 = 768.
  double c, chi, d1, d2, d3, d4;
  explicit Chi(double eta) : c(1 - eta), chi(eta / c), d1(1 / (c * c)), d2(2 / (c * c * c)), d3(6 / (c * c * c * c)),
                             d4(24 / (c * c * c * c * c)) {}
  // A1 to A4 are the first to fourth eta-derivatives of a = chi * (4 + chi), found by the chain
  // rule through chi. At eta = 0.5, A1 = 2 * 3 * 4 = 24 and A2 = 2 * 16 + 2 * 3 * 16 = 128.
  double A1() const { return 2 * (2 + chi) * d1; }
  double A2() const { return 2 * d1 * d1 + 2 * (2 + chi) * d2; }
  // The 6 merges 4 * d1 * d2 from differentiating 2 * d1 * d1 with 2 * d1 * d2 from
  // differentiating the (2 + chi) factor.
  double A3() const { return 6 * d1 * d2 + 2 * (2 + chi) * d3; }
  double A4() const { return 6 * d2 * d2 + 8 * d1 * d3 + 2 * (2 + chi) * d4; }
};

// Temperature derivatives of chi, chi' and chi'' along eta(T).
struct ChiT {
  // t, tt and ttt are the first three T-derivatives of chi, p_t to p_ttt those of chi', and pp_t
  // the first one of chi''. et, ett and ettt are the T-derivatives of eta at fixed density and
  // composition.
  double t, tt, ttt, p_t, p_tt, p_ttt, pp_t;
  // Callers pass 0 for the eta derivatives they don't have. With ett = 0 only t, p_t and pp_t are
  // meaningful; tt and p_tt need ett, and ttt and p_ttt need ettt as well. Read a higher member
  // only after supplying its inputs.
  ChiT(const Chi& x, double et, double ett, double ettt) {
    const double c = x.c, c2 = c * c, c3 = c2 * c, c4 = c2 * c2;
    t = et / c2;
    tt = (2 * et * et / c + ett) / c2;
    ttt = (6 * et * et * et / c2 + 6 * et * ett / c + ettt) / c2;
    p_t = 2 * et / c3;
    p_tt = 2 * (3 * et * et / c + ett) / c3;
    // Expands to 24 * et^3 / c^5 + 18 * et * ett / c^4 + 2 * ettt / c^3, the third T-derivative of
    // 1 / c^2, nested to share divisions.
    p_ttt = 2 * ((12 * et * et / c + 9 * ett) * et / c + ettt) / c3;
    pp_t = 6 * et / c4;
  }
};

// The A1_T family applies the product rule to A1 = 2 * (2 + chi) * chi'. Each added T order needs
// one more eta derivative in the ChiT passed in, so A1_TTT requires a fully filled one.
double A1_T(const Chi& x, const ChiT& t) { return 2 * ((2 + x.chi) * t.p_t + x.d1 * t.t); }
double A1_TT(const Chi& x, const ChiT& t) { return 2 * ((2 + x.chi) * t.p_tt + x.d1 * t.tt + 2 * t.t * t.p_t); }
double A1_TTT(const Chi& x, const ChiT& t) {
  return 2 * ((2 + x.chi) * t.p_ttt + x.d1 * t.ttt + 3 * (t.p_t * t.tt + t.p_tt * t.t));
}
// The 2 * x.d1 * t.p_t term comes from the square of chi' in A2, and the other two from the
// product (2 + chi) * chi''. Only et is needed.
double A2_T(const Chi& x, const ChiT& t) { return 2 * ((2 + x.chi) * t.pp_t + x.d2 * t.t + 2 * x.d1 * t.p_t); }

// A1_x(k) into w.
void a1_x(int n, const Chi& x, const double* ex, double* w) {
  // ex[k] is the derivative of eta with respect to x[k]. Each entry is the product rule on 2 * (2
  // + chi) * chi', with chi_x = ex / c^2 and chi'_x = 2 * ex / c^3.
  const double c3 = x.c * x.c * x.c;
  for (int k = 0; k < n; ++k) {
    const double chix = ex[k] / (x.c * x.c), chipx = 2 * ex[k] / c3;
    w[k] = 2 * ((2 + x.chi) * chipx + x.d1 * chix);
  }
}

}  // namespace

// ---------------------------------------------------------------- hard-sphere term
void calc_a_hs_simp(double eta, double& out) {
  // Substituting chi = eta / (1 - eta) gives (4 * eta - 3 * eta^2) / (1 - eta)^2, the
  // Carnahan-Starling form. At eta = 0.5, chi = 1 and the result is 5.
  const Chi x(eta);
  out = x.chi * (4 + x.chi);
}
void calc_da_hs_deta_simp(double eta, double& out) {
  const Chi x(eta);
  out = x.d1 * 2 * (x.chi + 2);
}
void calc_d2a_hs_deta2_simp(double eta, double& out) { out = Chi(eta).A2(); }
void calc_d3a_hs_deta3_simp(double eta, double& out) { out = Chi(eta).A3(); }
void calc_d4a_hs_deta4_simp(double eta, double& out) { out = Chi(eta).A4(); }
// The drho results here are scaled: order n returns rho^n times the nth density derivative. eta is
// proportional to rho at fixed T and x, so this equals eta^n times the nth eta-derivative, and no
// rho argument is needed. Divide by rho^n to get the plain derivative.
void calc_da_hs_drho_simp(double eta, double& out) { out = eta * Chi(eta).A1(); }
void calc_d2a_hs_drho2_simp(double eta, double& out) { out = eta * eta * Chi(eta).A2(); }
void calc_d3a_hs_drho3_simp(double eta, double& out) { out = eta * eta * eta * Chi(eta).A3(); }
void calc_d4a_hs_drho4_simp(double eta, double& out) { out = eta * eta * eta * eta * Chi(eta).A4(); }

void calc_da_hs_dt_simp(double eta, double et, double& out) { out = et * Chi(eta).A1(); }
// Differentiates a = chi * (4 + chi) twice through chi(T), so the square of chi_T appears beside
// the chi_TT term. ettt is not needed and goes in as 0.
void calc_d2a_hs_dt2_simp(double eta, double et, double ett, double& out) {
  const Chi x(eta);
  const ChiT t(x, et, ett, 0);
  out = 2 * t.t * t.t + 2 * (2 + x.chi) * t.tt;
}
void calc_d3a_hs_dt3_simp(double eta, double et, double ett, double ettt, double& out) {
  const Chi x(eta);
  const ChiT t(x, et, ett, ettt);
  out = 6 * t.t * t.tt + 2 * (2 + x.chi) * t.ttt;
}

// Composition derivatives treat the x[k] as independent, with T and rho held fixed; the sum-to-one
// condition is not applied here. The caller supplies ex, and out needs n entries.
void calc_da_hs_dx_simp(int n, double eta, const double* ex, double* out) {
  const Chi x(eta);
  for (int k = 0; k < n; ++k) out[k] = 2 * (2 + x.chi) * ex[k] / (x.c * x.c);
}
// There is no eta_xx input because eta is linear in composition: s0 * d_avg^3 equals the sum of x
// * mseg * d^3. The second derivative of chi is therefore just 2 * ex[i] * ex[k] / c^3. Output is
// n by n with i running fastest.
void calc_d2a_hs_dxdx_simp(int n, double eta, const double* ex, double* out) {
  const Chi x(eta);
  const double c2 = x.c * x.c, c3 = c2 * x.c;
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i)
      out[i + n * k] = 2 * (2 + x.chi) * (2 * ex[i] * ex[k] / c3) + 2 * (ex[i] / c2) * (ex[k] / c2);
}
// Third-order output holds n^3 values at i + n * (l + n * k). The three cxx * cx products are the
// ways to split indices i, l and k into a pair and a single, which keeps the result symmetric in
// all three.
void calc_d3a_hs_dxdxdx_simp(int n, double eta, const double* ex, double* out) {
  const Chi x(eta);
  const double c2 = x.c * x.c, c3 = c2 * x.c, c4 = c2 * c2;
  auto cx = [&](int i) { return ex[i] / c2; };
  auto cxx = [&](int i, int k) { return 2 * ex[i] * ex[k] / c3; };
  for (int k = 0; k < n; ++k)
    for (int l = 0; l < n; ++l)
      for (int i = 0; i < n; ++i)
        out[i + n * (l + n * k)] = 2 * ((2 + x.chi) * (6 * ex[i] * ex[l] * ex[k] / c4) + cxx(i, l) * cx(k) +
                                        cxx(i, k) * cx(l) + cx(i) * cxx(l, k));
}
// etx[k] is the mixed T and x[k] derivative of eta. chitx combines it with the product et * ex[k],
// which arises because 1 / c^2 also varies with eta.
void calc_d2a_hs_dtdx_simp(int n, double eta, double et, const double* ex, const double* etx, double* out) {
  const Chi x(eta);
  const ChiT t(x, et, 0, 0);
  const double c2 = x.c * x.c;
  for (int k = 0; k < n; ++k) {
    const double chitx = (2 * et * ex[k] / x.c + etx[k]) / c2;
    out[k] = 2 * (chitx * (x.chi + 2) + (ex[k] / c2) * t.t);
  }
}
void calc_d2a_hs_detadx_simp(int n, double eta, const double* ex, double* out) { a1_x(n, Chi(eta), ex, out); }
// Second composition derivative of A1. The four terms are the product rule on (2 + chi) * chi',
// each factor being differentiated by neither, one or both of i and k.
void calc_d3a_hs_detadxdx_simp(int n, double eta, const double* ex, double* out) {
  const Chi x(eta);
  const double c2 = x.c * x.c, c3 = c2 * x.c, c4 = c2 * c2;
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i)
      out[i + n * k] = 2 * ((2 + x.chi) * (6 * ex[i] * ex[k] / c4) + x.d1 * (2 * ex[i] * ex[k] / c3) +
                            (2 * ex[i] / c3) * (ex[k] / c2) + (ex[i] / c2) * (2 * ex[k] / c3));
}
void calc_d2a_hs_detadt_simp(double eta, double et, double& out) {
  const Chi x(eta);
  out = A1_T(x, ChiT(x, et, 0, 0));
}
void calc_d3a_hs_detadt2_simp(double eta, double et, double ett, double& out) {
  const Chi x(eta);
  out = A1_TT(x, ChiT(x, et, ett, 0));
}
void calc_d4a_hs_detadt3_simp(double eta, double et, double ett, double ettt, double& out) {
  const Chi x(eta);
  out = A1_TTT(x, ChiT(x, et, ett, ettt));
}
void calc_d3a_hs_deta2dt_simp(double eta, double et, double& out) {
  const Chi x(eta);
  out = A2_T(x, ChiT(x, et, 0, 0));
}
// Density derivative in the scaled sense, so this is the T-derivative of eta * A1. The higher
// mixed forms below follow the same product rule, with binomial weights such as 1, 2, 1 for two T
// orders and 1, 3, 3, 1 for three.
void calc_d2a_hs_dtdrho_simp(double eta, double et, double& out) {
  const Chi x(eta);
  out = et * x.A1() + eta * A1_T(x, ChiT(x, et, 0, 0));
}
// T-derivative of eta^2 * A2. The factor 2 * eta * et comes from eta^2, which depends on T through
// the segment diameter even at fixed rho.
void calc_d3a_hs_dtdrho2_simp(double eta, double et, double& out) {
  const Chi x(eta);
  out = 2 * eta * et * x.A2() + eta * eta * A2_T(x, ChiT(x, et, 0, 0));
}
void calc_d3a_hs_dt2drho_simp(double eta, double et, double ett, double& out) {
  const Chi x(eta);
  const ChiT t(x, et, ett, 0);
  out = ett * x.A1() + 2 * et * A1_T(x, t) + eta * A1_TT(x, t);
}
void calc_d4a_hs_dt3drho_simp(double eta, double et, double ett, double ettt, double& out) {
  const Chi x(eta);
  const ChiT t(x, et, ett, ettt);
  out = ettt * x.A1() + 3 * ett * A1_T(x, t) + 3 * et * A1_TT(x, t) + eta * A1_TTT(x, t);
}
void calc_d2a_hs_drhodx_simp(int n, double eta, const double* ex, double* out) {
  const Chi x(eta);
  // The scratch buffers live on the stack with kMaxComp entries per dimension, so n must not
  // exceed kMaxComp.
  std::array<double, kMaxComp> w;
  a1_x(n, x, ex, w.data());
  const double a1 = x.A1();
  for (int k = 0; k < n; ++k) out[k] = w[k] * eta + ex[k] * a1;
}
void calc_d3a_hs_drhodxdx_simp(int n, double eta, const double* ex, double* out) {
  std::array<double, kMaxComp> w;
  a1_x(n, Chi(eta), ex, w.data());
  // m is filled with stride n, not kMaxComp, so it has to be read back as i + n * k. The result is
  // the second x-derivative of eta * A1; no eta_xx term appears because eta is linear in x.
  std::array<double, kMaxComp * kMaxComp> m;
  calc_d3a_hs_detadxdx_simp(n, eta, ex, m.data());
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i) out[i + n * k] = m[i + n * k] * eta + ex[i] * w[k] + w[i] * ex[k];
}

// ---------------------------------------------------------------- chi
void calc_chi_simp(double eta, double& out) { out = eta / (1 - eta); }
void calc_dchi_deta_simp(double eta, double& out) { out = Chi(eta).d1; }
void calc_d2chi_deta2_simp(double eta, double& out) { out = Chi(eta).d2; }
void calc_d3chi_deta3_simp(double eta, double& out) { out = Chi(eta).d3; }
void calc_d4chi_deta4_simp(double eta, double& out) { out = Chi(eta).d4; }
void calc_dchi_dt_simp(double eta, double et, double& out) { out = ChiT(Chi(eta), et, 0, 0).t; }
void calc_d2chi_dt2_simp(double eta, double et, double ett, double& out) { out = ChiT(Chi(eta), et, ett, 0).tt; }
void calc_d3chi_dt3_simp(double eta, double et, double ett, double ettt, double& out) {
  out = ChiT(Chi(eta), et, ett, ettt).ttt;
}
void calc_dchi_dx_simp(int n, double eta, const double* ex, double* out) {
  const double c = 1 - eta;
  for (int k = 0; k < n; ++k) out[k] = ex[k] / (c * c);
}
void calc_d2chi_dxdx_simp(int n, double eta, const double* ex, double* out) {
  const double c = 1 - eta;
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i) out[i + n * k] = 2 * ex[i] * ex[k] / (c * c * c);
}
void calc_d3chi_dxdxdx_simp(int n, double eta, const double* ex, double* out) {
  const double c = 1 - eta, c4 = c * c * c * c;
  for (int k = 0; k < n; ++k)
    for (int l = 0; l < n; ++l)
      for (int i = 0; i < n; ++i) out[i + n * (l + n * k)] = 6 * ex[i] * ex[l] * ex[k] / c4;
}
// Same expression as chitx in calc_d2a_hs_dtdx_simp: 2 * et * ex / c^3 plus etx / c^2. A change to
// one has to be matched in the other.
void calc_d2chi_dtdx_simp(int n, double eta, double et, const double* ex, const double* etx, double* out) {
  const double c = 1 - eta;
  for (int k = 0; k < n; ++k) out[k] = (2 * et * ex[k] / c + etx[k]) / (c * c);
}
void calc_d2chi_detadx_simp(int n, double eta, const double* ex, double* out) {
  const double c = 1 - eta;
  for (int k = 0; k < n; ++k) out[k] = 2 * ex[k] / (c * c * c);
}
void calc_d3chi_detadxdx_simp(int n, double eta, const double* ex, double* out) {
  const double c = 1 - eta, c4 = c * c * c * c;
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i) out[i + n * k] = 6 * ex[i] * ex[k] / c4;
}
void calc_d2chi_detadt_simp(double eta, double et, double& out) { out = ChiT(Chi(eta), et, 0, 0).p_t; }
void calc_d3chi_detadt2_simp(double eta, double et, double ett, double& out) { out = ChiT(Chi(eta), et, ett, 0).p_tt; }
void calc_d4chi_detadt3_simp(double eta, double et, double ett, double ettt, double& out) {
  out = ChiT(Chi(eta), et, ett, ettt).p_ttt;
}
void calc_d3chi_deta2dt_simp(double eta, double et, double& out) { out = ChiT(Chi(eta), et, 0, 0).pp_t; }

// ---------------------------------------------------------------- Z_hs
void calc_z_hs_simp(double eta, double& out) { calc_da_hs_drho_simp(eta, out); }
// Repeated differentiation of eta * A1 gives n * A(n) + eta * A(n+1) at order n. At eta = 0.5 the
// first order is 24 + 0.5 * 128 = 88.
void calc_dz_hs_deta_simp(double eta, double& out) {
  const Chi x(eta);
  out = x.A1() + eta * x.A2();
}
void calc_d2z_hs_deta2_simp(double eta, double& out) {
  const Chi x(eta);
  out = 2 * x.A2() + eta * x.A3();
}
void calc_d3z_hs_deta3_simp(double eta, double& out) {
  const Chi x(eta);
  out = 3 * x.A3() + eta * x.A4();
}
// Scaled like the a_hs density forms: each order is eta^n times the matching eta-derivative of
// Z_hs.
void calc_dz_hs_drho_simp(double eta, double& out) {
  const Chi x(eta);
  out = eta * (x.A1() + eta * x.A2());
}
void calc_d2z_hs_drho2_simp(double eta, double& out) {
  const Chi x(eta);
  out = eta * eta * (2 * x.A2() + eta * x.A3());
}
void calc_d3z_hs_drho3_simp(double eta, double& out) {
  const Chi x(eta);
  out = eta * eta * eta * (3 * x.A3() + eta * x.A4());
}
// Because Z_hs is the scaled density derivative of a_hs, its T and x derivatives are the mixed
// derivatives already computed above. Changing the rho scaling there would silently change Z_hs
// here.
void calc_dz_hs_dt_simp(double eta, double et, double& out) { calc_d2a_hs_dtdrho_simp(eta, et, out); }
void calc_d2z_hs_dt2_simp(double eta, double et, double ett, double& out) { calc_d3a_hs_dt2drho_simp(eta, et, ett, out); }
void calc_d3z_hs_dt3_simp(double eta, double et, double ett, double ettt, double& out) {
  calc_d4a_hs_dt3drho_simp(eta, et, ett, ettt, out);
}
void calc_dz_hs_dx_simp(int n, double eta, const double* ex, double* out) { calc_d2a_hs_drhodx_simp(n, eta, ex, out); }
void calc_d2z_hs_dxdx_simp(int n, double eta, const double* ex, double* out) {
  calc_d3a_hs_drhodxdx_simp(n, eta, ex, out);
}
// T-derivative of eta * (A1 + eta * A2). The second bracket is the same quantity
// calc_d2z_hs_detadt_simp returns.
void calc_d2z_hs_dtdrho_simp(double eta, double et, double& out) {
  const Chi x(eta);
  const ChiT t(x, et, 0, 0);
  out = et * (x.A1() + eta * x.A2()) + eta * (A1_T(x, t) + et * x.A2() + eta * A2_T(x, t));
}
void calc_d2z_hs_detadt_simp(double eta, double et, double& out) {
  const Chi x(eta);
  const ChiT t(x, et, 0, 0);
  out = A1_T(x, t) + et * x.A2() + eta * A2_T(x, t);
}

// ---------------------------------------------------------------- contact value
namespace {
double c_of(double eta) { return 1 - eta; }
// G1 to G4 are the first to fourth eta-derivatives of g = (1 - eta / 2) / (1 - eta)^3, each
// reduced to one linear numerator over a power of c. At eta = 0 they give 2.5, 9, 42 and 240,
// handy values for checking an edit.
double G1(double eta) {
  const double c = c_of(eta), c2 = c * c;
  return (2.5 - eta) / (c2 * c2);
}
double G2(double eta) {
  const double c = c_of(eta), c2 = c * c;
  return 3 * (3 - eta) / (c2 * c2 * c);
}
double G3(double eta) {
  const double c = c_of(eta), c2 = c * c;
  return (42 - 12 * eta) / (c2 * c2 * c2);
}
double G4(double eta) {
  const double c = c_of(eta), c2 = c * c;
  return (4 - eta) * 60 / (c2 * c2 * c2 * c);
}
}  // namespace

// At eta = 0 the contact value is 1, and at eta = 0.5 it is 0.75 / 0.125 = 6. It grows without
// bound as eta approaches 1.
void calc_g_simp(double eta, double& g) {
  const double c = c_of(eta);
  g = (1 - 0.5 * eta) / (c * c * c);
}
void calc_dg_deta_simp(double eta, double& out) { out = G1(eta); }
void calc_d2g_deta2_simp(double eta, double& out) { out = G2(eta); }
void calc_d3g_deta3_simp(double eta, double& out) { out = G3(eta); }
void calc_d4g_deta4_simp(double eta, double& out) { out = G4(eta); }
// Same rho^n scaling as the hard-sphere density derivatives.
void calc_dg_drho_simp(double eta, double& out) { out = eta * G1(eta); }
void calc_d2g_drho2_simp(double eta, double& out) { out = eta * eta * G2(eta); }
void calc_d3g_drho3_simp(double eta, double& out) { out = eta * eta * eta * G3(eta); }
void calc_d4g_drho4_simp(double eta, double& out) { out = eta * eta * eta * eta * G4(eta); }

void calc_dg_dt_simp(double eta, double et, double& out) {
  const double c = c_of(eta), c2 = c * c;
  out = (2.5 - eta) * et / (c2 * c2);
}
// Equals G2 * et^2 + G1 * ett over the common denominator c^5, which is why the ett term carries
// an extra c.
void calc_d2g_dt2_simp(double eta, double et, double ett, double& out) {
  const double c = c_of(eta), c2 = c * c;
  out = (3 * (3 - eta) * et * et + (2.5 - eta) * ett * c) / (c2 * c2 * c);
}
// Equals G3 * et^3 + 3 * G2 * et * ett + G1 * ettt; the 9 is the chain-rule 3 times the 3 inside
// G2.
void calc_d3g_dt3_simp(double eta, double et, double ett, double ettt, double& out) {
  const double c = c_of(eta), c2 = c * c;
  out = (et * et * et * (42 - 12 * eta) / c2 + 9 * et * ett * (3 - eta) / c + (2.5 - eta) * ettt) / (c2 * c2);
}
void calc_d2g_dtdrho_simp(double eta, double et, double& out) {
  const double c = c_of(eta), c2 = c * c, c4 = c2 * c2;
  out = 3 * et * (3 - eta) * eta / (c4 * c) + et * (2.5 - eta) / c4;
}
void calc_d3g_dtdrho2_simp(double eta, double et, double& out) {
  const double c = c_of(eta), c2 = c * c, c4 = c2 * c2;
  out = eta * ((42 - 12 * eta) * et * eta / (c4 * c2) + 2 * et * 3 * (3 - eta) / (c4 * c));
}
// Second T-derivative of eta * G1: ett * G1 + 2 * et * (G2 * et) + eta * (G3 * et^2 + G2 * ett).
// The 14 - 4 * eta is the G3 numerator with 3 taken out.
void calc_d3g_dt2drho_simp(double eta, double et, double ett, double& out) {
  const double c = c_of(eta), c2 = c * c, c4 = c2 * c2, c5 = c4 * c;
  out = 3 * (et * et * (14 - 4 * eta) / c + ett * (3 - eta)) * eta / c5 + ett * (2.5 - eta) / c4 +
        2 * et * (et * 3 * (3 - eta) / c5);
}
void calc_d2g_detadt_simp(double eta, double et, double& out) { out = G2(eta) * et; }
void calc_d3g_deta2dt_simp(double eta, double et, double& out) { out = G3(eta) * et; }
void calc_d3g_detadt2_simp(double eta, double et, double ett, double& out) {
  const double c = c_of(eta), c2 = c * c;
  out = 3 * (et * et * (14 - 4 * eta) / c + (3 - eta) * ett) / (c2 * c2 * c);
}

void calc_dg_dx_simp(int n, double eta, const double* ex, double* out) {
  const double g1 = G1(eta);
  for (int k = 0; k < n; ++k) out[k] = g1 * ex[k];
}
// Each composition order multiplies the next G by one more ex factor. That holds only while eta is
// linear in x; otherwise G1 * eta_xx terms would be needed.
void calc_d2g_dxdx_simp(int n, double eta, const double* ex, double* out) {
  const double g2 = G2(eta);
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i) out[i + n * k] = g2 * ex[i] * ex[k];
}
void calc_d3g_dxdxdx_simp(int n, double eta, const double* ex, double* out) {
  const double g3 = G3(eta);
  for (int k = 0; k < n; ++k)
    for (int l = 0; l < n; ++l)
      for (int i = 0; i < n; ++i) out[i + n * (l + n * k)] = g3 * ex[i] * ex[l] * ex[k];
}
void calc_d2g_dtdx_simp(int n, double eta, double et, const double* ex, const double* etx, double* out) {
  const double c = c_of(eta), c2 = c * c;
  for (int k = 0; k < n; ++k) out[k] = (etx[k] * (2.5 - eta) + ex[k] * 3 * (3 - eta) * et / c) / (c2 * c2);
}
void calc_d2g_drhodx_simp(int n, double eta, const double* ex, double* out) {
  const double g1 = G1(eta), g2 = G2(eta);
  for (int k = 0; k < n; ++k) out[k] = (g2 * ex[k]) * eta + ex[k] * g1;
}
// The two G2 terms come from differentiating the eta factor of eta * G1 once by each index. They
// are equal, and sum to 2 * G2 * ex[i] * ex[k].
void calc_d3g_drhodxdx_simp(int n, double eta, const double* ex, double* out) {
  const double g2 = G2(eta), g3 = G3(eta);
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i) out[i + n * k] = (g3 * ex[i] * ex[k]) * eta + ex[i] * (g2 * ex[k]) + (g2 * ex[i]) * ex[k];
}
void calc_d2g_detadx_simp(int n, double eta, const double* ex, double* out) {
  const double g2 = G2(eta);
  for (int k = 0; k < n; ++k) out[k] = g2 * ex[k];
}
void calc_d3g_detadxdx_simp(int n, double eta, const double* ex, double* out) {
  const double g3 = G3(eta);
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i) out[i + n * k] = g3 * ex[i] * ex[k];
}

// ---------------------------------------------------------------- averaged diameter
namespace {
constexpr double kPi6 = fluid_module::kPi6;
// These are pi / 2 and pi, that is 3 and 6 times pi / 6: the factors that appear when d_avg^3 is
// differentiated once and twice. They must stay consistent with kPi6, or eta and its derivatives
// would drift apart.
constexpr double kPi2 = 1.570796326795;
constexpr double kPi = 3.14159265359;
// Mean segment number, the normaliser for the averaged diameter. store.mseg is shared state and
// must be filled for the first n components before these functions run. The sum must be nonzero,
// as callers divide by it.
double s0_of(int n, const double* x) {
  double s = 0;
  for (int i = 0; i < n; ++i) s += x[i] * store.mseg[i];
  return s;
}
}  // namespace

// Solves d_avg^3 = sum(x * mseg * d^3) / s0, so the average preserves the occupied segment volume.
// With equal mseg, x = 0.5 and 0.5, and d = 1 and 2, the mean cube is 4.5 and d_avg is about
// 1.651. A pure fluid returns d[0] without reading x or mseg.
void calc_d_avg_simp(int n, const double* x, const double* d, double& d_avg) {
  if (n == 1) {
    d_avg = d[0];
    return;
  }
  double s3 = 0;
  for (int i = 0; i < n; ++i) s3 += x[i] * store.mseg[i] * d[i] * d[i] * d[i];
  d_avg = std::cbrt(s3 / s0_of(n, x));
}

// Comes from differentiating d_avg^3 = s3 / s0 instead of the cube root. d_avg must be the value
// calc_d_avg_simp gives for the same x and d, and each higher order in turn needs the lower ones.
void calc_dd_avg_dt_simp(int n, const double* x, const double* d, const double* dd, double d_avg, double& out) {
  if (n == 1) {
    out = dd[0];
    return;
  }
  double s = 0;
  for (int i = 0; i < n; ++i) s += x[i] * store.mseg[i] * d[i] * d[i] * dd[i];
  out = s / (d_avg * d_avg * s0_of(n, x));
}

void calc_d2d_avg_dt2_simp(int n, const double* x, const double* d, const double* dd, const double* d2d, double d_avg,
                           double d_avg_t, double& out) {
  if (n == 1) {
    out = d2d[0];
    return;
  }
  double s = 0;
  for (int i = 0; i < n; ++i) s += x[i] * store.mseg[i] * (2 * dd[i] * dd[i] * d[i] + d[i] * d[i] * d2d[i]);
  // Solves 2 * d_avg * d_avg_t^2 + d_avg^2 * d_avg_tt = s / s0 for d_avg_tt.
  out = (s / (s0_of(n, x) * d_avg) - 2 * d_avg_t * d_avg_t) / d_avg;
}

void calc_d3d_avg_dt3_simp(int n, const double* x, const double* d, const double* dd, const double* d2d,
                           const double* d3d, double d_avg, double d_avg_t, double d_avg_tt, double& out) {
  if (n == 1) {
    out = d3d[0];
    return;
  }
  double s = 0;
  for (int i = 0; i < n; ++i)
    s += x[i] * store.mseg[i] * (2 * dd[i] * dd[i] * dd[i] + 6 * d[i] * dd[i] * d2d[i] + d[i] * d[i] * d3d[i]);
  // Differentiating the cube relation a third time adds 6 * d_avg * d_avg_t * d_avg_tt and 2 *
  // d_avg_t^3, which are removed here before dividing by d_avg^2.
  out = (s / (s0_of(n, x) * d_avg) - 2 * d_avg_t * (3 * d_avg_tt + d_avg_t * d_avg_t / d_avg)) / d_avg;
}

void calc_dd_avg_dx_simp(int n, const double* x, const double* d, double d_avg, double* out) {
  if (n == 1) {
    out[0] = 0;
    return;
  }
  const double s0 = s0_of(n, x);
  // Positive for segments larger than the average and negative for smaller ones. With equal mseg,
  // x = 0.5 and 0.5, and d = 1 and 2, this gives about -0.428 and 0.428. The sum of x[k] * out[k]
  // is zero, since scaling every x together leaves d_avg unchanged.
  for (int k = 0; k < n; ++k) out[k] = (d[k] * d[k] * d[k] / (d_avg * d_avg) - d_avg) * (store.mseg[k] / s0 / 3);
}

// The individual diameters drop out: the d^3 dependence is already contained in dx, which must be
// the output of calc_dd_avg_dx_simp for the same state.
void calc_d2d_avg_dxdx_simp(int n, const double* x, double d_avg, const double* dx, double* out) {
  if (n == 1) {
    out[0] = 0;
    return;
  }
  const double s0 = s0_of(n, x);
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i)
      out[i + n * k] = -2 * dx[i] * dx[k] / d_avg - (store.mseg[k] * dx[i] + store.mseg[i] * dx[k]) / s0;
}

// Differentiates the dxx[i, l] formula once more by x[k]. dxx must be the n by n output of
// calc_d2d_avg_dxdx_simp, stored with stride n.
void calc_d3d_avg_dxdxdx_simp(int n, const double* x, double d_avg, const double* dx, const double* dxx,
                              double* out) {
  if (n == 1) {
    out[0] = 0;
    return;
  }
  const double s0 = s0_of(n, x);
  const auto& m = store.mseg;
  for (int k = 0; k < n; ++k)
    for (int l = 0; l < n; ++l)
      for (int i = 0; i < n; ++i)
        out[i + n * (l + n * k)] =
            ((m[l] * m[k] * dx[i] + m[k] * m[i] * dx[l]) / s0 - m[l] * dxx[i + n * k] - m[i] * dxx[l + n * k]) / s0 +
            2 * (dx[k] * dx[l] * dx[i] / d_avg - dxx[i + n * k] * dx[l] - dx[i] * dxx[l + n * k]) / d_avg;
}

// T-derivative of the calc_dd_avg_dx_simp expression. mseg and s0 do not depend on T, so only d[k]
// and d_avg are differentiated.
void calc_d2d_avg_dtdx_simp(int n, const double* x, const double* d, const double* dd, double d_avg, double d_avg_t,
                            double* out) {
  if (n == 1) {
    out[0] = 0;
    return;
  }
  const double s0 = s0_of(n, x);
  for (int k = 0; k < n; ++k)
    out[k] = (store.mseg[k] / s0 / 3) *
             ((3 * dd[k] * d[k] * d[k] - 2 * d_avg_t * d[k] * d[k] * d[k] / d_avg) / (d_avg * d_avg) - d_avg_t);
}

// Packing fraction as pi / 6 * rho * s0 * d_avg^3. For a pure fluid x is not read, which amounts
// to a mole fraction of exactly 1. The T and x derivatives below hold rho fixed.
void calc_eta_simp(int n, const double* x, double rho, double d_avg, double& eta) {
  const double s0 = n == 1 ? store.mseg[0] : s0_of(n, x);
  eta = rho * kPi6 * s0 * d_avg * d_avg * d_avg;
}

void calc_deta_dt_simp(int n, const double* x, double rho, double d_avg, double d_avg_t, double& out) {
  if (n == 1) {
    out = store.mseg[0] * kPi2 * rho * d_avg_t * d_avg * d_avg;
    return;
  }
  out = rho * kPi2 * d_avg_t * s0_of(n, x) * d_avg * d_avg;
}

void calc_d2eta_dt2_simp(int n, const double* x, double rho, double d_avg, double d_avg_t, double d_avg_tt,
                         double& out) {
  const double s0 = n == 1 ? store.mseg[0] : s0_of(n, x);
  out = s0 * kPi * rho * d_avg * (d_avg_t * d_avg_t + 0.5 * d_avg_tt * d_avg);
}

void calc_d3eta_dt3_simp(int n, const double* x, double rho, double d_avg, double d_avg_t, double d_avg_tt,
                         double d_avg_ttt, double& out) {
  const double s0 = n == 1 ? store.mseg[0] : s0_of(n, x);
  // Regrouped from pi / 6 times (6 * d_avg_t^3 + 18 * d_avg * d_avg_t * d_avg_tt + 3 * d_avg^2 *
  // d_avg_ttt).
  out = rho * kPi * s0 * ((d_avg_t * d_avg_t + 3 * d_avg_tt * d_avg) * d_avg_t + 0.5 * d_avg * d_avg * d_avg_ttt);
}

void calc_deta_dx_simp(int n, const double* x, double rho, double d_avg, const double* dx, double* out) {
  // A pure fluid is treated as having no composition dependence. The general line would give mseg
  // * rho * kPi6 * d_avg^3 instead of zero, so this branch changes the result and is not just a
  // shortcut.
  if (n == 1) {
    out[0] = 0;
    return;
  }
  const double s0 = s0_of(n, x);
  // With dx substituted, this reduces to rho * kPi6 * mseg[k] * d[k]^3, independent of x, which is
  // the linearity the second-order composition formulas rely on. The ex arrays used by the other
  // terms are this derivative.
  for (int k = 0; k < n; ++k) out[k] = (3 * s0 * dx[k] + store.mseg[k] * d_avg) * rho * kPi6 * d_avg * d_avg;
}

// Feeds the etx argument of the mixed T and x functions. dx and dtx are the outputs of
// calc_dd_avg_dx_simp and calc_d2d_avg_dtdx_simp. As in calc_deta_dx_simp, zero is set for a pure
// fluid by convention, not by the formula.
void calc_d2eta_dtdx_simp(int n, const double* x, double rho, double d_avg, double d_avg_t, const double* dx,
                          const double* dtx, double* out) {
  if (n == 1) {
    out[0] = 0;
    return;
  }
  const double s0 = s0_of(n, x);
  for (int k = 0; k < n; ++k)
    out[k] = (s0 * dx[k] * d_avg_t + 0.5 * d_avg * (s0 * dtx[k] + store.mseg[k] * d_avg_t)) * rho * kPi * d_avg;
}

}  // namespace eos_base_simp
