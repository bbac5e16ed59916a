// Phase-aware state solvers: every input pair placed on the saturation curve or on
// the proper side of it, with the lever rule inside the two-phase region, and the
// volume-range check that the TV solver uses.
//
// A mixture's phase-aware road rests on its traced phase envelope (cricondenbar,
// cricondentherm, bubble and dew points, the flash); a mixture without one answers
// 305 here. A pure fluid needs its critical point and range from the set-up.
#include <cmath>

#include "cubix/brent.hpp"
#include "cubix/cubix_state.hpp"
#include "cubix/state_search.hpp"

using cubix::cx;

namespace cx_tmdstate {

namespace detail {

int ready() {
  if (!cx.limits || cx.fluid.n != 1) return cubix::kNoLimits;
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
      if (cubix::detail::same_sign(fa, fb)) return 107;
      int err = 0;
      const double r = cubix::detail::brent(eval, x1, x2, fa, fb, 0.0, err);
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

}  // namespace

int tp(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  if (const int st = ready()) return st;
  const auto& f = cx.fluid;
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

int tp_ph(double& T, double& P, int /*request*/, double& v, double& u, double& h, double& s, double& q) {
  // A pure fluid at given T and P is never two-phase: the request changes nothing.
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
  st = search(tv, r1[2], r2[2], rec, 2, 5, root);
  if (st != 0) return st;
  v = root;
  P = rec[1];
  u = rec[3];
  h = rec[4];
  q = rec[6];
  return 0;
}

int tv(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  if (const int st = ready()) return st;
  const auto& f = cx.fluid;
  int st = 0;
  cx_range::cx_checktrange(T, st);
  if (st != 0) return st;
  double vmin = 0, vmax = 0;
  cx_range::cx_checkvrange(T, v, vmin, vmax, st);
  if (st != 0) return st;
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
  if ((st = tp_state(f.thighest, P, r)) != 0) return st;
  if (v > r[2]) return 3205;
  if ((st = tp_state(f.tlowest, P, r)) != 0) return st;
  if (v < r[2]) return 3206;
  // The temperature at which the isochore meets phighest bounds the search above.
  double t_up = f.thighest;
  if ((st = tp_state(f.thighest, f.phighest, r)) != 0) return st;
  if (!(r[2] <= v)) {
    double rec[7] = {0, f.phighest, v, 0, 0, 0, 0};
    if ((st = search(tp, f.thighest, f.tlowest, rec, 0, 2, t_up)) != 0) return st;
  }
  double rec[7] = {0, P, v, 0, 0, 0, 0};
  double root = 0;
  if (P > f.pcr) {
    double t_low = f.tcr;
    if (!(f.vcr <= v)) {
      double rc[7] = {0, f.pcr, v, 0, 0, 0, 0};
      if ((st = search(tp, f.tcr, f.tlowest, rc, 0, 2, t_low)) != 0) return st;
    }
    st = search(tv, t_up, t_low, rec, 0, 1, root);
  } else {
    double d[7] = {0, P, 0, 0, 0, 0, 1};
    if ((st = call(pq, d)) != 0) return st;
    if (v > d[2]) {
      st = search(tv, f.thighest, d[0], rec, 0, 1, root);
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

int pq(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  if (q < 0 || q > 1) return 3270;
  if (const int st = ready()) return st;
  const auto& f = cx.fluid;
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
  const double p_lo = f.plowest + 1;
  int st = 0;
  double t_a = 0;
  double vmax = f.vcr;
  if (q != 0) {
    double r[7] = {0, p_lo, 0, 0, 0, 0, q};
    if ((st = call(pq, r)) != 0) return st;
    t_a = r[0];
    vmax = r[2];
  }
  if (v > vmax) return 3281;
  double vmin = f.vcr;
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
  st = search(tq, 0.999 * f.tcr, t_a, rec, 0, 2, root);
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
