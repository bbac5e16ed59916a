// Polygas in reduced units: the volume at a new (p, T) by v__p_t, then h__t_v there, for a
// Peng-Robinson gas (nitrogen's data) - the core of an enthalpy request at (p, T).
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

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

}  // namespace
