// State at given temperature and pressure, and the pieces the other state
// solvers share (see tmdstate.hpp, tmdstate_detail.hpp).
#include <algorithm>
#include <cmath>

#include "chainpolar/eos/calc_hsu_module.hpp"
#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/equilibrium/calc_psat_tsat.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/equilibrium/pt_flash.hpp"
#include "chainpolar/states/range_module.hpp"
#include "chainpolar/states/tmdstate.hpp"
#include "chainpolar/states/tmdstate_1ph.hpp"
#include "chainpolar/states/tmdstate_detail.hpp"

namespace tmdstate {

using fluid_module::store;

namespace detail {

ZSwap::ZSwap() : n_(store.n) { std::copy(store.z.begin(), store.z.begin() + n_, z_); }

ZSwap::~ZSwap() { restore(); }

void ZSwap::use(const double* c) { std::copy(c, c + n_, store.z.begin()); }

void ZSwap::restore() { std::copy(z_, z_ + n_, store.z.begin()); }

void on_root(int phase, double T, double P, double& v, double& u, double& h, double& s, std::string& msg) {
  if (phase == 1)
    tmdstate_1ph::tp_lph(T, P, v, u, h, s, msg);
  else
    tmdstate_1ph::tp_vph(T, P, v, u, h, s, msg);
}

bool root_state(int phase, double T, double P, double& v, double& u, double& h, double& s, std::string& msg) {
  calc_vrho_module::calc_v(T, P, phase, v, msg);
  if (!no_errors(msg)) return false;
  calc_hsu_module::calc_hsu(T, P, v, h, s, u, msg);
  return no_errors(msg);
}

double beyond_dew_q(double T, double P) { return store.n > 1 && T < store.tc && P >= store.pc ? 0.0 : 1.0; }

int lower_gibbs_root(double T, double P) {
  double rho = 0, rho_l = 0, rho_v = 0;
  calc_vrho_module::calc_rho(store.n, store.z.data(), T, P, 1, rho_l);
  calc_vrho_module::calc_rho(store.n, store.z.data(), T, P, 2, rho_v);
  // Both searches on one root (equal to their convergence): liquid-like when it
  // is denser than the critical point.
  if (std::fabs(rho_l - rho_v) <= 1e-8 * rho_l) return rho_l / 6.022045e-7 > store.rhoc ? 1 : 2;
  calc_vrho_module::calc_rho(store.n, store.z.data(), T, P, -1, rho);
  return std::fabs(rho - rho_v) < std::fabs(rho - rho_l) ? 2 : 1;
}

// Both density roots at (T, P) and ln phi at each (one evaluation, no saturation
// solve). With one root (both searches on it) the phase is the root's side:
// above the vapour spinodal pressure only the liquid root exists (P > Psat),
// below the liquid spinodal only the vapour root (P < Psat); taken only when the
// root lies well away from the critical density. With two roots the one of lower
// Gibbs energy is the stable phase: ln phi_l - ln phi_v < 0 exactly when
// P > Psat, which the saturation solve finds to |ln phi_l - ln phi_v| < 1e-6;
// taken only beyond kGibbsMargin. Above 0.95 tc and below tlowest the
// saturation solve decides (its message there), as always.
int pure_phase_without_psat(double T, double P, double rho_h, double* v_root) {
  constexpr double kGibbsMargin = 1e-3;
  if (v_root) *v_root = 0;
  if (!(T >= store.tlowest && T <= 0.95 * store.tc)) return 0;
  double ll = 0, lv = 0, rl = 0, rv = 0;
  calc_lnphi_module::PureSearches searches;
  calc_lnphi_module::calc_lnphi_rho_pure(T, P, ll, lv, rl, rv, searches);
  const double rhoc = store.rhoc * 6.022045e-7;
  if (!std::isfinite(ll) || !std::isfinite(lv) || !(rhoc > 0)) return 0;
  int phase = 0;
  double rho = 0;
  if (std::fabs(rl - rv) <= 1e-8 * rl) {
    if (rl > 2 * rhoc) phase = 1;
    if (rl < 0.5 * rhoc) phase = 2;
    rho = rl;
  } else if (std::fabs(ll - lv) > kGibbsMargin) {
    phase = ll < lv ? 1 : 2;
    rho = phase == 1 ? rl : rv;
  }
  if (phase != 0 && rho_h > 0 && !(std::fabs(rho - rho_h) <= 1e-6 * rho_h)) return 0;
  // The root of that phase as calc_v finds it: its search from the same start on
  // the same terms (the composition (1.0)), converged below close packing.
  if (phase != 0 && v_root && store.z[0] == 1.0) {
    const double eta = searches.eta[phase - 1];
    if (searches.converged[phase - 1] && !(eta > calc_vrho_module::kClosePackingEta))
      *v_root = 6.022045e-7 / (eta * searches.c);
  }
  return phase;
}

// A given root rho_h at (T, P) is itself the state: only the other search runs.
// Denser than the critical point rho_h is taken as the liquid-like root, else as
// the vapour-like one. That side is the phase (1 or 2) where the other search
// ends on rho_h as well (above the vapour spinodal pressure or below the liquid
// one, away from the critical density, as in pure_phase_without_psat) or where
// rho_h has the lower ln phi by kGibbsMargin: of the roots at one pressure the
// mechanically unstable one has the highest Gibbs energy, so a root below the
// vapour's is the stable liquid (and one below the liquid's the stable vapour).
// Otherwise 0. A liquid-like root from a packing fraction of kDenseRetry on is
// left to pure_phase_without_psat (its search from 0.7 must find it).
int pure_phase_of_root(double T, double P, double rho_h) {
  constexpr double kGibbsMargin = 1e-3;
  if (!(T >= store.tlowest && T <= 0.95 * store.tc)) return 0;
  const double rhoc = store.rhoc * 6.022045e-7;
  if (!(rhoc > 0) || !(rho_h > 0)) return 0;
  const int side = rho_h > rhoc ? 1 : 2;
  if (side == 1) {
    const double d = store.sigma[0] * (1 - store.parat[0] * std::exp(-3 * store.epsil[0] / T));
    if (!(rho_h * fluid_module::kPi6 * store.mseg[0] * d * d * d < calc_vrho_module::kDenseRetry)) return 0;
  }
  double ll = 0, lv = 0, rl = 0, rv = 0;
  calc_lnphi_module::calc_lnphi_rho_pure_known(T, P, side - 1, rho_h, ll, lv, rl, rv);
  if (!std::isfinite(ll) || !std::isfinite(lv)) return 0;
  if (std::fabs(rl - rv) <= 1e-8 * rl) {
    if (side == 1 && rl > 2 * rhoc) return 1;
    if (side == 2 && rl < 0.5 * rhoc) return 2;
    return 0;
  }
  if (!(std::fabs(ll - lv) > kGibbsMargin)) return 0;
  const int phase = ll < lv ? 1 : 2;
  return phase == side ? phase : 0;
}

// The flash finds its split with each phase on its root of lower Gibbs energy;
// the second phase of a liquid-liquid split (methanol/cyclohexane below about
// 320 K) has that root on the liquid side, and its vapour-like root gave the
// state a gas's volume and energy. So the second phase takes the liquid-like
// root where that is its root of lower Gibbs energy.
//
// Near an azeotrope (ethanol/water 0.9/0.1 at 331.7 K, whose dew and bubble pressures
// lie 70 Pa apart) the flash can end with its phases named the other way round: its
// vapour is on the liquid root of lower Gibbs energy and its liquid is a phase whose
// root of lower Gibbs energy is the vapour root. The state had two liquids' volumes and
// a vapour fraction rising from the dew to the bubble line. Such phases swap names; a
// liquid-liquid split, both on liquid roots, keeps its order.
void split_phases(double T, double P, double* x, double* y, double& q, double& vl, double& ul, double& hl,
                  double& sl, double& vv, double& uv, double& hv, double& sv, std::string& msg) {
  ZSwap swap;
  std::string lmsg;
  swap.use(y);
  int root_y = lower_gibbs_root(T, P);
  if (root_y == 1) {
    swap.use(x);
    if (lower_gibbs_root(T, P) == 2) {
      std::swap_ranges(x, x + store.n, y);
      q = 1 - q;
      root_y = 2;
    }
  }
  swap.use(x);
  on_root(1, T, P, vl, ul, hl, sl, lmsg);
  swap.use(y);
  on_root(root_y, T, P, vv, uv, hv, sv, msg);
  if (!no_errors(lmsg)) msg = lmsg;
}

}  // namespace detail

using namespace detail;

namespace {

// Root of a pure fluid at (T, P): 2 (vapour) at or above tc or at P <= Psat.
// v_root as pure_phase_without_psat leaves it (0 where that did not decide).
int pure_root(double T, double P, double& v_root) {
  v_root = 0;
  if (T >= store.tc) return 2;
  if (const int phase = pure_phase_without_psat(T, P, 0, &v_root)) return phase;
  double psat = 0;
  std::string msg;
  calc_psat_tsat::calc_psat(T, psat, msg);
  if (!no_errors(msg)) return lower_gibbs_root(T, P);
  return P > psat ? 1 : 2;
}

// Phase of a mixture the flash found stable: q = 1 or 0.
// dew_liquid receives the dew point's incipient liquid at P where the answer
// comes from the dew line (else it is left as it is); by_critical_point tells
// that the answer comes from the critical point alone (T >= tc or P >= pc).
// loop.inside tells that T lies between the bubble and the dew temperature at P
// within the dew line's margin (loop then holds both and the bubble point's
// incipient vapour).
struct Loop {
  bool inside = false;
  double tbub = 0, tdew = 0;
  double bubble_vapour[fluid_module::kMaxComp];  // written where inside is set
};
double stable_q(double T, double P, double* dew_liquid, bool& from_dew_line, bool& by_critical_point, Loop& loop) {
  loop.inside = false;
  from_dew_line = false;
  by_critical_point = true;
  if (T >= store.tc) return 1;
  if (P >= store.pc) return 0;
  by_critical_point = false;
  // Well above the stored dew line the dew-point solve below would say the same
  // (a vapour) at the cost of a Newton solve on every request.
  constexpr double kDewMargin = 1.0;  // K
  if (phaseenv::above_dew_line(store.n, P / 1e5, T, kDewMargin)) return 1;
  double tdew = 0;
  std::string msg;
  // The dew-point solve traces the envelope and sets the store's critical values:
  // nothing kept from the flash's searches is taken after it.
  calc_vrho_module::forget_feed_searches();
  calc_dew_t(P, dew_liquid, tdew, msg);
  if (!no_errors(msg)) return lower_gibbs_root(T, P) == 2 ? 1 : 0;
  from_dew_line = true;
  if (T < tdew - 1e-4) return 0;
  // Within the margin below the dew line a nearly pure mixture, whose envelope is
  // narrower than the margin (1e-8 n-butane in propane: 1e-6 K), can be below
  // its bubble temperature: a compressed liquid, not the vapour. Only such a
  // state needs the bubble point; any other mixture's lies far below.
  if (T < tdew) {
    double tbub = 0;
    calc_bubble_t(P, loop.bubble_vapour, tbub, msg);
    if (no_errors(msg) && T < tbub) return 0;
    loop.inside = no_errors(msg);
    loop.tbub = tbub;
    loop.tdew = tdew;
  }
  return 1;
}

// A feed the flash found stable between its bubble and dew temperatures, within
// the dew line's margin: near an azeotrope the two lines close to a loop narrower
// than the stability test resolves (ethanol/water 0.9/0.1 from 435 to 470 K: bubble
// and dew pressures 1e-7 to 3e-6 apart, 2.7 Pa at 440 K), and the states inside
// came back as the vapour, (T, q) between the lines "no solution". The split is
// sought from the K values of the two incipient phases and taken when the
// minimiser ends on two phases of equal fugacities below the feed's Gibbs energy.
// Where none is found (next to either line, where the split's q reaches 0 or 1)
// the feed is the phase of the nearer line: the liquid next to the bubble line.
void split_inside_loop(double T, double P, const double* dew_liquid, const Loop& loop, double* x, double* y,
                       double& q) {
  const double* bubble_vapour = loop.bubble_vapour;
  const int n = store.n;
  const double* z = store.z.data();
  double lnK[fluid_module::kMaxComp] = {};
  for (const double* inc : {dew_liquid, bubble_vapour}) {
    const bool liquid = inc == dew_liquid;
    bool usable = true;
    for (int i = 0; i < n; ++i) {
      if (z[i] > 0 && !(inc[i] > 0)) usable = false;
      lnK[i] = z[i] > 0 && inc[i] > 0 ? (liquid ? std::log(z[i] / inc[i]) : std::log(inc[i] / z[i])) : 0.0;
    }
    if (!usable) continue;
    // Made larger as well: the substitution falls back to the feed from ln K as
    // small as the split's.
    for (const double scale : {1.0, 4.0}) {
      double lk[fluid_module::kMaxComp] = {};
      for (int i = 0; i < n; ++i) lk[i] = scale * lnK[i];
      double xs[fluid_module::kMaxComp] = {}, ys[fluid_module::kMaxComp] = {}, qs = 0;
      if (!pt_flash::split_from_lnk(T, P, lk, xs, ys, qs)) continue;
      q = qs;
      std::copy(xs, xs + n, x);
      std::copy(ys, ys + n, y);
      return;
    }
  }
  q = T - loop.tbub < loop.tdew - T ? 0 : 1;
}

// A liquid the flash found stable while the envelope puts (T, P) between the
// bubble and the dew line: the stability test starts from Wilson's K values,
// which for a strongly non-ideal mixture (methanol/cyclohexane) can lead both
// trial phases back to the feed inside the envelope. Where the stored envelope's
// bubble temperature at P (interpolated, no solve: kMargin covers its error)
// lies below T, the flash is run again from the incipient phases of the dew and
// bubble points at P; its split is taken when it finds one (the flash decides,
// the envelope only offers the start). True with q, x, y of the split.
bool split_inside_envelope(double T, double P, const double* dew_liquid, double* x, double* y, double& q) {
  constexpr double kMargin = 0.5;  // K
  const int n = store.n;
  double tbub = 0;
  double bubble_vapour[fluid_module::kMaxComp] = {};
  std::string msg;
  if (!phaseenv::bubble_estimate_p(n, store.z.data(), P / 1e5, tbub, bubble_vapour) || !(T > tbub - kMargin))
    return false;
  // Near the bubble line the feed and the bubble point's vapour start best, near
  // the dew line the dew point's liquid and the feed, and between them the two
  // incipient phases.
  const double* z = store.z.data();
  const double* starts[3][2] = {{z, bubble_vapour}, {dew_liquid, z}, {dew_liquid, bubble_vapour}};
  for (const auto& start : starts) {
    double xs[fluid_module::kMaxComp] = {}, ys[fluid_module::kMaxComp] = {}, qs = 0;
    std::copy(start[0], start[0] + n, xs);
    std::copy(start[1], start[1] + n, ys);
    xs[0] = -xs[0];  // given phases: the flash starts from their K values
    pt_flash::calc_pt_flash(T, P, xs, ys, qs, msg);
    if (!no_errors(msg) || !(qs > 0 && qs < 1)) continue;
    q = qs;
    std::copy(xs, xs + n, x);
    std::copy(ys, ys + n, y);
    return true;
  }
  return false;
}

// A feed the flash found stable next to the critical point, placed by the
// critical point alone (T >= tc: vapour, P >= pc: liquid) or by the dew line as a
// liquid, while (T, P) lies inside the stored envelope. There the two phases
// differ little, the tangent-plane distance of the incipient phase is of order
// 1e-8 and the stability test can take it for zero: methane/ethane/propane/
// n-butane 0.4/0.3/0.2/0.1 at 320.62 K and 84.714 bar, 0.5 K below tc and
// between pc and the bubble pressure (84.728 bar), came back liquid, and at
// 321.66 K, 0.5 K above tc, 84.42 bar, vapour; each splits at q 0.22-0.26. Below
// the cricondenbar and the cricondentherm and inside the stored points, the
// split is sought from the ln K of the nearest stored point (made two, four
// and eight times larger: the substitution falls back to the feed from ln K as
// small as the split's) and taken when the minimiser ends on two phases of equal
// fugacities whose Gibbs energy is below the feed's. The denser phase is the liquid.
bool split_near_critical(double T, double P, double* x, double* y, double& q) {
  const int n = store.n;
  const double Pbar = P / 1e5;
  if (!phaseenv::inside_envelope(n, T, Pbar)) return false;
  double lnK0[fluid_module::kMaxComp] = {};
  if (!phaseenv::nearest_lnk(n, T, Pbar, lnK0)) return false;
  auto take = [&](const double* lnK) {
    double xs[fluid_module::kMaxComp] = {}, ys[fluid_module::kMaxComp] = {}, qs = 0;
    if (!pt_flash::split_from_lnk(T, P, lnK, xs, ys, qs)) return false;
    double rx = 0, ry = 0;
    calc_vrho_module::calc_rho(n, xs, T, P, -1, rx);
    calc_vrho_module::calc_rho(n, ys, T, P, -1, ry);
    const bool swap = rx < ry;
    q = swap ? 1 - qs : qs;
    std::copy(swap ? ys : xs, (swap ? ys : xs) + n, x);
    std::copy(swap ? xs : ys, (swap ? xs : ys) + n, y);
    return true;
  };
  for (const double scale : {1.0, 2.0, 4.0, 8.0}) {
    double lnK[fluid_module::kMaxComp] = {};
    for (int i = 0; i < n; ++i) lnK[i] = scale * lnK0[i];
    if (take(lnK)) return true;
  }
  // The nearest stored point can lie on the other line of the critical point
  // (propane/methanol/water at 528.55 K and 161 bar, 0.05 K inside its bubble
  // line: the nearest point is a dew point at 535.7 K). Then the incipient phases
  // of the bubble and dew points at P start the split.
  calc_vrho_module::forget_feed_searches();
  const double* z = store.z.data();
  double inc[fluid_module::kMaxComp] = {}, t_sat = 0, lnK[fluid_module::kMaxComp] = {};
  std::string msg;
  for (const bool bubble : {true, false}) {
    if (bubble)
      calc_bubble_t(P, inc, t_sat, msg);
    else
      calc_dew_t(P, inc, t_sat, msg);
    if (!no_errors(msg)) continue;
    for (int i = 0; i < n; ++i) lnK[i] = z[i] > 0 ? (bubble ? std::log(inc[i] / z[i]) : std::log(z[i] / inc[i])) : 0.0;
    if (take(lnK)) return true;
  }
  return false;
}

// x = z, y = 0 for a liquid, x = 0, y = z for a vapour.
void single_compositions(double q, double* x, double* y) {
  for (int i = 0; i < store.n; ++i) {
    x[i] = q >= 1 ? 0.0 : store.z[i];
    y[i] = q >= 1 ? store.z[i] : 0.0;
  }
}

// The state at (T, P) without the range test (root function of the searches,
// whose brackets keep to the range).
void tp_state(double& T, double& P, int iphase, double* v, double* u, double* h, double* s, double& q, double* x,
              double* y, std::string& msg) {
  msg = kOk;
  if (store.n == 1) {
    double v_root = 0;
    const int root = pure_root(T, P, v_root);
    q = root == 2 ? 1 : 0;
    if (v_root > 0) {  // the phase test's search already found the root
      v[0] = v_root;
      calc_hsu_module::calc_hsu(T, P, v[0], h[0], s[0], u[0], msg);
    } else {
      on_root(root, T, P, v[0], u[0], h[0], s[0], msg);
    }
    return;
  }
  pt_flash::calc_pt_flash(T, P, x, y, q, msg);
  // A split whose substitution ended on a vapour fraction of 0 or 1 is no answer either
  // (benzene/toluene at 256.43 K and 612 Pa, inside its envelope, came back as all
  // vapour): the feed is placed as a stable one is.
  if (no_errors(msg) && !(q > 0 && q < 1)) msg = pt_flash::kNoSplit;
  if (msg == pt_flash::kNoSplit) {
    msg = kOk;
    double dew_liquid[fluid_module::kMaxComp];
    bool from_dew_line = false, by_critical_point = false;
    Loop loop;
    q = stable_q(T, P, dew_liquid, from_dew_line, by_critical_point, loop);
    if (loop.inside) split_inside_loop(T, P, dew_liquid, loop, x, y, q);
    if (q <= 0 && from_dew_line) split_inside_envelope(T, P, dew_liquid, x, y, q);
    // Below the cricondenbar and the cricondentherm only (the envelope's box).
    if ((by_critical_point || (q <= 0 && from_dew_line)) && !(q > 0 && q < 1) && P <= store.pcribar &&
        T <= store.tcritherm)
      split_near_critical(T, P, x, y, q);
  } else if (!no_errors(msg)) {
    return;
  }
  if (q >= 1 || q <= 0) {
    q = q >= 1 ? 1 : 0;
    single_compositions(q, x, y);
    on_root(q >= 1 ? 2 : 1, T, P, v[0], u[0], h[0], s[0], msg);
    return;
  }
  double vl = 0, ul = 0, hl = 0, sl = 0, vv = 0, uv = 0, hv = 0, sv = 0;
  split_phases(T, P, x, y, q, vl, ul, hl, sl, vv, uv, hv, sv, msg);
  auto lever = [&](double* out, double l, double g) {
    switch (iphase) {
      case 1: out[0] = l; break;
      case 2: out[0] = g; break;
      case 3:
        out[2] = l;
        out[1] = g;
        out[0] = (1 - q) * l + q * g;
        break;
      default: out[0] = (1 - q) * l + q * g;
    }
  };
  lever(v, vl, vv);
  lever(u, ul, uv);
  lever(h, hl, hv);
  lever(s, sl, sv);
}

}  // namespace

// A temperature outside the fluid's range is refused before any root is sought:
// below it the equation of state has dense roots that are no state of the fluid.
void tp_ph(double& T, double& P, int iphase, double* v, double* u, double* h, double* s, double& q, double* x,
           double* y, std::string& msg) {
  if (!range_module::t_in_range(T, msg)) return;
  tp_state(T, P, iphase, v, u, h, s, q, x, y, msg);
}

void tp_new(double& T, double& P, int iphase, double* v, double* u, double* h, double* s, double& q, double* x,
            double* y, std::string& msg) {
  if (store.n == 1) {
    tp_ph(T, P, iphase, v, u, h, s, q, x, y, msg);
    return;
  }
  if (!range_module::t_in_range(T, msg)) return;
  calc_ab_flash(1, P, T, T, P, v[0], u[0], h[0], s[0], q, x, y, msg);
}

void tp(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg) {
  double V[3] = {v}, U[3] = {u}, H[3] = {h}, S[3] = {s};
  tp_state(T, P, 0, V, U, H, S, q, x, y, msg);
  v = V[0];
  u = U[0];
  h = H[0];
  s = S[0];
}

void tp_l(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
          std::string& msg) {
  on_root(1, T, P, v, u, h, s, msg);
  q = 0;
  std::copy(store.z.begin(), store.z.begin() + store.n, x);
  std::copy(store.z.begin(), store.z.begin() + store.n, y);
}

void tp_v(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
          std::string& msg) {
  on_root(2, T, P, v, u, h, s, msg);
  q = 1;
  std::copy(store.z.begin(), store.z.begin() + store.n, x);
  std::copy(store.z.begin(), store.z.begin() + store.n, y);
}

}  // namespace tmdstate
