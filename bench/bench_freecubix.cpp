// The freeCubix model in the calls a simulator makes: the (T, P) state of a
// benzene/toluene mixture in one phase above its pseudo-critical temperature,
// as a subcooled liquid (through the bubble point) and in two phases (bubble
// point, dew point and flash), and the bubble pressure alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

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

// propane, the shipped record's constants (the data-set units of the set-up).
void load_propane() {
  static double comp[16 * 10] = {}, pair[5 * 10 * 10] = {};
  const double c[13] = {11, 1, 96.65, 42.5, 0.153, 0.03136, 44.097, -106.74, 726.85, -4.224, 306.3, -158.6, 32.15};
  for (int k = 0; k < 13; ++k) comp[k] = c[k];
  int err = 0;
  set_fluid(4, comp, pair, 96.65, 42.5, 1, err);
  double tc, pc;
  calc_critpoint(tc, pc, err);
}

// Equal fractions of the given rows (the shipped records' constants), NRTL with
// a_ij = 0, the given k_ij (0.001 by default), alpha 0.3, the reference point the fractions' mean of
// the critical constants: a user's record as a simulator gets it.
void load_equimolar(const std::vector<std::array<double, 13>>& rows, double kij = 0.001) {
  static double comp[16 * 10], pair[5 * 10 * 10];
  std::fill(std::begin(comp), std::end(comp), 0.0);
  std::fill(std::begin(pair), std::end(pair), 0.0);
  const int n = static_cast<int>(rows.size());
  double tref = 0, pref = 0;
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 13; ++k) comp[16 * i + k] = rows[i][k];
    comp[16 * i + 1] = 1.0 / n;
    tref += rows[i][2] / n;
    pref += rows[i][3] / n;
    for (int j = 0; j < n; ++j) {
      if (i == j) continue;
      double* pc = pair + 5 * (i + 10 * j);
      pc[1] = kij;
      pc[2] = 0.3;
      pc[3] = 300;
      pc[4] = 1;
    }
  }
  double sum = 0;
  for (int i = 0; i < n - 1; ++i) sum += comp[16 * i + 1];
  comp[16 * (n - 1) + 1] = 1 - sum;
  int err = 0;
  set_fluid(4, comp, pair, tref, pref, n, err);
  double tc, pc;
  calc_critpoint(tc, pc, err);
}

// The first n of eight hydrocarbons (the shipped records' constants), equal
// fractions, ideal pairs (tau = 0, k_ij given as 1e-12 so that no estimate runs).
void load_hydrocarbons(int n) {
  const double c[8][13] = {
      {11, 0, 96.65, 42.5, 0.153, 0.03136, 44.097, -106.74, 726.85, -4.224, 306.3, -158.6, 32.15},   // propane
      {12, 0, 152.05, 38, 0.199, 0.03443, 58.124, -81.81, 726.85, 9.487, 331.3, -110.8, -2.822},     // n-butane
      {14, 0, 196.55, 33.7, 0.251, 0.03946, 72.151, -61.785, 726.85, -3.626, 487.3, -258, 53.05},    // n-pentane
      {16, 0, 234.35, 30.1, 0.299, 0.05104, 86.178, -44.775, 726.85, -4.413, 582, -311.9, 64.94},    // n-hexane
      {17, 0, 267.15, 27.4, 0.349, 0.04648, 100.205, -30.015, 726.85, -5.146, 676.2, -365.1, 76.58}, // n-heptane
      {18, 0, 295.65, 24.9, 0.398, 0.04464, 114.232, -17.19, 726.85, -6.096, 771.2, -419.5, 88.55},  // n-octane
      {21, 0, 289.05, 48.9, 0.212, 0.07019, 78.114, -20.16, 726.85, -33.92, 473.9, -301.7, 71.3},    // benzene
      {22, 0, 318.65, 41, 0.263, 0.03849, 92.141, -6.84, 726.85, -24.35, 512.5, -276.5, 49.11}};     // toluene
  std::vector<std::array<double, 13>> rows;
  for (int i = 0; i < n; ++i) std::copy(std::begin(c[i]), std::end(c[i]), rows.emplace_back().begin());
  load_equimolar(rows, 1e-12);
}

// Bubble pressure at 350 K of n hydrocarbons: its cost against the binary's.
void BM_bubblep_hydrocarbons_350K(benchmark::State& state) {
  load_hydrocarbons(static_cast<int>(state.range(0)));
  double y[10] = {}, p = 0;
  int st = 0;
  for (auto _ : state) {
    calc_bubblep(350, g.fluid.z.data(), y, p, st);
    benchmark::DoNotOptimize(p);
  }
  if (st != 0) state.SkipWithError("bubble point failed");
}

// The same where every call meets a new temperature (350 K and 351 K in turn), so
// that no component's kept vapour pressure serves the start estimate.
void BM_bubblep_hydrocarbons_new_T(benchmark::State& state) {
  load_hydrocarbons(static_cast<int>(state.range(0)));
  double y[10] = {}, p = 0;
  int st = 0;
  double T = 350;
  for (auto _ : state) {
    T = T == 350 ? 351 : 350;
    calc_bubblep(T, g.fluid.z.data(), y, p, st);
    benchmark::DoNotOptimize(p);
  }
  if (st != 0) state.SkipWithError("bubble point failed");
}

void run_tp(benchmark::State& state, double T, double P, void (*fluid)() = load) {
  fluid();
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

// Density at (T, P) of a pure fluid: the phase from the vapour pressure at T.
void BM_tp_propane_liquid_300K_50bar(benchmark::State& state) { run_tp(state, 300, 50e5, load_propane); }
void BM_tp_propane_vapour_300K_5bar(benchmark::State& state) { run_tp(state, 300, 5e5, load_propane); }
void BM_tp_propane_vapour_350K_20bar(benchmark::State& state) { run_tp(state, 350, 20e5, load_propane); }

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

const std::array<double, 13> kEthane = {10, 1, 32.25, 48.8, 0.099, 0.02669, 30.07, -135.72, 726.85, 5.409, 178.1, -69.38, 8.713};
const std::array<double, 13> kPropane = {11, 1, 96.65, 42.5, 0.153, 0.03136, 44.097, -106.74, 726.85, -4.224, 306.3, -158.6, 32.15};
const std::array<double, 13> kButane = {12, 1, 152.05, 38, 0.199, 0.03443, 58.124, -81.81, 726.85, 9.487, 331.3, -110.8, -2.822};
const std::array<double, 13> kPentane = {14, 1, 196.55, 33.7, 0.251, 0.03946, 72.151, -61.785, 726.85, -3.626, 487.3, -258, 53.05};
const std::array<double, 13> kHexane = {16, 1, 234.35, 30.1, 0.299, 0.05104, 86.178, -44.775, 726.85, -4.413, 582, -311.9, 64.94};
const std::array<double, 13> kHeptane = {17, 1, 267.15, 27.4, 0.349, 0.04648, 100.205, -30.015, 726.85, -5.146, 676.2, -365.1, 76.58};
const std::array<double, 13> kOctane = {18, 1, 295.65, 24.9, 0.398, 0.04464, 114.232, -17.19, 726.85, -6.096, 771.2, -419.5, 88.55};
const std::array<double, 13> kDecane = {19, 1, 344.55, 21.2, 0.489, 0.0451, 142.286, 4.815, 726.85, -7.913, 960.9, -528.8, 113.1};

// Bubble pressure at 7 temperatures over 0.2 to 0.8 of [tminmix, tcr], one per
// iteration in turn: the time per call of a wide-boiling mixture of 8 alkanes
// (ethane to n-decane, 317-436 K) against propane/n-butane's.
void run_bubblep_sweep(benchmark::State& state, const std::vector<std::array<double, 13>>& rows) {
  load_equimolar(rows);
  double Ts[7];
  for (int k = 0; k < 7; ++k) Ts[k] = g.fluid.tminmix + (0.2 + 0.1 * k) * (g.fluid.tcr - g.fluid.tminmix);
  double y[10] = {}, p = 0;
  int st = 0, k = 0, failed = 0;
  for (auto _ : state) {
    calc_bubblep(Ts[k], g.fluid.z.data(), y, p, st);
    failed += st != 0;
    k = (k + 1) % 7;
    benchmark::DoNotOptimize(p);
  }
  state.counters["failed"] = failed;
}
void BM_bubblep_sweep_propane_butane(benchmark::State& state) { run_bubblep_sweep(state, {kPropane, kButane}); }
void BM_bubblep_sweep_ethane_to_decane(benchmark::State& state) {
  run_bubblep_sweep(state, {kEthane, kPropane, kButane, kPentane, kHexane, kHeptane, kOctane, kDecane});
}

}  // namespace

BENCHMARK(BM_tp_one_phase_600K_30bar);
BENCHMARK(BM_tp_subcooled_liquid_380K_20bar);
BENCHMARK(BM_tp_two_phase_380K_1_25bar);
BENCHMARK(BM_tp_propane_liquid_300K_50bar);
BENCHMARK(BM_tp_propane_vapour_300K_5bar);
BENCHMARK(BM_tp_propane_vapour_350K_20bar);
BENCHMARK(BM_bubblep_380K);
BENCHMARK(BM_bubblep_hydrocarbons_350K)->Arg(2)->Arg(4)->Arg(8);
BENCHMARK(BM_bubblep_hydrocarbons_new_T)->Arg(2)->Arg(4)->Arg(8);
BENCHMARK(BM_bubblep_sweep_propane_butane);
BENCHMARK(BM_bubblep_sweep_ethane_to_decane);
