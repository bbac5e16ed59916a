// Peng-Robinson with the Stryjek-Vera alpha function, the NRTL and van Laar
// excess Gibbs energies, the Wong-Sandler mixing rule with its temperature
// derivatives, and the volume root at (T, P).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "freecubix/freecubix.hpp"

namespace freecubix {

namespace {

double kappa0(double w) { return 0.378893 + 1.4897153 * w - 0.17131848 * w * w + 0.0196554 * w * w * w; }

}  // namespace

// The k1 term applies only below the critical temperature. At tr = 1 it would be 2 * (0.7 - 1) =
// -0.6 times k1, so kappa jumps there, but a stays continuous because calc_ab multiplies kappa by
// 1 - sqrt(tr), which is 0 at that point.
double k_sv(int i, double T) {
  const double tr = T / g.fluid.tc[i];
  double k = kappa0(g.fluid.omega[i]);
  if (tr < 1) k += g.fluid.k1[i] * (1 + std::sqrt(tr)) * (0.7 - tr);
  return k;
}

// Product rule on (1 + sqrt(tr)) * (0.7 - tr). This and the two higher orders return 0 from tr = 1
// on, where k_sv is the constant kappa0; the limit must stay the same in all four functions.
double dk_sv(int i, double T) {
  const double tc = g.fluid.tc[i], tr = T / tc;
  if (tr >= 1) return 0;
  const double sq = std::sqrt(tr);
  return g.fluid.k1[i] * (0.5 * (0.7 - tr) / (tc * sq) - (1 + sq) / tc);
}

double d2k_sv(int i, double T) {
  const double tc = g.fluid.tc[i], tr = T / tc;
  if (tr >= 1) return 0;
  const double sq = std::sqrt(tr), k1 = g.fluid.k1[i];
  return -k1 * (0.7 - tr) / (4 * tc * tc * tr * sq) - k1 / (tc * tc * sq);
}

double d3k_sv(int i, double T) {
  const double tc = g.fluid.tc[i], tr = T / tc;
  if (tr >= 1) return 0;
  const double sq = std::sqrt(tr), tc3 = tc * tc * tc;
  return g.fluid.k1[i] * (0.75 / (tc3 * tr * sq) + 0.375 * (0.7 - tr) / (tc3 * tr * tr * sq));
}

// Besides a and b this leaves tr, kappa and ac in g.a, which calc_da_dt and the higher
// pure-component derivatives read back, so it has to run first for the same component and
// temperature.
void calc_ab(int i, double T, double& a, double& b) {
  const Fluid& f = g.fluid;
  const double tr = T / f.tc[i];
  const double kappa = k_sv(i, T);
  const double ac = kAc * f.tc[i] * f.tc[i] / f.pc[i];
  g.a.tr[i] = tr;
  g.a.kappa[i] = kappa;
  g.a.ac[i] = ac;
  const double gg = 1 + kappa * (1 - std::sqrt(tr));
  a = ac * gg * gg;
  b = kB * f.tc[i] / f.pc[i];
}

J3 a_jet(int i, double T) {
  const double tc = g.fluid.tc[i];
  double a, b;
  calc_ab(i, T, a, b);
  const double tr = T / tc, sq = std::sqrt(tr), ac = g.a.ac[i];
  const double k = g.a.kappa[i], k1 = dk_sv(i, T), k2 = d2k_sv(i, T), k3 = d3k_sv(i, T);
  const double gg = 1 + k * (1 - sq);
  // g1 to g3 are the T-derivatives of gg = 1 + k * (1 - sqrt(tr)), where k itself varies with T;
  // hence the mixed terms in k1 and k2.
  const double g1 = k1 * (1 - sq) - k / (2 * tc * sq);
  const double g2 = k2 * (1 - sq) - k1 / (tc * sq) + k / (4 * tc * tc * tr * sq);
  const double g3 = k3 * (1 - sq) - 1.5 * k2 / (tc * sq) + 0.75 * k1 / (tc * tc * tr * sq) -
                    0.375 * k / (tc * tc * tc * tr * tr * sq);
  // The entries are plain derivatives, not Taylor coefficients: the second derivative of gg * gg
  // is 2 * (g1 * g1 + gg * g2), with no division by 2.
  return {a, 2 * ac * gg * g1, 2 * ac * (g1 * g1 + gg * g2), 2 * ac * (3 * g1 * g2 + gg * g3)};
}

namespace {

// G(j, i) = exp(-alfa(j, i) tau(j, i)) of the fluid's pairs, evaluated again only
// when the pair data it came from differ (the same values, bit for bit, as
// evaluating it in place).
const Mat& nrtl_g(const Fluid& f) {
  auto& c = g.nrtl;
  const int n = f.ncomp;
  // The cached n starts at -1, so the first call fills the cache. Only the first n entries of each
  // row are compared, as the rest are not used.
  bool same = c.n == n;
  const std::size_t row = sizeof(double) * (n > 0 ? n : 0);
  for (int j = 0; same && j < n; ++j)
    same = std::memcmp(c.tau[j].data(), f.tau[j].data(), row) == 0 &&
           std::memcmp(c.alfa[j].data(), f.alfa[j].data(), row) == 0;
  if (!same) {
    c.tau = f.tau;
    c.alfa = f.alfa;
    c.n = n;
    c.zero = true;
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        c.G[j][i] = std::exp(-f.alfa[j][i] * f.tau[j][i]);
        c.zero = c.zero && f.tau[j][i] == 0;
      }
  }
  return c.G;
}

}  // namespace

void calc_gert(const double* x, double& gert) {
  const Fluid& f = g.fluid;
  const int n = f.ncomp;
  if (f.modelopt == 4) {
    const Mat& G = nrtl_g(f);
    // The flag belongs to the data of the last nrtl_g call, so it may be read only after that call
    // has refreshed the cache.
    if (g.nrtl.zero) {  // every term has the factor tau: exactly 0
      gert = 0;
      return;
    }
    double sum = 0;
    for (int i = 0; i < n; ++i) {
      double num = 0, den = 0;
      for (int j = 0; j < n; ++j) {
        const double gji = G[j][i];
        num += f.tau[j][i] * gji * x[j];
        den += gji * x[j];
      }
      sum += x[i] * num / den;
    }
    gert = sum;
  } else if (f.modelopt == 5) {
    // A single component has no x2: it counts as 0.
    const double x1 = x[0], x2 = n >= 2 ? x[1] : 0;
    const double a12 = f.tau[0][1], a21 = f.tau[1][0];
    const double den = a12 * x1 + a21 * x2;
    // With both parameters 1 and 2 (a12, a21) and x1 = x2 = 0.5, den is 1.5 and gert is 0.5 / 1.5
    // = 0.333. A zero den, as when both parameters are 0, gives 0 instead of 0 / 0.
    gert = den == 0 ? 0 : a12 * a21 * x1 * x2 / den;
  }
}

void calc_lngamma(const double* x, double* lng) {
  const Fluid& f = g.fluid;
  const int n = f.ncomp;
  if (f.modelopt == 4) {
    const Mat& G = nrtl_g(f);  // G[j][i] = exp(-alfa(j,i) tau(j,i))
    if (g.nrtl.zero) {  // every term has a factor tau or a difference of two zeros: exactly 0
      std::fill(lng, lng + n, 0.0);
      return;
    }
    // The sums of every component are needed before the second loop, since each ln gamma uses
    // den[j] and num[j] of all j.
    double den[kMaxComp], num[kMaxComp];
    for (int i = 0; i < n; ++i) {
      den[i] = 0;
      num[i] = 0;
      for (int k = 0; k < n; ++k) {
        den[i] += G[k][i] * x[k];
        num[i] += x[k] * f.tau[k][i] * G[k][i];
      }
    }
    for (int i = 0; i < n; ++i) {
      double s = num[i] / den[i];
      for (int j = 0; j < n; ++j) s += x[j] * G[i][j] / den[j] * (f.tau[i][j] - num[j] / den[j]);
      lng[i] = s;
    }
  } else if (f.modelopt == 5) {
    const double x1 = x[0], x2 = n >= 2 ? x[1] : 0;
    const double a12 = f.tau[0][1], a21 = f.tau[1][0];
    const double den = a12 * x1 + a21 * x2;
    if (den == 0) {
      lng[0] = 0;
      if (n >= 2) lng[1] = 0;
    } else {
      const double t1 = a21 * x2 / den, t2 = a12 * x1 / den;
      // For a12 = 1, a21 = 2 and equal fractions, t1 is 2/3 and t2 is 1/3, so the results are
      // 0.444 and 0.222. Their mean, 0.333, equals the gert of calc_gert, a check to repeat after
      // changing either formula.
      lng[0] = a12 * t1 * t1;
      if (n >= 2) lng[1] = a21 * t2 * t2;
    }
  }
}

void calc_abmix(double T, const double* x, double& a, double& b) {
  const Fluid& f = g.fluid;
  const int n = f.ncomp;
  ABMix& m = g.abmix;
  for (int i = 0; i < n; ++i) calc_ab(i, T, m.ai[i], m.bi[i]);
  const double rt = R * T;
  if (n == 1) {
    a = m.ai[0];
    b = m.bi[0];
    // The mixing rule's sums of one component (b_m = b, a_m = a), for the
    // mixture fugacity routine.
    m.q = b - a / rt;
    m.d = a / (b * rt);
    m.gert = 0;
    return;
  }
  calc_gert(x, m.gert);
  double q = 0, d = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double kij = i == j ? 0 : f.k_ij[i][j];
      // Averages b - a / RT of the two components. The loop visits (i, j) and (j, i), so each
      // ordered pair contributes with its own k_ij.
      q += x[i] * x[j] * ((m.bi[i] + m.bi[j]) - (m.ai[i] + m.ai[j]) / rt) / 2 * (1 - kij);
    }
    d += x[i] * m.ai[i] / (m.bi[i] * rt);
  }
  // kCstar is negative, so a positive excess energy lowers d: gert = 0.1 changes it by -0.16.
  d += m.gert / kCstar;
  m.q = q;
  m.d = d;
  // Solves q = b - a / RT and d = a / (b RT) for a and b. With q = -2e-4 and d = 3, b is 1e-4 and
  // a / RT is 3e-4, whose difference gives q back.
  b = q / (1 - d);
  a = rt * q * d / (1 - d);
}

void abmix_jet(double T, const double* x, J3& am, J3& bm) {
  const Fluid& f = g.fluid;
  const int n = f.ncomp;
  // The single-component branch refreshes only ai[0] and bi[0] in g.abmix; q, d and gert keep
  // their earlier values, unlike after calc_abmix.
  if (n == 1) {
    am = a_jet(0, T);
    bm = J3(g.abmix.bi[0] = kB * f.tc[0] / f.pc[0]);
    g.abmix.ai[0] = am.v[0];
    return;
  }
  J3 ai[kMaxComp];
  for (int i = 0; i < n; ++i) {
    ai[i] = a_jet(i, T);
    g.abmix.ai[i] = ai[i].v[0];
    g.abmix.bi[i] = kB * f.tc[i] / f.pc[i];
  }
  const double* bi = g.abmix.bi.data();
  calc_gert(x, g.abmix.gert);
  const J3 u{1 / (R * T), -1 / (R * T * T), 2 / (R * T * T * T), -6 / (R * T * T * T * T)};  // 1/(RT)
  J3 q{}, d{};
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const double kij = i == j ? 0 : f.k_ij[i][j];
      const double w = x[i] * x[j] * (1 - kij) / 2;
      q = q + w * (J3(bi[i] + bi[j]) - (ai[i] + ai[j]) * u);
    }
    d = d + (x[i] / bi[i]) * (ai[i] * u);
  }
  // The excess energy enters as a constant with zero derivatives, since the pair parameters it is
  // built from do not depend on T here.
  d = d + J3(g.abmix.gert / kCstar);
  g.abmix.q = q.v[0];
  g.abmix.d = d.v[0];
  const J3 inv = recip_powers(1.0 + (-d));
  bm = q * inv;
  // J3(T, 1) is T itself with slope 1, so the factor T in a = R T q d / (1 - d) is differentiated
  // along with the rest.
  am = (R * J3(T, 1)) * q * d * inv;
}

// Takes tr, kappa and ac from g.a and uses the argument T only for dk_sv, so the last calc_ab for
// component i must have been at this T.
void calc_da_dt(int i, double T, double& dadt) {
  const double tc = g.fluid.tc[i], sq = std::sqrt(g.a.tr[i]), k = g.a.kappa[i], ac = g.a.ac[i];
  dadt = 2 * ac * (1 + k * (1 - sq)) * ((1 - sq) * dk_sv(i, T) - 0.5 * k / (tc * sq));
}

void calc_dabmix_dt(double T, const double* x, double& dadt, double& dbdt) {
  J3 am, bm;
  abmix_jet(T, x, am, bm);
  dadt = am.v[1];
  dbdt = bm.v[1];
}

// The higher orders of a pure component read T back from block `a` (Tr_i of the
// preceding calc_ab at the same temperature).
void calc_d2a_dt2(int i, double& d2adt2) { d2adt2 = a_jet(i, g.a.tr[i] * g.fluid.tc[i]).v[2]; }

void calc_d2abmix_dt2(double T, const double* x, double& d2adt2, double& d2bdt2) {
  J3 am, bm;
  abmix_jet(T, x, am, bm);
  d2adt2 = am.v[2];
  d2bdt2 = bm.v[2];
}

void calc_d3a_dt3(int i, double& d3adt3) {
  const double T = g.a.tr[i] * g.fluid.tc[i];
  d3adt3 = a_jet(i, T).v[3];
}

void calc_d3abmix_dt3(double T, const double* x, double& d3adt3, double& d3bdt3) {
  J3 am, bm;
  abmix_jet(T, x, am, bm);
  d3adt3 = am.v[3];
  d3bdt3 = bm.v[3];
}

double calc_p(double T, double v, double a, double b) { return R * T / (v - b) - a / (v * v + 2 * b * v - b * b); }

// A and B come from g.aabb, which calc_v sets before its Newton loop; any other caller has to fill
// them first.
void funczz(double Z, double& f, double& df) {
  const double A = g.aabb.a, B = g.aabb.b;
  const double c2 = B - 1, c1 = A - 2 * B - 3 * B * B, c0 = B * B * B + B * B - A * B;
  f = ((Z + c2) * Z + c1) * Z + c0;
  df = (3 * Z + 2 * c2) * Z + c1;
}

void calc_v(double a, double b, double T, double P, int phase, double& v, int& err) {
  if (P <= 0 || T <= 0) {
    err = 155;
    return;
  }
  if (phase != 0 && phase != 1) {
    err = 157;
    return;
  }
  const double rt = R * T;
  const double A = a * P / (rt * rt), B = b * P / rt;
  g.aabb.a = A;
  g.aabb.b = B;
  const double c2 = B - 1, c1 = A - 2 * B - 3 * B * B, c0 = B * B * B + B * B - A * B;
  const double q = (c2 * c2 - 3 * c1) / 9, r = (2 * c2 * c2 * c2 - 9 * c2 * c1 + 27 * c0) / 54;
  const double d = q * q * q - r * r;
  double Z;
  if (d >= 0) {
    // Three real roots. The cubic equals -2 * B * B at Z = B and A at Z = B + 1, so for positive A
    // and B the starts enclose a root: phase 0 begins at the low end for the liquid, phase 1 at
    // the high end for the vapour.
    Z = phase == 0 ? B : B + 1;
  } else {
    // One real root, so phase has no influence and both choices give the same volume. The closed
    // form only supplies the start, and Newton removes the error of the rounded exponent.
    const double s = std::pow(std::fabs(r) + std::sqrt(-d), 0.33333333333);
    Z = -sgn(r) * (s + q / s) - c2 / 3;
  }
  // Failure is assumed until a step is small enough, so running out of iterations, a step that is
  // not finite and a negative Z all end with 106.
  err = 106;
  for (int it = 0; it < 50; ++it) {
    double f, df;
    funczz(Z, f, df);
    const double step = f / df;
    if (!std::isfinite(step)) break;
    Z -= step;
    if (Z < 0) break;  // a negative root is no volume: 106
    if (std::fabs(step) < 1e-8) {
      err = 0;
      break;
    }
  }
  // Also written after 106, from the last Z, so callers must test err before using v. The early
  // returns 155 and 157 leave v untouched.
  v = Z * rt / P;
}

}  // namespace freecubix
