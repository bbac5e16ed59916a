// Banner, version, release hook and the vapour pressure with a trial kappa1 for
// the adapter's fitting entry.
#include <cmath>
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
  // Below its lowest temperature a component of a mixture has no saturation bracket
  // either (its lower end is the vapour pressure at that temperature): the search
  // answered the middle of the bracket, ethanol of ethanol/water at 173 K 0.86 bar,
  // as a vapour pressure. It is refused as for a pure fluid.
  const auto& f = freecubix::g.fluid;
  if (f.ncomp > 1 && *T < f.tmin[0] && !(*T > f.tc[0])) {
    freecubix::g.fluid.k1[0] = *kappa1;
    *status = 103;
    return;
  }
  freecubix::calc_psat2(*kappa1, *T, *psat, *status);
  // A vapour pressure is where the liquid and the vapour root have equal fugacity.
  // Where the search finds no sign change it answers the middle of its range, which
  // near the critical point (a narrow range) is one; elsewhere it is none (kappa1 5
  // at methanol's lowest temperature: 1.09 bar, ln phi of the roots 25 apart) and
  // is refused.
  if ((*status == 0 || *status == 28) && *T < f.tc[0]) {
    double vl = 0, vv = 0;
    int sl = 0, sv = 0;
    const double ll = freecubix::lnfi(0, *psat, *T, 0, vl, sl);
    const double lv = freecubix::lnfi(0, *psat, *T, 1, vv, sv);
    // Well below the critical pressure the two phases are two roots (a search whose
    // liquid root was not found ends where the roots seem to merge).
    if (sl == 0 && sv == 0 && (!(std::fabs(ll - lv) <= 1e-4) || (vl == vv && *psat < 0.5 * f.pc[0]))) *status = 107;
  }
}
