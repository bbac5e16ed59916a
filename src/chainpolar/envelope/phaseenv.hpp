#pragma once
// Phase envelope of the mixture in the PCP-SAFT store: the fixed store of the
// traced points, the tracer (continuation in ln K, ln T, ln P with critical-point
// insertion), its post-processing, the export, and bubble and dew points started
// from the stored points.
//
// A point vector holds n + 2 values: ln K_1..ln K_n, ln T (T in K) and ln P (P in
// bar), K_i = y_i / x_i. In the form q = 0 the feed z is x, in the form q = 1 it
// is y; x_i = z_i / (1 - q + q K_i), y_i = K_i x_i.
//
// Indices: vector entries are 0-based, so the specified variable `ispec` is n for
// ln T and n + 1 for ln P. Point numbers (npnt, vap_idx, idx_cp, idx) are 1-based
// counts as in the store: vap_idx 0 means one sweep in the form q = 0, otherwise
// the number of the first point in the form q = 1.
#include <array>
#include <ostream>
#include <string>
#include <string_view>

namespace phaseenv {

inline constexpr int kMaxPoints = 5000;
inline constexpr int kMaxVars = 22;  // 20 components, ln T, ln P
inline constexpr int kBubbleSweepLimit = 2500;
inline constexpr double kNa = -8888.8;

// Error codes of the envelope routines.
inline constexpr int kStepTooSmall = 450;
inline constexpr int kBadStart = 451;
inline constexpr int kPointLimit = 452;
inline constexpr int kNoPlaceForCrit = 453;
inline constexpr int kPressureLimit = 472;

struct Store {
  double pnt_arr[kMaxPoints][kMaxVars] = {};   // pnt_arr[j - 1] is point j
  double dpnt_arr[kMaxPoints][kMaxVars] = {};  // its tangent, as the corrector returned it
  int npnt = 0;
  int vap_idx = 0;
  int idx_cp = 0;
  double tmaxpe = 0, p_tmaxpe = 0;  // cricondentherm [K], its pressure [bar]
  double pmaxpe = 0, t_pmaxpe = 0;  // cricondenbar [bar], its temperature [K]
  double tcrtpe = 0, pcrtpe = 0;    // critical point met while tracing [K, bar]
  double tminpe = 0, p_tminpe = 0;  // a temperature minimum along a sweep [K, bar]
  double pminpe = 0, t_pminpe = 0;  // a pressure minimum along a sweep [bar, K]
  double tminbub = 0, tmindew = 0;  // temperatures of the low-pressure ends [K]
  bool gap = false;
  bool hasphaseenv = false;
  // The stored list of the last trace runs from one low-pressure end to the
  // other (one sweep, or two joined); false when the trace gave up on one end.
  bool whole = false;
  int debug = 0;
};

// The store (process-wide, as the fluid store).
extern Store env;

// ------------------------------------------------------------- small helpers

// a limited in magnitude to b, sign kept.
double smax(double a, double b);
// K, T [K], P [bar], x, y of a point vector in the form q.
void unwrap(int n, const double* z, double q, const double* pnt, double* K, double& T, double& P, double* x,
            double* y);
// (T, P) of the low-pressure ends of the bubble line and of the dew line [K, bar].
void getminima(double& T1, double& P1, double& T2, double& P2);
void getmaxima(double& tmax, double& p_at_tmax, double& pmax, double& t_at_pmax);

// ------------------------------------------------------------- start point

// Wilson-correlation estimate: temperature given (ispec = n, spec in K: the
// bubble side whatever q) or pressure given (ispec = n + 1, spec in bar: Newton
// on T from 250 K for the bubble (q = 0) or dew (q = 1) condition).
void idealsolution(int n, const double* z, double q, int ispec, double spec, double* pnt);
// Successive substitution with a Newton correction of ln T (ispec = n + 1, P
// held) or ln P (ispec = n, T held); at most ten iterations.
void successsubst(int n, const double* z, double q, int ispec, double* pnt, bool& conv, int& ierr);

// ------------------------------------------------------------- corrector

// Residuals and Jacobian (column-major, leading dimension n + 2) of the
// equilibrium equations at pnt with entry ispec held.
void newton_prepare(int n, const double* z, double q, const double* pnt, int phase_x, int phase_y, int ispec,
                    double* jac, double* fvec, int& phase_out_x, int& phase_out_y, int& ierr);
// LU factorisation with partial pivoting in place (column-major, leading
// dimension lda); the diagonal holds the reciprocal pivots.
void lu(int lda, int m, int* ipiv, double* a);
// Solves a d = b with the factors of lu, b overwritten by d.
void aback(int lda, int m, const int* ipiv, const double* a, double* b);
// Newton corrector of one envelope point with step shortening; ierr 0, 450, 451.
void newtonsolver(int n, const double* z, int phase_x, int phase_y, double q, int ispec, bool first, double dsmax,
                  double& ds, const double* intpol_arr, double* pnt, double* dpnt, int& phase_out_x,
                  int& phase_out_y, int& iter, int& ierr);
// The specified variable: largest |dpnt|, ln T and ln P weighted 2.
void selectspecvar(int n, const double* dpnt, int& ispec);

// ------------------------------------------------------------- step control
// intpol_arr holds 4 coefficients per variable: intpol_arr[c + 4 j], c = 0..3
// for the cubic c1 + c2 t + c3 t^2 + c4 t^3 of variable j.

void updintpolarr(int n, int ispec, const double* pnt, const double* dpnt, double* intpol_arr);
void calcstepsize(int n, int iter, bool first, const double* pnt, int ispec, double& ds, double& dsmax);
void extrapolate(int n, int npnt, int ispec, const double* intpol_arr, double ds, double* pnt);
void value(int n, int j, double t, const double* intpol_arr, double& val, double& dval);
// Neville's interpolation through (xa, ya), m points, at x; dy the last correction.
void polint(const double* xa, const double* ya, int m, double x, double& y, double& dy);

// ------------------------------------------------------------- tracer

// Joins the sweeps of a trace (q and ierr of the last sweep); ierr out 0 or 451.
void postprocphaseenv(int n, double q, int& ierr);
// Its two steps: cut each sweep where a variable turns back and forward again;
// drop the part of the second sweep that overlaps the first (ierr := 0 only
// when the sweeps leave a gap).
void removewrinkles(int n);
void removeoverlap(int n, int& ierr);
// An alternative overlap test from the joint point and its neighbours.
void removeoverlap2(int n, int& ierr);
// Prediction from the last stored point: its tangent line when first, else the
// cubic Hermite polynomial through the last two points.
void estimatenext(int n, int npnt, int ispec, bool first, double ds, double* pnt);
void insertcritpnt(int& ierr);
// The extremes set to the fluid store's critical point (tc [K], pc [Pa]) before
// a trace: tmaxpe = t_pmaxpe = tc, pmaxpe = p_tmaxpe = pc [bar].
void resetextrema();
// After point npnt is stored (its tangent dpnt, the cubics a updated for ispec):
// the critical point where the ln K of the largest tangent entry changes sign
// between points npnt - 1 and npnt (into tcrtpe, pcrtpe and the fluid store's
// tc, pc), and the temperature and pressure extremes inside that interval.
// True when it located the critical point there.
bool cp_and_extrema(int n, int ispec, const double* dpnt, const double* a);
// Moves the prediction pnt (step ds from point npnt) that would cross or land
// next to the critical point: a specified ln K to its mirror value or a third
// of its last value, a specified T or P within 0.1 % of tc or pc a further
// 0.1 % away; ds is changed and pnt predicted again.
void critpntstrategy(int n, int ispec, const double* a, double& ds, double* pnt);
// Traces the envelope of composition z into the store; ierr 0, 451 or 453.
void calc_phaseenv(int n, const double* z, int& ierr);

// ------------------------------------------------------------- export

// The stored envelope (traced first when the store holds none for the current
// set-up): T [degC], P [bar], X and Y (component, point), column-major with
// leading dimension ldx. Only max_points points and ldx components are written;
// npoints is the number of points written.
void getphaseenv(int& npoints, double* T, double* P, double* X, double* Y, int max_points, int ldx);
// Text listing of the envelope.
void write_phaseenv(std::ostream& out);

// ------------------------------------------------------------- bubble and dew points

// The feed z's own flash at (T [K], P [bar]) finds it stable (on its boundary)
// or splits it into z and the incipient phase inc (each within 1e-3 in mole
// fraction); a flash that does not converge holds nothing against the point.
// With feed_liquid (a bubble point, inc the vapour) a split into two liquids
// agrees as well: the answer is then the bubble point of the single liquid.
bool flash_agrees(int n, const double* z, double T, double P, const double* inc, bool feed_liquid = false);
// Text of an envelope error code.
void errorstring(int code, std::string& msg);
// A bubble point that is not found where the feed separates into two liquids.
inline constexpr std::string_view kTwoLiquidsNoBubble =
    "Bubble point calculation: the feed separates into two liquids here, and no bubble point of the feed as one "
    "liquid was found.";
// Interpolated start point between stored points idx and idx + 1; ierr 0 or 464.
void estimatepoint(int n, int idx, int ispec, double value, double* pnt, int& ierr);
// Bubble ("B") or dew ("D") point at given temperature ("T", value in K, result
// P in bar) or pressure ("P", value in bar, result T in K); comp receives the
// incipient phase.
void calc_bubdew(int n, const double* z, std::string_view given, std::string_view kind, double value, double* comp,
                 double& result, std::string& msg);

// The bubble point at pressure P [bar] as the stored envelope gives it without a
// solve (the interpolated start of calc_bubdew): T [K] and the incipient vapour
// y. False where the envelope is not traced or has no bubble-side point at P.
bool bubble_estimate_p(int n, const double* z, double P, double& T, double* y);

// True where T [K] lies more than margin [K] above the dew point at pressure P
// [bar] that calc_bubdew would solve for: above the stored points of the dew-side
// pair bracketing P and their neighbours (the solve ends within that pair). False
// where the envelope is not traced or brackets no dew point at P.
bool above_dew_line(int n, double P, double T, double margin);

// The maximum of entry v (n for ln T, n + 1 for ln P) along the stored envelope
// next to its highest stored point, solved: points of the corrector at given
// values of the other entry, a secant on the tangent's dv to zero. True with the
// maximum vmax and the other entry's value smax there (both logarithms) when
// that converged to an accepted point at least as high as the stored ones.
bool refine_extreme(int n, const double* z, int v, double& vmax, double& smax);

// True where (T [K], P [bar]) lies inside the polygon of the stored points in
// (ln T, ln P), closed between the two low-pressure ends, or within half a
// chord's length of the two chords at the critical point; false where the
// stored list does not run from one end to the other.
bool inside_envelope(int n, double T, double P);

// ln K (incipient phase over feed) of the stored point nearest to (T [K], P
// [bar]) in (ln T, ln P) among those whose ln K are not all within 1e-4 of zero.
// False without such a point.
bool nearest_lnk(int n, double T, double P, double* lnK);

// A point of vapour fraction q (0..1) at given temperature ("T", value in K) or
// pressure ("P", value in Pa) from the ideal-solution start: result T [K] or
// P [Pa]; ierr 0, 455 (given neither "T" nor "P") or 470 (no convergence).
void calc_prop_q(int n, const double* z, std::string_view given, double q, double value, double& result, double* x,
                 double* y, int& ierr);
// Dew and bubble temperatures at the pressure of pnt by successive
// substitution of K with a Newton correction of T, starting from pnt.
void succsubsdewpoint(int n, const double* z, double q, double* pnt, int& ierr);
void succsubsbubpoint(int n, const double* z, double q, double* pnt, int& ierr);

// The four combinations for the store's n and z, in K and Pa; -8888.8 on failure.
void calc_bubble_p(double T, double* y, double& P, std::string& msg);
void calc_dew_p(double T, double* x, double& P, std::string& msg);
void calc_bubble_t(double P, double* y, double& T, std::string& msg);
void calc_dew_t(double P, double* x, double& T, std::string& msg);

}  // namespace phaseenv
