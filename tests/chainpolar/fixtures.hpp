#pragma once
// Synthetic fluids in the PCP-SAFT store for the term tests: three non-polar
// components (also under the simplified variant), associating components of
// 2, 3 and 0 site types, dipolar and quadrupolar components, a pair with
// correlation codes, and one component. `setup()` writes the flags, the cross
// association, the polar tables and prefactors and `del` as the library's fluid
// set-up does.
#include <cmath>
#include <vector>

#include "chainpolar/eos/terms/eos_const.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/entries/pcp_saft.hpp"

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

// Flags, cross association, polar tables and prefactors, del, with the
// library's set-up routines. The three-site rule of the set-up is left out: the
// synthetic three-site component of Fix::Assoc keeps the plain mean-rule
// energies at which the term tests were written.
inline void setup() {
  fluid_module::Store& s = store;
  for (int i = 0; i < fluid_module::kMaxComp; ++i)
    for (int j = 0; j < fluid_module::kMaxComp; ++j) s.del(i, j) = i == j ? 1 : 0;
  s.is_assoc = false;
  for (int i = 0; i < s.n; ++i) s.is_assoc = s.is_assoc || s.nhb_typ[i] != 0;
  if (s.is_assoc) pcp_saft::cross_association();
  pcp_saft::polar_setup();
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
