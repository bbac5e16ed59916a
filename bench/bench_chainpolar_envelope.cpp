// The PCP-SAFT phase envelope: one full trace of equimolar methane/propane, and
// a bubble pressure at 250 K started from the stored envelope as the state
// solvers ask for it.
#include <benchmark/benchmark.h>

#include <string>

#include "chainpolar/critical_point_module.hpp"
#include "chainpolar/fixtures.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/phaseenv.hpp"

namespace {

using fluid_module::store;

// Methane and propane from their shipped records (data/fluids), with the
// set-up's tables and the critical points.
bool setup_methane_propane(std::string& msg) {
  store.n = 2;
  const char* names[2] = {"methane", "propane"};
  for (int i = 0; i < 2; ++i) {
    store.nhb_typ[i] = 0;
    store.dipole[i] = store.quapole[i] = 0;
    fluid_module::readfluidsfile(std::string(ENTHALPIX_SOURCE_DIR) + "/data/fluids/" + names[i] + ".saf", i, msg);
    if (msg != "No errors") return false;
    store.z[i] = 0.5;
  }
  store.k_ij(0, 1) = store.k_ij(1, 0) = 0;
  store.is_simp = false;
  chainpolar_test::setup();
  critical_point_module::critpoint(msg);
  return msg == "No errors";
}

void BM_calc_phaseenv_methane_propane(benchmark::State& state) {
  std::string msg;
  if (!setup_methane_propane(msg)) return state.SkipWithError(msg.c_str());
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
BENCHMARK(BM_calc_phaseenv_methane_propane)->Unit(benchmark::kMicrosecond);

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
