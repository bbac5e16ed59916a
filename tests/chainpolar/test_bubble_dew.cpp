// Bubble and dew points of mixtures on the shipped component records, as the
// quality solvers answer them right after a set-up and on a repeat: each answer
// is an equilibrium (equal fugacities of feed and incipient phase on the
// library's own fugacity routine), the feed is one phase just outside it and
// splits just inside, and where
// a peer-checked or flash-located value is known, it is that value.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "chainpolar/eos/eos_bridge.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/entries/pcp_saft.hpp"
#include "chainpolar/envelope/phaseenv.hpp"
#include "chainpolar/equilibrium/pt_flash.hpp"
#include "chainpolar/states/tmdstate.hpp"

namespace {

using fluid_module::store;

constexpr double kNone = 0;  // no reference value: equilibrium and stability only

const std::vector<std::string> kGas = {"methane", "ethane", "propane", "n-butane", "nitrogen", "carbon dioxide"};
const std::vector<double> kGasZ = {0.85, 0.07, 0.03, 0.01, 0.02, 0.02};

struct Row {
  std::vector<std::string> names;
  std::vector<double> z;
  bool simplified;
  char given;   // 'T': pressure at temperature value [K]; 'P': temperature at pressure value [Pa]
  double q;     // 0 bubble point, 1 dew point
  double value;
  double ref;   // the answer [Pa or K], kNone when not known
  double tol;   // absolute, in the answer's unit
  double inc1;  // first mole fraction of the incipient phase, kNone when not known
};

// References: states checked against a second implementation (equal fugacities
// on this library's routines for methanol/cyclohexane, the other giving 1655549 Pa
// for the first row) and the dew points that the library's own flash locates for the
// natural gas (-78.19 degC at 1 atm and 0.8758 bar at -80 degC; for the
// simplified variant -28.70, -30.22 and -32.37 degC at 70, 72 and 74 bar).
const Row kRows[] = {
    {{"methanol", "cyclohexane"}, {0.5, 0.5}, false, 'T', 1, 443.15, 1655564, 2, 0.1093},
    {{"methanol", "cyclohexane"}, {0.5, 0.5}, false, 'T', 1, 380.0, kNone, 0, kNone},
    {{"methanol", "cyclohexane"}, {0.5, 0.5}, false, 'P', 1, 2e6, kNone, 0, kNone},
    {{"methanol", "cyclohexane"}, {0.5, 0.5}, false, 'T', 0, 380.0, kNone, 0, kNone},
    {{"methanol", "cyclohexane"}, {0.3, 0.7}, false, 'T', 0, 327.48, 96635.27, 0.05, 0.5958},
    {{"methanol", "cyclohexane"}, {0.3, 0.7}, false, 'T', 1, 327.48, 60135.05, 0.05, kNone},
    {{"methane", "propane"}, {0.5, 0.5}, false, 'T', 0, 250.0, kNone, 0, kNone},
    {{"methane", "propane"}, {0.5, 0.5}, false, 'T', 1, 300.0, kNone, 0, kNone},
    {{"methane", "propane"}, {0.5, 0.5}, false, 'P', 0, 3e6, kNone, 0, kNone},
    {{"methane", "propane"}, {0.5, 0.5}, false, 'P', 1, 3e6, kNone, 0, kNone},
    {{"ethanol", "n-butane"}, {0.5, 0.5}, false, 'T', 0, 350.0, kNone, 0, kNone},
    {{"ethanol", "n-butane"}, {0.5, 0.5}, false, 'T', 1, 350.0, kNone, 0, kNone},
    {{"ethanol", "n-butane"}, {0.5, 0.5}, false, 'P', 1, 1e6, kNone, 0, kNone},
    {{"carbon dioxide", "propane"}, {0.5, 0.5}, false, 'T', 0, 280.0, kNone, 0, kNone},
    {{"carbon dioxide", "propane"}, {0.5, 0.5}, false, 'P', 1, 3e6, kNone, 0, kNone},
    {kGas, kGasZ, false, 'P', 1, 101325, 194.96, 0.01, kNone},
    {kGas, kGasZ, false, 'T', 1, 193.15, 87580, 10, kNone},
    {kGas, kGasZ, false, 'P', 1, 5e5, kNone, 0, kNone},
    {kGas, kGasZ, false, 'P', 1, 7e6, kNone, 0, kNone},
    {kGas, kGasZ, true, 'P', 1, 101325, kNone, 0, kNone},
    {kGas, kGasZ, true, 'P', 1, 7e6, 244.45, 0.01, kNone},
    {kGas, kGasZ, true, 'P', 1, 7.2e6, 242.93, 0.01, kNone},
    {kGas, kGasZ, true, 'P', 1, 7.4e6, 240.78, 0.01, kNone},
    {{"methane", "ethane", "propane"}, {0.9, 0.07, 0.03}, false, 'P', 1, 101325, kNone, 0, kNone},
    {{"methane", "ethane", "propane"}, {0.9, 0.07, 0.03}, true, 'P', 1, 101325, kNone, 0, kNone},
};

void select(const Row& r) {
  setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_DIR "/fluids/", 1);
  std::vector<double> z = r.z;
  if (r.simplified) z[0] += 111;
  std::string msg;
  pcp_saft::setfluid(static_cast<int>(r.names.size()), r.names, z.data(), msg);
  ASSERT_EQ(msg, "No errors");
}

struct Answer {
  double T = 0, P = 0, v = 0, u = 0, h = 0, s = 0, q = 0;
  std::array<double, 20> x{}, y{};
  std::string msg;
};

Answer request(const Row& r) {
  Answer a;
  a.q = r.q;
  if (r.given == 'T') {
    a.T = r.value;
    tmdstate::tq(a.T, a.P, a.v, a.u, a.h, a.s, a.q, a.x.data(), a.y.data(), a.msg);
  } else {
    a.P = r.value;
    tmdstate::pq(a.T, a.P, a.v, a.u, a.h, a.s, a.q, a.x.data(), a.y.data(), a.msg);
  }
  return a;
}

// Largest difference of ln(x_i phi_i) between the feed (liquid root at a bubble
// point, vapour root at a dew point) and the incipient phase on the other root.
double fugacity_mismatch(const Answer& a) {
  const int n = store.n;
  const double* feed = a.q == 0 ? a.x.data() : a.y.data();
  const double* inc = a.q == 0 ? a.y.data() : a.x.data();
  double lf[20], li[20];
  int po = 0, ierr = 0;
  eos_bridge::fugacoeff(1, a.q == 0 ? 1 : -1, n, feed, a.T, a.P / 1e5, lf, nullptr, nullptr, nullptr, po, ierr);
  eos_bridge::fugacoeff(1, a.q == 0 ? -1 : 1, n, inc, a.T, a.P / 1e5, li, nullptr, nullptr, nullptr, po, ierr);
  double m = 0;
  for (int i = 0; i < n; ++i) m = std::max(m, std::fabs(std::log(feed[i]) + lf[i] - std::log(inc[i]) - li[i]));
  return m;
}

// The library's (T, P) state 0.1 % away from the answered point in the solved
// variable: outward (lower pressure at a dew point and higher at a bubble point
// when the temperature is given; higher temperature at a dew point and lower at
// a bubble point when the pressure is given) the feed is one phase, inward it
// splits. The state, not the bare flash: for methanol/cyclohexane the flash's
// stability test from Wilson's K values misses the split next to the envelope
// (at 327.48 K, x1 0.3, one phase at 60.2-65 kPa and 96.0-96.6 kPa), which the
// state then finds from the envelope's incipient phases.
bool one_phase_at(const Row& r, const Answer& a, bool outward) {
  const bool dew = r.q == 1;
  const double f = outward ? 1.001 : 0.999;
  double T = r.given == 'P' ? a.T * (dew ? f : 2 - f) : a.T;
  double P = r.given == 'T' ? a.P * (dew ? 2 - f : f) : a.P;
  double v = 0, u = 0, h = 0, s = 0, q = 0, x[20] = {}, y[20] = {};
  std::string msg;
  tmdstate::tp(T, P, v, u, h, s, q, x, y, msg);
  EXPECT_EQ(msg, "No errors");
  return q <= 0 || q >= 1;
}

TEST(BubbleDewPoints, FirstRequestAndRepeatAnswerTheSameEquilibrium) {
  for (const Row& r : kRows) {
    std::string name;
    for (const std::string& s : r.names) name += s + "/";
    SCOPED_TRACE(name + (r.simplified ? " (simplified)" : "") + " " + r.given + " = " + std::to_string(r.value) +
                 " q = " + std::to_string(r.q));
    select(r);
    const Answer first = request(r), again = request(r);
    ASSERT_EQ(first.msg, "No errors");
    ASSERT_EQ(again.msg, "No errors");
    EXPECT_EQ(first.T, again.T);
    EXPECT_EQ(first.P, again.P);
    EXPECT_EQ(first.x, again.x);
    EXPECT_EQ(first.y, again.y);
    EXPECT_LE(fugacity_mismatch(first), 1e-8);
    const double* inc = r.q == 0 ? first.y.data() : first.x.data();
    double sum = 0;
    for (int i = 0; i < store.n; ++i) {
      EXPECT_TRUE(std::isfinite(inc[i]));
      sum += inc[i];
    }
    EXPECT_NEAR(sum, 1.0, 1e-6);
    EXPECT_TRUE(one_phase_at(r, first, true));
    EXPECT_FALSE(one_phase_at(r, first, false));
    const double answer = r.given == 'T' ? first.P : first.T;
    if (r.ref != kNone) {
      EXPECT_NEAR(answer, r.ref, r.tol);
    }
    if (r.inc1 != kNone) {
      EXPECT_NEAR(inc[0], r.inc1, 5e-4);
    }
  }
}

// The natural gas at 5 bar: the incipient liquid is rich in the heavy
// components, not nearly pure nitrogen.
TEST(BubbleDewPoints, NaturalGasDewLiquidIsHeavy) {
  const Row r = {kGas, kGasZ, false, 'P', 1, 5e5, kNone, 0, kNone};
  select(r);
  const Answer a = request(r);
  ASSERT_EQ(a.msg, "No errors");
  EXPECT_LT(a.x[4], 0.01);  // nitrogen
  EXPECT_GT(a.x[3], 0.3);   // n-butane
}

// The feed's flash agrees with its own dew point (stable there, or split into
// the feed and the incipient liquid) and not with a state 10 K inside the
// two-phase region given the same liquid, where it splits into other phases.
TEST(BubbleDewPoints, FlashAgreesOnlyAtTheFeedsBoundary) {
  const Row r = {kGas, kGasZ, false, 'P', 1, 101325, kNone, 0, kNone};
  select(r);
  const Answer a = request(r);
  ASSERT_EQ(a.msg, "No errors");
  EXPECT_TRUE(phaseenv::flash_agrees(store.n, store.z.data(), a.T, a.P / 1e5, a.x.data()));
  EXPECT_FALSE(phaseenv::flash_agrees(store.n, store.z.data(), a.T - 10, a.P / 1e5, a.x.data()));
}

// The all-phase (h, s) request at saturated states of propane/n-butane comes
// back to them, also at the dew points of 280 and 300 K, whose enthalpy lies
// beyond the maximum of the dew line's h(P) (no bracket between the saturation
// bounds), and at the bubble point of 360 K.
TEST(BubbleDewPoints, EnthalpyEntropyOfSaturatedStatesComeBack) {
  for (const auto& [T0, q0] : {std::pair{280.0, 1.0}, {300.0, 1.0}, {340.0, 1.0}, {300.0, 0.0}, {360.0, 0.0}}) {
    SCOPED_TRACE(std::to_string(T0) + " q = " + std::to_string(q0));
    select({{"propane", "n-butane"}, {0.5, 0.5}, false, 'T', q0, T0, kNone, 0, kNone});
    Answer a;
    a.T = T0;
    a.q = q0;
    tmdstate::tq(a.T, a.P, a.v, a.u, a.h, a.s, a.q, a.x.data(), a.y.data(), a.msg);
    ASSERT_EQ(a.msg, "No errors");
    Answer b;
    b.h = a.h;
    b.s = a.s;
    tmdstate::hs(b.T, b.P, b.v, b.u, b.h, b.s, b.q, b.x.data(), b.y.data(), b.msg);
    ASSERT_EQ(b.msg, "No errors");
    EXPECT_NEAR(b.T, T0, 1e-6 * T0);
    EXPECT_NEAR(b.P, a.P, 1e-6 * a.P);
    EXPECT_NEAR(b.q, q0, 1e-6);
  }
}

}  // namespace
