// Selecting a PCP-SAFT mixture of 5, 10 and 19 components (equal fractions)
// through the flat C interface of libScriptBind.so, as a caller meets it: the
// set-up finds every component's critical point and traces the mixture's phase
// envelope, whose Newton steps take the mole-number derivatives of ln phi
// (association and polar terms to second order in the composition). Every
// iteration selects anew (the caller's message is not "No errors", so the
// same-fluid shortcut does not answer).
#define ENTHALPIX_SCRIPTBIND_NO_GAMMA
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "enthalpix/scriptbind.h"

namespace {

constexpr int kMsgLen = 80;
char msg[kMsgLen];

// Water, three alcohols and ketones among them: association and a dipole.
const char* const kNames[] = {"water",    "methanol", "argon",          "n-hexane",        "isobutane",
                              "propylene", "carbon monoxide", "carbon dioxide", "toluene",   "benzene",
                              "propane",  "n-heptane", "nitrogen",      "ethanol",         "acetone",
                              "methane",  "n-butane", "cyclohexane",    "n-decane"};

void select_mixture(benchmark::State& state) {
  setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_FLUIDS, 0);
  const int ncmp = static_cast<int>(state.range(0));
  constexpr int kField = 256;
  std::string cmp;
  for (int i = 0; i < ncmp; ++i) {
    std::string f = kNames[i];
    f.resize(kField, ' ');
    cmp += f;
  }
  const std::vector<double> z(ncmp, 1.0 / ncmp);
  const char* model = "PCP-SAFT";
  const int model_len = 8, cmp_len = kField, msg_len = kMsgLen;
  for (auto _ : state) {
    std::memset(msg, ' ', kMsgLen);
    setfluid(model, &ncmp, cmp.data(), z.data(), msg, &model_len, &cmp_len, &msg_len);
  }
  if (std::strncmp(msg, "No errors ", 10) != 0) state.SkipWithError(msg);
}
BENCHMARK(select_mixture)->Arg(5)->Arg(10)->Arg(19)->Unit(benchmark::kMillisecond);

}  // namespace
