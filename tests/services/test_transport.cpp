// Generic transport model: set-up from ".ext" records, published dilute-gas
// values, analytic derivatives, mixing rules and failure answers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/fresh_process.hpp"
#include "common/notavail.hpp"
#include "common/textfield.hpp"
#include "core/folders/folders.hpp"
#include "core/services/transport.hpp"

using namespace transportprop_module;
namespace fs = std::filesystem;

namespace {

constexpr double Rgas = 8.314462618;  // J/(mol K), for ideal-gas specific volumes

struct Props {
  double eta, deta_dT, deta_drho, lambda, dlambda_dT, dlambda_drho, sigma;
  std::string msg;
};

Props props(double T, double v) {
  Props p{};
  char msg[256];
  transport_calcprop(T, v, p.eta, p.deta_dT, p.deta_drho, p.lambda, p.dlambda_dT, p.dlambda_drho, p.sigma, msg,
                     sizeof msg);
  p.msg = std::string(common::ftrim(msg, sizeof msg));
  return p;
}

std::string setup(std::vector<std::string_view> names, std::vector<double> z) {
  char msg[256];
  transport_setfluid(names, z, msg, sizeof msg);
  return std::string(common::ftrim(msg, sizeof msg));
}

std::string setup_in(const fs::path& folder, std::vector<std::string_view> names, std::vector<double> z) {
  char msg[256];
  transport_setfluid_in(folder.string() + "/", names, z, msg, sizeof msg);
  return std::string(common::ftrim(msg, sizeof msg));
}

// Specific volume of an ideal gas of the set-up's molar mass at T and P (Pa).
double ideal_v(double T, double P) { return Rgas * T / (P * state().mix.mw * 1e-3); }

// A folder of ".ext" records written by the test (read as user-defined files).
class Records {
 public:
  Records() : dir_(fs::temp_directory_path() / ("enthalpix_ext_" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
  }
  ~Records() { fs::remove_all(dir_); }
  const fs::path& dir() const { return dir_; }
  void write(const std::string& name, const std::vector<std::string>& lines) const {
    std::ofstream f(dir_ / (name + ".ext"));
    for (const auto& l : lines) f << l << "\n";
  }
  // The 23 lines of a record; values as texts in record order.
  static std::vector<std::string> record(const std::string& name, const std::string& cls, const std::string& beta,
                                         int lines = 23) {
    std::vector<std::string> r = {name, "", cls, "",
                                  "16.043", "", "190.4", "4.6", "0.0992", "111.6", "",  // methane constants
                                  "0.011", "0", "0", beta, "",
                                  "19.25", "52.13", "11.97", "-11.32", "0", "", ""};
    r.resize(lines);
    return r;
  }

 private:
  fs::path dir_;
};

}  // namespace

// Before any set-up (in a process that has made none) every request is refused.
TEST(Transport, NothingSetUp) {
  EXPECT_IN_FRESH_PROCESS({
    EXPECT_EQ(state().n, 0);
    Props p = props(300.0, 1.0);
    EXPECT_EQ(p.eta, common::NA);
    EXPECT_EQ(p.sigma, common::NA);
    EXPECT_EQ(p.msg, "Error in Enthalpix: no fluid set up for the transport properties");
  });
}

// Dilute gases at 300 K and 1 bar against reference correlations:
//   nitrogen: eta = 17.90 uPa s, lambda = 25.97 mW/(m K)
//     (E. W. Lemmon, R. T. Jacobsen, Int. J. Thermophys. 25 (2004) 21-69);
//   methane: eta = 11.20 uPa s, lambda = 34.3 mW/(m K)
//     (D. G. Friend, J. F. Ely, H. Ingham, J. Phys. Chem. Ref. Data 18 (1989) 583-638).
// The generic model should be within 3 %.
TEST(Transport, DiluteGasesAgainstReferenceValues) {
  struct Case {
    const char* name;
    double eta, lambda;
  };
  for (const Case& c : {Case{"nitrogen", 17.90e-6, 25.97e-3}, Case{"methane", 11.20e-6, 34.3e-3}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(setup({c.name}, {1.0}), "No errors");
    Props p = props(300.0, ideal_v(300.0, 1e5));
    EXPECT_EQ(p.msg, "No errors");
    EXPECT_NEAR(p.eta, c.eta, 0.03 * c.eta);
    EXPECT_NEAR(p.lambda, c.lambda, 0.03 * c.lambda);
    EXPECT_EQ(p.sigma, 0.0);  // above the critical temperature
  }
}

// Dilute limit: at very large v the density functions tend to 1 and eta to the
// dilute-gas value, which no longer depends on v.
TEST(Transport, DiluteLimit) {
  ASSERT_EQ(setup({"nitrogen"}, {1.0}), "No errors");
  Props a = props(300.0, 1e6), b = props(300.0, 1e8);
  EXPECT_NEAR(a.eta, b.eta, 1e-9 * b.eta);
  EXPECT_NEAR(a.lambda, b.lambda, 1e-8 * b.lambda);
}

// Every analytic derivative against a central difference of its property, for
// a pure gas, a polar associating liquid and a mixture, dense and dilute.
TEST(Transport, DerivativesAgainstCentralDifferences) {
  struct Case {
    const char* what;
    std::vector<std::string_view> names;
    std::vector<double> z;
    double T, v;  // K, m3/kg
  };
  const std::vector<Case> cases = {
      {"nitrogen gas", {"nitrogen"}, {1.0}, 300.0, 0.89},
      {"nitrogen dense", {"nitrogen"}, {1.0}, 150.0, 0.0025},
      {"water dense vapour", {"water"}, {1.0}, 600.0, 0.01},
      {"methanol liquid", {"methanol"}, {1.0}, 300.0, 0.00127},
      {"three-component mixture", {"methane", "ethane", "propane"}, {0.7, 0.2, 0.1}, 250.0, 0.004},
      {"very dilute", {"methane", "toluene"}, {0.5, 0.5}, 400.0, 1e4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(setup(c.names, c.z), "No errors");
    const Props p = props(c.T, c.v);
    ASSERT_EQ(p.msg, "No errors");
    // Fourth-order central differences in T at constant v and in rho = 1/v at constant T.
    auto d_dT = [&](double Props::*q) {
      const double h = 1e-4 * c.T;
      auto f = [&](double k) { return props(c.T + k * h, c.v).*q; };
      return (8.0 * (f(1) - f(-1)) - (f(2) - f(-2))) / (12.0 * h);
    };
    auto d_drho = [&](double Props::*q) {
      const double rho = 1.0 / c.v, h = 1e-4 * rho;
      auto f = [&](double k) { return props(c.T, 1.0 / (rho + k * h)).*q; };
      return (8.0 * (f(1) - f(-1)) - (f(2) - f(-2))) / (12.0 * h);
    };
    EXPECT_NEAR(p.deta_dT, d_dT(&Props::eta), 1e-8 * std::fabs(p.eta) / c.T);
    EXPECT_NEAR(p.dlambda_dT, d_dT(&Props::lambda), 1e-8 * p.lambda / c.T);
    EXPECT_NEAR(p.deta_drho, d_drho(&Props::eta), 1e-8 * std::fabs(p.eta) * c.v);
    EXPECT_NEAR(p.dlambda_drho, d_drho(&Props::lambda), 1e-8 * p.lambda * c.v);
  }
}

// Polar and associating fluids, pure and mixed, where the dipole (mu_r^4) and
// association (kappa) columns of the coefficient tables and the alcohol class
// of the surface tension count. Check values from a separate evaluation of the
// correlations (Chung et al. 1988; Sastri and Rao 1995) with the records'
// constants: tools/transport_checks.py re-derives all twelve from data/fluids
// (ctest runs it as services_transport_check_values). A wrong digit in any table
// entry moves them far beyond 1e-10.
TEST(Transport, PolarAndAssociatingCheckValues) {
  struct Case {
    const char* what;
    std::vector<std::string_view> names;
    std::vector<double> z;
    double T, v;  // K, m3/kg
    double eta, lambda, sigma;
  };
  const std::vector<Case> cases = {
      {"methanol vapour", {"methanol"}, {1.0}, 400.0, 0.05, 1.401484069604e-05, 2.671572921903e-02,
       1.331722624045e-02},
      {"methanol and toluene", {"methanol", "toluene"}, {0.3, 0.7}, 350.0, 0.0013, 3.140185546678e-04,
       1.370547693794e-01, 2.058075311227e-02},
      {"water, ammonia and n-butane", {"water", "ammonia", "n-butane"}, {0.2, 0.3, 0.5}, 380.0, 0.003,
       4.192844638404e-05, 9.659317846499e-02, 1.273902918985e-02},
      {"ethanol and acetone", {"ethanol", "acetone"}, {0.6, 0.4}, 300.0, 0.0013, 3.091794530240e-04,
       1.405142047566e-01, 2.215601711538e-02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(setup(c.names, c.z), "No errors");
    const Props p = props(c.T, c.v);
    EXPECT_EQ(p.msg, "No errors");
    EXPECT_NEAR(p.eta, c.eta, 1e-10 * c.eta);
    EXPECT_NEAR(p.lambda, c.lambda, 1e-10 * c.lambda);
    EXPECT_NEAR(p.sigma, c.sigma, 1e-10 * c.sigma);
  }
}

// A pure fluid and the same fluid entered twice with fractions 0.5 and 0.5 are
// one and the same pseudo-pure fluid (the records carry beta = 0).
TEST(Transport, PureFluidEqualsItsSelfMixture) {
  for (const char* name : {"methane", "water", "methanol"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(setup({name}, {1.0}), "No errors");
    const Mixture pure = state().mix;
    const double v = pure.vc * 1e-3 / pure.mw * 2.5;  // m3/kg, 2.5 times the critical volume
    const Props a = props(0.9 * pure.tc, v);
    ASSERT_EQ(setup({name, name}, {0.5, 0.5}), "No errors");
    const Mixture self = state().mix;
    for (auto [x, y] : {std::pair{pure.tc, self.tc}, std::pair{pure.vc, self.vc}, std::pair{pure.mw, self.mw},
                        std::pair{pure.omega, self.omega}, std::pair{pure.kappa, self.kappa},
                        std::pair{pure.mur, self.mur}, std::pair{pure.beta, self.beta}})
      EXPECT_NEAR(x, y, 1e-12 * std::fabs(x) + 1e-15);
    const Props b = props(0.9 * pure.tc, v);
    EXPECT_NEAR(a.eta, b.eta, 1e-12 * a.eta);
    EXPECT_NEAR(a.lambda, b.lambda, 1e-12 * a.lambda);
    EXPECT_NEAR(a.sigma, b.sigma, 1e-12 * a.sigma);
    EXPECT_GT(a.sigma, 0.0);
  }
}

// Surface tension of the liquids at 20 degrees C against measured values
// (J. J. Jasper, J. Phys. Chem. Ref. Data 1 (1972) 841: methanol 22.50 mN/m,
// toluene 28.52 mN/m) and the IAPWS 1994 release for water (72.74 mN/m); the
// correlation of Sastri and Rao is good to a few per cent.
TEST(Transport, SurfaceTension) {
  struct Case {
    const char* name;
    double sigma;
  };
  for (const Case& c : {Case{"methanol", 22.50e-3}, Case{"toluene", 28.52e-3}, Case{"water", 72.74e-3}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(setup({c.name}, {1.0}), "No errors");
    EXPECT_NEAR(props(293.15, 0.001).sigma, c.sigma, 0.05 * c.sigma);
  }
  // Mixture: each component counts below its own critical temperature only.
  ASSERT_EQ(setup({"propane", "n-pentane"}, {0.4, 0.6}), "No errors");
  const double tc1 = state().comp[0].tc_i, tc2 = state().comp[1].tc_i;
  EXPECT_GT(props(tc1 - 1.0, 0.002).sigma, props(tc1, 0.002).sigma);
  ASSERT_EQ(setup({"n-pentane"}, {0.6}), "No errors");
  const double pentane_only = props(tc1, 0.002).sigma;
  ASSERT_EQ(setup({"propane", "n-pentane"}, {0.4, 0.6}), "No errors");
  EXPECT_NEAR(props(tc1, 0.002).sigma, pentane_only, 1e-15);  // propane contributes 0 at its Tc
  EXPECT_EQ(props(tc2, 0.002).sigma, 0.0);
  EXPECT_EQ(props(tc2 + 10.0, 0.002).sigma, 0.0);
}

// The ideal-gas heat capacity from the record's published coefficients (stored
// scaled by 1e3, 1e6, 1e9): water at 300 K has cp0 = 33.59 J/(mol K) (JANAF).
TEST(Transport, IdealGasHeatCapacity) {
  ASSERT_EQ(setup({"water"}, {1.0}), "No errors");
  char msg[40];
  double cv0 = 0, dcv0 = 0;
  calccv0(300.0, cv0, msg, sizeof msg);
  EXPECT_EQ(common::ftrim(msg, sizeof msg), "No errors");
  EXPECT_NEAR(cv0 + R, 33.59, 0.005 * 33.59);
  calccv0_t(300.0, dcv0, msg, sizeof msg);
  double up = 0, dn = 0;
  calccv0(300.1, up, msg, sizeof msg);
  calccv0(299.9, dn, msg, sizeof msg);
  EXPECT_NEAR(dcv0, (up - dn) / 0.2, 1e-8);
  // Mixture: fraction-weighted, fractions not normalised.
  ASSERT_EQ(setup({"argon", "argon"}, {0.25, 0.25}), "No errors");
  calccv0(500.0, cv0, msg, sizeof msg);
  EXPECT_NEAR(cv0, 0.5 * 20.8 - R, 1e-12);
}

TEST(Transport, BetaFromRecordOrFromAcentricFactor) {
  Records rec;
  rec.write("beta0", Records::record("beta0", "1", "0"));
  rec.write("beta05", Records::record("beta05", "1", "0.5"));
  ASSERT_EQ(setup_in(rec.dir(), {"beta0"}, {1.0}), "No errors");
  const double w = 0.011;
  EXPECT_NEAR(state().mix.beta, 0.7862 - 0.7109 * w + 1.3168 * w * w, 1e-15);
  EXPECT_EQ(state().comp[0].compname, "beta0");
  EXPECT_EQ(state().comp[0].vc_i, 0.0992);
  EXPECT_NEAR(state().comp[0].cp0_c, 11.97e-6, 1e-20);  // rescaled from the stored 11.97
  EXPECT_NEAR(state().mix.vc, 99.2, 1e-12);           // cm3/mol
  ASSERT_EQ(setup_in(rec.dir(), {"beta05"}, {1.0}), "No errors");
  EXPECT_EQ(state().mix.beta, 0.5);
  // In a mixture the components' beta is not used.
  ASSERT_EQ(setup_in(rec.dir(), {"beta05", "beta05"}, {0.5, 0.5}), "No errors");
  EXPECT_NEAR(state().mix.beta, 0.7862 - 0.7109 * w + 1.3168 * w * w, 1e-15);
}

TEST(Transport, RecordLengthAndContent) {
  Records rec;
  rec.write("short", Records::record("short", "1", "0", 22));
  rec.write("full", Records::record("full", "1", "0", 23));
  auto bad_value = Records::record("badvalue", "1", "0");
  bad_value[7] = "4.6x";  // critical pressure
  rec.write("badvalue", bad_value);
  rec.write("class4", Records::record("class4", "4", "0"));
  rec.write("class0", Records::record("class0", "0", "0"));
  auto zero_tc = Records::record("zerotc", "1", "0");
  zero_tc[6] = "0";
  rec.write("zerotc", zero_tc);

  struct Case {
    const char* name;
    const char* message;
  };
  for (const Case& c : {
           Case{"full", "No errors"},
           Case{"short", "Error in Enthalpix: error opening fluid short.ext"},
           Case{"nosuch", "Error in Enthalpix: error opening fluid nosuch.ext"},
           Case{"../full", "Error in Enthalpix: error opening fluid ../full.ext"},
           Case{"badvalue", "Error in Enthalpix: unreadable value in line 8 of fluid badvalue.ext"},
           Case{"class4", "Error in Enthalpix: surface-tension class of fluid class4.ext is not 1, 2 or 3"},
           Case{"class0", "Error in Enthalpix: surface-tension class of fluid class0.ext is not 1, 2 or 3"},
           Case{"zerotc", "Error in Enthalpix: invalid constants in fluid zerotc.ext"},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(setup_in(rec.dir(), {c.name}, {1.0}), c.message);
    EXPECT_EQ(state().ready, std::string(c.message) == "No errors");
  }
}

// A missing second component stops the set-up there; afterwards every request
// answers the not-available value with the set-up's message.
TEST(Transport, FailedSetupAnswersNotAvailable) {
  ASSERT_EQ(setup({"methane"}, {1.0}), "No errors");
  const std::string m = setup({"nitrogen", "no such fluid"}, {0.5, 0.5});
  EXPECT_EQ(m, "Error in Enthalpix: error opening fluid no such fluid.ext");
  EXPECT_EQ(state().comp[0].tc_i, 126.2);  // the first component stays read
  EXPECT_EQ(state().mix.tc, 0.0);
  EXPECT_EQ(state().mix.mw, 0.0);
  const Props p = props(300.0, 1.0);
  for (double x : {p.eta, p.deta_dT, p.deta_drho, p.lambda, p.dlambda_dT, p.dlambda_drho, p.sigma})
    EXPECT_EQ(x, common::NA);
  EXPECT_EQ(p.msg, m);
  char msg[80];
  double cv0 = 0;
  calccv0(300.0, cv0, msg, sizeof msg);
  EXPECT_EQ(cv0, common::NA);
  EXPECT_EQ(common::ftrim(msg, sizeof msg), m);

  // Fractions that give no mixture.
  for (const std::vector<double>& z : {std::vector<double>{0.0, 0.0}, std::vector<double>{NAN, 1.0}}) {
    EXPECT_EQ(setup({"methane", "ethane"}, z), "Error in Enthalpix: invalid mole fraction for the transport model");
    EXPECT_FALSE(state().ready);
    EXPECT_EQ(props(300.0, 1.0).eta, common::NA);
  }

  // Counts outside 1..20.
  EXPECT_EQ(setup({}, {}), "Error in Enthalpix: the transport model takes 1 to 20 components");
  std::vector<std::string_view> many(21, "methane");
  EXPECT_EQ(setup(many, std::vector<double>(21, 1.0 / 21)),
            "Error in Enthalpix: the transport model takes 1 to 20 components");
  EXPECT_EQ(props(300.0, 1.0).eta, common::NA);
}

// Liquid water lies far outside the correlation's range: its density function
// changes sign and the formulas would give a negative viscosity.
TEST(Transport, NegativeViscosityIsRefused) {
  ASSERT_EQ(setup({"water"}, {1.0}), "No errors");
  const Props p = props(300.0, 0.001003);
  EXPECT_EQ(p.eta, common::NA);
  EXPECT_EQ(p.deta_dT, common::NA);
  EXPECT_EQ(p.deta_drho, common::NA);
  EXPECT_GT(p.lambda, 0.0);
  EXPECT_GT(p.sigma, 0.0);
  EXPECT_EQ(p.msg, "Error in Enthalpix: state outside the range of the transport model");
}

// With water's constants the viscosity's density function G2 falls from 1 to 0 at 484.95 kg/m3:
// just below that pole the viscosity of a gas-like state ran away with "No errors" (700 K and
// 484.94 kg/m3: 0.498 Pa s, IF97 5.8e-5). Along isotherms, in steps of 0.05 kg/m3, the answered
// viscosity changes smoothly up to the density where G2 reaches 0.1 (446.33 kg/m3, at every
// temperature) and is refused beyond it; the conductivity, whose density function stays
// positive, is refused with it (one message for the state).
TEST(Transport, ViscosityPoleIsRefused) {
  ASSERT_EQ(setup({"water"}, {1.0}), "No errors");
  const Props runaway = props(700.0, 1.0 / 484.94);
  EXPECT_EQ(runaway.eta, common::NA);
  EXPECT_EQ(runaway.msg, "Error in Enthalpix: state outside the range of the transport model");
  constexpr double limit = 446.33;
  for (double T : {280.0, 400.0, 647.3, 700.0, 1000.0, 1500.0}) {
    SCOPED_TRACE(T);
    const double dilute = props(T, 1e6).eta;
    double prev = dilute;
    for (double rho = 0.05; rho < 500.0; rho += 0.05) {
      const Props p = props(T, 1.0 / rho);
      if (rho < limit - 0.01) {
        ASSERT_EQ(p.msg, "No errors") << rho;
        ASSERT_LT(p.eta / prev, 1.005) << rho;  // no jump between neighbouring densities
        ASSERT_LT(p.eta, 12.0 * dilute) << rho;  // the dilute term at most tenfold
        prev = p.eta;
      } else if (rho > limit + 0.01) {
        ASSERT_EQ(p.eta, common::NA) << rho;
        ASSERT_EQ(p.msg, "Error in Enthalpix: state outside the range of the transport model") << rho;
      }
    }
  }
  // The other records keep their range: ordinary and polar fluids up to their liquid densities,
  // and R22, whose G2 reaches its pole only at 1700 kg/m3.
  struct Dense {
    const char* name;
    double T, rho;
  };
  for (const Dense& d : {Dense{"nitrogen", 70.0, 840.0}, Dense{"methanol", 300.0, 790.0},
                         Dense{"ethanol", 300.0, 785.0}, Dense{"n-decane", 300.0, 730.0},
                         Dense{"ammonia", 240.0, 680.0}, Dense{"R22", 160.0, 1600.0}}) {
    SCOPED_TRACE(d.name);
    ASSERT_EQ(setup({d.name}, {1.0}), "No errors");
    for (double rho = 1.0; rho <= d.rho; rho += 1.0) {
      const Props p = props(d.T, 1.0 / rho);
      ASSERT_EQ(p.msg, "No errors") << rho;
      ASSERT_GT(p.eta, 0.0) << rho;
    }
  }
  ASSERT_EQ(setup({"R22"}, {1.0}), "No errors");
  EXPECT_EQ(props(160.0, 1.0 / 1750.0).eta, common::NA);
}

TEST(Transport, BadStates) {
  ASSERT_EQ(setup({"nitrogen"}, {1.0}), "No errors");
  struct Case {
    double T, v;
    const char* message;
  };
  for (const Case& c : {Case{0.0, 1.0, "Error in Enthalpix: transport properties need a temperature above 0 K"},
                        Case{NAN, 1.0, "Error in Enthalpix: transport properties need a temperature above 0 K"},
                        Case{300.0, 0.0, "Error in Enthalpix: transport properties need a positive specific volume"},
                        Case{300.0, -1.0, "Error in Enthalpix: transport properties need a positive specific volume"},
                        Case{300.0, INFINITY,
                             "Error in Enthalpix: transport properties need a positive specific volume"},
                        Case{300.0, 1e-6, "Error in Enthalpix: density too high for the transport model"}}) {
    const Props p = props(c.T, c.v);
    EXPECT_EQ(p.eta, common::NA);
    EXPECT_EQ(p.lambda, common::NA);
    EXPECT_EQ(p.msg, c.message);
  }
}

// The fixed-field form the core passes: names of 256 characters, blank-padded.
TEST(Transport, FixedFieldNames) {
  std::string names(2 * 256, ' ');
  names.replace(0, 8, "nitrogen");
  names.replace(256, 6, "oxygen");
  const double z[2] = {0.79, 0.21};
  char msg[256];
  transport_setfluid(2, names.data(), 256, z, msg, sizeof msg);
  EXPECT_EQ(common::ftrim(msg, sizeof msg), "No errors");
  EXPECT_EQ(state().n, 2);
  EXPECT_EQ(state().comp[1].compname, "oxygen");
  // Air at 300 K, 1 bar: close to the nitrogen value.
  EXPECT_NEAR(props(300.0, ideal_v(300.0, 1e5)).eta, 18.5e-6, 0.05 * 18.5e-6);
}

// The file route reads value after value and passes over blank lines.
TEST(Transport, FileRoute) {
  const std::string folder = folders::fluidpath("Enthalpix.Dll");
  const std::string name = "zz_file_route_" + std::to_string(::getpid());
  {
    std::ofstream f(folder + name + ".ext");
    auto lines = Records::record(name, "1", "0");
    for (const auto& l : lines)
      if (!l.empty()) f << l << "   trailing words are ignored\n\n";
  }
  ASSERT_EQ(setup({"methane"}, {1.0}), "No errors");
  std::string message;
  std::vector<std::string_view> names = {name};
  loadfluidsfromfile(names, message);
  fs::remove(folder + name + ".ext");
  EXPECT_EQ(message, "No errors");
  EXPECT_EQ(state().comp[0].cp0_b, 52.13);  // the file route alone does not rescale
  EXPECT_EQ(state().comp[0].tb_i, 111.6);
  loadfluidsfromfile(names, message);
  EXPECT_EQ(message, "Error opening transport properties file of " + name);
}
