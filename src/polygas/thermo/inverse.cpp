// Inverse state functions: T at given v, v at given T, and (T, v) from two properties,
// by Newton's method on the model functions.
#include <algorithm>
#include <cmath>

#include "common/notavail.hpp"
#include "polygas/thermo/gas_properties.hpp"
#include "polygas/thermo/ideal_specific_heat.hpp"
#include "polygas/thermo/thermodynamics.hpp"

namespace thermodynamics {

namespace {

using gas_properties::gas;
namespace ish = ideal_specific_heat;

// The limit applies to the residual itself, not to the step in x, and it is absolute, so it
// carries the units of whatever each solver drives to zero, for instance c squared in t__c_v.
constexpr double tolerance = 1e-9;
constexpr int max_steps = 50;

// A missing model is reported through the shared status text, and each solver then returns
// common::NA before it touches a model function. Success leaves the status text as it was, so an
// earlier failure stays visible.
bool model_selected(const char* failure) {
  if (state.gas_type >= 1 && state.gas_type <= 8) return true;
  ish::state.errmsg = failure;
  return false;
}

// Newton on residual(x) = 0 with x kept at or above `bound` before each evaluation.
// The converged value is bounded; after 50 steps the last (unbounded) step is returned
// with the failure text.
template <class Res, class Der>
double newton_1d(double x, double bound, Res&& residual, Der&& derivative, const char* failure) {
  int counter = 1;
  for (;;) {
    // The bound is applied before the evaluation because a Newton step may overshoot to a T or v
    // where the model is undefined. An overshoot restarts from the bound itself.
    x = std::max(x, bound);
    const double r = residual(x);
    if (std::fabs(r) < tolerance) return x;
    // The residual must run before the derivative at the same x: v__p_t's derivative only hands
    // back the value its residual stored.
    const double d = derivative(x);
    ++counter;
    x -= r / d;
    if (counter > max_steps) {
      ish::state.errmsg = failure;
      return x;
    }
  }
}

// Newton on (F1, F2)(T, v) = 0; `system` fills the residuals and the Jacobian (rows the
// residuals, columns T and v). Returns v.
template <class Sys>
double newton_2d(double T, double v, Sys&& system, const char* failure) {
  int counter = 1;
  for (;;) {
    v = std::max(v, state.vmin);
    T = std::max(T, state.tmin);
    double F1 = 0.0, F2 = 0.0;
    lin_algebra::Mat2 J;
    system(T, v, F1, F2, J);
    // Both residuals must meet the tolerance at the same bounded point. The matching T is dropped,
    // but a call such as t__p_v with the returned v can recover it.
    if (std::max(std::fabs(F1), std::fabs(F2)) < tolerance) return v;
    const lin_algebra::Mat2 Ji = lin_algebra::inverse(J);
    // The inversion reports failure through its own status, so it is checked before Ji is used.
    // The search then ends at the current bounded v.
    if (!lin_algebra::linalg_ok()) {
      ish::state.errmsg = failure;
      return v;
    }
    // Subtracts the inverse Jacobian times (F1, F2). F1, F2 and Ji all belong to the old point, so
    // changing T first does not affect the step in v.
    T -= Ji.a11 * F1 + Ji.a12 * F2;
    v -= Ji.a21 * F1 + Ji.a22 * F2;
    ++counter;
    // The counter starts at 1 and reaches 51 after the 50th step, the same limit as in newton_1d.
    if (counter >= 51) {
      ish::state.errmsg = failure;
      return v;
    }
  }
}

}  // namespace

double t__e_v(double e, double v, std::optional<double> t_start) {
  const char* failure = "ERROR: in T__e_v";
  if (!model_selected(failure)) return common::NA;
  // The start treats the gas as ideal with constant heat capacity, e = e_0 + cv_ref T. With e -
  // e_0 = 3 and cv_ref = 2.5 it is 1.2; an e below e_0 gives a negative start, which newton_1d
  // lifts to tmin.
  const double T0 = t_start ? *t_start : (e - gas.e_0) / gas.cv_ref;
  return newton_1d(
      T0, state.tmin, [&](double T) { return e__t_v(T, v) - e; }, [&](double T) { return de__dt_dv(T, v)[0]; },
      failure);
}

double t__h_v(double h, double v, std::optional<double> t_start) {
  const char* failure = "ERROR: in T__h_v";
  if (!model_selected(failure)) return common::NA;
  // In reduced form an ideal gas has p v = T, so h - e_0 = (cv_ref + 1) T.
  const double T0 = t_start ? *t_start : (h - gas.e_0) / (gas.cv_ref + 1.0);
  return newton_1d(
      T0, state.tmin, [&](double T) { return e__t_v(T, v) - h + v * p__t_v(T, v); },
      [&](double T) { return v * dp__dt_dv(T, v)[0] + de__dt_dv(T, v)[0]; }, failure);
}

double t__s_v(double s, double v, std::optional<double> t_start) {
  const char* failure = "ERROR: in T__s_v";
  if (!model_selected(failure)) return common::NA;
  // Inverts s = cv_ref ln T + ln v, which leaves out s_0; this shapes only the start, not the
  // equation being solved.
  const double T0 = t_start ? *t_start : std::pow(std::exp(s) / v, 1.0 / gas.cv_ref);
  return newton_1d(
      T0, state.tmin, [&](double T) { return s__t_v(T, v) - s; }, [&](double T) { return cv__t_v(T, v) / T; },
      failure);
}

double t__p_v(double p, double v, std::optional<double> t_start) {
  const char* failure = "ERROR: in T__P_v";
  if (!model_selected(failure)) return common::NA;
  const double T0 = t_start ? *t_start : p * v;
  return newton_1d(
      T0, state.tmin, [&](double T) { return p__t_v(T, v) - p; }, [&](double T) { return dp__dt_dv(T, v)[0]; },
      failure);
}

double t__c_v(double c, double v, std::optional<double> t_start) {
  const char* failure = "ERROR: in T__c_v";
  if (!model_selected(failure)) return common::NA;
  // For an ideal gas c^2 = T (cv + 1) / cv. With c^2 = 1.4 and cv_ref = 2.5 the start is T = 1.
  const double T0 = t_start ? *t_start : c * c * gas.cv_ref / (gas.cv_ref + 1.0);
  return newton_1d(
      T0, state.tmin,
      [&](double T) {
        const Vec2 dp = dp__dt_dv(T, v);
        // Uses c^2 = v^2 (T p_T^2 / cv - p_v), where dp[0] is p_T and dp[1] is p_v.
        return (T * dp[0] * dp[0] / cv__t_v(T, v) - dp[1]) * v * v - c * c;
      },
      [&](double T) {
        const double cv = cv__t_v(T, v);
        const double cvT = dcv__dt_dv(T, v)[0];
        const Vec2 dp = dp__dt_dv(T, v);
        const Mat2 d2p = d2p__dt2_dv2(T, v);
        // The T derivative of the residual at fixed v: cv varies with T, hence the cvT term, while
        // a11 is p_TT and a12 the mixed derivative p_Tv. A change to the residual above has to be
        // repeated here.
        return v * v * ((dp[0] / cv) * (dp[0] * (1.0 - T * cvT / cv) + 2.0 * T * d2p.a11) - d2p.a12);
      },
      failure);
}

double v__p_t(double p, double T, std::optional<double> v_start) {
  const char* failure = "ERROR: in v__P_T";
  if (!model_selected(failure)) return common::NA;
  // The ideal-gas volume starts the search on the vapour side. Below the critical temperature one
  // pressure can belong to several volumes, and the start then decides which of them Newton
  // reaches, so a liquid volume calls for a suitable v_start.
  const double v0 = v_start ? *v_start : T / p;
  // The residual's evaluation also gives the derivative for the step that follows it.
  double dpdv = 0.0;
  return newton_1d(
      v0, state.vmin, [&](double v) { return p_dpdv__t_v(T, v, dpdv) - p; }, [&](double) { return dpdv; },
      failure);
}

double v__s_t(double s, double T, std::optional<double> v_start) {
  const char* failure = "ERROR: in v__s_T";
  if (!model_selected(failure)) return common::NA;
  // Solves s = s_0 + psi(T) + ln v for v, the ideal-gas entropy at this T.
  const double v0 = v_start ? *v_start : std::exp(s - gas.s_0 - ish::psi__t(T));
  // The slope comes from T ds = de + p dv at constant T, so ds/dv = (p + de/dv) / T.
  return newton_1d(
      v0, state.vmin, [&](double v) { return s__t_v(T, v) - s; },
      [&](double v) { return (p__t_v(T, v) + de__dt_dv(T, v)[1]) / T; }, failure);
}

namespace {

// Residual and Jacobian rows of the two-property solvers.
struct EnthalpyRow {  // e - h + p v
  double h;
  void operator()(double T, double v, double& F, double& dT, double& dv) const {
    const double p = p__t_v(T, v);
    F = e__t_v(T, v) - h + p * v;
    const Vec2 dp = dp__dt_dv(T, v);
    const Vec2 de = de__dt_dv(T, v);
    dT = v * dp[0] + de[0];
    // The product rule on p v gives both p and v dp/dv; the T derivative above has no such extra
    // term because v is held fixed.
    dv = p + de[1] + v * dp[1];
  }
};
struct PressureRow {  // p - p_given
  double p;
  void operator()(double T, double v, double& F, double& dT, double& dv) const {
    F = p__t_v(T, v) - p;
    const Vec2 dp = dp__dt_dv(T, v);
    dT = dp[0];
    dv = dp[1];
  }
};
struct EntropyRow {  // s - s_given
  double s;
  void operator()(double T, double v, double& F, double& dT, double& dv) const {
    F = s__t_v(T, v) - s;
    const Vec2 ds = ds__dt_dv(T, v);
    dT = ds[0];
    dv = ds[1];
  }
};

// Each row fills one residual and its line of the Jacobian, so any two rows can be paired.
// Swapping them only reorders the equations.
template <class Row1, class Row2>
double solve_pair(double T, double v, const Row1& r1, const Row2& r2, const char* failure) {
  return newton_2d(
      T, v,
      [&](double t, double vv, double& F1, double& F2, lin_algebra::Mat2& J) {
        r1(t, vv, F1, J.a11, J.a12);
        r2(t, vv, F2, J.a21, J.a22);
      },
      failure);
}

}  // namespace

double v__h_p(double h, double p, std::optional<double> t_start, std::optional<double> v_start) {
  const char* failure = "ERROR: in v__h_P";
  if (!model_selected(failure)) return common::NA;
  const double T = t_start ? *t_start : (h - gas.e_0) / (gas.cv_ref + 1.0);
  const double v = v_start ? *v_start : T / p;
  return solve_pair(T, v, EnthalpyRow{h}, PressureRow{p}, failure);
}

double v__s_p(double s, double p, std::optional<double> t_start, std::optional<double> v_start) {
  const char* failure = "ERROR: in v__s_P";
  if (!model_selected(failure)) return common::NA;
  // With v = T/p, e^s = T^cv v becomes e^s p = T^(cv + 1). For s = 0, p = 8 and cv_ref = 2 this
  // gives T = 2 and then v = 0.25.
  const double T = t_start ? *t_start : std::pow(std::exp(s) * p, 1.0 / (gas.cv_ref + 1.0));
  const double v = v_start ? *v_start : T / p;
  return solve_pair(T, v, EntropyRow{s}, PressureRow{p}, failure);
}

double v__h_s(double h, double s, std::optional<double> t_start, std::optional<double> v_start) {
  const char* failure = "ERROR: in v__h_s";
  if (!model_selected(failure)) return common::NA;
  const double T = t_start ? *t_start : (h - gas.e_0) / (gas.cv_ref + 1.0);
  // The volume start is computed from the temperature start, so a caller's t_start also shifts v
  // unless v_start is given.
  const double v = v_start ? *v_start : std::exp(s - gas.s_0 - ish::psi__t(T));
  return solve_pair(T, v, EnthalpyRow{h}, EntropyRow{s}, failure);
}

}  // namespace thermodynamics
