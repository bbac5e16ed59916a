#pragma once
// The legacy parameter table filled from the PCP-SAFT store the way the (h, s)
// module fills it, with column 5 (the diameter factor, which that module leaves
// 0) set as a test asks, column 4 (the energy's temperature coefficient, also
// left 0 there) optionally from the store, and the legacy state sized to the store.
#include <cmath>

#include "chainpolar/fluid_module.hpp"
#include "chainpolar/legacy/legacy.hpp"

namespace chainpolar_test {

inline void legacy_from_store(double col5 = 0.12, bool col4 = false) {
  using namespace pcps_legacy;
  auto& s = fluid_module::store;
  double* t = blocks.compon.parsys;
  for (int k = 0; k < kNc * kNcol; ++k) t[k] = 0;
  for (int i = 0; i < s.n; ++i) {
    par(t, i, 1) = s.mseg[i];
    par(t, i, 2) = s.sigma[i];
    par(t, i, 3) = s.epsil[i];
    par(t, i, 4) = col4 ? s.saftpar[i] : 0;
    par(t, i, 5) = col5;
    par(t, i, 6) = s.dipole[i];
    par(t, i, 7) = s.quapole[i];
    par(t, i, 11) = s.polariz[i];
    const int nt = s.nhb_typ[i];
    par(t, i, 12) = nt;
    if (nt > 0) {
      par(t, i, 13) = s.kap_hb(i, i);
      for (int a = 0; a < nt; ++a) {
        for (int b = 0; b < nt; ++b) par(t, i, 13 + a * nt + b + 1) = s.eps_hb(i, i, a, b);
        par(t, i, 13 + nt * nt + a + 1) = s.nhb_no(i, a);
      }
    }
  }
  for (int i = 0; i < kNc; ++i)
    for (int j = 0; j < kNc; ++j) blocks.compon.kijsys[i + kNc * j] = s.k_ij(i, j);
  blocks.systm.ncomp = s.n;
}

}  // namespace chainpolar_test
