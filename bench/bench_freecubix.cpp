// The freeCubix model in the calls a simulator makes: the (T, P) state of a
// benzene/toluene mixture in one phase above its pseudo-critical temperature,
// as a subcooled liquid (through the bubble point) and in two phases (bubble
// point, dew point and flash), and the bubble pressure alone.
#include <benchmark/benchmark.h>

#include "freecubix/freecubix.hpp"

namespace {

using namespace freecubix;

// benzene/toluene 0.4/0.6 (components/constants.tsv, mixtures/prsv-kappa1.tsv,
// mixtures/wong-sandler-nrtl.tsv), in the data-set units of the set-up.
void load() {
  static double comp[16 * 10] = {}, pair[5 * 10 * 10] = {};
  const double c[2][13] = {
      {10, 0.4, 562.2 - 273.15, 48.9, 0.212, 0.07019, 78.114, 0.45 * 562.2 - 273.15, 1000 - 273.15, -33.92,
       4.739E-01 * 1e3, -3.017E-04 * 1e6, 7.130E-08 * 1e9},
      {11, 0.6, 591.8 - 273.15, 41.0, 0.263, 0.03849, 92.141, 0.45 * 591.8 - 273.15, 1000 - 273.15, -24.35,
       5.125E-01 * 1e3, -2.765E-04 * 1e6, 4.911E-08 * 1e9}};
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 13; ++k) comp[16 * i + k] = c[i][k];
  const double p12[5] = {111.116, 0.0180, 0.3033, 368.00, 5.0}, p21[5] = {-121.244, 0.0180, 0.3033, 368.00, 5.0};
  for (int k = 0; k < 5; ++k) {
    pair[k + 5 * (0 + 10 * 1)] = p12[k];
    pair[k + 5 * (1 + 10 * 0)] = p21[k];
  }
  int err = 0;
  set_fluid(4, comp, pair, 0.4 * 562.2 + 0.6 * 591.8 - 273.15, 0.4 * 48.9 + 0.6 * 41.0, 2, err);
  double tc, pc;
  calc_critpoint(tc, pc, err);
}

void run_tp(benchmark::State& state, double T, double P) {
  load();
  Sv s{};
  int st = 0;
  for (auto _ : state) {
    s[kT] = T;
    s[kP] = P;
    st = tp(s);
    benchmark::DoNotOptimize(s);
  }
  if (st != 0 && st != 28) state.SkipWithError("tp failed");
}

void BM_tp_one_phase_600K_30bar(benchmark::State& state) { run_tp(state, 600, 30e5); }
void BM_tp_subcooled_liquid_380K_20bar(benchmark::State& state) { run_tp(state, 380, 20e5); }
void BM_tp_two_phase_380K_1_25bar(benchmark::State& state) { run_tp(state, 380, 1.25e5); }

void BM_bubblep_380K(benchmark::State& state) {
  load();
  double y[10] = {}, p = 0;
  int st = 0;
  for (auto _ : state) {
    calc_bubblep(380, g.fluid.z.data(), y, p, st);
    benchmark::DoNotOptimize(p);
  }
  if (st != 0) state.SkipWithError("bubble point failed");
}

}  // namespace

BENCHMARK(BM_tp_one_phase_600K_30bar);
BENCHMARK(BM_tp_subcooled_liquid_380K_20bar);
BENCHMARK(BM_tp_two_phase_380K_1_25bar);
BENCHMARK(BM_bubblep_380K);
