// Derived quantities from the primary properties and pressure derivatives of the
// selected model, for one-phase states and two-phase states of pure fluids.
#include "core/interface/derivative.hpp"

#include <array>
#include <cmath>
#include <string>

#include "common/textfield.hpp"
#include "core/adapters/frame.hpp"
#include "core/interface/base.hpp"
#include "core/interface/dispatch_detail.hpp"
#include "core/interface/derivative_formulas.hpp"
#include "core/interface/request_common.hpp"
#include "core/interface/state.hpp"

namespace enthalpix_derivative {

namespace {

using common::NA;
using enthalpix_base::Model;
using enthalpix_base::selection;

constexpr std::size_t kPrivateLen = 80;

bool ok(const char* msg, std::size_t len) { return adapter_frame::is_no_errors(msg, len); }

std::string_view text(const char* p, std::size_t n) { return (p == nullptr) ? std::string_view() : std::string_view(p, n); }

// A model of look-up tables answers the derived quantities from its table.
bool served_by_tables() { return enthalpix_base::detail::roles(selection.alias_model).flags.tables; }
// A model whose property set carries no pressure derivatives (IF97).
bool no_pressure_derivatives() {
  return adapter_frame::has_trait(selection.alias_model, adapter_frame::trait::no_pressure_derivatives);
}

double ask(const char* spec, const double* in1, const double* in2, std::string_view name, char* msg,
           std::size_t spec_len, std::size_t msg_len) {
  return enthalpix_base::calculate(spec, in1, in2, name.data(), msg, spec_len, name.size(), msg_len);
}

// Scratch of the property-set calls: compositions and values these routines do not use.
struct Scratch {
  std::array<double, enthalpix_base::max_components> x{};
  std::array<double, enthalpix_base::max_components> y{};
};
Scratch scratch;

// A complete state of the model through the property-set dispatch.
struct State {
  double P = NA, T = NA, v = NA, d = NA, h = NA, s = NA, u = NA, q = NA, cv = NA;
  double D[6] = {NA, NA, NA, NA, NA, NA};
  double eta = NA, lambda = NA, extra = NA;
};

// Derivatives start out not available: a model that supplies none leaves them so.
State all_state(const char* spec, double in1, double in2, char* msg, std::size_t spec_len, std::size_t msg_len,
                bool reduced = false) {
  State st;
  using Fn = void(const adapter_frame::InputPair&, const double*, const double*, double*, double*, double*, double*,
                  double*, double*, double*, double*, double*, double*, double*, double*, double*, double*, double*,
                  double*, double*, double*, double*, double*, char*, std::size_t);
  Fn* fn = reduced ? static_cast<Fn*>(enthalpix_base::allthermophyssu2) : static_cast<Fn*>(enthalpix_base::allthermophys);
  fn(adapter_frame::parse_pair(spec, spec_len), &in1, &in2, &st.P, &st.T, &st.v, &st.d, &st.h, &st.s, &st.u, &st.q,
     scratch.x.data(), scratch.y.data(), &st.cv, &st.D[0], &st.D[1], &st.D[2], &st.D[3], &st.D[4], &st.D[5], &st.eta,
     &st.lambda, &st.extra, msg, msg_len);
  return st;
}

// What the derived set of a state is formed from: its property set's values.
struct StateValues {
  double P, T, v, d, q, cv;
  double D[6];
};

// The derived set of a state, cv as the set holds it (the two-phase cv of a pure fluid).
struct Derived {
  double cv = NA, cp = NA, c = NA, alpha = NA, beta = NA, chi = NA, fi = NA, ksi = NA, psi = NA, zeta = NA,
         theta = NA, kappa = NA, gamma = NA;
};

SatPhase sat_from_state(const State& st, double T_K) {
  SatPhase ph;
  ph.v = st.v;
  ph.s = st.s;
  ph.cp = cp_1ph(T_K, st.cv, st.D[0], st.D[1]);
  ph.u = st.u;
  for (int i = 0; i < 6; ++i) ph.D[i] = st.D[i];
  return ph;
}

// The saturated liquid (quality 0) and vapour (1) at T through the property-set
// dispatch; the caller's message receives the dispatcher's. Every two-phase branch takes
// them so: fetched one value at a time through the single-property routing, they failed
// where a model answers the quality pairs' caloric values only in its property set
// (Polygas: h, s, u of "Tq" at a quality other than 1), and cost ten state evaluations
// for two.
void sat_by_sets(double T, SatPhase& liq, SatPhase& vap, char* msg, std::size_t msg_len, bool reduced = false) {
  const double T_K = T + 273.15;
  State l = all_state("Tq", T, 0.0, msg, 2, msg_len, reduced);
  State v = all_state("Tq", T, 1.0, msg, 2, msg_len, reduced);
  liq = sat_from_state(l, T_K);
  vap = sat_from_state(v, T_K);
}

void write_na(std::initializer_list<double*> outs) {
  for (double* p : outs) *p = NA;
}

// A model without pressure derivatives (IF97): a single request for a quantity that needs
// them (alpha, beta, zeta, gamma, ksi, psi, theta, kappa) is refused with "IF97: calculation
// of <Name> not available.", never answered -8888.8 with "No errors"; chi and fi need only
// T, P and v and are answered.
void not_available_for_model(char* msg, std::size_t msg_len, std::string_view what) {
  std::string m = selection.modelname;
  m += ": calculation of ";
  m += what;
  m += " not available.";
  common::fassign(msg, msg_len, m);
}

}  // namespace

// A fluid without heat capacities or pressure derivatives (Kova's moist air) has none of the
// derived quantities that need them at any state: a request is refused by name in the model's
// words, never answered -8888.8 with "No errors".
bool refused_for_fluid(std::string_view symbol, char* msg, std::size_t msg_len) {
  const auto refuses = enthalpix_base::detail::roles(selection.alias_model).flags.refuses_derived;
  return refuses != nullptr && refuses(symbol, msg, msg_len);
}

bool is_one_phase(std::string_view spec, double q) {
  if (q < 1e-8 || q > 0.99999999) return true;
  if (spec.size() >= 6) {
    // A phase the model answered (a model that ignores the suffix answered the whole state).
    const adapter_frame::InputPair pair = adapter_frame::parse_pair(spec);
    if (enthalpix_main::detail::phase_suffix(pair) != 0) return true;
    if (pair.single_phase &&
        enthalpix_base::detail::roles(enthalpix_base::selection.alias_model).flags.answers_single_phase)
      return true;
  }
  return false;
}

// Whether the selected fluid is a mixture: more than one component as the caller gave
// them, or a mixture record (a Cubix or freeCubix binary) selected by its one name. The
// two-phase formulas of a pure fluid hold for neither.
bool mixture_selected() { return selection.ncmps > 1 || selection.record_ncmp > 1; }

OnePhase one_phase(double P, double T, double v, double d, double cv, const double D[6]) {
  if (unstable_1ph(cv, D[1])) return OnePhase{NA, NA, NA, NA, NA, NA, NA, NA, NA, NA, NA, NA};
  OnePhase r;
  const double T_K = kelvin(T);
  const double P_Pa = pa(P);
  r.cp = cp_1ph(T_K, cv, D[0], D[1]);
  r.c = c_1ph(r.cp, cv, v, D[1]);
  r.zeta = zeta_1ph(P_Pa, T_K, cv, D[0]);
  r.gamma = gamma_1ph(T_K, v, r.c, cv, D[0], D[2], D[3], D[4], D[5]);
  r.beta = beta_1ph(cv, D[0]);
  r.theta = theta_1ph(v, D[0], D[1]);
  r.kappa = kappa_1ph(v, D[1]);
  r.alpha = alpha_of(r.c, v, P_Pa, r.beta);
  r.chi = chi_of(P_Pa, v, T_K);
  r.fi = fi_of(T_K);
  r.ksi = ksi_of(r.beta, d, r.alpha, P_Pa);
  r.psi = psi_of(r.ksi, r.beta, d);
  return r;
}

TwoPhase two_phase(double P, double T, double v, double q, const SatPhase& liq, const SatPhase& vap) {
  TwoPhase r{NA, NA, NA, NA, NA, NA};
  const double T_K = kelvin(T);
  const double P_Pa = pa(P);
  auto J = [](double x) { return unavailable(x) ? NA : 1000.0 * x; };
  const double sV = J(vap.s), sL = J(liq.s), cpV = J(vap.cp), cpL = J(liq.cp);
  const double* DV = vap.D;
  const double* DL = liq.D;

  const double S = dpdt_sat(vap.v, liq.v, sV, sL);
  r.S = S;
  const double dvdpV = dvdp(DV[0], DV[1], S), dvdpL = dvdp(DL[0], DL[1], S);
  const double dsdpV = dsdp(T_K, cpV, DV[0], DV[1], S), dsdpL = dsdp(T_K, cpL, DL[0], DL[1], S);
  const double dxdps = dxdp_s(q, sV, sL, dsdpV, dsdpL);
  const double S2 = d2pdt2_sat(vap.v, liq.v, S, dsdpV, dsdpL, dvdpV, dvdpL);
  const double d2vV = d2vdp2(DV[0], DV[1], S, dvdpV, DV[2], DV[3], DV[4], S2);
  const double d2vL = d2vdp2(DL[0], DL[1], S, dvdpL, DL[2], DL[3], DL[4], S2);
  const double d2x = d2xdp2_s(q, T_K, sV, sL, cpV, cpL, DV[0], DL[0], DV[1], DL[1], S, dvdpV, dvdpL, dsdpV, dsdpL,
                              dxdps, S2, DV[2], DL[2], DV[3], DL[3], DV[4], DL[4], DV[5], DL[5]);

  r.c = calc_c_2f(q, v, vap.v, liq.v, dxdps, dvdpV, dvdpL);
  r.beta = calc_beta_2f(q, T_K, P_Pa, vap.v, liq.v, cpV, cpL, DV[0], DL[0], DV[1], DL[1], S, dvdpV, dvdpL, vap.u,
                        liq.u);
  if (!any_unavailable({P_Pa, r.beta, r.c, v, S}) && v != 0.0 && S != 0.0)
    r.zeta = finite_or_na((P_Pa * r.beta - r.c * r.c / (v * v)) / S);
  if (!any_unavailable({r.c, v, d2vL, d2vV, q, dvdpV, dvdpL, dxdps, d2x}) && v != 0.0) {
    const double c2 = r.c * r.c;
    r.gamma = finite_or_na(c2 * c2 / (2.0 * v * v * v) *
                           (d2vL + q * (d2vV - d2vL) + 2.0 * (dvdpV - dvdpL) * dxdps + (vap.v - liq.v) * d2x));
  }
  if (!any_unavailable({S, r.beta}) && r.beta != 0.0) r.cv = finite_or_na(S / r.beta / 1000.0);
  return r;
}

namespace {

// The derived set of a state as its property set holds it, in the state's phase: the
// one-phase formulas; for two phases of a pure fluid those of its saturated liquid and
// vapour at the state's temperature (their property sets; the caller's message takes
// theirs); for two phases of a mixture none (nor its cv: the models' cv of such a state
// is that of one homogeneous phase of the feed at the overall volume, or 0, not the
// mixture's: methane/propane at 8.5 bar, -81 C gave 1.14 kJ/(kg K) where du/dT at
// constant v is 2.35).
Derived derived_set(std::string_view spec, const StateValues& s, char* msg, std::size_t msg_len) {
  Derived r;
  r.cv = s.cv;
  if (is_one_phase(spec, s.q)) {
    const OnePhase o = one_phase(s.P, s.T, s.v, s.d, s.cv, s.D);
    r.cp = o.cp;
    r.c = o.c;
    r.alpha = o.alpha;
    r.beta = o.beta;
    r.chi = o.chi;
    r.fi = o.fi;
    r.ksi = o.ksi;
    r.psi = o.psi;
    r.zeta = o.zeta;
    r.theta = o.theta;
    r.kappa = o.kappa;
    r.gamma = o.gamma;
    return r;
  }
  r.cv = NA;
  if (mixture_selected()) return r;

  SatPhase liq, vap;
  sat_by_sets(s.T, liq, vap, msg, msg_len);
  const TwoPhase tp = two_phase(s.P, s.T, s.v, s.q, liq, vap);
  r.c = tp.c;
  r.beta = tp.beta;
  r.zeta = tp.zeta;
  r.gamma = tp.gamma;
  r.cv = tp.cv;
  const double T_K = kelvin(s.T), P_Pa = pa(s.P);
  r.alpha = alpha_of(r.c, s.v, P_Pa, r.beta);
  r.chi = chi_of(P_Pa, s.v, T_K);
  r.fi = fi_of(T_K);
  r.ksi = ksi_of(r.beta, s.d, r.alpha, P_Pa);
  r.psi = psi_of(r.ksi, r.beta, s.d);
  return r;
}

// One evaluation of a request's state: its property set, and the derived set of it. The
// single quantities take their values from here, so that each is the value the property
// sets (allprops, calcprop) hold for the state. False, with the model's message, when
// the state has no property set; a failure of the saturated phases leaves their message.
bool evaluate(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
              std::size_t msg_len, State& st, Derived& r) {
  st = all_state(spec, *in1, *in2, msg, spec_len, msg_len);
  // The one model answer after which the property sets go on with the state alone (its
  // derivatives missing): cv as the model gave it, the rest not available.
  if (enthalpix_main::detail::exact_model_answer(msg, msg_len)) {
    common::fassign(msg, msg_len, adapter_frame::no_errors);
    r = Derived{};
    r.cv = st.cv;
    return true;
  }
  if (!ok(msg, msg_len)) return false;
  r = derived_set(text(spec, spec_len), {st.P, st.T, st.v, st.d, st.q, st.cv, {st.D[0], st.D[1], st.D[2], st.D[3],
                                                                              st.D[4], st.D[5]}},
                  msg, msg_len);
  return true;
}

// A derived quantity of a request's state (the member of the set), -8888.8 with the
// message when the evaluation failed.
double derived(double Derived::*which, const char* spec, const double* in1, const double* in2, char* msg,
               std::size_t spec_len, std::size_t msg_len) {
  State st;
  Derived r;
  if (!evaluate(spec, in1, in2, msg, spec_len, msg_len, st, r) || !ok(msg, msg_len)) return NA;
  return r.*which;
}

// chi and fi of a request's state need only T, P and v: a single request answers them in
// every state that has them (two phases of a mixture and a model without pressure
// derivatives included), except a one-phase state that no fluid can have.
template <class F>
double from_T_P_v(F formula, const char* spec, const double* in1, const double* in2, char* msg,
                  std::size_t spec_len, std::size_t msg_len) {
  const State st = all_state(spec, *in1, *in2, msg, spec_len, msg_len);
  if (enthalpix_main::detail::exact_model_answer(msg, msg_len)) common::fassign(msg, msg_len, adapter_frame::no_errors);
  if (!ok(msg, msg_len)) return NA;
  if (is_one_phase(text(spec, spec_len), st.q) && unstable_1ph(st.cv, st.D[1])) return NA;
  return formula(pa(st.P), st.v, kelvin(st.T));
}

}  // namespace

// ---- property sets ------------------------------------------------------------------

void allderivative(const char* spec, const double* in1, const double* in2, const double* P, const double* T,
                   const double* v, const double* d, const double* q, double* cv, const double* dP_dT,
                   const double* dP_dv, const double* d2P_dT2, const double* d2P_dv2, const double* d2P_dTdv,
                   const double* dCv_dT, double* cp, double* c, double* alpha, double* beta, double* chi, double* fi,
                   double* ksi, double* psi, double* zeta, double* theta, double* kappa, double* gamma, char* msg,
                   std::size_t spec_len, std::size_t msg_len) {
  if (!ok(msg, msg_len)) return;

  if (served_by_tables()) {
    *cp = ask(spec, in1, in2, "cp", msg, spec_len, msg_len);
    *c = ask(spec, in1, in2, "c", msg, spec_len, msg_len);
    *alpha = ask(spec, in1, in2, "alpha", msg, spec_len, msg_len);
    *beta = ask(spec, in1, in2, "beta", msg, spec_len, msg_len);
    *chi = ask(spec, in1, in2, "chi", msg, spec_len, msg_len);
    *fi = ask(spec, in1, in2, "phi", msg, spec_len, msg_len);
    *ksi = ask(spec, in1, in2, "ksi", msg, spec_len, msg_len);
    *psi = ask(spec, in1, in2, "psi", msg, spec_len, msg_len);
    *zeta = ask(spec, in1, in2, "zeta", msg, spec_len, msg_len);
    *theta = ask(spec, in1, in2, "theta", msg, spec_len, msg_len);
    *kappa = ask(spec, in1, in2, "kappa", msg, spec_len, msg_len);
    *gamma = ask(spec, in1, in2, "gamma", msg, spec_len, msg_len);
    return;
  }
  if (no_pressure_derivatives()) {
    // The model delivers no pressure derivatives: only cp and c are its own.
    *cp = ask(spec, in1, in2, "cp", msg, spec_len, msg_len);
    *c = ask(spec, in1, in2, "c", msg, spec_len, msg_len);
    write_na({alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, gamma});
    return;
  }

  const Derived r = derived_set(text(spec, spec_len), {*P, *T, *v, *d, *q, *cv, {*dP_dT, *dP_dv, *d2P_dT2, *d2P_dv2,
                                                                         *d2P_dTdv, *dCv_dT}},
                                msg, msg_len);
  *cv = r.cv;
  *cp = r.cp;
  *c = r.c;
  *alpha = r.alpha;
  *beta = r.beta;
  *chi = r.chi;
  *fi = r.fi;
  *ksi = r.ksi;
  *psi = r.psi;
  *zeta = r.zeta;
  *theta = r.theta;
  *kappa = r.kappa;
  *gamma = r.gamma;
}

void allderivativesu2(const char* spec, const double* in1, const double* in2, const double* P, const double* T,
                      const double* v, const double* q, double* cv, const double* dP_dT, const double* dP_dv,
                      double* c, double* alpha, double* beta, char* msg, std::size_t spec_len, std::size_t msg_len) {
  if (!ok(msg, msg_len)) return;
  if (no_pressure_derivatives()) {
    *c = ask(spec, in1, in2, "c", msg, spec_len, msg_len);
    write_na({alpha, beta});
    return;
  }
  const double T_K = kelvin(*T), P_Pa = pa(*P);
  if (is_one_phase(text(spec, spec_len), *q)) {
    if (unstable_1ph(*cv, *dP_dv)) {
      write_na({c, alpha, beta});
      return;
    }
    const double cp = cp_1ph(T_K, *cv, *dP_dT, *dP_dv);
    *c = c_1ph(cp, *cv, *v, *dP_dv);
    *beta = beta_1ph(*cv, *dP_dT);
  } else if (mixture_selected()) {
    write_na({cv, c, alpha, beta});
    return;
  } else {
    SatPhase liq, vap;
    sat_by_sets(*T, liq, vap, msg, msg_len, /*reduced=*/true);
    const TwoPhase tp = two_phase(*P, *T, *v, *q, liq, vap);
    *c = tp.c;
    *beta = tp.beta;
    *cv = tp.cv;
  }
  *alpha = alpha_of(*c, *v, P_Pa, *beta);
}

void allderivativeqor(const char* spec, const double* in1, const double* in2, const double* P, const double* T,
                      const double* v, const double* q, double* cv, const double* dP_dT, const double* dP_dv,
                      double* cp, double* c, double* alpha, double* beta, double* zeta, char* msg,
                      std::size_t spec_len, std::size_t msg_len) {
  if (!ok(msg, msg_len)) return;
  if (no_pressure_derivatives()) {
    *cp = ask(spec, in1, in2, "cp", msg, spec_len, msg_len);
    *c = ask(spec, in1, in2, "c", msg, spec_len, msg_len);
    write_na({alpha, beta, zeta});
    return;
  }
  const double T_K = kelvin(*T), P_Pa = pa(*P);
  // A "liq" or "vap" state is that one phase, as in the other property sets (tested on q
  // alone it got the two-phase mixture's values: a liquid's c 10 m/s for 718).
  if (is_one_phase(text(spec, spec_len), *q)) {
    if (unstable_1ph(*cv, *dP_dv)) {
      write_na({cp, c, alpha, beta, zeta});
      return;
    }
    *cp = cp_1ph(T_K, *cv, *dP_dT, *dP_dv);
    *c = c_1ph(*cp, *cv, *v, *dP_dv);
    *beta = beta_1ph(*cv, *dP_dT);
    *zeta = zeta_1ph(P_Pa, T_K, *cv, *dP_dT);
  } else if (mixture_selected()) {
    write_na({cv, cp, c, alpha, beta, zeta});
    return;
  } else {
    SatPhase liq, vap;
    sat_by_sets(*T, liq, vap, msg, msg_len);
    const TwoPhase tp = two_phase(*P, *T, *v, *q, liq, vap);
    *cp = NA;
    *c = tp.c;
    *beta = tp.beta;
    *cv = tp.cv;
    *zeta = tp.zeta;
  }
  *alpha = alpha_of(*c, *v, P_Pa, *beta);
}

// ---- single quantities ----------------------------------------------------------------
// Each is its member of the derived set of one evaluation of the request's state. A model
// of look-up tables answers each by name; a model without pressure derivatives answers
// cp, cv and c by name and refuses what needs the derivatives.

double ex_heatcapp(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                   std::size_t msg_len) {
  if (refused_for_fluid("cp", msg, msg_len)) return NA;
  if (served_by_tables() || no_pressure_derivatives()) return ask(spec, in1, in2, "cp", msg, spec_len, msg_len);
  return derived(&Derived::cp, spec, in1, in2, msg, spec_len, msg_len);
}

double ex_heatcapv(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                   std::size_t msg_len) {
  if (refused_for_fluid("cv", msg, msg_len)) return NA;
  if (served_by_tables() || no_pressure_derivatives()) return ask(spec, in1, in2, "cv", msg, spec_len, msg_len);
  return derived(&Derived::cv, spec, in1, in2, msg, spec_len, msg_len);
}

double ex_soundspeed(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                     std::size_t msg_len) {
  if (refused_for_fluid("c", msg, msg_len)) return NA;
  if (served_by_tables() || no_pressure_derivatives()) return ask(spec, in1, in2, "c", msg, spec_len, msg_len);
  return derived(&Derived::c, spec, in1, in2, msg, spec_len, msg_len);
}

namespace {

// A quantity formed from the pressure derivatives (its symbol `table_name`): refused for a
// fluid that has none, by name from a model of look-up tables, refused for a model without
// them, else its member of the derived set.
double needs_derivatives(double Derived::*which, std::string_view table_name, std::string_view refusal_name,
                         const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                         std::size_t msg_len) {
  if (refused_for_fluid(table_name, msg, msg_len)) return NA;
  if (served_by_tables()) return ask(spec, in1, in2, table_name, msg, spec_len, msg_len);
  if (no_pressure_derivatives()) {
    not_available_for_model(msg, msg_len, refusal_name);
    return NA;
  }
  return derived(which, spec, in1, in2, msg, spec_len, msg_len);
}

}  // namespace

double ex_alpha(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                std::size_t msg_len) {
  return needs_derivatives(&Derived::alpha, "alpha", "Alpha", spec, in1, in2, msg, spec_len, msg_len);
}

double ex_beta(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
               std::size_t msg_len) {
  return needs_derivatives(&Derived::beta, "beta", "Beta", spec, in1, in2, msg, spec_len, msg_len);
}

double ex_chi(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
              std::size_t msg_len) {
  if (refused_for_fluid("chi", msg, msg_len)) return NA;
  if (served_by_tables()) return ask(spec, in1, in2, "chi", msg, spec_len, msg_len);
  return from_T_P_v(chi_of, spec, in1, in2, msg, spec_len, msg_len);
}

double ex_fi(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
             std::size_t msg_len) {
  if (refused_for_fluid("fi", msg, msg_len)) return NA;
  if (served_by_tables()) return ask(spec, in1, in2, "phi", msg, spec_len, msg_len);
  return from_T_P_v([](double, double, double T_K) { return fi_of(T_K); }, spec, in1, in2, msg, spec_len, msg_len);
}

double ex_ksi(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
              std::size_t msg_len) {
  return needs_derivatives(&Derived::ksi, "ksi", "Ksi", spec, in1, in2, msg, spec_len, msg_len);
}

double ex_psi(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
              std::size_t msg_len) {
  return needs_derivatives(&Derived::psi, "psi", "Psi", spec, in1, in2, msg, spec_len, msg_len);
}

double ex_zeta(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
               std::size_t msg_len) {
  return needs_derivatives(&Derived::zeta, "zeta", "Zeta", spec, in1, in2, msg, spec_len, msg_len);
}

double ex_theta(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                std::size_t msg_len) {
  return needs_derivatives(&Derived::theta, "theta", "Theta", spec, in1, in2, msg, spec_len, msg_len);
}

double ex_kappa(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                std::size_t msg_len) {
  return needs_derivatives(&Derived::kappa, "kappa", "Kappa", spec, in1, in2, msg, spec_len, msg_len);
}

double ex_gamma(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                std::size_t msg_len) {
  return needs_derivatives(&Derived::gamma, "gamma", "Gamma", spec, in1, in2, msg, spec_len, msg_len);
}

}  // namespace enthalpix_derivative
