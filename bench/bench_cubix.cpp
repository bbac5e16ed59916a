// The Cubix equation of state in the inner loops of its solvers: the saturation
// pressure of a pure component, and the model bridge's fugacity coefficients of a
// four-component mixture without and with all derivatives; the (T, P) flash of a
// four-component mixture, the bubble pressure of 2, 4 and 8 hydrocarbons, and the
// set-up of a binary through the library entry.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "cubix/component_data.hpp"
#include "cubix/cubix_state.hpp"
#include "cubix/entry.hpp"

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

// Set-up records as the adapter passes them (degC, bar, cp scaled by 1e3, 1e6, 1e9),
// every pair NRTL with the given energies (cal/mol), alpha 0.3, 150 K, 20 bar, k = 0.
struct Records {
  int n = 0;
  std::vector<double> par = std::vector<double>(16 * 20, 0.0);
  std::vector<double> bin = std::vector<double>(5 * 20 * 20, 0.0);
  void add(std::string_view name, double x) {
    for (const auto& c : cubix_test::kComponents)
      if (c.name == name) {
        double* p = &par[16 * n];
        p[0] = n + 1;
        p[1] = x;
        p[2] = c.tc_k - 273.15;
        p[3] = c.pc_mpa * 10;
        p[4] = c.omega;
        p[5] = c.kappa1;
        p[6] = c.mw;
        p[7] = 0.45 * c.tc_k - 273.15;
        p[8] = 1000 - 273.15;
        p[9] = c.cp_a;
        p[10] = c.cp_b * 1e3;
        p[11] = c.cp_c * 1e6;
        p[12] = c.cp_d * 1e9;
        ++n;
      }
  }
  void pair(int i, int j, double aij, double aji, double alpha, double t, double p_bar) {
    bin[5 * (i + 20 * j)] = aij;
    bin[5 * (j + 20 * i)] = aji;
    for (int k : {5 * (i + 20 * j), 5 * (j + 20 * i)}) {
      bin[k + 2] = alpha;
      bin[k + 3] = t;
      bin[k + 4] = p_bar;
    }
  }
  int setup() {
    int code = 4, err = -1;
    cx3_setfluid(&code, par.data(), bin.data(), &n, &err);
    return err;
  }
};

// methane, ethane, propane, n-butane 0.4/0.3/0.2/0.1 with an ideal-solution gE.
int load_four() {
  Records r;
  r.add("methane", 0.4);
  r.add("ethane", 0.3);
  r.add("propane", 0.2);
  r.add("n-butane", 0.1);
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) r.pair(i, j, 0, 0, 0.3, 150, 20);
  return r.setup();
}

void BM_flash_4_250K_20bar(benchmark::State& state) {
  if (load_four() != 0) return state.SkipWithError("set-up failed");
  double x[4], y[4], beta = 0;
  int err = 0;
  for (auto _ : state) {
    cx_pt_flash::calc_pt_flash(250.0, 20e5, x, y, beta, err);
    benchmark::DoNotOptimize(beta);
  }
  if (err != 0) state.SkipWithError("flash failed");
}
BENCHMARK(BM_flash_4_250K_20bar);

int load_methanol_water() {
  Records r;
  r.add("methanol", 0.5);
  r.add("water", 0.5);
  r.pair(0, 1, -189.047, 792.804, 0.2999, 350.0, 5.0);
  return r.setup();
}

// cx3_tmdprop, pair code 1 (T, P), for methanol/water at a state given by the arguments.
void tmdprop_tp(benchmark::State& state, double T, double P, int (*load)()) {
  if (load() != 0) return state.SkipWithError("set-up failed");
  const int code = 1;
  double v = 0, u = 0, h = 0, s = 0, q = 0, cv = 0, a = 0, b = 0, c = 0, d = 0, e = 0, g = 0;
  double x[20], y[20], lnphi[20];
  int err = 0;
  for (auto _ : state) {
    double t = T, p = P;
    cx3_tmdprop(&code, &t, &p, &v, &u, &h, &s, &q, &cv, &a, &b, &c, &d, &e, &g, x, y, lnphi, &err);
    benchmark::DoNotOptimize(h);
  }
  if (err != 0) state.SkipWithError("tmdprop failed");
}
// One phase outside the flash box, two phases (the flash), one phase inside the box.
BENCHMARK_CAPTURE(tmdprop_tp, methanol_water_700K_10bar, 700.0, 10e5, load_methanol_water);
BENCHMARK_CAPTURE(tmdprop_tp, methanol_water_352K_1atm, 352.0, 101325.0, load_methanol_water);
BENCHMARK_CAPTURE(tmdprop_tp, methanol_water_300K_10bar, 300.0, 10e5, load_methanol_water);
BENCHMARK_CAPTURE(tmdprop_tp, four_250K_20bar, 250.0, 20e5, load_four);

// Bubble pressure at 300 K of hydrocarbon mixtures of 2, 4 and 8 components (ideal-
// solution gE, as load_four), to see how its cost grows with the number of components.
int load_hydrocarbons(int n) {
  static constexpr std::string_view kNames[8] = {"propane", "n-butane", "methane", "ethane",
                                                 "n-heptane", "benzene", "toluene", "carbon dioxide"};
  static constexpr double kZ2[2] = {0.6, 0.4}, kZ4[4] = {0.3, 0.2, 0.4, 0.1},
                          kZ8[8] = {0.3, 0.2, 0.02, 0.08, 0.1, 0.1, 0.15, 0.05};
  const double* z = n == 2 ? kZ2 : n == 4 ? kZ4 : kZ8;
  Records r;
  for (int i = 0; i < n; ++i) r.add(kNames[i], z[i]);
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) r.pair(i, j, 0, 0, 0.3, 150, 20);
  return r.setup();
}

void BM_bubble_p_hydrocarbons_300K(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (load_hydrocarbons(n) != 0) return state.SkipWithError("set-up failed");
  double y[20], P = 0;
  int err = 0;
  for (auto _ : state) {
    cx_phaseenv::calc_bubble_p(n, cx.fluid.z, 300.0, y, P, err);
    benchmark::DoNotOptimize(P);
  }
  if (err != 0) state.SkipWithError("bubble point failed");
}
BENCHMARK(BM_bubble_p_hydrocarbons_300K)->Arg(2)->Arg(4)->Arg(8);

void BM_setup_methanol_water(benchmark::State& state) {
  for (auto _ : state) {
    Records r;
    r.add("methanol", 0.5);
    r.add("water", 0.5);
    r.pair(0, 1, -189.047, 792.804, 0.2999, 350.0, 5.0);
    const int err = r.setup();
    if (err != 0) return state.SkipWithError("set-up failed");
  }
}
BENCHMARK(BM_setup_methanol_water)->Unit(benchmark::kMillisecond);

}  // namespace
