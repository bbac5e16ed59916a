// The IAPWS-IF97 (1997) verification tables and the water property tables, asked for the way
// a user asks: model "IF97", fluid water, SI units, through allprops and the single
// functions of the flat interface. Each table is compared to the digits it is printed with.
#include <gtest/gtest.h>

#include <string>

#include "scriptbind/check_values.hpp"
#include "scriptbind/flat.hpp"
#include "scriptbind/property_set.hpp"

using namespace sbtest;

namespace {

DataFolder data_folder;

class IF97CheckValues : public ::testing::Test {
 protected:
  void SetUp() override {
    select_if97(msg);
    ASSERT_EQ(msg.text(), "No errors");
    use_units("SI", msg);
    ASSERT_EQ(msg.text(), "No errors");
  }
  Field msg{120};
};

// One row of a forward table: the state and v, h, u, s, cp, w as printed (9 significant
// digits; v in m3/kg, h and u in kJ/kg, s and cp in kJ/(kg K), w in m/s).
struct Row {
  const char* table;
  const char* spec;  // "PT" (p in MPa, T in K) or "Td" (T in K, rho in kg/m3)
  double in1, in2;
  double p_or_v;  // v for "PT", p in MPa for "Td"
  double h, u, s, cp, w;
};

// Tables 5 (region 1), 15 (region 2), 33 (region 3, given T and rho) and 42 of the 1997
// edition (region 5, five-term residual part).
const Row kForward[] = {
    {"5", "PT", 3, 300, 0.100215168e-2, 0.115331273e3, 0.112324818e3, 0.392294792, 0.417301218e1, 0.150773921e4},
    {"5", "PT", 80, 300, 0.971180894e-3, 0.184142828e3, 0.106448356e3, 0.368563852, 0.401008987e1, 0.163469054e4},
    {"5", "PT", 3, 500, 0.120241800e-2, 0.975542239e3, 0.971934985e3, 0.258041912e1, 0.465580682e1, 0.124071337e4},
    {"15", "PT", 0.0035, 300, 0.394913866e2, 0.254991145e4, 0.241169160e4, 0.852238967e1, 0.191300162e1,
     0.427920172e3},
    {"15", "PT", 0.0035, 700, 0.923015898e2, 0.333568375e4, 0.301262819e4, 0.101749996e2, 0.208141274e1,
     0.644289068e3},
    {"15", "PT", 30, 700, 0.542946619e-2, 0.263149474e4, 0.246861076e4, 0.517540298e1, 0.103505092e2, 0.480386523e3},
    {"33", "Td", 650, 500, 0.255837018e2, 0.186343019e4, 0.181226279e4, 0.405427273e1, 0.138935717e2, 0.502005554e3},
    {"33", "Td", 650, 200, 0.222930643e2, 0.237512401e4, 0.226365868e4, 0.485438792e1, 0.446579342e2, 0.383444594e3},
    {"33", "Td", 750, 500, 0.783095639e2, 0.225868845e4, 0.210206932e4, 0.446971906e1, 0.634165359e1, 0.760696041e3},
    {"42", "PT", 0.5, 1500, 0.138455354e1, 0.521976332e4, 0.452748654e4, 0.965408431e1, 0.261610228e1, 0.917071933e3},
    {"42", "PT", 8, 1500, 0.865156616e-1, 0.520609634e4, 0.451397105e4, 0.836546724e1, 0.264453866e1, 0.919708859e3},
    {"42", "PT", 8, 2000, 0.115743146, 0.658380291e4, 0.565785774e4, 0.915671044e1, 0.285306750e1, 0.105435806e4},
};

TEST_F(IF97CheckValues, ForwardTablesOfRegions1235) {
  for (const Row& r : kForward) {
    const bool pt = std::string(r.spec) == "PT";
    SCOPED_TRACE(std::string("Table ") + r.table + " at " + std::to_string(r.in1) + ", " + std::to_string(r.in2));
    const double a = pt ? r.in1 * 1e6 : r.in1, b = r.in2;
    const AllProps st = all(r.spec, a, b, msg);
    ASSERT_EQ(msg.text(), "No errors");
    if (pt) {
      EXPECT_TRUE(rounds_to(st[AllProps::v], r.p_or_v, 9)) << "v";
    } else {
      EXPECT_TRUE(rounds_to(st[AllProps::P] / 1e6, r.p_or_v, 9)) << "p";
    }
    EXPECT_TRUE(rounds_to(st[AllProps::h] / 1e3, r.h, 9)) << "h";
    EXPECT_TRUE(rounds_to(st[AllProps::u] / 1e3, r.u, 9)) << "u";
    EXPECT_TRUE(rounds_to(st[AllProps::s] / 1e3, r.s, 9)) << "s";
    EXPECT_TRUE(rounds_to(st[AllProps::cp] / 1e3, r.cp, 9)) << "cp";
    EXPECT_TRUE(rounds_to(st[AllProps::c], r.w, 9)) << "w";
  }
}

// Tables 35 and 36: the saturation pressure of a temperature and the saturation
// temperature of a pressure, from either end of the saturation line.
TEST_F(IF97CheckValues, SaturationTables) {
  struct Case {
    double given, printed;
  };
  for (const Case& c : {Case{300, 0.353658941e-2}, Case{500, 0.263889776e1}, Case{600, 0.123443146e2}}) {
    for (double q : {0.0, 1.0}) {
      EXPECT_TRUE(rounds_to(prop("P", "Tq", c.given, q, msg) / 1e6, c.printed, 9)) << "ps(" << c.given << " K)";
      EXPECT_EQ(msg.text(), "No errors");
    }
  }
  for (const Case& c : {Case{0.1, 0.372755919e3}, Case{1, 0.453035632e3}, Case{10, 0.584149488e3}}) {
    for (double q : {0.0, 1.0}) {
      EXPECT_TRUE(rounds_to(prop("T", "Pq", c.given * 1e6, q, msg), c.printed, 9)) << "Ts(" << c.given << " MPa)";
      EXPECT_EQ(msg.text(), "No errors");
    }
  }
}

// Tables 24 and 29 print the region-2 backward equations of the subregions (2a, 2b, 2c).
// The library starts from them and walks to the forward equation's state, as in region 1:
// the temperature differs from the table by the backward equations' own inconsistency
// (the release bounds it by 10 mK in 2a and 2b and 25 mK in 2c), and the state gives back
// the given h or s.
TEST_F(IF97CheckValues, Region2TemperatureFromPressureAndEnthalpyOrEntropy) {
  struct Case {
    const char* spec;
    double p_MPa, given, T;  // given in kJ/kg or kJ/(kg K)
  };
  const Case cases[] = {
      {"Ph", 0.001, 3000, 0.534433241e3}, {"Ph", 3, 3000, 0.575373370e3},   {"Ph", 3, 4000, 0.101077577e4},
      {"Ph", 5, 3500, 0.801299102e3},     {"Ph", 5, 4000, 0.101531583e4},   {"Ph", 25, 3500, 0.875279054e3},
      {"Ph", 40, 2700, 0.743056411e3},    {"Ph", 60, 2700, 0.791137067e3},  {"Ph", 60, 3200, 0.882756860e3},
      {"Ps", 0.1, 7.5, 0.399517097e3},    {"Ps", 0.1, 8, 0.514127081e3},    {"Ps", 2.5, 8, 0.103984917e4},
      {"Ps", 8, 6, 0.600484040e3},        {"Ps", 8, 7.5, 0.106495556e4},    {"Ps", 90, 6, 0.103801126e4},
      {"Ps", 20, 5.75, 0.697992849e3},    {"Ps", 80, 5.25, 0.854011484e3},  {"Ps", 80, 5.75, 0.949017998e3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spec) + " " + std::to_string(c.p_MPa) + " MPa, " + std::to_string(c.given));
    const double T = prop("T", c.spec, c.p_MPa * 1e6, c.given * 1e3, msg);
    ASSERT_EQ(msg.text(), "No errors");
    EXPECT_NEAR(T, c.T, 0.025);
    const char* back = std::string(c.spec) == "Ph" ? "h" : "s";
    EXPECT_NEAR(prop(back, "PT", c.p_MPa * 1e6, T, msg), c.given * 1e3, 1e-8 * c.given * 1e3);
  }
}

// Tables 7 and 9 print the region-1 backward equations T(p, h) and T(p, s). The library
// answers these pairs in region 1 by iterating on the forward equation instead, so the
// temperature is the exact inverse of the forward equation and differs from the table
// by the backward equations' own inconsistency, which the release bounds by 25 mK.
TEST_F(IF97CheckValues, Region1TemperatureFromPressureAndEnthalpyOrEntropy) {
  struct Case {
    const char* spec;
    double p_MPa, given, T;
  };
  const Case cases[] = {
      {"Ph", 3, 500, 0.391798509e3}, {"Ph", 80, 500, 0.378108626e3}, {"Ph", 80, 1500, 0.611041229e3},
      {"Ps", 3, 0.5, 0.307842258e3}, {"Ps", 80, 0.5, 0.309979785e3}, {"Ps", 80, 3, 0.565899909e3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.spec) + " " + std::to_string(c.p_MPa) + " MPa, " + std::to_string(c.given));
    const double T = prop("T", c.spec, c.p_MPa * 1e6, c.given * 1e3, msg);
    ASSERT_EQ(msg.text(), "No errors");
    EXPECT_NEAR(T, c.T, 0.025);
    // The state found has the given h or s to the library's tolerance.
    const char* back = std::string(c.spec) == "Ph" ? "h" : "s";
    EXPECT_NEAR(prop(back, "PT", c.p_MPa * 1e6, T, msg), c.given * 1e3, 1e-8 * c.given * 1e3);
  }
}

// The surface-tension release (1994): its table of values in mN/m, printed with two
// decimals, from the saturated states the surface tension belongs to.
TEST_F(IF97CheckValues, SurfaceTensionTable) {
  struct Case {
    double t_C, sigma_mN_m;
  };
  const Case table[] = {{0.01, 75.65}, {10, 74.22},  {20, 72.74},  {30, 71.19},  {40, 69.60},
                        {50, 67.94},   {60, 66.24},  {70, 64.48},  {80, 62.67},  {90, 60.82},
                        {100, 58.91},  {120, 54.97}, {140, 50.86}, {160, 46.59}, {180, 42.19},
                        {200, 37.67},  {250, 26.04}, {300, 14.36}, {350, 3.67},  {370, 0.39}};
  In tq("Tq");
  for (const Case& c : table) {
    for (double q : {0.0, 0.5, 1.0}) {
      const double T = c.t_C + 273.15;
      const double sigma = surftens(tq.data(), &T, &q, msg.data(), tq.len(), msg.len());
      EXPECT_EQ(msg.text(), "No errors") << c.t_C;
      EXPECT_TRUE(rounds_to_decimals(sigma * 1e3, c.sigma_mN_m, 2)) << c.t_C << " C, q = " << q;
    }
  }
}

// Viscosity (IAPS 1985) and thermal conductivity (with its critical enhancement from the
// IF97 derivatives) at the three states of the library's own transport tables: liquid,
// steam and a region-3 state. No published check table exists for these releases; the
// values are the data folder's reference values from an independent implementation with
// IF97 densities. The region-3 density is found by iteration to 1e-8 relative, which
// bounds the agreement there.
TEST_F(IF97CheckValues, TransportAtTheSelfTestStates) {
  struct Case {
    double T, p_MPa, rho, eta, lambda;
  };
  const Case cases[] = {{273.15, 0.1, 999.843633, 1.791530952e-03, 5.610759312e-01},
                        {773.15, 0.1, 0.280459027, 2.857465859e-05, 6.697886233e-02},
                        {773.15, 100, 528.195286, 6.606206045e-05, 3.947004445e-01}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.T) + " K, " + std::to_string(c.p_MPa) + " MPa");
    const double p = c.p_MPa * 1e6;
    EXPECT_NEAR(prop("density", "PT", p, c.T, msg), c.rho, 1e-8 * c.rho);
    EXPECT_NEAR(prop("viscosity", "PT", p, c.T, msg), c.eta, 1e-8 * c.eta);
    EXPECT_EQ(msg.text(), "No errors");
    EXPECT_NEAR(prop("thermcond", "PT", p, c.T, msg), c.lambda, 1e-8 * c.lambda);
    EXPECT_EQ(msg.text(), "No errors");
  }
}

}  // namespace
