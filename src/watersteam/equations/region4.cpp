// IAPWS-IF97 region 4: the saturation-pressure equation (Eq. 30) and its backward form
// (Eq. 31), and the properties of a two-phase mixture of saturated liquid and vapour.
// Up to 623.15 K the saturated phases come from regions 1 and 2 at (ps, T); above, both
// from the region-3 equation at the two volumes where p3_vt(v, T) = ps.
#include <algorithm>
#include <cmath>

#include "watersteam/if97_equations.hpp"

namespace if97 {

namespace {

const auto& n = coeffreg4.n;

}  // namespace

double upsylon4(double T) { return T + n[8] / (T - n[9]); }

double p4(double theta) {
  const double A = theta * theta + n[0] * theta + n[1];
  const double B = n[2] * theta * theta + n[3] * theta + n[4];
  const double C = n[5] * theta * theta + n[6] * theta + n[7];
  const double disc = B * B - 4.0 * A * C;
  if (!(disc >= 0.0)) return common::NA;
  const double q = 2.0 * C / (std::sqrt(disc) - B);
  const double q2 = q * q;
  return q2 * q2;
}

double beta4(double p) { return std::pow(p, 0.25); }

double t4(double beta) {
  const double E = beta * beta + n[2] * beta + n[5];
  const double F = n[0] * beta * beta + n[3] * beta + n[6];
  const double G = n[1] * beta * beta + n[4] * beta + n[7];
  const double disc1 = F * F - 4.0 * E * G;
  if (!(disc1 >= 0.0)) return common::NA;
  const double D = 2.0 * G / (-F - std::sqrt(disc1));
  const double disc2 = (n[9] + D) * (n[9] + D) - 4.0 * (n[8] + n[9] * D);
  if (!(disc2 >= 0.0)) return common::NA;
  return (n[9] + D - std::sqrt(disc2)) / 2.0;
}

double p4_t(double T) {
  if (!(T >= t_min() && T <= t_crit())) return common::NA;
  return p4(upsylon4(T));
}

double p4_top() {
  static const double ps_high = std::max(p_crit(), p4(upsylon4(t_crit())));
  return ps_high;
}

double t4_p(double p) {
  // The saturation line runs from 273.15 K to the critical point; its pressure ends
  // are taken from the equation itself (and at least the critical pressure at the
  // top), so that t4_p(p4_t(T)) is defined at both ends.
  static const double ps_low = p4(upsylon4(t_min()));
  if (!(p >= ps_low && p <= p4_top())) return common::NA;
  return t4(beta4(p));
}

double v3sat_liquid_hi(double T) { return std::min(6e-5 * T - 0.03538, v_crit()); }
double v3sat_vapour_lo(double T) { return std::max(0.14675 - 2.22e-4 * T, v_crit()); }

double v3sat_vapour_stable(double v, double T, double ps, double eps) {
  const double dv = 1e-7 * v;
  if (!(p3_vt(v + dv, T) > p3_vt(v - dv, T))) return v;
  // On the rising (unstable) branch: between this root and the vapour's p3_vt exceeds ps. The
  // search starts where it does so by more than its tolerance.
  double a = v;
  for (double step = 1e-4; step < 0.1; step *= 4.0) {
    a = v * (1.0 + step);
    if (p3_vt(a, T) - ps > std::fabs(ps) * eps) break;
  }
  double b = v_max_r3();
  return iter2(p3_vt, T, ps, a, b, eps);
}

double v3sat_liquid_stable(double v, double T, double ps, double eps) {
  const double dv = 1e-7 * v;
  if (!(p3_vt(v + dv, T) > p3_vt(v - dv, T))) return v;
  // On the rising (unstable) branch: between this root and the liquid's p3_vt falls below ps.
  // The search ends where it does so by more than its tolerance.
  double b = v;
  for (double step = 1e-4; step < 0.1; step *= 4.0) {
    b = v * (1.0 - step);
    if (ps - p3_vt(b, T) > std::fabs(ps) * eps) break;
  }
  double a = v_min_r3();
  return iter2(p3_vt, T, ps, a, b, eps);
}

namespace {

// Saturated region-3 volumes at T above 623.15 K and saturation pressure ps.
double v3_liquid(double T, double ps, double eps) {
  double a = v_min_r3();
  double b = v3sat_liquid_hi(T);
  return v3sat_liquid_stable(iter2(p3_vt, T, ps, a, b, eps), T, ps, eps);
}

double v3_vapour(double T, double ps, double eps) {
  double a = v3sat_vapour_lo(T);
  double b = v_max_r3();
  return v3sat_vapour_stable(iter2(p3_vt, T, ps, a, b, eps), T, ps, eps);
}

// y' + x (y'' - y') with the saturated phases from region 1 (y1) and 2 (y2) at (ps, T),
// or from region 3 (y3 at v, T).
template <class Y1, class Y2, class Y3>
double mixture(double x, double T, double eps, Y1 y1, Y2 y2, Y3 y3) {
  const double ps = p4_t(T);
  if (ps == common::NA) return common::NA;
  double yl;
  double yv;
  if (T <= t_max_r1()) {
    yl = y1(ps, T);
    yv = y2(ps, T);
  } else {
    yl = y3(v3_liquid(T, ps, eps), T);
    yv = y3(v3_vapour(T, ps, eps), T);
  }
  return yl + x * (yv - yl);
}

// cp and w exist only for the saturated phases themselves.
bool inside_two_phase(double x) { return x > 1e-6 && x < 0.999999; }

}  // namespace

double v4_xt(double x, double T, double eps) {
  return mixture(x, T, eps, v1_pt, v2_pt, [](double v, double) { return v; });
}

double h4_xt(double x, double T, double eps) { return mixture(x, T, eps, h1_pt, h2_pt, h3_vt); }
double u4_xt(double x, double T, double eps) { return mixture(x, T, eps, u1_pt, u2_pt, u3_vt); }
double s4_xt(double x, double T, double eps) { return mixture(x, T, eps, s1_pt, s2_pt, s3_vt); }

double cp4_xt(double x, double T, double eps) {
  if (inside_two_phase(x)) return common::NA;
  const double ps = p4_t(T);
  if (ps == common::NA) return common::NA;
  if (T <= t_max_r1()) return x <= 1e-6 ? cp1_pt(ps, T) : cp2_pt(ps, T);
  return cp3_vt(v4_xt(x, T, eps), T);
}

double w4_xt(double x, double T, double eps) {
  if (inside_two_phase(x)) return common::NA;
  const double ps = p4_t(T);
  if (ps == common::NA) return common::NA;
  if (T <= t_max_r1()) {
    if (x <= 1e-6) return w1_pt(ps, T);
    return std::sqrt(w2(ps, tau2(T)) * 461.526 * T);
  }
  const double v = v4_xt(x, T, eps);
  return std::sqrt(w3(delta3(v), tau3(T)) * 461.526 * T);
}

}  // namespace if97
