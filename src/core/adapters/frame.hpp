#pragma once
// The shape every model adapter shares: the model identities, the roles an adapter
// may fill, and the common message texts. The core interface reaches an adapter
// only through the AdapterOps table of its model (adapter_ops), so a model whose
// adapter is not part of this build is simply a null entry there.
//
// All values on this side are in the core's internal units: bar, degrees Celsius,
// m3/kg, kg/m3, kJ/kg, kJ/(kg K), kg/mol; the six pressure derivatives in SI.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/notavail.hpp"

namespace adapter_frame {

inline constexpr double NA = common::NA;
inline constexpr int max_components = 20;     // components of a selection
inline constexpr std::size_t name_length = 256;  // a component name field

// The models the core knows, in the order of the canonical-name table.
enum class Model : std::uint8_t {
  None,  // nothing selected, or a name that matches no model
  Kova,
  freeCubix,
  Cubix,
  IF97,
  Aerogen,
  RefProp,
  Polygas,
  PCP_SAFT,
  sPCP_SAFT,
  Critix,
  NH3_H2O,
  Sorbixa,
  Tabulon,
};
inline constexpr int model_count = 14;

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

// The roles of an adapter with one signature per role. Texts are fixed-length
// fields with their lengths after the other arguments; a null entry means the
// adapter does not have that role. Every routine writes its own message.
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

  // mask: 25 flags (Tabulon), ignored by the others.
  void (*allprops)(const char* spec, const double* in1, const double* in2, const int* mask,
                   const PropOut& out, char* msg, std::size_t spec_len, std::size_t msg_len) = nullptr;
  double (*prop)(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                 std::size_t spec_len, std::size_t outname_len, std::size_t msg_len) = nullptr;
  void (*zflow_vu)(double* P, double* T, const double* v, double* h, double* s, const double* u, double* cv,
                   double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, char* msg,
                   std::size_t msg_len) = nullptr;

  // values: 20 reals; n: the count written, where the adapter reports one (else untouched).
  void (*liquidcmp)(const char* spec, const double* in1, const double* in2, double* values, int* n, char* msg,
                    std::size_t spec_len, std::size_t msg_len) = nullptr;
  void (*vaporcmp)(const char* spec, const double* in1, const double* in2, double* values, int* n, char* msg,
                   std::size_t spec_len, std::size_t msg_len) = nullptr;
  void (*fugacoef)(const char* spec, const double* in1, const double* in2, double* values, int* n, char* msg,
                   std::size_t spec_len, std::size_t msg_len) = nullptr;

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
  void (*allpropssatext)(const char* spec, const double* in1, const double* in2, const PropOut& out,
                         double* liq, double* vap, char* msg, std::size_t spec_len, std::size_t msg_len) = nullptr;
  // Overall (element 1), vapour (2) and liquid (3) values: v, d, h, s, u, cv and
  // the six derivatives are arrays of 3, lnphi has room for 60 values; P, T, q,
  // eta, lambda are scalars, x and y 20 values.
  void (*allpropsallphases)(const char* spec, const int* selector, const double* in1, const double* in2,
                            const PropOut& out, char* msg, std::size_t spec_len, std::size_t msg_len) = nullptr;
  // dV, dH, dS, dG: at least 2n+2 values; L: n rows by 2n+2 columns.
  void (*capeopenderiv)(const char* spec, const double* in1, const double* in2, const RealView& dV,
                        const RealView& dH, const RealView& dS, const RealView& dG, const RealView& L, char* msg,
                        std::size_t spec_len, std::size_t msg_len) = nullptr;
  void (*alltransprops)(const double* T, const double* d, double* eta, double* deta_dT, double* deta_drho,
                        double* lambda, double* dlambda_dT, double* dlambda_drho, char* msg, std::size_t msg_len) = nullptr;
  void (*alltableinfo)(char* sublibrary, char* components, char* tabletype, char* interpolation, char* search,
                       char* tableprops, double* xmin, double* xmax, double* ymin, double* ymax, double* mesh,
                       int* nzones, std::size_t sublibrary_len, std::size_t components_len,
                       std::size_t tabletype_len, std::size_t interpolation_len, std::size_t search_len,
                       std::size_t tableprops_len) = nullptr;
};

// The adapter that serves a model (sPCP-SAFT shares the PCP-SAFT adapter); null for
// NH3-H2O, Model::None and every model whose adapter this build does not carry.
const AdapterOps* adapter_ops(Model m);

// Puts another role table in place of a model's adapter (null removes it) and
// returns the previous one: for tests that stand in for a model library.
const AdapterOps* replace_adapter(Model m, const AdapterOps* ops);

// ---- messages shared by the adapters ---------------------------------------------

inline constexpr std::string_view no_errors = "No errors";
inline constexpr std::string_view same_fluid = "Same fluid";

// Does a status field read "No errors" (trailing blanks ignored)?
bool is_no_errors(const char* msg, std::size_t msg_len);

// "Error in <model>: calculation of properties as function of <spec> not available."
std::string pair_not_available(std::string_view model, std::string_view spec);
// "Error in <model>: calculation of <name> as function of <spec> not available."
std::string output_not_available(std::string_view model, std::string_view name, std::string_view spec);
// "Error in Enthalpix: for <model> no info available for <key>."
std::string no_info_available(std::string_view model, std::string_view key);

}  // namespace adapter_frame
