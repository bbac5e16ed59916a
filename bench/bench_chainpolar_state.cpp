// The PCP-SAFT state-point layer in the inner loops of its solvers: the one-pass
// pressure of every density search, and the pure-fluid fugacity coefficients of
// both roots that the saturation solvers call once per iteration.
#include <benchmark/benchmark.h>

#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/fluid_module.hpp"

namespace {

using fluid_module::store;

// Propane (m, sigma, eps/k of its record) as component 1, n-butane as component 2.
void load_propane_butane(int n) {
  const double m[2] = {2.0020, 2.3316}, sigma[2] = {3.6184, 3.7086}, eps[2] = {208.11, 222.88};
  store.n = n;
  for (int i = 0; i < 2; ++i) {
    store.mseg[i] = m[i];
    store.sigma[i] = sigma[i];
    store.epsil[i] = eps[i];
    store.parat[i] = 0.12;
    store.z[i] = 1.0 / n;
    store.nhb_typ[i] = 0;
  }
  store.k_ij(0, 1) = store.k_ij(1, 0) = 0.003;
  store.is_assoc = store.is_polar = store.is_simp = false;
}

void BM_calc_p_eta12_propane(benchmark::State& state) {
  load_propane_butane(1);
  const double x[1] = {1.0};
  calc_vrho_module::DensityTerms t;
  calc_vrho_module::prepare_terms(1, x, 300, t);
  double eta = 0.4, P, dP, d2P;
  for (auto _ : state) {
    calc_vrho_module::calc_p_eta12(1, x, 300, eta, t.D, t.zeta0r, t.zeta1r, t.zeta2r, t.c, t.eps, t.m2es3,
                                   t.m2e2s3, t.pre, P, dP, d2P);
    benchmark::DoNotOptimize(P);
    benchmark::DoNotOptimize(dP);
    benchmark::DoNotOptimize(d2P);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_calc_p_eta12_propane);

void BM_calc_lnphi_rho_pure_propane(benchmark::State& state) {
  load_propane_butane(1);
  double ll, lv, rl, rv;
  for (auto _ : state) {
    calc_lnphi_module::calc_lnphi_rho_pure(300, 1.0e6, ll, lv, rl, rv);
    benchmark::DoNotOptimize(ll);
    benchmark::DoNotOptimize(lv);
  }
}
BENCHMARK(BM_calc_lnphi_rho_pure_propane);

// ln phi of the equimolar propane/n-butane liquid at 300 K and 20 bar, the root
// of lower Gibbs energy (both roots searched).
void BM_calc_lnphi_propane_butane_liquid(benchmark::State& state) {
  load_propane_butane(2);
  const double x[2] = {0.5, 0.5};
  double lnphi[2];
  for (auto _ : state) {
    calc_lnphi_module::calc_lnphi(2, x, 300, 2.0e6, -1, lnphi);
    benchmark::DoNotOptimize(lnphi[0]);
  }
}
BENCHMARK(BM_calc_lnphi_propane_butane_liquid);


}  // namespace
