// Enthalpy through libScriptBind.so's flat interface (EX units): the shipped
// water table against IF97 itself, at (v, s), where IF97 iterates, and at (P, T),
// where it is explicit; temperature at (P, h) and (h, s), where IF97 has backward
// equations; 64 fixed single-phase states, half liquid and half vapour.
#define ENTHALPIX_SCRIPTBIND_NO_GAMMA
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "enthalpix/scriptbind.h"

namespace {

constexpr int kMsgLen = 80;
char msg[kMsgLen];
const int msg_len = kMsgLen;

bool ok() { return std::strncmp(msg, "No errors ", 10) == 0 || std::strncmp(msg, "Same fluid", 10) == 0; }

// The model in use: "IF97" or the table.
bool select(bool table) {
  setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_FLUIDS, 0);
  const int ncmp = 1, set_len = 2, basis_len = 7, empty = 0;
  const double cnc = 1.0;
  const std::string model = table ? "Tabulon" : "IF97";
  const std::string comp = table ? std::string(ENTHALPIX_BUILD_FLUIDS) + "/water_if97.tbl" : "water";
  const int model_len = static_cast<int>(model.size()), comp_len = static_cast<int>(comp.size());
  setfluid(model.c_str(), &ncmp, comp.c_str(), &cnc, msg, &model_len, &comp_len, &msg_len);
  if (!ok()) return false;
  setunits("EX", "PerMass", "", "", msg, &set_len, &basis_len, &empty, &empty, &msg_len);
  return ok();
}

struct Point {
  double p, t, v, s, h;  // bar, degrees Celsius, m3/kg, kJ/(kg K), kJ/kg
};

// IF97's own (v, s) of 32 liquid and 32 vapour states.
const std::vector<Point>& states() {
  static std::vector<Point> pts;
  if (!pts.empty()) return pts;
  select(false);
  const int two = 2;
  for (int i = 0; i < 64; ++i) {
    const bool liquid = i < 32;
    // The table's range ends at 350 deg C: vapour up to 346.85 deg C (620 K).
    const double T = liquid ? 110.0 + 220.0 * ((i % 32) / 8) / 3.0 : 110.0 + 236.85 * ((i % 32) / 8) / 3.0;
    const double q1 = 1.0;
    const double psat = pressure("Tq", &T, &q1, msg, &two, &msg_len);
    const double p = liquid ? 10.0 + 180.0 * (i % 8) / 7.0 : 0.6 + (0.8 * psat - 0.6) * (i % 8) / 7.0;
    const double v = specvolume("PT", &p, &T, msg, &two, &msg_len);
    const double s = entropy("PT", &p, &T, msg, &two, &msg_len);
    const double h = enthalpy("PT", &p, &T, msg, &two, &msg_len);
    pts.push_back({p, T, v, s, h});
  }
  return pts;
}

enum class Ask { vs, PT, Ph, hs };

void run(benchmark::State& state, bool table, Ask ask) {
  const auto& pts = states();
  if (!select(table)) {
    state.SkipWithError("model not selected");
    return;
  }
  const int two = 2;
  std::size_t i = 0;
  for (auto _ : state) {
    const Point& p = pts[i];
    switch (ask) {
      case Ask::vs: benchmark::DoNotOptimize(enthalpy("vs", &p.v, &p.s, msg, &two, &msg_len)); break;
      case Ask::PT: benchmark::DoNotOptimize(enthalpy("PT", &p.p, &p.t, msg, &two, &msg_len)); break;
      case Ask::Ph: benchmark::DoNotOptimize(temperature("Ph", &p.p, &p.h, msg, &two, &msg_len)); break;
      case Ask::hs: benchmark::DoNotOptimize(temperature("hs", &p.h, &p.s, msg, &two, &msg_len)); break;
    }
    if (++i == pts.size()) i = 0;
  }
  if (!ok()) state.SkipWithError(msg);
}

void BM_enthalpy_vs_table(benchmark::State& state) { run(state, true, Ask::vs); }
void BM_enthalpy_vs_if97(benchmark::State& state) { run(state, false, Ask::vs); }
void BM_enthalpy_PT_table(benchmark::State& state) { run(state, true, Ask::PT); }
void BM_enthalpy_PT_if97(benchmark::State& state) { run(state, false, Ask::PT); }
void BM_temperature_Ph_table(benchmark::State& state) { run(state, true, Ask::Ph); }
void BM_temperature_Ph_if97(benchmark::State& state) { run(state, false, Ask::Ph); }
void BM_temperature_hs_table(benchmark::State& state) { run(state, true, Ask::hs); }
void BM_temperature_hs_if97(benchmark::State& state) { run(state, false, Ask::hs); }
BENCHMARK(BM_enthalpy_vs_table);
BENCHMARK(BM_enthalpy_vs_if97);
BENCHMARK(BM_enthalpy_PT_table);
BENCHMARK(BM_enthalpy_PT_if97);
BENCHMARK(BM_temperature_Ph_table);
BENCHMARK(BM_temperature_Ph_if97);
BENCHMARK(BM_temperature_hs_table);
BENCHMARK(BM_temperature_hs_if97);

}  // namespace
