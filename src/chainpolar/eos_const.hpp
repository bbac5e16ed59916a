#pragma once
// Polar coefficient tables and prefactors of the fluid in the store, computed
// once per fluid by the set-up.
namespace eos_const {

// Dipole-dipole, quadrupole-quadrupole and dipole-quadrupole coefficients of the
// polar integrals J2 (pairs) and J3 (triplets) from the capped segment numbers.
void ddconst();
void qqconst();
void dqconst();
// The prefactors gamma2, gamma3 and the polar type range s..e (1-based type
// numbers: 1 dipole-dipole, 2 quadrupole-quadrupole, 3 dipole-quadrupole).
void setpolarpar();

}  // namespace eos_const
