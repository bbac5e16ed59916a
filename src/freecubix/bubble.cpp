// Bubble and dew points of the mixture: a start estimate from the components'
// saturation data, successive substitution on the fugacity coefficients with an
// outer update of P or T, and, after a failure, a restart near the fluid's
// (pseudo-)critical point that marches back to the requested condition. Every
// march is bounded: one that cannot reach its target ends with the routine's
// outer-loop code.
#include <algorithm>
#include <cmath>

#include "freecubix/freecubix.hpp"

namespace freecubix {

namespace {

bool ok(int st) { return st == 0 || st == 28; }
int ncomp() { return g.fluid.ncomp; }

constexpr int kMaxTempMarch = 600;        // the T marches approach tcr geometrically
constexpr int kMaxPressMarch = 200000;    // the P marches take steps of 0.7 Pa and more

// Coefficient of the extrapolated vapour pressure of component i (its boiling
// point at 101325 Pa and its critical point).
bool extrap_coeff(int i, double& k, int& status) {
  double tb = 0;
  calc_tsat(i, 101325, tb, status);
  if (!ok(status)) return false;
  const double tbr = tb / g.fluid.tc[i];
  k = std::log(g.fluid.pc[i] / 101325) * tbr / (1 - tbr);
  return true;
}

// Vapour pressure of component i at T: the equation of state below its
// critical temperature, the extrapolation above.
bool start_psat(int i, double T, double& ps, int& status) {
  const Fluid& f = g.fluid;
  if (T < f.tc[i]) {
    calc_psat(i, T, ps, status);
    return ok(status);
  }
  double k;
  if (!extrap_coeff(i, k, status)) return false;
  ps = f.pc[i] * std::exp(k * (1 - f.tc[i] / T));
  return true;
}

// Saturation temperature of component i at P for the start of the temperature routines.
bool start_tsat(int i, double P, double& ts, int& status) {
  const Fluid& f = g.fluid;
  if (P < 0.8 * f.pc[i]) {
    calc_tsat(i, P, ts, status);
    return ok(status);
  }
  double k;
  if (!extrap_coeff(i, k, status)) return false;
  ts = f.tc[i] * k / (k - std::log(P / f.pc[i]));
  return true;
}

double wilson(int i, double T, double P) {
  const Fluid& f = g.fluid;
  return f.pc[i] / P * std::exp(5.37 * (1 + f.omega[i]) * (1 - f.tc[i] / T));
}

// Converged to the given composition c itself?
bool trivial(const double* c, const double* other) {
  for (int i = 0; i < ncomp(); ++i)
    if (c[i] >= 1e-6 && std::fabs(1 - c[i]) >= 1e-6 && std::fabs(c[i] - other[i]) <= 1e-5) return true;
  return false;
}

// Wilson refinement of a start temperature: bubble (out = K x) or dew (out =
// y/K). Returns false after the 200th evaluation (T the last evaluated).
bool wilson_refine(double P, const double* given, double* out, double& T, bool bubble) {
  double dT = 0, rprev = 0;
  for (int it = 1;; ++it) {
    double sum = 0;
    for (int i = 0; i < ncomp(); ++i) {
      const double k = wilson(i, T, P);
      out[i] = bubble ? k * given[i] : given[i] / k;
      sum += out[i];
    }
    const double r = std::fabs(1 - sum);
    if (r < 1e-6) return true;
    if (it == 200) return false;
    dT = it == 1 ? (r == 0 ? 0.1 : -0.1) : -dT * r / (r - rprev);
    rprev = r;
    T += dT;
  }
}

// Start of the dew temperature. strict: a failing saturation temperature ends
// it with its status and the 200th Wilson evaluation with 433 (the fallback's
// form); otherwise the estimate never fails and x = y/K at the current T.
void dewt_estimate(double P, const double* y, double* x, double& T, int& status, bool strict) {
  double sum = 0;
  bool have_t = true;
  if (!strict) g.dewt_start_from_caller = false;
  for (int i = 0; i < ncomp(); ++i) {
    double ts = 0;
    if (!start_tsat(i, P, ts, status)) {
      if (strict) return;
      have_t = false;
      break;
    }
    sum += y[i] / ts;
  }
  if (have_t) {
    T = 1 / sum;
    if (wilson_refine(P, y, x, T, false)) {
      status = 0;
      return;
    }
    if (strict) {
      status = 433;
      return;
    }
  }
  if (!have_t) g.dewt_start_from_caller = true;
  double s = 0;
  for (int i = 0; i < ncomp(); ++i) s += x[i] = y[i] / wilson(i, T, P);
  for (int i = 0; i < ncomp(); ++i) x[i] /= s;
  status = 0;
}

void copy_comp(const double* from, double* to) { std::copy(from, from + ncomp(), to); }

}  // namespace

// ------------------------------------------------------------------ start estimates

void init_bubblep(double T, const double* x, double* y, double& P, int& status) {
  double ys[kMaxComp], sum = 0;
  for (int i = 0; i < ncomp(); ++i) {
    double ps = 0;
    if (!start_psat(i, T, ps, status)) return;
    ys[i] = ps * x[i];
    sum += ys[i];
  }
  P = sum;
  for (int i = 0; i < ncomp(); ++i) y[i] = ys[i] / sum;
  status = 0;
}

void init_dewp(double T, const double* y, double* x, double& P, int& status) {
  double ps[kMaxComp], sum = 0;
  for (int i = 0; i < ncomp(); ++i) {
    if (!start_psat(i, T, ps[i], status)) return;
    sum += y[i] / ps[i];
  }
  P = 1 / sum;
  double s = 0;
  for (int i = 0; i < ncomp(); ++i) s += x[i] = P * y[i] / ps[i];
  for (int i = 0; i < ncomp(); ++i) x[i] /= s;
  status = 0;
}

void init_bubblet(double P, const double* x, double* y, double& T, int& status) {
  double t = 0;
  for (int i = 0; i < ncomp(); ++i) {
    double ts = 0;
    if (!start_tsat(i, P, ts, status)) return;
    t += x[i] * ts;
  }
  T = t;
  status = wilson_refine(P, x, y, T, true) ? 0 : 135;
}

void init_dewt(double P, const double* y, double* x, double& T, int& status) {
  dewt_estimate(P, y, x, T, status, true);
}

// ------------------------------------------------------------------ substitution

namespace {

// One outer pass of a substitution: the fugacity coefficients of the given
// phase once, then the other phase's composition other_i = given_i
// phi_given_i / phi_other_i until it settles (inner_code at the 200th
// unsettled pass). Returns false on a failure (status set); S = sum other_i.
bool substitute(const double* given, double* other, double T, double P, int given_root, int inner_code, double& S,
                int& status) {
  double pg[kMaxComp], po[kMaxComp];
  calc_fimix(given, P, T, given_root, pg, status);
  if (status != 0) return false;
  for (int inner = 1;; ++inner) {
    calc_fimix(other, P, T, 1 - given_root, po, status);
    if (status != 0) return false;
    double diff = 0;
    for (int i = 0; i < ncomp(); ++i) {
      const double on = given[i] * pg[i] / po[i];
      diff += std::fabs(on - other[i]);
      other[i] = on;
    }
    if (diff < 1e-9) break;
    if (inner == 200) {
      status = inner_code;
      return false;
    }
  }
  S = 0;
  for (int i = 0; i < ncomp(); ++i) S += other[i];
  return true;
}

// Pressure routines: P <- P S (bubble) or P / S (dew) until |1 - S| < 1e-6.
void coss_pressure(double T, const double* given, double* other, double& P, int given_root, int inner_code,
                   int outer_code, int trivial_code, int& status) {
  for (int outer = 1;; ++outer) {
    double S;
    if (!substitute(given, other, T, P, given_root, inner_code, S, status)) return;
    if (outer == 200) {
      status = outer_code;
      return;
    }
    P = given_root == 0 ? P * S : P / S;
    if (std::fabs(1 - S) < 1e-6) {
      if (trivial(given, other)) status = trivial_code;
      return;
    }
  }
}

// Temperature routines: secant steps on f = 1 - S from a first step of 0.1 K;
// the dew temperature makes no convergence test on its first pass.
void coss_temperature(double P, const double* given, double* other, double& T, int given_root, int inner_code,
                      int outer_code, int trivial_code, bool test_first, int& status) {
  double dT = 0, fprev = 0;
  for (int outer = 1;; ++outer) {
    double S;
    if (!substitute(given, other, T, P, given_root, inner_code, S, status)) return;
    const double f = 1 - S;
    if (outer == 200) {
      status = outer_code;
      return;
    }
    dT = outer == 1 ? (f > 0 ? -0.1 : 0.1) : -dT * f / (f - fprev);
    fprev = f;
    T += dT;
    if ((outer > 1 || test_first) && std::fabs(f) < 1e-6) {
      if (trivial(given, other)) status = trivial_code;
      return;
    }
  }
}

}  // namespace

void coss_bubblep(double T, const double* x, double* y, double& P, int& status) {
  coss_pressure(T, x, y, P, 0, 104, 105, 111, status);
}

void coss_dewp(double T, const double* y, double* x, double& P, int& status) {
  coss_pressure(T, y, x, P, 1, 116, 117, 125, status);
}

void coss_bubblet(double P, const double* x, double* y, double& T, int& status) {
  coss_temperature(P, x, y, T, 0, 122, 123, 124, true, status);
}

void coss_dewt(double P, const double* y, double* x, double& T, int& status) {
  coss_temperature(P, y, x, T, 1, 430, -431, 432, false, status);
}

// ------------------------------------------------------------------ main routines

void calc_bubblep(double T, const double* x, double* y, double& P, int& status) {
  const double tcr = g.fluid.tcr;
  init_bubblep(T, x, y, P, status);  // a failed estimate: start from P, y as they stand
  coss_bubblep(T, x, y, P, status);
  if (status == 0 || T == tcr) return;
  if (T > tcr) {  // the march approaches tcr from below and cannot reach T
    status = 105;
    return;
  }
  double t1 = 0.96 * tcr;
  init_bubblep(t1, x, y, P, status);
  for (int steps = 0; t1 < T; ++steps) {
    if (steps == kMaxTempMarch) {
      status = 105;
      return;
    }
    coss_bubblep(t1, x, y, P, status);
    t1 -= 0.2 * tcr * std::log(t1 / tcr);
  }
  coss_bubblep(T, x, y, P, status);
}

void calc_dewp(double T, const double* y, double* x, double& P, int& status) {
  const double tcr = g.fluid.tcr;
  if (T == tcr) {
    P = g.fluid.pcr;
    copy_comp(y, x);
    return;
  }
  init_dewp(T, y, x, P, status);
  coss_dewp(T, y, x, P, status);
  if (status == 0) return;
  if (T > tcr) {
    status = 117;
    return;
  }
  double t1 = 0.96 * tcr;
  init_dewp(t1, y, x, P, status);
  for (int steps = 0; t1 < T; ++steps) {
    if (steps == kMaxTempMarch) {
      status = 117;
      return;
    }
    coss_dewp(t1, y, x, P, status);
    t1 -= 0.1 * tcr * std::log(t1 / tcr);
  }
  coss_dewp(T, y, x, P, status);
}

void calc_bubblet(double P, const double* x, double* y, double& T, int& status) {
  const double pcr = g.fluid.pcr;
  init_bubblet(P, x, y, T, status);
  if (status != 0) return;
  coss_bubblet(P, x, y, T, status);
  if (status == 0 || P == pcr) return;
  double p1 = 0.98 * pcr;
  int est = 0;
  init_bubblet(p1, x, y, T, est);
  if (P <= p1) {
    if (est != 0) {
      status = est;
      return;
    }
  } else {
    for (int steps = 0;; ++steps) {
      if (steps == kMaxPressMarch) {
        status = 123;
        return;
      }
      coss_bubblet(p1, x, y, T, status);
      if (status != 0) return;
      p1 += 0.7 / std::pow(p1 / pcr, 155);
      if (!(p1 < P)) break;
    }
  }
  coss_bubblet(P, x, y, T, status);
}

void calc_dewt(double P, const double* y, double* x, double& T, int& status) {
  const double pcr = g.fluid.pcr;
  if (P == pcr) {
    T = g.fluid.tcr;
    copy_comp(y, x);
    return;
  }
  dewt_estimate(P, y, x, T, status, false);
  coss_dewt(P, y, x, T, status);
  if (status == 0) return;
  double p1 = 0.8 * pcr;
  init_dewt(p1, y, x, T, status);
  if (status != 0) return;
  if (P > p1) {
    for (int steps = 0;; ++steps) {
      if (steps == kMaxPressMarch) {
        status = -431;
        return;
      }
      coss_dewt(p1, y, x, T, status);
      if (status != 0) return;
      p1 += 0.7 / std::pow(p1 / pcr, 155);
      if (!(p1 < P)) break;
    }
  }
  coss_dewt(P, y, x, T, status);
}

double deltadewp(double T, int& status) {
  double p = 0;
  calc_dewp(T, g.dewpvars.y.data(), g.dewpvars.x.data(), p, status);
  if (!ok(status)) return 0;
  return p - g.dewpvars.P;
}

void calc_dewt_brent(double P, const double* y, double unused, double* x, double& T, int& status) {
  (void)unused;
  if (P == g.fluid.pcr) {
    T = g.fluid.tcr;
    copy_comp(y, x);
    return;
  }
  if (P > g.fluid.pcr) {
    status = 143;
    return;
  }
  g.dewpvars.P = P;
  copy_comp(x, g.dewpvars.x.data());
  copy_comp(y, g.dewpvars.y.data());
  T = bracket2(deltadewp, g.fluid.tminmix, g.fluid.tcr, 0, status);
  copy_comp(g.dewpvars.x.data(), x);
}

// ------------------------------------------------------------------ flash

void calc_flash(double T, double P, double pbub, double pdew, double* y, double* x, double& beta, int& status) {
  const Fluid& f = g.fluid;
  const int n = ncomp();
  beta = (pbub - P) / (pbub - pdew);
  double K[kMaxComp], phil[kMaxComp], phiv[kMaxComp];
  for (int i = 0; i < n; ++i) {
    K[i] = std::exp(std::log(f.pc[i] / P) + 5.37 * (1 + f.omega[i]) * (1 - f.tc[i] / T));
    x[i] = y[i] = 0;
  }
  for (int pass = 1;; ++pass) {
    double gg = 0, gp = 0;
    for (int i = 0; i < n; ++i) {
      const double km1 = K[i] - 1, den = 1 + beta * km1;
      gg += f.z[i] * km1 / den;
      gp -= f.z[i] * km1 * km1 / (den * den);
    }
    double bn = beta - gg / gp;
    if (bn > 1) bn = 1;
    const double bold = beta;
    beta = bn;
    if (bn < -10 || bn > 10 || !std::isfinite(bn)) {
      status = 156;
      return;
    }
    double dx = 0, dy = 0;
    for (int i = 0; i < n; ++i) {
      const double xn = f.z[i] / (1 + bn * (K[i] - 1)), yn = K[i] * xn;
      dx += std::fabs(xn - x[i]);
      dy += std::fabs(yn - y[i]);
      x[i] = xn;
      y[i] = yn;
    }
    if (std::fabs(bold - bn) < 1e-9 && dx < 1e-9 && dy < 1e-9) return;
    calc_fimix(x, P, T, 0, phil, status);
    if (status != 0) return;
    calc_fimix(y, P, T, 1, phiv, status);
    if (status != 0) return;
    for (int i = 0; i < n; ++i) K[i] = phil[i] / phiv[i];
    if (pass == 100) {
      status = 18;
      return;
    }
  }
}

}  // namespace freecubix
