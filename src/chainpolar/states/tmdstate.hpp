#pragma once
// Equilibrium state solvers of the PCP-SAFT fluid in the store: one routine per
// input pair, each testing for phase equilibrium (pure fluids against the
// saturation line, mixtures through the PT flash and the bubble/dew points).
//
// Argument list of the two-phase solvers and of the root functions they search
// over: (T, P, v, u, h, s, q, x, y, msg), T [K], P [Pa], v [m3/mol], u, h
// [J/mol], s [J/(mol K)], q vapour fraction on a mole basis, x and y the liquid
// and vapour mole fractions (the store's n entries), msg "No errors" on
// success. The two given values are inputs; a value that a path does not
// write keeps what the caller passed. Each searching solver owns a saved
// seven-slot record (T, P, v, u, h, s, q) and its (varied, matched) pair for
// the Brent root finder (brent_root.hpp); after a final search the varied
// variable holds the finder's result whatever the message.
//
// A phase of a mixture is evaluated with its composition put into the store's
// z for the time of the evaluation; z is restored on every path. Where a
// density search is followed by the caloric evaluation, a search that did not
// converge keeps its message.
#include <string>
#include <string_view>

namespace tmdstate {

inline constexpr std::string_view kQRange = "q < 0 or q > 1, out of range...";
inline constexpr std::string_view kNoSolutionPq = "For this input of P and q no solution exists...";
inline constexpr std::string_view kNoSolutionTq = "For this input of T and q no solution exists...";
// A (P, q) or (T, q) search that closed on a jump of q between two splits with
// one phase in common: the state lies on a three-phase line of the model.
inline constexpr std::string_view kThreePhasePq =
    "For this input of P and q no solution exists: q jumps there across a three-phase state (a vapour and two "
    "liquids)...";
inline constexpr std::string_view kThreePhaseTq =
    "For this input of T and q no solution exists: q jumps there across a three-phase state (a vapour and two "
    "liquids)...";
inline constexpr std::string_view kNoExtreme = "3285";
inline constexpr std::string_view kNoEnvelopePair = "3284";

// ---------------------------------------------------------------- T and P
// State at (T, P). iphase 0 overall, 1 liquid, 2 vapour (element 0 of v, u, h, s
// only); 3: element 0 overall, 1 vapour, 2 liquid. Pure fluids: q = 1 at or above
// tc or at P <= Psat(T); a failed saturation search takes the root of lower
// Gibbs energy. Mixtures: calc_pt_flash (a negative x[0] starts from x and y);
// without a split the phase follows tc, pc and the dew temperature, and x = z,
// y = 0 (liquid) or x = 0, y = z (vapour).
void tp_ph(double& T, double& P, int iphase, double* v, double* u, double* h, double* s, double& q, double* x,
           double* y, std::string& msg);
// As tp_ph for a pure fluid; a mixture through the general flash.
void tp_new(double& T, double& P, int iphase, double* v, double* u, double* h, double* s, double& q, double* x,
            double* y, std::string& msg);
// Root functions: the overall state of tp_ph; the liquid-like / vapour-like root
// of z with q = 0 / 1 and x = y = z.
void tp(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg);
void tp_l(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
          std::string& msg);
void tp_v(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
          std::string& msg);

// ---------------------------------------------------------------- quality
// A mixture's vapour fraction within kEndQ of 0 or 1 is answered at that end: the
// bubble or dew point with q as given (its state differs from the end's by about
// q or 1 - q of the two phases' difference, below the flash's resolution of q,
// where the quality search found no root: q = 1 - 1e-12 failed to converge, and
// q = 1e-12 took a thousand times as long as q = 0).
inline constexpr double kEndQ = 1e-9;
// The end (0 or 1) of a mixture's vapour fraction q that is answered there, or -1.
double end_of_quality(double q);
void pq(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg);
void tq(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg);
// Extreme of f between x1 and x2 by Brent's minimiser (sense 1: maximum): kind 0
// the flash's q at (T = fixed, P = t), kind 1 at (T = t, P = fixed), otherwise the
// volume of tq at (T = t, q = fixed). Without convergence msg = "3285".
void brent_extreme(int kind, int sense, double fixed, double x1, double x2, double& xext, std::string& msg);
void vq(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg);
// Saturation temperature [K] of the molar volume v on the stored envelope.
void calc_tsat_v(double v, double& T, std::string& msg);

// ---------------------------------------------------------------- volume
void tv_1(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
          std::string& msg);
void tv(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg);
void tv_old(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
            std::string& msg);
void tv_simple(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
               std::string& msg);
void vp(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg);
void ts(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg);
void vu(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg);
void vh(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg);
void vs(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg);
void vu_new(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
            std::string& msg);

// ---------------------------------------------------------------- pressure and caloric
void pu(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg);
void ph(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg);
void ps(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg);
void pu_simple(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
               std::string& msg);
void ph_simple(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
               std::string& msg);
void ps_simple(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
               std::string& msg);
void ph_new(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
            std::string& msg);
void ps_new(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
            std::string& msg);
void hs(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
        std::string& msg);
void hs_simple(double& T, double& P, double& v, double& u, double& h, double& s, double& q, double* x, double* y,
               std::string& msg);

// ---------------------------------------------------------------- metastable (pure fluids)
// State at the spinodal of branch m (0 liquid, 1 vapour; in the q slot) at given
// P (pm, which prints the four spinodal-search lines) or T (tm).
void pm(double& T, double& P, double& v, double& u, double& h, double& s, double& m, double* x, double* y,
        std::string& msg);
void tm(double& T, double& P, double& v, double& u, double& h, double& s, double& m, double* x, double* y,
        std::string& msg);

}  // namespace tmdstate
