// Generic transport model: viscosity and thermal conductivity (with their
// derivatives and the surface tension, all from one call) of a three-component
// natural-gas mixture at one dense-gas state.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "common/textfield.hpp"
#include "core/services/transport.hpp"

namespace {

void BM_TransportMixture(benchmark::State& state) {
  const std::array<std::string_view, 3> names{"methane", "ethane", "propane"};
  const std::array<double, 3> z{0.85, 0.10, 0.05};
  char msg[256];
  transportprop_module::transport_setfluid(names, z, msg, sizeof msg);
  if (common::ftrim(msg, sizeof msg) != "No errors") {
    state.SkipWithError(std::string(common::ftrim(msg, sizeof msg)).c_str());
    return;
  }
  double T = 280.0, v = 0.01;  // K, m3/kg (about 50 bar)
  double eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho, sigma;
  for (auto _ : state) {
    benchmark::DoNotOptimize(T);
    benchmark::DoNotOptimize(v);
    transportprop_module::transport_calcprop(T, v, eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho,
                                             sigma, msg, sizeof msg);
    benchmark::DoNotOptimize(eta);
    benchmark::DoNotOptimize(lambda);
  }
}
BENCHMARK(BM_TransportMixture);

}  // namespace
