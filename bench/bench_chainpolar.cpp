// The PCP-SAFT residual Helmholtz energy and compressibility factor with their
// derivatives, per state. Parameters: methane (m 1.0000, sigma 3.7039 A, eps/k
// 150.03 K) and propane (2.0020, 3.6184, 208.11) with k_ij 0.03; water 2B (1.0656,
// 3.0007, 366.51, kappa_AB 0.034868, eps_AB/k 2500.7 K).
#include <benchmark/benchmark.h>

#include "../tests/chainpolar/fixtures.hpp"
#include "chainpolar/eos/calc_a_module.hpp"

namespace {

using namespace chainpolar_test;
using namespace calc_a_module;

void methane_propane() {
  load(Fix::NonPolar);
  store.n = 2;
  component(0, 1.0000, 3.7039, 150.03);
  component(1, 2.0020, 3.6184, 208.11);
  store.k_ij(0, 1) = store.k_ij(1, 0) = 0.03;
  store.k_ij(1, 2) = store.k_ij(2, 1) = 0;
  setup();
}

void water() {
  load(Fix::NonPolar);
  store.n = 1;
  component(0, 1.0656, 3.0007, 366.51);
  two_b(0, 2500.7, 0.034868);
  setup();
}

// a with its first and second density and temperature derivatives.
void BM_MethanePropaneAAndDerivatives(benchmark::State& state) {
  methane_propane();
  const double x[2] = {0.4, 0.6}, T = 250, rho = 0.0086;
  for (auto _ : state) {
    double a, z, dzdrho, dadt, d2adt2, dzdt;
    calc_a(2, x, T, rho, a);
    calc_z(2, x, 0, T, rho, z);
    calc_dz_drho(2, x, 0, T, rho, dzdrho);
    calc_da_dt(2, x, T, rho, dadt);
    calc_d2a_dt2(2, x, T, rho, d2adt2);
    calc_dz_dt(2, x, T, rho, dzdt);
    benchmark::DoNotOptimize(a + z + dzdrho + dadt + d2adt2 + dzdt);
  }
}
BENCHMARK(BM_MethanePropaneAAndDerivatives);

void BM_WaterZ(benchmark::State& state) {
  water();
  const double x[1] = {1.0};
  const double T = state.range(0), rho = state.range(1) * 1e-4;
  for (auto _ : state) {
    double z;
    calc_z(1, x, 0, T, rho, z);
    benchmark::DoNotOptimize(z);
  }
}
BENCHMARK(BM_WaterZ)->Args({500, 3})->Args({300, 308});

// Ten non-associating, non-polar components (chain lengths 1 to 3.7).
void ten_components() {
  load(Fix::NonPolar);
  store.n = 10;
  for (int i = 0; i < 10; ++i) component(i, 1.0 + 0.3 * i, 3.6 + 0.03 * i, 150 + 12 * i);
  setup();
}

// da/dx and d2a/dxdx of the methane/propane state and of the ten-component mixture.
template <int N>
void composition_state(double* x) {
  if (N == 2) {
    methane_propane();
    x[0] = 0.4;
    x[1] = 0.6;
  } else {
    ten_components();
    for (int i = 0; i < N; ++i) x[i] = 0.1;
  }
}
template <int N>
void BM_DaDx(benchmark::State& state) {
  double x[N], out[N];
  composition_state<N>(x);
  for (auto _ : state) {
    calc_da_dx(N, x, 250, 0.0086, out);
    benchmark::DoNotOptimize(out[0]);
  }
}
template <int N>
void BM_D2aDxDx(benchmark::State& state) {
  double x[N], out[N * N];
  composition_state<N>(x);
  for (auto _ : state) {
    calc_d2a_dxdx(N, x, 250, 0.0086, out);
    benchmark::DoNotOptimize(out[0]);
  }
}
BENCHMARK(BM_DaDx<2>);
BENCHMARK(BM_DaDx<10>);
BENCHMARK(BM_D2aDxDx<2>);
BENCHMARK(BM_D2aDxDx<10>);

}  // namespace
