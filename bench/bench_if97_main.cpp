// libWaterSteam's entry if97_main per call: h at (p, T), T at (p, h) in regions 1, 2 and 3, and
// the adapter's complete property set at (p, T).
#include <benchmark/benchmark.h>

#include <cstring>

#include "watersteam/if97_library.hpp"

namespace {

// Calls if97_main the way the core's adapter does: one-letter names, an 80-character list and
// an 80-character message.
struct Request {
  char deps[80];
  char msg[80];
  double out[16];
  explicit Request(const char* list) {
    std::memset(deps, ' ', sizeof deps);
    std::memcpy(deps, list, std::strlen(list));
  }
  double run(char n1, double v1, char n2, double v2) {
    if97_main(&n1, &v1, &n2, &v2, deps, out, msg, 1, 1, sizeof deps, sizeof msg);
    return out[0];
  }
};

void run_bench(benchmark::State& state, const char* list, char n1, double v1, char n2, double v2) {
  Request r(list);
  for (auto _ : state) {
    benchmark::DoNotOptimize(v1);
    benchmark::DoNotOptimize(r.run(n1, v1, n2, v2));
  }
}

// Region 1: 30 bar, 26.85 degrees Celsius.
void BM_h_at_pT_region1(benchmark::State& s) { run_bench(s, "h.", 'p', 30.0, 't', 26.85); }
// T from (p, h): region 1 (30 bar, 115.33 kJ/kg), region 2 (50 bar, 3500 kJ/kg: backward
// equation 2b), region 3 (250 bar, 1863.43 kJ/kg).
void BM_T_at_ph_region1(benchmark::State& s) { run_bench(s, "t.", 'p', 30.0, 'h', 115.331273); }
void BM_T_at_ph_region2(benchmark::State& s) { run_bench(s, "t.", 'p', 50.0, 'h', 3500.0); }
void BM_T_at_ph_region3(benchmark::State& s) { run_bench(s, "t.", 'p', 250.0, 'h', 1863.43019); }
// The adapter's property set.
void BM_all_at_pT_region1(benchmark::State& s) {
  run_bench(s, "p,t,v,h,s,u,x,cv,dv,tc.", 'p', 30.0, 't', 26.85);
}
void BM_all_at_pT_region2(benchmark::State& s) {
  run_bench(s, "p,t,v,h,s,u,x,cv,dv,tc.", 'p', 0.035, 't', 426.85);
}

BENCHMARK(BM_h_at_pT_region1);
BENCHMARK(BM_T_at_ph_region1);
BENCHMARK(BM_T_at_ph_region2);
BENCHMARK(BM_T_at_ph_region3);
BENCHMARK(BM_all_at_pT_region1);
BENCHMARK(BM_all_at_pT_region2);

}  // namespace
