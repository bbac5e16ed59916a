// Fluid set-up and the temperature-pressure range of the loaded fluid.
#include <algorithm>
#include <cmath>

#include "cubix/cubix_state.hpp"

using cubix::cx;

namespace cx_setup {

namespace {

// The records as they come: par(16, 20) and bin(5, 20, 20), column-major.
inline double rec(const double* par, int row, int i) { return par[row + 16 * i]; }
inline double pair_rec(const double* bin, int p, int i, int j) { return bin[p + 5 * (i + 20 * j)]; }

// What only a set-up's last steps write: cleared at every set-up, so that a fluid
// that computes none of it never reports the previous fluid's.
void clear_limits() {
  auto& f = cx.fluid;
  f.tcr = f.tcribar = f.tcritherm = f.tlowest = f.thighest = cubix::kFillT;
  f.pcr = f.pcribar = f.pcritherm = f.plowest = f.plowest_b = f.phighest = cubix::kFillP;
  f.vcr = 0;
  for (int i = 0; i < cx_fluid_module::nc; ++i) f.vc[i] = f.pmin[i] = 0;
  cx.phaseenv.npnt = 0;
  cx.phaseenv.vap_idx = 0;
  cx.phaseenv.idx_cp = 0;
  cx.limits = false;
  cx.envelope = false;
}

}  // namespace

void cx_setfluid(int modelcode, const double* par, const double* bin, int n, int& err) {
  // Refused before anything is stored: a count the store cannot hold, an excess-Gibbs
  // form the library does not have, or a pair temperature that its parameters divide by.
  if (n < 1 || n > cx_fluid_module::nc || (modelcode != 4 && modelcode != 5 && modelcode != 6)) {
    err = cubix::kBadSetup;
    return;
  }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      if (i != j && !(pair_rec(bin, 3, i, j) > 0)) {
        err = cubix::kBadSetup;
        return;
      }

  auto& f = cx.fluid;
  f.t0 = 298.15;
  f.p0 = 1e5;
  f.h0 = 0;
  f.s0 = 0;
  err = 0;
  // Clear the store: every per-component and pair array in full.
  {
    const double t0 = f.t0, p0 = f.p0;
    f = cx_fluid_module::Fluid{};
    f.t0 = t0;
    f.p0 = p0;
  }
  clear_limits();
  f.n = n;
  for (int i = 0; i < n; ++i) {
    f.fluidcode[i] = static_cast<int>(rec(par, 0, i));  // truncation toward zero
    f.z[i] = rec(par, 1, i);
    f.tc[i] = rec(par, 2, i) + 273.15;
    f.pc[i] = rec(par, 3, i) * 1e5;
    f.omega[i] = rec(par, 4, i);
    f.k1[i] = rec(par, 5, i);
    f.mw[i] = rec(par, 6, i);
    f.tmin[i] = rec(par, 7, i) + 273.15;
    f.tmax[i] = rec(par, 8, i) + 273.15;
    f.cp0a[i] = rec(par, 9, i);
    f.cp0b[i] = rec(par, 10, i) / 1000;
    f.cp0c[i] = rec(par, 11, i) / 1e6;
    f.cp0d[i] = rec(par, 12, i) / 1e9;
    f.r_uq[i] = rec(par, 13, i);
    f.q_uq[i] = rec(par, 14, i);
  }
  for (int i = 0; i < n; ++i) {
    f.mlb[i] = 12.428 * f.omega[i] + 10.085;
    f.mub[i] = 1.2444 * f.omega[i] + 3.3568;
  }
  f.modelcode = modelcode;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      if (i == j) continue;
      f.tbin[i][j] = pair_rec(bin, 3, i, j);
      f.pbin[i][j] = pair_rec(bin, 4, i, j) * 1e5;
      f.k_ij[i][j] = pair_rec(bin, 1, i, j);
      if (modelcode == 6) {
        f.u_0ij[i][j] = pair_rec(bin, 0, i, j);
        f.u_tij[i][j] = pair_rec(bin, 2, i, j);
      } else {
        // The two-parameter form reads its tau from the first pair parameter too.
        f.tau[i][j] = pair_rec(bin, 0, i, j) / (1.98721 * f.tbin[i][j]);
        if (modelcode == 4) f.alfa[i][j] = pair_rec(bin, 2, i, j);
      }
    }
  if (modelcode == 6)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        f.u_0ij[i][j] = f.u_0ij[j][i];
        f.u_tij[i][j] = f.u_tij[j][i];
      }

  double sum = 0;
  for (int i = 0; i < n; ++i) sum += f.z[i];
  if (std::fabs(sum - 1) > 1e-10) {
    err = 100;
    return;
  }
  if (n > 1 && f.k_ij[1][0] == 0) {
    cx_calc_kij::calc_kij(err);
    if (err != 0) return;
  }
  // The critical point and range of a pure fluid need no excess-Gibbs model; a
  // mixture gets them only under the NRTL form.
  if (n > 1 && modelcode != 4) return;
  cx_critpoint::cx_calc_critpoint(f.tcr, f.pcr, f.vcr, err);
  if (err != 0) return;
  if (n > 1) {
    cx_phaseenv::calc_phaseenv(n, f.z, err);
    if (err != 0) return;
    cx.envelope = true;
  }
  cx_range::cx_calc_ptminmax(err);
  cx.limits = err == 0;
}

}  // namespace cx_setup

namespace cx_range {

namespace {

// The range of a mixture from its stored envelope. It stops at the first failing
// step with that step's code: a failure value never becomes a range limit.
void mixture_range(int& status) {
  auto& f = cx.fluid;
  const int n = f.n;
  double t1 = 0, p1 = 0, t2 = 0, p2 = 0;
  cx_phaseenv::getminima(t1, p1, t2, p2);
  const double tlowest = t2;
  double thighest = f.tmax[0], vmax = f.vc[0];
  for (int i = 1; i < n; ++i) {
    thighest = std::min(thighest, f.tmax[i]);
    vmax = std::max(vmax, f.vc[i]);
  }
  double a = 0, b = 0;
  cx_ab_module::calc_abmix(f.z, thighest, a, b);
  const double phighest = cx_calc_p::calc_p(thighest, 0.5 * vmax, a, b);
  double comp[cx_fluid_module::nc];
  double plowest = 0, plowest_b = 0;
  cx_phaseenv::calc_dew_p(n, f.z, tlowest, comp, plowest, status);
  if (status != 0) return;
  cx_phaseenv::calc_bubble_p(n, f.z, tlowest, comp, plowest_b, status);
  // Near an azeotrope the dew end lies below the bubble end: the bubble line is
  // continued down to it instead of ending the set-up.
  if (status == 458 && t1 > tlowest) cx_phaseenv::continue_bubble_p(n, f.z, tlowest, comp, plowest_b, status);
  if (status != 0) return;
  double pmin[cx_fluid_module::nc];
  for (int i = 0; i < n; ++i) {
    cx_saturation::calc_psat(i, f.tmin[i], pmin[i], status);
    if (status != 0) return;
  }
  for (int i = 0; i < n; ++i) f.pmin[i] = pmin[i];
  f.tlowest = tlowest;
  f.thighest = thighest;
  f.phighest = phighest;
  f.plowest = plowest;
  f.plowest_b = plowest_b;
}

}  // namespace

void cx_calc_ptminmax(int& status) {
  auto& f = cx.fluid;
  status = 0;
  if (f.n > 1) {
    mixture_range(status);
    return;
  }
  f.thighest = f.tmax[0];
  f.tlowest = f.tmin[0];
  double a = 0, b = 0;
  cx_ab_module::calc_ab(0, f.tmax[0], a, b);
  f.phighest = cx_calc_p::calc_p(f.tmax[0], 0.5 * f.vcr, a, b);
  double psat = 0;
  cx_saturation::calc_psat_noavg(0, f.tmin[0], psat, status);
  f.pmin[0] = status == 107 ? 0.001 : psat;
  f.plowest = psat;
}

void cx_checktrange(double T, int& status) {
  const auto& f = cx.fluid;
  status = T > f.thighest ? 3180 : T < f.tlowest ? 3181 : 0;
}

void cx_checkprange(double P, int& status) {
  const auto& f = cx.fluid;
  status = P > f.phighest ? 3185 : P < f.plowest ? 3186 : 0;
}

}  // namespace cx_range
