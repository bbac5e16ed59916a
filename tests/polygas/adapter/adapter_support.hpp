/*
 * Helpers that turn the adapter's calls, with their pointer arguments, explicit text lengths and
 * fixed message buffers, into plain value-returning functions. Neither prop nor allprops takes a
 * fluid, so both depend on the selection made by an earlier setfluid.
 */
#pragma once
// The Polygas adapter's requests as the core makes them, with the message trimmed.
#include <array>
#include <cstring>
#include <string>

#include "core/adapters/polygas_ex.hpp"

namespace polygas_adapter_test {

using adapter_frame::NA;

// Only trailing blanks go: "No errors" in a 120-character field gives e = 8 and nine characters
// back, while a leading blank stays. An all-blank field gives an empty string.
inline std::string trimmed(const char* p, std::size_t n) {
  std::string s(p, n);
  const auto e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

// The name goes out blank-padded without a terminator, so it must fit in 256 characters.
inline std::string setfluid(const char* name) {
  char field[256], msg[120];
  std::memset(field, ' ', sizeof field);
  std::memcpy(field, name, std::strlen(name));
  polygas_ex::polygas_setfluid(field, msg, sizeof field, sizeof msg);
  return trimmed(msg, sizeof msg);
}

inline double prop(const char* spec, double in1, double in2, const char* name, std::string* msg = nullptr) {
  char m[120];
  const double r =
      polygas_ex::polygas_getprop(spec, &in1, &in2, name, m, std::strlen(spec), std::strlen(name), sizeof m);
  if (msg) *msg = trimmed(m, sizeof m);
  return r;
}

// The all-properties slots.
struct Set {
  double P, T, v, d, h, s, u, q, cv, D[6], eta, lambda;
  std::array<double, 20> x, y;
  std::string msg;
};

inline Set allprops(const char* spec, double in1, double in2) {
  Set r;
  char m[120];
  // The adapter gets somewhere to write these two outputs, but they are dropped on return.
  std::array<double, 20> lnphi{};
  double extra = 0;
  // The pointers lead into r, so the call fills the result in place.
  const adapter_frame::PropOut out{.P = &r.P, .T = &r.T, .v = &r.v, .d = &r.d, .h = &r.h, .s = &r.s, .u = &r.u,
                                   .q = &r.q, .x = r.x.data(), .y = r.y.data(), .lnphi = lnphi.data(), .cv = &r.cv,
                                   .D = {&r.D[0], &r.D[1], &r.D[2], &r.D[3], &r.D[4], &r.D[5]}, .eta = &r.eta,
                                   .lambda = &r.lambda, .extra = &extra};
  polygas_ex::polygas_allprops(spec, &in1, &in2, nullptr, out, m, std::strlen(spec), sizeof m);
  r.msg = trimmed(m, sizeof m);
  return r;
}

}  // namespace polygas_adapter_test
