// The door of the envelope tracer, bubble and dew points and the flash to the
// equation of state: kelvin and bar outside, pascal inside.
#include "cubix/cubix_eos.hpp"

using cubix::cx;
using cx_fluid_module::nc;

namespace cx_eos_bridge {

void fugacoeff(int mt, int phase, int n, const double* z, double T, double P, double* lnphi, double* dlnphidt,
               double* dlnphidp, double* dlnphidn, int& ftype, int& err, bool* dn_finite_only) {
  // Bridge code 1 liquid, -1 vapour, 0 lower Gibbs energy; volume-root codes 0, 1, -1.
  const int code = phase == 1 ? 0 : phase == -1 ? 1 : -1;
  double x[nc];
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += z[i];
  for (int i = 0; i < n; ++i) x[i] = z[i] / sum;
  const double p = P * 1e5;
  err = 0;
  for (int i = 0; i < n; ++i) lnphi[i] = 0;
  const bool wants_tp = mt == 2 || mt == 6, wants_n = mt == 3 || mt == 6;
  cx_fugacity::calc_lnfimix_derivs(x, T, p, code, lnphi, wants_tp ? dlnphidt : nullptr,
                                   wants_tp ? dlnphidp : nullptr, wants_n ? dlnphidn : nullptr, err,
                                   dn_finite_only);
  if (err != 0) return;
  if (wants_tp)
    for (int i = 0; i < n; ++i) dlnphidp[i] *= 1e5;
  ftype = phase == 0 ? 2 : 1;
  if (cx.cx_phase_switch) ftype = -ftype;
}

void fluiddata(int i, double& tc, double& pc, double& omega) {
  tc = cx.fluid.tc[i];
  pc = cx.fluid.pc[i] / 1e5;
  omega = cx.fluid.omega[i];
}

}  // namespace cx_eos_bridge
