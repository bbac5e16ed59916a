// Exported procedures of the legacy PCP-SAFT routines: the pure-fluid phase
// equilibrium by the hybrid Powell solver.
#include <cstddef>
#include <string>

#include "chainpolar/legacy/legacy.hpp"
#include "common/export.hpp"
#include "common/textfield.hpp"

ENTHALPIX_EXPORT void objective_ctrl(int* flag) { pcps_legacy::objective_ctrl(*flag); }

ENTHALPIX_EXPORT void phase_equilib(const double* target, int* flag, char* message, std::size_t message_len) {
  std::string msg;
  pcps_legacy::phase_equilib(*target, *flag, msg);
  if (!msg.empty()) common::fassign(message, message_len, msg);  // left as it was until a text is written
}

ENTHALPIX_EXPORT void objec_fct(const int* n, const double* x, double* fvec, const int* iflag) {
  pcps_legacy::objec_fct(*n, x, fvec, *iflag);
}

ENTHALPIX_EXPORT void init_vars() { pcps_legacy::init_vars(); }

ENTHALPIX_EXPORT void converged() { pcps_legacy::converged(); }
