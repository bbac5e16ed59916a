// PCP-SAFT one-phase requests through the core in internal units (bar, degrees
// Celsius, kg/m3): pressure at (T, d) and density at (P, T) of pure propane,
// and the ln fugacity coefficients at (P, T) of methane/propane. Each row
// alternates between two states so that nothing kept from the last call answers
// it.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/interface/base.hpp"
#include "core/interface/requests.hpp"

namespace {

constexpr std::size_t kField = 256;

bool ok(const char *msg) { return std::string_view(msg, 9) == "No errors"; }

// The message field is blank-padded to its length, not terminated: its text for
// reports.
std::string text(const char *msg, std::size_t len) {
  std::string_view s(msg, len);
  return std::string(s.substr(0, s.find_last_not_of(' ') + 1));
}

// Selects the fluid; false (and the message in msg) when the selection fails.
bool select(const std::vector<std::string> &names, const std::vector<double> &fractions, char *msg,
            std::size_t msg_len) {
  std::string cmp;
  for (const std::string &n : names) {
    std::string f = n;
    f.resize(kField, ' ');
    cmp += f;
  }
  const int n = static_cast<int>(names.size());
  enthalpix_base::setfluid("PCP-SAFT", &n, cmp.data(), fractions.data(), msg, 8, kField, msg_len);
  return ok(msg) || std::string_view(msg, 10) == "Same fluid";
}

const double kT[2] = {26.85, 36.85};  // degrees Celsius

// Pure propane: pressure at (T, d) with d the density at P [bar] and each T.
void pressure_Td(benchmark::State &state, double P) {
  char msg[80];
  if (!select({"propane"}, {1.0}, msg, sizeof msg)) return state.SkipWithError(text(msg, sizeof msg).c_str());
  double d[2];
  for (int k = 0; k < 2; ++k) d[k] = enthalpix_main::density("PT", &P, &kT[k], msg, 2, sizeof msg);
  int i = 0;
  for (auto _ : state) {
    const int k = i++ & 1;
    benchmark::DoNotOptimize(enthalpix_main::pressure("Td", &kT[k], &d[k], msg, 2, sizeof msg));
  }
  if (!ok(msg)) state.SkipWithError(text(msg, sizeof msg).c_str());
}
BENCHMARK_CAPTURE(pressure_Td, propane_liquid_20bar, 20.0);
BENCHMARK_CAPTURE(pressure_Td, propane_vapour_5bar, 5.0);

void density_PT(benchmark::State &state, double P) {
  char msg[80];
  if (!select({"propane"}, {1.0}, msg, sizeof msg)) return state.SkipWithError(text(msg, sizeof msg).c_str());
  int i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(enthalpix_main::density("PT", &P, &kT[i++ & 1], msg, 2, sizeof msg));
  if (!ok(msg)) state.SkipWithError(text(msg, sizeof msg).c_str());
}
BENCHMARK_CAPTURE(density_PT, propane_liquid_20bar, 20.0);
BENCHMARK_CAPTURE(density_PT, propane_vapour_5bar, 5.0);

// Equimolar methane/propane at P [bar] and the temperatures t[0], t[1].
void fugacoef_PT(benchmark::State &state, double P, double t0, double t1) {
  char msg[80];
  if (!select({"methane", "propane"}, {0.5, 0.5}, msg, sizeof msg))
    return state.SkipWithError(text(msg, sizeof msg).c_str());
  const double t[2] = {t0, t1};
  double lnphi[20];
  int i = 0;
  for (auto _ : state) {
    enthalpix_main::fugacoef("PT", &P, &t[i++ & 1], lnphi, msg, 2, sizeof msg);
    benchmark::DoNotOptimize(lnphi[0]);
  }
  if (!ok(msg)) state.SkipWithError(text(msg, sizeof msg).c_str());
}
BENCHMARK_CAPTURE(fugacoef_PT, methane_propane_vapour_10bar, 10.0, 26.85, 36.85);
BENCHMARK_CAPTURE(fugacoef_PT, methane_propane_liquid_100bar, 100.0, -50.0, -40.0);
BENCHMARK_CAPTURE(fugacoef_PT, methane_propane_dense_100bar, 100.0, 76.85, 86.85);

}  // namespace
