#pragma once
// A = L D L^T without pivoting, in place, for the small symmetric systems of the
// flash minimisers of libCubix and PCP-SAFT. The matrix is reached through
// `at(i, j)`, a reference to element (i, j) (0-based); the factorisation reads
// only the lower triangle with the diagonal. Pivots are used as they come (a
// negative one too); a zero pivot gives non-finite values.
//
// The two libraries store and form the factors in different ways, which round
// differently; `LdltOptions` keeps each one's, so that their answers do not
// change:
// - `unit_lower` (libCubix): below the diagonal the unit factor l_jk, on the
//   diagonal 1/d_k. d_j = A_jj - sum_k l_jk^2 / (1/d_k), l_ij = (A_ij - sum_k
//   l_ik l_jk / (1/d_k)) (1/d_j). The solve substitutes forward with l, scales
//   by 1/d, then substitutes backward with l.
// - `split` (PCP-SAFT): below the diagonal l_jk d_k, above it the multipliers
//   l_kj, on the diagonal d_k, or 1/d_k with `reciprocal`. Column k is A_jk -
//   sum_i l_ik (l_ji d_i); the solve substitutes forward with the multipliers,
//   then backward with l_jk d_k, dividing by d_k (multiplying by 1/d_k).
#include <cmath>

namespace common {

struct LdltOptions {
  enum class Form { unit_lower, split };
  Form form = Form::split;
  // split: the diagonal holds 1/d_k rather than d_k (unit_lower always does).
  bool reciprocal = true;
};

// Factorises A in place. True when every pivot is positive with a finite
// reciprocal.
template <class At>
bool ldlt_factor(int n, At&& at, const LdltOptions& o) {
  bool pd = true;
  if (o.form == LdltOptions::Form::unit_lower) {
    for (int j = 0; j < n; ++j) {
      double djj = at(j, j);
      for (int k = 0; k < j; ++k) {
        const double ljk = at(j, k);
        djj -= ljk * ljk / at(k, k);
      }
      for (int i = j + 1; i < n; ++i) {
        double s = at(i, j);
        for (int k = 0; k < j; ++k) s -= at(i, k) * at(j, k) / at(k, k);
        at(i, j) = s;  // l_ij d_j until scaled below
      }
      const double r = 1.0 / djj;
      at(j, j) = r;
      for (int i = j + 1; i < n; ++i) at(i, j) *= r;
      if (!(r > 0) || !std::isfinite(r)) pd = false;
    }
    return pd;
  }
  for (int k = 0; k < n; ++k) {
    // Column k from the diagonal down: A_jk - sum_i l_ik (l_ji d_i).
    if (k >= 1)
      for (int j = k; j < n; ++j) {
        double s = at(j, k);
        for (int i = 0; i < k; ++i) s -= at(i, k) * at(j, i);
        at(j, k) = s;
      }
    if (o.reciprocal || k < n - 1) {
      const double r = 1 / at(k, k);
      for (int j = k + 1; j < n; ++j) at(k, j) = at(j, k) * r;
      if (o.reciprocal) at(k, k) = r;
      if (!(r > 0) || !std::isfinite(r)) pd = false;
    } else if (!(at(k, k) > 0) || !std::isfinite(1 / at(k, k))) {
      pd = false;
    }
  }
  return pd;
}

// Solves A x = b with the factors of ldlt_factor (the same options); b receives x.
template <class At>
void ldlt_solve(int n, At&& at, double* b, const LdltOptions& o) {
  if (o.form == LdltOptions::Form::unit_lower) {
    for (int j = 0; j < n; ++j)
      for (int i = j + 1; i < n; ++i) b[i] -= at(i, j) * b[j];
    for (int i = 0; i < n; ++i) b[i] *= at(i, i);
    for (int j = n - 1; j >= 0; --j)
      for (int i = j + 1; i < n; ++i) b[j] -= at(i, j) * b[i];
    return;
  }
  for (int k = 1; k < n; ++k) {
    double s = b[k];
    for (int i = 0; i < k; ++i) s -= at(i, k) * b[i];
    b[k] = s;
  }
  for (int k = n - 1; k >= 0; --k) {
    double s = b[k];
    for (int j = k + 1; j < n; ++j) s -= at(j, k) * b[j];
    b[k] = o.reciprocal ? s * at(k, k) : s / at(k, k);
  }
}

}  // namespace common
