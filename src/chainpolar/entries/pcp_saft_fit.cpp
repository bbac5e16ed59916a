// Entries of libChainPolar that evaluate the model without a new set-up: the
// composition derivatives for CAPE-OPEN callers, and the fitting evaluations at
// trial parameters (phase compositions of a binary at a trial k_ij; saturation
// pressure and liquid density of component 1 at trial segment, association or
// polar parameters). Trial values stay in the store until a set-up with other
// names reloads the records.
#include <array>
#include <cmath>
#include <new>
#include <string>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/equilibrium/calc_psat_tsat.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/eos/cp0_module.hpp"
#include "chainpolar/eos/terms/eos_const.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/entries/entry_guard.hpp"
#include "chainpolar/entries/pcp_saft.hpp"
#include "chainpolar/envelope/phaseenv.hpp"
#include "chainpolar/equilibrium/pt_flash.hpp"
#include "chainpolar/states/range_module.hpp"
#include "chainpolar/states/tmdstate.hpp"
#include "common/textfield.hpp"

namespace pcp_saft {

using fluid_module::kMaxComp;
using fluid_module::store;

namespace {

constexpr double kR = 8.31441;
constexpr double kRhoPerV = 6.022045e-7;  // rho [1/A^3] = kRhoPerV / v [m3/mol]
constexpr std::string_view kNoSplit = "Michelsen's Flash calculation: no phase split detected...";

// Saturation pressure of component 1 at T and the density of its liquid root.
void saturated_liquid(double T, double& Psat, double& rho, std::string& msg) {
  calc_psat_tsat::calc_psat(T, Psat, msg);
  if (msg != kNoErrors) return;
  double v = 0;
  calc_vrho_module::calc_v(T, Psat, 1, v, msg);
  if (msg != kNoErrors) return;
  rho = 1.0 / v;
}

}  // namespace

void capeopenderiv(double T, double P, double v, double* dV, double* dH, double* dS, double* dG, double* block,
                   std::string& msg) {
  msg = kNoErrors;
  const int n = store.n;
  const double* z = store.z.data();
  const double rho = kRhoPerV / v;
  double* dT = block;
  double* dP = block + n;
  double* dx = block + 2 * n;
  double* dn = block + 2 * n + n * n;
  calc_lnphi_module::calc_lnphi_tpxn(n, z, T, P, rho, dT, dP, dx, dn);

  std::array<double, kMaxComp> ax{}, atx{}, zx{}, px{};
  calc_a_module::calc_da_dx(n, z, T, rho, ax.data());
  calc_a_module::calc_d2a_dtdx(n, z, T, rho, atx.data());
  calc_a_module::calc_dz_dx(n, z, T, rho, zx.data());
  calc_p_module::calc_dp_dx(n, z, T, rho, px.data());
  double p_rho = 0, p_t = 0;
  calc_p_module::calc_dp_drho(n, z, T, rho, p_rho);
  calc_p_module::calc_dp_dt(n, z, T, rho, p_t);
  const double p_v = -p_rho * rho * rho / kRhoPerV;
  const double v_t = -p_t / p_v;

  std::array<double, kMaxComp> V{}, H{}, S{}, G{};
  for (int i = 0; i < n; ++i) {
    const double h0 = cp0_module::calc_icp0_dt(i + 1, T) + store.delhf0[i];
    const double s0 = cp0_module::calc_icp0_t_dt(i + 1, T);
    V[i] = -px[i] / p_v;
    H[i] = (zx[i] - T * atx[i]) * kR * T + h0 - px[i] * (v - T * v_t);
    S[i] = s0 - kR * (T * atx[i] + ax[i]) + px[i] * v_t;
    // The ideal-mixing term of the entropy, -R sum z ln z, by z_i.
    if (z[i] > 0) S[i] -= kR * (std::log(z[i]) + 1.0);
    G[i] = H[i] - T * S[i];
  }
  double mV = 0, mH = 0, mS = 0, mG = 0;
  for (int i = 0; i < n; ++i) {
    mV += z[i] * V[i];
    mH += z[i] * H[i];
    mS += z[i] * S[i];
    mG += z[i] * G[i];
  }
  for (int i = 0; i < n; ++i) {
    dV[2 + i] = V[i];
    dH[2 + i] = H[i];
    dS[2 + i] = S[i];
    dG[2 + i] = G[i];
    dV[n + 2 + i] = V[i] - mV;
    dH[n + 2 + i] = H[i] - mH;
    dS[n + 2 + i] = S[i] - mS;
    dG[n + 2 + i] = G[i] - mG;
  }
}

// The phases are those of the (T, P) state at the trial value, as the property
// requests find them: the flash alone missed splits that its stability test starts
// away from (methanol/cyclohexane 0.3 to 0.45 at 327.48 K and 0.966 bar: "one
// liquid", the (T, P) state two phases), and named a stable feed below its dew
// pressure a liquid (0.6 there). A feed of one phase answers x = z, y = 0 for a
// liquid and x = 0, y = z for a vapour; the (T, P) state names it by the critical
// point of the envelope traced at the trial value, so a feed that the flash finds
// stable has that envelope traced first (a split needs none). A temperature outside
// the fluid's range is refused as by the (T, P) state (methanol/cyclohexane at
// 173 K split into two liquids of the equation of state's dense roots).
void xy_kij(double kij, double P, double T, double* x, double* y, std::string& msg) {
  msg = kNoErrors;
  x[0] = y[0] = store.z[0];
  x[1] = y[1] = store.z[1];
  store.k_ij(0, 1) = store.k_ij(1, 0) = kij;
  if (!range_module::t_in_range(T, msg)) return;
  std::array<double, kMaxComp> xs = store.z, ys = store.z;
  double q = 0;
  std::string flash_msg;
  pt_flash::calc_pt_flash(T, P, xs.data(), ys.data(), q, flash_msg);
  if (!(flash_msg == kNoErrors && q > 0 && q < 1)) envelope_for_request();
  double v = 0, u = 0, h = 0, s = 0;
  tmdstate::tp(T, P, v, u, h, s, q, x, y, msg);
  if (msg == kNoSplit) msg = kNoErrors;
}

void prho_mset(double m, double sigma, double eps, double T, double& Psat, double& rho, std::string& msg) {
  msg = kNoErrors;
  store.mseg[0] = m;
  store.sigma[0] = sigma;
  store.epsil[0] = eps;
  saturated_liquid(T, Psat, rho, msg);
}

void prho_mseekt(double m, double sigma, double eps, double eps_ab, double kap_ab, double T, double& Psat,
                 double& rho, std::string& msg) {
  msg = kNoErrors;
  store.mseg[0] = m;
  store.sigma[0] = sigma;
  store.epsil[0] = eps;
  if (store.is_assoc) {
    store.eps_hb(0, 0, 0, 1) = store.eps_hb(0, 0, 1, 0) = eps_ab;
    store.eps_hb(0, 0, 0, 0) = store.eps_hb(0, 0, 1, 1) = 0;
    store.kap_hb(0, 0) = kap_ab;
  }
  saturated_liquid(T, Psat, rho, msg);
}

void prho_msemut(double m, double sigma, double eps, double moment, double T, double& Psat, double& rho,
                 std::string& msg) {
  msg = kNoErrors;
  store.mseg[0] = m;
  store.sigma[0] = sigma;
  store.epsil[0] = eps;
  if (store.is_dipole)
    store.dipole[0] = moment;
  else if (store.is_quapole)
    store.quapole[0] = moment;
  eos_const::setpolarpar();
  saturated_liquid(T, Psat, rho, msg);
}

namespace {
std::array<double, kMaxComp> incipient_p, incipient_t;  // the incipient phases, not returned
}  // namespace

void p_kij(double kij, double T, double q, double& P, std::string& msg) {
  msg = kNoErrors;
  store.k_ij(0, 1) = store.k_ij(1, 0) = kij;
  if (q == 0.0) phaseenv::calc_bubble_p(T, incipient_p.data(), P, msg);
  if (q == 1.0) phaseenv::calc_dew_p(T, incipient_p.data(), P, msg);
}

void t_kij(double kij, double P, double q, double& T, std::string& msg) {
  msg = kNoErrors;
  store.k_ij(0, 1) = store.k_ij(1, 0) = kij;
  if (q == 0.0) phaseenv::calc_bubble_t(P, incipient_t.data(), T, msg);
  if (q == 1.0) phaseenv::calc_dew_t(P, incipient_t.data(), T, msg);
}

}  // namespace pcp_saft


ENTHALPIX_EXPORT void pcps_capeopenderiv(const double* T, const double* P, const double* v, double* dV, double* dH,
                                         double* dS, double* dG, double* block, char* msg, std::size_t msg_len) {
  pcp_saft::envelope_for_request();
  pcp_saft::guarded(msg, msg_len, [&](std::string& text) { pcp_saft::capeopenderiv(*T, *P, *v, dV, dH, dS, dG, block, text); });
}

ENTHALPIX_EXPORT void pcps_xy_kij(const double* kij, const double* P, const double* T, double* x, double* y, char* msg,
                                  std::size_t msg_len) {
  pcp_saft::trial_values_in_store();
  pcp_saft::trial_values_used();
  pcp_saft::guarded(msg, msg_len, [&](std::string& text) { pcp_saft::xy_kij(*kij, *P, *T, x, y, text); });
  pcp_saft::trial_values_used();
}

ENTHALPIX_EXPORT void pcps_prho_mset(const double* m, const double* sigma, const double* eps, const double* T,
                                     double* Psat, double* rho, char* msg, std::size_t msg_len) {
  pcp_saft::trial_values_in_store();
  pcp_saft::trial_values_used();
  pcp_saft::guarded(msg, msg_len, [&](std::string& text) { pcp_saft::prho_mset(*m, *sigma, *eps, *T, *Psat, *rho, text); });
  pcp_saft::trial_values_used();
}

ENTHALPIX_EXPORT void pcps_prho_mseekt(const double* m, const double* sigma, const double* eps, const double* eps_ab,
                                       const double* kap_ab, const double* T, double* Psat, double* rho, char* msg,
                                       std::size_t msg_len) {
  pcp_saft::trial_values_in_store();
  pcp_saft::trial_values_used();
  pcp_saft::guarded(msg, msg_len, [&](std::string& text) {
    pcp_saft::prho_mseekt(*m, *sigma, *eps, *eps_ab, *kap_ab, *T, *Psat, *rho, text);
  });
  pcp_saft::trial_values_used();
}

ENTHALPIX_EXPORT void pcps_prho_msemut(const double* m, const double* sigma, const double* eps, const double* moment,
                                       const double* T, double* Psat, double* rho, char* msg, std::size_t msg_len) {
  pcp_saft::trial_values_in_store();
  pcp_saft::trial_values_used();
  pcp_saft::guarded(msg, msg_len,
          [&](std::string& text) { pcp_saft::prho_msemut(*m, *sigma, *eps, *moment, *T, *Psat, *rho, text); });
  pcp_saft::trial_values_used();
}

ENTHALPIX_EXPORT void pcps_phaseenvelope(int* npnt, double* T, double* P, double* X, double* Y) {
  try {
    phaseenv::getphaseenv(*npnt, T, P, X, Y, phaseenv::kMaxPoints, fluid_module::kMaxComp);
  } catch (const std::bad_alloc&) {
    *npnt = 0;
  }
}

ENTHALPIX_EXPORT void pcps_p_kij(const double* kij, const double* T, const double* q, double* P, char* msg,
                                 std::size_t msg_len) {
  pcp_saft::trial_values_in_store();
  pcp_saft::trial_values_used();
  pcp_saft::guarded(msg, msg_len, [&](std::string& text) { pcp_saft::p_kij(*kij, *T, *q, *P, text); });
  pcp_saft::trial_values_used();
}

ENTHALPIX_EXPORT void pcps_t_kij(const double* kij, const double* P, const double* q, double* T, char* msg,
                                 std::size_t msg_len) {
  pcp_saft::trial_values_in_store();
  pcp_saft::trial_values_used();
  pcp_saft::guarded(msg, msg_len, [&](std::string& text) { pcp_saft::t_kij(*kij, *P, *q, *T, text); });
  pcp_saft::trial_values_used();
}
