// The true critical point of a mixture by nested Newton iterations on the
// criticality conditions, and the small dense LU routines it uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "chainpolar/eos/calc_lnfug_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/equilibrium/critical_point_module.hpp"
#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/fixtures.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/real_fluids.hpp"

namespace {

using namespace chainpolar_test;
using namespace critical_point_module;
using fluid_module::store;

constexpr double kC = 6.022045e-7;  // molecules per A^3 of one mol/m3

// The records of `names` with composition z, pair parameters k12 for the first
// pair, and the store's critical point set up as the library does it.
void load(const std::vector<std::string>& names, const std::vector<double>& z, double k12 = 0) {
  load_records(names);
  store.is_simp = false;
  if (names.size() > 1) store.k_ij(0, 1) = store.k_ij(1, 0) = k12;
  for (int i = 0; i < store.n; ++i) store.z[i] = z[i];
  setup();
  std::string msg;
  critpoint(msg);
  ASSERT_EQ(msg, "No errors");
}

// ---------------------------------------------------------------- linear algebra

TEST(CriticalNewtonAlgebra, DeterminantsByCrout) {
  struct Case {
    const char* what;
    int n;
    std::vector<double> A;  // column-major
    double det;
    int ierr;
  } cases[] = {
      {"rows (2 1 1), (4 -6 0), (-2 7 2)", 3, {2, 4, -2, 1, -6, 7, 1, 0, 2}, -16, 0},
      {"one row swap", 2, {0, 1, 1, 0}, -1, 0},
      {"identity", 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1, 0},
      {"singular", 2, {1, 2, 2, 4}, 0, 0},
      {"1 x 1", 1, {-2.5}, -2.5, 0},
      {"zero second row", 2, {1, 0, 2, 0}, 1, 310},
  };
  for (const Case& c : cases) {
    const std::vector<double> copy = c.A;
    double det = -99;
    int ierr = -1;
    determinant(c.n, c.A.data(), det, ierr);
    EXPECT_EQ(ierr, c.ierr) << c.what;
    EXPECT_NEAR(det, c.det, 1e-12) << c.what;
    EXPECT_EQ(c.A, copy) << c.what;
  }
}

TEST(CriticalNewtonAlgebra, LuFactorsSolveAndPivots) {
  // Rows (2 1 1), (4 -6 0), (-2 7 2); b for the solution (1, 1, 2).
  double A[9] = {2, 4, -2, 1, -6, 7, 1, 0, 2};
  int indx[3];
  double d = 0;
  int ierr = -1;
  lu_dcmp(3, A, indx, d, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(indx[0], 0);  // scaled candidates of column 1: 2/2, 4/6, 2/7
  double b[3] = {5, -2, 9};
  lu_bksb(3, A, indx, b);
  EXPECT_NEAR(b[0], 1, 1e-13);
  EXPECT_NEAR(b[1], 1, 1e-13);
  EXPECT_NEAR(b[2], 2, 1e-13);

  // Equal scaled candidates (rows (1 1), (2 -2): 1/1 and 2/2): the later row is the pivot.
  double E[4] = {1, 2, 1, -2};
  int ei[2] = {-1, -1};
  lu_dcmp(2, E, ei, d, ierr);
  EXPECT_EQ(ei[0], 1);
  EXPECT_EQ(d, -1);

  // A zero row: 310, the matrix and indx as they were.
  double Z[4] = {1, 0, 2, 0};
  int zi[2] = {7, 7};
  d = 5;
  lu_dcmp(2, Z, zi, d, ierr);
  EXPECT_EQ(ierr, 310);
  EXPECT_EQ(Z[0], 1);
  EXPECT_EQ(Z[2], 2);
  EXPECT_EQ(zi[0], 7);
  EXPECT_EQ(zi[1], 7);

  // Null vector of a singular matrix: (2, -1) / sqrt 5 up to its sign.
  double S[4] = {1, 2, 2, 4};
  double x[2];
  solution_vector(2, S, x);
  EXPECT_NEAR(std::fabs(x[0]), 2 / std::sqrt(5.0), 1e-8);
  EXPECT_NEAR(x[1] / x[0], -0.5, 1e-8);
  double v[3] = {3, 0, -4};
  normalize_vec(3, v);
  EXPECT_DOUBLE_EQ(v[0], 0.6);
  EXPECT_DOUBLE_EQ(v[2], -0.8);
}

// ---------------------------------------------------------------- the criticality conditions

// The scaled Hessian sqrt(x_i x_j) N d ln f_i / dN_j at constant T and V from the
// central differences of the fugacities (a code path of its own: ln phi and P).
std::vector<double> hessian_by_differences(int n, const double* x, double T, double rho) {
  std::vector<double> H(n * n);
  calc_lnfug_module::calc_dlnfug_dn_rho(n, x, T, rho, H.data());
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) H[i + n * j] *= std::sqrt(x[i] * x[j]);
  return H;
}

struct MixCase {
  const char* what;
  std::vector<std::string> names;
  std::vector<double> z;
  double k12;
};
const MixCase kMixtures[] = {
    {"methane/propane", {"methane", "propane"}, {0.5, 0.5}, 0.0},
    {"propane/n-butane", {"propane", "n-butane"}, {0.3, 0.7}, 0.003},
    {"methane/propane/n-butane", {"methane", "propane", "n-butane"}, {0.2, 0.5, 0.3}, 0.0},
    {"acetone/n-butane (dipolar)", {"acetone", "n-butane"}, {0.4, 0.6}, 0.0},
};

// The matrix that the temperature iteration leaves equals the Hessian of the
// differences at the temperature where it was formed (a second call from the
// converged temperature forms it there and stops after one step).
TEST(CriticalNewton, MatrixIsTheScaledHessianOfTheHelmholtzEnergy) {
  for (const MixCase& c : kMixtures) {
    load(c.names, c.z, c.k12);
    const int n = store.n;
    double T = store.tc, rho = 0;
    eos_base::calc_rho_eta(n, store.z.data(), 0, T, 0.15, rho);
    std::vector<double> Q(n * n);
    int ierr = -1;
    det_q_newton(false, n, store.z.data(), rho, T, Q.data(), ierr);
    ASSERT_EQ(ierr, 0) << c.what;
    const double T1 = T;
    det_q_newton(false, n, store.z.data(), rho, T, Q.data(), ierr);
    EXPECT_EQ(ierr, 0) << c.what;
    EXPECT_NEAR(T, T1, 1e-8 * T1) << c.what;
    const std::vector<double> H = hessian_by_differences(n, store.z.data(), T1, rho);
    for (int k = 0; k < n * n; ++k) EXPECT_NEAR(Q[k], H[k], 1e-8) << c.what << " element " << k;
    double det = 1;
    determinant(n, H.data(), det, ierr);
    EXPECT_LT(std::fabs(det), 1e-6) << c.what;
  }
}

// sum_ikl N^2 d2 ln f_i / dN_k dN_l dn_i dn_k dn_l from the differences, with dn
// from the null vector of the scaled Hessian of the differences.
double cubic_by_differences(int n, const double* x, double T, double rho) {
  std::vector<double> H = hessian_by_differences(n, x, T, rho), u(n), D(n * n * n);
  solution_vector(n, H.data(), u.data());
  for (int i = 0; i < n; ++i) u[i] *= std::sqrt(x[i]);
  normalize_vec(n, u.data());
  calc_lnfug_module::calc_d2lnfug_dndn_rho(n, x, T, rho, D.data());
  double c = 0;
  for (int l = 0; l < n; ++l)
    for (int k = 0; k < n; ++k)
      for (int i = 0; i < n; ++i) c += D[i + n * (k + n * l)] * u[i] * u[k] * u[l];
  return c;
}

// At the point found both conditions hold by the differences of the fugacities;
// on the same stability limit at another density the cubic form does not vanish.
TEST(CriticalNewton, MixtureCriticalPointsMeetBothConditions) {
  for (const MixCase& c : kMixtures) {
    load(c.names, c.z, c.k12);
    const int n = store.n;
    double tc_lo = 1e9, tc_hi = 0, pc_lo = 1e20;
    for (int i = 0; i < n; ++i) {
      tc_lo = std::min(tc_lo, store.tci[i]);
      tc_hi = std::max(tc_hi, store.tci[i]);
      pc_lo = std::min(pc_lo, store.pci[i]);
    }
    std::string msg;
    critmixt_newton(msg);
    ASSERT_EQ(msg, "No errors") << c.what;
    const double* x = store.z.data();
    const double T = store.tc, rho = store.rhoc;
    // Between the components' critical temperatures, above the lowest critical pressure.
    EXPECT_GT(T, tc_lo) << c.what;
    EXPECT_LT(T, tc_hi) << c.what;
    EXPECT_GT(store.pc, pc_lo) << c.what;
    double P = 0;
    calc_p_module::calc_p_rho(n, x, T, rho, P);
    EXPECT_EQ(store.pc, P) << c.what;

    const std::vector<double> H = hessian_by_differences(n, x, T, rho);
    double det = 1;
    int ierr = -1;
    determinant(n, H.data(), det, ierr);
    EXPECT_LT(std::fabs(det), 1e-6) << c.what;
    EXPECT_LT(std::fabs(cubic_by_differences(n, x, T, rho)), 1e-4) << c.what;

    double T2 = T;
    std::vector<double> Q(n * n);
    det_q_newton(false, n, x, 1.2 * rho, T2, Q.data(), ierr);
    ASSERT_EQ(ierr, 0) << c.what;
    EXPECT_LT(T2, T) << c.what;  // the critical point is the top of the stability limit here
    EXPECT_GT(std::fabs(cubic_by_differences(n, x, T2, 1.2 * rho)), 0.5) << c.what;
  }
}

// A pure fluid, alone or as two copies of itself in any proportion, has the
// critical point of the pure-fluid routine (rhoc here per cubic angstrom).
TEST(CriticalNewton, PureFluidAndCopiesOfItGiveThePureCriticalPoint) {
  for (const char* name : {"propane", "methane", "acetone"}) {
    load({name}, {1.0});
    const double tc = store.tc, pc = store.pc, rhoc = store.rhoc * kC;
    for (const std::vector<double>& z : {std::vector<double>{1.0}, {0.4, 0.6}, {0.5, 0.5}}) {
      std::vector<std::string> names(z.size(), name);
      load(names, z);
      std::string msg;
      critmixt_newton(msg);
      EXPECT_EQ(msg, "No errors") << name << " " << z.size();
      EXPECT_NEAR(store.tc, tc, 1e-6 * tc) << name << " " << z[0];
      EXPECT_NEAR(store.pc, pc, 1e-5 * pc) << name << " " << z[0];
      EXPECT_NEAR(store.rhoc, rhoc, 2e-3 * rhoc) << name << " " << z[0];
    }
  }
}

// The point does not depend on where the iterations start, nor on stored weights
// that do not sum to one; the stored composition is left as it was.
TEST(CriticalNewton, StartAndWeights) {
  load({"methane", "propane"}, {0.5, 0.5});
  std::string msg;
  critmixt_newton(msg);
  ASSERT_EQ(msg, "No errors");
  const double tc = store.tc, rhoc = store.rhoc, pc = store.pc;
  const double x[2] = {0.5, 0.5};
  for (const double f : {0.7, 1.3}) {
    double T = tc + 100 * (f - 1), rho = f * rhoc;
    int ierr = -1;
    cubic_newton(false, 2, x, T, rho, ierr);
    EXPECT_EQ(ierr, 0) << f;
    EXPECT_NEAR(T, tc, 1e-7 * tc) << f;
    EXPECT_NEAR(rho, rhoc, 1e-5 * rhoc) << f;
  }
  // The start taken from the pseudo-critical point of equal fractions (that rule
  // weights as stored).
  load({"methane", "propane"}, {0.5, 0.5});
  const double tc_pseudo = store.tc, pc_pseudo = store.pc;
  load({"methane", "propane"}, {0.3, 0.3});
  store.tc = tc_pseudo;
  store.pc = pc_pseudo;
  critmixt_newton(msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_NEAR(store.tc, tc, 1e-7 * tc);
  EXPECT_NEAR(store.pc, pc, 1e-5 * pc);
  EXPECT_EQ(store.z[0], 0.3);
  EXPECT_EQ(store.z[1], 0.3);
}

// Temperatures below 120 K are replaced by 0.95 T: at a dense methane state whose
// stability limit lies below 120 K the iteration walks down by that factor and ends
// with 321 on its 100th step, one progress line per step.
TEST(CriticalNewton, TemperatureFloorAndStepLimit) {
  load({"methane"}, {1.0});
  const double x[1] = {1.0};
  double rho = 0, T = 150;
  eos_base::calc_rho_eta(1, x, 0, T, 0.34, rho);
  double Q[1];
  int ierr = -1;
  testing::internal::CaptureStdout();
  det_q_newton(true, 1, x, rho, T, Q, ierr);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(ierr, 321);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 100);
  EXPECT_NEAR(T, 150 * std::pow(0.95, 100), 1e-9);
}

// A fluid without a critical point: the code, and the pressure of the last state.
TEST(CriticalNewton, FailureAndThePlaceholder) {
  load({"methane", "propane"}, {0.5, 0.5});
  store.epsil[0] = store.epsil[1] = -100;  // repulsive dispersion: no phase split
  std::string msg;
  critmixt_newton(msg);
  EXPECT_EQ(msg, "Critical point calulation failed...");
  EXPECT_EQ(msg.size(), 35u);
  double P = 0;
  calc_p_module::calc_p_rho(2, store.z.data(), store.tc, store.rhoc, P);
  EXPECT_EQ(store.pc, P);

  store.tc = 1, store.pc = 2, store.rhoc = 3;
  msg = "x";
  critmixt_brent(msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(store.tc, 1);
  EXPECT_EQ(store.pc, 2);
  EXPECT_EQ(store.rhoc, 3);
}

}  // namespace
