#pragma once
// Sets up freeCubix fluids from the project's transcribed component and pair
// tables (tests/cubix/component_data.hpp) the way the adapter does: 16 x 10
// component columns and 5 x 10 x 10 pair columns in data-set units.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "cubix/component_data.hpp"
#include "freecubix/freecubix.hpp"

namespace fcx_test {

using namespace freecubix;

inline const cubix_test::Component& component(std::string_view name) {
  for (const auto& c : cubix_test::kComponents)
    if (c.name == name) return c;
  ADD_FAILURE() << "no component " << name;
  return cubix_test::kComponents[0];
}

inline const cubix_test::NrtlPair* nrtl_pair(std::string_view a, std::string_view b, bool& swapped) {
  for (const auto& p : cubix_test::kNrtlPairs) {
    if (p.comp1 == a && p.comp2 == b) {
      swapped = false;
      return &p;
    }
    if (p.comp1 == b && p.comp2 == a) {
      swapped = true;
      return &p;
    }
  }
  return nullptr;
}

struct Data {
  double comp[16 * 10] = {};
  double pair[5 * 10 * 10] = {};
  double tref_c = 0, pref_bar = 0;
  int n = 0;
  int modelopt = 4;
  double* col(int i) { return comp + 16 * i; }
  double* pcol(int i, int j) { return pair + 5 * (i + 10 * j); }
};

// Lowest temperature 0.45 Tc, highest 1000 K; the reference state is the
// mole-fraction mean of the critical points. give_k: the table's k12 (else 0,
// which asks the set-up for its own estimate).
inline Data make(const std::vector<std::pair<std::string_view, double>>& comps, bool give_k = true) {
  Data d;
  std::vector<std::string_view> names;
  for (const auto& [name, frac] : comps) {
    const auto& c = component(name);
    double* col = d.col(d.n);
    col[0] = 10 + d.n;
    col[1] = frac;
    col[2] = c.tc_k - 273.15;
    col[3] = c.pc_mpa * 10;
    col[4] = c.omega;
    col[5] = c.kappa1;
    col[6] = c.mw;
    col[7] = 0.45 * c.tc_k - 273.15;
    col[8] = 1000 - 273.15;
    col[9] = c.cp_a;
    col[10] = c.cp_b * 1e3;
    col[11] = c.cp_c * 1e6;
    col[12] = c.cp_d * 1e9;
    d.tref_c += frac * (c.tc_k - 273.15);
    d.pref_bar += frac * c.pc_mpa * 10;
    names.push_back(name);
    ++d.n;
  }
  for (int i = 0; i < d.n; ++i)
    for (int j = 0; j < d.n; ++j) {
      if (i == j) continue;
      bool sw = false;
      const auto* p = nrtl_pair(names[i], names[j], sw);
      double* col = d.pcol(i, j);
      if (!p) {  // ideal pair: tau = 0, k = 0 given as a tiny value
        col[1] = give_k ? 1e-12 : 0;
        col[2] = 0.3;
        col[3] = 300;
        col[4] = 1;
        continue;
      }
      col[0] = sw ? p->a21 : p->a12;
      col[1] = give_k ? p->k12 : 0;
      col[2] = p->alpha12;
      col[3] = p->t12_k;
      col[4] = p->p12_bar;
    }
  return d;
}

inline Data make(std::initializer_list<std::pair<std::string_view, double>> comps, bool give_k = true) {
  return make(std::vector<std::pair<std::string_view, double>>(comps), give_k);
}

inline int setup(Data d) {
  int err = -1;
  set_fluid(d.modelopt, d.comp, d.pair, d.tref_c, d.pref_bar, d.n, err);
  if (err != 0) return err;
  double tc, pc;
  calc_critpoint(tc, pc, err);
  return err;
}

inline int setup(std::initializer_list<std::pair<std::string_view, double>> comps, bool give_k = true) {
  Data d = make(comps, give_k);
  return setup(d);
}

inline Sv state(double T, double P) {
  Sv s{};
  s[kT] = T;
  s[kP] = P;
  return s;
}

inline bool ok(int st) { return st == 0 || st == 28; }

}  // namespace fcx_test
