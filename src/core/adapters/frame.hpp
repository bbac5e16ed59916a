#pragma once
// The shape every model adapter shares: the model identities, the roles an adapter
// may fill, and the common message texts. The core interface reaches an adapter
// only through the AdapterOps table of its model (adapter_ops), so a model whose
// adapter is not part of this build is simply a null entry there.
//
// All values on this side are in the core's internal units: bar, degrees Celsius,
// m3/kg, kg/m3, kJ/kg, kJ/(kg K), kg/mol; the six pressure derivatives in SI.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/notavail.hpp"

namespace adapter_frame {

inline constexpr double NA = common::NA;
inline constexpr int max_components = 20;     // components of a selection
inline constexpr std::size_t name_length = 256;  // a component name field

// Where the core treats a model otherwise than the others: the traits column of
// core/models.def, these bits or'ed.
namespace trait {
inline constexpr unsigned none = 0;
// Its property set carries no pressure derivatives: cp, cv and the speed of sound are
// the model's own, asked by name; the quantities formed from the derivatives (alpha to
// gamma) are not available, except chi and fi, which need only T, P and v.
inline constexpr unsigned no_pressure_derivatives = 1u << 0;
// It computes one fixed substance whatever the selection names: no set-up (every
// selection answers "Same fluid"), no composition test, no names translated.
inline constexpr unsigned fixed_substance = 1u << 1;
// Its adapter serves the "tbl_" table requests; its own components are table files,
// taken as the caller names them.
inline constexpr unsigned serves_tables = 1u << 2;
// Its mixture data fix the components: a mixture loses none of them for a fraction at
// or below 1e-12 (also a table built for the model).
inline constexpr unsigned keeps_all_components = 1u << 3;
// Accepted by name, computed by no library: no request reaches a state of it.
inline constexpr unsigned no_library = 1u << 4;
// ScriptBind's version entry has no branch for it and keeps -9 four times.
inline constexpr unsigned no_flat_version = 1u << 5;
}  // namespace trait

// The one fluid a model offers whatever is selected, by the name lists' three names.
struct OfferedFluid {
  std::string_view long_name, short_name, cas;
};
inline constexpr OfferedFluid offered_water{"water", "H2O", "7732-18-5"};
inline constexpr OfferedFluid offered_libr_water{"lithiumbromide/water", "LiBr/H2O", "7550-35-8/7732-18-5"};
inline constexpr OfferedFluid offered_ammonia_water{"ammonia/water", "NH3/H2O", "7664-41-7/7732-18-5"};

// The models the core knows, in the order of their list (core/models.def).
enum class Model : std::uint8_t {
  None,  // nothing selected, or a name that matches no model
#define ENTHALPIX_MODEL(id, ...) id,
#include "core/models.def"
#undef ENTHALPIX_MODEL
};
inline constexpr int model_count = 1  // Model::None
#define ENTHALPIX_MODEL(...) +1
#include "core/models.def"
#undef ENTHALPIX_MODEL
    ;

// A model's identity as core/models.def gives it (its adapter and its fluids-table
// column are expanded where they are used: registry.cpp, fluidstable.cpp).
struct ModelIdentity {
  std::string_view name;          // canonical name
  const char* library;            // where its procedures are looked up
  int index;                      // place in exgetindex's list; 0: not listed
  const char* release_hook;       // nullptr: none
  unsigned traits;                // trait bits
  const OfferedFluid* offered;    // nullptr: none fixed
};
inline constexpr std::array<ModelIdentity, model_count> model_identities = {{
    {"", "", 0, nullptr, trait::none, nullptr},  // Model::None
#define ENTHALPIX_MODEL(id, name, library, adapter, index, release_hook, fluids_column, traits, offered) \
  {name, library, index, release_hook, traits, offered},
#include "core/models.def"
#undef ENTHALPIX_MODEL
}};

// Whether the model has the trait (one bit of adapter_frame::trait).
constexpr bool has_trait(Model m, unsigned t) { return (model_identities[static_cast<int>(m)].traits & t) != 0; }

// The model with the trait, the first in the list; Model::None when no model has it.
constexpr Model model_with_trait(unsigned t) {
  for (int i = 1; i < model_count; ++i)
    if ((model_identities[i].traits & t) != 0) return static_cast<Model>(i);
  return Model::None;
}

// The listed models (index above 0) in the order of their index: exgetindex's list
// after "Enthalpix", the order of the banners and of the release hooks.
inline constexpr int listed_model_count = [] {
  int n = 0;
  for (const ModelIdentity& m : model_identities) n += m.index > 0 ? 1 : 0;
  return n;
}();
inline constexpr std::array<Model, listed_model_count> listed_models = [] {
  std::array<Model, listed_model_count> order{};
  for (int i = 0; i < model_count; ++i)
    if (model_identities[i].index > 0) order[model_identities[i].index - 1] = static_cast<Model>(i);
  return order;
}();

// Canonical name ("IF97", "PCP-SAFT", ...); empty for Model::None.
std::string_view model_name(Model m);

// Exact, case-sensitive comparison with the canonical names, trailing blanks
// ignored. Anything else (also "TbL_..." names) is Model::None.
Model model_from_name(std::string_view name);

// The library a model's requests go to, as named in "library ... not available."
const char* library_name(Model m);

// A real array as a caller passes it: base address, extent and stride (in
// elements) per dimension. One-dimensional views leave dimension 2 at 1/0.
struct RealView {
  double* data = nullptr;
  std::ptrdiff_t extent[2] = {0, 1};
  std::ptrdiff_t stride[2] = {1, 0};
  double& at(std::ptrdiff_t i, std::ptrdiff_t j = 0) const { return data[i * stride[0] + j * stride[1]]; }
};

// Where an all-properties request puts its results. x, y and lnphi have room for
// 20 values each; D holds dP/dT, dP/dv, d2P/dT2, d2P/dv2, d2P/dTdv, dCv/dT.
struct PropOut {
  double* P;
  double* T;
  double* v;
  double* d;
  double* h;
  double* s;
  double* u;
  double* q;
  double* x;
  double* y;
  double* lnphi;
  double* cv;
  double* D[6];
  double* eta;
  double* lambda;
  double* extra;
};

inline constexpr int output_mask_size = 25;  // Tabulon's output flags (4-byte logicals)

// Where a model's viscosity and thermal conductivity come from.
enum class Transport : std::uint8_t {
  Generic,          // the core's generic corresponding-states model
  Own,              // the model's own values, also for the transport set (without derivatives)
  OwnValues,        // the model's own values, also for the transport set (without derivatives); the
                    // set's surface tension the generic model's
  OwnUnlessMissing  // the model's own single values unless it answers its missing value; else generic
};

// The range a model's inputs and states are held to by the core.
struct ModelRange {
  double tmin, tmax;  // degrees Celsius
  double dmin, dmax;  // kg/m3; states of one phase only
  // kg/m3: the densities two-phase states of the range reach (their coexisting phases at
  // the lowest temperature). A volume or density given as an input is held to these: only
  // the model can tell whether it names a two-phase state, and a state of one phase found
  // from it is then held to dmin..dmax.
  double d2min, d2max;
};

// What the core asks of a model beyond its routines, as flags of its adapter: the
// interface branches on these, not on model names.
struct RoleFlags {
  // The model computes one substance whatever is selected: its compositions follow
  // from the quality, and a selection of more than one component is refused (IF97,
  // which takes any selection, excepted).
  bool single_substance = false;
  // A mixture's mole fractions must sum to 1: the model normalises nothing.
  bool fractions_sum_to_one = false;
  // A fluid is one record named by the first component name and may hold a mixture:
  // only that name is translated, the selection resolves the record's components
  // (getfluid with count -1), and the composition requests answer the record's
  // components with the count the adapter reports.
  bool record_fluid = false;
  // The selection's components and fractions as the caller gave them are the fluid
  // (getfluid answers them, not the adapter's).
  bool caller_composition = false;
  // Look-up tables: no compositions or fugacity coefficients; the derived quantities
  // (cp, c, alpha, ...) come from the table.
  bool tables = false;
  Transport transport = Transport::Generic;
  // The model's surface tension is its own (else the generic model's).
  bool own_surface_tension = false;
  // A range the core holds inputs and states to (else none of its own).
  const ModelRange* fixed_range = nullptr;
  // Does the model evaluate beyond the temperature range its information reports
  // without an error of its own, for the fluid just selected? The core then holds
  // temperature inputs to that range.
  bool (*range_by_info)() = nullptr;
  // Does the model's property set carry quantities of its own in the places of viscosity
  // and thermal conductivity, for the fluid just selected (Kova's moist air: condensed
  // water in kg per kg of dry air, relative humidity)? They are ratios, returned as
  // computed, and no transport property of the fluid.
  bool (*own_values_in_transport_places)() = nullptr;
  // Does the model answer the phase that a "liq" or "vap" suffix names for this pair (its two
  // letters)? Else it answers the whole state, which the core then converts and derives as the
  // whole state (the suffix ignored, as the model ignored it).
  bool (*answers_phase)(std::string_view pair) = nullptr;
  // Does the model answer a single-phase state for a specifier whose characters 5 and 6 are
  // "ph" ("_1ph", PCP-SAFT's "Lph"/"Vph")? Else it answers the whole state as without them.
  bool answers_single_phase = false;
  // Has the fluid just selected no derived quantity of this symbol ("cv", "cp", "c", "alpha" to
  // "gamma", "chi", "fi") at any state (Kova's moist air, without heat capacity or pressure
  // derivatives: all but chi and fi)? Then the routine writes the model's refusal naming it and
  // answers true; the property sets keep that place -8888.8.
  bool (*refuses_derived)(std::string_view symbol, char* msg, std::size_t msg_len) = nullptr;
};

struct InputPair;

// The roles of an adapter with one signature per role. Texts are fixed-length
// fields with their lengths after the other arguments; a null entry means the
// adapter does not have that role. Every routine writes its own message. A role
// that names a state takes the input pair as the core read it.
struct AdapterOps {
  const char* model = "";  // the model name used in the adapter's messages

  void (*banner)() = nullptr;
  void (*getversion)(int* version) = nullptr;

  // names: n fields of names_len characters in the model's vocabulary;
  // sublibrary: the model behind a table (Tabulon only).
  void (*setfluid)(const char* sublibrary, const int* n, const char* names, const double* fractions,
                   char* msg, std::size_t sublibrary_len, std::size_t names_len, std::size_t msg_len) = nullptr;
  void (*getfluid)(int* n, char* names, double* fractions, std::size_t names_len) = nullptr;
  double (*getinfo)(const char* key, char* msg, std::size_t key_len, std::size_t msg_len) = nullptr;
  // Molar mass (kg/mol) of any composition z (20 fractions) of the selected components,
  // for a model that answers it; msg is written only when the library is absent.
  double (*molar_mass_of)(const double* z, char* msg, std::size_t msg_len) = nullptr;

  // mask: 25 flags (Tabulon), ignored by the others.
  void (*allprops)(const InputPair& pair, const double* in1, const double* in2, const int* mask,
                   const PropOut& out, char* msg, std::size_t msg_len) = nullptr;
  double (*prop)(const InputPair& pair, const double* in1, const double* in2, const char* outname, char* msg,
                 std::size_t outname_len, std::size_t msg_len) = nullptr;
  void (*zflow_vu)(double* P, double* T, const double* v, double* h, double* s, const double* u, double* cv,
                   double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, char* msg,
                   std::size_t msg_len) = nullptr;

  // values: 20 reals; n: the count written, where the adapter reports one (else untouched).
  void (*liquidcmp)(const InputPair& pair, const double* in1, const double* in2, double* values, int* n, char* msg,
                    std::size_t msg_len) = nullptr;
  void (*vaporcmp)(const InputPair& pair, const double* in1, const double* in2, double* values, int* n, char* msg,
                   std::size_t msg_len) = nullptr;
  void (*fugacoef)(const InputPair& pair, const double* in1, const double* in2, double* values, int* n, char* msg,
                   std::size_t msg_len) = nullptr;

  void (*phaseenvelope)(int* npnt, const RealView& T, const RealView& P, const RealView& X, const RealView& Y) = nullptr;

  // Fitting evaluations (internal units).
  void (*psat_k1)(const double* k1, const double* T, double* psat, char* msg, std::size_t msg_len) = nullptr;
  void (*xy_a_alfa)(const double* a12, const double* a21, const double* alfa, const double* P, const double* T,
                    double* x, double* y, char* msg, std::size_t msg_len) = nullptr;
  void (*xy_kij)(const double* kij, const double* P, const double* T, double* x, double* y, char* msg,
                 std::size_t msg_len) = nullptr;
  void (*hsxy_mp)(const double* a1, const double* a2, const double* a3, double* H, double* S, const RealView& X,
                  const RealView& Y, char* msg, std::size_t msg_len) = nullptr;

  // The state with its saturated phases: liq and vap each hold v, d, h, s, u.
  void (*allpropssatext)(const InputPair& pair, const double* in1, const double* in2, const PropOut& out,
                         double* liq, double* vap, char* msg, std::size_t msg_len) = nullptr;
  // Overall (element 1), vapour (2) and liquid (3) values: v, d, h, s, u, cv and
  // the six derivatives are arrays of 3, lnphi has room for 60 values; P, T, q,
  // eta, lambda are scalars, x and y 20 values.
  void (*allpropsallphases)(const InputPair& pair, const int* selector, const double* in1, const double* in2,
                            const PropOut& out, char* msg, std::size_t msg_len) = nullptr;
  // dV, dH, dS, dG: at least 2n+2 values; L: n rows by 2n+2 columns.
  void (*capeopenderiv)(const InputPair& pair, const double* in1, const double* in2, const RealView& dV,
                        const RealView& dH, const RealView& dS, const RealView& dG, const RealView& L, char* msg,
                        std::size_t msg_len) = nullptr;
  void (*alltransprops)(const double* T, const double* d, double* eta, double* deta_dT, double* deta_drho,
                        double* lambda, double* dlambda_dT, double* dlambda_drho, char* msg, std::size_t msg_len) = nullptr;
  void (*alltableinfo)(char* sublibrary, char* components, char* tabletype, char* interpolation, char* search,
                       char* tableprops, double* xmin, double* xmax, double* ymin, double* ymax, double* mesh,
                       int* nzones, std::size_t sublibrary_len, std::size_t components_len,
                       std::size_t tabletype_len, std::size_t interpolation_len, std::size_t search_len,
                       std::size_t tableprops_len) = nullptr;

  RoleFlags flags{};
};

// The adapter that serves a model (sPCP-SAFT shares the PCP-SAFT adapter); null for
// NH3-H2O, Model::None and every model whose adapter this build does not carry.
const AdapterOps* adapter_ops(Model m);

// Puts another role table in place of a model's adapter (null removes it) and
// returns the previous one: for tests that stand in for a model library.
const AdapterOps* replace_adapter(Model m, const AdapterOps* ops);

// ---- the input pair ---------------------------------------------------------------
// A specifier ("PT", "dh_1ph", "PT_liq   "...) is read once, by parse_pair, where a request
// enters the core; the parsed pair travels down to the adapter, which keeps only its own
// table from the pair to the library's code or routine.
//
// A pair text is two different letters of the given properties (P, T, v, d, h, s, u, q;
// case matters), optionally one suffix, then nothing but blanks (fixed-width fields). The
// suffixes: "_liq", "_vap" (a phase), "_1ph" (a single-phase calculation), "_Lph", "_Vph"
// (PCP-SAFT's liquid or vapour root), "_new", "_old" (PCP-SAFT's alternative solvers),
// "_all" (PCP-SAFT's per-phase set). Which pairs and suffixes a model takes is its own.

// What an input stands for in a state: a density fills the volume (v = 1/d).
enum class Quantity : std::uint8_t { P, T, v, h, s, u, q };

// The core's twenty pairs of characters 1 and 2, in this order.
enum class Pair : std::uint8_t { PT, Pv, Pd, Ph, Ps, Pq, Pu, Tv, Td, Ts, Tq, vh, vs, vq, vu, dh, ds, dq, du, hs };
inline constexpr int pair_count = 20;

// One library's code per pair in the order of Pair; 0 where it does not take the pair.
using PairCodes = std::array<int, pair_count>;

// The state-solver codes that Kova's real fluids, Cubix and freeCubix share: 1 (P, T),
// 2 (T, v), 3 (T, s), 4 (P, v), 5 (v, u), 6 (v, h), 7 (v, s), 8 (P, u), 9 (P, h),
// 10 (P, s), 11 (P, q), 12 (T, q), 13 (h, s), 15 (v, q); a density goes as its volume.
inline constexpr PairCodes solver_codes = {1, 4, 4, 9, 10, 11, 8, 2, 2, 3, 12, 6, 7, 15, 5, 6, 7, 15, 5, 13};

// The index (Pair) of two characters, -1 when they are none of the twenty.
int pair_index(char a, char b);

struct InputPair {
  std::string_view field;    // the specifier as passed
  std::string_view trimmed;  // without trailing blanks
  char letters[2] = {' ', ' '};  // characters 1 and 2, blank beyond the field
  int index = -1;            // pair_index of the two letters
  Quantity in1 = Quantity::P, in2 = Quantity::P;  // what the inputs stand for
  bool density1 = false, density2 = false;        // the input is a density: v = 1/d
  bool alone = false;        // the trimmed text is the two letters and nothing else
  bool one_phase = false;    // characters 3 to 6 are "_1ph"
  char phase = 0;            // 'l' / 'v' for "liq" / "vap" in characters 4 to 6, else 0
  bool single_phase = false;  // characters 5 and 6 are "ph" ("_1ph", "_Lph", "_Vph")
  bool well_formed = false;  // a pair text by the rule above (its pair need not be one of the twenty)

  bool known() const { return index >= 0; }
  Pair pair() const { return static_cast<Pair>(index); }
  std::string_view two() const { return std::string_view(letters, 2); }
  // The table's code of the pair, 0 for a pair outside the twenty.
  int code(const PairCodes& codes) const { return known() ? codes[index] : 0; }
};

InputPair parse_pair(const char* spec, std::size_t spec_len);
inline InputPair parse_pair(std::string_view spec) { return parse_pair(spec.data(), spec.size()); }

// The refusal of a text that is no pair text: "Error in Enthalpix: input pair "<text>" unknown".
std::string pair_unknown(const InputPair& p);

// The places of a state that inputs fill.
struct StatePlaces {
  double *P, *T, *v, *h, *s, *u, *q;
};
// Puts in1 and in2 of a known pair in their places, a density as the volume that
// `volume` forms of it.
void place_inputs(const InputPair& p, double in1, double in2, const StatePlaces& at,
                  double (*volume)(double) = nullptr);

// ---- a state's outputs -----------------------------------------------------------------

// The named outputs of a state in the single-property role, in this order.
inline constexpr std::array<std::string_view, 15> state_outputs = {
    "P", "T", "v", "d", "h", "s", "u", "q", "cv", "dP_dT", "dP_dv", "d2P_dT2", "d2P_dv2", "d2P_dTdv", "dCv_dT"};
// The index of an output name in state_outputs, -1 for another.
int state_output_index(std::string_view name);

// The liquid (liquid = true) or vapour composition of n components at quality q: with one
// component 1 or 0 by q alone (the liquid is there below q = 1, the vapour above q = 0); for
// a mixture the phase's fractions between q = 0 and 1, outside the whole fluid's fractions z
// for the phase that is there and 0 for the other. A q that is not a number tells neither
// which phases are there nor their split: every value is -8888.8.
void phase_composition(bool liquid, double q, int n, const double* phase, const double* z, double* out);

// Copies the n points of an envelope that a library traced into arrays of its own (t, p
// of n values; x, y of `columns` values per point) into the caller's views, within their
// extents and at most `components` values per point. Gives the count copied.
int copy_envelope(int n, const double* t, const double* p, const double* x, const double* y, int columns,
                  std::ptrdiff_t components, const RealView& T, const RealView& P, const RealView& X,
                  const RealView& Y);

// ---- values that may be not available ------------------------------------------------
// -8888.8 passes every one of these unchanged.

inline double scaled(double x, double f) { return x == NA ? NA : x * f; }
inline double divided(double x, double f) { return x == NA ? NA : x / f; }
inline double shifted(double x, double d) { return x == NA ? NA : x + d; }
// 1/x; 1/0 is infinite.
inline double reciprocal(double x) { return x == NA ? NA : 1.0 / x; }
// 1/x, and -8888.8 for 0 as well.
inline double reciprocal_nonzero(double x) { return (x == NA || x == 0.0) ? NA : 1.0 / x; }
// An input of the core's units by its letter in SI: P bar to Pa, T degC to K, u, h, s
// kJ to J; other letters as they are.
double to_si(char letter, double x);
// An output in SI by its name back to the core's units: P, T, and u, h, s, cv.
double from_si(std::string_view name, double x);

// A state between the core's units and a library's molar SI units with the molar mass M
// (kg/mol): T degrees Celsius and K, P bar and Pa, v m3/kg and m3/mol, u, h, s kJ/kg and
// J/mol; back also cv and the pressure derivatives D (dP/dT, dP/dv, d2P/dT2, d2P/dv2,
// d2P/dTdv, dcv/dT). -8888.8 stays.
void to_molar_si(double& T, double& P, double& v, double& u, double& h, double& s, double M);
void from_molar_si(double& T, double& P, double& v, double& u, double& h, double& s, double& cv, double* D, double M);

// ---- information --------------------------------------------------------------------

// The keys every model's information answers, in this order.
enum class InfoKey : std::uint8_t { M_mol, T_crit, P_crit, T_min, T_max };
inline constexpr std::array<std::string_view, 5> info_keys = {"M_mol", "T_crit", "P_crit", "T_min", "T_max"};
// The index (InfoKey) of a key (trailing blanks ignored), -1 for another.
int info_index(std::string_view key);
// The five values as a library gives them in SI (kg/mol, K, Pa), in the order of InfoKey.
using InfoSI = std::array<double, info_keys.size()>;
// Value `index` of them in the core's units: temperatures in degrees Celsius, P_crit in bar.
double info_from_si(int index, const InfoSI& si);

// ---- messages shared by the adapters ---------------------------------------------

inline constexpr std::string_view no_errors = "No errors";
inline constexpr std::string_view same_fluid = "Same fluid";

// Does a status field read "No errors" (trailing blanks ignored)?
bool is_no_errors(const char* msg, std::size_t msg_len);

// "Error in <model>: calculation of properties as function of <spec> not available."; with a
// fluid, "... not available for <fluid>."
std::string pair_not_available(std::string_view model, std::string_view spec);
std::string pair_not_available(std::string_view model, std::string_view spec, std::string_view fluid);
// "Error in <model>: calculation of <name> as function of <spec> not available." (with a
// fluid as above).
std::string output_not_available(std::string_view model, std::string_view name, std::string_view spec);
std::string output_not_available(std::string_view model, std::string_view name, std::string_view spec,
                                 std::string_view fluid);
// "Error in Enthalpix: for <model> no info available for <key>."
std::string no_info_available(std::string_view model, std::string_view key);
// "Error in <model>: fluid <name> not available in <model>"
std::string fluid_not_available(std::string_view model, std::string_view name);
// A library's own error text: "Error in <model>. <text>"
std::string library_error(std::string_view model, std::string_view text);

}  // namespace adapter_frame
