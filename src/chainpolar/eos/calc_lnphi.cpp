// Fugacity coefficients at given density or at given temperature and pressure,
// with their temperature, pressure, mole-fraction and mole-number derivatives,
// from a and Z and their derivatives.
#include <cmath>
#include <new>
#include <vector>

#include "chainpolar/eos/calc_a_module.hpp"
#include "chainpolar/eos/calc_lnphi_module.hpp"
#include "chainpolar/eos/calc_p_module.hpp"
#include "chainpolar/states/calc_vrho_module.hpp"
#include "chainpolar/fluid_module.hpp"

namespace calc_lnphi_module {

using namespace calc_a_module;

namespace {

// Turns the reduced residual Helmholtz energy a, the compressibility factor Z and their
// derivatives into ln phi and its derivatives for mixtures. Routines that take a pressure and a
// root code first let calc_rho find the density and then work at it; those that take only T and
// rho use the model's Z. Intermediate results sit in the file-wide work and dadx_blocks, so they
// last only until the next helper refills them, and calls must not overlap in time. Matrices are
// stored by column: element (i,k) is at i + n * k.
constexpr double kBoltzmann = 13806622.169047227;

// Work arrays of one call, sized for n on first use and reused. A failed
// allocation throws StorageError, as the composition derivatives do.
struct Work {
  // Largest component count the arrays are sized for, not the count of the current call; -1 means
  // they have to be sized before use.
  int n = -1;
  std::vector<double> ak, aTk, akl, akl_m, Zk, Zkl, B, c, D, F, E;
  void size(int m) {
    // A smaller m keeps the larger arrays. This works because callers index with their own n as
    // stride: with n = 2 after a call with 3, akl uses the first 4 of its 9 elements. Old values
    // stay behind, so each user has to fill what it reads.
    if (m <= n) return;
    const std::size_t m1 = m, m2 = m1 * m1, m3 = m2 * m1;
    try {
      for (auto* v : {&ak, &aTk, &Zk, &c}) v->assign(m1, 0.0);
      for (auto* v : {&akl, &Zkl, &B, &D, &E}) v->assign(m2, 0.0);
      for (auto* v : {&akl_m, &F}) v->assign(m3, 0.0);
    } catch (const std::bad_alloc&) {
      // The exception can leave some arrays resized and others not, so the recorded size is
      // withdrawn and the next call sizes them all again.
      n = -1;
      throw StorageError();
    }
    n = m;
  }
};
Work work;

DaDxBlocks dadx_blocks;  // the da/dx preparation's blocks (large: kept, not on the stack)

// a and da/dx at (T, rho) from one preparation: the blocks of a are among those
// of da/dx (the same term procedures on the same inputs, so a is the value that
// calc_a returns).
void a_and_ak(int n, const double* x, double T, double rho, double& a, double* ak) {
  DaDxBlocks& b = dadx_blocks;
  ABlocks ab;
  int flag = 0;
  calc_da_dx_prep(n, x, T, rho, b, flag);
  calc_da_dx_base(n, x, rho, b, ak);
  take_shared_blocks(n, b, fluid_module::store.is_simp, fluid_module::store.is_assoc, ab);
  // These four are set besides what take_shared_blocks puts into ab. calc_a_base takes ab as its
  // input, so it has to follow them, and calc_da_dx_prep has to come before everything that reads
  // b.
  ab.I1 = b.I1;
  ab.I2 = b.I2;
  ab.A2 = b.A2;
  ab.A3 = b.A3;
  calc_a_base(n, x, rho, ab, a);
}

// da/dx alone at (T, rho) (the a of the same preparation is not formed).
void a_only_ak(int n, const double* x, double T, double rho, double* ak) {
  DaDxBlocks& b = dadx_blocks;
  int flag = 0;
  calc_da_dx_prep(n, x, T, rho, b, flag);
  calc_da_dx_base(n, x, rho, b, ak);
}

// What the closed forms of the fugacity-coefficient family need at (T, rho).
struct Derivs {
  double a = 0, aT = 0, Z = 0, ZT = 0, Zr = 0;
};

// The derivative family at (T, rho) with Z taken from P: ln phi and, as asked, the
// T, P and mole-fraction brackets; dx receives the bracket of the mole-number form.
void family(int n, const double* x, double T, double P, double rho, bool want_t, bool want_n, double* lnphi,
            double* dlnphi_dT, double* dlnphi_dP, double* dlnphi_dx, double* dlnphi_dn) {
  // With want_t, dlnphi_dT must not be null, and with want_n the same holds for dlnphi_dn. The
  // pointers lnphi, dlnphi_dP and dlnphi_dx may be null, and that output is then skipped.
  Work& w = work;
  w.size(n);
  Derivs d;
  a_and_ak(n, x, T, rho, d.a, w.ak.data());
  calc_dz_drho(n, x, 0, T, rho, d.Zr);
  calc_dz_dx(n, x, T, rho, w.Zk.data());
  if (want_t) {
    calc_da_dt(n, x, T, rho, d.aT);
    calc_d2a_dtdx(n, x, T, rho, w.aTk.data());
    calc_dz_dt(n, x, T, rho, d.ZT);
  }
  if (want_n) calc_d2a_dxdx(n, x, T, rho, w.akl.data());
  // This Z follows from the given P, while Zr, Zk and ZT come from the model at rho. They belong
  // together only if rho is a root at (T, P), so callers must pass a matching pair.
  const double Z = P / (kBoltzmann * rho * T);
  double S = 0, SZ = 0, ST = 0;
  for (int j = 0; j < n; ++j) {
    S += x[j] * w.ak[j];
    SZ += x[j] * w.Zk[j];
    if (want_t) ST += x[j] * w.aTk[j];
  }
  // Derivative of Z - 1 - ln Z with respect to Z, the factor on each derivative of Z below. For Z
  // = 0.5 it is 1 - 2 = -1.
  const double f = 1 - 1 / Z;
  // Product rule on P = k rho T Z: Prho holds T and x constant, PT holds rho and x constant. They
  // serve to move derivatives from constant density to constant pressure.
  const double Prho = kBoltzmann * T * (Z + rho * d.Zr), PT = kBoltzmann * rho * (Z + T * d.ZT);
  // Fixed size, so n must not exceed kMaxComp.
  double dP[fluid_module::kMaxComp];
  for (int k = 0; k < n; ++k) {
    if (lnphi) lnphi[k] = w.ak[k] + (Z - 1 + d.a) - S - std::log(Z);
    // Density derivative of ln phi_k. It needs no further model call, because da/drho = (Z - 1) /
    // rho and therefore the density derivative of a_k is Z_k / rho. Dividing by Prho then gives
    // the pressure derivative at constant T and x.
    const double Dk = (w.Zk[k] + Z - 1 - SZ) / rho + d.Zr * f;
    dP[k] = Dk / Prho;
    if (dlnphi_dP) dlnphi_dP[k] = dP[k];
    // The terms before the last are the derivative at constant density. The last one accounts for
    // the density shift that keeps P fixed while T changes.
    if (want_t) dlnphi_dT[k] = w.aTk[k] - ST + d.aT + d.ZT * f - dP[k] * PT;
  }
  if (!want_n) return;
  // This sum does not depend on k, so it is formed once per column j. No first derivative a_j
  // shows up in B: the one from differentiating a cancels the one from differentiating the weight
  // x_j in S.
  for (int j = 0; j < n; ++j) {
    double c = 0;
    for (int m = 0; m < n; ++m) c += x[m] * w.akl[m + n * j];
    w.c[j] = c;
  }
  // Bracket B(k, j) = a_kj + Z_j (1 - 1/Z) - dlnphi_dP_k P_j - sum_m x_m a_mj.
  for (int j = 0; j < n; ++j) {
    // Change of P with x_j at constant T and rho. Multiplied by dP[k], it is what B loses in going
    // from constant density to constant pressure.
    const double Pj = kBoltzmann * T * rho * w.Zk[j];
    for (int k = 0; k < n; ++k) w.B[k + n * j] = w.akl[k + n * j] + w.Zk[j] * f - dP[k] * Pj - w.c[j];
  }
  if (dlnphi_dx)
    for (int i = 0; i < n * n; ++i) dlnphi_dx[i] = w.B[i];
  for (int k = 0; k < n; ++k) {
    // With one mole in total, dx_j/dn_l is 1 - x_j for j = l and -x_j otherwise, so the
    // mole-number form is the row less its x-weighted mean. For x = (0.3, 0.7) and a row (2, 1), s
    // = 1.3 and the row becomes (0.7, -0.3).
    double s = 0;
    for (int j = 0; j < n; ++j) s += x[j] * w.B[k + n * j];
    // Only l >= k is calculated and then mirrored, which makes the result symmetric to the last
    // bit instead of only within rounding.
    for (int l = k; l < n; ++l) {
      dlnphi_dn[k + n * l] = w.B[k + n * l] - s;
      dlnphi_dn[l + n * k] = dlnphi_dn[k + n * l];
    }
  }
}

}  // namespace

void calc_lnphi_rho(int n, const double* x, double T, double rho, double* lnphi, double& a, double* ak) {
  if (n < 1) return;
  double Z = 0;
  a_and_ak(n, x, T, rho, a, ak);
  calc_z(n, x, 0, T, rho, Z);
  double s = 0;
  for (int j = 0; j < n; ++j) s += x[j] * ak[j];
  // The logarithm needs a positive Z; a density at which the model gives a negative Z yields NaN
  // here.
  for (int k = 0; k < n; ++k) lnphi[k] = ak[k] + a + (Z - 1) - s - std::log(Z);
}

void calc_lnphi_rho(int n, const double* x, double T, double rho, double* lnphi) {
  if (n < 1) return;
  Work& w = work;
  // Sizing comes before the call because the other overload writes da/dx straight into the storage
  // it is handed and does not touch the size of work.
  w.size(n);
  double a = 0;
  calc_lnphi_rho(n, x, T, rho, lnphi, a, w.ak.data());
}

namespace {

// ln phi at (T, P, rho), taking a and da/dx from `parts` where they are given there
// (formed at this x, T and rho).
void lnphi_tprho(int n, const double* x, double T, double P, double rho, const calc_vrho_module::RootParts* parts,
                 double* lnphi) {
  if (n < 1) return;
  double a = 0;
  const double Z = P / (kBoltzmann * rho * T);
  // With x[0] = 1 the terms a_k and s cancel, so a alone is enough and da/dx is not formed. The
  // branch sits ahead of the feed lookup, so pure-fluid results are neither looked up nor kept.
  if (n == 1) {
    calc_a(n, x, T, rho, a);
    lnphi[0] = a - 1 + Z - std::log(Z);
    return;
  }
  // Read once, so that the lookup here and the store at the end follow the same answer. A true
  // return from feed_lnphi ends the call, so lnphi must be filled by then.
  const bool keep = calc_vrho_module::feed_searches_open();
  if (keep && calc_vrho_module::feed_lnphi(n, x, T, P, rho, lnphi)) return;
  Work& w = work;
  w.size(n);
  // Ordered from least work to most: both a and da/dx are given, only a is given and da/dx needs
  // its own preparation, or neither is given and one preparation yields both.
  if (parts && parts->has_ak) {
    a = parts->a;
    for (int k = 0; k < n; ++k) w.ak[k] = parts->ak[k];
  } else if (parts && parts->has_a) {
    a_only_ak(n, x, T, rho, w.ak.data());
    a = parts->a;
  } else {
    a_and_ak(n, x, T, rho, a, w.ak.data());
  }
  double s = 0;
  for (int j = 0; j < n; ++j) s += x[j] * w.ak[j];
  for (int k = 0; k < n; ++k) lnphi[k] = w.ak[k] + (Z - 1 + a) - s - std::log(Z);
  if (keep) calc_vrho_module::keep_feed_lnphi(n, x, T, P, rho, lnphi);
}

}  // namespace

void calc_lnphi_tprho(int n, const double* x, double T, double P, double rho, double* lnphi) {
  lnphi_tprho(n, x, T, P, rho, nullptr, lnphi);
}

void calc_lnphi(int n, const double* x, double T, double P, int root, double* lnphi) {
  if (n < 1) return;
  double rho = 0;
  // The parts are handed on with the same x, T and rho they were formed at. lnphi_tprho relies on
  // that match and does not test it.
  calc_vrho_module::RootParts parts;
  calc_vrho_module::calc_rho(n, x, T, P, root, rho, parts);
  lnphi_tprho(n, x, T, P, rho, &parts, lnphi);
}

void calc_lnphi_tp(int n, const double* x, double T, double P, int root, double* lnphi, double* dlnphi_dT,
                   double* dlnphi_dP) {
  if (n < 1) return;
  double rho = 0;
  calc_vrho_module::calc_rho(n, x, T, P, root, rho);
  family(n, x, T, P, rho, true, false, lnphi, dlnphi_dT, dlnphi_dP, nullptr, nullptr);
}

void calc_lnphi_n(int n, const double* x, double T, double P, int root, double* lnphi, double* dlnphi_dn) {
  if (n < 1) return;
  double rho = 0;
  calc_vrho_module::calc_rho(n, x, T, P, root, rho);
  family(n, x, T, P, rho, false, true, lnphi, nullptr, nullptr, nullptr, dlnphi_dn);
}

void calc_lnphi_tpn(int n, const double* x, double T, double P, int root, double* lnphi, double* dlnphi_dT,
                    double* dlnphi_dP, double* dlnphi_dn) {
  if (n < 1) return;
  double rho = 0;
  calc_vrho_module::calc_rho(n, x, T, P, root, rho);
  family(n, x, T, P, rho, true, true, lnphi, dlnphi_dT, dlnphi_dP, nullptr, dlnphi_dn);
}

void calc_lnphi_tpxn(int n, const double* x, double T, double P, double rho, double* dlnphi_dT, double* dlnphi_dP,
                     double* dlnphi_dx, double* dlnphi_dn) {
  if (n < 1) return;
  family(n, x, T, P, rho, true, true, nullptr, dlnphi_dT, dlnphi_dP, dlnphi_dx, dlnphi_dn);
}

// ---------------------------------------------------------------- at given density

namespace {

// R_i = (Z - 1 + Z_i - S(Z_k)) / rho + (1 - 1/Z) Z_rho.
void drho(int n, const double* x, double T, double rho, double* out) {
  Work& w = work;
  w.size(n);
  double Z = 0, Zr = 0;
  // Z is the model's own value here, so no pressure is needed; otherwise this is the same density
  // derivative as Dk in family.
  calc_z(n, x, 0, T, rho, Z);
  calc_dz_drho(n, x, 0, T, rho, Zr);
  calc_dz_dx(n, x, T, rho, w.Zk.data());
  double S = 0;
  for (int j = 0; j < n; ++j) S += x[j] * w.Zk[j];
  for (int i = 0; i < n; ++i) out[i] = (Z - 1 + w.Zk[i] - S) / rho + (1 - 1 / Z) * Zr;
}

// D(i,k) = a_ik - sum_j x_j a_jk + (1 - 1/Z) Z_k into work.D.
void dx_matrix(int n, const double* x, double T, double rho) {
  Work& w = work;
  w.size(n);
  double Z = 0;
  calc_z(n, x, 0, T, rho, Z);
  calc_d2a_dxdx(n, x, T, rho, w.akl.data());
  calc_dz_dx(n, x, T, rho, w.Zk.data());
  for (int k = 0; k < n; ++k) {
    double s = 0;
    for (int j = 0; j < n; ++j) s += x[j] * w.akl[j + n * k];
    for (int i = 0; i < n; ++i) w.D[i + n * k] = w.akl[i + n * k] - s + (1 - 1 / Z) * w.Zk[k];
  }
}

// out(i,k) = M(i,k) - sum_m x_m M(i,m).
void to_moles(int n, const double* x, const double* M, double* out) {
  for (int i = 0; i < n; ++i) {
    double s = 0;
    // Each row is summed before it is written, so M and out could even be the same array.
    for (int m = 0; m < n; ++m) s += x[m] * M[i + n * m];
    for (int k = 0; k < n; ++k) out[i + n * k] = M[i + n * k] - s;
  }
}

}  // namespace

void calc_dlnphi_drho_t(int n, const double* x, double T, double rho, double* out) { drho(n, x, T, rho, out); }

void calc_dlnphi_dp_rho(int n, const double* x, double T, double rho, double* out) {
  drho(n, x, T, rho, out);
  // Chain rule at constant T and x. As Prho approaches zero at the limit of mechanical stability,
  // the quotient grows without bound.
  double Prho = 0;
  calc_p_module::calc_dp_drho(n, x, T, rho, Prho);
  for (int i = 0; i < n; ++i) out[i] /= Prho;
}

void calc_dlnphi_dt_rho(int n, const double* x, double T, double rho, double* out) {
  Work& w = work;
  w.size(n);
  double aT = 0, Z = 0, ZT = 0;
  calc_da_dt(n, x, T, rho, aT);
  calc_d2a_dtdx(n, x, T, rho, w.aTk.data());
  calc_z(n, x, 0, T, rho, Z);
  calc_dz_dt(n, x, T, rho, ZT);
  double S = 0;
  for (int j = 0; j < n; ++j) S += x[j] * w.aTk[j];
  for (int i = 0; i < n; ++i) out[i] = aT + w.aTk[i] - S + (1 - 1 / Z) * ZT;
}

void calc_dlnphi_dx_rho(int n, const double* x, double T, double rho, double* out) {
  dx_matrix(n, x, T, rho);
  for (int i = 0; i < n * n; ++i) out[i] = work.D[i];
}

void calc_dlnphi_dn_rho(int n, const double* x, double T, double rho, double* out) {
  dx_matrix(n, x, T, rho);
  to_moles(n, x, work.D.data(), out);
}

namespace {

// F(i,k,l) = a_ikl - a_kl - sum_j x_j a_jkl + Z_k Z_l / Z^2 + (1 - 1/Z) Z_kl into work.F.
void dxdx_array(int n, const double* x, double T, double rho) {
  // Unlike dx_matrix, this does not size work; the caller must have done so for this n.
  Work& w = work;
  double Z = 0;
  calc_z(n, x, 0, T, rho, Z);
  calc_d2a_dxdx(n, x, T, rho, w.akl.data());
  calc_d3a_dxdxdx(n, x, T, rho, w.akl_m.data());
  calc_dz_dx(n, x, T, rho, w.Zk.data());
  calc_d2z_dxdx(n, x, T, rho, w.Zkl.data());
  for (int l = 0; l < n; ++l)
    for (int k = 0; k < n; ++k) {
      double s = 0;
      for (int j = 0; j < n; ++j) s += x[j] * w.akl_m[j + n * (k + n * l)];
      // Derivative of D(i,k) by x_l: the weight x_l in the sum gives -a_kl, and differentiating 1
      // - 1/Z gives Z_l / Z^2. None of these terms depends on i, so they are formed once for each
      // pair (k,l).
      const double common = -w.akl[k + n * l] - s + w.Zk[k] * w.Zk[l] / (Z * Z) + (1 - 1 / Z) * w.Zkl[k + n * l];
      for (int i = 0; i < n; ++i) w.F[i + n * (k + n * l)] = w.akl_m[i + n * (k + n * l)] + common;
    }
}

}  // namespace

void calc_d2lnphi_dxdx_rho(int n, const double* x, double T, double rho, double* out) {
  work.size(n);
  dxdx_array(n, x, T, rho);
  for (int i = 0; i < n * n * n; ++i) out[i] = work.F[i];
}

void calc_d2lnphi_dndn_rho(int n, const double* x, double T, double rho, double* out) {
  Work& w = work;
  w.size(n);
  // D supplies the first-order part below and F the second-order part. The second call refills akl
  // and Zk but leaves D alone, so both are valid together.
  dx_matrix(n, x, T, rho);
  dxdx_array(n, x, T, rho);
  const fluid_module::Store& s = fluid_module::store;
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k)
      for (int l = 0; l < n; ++l) {
        double v = 0;
        for (int m = 0; m < n; ++m) {
          // del_ has a column stride of kMaxComp while the work arrays have a stride of n, so the
          // two index forms must not be mixed.
          const double wm = s.del_[m + fluid_module::kMaxComp * k] - x[m];
          for (int p = 0; p < n; ++p)
            v += wm * (s.del_[p + fluid_module::kMaxComp * l] - x[p]) * w.F[i + n * (m + n * p)];
          // Second derivative of x_m = n_m / n_T at n_T = 1, which is nonzero because the total
          // changes too. For x_m = 0.3 with m = k and m different from l, the bracket is 1 + 0 -
          // 0.6 = 0.4.
          v -= (s.del_[m + fluid_module::kMaxComp * k] + s.del_[m + fluid_module::kMaxComp * l] - 2 * x[m]) *
               w.D[i + n * m];
        }
        out[i + n * (k + n * l)] = v;
      }
}

namespace {

// At (T, P, root): rho, B_i = dln phi_i/dP into out_b.
double at_pressure(int n, const double* x, double T, double P, int root, double* out_b) {
  double rho = 0;
  calc_vrho_module::calc_rho(n, x, T, P, root, rho);
  calc_dlnphi_dp_rho(n, x, T, rho, out_b);
  return rho;
}

}  // namespace

void calc_dlnphi_dp(int n, const double* x, double T, double P, int root, double* out) {
  at_pressure(n, x, T, P, root, out);
}

void calc_dlnphi_dt(int n, const double* x, double T, double P, int root, double* out) {
  double B[fluid_module::kMaxComp];
  const double rho = at_pressure(n, x, T, P, root, B);
  calc_dlnphi_dt_rho(n, x, T, rho, out);
  double PT = 0;
  calc_p_module::calc_dp_dt(n, x, T, rho, PT);
  // calc_dlnphi_dt_rho held the density constant; this takes off the part due to the density shift
  // at fixed P.
  for (int i = 0; i < n; ++i) out[i] -= B[i] * PT;
}

void calc_dlnphi_dx(int n, const double* x, double T, double P, int root, double* out) {
  double B[fluid_module::kMaxComp], Pk[fluid_module::kMaxComp];
  const double rho = at_pressure(n, x, T, P, root, B);
  calc_p_module::calc_dp_dx(n, x, T, rho, Pk);
  dx_matrix(n, x, T, rho);
  for (int k = 0; k < n; ++k)
    for (int i = 0; i < n; ++i) out[i + n * k] = work.D[i + n * k] - B[i] * Pk[k];
}

void calc_dlnphi_dn(int n, const double* x, double T, double P, int root, double* out) {
  // E must have its size before its address is passed on: if the nested call had to enlarge the
  // arrays, that pointer would dangle. E is used because calc_dlnphi_dx itself fills D, akl and
  // Zk.
  work.size(n);
  calc_dlnphi_dx(n, x, T, P, root, work.E.data());
  to_moles(n, x, work.E.data(), out);
}

}  // namespace calc_lnphi_module
