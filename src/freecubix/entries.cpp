// Banner, version, release hook and the vapour pressure with a trial kappa1 for
// the adapter's fitting entry.
#include <cstdio>

#include "freecubix/freecubix.hpp"

void freecubix_sub() {
  std::printf(" ****** Hello from the freeCubix   ******\n");
  std::fflush(stdout);
}

void fcx_getversion(int* version) {
  version[0] = 2;
  version[1] = 2;
  version[2] = 1;
  version[3] = 34;
}

void uninit_freecubix() {}

void fcx_psat_k1(const double* kappa1, const double* T, double* psat, int* status) {
  *status = 0;
  freecubix::calc_psat2(*kappa1, *T, *psat, *status);
}
