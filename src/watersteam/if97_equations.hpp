#pragma once
// The equations of IAPWS-IF97 (1997 edition) as libWaterSteam uses them: the basic
// equations of regions 1, 2 (with the metastable vapour), 3 and 5, the backward
// equations of regions 1 and 2, the saturation line (region 4) with the two-phase
// mixture routines, the B23 and B2bc boundaries, the validity limits of the library
// and the root finders that the region finders use.
//
// Units throughout: p in MPa, T in K, v in m3/kg, h and u in kJ/kg, s, cp and cv in
// kJ/(kg K), w in m/s, x the vapour mass fraction. Routines whose name ends in "_" and
// two property letters take those properties; the others take the release's reduced
// variables (pi, tau, delta, eta, sigma, theta, beta).
//
// All routines are pure functions of their arguments and the constant coefficient
// records. The property routines check nothing: callers place the state in its
// region first. Exceptions to "check nothing", where an equation has no real value:
// p4_t, t4_p (outside the saturation line), tb23_p and hb2bc_p (below the range of
// their square roots) answer common::NA (-8888.8) instead of NaN, and so do the
// two-phase routines at a temperature outside the saturation line.
#include <cstddef>
#include <string>

#include "common/notavail.hpp"
#include "watersteam/equations/if97_coefficients.hpp"

namespace if97 {

// ---------------------------------------------------------------------------------
// The gas constant, validity limits and fixed points (K, MPa, m3/kg, kJ/kg, kJ/(kg K)).
// ---------------------------------------------------------------------------------
constexpr double r() { return 0.461526; }  // specific gas constant, kJ/(kg K)
constexpr double t_min() { return 273.15; }
constexpr double t_trip() { return 273.16; }
constexpr double t_max_r1() { return 623.15; }
constexpr double t_max_r3() { return 863.15; }
constexpr double t_max_r2() { return 1073.15; }
constexpr double t_max() { return 2273.15; }
constexpr double t_crit() { return 647.096; }
constexpr double p_min() { return 0.000611657; }
constexpr double p_max() { return 100.0; }
constexpr double p_max_r5() { return 10.0; }
constexpr double p_crit() { return 22.064; }
constexpr double p_min_r3() { return 16.5291643; }
constexpr double v_min() { return 0.000957; }
constexpr double v_max() { return 1715.2066; }
constexpr double v_crit() { return 1.0 / 322.0; }
constexpr double v_min_r3() { return 0.00131; }
constexpr double v_max_r3() { return 0.008802; }
constexpr double h_min() { return -0.04159; }
constexpr double h_max() { return 7376.98; }
constexpr double s_min() { return -0.0086; }
constexpr double s_max() { return 13.9046; }
constexpr double s_crit() { return 4.412; }
constexpr double u_min() { return -0.282725; }
constexpr double u_max() { return 6327.8622; }

// Lower-cases A to Z in the field itself (over its length without trailing blanks)
// and returns its first two characters, blank-padded.
std::string tolower_if(char* text, std::size_t len);
std::string tolower_if(std::string& text);

// ---------------------------------------------------------------------------------
// Region 1 (compressed liquid): Gibbs free energy gamma(pi, tau), pi = p/16.53 MPa,
// tau = 1386 K/T.
// ---------------------------------------------------------------------------------
double pi1(double p);
double tau1(double T);

double v1_pt(double p, double T);
double h1_pt(double p, double T);
double u1_pt(double p, double T);
double s1_pt(double p, double T);
double cp1_pt(double p, double T);
double cv1_pt(double p, double T);
double w1_pt(double p, double T);
double k1_pt(double p, double T);  // isentropic exponent w^2/(p v)
// v, h, u, s, cp, cv, w and k of one (p, T) state from one evaluation of each derivative of
// gamma: equal bit for bit to the single routines above, for requests of several properties.
struct PTProps {
  double v, h, u, s, cp, cv, w, k;
};
PTProps props1_pt(double p, double T);

double gamma1(double pi, double tau);
double gamma1_p(double pi, double tau);
double gamma1_pp(double pi, double tau);
double gamma1_t(double pi, double tau);
double gamma1_tt(double pi, double tau);
double gamma1_pt(double pi, double tau);
double v1(double pi, double tau);   // p v/(R T)
double h1(double pi, double tau);   // h/(R T)
double u1(double pi, double tau);   // u/(R T)
double s1(double pi, double tau);   // s/R
double cp1(double pi, double tau);  // cp/R
double cv1(double pi, double tau);  // cv/R
double w1(double pi, double tau);   // w^2/(R T)
double k1(double pi, double tau);   // isentropic exponent

// Backward equations T(p, h) and T(p, s).
double t1_ph(double p, double h);
double t1_ps(double p, double s);
double etha1(double h);                 // h/2500
double sigma1(double s);                // s itself
double teta1_ph(double pi, double eta);  // T/1 K
double teta1_ps(double pi, double sigma);

// ---------------------------------------------------------------------------------
// Region 2 (vapour): gamma = gamma0 + gammar, pi = p/1 MPa, tau = 540 K/T, residual
// base tau - 0.5; the metastable-vapour equation has the same form ("2s").
// ---------------------------------------------------------------------------------
double tau2(double T);

double v2_pt(double p, double T);
double h2_pt(double p, double T);
double u2_pt(double p, double T);
double s2_pt(double p, double T);
double cp2_pt(double p, double T);
double cv2_pt(double p, double T);
double w2_pt(double p, double T);
double k2_pt(double p, double T);
PTProps props2_pt(double p, double T);  // as props1_pt

double gamma2_0(double pi, double tau);
double gamma2_0_p(double pi, double tau);
double gamma2_0_pp(double pi, double tau);
double gamma2_0_t(double pi, double tau);
double gamma2_0_tt(double pi, double tau);
double gamma2_0_pt(double pi, double tau);
double gamma2_r(double pi, double tau);
double gamma2_r_p(double pi, double tau);
double gamma2_r_pp(double pi, double tau);
double gamma2_r_t(double pi, double tau);
double gamma2_r_tt(double pi, double tau);
double gamma2_r_pt(double pi, double tau);
double v2(double pi, double tau);   // p v/(R T)
double h2(double pi, double tau);   // h/(R T)
double u2(double pi, double tau);   // u/(R T)
double s2(double pi, double tau);   // s/R
double cp2(double pi, double tau);  // cp/R
double cv2(double pi, double tau);  // cv/R
double w2(double pi, double tau);   // w^2/(R T)
double k2(double pi, double tau);   // isentropic exponent

// Metastable vapour.
double v2s_pt(double p, double T);
double h2s_pt(double p, double T);
double u2s_pt(double p, double T);
double s2s_pt(double p, double T);
double cp2s_pt(double p, double T);
double cv2s_pt(double p, double T);
double w2s_pt(double p, double T);
double k2s_pt(double p, double T);
double gamma2s_0(double pi, double tau);
double gamma2s_0_p(double pi, double tau);
double gamma2s_0_pp(double pi, double tau);
double gamma2s_0_t(double pi, double tau);
double gamma2s_0_tt(double pi, double tau);
double gamma2s_0_pt(double pi, double tau);
double gamma2s_r(double pi, double tau);
double gamma2s_r_p(double pi, double tau);
double gamma2s_r_pp(double pi, double tau);
double gamma2s_r_t(double pi, double tau);
double gamma2s_r_tt(double pi, double tau);
double gamma2s_r_pt(double pi, double tau);
double v2s(double pi, double tau);
double h2s(double pi, double tau);
double u2s(double pi, double tau);
double s2s(double pi, double tau);
double cp2s(double pi, double tau);
double cv2s(double pi, double tau);
double w2s(double pi, double tau);
double k2s(double pi, double tau);

// B2bc boundary between subregions 2b and 2c (p* = 1 MPa, h* = 1 kJ/kg).
double pb2bc_h(double h);
double hb2bc_p(double p);  // common::NA below n5 = 4.5257578905948 MPa
double pib2bc(double eta);
double etab2bc(double pi);  // common::NA below n5

// Backward equations T(p, h) and T(p, s) of subregions 2a, 2b, 2c.
double t2a_ph(double p, double h);
double t2b_ph(double p, double h);
double t2c_ph(double p, double h);
double t2a_ps(double p, double s);
double t2b_ps(double p, double s);
double t2c_ps(double p, double s);
double eta2(double h);      // h/2000
double sigma2a(double s);   // s/2
double sigma2b(double s);   // s/0.7853
double sigma2c(double s);   // s/2.9251
double teta2a_ph(double pi, double eta);
double teta2b_ph(double pi, double eta);
double teta2c_ph(double pi, double eta);
double teta2a_ps(double pi, double sigma);
double teta2b_ps(double pi, double sigma);
double teta2c_ps(double pi, double sigma);

// ---------------------------------------------------------------------------------
// Region 3 (near-critical): Helmholtz free energy phi(delta, tau), delta = 1/(322 v),
// tau = 647.096 K/T.
// ---------------------------------------------------------------------------------
double tau3(double T);
double delta3(double v);

double p3_vt(double v, double T);
double h3_vt(double v, double T);
double u3_vt(double v, double T);
double s3_vt(double v, double T);
double cp3_vt(double v, double T);
double cv3_vt(double v, double T);
double w3_vt(double v, double T);
double k3_vt(double v, double T);

double phi3(double delta, double tau);
double phi3_d(double delta, double tau);
double phi3_dd(double delta, double tau);
double phi3_t(double delta, double tau);
double phi3_tt(double delta, double tau);
double phi3_dt(double delta, double tau);
double p3(double delta, double tau);   // p/(rho R T)
double u3(double delta, double tau);   // u/(R T)
double h3(double delta, double tau);   // h/(R T)
double s3(double delta, double tau);   // s/R
double cp3(double delta, double tau);  // cp/R
double cv3(double delta, double tau);  // cv/R
double w3(double delta, double tau);   // w^2/(R T)
double k3(double delta, double tau);   // isentropic exponent

// ---------------------------------------------------------------------------------
// Region 4: saturation line and two-phase mixtures.
// ---------------------------------------------------------------------------------
double p4_t(double T);  // saturation pressure; common::NA outside 273.15 K .. 647.096 K
double t4_p(double p);  // saturation temperature; common::NA outside ps(273.15 K) .. p4_top()
// The top of the saturation line: its pressure at 647.096 K (22.0640000003 MPa by the
// saturation equation), at least the critical pressure.
double p4_top();
double upsylon4(double T);   // theta = T + n9/(T - n10)
double p4(double theta);     // saturation pressure of theta
double beta4(double p);      // p^0.25
double t4(double beta);      // saturation temperature of beta

// Bracket ends of the saturated region-3 volumes at T above 623.15 K: the liquid volume
// lies in [v_min_r3, v3sat_liquid_hi(T)], the vapour volume in [v3sat_vapour_lo(T), v_max_r3].
double v3sat_liquid_hi(double T);
double v3sat_vapour_lo(double T);
// Within some 0.07 K of the critical temperature p3_vt(v, T) = ps has a third root between the
// two saturated volumes, on the unstable branch of the region-3 equation (pressure rising with
// volume), and the vapour search from v3sat_vapour_lo(T) can close on it. Given a root v of the
// vapour search, returns the saturated-vapour volume: v itself, or the stable root above it.
double v3sat_vapour_stable(double v, double T, double ps, double eps);
// The same on the liquid side: within about a millikelvin of the critical temperature the
// pressure at v_crit, the end of the liquid search, meets ps within the search's tolerance
// while lying on the unstable branch. Given a root v of the liquid search, returns the
// saturated-liquid volume: v itself, or the stable root below it.
double v3sat_liquid_stable(double v, double T, double ps, double eps);

// Mixture of quality x at the saturation temperature T; eps is the relative tolerance
// of the region-3 volume searches above 623.15 K. cp4_xt and w4_xt give the saturated
// phase's value for x <= 1e-6 or x >= 0.999999 and common::NA in between.
double v4_xt(double x, double T, double eps);
double h4_xt(double x, double T, double eps);
double u4_xt(double x, double T, double eps);
double s4_xt(double x, double T, double eps);
double cp4_xt(double x, double T, double eps);
double w4_xt(double x, double T, double eps);

// ---------------------------------------------------------------------------------
// Region 5 (high-temperature steam, 1997 edition): gamma = gamma0 + gammar, pi = p/1 MPa,
// tau = 1000 K/T.
// ---------------------------------------------------------------------------------
double tau5(double T);

double v5_pt(double p, double T);
double h5_pt(double p, double T);
double u5_pt(double p, double T);
double s5_pt(double p, double T);
double cp5_pt(double p, double T);
double cv5_pt(double p, double T);
double w5_pt(double p, double T);
double k5_pt(double p, double T);

double gamma5_0(double pi, double tau);
double gamma5_0_p(double pi, double tau);
double gamma5_0_pp(double pi, double tau);
double gamma5_0_t(double pi, double tau);
double gamma5_0_tt(double pi, double tau);
double gamma5_0_pt(double pi, double tau);
double gamma5_r(double pi, double tau);
double gamma5_r_p(double pi, double tau);
double gamma5_r_pp(double pi, double tau);
double gamma5_r_t(double pi, double tau);
double gamma5_r_tt(double pi, double tau);
double gamma5_r_pt(double pi, double tau);
double v5(double pi, double tau);   // p v/(R T)
double h5(double pi, double tau);   // h/(R T)
double u5(double pi, double tau);   // u/(R T)
double s5(double pi, double tau);   // s/R
double cp5(double pi, double tau);  // cp/R
double cv5(double pi, double tau);  // cv/R
double w5(double pi, double tau);   // w^2/(R T)
double k5(double pi, double tau);   // isentropic exponent

// ---------------------------------------------------------------------------------
// B23 boundary between regions 2 and 3 (p* = 1 MPa, T* = 1 K).
// ---------------------------------------------------------------------------------
double pb23_t(double T);
double tb23_p(double p);  // common::NA below n5 = 13.91883977887 MPa
double pib23(double theta);
double tetab23(double pi);  // common::NA below n5

}  // namespace if97

// Root finders iter1 .. iter4, diter, diter2.
#include "watersteam/equations/root_finders.hpp"
