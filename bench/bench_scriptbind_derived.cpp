// The derived quantities of a state (alpha, beta, gamma, ksi, chi) through the flat C
// interface of libScriptBind.so, beside `pressure` and `allprops` of the same states:
// a derived quantity costs one evaluation of its state (plus the two saturated phases
// of a two-phase state), like the property set that holds it. EX unit set;
// alternating between two states so that no cache of the last state answers.
#define ENTHALPIX_SCRIPTBIND_NO_GAMMA
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "enthalpix/scriptbind.h"
#include "flat_select.hpp"

namespace {

using flat_bench::msg;
using flat_bench::msg_len;
using flat_bench::ok;

struct Case {
  const char* model;
  std::vector<std::string> names;
  std::vector<double> fractions;
  const char* spec;
  double a[2], b[2];  // two states, EX units
};

bool select(const Case& c) { return flat_bench::select(c.model, c.names, c.fractions); }

using Single = double(const char*, const double*, const double*, char*, const int*, const int*);

// The flat gamma, through the handle of libScriptBind.so (not the C library's gamma).
Single* flat_gamma() {
  static Single* fn = [] {
    void* h = dlopen("libScriptBind.so", RTLD_NOW | RTLD_NOLOAD);
    return h ? reinterpret_cast<Single*>(dlsym(h, "gamma")) : nullptr;
  }();
  return fn;
}

void single(benchmark::State& state, const Case& c, Single* fn) {
  if (fn == nullptr) fn = flat_gamma();
  if (fn == nullptr || !select(c)) {
    state.SkipWithError(msg);
    return;
  }
  const int spec_len = static_cast<int>(std::strlen(c.spec));
  int i = 0;
  bool good = true;
  for (auto _ : state) {
    const int k = i++ & 1;
    benchmark::DoNotOptimize(fn(c.spec, &c.a[k], &c.b[k], msg, &spec_len, &msg_len));
    good &= msg[0] == 'N';
  }
  if (!good || !ok()) state.SkipWithError(msg);
}

void all(benchmark::State& state, const Case& c) {
  if (!select(c)) {
    state.SkipWithError(msg);
    return;
  }
  const int spec_len = static_cast<int>(std::strlen(c.spec));
  double P, T, v, d, h, s, u, q, x[20], y[20], cv, cp, w, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa,
      gam, eta, lambda;
  int i = 0;
  bool good = true;
  for (auto _ : state) {
    const int k = i++ & 1;
    allprops(c.spec, &c.a[k], &c.b[k], &P, &T, &v, &d, &h, &s, &u, &q, x, y, &cv, &cp, &w, &alpha, &beta, &chi, &fi,
             &ksi, &psi, &zeta, &theta, &kappa, &gam, &eta, &lambda, msg, &spec_len, &msg_len);
    benchmark::DoNotOptimize(alpha);
    good &= msg[0] == 'N';
  }
  if (!good || !ok()) state.SkipWithError(msg);
}

// Liquid propane (PCP-SAFT, Kova) and the wet state of propane at 20 C.
const Case kPcpLiquid{"PCP-SAFT", {"propane"}, {1.0}, "PT", {20.0, 20.0}, {26.85, 36.85}};
const Case kPcpWet{"PCP-SAFT", {"propane"}, {1.0}, "Tq", {20.0, 25.0}, {0.5, 0.5}};
const Case kKovaLiquid{"Kova", {"propane"}, {1.0}, "PT", {20.0, 20.0}, {26.85, 36.85}};
const Case kKovaWet{"Kova", {"propane"}, {1.0}, "Tq", {20.0, 25.0}, {0.5, 0.5}};

#define DERIVED_BENCHES(tag, c)                          \
  BENCHMARK_CAPTURE(single, tag##_pressure, c, pressure); \
  BENCHMARK_CAPTURE(single, tag##_alpha, c, alpha);       \
  BENCHMARK_CAPTURE(single, tag##_beta, c, beta);         \
  BENCHMARK_CAPTURE(single, tag##_gamma, c, nullptr);     \
  BENCHMARK_CAPTURE(single, tag##_ksi, c, ksi);           \
  BENCHMARK_CAPTURE(single, tag##_chi, c, chi);           \
  BENCHMARK_CAPTURE(all, tag##_allprops, c);

DERIVED_BENCHES(pcpsaft_propane_liquid_PT, kPcpLiquid)
DERIVED_BENCHES(pcpsaft_propane_wet_Tq, kPcpWet)
DERIVED_BENCHES(kova_propane_liquid_PT, kKovaLiquid)
DERIVED_BENCHES(kova_propane_wet_Tq, kKovaWet)

}  // namespace
