// Every model of the suite through the flat interface, end to end: for each model one
// fluid (a mixture where the model takes mixtures) and up to three states (liquid or
// dense, two-phase where the model has it, gas), given by (P, T) or (T, q). Every input
// pair the model accepts is fed back from the state's own values and must come back to
// the state, in the internal ("EX") and the "SI" unit sets. A request either answers
// "No errors" with values for P, T, v, h and s, or a message with -8888.8; a pair the
// model is known to refuse at a state is listed in its row with the reason, and must
// keep answering the message and -8888.8.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "enthalpix/ifc67.h"
#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

// A unit set: a value of the set = internal value x factor (+ offset for T).
struct UnitSet {
  const char* name;
  double p, t_offset, e;  // pressure, temperature offset, energy per kg (h, u, s)
};
constexpr UnitSet kEX{"EX", 1.0, 0.0, 1.0};           // bar, degC, kJ/kg, kJ/(kg K)
constexpr UnitSet kSI{"SI", 1.0e5, 273.15, 1000.0};  // Pa, K, J/kg, J/(kg K)

// A state in internal units: (P [bar], T [degC]) or (T [degC], q).
struct StateDef {
  const char* what;  // "liquid", "two-phase", "gas", "dense"
  const char* spec;  // "PT" or "Tq"
  double a, b;
};

// A pair the model refuses at a state (every unit set), with the reason.
struct Refusal {
  const char* state;  // StateDef::what
  const char* pair;
  const char* reason;
};

// A pair whose solver stops at a coarser tolerance of its own (every state), with the reason.
struct Coarse {
  const char* pair;
  double rtol;
  const char* reason;
};

struct ModelRow {
  const char* label;  // the test's name
  const char* model;
  std::vector<std::string> names;
  std::vector<double> fractions;
  std::vector<StateDef> states;
  std::vector<const char*> pairs;  // every input pair the model accepts
  double rtol;                     // relative tolerance of the round trip
  std::vector<Refusal> refusals;
  std::vector<Coarse> coarse = {};
  bool single_props = false;  // the state through the single-property functions (allprops refuses quality pairs)
};

// The values of one answer, in the caller's unit set.
struct Answer {
  std::string msg;
  double P = NA, T = NA, v = NA, d = NA, h = NA, s = NA, u = NA, q = NA;
  double of(char c) const {
    switch (c) {
      case 'P': return P;
      case 'T': return T;
      case 'v': return v;
      case 'd': return d;
      case 'h': return h;
      case 's': return s;
      case 'u': return u;
      case 'q': return q;
      default: return NA;
    }
  }
};

Answer all_props(const std::string& spec, double a, double b) {
  Answer r;
  std::array<double, 20> x{}, y{};
  double cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, gamma, eta, lambda;
  Field msg(200);
  In s(spec);
  allprops(s.data(), &a, &b, &r.P, &r.T, &r.v, &r.d, &r.h, &r.s, &r.u, &r.q, x.data(), y.data(), &cv, &cp, &c,
           &alpha, &beta, &chi, &fi, &ksi, &psi, &zeta, &theta, &kappa, &gamma, &eta, &lambda, msg.data(), s.len(),
           msg.len());
  EXPECT_TRUE(msg.guard_intact()) << spec;
  r.msg = msg.text();
  return r;
}

// The same values through the single-property functions (the message of the first
// failing one).
Answer single_props(const std::string& spec, double a, double b) {
  using Fn = double(const char*, const double*, const double*, char*, const int*, const int*);
  Answer r;
  r.msg = "No errors";
  struct Slot {
    double* value;
    Fn* fn;
  } slots[] = {{&r.P, pressure}, {&r.T, temperature}, {&r.v, specvolume}, {&r.d, density},
               {&r.h, enthalpy}, {&r.s, entropy},     {&r.u, intenergy},  {&r.q, vaporqual}};
  In sp(spec);
  for (const Slot& sl : slots) {
    Field msg(200);
    *sl.value = sl.fn(sp.data(), &a, &b, msg.data(), sp.len(), msg.len());
    EXPECT_TRUE(msg.guard_intact()) << spec;
    if (msg.text() != "No errors" && r.msg == "No errors") r.msg = msg.text();
  }
  return r;
}

bool has_values(const Answer& r) {
  for (double v : {r.P, r.T, r.v, r.h, r.s})
    if (v == NA || !std::isfinite(v)) return false;
  return true;
}

// A refusal: a message, and -8888.8 for P, T, v, h and s except an input handed back.
bool is_refused(const Answer& r, const std::string& pair = "", double in1 = NA, double in2 = NA) {
  if (r.msg == "No errors") return false;
  for (char c : {'P', 'T', 'v', 'h', 's'}) {
    const double x = r.of(c);
    auto echoes = [&](char letter, double in) {
      if (letter == c) return x == in;
      return c == 'v' && letter == 'd' && std::fabs(x * in - 1.0) < 1e-12;  // a density handed back as volume
    };
    const bool given = (pair.size() > 0 && echoes(pair[0], in1)) || (pair.size() > 1 && echoes(pair[1], in2));
    if (x != NA && !given) return false;
  }
  return true;
}

const Refusal* refusal_of(const ModelRow& row, const StateDef& st, const std::string& pair) {
  for (const Refusal& r : row.refusals)
    if (st.what == std::string(r.state) && pair == r.pair) return &r;
  return nullptr;
}

// The round trip of one row in one unit set; the reference states go to refs.
void round_trip(const ModelRow& row, const UnitSet& us, std::vector<Answer>& refs) {
  Field msg(200);
  use_units(us.name, msg);
  ASSERT_EQ(msg.text(), "No errors");
  select(row.model, row.names, row.fractions, msg);
  ASSERT_TRUE(msg.text() == "No errors" || msg.text() == "Same fluid") << msg.text();
  auto ask = [&](const std::string& spec, double a, double b) {
    return row.single_props ? single_props(spec, a, b) : all_props(spec, a, b);
  };
  for (const StateDef& st : row.states) {
    SCOPED_TRACE(std::string(st.what) + " " + st.spec + " (" + std::to_string(st.a) + ", " + std::to_string(st.b) +
                 ") " + us.name);
    const bool pt = std::string(st.spec) == "PT";
    const double a = pt ? st.a * us.p : st.a + us.t_offset;
    const double b = pt ? st.b + us.t_offset : st.b;
    const Answer ref = ask(st.spec, a, b);
    ASSERT_EQ(ref.msg, "No errors");
    ASSERT_TRUE(has_values(ref)) << ref.P << " " << ref.T << " " << ref.v << " " << ref.h << " " << ref.s;
    refs.push_back(ref);
    const bool two_phase = !pt;
    // Scales of the comparison: the state's own size, and for h, s and u the size of
    // their changes over a few hundred kelvin (their zero is a convention).
    const double T_K = ref.T - us.t_offset + 273.15;
    const double e_scale = 1000.0 * us.e, s_scale = 10.0 * us.e;
    for (const char* pair_c : row.pairs) {
      const std::string pair = pair_c;
      // (P, T) does not fix a two-phase state; a quality does not fix a one-phase one.
      if (two_phase && (pair == "PT")) continue;
      if (!two_phase && pair.find('q') != std::string::npos) continue;
      SCOPED_TRACE(pair);
      const Answer got = ask(pair, ref.of(pair[0]), ref.of(pair[1]));
      if (const Refusal* known = refusal_of(row, st, pair)) {
        EXPECT_TRUE(is_refused(got, pair, ref.of(pair[0]), ref.of(pair[1]))) << "known refusal (" << known->reason << ") answered: " << got.msg << " P "
                                     << got.P << " T " << got.T << " v " << got.v << " h " << got.h << " s "
                                     << got.s;
        continue;
      }
      if (got.msg != "No errors") {
        ADD_FAILURE() << "refused: " << got.msg;
        continue;
      }
      if (!has_values(got)) {
        ADD_FAILURE() << "no values with \"No errors\": P " << got.P << ", T " << got.T << ", v " << got.v << ", h "
                      << got.h << ", s " << got.s;
        continue;
      }
      // Each difference relative to its scale; the worst must stay within the row's tolerance.
      const double dev[] = {std::fabs(got.P - ref.P) / std::fabs(ref.P), std::fabs(got.T - ref.T) / T_K,
                            std::fabs(got.v - ref.v) / std::fabs(ref.v),
                            std::fabs(got.h - ref.h) / (std::fabs(ref.h) + e_scale),
                            std::fabs(got.s - ref.s) / (std::fabs(ref.s) + s_scale),
                            two_phase ? std::fabs(got.q - ref.q) / 10 : 0.0};
      double worst = 0;
      for (double d : dev) worst = std::max(worst, d);
      double rtol = row.rtol;
      for (const Coarse& c : row.coarse)
        if (pair == c.pair) rtol = c.rtol;
      EXPECT_LE(worst, rtol) << "P " << got.P << " (" << ref.P << "), T " << got.T << " (" << ref.T << "), v "
                                 << got.v << " (" << ref.v << "), h " << got.h << " (" << ref.h << "), s " << got.s
                                 << " (" << ref.s << "), q " << got.q << " (" << ref.q << ")";
    }
  }
}

// The pairs of the core's specifiers, by family.
const std::vector<const char*> kAllPairs = {"PT", "Pv", "Pd", "Ph", "Ps", "Pu", "Pq", "Tv", "Td", "Th", "Ts",
                                            "Tu", "Tq", "vh", "vs", "vu", "vq", "dh", "ds", "du", "dq", "hs"};
const std::vector<const char*> kLibraryPairs = {"PT", "Pv", "Pd", "Ph", "Ps", "Pu", "Pq", "Tv", "Td", "Ts",
                                                "Tq", "vh", "vs", "vu", "vq", "dh", "ds", "du", "dq", "hs"};

// Polygas solves every pair but the quality pairs on its equation of state alone: inside
// the two-phase region only (T, q) and (P, q) have an answer.
std::vector<Refusal> polygas_two_phase_refusals() {
  std::vector<Refusal> r;
  for (const char* pair : {"Pv", "Pd", "Ph", "Ps", "Tv", "Td", "Ts", "vh", "vs", "vu", "dh", "ds", "du", "hs"})
    r.push_back({"two-phase", pair, "the equation of state alone has no two-phase states; quality pairs only"});
  return r;
}

std::vector<ModelRow> rows() {
  std::vector<ModelRow> r;
  r.push_back({"IF97", "IF97", {"water"}, {1.0},
               {{"liquid", "PT", 100.0, 50.0}, {"two-phase", "Tq", 150.0, 0.4}, {"gas", "PT", 5.0, 300.0}},
               kAllPairs, 1e-6, {}});
  r.push_back({"Kova", "Kova", {"propane"}, {1.0},
               {{"liquid", "PT", 50.0, 40.0}, {"two-phase", "Tq", 40.0, 0.4}, {"gas", "PT", 5.0, 60.0}},
               kLibraryPairs, 1e-5, {},
               {{"hs", 5e-4, "the isentrope search stops at |h - h_given| < 1e-5 |h|"}}});
  r.push_back({"Cubix", "Cubix", {"benzene+toluene", "toluene"}, {0.4, 0.6},
               {{"liquid", "PT", 10.0, 60.0}, {"two-phase", "Tq", 110.0, 0.4}, {"gas", "PT", 1.0, 200.0}},
               kLibraryPairs, 1e-6, {}});
  r.push_back({"freeCubix", "freeCubix", {"benzene+toluene", "toluene"}, {0.4, 0.6},
               {{"liquid", "PT", 10.0, 60.0}, {"two-phase", "Tq", 110.0, 0.4}, {"gas", "PT", 1.0, 200.0}},
               kLibraryPairs, 1e-6, {}});
  r.push_back({"PCP_SAFT", "PCP-SAFT", {"propane", "n-butane"}, {0.5, 0.5},
               {{"liquid", "PT", 30.0, 20.0}, {"two-phase", "Tq", 20.0, 0.4}, {"gas", "PT", 2.0, 60.0}},
               kLibraryPairs, 1e-6, {}});
  r.push_back({"sPCP_SAFT", "sPCP-SAFT", {"propane", "n-butane"}, {0.5, 0.5},
               {{"liquid", "PT", 30.0, 20.0}, {"two-phase", "Tq", 20.0, 0.4}, {"gas", "PT", 2.0, 60.0}},
               kLibraryPairs, 1e-6, {}});
  r.push_back({"Polygas", "Polygas", {"carbon dioxide"}, {1.0},
               {{"liquid", "PT", 100.0, 10.0}, {"two-phase", "Tq", 0.0, 0.4}, {"gas", "PT", 20.0, 60.0}},
               {"PT", "Pv", "Pd", "Ph", "Ps", "Pq", "Tv", "Td", "Ts", "Tq", "vh", "vs", "vu", "dh", "ds", "du", "hs"},
               1e-6, polygas_two_phase_refusals()});
  r.push_back({"Aerogen", "Aerogen", {"nitrogen", "oxygen", "argon", "water"}, {0.75, 0.2, 0.01, 0.04},
               {{"dense", "PT", 100.0, 200.0}, {"gas", "PT", 2.0, 60.0}},
               {"PT", "Pv", "Pd", "Ph", "Ps", "Pu", "Tv", "Td", "Th", "Ts", "Tu", "vh", "vs", "vu", "dh", "ds", "du",
                "hs", "su"},
               1e-6, {}});
  r.push_back({"Tabulon", "Tabulon", {ENTHALPIX_BUILD_DIR "/fluids/water_if97.tbl"}, {1.0},
               {{"liquid", "PT", 100.0, 150.0}, {"two-phase", "Tq", 200.0, 0.4}, {"gas", "PT", 5.0, 300.0}},
               {"PT", "Pv", "Pd", "Ph", "Ps", "Pu", "Pq", "Tv", "Td", "Ts", "Tq", "vh", "vs", "vu", "dh", "ds", "du",
                "hs"},
               1e-4, {}, {}, true});  // the table's interpolation: about 0.01 K in the two-phase region
  r.push_back({"Critix", "Critix", {"water"}, {1.0},
               {{"dense", "PT", 260.0, 385.0}, {"two-phase", "Tq", 372.0, 0.4}, {"gas", "PT", 230.0, 380.0}},  // 209 kg/m3: inside the model's 200 to 420
               {"PT", "Tv", "Pv", "vu", "Pq", "Tq"}, 1e-6, {}});
  return r;
}

void PrintTo(const ModelRow& row, std::ostream* os) { *os << row.label; }

class EndToEnd : public testing::TestWithParam<ModelRow> {};

TEST_P(EndToEnd, EveryPairBackToItsStateInBothUnitSets) {
  const ModelRow& row = GetParam();
  std::vector<Answer> ex, si;
  {
    SCOPED_TRACE("EX");
    round_trip(row, kEX, ex);
  }
  {
    SCOPED_TRACE("SI");
    round_trip(row, kSI, si);
  }
  // The same state in both sets: the SI answer is the internal one converted.
  ASSERT_EQ(ex.size(), si.size());
  for (std::size_t i = 0; i < ex.size(); ++i) {
    SCOPED_TRACE(row.states[i].what);
    EXPECT_NEAR(si[i].P, ex[i].P * kSI.p, 1e-9 * si[i].P);
    EXPECT_NEAR(si[i].T, ex[i].T + kSI.t_offset, 1e-9 * si[i].T);
    EXPECT_NEAR(si[i].v, ex[i].v, 1e-9 * si[i].v);
    EXPECT_NEAR(si[i].h, ex[i].h * kSI.e, 1e-9 * (std::fabs(si[i].h) + 1e6));
    EXPECT_NEAR(si[i].s, ex[i].s * kSI.e, 1e-9 * (std::fabs(si[i].s) + 1e4));
  }
}

INSTANTIATE_TEST_SUITE_P(Models, EndToEnd, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<ModelRow>& info) { return std::string(info.param.label); });

// IFC-67 has no selection and no unit sets: ScriptBind exports its own routines (bar,
// degrees Celsius, m3/kg, kJ/kg), whose region finders turn every pair they take into
// the state. Each finder is fed from the states found by (P, T) and (T, x). The (T, h),
// (T, u) and (u, s) finders reject liquid states at or below 350 degC (enthalpies up to
// 1400 kJ/kg), where h and u hardly change with pressure: each answers code 7 there.
struct Ifc67State {
  double P, T, v, h, s, x, u;
};

Ifc67State ifc67_state(pws_finder f, double a, double b, int& code) {
  double ca = a, cb = b;
  const double tol = 1e-9;
  testing::internal::CaptureStdout();
  code = f(&ca, &cb, &tol);
  std::array<double, 6> r{};
  r.fill(NA);
  const char names[] = "P,T,V,H,S,X.";
  if (code != 7) pwsftn(f, &a, &b, names, r.data(), sizeof names - 1);
  testing::internal::GetCapturedStdout();
  return {r[0], r[1], r[2], r[3], r[4], r[5], r[3] - 100.0 * r[0] * r[2]};
}

TEST(EndToEndIfc67, EveryFinderBackToItsState) {
  struct Def {
    const char* what;
    bool by_tx;
    double a, b;
  } states[] = {{"liquid", false, 100.0, 50.0}, {"two-phase", true, 150.0, 0.4}, {"gas", false, 5.0, 300.0}};
  struct Finder {
    const char* pair;
    pws_finder f;
  } finders[] = {{"PT", pwsrpt}, {"Px", pwsrpx}, {"Tx", pwsrtx}, {"Ts", pwsrts}, {"Tv", pwsrtv}, {"Th", pwsrth},
                 {"Tu", pwsrtu}, {"Ph", pwsrph}, {"Ps", pwsrps}, {"Pv", pwsrpv}, {"Pu", pwsrpu}, {"sx", pwsrsx},
                 {"vh", pwsrvh}, {"vs", pwsrvs}, {"vu", pwsrvu}, {"hs", pwsrhs}, {"us", pwsrus}};
  const double rtol = 1e-6;
  for (const Def& st : states) {
    SCOPED_TRACE(st.what);
    int code = 0;
    const Ifc67State ref = ifc67_state(st.by_tx ? pwsrtx : pwsrpt, st.a, st.b, code);
    ASSERT_NE(code, 7);
    for (double v : {ref.P, ref.T, ref.v, ref.h, ref.s}) ASSERT_TRUE(v != NA && std::isfinite(v));
    auto of = [&](char c) {
      switch (c) {
        case 'P': return ref.P;
        case 'T': return ref.T;
        case 'v': return ref.v;
        case 'h': return ref.h;
        case 's': return ref.s;
        case 'x': return ref.x;
        default: return ref.u;
      }
    };
    for (const Finder& fd : finders) {
      const std::string pair = fd.pair;
      if (st.by_tx && pair == "PT") continue;
      if (!st.by_tx && pair.find('x') != std::string::npos) continue;
      SCOPED_TRACE(pair);
      const Ifc67State got = ifc67_state(fd.f, of(pair[0]), of(pair[1]), code);
      const bool known = !st.by_tx && std::string(st.what) == "liquid" && (pair == "Th" || pair == "Tu" || pair == "us");
      if (known) {
        EXPECT_EQ(code, 7) << "known refusal answered";
        continue;
      }
      if (code == 7) {
        ADD_FAILURE() << "refused";
        continue;
      }
      EXPECT_NEAR(got.P, ref.P, rtol * ref.P);
      EXPECT_NEAR(got.T, ref.T, rtol * (ref.T + 273.15));
      EXPECT_NEAR(got.v, ref.v, rtol * ref.v);
      EXPECT_NEAR(got.h, ref.h, rtol * (std::fabs(ref.h) + 1000.0));
      EXPECT_NEAR(got.s, ref.s, rtol * (std::fabs(ref.s) + 10.0));
      if (st.by_tx) {
        EXPECT_NEAR(got.x, ref.x, 10 * rtol);
      }
    }
  }
}

// Models that cannot answer here answer every request with a message and -8888.8:
// the licensed REFPROP library is the user's own (no setting names it in the tests),
// and the Sorbixa library is a stub without property requests.
TEST(EndToEndUnavailable, RequestsAnswerAMessageAndTheNotAvailableValue) {
  unsetenv("ENTHALPIX_REFPROP");
  struct Case {
    const char* model;
    const char* fluid;
  } cases[] = {{"RefProp", "water"}, {"Sorbixa", "water"}};
  for (const Case& c : cases) {
    for (const UnitSet& us : {kEX, kSI}) {
      SCOPED_TRACE(std::string(c.model) + " " + us.name);
      Field msg(200);
      use_units(us.name, msg);
      select(c.model, {c.fluid}, {1.0}, msg);
      for (const char* pair : {"PT", "Tq", "Ph"}) {
        const Answer got = all_props(pair, 10.0 * us.p, 100.0 + us.t_offset);
        EXPECT_TRUE(is_refused(got)) << pair << ": " << got.msg << " P " << got.P;
        EXPECT_NE(got.msg, "");
      }
    }
  }
}

}  // namespace
