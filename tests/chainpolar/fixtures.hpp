#pragma once
// Synthetic fluids in the PCP-SAFT store for the term tests: three non-polar
// components (also under the simplified variant), associating components of
// 2, 3 and 0 site types, dipolar and quadrupolar components, a pair with
// correlation codes, and one component. `setup()` writes the flags, the cross
// association, the polar tables and prefactors and `del` as the library's fluid
// set-up does.
#include <cmath>
#include <vector>

#include "chainpolar/eos_const.hpp"
#include "chainpolar/fluid_module.hpp"

namespace chainpolar_test {

using fluid_module::store;

enum class Fix { NonPolar, Simp, Assoc, Dipolar, Quadrupolar, Both, Codes, Pure, PureAssoc };

inline void component(int i, double m, double sigma, double eps) {
  store.mseg[i] = m;
  store.sigma[i] = sigma;
  store.epsil[i] = eps;
  store.parat[i] = 0.12;
  store.saftpar[i] = 0;
  store.nhb_typ[i] = 0;
  store.dipole[i] = store.quapole[i] = store.polariz[i] = 0;
}

// Flags, cross association, polar tables and prefactors, del.
inline void setup() {
  fluid_module::Store& s = store;
  const int n = s.n;
  for (int i = 0; i < fluid_module::kMaxComp; ++i)
    for (int j = 0; j < fluid_module::kMaxComp; ++j) s.del(i, j) = i == j ? 1 : 0;
  s.is_assoc = false;
  for (int i = 0; i < n; ++i) s.is_assoc = s.is_assoc || s.nhb_typ[i] != 0;
  if (s.is_assoc)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        if (i == j || s.nhb_typ[i] == 0 || s.nhb_typ[j] == 0) continue;
        const double si = s.sigma[i], sj = s.sigma[j], sm = (si + sj) / 2;
        s.kap_hb(j, i) = std::sqrt(s.kap_hb(i, i) * s.kap_hb(j, j)) * std::pow(si * sj, 1.5) / (sm * sm * sm);
        for (int a = 0; a < s.nhb_typ[j]; ++a)
          for (int b = 0; b < s.nhb_typ[i]; ++b)
            if (a != b) s.eps_hb(j, i, a, b) = (s.eps_hb(j, j, a, b) + s.eps_hb(i, i, b, a)) / 2;
      }
  s.is_quapole = s.is_dipole = false;
  for (int i = 0; i < n; ++i) {
    s.is_quapole = s.is_quapole || s.quapole[i] != 0;
    s.is_dipole = s.is_dipole || s.dipole[i] != 0;
  }
  s.is_quadip = s.is_quapole && s.is_dipole;
  s.is_polar = s.is_quapole || s.is_dipole;
  if (s.is_quapole) eos_const::qqconst();
  if (s.is_dipole) eos_const::ddconst();
  if (s.is_quadip) eos_const::dqconst();
  eos_const::setpolarpar();
  for (int i = 0; i < n; ++i) {
    s.is_assoc_cmp[i] = s.nhb_typ[i] != 0;
    s.is_polar_cmp[i] = s.dipole[i] + s.quapole[i] != 0;
  }
}

inline void two_b(int i, double eps_ab, double kap) {
  store.nhb_typ[i] = 2;
  store.nhb_no(i, 0) = store.nhb_no(i, 1) = 1;
  store.eps_hb(i, i, 0, 0) = store.eps_hb(i, i, 1, 1) = 0;
  store.eps_hb(i, i, 0, 1) = store.eps_hb(i, i, 1, 0) = eps_ab;
  store.kap_hb(i, i) = kap;
}

// Puts fixture f into the store; returns its component count.
inline int load(Fix f) {
  store.is_simp = false;
  for (int i = 0; i < fluid_module::kMaxComp; ++i)
    for (int j = 0; j < fluid_module::kMaxComp; ++j) store.k_ij(i, j) = 0;
  component(0, 1.5, 3.5, 200);
  component(1, 2.3, 3.7, 230);
  component(2, 3.1, 3.9, 250);
  store.n = 3;
  switch (f) {
    case Fix::NonPolar:
      store.k_ij(0, 1) = store.k_ij(1, 0) = 0.02;
      store.k_ij(1, 2) = store.k_ij(2, 1) = -0.01;
      break;
    case Fix::Simp:
      store.is_simp = true;
      store.k_ij(0, 1) = store.k_ij(1, 0) = 0.02;
      break;
    case Fix::Assoc: {
      two_b(0, 2500, 0.035);
      store.nhb_typ[1] = 3;
      store.nhb_no(1, 0) = 1;
      store.nhb_no(1, 1) = 2;
      store.nhb_no(1, 2) = 1;
      for (int a = 0; a < 3; ++a) store.eps_hb(1, 1, a, a) = 0;
      store.eps_hb(1, 1, 0, 1) = store.eps_hb(1, 1, 1, 0) = 2000;
      store.eps_hb(1, 1, 0, 2) = store.eps_hb(1, 1, 2, 0) = 1800;
      store.eps_hb(1, 1, 1, 2) = store.eps_hb(1, 1, 2, 1) = 1500;
      store.kap_hb(1, 1) = 0.04;
      break;
    }
    case Fix::Dipolar:
      store.dipole[0] = 1.8;
      store.dipole[2] = 2.9;
      break;
    case Fix::Quadrupolar:
      store.quapole[0] = 4.4;
      store.quapole[1] = 3.1;
      break;
    case Fix::Both:
      store.dipole[0] = 1.8;
      store.quapole[1] = 4.4;
      store.dipole[2] = 2.2;
      store.quapole[2] = 3.3;
      break;
    case Fix::Codes:
      store.k_ij(0, 1) = store.k_ij(1, 0) = 1111;
      store.k_ij(0, 2) = store.k_ij(2, 0) = 2222;
      store.k_ij(1, 2) = store.k_ij(2, 1) = 0.01;
      for (int i = 0; i < 3; ++i) store.saftpar[i] = 10.0 * (i + 1);
      break;
    case Fix::Pure:
      store.n = 1;
      store.dipole[0] = 1.8;
      break;
    case Fix::PureAssoc:
      store.n = 1;
      two_b(0, 2500, 0.035);
      break;
  }
  setup();
  return store.n;
}

}  // namespace chainpolar_test
