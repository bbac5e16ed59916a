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

// One coefficient u0 + u1 f1 + u2 f2 of the published tables at effective
// segment number m: type 0 dipole-dipole, 1 quadrupole-quadrupole, 2 dipole-
// quadrupole; kind 0 the a-, 1 the b-, 2 the c-coefficients; order 0..4 (0
// where a table has no entry).
double polar_coefficient(int type, int kind, int order, double m);

}  // namespace eos_const
