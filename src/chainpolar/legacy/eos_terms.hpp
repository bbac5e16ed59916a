#pragma once
// Hard-chain and dispersion parts of the legacy residual Helmholtz energy on
// Taylor series (K = 1 plain values, K = 2 one composition derivative), shared
// by the Helmholtz energy and the fugacity coefficients.
#include <cmath>

#include "chainpolar/legacy/legacy.hpp"
#include "chainpolar/legacy/taylor.hpp"

namespace pcps_legacy {

// Contact value of pair (i, j) from zeta2 and zeta3 = eta.
template <int K>
Taylor<K> contact(double dij, const Taylor<K>& zeta2, const Taylor<K>& eta) {
  const Taylor<K> dl = 1.0 - eta, u = dij * zeta2;
  return 1.0 / dl + 3.0 * u / (dl * dl) + 2.0 * u * u / (dl * dl * dl);
}

// C1 = 1/D of the dispersion term.
template <int K>
Taylor<K> c1_of(const Taylor<K>& mbar, const Taylor<K>& eta) {
  const Taylor<K> dl = 1.0 - eta, e2 = eta * eta, dd = dl * (2.0 - eta);
  const Taylor<K> D = 1.0 + mbar * (8.0 * eta - 2.0 * e2) / pow(dl, 4) +
                      (1.0 - mbar) * (20.0 * eta - 27.0 * e2 + 12.0 * e2 * eta - 2.0 * e2 * e2) / (dd * dd);
  return 1.0 / D;
}

// a_hs + a_chain + a_disp at constant number density rho, from the moments
// zeta[0..3] (zeta[3] = eta), mean segment number, mole fractions, dispersion
// coefficients a_k, b_k and sums m2es3, m2e2s3.
template <int K>
Taylor<K> a_hard_chain_disp(int n, const Taylor<K>* x, const Taylor<K>* zeta, const Taylor<K>& mbar, double rho,
                            const Taylor<K>* apar, const Taylor<K>* bpar, const Taylor<K>& m2es3,
                            const Taylor<K>& m2e2s3, const PertOut& pp) {
  using Tk = Taylor<K>;
  const Tk &z0 = zeta[0], &z1 = zeta[1], &z2 = zeta[2], &z3 = zeta[3];
  const Tk dl = 1.0 - z3, z2c = z2 * z2 * z2;
  const Tk ahs = (3.0 * z1 * z2 / dl + z2c / (z3 * dl * dl) + (z2c / (z3 * z3) - z0) * log(dl)) / z0;
  Tk chain;
  for (int i = 0; i < n; ++i) chain += x[i] * (1 - pp.mseg[i]) * log(contact(pp.dij_ab[i + kNc * i], z2, z3));
  Tk I1, I2, pw(1.0);
  for (int k = 0; k < 7; ++k) {
    I1 += apar[k] * pw;
    I2 += bpar[k] * pw;
    pw = pw * z3;
  }
  const double pi = pp.pi;
  const Tk adisp = -2.0 * pi * rho * I1 * m2es3 - pi * rho * mbar * I2 * m2e2s3 * c1_of(mbar, z3);
  return mbar * ahs + chain + adisp;
}

}  // namespace pcps_legacy
