// Ideal-gas air through its entry, and moist air in its five modes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kova/exports.hpp"
#include "kova/kova.hpp"

using namespace kova;

namespace {

struct Air {
  double T = 0, P = 0, v = 0, u = 0, h = 0, s = 0, cv = 0;
  int run(int pair, int code = 5) {
    int err = -1;
    progzz(T, P, v, u, h, s, cv, pair, code, err);
    return err;
  }
};

struct Moist {
  double T = 0, P = 0, v = 0, u = 0, h = 0, s = 0, w = 0, wl = 0, phi = 0;
  int run(int mode) {
    int err = -1;
    maprzz(T, P, v, u, h, s, w, wl, phi, mode, err);
    return err;
  }
};

}  // namespace

// Dry air is the mass-weighted mixture of its three gases; its heat capacity meets the published
// ideal-gas values of air (cp 1.005 kJ/(kg K) at 300 K, 1.142 at 1000 K, cv = cp - R; Cengel and
// Boles, Thermodynamics, Table A-2).
TEST(KovaAir, IdealGasFunctions) {
  for (double T : {60.0, 300.0, 1000.0, 1600.0}) {
    double c[4], u[4], s[4];
    gxn2yy(T, c[0], u[0], s[0]);
    gxo2yy(T, c[1], u[1], s[1]);
    gxaryy(T, c[2], u[2], s[2]);
    gairyy(T, c[3], u[3], s[3]);
    const double x[3] = {0.7553, 0.23146, 0.01324};
    EXPECT_NEAR(c[3], x[0] * c[0] + x[1] * c[1] + x[2] * c[2], 1e-9 * c[3]);
    EXPECT_NEAR(u[3], x[0] * u[0] + x[1] * u[1] + x[2] * u[2], 1e-9 * std::fabs(u[3]));
    EXPECT_NEAR(s[3], x[0] * s[0] + x[1] * s[1] + x[2] * s[2] + 174.519, 1e-9 * std::fabs(s[3]));
    // u and s integrate cv and cv / T.
    const double d = 1e-3 * T;
    double ca, ua, sa, cb, ub, sb;
    gairyy(T - d, ca, ua, sa);
    gairyy(T + d, cb, ub, sb);
    EXPECT_NEAR((ub - ua) / (2 * d), c[3], 1e-6 * c[3]) << T;
    EXPECT_NEAR((sb - sa) / (2 * d), c[3] / T, 1e-6 * c[3] / T) << T;
    // The derivative routine's dcv/dT is the slope of that cv.
    double cv, lnphi, dPdT, dPdv, d2PdT2, d2Pdv2, d2PdTdv, dcvdT;
    int err;
    cairyy(T, 1e5, 287.0686 * T / 1e5, 1.0, cv, lnphi, dPdT, dPdv, d2PdT2, d2Pdv2, d2PdTdv, dcvdT,
           err);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(dcvdT, (cb - ca) / (2 * d), 1e-5 * std::fabs(dcvdT) + 1e-6) << T;
    EXPECT_DOUBLE_EQ(dPdT, 1e5 / T);
    EXPECT_EQ(cv, 0.001 * c[3]);
  }
  double cv, u, s;
  gairyy(300.0, cv, u, s);
  EXPECT_NEAR(cv, 1005.0 - 287.07, 3.0);
  gairyy(1000.0, cv, u, s);
  EXPECT_NEAR(cv, 1142.0 - 287.07, 5.0);
}

// A state from (T, P) comes back from every other pair of the entry.
TEST(KovaAir, RoundTripsThroughEveryPair) {
  struct Given {
    int pair;
    const char* name;
    double Air::*a;
    double Air::*b;
  } pairs[] = {{2, "Tv", &Air::T, &Air::v}, {3, "Ts", &Air::T, &Air::s}, {4, "Pv", &Air::P, &Air::v},
               {5, "vu", &Air::v, &Air::u}, {6, "vh", &Air::v, &Air::h}, {7, "vs", &Air::v, &Air::s},
               {8, "Pu", &Air::P, &Air::u}, {9, "Ph", &Air::P, &Air::h}, {10, "Ps", &Air::P, &Air::s}};
  // The ends of the range too: at Tmax the searches close their bracket on Tmax itself.
  for (auto [T, P] : {std::pair{300.0, 1e5}, std::pair{1000.0, 1e6}, std::pair{60.0, 1e3},
                      std::pair{1590.0, 3e7}, std::pair{1600.0, 1e5}, std::pair{1600.0, 3e7},
                      std::pair{50.0, 1e3}}) {
    Air ref;
    ref.T = T;
    ref.P = P;
    ASSERT_EQ(ref.run(1), 0);
    EXPECT_NEAR(ref.v, 287.0686 * T / P, 1e-12 * ref.v);
    for (const Given& g : pairs) {
      Air st;
      st.*g.a = ref.*g.a;
      st.*g.b = ref.*g.b;
      const std::string what = std::string(g.name) + " from " + std::to_string(T);
      ASSERT_EQ(st.run(g.pair), 0) << what;
      EXPECT_NEAR(st.T, ref.T, 0.02) << what;
      EXPECT_NEAR(st.P, ref.P, 1e-4 * ref.P) << what;
      EXPECT_NEAR(st.v, ref.v, 1e-4 * ref.v) << what;
      EXPECT_NEAR(st.h, ref.h, 0.02 * ref.cv * 1000) << what;
      EXPECT_NEAR(st.s, ref.s, 0.02 * ref.cv * 1000 / T) << what;
      EXPECT_NEAR(st.cv, ref.cv, 1e-4 * ref.cv) << what;
    }
  }
}

// (P, v) gives T = P v / R: at an end of the range the rounding of the caller's volume
// (1/d, or a value in other units) put it a unit or two in the last place beyond the
// end, and the state at the end was refused (T > Tmax, T < Tmin). Such a T is the end;
// a volume beyond it by more than rounding is still refused.
TEST(KovaAir, VolumeAndPressureAtTheEndsOfTheRange) {
  const double R = 287.0686;
  struct Case {
    double T, P;
    int ulps;  // the volume beyond the end's, in units in the last place
    int err;
  } cases[] = {{1600.0, 1e3, 1, 0}, {1600.0, 1e5, 3, 0}, {50.0, 3e4, -1, 0}, {50.0, 1e3, -3, 0},
               {1600.0, 1e3, 100, 3}, {50.0, 1e3, -100, 2}};
  for (const Case& c : cases) {
    double v = R * c.T / c.P;
    for (int i = 0; i < std::abs(c.ulps); ++i) v = std::nextafter(v, c.ulps > 0 ? 1e300 : 0.0);
    Air a;
    a.P = c.P;
    a.v = v;
    EXPECT_EQ(a.run(4), c.err) << c.T << " " << c.P << " " << c.ulps;
    if (c.err == 0) {
      EXPECT_EQ(a.T, c.T) << c.T << " " << c.P << " " << c.ulps;
      EXPECT_NEAR(a.P, c.P, 1e-12 * c.P) << c.T << " " << c.P << " " << c.ulps;
    }
  }
}

TEST(KovaAir, EntryErrors) {
  Air a;
  a.T = 300;
  a.P = 1e5;
  a.cv = 9;
  EXPECT_EQ(a.run(1, 1), 52);
  EXPECT_EQ(a.cv, 9);
  EXPECT_EQ(a.run(11), 60);
  EXPECT_EQ(blocks.critzz.R, 287.0686) << "the blocks hold air after a rejected pair";
  a.T = 40;
  EXPECT_EQ(a.run(1), 2);
  a.T = 1700;
  EXPECT_EQ(a.run(2), 3);
  // A caloric value below its value at Tmin, above its value at Tmax.
  Air lo;
  lo.P = 1e5;
  lo.h = -1e7;
  EXPECT_EQ(lo.run(9), 2);
  lo.h = 1e8;
  EXPECT_EQ(lo.run(9), 3);
  // u equal to its value at Tmin: T = Tmin with the complete state.
  Air at_min;
  at_min.T = 50.0;
  at_min.P = 1e5;
  ASSERT_EQ(at_min.run(1), 0);
  Air q;
  q.P = 1e5;
  q.u = at_min.u;
  ASSERT_EQ(q.run(8), 0);
  EXPECT_EQ(q.T, 50.0);
  EXPECT_EQ(q.v, at_min.v);
  EXPECT_EQ(q.h, at_min.h);
  // The C export.
  double T = 300, P = 1e5, v, u, h, s, cv;
  const int pair = 1, code = 5;
  int err = -1;
  ::progzz(&T, &P, &v, &u, &h, &s, &cv, &pair, &code, &err);
  EXPECT_EQ(err, 0);
  EXPECT_NEAR(v, 287.0686 * 300 / 1e5, 1e-12);
}

TEST(KovaMoistAir, TemperaturePressureAndHumidity) {
  // The saturation humidity ratio at 300 K and 1 bar.
  double ps, dps;
  sh2oyy(300.0, ps, dps);
  const double ws = 287.0686 * ps / (461.51 * (1e5 - ps));
  Moist m;
  m.T = 300;
  m.P = 1e5;
  m.w = ws + 0.005;
  ASSERT_EQ(m.run(1), 0);
  EXPECT_EQ(m.phi, 1.0);
  EXPECT_NEAR(m.wl, 0.005, 1e-12);
  m.w = 0.5 * ws;
  ASSERT_EQ(m.run(1), 0);
  EXPECT_EQ(m.wl, 0.0);
  EXPECT_GT(m.phi, 0.49);
  EXPECT_LT(m.phi, 0.51);
  EXPECT_NEAR(m.u, m.h - m.P * m.v, 1e-6);
  // Dry: the state of ideal-gas air.
  Moist dry;
  dry.T = 300;
  dry.P = 1e5;
  ASSERT_EQ(dry.run(1), 0);
  EXPECT_EQ(dry.phi, 0.0);
  Air a;
  a.T = 300;
  a.P = 1e5;
  ASSERT_EQ(a.run(1), 0);
  EXPECT_NEAR(dry.h, a.h, 1e-9 * std::fabs(a.h));
  EXPECT_NEAR(dry.s, a.s, 1e-9 * std::fabs(a.s));
  EXPECT_NEAR(dry.v, a.v, 1e-12);
  // At or below the saturation pressure never saturated.
  Moist low;
  low.T = 300;
  low.P = 0.9 * ps;
  low.w = 10.0;
  ASSERT_EQ(low.run(1), 0);
  EXPECT_EQ(low.wl, 0.0);
  // Mode 2 gives back the humidity ratio of mode 1, and keeps phi.
  Moist rh;
  rh.T = 300;
  rh.P = 1e5;
  rh.phi = m.phi;
  ASSERT_EQ(rh.run(2), 0);
  EXPECT_NEAR(rh.w, 0.5 * ws, 1e-12);
  EXPECT_EQ(rh.phi, m.phi);
}

TEST(KovaMoistAir, SearchesComeBack) {
  for (double w : {0.0, 0.01, 0.03}) {  // dry, unsaturated, saturated with liquid at 300 K, 1 bar
    Moist ref;
    ref.T = 300;
    ref.P = 1e5;
    ref.w = w;
    ASSERT_EQ(ref.run(1), 0);
    Moist ts;
    ts.T = 300;
    ts.s = ref.s;
    ts.w = w;
    ASSERT_EQ(ts.run(3), 0) << w;
    EXPECT_NEAR(ts.P, 1e5, 2.0) << w;
    EXPECT_NEAR(ts.h, ref.h, 1e-3 * std::fabs(ref.h) + 1.0) << w;
    for (int mode : {4, 5}) {
      Moist st;
      st.P = 1e5;
      st.h = ref.h;
      st.s = ref.s;
      st.w = w;
      ASSERT_EQ(st.run(mode), 0) << w << " " << mode;
      EXPECT_NEAR(st.T, 300.0, 0.002) << w << " " << mode;
      EXPECT_NEAR(st.wl, ref.wl, 1e-6) << w << " " << mode;
      EXPECT_NEAR(st.phi, ref.phi, 1e-4) << w << " " << mode;
    }
  }
}

// Where the dew point lies inside the bracket, the secant through the bracket's ends
// kept one end (in the wet region, whose slope carries the heat of condensation) and
// its steps shrank too slowly for the 40 steps: these unsaturated states just above
// their dew point were refused ("No convergence.", err 4), by modes 4 and 5 and, just
// below their dew pressure, by mode 3. At the ends of the range, a state at 600 K
// itself was refused too (err 3: no point above it to bracket it).
TEST(KovaMoistAir, TemperatureSearchesNearTheDewPointAndAtTheEnds) {
  struct Case {
    double w, P, T;
  };
  const Case cases[] = {{0.1, 101325, 327.75},  {0.1, 5000, 276.65},    {0.2, 20000, 305.85}, {0.2, 50000, 327.75},
                        {0.2, 500000, 378.85},  {0.5, 101325, 356.95},  {0.5, 5000, 298.55},  {0.01, 101325, 600.0},
                        {0.0, 1e6, 600.0},      {0.2, 101325, 600.0},   {0.01, 101325, 240.0}, {0.05, 1e3, 240.0},
                        {0.5, 5e4, 335.89},     {0.5, 2e5, 370.14},     {1.0, 2e5, 379.73},   {3.0, 2e5, 387.95},
                        {10.0, 5e4, 353.7},     {10.0, 2e5, 392.06}};
  for (const Case& c : cases) {
    Moist ref;
    ref.T = c.T;
    ref.P = c.P;
    ref.w = c.w;
    ASSERT_EQ(ref.run(1), 0);
    Moist ts;
    ts.T = c.T;
    ts.s = ref.s;
    ts.w = c.w;
    EXPECT_EQ(ts.run(3), 0) << c.w << " " << c.P << " " << c.T << " mode 3";
    // The search's own test (a secant step below 1e-5 P) leaves a few 1e-5 near the kink.
    EXPECT_NEAR(ts.P, c.P, 1e-4 * c.P) << c.w << " " << c.P << " " << c.T << " mode 3";
    EXPECT_NEAR(ts.phi, ref.phi, 1e-4) << c.w << " " << c.P << " " << c.T << " mode 3";
    for (int mode : {4, 5}) {
      Moist st;
      st.P = c.P;
      st.h = ref.h;
      st.s = ref.s;
      st.w = c.w;
      EXPECT_EQ(st.run(mode), 0) << c.w << " " << c.P << " " << c.T << " mode " << mode;
      EXPECT_NEAR(st.T, c.T, 0.001) << c.w << " " << c.P << " " << c.T << " mode " << mode;
      EXPECT_NEAR(st.phi, ref.phi, 1e-4) << c.w << " " << c.P << " " << c.T << " mode " << mode;
      EXPECT_NEAR(mode == 4 ? st.s : st.h, mode == 4 ? ref.s : ref.h, mode == 4 ? 0.01 : 2.0)
          << c.w << " " << c.P << " " << c.T << " mode " << mode;
    }
  }
}

// Mode 3 starts at 101325 Pa and steps by 20 %: within its 40 steps it brackets no
// pressure below some 1e3 Pa or above some 1e8 Pa, and such states were refused
// ("No convergence.", err 4).
TEST(KovaMoistAir, PressureSearchFarFromOneAtmosphere) {
  for (double w : {0.0, 0.01}) {
    for (double P : {1.0, 10.0, 3e8, 1e9}) {
      Moist ref;
      ref.T = 298.15;
      ref.P = P;
      ref.w = w;
      ASSERT_EQ(ref.run(1), 0);
      Moist ts;
      ts.T = 298.15;
      ts.s = ref.s;
      ts.w = w;
      EXPECT_EQ(ts.run(3), 0) << w << " " << P;
      EXPECT_NEAR(ts.P, P, 2e-5 * P) << w << " " << P;
      EXPECT_NEAR(ts.h, ref.h, 1e-3 * std::fabs(ref.h)) << w << " " << P;
    }
  }
}

TEST(KovaMoistAir, Errors) {
  Moist m;
  m.T = 300;
  m.P = 0;
  EXPECT_EQ(m.run(1), 7);
  EXPECT_EQ(m.run(4), 7);
  EXPECT_EQ(m.run(5), 7);
  m.P = 1e5;
  m.phi = 1.2;
  EXPECT_EQ(m.run(2), 8);
  m.phi = 1.0;
  m.T = 380.0;  // ps above 1 bar
  EXPECT_EQ(m.run(2), 5);
  EXPECT_EQ(m.run(6), 53);
  EXPECT_EQ(m.run(0), 53);
  // h below its value at 240 K: down from 300 K in 10 K steps, then 2; above 600 K: 3.
  Moist lo;
  lo.P = 1e5;
  lo.w = 0.001;
  lo.h = -1e6;
  EXPECT_EQ(lo.run(4), 2);
  EXPECT_EQ(lo.T, 240.0);
  lo.h = 1e7;
  EXPECT_EQ(lo.run(4), 3);
  double T = 300, P = 1e5, v, u, h, s, w = 0.01, wl, phi;
  const int mode = 1;
  int err = -1;
  ::maprzz(&T, &P, &v, &u, &h, &s, &w, &wl, &phi, &mode, &err);
  EXPECT_EQ(err, 0);
}

// Liquid water from the saturated vapour by Clapeyron, at (T, P) and at P with s or h.
TEST(KovaMoistAir, LiquidWater) {
  double v, u, h, s;
  pwtpzz(300.0, 1e5, v, u, h, s);
  double vl;
  lh2oyy(300.0, vl);
  EXPECT_EQ(v, vl);
  EXPECT_NEAR(u, h - 1e5 * v, 1e-6);
  for (int kind : {2, 3}) {
    double T = 0, v2, u2, h2 = h, s2 = s;
    int err = -1;
    pilwzz(T, 1e5, v2, u2, h2, s2, kind, err);
    ASSERT_EQ(err, 0) << kind;
    EXPECT_NEAR(T, 300.0, kind == 2 ? 0.01 : 0.5) << kind;
  }
  double T = 250.0, v3, u3, h3, s3;
  int err;
  pilwzz(T, 1e5, v3, u3, h3, s3, 1, err);
  EXPECT_EQ(err, 2);
  pilwzz(T, 0.0, v3, u3, h3, s3, 1, err);
  EXPECT_EQ(err, 7);
}
