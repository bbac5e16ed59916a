#pragma once
// Finite-difference harness for the term procedures: a row names a procedure
// (`higher`), the next lower one it differentiates (`lower`), the variable (T,
// rho, or one x_k alone, without renormalising), the fixture and the state.
// Every input of both is recomputed at the shifted state. Central differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/fixtures.hpp"

namespace chainpolar_test {

using V = std::vector<double>;

struct State {
  double T = 350, rho = 0.005;
  V x = {0.2, 0.3, 0.5};
};

// The ingredients that every term takes, at one state.
struct Base {
  int n;
  double T, rho;
  V x, d, dd, d2d, d3d;
  double z[4], zt[4], ztt[4], zttt[4];
  V zx[4], zxt[4];
  V eps, sig, epsij, depsij, d2epsij, d3epsij;
  explicit Base(const State& s) : n(store.n), T(s.T), rho(s.rho), x(s.x) {
    x.resize(n);
    d.assign(n, 0);
    dd = d2d = d3d = d;
    using namespace eos_base;
    calc_d(n, 0, T, d.data());
    calc_dd_dt(n, T, d.data(), dd.data());
    calc_d2d_dt2(n, T, dd.data(), d2d.data());
    calc_d3d_dt3(n, T, dd.data(), d2d.data(), d3d.data());
    for (int k = 0; k < 4; ++k) {
      calc_zeta(n, x.data(), 0, rho, d.data(), k, z[k]);
      if (n == 1) z[k] *= 1;  // the pure form ignores x
      calc_dzeta_dt(n, x.data(), rho, d.data(), dd.data(), k, zt[k]);
      calc_d2zeta_dt2(n, x.data(), rho, d.data(), dd.data(), d2d.data(), k, ztt[k]);
      calc_d3zeta_dt3(n, x.data(), rho, d.data(), dd.data(), d2d.data(), d3d.data(), k, zttt[k]);
      zx[k].assign(n, 0);
      zxt[k].assign(n, 0);
      calc_dzeta_dx(n, rho, d.data(), k, zx[k].data());
      calc_d2zeta_dxdt(n, rho, d.data(), dd.data(), k, zxt[k].data());
    }
    eps.assign(n, 0);
    sig.assign(n * n, 0);
    epsij = depsij = d2epsij = d3epsij = sig;
    calc_sigeps(n, 0, T, eps.data(), sig.data(), epsij.data());
    calc_dsigeps_dt(n, T, eps.data(), epsij.data(), depsij.data());
    calc_d2sigeps_dt2(n, T, eps.data(), epsij.data(), depsij.data(), d2epsij.data());
    calc_d3sigeps_dt3(n, T, eps.data(), epsij.data(), depsij.data(), d2epsij.data(), d3epsij.data());
    set_mmean(n, x.data(), 0);
  }
  double eta() const { return z[3]; }
  V zeros(int count) const { return V(count, 0.0); }
  int n2() const { return n * n; }
};

enum class Var { T, Rho, X };

struct Row {
  const char* name;
  Fix fix;
  Var var;
  std::function<V(Base&)> lower, higher;
  double tol = 1e-7;
  double step = 1e-3;  // relative in T and rho, absolute in x
  bool zero_result = false;  // the result is zero by design
  State state = {};
};

inline V evaluate(const std::function<V(Base&)>& f, const State& s) {
  Base b(s);
  return f(b);
}

// Checks one row: higher against the central difference of lower.
inline void check_row(const Row& r) {
  SCOPED_TRACE(r.name);
  load(r.fix);
  State s = r.state;
  if (store.n == 1) s.x = {1.0};  // a pure fluid's normalised composition
  const V hi = evaluate(r.higher, s);
  const V lo = evaluate(r.lower, s);
  const int n = store.n;
  const int vars = r.var == Var::X ? n : 1;
  ASSERT_EQ(hi.size(), lo.size() * vars) << "result sizes";
  double scale = 0;
  for (double v : hi) scale = std::max(scale, std::abs(v));
  ASSERT_TRUE(std::isfinite(scale));
  if (!r.zero_result) {
    EXPECT_GT(scale, 0) << "a row whose result is all zero checks nothing";
  }
  for (int k = 0; k < vars; ++k) {
    // Five-point central difference: f' = (8 (f(+h) - f(-h)) - (f(+2h) - f(-2h))) / 12h.
    auto shifted = [&](double m) {
      State t = s;
      if (r.var == Var::T) t.T += m * s.T * r.step;
      else if (r.var == Var::Rho) t.rho += m * s.rho * r.step;
      else t.x[k] += m * r.step;
      return evaluate(r.lower, t);
    };
    const double h = r.var == Var::T ? s.T * r.step : (r.var == Var::Rho ? s.rho * r.step : r.step);
    const V p1 = shifted(1), m1 = shifted(-1), p2 = shifted(2), m2 = shifted(-2);
    for (std::size_t e = 0; e < lo.size(); ++e) {
      const double fd = (8 * (p1[e] - m1[e]) - (p2[e] - m2[e])) / (12 * h);
      const double v = hi[e + lo.size() * k];
      EXPECT_NEAR(v, fd, r.tol * (scale + std::abs(v)) + 1e-300) << "element " << e << " variable " << k;
    }
  }
}

}  // namespace chainpolar_test
