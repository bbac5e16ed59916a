// One representative request per model through the flat C interface of
// libScriptBind.so, as a foreign-function caller sees it: `enthalpy` at "PT" in
// the EX unit set (bar, degrees Celsius, kJ/kg), alternating between two
// temperatures so that no cache of the last state answers. IFC-67, which the
// core does not select, is timed through its own property driver.
#define ENTHALPIX_SCRIPTBIND_NO_GAMMA
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "enthalpix/ifc67.h"
#include "enthalpix/scriptbind.h"
#include "flat_select.hpp"

namespace {

using flat_bench::msg;
using flat_bench::msg_len;
using flat_bench::ok;

struct Case {
  const char* model;
  std::vector<std::string> names;  // fluids-table names, a record or a table path
  std::vector<double> fractions;
  double p;       // bar
  double t[2];    // degrees Celsius
};

// Selects the case's fluid in the EX unit set; false (and the text in msg) when
// the selection fails.
bool select(const Case& c) { return flat_bench::select(c.model, c.names, c.fractions); }

void enthalpy_PT(benchmark::State& state, const Case& c) {
  if (!select(c)) {
    state.SkipWithError(msg);
    return;
  }
  const int spec_len = 2;
  double p = c.p, t = c.t[0];
  int i = 0;
  bool good = true;
  for (auto _ : state) {
    t = c.t[i++ & 1];
    benchmark::DoNotOptimize(enthalpy("PT", &p, &t, msg, &spec_len, &msg_len));
    good &= msg[0] == 'N';
  }
  if (!good || !ok()) state.SkipWithError(msg);
}

const std::string kTable = std::string(ENTHALPIX_BUILD_FLUIDS) + "/water_if97.tbl";

// Steam at 10 bar for the water models (Critix near its critical point), a gas
// for the gas models, a one-phase mixture for the cubic mixture models, liquid
// propane for PCP-SAFT and an equimolar propane/n-butane liquid for its simplified
// variant (for a pure fluid the two give the same values).
const Case kIf97{"IF97", {"water"}, {1.0}, 10.0, {300.0, 310.0}};
const Case kKova{"Kova", {"water"}, {1.0}, 10.0, {300.0, 310.0}};
const Case kPolygas{"Polygas", {"nitrogen"}, {1.0}, 10.0, {25.0, 35.0}};
const Case kCritix{"Critix", {"water"}, {1.0}, 250.0, {385.0, 390.0}};
const Case kAerogen{"Aerogen", {"N2", "O2", "AR", "CO2", "CO", "H2"}, {0.70, 0.05, 0.01, 0.12, 0.08, 0.04},
                    1.0, {500.0, 510.0}};
const Case kCubix{"Cubix", {"methanol/water", "water"}, {0.3, 0.7}, 10.0, {426.85, 436.85}};
const Case kFreeCubix{"freeCubix", {"benzene+toluene", "toluene"}, {0.4, 0.6}, 30.0, {326.85, 336.85}};
const Case kPcpSaft{"PCP-SAFT", {"propane"}, {1.0}, 20.0, {26.85, 36.85}};
const Case kSPcpSaft{"sPCP-SAFT", {"propane", "n-butane"}, {0.5, 0.5}, 20.0, {26.85, 36.85}};
const Case kTabulon{"Tabulon", {kTable}, {1.0}, 10.0, {300.0, 310.0}};

BENCHMARK_CAPTURE(enthalpy_PT, if97_water_steam, kIf97);
BENCHMARK_CAPTURE(enthalpy_PT, kova_water_steam, kKova);
BENCHMARK_CAPTURE(enthalpy_PT, polygas_nitrogen, kPolygas);
BENCHMARK_CAPTURE(enthalpy_PT, critix_water_near_critical, kCritix);
BENCHMARK_CAPTURE(enthalpy_PT, aerogen_six_gases, kAerogen);
BENCHMARK_CAPTURE(enthalpy_PT, cubix_methanol_water_gas, kCubix);
BENCHMARK_CAPTURE(enthalpy_PT, freecubix_benzene_toluene, kFreeCubix);
BENCHMARK_CAPTURE(enthalpy_PT, pcpsaft_propane_liquid, kPcpSaft);
BENCHMARK_CAPTURE(enthalpy_PT, spcpsaft_propane_butane_liquid, kSPcpSaft);
BENCHMARK_CAPTURE(enthalpy_PT, tabulon_water_steam, kTabulon);

// IFC-67: enthalpy of steam at 10 bar through the property driver.
void BM_ifc67_enthalpy_PT(benchmark::State& state) {
  const double p = 10.0, ts[2] = {300.0, 310.0};
  double r[1];
  int i = 0;
  for (auto _ : state) {
    pwsftn(pwsrpt, &p, &ts[i++ & 1], "H.", r, 2);
    benchmark::DoNotOptimize(r[0]);
  }
}
BENCHMARK(BM_ifc67_enthalpy_PT);

}  // namespace
