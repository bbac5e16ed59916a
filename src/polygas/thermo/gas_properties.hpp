#pragma once
// The record of the one gas the library serves: name, molar mass and gas constant,
// critical data or a reference state, and the reducing values between SI and the
// reduced units of the gas models.
#include <ostream>
#include <span>
#include <string>

#include "polygas/thermo/gas_data.hpp"

namespace gas_properties {

struct Gas {
  std::string name = std::string(32, ' ');         // 32 characters, blank-padded
  std::string description = std::string(32, ' ');  // 32 characters, blank-padded
  double rgas = 0.0;    // J/(kg K), 8314 / m_mole
  double m_mole = 0.0;  // kg/kmol
  double e_0 = 0.0;     // reduced energy offset
  double s_0 = 0.0;     // reduced entropy offset
  double cv_ref = 0.0;  // reduced ideal-gas cv at the reference temperature 1/z_ref
  double p_ref = 0.0;   // Pa
  double t_ref = 0.0;   // K
  double v_ref = 0.0;   // m3/kg
  double z_ref = 0.0;
  double mu_ref = 0.0;  // Pa s
  double kk_ref = 0.0;  // W/(m K)
  double c_ref = 0.0;   // m/s, sqrt(p_ref v_ref)
  bool is_vapor = false;  // critical data given
  double pc = 0.0;        // Pa
  double tc = 0.0;        // K
  double vc = 0.0;        // m3/kg
  double zc = 0.0;
  double tb = 0.0;  // K
  double omega = 0.0;
  double mur = 0.0;  // reduced dipole moment
  double kh = 0.0;   // association factor
};

extern Gas gas;

// The record's part of a gas's data, from a file or from database lines (iline: lines
// already consumed, on return the line that held kh). False after a read failure.
bool read_param_gas_properties(gas_data::DataReader& r);
bool read_param_gas_propertiesdb(std::span<const std::string> lines, int& iline);
void write_param_gas_properties(std::ostream& out);

// "The gas <name, 32 characters> is not a vapor: "
std::string not_a_vapor();

}  // namespace gas_properties
