// State solvers at given vapour fraction: (P, q), (T, q), (v, q), and the
// extreme search that splits a non-monotonic quality curve (see tmdstate.hpp).
#include <algorithm>
#include <cmath>

#include "chainpolar/equilibrium/calc_psat_tsat.hpp"
#include "chainpolar/envelope/phaseenv.hpp"
#include "chainpolar/equilibrium/pt_flash.hpp"
#include "chainpolar/states/tmdstate.hpp"
#include "chainpolar/states/tmdstate_detail.hpp"
#include "common/brent.hpp"
#include "common/notavail.hpp"

namespace tmdstate {

using fluid_module::store;
using namespace detail;

namespace {

// Pure-fluid state at a saturation point (T, P) and vapour fraction q: the
// saturated liquid (q = 0), vapour (q = 1) or their lever rule.
void pure_saturated(double T, double P, double q, double& v, double& u, double& h, double& s, std::string& msg) {
  if (q == 0) {
    root_state(1, T, P, v, u, h, s, msg);
    return;
  }
  if (q == 1) {
    root_state(2, T, P, v, u, h, s, msg);
    return;
  }
  double vl = 0, ul = 0, hl = 0, sl = 0, vv = 0, uv = 0, hv = 0, sv = 0;
  if (!root_state(1, T, P, vl, ul, hl, sl, msg)) return;
  if (!root_state(2, T, P, vv, uv, hv, sv, msg)) return;
  v = q * vv + (1 - q) * vl;
  u = q * uv + (1 - q) * ul;
  h = q * hv + (1 - q) * hl;
  s = q * sv + (1 - q) * sl;
}

// At a bubble point (q = 0) the liquid is the feed, at a dew point (q = 1) the
// vapour: the bubble and dew routines write only the incipient phase, so the
// feed's side is set here rather than left with whatever the caller held.
void feed_phase(double q, double* x, double* y) {
  std::copy_n(store.z.data(), store.n, q == 0 ? x : y);
}

void from_slots(const double* vars, double& v, double& u, double& h, double& s) {
  v = vars[kV];
  u = vars[kU];
  h = vars[kH];
  s = vars[kS];
}

// The two-phase state at (T, P) as the root function of a quality search, which
// also keeps the vapour fraction of its last evaluation. Close to the critical
// point the flash's q can jump across the target (methane to n-butane
// 0.4/0.3/0.2/0.1 at 0.5 K below tc: from 0.31 to a stable liquid within 0.002
// bar, where the stability test finds no split); the search then closes on the
// jump, and its last state, of another q (a liquid with y = 0), is no answer.
//
// The jump can also be a three-phase state of the model: water/methanol 0.5/0.5
// at 260 K splits at 1399 Pa into a vapour and a liquid of 0.81 water (q 0.48),
// at 1400 Pa into the same vapour and a liquid of 0.60 water (q 0.23): between
// them lies the line of the vapour with both liquids, where no two-phase state of
// a q between those exists. The split on either side of the target that was
// evaluated last is kept to tell it: the search closed on the jump with the
// vapour common to both sides and the liquid different.
struct QualityTp {
  explicit QualityTp(double target) : target_(target) {}
  double q_last = 0;
  void operator()(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
                  std::string& msg) {
    tp(T, P, v, u, h, s, q, x, y, msg);
    q_last = q;
    if (!no_errors(msg) || !(q > 0 && q < 1)) return;
    Side& side = q > target_ ? above_ : below_;
    side.seen = true;
    side.T = T;
    side.P = P;
    std::copy_n(x, store.n, side.x);
    std::copy_n(y, store.n, side.y);
  }
  // "No errors" of a search that ended on a jump becomes the finder's failure,
  // or the three-phase text (three_phase) where the jump is one.
  void check(double q, std::string& msg, std::string_view three_phase) const {
    constexpr double kTol = 1e-6;
    if (no_errors(msg) && !(std::fabs(q_last - q) <= kTol)) msg = brent_root_module::kNoConvergence;
    if (msg == brent_root_module::kNoConvergence && at_three_phase_state()) msg = three_phase;
  }

 private:
  struct Side {
    bool seen = false;
    double T = 0, P = 0, x[fluid_module::kMaxComp] = {}, y[fluid_module::kMaxComp] = {};
  };
  bool at_three_phase_state() const {
    constexpr double kClose = 1e-6, kSame = 1e-3, kOther = 1e-2;
    if (!above_.seen || !below_.seen) return false;
    auto close = [](double a, double b) { return std::fabs(a - b) <= kClose * std::max(std::fabs(a), std::fabs(b)); };
    if (!close(above_.T, below_.T) || !close(above_.P, below_.P)) return false;
    double dx = 0, dy = 0;
    for (int i = 0; i < store.n; ++i) {
      dx = std::max(dx, std::fabs(above_.x[i] - below_.x[i]));
      dy = std::max(dy, std::fabs(above_.y[i] - below_.y[i]));
    }
    return dy <= kSame && dx > kOther;
  }
  double target_;
  Side above_, below_;
};

}  // namespace

double detail::saturation_floor() {
  if (store.n == 1) return store.plowest;
  if (!phaseenv::env.hasphaseenv) {  // traced as the bubble and dew points would trace it
    int ierr = 0;
    phaseenv::calc_phaseenv(store.n, store.z.data(), ierr);
  }
  double tb = 0, pb = 0, td = 0, pd = 0;
  phaseenv::getminima(tb, pb, td, pd);
  if (pb == common::NA || pd == common::NA) return store.plowest;
  // The ends are stored in bar; the margin keeps the converted value at or above them.
  return std::max(store.plowest, std::max(pb, pd) * 1e5 * (1 + 1e-9));
}

double end_of_quality(double q) {
  if (store.n == 1 || !(q > 0 && q < 1)) return -1;
  if (q < kEndQ) return 0;
  if (q > 1 - kEndQ) return 1;
  return -1;
}

void pq(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg) {
  static Record rec;
  if (q < 0 || q > 1) {
    msg = kQRange;
    return;
  }
  msg = kOk;
  if (double end = end_of_quality(q); end >= 0) {
    pq(T, P, v, u, h, s, end, x, y, msg);
    return;
  }
  if (store.n == 1) {
    calc_psat_tsat::calc_tsat(P, T, msg);
    if (!no_errors(msg)) return;
    pure_saturated(T, P, q, v, u, h, s, msg);
    return;
  }
  if (q == 0) {
    calc_bubble_t(P, y, T, msg);
    if (!no_errors(msg)) return;
    feed_phase(0, x, y);
    on_root(1, T, P, v, u, h, s, msg);
    return;
  }
  if (q == 1) {
    calc_dew_t(P, x, T, msg);
    if (!no_errors(msg)) return;
    feed_phase(1, x, y);
    on_root(2, T, P, v, u, h, s, msg);
    return;
  }
  double tb = 0, td = 0;
  calc_bubble_t(P, y, tb, msg);
  // A pressure whose bubble point lies below the range (methane/propane at 0.19 bar:
  // its bubble temperature is below tlowest) still has two-phase states up to its dew
  // point: tlowest bounds the search instead, where (T, P) gives the fraction there.
  const bool below_range = !no_errors(msg) && P < store.pc;
  if (below_range) {
    msg = kOk;
    tb = store.tlowest;
  }
  if (!no_errors(msg)) return;
  calc_dew_t(P, x, td, msg);
  if (!no_errors(msg)) return;
  if (P > store.pc) {
    if (store.tc > store.tcribar)
      brent_extreme(1, 1, P, td, tb, td, msg);
    else
      brent_extreme(1, 0, P, td, tb, tb, msg);
    if (!no_errors(msg)) return;
  }
  rec.vars[kP] = P;
  rec.vars[kQ] = q;
  QualityTp f(q);
  T = rec.search(f, kT, kQ, td, tb, x, y, msg);
  if (msg == brent_root_module::kNotBracketed) {
    msg = kNoSolutionPq;
    return;
  }
  f.check(q, msg, kThreePhasePq);
  from_slots(rec.vars, v, u, h, s);
}

void tq(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg) {
  static Record rec;
  if (q < 0 || q > 1) {
    msg = kQRange;
    return;
  }
  msg = kOk;
  if (double end = end_of_quality(q); end >= 0) {
    tq(T, P, v, u, h, s, end, x, y, msg);
    return;
  }
  if (store.n == 1) {
    calc_psat_tsat::calc_psat(T, P, msg);
    if (!no_errors(msg)) return;
    pure_saturated(T, P, q, v, u, h, s, msg);
    return;
  }
  if (q == 0) {
    calc_bubble_p(T, y, P, msg);
    if (!no_errors(msg)) return;
    feed_phase(0, x, y);
    on_root(1, T, P, v, u, h, s, msg);
    return;
  }
  if (q == 1) {
    calc_dew_p(T, x, P, msg);
    if (!no_errors(msg)) return;
    feed_phase(1, x, y);
    on_root(2, T, P, v, u, h, s, msg);
    return;
  }
  double pb = 0, pd = 0;
  calc_bubble_p(T, y, pb, msg);
  if (!no_errors(msg)) return;
  calc_dew_p(T, x, pd, msg);
  if (!no_errors(msg)) return;
  if (T >= store.tc) {
    brent_extreme(0, 0, T, pb, pd, pb, msg);
    if (!no_errors(msg)) return;
  }
  rec.vars[kT] = T;
  rec.vars[kQ] = q;
  QualityTp f(q);
  P = rec.search(f, kP, kQ, pb, pd, x, y, msg);
  if (msg == brent_root_module::kNotBracketed) {
    msg = kNoSolutionTq;
    return;
  }
  f.check(q, msg, kThreePhaseTq);
  from_slots(rec.vars, v, u, h, s);
}

void brent_extreme(int kind, int sense, double fixed, double x1, double x2, double& xext, std::string& msg) {
  static double X_TMP[fluid_module::kMaxComp], Y_TMP[fluid_module::kMaxComp];
  auto f = [&](double t) {
    double val = 0;
    if (kind == 0 || kind == 1) {
      const double T = kind == 0 ? fixed : t, P = kind == 0 ? t : fixed;
      pt_flash::calc_pt_flash(T, P, X_TMP, Y_TMP, val, msg);
      // A feed the flash finds stable has no vapour fraction of a split: the
      // flash leaves its first estimate there (methane..n-butane at 85.01 bar,
      // above pc: 0.45 in the liquid beyond the bubble point, where the split's
      // largest is 0.15), and the search found its extreme in the one-phase
      // region. Such a point counts as a one-phase state on the side the search
      // does not seek: q = 0 for the maximum, 1 for the minimum.
      if (msg == pt_flash::kNoSplit) val = sense == 1 ? 0.0 : 1.0;
    } else {
      double T = t, P = 0, u = 0, h = 0, s = 0, q = fixed;
      tq(T, P, val, u, h, s, q, X_TMP, Y_TMP, msg);
    }
    return sense == 1 ? -val : val;
  };
  const double lo = std::min(0.9999 * x1, 1.0001 * x2), hi = std::max(0.9999 * x1, 1.0001 * x2);
  const common::BrentMinResult r = common::brent_minimum(f, lo, hi, 0.5 * (x1 + x2));
  // The message is the extreme's own: the last trial can lie just beyond the edge of
  // the split next to it (methane/propane 0.5/0.5 at 320.68 K, where the smallest q
  // lies at the bubble end of its isotherm), and its "no phase split" refused the
  // (T, q) states of the isotherm.
  if (r.converged && !no_errors(msg)) f(r.x);
  if (!r.converged) msg = kNoExtreme;
  xext = r.x;
}

void calc_tsat_v(double v, double& T, std::string& msg) {
  // The stored envelope: temperatures [degC], pressures [bar], compositions.
  static double t_env[phaseenv::kMaxPoints], p_env[phaseenv::kMaxPoints];
  static double x_env[fluid_module::kMaxComp * phaseenv::kMaxPoints], y_env[fluid_module::kMaxComp * phaseenv::kMaxPoints];
  int npnt = 0;
  phaseenv::getphaseenv(npnt, t_env, p_env, x_env, y_env, phaseenv::kMaxPoints, fluid_module::kMaxComp);
  // Volume of the state of tp at envelope point j (0-based).
  auto volume = [&](int j) {
    double Tj = t_env[j] + 273.15, Pj = p_env[j] * 1e5, vj = 0, uj = 0, hj = 0, sj = 0, qj = 0;
    double xs[fluid_module::kMaxComp], ys[fluid_module::kMaxComp];
    std::string m;
    tp(Tj, Pj, vj, uj, hj, sj, qj, xs, ys, m);
    return vj;
  };
  int lo = 1, hi = npnt;
  while (true) {
    const int m = (lo + hi) / 2;
    if (m >= npnt || m < 1) break;
    const double va = volume(m - 1), vb = volume(m);
    if ((v - va) * (v - vb) <= 0) {
      T = 273.15 + t_env[m - 1] + (v - va) / (vb - va) * (t_env[m] - t_env[m - 1]);
      msg = kOk;
      return;
    }
    const int lo0 = lo, hi0 = hi;
    if (phaseenv::env.vap_idx == 1) {
      if (v > va)
        hi = m;
      else if (vb > v)
        lo = m + 1;
    } else {
      if (va > v)
        hi = m;
      else if (v > vb)
        lo = m + 1;
    }
    if (lo == lo0 && hi == hi0) break;
  }
  msg = kNoEnvelopePair;
}

void vq(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg) {
  static Record rec;
  if (q < 0 || q > 1) {
    msg = kQRange;
    return;
  }
  msg = kOk;
  const bool pure = store.n == 1;
  const double plow = std::max(store.plowest + 1, saturation_floor());
  // The state of tp at the cricondenbar (its volume bounds a mixture's quality lines).
  auto cribar_volume = [&](double& vol) {
    double Tc = store.tcribar, Pc = store.pcribar, qq = 0, uu = u, hh = h, ss = s;
    tp(Tc, Pc, vol, uu, hh, ss, qq, x, y, msg);
    u = uu;
    h = hh;
    s = ss;
  };
  double t_low = 0, v_max = 0, v_min = 0;
  if (q != 0) {
    double Pl = plow, qq = q;
    pq(t_low, Pl, v_max, u, h, s, qq, x, y, msg);
    if (!no_errors(msg)) return;
    if (!pure) {
      t_low = std::max(t_low, tmindew());
    } else {
      // The saturation temperature at the lowest pressure may lie below the
      // fluid's range, where tq has no state.
      t_low = std::max(t_low, store.tlowest);
    }
  } else {
    if (pure)
      v_max = 1 / store.rhoc;
    else
      cribar_volume(v_max);
    if (!no_errors(msg)) return;
    t_low = store.tlowest;
  }
  double p_low = plow;
  if (v > v_max && !pure && q > 0) {
    // The mixture's q line at the lowest pressure of the range lies above its lowest
    // temperature when the envelope's bubble end does (methane/propane 0.5/0.5: q 0.5
    // at 162 K, and the dew point of 0.89 m3/kg, have larger volumes than at that
    // pressure): the largest volume of the line is the one at its lowest temperature,
    // where the search then ends.
    double Tl = std::max(store.tlowest, tmindew()), Pl = 0, vl = 0, ul = u, hl = h, sl = s, ql = q;
    std::string lmsg;
    tq(Tl, Pl, vl, ul, hl, sl, ql, x, y, lmsg);
    if (no_errors(lmsg) && vl > v_max) {
      v_max = vl;
      t_low = Tl;
      p_low = Pl;
    }
  }
  if (v > v_max) {
    msg = "Input vq: v > vmax(Pmin,q)";
    return;
  }
  if (q != 1) {
    double Pl = plow, q0 = 0;
    pq(T, Pl, v_min, u, h, s, q0, x, y, msg);
  } else if (pure) {
    v_min = 1 / store.rhoc;
  } else {
    cribar_volume(v_min);
  }
  if (!no_errors(msg)) return;
  if (v_min > v) {
    msg = "Input vq: v < vmin(Pmin,q=0)";
    return;
  }
  if (pure) {
    rec.vars[kV] = v;
    rec.vars[kQ] = q;
    T = rec.search(tq, kT, kV, 0.99 * store.tc, t_low, x, y, msg);
    // The states within 1 % of tc lie above that bracket: propane's saturated
    // liquid and vapour at tc - 0.5 K were refused "Multiple v roots exist for q".
    // They are sought between 0.99 tc and tc.
    if (msg == brent_root_module::kNotBracketed) {
      msg = kOk;
      rec.vars[kV] = v;
      rec.vars[kQ] = q;
      T = rec.search(tq, kT, kV, store.tc, 0.99 * store.tc, x, y, msg);
    }
  } else if (q == 0 || q == 1) {
    rec.vars[kQ] = q;
    rec.vars[kV] = v;
    P = rec.search(pq, kP, kV, store.pcribar, p_low, x, y, msg);
  } else {
    double t_up = 0;
    if (v >= 1 / store.rhoc) {
      calc_tsat_v(v, t_up, msg);
      if (!no_errors(msg)) return;
    } else {
      brent_extreme(2, 0, q, store.tc, store.tlowest, t_up, msg);
    }
    rec.vars[kV] = v;
    rec.vars[kQ] = q;
    T = rec.search(tv, kT, kQ, t_up, t_low, x, y, msg);
  }
  if (msg == brent_root_module::kNotBracketed) {
    msg = "Input vq: v root not bracketed. Multiple v roots exist for q.";
    return;
  }
  T = rec.vars[kT];
  P = rec.vars[kP];
  u = rec.vars[kU];
  h = rec.vars[kH];
  s = rec.vars[kS];
}

}  // namespace tmdstate
