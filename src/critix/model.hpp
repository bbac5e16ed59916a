#pragma once
// The Critix model: a scaled fundamental equation of one pure fluid near its critical
// point, explicit in the parametric coordinates r >= 0 (distance from the critical
// point) and theta in [-1, 1] (theta = +1 the saturated liquid, -1 the saturated
// vapour). Schofield's linear model for the singular part, revised-scaling mixing of
// temperature and chemical potential with one coefficient c, one Wegner correction
// term, analytic backgrounds. Everything here works in K, Pa, kg/m3, J/kg, J/(kg K)
// and reads the parameters of cr_fluid::store. Nothing checks its arguments.
#include <cstdint>
#include <string>
#include <string_view>

namespace critix {

// ---- the model at (r, theta) ---------------------------------------------------

// All properties and the exact derivatives of P(T, rho) and cv(T, rho).
void calc_var(const double& theta, const double& r, double& P, double& rho, double& T, double& u, double& h,
              double& s, double& cv, double& dcvdT, double& dPdrho, double& dPdT, double& d2Pdrho2, double& d2PdT2,
              double& d2PdrhodT);

// The same evaluation in another order, with cp added.
void cr_calc_p(const double& theta, const double& r, double& P, double& dPdrho, double& dPdT, double& d2Pdrho2,
               double& d2PdT2, double& d2PdrhodT, double& cv, double& dcvdT, double& rho, double& T, double& u,
               double& h, double& s, double& cp);

// Single functions: the value is also the result.
double calc_t(const double& r, const double& theta, double& T);
double calc_rho(const double& r, const double& theta, double& rho);
double calc_e(const double& r, const double& theta, double& u);

// Residuals f(target, fixed, x) for the root finders.
double p_p_r_theta(const double& P, const double& r, const double& theta);   // P - P(r, theta)
double p_p_theta_r(const double& P, const double& theta, const double& r);   // P - P(r, theta)
double p_dp_r_dtheta(const double& c0, const double& r, const double& theta);  // c0 - dP/dtheta
double t_t_r_theta(const double& T, const double& r, const double& theta);   // T - T(r, theta)
double t_t_theta_r(const double& T, const double& theta, const double& r);
double t_dt_r_dtheta(const double& c0, const double& r, const double& theta);  // c0 - dtau/dtheta
double rho_rho_r_theta(const double& rho, const double& r, const double& theta);
double rho_rho_theta_r(const double& rho, const double& theta, const double& r);
double e_e_theta_r(const double& u, const double& theta, const double& r);
double e_e_r_theta(const double& u, const double& r, const double& theta);
double e_de_theta_dr(const double& c0, const double& theta, const double& r);  // c0 - du/dr

// T, rho, P and u at (r, theta) with their derivatives in theta and r, for the Newton
// solvers (one pass, the powers of r formed once).
struct Jet {
  double T, T_th, T_r;
  double rho, rho_th, rho_r;
  double P, P_th, P_r;
  double u, u_th, u_r;
};
Jet calc_jet(double r, double theta);

// ---- phase and saturation ---------------------------------------------------------

void calc_rmax(double& rmax, const double& tol);
void analytic_t(const double& T, double& r);
double rho_sat_t_theta(const double& T, const double& theta);
double rho_sat_p_theta(const double& P, const double& theta, double& r, std::int32_t& flag);
double rho_sat_e_theta(const double& u, const double& theta, double& r, std::int32_t& flag);
void phase_t(const double& T, const double& rho, double& rho_liq, double& rho_vap, double& q);
void phase_p(const double& P, const double& rho, double& rho_liq, double& rho_vap, double& r, double& q);
void phase_e(const double& u, const double& rho, double& rho_sat, double& q);

// ---- root solvers for (r, theta) ----------------------------------------------------

inline constexpr std::string_view not_bracketed = "Brent_Root: root not bracketed...";
inline constexpr std::string_view no_convergence = "no convergence...";
// A vapour quality outside 0..1 names no state ("Pq", "Tq").
inline constexpr std::string_view quality_out_of_range = "q < 0 or q > 1, out of range...";

// Brent's method on f(target, fixed, x) over [a, b]. flag: 0 converged, 1 not
// bracketed (x not written), 2 iteration limit (x = last iterate).
using Residual = double (*)(const double&, const double&, const double&);
void brent(Residual f, const double& target, const double& fixed, const double& tol, const double& a,
           const double& b, double& x, std::int32_t& flag);

void calc_theta_r_brent_pt2(const double& P, const double& T, double& theta, double& r, std::string& message);
void calc_theta_r_brent_trho2(const double& T, const double& rho, double& theta, double& r, std::string& message);
void calc_theta_r_brent_prho2(const double& P, const double& rho, double& theta, double& r, std::string& message);
void calc_theta_r_brent_rhoe(const double& rho, const double& u, double& theta, double& r);
// flag: 0 converged, 1 no coexistence root on [0, rmax] (r not written), 2 limit.
void calc_r_brent_p(const double& P, double& r, std::int32_t& flag);
void calc_r_brent_rhoe_2ph(const double& rho, const double& u, double& q, double& r);

// Newton on (theta, r) for one of the pairs "Tv", "Pv", "PT", "vu" given in SI
// (T, rho, P, u): true when it converged to a state inside the model's domain
// (0 <= r < rmax, -1 <= theta <= 1). Used ahead of the bracketing solvers.
enum class NewtonPair : std::uint8_t { Trho, Prho, PT, rhou };
bool newton_fast(NewtonPair pair, double x, double y, double& theta, double& r);

// ---- two-phase states and the result check ------------------------------------------

void calc_gamma_2ph(const double& r, const double& q, double& rho, double& s, double& h, double& u, double& cv);
void calc_var_2ph(const double& r, const double& q, double& rho, double& s, double& u, double& h, double& cv,
                  double& dPsdT);
// P bar, T degrees Celsius, u kJ/kg, rho kg/m3; x, y in the pair's units.
void checkresult(std::string_view pair, double x, double y, double P, double rho, double T, double u, double q,
                 std::string& message);

}  // namespace critix
