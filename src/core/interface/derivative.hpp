#pragma once
// enthalpix_derivative: the derived quantities of the property symbol set (cp, the
// speed of sound c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa and the
// fundamental derivative gamma) from what the selected model returns. One-phase
// states use the closed formulas of derivative_formulas.hpp; two-phase states of a
// pure fluid are built from the saturated liquid and vapour at the state's
// temperature, with the saturation slope from the Clapeyron relation.
//
// Everything is in the core's internal units (bar, degrees Celsius, m3/kg, kg/m3,
// kJ/kg, kJ/(kg K)); the six pressure derivatives in SI. Same calling convention
// as base.hpp: all arguments by address, texts with their lengths last. A value
// that cannot be computed is -8888.8.
#include <cstddef>
#include <string_view>

namespace enthalpix_derivative {

// Phase test: one phase when q < 1e-8, q > 0.99999999, characters 4 to 6 of the
// input pair read "liq" or "vap", or characters 5 and 6 read "ph".
bool is_one_phase(std::string_view spec, double q);

// Whether the selected fluid is a mixture: more than one component as the caller gave
// them, or a mixture record selected by its one name (the model's own count).
bool mixture_selected();

// True, with the model's refusal in msg, where the selected fluid has no derived quantity of
// this symbol ("cv", "cp", "c", "alpha" ... "gamma", "chi", "fi") at any state (Kova's moist air).
bool refused_for_fluid(std::string_view symbol, char* msg, std::size_t msg_len);

// The full derived set of a state as the property-set dispatch returned it
// (P ... dCv_dT). cv is in and out (two-phase states overwrite it). Does nothing
// unless ErrorMsg reads "No errors" on entry.
void allderivative(const char* spec, const double* in1, const double* in2, const double* P, const double* T,
                   const double* v, const double* d, const double* q, double* cv, const double* dP_dT,
                   const double* dP_dv, const double* d2P_dT2, const double* d2P_dv2, const double* d2P_dTdv,
                   const double* dCv_dT, double* cp, double* c, double* alpha, double* beta, double* chi, double* fi,
                   double* ksi, double* psi, double* zeta, double* theta, double* kappa, double* gamma, char* msg,
                   std::size_t spec_len, std::size_t msg_len);

// The reduced set c, alpha, beta (cv in and out).
void allderivativesu2(const char* spec, const double* in1, const double* in2, const double* P, const double* T,
                      const double* v, const double* q, double* cv, const double* dP_dT, const double* dP_dv,
                      double* c, double* alpha, double* beta, char* msg, std::size_t spec_len, std::size_t msg_len);

// The reduced set cp, c, alpha, beta, zeta (cv in and out); the phase test looks
// at q alone.
void allderivativeqor(const char* spec, const double* in1, const double* in2, const double* P, const double* T,
                      const double* v, const double* q, double* cv, const double* dP_dT, const double* dP_dv,
                      double* cp, double* c, double* alpha, double* beta, double* zeta, char* msg,
                      std::size_t spec_len, std::size_t msg_len);

// Single quantities of a state, each fetching its own inputs from the model. The
// shape is that of every single-property function of the core.
double ex_heatcapp(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                   std::size_t msg_len);
double ex_heatcapv(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                   std::size_t msg_len);
double ex_soundspeed(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                     std::size_t msg_len);
double ex_alpha(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                std::size_t msg_len);
double ex_beta(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
               std::size_t msg_len);
double ex_chi(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
              std::size_t msg_len);
double ex_fi(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
             std::size_t msg_len);
double ex_ksi(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
              std::size_t msg_len);
double ex_psi(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
              std::size_t msg_len);
double ex_zeta(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
               std::size_t msg_len);
double ex_theta(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                std::size_t msg_len);
double ex_kappa(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                std::size_t msg_len);
double ex_gamma(const char* spec, const double* in1, const double* in2, char* msg, std::size_t spec_len,
                std::size_t msg_len);

// ---- pure parts, shared with the saturation sets and open to tests ---------------

// The derived set of a one-phase state from its derivatives (internal units in,
// internal units out; cv in kJ/(kg K)).
struct OnePhase {
  double cp, c, alpha, beta, chi, fi, ksi, psi, zeta, theta, kappa, gamma;
};
OnePhase one_phase(double P, double T, double v, double d, double cv, const double D[6]);

// One saturated phase as the two-phase formulas need it: v [m3/kg], s and cp
// [kJ/(kg K)], u [kJ/kg] and the six derivatives (SI).
struct SatPhase {
  double v, s, cp, u;
  double D[6];
};

// Two-phase quantities of a pure fluid at quality q, specific volume v and pressure
// P (bar) from its saturated liquid and vapour at T (degrees Celsius).
struct TwoPhase {
  double S;       // saturation slope dP/dT [Pa/K]
  double c;       // speed of sound [m/s]
  double beta;    // [kg/m3]
  double cv;      // S / beta / 1000 [kJ/(kg K)]
  double zeta;    // [K kg/m3]
  double gamma;   // fundamental derivative
};
TwoPhase two_phase(double P, double T, double v, double q, const SatPhase& liq, const SatPhase& vap);

}  // namespace enthalpix_derivative
