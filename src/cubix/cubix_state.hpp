#pragma once
// libCubix above the equation of state: the fluid set-up, the temperature-pressure
// range, the phase-aware state solvers and the stored phase envelope's copy-out.
// A state solver exchanges the record (T, P, v, u, h, s, q) by reference, reads its
// pair and writes the rest; it returns 0 or a status code.
#include <ostream>

#include "cubix/cubix_eos.hpp"

namespace cubix {

// Fill values of a fluid that has no critical point or range (K and Pa): the
// not-available value read as degC and as bar.
inline constexpr double kFillT = -8888.8 + 273.15;
inline constexpr double kFillP = -8888.8 * 1e5;

// Status of a request that needs the critical point, the range or the phase
// envelope of a fluid for which none was computed.
inline constexpr int kNoLimits = 305;

// Status of a set-up refused before anything was stored.
inline constexpr int kBadSetup = 104;

}  // namespace cubix

namespace cx_setup {
// Loads a fluid: par(16, 20) and bin(5, 20, 20), column-major as the records come.
void cx_setfluid(int modelcode, const double* par, const double* bin, int n, int& err);
}  // namespace cx_setup

namespace cx_range {
void cx_calc_ptminmax(int& status);
void cx_checktrange(double T, int& status);
void cx_checkprange(double P, int& status);
void cx_checkvrange(double T, double v, double& vmin, double& vmax, int& status);
}  // namespace cx_range

namespace cx_phaseenv {
// Points in degC and bar; X and Y with leading dimension ldx (components of a point).
void getphaseenv(int& npoints, double* T, double* P, double* X, double* Y, int ldx);
void getminima(double& T1, double& P1, double& T2, double& P2);
void getmaxima(double& tmax, double& p_at_tmax, double& pmax, double& t_at_pmax);
void unwrap(int n, const double* z, double q, const double* X, double* K, double& T, double& P, double* x,
            double* y);
double smax(double a, double b);
void write_phaseenv(std::ostream& out);

// The tracer and its parts (K and bar; X = ln K_1..ln K_n, ln T, ln P with 0-based
// indices, so a specified index is n for ln T and n + 1 for ln P; point numbers of
// the store are 1-based). A is the predictor's cubic per variable.
inline constexpr int nr = rows;
void calc_phaseenv(int n, const double* z, int& err);
int idealsolution(int n, const double* z, double beta, int spec, double s, double* X);
void successsubst(int n, const double* z, double beta, int spec, double* X, int& err);
void newton_prepare(int n, const double* z, double beta, const double* X, int phase_x, int phase_y, int spec,
                    double* J, double* F, int& type_x, int& type_y, int& err);
void newtonsolver(int n, const double* z, int phase_x, int phase_y, double beta, int spec, bool first,
                  double maxstep, double& ds, const double A[4][nr], double* X, double* tangent, int& type_x,
                  int& type_y, int& iters, int& err);
void selectspecvar(int n, const double* t, int& spec);
void calcstepsize(int n, int iters, bool first, const double* X, int spec, double& ds, double& maxstep);
void updintpolarr(int n, int spec, const double* X, const double* t, double A[4][nr]);
void extrapolate(int n, int npnt, int spec, const double A[4][nr], double ds, double* Xout);
double polint(const double* xa, const double* ya, int m, double x, double& dy);
void value(int i, double t, const double A[4][nr], double& f, double& df);
void lu(int m, double* a, int* ipiv);
void back(int m, const double* a, const int* ipiv, double* b);
void critpntstrategy(int n, int spec, bool first, const double A[4][nr], double& ds, double* X);
void insertcritpnt(int& err);
void cp_and_extrema(int n, int s, bool first, const double* X, const double* tangent, const double A[4][nr]);
void postprocphaseenv(int n, double beta, int& err);
// The overlap rule by position on a joined, reversed list; nothing calls it.
void removeoverlap2(int n, int& err);
void resetextrema(int n);
// Start point at the given T (K, spec n) or P (bar, spec n + 1) near bracket idx; 0 or 464.
int estimatepoint(int n, int idx, int spec, double S, double* X);
// Saturation of the feed z from the stored envelope: T in K, P in Pa; the composition
// returned is the incipient phase (vapour at a bubble point, liquid at a dew point).
void calc_bubble_p(int n, const double* z, double T, double* y, double& P, int& err);
void calc_bubble_t(int n, const double* z, double P, double* y, double& T, int& err);
// The bubble temperature at P (Pa) as the stored envelope gives it without a solve
// (the start point calc_bubble_t interpolates): T in K and the incipient vapour y.
// False where the envelope has no bubble-side point at P.
bool bubble_estimate_t(int n, const double* z, double P, double& T, double* y);
// The bubble pressure at a T below the stored bubble end, by continuing the bubble line
// from that end (a feed near an azeotrope); 0 or 470.
void continue_bubble_p(int n, const double* z, double T, double* y, double& P, int& err);
void calc_dew_p(int n, const double* z, double T, double* x, double& P, int& err);
void calc_dew_t(int n, const double* z, double P, double* x, double& T, int& err);
// All four in one: given 'T' (K) or 'P' (bar, no conversion), kind 'B' or 'D'; 455 or
// 456 for another letter.
void calc_bubdew(int n, const double* z, char given, char kind, double value, double* comp, double& result,
                 int& err);
// One point of the line of vapour fraction q at T (K, spec 'T': result P in Pa) or P
// (Pa, spec 'P': result T in K), solved from Wilson start values; 3470 unconverged.
void calc_prop_q(int n, const double* z, char spec, double q, double value, double& result, double* x, double* y,
                 int& err);
void estimatenext(int n, int npnt, int spec, bool first, double ds, double* Xout);
}  // namespace cx_phaseenv

// The (T, P) flash of the loaded mixture (K and bar inside; matrices n x n by columns).
namespace cx_pt_flash {
// T in K, P in Pa; err 0, 445 (minimisation not converged), 446 (stability test not
// converged), 447 (stable feed: x = y = z) or the bridge's code (beta = -8888.8).
void calc_pt_flash(double T, double P, double* x, double* y, double& beta, int& err);
// The same, started from the K values of the caller's phases x and y (both
// overwritten with the answer's).
void calc_pt_flash_from(double T, double P, double* x, double* y, double& beta, int& err);
// The flash on explicit arguments (P in bar): mode > 0 starts from the caller's x and
// y, mode > 1 may go straight to the minimisation; ier gets 1, 2 or 3 (as 445, 446,
// 447) and is otherwise left alone; split tells whether a two-phase start was taken.
// Returns 0 or the bridge's code.
int flmain(int mode, int n, double T, double P, const double* z, double* x, double* y, double& beta, int& split,
           int& ier);
void solrac(int n, double* x, double* y, const double* z, const double* lnk, double& beta);
// One substitution step; false when the bridge gave no ln phi.
bool dirsub(int n, double T, double P, double* x, double* y, const double* z, const double* lnk, double* lnknew,
            double& beta, double* dlnk, double& ssq, double& dmax, const double* d, double& tpdx, double& tpdy,
            double& dg);
// Tangent-plane stability test of the trial phase w (updated in place).
void hebmin(int n, int icheck, int& conv, int& unstable, double T, double P, double* w, const double* z,
            const double* d, double& tm);
// Gibbs-energy minimisation of the split l + v = z; ifail 1 after 2000 counts.
void solmin(int n, int& ifail, double T, double P, double* l, double* v, const double* z);
// One restricted step: (H + mu I) dx = g with |dx| near h (relative tol), or the
// Newton step when it lies inside the radius. Hw is work space.
void diacor(int n, const double* H, double* Hw, const double* g, double h, double tol, double& mu, double* dx,
            double& steplen);
// LDLT without pivoting: mode 1 factorise, 2 solve with a stored factor, else both.
void ldldec(int n, double* A, double* b, int mode);
// The same flash by another name; a choice between it and a simple substitution
// flash started from bubble and dew pressures (Pa): 440 beta left [-10, 10], 441 no
// convergence in 100 updates, else the fugacity routine's code.
void calc_flash_michelsen(double T, double P, double* x, double* y, double& beta, int& err);
void calc_flash(bool michelsen, double T, double P, double pbub, double pdew, double* x, double* y, double& beta,
                int& err);
void calc_flash_dravek(double T, double P, double pbub, double pdew, double* x, double* y, double& beta, int& err);
}  // namespace cx_pt_flash

namespace cx_tmdstate {
// A mixture's feed that the flash found stable at (T, P), below its dew temperature:
// the split that the (T, P) state finds there, the flash run again from the bubble
// and dew points' incipient phases. True with x, y and the vapour fraction beta;
// false (nothing written but cx_compositions' scratch) when it finds none.
bool split_of_stable_feed(double T, double P, double* x, double* y, double& beta);
// The phases of a split (0 < beta < 1) named as the (T, P) state names them: near an
// azeotrope the flash can end with its vapour on the liquid root of lower Gibbs energy
// and its liquid on the vapour root; those swap (x and y, beta to 1 - beta).
void name_split_phases(double T, double P, double* x, double* y, double& beta);
int tp(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int tp_ph(double& T, double& P, int request, double& v, double& u, double& h, double& s, double& q);
int ts(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int tv(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int vp(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int pq(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int tq(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int vq(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int vu(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int vh(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int vs(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int pu(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int ph(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int ps(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
int hs(double& T, double& P, double& v, double& u, double& h, double& s, double& q);
// Abscissa in [a, b] (widened by 1e-4) of the smallest (sense 0) or largest (sense 1)
// vapour fraction of the flash at T = X, P = x (mode 0) or T = x, P = X (mode 1), or
// of the volume of tq at T = x, q = X (other modes); 3285 after 100 iterations.
int brent_extreme(int mode, int sense, double X, double a, double b, double& xopt, int& status);
// Temperature on the stored envelope of the mixture at molar volume v; 0 or 3284.
int calc_tsat_v(double v, double& T);
}  // namespace cx_tmdstate
