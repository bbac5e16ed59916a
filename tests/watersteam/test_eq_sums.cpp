// The equations evaluate their sums in a fast form (unrolled, powers by multiplication).
// Here every sum of the basic and backward equations is compared
// with its plain evaluation, term by term in table order with std::pow, over a grid that
// covers each equation's range: the two forms must agree to 1e-14 relative (of the terms'
// size, see agrees()).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <iomanip>
#include <string>
#include <vector>

#include "watersteam/equations/if97_coefficients.hpp"
#include "watersteam/if97_equations.hpp"

using namespace if97;

namespace {

// k (k - 1) ... (k - d + 1)
double falling(double k, int d) {
  double f = 1.0;
  for (int m = 0; m < d; ++m) f *= k - m;
  return f;
}

// A plain sum and the sum of its terms' magnitudes.
struct Plain {
  double value = 0.0;
  double magnitude = 0.0;
  void add(double term) {
    value += term;
    magnitude += std::fabs(term);
  }
};

// sum_i n_i d^DI/dx^DI x^I_i d^DJ/dy^DJ y^J_i over the terms first .. size-1.
template <class C>
Plain plain2(const C& c, std::size_t first, double x, double y, int di, int dj) {
  Plain s;
  for (std::size_t i = first; i < c.size; ++i) {
    const double I = static_cast<double>(c.I[i]), J = static_cast<double>(c.J[i]);
    const double fi = falling(I, di), fj = falling(J, dj);
    if (fi == 0.0 || fj == 0.0) continue;
    s.add(c.n[i] * fi * std::pow(x, I - di) * fj * std::pow(y, J - dj));
  }
  return s;
}

// sum_i n_i d^D/dt^D t^J_i of an ideal-gas record.
template <class C>
Plain plain1(const C& c, double t, int d) {
  Plain s;
  for (std::size_t i = 0; i < c.size; ++i) {
    const double J = static_cast<double>(c.J[i]);
    const double f = falling(J, d);
    if (f == 0.0) continue;
    s.add(c.n[i] * f * std::pow(t, J - d));
  }
  return s;
}

// Agreement to 1e-14 of the sum of the terms' magnitudes: 1e-14 relative wherever the terms
// do not cancel. Where they do (p3 of dense states, gamma_pi near its zero), neither form is
// known better than the rounding of its largest terms, and the plain form itself differs from
// a multiplication-built one by some 1e-13 of the value there.
::testing::AssertionResult agrees(double fast, const Plain& plain) {
  const double scale = plain.magnitude;
  if (std::fabs(fast - plain.value) <= 1e-14 * scale) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::setprecision(17) << "fast " << fast << ", plain " << plain.value
                                       << ", relative difference " << std::fabs(fast - plain.value) / scale;
}

// n points from a to b, ends included.
std::vector<double> span(double a, double b, int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(a + (b - a) * i / (n - 1));
  return v;
}

// n points from a to b, evenly in the logarithm.
std::vector<double> logspan(double a, double b, int n) {
  std::vector<double> v;
  for (double e : span(std::log(a), std::log(b), n)) v.push_back(std::exp(e));
  return v;
}

// One derivative of a two-variable equation: the library's routine of the reduced variables,
// and its plain form.
struct Derivative {
  const char* name;
  double (*fast)(double, double);
  std::function<Plain(double, double)> plain;
};

void expect_over_grid(const std::vector<Derivative>& ds, const std::vector<double>& xs, const std::vector<double>& ys) {
  for (const Derivative& d : ds)
    for (double x : xs)
      for (double y : ys) EXPECT_TRUE(agrees(d.fast(x, y), d.plain(x, y))) << d.name << " at " << x << ", " << y;
}

Plain negate(Plain p) {
  p.value = -p.value;
  return p;
}

}  // namespace

TEST(FastSums, Region1GibbsDerivatives) {
  auto g = [](int di, int dj) {
    return [di, dj](double pi, double tau) {
      const Plain s = plain2(coeffreg1, 0, 7.1 - pi, tau - 1.222, di, dj);
      return di % 2 ? negate(s) : s;  // d/dpi of (7.1 - pi)^I
    };
  };
  const std::vector<Derivative> ds{{"gamma", gamma1, g(0, 0)},     {"gamma_pi", gamma1_p, g(1, 0)},
                                   {"gamma_pipi", gamma1_pp, g(2, 0)}, {"gamma_tau", gamma1_t, g(0, 1)},
                                   {"gamma_tautau", gamma1_tt, g(0, 2)}, {"gamma_pitau", gamma1_pt, g(1, 1)}};
  // 273.15 K to 623.15 K, triple-point pressure to 100 MPa.
  std::vector<double> pis, taus;
  for (double p : logspan(611.212677e-6, 100.0, 25)) pis.push_back(p / 16.53);
  for (double T : span(273.15, 623.15, 25)) taus.push_back(1386.0 / T);
  expect_over_grid(ds, pis, taus);
}

TEST(FastSums, Region2GibbsDerivatives) {
  auto ideal = [](const auto& c0, int dj) { return [&c0, dj](double, double tau) { return plain1(c0, tau, dj); }; };
  auto res = [](const auto& cr, int di, int dj) {
    return [&cr, di, dj](double pi, double tau) { return plain2(cr, 0, pi, tau - 0.5, di, dj); };
  };
  const std::vector<Derivative> stable{
      {"gamma0_tau", gamma2_0_t, ideal(coeffreg2_0, 1)},     {"gamma0_tautau", gamma2_0_tt, ideal(coeffreg2_0, 2)},
      {"gammar", gamma2_r, res(coeffreg2_r, 0, 0)},          {"gammar_pi", gamma2_r_p, res(coeffreg2_r, 1, 0)},
      {"gammar_pipi", gamma2_r_pp, res(coeffreg2_r, 2, 0)},  {"gammar_tau", gamma2_r_t, res(coeffreg2_r, 0, 1)},
      {"gammar_tautau", gamma2_r_tt, res(coeffreg2_r, 0, 2)}, {"gammar_pitau", gamma2_r_pt, res(coeffreg2_r, 1, 1)}};
  // 273.15 K to 1073.15 K, 1 Pa to 100 MPa (pi = p/1 MPa).
  const std::vector<double> pis = logspan(1e-6, 100.0, 25);
  std::vector<double> taus;
  for (double T : span(273.15, 1073.15, 25)) taus.push_back(540.0 / T);
  expect_over_grid(stable, pis, taus);

  const std::vector<Derivative> metastable{
      {"gamma0_tau", gamma2s_0_t, ideal(coeffreg2s_0, 1)},      {"gamma0_tautau", gamma2s_0_tt, ideal(coeffreg2s_0, 2)},
      {"gammar", gamma2s_r, res(coeffreg2s_r, 0, 0)},           {"gammar_pi", gamma2s_r_p, res(coeffreg2s_r, 1, 0)},
      {"gammar_pipi", gamma2s_r_pp, res(coeffreg2s_r, 2, 0)},   {"gammar_tau", gamma2s_r_t, res(coeffreg2s_r, 0, 1)},
      {"gammar_tautau", gamma2s_r_tt, res(coeffreg2s_r, 0, 2)}, {"gammar_pitau", gamma2s_r_pt, res(coeffreg2s_r, 1, 1)}};
  // The metastable-vapour equation up to 10 MPa.
  expect_over_grid(metastable, logspan(1e-6, 10.0, 20), taus);
}

TEST(FastSums, Region3HelmholtzDerivatives) {
  const double n1 = coeffreg3.n[0];
  auto f = [n1](int di, int dj) {
    return [n1, di, dj](double delta, double tau) {
      Plain s = plain2(coeffreg3, 1, delta, tau, di, dj);
      // Term 1, n1 ln(delta), and its delta-derivatives.
      if (dj == 0) s.add(di == 0 ? n1 * std::log(delta) : di == 1 ? n1 / delta : -n1 / (delta * delta));
      return s;
    };
  };
  const std::vector<Derivative> ds{{"phi", phi3, f(0, 0)},       {"phi_delta", phi3_d, f(1, 0)},
                                   {"phi_deltadelta", phi3_dd, f(2, 0)}, {"phi_tau", phi3_t, f(0, 1)},
                                   {"phi_tautau", phi3_tt, f(0, 2)},     {"phi_deltatau", phi3_dt, f(1, 1)}};
  // 623.15 K to 863.15 K, densities 100 to 760 kg/m3.
  std::vector<double> deltas, taus;
  for (double rho : span(100.0, 760.0, 25)) deltas.push_back(rho / 322.0);
  for (double T : span(623.15, 863.15, 25)) taus.push_back(647.096 / T);
  expect_over_grid(ds, deltas, taus);
}

TEST(FastSums, Region5GibbsDerivatives) {
  const std::vector<Derivative> ds{
      {"gamma0_tau", gamma5_0_t, [](double, double tau) { return plain1(coeffreg5_0, tau, 1); }},
      {"gamma0_tautau", gamma5_0_tt, [](double, double tau) { return plain1(coeffreg5_0, tau, 2); }},
      {"gammar", gamma5_r, [](double pi, double tau) { return plain2(coeffreg5_r, 0, pi, tau, 0, 0); }},
      {"gammar_pi", gamma5_r_p, [](double pi, double tau) { return plain2(coeffreg5_r, 0, pi, tau, 1, 0); }},
      {"gammar_pipi", gamma5_r_pp, [](double pi, double tau) { return plain2(coeffreg5_r, 0, pi, tau, 2, 0); }},
      {"gammar_tau", gamma5_r_t, [](double pi, double tau) { return plain2(coeffreg5_r, 0, pi, tau, 0, 1); }},
      {"gammar_tautau", gamma5_r_tt, [](double pi, double tau) { return plain2(coeffreg5_r, 0, pi, tau, 0, 2); }},
      {"gammar_pitau", gamma5_r_pt, [](double pi, double tau) { return plain2(coeffreg5_r, 0, pi, tau, 1, 1); }}};
  // 1073.15 K to 2273.15 K, 1 Pa to 50 MPa.
  std::vector<double> taus;
  for (double T : span(1073.15, 2273.15, 25)) taus.push_back(1000.0 / T);
  expect_over_grid(ds, logspan(1e-6, 50.0, 25), taus);
}

// The backward equations T(p, h) and T(p, s) of regions 1 and 2 over their ranges of p and of
// h or s (the sums only: the subregion is not chosen here).
TEST(FastSums, BackwardEquations) {
  auto theta = [](const auto& c, double dx, double dy, double ysign = 1.0) {
    return [&c, dx, dy, ysign](double x, double y) { return plain2(c, 0, x + dx, ysign * y + dy, 0, 0); };
  };
  expect_over_grid({{"1 T(p,h)", teta1_ph, theta(coefftph1, 0.0, 1.0)}}, logspan(611.212677e-6, 100.0, 20),
                   span(0.0, 1700.0 / 2500.0, 20));
  expect_over_grid({{"1 T(p,s)", teta1_ps, theta(coefftps1, 0.0, 2.0)}}, logspan(611.212677e-6, 100.0, 20),
                   span(0.0, 3.8, 20));
  const std::vector<double> etas = span(2500.0 / 2000.0, 4200.0 / 2000.0, 20);
  expect_over_grid({{"2a T(p,h)", teta2a_ph, theta(coefftph2a, 0.0, -2.1)}}, logspan(611.212677e-6, 4.0, 20), etas);
  expect_over_grid({{"2b T(p,h)", teta2b_ph, theta(coefftph2b, -2.0, -2.6)}}, logspan(4.0, 100.0, 20), etas);
  expect_over_grid({{"2c T(p,h)", teta2c_ph, theta(coefftph2c, 25.0, -1.8)}}, logspan(6.5, 100.0, 20), etas);
  // 2a of (p, s): exponents I in quarters of pi.
  auto theta2a_s = [](double pi, double sigma) {
    Plain s;
    for (std::size_t i = 0; i < coefftps2a.size; ++i)
      s.add(coefftps2a.n[i] * std::pow(pi, coefftps2a.I[i]) * std::pow(sigma - 2.0, coefftps2a.J[i]));
    return s;
  };
  expect_over_grid({{"2a T(p,s)", teta2a_ps, theta2a_s}}, logspan(611.212677e-6, 4.0, 20), span(6.0 / 2.0, 11.0 / 2.0, 20));
  expect_over_grid({{"2b T(p,s)", teta2b_ps, theta(coefftps2b, 0.0, 10.0, -1.0)}}, logspan(4.0, 100.0, 20),
                   span(5.8 / 0.7853, 7.9 / 0.7853, 20));
  expect_over_grid({{"2c T(p,s)", teta2c_ps, theta(coefftps2c, 0.0, 2.0, -1.0)}}, logspan(6.5, 100.0, 20),
                   span(5.0 / 2.9251, 5.85 / 2.9251, 20));
}

// The physical forms that the request path calls most, against their defining formulas on
// the plain sums: h = R T tau gamma_tau (regions 1 and 2) and p = rho R T delta phi_delta.
TEST(FastSums, EnthalpyAndPressureFromPlainSums) {
  const double R = r();
  for (double p : logspan(611.212677e-6, 100.0, 15))
    for (double T : span(273.15, 623.15, 15)) {
      const double tau = 1386.0 / T;
      Plain g = plain2(coeffreg1, 0, 7.1 - p / 16.53, tau - 1.222, 0, 1);
      g.value *= R * T * tau;
      g.magnitude *= R * T * tau;
      EXPECT_TRUE(agrees(h1_pt(p, T), g)) << p << " MPa, " << T << " K";
    }
  for (double p : logspan(1e-6, 100.0, 15))
    for (double T : span(273.15, 1073.15, 15)) {
      const double tau = 540.0 / T;
      Plain g = plain1(coeffreg2_0, tau, 1);
      const Plain gr = plain2(coeffreg2_r, 0, p, tau - 0.5, 0, 1);
      g.value = R * T * tau * (g.value + gr.value);
      g.magnitude = R * T * tau * (g.magnitude + gr.magnitude);
      EXPECT_TRUE(agrees(h2_pt(p, T), g)) << p << " MPa, " << T << " K";
    }
  for (double v : span(1.0 / 760.0, 1.0 / 100.0, 15))
    for (double T : span(623.15, 863.15, 15)) {
      const double delta = 1.0 / (322.0 * v), tau = 647.096 / T;
      Plain f = plain2(coeffreg3, 1, delta, tau, 1, 0);
      f.add(coeffreg3.n[0] / delta);
      const double scale = R * T * delta / v * 0.001;
      f.value *= scale;
      f.magnitude *= scale;
      EXPECT_TRUE(agrees(p3_vt(v, T), f)) << v << " m3/kg, " << T << " K";
    }
}
