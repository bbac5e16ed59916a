// Reference state: scales the conversion factors of the unit set so that inputs
// and outputs become non-dimensional.
#include "core/interface/refstate.hpp"

#include <array>
#include <cmath>
#include <string_view>

#include "common/notavail.hpp"
#include "common/textfield.hpp"
#include "core/adapters/frame.hpp"
#include "core/interface/request_common.hpp"
#include "core/interface/state.hpp"
#include "core/interface/thermo.hpp"
#include "core/interface/units.hpp"
#include "core/services/dimnondim.hpp"

namespace enthalpix_refstate {

namespace {

using common::NA;
using namespace enthalpix_units;

struct RefState {
  bool status = false;
  double t_r = NA;  // as the caller gave it
  double p_r = NA;  // as the caller gave it
  double v_r = NA;  // in the caller's units of the call, as t_r and p_r
};
RefState ref;

double scale(const char* letter) { return dimnondim::scaling_value(letter); }

void set_reference(double P_Pa, double v, double T_K) {
  dimnondim::setup_reference({"P", "v", "T", "M"}, {P_Pa, v, T_K, 1.0});
}

// The reference scale of each of the 27 symbols, from the scales in force: what its
// factor is multiplied by (sigma and Mmol stay SI).
std::array<double, nsymbols> symbol_scales() {
  const double P = scale("P"), T = scale("T"), v = scale("v"), d = scale("d"), h = scale("h"), s = scale("s"),
               e = scale("e"), R = scale("R"), w = scale("w"), t = scale("t"), M = scale("M"), L = scale("L");
  const double t3 = t * t * t;
  return {
      P,              // P
      T,              // T
      v,              // v
      d,              // d
      h,              // h
      s,              // s
      e,              // u
      R,              // cp
      R,              // cv
      w,              // c
      e,              // alpha
      P / e,          // beta
      s / d,          // chi
      s / e,          // fi
      d / h,          // ksi
      d / P,          // psi
      T / v,          // zeta
      1.0 / T,        // theta
      1.0 / P,        // kappa
      P * t,          // eta
      P * t / T,      // deta_dT
      P * t / d,      // deta_drho
      M * L / T / t3,          // lambda
      M * L / (T * T) / t3,    // dlambda_dT
      L * L * L * L / T / t3,  // dlambda_drho
      1.0,            // sigma
      1.0,            // Mmol
  };
}

// Plain SI per mass, then every factor times its scale.
void scale_factors(char* errormsg, std::size_t errormsg_len) {
  setunits("SI", "PerMass", "", "", errormsg, 2, 7, 0, 0, errormsg_len);
  const std::array<double, nsymbols> sc = symbol_scales();
  for (std::size_t i = 0; i < sc.size(); ++i) {
    units.convfact[i].factor *= sc[i];
    units.scaled[i] = i != sym_sigma && i != sym_Mmol;  // these two stay SI
  }
}

bool usable_volume(double v) { return common::is_valid(v) && v > 0.0; }

// Steps shared by setrefstate and updaterefstate: evaluates v at (Tref, Pref) in
// the units in force and applies the scales; v_out is that volume in the units in force,
// as Tref and Pref are (updaterefstate_nondim reads all three in the caller's units).
// False (status text in errormsg) when the evaluation fails.
bool apply(double tref, double pref, double& v_out, char* errormsg, std::size_t errormsg_len) {
  const Conv cP = units.convfact[sym_P], cT = units.convfact[sym_T], cv = units.convfact[sym_v];
  const double P_int = enthalpix_main::detail::internal_input(pref, Conv{cP.factor, 0.0});
  const double T_int = enthalpix_main::detail::internal_input(tref, cT);
  const double v = enthalpix_thermo::ex_specvolume("PT", &P_int, &T_int, errormsg, 2, errormsg_len);
  if (!adapter_frame::is_no_errors(errormsg, errormsg_len)) return false;
  if (!usable_volume(v)) {
    common::fassign(errormsg, errormsg_len, "Error in Enthalpix: no specific volume at the reference state.");
    return false;
  }
  set_reference(P_int * 100000.0, v, T_int + 273.15);
  scale_factors(errormsg, errormsg_len);
  v_out = v / cv.factor;
  return true;
}

bool apply_nondim(double tref, double pref, double vref, char* errormsg, std::size_t errormsg_len) {
  const Conv cP = units.convfact[sym_P], cT = units.convfact[sym_T], cv = units.convfact[sym_v];
  const double P_int = enthalpix_main::detail::internal_input(pref, Conv{cP.factor, 0.0});
  const double T_int = enthalpix_main::detail::internal_input(tref, cT);
  const double v_int = enthalpix_main::detail::internal_input(vref, Conv{cv.factor, 0.0});
  // The scales divide by the pressure and the absolute temperature and take roots of
  // P v: both must be positive (P = 0 and T = 0 K gave "No errors" and no state after).
  if (!usable_volume(v_int) || !common::is_valid(P_int) || !common::is_valid(T_int) || !(P_int > 0.0) ||
      !(T_int + 273.15 > 0.0)) {
    common::fassign(errormsg, errormsg_len,
                    "Error in Enthalpix: reference temperature, pressure or volume not usable.");
    return false;
  }
  set_reference(P_int * 100000.0, v_int, T_int + 273.15);
  scale_factors(errormsg, errormsg_len);
  return true;
}

}  // namespace

void setrefstate(const double* tref, const double* pref, char* errormsg, std::size_t errormsg_len) {
  double v = NA;
  if (!apply(*tref, *pref, v, errormsg, errormsg_len)) {
    ref.status = false;
    return;
  }
  ref.t_r = *tref;
  ref.p_r = *pref;
  ref.v_r = v;
  ref.status = true;
}

void setrefstate_nondim(const double* tref, const double* pref, const double* vref, char* errormsg,
                        std::size_t errormsg_len) {
  if (!apply_nondim(*tref, *pref, *vref, errormsg, errormsg_len)) {
    ref.status = false;
    return;
  }
  ref.t_r = *tref;
  ref.p_r = *pref;
  ref.v_r = *vref;
  ref.status = true;
}

void updaterefstate(char* errormsg, std::size_t errormsg_len) {
  if (!ref.status) return;
  double v = NA;
  if (!apply(ref.t_r, ref.p_r, v, errormsg, errormsg_len)) {
    ref.status = false;
    return;
  }
  ref.v_r = v;
  ref.status = true;
}

void updaterefstate_nondim(char* errormsg, std::size_t errormsg_len) {
  if (!ref.status) return;
  if (!apply_nondim(ref.t_r, ref.p_r, ref.v_r, errormsg, errormsg_len)) ref.status = false;
}

void getrefstate(double* tref, double* pref, double* vref, char* errormsg, std::size_t errormsg_len) {
  *tref = ref.t_r;
  *pref = ref.p_r;
  *vref = ref.v_r;
  common::fassign(errormsg, errormsg_len,
                  ref.status ? std::string_view("No errors") : "Enthalpix warning: reference state not set.");
}

void releaserefstate() {
  set_reference(1.0, 1.0, 1.0);
  ref.status = false;
}

int isrefstateset() { return ref.status ? 1 : 0; }

double dimnondimconvfact(const char* symbol, std::size_t symbol_len) {
  if (!ref.status) return 1.0;
  const std::string_view s = common::ftrim(symbol, symbol_len);
  // A property symbol: the scale its factor carries (the density derivatives by their
  // symbols as by their short names; sigma and Mmol are not scaled). Any other text:
  // the scale of the kind its first letter names.
  if (const int j = symbol_index(s); j >= 0) return symbol_scales()[j];
  if (s == "deta_dD") return symbol_scales()[sym_deta_drho];
  if (s == "dlambda_dD") return symbol_scales()[sym_dlambda_drho];
  return dimnondim::scaling_value(s);
}

}  // namespace enthalpix_refstate
