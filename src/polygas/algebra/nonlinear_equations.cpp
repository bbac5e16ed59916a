/*
 * Finds x at which a function reaches a target value, by Newton's method or by bisection. The
 * iteration limit and each method's target are remembered between calls, so an omitted argument
 * means the last one given. Failures return 0 and put a text in the shared linalg_errmsg, which
 * success does not clear.
 */
#include "polygas/algebra/nonlinear_equations.hpp"

#include <cmath>
#include <cstdio>

#include "common/fortran_io.hpp"
#include "polygas/algebra/lin_algebra.hpp"

namespace nonlinear_equations {

namespace {

constexpr double eps = 2.220446049250313e-16;

struct State {
  int newton_n_max = 50;
  double newton_f_sh = 0.0;
  double bisection_f_sh = 0.0;
};
// After a call with a nonzero f_sh, a caller that wants a plain root must pass 0.0 explicitly.
State state;

// A tolerance at or below the machine precision is replaced (with a warning on standard output).
double usable_tolerance(double rel_tol) {
  if (rel_tol > eps) return rel_tol;
  common::fio::ListWriter w;
  w << " Attenzione: rel_tol =" << rel_tol << " < precisione macchina.";
  common::fio::ListWriter w2;
  w2 << " Precisione relativa modificata:" << 2.220446049250313e-15;
  std::printf("\n%s\n\n%s\n\n", w.str().c_str(), w2.str().c_str());
  return 2.220446049250313e-15;
}

}  // namespace

double newton(const Fn& f, const Fn& df, double x0, double rel_tol, int* n_max, std::optional<double> f_sh) {
  const double tol = usable_tolerance(rel_tol);
  // n_max is both input and output: on convergence it receives the iterations used, so passing the
  // same variable again lowers the next limit.
  if (n_max) state.newton_n_max = *n_max;
  if (f_sh) state.newton_f_sh = *f_sh;
  double x = x0;
  for (int i = 1; i <= state.newton_n_max; ++i) {
    const double d = df(x);
    if (std::fabs(d) < eps) {
      lin_algebra::linalg_errmsg = " Il Metodo di Newton ha trovato la derivata nulla. Il calcolo e' interrotto";
      return 0.0;
    }
    const double dx = -(f(x) - state.newton_f_sh) / d;
    x += dx;
    if (std::fabs(dx) < std::fabs(x) * tol) {
      if (n_max) *n_max = i;
      return x;
    }
  }
  lin_algebra::linalg_errmsg = " Il Metodo di Newton non ha trovato la soluzione in n_max = " +
                               std::to_string(state.newton_n_max) + " iterazioni. Il calcolo e' interrotto";
  return 0.0;
}

double bisection(const Fn& f, double a, double b, double rel_tol, std::optional<double> f_sh) {
  if (f_sh) state.bisection_f_sh = *f_sh;
  const double target = state.bisection_f_sh;
  const double fa = f(a) - target;
  const double fb = f(b) - target;
  if (fa * fb > 0.0) {
    lin_algebra::linalg_errmsg =
        " L`intervallo [a,b] o [b,a] non contiene una radice. Calcolo interrotto in bisection.";
    return 0.0;
  }
  // An endpoint on the target makes the product above 0, so it passes the sign test and is
  // returned here.
  if (fa == 0.0) return a;
  if (fb == 0.0) return b;
  const double tol = usable_tolerance(rel_tol);
  double m = (a + b) / 2.0;
  double fm = f(m) - target;
  // Each pass halves the interval, so the loop ends after at most some 2100 passes.
  while (std::fabs(b - a) > std::fabs(m) * tol) {
    if (fm == 0.0) return m;
    // a only moves to points where f - target has the sign of fa, so fa stays usable without being
    // recomputed. Widths use fabs, so a may exceed b.
    if (fm * fa <= 0.0) {
      b = m;
    } else {
      a = m;
    }
    const double next = (a + b) / 2.0;
    if (next == m) break;  // the interval no longer shrinks in double precision
    m = next;
    fm = f(m) - target;
  }
  return m;
}

}  // namespace nonlinear_equations
