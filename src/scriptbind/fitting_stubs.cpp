// The PCP-SAFT fitting evaluations that this build does not offer. Each answers
// the not-available value in its outputs and "No errors", reads none of its
// inputs and changes nothing else.
#include "common/export.hpp"
#include "scriptbind/lengths.hpp"

ENTHALPIX_EXPORT void prho_mset(const double*, const double*, const double*, const double*,
                                double* psat, double* rho, char* errormsg, const int* len_msg) {
  *psat = scriptbind::not_available;
  *rho = scriptbind::not_available;
  scriptbind::no_errors(errormsg, len_msg);
}

ENTHALPIX_EXPORT void prho_mseekt(const double*, const double*, const double*, const double*,
                                  const double*, const double*, double* psat, double* rho,
                                  char* errormsg, const int* len_msg) {
  *psat = scriptbind::not_available;
  *rho = scriptbind::not_available;
  scriptbind::no_errors(errormsg, len_msg);
}

ENTHALPIX_EXPORT void prho_msemut(const double*, const double*, const double*, const double*,
                                  const double*, double* psat, double* rho, char* errormsg,
                                  const int* len_msg) {
  *psat = scriptbind::not_available;
  *rho = scriptbind::not_available;
  scriptbind::no_errors(errormsg, len_msg);
}

ENTHALPIX_EXPORT void p_kij(const double*, const double*, const double*, double* p,
                            char* errormsg, const int* len_msg) {
  *p = scriptbind::not_available;
  scriptbind::no_errors(errormsg, len_msg);
}

ENTHALPIX_EXPORT void t_kij(const double*, const double*, const double*, double* t,
                            char* errormsg, const int* len_msg) {
  *t = scriptbind::not_available;
  scriptbind::no_errors(errormsg, len_msg);
}
