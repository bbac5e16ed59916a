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

namespace {

constexpr int kMsgLen = 80;
char msg[kMsgLen];
const int msg_len = kMsgLen;

bool starts_with(const char* text) { return std::strncmp(msg, text, std::strlen(text)) == 0; }
bool ok() { return starts_with("No errors "); }

struct Case {
  const char* model;
  std::vector<std::string> names;
  std::vector<double> fractions;
  const char* spec;
  double a[2], b[2];  // two states, EX units
};

bool select(const Case& c) {
  setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_FLUIDS, 0);
  constexpr int kField = 256;
  std::string cmp;
  for (const std::string& n : c.names) {
    std::string f = n;
    f.resize(kField, ' ');
    cmp += f;
  }
  const int ncmp = static_cast<int>(c.names.size());
  const int model_len = static_cast<int>(std::strlen(c.model)), cmp_len = kField;
  const int basis_len = 7, empty = 0, set_len = 2;
  setfluid(c.model, &ncmp, cmp.data(), c.fractions.data(), msg, &model_len, &cmp_len, &msg_len);
  if (!ok() && !starts_with("Same fluid")) return false;
  setunits("EX", "PerMass", "", "", msg, &set_len, &basis_len, &empty, &empty, &msg_len);
  return ok();
}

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
