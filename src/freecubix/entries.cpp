// Banner, version, release hook and the vapour pressure with a trial kappa1 for
// the adapter's fitting entry.
#include <cstdio>

#include "freecubix/exports.hpp"
#include "freecubix/freecubix.hpp"

ENTHALPIX_EXPORT void freecubix_sub() {
  std::printf(" ****** Hello from the freeCubix   ******\n");
  std::fflush(stdout);
}

ENTHALPIX_EXPORT void fcx_getversion(int* version) {
  version[0] = 2;
  version[1] = 2;
  version[2] = 1;
  version[3] = 34;
}

ENTHALPIX_EXPORT void uninit_freecubix() {}

ENTHALPIX_EXPORT void fcx_psat_k1(const double* kappa1, const double* T, double* psat, int* status) {
  *status = 0;
  freecubix::calc_psat2(*kappa1, *T, *psat, *status);
}
