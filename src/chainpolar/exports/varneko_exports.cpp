// Exported procedures of the legacy (h, s) state module.
#include <cstddef>
#include <string>

#include "chainpolar/legacy/varneko.hpp"
#include "common/export.hpp"
#include "common/textfield.hpp"

// Scalars come in by address and are dereferenced here, so T and P must not be null; message_len
// comes by value.
ENTHALPIX_EXPORT void pcps_hsxy_mp(const double* T, const double* P, const double* par, double* h, double* s,
                                   double* x, double* y, char* message, std::size_t message_len) {
  std::string msg;
  varneko_module::pcps_hsxy_mp(*T, *P, par, *h, *s, x, y, msg);
  common::fassign(message, message_len, msg);
}

ENTHALPIX_EXPORT void tp_varneko(const double* T, const double* P, double* h, double* s, double* x, double* y,
                                 char* message, std::size_t message_len) {
  // Starts from the caller's text, not empty as in pcps_hsxy_mp, so a call that leaves msg alone
  // hands the incoming message back.
  std::string msg(common::ftrim(message, message_len));
  varneko_module::tp_varneko(*T, *P, *h, *s, x, y, msg);
  common::fassign(message, message_len, msg);
}

// Carries no message, so h and s are its only outputs.
ENTHALPIX_EXPORT void calc_hs_res(const double* T, const double* P, const double* v, double* h, double* s) {
  varneko_module::calc_hs_res(*T, *P, *v, *h, *s);
}
