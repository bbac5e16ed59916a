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

Model detail::normalised_model(std::string_view name) {
  const std::string lower = tolower(name);
  for (int i = 1; i < adapter_frame::model_count; ++i)
    if (common::to_lower(adapter_frame::model_identities[i].name) == lower) return static_cast<Model>(i);
  return Model::None;
}

namespace {

using adapter_frame::has_trait;
namespace trait = adapter_frame::trait;
using detail::normalised_model;

constexpr std::size_t kMsgLen = 256;
constexpr std::size_t kMaxMsgLen = 8192;

// The model whose adapter serves the table requests.
constexpr Model table_model = adapter_frame::model_with_trait(trait::serves_tables);
static_assert(table_model != Model::None, "a model of core/models.def serves the table requests");

// Whether the model named (in any case) keeps every component of a mixture.
bool keeps_all_components(std::string_view model) {
  return has_trait(normalised_model(model), trait::keeps_all_components);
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
  if (selection.usr_ncmp <= 1 || keeps_all_components(selection.sublibrary)) return;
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
// fluid included (propane at 0.5 had half its molar mass). A model of one fixed
// substance (IF97) takes any selection.
std::string composition_refusal(Model alias, int n, const double* cnc, int nwork) {
  if (has_trait(alias, trait::fixed_substance)) return {};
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

bool reads_no_errors(const char* msg, std::size_t msg_len) { return reads(msg, msg_len, adapter_frame::no_errors); }

// The caller's component i: its field cut to the 256 characters a name is kept in.
std::string_view component(const char* cmp, std::size_t cmp_len, int i) {
  return common::ftrim(cmp + i * cmp_len, std::min(cmp_len, component_name_length));
}

// A selection the component arrays cannot hold, or "": the core's, the adapters' and
// the models' arrays hold 20 components; without a component there is no name or
// fraction to read (the arrays may be absent, and the models answered with texts about
// an empty name, "fluid  not available in Kova"); a name is kept in 256 characters, and
// a longer one would be cut to another name (a table file's path to another path).
std::string capacity_refusal(int ncmp, const char* cmp, std::size_t cmp_len) {
  if (ncmp < 1) return "Error in Enthalpix: too few components (" + std::to_string(ncmp) + "); at least 1 is needed";
  if (ncmp > max_components)
    return "Error in Enthalpix: too many components (" + std::to_string(ncmp) + "); at most 20 are allowed";
  for (int i = 0; i < ncmp && cmp_len > component_name_length; ++i)
    if (common::ftrim(cmp + i * cmp_len, cmp_len).size() > component_name_length)
      return "Error in Enthalpix: component name " + std::to_string(i + 1) + " is longer than 256 characters";
  return {};
}

// A refusal before anything of the call is stored: no fluid is in force afterwards.
void refuse_unstored(const std::string& refusal, char* errormsg, std::size_t errormsg_len) {
  common::fassign(errormsg, errormsg_len, refusal);
  reset_components();
  selection.refused = true;
  selection.refusal = refusal;
}

// Nothing changed since the selection in force, and the caller's message reads
// "No errors" (anything else asks for the set-up again).
bool is_same_fluid(std::string_view name, int n, const char* cmp, std::size_t cmp_len, const double* cnc,
                   const char* errormsg, std::size_t errormsg_len) {
  if (selection.refused || selection.trial_values || name != selection.modelname ||
      name != selection.selected_name || n != selection.usr_ncmp || !reads_no_errors(errormsg, errormsg_len))
    return false;
  for (int i = 0; i < n; ++i)
    if (!(cnc[i] == selection.usr_cnc[i] && component(cmp, cmp_len, i) == selection.usr_cmp[i])) return false;
  return true;
}

// The caller's components as given; getfluid reports all 20 places, so those past the
// selection hold no component (an earlier, longer selection's names showed there).
void store_components(int n, const char* cmp, std::size_t cmp_len, const double* cnc) {
  selection.usr_ncmp = selection.ncmps = n;
  selection.record_ncmp = 0;
  for (int i = 0; i < n; ++i) {
    selection.usr_cmp[i] = std::string(component(cmp, cmp_len, i));
    selection.usr_cnc[i] = cnc[i];
  }
  for (int i = n; i < max_components; ++i) {
    selection.usr_cmp[i].clear();
    selection.usr_cnc[i] = 0.0;
  }
}

// The components handed to the model: the caller's, in order; a mixture loses those
// at or below 1e-12, except for the two models whose mixture data fix the components.
struct WorkingList {
  int n = 0;
  NameFields names;      // as the caller wrote them
  NameFields lib_names;  // in the model's names (after the translation)
  std::array<double, max_components> cnc{};
};

WorkingList& working_list(int n, const char* cmp, std::size_t cmp_len, const double* cnc) {
  static WorkingList w;
  const bool keep_all = n == 1 || std::all_of(cnc, cnc + n, [](double c) { return c > drop_fraction; }) ||
                        keeps_all_components(selection.sublibrary);
  w.n = 0;
  w.cnc.fill(0.0);
  for (int i = 0; i < n; ++i) {
    if (!keep_all && !(cnc[i] > drop_fraction)) continue;
    common::fassign(w.names.data() + w.n * component_name_length, component_name_length, component(cmp, cmp_len, i));
    w.cnc[w.n++] = cnc[i];
  }
  return w;
}

// The model: its canonical name, the name check, the refusal of a name that no
// library of this build computes (Sorbixa, NH3-H2O: no request after it may seem to
// have a fluid), then the working list in the model's names.
void check_model(bool table, WorkingList& w, char* msg, std::size_t msg_len) {
  if (Model m = normalised_model(selection.sublibrary); m != Model::None) {
    set_modelname(std::string(adapter_frame::model_name(m)));
  } else {
    common::fassign(msg, msg_len, "Error in Enthalpix: invalid model name " + selection.sublibrary);
  }
  selection.sublibrary = selection.modelname;
  if (reads_no_errors(msg, msg_len)) {
    const std::string checked = table ? std::string(adapter_frame::model_name(table_model)) : selection.modelname;
    createobject(checked.data(), msg, checked.size(), msg_len);
  }
  if (reads_no_errors(msg, msg_len) && !table && !detail::has_adapter(selection.name_model))
    common::fassign(msg, msg_len, common::library_missing_message(selection.modelname));
  if (reads_no_errors(msg, msg_len)) {
    common::fblank(w.lib_names.data(), w.lib_names.size());
    ex_to_libname(&w.n, w.names.data(), w.lib_names.data(), msg, component_name_length, component_name_length,
                  msg_len);
  }
}

// The adapter that serves requests: the table model's (Tabulon) for a table, whose
// model name then reads "TbL_" and the model behind the table.
void set_alias(bool table) {
  if (table) {
    set_modelalias(std::string(adapter_frame::model_name(table_model)));
    set_modelname(cut_text("TbL_" + selection.sublibrary, model_name_length));
  } else {
    set_modelalias(selection.modelname);
  }
}

// A selection no model can compute (its composition), or one that names a fluid twice
// (a mixture of identical components, on which the phase-equilibrium searches fail:
// "propane", "propane" answered no bubble point), or "". The second holds for every
// model whose components are the caller's names (not a record's labels, a table file
// or a pure-fluid model's one substance).
std::string selection_refusal(int n, const double* cnc, const WorkingList& w) {
  const Model alias = selection.alias_model;
  if (std::string r = composition_refusal(alias, n, cnc, w.n); !r.empty()) return r;
  const adapter_frame::RoleFlags& flags = detail::roles(alias).flags;
  if (has_trait(alias, trait::fixed_substance) || !detail::has_adapter(alias) || flags.record_fluid || flags.tables ||
      flags.single_substance)
    return {};
  return duplicate_refusal(w.n, w.names.data(), w.lib_names.data());
}

// Hands the working list to the adapter (a model of one fixed substance needs no
// set-up: "Same fluid").
void set_up_model(const WorkingList& w, char* msg, std::size_t msg_len) {
  const Model alias = selection.alias_model;
  if (has_trait(alias, trait::fixed_substance)) {
    common::fassign(msg, msg_len, adapter_frame::same_fluid);
    return;
  }
  if (!detail::has_adapter(alias)) return;
  if (const AdapterOps* a = detail::adapter_with(alias, &AdapterOps::setfluid, msg, msg_len)) {
    std::array<double, max_components> fractions = w.cnc;
    // The simplified variant is marked by 111 added to the first fraction.
    if (alias == Model::sPCP_SAFT && w.n > 0) fractions[0] += 111.0;
    int count = w.n;
    a->setfluid(selection.sublibrary.data(), &count, w.lib_names.data(), fractions.data(), msg,
                selection.sublibrary.size(), component_name_length, msg_len);
  }
}

// Sets the generic transport model up for the fluid, whatever the adapter answered
// (its outcome is kept, never reported). A Cubix or freeCubix fluid is one ".cbx"
// record, a mixture under one name: the generic model gets the record's components
// and fractions (a pure record is its own component and keeps the caller's name).
// The model's data are keyed by the fluids' long names: a fluid selected by its short
// name, CAS number or a model's own name ("C4H10", "106-97-8", Kova's "butane")
// found no data of its own and had no transport properties; the caller's names are
// tried first (a user's own data file keeps its name), then the long names.
void set_up_transport(WorkingList& w, const char* msg, std::size_t msg_len) {
  char tmsg[kMsgLen];
  common::fassign(tmsg, kMsgLen, adapter_frame::no_errors);
  static NameFields record_names;
  std::array<double, max_components> record_cnc{};
  int nrecord = 0;
  const bool resolved = resolve_record(msg, msg_len, record_names, record_cnc, nrecord);
  if (nrecord > 1) selection.record_ncmp = nrecord;
  transportprop_module::transport_setfluid(resolved ? nrecord : w.n, resolved ? record_names.data() : w.names.data(),
                                           component_name_length, resolved ? record_cnc.data() : w.cnc.data(), tmsg,
                                           kMsgLen);
  if (!resolved && !reads_no_errors(tmsg, kMsgLen)) {
    static NameFields long_names;
    bool renamed = false;
    for (int i = 0; i < w.n; ++i) {
      const std::string_view given = common::ftrim(w.names.data() + i * component_name_length, component_name_length);
      const std::string long_name = long_name_of(given);
      renamed = renamed || (!long_name.empty() && long_name != given);
      common::fassign(long_names.data() + i * component_name_length, component_name_length,
                      long_name.empty() ? std::string(given) : long_name);
    }
    if (renamed) {
      common::fassign(tmsg, kMsgLen, adapter_frame::no_errors);
      transportprop_module::transport_setfluid(w.n, long_names.data(), component_name_length, w.cnc.data(), tmsg,
                                               kMsgLen);
    }
  }
  selection.transport_message = std::string(common::ftrim(tmsg, kMsgLen));
}

// Puts the outcome in force and answers it. A failed selection keeps no components.
// Names and paths of the caller reach the outcome (the core's texts and the models'):
// it is quoted as printable text, also where later requests repeat it.
void finish(char* msg, std::size_t msg_len, char* errormsg, std::size_t errormsg_len) {
  if (!reads_no_errors(msg, msg_len) && !reads(msg, msg_len, adapter_frame::same_fluid)) {
    reset_components();
  } else {
    update_dropped();
  }
  const std::string outcome = common::printable_name(common::ftrim(msg, msg_len));
  common::fassign(msg, msg_len, outcome);
  record_outcome(msg, msg_len);
  if (!selection.refused) {
    detail::set_model_range();
    enthalpix_units::follow_fluid();
  }
  common::fassign(errormsg, errormsg_len, outcome);
}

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
  if (const std::string refusal = capacity_refusal(*ncmp, cmp, cmp_len); !refusal.empty()) {
    refuse_unstored(refusal, errormsg, errormsg_len);
    return;
  }
  if (is_same_fluid(name, n, cmp, cmp_len, cnc, errormsg, errormsg_len)) {
    common::fassign(errormsg, errormsg_len, adapter_frame::same_fluid);
    return;
  }

  // A table request ("tbl_" in any case) names the model behind the table.
  const bool table = tolower(name.substr(0, std::min<std::size_t>(4, name.size()))) == "tbl_";
  selection.sublibrary = cut_text(table ? name.substr(std::min<std::size_t>(4, name.size())) : name, model_name_length);
  selection.trial_values = false;

  // The outcome is composed in a field at least as long as the caller's (up to a
  // bound that holds 20 missing names of 256 characters), so that a long text is
  // cut only where the caller's field ends.
  static std::string msgbuf;
  msgbuf.assign(std::clamp(errormsg_len, kMsgLen, kMaxMsgLen), ' ');
  char* const msg = msgbuf.data();
  const std::size_t msg_len = msgbuf.size();
  common::fassign(msg, msg_len, adapter_frame::no_errors);

  store_components(n, cmp, cmp_len, cnc);
  WorkingList& work = working_list(n, cmp, cmp_len, cnc);
  check_model(table, work, msg, msg_len);
  set_alias(table);
  if (reads_no_errors(msg, msg_len)) {
    if (const std::string refusal = selection_refusal(n, cnc, work); !refusal.empty())
      common::fassign(msg, msg_len, refusal);
  }
  if (reads_no_errors(msg, msg_len)) {
    set_up_model(work, msg, msg_len);
    set_up_transport(work, msg, msg_len);
  }
  finish(msg, msg_len, errormsg, errormsg_len);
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
