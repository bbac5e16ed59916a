#pragma once
// libCubix: the Peng-Robinson cubic with the Stryjek-Vera alpha function and the
// Wong-Sandler mixing rule over an excess-Gibbs model (NRTL, van Laar, UNIQUAC).
//
// Conventions of this layer:
// - SI molar units (K, Pa, m3/mol, J/mol), R = 8.314 J/(mol K) in every formula.
// - Component indices are 0-based (0 .. n-1). Pair arrays of the store are
//   `k_ij[i][j]` = element (i, j) of the pair (i, j).
// - n x n results are flat arrays stored column by column with leading dimension n:
//   element (i, j) at [i + j*n]; n x n x n results at [i + j*n + k*n*n].
// - Every routine reads the one fluid held by the library from `cubix::cx`.
// - Status codes are integers, 0 for success; nothing here writes a message.
// Nothing here is exported: the same routine names live in other model libraries
// that meet in ScriptBind's single image.
#include <cmath>

namespace cx_fluid_module {

inline constexpr int nc = 20;  // capacity: components of one mixture

struct Fluid {
  int n = 0;
  double z[nc] = {};
  int modelcode = 0;  // 4 NRTL, 5 van Laar, 6 UNIQUAC
  int fluidcode[nc] = {};
  double tc[nc] = {}, pc[nc] = {}, omega[nc] = {}, k1[nc] = {}, mw[nc] = {};
  double tmin[nc] = {}, tmax[nc] = {};
  double cp0a[nc] = {}, cp0b[nc] = {}, cp0c[nc] = {}, cp0d[nc] = {};
  double r_uq[nc] = {}, q_uq[nc] = {};
  double mlb[nc] = {}, mub[nc] = {};
  double vc[nc] = {}, pmin[nc] = {};
  double k_ij[nc][nc] = {}, tau[nc][nc] = {}, alfa[nc][nc] = {};
  double u_0ij[nc][nc] = {}, u_tij[nc][nc] = {};
  double tbin[nc][nc] = {}, pbin[nc][nc] = {};
  double t0 = 298.15, p0 = 1e5, h0 = 0, s0 = 0;
  double tcr = 0, pcr = 0, vcr = 0;
  double tcribar = 0, pcribar = 0, tcritherm = 0, pcritherm = 0;
  double tlowest = 0, thighest = 0, plowest = 0, plowest_b = 0, phighest = 0;
};

// Kept for the module's interface: the working set-up is the library's fluid set-up.
void setfluid();

}  // namespace cx_fluid_module

namespace cx_alpha_module {
struct Cache {
  double tr[cx_fluid_module::nc] = {}, kk[cx_fluid_module::nc] = {};
  double dkk_dt[cx_fluid_module::nc] = {}, tr1[cx_fluid_module::nc] = {};
  double ttc[cx_fluid_module::nc] = {}, d2kk_dt2[cx_fluid_module::nc] = {};
};
}  // namespace cx_alpha_module

namespace cx_ab_module {
struct Cache {
  double ac[cx_fluid_module::nc] = {}, aa[cx_fluid_module::nc] = {}, bb[cx_fluid_module::nc] = {};
  double daa_dt[cx_fluid_module::nc] = {}, d2aa_dt2[cx_fluid_module::nc] = {};
  double q = 0, d = 0, one_d = 0, ge_rt = 0;
  double dq_dt = 0, dd_dt = 0, d2q_dt2 = 0, d2d_dt2 = 0;
  double num1 = 0, num2 = 0, num3 = 0, num4 = 0, num5 = 0;
  double dq_dn[cx_fluid_module::nc] = {}, dd_dn[cx_fluid_module::nc] = {};
  // NRTL G_ki = exp(-alpha_ki tau_ki) of the first g_n components, with the tau and
  // alpha it was computed from (the parameters do not depend on the state) and whether
  // every one of those tau is zero.
  int g_n = 0;
  bool g_tau_zero = false;
  double g_tau[cx_fluid_module::nc][cx_fluid_module::nc] = {}, g_alfa[cx_fluid_module::nc][cx_fluid_module::nc] = {};
  double g[cx_fluid_module::nc][cx_fluid_module::nc] = {};
  // What calc_abmix(x, T) built that the derivatives after it at the same (x, T) need
  // again: the cross terms c_ij, their T-derivative once calc_dabmix_dt has run there,
  // and the NRTL sums S_i, eps_i. A fugacity request with its derivatives would
  // otherwise build each two or three times. Valid for kept_n components at kept_x,
  // kept_T; the next calc_abmix replaces them.
  int kept_n = 0;
  double kept_T = 0, kept_x[cx_fluid_module::nc] = {};
  double cij[cx_fluid_module::nc * cx_fluid_module::nc] = {};
  bool dcij_kept = false;
  double dcij[cx_fluid_module::nc * cx_fluid_module::nc] = {};
  bool nrtl_kept = false, nrtl_ideal = false;
  double nrtl_s[cx_fluid_module::nc] = {}, nrtl_eps[cx_fluid_module::nc] = {};
  // What cij and dcij were built from (compared bit for bit), so that the next request
  // at the same temperature (the other phase, the next iteration of a search at a given
  // T) takes them as they are: the count, T, a_i and b_i (da_i/dT) and the k_ij rows,
  // which calc_abmix compares and dcij refers to by the count of their changes (cij_k_gen).
  int cij_n = 0, dcij_n = 0;
  long cij_k_gen = 0, dcij_k_gen = -1;
  double cij_T = 0, dcij_T = 0;
  struct { double a, b; } cij_in[cx_fluid_module::nc] = {};
  struct { double a, da; } dcij_in[cx_fluid_module::nc] = {};
  double cij_k[cx_fluid_module::nc][cx_fluid_module::nc] = {};
  // Each component's a_i, b_i, a_c,i with the alpha cache's Tr and kappa of the last
  // calc_abmix (al), and da_i/dT with the alpha cache's terms of the last calc_dabmix_dt
  // (dal), with the inputs they come from (compared bit for bit): at a given temperature
  // every request after the first takes them as they are.
  struct KeptComponent {
    double tc, pc, omega, k1;   // in
    double bb, ac, aa, tr, kk;  // out
  };
  struct KeptDerivative {
    double tr, kk, tc, k1, ac;    // in
    double daa, dkk, tr1, ttc;    // out
  };
  int al_n = 0, dal_n = 0;
  double al_T = 0, dal_T = 0;
  KeptComponent al[cx_fluid_module::nc] = {};
  KeptDerivative dal[cx_fluid_module::nc] = {};
  // Counts every rebuild of the kept values above (al, dal, g, cij, dcij and a change of
  // the k_ij rows): while it stands still, they hold what they held.
  long kept_epoch = 0;
  // The mixing terms of the last fugacity requests with every derivative (two slots, the
  // one used least recently replaced), for the next request at the same composition and
  // temperature: the feed phase of a bubble point is the same at every Newton step,
  // where only the pressure changes. Valid while kept_epoch stands still and the kept
  // component, NRTL and k_ij values are those of the fluid (NRTL only); with the terms,
  // the values of this cache that the mixing calls would have left behind.
  struct MixTerms {
    double a, b, a1, b1;  // a_m, b_m and their T-derivatives
    double abar[cx_fluid_module::nc], bbar[cx_fluid_module::nc], e[cx_fluid_module::nc];
    double wt[cx_fluid_module::nc], yt[cx_fluid_module::nc];  // of the T-derivative
    double bb[cx_fluid_module::nc * cx_fluid_module::nc], xa[cx_fluid_module::nc * cx_fluid_module::nc];
  };
  struct KeptMixing {
    bool valid;
    int n;
    long epoch;
    unsigned long used;
    double T;
    MixTerms m;
    // Sums of the magnitudes of m.bb and m.xa, once asked for.
    bool sums_formed;
    double sum_bb, sum_xa;
    double ge_rt, q, d, one_d, dq_dt, dd_dt;
    bool nrtl_ideal;
    // Per component: the composition and the cache values of that component (held
    // together, so that putting them back takes no library copy).
    struct Component {
      double x, nrtl_s, nrtl_eps, dq_dn, dd_dn;
    } comp[cx_fluid_module::nc];
  };
  unsigned long mix_uses = 0;
  KeptMixing mix[2] = {};
};

// The fugacity request's kept mixing terms (see Cache::mix): the slot kept for (x, T),
// or -1; restore_mixing puts back what calc_abmix (stage 0), calc_dabmix_dn (1) and
// calc_dabmix_dt (2) leave in the caches. mixing_slot_to_fill gives the slot used least
// recently, no longer valid, for the terms of a request to be built in; keep_mixing
// makes it valid for (x, T) once they are, by calc_abmix, calc_dabmix_dn,
// calc_dabmix_dt, calc_d2abmix_dndt and calc_d2abmix_dn2 in that order.
int kept_mixing(const double* x, double T);
void restore_mixing(int slot, int stage);
int mixing_slot_to_fill();
void keep_mixing(int slot, const double* x, double T);
}  // namespace cx_ab_module

// The stored phase envelope of the last mixture traced: point vectors ln K_1..ln K_n,
// ln T (K), ln P (bar), one column per point, with the envelope's extrema.
namespace cx_phaseenv {
inline constexpr int maxpnt = 5000;
inline constexpr int rows = cx_fluid_module::nc + 2;
struct Store {
  double pnt_arr[maxpnt][rows] = {};
  double dpnt_arr[maxpnt][rows] = {};
  int npnt = 0;
  int vap_idx = 0;
  int idx_cp = 0;
  int debug = 0;
  double tmaxpe = 0, p_tmaxpe = 0, pmaxpe = 0, t_pmaxpe = 0;
  double tminpe = 0, p_tminpe = 0, pminpe = 0, t_pminpe = 0;
  double tcrtpe = 0, pcrtpe = 0, tminbub = 0, tmindew = 0;
};
}  // namespace cx_phaseenv

namespace cubix {

struct Compositions {
  double x[cx_fluid_module::nc] = {};
  double y[cx_fluid_module::nc] = {};
};

// Inputs of the saturation residuals, each written just before its root search.
struct DetjVars { double t = 0, a = 0, b = 0; };
struct PCoeff { double c1 = 0, c2 = 0, c3 = 0, c4 = 0; };
struct LnfiVars { double t = 0, pup = 0, plow = 0; int i = 0; };
struct PsatVars { double p = 0; int i = 0; };

// The library's one state: the fluid store, the caches and the scratch blocks that
// carry results from one routine to the next, each with storage of its own.
struct State {
  cx_fluid_module::Fluid fluid;
  cx_alpha_module::Cache alpha;
  cx_ab_module::Cache ab;
  Compositions cx_compositions;
  bool cx_phase_switch = false;
  double cx_aabb[2] = {};
  double cx_hsu[1] = {};
  double cx_cv[5] = {};
  double cx_hsumix[2] = {};
  double cx_cvmix[6] = {};
  DetjVars cx_detjvars;
  PCoeff cx_p_coeff;
  LnfiVars cx_lnfivars;
  PsatVars cx_psatvars;
  double pb1[2] = {}, pb2[2] = {};  // spinodal intervals of the last scan
  cx_phaseenv::Store phaseenv;
  // Whether the last set-up computed the critical point and range (`limits`) and
  // traced a phase envelope (`envelope`): solvers that need them answer 305 otherwise.
  bool limits = false;
  bool envelope = false;
};

extern State cx;

inline constexpr double R = 8.314;

}  // namespace cubix

// Stryjek-Vera kappa and alpha with their temperature derivatives.
namespace cx_k_sv_module {
double k_sv(int i, double T);
double dk_sv(int i, double T);
double d2k_sv(int i, double T);
double d3k_sv(int i, double T);
}  // namespace cx_k_sv_module

namespace cx_alpha_module {
void calc_alpha(int i, double T, double& alpha);
void calc_dalpha_dt(int i, double T, double& dalpha);
void calc_d2alpha_dt2(int i, double T, double& d2alpha);
void calc_d3alpha_dt3(int i, double T, double& d3alpha);
}  // namespace cx_alpha_module

// Cross term c_ij = (1 - k_ij) ((b - a/RT)_i + (b - a/RT)_j)/2 and its T-derivatives.
namespace cx_crossover_module {
void calc_cij(const double* a, const double* b, double T, double* c);
void calc_dcij_dt(const double* a, const double* da, double T, double* dc);
void calc_d2cij_dt2(const double* a, const double* da, const double* d2a, double T, double* d2c);
void calc_d3cij_dt3(const double* a, const double* da, const double* d2a, const double* d3a, double T,
                    double* d3c);
}  // namespace cx_crossover_module

// Excess Gibbs energy gE/RT and ln gamma of the store's model code.
namespace cx_ge_lngamma_module {
void calc_gert(const double* x, double& gert);
void calc_lngamma(const double* x, double* lngamma);
void calc_dlngamma(const double* x, double* dlngamma);
void calc_d2lngamma(const double* x, double* d2lngamma);
}  // namespace cx_ge_lngamma_module

// Wong-Sandler sums Q and D with their derivatives.
namespace cx_qd_ws_module {
inline constexpr double C = -0.6232252401402305;
void calc_qd(const double* x, const double* a, const double* b, double gert, double T, double& q, double& d);
void calc_dqd_dt(int n, const double* x, const double* a, const double* b, const double* da, double T,
                 double& dq, double& dd);
void calc_d2qd_dt2(int n, const double* x, const double* a, const double* b, const double* da,
                   const double* d2a, double T, double& d2q, double& d2d);
void calc_d3qd_dt3(int n, const double* x, const double* a, const double* b, const double* da,
                   const double* d2a, const double* d3a, double T, double& d3q, double& d3d);
void calc_dqd_dz(const double* x, const double* a, const double* b, const double* lngamma, double T,
                 double* dq, double* dd);
void calc_d2qd_dz2(const double* a, const double* b, const double* dlngamma, double T, double* d2q,
                   double* d2d);
void calc_d3d_dz3(const double* d2lngamma, double* d3d);
void calc_d2qd_dzdt(int n, const double* x, const double* a, const double* b, const double* da, double T,
                    double* dq, double* dd);
}  // namespace cx_qd_ws_module

// a and b of a component and of the mixture, with their derivatives.
namespace cx_ab_module {
void calc_ab(int i, double T, double& a, double& b);
void calc_da_dt(int i, double T, double& da);
void calc_d2a_dt2(int i, double T, double& d2a);
void calc_d3a_dt3(int i, double T, double& d3a);
void calc_abmix(const double* x, double T, double& am, double& bm);
void calc_dabmix_dt(int n, const double* x, double T, double& dam, double& dbm);
void calc_d2abmix_dt2(int n, const double* x, double T, double& d2am, double& d2bm);
void calc_d3abmix_dt3(int n, const double* x, double T, double& d3am, double& d3bm);
void calc_dabmix_dn(const double* x, double T, double bm, double* abar, double* bbar);
void calc_d2abmix_dn2(int n, const double* x, double T, double bm, const double* bbar, double* d2a,
                      double* d2b);
void calc_d2abmix_dndt(int n, const double* x, double T, double bm, const double* bbar, double dbm_dt,
                       double* dabar, double* dbbar);
void calc_d3abmix_dn3(int n, const double* x, double T, double bm, const double* bbar, const double* d2b,
                      double* d3a, double* d3b);
}  // namespace cx_ab_module

// Pressure of the cubic and its derivatives.
namespace cx_calc_p {
double calc_p(double T, double v, double a, double b);
double calc_dp_dv(double a, double b, double T, double v);
double calc_d2p_dv2(double a, double b, double T, double v);
double calc_dp_dt(double b, double v);
double calc_d2p_dt2(double b, double v);
double calc_d2p_dvdt(double b, double v);
double calc_dp_dtmix(double a, double b, double T, double v);
double calc_d2p_dt2mix(double a, double b, double T, double v);
double calc_d2p_dvdtmix(double a, double b, double T, double v);
void calc_dp_dn(const double* x, double am, double bm, double T, double v, double* dpdn);
// The same from the partial a and b of calc_dabmix_dn(x, T, bm), when they are at hand.
void calc_dp_dn_partial(double am, double bm, double T, double v, const double* abar, const double* bbar,
                        double* dpdn);
}  // namespace cx_calc_p

// Numerical routines.
namespace cubix {

// Newton's method: x_new = x - f/f'; a negative iterate is returned at once; 106
// after 50 evaluations without a step below tol, or at a zero derivative.
template <class F>
double cx_newtonroot(F&& f, double x0, double tol, int& err) {
  err = 0;
  double x = x0;
  for (int evals = 1;; ++evals) {
    double fx = 0, dfx = 0;
    f(x, fx, dfx);
    if (dfx == 0 || !std::isfinite(dfx)) {  // no finite step: report, keep x
      err = 106;
      return x;
    }
    const double step = fx / dfx;
    const double xnew = x - step;
    if (xnew < 0) return xnew;
    if (std::fabs(step) < tol) return xnew;
    if (evals >= 50) {
      err = 106;
      return xnew;
    }
    x = xnew;
  }
}

// A state routine of the state solvers: completes (T, P, v, u, h, s, q) in place.
using StateRoutine = int (*)(double&, double&, double&, double&, double&, double&, double&);
// A residual of one variable with a status.
using Residual = double (*)(double, int&);

double cx_delta(StateRoutine f, int& err, double* state, int k);
double cx_brent_root(StateRoutine f, double x1, double x2, int& err, double* state, const int* idx);
double cx_bracket2(Residual f, double x1, double x2, double tol, int& err);

void cx_findintervals(Residual f, double x1, double x2, int nsteps, double* lo, double* hi, int nwanted,
                      int& err);
void cx_lu_dcmp(int n, double* a, int* indx, double& d, int& err);
void cx_lu_bksb(int n, const double* a, const int* indx, double* b);
void cx_normalize_vec(int n, double* x);
void cx_solution_vector(int n, double* a, double* x);
void cx_determinant(int n, const double* a, double& det, int& err);

}  // namespace cubix

// Volume root of the cubic.
namespace cx_calc_v {
void calc_v(double a, double b, double T, double P, int phase, double& v, int& err);
void cx_funczz(double Z, double& f, double& df);
void calc_v_nr(double a, double b, double T, double P, int phase, double& v, int& err);
double fz(double Z, double A, double B);
double dfz(double Z, double A, double B);
double d2fz(double Z, double B);
}  // namespace cx_calc_v

// Fugacity coefficients and their derivatives.
namespace cx_fugacity {
void calc_lnfi_ptv(double a, double b, double P, double T, double v, double& lnphi, int& err);
void calc_lnfimix_ptv(const double* x, double am, double bm, double T, double P, double v, double* lnphi,
                      int& err);
double calc_lnfi(int i, double P, double T, int phase, double& v, int& err);
void calc_lnfimix(const double* x, double T, double P, int phase, double* lnphi, int& err);
void calc_fimix(const double* x, double P, double T, int phase, double* phi, int& err);
void calc_dlnfimix_dp(const double* x, double T, double P, int phase, double* dlnphi, int& err);
void calc_dlnfimix_dt(const double* x, double T, double P, int phase, double* dlnphi, int& err);
void calc_dlnfimix_dn(const double* x, double T, double P, int phase, double* dlnphi, int& err);
// ln phi_i with the T, P and mole-number derivatives that are asked for (a null
// pointer skips one), from one mixing and one volume root; the derivatives are
// written only when ln phi was.
// With dn_finite_only given and every derivative asked for, the mole-number derivatives
// are not formed where they are shown to be finite without forming them (for a caller
// that multiplies each by zero); *dn_finite_only tells whether that was so.
void calc_lnfimix_derivs(const double* x, double T, double P, int phase, double* lnphi, double* dlnphidt,
                         double* dlnphidp, double* dlnphidn, int& err, bool* dn_finite_only = nullptr);
}  // namespace cx_fugacity

// Ideal-gas heat capacity: polynomial, or Planck-Einstein terms for fluid code 75.
namespace cx_cp0_module {
double calc_cp0(int i, double T);
double calc_dcp0_dt(int i, double T);
double calc_icp0_dt(int i, double T);
double calc_icp0_t_dt(int i, double T);
double calc_cp0mix(double T);
double calc_dcp0mix_dt(double T);
double calc_icp0mix_dt(double T);
double calc_icp0mix_t_dt(double T);
}  // namespace cx_cp0_module

// Enthalpy, entropy, internal energy and isochoric heat capacity.
namespace cx_hsu {
void calc_hsu(double T, double P, double v, double a, double b, double& h, double& s, double& u, int& status);
void calc_hsumix(int n, const double* x, double T, double P, double v, double a, double b, double& h,
                 double& s, double& u, int& status);
}  // namespace cx_hsu
namespace cx_calc_cv {
double calc_cv(int i, double P, double T, double v, double b, int& status);
double calc_dcv_dt(int i, double T, double v, double b, int& status);
double calc_cvmix(double T, double P, double v, double a, double b, int& status);
double calc_dcvmix_dt(double T, double v, double a, double b, int& status);
}  // namespace cx_calc_cv

// The Wong-Sandler interaction parameter matched to the excess Gibbs energy.
namespace cx_calc_kij {
void calc_kij(int& err);
double k_ij_eqn(double k, int& err);
void k_ij_brent(double k_lo, double k_hi, double tol, int& err);
}  // namespace cx_calc_kij

// Composition derivatives of the residual Helmholtz energy (critical criteria).
namespace cx_helmholtz {
void d2_helm(const double* x, const double* lngamma, const double* dlngamma, double T, double r, double* Q);
void d3_helm(const double* lngamma, const double* dlngamma, const double* d2lngamma, const double* dn,
             double T, double r, double& cubic);
void calc_ji(int n, const double* alpha, const double* lngamma, double* J);
void dnalfa_dn(int n, const double* alpha, const double* lngamma, double* W);
void d2nalfa_dn2(int n, const double* dlngamma, double* W2);
void d3nalfa_dn3(int n, const double* d2lngamma, double* W3);
void dnb_dn(int n, const double* x, double b, double D, const double* J, const double* c, double* B1);
void d2nb_dn2(int n, double b, double D, const double* J, const double* B1, const double* c,
              const double* dlngamma, double* B2);
void calc_f(double r, double* f);
}  // namespace cx_helmholtz

// Critical point of the mixture.
namespace cx_critpoint {
void cx_calc_critpoint(double& tcr, double& pcr, double& vcr, int& err);
void calc_critpoint_brent(double& tcr, double& pcr, double& vcr, int& err);
void calc_critpoint_newton(double& tcr, double& pcr, double& vcr, int& err);
void calc_critpoint_pseudo(double& tcr, double& pcr, double& vcr, int& err);
}  // namespace cx_critpoint

// The door of the phase-equilibrium code to the equation of state (K and bar).
namespace cx_eos_bridge {
// dn_finite_only: see cx_fugacity::calc_lnfimix_derivs (mt 6).
void fugacoeff(int mt, int phase, int n, const double* z, double T, double P, double* lnphi, double* dlnphidt,
               double* dlnphidp, double* dlnphidn, int& ftype, int& err, bool* dn_finite_only = nullptr);
void fluiddata(int i, double& tc, double& pc, double& omega);
}  // namespace cx_eos_bridge

// Saturation of one component treated as a pure fluid.
namespace cx_saturation {
void calc_psat(int i, double T, double& psat, int& err);
void calc_psat_noavg(int i, double T, double& psat, int& err);
// calc_psat by the bracketed equal-fugacity search alone, without the Newton shortcut.
void calc_psat_bracketed(int i, double T, double& psat, int& err);
void calc_tsat(int i, double P, double& tsat, int& err);
double detj(double P, int& err);
void p_eqn(double P, double& f, double& df);
double ft(double T);
void functsat(double T, double& f, double& df);
void calc_prange(double pc, double tc, double pmin, double tmin, double a, double b, double mlb, double mub,
                 double T, double& pup, double& plow, int& err);
void calc_q(double a, double b, double T);
double dft(double T);
double dfridr3(double (*f)(double), double x, double h, double& err);
}  // namespace cx_saturation

namespace cubix {
double cx_deltapsat(double T, int& err);
double cx_deltalnfi(double P, int& err);
}  // namespace cubix

// Property sets at a state point and the single-phase state solvers. A solver takes
// (T, P, v, u, h, s), reads its pair and writes the rest; it returns 0 or a status.
namespace cx_tmdstate {
using Solver1ph = int (*)(double&, double&, double&, double&, double&, double&);

void calc_allprimprops(double T, double P, int phase, double& v, double& h, double& s, double& u, int& status);
void calc_allprimpropsmix(double T, double P, const double* x, int phase, double& v, double& h, double& s,
                          double& u, int& status);
void calc_allsecprops(int i, double T, double P, double v, double a, double b, double& cv, double& dpdt,
                      double& dpdv, double& d2pdt2, double& d2pdv2, double& d2pdvdt, double& dcvdt, int& status);
void calc_allsecpropsmix(double T, double P, double v, double a, double b, double& cv, double& dpdt, double& dpdv,
                         double& d2pdt2, double& d2pdv2, double& d2pdvdt, double& dcvdt, int& status);

double cx_delta_1ph(Solver1ph f, int& status, double* rec, int k);
double cx_brent_root_1ph(Solver1ph f, double x1, double x2, int& status, double* rec, const int* idx);
int tp_1ph(double& T, double& P, double& v, double& u, double& h, double& s);
int tv_1ph(double& T, double& P, double& v, double& u, double& h, double& s);
int vp_1ph(double& T, double& P, double& v, double& u, double& h, double& s);
int vu_1ph(double& T, double& P, double& v, double& u, double& h, double& s);
int vh_1ph(double& T, double& P, double& v, double& u, double& h, double& s);
int vs_1ph(double& T, double& P, double& v, double& u, double& h, double& s);
int pu_1ph(double& T, double& P, double& v, double& u, double& h, double& s);
int ph_1ph(double& T, double& P, double& v, double& u, double& h, double& s);
int ps_1ph(double& T, double& P, double& v, double& u, double& h, double& s);
int ts_1ph(double& T, double& P, double& v, double& u, double& h, double& s);
int hs_1ph(double& T, double& P, double& v, double& u, double& h, double& s);
}  // namespace cx_tmdstate
