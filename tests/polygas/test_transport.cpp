// Viscosity and thermal conductivity of libPolygas: every model against its formula at one
// state, the model checks, and the dense-gas correlation of Chung et al. (1988) for the
// nitrogen record computed independently here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "entry_support.hpp"
#include "polygas/thermo/gas_properties.hpp"
#include "polygas/thermo/ideal_specific_heat.hpp"
#include "polygas_fixtures.hpp"

namespace {

using namespace polygas_test;
constexpr double NA = -8888.8;
constexpr double T = 300.0, P = 1e5;

// Nitrogen of the fixture (RPP4 constants): M, Tc, Pc (atm), acentric factor from Tb.
constexpr double M = 28.014, Tc = 126.2, Pc_atm = 33.45669874;
double omega() {
  const double th = 77.4 / Tc;
  return 3.0 / 7.0 * std::log10(Pc_atm) * th / (1.0 - th) - 1.0;
}

// Chung et al. (1988) with eta0 in poise and the conductivity in cal/(cm s K), from the
// published form; vc in m3/kg.
struct ChungRef {
  double vc, v;
  double Vc() const { return 1000.0 * vc * M; }
  double Ts() const { return 1.2593 * T / Tc; }
  double y() const { return vc / (6.0 * v); }
  double coef(const double (&c)[4]) const { return c[0] + c[1] * omega(); }  // non-polar, non-associating
  double eta0() const {
    const double t = Ts();
    const double Om = 1.16145 / std::pow(t, 0.14874) + 0.52487 * std::exp(-0.7732 * t) +
                      2.16178 * std::exp(-2.43787 * t) -
                      6.435e-4 * std::pow(t, 0.14874) * std::sin(18.0323 * std::pow(t, -0.7683) - 7.27371);
    const double Fc = 1.0 - 0.2756 * omega();
    return 40.785e-6 * Fc * std::sqrt(M * T) / (std::pow(Vc(), 2.0 / 3.0) * Om);
  }
  double psi(double cv_over_R) const {
    const double a = cv_over_R - 1.5, w = omega();
    const double b = 0.7862 - 0.7109 * w + 1.3168 * w * w;
    const double Z = 2.0 + 10.5 * (T / Tc) * (T / Tc);
    return 1.0 + a * (0.215 + 0.28288 * a - 1.061 * b + 0.26665 * Z) / (0.6366 + b * Z + 1.061 * a * b);
  }
  double G2(const double* E, double yy) const {
    const double G1 = (1.0 - 0.5 * yy) / std::pow(1.0 - yy, 3);
    return (E[0] * (1.0 - std::exp(-E[3] * yy)) / yy + (E[1] * std::exp(E[4] * yy) + E[2]) * G1) /
           (E[0] * E[3] + E[1] + E[2]);
  }
  // Pa s
  double eta() const {
    static const double a[10][4] = {
        {6.32402, 50.4119, -51.6801, 1189.02}, {0.0012102, -0.0011536, -0.0062571, 0.037283},
        {5.28346, 254.209, -168.481, 3898.27}, {6.62263, 38.0957, -8.46414, 31.4178},
        {19.7454, 7.63034, -14.3544, 31.5267}, {-1.89992, -12.5367, 4.98529, -18.1507},
        {24.2745, 3.44945, -11.2913, 69.3466}, {0.79716, 1.11764, 0.012348, -4.11661},
        {-0.23816, 0.067695, -0.8163, 4.02528}, {0.068629, 0.34793, 0.59256, -0.72663}};
    double E[10];
    for (int i = 0; i < 10; ++i) E[i] = coef(a[i]);
    const double yy = y(), g2 = G2(E, yy), t = Ts();
    const double eta_k = eta0() * (1.0 / g2 + E[5] * yy);
    const double eta_p = 36.344e-6 * std::sqrt(M * Tc) / std::pow(Vc(), 2.0 / 3.0) * E[6] * yy * yy * g2 *
                         std::exp(E[7] + E[8] / t + E[9] / (t * t));
    return 0.1 * (eta_k + eta_p);
  }
  // W/(m K)
  double lambda(double cv_over_R) const {
    static const double b[7][4] = {{2.41657, 0.74824, -0.91858, 121.721}, {-0.50924, -1.50936, -49.9912, 69.9834},
                                   {6.61069, 5.62073, 64.7599, 27.0389},  {14.5425, -8.91387, -5.63794, 74.3435},
                                   {0.79274, 0.82019, -0.69369, 6.31734}, {-5.8634, 12.8005, 9.58926, -65.5292},
                                   {81.171, 114.158, -60.841, 466.775}};
    double B[7];
    for (int i = 0; i < 7; ++i) B[i] = coef(b[i]);
    const double yy = y(), h2 = G2(B, yy);
    const double cal = 7.452 * eta0() * psi(cv_over_R) / M * (1.0 / h2 + B[5] * yy) +
                       3.039e-4 * std::sqrt(Tc / M) / std::pow(Vc(), 2.0 / 3.0) * B[6] * yy * yy * h2 *
                           std::sqrt(T / Tc);
    return 418.4 * cal;
  }
};

double cv_over_R() { return ideal_specific_heat::cv_oo__tdim(T) / (8314.0 / M); }

struct Loaded {
  double eta, lambda, cp, v;
  std::string msg;
};

Loaded load_with(const std::vector<std::string>& transport, bool critical = true) {
  static int n = 0;
  TempFolder dir;
  GasSpec g;
  g.name = "tgas" + std::to_string(++n);
  g.critical = critical;
  if (!critical) g.gas_type = 1;  // the ideal gas needs no critical data
  g.transport = transport;
  dir.write(g.name + ".pgd", pgd_of(g));
  Loaded r{};
  const Answer e = prop(g.name, "PT", P, T, "eta");
  r.msg = e.msg;
  r.eta = e.value;
  r.lambda = prop(g.name, "PT", P, T, "lambda").value;
  r.v = prop(g.name, "PT", P, T, "v").value;
  const double cv = prop(g.name, "PT", P, T, "cv").value;
  const double dpdt = prop(g.name, "PT", P, T, "dp_dt").value;
  const double dpdv = prop(g.name, "PT", P, T, "dp_dv").value;
  r.cp = cv - T * dpdt * dpdt / dpdv;
  return r;
}

TEST(PolygasTransport, EveryModelAgainstItsFormula) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    double (*eta)(const Loaded&);
    double (*lambda)(const Loaded&);
  };
  const Case cases[] = {
      {"constants", {"1", "1.75e-5", "1", "0.0255"}, [](const Loaded&) { return 1.75e-5; },
       [](const Loaded&) { return 0.0255; }},
      {"dilute gas", {"2", "2"}, [](const Loaded& l) { return 0.1 * ChungRef{0, l.v}.eta0(); },
       [](const Loaded& l) { return 418.4 * 7.452 * ChungRef{0, l.v}.eta0() * ChungRef{0, l.v}.psi(cv_over_R()) / M; }},
      {"corresponding states", {"4", "1", "0.02"},
       [](const Loaded&) {
         return 3.4e-7 * std::sqrt(M) * std::pow(Pc_atm * 101325.0 / 101325.0, 2.0 / 3.0) / std::pow(Tc, 1.0 / 6.0) *
                std::pow(T / Tc, 0.94);
       },
       [](const Loaded&) { return 0.02; }},
      {"Sutherland, Prandtl", {"5", "1.663e-5 273.15 107", "4", "0.72"},
       [](const Loaded&) { return 1.663e-5 * std::pow(T / 273.15, 1.5) * (273.15 + 107.0) / (T + 107.0); },
       [](const Loaded& l) { return 1.663e-5 * std::pow(T / 273.15, 1.5) * (273.15 + 107.0) / (T + 107.0) * l.cp / 0.72; }},
      {"linear, Prandtl", {"6", "1.8e-5, 250", "4", "0.7"}, [](const Loaded&) { return 1.8e-5 * T / 250.0; },
       [](const Loaded& l) { return 1.8e-5 * T / 250.0 * l.cp / 0.7; }},
      {"constant with Prandtl", {"1", "2e-5", "4", "0.7"}, [](const Loaded&) { return 2e-5; },
       [](const Loaded& l) { return 2e-5 * l.cp / 0.7; }},
  };
  for (const Case& c : cases) {
    const Loaded l = load_with(c.lines);
    ASSERT_EQ(l.msg, "No errors") << c.what;
    EXPECT_NEAR(l.eta, c.eta(l), 1e-12 * c.eta(l)) << c.what;
    EXPECT_NEAR(l.lambda, c.lambda(l), 1e-12 * c.lambda(l)) << c.what;
  }
}

TEST(PolygasTransport, DenseGasOfTheNitrogenRecord) {
  // Dilute (1 bar) and dense (200 bar) nitrogen at 300 K, with the record's model vc.
  for (double p : {1e5, 2e7}) {
    const Answer e = prop("nitrogen", "PT", p, T, "eta");
    ASSERT_EQ(e.msg, "No errors");
    const double v = prop("nitrogen", "PT", p, T, "v").value;
    const ChungRef ref{gas_properties::gas.vc, v};
    EXPECT_NEAR(e.value, ref.eta(), 1e-10 * ref.eta()) << p;
    const double lam = prop("nitrogen", "PT", p, T, "lambda").value;
    EXPECT_NEAR(lam, ref.lambda(cv_over_R()), 1e-10 * ref.lambda(cv_over_R())) << p;
  }
  // In SI units: some 17 micro-Pa s and 0.025 W/(m K) at 1 bar (the model's own Vc runs
  // the viscosity a little low; a factor 10 or 1/17.5 of a wrong unit is far outside).
  EXPECT_NEAR(prop("nitrogen", "PT", 1e5, T, "eta").value, 17e-6, 2e-6);
  EXPECT_NEAR(prop("nitrogen", "PT", 1e5, T, "lambda").value, 0.025, 0.004);
}

// The dense-gas correlation tends to the dilute gas as the density goes to 0. At a few
// millipascal and below, its (1 - exp(-B4 y)) / y and (1 - exp(-E4 y)) / y lost their
// digits: nitrogen at 300 K answered 1.60e-5 Pa s at 1e-8 Pa and 9.1e-5 at 1e-10 Pa
// (1.66e-5 at 1 Pa) with "No errors", the conductivity likewise.
TEST(PolygasTransport, DenseGasCorrelationAtVanishingDensity) {
  for (const char* gas : {"nitrogen", "methane", "water"}) {
    const double t = std::string(gas) == "water" ? 500.0 : 300.0;
    const double eta = prop(gas, "PT", 1e-3, t, "eta").value;
    const double lam = prop(gas, "PT", 1e-3, t, "lambda").value;
    ASSERT_GT(eta, 0.0) << gas;
    for (double p : {1e-6, 1e-8, 1e-10, 1e-14}) {
      const Answer e = prop(gas, "PT", p, t, "eta");
      const Answer l = prop(gas, "PT", p, t, "lambda");
      EXPECT_EQ(e.msg, "No errors") << gas << " " << p;
      EXPECT_NEAR(e.value, eta, 1e-9 * eta) << gas << " " << p;
      EXPECT_NEAR(l.value, lam, 1e-9 * lam) << gas << " " << p;
    }
  }
}

TEST(PolygasTransport, ModelChecksAtLoading) {
  struct Case {
    std::vector<std::string> lines;
    bool critical;
    std::string msg;
  };
  const std::string name32 = "tgas";
  const Case cases[] = {
      {{"3", "2"}, true, "Viscosity and thermal conductivity model do not match.  In init_trasport_properties. STOP"},
      {{"2", "3"}, true, "Viscosity and thermal conductivity model do not match.  In init_trasport_properties. STOP"},
      {{"7", "1", "0.1"}, true, "Polygas error: viscosity model 7 outside 1 to 6 in the gas data."},
      {{"0", "1", "0.1"}, true, "Polygas error: viscosity model 0 outside 1 to 6 in the gas data."},
      {{"1", "1e-5", "5"}, true, "Polygas error: thermal conductivity model 5 outside 1 to 4 in the gas data."},
      {{"1", "1e-5"}, true, "Polygas error: the gas data end before the thermal conductivity model."},
      {{"2", "2"}, false, "is not a vapor: Diluite gas viscosity model is not applicable. In init_transport_properties."},
      {{"3", "3"}, false, "is not a vapor: Dense gas viscosity model is not applicable. In init_transport_properties."},
  };
  for (const Case& c : cases) {
    const Loaded l = load_with(c.lines, c.critical);
    EXPECT_EQ(l.eta, NA);
    if (c.critical)
      EXPECT_EQ(l.msg, c.msg);
    else
      EXPECT_TRUE(l.msg.starts_with("The gas tgas") && l.msg.ends_with(c.msg)) << l.msg;
  }
}

// No viscosity or conductivity that is not positive: the dense-gas viscosity of the water
// record at 200 bar and 25 C (a liquid density, where the correlation gives -0.0255 Pa s),
// and a constant model given as zero. The dense-gas conductivity of the same method is no
// answer where its viscosity has none: it gave 1.67 W/(m K) at 200 bar and 25 C and 1.43
// at 100 C, two to three times liquid water's.
TEST(PolygasTransport, NotAvailableWhereNotPositive) {
  const std::string outside = "Polygas error: state outside the range of the transport model.";
  for (double T : {298.15, 373.15}) {
    for (const char* out : {"eta", "lambda"}) {
      const Answer a = prop("water", "PT", 2e7, T, out);
      EXPECT_EQ(a.value, NA) << out << " " << T;
      EXPECT_EQ(a.msg, outside) << out << " " << T;
    }
    // The state itself stands.
    EXPECT_EQ(prop("water", "PT", 2e7, T, "v").msg, "No errors");
  }
  // Where the viscosity stands, so does the conductivity: steam at 1 bar and 200 C.
  EXPECT_GT(prop("water", "PT", 1e5, 473.15, "lambda").value, 0.0);
  // Steam at 1 bar and 200 C has its viscosity (some 16 micro-Pa s).
  EXPECT_NEAR(prop("water", "PT", 1e5, 473.15, "eta").value, 16e-6, 3e-6);

  const Loaded zero = load_with({"1", "1.8e-5", "1", "0"});
  EXPECT_EQ(zero.msg, "No errors");
  EXPECT_EQ(zero.eta, 1.8e-5);
  EXPECT_EQ(zero.lambda, NA);
}

}  // namespace
