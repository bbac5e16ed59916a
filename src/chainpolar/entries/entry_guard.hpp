#pragma once
// Runs the evaluation of an entry procedure and writes its message into the
// caller's field; a failed allocation of the work storage is reported with the
// not-enough-memory text instead of ending the process.
#include <cstddef>
#include <new>
#include <string>

#include "chainpolar/eos/calc_a_module.hpp"
#include "common/textfield.hpp"

namespace pcp_saft {

template <class F>
void guarded(char* msg, std::size_t msg_len, F&& f) {
  std::string text;
  try {
    f(text);
  } catch (const std::bad_alloc&) {
    text = calc_a_module::StorageError().what();
  }
  common::fassign(msg, msg_len, text);
}

}  // namespace pcp_saft
