// Water and steam through the public C interface of libEnthalpix with
// libWaterSteam loaded: selection, information and properties in every unit set
// against the IAPWS-IF97 (1997) verification tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "../fields.hpp"
#include "enthalpix/enthalpix.h"

namespace {

using support::trimmed;

// The lengths of the strings follow after all other arguments, in the order of the strings, with 0
// for the two empty ones. The message is a fixed field of 80 characters, so its size is passed too
// and the text is read by length. The chosen units stay in force in the library for later calls.
std::string do_setunits(const char* set, const char* basis = "PerMass") {
  char msg[80];
  setunits(set, basis, "", "", msg, std::strlen(set), std::strlen(basis), 0, 0, sizeof msg);
  return trimmed(msg, sizeof msg);
}

// The tests expect the answer "Same fluid", which means that water of IF97 is already selected
// when they run. A test in the same program that selected another fluid would break that
// expectation for those after it.
std::string select_water() {
  char msg[80];
  // The field is filled before the call, with nine characters without their terminator and blanks
  // up to the end, so it holds a defined text even if the call leaves it alone.
  std::memcpy(msg, "No errors", 9);
  std::memset(msg + 9, ' ', sizeof msg - 9);
  const int n = 1;
  const double one = 1.0;
  setfluid("IF97", &n, "water", &one, msg, 4, 5, sizeof msg);
  return trimmed(msg, sizeof msg);
}

// A unit set and the conversion of SI values (Pa, K, m3/kg, J/kg, J/(kg K), m/s)
// into it.
struct UnitSet {
  const char* name;
  // Each number is the size of the set's unit in SI, so an SI value is divided by it. T_scale is
  // the size of one degree in kelvins and T_offset the absolute temperature at the set's zero. The
  // field s serves entropy and heat capacity, h serves enthalpy and internal energy.
  double P, T_scale, T_offset, v, d, h, s, c;
  double to_P(double pa) const { return pa / P; }
  // The offset comes off before the scaling. For 500 K in the Anglo-Saxon set: (500 - 255.372) /
  // (5/9) = 440.33 degrees Fahrenheit.
  double to_T(double k) const { return (k - T_offset) / T_scale; }
};
// About 2326 J/kg.
constexpr double kBtuPerLb = 1055.056 / 0.45359237;  // J/kg per Btu/lb
constexpr double kFt = 0.3048, kLb = 0.45359237;
// The volume and density factors of a set must be reciprocal, because the density check below uses
// both. The Anglo-Saxon entropy unit is per degree Fahrenheit, which is 5/9 K, hence the factor
// 1.8: 2326 * 1.8 = 4186.8 J/(kg K).
const UnitSet kSets[] = {
    {"EX", 1e5, 1.0, 273.15, 1.0, 1.0, 1e3, 1e3, 1.0},
    {"SI", 1.0, 1.0, 0.0, 1.0, 1.0, 1.0, 1.0, 1.0},
    {"Anglo-Saxon", 6894.757, 5.0 / 9.0, 273.15 - 32 * 5.0 / 9.0, kFt * kFt * kFt / kLb, kLb / (kFt * kFt * kFt),
     kBtuPerLb, kBtuPerLb * 1.8, kFt},
};

// A check point of the release: SI inputs and published values.
struct Check {
  const char* region;
  const char* pair;  // "PT" or "Td"
  double in1, in2;   // Pa and K, or K and kg/m3
  // Energies are in kJ/kg and s and cp in kJ/(kg K), as published, unlike the SI inputs. The tests
  // therefore multiply them by 1e3 before applying a unit set; v and w are already in SI.
  double v, h, u, s, cp, w;
};
// Region 3 is given by temperature and density, so its volume is the reciprocal of the input and
// not a printed number. Region 4, the saturation line, has no row here and is tested separately
// below.
const Check kChecks[] = {
    {"1", "PT", 3e6, 300, 0.100215168e-2, 0.115331273e3, 0.112324818e3, 0.392294792, 0.417301218e1, 0.150773921e4},
    {"1", "PT", 80e6, 300, 0.971180894e-3, 0.184142828e3, 0.106448356e3, 0.368563852, 0.401008987e1, 0.163469054e4},
    {"1", "PT", 3e6, 500, 0.120241800e-2, 0.975542239e3, 0.971934985e3, 0.258041912e1, 0.465580682e1, 0.124071337e4},
    {"2", "PT", 3500, 300, 0.394913866e2, 0.254991145e4, 0.241169160e4, 0.852238967e1, 0.191300162e1, 0.427920172e3},
    {"2", "PT", 3500, 700, 0.923015898e2, 0.333568375e4, 0.301262819e4, 0.101749996e2, 0.208141274e1, 0.644289068e3},
    {"2", "PT", 30e6, 700, 0.542946619e-2, 0.263149474e4, 0.246861076e4, 0.517540298e1, 0.103505092e2, 0.480386523e3},
    {"3", "Td", 650, 500, 1.0 / 500, 0.186343019e4, 0.181226279e4, 0.405427273e1, 0.138935717e2, 0.502005554e3},
    {"3", "Td", 650, 200, 1.0 / 200, 0.237512401e4, 0.226365868e4, 0.485438792e1, 0.446579342e2, 0.383444594e3},
    {"3", "Td", 750, 500, 1.0 / 500, 0.225868845e4, 0.210206932e4, 0.446971906e1, 0.634165359e1, 0.760696041e3},
    {"5", "PT", 0.5e6, 1500, 0.138455354e1, 0.521976332e4, 0.452748654e4, 0.965408431e1, 0.261610228e1, 0.917071933e3},
    {"5", "PT", 8e6, 1500, 0.865156616e-1, 0.520609634e4, 0.451397105e4, 0.836546724e1, 0.264453866e1, 0.919708859e3},
    {"5", "PT", 8e6, 2000, 0.115743146, 0.658380291e4, 0.565785774e4, 0.915671044e1, 0.285306750e1, 0.105435806e4},
};

// Rounding to nine digits costs most for numbers starting with 0.1: half a unit in the last place
// is then 5e-9 relative, which this bound still covers.
constexpr double kRel = 1e-8;  // the release prints nine digits

class WaterThroughTheCApi : public testing::TestWithParam<UnitSet> {
 protected:
  // The unit set is state of the library and not of the fixture, so it is set again before each
  // case. A failed assertion here keeps the test body from running with the wrong units.
  void SetUp() override {
    ASSERT_EQ(select_water(), "Same fluid");
    ASSERT_EQ(do_setunits(GetParam().name), "No errors");
  }
  // Inputs of a check point in the set's units.
  void inputs(const Check& c, std::string& spec, double& in1, double& in2) const {
    // The order of the two inputs follows the pair: pressure then temperature, or temperature then
    // density. For 3 MPa and 300 K the EX set gives 30 bar and 26.85 degrees Celsius.
    const UnitSet& u = GetParam();
    spec = c.pair;
    if (spec == "PT") {
      in1 = u.to_P(c.in1);
      in2 = u.to_T(c.in2);
    } else {
      in1 = u.to_T(c.in1);
      in2 = c.in2 / u.d;
    }
  }
};

TEST_P(WaterThroughTheCApi, SinglePropertiesAtTheReleaseCheckPoints) {
  const UnitSet& u = GetParam();
  for (const Check& c : kChecks) {
    std::string spec;
    double in1, in2;
    inputs(c, spec, in1, in2);
    // The internal energy shares the unit of enthalpy, and cp that of entropy, so they use the
    // divisors h and s. Note that u is the unit set here, while c.u is the internal energy of the
    // check point.
    struct Want {
      const char* name;
      double value;
    } wants[] = {{"v", c.v / u.v},         {"h", c.h * 1e3 / u.h}, {"u", c.u * 1e3 / u.h},
                 {"s", c.s * 1e3 / u.s},   {"cp", c.cp * 1e3 / u.s}, {"c", c.w / u.c}};
    for (const Want& w : wants) {
      char msg[80];
      const double got = calcprop(w.name, spec.data(), &in1, &in2, msg, std::strlen(w.name), spec.size(), sizeof msg);
      EXPECT_EQ(trimmed(msg, sizeof msg), "No errors") << c.region << " " << w.name;
      EXPECT_NEAR(got, w.value, kRel * std::fabs(w.value)) << "region " << c.region << " " << w.name << " at "
                                                          << c.in1 << ", " << c.in2 << " in " << u.name;
    }
  }
}

TEST_P(WaterThroughTheCApi, CompleteSetsAtTheReleaseCheckPoints) {
  const UnitSet& u = GetParam();
  for (const Check& c : kChecks) {
    std::string spec;
    double in1, in2;
    inputs(c, spec, in1, in2);
    // The internal energy is called uu because u already names the unit set.
    double P, T, v, d, h, s, uu, q, x[20], y[20], cv, cp, w, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, gamma,
        eta, lambda;
    char msg[80];
    allprops(spec.data(), &in1, &in2, &P, &T, &v, &d, &h, &s, &uu, &q, x, y, &cv, &cp, &w, &alpha, &beta, &chi, &fi,
             &ksi, &psi, &zeta, &theta, &kappa, &gamma, &eta, &lambda, msg, spec.size(), sizeof msg);
    ASSERT_EQ(trimmed(msg, sizeof msg), "No errors") << c.region;
    const std::string where = std::string("region ") + c.region + " in " + u.name;
    EXPECT_NEAR(v, c.v / u.v, kRel * c.v / u.v) << where;
    // The volume factor cancels, leaving 1 / (c.v * u.d). For v = 1/500 in the Anglo-Saxon set
    // that is 500 / 16.018 = 31.21 lb/ft3.
    EXPECT_NEAR(d, u.v / c.v / (u.v * u.d), kRel * d) << where;
    EXPECT_NEAR(h, c.h * 1e3 / u.h, kRel * std::fabs(c.h * 1e3 / u.h)) << where;
    EXPECT_NEAR(uu, c.u * 1e3 / u.h, kRel * std::fabs(c.u * 1e3 / u.h)) << where;
    EXPECT_NEAR(s, c.s * 1e3 / u.s, kRel * c.s * 1e3 / u.s) << where;
    EXPECT_NEAR(w, c.w / u.c, kRel * c.w / u.c) << where;
    // The inputs must come back unchanged apart from rounding. The absolute part of the
    // temperature bound keeps it from vanishing for temperatures near the set's zero. For the
    // other pair just the temperature is compared, as the table holds no pressure for it.
    if (spec == "PT") {
      EXPECT_NEAR(P, in1, 1e-12 * in1) << where;
      EXPECT_NEAR(T, in2, 1e-9 * std::fabs(in2) + 1e-9) << where;
    } else {
      EXPECT_NEAR(T, in1, 1e-9 * std::fabs(in1) + 1e-9) << where;
    }
    // One phase: quality is no number of the state in region 3, 0 or 1 elsewhere.
    if (std::string(c.region) == "3") {
      EXPECT_EQ(q, ENTHALPIX_NA) << where;
    }
  }
}

TEST_P(WaterThroughTheCApi, SaturationStatesOfTheRelease) {
  const UnitSet& u = GetParam();
  // IF97 Table 35: ps(500 K) = 2.63889776 MPa; Table 36: Ts(1 MPa) = 453.035632 K.
  char msg[80];
  // For a pure fluid the saturation pressure does not depend on the quality, so any value between
  // 0 and 1 would serve.
  double t = u.to_T(500), q = 0.5;
  double p = calcprop("P", "Tq", &t, &q, msg, 1, 2, sizeof msg);
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
  EXPECT_NEAR(p, u.to_P(2.63889776e6), kRel * p);
  p = u.to_P(1e6);
  t = calcprop("T", "Pq", &p, &q, msg, 1, 2, sizeof msg);
  // The bound is 1e-6 K expressed in degrees of the set, which makes 1.8e-6 for Fahrenheit.
  EXPECT_NEAR(t, u.to_T(453.035632), 1e-6 / u.T_scale);
  const double qq = calcprop("q", "Pq", &p, &q, msg, 1, 2, sizeof msg);
  EXPECT_EQ(qq, 0.5);
}

INSTANTIATE_TEST_SUITE_P(UnitSets, WaterThroughTheCApi, testing::ValuesIn(kSets),
                         [](const testing::TestParamInfo<UnitSet>& i) {
                           // GoogleTest accepts only letters, digits and underscores in the names
                           // of parameterised tests, so the hyphen has to go.
                           std::string n = i.param.name;
                           return n == "Anglo-Saxon" ? std::string("AngloSaxon") : n;
                         });

TEST(WaterSelection, InformationVersionAndFluid) {
  ASSERT_EQ(select_water(), "Same fluid");
  ASSERT_EQ(do_setunits("EX"), "No errors");
  char msg[80];
  EXPECT_DOUBLE_EQ(getinfo("M_mol", msg, 5, sizeof msg), 0.018015257);
  EXPECT_DOUBLE_EQ(getinfo("T_crit", msg, 6, sizeof msg), 373.946);
  EXPECT_DOUBLE_EQ(getinfo("P_crit", msg, 6, sizeof msg), 220.64);
  EXPECT_DOUBLE_EQ(getinfo("T_max", msg, 5, sizeof msg), 2000.0);
  // An unknown key gives 0.0 and an error text. The zero alone does not tell a failure from a real
  // value, so callers have to look at the message.
  EXPECT_EQ(getinfo("rho_max", msg, 7, sizeof msg), 0.0);
  EXPECT_EQ(trimmed(msg, sizeof msg), "Error in Enthalpix: for IF97 no info available for rho_max.");
  int version[4] = {0, 0, 0, 0};
  exgetversion("IF97", version, 4);
  EXPECT_EQ(version[0], 2);
  EXPECT_EQ(version[3], 15);
  int index = 0;
  // The length is passed twice, once by pointer as a regular argument and once by value at the
  // end. Both have to match the four characters of the model name.
  const int len = 4;
  exgetindex("IF97", &index, &len, 4);
  EXPECT_EQ(index, 3);
  // Room for 20 names of 8 characters each, packed without separators, so the second name begins
  // at names + 8. Behind the single component of water that field holds a question mark.
  char model[20], names[20 * 8];
  double cnc[20];
  int n = 0;
  getfluid(model, &n, names, cnc, sizeof model, 8);
  EXPECT_EQ(trimmed(model, 20), "IF97");
  EXPECT_EQ(trimmed(names, 8), "H2O");
  EXPECT_EQ(trimmed(names + 8, 8), "?");
  char unit[16];
  // The returned text comes first with its length directly behind it, while the lengths of the
  // other strings stand at the end as usual.
  getunit(unit, sizeof unit, "h", msg, 1, sizeof msg);
  EXPECT_EQ(trimmed(unit, sizeof unit), "kJ/kg");
}

TEST(WaterSelection, MoleBasisUsesTheMolarMassOfWater) {
  ASSERT_EQ(select_water(), "Same fluid");
  ASSERT_EQ(do_setunits("SI", "PerMole"), "No errors");
  double conv[2];
  getunitconvfact("h", conv, 1);
  // The factor leads from the set's unit to the internal kJ/kg: 1 J/mol is 0.001 / 0.018015257 =
  // 0.0555 kJ/kg.
  EXPECT_NEAR(conv[0], 0.001 / 0.018015257, 1e-12);
  char msg[80];
  const double p = 3e6, t = 300;
  const double h = calcprop("h", "PT", &p, &t, msg, 1, 2, sizeof msg);
  // 115.331273 kJ/kg * 0.018015257 kg/mol * 1000 = 2077.7 J/mol.
  EXPECT_NEAR(h, 0.115331273e3 * 0.018015257 * 1e3, 1e-8 * h);  // J/mol
}

TEST(WaterSelection, PhaseCompositionsOfAPureFluid) {
  ASSERT_EQ(select_water(), "Same fluid");
  ASSERT_EQ(do_setunits("EX"), "No errors");
  char msg[80];
  double x[20], y[20];
  const double t = 150;
  for (double q : {0.0, 0.3, 1.0}) {
    liquidcmp("Tq", &t, &q, x, msg, 2, sizeof msg);
    vaporcmp("Tq", &t, &q, y, msg, 2, sizeof msg);
    // A phase that is absent has the fraction zero: no liquid at q = 1 and no vapour at q = 0. In
    // between, both phases consist of the one component.
    EXPECT_EQ(x[0], q >= 1.0 ? 0.0 : 1.0) << q;
    EXPECT_EQ(y[0], q > 0.0 ? 1.0 : 0.0) << q;
  }
}

TEST(WaterSelection, FluidNameListsOfOurTable) {
  char msg[80];
  // Up to 1000 names of 32 characters, 32000 bytes, kept in static storage and not on the stack.
  static char names[1000 * 32];
  int n = 0;
  getfluidnames("long", "all", &n, names, msg, 4, 3, 32, sizeof msg);
  EXPECT_EQ(trimmed(msg, sizeof msg), "No errors");
  EXPECT_GE(n, 30);
  EXPECT_EQ(trimmed(names, 32), "water");
  // The second call overwrites both the count and the start of the list, so the checks on the
  // first list have to come before it.
  getfluidnames("CAS", "IF97", &n, names, msg, 3, 4, 32, sizeof msg);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(trimmed(names, 32), "7732-18-5");
}

}  // namespace
