// Fluid set-up from the component and pair data of a data set, and the
// validity limits of the fluid.
#include <algorithm>
#include <cmath>

#include "freecubix/exports.hpp"
#include "freecubix/freecubix.hpp"

namespace freecubix {

void calc_ptminmax_freecubix(int& err) {
  Fluid& f = g.fluid;
  f.tminmix = f.tmin[0];
  f.tmaxmix = f.tmax[0];
  double vmax = 0;
  for (int i = 0; i < f.ncomp; ++i) {
    int st = 0;
    double a, b;
    calc_ab(i, f.tc[i], a, b);
    calc_v(a, b, f.tc[i], f.pc[i], 1, f.vc[i], st);
    calc_psat(i, f.tmin[i], f.psat_tmin[i], st);
    if (i > 0) {
      f.tminmix = std::max(f.tmin[i], f.tminmix);
      f.tmaxmix = std::min(f.tmax[i], f.tmaxmix);
    }
    vmax = i == 0 ? f.vc[i] : std::max(vmax, f.vc[i]);
  }
  // The highest pressure is that of the cubic at tmaxmix and half the largest
  // critical volume, with the a and b (at its critical temperature) of the
  // component that volume belongs to. Taking those of whichever component came
  // last made a mixture's pressure range depend on the order of its components
  // (methanol/water 686 bar, water/methanol 1156 bar); of two components with
  // that same volume the higher pressure counts.
  f.pmaxmix = 0;
  bool first = true;
  for (int i = 0; i < f.ncomp; ++i) {
    if (f.vc[i] != vmax) continue;
    double a, b;
    calc_ab(i, f.tc[i], a, b);
    const double p = calc_p(f.tmaxmix, vmax / 2, a, b);
    if (first || p > f.pmaxmix) f.pmaxmix = p;
    first = false;
  }
  Sv s{};
  s[kT] = f.tminmix;
  s[kQ] = 0;
  err = tvfrac(s);
  f.pminmix = s[kP];
}

void set_fluid(int modelopt, const double* comp, const double* pair, double tref_c, double pref_bar, int ncomp,
               int& err) {
  // Every array holds 10 components; the mixing rule knows options 4 and 5; a
  // component code is an integer.
  if (ncomp < 1 || ncomp > kMaxComp || (ncomp > 1 && modelopt != 4 && modelopt != 5)) {
    err = 101;
    return;
  }
  for (int i = 0; i < ncomp; ++i) {
    const double c = comp[16 * i];
    if (!std::isfinite(c) || c != std::trunc(c) || std::fabs(c) > 2147483647.0) {
      err = 101;
      return;
    }
  }
  Fluid& f = g.fluid;
  f.t0 = 298.15;
  f.p0 = 1e5;
  f.h0 = f.s0 = 0;
  f.modelopt = modelopt;
  f.ncomp = ncomp;
  for (Vec* v : {&f.z, &f.tc, &f.pc, &f.omega, &f.k1, &f.mw, &f.tmin, &f.tmax, &f.cp0a, &f.cp0b, &f.cp0c, &f.cp0d,
                 &f.rspec, &f.mlb, &f.mub})
    v->fill(0);
  f.fluidcode.fill(0);
  f.rmix = 0;
  for (int i = 0; i < ncomp; ++i) {
    const double* c = comp + 16 * i;
    f.fluidcode[i] = static_cast<int>(c[0]);
    f.z[i] = c[1];
    f.tc[i] = c[2] + 273.15;
    f.pc[i] = c[3] * 1e5;
    f.omega[i] = c[4];
    f.k1[i] = c[5];
    f.mw[i] = c[6];
    f.tmin[i] = c[7] + 273.15;
    f.tmax[i] = c[8] + 273.15;
    f.cp0a[i] = c[9];
    f.cp0b[i] = c[10] / 1e3;
    f.cp0c[i] = c[11] / 1e6;
    f.cp0d[i] = c[12] / 1e9;
    f.rspec[i] = 8.314 / f.mw[i] * 1000;
    f.mlb[i] = 12.428 * f.omega[i] + 10.085;
    f.mub[i] = 1.2444 * f.omega[i] + 3.3568;
    f.rmix += f.z[i] * f.rspec[i];
  }
  double sum = 0;
  for (double zi : f.z) sum += zi;
  if (std::fabs(sum - 1) > 1e-10) {
    err = 100;
    return;
  }
  err = 0;
  for (int i = 0; i < ncomp; ++i) {
    for (int j = 0; j < ncomp; ++j) {
      if (i == j) continue;
      const double* p = pair + 5 * (i + 10 * j);
      f.tau[i][j] = p[0] / (kCalR * p[3]);
      f.k_ij[i][j] = p[1];
      f.alfa[i][j] = p[2];
      f.tbin[i][j] = p[3];
      f.pbin[i][j] = p[4] * 1e5;
    }
  }
  if (ncomp > 1 && (f.k_ij[0][1] == 0 || f.k_ij[1][0] == 0)) {
    int st = 0;
    calc_kij(st);
    if (st == 502) {  // a pair without an estimate: the data set must give its k_ij
      err = 502;
      return;
    }
  }
  f.tcr = tref_c + 273.15;
  f.pcr = pref_bar * 1e5;
  double a, b;
  calc_abmix(f.tcr, f.z.data(), a, b);
  calc_v(a, b, f.tcr, f.pcr, 1, f.vcr, err);
  if (err != 0) return;
  calc_ptminmax_freecubix(err);
}

}  // namespace freecubix

ENTHALPIX_EXPORT void fcx_set_fluid(const std::int16_t* modelopt, const double* comp, const double* pair,
                                    const double* tref_c, const double* pref_bar, const std::int16_t* ncomp, int* err) {
  freecubix::set_fluid(*modelopt, comp, pair, *tref_c, *pref_bar, *ncomp, *err);
}
