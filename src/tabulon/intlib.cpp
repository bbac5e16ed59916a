/*
 * Fits polynomials in x and y through given points by solving small dense systems with LAPACK, and
 * offers a weighted mean beside them. bicubic_int_1 factors a matrix that bicubic_int_2 can reuse
 * for many value sets, so it has to run first. The other fits do both steps in one call and use
 * file-level workspaces that each call overwrites, so two calls of the same fit must not overlap.
 */
#include "tabulon/intlib.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "tabulon/tables.hpp"

extern "C" {
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
// Fortran routines take their arguments by address, and trans_len is the hidden length of the
// character argument.
void dgetrs_(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda, const int* ipiv,
             double* b, const int* ldb, int* info, std::size_t trans_len);
}

namespace intlib {

namespace {

// Solves the square system a c = b in place (b becomes c); the status is not looked at.
void solve(int n, double* a, int* ipiv, double* b) {
  // The factors replace a and the row swaps go to ipiv, so the caller's matrix is gone afterwards.
  int info = 0;
  const int one = 1;
  dgetrf_(&n, &n, a, &n, ipiv, &info);
  dgetrs_("N", &n, &one, a, &n, ipiv, b, &n, &info, 1);
}

// Row k of the basis of degree d at (x, y) into a (leading dimension lda).
void basis_row(int d, double x, double y, double* a, int lda, int k) {
  double yj = 1.0;
  for (int j = 0; j <= d; ++j) {
    double xi = yj;
    for (int i = 0; i <= d; ++i) {
      // Column-major storage: the term x^i * y^j sits in column i + (d + 1) * j, so for d = 3 the
      // term x^2 * y is column 6.
      a[k + static_cast<std::ptrdiff_t>(i + (d + 1) * j) * lda] = xi;
      xi *= x;
    }
    yj *= y;
  }
}

template <int N>
struct Work {
  std::array<double, N * N> aa{};
  std::array<double, N> bb{};
  std::array<int, N> ipiv{};
};
Work<16> w_bicubic1, w_bicubic2;
Work<9> w_biquadratic;
Work<4> w_bilinear;

// N must equal (D + 1)^2 for the system to be square. The values are copied first because solve
// writes the coefficients over them.
template <int N, int D>
void fit_values(Work<N>& w, const double* x, const double* y, const double* f, double* c) {
  for (int k = 0; k < N; ++k) basis_row(D, x[k], y[k], w.aa.data(), N, k);
  std::copy_n(f, N, w.bb.begin());
  solve(N, w.aa.data(), w.ipiv.data(), w.bb.data());
  std::copy_n(w.bb.begin(), N, c);
}

double ipow(double x, int p) {
  double r = 1.0;
  for (int k = 0; k < p; ++k) r *= x;
  return r;
}

}  // namespace

// The cubic basis has 16 terms, so a square system needs n = 16. The nonzero info that dgetrf
// gives for a singular matrix is returned to the caller.
int bicubic_int_1(int n, const double* x, const double* y, double* a, int* ipiv) {
  for (int k = 0; k < n; ++k) basis_row(3, x[k], y[k], a, n, k);
  int info = 0;
  dgetrf_(&n, &n, a, &n, ipiv, &info);
  if (kinds::debug && info != 0) std::printf(" DGETRF: Info on linear system solving, info = %d\n", info);
  return info;
}

// Works on a copy of f, leaving a, ipiv and f unchanged for the next call; n must not exceed the
// 16 entries of b.
double bicubic_int_2(int n, const double* a, const int* ipiv, double x, double y, const double* f) {
  std::array<double, 16> b{};
  std::copy_n(f, std::min(n, 16), b.begin());
  int info = 0;
  const int one = 1;
  dgetrs_("N", &n, &one, a, &n, ipiv, b.data(), &n, &info, 1);
  if (kinds::debug && info != 0) std::printf(" DGETRS: Info on linear system solving, info = %d\n", info);
  double p[4];
  // Sums the powers of y by Horner's rule for each power of x, then combines the four sums in x.
  for (int i = 0; i < 4; ++i) p[i] = b[i] + y * (b[4 + i] + y * (b[8 + i] + y * b[12 + i]));
  return p[0] + x * p[1] + x * x * (p[2] + x * p[3]);
}

// Weights {1, 3} and values {10, 20} give 70 / 4 = 17.5. w must be at least as long as f, and its
// sum must not be zero.
double shepard(std::span<const double> w, std::span<const double> f) {
  double num = 0.0, den = 0.0;
  for (std::size_t i = 0; i < f.size(); ++i) num += w[i] * f[i];
  for (double wi : w) den += wi;
  return num / den;
}

// Four points with a value, two slopes and a cross derivative each give the 16 equations, stored
// in blocks of four rows in that order. For the term x^2 * y at (3, 5), the x-slope row holds 2 *
// 3 * 5 = 30.
void bicubic1(const double* x, const double* y, const double* f, const double* fx, const double* fy,
              const double* fxy, double* c) {
  auto& w = w_bicubic1;
  for (int pt = 0; pt < 4; ++pt) {
    for (int j = 0; j <= 3; ++j)
      for (int i = 0; i <= 3; ++i) {
        const std::ptrdiff_t col = static_cast<std::ptrdiff_t>(i + 4 * j) * 16;
        const double X = x[pt], Y = y[pt];
        w.aa[pt + col] = ipow(X, i) * ipow(Y, j);
        w.aa[4 + pt + col] = i > 0 ? i * ipow(X, i - 1) * ipow(Y, j) : 0.0;
        w.aa[8 + pt + col] = j > 0 ? j * ipow(X, i) * ipow(Y, j - 1) : 0.0;
        w.aa[12 + pt + col] = i > 0 && j > 0 ? i * j * ipow(X, i - 1) * ipow(Y, j - 1) : 0.0;
      }
    w.bb[pt] = f[pt];
    w.bb[4 + pt] = fx[pt];
    w.bb[8 + pt] = fy[pt];
    w.bb[12 + pt] = fxy[pt];
  }
  solve(16, w.aa.data(), w.ipiv.data(), w.bb.data());
  std::copy_n(w.bb.begin(), 16, c);
}

void bicubic2(const double* x, const double* y, const double* f, double* c) {
  fit_values<16, 3>(w_bicubic2, x, y, f, c);
}

void biquadratic(const double* x, const double* y, const double* f, double* c) {
  fit_values<9, 2>(w_biquadratic, x, y, f, c);
}

void bilinear(const double* x, const double* y, const double* f, double* c) { fit_values<4, 1>(w_bilinear, x, y, f, c); }

}  // namespace intlib
