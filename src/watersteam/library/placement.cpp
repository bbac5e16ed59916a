// Placement of a request's state: the region finders, then a check that the placed state
// gives back the two given values, and where it does not (or where no finder placed the
// state) a direct solution of the two equations in each region.
//
// The finders answer almost every state with bracketed searches. A few states escape them:
// properties that are not monotonic along the searched line (enthalpy along a liquid
// isotherm, the volume of cold liquid near its density maximum), targets near zero (the
// entropy and energies of the triple-point liquid), and states on a region boundary where the
// equations of two regions differ slightly. The direct solution is a Newton iteration on the
// region's own natural variables, started from the finder's answer and from a few states
// spread over the region, and it is accepted only inside that region.
#include <algorithm>
#include <array>
#include <cmath>

#include "watersteam/if97_equations.hpp"
#include "watersteam/library/extremum.hpp"
#include "watersteam/library/if97_lib.hpp"
#include "watersteam/library/props.hpp"

namespace if97 {
namespace {

constexpr double NA = common::NA;

// A given property: its name (lower case) and value in the library's units.
struct Given {
  char name;
  double value;
};

// The given property at natural variables (z, T) of a region: z is p in regions 1, 2 and 5,
// v in region 3 and x in region 4.
double property_at(char name, int region, double z, double T, double eps) {
  switch (name) {
    case 'p':
      if (region == 3) return p3_vt(z, T);
      if (region == 4) return p4_t(T);
      return z;
    case 't': return T;
    case 'x': return region == 4 ? z : region == 1 ? 0.0 : region == 3 ? NA : 1.0;
    case 'v': return volume(region, z, T, eps);
    case 'h': return enthalpy(region, z, T, eps);
    case 's': return entropy(region, z, T, eps);
    case 'u': return internalenergy(region, z, T, eps);
    default: return NA;
  }
}

// The scale of a residual: relative for values far from zero, absolute near zero (the
// entropy and the energies vanish at the triple-point liquid).
double scale_of(const Given& g) {
  switch (g.name) {
    case 'h': case 'u': return std::max(std::fabs(g.value), 1.0);
    case 's': return std::max(std::fabs(g.value), 1e-2);
    case 'x': return 1.0;
    default: return std::fabs(g.value);
  }
}

double residual(const Given& g, int region, double z, double T, double eps) {
  const double y = property_at(g.name, region, z, T, eps);
  if (y == NA || !std::isfinite(y)) return HUGE_VAL;
  return (y - g.value) / scale_of(g);
}

// The box of a region's natural variables.
struct Box {
  double z_lo, z_hi, t_lo, t_hi;
  bool log_z;  // Newton steps in ln z (pressure spans five decades)
};

Box box_of(int region) {
  switch (region) {
    case 1: return {p_min(), p_max(), t_min(), t_max_r1(), true};
    case 2: return {p_min(), p_max(), t_min(), t_max_r2(), true};
    case 3: return {v_min_r3() * 0.99, v_max_r3() * 1.05, t_max_r1(), t_max_r3(), false};
    case 4: return {0.0, 1.0, t_min(), t_crit(), false};
    default: return {p_min(), p_max_r5(), t_max_r2(), t_max(), true};
  }
}

// Whether natural variables found by the direct solution lie in their region. A state on a
// boundary within a hair belongs to both sides.
bool inside(int region, double z, double T, double eps) {
  constexpr double hair = 1e-9;
  switch (region) {
    case 1: {
      if (!(z >= p_min() && z <= p_max() && T >= t_min() * (1.0 - hair) &&
            T <= t_max_r1() * (1.0 + hair)))
        return false;
      const double ps = p4_t(T);
      return z >= ps * (1.0 - hair);
    }
    case 2: {
      if (!(z >= p_min() && z <= p_max() * (1.0 + hair) && T >= t_min() &&
            T <= t_max_r2() * (1.0 + hair)))
        return false;
      if (T <= t_max_r1()) return z <= p4_t(T) * (1.0 + hair);
      if (T <= t_max_r3()) return z <= pb23_t(T) * (1.0 + hair);
      return true;
    }
    case 3: {
      if (!(T >= t_max_r1() && T <= t_max_r3())) return false;
      const double p = p3_vt(z, T);
      if (!(p <= p_max() * (1.0 + hair) && p >= pb23_t(T) * (1.0 - hair))) return false;
      if (T > t_crit()) return true;
      // Below the critical temperature the region-3 state must lie off the two-phase dome.
      const double ps = p4_t(T);
      const State st = region_pt(p, T, eps);
      return st.region == 3 || std::fabs(p - ps) <= 1e-6 * ps;
    }
    case 4: return z >= 0.0 && z <= 1.0 && T >= t_min() && T <= t_crit();
    case 5:
      return z >= p_min() && z <= p_max_r5() * (1.0 + hair) && T >= t_max_r2() && T <= t_max();
    default: return false;
  }
}

// Newton iteration for the two given properties in one region from (z, T). Returns true with
// the solution in z, T when both residuals vanish to 1e-10 inside the region's box.
bool newton_pass(const Given& a, const Given& b, int region, double& z, double& T, double eps,
                 double t_hi, bool combine) {
  Box box = box_of(region);
  if (t_hi > 0.0) box.t_hi = t_hi;
  auto to_w = [&](double zz) { return box.log_z ? std::log(zz) : zz; };
  auto from_w = [&](double w) { return box.log_z ? std::exp(w) : w; };
  const double w_lo = to_w(box.z_lo), w_hi = to_w(box.z_hi);
  double w = std::clamp(to_w(z), w_lo, w_hi);
  // The temperature may step a hair (1e-7 K per K) beyond the box, so that a state exactly on
  // its edge (273.15 K, say) is reached from both sides; inside() judges the answer.
  const double t_lo = box.t_lo * (1.0 - 1e-7), t_hi_it = box.t_hi * (1.0 + 1e-7);
  T = std::clamp(T, box.t_lo, box.t_hi);
  // Given s and u, the two residuals change almost in proportion (du = T ds - p dv, and dv is
  // tiny in a liquid): with `combine` the second is taken as u - u0 - T (s - s0), which has the
  // same roots and keeps the Jacobian from cancelling to noise.
  const bool su = combine && ((a.name == 's' && b.name == 'u') || (a.name == 'u' && b.name == 's'));
  const Given& gs = a.name == 's' ? a : b;
  const Given& gu = a.name == 's' ? b : a;
  auto residuals = [&](double zz, double TT, double& r1, double& r2) {
    if (!su) {
      r1 = residual(a, region, zz, TT, eps);
      r2 = residual(b, region, zz, TT, eps);
      return;
    }
    r1 = residual(gs, region, zz, TT, eps);
    r2 = residual(gu, region, zz, TT, eps) - TT * scale_of(gs) / scale_of(gu) * r1;
  };
  constexpr double kDone = 1e-10;
  for (int it = 0; it < 40; ++it) {
    const double zz = from_w(w);
    double ra, rb;
    residuals(zz, T, ra, rb);
    if (!std::isfinite(ra) || !std::isfinite(rb)) return false;
    if (std::fabs(ra) < kDone && std::fabs(rb) < kDone) {
      z = zz;
      return true;
    }
    // Forward differences, stepped into the box.
    double hw = box.log_z ? 1e-7 : 1e-7 * std::max(std::fabs(w), 1e-6);
    if (w + hw > w_hi) hw = -hw;
    double hT = 1e-7 * T;
    if (T + hT > t_hi_it) hT = -hT;
    const double zw = from_w(w + hw);
    double ra_w, rb_w, ra_t, rb_t;
    residuals(zw, T, ra_w, rb_w);
    residuals(zz, T + hT, ra_t, rb_t);
    const double a_w = (ra_w - ra) / hw, b_w = (rb_w - rb) / hw;
    const double a_t = (ra_t - ra) / hT, b_t = (rb_t - rb) / hT;
    const double det = a_w * b_t - a_t * b_w;
    if (!(std::fabs(det) > 0.0) || !std::isfinite(det)) return false;
    double dw = (-ra * b_t + rb * a_t) / det;
    double dT = (-rb * a_w + ra * b_w) / det;
    // Damped steps: at most a tenth of the box per iteration.
    const double lim_w = 0.1 * (w_hi - w_lo), lim_t = 0.1 * (t_hi_it - t_lo);
    const double f = std::max({1.0, std::fabs(dw) / lim_w, std::fabs(dT) / lim_t});
    dw /= f;
    dT /= f;
    const double w_new = std::clamp(w + dw, w_lo, w_hi);
    const double t_new = std::clamp(T + dT, t_lo, t_hi_it);
    if (w_new == w && t_new == T) return false;
    w = w_new;
    T = t_new;
  }
  return false;
}

// The Newton iteration on the plain residuals, and for (s, u) once more on the combined ones
// when the plain pass fails.
bool newton(const Given& a, const Given& b, int region, double& z, double& T, double eps,
            double t_hi = 0.0) {
  double z1 = z, T1 = T;
  if (newton_pass(a, b, region, z1, T1, eps, t_hi, false)) {
    z = z1;
    T = T1;
    return true;
  }
  const bool su = (a.name == 's' && b.name == 'u') || (a.name == 'u' && b.name == 's');
  return su && newton_pass(a, b, region, z, T, eps, t_hi, true);
}

// Start points spread over each region, (z, T).
struct Start {
  double z, T;
};
constexpr Start kStarts1[] = {{0.1, 280.0}, {50.0, 280.0}, {1.0, 350.0}, {50.0, 400.0},
                              {10.0, 500.0}, {80.0, 550.0}, {20.0, 610.0}, {90.0, 620.0}};
constexpr Start kStarts2[] = {{0.001, 300.0}, {0.01, 400.0}, {0.1, 500.0}, {1.0, 600.0},
                              {5.0, 700.0}, {20.0, 800.0}, {60.0, 900.0}, {90.0, 1050.0}};
constexpr Start kStarts3[] = {{0.0016, 640.0}, {0.0025, 660.0}, {0.004, 650.0}, {0.006, 700.0},
                              {0.0018, 750.0}, {0.003, 800.0}, {0.0016, 850.0}};
constexpr Start kStarts4[] = {{0.5, 280.0}, {0.5, 400.0}, {0.5, 550.0}, {0.5, 640.0}};
constexpr Start kStarts5[] = {{0.01, 1200.0}, {1.0, 1500.0}, {5.0, 2000.0}};

template <std::size_t N>
bool solve_in(const Given& a, const Given& b, int region, const Start (&starts)[N], double eps,
              State& out) {
  for (const Start& s0 : starts) {
    double z = s0.z, T = s0.T;
    // A given natural variable is its own best start.
    for (const Given& g : {a, b}) {
      if (g.name == 't') T = g.value;
      if (g.name == 'p' && region != 3 && region != 4) z = g.value;
      if (g.name == 'x' && region == 4) z = g.value;
    }
    if (newton(a, b, region, z, T, eps) && inside(region, z, T, eps)) {
      out = {region, z, T};
      return true;
    }
  }
  return false;
}

// Whether a placed state's natural variables lie in the validity domain at all (a hair beyond
// its edges included). A search that runs out of its bracket can close on the given values with
// the equations far outside it (a negative pressure, a temperature far below 273.15 K): such a
// state is no answer.
bool in_domain(const State& st) {
  constexpr double hair = 1e-9;
  const double T = st.second;
  if (st.region < 1 || st.region > 5) return false;
  if (!(T >= t_min() * (1.0 - hair) && T <= t_max() * (1.0 + hair))) return false;
  switch (st.region) {
    case 3: return st.first > 0.0;
    case 4: return st.first >= 0.0 && st.first <= 1.0;
    default: return st.first >= p_min() * (1.0 - hair) && st.first <= p_max() * (1.0 + hair);
  }
}

// The larger scaled residual of the two given values at a placed state; infinite when the
// state has no region or lies outside the domain.
double worst_residual(const Given& a, const Given& b, const State& st, double eps) {
  if (!in_domain(st)) return HUGE_VAL;
  const double ra = std::fabs(residual(a, st.region, st.first, st.second, eps));
  const double rb = std::fabs(residual(b, st.region, st.first, st.second, eps));
  return std::isfinite(ra) && std::isfinite(rb) ? std::max(ra, rb) : HUGE_VAL;
}

// Just above 623.15 K (regions 3 and 4) and 1073.15 K (region 5) the given values may also be
// met at the boundary temperature by the equations below it, since the two sets of equations
// differ slightly there. The state is then answered from below, as (p, T) and (T, x) place the
// boundary state. With `saturated_starts` the two-phase state at 623.15 K is also sought from
// the saturated liquid and the saturated vapour: a state of quality near 0 or 1 there lies in
// the step between the saturated phases of the equations below and above 623.15 K, and a
// search from the middle of the dome does not reach it. Returns whether the state moved.
bool prefer_lower_region(const Given& a, const Given& b, State& st, double eps,
                         bool saturated_starts = false) {
  auto try_region = [&](int region, double z, double t_edge) {
    double T = t_edge;
    if (newton(a, b, region, z, T, eps, t_edge) && inside(region, z, T, eps)) {
      st = {region, z, T};
      return true;
    }
    return false;
  };
  auto try_wet = [&](double x) {
    if (try_region(4, x, t_max_r1())) return true;
    return saturated_starts && (try_region(4, 0.0, t_max_r1()) || try_region(4, 1.0, t_max_r1()));
  };
  const double T = st.second;
  if (st.region == 3 && T - t_max_r1() < 0.1) return try_region(1, p3_vt(st.first, T), t_max_r1()) || try_wet(0.5);
  if (st.region == 4 && T > t_max_r1() && T - t_max_r1() < 0.1) return try_wet(st.first);
  if (st.region == 5 && T - t_max_r2() < 0.1) return try_region(2, st.first, t_max_r2());
  return false;
}

// The mixture function of a given property: v, h, s or u of quality x at the saturation
// temperature T.
using MixtureFunction = double (*)(double, double, double);

MixtureFunction mixture_function(char name) {
  switch (name) {
    case 'v': return v4_xt;
    case 'h': return h4_xt;
    case 's': return s4_xt;
    case 'u': return u4_xt;
    default: return nullptr;
  }
}

// The scan points of the saturation line, 273.15 K to the critical point. Near the critical
// point the mixture's volume and entropy turn within the last kelvin: the scan closes in on
// it. The saturated liquid's volume is least at 277.13 K, which splits the first interval so
// that its colder root is found first.
constexpr int kScanSteps = 48;
constexpr double kNearCrit[] = {2.0, 0.5, 0.1, 0.02, 0.004, 1e-3};
using ScanPoints = std::array<double, kScanSteps + 3 + std::size(kNearCrit)>;
ScanPoints saturation_scan_points() {
  constexpr int n = kScanSteps;
  ScanPoints ts{};
  for (int k = 0; k <= n; ++k) ts[k] = t_min() + (t_crit() - t_min()) * k / n;
  ts[n + 1] = t_max_r1();
  ts[n + 2] = 277.13;
  for (std::size_t k = 0; k < std::size(kNearCrit); ++k) ts[n + 3 + k] = t_crit() - kNearCrit[k];
  std::sort(ts.begin(), ts.end());
  return ts;
}

// Bisection of f on [a, b], f(a) = fa of the other sign than f(b).
template <class F>
double bisect(F&& f, double a, double b, double fa) {
  for (int it = 0; it < 100 && b - a > 1e-12 * b; ++it) {
    const double m = 0.5 * (a + b), fm = f(m);
    if (fa * fm <= 0.0) {
      b = m;
    } else {
      a = m;
      fa = fm;
    }
  }
  return 0.5 * (a + b);
}

// Two-phase state of given quality x and one more given property (v, h, s or u): the
// saturation temperature at which the mixture has that value. The mixture's value need not be
// monotonic along the saturation line, so the line is scanned for a change of sign, which is
// then closed by bisection. 623.15 K, where the saturated phases change equations, is a scan
// point of its own.
bool saturation_temperature(const Given& x, const Given& y, double eps, double& T) {
  const MixtureFunction y4 = mixture_function(y.name);
  if (y4 == nullptr) return false;
  auto f = [&](double t) { return (y4(x.value, t, eps) - y.value) / scale_of(y); };
  const ScanPoints ts = saturation_scan_points();
  double t0 = ts[0], f0 = f(t0);
  for (std::size_t k = 0; k < ts.size(); ++k) {
    const double t1 = ts[k], f1 = k == 0 ? f0 : f(t1);
    if (std::fabs(f1) <= 1e-12) {
      T = t1;
      return true;
    }
    if (k > 0 && f0 * f1 < 0.0) {
      T = bisect(f, t0, t1, f0);
      // A sign change across the small step of the saturated phases' equations at 623.15 K
      // is no root unless the residual there is small.
      return std::fabs(f(T)) <= 1e-7;
    }
    t0 = t1;
    f0 = f1;
  }
  return false;
}

// Two-phase state of two given properties among v, h, s and u: at each saturation temperature
// the first gives the quality by the lever rule, and the temperature is the one at which the
// mixture of that quality has the second. Both the quality and the residual may turn along the
// line, so every change of sign of the scan is tried until one closes on a state of quality
// 0 to 1 that gives back the second value. A search in both variables at once misses such
// states where the quality lies near 0 or 1 (cold liquid hardly above the saturation line).
bool wet_state(const Given& a, const Given& b, double eps, State& out) {
  const MixtureFunction ya = mixture_function(a.name), yb = mixture_function(b.name);
  if (ya == nullptr || yb == nullptr) return false;
  auto quality = [&](double t) {
    const double y0 = ya(0.0, t, eps), y1 = ya(1.0, t, eps);
    return (a.value - y0) / (y1 - y0);
  };
  auto f = [&](double t) { return (yb(quality(t), t, eps) - b.value) / scale_of(b); };
  constexpr double hair = 1e-9;
  auto valid = [&](double x) { return x >= -hair && x <= 1.0 + hair; };
  auto accept = [&](double T) {
    const double x = quality(T);
    if (!valid(x) || !(std::fabs(f(T)) <= 1e-7)) return false;
    out = {4, std::clamp(x, 0.0, 1.0), T};
    return true;
  };
  const ScanPoints ts = saturation_scan_points();
  double t0 = ts[0], x0 = quality(t0), f0 = f(t0);
  for (std::size_t k = 1; k < ts.size(); ++k) {
    const double t1 = ts[k], x1 = quality(t1), f1 = f(t1);
    if ((valid(x0) || valid(x1)) && std::isfinite(f0 * f1)) {
      if (f0 * f1 <= 0.0) {
        if (accept(f1 == 0.0 ? t1 : f0 == 0.0 ? t0 : bisect(f, t0, t1, f0))) return true;
      } else {
        // No change of sign at the ends, but the residual may turn and cross zero twice
        // between them: near the saturated liquid the isotherms of the wet region run almost
        // along the liquid line in the (h, s) plane, and (h, s) there meets two close states.
        const double sign = f0 > 0.0 ? 1.0 : -1.0;
        double at;
        const double fm = sign * golden_min([&](double t) { return sign * f(t); }, t0, t1, at);
        if (fm * f0 <= 0.0 && accept(fm == 0.0 ? at : bisect(f, t0, at, f0))) return true;
      }
    }
    t0 = t1;
    x0 = x1;
    f0 = f1;
  }
  return false;
}

}  // namespace

bool solve_direct(char name1, double value1, char name2, double value2, double eps, State& out) {
  const Given a{tolowerchar(name1), value1}, b{tolowerchar(name2), value2};
  const bool with_x = a.name == 'x' || b.name == 'x';
  if (!with_x) {
    if (solve_in(a, b, 1, kStarts1, eps, out)) return true;
    if (solve_in(a, b, 2, kStarts2, eps, out)) return true;
    if (solve_in(a, b, 3, kStarts3, eps, out)) return true;
    if (solve_in(a, b, 5, kStarts5, eps, out)) return true;
  }
  if (with_x) {
    const Given& x = a.name == 'x' ? a : b;
    const Given& y = a.name == 'x' ? b : a;
    double T;
    if (saturation_temperature(x, y, eps, T)) {
      out = {4, x.value, T};
      return true;
    }
  }
  if (solve_in(a, b, 4, kStarts4, eps, out)) return true;
  return !with_x && wet_state(a, b, eps, out);
}

bool place_state(char name1, double value1, char name2, double value2, double eps, State& out) {
  if (!getregion(name1, value1, name2, value2, eps, out)) return false;
  const char a = tolowerchar(name1), b = tolowerchar(name2);
  auto is = [&](char x, char y) { return (a == x && b == y) || (a == y && b == x); };
  // (p, T), (p, x) and (T, x) place their state directly. In region 2, (p, h) and (p, s)
  // refine the backward equations' temperature until the basic equation gives back the
  // given value: the state needs no further check.
  if (is('p', 't') || is('p', 'x') || is('t', 'x')) return true;
  if (out.region == 2 && (is('p', 'h') || is('p', 's'))) return true;
  const Given ga{a, value1}, gb{b, value2};
  // The searches stop at a residual of eps in the searched property. With the pressure and h,
  // s or u given that fixes the state well; other pairs can be poorly fixed by that residual
  // (s and u of a liquid hardly depend on pressure, h and u of a dilute vapour neither, v of
  // cold liquid hardly on temperature), and their state is refined to the last digits.
  const bool well_fixed = is('p', 'h') || is('p', 's') || is('p', 'u');
  const double r = worst_residual(ga, gb, out, eps);
  if (r <= (well_fixed ? 1e-7 : 1e-10)) {
    prefer_lower_region(ga, gb, out, eps);
    return true;
  }
  if (out.region >= 1 && out.region <= 5) {
    double z = out.first, T = out.second;
    if (newton(ga, gb, out.region, z, T, eps) && inside(out.region, z, T, eps)) {
      out = {out.region, z, T};
      prefer_lower_region(ga, gb, out, eps);
      return true;
    }
    if (r <= 1e-7) return true;
  }
  // Placed off its given values, or not at all: the regions in turn. A state that fits none
  // keeps the finder's answer (a state in the small step between two regions' equations is
  // answered on their boundary) unless that lies outside the domain: then it has no region.
  State alt;
  if (solve_direct(name1, value1, name2, value2, eps, alt)) {
    out = alt;
    return true;
  }
  // A finder's state just above 623.15 K that gives back neither value: the boundary state
  // below, sought from the saturated phases too.
  if (out.region >= 1 && out.region <= 5) {
    State edge = out;
    if (prefer_lower_region(ga, gb, edge, eps, true)) out = edge;
  }
  if (!in_domain(out)) out = State{};
  return true;
}

}  // namespace if97
