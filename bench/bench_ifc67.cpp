// IFC-67 water and steam: the property driver at (p, T) and the sub-region
// equations alone. Every benchmark cycles through 64 states, so that no
// evaluation cache answers.
#include <benchmark/benchmark.h>

#include <array>

#include "enthalpix/ifc67.h"

namespace {

struct State {
  double a, b;
};

// 64 states of one sub-region: P (bar) or v (m3/kg), then T (C).
std::array<State, 64> states(double a0, double a1, double t0, double t1) {
  std::array<State, 64> s{};
  for (int i = 0; i < 64; ++i) {
    const double f = (i % 8) / 7.0, g = (i / 8) / 7.0;
    s[i] = {a0 + f * (a1 - a0), t0 + g * (t1 - t0)};
  }
  return s;
}

const auto kLiquid = states(100.0, 900.0, 10.0, 300.0); // sub-region 1
const auto kSteam = states(0.05, 150.0, 360.0, 780.0);  // sub-region 2
const auto kNear = states(0.0016, 0.008, 380.0, 580.0); // sub-region 3 (v, T)

void driver(benchmark::State& st, const std::array<State, 64>& s) {
  double r[1];
  std::size_t i = 0;
  for (auto _ : st) {
    const State& x = s[i++ & 63];
    pwsftn(pwsrpt, &x.a, &x.b, "H.", r, 2);
    benchmark::DoNotOptimize(r[0]);
  }
}

// pwsftn with the pressure-enthalpy (or -entropy) finder for "T.", at the
// enthalpies (entropies) of the (p, T) states.
void inverse(benchmark::State& st, pws_finder finder, pws_function prop, const std::array<State, 64>& s) {
  std::array<State, 64> given{};
  for (int i = 0; i < 64; ++i) given[i] = {s[i].a, prop(&s[i].a, &s[i].b)};
  double r[1];
  std::size_t i = 0;
  for (auto _ : st) {
    const State& x = given[i++ & 63];
    pwsftn(finder, &x.a, &x.b, "T.", r, 2);
    benchmark::DoNotOptimize(r[0]);
  }
}

// Sub-region 3 states given by (p, h): pressures and enthalpies of (v, T) states.
double near_h(const double* v, const double* t) { return pws_d3(v, t); }

void BM_pwsftn_ph_t_subregion3(benchmark::State& st) {
  std::array<State, 64> given{};
  for (int i = 0; i < 64; ++i) given[i] = {pws_a3(&kNear[i].a, &kNear[i].b), near_h(&kNear[i].a, &kNear[i].b)};
  double r[1];
  std::size_t i = 0;
  for (auto _ : st) {
    const State& x = given[i++ & 63];
    pwsftn(pwsrph, &x.a, &x.b, "T.", r, 2);
    benchmark::DoNotOptimize(r[0]);
  }
}

void equation(benchmark::State& st, pws_function f, const std::array<State, 64>& s) {
  std::size_t i = 0;
  for (auto _ : st) {
    const State& x = s[i++ & 63];
    benchmark::DoNotOptimize(f(&x.a, &x.b));
  }
}

void BM_pwsftn_pt_h_subregion1(benchmark::State& st) { driver(st, kLiquid); }
void BM_pwsftn_pt_h_subregion2(benchmark::State& st) { driver(st, kSteam); }
void BM_pwsftn_ph_t_subregion1(benchmark::State& st) { inverse(st, pwsrph, pws_d1, kLiquid); }
void BM_pwsftn_ph_t_subregion2(benchmark::State& st) { inverse(st, pwsrph, pws_d2, kSteam); }
void BM_pwsftn_ps_t_subregion1(benchmark::State& st) { inverse(st, pwsrps, pws_e1, kLiquid); }
void BM_pwsftn_ps_t_subregion2(benchmark::State& st) { inverse(st, pwsrps, pws_e2, kSteam); }
void BM_pws_d1(benchmark::State& st) { equation(st, pws_d1, kLiquid); }
void BM_pws_d2(benchmark::State& st) { equation(st, pws_d2, kSteam); }
void BM_pws_a3(benchmark::State& st) { equation(st, pws_a3, kNear); }

}  // namespace

BENCHMARK(BM_pwsftn_pt_h_subregion1);
BENCHMARK(BM_pwsftn_pt_h_subregion2);
BENCHMARK(BM_pwsftn_ph_t_subregion1);
BENCHMARK(BM_pwsftn_ph_t_subregion2);
BENCHMARK(BM_pwsftn_ph_t_subregion3);
BENCHMARK(BM_pwsftn_ps_t_subregion1);
BENCHMARK(BM_pwsftn_ps_t_subregion2);
BENCHMARK(BM_pws_d1);
BENCHMARK(BM_pws_d2);
BENCHMARK(BM_pws_a3);
