// L D L^T factorisation and solution of small symmetric systems (two variants:
// pivots or their reciprocals kept on the diagonal).
#include "chainpolar/ldl_module.hpp"

namespace ldl_module {

namespace {

template <bool kReciprocal>
void factor_solve(int lda, int n, double* a, double* b, int mode) {
  if (n < 1) return;
  auto at = [a, lda](int i, int j) -> double& { return a[i + lda * j]; };
  if (mode != 2) {
    for (int k = 0; k < n; ++k) {
      // Column k from the diagonal down: A_jk - sum_i l_ki d_i l_ji.
      if (k >= 1)
        for (int j = k; j < n; ++j) {
          double s = at(j, k);
          for (int i = 0; i < k; ++i) s -= at(i, k) * at(j, i);
          at(j, k) = s;
        }
      if (kReciprocal || k < n - 1) {
        const double r = 1 / at(k, k);
        for (int j = k + 1; j < n; ++j) at(k, j) = at(j, k) * r;
        if (kReciprocal) at(k, k) = r;
      }
    }
  }
  if (mode == 1) return;
  // Forward substitution with the unit lower factor (multipliers above the diagonal).
  for (int k = 1; k < n; ++k) {
    double s = b[k];
    for (int i = 0; i < k; ++i) s -= at(i, k) * b[i];
    b[k] = s;
  }
  // Back substitution with D L^T (l_jk d_k below the diagonal).
  for (int k = n - 1; k >= 0; --k) {
    double s = b[k];
    for (int j = k + 1; j < n; ++j) s -= at(j, k) * b[j];
    b[k] = kReciprocal ? s * at(k, k) : s / at(k, k);
  }
}

}  // namespace

void ldldec2(int lda, int n, double* a, double* b, int mode) { factor_solve<false>(lda, n, a, b, mode); }
void ldldec(int lda, int n, double* a, double* b, int mode) { factor_solve<true>(lda, n, a, b, mode); }

}  // namespace ldl_module
