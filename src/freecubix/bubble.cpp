// Bubble and dew points of the mixture: a start estimate from the components'
// saturation data, successive substitution on the fugacity coefficients with an
// outer update of P or T, and, after a failure, a restart near the fluid's
// (pseudo-)critical point that marches back to the requested condition. Every
// march is bounded: one that cannot reach its target ends with the routine's
// outer-loop code.
#include <algorithm>
#include <cmath>

#include "common/brent.hpp"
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
  const Fluid& f = g.fluid;
  State::PsatMemo& m = g.tb_memo[i];
  double tb = 0;
  if (m.valid && m.tc == f.tc[i] && m.pc == f.pc[i] && m.omega == f.omega[i] && m.k1 == f.k1[i] &&
      m.tmin == f.tmin[i] && m.psat_tmin == f.psat_tmin[i] && m.mlb == f.mlb[i] && m.mub == f.mub[i] &&
      m.vc == f.vc[i] && m.ncomp == f.ncomp) {
    tb = m.psat;
    status = m.status;
  } else {
    calc_tsat(i, 101325, tb, status);
    if (ok(status))
      m = {true, 101325, f.tc[i], f.pc[i], f.omega[i], f.k1[i], f.tmin[i], f.psat_tmin[i], f.mlb[i], f.mub[i], f.vc[i],
           f.ncomp, status, tb};
    else
      m.valid = false;
  }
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

// Converged to the given composition c itself: every component that is neither a
// trace nor the whole (1e-6 <= c_i, |1 - c_i| >= 1e-6) within 1e-5 of the other
// phase. One such component alone is no trivial solution: of three or more, one of
// intermediate volatility has K = 1 along a line of genuine points (n-heptane in
// an n-pentane..n-decane mixture's bubble point at 527.3 K), and a trace differs
// from the other phase by less than its own fraction.
bool trivial(const double* c, const double* other) {
  bool any = false;
  for (int i = 0; i < ncomp(); ++i) {
    if (!(c[i] >= 1e-6 && std::fabs(1 - c[i]) >= 1e-6)) continue;
    if (!(std::fabs(c[i] - other[i]) <= 1e-5)) return false;
    any = true;
  }
  return any;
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

// ------------------------------------------------------------------ second attempt

// Where the substitution above fails, typically because its unnormalised
// incipient composition drifts onto the given one (strongly non-ideal pairs
// such as ethanol+water), the routines try again: first the same substitution
// with the incipient composition normalised before every fugacity evaluation,
// then, should that fail as well, a bracketed search on ln S over P or T in
// which every evaluation settles the incipient phase from its Wilson
// composition. Both converge to equal fugacities far below the first
// substitution's 1e-6, and both refuse a point whose incipient phase is the
// given composition itself. Points the first substitution answers are not
// touched.
namespace {

constexpr double kSettleTol = 1e-12;  // sum of |change| of the normalised incipient composition
constexpr double kLnSTol = 1e-11;     // |ln S| of a converged point
constexpr int kMaxSettle = 300;
constexpr int kMaxOuter = 100;
constexpr int kMaxExpand = 12;

// What one of the four problems is: the given phase's root, whether the
// condition held fixed is T (a pressure problem) and the codes it reports.
struct Problem {
  int given_root;  // 0: bubble points (liquid given), 1: dew points
  bool pressure;   // the unknown is P (T given), else T (P given)
  int inner_code, outer_code, trivial_code;
};

double temperature(const Problem& pb, double cond, double point) { return pb.pressure ? cond : point; }
double pressure(const Problem& pb, double cond, double point) { return pb.pressure ? point : cond; }

// The incipient phase `other` in equilibrium with `given` at (T, P): other_i =
// given_i phi_i(given) / phi_i(other), with `other` normalised before each
// evaluation and on return; lnS = ln of the unnormalised sum. A settled phase
// equal to the given composition is the trivial solution, a failure here.
bool settle(const Problem& pb, const double* given, double* other, double T, double P, double& lnS, int& status) {
  const int n = ncomp();
  double pg[kMaxComp], po[kMaxComp], on[kMaxComp];
  calc_fimix(given, P, T, pb.given_root, pg, status);
  if (status != 0) return false;
  double s = 0;
  for (int i = 0; i < n; ++i) s += other[i];
  if (!(s > 0) || !std::isfinite(s)) {
    status = pb.inner_code;
    return false;
  }
  for (int i = 0; i < n; ++i) other[i] /= s;
  for (int pass = 1; pass <= kMaxSettle; ++pass) {
    calc_fimix(other, P, T, 1 - pb.given_root, po, status);
    if (status != 0) return false;
    double S = 0;
    for (int i = 0; i < n; ++i) S += on[i] = given[i] * pg[i] / po[i];
    if (!(S > 0) || !std::isfinite(S)) break;
    double diff = 0;
    for (int i = 0; i < n; ++i) {
      const double c = on[i] / S;
      diff += std::fabs(c - other[i]);
      other[i] = c;
    }
    if (diff < kSettleTol) {
      if (trivial(given, other)) {
        status = pb.trivial_code;
        return false;
      }
      lnS = std::log(S);
      return true;
    }
  }
  status = pb.inner_code;
  return false;
}

// The Wilson composition of the incipient phase at (T, P).
void wilson_start(const Problem& pb, const double* given, double* other, double T, double P) {
  for (int i = 0; i < ncomp(); ++i) {
    const double k = wilson(i, T, P);
    other[i] = pb.given_root == 0 ? given[i] * k : given[i] / k;
  }
}

// The normalised substitution from the start (point, other): P <- P S or P / S
// for the pressure problems, secant steps on ln S for the temperature problems.
// On success `point` and `other` are those of the last settled evaluation.
bool normalised_substitution(const Problem& pb, double cond, const double* given, double* other, double& point,
                             int& status) {
  double u = point, uprev = 0, fprev = 0;
  for (int outer = 1; outer <= kMaxOuter; ++outer) {
    double f;
    if (!(u > 0) || !std::isfinite(u)) break;
    if (!settle(pb, given, other, temperature(pb, cond, u), pressure(pb, cond, u), f, status)) return false;
    if (std::fabs(f) < kLnSTol) {
      point = u;
      status = 0;
      return true;
    }
    double next;
    if (pb.pressure) {
      next = pb.given_root == 0 ? u * std::exp(f) : u / std::exp(f);
    } else if (outer == 1) {
      // ln S rises with T at a bubble point and falls at a dew point.
      const bool up = pb.given_root == 0 ? f < 0 : f > 0;
      next = u + (up ? 0.1 : -0.1);
    } else {
      next = u - f * (u - uprev) / (f - fprev);
    }
    uprev = u;
    fprev = f;
    u = next;
  }
  status = pb.outer_code;
  return false;
}

// ln S at a trial point with the incipient phase settled from its Wilson composition.
bool residual(const Problem& pb, double cond, const double* given, double* other, double u, double& f, int& status) {
  const double T = temperature(pb, cond, u), P = pressure(pb, cond, u);
  wilson_start(pb, given, other, T, P);
  return settle(pb, given, other, T, P, f, status);
}

// A trial point u moved by h: P by the factor 1 + 0.05 h, T by h kelvin.
double moved(const Problem& pb, double u, double h, bool up) {
  if (pb.pressure) return up ? u * (1 + 0.05 * h) : u / (1 + 0.05 * h);
  return up ? u + h : u - h;
}

// Brent on ln S between two ends found from the start `point`. Where the start
// itself cannot be settled (where one of the phases has a single volume root,
// the incipient phase collapses onto the given one), the search first looks
// for a start at growing distances on either side; it then widens its steps
// in the direction the sign of ln S gives, shortening a step that lands on a
// point that cannot be settled.
bool bracketed_search(const Problem& pb, double cond, const double* given, double* other, double& point,
                      int& status) {
  double a = point, fa = 0;
  for (int k = 0; !residual(pb, cond, given, other, a, fa, status); ++k) {
    if (k == 2 * kMaxExpand) return false;
    a = moved(pb, point, std::ldexp(1.0, k / 2), k % 2 == 1);
  }
  // ln S falls with P at a bubble point and rises at a dew point; in T the opposite.
  const bool rising = pb.pressure ? pb.given_root == 1 : pb.given_root == 0;
  const bool up = rising ? fa < 0 : fa > 0;
  double b = a, fb = fa, h = 1;
  for (int k = 0; fa != 0; ++k) {
    if (k == 4 * kMaxExpand) {
      status = pb.outer_code;
      return false;
    }
    b = moved(pb, a, h, up);
    if (!(b > 0) || !residual(pb, cond, given, other, b, fb, status)) {
      h /= 4;
      if (h < 1e-6) {
        status = pb.outer_code;
        return false;
      }
      continue;
    }
    if (!common::same_sign(fa, fb)) break;
    a = b;
    fa = fb;
    h *= 2;
  }
  double root = fa == 0 ? a : b;
  if (fa != 0 && fb != 0) {
    int err = 0;
    bool failed = false;
    root = common::brent(
        [&](double u, double& fu) {
          failed = !residual(pb, cond, given, other, u, fu, status);
          return !failed;
        },
        a, b, fa, fb, 0.0, err);
    if (failed) return false;
    if (err != 0) {
      status = pb.outer_code;
      return false;
    }
  }
  double f;
  if (!residual(pb, cond, given, other, root, f, status)) return false;
  point = root;
  status = 0;
  return true;
}

// The second attempt after a failed first one. start() puts the routine's own
// start estimate into (point, other) and returns false when it cannot make one.
// On failure the first attempt's status stands.
template <class Start>
void second_attempt(const Problem& pb, double cond, const double* given, double* other, double& point, int& status,
                    Start&& start) {
  const int first = status;
  double u = point;
  double comp[kMaxComp];
  std::copy(other, other + ncomp(), comp);
  int st = 0;
  // The callers ask for points below the pseudo-critical temperature and
  // pressure only; beyond them these searches can meet roots between two dense
  // phases, which are no vapour-liquid points.
  const double limit = pb.pressure ? g.fluid.pcr : g.fluid.tcr;
  if (start(u, comp, st)) {
    double u1 = u, c1[kMaxComp];
    std::copy(comp, comp + ncomp(), c1);
    if (normalised_substitution(pb, cond, given, c1, u1, st) && u1 < limit) {
      point = u1;
      copy_comp(c1, other);
      status = 0;
      return;
    }
    if (bracketed_search(pb, cond, given, comp, u, st) && u < limit) {
      point = u;
      copy_comp(comp, other);
      status = 0;
      return;
    }
  }
  status = first;
}

}  // namespace

// ------------------------------------------------------------------ main routines

namespace {


void calc_bubblep_direct(double T, const double* x, double* y, double& P, int& status) {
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

void calc_dewp_direct(double T, const double* y, double* x, double& P, int& status) {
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

void calc_bubblet_direct(double P, const double* x, double* y, double& T, int& status) {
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

void calc_dewt_direct(double P, const double* y, double* x, double& T, int& status) {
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

}  // namespace

void calc_bubblep(double T, const double* x, double* y, double& P, int& status) {
  calc_bubblep_direct(T, x, y, P, status);
  if (status == 0 || !(T < g.fluid.tcr)) return;
  second_attempt({0, true, 104, 105, 111}, T, x, y, P, status, [&](double& p, double* c, int& st) {
    init_bubblep(T, x, c, p, st);
    return st == 0;
  });
}

void calc_dewp(double T, const double* y, double* x, double& P, int& status) {
  calc_dewp_direct(T, y, x, P, status);
  if (T == g.fluid.tcr || status == 0 || !(T < g.fluid.tcr)) return;
  second_attempt({1, true, 116, 117, 125}, T, y, x, P, status, [&](double& p, double* c, int& st) {
    init_dewp(T, y, c, p, st);
    return st == 0;
  });
}

void calc_bubblet(double P, const double* x, double* y, double& T, int& status) {
  calc_bubblet_direct(P, x, y, T, status);
  if (status == 0 || !(P < g.fluid.pcr)) return;
  second_attempt({0, false, 122, 123, 124}, P, x, y, T, status, [&](double& t, double* c, int& st) {
    init_bubblet(P, x, c, t, st);
    return st == 0;
  });
}

void calc_dewt(double P, const double* y, double* x, double& T, int& status) {
  calc_dewt_direct(P, y, x, T, status);
  if (P == g.fluid.pcr || status == 0 || !(P < g.fluid.pcr)) return;
  second_attempt({1, false, 430, -431, 432}, P, y, x, T, status, [&](double& t, double* c, int& st) {
    dewt_estimate(P, y, c, t, st, false);
    if (st == 0 && t > 0 && std::isfinite(t)) return true;
    // An estimate whose Wilson refinement ran away: start from the other
    // side, the bubble temperature, with the Wilson liquid there.
    double yb[kMaxComp];
    calc_bubblet(P, y, yb, t, st);
    if (st != 0) return false;
    for (int i = 0; i < ncomp(); ++i) c[i] = y[i] / wilson(i, t, P);
    return true;
  });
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

namespace {

void flash_direct(double T, double P, double pbub, double pdew, double* y, double* x, double& beta, int& status) {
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


// Vapour fraction of the Rachford-Rice equation sum z_i (K_i - 1)/(1 + beta (K_i
// - 1)) = 0 between its poles, by Newton steps kept inside a shrinking bracket.
// With every K on one side of 1 the fraction is 0 or 1.
double rachford_rice(const double* z, const double* K, int n) {
  double kmin = K[0], kmax = K[0];
  for (int i = 1; i < n; ++i) {
    kmin = std::min(kmin, K[i]);
    kmax = std::max(kmax, K[i]);
  }
  if (kmin >= 1) return 1;
  if (kmax <= 1) return 0;
  double lo = 1 / (1 - kmax), hi = 1 / (1 - kmin), b = std::clamp(0.5, lo, hi);
  if (!(b > lo && b < hi)) b = 0.5 * (lo + hi);
  for (int it = 0; it < 200; ++it) {
    double gg = 0, gp = 0;
    for (int i = 0; i < n; ++i) {
      const double km1 = K[i] - 1, den = 1 + b * km1;
      gg += z[i] * km1 / den;
      gp -= z[i] * km1 * km1 / (den * den);
    }
    if (gg == 0) return b;
    if (gg > 0)
      lo = b;
    else
      hi = b;
    double next = b - gg / gp;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::fabs(next - b) <= 1e-15 * std::max(1.0, std::fabs(b))) return next;
    b = next;
  }
  return b;
}

// Second attempt after a failed flash: start ratios interpolated between those
// of the bubble point (y_b / z) and of the dew point (z / x_d) at the start
// fraction (Wilson ratios where they are not usable), the Rachford-Rice
// equation solved at every pass, the phases normalised before their fugacities
// are evaluated, until the ratios settle (sum of |change of ln K| below 1e-11;
// within a few pascal of a dew or bubble pressure the vapour fraction is so
// sensitive to the ratios that they settle only to about 1e-8, and 1e-7 is
// accepted after 100 passes). A result of identical phases (all K within 1e-6
// of 1) or a vapour fraction outside [0, 1] is no split.
bool flash_second(double T, double P, double beta0, const double* yb, const double* xd, double* y, double* x,
                  double& beta, int& status) {
  const Fluid& f = g.fluid;
  const int n = ncomp();
  const double* z = f.z.data();
  double lnK[kMaxComp], K[kMaxComp] = {}, phil[kMaxComp], phiv[kMaxComp];
  const double w = std::clamp(beta0, 0.0, 1.0);
  for (int i = 0; i < n; ++i) {
    const double kb = yb[i] / z[i], kd = z[i] / xd[i];
    lnK[i] = kb > 0 && kd > 0 && std::isfinite(kb) && std::isfinite(kd)
                 ? (1 - w) * std::log(kb) + w * std::log(kd)
                 : std::log(wilson(i, T, P));
  }
  for (int pass = 1; pass <= 500; ++pass) {
    for (int i = 0; i < n; ++i) K[i] = std::exp(lnK[i]);
    const double b = rachford_rice(z, K, n);
    double sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) {
      x[i] = z[i] / (1 + b * (K[i] - 1));
      y[i] = K[i] * x[i];
      sx += x[i];
      sy += y[i];
    }
    for (int i = 0; i < n; ++i) {
      x[i] /= sx;
      y[i] /= sy;
    }
    beta = b;
    calc_fimix(x, P, T, 0, phil, status);
    if (status != 0) return false;
    calc_fimix(y, P, T, 1, phiv, status);
    if (status != 0) return false;
    double change = 0;
    bool identical = true;
    for (int i = 0; i < n; ++i) {
      const double l = std::log(phil[i] / phiv[i]);
      if (!std::isfinite(l)) return false;
      change += std::fabs(l - lnK[i]);
      lnK[i] = l;
      identical = identical && std::fabs(phil[i] / phiv[i] - 1) < 1e-6;
    }
    if (identical) return false;
    if (change < 1e-11 || (pass > 100 && change < 1e-7)) {
      for (int i = 0; i < n; ++i) K[i] = std::exp(lnK[i]);
      beta = rachford_rice(z, K, n);
      if (!(beta >= 0 && beta <= 1)) return false;
      double s1 = 0, s2 = 0;
      for (int i = 0; i < n; ++i) {
        x[i] = z[i] / (1 + beta * (K[i] - 1));
        y[i] = K[i] * x[i];
        s1 += x[i];
        s2 += y[i];
      }
      for (int i = 0; i < n; ++i) {
        x[i] /= s1;
        y[i] /= s2;
      }
      status = 0;
      return true;
    }
  }
  return false;
}

}  // namespace

namespace {

// The lower-Gibbs-energy root of composition w at (T, P) and its fugacity
// coefficients; false where neither root can be evaluated.
bool stable_root(const double* w, double T, double P, double* phi) {
  const int n = ncomp();
  double p0[kMaxComp], p1[kMaxComp];
  int s0 = 0, s1 = 0;
  calc_fimix(w, P, T, 0, p0, s0);
  calc_fimix(w, P, T, 1, p1, s1);
  if (s0 != 0 && s1 != 0) return false;
  double g0 = 0, g1 = 0;
  if (s0 == 0 && s1 == 0)
    for (int i = 0; i < n; ++i) {
      g0 += w[i] * std::log(p0[i]);
      g1 += w[i] * std::log(p1[i]);
    }
  const double* best = s1 != 0 || (s0 == 0 && g0 < g1) ? p0 : p1;
  std::copy(best, best + n, phi);
  return true;
}

// One trial phase of the tangent-plane test of the feed: successive substitution
// ln W_i = d_i - ln phi_i(w) from the start W, w = W / sum W, each w on its own
// stable root. False where a fugacity evaluation fails (the trial is then no
// evidence). sum W > 1 with w away from the feed: the feed is unstable. W leaves
// normalised.
bool trial_phase(double T, double P, const double* d, double* W, double& sumW) {
  const int n = ncomp();
  double w[kMaxComp], phi[kMaxComp];
  for (int it = 0; it < 300; ++it) {
    sumW = 0;
    for (int i = 0; i < n; ++i) sumW += W[i];
    if (!(sumW > 0) || !std::isfinite(sumW)) return false;
    for (int i = 0; i < n; ++i) w[i] = W[i] / sumW;
    if (!stable_root(w, T, P, phi)) return false;
    double change = 0;
    for (int i = 0; i < n; ++i) {
      const double lnw = d[i] - std::log(phi[i]);
      change += std::fabs(lnw - std::log(W[i]));
      W[i] = std::exp(lnw);
    }
    if (!(change < 1e-10)) continue;
    break;
  }
  sumW = 0;
  for (int i = 0; i < n; ++i) sumW += W[i];
  for (int i = 0; i < n; ++i) W[i] /= sumW;
  return std::isfinite(sumW);
}

// A trial that converged to the feed itself tests nothing.
bool near_feed(const double* w) {
  double dist = 0;
  for (int i = 0; i < ncomp(); ++i) dist += std::fabs(w[i] - g.fluid.z[i]);
  return dist < 1e-5;
}

}  // namespace

bool feed_unstable(double T, double P, double* y, double* x, double& beta, int& status) {
  const Fluid& f = g.fluid;
  const int n = ncomp();
  const double* z = f.z.data();
  double phi[kMaxComp], d[kMaxComp];
  status = 0;
  calc_fimix(z, P, T, 1, phi, status);
  if (status != 0) return false;
  for (int i = 0; i < n; ++i) d[i] = std::log(z[i]) + std::log(phi[i]);
  // Trials: Wilson's vapour and liquid, then each component nearly pure.
  double best[kMaxComp], best_sum = 1 + 1e-8;
  bool found = false;
  for (int t = 0; t < n + 2; ++t) {
    double W[kMaxComp], sumW = 0;
    for (int i = 0; i < n; ++i) {
      const double k = wilson(i, T, P);
      W[i] = t == 0 ? z[i] * k : t == 1 ? z[i] / k : (i == t - 2 ? 1.0 : 1e-3 / n);
    }
    if (!trial_phase(T, P, d, W, sumW) || !(sumW > best_sum) || near_feed(W)) continue;
    std::copy(W, W + n, best);
    best_sum = sumW;
    found = true;
  }
  if (!found) return false;
  // The split from the trial phase: its ratios against the feed give the start
  // of the flash (a vapour-like trial as the incipient vapour, a liquid-like one,
  // denser than the feed, as the incipient liquid). The split stands where it
  // lowers the Gibbs energy below the feed's as one phase; a flash that does not
  // converge to such a split leaves the feed's one phase (a trial phase near a
  // strongly non-ideal dense feed may test unstable where the equation has no
  // split to give).
  double vb = 0, vz = 0, a, b;
  int st = 0;
  calc_abmix(T, best, a, b);
  calc_v(a, b, T, P, 0, vb, st);
  calc_abmix(T, z, a, b);
  calc_v(a, b, T, P, 1, vz, st);
  const bool liquid = vb < vz;
  st = 0;
  double ys[kMaxComp], xs[kMaxComp], bs = 0;
  if (!flash_second(T, P, liquid ? 1.0 : 0.0, liquid ? z : best, liquid ? best : z, ys, xs, bs, st) ||
      !(bs > 0 && bs < 1))
    return false;
  double pl[kMaxComp], pv[kMaxComp];
  calc_fimix(xs, P, T, 0, pl, st);
  if (st == 0) calc_fimix(ys, P, T, 1, pv, st);
  if (st != 0) return false;
  double g_split = 0, g_feed = 0;
  for (int i = 0; i < n; ++i) {
    g_split += (1 - bs) * xs[i] * std::log(xs[i] * pl[i]) + bs * ys[i] * std::log(ys[i] * pv[i]);
    g_feed += z[i] * (std::log(z[i]) + std::log(phi[i]));
  }
  if (!(g_split < g_feed - 1e-12 * std::fabs(g_feed))) return false;
  std::copy(ys, ys + n, y);
  std::copy(xs, xs + n, x);
  beta = bs;
  status = 0;
  return true;
}

// The flash; where it fails, the second attempt above from the incipient
// phases the caller's arrays carry in (the bubble point's vapour in y, the dew
// point's liquid in x, as the (T, P) solver leaves them).
void calc_flash(double T, double P, double pbub, double pdew, double* y, double* x, double& beta, int& status) {
  double yb[kMaxComp], xd[kMaxComp];
  copy_comp(y, yb);
  copy_comp(x, xd);
  flash_direct(T, P, pbub, pdew, y, x, beta, status);
  if (status == 0) return;
  const int first = status;
  // Within rounding of an end the state is that saturation point itself.
  if (pbub - P <= 1e-9 * pbub || P - pdew <= 1e-9 * pdew) {
    const bool bubble = pbub - P <= 1e-9 * pbub;
    beta = bubble ? 0 : 1;
    copy_comp(bubble ? g.fluid.z.data() : xd, x);
    copy_comp(bubble ? yb : g.fluid.z.data(), y);
    status = 0;
    return;
  }
  double b2 = beta, y2[kMaxComp], x2[kMaxComp];
  int st = 0;
  if (flash_second(T, P, (pbub - P) / (pbub - pdew), yb, xd, y2, x2, b2, st)) {
    beta = b2;
    copy_comp(y2, y);
    copy_comp(x2, x);
    status = 0;
    return;
  }
  status = first;
}

}  // namespace freecubix
