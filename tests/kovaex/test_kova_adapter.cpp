// The Kova adapter with libKova loaded: the substance table and the selection, the stored
// fluid, information keys, error texts, the three property paths with their pair and output
// tables, units, and the mends for densities of 0.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "core/adapters/kova_ex.hpp"
#include "interface/fields.hpp"
#include "kova/exports.hpp"

namespace {

using adapter_frame::NA;
using support::trimmed;
using namespace kova_ex;

// The adapter keeps one selected fluid between calls. info, prop and allprops below take no fluid
// argument, so each answers for whatever this selected last. The answer is the message text, not a
// status code, and "No errors" means success.
std::string select(const std::string& name, double c) {
  const std::string f = support::field(name, 256);
  char msg[200];
  // Texts cross this interface without a terminator. Their lengths follow the other arguments in
  // the order of the texts, here 256 for the name field and then the size of the message buffer.
  kova_setfluid(f.data(), &c, msg, 256, sizeof msg);
  return trimmed(msg, sizeof msg);
}

double info(const char* key, std::string* msg) {
  char m[200];
  const double r = kova_getinfo(key, m, std::strlen(key), sizeof m);
  *msg = trimmed(m, sizeof m);
  return r;
}

// Inputs are in internal units: bar, degrees Celsius, kJ/kg. The result is the return value, NA on
// failure, and msg must point to a string because it is written unconditionally.
double prop(const char* spec, double in1, double in2, const char* out, std::string* msg) {
  char m[200];
  const double r = kova_prop(spec, &in1, &in2, out, m, std::strlen(spec), std::strlen(out), sizeof m);
  *msg = trimmed(m, sizeof m);
  return r;
}

// Each scalar starts at a different ordinary number, so a slot the adapter leaves unwritten shows
// up: an untouched eta would read 10 where NA is expected.
struct All {
  double P = 1, T = 2, v = 3, d = 4, h = 5, s = 6, u = 7, q = 8, cv = 9, eta = 10, lambda = 11;
  std::array<double, 20> x{}, y{}, lnphi{};
  double D[6] = {};
  std::string msg;
};
// The role's output slots over a set of values.
adapter_frame::PropOut slots(All& a, double* extra) {
  // The slots are bare pointers into a and extra, so both must outlive the call that receives
  // them. Designated initialisers have to follow the declaration order of PropOut's members.
  return {.P = &a.P, .T = &a.T, .v = &a.v, .d = &a.d, .h = &a.h, .s = &a.s, .u = &a.u, .q = &a.q, .x = a.x.data(),
          .y = a.y.data(), .lnphi = a.lnphi.data(), .cv = &a.cv,
          .D = {&a.D[0], &a.D[1], &a.D[2], &a.D[3], &a.D[4], &a.D[5]}, .eta = &a.eta, .lambda = &a.lambda,
          .extra = extra};
}

All allprops(const char* spec, double in1, double in2) {
  All a;
  char m[200];
  // The extra slot needs somewhere to point, but its value is dropped when this helper returns.
  double extra = 0;
  kova_allprops(spec, &in1, &in2, nullptr, slots(a, &extra), m, std::strlen(spec), sizeof m);
  a.msg = trimmed(m, sizeof m);
  return a;
}

class KovaAdapter : public testing::Test {
 protected:
  // "x" is not in the substance table, and a failed selection clears the stored fluid. This keeps
  // one test's fluid from leaking into the next.
  void TearDown() override { select("x", 0.0); }
};

TEST_F(KovaAdapter, NamesAreFixedLengthTextsWithCaseAndLeadingBlanks) {
  struct Case {
    const char* name;
    const char* msg;
  };
  // Trailing blanks are padding and are ignored, while a leading blank belongs to the name. That
  // is why the message for " Water" has two blanks after "fluid".
  const Case cases[] = {
      {"Water", "No errors"},
      {"Water   ", "No errors"},
      {" Water", "Error in Kova: fluid  Water not available in Kova"},
      {"water", "Error in Kova: fluid water not available in Kova"},
      {"Moist. Air", "No errors"},
      {"Cesium", "No errors"},
      {"R22", "No errors"},
      {"r22", "Error in Kova: fluid r22 not available in Kova"},
  };
  for (const Case& c : cases) EXPECT_EQ(select(c.name, 1.0), c.msg) << c.name;
  // A failed selection leaves nothing selected.
  select("water", 0.3);
  // With nothing selected, the information and property calls both return NA but word the reason
  // differently, so both texts are pinned.
  std::string msg;
  EXPECT_EQ(info("M_mol", &msg), NA);
  EXPECT_EQ(msg, "Fluid not found.");
  EXPECT_EQ(prop("PT", 1, 25, "h", &msg), NA);
  EXPECT_EQ(msg, "Error in Kova. Fluid not included in the database (MEOS).");
  // The code lookup works from the name alone: no fluid is selected at this point, yet Water gives
  // 10. An unknown name gives 0.
  EXPECT_EQ(kova_getfluidcode("Water", 5), 10);
  EXPECT_EQ(kova_getfluidcode("Lithium   ", 10), 45);
  EXPECT_EQ(kova_getfluidcode("undefined", 9), 0);
}

TEST_F(KovaAdapter, StoredFluidAndSubstanceList) {
  char names[3 * 256];
  double cnc[3];
  int n = 0;
  // The 0.5 is deliberate: a pure substance reports a concentration of 1 whatever was passed in,
  // while moist air further down keeps its 0.01.
  select("Water", 0.5);
  // The caller offers room for three names of 256 characters. The entries beyond the single stored
  // fluid come back as "?" with concentration 0.
  kova_getfluid(&n, names, cnc, 3, 256);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(trimmed(names, 256), "Water");
  EXPECT_EQ(trimmed(names + 256, 256), "?");
  EXPECT_EQ(trimmed(names + 512, 256), "?");
  EXPECT_EQ(cnc[0], 1.0);
  EXPECT_EQ(cnc[1], 0.0);
  EXPECT_EQ(cnc[2], 0.0);
  select("Moist. Air", 0.01);
  kova_getfluid(&n, names, cnc, 3, 256);
  EXPECT_EQ(trimmed(names, 256), "Moist. Air");
  EXPECT_EQ(cnc[0], 0.01);
  // These bracket the tolerance around the stored 0.01: 0.01005 is off by 5e-5 and still counts as
  // the same fluid, while 0.0102 is off by 2e-4 and does not.
  const double c = 0.01005, far = 0.0102;
  EXPECT_TRUE(kova_issamefluid("Moist. Air", &c, 10));
  EXPECT_FALSE(kova_issamefluid("Moist. Air", &far, 10));
  select("Water", 0.5);
  // For a pure substance only the name decides, so a concentration of 0.0102 still matches. The
  // length 7 includes the two padding blanks.
  EXPECT_TRUE(kova_issamefluid("Water  ", &far, 7));
  EXPECT_FALSE(kova_issamefluid("Air", &far, 3));

  // The names lie end to end in fields of 16 characters, so entry i starts at 16 * i. The count is
  // asserted before the loop relies on it.
  std::array<char, 26 * 16> list;
  int count = 0;
  kova_getcompset(&count, list.data(), 16);
  ASSERT_EQ(count, 26);
  const char* expected[] = {"Air",   "Moist. Air", "Water",      "Ammonia", "Methane", "Ethane", "Propane",
                            "Butane", "Isobutane", "Pentane",    "Isopentane", "Hexane", "Heptane", "Octane",
                            "R11",   "R12",        "R13",        "R14",     "R22",     "R23",    "Mercury",
                            "Lithium", "Sodium",   "Potassium",  "Rubidium", "Cesium"};
  for (int i = 0; i < 26; ++i) {
    const std::string name = trimmed(list.data() + 16 * i, 16);
    EXPECT_EQ(name, expected[i]);
    // Each listed name has to work as input again, both for selecting and for the code lookup,
    // where 0 would mean unknown.
    EXPECT_EQ(select(name, 1.0), "No errors");
    EXPECT_GT(kova_getfluidcode(name.data(), name.size()), 0);
  }
}

TEST_F(KovaAdapter, InformationKeys) {
  struct Case {
    const char* fluid;
    double w;
    const char* key;
    double value, tol;
    const char* msg;
  };
  // M_mol is 8.31451 divided by the specific gas constant. For moist air at w = 0.01 that constant
  // is (287.0686 + 0.01 * 461.51) / 1.01 = 288.7957. Temperatures are kelvin limits less 273.15,
  // so 1326.85 stands for 1600 K. A missing critical point gives "Unknown error." for air but "No
  // errors" for moist air, with NA in both cases.
  const Case cases[] = {
      {"Air", 0, "M_mol", 8.31451 / 287.0686, 1e-12, "No errors"},
      {"Air", 0, "T_crit", NA, 0, "Unknown error."},
      {"Air", 0, "P_crit", NA, 0, "Unknown error."},
      {"Air", 0, "T_max", 1326.85, 1e-9, "No errors"},
      {"Moist. Air", 0.01, "T_crit", NA, 0, "No errors"},
      {"Moist. Air", 0.01, "P_crit", NA, 0, "No errors"},
      {"Moist. Air", 0.01, "M_mol", 8.31451 / 288.7957, 2e-7, "No errors"},
      {"Moist. Air", 0.01, "T_min", -33.15, 1e-9, "No errors"},
      {"Moist. Air", 0.01, "T_max", 326.85, 1e-9, "No errors"},
      {"Water", 0, "T_crit", 647.286 - 273.15, 1e-9, "No errors"},
      {"Water", 0, "P_crit", 220.89, 1e-9, "No errors"},
      {"R22", 0, "T_min", 200 - 273.15, 1e-9, "No errors"},
      {"Sodium", 0, "M_mol", 8.31451 / 361.634, 1e-15, "No errors"},
      {"Water", 0, "Mmol", NA, 0, "Error in Enthalpix: for Kova no info available for Mmol."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fluid) + " " + c.key);
    ASSERT_EQ(select(c.fluid, c.w), "No errors");
    std::string msg;
    EXPECT_NEAR(info(c.key, &msg), c.value, c.tol);
    EXPECT_EQ(msg, c.msg);
  }
}

TEST_F(KovaAdapter, ErrorTexts) {
  struct Case {
    int code;
    const char* text;
  };
  // Codes without a text of their own, such as 0 and 13, fall back to "Unknown error.", and 22 and
  // 23 share one text. No fluid is selected here, so the texts depend on the code alone.
  const Case cases[] = {{0, "Unknown error."},
                        {13, "Unknown error."},
                        {11, "No liquid equation for this fluid."},
                        {12, "No liquid state there (P < Psat or dP/dv >= 0)."},
                        {23, "v outside limits."},
                        {22, "v outside limits."},
                        {1, "v < vmin"},
                        {25, "Second input variable not supported (supported h,s,u)."},
                        {53, "Calculation type not supported (Moist. Air)"},
                        {60, "Calculation type not supported (Air)."}};
  for (const Case& c : cases) {
    char m[80];
    kova_errorstring(c.code, m, sizeof m);
    EXPECT_EQ(trimmed(m, sizeof m), c.text) << c.code;
  }
}

// Every path hands the library SI values and gives back internal units.
TEST_F(KovaAdapter, UnitsOnEveryPath) {
  select("Water", 1.0);
  const All a = allprops("PT", 1.0, 25.0);
  ASSERT_EQ(a.msg, "No errors");
  // The same state is computed by calling the library directly in SI units, 25 C as 298.15 K and 1
  // bar as 1e5 Pa, and serves as the reference for the adapter's answer.
  double T = 298.15, P = 1e5, v = 0, u = 0, h = 0, s = 0, x = 0, cv = 0, lnphi = 0, D[6];
  // err starts at -1 so that the 0 asserted below must have been written by the call.
  int pair = 1, code = 10, err = -1;
  propzz(&T, &P, &v, &u, &h, &s, &x, &cv, &lnphi, &D[0], &D[1], &D[2], &D[3], &D[4], &D[5], &pair, &code, &err);
  ASSERT_EQ(err, 0);
  EXPECT_NEAR(a.T, 25.0, 1e-12);
  EXPECT_NEAR(a.P, 1.0, 1e-15);
  // Values that need no conversion are compared exactly; those passing through an offset or a
  // factor get a tolerance. cv belongs to the exact group because the library already gives it in
  // kJ/(kg K), unlike h, s and u.
  EXPECT_EQ(a.v, v);
  EXPECT_EQ(a.d, 1.0 / v);
  EXPECT_NEAR(a.h, h / 1000, 1e-12);
  EXPECT_NEAR(a.s, s / 1000, 1e-15);
  EXPECT_NEAR(a.u, u / 1000, 1e-12);
  EXPECT_EQ(a.q, x);
  EXPECT_EQ(a.cv, cv);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(a.D[i], D[i]);
  EXPECT_EQ(a.lnphi[0], NA);  // water has no fugacity coefficient in this library
  EXPECT_EQ(a.x[0], NA);
  EXPECT_EQ(a.eta, NA);
  std::string msg;
  EXPECT_EQ(prop("PT_liq", 1.0, 25.0, "h", &msg), a.h);
  // Pairs without T are compared loosely, since T has to be recovered from the other two values.
  EXPECT_NEAR(prop("Ph", 1.0, a.h, "T", &msg), 25.0, 1e-4);
  EXPECT_EQ(msg, "No errors");
  EXPECT_NEAR(prop("dh", 1 / a.v, a.h, "T", &msg), 25.0, 1e-3);

  // Ideal-gas air: progzz at 1e5 Pa and 300 K.
  select("Air", 1.0);
  const All g = allprops("PT", 1.0, 300 - 273.15);
  ASSERT_EQ(g.msg, "No errors");
  T = 300, P = 1e5, cv = 0, code = 5;
  progzz(&T, &P, &v, &u, &h, &s, &cv, &pair, &code, &err);
  EXPECT_EQ(g.v, v);
  EXPECT_NEAR(g.h, h / 1000, 1e-12);
  EXPECT_EQ(g.cv, cv);
  // The property set leaves q unavailable for ideal-gas air, yet the single request for q further
  // down answers 1.
  EXPECT_EQ(g.q, NA);
  EXPECT_EQ(g.D[0], NA);
  EXPECT_EQ(g.lnphi[0], NA);
  EXPECT_EQ(prop("PT", 1.0, 300 - 273.15, "q", &msg), 1.0);
  EXPECT_EQ(prop("PT", 1.0, 300 - 273.15, "cv", &msg), cv);

  // Moist air at w = 0.01: maprzz mode 1.
  select("Moist. Air", 0.01);
  const All m = allprops("PT", 1.01325, 25.0);
  ASSERT_EQ(m.msg, "No errors");
  double w = 0.01, wl = 0, phi = 0;
  int mode = 1;
  T = 298.15, P = 101325;
  maprzz(&T, &P, &v, &u, &h, &s, &w, &wl, &phi, &mode, &err);
  ASSERT_EQ(err, 0);
  EXPECT_EQ(m.v, v);
  EXPECT_NEAR(m.h, h / 1000, 1e-12);
  // Moist air has no slots of its own for its two extra results: the eta slot carries wl and the
  // lambda slot carries phi. Single requests ask for them by the names "wl" and "phi".
  EXPECT_EQ(m.eta, wl);
  EXPECT_EQ(m.lambda, phi);
  EXPECT_EQ(m.cv, NA);
  EXPECT_EQ(prop("PT", 1.01325, 25.0, "phi", &msg), phi);
  EXPECT_EQ(prop("PT", 1.01325, 25.0, "wl", &msg), wl);
  EXPECT_NEAR(prop("Ph", 1.01325, m.h, "T", &msg), 25.0, 1e-3);
  EXPECT_NEAR(prop("Ts", 25.0, m.s, "P", &msg), 1.01325, 1e-5);
  EXPECT_NEAR(prop("Ps", 1.01325, m.s, "T", &msg), 25.0, 1e-3);
}

// Pairs and output names each path serves, and the messages for the others.
TEST_F(KovaAdapter, PairAndOutputTables) {
  struct Case {
    const char* fluid;
    const char* spec;
    double in1, in2;
    const char* out;
    bool ok;
    const char* msg;  // when not ok
  };
  // Two message forms appear. "Error in Kova: calculation of ..." refuses a pair or an output name
  // the fluid's path does not serve, and pair names are case-sensitive, so "pT" fails. "Error in
  // Kova. ..." reports a state outside the limits, such as 2000 C for water or a density of 0,
  // which has no finite volume.
  const Case cases[] = {
      {"Water", "pT", 1, 25, "h", false,
       "Error in Kova: calculation of properties as function of pT not available for Water."},
      {"Air", "PT_liq", 1, 25, "h", false,
       "Error in Kova: calculation of properties as function of PT_liq not available for Air."},
      {"Air", "Pq", 1, 1, "h", false, "Error in Kova: calculation of properties as function of Pq not available for Air."},
      {"Air", "hs", 1, 1, "T", false, "Error in Kova: calculation of properties as function of hs not available for Air."},
      {"Moist. Air", "Tv", 25, 1, "h", false,
       "Error in Kova: calculation of properties as function of Tv not available for Moist. Air."},
      {"Moist. Air", "PT", 1, 25, "cv", false,
       "Error in Kova: calculation of cv as function of PT not available for Moist. Air."},
      {"Water", "PT", 1, 25, "eta", false, "Error in Kova: calculation of eta as function of PT not available for Water."},
      {"Air", "PT", 1, 25, "lnphi", false, "Error in Kova: calculation of lnphi as function of PT not available for Air."},
      {"Water", "PT", 1, 25, "lnphi", true, ""},
      {"Ammonia", "PT", 1, 25, "lnphi", true, ""},
      {"Water", "Tq", 100, 0.5, "dP_dT", true, ""},
      {"Water", "Tq", 100, 0.5, "cv", true, ""},
      {"Air", "Ts", 25, 7, "P", true, ""},
      {"Air", "du", 1.2, 300, "T", true, ""},
      {"Water", "Pq", 1.01325, 0, "T", true, ""},
      {"Water", "hs", 2800, 7, "T", true, ""},
      {"R22", "Pq", 1.01325, 1, "T", true, ""},
      {"Water", "PT", 1, 2000, "h", false, "Error in Kova. T > Tmax"},
      {"Water", "Pd", 1, 0, "h", false, "Error in Kova. v outside limits."},
      {"Water", "dh", 0, 100, "T", false, "Error in Kova. v outside limits."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fluid) + " " + c.spec + " " + c.out);
    // The 0.01 matters for moist air alone; the pure substances ignore it.
    ASSERT_EQ(select(c.fluid, 0.01), "No errors");
    std::string msg;
    const double r = prop(c.spec, c.in1, c.in2, c.out, &msg);
    // Served requests are judged by their message only, because the value may still be NA, as for
    // lnphi of water.
    if (c.ok) {
      EXPECT_EQ(msg, "No errors");
    } else {
      EXPECT_EQ(r, NA);
      EXPECT_EQ(msg, c.msg);
    }
  }
  // Inside the vapour dome: an answer with q and zero derivatives.
  select("Water", 1.0);
  const All a = allprops("Tq", 100.0, 0.5);
  EXPECT_EQ(a.msg, "No errors");
  EXPECT_EQ(a.q, 0.5);
  // In the two-phase region cv, lnphi and the derivatives are 0 rather than NA, and the message
  // still says "No errors". Callers have to look at q to tell these zeros from real values.
  EXPECT_EQ(a.cv, 0.0);
  EXPECT_EQ(a.lnphi[0], 0.0);
  for (double D : a.D) EXPECT_EQ(D, 0.0);
  std::string msg;
  // In one-phase water lnphi is NA, again with "No errors", so the message alone does not show
  // that a value exists.
  EXPECT_EQ(prop("PT", 1, 25, "lnphi", &msg), NA);
  EXPECT_EQ(msg, "No errors");
  // A failed request: d follows v, which keeps the not-available value.
  All f;
  // d starts at 4 in All, so finding NA there afterwards shows that the adapter set it from v,
  // passing NA through instead of taking its reciprocal. The call is made directly because the
  // allprops helper would start with v = 3.
  f.v = NA;
  char m[200];
  const double in1 = 1, in2 = 0;
  double extra = 0;
  kova_allprops("Pd", &in1, &in2, nullptr, slots(f, &extra), m, 2, sizeof m);
  EXPECT_EQ(trimmed(m, sizeof m), "Error in Kova. v outside limits.");
  EXPECT_EQ(f.d, NA);
}

}  // namespace
