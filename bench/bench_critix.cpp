// Per-call cost of the Critix model: the library's state procedure for one-phase states
// above the critical temperature by (T, v), (P, T) and its own coordinates (r, theta),
// and the full property set by (T, v) through the core.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "core/interface/base.hpp"
#include "core/interface/requests.hpp"
#include "critix/critix_library.hpp"

namespace {

struct Out {
  double T, P, v, u, h, s, q, cv, d[6];
};

// 16 one-phase states of water above Tc inside the range of the parameter set:
// T 650 to 690 K, density 200 to 420 kg/m3 (internal units: degrees Celsius, m3/kg).
std::array<std::array<double, 2>, 16> tv_states() {
  std::array<std::array<double, 2>, 16> s{};
  const double T[4] = {650.0, 660.0, 673.15, 690.0};
  const double rho[4] = {200.0, 280.0, 350.0, 420.0};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) s[static_cast<std::size_t>(4 * i + j)] = {T[i] - 273.15, 1.0 / rho[j]};
  return s;
}

bool setup() {
  setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_FLUIDS, 1);
  char msg[80];
  std::string name = "water";
  name.resize(256, ' ');
  cr_setfluid(name.data(), msg, name.size(), sizeof msg);
  return std::string_view(msg, 9) == "No errors";
}

bool call(const char* pair, double x, double y, Out& o) {
  char msg[80];
  cr_tmdprop(pair, &x, &y, &o.T, &o.P, &o.v, &o.u, &o.h, &o.s, &o.q, &o.cv, &o.d[0], &o.d[1], &o.d[2], &o.d[3],
             &o.d[4], &o.d[5], msg, 2, sizeof msg);
  return std::string_view(msg, 9) == "No errors";
}

void run_pair(benchmark::State& state, const char* pair, bool by_pt) {
  if (!setup()) {
    state.SkipWithError("water.cr not loaded");
    return;
  }
  auto states = tv_states();
  Out o{};
  if (by_pt) {
    // The same states given by (P, T).
    for (auto& st : states) {
      if (!call("Tv", st[0], st[1], o)) state.SkipWithError("Tv failed");
      st = {o.P, o.T};
    }
  }
  for (const auto& st : states)
    if (!call(pair, st[0], st[1], o)) {
      state.SkipWithError("request failed");
      return;
    }
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& st = states[i++ & 15];
    call(pair, st[0], st[1], o);
    benchmark::DoNotOptimize(o);
  }
}

void BM_cr_tmdprop_Tv(benchmark::State& state) { run_pair(state, "Tv", false); }
BENCHMARK(BM_cr_tmdprop_Tv);

void BM_cr_tmdprop_PT(benchmark::State& state) { run_pair(state, "PT", true); }
BENCHMARK(BM_cr_tmdprop_PT);

void BM_cr_tmdprop_rt(benchmark::State& state) {
  if (!setup()) {
    state.SkipWithError("water.cr not loaded");
    return;
  }
  Out o{};
  const double r[4] = {0.005, 0.02, 0.05, 0.1}, theta[4] = {-0.8, -0.2, 0.3, 0.9};
  std::size_t i = 0;
  for (auto _ : state) {
    const std::size_t k = i++ & 15;
    call("rt", r[k & 3], theta[k >> 2], o);
    benchmark::DoNotOptimize(o);
  }
}
BENCHMARK(BM_cr_tmdprop_rt);

// The full property set through the core: units, dispatch, adapter and derived quantities.
void BM_allprops_Tv_core(benchmark::State& state) {
  setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_FLUIDS, 1);
  char msg[80];
  const int one = 1;
  const double x1 = 1.0;
  std::fill(msg, msg + sizeof msg, ' ');
  enthalpix_base::setfluid("Critix", &one, "water", &x1, msg, 6, 5, sizeof msg);
  if (std::string_view(msg, 9) != "No errors" && std::string_view(msg, 10) != "Same fluid") {
    state.SkipWithError(std::string(msg, sizeof msg).c_str());
    return;
  }
  const auto states = tv_states();
  double v[26], x[20], y[20];
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& st = states[i++ & 15];
    enthalpix_main::allprops("Tv", &st[0], &st[1], &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], x, y,
                             &v[8], &v[9], &v[10], &v[11], &v[12], &v[13], &v[14], &v[15], &v[16], &v[17], &v[18],
                             &v[19], &v[20], &v[21], &v[22], msg, 2, sizeof msg);
    benchmark::DoNotOptimize(v[9]);
  }
  if (std::string_view(msg, 9) != "No errors") state.SkipWithError(std::string(msg, sizeof msg).c_str());
}
BENCHMARK(BM_allprops_Tv_core);

}  // namespace
