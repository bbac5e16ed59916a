/*
 * Computes the two leading perturbation terms of the polar interactions in two stages.
 * polar_factors turns the component table and the prepared PertOut into reduced moments, energies
 * and flags, which do not depend on density. polar_terms then combines them with density, packing
 * fraction and composition into pair sums for A2 and triplet sums for A3. pertpar must have filled
 * the PertOut, and the coefficient arrays in blocks.qqpar2 must be loaded, before the second
 * stage. The callers join A2 and A3 into a Padé quotient themselves.
 */
#pragma once
// Second- and third-order polar terms A2, A3 (in units of kT per molecule) of
// the legacy equation of state: dipole-dipole (with polarizability),
// quadrupole-quadrupole and dipole-quadrupole, on Taylor series so that their
// packing-fraction or composition derivatives come along.
#include <cmath>

#include "chainpolar/legacy/legacy.hpp"
#include "chainpolar/legacy/taylor.hpp"

namespace pcps_legacy {

// Per-component factors of the polar terms.
struct PolarFactors {
  // my2dd is the reduced squared dipole moment and qq2 the reduced squared quadrupole moment. z1dd
  // adds three times the reduced polarizability to my2dd, and z2dd holds that induced part alone.
  // myfac and q_fac are the dipole and quadrupole strengths used by the mixed term.
  double my2dd[kNc], my0[kNc], alph_tst[kNc], z1dd[kNc], z2dd[kNc], qq2[kNc], q_fac[kNc], myfac[kNc];
  double e[kNc];  // reduced energy of the dipole sums
  bool active[3];  // dipole-dipole, quadrupole-quadrupole, dipole-quadrupole
};

// polarizable: the dipole term carries the polarizability (pressure and
// Helmholtz energy); without it (fugacity coefficients) its energies are the
// pair-table diagonal u_ii/T instead of the column-3 energies.
inline void polar_factors(int n, double T, const double* table, const PertOut& pp, bool polarizable,
                          PolarFactors& f) {
  // pp must come from pertpar at the same T and table, since uij, sig_ij and mseg are read from
  // it.
  bool any_mu = false, any_q = false;
  f.active[0] = f.active[1] = false;
  for (int i = 0; i < n; ++i) {
    const double mu = par(table, i, 6), Q = par(table, i, 7), alpha = par(table, i, 11);
    const double eps = par(table, i, 3), sig = par(table, i, 2);
    const double uii = pp.uij[i + kNc * i], sii = pp.sig_ij[i + kNc * i], m = pp.mseg[i];
    // The test on uii keeps a component without dispersion energy from dividing by zero; its
    // dipole then counts as absent.
    f.my2dd[i] = (mu != 0 && uii != 0) ? mu * mu * 1e-49 / (uii * pp.kboltz * 1e-30 * m * sii * sii * sii) : 0;
    f.my0[i] = f.my2dd[i];
    f.alph_tst[i] = (polarizable && alpha != 0) ? alpha / (sii * sii * sii * m) * T / eps : 0;
    f.z1dd[i] = f.my2dd[i] + 3 * f.alph_tst[i];
    f.z2dd[i] = 3 * f.alph_tst[i];
    f.qq2[i] = Q != 0 ? Q * Q * 1e-69 / (std::pow(sii, 5) * pp.kboltz * 1e-50 * uii * m) : 0;
    f.q_fac[i] = eps / T * f.qq2[i] * std::pow(sig, 4);
    f.myfac[i] = eps / T * f.my0[i] * std::pow(sig, 4);
    // The choice here must match the one for alph_tst, since the dipole weights multiply e by z1dd
    // and z2dd.
    f.e[i] = polarizable ? eps / T : uii / T;
    f.active[0] = f.active[0] || f.my2dd[i] != 0;
    f.active[1] = f.active[1] || f.qq2[i] != 0;
    any_mu = any_mu || mu != 0;
    any_q = any_q || Q != 0;
  }
  // One component with a dipole and another with a quadrupole are enough; they need not be the
  // same molecule.
  f.active[2] = any_mu && any_q;
}

// A2 and A3 of each type at number density rho and packing fraction eta, with
// mole fractions x (Taylor series in one variable). Inactive types give 0.
template <int K>
void polar_terms(int n, const Taylor<K>* x, double T, const Taylor<K>& rho, const Taylor<K>& eta,
                 const double* table, const PertOut& pp, const PolarFactors& f, Taylor<K>* A2, Taylor<K>* A3) {
  using Tk = Taylor<K>;
  const Qqpar2& q = blocks.qqpar2;
  const double pi = pp.pi;
  Tk pw[5];
  pw[0] = Tk(1.0);
  for (int o = 1; o < 5; ++o) pw[o] = pw[o - 1] * eta;
  // Pair integral as a fourth-degree polynomial in eta, whose coefficients are shifted by b times
  // the geometric mean of the column-3 energies over T.
  auto J2 = [&](const double* a, const double* b, int i, int j) {
    const double w = std::sqrt(par(table, i, 3) * par(table, j, 3)) / T;
    Tk s;
    for (int o = 0; o < 5; ++o) s += (a[pair_slot(i, j, o)] + w * b[pair_slot(i, j, o)]) * pw[o];
    return s;
  };
  // The triplet integral has no such temperature shift; its coefficients depend on the three
  // components only.
  auto J3 = [&](const double* c, int i, int j, int k) {
    Tk s;
    for (int o = 0; o < 5; ++o) s += c[triplet_slot(i, j, k, o)] * pw[o];
    return s;
  };
  auto S = [&](int i, int j) { return pp.sig_ij[i + kNc * j]; };
  auto sg = [&](int i) { return par(table, i, 2); };
  const Tk rho2 = rho * rho;
  // Cleared first, so inactive types return zero, which the callers test for before dividing.
  for (int t = 0; t < 3; ++t) A2[t] = A3[t] = Tk();

  if (f.active[0]) {
    Tk s2, s3;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const double sb = (sg(i) + sg(j)) / 2;
        // Subtracting the z2dd product removes interactions between induced moments alone. With
        // my2dd = 1 and alph_tst = 0.1 for both, 1.3 * 1.3 - 0.3 * 0.3 = 1.6; if both dipoles are
        // zero the weight is 0 and the pair is skipped.
        const double w = f.e[i] * f.e[j] * std::pow(sg(i) * sg(j), 3) / (sb * sb * sb) *
                         (f.z1dd[i] * f.z1dd[j] - f.z2dd[i] * f.z2dd[j]);
        if (w == 0) continue;
        s2 += x[i] * x[j] * w * J2(q.ddp2, q.ddp4, i, j);
      }
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
          const double sij = (sg(i) + sg(j)) / 2, sik = (sg(i) + sg(k)) / 2, sjk = (sg(j) + sg(k)) / 2;
          const double w = f.e[i] * f.e[j] * f.e[k] * std::pow(sg(i) * sg(j) * sg(k), 3) / (sij * sik * sjk) *
                           (f.z1dd[i] * f.z1dd[j] * f.z1dd[k] - f.z2dd[i] * f.z2dd[j] * f.z2dd[k]);
          if (w == 0) continue;
          s3 += x[i] * x[j] * x[k] * w * J3(q.ddp3, i, j, k);
        }
    // A2 is linear and A3 quadratic in density, beside the eta-dependence inside the sums. rho and
    // eta must therefore be seeded consistently by the caller.
    A2[0] = -pi * rho * s2;
    A3[0] = -4.0 / 3.0 * pi * pi * rho2 * s3;
  }
  if (f.active[1]) {
    Tk s2, s3;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        if (f.qq2[i] == 0 || f.qq2[j] == 0) continue;
        // Lengths come from the pair table S here, not from column 2 as in the dipole sums. A
        // component without a quadrupole drops out of pairs and triplets alike.
        const double w = pp.uij[i + kNc * i] / T * pp.uij[j + kNc * j] / T * f.qq2[i] * f.qq2[j] *
                         std::pow(S(i, i), 5) * std::pow(S(j, j), 5) / std::pow(S(i, j), 7);
        s2 += x[i] * x[j] * w * J2(q.qqp2, q.qqp4, i, j);
      }
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        for (int k = 0; k < n; ++k) {
          if (f.qq2[i] == 0 || f.qq2[j] == 0 || f.qq2[k] == 0) continue;
          const double w = pp.uij[i + kNc * i] / T * pp.uij[j + kNc * j] / T * pp.uij[k + kNc * k] / T * f.qq2[i] *
                           f.qq2[j] * f.qq2[k] * std::pow(S(i, i) * S(j, j) * S(k, k), 5) /
                           std::pow(S(i, j) * S(i, k) * S(j, k), 3);
          s3 += x[i] * x[j] * x[k] * w * J3(q.qqp3, i, j, k);
        }
    A2[1] = -0.5625 * pi * rho * s2;
    A3[1] = 0.5625 * pi * pi * rho2 * s3;
  }
  if (f.active[2]) {
    Tk s2, s3;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        if (f.myfac[i] == 0 || f.q_fac[j] == 0) continue;
        // Not symmetric: i supplies the dipole and j the quadrupole. The double loop visits both
        // orders, so neither role is lost for a mixed pair.
        const double w = f.myfac[i] / sg(i) * f.q_fac[j] * sg(j) / std::pow(S(i, j), 5);
        s2 += x[i] * x[j] * w * J2(q.dqp2, q.dqp4, i, j);
      }
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        if (f.myfac[i] == 0 || f.q_fac[j] == 0) continue;
        for (int k = 0; k < n; ++k) {
          // The third molecule may act through its dipole or its quadrupole, the latter weighted
          // by 1.193735. Only a k with neither is skipped.
          const double third = f.myfac[k] + 1.193735 * f.q_fac[k];
          if (f.myfac[k] == 0 && f.q_fac[k] == 0) continue;
          const double den = S(i, j) * S(i, k) * S(j, k);
          const double w = f.myfac[i] * f.q_fac[j] * third / (den * den);
          s3 += x[i] * x[j] * x[k] * w * J3(q.dqp3, i, j, k);
        }
      }
    A2[2] = -2.25 * pi * rho * s2;
    A3[2] = pi * pi * rho2 * s3;
  }
}

}  // namespace pcps_legacy
