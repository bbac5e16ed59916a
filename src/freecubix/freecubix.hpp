#pragma once
// The freeCubix cubic mixture model: Peng-Robinson with the Stryjek-Vera alpha
// function, the Wong-Sandler mixing rule over an NRTL or two-component van Laar
// excess Gibbs energy, for one fluid of at most 10 components held in one
// process-wide state object. SI molar units inside (K, Pa, m3/mol, J/mol,
// J/(mol K)); R = 8.314 J/(mol K) everywhere.
//
// Indices: components are 0-based here (component 1 of the data set is index
// 0); pair arrays are m[i][j] for the ordered pair (i, j). The 15 state slots of
// the state solvers are 0-based too (T = 0 ... dcv/dT = 14).
//
// Routines report through an int status: 0 success, 28 a two-phase state
// (success as well), anything else a failure code that the adapter turns into
// a message.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include "common/jet.hpp"

namespace freecubix {

inline constexpr int kMaxComp = 10;
inline constexpr double R = 8.314;
// Constants with the digits the formulas use.
inline constexpr double kAc = 31.60527018206;  // 0.457235 R^2
inline constexpr double kB = 0.646795944;      // 0.077796 R
inline constexpr double kSqrt2p1 = 2.414213562373;
inline constexpr double kSqrt2m1 = 0.4142135623730001;
inline constexpr double k2Sqrt2 = 2.828427124746;
inline constexpr double kCstar = -0.623225240140231;  // ln(sqrt2 - 1)/sqrt2
inline constexpr double kCalR = 1.98721;              // cal/(mol K)
inline constexpr double kNotAvailable = -8888.8;

using Vec = std::array<double, kMaxComp>;
using Mat = std::array<Vec, kMaxComp>;
using Sv = std::array<double, 15>;  // state vector of the state solvers

// Slots of the state vector.
enum Slot : int {
  kT = 0, kP, kV, kU, kH, kS, kQ, kCv, kCp, kDpdt, kDpdv, kD2pdt2, kD2pdv2, kD2pdvdt, kDcvdt
};

// Value and first three derivatives with respect to one variable (temperature).
using J3 = common::Jet3;

// ---------------------------------------------------------------- shared state
struct Fluid {
  Vec z{}, tc{}, pc{}, vc{}, omega{}, k1{}, mw{}, tmin{}, tmax{}, cp0a{}, cp0b{}, cp0c{}, cp0d{};
  Mat tau{}, k_ij{}, alfa{}, tbin{}, pbin{};
  Vec rspec{}, mlb{}, mub{}, psat_tmin{};
  double rmix = 0, t0 = 0, p0 = 0, h0 = 0, s0 = 0;
  double tmaxmix = 0, tminmix = 0, pmaxmix = 0, pminmix = 0;
  double tcr = 0, pcr = 0, vcr = 0;
  std::array<int, kMaxComp> fluidcode{};
  int ncomp = 0;
  int modelopt = 0;
};

struct Compositions {
  Vec x{}, y{};
};

// Per component: reduced temperature, kappa, a_c (block `a`).
struct ACache {
  Vec tr{}, kappa{}, ac{};
};
// Mixing rule: a_i, b_i, Q, D, gE/RT (block `abmix`).
struct ABMix {
  Vec ai{}, bi{};
  double q = 0, d = 0, gert = 0;
};
struct AABB {
  double a = 0, b = 0;
};
// a and b of the component or mixture with their T-derivatives at the last
// caloric evaluation (blocks `hsu`, `hsumix`, `cv`, `cvmix` in one).
struct TJets {
  double T = 0;
  J3 a, b;
};

// One search level: fixed value, target, state vector, slot numbers.
struct DeltaVars {
  double fixed = 0, target = 0;
  Sv st{};
  int isearch = 0, ifixed = 0, itarget = 0;
};

// The saturation ends of one isobar, held while an isobaric solver searches
// the vapour fraction there: every trial of that search would otherwise
// repeat the bubble and dew temperatures at the same pressure and the (T, P)
// states at both ends of its temperature search. Only results that do not
// depend on a caller's start value are kept; `active` is false outside the
// search.
struct IsobarEnds {
  bool active = false;
  double P = 0, tb = 0, td = 0;
  Vec yb{}, xd{};       // incipient vapour at the bubble point, liquid at the dew point
  bool have[2] = {};    // (T, P) state at td (0) and tb (1) stored
  Sv end[2]{};
  Compositions comp[2];
  int status[2] = {};
};

struct State {
  Fluid fluid;
  Compositions compositions;
  std::array<double, 11> refstate{};
  ACache a;
  ABMix abmix;
  AABB aabb;
  TJets hsu, hsumix;
  Vec lngamma{};  // activity coefficients of the last calc_fimix call
  // exp(-alfa(j, i) tau(j, i)) of the NRTL model, with the pair data it was
  // evaluated from: the data change only at set-up and while the
  // interaction-parameter estimate borrows slots 1 and 2.
  struct {
    int n = -1;
    Mat tau{}, alfa{}, G{};
    bool zero = false;  // every tau of the n components is 0: gE/RT and ln gamma are 0
  } nrtl;
  // The last successful vapour pressure of each component with everything it
  // was computed from: the estimates of the bubble and dew routines ask for the
  // same temperatures again and again (both at each (T, P) state of a mixture).
  struct PsatMemo {
    bool valid = false;
    double T = 0, tc = 0, pc = 0, omega = 0, k1 = 0, tmin = 0, psat_tmin = 0, mlb = 0, mub = 0, vc = 0;
    int ncomp = 0, status = 0;
    double psat = 0;
  };
  std::array<PsatMemo, kMaxComp> psat_memo{};
  // Each component's normal boiling point (its saturation temperature at 101325 Pa,
  // which the start estimates of the bubble and dew routines extrapolate from
  // above its critical temperature) with the same data as the vapour pressure's.
  std::array<PsatMemo, kMaxComp> tb_memo{};
  // The last spinodal pressures that calc_prange found by its 200-point scan (near
  // the critical temperature) with the inputs they depend on: a pure fluid's (T, P)
  // state needs them at every call, and the bubble and dew routines at the same
  // temperatures again and again. Filled in turn.
  struct PrangeMemo {
    bool valid = false;
    double Pc = 0, Tc = 0, a = 0, b = 0, mlb = 0, mub = 0, T = 0;
    int status = 0;
    double pup = 0, plow = 0;
    std::array<double, 4> intervals{};
  };
  std::array<PrangeMemo, kMaxComp> prange_memo{};
  int prange_next = 0;
  // residual blocks of the saturation searches
  struct { double T = 0, a = 0, b = 0; } detjvars;
  struct { double c1 = 0, c2 = 0, c3 = 0, c4 = 0; } p_coeff;
  struct { double T = 0, pup = 0, plow = 0; int i = 0; } lnfivars;
  struct { double P = 0; int i = 0; } psatvars;
  struct { double P = 0; Vec x{}, y{}; } dewpvars;
  std::array<double, 4> intervals{};  // ends of the last interval scan
  DeltaVars deltavars, deltavars1, deltavars2;
  IsobarEnds isobar;
  bool dewt_start_from_caller = false;  // the last dew-temperature estimate used the caller's T
  // The property value of the state the last successful isobaric solver ended on
  // (the solver's output carries the given value instead).
  double isobaric_value = 0;
};

extern State g;

using Solver = int (*)(Sv&);

// ---------------------------------------------------------------- accessors
void critpoint(double& tc, double& pc, double& vc, int& err);
void ptminmax(double& tmin, double& tmax, double& pmin, double& pmax, int& err);
double wmol();
void set_refstate(double vr, double pr);

// ---------------------------------------------------------------- equation of state
double k_sv(int i, double T);
double dk_sv(int i, double T);
double d2k_sv(int i, double T);
double d3k_sv(int i, double T);
void calc_ab(int i, double T, double& a, double& b);
void calc_abmix(double T, const double* x, double& a, double& b);
void calc_gert(const double* x, double& gert);
void calc_lngamma(const double* x, double* lng);
void calc_da_dt(int i, double T, double& dadt);
void calc_dabmix_dt(double T, const double* x, double& dadt, double& dbdt);
void calc_d2a_dt2(int i, double& d2adt2);
void calc_d2abmix_dt2(double T, const double* x, double& d2adt2, double& d2bdt2);
void calc_d3a_dt3(int i, double& d3adt3);
void calc_d3abmix_dt3(double T, const double* x, double& d3adt3, double& d3bdt3);
double calc_p(double T, double v, double a, double b);
void calc_v(double a, double b, double T, double P, int phase, double& v, int& err);
void funczz(double Z, double& f, double& df);
// a_i(T) of component i with its first three T-derivatives; a_m, b_m of the
// mixture x likewise (the exact derivatives of the mixing rule).
J3 a_jet(int i, double T);
void abmix_jet(double T, const double* x, J3& am, J3& bm);

// ---------------------------------------------------------------- calorics
double cp0(int i, double T);
double dcp0_dt(int i, double T);
void ideal_hs(int i, double T, double& h, double& s);
void calc_hsu(int i, double T, double P, double v, double a, double b, double& h, double& s, double& u, int& err);
void calc_hsumix(double T, double P, double v, double a, double b, const double* x, double& h, double& s, double& u,
                 int& err);
double fcxx_calc_cv(int i, double P, double T, double v, double b, int& err);
double fcxx_calc_cvmix(double T, double P, double v, double a, double b, const double* x, int& err);
double calc_cp(double T, double cv, double dpdt, double dpdv);
double fcxx_calc_dcv_dt(int i, double T, double v, double b, int& err);
double fcxx_calc_dcvmix_dt(double T, double v, double a, double b, const double* x, int& err);
double calc_dp_dt(double b, double v);
double calc_d2p_dt2(double b, double v);
double calc_dp_dtmix(double a, double b, double T, double v);
double calc_d2p_dt2mix(double a, double b, double T, double v);
double calc_dp_dv(double a, double b, double T, double v);
double calc_d2p_dv2(double a, double b, double T, double v);
double calc_d2p_dvdt(double b, double v);
double calc_d2p_dvdtmix(double a, double b, double T, double v);

// ---------------------------------------------------------------- numerics
using ResidualSolver = double (*)(double, Solver, int&);
using Residual = double (*)(double, int&);
using NewtonFn = void (*)(double, double&, double&);
double bracket1(ResidualSolver f, Solver user, double x1, double x2, double tol, int& status);
double bracket2(Residual f, double x1, double x2, double tol, int& status);
// After a failed search between x1 and x2: evaluates f at n + 1 evenly spaced
// points and runs bracket1 (tolerance 0) on the first pair of evaluable
// neighbours whose residuals differ in sign. Without one, 0 and the status as
// the caller had it.
double bracket1_scan(ResidualSolver f, Solver user, double x1, double x2, int n, int& status);
// The same scan for changes of sign between evaluable points, where a point that
// fails next to an evaluable one has the gap between them halved down to the last
// evaluable point, which is tested too (a search whose state lies a fraction of
// the step from where the model has no state). Without accept, bracket1 runs only
// when exactly one change is found; with it, each change found (up to four, in
// scan order) is searched until accept takes the answer (it reads the state the
// search ended on). Where bracket1 fails between two ends, the interval between
// them is scanned again, down to depth levels. Without an answer, 0 and the
// status as the caller had it.
double bracket1_scan_single(ResidualSolver f, Solver user, double x1, double x2, int n, int& status,
                            int depth = 2, const std::function<bool()>* accept = nullptr);
double newtonroot(NewtonFn f, double x0, double tol, int& status);
// Whether a given value is that of a range end's state up to the rounding of the
// caller's units: a state at the lowest or highest temperature given back by
// another pair lies on the end, not beyond it, and the end's state is the answer.
inline bool at_range_end(double given, double end) { return std::fabs(given - end) <= 1e-13 * std::fabs(end); }
void findintervals(Residual f, double x1, double x2, int n, double* lo, double* hi, int wanted, int& status);
void calc_cubicroots(const double* c, double* roots, int& status);
double sgn(double x);
double dfridr3(double (*f)(double), double x, double h, double& err);
double delta(double x, Solver s, int& status);
double delta1(double x, Solver s, int& status);
double delta2(double x, Solver s, int& status);

// ---------------------------------------------------------------- saturation
void calc_psat(int i, double T, double& psat, int& status);
// The root a pure-fluid (T, P) state takes, 1 (vapour) when P lies below the
// vapour pressure calc_psat gives at T, else 0, decided from the ends of the
// vapour-pressure search and the sign of deltalnfi at P without the search
// itself. False where that cannot decide as the search would (T above tc or
// below tmin, a failed evaluation, P within rounding of the root): the caller
// then runs calc_psat.
bool pure_root(int i, double T, double P, int& root);
void calc_psat_noavg(int i, double T, double& psat, int& status);
void calc_psat2(double kappa1, double T, double& psat, int& status);
void calc_prange(double Pc, double Tc, double Ptmin, double Tmin, double a, double b, double mlb, double mub, double T,
                 double& pup, double& plow, int& status);
void calc_q(double a, double b, double T);
double detj(double P, int& status);
void p_eqn(double P, double& f, double& df);
double deltalnfi(double P, int& status);
void calc_tsat(int i, double P, double& tsat, int& status);
double deltapsat(double T, int& status);
void functsat(double T, double& f, double& df);
double ft(double T);
double dft(double T);

// ---------------------------------------------------------------- fugacity, k_ij
double lnfi(int i, double P, double T, int root, double& v, int& status);
void calc_fimix(const double* x, double P, double T, int root, double* phi, int& status);
void calc_kij(int& status);
double k_ij_eqn(double k, int& status);
double k_ij_brent(double k1, double k2, double tol, int& status);

// ---------------------------------------------------------------- bubble, dew, flash
void calc_bubblep(double T, const double* x, double* y, double& P, int& status);
void calc_bubblet(double P, const double* x, double* y, double& T, int& status);
void calc_dewp(double T, const double* y, double* x, double& P, int& status);
void calc_dewt(double P, const double* y, double* x, double& T, int& status);
void coss_bubblep(double T, const double* x, double* y, double& P, int& status);
void coss_bubblet(double P, const double* x, double* y, double& T, int& status);
void coss_dewp(double T, const double* y, double* x, double& P, int& status);
void coss_dewt(double P, const double* y, double* x, double& T, int& status);
void init_bubblep(double T, const double* x, double* y, double& P, int& status);
void init_bubblet(double P, const double* x, double* y, double& T, int& status);
void init_dewp(double T, const double* y, double* x, double& P, int& status);
void init_dewt(double P, const double* y, double* x, double& T, int& status);
void calc_dewt_brent(double P, const double* y, double unused, double* x, double& T, int& status);
double deltadewp(double T, int& status);
void calc_flash(double T, double P, double pbub, double pdew, double* y, double* x, double& beta, int& status);
// Whether the feed z, as one phase on the vapour root at (T, P), splits: unstable
// by the tangent-plane test (trial phases from Wilson's vapour and liquid ratios
// and each component nearly pure), and the flash from the trial phase converges to
// a split of lower Gibbs energy, given in y, x with vapour fraction beta (status
// 0). False where the feed is stable or no such split is found (a failed fugacity
// evaluation of the feed leaves its status). Above the pseudo-critical temperature
// a mixture's dew line can still reach higher temperatures (a natural gas's
// cricondentherm).
bool feed_unstable(double T, double P, double* y, double* x, double& beta, int& status);

// ---------------------------------------------------------------- property sets
void calc_allprops(int i, double T, double P, int root, double& v, double& h, double& s, double& u, double& cv,
                   double& cp, double& dpdt, double& dpdv, double& d2pdt2, double& d2pdv2, double& d2pdvdt,
                   double& dcvdt, int& status);
void calc_allpropsmix(double T, double P, const double* x, int root, double& v, double& h, double& s, double& u,
                      double& cv, double& cp, double& dpdt, double& dpdv, double& d2pdt2, double& d2pdv2,
                      double& d2pdvdt, double& dcvdt, int& status);
void calc_cfdprops(int i, double T, double P, double v, double a, double b, double& cv, double& cp, double& dpdt,
                   double& dpdv, double& d2pdt2, double& d2pdv2, double& d2pdvdt, double& dcvdt, int& status);
void calc_cfdpropsmix(double T, double P, double v, double a, double b, const double* x, double& cv, double& cp,
                      double& dpdt, double& dpdv, double& d2pdt2, double& d2pdv2, double& d2pdvdt, double& dcvdt,
                      int& status);
void calc_critpoint(double& tc, double& pc, int& status);
void checktrange(double T, int& status);
void checkprange(double P, int& status);

// ---------------------------------------------------------------- state solvers
int tp(Sv& s);
int pvfrac(Sv& s);
int tvfrac(Sv& s);
int vvfrac(Sv& s);
int tv(Sv& s);
int ts(Sv& s);
int vp(Sv& s);
int pu(Sv& s);
int ph(Sv& s);
int ps(Sv& s);
int vu(Sv& s);
int vh(Sv& s);
int vs(Sv& s);
int hs(Sv& s);
int tv_vap(Sv& s);
int tp_vap(Sv& s);
int vu_vap(Sv& s);  // inputs v, u; the cp slot is not written
// The solver of a state code of the state entry; null for 14 and codes outside 1..15.
Solver solver_of(int code);
// The two input slots of a state code that has a solver.
std::pair<int, int> inputs_of(int code);
// Status of the state entries for an input that is not a finite number.
inline constexpr int kNotANumber = 503;
void checkvrange(double T, double v, double& vmin, double& vmax, int& status);

// ---------------------------------------------------------------- set-up
// comp: 16 x 10 (column i = component i), pair: 5 x 10 x 10 (element (p, i, j)).
void set_fluid(int modelopt, const double* comp, const double* pair, double tref_c, double pref_bar, int ncomp,
               int& err);
void calc_ptminmax_freecubix(int& err);

}  // namespace freecubix
