#pragma once
// Entry procedures of the Tabulon look-up-table model, which the core's Tabulon
// adapter and table forwarders reach by name: table selection, information,
// version and the property requests. Inputs and outputs in SI units (Pa, K,
// m3/kg, J/kg, J/(kg K)); messages in the caller's text field.
#include <cstddef>
#include <string>
#include <string_view>

#include "common/export.hpp"

ENTHALPIX_EXPORT void tbl_getversion(int* version);
ENTHALPIX_EXPORT void tabulon_sub();
ENTHALPIX_EXPORT void tbl_setfluid(const char* sublibrary, const int* ncomp, const char* comp, const double* conc,
                                   char* errmsg, std::size_t sublibrary_len, std::size_t comp_len,
                                   std::size_t errmsg_len);
ENTHALPIX_EXPORT void tbl_setfluid_old(const char* sublibrary, const int* ncomp, const char* comp, const double* conc,
                                       char* errmsg, std::size_t sublibrary_len, std::size_t comp_len,
                                       std::size_t errmsg_len);
ENTHALPIX_EXPORT void tbl_settable(const char* tabfile, const char* table_type, const char* intpol_method,
                                   const char* meshname, const char* search_alg, char* errmsg, std::size_t tabfile_len,
                                   std::size_t table_type_len, std::size_t intpol_method_len,
                                   std::size_t meshname_len, std::size_t search_alg_len, std::size_t errmsg_len);
ENTHALPIX_EXPORT void tbl_settable_new(const char* table_name, const char* table_props, const double* x_min,
                                       const double* x_max, const double* y_min, const double* y_max,
                                       const double* mesh_spacing, const char* table_type, const char* intpol_method,
                                       const char* search_alg, char* errmsg, std::size_t table_name_len,
                                       std::size_t table_props_len, std::size_t table_type_len,
                                       std::size_t intpol_method_len, std::size_t search_alg_len,
                                       std::size_t errmsg_len);
ENTHALPIX_EXPORT void tbl_usetable(const char* tabfile, char* errmsg, std::size_t tabfile_len, std::size_t errmsg_len);
ENTHALPIX_EXPORT void tbl_tableinfo(char* sublibrary, char* fluid, char* table_type, char* intpol_method,
                                    char* search_alg, char* table_props, double* x_min, double* x_max, double* y_min,
                                    double* y_max, double* mesh_spacing, int* nzones, std::size_t sublibrary_len,
                                    std::size_t fluid_len, std::size_t table_type_len, std::size_t intpol_method_len,
                                    std::size_t search_alg_len, std::size_t table_props_len);
ENTHALPIX_EXPORT void tbl_fluidinfo(double* mw, double* tcr, double* pcr, double* tlowfluid, double* thighfluid);
ENTHALPIX_EXPORT void tbl_prop(const char* inputspec, const char* outputspec, const double* x, const double* y,
                               double* result, char* errmsg, std::size_t inputspec_len, std::size_t outputspec_len,
                               std::size_t errmsg_len);
// mask: 25 four-byte logicals. The two inputs the pair names are read from their
// own slots among T, P, v, u, h, s.
ENTHALPIX_EXPORT void tbl_allprops(const char* inputspec, int* mask, double* T, double* P, double* v, double* u,
                                   double* h, double* s, double* q, double* cv, double* dpdt, double* dpdv,
                                   double* alpha, double* beta, double* c2, double* d3udv3, double* xliq,
                                   double* xvap, double* lnphi, double* eta, double* lambda, double* extra,
                                   char* errmsg, std::size_t inputspec_len, std::size_t errmsg_len);
// Release hook: nothing to release.
ENTHALPIX_EXPORT void uninit_tabulon();

namespace tabulon_table {
// Table generation is not available.
void tablesetup(std::string& errmsg);
}  // namespace tabulon_table

namespace tabulon {
// 32 characters: the first 32 of s (trailing blanks off), A-Z lowered, blank-padded.
std::string tolower(std::string_view s);
}  // namespace tabulon
