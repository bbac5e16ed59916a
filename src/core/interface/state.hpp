#pragma once
// The process-wide state of the core interface: the fluid selection of
// enthalpix_base (model, the adapter that serves it, the caller's components)
// and the unit set of enthalpix_units (one conversion pair per property symbol).
// Both are single objects of libEnthalpix; nothing here is re-entrant.
#include <array>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

#include "common/textfield.hpp"
#include "core/adapters/frame.hpp"

namespace enthalpix_base {

using adapter_frame::Model;

inline constexpr int max_components = adapter_frame::max_components;
inline constexpr std::size_t model_name_length = 20;   // model names are kept in 20 characters
inline constexpr std::size_t component_name_length = 256;
inline constexpr double drop_fraction = 1e-12;  // fractions at or below are dropped from mixtures

// A text as the state keeps it: its first n characters, trailing blanks dropped.
inline std::string cut_text(std::string_view s, std::size_t n) { return std::string(common::rtrim(s.substr(0, n))); }

// The fluid selection. Texts are held without trailing blanks, already cut to their
// field lengths (model names 20, component names 256 characters).
struct Selection {
  std::string modelname;   // canonical name, or "TbL_" + model after a table request
  std::string modelalias;  // the model whose adapter serves requests ("Tabulon" for tables)
  std::string sublibrary;  // the model behind a table; otherwise the canonical name
  // modelname as the last accepted setfluid left it: createobject changes modelname
  // alone, and neither the same-fluid test nor a selection made again on the caller's
  // behalf may take that name for the fluid in force.
  std::string selected_name;
  Model name_model = Model::None;   // modelname as a Model (None for "TbL_" names)
  Model alias_model = Model::None;  // modelalias as a Model: what every dispatch switches on

  int usr_ncmp = 1;  // components as the caller gave them
  int ncmps = 1;     // the same count; a failed selection leaves the failed call's count
  // Components of a mixture record (Cubix, freeCubix) as its data give them, also when the
  // caller selected it by its one name; 0 for any other fluid.
  int record_ncmp = 0;
  std::array<std::string, max_components> usr_cmp;
  std::array<double, max_components> usr_cnc{};

  // Whether component i of the caller's list was left out of the working list
  // handed to the model (fraction at or below 1e-12 in a mixture of a model other
  // than Cubix and freeCubix). Results of the model are spread back over the
  // caller's components by skipping these.
  std::array<bool, max_components> dropped{};

  std::string transport_message;  // outcome of the generic transport set-up; never reported

  // A refused setfluid leaves no usable selection: whatever an adapter still holds
  // from an earlier selection is not what the caller asked for. Until the next
  // successful setfluid every request answers `refusal` and the not-available value.
  bool refused = false;
  std::string refusal;

  // A fitting evaluation put trial parameters into the model's fluid: the next
  // setfluid sets the fluid up again even when nothing in the selection changed.
  bool trial_values = false;

  // The range of the selected model where the core checks it (degrees C, kg/m3):
  // the temperature range its information reports for models that do not refuse
  // what lies beyond it themselves, Critix's documented range. Unbounded otherwise.
  double range_tmin = -std::numeric_limits<double>::infinity();
  double range_tmax = std::numeric_limits<double>::infinity();
  double range_dmin = 0.0;
  double range_dmax = std::numeric_limits<double>::infinity();
  // The densities a given volume or density is held to (those two-phase states of the
  // range reach; a state of one phase found from it is held to range_dmin..range_dmax).
  double range_d2min = 0.0;
  double range_d2max = std::numeric_limits<double>::infinity();
  // The temperature range the selected model's information reports (degrees C;
  // NaN where it reports none): a temperature input within the rounding of a unit
  // conversion of either end is passed on as that end.
  double info_tmin = std::numeric_limits<double>::quiet_NaN();
  double info_tmax = std::numeric_limits<double>::quiet_NaN();

  Selection() {
    usr_cmp.fill("xxx");
    usr_cnc[0] = 1.0;
  }
};

extern Selection selection;

// The adapter serving the current selection (by modelalias), or null.
inline const adapter_frame::AdapterOps* current_adapter() { return adapter_frame::adapter_ops(selection.alias_model); }

}  // namespace enthalpix_base

namespace enthalpix_units {

inline constexpr int nsymbols = 27;

// Positions of the 27 property symbols in convfact, in the order of symbolset.
enum Symbol : int {
  sym_P, sym_T, sym_v, sym_d, sym_h, sym_s, sym_u, sym_cp, sym_cv, sym_c, sym_alpha, sym_beta, sym_chi, sym_fi,
  sym_ksi, sym_psi, sym_zeta, sym_theta, sym_kappa, sym_eta, sym_deta_dT, sym_deta_drho, sym_lambda,
  sym_dlambda_dT, sym_dlambda_drho, sym_sigma, sym_Mmol,
};

inline constexpr std::array<std::string_view, nsymbols> symbolset = {
    "P",     "T",     "v",       "d",         "h",      "s",          "u",            "cp",    "cv",
    "c",     "alpha", "beta",    "chi",       "fi",     "ksi",        "psi",          "zeta",  "theta",
    "kappa", "eta",   "deta_dT", "deta_drho", "lambda", "dlambda_dT", "dlambda_drho", "sigma", "Mmol",
};

// Position of a symbol (case-sensitive, trailing blanks ignored), or -1.
int symbol_index(std::string_view symbol);

// One conversion pair: internal = caller * factor + offset;
// caller = (internal - offset) / factor.
struct Conv {
  double factor = 1.0;
  double offset = 0.0;
};

struct UnitState {
  std::array<Conv, nsymbols> convfact{};  // by symbol position; identity at load
  std::string ex_unitset = "Enthalpix";   // the four texts of the last successful setunits
  std::string ex_massormole = "PerMass";
  std::string ex_propsymbol;
  std::string ex_propunit;
  // Whether the pairs bring in a molar mass (the mole basis, or an override such as
  // J/mol), and the molar mass they were computed with.
  bool mole_units = false;
  std::array<bool, nsymbols> molar{};   // by symbol: its pair brings in the molar mass
  std::array<bool, nsymbols> scaled{};  // by symbol: its factor carries a reference scale
  double mmol = 1.0;
};

extern UnitState units;

// The pair of a symbol; identity for any text that is not one of the 27.
inline Conv conv_of(std::string_view symbol) {
  int i = symbol_index(symbol);
  return i < 0 ? Conv{} : units.convfact[i];
}

// The pair of an input-pair letter ("P", "T", "v", "d", "h", "s", "u"; any other letter,
// such as q, converts as the identity). No search: for the hot path.
inline Conv conv_of_letter(char c) {
  switch (c) {
    case 'P': return units.convfact[sym_P];
    case 'T': return units.convfact[sym_T];
    case 'v': return units.convfact[sym_v];
    case 'd': return units.convfact[sym_d];
    case 'h': return units.convfact[sym_h];
    case 's': return units.convfact[sym_s];
    case 'u': return units.convfact[sym_u];
    default: return Conv{};
  }
}

}  // namespace enthalpix_units
