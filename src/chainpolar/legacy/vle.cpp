// Legacy pure-fluid phase equilibrium: the pressure (or temperature) at which
// the liquid and the vapour root of component 1 have equal fugacity, by
// MINPACK's hybrid Powell solver, and a continuation along the saturation curve.
#include <cminpack.h>

#include <cmath>

#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/legacy/legacy.hpp"

namespace pcps_legacy {

namespace {

// Solver work arrays, shared by the single solve and the continuation.
struct SolverWork {
  double y[kNc], residu[kNc], diag[kNc], fjac[kNc * kNc], r[210], ww[kNc], wa1[kNc], wa2[kNc], wa3[kNc], wa4[kNc];
} sw;
double lnphi_work[60];

bool spec_is(const char* field, char c) {
  return field[0] == c && (field[1] == ' ' || field[1] == '\0') && (field[2] == ' ' || field[2] == '\0');
}

// The relative distinction of the two phases' first mole fractions.
double distinction() {
  const double u = blocks.systm.ln(0, 0), w = blocks.systm.ln(1, 0);
  if (u != 0 && w != 0) return std::fabs(1 - w / u);
  return std::fabs(1 - std::exp(w) / std::exp(u));
}

// The residual function in the form hybrd calls.
int hybrd_fcn(void*, int n, const double* x, double* fvec, int iflag) {
  objec_fct(n, x, fvec, iflag);
  return 0;
}

// One solve from the start record; accepted or not. f carries the distinction
// after the solve across calls of the continuation (keep_f) when it cannot be formed.
bool solve(bool keep_f, double& f) {
  Contrl& c = blocks.contrl;
  Iterat& it = blocks.iterat;
  if (c.nunk != 1) return false;  // the residual has one unknown and one equation only
  it.maxfev = 300;
  it.xtol = 1e-8;
  it.epsfcn = 1e-9;
  if (spec_is(c.specvar, 't'))
    sw.y[0] = c.vstart[3];
  else if (spec_is(c.specvar, 'p'))
    sw.y[0] = c.vstart[4];
  init_vars();
  const double cstart = distinction();
  int nfev = 0;
  const int info = __cminpack_func__(hybrd)(hybrd_fcn, nullptr, c.nunk, sw.y, sw.residu, it.xtol, it.maxfev, 0, 0,
                                            it.epsfcn, sw.diag, 1, 1.0, -1, &nfev, sw.fjac, c.nunk, sw.r, 210,
                                            sw.ww, sw.wa1, sw.wa2, sw.wa3, sw.wa4);
  // The last evaluation of the solver may be a rejected trial point: put the
  // state (T or P, densities, residual) back at the solution it returns.
  objec_fct(c.nunk, sw.y, sw.residu, 1);
  const double u = blocks.systm.ln(0, 0), w = blocks.systm.ln(1, 0);
  if ((u == 0 || w == 0) && std::fabs(u) >= 1e300)
    f = keep_f ? f : 0;
  else
    f = distinction();
  const Systm& s = blocks.systm;
  const double M = std::fabs(1 - s.dense[0] / s.dense[1]);
  const double l = c.vconv[2] > 0 ? std::fabs(1 - c.vconv[1] / c.vconv[2]) : 0;
  if (info == 2 || info == 3 || info == 4 || info == 5) return false;
  if (M < 5e-4 && f < 5e-4 && cstart > 0.05) return false;
  if (l != 0 && l > 4 * M) return false;
  if (std::fabs(sw.residu[0]) > 100 * it.xtol) return false;
  return M >= 1e-5;
}

}  // namespace

void init_vars() {
  Systm& s = blocks.systm;
  Contrl& c = blocks.contrl;
  c.dense_start[0] = c.vstart[1];
  c.dense_start[1] = c.vstart[2];
  c.dense_start[2] = c.vstart[0];
  s.t = c.vstart[3];
  s.p = c.vstart[4];
  for (int ph = 0; ph < s.nphas; ++ph)
    for (int i = 0; i < s.ncomp; ++i) s.ln(ph, i) = c.vstart[5 + i + ph * s.ncomp];
}

void converged() {
  Systm& s = blocks.systm;
  Contrl& c = blocks.contrl;
  c.vconv[0] = s.dense[2];
  c.vconv[1] = s.dense[0];
  c.vconv[2] = s.dense[1];
  c.vconv[3] = s.t;
  c.vconv[4] = s.p;
  for (int ph = 0; ph < s.nphas; ++ph)
    for (int i = 0; i < s.ncomp; ++i) c.vconv[5 + i + ph * s.ncomp] = s.ln(ph, i);
}

void objec_fct(int /*n*/, const double* x, double* fvec, int /*iflag*/) {
  Systm& s = blocks.systm;
  const Contrl& c = blocks.contrl;
  if (spec_is(c.specvar, 't'))
    s.t = x[0];
  else if (spec_is(c.specvar, 'p'))
    s.p = x[0];
  if (s.ln(0, 0) > 0) s.ln(0, 0) = 0;
  if (s.ln(1, 0) > 0) s.ln(1, 0) = 0;
  if (s.p < 1e-100) s.p = 1e-5;
  double eta[2];
  calc_lnphi_module::calc_lnphi_eta(s.t, s.p, lnphi_work, eta);
  s.dense[0] = eta[0];
  s.dense[1] = eta[1];
  fvec[0] = (lnphi_work[1] + s.ln(1, 0) - s.ln(0, 0) - lnphi_work[0]) * blocks.iterat.rscale;
}

void objective_ctrl(int& flag) {
  double f = 0;
  flag = solve(false, f) ? 1 : 0;
  if (flag == 1) converged();
}

void phase_equilib(double target, int& flag, std::string& msg) {
  Contrl& c = blocks.contrl;
  double& stepped = c.specstep == 't' ? c.vstart[3] : c.specstep == 'p' ? c.vstart[4] : c.vstart[0];
  const double d0 = target - stepped;
  double step = d0, last = stepped, f = 0;
  int successes = 0;
  const int vlen = blocks.systm.nphas + 4;  // elements 2 .. nphas + 5 of the records
  for (int pass = 1; pass <= 1000; ++pass) {
    c.vconv[2] = 0;
    double cur;
    if (solve(true, f)) {
      flag = 1;
      converged();
      for (int k = 1; k < 1 + vlen; ++k) c.vstart[k] = c.vconv[k];
      ++successes;
      cur = stepped;
    } else {
      flag = 0;
      step /= 2;
      stepped = last;
      successes = 0;
      cur = last;
    }
    // A zero target is reached in absolute terms.
    const bool arrived =
        target != 0 ? std::fabs(cur - target) / std::fabs(target) < 1e-8 : std::fabs(cur) < 1e-8;
    if (arrived) {
      msg = kNoErrors;
      return;
    }
    if (pass == 1000) {
      msg = kMaxIterations;
      flag = 0;
      return;
    }
    if (std::fabs(step) < 1e-5 * std::fabs(d0)) {
      msg = kClosestApproach;
      flag = 0;
      return;
    }
    last = cur;
    if (std::fabs(cur + step - target) > std::fabs(cur - target)) step = target - cur;
    stepped = cur + step;
    if (std::fabs(step) < std::fabs(d0) && successes >= 5) {
      step *= 2;
      successes = 0;
    }
  }
}

}  // namespace pcps_legacy
