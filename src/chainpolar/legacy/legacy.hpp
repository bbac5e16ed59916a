#pragma once
// The older PCP-SAFT code path that libChainPolar keeps beside the current one:
// its five shared blocks, the per-state preparation (pertpar), the pressure on
// the packing fraction with its derivatives (p_eos, p_eos3), the residual
// Helmholtz energy (f_eos), density solvers, fugacity coefficients and the
// pure-fluid phase equilibrium by the hybrid Powell solver of MINPACK.
//
// Layout: at most 20 components and 5 association site types; arrays have the
// fixed leading dimensions 20 (and 5 for site types), first index varying
// fastest. Components and site types are 0-based here; the columns of the
// parameter table keep their 1-based numbers through par(). Units: T [K],
// P [Pa], diameters [A], energies as eps/k [K], dipole [D], quadrupole [D A],
// polarizability [A^3]; densities as the packing fraction eta or the number
// density rho [1/A^3]. Nothing here is re-entrant.
#include <string>
#include <string_view>

namespace pcps_legacy {

inline constexpr int kNc = 20;    // components
inline constexpr int kNs = 5;     // association site types
inline constexpr int kNcol = 25;  // columns of the parameter table
inline constexpr int kSlots = 9;  // order slots of the polar coefficient arrays

// Constants of the legacy code, as it has always used them.
inline constexpr double kPi = 3.14159265359;
inline constexpr double kAvogadro = 6.022045e23;
inline constexpr double kBoltzmann = 8.31441 / 6.022045e23;  // 1.3806622169047228e-23 J/K
inline constexpr double kClosePacking = 0.7404804896931098;   // pi / (3 sqrt 2)
inline constexpr double kEtaPerMolarDensity = 3.153135388598066e-07;  // (pi/6) N_A 1e-30
inline constexpr double kOneMinusDamping = 0.30000000000000004;      // 1 - 0.7 in doubles

// Element (i, column) of a (20,25) parameter table, column 1-based as in the table's layout.
inline double& par(double* table, int i, int column) { return table[i + kNc * (column - 1)]; }
inline double par(const double* table, int i, int column) { return table[i + kNc * (column - 1)]; }

// ---------------------------------------------------------------- shared blocks
struct Compon {
  double parsys[kNc * kNcol];
  double kijsys[kNc * kNc];
  double unused[kNc * kNc];
  double mmsys[kNc];
};
struct Systm {
  double t, p;
  double dense[3];
  double xi[3 * kNc];   // xi(ph, i) at ph + 3 i
  double lnx[3 * kNc];  // lnx(ph, i) at ph + 3 i
  double xf[kNc];
  int ncomp, nphas;
  double& x(int ph, int i) { return xi[ph + 3 * i]; }
  double& ln(int ph, int i) { return lnx[ph + 3 * i]; }
};
struct Contrl {
  double vstart[65];
  double vconv[65];
  double dense_start[3];
  char specvar[3];  // "t" or "p", blank-padded
  int nunk;
  char specstep;  // 't' or 'p'
};
struct Iterat {
  double epsfcn, xtol;
  double rscale;  // factor on the residual; 1 unless a caller changes it
  int maxfev;
};
// Polar J-integral coefficients: pairs (20,20,9), triplets (20,20,20,9); slot
// n holds the coefficient of eta^n (n = 0..4), slots 5..8 are never used.
struct Qqpar2 {
  double qqp2[kNc * kNc * kSlots], qqp3[kNc * kNc * kNc * kSlots], qqp4[kNc * kNc * kSlots];
  double ddp2[kNc * kNc * kSlots], ddp3[kNc * kNc * kNc * kSlots], ddp4[kNc * kNc * kSlots];
  double dqp2[kNc * kNc * kSlots], dqp3[kNc * kNc * kNc * kSlots], dqp4[kNc * kNc * kSlots];
};
inline int pair_slot(int i, int j, int n) { return i + kNc * (j + kNc * n); }
inline int triplet_slot(int i, int j, int k, int n) { return i + kNc * (j + kNc * (k + kNc * n)); }

// The one instance of the blocks: zero at load (rscale 1), never cleared.
struct Blocks {
  Compon compon;
  Systm systm;
  Contrl contrl;
  Iterat iterat;
  Qqpar2 qqpar2;
};
extern Blocks blocks;

// ---------------------------------------------------------------- per-state preparation
// What pertpar derives from the table, the composition and T.
struct PertOut {
  double mseg[kNc];
  double dap_dx[kNc * 7], dbp_dx[kNc * 7];  // (i, k) at i + 20 k
  double m2es3, m2e2s3;
  double apar[7], bpar[7];
  double zeta_r[4];                 // zeta_k / rho = (pi/6) sum x_i m_i d_i^k
  double ass_d[kNc * kNc * kNs * kNs];  // (i, j, a, b)
  int nhb_typ[kNc];
  double nhb_no[kNc * kNs];  // (i, a)
  double dij_ab[kNc * kNc];
  double pi, kboltz, eta_cp, avogadro;
  double d0[kNc];
  double uij[kNc * kNc], sig_ij[kNc * kNc];
};
inline int site4(int i, int j, int a, int b) { return i + kNc * (j + kNc * (a + kNs * b)); }

// kijsys is not read: the interaction parameters come from the fluid store.
void pertpar(const double* kijsys, int n, const double* x, double T, const double* table, PertOut& o);
// Polar coefficients of each type for the components of the table (capped segment numbers).
void dd_const(int n, const double* table, double* a, double* c, double* b);
void qq_const(int n, const double* table, double* a, double* c, double* b);
void dq_const(int n, const double* table, double* a, double* c, double* b);
// The association energies and volumes pertpar keeps between calls: eps (i, j, a, b), kap (i, j).
const double* pertpar_eps_hb();
const double* pertpar_kap_hb();

// ---------------------------------------------------------------- equation of state
// Pressure [Pa] and its eta-derivatives at packing fraction eta; contact values
// gij (20,20), site fractions mx (20,5, written only with association) and the
// association part of Z. ph is not referenced.
void p_eos(int ph, double& P, double& dP, double& d2P, double* gij, double* mx, int n, const double* x, double T,
           const double* table, const PertOut& pp, double eta, double& z_assoc);
void p_eos3(int ph, double& P, double& dP, double& d2P, double& d3P, double* gij, double* mx, int n,
            const double* x, double T, const double* table, const PertOut& pp, double eta, double& z_assoc);
// Residual Helmholtz energy a = A_res/(NkT) at eta. When the site fractions do
// not converge within 200 sweeps, a is left as it was.
void f_eos(double& a, double* gij, double* mx, int n, const double* x, double T, const double* table,
           const PertOut& pp, double eta);

// ---------------------------------------------------------------- density solvers
// Newton iteration on eta toward pressure Pt from eta0 (at most 31 pressure evaluations).
void densitr(int ph, double& P, double& dP, double& d2P, double* gij, double* mx, int n, const double* x, double T,
             double Pt, const double* table, const PertOut& pp, double eta0, double& eta, double& z_assoc);
void calc_p_old(double T, double v, int ph, double& P, std::string& msg);
void calc_v_old(double T, double P, int ph, double& v, std::string& msg);
void calc_rho_old(int n, const double* x, double T, double P, int phase, double& rho);
void nondim_dens(double* dense);
void si_dens_mol(double* dens);

// ---------------------------------------------------------------- fugacity coefficients
// lnphi (3,20), phase first, for every phase of the legacy state.
void fugacity(double* lnphi);
// ln phi of one phase; all -8888.8 when the Helmholtz energy has no value (site
// fractions not converged).
void phi_eos(int ph, double* lnphi, const double* x, double T, double P, const double* table, const double* kij,
             int nc, double eta0, double& eta, double& dpdeta, double& d2pdeta2, double* mx, double& z_assoc);
// ln phi with the current model of the store at (T, P) on root phase (1 liquid,
// 2 vapour, other: from the eta passed).
void calc_lnphi_eta_tmp(int n, const double* x, double T, double P, int phase, double* lnphi, double& eta);

// ---------------------------------------------------------------- phase equilibrium
inline constexpr std::string_view kNoErrors = "No errors";
inline constexpr std::string_view kMaxIterations = "Max. no of iterations reached...";
inline constexpr std::string_view kClosestApproach = "Closest approach reached...";

void init_vars();
void converged();
void objec_fct(int n, const double* x, double* fvec, int iflag);
void objective_ctrl(int& flag);
void phase_equilib(double target, int& flag, std::string& msg);

}  // namespace pcps_legacy
