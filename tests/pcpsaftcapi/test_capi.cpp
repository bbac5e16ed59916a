// The models "PCP-SAFT" and "sPCP-SAFT" through the public C interface of
// libEnthalpix with libChainPolar loaded: a pure fluid and a binary selected by
// name, a single-phase and a two-phase state, the phase compositions and
// fugacity coefficients against the flash's, the envelope with its critical
// point, the information keys, the bubble pressures of the VLE check table
// through "Tq" at q = 0, the banner and the release hook.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "interface/capi_state.hpp"
#include "enthalpix/enthalpix.h"

namespace {

constexpr double kNa = -8888.8;

using support::all;
using support::State;
using support::trimmed;
using support::units;

std::string select(const char* model, const std::vector<std::string>& names, const std::vector<double>& z) {
  char msg[120];
  std::memset(msg, ' ', sizeof msg);
  const int n = static_cast<int>(names.size());
  std::string fields;
  for (const std::string& s : names) fields += s + std::string(32 - s.size(), ' ');
  setfluid(model, &n, fields.data(), z.data(), msg, std::strlen(model), 32, sizeof msg);
  return trimmed(msg, sizeof msg);
}

// A descriptor of the caller's array of doubles: n1 elements, or n1 x n2 in
// column order.
enthalpix_array descriptor(double* base, long long n1, long long n2 = 0) {
  enthalpix_array a{};
  a.base = reinterpret_cast<long long>(base);
  a.elem_len = 8;
  a.flags = 1;
  a.rank = n2 > 0 ? 2 : 1;
  a.extent1 = n1;
  a.stride1 = 8;
  a.lbound1 = 1;
  if (n2 > 0) a.extent2 = n2, a.stride2 = 8 * n1, a.lbound2 = 1;
  return a;
}

class PcpSaftCApi : public testing::Test {
 protected:
  void SetUp() override { setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_DIR "/fluids", 1); }
};

TEST_F(PcpSaftCApi, PurePropane) {
  ASSERT_EQ(select("PCP-SAFT", {"propane"}, {1.0}), "No errors");
  units("EX");
  const State l = all("PT", 20.0, 26.85);
  ASSERT_EQ(l.msg, "No errors");
  EXPECT_DOUBLE_EQ(l.d, 1.0 / l.v);
  EXPECT_GT(l.d, 450.0);
  EXPECT_LT(l.d, 550.0);
  EXPECT_NEAR(l.T, 26.85, 1e-9);
  const State back = all("Ph", l.P, l.h);
  ASSERT_EQ(back.msg, "No errors");
  EXPECT_NEAR(back.T, 26.85, 1e-5);
  char msg[80];
  EXPECT_NEAR(getinfo("M_mol", msg, 5, sizeof msg), 0.044097, 1e-12);
  EXPECT_GT(getinfo("T_crit", msg, 6, sizeof msg), 96.65);  // the model's tc lies above the measured 369.8 K
  int version[4] = {0, 0, 0, 0};
  exgetversion("PCP-SAFT", version, 8);
  EXPECT_EQ(version[0], 2);
  EXPECT_EQ(version[3], 20);
}

TEST_F(PcpSaftCApi, BinaryTwoPhaseState) {
  ASSERT_EQ(select("PCP-SAFT", {"propane", "n-butane"}, {0.5, 0.5}), "No errors");
  units("EX");
  const State st = all("PT", 5.0, 26.85);
  ASSERT_EQ(st.msg, "No errors");
  ASSERT_GT(st.q, 0.0);
  ASSERT_LT(st.q, 1.0);
  EXPECT_GT(st.y[0], 0.5);
  EXPECT_LT(st.x[0], 0.5);
  const State back = all("Pq", 5.0, st.q);
  ASSERT_EQ(back.msg, "No errors");
  EXPECT_NEAR(back.T, 26.85, 1e-4);
  // The simplified variant answers too.
  ASSERT_EQ(select("sPCP-SAFT", {"propane", "n-butane"}, {0.5, 0.5}), "No errors");
  const State simp = all("PT", 5.0, 26.85);
  EXPECT_EQ(simp.msg, "No errors");
}

// A two-phase state of equimolar methane/propane (k_ij 0): the phase
// compositions of liquidcmp and vaporcmp are those of allprops and of the flash
// that xy_kij runs with the same k_ij; fugacoef gives ln phi of each phase, so
// x_i phi_i of the liquid equals y_i phi_i of the vapour.
TEST_F(PcpSaftCApi, PhaseCompositionsAndFugacityCoefficients) {
  ASSERT_EQ(select("PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}), "No errors");
  units("EX");
  const double P = 30.0, T = 0.0;
  const State st = all("PT", P, T);
  ASSERT_EQ(st.msg, "No errors");
  ASSERT_GT(st.q, 0.0);
  ASSERT_LT(st.q, 1.0);
  char msg[120];
  double x[20], y[20], lx[20], ly[20];
  std::fill_n(x, 20, 7.0);
  liquidcmp("PT", &P, &T, x, msg, 2, sizeof msg);
  ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
  vaporcmp("PT", &P, &T, y, msg, 2, sizeof msg);
  ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(x[i], st.x[i], 1e-8);  // a flash each, to its tolerance
    EXPECT_NEAR(y[i], st.y[i], 1e-8);
    // The lever rule of the feed.
    EXPECT_NEAR((1 - st.q) * x[i] + st.q * y[i], 0.5, 1e-8);
  }
  EXPECT_GT(y[0], 0.5);
  EXPECT_LT(x[0], 0.5);
  const double kij = 0.0;
  double fx[2] = {}, fy[2] = {};
  xy_kij(&kij, &P, &T, fx, fy, msg, sizeof msg);
  ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(fx[i], x[i], 1e-8);
    EXPECT_NEAR(fy[i], y[i], 1e-8);
  }
  fugacoef("PT_liq", &P, &T, lx, msg, 6, sizeof msg);
  ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
  fugacoef("PT_vap", &P, &T, ly, msg, 6, sizeof msg);
  ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(std::log(x[i]) + lx[i], std::log(y[i]) + ly[i], 1e-7) << "component " << i;
  }
  EXPECT_GT(lx[0], ly[0]);  // methane escapes the liquid
  // A refused pair: a message and the not-available value in every slot.
  liquidcmp("Th", &P, &T, x, msg, 2, sizeof msg);
  EXPECT_NE(trimmed(msg, sizeof msg), "No errors");
  EXPECT_EQ(x[0], kNa);
  EXPECT_EQ(x[1], kNa);
}

// The envelope of equimolar methane/propane as saturation_line gives it: the
// critical point that the trace inserted is one of the points (X = Y = z) at
// the critical temperature and pressure the information keys report, and the
// other points are bubble (X = z) or dew (Y = z) points.
TEST_F(PcpSaftCApi, SaturationLineHoldsTheCriticalPoint) {
  ASSERT_EQ(select("PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}), "No errors");
  units("EX");
  constexpr int kPoints = 5000;
  std::vector<double> T(kPoints, 0.0), P(kPoints, 0.0), X(20 * kPoints, 0.0), Y(20 * kPoints, 0.0);
  enthalpix_array t = descriptor(T.data(), kPoints), p = descriptor(P.data(), kPoints),
                  xx = descriptor(X.data(), 20, kPoints), yy = descriptor(Y.data(), 20, kPoints);
  int npnt = -1;
  char msg[120];
  saturation_line(&npnt, &t, &p, &xx, &yy, msg, sizeof msg);
  ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
  ASSERT_GT(npnt, 20);
  const double tc = getinfo("T_crit", msg, 6, sizeof msg), pc = getinfo("P_crit", msg, 6, sizeof msg);
  int critical = 0;
  for (int k = 0; k < npnt; ++k) {
    const double* xk = &X[20 * k];
    const double* yk = &Y[20 * k];
    const bool bubble = xk[0] == 0.5 && xk[1] == 0.5, dew = yk[0] == 0.5 && yk[1] == 0.5;
    EXPECT_TRUE(bubble || dew) << "point " << k;
    EXPECT_NEAR(xk[0] + xk[1], 1.0, 1e-6) << "point " << k;
    EXPECT_NEAR(yk[0] + yk[1], 1.0, 1e-6) << "point " << k;
    if (bubble && dew) {
      ++critical;
      EXPECT_NEAR(T[k], tc, 1e-9);
      EXPECT_NEAR(P[k], pc, 1e-9 * pc);
      // Between its neighbours in temperature on this mixture's envelope.
      ASSERT_GT(k, 0);
      ASSERT_LT(k, npnt - 1);
      EXPECT_GE(T[k], std::min(T[k - 1], T[k + 1]));
      EXPECT_LE(T[k], std::max(T[k - 1], T[k + 1]));
    }
  }
  EXPECT_EQ(critical, 1);
  // Methane/propane's critical point lies between the components' (-82.6 and 96.7 degC measured).
  EXPECT_GT(tc, -80.0);
  EXPECT_LT(tc, 96.0);
  EXPECT_GT(pc, 46.0);
}

// A mixture's critical point from the information keys is the envelope's,
// whatever came before: right after the selection (about 47.43 degC, 85.0 bar
// for equimolar methane/propane, located between two traced points; not the
// mole-fraction mean 10.12 degC, 46.41 bar of the components' critical points)
// and after a bubble-point request alike.
TEST_F(PcpSaftCApi, MixtureCriticalPointDoesNotDependOnEarlierRequests) {
  ASSERT_EQ(select("PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}), "No errors");
  units("EX");
  char msg[120];
  const double tc = getinfo("T_crit", msg, 6, sizeof msg);
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
  const double pc = getinfo("P_crit", msg, 6, sizeof msg);
  EXPECT_NEAR(tc, 47.43, 0.02);
  EXPECT_NEAR(pc, 85.03, 0.1);
  const State st = all("Tq", -20.0, 0.0);
  ASSERT_EQ(st.msg, "No errors");
  EXPECT_EQ(getinfo("T_crit", msg, 6, sizeof msg), tc);
  EXPECT_EQ(getinfo("P_crit", msg, 6, sizeof msg), pc);
  // A new selection of the same mixture answers the same again.
  ASSERT_EQ(select("PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}), "No errors");
  EXPECT_EQ(getinfo("T_crit", msg, 6, sizeof msg), tc);
}

struct VlePoint {
  const char* c1;
  const char* c2;
  double T, x1, P, y1;
  // Empty: the bubble point must be reached. Otherwise why the envelope does
  // not reach it yet; such a row must then fail with a message and no value,
  // or, once it is reached, meet the same tolerances as the others.
  const char* known_failure = "";
};

// The PC-SAFT rows of the project's VLE check table: temperature, liquid x1, and
// the model's bubble pressure (Pa) and vapour y1 for these parameter sets and
// the shipped k_ij.
const VlePoint kVle[] = {
    {"carbon dioxide", "propane", 294.26, 0.0742, 1369601, 0.3566},
    {"carbon dioxide", "propane", 294.26, 0.3048, 2781583, 0.6844},
    {"carbon dioxide", "propane", 294.26, 0.5937, 4183345, 0.8136},
    {"carbon dioxide", "propane", 294.26, 0.9046, 5433559, 0.9360},
    {"methane", "carbon dioxide", 250.00, 0.0201, 2339010, 0.1882},
    {"methane", "carbon dioxide", 250.00, 0.1041, 4243281, 0.4868},
    {"methane", "carbon dioxide", 250.00, 0.2246, 6386200, 0.5895},
    {"methane", "n-butane", 344.26, 0.0573, 2072214, 0.5284},
    {"methane", "n-butane", 344.26, 0.1513, 4156420, 0.7062},
    {"methane", "n-butane", 344.26, 0.2739, 6904043, 0.7572},
    {"methane", "ethane", 230.00, 0.0585, 1167613, 0.3805},
    {"methane", "ethane", 230.00, 0.2573, 2773038, 0.7150},
    {"methane", "ethane", 230.00, 0.5392, 5095418, 0.8147},
    {"methane", "propane", 310.93, 0.0460, 2056087, 0.3097},
    {"methane", "propane", 310.93, 0.1235, 3346260, 0.5180},
    {"methane", "propane", 310.93, 0.2418, 5322223, 0.6279},
    {"nitrogen", "methane", 144.26, 0.0360, 974735, 0.1834},
    {"nitrogen", "methane", 144.26, 0.1450, 1515521, 0.4730},
    {"nitrogen", "methane", 144.26, 0.3520, 2527983, 0.6845},
    {"methane", "benzene", 421.05, 0.0252, 1816842, 0.6498},
    {"methanol", "cyclohexane", 327.48, 0.3000, 96634, 0.5958},
};

// Bubble pressures through "Tq" at q = 0 with the feed as the liquid, to the table's
// printed digits: the pressure to the pascal, y1 to four decimals. The table was computed
// with today's Boltzmann constant (1.380649e-23 J/K); the model's is R / N_A with
// R = 8.31441 J/(mol K) and N_A = 6.022045e23, 9.6e-6 larger, and a bubble pressure at a
// given temperature and composition is proportional to it (the reduced state is fixed).
TEST_F(PcpSaftCApi, BubblePressuresOfTheCheckTable) {
  constexpr double kBoltzmannRatio = 8.31441 / 6.022045e23 / 1.380649e-23;
  units("EX");
  for (const VlePoint& c : kVle) {
    SCOPED_TRACE(std::string(c.c1) + "/" + c.c2 + " x1 = " + std::to_string(c.x1));
    ASSERT_EQ(select("PCP-SAFT", {c.c1, c.c2}, {c.x1, 1 - c.x1}), "No errors");
    const State st = all("Tq", c.T - 273.15, 0.0);
    if (*c.known_failure != '\0' && st.msg != "No errors") {
      RecordProperty(std::string(c.c1) + "/" + c.c2 + " " + std::to_string(c.x1), c.known_failure);
      EXPECT_EQ(st.P, kNa);
      EXPECT_EQ(st.v, kNa);
      continue;
    }
    ASSERT_EQ(st.msg, "No errors");
    EXPECT_NEAR(st.P * 1e5 / kBoltzmannRatio, c.P, 0.5);
    EXPECT_EQ(st.q, 0.0);
    EXPECT_NEAR(st.x[0], c.x1, 1e-12);
    EXPECT_NEAR(st.y[0], c.y1, 0.00005);
    EXPECT_NEAR(st.T, c.T - 273.15, 1e-9);
  }
}

// The banner of the loaded library among those sublibtest writes, and the
// release hook that releaseobjects calls leaves the selection usable.
// Benzene/toluene 0.5/0.5 at 256.43 K and 612.5 Pa, between its dew (470 Pa) and bubble
// (799 Pa) pressures: the flash's substitution ended on a vapour fraction of 1, which the
// state took as all vapour ("No errors"). It is two-phase, as its neighbours are.
TEST_F(PcpSaftCApi, SubstitutionEndingOnAPhaseBoundIsNoAnswer) {
  ASSERT_EQ(select("PCP-SAFT", {"benzene", "toluene"}, {0.5, 0.5}), "No errors");
  units("SI");
  for (double P : {612.0, 612.5, 613.0}) {
    SCOPED_TRACE(P);
    const State st = all("PT", P, 256.43);
    ASSERT_EQ(st.msg, "No errors");
    EXPECT_GT(st.q, 0.3);
    EXPECT_LT(st.q, 0.7);
  }
}

// Methane/propane 0.5/0.5 at pressures whose bubble point lies below the lowest
// temperature (147.9 K): the two-phase states between it and the dew point answered
// "Bubble point calculation: input pressure out of range." from (P, q). Each (T, q) state
// comes back from its pressure and q, and from its volume and q.
TEST_F(PcpSaftCApi, QualityAtAPressureWhoseBubblePointIsBelowTheRange) {
  ASSERT_EQ(select("PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}), "No errors");
  units("SI");
  for (double T : {148.07, 156.69, 170.0, 190.0}) {
    for (double q : {0.3, 0.5, 0.9, 1.0}) {
      SCOPED_TRACE(testing::Message() << T << " K, q " << q);
      const State ref = all("Tq", T, q);
      ASSERT_EQ(ref.msg, "No errors");
      const State back = all("Pq", ref.P, q);
      ASSERT_EQ(back.msg, "No errors");
      EXPECT_NEAR(back.T, T, 1e-6 * T);
      EXPECT_NEAR(back.v, ref.v, 1e-5 * ref.v);
      // (v, q) too: its largest volume of the q line was taken at the envelope's bubble-end
      // pressure, above these states ("Input vq: v > vmax(Pmin,q)" at 148-205 K).
      const State by_volume = all("vq", ref.v, q);
      ASSERT_EQ(by_volume.msg, "No errors");
      EXPECT_NEAR(by_volume.T, T, 1e-5 * T);
    }
  }
}

// Ethanol/water 0.9/0.1 near its azeotrope (dew and bubble pressures 70 Pa apart at
// 331.71 K): the flash named its phases the other way round, and the state answered two
// liquids' volumes (0.0013 m3/kg) with a vapour fraction rising from the dew to the
// bubble line; (T, q) at 0.5 answered the dew point's pressure. The vapour fraction
// falls from the dew to the bubble line, the volume with it, and (T, q) lies between.
// A cold compressed liquid's isenthalp leaves the range at tlowest (170.1 K here)
// on both sides: towards high pressures and, through the bubble point, towards low
// ones, where (P, h) has no state below about 15 bar. The search's retries narrowed
// both ends by 5 % before they raised the lower end, cutting off liquids within 5 %
// of the upper end: these answered "Brent_Root: root not bracketed...".
TEST_F(PcpSaftCApi, ColdLiquidComesBackFromHs) {
  ASSERT_EQ(select("PCP-SAFT", {"methane", "ethane", "propane", "n-butane"}, {0.4, 0.3, 0.2, 0.1}), "No errors");
  units("SI");
  const struct {
    double T, P;
  } cases[] = {{170.1001, 5e6}, {170.15, 7.61321e6}, {170.15, 16.9e6}, {170.27, 49e6}, {175, 49e6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.T << " K, " << c.P << " Pa");
    const State ref = all("PT", c.P, c.T);
    ASSERT_EQ(ref.msg, "No errors");
    ASSERT_EQ(ref.q, 0);
    const State back = all("hs", ref.h, ref.s);
    ASSERT_EQ(back.msg, "No errors");
    EXPECT_NEAR(back.T, c.T, 1e-7 * c.T);
    EXPECT_NEAR(back.P, c.P, 1e-6 * c.P);
  }
}

TEST_F(PcpSaftCApi, PhasesOfANearAzeotropicSplitAreNamedByTheirRoots) {
  ASSERT_EQ(select("PCP-SAFT", {"ethanol", "water"}, {0.9, 0.1}), "No errors");
  units("SI");
  for (double T : {300.0, 331.71}) {
    SCOPED_TRACE(T);
    const State bub = all("Tq", T, 0.0), dew = all("Tq", T, 1.0);
    ASSERT_EQ(bub.msg, "No errors");
    ASSERT_EQ(dew.msg, "No errors");
    ASSERT_LT(bub.P - dew.P, 1e-2 * bub.P);
    double last_q = 1, last_v = 1e9;
    for (double frac : {0.1, 0.5, 0.9}) {
      const State st = all("PT", dew.P + frac * (bub.P - dew.P), T);
      ASSERT_EQ(st.msg, "No errors");
      EXPECT_NEAR(st.q, 1 - frac, 0.05);
      EXPECT_LT(st.q, last_q);
      EXPECT_LT(st.v, last_v);
      last_q = st.q;
      last_v = st.v;
    }
    const State half = all("Tq", T, 0.5);
    ASSERT_EQ(half.msg, "No errors");
    EXPECT_GT(half.P, dew.P + 0.3 * (bub.P - dew.P));
    EXPECT_LT(half.P, dew.P + 0.7 * (bub.P - dew.P));
  }
}

// Closer to the azeotrope the bubble and dew lines of ethanol/water 0.9/0.1 close
// to a loop narrower than the stability test resolves (435 to 470 K: 1e-7 to
// 3e-6 of the pressure apart, 2.7 Pa at 440 K, within 1e-4 K of each other):
// states inside came back as the vapour, and (T, q) between the lines answered
// "For this input of T and q no solution exists..." or "Brent_Root: no
// convergence...".
TEST_F(PcpSaftCApi, StatesInsideANarrowAzeotropicLoopSplit) {
  ASSERT_EQ(select("PCP-SAFT", {"ethanol", "water"}, {0.9, 0.1}), "No errors");
  units("SI");
  for (double T : {440.0, 450.0, 465.0}) {
    SCOPED_TRACE(T);
    const State bub = all("Tq", T, 0.0), dew = all("Tq", T, 1.0);
    ASSERT_EQ(bub.msg, "No errors");
    ASSERT_EQ(dew.msg, "No errors");
    ASSERT_LT(bub.P - dew.P, 3e-6 * bub.P);
    for (double frac : {0.25, 0.5, 0.75}) {
      const State st = all("PT", dew.P + frac * (bub.P - dew.P), T);
      ASSERT_EQ(st.msg, "No errors");
      EXPECT_NEAR(st.q, 1 - frac, 0.05) << frac;
    }
    const State half = all("Tq", T, 0.5);
    ASSERT_EQ(half.msg, "No errors");
    EXPECT_NEAR(half.q, 0.5, 1e-6);
    EXPECT_GT(half.P, dew.P + 0.3 * (bub.P - dew.P));
    EXPECT_LT(half.P, dew.P + 0.7 * (bub.P - dew.P));
  }
}

// allprops with the caller's x and y arrays holding what they held (a failed
// request's -8888.8, the caller's own numbers).
struct Compositions {
  double values[23];
  double x[20], y[20];
  std::string msg;
};
Compositions all_over(const char* spec, double in1, double in2, double x_fill, double y_fill) {
  Compositions r;
  std::fill_n(r.x, 20, x_fill);
  std::fill_n(r.y, 20, y_fill);
  double* o = r.values;
  char msg[120];
  allprops(spec, &in1, &in2, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], r.x, r.y, &o[8], &o[9], &o[10],
           &o[11], &o[12], &o[13], &o[14], &o[15], &o[16], &o[17], &o[18], &o[19], &o[20], &o[21], &o[22], msg,
           std::strlen(spec), sizeof msg);
  r.msg = trimmed(msg, sizeof msg);
  return r;
}

// A pure fluid's phase compositions follow from its state, as liquidcmp and
// vaporcmp give them (liquid 1 and 0, vapour 0 and 1, both 1 in two phases); they
// were the caller's own numbers handed back. Elements beyond the one component stay
// as the caller passed them.
TEST_F(PcpSaftCApi, PureFluidCompositionsAreThoseOfItsState) {
  ASSERT_EQ(select("PCP-SAFT", {"propane"}, {1.0}), "No errors");
  units("EX");
  struct Case {
    const char* spec;
    double in1, in2, x, y;
  } cases[] = {{"PT", 20.0, 20.0, 1, 0}, {"PT", 5.0, 50.0, 0, 1}, {"Tq", 20.0, 0.4, 1, 1}, {"Ph", 20.0, -381.0, 1, 0}};
  for (const Case& c : cases) {
    for (double fill : {0.0, 0.3, kNa}) {
      const Compositions r = all_over(c.spec, c.in1, c.in2, fill, fill);
      ASSERT_EQ(r.msg, "No errors") << c.spec;
      EXPECT_EQ(r.x[0], c.x) << c.spec << " " << c.in1 << " " << c.in2 << ", arrays holding " << fill;
      EXPECT_EQ(r.y[0], c.y) << c.spec << " " << c.in1 << " " << c.in2 << ", arrays holding " << fill;
      EXPECT_EQ(r.x[1], fill) << c.spec;
      EXPECT_EQ(r.y[19], fill) << c.spec;
    }
  }
}

// What the caller's x and y arrays hold on entry does not steer the flash: a
// mixture's state is the same to the last bit whether they hold zeros, a failed
// request's -8888.8 or other numbers (methane/propane at 40 bar and 20 C differed
// by 1e-9 after a failed request).
TEST_F(PcpSaftCApi, CallersCompositionArraysDoNotChangeTheState) {
  ASSERT_EQ(select("PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}), "No errors");
  units("EX");
  struct Case {
    const char* spec;
    double in1, in2;
  } cases[] = {{"PT", 40.0, 20.0}, {"PT", 20.0, 0.0}, {"Ph", 20.0, -100.0}, {"Pq", 20.0, 0.3}};
  for (const Case& c : cases) {
    const Compositions ref = all_over(c.spec, c.in1, c.in2, 0.0, 0.0);
    ASSERT_EQ(ref.msg, "No errors") << c.spec;
    for (auto [xf, yf] : {std::pair{kNa, kNa}, std::pair{-0.5, 0.5}, std::pair{-0.9, 0.1}}) {
      const Compositions r = all_over(c.spec, c.in1, c.in2, xf, yf);
      ASSERT_EQ(r.msg, "No errors") << c.spec;
      for (int i = 0; i < 23; ++i) EXPECT_EQ(r.values[i], ref.values[i]) << c.spec << " value " << i << ", x " << xf;
      for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(r.x[i], ref.x[i]) << c.spec << " x" << i;
        EXPECT_EQ(r.y[i], ref.y[i]) << c.spec << " y" << i;
      }
    }
  }
}

// A failed state leaves no number of the saturation-state set or of the CAPE-OPEN
// derivatives' model part: allpropssatext answered the inputs in the library's units
// as P and T and the flash's last trial as x and y; capeopenderiv left the caller's
// numbers beyond element 2 and in ln phi.
TEST_F(PcpSaftCApi, FailedStatesLeaveNoValuesInTheExtendedSets) {
  ASSERT_EQ(select("PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}), "No errors");
  units("EX");
  struct Case {
    const char* spec;
    double in1, in2;
  } cases[] = {{"PT", 1e9, 1e5}, {"PT", -5.0, 20.0}, {"Tq", 100.0, 0.5}, {"Zz", 1.0, 2.0}};
  for (const Case& c : cases) {
    const std::string what = std::string(c.spec) + " " + std::to_string(c.in1) + " " + std::to_string(c.in2);
    double out[18], X[2] = {3, 3}, Y[2] = {3, 3};
    std::fill_n(out, 18, 7.0);
    const enthalpix_array x = descriptor(X, 2), y = descriptor(Y, 2);
    char msg[120];
    allpropssatext(c.spec, &c.in1, &c.in2, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6], &out[7], &x,
                   &y, &out[8], &out[9], &out[10], &out[11], &out[12], &out[13], &out[14], &out[15], &out[16],
                   &out[17], msg, std::strlen(c.spec), sizeof msg);
    ASSERT_NE(trimmed(msg, sizeof msg), "No errors") << what;
    for (int i = 0; i < 18; ++i) EXPECT_EQ(out[i], kNa) << what << ", value " << i;
    for (double v : {X[0], X[1], Y[0], Y[1]}) EXPECT_EQ(v, kNa) << what;

    std::vector<double> arrays[4] = {std::vector<double>(6, 7.0), std::vector<double>(6, 7.0),
                                     std::vector<double>(6, 7.0), std::vector<double>(6, 7.0)};
    std::vector<double> lnphi(2 * 6, 7.0);
    const enthalpix_array d0 = descriptor(arrays[0].data(), 6), d1 = descriptor(arrays[1].data(), 6),
                          d2 = descriptor(arrays[2].data(), 6), d3 = descriptor(arrays[3].data(), 6),
                          l = descriptor(lnphi.data(), 2, 6);
    capeopenderiv(c.spec, &c.in1, &c.in2, &d0, &d1, &d2, &d3, &l, msg, std::strlen(c.spec), sizeof msg);
    ASSERT_NE(trimmed(msg, sizeof msg), "No errors") << what;
    for (const auto& a : arrays)
      for (double v : a) EXPECT_EQ(v, kNa) << what << ", CAPE-OPEN array";
    for (double v : lnphi) EXPECT_EQ(v, kNa) << what << ", ln phi";
  }
}

// The per-phase request that computes nothing (a model without it, a pair the model
// refuses, an input that is not a number) answers its message and -8888.8 in every
// output, never the caller's numbers beside the caller's own "No errors".
TEST_F(PcpSaftCApi, AllPhasesRefusedLeaveNothingOfTheCallersOutputs) {
  struct Case {
    const char* model;
    std::vector<std::string> names;
    const char* spec;
    double in1, in2;
    const char* msg;
  } cases[] = {
      {"IF97", {"water"}, "PT", 1.0, 20.0, "Error in Enthalpix: AllPropsAllPhases method not available for this library..."},
      {"Sorbixa", {"water"}, "PT", 1.0, 20.0, "Error in Enthalpix: library Sorbixa not available."},
      {"PCP-SAFT", {"methane", "propane"}, "Th", 10.0, 0.0,
       "Error in PCP-SAFT: calculation of properties as function of Th not available."},
      {"PCP-SAFT", {"methane", "propane"}, "Zz", 10.0, 0.0, "Error in Enthalpix: input pair \"Zz\" unknown"},
      {"PCP-SAFT", {"methane", "propane"}, "PT", std::nan(""), 0.0,
       "Error in Enthalpix: an input value is not a finite number or is the not-available value -8888.8"},
  };
  for (const Case& c : cases) {
    const std::string sel = select(c.model, c.names, std::vector<double>(c.names.size(), 1.0 / c.names.size()));
    // A refused selection (a model without a library) is refused again by the request.
    ASSERT_TRUE(sel == "No errors" || sel == "Same fluid" || sel == c.msg) << c.model << ": " << sel;
    double P = 7, T = 7, q = 7, eta = 7, lambda = 7, X[20], Y[20], arrays[12][3];
    std::fill_n(X, 20, 7.0);
    std::fill_n(Y, 20, 7.0);
    std::fill_n(&arrays[0][0], 36, 7.0);
    char msg[120];
    std::memset(msg, ' ', sizeof msg);
    std::memcpy(msg, "No errors", 9);
    ex_allpropsallphases(c.spec, &c.in1, &c.in2, &P, &T, arrays[0], arrays[1], arrays[2], arrays[3], arrays[4], &q, X,
                         Y, arrays[5], arrays[6], arrays[7], arrays[8], arrays[9], arrays[10], arrays[11], &eta,
                         &lambda, msg, 2, sizeof msg);
    EXPECT_EQ(trimmed(msg, sizeof msg), c.msg) << c.model << " " << c.spec;
    for (double o : {P, T, q, eta, lambda}) EXPECT_EQ(o, kNa) << c.model << " " << c.spec;
    // The caller's components are not available; nothing is written beyond them.
    const int n = static_cast<int>(c.names.size());
    for (int k = 0; k < 20; ++k) EXPECT_EQ(X[k], k < n ? kNa : 7.0) << c.model << " " << c.spec << " x" << k;
    for (int k = 0; k < 20; ++k) EXPECT_EQ(Y[k], k < n ? kNa : 7.0) << c.model << " " << c.spec << " y" << k;
    for (int a = 0; a < 12; ++a)
      for (int k = 0; k < 3; ++k) EXPECT_EQ(arrays[a][k], kNa) << c.model << " " << c.spec << " array " << a;
  }
}

// The overall, vapour and liquid values of a two-phase state, whichever pair names the
// state: only (P, T) filled the phases, every other pair left them -8888.8 (the per-phase
// request) or unwritten (the saturation-state request).
TEST_F(PcpSaftCApi, AllPhasesOfATwoPhaseStateByEveryPair) {
  struct Phases {
    double P, T, q, v[3], h[3], cv[3];
    std::string msg;
  };
  auto phases = [](const char* spec, double in1, double in2) {
    Phases r;
    double d[3], s[3], u[3], D[6][3], X[20], Y[20], eta, lambda;
    char msg[120];
    ex_allpropsallphases(spec, &in1, &in2, &r.P, &r.T, r.v, d, r.h, s, u, &r.q, X, Y, r.cv, D[0], D[1], D[2], D[3],
                         D[4], D[5], &eta, &lambda, msg, std::strlen(spec), sizeof msg);
    r.msg = trimmed(msg, sizeof msg);
    return r;
  };
  struct Case {
    std::vector<std::string> names;
    std::vector<double> z;
    const char* spec;
    double in1, in2;  // a two-phase state
  } cases[] = {{{"methane", "propane"}, {0.5, 0.5}, "PT", 20.0, 0.0}, {{"propane"}, {1.0}, "Tq", 20.0, 0.4}};
  for (const Case& k : cases) {
    ASSERT_EQ(select("PCP-SAFT", k.names, k.z), "No errors");
    units("EX");
    const State st = all(k.spec, k.in1, k.in2);
    ASSERT_EQ(st.msg, "No errors");
    // The phases as (P, T) gives them for a mixture, as the saturated states for a pure fluid.
    double v_ref[3] = {st.v, 0, 0}, h_ref[3] = {st.h, 0, 0};
    if (k.names.size() > 1) {
      const Phases pt = phases("PT_all", st.P, st.T);
      ASSERT_EQ(pt.msg, "No errors");
      for (int i = 1; i < 3; ++i) v_ref[i] = pt.v[i], h_ref[i] = pt.h[i];
    } else {
      const State vap = all("Tq", st.T, 1.0), liq = all("Tq", st.T, 0.0);
      v_ref[1] = vap.v, v_ref[2] = liq.v, h_ref[1] = vap.h, h_ref[2] = liq.h;
    }
    const struct {
      const char* spec;
      double in1, in2;
    } pairs[] = {{"Tq_all", st.T, st.q}, {"Pq_all", st.P, st.q}, {"Ph_all", st.P, st.h}, {"hs_all", st.h, st.s}};
    for (const auto& p : pairs) {
      SCOPED_TRACE(k.names[0] + " " + p.spec);
      const Phases r = phases(p.spec, p.in1, p.in2);
      ASSERT_EQ(r.msg, "No errors");
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(r.v[i], v_ref[i], 1e-9 * v_ref[i]) << "element " << i;
        EXPECT_NEAR(r.h[i], h_ref[i], 1e-9 * std::fabs(h_ref[i]) + 1e-9) << "element " << i;
      }
      EXPECT_GT(r.cv[1], 0.0);
      EXPECT_GT(r.cv[2], 0.0);
      // The saturation-state request: the same phases (they were not written but for (P, T)).
      const std::string pair = std::string(p.spec).substr(0, 2);
      double P, T, v, d, h, s, u, q, X[20], Y[20], liq[5] = {kNa, kNa, kNa, kNa, kNa}, vap[5] = {kNa, kNa, kNa, kNa, kNa};
      enthalpix_array xv{}, yv{};
      for (auto [a, base] : {std::pair{&xv, X}, std::pair{&yv, Y}}) {
        a->base = reinterpret_cast<long long>(base);
        a->elem_len = 8;
        a->flags = 1;
        a->rank = 1;
        a->extent1 = 20;
        a->stride1 = 8;
        a->lbound1 = 1;
      }
      char msg[120];
      allpropssatext(pair.c_str(), &p.in1, &p.in2, &P, &T, &v, &d, &h, &s, &u, &q, &xv, &yv, &liq[0], &liq[1], &liq[2],
                     &liq[3], &liq[4], &vap[0], &vap[1], &vap[2], &vap[3], &vap[4], msg, pair.size(), sizeof msg);
      ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
      EXPECT_NEAR(liq[0], v_ref[2], 1e-9 * v_ref[2]);
      EXPECT_NEAR(vap[0], v_ref[1], 1e-9 * v_ref[1]);
      EXPECT_NEAR(liq[2], h_ref[2], 1e-9 * std::fabs(h_ref[2]) + 1e-9);
      EXPECT_NEAR(vap[2], h_ref[1], 1e-9 * std::fabs(h_ref[1]) + 1e-9);
    }
  }
}

// The reduced property set of a phase ("_liq", "_vap") of a two-phase state gives the
// phase's values, as allprops does; it took the state for two phases (by its quality):
// the two-phase mixture's speed of sound for the liquid of propane (10 m/s for 718), and
// nothing for a mixture's phase.
TEST_F(PcpSaftCApi, ReducedSetOfAPhaseIsThatOfThePhase) {
  struct Case {
    std::vector<std::string> names;
    std::vector<double> z;
    const char* pair;
    double in1, in2;  // a two-phase state
  } cases[] = {{{"methane", "propane"}, {0.5, 0.5}, "PT", 20.0, 0.0}, {{"propane"}, {1.0}, "Tq", 20.0, 0.4}};
  auto units_basis = [](const char* basis) {
    char msg[80];
    setunits("EX", basis, "", "", msg, 2, std::strlen(basis), 0, 0, sizeof msg);
    ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
  };
  for (const Case& k : cases) {
    ASSERT_EQ(select("PCP-SAFT", k.names, k.z), "No errors");
    for (const char* basis : {"PerMass", "PerMole"}) {
      units_basis(basis);
      for (const char* suffix : {"_liq", "_vap"}) {
        const std::string spec = std::string(k.pair) + suffix;
        SCOPED_TRACE(k.names[0] + " " + basis + " " + spec);
        const State a = all(spec.c_str(), k.in1, k.in2);
        ASSERT_EQ(a.msg, "No errors");
        double o[19];
        char msg[120];
        allpropsqor(spec.c_str(), &k.in1, &k.in2, o + 0, o + 1, o + 2, o + 3, o + 4, o + 5, o + 6, o + 7, o + 8, o + 9,
                    o + 10, o + 11, o + 12, o + 13, o + 14, o + 15, o + 16, o + 17, o + 18, msg, spec.size(), sizeof msg);
        ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
        const double expected[] = {a.v, a.h, a.cv, a.cp, a.c, a.al, a.be, a.ze};
        const double got[] = {o[2], o[4], o[7], o[8], o[9], o[10], o[11], o[12]};
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(got[i], expected[i], 1e-12 * std::fabs(expected[i])) << "value " << i;
      }
    }
  }
  units_basis("PerMass");
}

// The two-phase derivatives select the fluid at stepped compositions and put the
// caller's back; the pairs then held the fluid's molar mass, not the one the caller
// gave setunits_mmol: the same derivative request, and every per-mole value after it,
// changed (ethanol/water 0.4/0.6 at 1 bar, 363.15 K, 0.05 kg/mol: A(1) 1.66e-4, then
// 9.7e-5).
TEST_F(PcpSaftCApi, TwoPhaseDerivativesKeepTheCallersMolarMass) {
  ASSERT_EQ(select("PCP-SAFT", {"ethanol", "water"}, {0.4, 0.6}), "No errors");
  char msg[120];
  const double mmol = 0.05, P = 1e5, T = 363.15;
  setunits_mmol("SI", "PerMole", "", "", &mmol, msg, 2, 7, 0, 0, sizeof msg);
  ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
  using Entry = void(const char*, const double*, const double*, const enthalpix_array*, const enthalpix_array*, char*,
                     size_t, size_t);
  for (Entry* entry : {mytwophasederiv, twophasederiv}) {
    auto derivatives = [&] {
      std::vector<double> A(16, 0.0), B(16, 0.0);
      const enthalpix_array a = descriptor(A.data(), 16), b = descriptor(B.data(), 16);
      entry("PT", &P, &T, &a, &b, msg, 2, sizeof msg);
      EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
      A.insert(A.end(), B.begin(), B.end());
      return A;
    };
    const double h0 = all("PT", P, T).h;
    const std::vector<double> first = derivatives();
    EXPECT_EQ(all("PT", P, T).h, h0);
    EXPECT_EQ(derivatives(), first);
  }
}

// createobject renames the current model and nothing else: the two-phase derivatives
// selected the renamed model with the caller's components for their steps and to put
// the selection back (after createobject("Kova") the PCP-SAFT binary was then refused
// and gone), and the CAPE-OPEN derivatives went to the renamed model.
TEST_F(PcpSaftCApi, CreateobjectLeavesTheDerivativeEntriesTheirModel) {
  const double P = 1.0, T = 90.0;
  char msg[120];
  auto answers = [&] {
    std::vector<double> A(16, 0.0), B(16, 0.0), d(4 * 6, 0.0), L(2 * 6, 0.0);
    const enthalpix_array a = descriptor(A.data(), 16), b = descriptor(B.data(), 16);
    mytwophasederiv("PT", &P, &T, &a, &b, msg, 2, sizeof msg);
    std::vector<double> v = A;
    v.push_back(trimmed(msg, sizeof msg) == "No errors" ? 1.0 : 0.0);
    const enthalpix_array dv = descriptor(&d[0], 6), dh = descriptor(&d[6], 6), ds = descriptor(&d[12], 6),
                          dg = descriptor(&d[18], 6), l = descriptor(L.data(), 2, 6);
    capeopenderiv("PT", &P, &T, &dv, &dh, &ds, &dg, &l, msg, 2, sizeof msg);
    v.insert(v.end(), d.begin(), d.end());
    v.push_back(trimmed(msg, sizeof msg) == "No errors" ? 1.0 : 0.0);
    v.push_back(all("PT", P, T).h);
    return v;
  };
  ASSERT_EQ(select("PCP-SAFT", {"ethanol", "water"}, {0.4, 0.6}), "No errors");
  units("EX");
  const std::vector<double> plain = answers();
  createobject("Kova", msg, 4, sizeof msg);
  ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
  const std::vector<double> after = answers();
  ASSERT_EQ(after.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(after[i], plain[i]) << "answer " << i;
}

TEST_F(PcpSaftCApi, BannerAndReleaseHook) {
  ASSERT_EQ(select("PCP-SAFT", {"propane"}, {1.0}), "No errors");
  testing::internal::CaptureStdout();
  sublibtest();
  std::fflush(stdout);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" ****** Hello from the PCP-SAFT    ******\n"), std::string::npos) << out;
  // The hook is exported by the library this process loaded.
  void* lib = dlopen("libChainPolar.so", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(lib, nullptr);
  EXPECT_NE(dlsym(lib, "uninit_pcp_saft"), nullptr);
  dlclose(lib);
  releaseobjects();
  units("EX");
  const State l = all("PT", 20.0, 26.85);
  EXPECT_EQ(l.msg, "No errors");
  EXPECT_GT(l.d, 450.0);
}

}  // namespace
