// Per-call cost of the Aerogen model's single-property entry: the enthalpy of a
// combustion-gas mixture at a new temperature every call, dry and with 10 % water
// (whose properties come from IF97 through the core's adapter).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "aerogen/aerogen.hpp"

namespace {

struct Mixture {
  std::string names;
  std::vector<double> x;
  int n = 0;
  Mixture(std::initializer_list<std::pair<const char*, double>> comps) {
    for (const auto& [name, frac] : comps) {
      std::string f(name);
      f.resize(8, ' ');
      names += f;
      x.push_back(frac);
      ++n;
    }
  }
};

void run(benchmark::State& state, const Mixture& m) {
  const double p = 1.0;
  double t = 25.0;
  int ierr = 0, bad = 0;
  int i = 0;
  for (auto _ : state) {
    t = 25.0 + static_cast<double>(i++ % 1000);  // degrees Celsius, a new one every call
    benchmark::DoNotOptimize(ag_prop("PT", &p, &t, &m.n, m.names.data(), m.x.data(), "h", &ierr, 2, 8, 1));
    bad |= ierr;
  }
  if (bad != 0) state.SkipWithError("ag_prop h at PT failed");
}

void BM_ag_prop_h_PT_dry(benchmark::State& state) {
  static const Mixture m{{"N2", 0.70}, {"O2", 0.05}, {"AR", 0.01}, {"CO2", 0.12}, {"CO", 0.08}, {"H2", 0.04}};
  run(state, m);
}
BENCHMARK(BM_ag_prop_h_PT_dry);

void BM_ag_prop_h_PT_water(benchmark::State& state) {
  static const Mixture m{{"N2", 0.63},  {"O2", 0.045}, {"AR", 0.009},    {"CO2", 0.108},
                         {"CO", 0.072}, {"H2", 0.036}, {"H2O(IF)", 0.10}};
  run(state, m);
}
BENCHMARK(BM_ag_prop_h_PT_water);

}  // namespace
