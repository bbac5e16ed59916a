// The PCP-SAFT isothermal flash as the state solvers call it: equimolar
// propane/n-butane at 300 K and 5 bar, a two-phase state.
#include <benchmark/benchmark.h>

#include <string>

#include "chainpolar/fluid_module.hpp"
#include "chainpolar/pt_flash.hpp"

namespace {

using fluid_module::store;

// Propane and n-butane: m, sigma, eps/k of their ".saf" records, Tc, Pc and omega
// of their ".ext" records, k_ij of BIPs.mix.
void load_propane_butane() {
  const double m[2] = {2.0020, 2.3316}, sigma[2] = {3.6184, 3.7086}, eps[2] = {208.11, 222.88};
  const double tc[2] = {369.8, 425.2}, pc[2] = {4.25e6, 3.8e6}, om[2] = {0.153, 0.199};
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

}  // namespace
