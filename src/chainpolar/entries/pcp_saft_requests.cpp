// Property requests of libChainPolar: one state (pcps_tmdprop), the overall
// state with both phases (pcps_tmdprop_allphase) and the state with its liquid
// and vapour values (pcps_tmdpropsat). Each reads a six-character specifier,
// runs the state solver of its pair, computes the requested secondary values
// and ln phi at the solved state and returns degrees Celsius, bar and
// per-kilogram values.
#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/entries/entry_guard.hpp"
#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/entries/pcp_saft.hpp"
#include "chainpolar/states/range_module.hpp"
#include "chainpolar/states/tmdstate.hpp"
#include "chainpolar/states/tmdstate_1ph.hpp"
#include "chainpolar/states/tmdstate_detail.hpp"
#include "common/notavail.hpp"
#include "common/textfield.hpp"

namespace pcp_saft {

using fluid_module::kMaxComp;
using fluid_module::store;

namespace {

constexpr double NA = common::NA;
constexpr double kRhoPerV = 6.022045e-7;

using TwoPhase = void(double&, double&, double&, double&, double&, double&, double&, double*, double*,
                      std::string&);
using OnePhase = void(double&, double&, double&, double&, double&, double&, std::string&);
using TpSolver = void(double&, double&, int, double*, double*, double*, double*, double&, double*, double*,
                      std::string&);

enum class Entry { Single, AllPhase, Sat };

// The parsed specifier.
struct Request {
  std::string_view pair;
  int selector = 0;         // 1 liq, 2 vap, 3 all
  bool one_phase = false;   // characters 5-6 "ph"
  bool liquid_root = false; // character 4 "L"
  std::string_view whole;   // without trailing blanks
};

Request parse(std::string_view spec, Entry entry) {
  Request r;
  r.whole = common::rtrim(spec);
  r.pair = spec.substr(0, std::min<std::size_t>(2, spec.size()));
  if (r.whole.size() >= 6) {
    const std::string_view sel = r.whole.substr(3, 3);
    if (sel == "liq") r.selector = 1;
    else if (sel == "vap") r.selector = 2;
    else if (sel == "all" && entry == Entry::AllPhase) r.selector = 3;
    r.one_phase = r.whole.substr(4, 2) == "ph";
    r.liquid_root = r.whole[3] == 'L';
  }
  return r;
}

// Sum-normalises a composition whose sum is neither 0 nor 1.
void normalise(int n, double* c) {
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += c[i];
  if (sum == 0.0 || sum == 1.0) return;
  for (int i = 0; i < n; ++i) c[i] /= sum;
}

// 1000 / M [mol/kg] of composition c (g/mol in the store).
double per_kg(int n, const double* c) {
  double m = 0;
  for (int i = 0; i < n; ++i) m += c[i] * store.molmas[i];
  return 1000.0 / m;
}

double times(double x, double f) { return x == NA ? x : x * f; }

// The bubble and dew points take the stored envelope's line that brackets the
// given value, walked from the requested line's end; above the critical
// temperature or pressure that can be the other line, whose point has the feed
// as the other phase: methane..n-butane 0.4/0.3/0.2/0.1 answered (T, q = 0) at
// 330 K, 9 K above tc where it has no bubble point, with its dew pressure 79.7
// bar, and (P, q = 1) at 85.0 bar, above pc where it has no dew point, with a
// bubble temperature. At a bubble point the feed is the liquid, of the higher
// mass density (each phase on its root of lower Gibbs energy), at a dew point the
// vapour; false where the feed is on the other side by more than kSide (next to
// the critical point the two densities meet and the test holds nothing against
// the point).
//
// Inside a two-liquid region (methanol/cyclohexane below about 320 K) the
// bubble point is that of the feed as one liquid, and the composition of its
// incipient vapour is a liquid there on its root of lower Gibbs energy. A
// bubble point is so on its side as well where the feed is a liquid (its root
// of lower Gibbs energy the liquid one, apart from its vapour root) denser than
// the incipient phase on its vapour root. Beyond the critical temperature the
// feed has one root and this holds nothing for a point of the other line.
bool feed_on_its_side(double T, double P, double q, const double* incipient) {
  constexpr double kSide = 1e-3;
  const int n = store.n;
  const double* z = store.z.data();
  double rz = 0, ri = 0, mz = 0, mi = 0;
  calc_vrho_module::calc_rho(n, z, T, P, -1, rz);
  calc_vrho_module::calc_rho(n, incipient, T, P, -1, ri);
  for (int i = 0; i < n; ++i) {
    mz += z[i] * store.molmas[i];
    mi += incipient[i] * store.molmas[i];
  }
  const double dz = rz * mz, di = ri * mi;
  if (!(dz > 0) || !(di > 0)) return true;
  const double excess = (q == 0 ? di - dz : dz - di) / std::max(dz, di);
  if (!(excess > kSide)) return true;
  if (q != 0) return false;
  double rz_v = 0, ri_v = 0;
  calc_vrho_module::calc_rho(n, z, T, P, 2, rz_v);
  if (!(std::fabs(rz - rz_v) > 1e-8 * rz)) return false;
  calc_vrho_module::calc_rho(n, incipient, T, P, 2, ri_v);
  return (ri_v * mi - dz) / dz < -kSide;
}

// The (P, q) and (T, q) requests: the solvers, and for a mixture's q = 0 or 1 the
// side of the feed (the solvers that take pq and tq as bracket ends keep theirs).
// The end (0 or 1) whose bubble or dew point answers a mixture's q, or -1.
double answered_end(double q) {
  if (store.n > 1 && (q == 0 || q == 1)) return q;
  return tmdstate::end_of_quality(q);
}

void pq_request(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
                std::string& msg) {
  tmdstate::pq(T, P, v, u, h, s, q, x, y, msg);
  const double end = answered_end(q);
  if (end >= 0 && msg == kNoErrors && !feed_on_its_side(T, P, end, end == 0 ? y : x)) msg = tmdstate::kNoSolutionPq;
}

void tq_request(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
                std::string& msg) {
  tmdstate::tq(T, P, v, u, h, s, q, x, y, msg);
  const double end = answered_end(q);
  if (end >= 0 && msg == kNoErrors && !feed_on_its_side(T, P, end, end == 0 ? y : x)) msg = tmdstate::kNoSolutionTq;
}

// The solver of a pair other than "TP" in the two-phase form, or null.
TwoPhase* two_phase_solver(const Request& r, Entry entry) {
  const bool pure = store.n == 1;
  const std::string_view p = r.pair, w = r.whole;
  if (p == "Tv") return w == "Tv_old" ? tmdstate::tv_old : tmdstate::tv;
  if (p == "vP") return tmdstate::vp;
  if (p == "Ts") return tmdstate::ts;
  if (p == "vu") return w == "vu_new" ? tmdstate::vu_new : tmdstate::vu;
  if (p == "vh") return tmdstate::vh;
  if (p == "vs") return tmdstate::vs;
  if (p == "Pu") return pure ? tmdstate::pu : tmdstate::pu_simple;
  if (p == "Ph") return pure ? tmdstate::ph : (w == "Ph_new" ? tmdstate::ph_new : tmdstate::ph_simple);
  if (p == "Ps") return pure ? tmdstate::ps : (w == "Ps_new" ? tmdstate::ps_new : tmdstate::ps_simple);
  if (p == "hs") return entry == Entry::AllPhase ? tmdstate::hs : tmdstate::hs_simple;
  if (p == "Pq") return pq_request;
  if (p == "Tq") return tq_request;
  if (p == "vq") return tmdstate::vq;
  if (entry == Entry::Single && p == "Pm") return tmdstate::pm;
  if (entry == Entry::Single && p == "Tm") return tmdstate::tm;
  return nullptr;
}

OnePhase* one_phase_solver(const Request& r) {
  const std::string_view p = r.pair;
  const bool L = r.liquid_root;
  if (p == "TP") return L ? tmdstate_1ph::tp_lph : tmdstate_1ph::tp_vph;
  if (p == "Tv") return tmdstate_1ph::tv_1ph;
  if (p == "vP") return tmdstate_1ph::pv_1ph;
  if (p == "Ts") return tmdstate_1ph::ts_1ph;
  if (p == "vu") return tmdstate_1ph::vu_1ph;
  if (p == "vh") return tmdstate_1ph::vh_1ph;
  if (p == "vs") return tmdstate_1ph::vs_1ph;
  if (p == "Pu") return L ? tmdstate_1ph::pu_lph : tmdstate_1ph::pu_vph;
  if (p == "Ph") return L ? tmdstate_1ph::ph_lph : tmdstate_1ph::ph_vph;
  if (p == "Ps") return L ? tmdstate_1ph::ps_lph : tmdstate_1ph::ps_vph;
  if (p == "hs") return L ? tmdstate_1ph::hs_lph : tmdstate_1ph::hs_vph;
  return nullptr;
}

bool refused_one_phase(std::string_view pair, Entry entry) {
  if (pair == "Pq" || pair == "Tq" || pair == "vq") return true;
  return entry == Entry::Single && (pair == "Pm" || pair == "Tm");
}

std::string refusal(std::string_view pair, Entry entry) {
  const char q = entry == Entry::Single ? '\'' : '"';
  return std::string("Function ") + q + std::string(pair) + q + " not available for single phase calculations...";
}

std::string unknown(std::string_view spec) {
  return "PCP-SAFT error: calculation as function of " + std::string(spec) + " not available.";
}

// The packing fraction of the store's composition at T [K] and molar volume v [m3/mol].
double packing_fraction(double T, double v) {
  double eta = 0;
  eos_base::calc_eta_rho(store.n, store.z.data(), 0, T, kRhoPerV / v, eta);
  return eta;
}

// A given volume at or beyond close packing is no state of the fluid (the density
// roots never answer one): at (T, v) the pressure there came back as -1.1e14 Pa
// or 3e12 Pa with "No errors". The segment diameter shrinks as the temperature
// rises, and with it the packing fraction at a volume, so a pair that solves for
// T refuses before its search only what is beyond close packing even at the
// highest temperature of the range, and checks the temperature it found after
// it (nitrogen's 53995.56 mol/m3 is packing 0.56 at 1000 K, its (T, d) pressure
// 1.00906e10 Pa, but beyond 0.74 at its lowest temperature; testing there
// refused its (P, d)).
bool volume_beyond_close_packing(double T, double v, std::string& msg) {
  if (v > 0 && T > 0 && packing_fraction(T, v) >= calc_vrho_module::kClosePackingEta) {
    msg = calc_vrho_module::kBeyondClosePacking;
    return true;
  }
  return false;
}

// A single-phase form answers a liquid or a vapour root: one of positive pressure
// on which the pressure rises with the density. The searches of the forms that
// vary T, v or P run over the equation of state as it stands, through the
// mechanically unstable loop and its negative pressures: propane (T, s) at 200 K
// with an entropy of the wet region answered -700687 Pa (the loop's root of that
// entropy), and a (P, s) liquid beyond the liquid's reach ended on the liquid
// spinodal. Where the root found is not such a state, no root of the form is:
// the request is refused. True when refused (msg set).
bool unstable_root(double T, double P, double v, std::string& msg) {
  if (!(T > 0) || !(v > 0) || T == NA || v == NA) return false;
  double dPdrho = 0;
  calc_p_module::calc_dp_drho(store.n, store.z.data(), T, kRhoPerV / v, dPdrho);
  if (P > 0 && dPdrho > 0) return false;
  msg = tmdstate_1ph::kNoStableRoot;
  return true;
}

// A given value that no state of the fluid's range has is refused before any
// search: a given temperature outside [tlowest, thighest], and a given volume
// larger than the vapour's at (thighest, plowest), the largest volume of the
// range. Without it the searches ran on states beyond what the equation of
// state can hold: sPCP-SAFT ethylene/methanol/ethanol (v, h) at 1e300 m3/kg
// took 2-5 s in the general flash before it refused, and (T, v) at 1e30 m3/kg,
// 973 K answered a liquid (q = 0). True when the request goes on.
bool given_values_in_range(std::string_view pair, double T, double v, std::string& msg) {
  constexpr double kR = 8.31441;
  if ((pair == "Tv" || pair == "Ts") && !range_module::t_in_range(T, msg)) return false;
  if (pair != "Tv" && pair.substr(0, 1) != "v") return true;
  // The vapour of the range's lowest pressure is nearly ideal: a volume below
  // half the ideal gas's needs no root.
  const double ideal = kR * store.thighest / store.plowest;
  if (v <= 0.5 * ideal) return true;
  double v_max = 0;
  std::string vmsg;
  calc_vrho_module::calc_v(store.thighest, store.plowest, 2, v_max, vmsg);
  if (vmsg != kNoErrors) v_max = ideal;
  if (v <= v_max) return true;
  msg = "Input " + std::string(pair) + ": v > v(Tmax,Pmin)";
  return false;
}

// Runs the solver of a request other than "TP" without "ph", or the single-phase
// one; false when the pair is unknown (msg set).
bool dispatch(const Request& r, Entry entry, std::string_view spec, double& T, double& P, double& v, double& u,
              double& h, double& s, double& q, double* x, double* y, std::string& msg) {
  OnePhase* one = nullptr;
  TwoPhase* two = nullptr;
  if (r.one_phase) {
    if (refused_one_phase(r.pair, entry)) {
      msg = refusal(r.pair, entry);
      return false;
    }
    one = one_phase_solver(r);
  } else {
    two = two_phase_solver(r, entry);
  }
  if (one == nullptr && two == nullptr) {
    msg = unknown(spec);
    return false;
  }
  // The single-phase forms keep the temperature range of their pair: a given
  // temperature is tested before the solve (a liquid-root request at 104 K, below
  // propane's 147.9 K, answered a gas-like root, and at 1200 K a state beyond its
  // 1000 K, where (T, P) refuses both), a solved one after it, as below.
  const bool given_t = r.pair[0] == 'T';
  if (one != nullptr && given_t && !range_module::t_in_range(T, msg)) return true;
  const bool given_v = r.pair[0] == 'v' || r.pair[1] == 'v';
  if (given_v && volume_beyond_close_packing(given_t ? T : store.thighest, v, msg)) return true;
  if (one == nullptr && !given_values_in_range(r.pair, T, v, msg)) return true;
  if (one != nullptr) {
    one(T, P, v, u, h, s, msg);
    if (msg == kNoErrors) unstable_root(T, P, v, msg);
  } else
    two(T, P, v, u, h, s, q, x, y, msg);
  // A state outside the fluid's temperature range is refused, as (T, P) refuses
  // it, whether its T was given or solved for: the quality, volume and caloric
  // solvers of a mixture take their brackets from the envelope and the range's
  // pressures, and a pure fluid's (P, q) from its saturation line, none of them
  // from the temperature range (benzene/cyclohexane at 200 K, below its 224.9 K,
  // and benzene's saturated liquid at 11 Pa, 201 K, were answered). A margin for
  // solved temperatures keeps the states at the limits themselves.
  constexpr double kMargin = range_module::kSolvedMargin;
  if (msg == kNoErrors && T != NA && (T < store.tlowest * (1 - kMargin) || T > store.thighest * (1 + kMargin)))
    range_module::t_in_range(T, msg);
  if (msg == kNoErrors && given_v && !given_t && T != NA) volume_beyond_close_packing(T, v, msg);
  return true;
}

// Secondary values of composition c at (T, v).
void secondary(int n, const double* c, double T, double v, double& cv, double& dPdT, double& dPdv, double& d2PdT2,
               double& d2Pdv2, double& d2PdTdv, double& dcvdT) {
  range_module::calc_sectmdprop(n, c, T, kRhoPerV / v, cv, dPdT, dPdv, d2PdT2, d2Pdv2, d2PdTdv, dcvdT);
}

// The phase that `selector` names (1 liquid, 2 vapour) of a state that a solver other
// than (T, P) answered as a whole: v, u, h, s become the phase's. A state with two
// phases, and a saturated state of a quality pair (its incipient phase), has them;
// the (T, P) flash gives the phases itself. x and y are the state's phase compositions.
// Both phases of a state at (T, P) with phase compositions x and y: a pure fluid's
// saturated roots, a mixture's split.
void both_phases(int n, double T, double P, double& q, double* x, double* y, double& vl, double& ul, double& hl,
                 double& sl, double& vv, double& uv, double& hv, double& sv, std::string& msg) {
  if (n == 1) {
    std::string vmsg;
    tmdstate::detail::root_state(1, T, P, vl, ul, hl, sl, msg);
    tmdstate::detail::root_state(2, T, P, vv, uv, hv, sv, vmsg);
    if (msg == kNoErrors) msg = vmsg;
    return;
  }
  tmdstate::detail::split_phases(T, P, x, y, q, vl, ul, hl, sl, vv, uv, hv, sv, msg);
}

void named_phase(const Request& r, int n, double T, double P, double& v, double& u, double& h, double& s, double& q,
                 double* x, double* y, std::string& msg) {
  const bool quality = r.pair == "Pq" || r.pair == "Tq" || r.pair == "vq";
  if (!(q > 0 && q < 1) && !(quality && (q == 0 || q == 1))) return;
  if (n == 1) {
    tmdstate::detail::root_state(r.selector, T, P, v, u, h, s, msg);
    return;
  }
  double vl = 0, ul = 0, hl = 0, sl = 0, vv = 0, uv = 0, hv = 0, sv = 0;
  both_phases(n, T, P, q, x, y, vl, ul, hl, sl, vv, uv, hv, sv, msg);
  const bool liquid = r.selector == 1;
  v = liquid ? vl : vv;
  u = liquid ? ul : uv;
  h = liquid ? hl : hv;
  s = liquid ? sl : sv;
}

struct Saved {
  std::array<double, 3> v{}, u{}, h{}, s{};
};
Saved saved_single, saved_sat;

}  // namespace

void tmdprop(std::string_view spec, int mode, double& T, double& P, double& v, double& u, double& h, double& s,
             double& q, double& cv, double& dPdT, double& dPdv, double& d2PdT2, double& d2Pdv2, double& d2PdTdv,
             double& dcvdT, double* x, double* y, double* lnphi, std::string& msg) {
  msg = kNoErrors;
  const int n = store.n;
  const Request r = parse(spec, Entry::Single);
  bool ran = true;
  calc_a_module::FixedParameters fixed;
  // The flash's searches and ln phi of the feed serve the state's root and ln phi
  // where they are the same computation (nothing in this request writes the
  // store's parameters).
  std::optional<calc_vrho_module::FeedSearches> feed;
  if (r.pair == "TP" && n > 1) feed.emplace();
  if (r.pair == "TP" && !r.one_phase) {
    Saved& sv = saved_single;
    TpSolver* f = r.whole == "TP_new" ? tmdstate::tp_new : tmdstate::tp_ph;
    f(T, P, r.selector, sv.v.data(), sv.u.data(), sv.h.data(), sv.s.data(), q, x, y, msg);
    v = sv.v[0], u = sv.u[0], h = sv.h[0], s = sv.s[0];
  } else {
    ran = dispatch(r, Entry::Single, spec, T, P, v, u, h, s, q, x, y, msg);
  }
  if (ran && msg == kNoErrors) {
    if (!r.one_phase && n > 1) {
      normalise(n, x);
      normalise(n, y);
    }
    // The other solvers answer the whole state: the phase that characters 4-6 name is
    // taken from it (it was the whole state per kilogram of the phase: methane/propane
    // Tq_liq gave 0.0163 m3/kg for a liquid of 0.0020 and a mixture of 0.0222).
    if ((r.selector == 1 || r.selector == 2) && !r.one_phase && r.pair != "TP")
      named_phase(r, n, T, P, v, u, h, s, q, x, y, msg);
    // The phase that characters 4-6 name is the state itself where the state has no
    // other: a pure fluid's (its solvers write no compositions) and the absent phase
    // of a one-phase mixture (composition 0). It has the overall composition, which
    // its secondary values and per-kilogram units need (with 0 the state came back as
    // infinite volumes).
    if (r.selector == 1 || r.selector == 2) {
      double* phase = r.selector == 2 ? y : x;
      double sum = 0;
      for (int i = 0; i < n; ++i) sum += phase[i];
      if (n == 1 || !(sum > 0)) std::copy_n(store.z.data(), n, phase);
    }
    const double* c = r.selector == 2 ? y : r.selector == 1 ? x : store.z.data();
    if (mode == 1 || mode == 3) secondary(n, c, T, v, cv, dPdT, dPdv, d2PdT2, d2Pdv2, d2PdTdv, dcvdT);
    if (mode == 2 || mode == 3) calc_lnphi_module::calc_lnphi_tprho(n, c, T, P, kRhoPerV / v, lnphi);
  }
  // Per kilogram of the phase that characters 4-6 name, whatever the length.
  const std::string_view sel = spec.size() >= 6 ? spec.substr(3, 3) : std::string_view();
  const double* c = sel == "vap" ? y : sel == "liq" ? x : store.z.data();
  const double f = per_kg(n, c);
  if (T != NA) T -= 273.15;
  P = times(P, 1e-5);
  v = times(v, f);
  u = times(u, f / 1000);
  h = times(h, f / 1000);
  s = times(s, f / 1000);
  cv = times(cv, f / 1000);
  dPdv = times(dPdv, 1 / f);
  d2PdTdv = times(d2PdTdv, 1 / f);
  d2Pdv2 = times(d2Pdv2, 1 / (f * f));
  dcvdT = times(dcvdT, f);
}

}  // namespace pcp_saft

namespace pcp_saft {

void tmdprop_allphase(std::string_view spec, int mode, double& T, double& P, double* v, double* u, double* h,
                      double* s, double* q, double* cv, double* dPdT, double* dPdv, double* d2PdT2, double* d2Pdv2,
                      double* d2PdTdv, double* dcvdT, double* x, double* y, double* lnphi, std::string& msg) {
  const int n = store.n;
  const double* z = store.z.data();
  std::copy_n(z, n, x);
  std::copy_n(z, n, y);
  for (int k = 0; k < 3; ++k) {
    if (k > 0) v[k] = u[k] = h[k] = s[k] = q[k] = NA;
    cv[k] = dPdT[k] = dPdv[k] = d2PdT2[k] = d2Pdv2[k] = d2PdTdv[k] = dcvdT[k] = NA;
  }
  msg = kNoErrors;
  const Request r = parse(spec, Entry::AllPhase);
  bool ran = true;
  if (r.pair == "TP" && !r.one_phase) {
    TpSolver* f = r.whole == "TP_new" ? tmdstate::tp_new : tmdstate::tp_ph;
    f(T, P, r.selector, v, u, h, s, q[0], x, y, msg);
  } else {
    ran = dispatch(r, Entry::AllPhase, spec, T, P, v[0], u[0], h[0], s[0], q[0], x, y, msg);
  }
  const bool two = q[0] > 0.0 && q[0] < 1.0;
  std::array<bool, 3> computed{};
  if (ran && msg == kNoErrors) {
    if (!r.one_phase && q[0] >= 0.0 && q[0] <= 1.0) {
      normalise(n, x);
      normalise(n, y);
    }
    // The (T, P) flash fills the phases itself; the other solvers answer the state as a
    // whole, and its phases come from the split (they stayed -8888.8 for Tq, Pq, Ph ...).
    if (r.selector == 3 && two && r.pair != "TP" && !r.one_phase)
      both_phases(n, T, P, q[0], x, y, v[2], u[2], h[2], s[2], v[1], u[1], h[1], s[1], msg);
    // Element k at composition c; an element without a volume stays -8888.8.
    auto element = [&](int k, const double* c) {
      if (v[k] == NA) return;
      computed[k] = mode == 1 || mode == 3;
      if (mode == 1 || mode == 3)
        secondary(n, c, T, v[k], cv[k], dPdT[k], dPdv[k], d2PdT2[k], d2Pdv2[k], d2PdTdv[k], dcvdT[k]);
      if (mode == 2 || mode == 3) calc_lnphi_module::calc_lnphi_tprho(n, c, T, P, kRhoPerV / v[k], lnphi + n * k);
    };
    if (mode >= 1) {
      if (r.selector == 3 && two) {
        element(1, y);
        element(2, x);
      } else {
        element(0, !two ? z : r.selector == 2 ? y : r.selector == 1 ? x : z);
      }
    }
  }
  const std::string_view sel = spec.size() >= 6 ? spec.substr(3, 3) : std::string_view();
  const double f0 = per_kg(n, sel == "vap" ? y : sel == "liq" ? x : z);
  const double fk[3] = {f0, per_kg(n, y), per_kg(n, x)};
  if (T != NA) T -= 273.15;
  P = times(P, 1e-5);
  for (int k = 0; k < 3; ++k) {
    if (k > 0 && !(r.selector == 3 && two)) continue;
    const double f = fk[k];
    v[k] = times(v[k], f);
    u[k] = times(u[k], f / 1000);
    h[k] = times(h[k], f / 1000);
    s[k] = times(s[k], f / 1000);
    if (!computed[k]) continue;
    cv[k] = times(cv[k], f / 1000);
    dPdv[k] = times(dPdv[k], 1 / f);
    d2PdTdv[k] = times(d2PdTdv[k], 1 / f);
    d2Pdv2[k] = times(d2Pdv2[k], 1 / (f * f));
    dcvdT[k] = times(dcvdT[k], f);
  }
}

void tmdpropsat(std::string_view spec, double& T, double& P, double& v, double& h, double& s, double& u, double& q,
                double* x, double* y, double& v_liq, double& v_vap, double& h_liq, double& h_vap, double& s_liq,
                double& s_vap, double& u_liq, double& u_vap, std::string& msg) {
  const int n = store.n;
  const double* z = store.z.data();
  std::copy_n(z, n, x);
  std::copy_n(z, n, y);
  msg = kNoErrors;
  const Request r = parse(spec, Entry::Sat);
  bool ran = true;
  if (r.pair == "TP" && !r.one_phase) {
    Saved& sv = saved_sat;
    TpSolver* f = r.whole == "TP_new" ? tmdstate::tp_new : tmdstate::tp_ph;
    f(T, P, 3, sv.v.data(), sv.u.data(), sv.h.data(), sv.s.data(), q, x, y, msg);
    v = sv.v[0], u = sv.u[0], h = sv.h[0], s = sv.s[0];
    v_liq = sv.v[2], u_liq = sv.u[2], h_liq = sv.h[2], s_liq = sv.s[2];
    v_vap = sv.v[1], u_vap = sv.u[1], h_vap = sv.h[1], s_vap = sv.s[1];
    if (q <= 0.0 || q >= 1.0) v_liq = u_liq = h_liq = s_liq = v_vap = u_vap = h_vap = s_vap = NA;
  } else {
    ran = dispatch(r, Entry::Sat, spec, T, P, v, u, h, s, q, x, y, msg);
  }
  if (ran && msg == kNoErrors && !r.one_phase) {
    normalise(n, x);
    normalise(n, y);
    // The other solvers answer the state as a whole: a two-phase state's phases come
    // from the split, as (T, P) gives them (they were not written for Tq, Pq, Ph ...).
    if (r.pair != "TP" && q > 0.0 && q < 1.0)
      both_phases(n, T, P, q, x, y, v_liq, u_liq, h_liq, s_liq, v_vap, u_vap, h_vap, s_vap, msg);
  }
  const double f = per_kg(n, z), fl = per_kg(n, x), fv = per_kg(n, y);
  if (T != NA) T -= 273.15;
  P = times(P, 1e-5);
  v = times(v, f);
  h = times(h, f / 1000);
  s = times(s, f / 1000);
  u = times(u, f / 1000);
  v_liq = times(v_liq, fl);
  h_liq = times(h_liq, fl / 1000);
  s_liq = times(s_liq, fl / 1000);
  u_liq = times(u_liq, fl / 1000);
  v_vap = times(v_vap, fv);
  h_vap = times(h_vap, fv / 1000);
  s_vap = times(s_vap, fv / 1000);
  u_vap = times(u_vap, fv / 1000);
}

}  // namespace pcp_saft

namespace {

// The caller's specifier as the library's six characters (blank-padded or cut).
std::string six(const char* spec, std::size_t spec_len) {
  std::string s(spec, std::min<std::size_t>(spec_len, 6));
  s.resize(6, ' ');
  return s;
}


}  // namespace

ENTHALPIX_EXPORT void pcps_tmdprop(const char* spec, const int* mode, double* T, double* P, double* v, double* u,
                                   double* h, double* s, double* q, double* cv, double* dPdT, double* dPdv,
                                   double* d2PdT2, double* d2Pdv2, double* d2PdTdv, double* dcvdT, double* x, double* y,
                                   double* lnphi, char* msg, std::size_t spec_len, std::size_t msg_len) {
  pcp_saft::envelope_for_request();
  pcp_saft::guarded(msg, msg_len, [&](std::string& text) {
    pcp_saft::tmdprop(six(spec, spec_len), *mode, *T, *P, *v, *u, *h, *s, *q, *cv, *dPdT, *dPdv, *d2PdT2, *d2Pdv2,
                      *d2PdTdv, *dcvdT, x, y, lnphi, text);
  });
}

ENTHALPIX_EXPORT void pcps_tmdprop_allphase(const char* spec, const int* mode, double* T, double* P, double* v,
                                            double* u, double* h, double* s, double* q, double* cv, double* dPdT,
                                            double* dPdv, double* d2PdT2, double* d2Pdv2, double* d2PdTdv,
                                            double* dcvdT, double* x, double* y, double* lnphi, char* msg,
                                            std::size_t spec_len, std::size_t msg_len) {
  pcp_saft::envelope_for_request();
  pcp_saft::guarded(msg, msg_len, [&](std::string& text) {
    pcp_saft::tmdprop_allphase(six(spec, spec_len), *mode, *T, *P, v, u, h, s, q, cv, dPdT, dPdv, d2PdT2, d2Pdv2,
                               d2PdTdv, dcvdT, x, y, lnphi, text);
  });
}

ENTHALPIX_EXPORT void pcps_tmdpropsat(const char* spec, double* T, double* P, double* v, double* h, double* s,
                                      double* u, double* q, double* x, double* y, double* v_liq, double* v_vap,
                                      double* h_liq, double* h_vap, double* s_liq, double* s_vap, double* u_liq,
                                      double* u_vap, char* msg, std::size_t spec_len, std::size_t msg_len) {
  pcp_saft::envelope_for_request();
  pcp_saft::guarded(msg, msg_len, [&](std::string& text) {
    pcp_saft::tmdpropsat(six(spec, spec_len), *T, *P, *v, *h, *s, *u, *q, x, y, *v_liq, *v_vap, *h_liq, *h_vap,
                         *s_liq, *s_vap, *u_liq, *u_vap, text);
  });
}
