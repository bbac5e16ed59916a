#pragma once
// Helpers for calling the flat interface of libScriptBind.so as a foreign-function
// caller does: fixed-length blank-padded fields with int lengths passed by address.
// The flat gamma is reached through the library's own handle (see gamma_fn()),
// since the C library declares a function of that name.
#define ENTHALPIX_SCRIPTBIND_NO_GAMMA
#include "enthalpix/scriptbind.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace sbtest {

inline constexpr double NA = -8888.8;

// A fixed-length output field with guard bytes behind it, to see that nothing is
// written past the length the callee was given.
class Field {
 public:
  explicit Field(int n, char fill = '#') : n_(n), buf_(static_cast<std::size_t>(n > 0 ? n : 0) + kGuard, fill) {}
  char* data() { return buf_.data(); }
  const int* len() const { return &n_; }
  std::string text() const {  // the field without trailing blanks
    std::string s(buf_.data(), static_cast<std::size_t>(n_ > 0 ? n_ : 0));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::string raw() const { return std::string(buf_.data(), static_cast<std::size_t>(n_ > 0 ? n_ : 0)); }
  bool guard_intact(char fill = '#') const {
    for (std::size_t i = static_cast<std::size_t>(n_ > 0 ? n_ : 0); i < buf_.size(); ++i)
      if (buf_[i] != fill) return false;
    return true;
  }
  void set(std::string_view s) {
    std::size_t n = static_cast<std::size_t>(n_ > 0 ? n_ : 0);
    for (std::size_t i = 0; i < n; ++i) buf_[i] = i < s.size() ? s[i] : ' ';
  }

 private:
  static constexpr std::size_t kGuard = 16;
  int n_;
  std::vector<char> buf_;
};

// An input text: exactly its characters, with its length.
struct In {
  In(std::string s) : text(std::move(s)), n(static_cast<int>(text.size())) {}
  In(std::string s, int length) : text(std::move(s)), n(length) {}
  const char* data() const { return text.c_str(); }
  const int* len() const { return &n; }
  std::string text;
  int n;
};

inline void select(const std::string& model, const std::vector<std::string>& names,
                   const std::vector<double>& fractions, Field& msg) {
  std::string cmp;
  const int field = 256;
  for (const auto& n : names) cmp += n + std::string(field - n.size(), ' ');
  int ncmp = static_cast<int>(names.size());
  In m(model);
  setfluid(m.data(), &ncmp, cmp.data(), fractions.data(), msg.data(), m.len(), &field, msg.len());
}

// One named property through calcprop.
inline double prop(const std::string& name, const std::string& spec, double in1, double in2, Field& msg) {
  In n(name), s(spec);
  return calcprop(n.data(), s.data(), &in1, &in2, msg.data(), n.len(), s.len(), msg.len());
}

inline void select_if97(Field& msg) { select("IF97", {"water"}, {1.0}, msg); }

inline void use_units(const std::string& set, const std::string& basis, Field& msg) {
  In u(set), b(basis), p(""), l("");
  setunits(u.data(), b.data(), p.data(), l.data(), msg.data(), u.len(), b.len(), p.len(), l.len(), msg.len());
}

inline void use_units(const std::string& set, Field& msg) { use_units(set, "PerMass", msg); }


using SingleFn = double(const char*, const double*, const double*, char*, const int*, const int*);

// The flat gamma of libScriptBind.so (not the C library's).
inline SingleFn* gamma_fn() {
  static SingleFn* fn = [] {
    void* h = dlopen(ENTHALPIX_BUILD_DIR "/lib/libScriptBind.so", RTLD_NOW | RTLD_NOLOAD);
    if (h == nullptr) h = dlopen(ENTHALPIX_BUILD_DIR "/lib/libScriptBind.so", RTLD_NOW);
    return h ? reinterpret_cast<SingleFn*>(dlsym(h, "gamma")) : nullptr;
  }();
  return fn;
}

// Points the data folder at the build tree's fluid folder before the first call.
struct DataFolder {
  DataFolder() { setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_DIR "/fluids", 0); }
};

// A descriptor as the suite fills it, for an array of doubles held in a vector;
// strides in bytes, extent2 = 0 for a one-dimensional array.
inline scriptbind_descriptor describe(std::vector<double>& a, long long extent1, long long stride1, long long extent2 = 0,
                               long long stride2 = 0) {
  scriptbind_descriptor d{};
  d.base = reinterpret_cast<long long>(a.data());
  d.elem_len = 8;
  d.flags = 1;
  d.rank = extent2 > 0 ? 2 : 1;
  d.extent1 = extent1;
  d.stride1 = stride1;
  d.lbound1 = 1;
  d.extent2 = extent2;
  d.stride2 = stride2;
  d.lbound2 = 1;
  return d;
}

}  // namespace sbtest
