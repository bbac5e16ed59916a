// Per-call cost of water and steam properties through the flat C interface of
// libScriptBind.so (IF97, internal units), as a foreign-function caller sees it.
#define ENTHALPIX_SCRIPTBIND_NO_GAMMA
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "enthalpix/scriptbind.h"

namespace {

constexpr int kMsgLen = 80;
char msg[kMsgLen];
const int msg_len = kMsgLen;

bool ok() { return std::strncmp(msg, "No errors ", 10) == 0; }

void select_if97() {
  static bool done = false;
  if (done) return;
  setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_FLUIDS, 0);
  const int ncmp = 1, model_len = 4, cmp_len = 5, basis_len = 7, empty = 0, set_len = 2;
  const double cnc = 1.0;
  setfluid("IF97", &ncmp, "water", &cnc, msg, &model_len, &cmp_len, &msg_len);
  setunits("EX", "PerMass", "", "", msg, &set_len, &basis_len, &empty, &empty, &msg_len);
  done = ok();
}

// Enthalpy of compressed water and superheated steam at given P and T.
void BM_enthalpy_PT(benchmark::State& state) {
  select_if97();
  const int spec_len = 2;
  double p = 10.0, t = 20.0;
  const double ts[2] = {20.0, 300.0};
  int i = 0;
  for (auto _ : state) {
    t = ts[i++ & 1];
    benchmark::DoNotOptimize(enthalpy("PT", &p, &t, msg, &spec_len, &msg_len));
  }
  if (!ok()) state.SkipWithError("enthalpy at PT failed");
}
BENCHMARK(BM_enthalpy_PT);

// Temperature from P and h (backward equations of regions 1 and 2).
void BM_temperature_Ph(benchmark::State& state) {
  select_if97();
  const int spec_len = 2;
  double p = 10.0, h = 100.0;
  const double hs[2] = {100.0, 3000.0};
  int i = 0;
  for (auto _ : state) {
    h = hs[i++ & 1];
    benchmark::DoNotOptimize(temperature("Ph", &p, &h, msg, &spec_len, &msg_len));
  }
  if (!ok()) state.SkipWithError("temperature at Ph failed");
}
BENCHMARK(BM_temperature_Ph);

// The complete property set at given P and T.
void BM_allprops_PT(benchmark::State& state) {
  select_if97();
  const int spec_len = 2;
  double p = 10.0, t = 20.0;
  const double ts[2] = {20.0, 300.0};
  double P, T, v, d, h, s, u, q, x[20], y[20], cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa,
      gamma, eta, lambda;
  int i = 0;
  for (auto _ : state) {
    t = ts[i++ & 1];
    allprops("PT", &p, &t, &P, &T, &v, &d, &h, &s, &u, &q, x, y, &cv, &cp, &c, &alpha, &beta, &chi, &fi, &ksi, &psi,
             &zeta, &theta, &kappa, &gamma, &eta, &lambda, msg, &spec_len, &msg_len);
    benchmark::DoNotOptimize(h);
  }
  if (!ok()) state.SkipWithError("allprops at PT failed");
}
BENCHMARK(BM_allprops_PT);

// Cubix: selects a record by its fluids-table name (once per benchmark run).
bool select_cubix(const char* name, const double* fractions, int n) {
  setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_FLUIDS, 0);
  const int model_len = 5, cmp_len = 256, basis_len = 7, empty = 0, set_len = 2;
  char cmp[2 * 256];
  std::memset(cmp, ' ', sizeof cmp);
  std::memcpy(cmp, name, std::strlen(name));
  setfluid("Cubix", &n, cmp, fractions, msg, &model_len, &cmp_len, &msg_len);
  const bool selected = ok() || std::strncmp(msg, "Same fluid", 10) == 0;
  setunits("EX", "PerMass", "", "", msg, &set_len, &basis_len, &empty, &empty, &msg_len);
  return selected && ok();
}

// The complete property set at 10 bar, 426.85 degC: equimolar methanol+water vapour (one
// phase, above both critical temperatures) and propane gas.
void cubix_allprops_PT(benchmark::State& state, const char* name) {
  const double z[1] = {1.0};
  if (!select_cubix(name, z, 1)) {
    state.SkipWithError("selection failed");
    return;
  }
  const int spec_len = 2;
  double p = 10.0, t = 426.85;
  double P, T, v, d, h, s, u, q, x[20], y[20], cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa,
      gamma, eta, lambda;
  for (auto _ : state) {
    allprops("PT", &p, &t, &P, &T, &v, &d, &h, &s, &u, &q, x, y, &cv, &cp, &c, &alpha, &beta, &chi, &fi, &ksi, &psi,
             &zeta, &theta, &kappa, &gamma, &eta, &lambda, msg, &spec_len, &msg_len);
    benchmark::DoNotOptimize(h);
  }
  if (!ok()) state.SkipWithError(msg);
}
BENCHMARK_CAPTURE(cubix_allprops_PT, methanol_water, "methanol/water");
BENCHMARK_CAPTURE(cubix_allprops_PT, propane, "propane");

// One property of a two-phase request: the bubble pressure (Tq, q = 0) at T, and the
// enthalpy from (P, h) at the enthalpy of vapour fraction 0.5 at P, of equimolar
// methanol+water (80 degC; 1 bar) and propane (20 degC; 8 bar).
void cubix_pressure_Tq(benchmark::State& state, const char* name, double t) {
  const double z[1] = {1.0};
  if (!select_cubix(name, z, 1)) {
    state.SkipWithError("selection failed");
    return;
  }
  const int spec_len = 2;
  double q = 0.0;
  for (auto _ : state) benchmark::DoNotOptimize(pressure("Tq", &t, &q, msg, &spec_len, &msg_len));
  if (!ok()) state.SkipWithError(msg);
}
BENCHMARK_CAPTURE(cubix_pressure_Tq, methanol_water, "methanol/water", 80.0);
BENCHMARK_CAPTURE(cubix_pressure_Tq, propane, "propane", 20.0);

void cubix_enthalpy_Ph(benchmark::State& state, const char* name, double p) {
  const double z[1] = {1.0};
  if (!select_cubix(name, z, 1)) {
    state.SkipWithError("selection failed");
    return;
  }
  const int spec_len = 2;
  double half = 0.5;
  double h = enthalpy("Pq", &p, &half, msg, &spec_len, &msg_len);
  if (!ok()) {
    state.SkipWithError(msg);
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(enthalpy("Ph", &p, &h, msg, &spec_len, &msg_len));
  if (!ok()) state.SkipWithError(msg);
}
BENCHMARK_CAPTURE(cubix_enthalpy_Ph, methanol_water, "methanol/water", 1.0);
BENCHMARK_CAPTURE(cubix_enthalpy_Ph, propane, "propane", 8.0);

// freeCubix benzene/toluene 0.4/0.6 from its record with the caller's
// fractions, internal units (once per benchmark run).
bool select_freecubix() {
  setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_FLUIDS, 0);
  char cmp[2 * 256];
  std::memset(cmp, ' ', sizeof cmp);
  std::memcpy(cmp, "benzene+toluene", 15);
  std::memcpy(cmp + 256, "toluene", 7);
  const int ncmp = 2, model_len = 9, cmp_len = 256, basis_len = 7, empty = 0, set_len = 2;
  const double cnc[2] = {0.4, 0.6};
  setfluid("freeCubix", &ncmp, cmp, cnc, msg, &model_len, &cmp_len, &msg_len);
  const bool selected = ok() || std::strncmp(msg, "Same fluid", 10) == 0;
  setunits("EX", "PerMass", "", "", msg, &set_len, &basis_len, &empty, &empty, &msg_len);
  return selected && ok();
}

// freeCubix: the complete property set of a binary above its pseudo-critical
// temperature (one phase).
void BM_freecubix_allprops_PT(benchmark::State& state) {
  if (!select_freecubix()) {
    state.SkipWithError("selection failed");
    return;
  }
  const int spec_len = 2;
  double p = 30.0, t = 326.85;
  double P, T, v, d, h, s, u, q, x[20], y[20], cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa,
      gamma, eta, lambda;
  for (auto _ : state) {
    allprops("PT", &p, &t, &P, &T, &v, &d, &h, &s, &u, &q, x, y, &cv, &cp, &c, &alpha, &beta, &chi, &fi, &ksi, &psi,
             &zeta, &theta, &kappa, &gamma, &eta, &lambda, msg, &spec_len, &msg_len);
    benchmark::DoNotOptimize(h);
  }
  if (!ok()) state.SkipWithError(msg);
}
BENCHMARK(BM_freecubix_allprops_PT);

// PCP-SAFT: the complete property set of pure propane liquid at 20 bar, 26.85 degC
// (300 K), internal units.
void BM_pcpsaft_allprops_PT(benchmark::State& state) {
  setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_FLUIDS, 0);
  char cmp[256];
  std::memset(cmp, ' ', sizeof cmp);
  std::memcpy(cmp, "propane", 7);
  const int ncmp = 1, model_len = 8, cmp_len = 256, basis_len = 7, empty = 0, set_len = 2;
  const double cnc = 1.0;
  setfluid("PCP-SAFT", &ncmp, cmp, &cnc, msg, &model_len, &cmp_len, &msg_len);
  if (!ok() && std::strncmp(msg, "Same fluid", 10) != 0) {
    state.SkipWithError(msg);
    return;
  }
  setunits("EX", "PerMass", "", "", msg, &set_len, &basis_len, &empty, &empty, &msg_len);
  const int spec_len = 2;
  double p = 20.0, t = 26.85;
  double P, T, v, d, h, s, u, q, x[20], y[20], cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa,
      gamma, eta, lambda;
  for (auto _ : state) {
    allprops("PT", &p, &t, &P, &T, &v, &d, &h, &s, &u, &q, x, y, &cv, &cp, &c, &alpha, &beta, &chi, &fi, &ksi, &psi,
             &zeta, &theta, &kappa, &gamma, &eta, &lambda, msg, &spec_len, &msg_len);
    benchmark::DoNotOptimize(h);
  }
  if (!ok()) state.SkipWithError(msg);
}
BENCHMARK(BM_pcpsaft_allprops_PT);

// freeCubix: the bubble pressure at 100 degC.
void BM_freecubix_pressure_Tq(benchmark::State& state) {
  if (!select_freecubix()) {
    state.SkipWithError("selection failed");
    return;
  }
  const int spec_len = 2;
  double t = 100.0, q = 0.0;
  for (auto _ : state) benchmark::DoNotOptimize(pressure("Tq", &t, &q, msg, &spec_len, &msg_len));
  if (!ok()) state.SkipWithError(msg);
}
BENCHMARK(BM_freecubix_pressure_Tq);

// freeCubix: the temperature of a two-phase state from P and h (1.25 bar, the
// enthalpy of 106.85 degC there).
void BM_freecubix_temperature_Ph(benchmark::State& state) {
  if (!select_freecubix()) {
    state.SkipWithError("selection failed");
    return;
  }
  const int spec_len = 2;
  double p = 1.25, t = 106.85;
  double h = enthalpy("PT", &p, &t, msg, &spec_len, &msg_len);
  for (auto _ : state) benchmark::DoNotOptimize(temperature("Ph", &p, &h, msg, &spec_len, &msg_len));
  if (!ok()) state.SkipWithError(msg);
}
BENCHMARK(BM_freecubix_temperature_Ph);

}  // namespace
