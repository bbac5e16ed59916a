// L D L^T factorisation and solution of small symmetric systems (two variants:
// pivots or their reciprocals kept on the diagonal).
#include "chainpolar/equilibrium/ldl_module.hpp"

#include "common/ldlt.hpp"

namespace ldl_module {

namespace {

template <bool kReciprocal>
void factor_solve(int lda, int n, double* a, double* b, int mode) {
  if (n < 1) return;
  constexpr common::LdltOptions o{common::LdltOptions::Form::split, kReciprocal};
  auto at = [a, lda](int i, int j) -> double& { return a[i + lda * j]; };
  if (mode != 2) common::ldlt_factor(n, at, o);
  if (mode != 1) common::ldlt_solve(n, at, b, o);
}

}  // namespace

void ldldec2(int lda, int n, double* a, double* b, int mode) { factor_solve<false>(lda, n, a, b, mode); }
void ldldec(int lda, int n, double* a, double* b, int mode) { factor_solve<true>(lda, n, a, b, mode); }

}  // namespace ldl_module
