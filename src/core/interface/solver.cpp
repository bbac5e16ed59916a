// Inverse solution over the Brent root finder of the core services.
#include "core/interface/solver.hpp"

#include <string>
#include <string_view>

#include "common/data_file.hpp"
#include "common/notavail.hpp"
#include "common/textfield.hpp"
#include "core/adapters/frame.hpp"
#include "core/interface/base.hpp"
#include "core/interface/dispatch_detail.hpp"
#include "core/interface/derivative.hpp"
#include "core/interface/thermo.hpp"

namespace enthalpix_solver {

namespace {

// Finds the input value at which a named property reaches a given value. The property name is
// looked up in a fixed table of functions with one common signature, the request is checked, and
// the function is handed to zsolve, which searches the bracket. Failure travels by two channels,
// the message field and the not-available value, and ex_solve keeps them in step.
struct Entry {
  std::string_view name;
  zfunctions::PropertyFunction* fn;
};

// Tried in this order; the first match wins.
const Entry kFunctions[] = {
    {"pressure", &enthalpix_thermo::ex_pressure},
    {"p", &enthalpix_thermo::ex_pressure},
    {"temperature", &enthalpix_thermo::ex_temperature},
    {"t", &enthalpix_thermo::ex_temperature},
    {"specvolume", &enthalpix_thermo::ex_specvolume},
    {"v", &enthalpix_thermo::ex_specvolume},
    {"density", &enthalpix_thermo::ex_density},
    {"d", &enthalpix_thermo::ex_density},
    {"enthalpy", &enthalpix_thermo::ex_enthalpy},
    {"h", &enthalpix_thermo::ex_enthalpy},
    {"entropy", &enthalpix_thermo::ex_entropy},
    {"s", &enthalpix_thermo::ex_entropy},
    {"intenergy", &enthalpix_thermo::ex_intenergy},
    {"u", &enthalpix_thermo::ex_intenergy},
    {"vaporqual", &enthalpix_thermo::ex_vaporqual},
    {"q", &enthalpix_thermo::ex_vaporqual},
    {"heatcapv", &enthalpix_derivative::ex_heatcapv},
    {"cv", &enthalpix_derivative::ex_heatcapv},
    {"heatcapp", &enthalpix_derivative::ex_heatcapp},
    {"cp", &enthalpix_derivative::ex_heatcapp},
    {"soundspeed", &enthalpix_derivative::ex_soundspeed},
    {"c", &enthalpix_derivative::ex_soundspeed},
    {"alpha", &enthalpix_derivative::ex_alpha},
    {"beta", &enthalpix_derivative::ex_beta},
    {"chi", &enthalpix_derivative::ex_chi},
    {"fi", &enthalpix_derivative::ex_fi},
    {"psi", &enthalpix_derivative::ex_psi},
    {"ksi", &enthalpix_derivative::ex_ksi},
    {"zeta", &enthalpix_derivative::ex_zeta},
    {"kappa", &enthalpix_derivative::ex_kappa},
    {"theta", &enthalpix_derivative::ex_theta},
    {"gamma", &enthalpix_derivative::ex_gamma},
    {"viscosity", &enthalpix_transport::ex_viscosity},
    {"eta", &enthalpix_transport::ex_viscosity},
    {"thermcond", &enthalpix_transport::ex_thermcond},
    {"lambda", &enthalpix_transport::ex_thermcond},
};

}  // namespace

// Long and short names sit in the table as separate entries, so "enthalpy" and "h" give the same
// function. The comparison is of whole names: "enth" matches nothing and gives null, which the
// caller must test before using the result.
zfunctions::PropertyFunction* property_function(const char* funcspec, std::size_t funcspec_len) {
  // The lowered text needs its own string because key below is only a view into it; the table
  // names are all lower case, so "Cp" is found as "cp".
  const std::string name = enthalpix_base::tolower(common::ftrim(funcspec, funcspec_len));
  const std::string_view key = common::rtrim(name);
  for (const Entry& e : kFunctions)
    if (e.name == key) return e.fn;
  return nullptr;
}

// With funcspec "h", inputspec "PT" and target 1, fixedval is the temperature and minval to maxval
// bracket the pressure sought. The numeric arguments are read through their pointers, so none may
// be null.
double ex_solve(const char* funcspec, const double* funcval, const char* inputspec, const int* target,
                const double* fixedval, const double* minval, const double* maxval, char* errormsg,
                std::size_t funcspec_len, std::size_t inputspec_len, std::size_t errormsg_len) {
  zfunctions::PropertyFunction* f = property_function(funcspec, funcspec_len);
  if (f == nullptr) {
    std::string m = "Error in Enthalpix: unknown property for the inverse solution: ";
    m += common::printable_name(common::ftrim(funcspec, funcspec_len));
    common::fassign(errormsg, errormsg_len, m);
    return common::NA;
  }
  // Tested after the name, so a call wrong in both respects reports the unknown property.
  if (*target != 1 && *target != 2) {
    common::fassign(errormsg, errormsg_len, "Invalid order for function evaluation in ZFunction_EX");
    return common::NA;
  }
  // The prescribed value, the fixed input and the bracket must be values before any
  // model is asked.
  if (!enthalpix_base::detail::request_allowed({*funcval, *fixedval, *minval, *maxval}, errormsg, errormsg_len))
    return common::NA;
  // Only the first two characters name the pair; a shorter text passes through at its own length,
  // since substr from position 0 does not throw.
  const std::string_view pair = common::ftrim(inputspec, inputspec_len).substr(0, 2);
  // The number cannot be returned yet: whether it is a root shows only in the message field,
  // tested next.
  const double root = zfunctions::zsolve(f, *funcval, pair, *fixedval, *target, *minval, *maxval, errormsg,
                                         errormsg_len);
  // Not bracketed, no convergence, a failing evaluation: no root to report.
  if (!adapter_frame::is_no_errors(errormsg, errormsg_len)) return common::NA;
  return root;
}

}  // namespace enthalpix_solver
