#pragma once
// Crout's LU decomposition with implicit partial pivoting on a column-major n x n
// matrix, its substitution and the unit-length scaling, shared by the critical-point
// codes of the model libraries.
#include <algorithm>
#include <cmath>

namespace common {

// A in place by its LU factors; indx(j) the pivot row of column j (0-based); d the
// parity of the row swaps (+1 or -1). Among equal scaled pivot candidates the last
// row wins; an exact zero pivot becomes 1e-20. Returns 0, or 310 for a row of zeros,
// found before anything is changed (A and indx then untouched, d = 1). vv: n doubles
// of work.
inline int lu_dcmp(int n, double* a, int* indx, double& d, double* vv) {
  d = 1;
  for (int i = 0; i < n; ++i) {
    double big = 0;
    for (int j = 0; j < n; ++j) big = std::max(big, std::fabs(a[i + j * n]));
    if (big == 0) return 310;
    vv[i] = 1 / big;
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < j; ++i) {
      double sum = a[i + j * n];
      for (int k = 0; k < i; ++k) sum -= a[i + k * n] * a[k + j * n];
      a[i + j * n] = sum;
    }
    double big = 0;
    int imax = j;
    for (int i = j; i < n; ++i) {
      double sum = a[i + j * n];
      for (int k = 0; k < j; ++k) sum -= a[i + k * n] * a[k + j * n];
      a[i + j * n] = sum;
      const double dum = vv[i] * std::fabs(sum);
      if (dum >= big) {  // among equal candidates the last one wins
        big = dum;
        imax = i;
      }
    }
    if (j != imax) {
      for (int k = 0; k < n; ++k) std::swap(a[imax + k * n], a[j + k * n]);
      d = -d;
      vv[imax] = vv[j];
    }
    indx[j] = imax;
    if (a[j + j * n] == 0) a[j + j * n] = 1e-20;
    if (j < n - 1) {
      const double dum = 1 / a[j + j * n];
      for (int i = j + 1; i < n; ++i) a[i + j * n] *= dum;
    }
  }
  return 0;
}

// Solves A x = b with the factors of lu_dcmp; b in as right-hand side, out as x.
// Leading zeros of the permuted right-hand side are skipped in the forward pass.
inline void lu_bksb(int n, const double* a, const int* indx, double* b) {
  int ii = -1;
  for (int i = 0; i < n; ++i) {
    const int ip = indx[i];
    double sum = b[ip];
    b[ip] = b[i];
    if (ii >= 0) {
      for (int j = ii; j < i; ++j) sum -= a[i + j * n] * b[j];
    } else if (sum != 0) {
      ii = i;
    }
    b[i] = sum;
  }
  for (int i = n - 1; i >= 0; --i) {
    double sum = b[i];
    for (int j = i + 1; j < n; ++j) sum -= a[i + j * n] * b[j];
    b[i] = sum / a[i + i * n];
  }
}

// x scaled to unit Euclidean length (a zero vector is not guarded against).
inline void normalize_vec(int n, double* x) {
  double s = 0;
  for (int i = 0; i < n; ++i) s += x[i] * x[i];
  s = std::sqrt(s);
  for (int i = 0; i < n; ++i) x[i] /= s;
}

}  // namespace common
