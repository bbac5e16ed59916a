// The PCP-SAFT isothermal flash as the state solvers call it, and the general
// flash for a pressure and an enthalpy: equimolar propane/n-butane at 300 K and
// 5 bar, a two-phase state.
#include <benchmark/benchmark.h>

#include <string>

#include "chainpolar/fluid_module.hpp"
#include "chainpolar/equilibrium/gen_flash.hpp"
#include "chainpolar/equilibrium/pt_flash.hpp"

namespace {

using fluid_module::store;

// Propane and n-butane: m, sigma, eps/k of their ".saf" records, Tc, Pc and omega
// of their ".ext" records, k_ij of BIPs.mix; ideal-gas heat capacities a + b T +
// c T^2 + d T^3 (J/(mol K)) and formation enthalpies of the ".saf" records.
void load_propane_butane() {
  const double m[2] = {2.0020, 2.3316}, sigma[2] = {3.6184, 3.7086}, eps[2] = {208.11, 222.88};
  const double tc[2] = {369.8, 425.2}, pc[2] = {4.25e6, 3.8e6}, om[2] = {0.153, 0.199};
  const double ca[2] = {-4.224, 9.487}, cb[2] = {306.3e-3, 331.3e-3}, cc[2] = {-158.6e-6, -110.8e-6},
               cd[2] = {32.15e-9, -2.822e-9};
  store.n = 2;
  for (int i = 0; i < 2; ++i) {
    store.mseg[i] = m[i];
    store.sigma[i] = sigma[i];
    store.epsil[i] = eps[i];
    store.parat[i] = 0.12;
    store.z[i] = 0.5;
    store.nhb_typ[i] = 0;
    store.dipole[i] = store.quapole[i] = 0;
    store.tci[i] = tc[i];
    store.pci[i] = pc[i];
    store.omega[i] = om[i];
    store.cp0_a[i] = ca[i];
    store.cp0_b[i] = cb[i];
    store.cp0_c[i] = cc[i];
    store.cp0_d[i] = cd[i];
    store.delhf0[i] = 0;
    for (int j = 0; j < 2; ++j) store.del(i, j) = i == j ? 1 : 0;
  }
  store.k_ij(0, 1) = store.k_ij(1, 0) = 0.003;
  store.is_assoc = store.is_polar = store.is_simp = false;
  store.is_dipole = store.is_quapole = store.is_quadip = false;
}

void BM_calc_pt_flash_propane_butane(benchmark::State& state) {
  load_propane_butane();
  double x[2], y[2], q = 0;
  std::string msg;
  for (auto _ : state) {
    pt_flash::calc_pt_flash(300, 5e5, x, y, q, msg);
    benchmark::DoNotOptimize(q);
  }
  if (msg != "No errors") state.SkipWithError(msg.c_str());
}
BENCHMARK(BM_calc_pt_flash_propane_butane);

// The same state asked for by its pressure and enthalpy.
void BM_calc_ab_flash_ph_propane_butane(benchmark::State& state) {
  load_propane_butane();
  double T = 0, P = 0, v = 0, u = 0, h = 0, s = 0, q = 0, x[2], y[2];
  std::string msg;
  gen_flash::calc_ab_flash(1, 5e5, 300, T, P, v, u, h, s, q, x, y, msg);
  const double h0 = h;
  for (auto _ : state) {
    gen_flash::calc_ab_flash(2, 5e5, h0, T, P, v, u, h, s, q, x, y, msg);
    benchmark::DoNotOptimize(T);
  }
  if (msg != "No errors") state.SkipWithError(msg.c_str());
}
BENCHMARK(BM_calc_ab_flash_ph_propane_butane);

}  // namespace
