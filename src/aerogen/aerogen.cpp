#include "aerogen/aerogen.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "aerogen/ag_fluiddata.hpp"
#include "aerogen/ag_mixture.hpp"
#include "aerogen/ag_solver.hpp"
#include "aerogen/ag_transport.hpp"
#include "common/notavail.hpp"
#include "common/textfield.hpp"

namespace aerogen {

using ag_fluiddata::Mixture;
using common::NA;

// The last solved request.
struct LastRequest {
  char ag_inputspec[2] = {' ', ' '};
  double ag_input1 = 0, ag_input2 = 0;
  double p = 0, t = 0;  // Pa, K
};
LastRequest last;

namespace {

enum Output : int {
  oP, oT, ov, od, oh, os, ou, ocv, odpdt, odpdv, od2pdt2, od2pdv2, od2pdtdv, odcvdt, oeta, olambda, noutputs,
};
constexpr std::string_view output_names[noutputs] = {
    "P",     "T",     "v",       "d",       "h",        "s",      "u",   "cv",
    "dP_dT", "dP_dv", "d2P_dT2", "d2P_dv2", "d2P_dTdv", "dCv_dT", "eta", "lambda",
};

int output_index(std::string_view name) {
  for (int i = 0; i < noutputs; ++i)
    if (output_names[i] == name) return i;
  return -1;
}

// Reads the data set when needed, checks the names and keeps the index current.
// False (code 1) when a name is not a species or the mixture is too large.
bool prepare(const Mixture& mix, int& ierr) {
  if (!ag_fluiddata::dbread()) ag_fluiddata::readgas();
  ierr = 0;
  if (mix.count < 0 || mix.count > ag_fluiddata::max_components) {
    ierr = 1;
    return false;
  }
  // The index only ever holds names that passed the check.
  if (ag_fluiddata::index_matches(mix)) return true;
  for (int i = 0; i < mix.count; ++i) {
    if (!ag_fluiddata::iscomp(mix.name(i))) {
      ierr = 1;
      return false;
    }
  }
  ag_fluiddata::storeidx(mix);
  return true;
}

void solve(const char* spec, std::size_t spec_len, double in1, double in2, const Mixture& mix, int& ierr) {
  char pair[2] = {' ', ' '};
  std::copy_n(spec, std::min<std::size_t>(spec_len, 2), pair);
  std::copy_n(pair, 2, last.ag_inputspec);
  last.ag_input1 = in1;
  last.ag_input2 = in2;
  const std::string_view code(pair, 2);
  last.p = ag_solver::get_p(code, in1, in2, mix, ierr);
  last.t = ag_solver::get_t(code, in1, in2, mix, ierr);
}

// A state the property functions can be evaluated at.
bool state_usable() { return std::isfinite(last.p) && std::isfinite(last.t) && last.p > 0 && last.t > 0; }

// The solved temperature lies in the range of the species data (the largest lower
// and the smallest upper limit of the components, which the information reports),
// within the root finder's tolerance: the temperature search runs from 1 K, and
// (P, v) without water is the closed ideal-gas formula, so a state found below the
// data's range (nitrogen at (P, s) came back at 1.3 K) is no state of the model.
bool in_species_range(const Mixture& mix) {
  constexpr double tol = 1e-6;  // K
  return last.t >= ag_mixinfo::tmin(mix) - tol && last.t <= ag_mixinfo::tmax(mix) + tol;
}

// The solved state gives back the request's inputs. P and T come from two searches,
// each of which closes its bracket on a jump of its function as on a root: pure water
// has no states between its liquid and its vapour (its h, s and v leap at the vapour
// pressure), and (P, h) between the two came back at the boiling point with the
// liquid's h, (v, s) of the liquid at 50 bar as vapour at 1566 Pa. A state that does
// not give back a given value within 1e-4 of it (and 1e-6 m3/kg, 1e-3 kJ/kg, 1e-6
// kJ/(kg K)) is no solution: the searches' own tolerances leave far less, a jump far more.
bool gives_back(const char* pair, double in1, double in2, const Mixture& mix) {
  const double P = last.p, T = last.t;
  auto back = [&](char letter, double given) {
    double x = 0, scale = 0;
    switch (letter) {
      case 'v': x = ag_thermodyn::v_pt(P, T, mix); scale = 1e-4 * std::fabs(given) + 1e-6; break;
      case 'd': {
        const double v = ag_thermodyn::v_pt(P, T, mix);
        x = v == NA ? NA : 1.0 / v;
        scale = 1e-4 * std::fabs(given) + 1e-6 * given * given;
        break;
      }
      case 'h': x = ag_thermodyn::h_pt(P, T, mix) * 0.001; scale = 1e-4 * std::fabs(given) + 1e-3; break;
      case 'u': x = ag_thermodyn::u_pt(P, T, mix) * 0.001; scale = 1e-4 * std::fabs(given) + 1e-3; break;
      case 's': x = ag_thermodyn::s_pt(P, T, mix) * 0.001; scale = 1e-4 * std::fabs(given) + 1e-6; break;
      default: return true;  // P and T are taken as given
    }
    return x != NA && std::fabs(x - given) <= scale;
  };
  return back(pair[0], in1) && back(pair[1], in2);
}

double compute(int o, const Mixture& mix) {
  const double P = last.p, T = last.t;
  auto scaled = [](double x, double f) { return x == NA ? NA : x * f; };
  switch (o) {
    case oP: return P * 1e-5;
    case oT: return T - 273.15;
    case ov: return ag_thermodyn::v_pt(P, T, mix);
    case od: {
      const double v = ag_thermodyn::v_pt(P, T, mix);
      return v == NA ? NA : 1.0 / v;
    }
    case oh: return scaled(ag_thermodyn::h_pt(P, T, mix), 0.001);
    case os: return scaled(ag_thermodyn::s_pt(P, T, mix), 0.001);
    case ou: return scaled(ag_thermodyn::u_pt(P, T, mix), 0.001);
    case ocv: return scaled(ag_thermodyn::cv_pt(P, T, mix), 0.001);
    case odpdt: return ag_derivative::dp_dt(P, T);
    case odpdv: return ag_derivative::dp_dv(P, T, mix);
    case od2pdt2: return ag_derivative::d2p_dt2();
    case od2pdv2: return ag_derivative::d2p_dv2(P, T, mix);
    case od2pdtdv: return ag_derivative::d2p_dtdv(P, T, mix);
    case odcvdt: return ag_derivative::dcv_dt(T, mix);
    case oeta: return ag_transport::eta_t(T, mix);
    case olambda: return ag_transport::lambda_pt(P, T, mix);
    default: return NA;
  }
}

bool usable(double x) { return x != NA && std::isfinite(x); }

}  // namespace

}  // namespace aerogen

using aerogen::last;
using ag_fluiddata::Mixture;
using common::NA;

ENTHALPIX_EXPORT void aerogen_sub() { std::fputs(" ****** Hello from the Aerogen     ******\n", stdout); }

ENTHALPIX_EXPORT void ag_getversion(int* version) {
  version[0] = 3;
  version[1] = 0;
  version[2] = 1;
  version[3] = 24;
}

ENTHALPIX_EXPORT double ag_prop(const char* spec, const double* in1, const double* in2, const int* count,
                                const char* names, const double* fractions, const char* outname, int* ierr,
                                std::size_t spec_len, std::size_t names_len, std::size_t outname_len) {
  const Mixture mix{*count, names, names_len, fractions};
  if (!aerogen::prepare(mix, *ierr)) return NA;
  const int o = aerogen::output_index(common::ftrim(outname, outname_len));
  aerogen::solve(spec, spec_len, *in1, *in2, mix, *ierr);
  // An output name outside the list is known only after the solution.
  if (o < 0) {
    *ierr = 3;
    return NA;
  }
  if (*ierr != 0) return NA;
  if (!aerogen::state_usable()) {
    *ierr = 8;
    return NA;
  }
  if (!aerogen::in_species_range(mix)) {
    *ierr = 9;
    return NA;
  }
  if (!aerogen::gives_back(aerogen::last.ag_inputspec, *in1, *in2, mix)) {
    *ierr = 5;
    return NA;
  }
  const double r = aerogen::compute(o, mix);
  if (!aerogen::usable(r)) {
    *ierr = 8;
    return NA;
  }
  return r;
}

ENTHALPIX_EXPORT void ag_allprops(const char* spec, const double* in1, const double* in2, const int* count,
                                  const char* names, const double* fractions, double* P, double* T, double* v,
                                  double* d, double* h, double* s, double* u, double* cv, double* dpdt, double* dpdv,
                                  double* d2pdt2, double* d2pdv2, double* d2pdtdv, double* dcvdt, double* eta,
                                  double* lambda, int* ierr, std::size_t spec_len, std::size_t names_len) {
  double* out[aerogen::noutputs] = {P, T, v, d, h, s, u, cv, dpdt, dpdv, d2pdt2, d2pdv2, d2pdtdv, dcvdt, eta, lambda};
  const Mixture mix{*count, names, names_len, fractions};
  for (double* o : out) *o = NA;
  if (!aerogen::prepare(mix, *ierr)) return;
  aerogen::solve(spec, spec_len, *in1, *in2, mix, *ierr);
  if (*ierr != 0) return;
  if (!aerogen::state_usable()) {
    *ierr = 8;
    return;
  }
  if (!aerogen::in_species_range(mix)) {
    *ierr = 9;
    return;
  }
  if (!aerogen::gives_back(aerogen::last.ag_inputspec, *in1, *in2, mix)) {
    *ierr = 5;
    return;
  }
  for (int o = 0; o < aerogen::noutputs; ++o) {
    const double r = aerogen::compute(o, mix);
    if (aerogen::usable(r)) {
      *out[o] = r;
    } else {
      *ierr = 8;
    }
  }
}

ENTHALPIX_EXPORT double ag_info(const int* count, const char* names, const double* fractions, const char* key,
                                int* ierr, std::size_t names_len, std::size_t key_len) {
  const Mixture mix{*count, names, names_len, fractions};
  if (!aerogen::prepare(mix, *ierr)) return NA;
  const std::string_view k = common::ftrim(key, key_len);
  double r;
  if (k == "M_mol") {
    r = ag_mixinfo::mmol(mix);
  } else if (k == "T_min") {
    r = ag_mixinfo::tmin(mix) - 273.15;
  } else if (k == "T_max") {
    r = ag_mixinfo::tmax(mix) - 273.15;
  } else {
    *ierr = 6;
    return NA;
  }
  return r;
}

ENTHALPIX_EXPORT void ag_compset(int* count, char* names, std::size_t names_len) {
  if (!ag_fluiddata::dbread()) ag_fluiddata::readgas();
  ag_fluiddata::getcompset(count, names, names_len);
}

ENTHALPIX_EXPORT void uninit_aerogen() {}
