#pragma once
// Text lengths of the flat interface arrive as the address of a 4-byte integer;
// a negative length counts as 0 (the empty text).
#include <cstddef>

#include "common/textfield.hpp"

namespace scriptbind {

inline std::size_t len(const int* n) { return *n > 0 ? static_cast<std::size_t>(*n) : 0; }

inline void no_errors(char* errormsg, const int* len_msg) {
  common::fassign(errormsg, len(len_msg), "No errors");
}

}  // namespace scriptbind
