// The full property set of one phase at a state, the critical point after the
// set-up, and the range checks of the state solvers.
#include "freecubix/exports.hpp"
#include "freecubix/freecubix.hpp"

namespace freecubix {

// Gathers volume, enthalpy, entropy, internal energy, heat capacities and pressure derivatives for
// one phase, and also supplies critical values and range checks. The calc_allprops pair gets a and
// b, solves for v, then passes all three to the energy functions and the derivative helpers. In
// those helpers the cv call comes first because later calls use the temperature derivatives it
// refreshes in shared state, and cp comes last because it needs cv, dpdt and dpdv.
void calc_cfdprops(int i, double T, double P, double v, double a, double b, double& cv, double& cp, double& dpdt,
                   double& dpdv, double& d2pdt2, double& d2pdv2, double& d2pdvdt, double& dcvdt, int& status) {
  cv = fcxx_calc_cv(i, P, T, v, b, status);  // brings the a(T) derivatives of the component up to date
  dpdt = calc_dp_dt(b, v);
  dcvdt = fcxx_calc_dcv_dt(i, T, v, b, status);
  dpdv = calc_dp_dv(a, b, T, v);
  d2pdv2 = calc_d2p_dv2(a, b, T, v);
  d2pdvdt = calc_d2p_dvdt(b, v);
  d2pdt2 = calc_d2p_dt2(b, v);
  cp = calc_cp(T, cv, dpdt, dpdv);
}

void calc_cfdpropsmix(double T, double P, double v, double a, double b, const double* x, double& cv, double& cp,
                      double& dpdt, double& dpdv, double& d2pdt2, double& d2pdv2, double& d2pdvdt, double& dcvdt,
                      int& status) {
  cv = fcxx_calc_cvmix(T, P, v, a, b, x, status);  // brings the mixture's a(T), b(T) derivatives up to date
  dpdt = calc_dp_dtmix(a, b, T, v);
  dcvdt = fcxx_calc_dcvmix_dt(T, v, a, b, x, status);
  // The volume derivatives hold temperature and composition fixed, so the pure-component functions
  // serve here with the mixture's a and b.
  dpdv = calc_dp_dv(a, b, T, v);
  d2pdv2 = calc_d2p_dv2(a, b, T, v);
  d2pdvdt = calc_d2p_dvdtmix(a, b, T, v);
  d2pdt2 = calc_d2p_dt2mix(a, b, T, v);
  cp = calc_cp(T, cv, dpdt, dpdv);
}

void calc_allprops(int i, double T, double P, int root, double& v, double& h, double& s, double& u, double& cv,
                   double& cp, double& dpdt, double& dpdv, double& d2pdt2, double& d2pdv2, double& d2pdvdt,
                   double& dcvdt, int& status) {
  double a, b;
  calc_ab(i, T, a, b);
  calc_v(a, b, T, P, root, v, status);
  // On failure the remaining outputs keep whatever the caller had in them, so status must be
  // checked before they are read.
  if (status != 0) return;
  calc_hsu(i, T, P, v, a, b, h, s, u, status);
  if (status != 0) return;
  calc_cfdprops(i, T, P, v, a, b, cv, cp, dpdt, dpdv, d2pdt2, d2pdv2, d2pdvdt, dcvdt, status);
}

void calc_allpropsmix(double T, double P, const double* x, int root, double& v, double& h, double& s, double& u,
                      double& cv, double& cp, double& dpdt, double& dpdv, double& d2pdt2, double& d2pdv2,
                      double& d2pdvdt, double& dcvdt, int& status) {
  double a, b;
  calc_abmix(T, x, a, b);
  calc_v(a, b, T, P, root, v, status);
  if (status != 0) return;
  calc_hsumix(T, P, v, a, b, x, h, s, u, status);
  if (status != 0) return;
  calc_cfdpropsmix(T, P, v, a, b, x, cv, cp, dpdt, dpdv, d2pdt2, d2pdv2, d2pdvdt, dcvdt, status);
}

// A mixture gets mole-fraction averages, not a solved critical point: equal parts with tc of 300
// and 500 give 400. Only the pure branch computes vcr and passes status to calc_v.
void calc_critpoint(double& tc, double& pc, int& status) {
  Fluid& f = g.fluid;
  if (f.ncomp == 1) {
    f.tcr = tc = f.tc[0];
    f.pcr = pc = f.pc[0];
    double a, b;
    calc_abmix(f.tcr, f.z.data(), a, b);
    calc_v(a, b, f.tcr, f.pcr, 1, f.vcr, status);
    return;
  }
  double t = 0, p = 0;
  for (int i = 0; i < f.ncomp; ++i) {
    t += f.z[i] * f.tc[i];
    p += f.z[i] * f.pc[i];
  }
  f.tcr = t;
  f.pcr = p;
}

// The limits themselves are accepted: with tmaxmix at 600, T = 600 gives 0 and T = 601 gives 158.
// Any earlier status is overwritten.
void checktrange(double T, int& status) {
  status = T > g.fluid.tmaxmix ? 158 : T < g.fluid.tminmix ? 159 : 0;
}

void checkprange(double P, int& status) {
  status = P > g.fluid.pmaxmix ? 166 : P < g.fluid.pminmix ? 165 : 0;
}

}  // namespace freecubix

// All three pointers are dereferenced without a test, so none may be null.
ENTHALPIX_EXPORT void fcx_calc_critpoint(double* tc, double* pc, int* err) {
  freecubix::calc_critpoint(*tc, *pc, *err);
}
