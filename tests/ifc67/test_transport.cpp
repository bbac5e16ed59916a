// Viscosity and thermal conductivity.
#include <gtest/gtest.h>

#include <cmath>

#include "enthalpix/ifc67.h"
#include "ifc67/fresh_blocks.hpp"

TEST(Ifc67Transport, TypicalValues) {
  struct Row {
    double v, t, mu, lambda;
  };
  // Liquid at 20 C, liquid and steam at 100 C.
  const Row rows[] = {{0.0010018, 20, 1.0e-3, 0.0}, {0.0010435, 100, 0.0, 0.682}, {1.673, 100, 1.2e-5, 0.025}};
  for (const Row& r : rows) {
    if (r.mu > 0) {
      EXPECT_NEAR(pws_ci(&r.v, &r.t), r.mu, 0.03 * r.mu) << r.t;
    }
    if (r.lambda > 0) {
      EXPECT_NEAR(pws_cj(&r.v, &r.t), r.lambda, 0.02 * r.lambda) << r.t;
    }
  }
  EXPECT_EQ(pwserr.count, 0);  // no range test, no report
}

TEST(Ifc67Transport, ConductivityTermsEndAtTheirThresholds) {
  // At each threshold the term of that threshold still applies; just above it no more.
  const double v = 0.002;
  for (double edge : {150.0, 300.0, 450.0}) {
    // The jump at the edge: the step across it less the smooth step just above it.
    const double above = edge + 0.0001, above2 = edge + 0.0002;
    const double step = (pws_cj(&v, &above) - pws_cj(&v, &edge)) - (pws_cj(&v, &above2) - pws_cj(&v, &above));
    const double rho = 1.0 / v;
    double term = 0.0;
    if (edge == 450.0) term = 1.03e-4 * rho * std::exp(-1.33e-10 * std::pow(edge, 4));
    if (edge == 300.0) term = 1.73e-4 * rho * std::exp(-6.8e-5 * edge * edge);
    if (edge == 150.0) term = 6.8e-5 * rho * std::exp(-0.0422 * edge);
    EXPECT_NEAR(step, term, 1e-3 * term) << edge;
  }
}

// The two correlations term by term, as their sources print them (powers written out, not
// nested), on a grid of volumes and temperatures over liquid, steam and the dense region:
// a wrong coefficient or a misplaced term shows far above the rounding of the two forms.
TEST(Ifc67Transport, CorrelationsOnAGrid) {
  static constexpr double b[6][5] = {
      {0.501938, 0.235622, -0.274637, 0.145831, -0.0270448},
      {0.162888, 0.789393, -0.743539, 0.263129, -0.0253093},
      {-0.130356, 0.673665, -0.959456, 0.347247, -0.0267758},
      {0.907919, 1.207552, -0.687343, 0.213486, -0.0822904},
      {-0.551119, 0.0670665, -0.497089, 0.100754, 0.0602253},
      {0.146543, -0.084337, 0.195286, -0.032932, -0.0202595},
  };
  auto mu = [&](double v, double t) {
    const double rr = 1 / (317.763 * v), tr = (t + 273.15) / 647.27;
    const double mu0 = 1.0e-6 * std::sqrt(tr) /
                       (0.0181583 + 0.0177624 / tr + 0.0105287 / (tr * tr) - 0.0036744 / std::pow(tr, 3));
    double e = 0;
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 5; ++j) e += b[i][j] * std::pow(1 / tr - 1, i) * std::pow(rr - 1, j);
    return mu0 * std::exp(rr * e);
  };
  auto lambda = [](double v, double t) {
    const double rho = 1 / v, a = rho * std::pow(1000 - rho, 3);
    double l = 0.0179 + 5.53e-5 * t + 1.13e-7 * t * t - 5.2e-11 * t * t * t + 3.5e-4 * rho + 5.5e-7 * rho * rho +
               std::pow(a, 3) * (8.56e-33 * std::exp(-0.01371 * t) + 2.55e-29 * std::exp(-0.0433 * t));
    if (t <= 450) l -= 1.03e-4 * rho * std::exp(-1.33e-10 * std::pow(t, 4));
    if (t <= 300) l -= 1.73e-4 * rho * std::exp(-6.8e-5 * t * t);
    if (t <= 150) l -= 6.8e-5 * rho * std::exp(-0.0422 * t);
    return l;
  };
  for (double v : {0.00095, 0.0010018, 0.0012, 0.0017, 0.003, 0.01, 0.1, 1.673, 30.0}) {
    for (double t : {0.01, 20.0, 100.0, 150.0, 150.5, 250.0, 300.0, 374.0, 450.0, 451.0, 600.0, 800.0}) {
      const double m = pws_ci(&v, &t), c = pws_cj(&v, &t);
      EXPECT_NEAR(m, mu(v, t), 1e-12 * std::abs(m)) << v << " m3/kg, " << t << " C";
      EXPECT_NEAR(c, lambda(v, t), 1e-12 * std::abs(c)) << v << " m3/kg, " << t << " C";
    }
  }
}
