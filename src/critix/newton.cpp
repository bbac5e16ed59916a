// Newton solvers for the model coordinates (theta, r), their residual-and-Jacobian
// procedures, and a small LU decomposition. The exported solvers write progress lines
// to standard output; newton_fast is the quiet form the library entry tries first for
// single-phase states, ahead of the bracketing solvers.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/fortran_io.hpp"
#include "critix/cr_fluid.hpp"
#include "critix/critix_library.hpp"
#include "critix/model.hpp"

using cr_fluid::store;
using critix::calc_jet;
using critix::Jet;

namespace {

using common::fio::fmt_f;
using common::fio::fmt_i;

void put_line(const std::string& s) {
  std::fputs(s.c_str(), stdout);
  std::fputc('\n', stdout);
}

void start_line(double r, double theta) {
  put_line("");
  put_line(" Newton start :  r = " + fmt_f(r, 11, 8) + ", theta = " + fmt_f(theta, 11, 8));
}

void iteration_line(int itr, double r, double theta, const char* tail = "") {
  put_line(" Newton itr " + fmt_i(itr, 2) + ":  r = " + fmt_f(r, 12, 8) + ", theta = " + fmt_f(theta, 12, 8) + tail);
}

void singular_line(int itr) { put_line(" Newton itr " + fmt_i(itr, 2) + ":  singular matrix in LUdcmp..."); }

void max_line() { put_line(" Newton, maximum number of iterations exceeded..."); }

// The residuals and Jacobian of one pair at (theta, r). kind: 0 (T, rho), 1 (P, rho),
// 2 (P, T).
void residuals(int kind, double x, double y, double theta, double r, double* f, double* jac) {
  const Jet j = calc_jet(r, theta);
  double a = 0, a_th = 0, a_r = 0, b = 0, b_th = 0, b_r = 0;
  switch (kind) {
    case 0:
      a = j.T, a_th = j.T_th, a_r = j.T_r;
      b = j.rho, b_th = j.rho_th, b_r = j.rho_r;
      break;
    case 1:
      a = j.P, a_th = j.P_th, a_r = j.P_r;
      b = j.rho, b_th = j.rho_th, b_r = j.rho_r;
      break;
    default:
      a = j.P, a_th = j.P_th, a_r = j.P_r;
      b = j.T, b_th = j.T_th, b_r = j.T_r;
      break;
  }
  f[0] = a - x;
  f[1] = b - y;
  jac[0] = a_th;
  jac[1] = b_th;
  jac[2] = a_r;
  jac[3] = b_r;
}

// The two-equation solver shared by the three exported ones; p_t2 adds the step
// limits, the second backtracking on r and allows 35 iterations.
void newton2(int kind, double x, double y, double& theta, double& r, int& flag, bool p_t2) {
  flag = 0;
  start_line(r, theta);
  const int max_itr = p_t2 ? 35 : 25;
  for (int itr = 1; itr <= max_itr; ++itr) {
    double f[2], jac[4];
    residuals(kind, x, y, theta, r, f, jac);
    if (std::fabs(f[0]) + std::fabs(f[1]) <= 1e-6) return;
    const int n = 2;
    int index[2];
    double d = 1;
    int singular = 0;
    cr_lu_dcmp(&n, jac, index, &d, &singular);
    if (singular != 0) {
      singular_line(itr);
      break;
    }
    double step[2] = {-f[0], -f[1]};
    cr_lu_bksb(&n, jac, index, step);
    double dth = step[0], dr = step[1];
    if (p_t2) {
      while (std::fabs(dth) > 0.5) dth /= 2;
      while (std::fabs(dr) > 1.0) dr /= 2;
    }
    theta += dth;
    r += dr;
    while (r < 0) {
      if (std::fabs(dr) > 1e-6) {
        iteration_line(itr, r, theta, " (Back tracking on r)");
        dr /= 2;
        r -= dr;
      } else {
        r += 0.9;
      }
    }
    if (p_t2) {
      while (r > 0.6 && std::fabs(dr) > 1e-6) {
        iteration_line(itr, r, theta, " (Back tracking on r)");
        dr /= 2;
        r -= dr;
      }
    }
    while ((theta < -1 || theta > 1) && std::fabs(dth) > 1e-6) {
      iteration_line(itr, r, theta, " (Back tracking on theta)");
      dth /= 2;
      theta -= dth;
    }
    iteration_line(itr, r, theta);
    if (std::fabs(dth) + std::fabs(dr) <= 1e-6) return;
  }
  flag = 2;
  max_line();
}

// ---- the quiet solver ahead of the bracketing ones -----------------------------------

// Leading-order start: with tau known, the linear model gives r (1 - b^2 theta^2) = tau
// and either k0 theta r^beta = drho (density known) or a theta (1 - theta^2)
// r^(beta delta) = m (ordering field known, from the pressure). Solved for |theta| on
// the branch that tau allows, in logarithms, by Newton safeguarded with bisection.
bool leading_order_start(double tau, double target, bool field, double& theta, double& r) {
  const auto& p = store.p;
  const double b2 = p.bsquare;
  if (!(b2 > 1.0) || target == 0.0 || !std::isfinite(target) || !std::isfinite(tau)) return false;
  if (tau == 0.0) tau = 1e-12;
  const double sgn = target > 0 ? 1.0 : -1.0;
  const double ltarget = std::log(std::fabs(target));
  const double ib = 1.0 / std::sqrt(b2);
  double lo = tau > 0 ? 0.0 : ib, hi = tau > 0 ? ib : 1.0;
  const double expo = field ? store.d.bd : p.beta;
  const double amp = field ? p.a : p.k0;
  // g(phi) = ln(amp phi [(1 - phi^2)]) + expo ln(tau / (1 - b2 phi^2)) - ln|target|,
  // increasing on (0, 1/b) when tau > 0, decreasing on (1/b, 1) when tau < 0.
  auto g = [&](double phi, double& dg) {
    const double w = 1.0 - b2 * phi * phi;
    double v = std::log(amp * phi) + expo * std::log(tau / w) - ltarget;
    dg = 1.0 / phi + expo * 2.0 * b2 * phi / w;
    if (field) {
      v += std::log(1.0 - phi * phi);
      dg += -2.0 * phi / (1.0 - phi * phi);
    }
    return v;
  };
  const bool increasing = tau > 0;
  if (!increasing) {
    // At phi = 1 the field is 0 (coexistence) and the density that of the saturated
    // phase: a density inside the coexisting ones has no single-phase start.
    double dg = 0;
    if (!field && g(1.0, dg) > 0) return false;
    if (field) hi = 1.0 - 1e-12;
  }
  double phi = 0.5 * (lo + hi);
  for (int i = 0; i < 40; ++i) {
    double dg = 0;
    const double v = g(phi, dg);
    if (!std::isfinite(v)) return false;
    if ((v > 0) == increasing)
      hi = phi;
    else
      lo = phi;
    double next = phi - v / dg;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::fabs(next - phi) < 1e-7) {
      phi = next;
      break;
    }
    phi = next;
  }
  theta = sgn * phi;
  r = tau / (1.0 - b2 * phi * phi);
  return r > 0 && std::isfinite(r);
}

}  // namespace

namespace critix {

bool newton_fast(NewtonPair pair, double x, double y, double& theta_out, double& r_out) {
  const auto& p = store.p;
  if (!(p.tc > 0 && p.pc > 0 && p.rhoc > 0)) return false;
  // Start values from the leading order of the model.
  double theta = 0, r = 0;
  bool ok = false;
  switch (pair) {
    case NewtonPair::Trho:
      ok = leading_order_start(1.0 - p.tc / x, y / p.rhoc - 1.0 - p.p11 * (1.0 - p.tc / x), false, theta, r);
      break;
    case NewtonPair::Prho: {
      const double tau = (x / p.pc - 1.0) / (1.0 + p.p1);
      ok = leading_order_start(tau, y / p.rhoc - 1.0 - p.p11 * tau, false, theta, r);
      break;
    }
    case NewtonPair::PT: {
      const double tau = 1.0 - p.tc / y;
      const double bg = 1.0 + tau * (p.p1 + tau * (p.p2 + tau * p.p3));
      const double m = (x * p.tc / (p.pc * y) - bg) / (1.0 + p.p11 * tau);
      ok = leading_order_start(tau, m, true, theta, r);
      break;
    }
    case NewtonPair::rhou: {
      // T from the energy relative to the critical point's, u_c = (Pc/rhoc)(p1 - mu1): the
      // density dependence of the background, (du/drho)_T = -p1 Pc/rho^2, and a typical
      // cv of the near-critical region (the Newton iteration does the rest).
      constexpr double cv_typical = 3500.0;  // J/(kg K)
      const double uc = (p.pc / p.rhoc) * (p.p1 - p.mu1);
      const double T0 = p.tc + (y - uc - p.p1 * p.pc * (1.0 / x - 1.0 / p.rhoc)) / cv_typical;
      if (!(T0 > 0)) return false;
      const double tau = 1.0 - p.tc / T0;
      ok = leading_order_start(tau, x / p.rhoc - 1.0 - p.p11 * tau, false, theta, r);
      break;
    }
  }
  if (!ok) return false;

  for (int itr = 0; itr < 40; ++itr) {
    const Jet j = calc_jet(r, theta);
    double f1 = 0, f2 = 0, a_th = 0, a_r = 0, b_th = 0, b_r = 0;
    switch (pair) {
      case NewtonPair::Trho:
        f1 = j.T - x, a_th = j.T_th, a_r = j.T_r;
        f2 = j.rho - y, b_th = j.rho_th, b_r = j.rho_r;
        break;
      case NewtonPair::Prho:
        f1 = j.P - x, a_th = j.P_th, a_r = j.P_r;
        f2 = j.rho - y, b_th = j.rho_th, b_r = j.rho_r;
        break;
      case NewtonPair::PT:
        f1 = j.P - x, a_th = j.P_th, a_r = j.P_r;
        f2 = j.T - y, b_th = j.T_th, b_r = j.T_r;
        break;
      case NewtonPair::rhou:
        f1 = j.rho - x, a_th = j.rho_th, a_r = j.rho_r;
        f2 = j.u - y, b_th = j.u_th, b_r = j.u_r;
        break;
    }
    const double det = a_th * b_r - a_r * b_th;
    if (!(std::fabs(det) > 0) || !std::isfinite(det)) return false;
    double dth = -(f1 * b_r - a_r * f2) / det;
    double dr = -(a_th * f2 - f1 * b_th) / det;
    if (!std::isfinite(dth) || !std::isfinite(dr)) return false;
    // Keep r positive and theta near [-1, 1] while far from the root.
    double t_new = theta + dth, r_new = r + dr;
    if (r_new <= 0) r_new = 0.1 * r;
    if (t_new > 1.0) t_new = 0.5 * (theta + 1.0);
    if (t_new < -1.0) t_new = 0.5 * (theta - 1.0);
    const bool small = std::fabs(dth) <= 1e-12 && std::fabs(dr) <= 1e-12 * r;
    theta = t_new;
    r = r_new;
    if (small) {
      if (!(r >= 0 && r < store.d.rmax && theta >= -1.0 && theta <= 1.0)) return false;
      theta_out = theta;
      r_out = r;
      return true;
    }
  }
  return false;
}

}  // namespace critix

// ---- exported procedures -------------------------------------------------------------

ENTHALPIX_EXPORT void calc_f_jac(const double* T, const double* rho, const double* theta, const double* r, double* f,
                                 double* jac) {
  residuals(0, *T, *rho, *theta, *r, f, jac);
}

ENTHALPIX_EXPORT void calc_f_jac_p_rho(const double* P, const double* rho, const double* theta, const double* r,
                                       double* f, double* jac) {
  residuals(1, *P, *rho, *theta, *r, f, jac);
}

ENTHALPIX_EXPORT void calc_f_jac_p_t(const double* P, const double* T, const double* theta, const double* r,
                                     double* f, double* jac) {
  residuals(2, *P, *T, *theta, *r, f, jac);
}

ENTHALPIX_EXPORT void calc_f_jac_p(const double* P, const double* theta, const double* r, double* f, double* dfdr) {
  const Jet j = calc_jet(*r, *theta);
  *f = j.P - *P;
  *dfdr = j.P_r;
}

ENTHALPIX_EXPORT void calc_theta_r_newton(const double* T, const double* rho, double* theta, double* r, int* flag) {
  newton2(0, *T, *rho, *theta, *r, *flag, false);
}

ENTHALPIX_EXPORT void calc_theta_r_newton_p_rho2(const double* P, const double* rho, double* theta, double* r,
                                                 int* flag) {
  newton2(1, *P, *rho, *theta, *r, *flag, false);
}

ENTHALPIX_EXPORT void calc_theta_r_newton_p_t2(const double* P, const double* T, double* theta, double* r,
                                               int* flag) {
  newton2(2, *P, *T, *theta, *r, *flag, true);
}

ENTHALPIX_EXPORT void calc_theta_r_newton_p_rho3(const double* P, const double* theta, double* r, int* flag) {
  *flag = 0;
  start_line(*r, *theta);
  for (int itr = 1; itr <= 25; ++itr) {
    const Jet j = calc_jet(*r, *theta);
    const double f = j.P - *P;
    if (std::fabs(f) <= 1e-6) return;
    double dr = -f / j.P_r;
    *r += dr;
    while (*r < 0) {
      if (std::fabs(dr) > 1e-6) {
        iteration_line(itr, *r, *theta, " (Back tracking on r)");
        dr /= 2;
        *r -= dr;
      } else {
        *r += 0.9;
      }
    }
    iteration_line(itr, *r, *theta);
    if (std::fabs(dr) <= 1e-6) return;
  }
  *flag = 2;
  max_line();
}

ENTHALPIX_EXPORT void cr_lu_dcmp(const int* n_in, double* a, int* index, double* d, int* flag) {
  const int n = *n_in;
  *flag = 0;
  *d = 1.0;
  if (n <= 0) return;
  auto A = [&](int i, int j) -> double& { return a[i + static_cast<std::ptrdiff_t>(j) * n]; };
  double small[8];
  std::vector<double> large;
  double* vv = small;
  if (n > 8) {
    large.resize(static_cast<std::size_t>(n));
    vv = large.data();
  }
  for (int i = 0; i < n; ++i) {
    double big = 0;
    for (int j = 0; j < n; ++j) big = std::fmax(big, std::fabs(A(i, j)));
    if (big == 0.0) {
      *flag = 1;
      return;
    }
    vv[i] = 1.0 / big;
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < j; ++i) {
      double sum = A(i, j);
      for (int k = 0; k < i; ++k) sum -= A(i, k) * A(k, j);
      A(i, j) = sum;
    }
    double big = 0;
    int imax = j;
    for (int i = j; i < n; ++i) {
      double sum = A(i, j);
      for (int k = 0; k < j; ++k) sum -= A(i, k) * A(k, j);
      A(i, j) = sum;
      const double dum = vv[i] * std::fabs(sum);
      if (dum >= big) {
        big = dum;
        imax = i;
      }
    }
    if (j != imax) {
      for (int k = 0; k < n; ++k) std::swap(A(imax, k), A(j, k));
      *d = -*d;
      vv[imax] = vv[j];
    }
    index[j] = imax + 1;
    if (A(j, j) == 0.0) A(j, j) = 1e-20;
    if (j != n - 1) {
      const double dum = 1.0 / A(j, j);
      for (int i = j + 1; i < n; ++i) A(i, j) *= dum;
    }
  }
}

ENTHALPIX_EXPORT void cr_lu_bksb(const int* n_in, const double* a, const int* index, double* b) {
  const int n = *n_in;
  if (n <= 0) return;
  // An index that names no row would read and write outside b: nothing is solved then.
  for (int i = 0; i < n; ++i)
    if (index[i] < 1 || index[i] > n) return;
  auto A = [&](int i, int j) { return a[i + static_cast<std::ptrdiff_t>(j) * n]; };
  int ii = -1;
  for (int i = 0; i < n; ++i) {
    const int ip = index[i] - 1;
    double sum = b[ip];
    b[ip] = b[i];
    if (ii >= 0) {
      for (int j = ii; j < i; ++j) sum -= A(i, j) * b[j];
    } else if (sum != 0.0) {
      ii = i;
    }
    b[i] = sum;
  }
  for (int i = n - 1; i >= 0; --i) {
    double sum = b[i];
    for (int j = i + 1; j < n; ++j) sum -= A(i, j) * b[j];
    b[i] = sum / A(i, i);
  }
}
