#include <gtest/gtest.h>

#include <cmath>

#include "common/jet.hpp"

using namespace common;

namespace {

// f(x) = x^2 / (1 + x) + ln(2 + x^3) through the jet operations, and its derivatives by hand.
template <class Recip, class Log>
Jet3 f_jet(double x, Recip recip_form, Log log_form) {
  const Jet3 t(x, 1);
  return t * t * recip_form(1.0 + t) + log_form(2.0 + t * t * t);
}
double f_exact(double x, int k) {
  // x^2/(1+x) = x - 1 + 1/(1+x); g = ln(2 + x^3).
  const double u = 1 + x, w = 2 + x * x * x, w1 = 3 * x * x, w2 = 6 * x, w3 = 6;
  switch (k) {
    case 0: return x - 1 + 1 / u + std::log(w);
    case 1: return 1 - 1 / (u * u) + w1 / w;
    case 2: return 2 / (u * u * u) + w2 / w - w1 * w1 / (w * w);
    default: return -6 / (u * u * u * u) + w3 / w - 3 * w1 * w2 / (w * w) + 2 * w1 * w1 * w1 / (w * w * w);
  }
}

}  // namespace

TEST(Jet, DerivativesOfACompositeFunction) {
  auto r1 = [](const Jet3& a) { return recip(a); };
  auto r2 = [](const Jet3& a) { return recip_powers(a); };
  auto l1 = [](const Jet3& a) { return log(a); };
  auto l2 = [](const Jet3& a) { return log_recip(a); };
  for (double x : {0.3, 1.7, -0.4}) {
    const Jet3 forms[] = {f_jet(x, r1, l1), f_jet(x, r2, l2), f_jet(x, r1, l2), f_jet(x, r2, l1)};
    for (const Jet3& j : forms)
      for (int k = 0; k <= 3; ++k) EXPECT_NEAR(j.v[k], f_exact(x, k), 1e-13 * (1 + std::fabs(f_exact(x, k)))) << x << " " << k;
    const Jet3 q = Jet3(x, 1) / (1.0 + Jet3(x, 1));  // x / (1 + x)
    EXPECT_NEAR(q.v[3], 6 / std::pow(1 + x, 4), 1e-13) << x;
  }
}

// A cut jet forms each kept order exactly as the full jet does.
TEST(Jet, CutJetsKeepTheFullJetsBits) {
  const double a[4] = {0.7, -1.3, 2.9, -0.45}, b[4] = {1.9, 0.37, -0.81, 5.5};
  const Jet3 fa(a[0], a[1], a[2], a[3]), fb(b[0], b[1], b[2], b[3]);
  const Jet3 full = recip(fa * fb + 3.0 * fa) + (2.0 + fb) - fa + 1.0;
  const Jet<1> ca(a[0], a[1], a[2], a[3]), cb(b[0], b[1], b[2], b[3]);
  const Jet<1> one = recip(ca * cb + 3.0 * ca) + (2.0 + cb) - ca + 1.0;
  const Jet<2> ca2(a[0], a[1], a[2]), cb2(b[0], b[1], b[2]);
  const Jet<2> two = recip(ca2 * cb2 + 3.0 * ca2) + (2.0 + cb2) - ca2 + 1.0;
  for (int k = 0; k <= 1; ++k) EXPECT_EQ(one.v[k], full.v[k]) << k;
  for (int k = 0; k <= 2; ++k) EXPECT_EQ(two.v[k], full.v[k]) << k;
}

// A double stands for the constant jet: jet + x adds 0 to the derivatives (-0 becomes +0),
// x + jet leaves them alone.
TEST(Jet, ConstantsOnEitherSide) {
  const Jet3 z(1.0, -0.0, -0.0, -0.0);
  const Jet3 right = z + 2.0, left = 2.0 + z;
  for (int k = 1; k <= 3; ++k) {
    EXPECT_FALSE(std::signbit(right.v[k])) << k;
    EXPECT_TRUE(std::signbit(left.v[k])) << k;
  }
  EXPECT_EQ(right.v[0], 3.0);
  EXPECT_EQ(left.v[0], 3.0);
}
