// Per-call cost of the shipped water table (build/fluids/water_if97.tbl) through
// the library entry tbl_prop: enthalpy at (v, s), where the state's element is
// found and evaluated, and at (p, T), which adds a two-dimensional Newton
// inversion per call; 64 fixed single-phase states, half liquid and half vapour,
// taken in turn. A run over 4,096 random states shows the memory-bound cost, and
// the last two the same requests on a table over a wide range of ln P.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "tabulon/tabulon.hpp"
#include "watersteam/if97_equations.hpp"

namespace {

struct Point {
  double P, T, v, s;
};

char msg[80];

bool load() {
  static bool ok = [] {
    const std::string path = ENTHALPIX_BUILD_FLUIDS "/water_if97.tbl";
    tbl_usetable(path.c_str(), msg, path.size(), sizeof msg);
    return std::strncmp(msg, "No errors", 9) == 0;
  }();
  return ok;
}

Point point(double P, double T) {
  const bool liquid = P > if97::p4_t(T) * 1e6;
  const auto r = liquid ? if97::props1_pt(P * 1e-6, T) : if97::props2_pt(P * 1e-6, T);
  return {P, T, r.v, r.s * 1e3};
}

// 32 liquid states (1 to 19 MPa, 380 to 600 K) and 32 vapour states (0.06 MPa up
// to 0.8 Psat, 380 to 620 K).
const std::vector<Point>& fixed_states() {
  static const std::vector<Point> pts = [] {
    std::vector<Point> v;
    for (int i = 0; i < 32; ++i) v.push_back(point(1e6 + 18e6 * (i % 8) / 7.0, 380.0 + 220.0 * (i / 8) / 3.0));
    for (int i = 0; i < 32; ++i) {
      const double T = 380.0 + 240.0 * (i / 8) / 3.0, top = 0.8 * if97::p4_t(T) * 1e6;
      v.push_back(point(0.06e6 + (top - 0.06e6) * (i % 8) / 7.0, T));
    }
    return v;
  }();
  return pts;
}

const std::vector<Point>& random_states() {
  static const std::vector<Point> pts = [] {
    std::mt19937_64 g(12345);
    std::uniform_real_distribution<double> t(378.0, 618.0), f(0.05, 0.95);
    std::vector<Point> v;
    while (v.size() < 4096) {
      const double T = t(g), ps = if97::p4_t(T) * 1e6;
      const double P = (v.size() % 2) ? ps * 1.05 + f(g) * (19e6 - ps * 1.05)
                                      : 0.06e6 + f(g) * (0.95 * ps - 0.06e6);
      if (P > 19.5e6 || P < 0.055e6) continue;
      v.push_back(point(P, T));
    }
    return v;
  }();
  return pts;
}

void run(benchmark::State& state, const std::vector<Point>& pts, bool pt) {
  if (!load()) {
    state.SkipWithError("water table not loaded");
    return;
  }
  const std::size_t n = pts.size();
  std::size_t i = 0;
  double r = 0;
  for (auto _ : state) {
    const Point& p = pts[i];
    if (pt) {
      tbl_prop("pt", "h", &p.P, &p.T, &r, msg, 2, 1, sizeof msg);
    } else {
      tbl_prop("vs", "h", &p.v, &p.s, &r, msg, 2, 1, sizeof msg);
    }
    benchmark::DoNotOptimize(r);
    if (++i == n) i = 0;
  }
  if (std::strncmp(msg, "No errors", 9) != 0) state.SkipWithError(msg);
}

// A user's table over a wide ln P range (300 to 500 K, liquid to 5 MPa, vapour
// down to 3 kPa), written by the generator at the first use; 32 liquid states
// (0.5 to 4.5 MPa) and 32 vapour states (5 kPa up to 0.8 Psat) in turn.
bool load_wide() {
#ifndef ENTHALPIX_TABLEGEN
  return false;
#else
  static bool ok = [] {
    const std::string path = "/tmp/bench_tabulon_wide_" + std::to_string(static_cast<long>(::getpid())) + ".tbl";
    const std::string cmd = std::string("\"") + ENTHALPIX_TABLEGEN +
                            "\" --tmin 300 --tmax 500 --pmin-vapour 3000 --pmax-liquid 5e6 --output " + path +
                            " >/dev/null";
    if (std::system(cmd.c_str()) != 0) return false;
    tbl_usetable(path.c_str(), msg, path.size(), sizeof msg);
    std::remove(path.c_str());
    return std::strncmp(msg, "No errors", 9) == 0;
  }();
  return ok;
#endif
}

const std::vector<Point>& wide_states() {
  static const std::vector<Point> pts = [] {
    std::vector<Point> v;
    for (int i = 0; i < 32; ++i) v.push_back(point(0.5e6 + 4e6 * (i % 8) / 7.0, 305.0 + 190.0 * (i / 8) / 3.0));
    for (int i = 0; i < 32; ++i) {
      const double T = 305.0 + 190.0 * (i / 8) / 3.0, top = 0.8 * if97::p4_t(T) * 1e6;
      v.push_back(point(5e3 * std::pow(top / 5e3, (i % 8) / 7.0), T));
    }
    return v;
  }();
  return pts;
}

void run_wide(benchmark::State& state, bool pt) {
  if (!load_wide()) {
    state.SkipWithError("wide table not written or not loaded");
    return;
  }
  run(state, wide_states(), pt);
}

void BM_tbl_prop_h_vs(benchmark::State& state) { run(state, fixed_states(), false); }
void BM_tbl_prop_h_pt(benchmark::State& state) { run(state, fixed_states(), true); }
void BM_tbl_prop_h_vs_random4096(benchmark::State& state) { run(state, random_states(), false); }
void BM_tbl_prop_h_pt_random4096(benchmark::State& state) { run(state, random_states(), true); }
BENCHMARK(BM_tbl_prop_h_vs);
BENCHMARK(BM_tbl_prop_h_pt);
BENCHMARK(BM_tbl_prop_h_vs_random4096);
BENCHMARK(BM_tbl_prop_h_pt_random4096);
void BM_tbl_prop_h_vs_wide(benchmark::State& state) { run_wide(state, false); }
void BM_tbl_prop_h_pt_wide(benchmark::State& state) { run_wide(state, true); }
BENCHMARK(BM_tbl_prop_h_vs_wide);
BENCHMARK(BM_tbl_prop_h_pt_wide);

}  // namespace
