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
// (those that showed the fault: R22 0 C, R13 -60 C, R14 -100 C, R23 -20 C, R12 20 C, sodium 726.85 C).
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

// The requests that showed the fault answer the refusal's message, not a liquid from the vapour equation:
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

namespace {

double single(double (*f)(const char*, const double*, const double*, char*, std::size_t, std::size_t),
              const char* spec, double a, double b, std::string& msg) {
  char m[256];
  std::memset(m, ' ', sizeof m);
  const double r = f(spec, &a, &b, m, std::strlen(spec), sizeof m);
  msg = trimmed(m, sizeof m);
  return r;
}

}  // namespace

// The generic transport model does not describe water's dense states: a density above 446.33
// kg/m3 is refused at every temperature (its viscosity's density function falls below 0.1 there,
// on its way to a pole at 484.96 kg/m3, below which the viscosity ran away: 0.498 Pa s at 700 K
// and 484.94 kg/m3), which takes every liquid (the saturated one up to 370.38 C, the compressed
// ones at every pressure, 200 bar and 360 C among them) and the dense supercritical fluid. Below
// that density it answers values of a nonpolar-gas correlation: at 1 bar and 500 K the viscosity
// 4.5 % and the conductivity 31 % above the IF97 ones, at 400 bar and 700 K (384 kg/m3) the
// viscosity 2.6 times, at the limit about 5.4 times.
TEST_F(KovaCore, WaterTransportOnlyBelowTheDensityLimit) {
  const std::string outside = "Error in Enthalpix: state outside the range of the transport model";
  ASSERT_EQ(select("water"), "No errors");
  std::string m;
  struct TP {
    double P, T;
  } liquids[] = {{1.0, 0.0}, {1.0, 99.0}, {100.0, 300.0}, {200.0, 360.0}, {500.0, 150.0}, {1000.0, 400.0}};
  for (const TP& s : liquids) {
    SCOPED_TRACE(std::to_string(s.P) + " bar " + std::to_string(s.T) + " C");
    EXPECT_EQ(single(enthalpix_main::viscosity, "PT", s.P, s.T, m), NA);
    EXPECT_EQ(m, outside);
    EXPECT_EQ(single(enthalpix_main::thermcond, "PT", s.P, s.T, m), NA);
    EXPECT_EQ(m, outside);
  }
  for (double T : {26.85, 366.4, 426.85, 726.85}) {
    SCOPED_TRACE(T);
    EXPECT_NE(single(enthalpix_main::viscosity, "Td", T, 446.3, m), NA);
    EXPECT_EQ(m, "No errors");
    for (double d : {446.4, 484.9, 484.94, 485.0}) {
      EXPECT_EQ(single(enthalpix_main::viscosity, "Td", T, d, m), NA) << d;
      EXPECT_EQ(m, outside);
    }
  }
  EXPECT_EQ(single(enthalpix_main::viscosity, "Tq", 370.3, 0.0, m), NA);
  EXPECT_EQ(m, outside);
  EXPECT_NE(single(enthalpix_main::viscosity, "Tq", 370.5, 0.0, m), NA);
  EXPECT_EQ(m, "No errors");
  // Against IF97's values (Pa s, W/(m K)) below the limit.
  struct Ratio {
    double P, T, eta, lambda, eta97, lambda97;
  } ratios[] = {{1.0, 226.85, 1.045, 1.31, 1.72696e-5, 0.0358608}, {400.0, 426.85, 2.56, 1.04, 4.76039e-5, 0.315638}};
  for (const Ratio& r : ratios) {
    SCOPED_TRACE(r.P);
    const double eta = single(enthalpix_main::viscosity, "PT", r.P, r.T, m);
    const double lambda = single(enthalpix_main::thermcond, "PT", r.P, r.T, m);
    ASSERT_EQ(m, "No errors");
    EXPECT_NEAR(eta / r.eta97, r.eta, 0.01);
    EXPECT_NEAR(lambda / r.lambda97, r.lambda, 0.01);
  }
}

// Sodium's and potassium's saturated states end at 1872.48 K and 1749.0 K, far below their
// critical points: above, their virial vapour equation stays below the saturation pressure.
TEST_F(KovaCore, SaturatedStatesOfSodiumAndPotassiumEnd) {
  struct Case {
    const char* name;
    double last, first;  // K: the last temperature with saturated states, the first without
  } cases[] = {{"sodium", 1872.4, 1872.6}, {"potassium", 1748.9, 1749.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(select(c.name), "No errors");
    for (double q : {0.0, 0.5, 1.0}) {
      EXPECT_EQ(allprops("Tq", c.last - 273.15, q).msg, "No errors");
      EXPECT_EQ(allprops("Tq", c.first - 273.15, q).msg, "Error in Kova. No convergence.");
    }
  }
}

// The substances whose saturated liquid at Tmin lies below vmin: that liquid is answered from
// (T, q), (P, q), (T, v), (v, q), (T, s), (P, h) and (P, s), and for the equations of the vapour
// alone also from (v, u/h/s); (P, v), (h, s) and, for the others, (v, u/h/s) refuse it
// ("v < vmin"), and so does (T, P) of the liquid at Tmin just above the saturation pressure (the
// vapour equations: "No liquid equation for this fluid.").
TEST_F(KovaCore, SaturatedLiquidsBelowVminAtTmin) {
  struct Sub {
    const char* name;
    bool vapour_only;
  } subs[] = {{"methane", false}, {"pentane", false}, {"heptane", false}, {"octane", false},
              {"R13", true},      {"R14", true},      {"R22", true},      {"sodium", true},
              {"potassium", true}, {"rubidium", true}};
  const std::string vmin = "Error in Kova. v < vmin";
  for (const Sub& sub : subs) {
    SCOPED_TRACE(sub.name);
    ASSERT_EQ(select(sub.name), "No errors");
    char m[256];
    std::memset(m, ' ', sizeof m);
    const double Tmin = enthalpix_main::tmin(m, sizeof m);
    ASSERT_EQ(trimmed(m, sizeof m), "No errors");
    const All L = allprops("Tq", Tmin, 0.0);
    ASSERT_EQ(L.msg, "No errors");
    struct Req {
      const char* spec;
      double a, b;
      bool answered;
    } reqs[] = {{"Pq", L.P, 0.0, true},       {"Tv", Tmin, L.v, true},  {"vq", L.v, 0.0, true},
                {"Ts", Tmin, L.s, true},       {"Ph", L.P, L.h, true},   {"Ps", L.P, L.s, true},
                {"vu", L.v, L.u, sub.vapour_only}, {"vh", L.v, L.h, sub.vapour_only},
                {"vs", L.v, L.s, sub.vapour_only}, {"Pv", L.P, L.v, false}, {"hs", L.h, L.s, false}};
    for (const Req& r : reqs) {
      SCOPED_TRACE(r.spec);
      const All a = allprops(r.spec, r.a, r.b);
      if (r.answered) {
        ASSERT_EQ(a.msg, "No errors");
        EXPECT_NEAR(a.T, Tmin, 1e-4);
        EXPECT_NEAR(a.v, L.v, 1e-7 * L.v);
        EXPECT_EQ(a.q, 0.0);
      } else {
        EXPECT_EQ(a.msg, vmin);
      }
    }
    EXPECT_EQ(allprops("PT", 1.01 * L.P, Tmin).msg,
              sub.vapour_only ? "Error in Kova. No liquid equation for this fluid." : vmin);
  }
}

// Water's liquid near its density maximum: along an isotherm below about 6 C its entropy first
// rises and then falls with the pressure, and the saturated-liquid shift places the saturated
// liquid's entropy between, so one (T, s) can belong to a liquid at a low pressure, a denser one
// at a higher pressure and a wet state. (T, s) answers the wet state where s lies above the
// saturated liquid's, else the denser liquid, or "T < Tmin" where the shifted entropy at vmin
// lies above s; (v, u) and (v, h) of the liquid at 1 bar answer a mixture 0.1-0.2 K colder.
TEST_F(KovaCore, WaterNearItsDensityMaximum) {
  ASSERT_EQ(select("water"), "No errors");
  struct Case {
    double T;      // C, at 1 bar
    double P;      // bar answered by (T, s); 0: a wet state; -1: refused
  } cases[] = {{0.5, -1.0}, {1.0, -1.0}, {2.0, 196.275}, {3.0, 104.862}, {5.0, 0.0}, {8.0, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.T);
    const All ref = allprops("PT", 1.0, c.T);
    ASSERT_EQ(ref.msg, "No errors");
    const All ts = allprops("Ts", c.T, ref.s);
    if (c.P < 0.0) {
      EXPECT_EQ(ts.msg, "Error in Kova. T < Tmin");
      continue;
    }
    ASSERT_EQ(ts.msg, "No errors");
    EXPECT_NEAR(ts.s, ref.s, 1e-9 * std::fabs(ref.s));
    if (c.P == 0.0) {
      EXPECT_GT(ts.q, 0.0);
      EXPECT_LT(ts.q, 1e-6);
    } else {
      EXPECT_EQ(ts.q, 0.0);
      EXPECT_NEAR(ts.P, c.P, 1e-3 * c.P);
    }
  }
  const All ref = allprops("PT", 1.0, 3.0);
  for (const All& a : {allprops("vu", ref.v, ref.u), allprops("vh", ref.v, ref.h)}) {
    ASSERT_EQ(a.msg, "No errors");
    EXPECT_GT(a.q, 0.0);
    EXPECT_GT(ref.T - a.T, 0.1);
    EXPECT_LT(ref.T - a.T, 0.2);
  }
}

// Moist air has no heat capacity or pressure derivatives: of the derived quantities it has chi and
// fi, which need T, P and v alone (per kg of dry air), answered alike by its property set and its
// single requests. Every other one (cv, cp, c, alpha, beta, ksi, psi, zeta, theta, kappa, gamma)
// is -8888.8 in the property set and refused by name at every state, unsaturated or with condensed
// water, by each of the moist-air pairs, through its function and through calcprop with its long
// name or symbol: alpha to gamma gave the text of a vapour quality nobody asked for, cp, cv and c
// -8888.8 with "No errors", and calcprop -8888.8 with "No errors" for all eleven.
TEST_F(KovaCore, MoistAirRefusesTheDerivedQuantitiesItHasNot) {
  using Fn = double (*)(const char*, const double*, const double*, char*, std::size_t, std::size_t);
  struct Quantity {
    const char* symbol;
    const char* long_name;
    Fn fn;
    double All::*member;
  };
  const Quantity refused[] = {
      {"cp", "heatcapp", enthalpix_main::heatcapp, &All::cp},   {"cv", "heatcapv", enthalpix_main::heatcapv, &All::cv},
      {"c", "soundspeed", enthalpix_main::soundspeed, &All::c}, {"alpha", "alpha", enthalpix_main::alpha, &All::alpha},
      {"beta", "beta", enthalpix_main::beta, &All::beta},       {"ksi", "ksi", enthalpix_main::ksi, &All::ksi},
      {"psi", "psi", enthalpix_main::psi, &All::psi},           {"zeta", "zeta", enthalpix_main::zeta, &All::zeta},
      {"theta", "theta", enthalpix_main::theta, &All::theta},   {"kappa", "kappa", enthalpix_main::kappa, &All::kappa},
      {"gamma", "gamma", enthalpix_main::gamma, &All::gamma},
  };
  const Quantity answered[] = {{"chi", "chi", enthalpix_main::chi, &All::chi}, {"fi", "fi", enthalpix_main::fi, &All::fi}};
  auto by_calcprop = [](const char* name, const char* spec, double a, double b, std::string& m) {
    char cm[256];
    std::memset(cm, ' ', sizeof cm);
    const double r = enthalpix_main::calcprop(name, spec, &a, &b, cm, std::strlen(name), std::strlen(spec), sizeof cm);
    m = trimmed(cm, sizeof cm);
    return r;
  };
  for (double w : {0.0, 0.01, 0.05}) {
    const std::string f = support::field("Moist. Air", 256);
    const int n = 1;
    char msg[256];
    std::memset(msg, ' ', sizeof msg);
    enthalpix_base::setfluid("Kova", &n, f.data(), &w, msg, 4, 256, sizeof msg);
    ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
    for (double P : {0.3, 1.0, 10.0}) {
      for (double T : {-30.0, 0.0, 30.0, 80.0, 150.0, 320.0}) {
        const All a = allprops("PT", P, T);
        ASSERT_EQ(a.msg, "No errors");
        // chi = -P v^2 / T (J m3/(kg2 K)), fi = 1 / T.
        EXPECT_NEAR(a.chi, -1e5 * P * a.v * a.v / (T + 273.15), 1e-12 * std::fabs(a.chi));
        EXPECT_NEAR(a.fi, 1.0 / (T + 273.15), 1e-15);
        struct Pair {
          const char* spec;
          double a, b;
        } pairs[] = {{"PT", P, T}, {"Ph", P, a.h}, {"Ps", P, a.s}, {"Ts", T, a.s}};
        for (const Pair& p : pairs) {
          const std::string where = std::to_string(w) + " " + p.spec + " " + std::to_string(P) + " bar " +
                                    std::to_string(T) + " C ";
          std::string m;
          for (const Quantity& q : refused) {
            SCOPED_TRACE(where + q.symbol);
            EXPECT_EQ(a.*q.member, NA);
            const std::string refusal = std::string("Error in Kova: calculation of ") + q.symbol +
                                        " not available for Moist. Air.";
            EXPECT_EQ(single(q.fn, p.spec, p.a, p.b, m), NA);
            EXPECT_EQ(m, refusal);
            for (const char* name : {q.symbol, q.long_name}) {
              EXPECT_EQ(by_calcprop(name, p.spec, p.a, p.b, m), NA) << name;
              EXPECT_EQ(m, refusal) << name;
            }
          }
          // The pair's own state (the moist-air searches hold T to 0.001 K, and with condensed
          // water v follows T closely).
          const All b = allprops(p.spec, p.a, p.b);
          ASSERT_EQ(b.msg, "No errors");
          for (const Quantity& q : answered) {
            SCOPED_TRACE(where + q.symbol);
            EXPECT_NEAR(b.*q.member, a.*q.member, 1e-4 * std::fabs(a.*q.member));
            EXPECT_NEAR(single(q.fn, p.spec, p.a, p.b, m), b.*q.member, 1e-12 * std::fabs(b.*q.member));
            EXPECT_EQ(m, "No errors");
            EXPECT_NEAR(by_calcprop(q.symbol, p.spec, p.a, p.b, m), b.*q.member, 1e-12 * std::fabs(b.*q.member));
            EXPECT_EQ(m, "No errors");
          }
        }
      }
    }
  }
}
