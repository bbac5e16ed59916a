// libKova's real-fluid entry propzz per call for water at 10 bar: the state from (T, P) and
// from (P, h), liquid (50 degrees Celsius) and vapour (300 degrees Celsius), with the
// derivative set the adapter asks for; and (T, P) at vapour states of R22, propane, sodium.
#include <benchmark/benchmark.h>

#include "kova/kova.hpp"

namespace {

struct Slots {
  double T = 0, P = 0, v = 0, u = 0, h = 0, s = 0, x = 0, cv = 0, lnphi = 0, dPdT = 0, dPdv = 0,
         d2PdT2 = 0, d2Pdv2 = 0, d2PdTdv = 0, dcvdT = 0;
  int run(int pair, int code = 10) {
    int err = 0;
    kova::propzz(T, P, v, u, h, s, x, cv, lnphi, dPdT, dPdv, d2PdT2, d2Pdv2, d2PdTdv, dcvdT, pair,
                 code, err);
    return err;
  }
};

void tp(benchmark::State& state, double T) {
  Slots sl;
  for (auto _ : state) {
    sl.T = T;
    sl.P = 1e6;
    if (sl.run(1) != 0) state.SkipWithError("(T, P) failed");
    benchmark::DoNotOptimize(sl.h);
  }
}

void ph(benchmark::State& state, double T) {
  Slots ref;
  ref.T = T;
  ref.P = 1e6;
  if (ref.run(1) != 0) state.SkipWithError("(T, P) failed");
  Slots sl;
  for (auto _ : state) {
    sl.P = 1e6;
    sl.h = ref.h;
    if (sl.run(9) != 0) state.SkipWithError("(P, h) failed");
    benchmark::DoNotOptimize(sl.T);
  }
}

void BM_water_TP_liquid_50C(benchmark::State& s) { tp(s, 323.15); }
void BM_water_TP_vapour_300C(benchmark::State& s) { tp(s, 573.15); }
void BM_water_Ph_liquid_50C(benchmark::State& s) { ph(s, 323.15); }
void BM_water_Ph_vapour_300C(benchmark::State& s) { ph(s, 573.15); }

BENCHMARK(BM_water_TP_liquid_50C);
BENCHMARK(BM_water_TP_vapour_300C);
BENCHMARK(BM_water_Ph_liquid_50C);
BENCHMARK(BM_water_Ph_vapour_300C);

// (T, P) at vapour states of closed-form substances: R22 at 5 bar and 20 degrees Celsius,
// propane at 5 bar and 50 degrees Celsius, sodium at 1 bar and 1400 K.
void tp_vapour(benchmark::State& state, int code, double T, double P) {
  Slots sl;
  for (auto _ : state) {
    sl.T = T;
    sl.P = P;
    if (sl.run(1, code) != 0) state.SkipWithError("(T, P) failed");
    benchmark::DoNotOptimize(sl.h);
  }
}
void BM_R22_TP_vapour(benchmark::State& s) { tp_vapour(s, 34, 293.15, 5e5); }
void BM_propane_TP_vapour(benchmark::State& s) { tp_vapour(s, 22, 323.15, 5e5); }
void BM_sodium_TP_vapour(benchmark::State& s) { tp_vapour(s, 40, 1400.0, 1e5); }
BENCHMARK(BM_R22_TP_vapour);
BENCHMARK(BM_propane_TP_vapour);
BENCHMARK(BM_sodium_TP_vapour);

}  // namespace
