// Enthalpy, entropy and internal energy at a solved state, the heat capacities,
// dcv/dT and the pressure derivatives. The residual part comes from the reduced
// residual Helmholtz energy F(T, v) = A_res/(RT) of the cubic, whose T-derivatives
// at constant v are formed exactly (a and b of a mixture depend on T):
//   u_res = -R T^2 F_T, cv_res = -R (2 T F_T + T^2 F_TT).
#include <cmath>

#include "freecubix/freecubix.hpp"

namespace freecubix {

namespace {

// Weights of the four Einstein terms. They sum to 9, so with the constant 4 in cp0 the heat
// capacity tends to 13 R once T is far above all four temperatures.
constexpr double kOscG[4] = {3, 2, 1, 3};

bool oscillator(int i) { return g.fluid.fluidcode[i] == 75; }
// For oscillator fluids the cp0a to cp0d slots hold characteristic temperatures instead of
// polynomial coefficients, so theta/T is dimensionless.
double theta(int i, int k) {
  const Fluid& f = g.fluid;
  return k == 0 ? f.cp0a[i] : k == 1 ? f.cp0b[i] : k == 2 ? f.cp0c[i] : f.cp0d[i];
}
// Einstein function and its two integrals (over T and over T/T).
double einstein(double al) {
  // expm1 keeps e^al - 1 accurate when T is much larger than theta. E(1) is about 0.921, and E
  // tends to 1 as al goes to 0.
  const double e = std::exp(al), em1 = std::expm1(al);
  return al * al * e / (em1 * em1);
}
double osc_s(double al) { return al / std::expm1(al) - std::log(-std::expm1(-al)); }

// F, P and dP/dv as functions of T at constant v.
struct Resid {
  J3 F, P, dpdv;
};
// Seeding T with derivative 1 and wrapping v as a constant makes every jet slot a derivative at
// constant v; v[n] is the plain n-th derivative, without a 1/n! factor. The logarithm in F needs v
// > b.
Resid residual(double T, double v, const J3& a, const J3& b) {
  const J3 t(T, 1);
  const J3 e = J3(v * v) + 2 * v * b - b * b;
  const J3 vmb = J3(v) - b;
  const J3 L = log((J3(v) + kSqrt2p1 * b) / (J3(v) - kSqrt2m1 * b));
  Resid r;
  r.F = -log(J3(1) - (1 / v) * b) - a * L / ((k2Sqrt2 * R) * b * t);
  r.P = R * t / vmb - a / e;
  r.dpdv = -(R * t) / (vmb * vmb) + 2.0 * a * (J3(v) + b) / (e * e);
  return r;
}

const TJets& pure_jets(int i, double T, double a) {
  // Keyed on T and the value of a, so derivatives are rebuilt only when the state changes. The
  // negated equality also forces a rebuild when a stored or passed number is NaN. b is a constant
  // jet here, with zero T-derivatives.
  if (!(g.hsu.T == T && g.hsu.a.v[0] == a)) {
    g.hsu.T = T;
    g.hsu.a = a_jet(i, T);
    g.hsu.b = J3(kB * g.fluid.tc[i] / g.fluid.pc[i]);
  }
  return g.hsu;
}
const TJets& mix_jets(double T, double a, double b, const double* x) {
  // The composition enters the key only through a and b, which must therefore be the values
  // belonging to x at T.
  if (!(g.hsumix.T == T && g.hsumix.a.v[0] == a && g.hsumix.b.v[0] == b)) {
    g.hsumix.T = T;
    abmix_jet(T, x, g.hsumix.a, g.hsumix.b);
  }
  return g.hsumix;
}

}  // namespace

double cp0(int i, double T) {
  const Fluid& f = g.fluid;
  if (oscillator(i)) {
    double c = 4;
    for (int k = 0; k < 4; ++k) c += kOscG[k] * einstein(theta(i, k) / T);
    return R * c;
  }
  return f.cp0a[i] + T * (f.cp0b[i] + T * (f.cp0c[i] + T * f.cp0d[i]));
}

double dcp0_dt(int i, double T) {
  const Fluid& f = g.fluid;
  if (oscillator(i)) {
    // dE/dT = -(alpha/T) dE/dalpha, dE/dalpha = E (2/alpha - (e^alpha + 1)/(e^alpha - 1))
    double d = 0;
    for (int k = 0; k < 4; ++k) {
      const double al = theta(i, k) / T;
      // A zero temperature makes E constant at its limit 1, so its slope is 0; skipping it avoids
      // dividing by al.
      if (al == 0) continue;
      const double dEda = einstein(al) * (2 / al - (std::exp(al) + 1) / std::expm1(al));
      d += kOscG[k] * (-al / T) * dEda;
    }
    return R * d;
  }
  return f.cp0b[i] + T * (2 * f.cp0c[i] + 3 * T * f.cp0d[i]);
}

// Integrates cp0 dT and cp0/T dT from t0 to T, so both results are 0 at T = t0. The callers add h0
// and s0.
void ideal_hs(int i, double T, double& h, double& s) {
  const Fluid& f = g.fluid;
  const double T0 = f.t0;
  if (oscillator(i)) {
    double hh = 4 * (T - T0), ss = 4 * std::log(T / T0);
    for (int k = 0; k < 4; ++k) {
      const double th = theta(i, k), al = th / T, al0 = th / T0;
      hh += kOscG[k] * th * (1 / std::expm1(al) - 1 / std::expm1(al0));
      ss += kOscG[k] * (osc_s(al) - osc_s(al0));
    }
    h = R * hh;
    s = R * ss;
    return;
  }
  const double a = f.cp0a[i], b = f.cp0b[i], c = f.cp0c[i], d = f.cp0d[i];
  h = a * (T - T0) + b / 2 * (T * T - T0 * T0) + c / 3 * (T * T * T - T0 * T0 * T0) +
      d / 4 * (T * T * T * T - T0 * T0 * T0 * T0);
  s = a * std::log(T / T0) + b * (T - T0) + c / 2 * (T * T - T0 * T0) + d / 3 * (T * T * T - T0 * T0 * T0);
}

// P and v must belong to the same solved state. On failure err is set and h, s and u stay
// unwritten; on success err is left untouched, so the caller has to clear it first.
void calc_hsu(int i, double T, double P, double v, double a, double b, double& h, double& s, double& u, int& err) {
  const Fluid& f = g.fluid;
  double hig, sig;
  ideal_hs(i, T, hig, sig);
  if (!(P / f.p0 > 0)) {
    err = 150;
    return;
  }
  const TJets& j = pure_jets(i, T, a);
  const double rt = R * T, B = b * P / rt, Z = P * v / rt;
  const double ratio = (Z + kSqrt2p1 * B) / (Z - kSqrt2m1 * B);
  if (!(ratio > 0)) {
    err = 151;
    return;
  }
  const double L = std::log(ratio);
  h = hig + f.h0 + rt * (Z - 1) + (T * j.a.v[1] - a) * L / (k2Sqrt2 * b);
  s = sig + f.s0 + j.a.v[1] * L / (k2Sqrt2 * b) + R * (std::log(Z - B) - std::log(P / f.p0));
  u = h - P * v;
}

void calc_hsumix(double T, double P, double v, double a, double b, const double* x, double& h, double& s, double& u,
                 int& err) {
  const Fluid& f = g.fluid;
  double hig = 0, sig = 0, smix = 0;
  for (int i = 0; i < f.ncomp; ++i) {
    double hi, si;
    ideal_hs(i, T, hi, si);
    hig += x[i] * hi;
    sig += x[i] * si;
    // The test skips absent components, whose term has limit 0 but would evaluate as 0 times minus
    // infinity. An equimolar binary gives R ln 2, about 0.693 R.
    if (x[i] > 0) smix -= R * x[i] * std::log(x[i]);  // ideal mixing entropy
  }
  if (!(P / f.p0 > 0)) {
    err = 152;
    return;
  }
  const double rt = R * T, B = b * P / rt, Z = P * v / rt;
  if (!((Z + kSqrt2p1 * B) / (Z - kSqrt2m1 * B) > 0)) {
    err = 153;
    return;
  }
  (void)a;  // a_m(T) and b_m(T) are taken with their derivatives for x
  // Refilled on every call that passes the checks, so the mixture pressure derivatives below can
  // read these jets afterwards.
  g.hsumix.T = T;
  abmix_jet(T, x, g.hsumix.a, g.hsumix.b);
  const Resid r = residual(T, v, g.hsumix.a, g.hsumix.b);
  h = hig + f.h0 + rt * ((Z - 1) - T * r.F.v[1]);
  // F is taken relative to the ideal gas at the same T and v; R ln Z moves that reference to the
  // same P.
  s = sig + f.s0 - R * (T * r.F.v[1] + r.F.v[0]) + R * (std::log(Z) - std::log(P / f.p0)) + smix;
  u = h - P * v;
}

double fcxx_calc_cv(int i, double P, double T, double v, double b, int& err) {
  (void)P;
  // If g.hsu already holds this T, its own a is passed back and the jets are reused whatever i is,
  // so they must come from the same component.
  const TJets& j = pure_jets(i, T, g.hsu.T == T ? g.hsu.a.v[0] : a_jet(i, T).v[0]);
  const double L = std::log((v + kSqrt2p1 * b) / (v - kSqrt2m1 * b));
  err = 0;
  // With b constant, 2T F_T + T^2 F_TT reduces to a term in T a'' alone; a and a' cancel.
  return cp0(i, T) - R + T * j.a.v[2] * L / (k2Sqrt2 * b);
}

double fcxx_calc_cvmix(double T, double P, double v, double a, double b, const double* x, int& err) {
  (void)P;
  const TJets& j = mix_jets(T, a, b, x);
  const Resid r = residual(T, v, j.a, j.b);
  // Subtracting R once turns the mole-fraction sum of cp0 into the ideal cv, which relies on x
  // summing to 1.
  double cv0 = -R;
  for (int i = 0; i < g.fluid.ncomp; ++i) cv0 += x[i] * cp0(i, T);
  err = 0;
  return cv0 - R * (2 * T * r.F.v[1] + T * T * r.F.v[2]);
}

// For an ideal gas, dpdt = R/v and dpdv = -RT/v^2 give cv + R. The result diverges as dpdv
// approaches 0, as at the critical point.
double calc_cp(double T, double cv, double dpdt, double dpdv) { return cv - T * dpdt * dpdt / dpdv; }

double fcxx_calc_dcv_dt(int i, double T, double v, double b, int& err) {
  const TJets& j = pure_jets(i, T, g.hsu.T == T ? g.hsu.a.v[0] : a_jet(i, T).v[0]);
  const double L = std::log((v + kSqrt2p1 * b) / (v - kSqrt2m1 * b));
  err = 0;
  // Differentiating T a'' gives a'' + T a''', which is why the jets carry a third derivative.
  return dcp0_dt(i, T) + (j.a.v[2] + T * j.a.v[3]) * L / (k2Sqrt2 * b);
}

double fcxx_calc_dcvmix_dt(double T, double v, double a, double b, const double* x, int& err) {
  const TJets& j = mix_jets(T, a, b, x);
  const Resid r = residual(T, v, j.a, j.b);
  double d0 = 0;
  for (int i = 0; i < g.fluid.ncomp; ++i) d0 += x[i] * dcp0_dt(i, T);
  err = 0;
  return d0 - R * (2 * r.F.v[1] + 4 * T * r.F.v[2] + T * T * r.F.v[3]);
}

// Takes no T: a' comes from g.hsu, so calc_hsu or fcxx_calc_cv must have filled it for this
// component and temperature.
double calc_dp_dt(double b, double v) {
  const double e = v * v + 2 * b * v - b * b;
  return R / (v - b) - g.hsu.a.v[1] / e;
}

// The repulsive term is linear in T and drops out, leaving only a''.
double calc_d2p_dt2(double b, double v) { return -g.hsu.a.v[2] / (v * v + 2 * b * v - b * b); }

// The jets in g.hsumix supply a and b with their T-derivatives, so they must have been filled at
// this same T and composition beforehand.
double calc_dp_dtmix(double a, double b, double T, double v) {
  (void)a;
  (void)b;
  return residual(T, v, g.hsumix.a, g.hsumix.b).P.v[1];
}

double calc_d2p_dt2mix(double a, double b, double T, double v) {
  (void)a;
  (void)b;
  return residual(T, v, g.hsumix.a, g.hsumix.b).P.v[2];
}

// Uses only its arguments, so it serves pure and mixture values of a and b alike, without any
// cached state.
double calc_dp_dv(double a, double b, double T, double v) {
  const double e = v * v + 2 * b * v - b * b;
  return -R * T / ((v - b) * (v - b)) + 2 * a * (v + b) / (e * e);
}

double calc_d2p_dv2(double a, double b, double T, double v) {
  const double e = v * v + 2 * b * v - b * b, vmb = v - b;
  return 2 * R * T / (vmb * vmb * vmb) + 2 * a / (e * e) - 8 * a * (v + b) * (v + b) / (e * e * e);
}

double calc_d2p_dvdt(double b, double v) {
  const double e = v * v + 2 * b * v - b * b;
  return -R / ((v - b) * (v - b)) + 2 * g.hsu.a.v[1] * (v + b) / (e * e);
}

double calc_d2p_dvdtmix(double a, double b, double T, double v) {
  (void)a;
  (void)b;
  return residual(T, v, g.hsumix.a, g.hsumix.b).dpdv.v[1];
}

}  // namespace freecubix
