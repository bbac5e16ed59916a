#pragma once
// Interpolation kernels: polynomial fits in two variables solved as dense linear
// systems by LU factorisation (LAPACK dgetrf/dgetrs), and the Shepard weighted
// mean. Coefficient 1 + i + (d+1) j multiplies x^i y^j (d = 3, 2, 1 for the
// bicubic, biquadratic and bilinear kinds).
#include <span>

namespace intlib {

// A (n x 16, column-major, leading dimension n) := the bicubic basis at the n
// points, then its LU factors with pivots ipiv (n = 16). Returns dgetrf's status:
// > 0 for a singular basis matrix.
int bicubic_int_1(int n, const double* x, const double* y, double* a, int* ipiv);
// The bicubic through the values f at the fit points of a, ipiv (left by
// bicubic_int_1 and kept unchanged), evaluated at (x, y).
double bicubic_int_2(int n, const double* a, const int* ipiv, double x, double y, const double* f);

// sum w f / sum w.
double shepard(std::span<const double> w, std::span<const double> f);

// Coefficients c of the polynomial through the given points (solved in their own
// saved work storage). bicubic1: values and the derivatives d/dx, d/dy, d2/dxdy at
// 4 points; bicubic2: values at 16 points; biquadratic: 9; bilinear: 4.
void bicubic1(const double* x, const double* y, const double* f, const double* fx, const double* fy,
              const double* fxy, double* c);
void bicubic2(const double* x, const double* y, const double* f, double* c);
void biquadratic(const double* x, const double* y, const double* f, double* c);
void bilinear(const double* x, const double* y, const double* f, double* c);

}  // namespace intlib
