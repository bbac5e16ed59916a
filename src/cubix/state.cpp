// Phase-aware state solvers: every input pair placed on the saturation curve or on
// the proper side of it, with the lever rule inside the two-phase region, and the
// volume-range check that the TV solver uses.
//
// A mixture's phase-aware road rests on its traced phase envelope (cricondenbar,
// cricondentherm, bubble and dew points, the flash); a mixture without one answers
// 305 here. A pure fluid needs its critical point and range from the set-up.
#include <algorithm>
#include <cmath>

#include "common/brent.hpp"
#include "cubix/cubix_state.hpp"
#include "cubix/state_search.hpp"

using cubix::cx;

namespace cx_tmdstate {

namespace detail {

int ready() {
  if (!cx.limits || (cx.fluid.n > 1 && !cx.envelope)) return cubix::kNoLimits;
  return 0;
}

int search(Routine inner, double x1, double x2, double* rec, int vary, int match, double& root) {
  const double target = rec[match];
  int status = 0;
  auto eval = [&](double x, double& fx) {
    rec[vary] = x;
    status = call(inner, rec);
    fx = status == 0 ? target - rec[match] : 0;
    rec[match] = target;
    return status == 0;
  };
  // An end whose residual is rounding alone (a saturated state given by its own
  // volume, say) is the root: the residual's sign there means nothing.
  const double at_end = 1e-12 * std::fabs(target);
  double fa = 0, fb = 0;
  root = 0;
  if (!eval(x1, fa)) return status;
  if (std::fabs(fa) > at_end) {
    if (!eval(x2, fb)) return status;
    if (std::fabs(fb) > at_end) {
      if (common::same_sign(fa, fb)) return 107;
      int err = 0;
      const double r = common::brent(eval, x1, x2, fa, fb, 0.0, err);
      if (status != 0) return status;
      if (err != 0) {
        root = r;
        return err;
      }
      x1 = r;
    } else {
      x1 = x2;
    }
  }
  double fr = 0;
  if (!eval(x1, fr)) return status;
  root = x1;
  if (!(std::fabs(fr) <= 1e-7 * std::fabs(target) + 1e-6)) return 108;
  return 0;
}

}  // namespace detail

namespace {

using detail::call;
using detail::ready;
using detail::search;

// u, h, s of one phase at (T, P, v) of component 1.
int hsu(double T, double P, double v, double a, double b, double& h, double& s, double& u) {
  int st = 0;
  cx_hsu::calc_hsu(T, P, v, a, b, h, s, u, st);
  return st;
}

// Both saturated phases of component 1 at (T, psat) combined by vapour fraction q.
int lever(double T, double P, double q, double& v, double& u, double& h, double& s) {
  double a = 0, b = 0, vl = 0, vv = 0, hl = 0, sl = 0, ul = 0, hv = 0, sv = 0, uv = 0;
  cx_ab_module::calc_ab(0, T, a, b);
  int st = 0;
  cx_calc_v::calc_v(a, b, T, P, 0, vl, st);
  if (st != 0) return st;
  if ((st = hsu(T, P, vl, a, b, hl, sl, ul)) != 0) return st;
  cx_calc_v::calc_v(a, b, T, P, 1, vv, st);
  if (st != 0) return st;
  if ((st = hsu(T, P, vv, a, b, hv, sv, uv)) != 0) return st;
  v = (1 - q) * vl + q * vv;
  u = (1 - q) * ul + q * uv;
  h = (1 - q) * hl + q * hv;
  s = (1 - q) * sl + q * sv;
  return 0;
}

// The state of tp at (T, P): its molar volume (and the rest in the record).
int tp_state(double T, double P, double* r) {
  r[0] = T;
  r[1] = P;
  return call(tp, r);
}

// ---- the mixture road

using cx_fluid_module::nc;

// Properties of the overall composition z on one root (0 liquid, 1 vapour, -1 the
// root of lower Gibbs energy).
int mix_one(double T, double P, int root, double& v, double& u, double& h, double& s) {
  int st = 0;
  calc_allprimpropsmix(T, P, cx.fluid.z, root, v, h, s, u, st);
  return st;
}

// One phase of composition w, evaluated with w in place of z; z is put back
// whatever the evaluation answers.
int mix_phase(const double* w, double T, double P, int root, double& v, double& u, double& h, double& s) {
  auto& f = cx.fluid;
  double keep[nc];
  for (int i = 0; i < f.n; ++i) {
    keep[i] = f.z[i];
    f.z[i] = w[i];
  }
  const int st = mix_one(T, P, root, v, u, h, s);
  for (int i = 0; i < f.n; ++i) f.z[i] = keep[i];
  return st;
}

// The vapour-root volume of z at (T, P).
int vapour_volume(double T, double P, double& v) {
  double a = 0, b = 0;
  int st = 0;
  cx_ab_module::calc_abmix(cx.fluid.z, T, a, b);
  cx_calc_v::calc_v(a, b, T, P, 1, v, st);
  return st;
}

// Whether the stored critical point lies on the traced envelope, at most at its
// cricondentherm and cricondenbar (1 % allowed for the two calculations). The
// critical-point search may end far from the vapour-liquid envelope
// (ethanol/n-heptane: 157 K, 3489 bar); such a point bounds no phase region:
// taken as one, it placed every stable feed of that mixture, liquids below the
// bubble line too, on the vapour root, and moved the quality searches.
bool critical_point_on_envelope() {
  const auto& f = cx.fluid;
  return f.tcr > 0 && f.tcr <= 1.01 * f.tcritherm && f.pcr <= 1.01 * f.pcribar;
}

// A feed the flash found stable while the envelope may put (T, P) between the
// bubble and the dew line: the stability test starts from Wilson's K values,
// which for a strongly non-ideal mixture (methanol/benzene, ethanol/n-heptane)
// can lead both trial phases back to the feed there. Where the bubble
// temperature at P lies below T (and T below the dew temperature, when that is
// known), the flash runs again from the incipient phases of the bubble and dew
// points (feed and bubble vapour, dew liquid and feed, dew liquid and bubble
// vapour); its split is taken when it finds one (the flash decides, the
// envelope only offers the start): beta and cx_compositions.
void split_inside_envelope(double T, double P, const double* dew_liquid, double& beta) {
  const auto& f = cx.fluid;
  const int n = f.n;
  double bubble_vapour[nc], tbub = 0;
  // The stored envelope's estimate settles the subcooled liquids well below the
  // bubble line without a solve (its error is far below the 0.5 K allowed).
  if (cx_phaseenv::bubble_estimate_t(n, f.z, P, tbub, bubble_vapour) && !(T > tbub - 0.5)) return;
  int e = 0;
  cx_phaseenv::calc_bubble_t(n, f.z, P, bubble_vapour, tbub, e);
  if (e != 0 || !(T > tbub + 1e-4)) return;  // as the dew side: within 1e-4 K the feed side
  const double* starts[3][2] = {{f.z, bubble_vapour}, {dew_liquid, f.z}, {dew_liquid, bubble_vapour}};
  for (const auto& start : starts) {
    if (!start[0] || !start[1]) continue;
    double x[nc], y[nc], b = 0;
    std::copy(start[0], start[0] + n, x);
    std::copy(start[1], start[1] + n, y);
    int err = 0;
    cx_pt_flash::calc_pt_flash_from(T, P, x, y, b, err);
    if (err != 0 || !(b > 0 && b < 1)) continue;
    auto& c = cx.cx_compositions;
    std::copy(x, x + n, c.x);
    std::copy(y, y + n, c.y);
    beta = b;
    return;
  }
}

// The vapour-root volume of composition w at (T, P).
int vapour_volume_of(const double* w, double T, double P, double& v) {
  auto& f = cx.fluid;
  double keep[nc];
  std::copy(f.z, f.z + f.n, keep);
  std::copy(w, w + f.n, f.z);
  const int st = vapour_volume(T, P, v);
  std::copy(keep, keep + f.n, f.z);
  return st;
}

// Near an azeotrope (acetone/methanol 0.5/0.5 at 377 K, whose dew and bubble
// pressures lie 117 Pa apart) the flash can end with its phases named the other way
// round: its vapour is the phase on the liquid root of lower Gibbs energy and its
// liquid one whose root of lower Gibbs energy is the vapour root. The state then had
// two liquids' volumes and a vapour fraction falling towards the dew line. Called
// when the vapour is on its liquid root: where the liquid is on its vapour root, the
// phases swap names (true); a liquid-liquid split, both on liquid roots, keeps its
// order.
bool swap_named_phases(double T, double P, double& q) {
  auto& c = cx.cx_compositions;
  const int n = cx.fluid.n;
  double vl = 0, vg = 0, u = 0, h = 0, s = 0, v_vap = 0;
  if (vapour_volume_of(c.x, T, P, v_vap) != 0) return false;
  if (mix_phase(c.x, T, P, 0, vl, u, h, s) != 0 || !(v_vap > vl)) return false;
  if (mix_phase(c.x, T, P, -1, vg, u, h, s) != 0 || vg != v_vap) return false;
  std::swap_ranges(c.x, c.x + n, c.y);
  q = 1 - q;
  return true;
}

// TP of a mixture: the flash inside 1.01 times the cricondenbar and cricondentherm,
// the side of the envelope outside it; request 1 or 2 evaluates only the liquid or
// the vapour of a two-phase state.
int tp_mix(double T, double P, int request, double& v, double& u, double& h, double& s, double& q) {
  const auto& f = cx.fluid;
  auto& c = cx.cx_compositions;
  // Off the envelope the stored critical point places nothing: the dew line
  // decides inside the envelope's box, the pseudo-critical temperature outside.
  const bool crit_on_envelope = critical_point_on_envelope();
  double t_split = f.tcr;
  if (!crit_on_envelope) {
    t_split = 0;
    for (int i = 0; i < f.n; ++i) t_split += f.z[i] * f.tc[i];
  }
  double beta = 0;
  if (P <= 1.01 * f.pcribar && T <= 1.01 * f.tcritherm) {
    int st = 0;
    cx_pt_flash::calc_pt_flash(T, P, c.x, c.y, beta, st);
    // A split whose substitution ended on a vapour fraction of 0 or 1 is no answer
    // either (benzene/toluene at 283.35 K between 3180 and 3186 Pa, inside its
    // envelope, came back as all vapour or all liquid): the feed is placed as a
    // stable one is.
    if (st == 0 && !(beta > 0 && beta < 1)) st = 447;
    if (st == 447) {
      if (crit_on_envelope && T >= f.tcr) {
        beta = 1;
      } else if (crit_on_envelope && P >= f.pcr) {
        beta = 0;
      } else {
        // Below the critical point a stable feed is vapour from its dew temperature
        // on; the dew solver's own status plays no part (its fill value is vapour).
        double dew_liquid[nc], tdew = 0;
        int e = 0;
        cx_phaseenv::calc_dew_t(f.n, f.z, P, dew_liquid, tdew, e);
        beta = T >= tdew - 1e-4 ? 1 : 0;
        // Within that margin a nearly pure mixture, whose envelope is narrower
        // than it (1e-8 toluene in benzene: 1e-6 K), can be below its bubble
        // temperature: a compressed liquid. Only such states ask the bubble point.
        if (beta == 1 && e == 0 && T < tdew) {
          double bubble_vapour[nc], tbub = 0;
          int eb = 0;
          cx_phaseenv::calc_bubble_t(f.n, f.z, P, bubble_vapour, tbub, eb);
          if (eb == 0 && T < tbub) beta = 0;
        }
        if (beta == 0 || e != 0) split_inside_envelope(T, P, e == 0 ? dew_liquid : nullptr, beta);
      }
    } else if (st != 0) {
      return st;
    }
  } else {
    beta = P <= f.pcribar || T >= t_split ? 1 : 0;
  }
  if (beta >= 1 || beta <= 0) {
    q = beta >= 1 ? 1 : 0;
    return mix_one(T, P, beta >= 1 ? 1 : 0, v, u, h, s);
  }
  q = beta;
  // The flash finds its split with each phase on its root of lower Gibbs energy;
  // the second phase of a liquid-liquid split (ethanol/n-heptane at 250 K and
  // 1 bar) has that root on the liquid side, and its vapour root gave the state a
  // gas's volume (5.8 kg/m3). The second phase takes that root (for a vapour it
  // is the vapour root).
  constexpr int kLowerGibbs = -1;
  double vv = 0, uv = 0, hv = 0, sv = 0, vl = 0, ul = 0, hl = 0, sl = 0;
  int st = mix_phase(c.y, T, P, kLowerGibbs, vv, uv, hv, sv);
  if (st != 0) return st;
  double v_vap = 0;
  if (vapour_volume_of(c.y, T, P, v_vap) == 0 && vv != v_vap && swap_named_phases(T, P, q)) {
    if ((st = mix_phase(c.y, T, P, kLowerGibbs, vv, uv, hv, sv)) != 0) return st;
  }
  if (request == 1) return mix_phase(c.x, T, P, 0, v, u, h, s);
  if (request == 2) {
    v = vv;
    u = uv;
    h = hv;
    s = sv;
    return 0;
  }
  if ((st = mix_phase(c.x, T, P, 0, vl, ul, hl, sl)) != 0) return st;
  v = (1 - q) * vl + q * vv;
  u = (1 - q) * ul + q * uv;
  h = (1 - q) * hl + q * hv;
  s = (1 - q) * sl + q * sv;
  return 0;
}

// Scratch compositions of the extremum search's flashes: cx_compositions stays.
double x_tmp[nc], y_tmp[nc];

}  // namespace

int brent_extreme(int mode, int sense, double X, double a, double b, double& xopt, int& status) {
  status = 0;
  auto fn = [&](double x) {
    double val = 0;
    if (mode == 0 || mode == 1) {
      int st = 0;
      cx_pt_flash::calc_pt_flash(mode == 0 ? X : x, mode == 0 ? x : X, x_tmp, y_tmp, val, st);
      status = st == 447 ? 0 : st;  // a stable feed has its vapour fraction all the same
    } else {
      double r[7] = {x, 0, 0, 0, 0, 0, X};
      status = call(tq, r);
      val = r[2];
    }
    return sense == 1 ? -val : val;
  };
  const double lo = std::min(0.9999 * a, 1.0001 * b), hi = std::max(0.9999 * a, 1.0001 * b);
  const common::BrentMinResult r = common::brent_minimum(fn, lo, hi, (a + b) / 2);
  xopt = r.x;
  if (r.converged) return 0;
  status = 3285;
  return 3285;
}

// The temperature at which the stored envelope has the molar volume v (linear
// between the two stored points whose tp volumes enclose it); 3284 when none does.
int calc_tsat_v(double v, double& T) {
  const auto& e = cx.phaseenv;
  const int N = e.npnt;
  const int n = cx.fluid.n;
  auto point = [&](int j, double& t, double& vol) {  // j 1-based
    t = std::exp(e.pnt_arr[j - 1][n]);
    double r[7] = {t, std::exp(e.pnt_arr[j - 1][n + 1]) * 1e5, 0, 0, 0, 0, 0};
    call(tp, r);
    vol = r[2];
  };
  int lo = 1, hi = N;
  for (;;) {
    const int mid = (lo + hi) / 2;
    if (mid >= N) return 3284;
    double t1 = 0, v1 = 0, t2 = 0, v2 = 0;
    point(mid, t1, v1);
    point(mid + 1, t2, v2);
    if ((v - v1) * (v - v2) <= 0) {
      T = t1 + (v - v1) / (v2 - v1) * (t2 - t1);
      return 0;
    }
    const int lo0 = lo, hi0 = hi;
    if (e.vap_idx == 1) {
      if (v > v1)
        hi = mid;
      else if (v < v2)
        lo = mid + 1;
    } else {
      if (v < v1)
        hi = mid;
      else if (v > v2)
        lo = mid + 1;
    }
    if (lo == lo0 && hi == hi0) return 3284;
  }
}

void name_split_phases(double T, double P, double* x, double* y, double& beta) {
  auto& c = cx.cx_compositions;
  const int n = cx.fluid.n;
  std::copy(x, x + n, c.x);
  std::copy(y, y + n, c.y);
  constexpr int kLowerGibbs = -1;
  double vv = 0, uv = 0, hv = 0, sv = 0, v_vap = 0;
  if (mix_phase(c.y, T, P, kLowerGibbs, vv, uv, hv, sv) != 0) return;
  double q = beta;
  if (vapour_volume_of(c.y, T, P, v_vap) == 0 && vv != v_vap && swap_named_phases(T, P, q)) {
    std::copy(c.x, c.x + n, x);
    std::copy(c.y, c.y + n, y);
    beta = q;
  }
}

bool split_of_stable_feed(double T, double P, double* x, double* y, double& beta) {
  const auto& f = cx.fluid;
  if (f.n < 2 || ready() != 0) return false;
  // From its dew temperature on a stable feed is vapour, as for the (T, P) state.
  double dew_liquid[nc], tdew = 0;
  int e = 0;
  cx_phaseenv::calc_dew_t(f.n, f.z, P, dew_liquid, tdew, e);
  if (e == 0 && T >= tdew - 1e-4) return false;
  double b = 0;
  split_inside_envelope(T, P, e == 0 ? dew_liquid : nullptr, b);
  if (!(b > 0 && b < 1)) return false;
  const auto& c = cx.cx_compositions;
  std::copy(c.x, c.x + f.n, x);
  std::copy(c.y, c.y + f.n, y);
  beta = b;
  return true;
}

int tp(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  if (const int st = ready()) return st;
  const auto& f = cx.fluid;
  if (f.n > 1) return tp_mix(T, P, 0, v, u, h, s, q);
  int phase = 1;
  if (T < f.tcr) {
    double psat = 0;
    int st = 0;
    cx_saturation::calc_psat(0, T, psat, st);
    if (st != 0) return st;
    phase = P < psat ? 1 : 0;
  }
  int st = 0;
  calc_allprimprops(T, P, phase, v, h, s, u, st);
  if (st != 0) return st;
  q = phase;
  return 0;
}

int tp_ph(double& T, double& P, int request, double& v, double& u, double& h, double& s, double& q) {
  // A pure fluid at given T and P is never two-phase: the request changes nothing.
  if (cx.fluid.n > 1 && ready() == 0) return tp_mix(T, P, request, v, u, h, s, q);
  return tp(T, P, v, u, h, s, q);
}

int ts(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  if (const int st = ready()) return st;
  const auto& f = cx.fluid;
  int st = 0;
  cx_range::cx_checktrange(T, st);
  if (st != 0) return st;
  double r1[7] = {}, r2[7] = {};
  if ((st = tp_state(T, f.phighest, r1)) != 0) return st;
  if (s < r1[5]) return 3200;
  if ((st = tp_state(T, f.plowest, r2)) != 0) return st;
  if (s > r2[5]) return 3201;
  double rec[7] = {T, 0, 0, 0, 0, s, 0};
  double root = 0;
  if (f.n > 1) {  // a mixture varies the pressure
    st = search(tp, f.plowest, f.phighest, rec, 1, 5, root);
    if (st != 0) return st;
    P = root;
    v = rec[2];
    u = rec[3];
    h = rec[4];
    q = rec[6];
    return 0;
  }
  st = search(tv, r1[2], r2[2], rec, 2, 5, root);
  if (st != 0) return st;
  v = root;
  P = rec[1];
  u = rec[3];
  h = rec[4];
  q = rec[6];
  return 0;
}

namespace {

int tv_mix(double T, double& P, double v, double& u, double& h, double& s, double& q, double vmax) {
  const auto& f = cx.fluid;
  const int n = f.n;
  double a = 0, b = 0;
  int st = 0;
  auto one_phase = [&](double qq) {
    cx_ab_module::calc_abmix(f.z, T, a, b);
    P = cx_calc_p::calc_p(T, v, a, b);
    q = qq;
    int e = 0;
    cx_hsu::calc_hsumix(n, f.z, T, P, v, a, b, h, s, u, e);
    return e;
  };
  if (T >= f.tcritherm) return one_phase(1);
  double scratch[nc], pbub = 0, pdew = 0, vl = 0, vv = 0;
  cx_phaseenv::calc_bubble_p(n, f.z, T, scratch, pbub, st);
  if (st != 0) return st;
  cx_ab_module::calc_abmix(f.z, T, a, b);
  cx_calc_v::calc_v(a, b, T, pbub, 0, vl, st);
  if (st != 0) return st;
  if (v < vl) return one_phase(0);
  cx_phaseenv::calc_dew_p(n, f.z, T, scratch, pdew, st);
  if (st != 0) return st;
  cx_ab_module::calc_abmix(f.z, T, a, b);
  cx_calc_v::calc_v(a, b, T, pdew, 1, vv, st);
  if (st != 0) return st;
  if (v > vv) return one_phase(1);
  if (v == vmax) {  // the range's own bound: the vapour at the lowest pressure
    P = f.plowest;
    q = 1;
    cx_hsu::calc_hsumix(n, f.z, T, P, v, a, b, h, s, u, st);
    return st;
  }
  double rec[7] = {T, 0, v, 0, 0, 0, 0};
  double root = 0;
  if ((st = search(tp, pdew, pbub, rec, 1, 2, root)) != 0) return st;
  P = root;
  u = rec[3];
  h = rec[4];
  s = rec[5];
  q = rec[6];
  return 0;
}

}  // namespace

int tv(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  if (const int st = ready()) return st;
  const auto& f = cx.fluid;
  int st = 0;
  cx_range::cx_checktrange(T, st);
  if (st != 0) return st;
  double vmin = 0, vmax = 0;
  cx_range::cx_checkvrange(T, v, vmin, vmax, st);
  if (st != 0) return st;
  if (f.n > 1) return tv_mix(T, P, v, u, h, s, q, vmax);
  double a = 0, b = 0;
  cx_ab_module::calc_ab(0, T, a, b);
  auto one_phase = [&](double qq) {
    P = cx_calc_p::calc_p(T, v, a, b);
    q = qq;
    return hsu(T, P, v, a, b, h, s, u);
  };
  if (T >= f.tcr) return one_phase(1);
  double psat = 0, vl = 0, vv = 0;
  cx_saturation::calc_psat(0, T, psat, st);
  if (st != 0) return st;
  cx_calc_v::calc_v(a, b, T, psat, 0, vl, st);
  if (st != 0) return st;
  if (v < vl) return one_phase(0);
  cx_calc_v::calc_v(a, b, T, psat, 1, vv, st);
  if (st != 0) return st;
  if (v > vv) return one_phase(1);
  double hl = 0, sl = 0, ul = 0, hv = 0, sv = 0, uv = 0;
  if ((st = hsu(T, psat, vl, a, b, hl, sl, ul)) != 0) return st;
  if ((st = hsu(T, psat, vv, a, b, hv, sv, uv)) != 0) return st;
  P = psat;
  q = (v - vl) / (vv - vl);
  u = (1 - q) * ul + q * uv;
  h = (1 - q) * hl + q * hv;
  s = (1 - q) * sl + q * sv;
  return 0;
}

int vp(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  if (const int st = ready()) return st;
  const auto& f = cx.fluid;
  int st = 0;
  cx_range::cx_checkprange(P, st);
  if (st != 0) return st;
  double r[7] = {};
  // The state of an end itself (given back within rounding) is the answer.
  auto end_state = [&] {
    T = r[0];
    u = r[3];
    h = r[4];
    s = r[5];
    q = r[6];
    return 0;
  };
  if ((st = tp_state(f.thighest, P, r)) != 0) return st;
  if (detail::at_range_end(v, r[2])) return end_state();
  if (v > r[2]) return 3205;
  if ((st = tp_state(f.tlowest, P, r)) != 0) return st;
  if (detail::at_range_end(v, r[2])) return end_state();
  if (v < r[2]) return 3206;
  // The temperature at which the isochore meets phighest bounds the search above.
  double t_up = f.thighest;
  if ((st = tp_state(f.thighest, f.phighest, r)) != 0) return st;
  if (!(r[2] <= v)) {
    double rec[7] = {0, f.phighest, v, 0, 0, 0, 0};
    if ((st = search(tp, f.thighest, f.tlowest, rec, 0, 2, t_up)) != 0) return st;
  }
  // A vapour's volume can lie beyond the range's volume at plowest at the lower end of the
  // bracket (the volume there is that of the lowest pressure, below the given one): the
  // temperature at which the isochore meets plowest then bounds the search below, as the one
  // at phighest bounds it above.
  auto above_plowest = [&](double& t_low) {
    double e[7] = {};
    int s2 = tp_state(t_low, f.plowest, e);
    if (s2 != 0 || !(e[2] < v)) return s2;
    double rc[7] = {0, f.plowest, v, 0, 0, 0, 0};
    if ((s2 = search(tp, f.thighest, t_low, rc, 0, 2, t_low)) != 0) return s2;
    // The root holds v to the search's tolerance: step above it until the range check
    // that tv makes there passes.
    for (double step = 1e-12; step < 1e-6; step *= 10) {
      if ((s2 = tp_state(t_low, f.plowest, e)) != 0 || !(e[2] < v)) return s2;
      t_low *= 1 + step;
    }
    return 0;
  };
  double rec[7] = {0, P, v, 0, 0, 0, 0};
  double root = 0;
  const bool mix = f.n > 1;
  if (P > (mix ? f.pcribar : f.pcr)) {
    const double t_ref = mix ? f.tcritherm : f.tcr, p_ref = mix ? f.pcribar : f.pcr;
    double v_ref = f.vcr;
    if (mix && (st = vapour_volume(f.tcritherm, P, v_ref)) != 0) return st;
    double t_low = t_ref;
    if (!(v_ref <= v)) {
      // A liquid denser than the one at (tlowest, P_ref) meets P_ref only below tlowest:
      // tlowest, where its pressure lies between P_ref and P, is then the lower end.
      double e[7] = {};
      if ((st = tp_state(f.tlowest, p_ref, e)) != 0) return st;
      if (v < e[2]) {
        t_low = f.tlowest;
      } else {
        double rc[7] = {0, p_ref, v, 0, 0, 0, 0};
        if ((st = search(tp, t_ref, f.tlowest, rc, 0, 2, t_low)) != 0) return st;
      }
    }
    st = search(tv, t_up, t_low, rec, 0, 1, root);
  } else if (mix) {
    double d[7] = {0, P, 0, 0, 0, 0, 1};
    if ((st = call(pq, d)) != 0) return st;
    if (v > d[2]) {
      double v_e = 0;
      if ((st = vapour_volume(f.tcritherm, P, v_e)) != 0) return st;
      double lo = v > v_e ? f.tcritherm : d[0];
      const double hi = v > v_e ? t_up : f.tcritherm;
      if ((st = above_plowest(lo)) != 0) return st;
      st = search(tv, hi, lo, rec, 0, 1, root);
    } else {
      double bu[7] = {0, P, 0, 0, 0, 0, 0};
      if ((st = call(pq, bu)) != 0) return st;
      st = v < bu[2] ? search(tp, f.tlowest, bu[0], rec, 0, 2, root) : search(tp, d[0], bu[0], rec, 0, 2, root);
    }
  } else {
    double d[7] = {0, P, 0, 0, 0, 0, 1};
    if ((st = call(pq, d)) != 0) return st;
    if (v > d[2]) {
      double lo = d[0];
      if ((st = above_plowest(lo)) != 0) return st;
      st = search(tv, f.thighest, lo, rec, 0, 1, root);
    } else {
      double bu[7] = {0, P, 0, 0, 0, 0, 0};
      if ((st = call(pq, bu)) != 0) return st;
      if (v < bu[2]) {
        st = search(tp, f.tlowest, bu[0], rec, 0, 2, root);
      } else {
        // Between the saturated volumes: the lever rule at Tsat(P), no search.
        T = bu[0];
        q = (v - bu[2]) / (d[2] - bu[2]);
        u = (1 - q) * bu[3] + q * d[3];
        h = (1 - q) * bu[4] + q * d[4];
        s = (1 - q) * bu[5] + q * d[5];
        return 0;
      }
    }
  }
  if (st != 0) return st;
  T = root;
  u = rec[3];
  h = rec[4];
  s = rec[5];
  q = rec[6];
  return 0;
}

namespace {

int pq_mix(double& T, double P, double& v, double& u, double& h, double& s, double q) {
  const auto& f = cx.fluid;
  auto& c = cx.cx_compositions;
  const int n = f.n;
  if (P > f.pcribar) return 3271;
  if (P < f.plowest) return 3272;
  int st = 0;
  if (q == 0 || q == 1) {
    if (q == 0)
      cx_phaseenv::calc_bubble_t(n, f.z, P, c.y, T, st);
    else
      cx_phaseenv::calc_dew_t(n, f.z, P, c.x, T, st);
    if (st != 0) return st;
    return mix_one(T, P, q == 0 ? 0 : 1, v, u, h, s);
  }
  double tb = 0, td = 0;
  cx_phaseenv::calc_bubble_t(n, f.z, P, c.y, tb, st);
  if (st != 0) return st;
  cx_phaseenv::calc_dew_t(n, f.z, P, c.x, td, st);
  if (st != 0) return st;
  // Between pcr and the cricondenbar: narrow to the extreme vapour fraction.
  if (critical_point_on_envelope() && P > f.pcr) {
    if (f.tcr <= f.tcribar)
      brent_extreme(1, 0, P, td, tb, tb, st);
    else
      brent_extreme(1, 1, P, td, tb, td, st);
    if (st != 0) return st;
  }
  double rec[7] = {0, P, 0, 0, 0, 0, q};
  double root = 0;
  st = search(tp, td, tb, rec, 0, 6, root);
  if (st == 107) return 3273;
  T = root;
  v = rec[2];
  u = rec[3];
  h = rec[4];
  s = rec[5];
  return st;
}

int tq_mix(double T, double& P, double& v, double& u, double& h, double& s, double q) {
  const auto& f = cx.fluid;
  auto& c = cx.cx_compositions;
  const int n = f.n;
  if (T > f.tcritherm) return 3276;
  if (T < f.tlowest) return 3277;
  int st = 0;
  if (q == 0 || q == 1) {
    if (q == 0)
      cx_phaseenv::calc_bubble_p(n, f.z, T, c.y, P, st);
    else
      cx_phaseenv::calc_dew_p(n, f.z, T, c.x, P, st);
    if (st != 0) return st;
    return mix_one(T, P, q == 0 ? 0 : 1, v, u, h, s);
  }
  double pb = 0, pd = 0;
  cx_phaseenv::calc_bubble_p(n, f.z, T, c.y, pb, st);
  if (st != 0) return st;
  cx_phaseenv::calc_dew_p(n, f.z, T, c.x, pd, st);
  if (st != 0) return st;
  // Between tcr and the cricondentherm: the smallest vapour fraction.
  if (critical_point_on_envelope() && T >= f.tcr) {
    brent_extreme(0, 0, T, pb, pd, pb, st);
    if (st != 0) return st;
  }
  double rec[7] = {T, 0, 0, 0, 0, 0, q};
  double root = 0;
  st = search(tp, pb, pd, rec, 1, 6, root);
  if (st == 107) return 3278;
  P = root;
  v = rec[2];
  u = rec[3];
  h = rec[4];
  s = rec[5];
  return st;
}

}  // namespace

int pq(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  if (q < 0 || q > 1) return 3270;
  if (const int st = ready()) return st;
  const auto& f = cx.fluid;
  if (f.n > 1) return pq_mix(T, P, v, u, h, s, q);
  if (P > f.pcr) return 3271;
  if (P < f.plowest) return 3272;
  double t = 0;
  int st = 0;
  cx_saturation::calc_tsat(0, P, t, st);
  if (st != 0) return st;
  T = t;
  if (q == 0 || q == 1) {
    calc_allprimprops(T, P, q == 0 ? 0 : 1, v, h, s, u, st);
    return st;
  }
  return lever(T, P, q, v, u, h, s);
}

int tq(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  if (q < 0 || q > 1) return 3275;
  if (const int st = ready()) return st;
  const auto& f = cx.fluid;
  if (f.n > 1) return tq_mix(T, P, v, u, h, s, q);
  if (T > f.tcr) return 3276;
  if (T < f.tlowest) return 3277;
  double p = 0;
  int st = 0;
  cx_saturation::calc_psat(0, T, p, st);
  if (st != 0) return st;
  P = p;
  if (q == 0 || q == 1) {
    double a = 0, b = 0;
    cx_ab_module::calc_ab(0, T, a, b);
    cx_calc_v::calc_v(a, b, T, P, q == 0 ? 0 : 1, v, st);
    if (st != 0) return st;
    return hsu(T, P, v, a, b, h, s, u);
  }
  return lever(T, P, q, v, u, h, s);
}

int vq(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  if (q < 0 || q > 1) return 3280;
  if (const int st = ready()) return st;
  const auto& f = cx.fluid;
  const bool mix = f.n > 1;
  const double p_lo = (mix ? f.plowest_b : f.plowest) + 1;
  int st = 0;
  double t_a = 0;
  double vmax = f.vcr;
  double v_cb = 0;  // the cricondenbar's volume (mixture)
  if (mix && (q == 0 || q == 1)) {
    double r[7] = {f.tcribar, f.pcribar, 0, 0, 0, 0, 0};
    if ((st = call(tp, r)) != 0) return st;
    v_cb = vmax = r[2];
  }
  if (q != 0) {
    double r[7] = {0, p_lo, 0, 0, 0, 0, q};
    if ((st = call(pq, r)) != 0) return st;
    t_a = r[0];
    vmax = r[2];
  }
  if (v > vmax) return 3281;
  double vmin = mix ? v_cb : f.vcr;
  if (q != 1) {
    double r[7] = {0, p_lo, 0, 0, 0, 0, 0};
    if ((st = call(pq, r)) != 0) return st;
    vmin = r[2];
    T = r[0];
    if (q == 0) t_a = r[0];
  }
  if (v < vmin) return 3282;
  double rec[7] = {0, 0, v, 0, 0, 0, q};
  double root = 0;
  if (mix && (q == 0 || q == 1)) {
    st = search(pq, f.pcribar, p_lo, rec, 1, 2, root);
    if (st == 107) return 3283;
    P = root;
    T = rec[0];
    if (st != 0) return st;
    u = rec[3];
    h = rec[4];
    s = rec[5];
    return 0;
  }
  if (mix) {
    double t_s = 0;
    if (v >= f.vcr) {
      if ((st = calc_tsat_v(v, t_s)) != 0) return st;
    } else {
      int e = 0;
      brent_extreme(2, 0, q, f.tcr, f.tlowest, t_s, e);
    }
    // Where the envelope's loop is narrow at the lowest pressure (methanol/benzene, near
    // its azeotrope at tlowest), (T, v) may find no state at T_A itself: the end moves
    // towards T_s until it does (the states with q at the given v lie above it).
    for (int k = 0; k < 30; ++k) {
      double r[7] = {t_a, 0, v, 0, 0, 0, 0};
      if (call(tv, r) == 0) break;
      t_a += 1e-4 * std::ldexp(1.0, k) * (t_s - t_a);
    }
    st = search(tv, t_s, t_a, rec, 0, 6, root);
  } else {
    st = search(tq, 0.999 * f.tcr, t_a, rec, 0, 2, root);
  }
  if (st == 107) return 3283;
  T = root;
  if (st != 0) return st;
  P = rec[1];
  u = rec[3];
  h = rec[4];
  s = rec[5];
  return 0;
}

}  // namespace cx_tmdstate

namespace cx_range {

void cx_checkvrange(double T, double v, double& vmin, double& vmax, int& status) {
  const auto& f = cx.fluid;
  double r[7] = {T, f.phighest, 0, 0, 0, 0, 0};
  cx_tmdstate::tp(r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
  vmin = r[2];
  if (f.n == 1 && T == f.tlowest) {
    // At the lowest temperature the range's lowest pressure is the saturation
    // pressure itself: the upper bound is the saturated vapour.
    double s[7] = {T, 0, 0, 0, 0, 0, 1};
    cx_tmdstate::tq(s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
    vmax = s[2];
  } else {
    double s[7] = {T, f.plowest, 0, 0, 0, 0, 0};
    const int st = cx_tmdstate::tp(s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
    vmax = st == 0 ? s[2] : 1000;
  }
  status = v > vmax ? 3190 : v < 0.999999 * vmin ? 3191 : 0;
}

}  // namespace cx_range
