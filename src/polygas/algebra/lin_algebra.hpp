#pragma once
// Small dense matrices: determinant, minors, inverse (orders 1 to 3) and the generalised
// vector product. Failures never stop the program: their text goes to linalg_errmsg and
// the result is 0 (the inverse is left unset).
#include <string>
#include <vector>

namespace lin_algebra {

// Status of the last inversion (and the failure texts of determinant, minor, vec_prod).
extern std::string linalg_errmsg;

inline bool linalg_ok() { return linalg_errmsg == "No errors"; }

// A rows x cols matrix stored column by column; (i, j) counted from 1.
struct Matrix {
  int rows = 0;
  int cols = 0;
  std::vector<double> a;
  Matrix() = default;
  Matrix(int r, int c) : rows(r), cols(c), a(static_cast<std::size_t>(r) * c, 0.0) {}
  double& operator()(int i, int j) { return a[static_cast<std::size_t>(j - 1) * rows + (i - 1)]; }
  double operator()(int i, int j) const { return a[static_cast<std::size_t>(j - 1) * rows + (i - 1)]; }
};

// A 2 x 2 matrix in column order: (1,1), (2,1), (1,2), (2,2). The Newton solvers use it
// so that a step allocates nothing.
struct Mat2 {
  double a11 = 0.0;
  double a21 = 0.0;
  double a12 = 0.0;
  double a22 = 0.0;
};

// Inverse of A; on failure linalg_errmsg holds the reason and the result means nothing.
Matrix inverse(const Matrix& A);
Mat2 inverse(const Mat2& A);

// Determinant (closed forms up to order 3); 0 with a text in linalg_errmsg otherwise.
double determinant(const Matrix& A);

// Determinant of A without row i and column j.
double minor(const Matrix& A, int i, int j);

// The n + 1 components orthogonal to the n rows of A (n x (n + 1)).
std::vector<double> vec_prod(const Matrix& A);

}  // namespace lin_algebra
