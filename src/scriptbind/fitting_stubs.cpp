// The PCP-SAFT fitting evaluations that this build does not offer. Each answers
// the not-available value in its outputs and a message that says so (a failure is
// never reported as success), reads none of its inputs and changes nothing else.
#include <string_view>

#include "common/export.hpp"
#include "scriptbind/lengths.hpp"

namespace {

// "Error in Enthalpix: <name> not available in this build" over the whole field.
void not_offered(std::string_view name, char* errormsg, const int* len_msg) {
  static constexpr std::string_view head = "Error in Enthalpix: ";
  static constexpr std::string_view tail = " not available in this build";
  const std::size_t n = scriptbind::len(len_msg);
  std::size_t k = 0;
  for (std::string_view part : {head, name, tail})
    for (char c : part)
      if (k < n) errormsg[k++] = c;
  for (; k < n; ++k) errormsg[k] = ' ';
}

}  // namespace

ENTHALPIX_EXPORT void prho_mset(const double*, const double*, const double*, const double*,
                                double* psat, double* rho, char* errormsg, const int* len_msg) {
  *psat = scriptbind::not_available;
  *rho = scriptbind::not_available;
  not_offered("prho_mset", errormsg, len_msg);
}

ENTHALPIX_EXPORT void prho_mseekt(const double*, const double*, const double*, const double*,
                                  const double*, const double*, double* psat, double* rho,
                                  char* errormsg, const int* len_msg) {
  *psat = scriptbind::not_available;
  *rho = scriptbind::not_available;
  not_offered("prho_mseekt", errormsg, len_msg);
}

ENTHALPIX_EXPORT void prho_msemut(const double*, const double*, const double*, const double*,
                                  const double*, double* psat, double* rho, char* errormsg,
                                  const int* len_msg) {
  *psat = scriptbind::not_available;
  *rho = scriptbind::not_available;
  not_offered("prho_msemut", errormsg, len_msg);
}

ENTHALPIX_EXPORT void p_kij(const double*, const double*, const double*, double* p,
                            char* errormsg, const int* len_msg) {
  *p = scriptbind::not_available;
  not_offered("p_kij", errormsg, len_msg);
}

ENTHALPIX_EXPORT void t_kij(const double*, const double*, const double*, double* t,
                            char* errormsg, const int* len_msg) {
  *t = scriptbind::not_available;
  not_offered("t_kij", errormsg, len_msg);
}
