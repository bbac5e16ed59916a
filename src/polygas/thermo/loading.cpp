// Reading the thermodynamic part of a gas's data and setting the gas up.
#include "common/fortran_io.hpp"
#include "polygas/thermo/gas_properties.hpp"
#include "polygas/thermo/ideal_specific_heat.hpp"
#include "polygas/thermo/thermodynamics.hpp"

namespace thermodynamics {

namespace {
namespace ish = ideal_specific_heat;
using gas_properties::gas;
}  // namespace

// The data must come in a fixed order: gas properties, model number, the model's own parameters,
// ideal heat capacity. The first failure ends the reading with false. This only loads values;
// init_thermodynamics has to follow before the state functions are used.
bool read_param_thermodynamics(gas_data::DataReader& r) {
  if (!gas_properties::read_param_gas_properties(r)) return false;
  int type = 0;
  r.value(type, "the gas model number");
  if (!r.ok()) return false;
  if (type < 1 || type > 8) {
    r.fail("gas model number " + std::to_string(type) + " outside 1 to 8 in the gas data.");
    return false;
  }
  // Stored before the model's parameters are read, so a failure further down leaves the new type
  // selected.
  state.gas_type = type;
  bool ok = true;
  switch (type) {
    case 1:
      ok = ideal_gas::read_param_ig(r);
      break;
    case 2:
      ok = van_der_waals_gas::read_param_vdwg(r);
      break;
    case 3:
      ok = martin_hou_gas::read_param_mhg(r);
      break;
    case 4:
      ok = soave_redlich_kwong_gas::read_param_srkg(r);
      break;
    case 5:
      ok = peng_robinson_gas::read_param_prg(r);
      break;
    case 6:
      ok = redlich_kwong_gas::read_param_rkg(r);
      break;
    case 7:
      ok = clausius_ii_gas::read_param_ciig(r);
      break;
    case 8:
      ok = ideal_z_gas::read_param_izg(r);
      break;
  }
  if (!ok) return false;
  return ish::read_param_ideal_specific_heat(r);
}

bool read_param_thermodynamicsdb(std::span<const std::string> lines, int& iline) {
  gas_data::DataReader r(lines, iline);
  return read_param_thermodynamics(r);
}

void write_param_thermodynamics(std::ostream& out) {
  // Without a valid type nothing is written; the check also keeps the index into gas_names within
  // its eight models.
  if (state.gas_type < 1 || state.gas_type > 8) return;
  gas_properties::write_param_gas_properties(out);
  out << common::fio::fmt_i(state.gas_type, 11) << "     --> Gas type : " << gas_names[state.gas_type - 1] << "\n";
  switch (state.gas_type) {
    case 1:
      ideal_gas::write_param_ig(out);
      break;
    case 2:
      van_der_waals_gas::write_param_vdwg(out);
      break;
    case 3:
      martin_hou_gas::write_param_mhg(out);
      break;
    case 4:
      soave_redlich_kwong_gas::write_param_srkg(out);
      break;
    case 5:
      peng_robinson_gas::write_param_prg(out);
      break;
    case 6:
      redlich_kwong_gas::write_param_rkg(out);
      break;
    case 7:
      clausius_ii_gas::write_param_ciig(out);
      break;
    case 8:
      ideal_z_gas::write_param_izg(out);
      break;
  }
  ish::write_param_ideal_specific_heat(out);
}

// Runs after the parameters are read. The steps depend on each other: the model's constants come
// first, then the heat capacity, then the offsets, which evaluate both.
void init_thermodynamics() {
  // The saturation tables belong to the gas they were built for.
  state.tts.clear();
  state.pps.clear();
  state.vvgs.clear();
  state.vvls.clear();
  switch (state.gas_type) {
    case 1:
      ideal_gas::init_ig();
      break;
    case 2:
      van_der_waals_gas::init_vdwg();
      break;
    case 3:
      martin_hou_gas::init_mhg();
      break;
    case 4:
      soave_redlich_kwong_gas::init_srkg();
      break;
    case 5:
      peng_robinson_gas::init_prg();
      break;
    case 6:
      redlich_kwong_gas::init_rkg();
      break;
    case 7:
      clausius_ii_gas::init_ciig();
      break;
    case 8:
      ideal_z_gas::init_izg();
      break;
  }
  // The model set-ups return nothing and report through the shared status text. A failure text
  // still standing from before the call therefore ends the set-up here too, with offsets and
  // bounds not renewed.
  if (!ish::ok()) return;
  ish::init_ideal_specific_heat();
  if (!ish::ok()) return;
  // The critical temperature in reduced form: the cubic models scale T by Z tc, so T = tc becomes
  // 1/Z, for example 4 for Z = 0.25.
  const double t_ref = 1.0 / gas.z_ref;
  // Clearing the offset first keeps the previous gas's value out of the evaluation. Afterwards
  // energy is zero at the critical point, and the entropy below is treated the same way.
  gas.e_0 = 0.0;
  gas.e_0 = -e__t_v(t_ref, 1.0);
  gas.s_0 = 0.0;
  gas.s_0 = -s__t_v(t_ref, 1.0);
  // The ideal reduced heat capacity at the critical temperature, from which the inverse functions
  // build their starting temperatures.
  gas.cv_ref = ish::phip__t(t_ref);
  state.pmin = 1e-5;
  state.tmin = 1e-6;
  // Slightly above the model's smallest volume, so that solvers clamped to vmin never evaluate at
  // the limit itself. It comes last because that volume depends on the model's constants.
  state.vmin = 1.000000001 * minimum_specific_volume();
}

}  // namespace thermodynamics
