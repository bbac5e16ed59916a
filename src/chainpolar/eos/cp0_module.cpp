// Ideal-gas heat capacity polynomials of the PCP-SAFT components and their integrals.
#include "chainpolar/eos/cp0_module.hpp"

#include <cmath>

#include "chainpolar/fluid_module.hpp"

namespace cp0_module {

using fluid_module::store;

namespace {

// The reference temperature and its powers as the products of the double 298.15.
constexpr double kT0 = 298.15;
// These cancel against T * T, T2 * T and T2 * T2 below, so the integrals vanish at T = 298.15.
constexpr double kT02 = 88893.42249999999;
constexpr double kT03 = 26503573.918374993;
constexpr double kT04 = 7902040563.763504;

// Horner form; k counts from 0 here and in the helpers below, unlike the public functions.
double cp0(int k, double T) {
  return ((store.cp0_d[k] * T + store.cp0_c[k]) * T + store.cp0_b[k]) * T + store.cp0_a[k];
}
double dcp0(int k, double T) { return store.cp0_b[k] + (2 * store.cp0_c[k] + 3 * store.cp0_d[k] * T) * T; }
// Term-by-term antiderivative, a T + b T^2/2 + c T^3/3 + d T^4/4, taken between 298.15 K and T.
double icp0(int k, double T) {
  const double T2 = T * T;
  return store.cp0_a[k] * (T - kT0) + store.cp0_b[k] / 2 * (T2 - kT02) + store.cp0_c[k] / 3 * (T2 * T - kT03) +
         store.cp0_d[k] / 4 * (T2 * T2 - kT04);
}
// Dividing the cubic by T turns the constant term into a logarithm and lowers each other power by
// one, so T must be positive.
double icp0_t(int k, double T) {
  const double T2 = T * T;
  return store.cp0_a[k] * std::log(T / kT0) + store.cp0_b[k] * (T - kT0) + store.cp0_c[k] / 2 * (T2 - kT02) +
         store.cp0_d[k] / 3 * (T2 * T - kT03);
}

// x is used as given: amounts that sum to 2 give twice the molar mean.
template <class F>
double mix(int n, const double* x, double T, F&& f) {
  double s = 0;
  for (int k = 0; k < n; ++k) s += x[k] * f(k, T);
  return s;
}

}  // namespace

// The public index becomes a store slot here without a range check, so i must be at least 1.
double calc_cp0(int i, double T) { return cp0(i - 1, T); }
double calc_dcp0_dt(int i, double T) { return dcp0(i - 1, T); }
double calc_icp0_dt(int i, double T) { return icp0(i - 1, T); }
double calc_icp0_t_dt(int i, double T) { return icp0_t(i - 1, T); }

double calc_cp0mix(int n, const double* x, double T) { return mix(n, x, T, cp0); }
double calc_dcp0mix_dt(int n, const double* x, double T) { return mix(n, x, T, dcp0); }
double calc_icp0mix_dt(int n, const double* x, double T) { return mix(n, x, T, icp0); }
double calc_icp0mix_t_dt(int n, const double* x, double T) { return mix(n, x, T, icp0_t); }

}  // namespace cp0_module
