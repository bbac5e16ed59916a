// The legacy shared blocks and the per-state preparation: everything of the
// equation of state that depends on temperature and composition only, and the
// polar coefficient tables of the components.
#include <algorithm>
#include <cmath>

#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/eos/terms/eos_const.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/legacy/legacy.hpp"

namespace pcps_legacy {

// Zero at load (static storage) but for rscale, which starts at 1: at 0 every
// residual of the equilibrium solve would vanish (set below, at load).
Blocks blocks;
namespace {
struct RscaleInit {
  RscaleInit() { blocks.iterat.rscale = 1; }
} rscale_init;
}  // namespace

namespace {

// Association energies (i, j, a, b) and volumes (i, j) kept between calls: a
// cross energy that no rule sets keeps its value.
double eps_hb[kNc * kNc * kNs * kNs];
// Entry (i, j) sits at i + 20 j. The diagonal is rewritten by every pertpar call with an
// associating component; a cross entry is rewritten only when both components associate, and ass_d
// is formed only for such pairs.
double kap_hb[kNc * kNc];

// Fills a, c, b of one polar type for the pairs and triplets `covered` admits.
template <class Covered>
void fill(int type, int n, const double* table, double* a, double* c, double* b, Covered&& covered) {
  double mcap[kNc];
  // Segment numbers above 2 count as 2 before the means are taken: 3.2 and 1.5 give sqrt(2 * 1.5)
  // = 1.732 for the pair.
  for (int i = 0; i < n; ++i) mcap[i] = std::min(par(table, i, 1), 2.0);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // Entries of components that are not covered are skipped, not zeroed, so they keep what the
      // shared block held before.
      if (!covered(i) || !covered(j)) continue;
      const double m = std::sqrt(mcap[i] * mcap[j]);
      for (int o = 0; o < 5; ++o) {
        a[pair_slot(i, j, o)] = eos_const::polar_coefficient(type, 0, o, m);
        b[pair_slot(i, j, o)] = eos_const::polar_coefficient(type, 1, o, m);
      }
    }
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        if (!covered(i) || !covered(j) || !covered(k)) continue;
        const double m = std::cbrt(mcap[i] * mcap[j] * mcap[k]);
        for (int o = 0; o < 5; ++o) c[triplet_slot(i, j, k, o)] = eos_const::polar_coefficient(type, 2, o, m);
      }
}

}  // namespace

const double* pertpar_eps_hb() { return eps_hb; }
const double* pertpar_kap_hb() { return kap_hb; }

void dd_const(int n, const double* table, double* a, double* c, double* b) {
  fill(0, n, table, a, c, b, [](int) { return true; });
}
void qq_const(int n, const double* table, double* a, double* c, double* b) {
  // Only components with a nonzero quadrupole (column 7) are covered, whereas the other two types
  // fill every pair and triplet of the n components.
  fill(1, n, table, a, c, b, [table](int i) { return par(table, i, 7) != 0; });
}
void dq_const(int n, const double* table, double* a, double* c, double* b) {
  fill(2, n, table, a, c, b, [](int) { return true; });
}

void pertpar(const double* /*kijsys*/, int n, const double* x, double T, const double* table, PertOut& o) {
  o.avogadro = kAvogadro;
  o.kboltz = kBoltzmann;
  o.pi = kPi;
  o.eta_cp = kClosePacking;

  double sigma[kNc], u[kNc];
  for (int i = 0; i < n; ++i) {
    o.mseg[i] = par(table, i, 1);
    sigma[i] = par(table, i, 2);
    const double eps = par(table, i, 3);
    u[i] = eps * (1 + par(table, i, 4) / T);
    // The exponent takes the plain eps, not the temperature-corrected u. With column 5 = 0.12, eps
    // = 150 and T = 300, the factor is 1 - 0.12 exp(-1.5) = 0.973.
    o.d0[i] = sigma[i] * (1 - par(table, i, 5) * std::exp(-3 * eps / T));
  }

  // This matrix is packed with leading dimension n, unlike the arrays of PertOut with 20: for n =
  // 2, pair (0, 1) is k[2] here but uij[20] there.
  double k[kNc * kNc];
  eos_base::ps_calc_kij(n, T, k);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      o.sig_ij[i + kNc * j] = (sigma[i] + sigma[j]) / 2;
      o.uij[i + kNc * j] = std::sqrt(u[i] * u[j]) * (1 - k[i + n * j]);
    }

  double s[4] = {0, 0, 0, 0};
  for (int i = 0; i < n; ++i) {
    const double w = x[i] * o.mseg[i];
    s[0] += w;
    s[1] += w * o.d0[i];
    s[2] += w * o.d0[i] * o.d0[i];
    s[3] += w * o.d0[i] * o.d0[i] * o.d0[i];
  }
  for (int q = 0; q < 4; ++q) o.zeta_r[q] = kPi / 6 * s[q];
  const double mbar = s[0];

  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) o.dij_ab[i + kNc * j] = o.d0[i] * o.d0[j] / (o.d0[i] + o.d0[j]);

  const auto& st = fluid_module::store;
  // mbar must be nonzero. At mbar = 1 both factors vanish and only the first coefficient row
  // remains; at mbar = 2, f1 = 0.5 and f2 = 0.
  const double f1 = 1 - 1 / mbar, f2 = f1 * (1 - 2 / mbar);
  for (int q = 0; q < 7; ++q) {
    o.apar[q] = st.ap[0][q] + f1 * st.ap[1][q] + f2 * st.ap[2][q];
    o.bpar[q] = st.bp[0][q] + f1 * st.bp[1][q] + f2 * st.bp[2][q];
    for (int i = 0; i < n; ++i) {
      // Since f2 = 1 - 3/mbar + 2/mbar^2 and mbar changes by m per unit of x_i, the derivatives
      // are m/mbar^2 for f1 and 3 m/mbar^2 - 4 m/mbar^3 for f2.
      const double m = o.mseg[i], r2 = m / (mbar * mbar), r3 = r2 / mbar;
      o.dap_dx[i + kNc * q] = st.ap[1][q] * r2 + st.ap[2][q] * (3 * r2 - 4 * r3);
      o.dbp_dx[i + kNc * q] = st.bp[1][q] * r2 + st.bp[2][q] * (3 * r2 - 4 * r3);
    }
  }

  o.m2es3 = o.m2e2s3 = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double e = o.uij[i + kNc * j] / T, s3 = std::pow(o.sig_ij[i + kNc * j], 3);
      const double w = x[i] * x[j] * o.mseg[i] * o.mseg[j] * s3;
      o.m2es3 += w * e;
      o.m2e2s3 += w * e * e;
    }

  bool quadrupolar = false, dipolar = false, associating = false;
  for (int i = 0; i < n; ++i) {
    quadrupolar = quadrupolar || par(table, i, 7) != 0;
    dipolar = dipolar || par(table, i, 6) != 0;
    o.nhb_typ[i] = static_cast<int>(std::lround(par(table, i, 12)));
    associating = associating || o.nhb_typ[i] != 0;
  }
  Qqpar2& q2 = blocks.qqpar2;
  if (quadrupolar) qq_const(n, table, q2.qqp2, q2.qqp3, q2.qqp4);
  if (dipolar) dd_const(n, table, q2.ddp2, q2.ddp3, q2.ddp4);
  // The dipole and the quadrupole may belong to different components, so the flags are gathered
  // over the whole mixture first.
  if (quadrupolar && dipolar) dq_const(n, table, q2.dqp2, q2.dqp3, q2.dqp4);

  // Without association, ass_d and nhb_no stay as the caller passed them; nhb_typ is already set
  // to zeros, which tells that they hold nothing for this state.
  if (!associating) return;
  auto E = [](int i, int j, int a, int b) -> double& { return eps_hb[site4(i, j, a, b)]; };
  for (int i = 0; i < n; ++i) {
    const int nt = o.nhb_typ[i];
    if (nt == 0) {
      // Clearing the diagonal removes energies of an earlier fluid, which the rules for components
      // 0 and 1 below could otherwise read.
      kap_hb[i + kNc * i] = 0;
      for (int a = 0; a < kNs; ++a)
        for (int b = 0; b < kNs; ++b) E(i, i, a, b) = 0;
      continue;
    }
    kap_hb[i + kNc * i] = par(table, i, 13);
    for (int a = 0; a < nt; ++a) {
      // After the volume in column 13 come nt * nt energies, row by row, then nt site numbers. For
      // nt = 2, energy (0, 1) is column 15 and the numbers are columns 18 and 19; nt = 3 ends
      // exactly at column 25, the last one.
      for (int b = 0; b < nt; ++b) E(i, i, a, b) = par(table, i, 13 + a * nt + b + 1);
      o.nhb_no[i + kNc * a] = par(table, i, 13 + nt * nt + a + 1);
    }
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      if (i == j || o.nhb_typ[i] == 0 || o.nhb_typ[j] == 0) continue;
      const double si = sigma[i], sj = sigma[j], sm = (si + sj) / 2;
      // Needs both diagonal volumes from the loop above. Unequal diameters lower the geometric
      // mean: 3 and 4 give the factor (3.464 / 3.5)^3 = 0.970.
      kap_hb[i + kNc * j] =
          std::sqrt(kap_hb[i + kNc * i] * kap_hb[j + kNc * j]) * std::pow(std::sqrt(si * sj), 3) / (sm * sm * sm);
      for (int a = 0; a < o.nhb_typ[i]; ++a)
        for (int b = 0; b < o.nhb_typ[j]; ++b)
          if (a != b) E(i, j, a, b) = (E(i, i, a, b) + E(j, j, b, a)) / 2;
    }
  if (n >= 2) {
    // The general rule pairs (2, 0) with E(1, 1, 0, 2), which a partner with two site types does
    // not fill. Here the partner's (0, 1) energy is used instead, so this must run after that loop
    // to replace its result.
    if (o.nhb_typ[0] == 3) E(0, 1, 2, 0) = E(1, 0, 0, 2) = (E(0, 0, 2, 0) + E(1, 1, 0, 1)) / 2;
    if (o.nhb_typ[1] == 3) E(1, 0, 2, 0) = E(0, 1, 0, 2) = (E(1, 1, 2, 0) + E(0, 0, 0, 1)) / 2;
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const double s3 = std::pow(o.sig_ij[i + kNc * j], 3), kap = kap_hb[i + kNc * j];
      for (int a = 0; a < o.nhb_typ[i]; ++a)
        for (int b = 0; b < o.nhb_typ[j]; ++b)
          o.ass_d[site4(i, j, a, b)] = s3 * kap * (std::exp(E(i, j, a, b) / T) - 1);
    }
}

}  // namespace pcps_legacy
