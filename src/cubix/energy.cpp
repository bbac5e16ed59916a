// Energy and entropy state solvers: a volume or a pressure with u, h or s, and the
// pair (h, s). Each checks the pair against the fluid's range, brackets the
// temperature (or, for hs, the pressure) from the range limits, the saturated states
// and the critical point, and runs one search over a phase-aware solver.
#include <algorithm>
#include <cmath>

#include "cubix/cubix_state.hpp"
#include "cubix/state_search.hpp"

using cubix::cx;

namespace cx_tmdstate {

namespace {

using detail::call;
using detail::Routine;
using detail::search;

// The lowest pressure of the volume solvers and of hs: a mixture's bubble side.
double p_low() { return cx.fluid.n > 1 ? cx.fluid.plowest_b : cx.fluid.plowest; }

// The caloric property in slot k (3 u, 4 h, 5 s) of z's vapour root at (T, P).
int vapour_caloric(int k, double T, double P, double& X) {
  double r[7] = {T, P, 0, 0, 0, 0, 1};
  int st = 0;
  calc_allprimpropsmix(T, P, cx.fluid.z, 1, r[2], r[4], r[5], r[3], st);
  X = r[k];
  return st;
}

// The state of `f` with slots (a, b) given; its status.
int state_at(Routine f, int a, double va, int b, double vb, double* r) {
  for (int i = 0; i < 7; ++i) r[i] = 0;
  r[a] = va;
  r[b] = vb;
  return call(f, r);
}

// v with the caloric property in slot k (3 u, 4 h, 5 s); codes c .. c + 4.
int v_caloric(int k, int c, double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  if (const int st = detail::ready()) return st;
  const auto& f = cx.fluid;
  const double given[7] = {T, P, v, u, h, s, q};
  const double X = given[k];
  const double p_lo = p_low();
  double r[7];
  int st = 0;
  // A state of the range's ends along the isochore (the lowest or highest temperature,
  // the highest pressure) given back within rounding is the answer.
  auto end_state = [&] {
    T = r[0];
    P = r[1];
    u = r[3];
    h = r[4];
    s = r[5];
    q = r[6];
    if (k == 3) u = X;
    if (k == 4) h = X;
    if (k == 5) s = X;
    return 0;
  };
  if ((st = state_at(tp, 0, f.thighest, 1, p_lo, r)) != 0) return st;
  if (v > r[2]) return c;
  if ((st = state_at(tp, 0, f.tlowest, 1, f.phighest, r)) != 0) return st;
  if (v < r[2]) return c + 1;
  st = state_at(vp, 1, p_lo * (1 + 1e-5), 2, v, r);
  if (st == 3206) {
    // A liquid's isochore near tlowest leaves the range at tlowest before its pressure
    // falls to P_lo (the volume at (tlowest, P_lo) is larger than v): the lower end is then
    // the state at (tlowest, v), whose pressure lies above P_lo.
    st = state_at(tv, 0, f.tlowest, 2, v, r);
  }
  if (st != 0) return st;
  const double t_c = r[0];
  if (detail::at_range_end(X, r[k])) return end_state();
  if (X < r[k]) return c + 2;
  if ((st = state_at(tp, 0, f.thighest, 1, f.phighest, r)) != 0) return st;
  double t_up = f.thighest;
  if (v > r[2]) {
    if ((st = state_at(tv, 0, f.thighest, 2, v, r)) != 0) return st;
    if (detail::at_range_end(X, r[k])) return end_state();
    if (X > r[k]) return c + 3;
  } else {
    if ((st = state_at(vp, 1, f.phighest * (1 - 1e-5), 2, v, r)) != 0) return st;
    if (detail::at_range_end(X, r[k])) return end_state();
    if (X > r[k]) return c + 4;
    t_up = r[0];
  }
  double rec[7] = {0, 0, v, 0, 0, 0, 0};
  rec[k] = X;
  double root = 0;
  if ((st = search(tv, t_up, t_c, rec, 0, k, root)) != 0) return st;
  rec[0] = root;
  T = rec[0];
  P = rec[1];
  u = rec[3];
  h = rec[4];
  s = rec[5];
  q = rec[6];
  return 0;
}

// P with the caloric property in slot k; codes c (low) and c + 1 (high).
int p_caloric(int k, int c, double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  if (const int st = detail::ready()) return st;
  const auto& f = cx.fluid;
  const double given[7] = {T, P, v, u, h, s, q};
  const double X = given[k];
  int st = 0;
  cx_range::cx_checkprange(P, st);
  if (st != 0) return st;
  double r[7];
  // The result: a state record with X in slot k; P stays as given.
  auto take = [&](const double* x) {
    T = x[0];
    v = x[2];
    u = x[3];
    h = x[4];
    s = x[5];
    q = x[6];
    if (k == 3) u = X;
    if (k == 4) h = X;
    if (k == 5) s = X;
    return 0;
  };
  // The state of an end itself (given back within rounding) is the answer.
  if ((st = state_at(tp, 0, f.tlowest, 1, P, r)) != 0) return st;
  if (detail::at_range_end(X, r[k])) return take(r);
  if (X < r[k]) return c;
  if ((st = state_at(tp, 0, f.thighest, 1, P, r)) != 0) return st;
  if (detail::at_range_end(X, r[k])) return take(r);
  if (X > r[k]) return c + 1;
  double rec[7] = {0, P, 0, 0, 0, 0, 0};
  rec[k] = X;
  double root = 0;
  const bool mix = f.n > 1;
  if (P > (mix ? f.pcribar : f.pcr)) {
    st = search(tp, f.thighest, f.tlowest, rec, 0, k, root);
  } else {
    double d[7];
    if ((st = state_at(pq, 1, P, 6, 1, d)) != 0) return st;
    if (std::fabs(X - d[k]) < 1e-8) return take(d);
    if (X > d[k]) {
      double lo = d[0], hi = f.thighest;
      if (mix) {  // beyond the cricondentherm's vapour, or between it and the dew point
        double xc = 0;
        if ((st = vapour_caloric(k, f.tcritherm, P, xc)) != 0) return st;
        lo = X > xc ? f.tcritherm : d[0];
        hi = X > xc ? f.thighest : f.tcritherm;
      }
      st = search(tp, lo, hi, rec, 0, k, root);
    } else {
      double b[7];
      if ((st = state_at(pq, 1, P, 6, 0, b)) != 0) return st;
      if (std::fabs(X - b[k]) < 1e-8) return take(b);
      if (X < b[k]) {
        st = search(tp, b[0], f.tlowest, rec, 0, k, root);
      } else if (mix) {  // two phases: between dew and bubble temperature
        const bool near_crit = f.pcr < P && P < f.pcribar;
        st = search(tp, near_crit ? 1.001 * d[0] : d[0], near_crit ? 0.999 * b[0] : b[0], rec, 0, k, root);
      } else {
        // Inside the dome: T = Tsat(P) and the lever rule, no search.
        const double qq = (X - b[k]) / (d[k] - b[k]);
        double m[7];
        for (int i = 0; i < 7; ++i) m[i] = (1 - qq) * b[i] + qq * d[i];
        m[0] = b[0];
        m[6] = qq;
        return take(m);
      }
    }
  }
  if (st != 0) return st;
  rec[0] = root;
  return take(rec);
}

}  // namespace

int vu(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  return v_caloric(3, 3210, T, P, v, u, h, s, q);
}
int vh(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  return v_caloric(4, 3220, T, P, v, u, h, s, q);
}
int vs(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  return v_caloric(5, 3230, T, P, v, u, h, s, q);
}
int pu(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  return p_caloric(3, 3240, T, P, v, u, h, s, q);
}
int ph(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  return p_caloric(4, 3245, T, P, v, u, h, s, q);
}
int ps(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  return p_caloric(5, 3250, T, P, v, u, h, s, q);
}

int hs(double& T, double& P, double& v, double& u, double& h, double& s, double& q) {
  if (const int st = detail::ready()) return st;
  const auto& f = cx.fluid;
  const bool mix = f.n > 1;
  const double p_lo = p_low();
  double r[7];
  int st = 0;
  if ((st = state_at(tp, 0, f.thighest, 1, p_lo, r)) != 0) return st;
  // Above its inversion temperature a gas's h at thighest rises with P (nitrogen at
  // 999 K and 30 bar lies above h(thighest, P_lo)): the highest h of the range is then
  // the one at phighest, and the isenthalp meets thighest at the pressure p_bottom,
  // below which no state of the range has h. The search keeps above it.
  double p_bottom = p_lo;
  if (h > r[4]) {
    if ((st = state_at(tp, 0, f.thighest, 1, f.phighest, r)) != 0) return st;
    if (h > r[4]) return 3260;
    double t[7] = {f.thighest, 0, 0, 0, h, 0, 0};
    double p_h = 0;
    if ((st = search(tp, p_lo, f.phighest, t, 1, 4, p_h)) != 0) return st;
    p_bottom = p_h * (1 + 1e-6);
  }
  if ((st = state_at(tp, 0, f.tlowest, 1, p_lo, r)) != 0) return st;
  if (h < r[4]) return 3261;
  if ((st = state_at(ph, 1, p_bottom, 4, h, r)) != 0) return st;
  if (s > r[5]) return 3262;
  // The highest pressure of the search: phighest, unless the isenthalp reaches tlowest
  // below it (a cold liquid, whose h at tlowest rises with P): then the pressure at
  // which the liquid's own h at tlowest equals h, less a margin, so that ph never
  // meets an isobar whose states all lie above h.
  double p_top = f.phighest;
  if ((st = state_at(tp, 0, f.tlowest, 1, f.phighest, r)) != 0) return st;
  if (h < r[4]) {
    double t[7] = {f.tlowest, 0, 0, 0, h, 0, 0};
    double p_h = 0;
    if ((st = search(tp, p_lo, f.phighest, t, 1, 4, p_h)) != 0) return st;
    p_top = p_h * (1 - 1e-6);
  }
  // Likewise at thighest, where a gas's h falls with P: a hot gas's isenthalp
  // reaches thighest below p_top (water at 990 K and 1 bar answered "h > hmax").
  if ((st = state_at(tp, 0, f.thighest, 1, p_top, r)) != 0) return st;
  if (h > r[4]) {
    double t[7] = {f.thighest, 0, 0, 0, h, 0, 0};
    double p_h = 0;
    if ((st = search(tp, p_lo, p_top, t, 1, 4, p_h)) != 0) return st;
    p_top = p_h * (1 - 1e-6);
  }
  if ((st = state_at(ph, 1, p_top, 4, h, r)) != 0) return st;
  if (s < r[5]) return 3263;
  double vc = 0, hc = 0, sc = 0, uc = 0;
  if (mix)
    calc_allprimpropsmix(f.tcr, f.pcr, f.z, 1, vc, hc, sc, uc, st);
  else
    calc_allprimprops(f.tcr, f.pcr, 1, vc, hc, sc, uc, st);
  if (st != 0) return st;
  double p_a = p_top - 1, p_b = std::max(p_lo + 10, p_bottom);
  if (h >= hc) {
    if ((st = state_at(tp, 0, f.thighest, 1, f.phighest, r)) != 0) return st;
    p_a = f.phighest;
    if (s > r[5]) {
      if ((st = state_at(ts, 0, f.thighest, 5, s, r)) != 0) return st;
      p_a = r[1];
    }
    p_a = std::min(p_a, p_top) - 1;
  } else {
    if ((st = state_at(pq, 1, p_lo, 6, 1, r)) != 0) return st;
    if (h > r[4]) {
      double d[7] = {0, 0, 0, 0, h, 0, 1};
      double p_dh = 0;
      if ((st = search(pq, f.pcr, p_lo, d, 1, 4, p_dh)) != 0) return st;
      const double s_dh = d[5];
      // The saturated vapour itself: its dew point is the state. The search below
      // would start on that end of its bracket, and a last-digit difference in s put
      // the root just outside it (propane's saturated vapour at -60 C was refused).
      if (std::fabs(s - s_dh) <= 1e-9 * std::fabs(s) + 1e-9) {
        T = d[0];
        P = p_dh;
        v = d[2];
        u = d[3];
        q = d[6];
        return 0;
      }
      if (s > s_dh) {
        p_a = p_dh - 1;
      } else {
        double x[7] = {0, 0, 0, 0, h, 0, 0};
        double p_x = 0;
        if (mix) {  // the saturated state at the cricondenbar is the reference
          double cb[7];
          if ((st = state_at(pq, 1, f.pcribar, 6, f.tcr > f.tcribar ? 0 : 1, cb)) != 0) return st;
          if (std::fabs(h - cb[4]) > 1) {
            const bool above = h > cb[4];
            x[6] = above ? 1 : 0;
            if ((st = search(pq, f.pcribar, above ? f.pcr : p_dh, x, 1, 4, p_x)) != 0) return st;
          } else {
            p_x = f.pcribar;
            x[5] = cb[5];
          }
        } else if ((st = search(pq, f.pcr, p_dh, x, 1, 4, p_x)) != 0) {
          return st;
        }
        if (x[5] <= s) {
          p_a = p_x;
          p_b = p_dh;
        } else {
          p_b = p_x;
          p_a = p_top;
        }
      }
    }
  }
  double rec[7] = {0, 0, 0, 0, h, s, 0};
  double root = 0;
  if ((st = search(ph, p_a, p_b, rec, 1, 5, root)) != 0) return st;
  P = root;
  T = rec[0];
  v = rec[2];
  u = rec[3];
  q = rec[6];
  return 0;
}

}  // namespace cx_tmdstate
