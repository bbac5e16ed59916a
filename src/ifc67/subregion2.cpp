// Sub-region 2 (superheated steam and gas, 0.01 to 800 C, up to 1000 bar): the
// reduced Gibbs function zeta2(theta, beta) and its derivatives.
#include <cmath>

#include "common/export.hpp"
#include "ifc67/coefficients.hpp"
#include "ifc67/ifc67.hpp"
#include "ifc67/subregions.hpp"

namespace ifc67 {

namespace {

// Computes volume, enthalpy, entropy, internal energy and heat capacity of steam from sums over
// powers of X = exp(b (1 - theta)). A theta derivative multiplies X^z by -b z, so evaluate2 stores
// each group of terms plain, weighted by z and weighted by z squared. The property functions
// combine these sums with powers of beta, without evaluating X again. They read the global s2, so
// evaluate2 must run first for the same pair.
constexpr const double* B = coef::t2;
constexpr double kB0 = B[0];
constexpr double kB01 = B[1], kB02 = B[2], kB03 = B[3], kB04 = B[4], kB05 = B[5];
constexpr double kb = B[24];
constexpr double kb61 = B[25], kb71 = B[26], kb81 = B[27], kb82 = B[28];
constexpr const double* B9 = B + 29;
// lambda b of the B9 sum as the enthalpy formula carries them (10 digits).
constexpr double kLambdaB10[7] = {0.0, kb, 1.526666667, 2.29, 3.053333333, 3.816666667, 4.58};

// This cache is separate from the one of sub-region 1 despite the equal names, so alternating
// between the regions does not discard either state.
double p_prev = -999.0;
double t_prev = -999.0;

// Adds coefficient c times X^z to the sums of one group.
inline void add(double& s, double& s1, double& s2, double c, double xz, double z) {
  // For c = 2 and z = 3 the three sums grow by 2 X^3, 6 X^3 and 18 X^3. The caller must pass an xz
  // that matches z, since nothing here checks it.
  const double v = c * xz;
  s += v;
  s1 += z * v;
  s2 += z * z * v;
}

}  // namespace

State2 s2;

void evaluate2(double p, double t) {
  // As the pair is stored before the range checks, an immediate repeat of a pair out of range is
  // not reported again.
  if (p == p_prev && t == t_prev) return;
  p_prev = p;
  t_prev = t;
  pws_cu[0] = p;
  pws_cu[1] = t;
  if (p < 0.99999 * kPmin || p > 1.00001 * kPmax) report(kErrPT, p, t);
  if (t < 0.99999 * kTmin || t > 1.00001 * kT2max) report(kErrPT, p, t);

  State2& s = s2;
  const double th = (t + kT0) / kTc;
  const double be = p / kPc;
  s.th = th;
  s.be = be;
  // X is 1 at the critical temperature, larger below it and smaller above it.
  const double x = std::exp(kb * (1.0 - th));
  s.x = x;
  const double x2 = x * x, x3 = x2 * x, x4 = x2 * x2, x5 = x4 * x, x6 = x3 * x3, x8 = x4 * x4;
  const double x10 = x8 * x2, x11 = x10 * x, x12 = x6 * x6, x13 = x12 * x, x14 = x12 * x2;
  const double x18 = x14 * x4, x19 = x18 * x, x24 = x12 * x12, x25 = x24 * x, x27 = x24 * x3;
  const double x28 = x24 * x4, x32 = x24 * x8, x54 = x27 * x27;
  // s2 keeps its values between calls, so the sums must be cleared before add accumulates into
  // them. The index is the power of beta, and slot 0 stays zero.
  for (int m = 0; m < 6; ++m) s.s[m] = s.s1[m] = s.s2[m] = 0.0;
  add(s.s[1], s.s1[1], s.s2[1], B[6], x13, 13);
  add(s.s[1], s.s1[1], s.s2[1], B[7], x3, 3);
  add(s.s[2], s.s1[2], s.s2[2], B[8], x18, 18);
  add(s.s[2], s.s1[2], s.s2[2], B[9], x2, 2);
  add(s.s[2], s.s1[2], s.s2[2], B[10], x, 1);
  add(s.s[3], s.s1[3], s.s2[3], B[11], x18, 18);
  add(s.s[3], s.s1[3], s.s2[3], B[12], x10, 10);
  add(s.s[4], s.s1[4], s.s2[4], B[13], x25, 25);
  add(s.s[4], s.s1[4], s.s2[4], B[14], x14, 14);
  add(s.s[5], s.s1[5], s.s2[5], B[15], x32, 32);
  add(s.s[5], s.s1[5], s.s2[5], B[16], x28, 28);
  add(s.s[5], s.s1[5], s.s2[5], B[17], x24, 24);
  for (int k = 0; k < 3; ++k) s.n[k] = s.n1[k] = s.n2[k] = s.e1[k] = s.e2[k] = 0.0;
  add(s.n[0], s.n1[0], s.n2[0], B[18], x12, 12);
  add(s.n[0], s.n1[0], s.n2[0], B[19], x11, 11);
  add(s.n[1], s.n1[1], s.n2[1], B[20], x24, 24);
  add(s.n[1], s.n1[1], s.n2[1], B[21], x18, 18);
  add(s.n[2], s.n1[2], s.n2[2], B[22], x24, 24);
  add(s.n[2], s.n1[2], s.n2[2], B[23], x14, 14);
  const double ib = 1.0 / be, ib2 = ib * ib, ib4 = ib2 * ib2;
  // The power of beta goes into the denominator only, not into e1 or e2, because it does not
  // depend on theta.
  s.d[0] = ib4;
  add(s.d[0], s.e1[0], s.e2[0], kb61, x14, 14);
  s.d[1] = ib4 * ib;
  add(s.d[1], s.e1[1], s.e2[1], kb71, x19, 19);
  s.d[2] = ib4 * ib2;
  add(s.d[2], s.e1[2], s.e2[2], kb81, x54, 54);
  add(s.d[2], s.e1[2], s.e2[2], kb82, x27, 27);
  s.bel = kL0 + th * (kL1 + kL2 * th);
  // Ten times the logarithmic slope of the boundary line. The theta derivative of (beta / bel)^10
  // is -rr times that power.
  s.rr = 10.0 * (kL1 + k2L2 * th) / s.bel;
  const double q = be / s.bel, q2 = q * q, q4 = q2 * q2, q8 = q4 * q4;
  // The tenth power of beta / bel is 1 on the boundary line and fades quickly below it: a ratio of
  // 0.5 gives about 0.001.
  s.f = q8 * q2;
  const double xl[7] = {1.0, x, x2, x3, x4, x5, x6};
  for (int l = 0; l < 7; ++l) s.g[l] = B9[l] * xl[l];
}

double volume2() {
  const State2& s = s2;
  const double be = s.be;
  // Ideal-gas part, to which the remaining terms are corrections that matter less as the pressure
  // falls.
  double chi = kI1 * s.th / be;
  double bp = 1.0;  // beta^(mu-1)
  for (int m = 1; m <= 5; ++m) {
    chi -= m * bp * s.s[m];
    bp *= be;
  }
  // bp is beta^5 here.
  chi -= 4.0 * s.n[0] / (bp * s.d[0] * s.d[0]);
  // The term is -N/D with D starting at beta^-5. Differentiating D by beta gives the factor 5 and
  // beta^-6, and bp * be supplies that sixth power.
  chi -= 5.0 * s.n[1] / (bp * be * s.d[1] * s.d[1]);
  chi -= 6.0 * s.n[2] / (bp * be * be * s.d[2] * s.d[2]);
  double g = 0.0;
  for (int l = 0; l < 7; ++l) g += s.g[l];
  // The factor 11 comes from differentiating beta times beta^10.
  chi += 11.0 * s.f * g;
  return kVc * chi;
}

double enthalpy2() {
  const State2& s = s2;
  const double th = s.th, bth = kb * th;
  // Terms linear in theta cancel in zeta - theta dzeta/dtheta, which is why neither B02 nor the
  // logarithm of beta appears here.
  double eps = kB0 * th + kB01 - th * th * (kB03 + th * (2.0 * kB04 + 3.0 * kB05 * th));
  double bp = 1.0;
  for (int m = 1; m <= 5; ++m) {
    bp *= s.be;
    eps -= bp * (s.s[m] + bth * s.s1[m]);
  }
  for (int k = 0; k < 3; ++k) {
    // Ratio of the weighted to the plain denominator, for the quotient rule in the next line.
    const double sk = (s.e1[k]) / s.d[k];
    eps -= (s.n[k] + bth * (s.n1[k] - sk * s.n[k])) / s.d[k];
  }
  double g = 0.0;
  for (int l = 0; l < 7; ++l) g += s.g[l] * (1.0 + (kLambdaB10[l] + s.rr) * th);
  eps += s.be * s.f * g;
  return kPcVc * (eps + kHOffset);
}

double entropy2() {
  const State2& s = s2;
  const double th = s.th;
  // The logarithms need positive theta and beta. Entropy rises as beta falls through the last
  // term.
  double sig = kB0 * std::log(th) - kB02 - th * (2.0 * kB03 + th * (3.0 * kB04 + 4.0 * kB05 * th)) - kI1 * std::log(s.be);
  double sum = 0.0;
  double bp = 1.0;
  for (int m = 1; m <= 5; ++m) {
    bp *= s.be;
    sum += bp * s.s1[m];
  }
  for (int k = 0; k < 3; ++k) sum += (s.n1[k] - s.e1[k] / s.d[k] * s.n[k]) / s.d[k];
  // The factor b, common to the theta derivatives of all powers of X, is applied once here.
  sig -= kb * sum;
  double g = 0.0;
  for (int l = 0; l < 7; ++l) g += (l * kb + s.rr) * s.g[l];
  sig += s.be * s.f * g;
  return kPcVcTc * (sig - kSOffset);
}

double heat_capacity2() {
  const State2& s = s2;
  const double th = s.th, b2 = kb * kb;
  double zz = -kB0 / th + 2.0 * kB03 + th * (6.0 * kB04 + 12.0 * kB05 * th);
  double bp = 1.0;
  for (int m = 1; m <= 5; ++m) {
    bp *= s.be;
    zz -= b2 * bp * s.s2[m];
  }
  for (int k = 0; k < 3; ++k) {
    const double d = s.d[k];
    // Second derivative of -N/D by the quotient rule. Two derivatives give b squared, so the minus
    // signs of the single ones vanish.
    zz += b2 * (-s.n2[k] / d + (2.0 * s.n1[k] * s.e1[k] + s.n[k] * s.e2[k]) / (d * d) -
                2.0 * s.n[k] * s.e1[k] * s.e1[k] / (d * d * d));
  }
  double g = 0.0, g1 = 0.0, g2 = 0.0;
  for (int l = 0; l < 7; ++l) {
    g += s.g[l];
    g1 += l * s.g[l];
    g2 += l * l * s.g[l];
  }
  // The slope of rr is 20 kL2 / bel - rr^2 / 10, and rr^2 minus that slope gives the factor 1.1
  // and the subtracted term. The g1 part is the mixed derivative of the boundary factor and X.
  zz += s.be * s.f * ((1.1 * s.rr * s.rr - 20.0 * kL2 / s.bel) * g + 2.0 * s.rr * kb * g1 + b2 * g2);
  return kPcVcTc * (-th * zz);
}

}  // namespace ifc67

using namespace ifc67;

ENTHALPIX_EXPORT void comt2(const double* p, const double* t) { evaluate2(*p, *t); }

ENTHALPIX_EXPORT double pws_c2(const double* p, const double* t) {
  evaluate2(*p, *t);
  return volume2();
}

ENTHALPIX_EXPORT double pws_d2(const double* p, const double* t) {
  evaluate2(*p, *t);
  return enthalpy2();
}

ENTHALPIX_EXPORT double pws_e2(const double* p, const double* t) {
  evaluate2(*p, *t);
  return entropy2();
}

ENTHALPIX_EXPORT double pws_f2(const double* p, const double* t) {
  evaluate2(*p, *t);
  // The pressure is in bar, so 100 bar times 0.02 m3/kg takes 200 kJ/kg off the enthalpy.
  return enthalpy2() - 100.0 * *p * volume2();
}

ENTHALPIX_EXPORT double pws_h2(const double* p, const double* t) {
  evaluate2(*p, *t);
  return heat_capacity2();
}
