// The simplified variant (hard-sphere term, chi, Z_hs, the one contact value,
// the averaged diameter and its packing fraction): every derivative against a
// central difference of the member below it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "chainpolar/eos/terms/eos_base_simp.hpp"
#include "chainpolar/harness.hpp"

namespace {

using namespace chainpolar_test;
using namespace eos_base_simp;
using F = std::function<V(Base&)>;

using E0 = void (*)(double, double&);
using E1 = void (*)(double, double, double&);
using E2 = void (*)(double, double, double, double&);
using E3 = void (*)(double, double, double, double, double&);
using EX = void (*)(int, double, const double*, double*);
using ETX = void (*)(int, double, double, const double*, const double*, double*);

// Adapters such as this one turn a bare function of the packing fraction into the uniform F that a
// table row holds. The pointer is captured by value because the returned lambda outlives this
// call; a reference to f would dangle by the time the row runs.
F s0(E0 f) { return [f](Base& b) { double o; f(b.eta(), o); return V{o}; }; }
// For a derivative in eta that is checked by moving rho. At fixed T and composition eta is
// proportional to rho, so deta/drho = eta/rho, and the chain rule multiplies by that. With eta =
// 0.3 and rho = 0.01 the factor is 30, so a df/deta of 2 is compared as 60. rho must not be zero.
F es(E0 f) { return [f](Base& b) { double o; f(b.eta(), o); return V{o * b.eta() / b.rho}; }; }
// The density derivatives receive eta but not rho, so they return the k-th derivative times rho^k,
// and the division here undoes that. An output of 3 at rho = 0.5 with k = 2 stands for 3 / 0.25 =
// 12. k has to equal the order in rho of the function passed, or the row compares values of
// different scale.
F rs(E0 f, int k) { return [f, k](Base& b) { double o; f(b.eta(), o); return V{o / std::pow(b.rho, k)}; }; }
// The number of T derivatives in the wrapped function picks the adapter, not its total order:
// d3a_hs_deta2dt is third order but has a single T, so it needs only the first T derivative of eta
// and goes through here.
F s1(E1 f) { return [f](Base& b) { double o; f(b.eta(), b.zt[3], o); return V{o}; }; }
// A second T derivative of f(eta) is f'' eta_T^2 + f' eta_TT, hence both the first and the second
// T derivative of eta are passed.
F s2(E2 f) { return [f](Base& b) { double o; f(b.eta(), b.zt[3], b.ztt[3], o); return V{o}; }; }
// The third T derivative adds f' eta_TTT to the chain rule, which is why this form takes one more
// argument than s2.
F s3(E3 f) { return [f](Base& b) { double o; f(b.eta(), b.zt[3], b.ztt[3], b.zttt[3], o); return V{o}; }; }
// Here order counts only the composition derivatives: d3a_hs_detadxdx is passed with 2, since its
// eta derivative adds no index.
F sx(EX f, int order) {
  return [f, order](Base& b) {
    // The wrapped function gets a raw pointer and n, so it cannot check the room it has; too low
    // an order would let it write past the end. Two components and order 3 give 2^3 = 8 values.
    V o(static_cast<std::size_t>(std::pow(b.n, order)));
    f(b.n, b.eta(), b.zx[3].data(), o.data());
    return o;
  };
}
// One T and one composition derivative give f'' eta_T eta_x + f' eta_Tx, so this form also needs
// the mixed derivative zxt. The result has one value per component, the same length as the
// gradient it is compared with when T moves.
F stx(ETX f) {
  return [f](Base& b) {
    V o(b.n);
    f(b.n, b.eta(), b.zt[3], b.zx[3].data(), b.zxt[3].data(), o.data());
    return o;
  };
}

TEST(SimpFD, HardSphereTerm) {
  const Fix f = Fix::Simp;
  // A row holds a label, the fixture, the variable that is moved, the lower member and the
  // derivative expected from it. Most lower members are the derivative of an earlier row, so a
  // wrong formula shows in its own row and again where it is differenced. Rows that move T or x
  // may use s0 or s1 on a density derivative without dividing by rho: both sides carry the same
  // power of rho, which stays fixed there.
  const Row rows[] = {
      {"da_hs_deta", f, Var::Rho, s0(calc_a_hs_simp), es(calc_da_hs_deta_simp)},
      {"d2a_hs_deta2", f, Var::Rho, s0(calc_da_hs_deta_simp), es(calc_d2a_hs_deta2_simp)},
      {"d3a_hs_deta3", f, Var::Rho, s0(calc_d2a_hs_deta2_simp), es(calc_d3a_hs_deta3_simp)},
      {"d4a_hs_deta4", f, Var::Rho, s0(calc_d3a_hs_deta3_simp), es(calc_d4a_hs_deta4_simp)},
      {"da_hs_drho", f, Var::Rho, s0(calc_a_hs_simp), rs(calc_da_hs_drho_simp, 1)},
      {"d2a_hs_drho2", f, Var::Rho, rs(calc_da_hs_drho_simp, 1), rs(calc_d2a_hs_drho2_simp, 2)},
      {"d3a_hs_drho3", f, Var::Rho, rs(calc_d2a_hs_drho2_simp, 2), rs(calc_d3a_hs_drho3_simp, 3)},
      {"d4a_hs_drho4", f, Var::Rho, rs(calc_d3a_hs_drho3_simp, 3), rs(calc_d4a_hs_drho4_simp, 4)},
      {"da_hs_dt", f, Var::T, s0(calc_a_hs_simp), s1(calc_da_hs_dt_simp)},
      {"d2a_hs_dt2", f, Var::T, s1(calc_da_hs_dt_simp), s2(calc_d2a_hs_dt2_simp)},
      {"d3a_hs_dt3", f, Var::T, s2(calc_d2a_hs_dt2_simp), s3(calc_d3a_hs_dt3_simp)},
      {"da_hs_dx", f, Var::X, s0(calc_a_hs_simp), sx(calc_da_hs_dx_simp, 1)},
      {"d2a_hs_dxdx", f, Var::X, sx(calc_da_hs_dx_simp, 1), sx(calc_d2a_hs_dxdx_simp, 2)},
      {"d3a_hs_dxdxdx", f, Var::X, sx(calc_d2a_hs_dxdx_simp, 2), sx(calc_d3a_hs_dxdxdx_simp, 3)},
      {"d2a_hs_dtdx", f, Var::T, sx(calc_da_hs_dx_simp, 1), stx(calc_d2a_hs_dtdx_simp)},
      {"d2a_hs_detadx", f, Var::X, s0(calc_da_hs_deta_simp), sx(calc_d2a_hs_detadx_simp, 1)},
      {"d3a_hs_detadxdx", f, Var::X, sx(calc_d2a_hs_detadx_simp, 1), sx(calc_d3a_hs_detadxdx_simp, 2)},
      {"d2a_hs_detadt", f, Var::T, s0(calc_da_hs_deta_simp), s1(calc_d2a_hs_detadt_simp)},
      {"d3a_hs_detadt2", f, Var::T, s1(calc_d2a_hs_detadt_simp), s2(calc_d3a_hs_detadt2_simp)},
      {"d4a_hs_detadt3", f, Var::T, s2(calc_d3a_hs_detadt2_simp), s3(calc_d4a_hs_detadt3_simp)},
      {"d3a_hs_deta2dt", f, Var::T, s0(calc_d2a_hs_deta2_simp), s1(calc_d3a_hs_deta2dt_simp)},
      {"d2a_hs_dtdrho", f, Var::T, s0(calc_da_hs_drho_simp), s1(calc_d2a_hs_dtdrho_simp)},
      {"d3a_hs_dtdrho2", f, Var::T, s0(calc_d2a_hs_drho2_simp), s1(calc_d3a_hs_dtdrho2_simp)},
      {"d3a_hs_dt2drho", f, Var::T, s1(calc_d2a_hs_dtdrho_simp), s2(calc_d3a_hs_dt2drho_simp)},
      {"d4a_hs_dt3drho", f, Var::T, s2(calc_d3a_hs_dt2drho_simp), s3(calc_d4a_hs_dt3drho_simp)},
      {"d2a_hs_drhodx", f, Var::X, s0(calc_da_hs_drho_simp), sx(calc_d2a_hs_drhodx_simp, 1)},
      {"d3a_hs_drhodxdx", f, Var::X, sx(calc_d2a_hs_drhodx_simp, 1), sx(calc_d3a_hs_drhodxdx_simp, 2)},
  };
  for (const Row& r : rows) check_row(r);
}

TEST(SimpFD, ChiAndCompressibility) {
  const Fix f = Fix::Simp;
  // Z_hs is differenced in rho against both its eta and its rho derivative, so the two must agree
  // after scaling: calc_dz_hs_drho_simp has to return eta times dZ/deta. At eta = 0.3 and dZ/deta
  // = 5 that is 1.5, and both adapters then give 1.5 / rho.
  const Row rows[] = {
      {"dchi_deta", f, Var::Rho, s0(calc_chi_simp), es(calc_dchi_deta_simp)},
      {"d2chi_deta2", f, Var::Rho, s0(calc_dchi_deta_simp), es(calc_d2chi_deta2_simp)},
      {"d3chi_deta3", f, Var::Rho, s0(calc_d2chi_deta2_simp), es(calc_d3chi_deta3_simp)},
      {"d4chi_deta4", f, Var::Rho, s0(calc_d3chi_deta3_simp), es(calc_d4chi_deta4_simp)},
      {"dchi_dt", f, Var::T, s0(calc_chi_simp), s1(calc_dchi_dt_simp)},
      {"d2chi_dt2", f, Var::T, s1(calc_dchi_dt_simp), s2(calc_d2chi_dt2_simp)},
      {"d3chi_dt3", f, Var::T, s2(calc_d2chi_dt2_simp), s3(calc_d3chi_dt3_simp)},
      {"dchi_dx", f, Var::X, s0(calc_chi_simp), sx(calc_dchi_dx_simp, 1)},
      {"d2chi_dxdx", f, Var::X, sx(calc_dchi_dx_simp, 1), sx(calc_d2chi_dxdx_simp, 2)},
      {"d3chi_dxdxdx", f, Var::X, sx(calc_d2chi_dxdx_simp, 2), sx(calc_d3chi_dxdxdx_simp, 3)},
      {"d2chi_dtdx", f, Var::T, sx(calc_dchi_dx_simp, 1), stx(calc_d2chi_dtdx_simp)},
      {"d2chi_detadx", f, Var::X, s0(calc_dchi_deta_simp), sx(calc_d2chi_detadx_simp, 1)},
      {"d3chi_detadxdx", f, Var::X, sx(calc_d2chi_detadx_simp, 1), sx(calc_d3chi_detadxdx_simp, 2)},
      {"d2chi_detadt", f, Var::T, s0(calc_dchi_deta_simp), s1(calc_d2chi_detadt_simp)},
      {"d3chi_detadt2", f, Var::T, s1(calc_d2chi_detadt_simp), s2(calc_d3chi_detadt2_simp)},
      {"d4chi_detadt3", f, Var::T, s2(calc_d3chi_detadt2_simp), s3(calc_d4chi_detadt3_simp)},
      {"d3chi_deta2dt", f, Var::T, s0(calc_d2chi_deta2_simp), s1(calc_d3chi_deta2dt_simp)},
      {"dz_hs_deta", f, Var::Rho, s0(calc_z_hs_simp), es(calc_dz_hs_deta_simp)},
      {"d2z_hs_deta2", f, Var::Rho, s0(calc_dz_hs_deta_simp), es(calc_d2z_hs_deta2_simp)},
      {"d3z_hs_deta3", f, Var::Rho, s0(calc_d2z_hs_deta2_simp), es(calc_d3z_hs_deta3_simp)},
      {"dz_hs_drho", f, Var::Rho, s0(calc_z_hs_simp), rs(calc_dz_hs_drho_simp, 1)},
      {"d2z_hs_drho2", f, Var::Rho, rs(calc_dz_hs_drho_simp, 1), rs(calc_d2z_hs_drho2_simp, 2)},
      {"d3z_hs_drho3", f, Var::Rho, rs(calc_d2z_hs_drho2_simp, 2), rs(calc_d3z_hs_drho3_simp, 3)},
      {"dz_hs_dt", f, Var::T, s0(calc_z_hs_simp), s1(calc_dz_hs_dt_simp)},
      {"d2z_hs_dt2", f, Var::T, s1(calc_dz_hs_dt_simp), s2(calc_d2z_hs_dt2_simp)},
      {"d3z_hs_dt3", f, Var::T, s2(calc_d2z_hs_dt2_simp), s3(calc_d3z_hs_dt3_simp)},
      {"dz_hs_dx", f, Var::X, s0(calc_z_hs_simp), sx(calc_dz_hs_dx_simp, 1)},
      {"d2z_hs_dxdx", f, Var::X, sx(calc_dz_hs_dx_simp, 1), sx(calc_d2z_hs_dxdx_simp, 2)},
      {"d2z_hs_dtdrho", f, Var::T, s0(calc_dz_hs_drho_simp), s1(calc_d2z_hs_dtdrho_simp)},
      {"d2z_hs_detadt", f, Var::T, s0(calc_dz_hs_deta_simp), s1(calc_d2z_hs_detadt_simp)},
  };
  for (const Row& r : rows) check_row(r);
}

TEST(SimpFD, ContactValue) {
  const Fix f = Fix::Simp;
  // Rows in X lengthen the result by a factor n at each step, from 1 to n, n^2 and n^3 values,
  // while rows in T and Rho keep the length of the lower member. A new row must pair its adapters
  // accordingly.
  const Row rows[] = {
      {"dg_deta", f, Var::Rho, s0(calc_g_simp), es(calc_dg_deta_simp)},
      {"d2g_deta2", f, Var::Rho, s0(calc_dg_deta_simp), es(calc_d2g_deta2_simp)},
      {"d3g_deta3", f, Var::Rho, s0(calc_d2g_deta2_simp), es(calc_d3g_deta3_simp)},
      {"d4g_deta4", f, Var::Rho, s0(calc_d3g_deta3_simp), es(calc_d4g_deta4_simp)},
      {"dg_drho", f, Var::Rho, s0(calc_g_simp), rs(calc_dg_drho_simp, 1)},
      {"d2g_drho2", f, Var::Rho, rs(calc_dg_drho_simp, 1), rs(calc_d2g_drho2_simp, 2)},
      {"d3g_drho3", f, Var::Rho, rs(calc_d2g_drho2_simp, 2), rs(calc_d3g_drho3_simp, 3)},
      {"d4g_drho4", f, Var::Rho, rs(calc_d3g_drho3_simp, 3), rs(calc_d4g_drho4_simp, 4)},
      {"dg_dt", f, Var::T, s0(calc_g_simp), s1(calc_dg_dt_simp)},
      {"d2g_dt2", f, Var::T, s1(calc_dg_dt_simp), s2(calc_d2g_dt2_simp)},
      {"d3g_dt3", f, Var::T, s2(calc_d2g_dt2_simp), s3(calc_d3g_dt3_simp)},
      {"dg_dx", f, Var::X, s0(calc_g_simp), sx(calc_dg_dx_simp, 1)},
      {"d2g_dxdx", f, Var::X, sx(calc_dg_dx_simp, 1), sx(calc_d2g_dxdx_simp, 2)},
      {"d3g_dxdxdx", f, Var::X, sx(calc_d2g_dxdx_simp, 2), sx(calc_d3g_dxdxdx_simp, 3)},
      {"d2g_dtdx", f, Var::T, sx(calc_dg_dx_simp, 1), stx(calc_d2g_dtdx_simp)},
      {"d2g_drhodx", f, Var::X, s0(calc_dg_drho_simp), sx(calc_d2g_drhodx_simp, 1)},
      {"d3g_drhodxdx", f, Var::X, sx(calc_d2g_drhodx_simp, 1), sx(calc_d3g_drhodxdx_simp, 2)},
      {"d2g_detadx", f, Var::X, s0(calc_dg_deta_simp), sx(calc_d2g_detadx_simp, 1)},
      {"d3g_detadxdx", f, Var::X, sx(calc_d2g_detadx_simp, 1), sx(calc_d3g_detadxdx_simp, 2)},
      {"d2g_dtdrho", f, Var::T, s0(calc_dg_drho_simp), s1(calc_d2g_dtdrho_simp)},
      {"d3g_dtdrho2", f, Var::T, s0(calc_d2g_drho2_simp), s1(calc_d3g_dtdrho2_simp)},
      {"d3g_dt2drho", f, Var::T, s1(calc_d2g_dtdrho_simp), s2(calc_d3g_dt2drho_simp)},
      {"d2g_detadt", f, Var::T, s0(calc_dg_deta_simp), s1(calc_d2g_detadt_simp)},
      {"d3g_deta2dt", f, Var::T, s0(calc_d2g_deta2_simp), s1(calc_d3g_deta2dt_simp)},
      {"d3g_detadt2", f, Var::T, s1(calc_d2g_detadt_simp), s2(calc_d3g_detadt2_simp)},
  };
  for (const Row& r : rows) check_row(r);
}

// Averaged diameter and its packing fraction.
struct Avg {
  // The averaged diameter followed by its first, second and third T derivatives. They have no
  // initial values; the constructor's calls fill them.
  double d, t, tt, ttt;
  // Composition derivatives of first to third order with n, n^2 and n^3 values, then the mixed T
  // and composition derivative with n.
  V x, xx, xxx, tx;
  // The order of the calls matters: each function takes the lower results as inputs, so d comes
  // first, t before tt before ttt, x before xx before xxx, and t before tx.
  explicit Avg(Base& b) : x(b.n), xx(b.n2()), xxx(b.n2() * b.n), tx(b.n) {
    const double* xs = b.x.data();
    calc_d_avg_simp(b.n, xs, b.d.data(), d);
    calc_dd_avg_dt_simp(b.n, xs, b.d.data(), b.dd.data(), d, t);
    calc_d2d_avg_dt2_simp(b.n, xs, b.d.data(), b.dd.data(), b.d2d.data(), d, t, tt);
    calc_d3d_avg_dt3_simp(b.n, xs, b.d.data(), b.dd.data(), b.d2d.data(), b.d3d.data(), d, t, tt, ttt);
    calc_dd_avg_dx_simp(b.n, xs, b.d.data(), d, x.data());
    // The component diameters are not passed here or to the third-order call; they enter only
    // through d and the gradient, so an error in x carries on into xx and xxx.
    calc_d2d_avg_dxdx_simp(b.n, xs, d, x.data(), xx.data());
    calc_d3d_avg_dxdxdx_simp(b.n, xs, d, x.data(), xx.data(), xxx.data());
    calc_d2d_avg_dtdx_simp(b.n, xs, b.d.data(), b.dd.data(), d, t, tx.data());
  }
};

TEST(SimpFD, AveragedDiameter) {
  const Fix f = Fix::Simp;
  // Avg is rebuilt from the base at each evaluation, so the diameter follows a moved T or
  // composition. With a diameter kept from the unmoved state, the difference would miss the part
  // of the change that comes through d.
  auto eta = [](Base& b) { Avg a(b); double o; calc_eta_simp(b.n, b.x.data(), b.rho, a.d, o); return V{o}; };
  auto eta_t = [](Base& b) { Avg a(b); double o; calc_deta_dt_simp(b.n, b.x.data(), b.rho, a.d, a.t, o); return V{o}; };
  auto eta_tt = [](Base& b) { Avg a(b); double o; calc_d2eta_dt2_simp(b.n, b.x.data(), b.rho, a.d, a.t, a.tt, o); return V{o}; };
  // A packing fraction goes with the cube of the diameter, and the third T derivative of d^3 is 6
  // t^3 + 18 d t tt + 3 d^2 ttt, so all four scalars are needed.
  auto eta_ttt = [](Base& b) { Avg a(b); double o; calc_d3eta_dt3_simp(b.n, b.x.data(), b.rho, a.d, a.t, a.tt, a.ttt, o); return V{o}; };
  // Composition acts on eta twice, directly through the mole fractions and through the averaged
  // diameter, so the gradient of d is passed along with x.
  auto eta_x = [](Base& b) { Avg a(b); V o(b.n); calc_deta_dx_simp(b.n, b.x.data(), b.rho, a.d, a.x.data(), o.data()); return o; };
  auto eta_tx = [](Base& b) { Avg a(b); V o(b.n); calc_d2eta_dtdx_simp(b.n, b.x.data(), b.rho, a.d, a.t, a.x.data(), a.tx.data(), o.data()); return o; };
  // The diameter rows come first because the eta rows build on the same Avg values: if both groups
  // fail, start with the diameter. No row moves rho, which Avg does not use. The last two rows
  // repeat the first and third T derivatives of eta on the one-component fixture, with n=1 in the
  // label to tell them from the rows above.
  const Row rows[] = {
      {"dd_avg_dt", f, Var::T, [](Base& b) { return V{Avg(b).d}; }, [](Base& b) { return V{Avg(b).t}; }},
      {"d2d_avg_dt2", f, Var::T, [](Base& b) { return V{Avg(b).t}; }, [](Base& b) { return V{Avg(b).tt}; }},
      {"d3d_avg_dt3", f, Var::T, [](Base& b) { return V{Avg(b).tt}; }, [](Base& b) { return V{Avg(b).ttt}; }},
      {"dd_avg_dx", f, Var::X, [](Base& b) { return V{Avg(b).d}; }, [](Base& b) { return Avg(b).x; }},
      {"d2d_avg_dxdx", f, Var::X, [](Base& b) { return Avg(b).x; }, [](Base& b) { return Avg(b).xx; }},
      {"d3d_avg_dxdxdx", f, Var::X, [](Base& b) { return Avg(b).xx; }, [](Base& b) { return Avg(b).xxx; }},
      {"d2d_avg_dtdx", f, Var::T, [](Base& b) { return Avg(b).x; }, [](Base& b) { return Avg(b).tx; }},
      {"deta_dt", f, Var::T, eta, eta_t},
      {"d2eta_dt2", f, Var::T, eta_t, eta_tt},
      {"d3eta_dt3", f, Var::T, eta_tt, eta_ttt},
      {"deta_dx", f, Var::X, eta, eta_x},
      {"d2eta_dtdx", f, Var::T, eta_x, eta_tx},
      {"deta_dt n=1", Fix::Pure, Var::T, eta, eta_t},
      {"d3eta_dt3 n=1", Fix::Pure, Var::T, eta_tt, eta_ttt},
  };
  for (const Row& r : rows) check_row(r);
}

}  // namespace
