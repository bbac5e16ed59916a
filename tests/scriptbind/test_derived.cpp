// Derived quantities (cv, cp, c, alpha ... gamma) through the flat interface, against
// what the models' own states say: the two-phase rules of mixtures, whichever way the
// mixture was selected.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "scriptbind/flat.hpp"
#include "scriptbind/property_set.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

// A two-phase state of a mixture has none of the derived quantities of the pure-fluid
// formulas (which build them from the saturated liquid and vapour at the state's
// temperature, and for a mixture those lie at other pressures). A binary record selected
// by its name alone is as much a mixture as one selected with its components' fractions,
// and a single-quantity request answers as the property set does.
TEST(FlatDerived, TwoPhaseMixtureHasNoPureFluidDerivatives) {
  struct Case {
    const char* model;
    std::vector<std::string> names;
    std::vector<double> fractions;
    double P, T;  // bar, degC: two phases
  } cases[] = {
      {"Cubix", {"methanol/water"}, {1.0}, 0.138962, 30.999},
      {"Cubix", {"methanol/water", "water"}, {0.5, 0.5}, 0.138962, 30.999},
      {"freeCubix", {"benzene/toluene"}, {1.0}, 0.4495, 73.05},
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, 8.51029, -80.803},
  };
  const int qi = AllProps::q;
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.model) + " " + k.names[0] + " " + std::to_string(k.names.size()));
    Field msg(120);
    select(k.model, k.names, k.fractions, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("EX", msg);
    const AllProps a = all("PT", k.P, k.T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    ASSERT_GT(a[qi], 0.001);
    ASSERT_LT(a[qi], 0.999);
    for (int i : {AllProps::cp, AllProps::c, AllProps::alpha, AllProps::beta, AllProps::ksi, AllProps::psi,
                  AllProps::zeta, AllProps::theta, AllProps::kappa, AllProps::gamma})
      EXPECT_EQ(a[i], NA) << "allprops output " << i;
    struct Single {
      const char* name;
      SingleFn* fn;
    } singles[] = {{"soundspeed", &soundspeed}, {"alpha", &alpha}, {"beta", &beta}, {"ksi", &ksi},
                   {"psi", &psi},               {"zeta", &zeta},   {"gamma", gamma_fn()}};
    In spec("PT");
    for (const Single& f : singles) {
      ASSERT_NE(f.fn, nullptr) << f.name;
      const double r = f.fn(spec.data(), &k.P, &k.T, msg.data(), spec.len(), msg.len());
      EXPECT_EQ(r, NA) << f.name;
      // A single request says why (it answered -8888.8 with "No errors").
      EXPECT_EQ(msg.text(), std::string("Error in Enthalpix: ") + f.name + " not defined in the two-phase region");
    }
    // cv: none either (the models give that of one homogeneous phase of the feed at the
    // overall volume, or 0), in the property set and alone.
    EXPECT_EQ(a[AllProps::cv], NA);
    EXPECT_EQ(heatcapv(spec.data(), &k.P, &k.T, msg.data(), spec.len(), msg.len()), NA);
    EXPECT_EQ(msg.text(), "Error in Enthalpix: heatcapv not defined in the two-phase region");
  }
}

}  // namespace

namespace {

// The liquid or the vapour of a two-phase Cubix mixture ("PT_liq", "PT_vap") is that phase
// at its own composition: its fugacities balance those of the other phase, and its heat
// capacity and pressure derivatives are those of a fluid of the phase's composition at the
// phase's molar volume (per kilogram of the phase, whose molar mass is that fluid's).
TEST(FlatDerived, CubixPhaseOfAMixtureAtItsOwnComposition) {
  struct Case {
    double z1, P, T;  // methanol fraction; bar, degC: two phases
  } cases[] = {{0.3, 1.0, 85.0}, {0.7, 2.0, 90.0}, {0.8, 1.0, 68.0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.z1) + " " + std::to_string(k.P) + " bar " + std::to_string(k.T) + " C");
    Field msg(120), info(120);
    const std::vector<std::string> names = {"methanol/water", "water"};
    select("Cubix", names, {k.z1, 1.0 - k.z1}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("EX", msg);
    In pt("PT"), liq("PT_liq"), vap("PT_vap");
    std::vector<double> x(20), y(20), lnphi_l(20), lnphi_v(20);
    liquidcmp(pt.data(), &k.P, &k.T, x.data(), msg.data(), pt.len(), msg.len());
    vaporcmp(pt.data(), &k.P, &k.T, y.data(), msg.data(), pt.len(), msg.len());
    fugacoef(liq.data(), &k.P, &k.T, lnphi_l.data(), msg.data(), liq.len(), msg.len());
    fugacoef(vap.data(), &k.P, &k.T, lnphi_v.data(), msg.data(), vap.len(), msg.len());
    ASSERT_EQ(msg.text(), "No errors");
    ASSERT_GT(y[0], x[0] + 0.05);  // two phases
    for (int i = 0; i < 2; ++i)
      EXPECT_NEAR(std::log(x[i]) + lnphi_l[i], std::log(y[i]) + lnphi_v[i], 1e-6) << "component " << i;

    struct Phase {
      const char* spec;
      std::vector<double> comp;
    } phases[] = {{"PT_liq", x}, {"PT_vap", y}};
    for (const Phase& ph : phases) {
      SCOPED_TRACE(ph.spec);
      select("Cubix", names, {k.z1, 1.0 - k.z1}, msg);
      const AllProps a = all(ph.spec, k.P, k.T, msg);
      ASSERT_EQ(msg.text(), "No errors");
      const double dpdt = prop("dpdt", ph.spec, k.P, k.T, msg);
      // The same phase as a fluid of its own: at the phase's volume it is at its
      // saturation point (one phase).
      select("Cubix", names, {ph.comp[0], ph.comp[1]}, msg);
      ASSERT_EQ(msg.text(), "No errors");
      const AllProps r = all("Tv", k.T, a[AllProps::v], msg);
      ASSERT_EQ(msg.text(), "No errors");
      EXPECT_NEAR(r[AllProps::P], k.P, 1e-6 * k.P);
      EXPECT_NEAR(a[AllProps::h], r[AllProps::h], 1e-9 * std::fabs(r[AllProps::h]));
      EXPECT_NEAR(a[AllProps::cv], r[AllProps::cv], 1e-9 * r[AllProps::cv]);
      EXPECT_GT(a[AllProps::cv], 0.0);
      EXPECT_NEAR(dpdt, prop("dpdt", "Tv", k.T, a[AllProps::v], msg), 1e-9 * std::fabs(dpdt));
    }
  }
}

}  // namespace

namespace {

// The single-quantity requests give what the property set gives, also for a gas at low
// pressure, where beta^2 d^3 and P beta + alpha d^2 are small numbers in these units
// (ksi and psi went not available below about 0.05 bar).
TEST(FlatDerived, SingleQuantitiesOfALowPressureGasAsInThePropertySet) {
  struct Case {
    const char* model;
    const char* fluid;
    double P, T;  // bar, degC
  } cases[] = {{"Cubix", "propane", 0.05, 150.0},  {"PCP-SAFT", "propane", 0.01, 150.0},
               {"Polygas", "nitrogen", 0.001, 150.0}, {"Kova", "water", 0.05, 150.0},
               {"Cubix", "propane", 1.0, 150.0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.model) + " " + k.fluid + " " + std::to_string(k.P) + " bar");
    Field msg(120);
    select(k.model, {k.fluid}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("EX", msg);
    const AllProps a = all("PT", k.P, k.T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    In spec("PT");
    struct Single {
      const char* name;
      SingleFn* fn;
      int index;
    } singles[] = {{"ksi", &ksi, AllProps::ksi}, {"psi", &psi, AllProps::psi}, {"beta", &beta, AllProps::beta},
                   {"alpha", &alpha, AllProps::alpha}};
    for (const Single& f : singles) {
      const double r = f.fn(spec.data(), &k.P, &k.T, msg.data(), spec.len(), msg.len());
      EXPECT_EQ(msg.text(), "No errors") << f.name;
      ASSERT_NE(a[f.index], NA) << f.name;
      EXPECT_NEAR(r, a[f.index], 1e-9 * std::fabs(a[f.index])) << f.name;
    }
  }
}

}  // namespace

namespace {

// Per mole, a fluid selected after the unit set has its values with its own molar mass,
// whatever fluid was selected when the unit set was (none, or another), and a request
// for a phase in between changes nothing.
TEST(FlatDerived, PerMoleValuesOfTheFluidSelectedAfterTheUnitSet) {
  struct Case {
    const char* model;
    std::vector<std::string> names;
    std::vector<double> fractions;
    double P, T;  // bar, degC
  } cases[] = {{"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, 10.0, 50.0},
               {"Cubix", {"propane"}, {1.0}, 10.0, 50.0},
               {"Kova", {"water"}, {1.0}, 1.0, 150.0}};
  Field msg(120), info(120);
  select("Polygas", {"helium"}, {1.0}, msg);  // another fluid when the unit set is chosen
  ASSERT_EQ(msg.text(), "No errors");
  use_units("EX", "PerMole", msg);
  ASSERT_EQ(msg.text(), "No errors");
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.model) + " " + k.names[0]);
    // Per kilogram first, for the expected values.
    use_units("EX", "PerMass", msg);
    select(k.model, k.names, k.fractions, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const double M = mmol(info.data(), info.len());
    const AllProps kg = all("PT", k.P, k.T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    select("Polygas", {"helium"}, {1.0}, msg);
    use_units("EX", "PerMole", msg);
    select(k.model, k.names, k.fractions, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const AllProps mol = all("PT", k.P, k.T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    EXPECT_NEAR(mol[AllProps::v], kg[AllProps::v] * M, 1e-9 * kg[AllProps::v] * M);
    EXPECT_NEAR(mol[AllProps::h], kg[AllProps::h] * M, 1e-9 * std::fabs(kg[AllProps::h] * M));
    EXPECT_NEAR(mol[AllProps::cp], kg[AllProps::cp] * M, 1e-9 * kg[AllProps::cp] * M);
    EXPECT_NEAR(mol[AllProps::beta], kg[AllProps::beta] / M, 1e-9 * std::fabs(kg[AllProps::beta] / M));
    // A phase-aware request between two identical requests.
    In liq("PT_liq");
    specvolume(liq.data(), &k.P, &k.T, msg.data(), liq.len(), msg.len());
    const AllProps again = all("PT", k.P, k.T, msg);
    EXPECT_NEAR(again[AllProps::v], mol[AllProps::v], 1e-9 * mol[AllProps::v]);
    EXPECT_NEAR(again[AllProps::cp], mol[AllProps::cp], 1e-9 * mol[AllProps::cp]);
  }
  use_units("EX", "PerMass", msg);
}

}  // namespace

namespace {

// Per mole, a phase of a PCP-SAFT mixture ("PT_liq", "PT_vap": per kilogram of that phase)
// is converted with the molar mass of its composition by every route: the property set,
// calcprop and the single quantities (the set and calcprop took the mixture's molar mass).
TEST(FlatDerived, PerMoleValuesOfAPhaseWithItsOwnMolarMass) {
  Field msg(120), info(120);
  const std::vector<std::string> names = {"methane", "propane"};
  const std::vector<double> z = {0.5, 0.5};
  const double P = 20.0, T = -50.0;  // bar, degC: two phases
  struct Case {
    const char* spec;
    bool liquid;
  } cases[] = {{"PT_liq", true}, {"PT_vap", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.spec);
    select("PCP-SAFT", names, z, msg);
    use_units("EX", "PerMass", msg);
    const AllProps kg = all(k.spec, P, T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    ASSERT_GT(kg[AllProps::q], 0.01);
    ASSERT_LT(kg[AllProps::q], 0.99);
    std::vector<double> comp(20);
    In pt("PT");
    (k.liquid ? liquidcmp : vaporcmp)(pt.data(), &P, &T, comp.data(), msg.data(), pt.len(), msg.len());
    select("PCP-SAFT", names, {comp[0], comp[1]}, msg);
    const double Mp = mmol(info.data(), info.len());
    select("PCP-SAFT", names, z, msg);
    use_units("EX", "PerMole", msg);
    const AllProps mol = all(k.spec, P, T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    In spec(k.spec);
    struct Quantity {
      const char* name;
      int index;
      double power;  // of the molar mass in the per-mole value
      SingleFn* fn;
    } quantities[] = {{"v", AllProps::v, 1, &specvolume},   {"h", AllProps::h, 1, &enthalpy},
                      {"cp", AllProps::cp, 1, &heatcapp},   {"beta", AllProps::beta, -1, &beta},
                      {"chi", AllProps::chi, 2, &chi},      {"ksi", AllProps::ksi, -2, &ksi},
                      {"zeta", AllProps::zeta, -1, &zeta}};
    for (const Quantity& q : quantities) {
      const double expected = kg[q.index] * std::pow(Mp, q.power);
      // (The phase split converges from where the previous request left the model: 1e-10.)
      const double tol = 1e-9 * std::fabs(expected);
      EXPECT_NEAR(mol[q.index], expected, tol) << q.name << " allprops";
      EXPECT_NEAR(prop(q.name, k.spec, P, T, msg), expected, tol) << q.name << " calcprop";
      EXPECT_NEAR(q.fn(spec.data(), &P, &T, msg.data(), spec.len(), msg.len()), expected, tol) << q.name;
    }
    use_units("EX", "PerMass", msg);
  }
}

}  // namespace

namespace {

// allpropssat: the state's outputs and the ten saturation values.
struct SatProps {
  AllProps state;
  enum { d_liq, d_vap, h_liq, h_vap, T_sat, dd_liq_dP, dd_vap_dP, dh_liq_dP, dh_vap_dP, dT_sat_dP, N };
  std::array<double, N> sat{};
};

SatProps all_sat(const std::string& spec, double in1, double in2, Field& msg) {
  SatProps r;
  In s(spec);
  double* o = r.state.o.data();
  double* t = r.sat.data();
  allpropssat(s.data(), &in1, &in2, o + 0, o + 1, o + 2, o + 3, o + 4, o + 5, o + 6, o + 7, r.state.x.data(),
              r.state.y.data(), o + 8, o + 9, o + 10, o + 11, o + 12, o + 13, o + 14, o + 15, o + 16, o + 17, o + 18,
              o + 19, o + 20, o + 21, o + 22, t + 0, t + 1, t + 2, t + 3, t + 4, t + 5, t + 6, t + 7, t + 8, t + 9,
              msg.data(), s.len(), msg.len());
  return r;
}

// A mixture's saturation values at the pressure of a one-phase state are those of its bubble
// point (liquid) and dew point (vapour, T_sat), and their pressure derivatives the slopes of
// those lines, which the Clapeyron relation of a pure fluid does not give (methane/propane at
// 20 bar: dT_sat/dP 1.37 K/bar by it, 1.70 along the dew line). Per mole, the liquid values
// have the bubble liquid's (the feed's) molar mass. A binary record selected by its one name
// is such a mixture. Two coexisting phases have no slopes.
TEST(FlatDerived, SaturationValuesOfAMixtureAlongItsBubbleAndDewLines) {
  struct Case {
    const char* model;
    std::vector<std::string> names;
    std::vector<double> fractions;
    double P, T;  // bar, degC: one phase
    const char* basis;
  } cases[] = {
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, 20.0, 50.0, "PerMass"},
      {"PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, 20.0, 50.0, "PerMole"},
      {"Cubix", {"methanol/water", "water"}, {0.3, 0.7}, 1.0, 150.0, "PerMass"},
      {"Cubix", {"methanol/water"}, {1.0}, 1.0, 150.0, "PerMass"},
      {"freeCubix", {"benzene/toluene", "toluene"}, {0.5, 0.5}, 1.0, 150.0, "PerMole"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.model) + " " + k.names[0] + " " + std::to_string(k.names.size()) + " " + k.basis);
    Field msg(120);
    select(k.model, k.names, k.fractions, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("EX", k.basis, msg);
    const SatProps a = all_sat("PT", k.P, k.T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    const double dP = 1e-4 * k.P;
    const AllProps bub = all("Pq", k.P, 0.0, msg), dew = all("Pq", k.P, 1.0, msg);
    const AllProps bub_up = all("Pq", k.P + dP, 0.0, msg), bub_down = all("Pq", k.P - dP, 0.0, msg);
    const AllProps dew_up = all("Pq", k.P + dP, 1.0, msg), dew_down = all("Pq", k.P - dP, 1.0, msg);
    ASSERT_EQ(msg.text(), "No errors");
    auto slope = [&](const AllProps& up, const AllProps& down, int i) { return (up[i] - down[i]) / (2 * dP); };
    const double expected[] = {bub[AllProps::d],
                               dew[AllProps::d],
                               bub[AllProps::h],
                               dew[AllProps::h],
                               dew[AllProps::T],
                               slope(bub_up, bub_down, AllProps::d),
                               slope(dew_up, dew_down, AllProps::d),
                               slope(bub_up, bub_down, AllProps::h),
                               slope(dew_up, dew_down, AllProps::h),
                               slope(dew_up, dew_down, AllProps::T)};
    for (int i = 0; i < SatProps::N; ++i)
      EXPECT_NEAR(a.sat[i], expected[i], 1e-6 * std::fabs(expected[i]) + 1e-12) << "saturation value " << i;
  }
  // Two coexisting phases: their values at (P, T), no slopes.
  Field msg(120);
  select("PCP-SAFT", {"methane", "propane"}, {0.5, 0.5}, msg);
  use_units("EX", "PerMass", msg);
  const SatProps two = all_sat("PT", 20.0, -50.0, msg);
  ASSERT_EQ(msg.text(), "No errors");
  EXPECT_EQ(two.sat[SatProps::T_sat], -50.0);
  for (int i = SatProps::dd_liq_dP; i < SatProps::N; ++i) EXPECT_EQ(two.sat[i], NA) << "slope " << i;
}

}  // namespace

namespace {

// A look-up table gives no second pressure derivatives (its property set carries alpha,
// beta, c^2 and d3u/dv3 in their places): calcprop answers them as not available, and the
// fundamental derivative of zflow_vu is the table's own, as in the property set.
TEST(FlatDerived, TablesHaveNoSecondPressureDerivatives) {
  Field msg(120);
  select("Tabulon", {ENTHALPIX_BUILD_DIR "/fluids/water_if97.tbl"}, {1.0}, msg);
  ASSERT_EQ(msg.text(), "No errors");
  use_units("EX", msg);
  struct Case {
    double P, T;  // bar, degC
  } cases[] = {{10.0, 300.0}, {100.0, 126.85}, {5.0, 176.85}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.P) + " bar " + std::to_string(k.T) + " C");
    const AllProps a = all("PT", k.P, k.T, msg);
    ASSERT_EQ(msg.text(), "No errors");
    for (const char* name : {"d2pdt2", "d2pdv2", "d2pdtdv", "dcvdt"}) EXPECT_EQ(prop(name, "PT", k.P, k.T, msg), NA) << name;
    EXPECT_NE(prop("dpdt", "PT", k.P, k.T, msg), NA);
    double P = NA, T = NA, h = NA, s = NA, al = NA, be = NA, ch = NA, f = NA, ze = NA, G = NA;
    const double v = a[AllProps::v], u = a[AllProps::u];
    zflow_vu(&P, &T, &v, &h, &s, &u, &al, &be, &ch, &f, &ze, &G, msg.data(), msg.len());
    ASSERT_EQ(msg.text(), "No errors");
    EXPECT_NEAR(G, a[AllProps::gamma], 1e-6 * std::fabs(a[AllProps::gamma]));
    EXPECT_NEAR(be, a[AllProps::beta], 1e-6 * std::fabs(a[AllProps::beta]));
  }
}

}  // namespace

namespace {

// Two phases of a pure fluid: a single quantity is that of the property set, also for a
// model that answers the caloric values of a quality pair in its property set only
// (Polygas gives h, s, u of "Tq" only at quality 1 alone: alpha, beta, ksi, psi answered
// its refusal, zeta not available, theta and kappa the refusal of the derivatives that
// two phases do not need).
TEST(FlatDerived, SingleQuantitiesOfTwoPhasesAsInThePropertySet) {
  struct Case {
    const char* model;
    const char* fluid;
    double T, q;  // degC
  } cases[] = {{"Polygas", "nitrogen", -180.0, 0.5}, {"Polygas", "carbon dioxide", 0.0, 0.2},
               {"Cubix", "propane", 20.0, 0.3},      {"Kova", "water", 150.0, 0.4}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.model) + " " + k.fluid);
    Field msg(120);
    select(k.model, {k.fluid}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("EX", msg);
    const AllProps a = all("Tq", k.T, k.q, msg);
    ASSERT_EQ(msg.text(), "No errors");
    In spec("Tq");
    struct Single {
      const char* name;
      SingleFn* fn;
      int index;
    } singles[] = {{"alpha", &alpha, AllProps::alpha}, {"beta", &beta, AllProps::beta},
                   {"ksi", &ksi, AllProps::ksi},       {"psi", &psi, AllProps::psi},
                   {"zeta", &zeta, AllProps::zeta},    {"soundspeed", &soundspeed, AllProps::c},
                   {"heatcapv", &heatcapv, AllProps::cv}, {"theta", &theta, AllProps::theta},
                   {"kappa", &kappa, AllProps::kappa}};
    for (const Single& f : singles) {
      const double r = f.fn(spec.data(), &k.T, &k.q, msg.data(), spec.len(), msg.len());
      if (a[f.index] == NA) {
        // Not defined in two phases (theta, kappa): the single request says so.
        EXPECT_EQ(r, NA) << f.name;
        EXPECT_EQ(msg.text(), std::string("Error in Enthalpix: ") + f.name + " not defined in the two-phase region");
      } else {
        EXPECT_EQ(msg.text(), "No errors") << f.name;
        EXPECT_NEAR(r, a[f.index], 1e-9 * std::fabs(a[f.index])) << f.name;
      }
    }
  }
}

}  // namespace

namespace {

// IF97 has no pressure derivatives: its fundamental derivative is -8888.8 in the property set
// and refused by name alone, like theta and kappa (it answered -8888.8 with "No errors", and
// before that IF97's refusal of an unknown output name).
TEST(FlatDerived, Iapws97FundamentalDerivativeNotAvailable) {
  Field msg(120);
  select_if97(msg);
  use_units("EX", msg);
  struct Case {
    const char* spec;
    double a, b;
  } cases[] = {{"PT", 10.0, 300.0}, {"PT", 100.0, 20.0}, {"Tq", 100.0, 0.5}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.spec);
    const AllProps a = all(k.spec, k.a, k.b, msg);
    ASSERT_EQ(msg.text(), "No errors");
    EXPECT_EQ(a[AllProps::gamma], NA);
    In spec(k.spec);
    EXPECT_EQ(gamma_fn()(spec.data(), &k.a, &k.b, msg.data(), spec.len(), msg.len()), NA);
    EXPECT_EQ(msg.text(), "IF97: calculation of Gamma not available.");
  }
}

}  // namespace

// A binary record selected by its name alone: allprops gave only the first
// component's fraction in x and y (methanol/water at 0.139 bar and 31 C: x = 0.343, 0),
// while liquidcmp and vaporcmp give both. Every route gives the record's components.
TEST(FlatCompositions, RecordSelectedByItsNameHasBothComponentsInThePropertySet) {
  for (const char* model : {"Cubix", "freeCubix"}) {
    SCOPED_TRACE(model);
    Field msg(120);
    select(model, {"methanol/water"}, {1.0}, msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("EX", msg);
    const struct {
      const char* spec;
      double in1, in2;
    } states[] = {{"PT", 0.139, 31.0}, {"Tq", 50.0, 0.5}};
    for (const auto& st : states) {
      SCOPED_TRACE(st.spec);
      const AllProps r = all(st.spec, st.in1, st.in2, msg);
      ASSERT_EQ(msg.text(), "No errors");
      ASSERT_GT(r[AllProps::q], 0.0);
      ASSERT_LT(r[AllProps::q], 1.0);
      std::vector<double> lc(20, -1.0), vc(20, -1.0);
      In s(st.spec);
      liquidcmp(s.data(), &st.in1, &st.in2, lc.data(), msg.data(), s.len(), msg.len());
      vaporcmp(s.data(), &st.in1, &st.in2, vc.data(), msg.data(), s.len(), msg.len());
      for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(r.x[i], lc[i]) << i;
        EXPECT_EQ(r.y[i], vc[i]) << i;
      }
      EXPECT_NEAR(r.x[0] + r.x[1], 1.0, 1e-12);
      EXPECT_NEAR(r.y[0] + r.y[1], 1.0, 1e-12);
    }
  }
}
