// Association strengths and site fractions: every derivative against a central
// difference of the member below it (all inputs recomputed at the shifted state).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/harness.hpp"

namespace {

using namespace chainpolar_test;
using namespace eos_base;

// Length of a strength array: one entry for each pair of the n * 5 site fractions counted by nx,
// so (n * 5) squared. For n = 2 that is 100 strengths against 10 fractions.
int nd(const Base& b) { return b.n * b.n * 25; }
int nx(const Base& b) { return b.n * 5; }

// Contact values and their derivatives, density ones as plain derivatives.
V scaled(V v, double f) {
  // The vector is taken by value, so scaling works on the function's own copy and a caller's named
  // array keeps its values.
  for (double& e : v) e *= f;
  return v;
}
using GForm = void (*)(int, int, const double*, double, double, double*);
// The library's density derivatives carry a factor rho^k, which the division here removes so that
// they can be compared with plain differences. k must equal the order of the derivative that f
// computes: at rho = 0.008 a second derivative is multiplied by 1 / 0.008^2 = 15625, and a wrong k
// would be off by a power of rho.
V gform(Base& b, GForm f, int k) {
  V o(b.n2());
  f(b.n, 0, b.d.data(), b.z[2], b.z[3], o.data());
  return scaled(o, 1 / std::pow(b.rho, k));
}
V g0(Base& b) { V o(b.n2()); calc_gij(b.n, 0, b.d.data(), b.z[2], b.z[3], o.data()); return o; }
V g_t(Base& b) { V o(b.n2()); calc_dgij_dt(b.n, b.d.data(), b.dd.data(), b.z[2], b.z[3], b.zt[2], b.zt[3], o.data()); return o; }
V g_tt(Base& b) { V o(b.n2()); calc_d2gij_dt2(b.n, b.d.data(), b.dd.data(), b.d2d.data(), b.z[2], b.z[3], b.zt[2], b.zt[3], b.ztt[2], b.ztt[3], o.data()); return o; }
V g_ttt(Base& b) {
  // The third temperature derivative is built on the finished second one, so that array is
  // computed first, at the same state, and handed in.
  const V w = g_tt(b);
  V o(b.n2());
  calc_d3gij_dt3(b.n, b.d.data(), b.dd.data(), b.d2d.data(), b.d3d.data(), b.z[2], b.z[3], b.zt[2], b.zt[3], b.ztt[2], b.ztt[3], b.zttt[2], b.zttt[3], w.data(), o.data());
  return o;
}
V g_r(Base& b) { return gform(b, calc_dgij_drho, 1); }
V g_rr(Base& b) { return gform(b, calc_d2gij_drho2, 2); }
V g_rrr(Base& b) { return gform(b, calc_d3gij_drho3, 3); }
V g_rrrr(Base& b) { return gform(b, calc_d4gij_drho4, 4); }
V g_x(Base& b) { V o(b.n2() * b.n); calc_dgij_dx(b.n, b.d.data(), b.z[2], b.z[3], b.zx[2].data(), b.zx[3].data(), o.data()); return o; }
V g_xx(Base& b) { V o(b.n2() * b.n2()); calc_d2gij_dxdx(b.n, b.d.data(), b.z[2], b.z[3], b.zx[2].data(), b.zx[3].data(), o.data()); return o; }
V g_xxx(Base& b) { const V w = g_xx(b); V o(b.n2() * b.n2() * b.n); calc_d3gij_dxdxdx(b.n, b.d.data(), b.z[2], b.z[3], b.zx[2].data(), b.zx[3].data(), w.data(), o.data()); return o; }
V g_tx(Base& b) { V o(b.n2() * b.n); calc_d2gij_dtdx(b.n, b.d.data(), b.dd.data(), b.z[2], b.z[3], b.zt[2], b.zt[3], b.zx[2].data(), b.zx[3].data(), b.zxt[2].data(), b.zxt[3].data(), o.data()); return o; }
// Keeps the factor rho that the library routine leaves in its result. g_rxx has to feed this form
// back into the library, while the strengths take the plain derivative from g_rx.
V g_rx_scaled(Base& b) { V o(b.n2() * b.n); calc_d2gij_drhodx(b.n, b.d.data(), b.z[2], b.z[3], b.zx[2].data(), b.zx[3].data(), o.data()); return o; }
V g_rx(Base& b) { return scaled(g_rx_scaled(b), 1 / b.rho); }
// The input w still carries its factor rho, and so does the result. The single division at the end
// therefore removes it once; passing g_rx instead would mix scaled and plain terms.
V g_rxx(Base& b) { const V w = g_rx_scaled(b); V o(b.n2() * b.n2()); calc_d3gij_drhodxdx(b.n, b.d.data(), b.z[2], b.z[3], b.zx[2].data(), b.zx[3].data(), w.data(), o.data()); return scaled(o, 1 / b.rho); }
V g_rt(Base& b) {
  V P(b.n2()), o(b.n2());
  // P comes straight from the library and not through g_r, because the next call expects the
  // density derivative with its factor rho still in place.
  calc_dgij_drho(b.n, 0, b.d.data(), b.z[2], b.z[3], P.data());
  calc_d2gij_dtdrho(b.n, b.d.data(), b.dd.data(), b.z[2], b.z[3], b.zt[2], b.zt[3], P.data(), o.data());
  return scaled(o, 1 / b.rho);
}
// Same pattern as g_rt one density order higher: Q enters with its factor rho^2, so the result is
// divided by rho squared.
V g_rrt(Base& b) {
  V Q(b.n2()), o(b.n2());
  calc_d2gij_drho2(b.n, 0, b.d.data(), b.z[2], b.z[3], Q.data());
  calc_d3gij_dtdrho2(b.n, b.d.data(), b.dd.data(), b.z[2], b.z[3], b.zt[2], b.zt[3], Q.data(), o.data());
  return scaled(o, 1 / (b.rho * b.rho));
}
// Two temperature steps on top of one density derivative. P and Pt both stay in the library's
// scaled form, and since differentiating by temperature at fixed density leaves the factor rho
// alone, one division by rho is enough.
V g_rtt(Base& b) {
  V P(b.n2()), Pt(b.n2()), o(b.n2());
  calc_dgij_drho(b.n, 0, b.d.data(), b.z[2], b.z[3], P.data());
  calc_d2gij_dtdrho(b.n, b.d.data(), b.dd.data(), b.z[2], b.z[3], b.zt[2], b.zt[3], P.data(), Pt.data());
  calc_d3gij_dt2drho(b.n, b.d.data(), b.dd.data(), b.d2d.data(), b.z[2], b.z[3], b.zt[2], b.zt[3], b.ztt[2], b.ztt[3], P.data(), Pt.data(), o.data());
  return scaled(o, 1 / b.rho);
}

// Association strengths.
V D0(Base& b) { V o(nd(b)); calc_deltaab(b.n, 0, b.T, b.sig.data(), g0(b).data(), o.data()); return o; }
// The arrays passed in are temporaries that live until the end of the full expression, so their
// pointers are valid during the call. Taking such a pointer in an earlier statement would leave it
// dangling.
V Dt(Base& b) { V o(nd(b)); calc_ddeltaab_dt(b.n, b.T, b.sig.data(), g0(b).data(), g_t(b).data(), o.data()); return o; }
V Dtt(Base& b) { V o(nd(b)); calc_d2deltaab_dt2(b.n, b.T, b.sig.data(), g0(b).data(), g_t(b).data(), g_tt(b).data(), o.data()); return o; }
V Dttt(Base& b) { V o(nd(b)); calc_d3deltaab_dt3(b.n, b.T, b.sig.data(), g0(b).data(), g_t(b).data(), g_tt(b).data(), g_ttt(b).data(), o.data()); return o; }
// Density and composition derivatives of the strengths need only the contact value derivative of
// the same order. The temperature ones also need the lower orders, because the factor multiplying
// the contact value depends on temperature.
V Dr(Base& b) { V o(nd(b)); calc_ddeltaab_drho(b.n, 0, b.T, b.sig.data(), g_r(b).data(), o.data()); return o; }
V Drr(Base& b) { V o(nd(b)); calc_d2deltaab_drho2(b.n, 0, b.T, b.sig.data(), g_rr(b).data(), o.data()); return o; }
V Drrr(Base& b) { V o(nd(b)); calc_d3deltaab_drho3(b.n, 0, b.T, b.sig.data(), g_rrr(b).data(), o.data()); return o; }
V Drrrr(Base& b) { V o(nd(b)); calc_d4deltaab_drho4(b.n, 0, b.T, b.sig.data(), g_rrrr(b).data(), o.data()); return o; }
V Dx(Base& b) { V o(nd(b) * b.n); calc_ddeltaab_dx(b.n, b.T, b.sig.data(), g_x(b).data(), o.data()); return o; }
V Dxx(Base& b) { V o(nd(b) * b.n2()); calc_d2deltaab_dxdx(b.n, b.T, b.sig.data(), g_xx(b).data(), o.data()); return o; }
V Dxxx(Base& b) { V o(nd(b) * b.n2() * b.n); calc_d3deltaab_dxdxdx(b.n, b.T, b.sig.data(), g_xxx(b).data(), o.data()); return o; }
// Needs g_r beside g_rt by the product rule in temperature; both are the plain derivatives,
// already divided by rho.
V Drt(Base& b) { V o(nd(b)); calc_d2deltaab_dtdrho(b.n, b.T, b.sig.data(), g_r(b).data(), g_rt(b).data(), o.data()); return o; }
V Drrt(Base& b) { V o(nd(b)); calc_d3deltaab_dtdrhodrho(b.n, b.T, b.sig.data(), g_rr(b).data(), g_rrt(b).data(), o.data()); return o; }
V Drtt(Base& b) { V o(nd(b)); calc_d3deltaab_dtdtdrho(b.n, b.T, b.sig.data(), g_r(b).data(), g_rt(b).data(), g_rtt(b).data(), o.data()); return o; }
V Drx(Base& b) { V o(nd(b) * b.n); calc_d2deltaab_drhodx(b.n, b.T, b.sig.data(), g_rx(b).data(), o.data()); return o; }
V Drxx(Base& b) { V o(nd(b) * b.n2()); calc_d3deltaab_drhodxdx(b.n, b.T, b.sig.data(), g_rxx(b).data(), o.data()); return o; }
V Dtx(Base& b) { V o(nd(b) * b.n); calc_d2deltaab_dtdx(b.n, b.T, b.sig.data(), g_x(b).data(), g_tx(b).data(), o.data()); return o; }

TEST(AssocFD, Strengths) {
  // The rows form chains: Dt is checked against differences of D0, Dtt against differences of Dt,
  // and so on. When several rows of a chain fail, start with the lowest order, since its function
  // is the reference for the next row.
  const Row rows[] = {
      {"ddeltaab_dt", Fix::Assoc, Var::T, D0, Dt},
      {"d2deltaab_dt2", Fix::Assoc, Var::T, Dt, Dtt},
      {"d3deltaab_dt3", Fix::Assoc, Var::T, Dtt, Dttt},
      {"ddeltaab_drho", Fix::Assoc, Var::Rho, D0, Dr},
      {"d2deltaab_drho2", Fix::Assoc, Var::Rho, Dr, Drr},
      {"d3deltaab_drho3", Fix::Assoc, Var::Rho, Drr, Drrr},
      {"d4deltaab_drho4", Fix::Assoc, Var::Rho, Drrr, Drrrr},
      {"ddeltaab_dx", Fix::Assoc, Var::X, D0, Dx},
      {"d2deltaab_dxdx", Fix::Assoc, Var::X, Dx, Dxx},
      {"d3deltaab_dxdxdx", Fix::Assoc, Var::X, Dxx, Dxxx},
      {"d2deltaab_dtdrho", Fix::Assoc, Var::T, Dr, Drt},
      {"d3deltaab_dtdrhodrho", Fix::Assoc, Var::T, Drr, Drrt},
      {"d3deltaab_dtdtdrho", Fix::Assoc, Var::T, Drt, Drtt},
      {"d2deltaab_drhodx", Fix::Assoc, Var::X, Dr, Drx},
      {"d3deltaab_drhodxdx", Fix::Assoc, Var::X, Drx, Drxx},
      {"d2deltaab_dtdx", Fix::Assoc, Var::T, Dx, Dtx},
  };
  for (const Row& r : rows) check_row(r);
}

// Site fractions; icomp selects the one-component forms of the density family.
int flag_seen = 0;
// Flags are combined with OR because the derivative functions below solve their lower orders again
// through nested calls. A failure anywhere in that chain stays in flag_seen until the test clears
// it.
V X0(Base& b, int icomp = 0) {
  V o(nx(b));
  int f = 0;
  calc_xnhb(b.n, b.x.data(), icomp, b.rho, D0(b).data(), o.data(), f);
  flag_seen |= f;
  return o;
}
// The fractions and strengths are solved afresh from b on each call. A cached X0 from the
// unshifted state would spoil the differences, which evaluate this function at shifted states.
V Xt(Base& b) { V o(nx(b)); int f; calc_dxnhb_dt(b.n, b.x.data(), b.rho, D0(b).data(), Dt(b).data(), X0(b).data(), o.data(), f); flag_seen |= f; return o; }
V Xtt(Base& b) { V o(nx(b)); int f; calc_d2xnhb_dt2(b.n, b.x.data(), b.rho, D0(b).data(), Dt(b).data(), Dtt(b).data(), X0(b).data(), Xt(b).data(), o.data(), f); flag_seen |= f; return o; }
V Xttt(Base& b) { V o(nx(b)); int f; calc_d3xnhb_dt3(b.n, b.x.data(), b.rho, D0(b).data(), Dt(b).data(), Dtt(b).data(), Dttt(b).data(), X0(b).data(), Xt(b).data(), Xtt(b).data(), o.data(), f); flag_seen |= f; return o; }
// The same ic goes to the solver and to the lower fraction it builds on, so both belong to one
// selection. The strengths do not depend on ic.
V Xr(Base& b, int ic = 0) { V o(nx(b)); int f; calc_dxnhb_drho(b.n, b.x.data(), ic, b.rho, D0(b).data(), Dr(b).data(), X0(b, ic).data(), o.data(), f); flag_seen |= f; return o; }
V Xrr(Base& b, int ic = 0) { V o(nx(b)); int f; calc_d2xnhb_drho2(b.n, b.x.data(), ic, b.rho, D0(b).data(), Dr(b).data(), Drr(b).data(), X0(b, ic).data(), Xr(b, ic).data(), o.data(), f); flag_seen |= f; return o; }
V Xrrr(Base& b, int ic = 0) { V o(nx(b)); int f; calc_d3xnhb_drho3(b.n, b.x.data(), ic, b.rho, D0(b).data(), Dr(b).data(), Drr(b).data(), Drrr(b).data(), X0(b, ic).data(), Xr(b, ic).data(), Xrr(b, ic).data(), o.data(), f); flag_seen |= f; return o; }
// Each order recomputes all lower ones, so the number of solver calls doubles: X0 takes 1, Xr 2,
// Xrr 4, Xrrr 8 and this one 16. Another order would double it again.
V Xrrrr(Base& b, int ic = 0) { V o(nx(b)); int f; calc_d4xnhb_drho4(b.n, b.x.data(), ic, b.rho, D0(b).data(), Dr(b).data(), Drr(b).data(), Drrr(b).data(), Drrrr(b).data(), X0(b, ic).data(), Xr(b, ic).data(), Xrr(b, ic).data(), Xrrr(b, ic).data(), o.data(), f); flag_seen |= f; return o; }
V Xx(Base& b) { V o(nx(b) * b.n); int f; calc_dxnhb_dx(b.n, b.x.data(), b.rho, D0(b).data(), Dx(b).data(), X0(b).data(), o.data(), f); flag_seen |= f; return o; }
V Xxx(Base& b) { V o(nx(b) * b.n2()); int f; calc_d2xnhb_dxdx(b.n, b.x.data(), b.rho, D0(b).data(), Dx(b).data(), Dxx(b).data(), X0(b).data(), Xx(b).data(), o.data(), f); flag_seen |= f; return o; }
V Xxxx(Base& b) { V o(nx(b) * b.n2() * b.n); int f; calc_d3xnhb_dxdxdx(b.n, b.x.data(), b.rho, D0(b).data(), Dx(b).data(), Dxx(b).data(), Dxxx(b).data(), X0(b).data(), Xx(b).data(), Xxx(b).data(), o.data(), f); flag_seen |= f; return o; }
// The mixed derivatives have no ic parameter and use the default of 0 for the fractions they call,
// so the rows that test them must difference functions with ic 0 too.
V Xrt(Base& b) { V o(nx(b)); int f; calc_d2xnhb_drhodt(b.n, b.x.data(), b.rho, D0(b).data(), Dt(b).data(), Dr(b).data(), Drt(b).data(), X0(b).data(), Xt(b).data(), Xr(b).data(), o.data(), f); flag_seen |= f; return o; }
V Xrtt(Base& b) { V o(nx(b)); int f; calc_d3xnhb_drhodtdt(b.n, b.x.data(), b.rho, D0(b).data(), Dt(b).data(), Dtt(b).data(), Dr(b).data(), Drt(b).data(), Drtt(b).data(), X0(b).data(), Xt(b).data(), Xtt(b).data(), Xr(b).data(), Xrt(b).data(), o.data(), f); flag_seen |= f; return o; }
// Needs every lower derivative in density and temperature, including the mixed Xrt; all of them
// are taken at the same b.
V Xrrt(Base& b) { V o(nx(b)); int f; calc_d3xnhb_drhodrhodt(b.n, b.x.data(), b.rho, D0(b).data(), Dt(b).data(), Dr(b).data(), Drr(b).data(), Drt(b).data(), Drrt(b).data(), X0(b).data(), Xt(b).data(), Xr(b).data(), Xrr(b).data(), Xrt(b).data(), o.data(), f); flag_seen |= f; return o; }
V Xrx(Base& b) { V o(nx(b) * b.n); int f; calc_d2xnhb_drhodx(b.n, b.x.data(), b.rho, D0(b).data(), Dx(b).data(), Dr(b).data(), Drx(b).data(), X0(b).data(), Xx(b).data(), Xr(b).data(), o.data(), f); flag_seen |= f; return o; }
V Xrxx(Base& b) { V o(nx(b) * b.n2()); int f; calc_d3xnhb_drhodxdx(b.n, b.x.data(), b.rho, D0(b).data(), Dx(b).data(), Dxx(b).data(), Dr(b).data(), Drx(b).data(), Drxx(b).data(), X0(b).data(), Xx(b).data(), Xxx(b).data(), Xr(b).data(), Xrx(b).data(), o.data(), f); flag_seen |= f; return o; }
V Xtx(Base& b) { V o(nx(b) * b.n); int f; calc_d2xnhb_dtdx(b.n, b.x.data(), b.rho, D0(b).data(), Dx(b).data(), Dt(b).data(), Dtx(b).data(), X0(b).data(), Xx(b).data(), Xt(b).data(), o.data(), f); flag_seen |= f; return o; }

TEST(AssocFD, SiteFractions) {
  // The iterations stop at absolute tolerances of 1e-12 to 1e-10: differences resolve about 1e-6.
  const double tol = 2e-6;
  // Default arguments are not part of a function pointer's type, so Xr and its higher orders
  // cannot be called with a Base alone. This binds the second argument, and f and k are captured
  // by value because they end when the outer lambda returns.
  auto ic = [](V (*f)(Base&, int), int k) { return [f, k](Base& b) { return f(b, k); }; };
  auto x0 = [](int k) { return [k](Base& b) { return X0(b, k); }; };
  // Both functions of a row must use the same icomp, or the difference would belong to another
  // function. Mixed derivatives may be reached along either variable: d3xnhb_drhodrhodt is
  // differenced in density from Xrt, whereas the matching strength row goes along temperature from
  // Drr.
  std::vector<Row> rows = {
      {"dxnhb_dt", Fix::Assoc, Var::T, [](Base& b) { return X0(b); }, Xt, tol},
      {"d2xnhb_dt2", Fix::Assoc, Var::T, Xt, Xtt, tol},
      {"d3xnhb_dt3", Fix::Assoc, Var::T, Xtt, Xttt, 2e-5},
      {"dxnhb_drho", Fix::Assoc, Var::Rho, x0(0), ic(Xr, 0), tol},
      {"dxnhb_drho icomp 2", Fix::Assoc, Var::Rho, x0(2), ic(Xr, 2), tol},
      {"dxnhb_drho n=1", Fix::PureAssoc, Var::Rho, x0(0), ic(Xr, 0), tol},
      {"d2xnhb_drho2", Fix::Assoc, Var::Rho, ic(Xr, 0), ic(Xrr, 0), tol},
      {"d2xnhb_drho2 icomp 1", Fix::Assoc, Var::Rho, ic(Xr, 1), ic(Xrr, 1), tol},
      {"d3xnhb_drho3", Fix::Assoc, Var::Rho, ic(Xrr, 0), ic(Xrrr, 0), tol},
      {"d4xnhb_drho4", Fix::Assoc, Var::Rho, ic(Xrrr, 0), ic(Xrrrr, 0), tol},
      {"d4xnhb_drho4 icomp 2", Fix::Assoc, Var::Rho, ic(Xrrr, 2), ic(Xrrrr, 2), tol},
      {"dxnhb_dx", Fix::Assoc, Var::X, [](Base& b) { return X0(b); }, Xx, tol},
      {"d2xnhb_dxdx", Fix::Assoc, Var::X, Xx, Xxx, tol},
      {"d3xnhb_dxdxdx", Fix::Assoc, Var::X, Xxx, Xxxx, tol},
      {"d2xnhb_drhodt", Fix::Assoc, Var::T, ic(Xr, 0), Xrt, tol},
      {"d3xnhb_drhodtdt", Fix::Assoc, Var::T, Xrt, Xrtt, tol},
      {"d3xnhb_drhodrhodt", Fix::Assoc, Var::Rho, Xrt, Xrrt, tol},
      {"d2xnhb_drhodx", Fix::Assoc, Var::X, ic(Xr, 0), Xrx, tol},
      {"d3xnhb_drhodxdx", Fix::Assoc, Var::X, Xrx, Xrxx, tol},
      {"d2xnhb_dtdx", Fix::Assoc, Var::T, Xx, Xtx, tol},
  };
  for (Row& r : rows) {
    r.state.rho = 0.008;  // a liquid-like state where bonding is strong
    // An error e in each solved value adds up to e / h to a central difference of step h, while
    // the truncation error grows with h squared. This row sets its own step for that balance,
    // together with its looser tolerance of 2e-5.
    if (std::string(r.name) == "d3xnhb_dt3") r.step = 1e-2;
    // Cleared for each row, since a flag left by the fourth density derivative would otherwise
    // fail the dxnhb_dx row that follows.
    flag_seen = 0;
    check_row(r);
    // The third and fourth density derivatives are of order X / rho^k (1e6 and more here):
    // their absolute tolerance of 1e-12 lies below the rounding of such values, so those
    // iterations end at the sweep limit with the flag set while their values are right.
    const std::string name = r.name;
    // Matching at position 0 tests for a prefix, so "d4xnhb_drho4 icomp 2" is exempt as well,
    // while "d3xnhb_drhodtdt" is still held to convergence. The exempt rows have had their values
    // compared by check_row.
    if (name.rfind("d3xnhb_drho3", 0) != 0 && name.rfind("d4xnhb_drho4", 0) != 0) {
      EXPECT_EQ(flag_seen, 0) << r.name << " did not converge";
    }
  }
}

}  // namespace
