#pragma once
// enthalpix_refstate: non-dimensional inputs and outputs. A reference state (its
// temperature and pressure, and the specific volume of the selected fluid there)
// gives a consistent set of reference scales; the unit set becomes SI per mass
// and every property's conversion factor is multiplied by the scale of that
// property, so that every value that passes the unit conversion is the SI value
// divided by its reference scale. Same calling convention as base.hpp.
#include <cstddef>

namespace enthalpix_refstate {

// Tref and Pref in the caller's current units (temperature first).
void setrefstate(const double* tref, const double* pref, char* errormsg, std::size_t errormsg_len);

// As setrefstate, with the specific volume given (caller's units) instead of
// evaluated.
void setrefstate_nondim(const double* tref, const double* pref, const double* vref, char* errormsg,
                        std::size_t errormsg_len);

// Re-apply the stored reference state (after a new fluid or unit set); nothing
// happens when none is in force.
void updaterefstate(char* errormsg, std::size_t errormsg_len);
void updaterefstate_nondim(char* errormsg, std::size_t errormsg_len);

// The stored Tref, Pref, vref and "No errors", or the warning when no reference
// state is in force.
void getrefstate(double* tref, double* pref, double* vref, char* errormsg, std::size_t errormsg_len);

// All scales back to 1; the conversion factors stay until the next unit-set
// selection.
void releaserefstate();

// 1 while a reference state is in force, else 0 (a 4-byte logical).
int isrefstateset();

// The reference scale (SI) of a property symbol, or 1 without a reference state.
double dimnondimconvfact(const char* symbol, std::size_t symbol_len);

}  // namespace enthalpix_refstate
