// The low-density limit of Z and a against the closed-form second virial coefficient
// B (Z = 1 + B rho + ...), written here term by term from the model's definitions
// (hard chain, dispersion, association, polar J2 at eta = 0) and not from the
// assembly's algebra: dZ/drho, (Z - 1)/rho and a/rho all tend to B.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/fixtures.hpp"

namespace {

using namespace chainpolar_test;
using namespace calc_a_module;

constexpr double kPi = 3.14159265359;          // as the dispersion term takes it
constexpr double kC2 = -164806748.95831627;    // the factor of the second-order polar term

// B in cubic angstrom per molecule of the fluid in the store at T, composition x.
double second_virial(int n, const double* x, double T) {
  std::vector<double> d(n), eps(n);
  for (int i = 0; i < n; ++i) {
    d[i] = store.sigma[i] * (1 - store.parat[i] * std::exp(-3 * store.epsil[i] / T));
    eps[i] = store.epsil[i] * (1 + store.saftpar[i] / T);
  }
  // Density moments per unit density, S_k = sum x_i m_i d_i^k.
  double S[4] = {0, 0, 0, 0};
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 4; ++k) S[k] += x[i] * store.mseg[i] * std::pow(d[i], k);
  // Hard spheres (m a_hs -> (pi/6)(3 S1 S2 + S0 S3) rho) and chains (ln g_ii -> zeta3 + 3/2 d_i zeta2).
  double B = kPi / 6 * (3 * S[1] * S[2] + S[0] * S[3]);
  for (int i = 0; i < n; ++i) B -= x[i] * (store.mseg[i] - 1) * kPi / 6 * (S[3] + 1.5 * d[i] * S[2]);
  // Dispersion: I1 -> a_0(m), I2 -> b_0(m), C1 -> 1.
  const double m = S[0], A = 1 - 1 / m, C = A * (1 - 2 / m);
  const double a0 = store.ap[0][0] + A * store.ap[1][0] + C * store.ap[2][0];
  const double b0 = store.bp[0][0] + A * store.bp[1][0] + C * store.bp[2][0];
  double m2es3 = 0, m2e2s3 = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double s = (store.sigma[i] + store.sigma[j]) / 2;
      const double e = (i == j ? 1 : 1 - store.k_ij(i, j)) * std::sqrt(eps[i] * eps[j]) / T;
      const double w = x[i] * x[j] * store.mseg[i] * store.mseg[j] * s * s * s;
      m2es3 += w * e;
      m2e2s3 += w * e * e;
    }
  B += -2 * kPi * a0 * m2es3 - kPi * m * b0 * m2e2s3;
  // Association: X_iA -> 1 - rho sum_k x_k sum_B n_kB Delta_ikAB with g = 1, so each site
  // gives -rho/2 of that sum.
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k)
      for (int a = 0; a < store.nhb_typ[i]; ++a)
        for (int b = 0; b < store.nhb_typ[k]; ++b) {
          const double s = (store.sigma[i] + store.sigma[k]) / 2;
          const double delta = store.kap_hb(i, k) * s * s * s * (std::exp(store.eps_hb(i, k, a, b) / T) - 1);
          B -= 0.5 * x[i] * x[k] * store.nhb_no(i, a) * store.nhb_no(k, b) * delta;
        }
  // Polar: the Pade term tends to A2 = C2 rho sum x_i x_j gamma2 J2(eta = 0) / T^2, with
  // J2(eta = 0) = a_0 + b_0 sqrt(eps_i eps_j)/T of the type's table.
  for (int t = 0; t < 3; ++t)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const double g = store.gamma2(t, i, j);
        if (g == 0) continue;
        const double ra = t == 0 ? store.dd_a(i, j, 0) : t == 1 ? store.qq_a(i, j, 0) : store.dq_a(i, j, 0);
        const double rb = t == 0 ? store.dd_b(i, j, 0) : t == 1 ? store.qq_b(i, j, 0) : store.dq_b(i, j, 0);
        B += kC2 * x[i] * x[j] * g * (ra + rb * std::sqrt(eps[i] * eps[j]) / T) / (T * T);
      }
  return B;
}

using Limit = std::function<std::array<double, 3>(double rho)>;

// 2 f(rho) - f(2 rho) at rho = 1e-10: the value at zero density to second order.
std::array<double, 3> extrapolated(const Limit& f) {
  const std::array<double, 3> a = f(1e-10), b = f(2e-10);
  return {2 * a[0] - b[0], 2 * a[1] - b[1], 2 * a[2] - b[2]};
}

TEST(SecondVirial, LowDensityLimitOfZAndA) {
  // Every fixture whose binary parameters are constant and whose hard-sphere term is
  // the full mixture form (the simplified variant averages the diameters instead).
  const Fix fixtures[] = {Fix::NonPolar, Fix::Assoc, Fix::Dipolar, Fix::Quadrupolar,
                          Fix::Both,     Fix::Pure,  Fix::PureAssoc};
  const double xs[3] = {0.2, 0.3, 0.5};
  const double one[1] = {1.0};
  for (double T : {250.0, 400.0})
    for (Fix f : fixtures) {
      const int n = load(f);
      const double* x = n == 1 ? one : xs;
      const double B = second_virial(n, x, T);
      // Each of the three is B + c rho + ...: two densities remove the linear term.
      const Limit lim = [&](double rho) {
        double a = 0, Z = 0, dZ = 0;
        calc_a(n, x, T, rho, a);
        calc_z(n, x, 0, T, rho, Z);
        calc_dz_drho(n, x, 0, T, rho, dZ);
        return std::array<double, 3>{dZ, (Z - 1) / rho, a / rho};
      };
      SCOPED_TRACE(::testing::Message() << "fixture " << static_cast<int>(f) << ", T " << T << ", B " << B);
      const std::array<double, 3> at = extrapolated(lim);
      EXPECT_NEAR(at[0], B, 1e-9 * std::fabs(B));
      // Z - 1 and a are of order B rho; the site fractions behind them converge to an
      // absolute 1e-12, some 1e-5 of rho Delta here.
      const double tol = (f == Fix::Assoc || f == Fix::PureAssoc) ? 1e-5 : 1e-6;
      EXPECT_NEAR(at[1], B, tol * std::fabs(B));
      EXPECT_NEAR(at[2], B, tol * std::fabs(B));
    }
}

TEST(SecondVirial, OneComponentOfAMixtureIsThatComponentsB) {
  // icomp = k: the component alone, whatever the composition passed.
  const double xs[3] = {0.2, 0.3, 0.5};
  for (Fix f : {Fix::NonPolar, Fix::Assoc, Fix::Both}) {
    const int n = load(f);
    for (int k = 1; k <= n; ++k) {
      // B of component k alone: its row of the store as a one-component fluid.
      std::vector<double> xk(n, 0.0);
      xk[k - 1] = 1.0;
      const double B = second_virial(n, xk.data(), 300.0);
      const Limit lim = [&](double rho) {
        double dZ = 0;
        calc_dz_drho(n, xs, k, 300.0, rho, dZ);
        return std::array<double, 3>{dZ, 0.0, 0.0};
      };
      SCOPED_TRACE(::testing::Message() << "fixture " << static_cast<int>(f) << ", component " << k);
      EXPECT_NEAR(extrapolated(lim)[0], B, 1e-9 * std::fabs(B));
    }
  }
}

}  // namespace
