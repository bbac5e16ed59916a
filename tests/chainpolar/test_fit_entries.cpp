// The library's CAPE-OPEN and fitting entries on fluids set up from the shipped
// records: the composition derivatives against differences of the state and
// against the chemical potential, the saturation fits against the saturation
// routines, and the persistence of trial values.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "chainpolar/eos/calc_hsu_module.hpp"
#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/equilibrium/calc_psat_tsat.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/eos/cp0_module.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/entries/pcp_saft.hpp"
#include "chainpolar/equilibrium/pt_flash.hpp"

namespace {

using fluid_module::store;
namespace fs = std::filesystem;

constexpr double kR = 8.31441;
constexpr double kRhoPerV = 6.022045e-7;

// A fluid set up through the entry: records from the build's fluid folder, the
// pair table from a data folder of the test's own.
struct Fluid {
  std::string dir;
  Fluid(const std::vector<std::string>& names, const std::vector<double>& z) {
    char tmpl[] = "/tmp/chainpolar_fit_XXXXXX";
    dir = std::string(mkdtemp(tmpl)) + "/";
    ::setenv("ENTHALPIX_DATA", dir.c_str(), 1);
    const std::string src = std::string(ENTHALPIX_SOURCE_DIR) + "/data/fluids/";
    fs::copy_file(src + "BIPs.mix", dir + "BIPs.mix");
    std::string msg;
    pcp_saft::setfluid(static_cast<int>(names.size()), names, z.data(), msg);
    EXPECT_EQ(msg, "No errors");
  }
  ~Fluid() { fs::remove_all(dir); }
};

double volume(double T, double P, int phase) {
  double v = 0;
  std::string msg;
  calc_vrho_module::calc_v(T, P, phase, v, msg);
  EXPECT_EQ(msg, "No errors");
  return v;
}

struct CapeCase {
  const char* label;
  std::vector<std::string> names;
  std::vector<double> z;
  double T, P;
  int phase;
};

TEST(CapeOpen, DerivativesAgainstTheState) {
  const CapeCase cases[] = {
      {"methane/propane vapour", {"methane", "propane"}, {0.5, 0.5}, 300, 2e6, 2},
      {"methane/propane liquid", {"methane", "propane"}, {0.2, 0.8}, 230, 5e6, 1},
      {"propane/n-butane/n-pentane liquid", {"propane", "n-butane", "n-pentane"}, {0.3, 0.3, 0.4}, 300, 3e6, 1},
      {"water/methanol liquid", {"water", "methanol"}, {0.6, 0.4}, 320, 1e5, 1},
      {"propane", {"propane"}, {1.0}, 300, 5e5, 2},
  };
  for (const CapeCase& c : cases) {
    SCOPED_TRACE(c.label);
    Fluid f(c.names, c.z);
    const int n = store.n;
    const double T = c.T, P = c.P, v = volume(T, P, c.phase);
    std::vector<double> dV(2 * n + 2, 7.0), dH(2 * n + 2, 7.0), dS(2 * n + 2, 7.0), dG(2 * n + 2, 7.0);
    std::vector<double> block(n * (2 * n + 2), 0.0);
    std::string msg;
    pcp_saft::capeopenderiv(T, P, v, dV.data(), dH.data(), dS.data(), dG.data(), block.data(), msg);
    EXPECT_EQ(msg, "No errors");
    EXPECT_EQ(dV[0], 7.0);
    EXPECT_EQ(dG[1], 7.0);

    // The mole-number elements sum to zero with the weights z.
    for (const std::vector<double>* a : {&dV, &dH, &dS, &dG}) {
      double sum = 0, scale = 0;
      for (int j = 0; j < n; ++j) sum += store.z[j] * (*a)[n + 2 + j], scale += std::fabs((*a)[2 + j]);
      EXPECT_NEAR(sum, 0.0, 1e-12 * scale);
    }
    if (n == 1) {
      EXPECT_EQ(dV[3], 0.0);
      EXPECT_EQ(dG[3], 0.0);
    }

    double h = 0, s = 0, u = 0;
    calc_hsu_module::calc_hsu(T, P, v, h, s, u, msg);
    const double g = h - T * s;
    std::vector<double> lnphi(n);
    calc_lnphi_module::calc_lnphi_tprho(n, store.z.data(), T, P, kRhoPerV / v, lnphi.data());
    const std::array<double, 20> z0 = store.z;
    for (int j = 0; j < n; ++j) {
      // Chemical potential: the mole-number element of G plus g.
      const double g0 = cp0_module::calc_icp0_dt(j + 1, T) + store.delhf0[j] - T * cp0_module::calc_icp0_t_dt(j + 1, T);
      const double mu = g0 + kR * T * std::log(z0[j] * std::exp(lnphi[j]) * P / 1e5);
      EXPECT_NEAR(dG[n + 2 + j] + g, mu, 1e-7 * std::fabs(mu) + 1e-6) << j;
      if (n == 1) continue;
      // Partial molar volume: v + element n+2+j equals d(N v)/dN_j by differences.
      const double dn = 1e-5;
      double Nv[2];
      for (int k = 0; k < 2; ++k) {
        const double step = k == 0 ? dn : -dn;
        for (int i = 0; i < n; ++i) store.z[i] = (z0[i] + (i == j ? step : 0)) / (1 + step);
        Nv[k] = (1 + step) * volume(T, P, c.phase);
      }
      store.z = z0;
      const double partial = (Nv[0] - Nv[1]) / (2 * dn);
      EXPECT_NEAR(v + dV[n + 2 + j], partial, 1e-6 * std::fabs(v)) << j;
    }
    // Column 1 of the block: d ln phi/dT at constant P by differences.
    const double dT = 1e-3;
    std::vector<double> up(n), down(n);
    calc_lnphi_module::calc_lnphi(n, store.z.data(), T + dT, P, c.phase, up.data());
    calc_lnphi_module::calc_lnphi(n, store.z.data(), T - dT, P, c.phase, down.data());
    for (int i = 0; i < n; ++i) EXPECT_NEAR(block[i], (up[i] - down[i]) / (2 * dT), 1e-6) << i;
  }
}

TEST(Fitting, SaturationAtTheSetUpsOwnParameters) {
  Fluid f({"propane"}, {1.0});
  const double m = store.mseg[0], sigma = store.sigma[0], eps = store.epsil[0];
  for (double T : {200.0, 250.0, 300.0, 350.0}) {
    SCOPED_TRACE(T);
    double Psat = 0, rho = 0, expect = 0;
    std::string msg, msg2;
    pcp_saft::prho_mset(m, sigma, eps, T, Psat, rho, msg);
    EXPECT_EQ(msg, "No errors");
    calc_psat_tsat::calc_psat(T, expect, msg2);
    EXPECT_EQ(Psat, expect);
    EXPECT_NEAR(rho, 1.0 / volume(T, Psat, 1), 1e-9 * rho);
    EXPECT_GT(rho, 8000.0);  // liquid propane, mol/m3
  }
  // Above the set-up's critical temperature: the range text, rho untouched.
  double Psat = 0, rho = 123;
  std::string msg;
  pcp_saft::prho_mset(m, sigma, eps, store.tc + 1, Psat, rho, msg);
  EXPECT_EQ(msg, "Temperature greater than critical temperature...");
  EXPECT_EQ(rho, 123.0);
  // Trial values stay in the store, also through a set-up with the same names.
  pcp_saft::prho_mset(2.1, sigma, eps, 250, Psat, rho, msg);
  EXPECT_EQ(store.mseg[0], 2.1);
  std::string setup;
  pcp_saft::setfluid(1, {"propane"}, std::vector<double>{1.0}.data(), setup);
  EXPECT_EQ(store.mseg[0], 2.1);
}

TEST(Fitting, AssociationAndPolarTrials) {
  {
    Fluid f({"water"}, {1.0});
    double Psat = 0, rho = 0;
    std::string msg;
    pcp_saft::prho_mseekt(store.mseg[0], store.sigma[0], store.epsil[0], 2600.0, 0.03, 350, Psat, rho, msg);
    EXPECT_EQ(msg, "No errors");
    EXPECT_EQ(store.eps_hb(0, 0, 0, 1), 2600.0);
    EXPECT_EQ(store.eps_hb(0, 0, 1, 0), 2600.0);
    EXPECT_EQ(store.eps_hb(0, 0, 0, 0), 0.0);
    EXPECT_EQ(store.kap_hb(0, 0), 0.03);
    double expect = 0;
    calc_psat_tsat::calc_psat(350, expect, msg);
    EXPECT_EQ(Psat, expect);
  }
  {
    Fluid f({"acetone"}, {1.0});
    double Psat = 0, rho = 0, Psat0 = 0;
    std::string msg;
    const double m = store.mseg[0], sigma = store.sigma[0], eps = store.epsil[0];
    pcp_saft::prho_msemut(m, sigma, eps, 2.88, 300, Psat0, rho, msg);
    EXPECT_EQ(msg, "No errors");
    pcp_saft::prho_msemut(m, sigma, eps, 3.2, 300, Psat, rho, msg);
    EXPECT_EQ(store.dipole[0], 3.2);
    EXPECT_LT(Psat, Psat0);  // a stronger dipole holds the liquid together
  }
}

TEST(Fitting, BinaryCompositionsAtATrialKij) {
  Fluid f({"propane", "n-butane"}, {0.5, 0.5});
  std::array<double, 2> x{}, y{}, fx{}, fy{};
  std::string msg;
  pcp_saft::xy_kij(0.003, 5e5, 300, x.data(), y.data(), msg);
  EXPECT_EQ(msg, "No errors");
  EXPECT_EQ(store.k_ij(0, 1), 0.003);
  fx = {store.z[0], store.z[1]};
  fy = fx;
  double q = 0;
  pt_flash::calc_pt_flash(300, 5e5, fx.data(), fy.data(), q, msg);
  ASSERT_EQ(msg, "No errors");
  ASSERT_GT(q, 0.0);
  ASSERT_LT(q, 1.0);
  EXPECT_EQ(x, fx);
  EXPECT_EQ(y, fy);
  // A trial value moves the split; a single phase answers "No errors".
  pcp_saft::xy_kij(0.05, 5e5, 300, x.data(), y.data(), msg);
  EXPECT_EQ(store.k_ij(1, 0), 0.05);
  EXPECT_NE(x[0], fx[0]);
  pcp_saft::xy_kij(0.003, 1e5, 300, x.data(), y.data(), msg);
  EXPECT_EQ(msg, "No errors");
}

}  // namespace
