// Every derivative procedure of the contribution terms against a central
// difference of the procedure below it, with all inputs recomputed at the
// shifted state (one table per family).
#include <gtest/gtest.h>

#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/eos/terms/eos_base_simp.hpp"
#include "chainpolar/harness.hpp"

namespace {

using namespace chainpolar_test;
using namespace eos_base;

// Wraps a scalar as a one-element vector, so that scalar and array quantities go through the same
// row callbacks.
V one(double v) { return V{v}; }
// Pairs two scalar results, so one row can test both outputs of a procedure that returns two
// values.
V two(double a, double b) { return V{a, b}; }

TEST(TermsFD, DiametersAndMoments) {
  // A row holds a label, a fixture, the variable to shift, the lower quantity and its claimed
  // derivative. The rows form ladders: d is tested against dd, dd against d2d, and d2d against
  // d3d, so the derivative of one row is the lower quantity of the next.
  const Row rows[] = {
      {"dd_dt", Fix::NonPolar, Var::T, [](Base& b) { return b.d; }, [](Base& b) { return b.dd; }},
      {"d2d_dt2", Fix::NonPolar, Var::T, [](Base& b) { return b.dd; }, [](Base& b) { return b.d2d; }},
      {"d3d_dt3", Fix::NonPolar, Var::T, [](Base& b) { return b.d2d; }, [](Base& b) { return b.d3d; }},
      {"dzeta_dt k=3", Fix::NonPolar, Var::T, [](Base& b) { return one(b.z[3]); }, [](Base& b) { return one(b.zt[3]); }},
      {"dzeta_dt k=2", Fix::NonPolar, Var::T, [](Base& b) { return one(b.z[2]); }, [](Base& b) { return one(b.zt[2]); }},
      {"d2zeta_dt2 k=3", Fix::NonPolar, Var::T, [](Base& b) { return one(b.zt[3]); }, [](Base& b) { return one(b.ztt[3]); }},
      {"d2zeta_dt2 k=1", Fix::NonPolar, Var::T, [](Base& b) { return one(b.zt[1]); }, [](Base& b) { return one(b.ztt[1]); }},
      {"d3zeta_dt3 k=3", Fix::NonPolar, Var::T, [](Base& b) { return one(b.ztt[3]); }, [](Base& b) { return one(b.zttt[3]); }},
      {"d3zeta_dt3 k=2", Fix::NonPolar, Var::T, [](Base& b) { return one(b.ztt[2]); }, [](Base& b) { return one(b.zttt[2]); }},
      {"dzeta_dx k=2", Fix::NonPolar, Var::X, [](Base& b) { return one(b.z[2]); }, [](Base& b) { return b.zx[2]; }},
      {"d2zeta_dxdt k=3", Fix::NonPolar, Var::T, [](Base& b) { return b.zx[3]; }, [](Base& b) { return b.zxt[3]; }},
      {"ddij_dt", Fix::NonPolar, Var::T,
       [](Base& b) { V o = b.zeros(b.n2()); calc_dij(b.n, b.d.data(), o.data()); return o; },
       [](Base& b) { V o = b.zeros(b.n2()); calc_ddij_dt(b.n, b.d.data(), b.dd.data(), o.data()); return o; }},
      {"d2dij_dt2", Fix::NonPolar, Var::T,
       [](Base& b) { V o = b.zeros(b.n2()); calc_ddij_dt(b.n, b.d.data(), b.dd.data(), o.data()); return o; },
       [](Base& b) { V o = b.zeros(b.n2()); calc_d2dij_dt2(b.n, b.d.data(), b.dd.data(), b.d2d.data(), o.data()); return o; }},
      {"d3dij_dt3", Fix::NonPolar, Var::T,
       [](Base& b) { V o = b.zeros(b.n2()); calc_d2dij_dt2(b.n, b.d.data(), b.dd.data(), b.d2d.data(), o.data()); return o; },
       [](Base& b) {
         // The third derivative takes the finished second derivative as an input, so w has to be
         // filled before calc_d3dij_dt3 runs. Both arrays hold n*n entries, one per pair.
         V w = b.zeros(b.n2()), o = b.zeros(b.n2());
         calc_d2dij_dt2(b.n, b.d.data(), b.dd.data(), b.d2d.data(), w.data());
         calc_d3dij_dt3(b.n, b.d.data(), b.dd.data(), b.d2d.data(), b.d3d.data(), w.data(), o.data());
         return o;
       }},
  };
  for (const Row& r : rows) check_row(r);
}

// Contact values and their forms at one state.
V g_of(Base& b, int icomp = 0) {
  // Reads the diameters and z[2], z[3] from the Base it is given, so a Base built at a shifted
  // state yields the value at that state.
  V o = b.zeros(b.n2());
  calc_gij(b.n, icomp, b.d.data(), b.z[2], b.z[3], o.data());
  return o;
}
using GForm = void (*)(int, int, const double*, double, double, double*);
// Runs one of the density or eta forms that share the GForm signature and multiplies every element
// by scale. The default of 1 returns the procedure's own scaling unchanged; a factor such as
// 1/rho^k turns it into a plain derivative.
V gform(Base& b, GForm f, double scale = 1, int icomp = 0) {
  V o = b.zeros(b.n2());
  f(b.n, icomp, b.d.data(), b.z[2], b.z[3], o.data());
  for (double& v : o) v *= scale;
  return o;
}
// Temperature acts through both the diameters and the z sums, which is why dd, zt[2] and zt[3] are
// all passed along with the values themselves.
V g_t(Base& b) {
  V o = b.zeros(b.n2());
  calc_dgij_dt(b.n, b.d.data(), b.dd.data(), b.z[2], b.z[3], b.zt[2], b.zt[3], o.data());
  return o;
}
// Each further temperature order needs the inputs one order higher: here d2d and ztt join what g_t
// already passes.
V g_tt(Base& b) {
  V o = b.zeros(b.n2());
  calc_d2gij_dt2(b.n, b.d.data(), b.dd.data(), b.d2d.data(), b.z[2], b.z[3], b.zt[2], b.zt[3], b.ztt[2], b.ztt[3],
                 o.data());
  return o;
}
V g_ttt(Base& b) {
  // calc_d3gij_dt3 builds on the second derivative. Computing it here from the same b keeps it
  // consistent with the other inputs, which a value kept from another state would not be.
  const V w = g_tt(b);
  V o = b.zeros(b.n2());
  calc_d3gij_dt3(b.n, b.d.data(), b.dd.data(), b.d2d.data(), b.d3d.data(), b.z[2], b.z[3], b.zt[2], b.zt[3],
                 b.ztt[2], b.ztt[3], b.zttt[2], b.zttt[3], w.data(), o.data());
  return o;
}
// Holds one n*n block per composition index, so a mixture of 2 gives 8 elements. No diameter
// derivative is passed; composition enters through zx[2] and zx[3].
V g_x(Base& b) {
  V o = b.zeros(b.n2() * b.n);
  calc_dgij_dx(b.n, b.d.data(), b.z[2], b.z[3], b.zx[2].data(), b.zx[3].data(), o.data());
  return o;
}
// Two composition indices on top of the pair indices give n^4 elements, 16 for n = 2.
V g_xx(Base& b) {
  V o = b.zeros(b.n2() * b.n2());
  calc_d2gij_dxdx(b.n, b.d.data(), b.z[2], b.z[3], b.zx[2].data(), b.zx[3].data(), o.data());
  return o;
}
// Needs g_xx at the same state as its input w. The result has n^5 elements, 32 for n = 2.
V g_xxx(Base& b) {
  const V w = g_xx(b);
  V o = b.zeros(b.n2() * b.n2() * b.n);
  calc_d3gij_dxdxdx(b.n, b.d.data(), b.z[2], b.z[3], b.zx[2].data(), b.zx[3].data(), w.data(), o.data());
  return o;
}
// Same size as g_x, because its row differentiates that whole composition gradient by temperature.
// It needs zxt besides zx and zt, since the composition slopes of z themselves change with
// temperature.
V g_tx(Base& b) {
  V o = b.zeros(b.n2() * b.n);
  calc_d2gij_dtdx(b.n, b.d.data(), b.dd.data(), b.z[2], b.z[3], b.zt[2], b.zt[3], b.zx[2].data(), b.zx[3].data(),
                  b.zxt[2].data(), b.zxt[3].data(), o.data());
  return o;
}
V g_rx(Base& b) {  // d/dx of rho dg/drho
  V o = b.zeros(b.n2() * b.n);
  calc_d2gij_drhodx(b.n, b.d.data(), b.z[2], b.z[3], b.zx[2].data(), b.zx[3].data(), o.data());
  return o;
}
// Takes the result of g_rx as input and adds a second composition index. The factor rho from the
// scaled first density derivative stays in, matching the lower quantity in its row.
V g_rxx(Base& b) {
  const V w = g_rx(b);
  V o = b.zeros(b.n2() * b.n2());
  calc_d3gij_drhodxdx(b.n, b.d.data(), b.z[2], b.z[3], b.zx[2].data(), b.zx[3].data(), w.data(), o.data());
  return o;
}
using GTForm = void (*)(int, const double*, const double*, double, double, double, double, double*);
// Serves the two eta forms with one temperature derivative. Unlike the rho forms in g_rt and
// g_rrt, these need no precomputed lower derivative, so one shared signature is enough.
V gt_form(Base& b, GTForm f) {
  V o = b.zeros(b.n2());
  f(b.n, b.d.data(), b.dd.data(), b.z[2], b.z[3], b.zt[2], b.zt[3], o.data());
  return o;
}
V g_rt(Base& b) {  // d/dT of rho dg/drho
  // P is the density form as the procedure returns it, with its factor rho still included.
  // Dividing by rho here would hand calc_d2gij_dtdrho an input on the wrong scale.
  const V P = gform(b, calc_dgij_drho);
  V o = b.zeros(b.n2());
  calc_d2gij_dtdrho(b.n, b.d.data(), b.dd.data(), b.z[2], b.z[3], b.zt[2], b.zt[3], P.data(), o.data());
  return o;
}
V g_rrt(Base& b) {  // d/dT of rho^2 d2g/drho2
  // Q plays the part P has in g_rt, one density order higher: it keeps the factor rho^2 and comes
  // from the same state.
  const V Q = gform(b, calc_d2gij_drho2);
  V o = b.zeros(b.n2());
  calc_d3gij_dtdrho2(b.n, b.d.data(), b.dd.data(), b.z[2], b.z[3], b.zt[2], b.zt[3], Q.data(), o.data());
  return o;
}
// Second temperature derivative of the first eta form; its row differentiates gt_form with
// calc_d2gij_dtdeta.
V g_etatt(Base& b) {
  V o = b.zeros(b.n2());
  calc_d3gij_dt2deta(b.n, b.d.data(), b.dd.data(), b.d2d.data(), b.z[2], b.z[3], b.zt[2], b.zt[3], b.ztt[2], b.ztt[3],
                     o.data());
  return o;
}
V g_rtt(Base& b) {
  // Both lower orders are required: the scaled density form P and its temperature derivative Pt.
  // g_rt computes its own P from b, so the two agree without being passed around.
  const V P = gform(b, calc_dgij_drho), Pt = g_rt(b);
  V o = b.zeros(b.n2());
  calc_d3gij_dt2drho(b.n, b.d.data(), b.dd.data(), b.d2d.data(), b.z[2], b.z[3], b.zt[2], b.zt[3], b.ztt[2],
                     b.ztt[3], P.data(), Pt.data(), o.data());
  return o;
}

TEST(TermsFD, ContactValues) {
  // Plain density derivative from the rho-scaled form k: divide by rho^k; from the eta form: times eta/rho.
  auto rs = [](GForm f, int k, int icomp = 0) {
    // Captures by value, because the returned lambda outlives this call and its parameters. With
    // rho = 0.5 and k = 2, the scale is 1/0.25 = 4, which removes the factor rho^2 from the form.
    return [f, k, icomp](Base& b) { return gform(b, f, 1 / std::pow(b.rho, k), icomp); };
  };
  // At fixed temperature and composition eta is proportional to rho, so d/drho equals (eta/rho)
  // d/deta. With eta = 0.3 and rho = 0.01 the factor is 30. It belongs on the upper quantity of a
  // row alone, since the lower one is already the function being differentiated.
  auto es = [](GForm f, int icomp = 0) { return [f, icomp](Base& b) { return gform(b, f, b.eta() / b.rho, icomp); }; };
  // Leaves the procedure's scaling untouched. It serves as the lower quantity in eta rows, and
  // also for rho forms when temperature or composition is shifted: rho is then constant, so its
  // power passes through the derivative on both sides.
  auto plain = [](GForm f, int icomp = 0) { return [f, icomp](Base& b) { return gform(b, f, 1, icomp); }; };
  auto g0 = [](int icomp) { return [icomp](Base& b) { return g_of(b, icomp); }; };
  // Rho rows use rs on both sides with k one higher on the right, since both must be plain
  // derivatives before the difference makes sense. Eta rows pair plain with es instead. Mixing the
  // two schemes within a row would leave a stray power of rho or eta.
  const Row rows[] = {
      {"dgij_drho", Fix::NonPolar, Var::Rho, g0(0), rs(calc_dgij_drho, 1)},
      {"dgij_drho icomp 2", Fix::NonPolar, Var::Rho, g0(2), rs(calc_dgij_drho, 1, 2)},
      {"dgij_drho n=1", Fix::Pure, Var::Rho, g0(0), rs(calc_dgij_drho, 1)},
      {"d2gij_drho2", Fix::NonPolar, Var::Rho, rs(calc_dgij_drho, 1), rs(calc_d2gij_drho2, 2)},
      {"d3gij_drho3", Fix::NonPolar, Var::Rho, rs(calc_d2gij_drho2, 2), rs(calc_d3gij_drho3, 3)},
      {"d4gij_drho4", Fix::NonPolar, Var::Rho, rs(calc_d3gij_drho3, 3), rs(calc_d4gij_drho4, 4)},
      {"d4gij_drho4 n=1", Fix::Pure, Var::Rho, rs(calc_d3gij_drho3, 3), rs(calc_d4gij_drho4, 4)},
      {"dgij_deta", Fix::NonPolar, Var::Rho, g0(0), es(calc_dgij_deta)},
      {"d2gij_deta2", Fix::NonPolar, Var::Rho, plain(calc_dgij_deta), es(calc_d2gij_deta2)},
      {"d3gij_deta3", Fix::NonPolar, Var::Rho, plain(calc_d2gij_deta2), es(calc_d3gij_deta3)},
      {"d4gij_deta4", Fix::NonPolar, Var::Rho, plain(calc_d3gij_deta3), es(calc_d4gij_deta4)},
      {"d4gij_deta4 icomp 3", Fix::NonPolar, Var::Rho, plain(calc_d3gij_deta3, 3), es(calc_d4gij_deta4, 3)},
      {"dgij_dt", Fix::NonPolar, Var::T, g0(0), g_t},
      {"dgij_dt n=1", Fix::Pure, Var::T, g0(0), g_t},
      {"d2gij_dt2", Fix::NonPolar, Var::T, g_t, g_tt},
      {"d3gij_dt3", Fix::NonPolar, Var::T, g_tt, g_ttt},
      {"dgij_dx", Fix::NonPolar, Var::X, g0(0), g_x},
      {"d2gij_dxdx", Fix::NonPolar, Var::X, g_x, g_xx},
      {"d3gij_dxdxdx", Fix::NonPolar, Var::X, g_xx, g_xxx},
      {"d2gij_dtdx", Fix::NonPolar, Var::T, g_x, g_tx},
      {"d2gij_drhodx", Fix::NonPolar, Var::X, plain(calc_dgij_drho), g_rx},
      {"d3gij_drhodxdx", Fix::NonPolar, Var::X, g_rx, g_rxx},
      {"d2gij_dtdeta", Fix::NonPolar, Var::T, plain(calc_dgij_deta), [](Base& b) { return gt_form(b, calc_d2gij_dtdeta); }},
      {"d2gij_dtdrho", Fix::NonPolar, Var::T, plain(calc_dgij_drho), g_rt},
      {"d3gij_dtdeta2", Fix::NonPolar, Var::T, plain(calc_d2gij_deta2), [](Base& b) { return gt_form(b, calc_d3gij_dtdeta2); }},
      {"d3gij_dtdrho2", Fix::NonPolar, Var::T, plain(calc_d2gij_drho2), g_rrt},
      {"d3gij_dt2deta", Fix::NonPolar, Var::T, [](Base& b) { return gt_form(b, calc_d2gij_dtdeta); }, g_etatt},
      {"d3gij_dt2drho", Fix::NonPolar, Var::T, g_rt, g_rtt},
  };
  for (const Row& r : rows) check_row(r);
}

// Adapts the procedures that share the (n, T, output) signature. Temperature is taken from b, so a
// shift of T reaches them directly.
V kij(Base& b, void (*f)(int, double, double*)) {
  V o = b.zeros(b.n2());
  f(b.n, b.T, o.data());
  return o;
}

TEST(TermsFD, CombiningRulesAndCoefficientSets) {
  // The kij rows call the procedures through the adapter, while the sigeps rows read the arrays
  // that Base already holds for each temperature order.
  const Row rows[] = {
      {"dkij_dt", Fix::Codes, Var::T, [](Base& b) { return kij(b, ps_calc_kij); }, [](Base& b) { return kij(b, calc_dkij_dt); }},
      {"d2kij_dt2", Fix::Codes, Var::T, [](Base& b) { return kij(b, calc_dkij_dt); }, [](Base& b) { return kij(b, calc_d2kij_dt2); }},
      {"d3kij_dt3", Fix::Codes, Var::T, [](Base& b) { return kij(b, calc_d2kij_dt2); }, [](Base& b) { return kij(b, calc_d3kij_dt3); }, 1e-7, 1e-3, true},
      {"dsigeps_dt", Fix::Codes, Var::T, [](Base& b) { return b.epsij; }, [](Base& b) { return b.depsij; }},
      {"d2sigeps_dt2", Fix::Codes, Var::T, [](Base& b) { return b.depsij; }, [](Base& b) { return b.d2epsij; }},
      {"d3sigeps_dt3", Fix::Codes, Var::T, [](Base& b) { return b.d2epsij; }, [](Base& b) { return b.d3epsij; }},
      {"dabpar_dx", Fix::NonPolar, Var::X,
       [](Base&) { V a(7), c(7); calc_abpar(a.data(), c.data()); a.insert(a.end(), c.begin(), c.end()); return a; },
       [](Base& b) {
         // Each array holds 7 coefficients per composition index. Neither this procedure nor
         // calc_abpar is given a composition, so it can reach them only through state outside
         // their arguments.
         V a(7 * b.n), c(7 * b.n), o;
         calc_dabpar_dx(b.n, a.data(), c.data());
         // The lower quantity is all 7 entries of a followed by all 7 of c, so the derivative must
         // repeat that order for each index k. With n = 2 the 28 elements run a for k = 0, c for k
         // = 0, a for k = 1, c for k = 1. Simply appending c to a would compare unrelated
         // elements.
         for (int k = 0; k < b.n; ++k) {
           o.insert(o.end(), a.begin() + 7 * k, a.begin() + 7 * k + 7);
           o.insert(o.end(), c.begin() + 7 * k, c.begin() + 7 * k + 7);
         }
         return o;
       }},
      {"d2abpar_dxdx", Fix::NonPolar, Var::X,
       [](Base& b) { V a(7 * b.n), c(7 * b.n); calc_dabpar_dx(b.n, a.data(), c.data()); a.insert(a.end(), c.begin(), c.end()); return a; },
       [](Base& b) {
         const int n = b.n;
         V a(7 * n * n), c(7 * n * n), o;
         calc_d2abpar_dxdx(n, a.data(), c.data());
         // The lower quantity is now 7*n entries of a and then 7*n of c, so the blocks grow to
         // match. For n = 2, each l contributes 14 elements of a followed by 14 of c.
         for (int l = 0; l < n; ++l) {
           o.insert(o.end(), a.begin() + 7 * n * l, a.begin() + 7 * n * (l + 1));
           o.insert(o.end(), c.begin() + 7 * n * l, c.begin() + 7 * n * (l + 1));
         }
         return o;
       }},
      {"d3abpar_dxdxdx", Fix::NonPolar, Var::X,
       [](Base& b) { V a(7 * b.n2()), c(7 * b.n2()); calc_d2abpar_dxdx(b.n, a.data(), c.data()); a.insert(a.end(), c.begin(), c.end()); return a; },
       [](Base& b) {
         // s is the size of one complete second-derivative array, and so the block length for each
         // last index: 28 for n = 2, with a and c holding 56 each.
         const int n = b.n, s = 7 * n * n;
         V a(s * n), c(s * n), o;
         calc_d3abpar_dxdxdx(n, a.data(), c.data());
         for (int l = 0; l < n; ++l) {
           o.insert(o.end(), a.begin() + s * l, a.begin() + s * (l + 1));
           o.insert(o.end(), c.begin() + s * l, c.begin() + s * (l + 1));
         }
         return o;
       }},
  };
  for (const Row& r : rows) check_row(r);
}

// I1, I2 forms as two-element vectors, composition forms as (I1 block, I2 block) per last index.
using IScal = void (*)(double, double&, double&);
// Evaluates both integrals, or one of their eta derivatives, at the current eta and applies the
// same scale to both results.
V ieta(Base& b, IScal f, double scale = 1) {
  double a = 0, c = 0;
  f(b.eta(), a, c);
  return two(a * scale, c * scale);
}
// Interleaves two arrays of `block` elements per last index.
V pairwise(const V& a, const V& c, int block) {
  // With block 1, a = {a0, a1} and c = {c0, c1} become {a0, c0, a1, c1}. The block must be
  // positive and divide a.size(), and c must be as long as a; a block of 0 would keep the loop
  // below running for any non-empty a.
  V o;
  for (std::size_t k = 0; k * block < a.size(); ++k) {
    o.insert(o.end(), a.begin() + k * block, a.begin() + (k + 1) * block);
    o.insert(o.end(), c.begin() + k * block, c.begin() + (k + 1) * block);
  }
  return o;
}
// The temperature members depend on T through eta, so they take the temperature derivatives of
// z[3]: zt for first order, then ztt and zttt as the order rises.
V i_t(Base& b) { double a, c; calc_dintgpert_dt(b.eta(), b.zt[3], a, c); return two(a, c); }
V i_tt(Base& b) { double a, c; calc_d2intgpert_dt2(b.eta(), b.zt[3], b.ztt[3], a, c); return two(a, c); }
V i_ttt(Base& b) { double a, c; calc_d3intgpert_dt3(b.eta(), b.zt[3], b.ztt[3], b.zttt[3], a, c); return two(a, c); }
V i_x(Base& b) { V a(b.n), c(b.n); calc_dintgpert_dx(b.n, b.eta(), b.zx[3].data(), a.data(), c.data()); return pairwise(a, c, 1); }
V i_etat(Base& b) { double a, c; calc_d2intgpert_detadt(b.eta(), b.zt[3], a, c); return two(a, c); }
V i_etatt(Base& b) { double a, c; calc_d3intgpert_detadt2(b.eta(), b.zt[3], b.ztt[3], a, c); return two(a, c); }
V i_eta2t(Base& b) { double a, c; calc_d3intgpert_deta2dt(b.eta(), b.zt[3], a, c); return two(a, c); }
V i_etax(Base& b) { V a(b.n), c(b.n); calc_d2intgpert_detadx(b.n, b.eta(), b.zx[3].data(), a.data(), c.data()); return pairwise(a, c, 1); }
// By the chain rule the mixed derivative has one term with the product of the two eta slopes and
// one with the mixed slope of eta. That is why zx, zt and zxt are all needed.
V i_tx(Base& b) { V a(b.n), c(b.n); calc_d2intgpert_dtdx(b.n, b.eta(), b.zx[3].data(), b.zt[3], b.zxt[3].data(), a.data(), c.data()); return pairwise(a, c, 1); }
// pairwise() lays x-derivative blocks as [I1 block k, I2 block k]; the lower value of a
// first derivative is [I1, I2] of one element each, so the interleaving matches.

TEST(TermsFD, PerturbationIntegrals) {
  auto es = [](IScal f) { return [f](Base& b) { return ieta(b, f, b.eta() / b.rho); }; };
  auto pl = [](IScal f) { return [f](Base& b) { return ieta(b, f); }; };
  const Row rows[] = {
      {"dintgpert_deta", Fix::NonPolar, Var::Rho, [](Base& b) { return ieta(b, calc_intgpert, b.eta()); }, es(calc_dintgpert_deta)},
      {"d2intgpert_deta2", Fix::NonPolar, Var::Rho, pl(calc_dintgpert_deta), es(calc_d2intgpert_deta2)},
      {"d3intgpert_deta3", Fix::NonPolar, Var::Rho, pl(calc_d2intgpert_deta2), es(calc_d3intgpert_deta3)},
      {"d4intgpert_deta4", Fix::NonPolar, Var::Rho, pl(calc_d3intgpert_deta3), es(calc_d4intgpert_deta4)},
      {"dintgpert_dt", Fix::NonPolar, Var::T, pl(calc_intgpert), i_t},
      {"d2intgpert_dt2", Fix::NonPolar, Var::T, i_t, i_tt},
      {"d3intgpert_dt3", Fix::NonPolar, Var::T, i_tt, i_ttt},
      {"d2intgpert_detadt", Fix::NonPolar, Var::T, pl(calc_dintgpert_deta), i_etat},
      {"d3intgpert_detadt2", Fix::NonPolar, Var::T, i_etat, i_etatt},
      {"d3intgpert_deta2dt", Fix::NonPolar, Var::T, pl(calc_d2intgpert_deta2), i_eta2t},
      {"d2intgpert_dtdx", Fix::NonPolar, Var::T, i_x, i_tx},
  };
  for (const Row& r : rows) check_row(r);
  // Composition members: blocks per last index interleave I1 and I2.
  const Row xrows[] = {
      {"dintgpert_dx", Fix::NonPolar, Var::X, pl(calc_intgpert), i_x},
      {"d2intgpert_detadx", Fix::NonPolar, Var::X, pl(calc_dintgpert_deta), i_etax},
  };
  for (const Row& r : xrows) check_row(r);
}

// Second and third composition derivatives of I against the lower member, element by element.
TEST(TermsFD, PerturbationIntegralsHigherComposition) {
  // The fixture has to be loaded before n is read from store, as n sets every array size below.
  load(Fix::NonPolar);
  const State s;
  const int n = store.n;
  // Case 0 tests the second composition derivative against the first, case 1 the third against the
  // second, and case 2 the second composition derivative of the eta form against its first.
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    Base b(s);
    // Case 1 carries three composition indices and so n^3 elements, the others n^2: 27 against 9
    // for n = 3.
    V hi1(n * n * (which == 1 ? n : 1)), hi2(hi1.size());
    // The analytic values are taken right after b is built and before lower creates a Base at any
    // shifted state. Keep that order, as these procedures are not handed the composition as an
    // argument.
    if (which == 0) calc_d2intgpert_dxdx(n, b.eta(), b.zx[3].data(), hi1.data(), hi2.data());
    if (which == 1) calc_d3intgpert_dxdxdx(n, b.eta(), b.zx[3].data(), hi1.data(), hi2.data());
    if (which == 2) calc_d3intgpert_detadxdx(n, b.eta(), b.zx[3].data(), hi1.data(), hi2.data());
    // Builds a fresh Base for each shifted state, so that eta and zx are recomputed there. Reusing
    // those of b would drop the part of the derivative that comes from them.
    auto lower = [&](const State& st, V& l1, V& l2) {
      Base c(st);
      l1.assign(which == 1 ? n * n : n, 0);
      l2 = l1;
      if (which == 0) calc_dintgpert_dx(n, c.eta(), c.zx[3].data(), l1.data(), l2.data());
      if (which == 1) calc_d2intgpert_dxdx(n, c.eta(), c.zx[3].data(), l1.data(), l2.data());
      if (which == 2) calc_d2intgpert_detadx(n, c.eta(), c.zx[3].data(), l1.data(), l2.data());
    };
    // Number of elements in the lower quantity, which is also the stride of the last index in hi1
    // and hi2. It must agree with the size assigned inside lower.
    const int L = which == 1 ? n * n : n;
    for (int k = 0; k < n; ++k) {
      State up = s, dn = s;
      // One fraction moves while the others stay put, with no renormalising, so the sum shifts by
      // 1e-5. The derivatives under test therefore treat the fractions as independent variables.
      up.x[k] += 1e-5;
      dn.x[k] -= 1e-5;
      V a1, a2, c1, c2;
      lower(up, a1, a2);
      lower(dn, c1, c2);
      for (int e = 0; e < L; ++e) {
        // The divisor 2e-5 is the full distance between the two states. The last derivative index
        // varies slowest: with L = 9, e = 4 and k = 2 the element is 22. The tolerance is 1e-7 for
        // values near zero and grows with magnitude, reaching 1e-5 at 99.
        EXPECT_NEAR(hi1[e + L * k], (a1[e] - c1[e]) / 2e-5, 1e-7 * (1 + std::abs(hi1[e + L * k])));
        EXPECT_NEAR(hi2[e + L * k], (a2[e] - c2[e]) / 2e-5, 1e-7 * (1 + std::abs(hi2[e + L * k])));
      }
    }
  }
}

// C1 and its derivatives.
double c1_of(const Base& b) { double c; calc_c1(b.eta(), c); return c; }
// Each order is an input to the next, so these helpers recompute every lower order from b and keep
// nothing between calls. A fourth-order value thus runs calc_c1 eight times, but can't pick up a
// value from another state.
double c1p_of(const Base& b) { double c; calc_dc1_deta(b.eta(), c1_of(b), c); return c; }
double c1pp_of(const Base& b) { double c; calc_d2c1_deta2(b.eta(), c1_of(b), c1p_of(b), c); return c; }
double c1ppp_of(const Base& b) { double c; calc_d3c1_deta3(b.eta(), c1_of(b), c1p_of(b), c1pp_of(b), c); return c; }
double c1pppp_of(const Base& b) { double c; calc_d4c1_deta4(b.eta(), c1_of(b), c1p_of(b), c1pp_of(b), c1ppp_of(b), c); return c; }
V c1_G(Base& b) { V o(b.n); calc_dc1_dx(b.n, b.eta(), b.zx[3].data(), c1_of(b), c1p_of(b), o.data()); return o; }
// Composition gradient of the first eta derivative. It needs the gradient G of C1 itself, so c1_G
// runs first.
V c1_Gp(Base& b) { const V G = c1_G(b); V o(b.n); calc_d2c1_detadx(b.n, b.eta(), b.zx[3].data(), c1_of(b), c1p_of(b), G.data(), o.data()); return o; }
// Matrix of second composition derivatives, n*n elements, built from both G and Gp.
V c1_H(Base& b) { const V G = c1_G(b), Gp = c1_Gp(b); V o(b.n2()); calc_d2c1_dxdx(b.n, b.eta(), b.zx[3].data(), c1_of(b), c1p_of(b), G.data(), Gp.data(), o.data()); return o; }
V c1_Gpp(Base& b) { const V G = c1_G(b), Gp = c1_Gp(b); V o(b.n); calc_d3c1_deta2dx(b.n, b.eta(), b.zx[3].data(), c1_of(b), c1p_of(b), c1pp_of(b), G.data(), Gp.data(), o.data()); return o; }
// Composition matrix of the first eta derivative. It draws on three gradients, of C1 and of its
// first two eta derivatives, and is itself an input to c1_xxx.
V c1_Hp(Base& b) { const V G = c1_G(b), Gp = c1_Gp(b), Gpp = c1_Gpp(b); V o(b.n2()); calc_d3c1_detadxdx(b.n, b.eta(), b.zx[3].data(), c1_of(b), c1p_of(b), c1pp_of(b), G.data(), Gp.data(), Gpp.data(), o.data()); return o; }
// Top of the composition chain: both gradients and both matrices must come from the same b. The
// result has n^3 elements.
V c1_xxx(Base& b) { const V G = c1_G(b), Gp = c1_Gp(b), H = c1_H(b), Hp = c1_Hp(b); V o(b.n2() * b.n); calc_d3c1_dxdxdx(b.n, b.eta(), b.zx[3].data(), c1_of(b), c1p_of(b), G.data(), Gp.data(), H.data(), Hp.data(), o.data()); return o; }
// C1 depends on temperature through eta, so its T slope is C1' times zt[3]. Differentiating that
// product by composition gives Gp times zt[3] plus C1' times zxt[3], which are exactly the inputs
// passed.
V c1_tx(Base& b) { const V Gp = c1_Gp(b); V o(b.n); calc_d2c1_dtdx(b.n, b.zt[3], b.zxt[3].data(), c1p_of(b), Gp.data(), o.data()); return o; }

TEST(TermsFD, CompressibilityTerm) {
  // Adapts a scalar helper to a vector callback and converts its eta derivative to a density
  // derivative through eta/rho, as in the contact value test.
  auto es = [](double (*f)(const Base&)) { return [f](Base& b) { return one(f(b) * b.eta() / b.rho); }; };
  auto pl = [](double (*f)(const Base&)) { return [f](Base& b) { return one(f(b)); }; };
  // The second temperature derivative combines C1'' times the square of zt[3] with C1' times
  // ztt[3]. With C1' = 2, C1'' = 3, zt[3] = 0.1 and ztt[3] = 0.5 that is 0.03 + 1 = 1.03, so a
  // mistake in either eta order shows up in the row.
  const Row rows[] = {
      {"dc1_deta", Fix::NonPolar, Var::Rho, pl(c1_of), es(c1p_of)},
      {"d2c1_deta2", Fix::NonPolar, Var::Rho, pl(c1p_of), es(c1pp_of)},
      {"d3c1_deta3", Fix::NonPolar, Var::Rho, pl(c1pp_of), es(c1ppp_of)},
      {"d4c1_deta4", Fix::NonPolar, Var::Rho, pl(c1ppp_of), es(c1pppp_of)},
      {"dc1_dt", Fix::NonPolar, Var::T, pl(c1_of), [](Base& b) { double o; calc_dc1_dt(b.zt[3], c1p_of(b), o); return one(o); }},
      {"d2c1_dt2", Fix::NonPolar, Var::T, [](Base& b) { double o; calc_dc1_dt(b.zt[3], c1p_of(b), o); return one(o); },
       [](Base& b) { double o; calc_d2c1_dt2(b.zt[3], b.ztt[3], c1p_of(b), c1pp_of(b), o); return one(o); }},
      {"d3c1_dt3", Fix::NonPolar, Var::T, [](Base& b) { double o; calc_d2c1_dt2(b.zt[3], b.ztt[3], c1p_of(b), c1pp_of(b), o); return one(o); },
       [](Base& b) { double o; calc_d3c1_dt3(b.zt[3], b.ztt[3], b.zttt[3], c1p_of(b), c1pp_of(b), c1ppp_of(b), o); return one(o); }},
      {"d2c1_detadt", Fix::NonPolar, Var::T, pl(c1p_of), [](Base& b) { double o; calc_d2c1_detadt(b.eta(), b.zt[3], c1_of(b), c1p_of(b), o); return one(o); }},
      {"d3c1_detadt2", Fix::NonPolar, Var::T, [](Base& b) { double o; calc_d2c1_detadt(b.eta(), b.zt[3], c1_of(b), c1p_of(b), o); return one(o); },
       [](Base& b) { double o; calc_d3c1_detadt2(b.zt[3], b.ztt[3], c1pp_of(b), c1ppp_of(b), o); return one(o); }},
      {"d3c1_deta2dt", Fix::NonPolar, Var::T, pl(c1pp_of), [](Base& b) { double o; calc_d3c1_deta2dt(b.zt[3], c1ppp_of(b), o); return one(o); }},
      {"dc1_dx", Fix::NonPolar, Var::X, pl(c1_of), c1_G},
      {"d2c1_detadx", Fix::NonPolar, Var::X, pl(c1p_of), c1_Gp},
      {"d2c1_dtdx", Fix::NonPolar, Var::T, c1_G, c1_tx},
      {"d2c1_dxdx", Fix::NonPolar, Var::X, c1_G, c1_H},
      {"d3c1_deta2dx", Fix::NonPolar, Var::X, pl(c1pp_of), c1_Gpp},
      {"d3c1_detadxdx", Fix::NonPolar, Var::X, c1_Gp, c1_Hp},
      {"d3c1_dxdxdx", Fix::NonPolar, Var::X, c1_H, c1_xxx},
  };
  for (const Row& r : rows) check_row(r);
}

// Temperature reaches these sums twice, as the argument T and through epsij. The helpers below
// therefore pass one more derivative of epsij for each temperature order.
V pt(Base& b) { double a, c; calc_pertterm(b.n, b.x.data(), 0, b.T, b.sig.data(), b.epsij.data(), a, c); return two(a, c); }
V pt_t(Base& b) { double a, c; calc_dpertterm_dt(b.n, b.x.data(), b.T, b.sig.data(), b.epsij.data(), b.depsij.data(), a, c); return two(a, c); }
V pt_tt(Base& b) { double a, c; calc_d2pertterm_dt2(b.n, b.x.data(), b.T, b.sig.data(), b.epsij.data(), b.depsij.data(), b.d2epsij.data(), a, c); return two(a, c); }
V pt_ttt(Base& b) { double a, c; calc_d3pertterm_dt3(b.n, b.x.data(), b.T, b.sig.data(), b.epsij.data(), b.depsij.data(), b.d2epsij.data(), b.d3epsij.data(), a, c); return two(a, c); }
// Temperature is fixed here, so epsij is passed without its derivatives. The two gradients are
// interleaved to match the [first sum, second sum] order of pt.
V pt_x(Base& b) { V a(b.n), c(b.n); calc_dpertterm_dx(b.n, b.x.data(), b.T, b.sig.data(), b.epsij.data(), a.data(), c.data()); return pairwise(a, c, 1); }
// Tested as the temperature derivative of pt_x, so it must use the same interleaving, and it needs
// depsij in addition.
V pt_tx(Base& b) { V a(b.n), c(b.n); calc_d2pertterm_dtdx(b.n, b.x.data(), b.T, b.sig.data(), b.epsij.data(), b.depsij.data(), a.data(), c.data()); return pairwise(a, c, 1); }

TEST(TermsFD, MixingSums) {
  const Row rows[] = {
      {"dpertterm_dt", Fix::Codes, Var::T, pt, pt_t},
      {"d2pertterm_dt2", Fix::Codes, Var::T, pt_t, pt_tt},
      {"d3pertterm_dt3", Fix::Codes, Var::T, pt_tt, pt_ttt},
      {"dpertterm_dx", Fix::Codes, Var::X, pt, pt_x},
      {"d2pertterm_dtdx", Fix::Codes, Var::T, pt_x, pt_tx},
  };
  for (const Row& r : rows) check_row(r);
  // The second composition derivative, against the first, per index.
  load(Fix::Codes);
  const State s;
  Base b(s);
  V h1(b.n2()), h2(b.n2());
  // Unlike the first derivative, this procedure is called without the composition vector. Both
  // results are n*n, with the second index varying slowest.
  calc_d2pertterm_dxdx(b.n, b.T, b.sig.data(), b.epsij.data(), h1.data(), h2.data());
  for (int l = 0; l < b.n; ++l) {
    State up = s, dn = s;
    up.x[l] += 1e-5;
    dn.x[l] -= 1e-5;
    // Both shifted states are alive at once, so each call below has to take x, T, sig and epsij
    // from its own Base. Mixing u and d would spoil the difference.
    Base u(up), d(dn);
    V a1(b.n), a2(b.n), c1(b.n), c2(b.n);
    calc_dpertterm_dx(b.n, u.x.data(), u.T, u.sig.data(), u.epsij.data(), a1.data(), a2.data());
    calc_dpertterm_dx(b.n, d.x.data(), d.T, d.sig.data(), d.epsij.data(), c1.data(), c2.data());
    for (int k = 0; k < b.n; ++k) {
      // The tolerance here is purely relative: an entry of 2000 allows 2e-4, while an entry of
      // exactly zero demands a difference of exactly zero. With n = 3, k = 1 and l = 2 the element
      // compared is 7.
      EXPECT_NEAR(h1[k + b.n * l], (a1[k] - c1[k]) / 2e-5, 1e-7 * std::abs(h1[k + b.n * l]));
      EXPECT_NEAR(h2[k + b.n * l], (a2[k] - c2[k]) / 2e-5, 1e-7 * std::abs(h2[k + b.n * l]));
    }
  }
}

}  // namespace
