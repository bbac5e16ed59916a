// The property request interface: calcprop, the single-property functions, the
// composition entries, the property sets, the transport sets, zflow_vu and the
// conversions they share.
#include "core/interface/requests.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "core/interface/base.hpp"
#include "core/interface/dispatch_detail.hpp"
#include "core/interface/derivative.hpp"
#include "core/interface/request_common.hpp"
#include "core/interface/thermo.hpp"
#include "core/interface/units.hpp"

namespace enthalpix_main {

namespace detail {

namespace {
// The molar mass of the pairs in force before a phase's were applied: units_for_fluid puts
// it back, so a molar mass the caller gave (setunits_mmol) outlives a phase request.
std::optional<double> mmol_before_phase;
}  // namespace

void units_for_composition(const double* cnc) {
  if (!molar_pairs()) return;
  if (!mmol_before_phase) mmol_before_phase = enthalpix_units::units.mmol;
  char priv[private_msg_len];
  const double m = enthalpix_base::ex_mmol_cnc(cnc, priv, private_msg_len);
  enthalpix_units::setunits_phase(&m, priv, private_msg_len);
}

void units_for_fluid() {
  if (!molar_pairs()) return;
  char priv[private_msg_len];
  double m = 1.0;
  if (mmol_before_phase) {
    m = *mmol_before_phase;
    mmol_before_phase.reset();
  } else {
    m = enthalpix_base::ex_mmol(priv, private_msg_len);
    if (!ok(priv, private_msg_len)) m = 1.0;
  }
  enthalpix_units::setunits_phase(&m, priv, private_msg_len);
}

std::array<double, enthalpix_base::max_components> gather(const adapter_frame::RealView& view, int n) {
  std::array<double, enthalpix_base::max_components> out{};
  if (view.data == nullptr) return out;
  const int m = static_cast<int>(std::min<std::ptrdiff_t>(std::min(n, enthalpix_base::max_components), view.extent[0]));
  for (int i = 0; i < m; ++i) out[i] = view.at(i);
  return out;
}

void scatter(const std::array<double, enthalpix_base::max_components>& values, const adapter_frame::RealView& view,
             int n) {
  if (view.data == nullptr) return;
  const int m = static_cast<int>(std::min<std::ptrdiff_t>(std::min(n, enthalpix_base::max_components), view.extent[0]));
  for (int i = 0; i < m; ++i) view.at(i) = values[i];
}

}  // namespace detail

using namespace detail;
using namespace enthalpix_units;
using adapter_frame::InputPair;

namespace {

// Where the pairs hold a molar mass (the mole basis, or a per-mole override) the values of
// the phase that a "_liq" or "_vap" request names are converted with the molar mass of that
// phase's composition (x for the liquid, y for the vapour), as the phase-aware
// single-property functions convert them; the pairs of the fluid itself are put back at the
// end of the request. Nothing happens for per-mass pairs or for a request that failed.
class PhaseUnits {
 public:
  PhaseUnits(const InputPair& pair, const double* x, const double* y, const char* msg, std::size_t msg_len) {
    if (!molar_pairs()) return;
    const char phase = phase_suffix(pair);
    on_ = phase != 0 && ok(msg, msg_len);
    if (on_) units_for_composition(phase == 'l' ? x : y);
  }
  ~PhaseUnits() {
    if (on_) units_for_fluid();
  }
  PhaseUnits(const PhaseUnits&) = delete;
  PhaseUnits& operator=(const PhaseUnits&) = delete;

 private:
  bool on_ = false;
};

}  // namespace

char detail::phase_suffix(const InputPair& p) {
  if (p.phase == 0) return 0;
  const auto f = enthalpix_base::detail::roles(enthalpix_base::selection.alias_model).flags.answers_phase;
  return f != nullptr && f(p.two()) ? p.phase : 0;
}

namespace {

bool served_by_tables() { return enthalpix_base::detail::roles(enthalpix_base::selection.alias_model).flags.tables; }

// The places of viscosity and conductivity hold ratios of the model's own (moist air).
bool own_values_in_transport_places() {
  const auto f = enthalpix_base::detail::roles(enthalpix_base::selection.alias_model).flags.own_values_in_transport_places;
  return f != nullptr && f();
}

// Steps 2 and 3 of the full property set on internal inputs, into the given
// variables (x and y the caller's 20-value arrays). Derivatives start out not
// available, so a model that supplies none leaves them so.
void full_state_into(const InputPair& pair, const Inputs& in, double* P, double* T, double* v,
                     double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* cv,
                     double* cp, double* c, double* alpha, double* beta, double* chi, double* fi, double* ksi,
                     double* psi, double* zeta, double* theta, double* kappa, double* gamma, double* eta,
                     double* lambda, double* D, double* extra, char* msg, std::size_t msg_len) {
  for (int i = 0; i < 6; ++i) D[i] = NA;
  // What neither the model nor the derivative module computes is not available
  // (a failed request leaves the caller's variables otherwise as they came).
  for (double* p : {P, T, v, d, h, s, u, q, cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, gamma, eta,
                    lambda})
    *p = NA;
  enthalpix_base::allthermophys(pair, &in.a, &in.b, P, T, v, d, h, s, u, q, x, y, cv, &D[0], &D[1], &D[2], &D[3],
                                &D[4], &D[5], eta, lambda, extra, msg, msg_len);
  // The derivative module takes the pair as text.
  const char* spec = pair.field.data();
  const std::size_t spec_len = pair.field.size();
  // A model of look-up tables fills the places of the second derivatives with alpha, beta,
  // c^2 and d3u/dv3 (its derived quantities come by name): it has no second derivatives.
  if (served_by_tables()) D[2] = D[3] = D[4] = D[5] = NA;
  if (exact_model_answer(msg, msg_len)) {
    common::fassign(msg, msg_len, "No errors");
    *cp = *c = *alpha = *beta = NA;
    *chi = enthalpix_derivative::ex_chi(spec, &in.a, &in.b, msg, spec_len, msg_len);
    *fi = enthalpix_derivative::ex_fi(spec, &in.a, &in.b, msg, spec_len, msg_len);
    *ksi = *psi = *zeta = *theta = *kappa = *gamma = NA;
    return;
  }
  // A model may leave the values its solver last tried beside its message, or answer
  // "No errors" with a state that is not a number (a solver that ran off to
  // infinity): either way the request failed, and no number of it stands.
  const std::array<double, 6> state = {*P, *T, *v, *d, *h, *s};
  const bool finite = std::all_of(state.begin(), state.end(), [](double a) { return common::is_valid(a); });
  if (!ok(msg, msg_len) || !finite) {
    if (ok(msg, msg_len)) common::fassign(msg, msg_len, kNotFinite);
    for (double* o : {P, T, v, d, h, s, u, q, cv, eta, lambda, extra}) *o = NA;
    for (int i = 0; i < 6; ++i) D[i] = NA;
    // Nor any composition: a model that stopped early leaves the caller's own numbers
    // (or its solver's last trial) where the phase compositions go.
    const auto& sel = enthalpix_base::selection;
    const int record = sel.record_ncmp > sel.usr_ncmp ? std::min(sel.record_ncmp, enthalpix_base::max_components) : 0;
    const int n = std::max(ncomponents(), record);
    std::fill_n(x, n, NA);
    std::fill_n(y, n, NA);
    return;
  }
  enthalpix_derivative::allderivative(spec, &in.a, &in.b, P, T, v, d, q, cv, &D[0], &D[1], &D[2], &D[3], &D[4],
                                      &D[5], cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, gamma, msg,
                                      spec_len, msg_len);
}

}  // namespace

void detail::full_state(const InputPair& pair, const Inputs& in, FullState& st, char* msg, std::size_t msg_len) {
  full_state_into(pair, in, &st.P, &st.T, &st.v, &st.d, &st.h, &st.s, &st.u, &st.q, st.x.data(),
                  st.y.data(), &st.cv, &st.cp, &st.c, &st.alpha, &st.beta, &st.chi, &st.fi, &st.ksi, &st.psi,
                  &st.zeta, &st.theta, &st.kappa, &st.gamma, &st.eta, &st.lambda, st.D, &st.extra, msg, msg_len);
}

namespace {

// Output names of calcprop in the order they are compared, with the single-property
// function of the same quantity (none for the raw pressure derivatives).
using PublicSingle = double(const char*, const double*, const double*, char*, std::size_t, std::size_t);
struct OutputName {
  std::string_view name;
  int sym;  // symbol position, or -1 for a value returned as computed
  double FullState::*member;
  int deriv;  // index into D for the raw pressure derivatives, else -1
  PublicSingle* single;
};

constexpr OutputName kOutputs[] = {
    {"pressure", sym_P, &FullState::P, -1, pressure},           {"p", sym_P, &FullState::P, -1, pressure},
    {"temperature", sym_T, &FullState::T, -1, temperature},     {"t", sym_T, &FullState::T, -1, temperature},
    {"specvolume", sym_v, &FullState::v, -1, specvolume},       {"v", sym_v, &FullState::v, -1, specvolume},
    {"density", sym_d, &FullState::d, -1, density},             {"d", sym_d, &FullState::d, -1, density},
    {"enthalpy", sym_h, &FullState::h, -1, enthalpy},           {"h", sym_h, &FullState::h, -1, enthalpy},
    {"entropy", sym_s, &FullState::s, -1, entropy},             {"s", sym_s, &FullState::s, -1, entropy},
    {"intenergy", sym_u, &FullState::u, -1, intenergy},         {"u", sym_u, &FullState::u, -1, intenergy},
    {"vaporqual", -1, &FullState::q, -1, vaporqual},            {"q", -1, &FullState::q, -1, vaporqual},
    {"heatcapv", sym_cv, &FullState::cv, -1, heatcapv},         {"cv", sym_cv, &FullState::cv, -1, heatcapv},
    {"heatcapp", sym_cp, &FullState::cp, -1, heatcapp},         {"cp", sym_cp, &FullState::cp, -1, heatcapp},
    {"soundspeed", sym_c, &FullState::c, -1, soundspeed},       {"c", sym_c, &FullState::c, -1, soundspeed},
    {"alpha", sym_alpha, &FullState::alpha, -1, alpha},         {"beta", sym_beta, &FullState::beta, -1, beta},
    {"chi", sym_chi, &FullState::chi, -1, chi},                 {"fi", sym_fi, &FullState::fi, -1, fi},
    {"ksi", sym_ksi, &FullState::ksi, -1, ksi},                 {"psi", sym_psi, &FullState::psi, -1, psi},
    {"zeta", sym_zeta, &FullState::zeta, -1, zeta},             {"theta", sym_theta, &FullState::theta, -1, theta},
    {"kappa", sym_kappa, &FullState::kappa, -1, kappa},         {"gamma", -1, &FullState::gamma, -1, gamma},
    {"viscosity", sym_eta, &FullState::eta, -1, viscosity},     {"eta", sym_eta, &FullState::eta, -1, viscosity},
    {"thermcond", sym_lambda, &FullState::lambda, -1, thermcond}, {"lambda", sym_lambda, &FullState::lambda, -1, thermcond},
    {"surftens", sym_sigma, &FullState::extra, -1, surftens},   {"sigma", sym_sigma, &FullState::extra, -1, surftens},
    {"dpdt", -1, nullptr, 0, nullptr},                          {"dpdv", -1, nullptr, 1, nullptr},
    {"d2pdt2", -1, nullptr, 2, nullptr},                        {"d2pdv2", -1, nullptr, 3, nullptr},
    {"d2pdtdv", -1, nullptr, 4, nullptr},                       {"dcvdt", -1, nullptr, 5, nullptr},
};

// The names of the raw pressure derivatives in a message.
constexpr std::string_view kDerivativeNames[6] = {"dP_dT", "dP_dv", "d2P_dT2", "d2P_dv2", "d2P_dTdv", "dCv_dT"};

// A quantity on the pair as read (the state's own quantities), or on its text (the
// derivative and transport modules, which read it again).
using PairFn = double(const InputPair&, const double*, const double*, char*, std::size_t);
using SingleFn = double(const char*, const double*, const double*, char*, std::size_t, std::size_t);
double ask(PairFn* fn, const InputPair& pair, const Inputs& in, char* msg, std::size_t msg_len) {
  return fn(pair, &in.a, &in.b, msg, msg_len);
}
double ask(SingleFn* fn, const InputPair& pair, const Inputs& in, char* msg, std::size_t msg_len) {
  return fn(pair.field.data(), &in.a, &in.b, msg, pair.field.size(), msg_len);
}

// A single property without phase suffix: convert, ask, convert back.
template <class Fn>
double single(Fn* fn, int sym, const char* spec, const double* in1, const double* in2, char* msg,
              std::size_t spec_len, std::size_t msg_len) {
  const InputPair pair = adapter_frame::parse_pair(spec, spec_len);
  const Inputs in = to_internal(pair, *in1, *in2);
  const double r = ask(fn, pair, in, msg, msg_len);
  if (sym < 0) return r;
  // A value whose pair holds the molar mass (beta, chi, ksi, zeta per mole) takes the
  // phase's; the phase-aware functions convert the others.
  if (!units.molar[sym] || phase_suffix(pair) == 0) return from_internal(sym, r);
  // The phase's composition, through a private message: the caller's holds the request's.
  FullState st;
  char priv[private_msg_len];
  common::fassign(priv, private_msg_len, adapter_frame::no_errors);
  double D[6];
  enthalpix_base::allthermophys(pair, &in.a, &in.b, &st.P, &st.T, &st.v, &st.d, &st.h, &st.s, &st.u, &st.q,
                                st.x.data(), st.y.data(), &st.cv, &D[0], &D[1], &D[2], &D[3], &D[4], &D[5], &st.eta,
                                &st.lambda, &st.extra, priv, private_msg_len);
  const PhaseUnits phase_units(pair, st.x.data(), st.y.data(), priv, private_msg_len);
  return from_internal(sym, r);
}

enum class Member { v, d, h, s, u, cv, cp, g, a };

// A phase-aware single property.
template <class Fn>
double phased(Member which, Fn* fn, int sym, const char* spec, const double* in1, const double* in2, char* msg,
              std::size_t spec_len, std::size_t msg_len) {
  const InputPair pair = adapter_frame::parse_pair(spec, spec_len);
  const Inputs in = to_internal(pair, *in1, *in2);
  const char phase = phase_suffix(pair);
  const bool always_set = (which == Member::g || which == Member::a);
  double value = NA;
  // Compositions are needed only for a phase or the energies formed from the full set; a plain
  // request does not pay for clearing them.
  std::array<double, enthalpix_base::max_components> x, y;
  if (phase != 0 || always_set) {
    x.fill(0.0);
    y.fill(0.0);
    double P = NA, T = NA, v = NA, d = NA, h = NA, s = NA, u = NA, q = NA, cv = NA, eta = NA, lambda = NA,
           extra = NA;
    double D[6] = {NA, NA, NA, NA, NA, NA};
    enthalpix_base::allthermophys(pair, &in.a, &in.b, &P, &T, &v, &d, &h, &s, &u, &q, x.data(), y.data(), &cv, &D[0],
                                  &D[1], &D[2], &D[3], &D[4], &D[5], &eta, &lambda, &extra, msg, msg_len);
    auto minus_Ts = [&](double e) {
      return enthalpix_derivative::any_unavailable({e, T, s}) ? NA : e - (T + 273.15) * s;
    };
    switch (which) {
      case Member::v: value = v; break;
      case Member::d: value = d; break;
      case Member::h: value = h; break;
      case Member::s: value = s; break;
      case Member::u: value = u; break;
      case Member::cv: value = cv; break;
      case Member::g: value = minus_Ts(h); break;
      case Member::a: value = minus_Ts(u); break;
      case Member::cp: break;
    }
  }
  if (which == Member::cp) {
    value = enthalpix_derivative::ex_heatcapp(spec, &in.a, &in.b, msg, spec_len, msg_len);
  } else if (phase == 0 && !always_set) {
    value = ask(fn, pair, in, msg, msg_len);
  }
  if (phase == 0) return from_internal(sym, value);

  units_for_composition(phase == 'l' ? x.data() : y.data());
  const double r = from_internal(sym, value);
  units_for_fluid();
  return r;
}

// Why a quantity of a state that the model answered has no value, as the message of a
// single request: inside the two-phase region (cp, theta and kappa of a pure fluid, every
// derived quantity and cv of a mixture, what a model gives in one phase only), outside it
// (the surface tension of a model that has it only for a saturated state), at a one-phase
// state that no fluid can have, or because the model has no such quantity at all.
std::string why_not_available(std::string_view name, const InputPair& pair, const Inputs& in) {
  auto core_says = [&](std::string_view tail) {
    std::string m(kCorePrefix);
    m.append(name).append(tail);
    return m;
  };
  char priv[private_msg_len];
  common::fassign(priv, private_msg_len, adapter_frame::no_errors);
  FullState st;
  double D[6] = {NA, NA, NA, NA, NA, NA};
  enthalpix_base::allthermophys(pair, &in.a, &in.b, &st.P, &st.T, &st.v, &st.d, &st.h, &st.s, &st.u, &st.q,
                                st.x.data(), st.y.data(), &st.cv, &D[0], &D[1], &D[2], &D[3], &D[4], &D[5], &st.eta,
                                &st.lambda, &st.extra, priv, private_msg_len);
  const std::string_view spec(pair.field.data(), pair.field.size());
  if (!ok(priv, private_msg_len)) {
    // A model that answers the state's quality but not its property set (a table's (T, q)).
    common::fassign(priv, private_msg_len, adapter_frame::no_errors);
    const double q = enthalpix_thermo::ex_vaporqual(pair, &in.a, &in.b, priv, private_msg_len);
    if (ok(priv, private_msg_len) && common::is_valid(q) && !enthalpix_derivative::is_one_phase(spec, q))
      return core_says(kNotDefinedTwoPhase);
  } else {
    if (!enthalpix_derivative::is_one_phase(spec, st.q)) return core_says(kNotDefinedTwoPhase);
    const auto& roles = enthalpix_base::detail::roles(enthalpix_base::selection.alias_model);
    if (name == "surftens" && roles.flags.own_surface_tension)
      return core_says(" not defined outside the two-phase region");
    if (enthalpix_derivative::unstable_1ph(st.cv, D[1]))
      return core_says(" not defined at this state: (dP/dv)_T is not negative or cv is not positive");
  }
  std::string m(common::trim(enthalpix_base::selection.modelname));
  m.append(": calculation of ").append(name).append(" not available.");
  return m;
}

// The answer of a single-property entry: a state value (P, T, v, d, h, s) must be a
// value with "No errors"; every other quantity may be not available (cp in two
// phases), but then the message says why; never a number that is not finite.
double answer(std::string_view name, int sym, double r, const char* spec, const double* in1, const double* in2,
              char* msg, std::size_t spec_len, std::size_t msg_len) {
  switch (sym) {
    case sym_P:
    case sym_T:
    case sym_v:
    case sym_d:
    case sym_h:
    case sym_s: return state_value_or_refused(r, msg, msg_len);
    default: break;
  }
  r = finite_or_refused(r, msg, msg_len);
  if (r == NA && ok(msg, msg_len)) {
    const InputPair pair = adapter_frame::parse_pair(spec, spec_len);
    common::fassign(msg, msg_len, why_not_available(name, pair, to_internal(pair, *in1, *in2)));
  }
  return r;
}

}  // namespace

// ---- calcprop ------------------------------------------------------------------------


double calcprop(const char* outputname, const char* inputspec, const double* input1, const double* input2,
                char* errormsg, std::size_t outputname_len, std::size_t inputspec_len, std::size_t errormsg_len) {
  const InputPair pair = adapter_frame::parse_pair(inputspec, inputspec_len);
  const Inputs in = to_internal(pair, *input1, *input2);
  FullState st;
  full_state(pair, in, st, errormsg, errormsg_len);
  const bool set_ok = ok(errormsg, errormsg_len);

  // The name lower-cased in its first 32 characters, without a heap copy.
  char lower[32];
  const std::string_view name = common::ftrim(outputname, outputname_len);
  const std::size_t n = std::min<std::size_t>(name.size(), sizeof lower);
  for (std::size_t i = 0; i < n; ++i) lower[i] = (name[i] >= 'A' && name[i] <= 'Z') ? char(name[i] + 32) : name[i];
  const std::string_view key = common::rtrim(std::string_view(lower, n));
  for (const OutputName& o : kOutputs) {
    if (o.name != key) continue;
    if (!set_ok) return NA;  // the property set's refusal
    if (o.member == nullptr) {
      const double value = finite_or_refused(st.D[o.deriv], errormsg, errormsg_len);
      if (value == NA && ok(errormsg, errormsg_len))
        common::fassign(errormsg, errormsg_len, why_not_available(kDerivativeNames[o.deriv], pair, in));
      return value;
    }
    // The transport properties and the surface tension are those of the single functions
    // (the property set holds no surface tension, and no viscosity or conductivity where they
    // come from the generic model; moist air keeps other quantities in those places); so is
    // every quantity that the property set leaves not available: the single function answers
    // it, or says why there is none (in two phases, or not a quantity of the model).
    const bool transport = o.member == &FullState::eta || o.member == &FullState::lambda ||
                           o.member == &FullState::extra;
    if (transport || st.*(o.member) == NA)
      return o.single(inputspec, input1, input2, errormsg, inputspec_len, errormsg_len);
    const double value = finite_or_refused(st.*(o.member), errormsg, errormsg_len);
    if (o.sym < 0) return value;
    const PhaseUnits phase_units(pair, st.x.data(), st.y.data(), errormsg, errormsg_len);
    return from_internal(o.sym, value);
  }
  if (!set_ok) return NA;  // the property set's message: the name is not examined
  common::fassign(errormsg, errormsg_len, "Unknown property specified...");
  return NA;
}

// ---- single properties -------------------------------------------------------------------

#define ENTHALPIX_SINGLE_DEF(name, fn, sym)                                                                   \
  double name(const char* inputspec, const double* input1, const double* input2, char* errormsg,            \
              std::size_t inputspec_len, std::size_t errormsg_len) {                                        \
    return answer(#name, sym, single(fn, sym, inputspec, input1, input2, errormsg, inputspec_len, errormsg_len), \
                  inputspec, input1, input2, errormsg, inputspec_len, errormsg_len);                        \
  }
#define ENTHALPIX_PHASED_DEF(name, member, fn, sym)                                                           \
  double name(const char* inputspec, const double* input1, const double* input2, char* errormsg,            \
              std::size_t inputspec_len, std::size_t errormsg_len) {                                        \
    return answer(#name, Member::member == Member::g || Member::member == Member::a ? -1 : sym,             \
                  phased(Member::member, fn, sym, inputspec, input1, input2, errormsg, inputspec_len,       \
                         errormsg_len),                                                                     \
                  inputspec, input1, input2, errormsg, inputspec_len, errormsg_len);                        \
  }

ENTHALPIX_SINGLE_DEF(pressure, static_cast<PairFn*>(enthalpix_thermo::ex_pressure), sym_P)
ENTHALPIX_SINGLE_DEF(temperature, static_cast<PairFn*>(enthalpix_thermo::ex_temperature), sym_T)
ENTHALPIX_PHASED_DEF(specvolume, v, static_cast<PairFn*>(enthalpix_thermo::ex_specvolume), sym_v)
ENTHALPIX_PHASED_DEF(density, d, static_cast<PairFn*>(enthalpix_thermo::ex_density), sym_d)
ENTHALPIX_PHASED_DEF(enthalpy, h, static_cast<PairFn*>(enthalpix_thermo::ex_enthalpy), sym_h)
ENTHALPIX_PHASED_DEF(entropy, s, static_cast<PairFn*>(enthalpix_thermo::ex_entropy), sym_s)
ENTHALPIX_PHASED_DEF(intenergy, u, static_cast<PairFn*>(enthalpix_thermo::ex_intenergy), sym_u)
ENTHALPIX_PHASED_DEF(gibbsenergy, g, static_cast<PairFn*>(nullptr), sym_u)
ENTHALPIX_PHASED_DEF(helmholtzenergy, a, static_cast<PairFn*>(nullptr), sym_u)
ENTHALPIX_SINGLE_DEF(vaporqual, static_cast<PairFn*>(enthalpix_thermo::ex_vaporqual), -1)
ENTHALPIX_PHASED_DEF(heatcapv, cv, &enthalpix_derivative::ex_heatcapv, sym_cv)
ENTHALPIX_PHASED_DEF(heatcapp, cp, &enthalpix_derivative::ex_heatcapp, sym_cp)
ENTHALPIX_SINGLE_DEF(soundspeed, enthalpix_derivative::ex_soundspeed, sym_c)
ENTHALPIX_SINGLE_DEF(alpha, enthalpix_derivative::ex_alpha, sym_alpha)
ENTHALPIX_SINGLE_DEF(beta, enthalpix_derivative::ex_beta, sym_beta)
ENTHALPIX_SINGLE_DEF(chi, enthalpix_derivative::ex_chi, sym_chi)
ENTHALPIX_SINGLE_DEF(fi, enthalpix_derivative::ex_fi, sym_fi)
ENTHALPIX_SINGLE_DEF(ksi, enthalpix_derivative::ex_ksi, sym_ksi)
ENTHALPIX_SINGLE_DEF(psi, enthalpix_derivative::ex_psi, sym_psi)
ENTHALPIX_SINGLE_DEF(zeta, enthalpix_derivative::ex_zeta, sym_zeta)
ENTHALPIX_SINGLE_DEF(theta, enthalpix_derivative::ex_theta, sym_theta)
ENTHALPIX_SINGLE_DEF(kappa, enthalpix_derivative::ex_kappa, sym_kappa)
ENTHALPIX_SINGLE_DEF(gamma, enthalpix_derivative::ex_gamma, -1)
ENTHALPIX_SINGLE_DEF(viscosity, enthalpix_transport::ex_viscosity, sym_eta)
ENTHALPIX_SINGLE_DEF(thermcond, enthalpix_transport::ex_thermcond, sym_lambda)
ENTHALPIX_SINGLE_DEF(surftens, enthalpix_transport::ex_surftens, sym_sigma)
#undef ENTHALPIX_SINGLE_DEF
#undef ENTHALPIX_PHASED_DEF

// ---- compositions ------------------------------------------------------------------------

void liquidcmp(const char* inputspec, const double* input1, const double* input2, double* x, char* errormsg,
               std::size_t inputspec_len, std::size_t errormsg_len) {
  const InputPair pair = adapter_frame::parse_pair(inputspec, inputspec_len);
  const Inputs in = to_internal(pair, *input1, *input2);
  enthalpix_thermo::ex_liquidcmp(pair, &in.a, &in.b, x, errormsg, errormsg_len);
}

void vaporcmp(const char* inputspec, const double* input1, const double* input2, double* y, char* errormsg,
              std::size_t inputspec_len, std::size_t errormsg_len) {
  const InputPair pair = adapter_frame::parse_pair(inputspec, inputspec_len);
  const Inputs in = to_internal(pair, *input1, *input2);
  enthalpix_thermo::ex_vaporcmp(pair, &in.a, &in.b, y, errormsg, errormsg_len);
}

void fugacoef(const char* inputspec, const double* input1, const double* input2, double* phi, char* errormsg,
              std::size_t inputspec_len, std::size_t errormsg_len) {
  const InputPair pair = adapter_frame::parse_pair(inputspec, inputspec_len);
  const Inputs in = to_internal(pair, *input1, *input2);
  enthalpix_thermo::ex_fugacoef(pair, &in.a, &in.b, phi, errormsg, errormsg_len);
}

// ---- property sets -----------------------------------------------------------------------

void allprops(const char* inputspec, const double* input1, const double* input2, double* P, double* T, double* v,
              double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* cv, double* cp,
              double* c, double* alpha, double* beta, double* chi, double* fi, double* ksi, double* psi,
              double* zeta, double* theta, double* kappa, double* gamma, double* eta, double* lambda,
              char* errormsg, std::size_t inputspec_len, std::size_t errormsg_len) {
  const InputPair pair = adapter_frame::parse_pair(inputspec, inputspec_len);
  const Inputs in = to_internal(pair, *input1, *input2);
  double D[6];
  double extra = NA;
  full_state_into(pair, in, P, T, v, d, h, s, u, q, x, y, cv, cp, c, alpha, beta, chi, fi, ksi,
                  psi, zeta, theta, kappa, gamma, eta, lambda, D, &extra, errormsg, errormsg_len);
  const PhaseUnits phase_units(pair, x, y, errormsg, errormsg_len);
  const double own[2] = {*eta, *lambda};
  alloutputconv(P, T, v, d, h, s, u, cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, eta, lambda);
  // Ratios of the model's own in those places are not converted as viscosity and conductivity.
  if (own_values_in_transport_places()) *eta = own[0], *lambda = own[1];
}

void allpropssu2(const char* inputspec, const double* input1, const double* input2, double* P, double* T, double* d,
                 double* s, double* u, double* cv, double* c2, double* alpha, double* beta, char* errormsg,
                 std::size_t inputspec_len, std::size_t errormsg_len) {
  const InputPair pair = adapter_frame::parse_pair(inputspec, inputspec_len);
  const Inputs in = to_internal(pair, *input1, *input2);
  std::array<double, enthalpix_base::max_components> x{}, y{};
  double v = NA, h = NA, q = NA, eta = NA, lambda = NA, extra = NA;
  double D[6] = {NA, NA, NA, NA, NA, NA};
  for (double* p : {P, T, d, s, u, cv, c2, alpha, beta}) *p = NA;
  enthalpix_base::allthermophyssu2(pair, &in.a, &in.b, P, T, &v, d, &h, s, u, &q, x.data(), y.data(), cv, &D[0],
                                   &D[1], &D[2], &D[3], &D[4], &D[5], &eta, &lambda, &extra, errormsg, errormsg_len);
  if (exact_model_answer(errormsg, errormsg_len)) {
    *c2 = *alpha = *beta = NA;
  } else if (enthalpix_base::detail::roles(enthalpix_base::selection.alias_model).flags.tables) {
    // This dispatcher variant delivers Tabulon's alpha, beta and c^2 in these places.
    *alpha = D[2];
    *beta = D[3];
    *c2 = D[4];
  } else {
    double c = NA;
    enthalpix_derivative::allderivativesu2(inputspec, &in.a, &in.b, P, T, &v, &q, cv, &D[0], &D[1], &c, alpha, beta,
                                           errormsg, inputspec_len, errormsg_len);
    *c2 = unavailable(c) ? NA : c * c;
  }
  const PhaseUnits phase_units(pair, x.data(), y.data(), errormsg, errormsg_len);
  alloutputconvsu2(P, T, d, s, u, cv, c2, alpha, beta);
}

void allpropsqor(const char* inputspec, const double* input1, const double* input2, double* P, double* T, double* v,
                 double* d, double* h, double* s, double* u, double* cv, double* cp, double* c, double* alpha,
                 double* beta, double* zeta, double* eta, double* lambda, double* r1, double* r2, double* r3,
                 double* r4, char* errormsg, std::size_t inputspec_len, std::size_t errormsg_len) {
  const InputPair pair = adapter_frame::parse_pair(inputspec, inputspec_len);
  const Inputs in = to_internal(pair, *input1, *input2);
  std::array<double, enthalpix_base::max_components> x{}, y{};
  double q = NA, extra = NA;
  double D[6] = {NA, NA, NA, NA, NA, NA};
  for (double* p : {P, T, v, d, h, s, u, cv, cp, c, alpha, beta, zeta, eta, lambda}) *p = NA;
  enthalpix_base::allthermophys(pair, &in.a, &in.b, P, T, v, d, h, s, u, &q, x.data(), y.data(), cv, &D[0], &D[1],
                                &D[2], &D[3], &D[4], &D[5], eta, lambda, &extra, errormsg, errormsg_len);
  if (exact_model_answer(errormsg, errormsg_len)) {
    common::fassign(errormsg, errormsg_len, "No errors");
    *cp = *c = *alpha = *beta = *zeta = NA;
  } else {
    enthalpix_derivative::allderivativeqor(inputspec, &in.a, &in.b, P, T, v, &q, cv, &D[0], &D[1], cp, c, alpha,
                                           beta, zeta, errormsg, inputspec_len, errormsg_len);
  }
  {
    const PhaseUnits phase_units(pair, x.data(), y.data(), errormsg, errormsg_len);
    const double own[2] = {*eta, *lambda};
    alloutputconvqor(P, T, v, d, h, s, u, cv, cp, c, alpha, beta, zeta, eta, lambda);
    if (own_values_in_transport_places()) *eta = own[0], *lambda = own[1];
  }
  *r1 = *r2 = *r3 = *r4 = 0.0;
}

// ---- transport ---------------------------------------------------------------------------

void alltransprops(const char* inputspec, const double* input1, const double* input2, double* eta, double* deta_dT,
                   double* deta_drho, double* lambda, double* dlambda_dT, double* dlambda_drho, double* sigma,
                   char* errormsg, std::size_t inputspec_len, std::size_t errormsg_len) {
  const InputPair pair = adapter_frame::parse_pair(inputspec, inputspec_len);
  const Inputs in = to_internal(pair, *input1, *input2);
  double t[7] = {NA, NA, NA, NA, NA, NA, NA};
  enthalpix_transport::ex_alltransprops(inputspec, &in.a, &in.b, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6],
                                        errormsg, inputspec_len, errormsg_len);
  // A refused set has no values: the generic model outside its range (liquid water at
  // 20 C) kept a conductivity 45 % too high beside its message, which the single
  // thermcond refuses.
  if (!ok(errormsg, errormsg_len)) std::fill(std::begin(t), std::end(t), NA);
  *eta = from_internal(sym_eta, t[0]);
  *deta_dT = from_internal(sym_deta_dT, t[1]);
  *lambda = from_internal(sym_lambda, t[3]);
  *dlambda_dT = from_internal(sym_dlambda_dT, t[4]);
  *sigma = from_internal(sym_sigma, t[6]);
  // The density derivatives of a phase ("_liq", "_vap") per mole are per molar density of
  // that phase, as its d is: the pairs of the phase's composition where they hold a molar mass.
  const bool molar = units.molar[sym_deta_drho] || units.molar[sym_dlambda_drho];
  if (!molar || phase_suffix(pair) == 0 || !ok(errormsg, errormsg_len)) {
    *deta_drho = from_internal(sym_deta_drho, t[2]);
    *dlambda_drho = from_internal(sym_dlambda_drho, t[5]);
    return;
  }
  FullState st;
  char priv[private_msg_len];
  common::fassign(priv, private_msg_len, adapter_frame::no_errors);
  double D[6];
  enthalpix_base::allthermophys(pair, &in.a, &in.b, &st.P, &st.T, &st.v, &st.d, &st.h, &st.s, &st.u, &st.q,
                                st.x.data(), st.y.data(), &st.cv, &D[0], &D[1], &D[2], &D[3], &D[4], &D[5], &st.eta,
                                &st.lambda, &st.extra, priv, private_msg_len);
  const PhaseUnits phase_units(pair, st.x.data(), st.y.data(), priv, private_msg_len);
  *deta_drho = from_internal(sym_deta_drho, t[2]);
  *dlambda_drho = from_internal(sym_dlambda_drho, t[5]);
}

void alltransprops_old(const double* T, const double* d, double* eta, double* deta_dT, double* deta_drho,
                       double* lambda, double* dlambda_dT, double* dlambda_drho, char* errormsg,
                       std::size_t errormsg_len) {
  static const InputPair Td = adapter_frame::parse_pair("Td");
  const Inputs in = to_internal(Td, *T, *d);
  // Models other than RefProp fill none of the six: they stay not available.
  double t[6] = {NA, NA, NA, NA, NA, NA};
  enthalpix_base::alltransprops_ex(&in.a, &in.b, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], errormsg, errormsg_len);
  *eta = from_internal(sym_eta, t[0]);
  *deta_dT = from_internal(sym_deta_dT, t[1]);
  *deta_drho = from_internal(sym_deta_drho, t[2]);
  *lambda = from_internal(sym_lambda, t[3]);
  *dlambda_dT = from_internal(sym_dlambda_dT, t[4]);
  *dlambda_drho = from_internal(sym_dlambda_drho, t[5]);
}

// ---- zflow_vu ------------------------------------------------------------------------------

void zflow_vu(double* P, double* T, const double* v, double* h, double* s, const double* u, double* alpha,
              double* beta, double* chi, double* fi, double* zeta, double* G, char* errormsg,
              std::size_t errormsg_len) {
  using namespace enthalpix_derivative;
  const double vInt = internal_input(*v, Conv{units.convfact[sym_v].factor, 0.0});
  const double uInt = internal_input(*u, Conv{units.convfact[sym_u].factor, 0.0});
  double cv = NA;
  double D[6] = {NA, NA, NA, NA, NA, NA};
  *P = *T = *h = *s = NA;
  enthalpix_base::zflow_tmd_vu(P, T, &vInt, h, s, &uInt, &cv, &D[0], &D[1], &D[2], &D[3], &D[4], &D[5], errormsg,
                               errormsg_len);
  const double T_K = kelvin(*T);
  const double P_Pa = pa(*P);
  const double cp = cp_1ph(T_K, cv, D[0], D[1]);
  const double c = c_1ph(cp, cv, vInt, D[1]);
  const double b = beta_1ph(cv, D[0]);
  *alpha = alpha_of(c, vInt, P_Pa, b);
  *beta = b;
  *chi = chi_of(P_Pa, vInt, T_K);
  *fi = fi_of(T_K);
  *zeta = zeta_1ph(P_Pa, T_K, cv, D[0]);
  if (served_by_tables()) {
    // The tables' own fundamental derivative: the places of the second derivatives hold other
    // quantities (alpha, beta, c^2, d3u/dv3), from which the formula gave numbers without
    // meaning (water table, 10 bar, 300 C: 615791 for 1.168).
    char priv[private_msg_len];
    common::fassign(priv, private_msg_len, adapter_frame::no_errors);
    *G = enthalpix_base::calculate("vu", &vInt, &uInt, "gamma", priv, 2, 5, private_msg_len);
    if (!ok(priv, private_msg_len)) *G = NA;
  } else {
    *G = gamma_1ph(T_K, vInt, c, cv, D[0], D[2], D[3], D[4], D[5]);
  }
  convert(sym_P, P);
  convert(sym_T, T);
  convert(sym_h, h);
  convert(sym_s, s);
  convert(sym_alpha, alpha);
  convert(sym_beta, beta);
  convert(sym_chi, chi);
  convert(sym_fi, fi);
  convert(sym_zeta, zeta);
}

// ---- conversions -----------------------------------------------------------------------------

void inputconversion(const char* inputspec, const double* input1, const double* input2, double* input1int,
                     double* input2int, std::size_t inputspec_len) {
  const Inputs in = to_internal(adapter_frame::parse_pair(inputspec, inputspec_len), *input1, *input2);
  *input1int = in.a;
  *input2int = in.b;
}

void outputconversion(const char* symbol, const double* value, double* result, std::size_t symbol_len) {
  if (unavailable(*value)) {
    *result = *value;
    return;
  }
  const Conv c = conv_of(common::ftrim(symbol, symbol_len));
  *result = (*value - c.offset) / c.factor;
}

void outputconversion_cnc(const char* inputspec, const RealView& cnc, const char* symbol, const double* value,
                          double* result, std::size_t inputspec_len, std::size_t symbol_len) {
  if (phase_suffix(inputspec, inputspec_len) == 0) {
    outputconversion(symbol, value, result, symbol_len);
    return;
  }
  const auto comp = gather(cnc, ncomponents());
  units_for_composition(comp.data());
  outputconversion(symbol, value, result, symbol_len);
  units_for_fluid();
}

void alloutputconv(double* P, double* T, double* v, double* d, double* h, double* s, double* u, double* cv,
                   double* cp, double* c, double* alpha, double* beta, double* chi, double* fi, double* ksi,
                   double* psi, double* zeta, double* theta, double* kappa, double* eta, double* lambda) {
  convert(sym_P, P);
  convert(sym_T, T);
  convert(sym_v, v);
  convert(sym_d, d);
  convert(sym_h, h);
  convert(sym_s, s);
  convert(sym_u, u);
  convert(sym_cv, cv);
  convert(sym_cp, cp);
  convert(sym_c, c);
  convert(sym_alpha, alpha);
  convert(sym_beta, beta);
  convert(sym_chi, chi);
  convert(sym_fi, fi);
  convert(sym_ksi, ksi);
  convert(sym_psi, psi);
  convert(sym_zeta, zeta);
  convert(sym_theta, theta);
  convert(sym_kappa, kappa);
  convert(sym_eta, eta);
  convert(sym_lambda, lambda);
}

void alloutputconvsu2(double* P, double* T, double* d, double* s, double* u, double* cv, double* c2, double* alpha,
                      double* beta) {
  convert(sym_P, P);
  convert(sym_T, T);
  convert(sym_d, d);
  convert(sym_s, s);
  convert(sym_u, u);
  convert(sym_cv, cv);
  convert(sym_alpha, alpha);
  convert(sym_beta, beta);
  if (!unavailable(*c2)) {
    const double f = units.convfact[sym_c].factor;
    *c2 = *c2 / f / f;
  }
}

void alloutputconvqor(double* P, double* T, double* v, double* d, double* h, double* s, double* u, double* cv,
                      double* cp, double* c, double* alpha, double* beta, double* zeta, double* eta,
                      double* lambda) {
  convert(sym_P, P);
  convert(sym_T, T);
  convert(sym_v, v);
  convert(sym_d, d);
  convert(sym_h, h);
  convert(sym_s, s);
  convert(sym_u, u);
  convert(sym_cv, cv);
  convert(sym_cp, cp);
  convert(sym_c, c);
  convert(sym_alpha, alpha);
  convert(sym_beta, beta);
  convert(sym_zeta, zeta);
  convert(sym_eta, eta);
  convert(sym_lambda, lambda);
}

void alloutputconvext(double* P, double* T, double* v, double* d, double* h, double* s, double* u, const RealView& x,
                      const RealView& y, double* v_liq, double* d_liq, double* h_liq, double* s_liq,
                      double* u_liq, double* v_vap, double* d_vap, double* h_vap, double* s_vap, double* u_vap,
                      char* /*errormsg*/, std::size_t /*errormsg_len*/) {
  // Nothing to do only when every pair is the identity (offsets included).
  bool identity = true;
  for (const Conv& c : units.convfact)
    if (c.factor != 1.0 || c.offset != 0.0) identity = false;
  if (identity) return;

  const int n = ncomponents();
  units_for_composition(gather(x, n).data());
  convert(sym_v, v_liq);
  convert(sym_d, d_liq);
  convert(sym_h, h_liq);
  convert(sym_s, s_liq);
  convert(sym_u, u_liq);
  units_for_composition(gather(y, n).data());
  convert(sym_v, v_vap);
  convert(sym_d, d_vap);
  convert(sym_h, h_vap);
  convert(sym_s, s_vap);
  convert(sym_u, u_vap);
  units_for_fluid();
  convert(sym_P, P);
  convert(sym_T, T);
  convert(sym_v, v);
  convert(sym_d, d);
  convert(sym_h, h);
  convert(sym_s, s);
  convert(sym_u, u);
}

}  // namespace enthalpix_main
