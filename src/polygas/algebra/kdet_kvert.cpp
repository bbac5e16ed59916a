/*
 * Evaluates the determinant of a matrix that is already factorised and packed, and inverts a
 * square matrix in its own storage. The two routines are independent, but both report failure
 * through the shared linalg_errmsg. Neither resets that text on success, so a caller that tests it
 * must clear it beforehand.
 */
#include "polygas/algebra/kdet_kvert.hpp"

#include <cmath>
#include <utility>

#include "polygas/algebra/lin_algebra.hpp"

namespace polygas_algebra {

double kdet(int& e, std::span<const double> a) {
  e = 0;
  if (a.size() < 2 || std::fabs(a[0]) != 1236.0) {
    lin_algebra::linalg_errmsg = "ERROR: MUST FACTOR WITH KFACT BEFORE COMPUTING DETERMINANT";
    return 0.0;
  }
  // A negative marker means a singular matrix, a valid result of 0 that sets no error text.
  if (a[0] < 0.0) return 0.0;
  const int n = static_cast<int>(a[1]);
  // For n = 3 this is 2 + 3 * 5 = 17: two header values, three columns of four, and three column
  // pivot indices.
  const std::size_t need = 2 + static_cast<std::size_t>(n > 0 ? n : 0) * (n + 2);
  if (n < 1 || a.size() < need) {
    lin_algebra::linalg_errmsg = "ERROR: MUST FACTOR WITH KFACT BEFORE COMPUTING DETERMINANT";
    return 0.0;
  }
  // 0-based positions of the 1-based layout.
  auto col = [n](int j) { return static_cast<std::size_t>(2 + (j - 1) * (n + 1)); };
  if (n == 1) return a[col(1) + 1];
  // Rescaling by powers of two changes only the binary exponent, so keeping the product in range
  // costs no accuracy; c counts the factors of 2^64 taken out.
  const double big = std::ldexp(1.0, 64);
  const double small = std::ldexp(1.0, -64);
  double p = 1.0;
  int c = 0;
  bool scaled = false;
  for (int j = 1; j <= n; ++j) {
    p *= a[col(j) + j];
    const int row_pivot = static_cast<int>(a[col(j)]);
    const int col_pivot = static_cast<int>(a[col(n + 1) + (j - 1)]);
    if (row_pivot > j || col_pivot > j) p = -p;
    while (std::fabs(p) >= big) {
      p *= small;
      ++c;
      scaled = true;
    }
    // Without the test for zero, a zero product would keep this loop running forever.
    while (p != 0.0 && std::fabs(p) <= small) {
      p *= big;
      --c;
      scaled = true;
    }
  }
  // An unscaled product is returned as it stands with e = 0, so the result is a mantissa in (0.1,
  // 1] only after scaling.
  if (!scaled || p == 0.0) return p;
  const double log10_2 = 0.3010299956639812;
  // With p = 1 and c = 1, l is about 19.27, so e = 20 and m is about 0.184, that is 2^64 =
  // 0.184e20.
  const double l = std::log10(std::fabs(p)) + 64.0 * c * log10_2;
  e = static_cast<int>(std::floor(l)) + 1;
  double m = std::pow(10.0, l - e);
  if (m <= 0.1) {  // rounding next to an exact power of ten
    m *= 10.0;
    --e;
  } else if (m > 1.0) {
    m /= 10.0;
    ++e;
  }
  return p < 0.0 ? -m : m;
}

// Bad dimensions or short spans leave a unchanged, while a zero pivot for n above 1 fills the n x
// n block with zeros. Elements between n and lda in a column are never touched.
void kvert(std::span<double> a, int lda, int n, std::span<double> w) {
  if (n < 1 || lda < n || a.size() < static_cast<std::size_t>(lda) * (n - 1) + n ||
      w.size() < 2 * static_cast<std::size_t>(n)) {
    lin_algebra::linalg_errmsg = "MATRIX HAS NO INVERSE";
    return;
  }
  auto at = [&](int i, int j) -> double& { return a[static_cast<std::size_t>(j) * lda + i]; };
  if (n == 1) {
    if (at(0, 0) == 0.0) {
      lin_algebra::linalg_errmsg = "MATRIX HAS NO INVERSE";
      return;
    }
    at(0, 0) = 1.0 / at(0, 0);
    return;
  }
  for (int k = 0; k < n; ++k) {
    // Complete pivoting over the remaining submatrix.
    int pr = k, pc = k;
    double best = 0.0;
    for (int j = k; j < n; ++j)
      for (int i = k; i < n; ++i)
        if (std::fabs(at(i, j)) > best) {
          best = std::fabs(at(i, j));
          pr = i;
          pc = j;
        }
    if (best == 0.0) {
      lin_algebra::linalg_errmsg = "MATRIX HAS NO INVERSE";
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) at(i, j) = 0.0;
      return;
    }
    // The pivot positions are kept as doubles, rows in the first n elements of w and columns in
    // the next n, for the final unscrambling.
    w[k] = pr;
    w[n + k] = pc;
    if (pr != k)
      for (int j = 0; j < n; ++j) std::swap(at(k, j), at(pr, j));
    if (pc != k)
      for (int i = 0; i < n; ++i) std::swap(at(i, k), at(i, pc));
    const double piv = at(k, k);
    // Column k of the matrix is finished with, so its storage takes the inverse's column. Setting
    // the pivot to 1 before the division leaves 1 / piv here; a pivot of 2 becomes 0.5.
    at(k, k) = 1.0;
    for (int j = 0; j < n; ++j) at(k, j) /= piv;
    for (int i = 0; i < n; ++i) {
      if (i == k) continue;
      const double f = at(i, k);
      // Cleared first so that the subtraction leaves -f / piv; f = 4 and a pivot of 2 give -2.
      at(i, k) = 0.0;
      for (int j = 0; j < n; ++j) at(i, j) -= f * at(k, j);
    }
  }
  // Undo the interchanges in reverse order: a row swap becomes a column swap of the
  // inverse and a column swap a row swap.
  for (int k = n - 1; k >= 0; --k) {
    const int pr = static_cast<int>(w[k]);
    const int pc = static_cast<int>(w[n + k]);
    if (pr != k)
      for (int i = 0; i < n; ++i) std::swap(at(i, k), at(i, pr));
    if (pc != k)
      for (int j = 0; j < n; ++j) std::swap(at(k, j), at(pc, j));
  }
}

}  // namespace polygas_algebra
