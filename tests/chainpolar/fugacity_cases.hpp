#pragma once
// The states of the fugacity tests: real fluids of the shipped records (pure
// propane, propane/n-butane, water, acetone, the simplified variant and a
// methane/water/acetone mixture) at (T, P) with a root code, and the density root
// of each.
#include <vector>

#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/real_fluids.hpp"

namespace chainpolar_test {

struct Case {
  Real fluid;
  std::vector<double> z;
  double T, P;
  int root;
};
inline const Case kCases[] = {
    {Real::Propane, {}, 300, 5e5, 2},          {Real::Binary, {0.5, 0.5}, 300, 3e6, 1},
    {Real::Binary, {0.3, 0.7}, 340, 5e5, 2},   {Real::Water, {}, 373.15, 1e5, 1},
    {Real::Acetone, {}, 330, 5e4, -1},         {Real::SimpPropane, {}, 300, 3e6, 1},
    {Real::Ternary, {0.2, 0.5, 0.3}, 350, 1e5, 2}, {Real::Ternary, {0.05, 0.9, 0.05}, 330, 1e6, 1},
    {Real::Binary, {0.5, 0.5}, 300, 8e5, -1},
};

struct At {
  int n;
  std::vector<double> x;
  double rho;
};
inline At setup_case(const Case& c) {
  const int n = load_real(c.fluid, c.z);
  At a{n, std::vector<double>(store.z.begin(), store.z.begin() + n), 0};
  calc_vrho_module::calc_rho(n, a.x.data(), c.T, c.P, c.root, a.rho);
  return a;
}

}  // namespace chainpolar_test
