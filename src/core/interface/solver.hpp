#pragma once
// enthalpix_solver: the inverse solution. For an input pair, which value of one of
// its inputs (the other held fixed) makes a named property equal a target value?
// Internal units throughout; the public entry `solve` converts around it. Same
// calling convention as base.hpp.
#include <cstddef>

#include "core/services/zsolve.hpp"

namespace enthalpix_solver {

// The single-property function of a property name ("pressure"/"p", ...,
// "thermcond"/"lambda", any case), or null for a name it does not know.
zfunctions::PropertyFunction* property_function(const char* funcspec, std::size_t funcspec_len);

// The input number `target` (1 or 2) of the pair `inputspec` in [minval, maxval]
// at which the property `funcspec` equals `funcval`, the other input being
// `fixedval`. A failed solution (unknown property, target other than 1 or 2, no
// bracket, no convergence, a failing evaluation) answers -8888.8 with its message.
double ex_solve(const char* funcspec, const double* funcval, const char* inputspec, const int* target,
                const double* fixedval, const double* minval, const double* maxval, char* errormsg,
                std::size_t funcspec_len, std::size_t inputspec_len, std::size_t errormsg_len);

}  // namespace enthalpix_solver
