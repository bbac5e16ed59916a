// Critix water through the public C interface of libEnthalpix: selection, version,
// information and properties in the internal and the SI unit sets, against values
// of the model computed independently from the same parameter file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <string>

#include "enthalpix/enthalpix.h"

namespace {

std::string trimmed(const char* p, std::size_t n) {
  std::string s(p, n);
  const auto e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

std::string select_critix_water() {
  char msg[80];
  std::memset(msg, ' ', sizeof msg);
  const int n = 1;
  const double one = 1.0;
  setfluid("Critix", &n, "water", &one, msg, 6, 5, sizeof msg);
  return trimmed(msg, sizeof msg);
}

std::string do_setunits(const char* set) {
  char msg[80];
  setunits(set, "PerMass", "", "", msg, std::strlen(set), 7, 0, 0, sizeof msg);
  return trimmed(msg, sizeof msg);
}

// The model at r = 0.02, theta = 0.5 in SI units.
constexpr double kT = 655.8988312, kRho = 388.3100761, kP = 24912118.08, kU = 1967134.878, kH = 2031290.098,
                 kS = 4313.107927, kCv = 3734.402248, kCp = 48446.93813, kDPdrho = 10674.56151;

struct Units {
  const char* name;
  double P, T_offset, h, s;
};

class CritixCapi : public testing::TestWithParam<Units> {
 protected:
  void SetUp() override {
    ASSERT_EQ(select_critix_water(), "No errors");
    ASSERT_EQ(do_setunits(GetParam().name), "No errors");
  }
};

TEST_P(CritixCapi, PropertySetByTemperatureAndVolume) {
  const Units& un = GetParam();
  const double T = kT - un.T_offset, v = 1 / kRho;
  double P, Tout, vout, d, h, s, u, q, x[20], y[20], cv, cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa,
      gamma, eta, lambda;
  char msg[80];
  allprops("Tv", &T, &v, &P, &Tout, &vout, &d, &h, &s, &u, &q, x, y, &cv, &cp, &c, &alpha, &beta, &chi, &fi, &ksi,
           &psi, &zeta, &theta, &kappa, &gamma, &eta, &lambda, msg, 2, sizeof msg);
  ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
  const double rel = 1e-9;
  EXPECT_NEAR(P, kP / un.P, rel * kP / un.P);
  EXPECT_NEAR(Tout, T, 1e-9 * kT);
  EXPECT_NEAR(d, kRho, rel * kRho);
  EXPECT_NEAR(h, kH / un.h, rel * kH / un.h);
  EXPECT_NEAR(u, kU / un.h, rel * kU / un.h);
  EXPECT_NEAR(s, kS / un.s, rel * kS / un.s);
  EXPECT_NEAR(cv, kCv / un.s, rel * kCv / un.s);
  // Derived by the core from the model's pressure derivatives.
  EXPECT_NEAR(cp, kCp / un.s, 1e-8 * kCp / un.s);
  EXPECT_NEAR(c, std::sqrt(kCp / kCv * kDPdrho), 1e-8 * c);
  EXPECT_EQ(eta, -8888.8);
  EXPECT_EQ(lambda, -8888.8);
}

TEST_P(CritixCapi, SinglePropertiesAndTheirFailures) {
  const Units& un = GetParam();
  const double T = kT - un.T_offset, v = 1 / kRho;
  char msg[120];
  EXPECT_NEAR(pressure("Tv", &T, &v, msg, 2, sizeof msg), kP / un.P, 1e-9 * kP / un.P);
  EXPECT_NEAR(calcprop("cp", "Tv", &T, &v, msg, 2, 2, sizeof msg), kCp / un.s, 1e-8 * kCp / un.s);
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
  // The saturation temperature from the pressure and back.
  const double Ps = 21412395.21 / un.P, q = 0.0;
  EXPECT_NEAR(temperature("Pq", &Ps, &q, msg, 2, sizeof msg), 644.6450685 - un.T_offset, 1e-7);
  EXPECT_NEAR(density("Pq", &Ps, &q, msg, 2, sizeof msg), 431.2328682, 1e-6);
  // A pair the model does not take.
  const double d = kRho;
  EXPECT_EQ(pressure("Pd", &Ps, &d, msg, 2, sizeof msg), -8888.8);
  EXPECT_EQ(trimmed(msg, sizeof msg), "Critix error: calculation as function of Pd not available.");
}

INSTANTIATE_TEST_SUITE_P(UnitSets, CritixCapi,
                         testing::Values(Units{"EX", 1e5, 273.15, 1e3, 1e3}, Units{"SI", 1.0, 0.0, 1.0, 1.0}),
                         [](const testing::TestParamInfo<Units>& i) { return std::string(i.param.name); });

TEST(CritixCapiInfo, VersionAndInformation) {
  ASSERT_EQ(select_critix_water(), "No errors");
  int v[4] = {0, 0, 0, 0};
  exgetversion("Critix", v, 6);
  EXPECT_EQ(v[0], 2);
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(v[2], 0);
  EXPECT_EQ(v[3], 0);
  char msg[80];
  ASSERT_EQ(do_setunits("SI"), "No errors");
  EXPECT_NEAR(tcrit(msg, sizeof msg), 647.067, 1e-9);
  EXPECT_NEAR(getinfo("P_crit", msg, 6, sizeof msg), 220.46, 1e-12);  // bar, as the model gives it
  EXPECT_NEAR(getinfo("M_mol", msg, 5, sizeof msg), 0.018015268, 1e-15);
  EXPECT_NEAR(getinfo("T_crit", msg, 6, sizeof msg), 373.917, 1e-12);
  EXPECT_EQ(getinfo("T_min", msg, 5, sizeof msg), 0.0);
  EXPECT_EQ(getinfo("T_max", msg, 5, sizeof msg), 1000.0);
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
}

TEST(CritixCapiInfo, SingleOutputsTheModelHasAndHasNot) {
  ASSERT_EQ(select_critix_water(), "No errors");
  ASSERT_EQ(do_setunits("SI"), "No errors");
  const double T = kT, v = 1 / kRho;
  char msg[120];
  EXPECT_NEAR(calcprop("d", "Tv", &T, &v, msg, 1, 2, sizeof msg), kRho, 1e-9 * kRho);
  // The model gives no transport properties: calcprop answers the generic model's, as the
  // single function does (it answered -8888.8 with "No errors").
  const double eta = viscosity("Tv", &T, &v, msg, 2, sizeof msg);
  ASSERT_EQ(trimmed(msg, sizeof msg), "No errors");
  EXPECT_GT(eta, 0.0);
  EXPECT_EQ(calcprop("eta", "Tv", &T, &v, msg, 3, 2, sizeof msg), eta);
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
}

TEST(CritixCapiInfo, ASecondSelectionReadsTheFileAgain) {
  ASSERT_EQ(select_critix_water(), "No errors");
  // The same selection again, with the data folder moved away: the file is opened anew.
  const std::string data = std::getenv("ENTHALPIX_DATA") ? std::getenv("ENTHALPIX_DATA") : "";
  setenv("ENTHALPIX_DATA", "/nonexistent-critix-folder", 1);
  EXPECT_EQ(select_critix_water(), "Critix error: fluid water not available...");
  setenv("ENTHALPIX_DATA", data.c_str(), 1);
}

// A saturation set whose state fails (a temperature outside the model's range, a
// pair the model does not take) answers its message and -8888.8 in all ten values,
// never the caller's numbers beside the message.
TEST(CritixCapiInfo, FailedSaturationSetsAnswerTheNotAvailableValue) {
  ASSERT_EQ(select_critix_water(), "No errors");
  ASSERT_EQ(do_setunits("SI"), "No errors");
  struct Case {
    const char* what;
    const char* msg;
    std::function<void(double*, char*)> call;
  };
  const Case cases[] = {
      {"modelica_p_mix at 300 K", "Error in Enthalpix: temperature 300 K outside the range of Critix (643 to 695 K)",
       [](double* t, char* m) {
         const double P = 2.2e7, T = 300.0;
         modelica_p_mix(&P, &T, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6], &t[7], &t[8], &t[9], m, 120);
       }},
      {"allpropssat of Td", "Critix error: calculation as function of Td not available.",
       [](double* t, char* m) {
         const double T = kT, d = kRho;
         double o[23], x[20], y[20];
         allpropssat("Td", &T, &d, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], x, y, &o[8], &o[9],
                     &o[10], &o[11], &o[12], &o[13], &o[14], &o[15], &o[16], &o[17], &o[18], &o[19], &o[20], &o[21],
                     &o[22], &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6], &t[7], &t[8], &t[9], m, 2, 120);
       }},
  };
  for (const Case& c : cases) {
    double ten[10];
    std::fill_n(ten, 10, 7.0);
    char msg[120];
    std::memset(msg, ' ', sizeof msg);
    c.call(ten, msg);
    EXPECT_EQ(trimmed(msg, sizeof msg), c.msg) << c.what;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ten[i], -8888.8) << c.what << ", value " << i;
  }
}

}  // namespace
