// The one fluid of the model and the procedures that read it back.
#include <cmath>

#include "freecubix/exports.hpp"
#include "freecubix/freecubix.hpp"

namespace freecubix {

// Holds the one fluid and the search blocks the solvers share, so calls overwrite each other's
// results and must not run concurrently.
State g;

void critpoint(double& tc, double& pc, double& vc, int& err) {
  tc = g.fluid.tcr;
  pc = g.fluid.pcr;
  vc = g.fluid.vcr;
  err = 0;
}

void ptminmax(double& tmin, double& tmax, double& pmin, double& pmax, int& err) {
  tmin = g.fluid.tminmix;
  tmax = g.fluid.tmaxmix;
  pmin = g.fluid.pminmix;
  pmax = g.fluid.pmaxmix;
  err = 0;
}

// The sum is not divided by the total of z, so it is a mean only where the fractions add up to 1.
double wmol() {
  double m = 0;
  for (int i = 0; i < g.fluid.ncomp && i < kMaxComp; ++i) m += g.fluid.z[i] * g.fluid.mw[i];
  return m / 1000;
}

// The temperature follows from pv = r * T, so neither argument may be zero: pr = 221.2 and vr =
// 0.00317 give pv = 70120.4.
void set_refstate(double vr, double pr) {
  const Fluid& f = g.fluid;
  const double r = f.ncomp == 1 ? f.rspec[0] : f.rmix;
  const double pv = 1e5 * pr * vr;
  const double tr = pv / r;
  g.refstate = {pr, tr, vr, 100 * pr * vr, 100 * pr * vr, r / 1000, std::sqrt(pv), pv, 1 / vr, r * vr, 1 / tr};
}

}  // namespace freecubix

// All four pointers must be valid, as each is written unconditionally.
ENTHALPIX_EXPORT void fcx_critpoint(double* tc, double* pc, double* vc, int* err) {
  freecubix::critpoint(*tc, *pc, *vc, *err);
}
ENTHALPIX_EXPORT void fcx_ptminmax(double* tmin, double* tmax, double* pmin, double* pmax, int* err) {
  freecubix::ptminmax(*tmin, *tmax, *pmin, *pmax, *err);
}
ENTHALPIX_EXPORT double fcx_wmol() { return freecubix::wmol(); }
