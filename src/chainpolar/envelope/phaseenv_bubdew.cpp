// Bubble and dew points of the mixture in the store at a given temperature or
// pressure, started from the stored envelope: the bracketing pair of points, a
// start point interpolated through four neighbouring points and a few Newton
// steps on the corrector's equations with the given variable held.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/eos/eos_bridge.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/envelope/phaseenv.hpp"
#include "chainpolar/equilibrium/pt_flash.hpp"

namespace phaseenv {

namespace {

constexpr int kBadGiven = 455, kBadKind = 456, kCrash = 461, kInterpolation = 464;

double X(int k, int j) { return env.pnt_arr[j - 1][k]; }

// Abscissae of the start window, reset to a non-monotonic set before every
// search so that a window whose points do not exist is never accepted.
double window_x[4] = {1, 0, 2, 0};

// One Newton step on the corrector's equations at the point vector pnt, which it
// updates; returns the convergence measure sqrt(|f|^2 |dx|^2).
double corrector_step(int n, const double* z, double q, double* pnt, int phase_x, int phase_y, int ispec, double* jac,
                      double* f, int* ipiv, int& ierr) {
  const int m = n + 2;
  int pox = 0, poy = 0;
  newton_prepare(n, z, q, pnt, phase_x, phase_y, ispec, jac, f, pox, poy, ierr);
  double f2 = 0, d2 = 0;
  for (int i = 0; i < m; ++i) f2 += f[i] * f[i];
  lu(m, m, ipiv, jac);
  aback(m, m, ipiv, jac, f);
  for (int i = 0; i < m; ++i) {
    pnt[i] -= f[i];
    d2 += f[i] * f[i];
  }
  return std::sqrt(f2 * d2);
}
}  // namespace

// The feed's own flash at an answered point (T [K], P [bar]) must find it
// stable there (on its boundary) or split it into the feed and the answered
// incipient phase: a split into other phases means the point is a stationary
// point inside the two-phase region (another branch of solutions, or one
// beyond a gap of the stored envelope), not the feed's bubble or dew point. A
// flash that does not converge cannot tell and holds nothing against it.
//
// A liquid feed inside a two-liquid region (methanol/cyclohexane below about
// 320 K) is split by its flash into two liquids at its bubble point: the feed
// as one liquid is metastable against that split, and the point is the single
// liquid's bubble point, where a vapour first forms from the liquid as fed. A
// split into two liquids (each phase on its root of lower Gibbs energy denser
// than the geometric mean of the feed liquid's and the incipient vapour's
// densities) so holds nothing against a bubble point; a split with a
// vapour-like phase does.
namespace {
constexpr double kSamePhase = 1e-3;  // largest mole-fraction difference of one phase

bool splits_into_two_liquids(int n, const double* z, double T, double P, const double* x, const double* y,
                             const double* vapour) {
  const double Pa = P * 1e5;
  double rho_feed = 0, rho_vap = 0, rho_x = 0, rho_y = 0;
  calc_vrho_module::calc_rho(n, z, T, Pa, 1, rho_feed);
  calc_vrho_module::calc_rho(n, vapour, T, Pa, 2, rho_vap);
  calc_vrho_module::calc_rho(n, x, T, Pa, -1, rho_x);
  calc_vrho_module::calc_rho(n, y, T, Pa, -1, rho_y);
  const double divide = std::sqrt(rho_feed * rho_vap);
  return rho_x > divide && rho_y > divide;
}
}  // namespace

bool flash_agrees(int n, const double* z, double T, double P, const double* inc, bool feed_liquid) {
  std::array<double, kMaxVars> x{}, y{};
  double qf = 0;
  bool two = false;
  int status = 0;
  const int code = pt_flash::flash_run(0, n, T, P, z, x.data(), y.data(), qf, two, false, status, false, nullptr);
  if (code != 0) return true;
  auto same = [n](const double* a, const double* b) {
    for (int i = 0; i < n; ++i)
      if (!(std::fabs(a[i] - b[i]) <= kSamePhase)) return false;
    return true;
  };
  if ((same(x.data(), z) && same(y.data(), inc)) || (same(y.data(), z) && same(x.data(), inc))) return true;
  return feed_liquid && splits_into_two_liquids(n, z, T, P, x.data(), y.data(), inc);
}

void errorstring(int code, std::string& msg) {
  switch (code) {
    case 0: msg = "No errors"; return;
    case 455: msg = "Bubble/dew point calc.: enter 'P' for pressure or 'T' for temperature."; return;
    case 456: msg = "Bubble/dew point calc.: enter 'B' for bubble or 'D' for dew point."; return;
    case 457: msg = "Bubble point calculation: input pressure out of range."; return;
    case 458: msg = "Bubble point calculation: input temperature out of range."; return;
    case 459: msg = "Dew point calculation: input pressure out of range."; return;
    case 460: msg = "Dew point calculation: input temperature out of range."; return;
    case 461: msg = "Bubble/dew point calc.: crash safety error..."; return;
    case 462: msg = "Bubble point calc.: input condition is dew point condition."; return;
    case 463: msg = "Dew point calc.: input condition is bubble point condition."; return;
    case 464: msg = "Bubble/dew point calc.: error in polynomial interpolation..."; return;
    case 470: msg = "Bubble/dew point calc.: too slow or no convergence."; return;
    case 471: msg = "Bubble/dew point calc.: gap in calculated saturation line."; return;
    case 472: msg = "Phase envelop calc.: max. pressure exceeded...."; return;
    default: {
      // The code as a four-column integer; one that does not fit shows as ****.
      char buf[64];
      if (code > 9999 || code < -999)
        std::snprintf(buf, sizeof buf, "Bubble/dew point unknown error. Code =****");
      else
        std::snprintf(buf, sizeof buf, "Bubble/dew point unknown error. Code =%4d", code);
      msg = buf;
    }
  }
}

void estimatepoint(int n, int idx, int ispec, double value, double* pnt, int& ierr) {
  ierr = 0;
  const int np = env.npnt;
  const double s = std::log(value);
  window_x[0] = 1, window_x[1] = 0, window_x[2] = 2, window_x[3] = 0;
  const struct {
    int first;
    bool exists;
  } tries[] = {
      {idx - 1, 2 <= idx && idx <= np - 2}, {idx, 1 <= idx && idx <= np - 3}, {idx - 2, 3 <= idx && idx <= np - 1},
      {idx + 1, idx <= np - 4},             {idx - 3, idx >= 4},
  };
  double ya[kMaxVars][4];
  for (const auto& t : tries) {
    if (!t.exists) continue;
    for (int m = 0; m < 4; ++m) {
      const int j = t.first + m;
      window_x[m] = X(ispec, j);
      const bool flip = env.vap_idx > 1 && (j < env.vap_idx) != (idx < env.vap_idx);
      for (int i = 0; i < n + 2; ++i) ya[i][m] = (flip && i < n ? -1 : 1) * X(i, j);
    }
    const double* x = window_x;
    // Strictly monotonic: equal neighbouring abscissae cannot be interpolated.
    const bool up = x[0] < x[1] && x[1] < x[2] && x[2] < x[3];
    const bool down = x[0] > x[1] && x[1] > x[2] && x[2] > x[3];
    if (!up && !down) continue;
    for (int i = 0; i < n + 2; ++i) {
      double dy = 0;
      polint(window_x, ya[i], 4, s, pnt[i], dy);
    }
    return;
  }
  ierr = kInterpolation;
}

namespace {

// The interpolated start of a bubble or dew point from the stored envelope:
// range check, bracketing pair and start window. Returns 0 with pnt, the form q
// of the bracketing point and its index idx (the pair idx, idx + 1), or the
// error code.
int envelope_start(int n, bool bubble, char g, int ispec, double value, double* pnt, double& q, int& idx) {
  const int np = env.npnt;
  if (np <= 0) return kCrash;
  const int bub_end = env.vap_idx == 1 ? np : 1, dew_end = env.vap_idx == 1 ? 1 : np;
  const double Tb = std::exp(X(n, bub_end)), Pb = std::exp(X(n + 1, bub_end));
  const double Td = std::exp(X(n, dew_end)), Pd = std::exp(X(n + 1, dew_end));
  if (bubble && g == 'P' && (Pb > value || value > env.pmaxpe)) return 457;
  if (bubble && g == 'T' && (Tb > value || value > env.tmaxpe)) return 458;
  if (!bubble && g == 'P' && (Pd > value || value > env.pmaxpe)) return 459;
  if (!bubble && g == 'T' && (Td > value || value > env.tmaxpe)) return 460;

  // The bracketing pair, walked from the end of the requested kind.
  auto v = [&](int j) { return std::exp(X(ispec, j)); };
  double vmax = v(1);
  for (int j = 2; j <= np; ++j) vmax = std::max(vmax, v(j));
  idx = 0;
  if (value <= vmax) {
    const int start = bubble ? bub_end : dew_end;
    const int step = start == 1 ? 1 : -1;
    for (int a = start; a + step >= 1 && a + step <= np; a += step) {
      const int b = a + step;
      if ((v(a) - value) * (v(b) - value) < 0 || v(a) == value) {
        idx = std::min(a, b);
        break;
      }
    }
  } else {
    // Between the highest stored point and the cricondentherm or -bar: the
    // maximum must lie inside the list.
    for (int j = 2; j <= np - 1; ++j)
      if (v(j) == vmax) {
        idx = v(1) == vmax ? j - 1 : j;
        break;
      }
  }
  if (idx < 1 || idx > np - 1) return kCrash;
  int ierr = 0;
  estimatepoint(n, idx, ispec, value, pnt, ierr);
  if (ierr != 0) return ierr;
  q = env.vap_idx != 0 && idx >= env.vap_idx ? 1 : 0;
  return 0;
}

// Entry k of stored point j in the form of point idx (the ln K of a point on
// the other side of the joint of two sweeps change sign).
double in_form(int n, int k, int j, int idx) {
  const bool flip = env.vap_idx > 1 && (j < env.vap_idx) != (idx < env.vap_idx);
  return (flip && k < n ? -1 : 1) * X(k, j);
}

// The start on the chord between the bracketing points idx and idx + 1.
void chord_start(int n, int idx, int ispec, double value, double* pnt) {
  const double a = in_form(n, ispec, idx, idx), b = in_form(n, ispec, idx + 1, idx);
  const double t = b != a ? (std::log(value) - a) / (b - a) : 0.5;
  for (int k = 0; k < n + 2; ++k) pnt[k] = (1 - t) * in_form(n, k, idx, idx) + t * in_form(n, k, idx + 1, idx);
  pnt[ispec] = std::log(value);
}

// The free variable (ln P at a given temperature, ln T at a given pressure) of
// a point between the bracketing points lies within their range widened by
// that range on either side (and by at least 0.02): a Newton sequence that
// ends farther away has left the bracketed part of the envelope for another
// branch of it.
//
// Its ln K also points the way of the bracketing points' ln K (in the form of
// idx) where those two agree: next to the critical point the same T and P
// range holds a point of the other side of the envelope, whose phases are the
// same two with their roles exchanged (ln K of the opposite sign). An eight-
// component natural gas asked for its dew temperature at 143.6 bar, 0.5 %
// below pc, answered its bubble point there (ln K of methane 0.1). Within
// kNearTrivialLnK of the trivial solution the two sides meet at the critical
// point and the point is taken as before (the quality solvers' searches pass
// there).
constexpr double kNearTrivialLnK = 0.01;

bool within_bracket(int n, int idx, int ispec, double q, const double* pnt) {
  const int free = ispec == n ? n + 1 : n;
  const double a = X(free, idx), b = X(free, idx + 1);
  const double w = std::max(std::fabs(b - a), 0.02);
  if (!(pnt[free] >= std::min(a, b) - w && pnt[free] <= std::max(a, b) + w)) return false;
  // A point of the other form (the feed on the other side: q = 1 against 0) has ln K of the other sign.
  const double q_idx = env.vap_idx != 0 && idx >= env.vap_idx ? 1 : 0;
  const double sign = q == q_idx ? 1 : -1;
  double ab = 0, sa = 0, big = 0;
  for (int k = 0; k < n; ++k) {
    const double ka = in_form(n, k, idx, idx), kb = in_form(n, k, idx + 1, idx);
    ab += ka * kb;
    sa += sign * pnt[k] * (ka + kb);
    big = std::max(big, std::fabs(pnt[k]));
  }
  return ab < 0 || sa > 0 || big <= kNearTrivialLnK;
}

}  // namespace

namespace {

constexpr int kNoConvergence = 470;
constexpr int kSpecSteps = 11;  // the corrector steps from the interpolated start
constexpr int kMaxSteps = 40;   // with those that go on when the first ones did not converge
constexpr double kTolerance = 1e-12;

// Newton steps on the corrector's equations from pnt until the convergence
// measure is at most 1e-12 or `steps` steps are made; made counts on from its
// value on entry. True when converged.
bool newton_point(int n, const double* z, double q, double* pnt, int phase_x, int phase_y, int ispec, int steps,
                  int& made) {
  std::array<double, kMaxVars * kMaxVars> jac{};
  std::array<double, kMaxVars> f{};
  std::array<int, kMaxVars> ipiv{};
  double err = HUGE_VAL;
  while (made < steps) {
    int berr = 0;
    err = corrector_step(n, z, q, pnt, phase_x, phase_y, ispec, jac.data(), f.data(), ipiv.data(), berr);
    ++made;
    if (err <= kTolerance) return true;
    if (!std::isfinite(err)) return false;
  }
  return false;
}

// A converged point is an answer only when every value is finite, the
// incipient phase is a composition, the two phases are not one (the trivial
// solution, where every ln K vanishes: a point next to the critical point keeps
// ln K of 1e-5 and more) and the feed's flash agrees.
constexpr double kTrivialLnK = 1e-8;

// The checks of acceptable but the flash: T, P and the incipient phase
// (returned in inc when given) of a point off the trivial solution.
bool sound_point(int n, const double* z, double q, const double* pnt, double* inc_out = nullptr) {
  for (int i = 0; i < n + 2; ++i)
    if (!std::isfinite(pnt[i])) return false;
  std::array<double, kMaxVars> K{}, x{}, y{};
  double T = 0, P = 0;
  unwrap(n, z, q, pnt, K.data(), T, P, x.data(), y.data());
  const double* inc = q != 0 ? x.data() : y.data();
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    if (!(inc[i] >= 0 && inc[i] <= 1 + 1e-6)) return false;
    sum += inc[i];
  }
  // The material balance holds to the corrector's tolerance, which next to the
  // critical point leaves a few 1e-9 in the sum.
  if (!(std::fabs(sum - 1) <= 1e-6) || !(T > 0) || !(P > 0)) return false;
  double big = 0;
  for (int i = 0; i < n; ++i) big = std::max(big, std::fabs(pnt[i]));
  if (inc_out) std::copy(inc, inc + n, inc_out);
  return big > kTrivialLnK;
}

bool acceptable(int n, const double* z, double q, const double* pnt, bool feed_liquid) {
  std::array<double, kMaxVars> inc{};
  return sound_point(n, z, q, pnt, inc.data()) &&
         flash_agrees(n, z, std::exp(pnt[n]), std::exp(pnt[n + 1]), inc.data(), feed_liquid);
}

// Newton steps on the corrector's equations from pnt with entry ispec held
// (as newton_point), then d pnt / d pnt[ispec] from the factors of the last
// step's Jacobian (at the point one step before the converged one: its error is
// of the order of that step). True when converged with a finite tangent.
bool point_and_tangent(int n, const double* z, double q, double* pnt, int phase_x, int phase_y, int ispec,
                       double* dp) {
  const int m = n + 2;
  std::array<double, kMaxVars * kMaxVars> jac{};
  std::array<double, kMaxVars> f{};
  std::array<int, kMaxVars> ipiv{};
  for (int made = 0; made < kMaxSteps; ++made) {
    int berr = 0;
    const double err = corrector_step(n, z, q, pnt, phase_x, phase_y, ispec, jac.data(), f.data(), ipiv.data(), berr);
    if (!std::isfinite(err)) return false;
    if (err > kTolerance) continue;
    for (int i = 0; i < m; ++i) dp[i] = i == m - 1 ? 1.0 : 0.0;
    aback(m, m, ipiv.data(), jac.data(), dp);
    for (int i = 0; i < m; ++i)
      if (!std::isfinite(dp[i])) return false;
    return true;
  }
  return false;
}


// The point at the given value by continuation along the stored line from its
// point j (in the form q of the bracketing point idx): steps in the given
// variable from j's value, each predicted by the last point's tangent and
// corrected, halved where the corrector fails or ends more than kBranch (in ln)
// off the prediction in the free variable, lengthened by half after a success.
// Next to the critical point the interpolated start (through the critical point,
// all ln K zero) let Newton end on points a few 1e-4 from the trivial solution
// (methane/propane 0.5/0.5 at tc - 0.2 K: ln K 1e-4 and P 85.3094 bar for the
// bubble point's 6.7e-3 and 85.3141 bar) or not at all (its dew points at
// 84.6-84.8 bar, just below pc). True with pnt at the point.
bool march_from_stored(int n, const double* z, double q, int idx, int j, int phase_x, int phase_y, int ispec,
                       double value, double* pnt) {
  constexpr double kBranch = 0.01;
  const int free = ispec == n ? n + 1 : n;
  std::array<double, kMaxVars> cur{}, dp{}, t{}, dt{};
  for (int k = 0; k < n + 2; ++k) cur[k] = in_form(n, k, j, idx);
  if (!point_and_tangent(n, z, q, cur.data(), phase_x, phase_y, ispec, dp.data())) return false;
  const double target = std::log(value);
  double h = target - cur[ispec];
  for (int it = 0; it < 60; ++it) {
    const double rest = target - cur[ispec];
    if (rest == 0) break;
    const double step = std::fabs(h) < std::fabs(rest) ? h : rest;
    for (int k = 0; k < n + 2; ++k) t[k] = cur[k] + dp[k] * step;
    t[ispec] = cur[ispec] + step;
    if (step == rest) t[ispec] = target;
    const double predicted = t[free];
    // The ln K as predicted: next to the critical point the corrector can also
    // end on the points a few 1e-4 from the trivial solution at about the same T
    // and P, which the ln K tell apart (a quarter of their predicted size).
    std::array<double, kMaxVars> lnk{};
    double big = 0;
    for (int k = 0; k < n; ++k) {
      lnk[k] = t[k];
      big = std::max(big, std::fabs(t[k]));
    }
    bool same_line = point_and_tangent(n, z, q, t.data(), phase_x, phase_y, ispec, dt.data()) &&
                     std::fabs(t[free] - predicted) <= kBranch && sound_point(n, z, q, t.data());
    for (int k = 0; k < n && same_line; ++k) same_line = std::fabs(t[k] - lnk[k]) <= 0.25 * big;
    if (!same_line) {
        h *= 0.5;
      if (!(std::fabs(h) > 1e-9)) return false;
      continue;
    }
    cur = t;
    dp = dt;
    h *= 1.5;
  }
  if (cur[ispec] != target) return false;
  std::copy(cur.begin(), cur.begin() + n + 2, pnt);
  return true;
}

// The point solved without the envelope: Wilson's K values at the given
// temperature (bubble or dew pressure of the ideal solution) or pressure, the
// successive substitution of the tracer's start and Newton's method, the feed on
// its own side (x liquid, y vapour).
bool direct_point(int n, const double* z, bool bubble, int ispec, double value, double* pnt, double& q) {
  q = bubble ? 0 : 1;
  if (ispec == n) {
    double e[kMaxVars], pc[kMaxVars];
    double sum = 0;
    for (int i = 0; i < n; ++i) {
      double tc = 0, om = 0;
      eos_bridge::fluiddata(i + 1, tc, pc[i], om);
      e[i] = std::exp(5.373 * (1 + om) * (1 - tc / value));
      sum += bubble ? z[i] * pc[i] * e[i] : z[i] / (pc[i] * e[i]);
    }
    const double P = bubble ? sum : 1 / sum;
    for (int i = 0; i < n; ++i) pnt[i] = std::log(pc[i] * e[i] / P);
    pnt[n] = std::log(value);
    pnt[n + 1] = std::log(P);
  } else {
    idealsolution(n, z, q, ispec, value, pnt);
  }
  bool conv = false;
  int ierr = 0;
  successsubst(n, z, q, ispec, pnt, conv, ierr);
  // successsubst corrects the variable that is not given; the given one is put
  // back exactly.
  pnt[ispec] = std::log(value);
  int made = 0;
  return newton_point(n, z, q, pnt, 1, -1, ispec, kMaxSteps, made) && acceptable(n, z, q, pnt, bubble);
}

// Whether the feed, compressed at the given temperature (or at the ideal
// solution's bubble temperature of the given pressure), separates into two
// liquids: its flash at 2, 5 and 20 times the ideal solution's bubble pressure
// (at most 500 bar) splits it into two phases that are both liquid-like (packing
// fraction above kLiquidEta on their root of lower Gibbs energy). There a bubble
// point is that of the feed as one liquid, which the solve may not reach (water
// with propane 0.1/0.9 at 300 K): the refusal then says so.
constexpr double kLiquidEta = 0.2;

bool separates_into_two_liquids(int n, const double* z, int ispec, double value) {
  std::array<double, kMaxVars> pnt{};
  idealsolution(n, z, 0, ispec, value, pnt.data());
  const double T = std::exp(pnt[n]), P_est = std::exp(pnt[n + 1]);
  if (!(T > 0) || !std::isfinite(T) || !(P_est > 0) || !std::isfinite(P_est)) return false;
  auto liquid_like = [&](const double* c, double Pbar) {
    double rho = 0, eta = 0;
    calc_vrho_module::calc_rho(n, c, T, Pbar * 1e5, -1, rho);
    eos_base::calc_eta_rho(n, c, 0, T, rho, eta);
    return eta > kLiquidEta;
  };
  for (const double f : {2.0, 5.0, 20.0}) {
    const double Pbar = std::min(f * (ispec == n ? P_est : value), 500.0);
    std::array<double, kMaxVars> x{}, y{};
    double qf = 0;
    bool two = false;
    int status = 0;
    const int code = pt_flash::flash_run(0, n, T, Pbar, z, x.data(), y.data(), qf, two, false, status, false, nullptr);
    if (code == 0 && qf > 0 && qf < 1 && liquid_like(x.data(), Pbar) && liquid_like(y.data(), Pbar)) return true;
  }
  return false;
}

}  // namespace

void calc_bubdew(int n, const double* z, std::string_view given, std::string_view kind, double value, double* comp,
                 double& result, std::string& msg) {
  const fluid_module::Store& s = fluid_module::store;
  result = kNa;
  for (int i = 0; i < n; ++i) comp[i] = z[i];
  int ierr = 0;
  if (!env.hasphaseenv) {
    // A trace that broke off leaves the points it stored; the request is
    // answered from them, as every later request is.
    calc_phaseenv(n, z, ierr);
    msg = "No errors";
  }
  const char g = given.empty() ? ' ' : given[0];
  const char k = kind.empty() ? ' ' : kind[0];
  if (g != 'P' && g != 'T') return errorstring(kBadGiven, msg);
  if (k != 'B' && k != 'D') return errorstring(kBadKind, msg);
  const bool bubble = k == 'B';
  if (g == 'T' && std::fabs(value - s.tc) < 1e-6) {
    result = s.pc * 1e-5;
    return;
  }
  if (g == 'P' && std::fabs(value - s.pc * 1e-5) < 1e-6) {
    result = s.tc;
    return;
  }
  const int ispec = g == 'T' ? n : n + 1;
  std::array<double, kMaxVars> pnt{}, K{}, x{}, y{};
  double q = 0;
  int idx = 0;
  const int code = envelope_start(n, bubble, g, ispec, value, pnt.data(), q, idx);
  // The highest stored value of the given variable: up to it a pair brackets the value.
  double bracket_top = -HUGE_VAL;
  for (int j = 1; j <= env.npnt; ++j) bracket_top = std::max(bracket_top, std::exp(X(ispec, j)));
  bool found = false;
  if (code == 0) {
    const bool feed_liquid = (q == 0) == bubble;
    const int phase_x = feed_liquid ? 1 : -1, phase_y = -phase_x;
    auto solve = [&] {
      int made = 0;
      const bool conv = newton_point(n, z, q, pnt.data(), phase_x, phase_y, ispec, kSpecSteps, made) ||
                        newton_point(n, z, q, pnt.data(), phase_x, phase_y, ispec, kMaxSteps, made);
      return conv && within_bracket(n, idx, ispec, q, pnt.data()) && acceptable(n, z, q, pnt.data(), bubble);
    };
    // From the interpolated start, then from the chord between the bracketing
    // points (the cubic through four points can overshoot where the given
    // variable turns, next to the cricondenbar or cricondentherm).
    found = solve();
    if (!found) {
      chord_start(n, idx, ispec, value, pnt.data());
      found = solve();
    }
    // The pair brackets the value where the line passes it between the two
    // points; a Newton end beyond the pair's range of the free variable is
    // another passage of the line (methane..n-butane 0.4/0.3/0.2/0.1 at 85.01 bar,
    // above pc: the pair brackets the bubble line's rise at 311 K, Newton ended on
    // its fall at 319.29 K past the cricondenbar, and the bubble and dew searches
    // of the (P, q) solver met on one point). The point is then followed from the
    // pair's point on the walk's side.
    const int free = ispec == n ? n + 1 : n;
    const double fa = X(free, idx), fb = X(free, idx + 1);
    std::array<double, kMaxVars> marched{};
    const int walk_from = (bubble ? (env.vap_idx == 1 ? env.npnt : 1) : (env.vap_idx == 1 ? 1 : env.npnt)) == 1
                              ? idx
                              : idx + 1;
    if (found && value <= bracket_top && !(pnt[free] >= std::min(fa, fb) && pnt[free] <= std::max(fa, fb)) &&
        march_from_stored(n, z, q, idx, walk_from, phase_x, phase_y, ispec, value, marched.data()) &&
        marched[free] >= std::min(fa, fb) && marched[free] <= std::max(fa, fb))
      pnt = marched;
    // Next to the critical point (a bracketing pair that holds it): where Newton
    // failed or ended next to the trivial solution, the point is followed from
    // the pair's other, traced point.
    const int cp = env.idx_cp;
    if (cp > 0 && (idx == cp - 1 || idx == cp)) {
      double big = 0;
      for (int i = 0; i < n; ++i) big = std::max(big, std::fabs(pnt[i]));
      const int j = idx == cp ? idx + 1 : idx;
      if ((!found || big <= kNearTrivialLnK) &&
          march_from_stored(n, z, q, idx, j, phase_x, phase_y, ispec, value, marched.data())) {
        pnt = marched;
        found = true;
      }
    }
  }
  // A point the stored envelope does not give (not bracketed, a start that does
  // not converge, or outside a list that does not reach both ends) is solved
  // without it before the request is refused; where the envelope brackets the
  // value, only within that bracket.
  const bool range = code >= 457 && code <= 460;
  if (!found && (!range || !env.whole)) {
    double qd = 0;
    found = direct_point(n, z, bubble, ispec, value, pnt.data(), qd) &&
            (code != 0 || within_bracket(n, idx, ispec, qd, pnt.data()));
    q = qd;
  }
  if (!found) {
    if (env.npnt <= 0 && !range) {
      msg = "Error calculating phase envelope...";
      return;
    }
    if (bubble && !range && separates_into_two_liquids(n, z, ispec, value)) {
      msg = kTwoLiquidsNoBubble;
      return;
    }
    return errorstring(code != 0 ? code : kNoConvergence, msg);
  }
  errorstring(0, msg);
  double T = 0, P = 0;
  unwrap(n, z, q, pnt.data(), K.data(), T, P, x.data(), y.data());
  for (int i = 0; i < n; ++i) comp[i] = q != 0 ? x[i] : y[i];
  result = g == 'P' ? T : P;
}

bool bubble_estimate_p(int n, const double* z, double P, double& T, double* y) {
  if (!env.hasphaseenv) return false;
  std::array<double, kMaxVars> pnt{}, K{}, x{}, yy{};
  double q = 0, Tp = 0, Pp = 0;
  int idx = 0;
  if (envelope_start(n, true, 'P', n + 1, P, pnt.data(), q, idx) != 0 || q != 0) return false;
  unwrap(n, z, q, pnt.data(), K.data(), Tp, Pp, x.data(), yy.data());
  T = Tp;
  for (int i = 0; i < n; ++i) y[i] = yy[i];
  return std::isfinite(T);
}

bool above_dew_line(int n, double P, double T, double margin) {
  const int np = env.npnt;
  if (!env.hasphaseenv || np < 2) return false;
  // The pair calc_bubdew brackets P with, walked from the dew end, in ln P.
  const double lp = std::log(P);
  const int dew_end = env.vap_idx == 1 ? 1 : np;
  const int step = dew_end == 1 ? 1 : -1;
  for (int a = dew_end; a + step >= 1 && a + step <= np; a += step) {
    const int b = a + step;
    if (!((X(n + 1, a) - lp) * (X(n + 1, b) - lp) < 0 || X(n + 1, a) == lp)) continue;
    // The highest temperature of the pair and its neighbours, whose cubic gives
    // the solve its start.
    double lt = -HUGE_VAL;
    for (int j = std::max(1, std::min(a, b) - 1); j <= std::min(np, std::max(a, b) + 1); ++j) lt = std::max(lt, X(n, j));
    return T > std::exp(lt) + margin;
  }
  return false;
}

bool refine_extreme(int n, const double* z, int v, double& vmax, double& smax) {
  const int np = env.npnt, cp = env.idx_cp;
  if (!env.hasphaseenv || !env.whole || cp < 1 || np < 3) return false;
  const int s = v == n + 1 ? n : n + 1;
  // The highest stored point off the critical point (whose ln K are all zero).
  int jm = 0;
  for (int j = 1; j <= np; ++j)
    if (j != cp && (jm == 0 || X(v, j) > X(v, jm))) jm = j;
  if (jm == 0) return false;
  const double q = env.vap_idx != 0 && jm >= env.vap_idx ? 1 : 0;
  // Bubble side: between the bubble end and the critical point. The phase codes
  // of calc_bubdew for that side in the point's form.
  const int bub_end = env.vap_idx == 1 ? np : 1;
  const bool bubble = bub_end == 1 ? jm < cp : jm > cp;
  const int phase_x = (q == 0) == bubble ? 1 : -1, phase_y = -phase_x;
  // Newton on g = dv/ds (the tangent's entry v) with g' from the last two points,
  // in a trust region that halves when the corrector fails or lands off the
  // predicted branch (by more than kBranch in v) and grows by half on success.
  struct Pt {
    std::array<double, kMaxVars> pnt{}, dp{};
    double g = 0;
  } cur, prev, t;
  for (int i = 0; i < n + 2; ++i) cur.pnt[i] = X(i, jm);
  if (!point_and_tangent(n, z, q, cur.pnt.data(), phase_x, phase_y, s, cur.dp.data())) return false;
  cur.g = cur.dp[v];
  // The neighbour the variable rises towards; the maximum lies between the two.
  int nb = 0;
  for (const int j : {jm - 1, jm + 1})
    if (j >= 1 && j <= np && (X(s, j) - X(s, jm)) * cur.g > 0) nb = j;
  if (nb == 0 || cur.g == 0) return false;
  const double lo = std::min(X(s, jm), X(s, nb)), hi = std::max(X(s, jm), X(s, nb));
  // The last step in ln T or ln P: near the maximum v differs from it by about
  // g' step^2 / 2 (g' of order 10), 1e-11 and less.
  constexpr double kStep = 1e-6;
  constexpr double kBranch = 0.01;  // corrector's end against the predictor, in ln
  double radius = 0.25 * (hi - lo);
  // The first point at the tracer's estimate of the extreme where that lies
  // between the two, started from the stored points' interpolation (as a bubble
  // or dew point is); later ones from the last point's tangent.
  const double estimate = std::log(v == n + 1 ? env.t_pmaxpe : env.p_tmaxpe);
  const int idx = std::min(jm, nb);
  const bool same_form = (env.vap_idx != 0 && idx >= env.vap_idx ? 1 : 0) == q;
  bool have_prev = false, first = estimate > lo && estimate < hi && same_form;
  for (int it = 0; it < 60; ++it) {
    double step = cur.g > 0 ? radius : -radius;
    if (have_prev && cur.pnt[s] != prev.pnt[s]) {
      const double curv = (cur.g - prev.g) / (cur.pnt[s] - prev.pnt[s]);
      if (curv < 0) step = std::clamp(-cur.g / curv, -radius, radius);
    }
    const double st = first ? estimate : std::clamp(cur.pnt[s] + step, lo, hi);
    if (st == cur.pnt[s]) return false;  // at the neighbour and still rising
    int ierr = 0;
    if (first) estimatepoint(n, idx, s, std::exp(st), t.pnt.data(), ierr);
    if (!first || ierr != 0)
      for (int i = 0; i < n + 2; ++i) t.pnt[i] = cur.pnt[i] + cur.dp[i] * (st - cur.pnt[s]);
    first = false;
    t.pnt[s] = st;
    const double predicted = t.pnt[v];
    if (!point_and_tangent(n, z, q, t.pnt.data(), phase_x, phase_y, s, t.dp.data()) ||
        !(std::fabs(t.pnt[v] - predicted) <= kBranch)) {
      radius *= 0.5;
      if (!(radius > kStep)) return false;
      continue;
    }
    t.g = t.dp[v];
    prev = cur;
    cur = t;
    have_prev = true;
    if (std::fabs(st - prev.pnt[s]) <= kStep) {
      if (!(cur.pnt[v] >= X(v, jm)) || !sound_point(n, z, q, cur.pnt.data())) return false;
      vmax = cur.pnt[v];
      smax = cur.pnt[s];
      return true;
    }
    radius = std::min(1.5 * radius, hi - lo);
  }
  return false;
}

bool inside_envelope(int n, double T, double P) {
  const int np = env.npnt;
  if (!env.hasphaseenv || !env.whole || np < 3) return false;
  const double lt = std::log(T), lp = std::log(P);
  bool inside = false;
  for (int a = 1, b = np; a <= np; b = a++) {
    const double ta = X(n, a), pa = X(n + 1, a), tb = X(n, b), pb = X(n + 1, b);
    if ((pa > lp) != (pb > lp) && lt < ta + (lp - pa) / (pb - pa) * (tb - ta)) inside = !inside;
  }
  if (inside) return true;
  // The chords next to the critical point cut off the envelope's curved lines
  // there (propane/methanol/water 0.2/0.4/0.4 at 161 bar: the bubble point at
  // 528.50 K, the chord's at 528.6 K): a point within half a chord's length of
  // either chord counts as inside.
  const int cp = env.idx_cp;
  if (cp < 2 || cp > np - 1) return false;
  for (int a = cp - 1; a <= cp; ++a) {
    const double ta = X(n, a), pa = X(n + 1, a), dt = X(n, a + 1) - ta, dp = X(n + 1, a + 1) - pa;
    const double len2 = dt * dt + dp * dp;
    if (!(len2 > 0)) continue;
    const double u = std::clamp(((lt - ta) * dt + (lp - pa) * dp) / len2, 0.0, 1.0);
    const double et = ta + u * dt - lt, ep = pa + u * dp - lp;
    if (et * et + ep * ep <= 0.25 * len2) return true;
  }
  return false;
}

bool nearest_lnk(int n, double T, double P, double* lnK) {
  const int np = env.npnt;
  if (!env.hasphaseenv || np < 1) return false;
  const double lt = std::log(T), lp = std::log(P);
  int best = 0;
  double dbest = HUGE_VAL;
  for (int j = 1; j <= np; ++j) {
    double big = 0;
    for (int i = 0; i < n; ++i) big = std::max(big, std::fabs(X(i, j)));
    if (!(big > 1e-4)) continue;
    const double dt = X(n, j) - lt, dp = X(n + 1, j) - lp, d = dt * dt + dp * dp;
    if (d < dbest) {
      dbest = d;
      best = j;
    }
  }
  if (best == 0) return false;
  for (int i = 0; i < n; ++i) lnK[i] = X(i, best);
  return true;
}

void calc_prop_q(int n, const double* z, std::string_view given, double q, double value, double& result, double* x,
                 double* y, int& ierr) {
  result = kNa;
  for (int i = 0; i < n; ++i) x[i] = y[i] = z[i];
  ierr = 0;
  const char g = given.empty() ? ' ' : given[0];
  if (g != 'T' && g != 'P') {
    ierr = kBadGiven;
    return;
  }
  const int ispec = g == 'T' ? n : n + 1;
  std::array<double, kMaxVars> pnt{}, K{}, xx{}, yy{};
  idealsolution(n, z, q, ispec, g == 'T' ? value : value / 1e5, pnt.data());
  bool conv = false;
  successsubst(n, z, q, ispec, pnt.data(), conv, ierr);
  if (!conv && ierr == 0) {
    if (env.debug > 0) std::printf("*** 2nd order Newton solver...\n");
    std::array<double, kMaxVars * kMaxVars> jac{};
    std::array<double, kMaxVars> f{};
    std::array<int, kMaxVars> ipiv{};
    double err = HUGE_VAL;
    int steps = 0;
    while (steps < 11 && !(err <= 1e-12)) {
      ++steps;
      err = corrector_step(n, z, q, pnt.data(), 1, -1, ispec, jac.data(), f.data(), ipiv.data(), ierr);
    }
    if (!(err <= 1e-12)) ierr = 470;
    if (env.debug > 0) std::printf("*** Number of iterations: %2d%3d\n", steps, ierr);
  }
  if (ierr != 0) return;
  double T = 0, P = 0;
  unwrap(n, z, q, pnt.data(), K.data(), T, P, xx.data(), yy.data());
  for (int i = 0; i < n; ++i) {
    x[i] = xx[i];
    y[i] = yy[i];
  }
  result = g == 'P' ? T : P * 1e5;
}

namespace {

// Successive substitution for the bubble (feed x) or dew (feed y) temperature
// at the pressure of pnt.
void succsubs_t(int n, const double* z, double q, double* pnt, bool dew, int& ierr) {
  std::array<double, kMaxVars> K{}, x{}, y{}, lx{}, ly{}, lxT{}, lyT{}, lxP{}, lyP{};
  static std::array<double, kMaxVars * kMaxVars> dn;
  double T = 0, P = 0;
  unwrap(n, z, q, pnt, K.data(), T, P, x.data(), y.data());
  // The feed is the phase given by z; the incipient one starts from pnt's K.
  for (int i = 0; i < n; ++i) {
    if (dew) {
      y[i] = z[i];
      x[i] = z[i] / K[i];
    } else {
      x[i] = z[i];
      y[i] = K[i] * z[i];
    }
  }
  for (int pass = 0; pass < 25; ++pass) {
    int px = 0, py = 0;
    eos_bridge::fugacoeff(2, 1, n, x.data(), T, P, lx.data(), lxT.data(), lxP.data(), dn.data(), px, ierr);
    eos_bridge::fugacoeff(2, -1, n, y.data(), T, P, ly.data(), lyT.data(), lyP.data(), dn.data(), py, ierr);
    double S = 0, dS = 0, sum = 0;
    for (int i = 0; i < n; ++i) {
      K[i] = std::exp(lx[i] - ly[i]);
      const double dlnK = lxT[i] - lyT[i];
      if (dew) {
        S += y[i] * (1 - 1 / K[i]);
        dS += y[i] / K[i] * dlnK;
      } else {
        S += x[i] * (K[i] - 1);
        dS += x[i] * K[i] * dlnK;
      }
    }
    T -= S / dS;
    std::array<double, kMaxVars> next{};
    for (int i = 0; i < n; ++i) {
      next[i] = dew ? y[i] / K[i] : K[i] * x[i];
      sum += next[i];
    }
    double change = 0;
    for (int i = 0; i < n; ++i) {
      next[i] /= sum;
      double& old = dew ? x[i] : y[i];
      change = std::max(change, std::fabs(next[i] - old));
      old = next[i];
    }
    if (change <= 1e-6) break;
  }
  for (int i = 0; i < n; ++i) pnt[i] = std::log(K[i]);
  pnt[n] = std::log(T);
  pnt[n + 1] = std::log(P);
}

}  // namespace

void succsubsdewpoint(int n, const double* z, double q, double* pnt, int& ierr) {
  succsubs_t(n, z, q, pnt, true, ierr);
}

void succsubsbubpoint(int n, const double* z, double q, double* pnt, int& ierr) {
  succsubs_t(n, z, q, pnt, false, ierr);
}

void calc_bubble_p(double T, double* y, double& P, std::string& msg) {
  fluid_module::Store& s = fluid_module::store;
  double Pbar = kNa;
  calc_bubdew(s.n, s.z.data(), "T", "B", T, y, Pbar, msg);
  P = Pbar == kNa ? kNa : Pbar * 1e5;
}

void calc_dew_p(double T, double* x, double& P, std::string& msg) {
  fluid_module::Store& s = fluid_module::store;
  double Pbar = kNa;
  calc_bubdew(s.n, s.z.data(), "T", "D", T, x, Pbar, msg);
  P = Pbar == kNa ? kNa : Pbar * 1e5;
}

void calc_bubble_t(double P, double* y, double& T, std::string& msg) {
  fluid_module::Store& s = fluid_module::store;
  calc_bubdew(s.n, s.z.data(), "P", "B", P / 1e5, y, T, msg);
}

void calc_dew_t(double P, double* x, double& T, std::string& msg) {
  fluid_module::Store& s = fluid_module::store;
  calc_bubdew(s.n, s.z.data(), "P", "D", P / 1e5, x, T, msg);
}

}  // namespace phaseenv
