// Single quantities of a state, phase compositions, fugacity coefficients and
// transport properties, in internal units.
#include "core/interface/thermo.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "common/textfield.hpp"
#include "core/interface/base.hpp"
#include "core/interface/dispatch_detail.hpp"
#include "core/services/transport.hpp"

namespace enthalpix_thermo {

using adapter_frame::AdapterOps;
using adapter_frame::NA;
using enthalpix_base::Model;
using enthalpix_base::selection;

namespace {

// calculate() with a property name given as a string literal.
template <std::size_t N>
double calc(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char (&name)[N],
            char* msg, std::size_t msg_len) {
  return enthalpix_base::calculate(pair, in1, in2, name, msg, N - 1, msg_len);
}
template <std::size_t N>
double calc(const char* spec, const double* in1, const double* in2, const char (&name)[N], char* msg,
            std::size_t spec_len, std::size_t msg_len) {
  return calc(adapter_frame::parse_pair(spec, spec_len), in1, in2, name, msg, msg_len);
}

enum class Vector { Liquid, Vapour, LnPhi };

// One work vector per routine, kept between calls.
std::array<double, enthalpix_base::max_components> work_liq{}, work_vap{}, work_phi{};

void vector_request(Vector which, const adapter_frame::InputPair& pair, const double* in1, const double* in2,
                    double* out, char* msg, std::size_t msg_len) {
  auto& work = which == Vector::Liquid ? work_liq : which == Vector::Vapour ? work_vap : work_phi;
  const Model m = selection.alias_model;
  const AdapterOps& a = enthalpix_base::detail::roles(m);
  int n = 0;
  bool count_given = false;

  // An adapter that answers without a message (Aerogen's compositions) leaves this.
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  auto fill_from = [&](double value) { work.fill(value); };
  // A table holds no compositions or fugacity coefficients: say so, rather than
  // leave the caller's message as it came and hand back a previous call's values.
  auto not_in_tables = [&] {
    work.fill(NA);
    const char* routine = which == Vector::Liquid ? "liquidcmp" : which == Vector::Vapour ? "vaporcmp" : "fugacoef";
    common::fassign(msg, msg_len, std::string("Error in Enthalpix: ") + routine + " not available for specified model");
  };
  auto call_adapter = [&](auto role) {
    if (const AdapterOps* ad = enthalpix_base::detail::adapter_with(m, role, msg, msg_len)) {
      double a1 = *in1, a2 = *in2;
      enthalpix_base::detail::at_reported_limits(pair, a1, a2);
      (ad->*role)(pair, &a1, &a2, work.data(), &n, msg, msg_len);
    }
  };

  if (!enthalpix_base::detail::request_allowed(pair, {*in1, *in2}, msg, msg_len) ||
      !enthalpix_base::detail::inputs_in_range(pair, *in1, *in2, msg, msg_len)) {
    work.fill(NA);
    n = selection.usr_ncmp;
    count_given = true;
  } else if (a.flags.tables) {
    not_in_tables();
  } else if (which == Vector::LnPhi) {
    if (a.fugacoef != nullptr) {
      call_adapter(&AdapterOps::fugacoef);
      count_given = a.flags.record_fluid;
    } else {
      fill_from(calc(pair, in1, in2, "lnphi", msg, msg_len));
    }
  } else {
    const bool liquid = which == Vector::Liquid;
    const auto role = liquid ? &AdapterOps::liquidcmp : &AdapterOps::vaporcmp;
    // By the quality, as the adapters of mixture models answer a fluid of one component.
    auto one_component = [&] {
      const double q = calc(pair, in1, in2, "q", msg, msg_len);
      adapter_frame::phase_composition(liquid, q, 1, nullptr, nullptr, work.data());
    };
    if (a.flags.single_substance) {
      one_component();
    } else if (a.*role != nullptr) {
      call_adapter(role);
      count_given = a.flags.record_fluid;
    } else if (adapter_frame::has_trait(m, adapter_frame::trait::no_library)) {
      // Models without a state of their own: the liquid by the quality.
      if (liquid)
        one_component();
      else
        fill_from(calc(pair, in1, in2, "y", msg, msg_len));
    } else if (liquid) {
      fill_from(calc(pair, in1, in2, "x", msg, msg_len));
    } else {
      fill_from(calc(pair, in1, in2, "y", msg, msg_len));
    }
  }

  // A failed request has no compositions: whatever a model wrote beside its message
  // (its stored fractions, 1 for a pure liquid, a solver's last trial) is no answer,
  // and every component the caller reads gets -8888.8.
  const bool failed = !adapter_frame::is_no_errors(msg, msg_len);
  if (failed) work.fill(NA);

  // Copy back: the mixture data of Cubix and freeCubix fix their components;
  // every other model's values are spread over the caller's components.
  if (enthalpix_base::detail::roles(selection.alias_model).flags.record_fluid) {
    // freeCubix has no fugacity routine: its values stand for the caller's components.
    if (!count_given) n = selection.usr_ncmp;
    if (failed) n = std::max({n, selection.usr_ncmp, selection.record_ncmp});
    n = std::clamp(n, 0, enthalpix_base::max_components);
    std::copy_n(work.begin(), n, out);
  } else {
    enthalpix_base::detail::spread(work.data(), out);
  }
}

}  // namespace

#define ENTHALPIX_SINGLE(fn, name)                                                                           \
  double fn(const adapter_frame::InputPair& pair, const double* in1, const double* in2, char* msg,            \
            std::size_t msg_len) {                                                                           \
    return calc(pair, in1, in2, name, msg, msg_len);                                                         \
  }                                                                                                          \
  double fn(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,          \
            std::size_t msg_len) {                                                                           \
    return calc(spec, in1, in2, name, msg, spec_len, msg_len);                                               \
  }
ENTHALPIX_SINGLE(ex_pressure, "P")
ENTHALPIX_SINGLE(ex_temperature, "T")
ENTHALPIX_SINGLE(ex_specvolume, "v")
ENTHALPIX_SINGLE(ex_density, "d")
ENTHALPIX_SINGLE(ex_enthalpy, "h")
ENTHALPIX_SINGLE(ex_entropy, "s")
ENTHALPIX_SINGLE(ex_intenergy, "u")
ENTHALPIX_SINGLE(ex_vaporqual, "q")
ENTHALPIX_SINGLE(dp_dt, "dP_dT")
ENTHALPIX_SINGLE(dp_dv, "dP_dv")
ENTHALPIX_SINGLE(d2p_dt2, "d2P_dT2")
ENTHALPIX_SINGLE(d2p_dv2, "d2P_dv2")
ENTHALPIX_SINGLE(d2p_dtdv, "d2P_dTdv")
ENTHALPIX_SINGLE(dcv_dt, "dCv_dT")
#undef ENTHALPIX_SINGLE

void ex_liquidcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* x, char* msg,
                  std::size_t msg_len) {
  vector_request(Vector::Liquid, pair, in1, in2, x, msg, msg_len);
}

void ex_vaporcmp(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* y, char* msg,
                 std::size_t msg_len) {
  vector_request(Vector::Vapour, pair, in1, in2, y, msg, msg_len);
}

void ex_fugacoef(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* lnphi, char* msg,
                 std::size_t msg_len) {
  vector_request(Vector::LnPhi, pair, in1, in2, lnphi, msg, msg_len);
}

void ex_liquidcmp(const char* spec, const double* in1, const double* in2, double* x, char* msg,
                  std::size_t spec_len, std::size_t msg_len) {
  ex_liquidcmp(adapter_frame::parse_pair(spec, spec_len), in1, in2, x, msg, msg_len);
}

void ex_vaporcmp(const char* spec, const double* in1, const double* in2, double* y, char* msg, std::size_t spec_len,
                 std::size_t msg_len) {
  ex_vaporcmp(adapter_frame::parse_pair(spec, spec_len), in1, in2, y, msg, msg_len);
}

void ex_fugacoef(const char* spec, const double* in1, const double* in2, double* lnphi, char* msg,
                 std::size_t spec_len, std::size_t msg_len) {
  ex_fugacoef(adapter_frame::parse_pair(spec, spec_len), in1, in2, lnphi, msg, msg_len);
}

}  // namespace enthalpix_thermo

namespace enthalpix_transport {

using adapter_frame::NA;
using enthalpix_base::Model;
using enthalpix_base::selection;

namespace {

struct Generic {
  double eta = NA, deta_dT = NA, deta_drho = NA, lambda = NA, dlambda_dT = NA, dlambda_drho = NA, sigma = NA;
};

// The generic transport model at the state: T and v from the selected model.
// When the model cannot give them, every value is not available and the message
// is the model's.
Generic generic(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                std::size_t msg_len) {
  Generic g;
  char m[256];
  const double t = enthalpix_thermo::ex_temperature(spec, in1, in2, m, spec_len, sizeof m);
  double v = NA;
  if (adapter_frame::is_no_errors(m, sizeof m) && common::is_valid(t))
    v = enthalpix_thermo::ex_specvolume(spec, in1, in2, m, spec_len, sizeof m);
  if (!adapter_frame::is_no_errors(m, sizeof m) || !common::is_valid(t) || !common::is_valid(v)) {
    common::fassign(msg, msg_len, common::ftrim(m, sizeof m));
    return g;
  }
  transportprop_module::transport_calcprop(t + 273.15, v, g.eta, g.deta_dT, g.deta_drho, g.lambda, g.dlambda_dT,
                                           g.dlambda_drho, g.sigma, msg, msg_len);
  return g;
}

using enthalpix_thermo::calc;

// RefProp, the model that may answer its missing value, answers it with numbers at or
// below -9.99999.
bool refprop_missing(double value) { return value + 9.99999 < 1e-6; }

using adapter_frame::Transport;

double ok_or_na(double value, const char* msg, std::size_t msg_len) {
  return adapter_frame::is_no_errors(msg, msg_len) && common::is_valid(value) ? value : NA;
}

const adapter_frame::AdapterOps& selected() { return enthalpix_base::detail::roles(selection.alias_model); }

// One transport property: from the model itself where it has its own (`own`), from
// a model that may answer its missing value unless it does, else from the generic model.
template <std::size_t N>
double one_property(bool own, const char (&name)[N], double Generic::*generic_value, const char* spec,
                    const double* in1, const double* in2, char* msg, std::size_t spec_len, std::size_t msg_len) {
  if (own) return calc(spec, in1, in2, name, msg, spec_len, msg_len);
  if (selected().flags.transport == Transport::OwnUnlessMissing) {
    const double value = calc(spec, in1, in2, name, msg, spec_len, msg_len);
    if (!refprop_missing(value)) return value;
  }
  return generic(spec, in1, in2, msg, spec_len, msg_len).*generic_value;
}

}  // namespace

void ex_alltransprops(const char* spec, const double* in1, const double* in2, double* eta, double* deta_dT,
                      double* deta_drho, double* lambda, double* dlambda_dT, double* dlambda_drho, double* sigma,
                      char* msg, std::size_t spec_len, std::size_t msg_len) {
  if (selected().flags.transport == Transport::Own) {
    *eta = calc(spec, in1, in2, "eta", msg, spec_len, msg_len);
    *lambda = calc(spec, in1, in2, "lambda", msg, spec_len, msg_len);
    *deta_dT = *deta_drho = *dlambda_dT = *dlambda_drho = NA;
    // The surface tension that the single request answers (the generic model's for
    // Aerogen, IF97's of a saturated state), not available where it refuses it.
    char priv[256];
    common::fassign(priv, sizeof priv, adapter_frame::no_errors);
    const double s = ok_or_na(ex_surftens(spec, in1, in2, priv, spec_len, sizeof priv), priv, sizeof priv);
    *sigma = s;
    return;
  }
  if (selected().flags.transport == Transport::OwnValues) {
    // The viscosity and conductivity the single requests answer; the surface tension is
    // the generic model's, as ex_surftens gives it. The generic model's derivatives
    // belong to its own values, not to these: not available.
    char m[256];
    *sigma = generic(spec, in1, in2, m, spec_len, sizeof m).sigma;
    *eta = calc(spec, in1, in2, "eta", msg, spec_len, msg_len);
    *lambda = calc(spec, in1, in2, "lambda", msg, spec_len, msg_len);
    *deta_dT = *deta_drho = *dlambda_dT = *dlambda_drho = NA;
    return;
  }
  const Generic g = generic(spec, in1, in2, msg, spec_len, msg_len);
  *eta = g.eta;
  *deta_dT = g.deta_dT;
  *deta_drho = g.deta_drho;
  *lambda = g.lambda;
  *dlambda_dT = g.dlambda_dT;
  *dlambda_drho = g.dlambda_drho;
  *sigma = g.sigma;
}

bool own_transport() {
  const Transport t = selected().flags.transport;
  return t == Transport::Own || t == Transport::OwnValues;
}

double ex_viscosity(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                    std::size_t msg_len) {
  return one_property(own_transport(), "eta", &Generic::eta, spec, in1, in2, msg, spec_len, msg_len);
}

double ex_thermcond(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                    std::size_t msg_len) {
  return one_property(own_transport(), "lambda", &Generic::lambda, spec, in1, in2, msg, spec_len, msg_len);
}

double ex_surftens(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                   std::size_t msg_len) {
  // A table names no components for the generic model, and holds no surface tension.
  if (selected().flags.tables) {
    common::fassign(msg, msg_len, std::string(common::trim(selection.modelname)) + ": calculation of surftens not available.");
    return NA;
  }
  const double sigma = one_property(selected().flags.own_surface_tension, "sigma", &Generic::sigma, spec, in1, in2,
                                    msg, spec_len, msg_len);
  // The generic model's surface tension depends on temperature alone: a liquid outside
  // the range of its viscosity and conductivity (liquid water) still has it.
  if (common::is_valid(sigma) &&
      common::ftrim(msg, msg_len) == transportprop_module::outside_range_message)
    common::fassign(msg, msg_len, "No errors");
  return sigma;
}

}  // namespace enthalpix_transport
