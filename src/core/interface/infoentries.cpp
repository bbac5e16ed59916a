// Information, version and banner entries, and the public wrappers of the inverse
// solution and of the isolines.
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/interface/base.hpp"
#include "core/interface/dispatch_detail.hpp"
#include "core/interface/isoline.hpp"
#include "core/interface/request_common.hpp"
#include "core/interface/requests.hpp"
#include "core/interface/solver.hpp"
#include "core/interface/units.hpp"
#include "portix/ifwin.hpp"

namespace enthalpix_main {

using namespace detail;
using namespace enthalpix_units;

double mmol(char* errormsg, std::size_t errormsg_len) {
  return from_internal(sym_Mmol, finite_or_refused(enthalpix_base::ex_mmol(errormsg, errormsg_len), errormsg, errormsg_len));
}
double tcrit(char* errormsg, std::size_t errormsg_len) {
  return from_internal(sym_T, finite_or_refused(enthalpix_base::ex_tcrit(errormsg, errormsg_len), errormsg, errormsg_len));
}
double pcrit(char* errormsg, std::size_t errormsg_len) {
  return from_internal(sym_P, finite_or_refused(enthalpix_base::ex_pcrit(errormsg, errormsg_len), errormsg, errormsg_len));
}
double tmin(char* errormsg, std::size_t errormsg_len) {
  return from_internal(sym_T, finite_or_refused(enthalpix_base::ex_tmin(errormsg, errormsg_len), errormsg, errormsg_len));
}
double tmax(char* errormsg, std::size_t errormsg_len) {
  return from_internal(sym_T, finite_or_refused(enthalpix_base::ex_tmax(errormsg, errormsg_len), errormsg, errormsg_len));
}

void allinfo(double* mmol_, double* tcrit_, double* pcrit_, double* tmin_, double* tmax_, char* errormsg,
             std::size_t errormsg_len) {
  *mmol_ = mmol(errormsg, errormsg_len);
  *tcrit_ = tcrit(errormsg, errormsg_len);
  *pcrit_ = pcrit(errormsg, errormsg_len);
  *tmin_ = tmin(errormsg, errormsg_len);
  *tmax_ = tmax(errormsg, errormsg_len);
}

void ex_getversion(const char* name, int* version, std::size_t name_len) {
  if (common::ftrim(name, name_len) == "Enthalpix") {
    version[0] = 3;
    version[1] = 2;
    version[2] = getplatformid();
    version[3] = 354;
    return;
  }
  enthalpix_base::exgetversion(name, version, name_len);
}

void sublibtest() {
  // In the order of exgetindex's list (core/models.def).
  for (adapter_frame::Model m : adapter_frame::listed_models) {
    const adapter_frame::AdapterOps* a = adapter_frame::adapter_ops(m);
    if (a != nullptr && a->banner != nullptr) a->banner();
  }
}

namespace {

// The symbol of a property as `solve` and `isoline` take its name: a symbol or the long
// name of its single function, in any case ("Enthalpy", "H" and "h" are h).
std::string property_symbol(const char* funcspec, std::size_t funcspec_len) {
  const std::string lower = enthalpix_base::tolower(common::ftrim(funcspec, funcspec_len));
  const std::string_view f = common::rtrim(lower);
  if (f == "pressure" || f == "p") return "P";
  if (f == "temperature" || f == "t") return "T";
  if (f == "specvolume") return "v";
  if (f == "density") return "d";
  if (f == "enthalpy") return "h";
  if (f == "entropy") return "s";
  if (f == "intenergy") return "u";
  if (f == "vaporqual") return "q";
  if (f == "heatcapv") return "cv";
  if (f == "heatcapp") return "cp";
  if (f == "soundspeed") return "c";
  if (f == "viscosity") return "eta";
  if (f == "thermcond") return "lambda";
  return std::string(f);
}

}  // namespace

double solve(const char* funcspec, const double* funcval, const char* inputspec, const int* target,
             const double* fixedval, const double* minval, const double* maxval, char* errormsg,
             std::size_t funcspec_len, std::size_t inputspec_len, std::size_t errormsg_len) {
  // The target picks a character of the input pair: refuse it before reading one.
  if (*target != 1 && *target != 2) {
    common::fassign(errormsg, errormsg_len, "Invalid order for function evaluation in ZFunction_EX");
    return NA;
  }
  const adapter_frame::InputPair pair = adapter_frame::parse_pair(inputspec, inputspec_len);
  if (!enthalpix_base::detail::selection_usable(errormsg, errormsg_len)) return NA;
  if (!pair.well_formed) {
    common::fassign(errormsg, errormsg_len, adapter_frame::pair_unknown(pair));
    return NA;
  }
  const Conv cf = conv_of(property_symbol(funcspec, funcspec_len));
  const char sought = pair.letters[*target - 1];
  const char fixed = pair.letters[2 - *target];
  const Conv cs = conv_of_letter(sought), cx = conv_of_letter(fixed);
  const double fv = internal_input(*funcval, cf);
  const double xv = internal_input(*fixedval, cx);
  const double lo = internal_input(*minval, cs);
  const double hi = internal_input(*maxval, cs);
  const double root = enthalpix_solver::ex_solve(funcspec, &fv, inputspec, target, &xv, &lo, &hi, errormsg,
                                                 funcspec_len, inputspec_len, errormsg_len);
  if (unavailable(root)) return root;
  return (root - cs.offset) / cs.factor;
}

void isoline(const char* isospec, const double* isovalue, const char* runspec, const char* calcspec,
             const double* runmin, const double* runmax, const int* npnt, double* runvalues, double* calcvalues,
             char* errormsg, std::size_t isospec_len, std::size_t runspec_len, std::size_t calcspec_len,
             std::size_t errormsg_len) {
  // Each property as the isoline routine reads its name: the iso and run letters as the
  // letters of an input pair (either case), the computed property by its symbol or the
  // long name of its single function.
  const Conv ci = conv_of(property_symbol(isospec, isospec_len));
  const Conv cr = conv_of(property_symbol(runspec, runspec_len));
  const Conv cc = conv_of(property_symbol(calcspec, calcspec_len));
  const double iso = internal_input(*isovalue, ci);
  const double lo = internal_input(*runmin, cr);
  const double hi = internal_input(*runmax, cr);
  const int n = *npnt > 0 ? *npnt : 0;
  // Entries the isoline routine leaves untouched stay as the caller passed them.
  const double untouched = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> run(static_cast<std::size_t>(n), untouched), calc(static_cast<std::size_t>(n), untouched);
  enthalpix_isoline::ex_isoline(isospec, &iso, runspec, calcspec, &lo, &hi, &n, run.data(), calc.data(), errormsg,
                                isospec_len, runspec_len, calcspec_len, errormsg_len);
  for (int i = 0; i < n; ++i) {
    if (!std::isnan(run[i])) runvalues[i] = unavailable(run[i]) ? run[i] : (run[i] - cr.offset) / cr.factor;
    if (!std::isnan(calc[i])) calcvalues[i] = unavailable(calc[i]) ? calc[i] : (calc[i] - cc.offset) / cc.factor;
  }
}

}  // namespace enthalpix_main
