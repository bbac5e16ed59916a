#pragma once
// The three sub-region equations of the package: evaluation steps with their
// caches and state blocks, and the property formulas on the evaluated state.
// Each evaluateN() is the step that every property routine of its sub-region
// begins with; the formulas read the state that it left.

namespace ifc67 {

// Sub-region 1 at (P, T): reduced variables, their powers and the auxiliary functions.
struct State1 {
  double th, th2, th4, th6, th7, th10, th11, th16, th17, th18, th19, th20, th21;
  double be, be2, be3, be4;
  double y, yp, r, z, z517;          // Y, dY/dtheta, Z - Y, Z, Z^(-5/17)
  double a6t8, a6t9, a6t10;          // (a6 - theta)^8, ^9, ^10
  double a7t19, a7t19sq, a8t11;      // a7 + theta^19, its square, a8 + theta^11
  double q8;                         // (A17 beta + A18 beta^2 + A19 beta^3)/(a8 + theta^11)^2
  double a10b4, w29;                 // (a10 + beta)^4, a11 beta + (a10 + beta)^-3
};

// Sub-region 2 at (P, T).
struct State2 {
  double th, be, x;
  double s[6], s1[6], s2[6];         // per power of beta (1..5): sum B X^z, sum z B X^z, sum z^2 B X^z
  double n[3], n1[3], n2[3];         // numerators of the D6, D7, D8 terms and their z-sums
  double d[3], e1[3], e2[3];         // D6, D7, D8 and their sums w c X^w, w^2 c X^w
  double bel, rr, f;                 // beta_L, R = 10 beta_L'/beta_L, (beta/beta_L)^10
  double g[7];                       // B9l X^l
};

// Sub-region 3 at (v, T).
struct State3 {
  double th, tau, ith, th22, th23;   // theta, theta - 1, 1/theta, theta^-22, theta^-23
  double chi, ci[13], chi4, chi5, chi6, lnchi;  // chi, chi^-n (n = 0..12), chi^4..chi^6, ln chi
  bool near;                         // theta < 1 and chi < 1: the terms in y apply
  double y, y2, y3, y30, y31;        // y30, y31 zero when y < 0.01
  double p3[3], p4[3], p5[3];        // P3, P4, P5 and their first and second chi-derivatives
};

// psi3 and its partial derivatives at the evaluated state.
struct Psi3 {
  double psi, c, t, cc, tt, ct;
};

extern State1 s1;
extern State2 s2;
extern State3 s3;
extern bool s3_evaluated;

void evaluate1(double p, double t);
double volume1();
double enthalpy1();
double entropy1();
double heat_capacity1();

void evaluate2(double p, double t);
double volume2();
double enthalpy2();
double entropy2();
double heat_capacity2();

void evaluate3(double v, double t);
double pressure3();
double enthalpy3();
double entropy3();
double heat_capacity3();
// psi3 and its derivatives; the second derivatives only when `second`.
Psi3 psi3(bool second);

}  // namespace ifc67
