// Species, water and mixture properties at given P and T, and transport.
#include <gtest/gtest.h>

#include <cmath>

#include "aerogen/ag_basefuncs.hpp"
#include "aerogen/ag_h2o.hpp"
#include "aerogen/ag_mixture.hpp"
#include "aerogen/ag_transport.hpp"
#include "support.hpp"

using namespace agtest;
namespace fd = ag_fluiddata;
namespace bf = ag_basefuncs;
namespace td = ag_thermodyn;

namespace {

constexpr double R = 8.3143;
const char* const all_species[] = {"N2", "O2",  "AR",  "CO2", "H2O", "CO", "H2", "HE",     "CH4",     "C2H6", "C3H8", "NO",
                                   "NO2", "N2O", "SO2", "NH3", "OH",  "H",  "O",  "N", "H2O(L)", "H2O(IF)", "C(S)"};

// A store of fixture species: G (gas, M = 0.028), its condensed twin G(L), and
// two gases with the limits 300-5000 K and 200-6000 K.
void load_fixture() {
  const double set[7] = {3.5, 1e-4, 0, 0, 0, -1000, 3.0};
  TempDir dir;
  const std::string text = "4\n" + record("G", 200, 6000, 0.028, set, set) + record("G(L)", 200, 6000, 0.028, set, set) +
                           record("A", 300, 5000, 0.028, set, set) + record("B", 200, 6000, 0.032, set, set);
  fd::readgasfile(dir.write("fixture.dat", text));
  fd::setdbread();
}

}  // namespace

// ---- one species --------------------------------------------------------------

TEST(AerogenSpecies, PublishedAndDerivedValues) {
  Mix m{{"N2", 0.5}, {"CO2", 0.3}, {"C(S)", 0.2}};
  m.index();
  // Check values of the data set (R = 8.314462618 there; the model's R is 8.3143).
  EXPECT_NEAR(bf::cp_0("N2", 298.15) * R, 29.124, 0.005);
  EXPECT_NEAR(bf::h_0("CO2", 298.15) * R / 1000, -393.508 * R / 8.314462618, 0.002);
  // The data's entropies refer to 1 bar, the model's pressure term to 1 atm.
  EXPECT_NEAR(bf::s_0("CO2", 101325, 1000) * R, 269.286 * R / 8.314462618, 0.005);
  EXPECT_NEAR(bf::s_0("CO2", 1e5, 1000) * R, 269.286 * R / 8.314462618 + R * std::log(1.01325), 0.005);
  // The polynomial terms of the water offsets.
  EXPECT_NEAR(bf::h_0("H2O", 1073.15), -25589.8239, 5e-4);
  EXPECT_NEAR(bf::s_0("H2O", 101325, 1073.15), 28.346324, 1e-6);
  EXPECT_NEAR(bf::v_0(1e5, 300), 0.0249429, 1e-7);
  EXPECT_NEAR(bf::v_sl("C(S)"), 5.338222e-06, 1e-12);
  EXPECT_EQ(bf::v_sl("N2O"), NA);  // not in the mixture
  EXPECT_EQ(bf::h_0("O2", 300), NA);
  EXPECT_EQ(bf::s_0("N2", 0.0, 300), NA);
  EXPECT_EQ(bf::s_0("N2", 1e5, -1.0), NA);
  EXPECT_FALSE(bf::isnotinit(-8888.75));
  EXPECT_TRUE(bf::isnotinit(-8888.6));
  EXPECT_TRUE(bf::isinit(NA));
  EXPECT_TRUE(bf::isnotinit(std::nan("")));
}

TEST(AerogenSpecies, PressureTermOnlyForGases) {
  load_fixture();
  Mix m{{"G", 0.5}, {"G(L)", 0.5}};
  m.index();
  EXPECT_NEAR(bf::s_0("G", 101325, 500), bf::s_0("G(L)", 101325, 500), 1e-12);
  EXPECT_NEAR(bf::s_0("G", 1013250, 500), bf::s_0("G(L)", 1013250, 500) - std::log(10.0), 1e-12);
  // A condensed species without a density has no volume.
  EXPECT_EQ(bf::v_sl("G(L)"), NA);
}

TEST(AerogenSpecies, HeatCapacityIsTheSlopeOfEnthalpyAndEntropy) {
  for (const char* name : all_species) {
    Mix m{{name, 1.0}};
    m.index();
    const int k = fd::find(name);
    const double lo = std::max(fd::store.tmin[k], 250.0);
    for (double T : {lo + 50, 700.0, 1500.0, 3000.0}) {
      if (T > fd::store.tmax[k] - 10) continue;
      const double dT = 1e-3;
      const double dh = (bf::h_0(name, T + dT) - bf::h_0(name, T - dT)) / (2 * dT);
      const double ds = (bf::s_0(name, 1e5, T + dT) - bf::s_0(name, 1e5, T - dT)) / (2 * dT);
      EXPECT_NEAR(dh, bf::cp_0(name, T), 1e-5 * std::max(1.0, bf::cp_0(name, T))) << name << " " << T;
      EXPECT_NEAR(ds, bf::cp_0(name, T) / T, 1e-7) << name << " " << T;
      const double dcp = (bf::cp_0(name, T + dT) - bf::cp_0(name, T - dT)) / (2 * dT);
      EXPECT_NEAR(dcp, bf::dcv_dt_0(name, T), 1e-8) << name << " " << T;
    }
  }
}

// ---- the water component ---------------------------------------------------------

namespace {
// IF97 values of the model's unit (J/kg) scaled to the model's form.
double rw() { return R / fd::getmmol("H2O"); }
double h_corr() {
  return bf::h_0("H2O", 1073.15) - ag_h2o::h2o('P', 101325, 'T', 1073.15, "H.") / rw();
}
}  // namespace

TEST(AerogenWater, PhasesOfTheWater) {
  Mix m{{"N2", 0.5}, {"H2O(IF)", 0.5}};
  m.index();
  // Independent IF97 values: liquid at (0.1 MPa, 300 K), saturated vapour at 300 K.
  const double h_liq = ag_h2o::h2o('P', 1e5, 'T', 300, "H.");
  EXPECT_NEAR(h_liq, 112.65e3, 0.1e3);
  const double psat = ag_h2o::p_sat(300);
  EXPECT_NEAR(psat, 3536.8, 0.5);
  const double h_vap = ag_h2o::h2o('P', psat, 'X', 1.0, "H.");
  EXPECT_NEAR(h_vap, 2549.9e3, 0.2e3);

  // Pure water at 1e5 Pa and 300 K is all liquid.
  EXPECT_NEAR(ag_h2o::h_h2o(1.0, 1e5, 300), h_liq / rw() + h_corr(), 1e-6);
  // xw = 0.5: f = (0.5 - psat/P)/0.5, the vapour saturated at psat.
  const double f = (0.5 - psat / 1e5) / 0.5;
  EXPECT_NEAR(f, 0.929, 5e-4);
  EXPECT_NEAR(ag_h2o::h_h2o(0.5, 1e5, 300), (1 - f) * (h_vap / rw() + h_corr()) + f * (h_liq / rw() + h_corr()), 1e-6);
  // Volume: the vapour's share at the total pressure plus the liquid.
  const double v_liq = ag_h2o::h2o('P', 1e5, 'T', 300, "V.");
  const double v_vap = ag_h2o::h2o('P', psat, 'X', 1.0, "V.");
  const double mw = fd::getmmol("H2O");
  EXPECT_NEAR(ag_h2o::v_h2o(0.5, 1e5, 300), (1 - f) * v_vap * mw * psat / 1e5 + f * v_liq * mw, 1e-12);

  // Sublimation pressure at 250 K.
  EXPECT_NEAR(ag_h2o::p_sat(250), 76.0, 0.5);
  // Above the critical temperature no condensation at any pressure: vapour at xw P.
  EXPECT_EQ(ag_h2o::p_sat(700), NA);
  EXPECT_NEAR(ag_h2o::h_h2o(0.5, 1e7, 700), ag_h2o::h2o('P', 5e6, 'T', 700, "H.") / rw() + h_corr(), 1e-6);
  // Above 1073.15 K the "H2O" polynomial extends the IF97 value.
  EXPECT_NEAR(ag_h2o::h_h2o(0.5, 1e5, 1500),
              ag_h2o::h2o('P', 5e4, 'T', 1073.15, "H.") / rw() + h_corr() + bf::h_0("H2O", 1500) -
                  bf::h_0("H2O", 1073.15),
              1e-6);
}

TEST(AerogenWater, ContinuousAtTheJoins) {
  Mix m{{"N2", 0.99}, {"H2O(IF)", 0.01}};
  const auto mix = m.index();
  // IF97 and the polynomial meet at 1 atm and 1073.15 K.
  EXPECT_NEAR(ag_h2o::h_h2o(1.0, 101325, 1073.15), bf::h_0("H2O", 1073.15), 1e-9);
  EXPECT_NEAR(ag_h2o::s_h2o(1.0, 101325, 1073.15), bf::s_0("H2O", 101325, 1073.15), 1e-9);
  EXPECT_NEAR(ag_h2o::h_h2o(1.0, 101325, 1073.15 + 1e-7), ag_h2o::h_h2o(1.0, 101325, 1073.15 - 1e-7), 1e-4);
  // Humid air across the triple-point temperature: the vapour's entropy at its own pressure.
  const double below = td::s_pt(1e5, 273.16 - 1e-9, mix), above = td::s_pt(1e5, 273.16 + 1e-9, mix);
  EXPECT_NEAR(below, above, 0.05);
  const double hb = td::h_pt(1e5, 273.16 - 1e-9, mix), ha = td::h_pt(1e5, 273.16 + 1e-9, mix);
  EXPECT_NEAR(hb, ha, 50.0);
}

// IF97 is asked at 611.657 Pa at the least; below that the water vapour is an ideal gas
// at its own partial pressure. Taken at 611.657 Pa, humid air with 0.3 % water had 0.15 %
// too little volume at 1 bar (0.3 % at 0.1 bar) and a water entropy that did not fall
// with the pressure; just above 273.16 K its enthalpy was that of liquid water.
TEST(AerogenWater, VapourBelowTheTriplePointPressureIsAnIdealGas) {
  Mix m{{"N2", 0.787}, {"O2", 0.21}, {"H2O(IF)", 0.003}};
  const auto mix = m.index();
  const double M = ag_mixinfo::mmol(mix);
  for (double T : {273.2, 298.15, 500.0, 1200.0}) {
    for (double P : {1e5, 2e4, 1e3}) {  // water at 300, 60 and 3 Pa
      EXPECT_NEAR(td::v_pt(P, T, mix) * P * M / (R * T), 1.0, 2e-5) << P << " Pa, " << T << " K";
      EXPECT_NEAR(td::s_pt(P, T, mix) - td::s_pt(2 * P, T, mix), R * std::log(2.0) / M, 1e-3)
          << P << " Pa, " << T << " K";
      EXPECT_NEAR(td::h_pt(P, T, mix), td::h_pt(2 * P, T, mix), 0.01) << P << " Pa, " << T << " K";
    }
    // Where the water's partial pressure crosses 611.657 Pa.
    const double P3 = 611.657 / 0.003;
    EXPECT_NEAR(td::v_pt(P3 * (1 - 1e-9), T, mix) / td::v_pt(P3 * (1 + 1e-9), T, mix), 1.0, 1e-8) << T << " K";
    EXPECT_NEAR(td::s_pt(P3 * (1 - 1e-9), T, mix), td::s_pt(P3 * (1 + 1e-9), T, mix), 1e-5) << T << " K";
  }
  const double h_above = td::h_pt(1e5, 273.1601, mix);
  for (double dT : {1e-9, 1e-7}) EXPECT_NEAR(td::h_pt(1e5, 273.16 + dT, mix), h_above, 0.2) << dT;
}

TEST(AerogenWater, NotAvailableValuesArePassedOn) {
  Mix m{{"H2O(IF)", 1.0}};
  const auto mix = m.index();
  // Liquid water above IF97's 100 MPa.
  EXPECT_EQ(ag_h2o::h_h2o(1.0, 2e8, 300), NA);
  EXPECT_EQ(td::h_pt(2e8, 300, mix), NA);
  EXPECT_EQ(td::v_pt(2e8, 300, mix), NA);
  EXPECT_NE(td::h_pt(5e7, 300, mix), NA);
}

// ---- mixtures --------------------------------------------------------------------

TEST(AerogenMixture, EdgeCases) {
  load_fixture();
  {
    Mix m{{"G", 1.0}};
    const auto mix = m.index();
    EXPECT_NEAR(td::v_pt(1e5, 300, mix), 0.890818, 1e-6);
    EXPECT_NEAR(ag_derivative::dp_dv(1e5, 300, mix), -1.1226e5, 0.0001e5);
    EXPECT_EQ(ag_derivative::d2p_dt2(), 0.0);
    EXPECT_DOUBLE_EQ(ag_derivative::dp_dt(1e5, 300), 1e5 / 300);
  }
  {
    // The mixing term of an equimolar binary.
    Mix m{{"G", 0.5}, {"B", 0.5}};
    const auto mix = m.index();
    const double M = 0.5 * 0.028 + 0.5 * 0.032;
    const double plain = R * (0.5 * bf::s_0("G", 1e5, 400) + 0.5 * bf::s_0("B", 1e5, 400)) / M;
    EXPECT_NEAR(td::s_pt(1e5, 400, mix) - plain, R * std::log(2.0) / M, 1e-9);
  }
  {
    // A trace below 1e-10 counts in M only.
    Mix m{{"G", 1.0}, {"B", 1e-11}};
    const auto mix = m.index();
    const double M = 0.028 + 1e-11 * 0.032;
    EXPECT_DOUBLE_EQ(ag_mixinfo::mmol(mix), M);
    EXPECT_DOUBLE_EQ(td::h_pt(1e5, 400, mix), R * bf::h_0("G", 400) / M);
    EXPECT_DOUBLE_EQ(td::v_pt(1e5, 400, mix), bf::v_0(1e5, 400) / M);
  }
  {
    Mix m{{"C(S)", 1.0}};
    m.index();
  }
  {
    Mix m{{"G", 0.0}, {"B", 0.0}};
    const auto mix = m.index();
    EXPECT_EQ(ag_mixinfo::mmol(mix), 0.0);
    for (double x : {td::h_pt(1e5, 300, mix), td::s_pt(1e5, 300, mix), td::cv_pt(1e5, 300, mix),
                     td::v_pt(1e5, 300, mix), td::u_pt(1e5, 300, mix)})
      EXPECT_EQ(x, 0.0);
  }
  {
    Mix m{{"A", 0.5}, {"B", 0.5}};
    const auto mix = m.index();
    EXPECT_EQ(ag_mixinfo::tmin(mix), 300.0);
    EXPECT_EQ(ag_mixinfo::tmax(mix), 5000.0);
  }
}

TEST(AerogenMixture, CondensedOnlyAndGasAmount) {
  Mix m{{"C(S)", 1.0}};
  const auto mix = m.index();
  EXPECT_EQ(td::x_gas(1e5, 300, mix), 1.0);
  EXPECT_NEAR(td::v_pt(1e5, 300, mix), 1.0 / 2250, 1e-15);
  // Humid air with condensing water: the gas phase is the dry gas plus the vapour at psat.
  Mix w{{"N2", 0.9}, {"H2O(IF)", 0.1}};
  const auto wm = w.index();
  const double psat = ag_h2o::p_sat(300);
  EXPECT_NEAR(td::x_gas(1e5, 300, wm), 0.9 / (1 - psat / 1e5), 1e-12);
  EXPECT_EQ(td::x_gas(1e3, 300, wm), 1.0);  // 100 Pa of water: no condensation
}

TEST(AerogenMixture, IdealGasRelationsOfADryMixture) {
  Mix m{{"N2", 0.7}, {"O2", 0.05}, {"AR", 0.01}, {"CO2", 0.12}, {"CO", 0.08}, {"H2", 0.04}};
  const auto mix = m.index();
  const double M = ag_mixinfo::mmol(mix);
  for (double T : {250.0, 600.0, 1800.0}) {
    for (double P : {1e3, 1e5, 1e7}) {
      const double dT = 1e-3 * T, dP = 1e-4 * P;
      const double dhdT = (td::h_pt(P, T + dT, mix) - td::h_pt(P, T - dT, mix)) / (2 * dT);
      const double cv = td::cv_pt(P, T, mix);
      EXPECT_NEAR(dhdT, cv + R / M, 1e-5 * dhdT) << T << " " << P;
      const double dsdT = (td::s_pt(P, T + dT, mix) - td::s_pt(P, T - dT, mix)) / (2 * dT);
      EXPECT_NEAR(dsdT, (cv + R / M) / T, 1e-5 * dsdT) << T << " " << P;
      const double dsdP = (td::s_pt(P + dP, T, mix) - td::s_pt(P - dP, T, mix)) / (2 * dP);
      EXPECT_NEAR(dsdP, -R / (M * P), 1e-6 * R / (M * P)) << T << " " << P;
      EXPECT_NEAR(td::u_pt(P, T, mix), td::h_pt(P, T, mix) - P * td::v_pt(P, T, mix), 1e-9 * std::fabs(td::h_pt(P, T, mix)) + 1e-9);
      const double dcv = (td::cv_pt(P, T + dT, mix) - td::cv_pt(P, T - dT, mix)) / (2 * dT);
      EXPECT_NEAR(ag_derivative::dcv_dt(T, mix), dcv, 1e-5 * std::fabs(dcv) + 1e-9) << T;
    }
  }
}

// ---- transport ---------------------------------------------------------------------

TEST(AerogenTransport, CollisionIntegralAndSpeciesViscosities) {
  EXPECT_NEAR(ag_transport::omega(1.0), 1.5925, 5e-5);
  // Dilute-gas viscosities of the data set's check table, uPa s.
  struct Row {
    const char* name;
    double eta300, eta1000;
  } rows[] = {{"N2", 18.073, 41.460}, {"CO2", 15.071, 41.026}, {"H2", 9.000, 19.682}, {"HE", 19.843, 43.334},
              {"SO2", 12.964, 38.373}, {"H2O(IF)", 12.960, 42.728}};
  for (const Row& r : rows) {
    Mix m{{r.name, 1.0}};
    const auto mix = m.index();
    EXPECT_NEAR(ag_transport::eta_t(300, mix) * 1e6, r.eta300, 0.0005) << r.name;
    EXPECT_NEAR(ag_transport::eta_t(1000, mix) * 1e6, r.eta1000, 0.0005) << r.name;
    EXPECT_DOUBLE_EQ(ag_transport::lambda_pt(1e5, 1000, mix), ag_transport::thermcond(1e5, 1000, r.name)) << r.name;
  }
}

TEST(AerogenTransport, Mixtures) {
  {
    Mix m{{"N2", 0.7809}, {"O2", 0.2095}, {"AR", 0.0096}};
    const auto mix = m.index();
    EXPECT_NEAR(ag_transport::eta_t(300, mix), 18.6e-6, 0.03 * 18.6e-6);
    EXPECT_NEAR(ag_transport::lambda_pt(1e5, 300, mix), 0.026, 0.03 * 0.026);
  }
  {
    // A component of 5e-7 is left out of both sums.
    Mix m{{"N2", 1.0 - 5e-7}, {"CO2", 5e-7}};
    const auto mix = m.index();
    EXPECT_DOUBLE_EQ(ag_transport::eta_t(500, mix), ag_transport::viscosity(500, "N2"));
    EXPECT_DOUBLE_EQ(ag_transport::lambda_pt(1e5, 500, mix), ag_transport::thermcond(1e5, 500, "N2"));
  }
  {
    // Species without Lennard-Jones parameters.
    Mix m{{"C(S)", 0.5}, {"H2O(L)", 0.5}};
    const auto mix = m.index();
    EXPECT_EQ(ag_transport::eta_t(400, mix), 0.0);
    EXPECT_EQ(ag_transport::lambda_pt(1e5, 400, mix), 0.0);
  }
}
