#pragma once
// Mixtures of the flash tests: shipped ".saf" records with the critical data of
// their ".ext" records and the pair parameters of BIPs.mix, and the checks of a
// two-phase split (material balance, sums, equal fugacities, lower Gibbs energy).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "chainpolar/eos/eos_bridge.hpp"
#include "chainpolar/fixtures.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/real_fluids.hpp"

namespace flash_test {

using chainpolar_test::store;

// Line k (1-based) of a shipped record.
inline std::string record_line(const std::string& file, int k) {
  std::ifstream in(std::string(ENTHALPIX_SOURCE_DIR) + "/data/fluids/" + file);
  std::string line;
  for (int i = 0; i < k && std::getline(in, line); ++i) {
  }
  return line;
}

// Loads the ".saf" records of `names` (omega among them) with the critical data of
// their ".ext" records (Tc K, Pc MPa), the pair parameters k_ij (of BIPs.mix) and the feed z.
inline void load(const std::vector<std::string>& names, const std::vector<double>& z,
          const std::vector<std::vector<double>>& kij = {}) {
  chainpolar_test::load_records(names);
  fluid_module::Store& s = store;
  for (int i = 0; i < s.n; ++i) {
    if (names[i] == "carbon dioxide") {  // no ".ext" record: Tc, Pc of the suite's component table
      s.tci[i] = 304.1;
      s.pci[i] = 7.38e6;
    } else {
      s.tci[i] = std::stod(record_line(names[i] + ".ext", 7));
      s.pci[i] = std::stod(record_line(names[i] + ".ext", 8)) * 1e6;
    }
    s.z[i] = z[i];
  }
  for (const auto& p : kij) {
    const int i = static_cast<int>(p[0]), j = static_cast<int>(p[1]);
    s.k_ij(i, j) = s.k_ij(j, i) = p[2];
  }
  s.is_simp = false;
  chainpolar_test::setup();
}

inline void load_binary(double z1 = 0.5) { load({"propane", "n-butane"}, {z1, 1 - z1}, {{0, 1, 0.003}}); }
inline void load_ternary(std::vector<double> z) {
  load({"methane", "propane", "n-butane"}, z, {{0, 2, 0.022}, {1, 2, 0.003}});
}

inline std::vector<double> lnphi(const double* w, double T, double Pbar, int phase = 0) {
  std::vector<double> f(store.n);
  int type = 0, ierr = 0;
  eos_bridge::fugacoeff(1, phase, store.n, w, T, Pbar, f.data(), nullptr, nullptr, nullptr, type, ierr);
  return f;
}

// Reduced Gibbs energy of one mole of a phase of composition w: sum w (ln w + ln phi).
inline double gibbs(const double* w, double T, double Pbar) {
  const auto f = lnphi(w, T, Pbar);
  double g = 0;
  for (int i = 0; i < store.n; ++i)
    if (w[i] > 0) g += w[i] * (std::log(w[i]) + f[i]);
  return g;
}

// A two-phase result: material balance, sums, equal fugacities, lower Gibbs energy.
inline void expect_split(const std::vector<double>& x, const std::vector<double>& y, double q, double T, double Pbar,
                  double tol_f = 1e-7, double tol_balance = 1e-12) {
  const int n = store.n;
  ASSERT_GT(q, 0);
  ASSERT_LT(q, 1);
  double sx = 0, sy = 0;
  for (int i = 0; i < n; ++i) {
    sx += x[i];
    sy += y[i];
    EXPECT_NEAR((1 - q) * x[i] + q * y[i], store.z[i], tol_balance) << i;
  }
  EXPECT_NEAR(sx, 1, 1e-12);
  EXPECT_NEAR(sy, 1, 1e-12);
  const auto fx = lnphi(x.data(), T, Pbar), fy = lnphi(y.data(), T, Pbar);
  for (int i = 0; i < n; ++i)
    if (store.z[i] > 0) {
      EXPECT_NEAR(std::log(x[i]) + fx[i], std::log(y[i]) + fy[i], tol_f) << i;
    }
  const double gmix = (1 - q) * gibbs(x.data(), T, Pbar) + q * gibbs(y.data(), T, Pbar) - gibbs(store.z.data(), T, Pbar);
  EXPECT_LT(gmix, 0);
}

}  // namespace flash_test
