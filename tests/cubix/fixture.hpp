#pragma once
// Fills the Cubix fluid store directly from the transcribed component and pair
// tables, the way the fluid set-up stores records (K, Pa, J/mol).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "cubix/component_data.hpp"
#include "cubix/cubix_eos.hpp"

namespace cubix_test {

using cubix::cx;

inline const Component& component(std::string_view name) {
  for (const auto& c : kComponents)
    if (c.name == name) return c;
  throw std::runtime_error("unknown component");
}

// A fresh store holding the named components at composition z under model code `code`.
inline void load(std::initializer_list<std::string_view> names, std::initializer_list<double> z, int code = 4) {
  cx = cubix::State{};
  auto& f = cx.fluid;
  f.modelcode = code;
  int i = 0;
  auto zi = z.begin();
  for (auto name : names) {
    const auto& c = component(name);
    f.tc[i] = c.tc_k;
    f.pc[i] = c.pc_mpa * 1e6;
    f.omega[i] = c.omega;
    f.k1[i] = c.kappa1;
    f.mw[i] = c.mw;
    f.cp0a[i] = c.cp_a;
    f.cp0b[i] = c.cp_b;
    f.cp0c[i] = c.cp_c;
    f.cp0d[i] = c.cp_d;
    f.tmin[i] = 0.4 * c.tc_k;
    f.tmax[i] = 3 * c.tc_k;
    f.mlb[i] = 12.428 * c.omega + 10.085;
    f.mub[i] = 1.2444 * c.omega + 3.3568;
    f.fluidcode[i] = 1;
    f.z[i] = *zi++;
    ++i;
  }
  f.n = i;
}

// The NRTL parameters of the pair (i, j) as the set-up stores them.
inline void set_nrtl(int i, int j, double a12, double a21, double alpha, double t, double p_bar, double k = 0) {
  auto& f = cx.fluid;
  f.tau[i][j] = a12 / (1.98721 * t);
  f.tau[j][i] = a21 / (1.98721 * t);
  f.alfa[i][j] = f.alfa[j][i] = alpha;
  f.tbin[i][j] = f.tbin[j][i] = t;
  f.pbin[i][j] = f.pbin[j][i] = p_bar * 1e5;
  f.k_ij[i][j] = f.k_ij[j][i] = k;
}

inline const NrtlPair& pair(std::string_view a, std::string_view b) {
  for (const auto& p : kNrtlPairs)
    if (p.comp1 == a && p.comp2 == b) return p;
  throw std::runtime_error("unknown pair");
}

// A binary of a published pair, with its published k12.
inline void load_pair(std::string_view a, std::string_view b, double x1, bool with_k = true) {
  load({a, b}, {x1, 1 - x1});
  const auto& p = pair(a, b);
  set_nrtl(0, 1, p.a12, p.a21, p.alpha12, p.t12_k, p.p12_bar, with_k ? p.k12 : 0);
}

// Central difference of f at x with step h.
inline double central(const std::function<double(double)>& f, double x, double h) {
  return (f(x + h) - f(x - h)) / (2 * h);
}

inline void expect_rel(double got, double want, double tol, const char* what = "") {
  const double scale = std::max(std::fabs(want), 1e-300);
  EXPECT_LE(std::fabs(got - want) / scale, tol) << what << ": got " << got << " want " << want;
}

}  // namespace cubix_test
