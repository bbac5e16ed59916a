#include "aerogen/ag_h2o.hpp"

#include <algorithm>
#include <cmath>

#include "aerogen/ag_basefuncs.hpp"
#include "aerogen/ag_fluiddata.hpp"
#include "common/api_list.hpp"
#include "common/notavail.hpp"
#include "common/resolver.hpp"
#include "common/textfield.hpp"

namespace ag_h2o {

using ag_basefuncs::isnotinit;
using common::NA;

namespace {

constexpr double T_TRIPLE = 273.16;     // K
constexpr double P_TRIPLE = 611.657;    // Pa, lowest pressure handed to IF97
constexpr double T_CRIT = 647.096;      // K
constexpr double T_IF_MAX = 1073.15;    // K, highest IF97 temperature used
constexpr double SAT_TOL = 1e-6;

enum class Q { H, S, CP, V };

constexpr std::string_view out_name(Q q) {
  switch (q) {
    case Q::H: return "H.";
    case Q::S: return "S.";
    case Q::CP: return "CP.";
    case Q::V: return "V.";
  }
  return "";
}

// Sublimation pressure of ice in Pa.
double p_subl(double T) {
  const double t = (T <= 0) ? 1.0 : T;
  const double theta = T_TRIPLE / t;
  const double lg = -0.213856 - 3.56654 * std::log10(theta) - 9.09685 * (theta - 1.0) + 0.87682 * (1.0 - t / T_TRIPLE);
  return 1000.0 * std::pow(10.0, lg);
}

// Molar mass of "H2O", kg/mol (not-available when the data set lacks it).
double m_w() { return ag_fluiddata::getmmol("H2O"); }

// The polynomial of a store species at T for one quantity (over R; v: none).
double poly(int pos, Q q, double P, double T) {
  switch (q) {
    case Q::H: return ag_basefuncs::h_0_at(pos, T);
    case Q::S: return ag_basefuncs::s_0_at(pos, P, T);
    case Q::CP: return ag_basefuncs::cp_0_at(pos, T);
    case Q::V: break;
  }
  return NA;
}

// Offsets that join IF97 (divided by R_w) to the "H2O" polynomial at 1 atm and
// 1073.15 K; computed at the first call that succeeds and kept.
struct Offset {
  bool known = false;
  double value = 0;
};
Offset h_corr, s_corr;

double offset(Q q, double r_w) {
  Offset& o = (q == Q::H) ? h_corr : s_corr;
  if (o.known) return o.value;
  const int k = ag_fluiddata::find("H2O");
  if (k < 0) return NA;
  const double f = h2o('P', ag_basefuncs::P_REF, 'T', T_IF_MAX, out_name(q));
  if (f == NA) return NA;
  o.value = poly(k, q, ag_basefuncs::P_REF, T_IF_MAX) - f / r_w;
  o.known = true;
  return o.value;
}

// An IF97 value converted to the model's form; not-available stays so.
double convert(double value, Q q, double r_w, double m_w, double corr) {
  if (value == NA) return NA;
  switch (q) {
    case Q::H:
    case Q::S: return value / r_w + corr;
    case Q::CP: return value / r_w;
    case Q::V: return value * m_w;
  }
  return NA;
}

double water(Q q, double xw, double P, double T) {
  const double mw = m_w();
  if (mw == NA || !(mw > 0)) return NA;
  const double r_w = ag_basefuncs::R / mw;
  double corr = 0;
  if (q == Q::H || q == Q::S) {
    corr = offset(q, r_w);
    if (corr == NA) return NA;
  }
  const std::string_view name = out_name(q);
  auto IF_PT = [&](double p, double t) { return convert(h2o('P', p, 'T', t, name), q, r_w, mw, corr); };
  auto IF_PX = [&](double p, double x) { return convert(h2o('P', p, 'X', x, name), q, r_w, mw, corr); };

  const double psat = p_sat(T);
  const bool valid = isnotinit(psat);
  const bool condensing = valid && xw * P >= psat && psat != P;
  double f;
  if (xw == 1.0)
    f = (valid && P > psat) ? 1.0 : 0.0;
  else
    f = condensing ? (xw - psat / P) / xw : 0.0;

  // Liquid (or ice) part.
  double L = 0;
  if (T >= T_TRIPLE && f > 0 && f < 1) {
    L = (P > psat) ? IF_PT(P, T) : IF_PX(P, 0.0);
  } else if (T >= T_TRIPLE && f == 1) {
    L = IF_PT(P, T);
  } else if (T < T_TRIPLE && f > 0) {
    L = IF_PT(P, T_TRIPLE);
    if (L != NA) {
      if (q == Q::V) {
        L *= T / T_TRIPLE;
      } else {
        const int kl = ag_fluiddata::find("H2O(L)");
        if (kl < 0) return NA;
        L += poly(kl, q, P, T) - poly(kl, q, P, T_TRIPLE);
      }
    }
  }
  if (L == NA) return NA;
  if (f == 1) return L;

  // Vapour part at the water's partial pressure.
  const double p_w = condensing ? psat : xw * P;
  double V;
  if (T < T_TRIPLE) {
    const int k = ag_fluiddata::find("H2O");
    if (k < 0) return NA;
    // The ideal-gas polynomial at the vapour's own pressure; its volume share of
    // the mixture at the total pressure.
    V = (q == Q::V) ? ag_basefuncs::v_0(P, T) : poly(k, q, p_w, T);
  } else {
    // IF97 is asked at 611.657 Pa at the least (h2o). Below that pressure the vapour is
    // an ideal gas, whose state at its own pressure p_w follows from the one there: the
    // same h and cp, s higher by ln(611.657/p_w) (over R), v larger by 611.657/p_w. Just
    // above the triple-point temperature 611.657 Pa is still the vapour pressure, where
    // IF97 answers the liquid: the vapour there is the saturated one.
    const bool below_triple_p = p_w < P_TRIPLE;
    if (std::fabs(psat - p_w) / std::fabs(psat) < SAT_TOL) {
      V = IF_PX(p_w, 1.0);
    } else if (below_triple_p && std::fabs(psat - P_TRIPLE) / std::fabs(psat) < SAT_TOL) {
      V = IF_PX(P_TRIPLE, 1.0);
    } else if (T <= T_IF_MAX) {
      V = IF_PT(p_w, T);
    } else {
      V = IF_PT(p_w, T_IF_MAX);
      if (V != NA) {
        if (q == Q::V) {
          V *= T / T_IF_MAX;
        } else {
          const int k = ag_fluiddata::find("H2O");
          if (k < 0) return NA;
          V += poly(k, q, P, T) - poly(k, q, P, T_IF_MAX);
        }
      }
    }
    if (below_triple_p && V != NA) {
      if (q == Q::S) V += std::log(P_TRIPLE / p_w);
      if (q == Q::V) V *= P_TRIPLE / p_w;
    }
    // The IF97 volume at the partial pressure, as the water's share of the volume
    // at the total pressure.
    if (q == Q::V && V != NA) V *= p_w / P;
  }
  if (V == NA) return NA;
  return (1 - f) * V + f * L;
}

}  // namespace

namespace {

// libWaterSteam's request entry, bound by name as every caller of the library binds it
// (watersteam/api.def).
namespace watersteam_api {
constexpr const char* kLibrary = "libWaterSteam";
#define ENTHALPIX_API ENTHALPIX_API_BIND
#include "watersteam/api.def"
#undef ENTHALPIX_API
}  // namespace watersteam_api

// One IF97 value in the library's units (bar, degrees Celsius, kJ/kg, kJ/(kg K), m3/kg):
// l1 and l2 name the two given properties, `name` is one dependent code ended by "."
// ("H."). The not-available value when the library is not loaded or the state defines
// none.
double if97_value(char l1, double in1, char l2, double in2, std::string_view name) {
  auto* fn = watersteam_api::if97_main.get();
  if (fn == nullptr) return NA;
  // The dependents list: the code and the "." that ends the list.
  char deps[16];
  const std::size_t n = std::min(name.size(), sizeof deps - 1);
  std::copy_n(name.data(), n, deps);
  deps[n] = '.';
  char msg[80];
  common::fassign(msg, sizeof msg, "No errors");
  double result = NA;
  fn(&l1, &in1, &l2, &in2, deps, &result, msg, 1, 1, n + 1, sizeof msg);
  return result;
}

// The library's value (bar, kJ/kg, kJ/(kg K), m3/kg) in Pa, J/kg, J/(kg K), m3/kg.
double from_if97_units(double r, std::string_view name) {
  if (r == NA) return NA;
  if (name == "P.") return r * 1e5;
  if (name == "H." || name == "S." || name == "CP.") return r * 1000;
  return r;
}

}  // namespace

double h2o(char l1, double x1, char l2, double x2, std::string_view name) {
  double in1 = x1;
  if (l1 == 'P') {
    in1 = std::max(P_TRIPLE, x1) / 1e5;
  } else if (l1 == 'T' && l2 == 'X') {
    if (x1 > T_CRIT) return NA;
    if (x1 < T_TRIPLE) return p_subl(x1);
    return from_if97_units(if97_value('T', x1 - 273.15, 'x', x2, name), name);
  } else if (l1 == 'T') {
    in1 = x1 - 273.15;
  }
  double in2 = x2;
  if (l2 == 'P') in2 = x2 / 1e5;
  else if (l2 == 'T') in2 = x2 - 273.15;
  return from_if97_units(if97_value(l1, in1, l2, in2, name), name);
}

double p_sat(double T) {
  static double last_t = NA, last_p = NA;
  if (T == last_t) return last_p;
  const double p = h2o('T', T, 'X', 0.5, "P.");
  last_t = T;
  last_p = p;
  return p;
}

double h_h2o(double xw, double P, double T) { return water(Q::H, xw, P, T); }
double s_h2o(double xw, double P, double T) { return water(Q::S, xw, P, T); }
double cp_h2o(double xw, double P, double T) { return water(Q::CP, xw, P, T); }
double v_h2o(double xw, double P, double T) { return water(Q::V, xw, P, T); }

}  // namespace ag_h2o
