// Model information (molar mass, critical point, temperature range, phase
// envelope), the not-available marker test, the parameter-fitting entries and the
// Tabulon table entries.
#include <algorithm>
#include <array>
#include <cmath>

#include "common/api_list.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"
#include "core/interface/base.hpp"
#include "core/interface/dispatch_detail.hpp"

namespace enthalpix_base {

using adapter_frame::AdapterOps;
using adapter_frame::NA;
using adapter_frame::RealView;

namespace {

double info(std::string_view key, char* errormsg, std::size_t errormsg_len) {
  const Model m = selection.alias_model;
  if (!detail::selection_usable(errormsg, errormsg_len)) return NA;
  if (!detail::has_adapter(m)) {
    common::fassign(errormsg, errormsg_len, detail::model_unknown);
    return NA;
  }
  const AdapterOps* a = detail::adapter_with(m, &AdapterOps::getinfo, errormsg, errormsg_len);
  if (a == nullptr) return NA;
  return a->getinfo(key.data(), errormsg, key.size(), errormsg_len);
}

// The adapter of the model that serves the selection (the alias: createobject alone
// renames modelname and must not send a trial to another model's library, whose store
// holds no fluid of the caller's) for a fitting entry when it has the role (`role` of
// AdapterOps). Otherwise null with the refusal written (nothing
// else is touched); a served model whose library is absent says so itself.
template <class Role>
// The fitting entry's adapter, or null with the entry's refusal in the message (the
// entry then answers -8888.8 in every output, as for a refused input).
const AdapterOps* fitting_adapter(Role role, char* errormsg, std::size_t errormsg_len, std::string_view refusal) {
  const AdapterOps& a = detail::roles(selection.alias_model);
  if (a.*role == nullptr) {
    common::fassign(errormsg, errormsg_len, refusal);
    return nullptr;
  }
  return &a;
}

// A pressure at or below 0 or a temperature at or below absolute zero (degrees
// Celsius) is no state a trial can be evaluated at: refused before the trial value
// reaches the model. False with the message written.
bool state_allowed(const double* P, double T, char* errormsg, std::size_t errormsg_len) {
  if (P != nullptr && !(*P > 0.0)) {
    common::fassign(errormsg, errormsg_len, "Error in Enthalpix: pressure at or below 0");
    return false;
  }
  if (!(T + 273.15 > 0.0)) {
    common::fassign(errormsg, errormsg_len, "Error in Enthalpix: temperature at or below absolute zero");
    return false;
  }
  return true;
}

// xy_kij evaluates the pair (1, 2) of a binary and answers its two places: the
// caller's first two components are that binary, and any further one was left out
// (fraction 0). Three names with the first or second fraction 0 left the model a
// binary whose fractions came back in the caller's first two places (n-butane 0,
// CO2, propane: CO2's fraction as n-butane's); a pure fluid has no pair. False with
// the message written.
bool binary_selected(char* errormsg, std::size_t errormsg_len) {
  const int n = std::clamp(selection.usr_ncmp, 0, max_components);
  const int kept = static_cast<int>(std::count(selection.dropped.begin(), selection.dropped.begin() + n, false));
  if (n >= 2 && kept == 2 && !selection.dropped[0] && !selection.dropped[1]) return true;
  common::fassign(errormsg, errormsg_len, "Error in Enthalpix: xy_kij needs a mixture of two components");
  return false;
}

}  // namespace

double getinfo(const char* key, char* errormsg, std::size_t key_len, std::size_t errormsg_len) {
  return info(common::ftrim(key, key_len), errormsg, errormsg_len);
}
double ex_mmol(char* errormsg, std::size_t errormsg_len) { return info("M_mol", errormsg, errormsg_len); }
double ex_tcrit(char* errormsg, std::size_t errormsg_len) { return info("T_crit", errormsg, errormsg_len); }
double ex_pcrit(char* errormsg, std::size_t errormsg_len) { return info("P_crit", errormsg, errormsg_len); }
double ex_tmin(char* errormsg, std::size_t errormsg_len) { return info("T_min", errormsg, errormsg_len); }
double ex_tmax(char* errormsg, std::size_t errormsg_len) { return info("T_max", errormsg, errormsg_len); }

double ex_mmol_cnc(const double* cnc, char* errormsg, std::size_t errormsg_len) {
  const Model m = selection.alias_model;
  if (!detail::selection_usable(errormsg, errormsg_len)) return NA;
  // A model that answers the molar mass of any composition is asked for this one; every
  // other model answers that of its own fluid.
  const AdapterOps& a = detail::roles(m);
  if (a.molar_mass_of == nullptr) {
    if (m == Model::None) {
      common::fassign(errormsg, errormsg_len, detail::model_unknown);
      return NA;
    }
    return info("M_mol", errormsg, errormsg_len);
  }
  std::array<double, max_components> z{};
  // A record selected by its name alone holds more components than the selection names:
  // a phase's composition covers them all.
  const int n = std::max(selection.ncmps, selection.record_ncmp);
  std::copy_n(cnc, std::clamp(n, 0, max_components), z.begin());
  if (m == Model::sPCP_SAFT) z[0] += 111.0;  // the simplified variant's marker
  return a.molar_mass_of(z.data(), errormsg, errormsg_len);
}

void ex_mmolcomp(double* mcomp, char* errormsg, std::size_t errormsg_len) {
  const int n = std::clamp(selection.usr_ncmp, 0, max_components);
  for (int i = 0; i < n; ++i) mcomp[i] = info("Mmol", errormsg, errormsg_len);
}

void ex_saturationline(int* npnt, const RealView& T, const RealView& P, const RealView& X, const RealView& Y,
                       char* errormsg, std::size_t errormsg_len) {
  const Model m = selection.alias_model;
  if (!detail::selection_usable(errormsg, errormsg_len)) {
    *npnt = 0;
    return;
  }
  if (const AdapterOps& a = detail::roles(m); a.phaseenvelope != nullptr) {
    a.phaseenvelope(npnt, T, P, X, Y);
    common::fassign(errormsg, errormsg_len, adapter_frame::no_errors);
    return;
  }
  // No envelope: no points (the caller's count would otherwise read as points).
  *npnt = 0;
  // Nothing selected: say so, so that a message left from an earlier call never reads as success.
  if (m == Model::None) {
    common::fassign(errormsg, errormsg_len, detail::model_unknown);
    return;
  }
  common::fassign(errormsg, errormsg_len,
                  "Error in Enthalpix: phase envelope method for " + selection.modelname + "not available.");
}

bool isinit(const double* value) { return std::fabs(*value - NA) < 0.1; }
bool isnotinit(const double* value) { return !isinit(value); }

void psat_k1(const double* k1, const double* T, double* psat, char* errormsg, std::size_t errormsg_len) {
  const AdapterOps* a = fitting_adapter(&AdapterOps::psat_k1, errormsg, errormsg_len,
                                        "Error in Enthalpix: Psat_k1 not available for specified model");
  if (a == nullptr || !detail::request_allowed({*k1, *T}, errormsg, errormsg_len) ||
      !state_allowed(nullptr, *T, errormsg, errormsg_len)) {
    *psat = NA;
    return;
  }
  a->psat_k1(k1, T, psat, errormsg, errormsg_len);
  selection.trial_values = true;
}

void xy_a_alfa(const double* a12, const double* a21, const double* alfa, const double* P, const double* T, double* x,
               double* y, char* errormsg, std::size_t errormsg_len) {
  const AdapterOps* a = fitting_adapter(&AdapterOps::xy_a_alfa, errormsg, errormsg_len,
                                        "Error in Enthalpix: xy_A_alfa not available for specified model");
  if (a == nullptr || !detail::request_allowed({*a12, *a21, *alfa, *P, *T}, errormsg, errormsg_len) ||
      !state_allowed(P, *T, errormsg, errormsg_len)) {
    x[0] = x[1] = y[0] = y[1] = NA;
    return;
  }
  a->xy_a_alfa(a12, a21, alfa, P, T, x, y, errormsg, errormsg_len);
  selection.trial_values = true;
}

void xy_kij(const double* kij, const double* P, const double* T, double* x, double* y, char* errormsg,
            std::size_t errormsg_len) {
  const AdapterOps* a = fitting_adapter(&AdapterOps::xy_kij, errormsg, errormsg_len,
                                        "Error in Enthalpix: xy_kij not available for specified model");
  if (a == nullptr || !detail::request_allowed({*kij, *P, *T}, errormsg, errormsg_len) ||
      !state_allowed(P, *T, errormsg, errormsg_len) || !binary_selected(errormsg, errormsg_len)) {
    x[0] = x[1] = y[0] = y[1] = NA;
    return;
  }
  a->xy_kij(kij, P, T, x, y, errormsg, errormsg_len);
  selection.trial_values = true;
}

void hsxy_mp(const double* a1, const double* a2, const double* a3, double* H, double* S, double* x, double* y,
             char* errormsg, std::size_t errormsg_len) {
  const AdapterOps* a = fitting_adapter(&AdapterOps::hsxy_mp, errormsg, errormsg_len,
                                        "Error in Enthalpix: hsxy_mp not available for specified model");
  // H and S are the values converted in place: one that is not a number came back
  // as such with "No errors".
  if (a == nullptr || !detail::request_allowed({*a1, *a2, *a3, *H, *S}, errormsg, errormsg_len)) {
    *H = *S = NA;
    std::fill_n(x, max_components, NA);
    std::fill_n(y, max_components, NA);
    return;
  }
  RealView X, Y;
  X.data = x;
  X.extent[0] = max_components;
  Y.data = y;
  Y.extent[0] = max_components;
  a->hsxy_mp(a2, a1, a3, H, S, X, Y, errormsg, errormsg_len);  // A1 and A2 exchanged
}

// ---- Tabulon tables -------------------------------------------------------------

namespace {
// The Tabulon model's procedures, bound by name (tabulon/api.def).
namespace tabulon_api {
constexpr const char* kLibrary = "Tabulon";
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "tabulon/api.def"
#undef ENTHALPIX_API
}  // namespace tabulon_api
using tabulon_api::tbl_settable;
using tabulon_api::tbl_settable_new;
using tabulon_api::tbl_usetable;
}  // namespace

void settable(const char* tablefile, const char* tabletype, const char* interpolation, const char* meshname,
              const char* search, char* errormsg, std::size_t tablefile_len, std::size_t tabletype_len,
              std::size_t interpolation_len, std::size_t meshname_len, std::size_t search_len,
              std::size_t errormsg_len) {
  if (auto* fn = tbl_settable.get())
    fn(tablefile, tabletype, interpolation, meshname, search, errormsg, tablefile_len, tabletype_len,
       interpolation_len, meshname_len, search_len, errormsg_len);
  else
    common::fassign(errormsg, errormsg_len, tbl_settable.missing_message());
}

void settable_new(const char* tablename, const char* tableprops, const double* xmin, const double* xmax,
                  const double* ymin, const double* ymax, const double* mesh, const char* tabletype,
                  const char* interpolation, const char* search, char* errormsg, std::size_t tablename_len,
                  std::size_t tableprops_len, std::size_t tabletype_len, std::size_t interpolation_len,
                  std::size_t search_len, std::size_t errormsg_len) {
  if (auto* fn = tbl_settable_new.get())
    fn(tablename, tableprops, xmin, xmax, ymin, ymax, mesh, tabletype, interpolation, search, errormsg,
       tablename_len, tableprops_len, tabletype_len, interpolation_len, search_len, errormsg_len);
  else
    common::fassign(errormsg, errormsg_len, tbl_settable_new.missing_message());
}

void usetable(const char* tablefile, char* errormsg, std::size_t tablefile_len, std::size_t errormsg_len) {
  if (auto* fn = tbl_usetable.get())
    fn(tablefile, errormsg, tablefile_len, errormsg_len);
  else
    common::fassign(errormsg, errormsg_len, tbl_usetable.missing_message());
}

void alltableinfo(char* sublibrary, char* components, char* tabletype, char* interpolation, char* search,
                  char* tableprops, double* xmin, double* xmax, double* ymin, double* ymax, double* mesh,
                  int* nzones, std::size_t sublibrary_len, std::size_t components_len, std::size_t tabletype_len,
                  std::size_t interpolation_len, std::size_t search_len, std::size_t tableprops_len) {
  const AdapterOps* a = adapter_frame::adapter_ops(Model::Tabulon);
  if (a != nullptr && a->alltableinfo != nullptr) {
    a->alltableinfo(sublibrary, components, tabletype, interpolation, search, tableprops, xmin, xmax, ymin, ymax,
                    mesh, nzones, sublibrary_len, components_len, tabletype_len, interpolation_len, search_len,
                    tableprops_len);
    return;
  }
  // Without the table adapter there is no table to describe.
  for (auto [p, n] : {std::pair{sublibrary, sublibrary_len}, std::pair{components, components_len},
                      std::pair{tabletype, tabletype_len}, std::pair{interpolation, interpolation_len},
                      std::pair{search, search_len}, std::pair{tableprops, tableprops_len}})
    common::fassign(p, n, "xxxx");
  *xmin = *xmax = *ymin = *ymax = *mesh = NA;
  *nzones = -8888;
}

}  // namespace enthalpix_base
