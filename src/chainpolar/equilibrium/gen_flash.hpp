#pragma once
// The general flash of the PCP-SAFT mixture: the equilibrium state, one phase or
// two, for the given pairs (ispec) 1 P,T; 2 P,h; 3 P,s; 4 T,v; 5 v,u.
//
// calc_ab_flash converts SI molar values to the reduced units of the driver
// genflash and back: T [K], P [bar], v* = v 1e5 / R [K/bar], h* = h / R and
// u* = u / R [K], s* = s / R, with R = 8.31441 J/(mol K), so that P v* / T = Z.
// genflash runs an ideal-solution start (simod), then for a two-phase start the
// Newton solvers on the split (simspc, then allspc), for a one-phase state the
// single-phase solution (sinfas) with its stability test (stabin), and as the
// fallback of every failure a nested Newton iteration on ln T and ln P around a
// stability-tested PT split (flash2). Everything reaches the equation of state
// through the model bridge (eos_bridge).
//
// Arrays hold n <= 20 values; amounts are per mole of feed. Diagnostics/debug
// switches write progress lines to standard output; the library passes false.
#include <string>
#include <string_view>

namespace gen_flash {

inline constexpr std::string_view kCodePrefix = "Michelsen's GenFlash calculation: error code = ";
inline constexpr std::string_view kNaN = "Michelsen's GenFlash calculation: unexpected error, NaN's calculated...";

// --- Stability test and phase split at T [K], P [bar] --------------------------

// Stability test and split of feed z (used as given). mode 0 Wilson start (5.37);
// 1 from the K of the given x, y; >= 2 as 1, and a first step that lowers the
// Gibbs energy below -1e-7 skips the stability test. status 1 split (x, y, q);
// 0 both trial phases stable (x, y the trial phases, q from the substitution).
void stabl(int mode, int n, double T, double P, double* lnK, const double* z, double* x, double* y, double& q,
           int& status, bool diag);
// stabl on a copy of z normalised to unit sum.
void flash2(int n, double T, double P, const double* z, double* x, double* y, double& q, int& status, int mode,
            bool diag);
// Stability of the single phase z with ideal trial phases: status 0 stable (w
// untouched), 2 the vapour-like trial is unstable, 3 the liquid-like one (w the
// trial phase).
void stabin(int n, double T, double P, const double* z, double* w, int& status, bool diag);
// Wilson vapour pressure ln Psat [bar] (constant 5.373) and its 1/T derivative.
void idfuga(int n, double T, double* lnf, double* dlnf);

// --- Ideal-solution start -----------------------------------------------------

// Ideal gas + ideal solution with Wilson vapour pressures, liquid volume neglected.
void simod(int n, int ispec, const double* Z, double& T, double& P, double spec1, double spec2, double* x, double* y,
           double& q, double& qL, double& v, double& h, double& s, double& u);
// Rachford-Rice with single-phase exits on K = exp(lnK); beta in (start) and out.
void rr_solve(int n, double* x, double* y, const double* z, const double* lnK, double& beta);
// Vapour fraction of the ideal model at w = v*/T with vapour pressures psat [bar].
void getbet(int n, const double* z, const double* psat, double w, double& beta, double* x);
// Ideal-gas h*, s* (no pressure or mixing term) and cp/R of composition x.
void ideal(int n, const double* x, double T, double& h, double& s, double& cp);

// --- Phase properties and single-phase solution ---------------------------------

// Overall v*, h*, u*, s* of the split XX (liquid), YY (vapour) with fractions qL, q;
// x, y renormalised where the phase is present; ZL, ZV compressibility factors.
void proper(int n, double T, double P, const double* Z, const double* XX, const double* YY, double qL, double q,
            double* x, double* y, double& v, double& h, double& u, double& s, double& ZL, double& ZV);
// The feed as one phase: ispec 1 at T, P; 4 at T, v; 2, 3, 5 by a temperature
// iteration to the h, s or u passed in. ierr 0; 1 negative pressure (ispec 5);
// 2 / 3 step below 100 K / above 1000 K; 4 a jump inside a bracket under 0.5 K,
// or no convergence in 200 passes.
void sinfas(int n, bool tgiven, int ispec, const double* Z, double& T, double& P, double& h, double& u, double& s,
            double& v, int& phase, double& Zf, int& ierr);
// Reduced Gibbs energy sum w (ln(w / W) + lnphi) over w > 0; 0 when W <= 0.
double gphase(int n, const double* w, const double* lnphi);
void scale(int n, const double* a, double* b, double& sum);
void sumz(int n, double* a, double& sum, bool flag);
void vcopy(int n, const double* a, double* b);

// --- Newton solvers on the split ------------------------------------------------

// Newton on all variables (vapour amounts, and T, P as ispec lets them vary).
// ICODE 0 converged; 1 / 2 liquid / vapour would vanish; 4 step length rose;
// -1 ten iterations.
void allspc(int n, int ispec, const double* Z, double& T, double& P, double* XX, double* YY, double& bL, double& bV,
            double spec1, double spec2, int& icode, bool debug);
// G/(RT), v*, h* and their T, P derivatives along the equilibrium; DERT, DERP
// the change of each liquid amount per K and per bar (two phases only).
void derivs(int n, double T, double P, const double* x, const double* y, const double* Z, double bV, double bL,
            double& G, double& V, double& H, double& Vt, double& Vp, double& C, double& Hp, double* DERT,
            double* DERP);
// Newton with the ideal-solution composition block (bordered 3 x 3 system).
// ICODE 0 converged; 1 / 2 a phase would vanish; -1 allowance used up.
void simspc(int n, int ispec, const double* Z, double& T, double& P, double* XX, double* YY, double& bL, double& bV,
            double spec1, double spec2, int allowance, int& icode, bool debug);
// Step control of simspc: code 0 applied; -1 too long (factor 0.1485 / |dL|);
// 1 liquid / 2 vapour would vanish (factor the fraction of the step to zero).
void corrct(int n, const double* Z, double* XX, double* YY, double L, double V, const double* dv, const double* lnK,
            int& code, double& factor);

// Step length of both Newton solvers: while the total vapour change (the sum of
// the first n elements) exceeds 0.15, all m elements are scaled by 0.1485 / |sum|.
void shorten_step(int n, int m, double* d);

// --- Driver -----------------------------------------------------------------------

// Linear update of the split by dn (change of the liquid amounts); refused
// (ierr 1, nothing changed) when an amount would turn negative.
void adjust(int n, bool flag, double& bL, double& bV, double* x, double* y, const double* dn, int& ierr);
// Newton step of the nested iteration in ln T, ln P from the 2 x 2 matrix H and
// the gradient g: dT [K], dP [bar] unlimited, and lambda <= 1, the factor that
// keeps |lambda dT| <= 20 K and |lambda dP| <= P / 2.
void lnTP_step(double H11, double H12, double H22, double g1, double g2, double T, double P, double& dT, double& dP,
               double& lambda);
// The general flash in reduced units. icode 0; -2 range left; -3 no convergence.
void genflash(int ispec, double spec1, double spec2, int n, double& T, double& P, const double* z, double& q,
              double& qL, double* x, double* y, double& h, double& s, double& u, double& v, bool debug, int& icode);
// The general flash of the store's feed in SI molar units (in1, in2 by ispec:
// P,T; P,h; P,s; T,v; v,u). msg "No errors" or the error-code / NaN text.
void calc_ab_flash(int ispec, double in1, double in2, double& T, double& P, double& v, double& u, double& h,
                   double& s, double& q, double* x, double* y, std::string& msg);

}  // namespace gen_flash
