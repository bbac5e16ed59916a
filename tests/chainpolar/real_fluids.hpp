#pragma once
// Shipped ".saf" records put into the PCP-SAFT store (read as plain files from
// data/fluids), with the set-up's flags, cross association and polar tables
// (fixtures.hpp). The fluid table of the state-point tests: pure propane, the
// binary propane/n-butane with its k_ij of BIPs.mix, water (associating),
// acetone (dipolar) and propane under the simplified variant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chainpolar/fixtures.hpp"
#include "chainpolar/fluid_module.hpp"

namespace chainpolar_test {

enum class Real { Propane, Binary, Water, Acetone, SimpPropane, Ternary };

inline const char* real_name(Real r) {
  switch (r) {
    case Real::Propane: return "propane";
    case Real::Binary: return "propane/n-butane";
    case Real::Water: return "water";
    case Real::Acetone: return "acetone";
    case Real::SimpPropane: return "propane (simplified)";
    case Real::Ternary: return "methane/water/acetone";
  }
  return "?";
}

// The records `names` (data/fluids/<name>.saf) into the store with no pair
// parameters; n set, composition, flags and set-up left to the caller.
inline void load_records(const std::vector<std::string>& names) {
  fluid_module::Store& s = store;
  for (int i = 0; i < fluid_module::kMaxComp; ++i)
    for (int j = 0; j < fluid_module::kMaxComp; ++j) {
      s.k_ij(i, j) = 0;
      s.kap_hb(i, j) = 0;
    }
  s.n = static_cast<int>(names.size());
  for (int i = 0; i < s.n; ++i) {
    s.nhb_typ[i] = 0;
    s.dipole[i] = s.quapole[i] = 0;
    std::string msg;
    fluid_module::readfluidsfile(std::string(ENTHALPIX_SOURCE_DIR) + "/data/fluids/" + names[i] + ".saf", i, msg);
    EXPECT_EQ(msg, "No errors") << names[i];
  }
}

// Loads the records and composition z; returns n.
inline int load_real(Real r, std::vector<double> z = {}) {
  std::vector<std::string> names;
  switch (r) {
    case Real::Propane:
    case Real::SimpPropane: names = {"propane"}; break;
    case Real::Binary: names = {"propane", "n-butane"}; break;
    case Real::Water: names = {"water"}; break;
    case Real::Acetone: names = {"acetone"}; break;
    case Real::Ternary: names = {"methane", "water", "acetone"}; break;
  }
  fluid_module::Store& s = store;
  load_records(names);
  if (r == Real::Binary) s.k_ij(0, 1) = s.k_ij(1, 0) = 0.003;  // BIPs.mix
  s.is_simp = r == Real::SimpPropane;
  if (z.empty()) z.assign(s.n, 1.0 / s.n);
  for (int i = 0; i < s.n; ++i) s.z[i] = z[i];
  setup();
  return s.n;
}

inline const Real kRealTable[] = {Real::Propane, Real::Binary, Real::Water, Real::Acetone, Real::SimpPropane,
                                  Real::Ternary};

}  // namespace chainpolar_test
