#pragma once
// Generic transport-property model: viscosity and thermal conductivity of gases
// and dense fluids and their mixtures by the corresponding-states method of
// Chung et al. (1988), with their temperature and density derivatives, surface
// tension by the correlation of Sastri and Rao per component, and the mixture's
// ideal-gas heat capacity. Component constants come from the ".ext" record of
// each component through the fluid database reader (database record, else the
// plain file of that name in the fluid folder).
//
// Messages are fixed-length, blank-padded fields (pointer and length).
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "common/chung.hpp"

namespace transportprop_module {

inline constexpr int max_components = 20;
inline constexpr double R = 8.3144598;  // J/(mol K)
inline constexpr std::string_view outside_range_message =
    "Error in Enthalpix: state outside the range of the transport model";

// The coefficients of Chung et al. (1988), Ai (viscosity) and Bi (thermal
// conductivity): the suite's one table of them (common/chung.hpp).
using common::chung_a;
using common::chung_b;


struct Component {
  std::string compname;  // first line of the record, at most 32 characters
  int fluidtype = 0;     // surface-tension class: 1 ordinary, 2 alcohol, 3 acid
  double mw_i = 0;       // g/mol
  double tc_i = 0;       // K
  double pc_i = 0;       // MPa
  double vc_i = 0;       // m3/kmol
  double tb_i = 0;       // K
  double omega_i = 0;
  double mu_i = 0;       // debye
  double kappa_i = 0;
  double beta_i = 0;     // 0: from the acentric factor
  // Ideal-gas cp = a + b T + c T^2 + d T^3 in J/(mol K), T in K (e read and kept).
  double cp0_a = 0, cp0_b = 0, cp0_c = 0, cp0_d = 0, cp0_e = 0;
};

// The pseudo-pure fluid that the mixing rules make of the components.
struct Mixture {
  double mw = 0;     // g/mol
  double tc = 0;     // K
  double vc = 0;     // cm3/mol
  double omega = 0;
  double kappa = 0;
  double mur = 0;    // dimensionless dipole moment
  double fc = 0;     // shape and polarity factor
  double beta = 0;
  std::array<double, 10> a{};  // viscosity coefficients A1..A10
  std::array<double, 7> b{};   // conductivity coefficients B1..B7
  double sigm = 0, epsil = 0, pc = 0, tb = 0;  // intermediate values
};

struct ModuleState {
  int n = 0;
  std::array<double, max_components> z{};  // mole fractions as passed
  std::array<Component, max_components> comp{};
  std::array<std::array<double, max_components>, max_components> ksi_ij{}, zeta_ij{};
  Mixture mix;
  bool ready = false;     // the last set-up succeeded
  std::string setup_msg;  // its message
};
const ModuleState& state();

// Sets the model up for n components (1 to 20): names are n blank-padded fields
// of names_len characters each, one after the other; fractions are n mole
// fractions (not normalised). Message "No errors" or the reason of the failure;
// after a failure every property request answers -8888.8 with a message.
void transport_setfluid(int n, const char* names, std::size_t names_len, const double* fractions, char* msg,
                        std::size_t msg_len);
// The same with the names as texts.
void transport_setfluid(std::span<const std::string_view> names, std::span<const double> fractions, char* msg,
                        std::size_t msg_len);
// The set-up reading the ".ext" records from a given folder (the fluid folder
// in transport_setfluid).
void transport_setfluid_in(std::string_view folder, std::span<const std::string_view> names,
                           std::span<const double> fractions, char* msg, std::size_t msg_len);

// Properties at T (K) and specific volume v (m3/kg): eta (Pa s), deta_dT
// (Pa s/K), deta_drho (Pa s per kg/m3 of mass density at constant T), lambda
// (W/(m K)), dlambda_dT (W/(m K2)), dlambda_drho (W/(m K) per kg/m3), sigma (N/m).
// Where the viscosity or the conductivity has no value (its density function below
// 0.1, near a pole of the formulas, or the value not positive: dense polar fluids such
// as water lie outside the range) that one is -8888.8 with its derivatives and the
// message is outside_range_message; sigma, a function of T alone, is still given.
void transport_calcprop(double T, double v, double& eta, double& deta_dT, double& deta_drho, double& lambda,
                        double& dlambda_dT, double& dlambda_drho, double& sigma, char* msg, std::size_t msg_len);

// The reading steps of the set-up, for the current n: the ".ext" files read
// directly from the fluid folder (value after value, blank lines passed over);
// the records through the fluid database reader (values at fixed lines);
// the suite's route (the database reader) followed by the rescaling of the
// heat-capacity coefficients; and the pair parameters (all 1).
void loadfluidsfromfile(std::span<const std::string_view> names, std::string& message);
void loadfluidsfromdb(std::span<const std::string_view> names, std::string& message);
void loadfluids(std::span<const std::string_view> names, std::string& message);
void readbips();

// Ideal-gas heat capacity at constant volume of the mixture, J/(mol K), and its
// temperature derivative, J/(mol K2).
void calccv0(double T, double& cv0, char* msg, std::size_t msg_len);
void calccv0_t(double T, double& dcv0, char* msg, std::size_t msg_len);

}  // namespace transportprop_module
