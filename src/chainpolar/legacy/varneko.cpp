// Residual enthalpy, entropy and phase compositions at (T, P), with or without
// model parameters handed in by the caller.
#include "chainpolar/legacy/varneko.hpp"

#include <cmath>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/legacy/legacy.hpp"
#include "chainpolar/entries/pcp_saft.hpp"
#include "chainpolar/equilibrium/pt_flash.hpp"

namespace varneko_module {

namespace {

using fluid_module::store;
constexpr double kR = 8.31441;

// Z, a_T and s_res of the root `phase` at (T, P) for the store's composition.
struct Phase {
  double Z, aT, s;
};
Phase residual(double T, double P, int phase, std::string& msg) {
  double v = 0;
  calc_vrho_module::calc_v(T, P, phase, v, msg);
  // The factor is N_A times 1e-30, turning m3/mol into molecules per cubic angstrom: v = 1e-4
  // gives rho = 0.00602.
  const double rho = 6.022045e-7 / v;
  double a = 0, aT = 0;
  calc_a_module::calc_a(store.n, store.z.data(), T, rho, a);
  calc_a_module::calc_da_dt(store.n, store.z.data(), T, rho, aT);
  const double Z = P * v / (kR * T);
  // a is dimensionless, so this equals R (ln Z - T aT - a). The ln Z term refers the entropy to
  // the ideal gas at the same T and P rather than the same density, and it needs Z > 0.
  return {Z, aT, kR * std::log(Z) + kR * T * (-aT - a / T)};
}

// Fills the legacy parameter block from the store.
void fill_legacy_block() {
  using namespace pcps_legacy;
  double* t = blocks.compon.parsys;
  for (int i = 0; i < store.n; ++i) {
    par(t, i, 1) = store.mseg[i];
    par(t, i, 2) = store.sigma[i];
    par(t, i, 3) = store.epsil[i];
    par(t, i, 6) = store.dipole[i];
    par(t, i, 7) = store.quapole[i];
    par(t, i, 11) = store.polariz[i];
    // Cleared first, so that a component with fewer site types leaves no energies or site numbers
    // of an earlier fluid behind.
    for (int c = 12; c <= kNcol; ++c) par(t, i, c) = 0;
    const int nt = store.nhb_typ[i];
    par(t, i, 12) = nt;
    if (nt > 0) {
      par(t, i, 13) = store.kap_hb(i, i);
      for (int a = 0; a < nt; ++a) {
        for (int b = 0; b < nt; ++b) par(t, i, 13 + a * nt + b + 1) = store.eps_hb(i, i, a, b);
        par(t, i, 13 + nt * nt + a + 1) = store.nhb_no(i, a);
      }
    }
    blocks.compon.mmsys[i] = store.molmas[i];
  }
  for (int j = 0; j < kNc; ++j)
    for (int i = 0; i < kNc; ++i) blocks.compon.kijsys[i + kNc * j] = store.k_ij(i, j);
  blocks.systm.ncomp = store.n;
}

}  // namespace

void calc_hs_res(double T, double P, double v, double& h, double& s) {
  const double rho = 6.022045e-7 / v;
  double a = 0, aT = 0;
  calc_a_module::calc_a(store.n, store.z.data(), T, rho, a);
  calc_a_module::calc_da_dt(store.n, store.z.data(), T, rho, aT);
  // Z comes from the caller's P and v, with no check that v is a density root at P; the two must
  // belong together for h and s to mean anything.
  const double Z = P * v / (kR * T);
  h = kR * T * (Z - 1 - T * aT);
  s = kR * std::log(Z) + kR * T * (-aT - a / T);
}

void tp_varneko(double T, double P, double& h, double& s, double* x, double* y, std::string& msg) {
  double q = 0;
  pt_flash::calc_pt_flash(T, P, x, y, q, msg);
  // A missing split is a normal outcome here: the message is reset and q = 0 leads to the
  // single-phase branch with root 1.
  if (msg == pt_flash::kNoSplit) {
    msg = pt_flash::kNoErrors;
    q = 0;
  }
  if (q >= 1 || q <= 0) {
    const Phase ph = residual(T, P, q >= 1 ? 2 : 1, msg);
    h = kR * T * (ph.Z - 1 - T * ph.aT);
    s = ph.s;
    return;
  }
  const int n = store.n;
  double z[fluid_module::kMaxComp];
  for (int i = 0; i < n; ++i) z[i] = store.z[i];
  // residual() reads its composition from the store, so each phase's composition is swapped in for
  // its call. The overall one must be put back before returning, or later calls would see the
  // vapour's.
  for (int i = 0; i < n; ++i) store.z[i] = x[i];
  const Phase l = residual(T, P, 1, msg);
  for (int i = 0; i < n; ++i) store.z[i] = y[i];
  const Phase v = residual(T, P, 2, msg);
  for (int i = 0; i < n; ++i) store.z[i] = z[i];
  // q weighs the vapour: q = 0.25 takes 0.75 of the liquid value and 0.25 of the vapour value.
  h = kR * T * ((1 - q) * (l.Z - 1 - T * l.aT) + q * (v.Z - 1 - T * v.aT));
  s = (1 - q) * l.s + q * v.s;
}

void pcps_hsxy_mp(double T, double P, const double* par, double& h, double& s, double* x, double* y,
                  std::string& msg) {
  msg = pt_flash::kNoErrors;
  const int n = store.n;
  for (int i = 0; i < n; ++i) {
    // The leading dimension is n, not the 20 of the legacy table, and the columns differ too: the
    // segment number is column 2 here and column 1 there.
    auto col = [&](int c) { return par[i + n * (c - 1)]; };
    store.molmas[i] = col(1);
    store.mseg[i] = col(2);
    store.sigma[i] = col(3);
    store.epsil[i] = col(4);
    store.eps_hb(i, i, 0, 1) = store.eps_hb(i, i, 1, 0) = col(5);
    store.kap_hb(i, i) = col(6);
    store.dipole[i] = col(7);
    store.quapole[i] = col(8);
    store.polariz[i] = col(9);
    // Association needs both a nonzero energy and a nonzero volume; otherwise the component gets
    // no site types. With both, it has two types of one site each.
    if (col(5) == 0 || col(6) == 0) {
      store.nhb_typ[i] = 0;
    } else {
      store.nhb_typ[i] = 2;
      store.nhb_no(i, 0) = store.nhb_no(i, 1) = 1;
    }
  }
  setassocpar();
  // Copies from the store, so it must follow the loop that writes the new parameters.
  fill_legacy_block();
  // This overwrites the caller's x and y, and as x[0] is then not negative, the flash does not
  // start from them.
  for (int i = 0; i < n; ++i) x[i] = y[i] = store.z[i];
  tp_varneko(T, P, h, s, x, y, msg);
}

}  // namespace varneko_module
