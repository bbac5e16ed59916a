// Viscosity and thermal conductivity.
#include <gtest/gtest.h>

#include <cmath>

#include "enthalpix/ifc67.h"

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
