// Per-call cost of the core's requests for the model Kova in internal units (bar, degrees
// Celsius, kJ/kg): enthalpy from (P, T) and temperature from (P, h), through the adapter and
// libKova's real-fluid entry.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "core/interface/base.hpp"
#include "core/interface/requests.hpp"

namespace {

void check(benchmark::State& state, const char* msg, std::size_t len) {
  // The view takes its length from the caller, so the message needs no terminating NUL; the
  // std::string copy below supplies the one SkipWithError needs.
  const std::string_view m(msg, len);
  if (m.substr(0, 9) != "No errors") state.SkipWithError(std::string(m).c_str());
}

void select(const char* name) {
  char msg[80] = "No errors";
  const int one = 1;
  const double x = 1.0;
  // The trailing numbers are text lengths in argument order: 4 for "Kova", the length of name, 80
  // for msg.
  enthalpix_base::setfluid("Kova", &one, name, &x, msg, 4, std::string_view(name).size(), sizeof msg);
}

// The fluid is selected once, before timing, and the requests carry only the state. The message is
// checked after the loop, so it reflects the last call and string work stays out of the timing.
void enthalpy_pt(benchmark::State& state, const char* fluid, double P, double T) {
  select(fluid);
  char msg[80];
  for (auto _ : state) benchmark::DoNotOptimize(enthalpix_main::enthalpy("PT", &P, &T, msg, 2, sizeof msg));
  check(state, msg, sizeof msg);
}

void temperature_ph(benchmark::State& state, double P, double T) {
  select("water");
  char msg[80];
  // Enthalpy is computed once outside the timed loop, so the (P, h) pair matches the state given
  // by P and T.
  const double h = enthalpix_main::enthalpy("PT", &P, &T, msg, 2, sizeof msg);
  for (auto _ : state) benchmark::DoNotOptimize(enthalpix_main::temperature("Ph", &P, &h, msg, 2, sizeof msg));
  check(state, msg, sizeof msg);
}

// Water boils near 180 degrees Celsius at 10 bar, so 50 is liquid and 300 vapour.
void BM_kova_water_PT_h_10bar_50C(benchmark::State& s) { enthalpy_pt(s, "water", 10.0, 50.0); }
void BM_kova_water_PT_h_10bar_300C(benchmark::State& s) { enthalpy_pt(s, "water", 10.0, 300.0); }
void BM_kova_R22_PT_h_5bar_20C(benchmark::State& s) { enthalpy_pt(s, "R22", 5.0, 20.0); }
void BM_kova_water_Ph_T_10bar_50C(benchmark::State& s) { temperature_ph(s, 10.0, 50.0); }
void BM_kova_water_Ph_T_10bar_300C(benchmark::State& s) { temperature_ph(s, 10.0, 300.0); }
BENCHMARK(BM_kova_water_PT_h_10bar_50C);
BENCHMARK(BM_kova_water_PT_h_10bar_300C);
BENCHMARK(BM_kova_R22_PT_h_5bar_20C);
BENCHMARK(BM_kova_water_Ph_T_10bar_50C);
BENCHMARK(BM_kova_water_Ph_T_10bar_300C);

}  // namespace
