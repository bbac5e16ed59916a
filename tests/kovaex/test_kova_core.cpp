// The Kova model through the core's requests with libKova loaded: derived quantities of the
// saturated liquids of the vapour-equation substances, the core's refusal of derived quantities
// for states no fluid can have, the refused liquids' messages, air at its top temperature, and the
// generic transport model on the records of the refrigerants, air and carbon dioxide.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "common/notavail.hpp"
#include "core/interface/base.hpp"
#include "core/interface/derivative.hpp"
#include "core/interface/requests.hpp"
#include "core/interface/units.hpp"
#include "core/services/transport.hpp"
#include "interface/fields.hpp"

namespace {

using common::NA;
using support::trimmed;

std::string select(const std::string& name) {
  const std::string f = support::field(name, 256);
  const int n = 1;
  const double c = 1.0;
  char msg[256];
  std::memset(msg, ' ', sizeof msg);
  enthalpix_base::setfluid("Kova", &n, f.data(), &c, msg, 4, 256, sizeof msg);
  return trimmed(msg, sizeof msg);
}

struct All {
  double P, T, v, d, h, s, u, q, x[20], y[20], cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, gamma,
      eta, lambda;
  std::string msg;
  // The twelve derived quantities.
  double derived(int i) const {
    const double* d[] = {&cp, &c, &alpha, &beta, &chi, &fi, &ksi, &psi, &zeta, &theta, &kappa, &gamma};
    return *d[i];
  }
};

All allprops(const char* spec, double in1, double in2) {
  All a{};
  char m[256];
  std::memset(m, ' ', sizeof m);
  enthalpix_main::allprops(spec, &in1, &in2, &a.P, &a.T, &a.v, &a.d, &a.h, &a.s, &a.u, &a.q, a.x, a.y, &a.cv, &a.cp,
                           &a.c, &a.alpha, &a.beta, &a.chi, &a.fi, &a.ksi, &a.psi, &a.zeta, &a.theta, &a.kappa,
                           &a.gamma, &a.eta, &a.lambda, m, std::strlen(spec), sizeof m);
  a.msg = trimmed(m, sizeof m);
  return a;
}

class KovaCore : public testing::Test {
 protected:
  void SetUp() override {
    char msg[80];
    enthalpix_units::setunits("EX", "PerMass", "", "", msg, 2, 7, 0, 0, sizeof msg);
    ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
  }
};

struct Sat {
  const char* name;
  double T;  // degrees Celsius
};
// The substances with an equation of the vapour alone, each at a temperature of its liquid range
// (the report's: R22 0 C, R13 -60 C, R14 -100 C, R23 -20 C, R12 20 C, sodium 726.85 C).
const Sat kVapourOnly[] = {{"R11", 20.0},       {"R12", 20.0},      {"R13", -60.0},     {"R14", -100.0},
                           {"R22", 0.0},        {"R23", -20.0},     {"sodium", 726.85}, {"potassium", 726.85},
                           {"rubidium", 926.85}, {"cesium", 726.85}, {"mercury", 400.0}, {"lithium", 1026.85}};

}  // namespace

// The saturated liquid's cp, c and cv are not available (they were -0.175 kJ/(kg K) for R22 at
// 0 C against 1.169, cp 3.05e9 for sodium at 726.85 C against 1.253); no derived value is a number
// of the wrong sign or a million times the saturated vapour's. T, P, v, h, s, u stay. A wet state
// needs the liquid's derivatives: its cv, c and beta are not available either.
TEST_F(KovaCore, SaturatedLiquidsOfVapourEquationsHaveNoDerivedQuantities) {
  for (const Sat& s : kVapourOnly) {
    SCOPED_TRACE(s.name);
    ASSERT_EQ(select(s.name), "No errors");
    const All liq = allprops("Tq", s.T, 0.0);
    const All vap = allprops("Tq", s.T, 1.0);
    ASSERT_EQ(liq.msg, "No errors");
    ASSERT_EQ(vap.msg, "No errors");
    EXPECT_EQ(liq.cp, NA);
    EXPECT_EQ(liq.c, NA);
    EXPECT_EQ(liq.cv, NA);
    for (double x : {liq.T, liq.P, liq.v, liq.h, liq.s, liq.u}) EXPECT_TRUE(common::is_valid(x));
    EXPECT_NEAR(liq.P, vap.P, 1e-12 * vap.P);
    EXPECT_LT(liq.v, vap.v);
    for (int i = 0; i < 12; ++i) {
      const double l = liq.derived(i), g = vap.derived(i);
      if (l == NA) continue;
      ASSERT_TRUE(common::is_valid(g)) << i;
      EXPECT_GE(l * g, 0.0) << i;
      EXPECT_LE(std::fabs(l), 1e6 * std::fabs(g)) << i;
    }
    EXPECT_GT(vap.cp, vap.cv);
    EXPECT_GT(vap.c, 0.0);
    const All wet = allprops("Tq", s.T, 0.5);
    ASSERT_EQ(wet.msg, "No errors");
    EXPECT_EQ(wet.cv, NA);
    EXPECT_EQ(wet.c, NA);
    EXPECT_EQ(wet.beta, NA);
    // The single-quantity functions agree.
    const double T = s.T, zero = 0.0;
    char m[256];
    std::memset(m, ' ', sizeof m);
    EXPECT_EQ(enthalpix_derivative::ex_heatcapp("Tq", &T, &zero, m, 2, sizeof m), NA);
    EXPECT_EQ(enthalpix_derivative::ex_soundspeed("Tq", &T, &zero, m, 2, sizeof m), NA);
    EXPECT_EQ(trimmed(m, sizeof m), "No errors");
  }
}

// The report's requests answer the refusal's message, not a liquid from the vapour equation:
// R22 (T, v) and (P, v) at 0.999 of the saturated-liquid volume at 20 C, R12 at 44.1 bar and
// -3.57 C; water at 25 C and 0.9999 of its saturated-liquid volume gave P = -4.0 bar.
TEST_F(KovaCore, RefusedLiquidsAnswerTheirMessage) {
  ASSERT_EQ(select("R22"), "No errors");
  const double v = 0.999 * allprops("Tq", 20.0, 0.0).v;
  for (const All& a : {allprops("Tv", 20.0, v), allprops("Pv", 20.0, v)}) {
    EXPECT_EQ(a.msg, "Error in Kova. No liquid equation for this fluid.");
    EXPECT_EQ(a.cp, NA);
  }
  ASSERT_EQ(select("R12"), "No errors");
  EXPECT_EQ(allprops("PT", 44.1, -3.57).msg, "Error in Kova. No liquid equation for this fluid.");
  ASSERT_EQ(select("water"), "No errors");
  const double vw = 0.9999 * allprops("Tq", 25.0, 0.0).v;
  EXPECT_EQ(allprops("Tv", 25.0, vw).msg, "Error in Kova. No liquid state there (P < Psat or dP/dv >= 0).");
}

// A one-phase state whose pressure rises with the volume, or whose cv is not positive, has no
// derived quantity: all twelve are not available, in every property set, never a number.
TEST_F(KovaCore, UnstableOnePhaseStatesHaveNoDerivedQuantities) {
  struct Case {
    const char* what;
    double cv, D2;
  } cases[] = {{"dP/dv > 0", 1.0, 2.5e7}, {"cv < 0", -1.195, -3.0e9}, {"cv = 0", 0.0, -3.0e9}};
  const double P = 5.67, T = 20.0, v = 0.00075, d = 1.0 / v, q = 0.0;
  const double D[6] = {3.0e5, 0.0, 1.0e3, 1.0e13, -2.0e8, 1.0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double cv = c.cv, D2 = c.D2, out[12];
    char m[80] = "No errors";
    std::memset(m + 9, ' ', sizeof m - 9);
    enthalpix_derivative::allderivative("PT", &P, &T, &P, &T, &v, &d, &q, &cv, &D[0], &D2, &D[2], &D[3], &D[4],
                                        &D[5], &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6],
                                        &out[7], &out[8], &out[9], &out[10], &out[11], m, 2, sizeof m);
    for (double x : out) EXPECT_EQ(x, NA);
    double su[3];
    enthalpix_derivative::allderivativesu2("PT", &P, &T, &P, &T, &v, &q, &cv, &D[0], &D2, &su[0], &su[1], &su[2], m,
                                           2, sizeof m);
    for (double x : su) EXPECT_EQ(x, NA);
    double qo[5];
    enthalpix_derivative::allderivativeqor("PT", &P, &T, &P, &T, &v, &q, &cv, &D[0], &D2, &qo[0], &qo[1], &qo[2],
                                           &qo[3], &qo[4], m, 2, sizeof m);
    for (double x : qo) EXPECT_EQ(x, NA);
    EXPECT_EQ(trimmed(m, sizeof m), "No errors");
  }
  // The same state with dP/dv < 0 and cv > 0 has them all.
  double cv = 1.0, D2 = -3.0e9, out[12];
  char m[80] = "No errors";
  std::memset(m + 9, ' ', sizeof m - 9);
  enthalpix_derivative::allderivative("PT", &P, &T, &P, &T, &v, &d, &q, &cv, &D[0], &D2, &D[2], &D[3], &D[4], &D[5],
                                      &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6], &out[7], &out[8],
                                      &out[9], &out[10], &out[11], m, 2, sizeof m);
  for (double x : out) EXPECT_TRUE(common::is_valid(x));
}

// Air at 1 bar and its top temperature, 1600 K: every (v or P, u or h or s) pair comes back
// (the search closed its bracket on 1600 K and answered "No convergence").
TEST_F(KovaCore, AirAtItsTopTemperature) {
  ASSERT_EQ(select("air"), "No errors");
  for (double P : {1.0, 300.0}) {
    const All ref = allprops("PT", P, 1600.0 - 273.15);
    ASSERT_EQ(ref.msg, "No errors");
    struct Pair {
      const char* spec;
      double a, b;
    } pairs[] = {{"vu", ref.v, ref.u}, {"vh", ref.v, ref.h}, {"vs", ref.v, ref.s},
                 {"Pu", ref.P, ref.u}, {"Ph", ref.P, ref.h}, {"Ps", ref.P, ref.s}};
    for (const Pair& p : pairs) {
      SCOPED_TRACE(std::string(p.spec) + " " + std::to_string(P));
      const All a = allprops(p.spec, p.a, p.b);
      ASSERT_EQ(a.msg, "No errors");
      EXPECT_NEAR(a.T, 1600.0 - 273.15, 1e-6);
      EXPECT_NEAR(a.P, ref.P, 1e-9 * ref.P);
      EXPECT_NEAR(a.v, ref.v, 1e-9 * ref.v);
      EXPECT_NEAR(a.h, ref.h, 1e-9 * ref.h);
      EXPECT_NEAR(a.s, ref.s, 1e-9 * std::fabs(ref.s));
    }
  }
}

// The generic transport model reads the records of the refrigerants, air and carbon dioxide: at
// 300 K and 1 bar its viscosity is the one computed from each record's constants (Chung et al.
// 1988, dilute gas plus the density terms at that density), 1e-6 Pa s per micropascal second.
TEST_F(KovaCore, TransportFromTheNewRecords) {
  struct Rec {
    const char* name;
    double M;       // g/mol, of the record
    double eta;     // microPa s
  } recs[] = {{"R11", 137.368, 11.143}, {"R12", 120.913, 12.845}, {"R13", 104.459, 15.200},
              {"R14", 88.0046, 18.491}, {"R22", 86.468, 13.276},  {"R23", 70.01385, 16.026},
              {"air", 28.96546, 18.572}, {"carbon dioxide", 44.009, 14.835}};
  for (const Rec& r : recs) {
    SCOPED_TRACE(r.name);
    const std::string_view names[] = {r.name};
    const double x[] = {1.0};
    char m[256];
    transportprop_module::transport_setfluid(names, x, m, sizeof m);
    ASSERT_EQ(trimmed(m, sizeof m), "No errors");
    // The ideal-gas volume: the density terms change the viscosity at 1 bar by 0.2 % at most, so
    // a volume a few per cent off moves it by less than 0.001 microPa s.
    const double v = 8.314462618 * 300.0 / (1e5 * r.M * 1e-3);
    double eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho, sigma;
    transportprop_module::transport_calcprop(300.0, v, eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho,
                                             sigma, m, sizeof m);
    ASSERT_EQ(trimmed(m, sizeof m), "No errors");
    EXPECT_NEAR(eta * 1e6, r.eta, 0.002);
    EXPECT_GT(lambda, 0.0);
  }
  // Through the Kova model's requests: R22 and air at 1 bar and 26.85 C.
  for (const Rec& r : {recs[4], recs[6]}) {
    SCOPED_TRACE(r.name);
    ASSERT_EQ(select(r.name), "No errors");
    const double P = 1.0, T = 26.85;
    double eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho, sigma;
    char m[256];
    std::memset(m, ' ', sizeof m);
    enthalpix_main::alltransprops("PT", &P, &T, &eta, &deta_dT, &deta_drho, &lambda, &dlambda_dT, &dlambda_drho,
                                  &sigma, m, 2, sizeof m);
    ASSERT_EQ(trimmed(m, sizeof m), "No errors");
    EXPECT_NEAR(eta * 1e6, r.eta, 0.002);
  }
}
