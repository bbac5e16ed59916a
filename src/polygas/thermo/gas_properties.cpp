/*
 * Reads and writes the record of the one shared gas, turning pressures from atmospheres into
 * pascals on the way in and back on the way out. The reader derives the gas constant and, by the
 * critical-data flag, the reducing values from what it has read. The writer emits its lines in the
 * order the reader takes them, so the two must be changed together.
 */
#include "polygas/thermo/gas_properties.hpp"

#include <cmath>

#include "common/fortran_io.hpp"

namespace gas_properties {

Gas gas;

namespace {
constexpr double atm = 101325.0;  // Pa per standard atmosphere
}

bool read_param_gas_properties(gas_data::DataReader& r) {
  r.skip("the heading");
  r.text32(gas.name, "the gas name");
  r.text32(gas.description, "the description");
  r.skip("the molar mass");
  r.value(gas.m_mole, "the molar mass");
  if (!r.ok()) return false;
  // Needs the molar mass, hence the test just before; 44 kg/kmol gives about 188.95 J/(kg K).
  gas.rgas = 8314.0 / gas.m_mole;
  r.value(gas.is_vapor, "the critical-data flag");
  if (!r.ok()) return false;
  if (gas.is_vapor) {
    double pc_atm = 0.0;
    r.value(gas.tc, "the critical temperature");
    r.value(pc_atm, "the critical pressure");
    r.value(gas.zc, "the critical compressibility factor");
    r.value(gas.tb, "the normal boiling temperature");
    if (!r.ok()) return false;
    gas.pc = pc_atm * atm;
    const double theta = gas.tb / gas.tc;
    // Estimate of the acentric factor from the boiling point at one atmosphere. With theta = 0.6
    // and pc = 100 atm: 3/7 * 1.5 * 2 - 1 = 0.286. theta must stay below 1.
    gas.omega = (3.0 / 7.0) * (theta / (1.0 - theta)) * std::log10(gas.pc / atm) - 1.0;
    // With this choice the critical point lies at the reduced temperature 1/zc, for example 4 for
    // zc = 0.25.
    gas.t_ref = gas.tc * gas.zc;
    gas.p_ref = gas.pc;
    gas.z_ref = gas.zc;
  } else {
    double p_atm = 0.0;
    r.value(gas.t_ref, "the reference temperature");
    r.value(p_atm, "the reference pressure");
    r.value(gas.v_ref, "the reference specific volume");
    if (!r.ok()) return false;
    gas.p_ref = p_atm * atm;
    gas.z_ref = gas.p_ref * gas.v_ref / (gas.rgas * gas.t_ref);
  }
  r.value(gas.mur, "the reduced dipole moment");
  r.value(gas.kh, "the association factor");
  return r.ok();
}

bool read_param_gas_propertiesdb(std::span<const std::string> lines, int& iline) {
  gas_data::DataReader r(lines, iline);
  return read_param_gas_properties(r);
}

void write_param_gas_properties(std::ostream& out) {
  using common::fio::ListWriter;
  // The empty first line and the one after the description stand where the reader skips a line.
  out << "\n" << gas.name.substr(0, 32) << "\n" << gas.description.substr(0, 32) << "\n\n";
  gas.rgas = 8314.0 / gas.m_mole;
  out << (ListWriter() << gas.m_mole).str() << "\n";
  out << (ListWriter() << gas.is_vapor).str() << "\n";
  if (gas.is_vapor) {
    for (double x : {gas.tc, gas.pc / atm, gas.zc, gas.tb}) out << (ListWriter() << x).str() << "\n";
  } else {
    for (double x : {gas.t_ref, gas.p_ref / atm, gas.v_ref}) out << (ListWriter() << x).str() << "\n";
  }
  out << (ListWriter() << gas.mur).str() << "\n" << (ListWriter() << gas.kh).str() << "\n";
}

std::string not_a_vapor() { return "The gas " + gas.name + " is not a vapor: "; }

}  // namespace gas_properties
