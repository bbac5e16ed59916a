// The near-critical water model ("Critix", water) against the data folder's reference
// values, computed independently from the same parameter file (10 significant digits
// printed): one-phase states from (T, v), the saturated liquid and vapour from (T, q) and
// (P, q), SI units, through allprops of the flat interface. cp and the speed of sound are
// derived by the core from the model's pressure derivatives: c^2 = cp/cv (dP/drho)_T.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scriptbind/check_values.hpp"
#include "scriptbind/flat.hpp"
#include "scriptbind/property_set.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

struct Ref {
  const char* where;
  double T, P, rho, u, h, s, cv, dPdrho, cp;
};

// Model coordinates r, theta in the label; T on the model's own temperature scale.
const Ref kSatLiquid{"r 0.01, theta 1 (saturated liquid)", 644.6450685, 21412395.21, 431.2328682, 1872490.794,
                     1922144.697, 4158.403696, 4026.608714, 6141.277568, 74129.25048};
const Ref kSatVapour{"r 0.01, theta -1 (saturated vapour)", 644.6450685, 21412395.21, 218.8260145, 2197005.826,
                     2294857.058, 4736.570473, 4931.016635, 3627.104861, 162934.5872};
const Ref kOnePhase[] = {
    kSatVapour,
    {"r 0.02, theta 0.5", 655.8988312, 24912118.08, 388.3100761, 1967134.878, 2031290.098, 4313.107927, 3734.402248,
     10674.56151, 48446.93813},
    {"r 0.05, theta -0.3", 675.9701658, 28685446.27, 261.7811196, 2232982.791, 2342560.771, 4763.11842, 3452.559451,
     23942.86594, 24821.89204},
};

// rel: 1e-9 for a state given by its own variables; a saturated state is found by an
// iteration, which leaves a little more.
void expect_ref(const AllProps& st, const Ref& r, double rel) {
  EXPECT_NEAR(st[AllProps::P], r.P, rel * r.P) << "P";
  EXPECT_NEAR(st[AllProps::d], r.rho, rel * r.rho) << "rho";
  EXPECT_NEAR(st[AllProps::u], r.u, rel * r.u) << "u";
  EXPECT_NEAR(st[AllProps::h], r.h, rel * r.h) << "h";
  EXPECT_NEAR(st[AllProps::s], r.s, rel * r.s) << "s";
  EXPECT_NEAR(st[AllProps::cv], r.cv, 10 * rel * r.cv) << "cv";
  EXPECT_NEAR(st[AllProps::cp], r.cp, 20 * rel * r.cp) << "cp";
  const double c = std::sqrt(r.cp / r.cv * r.dPdrho);
  EXPECT_NEAR(st[AllProps::c], c, 10 * rel * c) << "c";
}

class CritixCheckValues : public ::testing::Test {
 protected:
  void SetUp() override {
    select("Critix", {"water"}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("SI", msg);
    ASSERT_EQ(msg.text(), "No errors");
  }
  Field msg{120};
};

TEST_F(CritixCheckValues, OnePhaseStatesFromTemperatureAndVolume) {
  for (const Ref& r : kOnePhase) {
    SCOPED_TRACE(r.where);
    const AllProps st = all("Tv", r.T, 1.0 / r.rho, msg);
    ASSERT_EQ(msg.text(), "No errors");
    EXPECT_NEAR(st[AllProps::T], r.T, 1e-12 * r.T);
    expect_ref(st, r, 1e-9);
  }
}

TEST_F(CritixCheckValues, SaturatedPhasesFromTemperatureOrPressureAndQuality) {
  for (const auto& [r, q] : {std::pair{kSatLiquid, 0.0}, std::pair{kSatVapour, 1.0}}) {
    SCOPED_TRACE(r.where);
    AllProps st = all("Tq", r.T, q, msg);
    ASSERT_EQ(msg.text(), "No errors");
    expect_ref(st, r, 3e-9);
    st = all("Pq", r.P, q, msg);
    ASSERT_EQ(msg.text(), "No errors");
    EXPECT_NEAR(st[AllProps::T], r.T, 1e-10 * r.T);
    expect_ref(st, r, 3e-9);
  }
}

// The saturation table of the data folder's comparison with IAPWS-95, model columns: at
// dT below the model's critical temperature 647.067 K (its own temperature scale) the
// saturation pressure in MPa to five decimals and the coexisting densities to three.
// Below Tc - 4.07 K the model's range ends.
TEST_F(CritixCheckValues, SaturationTableNearTheCriticalPoint) {
  struct Case {
    double dT, P_MPa, rho_liq, rho_vap;
  };
  const Case cases[] = {{0.1, 22.01931, 359.968, 285.867},
                        {0.5, 21.91311, 386.189, 260.503},
                        {1, 21.78142, 402.858, 244.777},
                        {2, 21.52110, 424.276, 225.089}};
  for (const Case& c : cases) {
    const double T = 647.067 - c.dT;
    for (const auto& [q, rho] : {std::pair{0.0, c.rho_liq}, std::pair{1.0, c.rho_vap}}) {
      const AllProps st = all("Tq", T, q, msg);
      ASSERT_EQ(msg.text(), "No errors") << c.dT << " " << q;
      EXPECT_TRUE(rounds_to_decimals(st[AllProps::P] / 1e6, c.P_MPa, 5)) << c.dT;
      EXPECT_TRUE(rounds_to_decimals(st[AllProps::d], rho, 3)) << c.dT << " q " << q;
    }
  }
}

// The single-phase states of the data folder's comparison with IAPWS-95 (643-695 K,
// 200-420 kg/m3), model columns: the pressure in MPa to four decimals and cv in J/(kg K)
// to one, from (T, v). The table prints the critical density 322.778 kg/m3 as 322.78.
TEST_F(CritixCheckValues, SinglePhaseTable) {
  struct Case {
    double T, rho, P_MPa, cv;
  };
  const Case cases[] = {
      {644.00, 200.00, 21.1843, 4502.3},
      {646.00, 200.00, 21.5568, 4294.6},
      {646.00, 420.00, 21.8192, 4082.8},
      {648.00, 200.00, 21.9250, 4142.1},
      {648.00, 250.00, 22.2313, 4907.9},
      {648.00, 300.00, 22.2880, 5655.2},
      {648.00, 322.778, 22.2962, 5644.0},
      {648.00, 350.00, 22.3073, 5228.3},
      {648.00, 400.00, 22.3948, 4181.6},
      {648.00, 420.00, 22.5126, 3882.2},
      {650.00, 200.00, 22.2899, 4021.5},
      {650.00, 250.00, 22.6835, 4560.0},
      {650.00, 300.00, 22.8044, 4859.2},
      {650.00, 322.778, 22.8361, 4801.9},
      {650.00, 350.00, 22.8777, 4574.8},
      {650.00, 400.00, 23.0524, 3971.5},
      {650.00, 420.00, 23.2205, 3757.2},
      {655.00, 200.00, 23.1914, 3799.8},
      {655.00, 250.00, 23.7994, 4112.8},
      {655.00, 300.00, 24.0950, 4205.9},
      {655.00, 322.778, 24.1998, 4153.2},
      {655.00, 350.00, 24.3356, 4024.3},
      {655.00, 400.00, 24.7415, 3693.6},
      {655.00, 420.00, 25.0330, 3562.4},
      {660.00, 200.00, 24.0812, 3642.5},
      {660.00, 250.00, 24.9039, 3862.5},
      {660.00, 300.00, 25.3888, 3905.7},
      {660.00, 322.778, 25.5779, 3862.0},
      {660.00, 350.00, 25.8215, 3768.3},
      {660.00, 400.00, 26.4734, 3534.2},
      {660.00, 420.00, 26.8887, 3438.8},
      {673.15, 200.00, 26.3840, 3373.4},
      {673.15, 250.00, 27.7811, 3494.8},
      {673.15, 300.00, 28.8084, 3505.0},
      {673.15, 322.778, 29.2481, 3476.6},
      {673.15, 350.00, 29.8104, 3422.5},
      {673.15, 400.00, 31.1545, 3291.9},
      {673.15, 420.00, 31.9010, 3237.7},
      {685.00, 200.00, 28.4273, 3218.6},
      {685.00, 250.00, 30.3545, 3303.2},
      {685.00, 300.00, 31.9070, 3307.1},
      {685.00, 322.778, 32.5942, 3286.5},
      {685.00, 350.00, 33.4701, 3248.6},
      {685.00, 400.00, 35.4742, 3158.7},
      {685.00, 420.00, 36.5258, 3121.2},
      {695.00, 200.00, 30.1350, 3121.2},
      {695.00, 250.00, 32.5173, 3186.9},
      {695.00, 300.00, 34.5311, 3188.7},
      {695.00, 322.778, 35.4377, 3172.5},
      {695.00, 350.00, 36.5906, 3143.0},
      {695.00, 400.00, 39.1695, 3073.7},
      {695.00, 420.00, 40.4820, 3044.7}
  };
  for (const Case& c : cases) {
    const AllProps st = all("Tv", c.T, 1.0 / c.rho, msg);
    ASSERT_EQ(msg.text(), "No errors") << c.T << " " << c.rho;
    EXPECT_TRUE(rounds_to_decimals(st[AllProps::P] / 1e6, c.P_MPa, 4)) << c.T << " K, " << c.rho << " kg/m3";
    EXPECT_TRUE(rounds_to_decimals(st[AllProps::cv], c.cv, 1)) << c.T << " K, " << c.rho << " kg/m3";
  }
}

}  // namespace
