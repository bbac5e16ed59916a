// Round trips through all eighteen input pairs, in both orders, from states spread over every
// region (1, 2, 3, 5 and the wet region 4), their edges (273.15 K, the triple point, 623.15 K,
// 1073.15 K, 100 MPa, the critical point) and the density maximum of cold liquid.
//
// A state the library accepts must come back right: "No errors", values for p, T, v, h, s and u,
// and a state that gives back both given values. Where a pair fixes the state uniquely and
// well (p with T, h, s or u; T or p with x) the state must be the one it came from. Some pairs
// name more than one state (the volume of cold liquid is the same on both sides of its density
// maximum; along a cold isotherm s and u rise and fall with pressure; a wet mixture's entropy
// or volume of given quality may recur along the saturation line) or fix the pressure only
// poorly (s and u of a liquid, h and u of a dilute vapour): for those any state that gives back
// the two values is right. No valid state may be refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "watersteam/if97_library.hpp"

namespace {

constexpr double NA = -8888.8;

struct Answer {
  std::string message;
  double value[7];  // p bar, t degrees Celsius, v, h, s, u, x
};

Answer ask(char n1, double v1, char n2, double v2) {
  const char deps[] = "p,t,v,h,s,u,x.";
  Answer a;
  std::fill(std::begin(a.value), std::end(a.value), 1e300);
  char msg[80];
  if97_main(&n1, &v1, &n2, &v2, deps, a.value, msg, 1, 1, sizeof deps - 1, sizeof msg);
  a.message.assign(msg, sizeof msg);
  a.message.erase(a.message.find_last_not_of(' ') + 1);
  return a;
}

int slot(char name) { return static_cast<int>(std::string("ptvhsux").find(name)); }

// The scale of a residual: relative, absolute near zero (s, h and u vanish at the triple point).
double scale(char name, double y) {
  switch (name) {
    case 'h': case 'u': return std::max(std::fabs(y), 1.0);
    case 's': return std::max(std::fabs(y), 1e-2);
    case 'x': return 1.0;
    default: return std::fabs(y);
  }
}

struct Base {
  double a, b;  // (p bar, t degrees Celsius) or (t degrees Celsius, x)
  bool wet;
};

std::vector<Base> bases() {
  std::vector<Base> out;
  const double pressures[] = {0.00611718, 0.05, 1, 10, 50, 100, 165.29, 200, 220.64, 300, 500, 1000};
  const double temperatures[] = {0, 0.01, 1, 4, 8, 25, 80, 150, 250, 300, 349.9, 350, 350.1,
                                 360, 374, 380, 450, 590, 700, 799, 800, 801, 1000, 2000};
  for (double p : pressures)
    for (double t : temperatures)
      if (t <= 800 || p <= 100) out.push_back({p, t, false});
  const double wet_t[] = {0.01, 1, 5, 20, 100, 137, 250, 340, 350, 350.1, 370, 373, 373.9};
  for (double t : wet_t)
    for (double x : {0.0, 0.001, 0.05, 0.3, 0.5, 0.9, 1.0}) out.push_back({t, x, true});
  return out;
}

TEST(RoundTrip, AllEighteenPairsInBothOrders) {
  const char* pairs[] = {"pt", "pv", "ph", "ps", "pu", "px", "tv", "th", "ts",
                         "tu", "tx", "vh", "vs", "vu", "vx", "hs", "su", "sx"};
  int checked = 0;
  for (const Base& base : bases()) {
    const Answer ref = base.wet ? ask('t', base.a, 'x', base.b) : ask('p', base.a, 't', base.b);
    ASSERT_EQ(ref.message, "No errors") << base.a << " " << base.b;
    for (const char* pair : pairs) {
      const std::string pr(pair);
      const bool with_x = pr.find('x') != std::string::npos;
      if (with_x != base.wet || (base.wet && pr == "pt")) continue;
      for (int order = 0; order < 2; ++order) {
        const char n1 = pair[order], n2 = pair[1 - order];
        const double g1 = ref.value[slot(n1)], g2 = ref.value[slot(n2)];
        SCOPED_TRACE(std::string(base.wet ? "wet t=" : "p=") + std::to_string(base.a) +
                     (base.wet ? " x=" : " t=") + std::to_string(base.b) + " pair " + n1 + n2);
        const Answer got = ask(n1, g1, n2, g2);
        ++checked;
        ASSERT_EQ(got.message, "No errors");
        for (int k = 0; k < 6; ++k) ASSERT_GT(std::fabs(got.value[k] - NA), 0.1) << "slot " << k;
        // The state gives back both given values.
        EXPECT_NEAR(got.value[slot(n1)], g1, 1e-7 * scale(n1, g1));
        EXPECT_NEAR(got.value[slot(n2)], g2, 1e-7 * scale(n2, g2));
        // Pairs that fix the state uniquely and well: the state it came from.
        const bool unique = pr == "pt" || pr == "ph" || pr == "ps" || pr == "pu" ||
                            pr == "px" || pr == "tx";
        if (!unique) continue;
        EXPECT_NEAR(got.value[1], ref.value[1], 1e-4);
        for (int k : {2, 3, 4}) EXPECT_NEAR(got.value[k], ref.value[k], 1e-6 * scale("pvhs"[k - 1], ref.value[k]));
      }
    }
  }
  EXPECT_GT(checked, 5000);
}

// The states of the faults reported from the field, answered right.
TEST(RoundTrip, ReportedStates) {
  struct Case {
    char n1, n2;
    double v1, v2;
    double p, t, x;  // expected bar, degrees Celsius, quality (NA: not checked)
  };
  const Case cases[] = {
      // (T, h) wet states of low and middle quality.
      {'t', 'h', 137, 850, NA, 137, 0.127098}, {'t', 'h', 100, 531.923, 1.0141798, 100, 0.05},
      {'t', 'h', 20, 206.597, 0.023392148, 20, 0.05}, {'t', 'h', 200, 949.376, 15.546719, 200, 0.05},
      // Ordinary liquid the (T, h) range test refused.
      {'t', 'h', 25, 104.84, 0.049124801, 25, 0},
      // (v, h) of cold liquid.
      {'v', 'h', 0.00100008, 21.0235, 0.059022935, 5, 0},
      {'v', 'h', 0.000997643, 25.98, 50.0021, 5, 0},
      // (T, x) from 273.15 K, where the saturation line starts.
      {'t', 'x', 0, 0.5, 0.0061121268, 0, 0.5}, {'t', 'x', 0.005, 0.3, 0.006114348, 0.005, 0.3},
      // (s, x) and (v, x) near the triple point.
      {'s', 'x', 4.57218, 0.5, NA, 0.99916661, 0.5}, {'v', 'x', 0.00100015, 0, NA, 0.95860683, 0},
      // (h, s) near the triple point (0.6329 J/kg and 0 J/(kg K)).
      {'h', 's', 0.0006329, 0, NA, NA, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.n1) + c.n2 + " " + std::to_string(c.v1) + " " + std::to_string(c.v2));
    const Answer a = ask(c.n1, c.v1, c.n2, c.v2);
    ASSERT_EQ(a.message, "No errors");
    for (int k = 0; k < 6; ++k) EXPECT_GT(std::fabs(a.value[k] - NA), 0.1) << "slot " << k;
    if (c.p != NA) {
      EXPECT_NEAR(a.value[0], c.p, 1e-6 * c.p);
    }
    if (c.t != NA) {
      EXPECT_NEAR(a.value[1], c.t, 1e-3);  // the given values are rounded
    }
    if (c.x != NA) {
      EXPECT_NEAR(a.value[6], c.x, 1e-6);
    }
  }
  // (T, h) of compressed liquid at 1000 bar: the liquid, not the wet state of the same h.
  for (double t : {5.0, 80.0, 250.0}) {
    const Answer ref = ask('p', 1000, 't', t);
    const Answer a = ask('t', t, 'h', ref.value[3]);
    ASSERT_EQ(a.message, "No errors") << t;
    EXPECT_NEAR(a.value[0], 1000.0, 1e-3) << t;
    EXPECT_EQ(a.value[6], 0.0) << t;
  }
}

// Saturated and nearly saturated states that the finders miss, given by two of v, h, s and u:
// (v, h) of saturated liquid near the density maximum (the search closed on the given values
// with the region-5 equation at -0.13 bar and -170 degrees Celsius), (v, s) and (v, u) of
// nearly saturated liquid at 350 degrees Celsius, where the saturated phases change equations
// (answered in region 3 off the given s or u), and (h, s) of nearly saturated liquid near the
// triple point, where the wet isotherms run almost along the liquid line (no state found).
TEST(RoundTrip, NearlySaturatedStatesGiveBackTheirValues) {
  struct Case {
    double t, x;  // the state: degrees Celsius, quality
    char n1, n2;  // the pair given
  };
  const Case cases[] = {
      {3.1519327731092432, 0, 'v', 'h'}, {3.1519327731092432, 0, 'h', 'v'},
      {350, 1e-6, 'v', 's'}, {350, 1e-7, 'v', 'u'}, {350, 1e-6, 's', 'v'},
      {0.01, 1e-6, 'h', 's'}, {0.01, 1e-5, 's', 'h'}, {0.5, 1e-9, 'h', 's'},
      {1, 1e-6, 'h', 's'}, {2, 1e-6, 'h', 's'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.n1) + c.n2 + " from t=" + std::to_string(c.t) + " x=" + std::to_string(c.x));
    const Answer ref = ask('t', c.t, 'x', c.x);
    ASSERT_EQ(ref.message, "No errors");
    const double g1 = ref.value[slot(c.n1)], g2 = ref.value[slot(c.n2)];
    const Answer a = ask(c.n1, g1, c.n2, g2);
    ASSERT_EQ(a.message, "No errors");
    EXPECT_NEAR(a.value[slot(c.n1)], g1, 1e-7 * scale(c.n1, g1));
    EXPECT_NEAR(a.value[slot(c.n2)], g2, 1e-7 * scale(c.n2, g2));
    // (h, s) so close to the liquid line meets two states some millikelvin apart.
    EXPECT_NEAR(a.value[1], c.t, 0.01);
    EXPECT_NEAR(a.value[0], ref.value[0], 1e-3 * ref.value[0]);
    EXPECT_GE(a.value[6], 0.0);
    EXPECT_LE(a.value[6], 1.0);
  }
}

// States on the edge of the domain come back when their values went through a density (the
// caller's 1 / d of the answered volume, an ulp off it) or their pressure through bar and back:
// the edge values the range tests compute are met within the rounding.
TEST(RoundTrip, EdgeStatesThroughADensityAreInRange) {
  struct Case {
    double p, t;  // the state, bar and degrees Celsius
    char n1, n2;  // the pair given
  };
  const Case cases[] = {
      {1000, 10, 't', 'v'},        {1000, 0, 'p', 'v'},         {1000, 0, 't', 'v'},
      {1000, 0, 'v', 'h'},         {1000, 0, 'v', 's'},         {1000, 0, 'v', 'u'},
      {100, 2000, 't', 'v'},       {0.00611657, 360, 't', 'v'}, {0.006117, 2000, 'p', 'v'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.n1) + c.n2 + " at " + std::to_string(c.p) + " bar, " + std::to_string(c.t) + " C");
    const Answer ref = ask('p', c.p, 't', c.t);
    ASSERT_EQ(ref.message, "No errors");
    auto given = [&](char n) { return n == 'v' ? 1.0 / (1.0 / ref.value[slot('v')]) : ref.value[slot(n)]; };
    const Answer a = ask(c.n1, given(c.n1), c.n2, given(c.n2));
    EXPECT_EQ(a.message, "No errors");
    if (a.message != "No errors") continue;
    EXPECT_NEAR(a.value[0], ref.value[0], 1e-6 * ref.value[0]);
    EXPECT_NEAR(a.value[1], c.t, 1e-4);
  }
}

// The corner of the domain at 273.15 K and the triple-point pressure through the pairs of the
// volume with s or u: the corner's volume is also that of a wet state at 273.16 K on the same
// isobar, whose s and u the range tests took for the low end (the corner's s and u lie below).
TEST(RoundTrip, TriplePointPressureCornerThroughVolumePairs) {
  const Answer ref = ask('p', 0.00611657, 't', 0.0);
  ASSERT_EQ(ref.message, "No errors");
  for (bool through_density : {false, true}) {
    for (const char* pair : {"vs", "vu", "sv", "uv"}) {
      SCOPED_TRACE(std::string(pair) + (through_density ? " through a density" : ""));
      auto given = [&](char n) {
        const double y = ref.value[slot(n)];
        return n == 'v' && through_density ? 1.0 / (1.0 / y) : y;
      };
      const Answer a = ask(pair[0], given(pair[0]), pair[1], given(pair[1]));
      EXPECT_EQ(a.message, "No errors");
      if (a.message != "No errors") continue;
      EXPECT_NEAR(a.value[0], 0.00611657, 1e-6 * 0.00611657);
      EXPECT_NEAR(a.value[1], 0.0, 1e-6);
    }
  }
}

// The saturation line ends at 647.096 K with the pressure its equation gives there,
// 220.640000003 bar, a hair above the critical pressure: (p, x) takes back what (T, x) answers.
TEST(RoundTrip, CriticalPointThroughPressureAndQuality) {
  for (double x : {0.0, 0.5, 1.0}) {
    SCOPED_TRACE(x);
    const Answer ref = ask('t', 373.946, 'x', x);
    ASSERT_EQ(ref.message, "No errors");
    EXPECT_GT(ref.value[0], 220.64);
    const Answer a = ask('p', ref.value[0], 'x', x);
    ASSERT_EQ(a.message, "No errors");
    EXPECT_NEAR(a.value[1], 373.946, 1e-6);
    EXPECT_NEAR(a.value[2], ref.value[2], 1e-9);
  }
  // Beyond the top of the line (p, x) is refused.
  EXPECT_EQ(ask('p', 220.6400001, 'x', 0.5).message, "Values of independents are not in range");
}

// At exactly 800 degrees Celsius every pair comes back to 800 degrees Celsius.
TEST(RoundTrip, RegionTwoFiveBoundary) {
  for (double p : {0.05, 50.0, 100.0, 220.0, 500.0, 800.0, 1000.0}) {
    const Answer ref = ask('p', p, 't', 800);
    for (const char* pair : {"ph", "ps", "pv", "pu", "vh", "vu", "hs", "su", "vs", "th"}) {
      SCOPED_TRACE(std::to_string(p) + " bar, pair " + pair);
      const Answer a = ask(pair[0], ref.value[slot(pair[0])], pair[1], ref.value[slot(pair[1])]);
      ASSERT_EQ(a.message, "No errors");
      EXPECT_NEAR(a.value[1], 800.0, 1e-4);
    }
  }
}

// Region 2 by (p, h) and (p, s): the state of the basic equation that gives back the given h or
// s, as in regions 1 and 3, over the region's isobars from the triple-point pressure to 100 MPa
// and from just above the saturation line (below 16.53 MPa) or the B23 line up to 800 degrees
// Celsius; the subregion limits of IF97's backward equations (4 MPa, 6 MPa, the 2bc line near
// 5.85 kJ/(kg K)) lie on the grid. The backward equations alone are 10-25 mK off: at 200 bar,
// 400 degrees Celsius they gave 400.01635 degrees Celsius and an enthalpy 0.104 kJ/kg high.
TEST(RoundTrip, RegionTwoByPressureAndEnthalpyOrEntropy) {
  const double pressures[] = {0.00611657, 0.01, 0.1, 1, 10, 39.9999, 40, 40.0001, 59.9999, 60,
                              60.0001, 100, 140, 165.29, 165.3, 200, 220.64, 250, 300, 500, 700, 1000};
  int checked = 0;
  for (double p : pressures) {
    // The lowest temperature of region 2 on the isobar, found from (p, T) along it.
    double t_low = 0.0;
    for (double step = 100.0; step > 1e-4; step /= 2.0)
      while (t_low + step <= 800.0 && ask('p', p, 't', t_low + step).value[6] != 1.0) t_low += step;
    std::vector<double> temps = {t_low + 2e-4, t_low + 0.01, t_low + 1.0};
    for (double t = 0.0; t <= 800.0; t += 25.0)
      if (t > t_low + 1.0) temps.push_back(t);
    temps.push_back(799.999);
    temps.push_back(800.0);
    if (p == 200) temps.push_back(400.0);
    for (double t : temps) {
      const Answer ref = ask('p', p, 't', t);
      ASSERT_EQ(ref.message, "No errors");
      if (ref.value[6] != 1.0) continue;
      for (char n : {'h', 's'}) {
        SCOPED_TRACE(std::to_string(p) + " bar, " + std::to_string(t) + " C, pair p" + n);
        const double y = ref.value[slot(n)];
        const Answer got = ask('p', p, n, y);
        ++checked;
        ASSERT_EQ(got.message, "No errors");
        EXPECT_NEAR(got.value[1], ref.value[1], 1e-4);
        EXPECT_NEAR(got.value[slot(n)], y, 1e-7 * scale(n, y));
        EXPECT_NEAR(got.value[2], ref.value[2], 1e-6 * ref.value[2]);
        EXPECT_EQ(got.value[6], 1.0);
      }
    }
  }
  EXPECT_GT(checked, 500);
}

// Values inside the ranges that fit no region never answer "No errors" without values; values
// outside the domain are refused.
TEST(RoundTrip, RefusalsAreOutsideTheDomain) {
  struct Case {
    char n1, n2;
    double v1, v2;
  };
  const Case outside[] = {
      {'p', 'v', 0.05, 0.001},       // below the smallest volume of the 0.05 bar isobar
      {'t', 'h', 25, 100},            // below the lowest enthalpy of the 25 C isotherm
      {'p', 't', 1001, 25},           // above 100 MPa
      {'t', 'x', -0.01, 0.5},         // below 273.15 K
      {'v', 'x', 1e5, 0.5},           // beyond the two-phase volume at 273.15 K
  };
  for (const Case& c : outside) {
    const Answer a = ask(c.n1, c.v1, c.n2, c.v2);
    EXPECT_EQ(a.message, "Values of independents are not in range") << c.n1 << c.n2;
    EXPECT_EQ(a.value[0], 1e300);  // the caller's output untouched
  }
}

}  // namespace
