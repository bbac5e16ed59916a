// Saturation property sets: allpropssat, modelica_p, modelica_p_mix,
// allpropssatext and saturation_line.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/interface/base.hpp"
#include "core/interface/dispatch_detail.hpp"
#include "core/interface/derivative.hpp"
#include "core/interface/request_common.hpp"
#include "core/interface/requests.hpp"
#include "core/interface/thermo.hpp"
#include "core/interface/units.hpp"

namespace enthalpix_main {

using namespace detail;
using namespace enthalpix_units;

namespace {

using enthalpix_derivative::any_unavailable;
using enthalpix_derivative::finite_or_na;

// One saturated phase as the saturation formulas use it (internal units).
struct Sat {
  double P = NA, T = NA, v = NA, d = NA, h = NA, s = NA, u = NA, q = NA, cv = NA;
  double D[6] = {NA, NA, NA, NA, NA, NA};
  std::array<double, enthalpix_base::max_components> x{}, y{};
};

Sat sat_state(const char* spec, std::size_t spec_len, double in1, double in2, char* msg, std::size_t msg_len) {
  Sat st;
  double eta = NA, lambda = NA, extra = NA;
  enthalpix_base::allthermophys(spec, &in1, &in2, &st.P, &st.T, &st.v, &st.d, &st.h, &st.s, &st.u, &st.q,
                                st.x.data(), st.y.data(), &st.cv, &st.D[0], &st.D[1], &st.D[2], &st.D[3], &st.D[4],
                                &st.D[5], &eta, &lambda, &extra, msg, spec_len, msg_len);
  return st;
}

// The ten saturation values in internal units.
struct Ten {
  double d_liq = NA, d_vap = NA, h_liq = NA, h_vap = NA, T_sat = NA;
  double dd_liq_dP = NA, dd_vap_dP = NA, dh_liq_dP = NA, dh_vap_dP = NA, dT_sat_dP = NA;
};

Ten ten_from(const Sat& l, const Sat& v) {
  using namespace enthalpix_derivative;
  Ten t;
  t.d_liq = l.d;
  t.d_vap = v.d;
  t.h_liq = l.h;
  t.h_vap = v.h;
  t.T_sat = v.T;
  const double T_K = kelvin(t.T_sat);
  auto J = [](double x) { return unavailable(x) ? NA : 1000.0 * x; };  // per kJ to per J
  const double cp_l = J(cp_1ph(T_K, l.cv, l.D[0], l.D[1]));
  const double cp_v = J(cp_1ph(T_K, v.cv, v.D[0], v.D[1]));
  const double S = J(dpdt_sat(v.v, l.v, v.s, l.s));
  const double w_l = dvdp(l.D[0], l.D[1], S);
  const double w_v = dvdp(v.D[0], v.D[1], S);
  auto dd = [](double w, double vol) {
    return (any_unavailable({w, vol}) || vol == 0.0) ? NA : finite_or_na(-100000.0 * w / (vol * vol));
  };
  auto dh = [&](double vol, double D1, double D2, double cp) {
    if (any_unavailable({vol, D1, D2, cp, S, T_K}) || D2 == 0.0 || S == 0.0) return NA;
    return finite_or_na(100.0 * (vol + T_K * D1 / D2 + cp / S));
  };
  t.dd_liq_dP = dd(w_l, l.v);
  t.dd_vap_dP = dd(w_v, v.v);
  t.dh_liq_dP = dh(l.v, l.D[0], l.D[1], cp_l);
  t.dh_vap_dP = dh(v.v, v.D[0], v.D[1], cp_v);
  t.dT_sat_dP = (unavailable(S) || S == 0.0) ? NA : finite_or_na(100000.0 / S);
  return t;
}

double scaled(double value, double by) { return unavailable(value) ? value : value * by; }

// A model without pressure derivatives (IF97) gives the saturated phases but not the slopes
// of their density and enthalpy: those are then taken along its saturation line, from the
// saturated states at 1 and 2 steps of 1e-5 P on either side: the central difference, or,
// where the line's equations change within the steps (IF97 at 165.29 bar, where its saturated
// liquid goes from region 1 to region 3, and the two equations differ a little), the other
// side's two differences extrapolated (a difference across the change is no slope). A side
// beyond the line's ends (the critical pressure pc, the model's lowest pressure) is left out.
void slopes_along_the_line(double PInt, double pc, const Sat& l, const Sat& v, Ten& t) {
  if (!any_unavailable({l.D[0], l.D[1]}) || !any_unavailable({v.D[0], v.D[1]})) return;
  if (any_unavailable({l.d, v.d, l.h, v.h}) || !(PInt > 0.0)) return;
  const double dP = 1e-5 * PInt;
  struct Point {
    bool ok = false;
    double y[4] = {0, 0, 0, 0};  // d', d'', h', h''
  };
  auto at = [&](double P) {
    Point r;
    if (!(P > 0.0 && P < pc)) return r;
    char m[private_msg_len];
    common::fassign(m, private_msg_len, "No errors");
    const Sat a = sat_state("Pq", 2, P, 0.0, m, private_msg_len);
    if (!ok(m, private_msg_len)) return r;
    const Sat b = sat_state("Pq", 2, P, 1.0, m, private_msg_len);
    if (!ok(m, private_msg_len) || any_unavailable({a.d, b.d, a.h, b.h})) return r;
    return Point{true, {a.d, b.d, a.h, b.h}};
  };
  const Point mid{true, {l.d, v.d, l.h, v.h}};
  const Point lo1 = at(PInt - dP), hi1 = at(PInt + dP);
  const Point lo2 = lo1.ok ? at(PInt - 2 * dP) : Point{}, hi2 = hi1.ok ? at(PInt + 2 * dP) : Point{};
  double* out[4] = {&t.dd_liq_dP, &t.dd_vap_dP, &t.dh_liq_dP, &t.dh_vap_dP};
  for (int k = 0; k < 4; ++k) {
    const double y0 = mid.y[k];
    // One side's slope to second order, and how far its two differences disagree.
    struct Side {
      bool ok;
      double s1, slope, spread;
    };
    auto side = [&](const Point& p1, const Point& p2, double sign) {
      if (!p1.ok) return Side{false, 0, 0, 0};
      const double s1 = (p1.y[k] - y0) / (sign * dP);
      if (!p2.ok) return Side{true, s1, s1, INFINITY};
      const double s2 = (p2.y[k] - y0) / (sign * 2 * dP);
      return Side{true, s1, 2 * s1 - s2, std::fabs(s1 - s2)};
    };
    const Side b = side(lo1, lo2, -1.0), f = side(hi1, hi2, 1.0);
    // Along a smooth line the two sides' differences spread alike (by the curvature); a
    // change of equations on one side spreads that side's far more.
    double slope;
    if (b.ok && f.ok) {
      const bool change = std::isfinite(b.spread) && std::isfinite(f.spread) &&
                          std::min(b.spread, f.spread) < 0.1 * std::max(b.spread, f.spread);
      slope = !change ? 0.5 * (f.s1 + b.s1) : b.spread < f.spread ? b.slope : f.slope;
    } else if (b.ok || f.ok) {
      slope = b.ok ? b.slope : f.slope;
    } else {
      continue;
    }
    *out[k] = finite_or_na(slope);
  }
}

void write_na(double* a, double* b, double* c, double* d, double* e, double* f, double* g, double* h, double* i,
              double* j) {
  for (double* p : {a, b, c, d, e, f, g, h, i, j}) *p = NA;
}

// What a model without a critical pressure answers: its "no info available" message
// (the saturation entries, whose ten values are all there is), or no message at all
// (the saturation set, whose state stands: the ten values are then not available, as
// at or above the critical pressure).
enum class WithoutPc { Report, Quiet };

// The critical pressure (internal units) for the saturation procedures, -8888.8 when
// the model gives none.
double critical_pressure(WithoutPc without, char* msg, std::size_t msg_len) {
  if (without == WithoutPc::Report) return enthalpix_base::ex_pcrit(msg, msg_len);
  char priv[private_msg_len];
  common::fassign(priv, private_msg_len, "No errors");
  const double pc = enthalpix_base::ex_pcrit(priv, private_msg_len);
  return ok(priv, private_msg_len) ? pc : NA;
}

// Steps 2 onwards of the pure-fluid procedure at the internal pressure PInt.
void pure_fluid(double PInt, double* d_liq, double* d_vap, double* h_liq, double* h_vap, double* T_sat,
                double* dd_liq_dP, double* dd_vap_dP, double* dh_liq_dP, double* dh_vap_dP, double* dT_sat_dP,
                char* msg, std::size_t msg_len, WithoutPc without = WithoutPc::Report) {
  if (!enthalpix_base::detail::request_allowed({PInt}, msg, msg_len)) {
    write_na(d_liq, d_vap, h_liq, h_vap, T_sat, dd_liq_dP, dd_vap_dP, dh_liq_dP, dh_vap_dP, dT_sat_dP);
    return;
  }
  const double pc = critical_pressure(without, msg, msg_len);
  if (unavailable(pc) || unavailable(PInt) || PInt >= pc) {
    write_na(d_liq, d_vap, h_liq, h_vap, T_sat, dd_liq_dP, dd_vap_dP, dh_liq_dP, dh_vap_dP, dT_sat_dP);
    return;
  }
  const Sat l = sat_state("Pq", 2, PInt, 0.0, msg, msg_len);
  const Sat v = sat_state("Pq", 2, PInt, 1.0, msg, msg_len);
  Ten t = ten_from(l, v);
  if (ok(msg, msg_len)) slopes_along_the_line(PInt, pc, l, v, t);
  const Conv cP = units.convfact[sym_P], cd = units.convfact[sym_d], ch = units.convfact[sym_h],
             cT = units.convfact[sym_T];
  *d_liq = from_internal(sym_d, t.d_liq);
  *d_vap = from_internal(sym_d, t.d_vap);
  *h_liq = from_internal(sym_h, t.h_liq);
  *h_vap = from_internal(sym_h, t.h_vap);
  *T_sat = from_internal(sym_T, t.T_sat);
  *dd_liq_dP = scaled(t.dd_liq_dP, cP.factor / cd.factor);
  *dd_vap_dP = scaled(t.dd_vap_dP, cP.factor / cd.factor);
  *dh_liq_dP = scaled(t.dh_liq_dP, cP.factor / ch.factor);
  *dh_vap_dP = scaled(t.dh_vap_dP, cP.factor / ch.factor);
  *dT_sat_dP = scaled(t.dT_sat_dP, cP.factor / cT.factor);
}

void mixture(double PInt, double TInt, double* d_liq, double* d_vap, double* h_liq, double* h_vap, double* T_sat,
             double* dd_liq_dP, double* dd_vap_dP, double* dh_liq_dP, double* dh_vap_dP, double* dT_sat_dP,
             char* msg, std::size_t msg_len, WithoutPc without = WithoutPc::Report) {
  if (!enthalpix_base::detail::request_allowed({PInt, TInt}, msg, msg_len)) {
    write_na(d_liq, d_vap, h_liq, h_vap, T_sat, dd_liq_dP, dd_vap_dP, dh_liq_dP, dh_vap_dP, dT_sat_dP);
    return;
  }
  const double pc = critical_pressure(without, msg, msg_len);
  if (unavailable(pc) || unavailable(PInt) || PInt >= pc) {
    write_na(d_liq, d_vap, h_liq, h_vap, T_sat, dd_liq_dP, dd_vap_dP, dh_liq_dP, dh_vap_dP, dT_sat_dP);
    return;
  }
  const double q = enthalpix_thermo::ex_vaporqual("PT", &PInt, &TInt, msg, 2, msg_len);
  if (!ok(msg, msg_len)) {
    write_na(d_liq, d_vap, h_liq, h_vap, T_sat, dd_liq_dP, dd_vap_dP, dh_liq_dP, dh_vap_dP, dT_sat_dP);
    return;
  }
  Sat l, v;
  const bool one_phase = q < 1e-8 || q > 0.99999999;
  if (one_phase) {
    l = sat_state("Pq", 2, PInt, 0.0, msg, msg_len);
    v = sat_state("Pq", 2, PInt, 1.0, msg, msg_len);
  } else {
    // The coexisting phases come from the model's phase requests; a model without them
    // (freeCubix) has no such values, and the state itself stands.
    const auto answers_phase = enthalpix_base::detail::roles(enthalpix_base::selection.alias_model).flags.answers_phase;
    if (answers_phase == nullptr || !answers_phase("PT")) {
      write_na(d_liq, d_vap, h_liq, h_vap, T_sat, dd_liq_dP, dd_vap_dP, dh_liq_dP, dh_vap_dP, dT_sat_dP);
      return;
    }
    l = sat_state("PT_liq", 6, PInt, TInt, msg, msg_len);
    v = sat_state("PT_vap", 6, PInt, TInt, msg, msg_len);
  }
  Ten t = ten_from(l, v);
  // The pure-fluid formulas build the slopes from the Clapeyron relation, which a mixture
  // does not obey: its liquid values lie on the bubble line and its vapour values and T_sat
  // on the dew line, two lines of other slopes (methane/propane at 20 bar: dT_sat/dP 1.37
  // K/bar from the formulas, 1.70 along the dew line). The slopes are taken along those
  // lines, by central differences over 1e-4 P. Two coexisting phases at (P, T) lie on no
  // line of the feed: no slopes.
  t.dd_liq_dP = t.dd_vap_dP = t.dh_liq_dP = t.dh_vap_dP = t.dT_sat_dP = NA;
  if (one_phase && ok(msg, msg_len)) {
    const double dP = 1e-4 * PInt;
    char priv[private_msg_len];
    common::fassign(priv, private_msg_len, "No errors");
    const Sat l_up = sat_state("Pq", 2, PInt + dP, 0.0, priv, private_msg_len);
    const Sat l_down = sat_state("Pq", 2, PInt - dP, 0.0, priv, private_msg_len);
    const Sat v_up = sat_state("Pq", 2, PInt + dP, 1.0, priv, private_msg_len);
    const Sat v_down = sat_state("Pq", 2, PInt - dP, 1.0, priv, private_msg_len);
    auto slope = [&](double up, double down) {
      return any_unavailable({up, down}) ? NA : finite_or_na((up - down) / (2.0 * dP));
    };
    if (ok(priv, private_msg_len)) {
      t.dd_liq_dP = slope(l_up.d, l_down.d);
      t.dh_liq_dP = slope(l_up.h, l_down.h);
      t.dd_vap_dP = slope(v_up.d, v_down.d);
      t.dh_vap_dP = slope(v_up.h, v_down.h);
      t.dT_sat_dP = slope(v_up.T, v_down.T);
    }
  }
  // The liquid values belong to the liquid of the first call (the bubble point's liquid is
  // the feed), the vapour values to the vapour of the second (the dew point's vapour is the
  // feed); the second call's liquid is the dew point's incipient liquid, of another molar mass.
  units_for_composition(l.x.data());
  *d_liq = from_internal(sym_d, t.d_liq);
  *h_liq = from_internal(sym_h, t.h_liq);
  *dd_liq_dP = scaled(t.dd_liq_dP, units.convfact[sym_P].factor / units.convfact[sym_d].factor);
  *dh_liq_dP = scaled(t.dh_liq_dP, units.convfact[sym_P].factor / units.convfact[sym_h].factor);
  units_for_composition(v.y.data());
  *d_vap = from_internal(sym_d, t.d_vap);
  *h_vap = from_internal(sym_h, t.h_vap);
  *dd_vap_dP = scaled(t.dd_vap_dP, units.convfact[sym_P].factor / units.convfact[sym_d].factor);
  *dh_vap_dP = scaled(t.dh_vap_dP, units.convfact[sym_P].factor / units.convfact[sym_h].factor);
  units_for_fluid();
  *T_sat = from_internal(sym_T, t.T_sat);
  *dT_sat_dP = scaled(t.dT_sat_dP, units.convfact[sym_P].factor / units.convfact[sym_T].factor);
}

}  // namespace

void allpropssat(const char* inputspec, const double* input1, const double* input2, double* P, double* T, double* v,
                 double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* cv,
                 double* cp, double* c, double* alpha, double* beta, double* chi, double* fi, double* ksi,
                 double* psi, double* zeta, double* theta, double* kappa, double* gamma, double* eta,
                 double* lambda, double* d_liq, double* d_vap, double* h_liq, double* h_vap, double* T_sat,
                 double* dd_liq_dP, double* dd_vap_dP, double* dh_liq_dP, double* dh_vap_dP, double* dT_sat_dP,
                 char* errormsg, std::size_t inputspec_len, std::size_t errormsg_len) {
  allprops(inputspec, input1, input2, P, T, v, d, h, s, u, q, x, y, cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta,
           theta, kappa, gamma, eta, lambda, errormsg, inputspec_len, errormsg_len);
  if (!ok(errormsg, errormsg_len)) {
    // No state: no saturation values either, never the caller's numbers beside the message.
    write_na(d_liq, d_vap, h_liq, h_vap, T_sat, dd_liq_dP, dd_vap_dP, dh_liq_dP, dh_vap_dP, dT_sat_dP);
    return;
  }
  // A mixture record selected by its one name is a mixture all the same. The state
  // stands whatever the model knows of its critical point: a model without a critical
  // pressure (Aerogen, Kova's air) has no saturation values, which the ten places say
  // (-8888.8), and refused every state with its "no info available" message.
  const Conv cP = units.convfact[sym_P], cT = units.convfact[sym_T];
  const double PInt = internal_input(*P, Conv{cP.factor, 0.0});
  if (!enthalpix_derivative::mixture_selected()) {
    pure_fluid(PInt, d_liq, d_vap, h_liq, h_vap, T_sat, dd_liq_dP, dd_vap_dP, dh_liq_dP, dh_vap_dP, dT_sat_dP,
               errormsg, errormsg_len, WithoutPc::Quiet);
  } else {
    mixture(PInt, internal_input(*T, cT), d_liq, d_vap, h_liq, h_vap, T_sat, dd_liq_dP, dd_vap_dP, dh_liq_dP,
            dh_vap_dP, dT_sat_dP, errormsg, errormsg_len, WithoutPc::Quiet);
  }
}

void modelica_p(const double* P, double* d_liq, double* d_vap, double* h_liq, double* h_vap, double* T_sat,
                double* dd_liq_dP, double* dd_vap_dP, double* dh_liq_dP, double* dh_vap_dP, double* dT_sat_dP,
                char* errormsg, std::size_t errormsg_len) {
  const double PInt = internal_input(*P, Conv{units.convfact[sym_P].factor, 0.0});
  pure_fluid(PInt, d_liq, d_vap, h_liq, h_vap, T_sat, dd_liq_dP, dd_vap_dP, dh_liq_dP, dh_vap_dP, dT_sat_dP,
             errormsg, errormsg_len);
}

void modelica_p_mix(const double* P, const double* T, double* d_liq, double* d_vap, double* h_liq, double* h_vap,
                    double* T_sat, double* dd_liq_dP, double* dd_vap_dP, double* dh_liq_dP, double* dh_vap_dP,
                    double* dT_sat_dP, char* errormsg, std::size_t errormsg_len) {
  const Conv cP = units.convfact[sym_P], cT = units.convfact[sym_T];
  const double PInt = internal_input(*P, Conv{cP.factor, 0.0});
  const double TInt = internal_input(*T, cT);
  mixture(PInt, TInt, d_liq, d_vap, h_liq, h_vap, T_sat, dd_liq_dP, dd_vap_dP, dh_liq_dP, dh_vap_dP, dT_sat_dP,
          errormsg, errormsg_len);
}

void allpropssatext(const char* inputspec, const double* input1, const double* input2, double* P, double* T,
                    double* v, double* d, double* h, double* s, double* u, double* q, const RealView& x,
                    const RealView& y, double* v_liq, double* d_liq, double* h_liq, double* s_liq, double* u_liq,
                    double* v_vap, double* d_vap, double* h_vap, double* s_vap, double* u_vap, char* errormsg,
                    std::size_t inputspec_len, std::size_t errormsg_len) {
  const Inputs in = to_internal(adapter_frame::parse_pair(inputspec, inputspec_len), *input1, *input2);
  const int n = ncomponents();
  // The dispatcher works on 20 contiguous values; the caller's views may be
  // shorter or strided.
  auto xs = gather(x, n);
  auto ys = gather(y, n);
  // A model without this request writes nothing: its answer is the not-available
  // message and value, never the caller's own numbers with the caller's message.
  for (double* p : {P, T, v, d, h, s, u, q, v_liq, d_liq, h_liq, s_liq, u_liq, v_vap, d_vap, h_vap, s_vap, u_vap})
    *p = NA;
  common::fassign(errormsg, errormsg_len, no_satext_message);
  enthalpix_base::ex_allpropssatext(inputspec, &in.a, &in.b, P, T, v, d, h, s, u, q, xs.data(), ys.data(), v_liq,
                                    d_liq, h_liq, s_liq, u_liq, v_vap, d_vap, h_vap, s_vap, u_vap, errormsg,
                                    inputspec_len, errormsg_len);
  if (exact_model_answer(errormsg, errormsg_len)) common::fassign(errormsg, errormsg_len, "No errors");
  if (!ok(errormsg, errormsg_len)) {
    // A failed state: nothing of what the model left (its inputs in its own units, a
    // flash's last trial) passes for a value.
    for (double* p : {P, T, v, d, h, s, u, q, v_liq, d_liq, h_liq, s_liq, u_liq, v_vap, d_vap, h_vap, s_vap, u_vap})
      *p = NA;
    xs.fill(NA);
    ys.fill(NA);
  }
  scatter(xs, x, n);
  scatter(ys, y, n);
  alloutputconvext(P, T, v, d, h, s, u, x, y, v_liq, d_liq, h_liq, s_liq, u_liq, v_vap, d_vap, h_vap, s_vap, u_vap,
                   errormsg, errormsg_len);
}

void saturation_line(int* npnt, const RealView& T, const RealView& P, const RealView& X, const RealView& Y,
                     char* errormsg, std::size_t errormsg_len) {
  if (T.data == nullptr || P.data == nullptr || X.data == nullptr || Y.data == nullptr || T.extent[0] < 0 ||
      P.extent[0] < 0 || X.extent[0] < 0 || X.extent[1] < 0 || Y.extent[0] < 0 || Y.extent[1] < 0) {
    common::fassign(errormsg, errormsg_len, "Error in Enthalpix: phase envelope arrays missing.");
    *npnt = 0;
    return;
  }
  enthalpix_base::ex_saturationline(npnt, T, P, X, Y, errormsg, errormsg_len);
  // Arrays that no envelope was written into stay as the caller passed them.
  if (!ok(errormsg, errormsg_len)) return;
  const Conv cP = units.convfact[sym_P], cT = units.convfact[sym_T];
  if (cP.factor != 1.0)
    for (std::ptrdiff_t i = 0; i < P.extent[0]; ++i)
      if (!unavailable(P.at(i))) P.at(i) /= cP.factor;
  for (std::ptrdiff_t i = 0; i < T.extent[0]; ++i) {
    double& t = T.at(i);
    if (unavailable(t)) continue;
    if (cT.offset != 0.0) t -= cT.offset;
    if (cT.factor != 1.0) t /= cT.factor;
  }
}

}  // namespace enthalpix_main
