// Ideal-gas heat capacity and the caloric properties of the cubic: enthalpy,
// entropy, internal energy, isochoric heat capacity and its temperature derivative.
#include <cmath>

#include "cubix/cubix_eos.hpp"

using cubix::cx;
using cubix::R;

namespace cx_cp0_module {

namespace {
constexpr double kW[4] = {3, 2, 1, 3};  // weights of the Planck-Einstein terms

// The fluid with this code reads its four cp0 arrays as characteristic temperatures, each divided
// by T; for the others the same arrays hold the coefficients of a cubic in T.
bool planck(int i) { return cx.fluid.fluidcode[i] == 75; }
double th(int i, int k) {
  const auto& f = cx.fluid;
  const double* c[4] = {f.cp0a, f.cp0b, f.cp0c, f.cp0d};
  return c[k][i];
}
// alpha^2 e^alpha/(e^alpha - 1)^2, written in e^-alpha so that large alpha gives 0.
double E(double al) {
  // -expm1(-al) keeps 1 - e^-al accurate when al is small, where plain subtraction would lose
  // digits. E tends to 1 for small al, but al = 0 itself gives 0/0.
  const double em = std::exp(-al), d = -std::expm1(-al);
  return al * al * em / (d * d);
}
// alpha/(e^alpha - 1) - ln(1 - e^-alpha)
double G(double al) { return al / std::expm1(al) - std::log1p(-std::exp(-al)); }
}  // namespace

double calc_cp0(int i, double T) {
  const auto& f = cx.fluid;
  if (planck(i)) {
    // The constant part is 4R. Each E runs from 0 at low T to 1 at high T, and the weights sum to
    // 9, so cp0 rises from 4R towards 13R.
    double s = 4;
    for (int k = 0; k < 4; ++k) s += kW[k] * E(th(i, k) / T);
    return R * s;
  }
  return ((f.cp0d[i] * T + f.cp0c[i]) * T + f.cp0b[i]) * T + f.cp0a[i];
}

double calc_dcp0_dt(int i, double T) {
  const auto& f = cx.fluid;
  if (planck(i)) {
    double s = 0;
    for (int k = 0; k < 4; ++k) {
      const double t = th(i, k), al = t / T;
      // The argument is al/2, not al: (1 + e^-al)/(1 - e^-al) = coth(al/2). It comes from d ln E/d
      // al = 2/al - coth(al/2), and the factor -t/T^2 below is d al/dT.
      const double coth = (1 + std::exp(-al)) / (-std::expm1(-al));
      s += kW[k] * E(al) * (-t / (T * T)) * (2 / al - coth);
    }
    return R * s;
  }
  return f.cp0b[i] + 2 * f.cp0c[i] * T + 3 * f.cp0d[i] * T * T;
}

double calc_icp0_dt(int i, double T) {
  const auto& f = cx.fluid;
  const double t0 = f.t0;
  if (planck(i)) {
    double s = 4 * (T - t0);
    for (int k = 0; k < 4; ++k) {
      const double t = th(i, k);
      // t/(e^(t/T) - 1) is the antiderivative of E(t/T) in T, so no quadrature is needed.
      // Subtracting its value at t0 makes the integral zero at T = t0, where the reference
      // enthalpy h0 applies.
      s += kW[k] * t * (1 / std::expm1(t / T) - 1 / std::expm1(t / t0));
    }
    return R * s;
  }
  return f.cp0a[i] * (T - t0) + f.cp0b[i] / 2 * (T * T - t0 * t0) + f.cp0c[i] / 3 * (T * T * T - t0 * t0 * t0) +
         f.cp0d[i] / 4 * (T * T * T * T - t0 * t0 * t0 * t0);
}

double calc_icp0_t_dt(int i, double T) {
  const auto& f = cx.fluid;
  const double t0 = f.t0;
  if (planck(i)) {
    double s = 4 * std::log(T / t0);
    for (int k = 0; k < 4; ++k) {
      const double t = th(i, k);
      // dG(t/T)/dT equals E(t/T)/T, so the difference of two G values is the exact integral of E/T
      // from t0 to T.
      s += kW[k] * (G(t / T) - G(t / t0));
    }
    return R * s;
  }
  return f.cp0a[i] * std::log(T / t0) + f.cp0b[i] * (T - t0) + f.cp0c[i] / 2 * (T * T - t0 * t0) +
         f.cp0d[i] / 3 * (T * T * T - t0 * t0 * t0);
}

double calc_cp0mix(double T) {
  double s = 0;
  // The weights come from the shared cx.fluid.z rather than from an argument, here and in the
  // three mixture sums below, and they are not normalised.
  for (int i = 0; i < cx.fluid.n; ++i) s += cx.fluid.z[i] * calc_cp0(i, T);
  return s;
}
double calc_dcp0mix_dt(double T) {
  double s = 0;
  for (int i = 0; i < cx.fluid.n; ++i) s += cx.fluid.z[i] * calc_dcp0_dt(i, T);
  return s;
}
double calc_icp0mix_dt(double T) {
  double s = 0;
  for (int i = 0; i < cx.fluid.n; ++i) s += cx.fluid.z[i] * calc_icp0_dt(i, T);
  return s;
}
double calc_icp0mix_t_dt(double T) {
  double s = 0;
  for (int i = 0; i < cx.fluid.n; ++i) s += cx.fluid.z[i] * calc_icp0_t_dt(i, T);
  return s;
}

}  // namespace cx_cp0_module

namespace {
// These are 1 + sqrt 2, sqrt 2 - 1 and their sum 2 sqrt 2. They factor the attractive denominator:
// v^2 + 2bv - b^2 = (v + c1 b)(v - c2 b), which is where the logarithm and the divisor kDiv b come
// from.
constexpr double c1 = 2.414213562373, c2 = 0.4142135623730001, kDiv = 2.828427124746;

// A value with its temperature derivative, for the exact derivative of the
// mixture heat capacity.
struct Dual {
  double v, d;
};
Dual operator+(Dual a, Dual b) { return {a.v + b.v, a.d + b.d}; }
Dual operator-(Dual a, Dual b) { return {a.v - b.v, a.d - b.d}; }
Dual operator*(Dual a, Dual b) { return {a.v * b.v, a.d * b.v + a.v * b.d}; }
Dual operator/(Dual a, Dual b) { return {a.v / b.v, (a.d * b.v - a.v * b.d) / (b.v * b.v)}; }
Dual operator*(double s, Dual a) { return {s * a.v, s * a.d}; }

// The residual part K of the mixture heat capacity, cv = cp0 - R + T K, at constant v.
template <class N>
N cvmix_k(N T, N a, N a1, N a2, N b, N b1, N b2, N L, N v) {
  // Dual has no unary minus and accepts a plain number only as the left factor of a product. Terms
  // are therefore written as (-1.0) * (...) or 2.0 * (...), so that one formula compiles for both
  // double and Dual.
  const N rt = R * T;
  const N vb = v - b;
  const N D2 = v * v + 2.0 * (b * v) - b * b;
  // b'^2 R T/(v - b)^2 enters with the sign that makes cv = (du/dT)_v.
  return (-1.0) * ((b1 * b1) * rt / (vb * vb)) - R * ((2.0 * b1 + T * b2) / vb) -
         2.0 * (a * (b1 * b1) * (b - 3.0 * v) / (D2 * D2)) +
         (2.0 * (a1 * b1 * b * v) + a * (b * (v * b2 - 2.0 * (b1 * b1)) - 2.0 * (v * (b1 * b1)))) / (D2 * (b * b)) +
         (a2 * (b * b) - b * (2.0 * (a1 * b1) + a * b2) + 2.0 * (a * (b1 * b1))) * L / (kDiv * (b * b * b));
}

}  // namespace

namespace cx_hsu {

// Properties of component 0: reference value, ideal-gas integral from t0 and departure from the
// ideal gas. The status is written only on failure, so the caller must preset it; h, s and u then
// stay unchanged.
void calc_hsu(double T, double P, double v, double a, double b, double& h, double& s, double& u, int& status) {
  const auto& f = cx.fluid;
  const double H0 = cx_cp0_module::calc_icp0_dt(0, T);
  const double S0 = cx_cp0_module::calc_icp0_t_dt(0, T);
  if (P / f.p0 <= 0) {
    status = 150;
    return;
  }
  const double lnPr = std::log(P / f.p0);
  cx_ab_module::calc_da_dt(0, T, cx.cx_hsu[0]);
  const double da = cx.cx_hsu[0];
  const double Z = P * v / (R * T), B = P * b / (R * T);
  // The common factor P/(R T) cancels, so this ratio equals (v + c1 b)/(v - c2 b). It tends to 1
  // at large v, where the logarithm and with it the attractive part of the departure vanish.
  const double r = (Z + c1 * B) / (Z - c2 * B);
  if (r <= 0) {
    status = 151;
    return;
  }
  const double L = std::log(r);
  h = f.h0 + H0 + R * T * (Z - 1) + (T * da - a) * L / (kDiv * b);
  u = h - P * v;
  // Z - B equals P(v - b)/(R T), so with positive P and T this logarithm needs v > b.
  s = f.s0 + S0 - R * lnPr + R * std::log(Z - B) + da * L / (kDiv * b);
}

void calc_hsumix(int n, const double* x, double T, double P, double v, double a, double b, double& h, double& s,
                 double& u, int& status) {
  const auto& f = cx.fluid;
  const double H0 = cx_cp0_module::calc_icp0mix_dt(T);
  const double S0 = cx_cp0_module::calc_icp0mix_t_dt(T);
  if (P / f.p0 <= 0) {
    status = 152;
    return;
  }
  const double lnPr = std::log(P / f.p0);
  // The slopes of a and b stay in cx.cx_hsumix, where calc_cvmix and calc_dcvmix_dt read them.
  // This routine must therefore run first at the same T and composition; a return with status 152
  // leaves the previous slopes in place.
  cx_ab_module::calc_dabmix_dt(n, x, T, cx.cx_hsumix[0], cx.cx_hsumix[1]);
  const double a1 = cx.cx_hsumix[0], b1 = cx.cx_hsumix[1];
  const double r = (v + c1 * b) / (v - c2 * b);
  if (r <= 0) {
    status = 153;
    return;
  }
  const double L = std::log(r), Z = P * v / (R * T);
  // F is the residual Helmholtz energy divided by R T at given T and v, and FT is its temperature
  // derivative at constant v, including the change of b with T. Enthalpy and entropy below both
  // follow from this pair.
  const double F = -std::log(1 - b / v) - a * L / (R * kDiv * T * b);
  const double FT = b1 / (v - b) - ((a1 - a / T - a * b1 / b) * L / (T * b) +
                                    (1 / (b + v / c1) - 1 / (b - v / c2)) * b1 * a / (T * b)) /
                                       (R * kDiv);
  // Ideal mixing entropy of the composition evaluated.
  double mix = 0;
  // Skipping zero fractions gives the limit x ln x = 0; evaluating it would yield 0 times minus
  // infinity, not a number. Two equal halves give 0.5 ln 2 + 0.5 ln 2 = 0.693.
  for (int i = 0; i < n; ++i)
    if (x[i] > 0) mix -= x[i] * std::log(x[i]);
  h = f.h0 + H0 + R * T * (Z - 1 - T * FT);
  // ln Z - lnPr reduces to ln(p0 v/(R T)): it converts the residual entropy from given T and v to
  // given T and P.
  s = f.s0 + S0 + R * (std::log(Z) - lnPr) - R * F - R * T * FT + R * mix;
  u = h - P * v;
}

}  // namespace cx_hsu

namespace cx_calc_cv {

double calc_cv(int i, double P, double T, double v, double b, int& status) {
  const double cp0 = cx_cp0_module::calc_cp0(i, T);
  // The second derivative of a is kept in cx.cx_cv[0], with R T, Z and B in the slots after it.
  // calc_dcv_dt takes them from there, so it must follow this call for the same component and
  // state.
  cx_ab_module::calc_d2a_dt2(i, T, cx.cx_cv[0]);
  const double rt = R * T, Z = P * v / rt, B = P * b / rt;
  const double r = (Z + c1 * B) / (Z - c2 * B);
  cx.cx_cv[1] = rt;
  cx.cx_cv[2] = Z;
  cx.cx_cv[3] = B;
  cx.cx_cv[4] = r;
  status = 0;
  return cp0 - R + cx.cx_cv[0] * T * std::log(r) / (kDiv * b);
}

double calc_dcv_dt(int i, double T, double v, double b, int& status) {
  double a3 = 0;
  cx_ab_module::calc_d3a_dt3(i, T, a3);
  const double dcp0 = cx_cp0_module::calc_dcp0_dt(i, T);
  const double dpdt = cx_calc_p::calc_dp_dt(b, v);
  const double a2 = cx.cx_cv[0], rt = cx.cx_cv[1], Z = cx.cx_cv[2], B = cx.cx_cv[3];
  const double dZ = -Z / T + v * dpdt / rt, dB = -B / T + b * dpdt / rt;
  const double N = Z + c1 * B, D = Z - c2 * B;
  const double L = std::log(N / D);
  status = 0;
  // The last term is the derivative of ln(N/D). At constant v and b, Z and B change by the same
  // relative amount, so N/D stays fixed and the term cancels to rounding.
  return dcp0 + (T * a3 + a2) * L / (kDiv * b) +
         (T * a2 / (kDiv * b)) * (D / N) * ((c1 * dB + dZ) / D - N * (dZ - c2 * dB) / (D * D));
}

double calc_cvmix(double T, double P, double v, double a, double b, int& status) {
  const auto& f = cx.fluid;
  const double cp0 = cx_cp0_module::calc_cp0mix(T);
  const double rt = R * T, Z = P * v / rt, B = P * b / rt;
  const double r = (Z + c1 * B) / (Z - c2 * B);
  cx.cx_cvmix[2] = rt;
  cx.cx_cvmix[3] = Z;
  cx.cx_cvmix[4] = B;
  cx.cx_cvmix[5] = r;
  cx_ab_module::calc_d2abmix_dt2(f.n, f.z, T, cx.cx_cvmix[0], cx.cx_cvmix[1]);
  // The first derivatives come from the earlier calc_hsumix call, the second ones from the line
  // above. Both second derivatives and the ratio r remain in cx.cx_cvmix for calc_dcvmix_dt.
  const double K = cvmix_k<double>(T, a, cx.cx_hsumix[0], cx.cx_cvmix[0], b, cx.cx_hsumix[1], cx.cx_cvmix[1],
                                   std::log(r), v);
  status = 0;
  return cp0 - R + T * K;
}

double calc_dcvmix_dt(double T, double v, double a, double b, int& status) {
  const auto& f = cx.fluid;
  const double dcp0 = cx_cp0_module::calc_dcp0mix_dt(T);
  double a3 = 0, b3 = 0;
  cx_ab_module::calc_d3abmix_dt3(f.n, f.z, T, a3, b3);
  const double a1 = cx.cx_hsumix[0], b1 = cx.cx_hsumix[1];
  const double a2 = cx.cx_cvmix[0], b2 = cx.cx_cvmix[1];
  const double r = cx.cx_cvmix[5];
  // d ln r/dT at constant v: r = (v + c1 b)/(v - c2 b) with b = b(T).
  const double dL = b1 * (c1 / (v + c1 * b) + c2 / (v - c2 * b));
  // Each quantity is paired with its next temperature derivative: T has slope 1, and v has slope 0
  // because it is held constant. L needs its slope supplied by hand, as the Dual operators include
  // no logarithm.
  const Dual K = cvmix_k<Dual>({T, 1}, {a, a1}, {a1, a2}, {a2, a3}, {b, b1}, {b1, b2}, {b2, b3}, {std::log(r), dL},
                               {v, 0});
  status = 0;
  // This is the product rule on T K; the constant -R of the heat capacity drops out.
  return dcp0 + K.v + T * K.d;
}

}  // namespace cx_calc_cv
