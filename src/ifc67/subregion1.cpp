// Sub-region 1 (compressed and saturated liquid, 0.01 to 350 C, up to 1000 bar):
// the reduced Gibbs function zeta1(theta, beta) and its derivatives.
#include <cmath>

#include "common/export.hpp"
#include "ifc67/coefficients.hpp"
#include "ifc67/ifc67.hpp"
#include "ifc67/subregions.hpp"

namespace ifc67 {

namespace {

// Computes volume, enthalpy, entropy, internal energy and heat capacity of liquid water from one
// shared set of intermediate terms. evaluate1 turns pressure and temperature into reduced values
// and stores their powers and sums in s1. The property functions take no state point and read s1,
// so evaluate1 must run before them for the same pair, as the exported wrappers do. Because s1 and
// the cached pair are plain globals, calls must not overlap between threads.
constexpr const double* A = coef::t1;  // A0..A22
// The index starts at 1: a(1) is element 23, directly after A22.
constexpr double a(int i) { return coef::t1[22 + i]; }  // a1..a12

// Cache of the last evaluated pair.
double p_prev = -999.0;
// The start value lies outside the accepted range, so the first valid pair is never taken for a
// cached one.
double t_prev = -999.0;

}  // namespace

State1 s1;

void evaluate1(double p, double t) {
  // The comparison is exact. The pair is stored before the range checks, so repeating an
  // out-of-range pair at once returns here without a second report.
  if (p == p_prev && t == t_prev) return;
  p_prev = p;
  t_prev = t;
  pws_cu[0] = p;
  pws_cu[1] = t;
  // The limits are widened by a factor of 1e-5, so that rounding at the edge is accepted: up to
  // 1000.01 bar here and 350.0035 C below. After a report the evaluation goes on with the values
  // as given.
  if (p < 0.99999 * kPmin || p > 1.00001 * kPmax) report(kErrPT, p, t);
  if (t < 0.99999 * kTmin || t > 1.00001 * kT350) report(kErrPT, p, t);

  State1& s = s1;
  const double th = (t + kT0) / kTc;
  s.th = th;
  s.th2 = th * th;
  s.th4 = s.th2 * s.th2;
  s.th6 = s.th2 * s.th4;
  s.th7 = s.th6 * th;
  s.th10 = s.th4 * s.th6;
  s.th11 = s.th10 * th;
  s.th16 = s.th10 * s.th6;
  s.th17 = s.th16 * th;
  s.th18 = s.th16 * s.th2;
  s.th19 = s.th18 * th;
  s.th20 = s.th4 * s.th16;
  s.th21 = s.th20 * th;
  const double be = p / kPc;
  s.be = be;
  s.be2 = be * be;
  s.be3 = s.be2 * be;
  s.be4 = s.be2 * s.be2;
  s.y = 1.0 - a(1) * s.th2 - a(2) / s.th6;
  // Derivative of y with respect to theta, needed by the entropy, enthalpy and heat capacity.
  s.yp = 6.0 * a(2) / s.th7 - 2.0 * a(1) * th;
  s.r = std::sqrt(a(3) * s.y * s.y - 2.0 * a(4) * th + 2.0 * a(5) * be);
  s.z = s.y + s.r;
  // The exponent is -5/17, so z * z517 in the functions below is z to the power 12/17.
  s.z517 = std::pow(s.z, -0.29411764705882354);
  const double d6 = a(6) - th;
  const double d6sq = d6 * d6;
  const double d6p4 = d6sq * d6sq;
  s.a6t8 = d6p4 * d6p4;
  s.a6t9 = s.a6t8 * d6;
  s.a6t10 = s.a6t9 * d6;
  s.a7t19 = a(7) + s.th19;
  s.a7t19sq = s.a7t19 * s.a7t19;
  s.a8t11 = a(8) + s.th11;
  // This quotient already contains the squared denominator that a theta derivative brings;
  // heat_capacity1 multiplies it out again.
  s.q8 = (A[17] * be + A[18] * s.be2 + A[19] * s.be3) / (s.a8t11 * s.a8t11);
  const double a10b = a(10) + be;
  const double a10b2 = a10b * a10b;
  s.a10b4 = a10b2 * a10b2;
  s.w29 = a(11) * be + 1.0 / (a10b2 * a10b);
}

double volume1() {
  const State1& s = s1;
  // The reduced volume is the derivative of zeta with respect to beta. That is why A17, A18 and
  // A19 appear with factors 1, 2 and 3, and terms free of beta drop out.
  const double chi = A[11] * a(5) * s.z517 + A[12] + A[13] * s.th + A[14] * s.th2 + A[15] * s.a6t10 +
                     A[16] / s.a7t19 - (A[17] + 2.0 * A[18] * s.be + 3.0 * A[19] * s.be2) / s.a8t11 -
                     A[20] * (a(9) * s.th18 + s.th20) * (a(11) - 3.0 / s.a10b4) +
                     3.0 * A[21] * (a(12) - s.th) * s.be2 + 4.0 * A[22] * s.be3 / s.th20;
  return kVc * chi;
}

double enthalpy1() {
  const State1& s = s1;
  const double th = s.th;
  // A0 theta plus the theta-polynomial sum of (2 - n) An theta^(n-1), n = 1..10. Its
  // terms reach 1e4 while the reduced enthalpy of cold water is about 1e-5: summed
  // in extended precision, so that u and s vanish at the triple point as the
  // offsets make them (to 1e-10) and not only to the rounding of the sum.
  long double poly = 0.0L;
  // Horner form from the highest power down. The factor 2 - n is zero for n = 2, so A2 never
  // enters, and the loop ends at n = 3, whose theta squared is supplied by the next line.
  for (int n = 10; n >= 3; --n) poly = poly * th + (2.0L - n) * A[n];
  poly = A[1] + poly * s.th2 + static_cast<long double>(A[0]) * th;
  const double z1217 = s.z * s.z517;
  // zeta - theta dzeta/dtheta of the A11 term.
  const double t11 = A[11] * (z1217 * ((17.0 / 29.0) * s.z - (17.0 / 12.0) * s.y) -
                              th * (s.z517 * (s.r * s.yp + a(3) * s.y * s.yp - a(4)) - (17.0 / 12.0) * z1217 * s.yp));
  // The reduced enthalpy is zeta - theta dzeta/dtheta. A term without theta, as A12 beta, stays
  // unchanged, one linear in theta, as A13 beta theta, cancels, and A14 theta squared changes
  // sign.
  const double eps = static_cast<double>(poly) + t11 +
                     s.be * (A[12] - A[14] * s.th2 + A[15] * (a(6) + 9.0 * th) * s.a6t9 +
                             A[16] * (a(7) + 20.0 * s.th19) / s.a7t19sq) -
                     s.q8 * (a(8) + 12.0 * s.th11) + A[20] * s.w29 * (17.0 * a(9) * s.th18 + 19.0 * s.th20) +
                     A[21] * a(12) * s.be3 + 21.0 * A[22] * s.be4 / s.th20;
  return kPcVc * (eps + kHOffset);
}

double entropy1() {
  const State1& s = s1;
  const double th = s.th;
  // sum of (n - 1) An theta^(n-2), n = 2..10.
  double dpoly = 0.0;
  for (int n = 10; n >= 2; --n) dpoly = dpoly * th + (n - 1.0) * A[n];
  const double z1217 = s.z * s.z517;
  const double dt11 = A[11] * (s.z517 * (s.r * s.yp + a(3) * s.y * s.yp - a(4)) - (17.0 / 12.0) * z1217 * s.yp);
  // The derivative of the A0 term is -A0 ln(theta), so theta must be positive.
  const double dzeta = -A[0] * std::log(th) + dpoly + dt11 +
                       s.be * (A[13] + 2.0 * A[14] * th - 10.0 * A[15] * s.a6t9 -
                               19.0 * A[16] * s.th18 / s.a7t19sq) +
                       11.0 * s.th10 * s.q8 - A[20] * (18.0 * a(9) * s.th17 + 20.0 * s.th19) * s.w29 -
                       A[21] * s.be3 - 20.0 * A[22] * s.be4 / s.th21;
  // Entropy is the negative theta derivative, hence the sign before dzeta.
  return kPcVcTc * (-dzeta - kSOffset);
}

double heat_capacity1() {
  const State1& s = s1;
  const double th = s.th;
  // sum of (n - 1)(n - 2) An theta^(n-3), n = 3..10.
  double d2poly = 0.0;
  for (int n = 10; n >= 3; --n) d2poly = d2poly * th + (n - 1.0) * (n - 2.0) * A[n];
  const double ypp = -2.0 * a(1) - 42.0 * a(2) / (s.th4 * s.th4);
  // From differentiating r squared: 2 r r' = 2 a3 y y' - 2 a4. The division needs a nonzero r.
  const double rp = (a(3) * s.y * s.yp - a(4)) / s.r;
  const double zp = s.yp + rp;
  const double zpp = ypp - rp * rp / s.r + a(3) * (s.yp * s.yp + s.y * ypp) / s.r;
  const double z1217 = s.z * s.z517;
  const double z2217 = s.z517 / s.z;
  const double t11 = A[11] * (-(5.0 / 17.0) * z2217 * s.r * zp * zp + s.z517 * (rp * zp + s.r * zpp - s.yp * zp) -
                              (17.0 / 12.0) * ypp * z1217);
  // Recovers the bare numerator, because the two parts of the second derivative divide it by the
  // square and the cube of a8t11.
  const double q = s.q8 * s.a8t11 * s.a8t11;
  const double d2zeta = -A[0] / th + d2poly + t11 +
                        s.be * (2.0 * A[14] + 90.0 * A[15] * s.a6t8 - 342.0 * A[16] * s.th17 / s.a7t19sq +
                                722.0 * A[16] * s.th18 * s.th18 / (s.a7t19sq * s.a7t19)) +
                        q * (110.0 * s.th7 * s.th2 / (s.a8t11 * s.a8t11) -
                             242.0 * s.th20 / (s.a8t11 * s.a8t11 * s.a8t11)) -
                        A[20] * (306.0 * a(9) * s.th16 + 380.0 * s.th18) * s.w29 +
                        420.0 * A[22] * s.be4 / (s.th21 * th);
  // The reduced heat capacity at constant pressure is -theta times the second theta derivative.
  return kPcVcTc * (-th * d2zeta);
}

}  // namespace ifc67

using namespace ifc67;

ENTHALPIX_EXPORT void comt1(const double* p, const double* t) { evaluate1(*p, *t); }

ENTHALPIX_EXPORT double pws_c1(const double* p, const double* t) {
  evaluate1(*p, *t);
  return volume1();
}

ENTHALPIX_EXPORT double pws_d1(const double* p, const double* t) {
  evaluate1(*p, *t);
  return enthalpy1();
}

ENTHALPIX_EXPORT double pws_e1(const double* p, const double* t) {
  evaluate1(*p, *t);
  return entropy1();
}

ENTHALPIX_EXPORT double pws_f1(const double* p, const double* t) {
  evaluate1(*p, *t);
  // Internal energy is h - p v, and 100 converts bar m3/kg to kJ/kg: 10 bar times 0.001 m3/kg is 1
  // kJ/kg. Both functions read the state that the line above set.
  return enthalpy1() - 100.0 * *p * volume1();
}

ENTHALPIX_EXPORT double pws_h1(const double* p, const double* t) {
  evaluate1(*p, *t);
  return heat_capacity1();
}
