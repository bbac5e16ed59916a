// Per-call cost of the property requests for water and steam (IF97) through the
// core's request interface: one named property, the full property set, and a
// derived single quantity.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "core/interface/base.hpp"
#include "core/interface/requests.hpp"

namespace {

// A benchmark that measured a failing request would time the error path.
void check(benchmark::State& state, const char* msg, std::size_t len) {
  const std::string_view m(msg, len);
  if (m.substr(0, 9) != "No errors") state.SkipWithError(std::string(m).c_str());
}

void select_water() {
  char msg[80];
  const int one = 1;
  const double x = 1.0;
  enthalpix_base::setfluid("IF97", &one, "water", &x, msg, 4, 5, sizeof msg);
}

void BM_calcprop_cp_region1(benchmark::State& state) {
  select_water();
  const double P = 30.0, T = 26.85;
  char msg[80];
  for (auto _ : state) benchmark::DoNotOptimize(enthalpix_main::calcprop("cp", "PT", &P, &T, msg, 2, 2, sizeof msg));
  check(state, msg, sizeof msg);
}
BENCHMARK(BM_calcprop_cp_region1);

void BM_allprops_region2(benchmark::State& state) {
  select_water();
  const double P = 300.0, T = 426.85;
  double v[26], x[20], y[20];
  char msg[80];
  for (auto _ : state) {
    enthalpix_main::allprops("PT", &P, &T, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], x, y, &v[8], &v[9],
                             &v[10], &v[11], &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18], &v[19], &v[20],
                             &v[21], &v[22], msg, 2, sizeof msg);
    benchmark::DoNotOptimize(v[9]);
  }
  check(state, msg, sizeof msg);
}
BENCHMARK(BM_allprops_region2);

void BM_soundspeed_Ph(benchmark::State& state) {
  select_water();
  const double P = 50.0, h = 3000.0;
  char msg[80];
  for (auto _ : state) benchmark::DoNotOptimize(enthalpix_main::soundspeed("Ph", &P, &h, msg, 2, sizeof msg));
  check(state, msg, sizeof msg);
}
BENCHMARK(BM_soundspeed_Ph);

}  // namespace
