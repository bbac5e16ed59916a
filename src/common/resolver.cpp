/*
 * Looks up procedure addresses by exported name and words the message for a missing library.
 */
#include "common/resolver.hpp"

#include <dlfcn.h>

// Defined only by the single-image ScriptBind build.
extern "C" void* enthalpix_linked_symbol(const char* name) __attribute__((weak));

namespace common {

void* resolve_symbol(const char* name) {
  if (name == nullptr || *name == '\0') return nullptr;
  // The weak symbol's address is null unless defined; a miss in its table does not fall back to
  // dlsym.
  if (enthalpix_linked_symbol != nullptr) return enthalpix_linked_symbol(name);
  return dlsym(RTLD_DEFAULT, name);
}

std::string library_missing_message(std::string_view library) {
  std::string m = "Error in Enthalpix: library ";
  m += library;
  m += " not available.";
  return m;
}

}  // namespace common
