#pragma once
// Factor and offset between two compound units of one physical dimension. A
// compound unit is a list of factors, each a dimension group ("L", "M", "t",
// "T", "dT", "A", "V", "c", "F", "P", "E", "Pwr", "N"), a unit symbol of that
// group, optionally with an SI prefix ("kJ", "mum", "dam"), and an exponent.
// Temperatures use the degree sign as the single byte 0xB0 ("\xB0" "C").
// Symbols compare case-sensitively with trailing blanks removed.
//
// Conversion pairs read: target value = source value x factor + offset.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace unitconverter {

inline constexpr int ngroups = 13;
inline constexpr int nunits = 6;     // unit slots per group
inline constexpr int nprefixes = 21;
inline constexpr int ndims = 6;      // L, M, t, T, dT, N

using Pair = std::array<double, 2>;  // (factor, offset)

// Status codes of the conversion.
inline constexpr int ok = 0;
inline constexpr int unknown_group = 1;
inline constexpr int unknown_units = 2;        // neither unit known in its group
inline constexpr int unknown_source_unit = 3;
inline constexpr int unknown_target_unit = 4;
inline constexpr int dimension_mismatch = 5;

// The group symbols in table order.
extern const std::array<std::string_view, ngroups> symbolset;

// Whole conversion of srcn source factors into tgtn target factors (counts are
// limited to the extents of the spans). On status 0 `result` holds the pair; on
// any other status it is unchanged.
void unitconvert(int srcn, std::span<const std::string_view> srcgroup, std::span<const double> srcexp,
                 std::span<const std::string_view> srcunit, int tgtn, std::span<const std::string_view> tgtgroup,
                 std::span<const double> tgtexp, std::span<const std::string_view> tgtunit, Pair& result,
                 int& status);

// The same with the texts as fixed-length fields stored one after the other
// (srcgroup: srcn fields of group_len characters, and so on); at most 4 factors
// per side are read.
void unitconvert(const int* srcn, const char* srcgroup, const double* srcexp, const char* srcunit, const int* tgtn,
                 const char* tgtgroup, const double* tgtexp, const char* tgtunit, double* result, int* status,
                 std::size_t group_len, std::size_t unit_len);

// One prefixed unit to another within one group. Status 0, 1 (group), 2 (both
// units), 3 (source unit) or 4 (target unit); the pair is meaningful on 0 only.
void single_unit_cf(std::string_view group, std::string_view source, std::string_view target, Pair& result,
                    int& status);

// The same without prefix handling: (source factor / target factor,
// (source offset - target offset) / target factor).
void calc_unit_cf(std::string_view group, std::string_view source, std::string_view target, Pair& result,
                  int& status);

// The prefix a unit symbol begins with ("mu" and "da" tried first), or empty. A
// symbol that is nothing but a prefix letter has none.
std::string_view get_prefix_symbol(std::string_view unit);

// Lookups (positions count from 1).
int prop_index(std::string_view group);  // 1..13, 0 when unknown
// The unit's (factor, offset) to its group's base unit; status 0, 1 unknown
// group, 2 unknown unit (pair untouched on failure).
void get_unit_cf(std::string_view group, std::string_view unit, Pair& pair, int& status);
// The unit with `prefix` removed (an empty prefix: the unit itself); `out` is
// untouched when the unit does not begin with the prefix.
void get_unit_symbol(std::string_view unit, std::string_view prefix, std::string_view& out);
// True when the unit is one of the six slots of group position 1..13 (any other
// position: false); slot = 1..6 when found, else -1.
bool is_unit(int group_position, std::string_view unit, int* slot = nullptr);
bool is_prop(std::string_view group, int* position = nullptr);
// factor = source prefix factor / target prefix factor; status 1 source, 2
// target, 3 both unknown (factor 1 then).
void calc_prefix_cf(std::string_view source, std::string_view target, double& factor, int& status);
// The prefix's factor, status 0; status 1 and factor untouched when unknown.
void get_prefix_cf(std::string_view prefix, double& factor, int& status);
bool is_prefix(std::string_view prefix, int* position = nullptr);

}  // namespace unitconverter
