// Sub-region 3 (near-critical, 350 to 590 C, 0.001314782578 to 0.008799105448
// m3/kg): the reduced Helmholtz function psi3(chi, theta) and its derivatives.
#include <cmath>

#include "common/export.hpp"
#include "common/notavail.hpp"
#include "ifc67/coefficients.hpp"
#include "ifc67/ifc67.hpp"
#include "ifc67/subregions.hpp"

namespace ifc67 {

namespace {

constexpr const double* C = coef::t3;
// 1 - theta1, theta1 the reduced temperature of 350 C; y = (1 - theta)/(1 - theta1).
constexpr double kOneMinusTheta1 = 1.0 - (350.0 + 273.15) / 647.3;
constexpr double kYRate = 1.0 / kOneMinusTheta1;  // -dy/dtheta

double v_prev = -999.0;
double t_prev = -999.0;

// The chi-function of one tau power: c1 chi + sum(n = 2..m) cn chi^(1-n) + cl ln chi,
// with its first and second chi-derivatives. `c` points at c1, `m` is the last n,
// `cl` the logarithm's coefficient.
struct G {
  double g, g1, g2;
};

inline G chi_group(const State3& s, const double* c, int m, double cl) {
  G r{c[0] * s.chi + cl * s.lnchi, c[0] + cl * s.ci[1], -cl * s.ci[2]};
  for (int n = 2; n <= m; ++n) {
    const double cn = c[n - 1];
    r.g += cn * s.ci[n - 1];
    r.g1 += (1.0 - n) * cn * s.ci[n];
    r.g2 += n * (n - 1.0) * cn * s.ci[n + 1];
  }
  return r;
}

// P = sum(j = 0..4) dj chi^-j with its chi-derivatives.
inline void chi_poly(const State3& s, const double* d, double out[3]) {
  out[0] = d[0];
  out[1] = 0.0;
  out[2] = 0.0;
  for (int j = 1; j <= 4; ++j) {
    out[0] += d[j] * s.ci[j];
    out[1] -= j * d[j] * s.ci[j + 1];
    out[2] += j * (j + 1.0) * d[j] * s.ci[j + 2];
  }
}

}  // namespace

State3 s3;
bool s3_evaluated = false;

void evaluate3(double v, double t) {
  if (v == v_prev && t == t_prev) return;
  v_prev = v;
  t_prev = t;
  pws_cu[1] = t;
  pws_cu[2] = v;
  if (v < 0.99999 * kV3min || v > 1.00001 * kV3max) report(kErrVT, v, t);
  if (t < 0.99999 * kT350 || t > 1.00001 * kT3max) report(kErrVT, v, t);

  State3& s = s3;
  s3_evaluated = true;
  const double th = (t + kT0) / kTc;
  s.th = th;
  s.tau = th - 1.0;
  s.ith = 1.0 / th;
  const double i2 = s.ith * s.ith, i4 = i2 * i2, i8 = i4 * i4, i16 = i8 * i8;
  s.th22 = i16 * i4 * i2;
  s.th23 = s.th22 * s.ith;
  const double chi = v / kVc;
  s.chi = chi;
  s.ci[0] = 1.0;
  s.ci[1] = 1.0 / chi;
  for (int n = 2; n <= 12; ++n) s.ci[n] = s.ci[n - 1] * s.ci[1];
  const double chi2 = chi * chi;
  s.chi4 = chi2 * chi2;
  s.chi5 = s.chi4 * chi;
  s.chi6 = s.chi5 * chi;
  s.lnchi = std::log(chi);
  s.near = th < 1.0 && chi < 1.0;
  const double y = (1.0 - th) / kOneMinusTheta1;
  s.y = y;
  s.y2 = y * y;
  s.y3 = s.y2 * y;
  if (y >= 0.01) {
    const double y4 = s.y2 * s.y2, y8 = y4 * y4, y16 = y8 * y8;
    s.y30 = y16 * y8 * y4 * s.y2;
    s.y31 = s.y30 * y;
  } else {
    s.y30 = 0.0;
    s.y31 = 0.0;
  }
  chi_poly(s, C + 55, s.p3);
  chi_poly(s, C + 60, s.p4);
  s.p5[0] = C[65] + chi * (C[66] + chi * C[67]);
  s.p5[1] = C[66] + 2.0 * C[67] * chi;
  s.p5[2] = 2.0 * C[67];
}

Psi3 psi3(bool second) {
  const State3& s = s3;
  Psi3 r{};
  // Groups in powers of tau: g0 + tau g1 + tau^2 g2 + tau^3 g3.
  G g0 = chi_group(s, C + 1, 11, C[12]);
  g0.g += C[0];
  const G g1 = chi_group(s, C + 13, 6, C[19]);
  const G g2 = chi_group(s, C + 20, 7, C[27]);
  const G g3 = chi_group(s, C + 28, 9, C[37]);
  const double tau = s.tau;
  r.psi = g0.g + tau * (g1.g + tau * (g2.g + tau * g3.g));
  r.c = g0.g1 + tau * (g1.g1 + tau * (g2.g1 + tau * g3.g1));
  r.t = g1.g + tau * (2.0 * g2.g + 3.0 * tau * g3.g);
  r.ct = g1.g1 + tau * (2.0 * g2.g1 + 3.0 * tau * g3.g1);
  if (second) {
    r.cc = g0.g2 + tau * (g1.g2 + tau * (g2.g2 + tau * g3.g2));
    r.tt = 2.0 * g2.g + 6.0 * tau * g3.g;
  }
  // tau theta^-23 (C4,0 + C4,1 chi^-5).
  const double a5 = C[38] + C[39] * s.ci[5];
  const double th24 = s.th23 * s.ith;
  const double w = s.th23 - 23.0 * tau * th24;  // d(tau theta^-23)/dtheta
  r.psi += tau * s.th23 * a5;
  r.c += -5.0 * C[39] * tau * s.th23 * s.ci[6];
  r.t += w * a5;
  r.ct += -5.0 * C[39] * s.ci[6] * w;
  if (second) {
    r.cc += 30.0 * C[39] * tau * s.th23 * s.ci[6] * s.ci[1];
    r.tt += (-46.0 * th24 + 552.0 * tau * th24 * s.ith) * a5;
  }
  // C5,0 theta ln theta.
  const double lnth = std::log(s.th);
  r.psi += C[40] * s.th * lnth;
  r.t += C[40] * (lnth + 1.0);
  if (second) r.tt += C[40] * s.ith;
  // chi^6 sum(n = 0..4) C6,n theta^-(n+2).
  double h = 0.0, h1 = 0.0, h2 = 0.0;
  double ip = s.ith * s.ith;  // theta^-(n+2)
  for (int n = 0; n <= 4; ++n) {
    h += C[41 + n] * ip;
    h1 -= (n + 2.0) * C[41 + n] * ip * s.ith;
    h2 += (n + 2.0) * (n + 3.0) * C[41 + n] * ip * s.ith * s.ith;
    ip *= s.ith;
  }
  r.psi += s.chi6 * h;
  r.c += 6.0 * s.chi5 * h;
  r.t += s.chi6 * h1;
  r.ct += 6.0 * s.chi5 * h1;
  if (second) {
    r.cc += 30.0 * s.chi4 * h;
    r.tt += s.chi6 * h2;
  }
  // sum(n = 0..8) C7,n tau^(n+1).
  double e = 0.0, e1 = 0.0, e2 = 0.0;
  for (int n = 8; n >= 0; --n) {
    e = e * tau + C[46 + n];
    e1 = e1 * tau + (n + 1.0) * C[46 + n];
    if (n >= 1) e2 = e2 * tau + n * (n + 1.0) * C[46 + n];
  }
  r.psi += e * tau;
  r.t += e1;
  if (second) r.tt += e2;
  // y^3 P3 + y^4 P4 + y^32 P5 near the critical point, below it in volume and temperature.
  if (s.near) {
    const double y = s.y, y4 = s.y3 * y, y32 = s.y31 * y;
    const double k = kYRate;
    r.psi += s.y3 * s.p3[0] + y4 * s.p4[0] + y32 * s.p5[0];
    r.c += s.y3 * s.p3[1] + y4 * s.p4[1] + y32 * s.p5[1];
    r.t += -k * (3.0 * s.y2 * s.p3[0] + 4.0 * s.y3 * s.p4[0] + 32.0 * s.y31 * s.p5[0]);
    r.ct += -k * (3.0 * s.y2 * s.p3[1] + 4.0 * s.y3 * s.p4[1] + 32.0 * s.y31 * s.p5[1]);
    if (second) {
      r.cc += s.y3 * s.p3[2] + y4 * s.p4[2] + y32 * s.p5[2];
      r.tt += k * k * (6.0 * y * s.p3[0] + 12.0 * s.y2 * s.p4[0] + 992.0 * s.y30 * s.p5[0]);
    }
  }
  return r;
}

double pressure3() {
  // Only the chi-derivative is needed: the searches call this most.
  const State3& s = s3;
  const double tau = s.tau;
  auto g1 = [&](const double* c, int m, double cl) {
    double r = c[0] + cl * s.ci[1];
    for (int n = 2; n <= m; ++n) r += (1.0 - n) * c[n - 1] * s.ci[n];
    return r;
  };
  double pc = g1(C + 1, 11, C[12]) + tau * (g1(C + 13, 6, C[19]) + tau * (g1(C + 20, 7, C[27]) + tau * g1(C + 28, 9, C[37])));
  pc += -5.0 * C[39] * tau * s.th23 * s.ci[6];
  double h = 0.0, ip = s.ith * s.ith;
  for (int n = 0; n <= 4; ++n) {
    h += C[41 + n] * ip;
    ip *= s.ith;
  }
  pc += 6.0 * s.chi5 * h;
  if (s.near) pc += s.y3 * s.p3[1] + s.y3 * s.y * s.p4[1] + s.y31 * s.y * s.p5[1];
  return -kPc * pc;
}

double enthalpy3() {
  const Psi3 r = psi3(false);
  return kPcVc * (r.psi - s3.th * r.t - s3.chi * r.c + kHOffset);
}

double entropy3() {
  const Psi3 r = psi3(false);
  return kPcVcTc * (-r.t - kSOffset);
}

double heat_capacity3() {
  const Psi3 r = psi3(true);
  const double th = s3.th;
  return kPcVcTc * (-th * r.tt + th * r.ct * r.ct / r.cc);
}

}  // namespace ifc67

using namespace ifc67;

ENTHALPIX_EXPORT void comt3(const double* v, const double* t) { evaluate3(*v, *t); }

ENTHALPIX_EXPORT double pws_a3(const double* v, const double* t) {
  evaluate3(*v, *t);
  return pressure3();
}

ENTHALPIX_EXPORT double pws_d3(const double* v, const double* t) {
  evaluate3(*v, *t);
  return enthalpy3();
}

ENTHALPIX_EXPORT double pws_e3(const double* v, const double* t) {
  evaluate3(*v, *t);
  return entropy3();
}

ENTHALPIX_EXPORT double pws_f3(const double* v, const double* t) {
  const double h = pws_d3(v, t);
  return h - 100.0 * pressure3() * *v;
}

ENTHALPIX_EXPORT double pws_h3(const double* v, const double* t) {
  evaluate3(*v, *t);
  return heat_capacity3();
}

// The heat capacity at the state last evaluated; nothing is evaluated before the
// first sub-region 3 evaluation, so that answers the not-available value.
ENTHALPIX_EXPORT double cp3e() {
  if (!s3_evaluated) return common::NA;
  return heat_capacity3();
}
