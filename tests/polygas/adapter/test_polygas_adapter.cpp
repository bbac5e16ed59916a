// The Polygas adapter's routines against libPolygas: selection, version, information, the
// property set and single outputs in the core's internal units, and what reaches the core
// after a failure (the not-available value is never converted).
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "adapter_support.hpp"
#include "core/adapters/polygas_ex.hpp"
#include "polygas/polygas.hpp"

namespace {

using namespace polygas_adapter_test;

double info(const char* key, std::string* msg) {
  char m[120];
  const double r = polygas_ex::polygas_getinfo(key, m, std::strlen(key), sizeof m);
  *msg = trimmed(m, sizeof m);
  return r;
}

TEST(PolygasAdapter, VersionAndSelection) {
  int v[4] = {-9, -9, -9, -9};
  polygas_ex::polygas_getversion(v);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(v[2], 1);
  EXPECT_EQ(v[3], 14);
  EXPECT_EQ(setfluid("carbon dioxide"), "No errors");
  EXPECT_TRUE(polygas_ex::polygas_issamefluid("carbon dioxide", 14));
  int n = 0;
  char names[20 * 16];
  double fr[20];
  polygas_ex::polygas_getfluid(&n, names, fr, 16);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(std::string(names, 16), "carbon dioxide  ");
  EXPECT_EQ(std::string(names + 16 * 19, 16), "?               ");
  EXPECT_EQ(fr[0], 1.0);
  EXPECT_EQ(fr[19], 0.0);
  // The comparison is exact and case-sensitive.
  EXPECT_EQ(setfluid("Nitrogen"), "Error in Polygas: fluid Nitrogen not available in Polygas");
  EXPECT_TRUE(polygas_ex::polygas_issamefluid("Nitrogen", 8));
}

TEST(PolygasAdapter, PressureTemperatureInInternalUnits) {
  ASSERT_EQ(setfluid("nitrogen"), "No errors");
  const Set a = allprops("PT", 1.0, 25.0);
  EXPECT_EQ(a.msg, "No errors");
  EXPECT_NEAR(a.P, 1.0, 1e-12);
  EXPECT_NEAR(a.T, 25.0, 1e-10);
  EXPECT_EQ(a.q, 1.0);
  EXPECT_EQ(a.x[0], NA);
  EXPECT_EQ(a.y[19], NA);
  // The library's SI values, converted where the table says.
  std::string m;
  EXPECT_NEAR(a.v, prop("PT", 1.0, 25.0, "v"), 1e-15);
  EXPECT_NEAR(a.h * 1000.0, prop("PT", 1.0, 25.0, "h") * 1000.0, 1e-9);
  EXPECT_NEAR(prop("PT", 1.0, 25.0, "p", &m), 1e5, 1e-6);  // lower-case p: Pa
  EXPECT_EQ(m, "No errors");
  EXPECT_NEAR(prop("PT", 1.0, 25.0, "T"), 25.0, 1e-10);
  EXPECT_NEAR(a.cv, prop("PT", 1.0, 25.0, "cv"), 1e-15);
  EXPECT_GT(a.cv, 0.7);  // kJ/(kg K)
  EXPECT_LT(a.cv, 0.8);
  EXPECT_NEAR(a.d, 1.0 / a.v, 1e-12);
  // An ideal-gas-like state: P v = Z R T with Z near 1.
  EXPECT_NEAR(1e5 * a.v / (8314.0 / 28.014 * 298.15), 1.0, 0.002);
  // Only the first two characters of the pair reach the library.
  const Set b = allprops("PT_liq", 1.0, 25.0);
  EXPECT_EQ(b.msg, "No errors");
  EXPECT_EQ(b.v, a.v);
  EXPECT_EQ(b.lambda, a.lambda);
  EXPECT_EQ(prop("PT_liq", 1.0, 25.0, "h"), prop("PT", 1.0, 25.0, "h"));
}

TEST(PolygasAdapter, QualityPairs) {
  ASSERT_EQ(setfluid("nitrogen"), "No errors");
  // The saturated phases at 5 bar: quality 1 is the library's own answer, quality 0 the
  // saturated liquid with every slot filled.
  const Set vap = allprops("Pq", 5.0, 1.0);
  const Set liq = allprops("Pq", 5.0, 0.0);
  for (const Set* e : {&vap, &liq}) {
    EXPECT_EQ(e->msg, "No errors");
    EXPECT_NEAR(e->P, 5.0, 1e-12);
    EXPECT_GT(e->T, -200.0);
    EXPECT_LT(e->T, -170.0);
    for (double x : {e->h, e->s, e->u, e->cv, e->D[0], e->D[1], e->D[5], e->eta, e->lambda}) EXPECT_NE(x, NA);
  }
  EXPECT_EQ(vap.q, 1.0);
  EXPECT_EQ(liq.q, 0.0);
  EXPECT_EQ(liq.T, vap.T);
  EXPECT_LT(liq.v, vap.v / 10.0);
  EXPECT_LT(liq.h, vap.h);
  // The two phases coexist: equal Gibbs energy, so the heat of vaporisation is T (s'' - s'),
  // and u = h - P v in each phase (kJ/kg, bar).
  const double TK = vap.T + 273.15;
  EXPECT_NEAR(vap.h - liq.h, TK * (vap.s - liq.s), 1e-4 * (vap.h - liq.h));
  for (const Set* e : {&vap, &liq}) EXPECT_NEAR(e->u, e->h - e->P * 100.0 * e->v, 1e-9 * std::fabs(e->h));
  // The liquid is the one-phase state at its temperature and volume.
  const Set tv = allprops("Tv", liq.T, liq.v);
  EXPECT_NEAR(tv.h, liq.h, 1e-12 * std::fabs(liq.h));
  EXPECT_NEAR(tv.cv, liq.cv, 1e-12 * liq.cv);
  EXPECT_EQ(tv.eta, liq.eta);
  EXPECT_NEAR(tv.P, 5.0, 1e-4);

  // Inside the region: v, h, s and u by the lever rule between those phases; cv, the
  // derivatives and the transport properties of a mixture are not one-phase values.
  for (const char* spec : {"Pq", "PQ"}) {
    for (double q : {0.25, 0.5, 0.999}) {
      const Set m = allprops(spec, 5.0, q);
      EXPECT_EQ(m.msg, "No errors") << spec << q;
      EXPECT_EQ(m.q, q);
      EXPECT_EQ(m.T, vap.T);
      EXPECT_NEAR(m.v, liq.v + q * (vap.v - liq.v), 1e-12 * vap.v) << q;
      EXPECT_NEAR(m.h, liq.h + q * (vap.h - liq.h), 1e-9 * std::fabs(vap.h)) << q;
      EXPECT_NEAR(m.s, liq.s + q * (vap.s - liq.s), 1e-9 * std::fabs(vap.s)) << q;
      EXPECT_NEAR(m.u, liq.u + q * (vap.u - liq.u), 1e-9 * std::fabs(vap.u)) << q;
      for (double x : {m.cv, m.D[0], m.D[1], m.D[2], m.D[3], m.D[4], m.D[5], m.eta, m.lambda}) EXPECT_EQ(x, NA);
    }
    EXPECT_EQ(prop(spec, 5.0, 0.5, "q"), 0.5);
  }
  // The temperature pair gives the same mixture.
  const Set byT = allprops("Tq", vap.T, 0.5);
  EXPECT_EQ(byT.msg, "No errors");
  EXPECT_NEAR(byT.P, 5.0, 1e-4);
  EXPECT_NEAR(byT.h, (liq.h + vap.h) / 2, 1e-4 * std::fabs(vap.h - liq.h));
  EXPECT_NEAR(byT.s, (liq.s + vap.s) / 2, 1e-4 * std::fabs(vap.s - liq.s));

  // A quality outside 0..1 is no state; a failed saturation is the library's message.
  for (double q : {-0.1, 1.5}) {
    const Set bad = allprops("Pq", 5.0, q);
    EXPECT_EQ(bad.msg, "Polygas error: the quality must lie between 0 and 1.") << q;
    for (double x : {bad.P, bad.T, bad.v, bad.d, bad.h, bad.s, bad.u, bad.cv, bad.eta}) EXPECT_EQ(x, NA) << q;
  }
  const Set above = allprops("Pq", 50.0, 0.5);  // above the critical pressure, 33.9 bar
  EXPECT_EQ(above.msg, "Saturation pressure higher than critical in saturation_P.");
  for (double x : {above.P, above.T, above.v, above.h, above.s, above.u}) EXPECT_EQ(x, NA);
  // A single property answers h, s and u as the property set does (the library alone
  // refused them: "... only available for P, T, v or d."); a quality outside 0..1 keeps
  // the library's refusal.
  std::string m;
  const Set half = allprops("Pq", 5.0, 0.5);
  EXPECT_EQ(prop("Pq", 5.0, 0.5, "h", &m), half.h);
  EXPECT_EQ(m, "No errors");
  EXPECT_EQ(prop("Pq", 5.0, 0.5, "s", &m), half.s);
  EXPECT_EQ(prop("Pq", 5.0, 0.5, "u", &m), half.u);
  EXPECT_EQ(prop("Pq", 5.0, 0.0, "h", &m), liq.h);
  EXPECT_EQ(prop("Pq", 5.0, 1.5, "h", &m), NA);
  EXPECT_NE(m, "No errors");
  // A short message field still gets the values.
  double in1 = 5.0, in2 = 0.5, o[16];
  std::array<double, 20> x{}, y{};
  char shortmsg[5];
  std::array<double, 20> lnphi{};
  double extra = 0;
  const adapter_frame::PropOut out{.P = &o[0], .T = &o[1], .v = &o[2], .d = &o[3], .h = &o[4], .s = &o[5],
                                   .u = &o[6], .q = &o[7], .x = x.data(), .y = y.data(), .lnphi = lnphi.data(),
                                   .cv = &o[8], .D = {&o[9], &o[10], &o[11], &o[12], &o[13], &o[14]}, .eta = &o[15],
                                   .lambda = &o[15], .extra = &extra};
  polygas_ex::polygas_allprops("Pq", &in1, &in2, nullptr, out, shortmsg, 2, sizeof shortmsg);
  EXPECT_EQ(std::string(shortmsg, 5), "No er");
  EXPECT_NEAR(o[4], (liq.h + vap.h) / 2, 1e-9 * std::fabs(vap.h));
}

// The quality is that of a state the library computes: it answered the given quality,
// or 1, with "No errors" for any pair and inputs, even with no gas the library has
// (a pressure of -5 bar, a pair "Zz", a temperature above the critical one).
TEST(PolygasAdapter, QualityOnlyOfAStateTheLibraryComputes) {
  struct Case {
    const char* spec;
    double in1, in2, q;  // q -8888.8: refused with the library's message
  } cases[] = {{"Tq", -190.0, 0.3, 0.3}, {"PT", 1.0, 20.0, 1.0},  {"Pq", 5.0, 1.0, 1.0}, {"PT", -5.0, 20.0, NA},
               {"Zz", 1.0, 2.0, NA},     {"Tq", -100.0, 0.5, NA}, {"Pq", 50.0, 0.5, NA}, {"Tq", -190.0, 1.5, NA}};
  ASSERT_EQ(setfluid("nitrogen"), "No errors");
  for (const Case& c : cases) {
    std::string m;
    EXPECT_EQ(prop(c.spec, c.in1, c.in2, "q", &m), c.q) << c.spec << " " << c.in1 << " " << c.in2;
    if (c.q == NA) {
      std::string expected;
      prop(c.spec, c.in1, c.in2, "T", &expected);
      EXPECT_EQ(m, expected) << c.spec;
    } else {
      EXPECT_EQ(m, "No errors") << c.spec;
    }
  }
  EXPECT_EQ(setfluid("xenon"), "Error in Polygas: fluid xenon not available in Polygas");
  std::string m;
  EXPECT_EQ(prop("Tq", 100.0, 0.3, "q", &m), NA);
  EXPECT_NE(m, "No errors");
}

TEST(PolygasAdapter, InformationAndFailures) {
  ASSERT_EQ(setfluid("nitrogen"), "No errors");
  std::string m;
  EXPECT_NEAR(info("T_crit", &m), 126.2 - 273.15, 1e-12);
  EXPECT_EQ(m, "No errors");
  EXPECT_NEAR(info("P_crit", &m), 33.9, 1e-7);
  EXPECT_NEAR(info("M_mol", &m), 0.028014, 1e-15);
  // The range in degrees Celsius, as T_crit (the library answers kelvin).
  EXPECT_NEAR(info("T_max", &m), 1930.8367010817474 - 273.15, 1e-6);
  EXPECT_EQ(m, "No errors");
  EXPECT_NEAR(info("T_min", &m), 53.43 - 273.15, 0.01);
  EXPECT_EQ(m, "No errors");
  EXPECT_EQ(info("T_low", &m), NA);
  EXPECT_EQ(m, "Polygas error: no info available for T_low.");
  // A rejected name reaches the library, which cannot load it; nothing is converted.
  EXPECT_NE(setfluid("xenon"), "No errors");
  EXPECT_EQ(info("M_mol", &m), NA);
  EXPECT_EQ(m, " IOSTAT returned 2");
  EXPECT_EQ(info("T_crit", &m), NA);
  EXPECT_EQ(info("P_crit", &m), NA);
  const Set a = allprops("PT", 1.0, 25.0);
  EXPECT_EQ(a.msg, " IOSTAT returned 2");
  for (double x : {a.P, a.T, a.h, a.s, a.u, a.cv, a.v, a.d}) EXPECT_EQ(x, NA);
  EXPECT_EQ(prop("PT", 1.0, 25.0, "T", &m), NA);
  EXPECT_EQ(m, " IOSTAT returned 2");
  // A bad pair or output: the library's own texts.
  ASSERT_EQ(setfluid("nitrogen"), "No errors");
  EXPECT_EQ(prop("Tx", 1.0, 25.0, "T", &m), NA);
  EXPECT_EQ(m, "Polygas error: calculation as function of Tx not available.");
  EXPECT_EQ(prop("PT", 1.0, 25.0, "cp", &m), NA);
  EXPECT_EQ(m, "Polygas error: calculation of cp not available.");
}

// The library's own answer in SI, through no conversion of ours.
double library(const char* gas, const char* pair, double in1, double in2, const char* out) {
  char m[256];
  return polygas_prop(gas, pair, &in1, &in2, out, m, std::strlen(gas), std::strlen(pair), std::strlen(out), sizeof m);
}

bool filled(const Set& e) {
  for (double x : {e.P, e.T, e.v, e.d, e.h, e.s, e.u}) {
    if (x == NA) return false;
  }
  return true;
}

// Every saturation state of a gas's range, every 0.5 K below its critical temperature, by
// (T, q) and by (P, q) at that state's pressure, at qualities 0, 0.5 and 1: answered, at
// the library's saturation pressure, the two pairs giving the same state, and the two
// phases coexisting (h'' - h' = T (s'' - s')). The unit conversions used to land the
// saturated volumes a few ulps inside the two-phase region and refuse the state.
TEST(PolygasAdapter, EverySaturationStateAnswers) {
  struct Range {
    const char* gas;
    double from, to;  // degrees Celsius
  };
  for (const Range r : {Range{"nitrogen", -219.5, -147.0}, Range{"carbon dioxide", -131.5, 30.5},
                        Range{"methane", -192.5, -83.0}, Range{"water", 58.5, 374.0}}) {
    ASSERT_EQ(setfluid(r.gas), "No errors");
    for (double T = r.from; T <= r.to; T += 0.5) {
      SCOPED_TRACE(std::string(r.gas) + " at " + std::to_string(T) + " C");
      const double psat = library(r.gas, "tq", T + 273.15, 1.0, "p") / 1e5;
      Set byT[3], byP[3];
      for (int k = 0; k < 3; ++k) {
        const double q = 0.5 * k;
        byT[k] = allprops("Tq", T, q);
        ASSERT_EQ(byT[k].msg, "No errors") << "Tq, q " << q;
        ASSERT_TRUE(filled(byT[k])) << "Tq, q " << q;
        EXPECT_NEAR(byT[k].P, psat, 1e-12 * psat);
        byP[k] = allprops("Pq", byT[k].P, q);
        ASSERT_EQ(byP[k].msg, "No errors") << "Pq, q " << q;
        ASSERT_TRUE(filled(byP[k])) << "Pq, q " << q;
        EXPECT_NEAR(byP[k].T, T, 1e-9);
        EXPECT_NEAR(byP[k].v, byT[k].v, 1e-9 * byT[k].v);
        EXPECT_NEAR(byP[k].h, byT[k].h, 1e-9 * (std::fabs(byT[k].h) + 1.0));
        EXPECT_EQ(byT[k].q, q);
      }
      const Set &liq = byT[0], &vap = byT[2];
      EXPECT_LT(liq.v, vap.v);
      EXPECT_NEAR(vap.h - liq.h, (T + 273.15) * (vap.s - liq.s), 1e-8 * (std::fabs(vap.h) + std::fabs(liq.h)));
      EXPECT_NEAR(byT[1].h, (liq.h + vap.h) / 2, 1e-9 * (std::fabs(vap.h) + std::fabs(liq.h)));
      EXPECT_NE(liq.cv, NA);
      EXPECT_NE(liq.D[1], NA);
    }
  }
  // The pressures at which the liquid was refused.
  ASSERT_EQ(setfluid("nitrogen"), "No errors");
  for (double P : {2.0, 25.0, 30.0}) {
    const Set liq = allprops("Pq", P, 0.0);
    EXPECT_EQ(liq.msg, "No errors") << P;
    EXPECT_TRUE(filled(liq)) << P;
    EXPECT_NE(liq.cv, NA) << P;
  }
}

// Wet states fed back through the pairs that solve the equation of state alone: inside
// the two-phase region the answer is a refusal; a saturated phase is the state itself or
// refused. Never a state elsewhere with "No errors" (they used to come back far below the
// triple point, or at thousands of kelvin and bar).
TEST(PolygasAdapter, WetStatesFedBackAreRefusedOrThemselves) {
  struct Case {
    const char* gas;
    double T[4];  // degrees Celsius
  };
  const Case cases[] = {{"nitrogen", {-215.0, -180.0, -160.0, -148.0}},
                        {"carbon dioxide", {-120.0, -50.0, 0.0, 30.0}},
                        {"methane", {-190.0, -150.0, -100.0, -84.0}},
                        {"water", {60.0, 150.0, 300.0, 370.0}},
                        {"ammonia", {-80.0, -10.0, 60.0, 130.0}}};
  const char* const pairs[] = {"vs", "hs", "Pv", "Tv", "Td", "Pd", "Ph", "Ps", "Ts", "vh", "vu", "dh", "ds", "du"};
  for (const Case& c : cases) {
    ASSERT_EQ(setfluid(c.gas), "No errors");
    for (double T : c.T) {
      for (double q : {0.0, 0.01, 0.3, 0.5, 0.9, 0.999, 1.0}) {
        const Set st = allprops("Tq", T, q);
        ASSERT_EQ(st.msg, "No errors") << c.gas << " " << T << " " << q;
        auto of = [&](char letter) {
          switch (letter) {
            case 'P': return st.P;
            case 'T': return st.T;
            case 'v': return st.v;
            case 'd': return st.d;
            case 'h': return st.h;
            case 's': return st.s;
            default: return st.u;
          }
        };
        for (const char* pair : pairs) {
          SCOPED_TRACE(std::string(c.gas) + " " + pair + " from Tq " + std::to_string(T) + " C, q " +
                       std::to_string(q));
          const Set got = allprops(pair, of(pair[0]), of(pair[1]));
          if (got.msg == "No errors") {
            EXPECT_TRUE(q == 0.0 || q == 1.0) << "a two-phase state answered: T " << got.T << " P " << got.P;
            EXPECT_NEAR(got.T, T, 1e-6) << "P " << got.P;
            EXPECT_NEAR(got.P, st.P, 1e-7 * st.P) << "T " << got.T;
            continue;
          }
          for (double x : {got.P, got.T, got.h, got.s, got.u}) EXPECT_EQ(x, NA) << got.msg;
          const std::string name(pair);
          if (name == "vs" || name == "hs" || name == "Pv" || name == "Tv") {
            std::string lower = name;
            lower[0] = static_cast<char>(std::tolower(lower[0]));
            lower[1] = static_cast<char>(std::tolower(lower[1]));
            EXPECT_TRUE(got.msg == "Polygas error: calculation as function of " + lower +
                                       " not available in the two-phase region." ||
                        got.msg == "Polygas error: no solution found for the state (" + lower + ").")
                << got.msg;
          }
        }
      }
    }
  }
  // The states that showed the fault: nitrogen at -180 C, q 0.5, by (v, s) and (h, s); ammonia
  // at -10 C, q 0.3, by (P, v).
  ASSERT_EQ(setfluid("nitrogen"), "No errors");
  const Set n2 = allprops("Tq", -180.0, 0.5);
  EXPECT_EQ(allprops("vs", n2.v, n2.s).T, NA);
  EXPECT_EQ(allprops("hs", n2.h, n2.s).msg,
            "Polygas error: calculation as function of hs not available in the two-phase region.");
  ASSERT_EQ(setfluid("ammonia"), "No errors");
  const Set nh3 = allprops("Tq", -10.0, 0.3);
  const Set pv = allprops("Pv", nh3.P, nh3.v);
  EXPECT_EQ(pv.T, NA);
  EXPECT_NE(pv.msg, "No errors");
}

// The dense-gas viscosity of Chung et al. turns negative at liquid densities (water at
// 200 bar and 25 C): not available, nor the conductivity of the same method, while the
// state stands.
TEST(PolygasAdapter, TransportOutsideItsRange) {
  ASSERT_EQ(setfluid("water"), "No errors");
  const Set w = allprops("PT", 200.0, 25.0);
  EXPECT_EQ(w.msg, "No errors");
  EXPECT_LT(w.v, 0.0015);  // a liquid
  EXPECT_NE(w.h, NA);
  EXPECT_NE(w.cv, NA);
  EXPECT_EQ(w.eta, NA);
  EXPECT_EQ(w.lambda, NA);
  std::string m;
  EXPECT_EQ(prop("PT", 200.0, 25.0, "eta", &m), NA);
  EXPECT_EQ(m, "Polygas error: state outside the range of the transport model.");
  EXPECT_EQ(prop("PT", 200.0, 25.0, "lambda", &m), NA);
  EXPECT_EQ(m, "Polygas error: state outside the range of the transport model.");
}

}  // namespace
