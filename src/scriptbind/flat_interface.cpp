// The flat C interface of ScriptBind: each function hands its arguments, in the
// order received, to the core operation of the same name, with every text length
// read from the caller's integer (a negative length counts as 0). Units, checks
// and messages are the core's. The adjustments of this layer:
// - version answers the product's own record, or the selected model's;
// - setfluid refuses a component count below 1 and never shows "Same fluid";
// - getfluidnames writes no more of the name list than the caller's field holds;
// - saturationline reads array descriptors and writes nothing beyond their extents;
// - a function with a value returns -8888.8 whenever its message is not
//   "No errors", never a number left beside a failure.
// gamma lives in flat_gamma.cpp, apart from the C library's declaration of the name.
#define ENTHALPIX_SCRIPTBIND_NO_GAMMA
#include "enthalpix/scriptbind.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/export.hpp"
#include "common/textfield.hpp"
#include "core/interface/base.hpp"
#include "core/interface/requests.hpp"
#include "core/interface/refstate.hpp"
#include "core/interface/units.hpp"
#include "scriptbind/lengths.hpp"

using scriptbind::len;

namespace {

constexpr std::string_view product_name = "Enthalpix";

}  // namespace

// ---- information and selection ---------------------------------------------------

ENTHALPIX_EXPORT void version(const char* name, int* ver, char* errormsg, const int* len_name,
                              const int* len_msg) {
  if (common::fequal(common::ftrim(name, len(len_name)), product_name)) {
    // The product's own record, with the platform id as its third word.
    enthalpix_main::ex_getversion(product_name.data(), ver, product_name.size());
  } else {
    // The version of the model selected last, whatever the name asks for. This
    // build carries no version branch for some models (Critix, core/models.def): they
    // keep the core's first answer, as Sorbixa does.
    const std::string& model = enthalpix_base::selection.modelname;
    if (adapter_frame::has_trait(enthalpix_base::selection.name_model, adapter_frame::trait::no_flat_version)) {
      std::fill(ver, ver + 4, -9);
    } else {
      enthalpix_base::exgetversion(model.data(), ver, model.size());
    }
  }
  scriptbind::no_errors(errormsg, len_msg);
}

ENTHALPIX_EXPORT void createobject(const char* modelname, char* errormsg, const int* len_model,
                                   const int* len_msg) {
  scriptbind::with_message(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    enthalpix_base::createobject(modelname, msg, len(len_model), lmsg);
  });
}

ENTHALPIX_EXPORT void getfluidnames(const char* nametype, const char* modelname, int* nfluids,
                                    char* fluidnames, char* errormsg, const int* len_type,
                                    const int* len_model, const int* len_names, const int* len_msg) {
  // The core writes all 1000 fields of 256 characters; the caller's field may be
  // shorter, so the list is built aside and only what fits is copied.
  constexpr std::size_t field = enthalpix_base::component_name_length;
  constexpr std::size_t whole = field * enthalpix_base::max_fluids;
  static std::array<char, whole> scratch;
  scriptbind::with_message(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    enthalpix_base::getfluidnames(nametype, modelname, nfluids, scratch.data(), msg, len(len_type), len(len_model),
                                  field, lmsg);
    const std::size_t room = std::min(len(len_names), whole);
    if (room > 0) std::memcpy(fluidnames, scratch.data(), room);
    const int fit = static_cast<int>(room / field);
    if (*nfluids > fit) {
      // A list cut short is no answer to give as "No errors": the caller learns how
      // many names there are and how much room they need.
      if (common::ftrim(msg, lmsg) == "No errors") {
        std::string text = "Error in Enthalpix: room for ";
        text += std::to_string(fit);
        text += " of ";
        text += std::to_string(*nfluids);
        text += " fluid names (256 characters each)";
        common::fassign(msg, lmsg, text);
      }
      *nfluids = fit;
    }
  });
}

ENTHALPIX_EXPORT void setfluid(const char* modelname, const int* ncmp, const char* cmp, const double* cnc,
                               char* errormsg, const int* len_model, const int* len_cmp, const int* len_msg) {
  const std::size_t lmsg = len(len_msg);
  // A count below 1 is refused by the core before it reads a name or a fraction.
  if (lmsg >= 10) {
    enthalpix_base::setfluid(modelname, ncmp, cmp, cnc, errormsg, len(len_model), len(len_cmp), lmsg);
    if (common::fequal(common::ftrim(errormsg, lmsg), "Same fluid")) common::fassign(errormsg, lmsg, "No errors");
    return;
  }
  // A field too short for "Same fluid" would show it cut ("Same flui" where
  // "No errors" fits exactly): the outcome is read from a field of full size that
  // holds what the caller's field held (the core's same-fluid test reads it), and
  // then cut to the caller's length.
  char own[256];
  std::memset(own, ' ', sizeof own);
  if (lmsg > 0) std::memcpy(own, errormsg, lmsg);
  enthalpix_base::setfluid(modelname, ncmp, cmp, cnc, own, len(len_model), len(len_cmp), sizeof own);
  if (common::fequal(common::ftrim(own, sizeof own), "Same fluid")) common::fassign(own, sizeof own, "No errors");
  if (lmsg > 0) std::memcpy(errormsg, own, lmsg);
}

ENTHALPIX_EXPORT void setunits(const char* unitset, const char* massormole, const char* properties,
                               const char* units, char* errormsg, const int* len_set, const int* len_basis,
                               const int* len_props, const int* len_units, const int* len_msg) {
  scriptbind::with_message(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    enthalpix_units::setunits(unitset, massormole, properties, units, msg, len(len_set), len(len_basis),
                              len(len_props), len(len_units), lmsg);
  });
}

ENTHALPIX_EXPORT void setrefstate(const double* tref, const double* pref, char* errormsg, const int* len_msg) {
  scriptbind::with_message(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    enthalpix_refstate::setrefstate(tref, pref, msg, lmsg);
  });
}

// ---- properties -----------------------------------------------------------------------

ENTHALPIX_EXPORT double calcprop(const char* outputname, const char* inputspec, const double* input1,
                                 const double* input2, char* errormsg, const int* len_output,
                                 const int* len_spec, const int* len_msg) {
  return scriptbind::value_or_na(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    return enthalpix_main::calcprop(outputname, inputspec, input1, input2, msg, len(len_output), len(len_spec), lmsg);
  });
}

#define SCRIPTBIND_SINGLE(name)                                                                              \
  ENTHALPIX_EXPORT double name(const char* inputspec, const double* input1, const double* input2,             \
                               char* errormsg, const int* len_spec, const int* len_msg) {                     \
    return scriptbind::value_or_na(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {                      \
      return enthalpix_main::name(inputspec, input1, input2, msg, len(len_spec), lmsg);                        \
    });                                                                                                       \
  }
SCRIPTBIND_SINGLE(pressure)
SCRIPTBIND_SINGLE(temperature)
SCRIPTBIND_SINGLE(specvolume)
SCRIPTBIND_SINGLE(density)
SCRIPTBIND_SINGLE(enthalpy)
SCRIPTBIND_SINGLE(entropy)
SCRIPTBIND_SINGLE(intenergy)
SCRIPTBIND_SINGLE(vaporqual)
SCRIPTBIND_SINGLE(heatcapv)
SCRIPTBIND_SINGLE(heatcapp)
SCRIPTBIND_SINGLE(soundspeed)
SCRIPTBIND_SINGLE(alpha)
SCRIPTBIND_SINGLE(beta)
SCRIPTBIND_SINGLE(chi)
SCRIPTBIND_SINGLE(fi)
SCRIPTBIND_SINGLE(ksi)
SCRIPTBIND_SINGLE(psi)
SCRIPTBIND_SINGLE(zeta)
SCRIPTBIND_SINGLE(theta)
SCRIPTBIND_SINGLE(kappa)
SCRIPTBIND_SINGLE(viscosity)
SCRIPTBIND_SINGLE(thermcond)
SCRIPTBIND_SINGLE(surftens)
#undef SCRIPTBIND_SINGLE

#define SCRIPTBIND_COMPOSITION(name)                                                                         \
  ENTHALPIX_EXPORT void name(const char* inputspec, const double* input1, const double* input2, double* out,  \
                             char* errormsg, const int* len_spec, const int* len_msg) {                       \
    scriptbind::with_message(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {                          \
      enthalpix_main::name(inputspec, input1, input2, out, msg, len(len_spec), lmsg);                          \
    });                                                                                                        \
  }
SCRIPTBIND_COMPOSITION(liquidcmp)
SCRIPTBIND_COMPOSITION(vaporcmp)
SCRIPTBIND_COMPOSITION(fugacoef)
#undef SCRIPTBIND_COMPOSITION

ENTHALPIX_EXPORT double solve(const char* funcspec, const double* funcval, const char* inputspec,
                              const int* target, const double* fixedval, const double* minval,
                              const double* maxval, char* errormsg, const int* len_func, const int* len_spec,
                              const int* len_msg) {
  return scriptbind::value_or_na(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    return enthalpix_main::solve(funcspec, funcval, inputspec, target, fixedval, minval, maxval, msg, len(len_func),
                                 len(len_spec), lmsg);
  });
}

#define SCRIPTBIND_INFO(name)                                                 \
  ENTHALPIX_EXPORT double name(char* errormsg, const int* len_msg) {          \
    return scriptbind::value_or_na(errormsg, len_msg, [](char* msg, std::size_t lmsg) { \
      return enthalpix_main::name(msg, lmsg);                                            \
    });                                                                                  \
  }
SCRIPTBIND_INFO(mmol)
SCRIPTBIND_INFO(tcrit)
SCRIPTBIND_INFO(pcrit)
SCRIPTBIND_INFO(tmin)
SCRIPTBIND_INFO(tmax)
#undef SCRIPTBIND_INFO

ENTHALPIX_EXPORT void allinfo(double* mmol, double* tcrit, double* pcrit, double* tmin, double* tmax,
                              char* errormsg, const int* len_msg) {
  scriptbind::with_message(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    enthalpix_main::allinfo(mmol, tcrit, pcrit, tmin, tmax, msg, lmsg);
  });
}

ENTHALPIX_EXPORT void allprops(const char* inputspec, const double* input1, const double* input2, double* p,
                               double* t, double* v, double* d, double* h, double* s, double* u, double* q,
                               double* x, double* y, double* cv, double* cp, double* c, double* alpha,
                               double* beta, double* chi, double* fi, double* ksi, double* psi, double* zeta,
                               double* theta, double* kappa, double* gamma, double* eta, double* lambda,
                               char* errormsg, const int* len_spec, const int* len_msg) {
  scriptbind::with_message(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    enthalpix_main::allprops(inputspec, input1, input2, p, t, v, d, h, s, u, q, x, y, cv, cp, c, alpha, beta, chi,
                             fi, ksi, psi, zeta, theta, kappa, gamma, eta, lambda, msg, len(len_spec),
                             lmsg);
  });
}

ENTHALPIX_EXPORT void allpropssat(const char* inputspec, const double* input1, const double* input2, double* p,
                                  double* t, double* v, double* d, double* h, double* s, double* u, double* q,
                                  double* x, double* y, double* cv, double* cp, double* c, double* alpha,
                                  double* beta, double* chi, double* fi, double* ksi, double* psi, double* zeta,
                                  double* theta, double* kappa, double* gamma, double* eta, double* lambda,
                                  double* d_liq, double* d_vap, double* h_liq, double* h_vap, double* t_sat,
                                  double* dd_liq_dp, double* dd_vap_dp, double* dh_liq_dp, double* dh_vap_dp,
                                  double* dt_sat_dp, char* errormsg, const int* len_spec, const int* len_msg) {
  scriptbind::with_message(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    enthalpix_main::allpropssat(inputspec, input1, input2, p, t, v, d, h, s, u, q, x, y, cv, cp, c, alpha, beta,
                                chi, fi, ksi, psi, zeta, theta, kappa, gamma, eta, lambda, d_liq, d_vap, h_liq,
                                h_vap, t_sat, dd_liq_dp, dd_vap_dp, dh_liq_dp, dh_vap_dp, dt_sat_dp, msg,
                                len(len_spec), lmsg);
  });
}

ENTHALPIX_EXPORT void alltransprops(const char* inputspec, const double* input1, const double* input2,
                                    double* eta, double* deta_dt, double* deta_drho, double* lambda,
                                    double* dlambda_dt, double* dlambda_drho, double* sigma, char* errormsg,
                                    const int* len_spec, const int* len_msg) {
  scriptbind::with_message(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    enthalpix_main::alltransprops(inputspec, input1, input2, eta, deta_dt, deta_drho, lambda, dlambda_dt,
                                  dlambda_drho, sigma, msg, len(len_spec), lmsg);
  });
}

ENTHALPIX_EXPORT void zflow_vu(double* p, double* t, const double* v, double* h, double* s, const double* u,
                               double* alpha, double* beta, double* chi, double* fi, double* zeta, double* g,
                               char* errormsg, const int* len_msg) {
  scriptbind::with_message(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    enthalpix_main::zflow_vu(p, t, v, h, s, u, alpha, beta, chi, fi, zeta, g, msg, lmsg);
  });
}

ENTHALPIX_EXPORT void isoline(const char* isospec, const double* isovalue, const char* runspec,
                              const char* calcspec, const double* runmin, const double* runmax, const int* npnt,
                              double* runvalues, double* calcvalues, char* errormsg, const int* len_iso,
                              const int* len_run, const int* len_calc, const int* len_msg) {
  scriptbind::with_message(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    enthalpix_main::isoline(isospec, isovalue, runspec, calcspec, runmin, runmax, npnt, runvalues, calcvalues,
                            msg, len(len_iso), len(len_run), len(len_calc), lmsg);
  });
}

// ---- fitting entries ------------------------------------------------------------------

ENTHALPIX_EXPORT void psat_k1(const double* k1, const double* t, double* psat, char* errormsg,
                              const int* len_msg) {
  scriptbind::with_message(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    enthalpix_base::psat_k1(k1, t, psat, msg, lmsg);
  });
}

ENTHALPIX_EXPORT void xy_a_alfa(const double* a12, const double* a21, const double* alfa, const double* p,
                                const double* t, double* x, double* y, char* errormsg, const int* len_msg) {
  scriptbind::with_message(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    enthalpix_base::xy_a_alfa(a12, a21, alfa, p, t, x, y, msg, lmsg);
  });
}

ENTHALPIX_EXPORT void xy_kij(const double* kij, const double* p, const double* t, double* x, double* y,
                             char* errormsg, const int* len_msg) {
  scriptbind::with_message(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    enthalpix_base::xy_kij(kij, p, t, x, y, msg, lmsg);
  });
}
