// PCP-SAFT state solvers as the property requests call them: the T-P state of a
// binary in two phases (flash and both phase roots), of pure propane in the
// liquid (saturation test and one root), and pure propane at given P and h in
// two phases (saturation temperature, both saturated states, lever rule); and
// the library's property request "TP" of the binary in two phases (the state,
// the per-kg units and the mode-0 outputs).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "chainpolar/equilibrium/critical_point_module.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/entries/pcp_saft.hpp"
#include "chainpolar/states/range_module.hpp"
#include "chainpolar/states/tmdstate.hpp"

namespace {

using fluid_module::store;

// Propane (n = 1) or propane/n-butane (n = 2): m, sigma, eps/k, tmin, tmax, M of
// their ".saf" records, omega of their ".ext" records, k_ij of BIPs.mix; then
// the critical point and the range as the set-up finds them.
void load(int n) {
  const double m[2] = {2.0020, 2.3316}, sigma[2] = {3.6184, 3.7086}, eps[2] = {208.11, 222.88};
  const double om[2] = {0.153, 0.199}, tmin[2] = {147.9, 170.1}, tmax[2] = {1000, 1000};
  const double molmas[2] = {44.097, 58.124};
  store.n = n;
  for (int i = 0; i < n; ++i) {
    store.mseg[i] = m[i];
    store.sigma[i] = sigma[i];
    store.epsil[i] = eps[i];
    store.parat[i] = 0.12;
    store.z[i] = 1.0 / n;
    store.nhb_typ[i] = 0;
    store.dipole[i] = store.quapole[i] = 0;
    store.omega[i] = om[i];
    store.molmas[i] = molmas[i];
    store.tmin[i] = tmin[i];
    store.tmax[i] = tmax[i];
    for (int j = 0; j < n; ++j) store.del(i, j) = i == j ? 1 : 0;
  }
  store.k_ij(0, 1) = store.k_ij(1, 0) = n == 2 ? 0.003 : 0.0;
  store.is_assoc = store.is_polar = store.is_simp = false;
  store.is_dipole = store.is_quapole = store.is_quadip = false;
  std::string msg;
  critical_point_module::critpoint(msg);
  range_module::calc_ptrange(msg);
}

void BM_tp_ph_binary_two_phase(benchmark::State& state) {
  load(2);
  double T = 300, P = 5e5, v[3], u[3], h[3], s[3], q = 0, x[2], y[2];
  std::string msg;
  for (auto _ : state) {
    tmdstate::tp_ph(T, P, 0, v, u, h, s, q, x, y, msg);
    benchmark::DoNotOptimize(v[0]);
  }
  if (msg != "No errors" || !(q > 0 && q < 1)) state.SkipWithError("not a two-phase state");
}
BENCHMARK(BM_tp_ph_binary_two_phase);

void BM_tp_ph_propane_liquid(benchmark::State& state) {
  load(1);
  double T = 300, P = 20e5, v[3], u[3], h[3], s[3], q = 0, x[1], y[1];
  std::string msg;
  for (auto _ : state) {
    tmdstate::tp_ph(T, P, 0, v, u, h, s, q, x, y, msg);
    benchmark::DoNotOptimize(v[0]);
  }
  if (msg != "No errors" || q != 0) state.SkipWithError("not a liquid state");
}
BENCHMARK(BM_tp_ph_propane_liquid);

// The vapour at (T, P) and the liquid and vapour at (T, v) (the request "Td"):
// one-phase states whose phase is settled by their roots, without the
// saturation pressure.
void BM_tp_ph_propane_vapour(benchmark::State& state) {
  load(1);
  double T = 300, P = 5e5, v[3], u[3], h[3], s[3], q = 0, x[1], y[1];
  std::string msg;
  for (auto _ : state) {
    tmdstate::tp_ph(T, P, 0, v, u, h, s, q, x, y, msg);
    benchmark::DoNotOptimize(v[0]);
  }
  if (msg != "No errors" || q != 1) state.SkipWithError("not a vapour state");
}
BENCHMARK(BM_tp_ph_propane_vapour);

void BM_tv_propane(benchmark::State& state) {
  load(1);
  const double P0 = state.range(0) * 1e5;
  double T = 300, P = P0, v3[3], u3[3], h3[3], s3[3], q = 0, x[1], y[1];
  std::string msg;
  tmdstate::tp_ph(T, P, 0, v3, u3, h3, s3, q, x, y, msg);
  const double q0 = q;
  double v = v3[0], u = 0, h = 0, s = 0;
  for (auto _ : state) {
    tmdstate::tv(T, P, v, u, h, s, q, x, y, msg);
    benchmark::DoNotOptimize(P);
  }
  if (msg != "No errors" || q != q0 || !(std::fabs(P / P0 - 1) < 1e-8)) state.SkipWithError("not the state");
}
BENCHMARK(BM_tv_propane)->Arg(20)->Arg(5);  // liquid, vapour [bar]

void BM_ph_propane_two_phase(benchmark::State& state) {
  load(1);
  double T = 0, P = 10e5, v = 0, u = 0, h = -5000, s = 0, q = 0, x[1], y[1];
  std::string msg;
  for (auto _ : state) {
    tmdstate::ph(T, P, v, u, h, s, q, x, y, msg);
    benchmark::DoNotOptimize(T);
  }
  if (msg != "No errors" || !(q > 0 && q < 1)) state.SkipWithError("not a two-phase state");
}
BENCHMARK(BM_ph_propane_two_phase);

void BM_tmdprop_TP_binary_two_phase(benchmark::State& state) {
  load(2);
  double T = 0, P = 0, v = 0, u = 0, h = 0, s = 0, q = 0, cv = 0, d[6], x[20], y[20], lnphi[20];
  std::string msg;
  for (auto _ : state) {
    T = 300, P = 5e5;
    pcp_saft::tmdprop("TP    ", 0, T, P, v, u, h, s, q, cv, d[0], d[1], d[2], d[3], d[4], d[5], x, y, lnphi, msg);
    benchmark::DoNotOptimize(v);
  }
  if (msg != "No errors" || !(q > 0 && q < 1)) state.SkipWithError("not a two-phase state");
}
BENCHMARK(BM_tmdprop_TP_binary_two_phase);

}  // namespace
