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
#include "core/interface/thermo.hpp"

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

// Whether the state of a request is a one-phase state that no fluid can have (see
// unstable_1ph), asked through a private message: the caller's keeps what the request's own
// evaluations wrote.
bool unstable_request(const char* spec, const double* in1, const double* in2, std::size_t spec_len) {
  char priv[kPrivateLen];
  common::fassign(priv, kPrivateLen, adapter_frame::no_errors);
  const State st = all_state(spec, *in1, *in2, priv, spec_len, kPrivateLen);
  return ok(priv, kPrivateLen) && is_one_phase(text(spec, spec_len), st.q) && unstable_1ph(st.cv, st.D[1]);
}

// IF97 delivers no pressure derivatives: a single request for a quantity that needs them
// (alpha, beta, zeta, gamma, ksi, psi, theta, kappa) is refused with "IF97: calculation of
// <Name> not available.", never answered -8888.8 with "No errors"; chi and fi need only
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

  const double D[6] = {*dP_dT, *dP_dv, *d2P_dT2, *d2P_dv2, *d2P_dTdv, *dCv_dT};
  if (is_one_phase(text(spec, spec_len), *q)) {
    const OnePhase r = one_phase(*P, *T, *v, *d, *cv, D);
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
    return;
  }
  if (mixture_selected()) {
    // Two phases of a mixture: the pure-fluid formulas do not hold, and the models' cv of
    // such a state is that of one homogeneous phase of the feed at the overall volume (or 0),
    // not the mixture's (methane/propane at 8.5 bar, -81 C: 1.14 kJ/(kg K) where du/dT at
    // constant v is 2.35).
    write_na({cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, gamma});
    return;
  }

  SatPhase liq, vap;
  sat_by_sets(*T, liq, vap, msg, msg_len);
  const TwoPhase tp = two_phase(*P, *T, *v, *q, liq, vap);
  *c = tp.c;
  *beta = tp.beta;
  *zeta = tp.zeta;
  *gamma = tp.gamma;
  *cv = tp.cv;
  write_na({cp, theta, kappa});

  const double T_K = kelvin(*T), P_Pa = pa(*P);
  *alpha = alpha_of(*c, *v, P_Pa, *beta);
  *chi = chi_of(P_Pa, *v, T_K);
  *fi = fi_of(T_K);
  *ksi = ksi_of(*beta, *d, *alpha, P_Pa);
  *psi = psi_of(*ksi, *beta, *d);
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

double ex_heatcapp(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                   std::size_t msg_len) {
  if (refused_for_fluid("cp", msg, msg_len)) return NA;
  if (served_by_tables() || no_pressure_derivatives()) return ask(spec, in1, in2, "cp", msg, spec_len, msg_len);
  const State st = all_state(spec, *in1, *in2, msg, spec_len, msg_len);
  if (!ok(msg, msg_len)) return NA;
  if (!is_one_phase(text(spec, spec_len), st.q)) return NA;
  return cp_1ph(kelvin(st.T), st.cv, st.D[0], st.D[1]);
}

double ex_heatcapv(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                   std::size_t msg_len) {
  if (refused_for_fluid("cv", msg, msg_len)) return NA;
  if (served_by_tables() || no_pressure_derivatives()) return ask(spec, in1, in2, "cv", msg, spec_len, msg_len);
  const State st = all_state(spec, *in1, *in2, msg, spec_len, msg_len);
  if (!ok(msg, msg_len)) return NA;
  if (is_one_phase(text(spec, spec_len), st.q)) return st.cv;
  if (mixture_selected()) return NA;  // as in the property sets
  SatPhase liq, vap;
  sat_by_sets(st.T, liq, vap, msg, msg_len);
  return two_phase(st.P, st.T, st.v, st.q, liq, vap).cv;
}

double ex_soundspeed(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                     std::size_t msg_len) {
  if (refused_for_fluid("c", msg, msg_len)) return NA;
  if (served_by_tables() || no_pressure_derivatives()) return ask(spec, in1, in2, "c", msg, spec_len, msg_len);
  const State st = all_state(spec, *in1, *in2, msg, spec_len, msg_len);
  if (!ok(msg, msg_len)) return NA;
  if (is_one_phase(text(spec, spec_len), st.q)) {
    if (unstable_1ph(st.cv, st.D[1])) return NA;
    const double cp = cp_1ph(kelvin(st.T), st.cv, st.D[0], st.D[1]);
    return c_1ph(cp, st.cv, st.v, st.D[1]);
  }
  if (mixture_selected()) return NA;
  SatPhase liq, vap;
  sat_by_sets(st.T, liq, vap, msg, msg_len);
  return two_phase(st.P, st.T, st.v, st.q, liq, vap).c;
}

double ex_alpha(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                std::size_t msg_len) {
  if (refused_for_fluid("alpha", msg, msg_len)) return NA;
  using namespace enthalpix_thermo;
  if (served_by_tables()) return ask(spec, in1, in2, "alpha", msg, spec_len, msg_len);
  if (no_pressure_derivatives()) {
    not_available_for_model(msg, msg_len, "Alpha");
    return NA;
  }
  const double q = ex_vaporqual(spec, in1, in2, msg, spec_len, msg_len);
  if (!ok(msg, msg_len)) return NA;
  const double P = ex_pressure(spec, in1, in2, msg, spec_len, msg_len);
  const double v = ex_specvolume(spec, in1, in2, msg, spec_len, msg_len);
  if (is_one_phase(text(spec, spec_len), q)) {
    const double c = ex_soundspeed(spec, in1, in2, msg, spec_len, msg_len);
    const double beta = ex_beta(spec, in1, in2, msg, spec_len, msg_len);
    return alpha_of(c, v, pa(P), beta);
  }
  if (mixture_selected()) return NA;
  const double T = ex_temperature(spec, in1, in2, msg, spec_len, msg_len);
  SatPhase liq, vap;
  sat_by_sets(T, liq, vap, msg, msg_len);
  const TwoPhase tp = two_phase(P, T, v, q, liq, vap);
  return alpha_of(tp.c, v, pa(P), tp.beta);
}

double ex_beta(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
               std::size_t msg_len) {
  if (refused_for_fluid("beta", msg, msg_len)) return NA;
  using namespace enthalpix_thermo;
  if (served_by_tables()) return ask(spec, in1, in2, "beta", msg, spec_len, msg_len);
  if (no_pressure_derivatives()) {
    not_available_for_model(msg, msg_len, "Beta");
    return NA;
  }
  const double q = ex_vaporqual(spec, in1, in2, msg, spec_len, msg_len);
  if (!ok(msg, msg_len)) return NA;
  if (is_one_phase(text(spec, spec_len), q)) {
    if (unstable_request(spec, in1, in2, spec_len)) return NA;
    const double D1 = dp_dt(spec, in1, in2, msg, spec_len, msg_len);
    const double cv = ex_heatcapv(spec, in1, in2, msg, spec_len, msg_len);
    return beta_1ph(cv, D1);
  }
  if (mixture_selected()) return NA;
  const double T = ex_temperature(spec, in1, in2, msg, spec_len, msg_len);
  const double P = ex_pressure(spec, in1, in2, msg, spec_len, msg_len);
  SatPhase liq, vap;
  sat_by_sets(T, liq, vap, msg, msg_len);
  return two_phase(P, T, NA, q, liq, vap).beta;
}

double ex_chi(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
              std::size_t msg_len) {
  if (refused_for_fluid("chi", msg, msg_len)) return NA;
  using namespace enthalpix_thermo;
  if (served_by_tables()) return ask(spec, in1, in2, "chi", msg, spec_len, msg_len);
  const double T = ex_temperature(spec, in1, in2, msg, spec_len, msg_len);
  if (!ok(msg, msg_len)) return NA;
  if (unstable_request(spec, in1, in2, spec_len)) return NA;
  const double v = ex_specvolume(spec, in1, in2, msg, spec_len, msg_len);
  const double P = ex_pressure(spec, in1, in2, msg, spec_len, msg_len);
  return chi_of(pa(P), v, kelvin(T));
}

double ex_fi(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
             std::size_t msg_len) {
  if (refused_for_fluid("fi", msg, msg_len)) return NA;
  if (served_by_tables()) return ask(spec, in1, in2, "phi", msg, spec_len, msg_len);
  const double T = enthalpix_thermo::ex_temperature(spec, in1, in2, msg, spec_len, msg_len);
  if (!ok(msg, msg_len)) return NA;
  if (unstable_request(spec, in1, in2, spec_len)) return NA;
  return fi_of(kelvin(T));
}

namespace {

// ksi of ex_ksi; NA unless every evaluation succeeded and the denominator is
// clear of zero.
double ksi_value(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                 std::size_t msg_len) {
  using namespace enthalpix_thermo;
  const double alpha = ex_alpha(spec, in1, in2, msg, spec_len, msg_len);
  double beta = NA, d = NA, P_Pa = NA;
  if (ok(msg, msg_len)) beta = ex_beta(spec, in1, in2, msg, spec_len, msg_len);
  if (ok(msg, msg_len)) d = ex_density(spec, in1, in2, msg, spec_len, msg_len);
  if (ok(msg, msg_len)) P_Pa = pa(ex_pressure(spec, in1, in2, msg, spec_len, msg_len));
  if (!ok(msg, msg_len) || any_unavailable({alpha, beta, d, P_Pa})) return NA;
  // The formula of the property sets, with their test of the denominator: a bound on its
  // size in these units would refuse gases at low pressure (its terms go with P^2).
  return ksi_of(beta, d, alpha, P_Pa);
}

}  // namespace

double ex_ksi(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
              std::size_t msg_len) {
  if (refused_for_fluid("ksi", msg, msg_len)) return NA;
  if (served_by_tables()) return ask(spec, in1, in2, "ksi", msg, spec_len, msg_len);
  if (no_pressure_derivatives()) {
    not_available_for_model(msg, msg_len, "Ksi");
    return NA;
  }
  return ksi_value(spec, in1, in2, msg, spec_len, msg_len);
}

double ex_psi(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
              std::size_t msg_len) {
  if (refused_for_fluid("psi", msg, msg_len)) return NA;
  using namespace enthalpix_thermo;
  if (served_by_tables()) return ask(spec, in1, in2, "psi", msg, spec_len, msg_len);
  if (no_pressure_derivatives()) {
    not_available_for_model(msg, msg_len, "Psi");
    return NA;
  }
  const double beta = ex_beta(spec, in1, in2, msg, spec_len, msg_len);
  double d = NA, ksi = NA;
  if (ok(msg, msg_len)) d = ex_density(spec, in1, in2, msg, spec_len, msg_len);
  if (ok(msg, msg_len)) ksi = ksi_value(spec, in1, in2, msg, spec_len, msg_len);
  if (!ok(msg, msg_len) || any_unavailable({beta, d, ksi})) return NA;
  // As the property sets: a bound on beta^2 d^3 (which goes with P^5) refused every gas
  // below about 0.05 bar.
  return psi_of(ksi, beta, d);
}

double ex_zeta(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
               std::size_t msg_len) {
  if (refused_for_fluid("zeta", msg, msg_len)) return NA;
  using namespace enthalpix_thermo;
  if (served_by_tables()) return ask(spec, in1, in2, "zeta", msg, spec_len, msg_len);
  if (no_pressure_derivatives()) {
    not_available_for_model(msg, msg_len, "Zeta");
    return NA;
  }
  const double q = ex_vaporqual(spec, in1, in2, msg, spec_len, msg_len);
  if (!ok(msg, msg_len)) return NA;
  const double T = ex_temperature(spec, in1, in2, msg, spec_len, msg_len);
  const double P = ex_pressure(spec, in1, in2, msg, spec_len, msg_len);
  if (is_one_phase(text(spec, spec_len), q)) {
    if (unstable_request(spec, in1, in2, spec_len)) return NA;
    const double D1 = dp_dt(spec, in1, in2, msg, spec_len, msg_len);
    const double cv = ex_heatcapv(spec, in1, in2, msg, spec_len, msg_len);
    return zeta_1ph(pa(P), kelvin(T), cv, D1);
  }
  if (mixture_selected()) return NA;
  SatPhase liq, vap;
  sat_by_sets(T, liq, vap, msg, msg_len);
  const double v = ex_specvolume(spec, in1, in2, msg, spec_len, msg_len);
  return two_phase(P, T, v, q, liq, vap).zeta;
}

double ex_theta(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                std::size_t msg_len) {
  if (refused_for_fluid("theta", msg, msg_len)) return NA;
  using namespace enthalpix_thermo;
  if (served_by_tables()) return ask(spec, in1, in2, "theta", msg, spec_len, msg_len);
  if (no_pressure_derivatives()) {
    not_available_for_model(msg, msg_len, "Theta");
    return NA;
  }
  const double q = ex_vaporqual(spec, in1, in2, msg, spec_len, msg_len);
  if (!ok(msg, msg_len)) return NA;
  // Not defined in two phases: asked for the derivatives there, a model may refuse them.
  if (!is_one_phase(text(spec, spec_len), q)) return NA;
  const double v = ex_specvolume(spec, in1, in2, msg, spec_len, msg_len);
  const double D1 = dp_dt(spec, in1, in2, msg, spec_len, msg_len);
  const double D2 = dp_dv(spec, in1, in2, msg, spec_len, msg_len);
  if (unstable_request(spec, in1, in2, spec_len)) return NA;
  return theta_1ph(v, D1, D2);
}

double ex_kappa(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                std::size_t msg_len) {
  if (refused_for_fluid("kappa", msg, msg_len)) return NA;
  using namespace enthalpix_thermo;
  if (served_by_tables()) return ask(spec, in1, in2, "kappa", msg, spec_len, msg_len);
  if (no_pressure_derivatives()) {
    not_available_for_model(msg, msg_len, "Kappa");
    return NA;
  }
  const double q = ex_vaporqual(spec, in1, in2, msg, spec_len, msg_len);
  if (!ok(msg, msg_len)) return NA;
  if (!is_one_phase(text(spec, spec_len), q)) return NA;  // as theta
  const double v = ex_specvolume(spec, in1, in2, msg, spec_len, msg_len);
  const double D2 = dp_dv(spec, in1, in2, msg, spec_len, msg_len);
  if (unstable_request(spec, in1, in2, spec_len)) return NA;
  return kappa_1ph(v, D2);
}

double ex_gamma(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                std::size_t msg_len) {
  if (refused_for_fluid("gamma", msg, msg_len)) return NA;
  using namespace enthalpix_thermo;
  if (served_by_tables()) return ask(spec, in1, in2, "gamma", msg, spec_len, msg_len);
  if (no_pressure_derivatives()) {
    not_available_for_model(msg, msg_len, "Gamma");
    return NA;
  }
  const double q = ex_vaporqual(spec, in1, in2, msg, spec_len, msg_len);
  if (!ok(msg, msg_len)) return NA;
  const double v = ex_specvolume(spec, in1, in2, msg, spec_len, msg_len);
  const double T = ex_temperature(spec, in1, in2, msg, spec_len, msg_len);
  if (is_one_phase(text(spec, spec_len), q)) {
    const double c = ex_soundspeed(spec, in1, in2, msg, spec_len, msg_len);
    const double cv = ex_heatcapv(spec, in1, in2, msg, spec_len, msg_len);
    const double D1 = dp_dt(spec, in1, in2, msg, spec_len, msg_len);
    const double D3 = d2p_dt2(spec, in1, in2, msg, spec_len, msg_len);
    const double D4 = d2p_dv2(spec, in1, in2, msg, spec_len, msg_len);
    const double D5 = d2p_dtdv(spec, in1, in2, msg, spec_len, msg_len);
    const double D6 = dcv_dt(spec, in1, in2, msg, spec_len, msg_len);
    return gamma_1ph(kelvin(T), v, c, cv, D1, D3, D4, D5, D6);
  }
  if (mixture_selected()) return NA;
  SatPhase liq, vap;
  sat_by_sets(T, liq, vap, msg, msg_len);
  return two_phase(NA, T, v, q, liq, vap).gamma;
}

}  // namespace enthalpix_derivative
