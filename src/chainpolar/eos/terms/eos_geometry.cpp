// Segment diameters, packing fraction, density moments and the pair diameter term.
#include <bit>
#include <cmath>
#include <cstdint>

#include "chainpolar/eos/terms/eos_base.hpp"
#include "chainpolar/fluid_module.hpp"

namespace eos_base {

using fluid_module::kPi6;
using fluid_module::store;

namespace {
// exp(-3 eps_i / T) of component i, kept per component for the last (eps_i, T)
// compared bit for bit: the routines of one state ask for the same diameters in turn.
double boltzmann(int i, double T) {
  struct Last {
    std::uint64_t eps, T;
    double value;
    bool set;
  };
  // One slot per component, so going through the components in turn does not evict anything. The
  // index i must be below kMaxComp.
  static Last last[fluid_module::kMaxComp] = {};
  const std::uint64_t e = std::bit_cast<std::uint64_t>(store.epsil[i]), t = std::bit_cast<std::uint64_t>(T);
  Last& l = last[i];
  // The set flag covers the first use, when the zeroed key could match a real input. Keeping eps
  // in the key means that a new parameter in the store forces a fresh exponential.
  if (!l.set || l.eps != e || l.T != t) l = {e, t, std::exp(-(3 * store.epsil[i]) / T), true};
  return l.value;
}
// The effective diameter is sigma reduced by a thermal factor. With sigma = 3, parat = 0.12 and
// eps / T = 1, exp(-3) is 0.0498 and d is about 2.982.
double diameter(int i, double T) { return store.sigma[i] * (1 - store.parat[i] * boltzmann(i, T)); }
double ipow(double d, int k) {
  double r = 1;
  for (int j = 0; j < k; ++j) r *= d;
  return r;
}
}  // namespace

void calc_d(int n, int icomp, double T, double* d) {
  // With icomp given, counted from 1, only that entry of d is written.
  if (icomp >= 1) {
    d[icomp - 1] = diameter(icomp - 1, T);
    return;
  }
  for (int i = 0; i < n; ++i) d[i] = diameter(i, T);
}

void calc_dd_dt(int n, double T, const double* d, double* dd) {
  // d - sigma is -sigma parat exp(-3 eps / T), so multiplying by 3 eps / T^2 gives the derivative
  // without another exponential. d must be from calc_d at the same T.
  for (int i = 0; i < n; ++i) dd[i] = (3 * store.epsil[i] / (T * T)) * (d[i] - store.sigma[i]);
}

void calc_d2d_dt2(int n, double T, const double* dd, double* d2d) {
  // dd is proportional to exp(-3 eps / T) / T^2; differentiating both factors gives dd / T times
  // (3 eps / T - 2).
  for (int i = 0; i < n; ++i) d2d[i] = (dd[i] / T) * (3 * store.epsil[i] / T - 2);
}

void calc_d3d_dt3(int n, double T, const double* dd, const double* d2d, double* d3d) {
  // Zero where the diameter does not depend on temperature (eps = 0: dd = 0).
  for (int i = 0; i < n; ++i)
    d3d[i] = dd[i] == 0 ? 0.0 : (d2d[i] * (T * d2d[i] / dd[i] - 1) - 3 * store.epsil[i] * dd[i] / (T * T)) / T;
}

void calc_d_dt123(int n, int, double T, double* d, double* dd, double* d2d, double* d3d) {
  const double t = 1 / T;
  for (int i = 0; i < n; ++i) {
    // With u = 3 eps / T all orders share one exponential. The third order is in closed form and
    // does not divide by dd, so eps = 0 needs no special case here.
    const double u = store.epsil[i] * (3 * t);
    d[i] = (1 - store.parat[i] * std::exp(-u)) * store.sigma[i];
    dd[i] = (d[i] - store.sigma[i]) * t * u;
    d2d[i] = t * dd[i] * (u - 2);
    d3d[i] = dd[i] * t * t * ((u - 2) * (u - 3) - u);
  }
}

namespace {
// (pi/6) sum x_i m_i d_i^3 with the diameters at T, or the one component's term.
double eta_per_rho(int n, const double* x, int icomp, double T) {
  if (icomp >= 1) {
    const int i = icomp - 1;
    const double d = diameter(i, T);
    return kPi6 * store.mseg[i] * d * d * d;
  }
  double s = 0;
  for (int i = 0; i < n; ++i) {
    const double d = diameter(i, T);
    s += x[i] * store.mseg[i] * d * d * d;
  }
  return kPi6 * s;
}
}  // namespace

void calc_eta_rho(int n, const double* x, int icomp, double T, double rho, double& eta) {
  eta = rho * eta_per_rho(n, x, icomp, T);
}

void calc_rho_eta(int n, const double* x, int icomp, double T, double eta, double& rho) {
  rho = eta / eta_per_rho(n, x, icomp, T);
}

// Density moment of order k. For k = 0 each power is 1 and the sum is that of x_i m_i; for k = 3
// it is the packing fraction.
void calc_zeta(int n, const double* x, int icomp, double rho, const double* d, int k, double& zeta) {
  if (n == 1) {
    zeta = rho * kPi6 * store.mseg[0] * ipow(d[0], k);
  } else if (icomp >= 1) {
    zeta = rho * kPi6 * store.mseg[icomp - 1] * ipow(d[icomp - 1], k);
  } else {
    double s = 0;
    for (int i = 0; i < n; ++i) s += x[i] * store.mseg[i] * ipow(d[i], k);
    zeta = rho * kPi6 * s;
  }
}

void calc_dzeta_dt(int n, const double* x, double rho, const double* d, const double* dd, int k, double& out) {
  double s = 0;
  // For k = 0 the moment does not depend on the diameters, so the derivative is zero and ipow is
  // not asked for a negative power.
  if (k > 0)
    for (int i = 0; i < n; ++i) s += k * ipow(d[i], k - 1) * x[i] * store.mseg[i] * dd[i];
  out = kPi6 * rho * s;
}

void calc_d2zeta_dt2(int n, const double* x, double rho, const double* d, const double* dd, const double* d2d, int k,
                     double& out) {
  double s = 0;
  if (k > 0)
    for (int i = 0; i < n; ++i) {
      // The term from d^(k-2) exists only from k = 2 on; for k = 1 only d2d contributes.
      const double a = k >= 2 ? (k - 1) * ipow(d[i], k - 2) * dd[i] * dd[i] : 0.0;
      s += x[i] * k * store.mseg[i] * (a + ipow(d[i], k - 1) * d2d[i]);
    }
  out = kPi6 * rho * s;
}

void calc_d3zeta_dt3(int n, const double* x, double rho, const double* d, const double* dd, const double* d2d,
                     const double* d3d, int k, double& out) {
  double s = 0;
  if (k > 0)
    for (int i = 0; i < n; ++i) {
      // (k-1) d^(k-2) dd (3 d2d + (k-2) dd^2 / d), written without dividing by d.
      double b = 0;
      if (k >= 2) b = (k - 1) * ipow(d[i], k - 2) * dd[i] * 3 * d2d[i];
      // The cubed slope appears from k = 3 on. For k = 3 the whole bracket times k gives 3 d^2
      // d''' + 18 d d' d'' + 6 d'^3.
      if (k >= 3) b += (k - 1) * (k - 2) * ipow(d[i], k - 3) * dd[i] * dd[i] * dd[i];
      s += x[i] * k * store.mseg[i] * (ipow(d[i], k - 1) * d3d[i] + b);
    }
  out = kPi6 * rho * s;
}

void calc_dzeta_dx(int n, double rho, const double* d, int k, double* out) {
  // The moment is linear in x at fixed rho, so the composition drops out of the derivative.
  for (int i = 0; i < n; ++i) out[i] = kPi6 * rho * store.mseg[i] * ipow(d[i], k);
}

void calc_d2zeta_dxdt(int n, double rho, const double* d, const double* dd, int k, double* out) {
  for (int i = 0; i < n; ++i) out[i] = k > 0 ? kPi6 * rho * k * store.mseg[i] * ipow(d[i], k - 1) * dd[i] : 0.0;
}

void calc_dij(int n, const double* d, double* D) {
  // The pair term d_i d_j / (d_i + d_j): diameters 3 and 6 give 2. Equal indices reduce to d / 2.
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) D[i + n * j] = i == j ? 0.5 * d[j] : d[j] * d[i] / (d[i] + d[j]);
}

void calc_ddij_dt(int n, const double* d, const double* dd, double* out) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double s = d[i] + d[j];
      // The quotient rule simplifies to this form, which yields dd / 2 for i = j without a
      // separate branch.
      out[i + n * j] = (d[i] * d[i] * dd[j] + dd[i] * d[j] * d[j]) / (s * s);
    }
}

void calc_d2dij_dt2(int n, const double* d, const double* dd, const double* d2d, double* out) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double r = 1 / (d[i] + d[j]);
      // w collects the mixed first-derivative terms: after reduction to one denominator they form
      // the square -2 w^2 / (d_i + d_j).
      const double w = dd[i] * d[j] - dd[j] * d[i];
      out[i + n * j] = (d[i] * d[i] * d2d[j] + d2d[i] * d[j] * d[j] - 2 * w * w * r) * r * r;
    }
}

void calc_d3dij_dt3(int n, const double* d, const double* dd, const double* d2d, const double* d3d,
                    const double* d2D, double* out) {
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double r = 1 / (d[i] + d[j]);
      const double w = dd[i] * d[j] - dd[j] * d[i];
      const double a = d[i] * (d[i] * d3d[j] + 2 * dd[i] * d2d[j]) + d[j] * (d[j] * d3d[i] + 2 * dd[j] * d2d[i]) -
                       4 * w * (d[j] * d2d[i] - d[i] * d2d[j]) * r + 2 * w * w * (dd[i] + dd[j]) * r * r;
      // a is the derivative of the bracket in calc_d2dij_dt2, and the second part differentiates
      // the factor r * r. d2D must therefore be that routine's output for the same diameters.
      out[i + n * j] = a * r * r - 2 * r * (dd[i] + dd[j]) * d2D[i + n * j];
    }
}

}  // namespace eos_base
