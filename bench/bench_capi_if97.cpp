// Per-call cost of water and steam (IF97) through the public C interface of libEnthalpix,
// as a program linked against the library sees it, with libWaterSteam loaded beside it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "enthalpix/enthalpix.h"

namespace {

char msg[80];

bool ok() { return std::strncmp(msg, "No errors ", 10) == 0; }

void select_water() {
  static bool done = false;
  if (done) return;
  const int n = 1;
  const double one = 1.0;
  setfluid("IF97", &n, "water", &one, msg, 4, 5, sizeof msg);
  setunits("EX", "PerMass", "", "", msg, 2, 7, 0, 0, sizeof msg);
  done = ok();
}

// Enthalpy at given P and T: compressed water (100 bar, 20 C) and superheated steam
// (100 bar, 300 C) in turn.
void BM_enthalpy_PT(benchmark::State& state) {
  select_water();
  const double p = 100.0;
  const double ts[2] = {20.0, 300.0};
  int i = 0;
  for (auto _ : state) {
    const double t = ts[i++ & 1];
    benchmark::DoNotOptimize(enthalpy("PT", &p, &t, msg, 2, sizeof msg));
  }
  if (!ok()) state.SkipWithError("enthalpy at PT failed");
}
BENCHMARK(BM_enthalpy_PT);

// Temperature from P and h in regions 1 and 2.
void BM_temperature_Ph(benchmark::State& state) {
  select_water();
  const double p = 10.0;
  const double hs[2] = {100.0, 3000.0};
  int i = 0;
  for (auto _ : state) {
    const double h = hs[i++ & 1];
    benchmark::DoNotOptimize(temperature("Ph", &p, &h, msg, 2, sizeof msg));
  }
  if (!ok()) state.SkipWithError("temperature at Ph failed");
}
BENCHMARK(BM_temperature_Ph);

}  // namespace
