// Root finders, the interval scan, the closed-form cubic roots, the derivative
// by extrapolation and the search evaluators of the state solvers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "common/brent.hpp"
#include "common/ridders.hpp"
#include "freecubix/freecubix.hpp"

namespace freecubix {

namespace {

bool ok(int st) { return st == 0 || st == 28; }

// Brent between x1 and x2 on eval(x, status) -> residual. `inclusive_tol`: an
// end is accepted when |f| <= tol (bracket1) or |f| < tol (bracket2).
template <class F>
double brent_search(F&& eval, double x1, double x2, double tol, bool inclusive_tol, int& status) {
  auto accept = [&](double fx) { return inclusive_tol ? std::fabs(fx) <= tol : std::fabs(fx) < tol; };
  const double fa = eval(x1, status);
  if (!ok(status)) return 0;
  if (accept(fa)) return x1;
  const double fb = eval(x2, status);
  if (!ok(status)) return 0;
  if (accept(fb)) return x2;
  if (common::same_sign(fa, fb)) {
    status = 107;
    return 0;
  }
  auto step = [&](double x, double& fx) {
    fx = eval(x, status);
    return ok(status);
  };
  return common::brent(step, x1, x2, fa, fb, tol, status);
}

double delta_on(DeltaVars& dv, double x, Solver s, int& status) {
  dv.st[dv.isearch] = x;
  dv.st[dv.ifixed] = dv.fixed;
  status = s(dv.st);
  if (!ok(status)) return 0;
  return dv.target - dv.st[dv.itarget];
}

}  // namespace

double bracket1(ResidualSolver f, Solver user, double x1, double x2, double tol, int& status) {
  // The residual of every point evaluated, to look up the root's own.
  constexpr int kKept = 104;  // the two ends and Brent's at most 100 steps
  double xs[kKept], fs[kKept];
  int n = 0;
  static int depth = 0;  // searches running around this one
  const bool outermost = depth == 0;
  ++depth;
  const double root = brent_search(
      [&](double x, int& st) {
        const double r = f(x, user, st);
        if (n < kKept) {
          xs[n] = x;
          fs[n++] = r;
        }
        return r;
      },
      x1, x2, tol, true, status);
  --depth;
  // A search that closes in on a jump of its property (where the inner solver's
  // state changes abruptly, such as a pure fluid's isobar across its critical
  // temperature, where the alpha function's kappa1 term ends) keeps a residual of
  // the size of the jump, not of the rounding of the property: no state has the
  // target there, and the state the search ended on is none of the request.
  // Searches inside another search are left as they end: their states still
  // steer the outer search, which is tested itself.
  if (outermost && ok(status) && n >= 2) {
    double fr = std::nan("");
    for (int k = n - 1; k >= 0; --k)
      if (xs[k] == root) {
        fr = fs[k];
        break;
      }
    const DeltaVars* dv = f == delta    ? &g.deltavars
                          : f == delta1 ? &g.deltavars1
                          : f == delta2 ? &g.deltavars2
                                        : nullptr;
    const double target = dv != nullptr ? dv->target : 0;
    // (Inner solvers that iterate themselves, such as a mixture's flash, leave
    // residuals up to about 1e-7 of the target.)
    auto on_target = [&](double r) {
      return std::fabs(r) <= 1e-5 * std::max(std::fabs(fs[0]), std::fabs(fs[1])) ||
             std::fabs(r) <= 1e-6 * std::fabs(target);
    };
    if (!on_target(fr)) {
      status = 108;
    } else if (xs[n - 1] != root && !on_target(fs[n - 1])) {
      // The record holds the state of the last point evaluated, here one on the
      // other side of a jump from the root (a binary record with a fraction of 0
      // at its component's vapour pressure: the liquid's root, the vapour's
      // record): the root's own state is evaluated again.
      int st = 0;
      f(root, user, st);
      if (!ok(st)) status = st;
    }
  }
  return root;
}

double bracket2(Residual f, double x1, double x2, double tol, int& status) {
  return brent_search([&](double x, int& st) { return f(x, st); }, x1, x2, tol, false, status);
}

double bracket1_scan(ResidualSolver f, Solver user, double x1, double x2, int n, int& status) {
  const int first = status;
  double xp = x1;
  int st = 0;
  double fp = f(x1, user, st);
  bool okp = ok(st);
  for (int k = 1; k <= n; ++k) {
    const double x = k == n ? x2 : x1 + (x2 - x1) * k / n;
    const double fx = f(x, user, st);
    const bool okx = ok(st);
    if (okp && okx && !common::same_sign(fp, fx)) return bracket1(f, user, xp, x, 0, status);
    xp = x;
    fp = fx;
    okp = okx;
  }
  status = first;
  return 0;
}

double bracket1_scan_single(ResidualSolver f, Solver user, double x1, double x2, int n, int& status, int depth,
                            const std::function<bool()>* accept) {
  constexpr int kMaxFound = 4;
  double ends[kMaxFound][2];
  int found = 0;
  int st = 0;
  double xp = x1, fp = f(xp, user, st);
  bool okp = ok(st);
  for (int k = 1; k <= n && found < kMaxFound; ++k) {
    const double x = k == n ? x2 : x1 + (x2 - x1) * k / n;
    const double fx = f(x, user, st);
    const bool okx = ok(st);
    if (okp && okx && !common::same_sign(fp, fx)) {
      ends[found][0] = xp;
      ends[found++][1] = x;
    } else if (okp != okx) {
      // Halve the gap between the failing point and the one with a state down to
      // the last point with a state next to the failing one.
      double a = okp ? x : xp, b = okp ? xp : x, fb = okp ? fp : fx;
      for (int i = 0; i < 30; ++i) {
        const double m = 0.5 * (a + b);
        const double fm = f(m, user, st);
        if (!ok(st)) {
          a = m;
          continue;
        }
        if (!common::same_sign(fb, fm)) {
          ends[found][0] = b;
          ends[found++][1] = m;
          break;
        }
        b = m;
        fb = fm;
      }
    }
    xp = x;
    fp = fx;
    okp = okx;
  }
  if (accept == nullptr && found != 1) return 0;
  for (int c = 0; c < found; ++c) {
    int st2 = 0;
    double root = bracket1(f, user, ends[c][0], ends[c][1], 0, st2);
    if (!ok(st2) && depth > 0) {
      st2 = status;
      root = bracket1_scan_single(f, user, ends[c][0], ends[c][1], n, st2, depth - 1, accept);
    }
    if (ok(st2) && (accept == nullptr || (*accept)())) {
      status = st2;
      return root;
    }
  }
  return 0;
}

double newtonroot(NewtonFn f, double x0, double tol, int& status) {
  status = 0;
  double x = x0;
  for (int it = 0; it < 50; ++it) {
    double val, der;
    f(x, val, der);
    const double step = val / der;
    if (!std::isfinite(step)) break;
    x -= step;
    if (x < 0) break;  // a negative temperature or pressure is no root: 106
    if (std::fabs(step) < tol) return x;
  }
  status = 106;
  return x;
}

void findintervals(Residual f, double x1, double x2, int n, double* lo, double* hi, int wanted, int& status) {
  const double dx = (x2 - x1) / n;
  double x = x1;
  double fp = f(x, status);
  int found = 0;
  for (int k = 1; k <= n; ++k) {
    x += dx;
    const double fx = f(x, status);
    if (fx * fp <= 0) {
      lo[found] = x - dx;
      hi[found] = x;
      if (++found == wanted) return;
    }
    fp = fx;
  }
  status = 164;
}

double sgn(double x) { return x >= 0 ? 1.0 : -1.0; }

void calc_cubicroots(const double* c, double* roots, int& status) {
  const double c1 = c[0], c2 = c[1], c3 = c[2];
  const double Q = (c1 * c1 - 3 * c2) / 9, Rr = (2 * c1 * c1 * c1 - 9 * c1 * c2 + 27 * c3) / 54;
  if (Q * Q * Q - Rr * Rr < 0) {
    const double A = std::pow(std::fabs(Rr) + std::sqrt(Rr * Rr - Q * Q * Q), 0.33333333333);
    const double r = -sgn(Rr) * (A + Q / A) - c1 / 3;
    roots[0] = roots[1] = roots[2] = r;
    return;
  }
  const double t = Rr / std::sqrt(Q * Q * Q);
  if (t < -1 || t > 1) {
    status = 154;
    return;
  }
  const double th = std::acos(t), sq = std::sqrt(Q);
  roots[0] = -2 * sq * std::cos(th / 3) - c1 / 3;
  roots[1] = -2 * sq * std::cos((th + 6.28318530718) / 3) - c1 / 3;
  roots[2] = -2 * sq * std::cos((th + 12.56637061436) / 3) - c1 / 3;
}

double dfridr3(double (*f)(double), double x, double h, double& err) {
  if (h == 0) {
    std::printf("h must be nonzero in dfridr\n");
    std::fflush(stdout);
    err = 0;
    return 0;
  }
  common::RiddersOptions o;
  o.con2 = 1.96;
  o.fmax = true;
  return common::ridders(f, x, h, err, o);
}

double delta(double x, Solver s, int& status) { return delta_on(g.deltavars, x, s, status); }
double delta1(double x, Solver s, int& status) { return delta_on(g.deltavars1, x, s, status); }
double delta2(double x, Solver s, int& status) { return delta_on(g.deltavars2, x, s, status); }

}  // namespace freecubix
