#pragma once
// Entry procedures of the Tabulon look-up-table model, which the core's Tabulon
// adapter and table forwarders reach by name: table selection, information,
// version and the property requests. Inputs and outputs in SI units (Pa, K,
// m3/kg, J/kg, J/(kg K)); messages in the caller's text field.
#include <cstddef>
#include <string>
#include <string_view>

#include "common/api_list.hpp"

// The C procedures, from the library's list.
#define ENTHALPIX_API ENTHALPIX_API_DECLARE
#include "tabulon/api.def"
#undef ENTHALPIX_API

namespace tabulon_table {
// Table generation is not available.
void tablesetup(std::string& errmsg);
}  // namespace tabulon_table

namespace tabulon {
// 32 characters: the first 32 of s (trailing blanks off), A-Z lowered, blank-padded.
std::string tolower(std::string_view s);
}  // namespace tabulon
