#pragma once
// enthalpix_base: the fluid selection, the fluids table, the model dispatch and the
// model information and fitting entries of the core interface.
//
// Calling convention of every procedure: all arguments by address; texts are
// fixed-length blank-padded fields whose lengths follow all other arguments, in the
// order of the texts; a text-valued function takes its result field and length
// first. Status texts read "No errors" on success. Values are in the core's
// internal units (bar, degrees Celsius, m3/kg, kg/m3, kJ/kg, kJ/(kg K), kg/mol);
// -8888.8 marks a value that is not available.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/adapters/frame.hpp"
#include "core/interface/state.hpp"

namespace enthalpix_base {

// ---- fluid selection --------------------------------------------------------------

// Selects model and fluid: ModelName, nCmp components (nCmp fields of cmp_len
// characters) with their mole fractions. ErrorMsg is read on entry ("Same fluid"
// test) and holds the outcome: "No errors", "Same fluid" or an error text.
void setfluid(const char* modelname, const int* ncmp, const char* cmp, const double* cnc, char* errormsg,
              std::size_t modelname_len, std::size_t cmp_len, std::size_t errormsg_len);

// Checks that ModelName is exactly one of the canonical model names and stores it.
void createobject(const char* modelname, char* errormsg, std::size_t modelname_len, std::size_t errormsg_len);

// Calls the release hook of every model library that has one.
void releaseobjects();

// The version record of a model by its canonical name (-9 x 4 for Sorbixa, -8 x 4
// for any other name).
void exgetversion(const char* modelname, int* version, std::size_t modelname_len);

// Position of Name (its first Length characters) in the fixed library list, or -1.
void exgetindex(const char* name, int* index, const int* length, std::size_t name_len);

// The current model name and the fluid as its adapter holds it: 20 name fields of
// cmp_len characters and 20 fractions.
void getfluid(char* modelname, int* ncmp, char* cmp, double* cnc, std::size_t modelname_len, std::size_t cmp_len);

// Lower-cased copy (A to Z only) of the first 32 characters of a text.
std::string tolower(std::string_view text);
// The same as a text function: result field and its length first.
void tolower(char* result, std::size_t result_len, const char* text, std::size_t text_len);

// ---- fluids table and fluid-name lists -------------------------------------------

inline constexpr int max_fluids = 1000;     // rows of the fluids table
inline constexpr int fluids_table_cells = 9;
inline constexpr std::size_t cell_length = 32;

// Translates the n names of the working list into the selected model's names.
void ex_to_libname(const int* n, const char* innames, char* outnames, char* errormsg, std::size_t innames_len,
                   std::size_t outnames_len, std::size_t errormsg_len);

// Generic names ("long", "short" or "CAS") of the fluids that a model offers:
// fluidnames has room for 1000 fields of fluidnames_len characters.
void getfluidnames(const char* nametype, const char* modelname, int* nfluids, char* fluidnames, char* errormsg,
                   std::size_t nametype_len, std::size_t modelname_len, std::size_t fluidnames_len,
                   std::size_t errormsg_len);

// The model's own names of the fluids that it offers (1000 fields).
void getcompset(const char* modelname, int* nfluids, char* names, char* errormsg, std::size_t modelname_len,
                std::size_t names_len, std::size_t errormsg_len);

// Reads "FluidsTable.txt" of the fluid folder into the table.
void readfluidstable(char* errormsg, std::size_t errormsg_len);

// ---- model dispatch ---------------------------------------------------------------

// All properties of one state; x and y have room for 20 values and come back in
// the caller's component order. D1..D6: dP/dT, dP/dv, d2P/dT2, d2P/dv2, d2P/dTdv,
// dCv/dT in SI units. extra: surface tension (RefProp) or Tabulon's extra output.
void allthermophys(const char* spec, const double* in1, const double* in2, double* P, double* T, double* v,
                   double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* cv,
                   double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, double* eta,
                   double* lambda, double* extra, char* msg, std::size_t spec_len, std::size_t msg_len);

// The same with Tabulon's reduced output mask.
void allthermophyssu2(const char* spec, const double* in1, const double* in2, double* P, double* T, double* v,
                      double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* cv,
                      double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, double* eta,
                      double* lambda, double* extra, char* msg, std::size_t spec_len, std::size_t msg_len);

// One named property of one state.
double calculate(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                 std::size_t spec_len, std::size_t outname_len, std::size_t msg_len);

// The same three on a pair text read once where the request entered the core.
void allthermophys(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* P, double* T,
                   double* v, double* d, double* h, double* s, double* u, double* q, double* x, double* y,
                   double* cv, double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, double* eta,
                   double* lambda, double* extra, char* msg, std::size_t msg_len);
void allthermophyssu2(const adapter_frame::InputPair& pair, const double* in1, const double* in2, double* P,
                      double* T, double* v, double* d, double* h, double* s, double* u, double* q, double* x,
                      double* y, double* cv, double* D1, double* D2, double* D3, double* D4, double* D5, double* D6,
                      double* eta, double* lambda, double* extra, char* msg, std::size_t msg_len);
double calculate(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                 char* msg, std::size_t outname_len, std::size_t msg_len);
// The state of given specific volume and internal energy.
void zflow_tmd_vu(double* P, double* T, const double* v, double* h, double* s, const double* u, double* cv,
                  double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, char* msg,
                  std::size_t msg_len);

// The state and its saturated phases; liq and vap: v, d, h, s, u each.
void ex_allpropssatext(const char* spec, const double* in1, const double* in2, double* P, double* T, double* v,
                       double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* v_liq,
                       double* d_liq, double* h_liq, double* s_liq, double* u_liq, double* v_vap, double* d_vap,
                       double* h_vap, double* s_vap, double* u_vap, char* msg, std::size_t spec_len,
                       std::size_t msg_len);

// Overall (element 1), vapour (2) and liquid (3) values: v, d, h, s, u, cv and
// D1..D6 are arrays of 3; x and y 20 values.
void ex_allpropsallphases(const char* spec, const double* in1, const double* in2, double* P, double* T, double* v,
                          double* d, double* h, double* s, double* u, double* q, double* x, double* y, double* cv,
                          double* D1, double* D2, double* D3, double* D4, double* D5, double* D6, double* eta,
                          double* lambda, char* msg, std::size_t spec_len, std::size_t msg_len);

// Transport properties and their derivatives at T (degrees Celsius) and density.
void alltransprops_ex(const double* T, const double* d, double* eta, double* deta_dT, double* deta_drho,
                      double* lambda, double* dlambda_dT, double* dlambda_drho, char* msg, std::size_t msg_len);

// CAPE-OPEN derivatives: dV, dH, dS, dG at least 2n+2 values (elements 1 and 2
// pass through), L n rows by 2n+2 columns.
void capeopenderiv_ex(const char* spec, const double* in1, const double* in2, const adapter_frame::RealView& dV,
                      const adapter_frame::RealView& dH, const adapter_frame::RealView& dS,
                      const adapter_frame::RealView& dG, const adapter_frame::RealView& L, char* msg,
                      std::size_t spec_len, std::size_t msg_len);

// ---- model information and fitting entries ---------------------------------------

double getinfo(const char* key, char* errormsg, std::size_t key_len, std::size_t errormsg_len);
double ex_mmol(char* errormsg, std::size_t errormsg_len);   // kg/mol
double ex_tcrit(char* errormsg, std::size_t errormsg_len);  // degrees Celsius
double ex_pcrit(char* errormsg, std::size_t errormsg_len);  // bar
double ex_tmin(char* errormsg, std::size_t errormsg_len);   // degrees Celsius
double ex_tmax(char* errormsg, std::size_t errormsg_len);   // degrees Celsius

// Molar mass (kg/mol) of a composition of the current components (usr_ncmp values).
double ex_mmol_cnc(const double* cnc, char* errormsg, std::size_t errormsg_len);

// Molar mass (kg/mol) of each of the caller's components (usr_ncmp values).
void ex_mmolcomp(double* mcomp, char* errormsg, std::size_t errormsg_len);

// The phase envelope of the current mixture (Cubix, PCP-SAFT): up to 5000 points;
// X and Y are 20 components by the points.
void ex_saturationline(int* npnt, const adapter_frame::RealView& T, const adapter_frame::RealView& P,
                       const adapter_frame::RealView& X, const adapter_frame::RealView& Y, char* errormsg,
                       std::size_t errormsg_len);

// Not-available marker test: within 0.1 of -8888.8.
bool isinit(const double* value);
bool isnotinit(const double* value);  // also true for a value that is not a number

void psat_k1(const double* k1, const double* T, double* psat, char* errormsg, std::size_t errormsg_len);
void xy_a_alfa(const double* a12, const double* a21, const double* alfa, const double* P, const double* T, double* x,
               double* y, char* errormsg, std::size_t errormsg_len);
void xy_kij(const double* kij, const double* P, const double* T, double* x, double* y, char* errormsg,
            std::size_t errormsg_len);
// X and Y: 20 values each.
void hsxy_mp(const double* a1, const double* a2, const double* a3, double* H, double* S, double* x, double* y,
             char* errormsg, std::size_t errormsg_len);

// Tabulon table entries: forwarded unchanged to the Tabulon library.
void settable(const char* tablefile, const char* tabletype, const char* interpolation, const char* meshname,
              const char* search, char* errormsg, std::size_t tablefile_len, std::size_t tabletype_len,
              std::size_t interpolation_len, std::size_t meshname_len, std::size_t search_len,
              std::size_t errormsg_len);
void settable_new(const char* tablename, const char* tableprops, const double* xmin, const double* xmax,
                  const double* ymin, const double* ymax, const double* mesh, const char* tabletype,
                  const char* interpolation, const char* search, char* errormsg, std::size_t tablename_len,
                  std::size_t tableprops_len, std::size_t tabletype_len, std::size_t interpolation_len,
                  std::size_t search_len, std::size_t errormsg_len);
void usetable(const char* tablefile, char* errormsg, std::size_t tablefile_len, std::size_t errormsg_len);
void alltableinfo(char* sublibrary, char* components, char* tabletype, char* interpolation, char* search,
                  char* tableprops, double* xmin, double* xmax, double* ymin, double* ymax, double* mesh,
                  int* nzones, std::size_t sublibrary_len, std::size_t components_len, std::size_t tabletype_len,
                  std::size_t interpolation_len, std::size_t search_len, std::size_t tableprops_len);

}  // namespace enthalpix_base
