// Legacy density solvers: pressure at (T, v), molar volume and number density
// at (T, P), by Newton iteration on the packing fraction.
#include <cmath>

#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/fluid_module.hpp"
#include "chainpolar/legacy/legacy.hpp"

namespace pcps_legacy {

namespace {

// Indexed by the 1-based phase number given to densitr, which reads the start back when it moves
// halfway towards it.
double densav[4];  // start packing fraction of the current search, per phase slot

// Work storage of the solvers.
struct Work {
  double x[kNc];
  double table[kNc * kNcol];
  PertOut pp;
  double gij[kNc * kNc];
  double mx[kNc * kNs];
};
Work work_p, work_v, work_rho;

// S(ph) = sum_i xi(ph, i) m_i d_i^3 of the legacy state.
double phase_sum(int ph) {
  // ph counts from 0 here, while the solvers below number phases from 1. The temperature s.t and
  // the row s.x(ph, i) must be set before the call.
  Systm& s = blocks.systm;
  const double* table = blocks.compon.parsys;
  double sum = 0;
  for (int i = 0; i < s.ncomp; ++i) {
    // The diameter shrinks as T rises. With column 3 = 200, T = 300 and column 5 = 0.12, exp(-2) =
    // 0.135 and d is 0.984 times column 2.
    const double d =
        par(table, i, 2) * (1 - par(table, i, 5) * std::exp(-3 * par(table, i, 3) / s.t));
    sum += s.x(ph, i) * par(table, i, 1) * d * d * d;
  }
  return sum;
}

// The part of calc_p_old and calc_v_old that loads the state of slot ph.
void load_state(Work& w, double T, double P, int ph) {
  Systm& s = blocks.systm;
  const auto& st = fluid_module::store;
  for (int i = 0; i < st.n; ++i) s.xf[i] = st.z[i];
  s.t = T;
  s.p = P;
  s.nphas = 2;
  for (int i = 0; i < s.ncomp; ++i) {
    s.x(ph - 1, i) = s.xf[i];
    w.x[i] = s.xf[i];
  }
  for (int k = 0; k < kNc * kNcol; ++k) w.table[k] = blocks.compon.parsys[k];
}

}  // namespace

// Newton search on err = P/Pt - 1 from eta0, so Pt must not be zero. It ends on a small error, a
// tiny step or the evaluation limit, and the caller is not told which. P, dP and d2P belong to the
// last evaluated eta, before the final step was taken off.
void densitr(int ph, double& P, double& dP, double& d2P, double* gij, double* mx, int n, const double* x, double T,
             double Pt, const double* table, const PertOut& pp, double eta0, double& eta, double& z_assoc) {
  densav[ph] = eta0;
  eta = eta0;
  int count = 0;
  double err = 0, step = 0;
  auto evaluate = [&] {
    ++count;
    p_eos(ph, P, dP, d2P, gij, mx, n, x, T, table, pp, eta, z_assoc);
    err = P / Pt - 1;
  };
  do {
    evaluate();
    while (dP < 0 && count < 30) {  // on a mechanically unstable branch
      // With dP < 0 a Newton step would head for an unstable root. Pressure too high with upward
      // curvature restarts on the dilute side, too low with downward curvature on the dense side.
      if (err > 0 && d2P > 0) {
        eta = 0.001;
      } else if (err < 0 && d2P < 0) {
        eta = 0.5;
      } else {
        // Otherwise go halfway back to the start: 0.3 with start 0.7 gives 0.5. At the start
        // itself halving would not move eta, hence the shift by 0.1.
        eta = (eta + densav[ph]) / 2;
        if (eta == densav[ph]) eta = densav[ph] + 0.1;
      }
      evaluate();
    }
    step = err / (dP / Pt);
    eta -= step;
    // Keeps eta positive and away from 1, where the 1 - eta denominators of the pressure vanish.
    if (eta > 0.9)
      eta = 0.6;
    else if (eta <= 0)
      eta = 1e-10;
  } while (std::fabs(err) >= 1e-9 && count <= 30 && std::fabs(step) >= 1e-12);
}

void nondim_dens(double* dense) {
  for (int ph = 0; ph < blocks.systm.nphas; ++ph) dense[ph] = dense[ph] * kEtaPerMolarDensity * phase_sum(ph);
}

void si_dens_mol(double* dens) {
  const Systm& s = blocks.systm;
  for (int ph = 0; ph < s.nphas; ++ph)
    dens[ph] = s.dense[ph] / (0.5235987755983333 * phase_sum(ph)) * 1e30 / kAvogadro;
}

void calc_p_old(double T, double v, int ph, double& P, std::string& msg) {
  Work& w = work_p;
  Systm& s = blocks.systm;
  load_state(w, T, P, ph);
  // load_state has to run first, because phase_sum reads the temperature and composition it
  // stores.
  s.dense[ph - 1] = 1 / v * kEtaPerMolarDensity * phase_sum(ph - 1);
  pertpar(blocks.compon.kijsys, s.ncomp, w.x, T, w.table, w.pp);
  double dP, d2P, zas;
  p_eos(ph, P, dP, d2P, w.gij, w.mx, s.ncomp, w.x, T, blocks.compon.parsys, w.pp, s.dense[ph - 1], zas);
  msg = kNoErrors;
}

void calc_v_old(double T, double P, int ph, double& v, std::string& msg) {
  Work& w = work_v;
  Systm& s = blocks.systm;
  load_state(w, T, P, ph);
  // Dense start for phase 1, dilute start for phase 2. Both stay in the shared block, from which
  // fugacity() takes its starts.
  blocks.contrl.dense_start[0] = 0.7;
  blocks.contrl.dense_start[1] = 1e-5;
  pertpar(blocks.compon.kijsys, s.ncomp, w.x, T, w.table, w.pp);
  double Pc, dP, d2P, zas;
  densitr(ph, Pc, dP, d2P, w.gij, w.mx, s.ncomp, w.x, T, P, w.table, w.pp, blocks.contrl.dense_start[ph - 1],
          s.dense[ph - 1], zas);
  double dens[3] = {0, 0, 0};
  si_dens_mol(dens);
  v = 1 / dens[ph - 1];
  msg = kNoErrors;
}

void calc_rho_old(int n, const double* x, double T, double P, int phase, double& rho) {
  if (phase != 1 && phase != 2 && phase != -1) {
    rho = -8888.8;
    return;
  }
  Work& w = work_rho;
  const int nc = blocks.systm.ncomp;
  for (int k = 0; k < kNc * kNcol; ++k) w.table[k] = blocks.compon.parsys[k];
  pertpar(blocks.compon.kijsys, nc, x, T, w.table, w.pp);
  double s3 = 0;
  for (int i = 0; i < n; ++i) s3 += x[i] * w.pp.mseg[i] * std::pow(w.pp.d0[i], 3);
  double r[2] = {0, 0};
  for (int root = 1; root <= 2; ++root) {
    if (phase != -1 && phase != root) continue;
    double Pc, dP, d2P, zas, eta;
    densitr(root, Pc, dP, d2P, w.gij, w.mx, nc, x, T, P, w.table, w.pp, root == 1 ? 0.7 : 1e-5, eta, zas);
    // Inverts eta = pi/6 * rho * s3: eta = 0.4 and s3 = 50 give rho = 0.0153.
    r[root - 1] = 6 / w.pp.pi * eta / s3;
  }
  if (phase != -1) {
    rho = r[phase - 1];
    return;
  }
  // At equal T, P and composition the ideal parts of the Gibbs energy cancel, so comparing sum x_i
  // ln phi_i is enough. A tie goes to the dilute root.
  double lnphi[kNc], G[2] = {0, 0};
  for (int root = 0; root < 2; ++root) {
    calc_lnphi_module::calc_lnphi_rho(n, x, T, r[root], lnphi);
    for (int i = 0; i < n; ++i) G[root] += x[i] * lnphi[i];
  }
  rho = G[1] <= G[0] ? r[1] : r[0];
}

}  // namespace pcps_legacy
