#pragma once
// A = L D L^T without pivoting, in place, for the small symmetric systems of the
// flash solvers. The matrix is column-major with leading dimension lda, element
// (i, j) (0-based) at a[i + lda j]; only the lower triangle with the diagonal is
// read. After the factorisation the diagonal holds the pivots d_k (ldldec2) or
// their reciprocals 1/d_k (ldldec), the entries below it l_jk d_k and those above
// it the multipliers l_jk. Pivots are used as they come (a negative one too); a
// zero pivot gives non-finite values and no report. b holds the right-hand side
// and receives the solution.
//
// mode 1: factorise only; 2: solve with a matrix factorised by an earlier call of
// the same variant; any other value: factorise, then solve. n < 1 changes nothing.
namespace ldl_module {

void ldldec2(int lda, int n, double* a, double* b, int mode);
void ldldec(int lda, int n, double* a, double* b, int mode);

}  // namespace ldl_module
