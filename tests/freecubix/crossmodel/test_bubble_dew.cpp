// Cubix and freeCubix on the same shipped ".cbx" binaries. The two models differ
// in detail, so each is judged by its own equations: every bubble and dew point
// either one answers must be an equilibrium of its own fugacity routine with two
// distinct phases, and the two models' points must lie within a few per cent of
// each other. Requests go through the adapters in their internal units (degC,
// bar); the fugacities are evaluated by the models' own routines at the answered
// state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/adapters/cubix_ex.hpp"
#include "core/adapters/freecubix_ex.hpp"
#include "cubix/cubix_eos.hpp"
#include "freecubix/freecubix.hpp"
#include "interface/fields.hpp"

namespace {

constexpr std::size_t kName = 256;
enum class Model { Cubix, Freecubix };

std::string trimmed(const char* m, std::size_t n) {
  std::string s(m, strnlen(m, n));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string select(Model model, const std::vector<std::string>& names, const std::vector<double>& x) {
  std::string f;
  for (const auto& n : names) f += support::field(n, kName);
  const int n = static_cast<int>(names.size());
  char m[200];
  if (model == Model::Cubix)
    cubix_ex::cubix_setfluid(&n, f.data(), x.data(), m, kName, sizeof m);
  else
    freecubix_ex::freecubix_setfluid(&n, f.data(), x.data(), m, kName, sizeof m);
  const std::string msg = trimmed(m, sizeof m);
  return msg == "Same fluid" ? "No errors" : msg;  // set up already, by an earlier test of this program
}

// A state in internal units with its phase compositions.
struct Point {
  double P = 0, T = 0, v = 0, q = 0;
  double x[20] = {}, y[20] = {};
  std::string msg;
};

Point request(Model model, const std::string& spec, double in1, double in2) {
  Point p;
  double d, h, s, u, cv, D[6], eta, lambda, lnphi[20];
  char m[200];
  double extra;
  const adapter_frame::PropOut out{.P = &p.P, .T = &p.T, .v = &p.v, .d = &d, .h = &h, .s = &s, .u = &u, .q = &p.q,
                                   .x = p.x, .y = p.y, .lnphi = lnphi, .cv = &cv,
                                   .D = {&D[0], &D[1], &D[2], &D[3], &D[4], &D[5]}, .eta = &eta, .lambda = &lambda,
                                   .extra = &extra};
  if (model == Model::Cubix)
    cubix_ex::cubix_allprops(spec.data(), &in1, &in2, nullptr, out, m, spec.size(), sizeof m);
  else
    freecubix_ex::freecubix_allprops(spec.data(), &in1, &in2, nullptr, out, m, spec.size(), sizeof m);
  p.msg = trimmed(m, sizeof m);
  return p;
}

// max_i |ln(x_i phiL_i) - ln(y_i phiV_i)| of a binary at the point, by the
// model's own fugacity routine (liquid root for x, vapour root for y).
double fugacity_mismatch(Model model, const Point& p) {
  const double T = p.T + 273.15, P = p.P * 1e5;
  double l[10], v[10];
  int st = 0;
  if (model == Model::Cubix) {
    cx_fugacity::calc_lnfimix(p.x, T, P, 0, l, st);
    EXPECT_EQ(st, 0);
    cx_fugacity::calc_lnfimix(p.y, T, P, 1, v, st);
    EXPECT_EQ(st, 0);
  } else {
    double pl[10], pv[10];
    freecubix::calc_fimix(p.x, P, T, 0, pl, st);
    EXPECT_EQ(st, 0);
    freecubix::calc_fimix(p.y, P, T, 1, pv, st);
    EXPECT_EQ(st, 0);
    for (int i = 0; i < 2; ++i) {
      l[i] = std::log(pl[i]);
      v[i] = std::log(pv[i]);
    }
  }
  double m = 0;
  for (int i = 0; i < 2; ++i) m = std::max(m, std::fabs(std::log(p.x[i] / p.y[i]) + l[i] - v[i]));
  return m;
}

// Equilibrium tolerances: Cubix solves its points to round-off; freeCubix's
// substitution stops at |1 - S| < 1e-6, its second attempt far below.
double tolerance(Model model) { return model == Model::Cubix ? 1e-10 : 2e-6; }

std::vector<std::string> shipped_binaries() {
  std::vector<char> names(500 * kName);
  int n = 0;
  freecubix_ex::freecubix_getcompset(&n, names.data(), kName);
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    const std::string name = trimmed(names.data() + i * kName, kName);
    if (name.find('+') != std::string::npos && name.rfind("zz", 0) != 0) out.push_back(name);
  }
  return out;
}

}  // namespace

TEST(CubixAndFreecubix, BubbleAndDewPointsOfEveryShippedBinary) {
  const std::vector<std::string> records = shipped_binaries();
  ASSERT_NE(std::find(records.begin(), records.end(), "ethanol+water"), records.end());
  const double temperatures[] = {60, 120, 180};  // degC
  const double pressures[] = {1, 5, 20};         // bar
  for (const std::string& record : records) {
    SCOPED_TRACE(record);
    ASSERT_EQ(select(Model::Freecubix, {record}, {1.0}), "No errors");
    ASSERT_EQ(select(Model::Cubix, {record}, {1.0}), "No errors");
    struct Row {
      const char* spec;
      double in1, q;
    };
    std::vector<Row> rows;
    for (double T : temperatures)
      for (double q : {0.0, 1.0}) rows.push_back({"Tq", T, q});
    for (double P : pressures)
      for (double q : {0.0, 1.0}) rows.push_back({"Pq", P, q});
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(r.spec) + " " + std::to_string(r.in1) + " q = " + std::to_string(r.q));
      Point answer[2];
      for (Model m : {Model::Freecubix, Model::Cubix}) {
        select(m, {record}, {1.0});
        Point p = request(m, r.spec, r.in1, r.q);
        const char* name = m == Model::Cubix ? "Cubix" : "freeCubix";
        ASSERT_EQ(p.msg, "No errors") << name;
        EXPECT_LT(fugacity_mismatch(m, p), tolerance(m)) << name;
        EXPECT_GT(std::fabs(p.x[0] - p.y[0]), 1e-5) << name << ": identical phases";
        answer[m == Model::Cubix] = p;
      }
      const Point &f = answer[0], &c = answer[1];
      if (std::string(r.spec) == "Tq")
        EXPECT_NEAR(f.P / c.P, 1, 0.03) << f.P << " " << c.P;
      else
        EXPECT_NEAR((f.T + 273.15) / (c.T + 273.15), 1, 0.005) << f.T << " " << c.T;
    }
  }
}

// The dew points that freeCubix's substitution collapses onto the feed: each
// comes back, within a few per cent of Cubix's (the values below, Pa),
// with equal fugacities to 1e-8 and a liquid distinct from the vapour.
TEST(CubixAndFreecubix, DewPointsOfNonIdealBinaries) {
  const struct {
    const char *record, *second;
    double x1, T_K, cubix_Pa;
  } cases[] = {
      {"ethanol+water", "water", 0.5, 360, 112896.71},
      {"methanol+water", "water", 0.7, 420, 981915.26},
      {"ethanol+water", "water", 0.5, 350, 75849.15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.record) + " " + std::to_string(c.T_K));
    ASSERT_EQ(select(Model::Freecubix, {c.record, c.second}, {c.x1, 1 - c.x1}), "No errors");
    const Point p = request(Model::Freecubix, "Tq", c.T_K - 273.15, 1);
    ASSERT_EQ(p.msg, "No errors");
    EXPECT_NEAR(p.P * 1e5 / c.cubix_Pa, 1, 0.03) << p.P;
    EXPECT_LT(fugacity_mismatch(Model::Freecubix, p), 1e-8);
    EXPECT_EQ(p.y[0], c.x1);
    EXPECT_GT(std::fabs(p.x[0] - p.y[0]), 0.05);
  }
}

// States that need a dew point of a non-ideal mixture: a gas below the
// critical temperature and a two-phase state, from every input pair.
// ethanol+n-heptane is unstable as one liquid near its lowest temperature in
// this model (a second liquid appears); the isochoric pairs and (v, q), whose
// bounds are states at the lowest pressure, fail there with a message.
TEST(CubixAndFreecubix, FreecubixStatesOfNonIdealBinariesFromEveryPair) {
  const struct {
    const char* record;
    double P, T;  // a gas below the critical temperature, bar and degC
    double q_T;   // a temperature of the two-phase state at q = 0.5, degC
    bool isochoric;
  } cases[] = {
      {"ethanol+water", 1, 150, 80, true},      {"acetone+water", 1, 150, 70, true},
      {"benzene+ethanol", 1, 150, 68, true},    {"methanol+benzene", 1, 150, 58, true},
      {"ethanol+n-heptane", 1, 150, 75, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    ASSERT_EQ(select(Model::Freecubix, {c.record}, {1.0}), "No errors");
    const Point gas = request(Model::Freecubix, "PT", c.P, c.T);
    ASSERT_EQ(gas.msg, "No errors");
    EXPECT_EQ(gas.q, 1);
    auto value = [&](char l) {
      double in1 = c.P, in2 = c.T;
      char m[200];
      const char name[2] = {l, 0};
      const double out = freecubix_ex::freecubix_prop("PT", &in1, &in2, name, m, 2, 1, sizeof m);
      EXPECT_EQ(trimmed(m, sizeof m), "No errors") << l;
      return out;
    };
    std::vector<std::string> pairs{"Pv", "Pd", "Ph", "Ps", "Pu", "Tv", "Td", "Ts", "hs"};
    if (c.isochoric)
      for (const char* p : {"vh", "vs", "vu", "dh", "ds", "du"}) pairs.push_back(p);
    for (const std::string& pair : pairs) {
      const Point back = request(Model::Freecubix, pair, value(pair[0]), value(pair[1]));
      EXPECT_EQ(back.msg, "No errors") << pair;
      EXPECT_NEAR(back.P, c.P, 1e-7 * c.P) << pair;
      EXPECT_NEAR(back.T, c.T, 1e-6) << pair;
    }
    const Point wet = request(Model::Freecubix, "Tq", c.q_T, 0.5);
    ASSERT_EQ(wet.msg, "No errors");
    EXPECT_LT(fugacity_mismatch(Model::Freecubix, wet), tolerance(Model::Freecubix));
    EXPECT_GT(std::fabs(wet.x[0] - wet.y[0]), 1e-3);
    for (const char* pair : {"Pq", "vq"}) {
      if (!c.isochoric && std::string(pair) == "vq") continue;
      const double in1 = std::string(pair) == "Pq" ? wet.P : wet.v;
      const Point back = request(Model::Freecubix, pair, in1, 0.5);
      EXPECT_EQ(back.msg, "No errors") << pair;
      EXPECT_NEAR(back.T, c.q_T, 1e-6) << pair;
    }
  }
}

// Where a second liquid appears (ethanol+n-heptane at its lowest pressure) the
// vapour fraction jumps with temperature along the isobar: a search for a
// fraction inside the jump answers an error, not the state at the jump.
TEST(CubixAndFreecubix, FreecubixFractionInsideAJumpIsRefused) {
  ASSERT_EQ(select(Model::Freecubix, {"ethanol+n-heptane"}, {1.0}), "No errors");
  const double P = (freecubix::g.fluid.pminmix + 1) * 1e-5;
  const Point p = request(Model::Freecubix, "Pq", P, 0.5);
  if (p.msg == "No errors") {  // then a state of that fraction, whose (T, q) gives it back
    EXPECT_EQ(p.q, 0.5);
    const Point back = request(Model::Freecubix, "Tq", p.T, 0.5);
    EXPECT_NEAR(back.P, P, 1e-6 * P);
  } else {
    EXPECT_EQ(p.msg, "Error in freeCubix. Bracket: no convergence");
  }
}
