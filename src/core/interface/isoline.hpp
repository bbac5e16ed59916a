#pragma once
// enthalpix_isoline: a property along a line of constant value of another
// property, sampled at equally spaced values of a run property, with the
// saturated-liquid and saturated-vapour points inserted where the line crosses the
// saturation curve. Internal units; the public entry `isoline` converts around it.
// Same calling convention as base.hpp.
#include <cstddef>

namespace enthalpix_isoline {

// IsoSpec, RunSpec and CalcSpec are property symbols; RunValues and CalcValues
// hold npnt values. Needs at least two grid points besides the saturation points
// found; entries that no point fills are -8888.8.
void ex_isoline(const char* isospec, const double* isovalue, const char* runspec, const char* calcspec,
                const double* runmin, const double* runmax, const int* npnt, double* runvalues, double* calcvalues,
                char* errormsg, std::size_t isospec_len, std::size_t runspec_len, std::size_t calcspec_len,
                std::size_t errormsg_len);

// True when Sub without trailing blanks is empty or occurs in Str without
// trailing blanks (a 4-byte logical).
int is_substring(const char* sub, const char* str, std::size_t sub_len, std::size_t str_len);

}  // namespace enthalpix_isoline
