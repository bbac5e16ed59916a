// The core's road from a request in internal units to libWaterSteam and back:
// the single-property dispatch and the all-properties dispatch with IF97 water,
// beside the bare library call they wrap.
#include <benchmark/benchmark.h>

#include <array>

#include "core/interface/base.hpp"
#include "core/interface/units.hpp"
#include "watersteam/if97_library.hpp"

namespace {

// The resolver finds if97_main among the executable's exports: keep it linked.
[[maybe_unused]] auto* const keep_if97_main = &if97_main;

void select_water() {
  char msg[80] = "No errors";
  const int n = 1;
  const double one = 1.0;
  enthalpix_base::setfluid("IF97", &n, "water", &one, msg, 4, 5, sizeof msg);
}

void BM_LibraryCall(benchmark::State& state) {
  const double p = 30, t = 26.85;
  double out = 0;
  char deps[80] = "h.";
  char msg[80];
  for (auto _ : state) {
    if97_main("p", &p, "t", &t, deps, &out, msg, 1, 1, sizeof deps, sizeof msg);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_LibraryCall);

void BM_CalculateEnthalpy(benchmark::State& state) {
  select_water();
  const double p = 30, t = 26.85;
  char msg[80];
  for (auto _ : state) {
    double h = enthalpix_base::calculate("PT", &p, &t, "h", msg, 2, 1, sizeof msg);
    benchmark::DoNotOptimize(h);
  }
}
BENCHMARK(BM_CalculateEnthalpy);

void BM_AllThermoPhys(benchmark::State& state) {
  select_water();
  const double p = 30, t = 26.85;
  double P, T, v, d, h, s, u, q, cv, D[6], eta, lambda, extra;
  std::array<double, 20> x{}, y{};
  char msg[80];
  for (auto _ : state) {
    enthalpix_base::allthermophys("PT", &p, &t, &P, &T, &v, &d, &h, &s, &u, &q, x.data(), y.data(), &cv, &D[0],
                                  &D[1], &D[2], &D[3], &D[4], &D[5], &eta, &lambda, &extra, msg, 2, sizeof msg);
    benchmark::DoNotOptimize(h);
  }
}
BENCHMARK(BM_AllThermoPhys);

void BM_ConversionPairOfASymbol(benchmark::State& state) {
  for (auto _ : state) {
    double c[2];
    enthalpix_units::getunitconvfact("dlambda_drho", c, 12);
    benchmark::DoNotOptimize(c[0]);
  }
}
BENCHMARK(BM_ConversionPairOfASymbol);

}  // namespace
