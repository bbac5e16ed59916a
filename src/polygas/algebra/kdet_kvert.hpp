#pragma once
// Determinant of a packed LU factorisation and in-place Gauss-Jordan inversion.
// Failures never stop the program: their text goes to lin_algebra::linalg_errmsg and
// the result is 0.
#include <span>

namespace polygas_algebra {

// Determinant of the factorisation packed in a (1-based layout: a(1) the marker 1236,
// negative when singular; a(2) the order n; per column j the pivot row index at
// a(3 + (j-1)(n+1)) followed by the n factor elements; then the n column pivot indices).
// Returns the mantissa; e receives the power of ten (0 when no scaling occurred).
double kdet(int& e, std::span<const double> a);

// Inverts the n x n matrix a (leading dimension lda) in place by Gauss-Jordan elimination
// with complete pivoting; w is a work vector of at least 2n elements.
void kvert(std::span<double> a, int lda, int n, std::span<double> w);

}  // namespace polygas_algebra
