// The flat gamma (the isentropic exponent) stands alone here: the C library
// declares a function of the same name in <math.h>, so this translation unit
// includes no header that could bring that declaration in, and declares the core
// operation it forwards to itself.
#include <cstddef>

#include "common/export.hpp"
#include "enthalpix/scriptbind.h"
#include "scriptbind/lengths.hpp"

namespace enthalpix_main {
double gamma(const char* inputspec, const double* input1, const double* input2, char* errormsg,
             std::size_t inputspec_len, std::size_t errormsg_len);
}  // namespace enthalpix_main

ENTHALPIX_EXPORT double gamma(const char* inputspec, const double* input1, const double* input2, char* errormsg,
                              const int* len_spec, const int* len_msg) {
  return scriptbind::value_or_na(errormsg, len_msg, [&](char* msg, std::size_t lmsg) {
    return enthalpix_main::gamma(inputspec, input1, input2, msg, scriptbind::len(len_spec), lmsg);
  });
}
