// PCP-SAFT pure-fluid saturation: the saturation pressure of propane as the
// state solvers call it to place a pure fluid on its liquid or vapour side.
#include <benchmark/benchmark.h>

#include <string>

#include "chainpolar/equilibrium/calc_psat_tsat.hpp"
#include "chainpolar/equilibrium/critical_point_module.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/states/range_module.hpp"

namespace {

using fluid_module::store;

// Propane (m, sigma, eps/k, omega, tmin of its record) with its critical point and range.
void setup_propane() {
  store.n = 1;
  store.mseg[0] = 2.0020;
  store.sigma[0] = 3.6184;
  store.epsil[0] = 208.11;
  store.parat[0] = 0.12;
  store.omega[0] = 0.153;
  store.tmin[0] = 147.9;
  store.tmax[0] = 1000;
  store.z[0] = 1;
  store.nhb_typ[0] = 0;
  store.del(0, 0) = 1;
  store.compname[0] = "propane";
  store.is_assoc = store.is_polar = store.is_simp = false;
  std::string msg;
  critical_point_module::critpoint(msg);
  range_module::calc_ptrange(msg);
}

void BM_calc_psat_propane_300K(benchmark::State& state) {
  setup_propane();
  double P = 0;
  std::string msg;
  for (auto _ : state) {
    calc_psat_tsat::calc_psat(300, P, msg);
    benchmark::DoNotOptimize(P);
  }
  if (msg != "No errors") state.SkipWithError(msg.c_str());
}
BENCHMARK(BM_calc_psat_propane_300K);

// The same from the start at 0.1 Pa (omega = -1 puts the Wilson estimate at pc).
void BM_calc_psat_propane_300K_own_start(benchmark::State& state) {
  setup_propane();
  store.omega[0] = -1;
  double P = 0;
  std::string msg;
  for (auto _ : state) {
    calc_psat_tsat::calc_psat(300, P, msg);
    benchmark::DoNotOptimize(P);
  }
  if (msg != "No errors") state.SkipWithError(msg.c_str());
}
BENCHMARK(BM_calc_psat_propane_300K_own_start);

void BM_calc_tsat_propane_1MPa(benchmark::State& state) {
  setup_propane();
  double T = 0;
  std::string msg;
  for (auto _ : state) {
    calc_psat_tsat::calc_tsat(1e6, T, msg);
    benchmark::DoNotOptimize(T);
  }
  if (msg != "No errors") state.SkipWithError(msg.c_str());
}
BENCHMARK(BM_calc_tsat_propane_1MPa);

}  // namespace
