#pragma once
// The one way the core reaches a model library's procedure: look the exported C
// name up at first use and cache the address. In the separate libraries the look-up
// is dlsym(RTLD_DEFAULT, name) over everything loaded into the process. In the
// single-image ScriptBind build the image defines enthalpix_linked_symbol(), a
// table of the procedures linked into it, and the resolver binds through that
// table instead (so nothing depends on how a loader opened ScriptBind).
#include <string>
#include <string_view>

namespace common {

// Address of the exported procedure `name`, or nullptr when no loaded library has it.
void* resolve_symbol(const char* name);

// The message for a procedure that could not be bound:
// "Error in Enthalpix: library <library> not available."
std::string library_missing_message(std::string_view library);

// A lazily bound procedure of type F (a function type). The look-up happens at the
// first call of get() and its outcome, found or not, is cached; a later load of
// the library is picked up by rebind().
template <class F>
class Proc {
 public:
  using function_type = F;
  constexpr Proc(const char* name, const char* library) : name_(name), library_(library) {}
  F* get() const {
    if (!tried_) {
      fn_ = reinterpret_cast<F*>(resolve_symbol(name_));
      tried_ = true;
    }
    return fn_;
  }
  F* rebind() const {
    tried_ = false;
    return get();
  }
  explicit operator bool() const { return get() != nullptr; }
  const char* name() const { return name_; }
  const char* library() const { return library_; }
  std::string missing_message() const { return library_missing_message(library_); }

 private:
  const char* name_;
  const char* library_;
  mutable F* fn_ = nullptr;
  mutable bool tried_ = false;
};

}  // namespace common
