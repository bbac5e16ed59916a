// State solvers at given pressure with u, h or s, and at given h and s (see
// tmdstate.hpp).
#include <algorithm>
#include <cmath>

#include "chainpolar/eos/calc_hsu_module.hpp"
#include "chainpolar/states/tmdstate.hpp"
#include "chainpolar/states/tmdstate_1ph.hpp"
#include "chainpolar/states/tmdstate_detail.hpp"

namespace tmdstate {

using fluid_module::store;
using namespace detail;

namespace {

using RootFn = void (*)(double&, double&, double&, double&, double&, double&, double&, double*, double*,
                        std::string&);

// A saturated state of pq at P.
struct Sat {
  double T = 0, v = 0, u = 0, h = 0, s = 0;
  double x(int k) const { return k == kU ? u : k == kH ? h : s; }
};

bool sat_state(double P, double q, Sat& st, double* x, double* y, std::string& msg) {
  double Pp = P;
  pq(st.T, Pp, st.v, st.u, st.h, st.s, q, x, y, msg);
  return no_errors(msg);
}

// The caloric arguments other than slot k by reference; slot k's own goes to a sink.
struct Others {
  double sink = 0;
  double &u, &h, &s;
  Others(int k, double& uu, double& hh, double& ss)
      : u(k == kU ? sink : uu), h(k == kH ? sink : hh), s(k == kS ? sink : ss) {}
};

// Limits of X at P: below the liquid-like root at tlowest, above the vapour-like
// root at thighest. False (with msg) when X is outside or a limit state failed.
bool caloric_limits(int k, double X, double P, const char* low_msg, const char* high_msg, double& v, Others& o,
                    std::string& msg) {
  double Tl = store.tlowest, Pl = P;
  double lim[3] = {};
  tmdstate_1ph::tp_lph(Tl, Pl, v, lim[0], lim[1], lim[2], msg);
  o.u = lim[0];
  o.h = lim[1];
  o.s = lim[2];
  if (!no_errors(msg)) return false;
  // A value on a limit to rounding is the limit's state (see kEndTolerance).
  if (X < lim[k - kU] - brent_root_module::kEndTolerance * std::fabs(lim[k - kU])) {
    msg = low_msg;
    return false;
  }
  Tl = store.thighest;
  tmdstate_1ph::tp_vph(Tl, Pl, v, lim[0], lim[1], lim[2], msg);
  o.u = lim[0];
  o.h = lim[1];
  o.s = lim[2];
  if (!no_errors(msg)) return false;
  if (X > lim[k - kU] + brent_root_module::kEndTolerance * std::fabs(lim[k - kU])) {
    msg = high_msg;
    return false;
  }
  return true;
}

// Copies v, q and the two caloric values other than k from the record.
void take_slots(const double* vars, int k, double& v, double& u, double& h, double& s, double& q) {
  v = vars[kV];
  q = vars[kQ];
  if (k != kU) u = vars[kU];
  if (k != kH) h = vars[kH];
  if (k != kS) s = vars[kS];
}

// pu, ph, ps: the state at given P and caloric slot k.
void p_caloric(Record& rec, int k, const char* low_msg, const char* high_msg, double& T, double& P, double& v,
               double& u, double& h, double& s, double& q, double* x, double* y, std::string& msg) {
  double* cal[3] = {&u, &h, &s};
  const double X = *cal[k - kU];
  Others o(k, u, h, s);
  const bool pure = store.n == 1;
  const bool is_ph = k == kH;
  msg = kOk;
  if (!caloric_limits(k, X, P, low_msg, high_msg, v, o, msg)) return;
  auto run = [&](RootFn f, double a, double b) {
    rec.vars[kP] = P;
    rec.vars[k] = X;
    T = rec.search(f, kT, k, a, b, x, y, msg);
    if (no_errors(msg)) take_slots(rec.vars, k, v, u, h, s, q);
  };
  auto saturated = [&](const Sat& st, double qq) {
    T = st.T;
    v = st.v;
    q = qq;
    o.u = st.u;
    o.h = st.h;
    o.s = st.s;
  };
  if (pure ? P > store.pc : P > store.pcribar) {
    run(tp_l, store.thighest, store.tlowest);
    return;
  }
  Sat dew, bub;
  std::string own;  // ph: the saturated states' failures stay out of the caller's message
  std::string& smsg = is_ph ? own : msg;
  bool dew_found = sat_state(P, 1, dew, x, y, smsg);
  if (is_ph) dew_found = dew_found && !std::isnan(dew.h);
  if (!dew_found && !is_ph) return;
  bool bub_done = false, bub_found = false;
  auto bubble = [&]() {
    if (bub_done) return bub_found;
    bub_done = true;
    bub_found = sat_state(P, 0, bub, x, y, smsg);
    if (is_ph) bub_found = bub_found && !std::isnan(bub.h);
    return bub_found;
  };
  if (!dew_found) {
    // ph only: no dew state at P.
    if (!bubble()) {
      run(tp, store.tlowest, store.thighest);
    } else if (std::fabs(X - bub.h) < 1e-6) {
      saturated(bub, 0);
    } else if (bub.h > X) {
      run(tp_l, bub.T, store.tlowest);
    } else {
      run(tp, store.thighest, bub.T);
    }
    return;
  }
  if (is_ph && X < dew.h - 1e-6) bubble();
  if (std::fabs(X - dew.x(k)) < 1e-6) {
    saturated(dew, 1);
    return;
  }
  if (X > dew.x(k)) {
    // One phase beyond the dew state, named as (T, P) names it (a liquid below tc
    // above pc, where the "dew state" is the bubble line's other passage).
    run(tp_v, dew.T, store.thighest);
    if (no_errors(msg)) q = beyond_dew_q(T, P);
    return;
  }
  if (!bubble()) {
    if (!is_ph) return;
    run(tp, dew.T, store.tlowest);
    return;
  }
  if (std::fabs(X - bub.x(k)) < 1e-6) {
    saturated(bub, 0);
    return;
  }
  if (bub.x(k) > X) {
    run(tp_l, bub.T, store.tlowest);
    return;
  }
  if (pure) {
    q = (X - bub.x(k)) / (dew.x(k) - bub.x(k));
    T = bub.T;
    v = q * dew.v + (1 - q) * bub.v;
    o.u = q * dew.u + (1 - q) * bub.u;
    o.h = q * dew.h + (1 - q) * bub.h;
    o.s = q * dew.s + (1 - q) * bub.s;
    return;
  }
  double td = dew.T, tb = bub.T;
  if (store.pc < P && P < store.pcribar) {
    td *= 1.001;
    tb *= 0.999;
  }
  run(tp, td, tb);
}

// pu_simple, ph_simple, ps_simple: one search on tp with up to 5 narrowed retries.
void p_caloric_simple(Record& rec, int k, const char* low_msg, const char* high_msg, double& T, double& P, double& v,
                      double& u, double& h, double& s, double& q, double* x, double* y, std::string& msg) {
  double* cal[3] = {&u, &h, &s};
  const double X = *cal[k - kU];
  Others o(k, u, h, s);
  msg = kOk;
  if (low_msg && !caloric_limits(k, X, P, low_msg, high_msg, v, o, msg)) return;
  double t_high = store.thighest, t_low = store.tlowest;
  for (int attempt = 0; attempt <= 5; ++attempt) {
    if (attempt > 0) {
      msg = kOk;
      t_low *= 1.05;
      t_high *= 0.95;
    }
    rec.vars[kP] = P;
    rec.vars[k] = X;
    T = rec.search(tp, kT, k, t_high, t_low, x, y, msg);
    if (no_errors(msg)) break;
  }
  if (no_errors(msg)) take_slots(rec.vars, k, v, u, h, s, q);
}

// Phases of a split at (T, P) after the general flash; `keep` names the given
// caloric slot (its value stands), the other two are formed.
void after_flash(double T, double P, double& v, double& u, double& h, double& s, double& q, double* x,
                 double* y, int keep, std::string& msg) {
  Others o(keep, u, h, s);
  if (q >= 1 || q <= 0) {
    q = q >= 1 ? 1 : 0;
    double uu = 0, hh = 0, ss = 0;
    on_root(q >= 1 ? 2 : 1, T, P, v, uu, hh, ss, msg);
    o.u = uu;
    o.h = hh;
    o.s = ss;
    return;
  }
  double vl = 0, ul = 0, hl = 0, sl = 0, vv = 0, uv = 0, hv = 0, sv = 0;
  split_phases(T, P, x, y, q, vl, ul, hl, sl, vv, uv, hv, sv, msg);
  v = q * vv + (1 - q) * vl;
  o.u = q * uv + (1 - q) * ul;
  o.h = q * hv + (1 - q) * hl;
  o.s = q * sv + (1 - q) * sl;
}

}  // namespace

void pu(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg) {
  static Record rec;
  p_caloric(rec, kU, "Input Pu: u < u(Tmin,P)", "Input Pu: u > u(Tmax,P)", T, P, v, u, h, s, q, x, y, msg);
}

void ph(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg) {
  static Record rec;
  p_caloric(rec, kH, "Input Ph: h < h(Tmin,P)", "Input Ph: h > h(Tmax,P)", T, P, v, u, h, s, q, x, y, msg);
}

void ps(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg) {
  static Record rec;
  p_caloric(rec, kS, "Input Ps: s < s(Tmin,P)", "Input Ps: s > s(Tmax,P)", T, P, v, u, h, s, q, x, y, msg);
}

void pu_simple(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
               std::string& msg) {
  static Record rec;
  p_caloric_simple(rec, kU, "Input Pu: u < u(Tmin,P)", "Input Pu: u > u(Tmax,P)", T, P, v, u, h, s, q, x, y,
                   msg);
}

void ph_simple(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
               std::string& msg) {
  static Record rec;
  p_caloric_simple(rec, kH, nullptr, nullptr, T, P, v, u, h, s, q, x, y, msg);
}

void ps_simple(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
               std::string& msg) {
  static Record rec;
  p_caloric_simple(rec, kS, "Input Ps: s < s(Tmin,P)", "Input Ps: s > s(Tmax,P)", T, P, v, u, h, s, q, x, y,
                   msg);
}

void ph_new(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
            std::string& msg) {
  double Pf = P, hf = h;
  calc_ab_flash(2, P, h, T, Pf, v, u, hf, s, q, x, y, msg);
}

void ps_new(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
            std::string& msg) {
  double sf = s;
  calc_ab_flash(3, P, s, T, P, v, u, h, sf, q, x, y, msg);
  if (!no_errors(msg)) return;
  after_flash(T, P, v, u, h, s, q, x, y, kS, msg);
}

namespace {

// Where the isenthalp leaves the temperature range at one of its ends below
// p_high, ph has no state on the isobars above: a cold liquid's h at tlowest
// rises with P (the liquid at (tlowest, p_high) lies above h), a gas's h at
// thighest falls with P (the gas at (thighest, p_high) lies below h; water at
// 977 K and 6 bar). p_high then becomes a pressure just below the one at which
// the state at that end has the given h. False (with msg) when that pressure is
// not found between p_low and p_high.
bool below_isenthalp_at_range_end(bool cold, double h, double p_low, double& p_high, double* x, double* y,
                                  std::string& msg) {
  const double T_end = cold ? store.tlowest : store.thighest;
  double Te = T_end, Pe = p_high, ve = 0, ue = 0, he = 0, se = 0;
  std::string m;
  (cold ? tmdstate_1ph::tp_lph : tmdstate_1ph::tp_vph)(Te, Pe, ve, ue, he, se, m);
  if (!no_errors(m) || !(cold ? h < he : h > he)) return true;
  static Record rec;
  rec.vars[kT] = T_end;
  rec.vars[kH] = h;
  const double p_t = rec.search(cold ? tp_l : tp_v, kP, kH, p_low, p_high, x, y, msg);
  if (!no_errors(msg)) return false;
  p_high = p_t * (1 - 1e-6);
  return true;
}

// Towards low pressures the isenthalp of a cold liquid mixture leaves the range
// at tlowest too (methane/propane liquids at 150-200 K: (P, h) has no state below
// about 2 bar): the lowest pressure with a (P, h) state, found by doubling from
// p_low and then halving the gap in ln P, becomes the search's lower end (p_low
// stays where (P, h) has a state there).
void raise_to_a_state(double h, double& p_low, double p_high, double* x, double* y) {
  auto has_state = [&](double P) {
    double T = 0, Pp = P, v = 0, u = 0, hh = h, s = 0, q = 0;
    std::string m;
    ph(T, Pp, v, u, hh, s, q, x, y, m);
    return no_errors(m);
  };
  if (has_state(p_low)) return;
  double lo = p_low, hi = p_low;
  for (;;) {
    hi *= 2;
    if (!(hi < p_high)) return;
    if (has_state(hi)) break;
    lo = hi;
  }
  for (int k = 0; k < 30; ++k) {
    const double mid = std::sqrt(lo * hi);
    (has_state(mid) ? hi : lo) = mid;
  }
  p_low = hi;
}

// The state at an end of the temperature range where the isenthalp meets it, when
// its entropy is s. The (h, s) searches keep their pressures short of that end (a
// millionth below it, or at the range's pressures), so a state on the end itself,
// as (T, P) gives it there, lay outside them: (h, s) of propane at 147.9 K or
// 1000 K, of methane at 1000 K were refused "Brent_Root: root not bracketed..." or
// "Input Ph: h > h(Tmax,P)". False where there is none.
bool state_at_range_end(bool cold, double h, double s, double& T, double& P, double& v, double& u, double& q,
                        double* x, double* y) {
  constexpr double kTol = 1e-9;  // the end's pressure is found to rounding
  const double T_end = cold ? store.tlowest : store.thighest;
  static Record rec;
  rec.vars[kT] = T_end;
  rec.vars[kH] = h;
  std::string m;
  const double p_end = rec.search(cold ? tp_l : tp_v, kP, kH, store.plowest, store.phighest, x, y, m);
  if (!no_errors(m)) return false;
  double Te = T_end, Pe = p_end, ve = 0, ue = 0, he = 0, se = 0, qe = 0;
  tp(Te, Pe, ve, ue, he, se, qe, x, y, m);
  if (!no_errors(m) || !(std::fabs(se - s) <= kTol * std::max(1.0, std::fabs(s)))) return false;
  T = Te;
  P = Pe;
  v = ve;
  u = ue;
  q = qe;
  return true;
}

// Both ends of the temperature range bound the pressures of an (h, s) search.
bool within_the_range_ends(double h, double p_low, double& p_high, double* x, double* y, std::string& msg) {
  return below_isenthalp_at_range_end(true, h, p_low, p_high, x, y, msg) &&
         below_isenthalp_at_range_end(false, h, p_low, p_high, x, y, msg);
}

}  // namespace

void hs_simple(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
               std::string& msg) {
  static Record rec;
  msg = kOk;
  double p_high = store.phighest, p_low = store.plowest;
  if (!within_the_range_ends(h, p_low, p_high, x, y, msg)) {
    msg = kOk;
    p_high = store.phighest;
  }
  for (int attempt = 0; attempt <= 25; ++attempt) {
    if (attempt == 1) {
      // Where the first search failed because (P, h) has no state at the lower
      // end (a cold liquid's isenthalp leaves the range at tlowest towards low
      // pressures too), search once from the lowest pressure with a state before
      // the ends narrow: narrowing would cut off liquids within 5 % of p_high.
      double p_raised = p_low;
      raise_to_a_state(h, p_raised, p_high, x, y);
      if (p_raised != p_low) {
        msg = kOk;
        rec.vars[kH] = h;
        rec.vars[kS] = s;
        P = rec.search(ph, kP, kS, p_high, p_raised, x, y, msg);
        if (no_errors(msg)) break;
      }
    }
    if (attempt > 0) {
      msg = kOk;
      p_low *= 1.05;
      p_high *= 0.95;
    }
    // After a failed first search the lower end is raised to a pressure with a
    // (P, h) state first (the later attempts narrow from there).
    if (attempt == 1) raise_to_a_state(h, p_low, p_high, x, y);
    rec.vars[kH] = h;
    rec.vars[kS] = s;
    P = rec.search(ph, kP, kS, p_high, p_low, x, y, msg);
    if (no_errors(msg)) break;
  }
  if (!no_errors(msg)) {
    for (const bool cold : {true, false})
      if (state_at_range_end(cold, h, s, T, P, v, u, q, x, y)) {
        msg = kOk;
        return;
      }
  }
  if (no_errors(msg)) {
    T = rec.vars[kT];
    v = rec.vars[kV];
    u = rec.vars[kU];
    q = rec.vars[kQ];
  }
}

namespace {

// The (h, s) search between bounds taken from the saturation lines (see hs).
void hs_bounded(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
                std::string& msg) {
  static Record rec;
  const bool pure = store.n == 1;
  msg = kOk;
  // The saturated states that bound the search exist from this pressure up.
  const double p_floor = saturation_floor();
  double h_c = 0, s_c = 0, u_c = 0;
  calc_hsu_module::calc_hsu(store.tc, store.pc, 1 / store.rhoc, h_c, s_c, u_c, msg);
  msg = kOk;
  double p_low = 0, p_high = 0;
  if (h >= h_c) {
    double Tt = store.thighest, Pt = store.phighest, vt = 0, ut = 0, ht = 0, s_top = 0;
    std::string m;
    tmdstate_1ph::tp_vph(Tt, Pt, vt, ut, ht, s_top, m);
    double p_x = store.phighest;
    if (s > s_top) {
      double Tx = store.thighest, vx = 0, ux = 0, hx = 0, sx = s;
      tmdstate_1ph::ts_1ph(Tx, p_x, vx, ux, hx, sx, msg);
      if (!no_errors(msg)) return;
    }
    p_low = p_floor + 10;
    p_high = p_x - 1;
  } else {
    double Pl = p_floor, q1 = 1, h0 = 0, s0 = 0;
    pq(T, Pl, v, u, h0, s0, q1, x, y, msg);
    if (!no_errors(msg)) return;
    if (h > h0) {
      rec.vars[kQ] = 1;
      rec.vars[kH] = h;
      const double p_s = rec.search(pq, kP, kH, store.pc, p_floor, x, y, msg);
      if (!no_errors(msg)) return;
      const double s_s = rec.vars[kS];
      if (s > s_s) {
        p_low = p_floor + 10;
        p_high = p_s - 1;
      } else {
        double p_2 = 0, s_2 = 0;
        if (pure) {
          rec.vars[kQ] = 0;
          rec.vars[kH] = h;
          p_2 = rec.search(pq, kP, kH, store.pc, p_s, x, y, msg);
          if (!no_errors(msg)) return;
          s_2 = rec.vars[kS];
        } else {
          double Tc = 0, Pc = store.pcribar, vc = 0, uc = 0, h_cb = 0, s_cb = 0;
          double qc = store.tc > store.tcribar ? 0 : 1;
          pq(Tc, Pc, vc, uc, h_cb, s_cb, qc, x, y, msg);
          if (!no_errors(msg)) return;
          double b = p_s;
          if (h > h_cb) {
            b = store.pc;
            rec.vars[kQ] = 1;
          } else if (h < h_cb) {
            b = p_s;
            rec.vars[kQ] = 0;
          }
          if (std::fabs(h - h_cb) > 1) {
            rec.vars[kH] = h;
            p_2 = rec.search(pq, kP, kH, store.pcribar, b, x, y, msg);
            if (!no_errors(msg)) return;
            s_2 = rec.vars[kS];
          } else {
            p_2 = store.pcribar;
            s_2 = s_cb;
          }
        }
        if (s_2 > s) {
          p_low = p_2;
          p_high = store.phighest;
        } else {
          p_low = p_s;
          p_high = p_2;
        }
      }
    } else {
      rec.vars[kQ] = 0;
      rec.vars[kH] = h;
      const double p_b = rec.search(pq, kP, kH, store.pc, p_floor + 10, x, y, msg);
      if (!no_errors(msg)) return;
      const double s_b = rec.vars[kS];
      p_low = p_floor + 10;
      p_high = s > s_b ? p_b : store.phighest - 1;
    }
  }
  if (!within_the_range_ends(h, p_low, p_high, x, y, msg)) return;
  rec.vars[kH] = h;
  rec.vars[kS] = s;
  P = rec.search(ph, kP, kS, p_high, p_low, x, y, msg);
  if (no_errors(msg)) {
    T = rec.vars[kT];
    v = rec.vars[kV];
    u = rec.vars[kU];
    q = rec.vars[kQ];
  }
}

}  // namespace

void hs(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg) {
  hs_bounded(T, P, v, u, h, s, q, x, y, msg);
  if (no_errors(msg)) return;
  // The saturation bounds do not bracket every state: a saturated vapour of a
  // mixture whose enthalpy lies beyond the maximum of the dew line's h(P) has
  // no bracket there. The search over the whole pressure range finds it.
  msg = kOk;
  hs_simple(T, P, v, u, h, s, q, x, y, msg);
}

}  // namespace tmdstate
