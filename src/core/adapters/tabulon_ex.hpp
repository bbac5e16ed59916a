#pragma once
// Adapter of the model "Tabulon": stored property tables, for a plain "Tabulon"
// selection (the first component names the table file) and for a table request
// "tbl_<model>" (the table built for another model). The adapter is thin: it keeps a
// copy of the selection, maps the core's input pairs to the library's lower-case
// pairs, converts between the core's internal units (bar, degrees Celsius, kJ) and
// the library's SI units on a mass basis (Pa, K, J) and hands every request on. The
// library's messages pass unchanged; -8888.8 is never converted.
#include <cstddef>

#include "core/adapters/frame.hpp"

namespace tabulon_ex {

// No banner: does nothing.
void tabulon_ex_sub();

// The library's version record (2, 3, platform id, 10).
void tabulon_getversion(int* version);

// Keeps the selection, then hands it to the library unchanged. names: n fields of
// names_len characters; sublibrary "Tabulon" makes the first name a table file.
void tabulon_setfluid(const char* sublibrary, const int* n, const char* names, const double* fractions, char* msg,
                      std::size_t sublibrary_len, std::size_t names_len, std::size_t msg_len);
// Same count, names and fractions (exact) as the last selection?
bool tabulon_issamefluid(const int* n, const char* names, const double* fractions, std::size_t names_len);
void tabulon_getfluid(int* n, char* names, double* fractions, std::size_t names_len);

// Forwarded unchanged to tbl_settable, tbl_settable_new and tbl_usetable.
void tabulon_settable(const char* tablefile, const char* tabletype, const char* interpolation, const char* meshname,
                      const char* search, char* msg, std::size_t tablefile_len, std::size_t tabletype_len,
                      std::size_t interpolation_len, std::size_t meshname_len, std::size_t search_len,
                      std::size_t msg_len);
void tabulon_settable_new(const char* tablename, const char* tableprops, const double* xmin, const double* xmax,
                          const double* ymin, const double* ymax, const double* mesh, const char* tabletype,
                          const char* interpolation, const char* search, char* msg, std::size_t tablename_len,
                          std::size_t tableprops_len, std::size_t tabletype_len, std::size_t interpolation_len,
                          std::size_t search_len, std::size_t msg_len);
void tabulon_usetable(const char* tablefile, char* msg, std::size_t tablefile_len, std::size_t msg_len);

// "M_mol" (kg/mol), "T_crit", "T_min", "T_max" (degrees Celsius), "P_crit" (bar) of
// the loaded table; -8888.8 and the library's no-table message when none is loaded.
double tabulon_getinfo(const char* key, char* msg, std::size_t key_len, std::size_t msg_len);

// Placeholders: the table's own description is not asked for.
void tabulon_alltableinfo(char* sublibrary, char* components, char* tabletype, char* interpolation, char* search,
                          char* tableprops, double* xmin, double* xmax, double* ymin, double* ymax, double* mesh,
                          int* nzones, std::size_t sublibrary_len, std::size_t components_len,
                          std::size_t tabletype_len, std::size_t interpolation_len, std::size_t search_len,
                          std::size_t tableprops_len);
double tabulon_gettablevalue(const char* key, char* msg, std::size_t key_len, std::size_t msg_len);
// result: a field of 80 characters.
void tabulon_gettableproperty(char* result, const char* key, char* msg, std::size_t result_len, std::size_t key_len,
                              std::size_t msg_len);

// The full property set. mask: 25 four-byte logicals, passed on. x, y and lnphi
// have room for 20 values; D[0] ... D[5] carry what the library gives in those
// places (dP/dT, dP/dv, alpha, beta, c^2, d3u/dv3).
void tabulon_allprops(const char* spec, const double* in1, const double* in2, const int* mask,
                      const adapter_frame::PropOut& o, char* msg, std::size_t spec_len, std::size_t msg_len);

// One named output at the state.
double tabulon_prop(const char* spec, const double* in1, const double* in2, const char* outname, char* msg,
                    std::size_t spec_len, std::size_t outname_len, std::size_t msg_len);
// The same two on a pair read by the core.
void tabulon_allprops(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const int* mask,
                      const adapter_frame::PropOut& o, char* msg, std::size_t msg_len);
double tabulon_prop(const adapter_frame::InputPair& pair, const double* in1, const double* in2, const char* outname,
                    char* msg, std::size_t outname_len, std::size_t msg_len);

// The frame's role table of this adapter.
extern const adapter_frame::AdapterOps ops;

}  // namespace tabulon_ex
