// One answer per property whatever the route. The same property of the same state, asked by
// its single function, by calcprop with its long name and with its symbol (ScriptBind's flat
// interface and the core's C API of libEnthalpix), through allprops, allpropssat and
// alltransprops, answers the same number to round-off, or is refused with a message. A
// single request never answers -8888.8 with "No errors"; a property set does so only in the
// slots the user guide names as not computed (`documented_slot`).
//
// The program links no library of the suite: it opens libScriptBind.so privately and
// libEnthalpix.so with the model libraries globally, as test_same_answers.cpp does, so that
// both interfaces answer side by side.
//
// Disagreements that belong to a model library and are not mended yet stand in one list,
// `kKnownGaps`, each with its owner: a case there is reported, not failed, and a gap that no
// longer shows is reported so that its line can go.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "scriptbind/separate/loaded.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using namespace separate;

const std::string table_file = ENTHALPIX_BUILD_DIR "/fluids/water_if97.tbl";
constexpr int kMsg = 256;
constexpr int kName = 256;


// ---- the two interfaces ---------------------------------------------------------------------

// An answer: a value and the message beside it.
struct Answer {
  double value = NA;
  std::string msg;
  bool refused() const { return msg != "No errors"; }
};

// The complete property set, allpropssat's ten saturation values and alltransprops' seven.
struct Sets {
  std::array<double, 8> state{};  // P, T, v, d, h, s, u, q
  std::array<double, 15> rest{};  // cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, gamma, eta, lambda
  std::string msg;
};

// calcprop's names: the long name (a single function's) and the symbol of each quantity,
// and the place of the quantity in the property set (-1 where the set has none).
struct Name {
  std::string single, symbol;
  int state = -1, rest = -1, trans = -1;  // place in state, in rest, in alltransprops' seven
};
const std::vector<Name> kNames = {
    {"pressure", "p", 0},       {"temperature", "t", 1},   {"specvolume", "v", 2},    {"density", "d", 3},
    {"enthalpy", "h", 4},       {"entropy", "s", 5},       {"intenergy", "u", 6},     {"vaporqual", "q", 7},
    {"heatcapv", "cv", -1, 0},  {"heatcapp", "cp", -1, 1}, {"soundspeed", "c", -1, 2}, {"alpha", "alpha", -1, 3},
    {"beta", "beta", -1, 4},    {"chi", "chi", -1, 5},     {"fi", "fi", -1, 6},       {"ksi", "ksi", -1, 7},
    {"psi", "psi", -1, 8},      {"zeta", "zeta", -1, 9},   {"theta", "theta", -1, 10}, {"kappa", "kappa", -1, 11},
    {"gamma", "gamma", -1, 12}, {"viscosity", "eta", -1, 13, 0}, {"thermcond", "lambda", -1, 14, 3},
    {"surftens", "sigma", -1, -1, 6},
};
const std::vector<std::string> kRawDerivatives = {"dpdt", "dpdv", "d2pdt2", "d2pdv2", "d2pdtdv", "dcvdt"};

// What both interfaces offer, with the same C++ face.
class Road {
 public:
  virtual ~Road() = default;
  virtual std::string setfluid(const std::string& model, const std::vector<std::string>& names,
                               const std::vector<double>& fractions) = 0;
  virtual std::string setunits(const std::string& set) = 0;
  virtual Answer single(const std::string& fn, const std::string& spec, double in1, double in2) = 0;
  virtual Answer calcprop(const std::string& out, const std::string& spec, double in1, double in2) = 0;
  virtual Sets allprops(const std::string& spec, double in1, double in2) = 0;
  virtual Sets allpropssat(const std::string& spec, double in1, double in2) = 0;
  virtual Sets alltransprops(const std::string& spec, double in1, double in2) = 0;
};

std::string components(const std::vector<std::string>& names) {
  std::string cmp;
  for (const auto& n : names) cmp += padded(n, kName);
  return cmp;
}

// Lengths by address (ScriptBind) or by value (libEnthalpix).
template <class Len>
class RoadOf : public Road {
  static Len L(std::size_t n) { return static_cast<Len>(n); }
  template <class T>
  static auto A(T& v) {
    if constexpr (std::is_same_v<Len, int>)
      return &v;
    else
      return v;
  }
  using LenArg = std::conditional_t<std::is_same_v<Len, int>, const int*, std::size_t>;
  using SetfluidFn = void(const char*, const int*, const char*, const double*, char*, LenArg, LenArg, LenArg);
  using SetunitsFn = void(const char*, const char*, const char*, const char*, char*, LenArg, LenArg, LenArg, LenArg,
                          LenArg);
  using SingleFn = double(const char*, const double*, const double*, char*, LenArg, LenArg);
  using CalcpropFn = double(const char*, const char*, const double*, const double*, char*, LenArg, LenArg, LenArg);
  using AllpropsFn = void(const char*, const double*, const double*, double*, double*, double*, double*, double*,
                          double*, double*, double*, double*, double*, double*, double*, double*, double*, double*,
                          double*, double*, double*, double*, double*, double*, double*, double*, double*, double*,
                          char*, LenArg, LenArg);
  using AllpropssatFn = void(const char*, const double*, const double*, double*, double*, double*, double*, double*,
                             double*, double*, double*, double*, double*, double*, double*, double*, double*,
                             double*, double*, double*, double*, double*, double*, double*, double*, double*,
                             double*, double*, double*, double*, double*, double*, double*, double*, double*,
                             double*, double*, double*, char*, LenArg, LenArg);
  using AlltranspropsFn = void(const char*, const double*, const double*, double*, double*, double*, double*,
                               double*, double*, double*, char*, LenArg, LenArg);

 public:
  explicit RoadOf(void* h) : h_(h) {}

  std::string setfluid(const std::string& model, const std::vector<std::string>& names,
                       const std::vector<double>& fractions) override {
    std::string msg = padded("No errors", kMsg);
    const std::string cmp = components(names);
    const int n = static_cast<int>(names.size());
    Len lm = L(model.size()), lc = L(kName), lmsg = L(kMsg);
    symbol<SetfluidFn>(h_, "setfluid")(model.c_str(), &n, cmp.data(), fractions.data(), msg.data(), A(lm), A(lc),
                                       A(lmsg));
    const std::string m = trimmed(msg);
    return m == "Same fluid" ? "No errors" : m;
  }
  std::string setunits(const std::string& set) override {
    std::string msg(kMsg, ' ');
    const std::string basis = "PerMass";
    Len ls = L(set.size()), lb = L(basis.size()), l0 = L(0), lmsg = L(kMsg);
    symbol<SetunitsFn>(h_, "setunits")(set.c_str(), basis.c_str(), "", "", msg.data(), A(ls), A(lb), A(l0), A(l0),
                                       A(lmsg));
    return trimmed(msg);
  }
  Answer single(const std::string& fn, const std::string& spec, double in1, double in2) override {
    std::string msg(kMsg, ' ');
    Len ls = L(spec.size()), lmsg = L(kMsg);
    Answer a;
    // libEnthalpix exports its fundamental derivative as enthalpix_gamma (the C library has a gamma).
    auto* f = symbol<SingleFn>(h_, std::is_same_v<Len, int> || fn != "gamma" ? fn : "enthalpix_gamma");
    if (f == nullptr) {
      a.msg = "no function " + fn;
      return a;
    }
    a.value = f(spec.c_str(), &in1, &in2, msg.data(), A(ls), A(lmsg));
    a.msg = trimmed(msg);
    return a;
  }
  Answer calcprop(const std::string& out, const std::string& spec, double in1, double in2) override {
    std::string msg(kMsg, ' ');
    Len lo = L(out.size()), ls = L(spec.size()), lmsg = L(kMsg);
    Answer a;
    a.value = symbol<CalcpropFn>(h_, "calcprop")(out.c_str(), spec.c_str(), &in1, &in2, msg.data(), A(lo), A(ls),
                                                 A(lmsg));
    a.msg = trimmed(msg);
    return a;
  }
  Sets allprops(const std::string& spec, double in1, double in2) override {
    Sets p;
    std::string msg(kMsg, ' ');
    std::array<double, 20> x{}, y{};
    Len ls = L(spec.size()), lmsg = L(kMsg);
    auto& s = p.state;
    auto& r = p.rest;
    symbol<AllpropsFn>(h_, "allprops")(spec.c_str(), &in1, &in2, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6],
                                       &s[7], x.data(), y.data(), &r[0], &r[1], &r[2], &r[3], &r[4], &r[5], &r[6],
                                       &r[7], &r[8], &r[9], &r[10], &r[11], &r[12], &r[13], &r[14], msg.data(), A(ls),
                                       A(lmsg));
    p.msg = trimmed(msg);
    return p;
  }
  Sets allpropssat(const std::string& spec, double in1, double in2) override {
    Sets p;
    std::string msg(kMsg, ' ');
    std::array<double, 20> x{}, y{};
    std::array<double, 10> sat{};
    Len ls = L(spec.size()), lmsg = L(kMsg);
    auto& s = p.state;
    auto& r = p.rest;
    symbol<AllpropssatFn>(h_, "allpropssat")(
        spec.c_str(), &in1, &in2, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &s[7], x.data(), y.data(), &r[0],
        &r[1], &r[2], &r[3], &r[4], &r[5], &r[6], &r[7], &r[8], &r[9], &r[10], &r[11], &r[12], &r[13], &r[14], &sat[0],
        &sat[1], &sat[2], &sat[3], &sat[4], &sat[5], &sat[6], &sat[7], &sat[8], &sat[9], msg.data(), A(ls), A(lmsg));
    p.msg = trimmed(msg);
    return p;
  }
  Sets alltransprops(const std::string& spec, double in1, double in2) override {
    Sets p;
    std::string msg(kMsg, ' ');
    Len ls = L(spec.size()), lmsg = L(kMsg);
    auto& r = p.rest;
    symbol<AlltranspropsFn>(h_, "alltransprops")(spec.c_str(), &in1, &in2, &r[0], &r[1], &r[2], &r[3], &r[4], &r[5],
                                                 &r[6], msg.data(), A(ls), A(lmsg));
    p.msg = trimmed(msg);
    return p;
  }

 private:
  void* h_;
};

struct Suite {
  void* scriptbind = nullptr;
  void* core = nullptr;
  Suite() {
    scriptbind = open_lib("libScriptBind.so", RTLD_NOW | RTLD_LOCAL);
    core = open_lib("libEnthalpix.so", RTLD_NOW | RTLD_GLOBAL);
    for (const char* f : {"libWaterSteam.so", "libKova.so", "libCubix.so", "libChainPolar.so", "libPolygas.so",
                          "libCritix.so"})
      open_lib(f, RTLD_NOW | RTLD_GLOBAL);
  }
};

Suite& suite() {
  static Suite s;
  return s;
}

// ---- the grid ---------------------------------------------------------------------------------

struct State {
  const char* what;  // liquid, vapour, two-phase, saturated liquid, ...
  const char* spec;
  double in1, in2;  // EX units: bar, degrees Celsius, kJ/kg
};

struct Fluid {
  const char* label;
  const char* model;
  std::vector<std::string> names;
  std::vector<double> fractions;
  bool separate;  // a model of the separate build: the core's C API answers it too
  std::vector<State> states;
};

const std::vector<Fluid>& fluids() {
  static const std::vector<Fluid> f = {
      {"IF97 water", "IF97", {"water"}, {1.0}, true,
       {{"liquid", "PT", 10.0, 50.0}, {"liquid at 300 K", "PT", 1.0, 26.85}, {"vapour", "PT", 1.0, 200.0},
        {"two-phase", "Tq", 100.0, 0.5},
        {"saturated liquid", "Tq", 100.0, 0.0}, {"saturated vapour", "Tq", 100.0, 1.0},
        {"near 0 C", "PT", 1.0, 0.5}, {"near 1000 bar, 800 C", "PT", 990.0, 795.0}}},
      {"Kova propane", "Kova", {"propane"}, {1.0}, true,
       {{"liquid", "PT", 50.0, 20.0}, {"vapour", "PT", 5.0, 50.0}, {"two-phase", "Tq", 20.0, 0.3},
        {"saturated liquid", "Tq", 20.0, 0.0}, {"saturated vapour", "Tq", 20.0, 1.0},
        {"cold liquid", "PT", 10.0, -150.0}}},
      {"Kova air", "Kova", {"air"}, {1.0}, true, {{"gas", "PT", 1.0, 25.0}, {"hot gas", "PT", 100.0, 500.0}}},
      {"Kova moist air", "Kova", {"moist air"}, {0.01}, true,
       {{"unsaturated", "PT", 1.0, 30.0}, {"with condensate", "PT", 1.0, 5.0}}},
      {"Polygas nitrogen", "Polygas", {"nitrogen"}, {1.0}, true,
       {{"gas", "PT", 1.0, 25.0}, {"dense gas", "PT", 200.0, -100.0}}},
      {"Polygas carbon dioxide", "Polygas", {"carbon dioxide"}, {1.0}, true,
       {{"liquid", "PT", 100.0, 10.0}, {"two-phase", "Tq", 0.0, 0.4}, {"saturated liquid", "Tq", 0.0, 0.0},
        {"saturated vapour", "Tq", 0.0, 1.0}, {"gas", "PT", 20.0, 60.0}}},
      {"Critix water", "Critix", {"water"}, {1.0}, true,
       {{"dense", "PT", 260.0, 385.0}, {"gas", "PT", 230.0, 380.0}, {"two-phase", "Tq", 372.0, 0.4},
        {"saturated liquid", "Tq", 372.0, 0.0}, {"saturated vapour", "Tq", 372.0, 1.0}}},
      {"Cubix propane", "Cubix", {"propane"}, {1.0}, true,
       {{"liquid", "PT", 10.0, 20.0}, {"vapour", "PT", 1.0, 50.0}, {"two-phase", "Tq", 20.0, 0.3},
        {"saturated liquid", "Tq", 20.0, 0.0}, {"saturated vapour", "Tq", 20.0, 1.0}}},
      {"Cubix benzene/toluene", "Cubix", {"benzene+toluene", "toluene"}, {0.4, 0.6}, true,
       {{"liquid", "PT", 10.0, 60.0}, {"two-phase", "Tq", 110.0, 0.4}, {"vapour", "PT", 1.0, 200.0}}},
      {"freeCubix benzene/toluene", "freeCubix", {"benzene+toluene", "toluene"}, {0.4, 0.6}, false,
       {{"liquid", "PT", 10.0, 60.0}, {"two-phase", "Tq", 110.0, 0.4}, {"vapour", "PT", 1.0, 200.0}}},
      {"PCP-SAFT propane", "PCP-SAFT", {"propane"}, {1.0}, true,
       {{"liquid", "PT", 20.0, 20.0}, {"vapour", "PT", 1.0, 50.0}, {"two-phase", "Tq", 0.0, 0.5},
        {"saturated liquid", "Tq", 0.0, 0.0}, {"saturated vapour", "Tq", 0.0, 1.0}}},
      {"PCP-SAFT methane/propane", "PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, true,
       {{"two-phase", "PT", 30.0, -20.0}, {"liquid", "PT", 100.0, -60.0}, {"vapour", "PT", 1.0, 50.0}}},
      {"sPCP-SAFT propane", "sPCP-SAFT", {"propane"}, {1.0}, true,
       {{"liquid", "PT", 20.0, 20.0}, {"two-phase", "Tq", 0.0, 0.5}, {"vapour", "PT", 1.0, 50.0}}},
      {"Aerogen air", "Aerogen", {"nitrogen", "oxygen", "argon", "water"}, {0.75, 0.2, 0.01, 0.04}, false,
       {{"gas", "PT", 2.0, 60.0}, {"dense gas", "PT", 100.0, 200.0}, {"hot gas", "PT", 1.0, 1500.0}}},
      {"Tabulon water table", "Tabulon", {table_file}, {1.0}, false,
       {{"liquid", "PT", 100.0, 150.0}, {"vapour", "PT", 5.0, 300.0}, {"two-phase", "Tq", 200.0, 0.4}}},
  };
  return f;
}

// ---- what the guide names as not computed -------------------------------------------------------

enum class Route { Single, CalcLong, CalcSymbol, CoreCalcLong, CoreCalcSymbol, Allprops, Allpropssat, Alltransprops };
const char* route_name(Route r) {
  switch (r) {
    case Route::Single: return "single function";
    case Route::CalcLong: return "calcprop (long name)";
    case Route::CalcSymbol: return "calcprop (symbol)";
    case Route::CoreCalcLong: return "core calcprop (long name)";
    case Route::CoreCalcSymbol: return "core calcprop (symbol)";
    case Route::Allprops: return "allprops";
    case Route::Allpropssat: return "allpropssat";
    case Route::Alltransprops: return "alltransprops";
  }
  return "";
}

bool is_two_phase(const State& s) {
  return (s.spec[1] == 'q' && s.in2 > 0.0 && s.in2 < 1.0) || std::string(s.what) == "two-phase";
}
bool is_mixture(const Fluid& f) { return f.names.size() > 1; }

// The slots of the property sets that docs/models.md and README.md name as not computed.
bool documented_slot(const Fluid& f, const State& s, const Name& n) {
  const std::string model = f.model, q = n.symbol;
  const bool derived = n.rest >= 1 && n.rest <= 12;  // cp ... gamma
  const bool two_phase = is_two_phase(s);
  // Viscosity and conductivity in allprops only from a model with its own (README).
  if ((q == "eta" || q == "lambda") && model != "IF97" && model != "Polygas" && model != "Aerogen" &&
      model != "Tabulon")
    return true;
  // IF97: no pressure derivatives; in two phases no cv, cp, c, viscosity, conductivity.
  if (model == "IF97" && derived && q != "cp" && q != "c") return true;
  if (model == "IF97" && two_phase && (q == "cv" || q == "cp" || q == "c" || q == "eta" || q == "lambda"))
    return true;
  // Two phases: a pure fluid has no cp, theta, kappa; a mixture none of the derived quantities, nor cv.
  if (two_phase && (q == "cp" || q == "theta" || q == "kappa")) return true;
  if (two_phase && is_mixture(f) && (derived || q == "cv")) return true;
  // Polygas and Tabulon in two phases: no viscosity and conductivity (their transport is of one phase).
  if ((model == "Polygas" || model == "Tabulon") && two_phase && (q == "eta" || q == "lambda")) return true;
  // Moist air: no heat capacities, speed of sound or derivatives but chi and fi, and no q.
  if (f.label == std::string("Kova moist air") && ((derived && q != "chi" && q != "fi") || q == "cv" || q == "q"))
    return true;
  // Ideal-gas air: no pressure derivatives (cv, chi and fi given), and no q in the sets.
  if (f.label == std::string("Kova air") && ((derived && q != "chi" && q != "fi") || q == "q")) return true;
  // IF97: no cv at a saturated state given by its quality.
  if (model == "IF97" && s.spec[1] == 'q' && (s.in2 == 0.0 || s.in2 == 1.0) && q == "cv") return true;
  return false;
}

// The quantities the guide says a state has no value of: every route refuses them with a
// message (a single request) or leaves -8888.8 in the set.
bool guide_says_none(const Fluid& f, const State& s, const Name& n) {
  const std::string model = f.model, q = n.symbol;
  const bool derived = n.rest >= 1 && n.rest <= 12;
  if (model == "IF97" && derived && q != "cp" && q != "c" && q != "chi" && q != "fi") return true;
  if (model == "IF97" && is_two_phase(s) && (q == "cv" || q == "cp" || q == "c" || q == "eta" || q == "lambda"))
    return true;
  if (is_two_phase(s) && (q == "cp" || q == "theta" || q == "kappa")) return true;
  if (is_two_phase(s) && is_mixture(f) && (q == "cv" || (derived && q != "chi" && q != "fi"))) return true;
  if (f.label == std::string("Kova moist air") && ((derived && q != "chi" && q != "fi") || q == "cv")) return true;
  if (f.label == std::string("Kova air") && derived && q != "chi" && q != "fi") return true;
  return false;
}

// ---- known gaps: disagreements owned by a model library, not mended yet ------------------------

struct Gap {
  const char* fluid;  // Fluid::label
  const char* state;  // State::what, or "*"
  const char* quantity;  // the single function's name, or "*"
  const char* route;  // route_name, or "*"
  const char* owner;
  const char* what;
};

const std::vector<Gap> kKnownGaps = {
};

struct Finding {
  std::string fluid, state, quantity, route, text;
};

bool matches(const char* pattern, const std::string& s) { return std::string(pattern) == "*" || s == pattern; }

const Gap* known_gap(const Finding& f) {
  for (const Gap& g : kKnownGaps)
    if (matches(g.fluid, f.fluid) && matches(g.state, f.state) && matches(g.quantity, f.quantity) &&
        matches(g.route, f.route))
      return &g;
  return nullptr;
}

bool same_value(double a, double b) {
  if (a == b) return true;
  return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

std::string show(const Answer& a) {
  return a.refused() ? "\"" + a.msg + "\"" : std::to_string(a.value) + " (" + a.msg + ")";
}

// ---- the test -----------------------------------------------------------------------------------

class Checker {
 public:
  void finding(const Fluid& f, const State& s, const std::string& quantity, Route r, const std::string& text) {
    Finding x{f.label, s.what, quantity, route_name(r), text};
    if (const Gap* g = known_gap(x)) {
      used_.insert(g);
      std::cout << "known gap (" << g->owner << "): " << f.label << ", " << s.what << ", " << quantity << " by "
                << route_name(r) << ": " << text << "\n";
      return;
    }
    ADD_FAILURE() << f.label << ", " << s.what << " (" << s.spec << " " << s.in1 << ", " << s.in2 << "): "
                  << quantity << " by " << route_name(r) << ": " << text;
  }
  // A route's answer against the single function's. calcprop evaluates the property set: where
  // the set refuses the state (a table's (T, q)) calcprop gives that refusal.
  void agree(const Fluid& f, const State& s, const Name& n, Route r, const Answer& single, const Answer& other,
             const std::string& set_refusal = "") {
    if (!other.refused() && other.value == NA) {
      finding(f, s, n.single, r, "-8888.8 with \"No errors\"");
      return;
    }
    if (!set_refusal.empty() && other.msg == set_refusal) return;
    if (single.refused() != other.refused() || (single.refused() && single.msg != other.msg) ||
        (!single.refused() && !same_value(single.value, other.value)))
      finding(f, s, n.single, r, show(other) + ", the single function " + show(single));
  }
  // A property set's slot against the single function's answer.
  void set_slot(const Fluid& f, const State& s, const Name& n, Route r, const Sets& set, double value,
                const Answer& single) {
    if (set.msg != "No errors") return;  // a refused set: its message says why
    if (value == NA) {
      if (!documented_slot(f, s, n)) finding(f, s, n.single, r, "-8888.8 with \"No errors\" in an undocumented slot");
      return;
    }
    if (single.refused() || !same_value(single.value, value))
      finding(f, s, n.single, r, std::to_string(value) + ", the single function " + show(single));
  }
  void report_unused() const {
    for (const Gap& g : kKnownGaps)
      if (used_.count(&g) == 0)
        std::cout << "known gap no longer seen (remove it from kKnownGaps): " << g.fluid << ", " << g.state << ", "
                  << g.quantity << " by " << g.route << "\n";
  }

 private:
  std::set<const Gap*> used_;
};

TEST(OneAnswerPerRoute, EveryModelEveryPropertyEveryRoute) {
  Suite& s = suite();
  RoadOf<int> flat(s.scriptbind);
  RoadOf<std::size_t> core(s.core);
  ASSERT_EQ(flat.setunits("EX"), "No errors");
  ASSERT_EQ(core.setunits("EX"), "No errors");
  Checker check;
  for (const Fluid& f : fluids()) {
    ASSERT_EQ(flat.setfluid(f.model, f.names, f.fractions), "No errors") << f.label;
    if (f.separate) {
      ASSERT_EQ(core.setfluid(f.model, f.names, f.fractions), "No errors") << f.label;
    }
    for (const State& st : f.states) {
      SCOPED_TRACE(std::string(f.label) + ", " + st.what);
      const Sets all = flat.allprops(st.spec, st.in1, st.in2);
      const Sets sat = flat.allpropssat(st.spec, st.in1, st.in2);
      const Sets trans = flat.alltransprops(st.spec, st.in1, st.in2);
      for (const Name& n : kNames) {
        const Answer single = flat.single(n.single, st.spec, st.in1, st.in2);
        if (!single.refused() && single.value == NA)
          check.finding(f, st, n.single, Route::Single, "-8888.8 with \"No errors\"");
        if (!single.refused() && guide_says_none(f, st, n))
          check.finding(f, st, n.single, Route::Single, "answers " + show(single) + " where the guide says none");
        const std::string set_refusal = all.msg == "No errors" ? "" : all.msg;
        check.agree(f, st, n, Route::CalcLong, single, flat.calcprop(n.single, st.spec, st.in1, st.in2), set_refusal);
        check.agree(f, st, n, Route::CalcSymbol, single, flat.calcprop(n.symbol, st.spec, st.in1, st.in2),
                    set_refusal);
        if (f.separate) {
          check.agree(f, st, n, Route::CoreCalcLong, single, core.calcprop(n.single, st.spec, st.in1, st.in2),
                      set_refusal);
          check.agree(f, st, n, Route::CoreCalcSymbol, single, core.calcprop(n.symbol, st.spec, st.in1, st.in2),
                      set_refusal);
          const Answer core_single = core.single(n.single, st.spec, st.in1, st.in2);
          check.agree(f, st, n, Route::Single, single, core_single);
        }
        for (const auto& [route, set] : {std::pair<Route, const Sets*>{Route::Allprops, &all},
                                         std::pair<Route, const Sets*>{Route::Allpropssat, &sat}}) {
          if (set->msg != "No errors" && all.msg == "No errors")
            check.finding(f, st, "*", route, "refused \"" + set->msg + "\" where allprops answers");
          if (n.state >= 0) check.set_slot(f, st, n, route, *set, set->state[n.state], single);
          // Moist air keeps wl and phi in the places of viscosity and conductivity.
          const bool moist_transport = f.label == std::string("Kova moist air") && n.rest >= 13;
          if (n.rest >= 0 && !moist_transport) check.set_slot(f, st, n, route, *set, set->rest[n.rest], single);
        }
        if (n.trans >= 0 && trans.msg == "No errors") {
          const double v = trans.rest[n.trans];
          // The set's value where the single function answers one; not available beside its refusal.
          if (v == NA ? !single.refused() : (single.refused() || !same_value(single.value, v)))
            check.finding(f, st, n.single, Route::Alltransprops, std::to_string(v) + ", the single function " + show(single));
        }
      }
      // The raw pressure derivatives (calcprop only): a value, or a message.
      for (const std::string& d : kRawDerivatives) {
        const Answer a = flat.calcprop(d, st.spec, st.in1, st.in2);
        if (!a.refused() && a.value == NA) check.finding(f, st, d, Route::CalcLong, "-8888.8 with \"No errors\"");
        if (f.separate) {
          const Answer b = core.calcprop(d, st.spec, st.in1, st.in2);
          if (a.msg != b.msg || !same_value(a.value, b.value))
            check.finding(f, st, d, Route::CoreCalcLong, show(b) + ", ScriptBind " + show(a));
        }
      }
    }
  }
  check.report_unused();
}

}  // namespace
