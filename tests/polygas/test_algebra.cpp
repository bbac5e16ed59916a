// The numerical toolbox: small matrices, cubic roots, scalar root finders, differences.
#include <gtest/gtest.h>

#include <cmath>

#include "polygas/algebra/derivatives.hpp"
#include "polygas/algebra/kdet_kvert.hpp"
#include "polygas/algebra/lin_algebra.hpp"
#include "polygas/algebra/non_lin_algebra.hpp"
#include "polygas/algebra/nonlinear_equations.hpp"

using lin_algebra::linalg_errmsg;
using lin_algebra::Matrix;

namespace {

// Fills the 1-based Matrix row by row, so the list reads like the printed matrix. by_rows must
// hold at least r * c values, because the iterator advances without a check against its end.
Matrix make(int r, int c, std::initializer_list<double> by_rows) {
  Matrix m(r, c);
  auto it = by_rows.begin();
  for (int i = 1; i <= r; ++i)
    for (int j = 1; j <= c; ++j) m(i, j) = *it++;
  return m;
}

}  // namespace

TEST(LinAlgebra, Inverse) {
  // Determinant 2 * 3 - 1 * 2 = 4, so the entries of the inverse are multiples of 1/4, which
  // doubles hold exactly; hence the tight 1e-15 below.
  const Matrix a = make(3, 3, {2, -1, 0, -1, 2, -1, 0, -1, 2});
  const Matrix ai = lin_algebra::inverse(a);
  EXPECT_EQ(linalg_errmsg, "No errors");
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      double s = 0;
      for (int k = 1; k <= 3; ++k) s += a(i, k) * ai(k, j);
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-15);
    }
  EXPECT_EQ(lin_algebra::inverse(make(1, 1, {4}))(1, 1), 0.25);

  // 1 * 4 - 2 * 2 is exactly zero. The failure shows only in the shared linalg_errmsg, which the
  // next successful inverse sets back to "No errors".
  lin_algebra::inverse(make(2, 2, {1, 2, 2, 4}));
  EXPECT_EQ(linalg_errmsg, " Matrix A is singular. In FUNCTION inverse, MODULE lin_algebra. STOP");
  // A determinant of 1e-300 is tiny but still a normal double, so the singularity check must not
  // use an absolute tolerance: 1e-150 / 1e-300 gives 1e150.
  const Matrix tiny = lin_algebra::inverse(make(2, 2, {1e-150, 0, 0, 1e-150}));  // determinant 1e-300
  EXPECT_EQ(linalg_errmsg, "No errors");
  EXPECT_DOUBLE_EQ(tiny(1, 1), 1e150);
  lin_algebra::inverse(Matrix(4, 4));
  EXPECT_EQ(linalg_errmsg, " Matrix of size  4 not implemented In FUNCTION inverse, MODULE lin_algebra. STOP");
  lin_algebra::inverse(Matrix(2, 3));
  EXPECT_EQ(linalg_errmsg, " Matrix A is not square. In FUNCTION inverse, MODULE lin_algebra. STOP");

  // The two-by-two form of the solvers.
  const auto m = lin_algebra::inverse(lin_algebra::Mat2{1, 3, 2, 4});  // [[1, 2], [3, 4]]
  EXPECT_EQ(linalg_errmsg, "No errors");
  // The initialiser of Mat2 runs by columns. The determinant is 1 * 4 - 2 * 3 = -2, so the inverse
  // is [[4, -2], [-3, 1]] / -2; swapping a12 and a21 would show up as 1.5 against 1.
  EXPECT_DOUBLE_EQ(m.a11, -2.0);
  EXPECT_DOUBLE_EQ(m.a12, 1.0);
  EXPECT_DOUBLE_EQ(m.a21, 1.5);
  EXPECT_DOUBLE_EQ(m.a22, -0.5);
  lin_algebra::inverse(lin_algebra::Mat2{1, 2, 2, 4});
  EXPECT_EQ(linalg_errmsg, " Matrix A is singular. In FUNCTION inverse, MODULE lin_algebra. STOP");
}

TEST(LinAlgebra, DeterminantMinorAndVectorProduct) {
  linalg_errmsg = "earlier text";
  // Along the first row: 2 * (3 * 2 - 2 * 1) + 1 * (1 * 1 - 3 * 1) = 8 - 2 = 6.
  EXPECT_DOUBLE_EQ(lin_algebra::determinant(make(3, 3, {2, 0, 1, 1, 3, 2, 1, 1, 2})), 6.0);
  EXPECT_EQ(linalg_errmsg, "earlier text");  // success does not reset the status
  // A refused matrix gives 0.0, which is also the determinant of a singular one, so only the
  // status text tells them apart.
  EXPECT_EQ(lin_algebra::determinant(Matrix(2, 3)), 0.0);
  EXPECT_EQ(linalg_errmsg, " Matrix A is not square. In FUNCTION determinant, MODULE lin_algebra. STOP");
  EXPECT_EQ(lin_algebra::determinant(Matrix(5, 5)), 0.0);
  EXPECT_EQ(linalg_errmsg, " Matrix of size  5 not implemented In FUNCTION determinant, MODULE lin_algebra. STOP");

  // Row 1 and column 1 are struck out, leaving [[5, 6], [8, 10]].
  EXPECT_DOUBLE_EQ(lin_algebra::minor(make(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10}), 1, 1), 5 * 10 - 6 * 8);
  linalg_errmsg = "No errors";
  EXPECT_EQ(lin_algebra::minor(Matrix(2, 3), 1, 1), 0.0);  // reported, not a stop
  EXPECT_EQ(linalg_errmsg, " Matrix A is not square. in FUNCTION minor, MODULE lin_algebra STOP.");

  const Matrix rows = make(2, 3, {1, 2, 3, 4, 5, 6});
  // The rows' cross product is (-3, 6, -3). Being perpendicular to both rows leaves sign and
  // length open; the check of n[0] settles them.
  const auto n = lin_algebra::vec_prod(rows);
  ASSERT_EQ(n.size(), 3u);
  for (int i = 1; i <= 2; ++i) EXPECT_NEAR(rows(i, 1) * n[0] + rows(i, 2) * n[1] + rows(i, 3) * n[2], 0.0, 1e-14);
  EXPECT_DOUBLE_EQ(n[0], -3.0);
  // Two vectors need three components each; with two the sizes do not match, and the result is a
  // vector of zeros.
  const auto bad = lin_algebra::vec_prod(Matrix(2, 2));
  EXPECT_EQ(linalg_errmsg, " Inconsistent size of the vectors. in FUNCTION vec_prod, MODULE lin_algebra STOP.");
  EXPECT_EQ(bad, std::vector<double>(2, 0.0));
}

TEST(NonLinAlgebra, CubicRoots) {
  // The arguments are the coefficients after a leading 1: x^3 - 6x^2 + 11x - 6 = (x - 1)(x - 2)(x
  // - 3). The roots come back unsorted, and the checks fix that order.
  const auto r = non_lin_algebra::solve_eq_3(-6, 11, -6);
  EXPECT_NEAR(r[0].real(), 3.0, 1e-14);
  EXPECT_NEAR(r[1].real(), 1.0, 1e-14);
  EXPECT_NEAR(r[2].real(), 2.0, 1e-14);
  for (const auto& x : r) EXPECT_EQ(x.imag(), 0.0);
  // x^3 = 8 has one real root, which comes first, followed by the conjugate pair with the positive
  // imaginary part ahead.
  const auto c = non_lin_algebra::solve_eq_3(0, 0, -8);
  EXPECT_NEAR(c[0].real(), 2.0, 1e-15);
  EXPECT_EQ(c[0].imag(), 0.0);
  EXPECT_NEAR(c[1].real(), -1.0, 1e-15);
  EXPECT_NEAR(c[1].imag(), std::sqrt(3.0), 1e-15);
  EXPECT_NEAR(c[2].real(), -1.0, 1e-15);
  EXPECT_NEAR(c[2].imag(), -std::sqrt(3.0), 1e-15);
}

TEST(NonlinearEquations, NewtonKeepsItsLimitAndTarget) {
  auto f = [](double x) { return x * x; };
  auto df = [](double x) { return 2 * x; };
  linalg_errmsg = "No errors";
  // Goes in as the step limit and comes back as the number of steps taken; after a failure it
  // keeps the limit, as the check on five shows.
  int n = 50;
  EXPECT_NEAR(nonlinear_equations::newton(f, df, 1.0, 1e-12, &n, 2.0), std::sqrt(2.0), 1e-12);
  EXPECT_GT(n, 1);
  EXPECT_LT(n, 10);  // the steps taken
  // The target 2 is kept: the next call without one solves x^2 = 2 again.
  EXPECT_NEAR(nonlinear_equations::newton(f, df, 3.0, 1e-12), std::sqrt(2.0), 1e-12);
  int five = 5;
  // From 1000 each step roughly halves x, so five steps only reach about 31, far from 1.414. The
  // 0.0 is the failure value, not a root.
  EXPECT_EQ(nonlinear_equations::newton(f, df, 1000.0, 1e-12, &five), 0.0);  // too few steps
  EXPECT_EQ(linalg_errmsg,
            " Il Metodo di Newton non ha trovato la soluzione in n_max = 5 iterazioni. Il calcolo e' interrotto");
  EXPECT_EQ(five, 5);
  linalg_errmsg = "No errors";
  EXPECT_EQ(nonlinear_equations::newton(f, df, 1000.0, 1e-12), 0.0);  // the limit 5 is kept
  EXPECT_NE(linalg_errmsg, "No errors");
  linalg_errmsg = "No errors";
  // The derivative 2x vanishes at the starting point. The returned 0.0 equals the start as well,
  // so the message is the real check.
  EXPECT_EQ(nonlinear_equations::newton(f, df, 0.0, 1e-12), 0.0);  // zero derivative: reported
  EXPECT_EQ(linalg_errmsg, " Il Metodo di Newton ha trovato la derivata nulla. Il calcolo e' interrotto");
}

TEST(NonlinearEquations, Bisection) {
  auto f = [](double x) { return std::cos(x); };
  linalg_errmsg = "No errors";
  // The calls depend on their order: the second sets the target 0.5, and the third, giving none,
  // finds pi / 3 instead of pi / 2.
  EXPECT_NEAR(nonlinear_equations::bisection(f, 0.0, 3.0, 1e-12), M_PI / 2, 1e-11);
  EXPECT_NEAR(nonlinear_equations::bisection(f, 0.0, 3.0, 1e-12, 0.5), M_PI / 3, 1e-11);
  EXPECT_NEAR(nonlinear_equations::bisection(f, 0.0, 3.0, 1e-12), M_PI / 3, 1e-11);  // target kept
  EXPECT_EQ(linalg_errmsg, "No errors");
  // Over [0, 0.5] the cosine stays above 0.87, so there is no sign change. The explicit 0.0 also
  // replaces the kept target 0.5, which the last call needs to find its root at zero.
  EXPECT_EQ(nonlinear_equations::bisection(f, 0.0, 0.5, 1e-12, 0.0), 0.0);
  EXPECT_EQ(linalg_errmsg, " L`intervallo [a,b] o [b,a] non contiene una radice. Calcolo interrotto in bisection.");
  // A root at zero ends although no relative width can be reached there.
  EXPECT_NEAR(nonlinear_equations::bisection([](double x) { return x; }, -1.0, 3.0, 1e-12), 0.0, 1e-300);
}

TEST(Derivatives, CentralDifferences) {
  auto f = [](double x) { return std::sin(x); };
  EXPECT_NEAR(derivatives::df_dx(f, 1.0, 1.0), std::cos(1.0), 1e-9);
  EXPECT_NEAR(derivatives::df_dx(f, -1.0, 1.0), std::cos(-1.0), 1e-9);
  // The second difference divides by the square of the step, which magnifies rounding, hence the
  // looser tolerance than for df_dx.
  EXPECT_NEAR(derivatives::d2f_dx2(f, 1.0, 1.0), -std::sin(1.0), 1e-6);
  const std::vector<double> pp = {3.0};
  EXPECT_NEAR(derivatives::df_dx_pp([](double x, std::span<const double> p) { return p[0] * x * x; }, 2.0, 1.0, pp),
              12.0, 1e-8);
  auto g = [](std::span<const double> x) { return x[0] * x[0] * x[1]; };
  const std::vector<double> x = {2.0, 3.0}, ref = {1.0, 1.0};
  // For x0^2 * x1 at (2, 3) the gradient is (2 * 2 * 3, 2^2) = (12, 4), and the second derivatives
  // are 6, 4 and 0.
  const auto grad = derivatives::df_dxx(g, x, ref);
  EXPECT_NEAR(grad[0], 12.0, 1e-7);
  EXPECT_NEAR(grad[1], 4.0, 1e-7);
  const auto H = derivatives::d2f_dxx2(g, x, ref);
  EXPECT_NEAR(H(1, 1), 6.0, 1e-5);
  EXPECT_NEAR(H(1, 2), 4.0, 1e-5);
  EXPECT_NEAR(H(2, 1), 4.0, 1e-5);
  EXPECT_NEAR(H(2, 2), 0.0, 1e-5);
}

TEST(PackedFactorisation, DeterminantAndInverse) {
  // Order 2: marker, n, column 1 (row pivot, f11, f21), column 2 (row pivot, f12, f22), column pivots.
  int e = -1;
  // Both row pivots name their own step, so nothing is interchanged and the determinant is the
  // product of the diagonal factors, 2 * 3 = 6.
  std::vector<double> a = {1236, 2, 1, 2, 0.5, 2, 1, 3, 1, 2};
  EXPECT_DOUBLE_EQ(polygas_algebra::kdet(e, a), 6.0);
  EXPECT_EQ(e, 0);
  a[2] = 2;  // a row interchange at step 1
  EXPECT_DOUBLE_EQ(polygas_algebra::kdet(e, a), -6.0);
  a = {1236, 2, 1, 1e200, 0, 2, 0, 1e200, 1, 2};  // 1e400: scaled to a mantissa and a power of ten
  const double m = polygas_algebra::kdet(e, a);
  EXPECT_GT(m, 0.1);
  EXPECT_LE(m, 1.0);
  // The true value 1e400 exceeds the range of a double, so the exponent is reduced by 400 before
  // the mantissa is scaled back.
  EXPECT_NEAR(m * std::pow(10.0, e - 400), 1.0, 1e-12);
  // With the marker negated the result is zero, although the factors still stand in the array.
  a[0] = -1236;
  EXPECT_EQ(polygas_algebra::kdet(e, a), 0.0);
  linalg_errmsg = "No errors";
  a[0] = 17;
  EXPECT_EQ(polygas_algebra::kdet(e, a), 0.0);
  EXPECT_EQ(linalg_errmsg, "ERROR: MUST FACTOR WITH KFACT BEFORE COMPUTING DETERMINANT");

  // The leading zero means elimination cannot start without an interchange. Element (i, k) is at k
  // * 3 + i.
  const std::vector<double> orig = {0, 2, 1, 3, 1, 0, 1, 4, 2};  // column by column, lda 3
  // kvert overwrites its input with the inverse, so orig is kept for the product check; w is its
  // workspace.
  std::vector<double> inv = orig, w(6);
  polygas_algebra::kvert(inv, 3, 3, w);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += orig[k * 3 + i] * inv[j * 3 + k];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14);
    }
  linalg_errmsg = "No errors";
  std::vector<double> singular = {1, 2, 2, 4};
  polygas_algebra::kvert(singular, 2, 2, w);
  EXPECT_EQ(linalg_errmsg, "MATRIX HAS NO INVERSE");
}
