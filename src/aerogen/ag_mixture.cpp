/*
 * Turns species data and the water functions into per-kilogram properties of a mixture at P and T.
 * Each h, s, cv or v call resolves the component names to store positions, stops if one is
 * missing, sums molar values weighted by mole fraction and divides by the molar mass; u is built
 * from h and v. The pressure derivatives are closed ideal-gas formulas. Positions come from the
 * shared mixture index and species values from the shared store, so both must be filled for these
 * names beforehand.
 */
#include "aerogen/ag_mixture.hpp"

#include <algorithm>
#include <cmath>

#include "aerogen/ag_basefuncs.hpp"
#include "aerogen/ag_h2o.hpp"
#include "common/notavail.hpp"

namespace {

using ag_basefuncs::R;
using ag_fluiddata::Mixture;
using ag_fluiddata::store;
using common::NA;

constexpr double X_MIN = 1e-10;

const ag_fluiddata::Key& water_key() {
  static const ag_fluiddata::Key k = ag_fluiddata::make_key("H2O(IF)");
  return k;
}

// The components resolved once per call: store position (-1 unknown) and whether
// the component is the water component.
struct Resolved {
  int n = 0;
  int pos[ag_fluiddata::max_components];
  bool water[ag_fluiddata::max_components];
  bool ok = true;      // every component found
  int first_water = -1;  // first water component with a fraction above 1e-10
};

// Only the first n slots of pos and water are filled. Too many components clear ok instead of
// overrunning the arrays, and callers must test ok before indexing the store, because an unknown
// name leaves -1 in pos.
Resolved resolve(const Mixture& mix) {
  Resolved r;
  r.n = std::clamp(mix.count, 0, ag_fluiddata::max_components);
  if (mix.count > ag_fluiddata::max_components) r.ok = false;
  for (int i = 0; i < r.n; ++i) {
    const ag_fluiddata::Key k = ag_fluiddata::make_key(mix.name(i));
    r.pos[i] = ag_fluiddata::find(k);
    r.water[i] = (k == water_key());
    if (r.pos[i] < 0) r.ok = false;
    if (r.water[i] && r.first_water < 0 && mix.x[i] > X_MIN) r.first_water = i;
  }
  return r;
}

double molar_mass(const Resolved& r, const Mixture& mix) {
  if (!r.ok) return NA;
  double m = 0;
  for (int i = 0; i < r.n; ++i) m += mix.x[i] * store.mmol[r.pos[i]];
  return m;
}

double gas_amount(const Resolved& r, double P, double T, const Mixture& mix) {
  double xg = 0;
  for (int i = 0; i < r.n; ++i)
    if (store.phase[r.pos[i]] == 'G') xg += mix.x[i];
  if (r.first_water >= 0) {
    const double xw = mix.x[r.first_water];
    const double psat = ag_h2o::p_sat(T);
    // Once water condenses, the dry gas xg - xw fills the share 1 - psat/P of the gas phase, which
    // fixes the gas amount. With xg = 1, xw = 0.1 and psat/P = 0.03 this gives 0.9 / 0.97 = 0.928,
    // of which 0.028 is vapour.
    if (ag_basefuncs::isnotinit(psat) && xw * P > psat && psat != P) xg = xg * (1 - xw / xg) / (1 - psat / P);
  }
  // Pure condensing water reaches 0 here; returning 1 keeps the divisions by xg defined and hands
  // the water functions xw = 1.
  return xg == 0 ? 1.0 : xg;
}

enum class Sum { H, S, CV, V };

// Sum over the components above the threshold of x_i times the species value.
double species_sum(Sum what, const Resolved& r, double P, double T, const Mixture& mix) {
  const double xg = (r.first_water >= 0 || what == Sum::S) ? gas_amount(r, P, T, mix) : 1.0;
  double sum = 0;
  for (int i = 0; i < r.n; ++i) {
    const double x = mix.x[i];
    // This also keeps zero out of the logarithm below and stops a trace component's not-available
    // value from spoiling the sum.
    if (!(x > X_MIN)) continue;
    const int k = r.pos[i];
    double v;
    if (r.water[i]) {
      const double xw = x / xg;
      switch (what) {
        case Sum::H: v = ag_h2o::h_h2o(xw, P, T); break;
        case Sum::S: v = ag_h2o::s_h2o(xw, P, T); break;
        // The CV sum gathers cp; per_mass turns the finished sum into cv.
        case Sum::CV: v = ag_h2o::cp_h2o(xw, P, T); break;
        default: v = ag_h2o::v_h2o(xw, P, T); break;
      }
    } else {
      const bool gas = store.phase[k] == 'G';
      switch (what) {
        case Sum::H: v = ag_basefuncs::h_0_at(k, T); break;
        case Sum::S:
          v = ag_basefuncs::s_0_at(k, P, T);
          // Ideal mixing term: a species making up half of the gas phase gains ln 2 = 0.693.
          if (gas && v != NA) v -= std::log(x / xg);
          break;
        case Sum::CV: v = ag_basefuncs::cp_0_at(k, T); break;
        default: v = gas ? ag_basefuncs::v_0(P, T) : ag_basefuncs::v_sl_at(k); break;
      }
    }
    if (v == NA) return NA;
    sum += x * v;
  }
  return sum;
}

double per_mass(Sum what, double P, double T, const Mixture& mix) {
  const Resolved r = resolve(mix);
  const double m = molar_mass(r, mix);
  if (m == NA) return NA;
  // An empty mixture has molar mass 0 and yields 0 rather than a division by zero.
  if (!(m > 0)) return 0.0;
  const double sum = species_sum(what, r, P, T, mix);
  if (sum == NA) return NA;
  // The h, s and cp sums are over R, while v is already in m3/mol. The 1 subtracted for cv is cp -
  // cv = R per mole of mixture.
  switch (what) {
    case Sum::H:
    case Sum::S: return R * sum / m;
    case Sum::CV: return R * (sum - 1) / m;
    case Sum::V: return sum / m;
  }
  return NA;
}

}  // namespace

namespace ag_mixinfo {

double mmol(const Mixture& mix) { return molar_mass(resolve(mix), mix); }

// Fractions are ignored, so even a component at zero narrows the temperature range.
double tmin(const Mixture& mix) {
  const Resolved r = resolve(mix);
  if (!r.ok) return NA;
  double t = 0;
  for (int i = 0; i < r.n; ++i) t = std::max(t, store.tmin[r.pos[i]]);
  return t;
}

double tmax(const Mixture& mix) {
  const Resolved r = resolve(mix);
  if (!r.ok) return NA;
  double t = 1e10;
  for (int i = 0; i < r.n; ++i) t = std::min(t, store.tmax[r.pos[i]]);
  return t;
}

// Compares names only, so it needs no mixture index and can be true where resolve finds no water
// above the threshold.
bool has_water(const Mixture& mix) {
  for (int i = 0; i < mix.count; ++i)
    if (ag_fluiddata::make_key(mix.name(i)) == water_key()) return true;
  return false;
}

VolumeLaw volume_law(const Mixture& mix) {
  const Resolved r = resolve(mix);
  VolumeLaw law;
  law.M = molar_mass(r, mix);
  if (law.M == NA) {
    law.ok = false;
    return law;
  }
  for (int i = 0; i < r.n; ++i) {
    const double x = mix.x[i];
    if (!(x > X_MIN)) continue;
    const int k = r.pos[i];
    if (store.phase[k] == 'G') {
      law.xg += x;
      continue;
    }
    law.condensed = true;
    const double v = ag_basefuncs::v_sl_at(k);
    if (v == NA) law.ok = false;
    else law.vc += x * v;
  }
  return law;
}

}  // namespace ag_mixinfo

namespace ag_thermodyn {

double x_gas(double P, double T, const Mixture& mix) {
  const Resolved r = resolve(mix);
  if (!r.ok) return NA;
  return gas_amount(r, P, T, mix);
}

double h_pt(double P, double T, const Mixture& mix) { return per_mass(Sum::H, P, T, mix); }
double s_pt(double P, double T, const Mixture& mix) { return per_mass(Sum::S, P, T, mix); }
double cv_pt(double P, double T, const Mixture& mix) { return per_mass(Sum::CV, P, T, mix); }
double v_pt(double P, double T, const Mixture& mix) { return per_mass(Sum::V, P, T, mix); }

double u_pt(double P, double T, const Mixture& mix) {
  const double h = h_pt(P, T, mix);
  const double v = v_pt(P, T, mix);
  // NA is an ordinary number, so it must be caught before the arithmetic hides it.
  if (h == NA || v == NA) return NA;
  return h - P * v;
}

}  // namespace ag_thermodyn

namespace ag_derivative {

double dp_dt(double P, double T) { return P / T; }

// From P = R T / (M v) at constant T the slope is -P / v; v is then replaced by R T / (P M).
double dp_dv(double P, double T, const Mixture& mix) {
  const double m = ag_mixinfo::mmol(mix);
  return m == NA ? NA : -P * P * m / (R * T);
}

double d2p_dt2() { return 0.0; }

double d2p_dv2(double P, double T, const Mixture& mix) {
  const double m = ag_mixinfo::mmol(mix);
  return m == NA ? NA : 2 * P * P * P * m * m / ((R * T) * (R * T));
}

double d2p_dtdv(double P, double T, const Mixture& mix) {
  const double m = ag_mixinfo::mmol(mix);
  return m == NA ? NA : -P * P * m / (R * T * T);
}

double dcv_dt(double T, const Mixture& mix) {
  const Resolved r = resolve(mix);
  const double m = molar_mass(r, mix);
  if (m == NA) return NA;
  if (!(m > 0)) return 0.0;
  double sum = 0;
  for (int i = 0; i < r.n; ++i) {
    // The water's slope from the "H2O" polynomial, not from IF97.
    int k = r.pos[i];
    if (r.water[i]) {
      k = ag_fluiddata::find("H2O");
      if (k < 0) return NA;
    }
    // cp and cv differ by a constant, so their slopes agree and nothing is subtracted. No
    // threshold applies here: trace components count too.
    sum += mix.x[i] * ag_basefuncs::dcv_dt_0_at(k, T);
  }
  return R * sum / m;
}

}  // namespace ag_derivative
