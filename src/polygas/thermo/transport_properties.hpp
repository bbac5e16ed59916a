#pragma once
// Viscosity and thermal conductivity of the loaded gas at (T, v). Six viscosity models
// (1 constant, 2 dilute gas, 3 dense gas, 4 corresponding states, 5 Sutherland's law,
// 6 linear in T) and four conductivity models (1 constant, 2 dilute gas, 3 dense gas,
// 4 constant Prandtl number); 2 and 3 are the correlation of Chung et al. (1988).
// Results in Pa s and W/(m K).
#include <array>
#include <ostream>
#include <span>
#include <string>

#include "polygas/thermo/gas_data.hpp"

namespace transport_properties {

struct State {
  int viscosity_model = 0;
  int thermal_cond_model = 0;
  double mu_const = 0.0;
  double mu_ref_s = 0.0, t_ref_s = 0.0, tchar_s = 0.0;
  double mu_ref_l = 0.0, t_ref_l = 0.0;
  double kk_const = 0.0;
  double pr = 0.0;
  // Copies of the gas record.
  double m_mole = 0.0, rgas = 0.0, t_ref = 0.0, p_ref = 0.0, v_ref = 0.0, z_ref = 0.0;
  double tc = 0.0, pc = 0.0, vc = 0.0, zc = 0.0, omega = 0.0, mur = 0.0, kh = 0.0;
  // Model constants.
  double fc = 0.0;
  std::array<double, 10> aa{};
  double beta = 0.0;
  std::array<double, 7> bb{};
};

extern State state;

// The transport part of a gas's data (viscosity model and its parameters, conductivity
// model and its parameters). A model number outside 1-6 or 1-4 ends the load.
bool read_param_transport_properties(gas_data::DataReader& r);
bool read_param_transport_propertiesdb(std::span<const std::string> lines, int& iline);
void write_param_transport_propert(std::ostream& out);

// Checks the model choice, copies the gas record, prepares the model constants and the
// reference values mu_ref and kk_ref (also stored in the gas record).
void init_transport_properties();

// Dimensional: T in K, v in m3/kg; mu in Pa s, kk in W/(m K).
void transport_coefficients_dim(double T, double v, double& mu, double& kk);
// Reduced: t = T / t_ref, v / v_ref; eta = mu / mu_ref, lambda = kk / kk_ref.
void transport_coefficients(double t, double v, double& eta, double& lambda);

// The single models (dimensional).
double chung_omega(double T);
double diluite_gas_viscosity(double T);                  // Pa s
double dense_gas_viscosity(double T, double v);          // Pa s
double corresp_state_viscosity(double T);                // Pa s
double sutherland_law_viscosity(double T);               // Pa s
double linear_viscosity(double T);                       // Pa s
double diluite_gas_thermal_cond(double T);               // W/(m K)
double dense_gas_thermal_cond(double T, double v);       // W/(m K)

}  // namespace transport_properties
