/*
 * Provides closed-form determinants and inverses for orders 1 to 3, and builds minors and the
 * generalised vector product on them. vec_prod calls minor, which calls determinant, so the order
 * limit carries through: minor works for orders 2 to 4 and vec_prod for 1 to 3 rows. Both inverse
 * overloads reset the shared status text on entry. The other functions write it only on failure,
 * so an earlier error stays visible until the next inversion.
 */
#include "polygas/algebra/lin_algebra.hpp"

#include "common/fortran_io.hpp"

namespace lin_algebra {

// linalg_ok compares against this exact text, so the initial value and the resets in both inverse
// overloads must stay identical to it.
std::string linalg_errmsg = "No errors";

namespace {

std::string not_implemented(int n, const char* where) {
  return " Matrix of size" + common::fio::fmt_i(n, 3) + " not implemented" + " In FUNCTION " + where +
         ", MODULE lin_algebra. STOP";
}

// Determinant by the closed forms; false for an order above 3.
bool closed_determinant(const Matrix& A, double& d) {
  switch (A.rows) {
    case 1:
      d = A(1, 1);
      return true;
    case 2:
      d = A(1, 1) * A(2, 2) - A(1, 2) * A(2, 1);
      return true;
    case 3:
      d = A(1, 1) * (A(2, 2) * A(3, 3) - A(2, 3) * A(3, 2)) - A(1, 2) * (A(2, 1) * A(3, 3) - A(2, 3) * A(3, 1)) +
          A(1, 3) * (A(2, 1) * A(3, 2) - A(2, 2) * A(3, 1));
      return true;
    default:
      d = 0.0;
      return false;
  }
}

}  // namespace

double determinant(const Matrix& A) {
  if (A.rows != A.cols) {
    linalg_errmsg = " Matrix A is not square. In FUNCTION determinant, MODULE lin_algebra. STOP";
    return 0.0;
  }
  double d = 0.0;
  // On an unsupported order d has been set to 0, which is what the caller receives along with the
  // text.
  if (!closed_determinant(A, d)) linalg_errmsg = not_implemented(A.rows, "determinant");
  return d;
}

Matrix inverse(const Matrix& A) {
  linalg_errmsg = "No errors";
  // The matrix starts filled with zeros, so each failure path below returns zeros in the shape of
  // A.
  Matrix r(A.rows, A.cols);
  if (A.rows != A.cols) {
    linalg_errmsg = " Matrix A is not square. In FUNCTION inverse, MODULE lin_algebra. STOP";
    return r;
  }
  const int n = A.rows;
  double d = 0.0;
  if (!closed_determinant(A, d)) {
    // Orders 0 and above 3 have no closed form here.
    linalg_errmsg = not_implemented(n, "inverse");
    return r;
  }
  // Only an exact zero counts as singular; a tiny determinant still goes on to the division.
  if (d == 0.0) {
    linalg_errmsg = " Matrix A is singular. In FUNCTION inverse, MODULE lin_algebra. STOP";
    return r;
  }
  if (n == 1) {
    r(1, 1) = 1.0 / d;
  } else if (n == 2) {
    // For rows (4, 2) and (1, 1), d = 2 and the inverse has rows (0.5, -1) and (-0.5, 2).
    r(1, 1) = A(2, 2) / d;
    r(1, 2) = -A(1, 2) / d;
    r(2, 1) = -A(2, 1) / d;
    r(2, 2) = A(1, 1) / d;
  } else {
    // These are the cofactors transposed, with the alternating sign absorbed into the order of the
    // two products; r(1, 2) therefore comes from the minor of element (2, 1).
    r(1, 1) = (A(2, 2) * A(3, 3) - A(2, 3) * A(3, 2)) / d;
    r(1, 2) = (A(1, 3) * A(3, 2) - A(1, 2) * A(3, 3)) / d;
    r(1, 3) = (A(1, 2) * A(2, 3) - A(1, 3) * A(2, 2)) / d;
    r(2, 1) = (A(2, 3) * A(3, 1) - A(2, 1) * A(3, 3)) / d;
    r(2, 2) = (A(1, 1) * A(3, 3) - A(1, 3) * A(3, 1)) / d;
    r(2, 3) = (A(1, 3) * A(2, 1) - A(1, 1) * A(2, 3)) / d;
    r(3, 1) = (A(2, 1) * A(3, 2) - A(2, 2) * A(3, 1)) / d;
    r(3, 2) = (A(1, 2) * A(3, 1) - A(1, 1) * A(3, 2)) / d;
    r(3, 3) = (A(1, 1) * A(2, 2) - A(1, 2) * A(2, 1)) / d;
  }
  return r;
}

Mat2 inverse(const Mat2& A) {
  linalg_errmsg = "No errors";
  Mat2 r;
  const double d = A.a11 * A.a22 - A.a12 * A.a21;
  if (d == 0.0) {
    linalg_errmsg = " Matrix A is singular. In FUNCTION inverse, MODULE lin_algebra. STOP";
    return r;
  }
  r.a11 = A.a22 / d;
  r.a12 = -A.a12 / d;
  r.a21 = -A.a21 / d;
  r.a22 = A.a11 / d;
  return r;
}

double minor(const Matrix& A, int i, int j) {
  if (A.rows != A.cols) {
    linalg_errmsg = " Matrix A is not square. in FUNCTION minor, MODULE lin_algebra STOP.";
    return 0.0;
  }
  const int n = A.rows;
  if (n < 1 || i < 1 || i > n || j < 1 || j > n) {
    linalg_errmsg = " Row or column outside the matrix. in FUNCTION minor, MODULE lin_algebra STOP.";
    return 0.0;
  }
  Matrix m(n - 1, n - 1);
  for (int c = 1, mc = 1; c <= n; ++c) {
    if (c == j) continue;
    for (int r = 1, mr = 1; r <= n; ++r) {
      if (r == i) continue;
      // The target indices advance only for rows and columns that are kept. For order 3 with i = 2
      // and j = 1, A(3, 2) lands in m(2, 1) and A(3, 3) in m(2, 2).
      m(mr++, mc) = A(r, c);
    }
    ++mc;
  }
  return determinant(m);
}

std::vector<double> vec_prod(const Matrix& A) {
  const int n = A.rows;
  if (A.cols != n + 1) {
    linalg_errmsg = " Inconsistent size of the vectors. in FUNCTION vec_prod, MODULE lin_algebra STOP.";
    return std::vector<double>(static_cast<std::size_t>(A.cols > 0 ? A.cols : 0), 0.0);
  }
  Matrix big(n + 1, n + 1);
  for (int k = 1; k <= n + 1; ++k) {
    // The row of ones only makes the matrix square; each minor below deletes row 1, so its values
    // never reach the result.
    big(1, k) = 1.0;
    for (int r = 1; r <= n; ++r) big(r + 1, k) = A(r, k);
  }
  std::vector<double> out(static_cast<std::size_t>(n + 1));
  // The dot product with a row of A equals a determinant with that row repeated, hence 0. Rows (1,
  // 0, 0) and (0, 1, 0) give (0, 0, 1).
  for (int k = 1; k <= n + 1; ++k) out[k - 1] = ((k % 2 == 1) ? 1.0 : -1.0) * minor(big, 1, k);
  return out;
}

}  // namespace lin_algebra
