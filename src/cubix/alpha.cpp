// Stryjek-Vera alpha function: alpha = (1 + kappa (1 - sqrt Tr))^2 with the smoothed
// kappa = kappa0 + kappa1 (h + s) m, h = 1.1 - 1.2 (Tr + 0.25), s = sqrt(h^2 + 0.01),
// m = sqrt(Tr + 0.2), and its first three temperature derivatives.
#include <cmath>

#include "cubix/cubix_eos.hpp"

namespace {

using cubix::cx;

double kappa0(double w) { return 0.378893 + 1.4897153 * w - 0.17131848 * w * w + 0.0196554 * w * w * w; }

// F(Tr) = (h + s) m and its derivatives in Tr, up to order `order`.
struct FTerms {
  double f0, f1, f2, f3;
};

FTerms f_terms(double tr, int order) {
  const double h = 1.1 - 1.2 * (tr + 0.25);
  const double s = std::sqrt(h * h + 0.01);
  const double m = std::sqrt(tr + 0.2);
  const double g = h + s;  // g' = -1.2 g/s
  FTerms r{g * m, 0, 0, 0};
  if (order < 1) return r;
  const double s2 = s * s, s3 = s2 * s, m2 = m * m, m3 = m2 * m;
  const double q0 = 0.5 / m - 1.2 * m / s;  // F' = g q0
  r.f1 = g * q0;
  if (order < 2) return r;
  const double g1 = -1.2 * g / s;
  const double q1 = -0.25 / m3 - 0.6 / (m * s) - 1.44 * m * h / s3;
  r.f2 = g1 * q0 + g * q1;
  if (order < 3) return r;
  const double g2 = 1.44 * g * (s - h) / s3;
  const double s5 = s3 * s2;
  const double q2 = 0.375 / (m3 * m2) + 0.6 * (0.5 * s / m - 1.2 * m * h / s) / (m2 * s2) -
                    1.44 * (0.5 * h / (m * s3) - 1.2 * m / s3 + 3.6 * m * h * h / s5);
  r.f3 = g2 * q0 + 2 * g1 * q1 + g * q2;
  return r;
}

}  // namespace

namespace cx_k_sv_module {

double k_sv(int i, double T) {
  const auto& f = cx.fluid;
  return kappa0(f.omega[i]) + f.k1[i] * f_terms(T / f.tc[i], 0).f0;
}

double dk_sv(int i, double T) {
  const auto& f = cx.fluid;
  return f.k1[i] * f_terms(T / f.tc[i], 1).f1 / f.tc[i];
}

double d2k_sv(int i, double T) {
  const auto& f = cx.fluid;
  return f.k1[i] * f_terms(T / f.tc[i], 2).f2 / (f.tc[i] * f.tc[i]);
}

double d3k_sv(int i, double T) {
  const auto& f = cx.fluid;
  return f.k1[i] * f_terms(T / f.tc[i], 3).f3 / (f.tc[i] * f.tc[i] * f.tc[i]);
}

}  // namespace cx_k_sv_module

namespace cx_alpha_module {

// The derivative routines take Tr, kappa and the lower kappa derivatives from the
// cache of the routine of the order below, called just before at the same T.
void calc_alpha(int i, double T, double& alpha) {
  auto& c = cx.alpha;
  c.tr[i] = T / cx.fluid.tc[i];
  c.kk[i] = cx_k_sv_module::k_sv(i, T);
  const double u = 1 + c.kk[i] * (1 - std::sqrt(c.tr[i]));
  alpha = u * u;
}

void calc_dalpha_dt(int i, double T, double& dalpha) {
  auto& c = cx.alpha;
  const double tc = cx.fluid.tc[i];
  const double sq = std::sqrt(c.tr[i]);
  c.dkk_dt[i] = cx_k_sv_module::dk_sv(i, T);
  c.tr1[i] = 1 - sq;
  c.ttc[i] = tc * sq;
  const double u = 1 + c.kk[i] * c.tr1[i];
  const double u1 = c.dkk_dt[i] * c.tr1[i] - c.kk[i] / (2 * c.ttc[i]);
  dalpha = 2 * u * u1;
}

void calc_d2alpha_dt2(int i, double T, double& d2alpha) {
  auto& c = cx.alpha;
  const double tc = cx.fluid.tc[i];
  const double tr = c.tr[i];
  const double sq = 1 - c.tr1[i];
  c.d2kk_dt2[i] = cx_k_sv_module::d2k_sv(i, T);
  const double u = 1 + c.kk[i] * c.tr1[i];
  const double u1 = c.dkk_dt[i] * c.tr1[i] - c.kk[i] / (2 * tc * sq);
  const double u2 = c.d2kk_dt2[i] * c.tr1[i] - c.dkk_dt[i] / (tc * sq) + c.kk[i] / (4 * tc * tc * tr * sq);
  d2alpha = 2 * (u1 * u1 + u * u2);
}

void calc_d3alpha_dt3(int i, double T, double& d3alpha) {
  const auto& c = cx.alpha;
  const double tc = cx.fluid.tc[i];
  const double tr = c.tr[i];
  const double ttc = c.ttc[i];  // Tc sqrt(Tr)
  const double k = c.kk[i], k1 = c.dkk_dt[i], k2 = c.d2kk_dt2[i];
  const double k3 = cx_k_sv_module::d3k_sv(i, T);
  const double t1 = c.tr1[i];
  const double tc2tr15 = ttc * tc * tr;            // Tc^2 Tr^1.5
  const double tc3tr25 = ttc * tc * tc * tr * tr;  // Tc^3 Tr^2.5
  const double u = 1 + k * t1;
  const double u1 = k1 * t1 - k / (2 * ttc);
  const double u2 = k2 * t1 - k1 / ttc + k / (4 * tc2tr15);
  const double u3 = k3 * t1 - 1.5 * k2 / ttc + 0.75 * k1 / tc2tr15 - 0.375 * k / tc3tr25;
  d3alpha = 2 * (3 * u1 * u2 + u * u3);
}

}  // namespace cx_alpha_module
