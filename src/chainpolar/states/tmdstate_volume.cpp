// State solvers with the molar volume as one given value, and (T, s) solved
// over the volume (see tmdstate.hpp).
#include <algorithm>
#include <cmath>

#include "chainpolar/eos/calc_hsu_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/equilibrium/calc_psat_tsat.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/equilibrium/pt_flash.hpp"
#include "chainpolar/states/tmdstate.hpp"
#include "chainpolar/states/tmdstate_1ph.hpp"
#include "chainpolar/states/tmdstate_detail.hpp"

namespace tmdstate {

using fluid_module::store;
using namespace detail;

namespace {

constexpr double kR = 8.31441;  // J/(mol K)

// P from the equation of state at (T, v), then h, s, u.
void eos_state(double T, double& P, double v, double& u, double& h, double& s, std::string& msg) {
  calc_p_module::calc_p(T, v, P);
  calc_hsu_module::calc_hsu(T, P, v, h, s, u, msg);
}

// tv and tv_old for a pure fluid.
void tv_pure(double T, double& P, double v, double& u, double& h, double& s, double& q, std::string& msg) {
  msg = kOk;
  if (T >= store.tc) {
    eos_state(T, P, v, u, h, s, msg);
    q = 1;
    return;
  }
  // A stable one-phase v: the root at its own pressure on the stable side of
  // Psat (compressed liquid: v < v_l(Psat); superheated vapour: v > v_v(Psat)).
  {
    double Ph = 0;
    calc_p_module::calc_p(T, v, Ph);
    const double rho_h = 6.022045e-7 / v;
    int phase = pure_phase_of_root(T, Ph, rho_h);
    if (phase == 0) phase = pure_phase_without_psat(T, Ph, rho_h);
    if (phase != 0) {
      q = phase == 1 ? 0 : 1;
      P = Ph;  // eos_state's pressure: the same calc_p at the same (T, v)
      calc_hsu_module::calc_hsu(T, P, v, h, s, u, msg);
      return;
    }
  }
  double psat = 0, vl = 0, vv = 0;
  calc_psat_tsat::calc_psat(T, psat, msg);
  if (!no_errors(msg)) return;
  calc_vrho_module::calc_v(T, psat, 1, vl, msg);
  if (!no_errors(msg)) return;
  if (vl > v) {
    q = 0;
    eos_state(T, P, v, u, h, s, msg);
    return;
  }
  calc_vrho_module::calc_v(T, psat, 2, vv, msg);
  if (!no_errors(msg)) return;
  if (v > vv) {
    q = 1;
    eos_state(T, P, v, u, h, s, msg);
    return;
  }
  P = psat;
  q = (v - vl) / (vv - vl);
  double hl = 0, sl = 0, ul = 0, hv = 0, sv = 0, uv = 0;
  calc_hsu_module::calc_hsu(T, psat, vl, hl, sl, ul, msg);
  calc_hsu_module::calc_hsu(T, psat, vv, hv, sv, uv, msg);
  h = q * hv + (1 - q) * hl;
  s = q * sv + (1 - q) * sl;
  u = q * uv + (1 - q) * ul;
}

// A mixture after the general flash at (T, P) with the given v: the equation of
// state's pressure in one phase, the phases' caloric values in two. With
// keep_u the given u stands (the flash was at given v and u).
void mixture_after_flash(double T, double& P, double v, double& u, double& h, double& s, double& q, double* x,
                         double* y, bool keep_u, std::string& msg) {
  double sink = 0;
  double& uu = keep_u ? sink : u;
  if (q >= 1 || q <= 0) {
    q = q >= 1 ? 1 : 0;
    eos_state(T, P, v, uu, h, s, msg);
    return;
  }
  double vl = 0, ul = 0, hl = 0, sl = 0, vv = 0, uv = 0, hv = 0, sv = 0;
  split_phases(T, P, x, y, q, vl, ul, hl, sl, vv, uv, hv, sv, msg);
  h = q * hv + (1 - q) * hl;
  s = q * sv + (1 - q) * sl;
  uu = q * uv + (1 - q) * ul;
}

// The general flash's answer at (v, u) is the state: its u is the given one,
// and a one-phase answer is the stable phase at its (T, P) (no split in the PT
// flash, v the root of lower Gibbs energy); two phases give back v.
bool flash_state_holds(double T, double P, double v, double u_given, double u_found, double q, double* x,
                       double* y) {
  constexpr double kTol = 1e-6;
  if (!(std::fabs(u_found - u_given) <= kTol * std::max(std::fabs(u_given), kR * T))) return false;
  if (q > 0 && q < 1) {
    double vl = 0, ul = 0, hl = 0, sl = 0, vv = 0, uv = 0, hv = 0, sv = 0;
    std::string msg;
    split_phases(T, P, x, y, q, vl, ul, hl, sl, vv, uv, hv, sv, msg);
    return no_errors(msg) && std::fabs(q * vv + (1 - q) * vl - v) <= kTol * v;
  }
  double xs[fluid_module::kMaxComp] = {}, ys[fluid_module::kMaxComp] = {}, qs = 0;  // x >= 0: its own start
  std::string msg;
  pt_flash::calc_pt_flash(T, P, xs, ys, qs, msg);
  if (msg != pt_flash::kNoSplit) return false;
  double vr = 0;
  calc_vrho_module::calc_v(T, P, lower_gibbs_root(T, P), vr, msg);
  return no_errors(msg) && std::fabs(vr - v) <= kTol * v;
}

void copy_slots(const double* vars, int skip1, int skip2, double& P, double& u, double& h, double& s, double& q) {
  double* out[7] = {nullptr, &P, nullptr, &u, &h, &s, &q};
  for (int k = 1; k < 7; ++k)
    if (out[k] && k != skip1 && k != skip2) *out[k] = vars[k];
}

// vu, vh, vs: the state at given v and caloric slot k.
void v_caloric(Record& rec, int k, const char* low_msg, const char* high_msg, double& T, double& P, double& v,
               double& u, double& h, double& s, double& q, double* x, double* y, std::string& msg) {
  double* cal[3] = {&u, &h, &s};
  const double X = *cal[k - kU];
  double sink = 0;
  double& ru = k == kU ? sink : u;
  double& rh = k == kH ? sink : h;
  double& rs = k == kS ? sink : s;
  msg = kOk;
  double t_low = 0;
  if (store.n == 1) {
    double Pl = store.plowest, vv = v;
    double su = u, sh = h, ss = s;
    // A liquid denser than the saturated liquid at tlowest meets plowest only below
    // tlowest: the lower end is then the state at (tlowest, v), whose pressure lies above.
    double Tl = store.tlowest, Pq = store.plowest, vl = 0, ul = 0, hl = 0, sl = 0, ql = 0;
    double xs[fluid_module::kMaxComp], ys[fluid_module::kMaxComp];
    tp_l(Tl, Pq, vl, ul, hl, sl, ql, xs, ys, msg);
    if (no_errors(msg) && v < vl) {
      T = store.tlowest;
      eos_state(T, Pl, vv, su, sh, ss, msg);
    } else {
      msg = kOk;
      vp(T, Pl, vv, su, sh, ss, q, x, y, msg);
    }
    ru = su;
    rh = sh;
    rs = ss;
    if (!no_errors(msg)) return;
    const double X1 = k == kU ? su : k == kH ? sh : ss;
    // A value on a limit to rounding is the limit's state (see kEndTolerance).
    if (X1 > X + brent_root_module::kEndTolerance * std::fabs(X1)) {
      msg = low_msg;
      return;
    }
    t_low = std::max(T, store.tlowest);
  } else {
    t_low = store.tlowest + 10;
  }
  double v_top = 0;
  {
    double Tt = store.thighest, Pt = store.phighest;
    tmdstate_1ph::tp_vph(Tt, Pt, v_top, ru, rh, rs, msg);
    if (!no_errors(msg)) return;
  }
  double t_high = 0, su = u, sh = h, ss = s;
  if (v > v_top) {
    double Tt = store.thighest, vv = v;
    tmdstate_1ph::tv_1ph(Tt, P, vv, su, sh, ss, msg);
    t_high = store.thighest;
  } else {
    double Pt = store.phighest, vv = v;
    tmdstate_1ph::pv_1ph(T, Pt, vv, su, sh, ss, msg);
    if (!no_errors(msg) && store.tlowest < 150.0) {
      // The one-phase search keeps above 150 K; a liquid of a fluid whose range starts
      // below (carbon dioxide at 122 K) can meet phighest there.
      msg = kOk;
      rec.vars[kP] = store.phighest;
      rec.vars[kV] = v;
      T = rec.search(tv_1, kT, kP, store.thighest, store.tlowest, x, y, msg);
      su = rec.vars[kU];
      sh = rec.vars[kH];
      ss = rec.vars[kS];
    }
    t_high = T;
  }
  ru = su;
  rh = sh;
  rs = ss;
  if (!no_errors(msg)) return;
  const double x_max = k == kU ? su : k == kH ? sh : ss;
  if (X > x_max + brent_root_module::kEndTolerance * std::fabs(x_max)) {
    msg = high_msg;
    return;
  }
  rec.vars[kV] = v;
  rec.vars[k] = X;
  T = rec.search(tv, kT, k, t_high, t_low, x, y, msg);
  // A mixture's search starts 10 K above tlowest; a state below that (methane/
  // propane at 150 K, tlowest 147.9 K) is searched again from tlowest itself.
  if (!no_errors(msg) && store.n > 1) {
    msg = kOk;
    rec.vars[kV] = v;
    rec.vars[k] = X;
    T = rec.search(tv, kT, k, t_high, store.tlowest, x, y, msg);
  }
  if (no_errors(msg)) copy_slots(rec.vars, k, kV, P, u, h, s, q);
}

}  // namespace

void tv_1(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
          std::string& msg) {
  eos_state(T, P, v, u, h, s, msg);
  q = 0;
  std::copy(store.z.begin(), store.z.begin() + store.n, x);
  std::copy(store.z.begin(), store.z.begin() + store.n, y);
}

void tv(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg) {
  if (store.n == 1) {
    tv_pure(T, P, v, u, h, s, q, msg);
    return;
  }
  double vf = v;
  calc_ab_flash(4, T, v, T, P, vf, u, h, s, q, x, y, msg);
  if (!no_errors(msg)) return;
  mixture_after_flash(T, P, v, u, h, s, q, x, y, false, msg);
}

void tv_old(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
            std::string& msg) {
  static Record rec;
  if (store.n == 1) {
    tv_pure(T, P, v, u, h, s, q, msg);
    return;
  }
  msg = kOk;
  if (T >= store.tcritherm) {
    eos_state(T, P, v, u, h, s, msg);
    q = 1;
    return;
  }
  double inc[fluid_module::kMaxComp];
  double pb = 0, pd = 0, vb = 0, vd = 0;
  calc_bubble_p(T, inc, pb, msg);
  if (!no_errors(msg)) return;
  calc_vrho_module::calc_v(T, pb, 1, vb, msg);
  if (!no_errors(msg)) return;
  if (vb > v) {
    q = 0;
    eos_state(T, P, v, u, h, s, msg);
    return;
  }
  calc_dew_p(T, inc, pd, msg);
  if (!no_errors(msg)) return;
  calc_vrho_module::calc_v(T, pd, 2, vd, msg);
  if (!no_errors(msg)) return;
  if (v > vd) {
    q = 1;
    eos_state(T, P, v, u, h, s, msg);
    return;
  }
  rec.vars[kT] = T;
  rec.vars[kV] = v;
  P = rec.search(tp, kP, kV, pd, pb, x, y, msg);
  if (no_errors(msg)) copy_slots(rec.vars, kV, kP, P, u, h, s, q);
}

void tv_simple(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
               std::string& msg) {
  static Record rec;
  msg = kOk;
  rec.vars[kT] = T;
  rec.vars[kV] = v;
  P = rec.search(tp, kP, kV, store.phighest, store.plowest, x, y, msg);
  if (no_errors(msg)) copy_slots(rec.vars, kV, kP, P, u, h, s, q);
}

void vp(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg) {
  static Record rec;
  const bool pure = store.n == 1;
  msg = kOk;
  double v_top = 0;
  {
    double Tt = store.thighest, Pt = store.phighest;
    tmdstate_1ph::tp_vph(Tt, Pt, v_top, u, h, s, msg);
    if (!no_errors(msg)) return;
  }
  double t_top = store.thighest;
  if (v < v_top) {
    rec.vars[kP] = store.phighest;
    rec.vars[kV] = v;
    t_top = rec.search(tp_l, kT, kV, store.thighest, store.tlowest, x, y, msg);
    // A volume that the liquid at phighest does not reach within the range has
    // its states above phighest at every temperature of the range (nitrogen's
    // 53995.56 mol/m3 at 1.00906e10 Pa, 1000 K): the range's top bounds the search.
    if (msg == brent_root_module::kNotBracketed) {
      msg = kOk;
      t_top = store.thighest;
    }
    if (!no_errors(msg)) return;
  }
  bool vapour = false;
  if (pure ? P > store.pc : P > store.pcribar) {
    double p_c = store.pc, t_c = store.tc, v_c = 1 / store.rhoc;
    if (!pure) {
      p_c = store.pcribar;
      t_c = store.tcritherm;
      calc_vrho_module::calc_v(store.tcritherm, P, 1, v_c, msg);
      if (!no_errors(msg)) return;
    }
    double t_low = t_c;
    if (v_c > v) {
      // A liquid denser than the one at (tlowest, p_c) meets p_c only below tlowest:
      // tlowest, where its pressure lies between p_c and P, is then the lower end.
      double Tl = store.tlowest, Pl = p_c, vl = 0, ul = 0, hl = 0, sl = 0, ql = 0;
      double xs[fluid_module::kMaxComp], ys[fluid_module::kMaxComp];
      tp_l(Tl, Pl, vl, ul, hl, sl, ql, xs, ys, msg);
      if (!no_errors(msg)) return;
      if (v < vl) {
        t_low = store.tlowest;
      } else {
        rec.vars[kP] = p_c;
        rec.vars[kV] = v;
        t_low = rec.search(tp_l, kT, kV, t_top, store.tlowest, x, y, msg);
        if (!no_errors(msg)) return;
      }
    }
    rec.vars[kP] = P;
    rec.vars[kV] = v;
    T = rec.search(tv_1, kT, kP, t_top + 0.001, t_low, x, y, msg);
  } else {
    double td = 0, vd = 0, ud = 0, hd = 0, sd = 0, q1 = 1, Pp = P;
    pq(td, Pp, vd, ud, hd, sd, q1, x, y, msg);
    if (!no_errors(msg)) return;
    if (v > vd) {
      rec.vars[kP] = P;
      rec.vars[kV] = v;
      T = rec.search(tv_1, kT, kP, store.thighest, td, x, y, msg);
      vapour = true;
    } else {
      double tb = 0, vb = 0, ub = 0, hb = 0, sb = 0, q0 = 0;
      pq(tb, Pp, vb, ub, hb, sb, q0, x, y, msg);
      if (!no_errors(msg) && !pure) {
        // A pressure whose bubble point lies below the range (methane/propane at 1 bar:
        // its bubble temperature is below tlowest) still has two-phase states up to
        // its dew point: the state lies between tlowest and the dew temperature, where
        // (T, P) places it.
        msg = kOk;
        rec.vars[kP] = P;
        rec.vars[kV] = v;
        T = rec.search(tp, kT, kV, td, store.tlowest, x, y, msg);
        u = rec.vars[kU];
        h = rec.vars[kH];
        s = rec.vars[kS];
        q = rec.vars[kQ];
        return;
      }
      if (!no_errors(msg)) return;
      if (vb > v) {
        rec.vars[kP] = P;
        rec.vars[kV] = v;
        T = rec.search(tp_l, kT, kV, store.tlowest, tb, x, y, msg);
      } else if (pure) {
        q = (v - vb) / (vd - vb);
        T = tb;
        u = q * ud + (1 - q) * ub;
        h = q * hd + (1 - q) * hb;
        s = q * sd + (1 - q) * sb;
        return;
      } else {
        rec.vars[kP] = P;
        rec.vars[kV] = v;
        T = rec.search(tp, kT, kV, td, tb, x, y, msg);
        u = rec.vars[kU];
        h = rec.vars[kH];
        s = rec.vars[kS];
        q = rec.vars[kQ];
        return;
      }
    }
  }
  if (no_errors(msg)) {
    u = rec.vars[kU];
    h = rec.vars[kH];
    s = rec.vars[kS];
    // Beyond the dew volume one phase, named as (T, P) names it: methane/propane
    // 0.5/0.5 at 86.8 bar and 318.6 K, a liquid by (T, P) above pc, came back
    // from (v, P) with q = 1.
    q = vapour ? beyond_dew_q(T, P) : rec.vars[kQ];
  }
}

void ts(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg) {
  static Record rec;
  msg = kOk;
  double va = 0, vb = 0, s_min = 0, s_max = 0;
  {
    double Tt = T, Pt = store.phighest;
    tmdstate_1ph::tp_lph(Tt, Pt, va, u, h, s_min, msg);
    if (!no_errors(msg)) return;
    Pt = store.plowest;
    tmdstate_1ph::tp_vph(Tt, Pt, vb, u, h, s_max, msg);
    if (!no_errors(msg)) return;
  }
  // A value on a limit to rounding is the limit's state (see kEndTolerance).
  constexpr double kEnd = brent_root_module::kEndTolerance;
  if (s < s_min - kEnd * std::fabs(s_min)) {
    msg = "Input Ts: s < s(T,Pmax)";
    return;
  }
  if (s > s_max + kEnd * std::fabs(s_max)) {
    msg = "Input Ts: s > s(T,Pmin)";
    return;
  }
  rec.vars[kT] = T;
  rec.vars[kS] = s;
  if (store.n == 1) {
    v = rec.search(tv, kV, kS, va, vb, x, y, msg);
    if (no_errors(msg)) copy_slots(rec.vars, kS, kV, P, u, h, s, q);
    return;
  }
  double lo = store.plowest, hi = store.phighest;
  P = rec.search(tp, kP, kS, hi, lo, x, y, msg);
  for (int retry = 0; retry < 10 && !no_errors(msg); ++retry) {
    msg = kOk;
    lo *= 1.05;
    hi *= 0.95;
    rec.vars[kT] = T;
    rec.vars[kS] = s;
    P = rec.search(tp, kP, kS, hi, lo, x, y, msg);
  }
  if (no_errors(msg)) {
    v = rec.vars[kV];
    u = rec.vars[kU];
    h = rec.vars[kH];
    q = rec.vars[kQ];
  }
}

void vu(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg) {
  static Record rec;
  v_caloric(rec, kU, "Input vu: u < u(Pmin,v)", "Input vu: u > u(Tmax,v)", T, P, v, u, h, s, q, x, y, msg);
}

void vh(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg) {
  static Record rec;
  v_caloric(rec, kH, "Input vh: h < h(Pmin,v)", "Input vh: h > h(Tmax,v)", T, P, v, u, h, s, q, x, y, msg);
}

void vs(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg) {
  static Record rec;
  v_caloric(rec, kS, "Input vs: s < s(Pmin,v)", "Input vs: s > s(Tmax,v)", T, P, v, u, h, s, q, x, y, msg);
}

void vu_new(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
            std::string& msg) {
  if (store.n == 1) {
    vu(T, P, v, u, h, s, q, x, y, msg);
    return;
  }
  const double u_given = u;
  double vf = v, uf = u;
  calc_ab_flash(5, v, u, T, P, vf, uf, h, s, q, x, y, msg);
  if (no_errors(msg)) {
    double u_found = u;
    mixture_after_flash(T, P, v, u_found, h, s, q, x, y, false, msg);
    u = u_given;
    if (no_errors(msg) && flash_state_holds(T, P, v, u_given, u_found, q, x, y)) return;
  }
  // Just inside a bubble line the general flash can stop (code -3) or settle on
  // a one-phase state that is not the stable one; the search over T on the
  // isochore (vu) finds the state, which is unique.
  vu(T, P, v, u, h, s, q, x, y, msg);
}

}  // namespace tmdstate
