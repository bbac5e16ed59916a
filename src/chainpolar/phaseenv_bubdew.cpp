// Bubble and dew points of the mixture in the store at a given temperature or
// pressure, started from the stored envelope: the bracketing pair of points, a
// start point interpolated through four neighbouring points and a few Newton
// steps on the corrector's equations with the given variable held.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "chainpolar/eos_bridge.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/phaseenv.hpp"

namespace phaseenv {

namespace {

// Looks up saturation states on a stored phase envelope and refines them with Newton steps; a
// second route starts from an ideal-solution estimate and needs no envelope. calc_bubdew checks
// the request, builds the envelope if there is none, picks a pair of stored points and passes its
// lower index to estimatepoint, then iterates with corrector_step. The wrappers at the end feed it
// the store's composition and convert between Pa and the bar used inside. Both routes work on one
// vector: n values ln K, then ln T, then ln P. The envelope env and the window_x buffer are shared
// state, so calls must not overlap.
constexpr int kBadGiven = 455, kBadKind = 456, kCrash = 461, kInterpolation = 464;

// Variable k counts from 0 but envelope point j counts from 1. Values are logarithms, so callers
// take exp to get K or bar.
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
  // The residual norm has to be taken before aback, which overwrites f with the Newton correction;
  // the second loop then reads f as dx. For example |f| = 1e-5 and |dx| = 1e-7 give 1e-12.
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
      // Four columns hold -999 to 9999; -1000 would need five characters.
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
  // Stored abscissae are logarithms, so the given value is compared and interpolated as one too.
  const double s = std::log(value);
  window_x[0] = 1, window_x[1] = 0, window_x[2] = 2, window_x[3] = 0;
  // Candidate windows of four points in order of preference, each with the test that it lies
  // within 1..np. With np = 10 and idx = 5 they are 4-7, 5-8, 3-6, 6-9 and 2-5. The first three
  // contain both points of the pair idx, idx + 1; the last two contain only one of them. The tests
  // rely on the caller passing 1 <= idx <= np - 1.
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
      // The two phases swap roles at vap_idx, which turns K into 1/K. Points on the other side
      // from idx get ln K negated so that the window is one smooth curve: with vap_idx = 6 and idx
      // = 5, points 6 and 7 are flipped. ln T and ln P keep their sign.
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
  // Reached when no window was strictly monotonic; pnt is then as the caller left it.
  ierr = kInterpolation;
}

void calc_bubdew(int n, const double* z, std::string_view given, std::string_view kind, double value, double* comp,
                 double& result, std::string& msg) {
  const fluid_module::Store& s = fluid_module::store;
  // Set first so that every early return leaves the kNa marker and the feed composition, unless a
  // critical value is filled in below.
  result = kNa;
  for (int i = 0; i < n; ++i) comp[i] = z[i];
  int ierr = 0;
  if (!env.hasphaseenv) {
    calc_phaseenv(n, z, ierr);
    if (ierr != 0) {
      msg = "Error calculating phase envelope...";
      return;
    }
    msg = "No errors";
  }
  const char g = given.empty() ? ' ' : given[0];
  const char k = kind.empty() ? ' ' : kind[0];
  if (g != 'P' && g != 'T') return errorstring(kBadGiven, msg);
  if (k != 'B' && k != 'D') return errorstring(kBadKind, msg);
  const bool bubble = k == 'B';
  // At the critical point both phases have the feed's composition, so comp stays z and no
  // iteration is run. T is in K, and P in bar, hence the factor on pc.
  if (g == 'T' && std::fabs(value - s.tc) < 1e-6) {
    result = s.pc * 1e-5;
    return;
  }
  if (g == 'P' && std::fabs(value - s.pc * 1e-5) < 1e-6) {
    result = s.tc;
    return;
  }
  const int np = env.npnt;
  if (np <= 0) return errorstring(kCrash, msg);
  // With vap_idx = 1 the whole list is on the dew side at its start, so the bubble end is the last
  // point; otherwise the list starts at the bubble end.
  const int bub_end = env.vap_idx == 1 ? np : 1, dew_end = env.vap_idx == 1 ? 1 : np;
  const double Tb = std::exp(X(n, bub_end)), Pb = std::exp(X(n + 1, bub_end));
  const double Td = std::exp(X(n, dew_end)), Pd = std::exp(X(n + 1, dew_end));
  int code = 0;
  // The lower limit is the end point of the requested line, the upper one the envelope's maximum.
  // The four conditions exclude each other, so at most one sets the code.
  if (bubble && g == 'P' && (Pb > value || value > env.pmaxpe)) code = 457;
  if (bubble && g == 'T' && (Tb > value || value > env.tmaxpe)) code = 458;
  if (!bubble && g == 'P' && (Pd > value || value > env.pmaxpe)) code = 459;
  if (!bubble && g == 'T' && (Td > value || value > env.tmaxpe)) code = 460;
  if (code != 0) return errorstring(code, msg);
  // Index of the variable held fixed: ln T or ln P in the point vector.
  const int ispec = g == 'T' ? n : n + 1;

  // The bracketing pair, walked from the end of the requested kind.
  auto v = [&](int j) { return std::exp(X(ispec, j)); };
  double vmax = v(1);
  for (int j = 2; j <= np; ++j) vmax = std::max(vmax, v(j));
  int idx = 0;
  if (value <= vmax) {
    // A value can be crossed twice along the envelope; walking from the requested kind's end takes
    // the crossing nearest to it.
    const int start = bubble ? bub_end : dew_end;
    const int step = start == 1 ? 1 : -1;
    for (int a = start; a + step >= 1 && a + step <= np; a += step) {
      const int b = a + step;
      // A start point exactly on the value makes the product 0, not negative, hence the second
      // test. idx is the lower index of the pair in either walking direction.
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
  // idx is still 0 if no pair was found, or if the largest stored value occurs only at an end of
  // the list.
  if (idx < 1 || idx > np - 1) return errorstring(kCrash, msg);

  std::array<double, kMaxVars> pnt{}, start{}, K{}, x{}, y{};
  estimatepoint(n, idx, ispec, value, pnt.data(), ierr);
  if (ierr != 0) return errorstring(ierr, msg);
  // Kept as the fallback for a Newton run that diverges.
  start = pnt;
  // q = 0 makes x the feed, q = 1 makes y the feed. A bubble point at q = 0 has liquid x, and so
  // has a dew point at q = 1, where the feed y is vapour; the other two combinations swap the
  // phase flags 1 (liquid) and -1 (vapour).
  const double q = env.vap_idx != 0 && idx >= env.vap_idx ? 1 : 0;
  const bool feed_liquid = (q == 0) == bubble;
  const int phase_x = feed_liquid ? 1 : -1, phase_y = -phase_x;

  std::array<double, kMaxVars * kMaxVars> jac{};
  std::array<double, kMaxVars> f{};
  std::array<int, kMaxVars> ipiv{};
  double err = HUGE_VAL;
  bool converged = false;
  for (int step = 0; step < 11 && !converged; ++step) {
    int berr = 0;
    err = corrector_step(n, z, q, pnt.data(), phase_x, phase_y, ispec, jac.data(), f.data(), ipiv.data(), berr);
    converged = err <= 1e-12;
  }
  // After 11 steps an error of 1e-8 still keeps the last iterate, while 1e-3 or NaN returns the
  // interpolated point. The negated comparison is what catches NaN. The message is "No errors" in
  // both cases.
  if (!converged && !(err <= 1e-6)) pnt = start;

  errorstring(0, msg);
  double T = 0, P = 0;
  unwrap(n, z, q, pnt.data(), K.data(), T, P, x.data(), y.data());
  // comp receives the incipient phase, the one that is not the feed.
  for (int i = 0; i < n; ++i) comp[i] = q != 0 ? x[i] : y[i];
  result = g == 'P' ? T : P;
}

void calc_prop_q(int n, const double* z, std::string_view given, double q, double value, double& result, double* x,
                 double* y, int& ierr) {
  // On any failure the caller gets kNa and both phases equal to the feed; x and y are overwritten
  // only after success.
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
  // Here pressure is given and returned in Pa, unlike calc_bubdew, while the point vector works in
  // bar.
  idealsolution(n, z, q, ispec, g == 'T' ? value : value / 1e5, pnt.data());
  bool conv = false;
  successsubst(n, z, q, ispec, pnt.data(), conv, ierr);
  // Newton takes over from the point substitution reached, but only if that stopped without an
  // error.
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
    // Also true for NaN. There is no fallback point here, so the result stays kNa with code 470.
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
  // Scratch for both fugacity calls, never read here; being static, it is shared between calls.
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
      // Equal fugacities give K = phi_x / phi_y; the temperature derivative of ln K follows from
      // the same two calls.
      K[i] = std::exp(lx[i] - ly[i]);
      const double dlnK = lxT[i] - lyT[i];
      if (dew) {
        // With fractions summing to 1 this is 1 - sum(y/K), or sum(K x) - 1 for a bubble point;
        // both vanish at saturation, and dS is the T-derivative.
        S += y[i] * (1 - 1 / K[i]);
        dS += y[i] / K[i] * dlnK;
      } else {
        S += x[i] * (K[i] - 1);
        dS += x[i] * K[i] * dlnK;
      }
    }
    // One Newton step per pass: S = 0.02 and dS = 0.01 lower T by 2 K. K is renewed at the new T
    // only in the next pass.
    T -= S / dS;
    std::array<double, kMaxVars> next{};
    for (int i = 0; i < n; ++i) {
      next[i] = dew ? y[i] / K[i] : K[i] * x[i];
      sum += next[i];
    }
    double change = 0;
    for (int i = 0; i < n; ++i) {
      // Normalised because the sum is 1 only at the solution: 0.6 and 0.45 become 0.571 and 0.429.
      next[i] /= sum;
      double& old = dew ? x[i] : y[i];
      change = std::max(change, std::fabs(next[i] - old));
      old = next[i];
    }
    if (change <= 1e-6) break;
  }
  // Written back even if 25 passes did not bring the change down to 1e-6. P is the entry pressure.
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
  // The marker must pass through unscaled, or callers comparing with kNa would miss a failure.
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
  // Only the input needs converting; T comes back in K, so a kNa result passes straight through.
  calc_bubdew(s.n, s.z.data(), "P", "B", P / 1e5, y, T, msg);
}

void calc_dew_t(double P, double* x, double& T, std::string& msg) {
  fluid_module::Store& s = fluid_module::store;
  calc_bubdew(s.n, s.z.data(), "P", "D", P / 1e5, x, T, msg);
}

}  // namespace phaseenv
