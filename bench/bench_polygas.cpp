// Polygas in reduced units: the volume at a new (p, T) by v__p_t, then h__t_v there, for a
// Peng-Robinson gas (nitrogen's data) - the core of an enthalpy request at (p, T).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/interface/base.hpp"
#include "core/interface/requests.hpp"
#include "polygas/polygas.hpp"
#include "polygas/thermo/ideal_specific_heat.hpp"
#include "polygas/thermo/thermodynamics.hpp"

namespace {

bool load_nitrogen() {
  const std::vector<std::string> lines = {
      "Polygas gas data", "nitrogen", "N2", "molar mass", "28.014", "T", "126.2", "33.45669874", "0.29", "77.4",
      "0", "0", "5", "T", "3", "3", "2.746692326", "-1.632186673E-03 3.223478470E-06 -1.404859274E-09", "1 2 3"};
  ideal_specific_heat::state.errmsg = "No errors";
  int iline = 0;
  thermodynamics::read_param_thermodynamicsdb(lines, iline);
  thermodynamics::init_thermodynamics();
  return ideal_specific_heat::ok();
}

void BM_pr_h_at_pT(benchmark::State& state) {
  if (!load_nitrogen()) {
    state.SkipWithError("gas set-up failed");
    return;
  }
  // 1024 gas states, reduced: T from 3.3 to 7 (134 K to 284 K, above the critical
  // temperature), p from 0.03 to 3 (1 bar to 100 bar).
  std::array<std::array<double, 2>, 1024> pt;
  for (std::size_t i = 0; i < pt.size(); ++i) pt[i] = {0.03 + 2.97 * ((i * 37) % 1024) / 1024.0, 3.3 + 3.7 * i / 1024.0};
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& s = pt[i++ & 1023];
    const double v = thermodynamics::v__p_t(s[0], s[1]);
    benchmark::DoNotOptimize(thermodynamics::h__t_v(s[1], v));
  }
  if (!ideal_specific_heat::ok()) state.SkipWithError(ideal_specific_heat::state.errmsg.c_str());
}
BENCHMARK(BM_pr_h_at_pT);

// 1024 nitrogen states in SI: T from 134 K to 284 K (above the critical temperature), P
// from 1 bar to 100 bar, each different from the one before, so the entry never reuses
// its kept state.
std::array<std::array<double, 2>, 1024> si_states() {
  std::array<std::array<double, 2>, 1024> s;
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = {1e5 + 99e5 * ((i * 37) % 1024) / 1024.0, 134.0 + 150.0 * i / 1024.0};
  return s;
}

// The library's entry: h at "PT" by name, as the adapter calls it.
void BM_polygas_prop_h_PT(benchmark::State& state) {
  const auto pt = si_states();
  std::string gas = "nitrogen";
  gas.resize(256, ' ');
  char msg[256];
  auto h_at = [&](const std::array<double, 2>& s) {
    return polygas_prop(gas.data(), "PT", &s[0], &s[1], "h", msg, gas.size(), 2, 1, sizeof msg);
  };
  for (const auto& s : pt)
    if (h_at(s) == -8888.8) {
      state.SkipWithError(std::string(msg, sizeof msg).c_str());
      return;
    }
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(h_at(pt[i++ & 1023]));
}
BENCHMARK(BM_polygas_prop_h_PT);

// The same through the core: selection, units (bar, degrees Celsius), adapter, library.
void BM_calcprop_h_PT_core(benchmark::State& state) {
  char msg[256];
  const int one = 1;
  const double x1 = 1.0;
  std::fill(msg, msg + sizeof msg, ' ');
  enthalpix_base::setfluid("Polygas", &one, "nitrogen", &x1, msg, 7, 8, sizeof msg);
  if (std::string_view(msg, 9) != "No errors") {
    state.SkipWithError(std::string(msg, sizeof msg).c_str());
    return;
  }
  auto pt = si_states();
  for (auto& s : pt) s = {s[0] / 1e5, s[1] - 273.15};
  auto h_at = [&](const std::array<double, 2>& s) {
    return enthalpix_main::calcprop("h", "PT", &s[0], &s[1], msg, 1, 2, sizeof msg);
  };
  for (const auto& s : pt)
    if (h_at(s) == -8888.8) {
      state.SkipWithError(std::string(msg, sizeof msg).c_str());
      return;
    }
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(h_at(pt[i++ & 1023]));
}
BENCHMARK(BM_calcprop_h_PT_core);

}  // namespace
