// The entry of libCritix: fluid set-up, fluid information and the state at one input
// pair, converting between the core's internal units (bar, degrees Celsius, m3/kg,
// kJ/kg, kJ/(kg K)) and the model's (Pa, K, kg/m3, J/kg, J/(kg K)).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/textfield.hpp"
#include "critix/cr_fluid.hpp"
#include "critix/critix_library.hpp"
#include "critix/model.hpp"

namespace critix {

namespace {

using cr_fluid::store;

// A fluid name becomes part of a file path: it must name a file in the data folder
// and nothing else.
bool plain_file_name(std::string_view name) {
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

// Is r a coexistence coordinate of the model (both phases of positive density)?
bool coexistence_r(double r) { return r >= 0.0 && r <= store.d.rmax; }

}  // namespace

}  // namespace critix

ENTHALPIX_EXPORT void critix_sub() {
  std::fputs(" ****** Hello from the Critix      ******\n", stdout);
  std::fflush(stdout);
}

ENTHALPIX_EXPORT void cr_getversion(int* version) {
  version[0] = 2;
  version[1] = 0;
  version[2] = 1;
  version[3] = 0;
}

ENTHALPIX_EXPORT void cr_setfluid(const char* fluid, char* message, std::size_t fluid_len, std::size_t message_len) {
  const std::string_view name = common::ftrim(fluid, fluid_len);
  std::string msg;
  if (critix::plain_file_name(name)) cr_fluid::loadfluid(name, msg);
  if (msg != "No errors") msg = "Critix error: fluid " + std::string(name) + " not available...";
  common::fassign(message, message_len, msg);
}

ENTHALPIX_EXPORT void cr_fluidinfo(double* mmol, double* tc, double* pc, double* tmin, double* tmax) {
  const auto& p = cr_fluid::store.p;
  *mmol = p.mmol * 0.001;
  *tc = p.tc - 273.15;
  *pc = p.pc * 1e-5;
  *tmin = 0.0;
  *tmax = 1000.0;
}

ENTHALPIX_EXPORT void cr_tolower(char* result, std::size_t result_len, const char* text, std::size_t text_len) {
  char out[8];
  for (std::size_t i = 0; i < 8; ++i) {
    const char ch = (text != nullptr && i < text_len) ? text[i] : ' ';
    out[i] = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
  }
  common::fassign(result, result_len, std::string_view(out, 8));
}

ENTHALPIX_EXPORT void uninit_critix() {}

ENTHALPIX_EXPORT void cr_tmdprop(const char* pair, const double* x, const double* y, double* T, double* P, double* v,
                                 double* u, double* h, double* s, double* q, double* cv, double* dPdT, double* dPdv,
                                 double* d2PdT2, double* d2Pdv2, double* d2PdvdT, double* dcvdT, char* message,
                                 std::size_t pair_len, std::size_t message_len) {
  using namespace critix;
  const std::string_view spec(pair != nullptr ? pair : "", pair != nullptr ? pair_len : 0);
  const std::string_view p2 = spec.substr(0, std::min<std::size_t>(2, spec.size()));
  std::string msg = "No errors";
  double theta = 0, r = 0, rho = 0;
  double rl = 0, rv = 0;

  if (p2 == "PT") {
    *P = 1e5 * *x;
    *T = *y + 273.15;
    if (!newton_fast(NewtonPair::PT, *P, *T, theta, r)) calc_theta_r_brent_pt2(*P, *T, theta, r, msg);
    calc_rho(r, theta, rho);
    phase_t(*T, rho, rl, rv, *q);
  } else if (p2 == "Tv") {
    *T = *x + 273.15;
    *v = *y;
    rho = 1.0 / *y;
    phase_t(*T, rho, rl, rv, *q);
    if (*q == 0.0 || *q == 1.0) {
      if (!newton_fast(NewtonPair::Trho, *T, rho, theta, r)) calc_theta_r_brent_trho2(*T, rho, theta, r, msg);
    } else {
      analytic_t(*T, r);
      theta = -1.0;
      if (!coexistence_r(r)) msg = not_bracketed;
    }
  } else if (p2 == "Pv") {
    *P = 1e5 * *x;
    *v = *y;
    rho = 1.0 / *y;
    phase_p(*P, rho, rl, rv, r, *q);
    if (*q == 0.0 || *q == 1.0) {
      if (!newton_fast(NewtonPair::Prho, *P, rho, theta, r)) calc_theta_r_brent_prho2(*P, rho, theta, r, msg);
    } else {
      theta = -1.0;
    }
  } else if (p2 == "vu") {
    *v = *x;
    *u = 1000.0 * *y;
    rho = 1.0 / *x;
    double rho_sat = 0;
    phase_e(*u, rho, rho_sat, *q);
    if (*q == 1.0) {
      if (!newton_fast(NewtonPair::rhou, rho, *u, theta, r)) calc_theta_r_brent_rhoe(rho, *u, theta, r);
    } else {
      theta = -1.0;
      calc_r_brent_rhoe_2ph(rho, *u, *q, r);
      // A saturated liquid given by (v, u) lies on the edge of the two-phase test; the
      // quality found for it is 0 up to rounding, and it is the liquid line's state.
      if (*q <= 0.0 && *q > -1e-12) {
        *q = 0.0;
        theta = 1.0;
      }
    }
  } else if (p2 == "Pq") {
    *P = 1e5 * *x;
    *q = *y;
    std::int32_t flag = 0;
    if (!(*q >= 0.0 && *q <= 1.0)) {
      msg = quality_out_of_range;
    } else {
      calc_r_brent_p(*P, r, flag);
      if (flag == 1) msg = not_bracketed;
    }
    theta = (*q == 0.0) ? 1.0 : -1.0;
  } else if (p2 == "Tq") {
    *T = *x + 273.15;
    *q = *y;
    if (!(*q >= 0.0 && *q <= 1.0)) {
      msg = quality_out_of_range;
    } else {
      analytic_t(*T, r);
      if (!coexistence_r(r)) msg = not_bracketed;
    }
    theta = (*q == 0.0) ? 1.0 : -1.0;
  } else if (p2 == "rt") {
    *q = 1.0;
    r = *x;
    theta = *y;
  } else {
    msg = "Critix error: calculation as function of " + std::string(spec) + " not available.";
  }
  if (msg != "No errors") {
    common::fassign(message, message_len, msg);
    return;
  }

  double Pa = 0, K = 0, uJ = 0, hJ = 0, sJ = 0, cvJ = 0, dcv = 0, dPdrho = 0, dPdTr = 0, d2Pdrho2 = 0, d2PdT2r = 0,
         d2PdrhodT = 0;
  calc_var(theta, r, Pa, rho, K, uJ, hJ, sJ, cvJ, dcv, dPdrho, dPdTr, d2Pdrho2, d2PdT2r, d2PdrhodT);
  if (*q > 0.0 && *q < 1.0) calc_gamma_2ph(r, *q, rho, sJ, hJ, uJ, cvJ);

  *v = 1.0 / rho;
  *u = uJ / 1000.0;
  *h = hJ / 1000.0;
  *s = sJ / 1000.0;
  *cv = cvJ / 1000.0;
  *dPdv = -rho * rho * dPdrho;
  *d2Pdv2 = rho * rho * rho * rho * d2Pdrho2 + 2.0 * rho * rho * rho * dPdrho;
  *d2PdvdT = -rho * rho * d2PdrhodT;
  *dPdT = dPdTr;
  *d2PdT2 = d2PdT2r;
  *dcvdT = dcv;
  *P = Pa / 1e5;
  *T = K - 273.15;
  checkresult(spec, *x, *y, *P, rho, *T, *u, *q, msg);
  // A state without numbers (the model's own coordinates outside its domain, or a
  // fluid whose parameters give none) is no state: never "No errors" beside it. At the
  // critical point itself only cv and the derivatives diverge.
  for (const double value : {*T, *P, *v, *u, *h, *s})
    if (!std::isfinite(value)) msg = no_convergence;
  common::fassign(message, message_len, msg);
}
