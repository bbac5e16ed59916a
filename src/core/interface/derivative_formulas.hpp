#pragma once
// Closed formulas that turn a state and the pressure derivatives of an equation of
// state into the derived quantities (cp, speed of sound, alpha ... gamma), for one
// phase and, along the saturation line of a pure fluid, for two coexisting phases.
//
// Units: T_K in K, P_Pa in Pa, v in m3/kg, d in kg/m3; cp, cv, s and u J-based
// (J/(kg K), J/kg) wherever they meet the derivatives, except where a parameter
// says kJ. The six derivatives are SI:
//   D1 = dP/dT|v [Pa/K], D2 = dP/dv|T [Pa kg/m3], D3 = d2P/dT2|v, D4 = d2P/dv2|T,
//   D5 = d2P/dTdv, D6 = dcv/dT|v [J/(kg K2)].
//
// Every formula answers the not-available value when one of its inputs is not
// available (a model that supplies no derivatives leaves them so), when a
// denominator is zero, or when the result is not a finite number (for example the
// square root of a negative number at a degenerate state).
#include <cmath>
#include <initializer_list>

#include "common/notavail.hpp"

namespace enthalpix_derivative {

// True when x lies within 0.1 of the not-available value, or is not a number.
inline bool unavailable(double x) { return !(std::fabs(x - common::NA) >= 0.1); }

inline bool any_unavailable(std::initializer_list<double> xs) {
  for (double x : xs)
    if (unavailable(x)) return true;
  return false;
}

// The value itself when it is a finite number, otherwise the not-available value.
inline double finite_or_na(double x) { return std::isfinite(x) ? x : common::NA; }

// Internal temperature (degrees Celsius) in kelvin and internal pressure (bar) in
// pascal; the not-available value stays.
inline double kelvin(double T) { return unavailable(T) ? common::NA : T + 273.15; }
inline double pa(double P) { return unavailable(P) ? common::NA : P * 100000.0; }

namespace detail {
inline bool bad_den(double d) { return d == 0.0 || !std::isfinite(d); }
}  // namespace detail

// ---- one phase ----------------------------------------------------------------

// A one-phase state that no fluid can have: the pressure rises with the volume, or cv is not
// positive. Its derived quantities would be numbers without meaning. (dP/dv = 0 exactly is a
// critical point: there the formulas give what is defined and not-available for the rest.)
inline bool unstable_1ph(double cv, double D2) {
  return (!unavailable(D2) && D2 > 0.0) || (!unavailable(cv) && cv <= 0.0);
}

// cp [kJ/(kg K)] from cv [kJ/(kg K)].
inline double cp_1ph(double T_K, double cv, double D1, double D2) {
  if (any_unavailable({T_K, cv, D1, D2}) || detail::bad_den(D2) || unstable_1ph(cv, D2)) return common::NA;
  return finite_or_na(cv - T_K * D1 * D1 / D2 / 1000.0);
}

// Speed of sound [m/s] from cp and cv (same units).
inline double c_1ph(double cp, double cv, double v, double D2) {
  if (any_unavailable({cp, cv, v, D2}) || detail::bad_den(cv)) return common::NA;
  double w2 = -(cp / cv) * v * v * D2;
  if (!(w2 >= 0.0)) return common::NA;
  return finite_or_na(std::sqrt(w2));
}

// beta = (dP/du) at constant density [kg/m3]; cv in kJ/(kg K).
inline double beta_1ph(double cv, double D1) {
  if (any_unavailable({cv, D1}) || detail::bad_den(cv)) return common::NA;
  return finite_or_na(D1 / (1000.0 * cv));
}

// zeta = (dT/dv) at constant u [K kg/m3]; cv in kJ/(kg K).
inline double zeta_1ph(double P_Pa, double T_K, double cv, double D1) {
  if (any_unavailable({P_Pa, T_K, cv, D1}) || detail::bad_den(cv)) return common::NA;
  return finite_or_na((P_Pa - T_K * D1) / (1000.0 * cv));
}

// Isobaric expansion coefficient [1/K].
inline double theta_1ph(double v, double D1, double D2) {
  if (any_unavailable({v, D1, D2}) || detail::bad_den(D2) || detail::bad_den(v)) return common::NA;
  return finite_or_na(-(D1 / D2) / v);
}

// Isothermal compressibility [1/bar].
inline double kappa_1ph(double v, double D2) {
  if (any_unavailable({v, D2}) || detail::bad_den(v * D2)) return common::NA;
  return finite_or_na(-100000.0 / (v * D2));
}

// Fundamental derivative v^3/(2 c^2) (d2P/dv2) at constant s (dimensionless);
// cv in kJ/(kg K), c in m/s.
inline double gamma_1ph(double T_K, double v, double c, double cv, double D1, double D3, double D4,
                        double D5, double D6) {
  if (any_unavailable({T_K, v, c, cv, D1, D3, D4, D5, D6}) || detail::bad_den(c) ||
      detail::bad_den(cv) || detail::bad_den(T_K))
    return common::NA;
  double tau = T_K / (1000.0 * cv);
  double bracket = D4 - 3.0 * tau * D1 * D5 + D1 * D1 * tau * tau * (3.0 * D3 + (D1 / T_K) * (1.0 - tau * D6));
  return finite_or_na(v * v * v / (2.0 * c * c) * bracket);
}

// ---- both phases --------------------------------------------------------------

// alpha = (dP/d rho) at constant u [m2/s2].
inline double alpha_of(double c, double v, double P_Pa, double beta) {
  if (any_unavailable({c, v, P_Pa, beta})) return common::NA;
  return finite_or_na(c * c - v * v * P_Pa * beta);
}

// chi = (ds/d rho) at constant u.
inline double chi_of(double P_Pa, double v, double T_K) {
  if (any_unavailable({P_Pa, v, T_K}) || detail::bad_den(T_K)) return common::NA;
  return finite_or_na(-P_Pa * v * v / T_K);
}

// fi = (ds/du) at constant density [1/K].
inline double fi_of(double T_K) {
  if (any_unavailable({T_K}) || detail::bad_den(T_K)) return common::NA;
  return finite_or_na(1.0 / T_K);
}

// ksi = (d rho/dh) at constant P.
inline double ksi_of(double beta, double d, double alpha, double P_Pa) {
  if (any_unavailable({beta, d, alpha, P_Pa})) return common::NA;
  double den = d * d * alpha + P_Pa * beta;
  if (detail::bad_den(den)) return common::NA;
  return finite_or_na(-beta * d * d / den);
}

// psi = (d rho/dP) at constant h.
inline double psi_of(double ksi, double beta, double d) {
  if (any_unavailable({ksi, beta, d}) || detail::bad_den(beta * d)) return common::NA;
  return finite_or_na(-ksi * (beta + d) / (beta * d));
}

// ---- two phases of a pure fluid ------------------------------------------------

// Clapeyron slope of the saturation line, (sV - sL) / (vV - vL).
inline double dpdt_sat(double vV, double vL, double sV, double sL) {
  if (any_unavailable({vV, vL, sV, sL}) || detail::bad_den(vV - vL)) return common::NA;
  return finite_or_na((sV - sL) / (vV - vL));
}

// dv/dP of one saturated phase along the saturation line.
inline double dvdp(double D1, double D2, double S) {
  if (any_unavailable({D1, D2, S}) || detail::bad_den(D2) || detail::bad_den(S)) return common::NA;
  return finite_or_na(1.0 / D2 - D1 / (D2 * S));
}

// ds/dP of one saturated phase along the saturation line.
inline double dsdp(double T_K, double cp, double D1, double D2, double S) {
  if (any_unavailable({T_K, cp, D1, D2, S}) || detail::bad_den(D2) || detail::bad_den(T_K * S))
    return common::NA;
  return finite_or_na(D1 / D2 + cp / (T_K * S));
}

// du/dP of one saturated phase along the saturation line.
inline double dudp(double T_K, double P_Pa, double cp, double D1, double D2, double S) {
  if (any_unavailable({T_K, P_Pa, cp, D1, D2, S}) || detail::bad_den(D2) || detail::bad_den(S))
    return common::NA;
  return finite_or_na((T_K * D1 - P_Pa) / D2 + (P_Pa * D1 / D2 + cp) / S);
}

// dv/dT of one saturated phase along the saturation line.
inline double dvdt(double D1, double D2, double S) {
  if (any_unavailable({D1, D2, S}) || detail::bad_den(D2)) return common::NA;
  return finite_or_na((S - D1) / D2);
}

// du/dT of one saturated phase along the saturation line.
inline double dudt(double T_K, double P_Pa, double cp, double D1, double D2, double S) {
  if (any_unavailable({T_K, P_Pa, cp, D1, D2, S}) || detail::bad_den(D2)) return common::NA;
  return finite_or_na(cp + P_Pa * D1 / D2 + S * (T_K * D1 - P_Pa) / D2);
}

// dx/dP of the quality at constant specific volume.
inline double dxdp_v(double x, double vV, double vL, double dvdpV, double dvdpL) {
  if (any_unavailable({x, vV, vL, dvdpV, dvdpL}) || detail::bad_den(vV - vL)) return common::NA;
  return finite_or_na(((x - 1.0) * dvdpL - x * dvdpV) / (vV - vL));
}

// dx/dP of the quality at constant specific entropy.
inline double dxdp_s(double x, double sV, double sL, double dsdpV, double dsdpL) {
  if (any_unavailable({x, sV, sL, dsdpV, dsdpL}) || detail::bad_den(sV - sL)) return common::NA;
  return finite_or_na(((x - 1.0) * dsdpL - x * dsdpV) / (sV - sL));
}

// d2P/dT2 along the saturation line.
inline double d2pdt2_sat(double vV, double vL, double S, double dsdpV, double dsdpL, double dvdpV,
                         double dvdpL) {
  if (any_unavailable({vV, vL, S, dsdpV, dsdpL, dvdpV, dvdpL}) || detail::bad_den(vV - vL))
    return common::NA;
  return finite_or_na(S / (vV - vL) * ((dsdpV - dsdpL) - S * (dvdpV - dvdpL)));
}

// d2v/dP2 of one saturated phase along the saturation line.
inline double d2vdp2(double D1, double D2, double S, double dvdp_, double D3, double D4, double D5,
                     double S2) {
  if (any_unavailable({D1, D2, S, dvdp_, D3, D4, D5, S2}) || detail::bad_den(D2 * S)) return common::NA;
  double D2S = D2 * S;
  return finite_or_na(((D5 * (D1 - S) - D2 * D3) * S + D1 * D2 * S2) / (D2S * D2S) / S +
                      ((D1 - S) * D4 - D2 * D5) / (D2 * D2 * S) * dvdp_);
}

// d2s/dP2 of one saturated phase along the saturation line.
inline double d2sdp2(double T_K, double cp, double D1, double D2, double S, double dvdp_, double D3,
                     double D4, double D5, double S2, double D6) {
  if (any_unavailable({T_K, cp, D1, D2, S, dvdp_, D3, D4, D5, S2, D6}) || detail::bad_den(D2) ||
      detail::bad_den(T_K * S))
    return common::NA;
  double D2sq = D2 * D2;
  double first = D3 / D2 - D1 * D5 / D2sq +
                 (D6 - (2.0 * T_K * D1 * D3 + D1 * D1) / D2 + T_K * D1 * D1 * D5 / D2sq) / (T_K * S) -
                 cp / (T_K * T_K * S) - cp * S2 / (S * S * T_K);
  double second = D5 / D2 - D1 * D4 / D2sq + (D3 - 2.0 * D1 * D5 / D2 + D1 * D1 * D4 / D2sq) / S;
  return finite_or_na(first / S + second * dvdp_);
}

// d2x/dP2 of the quality at constant specific entropy.
inline double d2xdp2_s(double x, double T_K, double sV, double sL, double cpV, double cpL, double D1V,
                       double D1L, double D2V, double D2L, double S, double dvdpV, double dvdpL,
                       double dsdpV, double dsdpL, double dxdps, double S2, double D3V, double D3L,
                       double D4V, double D4L, double D5V, double D5L, double D6V, double D6L) {
  if (any_unavailable({x, sV, sL, dsdpV, dsdpL, dxdps}) || detail::bad_den(sV - sL)) return common::NA;
  double d2sV = d2sdp2(T_K, cpV, D1V, D2V, S, dvdpV, D3V, D4V, D5V, S2, D6V);
  double d2sL = d2sdp2(T_K, cpL, D1L, D2L, S, dvdpL, D3L, D4L, D5L, S2, D6L);
  if (unavailable(d2sV) || unavailable(d2sL)) return common::NA;
  return finite_or_na((2.0 * dxdps * (dsdpL - dsdpV) + (x - 1.0) * d2sL - x * d2sV) / (sV - sL));
}

// Speed of sound [m/s] of a two-phase state.
inline double calc_c_2f(double x, double v, double vV, double vL, double dxdps, double dvdpV,
                        double dvdpL) {
  if (any_unavailable({x, v, vV, vL, dxdps, dvdpV, dvdpL})) return common::NA;
  double den = (vV - vL) * dxdps + (dvdpV - dvdpL) * x + dvdpL;
  if (detail::bad_den(den)) return common::NA;
  double w2 = -v * v / den;
  if (!(w2 >= 0.0)) return common::NA;
  return finite_or_na(std::sqrt(w2));
}

// beta = (dP/du) at constant density of a two-phase state; uV and uL in kJ/kg.
inline double calc_beta_2f(double x, double T_K, double P_Pa, double vV, double vL, double cpV,
                           double cpL, double D1V, double D1L, double D2V, double D2L, double S,
                           double dvdpV, double dvdpL, double uV, double uL) {
  if (any_unavailable({uV, uL})) return common::NA;
  double dudpV = dudp(T_K, P_Pa, cpV, D1V, D2V, S);
  double dudpL = dudp(T_K, P_Pa, cpL, D1L, D2L, S);
  double dxdpv = dxdp_v(x, vV, vL, dvdpV, dvdpL);
  if (any_unavailable({dudpV, dudpL, dxdpv})) return common::NA;
  double den = dudpL + x * (dudpV - dudpL) + 1000.0 * (uV - uL) * dxdpv;
  if (detail::bad_den(den)) return common::NA;
  return finite_or_na(1.0 / den);
}

}  // namespace enthalpix_derivative
