// Viscosity, thermal conductivity, surface tension, dielectric constant and refractive index of
// water against published values and the reference values computed from the verified
// coefficient tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "watersteam/if97_equations.hpp"
#include "watersteam/library/transport.hpp"

namespace {

using namespace if97;

// Viscosity depends on density and temperature only: the comparison table of the 1985
// formulation at densities of the 1995 formulation (printed to 7 digits).
TEST(Viscosity, ReferenceTableAtGivenDensity) {
  struct Case { double T, rho, eta; };
  const Case cases[] = {
      {273.16, 999.8431, 1.790914e-03}, {298.15, 997.0470, 8.900827e-04},
      {373.15, 0.5897, 1.227040e-05},   {373.15, 958.7707, 2.819830e-04},
      {473.15, 870.9353, 1.364062e-04}, {573.15, 734.7121, 9.005122e-05},
      {623.15, 0.3483, 2.237089e-05},   {673.15, 166.5358, 2.917266e-05},
      {773.15, 0.2805, 2.857466e-05},   {773.15, 528.2754, 6.607143e-05},
      {873.15, 2.4931, 3.264666e-05},   {1073.15, 110.2239, 4.472483e-05},
  };
  for (const Case& c : cases) {
    // Density is given to 7 digits: allow a few units in the 7th digit.
    EXPECT_NEAR(etadv_vt(1.0 / c.rho, c.T), c.eta, 4e-7 * c.eta) << c.T << " K, " << c.rho;
  }
}

// Where the critical enhancement is below 1e-10 the conductivity is lambda* Lambda0 Lambda1,
// a function of density and temperature alone.
TEST(ThermalConductivity, BackgroundAtGivenDensity) {
  struct Case { double T, rho, lambda; };
  const Case cases[] = {
      {273.16, 999.8431, 0.561094}, {298.15, 997.0470, 0.607194}, {373.15, 958.7707, 0.679584}};
  for (const Case& c : cases) {
    const double v = 1.0 / c.rho;
    EXPECT_NEAR(0.4945 * lambdatc(deltatc(v), tautc(c.T)), c.lambda, 1e-6) << c.T;
  }
}

// The self-test states, with IF97 densities and IF97 derivatives in the critical enhancement.
TEST(Transport, SelfTestStates) {
  struct Case { double T, p, rho; int region; double eta, lambda; };
  const Case cases[] = {
      {273.15, 0.1, 999.843633, 1, 1.791530952e-03, 5.610759312e-01},
      {773.15, 0.1, 0.280459027, 2, 2.857465859e-05, 6.697886233e-02},
      {773.15, 100.0, 528.195286, 3, 6.606206045e-05, 3.947004445e-01},
  };
  for (const Case& c : cases) {
    const double v = 1.0 / c.rho;
    EXPECT_NEAR(etadv_vt(v, c.T), c.eta, 1e-8 * c.eta) << c.region;
    EXPECT_NEAR(lambdatc_vpt(v, c.p, c.T, c.region), c.lambda, 1e-8 * c.lambda) << c.region;
  }
  // With the volumes of the IF97 equations themselves.
  EXPECT_NEAR(lambdatc_vpt(v1_pt(0.1, 273.15), 0.1, 273.15, 1), 5.610759312e-01, 1e-9);
  EXPECT_NEAR(lambdatc_vpt(v2_pt(0.1, 773.15), 0.1, 773.15, 2), 6.697886233e-02, 1e-10);
  EXPECT_NEAR(etadv_vt(v1_pt(0.1, 273.15), 273.15), 1.791530952e-03, 1e-12);
}

TEST(ThermalConductivity, RegionSelectsTheDerivatives) {
  // Region 3 takes its derivatives from (v, T): the pressure argument plays no part.
  const double v = 1.0 / 528.195286;
  EXPECT_EQ(lambdatc_vpt(v, 100.0, 773.15, 3), lambdatc_vpt(v, 1.0, 773.15, 3));
  // Region 5 at a high-temperature state differs from region 2 only by the equation.
  const double v5 = v5_pt(5.0, 1500.0);
  EXPECT_NEAR(lambdatc_vpt(v5, 5.0, 1500.0, 5), lambdatc_vpt(v5, 5.0, 1500.0, 2), 1e-3);
  EXPECT_GT(lambdatc_2_5(v5, 5.0, 1500.0), 0.0);
}

TEST(ThermalConductivity, OtherRegionPrintsAndGivesZero) {
  for (int region : {0, 4, 6}) {
    testing::internal::CaptureStdout();
    const double value = lambdatc_vpt(0.001, 1.0, 300.0, region);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "  Thermal conductivity cannot be calculated\n");
    EXPECT_EQ(value, 0.0);
  }
}

// The release's table of recommended values (T = t + 273.15 K, printed with 2 decimals) and
// values computed from the release's constants at the self-test temperatures.
TEST(SurfaceTension, ReleaseTable) {
  struct Case { double t, sigma; };
  const Case table[] = {{0.01, 75.65}, {10, 74.22},  {20, 72.74},  {30, 71.19},  {40, 69.60},
                        {50, 67.94},   {60, 66.24},  {70, 64.48},  {80, 62.67},  {90, 60.82},
                        {100, 58.91},  {120, 54.97}, {140, 50.86}, {160, 46.59}, {180, 42.19},
                        {200, 37.67},  {250, 26.04}, {300, 14.36}, {350, 3.67},  {370, 0.39}};
  for (const Case& c : table) EXPECT_NEAR(sigmast_t(c.t + 273.15), c.sigma, 0.005) << c.t;
  EXPECT_NEAR(sigmast_t(300.0), 71.685962527, 1e-8);
  EXPECT_NEAR(sigmast_t(500.0), 31.471976083, 1e-8);
  EXPECT_NEAR(sigmast_t(600.0), 8.375610873, 1e-8);
  EXPECT_EQ(sigmast_t(647.096), 0.0);
}

// Dielectric constant: the release's check table (densities of the 1995 formulation, printed
// with 5 decimals). The library's molar mass 0.018015257 kg/mol (the release has 0.018015268)
// shifts the values by about 1e-6 relative; the reference values computed with the library's
// constants pin the result to 1e-9.
TEST(DielectricConstant, ReleaseCheckTable) {
  struct Case { double T, rho, eps; };
  const Case cases[] = {
      {240, 978.895788, 104.34982}, {300, 996.556935, 77.74735},  {300, 1000.955030, 78.11269},
      {300, 1237.516574, 103.69632}, {650, 40.478868, 1.26715},   {650, 726.211744, 17.71733},
      {650, 947.357350, 26.62132},  {870, 26.171739, 1.12721},    {870, 378.127411, 4.98281},
      {870, 810.934884, 15.09746},  {298.15, 999.242866, 78.5907250},
      {873.15, 26.0569558, 1.12620970},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(epsilonsdc_vt(1.0 / c.rho, c.T), c.eps, 2e-6 * c.eps + 5e-6) << c.T << " " << c.rho;
}

TEST(DielectricConstant, LibraryConstants) {
  struct Case { double T, rho, eps; };
  const Case cases[] = {{300, 1000.949339, 78.112278409},
                        {870, 26.172033, 1.127210583},
                        {870, 378.131821, 4.982891431}};
  for (const Case& c : cases)
    EXPECT_NEAR(epsilonsdc_vt(1.0 / c.rho, c.T), c.eps, 2e-9 * c.eps) << c.T << " " << c.rho;
  // Vanishing density: the vacuum value.
  EXPECT_NEAR(epsilonsdc_vt(1e12, 500.0), 1.0, 1e-9);
}

TEST(RefractiveIndex, ReleaseExamplesAndSelfTestStates) {
  struct Case { double T, rho, lambda, n, tol; };
  const Case cases[] = {
      {298.15, 997.047435, 0.2265, 1.39277824, 1e-8},
      {773.15, 30.4758534, 0.5893, 1.00949307, 1e-8},
      {273.15, 999.843633, 0.2265, 1.394527439, 2e-9},
      {773.15, 0.280459027, 0.2265, 1.000100833, 2e-9},
      {773.15, 528.195286, 0.2265, 1.198280816, 2e-9},
      {273.15, 999.843633, 0.589, 1.334344606, 2e-9},
      {773.15, 0.280459027, 0.589, 1.000087108, 2e-9},
      {773.15, 528.195286, 0.589, 1.170205122, 2e-9},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(nri_vtl(1.0 / c.rho, c.T, c.lambda), c.n, c.tol) << c.T << " " << c.lambda;
  EXPECT_NEAR(nri_vtl(1e12, 500.0, 0.589), 1.0, 1e-9);
}

}  // namespace
