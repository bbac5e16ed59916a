// The PCP-SAFT phase envelope: one full trace of equimolar methane/propane and of
// equimolar propane/n-butane (whose dew-end sweep meets the trivial solution near
// the cricondenbar and shortens its steps there), and a bubble pressure at 250 K
// started from the stored envelope as the state solvers ask for it.
#include <benchmark/benchmark.h>

#include <string>

#include "chainpolar/equilibrium/critical_point_module.hpp"
#include "chainpolar/fixtures.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/envelope/phaseenv.hpp"

namespace {

using fluid_module::store;

// An equimolar pair from the shipped records (data/fluids), with the set-up's
// tables and the critical points.
bool setup_pair(const char* first, const char* second, double kij, std::string& msg) {
  store.n = 2;
  const char* names[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    store.nhb_typ[i] = 0;
    store.dipole[i] = store.quapole[i] = 0;
    fluid_module::readfluidsfile(std::string(ENTHALPIX_SOURCE_DIR) + "/data/fluids/" + names[i] + ".saf", i, msg);
    if (msg != "No errors") return false;
    store.z[i] = 0.5;
  }
  store.k_ij(0, 1) = store.k_ij(1, 0) = kij;
  store.is_simp = false;
  chainpolar_test::setup();
  critical_point_module::critpoint(msg);
  return msg == "No errors";
}
bool setup_methane_propane(std::string& msg) { return setup_pair("methane", "propane", 0, msg); }

// One full trace from the set-up's critical point.
void trace(benchmark::State& state) {
  const double tc = store.tc, pc = store.pc;
  int ierr = 0;
  for (auto _ : state) {
    store.tc = tc;
    store.pc = pc;
    phaseenv::calc_phaseenv(2, store.z.data(), ierr);
    benchmark::DoNotOptimize(phaseenv::env.npnt);
  }
  if (ierr != 0) state.SkipWithError("trace failed");
}

void BM_calc_phaseenv_methane_propane(benchmark::State& state) {
  std::string msg;
  if (!setup_methane_propane(msg)) return state.SkipWithError(msg.c_str());
  trace(state);
}
BENCHMARK(BM_calc_phaseenv_methane_propane)->Unit(benchmark::kMicrosecond);

void BM_calc_phaseenv_propane_nbutane(benchmark::State& state) {
  std::string msg;
  if (!setup_pair("propane", "n-butane", 0.003, msg)) return state.SkipWithError(msg.c_str());
  trace(state);
}
BENCHMARK(BM_calc_phaseenv_propane_nbutane)->Unit(benchmark::kMicrosecond);

void BM_calc_bubble_p_methane_propane_250K(benchmark::State& state) {
  std::string msg;
  if (!setup_methane_propane(msg)) return state.SkipWithError(msg.c_str());
  phaseenv::env.hasphaseenv = false;
  double y[2], P = 0;
  for (auto _ : state) {
    phaseenv::calc_bubble_p(250, y, P, msg);
    benchmark::DoNotOptimize(P);
  }
  if (msg != "No errors") state.SkipWithError(msg.c_str());
}
BENCHMARK(BM_calc_bubble_p_methane_propane_250K);

}  // namespace
