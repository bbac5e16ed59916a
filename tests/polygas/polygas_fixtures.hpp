#pragma once
// Gas data fixtures for the Polygas tests: the lines of a gas's thermodynamic part, as a
// database record or joined into a file, and loading them through the library's readers.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "polygas/thermo/gas_properties.hpp"
#include "polygas/thermo/ideal_specific_heat.hpp"
#include "polygas/thermo/thermodynamics.hpp"

namespace polygas_test {

struct GasSpec {
  std::string name = "nitrogen";
  double m_mole = 28.014;
  bool critical = true;
  double tc = 126.2, pc_atm = 33.45669874, zc = 0.29, tb = 77.4;           // critical data
  double t_ref = 300.0, p_ref_atm = 1.0, v_ref = 0.8;                       // reference state
  int gas_type = 5;
  double z_const = 0.9;
  // Heat-capacity lines after the model: flag, form, parameters (default: nitrogen's
  // ideal-gas polynomial, cp0 - R per gas constant).
  std::vector<std::string> heat = {"T", "3", "3", "2.746692326",
                                   "-1.632186673E-03 3.223478470E-06 -1.404859274E-09", "1 2 3"};
  // Transport lines: viscosity model and its parameters, conductivity model and its parameters.
  std::vector<std::string> transport = {"3", "3"};
};

inline std::string num(double x) {
  char b[40];
  std::snprintf(b, sizeof b, "%.17g", x);
  return b;
}

inline std::vector<std::string> lines_of(const GasSpec& g) {
  std::vector<std::string> l = {"Polygas gas data", g.name, "test fixture", "molar mass", num(g.m_mole),
                                g.critical ? "T" : "F"};
  if (g.critical) {
    for (double x : {g.tc, g.pc_atm, g.zc, g.tb}) l.push_back(num(x));
  } else {
    for (double x : {g.t_ref, g.p_ref_atm, g.v_ref}) l.push_back(num(x));
  }
  l.push_back("0");
  l.push_back("0");
  l.push_back(std::to_string(g.gas_type));
  if (g.gas_type == 8) l.push_back(num(g.z_const));
  l.insert(l.end(), g.heat.begin(), g.heat.end());
  return l;
}

// The whole gas data: the thermodynamic part and the transport lines.
inline std::vector<std::string> pgd_of(const GasSpec& g) {
  std::vector<std::string> l = lines_of(g);
  l.insert(l.end(), g.transport.begin(), g.transport.end());
  return l;
}

inline std::string file_of(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& x : lines) s += x + "\n";
  return s;
}

// Reads the record and sets the gas up, as the library's loader does; the status text.
inline std::string load(const std::vector<std::string>& lines) {
  ideal_specific_heat::state.errmsg = "No errors";
  int iline = 0;
  thermodynamics::read_param_thermodynamicsdb(lines, iline);
  thermodynamics::init_thermodynamics();
  return ideal_specific_heat::state.errmsg;
}

inline std::string load(const GasSpec& g) { return load(lines_of(g)); }

inline std::string load_file(const std::string& text) {
  ideal_specific_heat::state.errmsg = "No errors";
  std::istringstream in(text);
  gas_data::DataReader r(in);
  thermodynamics::read_param_thermodynamics(r);
  thermodynamics::init_thermodynamics();
  return ideal_specific_heat::state.errmsg;
}

// The 32-character name as the messages quote it.
inline std::string name32(const std::string& n) {
  std::string s = n.substr(0, 32);
  s.resize(32, ' ');
  return s;
}

// Critical data of the suite's twelve gases (RPP4; carbon dioxide's Tb derived from its
// published acentric factor 0.239): name, M kg/kmol, Tc K, Pc MPa, Zc, Tb K.
struct Component {
  const char* name;
  double m, tc, pc_mpa, zc, tb;
};
inline const std::vector<Component>& twelve_gases() {
  static const std::vector<Component> g = {
      {"nitrogen", 28.014, 126.2, 3.39, 0.29, 77.4},
      {"oxygen", 31.998, 154.6, 5.04, 0.288, 90.2},
      {"argon", 39.948, 150.8, 4.87, 0.291, 87.3},
      {"carbon dioxide", 44.009, 304.1, 7.38, 0.274, 184.955},
      {"carbon monoxide", 28.010, 132.9, 3.5, 0.295, 81.7},
      {"methane", 16.043, 190.4, 4.6, 0.288, 111.6},
      {"ethane", 30.070, 305.4, 4.88, 0.285, 184.6},
      {"propane", 44.097, 369.8, 4.25, 0.281, 231.1},
      {"hydrogen", 2.016, 33.2, 1.3, 0.306, 20.4},
      {"helium", 4.003, 5.19, 0.227, 0.302, 4.25},
      {"water", 18.015, 647.3, 22.12, 0.235, 373.2},
      {"ammonia", 17.031, 405.5, 11.35, 0.244, 239.8},
  };
  return g;
}

inline GasSpec spec_of(const Component& c, int gas_type) {
  GasSpec g;
  g.name = c.name;
  g.m_mole = c.m;
  g.tc = c.tc;
  g.pc_atm = c.pc_mpa * 1e6 / 101325.0;
  g.zc = c.zc;
  g.tb = c.tb;
  g.gas_type = gas_type;
  g.heat = {"T", "1", "2.5"};
  return g;
}

}  // namespace polygas_test
