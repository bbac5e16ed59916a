// The exported Newton solvers, their residuals and Jacobians, and the LU decomposition.
#include <gtest/gtest.h>

#include <cmath>

#include "support.hpp"

namespace {

// Feeds the exported solvers targets computed from known theta and r, or a start where the
// Jacobian is singular, and checks the returned flag, the converged values and the text printed to
// stdout. The residual and Jacobian routines behind them are compared with finite differences.
// These tests need the water parameters that SetUp loads, while the LU test is a separate suite
// that works on plain arrays.
class Newton : public ::testing::Test {
 protected:
  void SetUp() override { crtest::load_water(); }
};

TEST_F(Newton, StartAtTheSolutionWritesOnlyTheStartLine) {
  // T and rho are computed from the very theta and r used as the start, so the residuals already
  // vanish and no iteration line is printed.
  double T = 0, rho = 0;
  critix::calc_t(0.02, 0.5, T);
  critix::calc_rho(0.02, 0.5, rho);
  double theta = 0.5, r = 0.02;
  int flag = -1;
  testing::internal::CaptureStdout();
  calc_theta_r_newton(&T, &rho, &theta, &r, &flag);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n Newton start :  r =  0.02000000, theta =  0.50000000\n");
  EXPECT_EQ(flag, 0);
}

TEST_F(Newton, SolversConvergeFromANearbyStart) {
  double P = 0, rho = 0, T = 0, u, h, s, cv, dc, a1, a2, a3, a4, a5;
  critix::calc_var(0.4, 0.03, P, rho, T, u, h, s, cv, dc, a1, a2, a3, a4, a5);
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    // The solvers write their result into theta and r, so each pass sets the start again, 0.1 and
    // 0.005 away from the solution.
    double theta = 0.3, r = 0.035;
    int flag = -1;
    testing::internal::CaptureStdout();
    if (which == 0) calc_theta_r_newton(&T, &rho, &theta, &r, &flag);
    if (which == 1) calc_theta_r_newton_p_rho2(&P, &rho, &theta, &r, &flag);
    if (which == 2) calc_theta_r_newton_p_t2(&P, &T, &theta, &r, &flag);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(theta, 0.4, 1e-8);
    EXPECT_NEAR(r, 0.03, 1e-9);
    EXPECT_NE(out.find(" Newton itr  1:  r =   "), std::string::npos) << out;
  }
  // With theta given as a const input, this solver has r as its only unknown.
  double r = 0.035;
  const double theta = 0.4;
  int flag = -1;
  testing::internal::CaptureStdout();
  calc_theta_r_newton_p_rho3(&P, &theta, &r, &flag);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(flag, 0);
  EXPECT_NEAR(r, 0.03, 1e-9);
}

TEST_F(Newton, ResidualsAndJacobianAgainstDifferences) {
  const double theta = -0.3, r = 0.05, T = 680.0, rho = 270.0, P = 2.9e7;
  double f[2], J[4], fp[2], Jp[4];
  calc_f_jac_p_rho(&P, &rho, &theta, &r, f, J);
  double Pm = 0;
  // The model pressure is the negated return value of p_p_r_theta, and the first residual is model
  // minus target.
  const double Pmodel = -critix::p_p_r_theta(Pm, r, theta);
  EXPECT_DOUBLE_EQ(f[0], Pmodel - P);
  const double h = 1e-6;
  const double th2 = theta + h, r2 = r + h;
  calc_f_jac_p_rho(&P, &rho, &th2, &r, fp, Jp);
  // J is column-major: J[0] and J[1] are the derivatives of both residuals by theta, J[2] and J[3]
  // those by r.
  EXPECT_NEAR((fp[0] - f[0]) / h, J[0], 1e-4 * std::fabs(J[0]));
  EXPECT_NEAR((fp[1] - f[1]) / h, J[1], 1e-4 * std::fabs(J[1]));
  calc_f_jac_p_rho(&P, &rho, &theta, &r2, fp, Jp);
  EXPECT_NEAR((fp[0] - f[0]) / h, J[2], 1e-4 * std::fabs(J[2]));
  EXPECT_NEAR((fp[1] - f[1]) / h, J[3], 1e-4 * std::fabs(J[3]));
  calc_f_jac(&T, &rho, &theta, &r, f, J);
  calc_f_jac(&T, &rho, &theta, &r2, fp, Jp);
  EXPECT_NEAR((fp[0] - f[0]) / h, J[2], 1e-4 * std::fabs(J[2]));
  calc_f_jac_p_t(&P, &T, &theta, &r, f, J);
  calc_f_jac_p_t(&P, &T, &th2, &r, fp, Jp);
  EXPECT_NEAR((fp[1] - f[1]) / h, J[1], 1e-4 * std::fabs(J[1]));
  double g = 0, dg = 0, gp = 0;
  calc_f_jac_p(&P, &theta, &r, &g, &dg);
  // This call overwrites dg, so the difference is compared with the slope at r2, only 1e-6 away
  // from r.
  calc_f_jac_p(&P, &theta, &r2, &gp, &dg);
  EXPECT_NEAR((gp - g) / h, dg, 1e-4 * std::fabs(dg));
}

TEST_F(Newton, SingularJacobian) {
  // At the critical point on theta = 1/b the temperature does not change with either
  // coordinate: the first row of the Jacobian is zero.
  const double T = 650.0, rho = 400.0;
  double theta = 1.0 / std::sqrt(cr_fluid::store.p.bsquare), r = 0.0;
  int flag = -1;
  testing::internal::CaptureStdout();
  calc_theta_r_newton(&T, &rho, &theta, &r, &flag);
  const std::string out = testing::internal::GetCapturedStdout();
  // The solver reports 2 here, whereas cr_lu_dcmp itself flags a singular matrix with 1.
  EXPECT_EQ(flag, 2);
  EXPECT_NE(out.find(" Newton itr  1:  singular matrix in LUdcmp...\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" Newton, maximum number of iterations exceeded...\n"), std::string::npos) << out;
}

TEST(LU, PivotingOnAThreeByThreeSystem) {
  // Column-major; the first pivot must come from row 2.
  double a[9] = {0, 2, 1, 1, 1, 3, 2, 1, 1};  // rows: (0 1 2), (2 1 1), (1 3 1)
  const double x_true[3] = {1, -2, 3};
  double b[3];
  // Element (i, j) is a[i + 3 * j], which gives b = (4, 3, -2). It is formed before the
  // decomposition, which replaces a by its factors.
  for (int i = 0; i < 3; ++i) b[i] = a[i] * x_true[0] + a[i + 3] * x_true[1] + a[i + 6] * x_true[2];
  const int n = 3;
  int index[3], flag = -1;
  double d = 0;
  cr_lu_dcmp(&n, a, index, &d, &flag);
  EXPECT_EQ(flag, 0);
  // Row indices count from 1, so 2 names the row whose first element is 2.
  EXPECT_EQ(index[0], 2);
  EXPECT_EQ(std::fabs(d), 1.0);
  cr_lu_bksb(&n, a, index, b);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[i], x_true[i], 1e-14);
  // A row of zeros: singular.
  double z[9] = {1, 0, 2, 3, 0, 1, 1, 0, 5};
  cr_lu_dcmp(&n, z, index, &d, &flag);
  EXPECT_EQ(flag, 1);
  // An index that names no row: nothing is solved, nothing written outside b.
  int bad[3] = {1, 7, 3};
  double bb[3] = {1, 2, 3};
  cr_lu_bksb(&n, a, bad, bb);
  EXPECT_EQ(bb[1], 2.0);
}

}  // namespace
