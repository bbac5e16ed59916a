// Polar integrals and polar terms: every derivative against a central difference
// of the member below it, for dipolar, quadrupolar and mixed fluids.
#include <gtest/gtest.h>

#include <vector>

#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/harness.hpp"

namespace {

using namespace chainpolar_test;
using namespace eos_base;

// Checks the analytic derivatives of the polar integrals J2 and J3, then of the polar terms a2 and
// a3, by differencing the next lower derivative. Small wrappers turn each library call into a
// function of a Base state that returns one flat vector, so a row only pairs a lower and a higher
// wrapper with the variable to step. The term wrappers rebuild their integrals through Js at the
// state they are given, so a stepped state carries its change through both levels. joined and a_of
// bring the two sides of a comparison into the same element order.
int n2(const Base& b) { return 3 * b.n * b.n; }
// Entry (t, i, j, k) sits at t + 3 * (i + n * (j + n * k)), the layout read_by_sums decodes. For n
// = 3 that makes 81 values, against 27 for the pairs.
int n3(const Base& b) { return 3 * b.n * b.n * b.n; }

// J2 and J3 of one member, each `extra` composition indices long, as (J2 block, J3 block) per last index.
struct J {
  V j2, j3;
};
// Interleaves the arrays so that the J2 and J3 parts of one composition index lie together; each
// such block then has the layout of the lower member joined as one block. With n = 3, one index
// and blocks = 3, the sizes 81 and 243 give strides 27 and 81, so every block holds 108 values.
// The sizes must be divisible by blocks.
V joined(const J& j, int blocks) {
  V o;
  const std::size_t a = j.j2.size() / blocks, c = j.j3.size() / blocks;
  for (int k = 0; k < blocks; ++k) {
    o.insert(o.end(), j.j2.begin() + a * k, j.j2.begin() + a * (k + 1));
    o.insert(o.end(), j.j3.begin() + c * k, j.j3.begin() + c * (k + 1));
  }
  return o;
}
int combos(const Base& b, int order) {
  int c = 1;
  for (int o = 0; o < order; ++o) c *= b.n;
  return c;
}
// Each extra composition index multiplies the size by n: for n = 3 and order 2, J2 takes 27 * 9 =
// 243 values and J3 81 * 9 = 729. The buffers start at zero, so an entry that a routine leaves
// unwritten reads as zero.
J make(const Base& b, int order) { return J{V(n2(b) * combos(b, order)), V(n3(b) * combos(b, order))}; }

using JS = void (*)(int, double, double, const double*, double*, double*);
J js(Base& b, JS f) { J j = make(b, 0); f(b.n, b.T, b.eta(), b.eps.data(), j.j2.data(), j.j3.data()); return j; }
J jr_plain(Base& b, JS f, int k) {  // rho-scaled member as a plain derivative
  J j = js(b, f);
  // The density members come multiplied by rho^k. The factor must go before differencing in rho,
  // because it changes with the step and would add its own derivative to the result.
  const double s = 1 / std::pow(b.rho, k);
  for (double& v : j.j2) v *= s;
  for (double& v : j.j3) v *= s;
  return j;
}
J jt(Base& b) { J j = make(b, 0); calc_dj2j3_dt(b.n, b.T, b.eta(), b.zt[3], b.eps.data(), j.j2.data(), j.j3.data()); return j; }
J jtt(Base& b) { J j = make(b, 0); calc_d2j2j3_dt2(b.n, b.T, b.eta(), b.zt[3], b.ztt[3], b.eps.data(), j.j2.data(), j.j3.data()); return j; }
// The temperature members need the derivatives of the eta sum up to their own order, here three,
// for the chain rule through eta.
J jttt(Base& b) { J j = make(b, 0); calc_d3j2j3_dt3(b.n, b.T, b.eta(), b.zt[3], b.ztt[3], b.zttt[3], b.eps.data(), j.j2.data(), j.j3.data()); return j; }
using JX = void (*)(int, double, double, const double*, const double*, double*, double*);
// The order must equal the number of composition indices f writes, since it alone sets the buffer
// size.
J jx(Base& b, JX f, int order) { J j = make(b, order); f(b.n, b.T, b.eta(), b.zx[3].data(), b.eps.data(), j.j2.data(), j.j3.data()); return j; }
// This member keeps its rho factor. It is compared with a T difference of the equally scaled
// density member, where the factor is the same constant on both sides.
J jtr(Base& b) { J j = make(b, 0); calc_d2j2j3_dtdrho(b.n, b.T, b.eta(), b.zt[3], b.eps.data(), j.j2.data(), j.j3.data()); return j; }
J jtx(Base& b) { J j = make(b, 1); calc_d2j2j3_dtdx(b.n, b.T, b.eta(), b.zt[3], b.zx[3].data(), b.zxt[3].data(), b.eps.data(), j.j2.data(), j.j3.data()); return j; }
J jttr(Base& b) { J j = make(b, 0); calc_d3j2j3_dt2drho(b.n, b.T, b.eta(), b.zt[3], b.ztt[3], b.eps.data(), j.j2.data(), j.j3.data()); return j; }
J jtrr(Base& b) { J j = make(b, 0); calc_d3j2j3_dtdrho2(b.n, b.T, b.eta(), b.zt[3], b.eps.data(), j.j2.data(), j.j3.data()); return j; }

TEST(PolarFD, Integrals) {
  for (Fix f : {Fix::Dipolar, Fix::Quadrupolar, Fix::Both}) {
    auto w = [](J (*g)(Base&)) { return [g](Base& b) { return joined(g(b), 1); }; };
    auto ws = [](JS g) { return [g](Base& b) { return joined(js(b, g), 1); }; };
    // Only the rows stepped in rho go through jr_plain; the mixed T rows below use the scaled
    // members directly.
    auto wr = [](JS g, int k) { return [g, k](Base& b) { return joined(jr_plain(b, g, k), 1); }; };
    // The rows form chains: the higher member of one row is the lower member of a later one. When
    // several rows of a chain fail, look at the lowest order first, since its error can carry into
    // the rows that difference it.
    const Row rows[] = {
        {"dj2j3_dt", f, Var::T, ws(calc_j2j3), w(jt)},
        {"d2j2j3_dt2", f, Var::T, w(jt), w(jtt)},
        {"d3j2j3_dt3", f, Var::T, w(jtt), w(jttt)},
        {"dj2j3_drho", f, Var::Rho, ws(calc_j2j3), wr(calc_dj2j3_drho, 1)},
        {"d2j2j3_drho2", f, Var::Rho, wr(calc_dj2j3_drho, 1), wr(calc_d2j2j3_drho2, 2)},
        {"d3j2j3_drho3", f, Var::Rho, wr(calc_d2j2j3_drho2, 2), wr(calc_d3j2j3_drho3, 3)},
        {"d4j2j3_drho4", f, Var::Rho, wr(calc_d3j2j3_drho3, 3), wr(calc_d4j2j3_drho4, 4)},
        {"d2j2j3_dtdrho", f, Var::T, ws(calc_dj2j3_drho), w(jtr)},
        {"d3j2j3_dt2drho", f, Var::T, w(jtr), w(jttr)},
        {"d3j2j3_dtdrho2", f, Var::T, ws(calc_d2j2j3_drho2), w(jtrr)},
    };
    for (const Row& r : rows) check_row(r);
  }
}

// Whether the mixture's sums read entry e of a J2 (w = 0) or J3 (w = 1) member:
// a pair or triplet of nonzero gamma (the composition members form only those).
bool read_by_sums(const Base& b, int w, std::size_t e) {
  const int n = b.n;
  // The remainder drops the extra composition indices, so all blocks of a member map to the same
  // pair or triplet.
  const std::size_t base = e % static_cast<std::size_t>(w == 0 ? n2(b) : n3(b));
  // For J2 with n = 3, entry 50 gives base 23, hence t = 2 and r = 7, which is the pair (1, 2).
  const int t = static_cast<int>(base % 3), r = static_cast<int>(base / 3);
  if (w == 0) return fluid_module::store.gamma2(t, r % n, r / n) != 0;
  return fluid_module::store.gamma3(t, r % n, (r / n) % n, r / (n * n)) != 0;
}

// Composition members: the lower member's J2 and J3 per extra index, at the
// pairs and triplets the sums read.
TEST(PolarFD, IntegralsComposition) {
  // The fixture has to be loaded before any state is built or gamma is read, as both depend on the
  // shared store.
  load(Fix::Both);
  struct Case {
    const char* name;
    std::function<J(Base&)> lower, higher;
    int order;  // composition indices of the lower member
  };
  const Case cases[] = {
      {"dj2j3_dx", [](Base& b) { return js(b, calc_j2j3); }, [](Base& b) { return jx(b, calc_dj2j3_dx, 1); }, 0},
      {"d2j2j3_dxdx", [](Base& b) { return jx(b, calc_dj2j3_dx, 1); }, [](Base& b) { return jx(b, calc_d2j2j3_dxdx, 2); }, 1},
      {"d3j2j3_dxdxdx", [](Base& b) { return jx(b, calc_d2j2j3_dxdx, 2); }, [](Base& b) { return jx(b, calc_d3j2j3_dxdxdx, 3); }, 2},
      {"d2j2j3_drhodx", [](Base& b) { return js(b, calc_dj2j3_drho); }, [](Base& b) { return jx(b, calc_d2j2j3_drhodx, 1); }, 0},
      {"d3j2j3_drhodxdx", [](Base& b) { return jx(b, calc_d2j2j3_drhodx, 1); }, [](Base& b) { return jx(b, calc_d3j2j3_drhodxdx, 2); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const State s;
    Base b(s);
    // One evaluation at the unshifted state covers all k, because the new composition index is the
    // last one and its blocks lie one after another.
    const J hi = c.higher(b);
    for (int k = 0; k < b.n; ++k) {
      auto at = [&](double m) {
        State t = s;
        // Only x[k] moves and the others are not rescaled to keep the sum at one: the derivatives
        // treat the mole fractions as independent variables.
        t.x[k] += m * 1e-3;
        Base u(t);
        return c.lower(u);
      };
      const J p1 = at(1), m1 = at(-1), p2 = at(2), m2 = at(-2);
      for (int w = 0; w < 2; ++w) {
        const V& h = w == 0 ? hi.j2 : hi.j3;
        const V& a1 = w == 0 ? p1.j2 : p1.j3;
        const V& b1 = w == 0 ? m1.j2 : m1.j3;
        const V& a2 = w == 0 ? p2.j2 : p2.j3;
        const V& b2 = w == 0 ? m2.j2 : m2.j3;
        // The tolerance is set by the largest entry of the whole member, so small entries left
        // over from cancellation are not held to a relative error of their own.
        double scale = 0;
        for (double v : h) scale = std::max(scale, std::abs(v));
        for (std::size_t e = 0; e < a1.size(); ++e) {
          if (!read_by_sums(b, w, e)) continue;
          // The weights 8 and 1 cancel the cubic error term; 12e-3 is 12 times the step of 1e-3.
          const double fd = (8 * (a1[e] - b1[e]) - (a2[e] - b2[e])) / 12e-3;
          // Block k of the higher member starts at a1.size() * k. With n = 3 and a lower J2 member
          // of 81 values, entry 5 for k = 2 is element 167.
          EXPECT_NEAR(h[e + a1.size() * k], fd, 1e-7 * scale) << w << " " << e << " " << k;
        }
      }
    }
  }
  // The mixed temperature-composition member against the first composition member.
  const Row row = {"d2j2j3_dtdx", Fix::Both, Var::T, [](Base& b) { return joined(jx(b, calc_dj2j3_dx, 1), b.n); },
                   [](Base& b) { return joined(jtx(b), b.n); }};
  // No read_by_sums filter is applied here: both sides are composition members split into b.n
  // blocks, so they cover the same pairs and triplets.
  check_row(row);
}

// Polar terms. The J inputs of every member are the integrals of the same state.
struct Js {
  J j, t, tt, ttt, r, rr, rrr, rrrr, tr, ttr, trr, x, xx, xxx, tx, rx, rxx;
  // The density members are stored with their rho^k factor, the form in which the term routines
  // take them; passing jr_plain results instead would change the terms.
  explicit Js(Base& b) {
    j = js(b, calc_j2j3);
    t = jt(b);
    tt = jtt(b);
    ttt = jttt(b);
    r = js(b, calc_dj2j3_drho);
    rr = js(b, calc_d2j2j3_drho2);
    rrr = js(b, calc_d3j2j3_drho3);
    rrrr = js(b, calc_d4j2j3_drho4);
    tr = jtr(b);
    ttr = jttr(b);
    trr = jtrr(b);
    x = jx(b, calc_dj2j3_dx, 1);
    xx = jx(b, calc_d2j2j3_dxdx, 2);
    xxx = jx(b, calc_d3j2j3_dxdxdx, 3);
    tx = jtx(b);
    rx = jx(b, calc_d2j2j3_drhodx, 1);
    rxx = jx(b, calc_d3j2j3_drhodxdx, 2);
  }
};

// Works like joined, but a2 and a3 have equal sizes and share one stride. For Ax with n = 3 the
// stride is 3 and the output is three groups of six. With n * n blocks, each run of n groups has
// the layout of Ax, which lets Axx be compared with it.
V a_of(const V& a2, const V& a3, int blocks) {
  V o;
  const std::size_t s = a2.size() / blocks;
  for (int k = 0; k < blocks; ++k) {
    o.insert(o.end(), a2.begin() + s * k, a2.begin() + s * (k + 1));
    o.insert(o.end(), a3.begin() + s * k, a3.begin() + s * (k + 1));
  }
  return o;
}

// Expands to two arguments, the J2 and J3 pointers of one member, in the order the term routines
// expect.
#define P(m) m.j2.data(), m.j3.data()
V A(Base& b, int icomp = 0) { Js j(b); V a2(3), a3(3); calc_a2a3(b.n, b.x.data(), icomp, b.T, b.rho, P(j.j), a2.data(), a3.data()); return a_of(a2, a3, 1); }
V At(Base& b) { Js j(b); V a2(3), a3(3); calc_da2a3_dt(b.n, b.x.data(), b.T, b.rho, P(j.j), P(j.t), a2.data(), a3.data()); return a_of(a2, a3, 1); }
// Hands the separate a2 and a3 arrays back to the caller as well, because Attr has to pass them on
// as inputs.
V Att_parts(Base& b, V& a2, V& a3) { Js j(b); a2.assign(3, 0); a3.assign(3, 0); calc_d2a2a3_dt2(b.n, b.x.data(), b.T, b.rho, P(j.j), P(j.t), P(j.tt), a2.data(), a3.data()); return a_of(a2, a3, 1); }
V Att(Base& b) { V a2, a3; return Att_parts(b, a2, a3); }
V Attt(Base& b) { Js j(b); V a2(3), a3(3); calc_d3a2a3_dt3(b.n, b.x.data(), b.T, b.rho, P(j.j), P(j.t), P(j.tt), P(j.ttt), a2.data(), a3.data()); return a_of(a2, a3, 1); }
// Unlike the integrals, the density derivatives of the terms are plain ones, so the rho rows below
// difference them without removing a factor.
V Ar(Base& b, int ic = 0) { Js j(b); V a2(3), a3(3); calc_da2a3_drho(b.n, b.x.data(), ic, b.T, b.rho, P(j.j), P(j.r), a2.data(), a3.data()); return a_of(a2, a3, 1); }
// The inputs fit a2 going as rho * J2 and a3 as rho^2 * J3: a second density derivative then needs
// J2 of orders one and two but J3 of orders zero to two, hence the lone J3 pointer.
V Arr(Base& b, int ic = 0) { Js j(b); V a2(3), a3(3); calc_d2a2a3_drho2(b.n, b.x.data(), ic, b.T, b.rho, j.j.j3.data(), P(j.r), P(j.rr), a2.data(), a3.data()); return a_of(a2, a3, 1); }
V Arrr(Base& b, int ic = 0) { Js j(b); V a2(3), a3(3); calc_d3a2a3_drho3(b.n, b.x.data(), ic, b.T, b.rho, j.r.j3.data(), P(j.rr), P(j.rrr), a2.data(), a3.data()); return a_of(a2, a3, 1); }
V Arrrr(Base& b, int ic = 0) { Js j(b); V a2(3), a3(3); calc_d4a2a3_drho4(b.n, b.x.data(), ic, b.T, b.rho, j.rr.j3.data(), P(j.rrr), P(j.rrrr), a2.data(), a3.data()); return a_of(a2, a3, 1); }
V Ax(Base& b) { Js j(b); V a2(3 * b.n), a3(3 * b.n); calc_da2a3_dx(b.n, b.x.data(), b.T, b.rho, P(j.j), P(j.x), a2.data(), a3.data()); return a_of(a2, a3, b.n); }
V Axx(Base& b) { Js j(b); V a2(3 * b.n2()), a3(3 * b.n2()); calc_d2a2a3_dxdx(b.n, b.x.data(), b.T, b.rho, P(j.j), P(j.x), P(j.xx), a2.data(), a3.data()); return a_of(a2, a3, b.n2()); }
// The lone J3 pointer has a similar cause: a2 sums over pairs and a3 over triplets, so a third
// composition derivative of the mole-fraction product vanishes for a2 but not for a3.
V Axxx(Base& b) { Js j(b); V a2(3 * b.n2() * b.n), a3(a2.size()); calc_d3a2a3_dxdxdx(b.n, b.x.data(), b.T, b.rho, j.j.j3.data(), P(j.x), P(j.xx), P(j.xxx), a2.data(), a3.data()); return a_of(a2, a3, b.n2() * b.n); }
V Atr(Base& b) { Js j(b); V a2(3), a3(3); calc_d2a2a3_dtdrho(b.n, b.x.data(), b.T, b.rho, P(j.j), P(j.t), P(j.r), P(j.tr), a2.data(), a3.data()); return a_of(a2, a3, 1); }
V Atx(Base& b) { Js j(b); V a2(3 * b.n), a3(3 * b.n); calc_d2a2a3_dtdx(b.n, b.x.data(), b.T, b.rho, P(j.j), P(j.t), P(j.x), P(j.tx), a2.data(), a3.data()); return a_of(a2, a3, b.n); }
V Arx(Base& b) { Js j(b); V a2(3 * b.n), a3(3 * b.n); calc_d2a2a3_drhodx(b.n, b.x.data(), b.T, b.rho, P(j.j), P(j.r), P(j.x), P(j.rx), a2.data(), a3.data()); return a_of(a2, a3, b.n); }
V Arxx(Base& b) { Js j(b); V a2(3 * b.n2()), a3(3 * b.n2()); calc_d3a2a3_drhodxdx(b.n, b.x.data(), b.T, b.rho, P(j.j), P(j.r), P(j.x), P(j.xx), P(j.rx), P(j.rxx), a2.data(), a3.data()); return a_of(a2, a3, b.n2()); }
V Attr(Base& b) {
  Js j(b);
  V t2, t3;
  // Must run before the call below, which reads t2 and t3; the joined return value is not needed.
  Att_parts(b, t2, t3);
  V a2(3), a3(3);
  calc_d3a2a3_dt2drho(b.n, b.x.data(), b.T, b.rho, P(j.r), P(j.tr), P(j.ttr), t2.data(), t3.data(), a2.data(), a3.data());
  return a_of(a2, a3, 1);
}
V Atrr(Base& b) { Js j(b); V a2(3), a3(3); calc_d3a2a3_dtdrho2(b.n, b.x.data(), b.T, b.rho, j.j.j3.data(), j.t.j3.data(), P(j.r), P(j.rr), P(j.tr), P(j.trr), a2.data(), a3.data()); return a_of(a2, a3, 1); }
#undef P

TEST(PolarFD, Terms) {
  // Default arguments are not part of a function pointer's type, so the component index has to be
  // bound explicitly.
  auto ic = [](V (*f)(Base&, int), int k) { return [f, k](Base& b) { return f(b, k); }; };
  for (Fix f : {Fix::Dipolar, Fix::Quadrupolar, Fix::Both}) {
    const Row rows[] = {
        {"da2a3_dt", f, Var::T, ic(A, 0), At},
        {"d2a2a3_dt2", f, Var::T, At, Att},
        {"d3a2a3_dt3", f, Var::T, Att, Attt},
        {"da2a3_drho", f, Var::Rho, ic(A, 0), ic(Ar, 0)},
        {"da2a3_drho icomp 1", f, Var::Rho, ic(A, 1), ic(Ar, 1)},
        {"d2a2a3_drho2", f, Var::Rho, ic(Ar, 0), ic(Arr, 0)},
        {"d3a2a3_drho3", f, Var::Rho, ic(Arr, 0), ic(Arrr, 0)},
        {"d4a2a3_drho4", f, Var::Rho, ic(Arrr, 0), ic(Arrrr, 0)},
        {"d4a2a3_drho4 icomp 1", f, Var::Rho, ic(Arrr, 1), ic(Arrrr, 1)},
        {"da2a3_dx", f, Var::X, ic(A, 0), Ax},
        {"d2a2a3_dxdx", f, Var::X, Ax, Axx},
        {"d3a2a3_dxdxdx", f, Var::X, Axx, Axxx},
        {"d2a2a3_dtdrho", f, Var::T, ic(Ar, 0), Atr},
        {"d2a2a3_dtdx", f, Var::T, Ax, Atx},
        {"d2a2a3_drhodx", f, Var::X, ic(Ar, 0), Arx},
        {"d3a2a3_drhodxdx", f, Var::X, Arx, Arxx},
        {"d3a2a3_dt2drho", f, Var::T, Atr, Attr},
        {"d3a2a3_dtdrho2", f, Var::T, ic(Arr, 0), Atrr},
    };
    for (const Row& r : rows) check_row(r);
  }
  // With one component every pair and triplet loop collapses to a single entry, so this case is
  // run apart from the mixtures.
  const Row pure[] = {
      {"da2a3_drho n=1", Fix::Pure, Var::Rho, ic(A, 0), ic(Ar, 0)},
      {"d4a2a3_drho4 n=1", Fix::Pure, Var::Rho, ic(Arrr, 0), ic(Arrrr, 0)},
      {"da2a3_dt n=1", Fix::Pure, Var::T, ic(A, 0), At},
  };
  for (const Row& r : pure) check_row(r);
}

}  // namespace
