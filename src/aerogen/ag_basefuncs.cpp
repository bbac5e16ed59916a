/*
 * Evaluates enthalpy, entropy, heat capacity and its slope for one species from the coefficients
 * a[0] to a[6] that ag_fluiddata holds. The functions taking a name resolve it with
 * ag_fluiddata::find and pass the position to their _at forms, so the mixture index must be
 * current before they are called. The _at forms do not check the position.
 */
#include "aerogen/ag_basefuncs.hpp"

#include <cmath>

#include "aerogen/ag_fluiddata.hpp"
#include "common/notavail.hpp"

namespace ag_basefuncs {

using common::NA;
using ag_fluiddata::store;

// Term-by-term integral of the polynomial in cp_0_at, with a[5] as the integration constant.
double h_0_at(int pos, double T) {
  const double* a = ag_fluiddata::coef_at(pos, T);
  return ((((a[4] / 5 * T + a[3] / 4) * T + a[2] / 3) * T + a[1] / 2) * T + a[0]) * T + a[5];
}

double cp_0_at(int pos, double T) {
  const double* a = ag_fluiddata::coef_at(pos, T);
  return (((a[4] * T + a[3]) * T + a[2]) * T + a[1]) * T + a[0];
}

// Differentiates the cp polynomial; cp and cv of an ideal gas differ by the constant R, so the
// slope serves both.
double dcv_dt_0_at(int pos, double T) {
  const double* a = ag_fluiddata::coef_at(pos, T);
  return ((4 * a[4] * T + 3 * a[3]) * T + 2 * a[2]) * T + a[1];
}

// Only a gas gets the pressure term, which is zero at P_REF; a condensed species ignores P. The
// negated comparisons also turn NaN into NA.
double s_0_at(int pos, double P, double T) {
  if (!(T > 0)) return NA;
  const double* a = ag_fluiddata::coef_at(pos, T);
  double s = a[0] * std::log(T) + (((a[4] / 4 * T + a[3] / 3) * T + a[2] / 2) * T + a[1]) * T + a[6];
  if (store.phase[pos] == 'G') {
    if (!(P > 0)) return NA;
    s -= std::log(P / P_REF);
  }
  return s;
}

double v_sl_at(int pos) {
  struct Density {
    std::string_view name;
    double rho;
  };
  static constexpr Density table[] = {
      {"AL2O3(L)", 3700}, {"AL2O3(S)", 3700}, {"C(S)", 2250},    {"FE2O3(S)", 5200},
      {"S(L)", 2000},     {"S(S)", 2000},     {"SIO2(L)", 2400}, {"SIO2(S)", 2400},
  };
  for (const Density& d : table)
    if (store.key[pos] == ag_fluiddata::make_key(d.name)) return store.mmol[pos] / d.rho;
  // A condensed species without a known density has no volume.
  return NA;
}

double h_0(std::string_view name, double T) {
  const int k = ag_fluiddata::find(name);
  return k < 0 ? NA : h_0_at(k, T);
}
double s_0(std::string_view name, double P, double T) {
  const int k = ag_fluiddata::find(name);
  return k < 0 ? NA : s_0_at(k, P, T);
}
double cp_0(std::string_view name, double T) {
  const int k = ag_fluiddata::find(name);
  return k < 0 ? NA : cp_0_at(k, T);
}
double dcv_dt_0(std::string_view name, double T) {
  const int k = ag_fluiddata::find(name);
  return k < 0 ? NA : dcv_dt_0_at(k, T);
}
double v_sl(std::string_view name) {
  const int k = ag_fluiddata::find(name);
  return k < 0 ? NA : v_sl_at(k);
}

double v_0(double P, double T) { return R * T / P; }

bool isinit(double x) { return std::fabs(x + 8888.8) < 0.1; }
bool isnotinit(double x) { return !isinit(x); }

}  // namespace ag_basefuncs
