// The table search steps that run for every look-up: the kd-tree's n-nearest
// query and the phase check against the saturation outline.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "tabulon/checkph.hpp"
#include "tabulon/kdtree.hpp"

namespace {

// The 8 nearest of 10,000 nodes (a jittered grid, like a table zone's plane),
// sorted, cycling 64 query points.
void BM_kdtree2_n_nearest(benchmark::State& state) {
  std::mt19937 g(1);
  std::uniform_real_distribution<double> jitter(-0.003, 0.003), u(0.0, 1.0);
  std::vector<double> pts;
  for (int j = 0; j < 100; ++j)
    for (int i = 0; i < 100; ++i) pts.insert(pts.end(), {i / 99.0 + jitter(g), j / 99.0 + jitter(g)});
  kdtree2_module::kd_tree tree;
  kdtree2_module::kdtree2_create(pts.data(), 2, 10000, true, true, tree);
  std::vector<double> q(128);
  for (double& x : q) x = u(g);
  std::vector<kdtree2_module::kd_result> r(8);
  int k = 0;
  for (auto _ : state) {
    kdtree2_module::kdtree2_n_nearest(tree, &q[2 * k], 8, r);
    benchmark::DoNotOptimize(r.data());
    k = (k + 1) & 63;
  }
}
BENCHMARK(BM_kdtree2_n_nearest);

// checkphase at "ph" against a 300-record dome, cycling 64 states inside and
// outside it.
void BM_checkphase(benchmark::State& state) {
  auto& c = checkph::st;
  const int n = 300;
  c.c1 = n;
  c.c2 = 0;
  c.nps = 2 * n;
  c.sat.assign(2 * n, checkph::sat_record{});
  for (int k = 1; k <= n; ++k) {
    const double t = (k - 1.0) / (n - 1.0);
    const double p = 1e3 * std::pow(2.2e4, t);
    auto& r = c.sat[k - 1];
    r[0] = r[22] = p;
    r[4] = 4e5 + 1.6e6 * t;
    r[22 + 4] = 2.6e6 - 0.5e6 * t * t;
  }
  c.generation += 1;
  std::mt19937 g(2);
  std::uniform_real_distribution<double> lp(3.0, 7.3), h(2e5, 3e6);
  std::vector<double> xy(128);
  for (int i = 0; i < 64; ++i) {
    xy[2 * i] = std::pow(10.0, lp(g));
    xy[2 * i + 1] = h(g);
  }
  int k = 0;
  int phase = 0;
  checkph::checkphase("ph", xy.data(), phase);  // builds the outline once
  for (auto _ : state) {
    checkph::checkphase("ph", &xy[2 * k], phase);
    benchmark::DoNotOptimize(phase);
    k = (k + 1) & 63;
  }
}
BENCHMARK(BM_checkphase);

}  // namespace
