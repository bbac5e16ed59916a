// Per-call cost of an Aerogen mixture's enthalpy through the flat C interface of
// libScriptBind.so (internal units), a new temperature every call.
#define ENTHALPIX_SCRIPTBIND_NO_GAMMA
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "enthalpix/scriptbind.h"

namespace {

constexpr int kMsgLen = 80;
char msg[kMsgLen];
// The flat interface takes every length by address, so the buffer size needs an object of its own.
const int msg_len = kMsgLen;

bool ok() { return std::strncmp(msg, "No errors ", 10) == 0; }

// Packs the names into one string of blank-padded 32-character fields without separators; cmp_len
// gives that width, so the two must change together. n must match the length of both arrays.
bool select(const char* const* names, const double* x, int n) {
  setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_FLUIDS, 0);
  std::string cmp;
  for (int i = 0; i < n; ++i) {
    std::string f(names[i]);
    f.resize(32, ' ');
    cmp += f;
  }
  const int model_len = 7, cmp_len = 32, basis_len = 7, empty = 0, set_len = 2;
  setfluid("Aerogen", &n, cmp.data(), x, msg, &model_len, &cmp_len, &msg_len);
  // Tested before setunits, which gets the same msg buffer.
  if (!ok()) return false;
  setunits("EX", "PerMass", "", "", msg, &set_len, &basis_len, &empty, &empty, &msg_len);
  return ok();
}

void run(benchmark::State& state) {
  const int out_len = 1, spec_len = 2;
  const double p = 1.0;
  double t = 25.0;
  int i = 0;
  bool good = true;
  for (auto _ : state) {
    // Steps through 25, 26, ... 1024 and returns to 25 at i = 1000, so consecutive calls never
    // share a temperature.
    t = 25.0 + static_cast<double>(i++ % 1000);
    benchmark::DoNotOptimize(calcprop("h", "PT", &p, &t, msg, &out_len, &spec_len, &msg_len));
    // Each call reuses msg, so the test after the loop sees just the last one; this one-character
    // check keeps an earlier failure at little cost to the timing.
    good &= msg[0] == 'N';
  }
  if (!good || !ok()) state.SkipWithError("calcprop h at PT failed");
}

void BM_calcprop_aerogen_h_PT_dry(benchmark::State& state) {
  static const char* const names[] = {"nitrogen", "oxygen", "argon", "carbon dioxide", "carbon monoxide", "hydrogen"};
  static const double x[] = {0.70, 0.05, 0.01, 0.12, 0.08, 0.04};
  if (!select(names, x, 6)) {
    state.SkipWithError("setfluid failed");
    return;
  }
  run(state);
}
BENCHMARK(BM_calcprop_aerogen_h_PT_dry);

void BM_calcprop_aerogen_h_PT_water(benchmark::State& state) {
  static const char* const names[] = {"nitrogen", "oxygen", "argon", "carbon dioxide", "carbon monoxide", "hydrogen",
                                      "water"};
  // The dry fractions times 0.9 (0.70 becomes 0.63) plus 0.10 water, again summing to 1.
  static const double x[] = {0.63, 0.045, 0.009, 0.108, 0.072, 0.036, 0.10};
  if (!select(names, x, 7)) {
    state.SkipWithError("setfluid failed");
    return;
  }
  run(state);
}
BENCHMARK(BM_calcprop_aerogen_h_PT_water);

}  // namespace
