#pragma once
// Request side of the water and steam library: validation of a request, region determination
// for every input pair, and evaluation of the wanted properties. Units inside: p MPa, T K,
// v m3/kg, h and u kJ/kg, s kJ/(kg K), x the vapour mass fraction.
#include <cstddef>
#include <string>
#include <string_view>

namespace if97 {

// A placed state: the region number and its two natural variables.
//   1, 2, 5: (p, T); 3: (v, T); 4: (x, T); 6: no region; 7: (T, h) state of the band
//   273.15 K..623.15 K with h <= 1400 kJ/kg (no answer); 0: (v, x) with v below v_crit.
struct State {
  int region = 6;
  double first = 0.0;
  double second = 0.0;
};

// ---------------------------------------------------------------- region determination
// getregion: names as passed (either case, either order), values in the library's units.
// A pair outside the eighteen leaves `out` untouched and returns false.
bool getregion(char name1, double value1, char name2, double value2, double eps, State& out);

// getregion, then a check that the placed state gives back both given values; a state that
// no finder placed, or placed off its given values, is solved for directly in each region
// (solve_direct). Returns false only for a pair outside the eighteen. The state may still be
// unplaced (region outside 1 to 5) when the given values fit no region.
bool place_state(char name1, double value1, char name2, double value2, double eps, State& out);
bool solve_direct(char name1, double value1, char name2, double value2, double eps, State& out);

State region_pt(double p, double T, double eps);
State region_pv(double p, double v, double eps);
State region_ph(double p, double h, double eps);
State region_ps(double p, double s, double eps);
State region_pu(double p, double u, double eps);
State region_px(double p, double x);
State region_tv(double T, double v, double eps);
State region_th(double T, double h, double eps);
State region_ts(double T, double s, double eps);
State region_tu(double T, double u, double eps);
State region_tx(double T, double x);
State region_vh(double v, double h, double eps);
State region_vs(double v, double s, double eps);
State region_vu(double v, double u, double eps);
State region_vx(double v, double x, double eps);
State region_hs(double h, double s, double eps);
State region_su(double s, double u, double eps);
State region_sx(double s, double x, double eps);

// One property across all regions, placed by region_pv (h_pv), region_tv (s_tv, u_tv) or
// region_ts (h_ts, u_ts); 0 when the state has no region.
double h_pv(double p, double v, double eps);
double s_tv(double T, double v, double eps);
double u_tv(double T, double v, double eps);
double h_ts(double T, double s, double eps);
double u_ts(double T, double s, double eps);

// ---------------------------------------------------------------- validation
// Each check returns the message: empty for success ("No errors" at the interface).
std::string checkinput(char name1, double value1, char name2, double value2, double tolerance,
                       std::string_view dependents);
std::string checknamesindependents(char name1, char name2);
std::string checkvaluesindependents(char name1, double value1, char name2, double value2,
                                    double tolerance);
std::string checkpropertiestocalculate(std::string_view dependents);

bool inrange_pt(double p, double T);
bool inrange_px(double p, double x);
bool inrange_tx(double T, double x);
bool inrange_pv(double p, double v);
bool inrange_ph(double p, double h);
bool inrange_ps(double p, double s);
bool inrange_pu(double p, double u);
bool inrange_vx(double v, double x, double tolerance);
bool inrange_sx(double s, double x, double tolerance);
bool inrange_tv(double T, double v, double tolerance);
bool inrange_th(double T, double h, double tolerance);
bool inrange_ts(double T, double s, double tolerance);
bool inrange_tu(double T, double u, double tolerance);
bool inrange_su(double s, double u, double tolerance);
bool inrange_hs(double h, double s, double tolerance);
bool inrange_vu(double v, double u, double tolerance);
bool inrange_vs(double v, double s, double tolerance);
bool inrange_vh(double v, double h, double tolerance);

// ---------------------------------------------------------------- evaluation
// The wanted properties, by code.
enum class Dep : unsigned char { p, t, v, h, s, u, x, cp, cv, w, ie, dv, tc, st, dc, invalid };

// Maps one item of a list (one or two characters, any case) to its code.
Dep dependent_code(std::string_view item);

// The items of a dependents list: characters up to "," or "."; the list ends at "." or at the
// end of the text, and a "," directly before the end is accepted. Calls item(view) for every
// item in order; item returns false to stop the walk.
template <class F>
void for_each_item(std::string_view list, F&& item) {
  std::size_t i = 0;
  const std::size_t n = list.size();
  if (n == 0 || list[0] == '.') return;
  for (;;) {
    const std::size_t start = i;
    while (i < n && list[i] != ',' && list[i] != '.') ++i;
    if (!item(list.substr(start, i - start))) return;
    if (i >= n || list[i] == '.') return;
    ++i;  // past the ","
    if (i >= n || list[i] == '.') return;
  }
}

// Evaluates every listed property into out[0..]; out receives exactly one value per item.
void calculate(int region, double x1, double x2, double tolerance, std::string_view dependents,
               double* output);
// The same for an already decoded list.
void calculate_codes(int region, double x1, double x2, double tolerance, const Dep* codes,
                     std::size_t count, double* output);
double evaluate(Dep code, int region, double x1, double x2, double tolerance);

// Per-property procedures (the cell of their code; -8888.8 where none).
double pressure(int region, double x1, double x2);
double temperature(int region, double T);
double volume(int region, double x1, double x2, double tolerance);
double enthalpy(int region, double x1, double x2, double tolerance);
double entropy(int region, double x1, double x2, double tolerance);
double internalenergy(int region, double x1, double x2, double tolerance);
double steamquality(int region, double x);
double specheatpress(int region, double x1, double x2, double tolerance);
double specheatvolume(int region, double x1, double x2);
double speedofsound(int region, double x1, double x2, double tolerance);
double isentropicexp(int region, double x1, double x2);
double dynviscosity(int region, double x1, double x2, double tolerance);
double thermalconduct(int region, double x1, double x2, double tolerance);
double surfacetension(int region, double T);
double dielectricconst(int region, double x1, double x2);

// ---------------------------------------------------------------- entry helpers
// A with A..Z mapped onto a..z.
inline char tolowerchar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// Converts a given value from the caller's units: "p" bar -> MPa, "t" degrees Celsius -> K.
double to_internal(char name, double value);

}  // namespace if97
