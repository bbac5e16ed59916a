// The PCP-SAFT fitting helper hsxy_mp through the public C interface: the caller's
// enthalpy and entropy per mole become per kilogram of the selected fluid in place,
// the phase compositions are not available; values that are not numbers are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "enthalpix/enthalpix.h"
#include "interface/capi_state.hpp"

namespace {

constexpr double kNa = -8888.8;

using support::trimmed;

std::string select(const char* model, const std::vector<std::string>& names, const std::vector<double>& z) {
  char msg[120];
  const int n = static_cast<int>(names.size());
  std::string fields;
  for (const std::string& s : names) fields += s + std::string(32 - s.size(), ' ');
  setfluid(model, &n, fields.data(), z.data(), msg, std::strlen(model), 32, sizeof msg);
  return trimmed(msg, sizeof msg);
}

class PcpSaftFitting : public testing::Test {
 protected:
  void SetUp() override { setenv("ENTHALPIX_DATA", ENTHALPIX_BUILD_DIR "/fluids", 1); }
};

// H = 1000 J/mol of a fluid of M kg/mol is 1000 / (1000 M) kJ/kg; the simplified
// variant's marker on the first fraction does not enter the molar mass.
TEST_F(PcpSaftFitting, HsxyMpConvertsPerMoleToPerKilogram) {
  struct Case {
    const char* model;
    std::vector<std::string> names;
    std::vector<double> z;
    double M;  // kg/mol: 0.3 x 44.009 + 0.7 x 44.097 g/mol, propane 44.097 g/mol
  } cases[] = {
      {"PCP-SAFT", {"propane"}, {1.0}, 0.044097},
      {"PCP-SAFT", {"carbon dioxide", "propane"}, {0.3, 0.7}, 0.0440706},
      {"sPCP-SAFT", {"carbon dioxide", "propane"}, {0.3, 0.7}, 0.0440706},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(select(c.model, c.names, c.z), "No errors") << c.model;
    const double a = 1.0;
    double H = 1000.0, S = -50.0, X[20], Y[20];
    std::fill_n(X, 20, 7.0);
    std::fill_n(Y, 20, 7.0);
    char msg[80];
    hsxy_mp(&a, &a, &a, &H, &S, X, Y, msg, sizeof msg);
    EXPECT_EQ(trimmed(msg, sizeof msg), "No errors") << c.model;
    EXPECT_NEAR(H, 1.0 / c.M, 1e-9) << c.model;
    EXPECT_NEAR(S, -0.05 / c.M, 1e-12) << c.model;
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(X[i], kNa) << i;
      EXPECT_EQ(Y[i], kNa) << i;
    }
  }
}

// An enthalpy or entropy that is not a number, or the not-available value, is no
// value to convert (NaN came back as NaN with "No errors").
TEST_F(PcpSaftFitting, HsxyMpRefusesValuesThatAreNotNumbers) {
  ASSERT_EQ(select("PCP-SAFT", {"propane"}, {1.0}), "No errors");
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    double H, S;
  } cases[] = {{nan, 10.0}, {1000.0, nan}, {inf, 10.0}, {1000.0, -inf}, {kNa, 10.0}};
  for (const Case& c : cases) {
    const double a = 1.0;
    double H = c.H, S = c.S, X[20], Y[20];
    char msg[120];
    hsxy_mp(&a, &a, &a, &H, &S, X, Y, msg, sizeof msg);
    EXPECT_EQ(trimmed(msg, sizeof msg),
              "Error in Enthalpix: an input value is not a finite number or is the not-available value -8888.8")
        << c.H << " " << c.S;
    EXPECT_EQ(H, kNa);
    EXPECT_EQ(S, kNa);
    EXPECT_EQ(X[0], kNa);
    EXPECT_EQ(Y[19], kNa);
  }
}

// getfluid reports the caller's components and fractions in all 20 places: past the
// selection blank names and fraction 0, whatever an earlier selection held there
// (a binary after 20 components showed 0.05 and n-pentane in place 3).
TEST_F(PcpSaftFitting, GetfluidAfterALongerSelection) {
  const std::vector<std::string> twenty = {
      "methane", "ethane",   "propane",  "n-butane",        "n-pentane", "n-hexane",   "n-heptane",
      "n-octane", "n-decane", "nitrogen", "carbon dioxide",  "argon",     "carbon monoxide", "isobutane",
      "isopentane", "ethylene", "propylene", "benzene", "toluene", "cyclohexane"};
  for (const char* model : {"PCP-SAFT", "sPCP-SAFT"}) {
    for (int n : {1, 2, 3, 19}) {
      ASSERT_EQ(select(model, twenty, std::vector<double>(20, 0.05)), "No errors") << model;
      std::vector<std::string> names(twenty.begin(), twenty.begin() + n);
      std::vector<double> z(n, 1.0 / n);
      ASSERT_EQ(select(model, names, z), "No errors") << model << " " << n;
      char mn[20];
      int nc = -1;
      std::vector<char> cmp(20 * 32, '#');
      double cnc[20];
      std::fill_n(cnc, 20, 7.0);
      getfluid(mn, &nc, cmp.data(), cnc, sizeof mn, 32);
      EXPECT_EQ(trimmed(mn, sizeof mn), model);
      EXPECT_EQ(nc, n);
      for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(trimmed(cmp.data() + 32 * i, 32), i < n ? names[i] : "") << model << " " << n << " place " << i;
        EXPECT_EQ(cnc[i], i < n ? z[i] : 0.0) << model << " " << n << " place " << i;
      }
    }
  }
}

}  // namespace
