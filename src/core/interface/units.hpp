#pragma once
// enthalpix_units: the caller's unit set and the conversion pair (factor, offset)
// of each of the 27 property symbols (the pairs themselves are in
// enthalpix_units::units, state.hpp). Same calling convention as base.hpp.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/interface/state.hpp"

namespace enthalpix_units {

// Selects a unit set ("SI", "Anglo-Saxon", or the internal set: blank, "SI'", "EX",
// "Enthalpix"), a basis ("PerMass", "PerMole" or blank) and per-symbol overrides
// (comma-separated symbols and unit expressions), with the current fluid's molar mass.
void setunits(const char* unitset, const char* massormole, const char* properties, const char* unitlist,
              char* errormsg, std::size_t unitset_len, std::size_t massormole_len, std::size_t properties_len,
              std::size_t unitlist_len, std::size_t errormsg_len);

// The same with a given molar mass (kg/mol).
void setunits_mmol(const char* unitset, const char* massormole, const char* properties, const char* unitlist,
                   const double* mmol, char* errormsg, std::size_t unitset_len, std::size_t massormole_len,
                   std::size_t properties_len, std::size_t unitlist_len, std::size_t errormsg_len);

// Re-applies the remembered settings with the given molar mass (one phase's).
void setunits_phase(const double* mmol, char* errormsg, std::size_t errormsg_len);

// Re-applies the remembered settings with the molar mass of the current fluid.
void updateunits(char* errormsg, std::size_t errormsg_len);

// After a selection: pairs that bring in a molar mass are computed again with the
// new fluid's (a per-mole value must not be converted with the previous fluid's
// molar mass, or with 1 when the units were set before any fluid).
void follow_fluid();

// The four remembered texts.
void getunits(char* unitset, char* massormole, char* properties, char* unitlist, std::size_t unitset_len,
              std::size_t massormole_len, std::size_t properties_len, std::size_t unitlist_len);

// Unit text (16 characters) of one symbol in the remembered set and basis; "?" and
// a message for an unknown symbol.
void getunit(char* result, std::size_t result_len, const char* symbol, char* errormsg, std::size_t symbol_len,
             std::size_t errormsg_len);

// conv = (factor, offset) of a symbol; (1, 0) for any other text.
void getunitconvfact(const char* symbol, double* conv, std::size_t symbol_len);

// ---- unit-set descriptions ---------------------------------------------------------

inline constexpr int max_factors = 4;
inline constexpr std::size_t group_length = 3;
inline constexpr std::size_t unit_length = 5;

// The complete description of the internal set, "SI" and "Anglo-Saxon": for each
// symbol j (0-based) n[j] factors; group, exponent and unit of factor k at index
// k + 4 j (group and unit fields of group_len and unit_len characters).
void getunits_ex(const char* massormole, int* n, char* group, double* exponent, char* unit,
                 std::size_t massormole_len, std::size_t group_len, std::size_t unit_len);
void getunits_si(const char* massormole, int* n, char* group, double* exponent, char* unit,
                 std::size_t massormole_len, std::size_t group_len, std::size_t unit_len);
void getunits_as(const char* massormole, int* n, char* group, double* exponent, char* unit,
                 std::size_t massormole_len, std::size_t group_len, std::size_t unit_len);

// ---- list and number parsing ---------------------------------------------------------

inline constexpr int max_items = 27;
inline constexpr std::size_t item_length = 30;

// Splits a comma-separated list (blanks dropped) into at most 27 items of 30
// characters. items: 27 fields of items_len characters.
void strtoarr(const char* text, char* items, int* count, char* errormsg, std::size_t text_len,
              std::size_t items_len, std::size_t errormsg_len);

// Reads an optionally signed whole number; status "string-ok" or "string-noint".
void strtoint(const char* text, int* value, char* status, std::size_t text_len, std::size_t status_len);

bool isdigitstr(const char* text, std::size_t text_len);
bool isdigit(char c);
bool isalfa(char c);
bool isvalid(char c);

}  // namespace enthalpix_units
