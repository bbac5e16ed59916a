/*
 * Computes viscosity and conductivity for single species and mixtures. For mixtures, gather
 * resolves names to store positions and fills molar masses and species viscosities, then wilke
 * mixes them. The conductivity path first turns each viscosity into a conductivity using the
 * species' own heat capacity. Unknown names give NA, whereas species without Lennard-Jones
 * parameters give 0.
 */
#include "aerogen/ag_transport.hpp"

#include <cmath>
#include <cstring>

#include "aerogen/ag_basefuncs.hpp"
#include "aerogen/ag_mixture.hpp"
#include "common/notavail.hpp"

namespace ag_transport {

using ag_fluiddata::store;
using common::NA;

namespace {

constexpr double X_MIN = 1e-6;
constexpr double D_MIN = 1e-6;
constexpr double ETA_FACTOR = 8.44012e-05;  // Pa s for M in kg/mol, T in K, sigma in Angstrom
constexpr double EUCKEN = 18.707175;        // 2.25 R, J/(mol K)
constexpr int NMAX = ag_fluiddata::max_components;

double species_eta(int k, double T) {
  const double eps = store.eps[k], sigma = store.sigma[k];
  if (eps == 0.0 || sigma == 0.0) return 0.0;
  return ETA_FACTOR * std::sqrt(store.mmol[k] * T) / (sigma * sigma * omega(T / eps));
}

// The isochoric heat capacity of the species alone at (P, T), J/(kg K).
double species_cv(std::string_view name, double P, double T) {
  static const double one = 1.0;
  char field[ag_fluiddata::name_length];
  common::fassign(field, sizeof field, name);
  // One-component mixture at mole fraction 1; its name is in the local buffer, which must outlive
  // the cv_pt call.
  const Mixture pure{1, field, sizeof field, &one};
  return ag_thermodyn::cv_pt(P, T, pure);
}

double species_lambda(int k, std::string_view name, double P, double T, double eta) {
  if (store.eps[k] == 0.0 || store.sigma[k] == 0.0) return 0.0;
  const double c = species_cv(name, P, T);
  if (c == NA) return NA;
  const double m = store.mmol[k];
  // Equals eta * (c + 2.25 R / m); a molar heat capacity of 1.5 R gives 3.75 R * eta / m.
  return eta / m * (m * c + EUCKEN);
}

// Wilke's mixing of the species values `val`; `invert` exchanges the molar masses
// in the first bracket (the conductivity's form).
double wilke(int n, const double* x, const double* val, const double* m, bool invert) {
  double phi[NMAX][NMAX];
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      // Requiring val[j] > 0 avoids division by zero and leaves species without a value out of the
      // denominators.
      if (x[i] > X_MIN && x[j] > X_MIN && val[j] > 0) {
        const double ratio = invert ? m[i] / m[j] : m[j] / m[i];
        const double a = 1 + std::sqrt(val[i] / val[j]) * std::pow(ratio, 0.25);
        // For i == j this is 2 * 2 / sqrt(16) = 1, so a pure component returns its own value.
        phi[i][j] = a * a / std::sqrt(8 * (1 + m[i] / m[j]));
      } else {
        phi[i][j] = 0.0;
      }
    }
  }
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    double d = 0;
    for (int j = 0; j < n; ++j) d += x[j] * phi[i][j];
    // Skips the 0/0 of rows left empty above; a species that counts has d of at least x[i].
    if (std::fabs(d) > D_MIN) sum += x[i] * val[i] / d;
  }
  return sum;
}

struct Species {
  int n = 0;
  int pos[NMAX];
  double m[NMAX];
  double eta[NMAX];
};

bool gather(double T, const Mixture& mix, Species& s) {
  if (mix.count > NMAX || mix.count < 0) return false;
  s.n = mix.count;
  for (int i = 0; i < s.n; ++i) {
    // Looked up before the fraction test, so an unknown name fails the mixture even at trace
    // amounts.
    s.pos[i] = ag_fluiddata::find(mix.name(i));
    if (s.pos[i] < 0) return false;
    s.m[i] = store.mmol[s.pos[i]];
    s.eta[i] = (mix.x[i] > X_MIN) ? species_eta(s.pos[i], T) : 0.0;
  }
  return true;
}

}  // namespace

double omega(double tstar) {
  return 1.16145 / std::pow(tstar, 0.14874) + 0.52487 / std::exp(0.7732 * tstar) +
         2.16178 / std::exp(2.43787 * tstar);
}

double eta_t(double T, const Mixture& mix) {
  Species s;
  if (!gather(T, mix, s)) return NA;
  return wilke(s.n, mix.x, s.eta, s.m, false);
}

double lambda_pt(double P, double T, const Mixture& mix) {
  Species s;
  if (!gather(T, mix, s)) return NA;
  double lam[NMAX];
  for (int i = 0; i < s.n; ++i) {
    lam[i] = (mix.x[i] > X_MIN) ? species_lambda(s.pos[i], mix.name(i), P, T, s.eta[i]) : 0.0;
    // NA must stop here, or wilke would treat it as an ordinary number.
    if (lam[i] == NA) return NA;
  }
  return wilke(s.n, mix.x, lam, s.m, true);
}

double viscosity(double T, std::string_view name) {
  const int k = ag_fluiddata::find(name);
  return k < 0 ? NA : species_eta(k, T);
}

double thermcond(double P, double T, std::string_view name) {
  const int k = ag_fluiddata::find(name);
  return k < 0 ? NA : species_lambda(k, name, P, T, species_eta(k, T));
}

}  // namespace ag_transport
