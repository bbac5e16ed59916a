// Cubix through the flat interface: records selected by the fluids table's names, the
// internal and SI unit sets, cp against differences of h, the phase envelope, the
// fitting entries, and a binary record.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

TEST(FlatCubix, PureRecordInTheInternalAndSiSets) {
  Field msg(120);
  select("Cubix", {"propane"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  use_units("EX", msg);
  ASSERT_EQ(msg.text(), "No errors");
  const double P = 10.0, T = 60.0;  // bar, degC: a gas
  struct Symbol {
    const char* name;
    double factor, offset;  // SI = EX x factor + offset
  } symbols[] = {{"v", 1, 0}, {"d", 1, 0}, {"h", 1000, 0}, {"s", 1000, 0}, {"u", 1000, 0}, {"cp", 1000, 0},
                 {"cv", 1000, 0}, {"c", 1, 0}};
  std::vector<double> ex;
  for (const auto& s : symbols) {
    ex.push_back(prop(s.name, "PT", P, T, msg));
    ASSERT_EQ(msg.text(), "No errors") << s.name;
  }
  EXPECT_NEAR(ex[1] * ex[0], 1.0, 1e-14);
  use_units("SI", msg);
  ASSERT_EQ(msg.text(), "No errors");
  for (std::size_t i = 0; i < std::size(symbols); ++i) {
    const double si = prop(symbols[i].name, "PT", P * 1e5, T + 273.15, msg);
    ASSERT_EQ(msg.text(), "No errors") << symbols[i].name;
    EXPECT_NEAR(si, ex[i] * symbols[i].factor + symbols[i].offset, 1e-9 * std::fabs(si)) << symbols[i].name;
  }
  // the ideal-gas limit: P v / (R T / M) near 1 at low pressure
  const double v = prop("v", "PT", 100.0, 200.0 + 273.15, msg);
  EXPECT_NEAR(100.0 * v / (8.314 * 473.15 / 0.044097), 1.0, 1e-3);
}

TEST(FlatCubix, HeatCapacityIsTheTemperatureDerivativeOfEnthalpy) {
  Field msg(120);
  select("Cubix", {"methanol"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  use_units("EX", msg);
  struct State {
    double P, T;
  } states[] = {{50.0, 60.0}, {1.0, 150.0}, {100.0, 300.0}};
  for (const auto& st : states) {
    const double dT = 1e-3;
    const double hp = prop("h", "PT", st.P, st.T + dT, msg), hm = prop("h", "PT", st.P, st.T - dT, msg);
    const double cp = prop("cp", "PT", st.P, st.T, msg);
    ASSERT_EQ(msg.text(), "No errors") << st.T;
    EXPECT_NEAR(cp, (hp - hm) / (2 * dT), 1e-5 * cp) << st.P << " bar, " << st.T << " degC";
  }
}

TEST(FlatCubix, SaturationAndTheFittingEntries) {
  Field msg(120);
  select("Cubix", {"propane"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  use_units("EX", msg);
  const double psat = prop("P", "Tq", 20.0, 0.0, msg);
  ASSERT_EQ(msg.text(), "No errors");
  EXPECT_NEAR(prop("T", "Pq", psat, 1.0, msg), 20.0, 1e-7);
  // the published kappa1 gives the record's own vapour pressure
  const double k1 = 0.03136, T = 20.0;
  double p = 0;
  psat_k1(&k1, &T, &p, msg.data(), msg.len());
  EXPECT_EQ(msg.text(), "No errors");
  EXPECT_NEAR(p, psat, 1e-6 * psat);
  // a pure fluid has no traced envelope
  std::vector<double> t(10), pp(10), x(200), y(200);
  auto dt = describe(t, 10, 8), dp = describe(pp, 10, 8), dx = describe(x, 20, 8, 10, 160),
       dy = describe(y, 20, 8, 10, 160);
  int npnt = -1;
  saturationline(&npnt, &dt, &dp, &dx, &dy, msg.data(), msg.len());
  EXPECT_EQ(msg.text(), "No errors");
  EXPECT_EQ(npnt, 0);
}

TEST(FlatCubix, BinaryRecordSelectedByItsName) {
  Field msg(120);
  select("Cubix", {"methanol/water"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  use_units("EX", msg);
  Field info(120);
  EXPECT_NEAR(mmol(info.data(), info.len()), 0.5 * (32.042 + 18.015) / 1000, 1e-15);
  EXPECT_EQ(info.text(), "No errors");
  // the single-phase entry: the record's feed as both compositions
  std::vector<double> xs(20, -1.0);
  In spec("PT_1ph");
  const double P = 10.0, T = 426.85;
  liquidcmp(spec.data(), &P, &T, xs.data(), msg.data(), spec.len(), msg.len());
  EXPECT_EQ(msg.text(), "No errors");
  EXPECT_EQ(xs[0], 0.5);
  EXPECT_EQ(xs[1], 0.5);
  EXPECT_EQ(xs[2], -1.0);
  EXPECT_GT(prop("h", "PT_1ph", P, T, msg), 0.0);
  EXPECT_EQ(msg.text(), "No errors");
  // The phase-aware road of a mixture needs the library's flash: until it has one, the
  // request answers the library's code 305 and no value.
  const double h = prop("h", "PT", P, T, msg);
  if (msg.text() != "No errors") {
    EXPECT_EQ(msg.text(),
              "Error in Cubix. Critical point and phase envelope not available for this excess Gibbs energy model");
    EXPECT_EQ(h, NA);
  } else {
    EXPECT_NEAR(h, prop("h", "PT_1ph", P, T, msg), 1e-6 * std::fabs(h));  // a vapour above both critical points
  }
}

TEST(FlatCubix, EnvelopeOfABinaryInDegreesCelsiusAndBar) {
  Field msg(120);
  select("Cubix", {"methanol/water"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  use_units("EX", msg);
  std::vector<double> t(5000), p(5000), x(20 * 5000), y(20 * 5000);
  auto dt = describe(t, 5000, 8), dp = describe(p, 5000, 8), dx = describe(x, 20, 8, 5000, 160),
       dy = describe(y, 20, 8, 5000, 160);
  int npnt = -1;
  saturationline(&npnt, &dt, &dp, &dx, &dy, msg.data(), msg.len());
  ASSERT_EQ(msg.text(), "No errors");
  ASSERT_GT(npnt, 10);
  // The first point lies on the bubble branch: the liquid is the overall composition.
  EXPECT_NEAR(x[0], 0.5, 1e-12);
  EXPECT_NEAR(x[1], 0.5, 1e-12);
  // A bubble point of the envelope is the bubble point of the state request: both in
  // degrees Celsius and bar (methanol+water boils near 75 degC at 1 bar).
  int k = 0;
  while (k + 1 < npnt && p[k] < 1.0) ++k;
  ASSERT_LT(k, npnt - 1);
  EXPECT_GT(t[k], 50.0);
  EXPECT_LT(t[k], 100.0);
  if (std::fabs(x[20 * k] - 0.5) < 1e-9) {
    EXPECT_NEAR(prop("P", "Tq", t[k], 0.0, msg), p[k], 1e-6 * p[k]);
    EXPECT_EQ(msg.text(), "No errors");
  }
}

}  // namespace

// Bubble and dew points within 0.2 K below a binary's critical point, where the stored
// envelope has its last points 0.3 K away: the Newton iteration from the interpolated
// start failed ("Bubble/dew point calc.: too slow or no convergence", "Calc_fimix: v
// smaller than b", "NewtonRoot: no convergence") or ended on the other side of the
// envelope (benzene/toluene 0.081 K below: the bubble pressure answered as the dew
// pressure, 45.3279 for 45.4046 bar; 0.076 K below: 45.3955 bar, where the flash splits
// the feed). Each answer now lies on the edge of the flash's two-phase region at that
// temperature.
TEST(FlatCubix, SaturationPointsJustBelowTheCriticalPoint) {
  struct Case {
    const char* record;
    double below_tc, q;  // K below the critical temperature; 0 bubble, 1 dew
  } cases[] = {{"benzene/toluene", 0.10614023372287162, 0}, {"benzene/toluene", 0.08611352253756221, 0},
               {"benzene/toluene", 0.0811068447412353, 0},  {"benzene/toluene", 0.07610016694490795, 0},
               {"benzene/toluene", 0.041053422370617376, 1}, {"benzene/toluene", 0.026033388981635763, 1},
               {"ethanol/water", 0.18124040066777924, 0},   {"ethanol/water", 0.17623372287145234, 0},
               {"acetone/water", 0.09612687813021692, 0}};
  Field msg(120), info(120);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.record) + " " + std::to_string(c.below_tc) + " K below tc, q " + std::to_string(c.q));
    select("Cubix", {c.record}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("EX", msg);
    const double T = tcrit(info.data(), info.len()) - c.below_tc;
    const double P = prop("P", "Tq", T, c.q, msg);
    if (msg.text() != "No errors") {
      ADD_FAILURE() << msg.text();
      continue;
    }
    const double other = prop("P", "Tq", T, 1 - c.q, msg);
    ASSERT_EQ(msg.text(), "No errors");
    // The flash's edge between the other saturation point and just beyond this one.
    auto split = [&](double p) {
      const double q = prop("q", "PT", p, T, msg);
      EXPECT_EQ(msg.text(), "No errors");
      return q > 0 && q < 1;
    };
    double inside = 0.5 * (P + other), outside = c.q == 0 ? P * 1.001 : P * 0.999;
    ASSERT_TRUE(split(inside));
    ASSERT_FALSE(split(outside));
    for (int i = 0; i < 50; ++i) {
      const double m = 0.5 * (inside + outside);
      (split(m) ? inside : outside) = m;
    }
    EXPECT_NEAR(P, inside, 5e-5 * P);
  }
}
