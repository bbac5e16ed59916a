// The Cubix equation of state in the inner loops of its solvers: the saturation
// pressure of a pure component, and the model bridge's fugacity coefficients of a
// four-component mixture without and with all derivatives.
#include <benchmark/benchmark.h>

#include "cubix/cubix_eos.hpp"

namespace {

using cubix::cx;

// Component constants (K, Pa) of the RPP4 table and the Stryjek-Vera kappa1.
struct Comp {
  double tc, pc, omega, k1;
};
constexpr Comp kPropane{369.8, 4.25e6, 0.153, 0.03136};
constexpr Comp kMix[4] = {{512.6, 8.09e6, 0.556, -0.16816},   // methanol
                          {647.3, 22.12e6, 0.344, -0.06635},  // water
                          {508.1, 4.7e6, 0.304, -0.00888},    // acetone
                          {513.9, 6.14e6, 0.644, -0.03374}};  // ethanol

void load(const Comp* c, int n) {
  cx = cubix::State{};
  auto& f = cx.fluid;
  f.n = n;
  f.modelcode = 4;
  for (int i = 0; i < n; ++i) {
    f.tc[i] = c[i].tc;
    f.pc[i] = c[i].pc;
    f.omega[i] = c[i].omega;
    f.k1[i] = c[i].k1;
    f.tmin[i] = 0.4 * c[i].tc;
    f.mlb[i] = 12.428 * c[i].omega + 10.085;
    f.mub[i] = 1.2444 * c[i].omega + 3.3568;
    f.z[i] = 1.0 / n;
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (i != j) {
        f.tau[i][j] = (150.0 + 90 * i - 40 * j) / (1.98721 * 340);
        f.alfa[i][j] = 0.3;
        f.k_ij[i][j] = 0.1;
      }
}

void BM_psat_propane_300K(benchmark::State& state) {
  load(&kPropane, 1);
  double ps = 0;
  int err = 0;
  for (auto _ : state) {
    cx_saturation::calc_psat(0, 300.0, ps, err);
    benchmark::DoNotOptimize(ps);
  }
  if (err != 0) state.SkipWithError("calc_psat failed");
}
BENCHMARK(BM_psat_propane_300K);

void BM_psat_propane_355K_spinodal(benchmark::State& state) {
  load(&kPropane, 1);
  double ps = 0;
  int err = 0;
  for (auto _ : state) {
    cx_saturation::calc_psat(0, 355.0, ps, err);
    benchmark::DoNotOptimize(ps);
  }
  if (err != 0) state.SkipWithError("calc_psat failed");
}
BENCHMARK(BM_psat_propane_355K_spinodal);

void BM_fugacoeff_4(benchmark::State& state) {
  load(kMix, 4);
  const int mt = static_cast<int>(state.range(0));
  const double z[4] = {0.2, 0.4, 0.3, 0.1};
  double ln[4], dt[4], dp[4], dn[16];
  int ftype = 0, err = 0;
  for (auto _ : state) {
    cx_eos_bridge::fugacoeff(mt, 1, 4, z, 340.0, 1.0, ln, dt, dp, dn, ftype, err);
    benchmark::DoNotOptimize(ln);
  }
  if (err != 0) state.SkipWithError("fugacoeff failed");
}
BENCHMARK(BM_fugacoeff_4)->Arg(1)->Arg(6);

}  // namespace
