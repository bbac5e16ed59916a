// Fluid selection: the one process-wide choice of model and components.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/data_file.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"
#include "core/interface/base.hpp"
#include "core/interface/dispatch_detail.hpp"
#include "core/interface/fluidstable.hpp"
#include "core/interface/units.hpp"
#include "core/services/transport.hpp"

namespace enthalpix_base {

using adapter_frame::AdapterOps;

namespace {

constexpr std::size_t kMsgLen = 256;
constexpr std::size_t kMaxMsgLen = 8192;

// The model whose canonical name (core/models.def) the name is, in any case.
Model normalised_model(std::string_view name) {
  const std::string lower = tolower(name);
  for (int i = 1; i < adapter_frame::model_count; ++i)
    if (common::to_lower(adapter_frame::model_identities[i].name) == lower) return static_cast<Model>(i);
  return Model::None;
}

void set_modelname(std::string name) {
  selection.modelname = std::move(name);
  selection.name_model = adapter_frame::model_from_name(selection.modelname);
}

void set_modelalias(std::string alias) {
  selection.modelalias = std::move(alias);
  selection.alias_model = adapter_frame::model_from_name(selection.modelalias);
}

// Which of the caller's components the model does not see (see Selection::dropped).
void update_dropped() {
  selection.dropped.fill(false);
  const std::string sub = tolower(selection.sublibrary);
  if (selection.usr_ncmp <= 1 || sub == "freecubix" || sub == "cubix") return;
  for (int i = 0; i < selection.usr_ncmp; ++i) selection.dropped[i] = !(selection.usr_cnc[i] > drop_fraction);
}

// The components of the Cubix or freeCubix record just set up, through the adapter's
// getfluid with count -1 (names of the one-component records that carry the record's
// component codes, with the selection's fractions): true when the record holds two or
// more components and every one of them was resolved.
template <class Names>
bool resolve_record(const char* msg, std::size_t msg_len, Names& names, std::array<double, max_components>& cnc,
                    int& count) {
  const AdapterOps& a = detail::roles(selection.alias_model);
  if (!a.flags.record_fluid) return false;
  const std::string_view m = common::ftrim(msg, msg_len);
  if (m != adapter_frame::no_errors && m != adapter_frame::same_fluid) return false;
  if (a.getfluid == nullptr) return false;
  common::fblank(names.data(), names.size());
  cnc.fill(0.0);
  count = -1;
  a.getfluid(&count, names.data(), cnc.data(), component_name_length);
  if (count < 2 || count > max_components) return false;
  for (int i = 0; i < count; ++i) {
    const std::string_view name = common::ftrim(names.data() + i * component_name_length, component_name_length);
    if (name.empty() || name == "?") return false;
  }
  return true;
}

// The selection is dropped after a failure: one component "xxx" with fraction 1.
void reset_components() {
  selection.usr_ncmp = 1;
  selection.usr_cmp.fill("xxx");
  selection.usr_cnc.fill(1.0);
  update_dropped();
}

bool reads(const char* msg, std::size_t msg_len, std::string_view text) { return common::ftrim(msg, msg_len) == text; }

// The refusal of a selection that no model can compute, or "" when it may go to
// the model: composition values that are negative or not finite (a moist air's
// humidity ratio included), a mixture whose fractions are all 0, more than one
// component for a model of pure fluids, and for PCP-SAFT and Aerogen (which
// normalise nothing) fractions that do not sum to 1, the one fraction of a pure
// fluid included (propane at 0.5 had half its molar mass). IF97 takes any selection.
std::string composition_refusal(Model alias, int n, const double* cnc, int nwork) {
  if (alias == Model::IF97) return {};
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(cnc[i]) || cnc[i] < 0.0)
      return "Error in Enthalpix: composition value " + std::to_string(i + 1) + " is negative or not a finite number";
    sum += cnc[i];
  }
  if (n > 1 && !(sum > 0.0)) return "Error in Enthalpix: every mole fraction of the mixture is 0";
  const AdapterOps& a = detail::roles(alias);
  if (a.flags.single_substance && nwork > 1)
    return "Error in Enthalpix: " + std::string(adapter_frame::model_name(alias)) +
           " computes pure fluids only; " + std::to_string(nwork) + " components were given";
  if (a.flags.fractions_sum_to_one && std::fabs(sum - 1.0) > 1e-6)
    return "Error in " + std::string(adapter_frame::model_name(alias)) + ". Sum of mole fractions does not equal 1";
  return {};
}

// The refusal of a working list that names one fluid twice (by the model's names,
// so "propane" and "C3H8" are the same), or "" when each fluid is named once.
std::string duplicate_refusal(int nwork, const char* caller_names, const char* model_names) {
  auto field = [](const char* names, int i) {
    return common::ftrim(names + static_cast<std::size_t>(i) * component_name_length, component_name_length);
  };
  for (int j = 1; j < nwork; ++j) {
    for (int i = 0; i < j; ++i) {
      if (field(model_names, i) != field(model_names, j)) continue;
      const std::string a(field(caller_names, i)), b(field(caller_names, j));
      if (a == b) return "Error in Enthalpix: component " + a + " is given twice";
      return "Error in Enthalpix: components " + a + " and " + b + " are the same fluid";
    }
  }
  return {};
}

// Puts the outcome of a selection in force: after a refusal no request reaches a
// model until the next successful selection.
void record_outcome(const char* msg, std::size_t msg_len) {
  const std::string_view m = common::ftrim(msg, msg_len);
  selection.refused = m != adapter_frame::no_errors && m != adapter_frame::same_fluid;
  if (selection.refused) {
    selection.refusal = std::string(m);
    selection.selected_name.clear();
  } else {
    selection.refusal.clear();
    selection.selected_name = selection.modelname;
  }
}

// Names as n fields of 256 characters, one after the other.
using NameFields = std::array<char, max_components * component_name_length>;

}  // namespace

std::string tolower(std::string_view text) {
  // The first 32 characters count; blanks that end them (a longer name with a gap
  // at that place) are trailing blanks of the lower-cased copy.
  return common::to_lower(common::rtrim(text.substr(0, std::min<std::size_t>(common::rtrim(text).size(), 32))));
}

void tolower(char* result, std::size_t result_len, const char* text, std::size_t text_len) {
  common::fassign(result, result_len, tolower(common::ftrim(text, text_len)));
}

void setfluid(const char* modelname, const int* ncmp, const char* cmp, const double* cnc, char* errormsg,
              std::size_t modelname_len, std::size_t cmp_len, std::size_t errormsg_len) {
  const int n = std::max(*ncmp, 0);
  const std::string_view name = common::ftrim(modelname, modelname_len);

  // The component arrays of the core, the adapters and the models hold 20; without a
  // component there is no name or fraction to read (the arrays may be absent), and the
  // models answered with texts about an empty name ("fluid  not available in Kova").
  if (*ncmp < 1 || n > max_components) {
    const std::string refusal =
        *ncmp < 1 ? "Error in Enthalpix: too few components (" + std::to_string(*ncmp) + "); at least 1 is needed"
                  : "Error in Enthalpix: too many components (" + std::to_string(n) + "); at most 20 are allowed";
    common::fassign(errormsg, errormsg_len, refusal);
    reset_components();
    selection.refused = true;
    selection.refusal = refusal;
    return;
  }
  auto component = [&](int i) {
    return common::ftrim(cmp + i * cmp_len, std::min(cmp_len, component_name_length));
  };
  // A name is kept in 256 characters: a longer one would be cut to another name (a
  // table file's path to another path) and reported cut.
  for (int i = 0; i < n && cmp_len > component_name_length; ++i) {
    if (common::ftrim(cmp + i * cmp_len, cmp_len).size() > component_name_length) {
      const std::string refusal = "Error in Enthalpix: component name " + std::to_string(i + 1) +
                                  " is longer than 256 characters";
      common::fassign(errormsg, errormsg_len, refusal);
      reset_components();
      selection.refused = true;
      selection.refusal = refusal;
      return;
    }
  }

  // 1. Table request?
  const bool table = tolower(name.substr(0, std::min<std::size_t>(4, name.size()))) == "tbl_";
  const std::string requested = cut_text(table ? name.substr(std::min<std::size_t>(4, name.size())) : name,
                                    model_name_length);

  // 2. Same fluid: nothing changed and the caller's message reads "No errors".
  if (!selection.refused && !selection.trial_values && name == selection.modelname &&
      name == selection.selected_name && n == selection.usr_ncmp &&
      common::ftrim(errormsg, errormsg_len) == adapter_frame::no_errors) {
    bool same = true;
    for (int i = 0; i < n && same; ++i)
      same = cnc[i] == selection.usr_cnc[i] && component(i) == selection.usr_cmp[i];
    if (same) {
      common::fassign(errormsg, errormsg_len, adapter_frame::same_fluid);
      return;
    }
  }
  selection.sublibrary = requested;
  selection.trial_values = false;

  // 3. Store the caller's components.
  // The outcome is composed in a field at least as long as the caller's (up to a
  // bound that holds 20 missing names of 256 characters), so that a long text is
  // cut only where the caller's field ends.
  static std::string msgbuf;
  msgbuf.assign(std::clamp(errormsg_len, kMsgLen, kMaxMsgLen), ' ');
  char* const msg = msgbuf.data();
  const std::size_t msg_len = msgbuf.size();
  common::fassign(msg, msg_len, adapter_frame::no_errors);
  selection.usr_ncmp = selection.ncmps = n;
  selection.record_ncmp = 0;
  for (int i = 0; i < n; ++i) {
    selection.usr_cmp[i] = std::string(component(i));
    selection.usr_cnc[i] = cnc[i];
  }
  // getfluid reports all 20 places: those past the selection hold no component (an
  // earlier, longer selection's names and fractions showed there).
  for (int i = std::max(n, 0); i < max_components; ++i) {
    selection.usr_cmp[i].clear();
    selection.usr_cnc[i] = 0.0;
  }

  // 4. Working list: mixtures lose components at or below 1e-12, except for the
  // two models whose mixture data fix the components.
  const std::string sub_lower = tolower(selection.sublibrary);
  const bool keep_all = n == 1 || std::all_of(cnc, cnc + n, [](double c) { return c > drop_fraction; }) ||
                        sub_lower == "freecubix" || sub_lower == "cubix";
  static NameFields work_names, lib_names;
  std::array<double, max_components> work_cnc{};
  int nwork = 0;
  for (int i = 0; i < n; ++i) {
    if (!keep_all && !(cnc[i] > drop_fraction)) continue;
    common::fassign(work_names.data() + nwork * component_name_length, component_name_length, component(i));
    work_cnc[nwork++] = cnc[i];
  }

  // 5. Normalise the model name.
  if (Model m = normalised_model(selection.sublibrary); m != Model::None) {
    set_modelname(std::string(adapter_frame::model_name(m)));
    selection.sublibrary = selection.modelname;
  } else {
    common::fassign(msg, msg_len, "Error in Enthalpix: invalid model name " + selection.sublibrary);
    selection.sublibrary = selection.modelname;
  }

  // 6. Name check.
  if (reads(msg, msg_len, adapter_frame::no_errors)) {
    const std::string checked = table ? std::string("Tabulon") : selection.modelname;
    createobject(checked.data(), msg, checked.size(), msg_len);
  }

  // A model the core knows by name but that no library computes (Sorbixa, NH3-H2O):
  // the selection is refused here, so that no request after it seems to have a fluid.
  if (reads(msg, msg_len, adapter_frame::no_errors) && !table && !detail::has_adapter(selection.name_model))
    common::fassign(msg, msg_len, common::library_missing_message(selection.modelname));

  // 7. Translate the names into the model's.
  if (reads(msg, msg_len, adapter_frame::no_errors)) {
    common::fblank(lib_names.data(), lib_names.size());
    ex_to_libname(&nwork, work_names.data(), lib_names.data(), msg, component_name_length, component_name_length,
                  msg_len);
  }

  // 8. The adapter that will serve requests.
  if (table) {
    set_modelalias("Tabulon");
    set_modelname(cut_text("TbL_" + selection.sublibrary, model_name_length));
  } else {
    set_modelalias(selection.modelname);
  }

  // A composition that no model can compute goes no further.
  if (reads(msg, msg_len, adapter_frame::no_errors)) {
    if (const std::string r = composition_refusal(selection.alias_model, n, cnc, nwork); !r.empty())
      common::fassign(msg, msg_len, r);
  }
  // A mixture of the caller's components names each fluid once: one fluid given
  // twice is a mixture of identical components, on which the phase-equilibrium
  // searches fail ("propane", "propane" answered no bubble point). This holds for
  // every model whose components are the caller's names (not a record's labels,
  // a table file or a pure-fluid model's one substance).
  const adapter_frame::RoleFlags& flags = detail::roles(selection.alias_model).flags;
  if (reads(msg, msg_len, adapter_frame::no_errors) && selection.alias_model != Model::IF97 &&
      detail::has_adapter(selection.alias_model) && !flags.record_fluid && !flags.tables && !flags.single_substance) {
    if (const std::string r = duplicate_refusal(nwork, work_names.data(), lib_names.data()); !r.empty())
      common::fassign(msg, msg_len, r);
  }

  // 9. Hand the fluid to the adapter, then set up the generic transport model.
  if (reads(msg, msg_len, adapter_frame::no_errors)) {
    const Model alias = selection.alias_model;
    if (alias == Model::IF97) {
      common::fassign(msg, msg_len, adapter_frame::same_fluid);
    } else if (detail::has_adapter(alias)) {
      if (const AdapterOps* a = detail::adapter_with(alias, &AdapterOps::setfluid, msg, msg_len)) {
        std::array<double, max_components> fractions = work_cnc;
        // The simplified variant is marked by 111 added to the first fraction.
        if (alias == Model::sPCP_SAFT && nwork > 0) fractions[0] += 111.0;
        a->setfluid(selection.sublibrary.data(), &nwork, lib_names.data(), fractions.data(), msg,
                    selection.sublibrary.size(), component_name_length, msg_len);
      }
    }
    char tmsg[kMsgLen];
    common::fassign(tmsg, kMsgLen, adapter_frame::no_errors);
    // A Cubix or freeCubix fluid is one ".cbx" record, a mixture under one name: the
    // generic model gets the record's components and fractions (a pure record is its
    // own component and keeps the caller's name).
    static NameFields record_names;
    std::array<double, max_components> record_cnc{};
    int nrecord = 0;
    const bool resolved = resolve_record(msg, msg_len, record_names, record_cnc, nrecord);
    if (nrecord > 1) selection.record_ncmp = nrecord;
    transportprop_module::transport_setfluid(resolved ? nrecord : nwork,
                                             resolved ? record_names.data() : work_names.data(),
                                             component_name_length, resolved ? record_cnc.data() : work_cnc.data(),
                                             tmsg, kMsgLen);
    // The model's data are keyed by the fluids' long names: a fluid selected by its
    // short name, CAS number or a model's own name ("C4H10", "106-97-8", Kova's
    // "butane") found no data of its own and had no transport properties. The caller's
    // names are tried first (a user's own data file keeps its name), then the long names.
    if (!resolved && !reads(tmsg, kMsgLen, adapter_frame::no_errors)) {
      static NameFields long_names;
      bool renamed = false;
      for (int i = 0; i < nwork; ++i) {
        const std::string_view given = common::ftrim(work_names.data() + i * component_name_length, component_name_length);
        const std::string long_name = long_name_of(given);
        renamed = renamed || (!long_name.empty() && long_name != given);
        common::fassign(long_names.data() + i * component_name_length, component_name_length,
                        long_name.empty() ? std::string(given) : long_name);
      }
      if (renamed) {
        common::fassign(tmsg, kMsgLen, adapter_frame::no_errors);
        transportprop_module::transport_setfluid(nwork, long_names.data(), component_name_length, work_cnc.data(),
                                                 tmsg, kMsgLen);
      }
    }
    selection.transport_message = std::string(common::ftrim(tmsg, kMsgLen));
  }

  // 10. A failed selection keeps no components.
  if (!reads(msg, msg_len, adapter_frame::no_errors) && !reads(msg, msg_len, adapter_frame::same_fluid)) {
    reset_components();
  } else {
    update_dropped();
  }
  // Names and paths of the caller reach the outcome (the core's texts and the
  // models'): it is quoted as printable text, also where later requests repeat it.
  const std::string outcome = common::printable_name(common::ftrim(msg, msg_len));
  common::fassign(msg, msg_len, outcome);
  record_outcome(msg, msg_len);
  if (!selection.refused) {
    detail::set_model_range();
    enthalpix_units::follow_fluid();
  }
  common::fassign(errormsg, errormsg_len, outcome);
}

void createobject(const char* modelname, char* errormsg, std::size_t modelname_len, std::size_t errormsg_len) {
  const std::string_view name = common::ftrim(modelname, modelname_len);
  if (adapter_frame::model_from_name(name) != Model::None) {
    set_modelname(cut_text(name, model_name_length));
    common::fassign(errormsg, errormsg_len, adapter_frame::no_errors);
    return;
  }
  common::fassign(errormsg, errormsg_len, common::library_missing_message(common::printable_name(name)));
}

void releaseobjects() {
  using Hook = void();
  // The release hooks of core/models.def, in the order of the listed models.
  static const std::vector<common::Proc<Hook>> hooks = [] {
    std::vector<common::Proc<Hook>> h;
    for (Model m : adapter_frame::listed_models) {
      const adapter_frame::ModelIdentity& id = adapter_frame::model_identities[static_cast<int>(m)];
      if (id.release_hook != nullptr) h.emplace_back(id.release_hook, id.library);
    }
    return h;
  }();
  // A hook that no loaded library defines is skipped.
  for (const auto& h : hooks)
    if (Hook* fn = h.get()) fn();
}

void exgetversion(const char* modelname, int* version, std::size_t modelname_len) {
  std::fill_n(version, 4, -9);
  const Model m = adapter_frame::model_from_name(common::ftrim(modelname, modelname_len));
  // A model without an adapter, and the simplified PCP-SAFT variant (no version record
  // of its own), answer -8; an adapter without a version keeps -9.
  const AdapterOps* a = adapter_frame::adapter_ops(m);
  if (a == nullptr || m == Model::sPCP_SAFT) {
    std::fill_n(version, 4, -8);
    return;
  }
  if (a->getversion != nullptr) a->getversion(version);
}

void exgetindex(const char* name, int* index, const int* length, std::size_t name_len) {
  // "Enthalpix", then the listed models of core/models.def.
  static constexpr auto libraries = [] {
    std::array<std::string_view, 1 + adapter_frame::listed_model_count> l{"Enthalpix"};
    for (int i = 0; i < adapter_frame::listed_model_count; ++i)
      l[1 + i] = adapter_frame::model_identities[static_cast<int>(adapter_frame::listed_models[i])].name;
    return l;
  }();
  *index = -1;
  const int len = std::max(*length, 0);
  // A length beyond the field would read past it: no name then.
  if (static_cast<std::size_t>(len) > name_len || (len > 0 && name == nullptr)) return;
  const std::string_view n = common::rtrim(std::string_view(name ? name : "", static_cast<std::size_t>(len)));
  for (std::size_t i = 0; i < std::size(libraries); ++i) {
    if (libraries[i] == n) {
      *index = static_cast<int>(i);
      return;
    }
  }
}

void getfluid(char* modelname, int* ncmp, char* cmp, double* cnc, std::size_t modelname_len, std::size_t cmp_len) {
  common::fassign(modelname, modelname_len, selection.modelname);
  const AdapterOps& a = detail::roles(selection.alias_model);
  if (a.getfluid != nullptr) a.getfluid(ncmp, cmp, cnc, cmp_len);
  if (selection.alias_model == Model::None || selection.refused) {
    // Nothing selected, or a refused selection (which leaves no fluid in force,
    // whatever an adapter still holds): no component. The caller's count (and its
    // names and fractions) never pass for a fluid.
    *ncmp = 0;
    for (int i = 0; i < max_components; ++i) {
      common::fblank(cmp + i * cmp_len, cmp_len);
      cnc[i] = 0.0;
    }
    return;
  }
  // A model whose adapter holds no fluid (a table) has the components the caller
  // selected, as the core keeps them.
  if (a.flags.caller_composition || a.getfluid == nullptr) {
    *ncmp = selection.usr_ncmp;
    for (int i = 0; i < max_components; ++i) {
      common::fassign(cmp + i * cmp_len, cmp_len, selection.usr_cmp[i]);
      cnc[i] = selection.usr_cnc[i];
    }
  }
}

}  // namespace enthalpix_base
