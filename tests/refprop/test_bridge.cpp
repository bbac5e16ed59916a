// The bridge's secondary derivatives and Chung transport over the stand-in library.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/fresh_process.hpp"
#include "refprop/binding.hpp"
#include "refprop/refprop.hpp"
#include "support.hpp"

namespace {

constexpr double NA = -8888.8;
// In J/(mol K); with D in mol/L and T in K, D R T comes out in kPa.
constexpr double R = 8.314462618;
using Z = std::array<double, 20>;

class Bridge : public ::testing::Test {
 protected:
  void SetUp() override { rptest::use_fake(); }
  // Returns void because ASSERT_EQ needs that. A failed assertion leaves only this helper; the
  // test that called it runs on.
  void setup(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const auto& n : names) paths.push_back(folder.path(n));
    int nc = static_cast<int>(paths.size());
    const std::string files = rptest::fields(paths, 255);
    const std::string hmx = rptest::fields({folder.path("HMX.BNC")}, 256);
    int ierr = -1;
    char herr[256];
    SETUP(&nc, files.c_str(), hmx.c_str(), "DEF", &ierr, herr, 255, 256, 3, sizeof herr);
    ASSERT_EQ(ierr, 0) << rptest::trimmed(herr, sizeof herr);
  }
  rptest::FakeFolder folder;
};

struct Therm {
  double P, cv;
};
// T and D come by value so that their addresses can be passed on; of THERM's outputs only P and cv
// are kept.
Therm therm(double T, double D, Z& z) {
  double P, e, h, s, cv, cp, w, hjt;
  THERM(&T, &D, z.data(), &P, &e, &h, &s, &cv, &cp, &w, &hjt);
  return {P, cv};
}

struct Sec {
  double cv, dPdT, dPdv, d2PdT2, d2Pdv2, d2PdTdv, dCvdT, dCvdD;
  int ierr;
  char herr[64];
};
// Presets the code to -1 and the text to 'x', so that a test can tell what sec_thermoprop wrote
// from what it left alone.
Sec sec(double T, double D, Z& z) {
  Sec s{};
  s.ierr = -1;
  std::fill(std::begin(s.herr), std::end(s.herr), 'x');
  sec_thermoprop(&T, &D, z.data(), &s.cv, &s.dPdT, &s.dPdv, &s.d2PdT2, &s.d2Pdv2, &s.d2PdTdv, &s.dCvdT,
                          &s.dCvdD, &s.ierr, s.herr, sizeof s.herr);
  return s;
}

// Checks the analytic derivatives against central differences of THERM's P and cv, so an error in
// a formula cannot hide in the expected value.
TEST_F(Bridge, SecondaryDerivativesAgreeWithDifferencesOfPressureAndCv) {
  struct Case {
    std::vector<std::string> names;
    Z z;
    double T, D;
  };
  const Case cases[] = {
      {{"FAKEA.FLD"}, {1.0}, 450.0, 3.0},
      {{"FAKEB.FLD"}, {1.0}, 280.0, 12.0},  // below the critical temperature, dense
      {{"FAKEA.FLD", "FAKEB.FLD"}, {0.4, 0.6}, 380.0, 4.0},
  };
  // A copy, because therm() and sec() take z by non-const reference.
  for (Case c : cases) {
    SCOPED_TRACE(c.names.size());
    setup(c.names);
    const double T = c.T, D = c.D, v = 1.0 / D;
    const Sec s = sec(T, D, c.z);
    EXPECT_EQ(s.ierr, 0);
    EXPECT_EQ(s.herr[0], '\0');
    EXPECT_EQ(s.herr[1], 'x');  // the rest of the text is left as passed
    // For the first case hT is 0.45 K. Second differences divide by the square of a step, which
    // magnifies rounding, so they are held to 1e-4 while the first differences are held to 1e-5 or
    // closer.
    const double hT = 1e-3 * T, hv = 1e-4 * v;
    // THERM takes a density, so the volume is inverted here. This keeps v, and not P, fixed while
    // T is varied.
    auto Pv = [&](double t, double vv) { return therm(t, 1.0 / vv, c.z).P; };
    auto cvv = [&](double t, double vv) { return therm(t, 1.0 / vv, c.z).cv; };
    const double P0 = Pv(T, v);
    auto near = [](double a, double b, double rel) { EXPECT_NEAR(a, b, rel * std::fabs(b) + 1e-9); };
    near(s.cv, therm(T, D, c.z).cv, 1e-12);
    near(s.dPdT, (Pv(T + hT, v) - Pv(T - hT, v)) / (2 * hT), 1e-5);
    near(s.dPdv, (Pv(T, v + hv) - Pv(T, v - hv)) / (2 * hv), 1e-6);
    near(s.d2PdT2, (Pv(T + hT, v) - 2 * P0 + Pv(T - hT, v)) / (hT * hT), 1e-4);
    near(s.d2Pdv2, (Pv(T, v + hv) - 2 * P0 + Pv(T, v - hv)) / (hv * hv), 1e-4);
    near(s.d2PdTdv,
         (Pv(T + hT, v + hv) - Pv(T + hT, v - hv) - Pv(T - hT, v + hv) + Pv(T - hT, v - hv)) / (4 * hT * hv), 1e-4);
    near(s.dCvdT, (cvv(T + hT, v) - cvv(T - hT, v)) / (2 * hT), 1e-5);
    const double hD = 1e-4 * D;
    // This derivative is by density, not volume, so it needs its own step in D.
    near(s.dCvdD, (therm(T, D + hD, c.z).cv - therm(T, D - hD, c.z).cv) / (2 * hD), 1e-5);
  }
}

TEST_F(Bridge, PureFluidTakesItsOwnResidualFunctionAndAMixtureTheMixtureOne) {
  setup({"FAKEA.FLD"});
  auto reset = rptest::hook<fake_reset_t>("fake_reset");
  ASSERT_NE(reset, nullptr);
  Z pure{1.0};
  // Clears the counters, so that the counts below belong to the one sec() call.
  reset();
  sec(400.0, 2.0, pure);
  EXPECT_GT(rptest::calls("PHIK"), 0);
  EXPECT_EQ(rptest::calls("PHIX"), 0);

  setup({"FAKEA.FLD", "FAKEB.FLD"});
  // The second composition has a zero fraction: the choice must follow the number of components
  // set up, not the fractions.
  for (Z z : {Z{0.5, 0.5}, Z{1.0, 0.0}}) {
    reset();
    sec(400.0, 2.0, z);
    EXPECT_EQ(rptest::calls("PHIK"), 0);
    EXPECT_GT(rptest::calls("PHIX"), 0);
    EXPECT_GT(rptest::calls("REDX"), 0);
  }
  // z = (1, 0) of the binary is component A alone: the same numbers as the pure fluid.
  Z z10{1.0, 0.0};
  // Must be computed before the next setup(), which replaces the binary in the library.
  const Sec mix = sec(400.0, 2.0, z10);
  setup({"FAKEA.FLD"});
  const Sec one = sec(400.0, 2.0, pure);
  EXPECT_NEAR(mix.dCvdT, one.dCvdT, 1e-12 * std::fabs(one.dCvdT));
  EXPECT_NEAR(mix.d2Pdv2, one.d2Pdv2, 1e-12 * std::fabs(one.d2Pdv2));
}

TEST_F(Bridge, LowDensityLimits) {
  setup({"FAKEA.FLD"});
  Z z{1.0};
  // So thin that the residual terms all but vanish and the ideal-gas part remains.
  const double T = 500.0, D = 1e-9;
  const Sec s = sec(T, D, z);
  int i3 = 3, i2 = 2, j0 = 0;
  double t = T, d = D;
  // Follows from Cv = -R tau^2 a0_tautau with tau proportional to 1/T: dCv/dT = R/T (tau^3
  // a0_tautautau + 2 tau^2 a0_tautau). PHI0 already includes the powers of tau.
  const double ideal = R / T * (PHI0(&i3, &j0, &t, &d, z.data()) + 2 * PHI0(&i2, &j0, &t, &d, z.data()));
  EXPECT_NEAR(s.dCvdT, ideal, 1e-8 * std::fabs(ideal));
  // Ideal-gas forms of the volume derivatives.
  EXPECT_NEAR(s.dPdv, -R * T * D * D, 1e-6 * R * T * D * D);
  // From P = R T / v. The value is about 8e-24, so the tolerance has to be purely relative; a
  // fixed floor such as 1e-9 would accept anything.
  EXPECT_NEAR(s.d2Pdv2, 2 * R * T * D * D * D, 1e-6 * 2 * R * T * D * D * D);
  EXPECT_NEAR(s.d2PdTdv, -R * D * D, 1e-6 * R * D * D);
  // At zero density dCv/dD is not available (it divides by D); the rest is.
  const Sec zero = sec(T, 0.0, z);
  EXPECT_EQ(zero.dCvdD, NA);
  EXPECT_NEAR(zero.dCvdT, ideal, 1e-8 * std::fabs(ideal));
  double dz = 0.0, out = 0;
  // The single routine gives the same answer as sec_thermoprop; out starts at 0, so the NA is
  // written by the call.
  dcvdrho(&t, &dz, z.data(), &out);
  EXPECT_EQ(out, NA);
}

// The starting values are markers: 55 and 0.5 play the viscosity and conductivity a caller already
// has, 7 a derivative not yet written.
struct Transport {
  double eta = 55.0, deta_dT = 7.0, deta_drho = 7.0, lambda = 0.5, dlambda_dT = 7.0, dlambda_drho = 7.0;
  int ierr = 0;
  std::string msg;
};
// No composition is passed; the fluid is the one last set up.
Transport sec_trans(double T, double D) {
  Transport t;
  char herr[255];
  std::fill(std::begin(herr), std::end(herr), ' ');
  sec_transprop(&T, &D, &t.eta, &t.deta_dT, &t.deta_drho, &t.lambda, &t.dlambda_dT, &t.dlambda_drho,
                         &t.ierr, herr, sizeof herr);
  t.msg = rptest::trimmed(herr, sizeof herr);
  return t;
}
// tp_chung takes D before T, and each density derivative before the temperature derivative. All
// are double pointers, so the compiler would not notice a swap.
Transport chung(double T, double D) {
  Transport t;
  char herr[255];
  std::fill(std::begin(herr), std::end(herr), ' ');
  tp_chung(&D, &T, &t.eta, &t.deta_drho, &t.deta_dT, &t.lambda, &t.dlambda_drho, &t.dlambda_dT, &t.ierr,
                    herr, sizeof herr);
  t.msg = rptest::trimmed(herr, sizeof herr);
  return t;
}

TEST_F(Bridge, ChungDerivativesAgreeWithDifferencesOfItsOwnValues) {
  for (const char* fluid : {"FAKEA.FLD", "FAKEB.FLD"}) {
    SCOPED_TRACE(fluid);
    setup({fluid});
    Z z{1.0};
    // In g/mol, so D M is in kg/m3: for FAKEA, 4 mol/L x 50 = 200. Differences by molar density
    // are divided by M below to become derivatives by mass density.
    const double M = WMOL(z.data());
    const double T = 420.0, D = 4.0;
    const Transport t = sec_trans(T, D);
    ASSERT_EQ(t.ierr, 0) << t.msg;
    // Shows that the preset 55 was replaced by a computed viscosity.
    EXPECT_NE(t.eta, 55.0);
    const double hT = 1e-3 * T, hD = 1e-4 * D;
    const Transport tp = sec_trans(T + hT, D), tm = sec_trans(T - hT, D);
    const Transport dp = sec_trans(T, D + hD), dm = sec_trans(T, D - hD);
    // eta in micro-Pa s; derivatives in Pa s/K and Pa s per kg/m3 (mass density D M).
    EXPECT_NEAR(t.deta_dT, 1e-6 * (tp.eta - tm.eta) / (2 * hT), 1e-6 * std::fabs(t.deta_dT));
    EXPECT_NEAR(t.deta_drho, 1e-6 * (dp.eta - dm.eta) / (2 * hD) / M, 1e-6 * std::fabs(t.deta_drho));
    EXPECT_NEAR(t.dlambda_dT, (tp.lambda - tm.lambda) / (2 * hT), 1e-6 * std::fabs(t.dlambda_dT));
    EXPECT_NEAR(t.dlambda_drho, (dp.lambda - dm.lambda) / (2 * hD) / M, 1e-6 * std::fabs(t.dlambda_drho));
    // tp_chung is the same computation.
    const Transport c = chung(T, D);
    EXPECT_EQ(c.ierr, 0);
    EXPECT_EQ(c.eta, t.eta);
    EXPECT_EQ(c.dlambda_drho, t.dlambda_drho);
  }
}

// Rows in which several checks would fail show which one comes first: the message must be that of
// the earlier check.
TEST_F(Bridge, TransportChecksComeInEachRoutinesOrder) {
  setup({"FAKEA.FLD"});
  auto models = rptest::hook<fake_set_models_t>("fake_set_models");
  ASSERT_NE(models, nullptr);
  struct Case {
    const char *eta, *tcx;
    bool mixture;
    double D;
    const char* sec_msg;  // "" : computed
    // Whether a refusal sets sec_transprop's derivatives to NA (true) or leaves them as passed
    // (false).
    bool sec_derivs_na;
    const char* chung_msg;
  };
  // With VS1/TC1 and a mixture, sec_transprop complains of the model and tp_chung of the mixture.
  // With VS5/TC1 only sec_transprop refuses, so tp_chung does not insist on TC5.
  const Case cases[] = {
      {"VS5", "TC5", false, 4.0, "", false, ""},
      {"VS5", "TC1", false, 4.0, "Error, this model is not available yet", false, ""},
      {"VS1", "TC1", false, 4.0, "Error, this model is not available yet", false, "Error, the input model is not Chung"},
      {"VS5", "TC5", true, 4.0, "Error, the input fluid is a mixture", true, "Error, the input fluid is a mixture"},
      {"VS1", "TC1", true, 4.0, "Error, this model is not available yet", false, "Error, the input fluid is a mixture"},
      {"VS5", "TC5", false, 0.0, "Error, the density must be positive", true, "Error, the density must be positive"},
      {"VS5", "TC5", false, -1.0, "Error, the density must be positive", true, "Error, the density must be positive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.eta) + "/" + c.tcx + (c.mixture ? " mixture" : " pure") + " D " +
                 std::to_string(c.D));
    if (c.mixture)
      setup({"FAKEA.FLD", "FAKEB.FLD"});
    else
      setup({"FAKEA.FLD"});
    models(c.eta, c.tcx);
    const Transport s = sec_trans(350.0, c.D);
    if (*c.sec_msg == '\0') {
      EXPECT_EQ(s.ierr, 0);
      EXPECT_EQ(s.msg, "");
    } else {
      EXPECT_EQ(s.ierr, 111);
      EXPECT_EQ(s.msg, c.sec_msg);
      EXPECT_EQ(s.eta, 55.0);  // REFPROP's own values stay
      EXPECT_EQ(s.lambda, 0.5);
      // A refused model leaves the 7.0 in place; a mixture or a density not above zero gives NA.
      const double expect = c.sec_derivs_na ? NA : 7.0;
      for (double d : {s.deta_dT, s.deta_drho, s.dlambda_dT, s.dlambda_drho}) EXPECT_EQ(d, expect);
    }
    const Transport t = chung(350.0, c.D);
    if (*c.chung_msg == '\0') {
      EXPECT_EQ(t.ierr, 0);
      EXPECT_NE(t.eta, 55.0);
    } else {
      EXPECT_EQ(t.ierr, 111);
      EXPECT_EQ(t.msg, c.chung_msg);
      // Unlike sec_transprop, tp_chung sets its derivatives to NA for a refused model too.
      for (double d : {t.deta_dT, t.deta_drho, t.dlambda_dT, t.dlambda_drho}) EXPECT_EQ(d, NA);
    }
  }
}

TEST(BridgeBanner, VersionAndBanner) {
  int v[4] = {};
  rp_getversion(v);
  EXPECT_EQ(v[0], 10);
  EXPECT_EQ(v[1], 0);
  EXPECT_EQ(v[2], 1);
  EXPECT_EQ(v[3], 28);
  testing::internal::CaptureStdout();
  refprop_sub();
  // The leading blank and the final newline are part of the text compared.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " ****** Hello from the RefProp     ******\n");
}

void every_output_not_available() {
  // A setting inherited from the environment would otherwise supply a library.
  unsetenv("ENTHALPIX_REFPROP");
  Z z{1.0};
  const Sec s = sec(300.0, 1.0, z);
  EXPECT_EQ(s.ierr, 1);
  for (double v : {s.cv, s.dPdT, s.dPdv, s.d2PdT2, s.d2Pdv2, s.d2PdTdv, s.dCvdT, s.dCvdD}) EXPECT_EQ(v, NA);
  const Transport t = sec_trans(300.0, 1.0);
  EXPECT_EQ(t.ierr, 1);
  EXPECT_EQ(t.msg.rfind("REFPROP library not available: ", 0), 0u);
  // Viscosity and conductivity become NA as well here, whereas the refusals with code 111 in
  // sec_transprop keep the values passed in.
  for (double v : {t.eta, t.deta_dT, t.deta_drho, t.lambda, t.dlambda_dT, t.dlambda_drho}) EXPECT_EQ(v, NA);
  const Transport c = chung(300.0, 1.0);
  EXPECT_EQ(c.ierr, 1);
  double T = 300, D = 1, out = 0;
  // dcvdt has no error code, so NA is the only sign of failure it can give.
  dcvdt(&T, &D, z.data(), &out);
  EXPECT_EQ(out, NA);
}

// In a process that has not bound the library: once bound, it stays bound.
TEST(BridgeUnavailable, EveryOutputIsNotAvailable) {
  EXPECT_IN_FRESH_PROCESS(every_output_not_available());
}

}  // namespace
