// Cost per call of the IAPWS-IF97 basic and backward equations. Each benchmark walks
// through a small set of states of its region, so that no result can be reused.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

#include "watersteam/if97_equations.hpp"

namespace {

struct State {
  double x;
  double y;
};

template <std::size_t N, class F>
void run(benchmark::State& st, const std::array<State, N>& states, F f) {
  std::size_t i = 0;
  for (auto _ : st) {
    const State& s = states[i];
    benchmark::DoNotOptimize(f(s.x, s.y));
    i = (i + 1 == N) ? 0 : i + 1;
  }
}

// (p [MPa], T [K]) in region 1.
constexpr std::array<State, 8> kRegion1{{{3, 300}, {80, 300}, {3, 500}, {0.1, 280},
                                         {10, 400}, {50, 600}, {20, 350}, {100, 620}}};
// (p [MPa], T [K]) in region 2.
constexpr std::array<State, 8> kRegion2{{{0.0035, 300}, {0.0035, 700}, {30, 700}, {1, 500},
                                         {5, 800}, {0.1, 400}, {60, 900}, {10, 1000}}};
// (v [m3/kg], T [K]) in region 3.
constexpr std::array<State, 8> kRegion3{{{0.002, 650}, {0.005, 650}, {0.002, 750}, {0.0015, 630},
                                         {0.003, 700}, {0.004, 800}, {0.0025, 660}, {0.0018, 720}}};
// (p [MPa], h [kJ/kg]) in subregions 2a, 2b, 2c.
constexpr std::array<State, 8> kRegion2ph{{{0.001, 3000}, {3, 3000}, {3, 4000}, {5, 3500},
                                           {5, 4000}, {25, 3500}, {40, 2700}, {60, 3200}}};

void BM_h1_pt(benchmark::State& st) { run(st, kRegion1, if97::h1_pt); }
void BM_h2_pt(benchmark::State& st) { run(st, kRegion2, if97::h2_pt); }
void BM_p3_vt(benchmark::State& st) { run(st, kRegion3, if97::p3_vt); }

// T(p, h) in region 2 with the release's choice of subregion.
double t2_ph(double p, double h) {
  if (p <= 4.0) return if97::t2a_ph(p, h);
  if (p <= 6.0 || h >= if97::hb2bc_p(p)) return if97::t2b_ph(p, h);
  return if97::t2c_ph(p, h);
}
void BM_t2_ph(benchmark::State& st) { run(st, kRegion2ph, t2_ph); }

BENCHMARK(BM_h1_pt);
BENCHMARK(BM_h2_pt);
BENCHMARK(BM_p3_vt);
BENCHMARK(BM_t2_ph);

}  // namespace
