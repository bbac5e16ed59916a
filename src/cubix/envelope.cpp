// The phase envelope of a mixture: traced once at set-up by Newton continuation in
// X = (ln K_1 .. ln K_n, ln T, ln P) (T in K, P in bar), cleaned up, given its
// cricondenbar and cricondentherm and the mixture critical point, and stored for
// the bubble- and dew-point solvers, which start from points interpolated on it.
//
// Indices are 0-based in the code: component i of a point is X[i] (i < n), ln T is
// X[n], ln P is X[n + 1]; a "specified index" names the component held fixed. Point
// numbers of the store (npnt, vap_idx, idx_cp) keep the store's 1-based meaning:
// point j is column pnt_arr[j - 1]. vap_idx = 0: bubble pass alone; 1: dew pass
// alone; k > 1: points k..npnt are the dew pass's section of a joined list.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/neville.hpp"
#include "cubix/cubix_state.hpp"

using cubix::cx;
using cx_fluid_module::nc;

namespace cx_phaseenv {

namespace {



Store& st() { return cx.phaseenv; }
double* col(int j) { return st().pnt_arr[j - 1]; }
double* tan_col(int j) { return st().dpnt_arr[j - 1]; }

void copy_point(int to, int from) {
  std::memcpy(st().pnt_arr[to - 1], st().pnt_arr[from - 1], sizeof(st().pnt_arr[0]));
  std::memcpy(st().dpnt_arr[to - 1], st().dpnt_arr[from - 1], sizeof(st().dpnt_arr[0]));
}

}  // namespace

// ---------------------------------------------------------------- numerics

double polint(const double* xa, const double* ya, int m, double x, double& dy) {
  double y = 0;
  common::neville<8, 1>(xa, m, x, 1, [ya](int i, int) { return ya[i]; }, [&](int, double v, double e) {
    y = v;
    dy = e;
  });
  return y;
}

namespace {

// polint with m = 4 for the nv variables of the rows row[0..3] at once, the first nneg
// values of a row negated where neg says so (out[v] is polint(xa, column v, 4, x)).
void polint4(const double* xa, const double* const* row, const bool* neg, int nneg, int nv, double x,
             double* out) {
  common::neville<4, nr>(
      xa, 4, x, nv, [&](int i, int v) { return neg[i] && v < nneg ? -row[i][v] : row[i][v]; },
      [out](int v, double y, double) { out[v] = y; });
}

}  // namespace

void value(int i, double t, const double A[4][nr], double& f, double& df) {
  f = ((A[3][i] * t + A[2][i]) * t + A[1][i]) * t + A[0][i];
  df = (3 * A[3][i] * t + 2 * A[2][i]) * t + A[1][i];
}

namespace {

// The factorisation and the solve below for a size M known when compiling (M > 0) or
// given at run time (M = 0, m): the same operations in the same order, which the
// compiler lays out without loop counters for the few sizes of small mixtures.
template <int M>
void lu_sized(int m_run, double* a, int* ipiv) {
  const int m = M > 0 ? M : m_run;
  for (int k = 0; k < m; ++k) {
    // The first row of largest magnitude, chosen without a branch per row (the
    // largest magnitude so far held as a value).
    int p = k;
    double big = std::fabs(a[k + k * m]);
    for (int i = k + 1; i < m; ++i) {
      const double v = std::fabs(a[i + k * m]);
      const bool larger = v > big;
      p = larger ? i : p;
      big = larger ? v : big;
    }
    ipiv[k] = p;
    if (p != k)
      for (int j = 0; j < m; ++j) std::swap(a[k + j * m], a[p + j * m]);
    const double r = 1.0 / a[k + k * m];
    a[k + k * m] = r;
    // The multipliers also in local storage, which no column of a can overlap.
    double l[nr];
    for (int i = k + 1; i < m; ++i) l[i] = a[i + k * m] *= r;
    for (int j = k + 1; j < m; ++j) {
      const double akj = a[k + j * m];
      if (akj != 0)
        for (int i = k + 1; i < m; ++i) a[i + j * m] -= l[i] * akj;
    }
  }
}

template <int M>
void back_sized(int m_run, const double* a, const int* ipiv, double* b) {
  const int m = M > 0 ? M : m_run;
  // Solved in local storage, which a cannot overlap.
  double x[nr];
  for (int k = 0; k < m; ++k) x[k] = b[k];
  for (int k = 0; k < m - 1; ++k)
    if (ipiv[k] != k) std::swap(x[k], x[ipiv[k]]);
  for (int k = 0; k < m; ++k) {
    const double xk = x[k];
    for (int i = k + 1; i < m; ++i) x[i] -= a[i + k * m] * xk;
  }
  for (int k = m - 1; k >= 0; --k) {
    double s = x[k];
    for (int j = k + 1; j < m; ++j) s -= a[k + j * m] * x[j];
    x[k] = s * a[k + k * m];
  }
  for (int k = 0; k < m; ++k) b[k] = x[k];
}

}  // namespace

void lu(int m, double* a, int* ipiv) {
  switch (m) {
    case 3: return lu_sized<3>(m, a, ipiv);
    case 4: return lu_sized<4>(m, a, ipiv);
    case 5: return lu_sized<5>(m, a, ipiv);
    case 6: return lu_sized<6>(m, a, ipiv);
    case 7: return lu_sized<7>(m, a, ipiv);
    case 8: return lu_sized<8>(m, a, ipiv);
    case 9: return lu_sized<9>(m, a, ipiv);
    case 10: return lu_sized<10>(m, a, ipiv);
    case 11: return lu_sized<11>(m, a, ipiv);
    case 12: return lu_sized<12>(m, a, ipiv);
    default: return lu_sized<0>(m, a, ipiv);
  }
}

void back(int m, const double* a, const int* ipiv, double* b) {
  switch (m) {
    case 3: return back_sized<3>(m, a, ipiv, b);
    case 4: return back_sized<4>(m, a, ipiv, b);
    case 5: return back_sized<5>(m, a, ipiv, b);
    case 6: return back_sized<6>(m, a, ipiv, b);
    case 7: return back_sized<7>(m, a, ipiv, b);
    case 8: return back_sized<8>(m, a, ipiv, b);
    case 9: return back_sized<9>(m, a, ipiv, b);
    case 10: return back_sized<10>(m, a, ipiv, b);
    case 11: return back_sized<11>(m, a, ipiv, b);
    case 12: return back_sized<12>(m, a, ipiv, b);
    default: return back_sized<0>(m, a, ipiv, b);
  }
}

// ---------------------------------------------------------------- equations

void newton_prepare(int n, const double* z, double beta, const double* X, int phase_x, int phase_y, int spec,
                    double* J, double* F, int& type_x, int& type_y, int& err) {
  const int m = n + 2;
  double K[nc], x[nc], y[nc], dx[nc], dy[nc];
  const double T = std::exp(X[n]), P = std::exp(X[n + 1]);
  // Where every dx_j (dy_j) is zero (the feed phase of a bubble (dew) point, beta 0
  // (1)), the terms nx_ij dx_j (ny_ij dy_j) of J are zeros of either sign as long as nx
  // (ny) is finite, and adding or subtracting them changes no entry: 1 or 0 + ny_ij dy_j
  // is never -0. The fugacity routine then need not form that phase's mole-number
  // derivatives once it has shown them finite.
  bool x_zero = true, y_zero = true;
  x[0] = y[0] = 0;  // for the compiler, which cannot see that the loop writes every x_i, y_i
  for (int i = 0; i < n; ++i) {
    K[i] = std::exp(X[i]);
    const double D = 1 - beta + beta * K[i];
    x[i] = z[i] / D;
    y[i] = K[i] * x[i];
    dx[i] = -beta * z[i] * K[i] / (D * D);
    dy[i] = (1 - beta) * z[i] * K[i] / (D * D);
    x_zero = x_zero && dx[i] == 0;
    y_zero = y_zero && dy[i] == 0;
  }
  double lx[nc], tx[nc], px[nc], nx[nc * nc], ly[nc], ty[nc], py[nc], ny[nc * nc];
  bool x_unused = false, y_unused = false;
  err = 0;
  cx_eos_bridge::fugacoeff(6, phase_x, n, x, T, P, lx, tx, px, nx, type_x, err, x_zero ? &x_unused : nullptr);
  if (err != 0) return;
  cx_eos_bridge::fugacoeff(6, phase_y, n, y, T, P, ly, ty, py, ny, type_y, err, y_zero ? &y_unused : nullptr);
  if (err != 0) return;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    F[i] = X[i] + ly[i] - lx[i];
    sum += y[i] - x[i];
  }
  F[n] = sum;
  F[n + 1] = 0;
  for (int j = 0; j < n; ++j) {
    if (x_unused && y_unused)
      for (int i = 0; i < n; ++i) J[i + j * m] = i == j ? 1.0 : 0.0;
    else if (x_unused)
      for (int i = 0; i < n; ++i) J[i + j * m] = (i == j ? 1.0 : 0.0) + ny[i + j * n] * dy[j];
    else if (y_unused)
      for (int i = 0; i < n; ++i) J[i + j * m] = (i == j ? 1.0 : 0.0) - nx[i + j * n] * dx[j];
    else
      for (int i = 0; i < n; ++i) J[i + j * m] = (i == j ? 1.0 : 0.0) + ny[i + j * n] * dy[j] - nx[i + j * n] * dx[j];
    J[n + j * m] = dy[j] - dx[j];
    J[n + 1 + j * m] = 0;
  }
  for (int i = 0; i < n; ++i) {
    J[i + n * m] = T * (ty[i] - tx[i]);
    J[i + (n + 1) * m] = P * (py[i] - px[i]);
  }
  J[n + n * m] = J[n + (n + 1) * m] = 0;
  J[n + 1 + n * m] = J[n + 1 + (n + 1) * m] = 0;
  J[n + 1 + spec * m] = 1;
}

// ---------------------------------------------------------------- continuation

void selectspecvar(int n, const double* t, int& spec) {
  double best = 0;
  for (int i = 0; i < n + 2; ++i) {
    const double w = (i < n ? 1.0 : 2.0) * std::fabs(t[i]);
    if (w > best) {
      best = w;
      spec = i;
    }
  }
}

void calcstepsize(int n, int iters, bool first, const double* X, int spec, double& ds, double& maxstep) {
  double kmax = 0;
  for (int i = 0; i < n; ++i) kmax = std::max(kmax, std::fabs(X[i]));
  maxstep = 0.05 * kmax + 0.25;
  if (first) return;
  const int np = st().npnt;
  const double f = iters == 1 ? 2.0 : iters == 2 ? 1.5 : iters == 3 ? 1.2 : iters == 4 ? 1.1 : iters == 5 ? 1.0 : 0.5;
  ds = (col(np)[spec] - col(np - 1)[spec]) * f;
  const double scale = spec >= n ? 2.5 : 1.0;
  ds *= scale;
  if (std::fabs(ds) > maxstep) ds = ds > 0 ? maxstep : -maxstep;
  ds /= scale;
}

// Step cut near the mixture critical point, at the last stored point.
void critical_damping(int n, int spec, double& ds) {
  const auto& f = cx.fluid;
  const double* X = col(st().npnt);
  const double T = std::exp(X[n]), P = std::exp(X[n + 1]);
  if (!(std::fabs(T - f.tcr) / f.tcr < 0.05 || std::fabs(1e5 * P - f.pcr) / f.pcr < 0.1)) return;
  if (spec == n)
    ds = std::max(0.6 * ds, -0.6931471805599453);
  else if (spec == n + 1)
    ds = std::max(0.6 * ds, -2.995732273553991);
  else
    ds = 0.6 * ds;
}

void updintpolarr(int n, int spec, const double* X, const double* t, double A[4][nr]) {
  for (int i = 0; i < n + 2; ++i) {
    A[2][i] = A[0][i];
    A[3][i] = A[1][i];
    A[0][i] = X[i];
  }
  if (A[2][n] == 0) {
    const double ts = std::fabs(t[spec]);
    for (int i = 0; i < n + 2; ++i) {
      A[1][i] = t[i] / ts;
      A[2][i] = A[3][i] = 0;
    }
    return;
  }
  const double div = A[3][spec];
  const double h = A[0][spec] - A[2][spec];
  for (int i = 0; i < n + 2; ++i) {
    A[1][i] = t[i] / t[spec];
    A[3][i] /= div;
    const double E = A[2][i] - A[0][i] + h * A[1][i], G = A[3][i] - A[1][i];
    A[2][i] = 3 * E / (h * h) + G / h;
    A[3][i] = (G / h + 2 * E / (h * h)) / h;
  }
}

void extrapolate(int n, int npnt, int spec, const double A[4][nr], double ds, double* Xout) {
  const int v = st().vap_idx;
  if (npnt >= v + 4 && npnt >= 4) {
    double s[4];
    for (int k = 0; k < 4; ++k) s[k] = col(npnt - 3 + k)[spec];
    const bool up = s[0] <= s[1] && s[1] <= s[2] && s[2] <= s[3];
    const bool down = s[0] >= s[1] && s[1] >= s[2] && s[2] >= s[3];
    if (up || down) {
      const double at = s[3] + ds;
      for (int i = 0; i < n + 2; ++i) {
        double ya[4], dy = 0;
        for (int k = 0; k < 4; ++k) ya[k] = col(npnt - 3 + k)[i];
        Xout[i] = polint(s, ya, 4, at, dy);
      }
      return;
    }
  }
  bool cubic = false;
  if (npnt > 1) {
    int prev = spec;
    selectspecvar(n, tan_col(npnt - 1), prev);
    cubic = prev == spec;
  }
  const double t = ds;
  for (int i = 0; i < n + 2; ++i)
    Xout[i] = cubic ? ((A[3][i] * t + A[2][i]) * t + A[1][i]) * t + A[0][i] : A[0][i] + A[1][i] * t;
}

namespace {

// One full Newton step X -= J^-1 F (J factorised in place); returns the measure
// sqrt(|F|^2 |dX|^2), infinite when it is not a finite number (never convergence).
double newton_step(int m, double* J, double* F, int* ipiv, double* X) {
  lu(m, J, ipiv);
  double sf = 0, sd = 0;
  for (int i = 0; i < m; ++i) sf += F[i] * F[i];
  back(m, J, ipiv, F);
  for (int i = 0; i < m; ++i) {
    X[i] -= F[i];
    sd += F[i] * F[i];
  }
  const double meas = std::sqrt(sf * sd);
  return std::isfinite(meas) ? meas : HUGE_VAL;
}

}  // namespace

void newtonsolver(int n, const double* z, int phase_x, int phase_y, double beta, int spec, bool first,
                  double maxstep, double& ds, const double A[4][nr], double* X, double* tangent, int& type_x,
                  int& type_y, int& iters, int& err) {
  const int m = n + 2;
  double J[nr * nr], F[nr];
  int ipiv[nr];
  iters = 0;
  const double minstep = 1e-4 * maxstep;
  double meas = 1.0, prev = 1.0;
  for (;;) {
    ++iters;
    err = 0;
    bool done_iter = false;
    if (iters <= 10) {
      newton_prepare(n, z, beta, X, phase_x, phase_y, spec, J, F, type_x, type_y, err);
      if (err != 0 && first) return;  // nothing to iterate on
      if (err == 0) {
        meas = newton_step(m, J, F, ipiv, X);
        if (meas <= 1e-12) {
          for (int i = 0; i < m; ++i) tangent[i] = 0;
          tangent[n + 1] = 1;
          back(m, J, ipiv, tangent);
        }
        done_iter = true;
      }
    }
    if (first) {
      if (iters > 10 || meas > 10) {
        err = 451;
        return;
      }
      prev = meas;
    } else if (done_iter && meas < 0.01 && meas < prev) {
      prev = meas;
    } else {
      ds *= 0.6;
      if (std::fabs(ds) < minstep) {
        err = 450;
        return;
      }
      extrapolate(n, st().npnt, spec, A, ds, X);
      iters = 0;
      prev = 1.0;
      meas = 1.0;
      continue;
    }
    if (meas <= 1e-12) {
      err = 0;
      return;
    }
  }
}

// The prediction of extrapolate made straight from the store: the tangent line for
// the first point, else the cubic through the last two points with their stored
// tangents.
void estimatenext(int n, int npnt, int spec, bool first, double ds, double* Xout) {
  const double* cur = col(npnt);
  const double* tc = tan_col(npnt);
  if (first || npnt < 2) {
    for (int i = 0; i < n + 2; ++i) Xout[i] = cur[i] + ds * tc[i];
    return;
  }
  const double* prev = col(npnt - 1);
  const double* tp = tan_col(npnt - 1);
  const double h = cur[spec] - prev[spec];
  for (int i = 0; i < n + 2; ++i) {
    const double E = prev[i] - cur[i] + h * tc[i], G = tp[i] - tc[i];
    const double c = 3 * E / (h * h) + G / h, d = (G / h + 2 * E / (h * h)) / h;
    Xout[i] = ((d * ds + c) * ds + tc[i]) * ds + cur[i];
  }
}

// ---------------------------------------------------------------- start values

int idealsolution(int n, const double* z, double beta, int spec, double s, double* X) {
  double tc[nc], pc[nc], om[nc], K[nc];
  for (int i = 0; i < n; ++i) cx_eos_bridge::fluiddata(i, tc[i], pc[i], om[i]);
  double T = 0, P = 0;
  if (spec == n) {
    T = s;
    P = 0;
    for (int i = 0; i < n; ++i) P += z[i] * pc[i] * std::exp(5.373 * (1 + om[i]) * (1 - tc[i] / T));
    for (int i = 0; i < n; ++i) K[i] = pc[i] * std::exp(5.373 * (1 + om[i]) * (1 - tc[i] / T)) / P;
  } else {
    P = s;
    T = 250;
    // The temperature iteration converges in a handful of steps; 100 bounds a feed
    // for which the Wilson values give no dew or bubble temperature at all.
    for (int iter = 0;; ++iter) {
      if (iter >= 100 || !std::isfinite(T)) return 451;
      double sx = 0, sy = 0, sd = 0;
      for (int i = 0; i < n; ++i) {
        K[i] = pc[i] * std::exp(5.373 * (1 + om[i]) * (1 - tc[i] / T)) / P;
        const double dk = 5.373 * (1 + om[i]) * tc[i] / (T * T) * K[i];
        const double D = 1 - beta + beta * K[i];
        sx += z[i] / D;
        sy += z[i] * K[i] / D;
        sd += z[i] * dk / (D * D);
      }
      const double f = std::log(sy / sx), df = sd * (beta / sx + (1 - beta) / sy);
      double dT = -f / df;
      if (std::fabs(dT) > 0.2 * T) dT = dT > 0 ? 0.2 * T : -0.2 * T;
      T += dT;
      if (std::fabs(dT) <= 0.05) break;
    }
  }
  for (int i = 0; i < n; ++i) X[i] = std::log(K[i]);
  X[n] = std::log(T);
  X[n + 1] = std::log(P);
  return 0;
}

void successsubst(int n, const double* z, double beta, int spec, double* X, int& err) {
  const int th = spec == n + 1 ? n : n + 1;  // the variable moved: ln T at given P, else ln P
  double K[nc], x[nc], y[nc], lx[nc], tx[nc], px[nc], ly[nc], ty[nc], py[nc], dn[nc * nc];
  auto phases = [&] {
    for (int i = 0; i < n; ++i) {
      K[i] = std::exp(X[i]);
      x[i] = z[i] / (1 - beta + beta * K[i]);
      y[i] = K[i] * x[i];
    }
  };
  phases();
  err = 0;
  double dtheta = 1;
  double change = 1;
  for (int iter = 0; iter < 25 && (std::fabs(dtheta) > 1e-9 || change > 1e-6); ++iter) {
    const double T = std::exp(X[n]), P = std::exp(X[n + 1]);
    int tx_type = 0, ty_type = 0;
    cx_eos_bridge::fugacoeff(2, 1, n, x, T, P, lx, tx, px, dn, tx_type, err);
    if (err != 0) return;  // no ln phi to substitute with
    cx_eos_bridge::fugacoeff(2, -1, n, y, T, P, ly, ty, py, dn, ty_type, err);
    if (err != 0) return;
    double g[nc], h[nc], s = 0, a = 0, b = 0;
    for (int i = 0; i < n; ++i) {
      g[i] = X[i] + ly[i] - lx[i];
      const double w = y[i] / (1 - beta + beta * K[i]);
      h[i] = th == n ? T * (ty[i] - tx[i]) : P * (py[i] - px[i]);
      s += y[i] - x[i];
      a += w * g[i];
      b += w * h[i];
    }
    dtheta = (s - a) / b;
    if (std::fabs(dtheta) > 0.1) dtheta = dtheta > 0 ? 0.1 : -0.1;
    X[th] += dtheta;
    for (int i = 0; i < n; ++i) X[i] -= g[i] + dtheta * h[i];
    double before[nc];
    const double* inc = beta == 0 ? y : x;
    for (int i = 0; i < n; ++i) before[i] = inc[i];
    phases();
    change = 0;
    for (int i = 0; i < n; ++i) change = std::max(change, std::fabs(inc[i] - before[i]));
    if (!std::isfinite(X[th])) {
      err = 451;
      return;
    }
  }
}

// ---------------------------------------------------------------- critical point

void critpntstrategy(int n, int spec, bool first, const double A[4][nr], double& ds, double* X) {
  if (first) return;
  const int np = st().npnt;
  const double* cur = col(np);
  const auto& f = cx.fluid;
  if (spec == n || spec == n + 1) {
    const double v = std::exp(X[spec]);
    const double c = spec == n ? f.tcr : f.pcr / 1e5;
    const double r = v / c;
    if (0.999 < r && r < 1.001) {
      const double target = std::log(v >= c ? 1.001 * v : 0.999 * v);
      ds = target - cur[spec];
      extrapolate(n, np, spec, A, ds, X);
    }
    return;
  }
  const double c = cur[spec], p = X[spec], r = c / p;
  double target = 0;
  if (c * p <= 0)
    target = -r <= 3 ? -c : c / 3;
  else if (r > 3)
    target = c / 3;
  else
    return;
  ds = target - c;
  extrapolate(n, np, spec, A, ds, X);
}

void insertcritpnt(int& err) {
  auto& s = st();
  const auto& f = cx.fluid;
  const int n = f.n;
  err = 0;
  s.idx_cp = 0;
  const int np = s.npnt;
  const double ltc = std::log(f.tcr), lpc = std::log(f.pcr / 1e5);
  double tmax = -1.7976931348623157e308, pmax = -1.7976931348623157e308;
  for (int j = 1; j <= np; ++j) {
    tmax = std::max(tmax, col(j)[n]);
    pmax = std::max(pmax, col(j)[n + 1]);
  }
  const bool tc_above = tmax < ltc, pc_above = pmax < lpc;
  auto cond_var = [&](int i, int r, double lc, double vmax, bool above) {
    const double a = col(i)[r], b = col(i + 1)[r];
    return (a - lc) * (b - lc) <= 0 || (above && (a == vmax || b == vmax));
  };
  auto cond_t = [&](int i) { return cond_var(i, n, ltc, tmax, tc_above); };
  auto cond_p = [&](int i) { return cond_var(i, n + 1, lpc, pmax, pc_above); };
  auto cond_k = [&](int i) {
    const bool seam = i == s.vap_idx - 1;
    for (int k = 0; k < n; ++k) {
      const double pr = col(i)[k] * col(i + 1)[k];
      if (seam ? !(pr >= 0) : !(pr <= 0)) return false;
    }
    return true;
  };
  int cand[3] = {0, 0, 0}, ncand = 0, chosen = 0;
  for (int i = 1; i <= np - 1 && chosen == 0; ++i) {
    if (!cond_k(i)) continue;
    if (ncand < 3) cand[ncand++] = i;  // further candidates are ignored
    if (cond_t(i) && cond_p(i)) chosen = i;
  }
  for (int i = 1; i <= np - 1 && chosen == 0; ++i)
    if (cond_t(i) && cond_p(i)) chosen = i;
  if (chosen == 0) {
    if (ncand == 0) {
      err = 453;
      return;
    }
    chosen = cand[0];
    if (ncand > 1) {
      // Roughness of the list around each candidate; a neighbour that does not
      // exist drops out of the sum.
      double best = HUGE_VAL;
      for (int c = 0; c < ncand; ++c) {
        const int j = cand[c];
        double S = 0;
        for (int nb : {j - 1, j + 1})
          if (nb >= 1 && nb <= np)
            S += std::fabs(col(j)[n] - col(nb)[n]) + std::fabs(col(j)[n + 1] - col(nb)[n + 1]);
        if (S < best) {
          best = S;
          chosen = j;
        }
      }
    }
  }
  if (np >= maxpnt) {  // no free column for the point
    err = 453;
    return;
  }
  for (int j = np; j >= chosen + 1; --j) std::memcpy(col(j + 1), col(j), sizeof(s.pnt_arr[0]));
  s.npnt = np + 1;
  double* c = col(chosen + 1);
  for (int k = 0; k < n; ++k) c[k] = 0;
  c[n] = ltc;
  c[n + 1] = lpc;
  double* t = tan_col(chosen + 1);
  for (int k = 0; k < n + 2; ++k) t[k] = 0;
  if (chosen < s.vap_idx) ++s.vap_idx;
  s.idx_cp = chosen + 1;
}

// ---------------------------------------------------------------- events, clean-up

void cp_and_extrema(int n, int s, bool first, const double* X, const double* tangent, const double A[4][nr]) {
  if (first) return;
  auto& e = st();
  const int np = e.npnt;
  const double h = X[s] - col(np - 1)[s];
  double W[nr];
  int k = 0;
  for (int i = 1; i < n; ++i)
    if (std::fabs(tangent[i]) > std::fabs(tangent[k])) k = i;
  const double K1 = col(np)[k], K0 = col(np - 1)[k];
  if (K1 * K0 <= 0 && h != 0) {
    double t = K1 != K0 ? -h * K1 / (K1 - K0) : 0.0;
    for (int it = 0; it < 6; ++it) {
      double fv = 0, df = 0;
      value(k, t, A, fv, df);
      double dt = -fv / df;
      if (!std::isfinite(dt)) break;
      while (std::fabs(dt) >= std::fabs(h)) dt /= 2;
      t += dt;
      if (std::fabs(dt) <= 0.001) break;
    }
    if (std::isfinite(t)) {
      extrapolate(n, np, s, A, t, W);
      e.tcrtpe = std::exp(W[n]);
      e.pcrtpe = std::exp(W[n + 1]);
    }
  }
  for (int m : {n, n + 1}) {
    const double g = tan_col(np - 1)[m] / tan_col(np - 1)[s];
    const double b = A[1][m], c = A[2][m], d = A[3][m];
    if (!(g * b <= 0)) continue;
    const double q = -(c / d) / 3;
    double t = q * (1 + std::sqrt(1 + (b / c) / q));
    if ((t + h) * t > 0) t = b / (3 * d * t);
    if (!std::isfinite(t)) continue;  // a zero denominator: no extremum located
    extrapolate(n, np, s, A, t, W);
    const double T = std::exp(W[n]), P = std::exp(W[n + 1]);
    const bool maximum = c + 3 * d * t <= 0;
    if (m == n) {
      (maximum ? e.tmaxpe : e.tminpe) = T;
      (maximum ? e.p_tmaxpe : e.p_tminpe) = P;
    } else {
      (maximum ? e.pmaxpe : e.pminpe) = P;
      (maximum ? e.t_pmaxpe : e.t_pminpe) = T;
    }
  }
}

// Steps of a stored variable (ln K, ln T, ln P) at most this large count as none in
// the wrinkle scan.
constexpr double kNoStep = 1e-12;

void removewrinkles(int n, int& removed) {
  auto& s = st();
  int v = s.vap_idx;
  const int np0 = s.npnt;
  auto first_wrinkle = [&](int a, int b, int none) {
    int cut = none;
    for (int m = 0; m < n + 2; ++m) {
      if (b - a < 1) continue;
      const bool falling = col(a + 1)[m] < col(a)[m];
      bool reversed = false;
      for (int i = a + 1; i <= b; ++i) {
        const double step = col(i)[m] - col(i - 1)[m];
        // A step within the rounding of the solved points has no direction: the ln K
        // of a component that a feed holds all but alone (the other fractions 1e-15)
        // is rounding about its tiny value along the whole line.
        if (std::fabs(step) <= kNoStep) continue;
        const bool against = falling ? step > 0 : step < 0;
        if (against) {
          reversed = true;
        } else if (reversed) {
          cut = std::min(cut, i - 1);
          break;
        }
      }
    }
    return cut;
  };
  const int cut_b = first_wrinkle(1, v - 1, v);
  const int cut_d = first_wrinkle(v, np0, np0 + 1);
  removed = 0;
  if (cut_b < v) {
    for (int j = v; j <= np0; ++j) copy_point(cut_b + (j - v), j);
    removed = v - cut_b;
    s.npnt -= removed;
    s.vap_idx = v = cut_b;
  }
  if (cut_d <= np0) s.npnt = cut_d - 1 - removed;
}

void removeoverlap(int n, int& err) {
  auto& s = st();
  const int v = s.vap_idx;
  int np = s.npnt;
  err = 0;
  // Reverse the dew section so the list runs over the high-pressure part.
  for (int a = v, b = np; a < b; ++a, --b) {
    double tp[nr], td[nr];
    std::memcpy(tp, col(a), sizeof(tp));
    std::memcpy(td, tan_col(a), sizeof(td));
    copy_point(a, b);
    std::memcpy(col(b), tp, sizeof(tp));
    std::memcpy(tan_col(b), td, sizeof(td));
  }
  auto lp = [&](int j) { return col(j)[n + 1]; };
  int stage = 0;  // falling, then rising, then falling
  for (int j = 2; j <= np && stage < 3; ++j) {
    const double d = lp(j) - lp(j - 1);
    if ((stage == 0 || stage == 2) && d < 0) ++stage;
    else if (stage == 1 && d > 0) ++stage;
  }
  if (stage < 3) return;
  if (v < 3) return;  // fewer than two bubble points: the bubble section is kept whole
  const double A = lp(v - 1);
  const bool rising = lp(v - 1) > lp(v - 2);
  int a = np + 1;
  if (rising) {
    for (int j = v; j <= np; ++j)
      if (lp(j) >= A) {
        a = j - 1;
        break;
      }
  } else {
    for (int j = np; j >= v; --j)
      if (lp(j) >= A) {
        a = j + 1;
        break;
      }
  }
  if (a <= v) return;
  if (a == np + 1) {
    if (rising) {
      int best = 0;
      for (int j = v + 1; j <= np; ++j)
        if (best == 0 || lp(j) > lp(best)) best = j;
      if (best != 0 && lp(best) > lp(v)) a = best;
    } else {
      int best = 0;
      for (int j = v; j <= np - 1; ++j)
        if (best == 0 || lp(j) >= lp(best)) best = j;
      if (best != 0 && lp(best) > lp(np)) a = best;
    }
  }
  if (v >= 1 && v < a && a <= np) {
    for (int j = a; j <= np; ++j) copy_point(v + (j - a), j);
    np -= a - v;
    s.npnt = np;
  }
}

// The other overlap rule, by position, on a joined list as the reversal of its dew
// section leaves it (bubble points 1..v-1, then the dew section from its high-pressure
// end): the first dew point v that does not lie between its neighbours v-1 and v+1 in
// every variable overlaps the bubble section when some variable of it lies between
// two consecutive bubble points, or else when the bubble section falls in ln P over
// its last step while point v lies above every bubble point in ln P (the last rule
// read in ln P, the variable of the pressure-pattern rule). An overlap removes the dew
// points from v up to, not including, the first point from v on that lies between
// v-1 and v+1 in every variable. Nothing calls it; the clean-up uses removeoverlap.
void removeoverlap2(int n, int& err) {
  auto& s = st();
  const int v = s.vap_idx;
  const int np = s.npnt;
  err = 0;
  // Two neighbours of the join are needed to judge it: a bubble point and a second dew point.
  if (v < 2 || v + 1 > np) return;
  const int m_all = n + 2;
  // Whether point j lies between the values of points a and b (inclusive) in variable m.
  auto between = [&](int j, int a, int b, int m) { return (col(a)[m] - col(j)[m]) * (col(b)[m] - col(j)[m]) <= 0; };
  auto between_all = [&](int j, int a, int b) {
    for (int m = 0; m < m_all; ++m)
      if (!between(j, a, b, m)) return false;
    return true;
  };
  if (between_all(v, v - 1, v + 1)) return;
  bool overlap = false;
  for (int j = 1; j + 1 <= v - 1 && !overlap; ++j)
    for (int m = 0; m < m_all && !overlap; ++m) overlap = between(v, j, j + 1, m);
  if (!overlap && v >= 3) {
    auto lp = [&](int j) { return col(j)[n + 1]; };
    bool above = true;
    for (int j = 1; j <= v - 1 && above; ++j) above = lp(v) > lp(j);
    overlap = lp(v - 1) < lp(v - 2) && above;
  }
  if (!overlap) return;
  int first = np + 1;
  for (int j = v; j <= np; ++j)
    if (between_all(j, v - 1, v + 1)) {
      first = j;
      break;
    }
  if (first > np) return;
  for (int j = first; j <= np; ++j) copy_point(v + (j - first), j);
  s.npnt = np - (first - v);
}

void postprocphaseenv(int n, double beta, int& err) {
  auto& s = st();
  if (beta != 1.0) {
    if (err != 0 && err != 451) err = 0;
    return;
  }
  if (err == 451) return;
  if (err == 0) {
    const int v = s.vap_idx;
    if (v >= 1) {
      for (int j = v; j <= s.npnt; ++j) copy_point(j - v + 1, j);
      s.npnt = s.npnt - v + 1;
    }
    s.vap_idx = 1;
    return;
  }
  err = 0;
  if (s.vap_idx == 0) return;  // the dew pass stored nothing: the bubble section stays
  int removed = 0;
  removewrinkles(n, removed);
  int e = 0;
  removeoverlap(n, e);
}

void resetextrema(int n) {
  auto& s = st();
  auto& f = cx.fluid;
  double tmax = -8888.8, pmax = -8888.8;
  int j1 = 0, j2 = 0;
  for (int j = 1; j <= s.npnt; ++j) {
    const double T = std::exp(col(j)[n]), P = std::exp(col(j)[n + 1]);
    if (T > tmax) {
      tmax = T;
      j1 = j;
    }
    if (P > pmax) {
      pmax = P;
      j2 = j;
    }
  }
  if (j1 != 0 && tmax > s.tmaxpe) {
    s.tmaxpe = tmax;
    s.p_tmaxpe = std::exp(col(j1)[n + 1]);
  }
  if (j2 != 0 && pmax > s.pmaxpe) {
    s.pmaxpe = pmax;
    s.t_pmaxpe = std::exp(col(j2)[n]);
  }
  f.tcritherm = s.tmaxpe;
  f.pcritherm = s.p_tmaxpe * 1e5;
  f.tcribar = s.t_pmaxpe;
  f.pcribar = s.pmaxpe * 1e5;
  if (s.npnt >= 1) {
    const double t1 = std::exp(col(1)[n]), tn = std::exp(col(s.npnt)[n]);
    s.tminbub = s.vap_idx == 1 ? tn : t1;
    s.tmindew = s.vap_idx == 1 ? t1 : tn;
  }
}

// ---------------------------------------------------------------- the tracer

namespace {

// Whether the solved point X has one phase twice: every |ln K| below 1e-6 and the
// roots that the two phase selectors ask for of one volume, or of none (K = 1 on two
// different roots is an azeotrope, a point like any other).
bool trivial_point(int n, const double* z, double beta, const double* X, int phase_x, int phase_y) {
  for (int i = 0; i < n; ++i)
    if (!(std::fabs(X[i]) < 1e-6)) return false;
  const double T = std::exp(X[n]), P = std::exp(X[n + 1]) * 1e5;
  double x[nc], sum = 0;
  for (int i = 0; i < n; ++i) sum += x[i] = z[i] / (1 - beta + beta * std::exp(X[i]));
  for (int i = 0; i < n; ++i) x[i] /= sum;
  double a = 0, b = 0, vx = 0, vy = 0;
  int err = 0;
  cx_ab_module::calc_abmix(x, T, a, b);
  cx_calc_v::calc_v(a, b, T, P, phase_x == 1 ? 0 : 1, vx, err);
  if (err == 0) cx_calc_v::calc_v(a, b, T, P, phase_y == 1 ? 0 : 1, vy, err);
  // Without a volume root there are no two phases to tell apart either.
  return err != 0 || std::fabs(vx - vy) <= 1e-6 * std::max(vx, vy);
}

}  // namespace

void calc_phaseenv(int n, const double* z, int& err) {
  auto& s = st();
  const auto& f = cx.fluid;
  s.debug = 0;
  s.vap_idx = 0;
  s.npnt = 0;
  s.pmaxpe = s.p_tmaxpe = f.pcr / 1e5;
  s.tmaxpe = s.t_pmaxpe = f.tcr;
  double bubble_start_p = 0;
  double beta = 0;
  // A feed of one component alone (every other fraction 0, a record's end) has both
  // phases of that component only: its K is 1 exactly along the whole line. The
  // Newton solves leave rounding of either sign there, which the clean-up would read
  // as wrinkles (cutting both sections to a few points); the exact 0 is stored.
  int alone = -1;
  for (int i = 0; i < n; ++i)
    if (z[i] != 0) alone = alone == -1 ? i : -2;
  for (int pass = 0; pass < 2; ++pass) {
    beta = pass;
    err = 0;
    double X[nr], tangent[nr] = {}, A[4][nr] = {};
    int spec = 0;
    if (pass == 0) {
      spec = n;
      double t0 = 0;
      for (int i = 0; i < n; ++i) t0 = std::max(t0, f.tmin[i]);
      err = idealsolution(n, z, beta, spec, t0, X);
      if (err == 0) bubble_start_p = std::exp(X[n + 1]);
    } else {
      // The bubble pass's own start pressure (that of its first point when it stored one).
      spec = n + 1;
      const double p0 = s.npnt >= 1 ? std::exp(col(1)[n + 1]) : bubble_start_p;
      err = p0 > 0 ? idealsolution(n, z, beta, spec, p0, X) : 451;
    }
    if (err == 0) {
      spec = n + 1;
      successsubst(n, z, beta, spec, X, err);
      if (pass == 0 && err == 0) bubble_start_p = std::exp(X[n + 1]);
    }
    if (err == 0) {
      double ds = 1.0, maxstep = 2.0;
      int phase_x = 1, phase_y = -1;
      bool first = true;
      const double pstart = std::exp(X[n + 1]);
      for (;;) {
        if (!first) {
          const double P = std::exp(col(s.npnt)[n + 1]);
          if (P < pstart || P > 1000) break;
        }
        int type_x = 0, type_y = 0, iters = 0;
        newtonsolver(n, z, phase_x, phase_y, beta, spec, first, maxstep, ds, A, X, tangent, type_x, type_y, iters,
                     err);
        // A corrector that lands on one phase twice (every ln K zero to rounding away
        // from the critical point) has left the envelope: a feed with a trace of one
        // component can fall onto it past the last true point near the critical point.
        // The pass ends there as when the corrector gets stuck; the point is not stored.
        if (err == 0 && trivial_point(n, z, beta, X, phase_x, phase_y)) err = 450;
        if (err != 0) break;
        if (alone >= 0) X[alone] = tangent[alone] = 0;
        ++s.npnt;
        std::memcpy(col(s.npnt), X, sizeof(double) * (n + 2));
        std::memcpy(tan_col(s.npnt), tangent, sizeof(double) * (n + 2));
        selectspecvar(n, tangent, spec);
        calcstepsize(n, iters, first, X, spec, ds, maxstep);
        critical_damping(n, spec, ds);
        updintpolarr(n, spec, X, tangent, A);
        cp_and_extrema(n, spec, first, X, tangent, A);
        if (first && pass == 1) s.vap_idx = s.npnt;
        extrapolate(n, s.npnt, spec, A, ds, X);
        critpntstrategy(n, spec, first, A, ds, X);
        phase_x *= type_x < 0 ? -1 : 1;
        phase_y *= type_y < 0 ? -1 : 1;
        first = false;
        if ((pass == 0 && s.npnt >= 2500) || s.npnt >= maxpnt) {
          err = 452;
          break;
        }
      }
    }
    if (pass == 0 && err == 0) break;
  }
  postprocphaseenv(n, beta, err);
  if (err != 0) return;
  resetextrema(n);
  insertcritpnt(err);
}

// ---------------------------------------------------------------- bubble and dew points

int estimatepoint(int n, int idx, int spec, double S, double* X) {
  auto& s = st();
  const int N = s.npnt;
  const int v = s.vap_idx;
  const double sv = std::log(S);
  struct Try {
    int first;
    bool ok;
  };
  const Try tries[5] = {{idx - 1, idx >= 2 && idx <= N - 2},
                        {idx, idx >= 1 && idx <= N - 3},
                        {idx - 2, idx >= 3 && idx <= N - 1},
                        {idx + 1, idx <= N - 4},
                        {idx - 3, idx >= 4}};
  for (const auto& t : tries) {
    if (!t.ok || t.first < 1 || t.first + 3 > N) continue;
    // The four stored points, those of the other section with their ln K negated.
    double xa[4];
    const double* rows[4];
    bool other_side[4];
    for (int k = 0; k < 4; ++k) {
      const int j = t.first + k;
      rows[k] = col(j);
      other_side[k] = v > 1 && ((j >= v) != (idx >= v));
      xa[k] = other_side[k] && spec < n ? -rows[k][spec] : rows[k][spec];
    }
    // Monotonic in the given variable, and no two equal abscissae (the interpolation
    // would divide by their difference).
    const bool up = xa[0] < xa[1] && xa[1] < xa[2] && xa[2] < xa[3];
    const bool down = xa[0] > xa[1] && xa[1] > xa[2] && xa[2] > xa[3];
    if (!up && !down) continue;
    polint4(xa, rows, other_side, n, n + 2, sv, X);
    return 0;
  }
  return 464;
}

namespace {

// Whether the solved point X lies on the other side of the envelope: at a bubble
// point the feed is the denser phase, at a dew point the lighter one. Near the
// critical point, where a composition's roots coincide, the Newton iteration of a
// bubble point can end on the dew point of the same temperature (benzene/toluene
// 0.085 K below it: the bubble pressure answered as the dew pressure, 45.325 for
// 45.403 bar). Asked below the critical temperature or pressure only: above them the
// first crossing from the bubble end is a point of the dew line by design.
bool other_side_point(int n, const double* z, bool bubble, double beta, const double* X, int phase_x, int phase_y) {
  // Only near the critical point (every K within 10 % of 1) can the sides be confused.
  for (int i = 0; i < n; ++i)
    if (!(std::fabs(X[i]) < 0.1)) return false;
  const double T = std::exp(X[n]), P = std::exp(X[n + 1]) * 1e5;
  double x[nc], y[nc], sx = 0, sy = 0;
  for (int i = 0; i < n; ++i) {
    const double K = std::exp(X[i]);
    sx += x[i] = z[i] / (1 - beta + beta * K);
    sy += y[i] = K * x[i];
  }
  for (int i = 0; i < n; ++i) {
    x[i] /= sx;
    y[i] /= sy;
  }
  double a = 0, b = 0, vx = 0, vy = 0;
  int err = 0;
  cx_ab_module::calc_abmix(x, T, a, b);
  cx_calc_v::calc_v(a, b, T, P, phase_x == 1 ? 0 : 1, vx, err);
  if (err != 0) return false;
  cx_ab_module::calc_abmix(y, T, a, b);
  cx_calc_v::calc_v(a, b, T, P, phase_y == 1 ? 0 : 1, vy, err);
  if (err != 0) return false;
  const double v_feed = beta == 0 ? vx : vy, v_incipient = beta == 0 ? vy : vx;
  return bubble ? !(v_feed < v_incipient) : !(v_feed > v_incipient);
}

// The envelope continued from stored point `end` to the given ln T (spec n) or ln P
// (spec n + 1): Newton steps from the point along its tangent, each step halved
// while its point fails (no convergence, a bridge code or the trivial solution).
// Writes the other variable (K or bar) and the incipient phase; 0 or 470.
int continue_from_point(int n, const double* z, bool bubble, int spec, double given, double* comp, double& result,
                        int end, bool check_side = false) {
  auto& s = st();
  const int v = s.vap_idx;
  for (int i = 0; i < n; ++i) comp[i] = z[i];
  result = -8888.8;
  const double beta = v != 0 && v <= end ? 1.0 : 0.0;
  const int feed_sel = bubble ? 1 : -1;
  const int phase_x = beta == 0 ? feed_sel : -feed_sel;
  const int phase_y = -phase_x;
  const int m = n + 2;
  double X[nr], slope[nr];
  std::memcpy(X, col(end), sizeof(double) * m);
  // The stored tangent taken per unit of the given variable (none when it is flat there).
  const double* t = tan_col(end);
  for (int i = 0; i < m; ++i) slope[i] = std::fabs(t[spec]) > 1e-12 ? t[i] / t[spec] : (i == spec ? 1.0 : 0.0);
  const double target = std::log(given);
  double ds = target - X[spec];
  const double min_step = 1e-6 * std::max(1.0, std::fabs(ds));
  for (int tries = 0; tries < 60; ++tries) {
    double Xn[nr], J[nr * nr], F[nr];
    int ipiv[nr], err = 0;
    for (int i = 0; i < m; ++i) Xn[i] = X[i] + ds * slope[i];
    Xn[spec] = X[spec] + ds;
    double meas = HUGE_VAL;
    for (int evals = 0; evals < 11 && meas > 1e-12; ++evals) {
      int tx = 0, ty = 0;
      newton_prepare(n, z, beta, Xn, phase_x, phase_y, spec, J, F, tx, ty, err);
      if (err != 0) break;
      meas = newton_step(m, J, F, ipiv, Xn);
    }
    if (err == 0 && meas <= 1e-6 && !trivial_point(n, z, beta, Xn, phase_x, phase_y) &&
        !(check_side && other_side_point(n, z, bubble, beta, Xn, phase_x, phase_y))) {
      // The tangent of the solved point for the next prediction.
      if (meas <= 1e-12) {
        for (int i = 0; i < m; ++i) slope[i] = 0;
        slope[n + 1] = 1;
        back(m, J, ipiv, slope);
        if (!(std::fabs(slope[spec]) > 1e-12)) {
          for (int i = 0; i < m; ++i) slope[i] = 0;
          slope[spec] = 1;
        }
      }
      std::memcpy(X, Xn, sizeof(double) * m);
      if (X[spec] == target || std::fabs(X[spec] - target) <= 1e-14 * std::fabs(target)) {
        result = std::exp(X[spec == n ? n + 1 : n]);
        for (int i = 0; i < n; ++i) {
          const double K = std::exp(X[i]);
          const double x = z[i] / (1 - beta + beta * K);
          comp[i] = beta == 0 ? K * x : x;
        }
        return 0;
      }
      ds = target - X[spec];
    } else {
      ds *= 0.5;
      if (std::fabs(ds) < min_step) break;
    }
  }
  return 470;
}

// The line of the bubble (or dew) end continued beyond the stored list: it serves a
// feed near an azeotrope, whose dew end lies below its bubble end, so that the part
// of the bubble line between the two is reached.
int continue_from_end(int n, const double* z, bool bubble, int spec, double given, double* comp, double& result) {
  auto& s = st();
  const int N = s.npnt, v = s.vap_idx;
  if (N < 1) {
    for (int i = 0; i < n; ++i) comp[i] = z[i];
    result = -8888.8;
    return 461;
  }
  return continue_from_point(n, z, bubble, spec, given, comp, result, (bubble ? v == 1 : v != 1) ? N : 1);
}

// One of the four saturation solvers: given ln T (spec n) or ln P (spec n + 1) on the
// bubble or dew side; writes the other variable and the incipient phase.
// The start of a bubble or dew point from the stored envelope: the bracketing pair
// idx, idx + 1 of stored points around the given value (spec n: T in K, n + 1: P
// in bar) and the point X interpolated there. 0, kBelowEnd (the value lies below
// the end of the requested kind), the range code, 461 (no bracket) or 464. The
// stored points hold ln T and ln P; `in_logs` compares in logarithms (no exp per
// stored point), for an estimate whose bracket need not be the solve's to the bit.
constexpr int kBelowEnd = -1;
template <bool in_logs = false>
int envelope_start(int n, bool bubble, int spec, double given_value, double* X, int& idx) {
  auto& s = st();
  const int N = s.npnt;
  const int v = s.vap_idx;
  const bool t_given = spec == n;
  const int range_code = bubble ? (t_given ? 458 : 457) : (t_given ? 460 : 459);
  // The bubble end is point 1 unless the list is the dew pass alone; the dew end is the other.
  const bool start_at_last = bubble ? v == 1 : v != 1;
  auto val = [&](int j) {
    if constexpr (in_logs)
      return col(j)[spec];
    else
      return std::exp(col(j)[spec]);
  };
  double given = given_value, upper = t_given ? s.tmaxpe : s.pmaxpe;
  if constexpr (in_logs) {
    given = std::log(given);
    upper = std::log(upper);
  }
  if (N >= 1 && val(start_at_last ? N : 1) > given) return kBelowEnd;
  if (given > upper) return range_code;
  double vmax = -HUGE_VAL;
  for (int j = 1; j <= N; ++j) vmax = std::max(vmax, val(j));
  idx = 0;
  if (N >= 2 && vmax >= given) {
    const int step = start_at_last ? -1 : 1;
    const int start = start_at_last ? N : 1;
    for (int k = 1; k <= N - 1; ++k) {
      const int i = start + k * step;
      const double a = val(i - step), b = val(i);
      if ((a - given) * (b - given) < 0 || a == given) {
        idx = std::min(i - step, i);
        break;
      }
    }
  } else if (N >= 3) {
    for (int j = 2; j <= N - 1; ++j)
      if (val(j) == vmax) {
        idx = val(1) == vmax ? j - 1 : j;
        break;
      }
  }
  if (idx < 1 || idx > N - 1) return 461;
  if (estimatepoint(n, idx, spec, given_value, X) != 0) return 464;
  return 0;
}

int saturation_point(int n, const double* z, bool bubble, int spec, double given, double* comp, double& result) {
  auto& s = st();
  const auto& f = cx.fluid;
  const int v = s.vap_idx;
  for (int i = 0; i < n; ++i) comp[i] = z[i];
  result = -8888.8;
  const bool t_given = spec == n;
  if (t_given ? std::fabs(given - f.tcr) < 1e-6 : std::fabs(given - f.pcr * 1e-5) < 1e-6) {
    result = t_given ? f.pcr * 1e-5 : f.tcr;
    return 0;
  }
  double X[nr], X0[nr];
  int idx = 0;
  const int start = envelope_start(n, bubble, spec, given, X, idx);
  if (start == kBelowEnd) {
    // Below the bubble end but inside the fluid's range (a feed near an azeotrope, whose
    // dew end lies lower): the bubble line is continued there from its end.
    const double low = t_given ? f.tlowest : f.plowest_b * 1e-5;
    if (bubble && cx.limits && given >= low) {
      const int err = continue_from_end(n, z, bubble, spec, given, comp, result);
      if (err != 0) result = -8888.8;
      return err;
    }
    return bubble ? (t_given ? 458 : 457) : (t_given ? 460 : 459);
  }
  if (start != 0) return start;
  std::memcpy(X0, X, sizeof(X));
  const double beta = v != 0 && v <= idx ? 1.0 : 0.0;
  const int feed_sel = bubble ? 1 : -1;
  const int phase_x = beta == 0 ? feed_sel : -feed_sel;
  const int phase_y = -phase_x;
  const int m = n + 2;
  double J[nr * nr], F[nr];
  int ipiv[nr];
  int err = 0;
  double meas = HUGE_VAL;
  for (int evals = 0; evals < 11; ++evals) {
    int tx = 0, ty = 0;
    newton_prepare(n, z, beta, X, phase_x, phase_y, spec, J, F, tx, ty, err);
    if (err != 0) {  // no equations to solve: back to the start point with the bridge's code
      std::memcpy(X, X0, sizeof(X));
      break;
    }
    meas = newton_step(m, J, F, ipiv, X);
    if (meas <= 1e-12) break;
  }
  if (err == 0 && !(meas <= 1e-6)) {  // not converged, or a non-finite measure
    std::memcpy(X, X0, sizeof(X));
    err = 470;
  }
  const bool below_critical = t_given ? given < f.tcr : given < f.pcr * 1e-5;
  const bool other_side =
      err == 0 && below_critical && other_side_point(n, z, bubble, beta, X, phase_x, phase_y);
  if (err != 0 || other_side) {
    // Near the critical point the Newton iteration from the interpolated start can
    // leave the line (benzene/toluene 0.1 K below it: no convergence, a volume root
    // smaller than b) or end on the other side of the envelope: the line is
    // continued from the bracket's stored points instead, the nearer first, with
    // steps halved while they fail.
    const double target = std::log(given);
    const bool lower_first = std::fabs(col(idx)[spec] - target) <= std::fabs(col(idx + 1)[spec] - target);
    for (const int j : {lower_first ? idx : idx + 1, lower_first ? idx + 1 : idx}) {
      double c[nr], r = 0;
      if (continue_from_point(n, z, bubble, spec, given, c, r, j, below_critical) == 0) {
        for (int i = 0; i < n; ++i) comp[i] = c[i];
        result = r;
        return 0;
      }
    }
    if (other_side) {
      result = -8888.8;
      for (int i = 0; i < n; ++i) comp[i] = z[i];
      return 470;
    }
  }
  // A point whose two phases coincide is the trivial solution of the equations, not a
  // saturation point (the mixture's critical point is answered by the shortcut above).
  if (err == 0 && trivial_point(n, z, beta, X, phase_x, phase_y)) {
    result = -8888.8;
    for (int i = 0; i < n; ++i) comp[i] = z[i];
    return bubble ? (t_given ? 402 : 422) : (t_given ? 412 : 432);
  }
  result = std::exp(X[t_given ? n + 1 : n]);
  for (int i = 0; i < n; ++i) {
    const double K = std::exp(X[i]);
    const double x = z[i] / (1 - beta + beta * K);
    comp[i] = beta == 0 ? K * x : x;
  }
  return err;
}

}  // namespace

void calc_bubdew(int n, const double* z, char given, char kind, double value, double* comp, double& result,
                 int& err) {
  result = -8888.8;
  for (int i = 0; i < n; ++i) comp[i] = z[i];
  if (given != 'T' && given != 'P') {
    err = 455;
    return;
  }
  if (kind != 'B' && kind != 'D') {
    err = 456;
    return;
  }
  err = saturation_point(n, z, kind == 'B', given == 'T' ? n : n + 1, value, comp, result);
}

void calc_prop_q(int n, const double* z, char spec, double q, double value, double& result, double* x, double* y,
                 int& err) {
  result = -8888.8;
  for (int i = 0; i < n; ++i) x[i] = y[i] = z[i];
  err = 0;
  if (spec != 'T' && spec != 'P') {
    err = 455;
    return;
  }
  const int held = spec == 'T' ? n : n + 1;
  double X[nr];
  if ((err = idealsolution(n, z, q, held, spec == 'T' ? value : value / 1e5, X)) != 0) return;
  successsubst(n, z, q, held, X, err);
  if (err != 0) return;
  const int m = n + 2;
  double J[nr * nr], F[nr];
  int ipiv[nr];
  double meas = HUGE_VAL;
  for (int it = 0; it < 10 && meas > 1e-12; ++it) {
    int tx = 0, ty = 0;
    newton_prepare(n, z, q, X, 1, -1, held, J, F, tx, ty, err);
    if (err != 0) break;
    meas = newton_step(m, J, F, ipiv, X);
  }
  // Unconverged, or converged onto one phase twice (the trivial solution).
  if (err != 0 || !(meas <= 1e-12) || trivial_point(n, z, q, X, 1, -1)) {
    err = 3470;
    return;
  }
  for (int i = 0; i < n; ++i) {
    const double K = std::exp(X[i]);
    x[i] = z[i] / (1 - q + q * K);
    y[i] = K * x[i];
  }
  result = spec == 'P' ? std::exp(X[n]) : std::exp(X[n + 1]) * 1e5;
}

void calc_bubble_p(int n, const double* z, double T, double* y, double& P, int& err) {
  err = saturation_point(n, z, true, n, T, y, P);
  P *= 1e5;
}

void continue_bubble_p(int n, const double* z, double T, double* y, double& P, int& err) {
  err = continue_from_end(n, z, true, n, T, y, P);
  if (err != 0) P = -8888.8;
  P *= 1e5;
}

void calc_bubble_t(int n, const double* z, double P, double* y, double& T, int& err) {
  err = saturation_point(n, z, true, n + 1, P / 1e5, y, T);
}

bool bubble_estimate_t(int n, const double* z, double P, double& T, double* y) {
  double X[nr];
  int idx = 0;
  if (envelope_start<true>(n, true, n + 1, P / 1e5, X, idx) != 0) return false;
  const int v = st().vap_idx;
  if (v != 0 && v <= idx) return false;  // a bracket on the dew side: no bubble point there
  T = std::exp(X[n]);
  for (int i = 0; i < n; ++i) y[i] = std::exp(X[i]) * z[i];
  return std::isfinite(T);
}

void calc_dew_p(int n, const double* z, double T, double* x, double& P, int& err) {
  err = saturation_point(n, z, false, n, T, x, P);
  P *= 1e5;
}

void calc_dew_t(int n, const double* z, double P, double* x, double& T, int& err) {
  err = saturation_point(n, z, false, n + 1, P / 1e5, x, T);
}

}  // namespace cx_phaseenv
