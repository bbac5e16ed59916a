#pragma once
// Pieces that several state solvers share.
#include <limits>

#include "kova/kova.hpp"

namespace kova {

// Refusals of liquid states: 11, the substance's equation describes the vapour alone (no
// liquid equation); 12, a liquid state of the equation below the saturation pressure or with
// dP/dv >= 0 (no liquid there).
constexpr int kNoLiquidEquation = 11;
constexpr int kNoValidLiquid = 12;

// A regula-falsi point x between the bracket ends lo and hi, moved a fifth of the bracket away
// from an end it lies within a fifth of, so that both ends keep moving.
inline double off_ends(double x, double lo, double hi) {
  const double d = 0.2 * (hi - lo);
  if (x - lo < d) return x + d;
  if (hi - x < d) return x - d;
  return x;
}

// Is P above the critical pressure for a saturation request (err 9)? A pressure within 8
// units in the last place of it is the critical pressure: given in Pa or psia, the critical
// pressure arrives a rounding above it in bar (methane's Pq at 4598800 Pa was refused, at
// 45.988 bar answered).
inline bool above_critical_pressure(double P) {
  return P > blocks.critzz.pc * (1.0 + 8.0 * std::numeric_limits<double>::epsilon());
}

// The range checks of a temperature at which saturation is needed: 9 above Tc, 2 below Tmin,
// 3 above Tmax, else 0.
inline int saturation_range(double T) {
  if (T > blocks.critzz.Tc) return 9;
  if (T < blocks.limszz.Tmin) return 2;
  if (T > blocks.limszz.Tmax) return 3;
  return 0;
}

// Offsets that carry the equation of state's caloric values on the liquid branch onto the
// saturated pair's Clapeyron values at the saturated-liquid volume.
struct LiquidShift {
  double du, dh, ds;
};

// Whether a liquid at T carries the shift: up to 0.997 Tc. Closer to Tc every liquid keeps the
// equation's own values, whatever the pair that found it, so that each pair answers the state
// that (T, P) answers (water at 250 bar and 373.5 C: (T, v) and (P, v) gave h 6.15 kJ/kg above
// the (T, P) one, and (v, h) a state 1.27 K colder).
inline bool liquid_shifted(double T) { return T / blocks.critzz.Tc <= 0.997; }

inline LiquidShift liquid_shift(double T, const SatPair& sp, PRout prout) {
  double P1, u1, h1, s1;
  prout(T, P1, sp.vl, u1, h1, s1);
  return {sp.ul - u1, sp.hl - h1, sp.sl - s1};
}

// Shifts a liquid state (P, v, u, h, s) of the equation of state. The internal energy is formed
// from the shifted enthalpy, u = h - P v, so that h = u + P v holds for every state returned.
inline void shift_liquid(double T, const SatPair& sp, PRout prout, double P, double v, double& u,
                         double& h, double& s) {
  const LiquidShift d = liquid_shift(T, sp, prout);
  h += d.dh;
  s += d.ds;
  u = h - P * v;
}

// The isotherm entropy search: the volume at which the entropy at T is s, ending when the
// pressure stops changing. (vL, sL) is the known lower point; (vU, sU) the upper one when
// bracketed; F the expansion factor before the bracket. Writes v, P, u, h.
void entropy_search(double T, double s, double& v, double& P, double& u, double& h, PRout prout,
                    const LiquidShift* shift, double vL, double sL, bool bracketed, double vU,
                    double sU, double F, int& err);

// The (T, s) solver; isotherm_fallback: at or above Tc, where the entropy search fails, the
// volume is searched again by Brent's method (tszz; the (h, s) search's upper start goes
// without, as it always has).
void ts_search(double& T, double& P, double& v, double& u, double& h, double& s, double& x,
               PRout prout, SRout srout, LRout lrout, VRout vrout, int& err, bool isotherm_fallback);

// The selected one of u, h, s (kind 1, 2, 3).
inline double& selected(int kind, double& u, double& h, double& s) {
  return kind == 1 ? u : (kind == 2 ? h : s);
}

// Convergence tolerance of a temperature search on the selected property.
inline double caloric_tolerance(int kind, double T) {
  return kind == 3 ? 1e-5 * blocks.critzz.R : 1e-5 * blocks.critzz.R * T;
}

// Lever rule over a saturated pair.
inline void lever(const SatPair& sp, double x, double& v, double& u, double& h, double& s) {
  v = (1.0 - x) * sp.vl + x * sp.vg;
  u = (1.0 - x) * sp.ul + x * sp.ug;
  h = (1.0 - x) * sp.hl + x * sp.hg;
  s = (1.0 - x) * sp.sl + x * sp.sg;
}

// The state at P at the lowest admissible temperature (Tmin on the liquid root, else at vmin
// through the (P, v) solver): the low end of the constant-pressure searches.
void low_end(double& T, double& P, double& v, double& u, double& h, double& s, double& x,
             PRout prout, SRout srout, LRout lrout, VRout vrout, int& err);

}  // namespace kova
