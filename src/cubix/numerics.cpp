// Root finders and small linear algebra of libCubix.
#include <algorithm>
#include <cmath>

#include "common/brent.hpp"
#include "common/lu.hpp"
#include "cubix/cubix_eos.hpp"

namespace cubix {

using common::brent;
using common::same_sign;

// The call can overwrite state[k], so the caller's value is saved first and put back afterwards. A
// failure also returns 0, so check err before reading 0 as a root.
double cx_delta(StateRoutine f, int& err, double* state, int k) {
  const double target = state[k];
  err = f(state[0], state[1], state[2], state[3], state[4], state[5], state[6]);
  const double computed = state[k];
  state[k] = target;
  return err == 0 ? target - computed : 0;
}

// Varies state[idx[0]] until the computed state[idx[1]] matches its stored value. The state is
// left at the last x tried, and a returned 0 means nothing unless err is 0.
double cx_brent_root(StateRoutine f, double x1, double x2, int& err, double* state, const int* idx) {
  auto eval = [&](double x, double& fx) {
    state[idx[0]] = x;
    fx = cx_delta(f, err, state, idx[1]);
    return err == 0;
  };
  double fa = 0, fb = 0;
  if (!eval(x1, fa)) return 0;
  if (fa == 0) return x1;
  if (!eval(x2, fb)) return 0;
  if (fb == 0) return x2;
  if (same_sign(fa, fb)) {
    err = 107;
    return 0;
  }
  return brent(eval, x1, x2, fa, fb, 0.0, err);
}

double cx_bracket2(Residual f, double x1, double x2, double tol, int& err) {
  auto eval = [&](double x, double& fx) {
    fx = f(x, err);
    // Code 28 still counts as a usable residual; any other nonzero code stops the search.
    return err == 0 || err == 28;
  };
  double fa = 0, fb = 0;
  if (!eval(x1, fa)) return 0;
  if (std::fabs(fa) < tol) return x1;
  if (!eval(x2, fb)) return 0;
  if (std::fabs(fb) < tol) return x2;
  if (same_sign(fa, fb)) {
    err = 107;
    return 0;
  }
  return brent(eval, x1, x2, fa, fb, tol, err);
}

void cx_findintervals(Residual f, double x1, double x2, int nsteps, double* lo, double* hi, int nwanted,
                      int& err) {
  const double h = (x2 - x1) / nsteps;
  double x = x1;
  int count = 0;
  double fprev = f(x1, err);
  for (int step = 1; step <= nsteps; ++step) {
    x += h;
    const double fcur = f(x, err);
    // With x1=0, x2=10 and nsteps=5, a sign change between 4 and 6 stores lo=4, hi=6. An exact
    // zero on an interior grid point satisfies this test for both adjoining steps.
    if (fprev * fcur <= 0) {
      lo[count] = x - h;
      hi[count] = x;
      ++count;
      if (count == nwanted) return;
    }
    fprev = fcur;
  }
  if (count < nwanted) err = 164;
}

void cx_lu_dcmp(int n, double* a, int* indx, double& d, int& err) {
  // Scratch space is fixed at nc, so n must not exceed it.
  double vv[cx_fluid_module::nc];
  err = common::lu_dcmp(n, a, indx, d, vv);
}

void cx_lu_bksb(int n, const double* a, const int* indx, double* b) { common::lu_bksb(n, a, indx, b); }

void cx_normalize_vec(int n, double* x) { common::normalize_vec(n, x); }

void cx_solution_vector(int n, double* a, double* x) {
  int indx[cx_fluid_module::nc];
  double d = 0;
  int err = 0;
  cx_lu_dcmp(n, a, indx, d, err);
  if (err != 0) {
    // A row of zeros: that row's unknown is free, so its unit vector spans the null space.
    for (int i = 0; i < n; ++i) {
      bool zero = true;
      for (int j = 0; j < n && zero; ++j) zero = a[i + j * n] == 0;
      if (zero) {
        for (int k = 0; k < n; ++k) x[k] = k == i ? 1 : 0;
        return;
      }
    }
  }
  // One inverse-iteration step: solving a nearly singular system from a uniform vector amplifies
  // the near-null direction, and normalizing then removes the scale.
  for (int i = 0; i < n; ++i) x[i] = 1e-10;
  cx_lu_bksb(n, a, indx, x);
  cx_normalize_vec(n, x);
}

void cx_determinant(int n, const double* a, double& det, int& err) {
  det = 1;
  double w[cx_fluid_module::nc * cx_fluid_module::nc];
  // Factoring overwrites its input, so work on a copy.
  std::copy(a, a + n * n, w);
  int indx[cx_fluid_module::nc];
  double d = 0;
  cx_lu_dcmp(n, w, indx, d, err);
  if (err != 0) return;
  // d carries the row-swap sign: d=-1 with diagonal 4, 3 gives -12.
  det = d;
  for (int i = 0; i < n; ++i) det *= w[i + i * n];
}

}  // namespace cubix
