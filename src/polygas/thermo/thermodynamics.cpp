// Selection of the model's routine by gas_type, and the properties combined from them.
#include "polygas/thermo/thermodynamics.hpp"

namespace thermodynamics {

// gas_type starts at 0, which matches no case of the selection below, so the routines return their
// zero values until a model is chosen.
State state;

// Calls routine `fn` of the selected model; `none` when no model is selected.
#define POLYGAS_SELECT(fn, none, ...)                                  \
  switch (state.gas_type) {                                           \
    case 1:                                                           \
      return ideal_gas::fn##__ig(__VA_ARGS__);                        \
    case 2:                                                           \
      return van_der_waals_gas::fn##__vdwg(__VA_ARGS__);              \
    case 3:                                                           \
      return martin_hou_gas::fn##__mhg(__VA_ARGS__);                  \
    case 4:                                                           \
      return soave_redlich_kwong_gas::fn##__srkg(__VA_ARGS__);        \
    case 5:                                                           \
      return peng_robinson_gas::fn##__prg(__VA_ARGS__);               \
    case 6:                                                           \
      return redlich_kwong_gas::fn##__rkg(__VA_ARGS__);               \
    case 7:                                                           \
      return clausius_ii_gas::fn##__ciig(__VA_ARGS__);                \
    case 8:                                                           \
      return ideal_z_gas::fn##__izg(__VA_ARGS__);                     \
    default:                                                          \
      return none;                                                    \
  }

// The model is looked up on every call, so a change of gas_type acts at once. The model's own
// state and the scales in gas must then belong to the same type.
double p__t_v(double T, double v) { POLYGAS_SELECT(p__t_v, 0.0, T, v) }
double e__t_v(double T, double v) { POLYGAS_SELECT(e__t_v, 0.0, T, v) }
double s__t_v(double T, double v) { POLYGAS_SELECT(s__t_v, 0.0, T, v) }
double cv__t_v(double T, double v) { POLYGAS_SELECT(cv__t_v, 0.0, T, v) }
double minimum_specific_volume() { POLYGAS_SELECT(minimum_specific_volume, 0.0) }
// The parentheses around the zero pair are needed: the preprocessor would otherwise split it at
// its comma into two macro arguments. Mat2{} has no comma and needs none.
Vec2 dp__dt_dv(double T, double v) { POLYGAS_SELECT(dp__dt_dv, (Vec2{0.0, 0.0}), T, v) }
Mat2 d2p__dt2_dv2(double T, double v) { POLYGAS_SELECT(d2p__dt2_dv2, Mat2{}, T, v) }
Vec2 de__dt_dv(double T, double v) { POLYGAS_SELECT(de__dt_dv, (Vec2{0.0, 0.0}), T, v) }
Mat2 d2e__dt2_dv2(double T, double v) { POLYGAS_SELECT(d2e__dt2_dv2, Mat2{}, T, v) }
Vec2 dcv__dt_dv(double T, double v) { POLYGAS_SELECT(dcv__dt_dv, (Vec2{0.0, 0.0}), T, v) }

double p_dpdv__t_v(double T, double v, double& dpdv) {
  // Set first so that the caller gets a defined slope even when no model is selected.
  dpdv = 0.0;
  POLYGAS_SELECT(p_dpdv__t_v, 0.0, T, v, dpdv)
}

#undef POLYGAS_SELECT

double h__t_v(double T, double v) { return e__t_v(T, v) + p__t_v(T, v) * v; }

double cp__t_v(double T, double v) {
  const double cv = cv__t_v(T, v);
  const Vec2 dp = dp__dt_dv(T, v);
  // General relation cp = cv - T p_T^2 / p_v. For p = T / v it gives cv + 1. On a stable isotherm
  // p_v is negative, so cp exceeds cv; it grows without bound as p_v approaches zero near the
  // critical point.
  return cv - T * dp[0] * dp[0] / dp[1];
}

Vec2 ds__dt_dv(double T, double v) {
  const double ev = de__dt_dv(T, v)[1];
  const double cv = cv__t_v(T, v);
  const double p = p__t_v(T, v);
  // From T ds = de + p dv, so T must not be zero. For van der Waals, e_v cancels the attraction
  // term of p and leaves rgas / (v - b), which agrees with the derivative of its entropy.
  return {cv / T, (p + ev) / T};
}

}  // namespace thermodynamics
